/*
 * Hosts the FBD view in an editor window and ties it to the main frame. The constructor publishes
 * the view as the blocks' drawing context and as the monitor client of its editor kind; the
 * destructor withdraws both. In between, the main frame's requests are passed on to the view or
 * its program, and printing and preview first ask the print pages for leave.
 */
#include "fbd/ui/FbdFrame.h"

#include "app/ui/MainFrame.h"
#include "document/QY700Doc.h"
#include "fbd/FbdPrint.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/ui/FbdView.h"

#include <QCloseEvent>

CFBDFrame::CFBDFrame(CMainFrame& frame) : CEditorFrame(frame, kEditorFbd)
{
    m_pView = new CFBDView(frame, this);
    m_pView->SetCommandRunner([&frame](int command) { frame.RunCommand(command); });
    setWidget(m_pView);
    // Set before the program is attached, so blocks measured from then on find this view as their
    // context.
    SetActiveFbdBlockContext(m_pView);
    m_pView->AttachProgram();
    m_pPrintPages = std::make_unique<CFBDPrintPages>(*m_pView);
    frame.m_monitorClients[kEditorFbd] = &m_pView->m_monitorClient;
}

CFBDFrame::~CFBDFrame()
{
    // Each entry is cleared only if it still names this view. Closing defers the deletion, so a
    // newer window may have registered by now and must keep its entry.
    if (GetMainFrame().m_monitorClients[kEditorFbd] == &m_pView->m_monitorClient)
        GetMainFrame().m_monitorClients[kEditorFbd] = nullptr;
    if (&ActiveFbdBlockContext() == m_pView)
        SetActiveFbdBlockContext(nullptr);
}

CEditorFrame* CFBDFrame::Make(CMainFrame& frame, int32_t) { return new CFBDFrame(frame); }

CFBDView* CFBDFrame::ViewOf(const CMainFrame& frame)
{
    auto* fbd = qobject_cast<CFBDFrame*>(frame.GetEditorFrame(kEditorFbd));
    // The cast gives null for a missing window as well as for one of another class.
    return fbd != nullptr ? fbd->GetView() : nullptr;
}

// Another unit becomes current: a pending pasted selection and an open
// operand editor do not carry over.
void CFBDFrame::LeaveProgram()
{
    m_pView->CancelOperandEditor();
    m_pView->ClearSelection();
}

void CFBDFrame::DiscardHistory() { m_pView->DiscardSnapshots(); }

void CFBDFrame::ShowProgram() { m_pView->AttachProgram(); }

IPrintPageSource* CFBDFrame::GetProgramPageSource() { return m_pPrintPages.get(); }

void CFBDFrame::PrintProgram()
{
    if (m_pPrintPages->ConfirmPrint())
        CEditorFrame::PrintProgram();
}

void CFBDFrame::PreviewProgram()
{
    if (m_pPrintPages->AllowPreview())
        CEditorFrame::PreviewProgram();
}

IFindReceiver* CFBDFrame::GetFindReceiver() { return m_pView; }

// An FBD unit shows no instruction-list lines of its own.
void CFBDFrame::SelectLine(int32_t) {}

void CFBDFrame::RevealCursor()
{
    // The scroll range is brought up to date first, since scrolling cannot go beyond it.
    m_pView->UpdateScrollSizes();
    m_pView->ScrollToSelection();
    m_pView->viewport()->repaint();
}

void CFBDFrame::RefreshDisplay() { m_pView->viewport()->update(); }

void CFBDFrame::CancelSelection()
{
    if (CFBDProgram* unit = m_pView->GetProgram())
        unit->ClearSelection();
    m_pView->viewport()->update();
}

void CFBDFrame::closeEvent(QCloseEvent* event)
{
    // Only this window goes; the main frame forgets it and the project stays.
    event->accept();
    // Deletion waits for the event loop because the window is still handling its own event.
    deleteLater();
}
