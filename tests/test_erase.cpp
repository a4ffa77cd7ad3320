// "Effacer": removing elements with the lines that end on them, the renumbering of line ends,
// and the command driven through the scripted host.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <random>

#include "document/constructors.h"
#include "document/element_move.h"
#include "document/removal.h"
#include "editing/erase_tool.h"
#include "fixtures.h"
#include "scripted_session.h"
#include "session/commands.h"

namespace zarn {
namespace {

using test::ScriptedSession;
using K = ElementKind;

constexpr Color kOlive{128, 128, 0};
const char* const kErasePrompt = "<Effacer>   Bouton droit = Retour";

// Every kind of element that takes lines, two records each: record 1 at x 100, record 2 at x 300,
// one row per kind, so that each anchor is far from every other.
struct KindRow {
    ElementKind Kind;
    float Y;
};
constexpr KindRow kRows[] = {
    {ElementKind::PowerSupply, 40},      {ElementKind::Cylinder, 85},
    {ElementKind::Valve, 130},           {ElementKind::PowerJunction, 175},
    {ElementKind::ControlSupply, 220},   {ElementKind::SignalDevice, 265},
    {ElementKind::ControlJunction, 310}, {ElementKind::Memory, 355},
    {ElementKind::Sequencer, 400},
};

float RowY(ElementKind kind) {
    for (const KindRow& row : kRows)
        if (row.Kind == kind) return row.Y;
    return -1;
}
float RecordX(int n) {
    return n == 1 ? 100 : 300;
}

void AddElement(Document& d, ElementKind kind, float x, float y) {
    switch (kind) {
        case ElementKind::PowerSupply:
            AddPowerSupply(d, x, y);
            return;
        case ElementKind::Cylinder:
            AddCylinder(d, CylinderKind::DoubleActing, x, y);
            return;
        case ElementKind::Valve:
            AddValve(d, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, x, y);
            return;
        case ElementKind::PowerJunction:
            AddPowerJunction(d, x, y);
            return;
        case ElementKind::ControlSupply:
            AddControlSupply(d, x, y);
            return;
        case ElementKind::SignalDevice:
            AddSignalDevice(d, SignalKind::PushButton, 1, x, y);
            return;
        case ElementKind::ControlJunction:
            AddControlJunction(d, x, y);
            return;
        case ElementKind::Memory:
            AddMemory(d, 1, x, y);
            return;
        case ElementKind::Sequencer:
            AddSequencer(d, 3, x, y);
            return;
        default:
            return;
    }
}

LineEnd On(ElementKind kind, int n, int port) {
    return AttachedTo(kind, n, port);
}

// Lines are drawn apart from the elements, below them, each one pointed at by the middle of its
// first segment: (tag, 530). The tag, the x of its first point (kept in the record's X even when a
// move stretches the line), tells the lines apart.
float PowerTag(int k) {
    return 20.0f * static_cast<float>(k);
}
float ControlTag(int k) {
    return 20.0f * static_cast<float>(k + 12);
}
void Line(Document& d, bool power, float tag, LineEnd origin, LineEnd end) {
    test::AddLine(d, power, {{tag, 500}, {tag, 560}, {tag + 10, 560}}, origin, end);
}

// Two of every kind joined by lines of both circuits. Lines 6 and 7 of the power circuit end on
// power junction 2 one after the other, as do control lines 4 and 5 on control junction 1.
std::unique_ptr<Document> TwoOfEach() {
    auto doc = test::EmptyDocument();
    Document& d = *doc;
    for (const KindRow& row : kRows)
        for (int n = 1; n <= 2; ++n)
            AddElement(d, row.Kind, RecordX(n), row.Y);
    const LineEnd power[][2] = {
        {On(K::PowerSupply, 1, 0), On(K::Valve, 1, 1)},
        {On(K::PowerSupply, 2, 0), On(K::Valve, 2, 1)},
        {On(K::Valve, 1, 4), On(K::Cylinder, 1, 1)},
        {On(K::Valve, 2, 4), On(K::Cylinder, 2, 1)},
        {On(K::Valve, 1, 2), On(K::PowerJunction, 1, 0)},
        {On(K::PowerJunction, 2, 0), On(K::Cylinder, 2, 2)},
        {On(K::PowerJunction, 1, 0), On(K::PowerJunction, 2, 0)},
        {On(K::PowerSupply, 2, 0), On(K::Cylinder, 1, 2)},
    };
    const LineEnd control[][2] = {
        {On(K::ControlSupply, 1, 0), On(K::SignalDevice, 1, 1)},
        {On(K::SignalDevice, 1, 3), On(K::Valve, 1, -1)},
        {On(K::SignalDevice, 2, 3), On(K::Valve, 2, -1)},
        {On(K::ControlSupply, 2, 0), On(K::ControlJunction, 1, 0)},
        {On(K::ControlJunction, 1, 0), On(K::Memory, 1, 4)},
        {On(K::Memory, 1, 3), On(K::Sequencer, 2, 20)},
        {On(K::Memory, 2, 3), On(K::Valve, 2, 0)},
        {On(K::Sequencer, 1, 9), On(K::ControlJunction, 2, 0)},
        {On(K::ControlJunction, 2, 0), On(K::SignalDevice, 2, 1)},
        {On(K::Sequencer, 2, 19), On(K::Memory, 2, 4)},
        {On(K::ControlSupply, 2, 0), On(K::Sequencer, 1, 19)},
    };
    int k = 0;
    for (const auto& ends : power)
        Line(d, true, PowerTag(++k), ends[0], ends[1]);
    k = 0;
    for (const auto& ends : control)
        Line(d, false, ControlTag(++k), ends[0], ends[1]);
    AddTextLabel(d, 500, 40, "Poste 1", 1);
    AddTextLabel(d, 500, 85, "Poste 2", 1);
    return doc;
}

// A line as the tests compare it: its tag and its two ends.
struct LineView {
    float Tag;
    LineEnd Origin, End;
};
bool operator==(const LineEnd& a, const LineEnd& b) {
    return a.EndKind == b.EndKind && a.EndIndex == b.EndIndex && a.EndPort == b.EndPort;
}
bool operator==(const LineView& a, const LineView& b) {
    return a.Tag == b.Tag && a.Origin == b.Origin && a.End == b.End;
}
std::ostream& operator<<(std::ostream& os, const LineView& v) {
    auto end = [&os](const LineEnd& e) {
        os << int(CodeOf(e.EndKind)) << '/' << e.EndIndex << '/' << e.EndPort;
    };
    os << "{" << v.Tag << ": ";
    end(v.Origin);
    os << " -> ";
    end(v.End);
    return os << "}";
}

template <typename TableT>
std::vector<LineView> Lines(const TableT& lines) {
    std::vector<LineView> out;
    for (const LineRecord& r : lines)
        out.push_back({r.X, r.Origin, r.End});
    return out;
}

// What the rules make of the lines when element n of `kind` goes: the lines with an end on it
// are gone, and ends on later records of the same kind name one less.
std::vector<LineView> ExpectedAfterErase(std::vector<LineView> lines, ElementKind kind, int n) {
    std::vector<LineView> kept;
    for (LineView v : lines) {
        bool attached = false;
        for (LineEnd* e : {&v.Origin, &v.End}) {
            if (e->EndKind != kind) continue;
            if (e->EndIndex == n) attached = true;
            if (e->EndIndex > n) --e->EndIndex;
        }
        if (!attached) kept.push_back(v);
    }
    return kept;
}

template <typename Record>
bool SameBytes(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The records in use of every table, byte for byte.
std::map<TableId, std::vector<std::vector<std::uint8_t>>> Snapshot(const Document& d) {
    std::map<TableId, std::vector<std::vector<std::uint8_t>>> tables;
    d.ForEachTable([&tables](const auto& table, TableId id) {
        auto& rows = tables[id];
        for (const auto& r : table) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
            rows.emplace_back(p, p + sizeof r);
        }
    });
    return tables;
}

// The reference point of the record a line end names; nothing when it names no record.
std::optional<std::pair<float, float>> Target(const Document& d, const LineEnd& e) {
    std::optional<std::pair<float, float>> at;
    const std::optional<TableId> id = TableOf(e.EndKind);
    if (!id) return at;
    d.ForEachTable([&](const auto& table, TableId t) {
        if (t == *id && table.Has(e.EndIndex))
            at = std::make_pair(table[e.EndIndex].X, table[e.EndIndex].Y);
    });
    return at;
}

// Every end of every line still names an existing record, and the very element it named before
// (told apart by its reference point, all distinct in these diagrams). With `damaged`, ends that
// named no record before are not looked at.
void ExpectEndsKeepTheirElements(const Document& before, const Document& after,
                                 bool damaged = false) {
    std::map<float, std::pair<LineEnd, LineEnd>> old;
    auto remember = [&](const auto& lines) {
        for (const LineRecord& r : lines)
            old[r.X] = {r.Origin, r.End};
    };
    remember(before.PowerLines);
    remember(before.ControlLines);
    auto check = [&](const auto& lines) {
        for (const LineRecord& r : lines) {
            SCOPED_TRACE(r.X);
            for (const auto& [now, was] :
                 {std::pair{r.Origin, old[r.X].first}, std::pair{r.End, old[r.X].second}}) {
                if (now.EndKind == kNotAttached) continue;
                if (damaged && !Target(before, was)) continue;
                const auto target = Target(after, now);
                ASSERT_TRUE(target.has_value()) << "an end names a record that does not exist";
                EXPECT_EQ(target, Target(before, was)) << "an end names another element";
                EXPECT_EQ(now.EndPort, was.EndPort);
            }
        }
    };
    check(after.PowerLines);
    check(after.ControlLines);
}

// ---- The document operations ----

TEST(RemoveRecord, ClosesTheGapAndKeepsTheStaleSlot) {
    const struct {
        int Removed;
        std::vector<float> Left;
    } cases[] = {
        {1, {20, 30, 40}},     {2, {10, 30, 40}},     {4, {10, 20, 30}},  // the last: nothing moves
        {0, {10, 20, 30, 40}}, {5, {10, 20, 30, 40}},  // beyond the count: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Removed);
        auto d = test::EmptyDocument();
        for (float x : {10.0f, 20.0f, 30.0f, 40.0f})
            AddPowerJunction(*d, x, 7);
        RemoveRecord(d->PowerJunctions, c.Removed);
        std::vector<float> left;
        for (const JunctionRecord& r : d->PowerJunctions)
            left.push_back(r.X);
        EXPECT_EQ(left, c.Left);
        EXPECT_EQ(d->PowerJunctions[4].X, 40) << "the slot above the count is not cleared";
    }
}

TEST(DetachLines, RemovesTheLinesOnTheRecordAndRenumbersOnlyItsKind) {
    auto d = test::EmptyDocument();
    Line(*d, true, 1, On(K::Cylinder, 1, 1), On(K::Valve, 3, 4));
    Line(*d, true, 2, On(K::Cylinder, 2, 1), On(K::Cylinder, 3, 2));  // on 2: removed
    Line(*d, true, 3, On(K::Valve, 2, 2), On(K::Cylinder, 2, 2));     // on 2: removed
    Line(*d, true, 4, On(K::Cylinder, 3, 1), On(K::PowerSupply, 3, 0));
    Line(*d, true, 5, On(K::PowerJunction, 4, 0), On(K::Cylinder, 4, 1));
    DetachLines(d->PowerLines, K::Cylinder, 2);
    const std::vector<LineView> expected = {
        {1, On(K::Cylinder, 1, 1), On(K::Valve, 3, 4)},
        {4, On(K::Cylinder, 2, 1), On(K::PowerSupply, 3, 0)},
        {5, On(K::PowerJunction, 4, 0), On(K::Cylinder, 3, 1)},
    };
    EXPECT_EQ(Lines(d->PowerLines), expected);
}

// Erasing record 1 or 2 of every kind from the diagram with two of each.
TEST(RemoveElement, EachKindGoesWithItsLinesAndTheLaterEndsAreRenumbered) {
    for (const KindRow& row : kRows) {
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(std::to_string(CodeOf(row.Kind)) + "/" + std::to_string(n));
            auto d = TwoOfEach();
            const auto before = std::make_unique<Document>(*d);
            const auto tablesBefore = Snapshot(*d);
            ASSERT_TRUE(RemoveElement(*d, row.Kind, n));

            EXPECT_EQ(Lines(d->PowerLines),
                      ExpectedAfterErase(Lines(before->PowerLines), row.Kind, n));
            EXPECT_EQ(Lines(d->ControlLines),
                      ExpectedAfterErase(Lines(before->ControlLines), row.Kind, n));
            ExpectEndsKeepTheirElements(*before, *d);

            // The element's table lost record n; every other table but the lines is as it was,
            // the valve actuators included.
            const auto tablesAfter = Snapshot(*d);
            const TableId id = *TableOf(row.Kind);
            auto expected = tablesBefore.at(id);
            expected.erase(expected.begin() + (n - 1));
            EXPECT_EQ(tablesAfter.at(id), expected);
            for (const auto& [t, rows] : tablesAfter)
                if (t != id && t != TableId::PowerLines && t != TableId::ControlLines) {
                    EXPECT_EQ(rows, tablesBefore.at(t)) << TableKey(t);
                }
        }
    }
}

TEST(RemoveElement, ALineOrALabelGoesAlone) {
    const struct {
        ElementKind Kind;
        int N;
        TableId Table;
    } cases[] = {
        {ElementKind::PowerLine, 3, TableId::PowerLines},
        {ElementKind::ControlLine, 5, TableId::ControlLines},
        {ElementKind::TextLabel, 1, TableId::TextLabels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TableKey(c.Table));
        auto d = TwoOfEach();
        const auto before = Snapshot(*d);
        ASSERT_TRUE(RemoveElement(*d, c.Kind, c.N));
        auto after = Snapshot(*d);
        auto expected = before;
        expected[c.Table].erase(expected[c.Table].begin() + (c.N - 1));
        EXPECT_EQ(after, expected);
    }
}

TEST(RemoveElement, NothingForARecordThatDoesNotExist) {
    for (const auto& [kind, n] :
         std::vector<std::pair<ElementKind, int>>{{ElementKind::Valve, 0},
                                                  {ElementKind::Valve, 3},
                                                  {ElementKind::Nothing, 1},
                                                  {ElementKind::Clock, 255},
                                                  {static_cast<ElementKind>(2), 1}}) {
        auto d = TwoOfEach();
        const auto before = Snapshot(*d);
        EXPECT_FALSE(RemoveElement(*d, kind, n));
        EXPECT_EQ(Snapshot(*d), before);
    }
}

TEST(RemoveElement, AnEndOnTheWrongCircuitDoesNotOutliveItsElement) {
    // A file may hold a control line on a cylinder: it goes with the cylinder, and an end on a
    // later cylinder is renumbered like a power line's.
    auto d = TwoOfEach();
    Line(*d, false, 900, On(ElementKind::Cylinder, 1, 1), LineEnd{});
    Line(*d, false, 920, On(ElementKind::Cylinder, 2, 1), LineEnd{});
    const auto before = std::make_unique<Document>(*d);
    ASSERT_TRUE(RemoveElement(*d, ElementKind::Cylinder, 1));
    const std::vector<LineView> last = {Lines(d->ControlLines).back()};
    EXPECT_EQ(last, (std::vector<LineView>{{920, On(ElementKind::Cylinder, 1, 1), LineEnd{}}}));
    ExpectEndsKeepTheirElements(*before, *d);
}

// Elements erased in random order until none is left: after each removal every line end names
// the element it named before, and exactly the lines on erased elements are gone.
TEST(RemoveElement, RandomErasuresKeepEveryLineEndOnItsElement) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        auto d = TwoOfEach();
        for (;;) {
            std::vector<std::pair<ElementKind, int>> present;
            for (const KindRow& row : kRows) {
                const std::optional<TableId> id = TableOf(row.Kind);
                d->ForEachTable([&](const auto& table, TableId t) {
                    if (t == *id)
                        for (int i = 1; i <= table.Count; ++i)
                            present.emplace_back(row.Kind, i);
                });
            }
            for (int i = 1; i <= d->PowerLines.Count; ++i)
                present.emplace_back(ElementKind::PowerLine, i);
            for (int i = 1; i <= d->ControlLines.Count; ++i)
                present.emplace_back(ElementKind::ControlLine, i);
            if (present.empty()) break;
            const auto [kind, n] = present[random() % present.size()];
            const auto before = std::make_unique<Document>(*d);
            ASSERT_TRUE(RemoveElement(*d, kind, n));
            ExpectEndsKeepTheirElements(*before, *d);
            if (kind != ElementKind::PowerLine && kind != ElementKind::ControlLine) {
                EXPECT_EQ(Lines(d->PowerLines),
                          ExpectedAfterErase(Lines(before->PowerLines), kind, n));
                EXPECT_EQ(Lines(d->ControlLines),
                          ExpectedAfterErase(Lines(before->ControlLines), kind, n));
            }
        }
        EXPECT_EQ(d->PowerLines.Count, 0);
        EXPECT_EQ(d->ControlLines.Count, 0);
        EXPECT_EQ(d->ValveActuators.Count, 4) << "the actuator table is never closed up";
    }
}

