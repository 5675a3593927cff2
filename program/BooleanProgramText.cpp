// Statement text of the instruction-list unit: the canonical form, the
// elements a statement names, and find and replace over a unit's lines.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/MainFrameState.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "program/BooleanProgram.h"
#include "program/TextHelpers.h"

namespace {

// Leading letters GetStatementElements accepts as elements. K, H and E are left out, so constants
// are never listed as elements.
constexpr std::string_view kElementLetters = "CDIMPSTVXYZ";

std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(text, tokens);
    return tokens;
}

// Trailing zeros after the point go, and a point left at the end.
void DropTrailingZeros(std::string& number)
{
    // Without a point the zeros carry value: 1500 must not become 15. With one, the search for the
    // last non-zero character stops at the point at the latest.
    if (number.find('.') == std::string::npos)
        return;
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.')
        number.pop_back();
}

// From the seventh significant digit on, digits before the point become 0 and
// the text after the point is cut there.
void KeepSixSignificantDigits(std::string& number)
{
    // Zeros ahead of the first non-zero digit do not count, so 0.00123456 keeps all its digits.
    // This only cuts and never rounds: 1234567 becomes 1234560, so FormatRealPlain has to round
    // beforehand.
    int significant = 0;
    bool afterPoint = false;
    for (size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9' || (significant == 0 && c == '0'))
            continue;
        if (++significant <= 6)
            continue;
        if (afterPoint) {
            number.erase(i);
            return;
        }
        number[i] = '0';
    }
}

// E1.5+3 is 1.5 x 10^3; the mantissa keeps one digit after the point.
std::string FormatRealWithExponent(float value)
{
    // 1500 prints as 1.500000e+03, which gives the mantissa 1.5, the sign + and the digits 03,
    // joined as 1.5+3.
    const std::string printed = platform::Format("%.6e", static_cast<double>(value));
    const size_t e = printed.find('e');
    std::string mantissa = printed.substr(0, e);
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.')
        mantissa += '0';
    const char sign = printed[e + 1];
    std::string digits = printed.substr(e + 2);
    // The limit of size - 1 keeps the last digit, so an exponent of 00 becomes 0 and not an empty
    // text.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return mantissa + sign + digits;
}

// Below 1 the value is printed to its sixth significant digit (ten decimals
// at the most), so that printing rounds there: cutting the digits of E0.7,
// held as 0.69999998, would write E0.699999, another constant.
int DecimalsBelowOne(double magnitude)
{
    // The logarithm of zero is minus infinity, which cannot be converted to an int.
    if (magnitude == 0.0)
        return 10;
    // For 0.7 the floor of the logarithm is -1, giving 6 decimals; for 0.00123 it is -3, giving 8.
    // From 0.00001 downwards the limit of 10 decimals holds, so smaller values show fewer than six
    // significant digits.
    return std::clamp(5 - static_cast<int>(std::floor(std::log10(magnitude))), 6, 10);
}

// Prints a value without an exponent to six significant digits. The three ranges differ in how
// they round; the cutting and the dropping of zeros afterwards are common to all.
std::string FormatRealPlain(float value)
{
    double number = value;
    const double magnitude = std::fabs(number);
    int integerDigits = 0;
    if (magnitude >= 1000000.0) {
        integerDigits = 6;
        const int d = static_cast<int>(std::log10(magnitude));
        // No precision of printf rounds to the left of the point, so half a unit of the sixth
        // digit is added before the cut. For 1234567, d is 6 and 5 is added; 1234572 is then cut
        // to 1234570. copysign makes negative values round the same way, away from zero.
        number += std::copysign(5.0 * std::pow(10.0, d - 6), number);
    } else if (magnitude >= 1.0) {
        integerDigits = static_cast<int>(std::log10(magnitude)) + 1;
        // Just below 1000000 the logarithm may round up to 6 and give seven digits; the limit
        // keeps the precision 6 - integerDigits from going negative.
        integerDigits = std::min(integerDigits, 6);
    }
    std::string printed = integerDigits > 0
        ? platform::Format("%*.*f", integerDigits, 6 - integerDigits, number)
        : platform::Format("%.*f", DecimalsBelowOne(magnitude), number);
    // Rounding can add a digit: 9.999999 prints as 10.00000, which has seven, so the cut is needed
    // here too.
    KeepSixSignificantDigits(printed);
    DropTrailingZeros(printed);
    return printed;
}

// Rewrites an E constant in the notation it was typed in: one with an exponent keeps an exponent,
// and one without stays plain whatever its size.
std::string FormatRealConstant(const std::string& token)
{
    // The search starts at 2 because a sign at 1 belongs to the mantissa, as in E-1.5+3.
    const size_t sign = token.find_first_of("+-", 2);
    std::string body = token.substr(1);
    // body lacks the leading E, so its positions are one lower than the token's. E1.5+3 has its
    // sign at 4, and the e goes in at 3, giving 1.5e+3.
    if (sign != std::string::npos)
        body.insert(sign - 1, 1, 'e');
    const auto value = static_cast<float>(platform::LeadingDouble(body));
    // A value too large for a float has no canonical text, so the token stays as typed.
    if (!std::isfinite(value))
        return token;
    return "E" + (sign != std::string::npos ? FormatRealWithExponent(value) : FormatRealPlain(value));
}

