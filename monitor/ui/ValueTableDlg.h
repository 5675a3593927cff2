#pragma once
// The modeless value-table window over its model: the page combo, the list
// of the page's rows (one empty row behind them), start and stop of the 1 s
// refresh, the set button, page add and delete, and the row commands of its
// context menu; and the modal row dialog.

#include "monitor/ValueTableDlgModel.h"

#include <QComboBox>
#include <QDialog>
#include <QTimer>

class CMainFrameState;
class CLimitScrollListCtrl;
class QButtonGroup;
class QMenu;
class QStandardItemModel;

// A combo box that says when its list is about to drop down.
class CPageComboBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void aboutToDropDown();
};

class CValueTableDlg : public QDialog {
    Q_OBJECT

public:
    enum Command : int { kCmdAddRow = 32982, kCmdDeleteRow = 32983 };

    CValueTableDlg(CMainFrameState& frame, QWidget* parent);
    ~CValueTableDlg() override;

    CValueTableDlgModel& Model() { return m_model; }
    CLimitScrollListCtrl* List() const { return m_pList; }
    QComboBox* PageCombo() const { return m_pPageCombo; }
    bool IsTimerRunning() const { return m_timer.isActive(); }

    // The buttons and commands, as the window runs them.
    void OnStart();
    void OnStop();
    void OnSetElement();
    void OnAddPage();
    void OnDeletePage();
    void OnSelChangePage(int index);
    void OnAddRow();
    void OnDeleteRow();
    void OnDblClkList();
    // One tick of the refresh.
    void RefreshNow();
    // The row texts written into the list, and the page numbers into the combo.
    void FillList();
    void FillPageCombo();
    // Menu 235's first submenu, its commands wired to the window.
    QMenu* MakeContextMenu();
    int SelectedRow() const;

signals:
    // OK or Cancel closed the window; it will be deleted.
    void closedWindow(CValueTableDlg* window);

public slots:
    void accept() override;
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ResetRows();
    void ShowContextMenu(const QPoint& globalPoint);
    // A modal dialog of the window runs with the refresh paused.
    bool RunRowDialog(ValueTableRow& row);
    void ShowMessage(const std::string& text);
    void Close();

    CMainFrameState& m_frame;
    CValueTableDlgModel m_model;
    CPageComboBox* m_pPageCombo = nullptr;
    CLimitScrollListCtrl* m_pList = nullptr;
    QStandardItemModel* m_pRows = nullptr;
    QTimer m_timer;
    bool m_bClosed = false;
};

// The row dialog: kind and element combos, the width and format options.
class CValueTableRowDlg : public QDialog {
    Q_OBJECT

public:
    CValueTableRowDlg(CValueTableRowDlgModel& model, QWidget* parent);

    QComboBox* KindCombo() const { return m_pKind; }
    QComboBox* ElementCombo() const { return m_pElement; }
    QButtonGroup* Widths() const { return m_pWidths; }
    QButtonGroup* Formats() const { return m_pFormats; }

public slots:
    void accept() override;

private:
    void ShowModel();
    void ShowEnabling();
    void TakeControls();

    CValueTableRowDlgModel& m_model;
    QComboBox* m_pKind = nullptr;
    QComboBox* m_pElement = nullptr;
    QButtonGroup* m_pWidths = nullptr;
    QButtonGroup* m_pFormats = nullptr;
};
