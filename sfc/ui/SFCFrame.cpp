/*
 * Runs one MDI window in which a chart and a detail pane sit side by side, and decides which of
 * the two takes the commands. A cell chosen in the chart leads to SetDetailPane, which stores the
 * cell's record, switches the stacked views and shares out the width again. The flag
 * m_bDetailActive, set by focus, clicks and ActivatePane, is what the static Command functions
 * read to route a command to the chart or to the pane's editor. Printing relies on the same path:
 * each cell is selected first, and whatever the pane then shows is printed. The constructor
 * registers the window with the main frame, and the destructor withdraws it.
 */
#include "sfc/ui/SFCFrame.h"

#include "app/MainFrameCore.h"
#include "app/ui/EditorKeys.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PrintRun.h"
#include "document/QY700Doc.h"
#include "il/BooleanPrint.h"
#include "il/ui/BooleanView.h"
#include "ladder/LadderPrint.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcPrint.h"
#include "sfc/ui/QYPlcView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include <algorithm>
#include <QMdiArea>
#include <QSplitter>
#include <QStackedWidget>

namespace {

// The keys of the SFC window: the editing keys it shares with the pane's
// editors.
constexpr EditorKey kSfcKeys[] = {
    {QKeyCombination(Qt::CTRL, Qt::Key_Z), 57643},
    {QKeyCombination(Qt::CTRL, Qt::Key_Y), 32796},
    {QKeyCombination(Qt::CTRL, Qt::Key_A), 32879},
    {QKeyCombination(Qt::CTRL, Qt::Key_C), 57634},
    {QKeyCombination(Qt::CTRL, Qt::Key_X), 57635},
    {QKeyCombination(Qt::CTRL, Qt::Key_V), 57637},
    {QKeyCombination(Qt::CTRL, Qt::Key_F5), 32833},
    {QKeyCombination(Qt::SHIFT, Qt::Key_F5), 32840},
    {QKeyCombination(Qt::Key_F10), 32966},
};

} // namespace

CSFCBlackView::CSFCBlackView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Strong focus means focus by click as well as by Tab, so the empty pane can receive the key
    // presses that eventFilter looks for.
    setFocusPolicy(Qt::StrongFocus);
}

CSFCFrame::CSFCFrame(CMainFrame& frame) : CEditorFrame(frame, kEditorSfc), m_monitor(frame, *this)
{
    // The main frame is captured by reference and the runner is handed to all three editors, so
    // the main frame must outlive them.
    const auto runner = [&frame](int command) { frame.RunCommand(command); };
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pSplitter->setChildrenCollapsible(false);
    m_pChart = new CQYPlcView(frame, *this, m_pSplitter);
    m_pChart->SetCommandRunner(runner);
    m_pPanes = new QStackedWidget(m_pSplitter);
    m_pBlack = new CSFCBlackView(m_pPanes);
    m_pLadder = new CLadderView(frame, m_pPanes);
    m_pLadder->SetCommandRunner(runner);
    m_pIl = new CBooleanView(frame, m_pPanes);
    m_pIl->SetCommandRunner(runner);
    for (QWidget* pane : {static_cast<QWidget*>(m_pBlack), static_cast<QWidget*>(m_pLadder),
                          static_cast<QWidget*>(m_pIl)}) {
        // The first page added to a stacked widget becomes its current one, so the window starts
        // with the empty pane shown.
        m_pPanes->addWidget(pane);
    }
    // The viewports are listed beside their views because a scroll area's mouse presses arrive at
    // its viewport. The filters go in only after every view exists, since eventFilter and
    // SizePanes use the view pointers without testing them.
    for (QWidget* watched : {static_cast<QWidget*>(m_pChart), m_pChart->viewport(), static_cast<QWidget*>(m_pBlack),
                             static_cast<QWidget*>(m_pLadder), m_pLadder->viewport(), static_cast<QWidget*>(m_pIl),
                             m_pIl->viewport()}) {
        watched->installEventFilter(this);
    }
    // The page sources refer to the views. As members they are destroyed before the base class
    // deletes its child widgets, so they never outlive what they print.
    m_pChartPages = std::make_unique<CSfcPrintPages>(*m_pChart);
    m_pLadderPages = std::make_unique<CLadderPrintPages>(*m_pLadder);
    // The chart goes in first and the panes second; SizePanes passes its two widths to setSizes in
    // this same order.
    m_pSplitter->addWidget(m_pChart);
    m_pSplitter->addWidget(m_pPanes);
    m_pSplitter->installEventFilter(this);
    setWidget(m_pSplitter);
    // The main frame keeps plain pointers to this window and to its monitor client, which the
    // destructor has to take back.
    frame.m_pActiveLadderLists = this;
    frame.m_monitorClients[kEditorSfc] = &m_monitor;
    // Before the MDI area's own filter, which takes Ctrl+Tab to switch windows.
    qApp->installEventFilter(this);
    // This comes last because the chart holds a reference to this window, and switching the detail
    // pane needs the stack, the views and the splitter in place.
    m_pChart->OnInitialUpdate();
}

