// What the FBD view opens over itself: the in-place operand editor and the
// modal dialogs of the double click and the network comments.

#include "fbd/ui/FbdView.h"

#include "app/MainFrameCore.h"
#include "app/ui/QtDrawContext.h"
#include "app/ui/UiText.h"
#include "fbd/OperandEditRules.h"
#include "fbd/ui/FbdPropertyDlgs.h"
#include "fbd/ui/OperandEdit.h"
#include "ladder/ui/LadderCommentDlg.h"

QFont CFBDView::QtFont(const DrawFont& font) const
{
    // The measuring context also makes the editor's font, so typed text has the look and width of
    // the painted label.
    m_pMeasure->SelectFont(font);
    return m_pMeasure->DeviceFont();
}

// Paints before returning, unlike InvalidateAll, whose update() waits for the event loop.
void CFBDView::RedrawNow() { viewport()->repaint(); }

void CFBDView::ShowOperandEditor(const OperandEditorPlacement& placement, const std::string& text)
{
    // At most one editor is open: an earlier one is closed before the pointer is replaced.
    CloseOperandEditorWindow();
    m_pOperandEditWindow =
        new COperandEdit(*this, placement, ProjectToQString(text), QtFont(GetOperandFont()), viewport());
    m_pOperandEditWindow->show();
    m_pOperandEditWindow->setFocus(Qt::MouseFocusReason);
    m_pOperandEditWindow->selectAll();
}

std::string CFBDView::OperandEditorText() const
{
    return m_pOperandEditWindow != nullptr ? ProjectFromQString(m_pOperandEditWindow->text()) : std::string();
}

void CFBDView::CloseOperandEditorWindow()
{
    if (m_pOperandEditWindow == nullptr)
        return;
    // The pointer is cleared and the editor detached before focus moves or the window hides, so
    // events caused by closing find no editor and call nothing in the view.
    COperandEdit* window = std::exchange(m_pOperandEditWindow, nullptr);
    window->Detach();
    if (window->hasFocus())
        setFocus(Qt::OtherFocusReason);
    window->hide();
    // Deferred, because closing may start inside one of the editor's own event handlers, which
    // still has to return through the object.
    window->deleteLater();
}

bool CFBDView::RunElementDialog(CFbdElementDlgModel& model)
{
    CFBDElementNumberDlg dialog(model, Frame().GetPrompts(), this);
    // True only when the dialog was accepted; any other way of closing gives false.
    return dialog.exec() == QDialog::Accepted;
}

bool CFBDView::RunInstrPropDialog(CFbdInstrPropModel& model)
{
    CFBDInstrPropDlg dialog(model, this);
    return dialog.exec() == QDialog::Accepted;
}

bool CFBDView::RunCommentDialog(LadderCommentModel& model)
{
    CLadderCommentDlg dialog(model, this);
    return dialog.exec() == QDialog::Accepted;
}
