// The main frame's commands of monitoring: monitor windows, value tables and the graph monitor.

#include "app/ui/MainFrame.h"
#include "app/ui/UiText.h"
#include "monitor/PlcStatusPane.h"
#include "monitor/ui/ElementMonitorDlg.h"
#include "monitor/ui/ElementSetDlg.h"
#include "monitor/ui/GraphMonitorDlg.h"
#include "monitor/ui/ValueTableDlg.h"

#include <QLabel>
#include <QMetaObject>

namespace {

constexpr int kPlcStatusPane = 5;

enum MonitorCommandId : int {
    kCmdElementSet = 32738,
    kCmdElementMonitor = 32809,
    kCmdGraphMonitor = 32978,
    kCmdValueTable = 33005,
};

} // namespace

void CMainFrame::DefineMonitorCommands()
{
    // A pass's or a scan's results come from its thread: each becomes a
    // queued call on the window's thread with its own copy. Failures take
    // the frame's route (m_postMonitorError).
    m_postMonitorResults = [this](std::vector<MonitorResult> results) {
        QMetaObject::invokeMethod(this, [this, results = std::move(results)] { OnMonitorValues(results); },
                                  Qt::QueuedConnection);
    };
    m_pElementSetDialog = new CElementSetOpener(*this, this);

    const auto linkOrSimulator = [this] { return m_bConnected != 0 || IsSimulating(); };
    m_commands[kCmdElementMonitor] = {[this] { OnElementMonitor(); }, linkOrSimulator, nullptr};
    // The pages are the project's: a locked project shows none.
    m_commands[kCmdValueTable] = {[this] { OnValueTable(); },
                                  [this, linkOrSimulator] { return linkOrSimulator() && !IsProjectLocked(); }, nullptr};
    m_commands[kCmdElementSet] = {[this] {
                                      if (CheckElementSetPassword(*this) != 0) {
                                          m_pElementSetDialog->OpenElementSet({}, {});
                                      }
                                  },
                                  linkOrSimulator, nullptr};

    m_commands[kCmdGraphMonitor] = {[this] { OnGraphMonitor(); }, [this] { return OnUpdateGraphMonitor(); }, nullptr};
}

void CMainFrame::UpdatePlcStatusPane()
{
    // Pane 5: the PLC state, with the error step's text as its tip.
    const QString text = LoadQString(PlcStatusTextId(m_nPlcErrorState.load()));
    if (GetStatusText(kPlcStatusPane) != text) {
        SetStatusText(kPlcStatusPane, FromQString(text));
    }
    if (QLabel* pane = m_statusPanes[kPlcStatusPane]; pane != nullptr) {
        pane->setToolTip(ToQString(PlcStatusTip(*this)));
    }
}

void CMainFrame::OnGraphMonitor()
{
    // The window starts with the frame's curves and hands them back on OK.
    CGraphMonitorDlg dialog(*this, this);
    dialog.exec();
}

void CMainFrame::OnElementMonitor()
{
    // Counted while open: closing ends the dialog (and deletes it).
    auto* window = new CElementMonitorDlg(*this, this);
    connect(window, &QDialog::finished, this, [this] { --m_nMonitorWindows; });
    window->show();
    ++m_nMonitorWindows;
}

void CMainFrame::OnValueTable()
{
    auto* window = new CValueTableDlg(*this, this);
    connect(window, &CValueTableDlg::closedWindow, this, &CMainFrame::CloseValueTableDlg);
    window->show();
    ++m_nValueTableWindows;
}

void CMainFrame::CloseValueTableDlg(CValueTableDlg* dialog)
{
    if (dialog != nullptr) {
        dialog->deleteLater();
        --m_nValueTableWindows;
    }
}
