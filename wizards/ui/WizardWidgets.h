#pragma once
// The controls the counter and PID wizards share: a number with spin
// arrows, drop-down lists by index, the controls of a page by their ids
// with the page's data exchange, and the showing of a refused step.

#include "app/UserPrompts.h"
#include "wizards/WizardFrame.h"
#include "wizards/ui/WizardDlg.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include <functional>

#include <map>
#include <optional>
#include <vector>

// A number with the frame's spin arrows, its edit named by the id too;
// the arrows and the Up and Down keys report their step to onStep.
CWizardNumberEdit* MakeSpinNumber(int id, QWidget* parent, std::function<void(int)> onStep);
QLineEdit* EditOf(CWizardNumberEdit* number);

// The controls of one page by their ids, with the int edits its data
// exchange reads.
class CWizardControls {
public:
    void Add(int id, QWidget* widget) { m_controls[id] = widget; }
    // An int edit: the exchange refuses a text that is no integer.
    void AddNumber(int id, QLineEdit* edit)
    {
        m_numbers[id] = edit;
        m_controls.emplace(id, edit);
    }
    QWidget* Find(int id) const;
    // Enables every control by the model's rule.
    template <typename Rule>
    void ApplyEnabling(const Rule& enabled) const
    {
        for (const auto& [id, widget] : m_controls)
            widget->setEnabled(enabled(id));
    }
    // The page's data exchange: refused with 61712 at the first int edit
    // that holds no integer, the refusal shown.
    bool TakeNumbers(int32_t page, IUserPrompts* prompts) const;

private:
    std::map<int, QWidget*> m_controls;
    std::map<int, QLineEdit*> m_numbers;
};

// A drop-down list of the texts, its object name the control's id.
QComboBox* MakeList(int id, const std::vector<QString>& items, QWidget* parent);
template <typename List>
QComboBox* MakeListOf(int id, const List& texts, QWidget* parent)
{
    std::vector<QString> items;
    for (const char* text : texts)
        items.push_back(QString::fromLatin1(text));
    return MakeList(id, items, parent);
}
void SetListIndex(QComboBox* list, int index);
// The edit's integer, none for another text.
std::optional<int32_t> EditNumber(const QLineEdit* edit);
// Shows the text unless the edit holds it already, so typing keeps its place.
void SetEditText(QLineEdit* edit, const QString& text);
// Shows the number unless the edit reads as it, or is being typed into
// and holds no number yet.
void ShowNumber(QLineEdit* edit, int32_t number);

// OK of a wizard's window: the page's numbers taken, then the model's OK;
// the dialog ends when both pass, else the refusal is shown.
void AcceptWhenDone(QDialog& dialog, const CWizardControls& controls, int32_t page, IUserPrompts* prompts,
                    const std::function<WizardStep()>& ok);

// Shows what a refused step says: its message through the prompts, then
// the focus and selection on its field.
void ShowWizardStep(const WizardStep& step, IUserPrompts* prompts, const CWizardControls& controls);
