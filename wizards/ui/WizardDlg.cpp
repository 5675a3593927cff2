/*
 * Runs the instruction wizards as modal dialogs and holds the frame and field helpers that the
 * two-page ones share. A page view builds its fields under numeric ids, fills them from the model
 * in ShowFields and reads them back in TakeFields. CWizardDlg takes the current page's fields
 * first, then lets the wizard decide on Next, Back or OK, and shows the page the wizard is on
 * afterwards. A refusal travels as a WizardStep with a message, page and field, which Report turns
 * into a prompt and a focused field. RunWizardDialog picks the pages or window by the wizard's
 * kind.
 */
#include "wizards/ui/WizardDlg.h"

#include "app/UserPrompts.h"
#include "app/ui/UiText.h"
#include "wizards/ui/HscWizardWindow.h"
#include "wizards/ui/PidWizardWindow.h"
#include "wizards/ui/WizardPages.h"
#include "wizards/ui/WizardTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The decimal id is the object name: Field searches by it, and TakeCondition turns it back into
// the id.
QString IdName(int32_t id) { return QString::number(id); }

QStringList AsciiItems(const auto& texts)
{
    QStringList items;
    for (const char* text : texts) {
        items << QString::fromLatin1(text);
    }
    return items;
}

} // namespace

// --- The number with spin arrows ---------------------------------------------------

CWizardNumberEdit::CWizardNumberEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
}

// The arrows change no text by themselves. Whoever sets onStep works out the new number and writes
// it with SetText; without onStep a step is ignored.
void CWizardNumberEdit::stepBy(int steps)
{
    if (onStep) {
        onStep(steps);
    }
}

// lineEdit() is protected in QAbstractSpinBox, so pages need this method to set the text.
void CWizardNumberEdit::SetText(const QString& text) { lineEdit()->setText(text); }

// --- Pages ------------------------------------------------------------------------------

CWizardPageView::CWizardPageView(int32_t page, QWidget* parent) : QWidget(parent), m_nPage(page) {}

// Returns null when no widget has the id. That includes the ids of radio sets, since a
// QButtonGroup carries that name and is not a QWidget.
QWidget* CWizardPageView::Field(int32_t id) const { return findChild<QWidget*>(IdName(id)); }

QStringList CWizardPageView::Texts(std::initializer_list<int32_t> textIds)
{
    QStringList texts;
    for (int32_t id : textIds) {
        texts << LoadQString(id);
    }
    return texts;
}

QComboBox* CWizardPageView::MakeList(int32_t id, const QStringList& items)
{
    auto* list = new QComboBox(this);
    list->setObjectName(IdName(id));
    list->addItems(items);
    return list;
}

QComboBox* CWizardPageView::MakeTextList(int32_t id, std::initializer_list<int32_t> textIds)
{
    return MakeList(id, Texts(textIds));
}

QLineEdit* CWizardPageView::MakeEdit(int32_t id, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(IdName(id));
    // Zero or less keeps Qt's own length limit.
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
    }
    return edit;
}

CWizardNumberEdit* CWizardPageView::MakeNumber(int32_t id)
{
    auto* number = new CWizardNumberEdit(this);
    number->setObjectName(IdName(id));
    number->setMinimumWidth(80);
    return number;
}

QCheckBox* CWizardPageView::MakeCheck(int32_t id, int32_t textId)
{
    auto* check = new QCheckBox(LoadQString(textId), this);
    check->setObjectName(IdName(id));
    return check;
}

// Numbers the buttons from 0 in the order of the texts, so checkedId() is the index that the model
// stores, or -1 with none checked. The second button of set 1030 is named 1030-1. The group is
// needed because radios of several sets share a parent, and Qt would otherwise make them all
// exclude one another.
QButtonGroup* CWizardPageView::MakeRadios(int32_t id, const QStringList& texts, QBoxLayout* row)
{
    auto* group = new QButtonGroup(this);
    group->setObjectName(IdName(id));
    int choice = 0;
    for (const QString& text : texts) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(IdName(id) + QLatin1Char('-') + QString::number(choice));
        group->addButton(button, choice++);
        row->addWidget(button);
    }
    row->addStretch(1);
    return group;
}

QButtonGroup* CWizardPageView::AddRadioRow(QGridLayout* grid, int row, int32_t labelId, int32_t id,
                                           const QStringList& texts)
{
    auto* buttons = new QHBoxLayout;
    grid->addWidget(new QLabel(LoadQString(labelId), this), row, 0);
    grid->addLayout(buttons, row, 1);
    return MakeRadios(id, texts, buttons);
}

