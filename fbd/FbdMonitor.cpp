// The FBD view's side of online monitoring: the start with its PLC checks,
// the requests of the whole unit before each pass, the values of the last
// pass for the blocks to draw, and the element setting of a double click.

#include "fbd/FbdMonitor.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "fbd/FbdLinks.h"
#include "fbd/FbdProgram.h"
#include "fbd/FbdViewCore.h"
#include "fbd/blocks/FBDBlock.h"
#include "ladder/LadderValueSource.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// A bit group names at most 32 bits: a run of more comes from a damaged
// operand and asks no further.
constexpr int32_t kMaxRun = 32;

// Letters whose elements have both a bit and a word to monitor or set.
bool IsTimerOrCounter(char letter) { return letter == 'T' || letter == 'C'; }

// X, Y, M and S: the element and the ones after it, numbered in octal for
// X and Y, at least three digits.
void AddElementRun(std::vector<std::string>& elements, const std::string& first, int32_t count)
{
    // Entered before the number is read, so an element whose number cannot be parsed is still
    // asked for itself.
    InsertSortedUnique(elements, first);
    const bool octal = first[0] == 'X' || first[0] == 'Y';
    int32_t number = 0;
    const char* begin = first.data() + 1;
    const char* end = first.data() + first.size();
    // The digits must be used up completely: "X018" stops at the 8 in octal, so no followers are
    // added.
    if (const auto [at, error] = std::from_chars(begin, end, number, octal ? 8 : 10);
        error != std::errc() || at != end) {
        return;
    }
    // A run of 3 from X007 gives X007, X010 and X011, since the number is parsed and printed in
    // octal. The first element is already in, so the cap allows 32 in total.
    for (int32_t n = 1; n < std::min(count, kMaxRun); ++n) {
        InsertSortedUnique(elements, first.substr(0, 1) + platform::Format(octal ? "%.3o" : "%.3d", number + n));
    }
}

// Sorts one usage record into the element or the statement list by its first letter, its token
// count and its width. A leading "#" asks for a 32-bit value, ";" for the 16-bit word of a timer
// or counter. Combinations not handled below ask for nothing, as do an empty name and a count
// below 1.
void ExpandRecord(const OperandUsage& record, std::vector<std::string>& elements, std::vector<std::string>& statements)
{
    const std::string& text = record.name;
    if (text.empty() || record.count < 1) {
        return;
    }
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(text, tokens);
    const std::size_t parts = tokens.size();
    const char letter = text[0];
    const std::string wide = "#" + text;
    switch (letter) {
    case 'X':
    case 'Y':
    case 'M':
    case 'S':
        AddElementRun(elements, text, record.count);
        return;
    case 'V':
        InsertSortedUnique(elements, text);
        return;
    case 'Z':
    case 'K':
        // Z goes to the elements and K to the statements; records of any other width are dropped.
        if (record.width == 16 || record.width == 32) {
            InsertSortedUnique(letter == 'Z' ? elements : statements, record.width == 32 ? wide : text);
        }
        return;
    default:
        break;
    }
    if (letter != 'D' && !IsTimerOrCounter(letter)) {
        return;  // constants, labels
    }
    // A D, T or C text of two tokens is asked whole, as a statement; one with more tokens is not
    // asked at all.
    if (parts == 2) {
        if (record.width == 16 || record.width == 32) {
            InsertSortedUnique(statements, record.width == 32 ? wide : text);
        }
        return;
    }
    if (parts != 1) {
        return;
    }
    if (letter == 'D') {
        // For D the count decides, not the width: D10 with count 2 becomes "#D10", and a count of
        // 3 or more asks for nothing.
        if (record.count <= 2) {
            InsertSortedUnique(elements, record.count == 2 ? wide : text);
        }
    } else if (record.width == 0) {
        // Width 0 means the bit. So T5 is asked as "T5" for its bit and as ";T5" for its 16-bit
        // word, and a 32-bit C200 as "#C200".
        InsertSortedUnique(elements, text);
    } else if (record.width == 16 && record.count <= 2) {
        InsertSortedUnique(elements, record.count == 2 ? wide : ";" + text);
    } else if (letter == 'C' && record.width == 32) {
        InsertSortedUnique(elements, wide);
    }
}

