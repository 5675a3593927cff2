// Operand checks against the operand table and the instructions' own
// limits, find and replace in operand texts, and the elements and element
// ranges a block's operands use.

#include "fbd/blocks/FBDBlock.h"

#include "app/MainFrameState.h"
#include "fbd/blocks/BlockContext.h"
#include "program/InstructionTables.h"
#include "program/TextHelpers.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace {

constexpr int32_t kTypeAsc = 76;
// Doubles as the fallback for a number that cannot be parsed: it lies above both constant ranges,
// so the range test refuses it.
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();
constexpr int64_t kNoFloor = std::numeric_limits<int64_t>::min();

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBitLetter(char c) { return c == 'M' || c == 'S' || c == 'X' || c == 'Y'; }

// Tells whether an operand's row in the operand table admits this letter; the match is
// case-sensitive.
bool Usable(std::string_view letters, char letter) { return letters.find(letter) != std::string_view::npos; }

// The digits of a base from `at` on, as a number; a run too long for any
// limit saturates. Empty when there is no digit.
std::optional<int64_t> DigitsAt(std::string_view text, std::size_t at, int base, std::size_t* end = nullptr)
{
    int64_t value = 0;
    std::size_t k = at;
    for (; k < text.size(); ++k) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
        const int digit = IsAsciiDigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
        if (digit >= base) {
            break;
        }
        // Past 2^40 the value stops growing, but the digits are still consumed, so end points
        // behind the whole run. For "K4M10" read from 1 in base 10, the value is 4 and end is 2,
        // where the M stands.
        value = value > (int64_t{1} << 40) ? value : value * base + digit;
    }
    if (end != nullptr) {
        *end = k;
    }
    // No digit is told apart from a zero: "K" gives an empty result, "K0" gives 0.
    return k == at ? std::nullopt : std::optional<int64_t>(value);
}

// The number of a K (decimal, signed) or H (hexadecimal) constant: what
// follows the letter read in its base. Empty for any other text.
std::optional<int64_t> ConstantValue(const std::string& text)
{
    // Reading ends at the first character outside the base, so an index suffix is ignored: "K-5"
    // gives -5, "H1FZ0" gives 31. A lone "K-" has no digit and gives an empty result.
    if (text.size() < 2 || (text[0] != 'K' && text[0] != 'H')) {
        return std::nullopt;
    }
    if (text[0] == 'H') {
        return DigitsAt(text, 1, 16);
    }
    const bool negative = text[1] == '-';
    const std::optional<int64_t> value = DigitsAt(text, negative ? 2 : 1, 10);
    return value && negative ? std::optional<int64_t>(-*value) : value;
}

// An inclusive range; an end left at its default does not restrict.
struct Limit {
    int64_t low = kNoFloor;
    int64_t high = kNoLimit;
    bool Holds(int64_t value) const { return value >= low && value <= high; }
};

