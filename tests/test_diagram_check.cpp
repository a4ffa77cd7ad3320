/*
 * Exercises two separate checks that read a document and return a list of problems. CheckDiagram
 * is tried on a sound sample and then on copies of it with one fault each, comparing the whole
 * French report. ReportUnreachableSensors is tried on small documents built from cylinders and
 * signal devices, where geometry decides whether a rod tip can meet a roller sensor. Record
 * numbers in the expected texts follow the order in which the records were added, so reordering
 * the setup changes the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "document/constructors.h"
#include "document/diagram_check.h"
#include "fixtures.h"
#include "simulation/sensor_reach.h"

namespace zarn {
namespace {

// Joins the texts in the order of the list, one per line, and gives an empty string for no
// problem. Comparing this string therefore catches a missing, an extra or a reordered message.
std::string AllText(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems)
        text += p.Text() + "\n";
    return text;
}

// The fault cases below depend on this one: a problem already in the sample would turn up in each
// of their reports.
TEST(DiagramCheck, SoundDiagramHasNoProblem) {
    auto doc = test::SampleDiagram();
    EXPECT_EQ(AllText(CheckDiagram(*doc)), "");
}

struct FaultCase {
    const char* name;
    std::function<void(Document&)> damage;
    // Since the report is compared whole, damage must break one rule at a time, or the text must
    // list each consequence, as the shared actuator case does with its two lines.
    std::string expected;  // the whole report
};

TEST(DiagramCheck, ReportsWhatIsWrong) {
    // A valve keeps its own copy of the kind and position of its actuators, so several cases
    // change one side and expect a mismatch. Limits may come from the record itself: the sample's
    // sequencer has 3 steps, hence the range 0 to 3 for the active step.
    const std::vector<FaultCase> cases = {
        {"line end on a missing record", [](Document& d) { d.PowerLines[1].End.EndIndex = 4; },
         "ligne de puissance 1 : extrémité : distributeur 4 (inexistant) ne prend pas de ligne de "
         "puissance ici\n"},
        {"port the valve does not have", [](Document& d) { d.PowerLines[1].End.EndPort = 0; },
         "ligne de puissance 1 : extrémité : distributeur 1, orifice 0, ne prend pas de ligne de "
         "puissance ici\n"},
        {"control line on a power port", [](Document& d) { d.ControlLines[1].End.EndPort = 3; },
         "ligne de commande 1 : extrémité : distributeur 1, orifice 3, ne prend pas de ligne de "
         "commande ici\n"},
        {"single-acting cylinder's second port",
         [](Document& d) {
             // A spring-return cylinder takes no line at port 2. The kind is changed as well as
             // the port, because port 2 would be acceptable on a cylinder with two ports.
             d.Cylinders[1].CylinderKind = CylinderKind::SpringReturn;
             d.PowerLines[2].End.EndPort = 2;
         },
         "ligne de puissance 2 : extrémité : vérin 1, orifice 2, ne prend pas de ligne de "
         "puissance "
         "ici\n"},
        {"sequencer port of a missing step",
         [](Document& d) { d.ControlLines[4].End.EndPort = 12; },
         "ligne de commande 4 : extrémité : séquenceur 1, orifice 12, ne prend pas de ligne de "
         "commande ici\n"},
        {"end attached to nothing",
         [](Document& d) { d.ControlLines[2].Origin.EndKind = kNotAttached; },
         "ligne de commande 2 : origine raccordée à rien\n"},
        {"unknown element code",
         [](Document& d) { d.ControlLines[2].Origin.EndKind = ElementKind::Clock; },
         "ligne de commande 2 : origine : le code d'élément 14 ne prend pas de ligne de commande "
         "ici\n"},
        {"actuator number outside the table", [](Document& d) { d.Valves[1].RightActuator = 9; },
         "distributeur 1 : commande droite n° 9 inexistante (la table en compte 2)\n"},
        {"actuator kind differs",
         [](Document& d) { d.ValveActuators[1].ActuatorKind = ActuatorKind::PushButton; },
         "distributeur 1 : commande gauche : type 4 dans le distributeur, 0 dans la commande n° "
         "1\n"},
        {"actuator position differs", [](Document& d) { d.ValveActuators[2].SpoolPosition = 1; },
         "distributeur 1 : commande droite : position 1 au lieu de 2 (commande n° 2)\n"},
        {"both ends on one actuator record", [](Document& d) { d.Valves[1].RightActuator = 1; },
         "distributeur 1 : commande droite : type 5 dans le distributeur, 4 dans la commande n° 1\n"
         "distributeur 1 : commande droite n° 1 déjà utilisée par le distributeur 1\n"},
        {"spool beyond a two-position valve",
         [](Document& d) {
             d.Valves[1].SpoolPosition = 3;
             // Both actuators follow the valve to position 3. Otherwise the report would also
             // contain a position mismatch for each of them, besides the range error wanted here.
             d.ValveActuators[1].SpoolPosition = d.ValveActuators[2].SpoolPosition = 3;
         },
         "distributeur 1 : position 3 (attendu de 1 à 2)\n"},
        {"rod beyond its stroke", [](Document& d) { d.Cylinders[1].RodPosition = 11; },
         "vérin 1 : position de tige 11 (attendu de 2 à 9)\n"},
        {"step beyond the sequencer", [](Document& d) { d.Sequencers[1].CurrentStep = 4; },
         "séquenceur 1 : étape active 4 (attendu de 0 à 3)\n"},
        {"oblique segment", [](Document& d) { d.ControlLines[3].PointY[2] = 1; },
         "ligne de commande 3 : segment 2 ni horizontal ni vertical\n"},
        {"line of one point", [](Document& d) { d.ControlLines[3].PointCount = 1; },
         "ligne de commande 3 : nombre de points 1 (attendu de 2 à 11)\n"},
        {"memory state", [](Document& d) { d.Memories[1].MemoryState = 0; },
         "mémoire 1 : état 0 (attendu de 1 à 2)\n"},
        {"line state", [](Document& d) { d.PowerLines[2].LineState = PressureState{4}; },
         "ligne de puissance 2 : état de pression 4 (attendu de 0 à 3)\n"},
        {"coordinate not a number", [](Document& d) { d.TextLabels[1].X = NAN; },
         "texte 1 : coordonnée qui n'est pas un nombre fini\n"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages a new sample, so faults do not pile up from one case to the next.
        auto doc = test::SampleDiagram();
        c.damage(*doc);
        EXPECT_EQ(AllText(CheckDiagram(*doc)), c.expected);
    }
}

// The cylinder at (100, 100): its rod tip runs from x 302.8 (position 2) to 412 (position 9)
// along y 100, or, mounted vertically, from y -102.8 up to -212 along x 100.
struct ReachCase {
    const char* name;
    CylinderKind kind;
    SignalKind sensor;
    float x, y;
    bool reached;
};

TEST(SensorReach, ReportsTheRollerSensorNoRodReaches) {
    // The number is 2 because the push button added before the sensor takes record 1. The text is
    // the same for both mountings, as it gives the advice for each.
    const std::string outOfReach =
        "organe de signal 2 : capteur à galet hors de portée : aucune tige de vérin ne l'atteint "
        "(à placer le long de la course d'une tige, dessous pour un vérin horizontal, à droite "
        "pour un vérin vertical)\n";
    const CylinderKind horizontal = CylinderKind::DoubleActing, up = CylinderKind::Vertical;
    const SignalKind roller = SignalKind::RollerHorizontal;
    const ReachCase cases[] = {
        {"under the retracted tip", horizontal, roller, 302.8f, 120, true},
        {"between two positions", horizontal, roller, 350, 120, true},
        {"10.4 past the farthest tip", horizontal, roller, 422.4f, 120, true},
        {"12 past the farthest tip", horizontal, roller, 424, 120, false},
        {"12 short of the retracted tip", horizontal, roller, 290.8f, 120, false},
        {"above a horizontal cylinder", horizontal, roller, 350, 80, false},
        {"on the axis", horizontal, roller, 350, 100, false},
        {"39 to the side", horizontal, roller, 350, 139, true},
        {"40 to the side", horizontal, roller, 350, 140, false},
        {"vertical sensor beside a horizontal rod", horizontal, SignalKind::RollerVertical, 350,
         120, true},
        {"single-acting", CylinderKind::SpringReturn, roller, 412, 120, true},
        {"right of a vertical cylinder", up, roller, 120, -212, true},
        {"12 above the vertical rod's farthest tip", up, roller, 120, -224, false},
        {"left of a vertical cylinder", up, roller, 80, -150, false},
        {"40 right of a vertical cylinder", up, roller, 140, -150, false},
        {"beside the barrel, far from the tip", up, roller, 120, 50, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = test::EmptyDocument();
        AddCylinder(*doc, c.kind, 100, 100);
        // A push button far from every rod is no sensor to reach.
        AddSignalDevice(*doc, SignalKind::PushButton, 1, 900, 900);
        // The required side follows the cylinder's mounting and not the sensor's: a vertical
        // roller under a horizontal rod counts as reached.
        AddSignalDevice(*doc, c.sensor, 1, c.x, c.y);
        EXPECT_EQ(AllText(ReportUnreachableSensors(*doc)), c.reached ? "" : outOfReach);
    }
}

// A rod the clock step never moves meets only what its tip stands at; damaged records are passed
// over without a fault, and a sensor is found whatever its number.
TEST(SensorReach, RodsThatDoNotMoveAndDamagedRecords) {
    auto doc = test::EmptyDocument();
    Document& d = *doc;
    AddCylinder(d, CylinderKind::DoubleActingExhaustMark, 100, 100);  // never moves
    // A standing rod has a single tip, here at x 302.8. Sensor 1 is beside it, while sensor 2 at x
    // 412 would need position 9.
    d.Cylinders[1].RodPosition = 2;
    // The unknown kind is measured like a horizontal cylinder: its standing tip reaches sensor 3
    // at y 320, 20 below the axis, but not sensor 4.
    AddCylinder(d, CylinderKind{12}, 100, 300);  // kind outside the code set, never moves
    d.Cylinders[2].RodPosition = 2;
    // A cylinder without a usable x reaches nothing, so sensor 5 beside it is reported.
    AddCylinder(d, CylinderKind::DoubleActing, NAN, 500);
    AddSignalDevice(d, SignalKind::RollerHorizontal, 1, 302.8f, 120);    // at the standing tip
    AddSignalDevice(d, SignalKind::RollerHorizontal, 1, 412, 120);       // where it would go
    AddSignalDevice(d, SignalKind::RollerVertical, 1, 302.8f, 320);      // at the standing tip
    AddSignalDevice(d, SignalKind::RollerHorizontal, 1, 412, 320);       // where it would go
    AddSignalDevice(d, SignalKind::RollerHorizontal, 1, 350, 520);       // beside the NaN cylinder
    AddSignalDevice(d, SignalKind::RollerHorizontal, 1, INFINITY, 120);  // left to CheckDiagram
    std::vector<int> reported;
    for (const Problem& p : ReportUnreachableSensors(d)) {
        EXPECT_EQ(p.Table, TableId::SignalDevices);
        reported.push_back(p.Record);
    }
    // Sensor 6 has an infinite x and is missing from this list, which keeps the same fault from
    // being reported by both checks.
    EXPECT_EQ(reported, (std::vector<int>{2, 4, 5}));
}

// The label a teacher wrote beside the sensor names it in the report.
TEST(SensorReach, NamesTheSensorByItsLabel) {
    auto doc = test::EmptyDocument();
    AddCylinder(*doc, CylinderKind::DoubleActing, 100, 100);
    // At y 80 the sensor is on the wrong side of the axis at y 100, which guarantees a problem
    // whose wording can be examined.
    AddSignalDevice(*doc, SignalKind::RollerHorizontal, 1, 350, 80);  // above the rod
    // The label stands 15 to the right of the sensor and 10 above it, near enough to be taken as
    // its name.
    AddTextLabel(*doc, 365, 70, "a1", 1);
    const std::vector<Problem> problems = ReportUnreachableSensors(*doc);
    ASSERT_EQ(problems.size(), 1u);
    // Message lacks the "organe de signal" prefix and record number that Text puts in front, so
    // the sensor's description has to begin at position 0. The advice after it is left free.
    EXPECT_EQ(problems[0].Message.rfind("capteur à galet « a1 » hors de portée : ", 0), 0u)
        << problems[0].Message;
}

}  // namespace
}  // namespace zarn
