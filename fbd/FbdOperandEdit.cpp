// The view's side of the in-place operand editor: opening it over a
// label, and closing it with the text applied or thrown away. The window
// shows the field; its rules are in fbd/OperandEditRules.h.

#include "fbd/FbdViewCore.h"

#include "app/MainFrameCore.h"
#include "fbd/FbdProgram.h"
#include "fbd/OperandEditRules.h"
#include "fbd/blocks/FBDBlock.h"

void CFBDViewCore::OpenOperandEditor(CFBDBlock& block, int32_t position, int32_t network, DrawPoint label,
                                     int32_t labelWidth)
{
    if (m_pOperandEdit != nullptr)
        return;
    InvalidateAll();
    m_pOperandEdit = std::make_unique<COperandEditModel>(block, position, network);
    const DrawPoint client{label.x - m_scroll.x, label.y - m_scroll.y};
    const int32_t charHeight = MeasureText(GetOperandFont(), "0").cy;
    ShowOperandEditor(m_pOperandEdit->Place(client, labelWidth, m_client.cx, charHeight), m_pOperandEdit->m_strText);
}

void CFBDViewCore::CommitOperandEditor()
{
    if (m_pOperandEdit == nullptr)
        return;
    m_pOperandEdit->m_bCancelled = 0;
    FinishOperandEdit(OperandEditorText());
}

void CFBDViewCore::CancelOperandEditor()
{
    if (m_pOperandEdit == nullptr)
        return;
    m_pOperandEdit->m_bCancelled = 1;
    FinishOperandEdit({});
}

void CFBDViewCore::OnOperandEditorEnter(const std::string& text)
{
    if (m_pOperandEdit == nullptr)
        return;
    m_pOperandEdit->m_bCancelled = 0;
    FinishOperandEdit(text);
}

void CFBDViewCore::OnOperandEditorEscape() { CancelOperandEditor(); }

// The focus went to another window: unless a click or Enter cleared it,
// the cancelled flag of the opening throws the text away.
void CFBDViewCore::OnOperandEditorFocusLost(const std::string& text) { FinishOperandEdit(text); }

void CFBDViewCore::FinishOperandEdit(const std::string& text)
{
    if (m_pOperandEdit == nullptr)
        return;
    COperandEditModel& editor = *m_pOperandEdit;
    CFBDProgram* unit = GetProgram();
    if (editor.m_bCancelled == 0 && unit != nullptr && CanEdit()) {
        // The block reads the editor's flag through the view while it stores.
        CFbdBlockContextScope scope(*this);
        editor.Check(text);
        SaveUndoSnapshot();
        editor.ApplyText(*unit, text);
        unit->Relayout();
        UpdateScrollSizes();
        m_frame.SetModified();
    }
    // The model goes before the window, so that the window's closing
    // reports to nobody.
    m_pOperandEdit.reset();
    CloseOperandEditorWindow();
    InvalidateAll();
}

bool CFBDViewCore::GetOpenOperandEditor(int32_t& position, bool& invalid) const
{
    if (m_pOperandEdit == nullptr)
        return false;
    position = m_pOperandEdit->m_nPosition;
    invalid = m_pOperandEdit->m_bInvalid != 0;
    return true;
}
