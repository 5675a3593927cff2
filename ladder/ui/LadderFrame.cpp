/*
 * Hosts a ladder view in an MDI window and passes the main frame's editor calls on to it.
 * Construction registers the window and the view's monitor client with the main frame, and
 * destruction withdraws them. The polled values are lent out only while this is the current
 * subwindow, and a print first has to pass MayPrintLadder.
 */
#include "ladder/ui/LadderFrame.h"

#include "app/MainFrameCore.h"
#include "app/UserPrompts.h"
#include "app/ui/MainFrame.h"
#include "document/DocumentTexts.h"
#include "ladder/LadderPrint.h"
#include "ladder/ui/LadderView.h"

#include <QCloseEvent>
#include <QMdiArea>

CLadderFrame::CLadderFrame(CMainFrame& frame) : CEditorFrame(frame, kEditorLadder)
{
    m_pView = new CLadderView(frame, this);
    // The pages refer to the view. As a member they are destroyed before the view, which is a
    // child widget and goes later, in the Qt base class.
    m_pPrintPages = std::make_unique<CLadderPrintPages>(*m_pView);
    m_pView->SetCommandRunner([&frame](int command) { frame.RunCommand(command); });
    setWidget(m_pView);
    frame.m_pActiveLadderLists = this;
    frame.m_monitorClients[kEditorLadder] = &m_pView->m_monitorClient;
}

CLadderFrame::~CLadderFrame()
{
    // Each registration is withdrawn only if it is still this window's own. Closing defers the
    // deletion, so a new ladder window may have registered itself before the old one gets here.
    if (GetMainFrame().m_pActiveLadderLists == this) {
        GetMainFrame().m_pActiveLadderLists = nullptr;
    }
    if (GetMainFrame().m_monitorClients[kEditorLadder] == &m_pView->m_monitorClient) {
        GetMainFrame().m_monitorClients[kEditorLadder] = nullptr;
    }
}

CEditorFrame* CLadderFrame::Make(CMainFrame& frame, int32_t) { return new CLadderFrame(frame); }

CLadderView* CLadderFrame::ViewOf(const CMainFrame& frame)
{
    auto* ladder = qobject_cast<CLadderFrame*>(frame.GetEditorFrame(kEditorLadder));
    return ladder != nullptr ? ladder->GetView() : nullptr;
}

bool CLadderFrame::IsActiveEditor() const
{
    const QMdiArea* area = GetMainFrame().GetMdiArea();
    return area != nullptr && area->currentSubWindow() == this;
}

const MonitorValueList* CLadderFrame::ActiveMonitorValues() const
{
    return IsActiveEditor() ? &m_pView->MonitorValues() : nullptr;
}

const MonitorValueList* CLadderFrame::ActivePreviousMonitorValues() const
{
    return IsActiveEditor() ? &m_pView->PreviousMonitorValues() : nullptr;
}

// Another program becomes current: the selection does not carry over.
void CLadderFrame::LeaveProgram() { m_pView->ClearSelection(); }

void CLadderFrame::DiscardHistory()
{
    m_pView->DiscardSnapshots(true);
    m_pView->DiscardSnapshots(false);
}

void CLadderFrame::ShowProgram() { m_pView->RefreshAfterProgramSwitch(); }

bool MayPrintLadder(CMainFrame& frame, CLadderPrintPages& pages)
{
    if (frame.m_bPrintComments != 0 || frame.m_bPrintParameters != 0) {
        return true;
    }
    constexpr int32_t kAskPrintLadder = 62853;
    // Checked before the question, so the user is not asked about a print that is then refused.
    if (pages.RefuseUncompiled()) {
        return false;
    }
    IUserPrompts* prompts = frame.GetPrompts();
    // A project print, or a frame without prompts, goes on unasked. Otherwise only Yes prints; No
    // and Cancel both stop it.
    return frame.m_bPrintingProject != 0 || prompts == nullptr ||
           prompts->AskYesNoCancel(LoadDocumentString(kAskPrintLadder), {}) == PromptAnswer::Yes;
}

void CLadderFrame::PrintProgram()
{
    if (MayPrintLadder(GetMainFrame(), *m_pPrintPages)) {
        CEditorFrame::PrintProgram();
    }
}

IPrintPageSource* CLadderFrame::GetProgramPageSource() { return m_pPrintPages.get(); }

IFindReceiver* CLadderFrame::GetFindReceiver() { return m_pView; }

void CLadderFrame::SelectLine(int32_t line) { m_pView->SelectLine(line); }

void CLadderFrame::RevealCursor() { m_pView->RedrawNow(); }

void CLadderFrame::RefreshDisplay() { m_pView->viewport()->update(); }

void CLadderFrame::CancelSelection() { m_pView->CancelSelection(); }

void CLadderFrame::closeEvent(QCloseEvent* event)
{
    // Only this window goes; the main frame forgets it and the project stays.
    event->accept();
    // Deletion waits for the event loop, because Qt is still delivering the close event to this
    // object.
    deleteLater();
}