void CWizardPageView::AddRow(QGridLayout* grid, int row, int32_t labelId, QWidget* field)
{
    grid->addWidget(new QLabel(LoadQString(labelId), this), row, 0);
    // At its own width: a short number does not stretch over the page.
    grid->addWidget(field, row, 1, Qt::AlignLeft);
}

// Fills five rows of the grid, from row to row + 4, so the caller's next free row is row + 5.
CWizardPageView::LineFields CWizardPageView::MakeLineFields(QGridLayout* grid, int row)
{
    LineFields fields;
    fields.port = AddRadioRow(grid, row, kStrPort, 1059, Texts({kStrFirstPort, kStrSecondPort}));
    fields.dataBits = AddRadioRow(grid, row + 1, kStrDataBits, 1030, Texts({kStrSevenBits, kStrEightBits}));
    fields.parity = AddRadioRow(grid, row + 2, kStrParity, 1046, Texts({kStrNoParity, kStrOddParity, kStrEvenParity}));
    fields.stopBits = AddRadioRow(grid, row + 3, kStrStopBits, 1052, Texts({kStrOneStopBit, kStrTwoStopBits}));
    QStringList rates;
    // The model keeps the index in this list and not the rate: 9600 is index 6. Inserting or
    // reordering rates changes what a stored index means.
    for (int rate : {150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) {
        rates << QString::number(rate);
    }
    fields.baud = MakeList(1184, rates);
    AddRow(grid, row + 4, kStrBaud, fields.baud);
    return fields;
}

// Only the enable condition's number can be refused here. The line's choices are stored before it
// is read, so they are in the page even when the step returned is a refusal.
WizardStep CWizardPageView::TakeLine(const ConditionFields& enable, const LineFields& line, CWizardLinePage& page) const
{
    page.m_nPort = line.port->checkedId();
    page.m_nDataBits = line.dataBits->checkedId();
    page.m_nParity = line.parity->checkedId();
    page.m_nStopBits = line.stopBits->checkedId();
    page.m_nBaud = line.baud->currentIndex();
    return TakeCondition(enable, page.m_enable);
}

void CWizardPageView::ShowLine(const ConditionFields& enable, const LineFields& line, const CWizardLinePage& page)
{
    ShowCondition(enable, page.m_enable);
    CheckRadio(line.port, page.m_nPort);
    CheckRadio(line.dataBits, page.m_nDataBits);
    CheckRadio(line.parity, page.m_nParity);
    CheckRadio(line.stopBits, page.m_nStopBits);
    line.baud->setCurrentIndex(page.m_nBaud);
}

// Index 0 is the dash. V0 to V15 follow at 1 to 16 and Z0 to Z15 at 17 to 32, so V5 is index 6.
QComboBox* CWizardPageView::MakeIndexList(int32_t id)
{
    QStringList items{QStringLiteral("-")};
    for (const char letter : {'V', 'Z'}) {
        for (int n = 0; n < 16; ++n) {
            items << QLatin1Char(letter) + QString::number(n);
        }
    }
    return MakeList(id, items);
}

QComboBox* CWizardPageView::MakeRadixList(int32_t id) { return MakeList(id, AsciiItems(kCountRadixes)); }

QGridLayout* CWizardPageView::MakeGroup(QBoxLayout* layout, int32_t captionId)
{
    auto* box = new QGroupBox(LoadQString(captionId), this);
    auto* grid = new QGridLayout(box);
    layout->addWidget(box);
    return grid;
}

CWizardPageView::ConditionFields CWizardPageView::MakeCondition(QGridLayout* grid, int row, int32_t mnemonicId,
                                                                int32_t letterId, int32_t numberId)
{
    ConditionFields fields;
    fields.mnemonic = MakeList(mnemonicId, AsciiItems(kConditionMnemonics));
    fields.letter = MakeList(letterId, AsciiItems(kConditionLetters));
    fields.number = MakeNumber(numberId);
    grid->addWidget(fields.mnemonic, row, 0);
    grid->addWidget(fields.letter, row, 1);
    grid->addWidget(fields.number, row, 2);
    grid->setColumnStretch(3, 1);
    CWizardNumberEdit* number = fields.number;
    QComboBox* letter = fields.letter;
    // The pointers are copied because fields is a local. The letter is read at each step and not
    // when the row is made, so the stepping follows the letter chosen at that moment.
    number->onStep = [number, letter](int steps) {
        // A number that is no integer stays as it is.
        const std::optional<int32_t> value = ParseIntegerField(FromQString(number->text()));
        if (value) {
            number->SetText(QString::number(StepElementNumber(*value, letter->currentIndex(), steps)));
        }
    };
    return fields;
}

void CWizardPageView::ShowCondition(const ConditionFields& fields, const WizardCondition& condition)
{
    fields.mnemonic->setCurrentIndex(condition.mnemonic);
    fields.letter->setCurrentIndex(condition.letter);
    SetInt(fields.number, condition.number);
}

// The two lists are stored first and cannot fail. A refused number leaves condition.number as it
// was, and the step names the number's field by the id taken from its object name.
WizardStep CWizardPageView::TakeCondition(const ConditionFields& fields, WizardCondition& condition) const
{
    condition.mnemonic = fields.mnemonic->currentIndex();
    condition.letter = fields.letter->currentIndex();
    return TakeInt(fields.number->objectName().toInt(), condition.number);
}

// Reads either kind of number field, a plain edit or one with arrows. value is written only when
// the text parses; otherwise the refusal carries this page and id, so that Report can find the
// field.
WizardStep CWizardPageView::TakeInt(int32_t id, int32_t& value) const
{
    QString text;
    if (const auto* edit = qobject_cast<const QLineEdit*>(Field(id))) {
        text = edit->text();
    } else if (const auto* number = qobject_cast<const QAbstractSpinBox*>(Field(id))) {
        text = number->text();
    }
    const std::optional<int32_t> parsed = ParseIntegerField(FromQString(text));
    if (!parsed) {
        return WizardStep::Refused(kStrEnterInteger, m_nPage, id);
    }
    value = *parsed;
    return WizardStep::Done();
}

// The counterpart of TakeInt for the same two kinds of field. Another widget, or null, is left
// alone, since qobject_cast then gives null.
void CWizardPageView::SetInt(QWidget* field, int32_t value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setText(QString::number(value));
    } else if (auto* number = qobject_cast<CWizardNumberEdit*>(field)) {
        number->SetText(QString::number(value));
    }
}

