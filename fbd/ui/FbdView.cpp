/*
 * Joins a Qt scroll area to the Qt-free drawing core. Mouse and key events are turned into drawing
 * coordinates and core keys and handed to the core's handlers; the core answers through the
 * virtual overrides here, which repaint, move the scroll bars, set the cursor or open menus and
 * dialogs. The scroll position lives both in the core and in the bars, and m_bMovingBars keeps a
 * change made by one side from coming back as a change by the other. Texts are measured by a
 * painter on a tiny image, so sizes are available outside a paint.
 */
#include "fbd/ui/FbdView.h"

#include "app/MainFrameCore.h"
#include "app/ui/EditorKeys.h"
#include "app/ui/QtDrawContext.h"
#include "app/ui/ScrollBars.h"
#include "app/ui/ResourceMenus.h"
#include "app/ui/UiText.h"
#include "document/ui/FindDialogs.h"
#include "fbd/ui/OperandEdit.h"
#include "program/ResourceTexts.h"

#include <algorithm>

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>

namespace {

constexpr int kFbdContextMenu = 245;
// Undo and redo repeat the Ctrl+Z and Ctrl+Y numbers of the key table below; change both places
// together.
constexpr int kCmdUndo = 57643;
constexpr int kCmdRedo = 32796;
constexpr int kCmdShowComments = 32845;

// The keys that reach the FBD editor as commands; every other key goes to
// the view.
constexpr EditorKey kFbdKeys[] = {
    {QKeyCombination(Qt::CTRL, Qt::Key_Z), 57643},
    {QKeyCombination(Qt::CTRL, Qt::Key_Y), 32796},
    {QKeyCombination(Qt::CTRL, Qt::Key_A), 32879},
    {QKeyCombination(Qt::CTRL, Qt::Key_C), 57634},
    {QKeyCombination(Qt::CTRL, Qt::Key_X), 57635},
    {QKeyCombination(Qt::CTRL, Qt::Key_V), 57637},
    {QKeyCombination(Qt::CTRL, Qt::Key_F), 33001, 32989},
};

// The view's own cursors, drawn here: a cross for placing a block, a
// pointing hand where a wire may end, the forbidden sign where it may not.
QCursor CursorOf(FbdCursor cursor)
{
    switch (cursor) {
    case FbdCursor::Place: return QCursor(Qt::CrossCursor);
    case FbdCursor::Join: return QCursor(Qt::PointingHandCursor);
    case FbdCursor::Refused: return QCursor(Qt::ForbiddenCursor);
    case FbdCursor::Arrow: break;
    }
    // Reached by Arrow and by a value outside the enumeration.
    return QCursor(Qt::ArrowCursor);
}

} // namespace

// The Qt base is built before the core, so logicalDpiY() can already be asked. The lambda reads
// m_pMeasure only when called, which is why it may be installed here before the body creates that
// context; nothing may measure text earlier.
CFBDView::CFBDView(CMainFrameCore& frame, QWidget* parent)
    : QAbstractScrollArea(parent), CFBDViewCore(frame, logicalDpiY()), m_measureImage(1, 1, QImage::Format_RGB32),
      m_textSizes([this](const DrawFont& font, std::string_view text) {
          m_pMeasure->SelectFont(font);
          return m_pMeasure->GetTextExtent(text);
      })
{
    // The painter needs the image and the context needs the painter, so they are made in this
    // order and released in reverse.
    m_pMeasurePainter = std::make_unique<QPainter>(&m_measureImage);
    m_pMeasure = std::make_unique<CQtDrawContext>(*m_pMeasurePainter, false);
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive with no button held too, or operand tips would not appear on hovering.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // The viewport of a scroll area fills its background by default; that fill before each paint
    // is switched off.
    viewport()->setAutoFillBackground(false);
    UpdateScrollSizes();
}

