#include "app/MainFrameState.h"

#include "platform/CodePage.h"
#include "program/InstructionTables.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace {

CMainFrameState* g_mainFrameState = nullptr;

// One run of element numbers a letter accepts. X and Y numbers are their
// octal digit strings read as decimal, so X377 is the highest input.
struct ElementRange {
    char letter;
    int32_t first;
    int32_t last;
};

// The ranges every model has, for the operands of statements.
constexpr ElementRange kOperandRanges[] = {
    {'C', 0, 255}, {'P', 0, 255}, {'D', 0, 8511}, {'M', 0, 7679}, {'M', 8000, 8511},
    {'S', 0, 4095}, {'T', 0, 511}, {'V', 0, 15}, {'Z', 0, 15}, {'X', 0, 377}, {'Y', 0, 377},
};

// Element names of the large model lines.
constexpr ElementRange kElementRanges[] = {
    {'C', 0, 255},  {'D', 0, 8511},  {'I', 0, 10},    {'I', 20, 20},   {'I', 30, 30},  {'I', 40, 40},
    {'I', 50, 50},  {'I', 60, 60},   {'I', 100, 899}, {'M', 0, 7679},  {'M', 8000, 8511},
    {'P', 0, 62},   {'P', 64, 255},  {'S', 0, 4095},  {'T', 0, 511},   {'V', 0, 15},   {'Z', 0, 15},
    {'X', 0, 377},  {'Y', 0, 377},
};

// Element names of the JQX model line.
constexpr ElementRange kElementRangesJqx[] = {
    {'C', 0, 99},   {'C', 220, 255}, {'D', 0, 511},   {'D', 8000, 8511}, {'I', 0, 10},   {'I', 20, 20},
    {'I', 30, 30},  {'I', 40, 40},   {'I', 50, 50},   {'I', 60, 60},     {'I', 100, 899}, {'M', 0, 1535},
    {'M', 8000, 8511}, {'P', 0, 62}, {'P', 64, 255},  {'S', 0, 1023},    {'T', 0, 39},   {'T', 196, 255},
    {'V', 0, 15},   {'Z', 0, 15},    {'X', 0, 377},   {'Y', 0, 377},
};

// The real-number instructions that older PLC firmware does not run.
constexpr std::string_view kFloatOnlyMnemonics[] = {
    "DEMOV", "DEMOVP", "DEXP", "DEXPP", "DLOGE", "DLOGEP", "DLOG10", "DLOG10P", "DENEG", "DENEGP",
};

// Pieces of a statement that begin with one of these letters and a digit
// name nothing: no element of the PLC has these letters.
constexpr std::string_view kNoElementLetters = "ABFGJLOQRUW";

// Whether a letter, A to Z, starts no element.
constexpr auto kNoElementLetter = [] {
    std::array<bool, 26> table{};
    for (const char letter : kNoElementLetters) {
        table[static_cast<std::size_t>(letter - 'A')] = true;
    }
    return table;
}();

// Any number above every range: long digit strings read as this.
constexpr int64_t kNumberCeiling = 1'000'000'000'000LL;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsUpperLetter(c) || (c >= 'a' && c <= 'z'); }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Inline loops rather than calls to the C byte search: the scans ask these
// of every piece of every statement, and the sets and texts are a few bytes
// long.
bool IsOneOf(char c, std::string_view set) { return std::find(set.begin(), set.end(), c) != set.end(); }

template <class Test>
bool AllOf(std::string_view text, Test test) { return std::all_of(text.begin(), text.end(), test); }

// The decimal value of a run of digits, held at a ceiling above every range.
int64_t DecimalValue(std::string_view digits)
{
    int64_t value = 0;
    for (char c : digits) {
        value = std::min(value * 10 + (c - '0'), kNumberCeiling);
    }
    return value;
}

bool InRanges(std::span<const ElementRange> ranges, char letter, int64_t number)
{
    return std::any_of(ranges.begin(), ranges.end(), [&](const ElementRange& range) {
        return range.letter == letter && number >= range.first && number <= range.last;
    });
}

// An element name checked against a table: the letter, then decimal digits
// (octal ones for X and Y). A letter the table lacks has no range to be in.
bool IsElementInRanges(std::string_view name, std::span<const ElementRange> ranges)
{
    if (name.empty()) {
        return false;
    }
    const char letter = name[0];
    const std::string_view digits = name.substr(1);
    const bool octal = letter == 'X' || letter == 'Y';
    if (!(octal ? AllOf(digits, IsOctalDigit) : AllOf(digits, IsDigit))) {
        return false;
    }
    return InRanges(ranges, letter, DecimalValue(digits));
}

