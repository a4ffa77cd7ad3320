#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <span>

#include "document/constructors.h"
#include "document/diagram_file.h"
#include "document/extension_section.h"
#include "document/file_io.h"
#include "document/json_codec.h"
#include "fixtures.h"
#include "random_diagram.h"
#include "section_bytes.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using test::EmptyDocument;
using test::ReadAll;
using test::SampleDiagram;
using test::TempDir;
using test::WriteAll;

std::vector<std::uint8_t> Header(std::initializer_list<std::int16_t> counts) {
    std::vector<std::uint8_t> bytes(kHeaderBytes, 0);
    int i = 0;
    for (std::int16_t c : counts) {
        std::memcpy(bytes.data() + 2 * i, &c, 2);
        ++i;
    }
    return bytes;
}

// The whole document as memory, slots above the counts included.
std::vector<std::uint8_t> ImageOf(const Document& doc) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&doc);
    return {p, p + sizeof doc};
}

bool SameBytes(const Document& a, const Document& b) {
    return EncodeDiagram(a) == EncodeDiagram(b);
}

// Sets a file's permission bits (on Windows, a file without owner_write is read-only).
void SetPermissions(const std::string& path, unsigned bits) {
    fs::permissions(path, static_cast<fs::perms>(bits), fs::perm_options::replace);
}

// A file's permission bits; Windows shows a read-only file as 0444 and any other as 0666.
unsigned PermissionsOf(const std::string& path) {
    return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::mask);
}

TEST(DiagramFile, EmptyDiagramIsThirtyZeroBytes) {
    auto doc = EmptyDocument();
    EXPECT_EQ(EncodeDiagram(*doc), std::vector<std::uint8_t>(30, 0));

    auto loaded = SampleDiagram();
    ASSERT_TRUE(DecodeDiagram(std::vector<std::uint8_t>(30, 0), *loaded));
    loaded->ForEachTable([](const auto& table, TableId) { EXPECT_EQ(table.Count, 0); });
}

TEST(DiagramFile, RecordsFollowTheHeaderInTableOrder) {
    auto doc = EmptyDocument();
    AddCylinder(*doc, CylinderKind::SpringReturn, 10, 20);
    auto& label = doc->TextLabels[1];
    label.X = 5, label.Y = 6, label.HeightFactor = 1;
    SetLabelText(label, "abc");
    doc->TextLabels.Count = 1;

    const auto bytes = EncodeDiagram(*doc);
    ASSERT_EQ(bytes.size(), 94u);
    EXPECT_EQ(bytes[0], 1);   // cylinder count
    EXPECT_EQ(bytes[24], 1);  // text-label count
    EXPECT_EQ(bytes[26], 0);  // reserved
    float x;
    std::memcpy(&x, bytes.data() + 30, 4);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(bytes[30 + 28], 1);  // CylinderKind
    std::memcpy(&x, bytes.data() + 62, 4);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(bytes[62 + 12], 3);  // text length
    EXPECT_EQ(bytes[62 + 13], 'a');
}

// Every walk over the whole document goes through one list of its tables: a table left out,
// named twice or out of place would misplace the counts of the header and the records after it.
TEST(DiagramFile, TheTableListFollowsTheFileLayout) {
    auto doc = EmptyDocument();
    Document& d = *doc;
    // The header's order, table by table.
    d.Cylinders.Count = 1, d.Valves.Count = 2, d.ValveActuators.Count = 3, d.PowerLines.Count = 4;
    d.ControlLines.Count = 5, d.PowerSupplies.Count = 6, d.SignalDevices.Count = 7;
    d.ControlSupplies.Count = 8, d.PowerJunctions.Count = 9, d.ControlJunctions.Count = 10;
    d.Memories.Count = 11, d.Sequencers.Count = 12, d.TextLabels.Count = 13;
    // Then the tables of the extension section, each one record for each table before it.
    d.ForEachTable([](auto& table, TableId id) {
        if (IsExtensionTable(id)) table.Count = static_cast<std::int16_t>(static_cast<int>(id) + 1);
    });

    int visited = 0;
    d.ForEachTable([&visited](const auto& table, TableId id) {
        EXPECT_EQ(static_cast<int>(id), visited);
        EXPECT_EQ(table.Count, visited + 1) << TableKey(id);
        ++visited;
    });
    EXPECT_EQ(visited, kTableCount);

    // The header counts the thirteen tables only.
    const std::vector<std::uint8_t> bytes = EncodeDiagram(d);
    for (int i = 0; i < kFileTableCount; ++i) {
        std::int16_t count;
        std::memcpy(&count, bytes.data() + 2 * i, 2);
        EXPECT_EQ(count, i + 1) << TableKey(static_cast<TableId>(i));
    }
    // Every table full: 30 header bytes and the thirteen tables' records.
    EXPECT_EQ(MaxDiagramBytes(), 48790u);
}

TEST(DiagramFile, SaveAndLoadRestoreEveryField) {
    TempDir dir;
    auto saved = std::make_unique<DocumentState>();
    saved->Doc = *SampleDiagram();
    saved->Modified = true;
    const std::string path = dir.File("schema.zrw");
    ASSERT_TRUE(SaveDiagram(*saved, path));
    EXPECT_FALSE(saved->Modified);
    EXPECT_EQ(saved->DocumentPath, path);

    auto loaded = std::make_unique<DocumentState>();
    ClearDocument(loaded->Doc);
    loaded->Modified = true;
    ASSERT_TRUE(LoadDiagram(*loaded, path));
    EXPECT_FALSE(loaded->Modified);
    EXPECT_EQ(loaded->DocumentPath, path);
    EXPECT_TRUE(SameBytes(saved->Doc, loaded->Doc));
    // Simulation states come back as saved.
    EXPECT_EQ(loaded->Doc.Valves[1].SpoolPosition, 2);
    EXPECT_EQ(loaded->Doc.ControlLines[1].LineState, PressureState::Undetermined);
    EXPECT_EQ(loaded->Doc.Cylinders[1].RodPosition, 5);
    EXPECT_EQ(loaded->Doc.Sequencers[1].CurrentStep, 2);
    EXPECT_EQ(ReadAll(path), EncodeDiagram(saved->Doc));
}

