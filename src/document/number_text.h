// Numbers as Zarn writes them into files and reads them from command lines: a point before the
// decimals and no grouping, whatever the user's locale (a French desktop writes "1,5").
// std::to_chars and std::from_chars never look at the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// The digits of `v`, a minus sign first if it is negative, written from `at`, which has room for
// kIntegerRoom bytes; returns the end of what it wrote.
inline constexpr std::size_t kIntegerRoom = 20;
char* WriteInteger(char* at, long long v);
void AppendInteger(std::string& out, long long v);
std::string IntegerText(long long v);

// `v` to `decimals` places (at most 17), correctly rounded from its exact binary value, then
// without trailing zeros or a bare point: 186.5 → "186.5", 0.5 → "0.5", 2 → "2".
void AppendDecimal(std::string& out, double v, int decimals);
std::string DecimalText(double v, int decimals);

// Two lower-case hexadecimal digits of `byte`.
void AppendHexByte(std::string& out, unsigned byte);

// The double nearest to the shortest decimal that reads back as `f`: "7.8", not
// "7.800000190734863", yet it converts back to `f` exactly.
double ShortestDouble(float f);

// The whole text as a decimal number: "1.5", and "1,5" as a French user types it; an optional
// minus sign, digits, one separator, an exponent. Nothing else: no blanks, no "inf" or "nan".
std::optional<double> ParseDecimal(std::string_view text);

// The whole text as a whole number of decimal digits (an optional minus sign first), within the
// range of long long.
std::optional<long long> ParseInteger(std::string_view text);

}  // namespace zarn
