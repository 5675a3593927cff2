#pragma once
// The high-speed counter wizard's window: the counter page and the
// instruction page in a stack, Back, Next, OK and Cancel. Every change of
// a control goes to the model, and the model's state is shown again.

#include "wizards/HscWizard.h"
#include "wizards/ui/WizardWidgets.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class CHscWizardWindow : public QDialog {
    Q_OBJECT

public:
    CHscWizardWindow(CHscWizardDlg& model, IUserPrompts* prompts, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct ConditionWidgets {
        QComboBox* kind;
        QComboBox* letter;
        CWizardNumberEdit* number;
    };
    struct CompareWidgets {
        QComboBox* kind;
        QComboBox* digits;
        QLineEdit* text;
        QComboBox* index;
    };
    struct LineWidgets {
        QCheckBox* check;
        ConditionWidgets condition;
        std::array<CompareWidgets, 2> values;
        QComboBox* outLetter;
        QLineEdit* outNumber;
    };

    QWidget* MakeCounterPage();
    QWidget* MakeInstrPage();
    ConditionWidgets MakeCondition(QWidget* page, CWizardControls& controls, int kind, int letter, int number,
                                   WizardCondition& row, const std::function<void(int)>& step);
    void OnNext();
    void OnBack();
    void OnOK();
    // Shows the model: pages, buttons, values and enabling.
    void Refresh();
    void ShowCondition(const ConditionWidgets& widgets, const WizardCondition& row);

    CHscWizardDlg& m_model;
    IUserPrompts* m_pPrompts;
    QStackedWidget* m_pStack = nullptr;
    QPushButton* m_pBack = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pOK = nullptr;
    CWizardControls m_counterControls;
    CWizardControls m_instrControls;
    // The counter page.
    std::array<QRadioButton*, 3> m_modes{};
    QComboBox* m_pCounter = nullptr;
    std::array<QLabel*, 4> m_labels{};
    ConditionWidgets m_drive{}, m_init{}, m_reset{}, m_set{};
    QComboBox* m_pSetValueKind = nullptr;
    QLineEdit* m_pSetValue = nullptr;
    QLineEdit* m_pInitValue = nullptr;
    QCheckBox* m_pInitCheck = nullptr;
    QCheckBox* m_pResetCheck = nullptr;
    QCheckBox* m_pSetCheck = nullptr;
    // The instruction page.
    std::array<LineWidgets, 3> m_lines{};
    bool m_bRefreshing = false;
};
