// The chart view's editing commands: the symbols placed through the symbol
// dialog or at once, deleting a cell or an area, and inserting and
// deleting rows and columns. The chart operations are the model's; the
// view picks the place, reports refusals and marks the project modified
// only when the chart changed.

#include "sfc/SfcViewCore.h"

#include "app/MainFrameCore.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"
#include "sfc/SfcSymbolDlgModel.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct SymbolCommand {
    int32_t command;
    int32_t code;
};

constexpr SymbolCommand kSymbolCommands[] = {
    {kCmdSfcInitialStep, kSymbolInitialStep}, {kCmdSfcStep, kSymbolStep},
    {kCmdSfcTransition, kSymbolTransition},   {kCmdSfcJump, kSymbolJump},
    {kCmdSfcEnd, kSymbolEnd},                 {kCmdSfcVertical, kSymbolVertical},
    {kCmdSfcSelBranch, kSymbolSelBranch},     {kCmdSfcSelMerge, kSymbolSelMerge},
    {kCmdSfcParBranch, kSymbolParBranch},     {kCmdSfcParMerge, kSymbolParMerge},
    {kCmdSfcParMergeKey, kSymbolParMerge},
};

constexpr int32_t kViewCommands[] = {
    kCmdSfcInitialStep,   kCmdSfcStep,         kCmdSfcTransition,       kCmdSfcJump,         kCmdSfcEnd,
    kCmdSfcVertical,      kCmdSfcSelBranch,    kCmdSfcSelMerge,         kCmdSfcParBranch,    kCmdSfcParMerge,
    kCmdSfcParMergeKey,   kCmdSfcDelete,       kCmdSfcCopy,             kCmdSfcCopyMenu,     kCmdSfcCut,
    kCmdSfcCutMenu,       kCmdSfcPaste,        kCmdSfcPasteMenu,        kCmdSfcInsertRow,    kCmdSfcInsertRowMenu,
    kCmdSfcDeleteRow,     kCmdSfcDeleteRowMenu, kCmdSfcInsertColumn,    kCmdSfcInsertColumnMenu,
    kCmdSfcDeleteColumn,  kCmdSfcDeleteColumnMenu, kCmdSfcUndo,            kCmdSfcRedo,         kCmdSfcCompile,
    kCmdSfcCheck,         kCmdSfcShowComments, kCmdSfcGoToStep,         kCmdSfcEditSymbol,
};

int32_t SymbolOfCommand(int32_t command)
{
    for (const SymbolCommand& entry : kSymbolCommands) {
        if (entry.command == command) {
            return entry.code;
        }
    }
    return -1;
}

// The symbol a cell on a connection row shows in the dialog.
int32_t ConnectionSymbol(const CSfcCell& cell)
{
    // Only the line and left pieces need this: branch and merge share those kinds, while the
    // middle and right pieces have kinds of their own. A kSfcSelLine cell marked as a merge piece
    // gives kSymbolSelMerge, otherwise kSymbolSelBranch.
    const bool merge = cell.m_nSubKind == kSfcMergePiece;
    switch (cell.m_nKind) {
    case kSfcTransition: return kSymbolTransition;
    case kSfcVertical: return kSymbolVertical;
    case kSfcSelBranchMiddle:
    case kSfcSelBranchRight: return kSymbolSelBranch;
    case kSfcSelMergeMiddle:
    case kSfcSelMergeRight: return kSymbolSelMerge;
    case kSfcParBranchMiddle:
    case kSfcParBranchRight: return kSymbolParBranch;
    case kSfcParMergeMiddle:
    case kSfcParMergeRight: return kSymbolParMerge;
    case kSfcSelLine:
    case kSfcSelLeft: return merge ? kSymbolSelMerge : kSymbolSelBranch;
    case kSfcParLine:
    case kSfcParLeft: return merge ? kSymbolParMerge : kSymbolParBranch;
    default: return -1;
    }
}

} // namespace

std::span<const int32_t> CQYPlcViewCore::ViewCommands() { return kViewCommands; }

