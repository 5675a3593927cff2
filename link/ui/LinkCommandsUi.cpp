// The main frame's commands of the PLC link: connection, transfers and PLC control.

#include "app/ui/MainFrame.h"

void CMainFrame::DefineLinkCommands() {}
