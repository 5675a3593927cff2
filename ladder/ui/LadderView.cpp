/*
 * Puts the ladder view logic of CLadderViewCore into a Qt scroll area. Qt events are translated
 * into the core's calls: mouse points are moved into content coordinates, and keys become either
 * commands or ladder key presses. In the other direction the core's scroll position and sizes are
 * written to the scroll bars, then read back, since the bars limit them. Commands leave through a
 * runner set from outside, and dialogs run modally on models the caller owns.
 */
#include "ladder/ui/LadderView.h"

#include "app/ui/EditorKeys.h"
#include "app/ui/QtDrawContext.h"
#include "app/ui/ResourceMenus.h"
#include "app/ui/ScrollBars.h"
#include "ladder/LadderGeometry.h"
#include "ladder/LadderProgram.h"

#include "app/MainFrameCore.h"
#include "app/ui/UiText.h"
#include "document/ui/FindDialogs.h"
#include "ladder/ui/LadderCommentDlg.h"
#include "ladder/ui/LadderInputDlg.h"
#include "program/ResourceTexts.h"
#include "wizards/ui/WizardDlg.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <memory>

namespace {

constexpr int kLadderContextMenu = 139;
constexpr int kCmdContextPaste = 32864;

// The keys that reach the ladder as commands; every other key goes to the
// view. A second command number shows its key on the menu entry of the
// same operation.
constexpr EditorKey kLadderKeys[] = {
    {QKeyCombination(Qt::CTRL, Qt::Key_Z), 57643},
    {QKeyCombination(Qt::CTRL, Qt::Key_Y), 32796},
    {QKeyCombination(Qt::CTRL, Qt::Key_A), 32879},
    {QKeyCombination(Qt::CTRL, Qt::Key_C), 57634},
    {QKeyCombination(Qt::CTRL, Qt::Key_X), 57635},
    {QKeyCombination(Qt::CTRL, Qt::Key_V), 57637},
    {QKeyCombination(Qt::CTRL, Qt::Key_Insert), 32865, 32797},
    {QKeyCombination(Qt::SHIFT, Qt::Key_Insert), 32867, 32829},
    {QKeyCombination(Qt::SHIFT, Qt::Key_Delete), 32868, 32830},
    {QKeyCombination(Qt::CTRL | Qt::ALT, Qt::Key_Delete), 32866, 32769},
    {QKeyCombination(Qt::CTRL, Qt::Key_F), 32993, 32989},
    {QKeyCombination(Qt::Key_F10), 32966},
    {QKeyCombination(Qt::SHIFT, Qt::Key_F10), 32967},
};

} // namespace

CLadderView::CLadderView(CMainFrameCore& frame, QWidget* parent)
    : QAbstractScrollArea(parent), CLadderViewCore(frame)
{
    m_nScreenDpiY = logicalDpiY();
    ApplyZoom();
    setFocusPolicy(Qt::StrongFocus);
    // With automatic filling off, covering the background is up to the drawing done in paintEvent.
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(m_nCellWidth);
    verticalScrollBar()->setSingleStep(LadderLayoutRowHeight());
}

CLadderView::~CLadderView() = default;