bool CQYPlcViewCore::IsViewCommand(int32_t command)
{
    return std::find(std::begin(kViewCommands), std::end(kViewCommands), command) != std::end(kViewCommands);
}

// Commands without a case, such as cut or insert row, count as enabled even while monitoring;
// RunEditCommand turns them away then.
bool CQYPlcViewCore::IsCommandEnabled(int32_t command) const
{
    const bool monitoring = m_frame.IsMonitoring();
    switch (command) {
    case kCmdSfcInitialStep: return !monitoring && m_bCanInitialStep;
    case kCmdSfcStep: return !monitoring && m_bCanStep;
    case kCmdSfcTransition: return !monitoring && m_bCanTransition;
    case kCmdSfcJump: return !monitoring && m_bCanJump;
    case kCmdSfcEnd: return !monitoring && m_bCanEnd;
    // Offered wherever an initial step is not, so the two are never enabled together.
    case kCmdSfcVertical: return !monitoring && !m_bCanInitialStep;
    case kCmdSfcSelBranch: return !monitoring && m_bCanSelBranch;
    case kCmdSfcSelMerge: return !monitoring && m_bCanSelMerge;
    case kCmdSfcParBranch: return !monitoring && m_bCanParBranch;
    case kCmdSfcParMerge: return !monitoring && m_bCanParMerge;
    // F10 stays a key: the shortcut is always live and acts only when allowed.
    case kCmdSfcParMergeKey: return true;
    case kCmdSfcDelete: return !monitoring;
    case kCmdSfcPaste:
    case kCmdSfcPasteMenu: return !monitoring && !m_copyBuffer.empty();
    // As the double click, which opens nothing while simulating.
    case kCmdSfcEditSymbol: return !monitoring && !m_frame.IsSimulating() && GetSelection().bHasCell;
    case kCmdSfcUndo: return CanUndoRedo(true);
    case kCmdSfcRedo: return CanUndoRedo(false);
    default: return IsViewCommand(command);
    }
}

bool CQYPlcViewCore::IsCommandChecked(int32_t command) const
{
    return command == kCmdSfcShowComments && m_bShowComments;
}

// Splits the commands in two: undo, redo, compile, check, comments and go-to-step run outside an
// edit, the rest between BeginEdit and EndEdit. BeginEdit must come first because the row and
// column deletions go back to the state it recorded.
void CQYPlcViewCore::OnCommand(int32_t command)
{
    if (GetChart() == nullptr) {
        return;
    }
    switch (command) {
    case kCmdSfcUndo: OnEditUndo(); return;
    case kCmdSfcRedo: OnEditRedo(); return;
    case kCmdSfcCompile: OnCompile(); return;
    case kCmdSfcCheck: OnCheckChart(); return;
    case kCmdSfcShowComments: OnShowComments(); return;
    case kCmdSfcGoToStep: OnGoToStep(); return;
    default: break;
    }
    BeginEdit();
    RunEditCommand(command);
    EndEdit();
}

