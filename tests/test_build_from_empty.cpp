// A whole diagram drawn from an empty document the way a user draws it, through the scripted host
// and the editing commands only (palette, line tools, text, erase, move), then saved through
// "Enregistrer sous...". The saved files are compared with diagrams kept in
// tests/data/build_from_empty, written by hand from the placement and line rules, not by running
// the tools:
//
// - a component lands on the point clicked in the position prompt; its ports are the
//   constructors' offsets from it (cylinder X + 7.8 and X + 148.2 at Y + 30.6; 5/2 valve pilots
//   at X - 18 and X + 126, ports 1 to 5 at X + 54, X + 64.8, X + 64.8, X + 43.2, X + 43.2 at
//   Y + 18 or Y - 18; push button X - 12, X - 12, X + 12 at Y + 30, Y + 42, Y + 42);
// - a line starts and ends on the port nearest to the click, keeps free points as clicked, and
//   bends each new segment along the larger of its two moves (ties vertical), the last one at the
//   corner (end x, previous y) or (previous x, end y); a new line is cleared first, so a control
//   line starts vented;
// - erasing closes the tables up and renumbers the later ends; moving shifts every point of the
//   element and stretches the lines' end segments, leaving each line's copy of its first point.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "drawing/primitives.h"
#include "editing/erase_tool.h"
#include "editing/line_tool.h"
#include "editing/move_tool.h"
#include "editing/palette.h"
#include "editing/text_tool.h"
#include "fixtures.h"
#include "scripted_session.h"
#include "session/commands.h"