TEST(DiagramFile, PaddingAndReservedBytesAreWrittenAsZero) {
    auto doc = SampleDiagram();
    auto clean = EncodeDiagram(*doc);
    // Fill every padding byte and the bytes past the label's text with noise.
    doc->Cylinders[1].Padding[1] = 0xAA;
    doc->Valves[1].Padding4[0] = 0xAA;
    doc->ValveActuators[1].Padding[0] = 0xAA;
    doc->PowerLines[1].Padding3[1] = 0xAA;
    doc->PowerLines[1].Origin.Padding = 0xAA;
    doc->SignalDevices[1].Reserved[5] = 0xAA;
    doc->ControlJunctions[1].Padding[2] = 0xAA;
    doc->Memories[1].Padding[0] = 0xAA;
    doc->Sequencers[1].Padding1[0] = 0xAA;
    doc->TextLabels[1].Text[16] = 'Z';
    doc->TextLabels[1].Padding[2] = 0xAA;
    EXPECT_EQ(EncodeDiagram(*doc), clean);

    // Reserved header words are ignored on reading and written back as zero.
    auto bytes = clean;
    bytes[26] = 7, bytes[29] = 9;
    auto loaded = EmptyDocument();
    ASSERT_TRUE(DecodeDiagram(bytes, *loaded));
    EXPECT_EQ(EncodeDiagram(*loaded), clean);
}

TEST(DiagramFile, ExtraBytesAfterTheLastRecordAreIgnored) {
    auto doc = SampleDiagram();
    auto bytes = EncodeDiagram(*doc);
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    auto loaded = EmptyDocument();
    ASSERT_TRUE(DecodeDiagram(bytes, *loaded));
    EXPECT_TRUE(SameBytes(*doc, *loaded));
}

TEST(DiagramFile, SlotsAboveTheNewCountsKeepWhatTheyHeld) {
    auto doc = SampleDiagram();
    const auto lineSlot = doc->ControlLines.Slots[10];
    ASSERT_TRUE(DecodeDiagram(Header({}), *doc));
    EXPECT_EQ(doc->ControlLines.Slots[10].LineState, lineSlot.LineState);
    EXPECT_EQ(doc->Valves.Slots[0].SpoolPosition, 2);  // the sample's valve, now above the count
}

struct DamageCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* message;  // what the refusal must say
};

