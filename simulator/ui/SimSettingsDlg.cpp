/*
 * Lets the user edit a list of simulator rules, which the caller reads from the model once the
 * dialog is accepted. The dialog works on its own model: a change in a page field emits edited,
 * which takes the whole page and applies it to the selected rule. Adding, deleting and refusing go
 * through the model first, then RebuildTree makes the tree anew and ShowSelection marks the
 * selected item and fills the page. That order matters, because both read the selection from the
 * model.
 */
#include "simulator/ui/SimSettingsDlg.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/UiText.h"
#include "document/ui/ModelDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum SimDialogStringId : int32_t {
    kStrAppTitle = 61440,
    kStrOk = 63118,
    kStrConditionA = 63900,
    kStrConditionB = 63901,
    kStrElement = 63902,
    kStrValue = 63903,
    kStrWidth = 63904,
    kStrWidthBit = 63905,
    kStrWidthWord = 63412,   // "16位"
    kStrWidthDword = 63413,  // "32位"
    kStrDelay = 63906,
    kStrAction = 63907,
    kStrAddRule = 63908,
    kStrDeleteRule = 63909,
    kStrRulePage = 63910,
    kStrUseB = 63911,
};

// The list index is the coded width: 0 a bit, 1 a word of 16 bits, 2 a double word of 32. Show and
// Take pass that index through unchanged, so the order of the ids must stay.
QComboBox* WidthCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (int32_t id : {kStrWidthBit, kStrWidthWord, kStrWidthDword}) {
        combo->addItem(LoadQString(id));
    }
    return combo;
}

// One condition or the action: element, value and width in a group.
QGroupBox* FieldGroup(QWidget* parent, const QString& title, QLineEdit*& element, QLineEdit*& value,
                      QComboBox*& width)
{
    auto* group = new QGroupBox(title, parent);
    auto* form = new QFormLayout(group);
    element = new QLineEdit(group);
    element->setMaxLength(static_cast<int>(SimRule::kTextSize));
    value = new QLineEdit(group);
    width = WidthCombo(group);
    form->addRow(LoadQString(kStrElement), element);
    form->addRow(LoadQString(kStrValue), value);
    form->addRow(LoadQString(kStrWidth), width);
    return group;
}

// Blanks around the text are dropped, so a field of blanks reads as empty.
std::string FieldText(const QLineEdit* edit) { return FromQString(edit->text().trimmed()); }

} // namespace

// --- The rule page -------------------------------------------------------------

CSimRulePageDlg::CSimRulePageDlg(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FieldGroup(this, LoadQString(kStrConditionA), m_pElementA, m_pValueA, m_pWidthA));
    m_pUseB = new QCheckBox(LoadQString(kStrUseB), this);
    layout->addWidget(m_pUseB);
    layout->addWidget(FieldGroup(this, LoadQString(kStrConditionB), m_pElementB, m_pValueB, m_pWidthB));
    auto* delay = new QFormLayout;
    m_pDelay = new QLineEdit(this);
    delay->addRow(LoadQString(kStrDelay), m_pDelay);
    layout->addLayout(delay);
    layout->addWidget(FieldGroup(this, LoadQString(kStrAction), m_pActionElement, m_pActionValue, m_pWidthAction));
    layout->addStretch(1);

    // textEdited, activated and clicked fire for the user's actions and not for setText,
    // setCurrentIndex or setChecked. So Show can fill the fields one by one without edited writing
    // a half-filled page back into the rule.
    for (QLineEdit* edit : {m_pElementA, m_pValueA, m_pElementB, m_pValueB, m_pDelay, m_pActionElement,
                            m_pActionValue}) {
        connect(edit, &QLineEdit::textEdited, this, &CSimRulePageDlg::edited);
    }
    for (QComboBox* combo : {m_pWidthA, m_pWidthB, m_pWidthAction}) {
        connect(combo, &QComboBox::activated, this, &CSimRulePageDlg::edited);
    }
    connect(m_pUseB, &QCheckBox::clicked, this, [this](bool on) {
        EnableB(on);
        emit edited();
    });
}