// The constant limit of a block's operand, when the instruction has one.
std::optional<Limit> ConstantLimit(int32_t typeId, int32_t position, bool b32)
{
    // An empty result means that the instruction sets no limit at this position, not that the
    // constant is wrong. CheckOperand then keeps the verdict of the general range check.
    const auto at = [&](int32_t p) { return position == p; };
    switch (typeId) {
    case 13:
        return at(1) || at(2) || at(101) ? std::optional<Limit>({1, 4}) : std::nullopt;
    case 15:
    case 16:
        return at(1) ? std::optional<Limit>({0, 512}) : std::nullopt;
    case 30:
    case 31:
    case 32:
    case 33:
        return at(1) ? std::optional<Limit>({0, b32 ? 32 : 16}) : std::nullopt;
    case 34:
    case 35:
        // Types 34 to 37 answer with an upper bound for whatever position is asked and have no
        // lower one; the other types limit named positions.
        return Limit{kNoFloor, 1024};
    case 36:
    case 37:
        return Limit{kNoFloor, 512};
    case 38:
    case 39:
        return at(1) ? std::optional<Limit>({2, 512}) : std::nullopt;
    case 44:
        return at(1) ? std::optional<Limit>({0, b32 ? 31 : 15}) : std::nullopt;
    case 45:
        return at(1) ? std::optional<Limit>({1, 64}) : std::nullopt;
    case 61:
        return at(2) ? std::optional<Limit>({1, b32 ? 256 : 128}) : std::nullopt;
    case 62:
    case 63:
        return at(2) ? std::optional<Limit>({1, 64}) : std::nullopt;
    case 64:
        return at(0) ? std::optional<Limit>({0, 2}) : std::nullopt;
    case 65:
        return at(1) ? std::optional<Limit>({1, 32767}) : std::nullopt;
    case 67:
        return at(2) ? std::optional<Limit>({1, 32767}) : std::nullopt;
    case 68:
        return at(1) ? std::optional<Limit>({2, 32767}) : at(2) ? std::optional<Limit>({0, 32767}) : std::nullopt;
    case 69:
        return at(1) ? std::optional<Limit>({1, 32}) : at(2) ? std::optional<Limit>({1, 6}) : std::nullopt;
    case 72:
        return at(1) ? std::optional<Limit>({1, 2}) : std::nullopt;
    case 74:
        return at(1) ? std::optional<Limit>({0, 7}) : std::nullopt;
    case 75:
        return at(1) ? std::optional<Limit>({0, 3}) : std::nullopt;
    case 82:
    case 83:
    case 84:
        return at(1) ? std::optional<Limit>({1, 256}) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// SFTR, SFTL, WSFR, WSFL and ROTC: the count at position 2 may not exceed
// the one at position 1.
bool IsPairedLimit(int32_t typeId) { return (typeId >= 34 && typeId <= 37) || typeId == 68; }

// Index allowance and width code of the range check, by data kind.
void RangeCheckOf(int32_t kind, bool& indexAllowed, int32_t& width)
{
    // Count and label kinds forbid an index register, since the instruction needs a fixed number
    // there. Kinds without a case of their own are checked as plain bits without an index.
    switch (kind) {
    case kOperandLabel:
    case kOperandWordCount:
        indexAllowed = false, width = kWidthCodeWord;
        break;
    case kOperandBit:
        indexAllowed = true, width = kWidthCodeBit;
        break;
    case kOperandBit32:
        indexAllowed = true, width = kWidthCodeBit32;
        break;
    case kOperandWord:
        indexAllowed = true, width = kWidthCodeWord;
        break;
    case kOperandDword:
        indexAllowed = true, width = kWidthCodeDword;
        break;
    case kOperandDwordCount:
        indexAllowed = false, width = kWidthCodeDword;
        break;
    case kOperandBitOrWord:
        indexAllowed = true, width = kWidthCodeBitOrWord;
        break;
    default:
        indexAllowed = false, width = kWidthCodeBit;
        break;
    }
}

bool IsOfKind(const std::string& text, bool indexAllowed, int32_t width)
{
    // The check must also work before a frame is there, so the static form is used then, with
    // false for its last argument.
    const CMainFrameState* frame = ActiveFbdBlockContext().GetFrame();
    return frame != nullptr ? frame->IsOperandOfKind(text, kOperandKindAny, indexAllowed, width)
                            : CMainFrameState::IsOperandOfKind(text, kOperandKindAny, indexAllowed, width, false);
}

// The name goes in by non-const reference, so callers pass a copy they can spare, as AddElementsTo
// does.
bool IsValidElement(std::string& name) { return CMainFrameState::ValidateElementOperand(name); }

std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(text, tokens);
    return tokens;
}

// The Kn group rule: n (decimal) from 1 to the width's most, and the group
// inside its element range.
bool GroupFits(std::string_view text, int32_t kind)
{
    std::size_t end = 0;
    // DigitsAt leaves end on the group's element letter, or at the end of the text when the letter
    // is absent.
    const std::optional<int64_t> n = DigitsAt(text, 1, 10, &end);
    if (!n || end >= text.size()) {
        return false;
    }
    const char letter = text[end];
    const bool wide = kind == kOperandDword || kind == kOperandDwordCount;
    // Each unit of n stands for four bits, so 4 fills a 16-bit word and 8 a 32-bit one.
    if (*n < 1 || *n > (wide ? 8 : 4)) {
        return false;
    }
    // X and Y are numbered in octal, S and M in decimal. An index register behind the number ends
    // the digits and plays no part in the range.
    const std::optional<int64_t> start = DigitsAt(text, end + 1, letter == 'X' || letter == 'Y' ? 8 : 10);
    if (!start) {
        return false;
    }
    // One past the last bit, hence the <= comparisons. K4X20 starts at 16 and ends at 32, which
    // fits; K8X360 starts at 240 and ends at 272, beyond 256, and is refused.
    const int64_t last = *start + 4 * *n;
    switch (letter) {
    case 'X':
    case 'Y':
        return last <= 256;
    case 'S':
        return last <= 4096;
    case 'M':
        // M has a gap from 7680 to 7999 that a group may not touch. K4M7664 ends exactly at 7680
        // and passes; K4M7672 would end at 7688 and fails.
        return last <= 7680 || (*start >= 8000 && last <= 8512);
    default:
        return false;
    }
}

// A plain K constant of a width: digits with an optional leading minus.
bool KConstantFits(std::string_view digits, bool wide)
{
    const bool negative = !digits.empty() && digits[0] == '-';
    const std::string_view body = digits.substr(negative ? 1 : 0);
    // Checked before parsing, so a lone minus, a second sign or an index register fails here.
    if (body.empty() || !std::all_of(body.begin(), body.end(), IsAsciiDigit)) {
        return false;
    }
    if (!wide) {
        // Six characters are just enough for -32768. Longer texts are refused even when leading
        // zeros would keep the value small.
        if (digits.size() > 6) {
            return false;
        }
        const int64_t value = platform::ParseInteger(digits).value_or(kNoLimit);
        return value >= -32768 && value <= 32767;
    }
    // At most ten digits, the first no higher than 2, reach the parser; the exact 32-bit bounds
    // are tested afterwards.
    if (body.size() > 10 || (body.size() == 10 && body[0] > '2')) {
        return false;
    }
    const int64_t value = platform::ParseInteger(digits).value_or(kNoLimit);
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// An H constant: at least one hexadecimal digit, four at most in 16 bits,
// eight in 32, before an index register.
bool HConstantFits(std::string_view text, bool wide)
{
    std::size_t end = 0;
    if (!DigitsAt(text, 1, 16, &end)) {
        return false;
    }
    // The H itself is not counted, and V or Z ends the digits: HFFFF has four and fits 16 bits,
    // HFFFFF has five and needs 32.
    return end - 1 <= (wide ? 8u : 4u);
}

} // namespace

bool OperandContainsElement(const std::string& element, const std::string& operand)
{
    // Whole tokens are compared, so D1 is not found in an operand whose token is D10.
    const std::vector<std::string> tokens = Tokens(operand);
    return std::find(tokens.begin(), tokens.end(), element) != tokens.end();
}

// --- The form check -----------------------------------------------------------------------

bool CFBDBlock::CheckOperandForm(const std::string& text, std::string_view letters, int32_t kind)
{
    // The length limit comes before the kinds, so it holds for free text as well.
    if (text.size() > 14) {
        return false;
    }
    // In a constant starting with H the letters A to F are digits and must not be counted as
    // letters; V and Z still are. "H1FZ0" thus has letters at 0 and 3.
    const bool hex = !text.empty() && text[0] == 'H';
    std::vector<std::size_t> at;  // where the letters stand
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
        if (IsAsciiLetter(text[k]) && (!hex || c > 'F')) {
            at.push_back(k);
        }
    }
    const std::size_t count = at.size();
    // An empty text yields a zero character here. It has no letters either, and every kind but
    // kOperandText refuses it.
    const char first = text.empty() ? '\0' : text[0];
    // Valid only with two letters or more; the callers test the count first.
    const auto second = [&] { return text[at[1]]; };
    switch (kind) {
    case kOperandLabel: {
        // More than one letter is tolerated only where the table's letters begin with P. The
        // number behind the first letter must be 255 at most.
        if (count != 1 && !letters.starts_with('P')) {
            return false;
        }
        const std::optional<int64_t> number = DigitsAt(text, 1, 10);
        return count >= 1 && at[0] == 0 && Usable(letters, first) && number && *number <= 255;
    }
    case kOperandBit:
    case kOperandBit32:
        if (count == 1) {
            return at[0] == 0 && Usable(letters, first);
        }
        // Two letters mean an indexed element such as X0Z1. V may index in the 16-bit form only;
        // the 32-bit form accepts Z alone.
        return count == 2 && at[0] == 0 && Usable(letters, first) &&
               (second() == 'Z' || (kind == kOperandBit && second() == 'V'));
    case kOperandBitPlain:
    case 4:
        return count == 1 && at[0] == 0 && Usable(letters, first);
    case kOperandWord:
    case kOperandDword: {
        const bool wide = kind == kOperandDword;
        if (hex) {
            const bool digitsOnly = std::all_of(text.begin() + 1, text.end(), [&](char c) {
                return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || c == 'Z' || (!wide && c == 'V');
            });
            // The digits test lets V and Z through as index letters, and HConstantFits then counts
            // just the digits in front of them. Lower-case digits are refused.
            return digitsOnly && Usable(letters, 'H') && HConstantFits(text, wide);
        }
        // A bit element cannot stand alone as a word; it needs a Kn in front, which makes K the
        // first letter.
        if (count == 0 || at[0] != 0 || IsBitLetter(first)) {
            return false;
        }
        if (count == 1) {
            return Usable(letters, first) && (first != 'K' || KConstantFits(std::string_view(text).substr(1), wide));
        }
        if (count == 2) {
            // Letters side by side or at the end lack a number, as in "DZ0" or "K4M".
            if (IsAsciiLetter(text[1]) || IsAsciiLetter(text.back())) {
                return false;
            }
            const char letter = second();
            // K followed by a bit letter is a group such as K4M0; other pairs must be an indexed
            // operand such as D10Z1.
            if (first == 'K' && IsBitLetter(letter)) {
                const bool usable = Usable(letters, letter) && (Usable(letters, 'K') || IsBitLetter(letter));
                return usable && GroupFits(text, kind);
            }
            return Usable(letters, first) && (letter == 'Z' || (!wide && letter == 'V'));
        }
        if (count == 3) {
            const char group = text[at[1]];
            const char index = text[at[2]];
            // An indexed group needs digits after each of its three letters. K4M0Z1 has them at 0,
            // 2 and 4 in a text of six characters and passes; "K4MZ1" fails, as no digit follows
            // the M.
            const bool apart = at[1] > at[0] + 1 && at[2] > at[1] + 1 && at[2] + 1 < text.size();
            return apart && first == 'K' && IsBitLetter(group) && Usable(letters, group) &&
                   (index == 'Z' || (!wide && index == 'V')) && GroupFits(text, kind);
        }
        return false;
    }
    case kOperandWordCount:
    case kOperandDwordCount: {
        const bool wide = kind == kOperandDwordCount;
        // A single letter is required, which rules out groups and index registers. The digits of
        // an H constant are not counted as letters, so H1F passes this test.
        if (count != 1 || at[0] != 0 || !Usable(letters, first)) {
            return false;
        }
        if (first == 'K') {
            return KConstantFits(std::string_view(text).substr(1), wide);
        }
        return first != 'H' || HConstantFits(text, wide);
    }
    case kOperandBitOrWord:
        if (count == 0 || at[0] != 0) {
            return false;
        }
        if (count == 1) {
            return Usable(letters, first);
        }
        return count == 2 && Usable(letters, first) && (second() == 'V' || second() == 'Z');
    case kOperandText:
        return true;
    default:
        return false;
    }
}

