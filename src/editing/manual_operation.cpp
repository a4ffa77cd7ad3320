#include "editing/manual_operation.h"

#include <algorithm>
#include <memory>

#include "document/constructors.h"
#include "drawing/redraw.h"
#include "editing/pick_element.h"
#include "session/commands.h"
#include "session/history.h"

namespace zarn {

namespace {

// The next value of a cyclic counter: (value + 1) mod `modulus`, raised to `lowest`. Computed on
// non-negative values, so that a damaged value below the range enters the cycle at its start.
template <typename T>
bool Advance(T& field, int modulus, int lowest) {
    const int value = std::max<int>(field, 0);
    const T next = static_cast<T>(std::max((value + 1) % modulus, lowest));
    if (next == field) return false;
    field = next;
    return true;
}

}  // namespace

bool OperateOn(Document& doc, ElementKind kind, int index) {
    switch (kind) {
        case ElementKind::Cylinder:
            if (!doc.Cylinders.Has(index)) return false;
            return Advance(doc.Cylinders[index].RodPosition, 10, 2);
        case ElementKind::Valve: {
            if (!doc.Valves.Has(index)) return false;
            ValveRecord& v = doc.Valves[index];
            if (!Advance(v.SpoolPosition, IsThreePosition(v.ValveType) ? 4 : 3, 1)) return false;
            // The springs are drawn from the actuators' own copy of the position.
            for (const int a : {int(v.LeftActuator), int(v.RightActuator)})
                if (doc.ValveActuators.Has(a))
                    doc.ValveActuators[a].SpoolPosition = v.SpoolPosition;
            return true;
        }
        case ElementKind::SignalDevice:
            if (!doc.SignalDevices.Has(index)) return false;
            if (IsLogicCell(doc.SignalDevices[index].SignalKind)) return false;
            return Advance(doc.SignalDevices[index].Actuated, 3, 1);
        case ElementKind::Memory:
            if (!doc.Memories.Has(index)) return false;
            return Advance(doc.Memories[index].MemoryState, 3, 1);
        case ElementKind::Sequencer: {
            if (!doc.Sequencers.Has(index)) return false;
            SequencerRecord& q = doc.Sequencers[index];
            return Advance(q.CurrentStep, q.StepCount + 1, 0);
        }
        default:
            return false;
    }
}

void OperateManually(Session& s, Host& host) {
    for (;;) {
        host.ShowPrompt(kManualOperationColor, kManualOperationPrompt);
        const PickResult pick = PickElement(s, host, PickMode::Components, kManualOperationColor);
        if (pick.Kind == ElementKind::Nothing) break;
        if (OperateOn(s.Doc, pick.Kind, pick.Index)) s.Modified = true;
        Redraw(s.Draw, s.Doc, false);
        host.Repaint();
    }
    Redraw(s.Draw, s.Doc, false);
    host.Repaint();
}

void ResetToRest(Session& s, Host& host) {
    const auto before = std::make_unique<Document>(s.Doc);
    PutAtRest(s.Doc);
    if (!SameRecords(*before, s.Doc)) s.Modified = true;
    RedrawColour(s, host);
}

void ManualOperation(Session& s, Host& host) {
    CommandScope scope(s, host);
    OperateManually(s, host);
}

}  // namespace zarn
