/*
 * Shows the instruction list as a Qt table over CBooleanViewCore, which supplies the rows and the
 * selection. CBooleanRowModel reads cells straight from the core, so Qt learns of changes only
 * through RowsChanged and CellsChanged. Selection travels both ways: SelectionChanged writes the
 * core's rows to the table, ReadSelection writes the table's back, and m_bSyncing keeps the first
 * from setting off the second. Keys, clicks and scrolling are passed to the core, and menu
 * commands it does not take go to m_runCommand.
 */
#include "il/ui/BooleanView.h"

#include "app/ui/EditorKeys.h"
#include "app/ui/UiText.h"
#include "il/IlInstrDlgModel.h"
#include "app/MainFrameCore.h"
#include "document/ui/FindDialogs.h"
#include "il/ErrorListModel.h"
#include "il/IlCommentDlgModel.h"
#include "il/ui/ErrorListDlg.h"
#include "il/ui/IlCommentDlg.h"
#include "il/ui/IlInstrDlg.h"
#include "il/ui/InstrHelpSheet.h"
#include "program/ResourceTexts.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int kColumnWidth = 100;
constexpr int kContextMenu = 138;

// The keys of the instruction list that the menus show. The view takes
// them itself while it has the focus, with its own rules (no edit while
// monitoring, list find in any state); elsewhere in the frame they run
// the commands.
constexpr EditorKey kIlKeys[] = {
    {QKeyCombination(Qt::CTRL, Qt::Key_Z), kCmdEditUndo},
    {QKeyCombination(Qt::CTRL, Qt::Key_Y), kCmdEditRedo},
    {QKeyCombination(Qt::CTRL, Qt::Key_A), kCmdSelectAll},
    {QKeyCombination(Qt::CTRL, Qt::Key_C), kCmdEditCopy},
    {QKeyCombination(Qt::CTRL, Qt::Key_X), kCmdEditCut},
    {QKeyCombination(Qt::CTRL, Qt::Key_V), kCmdEditPaste},
    {QKeyCombination(Qt::CTRL, Qt::Key_Insert), kCmdEditInsertLine},
    {QKeyCombination(Qt::CTRL, Qt::Key_F), kCmdIlListFind, 32989},
};

// The window colour gives an empty variant, which leaves the cell to the table's own colours.
// Other values are split as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
QVariant ColorOf(uint32_t color)
{
    if (color == kIlWindowColor)
        return {};
    return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>(color & 0xFF));
}

} // namespace

// --- the item model -----------------------------------------------------------------

CBooleanRowModel::CBooleanRowModel(const CBooleanViewCore& view, QObject* parent)
    : QAbstractTableModel(parent), m_view(view)
{
}

int CBooleanRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_view.RowCount();
}

int CBooleanRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kIlColumns;
}

QVariant CBooleanRowModel::data(const QModelIndex& index, int role) const
{
    // An index may outlive rows that are gone; it gets an empty value instead of a read past the
    // end of Rows().
    if (!index.isValid() || index.row() >= m_view.RowCount() || index.column() >= kIlColumns)
        return {};
    const IlCell& cell = m_view.Rows()[static_cast<size_t>(index.row())].cells[static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return ProjectToQString(cell.text);
    case Qt::ForegroundRole:
        return ColorOf(cell.color);
    case Qt::BackgroundRole:
        return ColorOf(cell.back);
    case Qt::TextAlignmentRole:
        // Step numbers are centred; a line comment reads from the left.
        return index.column() == kIlStepColumn && cell.color != kIlCommentColor
                   ? QVariant(Qt::AlignCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant CBooleanRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kIlColumns)
        return {};
    // Header texts have consecutive string ids: section 2 loads kStrIlStepHeader + 2, so the ids
    // must follow the order of the columns.
    if (role == Qt::DisplayRole)
        return LoadQString(kStrIlStepHeader + section);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// A reset makes the table drop its selection and current cell; the core's selection shows again
// only after SelectionChanged.
void CBooleanRowModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// Both first and last are included and must be existing rows, or index() gives an invalid index.
// Without a role list Qt takes text, colours and alignment alike as changed.
void CBooleanRowModel::CellsChanged(int first, int last)
{
    emit dataChanged(index(first, 0), index(last, kIlColumns - 1));
}

// --- the view -------------------------------------------------------------------------

CBooleanView::CBooleanView(CMainFrameCore& frame, QWidget* parent)
    : QTableView(parent), CBooleanViewCore(frame), m_printPages(*this, frame)
{
    m_pModel = new CBooleanRowModel(*this, this);
    setModel(m_pModel);
    SetClipboard(&m_clipboard);
    // ReadSelection relies on whole rows: selectedRows() lists only rows with every column
    // selected.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One step of the bar is one row, so its value can serve as a row number in SetTopRow and
    // ScrollToRow.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    // Value rows pad their labels and values with blanks: a narrow column
    // cuts them rather than hiding the name behind an ellipsis.
    setTextElideMode(Qt::ElideNone);
    setShowGrid(true);
    verticalHeader()->hide();
    // Rows keep the default height, by which ReportPageRows divides.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // Must come after setModel, which gives the table a new selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ReadSelection(); });
    // The end of a scroll (not each step of a drag) collects the
    // monitor's requests again.
    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        SetTopRow(value);
        if (!bar->isSliderDown())
            OnScrollEnd();
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this] { OnScrollEnd(); });
}

