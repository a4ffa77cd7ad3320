// The history of a run and its written sequence: on the shipped examples run with the clicks that
// make them move, on rods set by hand step by step, and on the names labels give to cylinders.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/constructors.h"
#include "document/cp1252.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "fixtures.h"
#include "simulation/execution.h"
#include "simulation/phase_history.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Document> Example(const std::string& name) {
    auto doc = test::EmptyDocument();
    const std::string path = (fs::path(ZARN_EXAMPLES_DIR) / name).string();
    const Status s = ReadDiagramJson(test::ReadText(path), *doc);
    if (!s) throw std::runtime_error(path + ": " + s.Message());
    return doc;
}

// Runs `steps` clock steps, clicking device `device` during step `clickStep`.
RunHistory RunExample(Document& doc, int steps, int device, int clickStep) {
    NoObserver observer;
    RunHistory history;
    history.Start(doc);
    for (int step = 1; step <= steps; ++step) {
        StartClockStep(doc, observer);
        if (step == clickStep) ClickSignalDevice(doc, observer, device);
        ClockStep(doc, observer);
        history.Record(doc);
    }
    return history;
}

TEST(RunHistory, TheExamplesWriteTheirSequence) {
    struct Case {
        const char* File;
        int Steps, Device, ClickStep;
        const char* Sequence;
        std::vector<int> StrokeSteps;
    };
    // The step numbers are those of the scripts in data/run.
    const Case cases[] = {
        {"sequenceur-deux-verins.json", 30, 4, 2, "A+ B+ A\u2212 B\u2212", {8, 15, 22, 29}},
        {"cycle-aller-retour.json", 17, 1, 2, "A+ A\u2212", {8, 16}},
        {"sequenceur-deux-verins.json", 30, 4, 0, "", {}},  // nobody presses start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Sequence);
        auto doc = Example(c.File);
        const RunHistory h = RunExample(*doc, c.Steps, c.Device, c.ClickStep);
        ASSERT_EQ(h.LastStep(), c.Steps);
        const std::vector<StrokeGroup> groups = Strokes(h);
        EXPECT_EQ(SequenceText(groups), c.Sequence);
        std::vector<int> steps;
        for (const StrokeGroup& g : groups)
            steps.push_back(g.front().Step);
        EXPECT_EQ(steps, c.StrokeSteps);
    }
}

TEST(RunHistory, RecordsEveryElementAfterEachStep) {
    auto doc = Example("sequenceur-deux-verins.json");
    const RunHistory h = RunExample(*doc, 9, 4, 2);
    EXPECT_EQ(h.Cylinders(), 2);
    EXPECT_EQ(h.Valves(), 2);
    EXPECT_EQ(h.Devices(), 4);
    EXPECT_EQ(h.Sequencers(), 1);
    EXPECT_EQ(h.Names(), (std::vector<std::string>{"A", "B"}));  // from "Vérin A", "Vérin B"
    // Step 0 is the state as loaded; the values after step 2 and 9 are those of the script.
    EXPECT_EQ(h.Rod(0, 1), 2);
    EXPECT_EQ(h.SequencerStep(1, 1), 0);
    EXPECT_EQ(h.SequencerStep(2, 1), 1);
    EXPECT_EQ(h.Spool(2, 1), 2);
    EXPECT_EQ(h.Rod(2, 1), 3);
    EXPECT_EQ(h.Actuated(9, 2), 2);
    EXPECT_EQ(h.SequencerStep(9, 1), 2);
    EXPECT_EQ(h.Spool(9, 2), 2);
    EXPECT_EQ(h.Rod(9, 2), 3);
    EXPECT_EQ(h.Rod(9, 1), doc->Cylinders[1].RodPosition);

    // A new start forgets the run before.
    RunHistory again = h;
    again.Start(*doc);
    EXPECT_EQ(again.LastStep(), 0);
    EXPECT_EQ(again.Rod(0, 1), 9);
}

