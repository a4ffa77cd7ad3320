// The history of a run, as a teacher reads it: what every cylinder, valve, signal device, memory
// and sequencer was after each clock step, the names the diagram's labels give them, and the
// written sequence of the cylinders' strokes ("A+ B+ A− B−"), which a grader compares with the one
// expected.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "document/kinds/registry.h"
#include "simulation/kind_lists.h"

namespace zarn {

// A text label names the cylinder whose barrel (the body, rod excluded) its anchor lies within
// this many units of, unless the anchor lies past the barrel's rod end: the labels beside the rod
// name its sensors. A label names only the nearest such cylinder.
inline constexpr float kLabelReach = 40;

// Every cylinder's name, in record order: the text of the label that names it, without a leading
// "Vérin" and without blanks, signs or parentheses; else A, B, C… in record order, skipping the
// letters that labels took.
std::vector<std::string> CylinderNames(const Document& doc);

// The names of the rows of a phase diagram, element by element in record order. The cylinders'
// are those of CylinderNames. A valve, signal device, memory or sequencer is named by the label
// whose anchor lies within kLabelReach of its body (the rectangle around its anchor and port
// points, and a button's or sensor's head and spring), when it is the nearest such element to the
// label and the label the nearest to it; the name is the label's text without its surrounding
// blanks, empty where no label names the element. A label within reach of a cylinder's barrel
// speaks of the cylinder and names nothing else; one that reads as a sequence of strokes
// ("A+ B+ A− B−") names nothing at all, not even a cylinder.
struct RowNames {
    std::vector<std::string> Cylinders, Valves, Devices, Memories, Sequencers, TimeDelayValves,
        Counters;
};
RowNames NameRows(const Document& doc);
// How a report names an element: its kind ("capteur à galet"), then its row name in French
// quotes when it has one ("capteur à galet « a1 »").
std::string NamedElement(const std::string& kind, const std::string& name);

// A rod that reaches its far end ("+") coming from its home end, or its home end ("−") coming
// from its far end; a run that begins with the rod between the ends counts as coming from the
// other end. A rod that turns back half way (one click on a spring valve: 2, 3, 2) or comes back
// to the end it left writes nothing.
struct Stroke {
    std::string Cylinder;
    bool Out = false;
    int Step = 0;
};
// The strokes completed at one step, in cylinder record order.
using StrokeGroup = std::vector<Stroke>;

// The sequence a diagram expects of its run: the first text label, in record order, whose whole
// text reads as two strokes or more ("A+ B+ A- B-", "(A+ B+) A- B-"); nothing when none does.
std::optional<std::vector<StrokeGroup>> ExpectedSequence(const Document& doc);

// The values one element took over a run, kept as the steps at which they changed: a row of the
// phase diagram changes at a few steps only, so that a long run costs what it changes rather than
// its length.
template <typename T>
class ChangeList {
  public:
    struct Change {
        int Step;
        T Value;
    };
    // The value at `step`, recorded in increasing order of steps.
    void Record(int step, T value) {
        if (changes_.empty() || changes_.back().Value != value) changes_.push_back({step, value});
    }
    // The value at `step`: that of the last change at or before it.
    T At(int step) const {
        const auto after = std::upper_bound(changes_.begin(), changes_.end(), step,
                                            [](int s, const Change& c) { return s < c.Step; });
        return after == changes_.begin() ? T{} : std::prev(after)->Value;
    }
    const std::vector<Change>& Changes() const { return changes_; }

  private:
    std::vector<Change> changes_;
};

// The kinds with rows of their own in the phase diagram (KindRow's ShownInPhases), each with the
// state of a record that its rows follow, in the order a history keeps them.
struct PhaseKind {
    ElementKind Kind;
    std::int16_t (*State)(const Document& doc, int index);
};
inline constexpr PhaseKind kPhaseKinds[] = {
    {ElementKind::Cylinder, [](const Document& d, int i) { return d.Cylinders[i].RodPosition; }},
    {ElementKind::Valve,
     [](const Document& d, int i) { return std::int16_t{d.Valves[i].SpoolPosition}; }},
    {ElementKind::SignalDevice,
     [](const Document& d, int i) { return std::int16_t{d.SignalDevices[i].Actuated}; }},
    {ElementKind::Memory,
     [](const Document& d, int i) { return std::int16_t{d.Memories[i].MemoryState}; }},
    {ElementKind::Sequencer,
     [](const Document& d, int i) { return std::int16_t{d.Sequencers[i].CurrentStep}; }},
    // A time-delay valve's row is its output: 1 while it passes its supply.
    {ElementKind::TimeDelayValve,
     [](const Document& d, int i) {
         return std::int16_t{d.TimeDelayValves[i].PortStateAt(TimeDelayValveRecord::kOutputPort) ==
                                     PressureState::Pressure
                                 ? std::int16_t{1}
                                 : std::int16_t{0}};
     }},
    {ElementKind::Counter,
     [](const Document& d, int i) { return std::int16_t{d.Counters[i].Count}; }},
};
static_assert(NamesEveryKind(kPhaseKinds, [](const KindRow& row) { return row.ShownInPhases; }),
              "kPhaseKinds must name, once each, every kind shown in the phase diagram "
              "(ShownInPhases)");

// Step 0 is the state when the run starts; step s the state after the s-th clock step. The
// element counts are those at the start: a running circuit is never edited.
class RunHistory {
  public:
    // A new history: the names and the sequence written on the diagram, then step 0.
    void Start(const Document& doc);
    // The state after a clock step.
    void Record(const Document& doc);

