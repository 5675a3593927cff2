// The main frame's commands of the simulator: the simulate command and the
// simulation settings dialog. The frame's timers run the scans and the
// rule actions.

#include "app/ui/MainFrame.h"
#include "simulator/ui/SimSettingsDlg.h"

namespace {

enum SimulatorCommandId : int {
    kCmdSimulate = 32977,
    kCmdSimSettings = 32991,
};

} // namespace

void CMainFrame::DefineSimulatorCommands()
{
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
