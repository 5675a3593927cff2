#pragma once
// The modal graph monitor over its model: the list of curves with their
// colour markers, the trend display, start, stop and the element set
// button, the context menu of the curves, and the 100 ms sampling timer.

#include "monitor/GraphMonitorDlgModel.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

class CMainFrameState;
class CScopeCtrl;
class CSelectListCtrl;
class QMenu;
class QPushButton;

class CGraphMonitorDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kContextMenu = 235;

    CGraphMonitorDlg(CMainFrameState& frame, QWidget* parent);
    ~CGraphMonitorDlg() override;

    CGraphMonitorDlgModel& Model() { return m_model; }
    CSelectListCtrl* List() const { return m_pList; }
    CScopeCtrl* Scope() const { return m_pScope; }
    QTimer& SampleTimer() { return m_timer; }

    void Start();
    void Stop();
    // One tick of the timer: a sample, then the plot redrawn.
    void SampleNow();
    void AddCurve();
    void DeleteCurve();
    // A double click on the list: the curve of the row under the point.
    void ModifyCurveAt(const QPoint& viewportPoint);
    void SetElement();
    // The context menu, its commands enabled by the model's rules; the
    // caller shows it.
    std::unique_ptr<QMenu> MakeContextMenu();

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool RunCurveDialog(CCurveDlgModel& dialog);
    void ShowContextMenu(const QPoint& globalPoint);
    void RunMenuCommand(int command);
    // The list's columns share its width; markers and texts shown again.
    void FitColumns();
    void ShowCurves();
    void ShowState();

    CGraphMonitorDlgModel m_model;
    CSelectListCtrl* m_pList = nullptr;
    CScopeCtrl* m_pScope = nullptr;
    QPushButton* m_pStart = nullptr;
    QPushButton* m_pStop = nullptr;
    QTimer m_timer;
};
