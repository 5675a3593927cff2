/*
 * Shows the rows of AppInstrListRows as a two-column list above OK and Cancel, which end the
 * dialog as accepted or rejected. The constructor fills the list once.
 */
#include "il/ui/AppInstrListDlg.h"

#include "app/ui/UiText.h"
#include "il/AppInstrList.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

CAppInstrListDlg::CAppInstrListDlg(QWidget* parent) : QDialog(parent)
{
    m_pList = new QTreeWidget(this);
    m_pList->setColumnCount(2);
    m_pList->setHeaderLabels({LoadQString(kStrAppInstrNumber), LoadQString(kStrAppInstrName)});
    m_pList->setRootIsDecorated(false);
    for (const AppInstrListRow& row : AppInstrListRows()) {
        // The sizes are passed along so that each text ends by its length, not at a terminating
        // null.
        m_pList->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QString::fromLatin1(row.number.data(), static_cast<int>(row.number.size())),
                        QString::fromLatin1(row.mnemonic.data(), static_cast<int>(row.mnemonic.size()))}));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAppInstrListDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAppInstrListDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addWidget(buttons);
    // Sized first, since the column width below is taken from it: 300 / 3 gives 100.
    resize(300, 420);
    // The number takes a third of the width, the name the rest.
    m_pList->header()->resizeSection(0, width() / 3);
}
