#include "il/ui/BooleanFrame.h"

#include "app/ui/MainFrame.h"
#include "il/ui/BooleanView.h"

#include <QCloseEvent>

CBooleanFrame::CBooleanFrame(CMainFrame& frame) : CEditorFrame(frame, kEditorIl)
{
    m_pView = new CBooleanView(frame, this);
    m_pView->SetCommandRunner([&frame](int command) { frame.RunCommand(command); });
    setWidget(m_pView);
    frame.m_monitorClients[kEditorIl] = &m_pView->m_monitorClient;
    m_pView->OnInitialUpdate();
}

CBooleanFrame::~CBooleanFrame()
{
    if (GetMainFrame().m_monitorClients[kEditorIl] == &m_pView->m_monitorClient)
        GetMainFrame().m_monitorClients[kEditorIl] = nullptr;
}

CEditorFrame* CBooleanFrame::Make(CMainFrame& frame, int32_t) { return new CBooleanFrame(frame); }

CBooleanView* CBooleanFrame::ViewOf(const CMainFrame& frame)
{
    auto* editor = qobject_cast<CBooleanFrame*>(frame.GetEditorFrame(kEditorIl));
    return editor != nullptr ? editor->GetView() : nullptr;
}

void CBooleanFrame::LeaveProgram() { m_pView->SaveCurrentLine(); }

// Each list keeps its undo and redo on its own unit, so another program
// being shown drops nothing.
void CBooleanFrame::DiscardHistory() {}

void CBooleanFrame::ShowProgram() { m_pView->OnInitialUpdate(); }

void CBooleanFrame::SelectLine(int32_t line) { m_pView->SelectLine(line); }

// The list has no cursor cell: its selected rows are its place.
void CBooleanFrame::RevealCursor() {}

void CBooleanFrame::RefreshDisplay() { m_pView->viewport()->update(); }

// The compile that drops a selection first is the ladder's.
void CBooleanFrame::CancelSelection() {}

IFindReceiver* CBooleanFrame::GetFindReceiver() { return m_pView; }

IPrintPageSource* CBooleanFrame::GetProgramPageSource() { return &m_pView->PrintPages(); }

void CBooleanFrame::PrintListing(bool ask)
{
    CBooleanPrintPages& pages = m_pView->PrintPages();
    pages.SetAskBeforePrint(ask ? 1 : 0);
    CEditorFrame::PrintProgram();
    pages.SetAskBeforePrint(1);
}

void CBooleanFrame::PrintProgram()
{
    // A project print asked once for all its programs.
    PrintListing(false);
}

void CBooleanFrame::PreviewProgram()
{
    CBooleanPrintPages& pages = m_pView->PrintPages();
    pages.SetAskBeforePrint(0);
    CEditorFrame::PreviewProgram();
    pages.SetAskBeforePrint(1);
}

void CBooleanFrame::closeEvent(QCloseEvent* event)
{
    if (!m_pView->OnClose()) {
        event->ignore();
        return;
    }
    // Only this window goes; the main frame forgets it and the project stays.
    event->accept();
    deleteLater();
}
