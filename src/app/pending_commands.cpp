// TEMPORARY stand-ins for the session commands, so that the window links and can be tried while
// their real definitions are written. Delete this file when those land.
#include <algorithm>

#include "document/diagram_file.h"
#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "export/svg_export.h"
#include "platform/input_handlers.h"
#include "session/commands.h"

namespace zarn {

namespace {

// Redraws into the session's drawing state first, then asks the host to show it; the false picks
// colour, where RedrawMonochrome passes true.
void RedrawInColour(Session& s, Host& host) {
    Redraw(s.Draw, s.Doc, false);
    host.Repaint();
}

// Hands f the X and Y of each record by reference, so one walk serves both to measure and to move.
// The three tables left out are skipped at run time only, so their records must still have X and Y
// for the lambda to compile.
template <typename F>
void ForEachPlacedRecord(Document& doc, F&& f) {
    doc.ForEachTable([&f](auto& table, TableId id) {
        if (id == TableId::ValveActuators || id == TableId::PowerLines ||
            id == TableId::ControlLines)
            return;
        for (auto& r : table)
            f(r.X, r.Y);
    });
}

}  // namespace

// Pairs with EndCommand: until that runs, Busy stays 1 and the menus keep their busy state.
void BeginCommand(Session& s, Host& host) {
    s.Input.Busy = 1;
    host.UpdateMenus(true);
}

void EndCommand(Session& s, Host& host) {
    s.Input.Busy = 0;
    RedrawInColour(s, host);
    host.ShowPrompt(kWhite, "Zarn");
    host.SetCursor(CursorShape::Arrow);
    SetInk(s.Draw, kBlack);
    host.UpdateMenus(false);
}

// Drops the current document without asking, so a caller that cares about unsaved changes must ask
// first.
void NewDocument(Session& s, Host& host) {
    ClearDocument(s.Doc);
    s.Draw.ZoomFactor = 1.0f;
    RedrawInColour(s, host);
    s.Modified = false;
}

void OpenDocument(Session& s, Host& host) {
    if (s.Modified) {
        const SaveAnswer answer = host.AskSaveChanges();
        if (answer == SaveAnswer::Cancel) return;
        // Yes goes on only if the save succeeded: a cancelled file dialog or a write error also
        // abandons the opening, and the current document stays.
        if (answer == SaveAnswer::Yes && !SaveDocumentAs(s, host)) return;
    }
    const auto path = host.AskOpenPath("fichier Zarn|*.zrw");
    if (!path) {
        RedrawInColour(s, host);
        return;
    }
    if (const Status status = LoadDiagram(s, *path); !status) {
        host.ShowMessage("Zarn", status.Message(), MessageIcon::Error);
        return;
    }
    // Reached only after a successful load, so a failed one keeps the current zoom.
    s.Draw.ZoomFactor = 1.0f;
    RedrawInColour(s, host);
}

bool SaveDocumentAs(Session& s, Host& host) {
    const auto path = host.AskSavePath("Fichier Zarn|*.zrw", s.DocumentPath);
    if (!path) return false;
    if (const Status status = SaveDiagram(s, *path); !status) {
        host.ShowMessage("Zarn", status.Message(), MessageIcon::Error);
        return false;
    }
    return true;
}

// True lets the window close. The running command is asked to cancel before any question, even if
// the user then chooses to stay.
bool CloseQuery(Session& s, Host& host) {
    RequestCancel(s.Input);
    if (!s.Modified) return true;
    switch (host.AskSaveChanges()) {
        case SaveAnswer::Cancel:
            return false;
        case SaveAnswer::No:
            return true;
        case SaveAnswer::Yes:
            return SaveDocumentAs(s, host);
    }
    return false;
}

void ZoomIn(Session& s, Host& host) {
    // The test comes before the step, so the factor can pass the limit once: from 1.0, thirteen
    // steps give about 3.45, a fourteenth about 3.80, and then it stops.
    if (s.Draw.ZoomFactor > 3.5f) return;
    s.Draw.ZoomFactor = static_cast<float>(static_cast<long double>(s.Draw.ZoomFactor) * 1.1L);
    RedrawInColour(s, host);
}

void ZoomOut(Session& s, Host& host) {
    // Likewise below: 1.0 goes to about 0.91, then 0.83, where it stops.
    if (s.Draw.ZoomFactor < 0.9f) return;
    s.Draw.ZoomFactor = static_cast<float>(static_cast<long double>(s.Draw.ZoomFactor) / 1.1L);
    RedrawInColour(s, host);
}

// Gives 10000 for an empty document. The const_cast holds because this lambda only reads.
float LeftmostX(const Document& doc) {
    float least = 10000;
    ForEachPlacedRecord(const_cast<Document&>(doc),
                        [&](float& x, float&) { least = std::min(least, x); });
    return least;
}

float TopmostY(const Document& doc) {
    float least = 10000;
    ForEachPlacedRecord(const_cast<Document&>(doc),
                        [&](float&, float& y) { least = std::min(least, y); });
    return least;
}

void ShiftAllX(Document& doc, float d) {
    ForEachPlacedRecord(doc, [d](float& x, float&) { x += d; });
}

void ShiftAllY(Document& doc, float d) {
    ForEachPlacedRecord(doc, [d](float&, float& y) { y += d; });
}

void PanLeft(Session& s, Host& host) {
    // Moves the records themselves, not a view offset: a leftmost X of 31 becomes 16, and the next
    // call moves nothing.
    if (LeftmostX(s.Doc) > 30) ShiftAllX(s.Doc, -15);
    RedrawInColour(s, host);
}

void PanRight(Session& s, Host& host) {
    if (LeftmostX(s.Doc) < 300) ShiftAllX(s.Doc, 15);
    RedrawInColour(s, host);
}

void PanUp(Session& s, Host& host) {
    if (TopmostY(s.Doc) > 30) ShiftAllY(s.Doc, -15);
    RedrawInColour(s, host);
}

void PanDown(Session& s, Host& host) {
    if (TopmostY(s.Doc) < 300) ShiftAllY(s.Doc, 15);
    RedrawInColour(s, host);
}

// Lasts until the next colour redraw, which EndCommand, zooming and panning all do.
void RedrawMonochrome(Session& s, Host& host) {
    Redraw(s.Draw, s.Doc, true);
    host.Repaint();
}

void RedrawColour(Session& s, Host& host) {
    RedrawInColour(s, host);
}

void SaveScreenSvg(Session& s, Host& host) {
    const auto path = host.AskSavePath("Fichier .SVG|*.svg", WithExtension(s.DocumentPath, ".svg"));
    // Cancelling leaves DocumentPath unchanged and writes nothing.
    if (!path) return;
    s.DocumentPath = WithExtension(*path, ".svg");
    if (const Status status = ExportSvg(s.Draw, s.Doc, s.DocumentPath, LongTimeText()); !status)
        host.ShowMessage("Zarn", status.Message(), MessageIcon::Error);
}

}  // namespace zarn