// --- The operand check --------------------------------------------------------------------

bool CFBDBlock::CheckOperand(const std::string& text, int32_t position)
{
    // No code is negative and no operand number 0: a key the block did not
    // write finds no row and the operand is refused.
    int32_t code = kNoOperandCode;
    int32_t number = 0;
    // The check narrows step by step: the table row for this operand, the form of the text, the
    // general range, and last the instruction's own limit. A text refused by an early step does
    // not reach the later ones.
    GetOperandSpec(code, number, position);
    const int32_t row = FindOperandInfo(code, number);
    if (row < 0) {
        return false;
    }
    const OperandInfo& info = OperandTable()[static_cast<std::size_t>(row)];
    if (!CheckOperandForm(text, info.letters, info.kind)) {
        return false;
    }
    bool provisional = false;
    if (m_nTypeId == kTypeAsc && position == 0) {
        // A message text, not an operand.
        provisional = text.size() <= 8;
    } else {
        bool indexAllowed = false;
        int32_t width = 0;
        RangeCheckOf(info.kind, indexAllowed, width);
        provisional = IsOfKind(text, indexAllowed, width);
    }
    // Only the free-text kind lets an empty text through the form check; there is no letter to
    // look at below, so the verdict is final here.
    if (text.empty()) {
        return provisional;
    }
    if (m_nTypeId == 53 && position == 100) {
        // DHSCS: an interrupt pointer I0 to I10 or I20 to I60 in tens.
        if (text[0] != 'I') {
            return provisional;
        }
        const std::optional<int64_t> pointer = DigitsAt(text, 1, 10);
        const bool known = pointer && (*pointer <= 10 || (*pointer % 10 == 0 && *pointer >= 20 && *pointer <= 60));
        return known && provisional;
    }
    // From here on just K and H texts matter. Other operands have no value until run time, so a
    // constant limit cannot apply to them.
    const std::optional<int64_t> value = ConstantValue(text);
    if (!value) {
        // ROTC counts its position 2 in constants only.
        return m_nTypeId == 68 && position == 2 ? false : provisional;
    }
    const std::optional<Limit> limit = ConstantLimit(m_nTypeId, position, m_b32Bit != 0);
    if (!limit) {
        return provisional;
    }
    // Its own limit comes first; only a constant that holds it is compared with its partner, so an
    // outlying count does not change the partner's flag.
    if (!limit->Holds(*value)) {
        return false;
    }
    if (IsPairedLimit(m_nTypeId) && (position == 1 || position == 2)) {
        return CheckPairedLimit(position, *value, provisional);
    }
    return provisional;
}

