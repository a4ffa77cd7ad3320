// The diagram's JSON on one line, written straight from the field lists for a run's trace, is byte
// for byte the line the tree writer gives once its indentation is taken out.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "document/constructors.h"
#include "document/json_codec.h"
#include "document/json_tree_line.h"
#include "fixtures.h"
#include "random_diagram.h"

namespace zarn {
namespace {

using test::EmptyDocument;

// The direct line appended after some text already there, which it must keep, against the tree's.
void ExpectTheTreesLine(const Document& doc) {
    std::string tree;
    const Status fromTree = test::DiagramJsonLineFromTree(doc, tree);
    ASSERT_TRUE(fromTree) << fromTree.Message();
    std::string line = "avant ";
    const Status direct = AppendDiagramJsonLine(doc, line);
    ASSERT_TRUE(direct) << direct.Message();
    ASSERT_EQ(line, "avant " + tree);
}

TEST(DiagramJsonLine, TheExamplesGiveTheTreesLine) {
    int examples = 0;
    for (const auto& e : std::filesystem::directory_iterator(ZARN_EXAMPLES_DIR)) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().filename().string());
        auto doc = EmptyDocument();
        const Status s = ReadDiagramJson(test::ReadText(e.path().string()), *doc);
        ASSERT_TRUE(s) << s.Message();
        ExpectTheTreesLine(*doc);
        ++examples;
    }
    EXPECT_GT(examples, 0);
    ExpectTheTreesLine(*test::SampleDiagram());
    ExpectTheTreesLine(*EmptyDocument());
}

// Every field of every table at random among the values a diagram file may hold, labels of any
// bytes and coordinates of any finite bit pattern included.
TEST(DiagramJsonLine, RandomDiagramsGiveTheTreesLine) {
    std::mt19937 random(20261218);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto doc = EmptyDocument();
        test::FillAtRandom(*doc, random, round % 3 != 2);
        ExpectTheTreesLine(*doc);
    }
}

// Where the tree's number writer and the shortest digits part, and where it turns to an exponent.
TEST(DiagramJsonLine, NumbersAreWrittenAsTheTreeWritesThem) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -1.0f,
                                 0.1f,
                                 7.8f,
                                 1.0f / 3,
                                 1e-45f,
                                 -1e-45f,
                                 1.17549435e-38f,
                                 3.3424516e-38f,
                                 3.4028235e38f,
                                 -3.4028235e38f,
                                 0.001f,
                                 0.0001f,
                                 0.00001f,
                                 0.000123f,
                                 999999.9f,
                                 16777216.0f,
                                 16777217.0f,
                                 1e15f,
                                 1e16f,
                                 1.5e16f,
                                 123456789.0f,
                                 std::numeric_limits<float>::epsilon()};
    std::mt19937 random(7);
    while (values.size() < 40000) {
        const auto bits = static_cast<std::uint32_t>(random());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
    }
    auto doc = EmptyDocument();
    for (std::size_t i = 0; i < values.size(); i += 2) {
        AddPowerSupply(*doc, values[i], values[i + 1]);
        if (doc->PowerSupplies.IsFull() || i + 2 >= values.size()) {
            ExpectTheTreesLine(*doc);
            doc->PowerSupplies.Count = 0;
        }
    }
}

// Windows-1252 holds every byte: each one becomes the character it stands for, in UTF-8, the
// controls escaped as the tree escapes them. No label can hold U+2028 or bytes that are not UTF-8
// once converted, so these are the only texts a trace carries.
TEST(DiagramJsonLine, LabelsAreEscapedAsTheTreeEscapesThem) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    const std::vector<std::string> labels = {
        "",
        "Vérin A €",
        "\"guillemets\"",
        "a\\b\\\\",
        std::string("\0nul", 4),
        "\b\t\n\f\r\x1b\x1f\x7f",
        "\x80\x81\x8d\x8f\x90\x9d\x9f\xa0\xff",
        "\x85\x96\x97\x93\x94",  // "…", dashes and curly quotes
    };
    auto doc = EmptyDocument();
    for (const std::string& label : labels)
        AddTextLabel(*doc, 10, 20, label, 1);
    for (std::size_t at = 0; at < everyByte.size(); at += TextLabelRecord::kMaxLength)
        AddTextLabel(*doc, 30, 40, everyByte.substr(at, TextLabelRecord::kMaxLength), 2);
    ExpectTheTreesLine(*doc);
}

// A coordinate that is not a finite number stops the line as it stops the tree writer, with the
// same message, and leaves the text before it as it was.
TEST(DiagramJsonLine, NonFiniteCoordinatesAreRefusedAsTheTreeRefusesThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* Name;
        void (*Damage)(Document&, float);
        float Value;
    };
    const Case cases[] = {
        {"supply Y NaN", [](Document& d, float v) { d.PowerSupplies[1].Y = v; }, nan},
        {"cylinder X -inf", [](Document& d, float v) { d.Cylinders[1].X = v; }, -inf},
        {"memory port +inf", [](Document& d, float v) { d.Memories[1].PortY[2] = v; }, inf},
        {"line point NaN", [](Document& d, float v) { d.PowerLines[1].PointX[10] = v; }, -nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto doc = test::SampleDiagram();
        c.Damage(*doc, c.Value);
        std::string tree = "inchangé";
        const Status fromTree = test::DiagramJsonLineFromTree(*doc, tree);
        ASSERT_FALSE(fromTree);
        std::string line = "avant";
        const Status direct = AppendDiagramJsonLine(*doc, line);
        ASSERT_FALSE(direct);
        EXPECT_EQ(direct.Message(), fromTree.Message());
        EXPECT_NE(direct.Message().find("valeur non finie"), std::string::npos);
        EXPECT_EQ(line, "avant");
    }
}

}  // namespace
}  // namespace zarn
