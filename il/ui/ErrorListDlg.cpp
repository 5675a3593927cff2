/*
 * Shows the texts of an error-list model as a flat one-column list and hands the index of a
 * clicked row back to the model. The rows are filled once, in the constructor, so later changes to
 * the model's texts do not reach an open dialog.
 */
#include "il/ui/ErrorListDlg.h"

#include "app/ui/UiText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kReasonWidth = 300;

} // namespace

CErrorListDlg::CErrorListDlg(CErrorListModel& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    m_pList = new QTreeWidget(this);
    m_pList->setColumnCount(1);
    m_pList->setHeaderLabels({LoadQString(CErrorListModel::kStrReasonColumn)});
    m_pList->setRootIsDecorated(false);
    m_pList->header()->resizeSection(0, kReasonWidth);
    for (const std::string& text : model.m_texts)
        m_pList->addTopLevelItem(new QTreeWidgetItem(QStringList{ToQString(text)}));
    connect(m_pList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Rows are added in the order of m_texts, so an item's top-level index is also its index
        // there.
        m_model.OnClickRow(m_pList->indexOfTopLevelItem(item));
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &CErrorListDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addWidget(buttons);
    resize(360, 300);
}
