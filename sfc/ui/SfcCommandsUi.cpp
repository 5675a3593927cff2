// The main frame's side of the SFC editor: its window's maker and keys.
// While the SFC window is the editor, the commands it shares with the
// ladder and instruction-list editors run on the detail pane's editor when
// that pane is active (il/ui/IlCommandsUi.cpp and
// ladder/ui/LadderCommandsUi.cpp find it through CSFCFrame), and on the
// chart otherwise.

#include "app/ui/MainFrame.h"
#include "sfc/ui/SFCFrame.h"

void CMainFrame::DefineSfcCommands()
{
    // A maker put in before the frame (a test's) stays.
    if (CEditorFrame::Factory before = CEditorFrame::RegisterFactory(kEditorSfc, &CSFCFrame::Make);
        before != nullptr && before != &CSFCFrame::Make) {
        CEditorFrame::RegisterFactory(kEditorSfc, before);
    }
    m_editorKeys[kEditorSfc] = CSFCFrame::EditorKeys();
}

void CMainFrame::SelectSfcCell(int32_t row, int32_t column)
{
    CMainFrameCore::SelectSfcCell(row, column);
    if (CSFCFrame* sfc = CSFCFrame::Of(*this)) {
        sfc->SelectSfcCell(row, column);
    }
}
