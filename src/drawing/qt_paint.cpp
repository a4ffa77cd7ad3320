/*
 * Chooses the face on the first call and keeps it; Qt's font database needs the application object
 * by then.
 */
#include "drawing/qt_paint.h"

#include <QFontDatabase>

namespace zarn {

const QString& DiagramFace() {
    static const QString face = QFontDatabase::hasFamily(QStringLiteral("Arial"))
                                    ? QStringLiteral("Arial")
                                    : QStringLiteral("Liberation Sans");
    return face;
}

}  // namespace zarn
