// The painter's texts: element comments under the cells, watched values,
// the keys under which values are listed, pointer-label aliases and the
// tokens of coil statements.

#include "ladder/LadderPainter.h"

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "ladder/LadderGeometry.h"
#include "ladder/LadderValueSource.h"
#include "platform/CodePage.h"

#include <charconv>
#include <cstring>

namespace {

constexpr const char* kLadderFace = "Times New Roman";
// Element numbers longer than this are no element of any area.
constexpr std::size_t kMaxNumberDigits = 9;

bool StartsWithAny(const std::string& text, const char* letters)
{
    return !text.empty() && std::strchr(letters, text.front()) != nullptr;
}

bool IsIndexToken(const std::string& text) { return StartsWithAny(text, "VZ"); }

// Relies on the contact kinds standing next to each other in the enumeration, from open to falling
// contact.
bool IsContactKind(int32_t kind) { return kind >= kCellOpenContact && kind <= kCellFallingContact; }

std::string TrimBlanks(const std::string& text)
{
    // Only the space character counts as blank; tabs stay. Once a first non-blank is found, the
    // search for the last one cannot fail.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Tokens(const std::string& operand)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(operand, tokens);
    return tokens;
}

// A whole run of digits as a number, octal or decimal; nothing else.
bool ParseNumber(std::string_view digits, int base, int32_t& number)
{
    // Nine digits at most give 999999999, which fits an int32_t, so the conversion below cannot
    // overflow.
    if (digits.empty() || digits.size() > kMaxNumberDigits) {
        return false;
    }
    // The end must be reached: "18" read as octal stops at the 8 and is refused, not taken as 1.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    return error == std::errc() && end == digits.data() + digits.size();
}

// X and Y are numbered in octal, so X10 becomes the flat number 8, while M10 stays 10.
int ElementBase(char letter) { return letter == 'X' || letter == 'Y' ? 8 : 10; }

// "D100" as letter and number (X and Y octal); false for anything else.
bool SplitElement(const std::string& text, char& letter, int32_t& number)
{
    if (text.size() < 2 || !std::isupper(static_cast<unsigned char>(text.front()))) {
        return false;
    }
    letter = text.front();
    return ParseNumber(std::string_view(text).substr(1), ElementBase(letter), number);
}

// The digits after a C of a key, as a number; -1 when there are none.
int32_t CounterNumber(const std::string& key)
{
    // Starts after the first character without checking it, so callers test for a leading C first;
    // an empty key would make substr throw. Anything behind the digits is ignored: "C200Z0" gives
    // 200.
    std::size_t end = 1;
    while (end < key.size() && std::isdigit(static_cast<unsigned char>(key[end]))) {
        ++end;
    }
    int32_t number = -1;
    if (!ParseNumber(std::string_view(key).substr(1, end - 1), 10, number)) {
        return -1;
    }
    return number;
}

bool HoldsIndex(const std::string& key) { return key.find_first_of("VZ") != std::string::npos; }

std::string Formatted(int32_t value, bool hex)
{
    // Hex goes through the unsigned type, so -1 comes out as "ffffffff" and not "-1". The longest
    // text, "-2147483648", has 11 characters and fits the buffer.
    char buffer[16];
    const auto result = hex ? std::to_chars(buffer, buffer + sizeof(buffer), static_cast<uint32_t>(value), 16)
                            : std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Keeps the low word and extends its sign: 65535 becomes -1, 32767 stays.
int32_t Low16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

// Cuts the sign extension off a negative 16-bit value in hex: "ffffffff" becomes "ffff".
std::string LastFour(std::string text) { return text.size() > 4 ? text.substr(text.size() - 4) : text; }

enum class KeyForm { Monitor, Simulator };

// Builds the text under which an operand's value is listed or read. The first token that names an
// element decides it, and plain constants give an empty key. A leading "#" asks for 32 bits, ";"
// for the word of a timer or counter, and no mark on T or C for its bit. The two forms differ for
// indexed H constants, indexed T and C, and counters from C200 up.
std::string BuildKey(const std::string& operand, int32_t kind, bool wide, KeyForm form)
{
    const std::vector<std::string> tokens = Tokens(operand);
    const std::string wideMark = wide ? "#" : "";
    std::string key;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t.empty()) {
            continue;
        }
        const std::string next = i + 1 < tokens.size() ? tokens[i + 1] : std::string();
        const char letter = t.front();
        if (letter == 'P' || letter == 'I') {
            continue;
        }
        if (letter == 'H') {
            // In the simulator form the constant is passed over and the loop goes on, so a
            // following index register supplies the key by itself.
            if (form == KeyForm::Monitor && IsIndexToken(next)) {
                key = wideMark + t + next;
                break;
            }
            continue;
        }
        if (letter == 'K') {
            if (StartsWithAny(next, "MSXY")) {
                key = t + next;
                const std::string after = i + 2 < tokens.size() ? tokens[i + 2] : std::string();
                // A group without an index leaves here without the wide mark: K4M0 stays "K4M0".
                // With an index, a wide K4M0Z0 becomes "#K4M0Z0".
                if (!IsIndexToken(after)) {
                    break;
                }
                key = wideMark + key + after;
                // Steps over the element and its index, which are already in the key; the loop's
                // own increment passes the K token.
                i += 2;
                continue;
            }
            if (IsIndexToken(next)) {
                key = wideMark + t + next;
                break;
            }
            continue;
        }
        if (std::strchr("CDMSTXY", letter) != nullptr) {
            if (IsIndexToken(next)) {
                const bool timerOrCounter = letter == 'T' || letter == 'C';
                // An indexed T5Z0 gets its ";" here in the monitor form only; the simulator form
                // leaves it as "T5Z0".
                const std::string mark = wide ? "#" : (form == KeyForm::Monitor && timerOrCounter ? ";" : "");
                key = mark + t + next;
            } else {
                key = t;
            }
            break;
        }
        key = (letter == 'V' || letter == 'Z') ? wideMark + t : t;
        break;
    }
    // Keys marked above start with "#" or ";" and so fail the first test, and HoldsIndex keeps out
    // the unmarked simulator key "T5Z0". A contact shows the bit, so T5 stays "T5" there and
    // becomes ";T5" elsewhere.
    if (StartsWithAny(key, "TC") && !HoldsIndex(key) && !IsContactKind(kind)) {
        if (wide) {
            key = "#" + key;
        } else if (form == KeyForm::Simulator && key.front() == 'C' && CounterNumber(key) >= 200) {
            key = "#" + key;
        } else {
            key = ";" + key;
        }
    }
    // An indexed wide D key already starts with "#", so it is not marked twice.
    if (StartsWithAny(key, "D") && wide) {
        key = "#" + key;
    }
    return key;
}

} // namespace

