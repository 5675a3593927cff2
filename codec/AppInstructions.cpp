/*
 * Encodes applied instructions, comparison contacts, moves and ASC into code text. What a table
 * row implies, such as its function number, width, pulse form and value rules, is worked out once
 * for the whole table and then found by the row's position. The general form is a first word
 * followed by the operands in order; comparisons and moves use a compact form of their own when
 * their operands allow it. Every encoder returns the word count of the output or
 * kStatementRefused, and a refusal can come after words were already appended, so the output
 * counts only on success.
 */
#include "codec/AppInstructions.h"

#include "codec/ElementAddress.h"
#include "codec/KorribTables.h"
#include "codec/OperandText.h"
#include "codec/OperandWords.h"
#include "codec/StatementEncoder.h"
#include "codec/StatementTokens.h"
#include "codec/TableIndex.h"

#include <array>
#include <limits>

namespace korrib {

namespace {

// MBUS takes its number from here whatever its label says; the move and ASC encoders pass theirs
// directly instead of reading the row's label.
constexpr int kMbusFunction = 87;
constexpr int kMoveFunction = 12;
constexpr int kAscFunction = 76;

// Compares whole entries, so DI in a list does not match DIV. The entries must be separated by
// single blanks.
bool IsListed(std::string_view mnemonic, std::string_view list) {
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(' ', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (list.substr(start, end - start) == mnemonic) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The value of a K or H constant operand (K5, H1F, K5Z1); nullopt for any
// other operand, which has no range here.
std::optional<int64_t> ConstantOperandValue(std::string_view operand) {
    if (operand.size() < 2 || (operand[0] != 'K' && operand[0] != 'H')) {
        return std::nullopt;
    }
    std::string_view digits = NumberAfter(operand, 0);
    // K constants may carry a sign, while H constants are read as hexadecimal: K-5 gives -5 and
    // H1F gives 31.
    if (operand[0] == 'K') {
        return ParseSignedDecimal(digits);
    }
    auto value = ParseHex(digits);
    return value ? std::optional<int64_t>(static_cast<int64_t>(*value)) : std::nullopt;
}

// A range that a constant operand of some instructions must lie in. The upper
// bound may be another operand's value when that one is a constant too.
struct ValueRule {
    std::string_view mnemonics;  // blank-separated
    // Counted from 1 without the mnemonic, so operand 1 is the statement's token 2.
    int operand;
    int64_t low;
    int64_t high;
    // 0 means that high applies; any other number names the operand whose constant replaces high.
    int highFromOperand = 0;
};

constexpr int64_t kNoLimitLow = std::numeric_limits<int64_t>::min();
constexpr int64_t kNoLimitHigh = std::numeric_limits<int64_t>::max();

// Both bounds are inclusive. A mnemonic may appear in several rows, and all of its rules must
// hold.
constexpr ValueRule kValueRules[] = {
    {"SMOV SMOVP", 2, 1, 4},
    {"SMOV SMOVP", 3, 1, 4},
    {"SMOV SMOVP", 5, 1, 4},
    {"BMOV BMOVP FMOV DFMOV FMOVP DFMOVP", 3, 0, 512},
    {"ROR RORP ROL ROLP RCR RCRP RCL RCLP", 2, 0, 16},
    {"DROR DRORP DROL DROLP DRCR DRCRP DRCL DRCLP", 2, 0, 32},
    {"SFTR SFTRP SFTL SFTLP", 3, kNoLimitLow, 1024},
    {"SFTR SFTRP SFTL SFTLP", 4, kNoLimitLow, kNoLimitHigh, 3},
    {"WSFR WSFRP WSFL WSFLP", 3, kNoLimitLow, 512},
    {"WSFR WSFRP WSFL WSFLP", 4, kNoLimitLow, kNoLimitHigh, 3},
    {"SFWR SFWRP SFRD SFRDP", 3, 2, 512},
    {"BON BONP", 3, 0, 15},
    {"DBON DBONP", 3, 0, 31},
    {"MEAN MEANP DMEAN DMEANP", 3, 1, 64},
    {"SER", 4, 1, 256},
    {"DSER", 4, 1, 128},
    {"ABSD DABSD INCD", 4, 1, 64},
    {"TTMR", 2, 0, 2},
    {"STMR", 2, 1, 32767},
    {"RAMP", 4, 1, 32767},
    {"ROTC", 2, 2, 32767},
    {"ROTC", 3, 0, kNoLimitHigh, 2},
    {"SORT", 2, 1, 32},
    {"SORT", 3, 1, 6},
    {"SORT", 5, 1, kNoLimitHigh, 3},
    {"DSW", 4, 1, 2},
    {"SEGL", 3, 0, 7},
    {"ARWS", 4, 0, 3},
    {"ASCI ASCIP HEX HEXP CCD CCDP", 3, 1, 256},
};

// What the encoder needs of one applied row, worked out once for every row.
struct AppliedForm {
    // SMOV and SORT use all three places. A fourth rule for one mnemonic would be dropped without
    // notice unless this grows too.
    static constexpr int kMaxRules = 3;
    // Empty when the row has no function number; such an instruction is refused.
    std::optional<int> function;
    bool doubleWord = false;
    bool pulse = false;
    bool sameFirstLetter = false;  // ZRSTP: both operands of one element letter
    int ruleCount = 0;
    // These point into kValueRules, which lives as long as the program; the first ruleCount of
    // them are set.
    const ValueRule* rules[kMaxRules] = {};
};

using AppliedForms = std::array<AppliedForm, kInstrSetRowCount>;

// Form i belongs to row i of the instruction set table, and FormOf relies on that order.
AppliedForms BuildAppliedForms() {
    AppliedForms forms{};
    const auto rows = InstrSetTable();
    for (size_t i = 0; i < rows.size() && i < forms.size(); ++i) {
        AppliedForm& form = forms[i];
        const std::string_view mnemonic = rows[i].mnemonic;
        form.function = FunctionNumber(rows[i]);
        form.doubleWord = IsDoubleWordForm(mnemonic);
        form.pulse = IsPulseForm(mnemonic);
        form.sameFirstLetter = mnemonic == "ZRSTP";
        for (const ValueRule& rule : kValueRules) {
            if (IsListed(mnemonic, rule.mnemonics) && form.ruleCount < AppliedForm::kMaxRules) {
                form.rules[form.ruleCount++] = &rule;
            }
        }
    }
    return forms;
}

// The row number comes from the entry's address, so the entry must be an element of the
// instruction set table itself, not a copy of one. The forms are built at the first call.
const AppliedForm& FormOf(const InstrSetEntry& entry) {
    static const AppliedForms forms = BuildAppliedForms();
    static const InstrSetEntry* const rows = InstrSetTable().data();
    static const AppliedForm none;
    const auto row = static_cast<size_t>(&entry - rows);
    return row < forms.size() ? forms[row] : none;
}

bool PassesValueRules(const AppliedForm& form, const StatementTokens& statement) {
    for (int i = 0; i < form.ruleCount; ++i) {
        const ValueRule& rule = *form.rules[i];
        // Token 1 is the mnemonic, so each operand number is moved up by one.
        auto operand = statement.Token(rule.operand + 1);
        auto value = operand ? ConstantOperandValue(*operand) : std::nullopt;
        // A register's content is not known while encoding, so only constants are checked.
        if (!value) {
            continue;
        }
        int64_t high = rule.high;
        if (rule.highFromOperand != 0) {
            auto bound = statement.Token(rule.highFromOperand + 1);
            auto boundValue = bound ? ConstantOperandValue(*bound) : std::nullopt;
            // When the bounding operand is no constant the whole rule is skipped, its lower bound
            // included.
            if (!boundValue) {
                continue;
            }
            // For SFTL with K16 as third operand the fourth may be at most 16, so K20 is refused.
            high = *boundValue;
        }
        if (*value < rule.low || *value > high) {
            return false;
        }
    }
    if (form.sameFirstLetter) {
        auto first = statement.Token(2);
        auto second = statement.Token(3);
        if (!first || !second || first->empty() || second->empty() || (*first)[0] != (*second)[0]) {
            return false;
        }
    }
    return true;
}

// DHSCR resetting a high-speed counter: the third operand repeats the
// counter of the second and is written as that counter's 32-bit bit element.
bool EncodeCounterResetTarget(const StatementTokens& statement, int kind, CodeText& out) {
    // The tokens are one ahead of the operands: token 3 is the second operand, token 4 the third.
    auto counter = statement.Token(3);
    auto target = statement.Token(4);
    if (!counter || !target || counter->substr(0, 5) != target->substr(0, 5) ||
        !IsValidOperandForm(*target, kind)) {
        return false;
    }
    auto n = ParseDecimal(target->substr(1));
    // The range is checked before the address is formed; a number outside 200 to 255 refuses the
    // statement.
    if (!n || *n < 200 || *n > 255) {
        return false;
    }
    const auto address = static_cast<uint32_t>(kBitAddressC + *n);
    // The low byte of the address goes out first, behind C2, then the high byte behind C0; two
    // constant words follow.
    out.AppendPrefixed("C2", address & 0xFF);
    out.AppendPrefixed("C0", address >> 8);
    out.Append("C000C000");
    return true;
}

// One operand of a compact form: 0x9000 + role * 16 + (v >> 12), then
// 0xC000 (E000 for H constants) + (v & 0xFFF).
void AppendCompact(CodeText& out, uint32_t role, uint32_t value, bool hex) {
    // Keeps the low 16 bits, so a caller writes a 32-bit value in two calls and shifts the upper
    // half down itself. Role 0x20 with 0x1234 gives 9201C234, or 9201E234 for an H constant.
    value &= 0xFFFF;
    out.Append("9");
    out.AppendHex(role, 2);
    out.AppendHex(value >> 12, 1);
    out.Append(hex ? "E" : "C");
    out.AppendHex(value & 0xFFF, 3);
}

// Compact roles.
constexpr uint32_t kRoleFirstConstant = 0x20;
constexpr uint32_t kRoleFirstRegister = 0x21;
constexpr uint32_t kRoleFirstConstantHigh = 0x22;
constexpr uint32_t kRoleFirstRegisterNext = 0x23;
// The roles of the second operand are those of the first plus 4, in the same order.
constexpr uint32_t kRoleSecondConstant = 0x24;
constexpr uint32_t kRoleSecondRegister = 0x25;
constexpr uint32_t kRoleSecondConstantHigh = 0x26;
constexpr uint32_t kRoleSecondRegisterNext = 0x27;
// A 32-bit move marks its low destination word with this role and its high one with the next; a
// 16-bit move uses only the next.
constexpr uint32_t kRoleMoveDestinationLow = 0x30;
constexpr uint32_t kRoleMoveDestination = 0x38;

// The operand must not be empty, since its first character is read unchecked.
bool IsConstantText(std::string_view operand) { return operand[0] == 'K' || operand[0] == 'H'; }

// One operand of a comparison in its compact form: bits 0-15, and for the D
// forms bits 16-31 (a register's next register).
void AppendCompareOperand(CodeText& out, std::string_view operand, int64_t value, bool second, bool wide) {
    const bool constant = IsConstantText(operand);
    const bool hex = operand[0] == 'H';
    // The conversion keeps the two's complement bits, so -1 becomes FFFF in both halves.
    const auto v = static_cast<uint32_t>(value);
    if (constant) {
        // A wide first operand of value 100000 (0x186A0) gives 9208C6A0 for the low half and
        // 9220C001 for the high half.
        AppendCompact(out, second ? kRoleSecondConstant : kRoleFirstConstant, v, hex);
        if (wide) {
            AppendCompact(out, second ? kRoleSecondConstantHigh : kRoleFirstConstantHigh, v >> 16, hex);
        }
    } else {
        AppendCompact(out, second ? kRoleSecondRegister : kRoleFirstRegister, v, false);
        if (wide) {
            // Register addresses advance by 2 for each register, so v + 2 is the next one.
            AppendCompact(out, second ? kRoleSecondRegisterNext : kRoleFirstRegisterNext, v + 2, false);
        }
    }
}

// The comparison word 0x0C00 + relation * 16 + position: relation 1 for =
// and <>, 2 for > and <=, 4 for < and >=; position A for LD, C for AND, E
// for OR, one more for the negated relation.
void AppendComparisonWord(CodeText& out, int32_t code) {
    // Codes come in pairs, the 16-bit form and then the 32-bit one, so halving leaves 18 forms:
    // six positions for each of three relations. Codes 16 and 17 past the first both give form 8,
    // which is relation 2 and position C, 0C2C. The code must be one of these 36, as it indexes
    // the tables unchecked.
    const int form = (code - kCodeFirstCompare) / 2;
    static constexpr char kRelation[3] = {'1', '2', '4'};
    static constexpr char kPosition[6] = {'A', 'B', 'C', 'D', 'E', 'F'};
    const char word[4] = {'0', 'C', kRelation[form / 6], kPosition[form % 6]};
    out.Append(std::string_view(word, 4));
}

bool IsCompactCompareOperand(std::string_view operand, const OperandLetters& letters) {
    // An operand with a second letter, such as the index in K5Z1, is left to the general form.
    return !operand.empty() && letters.count == 1 && IsOneOf(operand[0], "CDHKRT");
}

// A plain character comparison: digits and A to F pass. Among the letters a compact comparison
// accepts, only operands starting with C or D can pass; H, K, R and T come later.
bool IsNoLaterThanF(std::string_view operand) {
    for (char c : operand) {
        if (c > 'F') {
            return false;
        }
    }
    return true;
}

// The number that the characters after an operand's letter begin with
// (K235 gives 235, H1F 1, HFF 0).
int64_t LeadingNumber(std::string_view operand) {
    // The operand must have at least its letter. Only decimal digits are read, even after an H,
    // and reading stops at the first other character.
    std::string_view rest = operand.substr(1);
    const bool negative = !rest.empty() && rest[0] == '-';
    size_t end = negative ? 1 : 0;
    while (end < rest.size() && IsDigit(rest[end])) {
        ++end;
    }
    std::string_view digits = rest.substr(negative ? 1 : 0, end - (negative ? 1 : 0));
    if (digits.empty()) {
        return 0;
    }
    auto value = ParseDecimal(digits);
    if (!value) {
        // A number too large to parse counts as the greatest value, so it fails any upper limit.
        return kNoLimitHigh;
    }
    return negative ? -*value : *value;
}

bool IsCompactMoveSource(std::string_view operand, const OperandLetters& letters, bool wide) {
    if (operand.empty() || letters.count != 1) {
        return false;
    }
    // D and R registers are compact whatever their number.
    if (IsOneOf(operand[0], "DR")) {
        return true;
    }
    // 32-bit constants take the compact form whatever their value.
    if (wide && IsConstantText(operand)) {
        return true;
    }
    // In a 16-bit move K234 is still compact and K235 takes the general form; C and T numbers have
    // the same limit.
    return IsOneOf(operand[0], "CHKT") && LeadingNumber(operand) <= 234;
}

// The function number is passed in, as a move brings its own, but width and pulse come from the
// row.
int EncodeGeneral(const StatementRow& row, int function, const StatementTokens& statement,
                  const CheckedOperands& checked, CodeText& out) {
    const AppliedForm& form = FormOf(*row.entry);
    BuildAppFirstWord(function, form.doubleWord, form.pulse, out);
    return EncodeAppInstruction(row, statement, checked, out);
}

} // namespace

// A label such as f12 gives 12. A label without the f or without a readable number gives none, and
// the encoders then refuse the row.
std::optional<int> FunctionNumber(const InstrSetEntry& entry) {
    if (entry.mnemonic == "MBUS") {
        return kMbusFunction;
    }
    if (entry.label.size() < 2 || entry.label[0] != 'f') {
        return std::nullopt;
    }
    auto number = ParseDecimal(entry.label.substr(1));
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

// A leading D marks the 32-bit form, so DMOV is one. The listed mnemonics merely begin with D; a
// new 16-bit instruction that does so must be added, or it is encoded as 32-bit.
bool IsDoubleWordForm(std::string_view mnemonic) {
    return !mnemonic.empty() && mnemonic[0] == 'D' &&
           !IsListed(mnemonic, "DI DIV DIVP DEC DECP DECO DECOP DSW DRVA DRVI DTLK DTLK2");
}

// A final P marks the pulse form, as in MOVP. The listed mnemonics end in P by name, so CMP is no
// pulse form while CMPP is.
bool IsPulseForm(std::string_view mnemonic) {
    return !mnemonic.empty() && mnemonic.back() == 'P' &&
           !IsListed(mnemonic, "CMP DCMP ZCP DZCP DECMP DEZCP TCMP TZCP RAMP SWAP DSWAP DEXP");
}

void BuildAppFirstWord(int function, bool doubleWord, bool pulse, CodeText& out) {
    // Function 12 gives A030, and B032 as a 32-bit pulse form. The remainder keeps function * 4
    // below 0x1000, so it cannot run into the pulse bit.
    out.AppendWord(0xA000 + (pulse ? 0x1000 : 0) + static_cast<uint32_t>(function % 1024) * 4 +
                   (doubleWord ? 2 : 0));
}

int EncodeApplied(const StatementRow& row, const StatementTokens& statement, const CheckedOperands& checked,
                  CodeText& out) {
    const InstrSetEntry& entry = *row.entry;
    const AppliedForm& form = FormOf(entry);
    if (!form.function) {
        return kStatementRefused;
    }
    if (entry.operandCount == 0) {
        return EncodeNoOperandApp(entry, out);
    }
    // Checked before anything is written, so a constant out of range leaves the output untouched.
    if (!PassesValueRules(form, statement)) {
        return kStatementRefused;
    }
    return EncodeGeneral(row, *form.function, statement, checked, out);
}

// Appends the operands only; the caller must have written the first word already. The count
// returned covers everything in the output, that word included.
int EncodeAppInstruction(const StatementRow& row, const StatementTokens& statement,
                         const CheckedOperands& checked, CodeText& out) {
    const int32_t code = row.entry->code;
    const int operandCount = row.entry->operandCount;
    // Checked before the count is used to index the row's operands and their letters.
    if (operandCount > kMostOperands) {
        return kStatementRefused;
    }
    for (int i = 1; i <= operandCount; ++i) {
        auto token = statement.Token(i + 1);
        const OperandInfo* info = row.operands[i - 1].info;
        if (!token || info == nullptr) {
            return kStatementRefused;
        }
        const int kind = info->kind;
        // Only a counter as third operand takes this path; any other target of DHSCR is encoded
        // like a normal operand.
        if (code == kCodeDhscr && i == 3 && !token->empty() && (*token)[0] == 'C') {
            if (!EncodeCounterResetTarget(statement, kind, out)) {
                return kStatementRefused;
            }
            continue;
        }
        const OperandLetters& letters = checked.letters[i - 1];
        if (!IsValidOperandForm(*token, kind, letters) || !EncodeOperand(*token, kind, letters, out)) {
            return kStatementRefused;
        }
    }
    return EncodedWordCount(out);
}

int EncodeNoOperandApp(const InstrSetEntry& entry, CodeText& out) {
    const AppliedForm& form = FormOf(entry);
    if (!form.function) {
        return kStatementRefused;
    }
    BuildAppFirstWord(*form.function, form.doubleWord, form.pulse, out);
    return EncodedWordCount(out);
}

// Writes both operands and then the comparison word when the compact form fits, otherwise the
// general applied form. Operands of values 1 and 2 under the first comparison code give 9200C001,
// 9240C002 and 0C1A.
int EncodeCompareContact(const StatementRow& row, const StatementTokens& statement,
                         const CheckedOperands& checked, CodeText& out) {
    const InstrSetEntry& entry = *row.entry;
    auto first = statement.Token(2);
    auto second = statement.Token(3);
    const auto& function = FormOf(entry).function;
    if (!first || !second || !function) {
        return kStatementRefused;
    }
    // An odd distance from the first comparison code is the 32-bit form, matching the pairs
    // AppendComparisonWord halves.
    const bool wide = (entry.code - kCodeFirstCompare) % 2 == 1;
    const OperandLetters& firstLetters = checked.letters[0];
    const OperandLetters& secondLetters = checked.letters[1];
    const bool compact =
        IsCompactCompareOperand(*first, firstLetters) &&
        (IsCompactCompareOperand(*second, secondLetters) ||
         // An indexed H constant as second operand is refused below: the
         // index is no hexadecimal digit.
         (IsNoLaterThanF(*first) && !second->empty() && (*second)[0] == 'H' && secondLetters.count >= 2));
    if (!compact) {
        // A contact has no pulse form, so that flag is fixed to false.
        BuildAppFirstWord(*function, wide, false, out);
        return EncodeAppInstruction(row, statement, checked, out);
    }
    auto firstValue = RegisterAddress(*first);
    auto secondValue = RegisterAddress(*second);
    if (!firstValue || !secondValue) {
        return kStatementRefused;
    }
    AppendCompareOperand(out, *first, *firstValue, false, wide);
    AppendCompareOperand(out, *second, *secondValue, true, wide);
    AppendComparisonWord(out, entry.code);
    return EncodedWordCount(out);
}

int EncodeMove(const StatementRow& row, const StatementTokens& statement, const CheckedOperands& checked,
               CodeText& out) {
    const InstrSetEntry& entry = *row.entry;
    auto source = statement.Token(2);
    auto destination = statement.Token(3);
    // An H constant cannot be written to. A K passes, since a bit group such as K4Y000 begins with
    // it, and is left to the general form.
    if (!source || !destination || destination->empty() || (*destination)[0] == 'H') {
        return kStatementRefused;
    }
    const bool wide = FormOf(entry).doubleWord;
    const bool pulse = FormOf(entry).pulse;
    // The source and the destination must both fit; one indexed operand sends the whole move to
    // the general form.
    const bool compact = IsCompactMoveSource(*source, checked.letters[0], wide) && checked.letters[1].count == 1 &&
                         IsOneOf((*destination)[0], "CDRT");
    if (!compact) {
        return EncodeGeneral(row, kMoveFunction, statement, checked, out);
    }
    auto from = RegisterAddress(*source);
    auto to = RegisterAddress(*destination);
    if (!from || !to) {
        return kStatementRefused;
    }
    const bool constant = IsConstantText(*source);
    const bool hex = (*source)[0] == 'H';
    const auto v = static_cast<uint32_t>(*from);
    const auto d = static_cast<uint32_t>(*to);
    if (!wide) {
        out.Append(pulse ? "0FC4" : "0EC4");
        // The 16-bit move is its opening word, the source and the destination. MOV with a constant
        // of value 5 begins 0EC4 9200C005.
        AppendCompact(out, constant ? kRoleFirstConstant : kRoleFirstRegister, v, hex);
        AppendCompact(out, kRoleMoveDestination, d, false);
    } else if (constant) {
        out.Append(pulse ? "0FC8" : "0EC8");
        // Each half of the source is followed by its own destination. The upper half reuses the
        // role of the lower one, unlike in a comparison, where it has a role of its own.
        AppendCompact(out, kRoleFirstConstant, v, hex);
        AppendCompact(out, kRoleMoveDestinationLow, d, false);
        AppendCompact(out, kRoleFirstConstant, v >> 16, hex);
        AppendCompact(out, kRoleMoveDestination, d + 2, false);
    } else {
        out.Append(pulse ? "0FC8" : "0EC8");
        AppendCompact(out, kRoleFirstRegister, v, false);
        AppendCompact(out, kRoleMoveDestinationLow, d, false);
        // The same order for a register pair, with source and destination both moving on by 2 for
        // the upper half.
        AppendCompact(out, kRoleFirstRegister, v + 2, false);
        AppendCompact(out, kRoleMoveDestination, d + 2, false);
    }
    return EncodedWordCount(out);
}

// Works on the raw statement because the text may hold blanks itself: in ASC AB CD D100 the text
// is AB CD and the operand D100.
int EncodeAsc(const InstrSetEntry& entry, std::string_view statement, CodeText& out) {
    const size_t firstBlank = statement.find(' ');
    const size_t lastBlank = statement.rfind(' ');
    const OperandInfo* row = FindOperandRow(entry.code, 2);
    // With a single blank both searches find the same place, which means the text or the operand
    // is missing.
    if (firstBlank == std::string_view::npos || lastBlank <= firstBlank || row == nullptr) {
        return kStatementRefused;
    }
    std::string_view text = statement.substr(firstBlank + 1, lastBlank - firstBlank - 1);
    std::string_view operand = statement.substr(lastBlank + 1);
    const int kind = row->kind;
    if (!IsValidOperandForm(operand, kind)) {
        return kStatementRefused;
    }
    BuildAppFirstWord(kAscFunction, false, false, out);
    // The text goes out before the destination, in the order of the statement.
    if (!EncodeOperand(text, kOperandText, out) || !EncodeOperand(operand, kind, out)) {
        return kStatementRefused;
    }
    return EncodedWordCount(out);
}

} // namespace korrib
