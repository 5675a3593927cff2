/*
 * Shows a grid whose cells are edited by a line editor laid over the viewport. Left presses and
 * keys leave as signals, and the row selection is the model base's, not Qt's. Each user edit is
 * written into the cell at once; a movement key opens the next editor, whose taking of the focus
 * makes the old one send a last report and delete itself. Drags over the grid go to the model's
 * DragOver, while the scrolling at an edge is done in AutoScrollStep, one call at a time.
 */
#include "monitor/ui/MonitorListCtrl.h"

#include "app/ui/UiText.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

// The cells of a row the owner selected are drawn on this colour.
const QColor kSelectedCell(150, 150, 255);

// Paints the cells of selected rows itself, because the view runs with NoSelection and Qt marks
// none of them. Other cells get the default drawing.
class SelectedRowDelegate : public QStyledItemDelegate {
public:
    // The list is also the parent, so the delegate is destroyed with it and m_pList stays valid.
    explicit SelectedRowDelegate(CMonitorListCtrl* list) : QStyledItemDelegate(list), m_pList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The text starts 5 pixels in, so a cell of 4 pixels or less has no room for it.
        if (!m_pList->IsRowSelected(index.row()) || option.rect.width() <= 4) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        painter->setPen(QPen(Qt::white, 1));
        painter->setBrush(kSelectedCell);
        // A 1-pixel outline reaches one pixel beyond the rectangle's width and height; shrinking
        // it keeps the line inside the cell.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(5, 1, 0, -1), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    CMonitorListCtrl* m_pList;
};

} // namespace

// --- The list --------------------------------------------------------------------

CMonitorListCtrl::CMonitorListCtrl(QWidget* parent) : QTableWidget(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(false);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The window decides when the list takes the focus from an open editor.
    setFocusPolicy(Qt::NoFocus);
    setItemDelegate(new SelectedRowDelegate(this));
}

bool CMonitorListCtrl::IsLeftButtonDown() const { return (QApplication::mouseButtons() & Qt::LeftButton) != 0; }

// A miss in either direction gives -1 and column 0, so a caller has to test the row: column 0
// alone does not tell a miss from a hit.
int CMonitorListCtrl::HitTestEx(const QPoint& point, int* column) const {
    if (column != nullptr) {
        *column = 0;
    }
    const int row = rowAt(point.y());
    const int col = columnAt(point.x());
    if (row < 0 || col < 0) {
        return -1;
    }
    if (column != nullptr) {
        *column = col;
    }
    return row;
}

QString CMonitorListCtrl::ItemText(int row, int column) const {
    // Cells get their item when first written, so a missing item reads as empty text.
    const QTableWidgetItem* cell = item(row, column);
    return cell != nullptr ? cell->text() : QString();
}

void CMonitorListCtrl::SetItemText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return;
    }
    if (QTableWidgetItem* cell = item(row, column)) {
        cell->setText(text);
    } else {
        setItem(row, column, new QTableWidgetItem(text));
    }
}

bool CMonitorListCtrl::IsValidValue(const QString& text) const {
    return CMonitorListModel::IsValidValue(FromQString(text));
}

CMonitorCellEdit* CMonitorListCtrl::EditSubItem(int row, int column) {
    if (!IsEditableCell(row, column, rowCount(), columnCount(), row >= 0 && !ItemText(row, 1).isEmpty())) {
        return nullptr;
    }
    // scrollToItem needs an item, so an empty one is made for a cell not written before.
    if (item(row, column) == nullptr) {
        SetItemText(row, column, QString());
    }
    // Scroll first: visualRect below gives the cell's place as it is after scrolling.
    scrollToItem(item(row, column));
    if (columnWidth(column) <= 4) {
        return nullptr;
    }
    QRect cell = visualRect(model()->index(row, column));
    if (!cell.intersects(viewport()->rect())) {
        return nullptr;
    }
    cell.setRight(std::min(cell.right(), viewport()->rect().right()));
    auto* editor = new CMonitorCellEdit(this, row, column, ItemText(row, column));
    editor->setGeometry(cell);
    editor->show();
    // The editor open before ends now, with its report.
    editor->setFocus(Qt::OtherFocusReason);
    // Set after the focus change. The old editor's focusOutEvent still finds itself in m_pEditor
    // and clears it; set earlier, the pointer would already name the new one.
    m_pEditor = editor;
    return editor;
}

