// The commands that run at once from the menu, and the lock of the modal ones. Each takes the
// session and the host; the window wires menu items to them and tests drive them with a
// scripted host.
#pragma once

#include "document/status.h"
#include "export/output_formats.h"
#include "platform/host.h"
#include "session/session.h"

namespace zarn {

// The command lock: menus locked except "Retour" while a modal command runs.
void BeginCommand(Session& s, Host& host);
// Unlocks the menus, redraws in colour, idle prompt (white, "Zarn"), arrow cursor, black ink.
void EndCommand(Session& s, Host& host);

// Holds the command lock for as long as it lives, so that a command leaving early, by a return or
// an exception, still hands back unlocked menus and the idle state.
class CommandScope {
  public:
    CommandScope(Session& s, Host& host) : session_(s), host_(host) { BeginCommand(s, host); }
    ~CommandScope() { EndCommand(session_, host_); }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

  private:
    Session& session_;
    Host& host_;
};

// "Nouveau", "Ouvrir...", "Enregistrer sous..." and the close query. They never lose unsaved
// work: when the user asked to save and the save did not complete, they stop. A diagram that
// replaces the document takes with it the run recorded on the one before.
// True when the document was emptied.
bool NewDocument(Session& s, Host& host);
// True when a diagram replaced the document.
bool OpenDocument(Session& s, Host& host);
// True when the file was written.
bool SaveDocumentAs(Session& s, Host& host);
// "Enregistrer": writes the diagram's own file (the one last opened or saved as a diagram, never a
// picture an export named) without asking; with none, as "Enregistrer sous...". True when the
// file was written.
bool SaveDocument(Session& s, Host& host);
// True when the window may close.
bool CloseQuery(Session& s, Host& host);

inline constexpr const char* kCannotOpen = "Impossible d'ouvrir le fichier";

// Whether a name is a diagram's JSON form (".json"), which teachers write exercises in.
bool IsJsonDiagram(const std::string& path);
// Reads the diagram at `path`, its file format or, for a ".json" name, its JSON form: the
// document is replaced only when the whole file is good. A diagram read from JSON has no diagram
// file of its own: "Enregistrer" asks where to save it, proposing the same name in ".zrw", and
// never writes the file format over the JSON.
Status OpenDiagramFile(Session& s, const std::string& path);
// After a diagram file opened: a warning naming what it held beyond the diagram, which a save
// over it drops (nothing when it held nothing more).
void WarnOfLeftovers(const Session& s, Host& host);
// The message of a read or a save that failed: what could not be done, the name shown escaped
// (a name that is not UTF-8 reads "\xFF\xE9t\xE9.ZRW"), and why.
void ShowFileError(Host& host, const std::string& what, const std::string& path,
                   const Status& status);

// Zoom and pan; each ends with a full redraw in colour where it changed anything (zoom) or
// always (pan).
void ZoomIn(Session& s, Host& host);
void ZoomOut(Session& s, Host& host);
void PanLeft(Session& s, Host& host);
void PanRight(Session& s, Host& host);
void PanUp(Session& s, Host& host);
void PanDown(Session& s, Host& host);
// The mouse wheel over the drawing, which only pans and zooms through the steps above: turned
// away from the user the drawing comes down (Dessous), towards the user it goes up (Dessus);
// sideways (Shift held, or a tilted wheel) away means Droite, towards Gauche; with Ctrl, away
// zooms in. Each notch is one step; nothing happens while a command runs.
enum class WheelAction { Pan, PanSideways, Zoom };
void TurnWheel(Session& s, Host& host, WheelAction action, int notches);
float LeftmostX(const Document& doc);
float TopmostY(const Document& doc);
void ShiftAllX(Document& doc, float d);
void ShiftAllY(Document& doc, float d);

// "Noir et blanc" and "Couleur".
void RedrawMonochrome(Session& s, Host& host);
void RedrawColour(Session& s, Host& host);
// A picture export: the format's save dialog, proposing the document's name with the format's
// extension; the chosen name, given that extension, becomes DocumentPath and is written.
void SaveScreenAs(Session& s, Host& host, const OutputFormat& format);
// "Sauver l'écran (.SVG)".
void SaveScreenSvg(Session& s, Host& host);
// "Presse papier": the picture as shown on the screen, to the clipboard.
void CopyScreenToClipboard(Session& s);
// "Sauver l'écran (.Jpg)": the picture as shown on the screen, as a JPEG file.
void SaveScreenJpg(Session& s, Host& host);
// "Sauver l'écran (.EMF)": the diagram drawn afresh in black and white at the current zoom, as an
// enhanced metafile the size of the surface plus one row; the chosen name, given the extension
// ".EMF", becomes DocumentPath.
void SaveScreenEmf(Session& s, Host& host);
// "Mspaint (.Bmp) (Pour imprimer)": the picture as shown, written as "Temporaire.bmp" in a folder
// of the user's own, then opened in the desktop's image application.
void PrintScreenBmp(Session& s, Host& host);
// The folder of the printing bitmap: private to the user (owner-only rights), created if need be;
// nothing when it cannot be had safely.
std::optional<std::string> PrivatePictureFolder();

}  // namespace zarn
