/*
 * Shows the counter wizard as a dialog of two stacked pages and keeps it in step with its model.
 * An edit travels from a widget's signal into the model; where it can affect other fields, Refresh
 * then writes the model's state back into the widgets. Filling a list raises the same signal as a
 * user's choice, so m_bRefreshing tells the two apart. Both pages and the buttons must exist
 * before the first Refresh. On Next, the number fields are taken over before the model is asked to
 * move on.
 */
#include "wizards/ui/HscWizardWindow.h"

#include "app/ui/UiText.h"
#include "wizards/ui/WizardTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {


// These numbers become the buttons' object names, by which the widgets can be looked up.
constexpr int kButtonOK = 1;
constexpr int kButtonCancel = 2;
constexpr int kButtonBack = 1208;
constexpr int kButtonNext = 1209;

// The blank first entry makes the list index equal the digit count: index n shows "Kn", and index
// 0 means that none is chosen.
std::vector<QString> DigitItems()
{
    std::vector<QString> items{QString()};
    for (int n = 1; n < kHscDigitCounts; ++n)
        items.push_back(QStringLiteral("K%1").arg(n));
    return items;
}

}  // namespace

CHscWizardWindow::CHscWizardWindow(CHscWizardDlg& model, IUserPrompts* prompts, QWidget* parent)
    : QDialog(parent), m_model(model), m_pPrompts(prompts)
{
    setWindowTitle(LoadQString(kStrHscWizardTitle));
    // Runs before the pages are built, because they bind to the model's rows and the Refresh below
    // reads its values.
    m_model.OnInitDialog();
    m_pStack = new QStackedWidget(this);
    // The order fixes the stack indexes: Refresh shows index 0 for the first page and index 1 for
    // the other.
    m_pStack->addWidget(MakeCounterPage());
    m_pStack->addWidget(MakeInstrPage());

    // The buttons in the order of the other wizards; Enter is the page's:
    // nothing on the counter page, OK on the other.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [this, buttons](int id, int text) {
        auto* push = new QPushButton(LoadQString(text), this);
        push->setObjectName(QString::number(id));
        // Push buttons in a dialog are auto-default unless told otherwise and would take Enter
        // before keyPressEvent could decide.
        push->setAutoDefault(false);
        buttons->addWidget(push);
        return push;
    };
    m_pBack = button(kButtonBack, kStrWizardBack);
    m_pNext = button(kButtonNext, kStrWizardNext);
    m_pOK = button(kButtonOK, kStrWizardOk);
    QPushButton* cancel = button(kButtonCancel, kStrWizardCancel);
    connect(m_pBack, &QPushButton::clicked, this, &CHscWizardWindow::OnBack);
    connect(m_pNext, &QPushButton::clicked, this, &CHscWizardWindow::OnNext);
    connect(m_pOK, &QPushButton::clicked, this, &CHscWizardWindow::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStack);
    layout->addLayout(buttons);
    // Has to come last, as it touches the widgets of both pages and the Back, Next and OK buttons.
    Refresh();
}

// Builds the two lists and the number field of one condition, enters them in controls and ties
// them to row. The slots keep row by reference, so it must belong to the model and stay at its
// address while the window lives; a local copy would dangle. The widgets come back without a place
// in a layout, which is left to the caller.
CHscWizardWindow::ConditionWidgets CHscWizardWindow::MakeCondition(QWidget* page, CWizardControls& controls,
                                                                   int kind, int letter, int number,
                                                                   WizardCondition& row,
                                                                   const std::function<void(int)>& step)
{
    ConditionWidgets widgets{MakeListOf(kind, kConditionMnemonics, page), MakeListOf(letter, kConditionLetters, page),
                             MakeSpinNumber(number, page, [this, step](int delta) {
                                 // The caller's function lets the model do the stepping, and
                                 // Refresh then brings the new number into the field.
                                 step(delta);
                                 Refresh();
                             })};
    controls.Add(kind, widgets.kind);
    controls.Add(letter, widgets.letter);
    controls.AddNumber(number, EditOf(widgets.number));
    // The list already shows the new choice, so the index is stored without a Refresh. The flag
    // test drops the signals that Refresh itself causes.
    connect(widgets.kind, &QComboBox::currentIndexChanged, this, [this, &row](int index) {
        if (!m_bRefreshing)
            row.mnemonic = index;
    });
    connect(widgets.letter, &QComboBox::currentIndexChanged, this, [this, &row](int index) {
        if (!m_bRefreshing)
            row.letter = index;
    });
    // Qt raises textEdited for typing but not for setText, so no flag test is needed. A text such
    // as "-" gives no value, and the row keeps its last number.
    connect(EditOf(widgets.number), &QLineEdit::textEdited, this, [&row](const QString& text) {
        if (const auto value = ParseIntegerField(text.toStdString()))
            row.number = *value;
    });
    return widgets;
}