void CLadderView::ReadScrollBars()
{
    SetScrollPosition(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CLadderView::paintEvent(QPaintEvent* event)
{
    PaintScrolledViewport(*this, event->rect(), ScrollX(), ScrollY(), [this](CDrawContext& dc) { OnDraw(dc); });
}

void CLadderView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The new client size has to be in place before the scroll sizes are worked out again.
    SetClientSize(viewport()->width(), viewport()->height());
    UpdateScrollSizes(m_sizeTotal);
}

void CLadderView::scrollContentsBy(int, int)
{
    // While the code itself moves the bars, reading them would mix old and new values. With a
    // wanted position of (120, 400) and both bars at 0, setting the horizontal bar first would
    // read back (120, 0) and lose the 400. The methods that set the flag read both bars once they
    // are done.
    if (!m_bMovingBars) {
        ReadScrollBars();
    }
    viewport()->update();
}

void CLadderView::ScrollSizesChanged(const DrawSize& total, const DrawSize& page)
{
    m_bMovingBars = true;
    SetScrollBarRanges(*this, total, page.cx, LadderLayoutRowHeight());
    m_bMovingBars = false;
    // A bar cuts its value to its new range: if the maximum falls to 600, a position of 900
    // becomes 600, and the core has to learn of it.
    ReadScrollBars();
}

void CLadderView::ScrollPositionChanged()
{
    m_bMovingBars = true;
    SetScrollBarValues(*this, ScrollX(), ScrollY());
    m_bMovingBars = false;
    ReadScrollBars();
    viewport()->update();
}

void CLadderView::InvalidateAll() { viewport()->update(); }

// Scrolls first, so that the immediate repaint already shows the cursor. Unlike update(),
// repaint() draws before it returns.
void CLadderView::RedrawNow()
{
    ScrollToCursor();
    viewport()->repaint();
}

void CLadderView::RefreshAfterProgramSwitch()
{
    const CLadderProgram* unit = GetProgram();
    // The tool falls back to the cursor unless the program shows all its comments; in that case
    // the current tool is left alone.
    if (unit == nullptr || unit->m_bShowAllComments == 0) {
        OnToolCursor();
    }
    // Sizes come before the scrolling, because the bars cannot go beyond the ranges set for the
    // program now shown.
    UpdateScrollSizes(m_sizeTotal);
    ScrollToCursor();
    viewport()->update();
}

// --- Mouse and keys -------------------------------------------------------------

std::span<const EditorKey> CLadderView::EditorKeys() { return kLadderKeys; }

// Turns a viewport point into a content point: a click at x 30 with the view scrolled by 120 gives
// 150.
DrawPoint CLadderView::ViewPoint(const QPoint& point) const { return {point.x() + ScrollX(), point.y() + ScrollY()}; }

// Keys and context menu entries leave the view here. Until a runner is set, they do nothing.
void CLadderView::RunCommand(int command)
{
    if (m_runCommand) {
        m_runCommand(command);
    }
}

void CLadderView::mousePressEvent(QMouseEvent* event)
{
    const DrawPoint p = ViewPoint(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        OnLButtonDown(p.x, p.y);
    } else if (event->button() == Qt::RightButton) {
        OnRButtonDown(p.x, p.y);
    }
}

void CLadderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnLButtonUp();
    } else if (event->button() == Qt::RightButton) {
        OnRButtonUp();
    }
}

// Qt sends a double click as press, release, double click, release. The first press has therefore
// already gone through OnLButtonDown, and OnLButtonUp runs once more afterwards.
void CLadderView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnLButtonDblClk();
    }
}

void CLadderView::mouseMoveEvent(QMouseEvent* event)
{
    const DrawPoint p = ViewPoint(event->position().toPoint());
    // The comparison is exact: left and right held together do not count, nor does a drag with
    // Shift or Ctrl. The move is still reported, with the flag false.
    const bool leftOnly = event->buttons() == Qt::LeftButton &&
                          (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0;
    OnMouseMove(p.x, p.y, leftOnly);
}

bool CLadderView::event(QEvent* event)
{
    // Ctrl+Tab goes to the next program instead of moving the focus;
    // Ctrl+F4 does not close the ladder window.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier) != 0) {
            // Qt reports Tab with Shift as Backtab, so Ctrl+Shift+Tab goes to the next program as
            // well.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                // Queued: the switch may close the window this view sits in.
                QMetaObject::invokeMethod(this, [this] { OnNextProgram(); }, Qt::QueuedConnection);
                return true;
            }
            if (key->key() == Qt::Key_F4) {
                return true;
            }
        }
    }
    return QAbstractScrollArea::event(event);
}

