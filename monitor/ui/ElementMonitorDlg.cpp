/*
 * Shows the model's rows in a table and keeps them current with a one-second timer. The widgets
 * hold only what the user typed or chose: TakeFields copies that into the model, the model acts on
 * it, and ShowState sets which controls are enabled and has the texts drawn again. While the timer
 * runs, each tick tells the model which rows are in view, refreshes it and announces the new
 * texts. The table adapter keeps a plain reference to the dialog's model, so it must not outlive
 * it.
 */
#include "monitor/ui/ElementMonitorDlg.h"

#include "app/MainFrameState.h"
#include "app/ui/UiText.h"
#include "ladder/LadderValueSource.h"
#include "monitor/ElementSetDlgModel.h"
#include "monitor/ui/LimitScrollListCtrl.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kRefreshMs = 1000;
constexpr int kStrElementMonitorTitle = 64118;
constexpr int kStrStartButton = 64119;
constexpr int kStrStopButton = 64120;
constexpr int kStrSetElementButton = 64121;
constexpr int kStrStartLabel = 64122;
constexpr int kStrFormatAscii = 64123;
constexpr int kStrFormatLabel = 64124;

} // namespace

// A valid parent would mean the children of a cell. A flat table has none, so the answer is 0
// there and the full row count only for the root.
int CMonitorRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.Rows().size());
}

int CMonitorRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : CElementMonitorDlgModel::kColumnCount;
}

QVariant CMonitorRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return ToQString(m_rows.Rows()[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())]);
    }
    // Columns 3 and up are aligned right. Qt expects the alignment flags in the variant as a plain
    // integer.
    if (role == Qt::TextAlignmentRole && index.column() >= 3) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant CMonitorRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= CElementMonitorDlgModel::kColumnCount) {
        return {};
    }
    return ToQString(m_rows.Titles()[static_cast<std::size_t>(section)]);
}

// The rows have already changed when this is called. The begin and end pair only tells the view to
// forget what it knew, which also clears its selection, so Start selects its row afterwards.
void CMonitorRowsModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// Announces every cell as changed without a reset, so selection and scroll position survive the
// tick. With no rows the last index would be built from row -1 and be invalid, hence the guard.
void CMonitorRowsModel::RefreshTexts()
{
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, CElementMonitorDlgModel::kColumnCount - 1));
    }
}

CElementMonitorDlg::CElementMonitorDlg(CMainFrameState& frame, QWidget* parent)
    : QDialog(parent), m_frame(frame), m_model(frame)
{
    setWindowTitle(LoadQString(kStrElementMonitorTitle));
    // Closing deletes the dialog, so it must be created with new, and pointers to it end with the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    m_pStart = new QLineEdit(this);
    m_pFormat = new QComboBox(this);
    // The order of the entries is the format number: TakeFields stores the index of the combo box,
    // so 0 is the first width, 2 is ASCII and 3 is float. The casts give the braced list one
    // element type.
    for (const int text : {int(kStrWidth16), int(kStrWidth32), kStrFormatAscii, int(kStrWidthFloat)}) {
        m_pFormat->addItem(LoadQString(text));
    }
    m_pDecimal = new QRadioButton(LoadQString(kStrRadixDecimal), this);
    m_pHex = new QRadioButton(LoadQString(kStrRadixHex), this);
    m_pDecimal->setChecked(true);
    auto* start = new QPushButton(LoadQString(kStrStartButton), this);
    auto* stop = new QPushButton(LoadQString(kStrStopButton), this);
    auto* set = new QPushButton(LoadQString(kStrSetElementButton), this);
    start->setDefault(true);
    controls->addWidget(new QLabel(LoadQString(kStrStartLabel), this));
    controls->addWidget(m_pStart);
    controls->addWidget(new QLabel(LoadQString(kStrFormatLabel), this));
    controls->addWidget(m_pFormat);
    controls->addWidget(m_pDecimal);
    controls->addWidget(m_pHex);
    controls->addWidget(start);
    controls->addWidget(stop);
    controls->addWidget(set);
    layout->addLayout(controls);

    m_pRows = new CMonitorRowsModel(m_model, this);
    m_pList = new CLimitScrollListCtrl(this);
    m_pList->setModel(m_pRows);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->verticalHeader()->hide();
    m_pList->verticalHeader()->setDefaultSectionSize(m_pList->fontMetrics().height() + 4);
    m_pList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pList->horizontalHeader()->setStretchLastSection(true);
    // Column 0 stays in the model but is not shown. Start therefore sets widths from column 1 on.
    m_pList->setColumnHidden(0, true);
    m_pList->setMinimumSize(620, 360);
    layout->addWidget(m_pList);
    ShowState();

    connect(start, &QPushButton::clicked, this, &CElementMonitorDlg::Start);
    connect(stop, &QPushButton::clicked, this, [this] {
        m_model.OnStop();
        m_timer.stop();
    });
    connect(set, &QPushButton::clicked, this, &CElementMonitorDlg::SetSelectedElement);
    connect(m_pList, &QTableView::doubleClicked, this, &CElementMonitorDlg::SetSelectedElement);
    // The model must have the new format before ShowRows builds texts from it, and ShowState then
    // updates the radix buttons that may depend on it.
    connect(m_pFormat, &QComboBox::currentIndexChanged, this, [this] {
        TakeFields();
        m_model.ShowRows();
        ShowState();
    });
    // One change of radix toggles both buttons, so this handler runs twice. Each run reads the
    // fields afresh, so the last one leaves the settled choice in the model.
    for (QRadioButton* radio : {m_pDecimal, m_pHex}) {
        connect(radio, &QRadioButton::toggled, this, [this] {
            TakeFields();
            m_model.ShowRows();
            ShowState();
        });
    }
    connect(&m_timer, &QTimer::timeout, this, &CElementMonitorDlg::RefreshNow);
}