// The order of the tests carries the rules: key, symbols, copy, and then the monitoring stop, so
// the commands below it may change the chart.
void CQYPlcViewCore::RunEditCommand(int32_t command)
{
    const int32_t code = SymbolOfCommand(command);
    // IsCommandEnabled says yes to the key at any time, so the conditions are tested here; when
    // one is not met the key does nothing.
    if (command == kCmdSfcParMergeKey) {
        if (IsEditable() && !m_frame.IsMonitoring() && m_bCanParMerge) {
            PlaceBranchSymbol(code);
        }
        return;
    }
    if (code >= 0) {
        if (!IsCommandEnabled(command)) {
            return;
        }
        // Branches and merges take neither number nor comment and are placed at once; the other
        // symbols go through the dialog. The range test needs the branch and merge codes to stand
        // side by side.
        if (code >= kSymbolSelBranch && code <= kSymbolParMerge) {
            PlaceBranchSymbol(code);
        } else {
            OpenSymbolDialog(code);
        }
        return;
    }
    // A copy takes nothing from the chart, so it works while monitoring.
    if (command == kCmdSfcCopy || command == kCmdSfcCopyMenu) {
        OnEditCopy();
        return;
    }
    if (m_frame.IsMonitoring()) {
        return;
    }
    switch (command) {
    case kCmdSfcCut:
    case kCmdSfcCutMenu: OnEditCut(); break;
    case kCmdSfcPaste:
    case kCmdSfcPasteMenu: OnEditPaste(); break;
    case kCmdSfcDelete:
        if (!m_areaSelection.empty()) {
            DeleteArea();
        } else {
            DeleteSymbolAtCursor();
        }
        break;
    case kCmdSfcInsertRow:
    case kCmdSfcInsertRowMenu: InsertRowsAtClick(); break;
    case kCmdSfcDeleteRow:
    case kCmdSfcDeleteRowMenu: DeleteRowAtClick(); break;
    case kCmdSfcInsertColumn:
    case kCmdSfcInsertColumnMenu: InsertColumnAtClick(); break;
    case kCmdSfcDeleteColumn:
    case kCmdSfcDeleteColumnMenu: DeleteColumnAtClick(); break;
    case kCmdSfcEditSymbol: OnLButtonDblClk(); break;
    default: break;
    }
}

void CQYPlcViewCore::OnRButtonDown(int32_t clientX, int32_t clientY)
{
    // CompileBeforeMove runs first, even for a click in the margin, and when it refuses no menu
    // opens. A click on the edge itself counts as margin.
    if (!CompileBeforeMove() || clientX <= kSfcGridLeft || clientY <= kSfcGridTop) {
        return;
    }
    // The scroll offsets turn the window position into a chart position. The clicked place is kept
    // apart from the selection; the row and column commands work on it.
    GridPosition(clientX + m_nScrollX, clientY + m_nScrollY, m_nClickRow, m_nClickColumn);
    ShowContextMenu();
}

bool CQYPlcViewCore::IsContextCommandEnabled(int32_t command) const
{
    // A range over command numbers, so a new command numbered between delete and edit symbol is
    // switched off by this as well.
    if (m_frame.IsMonitoring() && command >= kCmdSfcDelete && command <= kCmdSfcEditSymbol) {
        return false;
    }
    return IsCommandEnabled(command);
}

// --- symbols ------------------------------------------------------------------------

bool CQYPlcViewCore::PrepareSymbolDialog(int32_t code, CSfcSymbolDlgModel& model)
{
    // A negative code means editing the cell at the cursor, any other placing that symbol. False
    // means no dialog is to open: no chart, no place for a symbol, or nothing there to edit.
    CSfcChart* chart = GetChart();
    if (chart == nullptr) {
        return false;
    }
    model = CSfcSymbolDlgModel();
    model.m_nContext = chart->GetPlaceContext(m_sel.nRow, m_sel.nColumn);
    if (model.m_nContext < 0 || model.m_nContext > 2) {
        ShowSfcError(kSfcErrorNoSymbolHere);
        return false;
    }
    const CSfcCell* cell = chart->GetCell(m_sel.nRow, m_sel.nColumn);
    if (code < 0) {
        if (cell == nullptr) {
            return false;
        }
        model.m_bFixed = model.m_nContext == 0;
        // On a connection row the cell kind is finer than the symbol, a branch being several
        // pieces, so ConnectionSymbol maps it. Elsewhere the kind serves as the code, except for
        // the vertical line, which is translated next.
        model.m_nSymbol = model.m_nContext == 2 ? ConnectionSymbol(*cell) : cell->m_nKind;
        if (model.m_nContext == 1 && cell->m_nKind == kSfcVertical) {
            model.m_nSymbol = kSymbolVertical;
        }
    } else {
        model.m_nSymbol = code;
        if (code <= kSymbolTransition) {
            if (const int32_t next = chart->GetNextNumber(code); next != -1) {
                model.m_strNumber = std::to_string(next);
            }
        }
        model.m_bFixed = code == kSymbolInitialStep && cell != nullptr;
    }
    // Comes last so that an existing cell's texts win over the proposal: with 7 proposed and 3 in
    // the cell, the dialog starts with 3.
    if (cell != nullptr) {
        model.m_bEditing = true;
        model.m_strNumber = cell->m_strNumber;
        model.m_strComment = cell->m_strComment;
    }
    return true;
}

