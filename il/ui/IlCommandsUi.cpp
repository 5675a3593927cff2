// The main frame's commands of the instruction-list editor.

#include "app/ui/MainFrame.h"

void CMainFrame::DefineIlCommands() {}
