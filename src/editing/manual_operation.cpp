#include "editing/manual_operation.h"

#include <algorithm>
#include <array>
#include <memory>

#include "document/constructors.h"
#include "document/kinds/registry.h"
#include "drawing/redraw.h"
#include "editing/element_settings.h"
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

// What "Manoeuvrer" does to record `index` (which exists) of each kind operated by hand: one
// overload a kind, so that a kind added to the list without its own does not build.
bool Operate(KindTag<ElementKind::Cylinder>, Document& doc, int index, Host*) {
    return Advance(doc.Cylinders[index].RodPosition, 10, 2);
}

bool Operate(KindTag<ElementKind::Valve>, Document& doc, int index, Host*) {
    ValveRecord& v = doc.Valves[index];
    if (!Advance(v.SpoolPosition, IsThreePosition(v.ValveType) ? 4 : 3, 1)) return false;
    // The springs are drawn from the actuators' own copy of the position.
    for (const int a : {int(v.LeftActuator), int(v.RightActuator)})
        if (doc.ValveActuators.Has(a)) doc.ValveActuators[a].SpoolPosition = v.SpoolPosition;
    return true;
}

bool Operate(KindTag<ElementKind::SignalDevice>, Document& doc, int index, Host*) {
    if (IsLogicCell(doc.SignalDevices[index].SignalKind)) return false;
    return Advance(doc.SignalDevices[index].Actuated, 3, 1);
}

bool Operate(KindTag<ElementKind::Memory>, Document& doc, int index, Host*) {
    return Advance(doc.Memories[index].MemoryState, 3, 1);
}

bool Operate(KindTag<ElementKind::Sequencer>, Document& doc, int index, Host*) {
    SequencerRecord& q = doc.Sequencers[index];
    return Advance(q.CurrentStep, q.StepCount + 1, 0);
}

// The settings of the timing, counting and speed-control elements, asked again.
template <typename Field>
bool AskAgain(Host* host, const SettingSpec& spec, Field& setting) {
    if (!host) return false;
    const std::optional<int> value = AskSetting(*host, spec, setting);
    if (!value || *value == setting) return false;
    setting = static_cast<Field>(*value);
    return true;
}

bool Operate(KindTag<ElementKind::TimeDelayValve>, Document& doc, int index, Host* host) {
    return AskAgain(host, kDelaySetting, doc.TimeDelayValves[index].Delay);
}

bool Operate(KindTag<ElementKind::Counter>, Document& doc, int index, Host* host) {
    CounterRecord& c = doc.Counters[index];
    if (!AskAgain(host, kPresetSetting, c.Preset)) return false;
    c.Count = std::min(c.Count, c.Preset);
    return true;
}

bool Operate(KindTag<ElementKind::FlowControl>, Document& doc, int index, Host* host) {
    return AskAgain(host, kThrottleSetting, doc.FlowControls[index].Throttle);
}

inline constexpr std::array kOperatedByHand{ElementKind::Cylinder,     ElementKind::Valve,
                                            ElementKind::SignalDevice, ElementKind::Memory,
                                            ElementKind::Sequencer,    ElementKind::TimeDelayValve,
                                            ElementKind::Counter,      ElementKind::FlowControl};
static_assert(NamesEveryKind(kOperatedByHand, [](const KindRow& r) { return r.OperatedByHand; }),
              "kOperatedByHand must name every kind that \"Manoeuvrer\" changes, once");

}  // namespace

bool OperateOn(Document& doc, ElementKind kind, int index, Host* host) {
    bool changed = false;
    ForEachKindOf<kOperatedByHand>([&](auto k, auto) {
        if (k.value == kind && RecordExists(doc, kind, index))
            changed = Operate(k, doc, index, host);
    });
    return changed;
}

void OperateManually(Session& s, Host& host) {
    for (;;) {
        host.ShowPrompt(kManualOperationColor, kManualOperationPrompt);
        const PickResult pick = PickElement(s, host, PickMode::Components, kManualOperationColor);
        if (pick.Kind == ElementKind::Nothing) break;
        if (OperateOn(s.Doc, pick.Kind, pick.Index, &host)) s.Modified = true;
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
