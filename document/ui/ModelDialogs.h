#pragma once
// The windows of the dialogs that choose a model or name a program. Their
// rules are the Qt-free dialog models they derive from; these only show
// and take the fields.

#include "document/ModelList.h"
#include "document/ProgramNameRules.h"

#include <QDialog>

#include <string>
#include <vector>

class CMainFrameState;
class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPlainTextEdit;

class CNewProjectDlg : public QDialog, public CNewProjectDlgModel {
    Q_OBJECT

public:
    CNewProjectDlg(const std::string& programDir, QWidget* parent = nullptr);

    // OK: the fields go through the rules; a refused entry keeps the dialog open.
    void accept() override;

    // Reads the model list (message 61482 when it cannot) and shows it.
    void OnInitDialog();

    QComboBox* KindCombo() const { return m_pKinds; }
    QComboBox* ModelCombo() const { return m_pModels; }

private:

    std::string m_strProgramDir;
    QComboBox* m_pKinds = nullptr;
    QComboBox* m_pModels = nullptr;
    QPlainTextEdit* m_pDescription = nullptr;
};

class CModelSelectDlg : public QDialog, public CModelSelectDlgModel {
    Q_OBJECT

public:
    CModelSelectDlg(CMainFrameState& frame, QWidget* parent = nullptr);

    // OK: the fields go through the rules; a refused entry keeps the dialog open.
    void accept() override;

    void OnInitDialog();

    QComboBox* ModelCombo() const { return m_pModels; }

private:

    CMainFrameState& m_frame;
    QComboBox* m_pModels = nullptr;
    QPlainTextEdit* m_pDescription = nullptr;
};

class CNewProgramDlg : public QDialog, public CNewProgramDlgModel {
    Q_OBJECT

public:
    CNewProgramDlg(std::vector<std::string> programNames, QWidget* parent = nullptr);

    // OK: the fields go through the rules; a refused entry keeps the dialog open.
    void accept() override;

    QLineEdit* TitleEdit() const { return m_pTitle; }
    QButtonGroup* Kinds() const { return m_pKinds; }

private:

    std::vector<std::string> m_programNames;
    QLineEdit* m_pTitle = nullptr;
    QButtonGroup* m_pKinds = nullptr;
};

class CProgramNameDlg : public QDialog, public CProgramNameDlgModel {
    Q_OBJECT

public:
    CProgramNameDlg(std::vector<std::string> programNames, QWidget* parent = nullptr);

    // OK: the fields go through the rules; a refused entry keeps the dialog open.
    void accept() override;

    QLineEdit* NameEdit() const { return m_pName; }

private:

    std::vector<std::string> m_programNames;
    QLineEdit* m_pName = nullptr;
};

// The OK and Cancel buttons of the dialogs, with the resource texts.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog);
// Keeps an edit's text within `limit` bytes of the GBK code page.
void LimitToGbkBytes(QLineEdit* edit, std::size_t limit);
// The message box of a dialog's refused entry.
void ShowDialogMessage(QWidget* parent, int32_t messageId, int32_t captionId = 0);
