// The main frame's commands of monitoring: monitor windows, value tables and the graph monitor.

#include "app/ui/MainFrame.h"
#include "monitor/ui/ElementSetDlg.h"

#include <QMetaObject>
#include <QTimer>

namespace {

constexpr int kPollIntervalMs = 100;

} // namespace

void CMainFrame::DefineMonitorCommands()
{
    // The worker's results and failures come from its thread: each becomes
    // a queued call on the window's thread with its own copy.
    m_postMonitorResults = [this](std::vector<MonitorResult> results) {
        QMetaObject::invokeMethod(this, [this, results = std::move(results)] { RelayMonitorResults(results); },
                                  Qt::QueuedConnection);
    };
    m_postMonitorFailure = [this](std::string text) {
        QMetaObject::invokeMethod(this, [this, text = std::move(text)] { OnMonitorFailure(text); },
                                  Qt::QueuedConnection);
    };
    m_pElementSetDialog = new CElementSetOpener(*this, this);
    auto* poll = new QTimer(this);
    poll->setInterval(kPollIntervalMs);
    connect(poll, &QTimer::timeout, this, [this] { OnMonitorTimer(); });
    poll->start();
}
