#include "document/coordinates.h"

namespace zarn {

void detail::ShiftCoordinate(float& v, float d) {
    v = static_cast<float>(static_cast<long double>(v) + d);
}

void ShiftRecord(LineRecord& r, Axis axis, float d) {
    for (float& v : axis == Axis::X ? r.PointX : r.PointY)
        detail::ShiftCoordinate(v, d);
}

void ShiftDocument(Document& doc, Axis axis, float delta) {
    doc.ForEachTable([axis, delta](auto& table, TableId) {
        for (auto& r : table)
            ShiftRecord(r, axis, delta);
    });
}

}  // namespace zarn
