#pragma once
// The windows of the find, replace, go-to and list-find dialogs. The rules
// are their Qt-free models; find and replace hand each press to the
// receiver of the active editor, which the opener gives as a function.

#include "document/FindDialogs.h"
#include "document/ListFind.h"

#include <QDialog>

#include <functional>

class CMainFrameCore;
class CMainFrameState;
class CSelectListCtrl;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The receiver of the active editor now; null when there is none.
using FindReceiverSource = std::function<IFindReceiver*()>;

class CFindDlg : public QDialog, public CFindDlgModel {
    Q_OBJECT

public:
    CFindDlg(FindReceiverSource receiver, QWidget* parent = nullptr);

    void OnFindNext();

    QLineEdit* FindEdit() const { return m_pFind; }
    QButtonGroup* Directions() const { return m_pDirections; }
    QButtonGroup* Kinds() const { return m_pKinds; }
    QPushButton* FindNextButton() const { return m_pFindNext; }
    QPushButton* RestartButton() const { return m_pRestart; }

private:
    void ReadFields();

    FindReceiverSource m_receiver;
    QLineEdit* m_pFind = nullptr;
    QButtonGroup* m_pDirections = nullptr;
    QButtonGroup* m_pKinds = nullptr;
    QPushButton* m_pFindNext = nullptr;
    QPushButton* m_pRestart = nullptr;
};

class CReplaceDlg : public QDialog, public CReplaceDlgModel {
    Q_OBJECT

public:
    CReplaceDlg(FindReceiverSource receiver, CMainFrameState& frame, QWidget* parent = nullptr);

    void OnFindNext();
    // Mode 0 (replace), 256 (in every program) or 512 (in the current one).
    void OnReplace(int32_t mode);

    QLineEdit* FindEdit() const { return m_pFind; }
    QLineEdit* ReplaceEdit() const { return m_pReplace; }
    QButtonGroup* Directions() const { return m_pDirections; }
    QCheckBox* MoveCommentBox() const { return m_pMoveComment; }
    QPushButton* FindNextButton() const { return m_pFindNext; }
    QPushButton* ReplaceButton() const { return m_pReplaceHit; }
    QPushButton* ReplaceInProjectButton() const { return m_pReplaceProject; }
    QPushButton* ReplaceInProgramButton() const { return m_pReplaceProgram; }

private:
    void ReadFields();
    void ShowEnabling();

    FindReceiverSource m_receiver;
    CMainFrameState& m_frame;
    QLineEdit* m_pFind = nullptr;
    QLineEdit* m_pReplace = nullptr;
    QButtonGroup* m_pDirections = nullptr;
    QCheckBox* m_pMoveComment = nullptr;
    QPushButton* m_pFindNext = nullptr;
    QPushButton* m_pReplaceHit = nullptr;
    QPushButton* m_pReplaceProject = nullptr;
    QPushButton* m_pReplaceProgram = nullptr;
};

class CGotoDlg : public QDialog, public CGotoDlgModel {
    Q_OBJECT

public:
    explicit CGotoDlg(QWidget* parent = nullptr);

    // OK: a field that is no integer keeps the dialog open with 61712.
    void accept() override;

    QLineEdit* StepEdit() const { return m_pStep; }

    // Runs the dialog; the step given, nothing when cancelled.
    static std::optional<int32_t> AskStep(QWidget* parent);

private:
    QLineEdit* m_pStep = nullptr;
};

class CListFindDlg : public QDialog, public CListFindDlgModel {
    Q_OBJECT

public:
    CListFindDlg(CMainFrameCore& frame, QWidget* parent = nullptr);
    ~CListFindDlg() override;

    void OnSearch();
    // Opens the hit of a row in its editor.
    void GoToResult(int row);

    QLineEdit* FindEdit() const { return m_pFind; }
    CSelectListCtrl* ResultList() const { return m_pList; }
    QPushButton* SearchButton() const { return m_pSearch; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnListPressed(const QPoint& point);

    CMainFrameCore& m_frame;
    QLineEdit* m_pFind = nullptr;
    CSelectListCtrl* m_pList = nullptr;
    QPushButton* m_pSearch = nullptr;
};
