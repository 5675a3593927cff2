/*
 * Builds the instruction help from an instruction table, an operand table and string resources.
 * Searching and listing by kind both turn instruction rows into entries through EntryOf, which
 * mostly takes the detail text from BuildOperandDetail. Operand rows are found by the
 * instruction's code and picked by their order in the table, so that order matters. ToggleDetails
 * uses no table and only keeps the sheet's size state.
 */
#include "il/InstrHelp.h"

#include "platform/CodePage.h"
#include "program/InstructionTables.h"
#include "program/ResourceTexts.h"

#include <cstdio>

namespace {

enum : int32_t {
    kStrDescription = 61659,
    kStrOperand = 61660,
    kStrDataWidth = 61661,
    kStrElements = 61662,
};

std::string Text(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

// A string resource holding one %d or %s, filled without the locale.
std::string Fill(const std::string& format, const std::string& value)
{
    const size_t at = format.find_first_of('%');
    if (at == std::string::npos || at + 1 >= format.size())
        return format;
    // Exactly two characters are replaced, the percent sign and the one after it, and only at the
    // first placeholder: "%d: %s" filled with "1" gives "1: %s".
    return format.substr(0, at) + value + format.substr(at + 2);
}

// The operand table keeps its descriptions in Big5; the help shows GBK.
std::string FromBig5(std::string_view text)
{
    return platform::Utf8ToGbk(platform::Big5ToUtf8(text));
}

InstrHelpEntry EntryOf(const InstrSetEntry& row, bool byLabel)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    InstrHelpEntry entry;
    entry.operandCount = static_cast<int16_t>(row.operandCount);
    entry.mnemonic = std::string(row.mnemonic);
    if (!row.label.empty())
        entry.text = "(" + std::string(row.label) + ")";
    if (texts != nullptr)
        entry.text += texts->FindInstructionTip(row.code);
    // A label hit without operands shows the bare description; BuildOperandDetail would take its
    // count of 0 as every operand row of the code.
    if (byLabel && row.operandCount == 0 && texts != nullptr)
        entry.detail = texts->FindstrDescription(row.code);
    else
        entry.detail = BuildOperandDetail(row.code, row.operandCount);
    return entry;
}

void AddWithSecondOut(const InstrSetEntry& row, std::vector<InstrHelpEntry>& entries)
{
    entries.push_back(EntryOf(row, false));
    if (row.mnemonic == "OUT") {
        // OUT of a timer or counter takes a second operand, its set value.
        InstrHelpEntry second;
        second.operandCount = 2;
        second.mnemonic = "OUT";
        second.text = "out d k";
        second.detail = BuildOperandDetail(row.code, 2);
        entries.push_back(std::move(second));
    }
}

} // namespace

const char* OperandDataWidth(int32_t kind)
{
    if (kind >= 0 && kind <= 4)
        return "1";
    switch (kind) {
    case 16:
    case 17: return "16";
    case 18: return "1/16";
    case 32:
    case 33: return "32";
    default: return "";
    }
}

std::string InstrHelpEntry::ListText() const
{
    return mnemonic + "(" + std::to_string(operandCount) + ")";
}

namespace {

// The three lines of an operand row, each ending in CR LF.
std::string OperandLines(const OperandInfo& row)
{
    // The inner Fill uses up the first placeholder with the operand number, so the outer one
    // reaches the second for the description.
    return Fill(Fill(Text(kStrOperand), std::to_string(row.operandNumber)), FromBig5(row.description)) +
           Fill(Text(kStrDataWidth), OperandDataWidth(row.kind)) + Fill(Text(kStrElements), std::string(row.letters));
}

} // namespace

std::string BuildOperandDetail(int32_t code, int32_t count)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    std::string detail = Text(kStrDescription) + (texts != nullptr ? texts->FindstrDescription(code) : "") + "\r\n";
    int32_t written = 0;
    for (const OperandInfo& row : OperandTable()) {
        if (row.code != code)
            continue;
        detail += OperandLines(row);
        // A count of 0 stops the test before written moves, so the loop runs to the end; with 2 it
        // ends after the second match.
        if (count != 0 && ++written == count)
            break;
    }
    return detail;
}

std::string BuildOperandTip(int32_t code, int32_t operand)
{
    int32_t seen = 0;
    for (const OperandInfo& row : OperandTable()) {
        // The order of the tests counts only rows of this code: for operand 2 the first match
        // makes seen 1 and is passed over, the second is used. Operand 0 finds no row.
        if (row.code != code || ++seen != operand)
            continue;
        std::string tip = OperandLines(row);
        tip.resize(tip.size() >= 2 ? tip.size() - 2 : 0);
        return tip;
    }
    return {};
}

void SearchInstructions(const std::string& text, std::vector<InstrHelpEntry>& results)
{
    if (text.empty())
        return;
    results.clear();
    for (const InstrSetEntry& row : InstrSetTable()) {
        // Case counts here: the text is compared as typed, while the label search below uses a
        // lower-cased copy.
        if (row.mnemonic.substr(0, text.size()) == text)
            AddWithSecondOut(row, results);
    }
    const std::string lower = platform::ToLowerAscii(text);
    if (lower.size() < 2 || lower[0] != 'f' || lower[1] < '0' || lower[1] > '9')
        return;
    const size_t star = lower.find('*');
    // "f1*" gives the part "f1", looked for anywhere in a label, so f1, f10 and f12 all hit; what
    // follows the star is ignored. Without a star the whole label must be equal.
    const std::string part = lower.substr(0, star);
    for (const InstrSetEntry& row : InstrSetTable()) {
        const bool hit = star == std::string::npos ? row.label == lower
                                                   : row.label.find(part) != std::string_view::npos;
        if (hit)
            results.push_back(EntryOf(row, true));
    }
}

std::vector<InstrHelpEntry> InstructionsOfKind(int32_t kind)
{
    std::vector<InstrHelpEntry> entries;
    for (const InstrSetEntry& row : InstrSetTable()) {
        if (row.group == kind)
            AddWithSecondOut(row, entries);
    }
    return entries;
}

// Started from all zeros with a height of 120, successive calls return 120, -120 and 120. Setting
// one size flag clears the other, so growing and shrinking take turns.
int32_t CInstrHelpSheetModel::ToggleDetails(int32_t detailHeight)
{
    m_bShowDetails = m_bShowDetails ? 0 : 1;
    if (m_bShowDetails && !m_bEnlarged) {
        m_bEnlarged = 1;
        m_bReduced = 0;
        return detailHeight;
    }
    if (!m_bShowDetails && !m_bReduced) {
        m_bReduced = 1;
        m_bEnlarged = 0;
        return -detailHeight;
    }
    return 0;
}
