// The main frame's commands of the ladder editor.

#include "app/ui/MainFrame.h"

void CMainFrame::DefineLadderCommands() {}
