// The main frame's commands of the project's own commands: lists, dialogs and project data.

#include "app/ui/MainFrame.h"

void CMainFrame::DefineDocumentCommands() {}
