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

// The message of a record with a coordinate that is not a finite number.
inline constexpr const char* kNonFiniteCoordinate = "coordonnée qui n'est pas un nombre fini";

// Problems record by record in file order; within a record, a coordinate that is not a finite
// number first, then the fields in layout order, then references.
std::vector<Problem> CheckDiagram(const Document& doc);

}  // namespace zarn
