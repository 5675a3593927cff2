/*
 * Runs the value-table window and its row dialog as views of their models: an action goes to the
 * model, and the controls are then filled again from it. While the table runs, a timer refreshes
 * the values. OnStart, OnSetElement and RunRowDialog pause the model around their modal dialogs,
 * since the timer goes on ticking inside them. OK and Cancel tell the model first, then pass
 * through Close, which reports the window to its owner. The row dialog works on a model of its
 * own, copied back on OK alone.
 */
#include "monitor/ui/ValueTableDlg.h"

#include "app/MainFrameState.h"
#include "app/ui/ResourceMenus.h"
#include "app/ui/UiText.h"
#include "document/ui/ModelDialogs.h"
#include "monitor/ElementSetDlgModel.h"
#include "monitor/ui/LimitScrollListCtrl.h"

#include <QButtonGroup>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kRefreshMs = 1000;
constexpr int kStartButton = 64119;
constexpr int kStopButton = 64120;
constexpr int kSetElementButton = 64121;
constexpr int kKindLabel = 64641;
constexpr int kStrValueTableTitle = 64760;
constexpr int kStrAddPage = 64761;
constexpr int kStrDeletePage = 64762;
constexpr int kStrPageLabel = 64763;
constexpr int kStrRowDialogTitle = 64764;
constexpr int kStrElementLabel = 64765;
constexpr int kStrFormatGroup = 64766;
constexpr int kStrOneBit = 64767;
constexpr int kStrUnsigned = 64768;
constexpr int kStrSigned = 64769;
// Column 0 is hidden; 1 to 3 hold the element, the width and the value. The text array in FillList
// follows the same order.
constexpr int kListColumns = 4;

} // namespace

void CPageComboBox::showPopup()
{
    // Sent before the popup opens, so a directly connected slot can still refill the items that it
    // will show.
    emit aboutToDropDown();
    QComboBox::showPopup();
}

// --- The window ------------------------------------------------------------------