CElementMonitorDlg::~CElementMonitorDlg()
{
    // The list and its rows read the model: they go before it does.
    m_timer.stop();
    // Left to Qt, the children would be deleted in the base class destructor, after m_model is
    // gone. Deleting a child here also takes it off its parent's list, so it is not deleted twice.
    // The view goes before the table it shows.
    delete m_pList;
    delete m_pRows;
}

void CElementMonitorDlg::TakeFields()
{
    m_model.m_strStart = FromQString(m_pStart->text());
    m_model.m_nFormat = m_pFormat->currentIndex();
    m_model.m_nRadix = m_pHex->isChecked() ? 1 : 0;
}

// A refusal is reported but does not end the method: the table is reset and the state shown either
// way, and IsRunning alone decides whether the timer starts.
void CElementMonitorDlg::Start()
{
    TakeFields();
    // A nonzero result is the id of the string that explains the refusal.
    if (const int32_t refused = m_model.OnStart(); refused != 0) {
        QMessageBox::warning(this, windowTitle(), LoadQString(refused));
    }
    m_pRows->Reset();
    const int widths = m_pList->viewport()->width();
    for (int column = 1; column < CElementMonitorDlgModel::kColumnCount - 1; ++column) {
        // Widths are given in fifths of the viewport: at 600 pixels an entry of 1 gives 120. The
        // last column is left out because it stretches.
        m_pList->setColumnWidth(column, widths * m_model.WidthFifths()[static_cast<std::size_t>(column)] / 5);
    }
    // A negative start row means there is nothing to select. The scroll bar counts in rows here,
    // so its value puts the start row at the top.
    if (m_model.StartRow() >= 0) {
        m_pList->selectRow(m_model.StartRow());
        m_pList->verticalScrollBar()->setValue(m_model.StartRow());
    }
    ShowState();
    // Starting an active timer would begin its interval again, so a second Start leaves the
    // running one alone.
    if (m_model.IsRunning() && !m_timer.isActive()) {
        m_timer.start(kRefreshMs);
    }
}

// Gives the model the first visible row and the number of rows that fit: 340 pixels at 20 per row
// make 17. An empty list yields row -1, raised to 0, and the height is at least 1 so the division
// is valid.
void CElementMonitorDlg::TellView()
{
    const int top = std::max(m_pList->rowAt(0), 0);
    const int rowHeight = std::max(m_pList->verticalHeader()->defaultSectionSize(), 1);
    m_model.SetView(top, m_pList->viewport()->height() / rowHeight);
}

void CElementMonitorDlg::RefreshNow()
{
    TellView();
    m_model.Refresh();
    m_pRows->RefreshTexts();
    // Asked after the refresh, since the model may have stopped during it.
    if (!m_model.IsRunning()) {
        m_timer.stop();
    }
}

void CElementMonitorDlg::ShowState()
{
    m_pFormat->setEnabled(m_model.IsFormatEnabled());
    m_pDecimal->setEnabled(m_model.IsRadixEnabled());
    m_pHex->setEnabled(m_model.IsRadixEnabled());
    m_pRows->RefreshTexts();
}

void CElementMonitorDlg::SetSelectedElement()
{
    const QModelIndexList rows = m_pList->selectionModel()->selectedRows();
    if (rows.isEmpty() || m_frame.m_pElementSetDialog == nullptr) {
        return;
    }
    const std::string element = m_model.RowElement(rows.front().row());
    if (element.empty()) {
        return;
    }
    // The first letter decides which fields are prefilled. C is in both sets, so such an element
    // fills both; D fills only the word field and X only the bit field. With any other letter the
    // dialog opens with both empty.
    const bool word = !element.empty() && std::string("CDTVZ").find(element[0]) != std::string::npos;
    const bool bit = !element.empty() && std::string("CMSTXY").find(element[0]) != std::string::npos;
    m_frame.m_pElementSetDialog->OpenElementSet(bit ? element : std::string(), word ? element : std::string());
}

void CElementMonitorDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the window; Enter starts it.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event without calling the base class keeps QDialog from its own handling,
        // which would reject the dialog on Escape.
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Start();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