// Position 1 holds the larger count of a pair, position 2 the smaller; the
// partner's flag follows the comparison while the partner itself passes.
bool CFBDBlock::CheckPairedLimit(int32_t position, int64_t value, bool provisional)
{
    // Works out the partner's form and range in the same way as CheckOperand, but does not call
    // it, because the two checks would call each other without end.
    const int32_t partner = position == 1 ? 2 : 1;
    const std::string text = GetOperand(partner);
    int32_t code = kNoOperandCode;
    int32_t number = 0;
    GetOperandSpec(code, number, partner);
    const int32_t row = FindOperandInfo(code, number);
    // With the partner unset there is nothing to compare, and its flag is left alone. The same
    // holds below for a partner that is no constant or breaks its own limit.
    if (row < 0 || text == kUnsetOperand) {
        return provisional;
    }
    const OperandInfo& info = OperandTable()[static_cast<std::size_t>(row)];
    const std::optional<int64_t> other = ConstantValue(text);
    const std::optional<Limit> range = ConstantLimit(m_nTypeId, partner, m_b32Bit != 0);
    if (!CheckOperandForm(text, info.letters, info.kind) || !other || !range || !range->Holds(*other)) {
        return provisional;
    }
    // A count that already failed is no measure for its partner, so the partner's mark is lifted
    // and this operand alone stays refused.
    if (!provisional) {
        SetOperandFlag(partner, 0);
        return false;
    }
    // Equal counts are in order. With K10 at position 1 and K12 at position 2, both end up marked:
    // the partner through its flag, this one through the result. Changing position 1 to K20 then
    // clears the partner again.
    const bool ordered = position == 1 ? *other <= value : value <= *other;
    SetOperandFlag(partner, ordered ? 0 : 1);
    return ordered;
}

