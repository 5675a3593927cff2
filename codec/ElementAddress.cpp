/*
 * Turns operand text such as M100 or D20 into numeric addresses, and judges whether operand text
 * fits the operand slot of an instruction row. The two address lookups consult the restricted-set
 * flag as they run, so the same text can give another answer once that flag changes. The row check
 * narrows in steps: the operand kind selects a test of the letters, and what passes goes on to
 * range tests for bit groups, decimal constants and hex constants. Those range tests lean on the
 * letter test having run first. A separate form check knows nothing of the row's letters and
 * judges the shape for a kind alone.
 */
#include "codec/ElementAddress.h"

#include "codec/OperandText.h"
#include "codec/RestrictedSet.h"
#include "program/rows/InstructionRows.h"

namespace korrib {

namespace {

// The timers, counters and data registers of the ranges in force: while the
// restricted-set flag is set only T0-T39 and T196-T255, C0-C99 and
// C220-C255, D0-D511 and D8000-D8511 remain.
bool IsTimerInForce(int64_t n) {
    // Without the flag just the upper limit is tested, so n must not be negative.
    return n <= 511 && (!IsRestrictedSetOn() || n <= 39 || (n >= 196 && n <= 255));
}
bool IsCounterInForce(int64_t n) { return n <= 255 && (!IsRestrictedSetOn() || n <= 99 || n >= 220); }
bool IsRegisterInForce(int64_t n) { return n <= 8511 && (!IsRestrictedSetOn() || n <= 511 || n >= 8000); }

// The letters that may stand inside a bit group. T and C also have bit addresses but are not among
// them.
bool IsBitElementLetter(char c) { return IsOneOf(c, "XYMS"); }

bool CheckLabel(std::string_view text, std::string_view letters, LetterSet allowed,
                const OperandLetters& found) {
    // A second letter is tolerated when the row's letter list begins with P. This depends on the
    // order of the list, which is why letters is passed along with the set.
    if (!(found.count == 1 || (!letters.empty() && letters[0] == 'P'))) {
        return false;
    }
    if (text.empty() || !allowed.Has(text[0])) {
        return false;
    }
    if (text[0] == 'P') {
        std::string_view digits = text.substr(1);
        size_t end = 0;
        while (end < digits.size() && IsDigit(digits[end])) {
            ++end;
        }
        // The range test covers just the digits directly behind P, so P10Z1 is judged by 10. P255
        // passes and P256 does not.
        if (end > 0) {
            auto number = ParseDecimal(digits.substr(0, end));
            if (!number || *number > 255) {
                return false;
            }
        }
    }
    if (text[0] == 'N') {
        return text.size() == 2 && text[1] >= '0' && text[1] <= '7';
    }
    return true;
}

bool CheckWord(std::string_view text, LetterSet allowed, int kind, const OperandLetters& found) {
    const bool wide = kind == kOperandDword;
    if (text.empty() || IsBitElementLetter(text[0])) {
        return false;  // bit elements serve as words only in bit groups
    }
    const char l0 = found.Letter(text, 0);
    const char l1 = found.Letter(text, 1);
    const char l2 = found.Letter(text, 2);
    // Hex comes before the letter count is used, because the digits A to F are letters too: H1A
    // would count as two. Z may appear as an index, V only in the 16-bit kinds.
    if (text[0] == 'H') {
        if (!allowed.Has('H')) {
            return false;
        }
        for (char c : text.substr(1)) {
            const bool fits = IsDigit(c) || (c >= 'A' && c <= 'F') || c == 'Z' || (c == 'V' && !wide);
            if (!fits) {
                return false;
            }
        }
        return true;
    }
    switch (found.count) {
    case 1:
        return allowed.Has(l0);
    case 2: {
        const size_t first = found.position[0];
        // Two letters need a number between them and one at the end, so DZ1 and D10Z are refused.
        if ((first + 1 < text.size() && IsLetter(text[first + 1])) || IsLetter(text.back())) {
            return false;
        }
        if (allowed.Has(l0)) {
            if (wide && l1 == 'V') {
                return false;
            }
            // With K allowed, the second letter is either an index (K10Z1) or an element letter
            // the row must name as well (K4M0 needs M).
            return !(l0 == 'K' && l1 != 'V' && l1 != 'Z' && !allowed.Has(l1));
        }
        // A bit group in a row that names its element but not K (K4M0).
        return l0 == 'K' && IsBitElementLetter(l1) && allowed.Has(l1);
    }
    case 3:
        // An indexed bit group such as K4M0Z1.
        if (found.position[1] == found.position[0] + 1 || found.position[2] == found.position[1] + 1) {
            // Neither the group size nor the element number may be missing between the letters:
            // KM0Z1 and K4MZ1 fail.
            return false;
        }
        return l0 == 'K' && IsBitElementLetter(l1) && allowed.Has(l1) &&
               (l2 == 'Z' || (l2 == 'V' && !wide));
    default:
        return false;
    }
}

// First stage of the row check: it looks at letters and their places, and leaves most number
// ranges to the later stages. An unknown kind is refused.
bool CheckByKind(std::string_view text, std::string_view letters, LetterSet allowed, int kind,
                 const OperandLetters& found) {
    const char l0 = found.Letter(text, 0);
    const char l1 = found.Letter(text, 1);
    switch (kind) {
    case kOperandLabel:
        return CheckLabel(text, letters, allowed, found);
    case kOperandBit:
        return (found.count == 1 && allowed.Has(l0)) ||
               (found.count == 2 && allowed.Has(l0) && (l1 == 'V' || l1 == 'Z'));
    // The 32-bit form takes Z as its index but not V, in line with the wide case in CheckWord.
    case kOperandBit32:
        return (found.count == 1 && allowed.Has(l0)) ||
               (found.count == 2 && allowed.Has(l0) && l1 == 'Z');
    case kOperandBitPlain:
        return found.count == 1 && allowed.Has(l0);
    case kOperandWord:
    case kOperandDword:
        return CheckWord(text, allowed, kind, found);
    case kOperandWordCount:
    case kOperandDwordCount:
        // A single letter rules out both indexed operands and bit groups for counts.
        return found.count == 1 && allowed.Has(l0);
    case kOperandBitOrWord:
        if (text.empty() || !IsLetter(text[0])) {
            return false;
        }
        return (found.count == 1 && allowed.Has(l0)) ||
               (found.count == 2 && allowed.Has(l0) && (l1 == 'V' || l1 == 'Z'));
    case kOperandText:
        return true;
    default:
        return false;
    }
}

// K n L m: n 1 to 4 (8 for 32-bit kinds) digits of four bits, and the group
// must end within its element.
bool CheckBitGroup(std::string_view text, int kind, const OperandLetters& found) {
    const size_t letterAt = found.position[1];
    const char letter = text[letterAt];
    // The caller guarantees at least two letters and a leading K. With the second letter at
    // position 2, the group size is exactly one digit.
    if (letterAt != 2 || !IsDigit(text[1])) {
        return false;
    }
    const int n = text[1] - '0';
    if (n < 1) {
        return false;
    }
    if ((kind == kOperandWord || kind == kOperandWordCount) && n > 4) {
        return false;
    }
    if ((kind == kOperandDword || kind == kOperandDwordCount) && n > 8) {
        return false;
    }
    std::string_view start = NumberAfter(text, letterAt);
    // X and Y are numbered in octal, so K2X370 starts at 248.
    auto m = (letter == 'X' || letter == 'Y') ? ParseOctal(start) : ParseDecimal(start);
    if (!m) {
        return false;
    }
    // One past the last bit of the group. K2X370 ends at 248 + 8 = 256 and fits, while K2X371 ends
    // at 257 and is refused.
    const int64_t end = *m + 4 * n;
    switch (letter) {
    case 'X':
    case 'Y':
        return end <= 256;
    case 'S':
        return end <= 4096;
    default:
        // M has a gap above M7679: K1M7676 ends at 7680 and passes, K1M7677 ends at 7681 and
        // fails.
        return end <= 8512 && !(end >= 7681 && end <= 7999);
    }
}

bool CheckDecimalConstant(std::string_view text, int kind) {
    if (text.size() < 2) {
        return false;
    }
    std::string_view digits = NumberAfter(text, 0);
    auto value = ParseSignedDecimal(digits);
    if (!value) {
        return false;
    }
    if (kind == kOperandWord || kind == kOperandWordCount) {
        // The length limit leaves room for a sign and five digits, as in -32768. It also turns
        // away long runs of leading zeros whose value would fit.
        return digits.size() <= 6 && *value >= -32768 && *value <= 32767;
    }
    if (kind == kOperandDword || kind == kOperandDwordCount) {
        if (digits[0] == '-') {
            return digits.size() <= 11 && *value >= -2147483648LL;
        }
        return digits.size() <= 10 && *value < 2147483648LL;
    }
    return true;
}

bool CheckHexConstant(std::string_view text, int kind) {
    // The first character after H must be a real hex digit. CheckWord lets Z and V through
    // anywhere, so HZ0 is stopped here.
    if (text.size() < 2 || !IsHexDigit(text[1])) {
        return false;
    }
    const size_t digits = NumberAfter(text, 0).size();
    if (kind == kOperandWord || kind == kOperandWordCount) {
        return digits <= 4;
    }
    if (kind == kOperandDword || kind == kOperandDwordCount) {
        return digits <= 8;
    }
    return true;
}

} // namespace

int32_t BitAddressOf(std::string_view element) {
    // A letter and decimal digits, which make it the text's only letter; the
    // digits are read once, as a decimal and as an octal number.
    if (element.size() > kMaxElementLength || element.size() < 2 || !IsLetter(element[0])) {
        return kNoBitAddress;
    }
    int64_t n = 0;
    int64_t octal = 0;
    bool octalDigits = true;
    for (char c : element.substr(1)) {
        if (!IsDigit(c)) {
            return kNoBitAddress;
        }
        // Both readings grow side by side because the letter decides later which one counts: 17
        // gives n = 17 and octal = 15.
        n = n * 10 + (c - '0');
        octal = octal * 8 + (c - '0');
        octalDigits = octalDigits && IsOctalDigit(c);
    }
    const bool restricted = IsRestrictedSetOn();
    switch (element[0]) {
    case 'X':
    case 'Y': {
        // The limit is compared in the decimal reading: once every digit is octal, n up to 377
        // means an octal value up to 255. X10 becomes the X base plus 8.
        if (!octalDigits || n > 377) {
            return kNoBitAddress;
        }
        return static_cast<int32_t>((element[0] == 'X' ? kBitAddressX : kBitAddressY) + octal);
    }
    case 'M':
        if (n <= 1535) {
            return static_cast<int32_t>(kBitAddressM + n);
        }
        if (n <= 7679) {
            return restricted ? kNoBitAddress : static_cast<int32_t>(n + 5888);
        }
        if (n >= 8000 && n <= 8511) {
            // The upper ranges join without gaps: M8000-M8511 take 3840-4351, S1024-S4095 take
            // 4352-7423, and M1536-M7679 take 7424-13567. Changing one offset makes blocks
            // overlap.
            return static_cast<int32_t>(n - 4160);
        }
        return kNoBitAddress;
    case 'S':
        if (n <= 1023) {
            return static_cast<int32_t>(kBitAddressS + n);
        }
        if (n <= 4095 && !restricted) {
            return static_cast<int32_t>(n + 3328);
        }
        return kNoBitAddress;
    case 'T':
        return IsTimerInForce(n) ? static_cast<int32_t>(kBitAddressT + n) : kNoBitAddress;
    case 'C':
        return IsCounterInForce(n) ? static_cast<int32_t>(kBitAddressC + n) : kNoBitAddress;
    default:
        return kNoBitAddress;
    }
}

// Use address only when the result is true: several branches store a value before or despite a
// failed range test. For K and H the constant's own value is stored.
bool FindRegisterAddress(std::string_view operand, int64_t& address) {
    if (operand.size() < 2) {
        return false;
    }
    std::string_view rest = operand.substr(1);
    if (operand[0] == 'K') {
        auto value = ParseSignedDecimal(rest);
        address = value.value_or(0);
        return value.has_value();
    }
    if (operand[0] == 'H') {
        auto value = ParseHex(rest);
        address = static_cast<int64_t>(value.value_or(0));
        return value.has_value();
    }
    auto number = ParseDecimal(rest);
    if (!number) {
        return false;
    }
    const int64_t n = *number;
    switch (operand[0]) {
    case 'T':
        address = 2 * n;
        return IsTimerInForce(n);
    case 'C':
        // Counters from C200 on take four address steps each instead of two, so C200 gives 1424
        // and C201 gives 1428.
        address = n <= 199 ? kRegisterAddressC + 2 * n : 624 + 4 * n;
        return IsCounterInForce(n);
    case 'D':
        address = kRegisterAddressD + 2 * n;
        return IsRegisterInForce(n);
    case 'Z':
        address = kRegisterAddressZ + 4 * n;
        return n <= 15;
    case 'V':
        address = kRegisterAddressV + 4 * n;
        return n <= 15;
    default:
        return false;
    }
}

bool CheckOperandAgainstRow(std::string_view text, std::string_view letters, int kind) {
    // The length is tested before OperandLetters scans the text.
    return text.size() <= kMaxTokenLength &&
           CheckOperandAgainstRow(text, letters, LetterSet(letters), kind, OperandLetters(text));
}

// The caller must build allowed from the same letters and found from the same text, since
// positions in found index straight into text.
bool CheckOperandAgainstRow(std::string_view text, std::string_view letters, LetterSet allowed, int kind,
                            const OperandLetters& found) {
    if (text.size() > kMaxTokenLength) {
        return false;
    }
    if (!CheckByKind(text, letters, allowed, kind, found)) {
        return false;
    }
    // Free text leaves here, so a text that happens to begin with K or H is not measured as a
    // constant.
    if (kind == kOperandText) {
        return true;
    }
    if (found.count >= 2 && text[0] == 'K' && IsBitElementLetter(found.Letter(text, 1)) &&
        !CheckBitGroup(text, kind, found)) {
        return false;
    }
    // An indexed bit group such as K4M0Z1 has three letters and skips this test; its size digit
    // was already checked as a group.
    if (found.count < 3 && !text.empty() && text[0] == 'K' && !CheckDecimalConstant(text, kind)) {
        return false;
    }
    if (!text.empty() && text[0] == 'H' && !CheckHexConstant(text, kind)) {
        return false;
    }
    return true;
}

bool IsValidOperandForm(std::string_view text, int kind) {
    return IsValidOperandForm(text, kind, OperandLetters(text));
}

bool IsValidOperandForm(std::string_view text, int kind, const OperandLetters& found) {
    // An empty operand is acceptable except for the 32-bit bit, word and count kinds.
    if (text.empty()) {
        return kind != kOperandBit32 && kind != kOperandWord && kind != kOperandDword &&
               kind != kOperandWordCount && kind != kOperandDwordCount;
    }
    const char l0 = found.Letter(text, 0);
    const char l1 = found.Letter(text, 1);
    const char l2 = found.Letter(text, 2);
    const bool letterSecondOrLast = (text.size() > 1 && IsLetter(text[1])) || IsLetter(text.back());
    switch (kind) {
    case kOperandBit32: {
        if (text[0] != 'I') {
            return true;
        }
        std::string_view digits = text.substr(1);
        if (digits.size() > 4) {
            return false;
        }
        auto n = ParseDecimal(digits);
        return n && (*n <= 10 || *n == 20 || *n == 30 || *n == 40 || *n == 50 || *n == 60);
    }
    case kOperandWord:
    case kOperandDword:
        if (text[0] == 'H') {
            if (text.size() < 2) {
                return false;
            }
            for (char c : text.substr(1)) {
                if (!IsHexDigit(c) && c != 'V' && c != 'Z') {
                    return false;
                }
            }
            return true;
        }
        // A letter in second or last place passes here without a look at which letters they are;
        // CheckWord is the stricter test for such texts.
        if (letterSecondOrLast) {
            return true;
        }
        switch (found.count) {
        case 1:
            return IsOneOf(l0, "CDEHKMSTVXYZ");
        case 2:
            return (IsOneOf(l0, "CDKMSTXY") && (l1 == 'V' || l1 == 'Z')) ||
                   (l0 == 'K' && IsOneOf(l1, "MSVXYZ"));
        case 3:
            return l0 == 'K' && IsOneOf(l1, "MSXY") && (l2 == 'V' || l2 == 'Z');
        default:
            return true;
        }
    case kOperandWordCount:
    case kOperandDwordCount:
        if (text[0] == 'H') {
            // The whole rest goes to the hex parser, whereas the word kinds above let V and Z
            // through as index letters.
            return ParseHex(text.substr(1)).has_value();
        }
        switch (found.count) {
        case 1:
            return IsOneOf(l0, "CDEKMSTVXYZ");
        case 2:
            return letterSecondOrLast || (l0 == 'K' && IsOneOf(l1, "MSXY"));
        default:
            return true;
        }
    default:
        return true;
    }
}

} // namespace korrib
