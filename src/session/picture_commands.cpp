#include "document/file_io.h"
#include "drawing/redraw.h"
#include "export/output_formats.h"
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

void SaveScreenAs(Session& s, Host& host, const OutputFormat& format) {
    const std::string extension(format.Extension);
    const std::optional<std::string> chosen =
        host.AskSavePath(std::string(format.DialogFilter),
                         s.DocumentPath.empty() ? "" : WithExtension(s.DocumentPath, extension));
    if (!chosen) return;
    // Whatever extension was typed, the file is of the format chosen.
    s.DocumentPath = WithExtension(*chosen, extension);
    // The export draws through the session's state and puts its zoom back itself; the screen
    // is not redrawn.
    PictureOptions options;
    options.Draw = &s.Draw;
    if (const Status written = format.Write(s.Doc, options, s.DocumentPath); !written)
        host.ShowMessage(
            "Zarn",
            "Impossible de créer le fichier « " + s.DocumentPath + " ».\n" + written.Message(),
            MessageIcon::Error);
}

void SaveScreenSvg(Session& s, Host& host) {
    SaveScreenAs(s, host, *FindOutputFormat(".svg"));
}

}  // namespace zarn