// --- Element comments and values --------------------------------------------------------

std::vector<std::string> CLadderPainter::CutCommentLines(const std::string& text, int32_t style)
{
    const std::size_t perLine = style == kCellPointerLabel ? 14 : 10;
    std::size_t counted = text.size();
    // Rounded up: 25 bytes at 10 a line give 3 lines. The count comes from the untrimmed length.
    std::size_t count = (counted + perLine - 1) / perLine;
    std::vector<std::string> lines;
    std::string rest = text;
    for (std::size_t i = 0; i < count; ++i) {
        rest = TrimBlanks(rest);
        // The last round takes all that is left. A remainder shorter than a line also goes whole,
        // and rounds still to come then add empty lines.
        if (i + 1 == count || rest.size() < perLine) {
            lines.push_back(rest);
            rest.clear();
            continue;
        }
        std::size_t take = perLine;
        // This byte may also be the second half of a character, as the two byte ranges can
        // overlap. Only the walk from the line's start tells which it is.
        if (platform::IsDbcsLeadByte(static_cast<unsigned char>(rest[perLine - 1]))) {
            // Step over whole characters, so none is split at the line end.
            std::size_t at = 0;
            while (at < perLine - 1) {
                at += platform::IsDbcsLeadByte(static_cast<unsigned char>(rest[at])) ? 2 : 1;
            }
            take = at;
            // The walk ends on perLine - 1 when a two-byte character begins on the last column,
            // and the line is cut one byte short. Counting that byte may add a line: 20 bytes at
            // 10 a line were 2 lines, but after a cut at 9 the 11 left need two more, and 21 gives
            // 3.
            if (take == perLine - 1) {
                ++counted;
                count = (counted + perLine - 1) / perLine;
            }
        }
        lines.push_back(rest.substr(0, take));
        rest.erase(0, take);
    }
    return lines;
}

