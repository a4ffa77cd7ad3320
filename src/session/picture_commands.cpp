#include "drawing/redraw.h"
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

}  // namespace zarn