CFBDView::~CFBDView()
{
    // An editor still open goes with the view, telling it nothing.
    if (m_pOperandEditWindow != nullptr) {
        // Detached first, because deleting a focused editor can send it a focus-out event, which
        // would call into a view being destroyed.
        m_pOperandEditWindow->Detach();
        delete m_pOperandEditWindow;
    }
    // The context works on the painter, so it goes first; the painter must end while its image
    // still exists.
    m_pMeasure.reset();
    m_pMeasurePainter.reset();
}

std::span<const EditorKey> CFBDView::EditorKeys() { return kFbdKeys; }

DrawSize CFBDView::MeasureText(const DrawFont& font, std::string_view text) const
{
    // On a size not yet cached, the constructor's lambda selects the font before measuring, so
    // callers need not set one.
    return m_textSizes.Get(font, text);
}

void CFBDView::ReadScrollBars()
{
    // The direction from bars to core; ScrollPositionChanged is the opposite one.
    SetScrollPosition(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CFBDView::paintEvent(QPaintEvent* event)
{
    PaintScrolledViewport(*this, event->rect(), ScrollX(), ScrollY(), [this](CDrawContext& dc) { OnDraw(dc); });
}

void CFBDView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The new client size is stored before the scroll sizes are worked out again, as those depend
    // on the visible area.
    SetClientSize(viewport()->width(), viewport()->height());
    UpdateScrollSizes();
}

// The deltas are ignored: the absolute values are read from the bars and the whole viewport is
// repainted. While the code itself moves the bars nothing is read, since one bar may already hold
// its new value and the other still its old one, which would overwrite the core's position.
void CFBDView::scrollContentsBy(int, int)
{
    // The bars hold 32-bit positions: a drag on a drawing taller than
    // 65,535 lands where it was dragged.
    if (!m_bMovingBars)
        ReadScrollBars();
    viewport()->update();
}

void CFBDView::ScrollSizesChanged()
{
    // A smaller range can clamp a bar's value, and Qt reports that through scrollContentsBy; the
    // flag stops it from being taken for a scroll by the user.
    m_bMovingBars = true;
    SetScrollBarRanges(*this, TotalSize(), 1, 1);
    m_bMovingBars = false;
}

void CFBDView::ScrollPositionChanged()
{
    m_bMovingBars = true;
    SetScrollBarValues(*this, ScrollX(), ScrollY());
    m_bMovingBars = false;
    // Asked for explicitly, because bars whose values did not change cause no scrollContentsBy.
    viewport()->update();
}

void CFBDView::InvalidateAll() { viewport()->update(); }

void CFBDView::CursorChanged(FbdCursor cursor) { viewport()->setCursor(CursorOf(cursor)); }

void CFBDView::TakeFocus() { setFocus(Qt::MouseFocusReason); }

void CFBDView::RunListFindDialog(const std::string& text)
{
    CListFindDlg dialog(Frame(), this);
    // The search text is set before the modal loop starts. The result of exec is not looked at;
    // the dialog has the frame to work on.
    dialog.m_strFind = text;
    dialog.exec();
}

std::optional<int32_t> CFBDView::AskGoToStep() { return CGotoDlg::AskStep(this); }

void CFBDView::ShowContextMenu(const FbdContextMenu& state)
{
    if (CResourceTexts::GetInstance() == nullptr)
        return;
    const std::unique_ptr<QMenu> menu(MakeResourcePopup(kFbdContextMenu, this));
    // Each action carries its command number as data; an entry without one, such as a separator,
    // reads as 0 and keeps its state. Undo and redo follow the state passed in, the others the
    // core's own rule.
    for (QAction* action : menu->actions()) {
        const int command = action->data().toInt();
        if (command == kCmdUndo)
            action->setEnabled(state.undo);
        else if (command == kCmdRedo)
            action->setEnabled(state.redo);
        else if (command != 0)
            action->setEnabled(IsCommandEnabled(command));
        if (command == kCmdShowComments) {
            action->setCheckable(true);
            action->setChecked(state.showComments);
        }
    }
    // Blocks until the menu closes and gives null when it is dismissed. The menu outlives the
    // command, so the chosen action is still valid when its number is read.
    QAction* chosen = menu->exec(QCursor::pos());
    if (chosen != nullptr && m_runCommand)
        m_runCommand(chosen->data().toInt());
}

// --- Mouse and keys -------------------------------------------------------------

DrawPoint CFBDView::ViewPoint(const QPoint& point) const { return {point.x() + ScrollX(), point.y() + ScrollY()}; }

void CFBDView::mousePressEvent(QMouseEvent* event)
{
    // Events come in viewport coordinates and the core works in drawing coordinates: a click at
    // (10, 20) with the drawing scrolled down by 300 arrives as (10, 320).
    const DrawPoint p = ViewPoint(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(p, (event->modifiers() & Qt::ControlModifier) != 0);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(p);
}

void CFBDView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(ViewPoint(event->position().toPoint()));
}

void CFBDView::mouseMoveEvent(QMouseEvent* event)
{
    // Equality, not a bit test: a second button held along with the left one, or Shift or Ctrl,
    // makes this no drag.
    const bool leftOnly = event->buttons() == Qt::LeftButton &&
                          (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) == 0;
    const DrawPoint point = ViewPoint(event->position().toPoint());
    // The core gets the point as reported, even beyond the edge, before the pointer is put back.
    OnMouseMove(point, leftOnly);
    if (leftOnly && CanEdit())
        KeepPointerInside(event->globalPosition().toPoint());
    const std::string tip = OperandTipAt(point);
    if (tip.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), ToQString(tip), viewport());
}

