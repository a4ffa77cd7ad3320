// Signal devices: buttons and roller sensors pass their supply (port 2) to their output (port 3)
// while actuated; logic cells compute their output from ports 1 and 2. A run's hand presses the
// buttons; the start of every step sets the roller sensors from the rod tips.
#include <cmath>

#include "simulation/kind_rules.h"

namespace zarn {

namespace {

using PS = PressureState;
using LD = long double;

// The output of one device from its inputs; Undetermined inputs leave it as it was.
void DeviceOutput(SignalDeviceRecord& d) {
    const PS i1 = d.PortStateAt(SignalDeviceRecord::kInput1Port);
    const PS i2 = d.PortStateAt(SignalDeviceRecord::kInput2Port);
    PS& o = d.PortStateAt(SignalDeviceRecord::kOutputPort);
    const bool undetermined = i1 == PS::Undetermined || i2 == PS::Undetermined;
    switch (d.SignalKind) {
        case SignalKind::And:
            if (undetermined) return;
            o = i1 == PS::Pressure && i2 == PS::Pressure ? PS::Pressure : PS::Vented;
            return;
        case SignalKind::Or:
            if (i1 == PS::Pressure || i2 == PS::Pressure)
                o = PS::Pressure;
            else if (!undetermined)
                o = PS::Vented;
            return;
        case SignalKind::Inhibition:
            if (i1 == PS::Pressure && i2 == PS::Vented)
                o = PS::Pressure;
            else if (!undetermined)
                o = PS::Vented;
            return;
        default:
            // A button or a sensor passes its supply (port 2) while actuated.
            if (d.Actuated == 1) {
                if (i2 == PS::Vented || i2 == PS::Pressure) o = PS::Vented;
            } else if (d.Actuated == 2) {
                o = i2;
            }
            return;
    }
}

}  // namespace

void SignalDeviceRule::InputsIn(StepState& step) {
    Document& doc = step.Doc;
    for (const EndLink& e : step.Lists.DeviceInputs) {
        const PS s = At(doc.ControlLines, e.Line).LineState;
        if (s != PS::Undetermined) At(doc.SignalDevices, e.Record).PortStateAt(e.Port) = s;
    }
}

void SignalDeviceRule::Outputs(StepState& step) {
    for (SignalDeviceRecord& d : step.Doc.SignalDevices)
        DeviceOutput(d);
}

// Ends on outputs write their line, undetermined outputs aside.
void SignalDeviceRule::LinesOut(StepState& step) {
    Document& doc = step.Doc;
    constexpr int out = SignalDeviceRecord::kOutputPort;
    for (const EndLink& e : step.Lists.DeviceOutputs) {
        const PS s = At(doc.SignalDevices, e.Record).PortStateAt(out);
        if (s != PS::Undetermined) At(doc.ControlLines, e.Line).LineState = s;
    }
}

void SignalDeviceRule::Reset(Document& doc) {
    ResetTable<ElementKind::SignalDevice>(doc, PS::Undetermined);
}

namespace {

void ReleaseButton(Document& doc, CircuitObserver& observer, int index) {
    if (doc.SignalDevices[index].SignalKind == SignalKind::PushButton)
        EnsureActuated(doc, observer, index, 1);
}

void SetRollerSensor(Document& doc, CircuitObserver& observer, int index) {
    if (!IsRollerSensor(doc.SignalDevices[index].SignalKind)) return;
    // Released first, so that a click during the last wait counts for one step only.
    EnsureActuated(doc, observer, index, 1);
    for (const CylinderRecord& c : doc.Cylinders) {
        const SignalDeviceRecord& d = doc.SignalDevices[index];
        if (RodTipAtRoller(c, d.X, d.Y)) EnsureActuated(doc, observer, index, 2);
    }
}

}  // namespace

void SignalDeviceRule::Start(Document& doc, CircuitObserver& observer) {
    for (int i = 1; i <= doc.SignalDevices.Count; ++i) {
        ReleaseButton(doc, observer, i);
        SetRollerSensor(doc, observer, i);
    }
}

void SignalDeviceRule::Ready(Document& doc, CircuitObserver& observer) {
    for (int i = 1; i <= doc.SignalDevices.Count; ++i)
        SetRollerSensor(doc, observer, i);
}

void SignalDeviceRule::Release(Document& doc, CircuitObserver& observer, int index) {
    ReleaseButton(doc, observer, index);
}

// Only a spring push button comes back by itself.
bool SignalDeviceRule::Holdable(const Document& doc, int index) {
    return doc.SignalDevices[index].SignalKind == SignalKind::PushButton;
}

void SignalDeviceRule::Put(Document& doc, CircuitObserver& observer, int index,
                           std::uint8_t value) {
    EnsureActuated(doc, observer, index, value);
}

bool RodTipAtRoller(const CylinderRecord& c, float x, float y) {
    // The distance along the rod, rounded to the nearest integer with a half going to the even
    // neighbour (the default rounding mode), is below 11: the distance is at most 10.5. Compared
    // so rather than rounded, and after the side, which most sensors fail, since the roller
    // sensors look at every cylinder at every step.
    constexpr LD kMostAlong = 10.5L;
    const auto reach = [&c] { return kRodTip + (LD(c.RodPosition) - 1) * kRodStep; };
    if (c.CylinderKind != CylinderKind::Vertical) {
        const LD side = LD(c.Y) - y;
        return side < 0 && std::fabs(side) < 40 && std::fabs(LD(c.X) + reach() - x) <= kMostAlong;
    }
    const LD side = LD(c.X) - x;
    return side < 0 && std::fabs(side) < 40 && std::fabs(LD(c.Y) - reach() - y) <= kMostAlong;
}

bool ClickSignalDevice(Document& doc, CircuitObserver& observer, int device) {
    if (!doc.SignalDevices.Has(device)) return false;
    ToggleActuated(doc, observer, device);
    return true;
}

}  // namespace zarn
