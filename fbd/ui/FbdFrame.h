#pragma once
// The FBD editor's MDI window. Closing it closes only the window: the
// project stays open and the editor comes back with the same unit. While it
// exists its view is the context the blocks draw and measure with.

#include "app/ui/EditorFrame.h"

#include <memory>

class CFBDPrintPages;
class CFBDView;

class CFBDFrame : public CEditorFrame {
    Q_OBJECT

public:
    explicit CFBDFrame(CMainFrame& frame);
    ~CFBDFrame() override;

    CFBDView* GetView() const { return m_pView; }

    void LeaveProgram() override;
    void DiscardHistory() override;
    void ShowProgram() override;
    IPrintPageSource* GetProgramPageSource() override;
    // Alone the unit prints after a question; within a project print never
    // asking. A preview waits until every network is compiled.
    void PrintProgram() override;
    void PreviewProgram() override;
    IFindReceiver* GetFindReceiver() override;
    void SelectLine(int32_t line) override;
    // Scrolls to the current block (the one a compile failed on) and selects it.
    void RevealCursor() override;
    void RefreshDisplay() override;
    void CancelSelection() override;

    // The maker registered for the FBD kind.
    static CEditorFrame* Make(CMainFrame& frame, int32_t kind);
    // The FBD view of the main frame's FBD window; null without one.
    static CFBDView* ViewOf(const CMainFrame& frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CFBDView* m_pView = nullptr;
    std::unique_ptr<CFBDPrintPages> m_pPrintPages;
};