void CFBDBlock::RecheckOperands()
{
    for (int32_t position : kFbdOperandPositions) {
        const std::string text = GetOperand(position);
        // Empty and unset operands keep the flag they have. For a paired instruction the check of
        // one position may also write the other's flag, but both checks make the same comparison.
        if (!text.empty() && text != kUnsetOperand) {
            SetOperandFlag(position, CheckOperand(text, position) ? 0 : 1);
        }
    }
}

void CFBDBlock::ApplyEditorOperandFlag()
{
    int32_t position = 0;
    bool invalid = false;
    // While an operand editor is open, its own verdict on the text being typed replaces the stored
    // flag.
    if (ActiveFbdBlockContext().GetOpenOperandEditor(position, invalid)) {
        SetOperandFlag(position, invalid ? 1 : 0);
    }
}

// --- Find and replace ---------------------------------------------------------------------

bool CFBDBlock::OperandMatches(const std::string& find, int32_t position, bool name) const
{
    // In name mode the position is ignored and the whole block name has to match.
    if (name) {
        return m_strName == find;
    }
    const std::string* text = OperandText(position);
    return text != nullptr && (*text == find || OperandContainsElement(find, *text));
}

std::string CFBDBlock::ReplaceInOperand(int32_t position, const std::string& replacement, const std::string& find)
{
    std::string* text = OperandText(position);
    // The ASC text is found like any operand but never rewritten.
    if (text == nullptr || (m_nTypeId == kTypeAsc && position == 0) ||
        (*text != find && !OperandContainsElement(find, *text))) {
        // An empty result tells the caller that nothing matched, in contrast to the operand text
        // returned below.
        return {};
    }
    // An empty search text would match at every place, so it must not reach the loop.
    if (replacement == find || find.empty()) {
        return *text;
    }
    // The search goes on behind the inserted text. Otherwise a replacement that contains the
    // search text, such as D10 for D1, would be found again and grow without end.
    for (std::size_t at = text->find(find); at != std::string::npos; at = text->find(find, at)) {
        text->replace(at, find.size(), replacement);
        at += replacement.size();
    }
    return *text;
}

