// Numbers written into files and read from command lines: a point before the decimals on a French
// desktop as anywhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/number_text.h"
#include "fixtures.h"

namespace zarn {
namespace {

// Each test gets its own french_, built with the fixture before SetUp runs. The French locale
// writes its decimals after a comma, so code that followed it would give "186,5" where "186.5" is
// expected.
class NumberText : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running. Without the locale the comparisons
        // could pass and prove nothing about the comma.
        if (!french_.Active()) GTEST_SKIP() << "locale fr_FR.UTF-8 absente";
    }
    test::FrenchLocale french_;
};

TEST_F(NumberText, WritesAPointAndNoTrailingZeros) {
    struct Case {
        double Value;
        int Decimals;
        const char* Text;
    };
    // Decimals is an upper bound: 2.999 rounds to 3.00, then drops its zeros and the point. 1e20
    // is beyond the range of long long, and -0.001 keeps its sign once rounded to zero.
    const Case cases[] = {
        {186.0, 2, "186"},
        {186.5, 2, "186.5"},
        {0.5, 2, "0.5"},
        {-0.25, 2, "-0.25"},
        {2.999, 2, "3"},
        {0.125, 2, "0.12"},  // 0.125 exact: even
        {0.135, 2, "0.14"},
        {1e20, 2, "100000000000000000000"},
        {-0.001, 2, "-0"},
        {7.0, 0, "7"},
        {1234567.891, 1, "1234567.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DecimalText(c.Value, c.Decimals), c.Text);
    }
    EXPECT_EQ(IntegerText(-1234567), "-1234567");
    // The widest there are fill the room WriteInteger is given.
    EXPECT_EQ(IntegerText(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(IntegerText(std::numeric_limits<long long>::max()), "9223372036854775807");
    std::string hex;
    // Each byte adds two lowercase digits, zero-padded: 0 gives "00", 0x0A gives "0a".
    for (unsigned byte : {0u, 0x0Au, 0xC8u, 0xFFu})
        AppendHexByte(hex, byte);
    EXPECT_EQ(hex, "000ac8ff");
    // The shortest decimal that gives the float back.
    EXPECT_EQ(ShortestDouble(7.8f), 7.8);
    EXPECT_EQ(static_cast<float>(ShortestDouble(0.1f)), 0.1f);
}

TEST_F(NumberText, ReadsAPointOrACommaAndNothingElse) {
    struct Case {
        const char* Text;
        std::optional<double> Value;
    };
    // An empty Value means the text is refused. One separator at most is taken, the whole text
    // must be used, and 1e999, too large for a double, is refused rather than read as infinity.
    const Case cases[] = {
        {"1.5", 1.5}, {"1,5", 1.5}, {"10", 10.0},  {"-0.25", -0.25}, {"2e1", 20.0}, {".5", 0.5},
        {"", {}},     {"1.5.", {}}, {"1,5,0", {}}, {"1.5,0", {}},    {" 1.5", {}},  {"1.5 ", {}},
        {"inf", {}},  {"nan", {}},  {"0x10", {}},  {"1,5x", {}},     {"deux", {}},  {"1e999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("« ") + c.Text + " »");
        EXPECT_EQ(ParseDecimal(c.Text), c.Value);
    }
    EXPECT_EQ(ParseInteger("42"), 42);
    EXPECT_EQ(ParseInteger("-7"), -7);
    // A leading plus is refused though a minus is read, and twenty nines overflow long long.
    for (const char* bad : {"", "4 2", "+4", "4.0", "99999999999999999999", "x"})
        EXPECT_EQ(ParseInteger(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace zarn
