// The instruction wizards run from the ladder editor: the wizard's dialog,
// then its networks written at the cursor as one undo step.

#include "ladder/LadderViewCore.h"

#include "ladder/LadderProgram.h"
#include "wizards/CommWizards.h"
#include "wizards/HscWizard.h"
#include "wizards/LinkWizards.h"
#include "wizards/PidWizard.h"
#include "wizards/WizardRungs.h"

#include <algorithm>

void CLadderViewCore::OnWizardRs()
{
    CRsWizard wizard;
    RunWizard(wizard);
}

void CLadderViewCore::OnWizardMbus()
{
    CMbusWizard wizard;
    RunWizard(wizard);
}

void CLadderViewCore::OnWizardDtlk()
{
    CDtlkWizard wizard;
    RunWizard(wizard);
}

void CLadderViewCore::OnWizardRmio()
{
    CRmioWizard wizard;
    RunWizard(wizard);
}

void CLadderViewCore::OnWizardHsc()
{
    CHscWizardDlg wizard;
    RunWizard(wizard);
}

void CLadderViewCore::OnWizardPid()
{
    CPidWizardDlg wizard;
    RunWizard(wizard);
}

void CLadderViewCore::RunWizard(CInstructionWizard& wizard)
{
    if (GetProgram() == nullptr || !RunWizardDialog(wizard)) {
        return;
    }
    // The unit may have changed while the dialog was open.
    m_pProgram = GetProgram();
    if (m_pProgram == nullptr) {
        return;
    }
    CLadderProgram& unit = *m_pProgram;
    const int32_t firstRow = std::clamp(unit.m_nCursorRow, 0, std::max(unit.RungCount() - 1, 0));
    {
        CLadderEditScope edit(*this);
        CancelSelection();
        unit.m_nCursorRow = firstRow;
        // A network the ladder refused (it has said why) leaves nothing half written.
        if (WriteWizardNetworks(unit, GetCommentStore(), wizard.Networks())) {
            unit.PadNarrowRungs();
        } else {
            edit.Revert();
        }
    }
    UpdateScrollSizes(m_sizeTotal);
    ScrollToCursor();
    RevealRowsAboveCursor(firstRow);
    InvalidateAll();
}

void CLadderViewCore::RevealRowsAboveCursor(int32_t firstRow)
{
    // The cursor ends below what was written; the rows written stand above
    // it in view, as many as fit, the cursor's row always.
    const CLadderRung* first = m_pProgram != nullptr ? m_pProgram->GetRung(firstRow) : nullptr;
    const CLadderRung* cursor = m_pProgram != nullptr ? m_pProgram->GetRung(m_pProgram->m_nCursorRow) : nullptr;
    if (first == nullptr || cursor == nullptr || first->m_nTop < 0 || cursor->m_nTop < first->m_nTop) {
        return;
    }
    const int32_t cursorBottom = cursor->m_nTop + RowHeight();
    MoveScroll(m_nScrollX, std::max({cursorBottom - m_nClientHeight, std::min(m_nScrollY, first->m_nTop), 0}));
}
