#pragma once
// An editor window that shows no program and records what the main frame
// asks of it, as one line of `calls` each; a test overrides the calls it
// answers itself.

#include "app/ui/EditorFrame.h"

#include <string>
#include <vector>

class RecordingEditorFrame : public CEditorFrame {
public:
    using CEditorFrame::CEditorFrame;

    void LeaveProgram() override { calls.push_back("leave"); }
    void DiscardHistory() override { calls.push_back("discard history"); }
    void ShowProgram() override { calls.push_back("show program"); }
    IPrintPageSource* GetProgramPageSource() override { return nullptr; }
    IFindReceiver* GetFindReceiver() override { return nullptr; }
    void SelectLine(int32_t line) override { calls.push_back("line " + std::to_string(line)); }
    void RevealCursor() override { calls.push_back("reveal cursor"); }
    void RefreshDisplay() override { calls.push_back("refresh"); }
    void CancelSelection() override { calls.push_back("cancel selection"); }

    std::vector<std::string> calls;
};