void CQYPlcViewCore::OpenSymbolDialog(int32_t code)
{
    CSfcSymbolDlgModel model;
    if (PrepareSymbolDialog(code, model)) {
        RunSymbolDialog(model);
    }
}

// Makes the placing an edit of its own. The modified mark is set here because PlaceSymbolAt leaves
// it to its callers.
bool CQYPlcViewCore::CommitSymbolDialog(const CSfcSymbolDlgModel& model)
{
    BeginEdit();
    const bool placed = PlaceSymbolAt(model.m_nSymbol, model.m_strNumber, model.m_strComment);
    if (placed) {
        SetModified();
    }
    EndEdit();
    return placed;
}

// Places at the selected position and selects it again on success. ShowEditedChart gets false, so
// the monitored elements are collected here and marking the project is left to the caller. Results
// outside the two tests return false without a message.
bool CQYPlcViewCore::PlaceSymbolAt(int32_t code, const std::string& number, const std::string& comment)
{
    CSfcChart* chart = GetChart();
    if (chart == nullptr) {
        return false;
    }
    // Cleared while the old cell can still be found; placing may put another in its position.
    ClearCursorFlag();
    const int32_t result = chart->PlaceSymbol(code, number, comment, m_sel.nRow, m_sel.nColumn);
    bool placed = false;
    if (result == kPlaced) {
        ShowEditedChart(false);
        CollectMonitorElementsAgain();
        placed = true;
    } else if (result >= kPlaceBadNumber && result <= kPlaceNumberUsed) {
        // Results 0 to 3 are SFC errors 2 to 5.
        ShowSfcError(result + 2);
    }
    NotifyDetailPane();
    return placed;
}

void CQYPlcViewCore::PlaceBranchSymbol(int32_t code)
{
    if (PlaceSymbolAt(code, {}, {})) {
        SetModified();
    }
    EnsureCursorVisible();
}

// --- deleting -------------------------------------------------------------------------

void CQYPlcViewCore::DeleteSymbolAtCursor()
{
    CSfcChart* chart = GetChart();
    if (chart == nullptr) {
        return;
    }
    ClearCursorFlag();
    // 0 means deleted, 2 refused with a message; other results change nothing on the screen.
    switch (chart->DeleteCell(m_sel.nRow, m_sel.nColumn)) {
    case 0: ShowEditedChart(true); break;
    case 2:
        // Nothing was deleted, so the flag cleared above is set again.
        if (CSfcCell* cell = chart->GetCell(m_sel.nRow, m_sel.nColumn)) {
            cell->SetCursor(1);
        }
        ShowSfcError(kSfcErrorCannotDelete);
        break;
    default: break;
    }
}

// Deletes place by place and stops at the first failure; cells deleted before it stay deleted.
// Each success marks the project at once, so ShowEditedChart gets false and the monitored elements
// are collected separately.
void CQYPlcViewCore::DeleteArea()
{
    CSfcChart* chart = GetChart();
    if (chart == nullptr) {
        return;
    }
    std::vector<SfcAreaCell> places = m_areaSelection;
    for (const SfcAreaCell& place : places) {
        // A line deleted with an earlier cell takes its other pieces along.
        if (chart->GetCell(place.nRow, place.nColumn) == nullptr) {
            continue;
        }
        const int32_t result = chart->DeleteCell(place.nRow, place.nColumn);
        if (result == 0) {
            SetModified();
            continue;
        }
        ShowText(result == 2 ? kStrSfcCannotDelete : kStrSfcDeleteFailed);
        break;
    }
    ClearAreaSelection();
    ShowEditedChart(false);
    CollectMonitorElementsAgain();
}