// A choice without a button, such as -1, leaves the present selection as it is.
void CWizardPageView::CheckRadio(QButtonGroup* group, int32_t choice)
{
    if (QAbstractButton* button = group->button(choice)) {
        button->setChecked(true);
    }
}

// --- The frame ----------------------------------------------------------------------

CWizardDlg::CWizardDlg(CTwoPageWizard& wizard, int32_t titleId, CWizardPageView* first, CWizardPageView* second,
                       IUserPrompts* prompts, QWidget* parent)
    : QDialog(parent), m_wizard(wizard), m_pPrompts(prompts), m_pFirst(first), m_pSecond(second)
{
    setWindowTitle(LoadQString(titleId));
    auto* layout = new QVBoxLayout(this);
    m_pStack = new QStackedWidget(this);
    // The pages arrive without a parent. The stack takes them over here, so they are deleted
    // together with the dialog.
    first->setParent(m_pStack);
    second->setParent(m_pStack);
    m_pStack->addWidget(first);
    m_pStack->addWidget(second);
    layout->addWidget(m_pStack, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [this, buttons](int32_t id, int32_t textId) {
        auto* push = new QPushButton(LoadQString(textId), this);
        push->setObjectName(IdName(id));
        // Enter is the pages' key: the first page ignores it, the second takes it as OK.
        push->setAutoDefault(false);
        buttons->addWidget(push);
        return push;
    };
    m_pBack = button(1208, kStrWizardBack);
    m_pNext = button(1209, kStrWizardNext);
    m_pOk = button(1, kStrWizardOk);
    m_pCancel = button(2, kStrWizardCancel);
    layout->addLayout(buttons);
    connect(m_pBack, &QPushButton::clicked, this, &CWizardDlg::OnBack);
    connect(m_pNext, &QPushButton::clicked, this, &CWizardDlg::OnNext);
    connect(m_pOk, &QPushButton::clicked, this, &CWizardDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CWizardDlg::reject);
    // ShowPage only swaps the pages and fills no fields, so both get the model's values here, the
    // second before it is first seen.
    first->ShowFields();
    second->ShowFields();
    ShowPage();
}

// Follows the wizard's page and keeps no page number of its own, so call it after each step that
// may change the page. Cancel stays visible on both pages.
void CWizardDlg::ShowPage()
{
    const bool first = m_wizard.Page() == kFirstPage;
    m_pStack->setCurrentWidget(first ? m_pFirst : m_pSecond);
    m_pBack->setVisible(!first);
    m_pOk->setVisible(!first);
    m_pNext->setVisible(first);
}

// Moves the visible page's fields into the model. On false the refusal has already been reported,
// and the caller just returns.
bool CWizardDlg::TakePage()
{
    CWizardPageView* page = PageView(m_wizard.Page());
    const WizardStep taken = page->TakeFields();
    if (!taken.done) {
        Report(taken);
        return false;
    }
    return true;
}

// Takes finished steps as well as refused ones. Message 0 means nothing to say and field 0 nothing
// to focus, so a step with neither passes without effect.
void CWizardDlg::Report(const WizardStep& step)
{
    if (step.message != 0 && m_pPrompts != nullptr) {
        m_pPrompts->ShowMessage(FormatWizardMessage(step));
    }
    if (step.field == 0) {
        return;
    }
    QWidget* field = PageView(step.page)->Field(step.field);
    if (field == nullptr) {
        return;
    }
    // Selecting the text lets the next typing replace the refused entry.
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    } else if (auto* number = qobject_cast<QAbstractSpinBox*>(field)) {
        number->selectAll();
    }
}

