#pragma once
// The SFC editor's MDI window: a splitter of the chart view and the detail
// pane, which shows the ladder editor for a step, a transition or a ladder
// block, the instruction-list editor for an instruction-list block, and an
// empty view for every other cell. The pane's three views are made once and
// switched. The window monitors the chart itself, and closing it keeps the
// project (not while monitoring).

#include "app/ui/EditorFrame.h"
#include "ladder/LadderValueSource.h"
#include "sfc/SfcMonitor.h"
#include "sfc/SfcViewCore.h"

#include <QAbstractScrollArea>

#include <memory>
#include <span>

class CBooleanProgram;
class CBooleanView;
class CLadderPrintPages;
class CLadderView;
class CSfcPrintPages;
class CQYPlcView;
class QSplitter;
class QStackedWidget;
struct EditorKey;

// The detail pane of a cell without a program: it draws nothing.
class CSFCBlackView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit CSFCBlackView(QWidget* parent = nullptr);
};

class CSFCFrame : public CEditorFrame, public ILadderMonitorLists, public ISfcPanes {
    Q_OBJECT

public:
    explicit CSFCFrame(CMainFrame& frame);
    ~CSFCFrame() override;

    CQYPlcView* GetChartView() const { return m_pChart; }
    QSplitter* GetSplitter() const { return m_pSplitter; }
    // The view the detail pane shows now.
    QWidget* GetDetailPane() const;
    CLadderView* GetLadderPane() const { return m_pLadder; }
    CBooleanView* GetIlPane() const { return m_pIl; }
    CSFCBlackView* GetBlackPane() const { return m_pBlack; }
    CSfcMonitorClient& MonitorClient() { return m_monitor; }

    // -1 the empty pane, 0 the instruction-list editor, 1 the ladder editor
    // (re-initialised for the cell, its undo history dropped); other kinds
    // are ignored.
    void SetDetailPane(int32_t kind, const SfcPaneRecord* record);
    // The chart (kSfcFocusChart) or the detail pane becomes the active pane.
    void ActivatePane(int32_t pane);
    bool IsDetailPaneActive() const { return m_bDetailActive; }
    void CollectMonitorElements();
    // Ctrl+Tab: the next program after this event (another SFC program
    // gets a window of its own, and this one goes).
    void SelectNextProgramLater();
    // The cell at row, column becomes current (a compile's error cell).
    void SelectSfcCell(int32_t row, int32_t column);

    // The chart alone (32881), after asking.
    void PrintChart();
    // The detail pane's ladder alone (the ladder's own print, 32882), under
    // its cell's symbol band, as the ladder window prints its program.
    void PrintPaneLadder();
    // In a project print: the chart, then the program of every step,
    // transition and block, each through the pane that shows it.
    void PrintProgram() override;
    void PreviewProgram() override;
    CSfcPrintPages& ChartPages() { return *m_pChartPages; }

    void LeaveProgram() override;
    void DiscardHistory() override;
    void ShowProgram() override;
    IPrintPageSource* GetProgramPageSource() override;
    IFindReceiver* GetFindReceiver() override;
    void SelectLine(int32_t line) override;
    void RevealCursor() override;
    void RefreshDisplay() override;
    void CancelSelection() override;

    const MonitorValueList* ActiveMonitorValues() const override;
    const MonitorValueList* ActivePreviousMonitorValues() const override;

    CQYPlcViewCore& ChartView() override;
    CLadderViewCore* PaneLadderView() override;
    CBooleanViewCore* PaneIlView() override;
    void RepaintPanes() override;

    // The maker registered for the SFC kind.
    static CEditorFrame* Make(CMainFrame& frame, int32_t kind);
    static CSFCFrame* Of(const CMainFrame& frame);
    // The pane's editor that takes the shared commands: the SFC window is
    // the editor and its detail pane, showing that editor, is active.
    static CLadderView* CommandLadderView(const CMainFrame& frame);
    static CBooleanView* CommandIlView(const CMainFrame& frame);
    // The chart, while the SFC window is the editor and its chart is active.
    static CQYPlcView* CommandChartView(const CMainFrame& frame);
    // The keys the main frame binds while the SFC window is the editor.
    static std::span<const EditorKey> EditorKeys();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsActiveEditor() const;
    // The chart, a view of the detail pane, or a viewport of one.
    bool IsPaneWidget(const QObject* object) const;
    // The chart and the detail pane share the width; a ladder pane gets
    // the width of its rungs.
    void SizePanes();
    bool SplitterResized(QObject* watched, QEvent* event);
    void PrintCellPrograms();

    QSplitter* m_pSplitter = nullptr;
    CQYPlcView* m_pChart = nullptr;
    QStackedWidget* m_pPanes = nullptr;
    CLadderView* m_pLadder = nullptr;
    CBooleanView* m_pIl = nullptr;
    CSFCBlackView* m_pBlack = nullptr;
    CSfcMonitorClient m_monitor;
    const CBooleanProgram* m_pShownIl = nullptr;  // the list the IL pane was set up for
    bool m_bDetailActive = false;
    std::unique_ptr<CSfcPrintPages> m_pChartPages;
    std::unique_ptr<CLadderPrintPages> m_pLadderPages;  // the pane's ladder
    SfcPaneRecord m_paneRecord;                         // the pane's cell
};
