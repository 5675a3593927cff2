// The main frame's commands of the simulator: the simulate command with its
// timers on the window's thread, and the simulation settings dialog.

#include "app/ui/EditorFrame.h"
#include "app/ui/MainFrame.h"
#include "simulator/ui/SimSettingsDlg.h"

#include <QAbstractScrollArea>
#include <QMetaObject>
#include <QTimer>

#include <map>

namespace {

enum SimulatorCommandId : int {
    kCmdSimulate = 32977,
    kCmdSimSettings = 32991,
};

constexpr int kScanPeriodMs = 200;

// The simulator's timers: the scan timer, which also repaints the active
// editor with the display copy, and one single-shot timer per rule.
class CSimulatorTimers : public QObject {
public:
    explicit CSimulatorTimers(CMainFrame& frame) : QObject(&frame), m_frame(frame), m_pScan(new QTimer(this))
    {
        m_pScan->setInterval(kScanPeriodMs);
        connect(m_pScan, &QTimer::timeout, this, [this] {
            m_frame.OnScanTimer();
            RepaintActiveEditor();
        });
    }

    void SetScanTimer(bool run) { run ? m_pScan->start() : m_pScan->stop(); }

    // Starts (or restarts) rule `rule`'s timer; from any thread.
    void StartRuleTimer(int32_t rule, int32_t delayMs)
    {
        QMetaObject::invokeMethod(this, [this, rule, delayMs] {
            // A start queued by the last scan may arrive after the switch-off.
            if (!m_frame.IsSimulating()) {
                return;
            }
            QTimer*& timer = m_rules[rule];
            if (timer == nullptr) {
                timer = new QTimer(this);
                timer->setSingleShot(true);
                connect(timer, &QTimer::timeout, this, [this, rule] { m_frame.RunRuleAction(rule); });
            }
            timer->start(delayMs);
        }, Qt::QueuedConnection);
    }

    void StopRuleTimers()
    {
        for (const auto& [rule, timer] : m_rules) {
            timer->stop();
        }
    }

private:
    void RepaintActiveEditor()
    {
        CEditorFrame* editor = m_frame.GetEditorFrame(m_frame.m_nEditorKind);
        QWidget* view = editor != nullptr ? editor->widget() : nullptr;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(view)) {
            area->viewport()->update();
        } else if (view != nullptr) {
            view->update();
        }
    }

    CMainFrame& m_frame;
    QTimer* m_pScan;
    std::map<int32_t, QTimer*> m_rules;
};

} // namespace

void CMainFrame::DefineSimulatorCommands()
{
    auto* timers = new CSimulatorTimers(*this);
    timers->setObjectName(QStringLiteral("SimulatorTimers"));
    m_setScanTimer = [timers](bool run) { timers->SetScanTimer(run); };
    m_stopRuleTimers = [timers] { timers->StopRuleTimers(); };
    m_startRuleTimer = [timers](int32_t rule, int32_t delayMs) { timers->StartRuleTimer(rule, delayMs); };

    m_commands[kCmdSimulate] = {[this] { OnSimulate(); }, [this] { return OnUpdateSimulate(); },
                                [this] { return IsSimulating(); }};
    m_commands[kCmdSimSettings] = {[this] {
                                       CSimSettingsDlg dialog(m_sim.m_rules, m_bJQXModel != 0, this);
                                       if (dialog.exec() == QDialog::Accepted) {
                                           ApplySimRules(dialog.Model().Rules());
                                       }
                                   },
                                   [this] { return OnUpdateSimSettings(); }, nullptr};
}