// A row keeps the steps where it changed: a long run in which little moves holds little, and
// the run at rest keeps the start alone over as many steps.
TEST(RunHistory, KeepsTheChangesAndTheStartAtRest) {
    auto doc = Example("sequenceur-deux-verins.json");
    const RunHistory h = RunExample(*doc, 2000, 4, 2);
    EXPECT_EQ(h.LastStep(), 2000);
    // Rod A goes out and back once: fourteen positions after the one it starts at.
    EXPECT_EQ(h.RodChanges(1).Changes().size(), 15u);
    EXPECT_EQ(h.Rod(2000, 1), 2);
    EXPECT_EQ(h.Rod(1500, 2), 2);

    const RunHistory rest = h.AtRestUntil(5000);
    EXPECT_EQ(rest.LastStep(), 5000);
    EXPECT_EQ(rest.Names(), h.Names());
    for (int step : {0, 2, 9, 5000}) {
        EXPECT_EQ(rest.Rod(step, 1), h.Rod(0, 1)) << step;
        EXPECT_EQ(rest.Spool(step, 1), h.Spool(0, 1)) << step;
        EXPECT_EQ(rest.SequencerStep(step, 1), h.SequencerStep(0, 1)) << step;
    }
    EXPECT_TRUE(Strokes(rest).empty());
    EXPECT_EQ(RunHistory().AtRestUntil(10).LastStep(), -1);
}

