#include <gtest/gtest.h>

#include "document/cp1252.h"

namespace zarn {
namespace {

TEST(Cp1252, ConvertsBothWays) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Verin", "Verin"},
        {"\xe9\xe8\xe0\xe7\xf4", "éèàçô"},
        {"\x80", "€"},
        {"\x9c\x8c", "œŒ"},
        {"\x85\x96\x99", "…–™"},
        {"\x81\x8d\x8f\x90\x9d",
         "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},  // undefined bytes kept
        {"\xa0\xff", "\xc2\xa0ÿ"},
    };
    for (const auto& [cp, utf8] : cases) {
        EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
        std::string back;
        ASSERT_TRUE(Utf8ToCp1252(utf8, back)) << utf8;
        EXPECT_EQ(back, cp);
    }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Cp1252, RefusesWhatItCannotHold) {
    for (const std::string bad :
         {"日本", "Ω", "😀", "\xc3", "\xc3\x28", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xff"}) {
        std::string out;
        EXPECT_FALSE(Utf8ToCp1252(bad, out)) << bad;
    }
}

TEST(Cp1252, LossyConversionPutsAQuestionMarkForEachCharacterItCannotHold) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Vérin €", "V\xe9rin \x80"},
        {"日本", "??"},
        {"Ω😀x", "??x"},
        {"a\xc3", "a?"},          // cut short
        {"\xc3\x28", "?("},       // a lead byte without its continuation
        {"\xed\xa0\x80", "???"},  // a surrogate, byte by byte
        {"", ""},
    };
    for (const auto& [utf8, cp] : cases)
        EXPECT_EQ(Utf8ToCp1252Lossy(utf8), cp) << utf8;
}

}  // namespace
}  // namespace zarn
