// The records of the extension section, written field by field, and, in a build with the scratch
// kind, the tables and line ends that the section carries beyond the thirteen tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/extension_section.h"
#include "document/json_codec.h"
#include "document/json_tree_line.h"
#include "document/record_bytes.h"
#include "fixtures.h"
#include "random_diagram.h"
#include "section_bytes.h"

namespace zarn {
namespace {

using test::EmptyDocument;
using test::PutBytes;
using test::SectionBytes;

// The record as a diagram file holds it: a one-record table of its own type, through the fixed
// part's writer, which zeroes what the field lists leave out.
template <typename R>
std::vector<std::uint8_t> RecordImage(const R& r) {
    auto doc = EmptyDocument();
    bool placed = false;
    doc->ForEachTable([&](auto& table, TableId) {
        if constexpr (std::is_same_v<typename std::decay_t<decltype(table)>::RecordType, R>) {
            if (placed) return;
            table[1] = r;
            table.Count = 1;
            placed = true;
        }
    });
    return EncodeDiagram(*doc);
}

// Every record type, every field at random among the values a file may hold: the bytes of the
// field lists bring back the record, RecordByteCount bytes each.
TEST(RecordBytes, EveryRecordTypeComesBackFieldByField) {
    std::mt19937 random(20261218);
    auto doc = EmptyDocument();
    test::FillAtRandom(*doc, random, true);
    doc->ForEachTable([](const auto& table, TableId id) {
        using R = typename std::decay_t<decltype(table)>::RecordType;
        SCOPED_TRACE(TableKey(id));
        for (int i = 1; i <= table.Count; ++i) {
            std::vector<std::uint8_t> bytes;
            AppendRecordBytes(table[i], bytes);
            ASSERT_EQ(bytes.size(), RecordByteCount<R>());
            RecordByteReader reader(bytes);
            R back{};
            VisitFields(reader, back);
            ASSERT_EQ(reader.Fault(), "");
            EXPECT_EQ(reader.Used(), bytes.size());
            EXPECT_EQ(RecordImage(back), RecordImage(table[i])) << "record " << i;
        }
    });
}

// A record's bytes with a value changed at `at`, as the value's own bytes.
template <typename R, typename T>
std::vector<std::uint8_t> WithValueAt(const R& r, std::size_t at, T value) {
    std::vector<std::uint8_t> bytes;
    AppendRecordBytes(r, bytes);
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

// What the reader of an R finds wrong in `bytes`.
template <typename R>
std::string FaultOf(const std::vector<std::uint8_t>& bytes) {
    RecordByteReader reader(bytes);
    R r{};
    VisitFields(reader, r);
    return reader.Fault();
}

// What the JSON reader refuses of a value is refused here too; a record cut short as well.
TEST(RecordBytes, ValuesAreCheckedAsTheJsonReaderChecksThem) {
    auto sample = test::SampleDiagram();
    const auto& line = sample->PowerLines[1];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::uint8_t> sequencer, cylinder;
    AppendRecordBytes(sample->Sequencers[1], sequencer);
    sequencer.back() = 9;  // the step count comes last
    AppendRecordBytes(sample->Cylinders[1], cylinder);
    cylinder.pop_back();
    const struct {
        const char* name;
        std::string fault, expected;
    } cases[] = {
        {"coordinate not a number",
         FaultOf<SupplyRecord>(WithValueAt(sample->PowerSupplies[1], 4, nan)),
         "champ « Y » : nombre non fini"},
        // X, Y, the point count, then PointX[0] and PointX[1].
        {"infinite line point", FaultOf<LineRecord>(WithValueAt(line, 4 + 4 + 2 + 4, -inf)),
         "champ « PointX[1] » : nombre non fini"},
        {"point count beyond the slots",
         FaultOf<LineRecord>(WithValueAt(line, 8, std::int16_t{12})),
         "champ « PointCount » : valeur 12 hors de 0 à 11"},
        {"sequencer of nine steps", FaultOf<SequencerRecord>(sequencer),
         "champ « StepCount » : valeur 9 hors de 2 à 8"},
        {"text of 17 characters",
         FaultOf<TextLabelRecord>(WithValueAt(sample->TextLabels[1], 4 + 4 + 4, std::uint8_t{17})),
         "champ « Text » : texte de 17 caractères (au plus 16)"},
        {"record cut short", FaultOf<CylinderRecord>(cylinder), "enregistrement incomplet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fault, c.expected);
    }
}

#ifdef ZARN_SCRATCH_KIND

// The bytes of one scratch record as the section holds it: X, Y, the port's state, its point.
std::vector<std::uint8_t> ScratchBytes(float x, float y, std::uint8_t state, float px, float py) {
    std::vector<std::uint8_t> out;
    PutBytes(out, x);
    PutBytes(out, y);
    PutBytes(out, state);
    PutBytes(out, px);
    PutBytes(out, py);
    return out;
}
constexpr std::uint16_t kScratchBytes = 4 + 4 + 1 + 4 + 4;

int AddScratch(Document& doc, float x, float y, PressureState state) {
    const int n = doc.Scratches.Count + 1;
    ScratchRecord& r = doc.Scratches[n];
    r = ScratchRecord{};
    r.X = x, r.Y = y;
    r.PortState[0] = state;
    r.PortX[0] = x + 5, r.PortY[0] = y - 5;
    doc.Scratches.Count = static_cast<std::int16_t>(n);
    return n;
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The sample with two scratch records after it: its fixed part stays the sample's, byte for
// byte, and the section holds the table's chunk as laid out here.
TEST(ExtensionTables, ATableTravelsInItsChunkAfterTheFixedPart) {
    auto doc = test::SampleDiagram();
    const auto fixedPart = EncodeDiagram(*doc);
    AddScratch(*doc, 12.5f, -0.0f, PressureState::Pressure);
    AddScratch(*doc, 1e-42f, 300, PressureState::Blocked);

    const auto bytes = EncodeDiagram(*doc);
    const auto records = Concat(ScratchBytes(12.5f, -0.0f, 1, 17.5f, -5),
                                ScratchBytes(1e-42f, 300, 3, 5.0f + 1e-42f, 295));
    const auto section = SectionBytes(
        1, {{"TABL",
             Concat(test::TableHeader(TableKey(TableId::Scratches), 2, kScratchBytes), records)}});
    EXPECT_EQ(bytes, Concat(fixedPart, section));

    auto back = EmptyDocument();
    AddScratch(*back, 9, 9, PressureState::Vented);
    AddScratch(*back, 9, 9, PressureState::Vented);
    AddScratch(*back, 9, 9, PressureState::Vented);
    FileLeftovers leftovers;
    ASSERT_TRUE(DecodeDiagram(bytes, *back, &leftovers));
    EXPECT_TRUE(leftovers.Empty());
    EXPECT_EQ(back->Scratches.Count, 2);
    EXPECT_TRUE(std::signbit(back->Scratches[1].Y));
    EXPECT_EQ(back->Scratches[2].X, 1e-42f);
    EXPECT_EQ(EncodeDiagram(*back), bytes);

    // A file without a section holds no scratch record.
    ASSERT_TRUE(DecodeDiagram(fixedPart, *back));
    EXPECT_EQ(back->Scratches.Count, 0);
}

// Whether the element lookups know the scratch kind's table; until they do, no line end can
// name it as one of an extension kind.
// A control line from a signal device to a scratch record: the fixed part holds it attached to
// nothing at that end, so that a reader of the thirteen tables opens a valid diagram; the
// section's "ENDS" chunk gives the real end back.
TEST(ExtensionTables, ALineToAnExtensionKindReadsAsUnattachedWithoutTheSection) {
    auto doc = test::SampleDiagram();
    const int scratch = AddScratch(*doc, 400, 400, PressureState::Vented);
    const LineEnd toScratch = AttachedTo(ElementKind::Scratch, scratch, 1);
    const int line = test::AddLine(*doc, false, {{300, 300}, {405, 395}},
                                   AttachedTo(ElementKind::SignalDevice, 1, 3), toScratch);
    const LineEnd origin = doc->ControlLines[line].Origin;

    const auto bytes = EncodeDiagram(*doc);
    // The fixed part alone, as an older reader takes it.
    auto older = test::SampleDiagram();
    ASSERT_TRUE(DecodeDiagram(bytes, *older));
    std::size_t fixedPart = kHeaderBytes;
    ForEachFileTable(*older, [&fixedPart](const auto& table, TableId) {
        fixedPart += sizeof(typename std::decay_t<decltype(table)>::RecordType) *
                     static_cast<std::size_t>(table.Count);
    });
    auto fixedOnly = EmptyDocument();
    ASSERT_TRUE(DecodeDiagram(std::span(bytes).first(fixedPart), *fixedOnly));
    const LineRecord& unattached = fixedOnly->ControlLines[line];
    EXPECT_EQ(unattached.End.EndKind, ElementKind::Nothing);
    EXPECT_EQ(unattached.End.EndIndex, 0);
    EXPECT_EQ(unattached.End.EndPort, 0);
    EXPECT_EQ(unattached.Origin.EndKind, origin.EndKind) << "the other end is the fixed part's";

    // The section: the table's chunk, then the end.
    const auto ends = test::EndsPayload(
        {{4, 1, static_cast<std::int16_t>(line), static_cast<std::uint8_t>(ElementKind::Scratch),
          static_cast<std::int16_t>(scratch), 1}});
    const std::vector<std::uint8_t> tail(bytes.end() - static_cast<long>(8 + ends.size()),
                                         bytes.end());
    EXPECT_EQ(tail,
              Concat({'E', 'N', 'D', 'S', static_cast<std::uint8_t>(ends.size()), 0, 0, 0}, ends));

    const LineRecord& restored = older->ControlLines[line];
    EXPECT_EQ(restored.End.EndKind, ElementKind::Scratch);
    EXPECT_EQ(restored.End.EndIndex, scratch);
    EXPECT_EQ(restored.End.EndPort, 1);
    EXPECT_EQ(EncodeDiagram(*older), bytes);
}

// Every table full, every line end attached to a scratch record: the section stays far inside
// the bound a reader keeps.
TEST(ExtensionTables, AFullDiagramsSectionFitsTheBound) {
    std::mt19937 random(7);
    auto doc = EmptyDocument();
    test::FillAtRandom(*doc, random, true);
    auto attach = [](auto& lines) {
        for (LineRecord& line : lines)
            line.Origin = line.End = AttachedTo(ElementKind::Scratch, 1, 1);
    };
    attach(doc->PowerLines);
    attach(doc->ControlLines);
    const auto bytes = EncodeDiagram(*doc);
    EXPECT_LT(bytes.size(), MaxDiagramBytes() + kMaxSectionBytes / 64);
    auto back = EmptyDocument();
    ASSERT_TRUE(DecodeDiagram(bytes, *back));
    EXPECT_EQ(EncodeDiagram(*back), bytes);
}

TEST(ExtensionTables, DamagedTableAndEndChunksAreRefusedAndChangeNothing) {
    auto sample = test::SampleDiagram();
    const auto fixedPart = EncodeDiagram(*sample);
    const std::string key = TableKey(TableId::Scratches);
    const std::string table = std::string("table des ") + TableNameFr(TableId::Scratches);
    const auto one = ScratchBytes(1, 2, 0, 3, 4);
    auto chunk = [&](std::uint16_t count, std::uint16_t size,
                     const std::vector<std::uint8_t>& records) {
        return SectionBytes(1, {{"TABL", Concat(test::TableHeader(key, count, size), records)}});
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::uint8_t scratchKind = static_cast<std::uint8_t>(ElementKind::Scratch);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> section;
        std::string message;
    };
    std::vector<Case> cases = {
        {"count above the capacity", chunk(11, kScratchBytes, {}),
         "Fichier endommagé : " + table + ", 11 enregistrements annoncés (de 0 à 10 possibles)."},
        {"records of another size", chunk(1, 20, Concat(one, {0, 0, 0})),
         "Fichier endommagé : " + table + ", enregistrements de 20 octets annoncés (17 attendus)."},
        {"fewer bytes than the records", chunk(2, kScratchBytes, Concat(one, {1, 2})),
         "Fichier endommagé : " + table + ", 19 octets pour 2 enregistrements de 17 octets."},
        {"coordinate not a number",
         chunk(2, kScratchBytes, Concat(one, ScratchBytes(1, nan, 0, 3, 4))),
         "Fichier endommagé : " + table + ", enregistrement 2, champ « Y » : nombre non fini."},
        {"port point not a number", chunk(1, kScratchBytes, ScratchBytes(1, 2, 0, nan, 4)),
         "enregistrement 1, champ « PortX[0] » : nombre non fini."},
        {"table given twice",
         [&] {
             auto twice = chunk(1, kScratchBytes, one);
             const auto again = chunk(1, kScratchBytes, one);
             twice.insert(twice.end(), again.begin() + kSectionHeaderBytes, again.end());
             return twice;
         }(),
         "Fichier endommagé : section d'extension, " + table + " donnée deux fois."},
        {"end of a line the file does not have",
         SectionBytes(1, {{"ENDS", test::EndsPayload({{3, 0, 3, scratchKind, 1, 1}})}}),
         "Fichier endommagé : section d'extension, fin de ligne 1 du bloc « ENDS » : ligne de "
         "puissance 3 absente (2 dans le fichier)."},
        {"end where the fixed part already attaches the line",
         SectionBytes(1, {{"ENDS", test::EndsPayload({{4, 0, 1, scratchKind, 1, 1}})}}),
         "fin de ligne 1 du bloc « ENDS » : l'origine de la ligne de commande 1 est déjà "
         "attachée dans les tables."},
        {"the same end twice",
         [&] {
             const auto entry = test::EndEntry{3, 1, 2, scratchKind, 1, 1};
             return SectionBytes(1, {{"ENDS", test::EndsPayload({entry, entry})}});
         }(),
         "fin de ligne 2 du bloc « ENDS » : la fin de la ligne de puissance 2 est déjà attachée"},
    };
    // The sample's second power line, attached to nothing at its end.
    auto file = fixedPart;
    {
        auto detached = test::SampleDiagram();
        detached->PowerLines[2].End = LineEnd{};
        file = EncodeDiagram(*detached);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = Concat(file, c.section);
        auto doc = test::SampleDiagram();
        AddScratch(*doc, 7, 7, PressureState::Pressure);  // differs from the file
        const auto before = EncodeDiagram(*doc);
        const Status s = DecodeDiagram(bytes, *doc);
        ASSERT_FALSE(s);
        EXPECT_NE(s.Message().find(c.message), std::string::npos) << s.Message();
        EXPECT_EQ(EncodeDiagram(*doc), before);
        EXPECT_EQ(doc->Scratches[1].X, 7);
    }
}

// The JSON form writes an extension table as the others, after them, and says its format then;
// a diagram without such records writes neither, as before.
TEST(ExtensionTables, TheJsonFormCarriesThemAndSaysItsFormat) {
    auto doc = test::SampleDiagram();
    std::string plain;
    ASSERT_TRUE(WriteDiagramJson(*doc, plain));
    EXPECT_EQ(plain.find("\"format\""), std::string::npos);
    EXPECT_EQ(plain.find("\"" + std::string(TableKey(TableId::Scratches)) + "\""),
              std::string::npos);

    AddScratch(*doc, 12.5f, 8, PressureState::Pressure);
    std::string text;
    ASSERT_TRUE(WriteDiagramJson(*doc, text));
    EXPECT_EQ(text.rfind("{\n  \"format\": 1,\n  \"cylinders\": [", 0), 0u) << text;
    EXPECT_NE(text.find("\"" + std::string(TableKey(TableId::Scratches)) +
                        "\": [\n    {\"X\":12.5,\"Y\":8.0,\"PortState\":[1],\"PortX\":[17.5],"
                        "\"PortY\":[3.0]}\n  ]\n}"),
              std::string::npos)
        << text;
    auto back = EmptyDocument();
    const Status read = ReadDiagramJson(text, *back);
    ASSERT_TRUE(read) << read.Message();
    EXPECT_EQ(EncodeDiagram(*back), EncodeDiagram(*doc));

    std::string tree, line;
    ASSERT_TRUE(test::DiagramJsonLineFromTree(*doc, tree));
    ASSERT_TRUE(AppendDiagramJsonLine(*doc, line));
    EXPECT_EQ(line, tree);
}

#endif  // ZARN_SCRATCH_KIND

}  // namespace
}  // namespace zarn
