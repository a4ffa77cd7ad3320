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

// The face of the diagrams' texts: Arial where it is installed, else Liberation Sans, which has
// Arial's metrics, so that texts take the room they were placed for (DejaVu Sans is a good deal
// wider, and the palette's hints would run over its samples). The EMF pictures name Arial too.
const QString& DiagramFace();

// The diagrams' face at `pixels` high (its size, whatever its sign, at least one pixel).
inline QFont DiagramFont(int pixels) {
    QFont font(DiagramFace());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(std::abs(pixels), 1));
    // Fitted to the pixel grid vertically only, whatever the desktop's font settings say: the
    // same text gives the same pixels on every machine, Windows' included.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

}  // namespace zarn
