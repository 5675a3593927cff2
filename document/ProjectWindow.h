#pragma once
// What the document asks of the windows: message boxes, the status bar,
// switching the current program and showing where a compile failed. The
// main frame implements it; tests record the calls. Every call does nothing
// by default.

#include <cstdint>
#include <string>
#include <vector>

class IProjectWindow {
public:
    virtual ~IProjectWindow() = default;

    // A message box with an OK button; the text is code-page bytes.
    virtual void ShowMessage(const std::string& /*text*/) {}
    virtual void SetStatusText(int32_t /*pane*/, const std::string& /*text*/) {}
    virtual void FocusMainFrame() {}

    // Makes program `index` current in the frame: the document's selection,
    // the frame's current index, the tree item and the editor of its kind.
    virtual void SelectProgram(int32_t /*index*/) {}
    // Selects a line of the instruction-list editor's unit.
    virtual void SelectErrorLine(int32_t /*line*/) {}
    // Runs the compile command on the current program, which reports the
    // failure; for an SFC program the command goes to the active view.
    virtual void RunCompileCommand(int32_t /*programKind*/) {}
    virtual void CancelLadderSelection() {}
    // Redraws the editor of the current program after a compile-all.
    virtual void RedrawCurrentEditor(int32_t /*programKind*/) {}
    // The modal error list, one text per finding in order.
    virtual void ShowErrorList(const std::vector<std::string>& /*texts*/) {}
};
