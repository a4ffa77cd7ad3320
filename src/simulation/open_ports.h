// Ports left open: a port the running circuit needs joined that no line reaches. Air then never
// arrives there, or a signal goes nowhere, and the cycle stops without a word, as in a copy with
// one control line taken away.
#pragma once

#include <vector>

#include "document/diagram_check.h"
#include "document/document.h"

namespace zarn {

// One problem per open port, element by element in table order (cylinders, valves, signal
// devices, memories, sequencers, time-delay valves, counters, flow controls), each element's ports
// in port order, the element named by its row name (NameRows) where it has one. The ports that must
// be joined:
//   - a cylinder's driven ports: both on a double-acting kind, the one taking a line on a
//     single-acting kind, port 1 on the body whose port 2 is an exhaust mark;
//   - a valve's supply (port 1), and each pilot (−1 left, 0 right) whose actuator is a pilot;
//   - a signal device's output (3); the supply (2) of a button or sensor, which passes only
//     what its supply brings; both inputs of an AND or inhibition cell, which never signal
//     without them (an OR cell signals with one);
//   - a memory's output (3) and supply (4), a sequencer's supply (19);
//   - a time-delay valve's command (1), supply (2) and output (3); a counter's count (1), output
//     (3) and supply (4), its reset being optional; both sides of a flow control.
// A line counts at a port when one of its ends names the record and the port, in the lines of
// the port's circuit. Records of a kind outside the code set are left to CheckDiagram, and so are
// line ends attached to nothing.
std::vector<Problem> CheckOpenPorts(const Document& doc);

// What a report calls a signal device of a kind: "bouton", "capteur à galet", "cellule ET"...
const char* SignalDeviceNoun(SignalKind kind);

}  // namespace zarn