void CSimRulePageDlg::Show(const SimRulePageTexts& page)
{
    m_pElementA->setText(ToQString(page.elementA));
    m_pValueA->setText(ToQString(page.valueA));
    m_pWidthA->setCurrentIndex(page.widthA);
    m_pUseB->setChecked(page.useB);
    m_pElementB->setText(ToQString(page.elementB));
    m_pValueB->setText(ToQString(page.valueB));
    m_pWidthB->setCurrentIndex(page.widthB);
    m_pDelay->setText(ToQString(page.delayMs));
    m_pActionElement->setText(ToQString(page.actionElement));
    m_pActionValue->setText(ToQString(page.actionValue));
    m_pWidthAction->setCurrentIndex(page.widthAction);
    // setChecked does not emit clicked, so the B fields have to be switched here as well.
    EnableB(page.useB);
}

// The B fields are read even while the box is off, so their texts go along with useB false and are
// not blanked.
SimRulePageTexts CSimRulePageDlg::Take() const
{
    SimRulePageTexts page;
    page.elementA = FieldText(m_pElementA);
    page.valueA = FieldText(m_pValueA);
    page.widthA = m_pWidthA->currentIndex();
    page.useB = m_pUseB->isChecked();
    page.elementB = FieldText(m_pElementB);
    page.valueB = FieldText(m_pValueB);
    page.widthB = m_pWidthB->currentIndex();
    page.delayMs = FieldText(m_pDelay);
    page.actionElement = FieldText(m_pActionElement);
    page.actionValue = FieldText(m_pActionValue);
    page.widthAction = m_pWidthAction->currentIndex();
    return page;
}

void CSimRulePageDlg::EnableB(bool on)
{
    for (QWidget* field : std::initializer_list<QWidget*>{m_pElementB, m_pValueB, m_pWidthB}) {
        field->setEnabled(on);
    }
}

// --- The dialog ------------------------------------------------------------------

CSimSettingsDlg::CSimSettingsDlg(std::vector<SimRule> rules, bool jqxModel, QWidget* parent)
    : QDialog(parent), m_model(std::move(rules), jqxModel)
{
    setWindowTitle(LoadQString(kStrSimSettingsRoot));
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_pTree = new CCJTreeCtrl(this);
    m_pTree->setMinimumWidth(160);
    left->addWidget(m_pTree, 1);
    auto* add = new QPushButton(LoadQString(kStrAddRule), this);
    auto* remove = new QPushButton(LoadQString(kStrDeleteRule), this);
    left->addWidget(add);
    left->addWidget(remove);
    body->addLayout(left);
    m_pTab = new QTabWidget(this);
    // Made without a parent; addTab gives it to the tab widget, which then owns it.
    m_pPage = new CSimRulePageDlg;
    m_pTab->addTab(m_pPage, LoadQString(kStrRulePage));
    body->addWidget(m_pTab, 1);
    layout->addLayout(body, 1);
    layout->addWidget(MakeOkCancelButtons(this));

    connect(add, &QPushButton::clicked, this, &CSimSettingsDlg::OnAddRule);
    connect(remove, &QPushButton::clicked, this, &CSimSettingsDlg::OnDeleteRule);
    connect(m_pTree, &CCJTreeCtrl::rowPressed, this,
            [this](TreeItem* item) { OnRuleItemClicked(m_pTree->Items().GetItemData(item)); });
    // Edits go into the selected rule as they are typed; a number that does
    // not read yet waits for OK, which names it.
    connect(m_pPage, &CSimRulePageDlg::edited, this, [this] { m_model.ApplyPage(m_pPage->Take()); });

    RebuildTree();
    ShowSelection();
    if (!m_model.Rules().empty()) {
        m_pTree->setFocus();
    }
}

