// The main frame's commands of printing: setup, preview and the print runs.

#include "app/ui/MainFrame.h"

void CMainFrame::DefinePrintCommands() {}
