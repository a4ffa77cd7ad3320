// The one interface through which modal tools wait for input and ask the user things. The window
// implements it over Qt; tests implement it with a script of events and answers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "drawing/color.h"

class QPageLayout;
class QPainter;
class QRectF;

namespace zarn {

enum class CursorShape { Arrow, Cross, HandPoint };
enum class SaveAnswer { Yes, No, Cancel };
enum class MessageIcon { Information, Warning, Error };
enum class PrintOutcome { Printed, Cancelled, Failed };

// Texts here are UTF-8; document texts are converted at this edge.
class Host {
  public:
    virtual ~Host() = default;

    // Returns after at least one input event (mouse, key, timer tick, close request) has been
    // handled, the handlers having updated the session's InputState. Costs no CPU while idle.
    virtual void WaitForInput() = 0;
    // Shows the drawing surface as it now is.
    virtual void Repaint() = 0;

    virtual void ShowPrompt(Color color, const std::string& text) = 0;
    // Enables the menu items of the idle state, or only "Retour" while a command runs.
    virtual void UpdateMenus(bool busy) = 0;
    virtual void SetCursor(CursorShape shape) = 0;
    virtual void ShowPointer(bool visible) = 0;
    // Pointer position over the drawing surface, in surface pixels.
    virtual void SetPointerPosition(int x, int y) = 0;

    // The one-line input box (caption "Zarn"): the edited text, or nothing when cancelled.
    virtual std::optional<std::string> AskText(const std::string& prompt,
                                               const std::string& initial) = 0;
    virtual void ShowMessage(const std::string& caption, const std::string& text,
                             MessageIcon icon) = 0;
    // "Sauver le fichier ?" with "Oui", "Non" and "Annuler".
    virtual SaveAnswer AskSaveChanges() = 0;
    // File dialogs; nothing when cancelled. `filter` is "description|*.ext".
    virtual std::optional<std::string> AskOpenPath(const std::string& filter) = 0;
    virtual std::optional<std::string> AskSavePath(const std::string& filter,
                                                   const std::string& proposed) = 0;

    // Suspends the user interface for one second without taking input; the prompt bar stays
    // visible meanwhile.
    virtual void PauseOneSecond() = 0;
    // Opens a picture file in the desktop's image application, for printing; false when no
    // application took it.
    virtual bool OpenInImageEditor(const std::string& path) = 0;

    // Local time of day as a fraction of a day.
    virtual double TimeOfDay() = 0;
    // Whether the left mouse button is held down at this moment.
    virtual bool LeftButtonDown() = 0;

    // Text labels: a confirmation box (caption "Confirmation") with "Oui", "Non" and "Annuler".
    virtual SaveAnswer AskYesNoCancel(const std::string& question) = 0;
    // The same box with "Oui" and "Non" only: true for "Oui"; closing the box is "Non".
    virtual bool AskYesNo(const std::string& question) = 0;
    // Execution: Timer2, which clicks the clock of a continuous run. Enabling restarts its
    // 500 ms interval.
    virtual void EnableClockTimer(bool enabled) { (void)enabled; }

    // Printing: the print dialog over a printer set up with `layout`, proposing `pdfFile` (full
    // name, empty for the dialog's own) where the user prints to a file; once the user accepts,
    // `drawPage` paints the one page, given a painter on the printer and the printable area in
    // the painter's coordinates.
    virtual PrintOutcome PrintPage(
        const std::string& title, const std::string& pdfFile, const QPageLayout& layout,
        const std::function<void(QPainter&, const QRectF&)>& drawPage) = 0;
};

}  // namespace zarn
