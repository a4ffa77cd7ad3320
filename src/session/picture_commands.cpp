#include "drawing/redraw.h"
#include "export/svg_export.h"
#include "session/commands.h"

namespace zarn {

void RedrawMonochrome(Session& s, Host& host) {
    Redraw(s.Draw, s.Doc, true);
    host.Repaint();
}

void RedrawColour(Session& s, Host& host) {
    Redraw(s.Draw, s.Doc, false);
    host.Repaint();
}

void SaveScreenSvg(Session& s, Host& host) {
    const std::optional<std::string> chosen = host.AskSavePath(
        "Fichier .SVG|*.svg", s.DocumentPath.empty() ? "" : WithExtension(s.DocumentPath, ".svg"));
    if (!chosen) return;
    // Whatever extension was typed, the file is an SVG one.
    s.DocumentPath = WithExtension(*chosen, ".svg");
    // The export runs at zoom 1 and puts the user's zoom back itself; the screen is not redrawn.
    if (const Status written = ExportSvg(s.Draw, s.Doc, s.DocumentPath, LongTimeText()); !written)
        host.ShowMessage(
            "Zarn",
            "Impossible de créer le fichier « " + s.DocumentPath + " ».\n" + written.Message(),
            MessageIcon::Error);
}

}  // namespace zarn
