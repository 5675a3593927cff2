#pragma once
// The controls the counter and PID wizards share: a number edit with its
// spin arrows, drop-down lists by index, and the lookup of a control by
// its id within a page.

#include "app/UserPrompts.h"
#include "wizards/WizardFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

// A number edit with spin arrows beside it; the arrows and the Up and Down
// keys report a step of +1 or -1.
class CSpinNumberEdit : public QWidget {
    Q_OBJECT

public:
    CSpinNumberEdit(int id, QWidget* parent);
    QLineEdit* Edit() const { return m_pEdit; }
    // Shows the number unless the text already reads as it.
    void SetNumber(int32_t number);

signals:
    void Stepped(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_pEdit;
};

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
    // The first int edit that holds no integer; 0 when all do.
    int FirstBadNumber() const;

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

// Shows what a refused step says: its message through the prompts, then
// the focus and selection on its field.
void ShowWizardStep(const WizardStep& step, IUserPrompts* prompts, const CWizardControls& controls);
