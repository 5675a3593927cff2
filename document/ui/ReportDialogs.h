#pragma once
// The windows of the project's report lists: the used-element list with
// its comment editing, the P-label aliases, the memory program and the
// project information. Their rules are Qt-free models the windows show.

#include "document/PLabelAliases.h"
#include "document/ProjectReports.h"
#include "document/UsedElementList.h"

#include <QDialog>

class CEditListCtrl;
class CMainFrameCore;
class QComboBox;
class QLineEdit;
class QPushButton;

class CUsedElementListDlg : public QDialog, public CUsedElementListModel {
    Q_OBJECT

public:
    CUsedElementListDlg(CMainFrameCore& frame, QWidget* parent = nullptr);
    ~CUsedElementListDlg() override;

    void OnGotoElement();
    void InsertClipboardComments();
    // Button 1005: saves and ends with OK.
    void OnSaveAndClose();

    QComboBox* TypeCombo() const { return m_pType; }
    CEditListCtrl* List() const { return m_pList; }
    QPushButton* GotoButton() const { return m_pGoto; }
    QPushButton* SaveButton() const { return m_pSave; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowType();
    void OnListPressed(const QPoint& point);

    QComboBox* m_pType = nullptr;
    CEditListCtrl* m_pList = nullptr;
    QPushButton* m_pGoto = nullptr;
    QPushButton* m_pSave = nullptr;
    bool m_bColumnsMade = false;
};

class CPLabelAliasDlg : public QDialog, public CPLabelAliasModel {
    Q_OBJECT

public:
    CPLabelAliasDlg(CMainFrameCore& frame, QWidget* parent = nullptr);
    ~CPLabelAliasDlg() override;

    // Checks every alias; a refused one keeps the dialog open with its
    // message, the table unchanged.
    void accept() override;

    CEditListCtrl* List() const { return m_pList; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnListPressed(const QPoint& point);

    CMainFrameCore& m_frame;
    CEditListCtrl* m_pList = nullptr;
    bool m_bColumnsMade = false;
};

class CMemoryProgramDlg : public QDialog, public CMemoryProgramModel {
    Q_OBJECT

public:
    CMemoryProgramDlg(const CQY700Doc& doc, QWidget* parent = nullptr);
    ~CMemoryProgramDlg() override;

    CEditListCtrl* List() const { return m_pList; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CEditListCtrl* m_pList = nullptr;
    bool m_bColumnsMade = false;
};

class CProjectInfoDlg : public QDialog, public CProjectInfoModel {
    Q_OBJECT

public:
    CProjectInfoDlg(CMainFrameCore& frame, QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const { return m_pTitle; }
    QLineEdit* CommentEdit() const { return m_pComment; }
    QLineEdit* CreatedField() const { return m_pCreated; }
    QLineEdit* ModifiedField() const { return m_pModified; }

private:
    CMainFrameCore& m_frame;
    QLineEdit* m_pTitle = nullptr;
    QLineEdit* m_pComment = nullptr;
    QLineEdit* m_pCreated = nullptr;
    QLineEdit* m_pModified = nullptr;
};