CBooleanView::~CBooleanView() = default;

// Accepting without scrolling swallows the turn, so it does not pass on to the parent widget.
void CBooleanView::wheelEvent(QWheelEvent* event)
{
    if (!TakesMouseWheel()) {
        event->accept();
        return;
    }
    QTableView::wheelEvent(event);
}

void CBooleanView::RowsChanged(int32_t)
{
    // The reset disturbs the table's selection; read back at that moment, it could overwrite the
    // rows the core has selected.
    m_bSyncing = true;
    m_pModel->Reset();
    SpanCommentRows();
    m_bSyncing = false;
}

// Refreshes the cells only. Spans are not worked out again, so a row that becomes or stops being a
// comment needs RowsChanged.
void CBooleanView::CellsChanged(int32_t first, int32_t last)
{
    m_pModel->CellsChanged(first, last);
}

void CBooleanView::SpanCommentRows()
{
    // A comment row's text runs on over the empty cells to its right.
    clearSpans();
    const int32_t last = RowCount() - 1;
    for (int32_t row = 0; row < last; ++row) {
        const IlRow& cells = Rows()[static_cast<size_t>(row)];
        int32_t column = -1;
        // A comment is known by its colour, not by its text. The first such cell in this range of
        // columns starts the span, which runs to the last column.
        for (int32_t c = kIlStepColumn; c <= kIlOperand1Column; ++c) {
            if (cells.cells[static_cast<size_t>(c)].color == kIlCommentColor) {
                column = c;
                break;
            }
        }
        if (column >= 0)
            setSpan(row, column, 1, kIlColumns - column);
    }
}

void CBooleanView::SelectionChanged()
{
    m_bSyncing = true;
    QItemSelection selection;
    const std::vector<int32_t> rows = SelectedRows();
    // Groups neighbouring rows into ranges: 2, 3, 4, 7 becomes 2 to 4 and 7 to 7. This needs
    // ascending rows, the order ReadSelection hands over.
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(m_pModel->index(rows[i], 0), m_pModel->index(rows[j], kIlColumns - 1));
        i = j + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.empty())
        selectionModel()->setCurrentIndex(m_pModel->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
    m_bSyncing = false;
}

void CBooleanView::ReadSelection()
{
    if (m_bSyncing)
        return;
    std::vector<int32_t> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Qt promises no order for selectedRows(), so the rows are sorted before the core gets them.
    std::sort(rows.begin(), rows.end());
    SetSelection(rows);
}

// With 100 rows and 20 in view the bar ends at 80, so asking for row 95 leaves 80 as the top row.
// SetTopRow is called directly because an unmoved bar sends no valueChanged.
void CBooleanView::ScrollToRow(int32_t row)
{
    verticalScrollBar()->setValue(row);
    // Past the last page the bar stops short, and may not move at all.
    SetTopRow(verticalScrollBar()->value());
}

// Counts whole rows: a viewport of 410 with rows of 20 gives 20. At least 1 is reported, even when
// the viewport is lower than one row.
void CBooleanView::ReportPageRows()
{
    const int height = verticalHeader()->defaultSectionSize();
    SetPageRows(height > 0 ? std::max(viewport()->height() / height, 1) : 1);
}

void CBooleanView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    ReportPageRows();
}

bool CBooleanView::RunInstrDialog(CIlInstrDlgModel& model)
{
    CIlInstrDlg dialog(model, this);
    return dialog.exec() == QDialog::Accepted;
}

void CBooleanView::ShowContextMenu(const IlContextMenu& state)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    if (texts == nullptr)
        return;
    QMenu menu(this);
    for (const ResourceMenuItem& item : texts->LoadMenu(kContextMenu)) {
        if (item.nDepth != 1)
            continue;
        if (item.nCommand == 0) {
            menu.addSeparator();
            continue;
        }
        const int command = item.nCommand;
        QString text = ToQString(item.strText);
        bool enabled = state.editing;
        if (command == kCmdIlUndo || command == kCmdIlRedo) {
            // Named by the action it reverses; like every item, not while
            // monitoring or simulating.
            const std::string& named = command == kCmdIlUndo ? state.undoText : state.redoText;
            enabled = state.editing && !named.empty();
            if (!named.empty())
                text = ToQString(named);
        } else if (command == kCmdIlPaste) {
            enabled = state.editing && state.paste;
        }
        QAction* action = menu.addAction(text);
        action->setEnabled(enabled);
        if (command == kCmdIlShowComments) {
            action->setCheckable(true);
            action->setChecked(state.commentsShown);
        }
        // The view tries the command first; the runner gets it only when RunCommand returns false,
        // so no command runs twice.
        connect(action, &QAction::triggered, this, [this, command] {
            if (!RunCommand(command) && m_runCommand)
                m_runCommand(command);
        });
    }
    menu.exec(QCursor::pos());
}

