#pragma once
// Numbers as text, independent of the process locale (the window layer sets
// it to the user's, which may write a decimal comma). Safe in any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// printf formatting in the "C" locale: Format("%.6e", 1.5) is "1.500000e+00"
// whatever the user's locale.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The whole text as a number: an optional sign, then digits of the base
// (an exponent and a point for the real forms); nothing else, no blanks.
std::optional<std::int64_t> ParseInteger(std::string_view text, int base = 10);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// The number at the start of text, as atoi and atof read it in the "C"
// locale: leading white space skipped, reading stops at the first byte that
// does not belong to the number, 0 when there is none.
int LeadingInt(std::string_view text);
double LeadingDouble(std::string_view text);

} // namespace platform
