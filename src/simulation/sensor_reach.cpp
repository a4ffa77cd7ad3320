/*
 * Tries each finite roller sensor against every cylinder, on a scratch copy where the rod moves,
 * and words a problem for each sensor no tip meets.
 */
#include "simulation/sensor_reach.h"

#include <cmath>

#include "simulation/execution.h"
#include "simulation/phase_history.h"

namespace zarn {

namespace {

// `name`: the label beside the sensor ("a1"), or empty.
std::string OutOfReach(const std::string& name) {
    return NamedElement("capteur à galet", name) +
           " hors de portée : aucune tige de vérin ne l'atteint (à placer le long de la course "
           "d'une tige, dessous pour un vérin horizontal, à droite pour un vérin vertical)";
}

// The kinds whose rod the clock step moves.
bool RodMoves(CylinderKind kind) {
    switch (kind) {
        case CylinderKind::SpringReturn:
        case CylinderKind::SpringExtend:
        case CylinderKind::DoubleActing:
        case CylinderKind::ThroughRod:
        case CylinderKind::Cushioned:
        case CylinderKind::CushionedThroughRod:
        case CylinderKind::Vertical:
            return true;
        // A moving kind left out of the list would be tried at its stored position only, and
        // sensors along its stroke wrongly reported.
        default:
            return false;
    }
}

bool SomeRodReaches(const Document& doc, float x, float y) {
    for (const CylinderRecord& c : doc.Cylinders) {
        if (!RodMoves(c.CylinderKind)) {
            if (RodTipAtRoller(c, x, y)) return true;
            continue;
        }
        // The stroke is tried on a copy, since the document is const and its rod must stay put.
        CylinderRecord at = c;
        for (int p = kRodRetracted; p <= kRodExtended; ++p) {
            at.RodPosition = static_cast<std::int16_t>(p);
            if (RodTipAtRoller(at, x, y)) return true;
        }
    }
    return false;
}

}  // namespace

std::vector<Problem> ReportUnreachableSensors(const Document& doc) {
    std::vector<Problem> problems;
    std::vector<std::string> names;  // the sensors' labels, found once one is out of reach
    for (int i = 1; i <= doc.SignalDevices.Count; ++i) {
        const SignalDeviceRecord& d = doc.SignalDevices[i];
        // A NaN or infinite coordinate fails RodTipAtRoller's comparisons, so it would otherwise
        // be reported here as out of reach.
        if (!IsRollerSensor(d.SignalKind) || !std::isfinite(d.X) || !std::isfinite(d.Y)) continue;
        if (SomeRodReaches(doc, d.X, d.Y)) continue;
        // Unnamed devices still have an empty entry, so NameRows runs once at most. Records count
        // from 1, names from 0: sensor 3 reads names[2].
        if (names.empty()) names = NameRows(doc).Devices;
        problems.push_back({TableId::SignalDevices, i, OutOfReach(names[std::size_t(i - 1)])});
    }
    return problems;
}

}  // namespace zarn
