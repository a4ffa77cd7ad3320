// The ports a running circuit needs joined, found open on the shipped examples once a line is
// taken away, and never on a sound diagram.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "document/diagram_check.h"
#include "document/json_codec.h"
#include "document/removal.h"
#include "fixtures.h"
#include "simulation/open_ports.h"
#include "simulation/sensor_reach.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Document> Example(const fs::path& path) {
    auto doc = test::EmptyDocument();
    if (!ReadDiagramJson(test::ReadText(path.string()), *doc))
        throw std::runtime_error("exemple illisible : " + path.string());
    return doc;
}

std::string AllText(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems)
        text += p.Text() + "\n";
    return text;
}

// What `zarn-cli check` lists, in its order.
std::string Report(const Document& doc) {
    return AllText(CheckDiagram(doc)) + AllText(ReportUnreachableSensors(doc)) +
           AllText(CheckOpenPorts(doc));
}

// Takes away the line of the circuit with an end on port `port` of record `index` of `kind`.
template <int Capacity>
int LineAt(const Table<LineRecord, Capacity>& lines, ElementKind kind, int index, int port) {
    for (int i = 1; i <= lines.Count; ++i)
        for (const LineEnd& e : {lines[i].Origin, lines[i].End})
            if (e.EndKind == kind && e.EndIndex == index && e.EndPort == port) return i;
    throw std::runtime_error("aucune ligne à cet orifice");
}

void RemoveLineAt(Document& doc, Circuit circuit, ElementKind kind, int index, int port) {
    if (circuit == Circuit::Power)
        RemoveElement(doc, ElementKind::PowerLine, LineAt(doc.PowerLines, kind, index, port));
    else
        RemoveElement(doc, ElementKind::ControlLine, LineAt(doc.ControlLines, kind, index, port));
}

struct OpenCase {
    const char* example;
    const char* name;
    std::function<void(Document&)> damage;
    std::string expected;  // the whole report
};

constexpr auto kPower = Circuit::Power, kControl = Circuit::Control;
constexpr auto kValve = ElementKind::Valve, kDevice = ElementKind::SignalDevice,
               kMemory = ElementKind::Memory;

// The AND cell of cycle-aller-retour made a cell of another kind, and sensor a0's line into its
// input 1 taken away.
std::function<void(Document&)> CellWithoutA0(SignalKind cell) {
    return [cell](Document& d) {
        d.SignalDevices[4].SignalKind = cell;
        RemoveLineAt(d, kControl, kDevice, 2, 3);
    };
}

