// The analysis behind the instruction input dialog's OK button.

#include "ladder/LadderInputModel.h"

#include "document/ProjectRecords.h"
#include "ladder/LadderPlacement.h"
#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"
#include "program/BooleanParser.h"
#include "program/InstructionTables.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// One-word statements that are never an alias.
constexpr std::array<std::string_view, 25> kReservedWords = {
    "NOP", "ANB", "ORB", "MPS",  "MRD",  "MPP", "INV",  "JCS",  "JCR", "SMCS", "SMCR", "RET", "FEND",
    "END", "SRET", "IRET", "EI", "DI", "WDT", "WDTP", "NEXT", "ANR", "ANRP", "DANR", "DANRP"};

// Counted in bytes. OnOK cuts or pads the typed ASC text to exactly this length, so the text may
// end in blanks.
constexpr std::size_t kAscTextLength = 8;

// The cast matters for code-page bytes above 0x7F: where char is signed they are negative, and
// std::isdigit is undefined for such values.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

// Without a blank, find gives npos and substr returns the whole text, so a bare mnemonic is its
// own first word.
std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// rfind limited to position 0 can match only at the front, so the rest of the text is not
// searched.
bool StartsWith(const std::string& text, std::string_view start) { return text.rfind(start, 0) == 0; }

// The decimal value of the digits at the start of text (none gives 0),
// held within range.
int32_t LeadingNumber(std::string_view text, std::size_t* used = nullptr)
{
    // The 64-bit value holds INT32_MAX * 10 + 9 without overflow, and the cap is applied after
    // each digit. Digits past the cap are still consumed, so used covers the whole run:
    // "99999999999" gives 2147483647 with used 11.
    int64_t value = 0;
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) {
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
        ++i;
    }
    if (used != nullptr) {
        *used = i;
    }
    return static_cast<int32_t>(value);
}

std::string FormatNumber(char letter, int32_t number)
{
    // The precision pads to at least three digits and never cuts: 7 becomes "007" for X and Y,
    // while 1234 stays "1234". The longest int32_t needs 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof(text), letter == 'X' || letter == 'Y' ? "%.3d" : "%d", number);
    return text;
}

// The comparison is case-sensitive, so the mnemonic must already be in upper case, as OnOK leaves
// it.
bool IsAscMnemonic(const std::string& mnemonic)
{
    return mnemonic == "ASC" || mnemonic == "ASCI" || mnemonic == "ASCIP";
}

} // namespace

// An empty operand returns an empty string and leaves *number untouched. A letter without digits
// counts as number 0, so "X" gives "X000". "d012z1" gives "D12", or "D12Z1" with keepRest.
std::string CanonicalElement(const std::string& typed, int32_t* number, bool keepRest)
{
    if (typed.empty()) {
        return {};
    }
    const std::string operand = platform::ToUpperAscii(typed);
    const char letter = operand.front();
    std::size_t used = 0;
    const int32_t value = LeadingNumber(std::string_view(operand).substr(1), &used);
    if (number != nullptr) {
        *number = value;
    }
    // One letter plus the used digits are skipped as they were typed, leading zeros included, so
    // the rest starts right behind the number.
    return std::string(1, letter) + FormatNumber(letter, value) + (keepRest ? operand.substr(1 + used) : std::string());
}

// The result is always false, so OnOK can record a refusal and leave in one statement. Outcome
// fields filled before the refusal keep their values, so callers must look at OnOK's result first.
bool CLadderInputModel::Refuse(int32_t code, bool focus)
{
    m_nMessageCode = code;
    m_bFocusStatement = focus;
    return false;
}

