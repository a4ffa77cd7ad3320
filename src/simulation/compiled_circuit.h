// The wiring of a diagram as the clock step follows it. A run changes states, never the lines nor
// the tables, so the line ends each loop of the control and power passes can act on are looked up
// once, into flat lists in the order the loop meets them (line by line in table order, the origin
// before the end); a step then walks those lists instead of testing every end of every line at
// every pass.
//
// The lists hold slots, not pointers: they fit any document whose wiring is the one they were
// compiled from, and ClockStep checks that it still is before every step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/document.h"

namespace zarn {

// An end of a line that a loop acts on: the line's slot in its table, the slot of the record the
// end names (both from 0) and the end's port.
struct EndLink {
    std::int16_t Line = 0;
    std::int16_t Record = 0;
    std::int16_t Port = 0;
};
using EndLinks = std::vector<EndLink>;
using LineSlots = std::vector<std::int16_t>;

// What each loop of the passes acts on. A line end counts only when it names a record in use
// whose port takes a line of the line's circuit; supplies are found from the raw ends.
struct PassLists {
    // Control circuit.
    LineSlots ControlSupplied;  // lines with an end on an existing control supply's port 0
    EndLinks ControlJunctions;  // ends on control junctions
    EndLinks DeviceInputs;      // ends on ports 1 and 2 of signal devices
    EndLinks DeviceOutputs;     // ends on port 3 of signal devices
    EndLinks MemoryInputs;      // ends on memory ports other than the output
    EndLinks SequencerInputs;   // ends on sequencer ports, every one
    LineSlots OutOfMemoriesOrSequencers;  // each line with an end read back, once
    EndLinks MemoryOutputs;               // ends on memory outputs
    EndLinks SequencerPorts;              // ends on sequencer ports, read back into lines
    EndLinks Pilots;                      // ends on valve pilots (ports -1 and 0)
    EndLinks TimeDelayValveInputs;        // ends on time-delay valve ports but the output
    EndLinks TimeDelayValveOutputs;       // ends on time-delay valve outputs, read back
    EndLinks CounterInputs;               // ends on counter ports but the output
    EndLinks CounterOutputs;              // ends on counter outputs, read back
#ifdef ZARN_SCRATCH_KIND
    EndLinks ScratchInputs;  // ends on scratch elements
#endif
    // Power circuit.
    LineSlots PowerSupplied;           // lines with an end on an existing power supply's port 0
    EndLinks PowerJunctions;           // ends on power junctions
    EndLinks ValveSupplies;            // ends on valve port 1
    EndLinks CylinderPorts;            // ends on cylinder ports
    LineSlots OutOfValvesOrJunctions;  // each line of ValveOutlets, PowerJunctions and
                                       // FlowControlPorts, once
    EndLinks ValveOutlets;             // ends on valve ports 1 to 5
    EndLinks FlowControlPorts;         // ends on flow control ports, read back as junctions are
    // For each cylinder (by slot), the flow control (its slot, or -1) that slows the stroke
    // emptying its port 1, then its port 2: the first, in record order, whose port 2 one power
    // line joins straight to that port.
    std::vector<std::array<std::int16_t, 2>> CylinderThrottles;
};

// The compiled wiring of a document, with what it was compiled from: the line ends and the
// counts of the tables they may name. Cheap to build; a run keeps one over its steps.
class CompiledCircuit {
  public:
    CompiledCircuit() = default;
    explicit CompiledCircuit(const Document& doc);

    // True when the document's lines and tables are those the lists were compiled from.
    bool Matches(const Document& doc) const;
    // Compiles again from the document when it does not match: an edit between two runs, or a
    // document other than the one compiled.
    void Update(const Document& doc);

    const PassLists& Lists() const { return lists_; }

  private:
    struct LineEnds {
        LineEnd Origin, End;
    };
    // The counts of the tables whose records have ports, by TableId; 0 for the others.
    using Counts = std::array<std::int16_t, kTableCount>;
    static Counts CountsOf(const Document& doc);

    PassLists lists_;
    bool compiled_ = false;
    Counts counts_{};
    std::vector<LineEnds> controlEnds_, powerEnds_;
};

}  // namespace zarn
