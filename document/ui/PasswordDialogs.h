#pragma once
// The windows of the six password dialogs over their one model: fields
// that show no digits and keep 8 bytes, the level choice and the option
// box where the dialog has them. OK runs the model's checks; a refused
// entry shows its message and keeps the dialog open.

#include "document/PasswordDialogs.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

class CPasswordDlg : public QDialog, public CPasswordDlgModel {
    Q_OBJECT

public:
    CPasswordDlg(Kind kind, const PasswordContext& context, QWidget* parent = nullptr);
    ~CPasswordDlg() override;

    void accept() override;

    // The fields the dialog has; null for the others.
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QLineEdit* OldEdit() const { return m_pOld; }
    QLineEdit* NewEdit() const { return m_pNew; }
    QLineEdit* ConfirmEdit() const { return m_pConfirm; }
    QButtonGroup* Levels() const { return m_pLevels; }
    QCheckBox* OptionBox() const { return m_pOption; }

private:
    QLineEdit* AddField(class QFormLayout* form, int labelId);
    void ReadFields();

    PasswordContext m_context;
    QLineEdit* m_pPassword = nullptr;
    QLineEdit* m_pOld = nullptr;
    QLineEdit* m_pNew = nullptr;
    QLineEdit* m_pConfirm = nullptr;
    QButtonGroup* m_pLevels = nullptr;
    QCheckBox* m_pOption = nullptr;
};

class CEnterPasswordDlg : public CPasswordDlg {
    Q_OBJECT
public:
    explicit CEnterPasswordDlg(QWidget* parent = nullptr) : CPasswordDlg(Kind::Enter, {}, parent) {}
};

class CSetPasswordDlg : public CPasswordDlg {
    Q_OBJECT
public:
    CSetPasswordDlg(const PasswordContext& context, QWidget* parent = nullptr)
        : CPasswordDlg(Kind::Set, context, parent) {}
};

class CChangePasswordDlg : public CPasswordDlg {
    Q_OBJECT
public:
    CChangePasswordDlg(const PasswordContext& context, QWidget* parent = nullptr)
        : CPasswordDlg(Kind::Change, context, parent) {}
};

class CSubprogramPasswordDlg : public CPasswordDlg {
    Q_OBJECT
public:
    CSubprogramPasswordDlg(const PasswordContext& context, QWidget* parent = nullptr)
        : CPasswordDlg(Kind::Subprogram, context, parent) {}
};

class CSetProjectPasswordDlg : public CPasswordDlg {
    Q_OBJECT
public:
    CSetProjectPasswordDlg(const PasswordContext& context, QWidget* parent = nullptr)
        : CPasswordDlg(Kind::SetProject, context, parent) {}
};

class CChangeProjectPasswordDlg : public CPasswordDlg {
    Q_OBJECT
public:
    CChangeProjectPasswordDlg(const PasswordContext& context, QWidget* parent = nullptr)
        : CPasswordDlg(Kind::ChangeProject, context, parent) {}
};