// Each registration is cleared only if it still points here. Closing deletes the window later, so
// another SFC window may have registered itself in the meantime, and its entries must stay.
CSFCFrame::~CSFCFrame()
{
    CMainFrame& frame = GetMainFrame();
    if (frame.m_pActiveLadderLists == this) {
        frame.m_pActiveLadderLists = nullptr;
    }
    if (frame.m_monitorClients[kEditorSfc] == &m_monitor) {
        frame.m_monitorClients[kEditorSfc] = nullptr;
    }
}

CEditorFrame* CSFCFrame::Make(CMainFrame& frame, int32_t) { return new CSFCFrame(frame); }

// Gives null both when there is no SFC window and when the registered one is of another class, so
// callers have to test the result.
CSFCFrame* CSFCFrame::Of(const CMainFrame& frame) { return qobject_cast<CSFCFrame*>(frame.GetEditorFrame(kEditorSfc)); }

// This function, CommandIlView and CommandChartView exclude each other: at most one returns a view
// at a time. All three return null while another kind of editor is the current one, even if an SFC
// window is still open.
CLadderView* CSFCFrame::CommandLadderView(const CMainFrame& frame)
{
    const CSFCFrame* sfc = frame.m_nEditorKind == kEditorSfc ? Of(frame) : nullptr;
    return sfc != nullptr && sfc->m_bDetailActive && sfc->GetDetailPane() == sfc->m_pLadder ? sfc->m_pLadder : nullptr;
}

CBooleanView* CSFCFrame::CommandIlView(const CMainFrame& frame)
{
    const CSFCFrame* sfc = frame.m_nEditorKind == kEditorSfc ? Of(frame) : nullptr;
    return sfc != nullptr && sfc->m_bDetailActive && sfc->GetDetailPane() == sfc->m_pIl ? sfc->m_pIl : nullptr;
}

CQYPlcView* CSFCFrame::CommandChartView(const CMainFrame& frame)
{
    const CSFCFrame* sfc = frame.m_nEditorKind == kEditorSfc ? Of(frame) : nullptr;
    return sfc != nullptr && !sfc->m_bDetailActive ? sfc->m_pChart : nullptr;
}

// The span points at a constant array of static lifetime, so the main frame can keep it after this
// window is gone.
std::span<const EditorKey> CSFCFrame::EditorKeys() { return kSfcKeys; }

bool CSFCFrame::IsActiveEditor() const
{
    const QMdiArea* area = GetMainFrame().GetMdiArea();
    return area != nullptr && area->currentSubWindow() == this;
}

QWidget* CSFCFrame::GetDetailPane() const { return m_pPanes->currentWidget(); }

// --- The detail pane ------------------------------------------------------------------

