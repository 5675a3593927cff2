/*
 * Shows two instruction lists next to each other and passes a chosen project row on as a line
 * number. The constructor builds both tables once through MakeList, from rows the model prepares.
 * An event filter on each viewport turns a wheel move over either list into the same step for
 * both. The button and a double-click in the project list both end in GoToRow, which asks the
 * model for the line. The dialog keeps only a reference to the result, which must outlive it.
 */
#include "document/ui/CompareResultDlg.h"

#include "app/ui/UiText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

namespace {

enum CompareDialogTextId : int32_t {
    kStrCompareTitle = 63472,
    kStrProjectSide = 63473,
    kStrPlcSide = 63474,
    kStrGoTo = 63475,
};

const QColor kDifferentText(255, 0, 0);

} // namespace

CCompareResultDlg::CCompareResultDlg(const CCompareResultDlgModel& result, std::function<void(int32_t)> goToLine,
                                     QWidget* parent)
    : QDialog(parent), m_result(result), m_goToLine(std::move(goToLine)) {
    setWindowTitle(LoadQString(kStrCompareTitle));
    auto* layout = new QGridLayout(this);
    m_projectList = MakeList(result.m_projectLines);
    m_plcList = MakeList(result.m_plcLines);
    layout->addWidget(new QLabel(LoadQString(kStrProjectSide), this), 0, 0);
    layout->addWidget(new QLabel(LoadQString(kStrPlcSide), this), 0, 1);
    layout->addWidget(m_projectList, 1, 0);
    layout->addWidget(m_plcList, 1, 1);
    m_pResult = new QLabel(LoadQString(result.ResultTextId()), this);
    layout->addWidget(m_pResult, 2, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_pGoTo = buttons->addButton(LoadQString(kStrGoTo), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons, 2, 1);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pGoTo, &QPushButton::clicked, this, &CCompareResultDlg::OnGoToLine);
    connect(m_projectList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { GoToRow(row); });
    resize(640, 480);
}

QTableWidget* CCompareResultDlg::MakeList(const IlLines& lines) {
    auto* list = new QTableWidget(this);
    list->setColumnCount(2);
    list->setHorizontalHeaderLabels({LoadQString(kStrStepColumn), LoadQString(kStrInstructionColumn)});
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes one scroll bar unit one row, the unit eventFilter adds its wheel step in.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setColumnWidth(0, 70);
    const std::vector<CompareRow> rows = CCompareResultDlgModel::Rows(lines);
    list->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        for (int column = 0; column < 2; ++column) {
            const std::string& text = column == 0 ? rows[r].strStep : rows[r].strText;
            auto* item = new QTableWidgetItem(ProjectToQString(text));
            // Text and background colours are both set outright, so the rows look the same under
            // any palette.
            item->setForeground(rows[r].bRed ? kDifferentText : QColor(Qt::black));
            item->setBackground(Qt::white);
            item->setToolTip(item->text());
            list->setItem(row, column, item);
        }
    }
    list->viewport()->installEventFilter(this);
    return list;
}

bool CCompareResultDlg::eventFilter(QObject* watched, QEvent* event) {
    // The type test comes first: the filter is installed while MakeList still runs, so other
    // events can come in before both list pointers are set.
    if (event->type() == QEvent::Wheel &&
        (watched == m_projectList->viewport() || watched == m_plcList->viewport())) {
        // Both lists move one row for any turn, so they stay in step.
        const int rows = CCompareResultDlgModel::WheelRows(static_cast<QWheelEvent*>(event)->angleDelta().y());
        for (QTableWidget* list : {m_projectList, m_plcList}) {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + rows);
        }
        // True stops the event here; otherwise the list under the pointer would also scroll by
        // itself and get ahead of its neighbour.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CCompareResultDlg::OnGoToLine() {
    // Whole rows are selected, one at a time, so the selected items share a row and the first is
    // enough. Without a selection nothing happens.
    const QList<QTableWidgetItem*> selected = m_projectList->selectedItems();
    if (!selected.isEmpty()) {
        GoToRow(selected.front()->row());
    }
}

void CCompareResultDlg::GoToRow(int row) {
    // No line for the row, or an empty callback, means no jump. The dialog stays open after a jump
    // too.
    const std::optional<int32_t> line = m_result.GlobalLineOfRow(row);
    if (line && m_goToLine) {
        m_goToLine(*line);
    }
}
