/*
 * Checks the conversions between single-byte CP1252 text and UTF-8, first as inverse functions and
 * then as a filter for typed label text. The converting functions fill an output string and return
 * whether the text could be held, so the tests read both. Label text adds a choice for en and em
 * dashes and a French refusal that names the offending character.
 */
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
        // Stops the test on a refusal, since back would then hold nothing worth comparing.
        ASSERT_TRUE(Utf8ToCp1252(utf8, back)) << utf8;
        EXPECT_EQ(back, cp);
    }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end. Byte 0 is left out.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(Cp1252, RefusesWhatItCannotHold) {
    // The first three are valid UTF-8 with no CP1252 byte. The rest are malformed: a cut sequence,
    // a bad continuation byte, an overlong slash, a surrogate and a stray 0xff.
    for (const std::string bad :
         {"日本", "Ω", "😀", "\xc3", "\xc3\x28", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xff"}) {
        std::string out;
        EXPECT_FALSE(Utf8ToCp1252(bad, out)) << bad;
    }
}

TEST(Cp1252, ALabelTextKeepsWhatWasTypedOrNamesWhatItCannotHold) {
    constexpr auto kMinus = HeldDashes::AsMinus;
    constexpr auto kKept = HeldDashes::Kept;
    // Stored literals are split after \x96 because the following e is a hex digit and would join
    // the escape.
    const struct {
        const char* Typed;
        HeldDashes Held;
        const char* Stored;   // nothing when refused
        const char* Refusal;  // empty when stored
    } cases[] = {
        {"Vérin €", kMinus, "V\xe9rin \x80", ""},
        {"", kMinus, "", ""},
        // The minus sign and the dashes that a keyboard or the phase diagram writes; a file's
        // en and em dashes keep their bytes.
        {"A+ A−", kMinus, "A+ A-", ""},
        {"a‐b‑c‒d–e—f―g﹣h－i", kMinus, "a-b-c-d-e-f-g-h-i", ""},
        {"a‐b‑c‒d–e—f―g﹣h－i", kKept,
         "a-b-c-d\x96"
         "e\x97"
         "f-g-h-i",
         ""},
        {"✓ fait", kMinus, nullptr, "« ✓ » (U+2713) ne peut pas être enregistré dans un schéma"},
        {"Ωmega 😀", kKept, nullptr, "« Ω » (U+03A9) ne peut pas être enregistré dans un schéma"},
        {"x😀", kMinus, nullptr, "« 😀 » (U+1F600) ne peut pas être enregistré dans un schéma"},
        // A mark that turns the writing and a C1 control are named by their escapes.
        {"a\u202Eb", kMinus, nullptr,
         "« \\u202E » (U+202E) ne peut pas être enregistré dans un schéma"},
        {"\xc2\x85", kMinus, nullptr,
         "« \\u0085 » (U+0085) ne peut pas être enregistré dans un schéma"},
        {"a\xc3", kKept, nullptr, "texte qui n'est pas de l'UTF-8 valide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Starting from "avant" proves that a refusal empties out rather than leaving the old
        // text.
        std::string out = "avant", refusal;
        EXPECT_EQ(LabelTextFromUtf8(c.Typed, c.Held, out, refusal), c.Stored != nullptr);
        EXPECT_EQ(out, c.Stored ? c.Stored : "");
        EXPECT_EQ(refusal, c.Refusal);
    }
}

TEST(Cp1252, MinusLengthMeasuresTheMinusOrDashAtTheStart) {
    // Lengths count bytes, so U+2212 gives 3, while its first two bytes alone give 0.
    const std::pair<const char*, std::size_t> cases[] = {
        {"-B+", 1}, {"−B+", 3}, {"–", 3}, {"—", 3},        {"﹣", 3},
        {"－", 3},  {"+", 0},   {"", 0},  {"\xe2\x88", 0}, {"A-", 0},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(MinusLength(text), length) << text;
}

}  // namespace
}  // namespace zarn
