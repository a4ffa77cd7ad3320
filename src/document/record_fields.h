// The fields of each record type, in layout order: key (the field's name in the JSON form),
// French name (in the checker's reports), and the values each may take. One list drives the JSON
// writer, the JSON reader and the checker, so that a field's name and range are written once.
//
// A visitor provides:
//   Real(key, field, required)            one f32 coordinate
//   Ports(key, array)                     f32 port points, every slot
//   Points(key, array)                    f32 line points, every slot
//   Int(key, nameFr, field, sound, storable, required)
//                                         an integer or code; `sound` is what a sound diagram
//                                         holds, `storable` what a diagram file may hold
//   States(key, array)                    the PressureState of each port
//   End(key, lineEnd)                     a line end
//   Text(key, label, required)            a label's text
// nameFr is null for fields the checker looks at otherwise (actuator numbers).
#pragma once

#include <limits>

#include "document/document.h"

namespace zarn {

inline constexpr bool kRequired = true;

struct ValueRange {
    long Lo = 0, Hi = 0;
};

// Any value the field's type can hold: what a diagram file may hold where its reader checks
// nothing, so that every diagram that opens also goes through the JSON form and back.
inline constexpr ValueRange kAnyValue{std::numeric_limits<long>::min(),
                                      std::numeric_limits<long>::max()};

inline constexpr ValueRange kRodPositions{2, 9};  // fully retracted to fully extended
inline constexpr ValueRange kRestOrActive{1, 2};  // Actuated, MemoryState
inline constexpr ValueRange kHeightFactors{1, 2};
inline constexpr ValueRange kPressureStates{0, 3};
inline constexpr ValueRange kCylinderKinds{0, kCylinderKindCount - 1};
inline constexpr ValueRange kValveTypes{0, kValveTypeCount - 1};
inline constexpr ValueRange kActuatorKinds{0, kActuatorKindCount - 1};
inline constexpr ValueRange kSignalKinds{0, kSignalKindCount - 1};
inline constexpr ValueRange kSpoolPositions{1, 3};
inline constexpr ValueRange kStepCounts{SequencerRecord::kMinSteps, SequencerRecord::kMaxSteps};

template <typename V>
void VisitFields(V& v, CylinderRecord& r) {
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.Int("RodPosition", "position de tige", r.RodPosition, kRodPositions, kAnyValue);
    v.States("PortState", r.PortState);
    v.Ports("PortX", r.PortX);
    v.Ports("PortY", r.PortY);
    v.Int("CylinderKind", "type de vérin", r.CylinderKind, kCylinderKinds, kAnyValue, kRequired);
}

template <typename V>
void VisitFields(V& v, ValveRecord& r) {
    constexpr ValueRange kActuatorNumbers{1, decltype(Document::ValveActuators)::kCapacity};
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.States("PortState", r.PortState);
    v.Ports("PortX", r.PortX);
    v.Ports("PortY", r.PortY);
    v.Int("LeftActuatorKind", "type de commande gauche", r.LeftActuatorKind, kActuatorKinds,
          kAnyValue, kRequired);
    v.Int("LeftActuator", nullptr, r.LeftActuator, kActuatorNumbers, kAnyValue);
    v.Int("RightActuatorKind", "type de commande droite", r.RightActuatorKind, kActuatorKinds,
          kAnyValue, kRequired);
    v.Int("RightActuator", nullptr, r.RightActuator, kActuatorNumbers, kAnyValue);
    v.Int("ValveType", "type de distributeur", r.ValveType, kValveTypes, kAnyValue, kRequired);
    // The type comes first in the layout, so its positions are known here.
    v.Int("SpoolPosition", "position", r.SpoolPosition,
          ValueRange{1, SpoolPositionCount(r.ValveType)}, kAnyValue);
}

template <typename V>
void VisitFields(V& v, ValveActuatorRecord& r) {
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.Int("SpoolPosition", "position", r.SpoolPosition, kSpoolPositions, kAnyValue);
    v.Int("ActuatorKind", "type de commande", r.ActuatorKind, kActuatorKinds, kAnyValue, kRequired);
}

template <typename V>
void VisitFields(V& v, LineRecord& r) {
    v.Real("X", r.X);
    v.Real("Y", r.Y);
    // A line being drawn holds fewer points than a completed one.
    v.Int("PointCount", "nombre de points", r.PointCount, ValueRange{2, LineRecord::kMaxPoints},
          ValueRange{0, LineRecord::kMaxPoints});
    v.Points("PointX", r.PointX);
    v.Points("PointY", r.PointY);
    v.Int("LineState", "état de pression", r.LineState, kPressureStates, kAnyValue);
    v.End("Origin", r.Origin);
    v.End("End", r.End);
}

template <typename V>
void VisitFields(V& v, SupplyRecord& r) {
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
}

template <typename V>
void VisitFields(V& v, SignalDeviceRecord& r) {
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.States("PortState", r.PortState);
    v.Ports("PortX", r.PortX);
    v.Ports("PortY", r.PortY);
    v.Int("SignalKind", "type", r.SignalKind, kSignalKinds, kAnyValue, kRequired);
    v.Int("Actuated", "état d'actionnement", r.Actuated, kRestOrActive, kAnyValue);
}

template <typename V>
void VisitFields(V& v, JunctionRecord& r) {
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.Int("JunctionState", "état de pression", r.JunctionState, kPressureStates, kAnyValue);
}

template <typename V>
void VisitFields(V& v, MemoryRecord& r) {
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.States("PortState", r.PortState);
    v.Ports("PortX", r.PortX);
    v.Ports("PortY", r.PortY);
    v.Int("MemoryState", "état", r.MemoryState, kRestOrActive, kAnyValue);
}

template <typename V>
void VisitFields(V& v, SequencerRecord& r) {
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.States("PortState", r.PortState);
    v.Ports("PortX", r.PortX);
    v.Ports("PortY", r.PortY);
    // The step count comes after in the layout: a reader learns it too late to bound the step.
    v.Int("CurrentStep", "étape active", r.CurrentStep, ValueRange{0, r.StepCount}, kAnyValue);
    v.Int("StepCount", "nombre d'étapes", r.StepCount, kStepCounts, kStepCounts, kRequired);
}

template <typename V>
void VisitFields(V& v, TextLabelRecord& r) {
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.Int("HeightFactor", "hauteur", r.HeightFactor, kHeightFactors, kAnyValue);
    v.Text("Text", r, kRequired);
}

template <typename V>
void VisitFields(V& v, TimeDelayValveRecord& r) {
    using T = TimeDelayValveRecord;
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.Int("Delay", "temporisation", r.Delay, ValueRange{T::kMinDelay, T::kMaxDelay}, kAnyValue);
    v.Int("Elapsed", "temps écoulé", r.Elapsed, ValueRange{0, T::kMaxElapsed}, kAnyValue);
    v.States("PortState", r.PortState);
    v.Ports("PortX", r.PortX);
    v.Ports("PortY", r.PortY);
}

template <typename V>
void VisitFields(V& v, CounterRecord& r) {
    using C = CounterRecord;
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.Int("Preset", "présélection", r.Preset, ValueRange{C::kMinPreset, C::kMaxPreset}, kAnyValue);
    // The preset comes first in the layout, so the count's bound is known here.
    v.Int("Count", "comptage", r.Count, ValueRange{0, r.Preset}, kAnyValue);
    v.Int("LastInput", "dernière entrée", r.LastInput, ValueRange{0, 1}, kAnyValue);
    v.States("PortState", r.PortState);
    v.Ports("PortX", r.PortX);
    v.Ports("PortY", r.PortY);
}

template <typename V>
void VisitFields(V& v, FlowControlRecord& r) {
    using F = FlowControlRecord;
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.Int("Throttle", "réglage", r.Throttle, ValueRange{F::kMinThrottle, F::kMaxThrottle},
          kAnyValue);
    v.Int("Progress", "avancement", r.Progress, ValueRange{0, F::kMaxProgress}, kAnyValue);
    v.States("PortState", r.PortState);
    v.Ports("PortX", r.PortX);
    v.Ports("PortY", r.PortY);
}

#ifdef ZARN_SCRATCH_KIND
template <typename V>
void VisitFields(V& v, ScratchRecord& r) {
    v.Real("X", r.X, kRequired);
    v.Real("Y", r.Y, kRequired);
    v.States("PortState", r.PortState);
    v.Ports("PortX", r.PortX);
    v.Ports("PortY", r.PortY);
}
#endif

}  // namespace zarn
