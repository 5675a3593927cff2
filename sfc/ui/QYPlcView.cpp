/*
 * Puts the chart core into a Qt scroll area: Qt events become core calls, and the core's
 * window-side requests become repaints, scroll bar changes or calls on the SFC frame. The core
 * keeps the scroll position used for painting and for left-button points, while the scroll bars
 * hold Qt's copy, so after either side moves the two are brought together through ReadScrollBars.
 * Commands from keys and from the context menu both leave through RunCommand.
 */
#include "sfc/ui/QYPlcView.h"

#include "app/MainFrameCore.h"
#include "app/ui/EditorKeys.h"
#include "app/ui/QtDrawContext.h"
#include "app/ui/ResourceMenus.h"
#include "app/ui/ScrollBars.h"
#include "document/ui/FindDialogs.h"
#include "ladder/ui/LadderView.h"
#include "sfc/ui/SFCFrame.h"
#include "sfc/ui/SfcSymbolDlg.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

CQYPlcView::CQYPlcView(CMainFrameCore& frame, CSFCFrame& sfcFrame, QWidget* parent)
    : QAbstractScrollArea(parent), CQYPlcViewCore(frame), m_sfcFrame(sfcFrame)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // Bars that are always shown keep the viewport's size independent of the scroll ranges, so
    // setting a range in resizeEvent cannot bring on another resize.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollSizesChanged(TotalSize());
}

CQYPlcView::~CQYPlcView() = default;

void CQYPlcView::ReadScrollBars()
{
    SetScrollPosition(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Turns a viewport point into the core's logical units: with the view scrolled to (0, 200), a
// click at (40, 20) becomes (40, 220).
DrawPoint CQYPlcView::ViewPoint(const QPoint& point) const { return {point.x() + ScrollX(), point.y() + ScrollY()}; }

void CQYPlcView::paintEvent(QPaintEvent* event)
{
    PaintScrolledViewport(*this, event->rect(), ScrollX(), ScrollY(), [this](CDrawContext& dc) { OnDraw(dc); });
}

void CQYPlcView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    SetClientSize(viewport()->width(), viewport()->height());
    ScrollSizesChanged(TotalSize());
}

void CQYPlcView::scrollContentsBy(int, int)
{
    // While the view itself sets the bars, Qt calls this for each one that changes. Reading them
    // then could store a new x beside an old y, so the setter reads both once at the end.
    if (!m_bMovingBars) {
        ReadScrollBars();
    }
    viewport()->update();
}

void CQYPlcView::ScrollSizesChanged(const DrawSize& total)
{
    m_bMovingBars = true;
    SetScrollBarRanges(*this, total, CellWidth() / 10, RowHeight());
    m_bMovingBars = false;
    // A smaller range makes Qt clamp a bar's value, so the core has to take the position back even
    // though nobody scrolled.
    ReadScrollBars();
}

void CQYPlcView::ScrollPositionChanged()
{
    m_bMovingBars = true;
    SetScrollBarValues(*this, ScrollX(), ScrollY());
    m_bMovingBars = false;
    // The bars limit what the core asked for to their ranges; reading them back keeps the painted
    // offset equal to the one shown.
    ReadScrollBars();
    viewport()->update();
}

void CQYPlcView::InvalidateAll() { viewport()->update(); }

// --- Mouse and keys ---------------------------------------------------------------

void CQYPlcView::mousePressEvent(QMouseEvent* event)
{
    m_sfcFrame.ActivatePane(kSfcFocusChart);
    if (event->button() == Qt::LeftButton) {
        const DrawPoint p = ViewPoint(event->position().toPoint());
        OnLButtonDown(p.x, p.y);
    } else if (event->button() == Qt::RightButton) {
        // The right click passes the point without the scroll offset, as OnRButtonDown expects,
        // unlike the left button's path.
        const QPoint client = event->position().toPoint();
        OnRButtonDown(client.x(), client.y());
    }
}

void CQYPlcView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp();
    }
}

void CQYPlcView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnLButtonDblClk();
    }
}

void CQYPlcView::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports no single changed button, so the drag is recognised by the buttons
    // being held.
    if ((event->buttons() & Qt::LeftButton) != 0) {
        const DrawPoint p = ViewPoint(event->position().toPoint());
        OnMouseMove(p.x, p.y);
    }
}

