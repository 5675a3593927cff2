/*
 * Runs the curve list and the trend plot from one model, which both widgets read directly, so a
 * change needs only a repaint. Start and Stop switch the model and the sampling timer together,
 * and each tick takes a sample unless the model is paused. Adding or modifying a curve goes
 * through the model, which is handed a callback that opens the curve dialog. Both ways of closing
 * stop the timer before the model finishes.
 */
#include "monitor/ui/GraphMonitorDlg.h"

#include "app/MainFrameState.h"
#include "app/ui/ListCtrls.h"
#include "app/ui/ResourceMenus.h"
#include "app/ui/UiText.h"
#include "document/ui/ModelDialogs.h"
#include "monitor/ui/CurveDlg.h"
#include "monitor/ui/ScopeCtrl.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// String ids for the captions. The three button texts are the same ids the element monitor uses;
// the unnamed namespace keeps the equal names apart.
enum GraphMonitorTextId : int {
    kStrGraphMonitorTitle = 64900,
    kStrStartButton = 64119,
    kStrStopButton = 64120,
    kStrSetElementButton = 64121,
};

// Indexed by column number, so the order here must match the column order of the model.
constexpr int kColumnHeadings[CGraphMonitorDlgModel::kColumnCount] = {
    kStrCurveColourColumn, kStrCurveElementColumn, kStrCurveBitsColumn,
    kStrCurveFormatColumn, kStrCurveMaximumColumn, kStrCurveMinimumColumn,
};

} // namespace

CGraphMonitorDlg::CGraphMonitorDlg(CMainFrameState& frame, QWidget* parent) : QDialog(parent), m_model(frame)
{
    setWindowTitle(LoadQString(kStrGraphMonitorTitle));
    auto* layout = new QVBoxLayout(this);
    m_pList = new CSelectListCtrl(this);
    m_pList->Attach(&m_model.m_list);
    for (int column = 0; column < CGraphMonitorDlgModel::kColumnCount; ++column) {
        m_pList->InsertColumn(column, LoadQString(kColumnHeadings[column]), Qt::AlignCenter, 80);
    }
    // The height is fixed so that the header and the largest allowed number of curves fit without
    // scrolling: a 25 pixel header and 20 pixel rows give 25 + 20 * kMaxCurves + 4.
    m_pList->setFixedHeight(m_pList->horizontalHeader()->sizeHint().height() +
                            CGraphMonitorDlgModel::kMaxCurves * m_pList->verticalHeader()->defaultSectionSize() + 4);
    m_pList->viewport()->installEventFilter(this);
    m_pScope = new CScopeCtrl(m_model.m_scope, m_model.m_entries, this);
    layout->addWidget(m_pList);
    layout->addWidget(m_pScope, 1);

    auto* buttons = new QHBoxLayout;
    m_pStart = new QPushButton(LoadQString(kStrStartButton), this);
    m_pStop = new QPushButton(LoadQString(kStrStopButton), this);
    auto* set = new QPushButton(LoadQString(kStrSetElementButton), this);
    for (QPushButton* button : {m_pStart, m_pStop, set}) {
        // Push buttons in a dialog are auto-default, so Enter could press one of these; this turns
        // that off.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(MakeOkCancelButtons(this));
    layout->addLayout(buttons);
    resize(720, 560);

    // The model is set up before the first drawing and before the button states are read from it.
    m_model.OnInitDialog();
    ShowCurves();
    ShowState();

    // Only the interval is set here; the timer runs from Start on.
    m_timer.setInterval(CGraphMonitorDlgModel::kSamplePeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &CGraphMonitorDlg::SampleNow);
    connect(m_pStart, &QPushButton::clicked, this, &CGraphMonitorDlg::Start);
    connect(m_pStop, &QPushButton::clicked, this, &CGraphMonitorDlg::Stop);
    connect(set, &QPushButton::clicked, this, &CGraphMonitorDlg::SetElement);
    connect(m_pList, &CSelectListCtrl::doubleClicked, this, &CGraphMonitorDlg::ModifyCurveAt);
    // The list reports a point in its viewport, which is converted because the menu needs screen
    // coordinates. The scope's signal below is passed on unconverted.
    connect(m_pList, &CSelectListCtrl::rightPressed, this,
            [this](const QPoint& point) { ShowContextMenu(m_pList->viewport()->mapToGlobal(point)); });
    connect(m_pScope, &CScopeCtrl::rightPressed, this, &CGraphMonitorDlg::ShowContextMenu);
}

CGraphMonitorDlg::~CGraphMonitorDlg()
{
    // The model goes before the child windows: the list lets go of its cells first.
    m_pList->Attach(nullptr);
}

// Only watches the resize: the event still goes on to the viewport through the base class result.
bool CGraphMonitorDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList->viewport() && event->type() == QEvent::Resize) {
        FitColumns();
    }
    return QDialog::eventFilter(watched, event);
}

