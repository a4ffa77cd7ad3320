#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "document/diagram_check.h"
#include "fixtures.h"

namespace zarn {
namespace {

std::string AllText(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems)
        text += p.Text() + "\n";
    return text;
}

TEST(DiagramCheck, SoundDiagramHasNoProblem) {
    auto doc = test::SampleDiagram();
    EXPECT_EQ(AllText(CheckDiagram(*doc)), "");
}

struct FaultCase {
    const char* name;
    std::function<void(Document&)> damage;
    std::string expected;  // the whole report
};

TEST(DiagramCheck, ReportsWhatIsWrong) {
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
        auto doc = test::SampleDiagram();
        c.damage(*doc);
        EXPECT_EQ(AllText(CheckDiagram(*doc)), c.expected);
    }
}

}  // namespace
}  // namespace zarn