CValueTableDlg::CValueTableDlg(CMainFrameState& frame, QWidget* parent)
    : QDialog(parent), m_frame(frame), m_model(frame)
{
    setWindowTitle(LoadQString(kStrValueTableTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QHBoxLayout;
    m_pPageCombo = new CPageComboBox(this);
    m_pPageCombo->setMinimumContentsLength(4);
    auto* addPage = new QPushButton(LoadQString(kStrAddPage), this);
    auto* deletePage = new QPushButton(LoadQString(kStrDeletePage), this);
    pages->addWidget(new QLabel(LoadQString(kStrPageLabel), this));
    pages->addWidget(m_pPageCombo);
    pages->addWidget(addPage);
    pages->addWidget(deletePage);
    pages->addStretch(1);
    layout->addLayout(pages);

    m_pRows = new QStandardItemModel(0, kListColumns, this);
    m_pRows->setHorizontalHeaderLabels({QString(), LoadQString(kStrValueTableElement),
                                        LoadQString(kStrValueTableWidth), LoadQString(kStrValueTableValue)});
    m_pList = new CLimitScrollListCtrl(this);
    m_pList->setModel(m_pRows);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setShowGrid(true);
    m_pList->verticalHeader()->hide();
    m_pList->verticalHeader()->setDefaultSectionSize(m_pList->fontMetrics().height() + 4);
    m_pList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pList->setColumnHidden(0, true);
    m_pList->horizontalHeader()->setStretchLastSection(true);
    m_pList->setMinimumSize(420, 300);
    // The column widths depend on the viewport, which is narrower than the list by its frame and
    // scroll bar, so its resize events are the ones watched.
    m_pList->viewport()->installEventFilter(this);
    layout->addWidget(m_pList, 1);

    auto* buttons = new QHBoxLayout;
    auto* start = new QPushButton(LoadQString(kStartButton), this);
    auto* stop = new QPushButton(LoadQString(kStopButton), this);
    auto* set = new QPushButton(LoadQString(kSetElementButton), this);
    auto* box = MakeOkCancelButtons(this);
    for (QPushButton* button : {start, stop, set}) {
        // Push buttons in a dialog are auto-default, so Enter could press one of these while it
        // has the focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    buttons->addWidget(box);
    layout->addLayout(buttons);

    connect(start, &QPushButton::clicked, this, &CValueTableDlg::OnStart);
    connect(stop, &QPushButton::clicked, this, &CValueTableDlg::OnStop);
    connect(set, &QPushButton::clicked, this, &CValueTableDlg::OnSetElement);
    connect(addPage, &QPushButton::clicked, this, &CValueTableDlg::OnAddPage);
    connect(deletePage, &QPushButton::clicked, this, &CValueTableDlg::OnDeletePage);
    connect(m_pPageCombo, &QComboBox::activated, this, &CValueTableDlg::OnSelChangePage);
    connect(m_pPageCombo, &CPageComboBox::aboutToDropDown, this, &CValueTableDlg::FillPageCombo);
    connect(m_pList, &QAbstractItemView::doubleClicked, this, &CValueTableDlg::OnDblClkList);
    connect(m_pList, &CLimitScrollListCtrl::rightButtonPressed, this, &CValueTableDlg::ShowContextMenu);
    connect(&m_timer, &QTimer::timeout, this, &CValueTableDlg::RefreshNow);

    ResetRows();
    FillPageCombo();
    resize(520, 420);
}

bool CValueTableDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList->viewport() && event->type() == QEvent::Resize) {
        // The element and the width a quarter of the list each; the value the rest.
        const int width = m_pList->viewport()->width();
        // The value column gets its width from the stretched last section: a viewport 400 wide
        // gives 100, 100 and 200.
        m_pList->setColumnWidth(1, width / 4);
        m_pList->setColumnWidth(2, width / 4);
    }
    return QDialog::eventFilter(watched, event);
}

CValueTableDlg::~CValueTableDlg()
{
    // Destroyed without OK or Cancel (the frame closing): only the refresh
    // ends; the page keeps its in-use flag, as the frame goes too.
    m_timer.stop();
    // After OK or Cancel the model has already had its OnOK or OnCancel, so OnDestroy is left for
    // the other ways out.
    if (!m_bClosed) {
        m_model.OnDestroy();
    }
}

int CValueTableDlg::SelectedRow() const
{
    // Single selection gives at most one row; -1 stands for none, and callers must check it before
    // using it as an index.
    const QModelIndexList rows = m_pList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CValueTableDlg::ResetRows()
{
    // Emptying the rows first drops the old page's cells and its selection. The count set next is
    // one more than the page's rows; FillList adjusts it if ListRows gives another number.
    m_pRows->setRowCount(0);
    m_pRows->setRowCount(static_cast<int>(m_model.WorkingPage().m_rows.size()) + 1);
    FillList();
}

void CValueTableDlg::FillList()
{
    // Repainting is held back until all the cells are written, so a refresh appears in one step.
    m_pList->setUpdatesEnabled(false);
    const std::vector<CValueTableDlgModel::ListRow> rows = m_model.ListRows();
    if (m_pRows->rowCount() != static_cast<int>(rows.size())) {
        m_pRows->setRowCount(static_cast<int>(rows.size()));
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int at = static_cast<int>(row);
        const std::array<const std::string*, 3> texts = {&rows[row].element, &rows[row].width, &rows[row].value};
        for (int column = 1; column < kListColumns; ++column) {
            const QString text = ToQString(*texts[static_cast<std::size_t>(column - 1)]);
            // Existing cells are kept and changed just where the text differs. A refresh therefore
            // leaves the selection alone and causes no needless repaints.
            if (QStandardItem* cell = m_pRows->item(at, column)) {
                if (cell->text() != text) {
                    cell->setText(text);
                }
            } else {
                m_pRows->setItem(at, column, new QStandardItem(text));
            }
        }
    }
    m_pList->setUpdatesEnabled(true);
}

void CValueTableDlg::FillPageCombo()
{
    // Clearing and refilling change the current index several times; the blocker keeps those
    // signals from reaching a slot.
    const QSignalBlocker quiet(m_pPageCombo);
    m_pPageCombo->clear();
    for (const std::string& number : m_model.PageNumbers()) {
        m_pPageCombo->addItem(ToQString(number));
    }
    // The box shows the model's page, whatever was selected in it before.
    m_pPageCombo->setCurrentIndex(static_cast<int>(m_model.Page()));
}

void CValueTableDlg::ShowMessage(const std::string& text)
{
    if (!text.empty()) {
        QMessageBox::information(this, windowTitle(), ToQString(text));
    }
}

void CValueTableDlg::OnStart()
{
    // The password dialog is modal: no refresh inside it.
    m_model.SetPaused(true);
    const bool started = m_model.OnStart();
    m_model.SetPaused(false);
    // Starting again while the timer runs leaves its current interval alone.
    if (started && !m_timer.isActive()) {
        m_timer.start(kRefreshMs);
    }
}

void CValueTableDlg::OnStop()
{
    m_model.OnStop();
    m_timer.stop();
}

void CValueTableDlg::RefreshNow()
{
    if (m_model.OnTimer()) {
        FillList();
    }
    // Checked after OnTimer, because the table may have stopped running during it; the timer then
    // ends too.
    if (!m_model.IsRunning()) {
        m_timer.stop();
    }
}

void CValueTableDlg::OnSetElement()
{
    // The password and the set dialog are modal: no refresh inside them.
    m_model.SetPaused(true);
    // The password comes first; when it is refused the set dialog does not open.
    if (m_model.CheckSetPassword() && m_frame.m_pElementSetDialog != nullptr) {
        std::string bit;
        std::string word;
        const int row = SelectedRow();
        if (row >= 0) {
            // The selected row's element is handed on as a bit or a word; without a selection both
            // texts stay empty.
            CValueTableDlgModel::ElementForSetDialog(FromQString(m_pRows->index(row, 1).data().toString()), bit,
                                                     word);
        }
        m_frame.m_pElementSetDialog->OpenElementSet(bit, word);
    }
    m_model.SetPaused(false);
}

void CValueTableDlg::OnAddPage()
{
    m_model.OnAddPage();
    FillPageCombo();
}

void CValueTableDlg::OnDeletePage()
{
    const std::string refused = m_model.OnDeletePage();
    // Filled before the message, so the box already agrees with the model while the message is
    // open.
    FillPageCombo();
    ShowMessage(refused);
}

void CValueTableDlg::OnSelChangePage(int index)
{
    if (index < 0) {
        return;
    }
    const std::size_t before = m_model.Page();
    const std::string refused = m_model.OnSelChangePage(static_cast<std::size_t>(index));
    // A refusal is told by an unchanged page together with a text. Choosing the current page again
    // without a text goes on and rebuilds the list.
    if (m_model.Page() == before && !refused.empty()) {
        const QSignalBlocker quiet(m_pPageCombo);
        // The user's choice has already changed the box, so it is put back to the page that is
        // still shown.
        m_pPageCombo->setCurrentIndex(static_cast<int>(before));
        ShowMessage(refused);
        return;
    }
    ResetRows();
}

bool CValueTableDlg::RunRowDialog(ValueTableRow& row)
{
    CValueTableRowDlgModel model(m_frame.m_bJQXModel.load() != 0);
    model.m_strElement = row.element;
    model.m_nWidth = row.width;
    model.m_nFormat = row.format;
    // Set before the dialog is built and cleared as soon as it ends, on OK and on Cancel alike.
    m_model.SetPaused(true);
    CValueTableRowDlg dialog(model, this);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    m_model.SetPaused(false);
    // On Cancel the caller's row stays untouched, so a false result means that there is nothing to
    // store.
    if (chosen) {
        row.element = model.m_strElement;
        row.width = model.m_nWidth;
        row.format = model.m_nFormat;
    }
    return chosen;
}

void CValueTableDlg::OnAddRow()
{
    ValueTableRow row;
    if (RunRowDialog(row)) {
        m_model.AddRow(row);
        FillList();
    }
}

void CValueTableDlg::OnDeleteRow()
{
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    if (m_model.DeleteRow(row)) {
        // Takes out the deleted row itself, so the rows below move up with their cells. Left to
        // FillList, the last row would be cut and the texts rewritten upwards.
        m_pRows->removeRow(row);
    }
    FillList();
}

void CValueTableDlg::OnDblClkList()
{
    // A double click sets the element's value while the table runs, and edits the row when it is
    // stopped.
    if (m_model.IsRunning()) {
        OnSetElement();
        return;
    }
    const int selected = SelectedRow();
    // Guards the index into m_rows below: the list can have a selected row that is not one of the
    // page's, or no selection at all.
    if (!m_model.IsPageRow(selected)) {
        return;
    }
    // A copy is edited; the page changes through SetRow, after OK.
    ValueTableRow row = m_model.WorkingPage().m_rows[static_cast<std::size_t>(selected)];
    if (RunRowDialog(row)) {
        m_model.SetRow(selected, row);
    }
    FillList();
}

QMenu* CValueTableDlg::MakeContextMenu()
{
    QMenu* menu = MakeResourcePopup(kMenuValueTable, this);
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == kCmdAddRow) {
            // Queued, so the menu has finished with the click before the handler opens its modal
            // dialog.
            connect(action, &QAction::triggered, this, &CValueTableDlg::OnAddRow, Qt::QueuedConnection);
        } else if (action->data().toInt() == kCmdDeleteRow) {
            connect(action, &QAction::triggered, this, &CValueTableDlg::OnDeleteRow, Qt::QueuedConnection);
        }
    }
    return menu;
}

