// Expected SVG lines kept in tests/data/svg, one SVG line per text line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"

namespace zarn::test {

inline std::vector<std::string> ExpectedSvg(const std::string& name) {
    std::istringstream in(ReadText(std::string(ZARN_TEST_DATA) + "/svg/" + name + ".txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Compares line by line, so that a failure names the first line that differs.
inline void ExpectSameLines(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
    EXPECT_FALSE(expected.empty()) << "no expected lines";
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (expected[i] != actual[i]) {
            ADD_FAILURE() << "line " << i + 1 << "\n  expected: " << expected[i]
                          << "\n  actual:   " << actual[i];
            return;
        }
    }
    EXPECT_EQ(expected.size(), actual.size()) << "line counts differ";
}

struct SvgSegment {
    double x1, y1, x2, y2;
};

// The four numbers of a "<line>" element line; nothing for any other line.
inline std::optional<SvgSegment> ParseSvgLine(const std::string& line) {
    static const std::regex pattern(
        R"re(^   <line x1= "([^"]*)" y1= "([^"]*)" x2 ="([^"]*)" y2= "([^"]*)"  stroke="black"    />$)re");
    std::smatch m;
    if (!std::regex_match(line, m, pattern)) return std::nullopt;
    // Read as XML readers do, with a point whatever the locale (std::stod would follow it).
    const auto number = [&](int i) {
        double v = 0;
        const std::string text = m[i];
        std::from_chars(text.data(), text.data() + text.size(), v);
        return v;
    };
    return SvgSegment{number(1), number(2), number(3), number(4)};
}

inline std::vector<SvgSegment> SvgSegments(const std::vector<std::string>& lines) {
    std::vector<SvgSegment> out;
    for (const std::string& line : lines) {
        if (auto s = ParseSvgLine(line)) out.push_back(*s);
    }
    return out;
}

}  // namespace zarn::test
