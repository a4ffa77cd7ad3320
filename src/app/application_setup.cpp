#include "app/application_setup.h"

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

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("Zarn"));
    QApplication::setWindowIcon(AppIcon());
    InstallQtFrench(app);
}

}  // namespace zarn