    bool Empty() const { return steps_ == 0; }
    // The number of clock steps recorded (step 0 excluded).
    int LastStep() const { return steps_ - 1; }
    // The records of a kind of kPhaseKinds at the start.
    int Count(ElementKind kind) const { return kinds_[PhaseSlot(kind)].Count; }
    int Cylinders() const { return Count(ElementKind::Cylinder); }
    int Valves() const { return Count(ElementKind::Valve); }
    int Devices() const { return Count(ElementKind::SignalDevice); }
    int Memories() const { return Count(ElementKind::Memory); }
    int Sequencers() const { return Count(ElementKind::Sequencer); }
    // The cylinders' names.
    const std::vector<std::string>& Names() const { return rows_.Cylinders; }
    const RowNames& Rows() const { return rows_; }
    const std::vector<int>& ValvePositionCounts() const { return positionCounts_; }
    const std::vector<SignalKind>& DeviceKinds() const { return deviceKinds_; }

    // Elements are numbered from 1, as in the document.
    const ChangeList<std::int16_t>& Changes(ElementKind kind, int number) const {
        return kinds_[PhaseSlot(kind)].Records[Slot(number)];
    }
    int Rod(int step, int cylinder) const { return RodChanges(cylinder).At(step); }
    int Spool(int step, int valve) const { return Changes(ElementKind::Valve, valve).At(step); }
    int Actuated(int step, int device) const {
        return Changes(ElementKind::SignalDevice, device).At(step);
    }
    int MemoryState(int step, int memory) const {
        return Changes(ElementKind::Memory, memory).At(step);
    }
    int SequencerStep(int step, int sequencer) const {
        return Changes(ElementKind::Sequencer, sequencer).At(step);
    }
    const ChangeList<std::int16_t>& RodChanges(int cylinder) const {
        return Changes(ElementKind::Cylinder, cylinder);
    }

    // The same history run on for `lastStep` steps in all, every element staying as it stood at
    // the start: what the phase diagram shows at the least of a run that long.
    RunHistory AtRestUntil(int lastStep) const;

    // The sequence the run is expected to write: the one written on the diagram when the run
    // started (ExpectedSequence), unless another replaced it (zarn-cli run --expect).
    const std::optional<std::vector<StrokeGroup>>& Expected() const { return expected_; }
    void SetExpected(std::vector<StrokeGroup> expected) { expected_ = std::move(expected); }

  private:
    static std::size_t Slot(int number) { return static_cast<std::size_t>(number - 1); }
    // The place of a kind of kPhaseKinds.
    static constexpr std::size_t PhaseSlot(ElementKind kind) {
        std::size_t slot = 0;
        while (kPhaseKinds[slot].Kind != kind)
            ++slot;
        return slot;
    }
    // The rows of one kind: the states its records took.
    struct KindRecords {
        int Count = 0;
        std::vector<ChangeList<std::int16_t>> Records;
    };
    int steps_ = 0;
    std::array<KindRecords, std::size(kPhaseKinds)> kinds_;
    RowNames rows_;
    std::vector<int> positionCounts_;
    std::vector<SignalKind> deviceKinds_;
    std::optional<std::vector<StrokeGroup>> expected_;
};

// Every stroke of the run, grouped by the step that completes it. Each rod keeps the end it
// reached last (at step 0 the end it stands at, or none when it stands between them); reaching the
// other end writes a stroke.
std::vector<StrokeGroup> Strokes(const RunHistory& history);

// "A+ B+ A− B−": groups apart by one blank; the strokes of one step in parentheses, "(A+ B+)".
// Empty when no rod reached an end.
std::string SequenceText(const std::vector<StrokeGroup>& groups);
std::string StrokeText(const Stroke& stroke);

// An expected sequence read back: "-", "−" or a dash ("–", see IsDash) for a return, blanks free,
// parentheses for the strokes of one step. False with a French message when it cannot be read.
bool ParseSequence(std::string_view text, std::vector<StrokeGroup>& groups, std::string& error);

struct SequenceComparison {
    bool Same = false;
    std::string Message;  // French; says where the run first departs from the expected sequence
    // The movements (groups) that agree before the first difference: all of them when Same.
    std::size_t Agreeing = 0;
};
SequenceComparison CompareSequence(const std::vector<StrokeGroup>& expected,
                                   const std::vector<StrokeGroup>& actual);

}  // namespace zarn
