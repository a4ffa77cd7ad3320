// The "A propos" box: the product name beside the application icon.
#pragma once

#include <QDialog>
#include <QIcon>

namespace zarn {

class AboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* parent = nullptr);
};

// The application icon: a double-acting cylinder, drawn rather than shipped as a file.
QIcon AppIcon();

}  // namespace zarn