// With a blank in the statement, only the target of CALL, CALLP, CJ or CJP is looked up, and any
// other statement comes back unchanged. That matters for ASC, whose text must keep its letter
// case. A single word comes back in upper case even when no alias matches.
void CLadderInputModel::AliasToLabel(std::string& statement) const
{
    const std::string copy = platform::ToUpperAscii(Trimmed(statement));
    // A named local, because aliases is a reference and would otherwise have nothing to refer to
    // when no list is set.
    const std::vector<PLabelAlias> none;
    const std::vector<PLabelAlias>& aliases = m_pAliases != nullptr ? *m_pAliases : none;
    // Alias names match in any letter case.
    auto find = [&](const std::string& name) -> const PLabelAlias* {
        // With duplicate names the first entry in the list wins.
        for (const PLabelAlias& alias : aliases) {
            if (platform::ToUpperAscii(alias.strAlias) == name) {
                return &alias;
            }
        }
        return nullptr;
    };
    const std::size_t blank = copy.find(' ');
    if (blank != std::string::npos) {
        const std::string first = copy.substr(0, blank);
        if (first == "CALL" || first == "CALLP" || first == "CJ" || first == "CJP") {
            // With an alias START for label 12, "cj start" becomes "CJ P12". Everything after the
            // first blank is taken as the name, so a name may itself contain blanks.
            if (const PLabelAlias* alias = find(Trimmed(std::string_view(copy).substr(blank + 1)))) {
                statement = first + " P" + std::to_string(alias->nLabel);
            }
        }
        return;
    }
    statement = copy;
    // The reserved words are tested first, so an alias named "END" cannot replace the END
    // instruction.
    if (std::find(kReservedWords.begin(), kReservedWords.end(), copy) == kReservedWords.end()) {
        if (const PLabelAlias* alias = find(copy)) {
            statement = "P" + std::to_string(alias->nLabel);
        }
    }
}

// Splits at the first equals sign and leaves that sign on the target: "D0=D1+K5" appends "D0=" and
// "D1+K5". Without an equals sign nothing is appended, and the caller's token list keeps only the
// mnemonic.
void CLadderInputModel::SplitAssignment(const std::string& expression)
{
    const std::size_t equals = expression.find('=');
    if (equals == std::string::npos) {
        return;
    }
    m_tokens.push_back(Trimmed(std::string_view(expression).substr(0, equals + 1)));
    m_tokens.push_back(Trimmed(std::string_view(expression).substr(equals + 1)));
}

// Replaces m_tokens, with the mnemonic first. ASC and the math boxes are handled apart because
// blanks inside their operands do not separate tokens; other statements are split at blanks.
void CLadderInputModel::SplitStatement(const std::string& statement)
{
    m_tokens.clear();
    const std::string text = Trimmed(statement);
    const std::string first = FirstWord(text);
    if (first == "ASC") {
        const std::size_t firstBlank = text.find(' ');
        const std::size_t lastBlank = text.rfind(' ');
        m_tokens.push_back(first);
        // The first and the last blank enclose the text, so blanks inside it and its padding
        // survive. For "AB" padded to eight bytes and sent to D10, the tokens are "ASC", "AB" with
        // six blanks, and "D10".
        if (firstBlank != std::string::npos && lastBlank > firstBlank) {
            m_tokens.push_back(text.substr(firstBlank + 1, lastBlank - firstBlank - 1));
            m_tokens.push_back(text.substr(lastBlank + 1));
        } else if (firstBlank != std::string::npos) {
            m_tokens.push_back(text.substr(firstBlank + 1));
        }
        return;
    }
    if (IsMathBoxMnemonic(first)) {
        m_tokens.push_back(first);
        const std::size_t blank = text.find(' ');
        if (blank != std::string::npos) {
            SplitAssignment(text.substr(blank + 1));
        }
        return;
    }
    m_tokens = SplitAtBlanks(text);
}

// Works from the input fields rather than from the outcome of OnOK, so it can be called before OK
// is pressed. An index outside the prefix table counts as no prefix.
std::string CLadderInputModel::HelpSearchText() const
{
    const std::string prefix =
        m_nPrefix >= 0 && static_cast<std::size_t>(m_nPrefix) < kPrefixes.size() ? kPrefixes[m_nPrefix] : "";
    const std::string statement = Trimmed(m_strStatement);
    return prefix.empty() ? statement : Trimmed(prefix + " " + statement);
}

