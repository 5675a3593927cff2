#pragma once
// The modeless windows the main frame keeps hidden until needed: the
// progress of long transfers and the link errors met while polling. Users
// set the members, transfer them with UpdateData and show the window.

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

class CProgressDlg : public QDialog {
    Q_OBJECT

public:
    explicit CProgressDlg(QWidget* parent = nullptr);

    // Members to the window (the default) or back.
    void UpdateData(bool fromWindow = false);

    QProgressBar* m_progress = nullptr;
    QString m_strText;

private:
    QLabel* m_pText = nullptr;
};

class CLinkMessageDlg : public QDialog {
    Q_OBJECT

public:
    explicit CLinkMessageDlg(QWidget* parent = nullptr);

    void UpdateData(bool fromWindow = false);

    QString m_strMessage;

private:
    QLabel* m_pMessage = nullptr;
};
