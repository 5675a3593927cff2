#pragma once
// The instruction input dialog (template 147): a picture combo of the seven
// prefixes, drawn by the ladder painter, and the statement field with the
// mnemonic completion. OK asks the dialog model, which refuses with a
// ladder message and keeps the dialog open.

#include "ladder/LadderInputModel.h"

#include <QDialog>

class CAutoComplete;
class QComboBox;
class QPushButton;

class CLadderInputDlg : public QDialog {
    Q_OBJECT

public:
    CLadderInputDlg(CLadderInputModel& model, QWidget* parent = nullptr);
    ~CLadderInputDlg() override;

    QComboBox* PrefixCombo() const { return m_pPrefix; }
    QComboBox* StatementCombo() const { return m_pStatement; }
    QPushButton* HelpButton() const { return m_pHelp; }
    // The picture of a prefix: its contact or coil as the ladder shows it.
    static QPixmap PrefixPicture(int index);

    void accept() override;

protected:
    // F1 opens the help as the help button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TakeFields();
    void OnHelp();

    CLadderInputModel& m_model;
    QComboBox* m_pPrefix = nullptr;
    QComboBox* m_pStatement = nullptr;
    QPushButton* m_pHelp = nullptr;
    CAutoComplete* m_pAutoComplete = nullptr;
};
