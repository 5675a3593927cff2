/*
 * Formats and parses numbers under the "C" locale whatever locale the program runs in, so the
 * decimal point stays a point. The strict parsers return nothing unless the whole text is a number
 * in range, while the Leading functions take what they can from the start. Formatting switches the
 * calling thread's locale for its duration; the real-number parsers and LeadingInt pass the locale
 * to each call instead.
 */
#include "platform/Numbers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace platform {
namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Makes the "C" locale current for this thread while it lives.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};

// strtod and its kin read from a NUL-terminated copy; the whole text must be
// the number, written in decimal (no "inf", "nan" or hexadecimal forms).
template <typename Number, typename Reader>
std::optional<Number> ParseWholeReal(std::string_view text, Reader read) {
    // The filter also refuses blanks, which strtod would otherwise skip at the start.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const Number value = read(copy.c_str(), &end, CLocale());
    // ERANGE is also set on underflow; only overflow to infinity is refused, and a tiny value is
    // accepted as the reader returned it.
    if (end != copy.c_str() + copy.size() || (errno == ERANGE && std::isinf(value))) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string Format(const char* format, ...) {
    const CLocaleScope scope;
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy, taken beforehand.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    // A formatting error gives a negative length and so, like empty output, an empty string.
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

std::optional<std::int64_t> ParseInteger(std::string_view text, int base) {
    if (base < 2 || base > 36) {
        return std::nullopt;
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+') {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // The negative range reaches one further: "-9223372036854775808" is accepted, the same digits
    // without the sign are not. Negating while still unsigned keeps that lowest value free of
    // signed overflow.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (error != std::errc() || end != text.data() + text.size() || magnitude > limit) {
        return std::nullopt;
    }
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseWholeReal<double>(text, strtod_l);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseWholeReal<float>(text, strtof_l);
}

int LeadingInt(std::string_view text) {
    const std::string copy(text);
    // strtoll saturates at the limits of long long, and the next line clamps to int, so
    // "4294967297" gives INT_MAX, not 1. "12abc" gives 12, and text without a leading number gives
    // 0.
    const long long value = strtoll_l(copy.c_str(), nullptr, 10, CLocale());
    return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

double LeadingDouble(std::string_view text) {
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, CLocale());
}

} // namespace platform
