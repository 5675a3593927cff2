/*
 * Shows cell data owned elsewhere in Qt table views, and adds in-place editing to one list and
 * marked rows to another. CListCellsModel listens to the attached cells and turns their notices
 * into model signals, on which the views redraw. In the editable list EditSubItem places a
 * CListCellEdit over a cell, and its text goes back through CommitCell into the current core.
 * Focus drives the editor's life: when it moves elsewhere, the editor commits and closes. Both
 * lists paint their boxes over the finished table, from state in the core or in m_selected rather
 * than from Qt's selection.
 */
#include "app/ui/ListCtrls.h"

#include "app/ui/UiText.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>

namespace {

// Cells narrower than this take no editor and no drawing.
constexpr int kMinCellWidth = 5;
// Room the editor keeps right of its text before it widens.
constexpr int kEditorTextMargin = 5;

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColourOf(uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

// The parameter cells the latched-range page shows as boxes.
constexpr int kParameterRows[] = {0, 1, 3, 4, 5};
constexpr int kParameterColumns[] = {7, 8};

} // namespace

// --- Model --------------------------------------------------------------------

CListCellsModel::CListCellsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Cells that outlive the model would otherwise keep calling a destroyed listener. The pointer must
// still be valid here, so an owner whose cells die earlier has to attach null first.
CListCellsModel::~CListCellsModel() {
    if (m_pCells != nullptr) {
        m_pCells->SetListener(nullptr);
    }
}

// The pointer changes inside the reset because row and column counts are read through it; views
// must not ask for them halfway. Null is allowed and leaves an empty table.
void CListCellsModel::Attach(CListCells* cells) {
    beginResetModel();
    if (m_pCells != nullptr) {
        m_pCells->SetListener(nullptr);
    }
    m_pCells = cells;
    if (m_pCells != nullptr) {
        m_pCells->SetListener(this);
    }
    endResetModel();
}

void CListCellsModel::SetHeading(int column, const QString& heading, Qt::Alignment alignment) {
    if (column < 0) {
        return;
    }
    // Headings may arrive in any column order. Setting column 4 first makes five entries, the
    // skipped ones with empty text and left alignment.
    if (static_cast<std::size_t>(column) >= m_headings.size()) {
        m_headings.resize(static_cast<std::size_t>(column) + 1);
    }
    m_headings[static_cast<std::size_t>(column)] = {heading, alignment};
    emit headerDataChanged(Qt::Horizontal, column, column);
}

Qt::Alignment CListCellsModel::Alignment(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= m_headings.size()) {
        return Qt::AlignLeft;
    }
    return m_headings[static_cast<std::size_t>(column)].alignment;
}

// A valid parent means a cell is asked for its children, and a table's cells have none.
int CListCellsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || m_pCells == nullptr ? 0 : m_pCells->GetRowCount();
}

int CListCellsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || m_pCells == nullptr ? 0 : m_pCells->GetColumnCount();
}

QVariant CListCellsModel::data(const QModelIndex& index, int role) const {
    if (m_pCells == nullptr || !index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return ProjectToQString(m_pCells->GetText(index.row(), index.column()));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Alignment(index.column()) | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant CListCellsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= m_headings.size()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return m_headings[static_cast<std::size_t>(section)].text;
    case Qt::TextAlignmentRole: return QVariant::fromValue(Alignment(section) | Qt::AlignVCenter);
    default: return {};
    }
}

// The notice doesn't say what changed, so the views reread everything. The reset also makes
// CSelectListCtrl drop its marked rows.
void CListCellsModel::CellsReset() {
    beginResetModel();
    endResetModel();
}

void CListCellsModel::CellChanged(int32_t row, int32_t column) {
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

// --- Report list ----------------------------------------------------------------

CReportList::CReportList(QWidget* parent) : QTableView(parent), m_pModel(new CListCellsModel(this)) {
    setModel(m_pModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    setShowGrid(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // Lets a column be set as narrow as the caller asks, even below the style's usual minimum.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // actionTriggered comes before the bar's value changes, so the new place is read from
    // sliderPosition(), not value(). Taking the focus first makes a focused cell editor commit and
    // close.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) {
        setFocus();
        emit vScrolled(verticalScrollBar()->sliderPosition());
    });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { setFocus(); });
}