// Tries the command table first, then the letters, then the named keys, and leaves the rest to Qt.
// The order matters: Ctrl+Insert is in the table and runs a command, while plain Insert becomes a
// ladder key press.
void CLadderView::keyPressEvent(QKeyEvent* event)
{
    struct KeyMap {
        int qt;
        LadderKey key;
    };
    static constexpr KeyMap kKeys[] = {
        {Qt::Key_Left, LadderKey::Left},       {Qt::Key_Right, LadderKey::Right},     {Qt::Key_Up, LadderKey::Up},
        {Qt::Key_Down, LadderKey::Down},       {Qt::Key_PageUp, LadderKey::PageUp},   {Qt::Key_PageDown, LadderKey::PageDown},
        {Qt::Key_Home, LadderKey::Home},       {Qt::Key_End, LadderKey::End},         {Qt::Key_Insert, LadderKey::Insert},
        {Qt::Key_Escape, LadderKey::Escape},   {Qt::Key_Backspace, LadderKey::Backspace},
        {Qt::Key_Delete, LadderKey::Delete},   {Qt::Key_Return, LadderKey::Enter},    {Qt::Key_Enter, LadderKey::Enter},
        {Qt::Key_Tab, LadderKey::Tab},         {Qt::Key_F3, LadderKey::F3},           {Qt::Key_F5, LadderKey::F5},
        {Qt::Key_F6, LadderKey::F6},           {Qt::Key_F7, LadderKey::F7},           {Qt::Key_F8, LadderKey::F8},
        {Qt::Key_F9, LadderKey::F9},           {Qt::Key_F11, LadderKey::F11},         {Qt::Key_F12, LadderKey::F12},
        {Qt::Key_Space, LadderKey::Space},
    };
    // A key of the table that reaches the view (its shortcut did not take
    // it: the frame was not the active window, or the command is disabled)
    // runs its command, which asks its rule now.
    if (const EditorKey* row = FindEditorKey(EditorKeys(), *event)) {
        RunCommand(row->nCommand);
        return;
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    LadderKeyPress press;
    press.shift = shift;
    press.ctrl = ctrl;
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        press.key = LadderKey::Letter;
        // Qt's letter keys are consecutive, so Key_C gives 'A' + 2 = 'C'. The letter is upper case
        // whatever the modifiers; Shift is told apart by press.shift.
        press.letter = static_cast<char>('A' + (event->key() - Qt::Key_A));
    } else {
        for (const KeyMap& entry : kKeys) {
            if (entry.qt == event->key()) {
                press.key = entry.key;
                break;
            }
        }
    }
    // Keys such as F1 or the digits match nothing above and go to the scroll area.
    if (press.key == LadderKey::Other) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    OnKeyDown(press);
}

// --- The window side of the view --------------------------------------------------

void CLadderView::ToolChanged()
{
    viewport()->setCursor(m_nTool == 0 ? Qt::ArrowCursor : Qt::CrossCursor);
}

// Blocks until the dialog is closed. The result lies in the caller's model and counts only when
// true is returned.
bool CLadderView::RunInputDialog(CLadderInputModel& model)
{
    CLadderInputDlg dialog(model, this);
    return dialog.exec() == QDialog::Accepted;
}

bool CLadderView::RunCommentDialog(LadderCommentModel& model)
{
    CLadderCommentDlg dialog(model, this);
    return dialog.exec() == QDialog::Accepted;
}

bool CLadderView::RunWizardDialog(CInstructionWizard& wizard)
{
    // The leading :: is needed: without it the name would find this method and hide the free
    // function.
    return ::RunWizardDialog(wizard, Frame().GetPrompts(), this);
}

void CLadderView::ShowContextMenu(const LadderContextMenu& state)
{
    if (CResourceTexts::GetInstance() == nullptr) {
        return;
    }
    // The menu and its actions are freed when this method returns, so the chosen action must not
    // be kept beyond it.
    const std::unique_ptr<QMenu> menu(MakeResourcePopup(kLadderContextMenu, this));
    for (QAction* action : menu->actions()) {
        const int command = action->data().toInt();
        if (command == 0) {
            continue;  // a separator
        }
        // The view's own rule is the default. For undo, redo, delete row and paste, the state
        // worked out by the caller takes its place.
        bool enabled = IsCommandEnabled(command);
        if (command == 57643) {
            enabled = state.undo;
        } else if (command == 32796) {
            enabled = state.redo;
        } else if (command == 32866) {
            enabled = state.deleteRow;
        } else if (command == kCmdContextPaste) {
            enabled = state.paste;
        }
        action->setEnabled(enabled);
        if (command == 32845) {
            action->setCheckable(true);
            action->setChecked(state.showAllComments);
        }
    }
    // exec() waits for the choice and returns null when the menu is dismissed, in which case
    // nothing runs.
    if (QAction* chosen = menu->exec(QCursor::pos())) {
        RunCommand(chosen->data().toInt());
    }
}

// Takes the same way as the keys, so without a runner the request has no effect.
void CLadderView::RequestCompile() { RunCommand(32744); }

void CLadderView::RunListFindDialog(const std::string& text)
{
    CListFindDlg dialog(Frame(), this);
    // Set before exec(), which returns only once the dialog is closed. Its result is not used.
    dialog.m_strFind = text;
    dialog.exec();
}

std::optional<int32_t> CLadderView::AskGoToStep() { return CGotoDlg::AskStep(this); }