// A file may hold lines of any point count whose ends name records that do not exist, and
// valves naming missing actuators: erasing and moving must neither step outside a table nor lose
// track of the ends that were sound.
TEST(RemoveElement, DamagedReferencesNeitherCrashNorMisleadTheSoundEnds) {
    std::mt19937 random(1512);
    auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const ElementKind kinds[] = {K::Cylinder,        K::Valve,        K::PowerSupply,
                                 K::ControlSupply,   K::SignalDevice, K::PowerJunction,
                                 K::ControlJunction, K::Memory,       K::Sequencer,
                                 K::Nothing,         ElementKind{2},  ElementKind{200}};
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        auto d = TwoOfEach();
        auto damage = [&](auto& lines) {
            for (LineRecord& r : lines) {
                if (pick(0, 2) == 0) r.PointCount = static_cast<std::int16_t>(pick(-2, 13));
                for (LineEnd* e : {&r.Origin, &r.End})
                    if (pick(0, 2) == 0) {
                        e->EndKind = kinds[pick(0, std::size(kinds) - 1)];
                        e->EndIndex = static_cast<std::int16_t>(pick(-2, 5));
                    }
            }
        };
        damage(d->PowerLines);
        damage(d->ControlLines);
        for (ValveRecord& v : d->Valves) {
            v.LeftActuator = static_cast<std::int16_t>(pick(-2, 80));
            v.RightActuator = static_cast<std::int16_t>(pick(-2, 80));
        }
        for (int step = 0; step < 12; ++step) {
            const ElementKind kind = kinds[pick(0, std::size(kinds) - 1)];
            const int n = pick(-1, 3);
            const auto before = std::make_unique<Document>(*d);
            if (pick(0, 1) == 0) {
                const bool removed = RemoveElement(*d, kind, n);
                EXPECT_EQ(removed, Target(*before, On(kind, n, 0)).has_value());
                ExpectEndsKeepTheirElements(*before, *d, true);
            } else {
                MoveElementBy(*d, kind, n, {float(pick(-20, 20)), float(pick(-20, 20))});
            }
            // Nothing is written above a table's count.
            const auto& now = d->ValveActuators;
            const int used = now.Count;
            EXPECT_EQ(
                std::memcmp(now.Slots.data() + used, before->ValveActuators.Slots.data() + used,
                            (now.kCapacity - used) * sizeof(ValveActuatorRecord)),
                0);
        }
    }
}