void CReportList::AttachCells(CListCells* cells) { m_pModel->Attach(cells); }

void CReportList::InsertColumn(int column, const QString& heading, Qt::Alignment alignment, int width) {
    CListCells* cells = m_pModel->Cells();
    // The cells grow before the width is set, because the header can size or hide only a section
    // that exists. Inserting column 4 into two columns makes five; a lower column leaves the count
    // alone.
    if (cells != nullptr && column >= cells->GetColumnCount()) {
        cells->SetColumnCount(column + 1);
    }
    m_pModel->SetHeading(column, heading, alignment);
    SetColumnWidth(column, width);
}

void CReportList::SetColumnWidth(int column, int width) {
    setColumnHidden(column, width <= 0);
    if (width > 0) {
        setColumnWidth(column, width);
    }
}

int CReportList::GetColumnWidth(int column) const { return isColumnHidden(column) ? 0 : columnWidth(column); }

int CReportList::GetColumnCount() const { return m_pModel->columnCount(); }

// The column is preset to 0, so a miss leaves a defined value. Both coordinates must hit: a point
// beside the last column counts as no row, even at the height of one.
int CReportList::HitTestEx(const QPoint& point, int* column) const {
    if (column != nullptr) {
        *column = 0;
    }
    const int row = rowAt(point.y());
    if (row < 0) {
        return -1;
    }
    const int hit = columnAt(point.x());
    if (hit < 0) {
        return -1;
    }
    if (column != nullptr) {
        *column = hit;
    }
    return row;
}

// An empty list also gives 0, so callers must still compare the result with the row count.
int CReportList::GetTopIndex() const { return std::max(rowAt(0), 0); }

// Counts whole rows: a viewport 200 pixels high with rows of 19 gives 10. The result is at least
// 1, even in a viewport lower than one row.
int CReportList::GetCountPerPage() const {
    const int height = verticalHeader()->defaultSectionSize();
    return height > 0 ? std::max(viewport()->height() / height, 1) : 1;
}

// A cell scrolled past the right edge gets an invalid rectangle: with its left at 400 in a
// viewport 300 wide, the right becomes 299. DrawCellBox relies on this to skip it.
QRect CReportList::CellRect(int row, int column) const {
    QRect rect = visualRect(m_pModel->index(row, column));
    rect.setRight(std::min(rect.right(), viewport()->rect().right()));
    return rect;
}

// Handled here because QWidget::event acts on Tab before keyPressEvent would see it.
bool CReportList::event(QEvent* event) {
    // Tab is the list's own: it neither moves the focus nor reaches the rows.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void CReportList::wheelEvent(QWheelEvent* event) {
    setFocus();
    QTableView::wheelEvent(event);
}

// --- Cell editor ----------------------------------------------------------------

CListCellEdit::CListCellEdit(CEditListCtrl& list, int row, int column, const QString& text)
    : QLineEdit(list.viewport()), m_list(list), m_nRow(row), m_nColumn(column), m_strInitial(text),
      m_strAccepted(text) {
    setObjectName(QStringLiteral("cellEdit"));
    setFrame(true);
    setText(text);
    // textEdited stays silent on setText, so OnEdited can restore the old text without calling
    // itself again.
    connect(this, &QLineEdit::textEdited, this, [this] { OnEdited(); });
}

// The limit is kept in the core, where EditSubItem finds it for the next editor. Text already too
// long is cut in the editor at once, but reaches the cell with the next commit. Zero means no
// limit.
void CListCellEdit::LimitText(std::size_t bytes) {
    m_list.Core().m_nEditLimit = bytes;
    if (!Fits(text())) {
        setText(ProjectToQString(platform::CutToByteLimit(ProjectFromQString(text()), bytes)));
    }
    m_strAccepted = text();
}

// Counts encoded bytes, not characters: with a limit of 4, three characters of two bytes each need
// 6 and are refused.
bool CListCellEdit::Fits(const QString& text) const {
    const std::size_t limit = m_list.Core().m_nEditLimit;
    return limit == 0 || ProjectFromQString(text).size() <= limit;
}

void CListCellEdit::Commit() { m_list.CommitCell(m_nRow, m_nColumn, text()); }