// --- the copy buffer ---------------------------------------------------------------------------

void CQYPlcViewCore::OnEditCopy()
{
    const CSfcChart* chart = GetChart();
    // Emptied before anything is looked at, so copying an empty place leaves nothing to paste
    // instead of the earlier copy.
    m_copyBuffer.clear();
    m_nCopyRows = m_nCopyColumns = 0;
    if (chart == nullptr) {
        return;
    }
    if (m_areaSelection.empty()) {
        if (const CSfcCell* cell = chart->GetCell(m_sel.nRow, m_sel.nColumn)) {
            m_copyBuffer.push_back({m_sel.nRow, m_sel.nColumn, cell->Clone()});
            m_nCopyRows = m_nCopyColumns = 1;
        }
        return;
    }
    bool copied = false;
    for (const SfcAreaCell& place : m_areaSelection) {
        const CSfcCell* cell = chart->GetCell(place.nRow, place.nColumn);
        m_copyBuffer.push_back({place.nRow, place.nColumn, cell != nullptr ? cell->Clone() : nullptr});
        copied = copied || cell != nullptr;
    }
    if (!copied) {
        m_copyBuffer.clear();
        return;
    }
    // Both corners count: rows 3 to 5 give |3 - 5| + 1 = 3, whichever way the area was dragged.
    m_nCopyRows = std::abs(m_nAnchorRow - m_nDragRow) + 1;
    m_nCopyColumns = std::abs(m_nAnchorColumn - m_nDragColumn) + 1;
}

void CQYPlcViewCore::OnEditCut()
{
    CSfcChart* chart = GetChart();
    // Must come before the deletion, which takes the cells; the buffer holds clones and does not
    // depend on them.
    OnEditCopy();
    if (!m_areaSelection.empty()) {
        DeleteArea();
        return;
    }
    ClearCursorFlag();
    switch (chart->DeleteCell(m_sel.nRow, m_sel.nColumn)) {
    case 0: ShowEditedChart(true); break;
    case 2:
        ShowSfcError(kSfcErrorCannotDelete);
        // Nothing was cut, so a paste must not double the cell.
        m_copyBuffer.clear();
        break;
    default: m_copyBuffer.clear(); break;
    }
    InvalidateAll();
}

void CQYPlcViewCore::OnEditPaste()
{
    CSfcChart* chart = GetChart();
    if (m_copyBuffer.empty()) {
        return;
    }
    ClearAreaSelection();
    // The first copied place lands on the selection, the others at their distance from it. With
    // the first at row 4, column 2 and another at row 6, column 3, a selection at row 10, column 1
    // puts the second at row 12, column 2.
    const int32_t baseRow = m_copyBuffer.front().nRow;
    const int32_t baseColumn = m_copyBuffer.front().nColumn;
    const auto target = [&](const SfcCopiedCell& copied) {
        return std::pair{m_sel.nRow + std::abs(copied.nRow - baseRow),
                         m_sel.nColumn + std::abs(copied.nColumn - baseColumn)};
    };
    // A paste never overwrites a ladder or instruction-list block.
    const auto overBlock = [&](const SfcCopiedCell& copied) {
        const auto [row, column] = target(copied);
        const CSfcCell* cell = chart->GetCell(row, column);
        return cell != nullptr && (cell->m_nKind == kSfcLadderBlock || cell->m_nKind == kSfcIlBlock);
    };
    const auto first = std::find_if(m_copyBuffer.begin(), m_copyBuffer.end(),
                                    [](const SfcCopiedCell& copied) { return copied.pCell != nullptr; });
    // All tests come before the first deletion, so a refused paste leaves the chart as it was.
    // Three rows pasted at row 10 end on 10 + 3 - 1 = 12. The test for `first` must precede
    // CanPaste, whose arguments are read through it.
    if (m_sel.nRow + m_nCopyRows - 1 > chart->m_nMaxRows || m_sel.nColumn + m_nCopyColumns - 1 > chart->m_nMaxColumns ||
        first == m_copyBuffer.end() ||
        chart->CanPaste(first->pCell->m_nKind, first->nRow, m_sel.nRow, m_sel.nColumn) == -1 ||
        std::any_of(m_copyBuffer.begin(), m_copyBuffer.end(), overBlock)) {
        ShowSfcError(kSfcErrorCannotPaste);
        return;
    }
    for (SfcCopiedCell& copied : m_copyBuffer) {
        const auto [row, column] = target(copied);
        // Cleared even where the copied place is empty, so the pasted area matches the copied one,
        // gaps included.
        chart->DeleteCellAt(row, column);
        if (copied.pCell != nullptr) {
            // The clone moves into the chart, so a copy serves for one paste; the buffer is
            // emptied below and paste goes disabled until the next copy.
            chart->PasteCell(std::move(copied.pCell), row, column);
        }
    }
    m_copyBuffer.clear();
    ShowEditedChart(true);
}