TEST(DiagramFile, DamagedFilesAreRefusedAndChangeNothing) {
    auto sample = SampleDiagram();
    const auto good = EncodeDiagram(*sample);
    auto setI16 = [](std::vector<std::uint8_t>& b, std::size_t at, std::int16_t v) {
        std::memcpy(b.data() + at, &v, 2);
    };
    // Offsets inside the sample's file image.
    const std::size_t cylinders = 30, valves = cylinders + 32, actuators = valves + 84,
                      powerLines = actuators + 2 * 12, controlLines = powerLines + 2 * 116,
                      supplies = controlLines + 4 * 116, devices = supplies + 8,
                      controlSupplies = devices + 3 * 44, powerJunctions = controlSupplies + 8,
                      controlJunctions = powerJunctions + 12, memories = controlJunctions + 12,
                      sequencers = memories + 48, labels = sequencers + 212;
    ASSERT_EQ(good.size(), labels + 32);

    const std::vector<DamageCase> cases = {
        {"header cut short", [](auto& b) { b.resize(20); }, "Lecture au-delà de la fin de fichier"},
        {"negative count", [&](auto& b) { setI16(b, 0, -1); },
         "table des vérins, -1 enregistrements"},
        {"count above capacity", [&](auto& b) { setI16(b, 22, 6); },
         "table des séquenceurs, 6 enregistrements annoncés (de 0 à 5 possibles)"},
        {"huge count", [&](auto& b) { setI16(b, 8, 32767); }, "table des lignes de commande"},
        {"file ends inside a table", [&](auto& b) { b.resize(controlLines + 116 + 10); },
         "Lecture au-delà de la fin de fichier : le fichier s'arrête dans la table des lignes de "
         "commande (enregistrement 2 sur 4)"},
        {"file ends before the last label", [&](auto& b) { b.resize(labels + 31); },
         "table des textes (enregistrement 1 sur 1)"},
        {"line with 12 points", [&](auto& b) { setI16(b, powerLines + 116 + 8, 12); },
         "table des lignes de puissance, enregistrement 2 : nombre de points 12"},
        {"line with negative point count", [&](auto& b) { setI16(b, controlLines + 8, -2); },
         "enregistrement 1 : nombre de points -2"},
        {"text of 17 characters", [&](auto& b) { b[labels + 12] = 17; },
         "table des textes, enregistrement 1 : texte de 17 caractères (au plus 16)"},
        {"sequencer of 1 step", [&](auto& b) { b[sequencers + 209] = 1; }, "nombre d'étapes 1"},
        {"sequencer of 9 steps", [&](auto& b) { b[sequencers + 209] = 9; }, "nombre d'étapes 9"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = good;
        c.damage(bytes);
        auto doc = SampleDiagram();
        AddCylinder(*doc, CylinderKind::Vertical, 1,
                    1);  // differs from the file, so a partial read would show
        const auto before = ImageOf(*doc);
        const Status s = DecodeDiagram(bytes, *doc);
        ASSERT_FALSE(s);
        EXPECT_NE(s.Message().find(c.message), std::string::npos) << s.Message();
        EXPECT_EQ(ImageOf(*doc), before);
    }
}

// A section after the sample's last record: every way it can be damaged, or too new to read,
// refuses the whole file and leaves the document as it was.
TEST(DiagramFile, DamagedOrNewerSectionsAreRefusedAndChangeNothing) {
    using test::Chunk;
    using test::EndsPayload;
    using test::SectionBytes;
    const auto good = EncodeDiagram(*SampleDiagram());
    const std::vector<std::uint8_t> noEnds = EndsPayload({});
    const struct {
        const char* name;
        std::vector<std::uint8_t> section;
        std::string message;
    } cases[] = {
        {"section header cut short",
         {'Z', 'R', 'W', 'X', 1},
         "Lecture au-delà de la fin de fichier : l'en-tête de la section d'extension est "
         "incomplet."},
        {"newer version", SectionBytes(2, {}),
         "Section d'extension en version 2 : ce fichier demande une version plus récente de "
         "Zarn."},
        {"version 0", SectionBytes(0, {}), "Fichier endommagé : section d'extension, version 0."},
        {"chunk header cut short",
         [] {
             auto b = SectionBytes(1, {});
             b.insert(b.end(), {'a', 'b', 'c', 'd', 9});
             return b;
         }(),
         "Lecture au-delà de la fin de fichier : l'en-tête du bloc 1 de la section d'extension "
         "est incomplet."},
        {"chunk running past the end",
         [] {
             auto b = SectionBytes(1, {{"abcd", {1, 2, 3}}});
             b[6 + 4] = 100;  // the length's low byte
             return b;
         }(),
         "Lecture au-delà de la fin de fichier : le bloc « abcd » de la section d'extension "
         "annonce 100 octets, il en reste 3."},
        {"tag of control bytes", SectionBytes(1, {{std::string("\x1b[2J", 4), {}}}),
         "Fichier endommagé : section d'extension, bloc 1 : étiquette « \\u001B[2J » illisible."},
        {"tag starting with a digit", SectionBytes(1, {{"abcd", {}}, {"1abc", {}}}),
         "bloc 2 : étiquette « 1abc » illisible."},
        {"unknown chunk that may not be dropped", SectionBytes(1, {{"Abcd", {}}}),
         "Bloc « Abcd » inconnu, sans lequel ce schéma ne peut être lu : ce fichier demande une "
         "version plus récente de Zarn."},
        {"unknown table", SectionBytes(1, {{"TABL", test::TableHeader("zzz", 1, 20)}}),
         "Table « zzz » inconnue de cette version : ce fichier demande une version plus récente "
         "de Zarn."},
        {"table chunk too short for its header", SectionBytes(1, {{"TABL", {9, 'a'}}}),
         "Fichier endommagé : section d'extension, bloc « TABL » de 2 octets, trop court pour "
         "son en-tête."},
        {"ends chunk of a length no ends fill", SectionBytes(1, {{"ENDS", {1, 0, 3}}}),
         "Fichier endommagé : section d'extension, bloc « ENDS » de 3 octets, qui ne tiennent "
         "pas en fins de ligne de 9 octets."},
        {"end in a table of no lines",
         SectionBytes(1, {{"ENDS", EndsPayload({{5, 0, 1, 30, 1, 1}})}}),
         "fin de ligne 1 du bloc « ENDS » : table 5, qui n'est pas une table de lignes."},
        {"end neither origin nor end",
         SectionBytes(1, {{"ENDS", EndsPayload({{3, 2, 1, 30, 1, 1}})}}),
         "extrémité 2 (0 pour l'origine, 1 pour la fin)."},
        {"end to a kind of no extension table",
         SectionBytes(1, {{"ENDS", EndsPayload({{4, 1, 1, 99, 1, 1}})}}),
         "fin de ligne 1 du bloc « ENDS » : type d'élément 99, qui n'est celui d'aucune table de "
         "la section."},
        {"two ends chunks", SectionBytes(1, {{"ENDS", noEnds}, {"ENDS", noEnds}}),
         "Fichier endommagé : section d'extension, bloc « ENDS » donné deux fois."},
        {"section beyond its bound",
         SectionBytes(1, {{"abcd", std::vector<std::uint8_t>(kMaxSectionBytes, 0)}}),
         "Fichier trop volumineux pour un schéma : section d'extension de plus de 1048576 "
         "octets."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = good;
        bytes.insert(bytes.end(), c.section.begin(), c.section.end());
        auto doc = SampleDiagram();
        AddCylinder(*doc, CylinderKind::Vertical, 1, 1);  // differs from the file
        const auto before = ImageOf(*doc);
        FileLeftovers leftovers;
        leftovers.TrailingBytes = 7;
        const Status s = DecodeDiagram(bytes, *doc, &leftovers);
        ASSERT_FALSE(s);
        EXPECT_NE(s.Message().find(c.message), std::string::npos) << s.Message();
        EXPECT_EQ(ImageOf(*doc), before);
        EXPECT_EQ(leftovers.TrailingBytes, 7u) << "a refusal reports no leftovers";
    }
}

// What follows the last table and is no section, and the chunks a reader may drop, are read past
// with a warning, and a save does not write them back.
TEST(DiagramFile, WhatTheDiagramDoesNotHoldIsReportedAndNotSavedAgain) {
    using test::SectionBytes;
    const auto good = EncodeDiagram(*SampleDiagram());
    const std::string unread =
        "Ce fichier contient des données que cette version de Zarn ne lit pas : ";
    const struct {
        const char* name;
        std::vector<std::uint8_t> tail;
        std::string warning;  // empty: none
    } cases[] = {
        {"nothing after the tables", {}, ""},
        {"a known section only", SectionBytes(1, {{"ENDS", test::EndsPayload({})}}), ""},
        {"bytes that are no section",
         {1, 2, 3, 4, 5},
         unread +
             "5 octets après la dernière table. Elles seront perdues si le schéma est enregistré "
             "dans ce fichier."},
        {"one byte", {0}, unread + "1 octet après la dernière table."},
        {"the start of a magic word", {'Z', 'R', 'W'}, unread + "3 octets après"},
        {"chunks that may be dropped",
         SectionBytes(
             1, {{"abcd", {1}}, {"ENDS", test::EndsPayload({})}, {"abcd", {}}, {"zyx1", {2, 2}}}),
         unread + "les blocs « abcd » et « zyx1 » de la section d'extension. Elles seront"},
        {"one such chunk", SectionBytes(1, {{"note", {}}}), unread + "le bloc « note » de la"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = good;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        auto doc = EmptyDocument();
        FileLeftovers leftovers;
        ASSERT_TRUE(DecodeDiagram(bytes, *doc, &leftovers));
        EXPECT_EQ(EncodeDiagram(*doc), good);
        EXPECT_EQ(leftovers.Empty(), c.warning.empty());
        const std::string warning = LeftoversWarning(leftovers);
        EXPECT_EQ(warning.rfind(c.warning, 0), 0u) << warning;
        if (!leftovers.Empty()) {
            EXPECT_EQ(LeftoversQuestion(leftovers).rfind(unread, 0), 0u);
        }
    }

    // Bytes beyond what a file is read up to: the warning says there are more.
    TempDir dir;
    auto bytes = good;
    bytes.resize(good.size() + MaxDiagramBytes() + kMaxSectionBytes, 0x55);
    WriteAll(dir.File("long.zrw"), bytes);
    auto doc = EmptyDocument();
    FileLeftovers leftovers;
    ASSERT_TRUE(ReadDiagramFile(dir.File("long.zrw"), *doc, &leftovers));
    EXPECT_TRUE(leftovers.TrailingCut);
    EXPECT_NE(LeftoversWarning(leftovers).find(": plus de "), std::string::npos);
}

// A diagram of the thirteen tables never gets a section: the examples, the sample and every
// diagram of random records keep the bytes of the fixed part alone, whatever their line ends
// name.
TEST(DiagramFile, DiagramsOfTheThirteenTablesGetNoSection) {
    std::vector<std::unique_ptr<Document>> docs;
    for (const auto& e : fs::directory_iterator(ZARN_EXAMPLES_DIR)) {
        if (e.path().extension() != ".json") continue;
        docs.push_back(EmptyDocument());
        ASSERT_TRUE(ReadDiagramJson(test::ReadText(e.path().string()), *docs.back()));
    }
    docs.push_back(SampleDiagram());
    std::mt19937 random(20261218);
    for (int round = 0; round < 20; ++round) {
        docs.push_back(EmptyDocument());
        test::FillAtRandom(*docs.back(), random, round % 2 == 0);
    }
    for (const auto& doc : docs) {
        // Only a build with extension tables has a diagram beyond the thirteen.
        bool extended = HasExtensionRecords(*doc);
        for (const LineRecord& line : doc->PowerLines)
            extended |= IsExtensionEnd(line.Origin) || IsExtensionEnd(line.End);
        for (const LineRecord& line : doc->ControlLines)
            extended |= IsExtensionEnd(line.Origin) || IsExtensionEnd(line.End);
        if (extended) continue;
        std::size_t fixedPart = kHeaderBytes;
        ForEachFileTable(*doc, [&fixedPart](const auto& table, TableId) {
            fixedPart += sizeof(typename std::decay_t<decltype(table)>::RecordType) *
                         static_cast<std::size_t>(std::clamp<int>(table.Count, 0, table.kCapacity));
        });
        const auto bytes = EncodeDiagram(*doc);
        EXPECT_EQ(bytes.size(), fixedPart);
        auto back = EmptyDocument();
        ASSERT_TRUE(DecodeDiagram(bytes, *back));
        EXPECT_EQ(EncodeDiagram(*back), bytes);
    }
}

TEST(DiagramFile, FailedLoadKeepsDocumentPathAndModified) {
    TempDir dir;
    auto state = std::make_unique<DocumentState>();
    state->Doc = *SampleDiagram();
    state->Modified = true;
    state->DocumentPath = "avant.zrw";
    const auto before = EncodeDiagram(state->Doc);

    const Status missing = LoadDiagram(*state, dir.File("absent.zrw"));
    EXPECT_EQ(missing.Message(), "Fichier introuvable");
    WriteAll(dir.File("court.zrw"), {1, 0});
    const Status shortFile = LoadDiagram(*state, dir.File("court.zrw"));
    EXPECT_NE(shortFile.Message().find("Lecture au-delà de la fin de fichier"), std::string::npos);
    const Status folder = LoadDiagram(*state, dir.Path().string());
    EXPECT_EQ(folder.Message(), "Ce n'est pas un fichier ordinaire (dossier)");

    EXPECT_TRUE(state->Modified);
    EXPECT_EQ(state->DocumentPath, "avant.zrw");
    EXPECT_EQ(EncodeDiagram(state->Doc), before);
}

TEST(DiagramFile, ReadOnlyDiagramOpens) {
    TempDir dir;
    const std::string path = dir.File("protege.zrw");
    WriteAll(path, EncodeDiagram(*SampleDiagram()));
    SetPermissions(path, 0444);
    auto state = std::make_unique<DocumentState>();
    EXPECT_TRUE(LoadDiagram(*state, path));
    EXPECT_EQ(state->Doc.Cylinders.Count, 1);
}

TEST(DiagramFile, FailedSaveLeavesTheEarlierFileAndNoStrayFile) {
    TempDir dir;
    auto state = std::make_unique<DocumentState>();
    state->Doc = *SampleDiagram();
    state->Modified = true;
    state->DocumentPath = "avant.zrw";

    // The target is a folder: refused before anything is written.
    const std::string folder = dir.File("dossier.zrw");
    std::filesystem::create_directory(folder);
    WriteAll(folder + "/dedans", {1, 2, 3});
    EXPECT_FALSE(SaveDiagram(*state, folder));
    // The folder does not exist: the temporary file cannot even be created.
    const Status noFolder = SaveDiagram(*state, dir.File("absent/schema.zrw"));
    EXPECT_EQ(noFolder.Message(), "Fichier introuvable");

    EXPECT_TRUE(state->Modified);
    EXPECT_EQ(state->DocumentPath, "avant.zrw");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"dossier.zrw"});
    EXPECT_EQ(ReadAll(folder + "/dedans"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(DiagramFile, SaveReplacesTheFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir.File("schema.zrw");
    WriteAll(path, std::vector<std::uint8_t>(500, 0xFF));
    SetPermissions(path, 0640);
    auto state = std::make_unique<DocumentState>();
    state->Doc = *SampleDiagram();
    ASSERT_TRUE(SaveDiagram(*state, path));
    EXPECT_EQ(ReadAll(path), EncodeDiagram(state->Doc));
#ifndef _WIN32
    // Windows keeps no group and others' bits.
    EXPECT_EQ(PermissionsOf(path), 0640u);
#endif
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::span<const std::uint8_t> BytesOf(const std::vector<std::uint8_t>& v) {
    return v;
}

// The temporary files of saves in `folder`.
std::vector<std::string> TemporariesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names = NamesIn(folder);
    std::erase_if(names, [](const std::string& name) { return !IsTemporaryNamePart(name); });
    return names;
}

// Saves in the scope name their temporary file from the start, as on a file system without
// nameless files (FAT, most FUSE folders).
class NamedTemporaries {
  public:
    NamedTemporaries() : before_(UseNamedTemporaries(true)) {}
    ~NamedTemporaries() { UseNamedTemporaries(before_); }
    NamedTemporaries(const NamedTemporaries&) = delete;
    NamedTemporaries& operator=(const NamedTemporaries&) = delete;

  private:
    bool before_;
};

TEST(AtomicSave, ThroughASymbolicLinkTheTargetIsWrittenAndTheLinkKept) {
    const std::vector<std::uint8_t> fresh = {1, 2, 3};
    const fs::path relative = fs::path("ailleurs") / "vrai.zrw";
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "existing target" : "dangling link");
        TempDir dir;
        fs::create_directory(dir.File("ailleurs"));
        const std::string target = dir.File("ailleurs/vrai.zrw");
        if (targetExists) WriteAll(target, {9, 9});
        if (!test::MakeSymlink(relative, dir.File("lien.zrw"))) GTEST_SKIP() << test::kNoSymlinks;

        ASSERT_TRUE(WriteFileAtomically(dir.File("lien.zrw"), BytesOf(fresh)));
        EXPECT_TRUE(fs::is_symlink(dir.File("lien.zrw")));
        EXPECT_EQ(fs::read_symlink(dir.File("lien.zrw")), relative);
        EXPECT_EQ(ReadAll(target), fresh);
        EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"ailleurs", "lien.zrw"}));
        EXPECT_EQ(NamesIn(dir.File("ailleurs")), std::vector<std::string>{"vrai.zrw"});
    }
}