void CGraphMonitorDlg::FitColumns()
{
    // Whole pixels only: 725 pixels over six columns give 120 each, and the 5 left over stay free
    // at the right.
    const int width = m_pList->viewport()->width() / CGraphMonitorDlgModel::kColumnCount;
    for (int column = 0; column < CGraphMonitorDlgModel::kColumnCount; ++column) {
        m_pList->SetColumnWidth(column, width);
    }
}

void CGraphMonitorDlg::ShowCurves()
{
    m_pList->viewport()->update();
    m_pScope->UpdatePlot();
}

void CGraphMonitorDlg::ShowState()
{
    m_pStart->setEnabled(!m_model.IsRunning());
    m_pStop->setEnabled(m_model.IsRunning());
}

// The model starts before the timer, so the first tick, one period later, finds it running. Stop
// goes in the opposite order.
void CGraphMonitorDlg::Start()
{
    m_model.OnStart();
    m_timer.start();
    m_pScope->UpdatePlot();
    ShowState();
}

void CGraphMonitorDlg::Stop()
{
    m_timer.stop();
    m_model.OnStop();
    ShowState();
}

void CGraphMonitorDlg::SampleNow()
{
    // While paused the timer keeps running and its ticks do nothing, so sampling resumes without a
    // new start.
    if (m_model.IsPaused()) {
        return;
    }
    m_model.OnTimer();
    m_pScope->UpdatePlot();
}

// The callback for the model: it edits the given dialog model in a modal window and returns true
// only on OK.
bool CGraphMonitorDlg::RunCurveDialog(CCurveDlgModel& dialog)
{
    CCurveDlg window(dialog, this);
    return window.exec() == QDialog::Accepted;
}

void CGraphMonitorDlg::AddCurve()
{
    // The curve dialog opens inside this call. A false result means nothing to show, so the redraw
    // is skipped.
    if (m_model.OnAddCurve([this](CCurveDlgModel& dialog) { return RunCurveDialog(dialog); })) {
        ShowCurves();
    }
}

void CGraphMonitorDlg::DeleteCurve()
{
    m_model.OnDeleteCurve();
    ShowCurves();
}

void CGraphMonitorDlg::ModifyCurveAt(const QPoint& viewportPoint)
{
    // A point below the last row gives a negative row, and the double click is ignored.
    const int row = m_pList->HitTestEx(viewportPoint, nullptr);
    if (row < 0) {
        return;
    }
    // Leaves the clicked row as the only one selected while its dialog is open.
    m_pList->ClearRowSelection();
    m_pList->SetRowSelected(row, true);
    if (m_model.OnModifyCurve(row, [this](CCurveDlgModel& dialog) { return RunCurveDialog(dialog); })) {
        ShowCurves();
    }
}

void CGraphMonitorDlg::SetElement() { m_model.OnSetElement(); }

// Each action carries its command number in its data. Whether it is enabled is decided here, once,
// so a menu must be made anew for each showing.
std::unique_ptr<QMenu> CGraphMonitorDlg::MakeContextMenu()
{
    std::unique_ptr<QMenu> menu(MakeResourcePopup(kContextMenu, this));
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        const int command = action->data().toInt();
        action->setEnabled(m_model.IsCommandEnabled(command));
        // The number is captured by value because the loop variable is gone when the action fires.
        connect(action, &QAction::triggered, this, [this, command] { RunMenuCommand(command); });
    }
    return menu;
}

void CGraphMonitorDlg::RunMenuCommand(int command)
{
    if (command == CGraphMonitorDlgModel::kCmdAddCurve) {
        AddCurve();
    } else if (command == CGraphMonitorDlgModel::kCmdDeleteCurve) {
        DeleteCurve();
    }
}

// The call blocks until the menu closes, and the menu is freed on return.
void CGraphMonitorDlg::ShowContextMenu(const QPoint& globalPoint)
{
    const std::unique_ptr<QMenu> menu = MakeContextMenu();
    menu->exec(globalPoint);
}

void CGraphMonitorDlg::accept()
{
    // QDialog::accept only hides the window, so a running timer would go on sampling after the
    // model has finished.
    m_timer.stop();
    m_model.OnOK();
    QDialog::accept();
}

// Escape and the window's close button also end here, through QDialog, so they cancel just as the
// button does.
void CGraphMonitorDlg::reject()
{
    m_timer.stop();
    m_model.OnCancel();
    QDialog::reject();
}