// The fields must be in the model before the wizard's OnNext looks at it. A refused field ends the
// method before that.
void CWizardDlg::OnNext()
{
    if (m_wizard.Page() != kFirstPage || !TakePage()) {
        return;
    }
    const WizardStep step = m_wizard.OnNext();
    // The step may have changed what the first page shows.
    m_pFirst->ShowFields();
    // Reported whether or not the step is done. If the wizard stayed on the first page, ShowPage
    // leaves it in view.
    Report(step);
    ShowPage();
}

// Back takes the second page's fields as well, so its entries are kept, and a field that is
// refused holds the user on this page.
void CWizardDlg::OnBack()
{
    if (m_wizard.Page() != kSecondPage || !TakePage()) {
        return;
    }
    m_wizard.OnBack();
    m_pFirst->ShowFields();
    ShowPage();
}

// Replaces QDialog's accept, so the OK button and Enter both pass through here. On the first page
// it does nothing.
void CWizardDlg::accept()
{
    if (m_wizard.Page() != kSecondPage || !TakePage()) {
        return;
    }
    const WizardStep step = m_wizard.OnOK();
    // Comes before the test of done, so a message that belongs to a successful step is still shown
    // before the dialog closes.
    Report(step);
    if (step.done) {
        QDialog::accept();
    }
}

void CWizardDlg::keyPressEvent(QKeyEvent* event)
{
    // Covers the main Enter key and the one on the keypad. Neither reaches QDialog, which would
    // look for a default button to press; other keys do, so Escape still cancels.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on the first page neither advances nor closes.
        if (m_wizard.Page() == kSecondPage) {
            accept();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Running a wizard ------------------------------------------------------------------

bool RunWizardDialog(CInstructionWizard& wizard, IUserPrompts* prompts, QWidget* parent)
{
    // Runs one two-page dialog, which owns the pages passed in and deletes them when it goes out
    // of scope. The wizard outlives it and holds the result; true means OK was accepted.
    const auto run = [&](CTwoPageWizard& frame, int32_t titleId, CWizardPageView* first, CWizardPageView* second) {
        CWizardDlg dialog(frame, titleId, first, second, prompts, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    // The casts are unchecked, so Kind() must match the wizard's real class.
    switch (wizard.Kind()) {
    case WizardKind::Rs: {
        auto& rs = static_cast<CRsWizard&>(wizard);
        return run(rs, kStrRsWizardTitle, new CWizardCommPageView(rs.m_comm), new CRsDataPageView(rs.m_data));
    }
    case WizardKind::Mbus: {
        auto& mbus = static_cast<CMbusWizard&>(wizard);
        return run(mbus, kStrMbusWizardTitle, new CWizardCommPageView(mbus.m_comm), new CMbusDataPageView(mbus.m_data));
    }
    case WizardKind::Dtlk: {
        auto& dtlk = static_cast<CDtlkWizard&>(wizard);
        return run(dtlk, kStrDtlkWizardTitle, new CWizardLinkPageView(dtlk.m_link),
                   new CDtlkStationPageView(dtlk.m_station));
    }
    case WizardKind::Rmio: {
        auto& rmio = static_cast<CRmioWizard&>(wizard);
        return run(rmio, kStrRmioWizardTitle, new CWizardLinkPageView(rmio.m_link),
                   new CRmioStationPageView(rmio.m_station));
    }
    // This kind and Pid have windows of their own and do not use the two-page frame.
    case WizardKind::HighSpeedCounter: {
        CHscWizardWindow dialog(static_cast<CHscWizardDlg&>(wizard), prompts, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    case WizardKind::Pid: {
        CPidWizardWindow dialog(static_cast<CPidWizardDlg&>(wizard), prompts, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    }
    // A kind without a case opens no dialog and gives the same answer as Cancel.
    return false;
}