// Operands 1 to n - 1 of a box in canonical form; the last operand keeps
// its form. False for an operand without digits after its letter.
bool CLadderInputModel::FormatBoxOperands()
{
    // The text of an ASC statement is not an element; reading it as a letter and a number would
    // refuse or rewrite it.
    if (IsAscMnemonic(m_strMnemonic)) {
        return true;
    }
    // max keeps a negative count from turning into a huge size_t, and the token count bounds the
    // loop when fewer operands were typed. Token 0 is the mnemonic, so for two operands only token
    // 1 is rewritten.
    const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(std::max(m_nOperandCount, 0)),
                                                   m_tokens.size());
    for (std::size_t i = 1; i + 1 <= last && i < static_cast<std::size_t>(m_nOperandCount); ++i) {
        std::string& token = m_tokens[i];
        // H and E operands stay as typed: "HFF", for one, has no decimal digit after its letter
        // and would fail the test below. The check for an empty token must come first, because
        // front() needs a character.
        if (token.empty() || token.front() == 'H' || token.front() == 'E') {
            continue;
        }
        // The sign of a negative K constant moves the digits to index 2, so "K-05" becomes "K-5".
        const bool negative = token.size() > 2 && token.front() == 'K' && token[1] == '-';
        const std::size_t digits = negative ? 2 : 1;
        if (token.size() <= digits || !IsDigit(token[digits])) {
            return false;
        }
        std::size_t used = 0;
        const int32_t number = LeadingNumber(std::string_view(token).substr(digits), &used);
        // What follows the digits is kept, so "D010Z2" becomes "D10Z2" and "X7" becomes "X007".
        token = token.substr(0, digits) + FormatNumber(token.front(), number) + token.substr(digits + used);
    }
    return true;
}