void CLadderPainter::DrawComment(CDrawContext& dc, int32_t l, int32_t t, int32_t, int32_t, const std::string& text,
                                 int32_t style)
{
    const double zoom = g_fLadderZoom;
    const int32_t cw = LadderCellWidth();
    const int32_t rowHeight = 4 * cw / 5;
    // With a cell width of 73 and a zoom of 1, rowHeight is 58 and the spacing 406 / 36.5, cut to
    // 11.
    const int32_t spacing = static_cast<int32_t>(static_cast<float>(7 * rowHeight) / (zoom * 36.5));
    const DrawFont old = dc.SelectFont(DrawFont::Face(kLadderFace, 3 * cw / 13 - 2, 0, m_nCommentWeight));
    const DrawColor oldColor =
        dc.SetTextColor(m_nCommentWeight == kPrintCommentWeight ? kDrawBlack : kLadderCommentColor);
    const std::vector<std::string> lines = CutCommentLines(text, style);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        dc.TextOut(l + 4, t + rowHeight - 6 + static_cast<int32_t>(i) * spacing, lines[i]);
    }
    // The context belongs to the caller, so its colour and font go back as they were.
    dc.SetTextColor(oldColor);
    dc.SelectFont(old);
}

void CLadderPainter::DrawValueText(int32_t x, int32_t y, const std::string& text, CDrawContext& dc)
{
    // A zoom of 1 gives 5.6, cut to a width of 5.
    const int32_t width = static_cast<int32_t>(g_fLadderZoom * 73.0 / 13.0);
    const DrawFont old = dc.SelectFont(DrawFont::Face(kLadderFace, 0, width, 700));
    const DrawColor oldColor = dc.SetTextColor(kLadderValueColor);
    dc.TextOut(x, y, text);
    dc.SetTextColor(oldColor);
    dc.SelectFont(old);
}

// Takes the 32 bits as a float, not as a number to convert: 0x3F800000 gives "1.000e+00". The
// decimals are cut, not rounded: 1.23456e+02 becomes 1.234e+02.
std::string CLadderPainter::FloatValueText(int32_t bits)
{
    float value = 0;
    const uint32_t raw = static_cast<uint32_t>(bits);
    std::memcpy(&value, &raw, sizeof(value));
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                      std::chars_format::scientific, 5);
    std::string text(buffer, result.ptr);
    // Three decimals: the fourth and fifth digits go.
    const std::size_t point = text.find('.');
    // Infinity and not-a-number have no point in their text and pass unchanged.
    if (point != std::string::npos && point + 5 < text.size()) {
        text.erase(point + 4, 2);
    }
    return text;
}

// Picks the format from the current instruction, the cell's place in the box and the operand's
// letter. The flags m_bFloat and m_bDoubleWord and the mnemonic must therefore already belong to
// the box being drawn.
std::string CLadderPainter::OperandValueText(int32_t value, const std::string& operand, LadderValueCell cell,
                                             bool hex) const
{
    const std::string& mn = m_strMnemonic;
    std::string text;
    if (m_bFloat) {
        // Conversions mix number types: FLT and DFLT take an integer operand, INT and DINT leave
        // an integer result. Those cells show integers of 16 bits, or 32 for the D forms, while
        // the rest of a float box shows floats.
        if (cell == LadderValueCell::BoxOperand && (mn == "FLT" || mn == "FLTP")) {
            text = Formatted(Low16(value), hex);
        } else if (cell == LadderValueCell::BoxOperand && (mn == "DFLT" || mn == "DFLTP")) {
            text = Formatted(value, hex);
        } else if (cell == LadderValueCell::BoxEnd && (mn == "INT" || mn == "INTP")) {
            text = Formatted(Low16(value), hex);
        } else if (cell == LadderValueCell::BoxEnd && (mn == "DINT" || mn == "DINTP")) {
            text = Formatted(value, hex);
        } else {
            text = FloatValueText(value);
        }
    } else if (m_bDoubleWord || (StartsWithAny(operand, "C") && CounterNumber(operand) >= 200)) {
        text = Formatted(value, hex);
    } else {
        text = Formatted(Low16(value), hex);
    }
    // Replaces whatever was formatted above when the operand is a single bit. A group such as K4M0
    // starts with K and keeps its number.
    if (StartsWithAny(operand, "MSXY")) {
        text = value == 1 ? "ON" : "OFF";
    }
    if (hex && !m_bFloat && !m_bDoubleWord) {
        text = LastFour(text);
    }
    return text;
}

std::string CLadderPainter::CoilValueText(int32_t value, const std::string& element, bool hex)
{
    if (StartsWithAny(element, "C")) {
        const int32_t number = CounterNumber(element);
        // Counters 200 to 255 hold 32 bits and show in full. Any other element shows its low word,
        // so 65535 appears as -1, or as "ffff" in hex.
        if (number >= 200 && number <= 255) {
            return Formatted(value, hex);
        }
    }
    std::string text = Formatted(Low16(value), hex);
    return hex ? LastFour(text) : text;
}

// --- Keys and lookups --------------------------------------------------------------------