// ---- The tool, through the scripted host ----

TEST(EraseCommand, ThreeValvesErasingTheMiddleOne) {
    ScriptedSession t;
    Document& d = t.Doc();
    for (float x : {100.0f, 300.0f, 500.0f})
        AddValve(d, ValveType::V52, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, x, 100);
    AddPowerSupply(d, 100, 300);
    AddControlSupply(d, 300, 300);
    for (int v = 1; v <= 3; ++v) {
        Line(d, true, PowerTag(v), On(K::PowerSupply, 1, 0), On(K::Valve, v, 1));
        Line(d, false, ControlTag(v), On(K::Valve, v, -1), On(K::ControlSupply, 1, 0));
    }
    Line(d, true, PowerTag(4), On(K::Valve, 3, 4), On(K::Valve, 2, 2));

    t.Host.Click(300, 100).RightClickAt(700, 500);
    EraseCommand(*t.S, t.Host);

    EXPECT_EQ(d.Valves.Count, 2);
    EXPECT_EQ(d.Valves[2].X, 500);
    EXPECT_EQ(d.ValveActuators.Count, 6);
    const std::vector<LineView> power = {
        {PowerTag(1), On(K::PowerSupply, 1, 0), On(K::Valve, 1, 1)},
        {PowerTag(3), On(K::PowerSupply, 1, 0), On(K::Valve, 2, 1)},
    };
    const std::vector<LineView> control = {
        {ControlTag(1), On(K::Valve, 1, -1), On(K::ControlSupply, 1, 0)},
        {ControlTag(3), On(K::Valve, 2, -1), On(K::ControlSupply, 1, 0)},
    };
    EXPECT_EQ(Lines(d.PowerLines), power);
    EXPECT_EQ(Lines(d.ControlLines), control);
    EXPECT_TRUE(t.S->Modified);
}