std::string ThreeDigits(int64_t number)
{
    std::string digits = std::to_string(number);
    if (digits.size() < 3) {
        digits.insert(0, 3 - digits.size(), '0');
    }
    return digits;
}

// A piece that begins with a letter and a digit, cut into runs of one
// character and the digits after it: D100V1 gives D100 and V1. A lone
// character at the very end is left out (D100V gives D100).
template <class Token>
void AppendElementRuns(std::string_view piece, std::vector<Token>& tokens)
{
    size_t runBegin = 0;
    size_t i = 1;
    for (;;) {
        while (i < piece.size() && IsDigit(piece[i])) {
            ++i;
        }
        const bool loneLast = i - runBegin == 1 && i == piece.size();
        if (!loneLast) {
            tokens.emplace_back(piece.substr(runBegin, i - runBegin));
        }
        if (i >= piece.size()) {
            return;
        }
        runBegin = i++;
    }
}

// K-5, K-5V1: kept whole; any other piece beginning with "K-" is dropped.
bool IsNegativeConstantPiece(std::string_view piece)
{
    size_t i = 2;
    while (i < piece.size() && IsDigit(piece[i])) {
        ++i;
    }
    if (i < piece.size() && (piece[i] == 'V' || piece[i] == 'Z')) {
        ++i;
        while (i < piece.size() && IsDigit(piece[i])) {
            ++i;
        }
    }
    return i == piece.size();
}

// The pieces come as strings for the callers that keep them and as views
// into the statement for the scans that only look at them.
template <class Token>
void AppendPieceTokens(std::string_view piece, std::vector<Token>& tokens)
{
    if (piece[0] == 'H') {
        // A hexadecimal constant and its index register, cut once.
        size_t cut = piece.find('V');
        if (cut == std::string_view::npos) {
            cut = piece.find('Z');
        }
        tokens.emplace_back(piece.substr(0, cut));
        if (cut != std::string_view::npos) {
            tokens.emplace_back(piece.substr(cut));
        }
    } else if (piece.size() >= 3 && piece.starts_with("K-")) {
        if (IsNegativeConstantPiece(piece)) {
            tokens.emplace_back(piece);
        }
    } else if (piece[0] == 'E') {
        tokens.emplace_back(piece);
    } else if (IsUpperLetter(piece[0]) && IsDigit(piece[1])) {
        if (!kNoElementLetter[static_cast<std::size_t>(piece[0] - 'A')]) {
            AppendElementRuns(piece, tokens);
        }
    } else {
        tokens.emplace_back(piece);
    }
}

// The pieces of one word of a statement, the text between two blanks;
// a word of fewer than two characters gives none.
template <class Token>
void AppendWordTokens(std::string_view word, std::vector<Token>& tokens)
{
    const std::string_view piece = TrimWhiteSpace(word);
    if (piece.size() >= 2) {
        AppendPieceTokens(piece, tokens);
    }
}

// Which operand kinds admit an operand by its first letter.
bool KindAdmitsLetter(int32_t kind, char letter)
{
    if (kind < kOperandKindAny || kind > kOperandKindWord) {
        kind = kOperandKindElement;
    }
    if (IsOneOf(letter, "CDTVZ")) {
        return kind != kOperandKindBit;
    }
    if (IsOneOf(letter, "EHKN")) {
        return kind == kOperandKindAny;
    }
    if (IsOneOf(letter, "IP")) {
        return kind == kOperandKindAny || kind == kOperandKindElement;
    }
    if (IsOneOf(letter, "MSXY")) {
        return kind != kOperandKindWord;
    }
    return false;
}

// The K and digit before a bit group (K4 of K4M0): 1-4 digits' worth of
// nibbles for 16-bit operands, 1-8 for 32-bit ones.
bool IsBitGroupCount(std::string_view part, int32_t widthCode)
{
    int32_t most = 0;
    if (widthCode == kWidthCodeWord || widthCode == kWidthCodeBitOrWord) {
        most = 4;
    } else if (widthCode == kWidthCodeDword) {
        most = 8;
    }
    return part.size() == 2 && part[0] == 'K' && part[1] >= '1' && part[1] <= '0' + most;
}

bool CheckHexConstant(std::string_view operand, int32_t widthCode, bool jqxModel)
{
    size_t most = 0;
    if (widthCode == kWidthCodeWord || widthCode == kWidthCodeBitOrWord) {
        most = 4;
    } else if (widthCode == kWidthCodeDword) {
        most = 8;
    } else {
        return false;
    }
    size_t end = 1;
    while (end < operand.size() && IsHexDigit(operand[end])) {
        ++end;
    }
    if (end == 1 || end - 1 > most) {
        return false;
    }
    if (end == operand.size()) {
        return true;
    }
    return (operand[end] == 'V' || operand[end] == 'Z') &&
           CMainFrameState::IsValidElementName(std::string(operand.substr(end)), jqxModel);
}

