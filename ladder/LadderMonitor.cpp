// The ladder view's side of online monitoring: the start with its PLC
// checks, the requests of the visible rows and each pass's values.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderMonitor.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "ladder/LadderViewCore.h"

namespace {

// Relies on the contact kinds having consecutive values, from the open contact to the falling
// contact.
bool IsContactKind(int32_t kind) { return kind >= kCellOpenContact && kind <= kCellFallingContact; }

// Double-word and float instructions are treated alike here: CollectCellElements requests the word
// operands of both with a "#" prefix.
bool IsWideInstruction(const std::string& mnemonic)
{
    return CMainFrameState::IsDoubleWordInstruction(mnemonic) || CMainFrameState::IsFloatInstruction(mnemonic);
}

} // namespace

void CLadderMonitorClient::OnMonitorStart() { m_view.OnMonitorStart(); }
void CLadderMonitorClient::UpdateMonitorElements() { m_view.UpdateMonitorElements(); }
void CLadderMonitorClient::OnMonitorValues(const std::vector<MonitorResult>& values) { m_view.OnMonitorValues(values); }
void CLadderMonitorClient::OnSimulationChanged() { m_view.OnSimulationChanged(); }

// Works as a toggle: a call while monitoring is on stops it, otherwise it runs the checks and
// starts it.
void CLadderViewCore::OnMonitorStart()
{
    // The ladder of an SFC cell: the SFC window monitors its whole chart.
    if (IMonitorClient* sfc = m_frame.SfcPaneMonitorClient(GetProgram() != nullptr && GetProgram()->m_bSfcLadder != 0)) {
        sfc->OnMonitorStart();
        return;
    }
    if (m_frame.IsMonitoring()) {
        m_frame.SetMonitoring(false);
        ClearMonitorValues();
        InvalidateAll();
        return;
    }
    // A zero result refuses the start. Nothing has been changed by then, so there is nothing to
    // take back.
    if (CheckMonitorStart(m_frame) == 0) {
        return;
    }
    m_frame.SetMonitoring(true);
    if (CLadderProgram* unit = GetProgram(); unit != nullptr) {
        unit->ClearUndoStacks();
    }
    // The worker has to be started before the elements are set, because UpdateMonitorElements
    // returns at once while the frame has no worker.
    m_frame.StartMonitorWorker();
    UpdateMonitorElements();
    InvalidateAll();
}

void CLadderViewCore::OnSimulationChanged()
{
    // The values stay on screen as long as either simulation or monitoring is still running.
    if (!m_frame.IsSimulating() && !m_frame.IsMonitoring()) {
        ClearMonitorValues();
    }
    InvalidateAll();
}

void CLadderViewCore::UpdateMonitorElements()
{
    if (m_frame.m_pMonitorWorker == nullptr) {
        return;
    }
    std::vector<std::string> elements;
    std::vector<std::string> statements;
    CollectMonitorElements(elements, statements);
    m_frame.m_pMonitorWorker->SetMonitorElements(std::move(elements));
    m_frame.m_pMonitorWorker->SetMonitorStatements(std::move(statements));
}

void CLadderViewCore::OnMonitorValues(const std::vector<MonitorResult>& values)
{
    MonitorValueList list;
    list.reserve(values.size());
    for (const MonitorResult& value : values) {
        list.push_back(MakeMonitorValue(value.name, value.value));
    }
    SetMonitorValues(std::move(list));
    InvalidateAll();
}

