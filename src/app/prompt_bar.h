// The one-line bar across the top of the window that tells what the running command expects, in
// the colour of its mode.
#pragma once

#include <QLabel>
#include <QString>

#include "drawing/color.h"

namespace zarn {

class PromptBar : public QLabel {
    Q_OBJECT
  public:
    static constexpr int kHeight = 31;

    explicit PromptBar(QWidget* parent = nullptr);

    void Show(Color color, const QString& text);
    // The bar colour; the window's face colour until the first prompt.
    QColor Colour() const;
};

}  // namespace zarn