// The positions of the operand's letters.
std::vector<size_t> LetterPositions(std::string_view operand)
{
    std::vector<size_t> positions;
    for (size_t i = 0; i < operand.size(); ++i) {
        if (IsLetter(operand[i])) {
            positions.push_back(i);
        }
    }
    return positions;
}

bool HasSignAfterFirst(std::string_view operand)
{
    return operand.size() > 1 && operand.find_first_of("+-", 1) != std::string_view::npos;
}

// Two letters: K4M0, K10V1, D0Z1, M0V1.
bool CheckTwoLetterOperand(std::string_view operand, size_t second, int32_t widthCode, bool jqxModel)
{
    const std::string head(operand.substr(0, second));
    const std::string tail(operand.substr(second));
    const char first = operand[0];
    const char index = operand[second];
    const bool indexLetter = index == 'V' || index == 'Z';
    if (first == 'K' && IsOneOf(index, "MSXY")) {
        return IsBitGroupCount(head, widthCode) && CMainFrameState::IsValidElementName(tail, jqxModel);
    }
    if (first == 'K' && indexLetter) {
        return CMainFrameState::IsValidElementName(tail, jqxModel) &&
               CMainFrameState::CheckKConstant(widthCode, head);
    }
    const bool indexedWord = IsOneOf(first, "CDT") && indexLetter;
    const bool indexedBit = IsOneOf(first, "MSXY") && (index == 'Z' || (index == 'V' && widthCode != kWidthCodeBit32));
    if (indexedWord || indexedBit) {
        return !HasSignAfterFirst(operand) && CMainFrameState::IsValidElementName(head, jqxModel) &&
               CMainFrameState::IsValidElementName(tail, jqxModel);
    }
    return false;
}

// Three letters: an indexed bit group such as K4M0V1.
bool CheckThreeLetterOperand(std::string_view operand, const std::vector<size_t>& letters, int32_t widthCode,
                             bool jqxModel)
{
    const size_t second = letters[1];
    const size_t third = letters[2];
    if (operand[0] != 'K' || !IsOneOf(operand[second], "MSXY") || !IsOneOf(operand[third], "VZ")) {
        return false;
    }
    return IsBitGroupCount(operand.substr(0, second), widthCode) &&
           CMainFrameState::IsValidElementName(std::string(operand.substr(second, third - second)), jqxModel) &&
           CMainFrameState::IsValidElementName(std::string(operand.substr(third)), jqxModel);
}

} // namespace

CMainFrameState* GetMainFrameState() { return g_mainFrameState; }

void SetMainFrameState(CMainFrameState* state) { g_mainFrameState = state; }

void CMainFrameState::TokenizeStatement(std::string statement, std::vector<std::string>& tokens)
{
    const std::string text = platform::ToUpperAscii(TrimWhiteSpace(statement));
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        AppendWordTokens(std::string_view(text).substr(pos, end - pos), tokens);
        pos = end;
    }
}

void CMainFrameState::TokenizeUpperWord(std::string_view word, std::vector<std::string_view>& tokens)
{
    AppendWordTokens(word, tokens);
}

