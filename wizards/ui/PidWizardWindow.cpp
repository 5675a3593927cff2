/*
 * Builds the PID dialog in code and keeps its controls and the model in step. Signal handlers hand
 * each change of an edit, list or radio to m_model, and Refresh writes the model's state back into
 * the controls. The constructor sets up the model, then runs the four Make methods, which create
 * the widgets that Refresh reads, so Refresh can run only after them. m_bRefreshing tells list
 * changes made by Refresh from those made by the user. Control ids tie the parts together as
 * object names, map keys and arguments to the model.
 */
#include "wizards/ui/PidWizardWindow.h"

#include "app/ui/UiText.h"
#include "wizards/ui/WizardTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {


// The labels of the number fields.
const std::map<int, int> kNumberLabels = {
    {kPidTargetValue, 64337},  {kPidSampleTime, 64338},     {kPidFilter, 64339},
    {kPidGain, 64340},         {kPidIntegralTime, 64341},   {kPidDiffGain, 64342},
    {kPidDiffTime, 64343},     {kPidInputUpAlarm, 64353},   {kPidInputDownAlarm, 64354},
    {kPidOutputUpAlarm, 64355}, {kPidOutputDownAlarm, 64356}, {kPidOutputUpper, 64357},
    {kPidOutputLower, 64358},
};

// The option groups: their caption and their two radios with captions.
struct OptionGroup {
    // The caption and the two texts are string ids for LoadQString. off and on are control ids,
    // which become the radios' object names and their keys in m_radios.
    int caption;
    int off, offText;
    int on, onText;
};
// MakeOptions places the groups in this order, so moving an entry moves its box. Refresh looks up
// the same ten radios with at(), which throws if one of them is missing here.
constexpr OptionGroup kOptionGroups[] = {
    {64344, kPidForward, 64345, kPidReverse, 64346},
    {64347, kPidNoInputAlarm, 64351, kPidInputAlarm, 64352},
    {64348, kPidNoOutputAlarm, 64351, kPidOutputAlarm, 64352},
    {64349, kPidNoLimits, 64351, kPidLimits, 64352},
    {64350, kPidAutoTuneOff, 64362, kPidAutoTuneOn, 64363},
};

// Finds the entry that holds the range of a number control. An id without an entry gets the first
// one, so a wrong id shows as a wrong range beside the edit and not as an error.
const PidNumberField& FieldOf(int control)
{
    for (const PidNumberField& field : kPidNumberFields) {
        if (field.nControl == control)
            return field;
    }
    return kPidNumberFields.front();
}

}  // namespace

CPidWizardWindow::CPidWizardWindow(CPidWizardDlg& model, IUserPrompts* prompts, QWidget* parent)
    : QDialog(parent), m_model(model), m_pPrompts(prompts)
{
    setWindowTitle(LoadQString(kStrPidWizardTitle));
    // The model comes first, because the Refresh at the end shows its values.
    m_model.OnInitDialog();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* defaults = buttons->addButton(LoadQString(kStrPidDefaults), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QString::number(kPidDefaults));
    QPushButton* ok = buttons->addButton(LoadQString(kStrWizardOk), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    QPushButton* cancel = buttons->addButton(LoadQString(kStrWizardCancel), QDialogButtonBox::RejectRole);
    // Enter presses OK. The other two buttons give up autoDefault, or the one with the focus would
    // become the default button and take Enter instead.
    ok->setDefault(true);
    defaults->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(defaults, &QPushButton::clicked, this, [this] {
        m_model.OnDefaults();
        Refresh();
    });
    connect(ok, &QPushButton::clicked, this, &CPidWizardWindow::OnOK);
    // The handlers have already written the edits into the model by now. Cancel leaves them there
    // and only ends the dialog as rejected.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // MakeOperands has to run before MakeParameters. It puts the target value's edit into
    // m_numberEdits, and the loop at the end of MakeParameters connects what the map holds by
    // then; in the other order a typed target value would not reach the model.
    left->addWidget(MakeOperands());
    left->addWidget(MakeConditions());
    left->addWidget(MakeOptions());
    columns->addLayout(left);
    columns->addWidget(MakeParameters());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    Refresh();
}

QWidget* CPidWizardWindow::MakeOperands()
{
    auto* group = new QGroupBox(LoadQString(kStrPidOperands), this);
    auto* form = new QFormLayout(group);
    // Each row carries the address of a model string, which the edit's handler writes and Refresh
    // reads later. The model must therefore outlive the window.
    const std::array<std::tuple<int, int, std::string*>, 4> operands = {{
        {kPidTargetReg, kStrPidTargetReg, &m_model.m_strTargetReg},
        {kPidCurrentReg, kStrPidCurrentReg, &m_model.m_strCurrentReg},
        {kPidParamReg, kStrPidParamReg, &m_model.m_strParamReg},
        {kPidOutputReg, kStrPidOutputReg, &m_model.m_strOutputReg},
    }};
    for (size_t i = 0; i < operands.size(); ++i) {
        const auto [id, label, text] = operands[i];
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QString::number(id));
        m_controls.Add(id, edit);
        m_operands[i] = {text, edit};
        connect(edit, &QLineEdit::textEdited, this, [text](const QString& typed) { *text = FromQString(typed); });
        form->addRow(LoadQString(label), edit);
    }
    // The target value is shown with the registers but is a number, so it goes into m_numberEdits
    // and not into m_operands.
    auto* target = new QLineEdit(group);
    target->setObjectName(QString::number(kPidTargetValue));
    m_numberEdits[kPidTargetValue] = target;
    form->addRow(LoadQString(kNumberLabels.at(kPidTargetValue)), target);
    return group;
}