QWidget* CHscWizardWindow::MakeCounterPage()
{
    // Made without a parent; the stacked widget takes ownership when the constructor adds the
    // page.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("counterPage"));
    CHscCounterPage& model = m_model.m_counterPage;
    CWizardControls& controls = m_counterControls;

    auto* modes = new QGroupBox(LoadQString(kStrHscModeGroup), page);
    auto* modeLayout = new QHBoxLayout(modes);
    // The position in this array is the mode number given to OnModeChange, and Refresh uses the
    // same number to pick the button to check.
    const std::array<std::pair<int, int>, 3> modeIds = {
        {{kHscModeOnePhase, kStrHscModeOnePhase}, {kHscModeTwoInput, kStrHscModeTwoInput}, {kHscModeTwoPhase, kStrHscModeTwoPhase}}};
    for (size_t mode = 0; mode < modeIds.size(); ++mode) {
        m_modes[mode] = new QRadioButton(LoadQString(modeIds[mode].second), modes);
        m_modes[mode]->setObjectName(QString::number(modeIds[mode].first));
        modeLayout->addWidget(m_modes[mode]);
        // A call of setChecked does not raise clicked, so Refresh can set the buttons without
        // ending up here again.
        connect(m_modes[mode], &QRadioButton::clicked, this, [this, mode] {
            m_model.m_counterPage.OnModeChange(static_cast<int32_t>(mode));
            Refresh();
        });
    }

    // Starts without entries because they depend on the mode; Refresh fills the list from the
    // model's Counters().
    m_pCounter = MakeList(kHscCounterList, {}, page);
    connect(m_pCounter, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bRefreshing) {
            m_model.m_counterPage.OnCounterChange(index);
            Refresh();
        }
    });
    auto* inputs = new QGroupBox(LoadQString(kStrHscInputs), page);
    auto* inputLayout = new QVBoxLayout(inputs);
    // The labels are named with consecutive numbers from kHscFirstLabel on. They stay blank until
    // Refresh gives them their texts.
    for (size_t i = 0; i < m_labels.size(); ++i) {
        m_labels[i] = new QLabel(inputs);
        m_labels[i]->setObjectName(QString::number(kHscFirstLabel + static_cast<int>(i)));
        inputLayout->addWidget(m_labels[i]);
    }
    inputLayout->addStretch();

    auto* grid = new QGridLayout;
    // The next free grid row, advanced together with the last widget of each row. The counter, the
    // drive condition and the set value take rows 0 to 2, the init block rows 3 to 5, and the
    // reset and set blocks two rows each, 6 to 9.
    int row = 0;
    const auto addCondition = [&](QWidget* lead, const ConditionWidgets& widgets) {
        grid->addWidget(lead, row, 0);
        grid->addWidget(widgets.kind, row, 1);
        grid->addWidget(widgets.letter, row, 2);
        grid->addWidget(widgets.number, row, 3);
        ++row;
    };
    grid->addWidget(new QLabel(LoadQString(kStrHscCounter), page), row, 0);
    grid->addWidget(m_pCounter, row++, 1, 1, 2);
    // The row is handed over by reference and the spin's id is fixed in the callback, so OnSpin
    // knows which of the page's four conditions to step.
    m_drive = MakeCondition(page, controls, kHscDriveKind, kHscDriveLetter, kHscDriveNumber, model.m_drive,
                            [this](int d) { m_model.m_counterPage.OnSpin(kHscDriveSpin, d); });
    addCondition(new QLabel(LoadQString(kStrHscDriveCondition), page), m_drive);

    m_pSetValueKind = MakeListOf(kHscSetValueKind, kHscSetValueKinds, page);
    m_pSetValue = new QLineEdit(page);
    m_pSetValue->setObjectName(QString::number(kHscSetValueText));
    controls.Add(kHscSetValueKind, m_pSetValueKind);
    controls.Add(kHscSetValueText, m_pSetValue);
    grid->addWidget(new QLabel(LoadQString(kStrHscSetValue), page), row, 0);
    grid->addWidget(m_pSetValueKind, row, 1);
    grid->addWidget(m_pSetValue, row++, 2, 1, 2);
    // Goes through a handler of the model and a Refresh, so whatever the new kind changes on the
    // page is shown at once.
    connect(m_pSetValueKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bRefreshing) {
            m_model.m_counterPage.OnSetValueKindChange(index);
            Refresh();
        }
    });
    // Stored as typed, without parsing, while the init value further down reaches the model only
    // once it reads as a number.
    connect(m_pSetValue, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.m_counterPage.m_strSetValue = FromQString(text); });

    // Capturing by reference is fine for this lambda, as it is called only while the function
    // runs. The slot inside lives on with the check box and therefore copies id.
    const auto makeCheck = [&](int id, int text) {
        auto* check = new QCheckBox(LoadQString(text), page);
        check->setObjectName(QString::number(id));
        controls.Add(id, check);
        // One model handler serves all three check boxes and tells them apart by id. The Refresh
        // afterwards brings the enabling of the dependent fields up to date.
        connect(check, &QCheckBox::clicked, this, [this, id](bool checked) {
            m_model.m_counterPage.OnCheck(id, checked);
            Refresh();
        });
        return check;
    };
    m_pInitCheck = makeCheck(kHscInitCheck, kStrHscInitRegister);
    grid->addWidget(m_pInitCheck, row++, 0, 1, 4);
    m_init = MakeCondition(page, controls, kHscInitKind, kHscInitLetter, kHscInitNumber, model.m_init,
                           [this](int d) { m_model.m_counterPage.OnSpin(kHscInitSpin, d); });
    addCondition(new QLabel(LoadQString(kStrHscCondition), page), m_init);
    m_pInitValue = new QLineEdit(page);
    m_pInitValue->setObjectName(QString::number(kHscInitValue));
    controls.AddNumber(kHscInitValue, m_pInitValue);
    // While the text is no number, the model keeps the value it had, so field and model can differ
    // until the entry is complete.
    connect(m_pInitValue, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto value = ParseIntegerField(text.toStdString()))
            m_model.m_counterPage.m_nInitValue = *value;
    });
    grid->addWidget(new QLabel(LoadQString(kStrHscInitValue), page), row, 0);
    grid->addWidget(m_pInitValue, row++, 1, 1, 2);

    m_pResetCheck = makeCheck(kHscResetCheck, kStrHscDirectionReset);
    grid->addWidget(m_pResetCheck, row++, 0, 1, 4);
    m_reset = MakeCondition(page, controls, kHscResetKind, kHscResetLetter, kHscResetNumber, model.m_dirReset,
                            [this](int d) { m_model.m_counterPage.OnSpin(kHscResetSpin, d); });
    addCondition(new QLabel(LoadQString(kStrHscCondition), page), m_reset);
    m_pSetCheck = makeCheck(kHscSetCheck, kStrHscDirectionSet);
    grid->addWidget(m_pSetCheck, row++, 0, 1, 4);
    m_set = MakeCondition(page, controls, kHscSetKind, kHscSetLetter, kHscSetNumber, model.m_dirSet,
                          [this](int d) { m_model.m_counterPage.OnSpin(kHscSetSpin, d); });
    addCondition(new QLabel(LoadQString(kStrHscCondition), page), m_set);

    auto* top = new QHBoxLayout;
    top->addLayout(grid, 3);
    top->addWidget(inputs, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(modes);
    layout->addLayout(top);
    layout->addStretch();
    return page;
}

