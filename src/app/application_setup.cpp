#include "app/application_setup.h"

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/about_box.h"

namespace zarn {

bool InstallQtFrench(QCoreApplication& app) {
    static const QString kName = QStringLiteral("zarn-qt-french");
    if (app.findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly)) return true;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(kName);
    // By name rather than by QLocale::system(): the interface is French on every desktop.
    if (!translator->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

namespace {

const QString kWindowsFace = QStringLiteral("MS Sans Serif");

}  // namespace

QFont WindowFont() {
    // Liberation Sans has Arial's metrics, which Windows' own sans-serif faces share closely;
    // DejaVu Sans is a good deal wider and would push the last menu items off a small screen.
    static const QString kFreeFace = QStringLiteral("Liberation Sans");
    QFont font(QFontDatabase::hasFamily(kWindowsFace) ? kWindowsFace : kFreeFace);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(14);
    return font;
}

QFont MenuBarFont() {
    QFont font = WindowFont();
    // At 14 pixels Liberation Sans needs some 1020 pixels for the captions alone; its narrow cut,
    // from fonts-liberation, keeps the height and leaves room for the items' padding.
    static const QString kNarrowFace = QStringLiteral("Liberation Sans Narrow");
    if (font.family() != kWindowsFace && QFontDatabase::hasFamily(kNarrowFace))
        font.setFamily(kNarrowFace);
    return font;
}

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Zarn"));
    QApplication::setWindowIcon(AppIcon());
    InstallQtFrench(app);
    // Every widget, the menus and the dialogs included; the menus are named, since a platform theme
    // may give them a font of their own.
    const QFont font = WindowFont();
    QApplication::setFont(font);
    QApplication::setFont(MenuBarFont(), "QMenuBar");
    QApplication::setFont(font, "QMenu");
}

}  // namespace zarn
