/*
 * Marks a modal command as running, then clears Busy before redrawing and restoring the idle look,
 * unlocking the menus last.
 */
#include "drawing/primitives.h"
#include "session/commands.h"

namespace zarn {

void BeginCommand(Session& s, Host& host) {
    s.Input.Busy = 1;
    host.UpdateMenus(true);
}

void EndCommand(Session& s, Host& host) {
    s.Input.Busy = 0;
    RedrawColour(s, host);
    host.ShowPrompt(kWhite, "Zarn");
    host.SetCursor(CursorShape::Arrow);
    SetInk(s.Draw, kBlack);
    host.UpdateMenus(false);
}

}  // namespace zarn
