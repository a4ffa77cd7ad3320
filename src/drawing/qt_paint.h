// What every canvas over a QPainter shares: the colours and pen styles in Qt's terms, and the
// face the diagrams' texts are drawn in.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "drawing/canvas.h"

namespace zarn {

inline QColor ToQColor(Color c) {
    return QColor(c.R, c.G, c.B);
}

inline Qt::PenStyle ToQtStyle(PenStyle s) {
    switch (s) {
        case PenStyle::Dotted:
            return Qt::DotLine;
        case PenStyle::DashDot:
            return Qt::DashDotLine;
        case PenStyle::Solid:
            break;
    }
    return Qt::SolidLine;
}

// DejaVu Sans at `pixels` high (its size, whatever its sign, at least one pixel).
inline QFont DiagramFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(std::abs(pixels), 1));
    return font;
}

}  // namespace zarn