// Drops leading zeros but keeps at least one digit: H00FF becomes HFF, and H00 or a bare H becomes
// H0.
std::string FormatHexConstant(const std::string& token)
{
    std::string digits = token.substr(1);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() > 0 ? digits.size() - 1 : 0));
    // When an index register follows directly, the zero goes back in: H0V3 is first stripped to V3
    // and then restored to H0V3.
    if (digits.empty() || digits[0] == 'V' || digits[0] == 'Z')
        digits.insert(0, 1, '0');
    return "H" + digits;
}

std::string FormatOperandToken(const std::string& token)
{
    if (token.empty())
        return token;
    const char letter = token[0];
    if (letter == 'H')
        return FormatHexConstant(token);
    if (letter == 'E')
        return FormatRealConstant(token);
    const int number = platform::LeadingInt(std::string_view(token).substr(1));
    if (letter == 'X' || letter == 'Y' || letter == 'I')
        return std::string(1, letter) + platform::Format("%.3d", number);
    return std::string(1, letter) + std::to_string(number);
}

// Formats the tokens one by one and joins them without a separator, so K4X0 becomes K4X000. The
// result is empty if the tokenizer finds no token, which FormatStatement checks for.
std::string FormatOperand(const std::string& operand)
{
    std::string formatted;
    for (const std::string& token : Tokens(operand))
        formatted += FormatOperandToken(token);
    return formatted;
}

bool StartsInterruptLabel(const std::string& text)
{
    return text.size() >= 2 && text[0] == 'I' && text[1] >= '0' && text[1] <= '9';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Replaces each element run of the operand that is exactly `find`: a run
// starts at the operand's start or after a digit, and ends at its end or
// before a letter, so D1 is found in D1Z0 and K4D1 but not in D12 or HD1.
std::string ReplaceElementRuns(const std::string& operand, const std::string& find,
                               const std::string& replacement)
{
    // The letters of hexadecimal and real constants are not elements. An empty find must leave
    // here too: it could match without moving pos, and the loop would not end.
    if (operand[0] == 'H' || operand[0] == 'E' || find.empty())
        return operand;
    std::string result;
    size_t pos = 0;
    while (pos < operand.size()) {
        // end may lie past the operand; endsRun is then false, so no match can run over the end.
        const size_t end = pos + find.size();
        const bool startsRun = pos == 0 || IsDigit(operand[pos - 1]);
        const bool endsRun = end == operand.size() || (end < operand.size() && IsLetter(operand[end]));
        // The original operand is scanned and not the result, so a replacement that contains find
        // is not replaced again.
        if (startsRun && endsRun && operand.compare(pos, find.size(), find) == 0) {
            result += replacement;
            pos = end;
        } else {
            result += operand[pos++];
        }
    }
    return result;
}

// The words of an upper-cased statement as the statement services read
// them: a comma separates as a blank does, but in an ASC statement, whose
// text may hold one.
std::vector<std::string> StatementWords(std::string statement)
{
    if (statement.size() <= 4 || statement.compare(0, 4, "ASC ") != 0)
        std::replace(statement.begin(), statement.end(), ',', ' ');
    return SplitAtBlanks(statement);
}

}  // namespace

// The mode picks the form: one operand, a comment with its marker put in front, or a whole
// statement. Any other mode returns the text unchanged. Only the statement form trims, upper-cases
// and splits, so that "ld x7" becomes "LD X007".
std::string CBooleanProgram::FormatStatement(const std::string& text, int32_t mode)
{
    switch (mode) {
    case kFormatOperand:
        return FormatOperand(text);
    case kFormatOutputComment:
        return "<" + text;
    case kFormatLineComment:
        return "*" + text;
    case kFormatStatement:
        break;
    default:
        return text;
    }
    const std::vector<std::string> words = StatementWords(platform::ToUpperAscii(TrimWhiteSpace(text)));
    if (words.empty())
        return {};
    std::string statement = words[0];
    // An operand whose tokens are all dropped leaves no blank behind, so
    // that the canonical form is its own canonical form.
    for (size_t i = 1; i < words.size(); ++i)
        if (const std::string operand = FormatOperand(words[i]); !operand.empty())
            statement += " " + operand;
    // The label is rebuilt from its number alone: I1 becomes I001, and words after it are not
    // kept.
    if (StartsInterruptLabel(statement))
        statement = "I" + platform::Format("%.3d", platform::LeadingInt(std::string_view(statement).substr(1)));
    return statement;
}

