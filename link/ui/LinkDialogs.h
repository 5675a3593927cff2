#pragma once
// The link's dialogs over their Qt-free models: connection, format search,
// modem, PLC clock and station number; and the frame's side of the link:
// the progress window of long transfers and the dialogs run for the
// commands.

#include "link/LinkPrompts.h"
#include "link/TransferProgress.h"

#include <QDialog>
#include <QObject>
#include <QTimer>

class CConnectDlg;
class CEditListCtrl;
class CFormatSearchDlg;
class CPlcDocumentDlg;
class CCJTreeCtrl;
class CTransferSelectDlg;
class CMainFrame;
class CModemDlg;
class CRtcDlg;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

class CConnectWindow : public QDialog {
    Q_OBJECT

public:
    CConnectWindow(CConnectDlg& model, QWidget* parent);

    QPushButton* ConnectButton() const { return m_pConnect; }
    QPushButton* DisconnectButton() const { return m_pDisconnect; }

private:
    void FillFromModel();
    void TakeFields();

    CConnectDlg& m_model;
    QComboBox* m_pPort = nullptr;
    QButtonGroup* m_pBaud = nullptr;
    QButtonGroup* m_pDataBits = nullptr;
    QButtonGroup* m_pParity = nullptr;
    QButtonGroup* m_pStopBits = nullptr;
    QCheckBox* m_pSpecifyFormat = nullptr;
    QCheckBox* m_pSpecifyStation = nullptr;
    QCheckBox* m_pAscii = nullptr;
    QSpinBox* m_pStation = nullptr;
    QPushButton* m_pConnect = nullptr;
    QPushButton* m_pDisconnect = nullptr;
};

class CFormatSearchWindow : public QDialog {
    Q_OBJECT

public:
    CFormatSearchWindow(CFormatSearchDlg& model, QWidget* parent);

private:
    void Step();

    CFormatSearchDlg& m_model;
    QTimer m_timer;
    QLabel* m_pText = nullptr;
    QProgressBar* m_pProgress = nullptr;
};

class CModemWindow : public QDialog {
    Q_OBJECT

public:
    CModemWindow(CModemDlg& model, QWidget* parent);

private:
    void TakeFields();
    void ShowStatus();

    CModemDlg& m_model;
    QTimer m_poll;
    QTimer m_dialTime;
    QLineEdit* m_pInit = nullptr;
    QLineEdit* m_pPhone = nullptr;
    QLineEdit* m_pExtension = nullptr;
    QSpinBox* m_pSeconds = nullptr;
    QLabel* m_pStatus = nullptr;
};

// The modem help (dialog 232): its text in a window of its own, with OK.
class CModemHelpDlg : public QDialog {
    Q_OBJECT

public:
    explicit CModemHelpDlg(QWidget* parent);
    QLabel* Text() const { return m_pText; }

private:
    QLabel* m_pText = nullptr;
};

class CRtcWindow : public QDialog {
    Q_OBJECT

public:
    CRtcWindow(CRtcDlg& model, QWidget* parent);

private:
    void FillFromModel();
    void TakeFields();
    void FollowTimer();

    CRtcDlg& m_model;
    QTimer m_timer;
    QSpinBox* m_pHour = nullptr;
    QSpinBox* m_pMinute = nullptr;
    QSpinBox* m_pSecond = nullptr;
    QSpinBox* m_pYear = nullptr;
    QSpinBox* m_pMonth = nullptr;
    QSpinBox* m_pDay = nullptr;
    QComboBox* m_pWeekday = nullptr;
    bool m_bFilling = false;
};

// The check tree of the PLC read or write over its model; OK asks the
// model, which may keep the dialog open.
class CTransferSelectWindow : public QDialog {
    Q_OBJECT

public:
    CTransferSelectWindow(CTransferSelectDlg& model, bool (*ok)(CTransferSelectDlg&), QWidget* parent);
    ~CTransferSelectWindow() override;
    CCJTreeCtrl* Tree() const { return m_pTree; }

private:
    CTransferSelectDlg& m_model;
    CCJTreeCtrl* m_pTree = nullptr;
};

// The document dialog over its model and the shared edit list.
class CPlcDocumentWindow : public QDialog {
    Q_OBJECT

public:
    CPlcDocumentWindow(CPlcDocumentDlg& model, QWidget* parent);
    CEditListCtrl* List() const { return m_pList; }

protected:
    // The title bar's close keeps the edits as OK does (Cancel and Escape do not).
    void closeEvent(QCloseEvent* event) override;

private:
    void TakeRows();
    void ShowRows();

    CPlcDocumentDlg& m_model;
    CEditListCtrl* m_pList = nullptr;
    QComboBox* m_pJump = nullptr;
    QLineEdit* m_pWrite = nullptr;
    QLineEdit* m_pRead = nullptr;
};

// The frame's progress window, for the transfers.
class CProgressWindowAdapter : public QObject, public ITransferProgress {
    Q_OBJECT

public:
    explicit CProgressWindowAdapter(CMainFrame* frame);

    void Begin(int32_t maximum, int32_t textId) override;
    void SetRange(int32_t maximum) override;
    void SetText(int32_t textId) override;
    void SetPosition(int32_t position) override;
    void End() override;

private:
    CMainFrame* m_pFrame;
};

// The link's dialogs as real windows.
class CWindowLinkPrompts : public QObject, public ILinkPrompts {
    Q_OBJECT

public:
    explicit CWindowLinkPrompts(QWidget* parent);

    void RunConnectDialog(CConnectDlg& dialog) override;
    void RunFormatSearch(CFormatSearchDlg& search) override;
    void RunModemDialog(CModemDlg& dialog) override;
    void RunRtcDialog(CRtcDlg& dialog) override;
    std::optional<int32_t> AskStationId(int32_t current) override;
    bool RunReadSelection(CReadSelectDlg& dialog) override;
    bool RunWriteSelection(CWriteSelectDlg& dialog) override;
    void RunPlcDocumentDialog(CPlcDocumentDlg& dialog) override;
    bool ShowAppInstructionList() override;

private:
    QWidget* m_pParent;
};
