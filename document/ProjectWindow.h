#pragma once
// What the document asks of the windows: message boxes, the status bar,
// switching the current program and showing where a compile or a check
// failed. The main frame implements it; tests record the calls.

#include <cstdint>
#include <string>
#include <vector>

class IProjectWindow {
public:
    virtual ~IProjectWindow() = default;

    // A message box with an OK button; the text is code-page bytes.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void SetStatusText(int32_t pane, const std::string& text) = 0;
    virtual void FocusMainFrame() = 0;

    // Makes program `index` current in the frame: the document's selection,
    // the frame's current index and the editor of its kind; then the
    // project tree selects the current program's item.
    virtual void SelectProgram(int32_t index) = 0;
    virtual void SelectProgramTreeItem() = 0;
    // The editor of the current program shows line `line` of its unit's
    // instruction list: the instruction-list editor selects the row, the
    // ladder editor puts its cursor on the cell that made the line.
    virtual void SelectErrorLine(int32_t line) = 0;
    // Runs the compile command on the current program, which reports the
    // failure; for an SFC program the command goes to the active view.
    virtual void RunCompileCommand(int32_t programKind) = 0;
    // The SFC editor of the current program puts its cursor on the chart's
    // cell at row and column (where an SFC compile failed).
    virtual void SelectSfcCell(int32_t row, int32_t column) = 0;
    // The ladder editor drops its selection (before a compile).
    virtual void CancelLadderSelection() = 0;
    // The editor of the current program drawn again: after a compile, and
    // with the latest monitored or simulated values.
    virtual void RedrawCurrentEditor() = 0;
    // The modal error list, one text per finding in order; choosing a
    // finding goes to its line.
    virtual void ShowErrorList(const std::vector<std::string>& texts) = 0;
};