// A plain bit group (K4Y000): its bits are asked as elements, the word the
// box shows as a statement of its own.
bool IsPlainBitGroup(std::string_view text)
{
    std::size_t at = 1;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        ++at;
    }
    // After the K there must be digits, one of X, Y, M or S, and at least one more character. "K4"
    // and "K4Y" fail here; "K4Y000" goes on to the digit check.
    if (text.empty() || text[0] != 'K' || at == 1 || at + 1 >= text.size() ||
        std::string_view("XYMS").find(text[at]) == std::string_view::npos) {
        return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 1, text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

void AddBitGroupWords(const CFBDNetwork& network, std::vector<OperandUsage>& usage)
{
    for (const auto& block : network.m_blocks) {
        for (const int32_t position : kFbdOperandPositions) {
            const std::string operand = block->GetOperand(position);
            if (IsPlainBitGroup(operand)) {
                // ExpandRecord turns this into a statement: "K4Y000", or "#K4Y000" in a 32-bit
                // block.
                usage.push_back({operand, block->m_b32Bit != 0 ? 32 : 16, 1});
            }
        }
    }
}

} // namespace

void CollectNetworkUsage(const std::vector<CFBDNetwork>& networks, std::vector<OperandUsage>& usage, int32_t first,
                         int32_t last)
{
    // Unlike the monitor lists, usage starts afresh on each call. The range includes last and is
    // clipped to the existing networks.
    usage.clear();
    const auto count = static_cast<int32_t>(networks.size());
    for (int32_t n = std::max(first, 0); n <= last && n < count; ++n) {
        networks[static_cast<std::size_t>(n)].CollectUsage(usage);
        AddBitGroupWords(networks[static_cast<std::size_t>(n)], usage);
    }
}

void ExpandUsageToMonitorLists(const std::vector<OperandUsage>& usage, std::vector<std::string>& elements,
                               std::vector<std::string>& statements)
{
    // Both lists are added to, not cleared, so the caller starts with empty ones for a fresh
    // request.
    for (const OperandUsage& record : usage) {
        ExpandRecord(record, elements, statements);
    }
}

// Picks what the element setting dialog is to offer for a block. An element box gives its own
// element, without the edge suffix, and a timer or counter box gives it as bit and word alike.
// Other blocks are searched operand by operand.
MonitorSetElements MonitorElementsOfBlock(const CFBDBlock& block)
{
    // Relies on the order of the type ids: T and the ids after it up to C are the ones with a
    // word.
    if (block.m_nTypeId >= kFbdTypeX && block.m_nTypeId <= kFbdTypeC) {
        const std::string element = GetBaseName(block);
        return {element, block.m_nTypeId >= kFbdTypeT ? element : std::string()};
    }
    MonitorSetElements found;
    for (const int32_t position : kFbdOperandPositions) {
        const std::string operand = block.GetOperand(position);
        // An operand with its flag set is passed over like an empty one.
        if (operand.empty() || block.GetOperandFlag(position) != 0) {
            continue;
        }
        const std::string element = CFBDProgram::GetFirstElement(operand);
        const char letter = element.empty() ? '\0' : element[0];
        // Only at position 0 does a timer or counter fill both fields; elsewhere the rule at the
        // end leaves its bit alone.
        if (IsTimerOrCounter(letter) && position == 0) {
            return {element, element};
        }
        const bool bit = IsTimerOrCounter(letter) || std::string_view("MSXY").find(letter) != std::string_view::npos;
        const bool word = IsTimerOrCounter(letter) || std::string_view("DVZ").find(letter) != std::string_view::npos;
        if (letter != '\0' && bit && found.bit.empty()) {
            found.bit = element;
        }
        if (letter != '\0' && word && found.word.empty()) {
            found.word = element;
        }
        if (!found.bit.empty() && !found.word.empty()) {
            break;
        }
    }
    // One of the two: the bit element before the word.
    if (!found.bit.empty()) {
        found.word.clear();
    }
    return found;
}

// --- The frame's client ------------------------------------------------------------------

void CFBDMonitorClient::OnMonitorStart() { m_view.OnMonitorOnOff(); }
void CFBDMonitorClient::UpdateMonitorElements() { m_view.SetMonitorElementLists(); }
void CFBDMonitorClient::OnMonitorValues(const std::vector<MonitorResult>& values) { m_view.OnMonitorValues(values); }
void CFBDMonitorClient::OnSimulationChanged() { m_view.OnSimulationChanged(); }

