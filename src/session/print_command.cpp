#include "session/print_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRectF>

#include "document/diagram_check.h"
#include "document/file_io.h"
#include "export/print_page.h"

namespace zarn {

std::string PrintTitle(const Session& s) {
    // The diagram's own file, never the picture an export last wrote (which DocumentPath names).
    if (s.DiagramFile.empty()) return "Zarn";
    return QFileInfo(PathName(s.DiagramFile)).fileName().toStdString();
}

std::string PrintFile(const Session& s) {
    // The diagram's own file, else whatever was last opened or written, for its folder.
    const std::string& known = s.DiagramFile.empty() ? s.DocumentPath : s.DiagramFile;
    if (known.empty()) return {};
    const QFileInfo file(PathName(known));
    const QString base = s.DiagramFile.empty() ? QStringLiteral("Zarn") : file.completeBaseName();
    if (!file.absoluteDir().exists()) return {};
    return PathText(file.absoluteDir().filePath(base + QStringLiteral(".pdf")));
}

void PrintDiagram(Session& s, Host& host) {
    // A coordinate that is not a number has no place on a page; the first such record is named.
    for (const Problem& p : CheckDiagram(s.Doc)) {
        if (p.Message == kNonFiniteCoordinate) {
            host.ShowMessage("Zarn", "Schéma impossible à imprimer : " + p.Text() + ".",
                             MessageIcon::Error);
            return;
        }
    }
    const Document& doc = s.Doc;
    const PrintOutcome outcome = host.PrintPage(
        PrintTitle(s), PrintFile(s), DefaultPrintLayout(),
        [&doc](QPainter& painter, const QRectF& page) { DrawDiagramPage(doc, painter, page); });
    if (outcome == PrintOutcome::Failed)
        host.ShowMessage("Zarn",
                         "L'impression n'a pas pu se faire : l'imprimante a refusé la page.",
                         MessageIcon::Error);
}

}  // namespace zarn
