/*
 * Checks the JSON form of a diagram against its binary form, by turning documents into JSON text
 * and back and comparing the results. Two helpers do the conversions for the tests that expect
 * success, while the tests about refusals call the reader or writer directly to inspect the Status
 * and its message. Documents are mostly compared through EncodeDiagram, so a value lost on the way
 * through JSON shows up as differing bytes. The tests cover exact round trips, the layout of the
 * text, defaults for omitted fields, refusal messages, and odd values that are accepted but left
 * for the diagram checker. Each test builds its own documents, and the random ones use fixed
 * seeds, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>

#include "document/constructors.h"
#include "document/diagram_check.h"
#include "document/diagram_file.h"
#include "document/json_codec.h"
#include "document/record_fields.h"
#include "fixtures.h"
#include "random_diagram.h"

namespace zarn {
namespace {

using test::EmptyDocument;
using test::SampleDiagram;

// Records a failed write as a test failure but still returns, because the fatal ASSERT macros
// can't be used in a function that returns a value. After a failure the caller goes on with
// whatever text holds.
std::string ToJson(const Document& doc) {
    std::string text;
    const Status s = WriteDiagramJson(doc, text);
    EXPECT_TRUE(s) << s.Message();
    return text;
}

// Reads into a fresh empty document, so anything in the result comes from the text or from the
// reader's defaults. A refused text fails the test without stopping it, and the document is
// returned all the same.
std::unique_ptr<Document> FromJson(const std::string& text) {
    auto doc = EmptyDocument();
    const Status s = ReadDiagramJson(text, *doc);
    EXPECT_TRUE(s) << s.Message();
    return doc;
}

TEST(DiagramJson, RoundTripGivesTheSameFileBytes) {
    auto doc = SampleDiagram();
    const std::string text = ToJson(*doc);
    // Compares the encoded files rather than two JSON texts: a field the writer forgot would be
    // missing from both texts and go unnoticed, but would change the bytes.
    EXPECT_EQ(EncodeDiagram(*FromJson(text)), EncodeDiagram(*doc));
    // Writing what was read gives the same text again.
    EXPECT_EQ(ToJson(*FromJson(text)), text);
}

TEST(DiagramJson, ShapeOfTheText) {
    auto doc = SampleDiagram();
    const std::string text = ToJson(*doc);
    const char* keys[] = {"cylinders",      "valves",           "valveActuators", "powerLines",
                          "controlLines",   "powerSupplies",    "signalDevices",  "controlSupplies",
                          "powerJunctions", "controlJunctions", "memories",       "sequencers",
                          "textLabels"};
    // Each search starts where the previous key was found, so the tables must appear in exactly
    // this order, not merely be present. Every key must also open an array, even if its table is
    // empty.
    std::size_t at = 0;
    for (const char* k : keys) {
        const auto found = text.find(std::string("\"") + k + "\": [", at);
        ASSERT_NE(found, std::string::npos) << k;
        at = found;
    }
    // Coordinates are written in short decimal form: 307.8 has no exact float, and printing the
    // stored value widened to double would give a long tail of digits instead.
    EXPECT_NE(text.find(R"("PortX":[307.8,448.2])"), std::string::npos);
    EXPECT_NE(text.find(R"("Origin":{"EndKind":3,"EndIndex":1,"EndPort":0})"), std::string::npos);
    EXPECT_NE(text.find(R"("Text":"Vérin A €")"), std::string::npos);
    // Padding and reserved fields must stay out of the text, under any key that contains these
    // words.
    EXPECT_EQ(text.find("Padding"), std::string::npos);
    EXPECT_EQ(text.find("Reserved"), std::string::npos);
    // Valves list their seven ports, lines all eleven points.
    EXPECT_NE(text.find(R"("PortState":[1,0,0,0,0,3,0])"), std::string::npos);
    // Points beyond those in use are written too: three values, then eight zeros, make up the
    // eleven.
    EXPECT_NE(text.find(R"("PointY":[400.0,318.0,318.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0])"),
              std::string::npos);
}

// Sends floats through the JSON in batches, two per power supply, and compares the records bit for
// bit.
TEST(DiagramJson, EveryFloatSurvivesExactly) {
    std::mt19937 random(12345);
    // Edge values come first: both zeros, the smallest subnormals, the smallest normal number, the
    // largest finite ones, and fractions with no exact binary form. 16777217 is 2^24 + 1, which a
    // float can't hold, so the literal itself is already rounded.
    std::vector<float> values = {0.0f,          -0.0f,          1e-45f, -1e-45f, 1.17549435e-38f,
                                 3.4028235e38f, -3.4028235e38f, 0.1f,   7.8f,    532.0f,
                                 16777217.0f,   1.0f / 3};
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns, rather than random numbers in a range, spread the values over all
        // exponents and both signs. Infinities and NaNs are dropped because the writer refuses
        // them.
        auto bits = static_cast<std::uint32_t>(random());
        float f;
        std::memcpy(&f, &bits, 4);
        if (std::isfinite(f)) values.push_back(f);
    }
    auto doc = EmptyDocument();
    for (std::size_t i = 0; i < values.size(); i += 2) {
        // A full table is the signal to convert the batch and check it; the table is then emptied
        // to take the next pair.
        if (doc->PowerSupplies.IsFull()) {
            auto back = FromJson(ToJson(*doc));
            // Records are numbered from 1, so the loop runs up to and including Count.
            for (int k = 1; k <= doc->PowerSupplies.Count; ++k) {
                const auto& a = doc->PowerSupplies[k];
                const auto& b = back->PowerSupplies[k];
                // memcmp tells -0.0 from 0.0, which == would treat as equal.
                ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a.X << " " << a.Y;
            }
            doc->PowerSupplies.Count = 0;
        }
        // The modulo only matters when the number of values is odd: the last one is then paired
        // with values[0] instead of reading past the end.
        AddPowerSupply(*doc, values[i], values[(i + 1) % values.size()]);
    }
}

TEST(DiagramJson, NonFiniteCoordinatesCannotBeWritten) {
    auto doc = SampleDiagram();
    // A single NaN deep inside an otherwise sound diagram is enough to refuse the whole write. The
    // message gives table, record and key, but not the position within the array.
    doc->Memories[1].PortY[2] = std::numeric_limits<float>::quiet_NaN();
    std::string text = "unchanged";
    const Status s = WriteDiagramJson(*doc, text);
    ASSERT_FALSE(s);
    EXPECT_EQ(
        s.Message(),
        "Table « memories », enregistrement 1, clé « PortY » : valeur non finie, que le JSON ne "
        "peut pas représenter.");
    // A failed write must leave the caller's string as it was, with no half-written JSON in it.
    EXPECT_EQ(text, "unchanged");
}

// Builds the same diagram twice, once from JSON holding little more than the required keys and
// once through the constructors, and expects both to agree. This ties the reader's defaults to the
// constructors: a default changed on one side only fails here.
TEST(DiagramJson, LeftOutFieldsGetWhatTheConstructorsGive) {
    const std::string text = R"({
      "cylinders": [{"X": 300, "Y": 400, "CylinderKind": 7}],
      "valves": [{"X": 608, "Y": 85, "ValveType": 6, "LeftActuatorKind": 4, "RightActuatorKind": 5}],
      "powerLines": [{"PointX": [1, 1, 5], "PointY": [2, 8, 8]}],
      "controlLines": [{"PointX": [1, 1], "PointY": [2, 8], "LineState": 1}],
      "signalDevices": [{"X": 100, "Y": 200, "SignalKind": 9}],
      "controlJunctions": [{"X": 1, "Y": 2}],
      "powerJunctions": [{"X": 1, "Y": 2}],
      "memories": [{"X": 100, "Y": 200}],
      "sequencers": [{"X": 370, "Y": 20, "StepCount": 3}],
      "textLabels": [{"X": 3, "Y": 4, "Text": "Cœur"}]
    })";
    auto doc = FromJson(text);

    auto expected = EmptyDocument();
    AddCylinder(*expected, CylinderKind::Vertical, 300, 400);
    // The numbers in the JSON stand for these enumerators: ValveType 6 is V53, and actuator kinds
    // 4 and 5 are PilotLeft and PilotRight. The JSON lists no valveActuators, so the reader has to
    // create the valve's two records itself, as AddValve does.
    AddValve(*expected, ValveType::V53, ActuatorKind::PilotLeft, ActuatorKind::PilotRight, 1, 608,
             85);
    AddSignalDevice(*expected, SignalKind::RollerVertical, 1, 100, 200);
    AddControlJunction(*expected, 1, 2);
    AddPowerJunction(*expected, 1, 2);
    AddMemory(*expected, 1, 100, 200);
    AddSequencer(*expected, 3, 370, 20);
    // The separate coordinate arrays pair up by position: PointX [1, 1, 5] with PointY [2, 8, 8]
    // gives (1,2), (1,8), (5,8). The point count is left out of the JSON and follows from the
    // array length.
    test::AddLine(*expected, true, {{1, 2}, {1, 8}, {5, 8}}, LineEnd{}, LineEnd{});
    test::AddLine(*expected, false, {{1, 2}, {1, 8}}, LineEnd{}, LineEnd{});
    // The power line gives no LineState and must come out Vented, while the control line's
    // explicit 1 must be kept as Pressure.
    expected->PowerLines[1].LineState = PressureState::Vented;
    expected->ControlLines[1].LineState = PressureState::Pressure;
    auto& label = expected->TextLabels[1];
    // The label is filled in by hand, so the height factor of 1 expected for an omitted
    // HeightFactor is spelled out here, and Count is set afterwards.
    label.X = 3, label.Y = 4, label.HeightFactor = 1;
    // Labels are stored in Windows-1252, where œ is the single byte 0x9C, while the JSON carries
    // it as UTF-8.
    SetLabelText(label,
                 "C\x9c"
                 "ur");
    expected->TextLabels.Count = 1;

    EXPECT_EQ(ToJson(*doc), ToJson(*expected));
    EXPECT_EQ(EncodeDiagram(*doc), EncodeDiagram(*expected));
    // Pins the created right actuator to a literal position, 608 + 108 = 716, so that the reader
    // and the constructors can't drift together unnoticed.
    EXPECT_EQ(doc->ValveActuators[2].X, 716.0f);
    EXPECT_EQ(doc->PowerLines[1].Origin.EndKind, kNotAttached);
}

// Actuators created for a valve that names none must go after the listed ones. If they were
// numbered as the valves are read, the first valve would take 1 and 2, and the second valve's
// references would point to the wrong records.
TEST(DiagramJson, ListedActuatorsKeepTheirNumbers) {
    // The valve listed first names no actuators; the second names the two listed records.
    const std::string text = R"({
      "valves": [
        {"X": 0, "Y": 0, "ValveType": 0, "LeftActuatorKind": 0, "RightActuatorKind": 6},
        {"X": 0, "Y": 90, "ValveType": 1, "LeftActuatorKind": 4, "RightActuatorKind": 5,
         "LeftActuator": 1, "RightActuator": 2, "SpoolPosition": 2}],
      "valveActuators": [
        {"X": 0, "Y": 90, "ActuatorKind": 4, "SpoolPosition": 2},
        {"X": 72, "Y": 90, "ActuatorKind": 5, "SpoolPosition": 2}]
    })";
    auto doc = FromJson(text);
    // Two listed records plus two created for the first valve make four. The created ones get
    // numbers 3 and 4, and number 4 carries the first valve's right kind, 6, which is Detent.
    ASSERT_EQ(doc->ValveActuators.Count, 4);
    EXPECT_EQ(doc->Valves[1].LeftActuator, 3);
    EXPECT_EQ(doc->Valves[1].RightActuator, 4);
    EXPECT_EQ(doc->ValveActuators[4].ActuatorKind, ActuatorKind::Detent);
    EXPECT_EQ(doc->Valves[2].LeftActuator, 1);
}

// One text the reader must refuse. The name only labels failures, and message is a fragment to be
// found in the real message, so it may leave out the table or the position. The JSON is a
// std::string because one case has a NUL byte in the middle.
struct RefusalCase {
    const char* name;
    std::string json;
    std::string message;
};

// Feeds the reader one faulty text after another and checks both the wording of the refusal and
// that the target document is left untouched.
TEST(DiagramJson, RefusalsNameTableRecordAndKey) {
    // The required keys of a cylinder, spliced into many cases so that the key under test is the
    // only thing wrong with the record.
    const std::string cyl = R"("X": 1, "Y": 2, "CylinderKind": 3)";
    // Limits are probed just past their edge. Nesting may go four deep (object, table, record,
    // array), so the fifth opening bracket is refused: column 27 in the PortX case, column 5 in
    // the run of brackets. Text length counts characters, not bytes: 18 é are reported as 18,
    // though they take 36 bytes in UTF-8.
    const std::vector<RefusalCase> cases = {
        {"not JSON", "{\n  \"cylinders\": [\n    {,}\n]}", "JSON illisible (ligne 3, colonne"},
        {"not an object", "[1, 2]", "Le JSON d'un schéma doit être un objet, pas un tableau."},
        {"unknown table", R"({"cylindres": []})", "Clé inconnue « cylindres » au premier niveau."},
        {"newer format, with a table of its own",
         R"({"format": 2, "cylinders": [], "gyroscopes": [{}]})",
         "Version de format 2 : ce fichier demande une version plus récente de Zarn."},
        {"format beyond any integer", R"({"format": 18446744073709551615})",
         "Version de format 18446744073709551615 : ce fichier demande une version plus récente"},
        {"format 0", R"({"format": 0})", "Version de format « 0 » inconnue (1 attendu)."},
        {"format as text", R"({"format": "1\u001b"})",
         "Version de format « \"1\\u001b\" » inconnue (1 attendu)."},
        {"format as a fraction", R"({"format": 1.5})", "Version de format « 1.5 » inconnue"},
        {"table not an array", R"({"memories": {}})",
         "Table « memories » : un tableau est attendu, pas un objet."},
        {"record not an object", R"({"memories": [{"X":1,"Y":1}, 3]})",
         "Table « memories », enregistrement 2 : un objet est attendu, pas un nombre."},
        {"unknown key", R"({"cylinders": [{)" + cyl + R"(, "Couleur": 1}]})",
         "Table « cylinders », enregistrement 1, clé « Couleur » : clé inconnue."},
        {"missing key", R"({"cylinders": [{"X": 1, "Y": 2}]})",
         "Table « cylinders », enregistrement 1, clé « CylinderKind » : valeur manquante."},
        {"wrong type", R"({"powerSupplies": [{"X": "1", "Y": 2}]})",
         "Table « powerSupplies », enregistrement 1, clé « X » : un nombre est attendu, pas un "
         "texte."},
        {"fraction for an integer", R"({"cylinders": [{)" + cyl + R"(, "RodPosition": 2.5}]})",
         "clé « RodPosition » : un nombre entier est attendu, pas un nombre décimal."},
        {"negative byte", R"({"cylinders": [{)" + cyl + R"(, "PortState": [0, -1]}]})",
         "clé « PortState[1] » : valeur -1 hors de 0 à 255."},
        {"beyond a byte", R"({"cylinders": [{"X": 1, "Y": 2, "CylinderKind": 256}]})",
         "clé « CylinderKind » : valeur 256 hors de 0 à 255."},
        {"huge integer",
         R"({"cylinders": [{)" + cyl + R"(, "RodPosition": 18446744073709551615}]})",
         "clé « RodPosition » : valeur 18446744073709551615 hors de -32768 à 32767."},
        {"float too large", R"({"powerSupplies": [{"X": 1e39, "Y": 2}]})",
         "clé « X » : nombre hors des valeurs possibles."},
        {"number beyond a double", R"({"powerSupplies": [{"X": 1e400, "Y": 2}]})",
         "JSON illisible : nombre hors des valeurs possibles."},
        {"negative number beyond a double",
         R"({"cylinders": [{)" + cyl + R"(, "PortY": [-1e999, 0]}]})",
         "JSON illisible : nombre hors des valeurs possibles."},
        {"NUL byte and more after the end", std::string("{}\0{\"x\": 1}", 12),
         "JSON illisible : octet nul (ligne 1, colonne 3)."},
        {"nesting deeper than a diagram's", R"({"cylinders": [{"PortX": [[1]]}]})",
         "JSON illisible : imbrication plus profonde que celle d'un schéma (ligne 1, colonne 27)."},
        {"a long run of brackets", std::string(100000, '['),
         "JSON illisible : imbrication plus profonde que celle d'un schéma (ligne 1, colonne 5)."},
        {"far more records than the largest table",
         [] {
             // One record plus 200 more makes 201, one over the limit. The opening takes 16
             // characters and each further record 3, so the comma before the 201st value stands at
             // column 16 + 199 * 3 + 1 = 614, where the reader must stop.
             std::string s = R"({"memories": [{})";
             for (int i = 0; i < 200; ++i)
                 s += ",{}";
             return s + "]}";
         }(),
         "JSON illisible : plus de 200 valeurs à ce niveau, bien plus qu'un schéma n'en a (ligne "
         "1, colonne 614)."},
        {"far more fields than a record has",
         [] {
             // Forty distinct keys, k0 to k39, go past the limit of 32. They must differ, or the
             // refusal for repeated keys could come first.
             std::string s = R"({"memories": [{"k0": 0)";
             for (int i = 1; i < 40; ++i)
                 s += ",\"k" + std::to_string(i) + "\": 0";
             return s + "}]}";
         }(),
         "JSON illisible : plus de 32 valeurs à ce niveau"},
        {"unbalanced brackets", "]]]}[[[", "JSON illisible (ligne 1, colonne 1)."},
        {"duplicate key in a record", R"({"powerSupplies": [{"X": 1, "Y": 2, "X": 3}]})",
         "JSON illisible : clé « X » répétée."},
        {"duplicate table", R"({"memories": [], "memories": []})",
         "JSON illisible : clé « memories » répétée."},
        {"control characters in an unknown key",
         R"({"cylinders": [{)" + cyl + R"(, "\u001b[2J\u009b": 1}]})",
         "clé « \\u001B[2J\\u009B » : clé inconnue."},
        {"marks that turn the writing in an unknown key",
         R"({"cylinders": [{)" + cyl + ", \"a\u202Eb\u2066\": 1}]}",
         "clé « a\\u202Eb\\u2066 » : clé inconnue."},
        {"an unknown key of a megabyte",
         R"({"cylinders": [{)" + cyl + ", \"" + std::string(1 << 20, 'k') + "\": 1}]}",
         "clé « " + std::string(40, 'k') + "… » : clé inconnue."},
        {"text that is not UTF-8", std::string("{\"textLabels\": [{\"Text\": \"\xE9t\xE9\"}]}"),
         "JSON illisible : texte qui n'est pas de l'UTF-8 valide (ligne 1, colonne 28)."},
        {"short port array", R"({"cylinders": [{)" + cyl + R"(, "PortX": [1]}]})",
         "clé « PortX » : 1 valeurs au lieu de 2."},
        {"long point array",
         R"({"powerLines": [{"PointX": [1,1,1,1,1,1,1,1,1,1,1,1], "PointY": [1]}]})",
         "Table « powerLines », enregistrement 1, clé « PointX » : 12 valeurs au lieu de 11."},
        {"point count beyond the points",
         R"({"powerLines": [{"PointCount": 3, "PointX": [1,1], "PointY": [1,2]}]})",
         "clé « PointCount » : 3 points annoncés mais 2 donnés dans PointX et PointY."},
        {"end without kind",
         R"({"controlLines": [{"PointX": [1], "PointY": [1], "Origin": {"EndIndex": 1}}]})",
         "clé « Origin.EndKind » : valeur manquante."},
        {"unknown end key",
         R"({"controlLines": [{"PointX": [1], "PointY": [1], "Origin": {"EndKind": 6, "Port": 1}}]})",
         "clé « Origin.Port » : clé inconnue."},
        {"text too long", R"({"textLabels": [{"X":0,"Y":0,"Text":"éééééééééééééééééé"}]})",
         "Table « textLabels », enregistrement 1, clé « Text » : texte de 18 caractères (au plus "
         "16)."},
        {"text outside Windows-1252", R"({"textLabels": [{"X":0,"Y":0,"Text":"Ω"}]})",
         "clé « Text » : « Ω » (U+03A9) ne peut pas être enregistré dans un schéma."},
        {"too many records",
         R"({"sequencers": [)" +
             [] {
                 // Six records for a table of five. The comma is put before each record but the
                 // first, which keeps the JSON well formed.
                 std::string s;
                 for (int i = 0; i < 6; ++i)
                     s += std::string(i ? "," : "") + R"({"X":0,"Y":0,"StepCount":2})";
                 return s;
             }() +
             "]}",
         "Table « sequencers » : 6 enregistrements, au plus 5."},
        {"no room for the valves' actuators",
         [] {
             // 69 listed actuators leave one free place out of 70. The valve needs two: its left
             // actuator takes the last place and the right one finds none, which is why the
             // message names RightActuator.
             std::string s = R"({"valveActuators": [)";
             for (int i = 0; i < 69; ++i)
                 s += std::string(i ? "," : "") + R"({"X":0,"Y":0,"ActuatorKind":2})";
             return s +
                    R"(], "valves": [{"X":0,"Y":0,"ValveType":0,"LeftActuatorKind":0,"RightActuatorKind":6}]})";
         }(),
         "Table « valves », enregistrement 1, clé « RightActuator » : plus de place dans la table "
         "« valveActuators » (70 au plus)."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a filled diagram, not an empty one, so that a reader that cleared or partly
        // overwrote the document before refusing would be caught by the byte comparison below.
        auto doc = SampleDiagram();
        const auto before = EncodeDiagram(*doc);
        const Status s = ReadDiagramJson(c.json, *doc);
        ASSERT_FALSE(s);
        EXPECT_NE(s.Message().find(c.message), std::string::npos) << s.Message();
        EXPECT_EQ(EncodeDiagram(*doc), before);
    }
}

// "format" 1, or none, reads as before; a diagram of the thirteen tables writes none, so that its
// text stays what it always was.
TEST(DiagramJson, FormatOneOrNoneReadsAsBefore) {
    const std::string tables = R"("powerSupplies": [{"X": 1, "Y": 2}])";
    const auto none = FromJson("{" + tables + "}");
    const auto one = FromJson(R"({"format": 1, )" + tables + "}");
    EXPECT_EQ(EncodeDiagram(*one), EncodeDiagram(*none));
    // Makes sure the record was really read; two empty documents would also have compared equal.
    EXPECT_EQ(none->PowerSupplies.Count, 1);
    EXPECT_EQ(ToJson(*one).find("format"), std::string::npos);
    EXPECT_EQ(ToJson(*SampleDiagram()).find("format"), std::string::npos);
}

// Values outside what a sound diagram holds, which a diagram file may still hold: read as they
// stand, and reported by the checker instead.
TEST(DiagramJson, OutOfRangeValuesAreKeptForTheCheckerToReport) {
    const std::string cyl = R"("X": 1, "Y": 2, "CylinderKind": 3)";
    // Each pair holds a text and the start of the first problem the checker must report for it.
    // The values fit their storage types, so the reader has no reason to refuse them: -300, for
    // instance, lies within the -32768 to 32767 allowed for RodPosition.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"cylinders": [{)" + cyl + R"(, "RodPosition": -300}]})",
         "vérin 1 : position de tige -300"},
        {R"({"controlLines": [{"PointX": [1], "PointY": [1], "End": {"EndKind": 14, "EndIndex": -2, "EndPort": 900}}]})",
         "ligne de commande 1 : "},
        {R"({"valves": [{"X":0,"Y":0,"ValveType":2,"LeftActuatorKind":4,"RightActuatorKind":5,"SpoolPosition":3}]})",
         "distributeur 1 : position 3"},
        {R"({"sequencers": [{"X":0,"Y":0,"StepCount":3,"CurrentStep":200}]})",
         "séquenceur 1 : étape active 200"},
        {R"({"textLabels": [{"X":0,"Y":0,"Text":"a","HeightFactor":-7}]})", "texte 1 : hauteur -7"},
    };
    for (const auto& [json, problem] : cases) {
        SCOPED_TRACE(json);
        auto doc = EmptyDocument();
        const Status read = ReadDiagramJson(json, *doc);
        ASSERT_TRUE(read) << read.Message();
        const std::vector<Problem> problems = CheckDiagram(*doc);
        ASSERT_FALSE(problems.empty());
        // rfind with position 0 only matches at the very start, so this is a prefix test; the rest
        // of the problem's text is free to vary.
        EXPECT_EQ(problems.front().Text().rfind(problem, 0), 0u) << problems.front().Text();
        // The odd values must also survive being written and read again, not just the first read.
        EXPECT_EQ(EncodeDiagram(*FromJson(ToJson(*doc))), EncodeDiagram(*doc));
    }
}

// Whatever a diagram file holds comes back from the JSON form byte for byte.
TEST(DiagramJson, EveryStorableDiagramSurvivesTheJsonForm) {
    // The generator is seeded once and carried through all rounds, so the rounds differ from each
    // other but are the same on each run. The round number in the failure message is therefore
    // enough to find a failing diagram again.
    std::mt19937 random(20261215);
    for (int round = 0; round < 200; ++round) {
        auto doc = EmptyDocument();
        test::FillAtRandom(*doc, random, false);
        const std::vector<std::uint8_t> file = EncodeDiagram(*doc);
        auto opened = EmptyDocument();
        // The random document goes through the binary form first, so the JSON is made from what
        // opening a file yields rather than from the document as filled in memory.
        ASSERT_TRUE(DecodeDiagram(file, *opened));
        std::string json;
        ASSERT_TRUE(WriteDiagramJson(*opened, json));
        auto back = EmptyDocument();
        const Status read = ReadDiagramJson(json, *back);
        ASSERT_TRUE(read) << read.Message();
        // Compared with the bytes encoded before any JSON was involved, so a loss in either the
        // writer or the reader shows up here.
        ASSERT_EQ(EncodeDiagram(*back), file) << "round " << round;
    }
}

}  // namespace
}  // namespace zarn