TEST(EraseCommand, ErasesOneElementAfterAnotherUntilACancel) {
    ScriptedSession t;
    Document& d = t.Doc();
    d = *TwoOfEach();
    // Power junction 2, then the power line that was 8 and is 6 once junction 2 took two lines
    // with it, then text label 1.
    t.Host.Click(300, static_cast<int>(RowY(ElementKind::PowerJunction)))
        .Click(static_cast<int>(PowerTag(8)), 530)
        .Click(500, 40)
        .Escape();
    EraseCommand(*t.S, t.Host);

    const std::vector<LineView> power = {
        {PowerTag(1), On(K::PowerSupply, 1, 0), On(K::Valve, 1, 1)},
        {PowerTag(2), On(K::PowerSupply, 2, 0), On(K::Valve, 2, 1)},
        {PowerTag(3), On(K::Valve, 1, 4), On(K::Cylinder, 1, 1)},
        {PowerTag(4), On(K::Valve, 2, 4), On(K::Cylinder, 2, 1)},
        {PowerTag(5), On(K::Valve, 1, 2), On(K::PowerJunction, 1, 0)},
    };
    EXPECT_EQ(Lines(d.PowerLines), power);
    EXPECT_EQ(d.PowerJunctions.Count, 1);
    EXPECT_EQ(d.ControlLines.Count, 11);
    ASSERT_EQ(d.TextLabels.Count, 1);
    EXPECT_EQ(LabelText(d.TextLabels[1]), "Poste 2");

    // Each pass asks again in olive; the lock is released with the idle prompt.
    std::vector<std::string> texts;
    for (const auto& p : t.Host.Prompts)
        texts.push_back(p.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{kErasePrompt, kErasePrompt, kErasePrompt,
                                               kErasePrompt, "Zarn"}));
    EXPECT_EQ(t.Host.Prompts.front().Colour, kOlive);
    EXPECT_EQ(t.Host.MenuLocks, (std::vector<bool>{true, false}));
    EXPECT_EQ(t.Input().Busy, 0);
}

