#pragma once
// The PID wizard's window: the registers, the target value, the block's
// parameters with their options and the two conditions, OK, Cancel and
// the defaults. Every change of a control goes to the model, and the
// model's state is shown again.

#include "wizards/PidWizard.h"
#include "wizards/ui/WizardWidgets.h"

#include <QDialog>

#include <array>

class QRadioButton;
class QStackedWidget;

class CPidWizardWindow : public QDialog {
    Q_OBJECT

public:
    CPidWizardWindow(CPidWizardDlg& model, IUserPrompts* prompts, QWidget* parent);

private:
    QWidget* MakeOperands();
    QWidget* MakeParameters();
    QWidget* MakeOptions();
    QWidget* MakeConditions();
    void OnOK();
    void Refresh();

    CPidWizardDlg& m_model;
    IUserPrompts* m_pPrompts;
    CWizardControls m_controls;
    std::map<int, QLineEdit*> m_numberEdits;
    std::array<std::pair<std::string*, QLineEdit*>, 4> m_operands{};
    std::map<int, QRadioButton*> m_radios;
    QStackedWidget* m_pSharedSet = nullptr;
    QComboBox* m_pRunKind = nullptr;
    QComboBox* m_pRunLetter = nullptr;
    QComboBox* m_pSetupKind = nullptr;
    QComboBox* m_pSetupLetter = nullptr;
    QLineEdit* m_pRunNumber = nullptr;
    QLineEdit* m_pSetupNumber = nullptr;
    bool m_bRefreshing = false;
};
