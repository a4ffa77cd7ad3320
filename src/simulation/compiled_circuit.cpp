#include "simulation/compiled_circuit.h"

#include <algorithm>

namespace zarn {

namespace {

// The kind of record the end names as the passes follow it: nothing for a damaged reference, or
// for a port that takes no line of the line's circuit. Supplies are found from the raw ends.
ElementKind FollowedKind(const Document& doc, const LineEnd& e, Circuit circuit) {
    if (!RecordExists(doc, e.EndKind, e.EndIndex) || PortCircuit(e.EndKind, e.EndPort) != circuit)
        return kNotAttached;
    return e.EndKind;
}

// A line with an end on port 0 of an existing supply of its circuit is put under pressure.
template <class Supplies>
bool Supplied(const LineRecord& line, const Supplies& supplies, ElementKind supply) {
    const auto on = [&](const LineEnd& e) {
        return e.EndKind == supply && supplies.Has(e.EndIndex) && e.EndPort == 0;
    };
    return on(line.Origin) || on(line.End);
}

// Walks the lines in table order, each end the origin first: `supplied` gets the lines on a
// supply, and `readBack` the lines for which `onEnd` says that an end is read back into them.
template <class Lines, class Supplies, typename OnEnd>
void CompileLines(const Document& doc, const Lines& lines, const Supplies& supplies,
                  ElementKind supply, Circuit circuit, LineSlots& supplied, LineSlots& readBack,
                  OnEnd onEnd) {
    for (std::int16_t k = 0; k < lines.Count; ++k) {
        const LineRecord& line = lines.Slots[static_cast<std::size_t>(k)];
        if (Supplied(line, supplies, supply)) supplied.push_back(k);
        bool back = false;
        for (const LineEnd* e : {&line.Origin, &line.End}) {
            const EndLink link{k, static_cast<std::int16_t>(e->EndIndex - 1), e->EndPort};
            back = onEnd(FollowedKind(doc, *e, circuit), link) || back;
        }
        if (back) readBack.push_back(k);
    }
}

void CompileControl(const Document& doc, PassLists& l) {
    CompileLines(doc, doc.ControlLines, doc.ControlSupplies, ElementKind::ControlSupply,
                 Circuit::Control, l.ControlSupplied, l.OutOfMemoriesOrSequencers,
                 [&l](ElementKind kind, const EndLink& link) {
                     switch (kind) {
                         case ElementKind::ControlJunction:
                             l.ControlJunctions.push_back(link);
                             return false;
                         case ElementKind::SignalDevice:
                             (link.Port == SignalDeviceRecord::kOutputPort ? l.DeviceOutputs
                                                                           : l.DeviceInputs)
                                 .push_back(link);
                             return false;
                         case ElementKind::Memory:
                             if (link.Port != MemoryRecord::kOutputPort) {
                                 l.MemoryInputs.push_back(link);
                                 return false;
                             }
                             l.MemoryOutputs.push_back(link);
                             return true;
                         case ElementKind::Sequencer:
                             l.SequencerInputs.push_back(link);
                             l.SequencerPorts.push_back(link);
                             return true;
                         case ElementKind::Valve:
                             l.Pilots.push_back(link);
                             return false;
                         default:
                             return false;
                     }
                 });
}

void CompilePower(const Document& doc, PassLists& l) {
    CompileLines(doc, doc.PowerLines, doc.PowerSupplies, ElementKind::PowerSupply, Circuit::Power,
                 l.PowerSupplied, l.OutOfValvesOrJunctions,
                 [&l](ElementKind kind, const EndLink& link) {
                     switch (kind) {
                         case ElementKind::PowerJunction:
                             l.PowerJunctions.push_back(link);
                             return true;
                         case ElementKind::Valve:
                             if (link.Port == 1) l.ValveSupplies.push_back(link);
                             l.ValveOutlets.push_back(link);
                             return true;
                         case ElementKind::Cylinder:
                             l.CylinderPorts.push_back(link);
                             return false;
                         default:
                             return false;
                     }
                 });
}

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

CompiledCircuit::Counts CompiledCircuit::CountsOf(const Document& doc) {
    return {doc.Cylinders.Count,      doc.Valves.Count,           doc.SignalDevices.Count,
            doc.PowerJunctions.Count, doc.ControlJunctions.Count, doc.Memories.Count,
            doc.Sequencers.Count,     doc.ControlSupplies.Count,  doc.PowerSupplies.Count};
}

CompiledCircuit::CompiledCircuit(const Document& doc) {
    Update(doc);
}

bool CompiledCircuit::Matches(const Document& doc) const {
    return compiled_ && counts_ == CountsOf(doc) && SameEnds(doc.ControlLines, controlEnds_) &&
           SameEnds(doc.PowerLines, powerEnds_);
}

void CompiledCircuit::Update(const Document& doc) {
    if (Matches(doc)) return;
    lists_ = {};
    CompileControl(doc, lists_);
    CompilePower(doc, lists_);
    counts_ = CountsOf(doc);
    KeepEnds(doc.ControlLines, controlEnds_);
    KeepEnds(doc.PowerLines, powerEnds_);
    compiled_ = true;
}

}  // namespace zarn