// Each step works on the statement as the step before left it, and the first refusal ends the
// analysis. TRAN and pointer labels are accepted before the instruction lookup, so m_nInstruction
// stays -1 for them.
bool CLadderInputModel::OnOK()
{
    m_nMessageCode = 0;
    m_bFocusStatement = false;
    m_nSymbolKind = 0;
    m_strResult.clear();
    m_tokens.clear();
    m_nOperandCount = 0;
    m_nConnection = 0;
    m_nInstruction = -1;

    // 1. The field's length limit comes first.
    if (m_strStatement.size() > kMaxStatement) {
        return Refuse(kStrInputTooLong);
    }
    // 2. Prefix and statement; a tab counts as a blank.
    m_strPrefix = m_nPrefix >= 0 && static_cast<std::size_t>(m_nPrefix) < kPrefixes.size() ? kPrefixes[m_nPrefix] : "";
    std::string typed = m_strStatement;
    // Later steps search for ' ' alone, so tabs have to be gone before the first word is cut off.
    std::replace(typed.begin(), typed.end(), '\t', ' ');
    typed = Trimmed(typed);
    std::string statement = m_strPrefix.empty() ? typed : Trimmed(m_strPrefix + " " + typed);
    // 3. Aliases become labels.
    AliasToLabel(statement);
    // Kept from before the operands are formatted: step 11 takes the label's length and number
    // from this text.
    const std::string labelText = statement;
    // 4.
    if (statement.empty()) {
        return Refuse(38);
    }
    // 5. Upper case, except the text of ASC, which is padded or cut to 8.
    if (statement.find(' ') == std::string::npos) {
        statement = platform::ToUpperAscii(Trimmed(statement));
    } else if (platform::ToUpperAscii(FirstWord(statement)) != "ASC") {
        statement = platform::ToUpperAscii(Trimmed(statement));
    } else {
        const std::size_t firstBlank = statement.find(' ');
        const std::size_t lastBlank = statement.rfind(' ');
        // A single blank means that the text or the element is missing. The statement shrinks to
        // the bare mnemonic, and the parser in step 8 decides on it.
        if (lastBlank == firstBlank) {
            statement = "ASC";
        } else {
            std::string text = statement.substr(firstBlank + 1, lastBlank - firstBlank - 1);
            // The cut handles longer text and the resize fills shorter text with blanks, so the
            // result is eight bytes either way.
            text = platform::CutToByteLimit(text, kAscTextLength);
            text.resize(kAscTextLength, ' ');
            statement = "ASC " + text + " " + platform::ToUpperAscii(statement.substr(lastBlank + 1));
        }
    }
    // Remembered so that step 9 leaves the ASC text alone.
    const bool asc = FirstWord(statement) == "ASC";
    // 6. TRAN in the ladder of an SFC transition.
    if (m_bSfcLadder && statement == "TRAN" && m_bSfcTransition) {
        m_nSymbolKind = kCellStandalone;
        m_strResult = "TRAN";
        return true;
    }
    // 7. The ladder of an SFC cell names no step in these instructions.
    if (m_bSfcLadder && statement.size() > 4 &&
        (StartsWith(statement, "STL") || StartsWith(statement, "SET") || StartsWith(statement, "RST") ||
         StartsWith(statement, "CJ") || StartsWith(statement, "JUMP"))) {
        // "SET S20" is refused here and "SET Y0" passes. Without a blank, npos + 1 wraps to 0 and
        // last is the whole statement.
        const std::string last = statement.substr(statement.rfind(' ') + 1);
        if (last.size() > 1 && last.front() == 'S') {
            return Refuse(25);
        }
    }
    // 8.
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    if (parser == nullptr || !parser->IsValidStatement(statement)) {
        return Refuse(25, true);
    }
    // 9. The canonical form of the operands.
    if (!asc) {
        statement = CLadderProgram::FormatStatement(statement, 1);
    }
    // 10.
    SplitStatement(statement);
    if (m_tokens.empty()) {
        return Refuse(25, true);
    }
    m_strMnemonic = m_tokens.front();
    // 11. Pointer labels.
    if (m_strMnemonic.size() >= 2 && (m_strMnemonic[0] == 'P' || m_strMnemonic[0] == 'I') && IsDigit(m_strMnemonic[1])) {
        m_nSymbolKind = kCellPointerLabel;
        // At most a letter and three digits as typed, leading zeros included: "P005" fits, "P0005"
        // does not.
        if (labelText.size() > 4) {
            return Refuse(27);
        }
        const char letter = m_strMnemonic[0];
        const int32_t number = LeadingNumber(std::string_view(labelText).substr(1));
        // Number 63 is refused for P only.
        if (letter == 'P' && number == 63) {
            return Refuse(25, true);
        }
        m_strResult = std::string(1, letter) + (letter == 'I' ? FormatNumber('X', number) : std::to_string(number));
        return true;
    }
    // 12. The instruction table decides the symbol.
    m_nInstruction = FindInstruction(m_strMnemonic);
    if (m_nInstruction < 0) {
        return Refuse(25);
    }
    const InstrSetEntry& row = InstrSetTable()[static_cast<std::size_t>(m_nInstruction)];
    m_nSymbolKind = row.ladderSymbol;
    // Only the low 16 bits of the table's field are used as the count.
    m_nOperandCount = row.operandCount & 0xFFFF;
    // 13.
    switch (m_nSymbolKind) {
    case kCellOpenContact:
    case kCellClosedContact:
    case kCellRisingContact:
    case kCellFallingContact:
        // A contact needs an operand of at least two characters, a letter and something after it.
        if (m_tokens.size() < 2 || m_tokens[1].size() < 2) {
            return Refuse(29);
        }
        m_strResult = CanonicalElement(m_tokens[1], &m_nElementNumber);
        break;
    case kCellCompareHead: {
        // A leading D is skipped so that the next letter shows the connection: O gives 1, A gives
        // 2, anything else 0. "AND>" gives 2 and "LD=" gives 0.
        const char form = m_strMnemonic[0] == 'D' && m_strMnemonic.size() > 1 ? m_strMnemonic[1] : m_strMnemonic[0];
        m_nConnection = form == 'O' ? 1 : form == 'A' ? 2 : 0;
        break;
    }
    case kCellCoil:
    case kCellClosedCoil:
        // A coil without an operand is still accepted, with an empty result. Unlike for contacts,
        // the token is rewritten too, so m_tokens and m_strResult agree.
        if (m_tokens.size() >= 2) {
            m_strResult = CanonicalElement(m_tokens[1], &m_nElementNumber);
            m_tokens[1] = m_strResult;
        }
        break;
    case kCellBoxHead:
        if (!FormatBoxOperands()) {
            return Refuse(25, true);
        }
        break;
    case kCellStandalone:
        m_strResult = m_strMnemonic;
        break;
    case kCellEnd:
        m_strResult = "END";
        break;
    default:
        break;
    }
    return true;
}