std::string CLadderPainter::MonitorKey(const std::string& operand, int32_t kind, bool wide)
{
    return BuildKey(operand, kind, wide, KeyForm::Monitor);
}

// Takes the same arguments as MonitorKey, but the two keys can differ: C200 outside a contact is
// "#C200" here and ";C200" there, unless the instruction is wide.
std::string CLadderPainter::SimulatorKey(const std::string& operand, int32_t kind, bool wide)
{
    return BuildKey(operand, kind, wide, KeyForm::Simulator);
}

namespace {

const MonitorValueEntry* FindEntry(const MonitorValueList* list, const std::string& name)
{
    // The list is null while no ladder view is active, and the name is empty for an operand
    // without a key, such as a plain constant.
    if (list == nullptr || name.empty()) {
        return nullptr;
    }
    for (const MonitorValueEntry& entry : *list) {
        if (MonitorValueName(entry) == name) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// Leaves value untouched when it returns false, so the caller must test the result before using
// it.
bool CLadderPainter::LookupMonitorValue(const std::string& operand, int32_t kind, int32_t& value) const
{
    if (m_pFrame == nullptr || m_pFrame->m_pActiveLadderLists == nullptr) {
        return false;
    }
    const MonitorValueEntry* entry = FindEntry(m_pFrame->m_pActiveLadderLists->ActiveMonitorValues(),
                                               MonitorKey(operand, kind, m_bDoubleWord || m_bFloat));
    if (entry == nullptr) {
        return false;
    }
    value = entry->nValue;
    return true;
}

// The operand serves as the key as it stands, without MonitorKey, so the caller passes it in the
// form the previous list uses.
int32_t CLadderPainter::LookupPreviousMonitorValue(const std::string& operand) const
{
    if (m_pFrame == nullptr || m_pFrame->m_pActiveLadderLists == nullptr) {
        return -1;
    }
    const MonitorValueEntry* entry = FindEntry(m_pFrame->m_pActiveLadderLists->ActivePreviousMonitorValues(), operand);
    return entry == nullptr ? -1 : entry->nValue;
}

bool CLadderPainter::LookupSimulatorValue(const std::string& operand, int32_t kind, int32_t& value) const
{
    return ReadSimulatorElement(SimulatorKey(operand, kind, m_bDoubleWord || m_bFloat), value);
}

bool CLadderPainter::ReadSimulatorElement(const std::string& key, int32_t& value) const
{
    // Without a frame the display is null, which ReadDisplayElement answers with false.
    return ReadDisplayElement(m_pFrame != nullptr ? m_pFrame->m_pSimulatorDisplay : nullptr, key, value, false);
}

// Reads a key made by SimulatorKey from the display image. The count of letters tells its shape:
// one is a plain element, two a bit group or an indexed element, three an indexed bit group. The
// flag wideIndex matters only for the last, and a key of no known shape gives false.
bool CLadderPainter::ReadDisplayElement(const ISimulatorDisplay* display, const std::string& key, int32_t& value,
                                        bool wideIndex)
{
    if (display == nullptr || key.size() < 2) {
        return false;
    }
    const char prefix = key.front() == ';' || key.front() == '#' ? key.front() : '\0';
    const std::string body = prefix != '\0' ? key.substr(1) : key;
    std::size_t letters = 0;
    for (char c : body) {
        letters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    char letter = '\0';
    int32_t number = 0;
    if (letters == 1) {
        if (!SplitElement(body, letter, number)) {
            return false;
        }
        if (prefix == ';') {
            return display->ReadElementValue(std::string(1, letter), number, value, 16);
        }
        if (prefix == '#') {
            return display->ReadElementValue(std::string(1, letter), number, value, 32);
        }
        // Without a mark the letter sets the width: T5 is read as a bit, D100 as a word. ";T5" and
        // "#D0" were answered above with 16 and 32 bits.
        if (std::strchr("XYMSTC", letter) != nullptr) {
            return display->ReadElementValue(std::string(1, letter), number, value, 0);
        }
        if (std::strchr("DVZ", letter) != nullptr) {
            return display->ReadElementValue(std::string(1, letter), number, value, 16);
        }
        return false;
    }
    const std::vector<std::string> tokens = Tokens(body);
    if (letters == 2 && tokens.size() == 2 && tokens[0].front() == 'K' && StartsWithAny(tokens[1], "MSXY")) {
        // The whole key goes to the display, its "#" included, as the mark carries the group's
        // width; the number is the index offset, 0 here.
        return prefix != ';' && display->ReadElementValue(key, 0, value, 1);
    }
    if (letters == 2 && tokens.size() == 2 && IsIndexToken(tokens[1])) {
        char registerLetter = '\0';
        int32_t registerNumber = 0;
        if (prefix == ';' || !SplitElement(tokens[1], registerLetter, registerNumber) ||
            !SplitElement(tokens[0], letter, number)) {
            return false;
        }
        const int32_t width = prefix == '#' ? 32 : 16;
        // Only Z can serve as a 32-bit index, so a wide key indexed by V is refused before
        // anything is read.
        if (prefix == '#' && registerLetter != 'Z') {
            return false;
        }
        int32_t offset = 0;
        if (!display->ReadElementValue(std::string(1, registerLetter), registerNumber, offset, width)) {
            return false;
        }
        // A bit element reads its bit; the other elements their word.
        const int32_t elementWidth = prefix == '#' ? 32 : (std::strchr("XYMS", letter) != nullptr ? 0 : 16);
        // Added in 64 bits, so a large offset is refused below and does not overflow. With Z0 at
        // 5, D100Z0 reads D105, and X10Z0 reads flat bit 8 + 5 = 13, which is X15.
        const int64_t indexed = static_cast<int64_t>(number) + offset;
        if (indexed < INT32_MIN || indexed > INT32_MAX) {
            return false;
        }
        return display->ReadElementValue(std::string(1, letter), static_cast<int32_t>(indexed), value, elementWidth);
    }
    if (letters == 3 && tokens.size() == 3 && tokens[0].front() == 'K' && StartsWithAny(tokens[1], "MSXY") &&
        IsIndexToken(tokens[2]) && prefix != ';') {
        char registerLetter = '\0';
        int32_t registerNumber = 0;
        int32_t offset = 0;
        // The "#" of the key widens only the group's value; the index stays at 16 bits unless the
        // caller asks for more and the register is a Z.
        const int32_t indexWidth = wideIndex && tokens[2].front() == 'Z' ? 32 : 16;
        if (!SplitElement(tokens[2], registerLetter, registerNumber) ||
            !display->ReadElementValue(std::string(1, registerLetter), registerNumber, offset, indexWidth)) {
            return false;
        }
        // The offset is handed over and not added here: K4M0Z0 with Z0 at 3 asks for group "K4M0"
        // at offset 3.
        const std::string group = (prefix == '#' ? "#" : "") + tokens[0] + tokens[1];
        return display->ReadElementValue(group, offset, value, 1);
    }
    return false;
}

int32_t CLadderPainter::ReadPreviousScanBit(const std::string& operand) const
{
    const ISimulatorDisplay* display = m_pFrame != nullptr ? m_pFrame->m_pSimulatorDisplay : nullptr;
    // The operand comes as typed, so blanks and lower case are evened out first: " x12 " becomes X
    // with the flat number 10.
    const std::string text = platform::ToUpperAscii(TrimBlanks(operand));
    if (display == nullptr || text.empty() || std::strchr("XYMSTC", text.front()) == nullptr) {
        return -1;
    }
    std::size_t end = 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    int32_t number = 0;
    // Fails when no digit follows the letter, so a lone "M" gives -1. Text behind the digits, such
    // as an index, is ignored.
    if (!ParseNumber(std::string_view(text).substr(1, end - 1), ElementBase(text.front()), number)) {
        return -1;
    }
    return display->ReadPreviousScanBit(text.front(), number);
}

// --- Aliases and tokens ---------------------------------------------------------------------

void CLadderPainter::ApplyPointerAlias(std::string& text) const
{
    if (m_pFrame == nullptr || m_pFrame->m_pDoc == nullptr) {
        return;
    }
    for (const PLabelAlias& alias : m_pFrame->m_pDoc->m_aliases) {
        // The whole text must match, so label 1 does not catch "P10", nor "P01".
        if (text == "P" + std::to_string(alias.nLabel)) {
            text = alias.strAlias;
            // Stops at the first match; going on could take an alias that itself reads like a
            // label and replace it again.
            return;
        }
    }
}

void CLadderPainter::SplitTokens(const std::string& statement)
{
    // Tokens are added behind those already in m_tokens, so a caller that wants only this
    // statement's must clear the list first.
    std::string rest = platform::ToUpperAscii(statement);
    for (;;) {
        // Trimming in each round keeps runs of blanks from giving empty tokens: "out  y0" gives
        // OUT and Y0.
        rest = TrimBlanks(rest);
        if (rest.empty()) {
            return;
        }
        const std::size_t blank = rest.find(' ');
        if (blank == std::string::npos) {
            m_tokens.push_back(rest);
            return;
        }
        m_tokens.push_back(rest.substr(0, blank));
        rest.erase(0, blank + 1);
    }
}