void CFBDBlock::ConvertCommentToTraditional() { m_strComment = ConvertToBig5(m_strComment.str()); }

// --- Elements used ------------------------------------------------------------------------

namespace {

void AddSecondWordsTo(const std::string& text, CSortedNames& list)
{
    for (const std::string& token : Tokens(text)) {
        if (token.size() < 2) {
            continue;
        }
        const char letter = token[0];
        const std::optional<int64_t> number = DigitsAt(token, 1, 10);
        // Counters from C200 on already hold 32 bits in one element, so they have no second word
        // to add.
        if (letter == 'D' || letter == 'T' || (letter == 'C' && number && *number < 200)) {
            list.AddElement(CPlcProgram::NextElementName(token));
        } else if ((letter == 'Z' || letter == 'V') && number) {
            // Each index register pairs with the other of its number.
            list.AddElement((letter == 'Z' ? "V" : "Z") + token.substr(1));
        }
    }
}

void AddElementsTo(const std::string& text, bool b32, bool asc, CSortedNames& named, CSortedNames& covered)
{
    if (text.empty()) {
        return;
    }
    for (const std::string& token : Tokens(text)) {
        // The check may alter its argument, so it works on a copy. The name as checked goes to the
        // list, while the second word is derived from the token as written.
        std::string element = token;
        if (IsValidElement(element)) {
            named.Add(element);
            if (b32) {
                AddSecondWordsTo(token, covered);
            }
        }
    }
    // Plain constants leave here, and so does a message text, which may begin with K by chance.
    if (text[0] != 'K' || asc || text.find_first_of("XYMS") == std::string::npos) {
        return;
    }
    // A Kn group: its first bit is named, the rest of its bits are covered.
    std::size_t end = 0;
    const std::optional<int64_t> n = DigitsAt(text, 1, 10, &end);
    if (!n || *n < 1 || *n > 8 || end >= text.size() || !IsBitLetter(text[end])) {
        return;
    }
    const char letter = text[end];
    const std::optional<int64_t> start = DigitsAt(text, end + 1, letter == 'X' || letter == 'Y' ? 8 : 10);
    if (!start) {
        return;
    }
    // K2M10 covers eight bits: M10 is named and M11 to M17 are covered. For X and Y the start was
    // read as octal, so the loop counts in plain numbers.
    for (int64_t k = 0; k < 4 * *n; ++k) {
        (k == 0 ? named : covered).AddElement(FormatElementName(letter, static_cast<uint64_t>(*start + k)));
    }
}

// The `count` elements after the one the operand names.
void AddFollowingTo(const std::string& text, int32_t count, CSortedNames& list)
{
    const std::vector<std::string> tokens = Tokens(text);
    if (tokens.empty()) {
        return;
    }
    // Only the first token is followed, so an index register behind it is not continued. A count
    // of zero or less adds nothing, and 64 is the most that is added.
    std::string element = tokens.front();
    for (int32_t k = 0; k < count && k < 64; ++k) {
        element = CPlcProgram::NextElementName(element);
        list.AddElement(element);
    }
}

} // namespace

