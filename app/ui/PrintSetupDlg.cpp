/*
 * Builds the print set-up sheet with its three pages, and the small dialog that picks what to
 * preview. The pages work on parts of the caller's model by reference, so the model must outlive
 * the dialog. Content and header or footer entries go to the model while the user works, but the
 * margins are read only when OK is pressed. Where a model can refuse an entry it returns a message
 * number, with 0 for success, and the dialog shows that message.
 */
#include "app/ui/PrintSetupDlg.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/UiText.h"
#include "document/ui/ModelDialogs.h"
#include "platform/Numbers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {

enum PrintDialogTextId : int32_t {
    kMsgEnterInteger = 61712,
    kStrElementCommentList = 62740,
    kStrParameterList = 62735,
    kStrSetupTitle = 63171,
    kStrCheckAll = 63172,
    kStrUncheckAll = 63173,
    kStrFirstStep = 63174,
    kStrLastStep = 63175,
    kStrApply = 63176,
    kStrPrinterSetup = 63177,
    kStrTopMargin = 63178,
    kStrBottomMargin = 63179,
    kStrLeftMargin = 63180,
    kStrRightMargin = 63181,
    kStrSlot = 63182,
    kStrSlotLeft = 63183,
    kStrSlotMiddle = 63184,
    kStrSlotRight = 63185,
    kStrHeader = 63186,
    kStrFooter = 63187,
    kStrContent = 63188,
    kStrText = 63189,
    kStrPreviewTitle = 63190,
    kStrProgram = 63191,
};

// The %g format drops trailing zeros: 2.0 shows as 2, and 1.5 as 1.5.
QString MarginText(float centimetres) { return QString::fromStdString(platform::Format("%g", centimetres)); }

// Blanks around the number are allowed; an empty result means the text is not a number.
std::optional<float> FieldFloat(const QLineEdit* edit) {
    return platform::ParseFloat(edit->text().trimmed().toStdString());
}

// Empty for text that is not an integer and for values outside 32 bits: 2147483648 is refused by
// the range test, so the cast never cuts a value.
std::optional<int32_t> FieldInt(const QLineEdit* edit) {
    const auto value = platform::ParseInteger(edit->text().trimmed().toStdString());
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*value);
}

} // namespace

// --- Content page ---------------------------------------------------------------------

CPrintContentPage::CPrintContentPage(CPrintContentModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* layout = new QHBoxLayout(this);
    m_pTree = new CCJTreeCtrl(this);
    m_pTree->SetCheckBoxes(true);
    m_pTree->Attach(&m_model.Tree());
    layout->addWidget(m_pTree, 1);

    auto* side = new QVBoxLayout;
    auto* checkAll = new QPushButton(LoadQString(kStrCheckAll), this);
    auto* uncheckAll = new QPushButton(LoadQString(kStrUncheckAll), this);
    side->addWidget(checkAll);
    side->addWidget(uncheckAll);
    auto* form = new QFormLayout;
    m_pFirst = new QLineEdit(this);
    m_pLast = new QLineEdit(this);
    form->addRow(LoadQString(kStrFirstStep), m_pFirst);
    form->addRow(LoadQString(kStrLastStep), m_pLast);
    side->addLayout(form);
    m_pApply = new QPushButton(LoadQString(kStrApply), this);
    side->addWidget(m_pApply);
    side->addStretch(1);
    layout->addLayout(side);

    connect(checkAll, &QPushButton::clicked, this, [this] { m_model.OnCheckAll(); });
    connect(uncheckAll, &QPushButton::clicked, this, [this] { m_model.OnUncheckAll(); });
    connect(m_pApply, &QPushButton::clicked, this, &CPrintContentPage::OnApplyRange);
    // A toggled check box and a pressed row take the same path. The model hears of the item first,
    // because ShowRange then reads the state that the click left behind.
    const auto clicked = [this](TreeItem* item) {
        m_model.OnTreeClick(item);
        ShowRange();
    };
    connect(m_pTree, &CCJTreeCtrl::checkToggled, this, clicked);
    connect(m_pTree, &CCJTreeCtrl::rowPressed, this, clicked);
    ShowRange();
}

// Refills both fields from the model, so numbers typed but not applied are overwritten. The
// numbers show even while the range is disabled.
void CPrintContentPage::ShowRange() {
    const bool enabled = m_model.IsRangeEnabled();
    m_pFirst->setEnabled(enabled);
    m_pLast->setEnabled(enabled);
    m_pApply->setEnabled(enabled);
    m_pFirst->setText(QString::number(m_model.GetFirst()));
    m_pLast->setText(QString::number(m_model.GetLast()));
}

