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
#include <QTimer>

namespace {

constexpr int kPollIntervalMs = 100;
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
    // The worker's results and failures come from its thread: each becomes
    // a queued call on the window's thread with its own copy.
    m_postMonitorResults = [this](std::vector<MonitorResult> results) {
        QMetaObject::invokeMethod(this, [this, results = std::move(results)] { RelayPollResults(results); },
                                  Qt::QueuedConnection);
    };
    m_postMonitorFailure = [this](std::string text) {
        QMetaObject::invokeMethod(this, [this, text = std::move(text)] { OnMonitorFailure(text); },
                                  Qt::QueuedConnection);
    };
    m_pElementSetDialog = new CElementSetOpener(*this, this);

    const auto linkOrSimulator = [this] { return m_bConnected != 0 || IsSimulating(); };
    m_commands[kCmdElementMonitor] = {[this] {
                                          auto* window = new CElementMonitorDlg(*this, this);
                                          window->show();
                                      },
                                      linkOrSimulator, nullptr};
    m_commands[kCmdValueTable] = {[this] { OnValueTable(); }, linkOrSimulator, nullptr};
    m_commands[kCmdElementSet] = {[this] {
                                      if (CheckElementSetPassword(*this) != 0) {
                                          m_pElementSetDialog->OpenElementSet({}, {});
                                      }
                                  },
                                  linkOrSimulator, nullptr};

    m_commands[kCmdGraphMonitor] = {[this] { OnGraphMonitor(); }, [this] { return OnUpdateGraphMonitor(); }, nullptr};

    // Timer 1: the poll pass, then the PLC state in pane 5 with the error
    // step's text as its tip.
    auto* poll = new QTimer(this);
    poll->setInterval(kPollIntervalMs);
    connect(poll, &QTimer::timeout, this, [this] {
        OnPollTick();
        if (!IsMonitoring() && !IsSimulating()) {
            return;
        }
        const QString text = LoadQString(PlcStatusTextId(m_nPlcErrorState.load()));
        if (GetStatusText(kPlcStatusPane) != text) {
            SetStatusText(kPlcStatusPane, FromQString(text));
        }
        if (QLabel* pane = m_statusPanes[kPlcStatusPane]; pane != nullptr) {
            pane->setToolTip(ToQString(PlcStatusTip(*this)));
        }
    });
    poll->start();
}

void CMainFrame::OnGraphMonitor()
{
    // The window starts with the frame's curves and hands them back on OK.
    CGraphMonitorDlg dialog(*this, this);
    dialog.exec();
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