void CFBDBlock::AddSecondWords(const std::string& text, NameList& list)
{
    CSortedNames names(list);
    AddSecondWordsTo(text, names);
}

void CFBDBlock::AddOperandElements(const std::string& text, NameList& named, NameList& covered) const
{
    CSortedNames first(named);
    CSortedNames second(covered);
    AddElementsTo(text, m_b32Bit != 0, m_nTypeId == kTypeAsc, first, second);
}

void CFBDBlock::GetUsedElements(NameList& namedList, NameList& coveredList) const
{
    CSortedNames named(namedList);
    CSortedNames covered(coveredList);
    const bool b32 = m_b32Bit != 0;
    const bool asc = m_nTypeId == kTypeAsc;
    // A missing operand and one flagged invalid both come back as an empty text, so neither adds
    // elements to the lists.
    const auto set = [&](int32_t position) {
        const std::string* text = OperandText(position);
        return text != nullptr && GetOperandFlag(position) == 0 ? *text : std::string();
    };
    for (int32_t position : kFbdOperandPositions) {
        // For ASC only the target at position 100 counts; its other operand is message text, in
        // which letters and digits may look like elements.
        if (!asc || position == 100) {
            AddElementsTo(set(position), b32, asc, named, covered);
        }
    }
    // The blocks in this type range carry their element in the name, not in an operand.
    if (m_nTypeId >= kFbdTypeX && m_nTypeId <= kFbdTypeC) {
        AddElementsTo(m_strName, b32, asc, named, covered);
    }
    const auto countOf = [&](int32_t position) {
        const std::optional<int64_t> n = DigitsAt(GetOperand(position), 1, 10);
        // The cap of 16 also bounds case 72, where 4 x 16 - 1 = 63 stays within the 64 that
        // AddFollowingTo allows. Without digits the count is 0.
        return n ? static_cast<int32_t>(std::min<int64_t>(*n, 16)) : 0;
    };
    // These instructions use more elements than their operands name, and the counts leave out the
    // named one: 2 following elements make three in all.
    switch (m_nTypeId) {
    case 10:
    case 11:
    case 110:
    case 111:
    case 160:
    case 161:
    case 56:
        AddFollowingTo(set(100), 2, covered);
        break;
    case 22:
        AddSecondWordsTo(set(100), covered);
        break;
    case 60:
        AddFollowingTo(set(0), 7, covered);
        break;
    case 65:
        AddFollowingTo(set(100), 3, covered);
        break;
    case 72:
        // Four elements for each unit of position 1: K2 gives 7 following ones, eight in all. A
        // count of 0 gives -1 and adds nothing.
        AddFollowingTo(set(0), 4 * countOf(1) - 1, covered);
        AddFollowingTo(set(100), 3, covered);
        break;
    case 74:
        AddFollowingTo(set(100), countOf(1) >= 4 ? 11 : 7, covered);
        break;
    case 75:
        AddFollowingTo(set(0), 3, covered);
        AddFollowingTo(set(101), 7, covered);
        break;
    default:
        break;
    }
}

