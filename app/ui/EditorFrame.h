#pragma once
// An editor window in the main frame's MDI area: one per program kind at
// most, showing the current program of its kind. Each editor brings its own
// subclass and registers a maker for its kind; a kind without one gets a
// window that says its editor is not available.

#include <QMdiSubWindow>

#include <cstdint>
#include <vector>

class CMainFrame;
class IFindReceiver;
class IPrintPageSource;

class CEditorFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    using Factory = CEditorFrame* (*)(CMainFrame& frame, int32_t kind);

    CEditorFrame(CMainFrame& frame, int32_t kind);
    ~CEditorFrame() override;

    int32_t GetKind() const { return m_nKind; }
    CMainFrame& GetMainFrame() const { return m_frame; }

    // The editor's part in switching programs: keep its place before
    // another program becomes current, forget its undo history, show the
    // newly current program of its kind, print it during a project print.
    virtual void LeaveProgram() = 0;
    virtual void DiscardHistory() = 0;
    virtual void ShowProgram() = 0;
    //
    // Printing: the print and the preview run the editor's program pages,
    // or the element comment list or the parameter list while the main
    // frame asks for one of them; every editor prints those two lists, the
    // window without an editor too. An editor prints its program by giving
    // its page source.
    virtual void PrintProgram();
    // Returns when the preview is closed.
    virtual void PreviewProgram();
    // The program pages of the editor; null: it prints none.
    virtual IPrintPageSource* GetProgramPageSource() = 0;
    // The find and replace requests of the shared dialogs; null: the editor
    // takes none.
    virtual IFindReceiver* GetFindReceiver() = 0;
    // Shows a line of the unit's instruction list, scrolled into view; shows
    // the unit's cursor cell, redrawn and scrolled into view.
    virtual void SelectLine(int32_t line) = 0;
    virtual void RevealCursor() = 0;
    // The display drawn again: after a compile, and with the latest
    // monitored values (the values themselves reach the editor's monitor
    // client).
    virtual void RefreshDisplay() = 0;
    // Drops the editor's selection (before a compile).
    virtual void CancelSelection() = 0;

    // The maker of a kind's editor; null puts back the window without one.
    // Gives the maker it replaces.
    static Factory RegisterFactory(int32_t kind, Factory factory);
    static CEditorFrame* Create(CMainFrame& frame, int32_t kind);

protected:
    // Closing the editor window closes the project, as the File menu does.
    void closeEvent(QCloseEvent* event) override;

private:
    CMainFrame& m_frame;
    int32_t m_nKind;
};