// Without a blank or tab the whole statement is the mnemonic. Case is kept, and a leading blank
// gives an empty mnemonic, so callers trim first where that matters.
std::string CBooleanProgram::GetMnemonic(const std::string& statement)
{
    return statement.substr(0, statement.find_first_of(" \t"));
}

int32_t CBooleanProgram::IsDigitsOnly(std::string_view text)
{
    return CountLetters(text) == 0 ? 1 : 0;
}

// Appends to names without clearing it or removing duplicates. The mnemonic is tokenized as well;
// a token such as MOV passes the letter test but fails on the letters after it.
void CBooleanProgram::GetStatementElements(const std::string& statement, std::vector<std::string>& names)
{
    for (const std::string& token : Tokens(std::string(TrimWhiteSpace(statement)))) {
        if (kElementLetters.find(token[0]) != std::string_view::npos &&
            IsDigitsOnly(std::string_view(token).substr(1)))
            names.push_back(token);
    }
}

void CBooleanProgram::GetLineElements(int32_t index, std::vector<std::string>& names) const
{
    const IlLine& line = m_lines.at(static_cast<size_t>(index));
    if (line.IsInstruction())
        GetStatementElements(line.text, names);
}

// Any token that does not begin with K counts, H and E constants included, provided it stands in
// the text exactly as the tokenizer returned it.
int32_t CBooleanProgram::HasVariableOperand(const std::string& text)
{
    for (const std::string& token : Tokens(text)) {
        if (token[0] != 'K' && text.find(token) != std::string::npos)
            return 1;
    }
    return 0;
}

// index is both the start and the result. The starting line is searched too, so a caller looking
// for the next match must move index on first. Direction 0 goes towards the first line, any other
// value towards the last. index is unchanged when nothing is found.
int32_t CBooleanProgram::FindElement(const std::string& element, int32_t direction, int32_t& index) const
{
    const auto count = static_cast<int32_t>(m_lines.size());
    if (index < 0 || index >= count)
        return 0;
    const int32_t step = direction == 0 ? -1 : 1;
    for (int32_t i = index; i >= 0 && i < count; i += step) {
        if (CMainFrameState::StatementHasToken(m_lines[i].text, element)) {
            index = i;
            return 1;
        }
    }
    return 0;
}

// Searches from one end of the unit, so the incoming index plays no part; it is written only on a
// match. The statement must be upper case, as it is compared with upper-cased lines.
int32_t CBooleanProgram::FindStatement(const std::string& statement, int32_t mode, int32_t& index) const
{
    if (mode != kFindFirstStatement && mode != kFindLastStatement)
        return 0;
    const bool oneWord = statement.find(' ') == std::string::npos;
    const std::vector<std::string> wanted = SplitAtBlanks(statement);
    auto matches = [&](const IlLine& line) {
        const std::string upper = platform::ToUpperAscii(line.text);
        if (upper == statement)
            return true;
        // A single word is compared with the mnemonic alone, so LD finds "LD X000".
        if (oneWord)
            return GetMnemonic(line.text) == statement;
        const std::vector<std::string> words = SplitAtBlanks(upper);
        // The wanted words need only begin the line, whatever the spacing: "MOV D0" finds "MOV D0
        // D1".
        return words.size() >= wanted.size() && std::equal(wanted.begin(), wanted.end(), words.begin());
    };
    const auto count = static_cast<int32_t>(m_lines.size());
    for (int32_t n = 0; n < count; ++n) {
        const int32_t i = mode == kFindFirstStatement ? n : count - 1 - n;
        if (matches(m_lines[i])) {
            index = i;
            return 1;
        }
    }
    return 0;
}

std::string CBooleanProgram::ReplaceStatementElement(const std::string& statement, const std::string& find,
                                                     const std::string& replacement)
{
    // Blank-separated words keep their spacing.
    std::string result;
    std::string mnemonic;
    size_t pos = 0;
    for (int32_t index = 0; pos < statement.size(); ++index) {
        while (pos < statement.size() && statement[pos] == ' ')
            result += statement[pos++];
        // Trailing blanks are already copied and no word is left to read.
        if (pos == statement.size())
            break;
        const size_t end = std::min(statement.find(' ', pos), statement.size());
        const std::string word = statement.substr(pos, end - pos);
        if (index == 0)
            mnemonic = word;
        // The first word is changed only if it is a pointer label, and the word after ASC is text
        // and stays. Replacing D1 by D5 in "ASC D1 D1" gives "ASC D1 D5".
        const bool element = index == 0 ? IsPointerLabel(word) != 0 : !(index == 1 && mnemonic == "ASC");
        result += element ? ReplaceElementRuns(word, find, replacement) : word;
        pos = end;
    }
    return result;
}

// Returns the new text and leaves the line as it is; storing it and updating the line's steps and
// error is up to the caller. An index out of range throws.
std::string CBooleanProgram::ReplaceInLine(int32_t index, const std::string& find,
                                           const std::string& replacement) const
{
    return ReplaceStatementElement(m_lines.at(static_cast<size_t>(index)).text, find, replacement);
}