QWidget* CPidWizardWindow::MakeParameters()
{
    auto* group = new QGroupBox(LoadQString(kStrPidParameters), this);
    auto* layout = new QVBoxLayout(group);
    // Builds a form of number edits with the range behind each: limits of 1 and 100 would read
    // (1~100). The range is only shown, as no validator is set here. Each control needs a label in
    // kNumberLabels, since at() throws without one.
    const auto makeForm = [this](QWidget* parent, std::initializer_list<int> controls) {
        auto* form = new QFormLayout(parent);
        for (int control : controls) {
            const PidNumberField& field = FieldOf(control);
            auto* edit = new QLineEdit(parent);
            edit->setObjectName(QString::number(control));
            edit->setFixedWidth(80);
            m_numberEdits[control] = edit;
            auto* row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(new QLabel(QStringLiteral("(%1~%2)").arg(field.nLow).arg(field.nHigh), parent));
            // One label width for both sets, so the shared place keeps the columns.
            auto* label = new QLabel(LoadQString(kNumberLabels.at(control)), parent);
            label->setFixedWidth(150);
            form->addRow(label, row);
        }
        return form;
    };
    auto* tuning = new QWidget(group);
    makeForm(tuning, {kPidSampleTime, kPidFilter, kPidGain, kPidIntegralTime, kPidDiffGain, kPidDiffTime,
                      kPidInputUpAlarm, kPidInputDownAlarm});
    layout->addWidget(tuning);
    // The output alarm values and the limits share one place.
    m_pSharedSet = new QStackedWidget(group);
    auto* alarms = new QWidget(m_pSharedSet);
    makeForm(alarms, {kPidOutputUpAlarm, kPidOutputDownAlarm});
    auto* limits = new QWidget(m_pSharedSet);
    makeForm(limits, {kPidOutputUpper, kPidOutputLower});
    // The order of adding gives the indexes that Refresh uses: 0 for the alarm values, 1 for the
    // limits.
    m_pSharedSet->addWidget(alarms);
    m_pSharedSet->addWidget(limits);
    layout->addWidget(m_pSharedSet);
    layout->addStretch();
    for (const auto& [control, edit] : m_numberEdits) {
        m_controls.AddNumber(control, edit);
        // textEdited comes from typing and not from setText, so a refresh does not end up here.
        // Text that does not parse leaves the model's last number as it was.
        connect(edit, &QLineEdit::textEdited, this, [this, control = control](const QString& text) {
            if (const auto value = ParseIntegerField(text.toStdString()))
                *m_model.Number(control) = *value;
        });
    }
    return group;
}

QWidget* CPidWizardWindow::MakeOptions()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const OptionGroup& option : kOptionGroups) {
        auto* group = new QGroupBox(LoadQString(option.caption), box);
        auto* layout = new QHBoxLayout(group);
        // Qt makes radios with the same parent exclusive. Each pair has its own group box as
        // parent, so checking one clears its partner and leaves the other groups alone.
        for (const auto& [id, text] : {std::pair{option.off, option.offText}, {option.on, option.onText}}) {
            auto* radio = new QRadioButton(LoadQString(text), group);
            radio->setObjectName(QString::number(id));
            m_radios[id] = radio;
            m_controls.Add(id, radio);
            layout->addWidget(radio);
            // setChecked does not send clicked, so Refresh can check radios without calling
            // OnRadio again. The refresh here asks the model anew for the shared set and the
            // enabling.
            connect(radio, &QRadioButton::clicked, this, [this, id = id] {
                m_model.OnRadio(id);
                Refresh();
            });
        }
        // Two columns: the fourth group, with row 3, lands at 1, 1 and the fifth, with row 4, at
        // 2, 0.
        grid->addWidget(group, row / 2, row % 2);
        ++row;
    }
    return box;
}

