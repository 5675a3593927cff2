#pragma once
// The ladder editor's MDI window. Closing it closes only the window: the
// project stays open and the editor comes back with the same unit. While it
// is the active editor it lends the painter its view's polled lists.

#include "app/ui/EditorFrame.h"
#include "ladder/LadderValueSource.h"

#include <memory>

class CLadderPrintPages;
class CLadderView;

// Whether a ladder's own print goes on: not while it has uncompiled
// rungs, and after the user said yes (outside a project print). The lists
// of comments and parameters print without either.
bool MayPrintLadder(CMainFrame& frame, CLadderPrintPages& pages);

class CLadderFrame : public CEditorFrame, public ILadderMonitorLists {
    Q_OBJECT

public:
    explicit CLadderFrame(CMainFrame& frame);
    ~CLadderFrame() override;

    CLadderView* GetView() const { return m_pView; }

    void LeaveProgram() override;
    void DiscardHistory() override;
    void ShowProgram() override;
    // The ladder prints once compiled, after asking (not in a project print).
    void PrintProgram() override;
    IPrintPageSource* GetProgramPageSource() override;
    IFindReceiver* GetFindReceiver() override;
    void SelectLine(int32_t line) override;
    void RevealCursor() override;
    void RefreshDisplay() override;
    void CancelSelection() override;

    const MonitorValueList* ActiveMonitorValues() const override;
    const MonitorValueList* ActivePreviousMonitorValues() const override;

    // The maker registered for the ladder kind.
    static CEditorFrame* Make(CMainFrame& frame, int32_t kind);
    // The ladder view of the main frame's ladder window; null without one.
    static CLadderView* ViewOf(const CMainFrame& frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool IsActiveEditor() const;

    CLadderView* m_pView = nullptr;
    std::unique_ptr<CLadderPrintPages> m_pPrintPages;
};
