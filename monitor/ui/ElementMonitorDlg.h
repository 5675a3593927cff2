#pragma once
// The modeless element monitor window over its model: the start element,
// the word format and radix, the model's 9000 rows in a list that scrolls no
// further than the last labelled row, and the 1 s refresh.

#include "monitor/ElementMonitorDlgModel.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTimer>

class CMainFrameState;
class QComboBox;
class QLineEdit;
class QRadioButton;
class CLimitScrollListCtrl;

// The rows of the model as a table.
class CMonitorRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CMonitorRowsModel(const CElementMonitorDlgModel& rows, QObject* parent)
        : QAbstractTableModel(parent), m_rows(rows)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The rows or their texts changed.
    void Reset();
    void RefreshTexts();

private:
    const CElementMonitorDlgModel& m_rows;
};

class CElementMonitorDlg : public QDialog {
    Q_OBJECT

public:
    CElementMonitorDlg(CMainFrameState& frame, QWidget* parent);
    ~CElementMonitorDlg() override;

    CElementMonitorDlgModel& Model() { return m_model; }
    CLimitScrollListCtrl* List() const { return m_pList; }
    // The start button and one tick of the refresh, as the window runs them.
    void Start();
    void RefreshNow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TakeFields();
    void ShowState();
    void TellView();
    void SetSelectedElement();

    CMainFrameState& m_frame;
    CElementMonitorDlgModel m_model;
    CMonitorRowsModel* m_pRows = nullptr;
    QLineEdit* m_pStart = nullptr;
    QComboBox* m_pFormat = nullptr;
    QRadioButton* m_pDecimal = nullptr;
    QRadioButton* m_pHex = nullptr;
    CLimitScrollListCtrl* m_pList = nullptr;
    QTimer m_timer;
};