void CLadderViewCore::CollectMonitorElements(std::vector<std::string>& elements, std::vector<std::string>& statements)
{
    // The order of the tests matters: TakeUnitGeometry sets both m_pProgram and m_nWidestRung, and
    // its false result keeps the null program from being dereferenced below.
    if (!TakeUnitGeometry() || m_nWidestRung < 0 || m_frame.IsProgramLocked(m_pProgram)) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    LayoutRows(unit.m_bShowElementComments != 0, unit.m_bShowLineComments != 0, unit.m_bShowOutputComments != 0);
    // The rows between the client area's top and bottom edges.
    const DrawRect client = ClientRect();
    const int32_t count = unit.RungCount();
    int32_t first = RowFromY(client.top);
    int32_t last = RowFromY(client.bottom);
    // A top edge on no row selects the whole unit; a bottom edge on no row ends at the last one.
    // With 10 rows, first 3 and last -1 give rows 3 to 9.
    if (first < 0) {
        first = 0;
        last = count - 1;
    } else if (last < 0 || last >= count) {
        last = count - 1;
    }
    // Both flags are members that carry from one cell to the next, so a pass must not begin with
    // what the previous one left.
    m_bDoubleWordBox = false;
    m_bMulBox = false;
    for (int32_t row = first; row <= last; ++row) {
        const CLadderRung& rung = *unit.m_rungs[static_cast<std::size_t>(row)];
        if (!rung.IsCellRung()) {
            continue;
        }
        for (const auto& cell : rung.m_cells) {
            if (!cell.m_strText.empty()) {
                CollectCellElements(elements, statements, cell.m_strText, cell.m_nKind);
            }
        }
    }
}

// Must be called with the cells of a rung from left to right: a head cell only sets the width
// flags, and the operand cells after it are read with them.
void CLadderViewCore::CollectCellElements(std::vector<std::string>& elements, std::vector<std::string>& statements,
                                          const std::string& text, int32_t kind)
{
    if (kind == kCellBoxHead) {
        m_bDoubleWordBox = IsWideInstruction(text);
        m_bMulBox = text == "MUL" || text == "MULP";
        return;
    }
    if (kind == kCellCompareHead) {
        std::string statement = text;
        // Builds the full mnemonic of the comparison before testing its width: "=" becomes "LD=",
        // and "D=" becomes "DLD=".
        statement.insert(!text.empty() && text[0] == 'D' ? 1 : 0, "LD");
        m_bDoubleWordBox = IsWideInstruction(statement);
        return;
    }
    // MUL itself is not wide, but its product takes twice the width of its factors, so only the
    // last operand is switched to double word.
    if (kind == kCellBoxLast && m_bMulBox) {
        m_bDoubleWordBox = true;
    }
    NameList names;
    CLadderProgram::CollectOperandElements(text, names, statements, m_bDoubleWordBox ? 1 : 0);
    for (std::string name : names) {
        if (name.empty()) {
            continue;
        }
        const char letter = name[0];
        // Outside contacts a timer or counter is marked by width: T5 becomes ";T5" in a
        // single-word box and "#T5" in a wide one. In a contact it stays "T5".
        if ((letter == 'T' || letter == 'C') && !IsContactKind(kind)) {
            name.insert(0, m_bDoubleWordBox ? "#" : ";");
        } else if ((letter == 'D' || letter == 'V' || letter == 'Z') && m_bDoubleWordBox) {
            name.insert(0, "#");
        }
        InsertSortedUnique(elements, name);
    }
    // The last operand ends the width, otherwise a coil or contact after a wide comparison would
    // be read as double word too.
    if (kind == kCellBoxLast || kind == kCellCompareSecond) {
        m_bDoubleWordBox = false;
    }
}

// Refreshes the program, comment store, row height factor and widest rung together. On false
// m_pProgram is null and the other members keep their old values.
bool CLadderViewCore::TakeUnitGeometry()
{
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr) {
        return false;
    }
    m_pComments = GetCommentStore();
    m_nRowHeightFactor = m_pProgram->m_bShowElementComments ? 2 : 1;
    m_nWidestRung = m_pProgram->MeasureRungWidths();
    return true;
}

int32_t CLadderViewCore::FindInsertPosition(const std::vector<std::string>& list, const std::string& text)
{
    return FindSortedPosition(list, text);
}