// Both fields must parse before the model sees either. With 3 in the first and nothing in the
// last, the message appears and both go back to the model's numbers.
void CPrintContentPage::OnApplyRange() {
    const std::optional<int32_t> first = FieldInt(m_pFirst);
    const std::optional<int32_t> last = FieldInt(m_pLast);
    if (!first || !last) {
        ShowDialogMessage(this, kMsgEnterInteger);
        ShowRange();
        return;
    }
    const int32_t message = m_model.OnApplyRange(*first, *last);
    if (message != 0) {
        ShowDialogMessage(this, message);
    }
    // Runs after a refusal too, so the fields show what the model really holds.
    ShowRange();
}

// --- Margin page ----------------------------------------------------------------------

CPrintMarginPage::CPrintMarginPage(CPrintMarginModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* form = new QFormLayout(this);
    m_pTop = new QLineEdit(MarginText(model.fTop), this);
    m_pBottom = new QLineEdit(MarginText(model.fBottom), this);
    m_pLeft = new QLineEdit(MarginText(model.fLeft), this);
    m_pRight = new QLineEdit(MarginText(model.fRight), this);
    form->addRow(LoadQString(kStrTopMargin), m_pTop);
    form->addRow(LoadQString(kStrBottomMargin), m_pBottom);
    form->addRow(LoadQString(kStrLeftMargin), m_pLeft);
    form->addRow(LoadQString(kStrRightMargin), m_pRight);
}

// Returns 0 or the number of the message to show. The fields are tested in the order top, bottom,
// left, right, and the first that does not parse gets the focus with its text selected, ready to
// be typed over. The model stays untouched until all four parse.
int32_t CPrintMarginPage::Take(const PrintPaper& paper) {
    for (QLineEdit* edit : {m_pTop, m_pBottom, m_pLeft, m_pRight}) {
        if (!FieldFloat(edit)) {
            edit->setFocus();
            edit->selectAll();
            return kMsgEnterNumber;
        }
    }
    // The loop has parsed these same texts, so each optional holds a value here.
    return m_model.Accept(*FieldFloat(m_pTop), *FieldFloat(m_pBottom), *FieldFloat(m_pLeft), *FieldFloat(m_pRight),
                          paper);
}

// --- Header and footer page --------------------------------------------------------------

CPrintHeaderFooterPage::CPrintHeaderFooterPage(CPrintHeaderFooterModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* layout = new QGridLayout(this);
    m_pHeader = new QRadioButton(LoadQString(kStrHeader), this);
    m_pFooter = new QRadioButton(LoadQString(kStrFooter), this);
    auto* part = new QHBoxLayout;
    part->addWidget(m_pHeader);
    part->addWidget(m_pFooter);
    part->addStretch(1);
    layout->addLayout(part, 0, 0, 1, 2);
    m_pSlots = new QComboBox(this);
    // The box index is handed to the model as the slot, so this order is fixed: left is 0, middle
    // 1, right 2.
    for (int32_t id : {kStrSlotLeft, kStrSlotMiddle, kStrSlotRight}) {
        m_pSlots->addItem(LoadQString(id));
    }
    layout->addWidget(new QLabel(LoadQString(kStrSlot), this), 1, 0);
    layout->addWidget(m_pSlots, 1, 1);
    m_pContents = new QListWidget(this);
    // Rows follow the order of kChoices; SelectContent gets the row number, and ShowModel turns a
    // choice back into a row the same way.
    for (int32_t choice : CPrintHeaderFooterModel::kChoices) {
        m_pContents->addItem(LoadQString(choice));
    }
    layout->addWidget(new QLabel(LoadQString(kStrContent), this), 2, 0, Qt::AlignTop);
    layout->addWidget(m_pContents, 2, 1);
    m_pText = new QLineEdit(this);
    layout->addWidget(new QLabel(LoadQString(kStrText), this), 3, 0);
    layout->addWidget(m_pText, 3, 1);
    m_pApply = new QPushButton(LoadQString(kStrApply), this);
    layout->addWidget(m_pApply, 4, 1, Qt::AlignRight);

    // The fields are taken first because ShowModel refills them from the model, and text typed but
    // not yet taken would be lost.
    const auto choose = [this] {
        TakeFields();
        const int row = m_pContents->currentRow();
        if (row < 0) {
            return;
        }
        m_model.SelectContent(row);
        ShowModel();
        // A custom content needs the user's own text, so the cursor goes there with the old text
        // selected for replacement.
        if (m_model.GetChoice() == kStrChoiceCustom) {
            m_pText->setFocus();
            m_pText->selectAll();
        }
    };
    connect(m_pContents, &QListWidget::itemClicked, this, choose);
    connect(m_pContents, &QListWidget::itemDoubleClicked, this, choose);
    // The typed text is taken while the model is still on the old part; after SwitchPart it would
    // be handed over with the other part current.
    connect(m_pHeader, &QRadioButton::clicked, this, [this] {
        TakeFields();
        m_model.SwitchPart(CPrintHeaderFooterModel::kHeader);
        ShowModel();
    });
    connect(m_pFooter, &QRadioButton::clicked, this, [this] {
        TakeFields();
        m_model.SwitchPart(CPrintHeaderFooterModel::kFooter);
        ShowModel();
    });
    connect(m_pApply, &QPushButton::clicked, this, [this] {
        TakeFields();
        m_model.Apply();
        ShowModel();
    });
    ShowModel();
}

