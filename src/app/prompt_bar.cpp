#include "app/prompt_bar.h"

#include <QPalette>

namespace zarn {

PromptBar::PromptBar(QWidget* parent) : QLabel(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Prompts such as "<Exécuter>" must not be taken for markup, and their runs of blanks are
    // part of the text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIndent(6);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
}

void PromptBar::Show(Color color, const QString& text) {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(color.R, color.G, color.B));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setText(text);
}

QColor PromptBar::Colour() const {
    return palette().color(QPalette::Window);
}

}  // namespace zarn