TEST(AtomicSave, ReadOnlyFileIsRefusedAndLeftAsItWas) {
    TempDir dir;
    const std::string path = dir.File("protege.zrw");
    WriteAll(path, {7, 7, 7});
    SetPermissions(path, 0444);
    std::vector<std::string> names = {path};
    const bool linked = test::MakeSymlink("protege.zrw", dir.File("lien.zrw"));
    if (linked) names.push_back(dir.File("lien.zrw"));
    for (const std::string& name : names) {
        const Status saved = WriteFileAtomically(name, BytesOf({1, 2, 3}));
        EXPECT_EQ(saved.Message(), "Accès au fichier refusé") << name;
    }
    EXPECT_EQ(ReadAll(path), (std::vector<std::uint8_t>{7, 7, 7}));
    EXPECT_EQ(PermissionsOf(path), 0444u);
    names = NamesIn(dir.Path());
    if (!linked) {
        EXPECT_EQ(names, std::vector<std::string>{"protege.zrw"});
        GTEST_SKIP() << "through a link: " << test::kNoSymlinks;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"lien.zrw", "protege.zrw"}));
}

// Windows lacks what the next tests need: another user's identity (fork, setuid), a folder whose
// rights refuse writing (it ignores a folder's read-only attribute), a limit on a file's size.
#ifndef _WIN32
// Runs `check` as a user with no rights over the test's files: here when the tests do not run as
// the administrator, else in a child process that gives up the administrator's identity (who may
// write in any folder). Returns what `check` returns, or 100 when the identity cannot be dropped.
int AsOrdinaryUser(const std::function<int()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 101;
    return WEXITSTATUS(status);
}