// No signal of the slot box or the text field is connected, so the model learns of changes there
// only through this call. Each handler therefore makes it before asking anything else of the
// model.
void CPrintHeaderFooterPage::TakeFields() {
    m_model.SelectSlot(m_pSlots->currentIndex());
    m_model.SetText(FromQString(m_pText->text()));
}

// Can be called from the handlers without running them again: setChecked does not emit clicked,
// and setCurrentRow does not emit itemClicked.
void CPrintHeaderFooterPage::ShowModel() {
    m_pHeader->setChecked(m_model.GetPart() == CPrintHeaderFooterModel::kHeader);
    m_pFooter->setChecked(m_model.GetPart() == CPrintHeaderFooterModel::kFooter);
    m_pSlots->setCurrentIndex(m_model.GetSlot());
    m_pText->setText(ToQString(m_model.GetText()));
    const auto& choices = CPrintHeaderFooterModel::kChoices;
    const auto found = std::find(choices.begin(), choices.end(), m_model.GetChoice());
    // The position in kChoices is the row, so the third choice selects row 2. A choice not in the
    // list gives -1, which clears the selection.
    m_pContents->setCurrentRow(found == choices.end() ? -1 : static_cast<int>(found - choices.begin()));
}

// --- The sheet ---------------------------------------------------------------------------

CPrintSetupDlg::CPrintSetupDlg(CPrintSetupModel& model, const PrintPaper& paper, QWidget* parent)
    : QDialog(parent), m_model(model), m_paper(paper) {
    setWindowTitle(LoadQString(kStrSetupTitle));
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    m_pContent = new CPrintContentPage(model.content, m_pTabs);
    m_pMargins = new CPrintMarginPage(model.margins, m_pTabs);
    m_pHeaderFooter = new CPrintHeaderFooterPage(model.headerFooter, m_pTabs);
    m_pTabs->addTab(m_pContent, LoadQString(kStrTabContent));
    m_pTabs->addTab(m_pMargins, LoadQString(kStrTabMargins));
    m_pTabs->addTab(m_pHeaderFooter, LoadQString(kStrTabHeaderFooter));
    // Connected after the tabs are added, so building the sheet does not move the focus. The index
    // is -1 when no tab is current, and widget() then returns null.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget* page = m_pTabs->widget(index)) {
            page->setFocus();
        }
    });
    layout->addWidget(m_pTabs);
    auto* buttons = MakeOkCancelButtons(this);
    // A button with the action role neither accepts nor rejects, so the sheet stays open while the
    // receiver of the signal handles the printer's own set-up.
    m_pPrinter = buttons->addButton(LoadQString(kStrPrinterSetup), QDialogButtonBox::ActionRole);
    connect(m_pPrinter, &QPushButton::clicked, this, &CPrintSetupDlg::printerSetupRequested);
    layout->addWidget(buttons);
    resize(460, 380);
}

// OK closes the sheet only when the margins are accepted for the paper. Otherwise their tab is
// brought up before the message, so that the user sees the fields it is about, and returning
// without the base call keeps the sheet open.
void CPrintSetupDlg::accept() {
    const int32_t message = m_pMargins->Take(m_paper);
    if (message != 0) {
        m_pTabs->setCurrentWidget(m_pMargins);
        ShowDialogMessage(this, message);
        return;
    }
    QDialog::accept();
}

// --- Preview choice ------------------------------------------------------------------------

CPrintPreviewDlg::CPrintPreviewDlg(CPrintPreviewModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(LoadQString(kStrPreviewTitle));
    auto* layout = new QVBoxLayout(this);
    m_pChoices = new QButtonGroup(this);
    const int32_t texts[] = {kStrProgram, kStrElementCommentList, kStrParameterList};
    // The loop number is at once the index of the text, the model's choice and the button's id. A
    // choice the model rules out still shows, but greyed.
    for (int32_t choice = 0; choice < 3; ++choice) {
        auto* radio = new QRadioButton(LoadQString(texts[choice]), this);
        radio->setEnabled(model.CanChoose(choice));
        radio->setChecked(choice == model.GetChoice());
        m_pChoices->addButton(radio, choice);
        layout->addWidget(radio);
    }
    layout->addWidget(MakeOkCancelButtons(this));
}

// Null for a number without a button, since the cast passes a null pointer through.
QRadioButton* CPrintPreviewDlg::ChoiceRadio(int32_t choice) const {
    return qobject_cast<QRadioButton*>(m_pChoices->button(choice));
}

// The checked id is already the choice number and needs no conversion. The model is written just
// here, so Cancel leaves its choice as it was.
void CPrintPreviewDlg::accept() {
    m_model.SetChoice(m_pChoices->checkedId());
    QDialog::accept();
}