void CSFCFrame::SetDetailPane(int32_t kind, const SfcPaneRecord* record)
{
    // The record is copied because printing reads it later for the symbol band; null resets it to
    // defaults. This happens before the kind is looked at, so an ignored kind replaces the record
    // too.
    m_paneRecord = record != nullptr ? *record : SfcPaneRecord{};
    switch (kind) {
    case kSfcPaneEmpty:
        if (GetDetailPane() != m_pBlack) {
            m_pPanes->setCurrentWidget(m_pBlack);
        }
        break;
    case kSfcPaneLadder:
        // The same view for every cell: set up for this cell's ladder,
        // without the history of the last one.
        m_pPanes->setCurrentWidget(m_pLadder);
        m_pLadder->DiscardSnapshots(true);
        m_pLadder->DiscardSnapshots(false);
        m_pLadder->OnInitialUpdate();
        m_pLadder->RefreshAfterProgramSwitch();
        break;
    case kSfcPaneIl:
        // Another block's list is read anew; the same block keeps its rows.
        if (GetDetailPane() != m_pIl || m_pIl->GetIlUnit() != m_pShownIl) {
            m_pPanes->setCurrentWidget(m_pIl);
            // The unit is remembered only to compare addresses on the next call. Coming back from
            // another pane sets the list up again even for the same unit, because the first half
            // of the test is then true.
            m_pShownIl = m_pIl->GetIlUnit();
            // The list view judges editing by its own unit; a block never
            // lifts the lock of the SFC program it belongs to.
            const int32_t editable = GetMainFrame().m_bEditEnabled;
            m_pIl->OnInitialUpdate();
            // Taking the smaller value lets the set-up lock editing but not unlock it: 0 before
            // and 1 after gives 0, and 1 before and 0 after gives 0 as well.
            GetMainFrame().m_bEditEnabled = std::min(editable, GetMainFrame().m_bEditEnabled);
        }
        m_pIl->viewport()->update();
        break;
    default: return;
    }
    // Sizing has to follow the switch, because the split depends on which view is current and, for
    // a ladder, on the rungs just set up.
    SizePanes();
    // The empty pane has no editor to run commands, so the chart becomes the active pane again.
    // Keyboard focus is not moved here.
    if (GetDetailPane() == m_pBlack && m_bDetailActive) {
        m_bDetailActive = false;
    }
}

// Any value other than kSfcFocusChart means the detail pane. If focus really moves, the resulting
// FocusIn event passes through eventFilter, which works the flag out again; for the empty pane it
// ends up false.
void CSFCFrame::ActivatePane(int32_t pane)
{
    m_bDetailActive = pane != kSfcFocusChart;
    QWidget* target = m_bDetailActive ? GetDetailPane() : static_cast<QWidget*>(m_pChart);
    if (target != nullptr && !target->hasFocus()) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

void CSFCFrame::SelectNextProgramLater()
{
    CMainFrame* frame = &GetMainFrame();
    // Queued, because switching programs may delete this window while its own event is still being
    // handled. The lambda therefore holds the main frame and not this window, and Qt drops the
    // call if the main frame is destroyed first.
    QMetaObject::invokeMethod(frame, [frame] { frame->SelectNextProgram(); }, Qt::QueuedConnection);
}

bool CSFCFrame::IsPaneWidget(const QObject* object) const
{
    for (const QAbstractScrollArea* pane : {static_cast<const QAbstractScrollArea*>(m_pChart),
                                            static_cast<const QAbstractScrollArea*>(m_pBlack),
                                            static_cast<const QAbstractScrollArea*>(m_pLadder),
                                            static_cast<const QAbstractScrollArea*>(m_pIl)}) {
        if (object == pane || object == pane->viewport()) {
            return true;
        }
    }
    return false;
}

bool CSFCFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The result is not used: a splitter resize is only noted here and goes on to its normal
    // handling.
    SplitterResized(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool mine = watched == m_pChart || watched == m_pLadder || watched == m_pIl || watched == m_pBlack;
        // With Shift held, Tab arrives as Key_Backtab, and both directions go to the next program.
        // Returning true stops the event at the application's filter, so the filter on the view
        // itself does not queue a second switch.
        if (mine && (key->modifiers() & Qt::ControlModifier) != 0 &&
            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            SelectNextProgramLater();
            return true;
        }
    }
    // The pane the user works in takes the shared commands. The filter on
    // the application sees every other object's events too: only the
    // panes' own count.
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) && IsPaneWidget(watched)) {
        const bool chart = watched == m_pChart || watched == m_pChart->viewport();
        // A click or focus in the empty pane leaves the chart as the active one. A pane event may
        // pass here twice, through the application's filter and the view's own, with the same
        // result both times.
        m_bDetailActive = !chart && GetDetailPane() != m_pBlack;
    }
    return CEditorFrame::eventFilter(watched, event);
}

void CSFCFrame::CollectMonitorElements() { m_monitor.UpdateMonitorElements(); }

void CSFCFrame::SelectSfcCell(int32_t row, int32_t column)
{
    m_pChart->SelectPosition(row, column);
    m_pChart->UpdatePlacementFlags();
    m_pChart->EnsureCursorVisible();
    m_pChart->viewport()->update();
}

// --- The editor window's part -----------------------------------------------------------

void CSFCFrame::LeaveProgram() { m_pChart->ClearAreaSelection(); }