TEST(AtomicSave, FolderWithoutWritePermissionIsRefused) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);  // the ordinary user may go in
    const std::string folder = dir.File("ferme");
    std::filesystem::create_directory(folder);
    WriteAll(folder + "/schema.zrw", {7});
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const int refused = AsOrdinaryUser([&] {
        const Status saved = WriteFileAtomically(folder + "/schema.zrw", BytesOf({1, 2}));
        return saved.Message() == "Accès au fichier refusé" ? 0 : 1;
    });
    EXPECT_EQ(refused, 0) << "1: saved or another message; 100: identity not dropped";
    EXPECT_EQ(ReadAll(folder + "/schema.zrw"), std::vector<std::uint8_t>{7});
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"schema.zrw"});
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
}

// A write that fails once the temporary file exists: the file-size limit stops it part way.
TEST(AtomicSave, FailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("schema.zrw");
    WriteAll(path, {7, 7});
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status written =
        WriteFileAtomically(path, BytesOf(std::vector<std::uint8_t>(100000, 0xAB)));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(written.Message(), "Fichier trop volumineux");
    EXPECT_EQ(ReadAll(path), (std::vector<std::uint8_t>{7, 7}));
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"schema.zrw"});
}
#endif

// A read takes the whole file up to the limit, whatever its size against the buffer it starts
// with and the steps by which that grows; past the limit it stops there.
TEST(ReadFile, ReadsEverySizeWholeUpToTheLimit) {
    test::TempDir dir;
    const std::size_t limit = 20000;
    for (const std::size_t size :
         {0u, 1u, 4095u, 4096u, 4097u, 8193u, 19999u, 20000u, 20001u, 50000u}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const std::string path = dir.File("f" + std::to_string(size));
        test::WriteAll(path, bytes);
        std::vector<std::uint8_t> read;
        ASSERT_TRUE(ReadFileBytes(path, limit, read));
        bytes.resize(std::min(size, limit));
        EXPECT_EQ(read, bytes);
    }
}

