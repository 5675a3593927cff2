#pragma once
// The instruction dialog (template 142): the statement field, a combo box
// whose list completes the mnemonics of the instruction-set table as the
// user types, OK, Cancel and the instruction help (button 1151, F1).

#include "il/IlInstrDlgModel.h"

#include <QDialog>

#include <functional>

class CAutoComplete;
class QComboBox;
class QPushButton;

class CIlInstrDlg : public QDialog {
    Q_OBJECT

public:
    CIlInstrDlg(CIlInstrDlgModel& model, QWidget* parent = nullptr);
    ~CIlInstrDlg() override;

    QComboBox* StatementCombo() const { return m_pStatement; }
    QPushButton* HelpButton() const { return m_pHelp; }

    void accept() override;
    // The help sheet on the field's mnemonic; the dialog stays open.
    void OnHelp();

    // What opens the instruction help with a mnemonic; none: the help
    // button does nothing.
    static void SetHelpOpener(std::function<void(QWidget* parent, const std::string& mnemonic)> open);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CIlInstrDlgModel& m_model;
    QComboBox* m_pStatement = nullptr;
    QPushButton* m_pHelp = nullptr;
    CAutoComplete* m_pAutoComplete = nullptr;
};
