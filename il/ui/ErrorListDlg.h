#pragma once
// The error list (dialog 151): one row for each error of a check; a click
// on a row shows the error's line through the model's owner.

#include "il/ErrorListModel.h"

#include <QDialog>

class QTreeWidget;

class CErrorListDlg : public QDialog {
    Q_OBJECT

public:
    CErrorListDlg(CErrorListModel& model, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_pList; }

private:
    CErrorListModel& m_model;
    QTreeWidget* m_pList = nullptr;
};