QWidget* CPidWizardWindow::MakeConditions()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    // Builds one condition row and returns its widgets through the reference parameters, which are
    // the members Refresh reads. The handlers copy the ids and the edit's pointer, because the
    // parameters are gone when they run.
    const auto makeRow = [&](int row, int caption, int kind, int letter, int number, QComboBox*& kindList,
                             QComboBox*& letterList, QLineEdit*& edit) {
        kindList = MakeListOf(kind, kConditionMnemonics, box);
        letterList = MakeListOf(letter, kPidConditionLetters, box);
        edit = new QLineEdit(box);
        edit->setObjectName(QString::number(number));
        edit->setFixedWidth(64);
        for (auto [id, widget] : {std::pair<int, QWidget*>{kind, kindList}, {letter, letterList}, {number, edit}})
            m_controls.Add(id, widget);
        grid->addWidget(new QLabel(LoadQString(caption), box), row, 0);
        grid->addWidget(kindList, row, 1);
        grid->addWidget(letterList, row, 2);
        grid->addWidget(edit, row, 3);
        // currentIndexChanged also comes when code sets the index, hence the test of
        // m_bRefreshing. An id other than kPidRunKind counts as the setup row, so a third row
        // would need its own case.
        connect(kindList, &QComboBox::currentIndexChanged, this, [this, kind](int index) {
            if (!m_bRefreshing)
                (kind == kPidRunKind ? m_model.m_nRunKind : m_model.m_nSetupKind) = index;
        });
        // A new letter goes through the model and not straight into a member, and the refresh
        // shows whatever the model changed along with it.
        connect(letterList, &QComboBox::currentIndexChanged, this, [this, letter](int index) {
            if (!m_bRefreshing) {
                m_model.OnLetterChange(letter, index);
                Refresh();
            }
        });
        // An accepted number stays as typed. A refused one is replaced from the model before the
        // message is shown.
        connect(edit, &QLineEdit::textEdited, this, [this, number, edit](const QString& text) {
            const WizardStep step = m_model.OnConditionNumberChange(number, FromQString(text));
            if (step.done)
                return;
            // The number before comes back, selected.
            Refresh();
            ShowWizardStep(step, m_pPrompts, m_controls);
            edit->selectAll();
        });
    };
    makeRow(0, kStrPidRunCondition, kPidRunKind, kPidRunLetter, kPidRunNumber, m_pRunKind, m_pRunLetter, m_pRunNumber);
    makeRow(1, kStrPidSetupCondition, kPidSetupKind, kPidSetupLetter, kPidSetupNumber, m_pSetupKind, m_pSetupLetter,
            m_pSetupNumber);
    return box;
}

// The flag has to be up before the first list is set and down only at the end. Otherwise setting a
// letter list would call OnLetterChange, which in turn calls Refresh.
void CPidWizardWindow::Refresh()
{
    m_bRefreshing = true;
    for (const auto& [text, edit] : m_operands)
        SetEditText(edit, ToQString(*text));
    for (const auto& [control, edit] : m_numberEdits)
        ShowNumber(edit, *m_model.Number(control));
    // Picks one id from each pair; its partner is cleared by the group's exclusiveness.
    for (int id : {m_model.m_nDirection ? kPidReverse : kPidForward,
                   m_model.m_nInputAlarm ? kPidInputAlarm : kPidNoInputAlarm,
                   m_model.m_nOutputAlarm ? kPidOutputAlarm : kPidNoOutputAlarm,
                   m_model.m_nOutputLimit ? kPidLimits : kPidNoLimits,
                   m_model.m_nAutoTune ? kPidAutoTuneOn : kPidAutoTuneOff})
        m_radios.at(id)->setChecked(true);
    m_pSharedSet->setCurrentIndex(m_model.ShowsOutputAlarmSet() ? 0 : 1);
    SetListIndex(m_pRunKind, m_model.m_nRunKind);
    SetListIndex(m_pRunLetter, m_model.m_nRunLetter);
    SetListIndex(m_pSetupKind, m_model.m_nSetupKind);
    SetListIndex(m_pSetupLetter, m_model.m_nSetupLetter);
    SetEditText(m_pRunNumber, ToQString(m_model.m_strRunNumber));
    SetEditText(m_pSetupNumber, ToQString(m_model.m_strSetupNumber));
    m_controls.ApplyEnabling([this](int id) { return m_model.IsEnabled(id); });
    m_bRefreshing = false;
}

void CPidWizardWindow::OnOK()
{
    AcceptWhenDone(*this, m_controls, kFirstPage, m_pPrompts, [this] { return m_model.OnOK(); });
}