// cycle-aller-retour: button 1 "Départ cycle" and sensor 2 "a0" on AND cell 4, which sets the
// memory "Mémoire"; sensor 3 "a1" resets it; the memory pilots valve 1, which drives cylinder A.
TEST(OpenPorts, NamesEachOpenPortOfADamagedExample) {
    const std::string nowhere = " : son signal ne va nulle part\n";
    const std::string noSignal = " : aucun signal n'en sort jamais\n";
    const std::string noSwitch = " : aucun signal ne le fait basculer de ce côté\n";
    const std::string a0Open =
        "organe de signal 2 : capteur à galet « a0 » sans ligne de commande à la sortie (orifice "
        "3)" +
        nowhere;
    const OpenCase cases[] = {
        {"cycle-aller-retour", "the memory's output line to the valve's pilot",
         [](Document& d) { RemoveLineAt(d, kControl, kMemory, 1, MemoryRecord::kOutputPort); },
         "distributeur 1 : distributeur sans ligne de commande au pilote gauche" + noSwitch +
             "mémoire 1 : mémoire « Mémoire » sans ligne de commande à la sortie (orifice 3)" +
             nowhere},
        {"verin-double-effet", "the right pilot's line",
         [](Document& d) { RemoveLineAt(d, kControl, kValve, 1, 0); },
         "distributeur 1 : distributeur sans ligne de commande au pilote droit" + noSwitch +
             "organe de signal 2 : bouton « Rentrée » sans ligne de commande à la sortie (orifice "
             "3)" +
             nowhere},
        {"cycle-aller-retour", "the valve's supply",
         [](Document& d) { RemoveLineAt(d, kPower, kValve, 1, 1); },
         "distributeur 1 : distributeur sans ligne de puissance à l'alimentation (orifice 1) : "
         "l'air n'y passe jamais\n"},
        {"cycle-aller-retour", "a power line on the pilot does not supply the valve",
         [](Document& d) { d.PowerLines[1].End.EndPort = -1; },
         "ligne de puissance 1 : extrémité : distributeur 1, orifice -1, ne prend pas de ligne de "
         "puissance ici\n"
         "distributeur 1 : distributeur sans ligne de puissance à l'alimentation (orifice 1) : "
         "l'air n'y passe jamais\n"},
        {"cycle-aller-retour", "a double-acting cylinder's port 2",
         [](Document& d) { RemoveLineAt(d, kPower, kValve, 1, 3); },
         "vérin 1 : vérin « A » sans ligne de puissance à l'orifice 2 : l'air n'y arrive "
         "jamais\n"},
        {"verin-simple-effet", "a single-acting cylinder's port 1",
         [](Document& d) { RemoveLineAt(d, kPower, kValve, 1, 4); },
         "vérin 1 : vérin « A » sans ligne de puissance à l'orifice 1 : l'air n'y arrive "
         "jamais\n"},
        {"cycle-aller-retour", "the start button's output, an AND cell's input",
         [](Document& d) { RemoveLineAt(d, kControl, kDevice, 1, 3); },
         "organe de signal 1 : bouton « Départ cycle » sans ligne de commande à la sortie "
         "(orifice 3)" +
             nowhere +
             "organe de signal 4 : cellule ET sans ligne de commande à l'entrée 2 (orifice 2)" +
             noSignal},
        {"cycle-aller-retour", "a sensor's output into an OR cell, which signals with one input",
         CellWithoutA0(SignalKind::Or), a0Open},
        {"cycle-aller-retour", "an inhibition cell's input 1",
         CellWithoutA0(SignalKind::Inhibition),
         a0Open +
             "organe de signal 4 : cellule d'inhibition sans ligne de commande à l'entrée 1 "
             "(orifice 1)" +
             noSignal},
        {"cycle-aller-retour", "a button's supply",
         [](Document& d) { RemoveLineAt(d, kControl, kDevice, 1, 2); },
         "organe de signal 1 : bouton « Départ cycle » sans ligne de commande à l'alimentation "
         "(orifice 2)" +
             noSignal},
        {"cycle-aller-retour", "the memory's supply",
         [](Document& d) { RemoveLineAt(d, kControl, kMemory, 1, MemoryRecord::kSupplyPort); },
         "mémoire 1 : mémoire « Mémoire » sans ligne de commande à l'alimentation (orifice 4)" +
             noSignal},
        {"cycle-aller-retour", "a line end let go of the memory's reset",
         [](Document& d) { d.ControlLines[11].End.EndKind = kNotAttached; },
         "ligne de commande 11 : extrémité raccordée à rien\n"},
        {"sequenceur-deux-verins", "the sequencer's supply",
         [](Document& d) {
             RemoveLineAt(d, kControl, ElementKind::Sequencer, 1, SequencerRecord::kSupplyPort);
         },
         "séquenceur 1 : séquenceur sans ligne de commande à l'alimentation (orifice 19) : aucune "
         "étape ne donne de signal\n"},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(std::string(c.example) + ": " + c.name);
        auto doc = Example(fs::path(ZARN_EXAMPLES_DIR) / (std::string(c.example) + ".json"));
        c.damage(*doc);
        EXPECT_EQ(Report(*doc), c.expected);
    }
}

// Every shipped example, and the run cases' circuits that are whole, report nothing. The other
// run circuits are partial on purpose, each built to show one rule of the engine.
TEST(OpenPorts, SoundDiagramsReportNothing) {
    std::vector<fs::path> diagrams;
    for (const auto& e : fs::directory_iterator(ZARN_EXAMPLES_DIR))
        if (e.path().extension() == ".json") diagrams.push_back(e.path());
    EXPECT_GE(diagrams.size(), 6u);
    for (const char* whole : {"detent-valve-stroke", "spring-valves"})
        diagrams.push_back(fs::path(ZARN_TEST_DATA) / "run" / whole / "circuit.json");
    for (const fs::path& path : diagrams) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_EQ(Report(*Example(path)), "");
    }
}

// A record whose kind lies outside the code set is CheckDiagram's to report, not a port left
// open.
TEST(OpenPorts, LeavesDamagedKindsToTheRecordCheck) {
    auto doc = Example(fs::path(ZARN_EXAMPLES_DIR) / "cycle-aller-retour.json");
    Document& d = *doc;
    d.Cylinders[1].CylinderKind = CylinderKind{12};
    d.Valves[1].ValveType = ValveType{9};
    d.SignalDevices[1].SignalKind = SignalKind{10};
    RemoveLineAt(d, kPower, kValve, 1, 3);  // to the cylinder's port 2
    RemoveLineAt(d, kPower, kValve, 1, 1);
    RemoveLineAt(d, kControl, kDevice, 1, 2);
    EXPECT_EQ(AllText(CheckOpenPorts(d)), "");
}

}  // namespace
}  // namespace zarn