void CValueTableDlg::ShowContextMenu(const QPoint& globalPoint)
{
    QMenu* menu = MakeContextMenu();
    // popup returns at once, so the menu has to delete itself when it closes; it must not be
    // deleted here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPoint);
}

void CValueTableDlg::mousePressEvent(QMouseEvent* event)
{
    // Covers right presses outside the list. The list accepts its own and reports them by signal,
    // so one press does not open two menus.
    if (event->button() == Qt::RightButton) {
        ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    QDialog::mousePressEvent(event);
}

void CValueTableDlg::Close()
{
    m_timer.stop();
    // Tells the destructor that the model has been closed properly.
    m_bClosed = true;
    // The object must outlive this signal, because accept and reject still call QDialog
    // afterwards. A slot may schedule the deletion with deleteLater but must not delete the window
    // directly.
    emit closedWindow(this);
}

void CValueTableDlg::accept()
{
    m_model.OnOK();
    Close();
    QDialog::accept();
}

void CValueTableDlg::reject()
{
    m_model.OnCancel();
    Close();
    QDialog::reject();
}

// --- The row dialog --------------------------------------------------------------

CValueTableRowDlg::CValueTableRowDlg(CValueTableRowDlgModel& model, QWidget* parent)
    : QDialog(parent), m_model(model)
{
    setWindowTitle(LoadQString(kStrRowDialogTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_pKind = new QComboBox(this);
    // One entry for each letter of the zero-terminated string, so an entry's index is the model's
    // m_nKind.
    for (const char* letter = CValueTableRowDlgModel::KindLetters(); *letter != '\0'; ++letter) {
        m_pKind->addItem(QString(QChar::fromLatin1(*letter)));
    }
    m_pElement = new QComboBox(this);
    m_pElement->setMaxVisibleItems(20);
    grid->addWidget(new QLabel(LoadQString(kKindLabel), this), 0, 0);
    grid->addWidget(m_pKind, 0, 1);
    grid->addWidget(new QLabel(LoadQString(kStrElementLabel), this), 1, 0);
    grid->addWidget(m_pElement, 1, 1);
    layout->addLayout(grid);

    auto* options = new QHBoxLayout;
    auto* widths = new QGroupBox(LoadQString(kStrValueTableWidth), this);
    auto* widthLayout = new QVBoxLayout(widths);
    m_pWidths = new QButtonGroup(this);
    // The ids count from 0 in the order of the texts and are the values of m_nWidth, so the third
    // button stands for 2. Reordering the texts would change what a stored width means.
    int id = 0;
    for (const int text : {kStrOneBit, int(kStrWidth16), int(kStrWidth32)}) {
        auto* button = new QRadioButton(LoadQString(text), widths);
        m_pWidths->addButton(button, id++);
        widthLayout->addWidget(button);
    }
    auto* formats = new QGroupBox(LoadQString(kStrFormatGroup), this);
    auto* formatLayout = new QVBoxLayout(formats);
    m_pFormats = new QButtonGroup(this);
    // The same holds for m_nFormat, with ids 0 to 3.
    id = 0;
    for (const int text : {int(kStrRadixHex), kStrUnsigned, kStrSigned, int(kStrWidthFloat)}) {
        auto* button = new QRadioButton(LoadQString(text), formats);
        m_pFormats->addButton(button, id++);
        formatLayout->addWidget(button);
    }
    options->addWidget(widths);
    options->addWidget(formats);
    layout->addLayout(options);
    layout->addWidget(MakeOkCancelButtons(this));

    // The caller has filled in the row's element, width and format. The model prepares its state
    // from them before the controls are first filled.
    m_model.OnInitDialog();
    ShowModel();
    m_pKind->setFocus();

    connect(m_pKind, &QComboBox::activated, this, [this](int kind) {
        // The model takes over what is on screen before the kind changes; otherwise ShowModel
        // would put older width and format choices back.
        TakeControls();
        m_model.OnKindChange(kind);
        ShowModel();
    });
    connect(m_pWidths, &QButtonGroup::idClicked, this, [this](int width) {
        // The width decides which options can be chosen, so the enabling is renewed; the element
        // list need not be rebuilt.
        m_model.m_nWidth = width;
        ShowEnabling();
    });
}

void CValueTableRowDlg::ShowModel()
{
    m_pKind->setCurrentIndex(m_model.m_nKind);
    {
        const QSignalBlocker quiet(m_pElement);
        m_pElement->clear();
        QStringList elements;
        for (const std::string& element : m_model.Elements()) {
            elements << ToQString(element);
        }
        m_pElement->addItems(elements);
        m_pElement->setCurrentIndex(m_model.m_nElementIndex);
    }
    // Options outside the groups' ranges leave nothing checked.
    for (QButtonGroup* group : {m_pWidths, m_pFormats}) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while both groups are cleared.
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons()) {
            button->setChecked(false);
        }
        group->setExclusive(true);
    }
    if (QAbstractButton* width = m_pWidths->button(m_model.m_nWidth)) {
        width->setChecked(true);
    }
    if (QAbstractButton* format = m_pFormats->button(m_model.m_nFormat)) {
        format->setChecked(true);
    }
    ShowEnabling();
}

void CValueTableRowDlg::ShowEnabling()
{
    for (QAbstractButton* button : m_pWidths->buttons()) {
        button->setEnabled(m_model.IsWidthEnabled(m_pWidths->id(button)));
    }
    for (QAbstractButton* button : m_pFormats->buttons()) {
        button->setEnabled(m_model.IsFormatEnabled(m_pFormats->id(button)));
    }
}

void CValueTableRowDlg::TakeControls()
{
    m_model.m_nKind = m_pKind->currentIndex();
    m_model.m_nElementIndex = m_pElement->currentIndex();
    // checkedId gives -1 when nothing is checked, so the model can receive -1 for the width or the
    // format.
    m_model.m_nWidth = m_pWidths->checkedId();
    m_model.m_nFormat = m_pFormats->checkedId();
}

void CValueTableRowDlg::accept()
{
    TakeControls();
    // When the model refuses the input, the dialog stays open with the entries as they are.
    if (m_model.OnOK()) {
        QDialog::accept();
    }
}
