/*
 * Removes picked elements one by one, redrawing after each so that the next pick is made on the
 * updated diagram.
 */
#include "editing/erase_tool.h"

#include "document/removal.h"
#include "editing/pick_element.h"
#include "session/commands.h"

namespace zarn {

namespace {
constexpr Color kOlive{128, 128, 0};
}  // namespace

void EraseElements(Session& s, Host& host) {
    for (;;) {
        host.ShowPrompt(kOlive, "<Effacer>   Bouton droit = Retour");
        const PickResult picked = PickElement(s, host, PickMode::Everything, kOlive);
        if (picked.Kind == ElementKind::Nothing) return;
        RemoveElement(s.Doc, picked.Kind, picked.Index);
        RedrawColour(s, host);
    }
}

void EraseCommand(Session& s, Host& host) {
    // Lives until the function returns, so the lock covers the whole picking loop.
    CommandScope command(s, host);
    s.Modified = true;
    EraseElements(s, host);
}

}  // namespace zarn
