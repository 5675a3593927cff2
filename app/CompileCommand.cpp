// Compile (F4): the ladder or FBD program in view into its instruction
// list. A ladder is checked against the PLC's capacity, and while the
// project is in sync-update mode the plan of what the running PLC is to
// get is sent; an FBD program has neither.

#include "app/MainFrameCore.h"

#include "app/SyncUpdatePlan.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "link/SyncUpdate.h"
#include "program/ProgramSteps.h"
#include "sfc/SfcViewCore.h"

#include <algorithm>

namespace {

// What the compile must not change of the ladder's display.
struct LadderDisplay {
    int32_t showElementComments = 0;
    int32_t showOutputComments = 0;
    int32_t showLineComments = 0;
    int32_t cursorRow = 0;
    int32_t cursorColumn = 0;
    int32_t cursorRowKind = 0;
};

LadderDisplay RememberDisplay(const CLadderProgram& unit)
{
    return {unit.m_bShowElementComments, unit.m_bShowOutputComments, unit.m_bShowLineComments,
            unit.m_nCursorRow,           unit.m_nCursorColumn,       unit.m_nCursorRowKind};
}

// The display put back, the cursor kept within the unit's rows and columns.
void RestoreDisplay(CLadderProgram& unit, const LadderDisplay& shown)
{
    unit.m_bShowElementComments = shown.showElementComments;
    unit.m_bShowOutputComments = shown.showOutputComments;
    unit.m_bShowLineComments = shown.showLineComments;
    unit.m_nCursorRow = shown.cursorRow;
    unit.m_nCursorColumn = std::min(shown.cursorColumn, unit.m_nLastColumn);
    unit.m_nCursorRowKind = shown.cursorRowKind;
    const int32_t lastRow = static_cast<int32_t>(unit.m_rungs.size()) - 1;
    unit.m_nCursorRow = std::min(unit.m_nCursorRow, lastRow);
    if (unit.m_nCursorRow >= 0 && unit.m_rungs[static_cast<std::size_t>(unit.m_nCursorRow)]) {
        unit.m_nCursorRowKind = unit.m_rungs[static_cast<std::size_t>(unit.m_nCursorRow)]->m_nKind;
    }
}

PlcInPlaceWrite InPlaceWriteOf(const SyncUpdatePlan& plan)
{
    PlcInPlaceWrite write;
    write.nAddress = static_cast<uint32_t>(plan.nAddress);
    write.nReplaced = plan.nReplaced;
    write.nSent = plan.nSent;
    write.statements = plan.statements;
    write.nNewTableSize = plan.nNewTableSize;
    return write;
}

} // namespace

// The SFC window's chart takes the compile itself while it is the active
// pane; the frame's compile is that of the detail pane's ladder.
bool CMainFrameCore::OnUpdateCompile() const
{
    return (m_nEditorKind == kEditorLadder && HasEditorWindow(kEditorLadder)) ||
           (m_nEditorKind == kEditorFbd && HasEditorWindow(kEditorFbd)) ||
           (m_nEditorKind == kEditorSfc && SfcChartView() != nullptr && m_pDoc != nullptr &&
            m_pDoc->GetCurrentLadderProgram() != nullptr);
}

void CMainFrameCore::OnCompile()
{
    FocusMainFrame();
    g_bResetLadderTool = 1;
    if (m_nEditorKind == kEditorLadder) {
        CompileLadder();
    } else if (m_nEditorKind == kEditorFbd) {
        CompileFbd();
    } else if (m_nEditorKind == kEditorSfc) {
        if (CQYPlcViewCore* chart = SfcChartView()) {
            chart->CompileFromPane();
        }
    }
}

void CMainFrameCore::RunCompileCommand(int32_t programKind)
{
    if (programKind == kEditorLadder || programKind == kEditorFbd) {
        OnCompile();
        return;
    }
    // An SFC program's compile in its window reports the failure at the
    // chart's cell.
    if (programKind == kEditorSfc) {
        if (CQYPlcViewCore* chart = SfcChartView()) {
            chart->OnCompile();
        } else if (m_pDoc != nullptr) {
            m_pDoc->CompileCurrentProgram();
        }
        return;
    }
    // Any other program: the document's text says why the program failed.
    if (m_pDoc != nullptr && !m_pDoc->m_strCompileError.empty()) {
        ShowMessage(m_pDoc->m_strCompileError);
    }
}