// May be entered twice, since hiding a focused editor raises focusOutEvent, which calls back here.
// The closed flag is therefore set before hide(). Deletion is deferred because the call often
// comes from one of the editor's own event handlers.
void CListCellEdit::Close() {
    if (m_bClosed) {
        return;
    }
    if (m_bCancelled) {
        // Esc gives the cell back the text it had when editing began.
        m_list.CommitCell(m_nRow, m_nColumn, m_strInitial);
    } else {
        Commit();
    }
    m_bClosed = true;
    hide();
    deleteLater();
}

void CListCellEdit::OnEdited() {
    if (!Fits(text())) {
        // Puts the cursor back where it was before the refused input. With "abcd" accepted and a
        // limit of 4, typing x after "ab" gives "abxcd" with the cursor at 3; 3 - (5 - 4) = 2. The
        // clamp covers a difference larger than the position.
        const int cursor = std::max(cursorPosition() - (text().size() - m_strAccepted.size()), qsizetype{0});
        setText(m_strAccepted);
        setCursorPosition(static_cast<int>(cursor));
        return;
    }
    m_strAccepted = text();
    Widen();
    Commit();
}

// Grows the editor to the right, as far as the viewport's edge, and doesn't shrink it again when
// text is deleted. At x 100 with text 90 wide and room for 80, the right edge becomes 100 + 90 +
// 10 = 200, so the width is 100.
void CListCellEdit::Widen() {
    const int textWidth = QFontMetrics(m_list.font()).horizontalAdvance(text());
    if (textWidth <= contentsRect().width() - kEditorTextMargin) {
        return;
    }
    const int right = std::min(x() + textWidth + 2 * kEditorTextMargin, m_list.viewport()->width());
    resize(std::max(right - x(), width()), height());
}

// The core picks the target cell; without one the editor stays. A successful EditSubItem closes
// this editor before it opens the next, so afterwards this object is hidden and waiting for
// deletion, and callers should do no more than finish the event. If the target is refused, this
// editor remains open.
void CListCellEdit::MoveTo(CellEditKey key) {
    const std::optional<CellPosition> target =
        m_list.Core().TargetOfKey(key, m_nRow, m_nColumn, m_list.GetCountPerPage());
    if (target) {
        m_list.EditSubItem(target->nRow, target->nColumn);
    }
}

bool CListCellEdit::event(QEvent* event) {
    // Tab and Shift+Tab move the editor, never the dialog's focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Qt usually reports Shift+Tab as Key_Backtab; the modifier test covers a plain
            // Key_Tab with Shift held.
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) != 0;
            MoveTo(back ? CellEditKey::ShiftTab : CellEditKey::Tab);
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CListCellEdit::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Stored explicitly, because MoveTo may find no target and then nothing closes the editor.
        Commit();
        MoveTo(CellEditKey::Enter);
        event->accept();
        return;
    case Qt::Key_Escape:
        // Must precede setFocus(): losing the focus already runs Close, which reads this flag to
        // choose the initial text. The Close below then returns at once, or does the work if the
        // editor had no focus to lose.
        m_bCancelled = true;
        event->accept();
        m_list.setFocus();
        Close();
        return;
    case Qt::Key_Up:
        MoveTo(CellEditKey::Up);
        event->accept();
        return;
    case Qt::Key_Down:
        MoveTo(CellEditKey::Down);
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ctrl) {
            MoveTo(event->key() == Qt::Key_Home ? CellEditKey::CtrlHome : CellEditKey::CtrlEnd);
            event->accept();
            return;
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // They move the editor when released.
        event->accept();
        return;
    case Qt::Key_C:
        if (ctrl) {
            // The letter is announced first, then QLineEdit does the actual copy below.
            emit m_list.keyPressed('C');
        }
        break;
    case Qt::Key_V:
        if (ctrl) {
            // Listeners hear of the paste before the text changes. The early return keeps
            // QLineEdit from pasting the clipboard a second time.
            emit m_list.keyPressed('V');
            PasteFirstLine();
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QLineEdit::keyPressEvent(event);
    // Every key with Ctrl stays with the editor.
    if (ctrl) {
        event->accept();
    }
}

void CListCellEdit::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        MoveTo(event->key() == Qt::Key_PageUp ? CellEditKey::PageUp : CellEditKey::PageDown);
        event->accept();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

// Switching to another window closes the editor too, as that loss of focus carries a different
// reason from a popup's.
void CListCellEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu of its own leaves the editor open.
    if (event->reason() != Qt::PopupFocusReason) {
        Close();
    }
}

void CListCellEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // Qt's own connection would paste the full clipboard text past the byte limit, so it is
        // removed before the replacement is connected. A menu without this action is left as it
        // is.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] {
            emit m_list.pasteRequested();
            PasteFirstLine();
        });
    }
    menu->exec(event->globalPos());
    delete menu;
}

void CListCellEdit::PasteFirstLine() {
    if (isReadOnly()) {
        return;
    }
    QString piece = QApplication::clipboard()->text();
    const qsizetype end = piece.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (end >= 0) {
        piece.truncate(end);
    }
    // As much of the piece as the limit leaves room for.
    while (!piece.isEmpty()) {
        QString candidate = text();
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
        candidate.replace(start, length, piece);
        if (Fits(candidate)) {
            break;
        }
        piece.chop(1);
    }
    // Nothing fits, or the clipboard starts with a line break: the text and its selection stay
    // untouched.
    if (piece.isEmpty()) {
        return;
    }
    insert(piece);
    OnEdited();
}

// --- Editable list ----------------------------------------------------------------

CEditListCtrl::CEditListCtrl(QWidget* parent) : CReportList(parent) {
    m_font = QFont(QStringLiteral("Courier New"));
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    m_font.setPixelSize(15);
    m_font.setWeight(QFont::Light);
    // Shows the list's own cells from the start, so m_pCore can be used without a null check.
    AttachCells(m_pCore);
}

// The cells may die before the model, which must not tell them then.
CEditListCtrl::~CEditListCtrl() { AttachCells(nullptr); }

void CEditListCtrl::Attach(CEditListCore* cells) {
    // Closing commits through m_pCore, so it must come before the switch; otherwise the open
    // editor's text would land in the new cells.
    if (m_pEditor) {
        m_pEditor->Close();
    }
    m_pCore = cells != nullptr ? cells : &m_ownCore;
    AttachCells(m_pCore);
}

CListCellEdit* CEditListCtrl::EditSubItem(int row, int column) {
    // Checked before anything moves, so a refused cell neither scrolls the list nor closes the
    // open editor.
    if (!m_pCore->CanEditCell(row, column) || GetColumnWidth(column) < kMinCellWidth) {
        return nullptr;
    }
    // Scrolling comes before CellRect is read below, so the editor is placed where the cell ends
    // up.
    scrollTo(Model()->index(row, column));
    // One editor at a time: the one open commits before the next opens.
    if (m_pEditor) {
        m_pEditor->Close();
    }
    // The text is read after the previous editor has closed, so reopening the same cell shows what
    // was just committed.
    auto* editor = new CListCellEdit(*this, row, column, ProjectToQString(m_pCore->GetText(row, column)));
    editor->setAlignment(ColumnAlignment(column) | Qt::AlignVCenter);
    editor->setFont(m_pCore->m_nPaintMode == 2 ? m_font : font());
    if (m_pCore->m_nEditLimit != 0) {
        // Each editor is new and has to be given the core's limit again.
        editor->LimitText(m_pCore->m_nEditLimit);
    }
    editor->setGeometry(CellRect(row, column));
    // Recorded before the focus moves, so CurrentEditor() already answers with this editor.
    m_pEditor = editor;
    editor->show();
    editor->setFocus();
    // With everything selected, the first typed character replaces the old text.
    editor->selectAll();
    return editor;
}

void CEditListCtrl::CommitCell(int row, int column, const QString& text) {
    if (m_pCore->CommitCell(row, column, ProjectFromQString(text))) {
        emit cellCleared(row, column);
    }
}

void CEditListCtrl::keyPressEvent(QKeyEvent* event) {
    // Works on the core's range; an open editor deals with these two keys itself.
    if ((event->modifiers() & Qt::ControlModifier) != 0 && (event->key() == Qt::Key_C || event->key() == Qt::Key_V)) {
        if (event->key() == Qt::Key_C) {
            m_pCore->CopyRange();
        } else {
            m_pCore->PasteRange();
        }
        event->accept();
        return;
    }
    CReportList::keyPressEvent(event);
}

void CEditListCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A slot may open an editor during this signal, before the press reaches the core.
        emit leftPressed(point);
        int column = 0;
        const int row = HitTestEx(point, &column);
        // A press beside the rows passes row -1 and column 0 to the core.
        m_pCore->OnPress(row, column);
        // Taking the focus would close an editor that was opened during leftPressed, so it happens
        // only when the core holds a range.
        if (m_pCore->HasRange()) {
            setFocus();
        }
        viewport()->update();
    }
    // The rows never see the press: no selection of their own.
    event->accept();
}

void CEditListCtrl::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no button of its own, so the held buttons are tested.
    if ((event->buttons() & Qt::LeftButton) != 0) {
        m_pCore->OnDrag(HitTestEx(event->position().toPoint(), nullptr));
        viewport()->update();
    }
    event->accept();
}

void CEditListCtrl::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// Qt delivers the second press of a double click here, so leftPressed isn't emitted again.
void CEditListCtrl::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CEditListCtrl::paintEvent(QPaintEvent* event) {
    // The table is drawn first, because the boxes below are opaque and replace what it put in
    // those cells.
    CReportList::paintEvent(event);
    QPainter painter(viewport());
    switch (m_pCore->m_nPaintMode) {
    case 1:
        for (int row : kParameterRows) {
            for (int column : kParameterColumns) {
                DrawCellBox(painter, row, column, Qt::white, QColor(220, 220, 220), nullptr);
            }
        }
        break;
    case 2:
        for (int row = GetTopIndex(); row < m_pCore->GetRowCount(); ++row) {
            // Rows from here on lie below the viewport, so a long list costs no more than a
            // screenful.
            if (rowViewportPosition(row) > viewport()->height()) {
                break;
            }
            DrawCellBox(painter, row, 2, Qt::white, QColor(240, 240, 240), &m_font);
        }
        break;
    case 3:
        if (m_pCore->HasRange()) {
            // A drag can run upwards: anchor 7 and end 4 still draw rows 4 to 7.
            const int last = std::max(m_pCore->m_nAnchorRow, m_pCore->m_nEndRow);
            for (int row = std::min(m_pCore->m_nAnchorRow, m_pCore->m_nEndRow); row <= last; ++row) {
                DrawCellBox(painter, row, 2, QColor(200, 255, 255), Qt::black, nullptr);
            }
        }
        break;
    default: break;
    }
}

void CEditListCtrl::DrawCellBox(QPainter& painter, int row, int column, const QColor& fill, const QColor& frame,
                                const QFont* font) {
    // The fixed rows and columns of the paint modes may exceed the table at hand; such cells are
    // skipped here, which spares paintEvent the test.
    if (column >= GetColumnCount() || row >= m_pCore->GetRowCount() || GetColumnWidth(column) < kMinCellWidth) {
        return;
    }
    const QRect rect = CellRect(row, column);
    if (!rect.isValid()) {
        return;
    }
    painter.setPen(frame);
    painter.setBrush(fill);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so both sides are
    // shortened by one to stay inside the cell.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font != nullptr ? *font : this->font());
    // A given font also selects vertical centring; without one the text sits at the top.
    const int flags = font != nullptr ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop;
    painter.drawText(rect.adjusted(5, 1, 0, -1), flags | Qt::TextSingleLine,
                     ProjectToQString(m_pCore->GetText(row, column)));
}

// --- Select list --------------------------------------------------------------------

CSelectListCtrl::CSelectListCtrl(QWidget* parent) : CReportList(parent) {
    AttachCells(m_pCore);
    // Marks are kept by row number, which may mean another row once the cells have been reset.
    connect(Model(), &QAbstractItemModel::modelReset, this, [this] { m_selected.clear(); });
}

CSelectListCtrl::~CSelectListCtrl() { AttachCells(nullptr); }

void CSelectListCtrl::Attach(CSelectListCore* cells) {
    m_pCore = cells != nullptr ? cells : &m_ownCore;
    AttachCells(m_pCore);
    m_selected.clear();
}