bool CMainFrameState::StatementHasToken(const std::string& statement, std::string_view token)
{
    if (!MayHoldToken(statement, token)) {
        return false;
    }
    std::vector<std::string> tokens;
    TokenizeStatement(statement, tokens);
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

bool CMainFrameState::ValidateElementOperand(std::string& operand)
{
    // The range check takes a letter and digits only.
    if (!IsElementInRanges(operand, kOperandRanges)) {
        return false;
    }
    const char letter = operand[0];
    if (letter == 'X' || letter == 'Y') {
        operand = letter + ThreeDigits(DecimalValue(std::string_view(operand).substr(1)));
    }
    return true;
}

bool CMainFrameState::IsDoubleWordInstruction(std::string mnemonic)
{
    platform::MakeUpperAscii(mnemonic);
    const int32_t row = FindInstruction(mnemonic);
    return row >= 0 && InstrSetTable()[row].widthClass == kWidth32;
}

bool CMainFrameState::IsFloatInstruction(const std::string& mnemonic)
{
    const int32_t row = FindInstruction(mnemonic);
    return row >= 0 && InstrSetTable()[row].widthClass == kWidthReal;
}

bool CMainFrameState::CheckFloatOperands(const std::string& statement)
{
    const std::string_view mnemonic = std::string_view(statement).substr(0, statement.find(' '));
    return std::find(std::begin(kFloatOnlyMnemonics), std::end(kFloatOnlyMnemonics), mnemonic) !=
           std::end(kFloatOnlyMnemonics);
}

bool CMainFrameState::IsOperandOfKind(std::string operand, int32_t kind, bool indexAllowed,
                                      int32_t widthCode) const
{
    return IsOperandOfKind(std::move(operand), kind, indexAllowed, widthCode, m_bJQXModel != 0);
}

bool CMainFrameState::CheckOperandSyntax(std::string operand, int32_t widthCode) const
{
    return CheckOperandSyntax(std::move(operand), widthCode, m_bJQXModel != 0);
}

bool CMainFrameState::IsValidElementName(std::string name) const
{
    return IsValidElementName(std::move(name), m_bJQXModel != 0);
}

bool CMainFrameState::IsOperandOfKind(std::string operand, int32_t kind, bool indexAllowed, int32_t widthCode,
                                      bool jqxModel)
{
    const std::string_view text = TrimWhiteSpace(operand);
    for (char c : text) {
        if (!IsLetter(c) && !IsDigit(c) && !IsOneOf(c, "+-.")) {
            return false;
        }
    }
    const bool hasPoint = text.find('.') != std::string_view::npos;
    if (widthCode == kWidthCodeDword) {
        // 32-bit operands take Z as their index, never V.
        if ((hasPoint && !text.starts_with('E')) || text.find('V') != std::string_view::npos) {
            return false;
        }
    } else if (hasPoint) {
        return false;
    }
    if (text.size() < 2 || !KindAdmitsLetter(kind, text[0])) {
        return false;
    }
    if (indexAllowed) {
        return CheckOperandSyntax(std::string(text), widthCode, jqxModel);
    }
    if (text[0] == 'N') {
        return text.size() == 2 && IsOctalDigit(text[1]);
    }
    if (text.find_first_of("VZ", 1) != std::string_view::npos) {
        return false;
    }
    return CheckOperandSyntax(std::string(text), widthCode, jqxModel);
}

bool CMainFrameState::CheckOperandSyntax(std::string operand, int32_t widthCode, bool jqxModel)
{
    if (operand.empty()) {
        return false;
    }
    if (operand[0] == 'H') {
        return CheckHexConstant(operand, widthCode, jqxModel);
    }
    const std::vector<size_t> letters = LetterPositions(operand);
    if (letters.empty() || letters.size() > 3 || letters[0] != 0) {
        return false;
    }
    if (letters.size() == 1) {
        if (operand[0] == 'K') {
            return CheckKConstant(widthCode, operand);
        }
        if (operand[0] == 'E') {
            return CheckEConstant(widthCode, operand);
        }
        return IsValidElementName(operand, jqxModel);
    }
    if (letters.size() == 2) {
        return CheckTwoLetterOperand(operand, letters[1], widthCode, jqxModel);
    }
    return CheckThreeLetterOperand(operand, letters, widthCode, jqxModel);
}

bool CMainFrameState::IsValidElementName(std::string name, bool jqxModel)
{
    platform::MakeUpperAscii(name);
    if (name.size() < 2) {
        return false;
    }
    return jqxModel ? IsElementInRanges(name, kElementRangesJqx) : IsElementInRanges(name, kElementRanges);
}

bool CMainFrameState::CheckKConstant(int32_t widthCode, const std::string& text)
{
    const bool word = widthCode == kWidthCodeWord || widthCode == kWidthCodeBitOrWord;
    if ((!word && widthCode != kWidthCodeDword) || text.empty() || text[0] != 'K') {
        return false;
    }
    std::string_view digits = std::string_view(text).substr(1);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) {
        digits.remove_prefix(1);
    }
    if (!AllOf(digits, IsDigit)) {
        return false;
    }
    // A K part without digits (KV1) reads as 0.
    const int64_t value = negative ? -DecimalValue(digits) : DecimalValue(digits);
    if (word) {
        return value >= -32768 && value <= 32767;
    }
    return digits.size() <= 10 && value >= -2147483648LL && value <= 2147483647LL;
}

bool CMainFrameState::CheckEConstant(int32_t widthCode, const std::string& text)
{
    if (widthCode != kWidthCodeDword || text.size() > 14 || text.empty() || text[0] != 'E') {
        return false;
    }
    std::string_view number = std::string_view(text).substr(1);
    if (number.starts_with('-')) {
        number.remove_prefix(1);
    }
    // Digits with at most one point, which has digits on both sides.
    const size_t point = number.find('.');
    if (point == std::string_view::npos) {
        return !number.empty() && AllOf(number, IsDigit);
    }
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction = number.substr(point + 1);
    return !whole.empty() && !fraction.empty() && AllOf(whole, IsDigit) && AllOf(fraction, IsDigit);
}