bool CQYPlcView::event(QEvent* event)
{
    // Taken before the key becomes a shortcut: Ctrl+F4 never closes the
    // SFC window, Ctrl+Tab goes to the next program, Delete deletes.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = (key->modifiers() & Qt::ControlModifier) != 0;
        if (ctrl && (key->key() == Qt::Key_F4 || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Accepting the ShortcutOverride makes Qt deliver the stroke as an ordinary KeyPress
            // instead of firing a shortcut. The program changes on the KeyPress only, so one
            // stroke that arrives as both events moves on once. Backtab is what Qt reports for Tab
            // with Shift.
            event->accept();
            if (event->type() == QEvent::KeyPress && key->key() != Qt::Key_F4) {
                m_sfcFrame.SelectNextProgramLater();
            }
            return true;
        }
        if (!ctrl && key->key() == Qt::Key_Delete && event->type() == QEvent::KeyPress) {
            OnKeyDown(SfcKey::Delete);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CQYPlcView::keyPressEvent(QKeyEvent* event)
{
    struct KeyMap {
        int qt;
        SfcKey key;
    };
    static constexpr KeyMap kKeys[] = {
        {Qt::Key_Left, SfcKey::Left}, {Qt::Key_Up, SfcKey::Up}, {Qt::Key_Right, SfcKey::Right},
        {Qt::Key_Down, SfcKey::Down}, {Qt::Key_F5, SfcKey::F5}, {Qt::Key_F6, SfcKey::F6},
        {Qt::Key_F7, SfcKey::F7},     {Qt::Key_F8, SfcKey::F8}, {Qt::Key_F9, SfcKey::F9},
    };
    // A key of the window's table that reaches the chart (its shortcut did
    // not take it) runs its command, which asks its rule now.
    if (const EditorKey* row = FindEditorKey(CSFCFrame::EditorKeys(), *event)) {
        RunCommand(row->nCommand);
        return;
    }
    // Arrow keys from the numeric pad carry KeypadModifier and count as plain ones; with another
    // modifier the key goes on to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        for (const KeyMap& entry : kKeys) {
            if (entry.qt == event->key()) {
                OnKeyDown(entry.key);
                return;
            }
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// --- The window side of the chart ---------------------------------------------------

void CQYPlcView::ShowDetailPane(int32_t kind, const SfcPaneRecord* record) { m_sfcFrame.SetDetailPane(kind, record); }

void CQYPlcView::ActivatePane(int32_t pane) { m_sfcFrame.ActivatePane(pane); }

void CQYPlcView::CollectMonitorElementsAgain() { m_sfcFrame.CollectMonitorElements(); }

CLadderViewCore* CQYPlcView::DetailLadderView() const { return m_sfcFrame.PaneLadderView(); }

CBooleanViewCore* CQYPlcView::DetailIlView() const { return m_sfcFrame.PaneIlView(); }

void CQYPlcView::RedrawDetailPane()
{
    // A ladder drawn anew from its lines has other rows and its cursor on
    // the first: the pane lays them out, fits its scroll range and shows
    // the cursor before it paints, as a new choice of the cell does.
    QWidget* pane = m_sfcFrame.GetDetailPane();
    if (pane != nullptr && pane == m_sfcFrame.GetLadderPane()) {
        m_sfcFrame.GetLadderPane()->RedrawNow();
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(pane)) {
        area->viewport()->repaint();
    }
}

std::optional<int32_t> CQYPlcView::AskGoToStep() { return CGotoDlg::AskStep(this); }

void CQYPlcView::RunCommand(int32_t command)
{
    if (m_runCommand) {
        m_runCommand(command);
    }
}

void CQYPlcView::ShowContextMenu()
{
    // The menu is destroyed on return, so the chosen action's command number is read while it
    // still exists.
    const std::unique_ptr<QMenu> menu(MakeResourcePopup(kSfcContextMenu, this));
    for (QAction* action : menu->actions()) {
        // Entries without a command number, such as separators, read as 0 and keep their state.
        if (const int command = action->data().toInt(); command != 0) {
            action->setEnabled(IsContextCommandEnabled(command));
        }
    }
    if (QAction* chosen = menu->exec(QCursor::pos())) {
        RunCommand(chosen->data().toInt());
    }
}

void CQYPlcView::RunSymbolDialog(CSfcSymbolDlgModel& model)
{
    // The callback holds the model by reference, which holds good because exec returns before the
    // caller's model can go away.
    CSfcSymbolDlg dialog(model, [this, &model] { return CommitSymbolDialog(model); }, this);
    dialog.exec();
}