void CFBDView::KeepPointerInside(const QPoint& global)
{
    // The drag of a band or a wire stays in the view: the pointer is put
    // back at the edge it crossed.
    const QRect area(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
    // QRect's right and bottom are the last pixels inside: a viewport 800 wide at global x 100
    // ends at 899, so a pointer at 950 goes back to 899.
    const QPoint inside(std::clamp(global.x(), area.left(), area.right()),
                        std::clamp(global.y(), area.top(), area.bottom()));
    // Moving the pointer produces another mouse move; that one is already inside, so the test ends
    // the chain.
    if (inside != global)
        QCursor::setPos(viewport()->screen(), inside);
}

void CFBDView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the first click as an ordinary press and release, so OnLButtonDown has already
    // run for it.
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(ViewPoint(event->position().toPoint()), (event->modifiers() & Qt::ControlModifier) != 0);
}

void CFBDView::keyPressEvent(QKeyEvent* event)
{
    struct KeyMap {
        int qt;
        FbdKey key;
    };
    // Maps Qt keys to the core's. The command table is asked before it, so Ctrl+F runs a command
    // while plain F reaches the core.
    static constexpr KeyMap kKeys[] = {
        {Qt::Key_PageUp, FbdKey::PageUp}, {Qt::Key_PageDown, FbdKey::PageDown}, {Qt::Key_Home, FbdKey::Home},
        {Qt::Key_End, FbdKey::End},       {Qt::Key_Up, FbdKey::Up},             {Qt::Key_Down, FbdKey::Down},
        {Qt::Key_Insert, FbdKey::Insert}, {Qt::Key_Delete, FbdKey::Delete},     {Qt::Key_F, FbdKey::F},
        // Left and Right do nothing here: the scroll area would scroll.
        {Qt::Key_Left, FbdKey::Other},    {Qt::Key_Right, FbdKey::Other},
    };
    // A key of the table that reaches the view (its shortcut did not take
    // it: the frame was not the active window, or the command is disabled)
    // runs its command, which asks its rule now.
    if (const EditorKey* row = FindEditorKey(EditorKeys(), *event)) {
        if (m_runCommand)
            m_runCommand(row->nCommand);
        // The key counts as used even when no runner is set, and does not go on to the map.
        return;
    }
    const auto entry = std::find_if(std::begin(kKeys), std::end(kKeys),
                                    [event](const KeyMap& row) { return row.qt == event->key(); });
    if (entry == std::end(kKeys)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    OnKeyDown(entry->key, (event->modifiers() & Qt::ControlModifier) != 0);
}