// --- The view ------------------------------------------------------------------------------

void CFBDViewCore::OnMonitorOnOff()
{
    if (m_frame.m_bEditEnabled == 0) {
        return;
    }
    // The command is a toggle. Either way the old results go before AttachProgram, so the blocks
    // are not laid out with values of an earlier run.
    if (m_frame.IsMonitoring()) {
        // The frame's next poll tick ends the worker.
        m_frame.SetMonitoring(false);
        m_monitorResults.clear();
        m_bHasMonitorResults = false;
        AttachProgram();
        return;
    }
    // Nothing has changed yet, so a failed check leaves the view as it was.
    if (CheckMonitorStart(m_frame) == 0) {
        return;
    }
    m_frame.SetMonitoring(true);
    m_monitorResults.clear();
    m_bHasMonitorResults = false;
    AttachProgram();
    // The worker must exist before the lists are set, because SetMonitorElementLists returns at
    // once without one.
    m_frame.StartMonitorWorker();
    SetMonitorElementLists();
}

void CFBDViewCore::SetMonitorElementLists()
{
    const CFBDProgram* unit = GetProgram();
    if (unit == nullptr || m_frame.m_pMonitorWorker == nullptr) {
        return;
    }
    std::vector<OperandUsage> usage;
    // For a unit without networks last is -1, so nothing is collected and the worker gets two
    // empty lists.
    CollectNetworkUsage(unit->m_networks, usage, 0, static_cast<int32_t>(unit->m_networks.size()) - 1);
    std::vector<std::string> elements;
    std::vector<std::string> statements;
    ExpandUsageToMonitorLists(usage, elements, statements);
    m_frame.m_pMonitorWorker->SetMonitorElements(std::move(elements));
    m_frame.m_pMonitorWorker->SetMonitorStatements(std::move(statements));
}

void CFBDViewCore::OnMonitorValues(const std::vector<MonitorResult>& values)
{
    // Values that arrive after monitoring was switched off are dropped, but the view is redrawn
    // all the same.
    if (m_frame.IsMonitoring()) {
        m_monitorResults = values;
        m_bHasMonitorResults = true;
    }
    InvalidateAll();
}

void CFBDViewCore::OnSimulationChanged()
{
    // Results of running monitoring are kept, as they do not come from the simulation.
    if (!m_frame.IsMonitoring()) {
        m_monitorResults.clear();
        m_bHasMonitorResults = false;
    }
    // The blocks' value rows come and go with the values.
    AttachProgram();
}

const std::vector<MonitorResult>* CFBDViewCore::GetMonitorResults() const
{
    // Null until the first pass has delivered values, so callers can tell "no values yet" from an
    // empty result. The pointer leads to the member, whose contents the next pass replaces.
    return m_frame.IsMonitoring() && m_bHasMonitorResults ? &m_monitorResults : nullptr;
}

bool CFBDViewCore::OnMonitorDoubleClick(DrawPoint point)
{
    const bool syncUpdate = m_frame.m_pDoc != nullptr && m_frame.m_pDoc->m_bSyncUpdate != 0;
    // False means the double click was not taken here. Simulation takes it regardless of the sync
    // setting; monitoring does so only with sync update off.
    if (!((m_frame.IsMonitoring() && !syncUpdate) || m_frame.IsSimulating())) {
        return false;
    }
    MonitorSetElements elements;
    if (const CFBDProgram* unit = GetProgram()) {
        // The selected block of the network whose block rows hold the point,
        // under the mouse or not.
        for (const CFBDNetwork& network : unit->m_networks) {
            if (!InDiagramBand(network, point.y)) {
                continue;
            }
            const auto selected = std::find_if(network.m_blocks.begin(), network.m_blocks.end(),
                                               [](const auto& block) { return block->m_bSelected != 0; });
            // A network without a selected block does not end the search.
            if (selected != network.m_blocks.end()) {
                elements = MonitorElementsOfBlock(**selected);
                break;
            }
        }
    }
    // The dialog opens even if no block was found, with both elements empty, and the click counts
    // as handled either way.
    if (m_frame.m_pElementSetDialog != nullptr) {
        m_frame.m_pElementSetDialog->OpenElementSet(elements.bit, elements.word);
    }
    return true;
}