// Only regular files are read: a pipe would wait for a writer for ever and a device never ends.
// The read returns at once, whatever the kind of file, and the document stays as it was.
TEST(HostileFiles, OnlyRegularFilesAreRead) {
    TempDir dir;
    const std::string notRegular = "Ce n'est pas un fichier ordinaire (périphérique ou tube)";
#ifdef _WIN32
    // The null device, which answers to its name in every folder.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"NUL", notRegular},
        {dir.Path().string(), "Ce n'est pas un fichier ordinaire (dossier)"},
    };
#else
    const std::string fifo = dir.File("tube.zrw");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("tube.zrw", dir.File("lien.zrw"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {fifo, notRegular},
        {dir.File("lien.zrw"), notRegular},
        {"/dev/zero", notRegular},
        {"/dev/null", notRegular},
        {dir.Path().string(), "Ce n'est pas un fichier ordinaire (dossier)"},
    };
#endif
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        auto state = std::make_unique<DocumentState>();
        state->Doc = *SampleDiagram();
        state->DocumentPath = "avant.zrw";
        const Status loaded = LoadDiagram(*state, path);
        EXPECT_EQ(loaded.Message(), message);
        EXPECT_TRUE(SameBytes(state->Doc, *SampleDiagram()));
        EXPECT_EQ(state->DocumentPath, "avant.zrw");
    }
}

// What a save may not replace, or cannot name: each refusal leaves every file as it was and no
// temporary file behind.
TEST(HostileFiles, SaveReplacesOnlyRegularFilesAndNamesEachRefusal) {
    TempDir dir;
    const std::string notRegular = "Ce n'est pas un fichier ordinaire (périphérique ou tube)";
    std::vector<std::pair<std::string, std::string>> cases;
#ifdef _WIN32
    cases.push_back({"NUL", notRegular});
#else
    ASSERT_EQ(::mkfifo(dir.File("tube").c_str(), 0600), 0);
    fs::create_symlink("tube", dir.File("vers-tube.zrw"));
    // The process's standard output, whatever it was redirected to: a rename would replace the
    // file the shell writes into.
    fs::create_symlink("/dev/stdout", dir.File("vers-sortie.jsonl"));
    fs::create_symlink("/proc/self/fd", dir.File("descripteurs"));
    cases = {
        {dir.File("tube"), notRegular},
        {dir.File("vers-tube.zrw"), notRegular},
        {"/dev/stdout", notRegular},
        {"/dev/fd/1", notRegular},
        {"/proc/self/fd/2", notRegular},
        {dir.File("vers-sortie.jsonl"), notRegular},
        {dir.File("descripteurs/1"), notRegular},
        {"/dev/nouveau.zrw", notRegular},
    };
#endif
    const bool linked = test::MakeSymlink("boucle-b.zrw", dir.File("boucle-a.zrw")) &&
                        test::MakeSymlink("boucle-a.zrw", dir.File("boucle-b.zrw"));
    if (linked) cases.push_back({dir.File("boucle-a.zrw"), "Trop de liens symboliques imbriqués"});
    cases.push_back({dir.File(std::string(256, 'n')), "Nom de fichier trop long"});
    const std::vector<std::string> before = NamesIn(dir.Path());
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(WriteFileAtomically(path, BytesOf({1, 2, 3})).Message(), message);
    }
    EXPECT_EQ(NamesIn(dir.Path()), before);
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::lstat(dir.File("tube").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
#endif
    if (!linked) GTEST_SKIP() << "a loop of links: " << test::kNoSymlinks;
}

