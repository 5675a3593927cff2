#pragma once
// The instruction-list editor's MDI window. Closing it closes only the
// window (the project stays open), and it stays open while the PLC is
// monitored.

#include "app/ui/EditorFrame.h"

class CBooleanView;

class CBooleanFrame : public CEditorFrame {
    Q_OBJECT

public:
    explicit CBooleanFrame(CMainFrame& frame);
    ~CBooleanFrame() override;

    CBooleanView* GetView() const { return m_pView; }

    void LeaveProgram() override;
    void DiscardHistory() override;
    void ShowProgram() override;
    void SelectLine(int32_t line) override;
    void RevealCursor() override;
    void RefreshDisplay() override;
    void CancelSelection() override;
    IFindReceiver* GetFindReceiver() override;
    IPrintPageSource* GetProgramPageSource() override;
    void PrintProgram() override;
    // The preview shows the pages without the print's question.
    void PreviewProgram() override;
    // The listing printed after the question (32798), without it (58116).
    void PrintListing(bool ask);

    // The maker registered for the instruction-list kind.
    static CEditorFrame* Make(CMainFrame& frame, int32_t kind);
    // The view of the main frame's instruction-list window; null without one.
    static CBooleanView* ViewOf(const CMainFrame& frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CBooleanView* m_pView = nullptr;
};