// Builds three groups of the same shape, one for each compare instruction. The ids and the number
// of compare values come from kHscLineIds, and the slots hold the line and slot numbers by value,
// since the loop variables are gone when a signal arrives.
QWidget* CHscWizardWindow::MakeInstrPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("instrPage"));
    CWizardControls& controls = m_instrControls;
    auto* layout = new QVBoxLayout(page);
    // Titles, ids, model lines and widgets are matched by index alone, so this order has to follow
    // kHscLineIds.
    const int titles[] = {kStrHscDhscs, kStrHscDhscr, kStrHscDhsz};
    for (int line = 0; line < 3; ++line) {
        const HscLineIds& ids = kHscLineIds[static_cast<size_t>(line)];
        // Refers into the model, and slots below keep using it, so the model's lines must not move
        // while the window lives.
        HscInstrLine& held = m_model.m_instrPage.m_lines[static_cast<size_t>(line)];
        LineWidgets& widgets = m_lines[static_cast<size_t>(line)];
        auto* group = new QGroupBox(page);
        auto* grid = new QGridLayout(group);
        // This box is not entered in controls, so it takes no part in the enabling and the line
        // can be switched on again.
        widgets.check = new QCheckBox(LoadQString(titles[line]), group);
        widgets.check->setObjectName(QString::number(ids.nCheck));
        connect(widgets.check, &QCheckBox::clicked, this, [this, line](bool checked) {
            m_model.m_instrPage.OnCheck(line, checked);
            Refresh();
        });
        grid->addWidget(widgets.check, 0, 0, 1, 5);
        widgets.condition = MakeCondition(group, controls, ids.nKind, ids.nLetter, ids.nNumber, held.condition,
                                          [this, line](int d) { m_model.m_instrPage.OnSpin(line, d); });
        grid->addWidget(new QLabel(LoadQString(kStrHscCondition), group), 1, 0);
        grid->addWidget(widgets.condition.kind, 1, 1);
        grid->addWidget(widgets.condition.letter, 1, 2);
        grid->addWidget(widgets.condition.number, 1, 3);
        // Only the slots a line really has get widgets; Refresh has to stop at the same count.
        for (int slot = 0; slot < ids.nValueCount; ++slot) {
            const HscCompareIds& valueIds = ids.values[static_cast<size_t>(slot)];
            CompareWidgets& value = widgets.values[static_cast<size_t>(slot)];
            value.kind = MakeListOf(valueIds.nKind, kHscCompareKinds, group);
            value.digits = MakeList(valueIds.nDigits, DigitItems(), group);
            value.text = new QLineEdit(group);
            value.text->setObjectName(QString::number(valueIds.nText));
            value.text->setFixedWidth(110);
            value.index = MakeListOf(valueIds.nIndex, kHscIndexRegisters, group);
            // Each of the four is entered under its own id, so the model can enable or disable
            // them one by one.
            for (auto [id, widget] : {std::pair<int, QWidget*>{valueIds.nKind, value.kind},
                                      {valueIds.nDigits, value.digits},
                                      {valueIds.nText, value.text},
                                      {valueIds.nIndex, value.index}})
                controls.Add(id, widget);
            // Kind and digits go through model handlers and a Refresh, as such a choice can bear
            // on the neighbouring fields. The index register below is simply stored.
            connect(value.kind, &QComboBox::currentIndexChanged, this, [this, line, slot](int index) {
                if (!m_bRefreshing) {
                    m_model.m_instrPage.OnKindChange(line, slot, index);
                    Refresh();
                }
            });
            connect(value.digits, &QComboBox::currentIndexChanged, this, [this, line, slot](int index) {
                if (!m_bRefreshing) {
                    m_model.m_instrPage.OnDigitsChange(line, slot, index);
                    Refresh();
                }
            });
            // Capturing held by reference binds to the model's line it refers to, not to the local
            // name, so the slot stays valid after this function returns.
            connect(value.index, &QComboBox::currentIndexChanged, this, [this, &held, slot](int index) {
                if (!m_bRefreshing)
                    held.values[static_cast<size_t>(slot)].nIndex = index;
            });
            // Every keystroke goes to the model and comes back through Refresh, so the field shows
            // the text as the model holds it.
            connect(value.text, &QLineEdit::textEdited, this, [this, line, slot](const QString& text) {
                m_model.m_instrPage.OnValueChange(line, slot, FromQString(text));
                Refresh();
            });
            // A line with one value uses the plain label; with two values, slot 0 and slot 1 get a
            // label each.
            const int label = ids.nValueCount == 1 ? kStrHscCompareValue : slot == 0 ? kStrHscCompareValue1 : kStrHscCompareValue2;
            grid->addWidget(new QLabel(LoadQString(label), group), 2 + slot, 0);
            grid->addWidget(value.kind, 2 + slot, 1);
            grid->addWidget(value.digits, 2 + slot, 2);
            grid->addWidget(value.text, 2 + slot, 3);
            grid->addWidget(value.index, 2 + slot, 4);
        }
        widgets.outLetter = MakeListOf(ids.nOutLetter, kHscOutputLetters, group);
        widgets.outNumber = new QLineEdit(group);
        widgets.outNumber->setFixedWidth(72);
        widgets.outNumber->setObjectName(QString::number(ids.nOutNumber));
        controls.Add(ids.nOutLetter, widgets.outLetter);
        controls.AddNumber(ids.nOutNumber, widgets.outNumber);
        connect(widgets.outLetter, &QComboBox::currentIndexChanged, this, [this, line](int index) {
            if (!m_bRefreshing) {
                m_model.m_instrPage.OnOutLetterChange(line, index);
                Refresh();
            }
        });
        connect(widgets.outNumber, &QLineEdit::textEdited, this, [this, line](const QString& text) {
            // A text that is no number yet waits for its digits; OK refuses it.
            if (const auto value = ParseIntegerField(text.toStdString())) {
                m_model.m_instrPage.OnOutNumberChange(line, *value);
                // Runs only after a number was read. A Refresh on an empty field or a lone sign
                // would put the old number back while the user is still typing.
                Refresh();
            }
        });
        grid->setColumnStretch(5, 1);
        // The check box takes row 0, the condition row 1 and the values start at row 2, so the
        // output stands in row 3 with one value and in row 4 with two.
        const int outRow = 2 + ids.nValueCount;
        grid->addWidget(new QLabel(LoadQString(kStrHscOutput), group), outRow, 0);
        grid->addWidget(widgets.outLetter, outRow, 1);
        grid->addWidget(widgets.outNumber, outRow, 2);
        layout->addWidget(group);
    }
    layout->addStretch();
    return page;
}

