#pragma once
// The list of applied instructions (dialog 224) the sync update shows
// before it switches on: OK goes on, Cancel leaves it off.

#include <QDialog>

class QTreeWidget;

class CAppInstrListDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAppInstrListDlg(QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_pList; }

private:
    QTreeWidget* m_pList = nullptr;
};
