#include "codec/StatementEncoder.h"

#include "codec/AppInstructions.h"
#include "codec/ElementAddress.h"
#include "codec/KorribTables.h"
#include "codec/OperandText.h"
#include "codec/OperandWords.h"
#include "codec/RestrictedSet.h"
#include "codec/StatementTokens.h"
#include "codec/TableIndex.h"

namespace korrib {

namespace {

// The address word that follows a two-word bit form.
void AppendAddressWord(CodeText& out, int32_t address) { out.AppendWord(0xC000 + address); }

// The checks before any word is written (each failure refuses the statement).
bool CheckOutputForm(const StatementTokens& statement) {
    auto first = statement.Token(2);
    if (!first || first->empty()) {
        return false;
    }
    const int commas = statement.Commas();
    // One comma means a mnemonic and a coil with no set value.
    if (IsOneOf((*first)[0], "MSY")) {
        return commas == 1;
    }
    if (IsOneOf((*first)[0], "TC")) {
        // A timer or counter needs a set value that starts with D, H or K and has a single operand
        // letter. Its width is checked later, because it depends on the counter's number.
        auto setValue = statement.Token(3);
        return commas == 2 && setValue && !setValue->empty() && CountOperandLetters(*setValue) == 1 &&
               IsOneOf((*setValue)[0], "DHK");
    }
    // Other coil letters pass here and are refused by EncodeOut or by the OUTI case in
    // EncodeBasic.
    return true;
}

// The text lies between the first and the last blank, so it may contain blanks and commas. In "ASC
// AB CD D10" these are at 3 and 9, which gives a text length of 5.
bool CheckAscForm(std::string_view statement) {
    const size_t firstBlank = statement.find(' ');
    const size_t lastBlank = statement.rfind(' ');
    if (firstBlank == std::string_view::npos || lastBlank <= firstBlank) {
        return false;
    }
    const size_t textLength = lastBlank - firstBlank - 1;
    if (textLength < 1 || textLength > 8) {
        return false;
    }
    const OperandInfo* info = FindOperandRow(kCodeAsc, 2);
    return info != nullptr && CheckOperandAgainstRow(statement.substr(lastBlank + 1), info->letters, info->kind);
}

// Each operand against its row; the letters found in each are kept for the
// encoding, which reads them again.
bool CheckOperands(const StatementTokens& statement, const StatementRow& row, CheckedOperands& checked) {
    const int count = row.entry->operandCount;
    // Each operand follows one comma, so the two counts must agree. The kMostOperands limit guards
    // the indexing of checked.letters below.
    if (statement.Commas() != count || count > kMostOperands) {
        return false;
    }
    for (int i = 1; i <= count; ++i) {
        const OperandRule& rule = row.operands[i - 1];
        auto token = statement.Token(i + 1);
        if (rule.info == nullptr || !token) {
            return false;
        }
        // The letters must be read before the check, which takes them as its last argument.
        // Operand i is token i + 1 because token 1 is the mnemonic.
        checked.letters[i - 1].Read(*token);
        if (!CheckOperandAgainstRow(*token, rule.info->letters, rule.allowed, rule.info->kind,
                                    checked.letters[i - 1])) {
            return false;
        }
    }
    return true;
}

// One word per statement, no operand.
int EncodeControlWord(int32_t code, CodeText& out) {
    // Every basic instruction without operands ends up here. A new one whose word is not 2047 plus
    // its code needs a case of its own.
    switch (code) {
    case kCodeRet:
        out.Append("9802");
        break;
    case kCodeFend:
        out.Append("9FFE");
        break;
    case kCodeEnd:
        out.Append("9FFF");
        break;
    case kCodeSmcs:
        out.Append("9F04");
        break;
    case kCodeSmcr:
        out.Append("9F05");
        break;
    default:
        // NOP is 0000; ANB to JCR are 2047 + their code.
        out.AppendWord(code == kCodeNop ? 0 : 2047 + code);
        break;
    }
    return EncodedWordCount(out);
}

// LD, LDI, AND, ANI, OR, ORI: one word for bit addresses below 4096.
int EncodeContact(int32_t code, std::string_view operand, CodeText& out) {
    auto address = ElementToBitAddress(operand);
    if (!address) {
        return kStatementRefused;
    }
    const int32_t step = code - kCodeLd;
    // Each contact type has a block of 0x1000 words: LD starts at 0x2000, LDI at 0x3000, ORI at
    // 0x7000. A larger address would run into the next type, as LD with 0x1000 would give LDI's
    // 0x3000. This relies on the six codes being consecutive.
    if (*address < kOneWordBitAddressEnd) {
        out.AppendWord(0x2000 + step * 0x1000 + *address);
    } else {
        // The long form steps by 0x10 instead, from 0x9020 for LD to 0x9070 for ORI, and leaves
        // the address to the second word.
        out.AppendWord(0x9020 + step * 0x10);
        AppendAddressWord(out, *address);
    }
    return EncodedWordCount(out);
}

// LDP, LDF, ANDP, ANDF, ORP, ORF: always two words.
int EncodeEdgeContact(int32_t code, std::string_view operand, CodeText& out) {
    auto address = ElementToBitAddress(operand);
    if (!address) {
        return kStatementRefused;
    }
    // The six codes must be consecutive here too: LDP gives 0x9120 and ORF 0x9170.
    out.AppendWord(0x9120 + (code - kCodeLdp) * 0x10);
    AppendAddressWord(out, *address);
    return EncodedWordCount(out);
}

// A fixed first word and the address word of a bit element.
int EncodeTwoWordBit(std::string_view first, std::string_view operand, CodeText& out) {
    // The address is resolved before anything is appended, so a bad operand leaves the text
    // unchanged. The first word must be given as exactly four hex digits.
    auto address = ElementToBitAddress(operand);
    if (!address) {
        return kStatementRefused;
    }
    out.Append(first);
    AppendAddressWord(out, *address);
    return EncodedWordCount(out);
}

// OUT of a timer or counter: its number in the first word, then the set value.
int EncodeCoilWithSetValue(std::string_view coil, std::string_view setValue, CodeText& out) {
    auto address = ElementToBitAddress(coil);
    if (!address) {
        return kStatementRefused;
    }
    int kind = kOperandWord;
    if (coil[0] == 'T') {
        const int32_t n = *address - kBitAddressT;
        // The number needs nine bits, and the ninth selects the prefix: T10 gives 9C0A, and T300
        // gives 9D2C because 300 - 256 is 44.
        out.Append(n < 256 ? "9C" : "9D");
        out.AppendHex(static_cast<uint32_t>(n & 0xFF), 2);
    } else {
        const int32_t n = *address - kBitAddressC;
        // Counters from C200 on take a 32-bit set value: C199 gives 9EC7 with a 16-bit one, C200
        // gives 9EC8 with a 32-bit one.
        kind = n >= 200 ? kOperandDword : kOperandWord;
        out.Append("9E");
        out.AppendHex(static_cast<uint32_t>(n), 2);
    }
    // The coil's word is already in the text at this point, so a refusal leaves it there.
    if (!CheckOperandAgainstRow(setValue, "K,H,D", kind) || !EncodeOperand(setValue, kind, out)) {
        return kStatementRefused;
    }
    return EncodedWordCount(out);
}

int EncodeOut(const StatementTokens& statement, CodeText& out) {
    auto coil = statement.Token(2);
    if (!coil || coil->empty()) {
        return kStatementRefused;
    }
    switch ((*coil)[0]) {
    case 'Y':
    case 'M': {
        auto address = ElementToBitAddress(*coil);
        if (!address) {
            return kStatementRefused;
        }
        // Y and M share the 4096 limit of the contacts, whereas S takes two words at any address.
        if (*address < kOneWordBitAddressEnd) {
            out.AppendWord(0x8000 + *address);
            return EncodedWordCount(out);
        }
        return EncodeTwoWordBit("9080", *coil, out);
    }
    case 'S':
        return EncodeTwoWordBit("9808", *coil, out);
    case 'T':
    case 'C': {
        auto setValue = statement.Token(3);
        return setValue ? EncodeCoilWithSetValue(*coil, *setValue, out) : kStatementRefused;
    }
    default:
        return kStatementRefused;
    }
}

// SET and RST of Y and M0 to M1535 take one word (0x1000 or 0x1800 + A).
bool IsOneWordSetTarget(int32_t address) { return address >= kBitAddressY && address < kBitAddressS; }

int EncodeSet(std::string_view operand, CodeText& out) {
    auto address = ElementToBitAddress(operand);
    if (!address) {
        return kStatementRefused;
    }
    // Reading the first letter is valid because EncodeBasic has already refused an empty operand;
    // EncodeReset relies on the same check.
    switch (operand[0]) {
    case 'Y':
    case 'M':
        // The one-word range ends earlier than for OUT. The bases of SET and RST are only 0x800
        // apart, so a SET address of 0x800 or more would produce a word of RST.
        if (IsOneWordSetTarget(*address)) {
            out.AppendWord(0x1000 + *address);
            return EncodedWordCount(out);
        }
        return EncodeTwoWordBit("9010", operand, out);
    case 'S':
        return EncodeTwoWordBit("9809", operand, out);
    default:
        return kStatementRefused;
    }
}

int EncodeReset(std::string_view operand, CodeText& out) {
    switch (operand[0]) {
    case 'Y':
    case 'M': {
        auto address = ElementToBitAddress(operand);
        if (!address) {
            return kStatementRefused;
        }
        if (IsOneWordSetTarget(*address)) {
            out.AppendWord(0x1800 + *address);
            return EncodedWordCount(out);
        }
        return EncodeTwoWordBit("9018", operand, out);
    }
    case 'S':
        return EncodeTwoWordBit("980A", operand, out);
    case 'T':
    case 'C':
        return EncodeTwoWordBit("9F00", operand, out);
    case 'D':
    case 'V':
    case 'Z':
        // A register is reset through the operand layout of applied instructions, so 9F01 is
        // followed by two operand words instead of an address word.
        out.Append("9F01");
        return EncodeOperand(operand, kOperandWord, out) ? EncodedWordCount(out) : kStatementRefused;
    default:
        return kStatementRefused;
    }
}

// The nesting level of MC and MCR: N0 to N7 (checked with the operand row).
int NestingLevel(std::string_view operand) { return operand[1] - '0'; }

int EncodeMasterControl(int32_t code, const StatementTokens& statement, CodeText& out) {
    auto level = statement.Token(2);
    // Exactly two characters are required, which makes the digit read by NestingLevel present.
    if (!level || level->size() != 2) {
        return kStatementRefused;
    }
    // MCR takes only the level: N3 gives 9F03 C003. MC adds the address of its bit element as a
    // third word.
    if (code == kCodeMcr) {
        out.Append("9F03");
        out.AppendWord(0xC000 + NestingLevel(*level));
        return EncodedWordCount(out);
    }
    auto operand = statement.Token(3);
    auto address = operand ? ElementToBitAddress(*operand) : std::nullopt;
    if (!address) {
        return kStatementRefused;
    }
    out.Append("9F02");
    out.AppendWord(0xC000 + NestingLevel(*level));
    AppendAddressWord(out, *address);
    return EncodedWordCount(out);
}

int EncodeBasic(const InstrSetEntry& entry, const StatementTokens& statement, CodeText& out) {
    const int32_t code = entry.code;
    if (entry.operandCount == 0) {
        return EncodeControlWord(code, out);
    }
    auto operand = statement.Token(2);
    if (!operand || operand->empty()) {
        return kStatementRefused;
    }
    // These range tests, like the offsets in the contact encoders, depend on the order of the
    // instruction codes.
    if (code >= kCodeLd && code <= kCodeOri) {
        return EncodeContact(code, *operand, out);
    }
    if (code >= kCodeLdp && code <= kCodeOrf) {
        return EncodeEdgeContact(code, *operand, out);
    }
    switch (code) {
    case kCodeOut:
        return EncodeOut(statement, out);
    // OUTI accepts Y and M only and has no one-word form, unlike OUT.
    case kCodeOuti:
        return IsOneOf((*operand)[0], "YM") ? EncodeTwoWordBit("9090", *operand, out) : kStatementRefused;
    case kCodeSet:
        return EncodeSet(*operand, out);
    case kCodeRst:
        return EncodeReset(*operand, out);
    case kCodePls:
        return EncodeTwoWordBit("9180", *operand, out);
    case kCodePlf:
        return EncodeTwoWordBit("91A0", *operand, out);
    case kCodeStl:
        return EncodeTwoWordBit("9800", *operand, out);
    case kCodeMc:
    case kCodeMcr:
        return EncodeMasterControl(code, statement, out);
    default:
        return kStatementRefused;
    }
}

// A code outside these ranges goes on to the compare, move, ASC and applied encoders, so a new
// basic instruction must be covered here as well as in EncodeBasic.
bool IsBasicInstruction(int32_t code) {
    return (code >= kCodeNop && code <= kCodePlf) || (code >= kCodeStl && code <= kCodeEnd) ||
           code == kCodeSmcs || code == kCodeSmcr;
}

} // namespace

int ParseStatement(std::string_view statement, CodeText& out) {
    const auto rows = StatementRows();
    // ASC is taken first because its parts are separated by blanks, not commas. Skipping the
    // restricted check changes nothing by name, as the list has no ASC.
    if (statement.substr(0, 4) == "ASC ") {
        const int32_t row = FindMnemonic("ASC");
        return row < 0 || statement.size() > kMaxStatementLength
                   ? kStatementRefused
                   : EncodeStatement(StatementTokens(statement), rows[row], out);
    }
    const StatementTokens tokens(statement);
    auto token = tokens.Token(1);
    if (!token) {
        return kNoFirstToken;
    }
    const int32_t row = FindLeadingMnemonic(statement, token->size());
    // A known mnemonic is judged by its table row, an unknown one by name, which covers TEXT,
    // listed although the instruction set lacks it.
    if (IsRestrictedSetOn() && (row >= 0 ? rows[row].restricted : IsRestrictedMnemonic(*token) >= 0)) {
        return kNotAnInstruction;
    }
    if (row < 0) {
        if (CountOperandLetters(statement) == 1) {
            if (statement[0] == 'I') {
                return EncodeInterruptLabel(statement, out);
            }
            if (statement[0] == 'P') {
                return EncodePointerLabel(statement, out);
            }
        }
        return kNotAnInstruction;
    }
    if (statement.size() > kMaxStatementLength) {
        return kStatementRefused;
    }
    return EncodeStatement(tokens, rows[row], out);
}

int EncodeStatement(const StatementTokens& statement, const StatementRow& row, CodeText& out) {
    const InstrSetEntry& entry = *row.entry;
    const int32_t code = entry.code;
    // Filled only by CheckOperands. OUT and ASC leave it untouched, and their encoders do not
    // receive it.
    CheckedOperands checked;
    bool formAccepted;
    if (code == kCodeOut || code == kCodeOuti) {
        formAccepted = CheckOutputForm(statement);
    } else if (code == kCodeAsc) {
        formAccepted = CheckAscForm(statement.Text());
    } else {
        formAccepted = CheckOperands(statement, row, checked);
    }
    if (!formAccepted) {
        return kStatementRefused;
    }
    // The order of the tests matters only for the last step: whatever is not basic, compare, move
    // or ASC is encoded as an applied instruction.
    if (IsBasicInstruction(code)) {
        return EncodeBasic(entry, statement, out);
    }
    if (code >= kCodeFirstCompare && code <= kCodeLastCompare) {
        return EncodeCompareContact(row, statement, checked, out);
    }
    if (code >= kCodeMov && code <= kCodeDmovp) {
        return EncodeMove(row, statement, checked, out);
    }
    if (code == kCodeAsc) {
        return EncodeAsc(entry, statement.Text(), out);
    }
    return EncodeApplied(row, statement, checked, out);
}

int EncodePointerLabel(std::string_view statement, CodeText& out) {
    if (statement.size() < 2 || statement[0] != 'P') {
        return kStatementRefused;
    }
    auto number = ParseDecimal(statement.substr(1));
    // Labels run up to P255. The number becomes the last three digits of the second word, so P10
    // gives 9000 C00A.
    if (!number || *number > 255) {
        return kStatementRefused;
    }
    out.Append("9000C");
    out.AppendHex(static_cast<uint32_t>(*number), 3);
    return EncodedWordCount(out);
}

// The number's range selects the layout of the single word. Malformed numbers are refused, while
// well-formed ones outside the accepted ranges, such as I35 or I900, are reported as not an
// instruction.
int EncodeInterruptLabel(std::string_view statement, CodeText& out) {
    if (statement.size() < 2 || statement[0] != 'I') {
        return kStatementRefused;
    }
    auto number = ParseDecimal(statement.substr(1));
    if (!number) {
        return kStatementRefused;
    }
    const int64_t n = *number;
    uint32_t word;
    // I5 gives 0x0105. This test comes first, so I0 gives 0x0100 and is not taken as a multiple of
    // ten below.
    if (n <= 9) {
        word = 0x0100 + static_cast<uint32_t>(n);
    } else if (n <= 60 && n % 10 == 0) {
        // Only the tens count: I30 gives 0x0503. I70 to I90 fall through to the rejection.
        word = 0x0500 + static_cast<uint32_t>(n / 10);
    } else if (n <= 99) {
        return kNotAnInstruction;
    } else if (n <= 599) {
        // The tens digit is not kept.
        word = 0x0100 + static_cast<uint32_t>(n / 100) * 16 + static_cast<uint32_t>(n % 10);
    } else if (n <= 899) {
        // The hundreds digit less 4 becomes the high byte and the last two digits the low byte in
        // binary: I610 gives 0x020A and I899 gives 0x0463.
        word = static_cast<uint32_t>(n / 100 - 4) * 0x100 + static_cast<uint32_t>(n % 100);
    } else {
        return kNotAnInstruction;
    }
    out.AppendWord(word);
    return EncodedWordCount(out);
}

} // namespace korrib
