// A kind added beyond the thirteen tables, in a build made with ZARN_SCRATCH_KIND only: once it is
// in every list of kinds, the palette offers it, the picture draws it, the pick loop finds it and
// the line tool joins it and a clock step runs it, each through the list it follows, and the
// file keeps it in its extension section.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/extension_section.h"
#include "drawing/primitives.h"
#include "drawing/redraw.h"
#include "editing/line_tool.h"
#include "editing/palette.h"
#include "editing/pick_element.h"
#include "fixtures.h"
#include "scripted_session.h"
#include "session/history.h"
#include "simulation/execution.h"

namespace zarn {
namespace {

using test::ScriptedSession;

bool Drew(const RecordingCanvas& canvas, const std::string& call) {
    return std::any_of(canvas.Calls.begin(), canvas.Calls.end(),
                       [&](const std::string& c) { return c.rfind(call, 0) == 0; });
}

TEST(ScratchKind, IsPlacedDrawnPickedJoinedRunAndSaved) {
    ScriptedSession t;
    AddControlSupply(t.Doc(), 100, 100);

    // Its sample on the palette (drawn at zoom 1.1), then where it goes.
    t.Host.Click(ToPixel(560, 1.1f), ToPixel(460, 1.1f)).Click(300, 100);
    NewComponent(*t.S, t.Host);
    ASSERT_EQ(t.Doc().Scratches.Count, 1);
    EXPECT_EQ(t.Doc().Scratches[1].X, 300);
    EXPECT_EQ(t.Doc().Scratches[1].PortXAt(1), 282);

    t.Recording.Clear();
    Redraw(t.S->Draw, t.Doc(), false);
    EXPECT_TRUE(Drew(t.Recording, "Ellipse 290 90 310 110"));

    const PickResult picked = HitTest(*t.S, PickMode::Everything, 300, 100);
    EXPECT_EQ(picked.Kind, ElementKind::Scratch);
    EXPECT_EQ(picked.Index, 1);

    // A control line from the supply to its port; a right click ends the tool.
    t.Host.Click(100, 100).Click(282, 100).RightClickAt(0, 0);
    DrawControlCircuit(*t.S, t.Host);
    ASSERT_EQ(t.Doc().ControlLines.Count, 1);
    const LineEnd end = t.Doc().ControlLines[1].End;
    EXPECT_EQ(end.EndKind, ElementKind::Scratch);
    EXPECT_EQ(end.EndIndex, 1);
    EXPECT_EQ(end.EndPort, 1);

    // Run: the supply's line puts the element's port under pressure.
    NoObserver quiet;
    ClockStep(t.Doc(), quiet);
    EXPECT_EQ(t.Doc().Scratches[1].PortStateAt(1), PressureState::Pressure);
    EXPECT_EQ(t.Doc().ControlLines[1].LineState, PressureState::Pressure);

    // Saved, the kind goes to the file's extension section and comes back whole.
    test::TempDir dir;
    const std::string path = dir.File("essai.zrw");
    ASSERT_TRUE(SaveDiagram(*t.S, path));
    DocumentState reopened;
    ClearDocument(reopened.Doc);
    ASSERT_TRUE(LoadDiagram(reopened, path));
    EXPECT_TRUE(SameRecords(reopened.Doc, t.Doc()));

    // A reader of the thirteen tables alone stops where the section starts: a valid diagram, its
    // line attached to nothing at the scratch element's end.
    const std::vector<std::uint8_t> bytes = test::ReadAll(path);
    const auto section =
        std::search(bytes.begin(), bytes.end(), kSectionMagic.begin(), kSectionMagic.end());
    ASSERT_NE(section, bytes.end());
    auto old = test::EmptyDocument();
    ASSERT_TRUE(DecodeDiagram(
        std::span(bytes.data(), static_cast<std::size_t>(section - bytes.begin())), *old));
    EXPECT_EQ(old->Scratches.Count, 0);
    ASSERT_EQ(old->ControlLines.Count, 1);
    EXPECT_EQ(old->ControlLines[1].Origin.EndKind, ElementKind::ControlSupply);
    EXPECT_EQ(old->ControlLines[1].End.EndKind, ElementKind::Nothing);
}

}  // namespace
}  // namespace zarn
