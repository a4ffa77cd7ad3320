#include "editing/move_tool.h"

#include "document/element_move.h"
#include "document/numeric.h"
#include "editing/pick_element.h"
#include "editing/position_prompt.h"
#include "session/commands.h"

namespace zarn {

namespace {

using LD = long double;

PreviewKind PreviewOf(const Document& doc, const PickResult& picked) {
    if (picked.Kind == ElementKind::SignalDevice &&
        IsLogicCell(doc.SignalDevices[picked.Index].SignalKind))
        return PreviewKind::LogicCell;
    // The pick offers only kinds that have an outline of their own.
    return static_cast<PreviewKind>(CodeOf(picked.Kind));
}

// The position prompt draws its outline at the mouse position times the zoom factor, while the
// pick left the mouse on the element's anchor, already scaled: dividing by the zoom factor
// brings the outline back over the element that was clicked. Both positions are surface
// positions, so that this holds wherever the surface sits on the screen.
void BringPointerToOutline(Session& s, Host& host) {
    InputState& in = s.Input;
    const std::int16_t x = RoundHalfEven<std::int16_t>(LD(in.MouseX) / s.Draw.ZoomFactor);
    const std::int16_t y = RoundHalfEven<std::int16_t>(LD(in.MouseY) / s.Draw.ZoomFactor);
    host.SetPointerPosition(x, y);
    // The move event the platform may send for it would bring the same position.
    in.MouseX = x;
    in.MouseY = y;
}

}  // namespace

bool MoveElement(Session& s, Host& host) {
    host.ShowPrompt(kSkyBlue, "<Déplacer>  Choix du composant ?");
    const PickResult picked = PickElement(s, host, PickMode::Components, kBlue);
    if (picked.Kind == ElementKind::Nothing) {
        RedrawColour(s, host);
        return false;
    }
    const PreviewKind preview = PreviewOf(s.Doc, picked);
    host.ShowPrompt(kSkyBlue, "<Déplacer>  Pointer la nouvelle position ?");
    BringPointerToOutline(s, host);

    s.PreviewVerticalCylinder =
        picked.Kind == ElementKind::Cylinder &&
        s.Doc.Cylinders[picked.Index].CylinderKind == CylinderKind::Vertical;
    s.PreviewVerticalSensor =
        picked.Kind == ElementKind::SignalDevice &&
        s.Doc.SignalDevices[picked.Index].SignalKind == SignalKind::RollerVertical;
    const std::optional<PromptedPosition> position = PromptPosition(s, host, preview);
    s.PreviewVerticalCylinder = false;
    s.PreviewVerticalSensor = false;
    // The prompt has wiped its outline: the picture is as it was.
    if (!position) return false;

    const std::optional<Displacement> d =
        DisplacementTo(s.Doc, picked.Kind, picked.Index, position->X, position->Y);
    const bool changed = d && MoveElementBy(s.Doc, picked.Kind, picked.Index, *d);
    RedrawColour(s, host);
    return changed;
}

void MoveCommand(Session& s, Host& host) {
    CommandScope command(s, host);
    s.Input.RightClick = 0;
    do {
        if (MoveElement(s, host)) s.Modified = true;
    } while (!s.Input.RightClick);
}

}  // namespace zarn
