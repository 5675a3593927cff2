/*
 * Builds number and list controls for wizard pages and moves values between them and the caller.
 * On OK, AcceptWhenDone checks the registered int edits, runs the caller's step, then either
 * accepts the dialog or hands the refused step to ShowWizardStep, which looks up the field by id.
 * The setters skip a write when the control already shows the value.
 */
#include "wizards/ui/WizardWidgets.h"


CWizardNumberEdit* MakeSpinNumber(int id, QWidget* parent, std::function<void(int)> onStep)
{
    auto* number = new CWizardNumberEdit(parent);
    number->setObjectName(QString::number(id));
    number->setFixedWidth(72);
    number->onStep = std::move(onStep);
    EditOf(number)->setObjectName(QString::number(id));
    return number;
}

// The edit must exist once the constructor returns, since MakeSpinNumber uses this result at once.
QLineEdit* EditOf(CWizardNumberEdit* number) { return number->findChild<QLineEdit*>(); }

QWidget* CWizardControls::Find(int id) const
{
    const auto found = m_controls.find(id);
    return found != m_controls.end() ? found->second : nullptr;
}

bool CWizardControls::TakeNumbers(int32_t page, IUserPrompts* prompts) const
{
    // The map is ordered by id, so with bad text in 12 and 7, field 7 is reported, wherever it
    // sits on the page.
    for (const auto& [id, edit] : m_numbers) {
        if (!EditNumber(edit)) {
            ShowWizardStep(WizardStep::Refused(kStrEnterInteger, page, id), prompts, *this);
            return false;
        }
    }
    return true;
}

QComboBox* MakeList(int id, const std::vector<QString>& items, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    list->setMinimumWidth(64);
    for (const QString& item : items)
        list->addItem(item);
    return list;
}

void SetListIndex(QComboBox* list, int index)
{
    if (list->currentIndex() != index)
        list->setCurrentIndex(index);
}

std::optional<int32_t> EditNumber(const QLineEdit* edit) { return ParseIntegerField(edit->text().toStdString()); }

void SetEditText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void ShowNumber(QLineEdit* edit, int32_t number)
{
    const std::optional<int32_t> shown = EditNumber(edit);
    // With number 7, text that parses as 7 stays as typed and a parsed 8 is replaced; unparsable
    // text survives only while the edit has focus.
    if (shown ? *shown != number : !edit->hasFocus())
        edit->setText(QString::number(number));
}

void AcceptWhenDone(QDialog& dialog, const CWizardControls& controls, int32_t page, IUserPrompts* prompts,
                    const std::function<WizardStep()>& ok)
{
    // TakeNumbers has already shown its refusal, so nothing more is reported and ok is not run.
    if (!controls.TakeNumbers(page, prompts))
        return;
    const WizardStep step = ok();
    if (step.done)
        dialog.accept();
    else
        ShowWizardStep(step, prompts, controls);
}

void ShowWizardStep(const WizardStep& step, IUserPrompts* prompts, const CWizardControls& controls)
{
    // Message 0 is silent, yet the focus below still moves.
    if (step.message != 0 && prompts != nullptr)
        prompts->ShowMessage(FormatWizardMessage(step));
    QWidget* field = controls.Find(step.field);
    if (field == nullptr)
        return;
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}
