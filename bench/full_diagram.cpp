#include "full_diagram.h"

#include "document/constructors.h"

namespace zarn::bench {

std::unique_ptr<Document> FullDiagram() {
    auto doc = std::make_unique<Document>();
    ClearDocument(*doc);
    for (int i = 0; i < 30; ++i) AddCylinder(*doc, CylinderKind::DoubleActing, 10.0f * i, 20);
    for (int i = 0; i < 35; ++i) AddValve(*doc, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 10.0f * i, 200);
    auto lines = [](auto& table) {
        for (int i = 1; i <= table.kCapacity; ++i) {
            auto& r = table[i];
            r = LineRecord{};
            r.PointCount = 11;
            for (int k = 0; k < 11; ++k) r.PointX[k] = 3.5f * k, r.PointY[k] = 1.25f * (k / 2);
            table.Count = static_cast<std::int16_t>(i);
        }
    };
    lines(doc->PowerLines);
    lines(doc->ControlLines);
    for (int i = 0; i < 50; ++i) AddPowerSupply(*doc, i, 1), AddControlSupply(*doc, i, 2);
    for (int i = 0; i < 50; ++i) AddPowerJunction(*doc, i, 3), AddControlJunction(*doc, i, 4);
    for (int i = 0; i < 60; ++i) AddSignalDevice(*doc, SignalKind::And, 1, 7.1f * i, 300);
    for (int i = 0; i < 20; ++i) AddMemory(*doc, 1, 30.3f * i, 400);
    for (int i = 0; i < 5; ++i) AddSequencer(*doc, 8, 90.9f * i, 500);
    for (int i = 1; i <= 80; ++i) {
        doc->TextLabels[i].X = i, doc->TextLabels[i].Y = 600, doc->TextLabels[i].HeightFactor = 1;
        SetLabelText(doc->TextLabels[i], "Étiquette");
        doc->TextLabels.Count = static_cast<std::int16_t>(i);
    }
    return doc;
}

}  // namespace zarn::bench