// Rods set by hand: one string per cylinder, one digit per step from step 0. A stroke runs from
// one end to the other; a rod that turns back half way writes nothing.
TEST(RunHistory, StrokesAreRodsReachingTheOtherEnd) {
    struct Case {
        const char* What;
        std::vector<std::string> Rods;
        const char* Sequence;
    };
    const Case cases[] = {
        {"no motion", {"2222", "9999"}, ""},
        {"half-way and stopped", {"234555"}, ""},
        {"one click on a spring valve", {"232"}, ""},
        {"half-way and back", {"234532"}, ""},
        {"out", {"23456789"}, "A+"},
        {"out and back", {"234567898765432"}, "A+ A\u2212"},
        {"turning back twice on the way out", {"23234565456789"}, "A+"},
        {"starting half-way", {"56789"}, "A+"},
        {"starting half-way, going home", {"5432"}, "A\u2212"},
        {"starting out, half-way back", {"989"}, ""},
        {"out, then half-way back", {"2345678989"}, "A+"},
        {"back half-way twice, then home", {"23456789878987654322"}, "A+ A\u2212"},
        {"two strokes at one step", {"2345678998765432", "2345678999999999"}, "(A+ B+) A\u2212"},
        {"grouped out, apart back", {"29992", "29929"}, "(A+ B+) B\u2212 (A\u2212 B+)"},
        {"in record order", {"2229", "2922"}, "B+ B\u2212 A+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto doc = test::EmptyDocument();
        for (std::size_t i = 0; i < c.Rods.size(); ++i)
            AddCylinder(*doc, CylinderKind::DoubleActing, 0, 200 * float(i));
        RunHistory h;
        for (std::size_t step = 0; step < c.Rods[0].size(); ++step) {
            for (std::size_t i = 0; i < c.Rods.size(); ++i)
                (*doc).Cylinders[int(i) + 1].RodPosition = std::int16_t(c.Rods[i][step] - '0');
            step == 0 ? h.Start(*doc) : h.Record(*doc);
        }
        EXPECT_EQ(SequenceText(Strokes(h)), c.Sequence);
    }
}

TEST(CylinderNames, ALabelWithinReachOfTheBarrelNamesIt) {
    // The horizontal barrel of a cylinder at (100, 100) spans x 100..256, y 79..121; the vertical
    // one at (100, 400) spans x 79..121, y 244..400 with its rod going up.
    struct Case {
        const char* What;
        bool Vertical;
        float X, Y;
        const char* Text;
        const char* Name;
    };
    const float reach = kLabelReach;
    const Case cases[] = {
        {"above, at the reach", false, 150, 79 - reach, "Vérin Z", "Z"},
        {"above, past the reach", false, 150, 79 - reach - 0.5f, "Serrage", "A"},
        {"left, at the reach", false, 100 - reach, 100, "Serrage", "Serrage"},
        {"left, past the reach", false, 100 - reach - 0.5f, 100, "Serrage", "A"},
        {"corner, at the reach", false, 100 - 24, 79 - 32, "Serrage", "Serrage"},
        {"corner, past the reach", false, 100 - 25, 79 - 32, "Serrage", "A"},
        {"inside", false, 200, 110, "x", "x"},
        {"past the rod end: a sensor", false, 260, 100, "a0", "A"},
        {"vertical, beside", true, 121 + reach, 300, "Levage", "Levage"},
        {"vertical, beside past the reach", true, 122 + reach, 300, "Levage", "A"},
        {"vertical, above: a sensor", true, 100, 240, "b1", "A"},
        {"accents, blanks and signs dropped", false, 150, 60, "VÉRIN b-2 (x)", "b2x"},
        {"nothing left but the word", false, 150, 60, "vérin", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto doc = test::EmptyDocument();
        if (c.Vertical)
            AddCylinder(*doc, CylinderKind::Vertical, 100, 400);
        else
            AddCylinder(*doc, CylinderKind::DoubleActing, 100, 100);
        std::string cp1252;
        ASSERT_TRUE(Utf8ToCp1252(c.Text, cp1252));
        AddTextLabel(*doc, c.X, c.Y, cp1252, 1);
        EXPECT_EQ(CylinderNames(*doc), std::vector<std::string>{c.Name});
    }
}

TEST(CylinderNames, LettersSkipTheNamesOfLabelsAndALabelNamesOneCylinder) {
    auto doc = test::EmptyDocument();
    AddCylinder(*doc, CylinderKind::DoubleActing, 0, 0);    // A
    AddCylinder(*doc, CylinderKind::DoubleActing, 0, 100);  // labelled "A" below: letters move on
    AddCylinder(*doc, CylinderKind::DoubleActing, 0, 500);
    AddCylinder(*doc, CylinderKind::DoubleActing, 0, 600);
    AddTextLabel(*doc, 50, 135, "A", 1);  // 14 from the second barrel, 114 from the first
    // Between the third and fourth barrels, nearer the fourth: only the fourth takes it.
    AddTextLabel(*doc, 50, 555, "Pince", 1);
    AddTextLabel(*doc, 50, 470, "Far", 1);  // 9 above the third, but a nearer label wins below
    AddTextLabel(*doc, 50, 525, "Near", 1);
    EXPECT_EQ(CylinderNames(*doc), (std::vector<std::string>{"B", "A", "Near", "Pince"}));
}

// A label with its text in UTF-8, stored as the diagram stores it.
void AddLabel(Document& doc, float x, float y, const std::string& utf8) {
    std::string cp1252;
    ASSERT_TRUE(Utf8ToCp1252(utf8, cp1252)) << utf8;
    AddTextLabel(doc, x, y, cp1252, 1);
}

// One element of each kind, apart from one another; a label is added beside one of them. Their
// bodies:
//   cylinder (100, 100): barrel x 100..256, y 79..121
//   valve 5/2 (120, 180): anchor and ports x 102..246, y 162..198
//   roller sensor 1 (300, 125), where the rod comes: x 288..312, y 102.5..209, roller to spring
//   push button 2 (400, 400): x 388..412, y 377.5..484
//   AND cell 3 (600, 100): x 582..618, y 100..124
//   memory (500, 300): x 464..536, y 300..336
//   sequencer of 2 steps (100, 500): x 89.2..218.8, y 467.6..532.4
std::unique_ptr<Document> OneOfEach() {
    auto doc = test::EmptyDocument();
    AddCylinder(*doc, CylinderKind::DoubleActing, 100, 100);
    AddValve(*doc, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 120, 180);
    AddSignalDevice(*doc, SignalKind::RollerHorizontal, 1, 300, 125);
    AddSignalDevice(*doc, SignalKind::PushButton, 1, 400, 400);
    AddSignalDevice(*doc, SignalKind::And, 1, 600, 100);
    AddMemory(*doc, 1, 500, 300);
    AddSequencer(*doc, 2, 100, 500);
    return doc;
}

RowNames Unnamed() {
    return {{"A"}, {""}, {"", "", ""}, {""}, {""}, {}, {}};
}

TEST(NameRows, ALabelBesideAnElementNamesItsRow) {
    struct Case {
        const char* What;
        float X, Y;
        const char* Text;
        std::vector<std::string> RowNames::*Rows;
        std::size_t Index;
        const char* Name;  // "" when the label names nothing
        const char* Cylinder = "A";
    };
    const float reach = kLabelReach;
    const Case cases[] = {
        {"left of a sensor, beside the rod", 270, 150, "a0", &RowNames::Devices, 0, "a0"},
        {"blanks around dropped, sign and accent kept", 360, 430, "  Départ-1 ", &RowNames::Devices,
         1, "Départ-1"},
        {"right of a button, at the reach", 412 + reach, 420, "S", &RowNames::Devices, 1, "S"},
        {"right of a button, past the reach", 412.5f + reach, 420, "S", &RowNames::Devices, 1, ""},
        {"beside a button's head", 350, 380, "Marche", &RowNames::Devices, 1, "Marche"},
        {"under a sensor's spring", 300, 249, "a1", &RowNames::Devices, 0, "a1"},
        {"below a valve", 150, 215, "1V1", &RowNames::Valves, 0, "1V1"},
        // 29 below the barrel and 12 above the valve: it speaks of the cylinder.
        {"beside a barrel, near a valve", 150, 150, "Serrage", &RowNames::Valves, 0, "", "Serrage"},
        {"above a memory", 500, 290, "M1", &RowNames::Memories, 0, "M1"},
        {"under a sequencer", 120, 545, "Étapes", &RowNames::Sequencers, 0, "Étapes"},
        {"a sequence under a sequencer", 120, 545, "A+ B+ A- B-", &RowNames::Sequencers, 0, ""},
        {"a stroke alone is a name", 120, 545, "A+", &RowNames::Sequencers, 0, "A+"},
        {"above a logic cell", 600, 90, "ET", &RowNames::Devices, 2, "ET"},
        {"nothing but blanks", 270, 150, "   ", &RowNames::Devices, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto doc = OneOfEach();
        AddLabel(*doc, c.X, c.Y, c.Text);
        RowNames expected = Unnamed();
        (expected.*c.Rows)[c.Index] = c.Name;
        expected.Cylinders = {c.Cylinder};
        const RowNames rows = NameRows(*doc);
        EXPECT_EQ(rows.Cylinders, expected.Cylinders);
        EXPECT_EQ(rows.Valves, expected.Valves);
        EXPECT_EQ(rows.Devices, expected.Devices);
        EXPECT_EQ(rows.Memories, expected.Memories);
        EXPECT_EQ(rows.Sequencers, expected.Sequencers);
    }
}

TEST(NameRows, ALabelNamesTheNearestElementWhichTakesItsNearestLabel) {
    auto doc = OneOfEach();
    AddLabel(*doc, 270, 170, "entre");  // 18 from the sensor, 24 from the valve
    AddLabel(*doc, 365, 500, "Loin");   // 28 from the button
    AddLabel(*doc, 375, 420, "Près");   // 13 from it: the button takes this one
    // A sequence within reach of a barrel names no cylinder either.
    AddLabel(*doc, 150, 60, "A+ B-");
    const RowNames rows = NameRows(*doc);
    EXPECT_EQ(rows.Devices, (std::vector<std::string>{"entre", "Près", ""}));
    EXPECT_EQ(rows.Valves, std::vector<std::string>{""});
    EXPECT_EQ(rows.Cylinders, std::vector<std::string>{"A"});
    // The cylinders' names are those CylinderNames gives.
    EXPECT_EQ(CylinderNames(*doc), rows.Cylinders);
}

TEST(RunHistory, RecordsMemoriesAndTheRowNames) {
    auto doc = OneOfEach();
    AddLabel(*doc, 500, 290, "M1");
    RunHistory h;
    h.Start(*doc);
    doc->Memories[1].MemoryState = 2;
    h.Record(*doc);
    doc->Memories[1].MemoryState = 1;
    h.Record(*doc);
    EXPECT_EQ(h.Memories(), 1);
    EXPECT_EQ(h.MemoryState(0, 1), 1);
    EXPECT_EQ(h.MemoryState(1, 1), 2);
    EXPECT_EQ(h.MemoryState(2, 1), 1);
    EXPECT_EQ(h.Rows().Memories, std::vector<std::string>{"M1"});
    EXPECT_EQ(h.Names(), std::vector<std::string>{"A"});
}

// A run's expected sequence may be written on the diagram, in a label of its own.
TEST(ExpectedSequence, ALabelThatReadsAsTwoStrokesOrMoreIsTheSequence) {
    struct Case {
        const char* What;
        std::vector<std::string> Labels;
        const char* Expected;  // nullptr: none
    };
    const Case cases[] = {
        {"four strokes", {"A+ B+ A- B-"}, "A+ B+ A\u2212 B\u2212"},
        {"parentheses", {"(A+ B+) A- B-"}, "(A+ B+) A\u2212 B\u2212"},
        {"no blanks, blanks around", {"  A+A-  "}, "A+ A\u2212"},
        {"two strokes of one step", {"(A+ B+)"}, "(A+ B+)"},
        // Windows-1252's en and em dashes, as a file may hold them.
        {"dashes", {"A+ B+ A\u2013 B\u2014"}, "A+ B+ A\u2212 B\u2212"},
        {"a stroke alone", {"A+"}, nullptr},
        {"a cylinder's name", {"Vérin A"}, nullptr},
        {"a sensor's name", {"a0"}, nullptr},
        {"unclosed", {"(A+ B+ A-"}, nullptr},
        {"the first in record order", {"Départ", "B+ B-", "A+ A-"}, "B+ B\u2212"},
        {"no label", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto doc = test::EmptyDocument();
        AddCylinder(*doc, CylinderKind::DoubleActing, 100, 100);
        for (std::size_t i = 0; i < c.Labels.size(); ++i)
            AddLabel(*doc, 500, 300 + 100 * float(i), c.Labels[i]);
        const auto expected = ExpectedSequence(*doc);
        ASSERT_EQ(expected.has_value(), c.Expected != nullptr);
        if (expected) {
            EXPECT_EQ(SequenceText(*expected), c.Expected);
        }
        // A history keeps it from its start, until another replaces it.
        RunHistory h;
        h.Start(*doc);
        ASSERT_EQ(h.Expected().has_value(), c.Expected != nullptr);
        if (expected) {
            EXPECT_EQ(SequenceText(*h.Expected()), c.Expected);
        }
        h.SetExpected({{{"B", false, 0}}});
        EXPECT_EQ(SequenceText(*h.Expected()), "B\u2212");
    }
}

// A JSON label keeps the minus sign that the phase diagram writes as "-", and the en dash as
// Windows-1252's: both still read as the sequence once the diagram is written as a .zrw file.
TEST(ExpectedSequence, AJsonLabelWithTheMinusSignOrADashIsTheSequenceInBothForms) {
    const std::pair<const char*, const char*> cases[] = {
        {"A+ A\u2212", "A+ A-"},
        {"A+ A\u2013", "A+ A\x96"},
    };
    for (const auto& [written, stored] : cases) {
        SCOPED_TRACE(written);
        auto doc = test::EmptyDocument();
        const std::string json =
            std::string(R"({"textLabels": [{"X": 10, "Y": 10, "Text": ")") + written + "\"}]}";
        const Status read = ReadDiagramJson(json, *doc);
        ASSERT_TRUE(read) << read.Message();
        EXPECT_EQ(LabelText(doc->TextLabels[1]), stored);
        auto fromFile = test::EmptyDocument();
        ASSERT_TRUE(DecodeDiagram(EncodeDiagram(*doc), *fromFile));
        for (const Document* d : {doc.get(), fromFile.get()}) {
            const auto expected = ExpectedSequence(*d);
            ASSERT_TRUE(expected.has_value());
            EXPECT_EQ(SequenceText(*expected), "A+ A\u2212");
        }
    }
}

TEST(CompareSequence, SaysWhereTheRunFirstDeparts) {
    const std::string minus = "\u2212";
    const std::vector<StrokeGroup> run = {
        {{"A", true, 8}}, {{"B", true, 15}}, {{"A", false, 22}}, {{"B", false, 29}}};
    struct Case {
        const char* Expected;
        bool Same;
        std::string Message;
        std::size_t Agreeing;
    };
    const Case cases[] = {
        {"A+ B+ A\u2212 B\u2212", true, "Séquence conforme.", 4},
        {"A+B+A-B-", true, "Séquence conforme.", 4},
        {"  A+  B+ A- B\u2212 ", true, "Séquence conforme.", 4},
        {"A+ B+ A\u2013 B\uFF0D", true, "Séquence conforme.", 4},
        {"A+ B+ B- A-", false,
         "Séquence différente au mouvement 3 (pas 22) : B" + minus + " attendu, A" + minus +
             " obtenu.",
         2},
        {"A+ B+ A- B- A+", false,
         "Séquence différente au mouvement 5 : A+ attendu, plus rien après le pas 29.", 4},
        {"A+ B+ A-", false,
         "Séquence différente au mouvement 4 (pas 29) : B" + minus +
             " en trop après la séquence attendue.",
         3},
        {"(A+ B+) A- B-", false,
         "Séquence différente au mouvement 1 (pas 8) : (A+ B+) attendu, A+ obtenu.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        std::vector<StrokeGroup> expected;
        std::string error;
        ASSERT_TRUE(ParseSequence(c.Expected, expected, error)) << error;
        const SequenceComparison r = CompareSequence(expected, run);
        EXPECT_EQ(r.Same, c.Same);
        EXPECT_EQ(r.Message, c.Message);
        EXPECT_EQ(r.Agreeing, c.Agreeing);
    }
    // Strokes of one step compare as a set; nothing expected of a still run agrees.
    std::vector<StrokeGroup> both;
    std::string error;
    ASSERT_TRUE(ParseSequence("(B+ A+)", both, error));
    EXPECT_TRUE(CompareSequence(both, {{{"A", true, 3}, {"B", true, 3}}}).Same);
    EXPECT_TRUE(CompareSequence({}, {}).Same);
    EXPECT_EQ(CompareSequence(both, {}).Message,
              "Séquence différente au mouvement 1 : (B+ A+) attendu, aucun vérin n'atteint une "
              "fin de course.");
}

TEST(ParseSequence, UnreadableSequencesAreRefusedInFrench) {
    const char* bad[] = {"A", "+", "A+ (B+", "A+ B+)", "((A+))", "()", "A+ B"};
    for (const char* text : bad) {
        std::vector<StrokeGroup> groups;
        std::string error;
        EXPECT_FALSE(ParseSequence(text, groups, error)) << text;
        EXPECT_EQ(error.rfind("séquence « ", 0), 0u) << error;
        EXPECT_TRUE(groups.empty());
    }
}

}  // namespace
}  // namespace zarn