// --- Element ranges -----------------------------------------------------------------------

void CFBDBlock::CollectOperandUsage(std::vector<OperandUsage>& usage) const
{
    for (int32_t position : kFbdOperandPositions) {
        const std::string* text = OperandText(position);
        // Operands flagged invalid are left out, so a wrong text does not claim a range.
        if (text != nullptr && GetOperandFlag(position) == 0) {
            AddOperandUsage(usage, *text, m_b32Bit != 0 ? 32 : 16);
        }
    }
}

void CFBDBlock::AddOperandUsage(std::vector<OperandUsage>& usage, const std::string& text, int32_t width) const
{
    if (text.empty()) {
        return;
    }
    const std::vector<std::string> tokens = Tokens(text);
    if (tokens.empty()) {
        return;
    }
    const bool wide = width == 32;
    const auto add = [&](const std::string& name, int32_t w, int32_t count) { usage.push_back({name, w, count}); };
    // A 32-bit index takes two registers, Z and the V of the same number: Z1 brings V1.
    const auto partner = [](const std::string& index) { return "V" + index.substr(1); };
    const char letter = text[0];
    const std::string& element = tokens[0];
    const bool indexed = tokens.size() >= 2 && (tokens.back()[0] == 'V' || tokens.back()[0] == 'Z');
    const std::optional<int64_t> number = DigitsAt(element, 1, 10);
    const bool bigCounter = letter == 'C' && number && *number >= 200;

    if (letter == 'K' && tokens.size() >= 2 && IsBitLetter(tokens[1][0])) {
        const std::optional<int64_t> n = DigitsAt(element, 1, 10);
        // A group is recorded as single bits: K4M0 gives M0 with width 0 and count 16. The bound
        // keeps an overlong n within 32 bits.
        add(tokens[1], 0, n ? static_cast<int32_t>(std::min<int64_t>(4 * *n, 1 << 20)) : 0);
        if (tokens.size() >= 3) {
            const std::string& index = tokens[2];
            add(index, 16, 1);
            if (wide) {
                add(partner(index), 16, 1);
            }
            // With an index the real address is known only at run time, so the full text is
            // recorded too, beside its base and its register.
            add(text, wide ? 32 : 16, 1);
        }
        return;
    }
    // An indexed constant occupies no element but the register, so the constant itself is not
    // recorded.
    if (letter == 'K' && indexed) {
        const std::string& index = tokens.back();
        add(index, 16, 1);
        if (wide) {
            add(partner(index), 16, 1);
        }
        return;
    }
    if (IsBitLetter(letter)) {
        add(text, 0, 1);
        return;
    }
    if ((letter == 'D' || letter == 'T' || letter == 'C') && indexed) {
        const std::string& index = tokens.back();
        if (!wide) {
            add(element, 16, 1);
            add(index, 16, 1);
            add(text, 16, 1);
        } else {
            // A counter from C200 on is one element of 32 bits; other elements are two
            // neighbouring ones of 16.
            if (bigCounter) {
                add(element, 32, 1);
            } else {
                add(element, 16, 2);
            }
            add(index, 32, 1);
            add(text, 32, 1);
        }
        return;
    }
    switch (letter) {
    case 'D':
        add(text, 16, wide ? 2 : 1);
        break;
    case 'T':
        // Width 0 stands for the contact of a timer or counter, which is a single bit whatever its
        // value needs.
        add(text, width == 0 ? 0 : 16, wide ? 2 : 1);
        break;
    case 'C':
        if (width == 0) {
            add(text, 0, 1);
        } else if (!wide) {
            add(text, 16, 1);
        } else if (bigCounter) {
            add(text, 32, 1);
        } else {
            add(text, 16, 2);
        }
        break;
    case 'V':
        add(text, 16, 1);
        break;
    // Z is recorded both as a 16-bit register and as the 32-bit pair, with its V beside it,
    // whichever width the caller gave.
    case 'Z':
        add(text, 16, 1);
        add(text, 32, 1);
        add(partner(text), 16, 1);
        break;
    default:
        break;
    }
}