void CMainFrameCore::SelectSfcCell(int32_t /*row*/, int32_t /*column*/)
{
    if (CurrentProgramType() == kEditorSfc && !HasEditorWindow(kEditorSfc)) {
        ShowEditor(kEditorSfc);
    }
}

// A failure leaves the failing block selected and in view, its text shown.
void CMainFrameCore::CompileFbd()
{
    CFBDProgram* unit = m_pDoc != nullptr ? m_pDoc->GetCurrentFbdProgram() : nullptr;
    if (unit == nullptr) {
        return;
    }
    if (m_pDoc->CompileCurrentProgram() == 0) {
        RevealEditorCursor(kEditorFbd);
        ShowMessage(unit->m_strMessage);
    }
    RedrawCurrentEditor();
}

void CMainFrameCore::CompileLadder()
{
    CLadderProgram* unit = m_pDoc != nullptr ? m_pDoc->GetCurrentLadderProgram() : nullptr;
    if (unit == nullptr) {
        return;
    }
    CancelLadderSelection();
    const LadderDisplay shown = RememberDisplay(*unit);
    const bool pending = !unit->m_compileRanges.empty();
    const bool compiled = m_pDoc->m_bSyncUpdate != 0 && pending ? CompileForSyncUpdate(*unit, [&] {
        RestoreDisplay(*unit, shown);
        RevealEditorCursor(kEditorLadder);
    })
                                                                : CompileWithinCapacity(*unit);
    // The reason comes before the redrawn ladder, so a failed write is
    // read before anything on screen changes.
    if (!compiled) {
        ShowMessage(m_pDoc->m_strCompileError);
        RedrawCurrentEditor();
        return;
    }
    RedrawCurrentEditor();
    RestoreDisplay(*unit, shown);
    RevealEditorCursor(kEditorLadder);
}

bool CMainFrameCore::CompileWithinCapacity(const CLadderProgram& unit)
{
    if (m_pDoc->CompileCurrentProgram() == 0) {
        return false;
    }
    if (InstructionSteps(unit.m_lines) > m_pDoc->m_nProgramCapacity) {
        m_pDoc->m_strCompileError = LoadDocumentString(kStrOverCapacity);
        return false;
    }
    return true;
}

bool CMainFrameCore::CompileForSyncUpdate(CLadderProgram& unit, const std::function<void()>& restore)
{
    SyncUpdatePlan plan;
    plan.nProgram = m_pDoc->m_nCurProgram;
    int32_t refusal = JoinCompileRanges(unit.m_compileRanges, plan.nFirstRow, plan.nLastRow);
    if (refusal == kSyncPlanned && (plan.nProgram < 0 || plan.nProgram >= SyncUpdatePlan::kProgramTableSize)) {
        refusal = kSyncNoTableEntry;
    }
    if (refusal != kSyncPlanned) {
        m_pDoc->m_strCompileError = LoadDocumentString(refusal);
        return false;
    }
    const std::vector<int32_t> sizes(m_pDoc->m_anPlcProgramLengths.begin(), m_pDoc->m_anPlcProgramLengths.end());
    plan.nOldTableSize = sizes[static_cast<std::size_t>(plan.nProgram)];
    if (m_pDoc->CompileCurrentProgram() == 0) {
        return false;
    }
    restore();
    refusal = PlanSyncUpdate(unit, sizes, plan);
    if (refusal != kSyncPlanned) {
        m_pDoc->m_strCompileError = LoadDocumentString(refusal);
        if (refusal == kSyncTooManySteps) {
            // Only the mode ends: the PLC keeps running what it holds, and
            // nothing is stopped or saved to flash in the middle of a compile.
            m_pDoc->m_bSyncUpdate = 0;
        }
        return false;
    }
    // A write that failed ends the mode there; the compile reports it.
    if (!SendSyncUpdate(InPlaceWriteOf(plan))) {
        m_pDoc->m_strCompileError = m_pDoc->m_strLinkStatus;
        return false;
    }
    return true;
}