// --- rows and columns ---------------------------------------------------------------------

void CQYPlcViewCore::InsertRowsAtClick()
{
    CSfcChart* chart = GetChart();
    if (m_sel.nRow == 1) {
        ShowText(kStrSfcInsertRowRefused);
        return;
    }
    ClearCursorFlag();
    if (chart->InsertRows(m_nClickRow) != 0) {
        ShowText(kStrSfcInsertRowRefused);
        SelectPosition(m_sel.nRow, m_sel.nColumn);
        return;
    }
    ShowEditedChart(true);
}

// The state the command began with is BeginEdit's. Both states are
// compiled as copies: a chart compile draws every cell's ladder again
// from its lines, which would drop the empty rows a user left in one.
bool CQYPlcViewCore::TakeBackChartCut(const SfcSelection& at, int32_t text)
{
    // Takes back only an edit that broke a compiling chart; one that did not compile before may be
    // changed freely. The current state is compiled only when the earlier one passed. False means
    // the edit stands and the caller goes on to show it.
    if (!ChartsCompile(m_editBefore) || ChartsCompile(UnitBytes())) {
        return false;
    }
    m_sel = at;
    if (!ReloadUnit(m_editBefore)) {
        return false;
    }
    ShowText(text);
    return true;
}

// Builds a separate unit from the bytes, so the open one and its error record stay as they are.
// Bytes that cannot be read count as not compiling.
bool CQYPlcViewCore::ChartsCompile(std::span<const uint8_t> bytes) const
{
    const CSfcProgram* program = GetProgram();
    CSfcProgram copy;
    // The copy gets the converter the open unit works with: the document's, or without a document
    // the one set in the unit.
    if (CQY700Doc* doc = program != nullptr ? program->GetDocument() : nullptr) {
        copy.BelongTo(*doc);
    } else if (program != nullptr) {
        copy.m_pIlToLadder = program->m_pIlToLadder;
    }
    if (!LoadSfcStep(bytes, copy)) {
        return false;
    }
    // LoadSfcStep fills the block list only, while CompileCharts splits the editing chart; without
    // this the split would find an empty chart and wipe the list.
    copy.RebuildChart();
    return copy.CompileCharts();
}

// The clicked row's cells deleted from the first on, until one is
// refused; a row whose going would cut the chart stays.
void CQYPlcViewCore::DeleteRowAtClick()
{
    CSfcChart* chart = GetChart();
    CSfcProgram* program = GetProgram();
    if (m_nClickRow <= 0 || program == nullptr || chart->FindRow(m_nClickRow) == nullptr) {
        return;
    }
    // Saved because the loop moves the selection along with the deletions.
    const SfcSelection at = m_sel;
    bool changed = false;
    bool refused = false;
    // The row is looked up again each time, since a deletion may take the row or more than one
    // cell with it.
    for (const CSfcRow* row = chart->FindRow(m_nClickRow); row != nullptr && row->GetFirstCell() != nullptr;
         row = chart->FindRow(m_nClickRow)) {
        const int32_t column = row->GetFirstCell()->m_nColumn;
        if (const int32_t result = chart->DeleteCell(m_nClickRow, column); result != 0) {
            refused = result == 2;
            break;
        }
        changed = true;
        SelectPosition(m_nClickRow, column);
    }
    // The check covers the row as a whole, so cells already deleted come back together, and the
    // selection with them.
    if (changed && TakeBackChartCut(at, kStrSfcRowBreaksChart)) {
        return;
    }
    ShowEditedChart(changed);
    if (refused) {
        ShowText(kStrSfcCannotDelete);
    }
}

