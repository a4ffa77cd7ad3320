/*
 * Checks that PrintableText turns control characters, direction marks and bytes that are not UTF-8
 * into visible escapes, leaves ordinary text alone and ends shortened text with an ellipsis.
 */
#include <gtest/gtest.h>

#include "document/printable_text.h"

namespace zarn {
namespace {

TEST(PrintableText, EscapesWhatATerminalOrAWindowWouldMisshow) {
    const struct {
        const char* Text;
        // Counts characters of the input, not of the escapes: at 2, two stray bytes still give
        // eight characters before the ellipsis.
        std::size_t MaxChars;
        const char* Shown;
    } cases[] = {
        {"Vérin 😀 « A+ »", 100, "Vérin 😀 « A+ »"},
        {"\x1b[2J\x7f", 100, "\\u001B[2J\\u007F"},
        {"\xc2\x9b", 100, "\\u009B"},
        {"a\u202Eb\u2066c\u200F", 100, "a\\u202Eb\\u2066c\\u200F"},
        // A name from an older system: each byte that is not UTF-8 by itself.
        {"\xff\xe9t\xe9.zrw", 100, "\\xFF\\xE9t\\xE9.zrw"},
        {"\xe2\x88", 100, "\\xE2\\x88"},
        {"\xc0\xaf", 100, "\\xC0\\xAF"},
        {"abcdef", 3, "abc…"},
        {"\xff\xff"
         "ab",
         2, "\\xFF\\xFF…"},
        {"éé", 2, "éé"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText(c.Text, c.MaxChars), c.Shown) << c.Text;
}

}  // namespace
}  // namespace zarn