namespace zarn {
namespace {

using test::ScriptedSession;

// The palette is shown at zoom 1.1: a click on the sample shown at palette point (x, y).
ScriptedHost& PickSample(ScriptedHost& h, float x, float y) {
    return h.Click(ToPixel(x, 1.1f), ToPixel(y, 1.1f));
}

void Place(ScriptedSession& t, float sampleX, float sampleY, int x, int y) {
    PickSample(t.Host, sampleX, sampleY).Click(x, y);
    NewComponent(*t.S, t.Host);
}

void Label(ScriptedSession& t, int x, int y, const std::string& text, SaveAnswer doubleHeight) {
    t.Host.Click(x, y).AnswerText(text).AnswerYesNoCancel(doubleHeight);
    PlaceText(*t.S, t.Host);
}

// The double-acting cylinder driven by a piloted 5/2 valve, one push button per direction.
void DrawCylinderCircuit(ScriptedSession& t) {
    Place(t, 80, 95, 300, 100);    // double-acting cylinder
    Place(t, 430, 335, 320, 300);  // 5/2 valve, pilots on both sides
    Place(t, 20, 450, 150, 420);   // push button "Sortie"
    Place(t, 20, 450, 560, 420);   // push button "Rentrée"
    Place(t, 640, 460, 374, 380);  // power supply, under valve port 1
    Place(t, 640, 500, 350, 560);  // control supply

    // Supply up to port 1; port 4 to cylinder port 1 and port 3 to port 2, each up to a free
    // point and then across, wide enough for the last corner to stand over the cylinder port.
    t.Host.Click(374, 380).Click(374, 318);
    t.Host.Click(363, 282).Click(363, 180).Click(308, 131);
    t.Host.Click(385, 282).Click(385, 190).Click(448, 131);
    t.Host.Escape();
    DrawPowerCircuit(*t.S, t.Host);

    // Supply to each button's port 2, entering from the left; each button's port 3 out to the
    // right, then up and across to its pilot.
    t.Host.Click(350, 560).Click(100, 560).Click(138, 462);
    t.Host.Click(350, 560).Click(510, 560).Click(548, 462);
    t.Host.Click(162, 462).Click(200, 462).Click(302, 300);
    t.Host.Click(572, 462).Click(600, 462).Click(446, 300);
    t.Host.Escape();
    DrawControlCircuit(*t.S, t.Host);

    Label(t, 330, 55, "Vérin A", SaveAnswer::Yes);
    Label(t, 40, 440, "Sortie", SaveAnswer::No);
    Label(t, 470, 440, "Rentrée", SaveAnswer::Cancel);
}

void Save(ScriptedSession& t, const std::string& path) {
    t.Host.AnswerSavePath(path);
    ASSERT_TRUE(SaveDocumentAs(*t.S, t.Host));
}

std::string JsonOf(const Document& doc) {
    std::string text;
    EXPECT_TRUE(WriteDiagramJson(doc, text));
    return text;
}

// The saved file holds the bytes of the kept diagram; on a difference the JSON forms show where.
void ExpectSavedAs(const std::string& saved, const std::string& kept) {
    auto expected = test::EmptyDocument();
    const Status read =
        ReadDiagramJson(test::ReadText(std::string(ZARN_TEST_DATA) + "/" + kept), *expected);
    ASSERT_TRUE(read) << read.Message();
    auto got = test::EmptyDocument();
    const std::vector<std::uint8_t> bytes = test::ReadAll(saved);
    ASSERT_TRUE(DecodeDiagram(bytes, *got));
    EXPECT_EQ(JsonOf(*got), JsonOf(*expected));
    EXPECT_EQ(bytes, EncodeDiagram(*expected));
}

TEST(BuildFromEmpty, PaletteLinesAndTextGiveTheDiagramOfTheRules) {
    test::TempDir dir;
    ScriptedSession t;
    DrawCylinderCircuit(t);
    EXPECT_TRUE(t.Host.Messages.empty());
    EXPECT_TRUE(t.Host.AnswersUsed());
    EXPECT_TRUE(t.S->Modified);

    const std::string saved = dir.File("verin");
    Save(t, saved);
    EXPECT_EQ(t.S->DocumentPath, saved + ".zrw");
    EXPECT_FALSE(t.S->Modified);
    ExpectSavedAs(saved + ".zrw", "build_from_empty/built.json");
}

TEST(BuildFromEmpty, ErasingAndMovingKeepTheLinesOnTheirElements) {
    test::TempDir dir;
    ScriptedSession t;
    DrawCylinderCircuit(t);
    Document& d = t.Doc();

    // The left push button, with its two lines, then its label.
    t.Host.Click(150, 420).Click(40, 440).Escape();
    EraseCommand(*t.S, t.Host);
    ASSERT_EQ(d.SignalDevices.Count, 1);
    EXPECT_EQ(d.SignalDevices[1].X, 560);
    ASSERT_EQ(d.ControlLines.Count, 2);
    const LineEnd supply = AttachedTo(ElementKind::ControlSupply, 1, 0);
    const LineEnd button2 = AttachedTo(ElementKind::SignalDevice, 1, 2);
    const LineEnd button3 = AttachedTo(ElementKind::SignalDevice, 1, 3);
    const LineEnd rightPilot = AttachedTo(ElementKind::Valve, 1, 0);
    for (const auto& [n, origin, end] :
         {std::tuple{1, supply, button2}, {2, button3, rightPilot}}) {
        SCOPED_TRACE(n);
        const LineRecord& line = d.ControlLines[n];
        EXPECT_EQ(line.Origin.EndKind, origin.EndKind);
        EXPECT_EQ(line.Origin.EndIndex, origin.EndIndex);
        EXPECT_EQ(line.Origin.EndPort, origin.EndPort);
        EXPECT_EQ(line.End.EndKind, end.EndKind);
        EXPECT_EQ(line.End.EndIndex, end.EndIndex);
        EXPECT_EQ(line.End.EndPort, end.EndPort);
    }
    EXPECT_EQ(d.PowerLines.Count, 3);
    ASSERT_EQ(d.TextLabels.Count, 2);

    // The valve 20 left and 10 up, then the power supply under its port 1 again; the cylinder
    // 10 right and 20 down, its label with it.
    t.Host.Click(320, 300).Click(300, 290).Click(374, 380).Click(354, 380);
    t.Host.Click(300, 100).Click(310, 120).Click(330, 55).Click(340, 75).Escape();
    MoveCommand(*t.S, t.Host);
    EXPECT_TRUE(t.Host.Messages.empty());

    const std::string saved = dir.File("verin-modifie.zrw");
    Save(t, saved);
    ExpectSavedAs(saved, "build_from_empty/edited.json");
}

// An erased valve leaves its two actuator records behind; the next valve takes the two after
// them, and a line drawn to it names it by its new number.
TEST(BuildFromEmpty, AValveReplacedAfterAnEraseKeepsTheOldActuatorRecords) {
    test::TempDir dir;
    ScriptedSession t;
    Place(t, 270, 225, 200, 200);  // 3/2, push button and detent
    Place(t, 640, 460, 354, 400);  // power supply
    t.Host.Click(354, 400).Click(243, 218).Escape();
    DrawPowerCircuit(*t.S, t.Host);
    ASSERT_EQ(t.Doc().PowerLines.Count, 1);

    t.Host.Click(200, 200).Escape();
    EraseCommand(*t.S, t.Host);
    EXPECT_EQ(t.Doc().Valves.Count, 0);
    EXPECT_EQ(t.Doc().PowerLines.Count, 0);

    Place(t, 430, 335, 300, 300);  // 5/2, pilots on both sides
    t.Host.Click(354, 400).Click(354, 318).Escape();
    DrawPowerCircuit(*t.S, t.Host);
    EXPECT_TRUE(t.Host.Messages.empty());

    const std::string saved = dir.File("remplace.zrw");
    Save(t, saved);
    ExpectSavedAs(saved, "build_from_empty/valve_replaced.json");
}

}  // namespace
}  // namespace zarn