bool CBooleanView::RunCommentDialog(CIlCommentDlgModel& model)
{
    CIlCommentDlg dialog(model, this);
    return dialog.exec() == QDialog::Accepted;
}

void CBooleanView::OpenListFind(const std::string& element)
{
    CListFindDlg dialog(Frame(), this);
    dialog.m_strFind = element;
    dialog.exec();
}

std::optional<int32_t> CBooleanView::AskStep()
{
    return CGotoDlg::AskStep(this);
}

void CBooleanView::ShowErrorList(const std::vector<std::string>& texts)
{
    // A click finds its line by row number in m_errors, so texts must be in the same order. The
    // model refers to that list without copying it, and both must last until exec returns.
    CErrorListModel model(Frame().m_errors, [this](int32_t line) { OnGoToLine(line); });
    model.m_texts = texts;
    CErrorListDlg dialog(model, this);
    dialog.exec();
}

void CBooleanView::OpenInstructionHelp(const std::string& mnemonic)
{
    CInstrHelpSheet::Open(mnemonic, window());
}

void CBooleanView::OpenReplaceDialog()
{
    // Only the first selected row stays selected.
    const int32_t first = FirstSelectedRow();
    if (first >= 0)
        SelectEditedRow(first, 0);
    CReplaceDlg dialog([this]() -> IFindReceiver* { return this; }, Frame(), this);
    dialog.exec();
}

// Queued, so the command runs once control is back in the event loop, not inside the caller. Qt
// drops the call if the view is destroyed first.
void CBooleanView::PostFrameCommand(int32_t command)
{
    if (m_runCommand)
        QMetaObject::invokeMethod(this, [this, command] { m_runCommand(command); }, Qt::QueuedConnection);
}

std::span<const EditorKey> CBooleanView::EditorKeys() { return kIlKeys; }

bool CBooleanView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt send the key to this view as a normal KeyPress instead
        // of firing the menu shortcut.
        if (event->type() == QEvent::ShortcutOverride && FindEditorKey(kIlKeys, *key) != nullptr) {
            event->accept();
            return true;
        }
        const bool ctrl = (key->modifiers() & Qt::ControlModifier) != 0;
        // One Ctrl+Tab can arrive as ShortcutOverride and then as KeyPress; both are taken, but
        // only the KeyPress switches, so the program changes once. Ctrl+F4 is swallowed with no
        // further action.
        if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_F4)) {
            event->accept();
            // Queued: the switch may close the window this view sits in.
            if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Tab)
                QMetaObject::invokeMethod(this, [this] { OnNextProgram(); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QTableView::event(event);
}

void CBooleanView::keyPressEvent(QKeyEvent* event)
{
    IlKeyPress press;
    press.ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const int key = event->key();
    // Qt's key code is the same for c and C, so the letter starts as upper case. With Ctrl it
    // stays so: Ctrl+C gives 'C', a plain c gives 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        press.key = IlKey::Letter;
        press.letter = static_cast<char>('A' + (key - Qt::Key_A));
        // The typed character as the dialog's first: a lower-case letter stays one.
        const QString typed = event->text();
        if (!press.ctrl && typed.size() == 1 && typed[0].isLetter() && typed[0].unicode() < 0x80)
            press.letter = static_cast<char>(typed[0].unicode());
    } else if (key == Qt::Key_Space) {
        press.key = IlKey::Space;
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        press.key = IlKey::Enter;
    } else if (key == Qt::Key_Delete) {
        press.key = IlKey::Delete;
    } else if (key == Qt::Key_Insert) {
        press.key = IlKey::Insert;
    } else if (press.ctrl && (key == Qt::Key_Home || key == Qt::Key_End) &&
               (event->modifiers() & Qt::ShiftModifier) == 0) {
        // The table would move only its focus there and leave the
        // selection, which an entry then replaces, behind.
        press.key = key == Qt::Key_Home ? IlKey::Home : IlKey::End;
    } else {
        // Arrows and pages move the selection as the table does.
        QTableView::keyPressEvent(event);
        // Leaves before OnKeyDown: the core learns of such a move through selectionChanged and
        // ReadSelection.
        return;
    }
    OnKeyDown(press);
    event->accept();
}

void CBooleanView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The table goes first, so a selection change it makes has reached the core before the double
    // click is acted on.
    QTableView::mouseDoubleClickEvent(event);
    OnLButtonDblClk();
}

void CBooleanView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    OnRButtonDown();
}