void CSFCFrame::DiscardHistory()
{
    m_pChart->DiscardSnapshots();
    m_pLadder->DiscardSnapshots(true);
    m_pLadder->DiscardSnapshots(false);
}

void CSFCFrame::ShowProgram() { m_pChart->OnInitialUpdate(); }

IPrintPageSource* CSFCFrame::GetProgramPageSource() { return m_pChartPages.get(); }
// The chart takes no find requests.
IFindReceiver* CSFCFrame::GetFindReceiver() { return nullptr; }

void CSFCFrame::PrintChart()
{
    m_pChartPages->SetAskBeforePrint(true);
    // The base class is named explicitly: this class's own PrintProgram would go on to print the
    // cells' programs as well.
    CEditorFrame::PrintProgram();
}

void CSFCFrame::PrintPaneLadder()
{
    CMainFrame& frame = GetMainFrame();
    // The pane is tested first, so MayPrintLadder is asked only when a ladder is really shown.
    if (GetDetailPane() != m_pLadder || !MayPrintLadder(frame, *m_pLadderPages)) {
        return;
    }
    m_pLadderPages->SetSfcSymbol(m_paneRecord.nKind, m_paneRecord.szNumber);
    CPrintRun run(frame, m_pLadderPages.get());
    RunPrint(run, this, false);
}

void CSFCFrame::PrintProgram()
{
    CMainFrame& frame = GetMainFrame();
    // Asking is switched off just for this run and on again right after it; PreviewProgram does
    // the same.
    m_pChartPages->SetAskBeforePrint(false);
    CEditorFrame::PrintProgram();
    m_pChartPages->SetAskBeforePrint(true);
    // The cells' programs follow only in a run that prints neither comments nor parameters, was
    // not cancelled while the chart printed, and whose current program is not locked.
    if (frame.m_bPrintComments == 0 && frame.m_bPrintParameters == 0 && frame.m_bPrintCancelled == 0 &&
        !frame.IsProgramLocked(frame.m_nCurProgram)) {
        PrintCellPrograms();
    }
}

void CSFCFrame::PreviewProgram()
{
    m_pChartPages->SetAskBeforePrint(false);
    CEditorFrame::PreviewProgram();
    m_pChartPages->SetAskBeforePrint(true);
}

// Each cell with a program selected in turn, so that the pane shows it,
// and printed there; then the position as it was.
void CSFCFrame::PrintCellPrograms()
{
    const CSfcChart* chart = m_pChart->GetChart();
    if (chart == nullptr) {
        return;
    }
    // Positions are gathered before anything is selected, so the printing loop works on its own
    // list of numbers and does not walk the chart's rows while selections change.
    std::vector<std::pair<int32_t, int32_t>> places;
    for (const CSfcRow* row : chart->m_rows) {
        for (const auto& cell : row->m_cells) {
            const int32_t kind = cell->m_nKind;
            if (kind == kSfcInitialStep || kind == kSfcStep || kind == kSfcTransition || kind == kSfcLadderBlock ||
                kind == kSfcIlBlock) {
                places.emplace_back(row->m_nRow, cell->m_nColumn);
            }
        }
    }
    CMainFrame& frame = GetMainFrame();
    const SfcSelection kept = m_pChart->GetSelection();
    for (const auto& [row, column] : places) {
        // Leaving the loop, and not the function, lets a cancelled run still restore the selection
        // below.
        if (frame.m_bPrintCancelled != 0) {
            break;
        }
        // Selecting must come before the pane tests: it is what brings up the cell's view and
        // renews m_paneRecord. A cell that leaves the empty pane showing prints nothing.
        m_pChart->SelectPosition(row, column);
        if (GetDetailPane() == m_pLadder) {
            m_pLadderPages->SetSfcSymbol(m_paneRecord.nKind, m_paneRecord.szNumber);
            CPrintRun run(frame, m_pLadderPages.get());
            RunPrint(run, this, false);
        } else if (GetDetailPane() == m_pIl) {
            CBooleanPrintPages& pages = m_pIl->PrintPages();
            pages.SetAskBeforePrint(0);
            CPrintRun run(frame, &pages);
            RunPrint(run, this, false);
            pages.SetAskBeforePrint(1);
        }
    }
    m_pChart->SelectPosition(kept.nRow, kept.nColumn);
    m_pChart->UpdatePlacementFlags();
    m_pChart->viewport()->update();
}
void CSFCFrame::SelectLine(int32_t line)
{
    m_pChart->GoToCompiledLine(line);
    m_pChart->viewport()->update();
}

