// What a user would want to know about a diagram that loaded: references that lead nowhere,
// valves whose actuator records disagree with them, values outside their ranges.
#pragma once

#include <string>
#include <vector>

#include "document/document.h"

namespace zarn {

struct Problem {
    TableId Table;
    int Record;           // 1-based record number
    std::string Message;  // French, without the element's name and number

    std::string Text() const;  // "distributeur 3 : commande gauche n° 12 inexistante"
};

std::vector<Problem> CheckDiagram(const Document& doc);

// Singular French name of one element of the table: "vérin", "ligne de commande", ...
const char* ElementNameFr(TableId id);

// True when `port` exists on that element and takes a line of the given circuit.
bool PortTakesLine(const Document& doc, const LineEnd& end, bool powerCircuit);

}  // namespace zarn
