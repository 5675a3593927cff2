// The main frame's commands of printing: setup, preview and the print runs.

#include "app/ui/EditorFrame.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PrintRun.h"

namespace {

enum PrintCommandId : int {
    kCmdPrintSetup = 32883,
    kCmdPrintPreview = 32965,
    kCmdFilePrint = 57607,
};

} // namespace

// Each entry pairs a handler with its enabling rule; the null third part makes the command not
// checkable. Print setup needs just an open document.
void CMainFrame::DefinePrintCommands() {
    m_commands[kCmdFilePrint] = {[this] { OnFilePrint(); }, [this] { return OnUpdateFilePrint(); }, nullptr};
    m_commands[kCmdPrintSetup] = {[this] { OnPrintSetup(); }, [this] { return m_pDoc != nullptr; }, nullptr};
    m_commands[kCmdPrintPreview] = {[this] { OnPrintPreview(); }, [this] { return OnUpdatePrintPreview(); },
                                    nullptr};
}

// Without an editor window of this kind the request is dropped; none is opened here.
void CMainFrame::PreviewInEditor(int32_t kind) {
    if (CEditorFrame* frame = GetEditorFrame(kind)) {
        frame->PreviewProgram();
    }
}

// Prints up to EndPrintBatch can then share one job.
void CMainFrame::BeginPrintBatch() { BeginPrintSession(); }

void CMainFrame::EndPrintBatch() { EndPrintSession(); }