void CMonitorListCtrl::ReportEdit(int row, int column, const QString& text) {
    // The cell is written before the signals, so a slot that reads it back sees the new text. An
    // empty text gives cellEdited first and cellEmptied second.
    SetItemText(row, column, text);
    emit cellEdited(row, column, text);
    if (text.isEmpty()) {
        emit cellEmptied(row, column);
    }
}

// rowAt gives -1 for an empty list; that becomes row 0.
int CMonitorListCtrl::TopRow() const { return std::max(rowAt(0), 0); }

// Takes the first row's height for all rows and counts whole rows, at least 1: a viewport 205
// pixels high with rows of 20 gives 10.
int CMonitorListCtrl::VisibleRows() const {
    const int height = rowCount() > 0 ? rowHeight(0) : 0;
    return height > 0 ? std::max(viewport()->height() / height, 1) : 1;
}

void CMonitorListCtrl::MoveEditor(EditorMove move, int row, int column) {
    // The page length handed over is one less than the rows in view, but at least 1: 10 visible
    // rows give 9.
    const Cell next = MoveTarget(move, {row, column}, std::max(VisibleRows() - 1, 1), rowCount());
    // When the target cannot be edited no new editor opens, and the present one keeps the focus.
    EditSubItem(next.row, next.column);
}

void CMonitorListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Set while the slots of leftButtonPressed run, so that code called from them can tell it is
    // inside a press.
    m_bInClick = 1;
    emit leftButtonPressed(event->position().toPoint(), event->modifiers());
    m_bInClick = 0;
}

// Qt sends the second press of a double click here instead of to mousePressEvent; it is dropped,
// so the owner hears of the first press alone.
void CMonitorListCtrl::mouseDoubleClickEvent(QMouseEvent* /*event*/) {}

void CMonitorListCtrl::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) == 0 ||
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0 || m_bDragSelect != 1) {
        return;
    }
    // A direct setFocus works in spite of the NoFocus policy. It makes an open editor end through
    // its focusOutEvent before the selection grows.
    setFocus(Qt::MouseFocusReason);
    const int y = event->position().toPoint().y();
    const int top = TopRow();
    const int height = rowCount() > 0 ? rowHeight(0) : 0;
    const int lastShown = top + VisibleRows() - 1;
    // True within one row height of the lower edge, or below it, while rows remain hidden
    // underneath. With a height of 200, rows of 20 and top row 5, the last row shown is 14, so y
    // must be 180 or more and the list must have at least 16 rows.
    const bool nearBottom = y >= viewport()->height() - height && lastShown < rowCount() - 1;
    const bool nearTop = y < 5 && top > 0;
    // Moves keep coming when a held button is dragged outside the viewport; the clamp turns such a
    // point into the row at the edge.
    const int row = rowAt(std::clamp(y, 0, viewport()->height() - 1));
    // Below the last row of a short list there is nothing to extend to, so just the edge flags are
    // set.
    if (row < 0) {
        m_bScrollDown = nearBottom ? 1 : 0;
        m_bScrollUp = nearTop ? 1 : 0;
        return;
    }
    if (DragOver(row, nearBottom, nearTop)) {
        viewport()->update();
    }
}

void CMonitorListCtrl::mouseReleaseEvent(QMouseEvent* /*event*/) {
    m_bScrollUp = 0;
    m_bScrollDown = 0;
}

void CMonitorListCtrl::AutoScrollStep() {
    // The qualified name is needed because this method hides the model's. The result is a signed
    // number of rows, which fits the bar's value under per-item scrolling; setValue keeps it
    // within the bar's range.
    const int rows = CMonitorListModel::AutoScrollStep(IsLeftButtonDown(), rowCount());
    if (rows != 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
    }
    if (m_bScrollDown != 0 || m_bScrollUp != 0) {
        viewport()->update();
    }
}

void CMonitorListCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        return;
    }
    // Key events arrive accepted. Clearing that first makes an accepted event afterwards mean that
    // the owner handled the key. The owner must be connected directly, as the event does not
    // outlive this call.
    event->ignore();
    emit keyPressed(event);
    if (event->isAccepted()) {
        return;
    }
    // Restores the state in which Qt delivers a key, so that the base class can ignore it in its
    // own way.
    event->accept();
    QTableWidget::keyPressEvent(event);
}

void CMonitorListCtrl::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift) {
        m_bShiftDown = 0;
    }
    QTableWidget::keyReleaseEvent(event);
}