void CSimSettingsDlg::RebuildTree()
{
    CTreeItems& items = m_pTree->Items();
    items.DeleteAllItems();
    TreeItem* root = items.InsertItem(FromQString(LoadQString(kStrSimSettingsRoot)), platform::CodePage::Gbk, 0);
    TreeItem* selected = root;
    const std::string prefix = FromQString(LoadQString(kStrSimRuleItem));
    for (size_t i = 0; i < m_model.Rules().size(); ++i) {
        const auto number = static_cast<int32_t>(i + 1);
        TreeItem* item = items.InsertItem(prefix + std::to_string(number), platform::CodePage::Gbk, number, root);
        // The root stays selected when no number matches. With three rules and selection 2, the
        // second pass picks item 2 and the third keeps it.
        selected = number == m_model.Selection() ? item : selected;
    }
    items.Expand(root);
    items.SelectItem(selected);
}

void CSimSettingsDlg::ShowSelection()
{
    CTreeItems& items = m_pTree->Items();
    // The walk goes from the root to its first child and then along the siblings: with two rules
    // it meets the item data 0, 1 and 2 and then ends at null.
    for (TreeItem* item = items.GetRootItem(); item != nullptr;
         item = item == items.GetRootItem() ? items.GetChildItem(item) : items.GetNextSiblingItem(item)) {
        if (items.GetItemData(item) == m_model.Selection()) {
            items.SelectItem(item);
            break;
        }
    }
    const SimRule* rule = m_model.SelectedRule();
    // Without a selected rule the page has nothing to show, so the whole tab is hidden.
    m_pTab->setVisible(rule != nullptr);
    if (rule != nullptr) {
        m_pPage->Show(CSimSettingsDlgModel::ShowRule(*rule));
    }
}

void CSimSettingsDlg::OnAddRule()
{
    // A message other than 0 is a refusal: it is shown, and the tree and page stay as they are.
    if (const int32_t message = m_model.AddRule(); message != 0) {
        ShowDialogMessage(this, message);
        return;
    }
    RebuildTree();
    ShowSelection();
}

void CSimSettingsDlg::OnDeleteRule()
{
    // The result is ignored: a number that does not read must not stop the deletion.
    m_model.ApplyPage(m_pPage->Take());
    if (!m_model.IsRuleSelected()) {
        return;
    }
    m_model.DeleteSelectedRule();
    RebuildTree();
    ShowSelection();
}

void CSimSettingsDlg::OnRuleItemClicked(int32_t item)
{
    m_model.Select(item);
    ShowSelection();
}

// Puts the arguments in place of the %d marks from left to right: "%d to %d" with 3 and 10 becomes
// "3 to %d", then "3 to 10". Arguments beyond the marks are dropped, and marks beyond the
// arguments stay.
void CSimSettingsDlg::Refuse(int32_t message, const std::vector<int32_t>& arguments)
{
    QString text = LoadQString(message);
    for (int32_t argument : arguments) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at < 0) {
            break;
        }
        text.replace(at, 2, QString::number(argument));
    }
    QMessageBox box(QMessageBox::Warning, LoadQString(kStrAppTitle), text, QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(LoadQString(kStrOk));
    box.exec();
}

// Closes the dialog only when both checks pass; each early return leaves it open. The selected
// rule's page is applied once more, this time with its message looked at, since the edits while
// typing ignore it.
void CSimSettingsDlg::accept()
{
    if (m_model.IsRuleSelected()) {
        if (const int32_t message = m_model.ApplyPage(m_pPage->Take()); message != 0) {
            Refuse(message, {CSimSettingsDlgModel::kLongestDelayMs});
            return;
        }
    }
    SimSettingsRefusal refusal;
    if (!m_model.Accept(refusal)) {
        // The refused rule is selected and shown before the message, whose exec blocks until it is
        // closed, so the user sees the fields it speaks of.
        m_model.Select(refusal.rule);
        RebuildTree();
        ShowSelection();
        Refuse(refusal.message, refusal.arguments);
        return;
    }
    QDialog::accept();
}