void CSFCFrame::RevealCursor()
{
    m_pChart->EnsureCursorVisible();
    m_pChart->viewport()->update();
}

void CSFCFrame::RefreshDisplay() { RepaintPanes(); }

void CSFCFrame::CancelSelection() { m_pLadder->CancelSelection(); }

const MonitorValueList* CSFCFrame::ActiveMonitorValues() const
{
    // Values are offered only while this is the current MDI window and its pane shows a ladder;
    // otherwise callers get null. The pointer refers to the ladder view's own list, not to a copy.
    return IsActiveEditor() && GetDetailPane() == m_pLadder ? &m_pLadder->MonitorValues() : nullptr;
}

const MonitorValueList* CSFCFrame::ActivePreviousMonitorValues() const
{
    return IsActiveEditor() && GetDetailPane() == m_pLadder ? &m_pLadder->PreviousMonitorValues() : nullptr;
}

CQYPlcViewCore& CSFCFrame::ChartView() { return *m_pChart; }

// Goes by what the pane shows, whether or not it is active, unlike CommandLadderView. PaneIlView
// follows the same rule.
CLadderViewCore* CSFCFrame::PaneLadderView() { return GetDetailPane() == m_pLadder ? m_pLadder : nullptr; }

CBooleanViewCore* CSFCFrame::PaneIlView() { return GetDetailPane() == m_pIl ? m_pIl : nullptr; }

void CSFCFrame::RepaintPanes()
{
    // A scroll area paints its contents on its viewport, so it is the viewport that has to be
    // updated.
    m_pChart->viewport()->update();
    if (auto* pane = qobject_cast<QAbstractScrollArea*>(GetDetailPane())) {
        pane->viewport()->update();
    }
}

// --- Window events ----------------------------------------------------------------------------

void CSFCFrame::SizePanes()
{
    const int total = m_pSplitter->width() - m_pSplitter->handleWidth();
    // The floor of 10 keeps both widths positive when the splitter is still tiny or not yet laid
    // out.
    const int half = std::max(10, total / 2);
    int detail = half;
    if (GetDetailPane() == m_pLadder) {
        // A ladder shows its rungs whole, the coils at their right end too,
        // where the chart then keeps a third of the window and its cursor's
        // cell in view; otherwise the pane keeps its half and scrolls.
        const int chrome = m_pLadder->width() - m_pLadder->viewport()->width();
        const int wanted = m_pLadder->WidestRungWidth() + chrome;
        const SfcSelection cursor = m_pChart->GetSelection();
        const int chartChrome = m_pChart->width() - m_pChart->viewport()->width();
        // The chart needs a third of the width or enough to reach the right edge of the cursor's
        // cell after scrolling, whichever is more. With total 900, half is 450. A ladder wanting
        // 580 fits if the chart needs 300, since 580 is within 600, and the chart gets 320. If the
        // cursor's cell needs 350, the limit drops to 550 and the pane stays at 450.
        const int chartNeeds = std::max(total / 3, m_pChart->CellRect(cursor.nRow, cursor.nColumn).right -
                                                       m_pChart->ScrollX() + chartChrome);
        if (wanted > half && wanted <= total - chartNeeds) {
            detail = wanted;
        }
    }
    m_pSplitter->setSizes({std::max(10, total - detail), detail});
}

void CSFCFrame::resizeEvent(QResizeEvent* event)
{
    CEditorFrame::resizeEvent(event);
    SizePanes();
}

// Always returns false, so the splitter still handles its own resize.
bool CSFCFrame::SplitterResized(QObject* watched, QEvent* event)
{
    // The splitter is laid out after the frame: the panes are sized on its
    // own width.
    if (watched == m_pSplitter && event->type() == QEvent::Resize) {
        SizePanes();
    }
    return false;
}

void CSFCFrame::closeEvent(QCloseEvent* event)
{
    CMainFrame& frame = GetMainFrame();
    if (frame.IsMonitoring()) {
        frame.ShowMessageById(kMsgStopMonitoringFirst);
        // Ignoring the event keeps the window open, so its monitor client stays registered while
        // monitoring runs.
        event->ignore();
        return;
    }
    // Only this window goes; the main frame forgets it and the project stays.
    event->accept();
    // Deletion waits for the event loop, so the object is still whole while Qt finishes the close;
    // the destructor then withdraws the registrations.
    deleteLater();
}
