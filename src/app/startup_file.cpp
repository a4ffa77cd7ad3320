#include "app/startup_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/file_io.h"

namespace zarn {

QString StartupDiagramName(const QString& argument) {
    // A folder is named as it is, to be refused as one rather than looked for with an extension.
    if (QFileInfo(argument).isDir()) return argument;
    return PathName(WithExtension(PathText(argument), ".ZRW"));
}

QString FindStartupDiagram(const QString& name) {
    const QFileInfo wanted(name);
    if (wanted.exists()) return name;
    const QString base = wanted.completeBaseName();
    const QString suffix = wanted.suffix();
    QStringList matches;
    const QDir folder = wanted.dir();
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (entry.completeBaseName() == base &&
            entry.suffix().compare(suffix, Qt::CaseInsensitive) == 0)
            matches << entry.fileName();
    }
    if (matches.isEmpty()) return name;
    // The lower-case form first, as the file dialogs save it; then the first in name order.
    const QString lower = base + QLatin1Char('.') + suffix.toLower();
    const QString chosen = matches.contains(lower) ? lower : matches.constFirst();
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return name.left(slash + 1) + chosen;
}

}  // namespace zarn