// Nor has Windows a fork, to kill a save part way, or owners' and groups' numbers to keep.
#ifndef _WIN32
// A save killed while it writes leaves the earlier file whole and nothing else: the file being
// written has no name until it replaces the target.
TEST(AtomicSave, AKilledSaveLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.File("schema.zrw");
    WriteAll(path, {7, 7});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file;
        if (file.Open(path) && file.Write(std::string(1 << 20, 'x'))) ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save did not start";
    EXPECT_EQ(ReadAll(path), (std::vector<std::uint8_t>{7, 7}));
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"schema.zrw"});
}

// Starts saves of `paths` in a child process, open together as zarn-cli's outputs are during a
// run, which writes a megabyte in each and is killed before they end.
void KillSavesMidway(const std::vector<std::string>& paths) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<AtomicFile> files(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (!files[i].Open(paths[i]) || !files[i].Write(std::string(1 << 20, 'x'))) ::_exit(1);
        }
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saves did not start";
}

// Where the temporary file has a name while it is written, killed saves leave theirs; the next
// save into the folder removes them (so a run killed again and again leaves only its last one's),
// and the files the killed saves were writing stay as they were.
TEST(AtomicSave, TheNextSaveRemovesTheTemporaryFilesOfKilledSaves) {
    TempDir dir;
    const NamedTemporaries named;
    const std::vector<std::string> outputs = {dir.File("trace.jsonl"), dir.File("r.json"),
                                              dir.File("ph.svg")};
    WriteAll(outputs[0], {7, 7});
    for (int kill = 0; kill < 3; ++kill) {
        KillSavesMidway(outputs);
        ASSERT_EQ(TemporariesIn(dir.Path()).size(), outputs.size()) << kill;
    }
    ASSERT_TRUE(WriteFileAtomically(dir.File("schema.zrw"), BytesOf({1})));
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"schema.zrw", "trace.jsonl"}));
    EXPECT_EQ(ReadAll(outputs[0]), (std::vector<std::uint8_t>{7, 7}));
}

// A save that writes a long time in another process: it writes a first part, waits for the word
// of the test, then writes the rest and puts the file in place.
class SaveInAnotherProcess {
  public:
    explicit SaveInAnotherProcess(const std::string& path) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            AtomicFile file;
            char word = 0;
            const bool begun = file.Open(path) && file.Write("début ");
            if (!begun || ::write(ready[1], "!", 1) != 1 || ::read(go[0], &word, 1) != 1)
                ::_exit(1);
            ::_exit(file.Write("fin") && file.Commit() ? 0 : 2);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char word = 0;
        begun_ = child_ > 0 && ::read(ready[0], &word, 1) == 1;
        ::close(ready[0]);
    }
    bool Begun() const { return begun_; }
    // Lets the save end; true when it put the file in place.
    bool Finish() {
        int status = 0;
        return ::write(go_, "!", 1) == 1 && ::waitpid(child_, &status, 0) == child_ &&
               WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~SaveInAnotherProcess() {
        if (go_ >= 0) ::close(go_);
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
    }
    SaveInAnotherProcess(const SaveInAnotherProcess&) = delete;
    SaveInAnotherProcess& operator=(const SaveInAnotherProcess&) = delete;

  private:
    pid_t child_ = -1;
    int go_ = -1;
    bool begun_ = false;
};

// The temporary file of a save still writing, in another process, is never taken for one left
// behind, however old it looks: the saves meanwhile leave it, and it is put in place whole.
TEST(AtomicSave, ATemporaryFileBeingWrittenElsewhereIsLeftToItsSave) {
    TempDir dir;
    const NamedTemporaries named;
    const std::string path = dir.File("long.jsonl");
    SaveInAnotherProcess writer(path);
    ASSERT_TRUE(writer.Begun());
    const std::vector<std::string> temporaries = TemporariesIn(dir.Path());
    ASSERT_EQ(temporaries.size(), 1u);
    fs::last_write_time(dir.File(temporaries[0]),
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    ASSERT_TRUE(WriteFileAtomically(dir.File("r.json"), BytesOf({1})));
    ASSERT_TRUE(WriteFileAtomically(dir.File("r.json"), BytesOf({2})));
    EXPECT_EQ(TemporariesIn(dir.Path()), temporaries);
    ASSERT_TRUE(writer.Finish());
    const std::string written = "début fin";
    EXPECT_EQ(ReadAll(path), std::vector<std::uint8_t>(written.begin(), written.end()));
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"long.jsonl", "r.json"}));
}

// Processes saving into one folder at once each remove what they take for left behind, which is
// never a temporary file another one has just made and is about to lock: every save succeeds.
TEST(AtomicSave, ConcurrentSavesIntoOneFolderAllSucceed) {
    TempDir dir;
    const NamedTemporaries named;
    constexpr int kProcesses = 4, kSaves = 300;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string path = dir.File("sortie-" + std::to_string(p) + ".json");
            for (int i = 0; i < kSaves; ++i) {
                if (!WriteFileAtomically(path, BytesOf({static_cast<std::uint8_t>(i)}))) ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_EQ(NamesIn(dir.Path()).size(), static_cast<std::size_t>(kProcesses));
    EXPECT_TRUE(TemporariesIn(dir.Path()).empty());
}

// The administrator saving a user's file leaves it the user's, readable to them as before.
TEST(AtomicSave, ASaveByTheAdministratorKeepsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the administrator";
    TempDir dir;
    const std::string path = dir.File("eleve.zrw");
    WriteAll(path, {1});
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, BytesOf({2, 3})));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadAll(path), (std::vector<std::uint8_t>{2, 3}));
}
#endif