void CMonitorListCtrl::wheelEvent(QWheelEvent* event) {
    // Taking the focus ends an open editor, with its report, before the rows scroll.
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    QTableWidget::wheelEvent(event);
}

// --- The cell editor ----------------------------------------------------------------

CMonitorCellEdit::CMonitorCellEdit(CMonitorListCtrl* list, int row, int column, const QString& text)
    : QLineEdit(text, list->viewport()), m_pList(list), m_nRow(row), m_nColumn(column), m_strInitText(text) {
    setObjectName(QStringLiteral("CellEdit"));
    setFont(list->font());
    setFrame(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    selectAll();
    // m_strEditText follows the open editor's text. It is set by hand here because textChanged is
    // not connected yet.
    m_pList->m_strEditText = text;
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { m_pList->m_strEditText = now; });
    // textEdited comes from the user's input but not from setText, so the setText in focusOutEvent
    // does not run this a second time.
    connect(this, &QLineEdit::textEdited, this, [this] {
        FitText();
        Report();
        // A row without a number gets one as soon as something is typed in it, counted from 1: row
        // 0 shows "1".
        if (m_pList->ItemText(m_nRow, 0).isEmpty() && !this->text().isEmpty()) {
            m_pList->SetItemText(m_nRow, 0, QString::number(m_nRow + 1));
        }
    });
}

void CMonitorCellEdit::Report() {
    if (!m_bEscape) {
        m_pList->ReportEdit(m_nRow, m_nColumn, text());
    }
}

void CMonitorCellEdit::FitText() {
    // The editor grows with its text but does not shrink, and stops at the viewport's right edge.
    // At x 300 in a viewport 400 wide, a text of 120 pixels wants 125 and gets 100.
    const int wanted = fontMetrics().horizontalAdvance(text()) + 5;
    if (wanted <= width()) {
        return;
    }
    const int room = m_pList->viewport()->width() - x();
    resize(std::min(wanted, room), height());
}

bool CMonitorCellEdit::event(QEvent* event) {
    // Tab is caught here because QWidget::event uses it to move the focus before keyPressEvent
    // would see it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) != 0;
            m_pList->MoveEditor(back ? CMonitorListModel::EditorMove::BackTab : CMonitorListModel::EditorMove::Tab,
                                m_nRow, m_nColumn);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys with Ctrl, and the editing keys, belong to the editor.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
        // running a shortcut bound to it.
        if ((key->modifiers() & Qt::ControlModifier) != 0 || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Delete) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CMonitorCellEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        m_pList->MoveEditor(CMonitorListModel::EditorMove::Up, m_nRow, m_nColumn);
        return;
    case Qt::Key_Down:
        m_pList->MoveEditor(CMonitorListModel::EditorMove::Down, m_nRow, m_nColumn);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Column 0 of the next row gives no editor: the edit goes on.
        Report();
        // The report above is needed for the case where the editor stays, since no focusOutEvent
        // follows then.
        m_pList->MoveEditor(CMonitorListModel::EditorMove::Enter, m_nRow, m_nColumn);
        return;
    case Qt::Key_Escape:
        // Must be set before the focus moves: focusOutEvent runs inside setFocus, and Report looks
        // at this flag.
        m_bEscape = true;
        m_pList->setFocus(Qt::OtherFocusReason);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void CMonitorCellEdit::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        m_pList->MoveEditor(event->key() == Qt::Key_PageUp ? CMonitorListModel::EditorMove::PageUp
                                                           : CMonitorListModel::EditorMove::PageDown,
                            m_nRow, m_nColumn);
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void CMonitorCellEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Lets the ending run once, even if another focus event arrives before the deferred deletion.
    if (m_bEnded) {
        return;
    }
    if (m_pList->m_bRefocusEditor != 0) {
        m_pList->m_bRefocusEditor = 0;
        // The request to stay holds for one focus loss. The focus is taken back from the event
        // loop because the change away is still under way; with the editor as context, the call is
        // dropped if the editor is destroyed first.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        return;
    }
    m_bEnded = true;
    // EndEditText settles the final text from the typed and the initial one. Setting it also
    // updates m_strEditText through textChanged, before the report goes out.
    setText(ToQString(m_pList->EndEditText(FromQString(text()), FromQString(m_strInitText))));
    Report();
    if (m_pList->m_pEditor == this) {
        m_pList->m_pEditor = nullptr;
    }
    hide();
    // Deferred because this handler still runs on the object.
    deleteLater();
}
