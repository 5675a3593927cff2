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
    {
        CLadderEditScope edit(*this);
        CancelSelection();
        unit.m_nCursorRow = std::clamp(unit.m_nCursorRow, 0, std::max(unit.RungCount() - 1, 0));
        // A network the ladder refused (it has said why) leaves nothing half written.
        if (WriteWizardNetworks(unit, GetCommentStore(), wizard.Networks())) {
            unit.PadNarrowRungs();
        } else {
            edit.Revert();
        }
    }
    UpdateScrollSizes(m_sizeTotal);
    ScrollToCursor();
    InvalidateAll();
}