// The saves of one process that are open together, as zarn-cli's trace, result and phase diagram
// are for the whole run, each keep their temporary file until they end.
TEST(AtomicSave, SavesOpenTogetherInAFolderKeepTheirTemporaryFiles) {
    TempDir dir;
    const NamedTemporaries named;
    std::vector<AtomicFile> files(3);
    const std::vector<std::string> names = {"ph.svg", "r.json", "trace.jsonl"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(files[i].Open(dir.File(names[i])));
        ASSERT_TRUE(files[i].Write(names[i]));
        EXPECT_EQ(TemporariesIn(dir.Path()).size(), i + 1);
    }
    ASSERT_TRUE(WriteFileAtomically(dir.File("autre.zrw"), BytesOf({1})));
    EXPECT_EQ(TemporariesIn(dir.Path()).size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(files[i].Commit()) << names[i];
        EXPECT_EQ(ReadAll(dir.File(names[i])),
                  std::vector<std::uint8_t>(names[i].begin(), names[i].end()));
    }
    EXPECT_EQ(NamesIn(dir.Path()),
              (std::vector<std::string>{"autre.zrw", "ph.svg", "r.json", "trace.jsonl"}));
}

// What a save removes as left behind is only a regular file of the user's own, with no other
// name, whose name is exactly that of the program's temporary files. A link, a pipe, a folder,
// another user's file or a name that is not quite the program's stay, and so does what a link or
// another name reaches; a pipe is not waited on.
TEST(HostileFiles, ASaveRemovesOnlyItsOwnTemporaryFilesLeftBehind) {
    TempDir dir;
    const std::string kept = dir.File("garde.zrw");
    WriteAll(kept, {4, 2});
    const auto file = [&](const std::string& name) { WriteAll(dir.File(name), {9}); };
    struct Case {
        std::string name;
        std::function<void(const std::string&)> make;
        bool removed;
    };
    std::vector<Case> cases = {
        {".zarn-00a1b2", file, true},
        {".zarn-ffffff", file, true},
        {".zarn-00C1D2", file, false},
        {".ZARN-00c1d3", file, false},
        {".zarn-00c1d", file, false},
        {".zarn-00c1d45", file, false},
        {".zarn-00c1dg", file, false},
        {"zarn-00c1d6", file, false},
        {".zarn-00c1d7.zrw", file, false},
        {".zarn-00b1b1", [&](const std::string& name) { fs::create_directory(dir.File(name)); },
         false},
        {".zarn-00b1b2",
         [&](const std::string& name) { fs::create_hard_link(kept, dir.File(name)); }, false},
    };
    bool linked = test::MakeSymlink("garde.zrw", dir.File(".zarn-00b1b3"));
    linked = linked && test::MakeSymlink(".zarn-00b1b5", dir.File(".zarn-00b1b4"));
    if (linked) {
        // Made above; the second one leads nowhere.
        cases.push_back({".zarn-00b1b3", nullptr, false});
        cases.push_back({".zarn-00b1b4", nullptr, false});
    }
#ifndef _WIN32
    cases.push_back(
        {".zarn-00b1b6",
         [&](const std::string& name) { ASSERT_EQ(::mkfifo(dir.File(name).c_str(), 0600), 0); },
         false});
    const bool administrator = ::geteuid() == 0;
    if (administrator) {
        cases.push_back({".zarn-00b1b7",
                         [&](const std::string& name) {
                             file(name);
                             ASSERT_EQ(::chown(dir.File(name).c_str(), 4321, 4321), 0);
                         },
                         false});
    }
#endif
    for (const Case& c : cases) {
        if (c.make) c.make(c.name);
    }
    const NamedTemporaries named;
    ASSERT_TRUE(WriteFileAtomically(dir.File("schema.zrw"), BytesOf({1})));

    for (const Case& c : cases) {
        std::error_code error;
        EXPECT_EQ(!fs::exists(fs::symlink_status(dir.File(c.name), error)), c.removed) << c.name;
    }
    EXPECT_EQ(ReadAll(kept), (std::vector<std::uint8_t>{4, 2}));
    if (!linked) GTEST_SKIP() << "links answering to the name: " << test::kNoSymlinks;
#ifndef _WIN32
    if (!administrator) GTEST_SKIP() << "another user's file: needs the administrator";
#endif
}

// A name at the length limit leaves no room for a temporary name built from it.
TEST(HostileFiles, NamesAtTheLengthLimitAreSaved) {
    TempDir dir;
    for (const std::size_t length : {250u, 255u}) {
        const std::string path = dir.File(std::string(length - 4, 's') + ".zrw");
        SCOPED_TRACE(length);
        ASSERT_TRUE(WriteFileAtomically(path, BytesOf({4, 5})));
        ASSERT_TRUE(WriteFileAtomically(path, BytesOf({6})));
        EXPECT_EQ(ReadAll(path), std::vector<std::uint8_t>{6});
    }
    EXPECT_EQ(NamesIn(dir.Path()).size(), 2u);
}

TEST(FileErrors, FrenchMessages) {
    const std::vector<std::pair<int, std::string>> cases = {
        {ENOENT, "Fichier introuvable"},
        {EACCES, "Accès au fichier refusé"},
        {EPERM, "Accès au fichier refusé"},
        {EROFS, "Accès au fichier refusé"},
        {ENOSPC, "Disque plein"},
#ifdef EDQUOT
        {EDQUOT, "Disque plein"},
#endif
        {ELOOP, "Trop de liens symboliques imbriqués"},
        {EILSEQ, "Nom de fichier qui n'est pas un texte valide"},
        {EIO, "Erreur d'entrée-sortie (code 5)"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(FileErrorMessage(code), text) << code;
}

}  // namespace
}  // namespace zarn
