/*
 * Sorts the line ends of a document into the flat lists that the loops of a clock step walk. Each
 * circuit has a table giving, by kind of record, the function that files an end; the lines are
 * walked once, and every end that names a usable port goes through that table. A separate walk of
 * the power lines finds the flow controls joined straight to cylinders. The line ends and table
 * counts are then kept beside the lists, so that a later update can tell whether the wiring is
 * still the same and return at once.
 */
#include "simulation/compiled_circuit.h"

#include <algorithm>
#include <array>
#include <utility>

#include "document/kinds/registry.h"
#include "simulation/kind_rules.h"

namespace zarn {

namespace {

// The kind of record the end names as the passes follow it: nothing for a damaged reference, or
// for a port that takes no line of the line's circuit.
ElementKind FollowedKind(const Document& doc, const LineEnd& e, Circuit circuit) {
    // The record is checked before its port, and both failures give the same answer, so callers
    // need only one test for an end to be ignored.
    if (!RecordExists(doc, e.EndKind, e.EndIndex) || PortCircuit(e.EndKind, e.EndPort) != circuit)
        return kNotAttached;
    return e.EndKind;
}

// What a line's ends make of it as they are compiled.
struct LineLinks {
    // Shared by all the lines of the walk, while the two flags below start afresh for each line.
    PassLists& Lists;
    bool Supplied = false;  // an end on port 0 of an existing supply of its circuit
    bool ReadBack = false;  // an end that a loop reads back into the line
};

// Where an end on a record of the entry's kind goes: the lists of the loops that act on it.
struct EndEntry {
    ElementKind Kind;
    // A plain function pointer: the lambdas below capture nothing, so they convert to it and the
    // tables can be constexpr.
    void (*Add)(LineLinks& line, const EndLink& end);
};

constexpr EndEntry kControlEnds[] = {
    {ElementKind::ControlSupply, [](LineLinks& line, const EndLink&) { line.Supplied = true; }},
    {ElementKind::ControlJunction,
     [](LineLinks& line, const EndLink& end) { line.Lists.ControlJunctions.push_back(end); }},
    {ElementKind::SignalDevice,
     [](LineLinks& line, const EndLink& end) {
         (end.Port == SignalDeviceRecord::kOutputPort ? line.Lists.DeviceOutputs
                                                      : line.Lists.DeviceInputs)
             .push_back(end);
     }},
    {ElementKind::Memory,
     [](LineLinks& line, const EndLink& end) {
         // An input only receives from the line, so it does not mark the line as read back; the
         // output does.
         if (end.Port != MemoryRecord::kOutputPort) {
             line.Lists.MemoryInputs.push_back(end);
             return;
         }
         line.Lists.MemoryOutputs.push_back(end);
         line.ReadBack = true;
     }},
    {ElementKind::Sequencer,
     [](LineLinks& line, const EndLink& end) {
         // Filed twice because a sequencer port both takes from its line and gives back to it, in
         // two separate loops.
         line.Lists.SequencerInputs.push_back(end);
         line.Lists.SequencerPorts.push_back(end);
         line.ReadBack = true;
     }},
    {ElementKind::Valve,
     [](LineLinks& line, const EndLink& end) { line.Lists.Pilots.push_back(end); }},
    {ElementKind::TimeDelayValve,
     [](LineLinks& line, const EndLink& end) {
         if (end.Port != TimeDelayValveRecord::kOutputPort) {
             line.Lists.TimeDelayValveInputs.push_back(end);
             return;
         }
         line.Lists.TimeDelayValveOutputs.push_back(end);
         line.ReadBack = true;
     }},
    {ElementKind::Counter,
     [](LineLinks& line, const EndLink& end) {
         if (end.Port != CounterRecord::kOutputPort) {
             line.Lists.CounterInputs.push_back(end);
             return;
         }
         line.Lists.CounterOutputs.push_back(end);
         line.ReadBack = true;
     }},
#ifdef ZARN_SCRATCH_KIND
    {ElementKind::Scratch,
     [](LineLinks& line, const EndLink& end) { line.Lists.ScratchInputs.push_back(end); }},
#endif
};
static_assert(NamesEveryKind(kControlEnds,
                             [](const KindRow& row) { return row.HasPortsOn(Circuit::Control); }),
              "kControlEnds must name, once each, every kind with control ports");

constexpr EndEntry kPowerEnds[] = {
    {ElementKind::PowerSupply, [](LineLinks& line, const EndLink&) { line.Supplied = true; }},
    {ElementKind::PowerJunction,
     [](LineLinks& line, const EndLink& end) {
         line.Lists.PowerJunctions.push_back(end);
         line.ReadBack = true;
     }},
    {ElementKind::Valve,
     [](LineLinks& line, const EndLink& end) {
         // Port 1 goes into both lists, the others into the outlets alone: a line on port 1 feeds
         // the valve and can also be fed from it.
         if (end.Port == 1) line.Lists.ValveSupplies.push_back(end);
         line.Lists.ValveOutlets.push_back(end);
         line.ReadBack = true;
     }},
    {ElementKind::Cylinder,
     [](LineLinks& line, const EndLink& end) { line.Lists.CylinderPorts.push_back(end); }},
    {ElementKind::FlowControl,
     [](LineLinks& line, const EndLink& end) {
         line.Lists.FlowControlPorts.push_back(end);
         line.ReadBack = true;
     }},
};
static_assert(NamesEveryKind(kPowerEnds,
                             [](const KindRow& row) { return row.HasPortsOn(Circuit::Power); }),
              "kPowerEnds must name, once each, every kind with power ports");

// The entries by kind code, for the ends to find theirs at once; null for the kinds without.
using EndAdd = void (*)(LineLinks&, const EndLink&);
template <std::size_t N>
constexpr std::array<EndAdd, 256> ByCode(const EndEntry (&entries)[N]) {
    // Value-initialised, so a kind without an entry stays null. kNotAttached is in neither table,
    // which is how CompileLines drops the ends that FollowedKind rejects.
    std::array<EndAdd, 256> byCode{};
    for (const EndEntry& e : entries)
        byCode[CodeOf(e.Kind)] = e.Add;
    return byCode;
}
constexpr auto kControlEndsByCode = ByCode(kControlEnds);
constexpr auto kPowerEndsByCode = ByCode(kPowerEnds);

// Walks the lines in table order, each end the origin first: `supplied` gets the lines on a
// supply, and `readBack` the lines that an end is read back into.
template <class Lines>
void CompileLines(const Document& doc, const Lines& lines, Circuit circuit,
                  const std::array<EndAdd, 256>& ends, PassLists& lists, LineSlots& supplied,
                  LineSlots& readBack) {
    for (std::int16_t k = 0; k < lines.Count; ++k) {
        const LineRecord& line = lines.Slots[static_cast<std::size_t>(k)];
        LineLinks links{lists};
        for (const LineEnd* e : {&line.Origin, &line.End}) {
            // Records are numbered from 1 and slots from 0, so record 4 becomes slot 3. For a
            // damaged reference the slot means nothing, but the link is then never filed.
            const EndLink link{k, static_cast<std::int16_t>(e->EndIndex - 1), e->EndPort};
            if (const EndAdd add = ends[CodeOf(FollowedKind(doc, *e, circuit))]) add(links, link);
        }
        // Flags rather than direct insertion, so that a line is listed once whatever its ends: a
        // line from valve port 2 to valve port 4 adds two links to ValveOutlets but a single slot
        // to OutOfValvesOrJunctions.
        if (links.Supplied) supplied.push_back(k);
        if (links.ReadBack) readBack.push_back(k);
    }
}

void CompileControl(const Document& doc, PassLists& l) {
    CompileLines(doc, doc.ControlLines, Circuit::Control, kControlEndsByCode, l, l.ControlSupplied,
                 l.OutOfMemoriesOrSequencers);
}

// The cylinder ports a flow control's port 2 is joined to by one power line; where several are,
// the first flow control in record order.
void CompileThrottles(const Document& doc, PassLists& l) {
    // One pair for each cylinder, even with no flow control in the diagram, since the pairs are
    // looked up by cylinder slot; -1 means that the stroke is not slowed.
    l.CylinderThrottles.assign(static_cast<std::size_t>(doc.Cylinders.Count), {-1, -1});
    const auto isThrottle = [&](const LineEnd& e) {
        return e.EndKind == ElementKind::FlowControl && doc.FlowControls.Has(e.EndIndex) &&
               e.EndPort == FlowControlRecord::kCylinderPort;
    };
    const auto isCylinderPort = [&](const LineEnd& e) {
        return e.EndKind == ElementKind::Cylinder && doc.Cylinders.Has(e.EndIndex) &&
               CylinderRecord::HasPort(e.EndPort);
    };
    for (const LineRecord& line : doc.PowerLines) {
        // A line may be drawn from either side, so both readings are tried; at most one can match,
        // an end being either a flow control or a cylinder.
        for (const auto& [throttle, port] :
             {std::pair(line.Origin, line.End), std::pair(line.End, line.Origin)}) {
            if (!isThrottle(throttle) || !isCylinderPort(port)) continue;
            std::int16_t& slot = l.CylinderThrottles[static_cast<std::size_t>(port.EndIndex - 1)]
                                                    [static_cast<std::size_t>(port.EndPort - 1)];
            const auto fc = static_cast<std::int16_t>(throttle.EndIndex - 1);
            // Keeps the lowest slot, so the order of the lines does not matter: if the line of
            // flow control 5 comes first, slot 4 is stored, then replaced by slot 2 when the line
            // of flow control 3 is met.
            if (slot < 0 || fc < slot) slot = fc;
        }
    }
}

void CompilePower(const Document& doc, PassLists& l) {
    CompileLines(doc, doc.PowerLines, Circuit::Power, kPowerEndsByCode, l, l.PowerSupplied,
                 l.OutOfValvesOrJunctions);
    CompileThrottles(doc, l);
}

// Compares only what the ends name, not the state of the line, so pressures that change during a
// run do not cause a new compilation. The sizes must be equal before the loop, which indexes both
// sides with one counter.
template <class Lines>
bool SameEnds(const Lines& lines, const auto& ends) {
    if (ends.size() != static_cast<std::size_t>(lines.Count)) return false;
    const auto same = [](const LineEnd& a, const LineEnd& b) {
        return a.EndKind == b.EndKind && a.EndIndex == b.EndIndex && a.EndPort == b.EndPort;
    };
    for (std::size_t k = 0; k < ends.size(); ++k)
        if (!same(lines.Slots[k].Origin, ends[k].Origin) || !same(lines.Slots[k].End, ends[k].End))
            return false;
    return true;
}

template <class Lines>
void KeepEnds(const Lines& lines, auto& ends) {
    ends.clear();
    for (const LineRecord& line : lines)
        ends.push_back({line.Origin, line.End});
}

}  // namespace

// Counts matter as well as line ends: adding or removing records can change whether an unaltered
// end names an existing one, and the throttle pairs are sized by the number of cylinders.
CompiledCircuit::Counts CompiledCircuit::CountsOf(const Document& doc) {
    Counts counts{};
    ForEachTableMember([&](auto member, TableId id) {
        if (!RowOf(id).Ports[0].IsEmpty())
            counts[static_cast<std::size_t>(id)] = (doc.*member).Count;
    });
    return counts;
}

CompiledCircuit::CompiledCircuit(const Document& doc) {
    Update(doc);
}

bool CompiledCircuit::Matches(const Document& doc) const {
    // The flag comes first, so a default-constructed object does not match even an empty document.
    // The counts are compared before the longer walk over the line ends.
    return compiled_ && counts_ == CountsOf(doc) && SameEnds(doc.ControlLines, controlEnds_) &&
           SameEnds(doc.PowerLines, powerEnds_);
}

void CompiledCircuit::Update(const Document& doc) {
    if (Matches(doc)) return;
    // The compile functions append to most lists, so the old links must go first or they would be
    // acted on along with the new ones.
    lists_ = {};
    CompileControl(doc, lists_);
    CompilePower(doc, lists_);
    // Taken from the same document as the lists, with the ends below; Matches relies on the three
    // describing one wiring.
    counts_ = CountsOf(doc);
    KeepEnds(doc.ControlLines, controlEnds_);
    KeepEnds(doc.PowerLines, powerEnds_);
    compiled_ = true;
}

}  // namespace zarn