void CQYPlcViewCore::InsertColumnAtClick()
{
    CSfcChart* chart = GetChart();
    if (m_sel.nColumn == 1) {
        ShowText(kStrSfcInsertColumnRefused);
        return;
    }
    ClearCursorFlag();
    // A refusal (a cell would fall off the grid) is not reported.
    ShowEditedChart(chart->InsertColumn(m_nClickColumn) == 0);
}

// The clicked column's cells deleted row by row, a refused one left; a
// column whose going would cut the chart stays.
void CQYPlcViewCore::DeleteColumnAtClick()
{
    CSfcChart* chart = GetChart();
    CSfcProgram* program = GetProgram();
    if (m_nClickColumn == 1) {
        ShowText(kStrSfcFirstColumn);
        return;
    }
    if (m_nClickColumn < 1 || program == nullptr) {
        return;
    }
    const SfcSelection at = m_sel;
    bool changed = false;
    for (int32_t row = 1; row <= kSfcMaxRows; ++row) {
        // Deletes again at the same place while a cell is found there. A refusal ends the inner
        // loop, and unlike in the row deletion the next place is still tried.
        while (chart->GetCell(row, m_nClickColumn) != nullptr && chart->DeleteCell(row, m_nClickColumn) == 0) {
            changed = true;
        }
    }
    if (changed && TakeBackChartCut(at, kStrSfcColumnBreaksChart)) {
        return;
    }
    ClearAreaSelection();
    ShowEditedChart(changed);
}

// The current position selected again on the chart as an edit left it;
// a change marks the project and renews the monitored steps.
void CQYPlcViewCore::ShowEditedChart(bool changed)
{
    SelectPosition(m_sel.nRow, m_sel.nColumn);
    UpdatePlacementFlags();
    // PlaceSymbolAt and DeleteArea pass false because the marking and collecting is done elsewhere
    // on their paths; the redraw happens either way.
    if (changed) {
        CollectMonitorElementsAgain();
        SetModified();
    }
    InvalidateAll();
}

// The current cell looked up afresh: an edit may have replaced it.
void CQYPlcViewCore::ClearCursorFlag()
{
    const CSfcChart* chart = GetChart();
    if (CSfcCell* cell = chart != nullptr ? chart->GetCell(m_sel.nRow, m_sel.nColumn) : nullptr) {
        cell->SetCursor(0);
    }
}

// --- messages -------------------------------------------------------------------------------

void CQYPlcViewCore::ShowSfcError(int32_t number)
{
    if (const CResourceTexts* texts = CResourceTexts::GetInstance()) {
        ShowTextBox(texts->FindSFCErrStr(number));
    }
}

void CQYPlcViewCore::ShowText(int32_t id)
{
    if (const CResourceTexts* texts = CResourceTexts::GetInstance()) {
        ShowTextBox(texts->LoadString(id));
    }
}

void CQYPlcViewCore::ShowTextBox(const std::string& text)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    // Needs both the prompts and the texts, which supply the caption; without either the message
    // is dropped silently.
    if (IUserPrompts* prompts = m_frame.GetPrompts(); prompts != nullptr && texts != nullptr) {
        prompts->ShowMessage(text, texts->LoadString(kStrSfcErrorCaption));
    }
}

void CQYPlcViewCore::SetModified() { m_frame.SetModified(); }
