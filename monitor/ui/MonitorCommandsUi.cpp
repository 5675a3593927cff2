// The main frame's commands of monitoring: monitor windows, value tables and the graph monitor.

#include "app/ui/MainFrame.h"

void CMainFrame::DefineMonitorCommands() {}