void CSelectListCtrl::SetRowSelected(int row, bool selected) {
    if (row < 0 || row >= m_pCore->GetRowCount()) {
        return;
    }
    // m_selected is sized on demand, and an empty vector means no marks. Resizing keeps the
    // existing marks, so this adds to a selection instead of replacing it.
    m_selected.resize(static_cast<std::size_t>(m_pCore->GetRowCount()));
    m_selected[static_cast<std::size_t>(row)] = selected ? 1 : 0;
    viewport()->update();
}

bool CSelectListCtrl::IsRowSelected(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_selected.size() && m_selected[static_cast<std::size_t>(row)];
}

void CSelectListCtrl::ClearRowSelection() {
    m_selected.clear();
    viewport()->update();
}

int CSelectListCtrl::FirstSelectedRow() const {
    const auto found = std::find(m_selected.begin(), m_selected.end(), 1);
    return found == m_selected.end() ? -1 : static_cast<int>(found - m_selected.begin());
}

void CSelectListCtrl::keyPressEvent(QKeyEvent* event) {
    // Keys go to listeners alone; the table's own handling, such as scrolling with the arrows, is
    // bypassed.
    emit keyPressed(event->key(), event->modifiers());
    event->accept();
}

void CSelectListCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        emit rightPressed(point);
    } else if (event->button() == Qt::LeftButton) {
        // A slot that clears the selection here does so before the new row is marked.
        emit leftPressed(point);
        const int row = HitTestEx(point, nullptr);
        if (row >= 0) {
            SetRowSelected(row, true);
        } else {
            // A press that hits no cell marks all rows, although paintEvent frames only the first
            // of them.
            m_selected.assign(static_cast<std::size_t>(m_pCore->GetRowCount()), 1);
            viewport()->update();
        }
    }
    event->accept();
}

void CSelectListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked(event->position().toPoint());
    event->accept();
}

void CSelectListCtrl::paintEvent(QPaintEvent* event) {
    CReportList::paintEvent(event);
    QPainter painter(viewport());
    const int selected = FirstSelectedRow();
    if (selected >= 0) {
        // A selected row above the visible rows leaves the drawing as it is.
        if (rowViewportPosition(selected) < 0) {
            return;
        }
        DrawSelectedRow(painter, selected);
    }
    // Comes after the selected row's opaque box, which would otherwise cover that row's colour
    // line.
    for (std::size_t i = 0; i < m_pCore->m_rowColours.size(); ++i) {
        DrawRowColour(painter, static_cast<int>(i), m_pCore->m_rowColours[i]);
    }
}

void CSelectListCtrl::DrawSelectedRow(QPainter& painter, int row) {
    const int columns = GetColumnCount();
    if (columns == 0) {
        return;
    }
    // Spans the first to the last column. The left edge is then set to the start of the content:
    // scrolled by 30 pixels it lies at -30, out of view, so the frame moves with the columns.
    QRect bounds = CellRect(row, 0).united(CellRect(row, columns - 1));
    bounds.setLeft(0 - horizontalOffset());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    painter.setFont(normal);
    painter.setPen(palette().color(QPalette::Text));
    // Column 0 gets no text here; DrawRowColour uses it for the colour line.
    for (int column = 1; column < columns; ++column) {
        if (GetColumnWidth(column) == 0) {
            continue;
        }
        const QRect cell = CellRect(row, column);
        const QString text = painter.fontMetrics().elidedText(ProjectToQString(m_pCore->GetText(row, column)),
                                                              Qt::ElideRight, cell.width());
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    // The frame is drawn again last and without a fill, so it lies over the cell texts without
    // erasing them.
    painter.setPen(QColor(10, 33, 192));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
}

void CSelectListCtrl::DrawRowColour(QPainter& painter, int row, uint32_t colour) {
    // The colour list has a length of its own and may hold more entries than there are rows.
    if (row >= m_pCore->GetRowCount() || GetColumnWidth(0) < kMinCellWidth) {
        return;
    }
    const QRect cell = CellRect(row, 0);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::white);
    // The white patch leaves two pixels of the cell free on each side, so a frame around the row
    // stays visible.
    painter.drawRect(cell.adjusted(2, 2, -3, -3));
    painter.setPen(QPen(ColourOf(colour), 3));
    const int middle = cell.center().y();
    // In a cell spanning 0 to 59 the line runs from 10 to 49, at half height.
    painter.drawLine(cell.left() + 10, middle, cell.right() - 10, middle);
}
