/*
 * Converts numbers to and from text through std::to_chars and std::from_chars, using stack buffers
 * when writing. The Append functions add to the caller's string, and the Text functions wrap them
 * around an empty one. Both parsers accept a text only if the conversion succeeds and consumes it
 * to the end.
 */
#include "document/number_text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace zarn {

char* WriteInteger(char* at, long long v) {
    // The longest value, the lowest long long, takes a sign and 19 digits, exactly kIntegerRoom;
    // no terminating zero is written.
    return std::to_chars(at, at + kIntegerRoom, v).ptr;
}

void AppendInteger(std::string& out, long long v) {
    char buf[kIntegerRoom];
    out.append(buf, static_cast<std::size_t>(WriteInteger(buf, v) - buf));
}

std::string IntegerText(long long v) {
    std::string text;
    AppendInteger(text, v);
    return text;
}

void AppendDecimal(std::string& out, double v, int decimals) {
    decimals = std::clamp(decimals, 0, 17);
    // 309 integer digits at most, a sign, a point and the decimals.
    char buf[336];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    char* end = res.ptr;
    // Zeros are cut only after a point: with decimals at 0, 100 has none and must not shrink to 1.
    // With 3 decimals, "2.000" loses its zeros, then the point.
    if (std::find(buf, end, '.') != end) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.') --end;
    }
    out.append(buf, static_cast<std::size_t>(end - buf));
}

std::string DecimalText(double v, int decimals) {
    std::string text;
    AppendDecimal(text, v, decimals);
    return text;
}

void AppendHexByte(std::string& out, unsigned byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[(byte >> 4) & 0xF];
    out += kDigits[byte & 0xF];
}

double ShortestDouble(float f) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    // Rounding to double and then to float can differ from rounding once, so a result that misses
    // f, or a NaN, falls back to plain widening.
    return static_cast<float>(d) == f ? d : static_cast<double>(f);
}

std::optional<double> ParseDecimal(std::string_view text) {
    std::string copy(text);
    // Only the first comma becomes a point: "1,234.5" is refused here, and "1,2,3" by the
    // character test below.
    if (const std::size_t comma = copy.find(','); comma != std::string::npos) {
        if (copy.find('.') != std::string::npos) return std::nullopt;
        copy[comma] = '.';
    }
    // from_chars takes "inf", "nan" and hexadecimal digits after "0x" in no form; it only has to
    // be kept from reading the words.
    if (copy.empty() || std::any_of(copy.begin(), copy.end(), [](char c) {
            return !((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' ||
                     c == 'E');
        }))
        return std::nullopt;
    double v = 0;
    const char* first = copy.data();
    const char* last = first + copy.size();
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    // "1.5e" stops before the e, "+1" fails at its sign and "1e999" is out of range: all give
    // nullopt.
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return v;
}

std::optional<long long> ParseInteger(std::string_view text) {
    long long v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto res = std::from_chars(first, last, v, 10);
    if (text.empty() || res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return v;
}

}  // namespace zarn
