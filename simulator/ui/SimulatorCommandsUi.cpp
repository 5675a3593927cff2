// The main frame's commands of the simulator.

#include "app/ui/MainFrame.h"

void CMainFrame::DefineSimulatorCommands() {}