TEST(EraseCommand, CancelAtOnceRemovesNothingButMarksTheDocumentModified) {
    const std::function<void(ScriptedHost&)> cancels[] = {
        [](ScriptedHost& h) { h.RightClickAt(100, static_cast<int>(RowY(ElementKind::Valve))); },
        [](ScriptedHost& h) { h.Escape(); },
        [](ScriptedHost& h) { h.Then([](Session& s) { RequestCancel(s.Input); }); },
    };
    for (const auto& cancel : cancels) {
        ScriptedSession t;
        t.Doc() = *TwoOfEach();
        const auto before = Snapshot(t.Doc());
        cancel(t.Host);
        EraseCommand(*t.S, t.Host);
        EXPECT_EQ(Snapshot(t.Doc()), before);
        EXPECT_TRUE(t.S->Modified);
        EXPECT_EQ(t.Host.Prompts.back().Text, "Zarn");
    }
}

TEST(EraseCommand, ClickOnNothingKeepsWaiting) {
    ScriptedSession t;
    t.Doc() = *TwoOfEach();
    const auto before = Snapshot(t.Doc());
    t.Host.Click(700, 580).Click(650, 20).RightClickAt(0, 0);
    EraseCommand(*t.S, t.Host);
    EXPECT_EQ(Snapshot(t.Doc()), before);
    EXPECT_EQ(t.Host.PendingEvents(), 1u) << "the cancel's release is left over";
}

}  // namespace
}  // namespace zarn
