#include "app/application_setup.h"

#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

#include "app/about_box.h"

namespace zarn {

namespace {

// The toolkit's texts that its French catalogue leaves in English: the kinds of entries the file
// dialogs list. Consulted before that catalogue; every other text goes on to it.
class FrenchToolkitTexts final : public QTranslator {
  public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char*, int) const override {
        struct Text {
            const char *Context, *Source, *French;
        };
        static constexpr Text kTexts[] = {
            {"QAbstractFileIconProvider", "Folder", "Dossier"},
            {"QAbstractFileIconProvider", "File Folder", "Dossier de fichiers"},
            {"QAbstractFileIconProvider", "Drive", "Lecteur"},
            {"QAbstractFileIconProvider", "Shortcut", "Raccourci"},
            {"QAbstractFileIconProvider", "Alias", "Alias"},
            {"QAbstractFileIconProvider", "Unknown", "Inconnu"},
        };
        if (context == nullptr || source == nullptr) return {};
        for (const Text& t : kTexts)
            if (std::strcmp(context, t.Context) == 0 && std::strcmp(source, t.Source) == 0)
                return QString::fromUtf8(t.French);
        return {};
    }
    bool isEmpty() const override { return false; }
};

void InstallFrenchToolkitTexts(QCoreApplication& app) {
    static const QString kName = QStringLiteral("zarn-qt-french-complement");
    if (app.findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly)) return;
    auto* texts = new FrenchToolkitTexts(&app);
    texts->setObjectName(kName);
    QCoreApplication::installTranslator(texts);
}

}  // namespace

bool InstallQtFrench(QCoreApplication& app) {
    // The file types that the file dialogs show come from the MIME database, in the default
    // locale's language: French, whatever the desktop's. Numbers written into files never go
    // through QLocale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    static const QString kName = QStringLiteral("zarn-qt-french");
    if (app.findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly)) return true;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(kName);
    // By name rather than by QLocale::system(): the interface is French on every desktop.
    if (!translator->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        InstallFrenchToolkitTexts(app);
        return false;
    }
    const bool installed = QCoreApplication::installTranslator(translator);
    // Installed last, so consulted first.
    InstallFrenchToolkitTexts(app);
    return installed;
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