// Called from Refresh alone: setting the lists can raise their index signals, which the slots
// ignore only while m_bRefreshing is set.
void CHscWizardWindow::ShowCondition(const ConditionWidgets& widgets, const WizardCondition& row)
{
    SetListIndex(widgets.kind, row.mnemonic);
    SetListIndex(widgets.letter, row.letter);
    ShowNumber(EditOf(widgets.number), row.number);
}

// Writes the model's state into both pages, the hidden one included, so a page is up to date when
// it comes to the front. The flag is set first and cleared at the very end; a return added in
// between would leave it set, and list choices would be ignored from then on.
void CHscWizardWindow::Refresh()
{
    m_bRefreshing = true;
    const CHscCounterPage& counter = m_model.m_counterPage;
    // Checking one button unchecks the others in the same group box. The mode must be a valid
    // index into m_modes.
    m_modes[static_cast<size_t>(counter.m_nMode)]->setChecked(true);
    QStringList counters;
    for (const std::string& name : counter.Counters())
        counters << QString::fromStdString(name);
    QStringList shown;
    for (int i = 0; i < m_pCounter->count(); ++i)
        shown << m_pCounter->itemText(i);
    // A new mode refills the list.
    if (shown != counters) {
        // Clearing and refilling moves the current index to -1 and then to 0. Without the flag
        // both changes would reach OnCounterChange and replace the model's choice.
        m_pCounter->clear();
        m_pCounter->addItems(counters);
    }
    // Follows the refill, which has lost the selection.
    SetListIndex(m_pCounter, counter.m_nCounter);
    // Labels() has to give at least as many texts as there are label widgets.
    for (size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setText(ToQString(counter.Labels()[i]));
    ShowCondition(m_drive, counter.m_drive);
    ShowCondition(m_init, counter.m_init);
    ShowCondition(m_reset, counter.m_dirReset);
    ShowCondition(m_set, counter.m_dirSet);
    SetListIndex(m_pSetValueKind, counter.m_nSetValueKind);
    SetEditText(m_pSetValue, ToQString(counter.m_strSetValue));
    ShowNumber(m_pInitValue, counter.m_nInitValue);
    m_pInitCheck->setChecked(counter.m_bInitRegister);
    m_pResetCheck->setChecked(counter.m_bDirectionReset);
    m_pSetCheck->setChecked(counter.m_bDirectionSet);
    // Asks the counter page about the controls entered while it was built; the second page does
    // the same below with its own set.
    m_counterControls.ApplyEnabling([&counter](int id) { return counter.IsEnabled(id); });

    const CHscInstrPage& instr = m_model.m_instrPage;
    for (size_t line = 0; line < m_lines.size(); ++line) {
        const HscInstrLine& held = instr.m_lines[line];
        const LineWidgets& widgets = m_lines[line];
        widgets.check->setChecked(held.bOn);
        ShowCondition(widgets.condition, held.condition);
        // Uses the count MakeInstrPage built the widgets with, since slots past it have none.
        for (int slot = 0; slot < kHscLineIds[line].nValueCount; ++slot) {
            const HscCompareValue& value = held.values[static_cast<size_t>(slot)];
            const CompareWidgets& shown = widgets.values[static_cast<size_t>(slot)];
            SetListIndex(shown.kind, value.nKind);
            SetListIndex(shown.digits, value.nDigits);
            SetEditText(shown.text, ToQString(value.strText));
            SetListIndex(shown.index, value.nIndex);
        }
        SetListIndex(widgets.outLetter, held.nOutLetter);
        ShowNumber(widgets.outNumber, held.nOutNumber);
    }
    m_instrControls.ApplyEnabling([&instr](int id) { return instr.IsEnabled(id); });

    // Next is shown on the first page, Back and OK on the second; Cancel is left visible on both.
    const bool first = m_model.Page() == kFirstPage;
    m_pStack->setCurrentIndex(first ? 0 : 1);
    m_pBack->setVisible(!first);
    m_pOK->setVisible(!first);
    m_pNext->setVisible(first);
    m_bRefreshing = false;
}

void CHscWizardWindow::OnNext()
{
    // Typed numbers reach the model only when they parse, so an empty or half-typed field still
    // has an older number behind it. TakeNumbers must succeed before the model may judge the page.
    if (!m_counterControls.TakeNumbers(kFirstPage, m_pPrompts))
        return;
    const WizardStep step = m_model.OnNext();
    // Done before a refusal is reported, so the window already shows the model's state when the
    // message appears.
    Refresh();
    if (!step.done)
        ShowWizardStep(step, m_pPrompts, m_counterControls);
}

void CHscWizardWindow::OnBack()
{
    // No numbers are taken here, so an unfinished entry on the second page does not hold the user
    // there.
    m_model.OnBack();
    Refresh();
}

void CHscWizardWindow::OnOK()
{
    // The model's OnOK is passed as a callable, together with the second page's controls, so
    // AcceptWhenDone can run it at the right moment and deal with the answer.
    AcceptWhenDone(*this, m_instrControls, kSecondPage, m_pPrompts, [this] { return m_model.OnOK(); });
}

void CHscWizardWindow::keyPressEvent(QKeyEvent* event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. Both are consumed on either
    // page, because QDialog would answer them by looking for a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_model.Page() == kSecondPage)
            OnOK();
        return;
    }
    // Other keys keep the dialog's usual behaviour, such as Escape rejecting it.
    QDialog::keyPressEvent(event);
}
