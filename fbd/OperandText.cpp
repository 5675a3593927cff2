/*
 * Rewrites operand and statement text into one canonical spelling, and tells whether a text names
 * an element. A statement is split at spaces and its words after the first take the path of a
 * single operand, which is tokenized and rebuilt token by token according to each token's first
 * letter. Only the statement path raises letter case, so a single operand has to arrive in upper
 * case to match those letters.
 */
#include "fbd/OperandText.h"

#include <cmath>
#include <vector>

#include "app/MainFrameState.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"

namespace {

// The float constants of an operand pass through a 100-byte work area.
constexpr std::size_t kMostFloatToken = 99;
// Plain float texts longer than this are written in exponent form.
constexpr std::size_t kMostPlainFloat = 21;
constexpr int32_t kSignificantDigits = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "%.6e" cut after its last digit that is not 0 (one decimal kept), then
// the exponent's sign and its digits without leading zeros. An exponent of
// zero leaves the mantissa alone, which reads back as the same value.
std::string ExponentForm(float value)
{
    // 1500 prints as 1.500000e+03 and comes out as 1.5+3, 0.0015 as 1.5-3. Infinity and NaN print
    // without an e and are returned as printed.
    const std::string printed = platform::Format("%.6e", static_cast<double>(value));
    const std::size_t e = printed.find('e');
    if (e == std::string::npos)
        return printed;
    std::string mantissa = printed.substr(0, e);
    const std::size_t point = mantissa.find('.');
    if (point != std::string::npos) {
        while (mantissa.size() > point + 2 && mantissa.back() == '0')
            mantissa.pop_back();
    }
    const bool negative = e + 1 < printed.size() && printed[e + 1] == '-';
    std::size_t digits = e + 2;
    while (digits < printed.size() && printed[digits] == '0')
        ++digits;
    if (digits == printed.size())
        return mantissa;
    return mantissa + (negative ? "-" : "+") + printed.substr(digits);
}

// Counts the digits before the point, stopping at six: 123.4 gives 3, anything below 1 gives 0.
int32_t IntegerDigits(double magnitude)
{
    int32_t digits = 0;
    for (double bound = 1; digits < kSignificantDigits && magnitude >= bound; bound *= 10)
        ++digits;
    return digits;
}

// Six significant digits at most, written without exponent: the digits
// past the sixth become 0 before the point and are cut after it.
std::string PlainForm(float value)
{
    if (!std::isfinite(value))
        return ExponentForm(value);
    double x = value;
    int32_t digits = 0;
    // From a million up the loop below zeroes the digits past the sixth without rounding, so half
    // a unit of the sixth digit is added first: 1234567 becomes 1234572 and then 1234570.
    if (std::fabs(x) >= 1000000.0) {
        const int32_t e = static_cast<int32_t>(std::log10(std::fabs(x)));
        const double half = 5.0 * std::pow(10.0, e - kSignificantDigits);
        x += x < 0 ? -half : half;
        digits = kSignificantDigits;
    } else {
        digits = IntegerDigits(std::fabs(x));
    }
    std::string text = digits >= 1 ? platform::Format("%*.*f", digits, kSignificantDigits - digits, x)
                                   : platform::Format("%.10f", x);
    if (text.size() > kMostPlainFloat)
        return ExponentForm(value);

    int32_t significant = 0;
    bool afterPoint = false;
    for (std::size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            if (significant >= kSignificantDigits) {
                text.resize(i);
                break;
            }
            afterPoint = true;
            continue;
        }
        // Leading zeros do not count as significant: 0.5 prints as 0.5000000000, is cut to
        // 0.500000 and then trimmed to 0.5.
        if (significant > 0 || text[i] != '0')
            ++significant;
        if (significant > kSignificantDigits) {
            if (afterPoint) {
                text.resize(i);
                break;
            }
            text[i] = '0';
        }
    }
    // Zeros are trimmed only behind a point; in 1234570 the last one carries magnitude.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

// The body of an E token: a sign after its first digit starts an
// exponent (E1.5+3 is 1.5e+3), written again in exponent form; any other
// body is a plain decimal number.
std::string FloatConstant(std::string_view token)
{
    token = token.substr(0, kMostFloatToken);
    std::string body(token.substr(1));
    // The search starts at index 2 to pass over the number's own sign, as in E-2.5. The index
    // found counts the leading E, which body lacks, hence the insertion at sign - 1.
    const std::size_t sign = token.size() > 2 ? token.find_first_of("+-", 2) : std::string_view::npos;
    if (sign != std::string_view::npos) {
        body.insert(sign - 1, 1, 'e');
        return ExponentForm(static_cast<float>(platform::LeadingDouble(body)) + 0.0f);
    }
    // Adding 0.0f turns negative zero into plain zero, so E-0 is written without a minus.
    return PlainForm(static_cast<float>(platform::LeadingDouble(body)) + 0.0f);
}

// Leading zeros go but the last character stays, so 000 ends as H0. A V or Z then in front gets
// one zero back: 00V1 becomes H0V1.
std::string HexConstant(std::string_view body)
{
    std::size_t first = 0;
    while (first + 1 < body.size() && body[first] == '0')
        ++first;
    std::string digits(body.substr(first));
    if (digits.empty() || digits == "0")
        return "H0";
    if (digits[0] == 'V' || digits[0] == 'Z')
        digits.insert(0, 1, '0');
    return "H" + digits;
}

std::string PaddedNumber(int value, std::size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// The token must not be empty, as its first character is read unchecked. X7 becomes X007 and I5
// becomes I005; letters without a case of their own get their number unpadded.
std::string CanonicalToken(std::string_view token)
{
    const char first = token[0];
    const std::string_view body = token.substr(1);
    switch (first) {
    case 'E': return "E" + FloatConstant(token);
    case 'H': return HexConstant(body);
    case 'I': return "I" + PaddedNumber(platform::LeadingInt(body), 3);
    case 'X':
    case 'Y': return std::string(1, first) + platform::Format("%.3d", platform::LeadingInt(body));
    default: return std::string(1, first) + std::to_string(platform::LeadingInt(body));
    }
}

std::string CanonicalOperand(std::string_view text)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(std::string(text), tokens);
    std::string result;
    for (const std::string& token : tokens)
        if (!token.empty())
            result += CanonicalToken(token);
    return result;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // A text of nothing but spaces has to leave here, since substr throws when given npos as its
    // start.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string CanonicalStatement(std::string_view text)
{
    const std::string upper = platform::ToUpperAscii(Trimmed(text));
    const std::string_view all(upper);
    std::size_t end = all.find(' ');
    std::string result(all.substr(0, end));
    while (end != std::string_view::npos) {
        const std::size_t begin = all.find_first_not_of(' ', end);
        if (begin == std::string_view::npos)
            break;
        end = all.find(' ', begin);
        result += ' ';
        result += CanonicalOperand(all.substr(begin, end == std::string_view::npos ? end : end - begin));
    }
    // A last operand that yields no tokens leaves its separating space behind, which this trim
    // removes.
    return std::string(Trimmed(result));
}

} // namespace

std::string NormalizeOperandText(std::string_view text, int32_t mode)
{
    // The comment modes only put their mark in front of the text; an unknown mode gives an empty
    // string.
    switch (mode) {
    case kNormalizeOperand: return CanonicalOperand(text);
    case kNormalizeStatement: return CanonicalStatement(text);
    case kNormalizeElementComment: return ";" + std::string(text);
    case kNormalizeOutputComment: return "<" + std::string(text);
    case kNormalizeLineComment: return "*" + std::string(text);
    default: return {};
    }
}

int32_t IsElementText(std::string_view text)
{
    if (text.size() < 2)
        return 0;
    // X and Y numbers are octal, so X18 is refused while M18 passes this digit test.
    const bool octal = text[0] == 'X' || text[0] == 'Y';
    for (const char c : text.substr(1))
        if (!IsDigit(c) || (octal && c > '7'))
            return 0;
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(std::string(text), tokens);
    // A token starting with K is a constant and does not make the text an element.
    for (const std::string& token : tokens)
        if ((token.empty() || token[0] != 'K') && text.find(token) != std::string_view::npos)
            return 1;
    return 0;
}
