#pragma once
// The instruction-list editor's view without its window: the rows of the
// unit it shows (nine cell texts with their colours), the selection, the
// top row and the page size, and every operation of the editor on them:
// the mappings between lines and rows, the rebuild, statement entry and
// line editing, comment lines and label aliases, undo and redo, keys and
// command rules. The Qt view is a table over these rows; tests drive the
// core directly and answer its dialogs from a script.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/FindRequests.h"
#include "il/BooleanMonitor.h"
#include "monitor/MonitorResult.h"
#include "program/BooleanChecker.h"
#include "program/IlUndoAction.h"
#include "program/PlcProgram.h"

class CBooleanProgram;
class CCommentStore;
class CIlCommentDlgModel;
class CIlInstrDlgModel;
class CLadderProgram;
struct ListFindHit;
struct UnitQuery;
class CMainFrameCore;
class ITextClipboard;
struct PLabelAlias;

// Columns: the step, the instruction and seven operands.
inline constexpr int32_t kIlColumns = 9;
inline constexpr int32_t kIlStepColumn = 0;
inline constexpr int32_t kIlInstructionColumn = 1;
inline constexpr int32_t kIlOperand1Column = 2;
inline constexpr int32_t kIlOperand2Column = 3;

// Cell colours as 0xRRGGBB; the window's own colours are a value of their own.
inline constexpr uint32_t kIlWindowColor = 0xFF000000u;
inline constexpr uint32_t kIlBlack = 0x000000u;
inline constexpr uint32_t kIlWhite = 0xFFFFFFu;
inline constexpr uint32_t kIlErrorRed = 0xFF0000u;
inline constexpr uint32_t kIlCommentColor = 0x9A7B0Cu;  // red 154, green 123, blue 12
inline constexpr uint32_t kIlValueBlue = 0x0606F4u;     // value rows: labels, values, ON

struct IlCell {
    std::string text;
    uint32_t color = kIlWindowColor;
    uint32_t back = kIlWindowColor;
    bool operator==(const IlCell&) const = default;
};

struct IlRow {
    std::array<IlCell, kIlColumns> cells;
};

// Kinds of a row: the end row, the line kinds 1 to 4, -1 for anything else.
enum : int32_t { kIlEndRow = 0 };

// String numbers of the editor.
enum IlStringId : int32_t {
    kStrIlRedoFirst = 61601,  // 61601 to 61607: "恢复(插入)" ... by undo type
    kStrIlUndoFirst = 61608,  // 61608 to 61614: "撤销(插入)" ...
    kStrIlStepHeader = 61615, // 61615 to 61623: the column headers
    kMsgIlPasteFailed = 61675,
    kStrIlOverwrite = 62768,
    kStrIlInsert = 62769,
    kStrIlLocked = 62861,
};

// The editor's command numbers.
enum IlCommandId : int32_t {
    kCmdIlSelectMode = 32780,
    kCmdIlElementComment = 32781,
    kCmdIlOutputComment = 32782,
    kCmdIlDelete = 32783,
    kCmdIlCopy = 32784,
    kCmdIlPaste = 32785,
    kCmdIlCut = 32786,
    kCmdIlFind = 32787,
    kCmdIlReplace = 32788,
    kCmdIlInsertLine = 32789,
    kCmdIlUndo = 32790,
    kCmdIlRedo = 32791,
    kCmdIlLineComment = 32792,
    kCmdIlShowComments = 32753,
    kCmdEditElementComment = 32803,
    kCmdEditLineComment = 32805,
    kCmdEditOutputComment = 32739,
    kCmdEditInsertLine = 32797,
    kCmdEditDeleteLine = 32769,
    kCmdEditCut = 57635,
    kCmdEditCopy = 57634,
    kCmdEditPaste = 57637,
    kCmdEditUndo = 57643,
    kCmdEditRedo = 32796,
    kCmdShowAllComments = 32845,
    kCmdSelectAll = 32879,
    kCmdIlIgnored = 32743,
    kCmdNewProject = 32822,
    kCmdIlGoTo = 32802,
    kCmdIlListFind = 32994,
    kCmdIlInstructionHelp = 32745,
    kCmdIlCheck = 32749,
    kCmdIlPrint = 32798,
    kCmdIlPrintPreview = 32799,
    kCmdIlPrintDirect = 58116,
    kCmdIlPreview = 57609,
};

// The context menu's state: the undo and redo texts (empty: disabled).
struct IlContextMenu {
    std::string undoText;
    std::string redoText;
    bool editing = true;  // the editing items
    bool paste = true;
    bool commentsShown = false;
};

enum class IlKey { Letter, Space, Enter, Delete, Insert, Home, End, F4, Tab, Other };
struct IlKeyPress {
    IlKey key = IlKey::Other;
    bool ctrl = false;
    char letter = '\0';  // A to Z for IlKey::Letter (also with Ctrl)
};

class CBooleanViewCore : public IFindReceiver {
public:
    explicit CBooleanViewCore(CMainFrameCore& frame);
    ~CBooleanViewCore() override;
    CBooleanViewCore(const CBooleanViewCore&) = delete;
    CBooleanViewCore& operator=(const CBooleanViewCore&) = delete;

    CMainFrameCore& Frame() const { return m_frame; }
    // The document's current instruction-list unit, its element comments
    // the document's; null without one.
    CBooleanProgram* GetIlUnit() const;
    CCommentStore* GetCommentStore() const;
    // The clipboard the editing commands use (the window's, or a test's).
    void SetClipboard(ITextClipboard* clipboard) { m_pClipboard = clipboard; }

    // --- rows (BooleanRows.cpp) ----------------------------------------------
    const std::vector<IlRow>& Rows() const { return m_rows; }
    int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }
    const std::string& CellText(int32_t row, int32_t column) const;
    void RefreshRows(int32_t row, int32_t firstStep);
    int32_t LineToRow(int32_t line) const;
    int32_t RowToLine(int32_t row) const;
    // The line's index among the instruction lines; -1 for another line.
    int32_t LineToInstructionRow(int32_t line) const;
    int32_t GetRowKind(int32_t row) const;
    int32_t GetRowStep(int32_t row) const;
    void FillStatementCells(const std::string& text, int32_t row, int32_t error);
    void ShowElementCommentRow(int32_t row, int32_t mode);
    void ShowOutputCommentRow(int32_t row, int32_t mode);
    void ShowLineCommentRows(int32_t row, int32_t mode);
    // A value row of monitoring: its instruction cell begins with "(" and
    // its operand-2 cell holds no element comment.
    bool IsMonitorRow(int32_t row) const;
    // Rows put in or taken out by their owners (monitoring's value rows).
    void InsertRow(int32_t row, IlRow content);
    void DeleteRow(int32_t row);

    // --- selection and current line (BooleanRows.cpp) -------------------------
    bool IsRowSelected(int32_t row) const;
    std::vector<int32_t> SelectedRows() const;
    int32_t SelectedCount() const;
    int32_t FirstSelectedRow() const;  // -1 for none
    int32_t LastSelectedRow() const;
    void SelectRow(int32_t row, bool selected = true);
    void ClearSelection();
    // What the user selected in the window.
    void SetSelection(const std::vector<int32_t>& rows);
    void SaveCurrentLine();
    void RestoreSelection(int32_t row);
    void SelectEditedRow(int32_t row, int32_t mode);
    void SelectLine(int32_t line);
    void OnInitialUpdate();
    void ReloadProgram();
    int32_t GetInsertRow() const;
    void ExtendSelectionToStatements();
    // The first selected row becomes the top row unless it is wholly shown.
    void EnsureSelectionVisible();
    void ScrollRowToTop(int32_t row);
    // Ctrl+Home and Ctrl+End: the first or the last row alone selected and
    // shown, the last one at the foot of the page.
    void SelectFirstOrLastRow(bool last);
    // What the window reports: its top row and the rows a page shows.
    void SetTopRow(int32_t row) { m_nTopRow = row; }
    void SetPageRows(int32_t rows) { m_nPageRows = rows; }
    int32_t TopRow() const { return m_nTopRow; }
    int32_t PageRows() const { return m_nPageRows; }

    // --- statement entry and line editing (BooleanEditing.cpp) ------------------
    void EditInstruction(int32_t mode, int32_t row, int32_t step, const std::string& initialText);
    static int32_t IsOutputInstruction(const std::string& mnemonic);
    void RemoveOutputComment(const std::string& mnemonic, int32_t line);
    // The output-comment line an edit of `line` to `mnemonic` removes; -1 for none.
    int32_t FindRemovedOutputComment(const std::string& mnemonic, int32_t line) const;
    void OnInsertLine();
    void OnDeleteLines();
    void OnCopy();
    void OnCut();
    void OnPaste();
    // A message box with the instruction-list error text of the code.
    void ShowErrorText(int32_t code);
    // A message box with a string of the resource library.
    void ShowMessageId(int32_t id);

    // --- undo and redo (BooleanUndo.cpp) ----------------------------------------
    void RecordUndo(int32_t type, int32_t line, const IlLines& lines, int32_t withSavedLine);
    // A replacement of one row (type 5) or of a whole unit (line -1, type 6)
    // with the lines it changed, each by its index before and after.
    void RecordReplaceUndo(int32_t line, const std::string& findText, const std::string& replaceText,
                           const std::vector<IlReplacedLine>& changed);
    void OnUndo();
    void OnRedo();
    int32_t ConvertUndoPosition(int32_t direction, int32_t value) const;

    // --- element-comment lines and label aliases (BooleanCommentLines.cpp) ------------
    int32_t RebuildCommentLines(int32_t line, int32_t mode);
    void AddElementCommentLines(const std::string& element, const std::string& comment);
    void UpdateElementCommentLines(const std::string& element, const std::string& comment);
    static std::string GetCommentLineElement(const std::string& text);
    void ResolveLabelAlias(std::string& statement) const;
    void ApplyLabelAlias(std::string& statement) const;

    // --- comments and their dialogs (BooleanComments.cpp) -----------------------------
    void OnElementComment();
    void OnOutputComment();
    // True when the dialog ended with OK.
    bool AddOutputComment(int32_t line);
    bool EditOutputComment(int32_t line);
    void OnLineComment();
    int32_t IsRungStart(int32_t row);
    // Enter, a letter or a double click on a comment row.
    void EditCommentRow(int32_t row, const std::string& initialText);
    void OnShowComments();
    void OnShowAllComments();

    // --- find and go-to (BooleanFind.cpp) -------------------------------------------------
    void OnFindNext(const FindRequest& request) override;
    bool FindElementNext(const std::string& element, int32_t direction);
    bool FindStatementNext(const std::string& statement, int32_t mode);
    bool FindElementFromStart(const std::string& element);
    bool FindStatementFromStart(const std::string& statement);
    void OnGoTo();
    int32_t FindRowOfStep(int32_t step) const;
    // Ctrl+F and command 32994: the list find on the selected row's element.
    void OnListFindCommand();
    std::string SelectedRowElement() const;

    // --- replace (BooleanReplace.cpp) -----------------------------------------------------
    void OnReplace(const ReplaceRequest& request, int32_t mode) override;
    void ReplaceInUnit(const std::string& find, const std::string& replace, bool follows);
    void ReplaceInProject(const std::string& find, const std::string& replace, bool follows);
    bool RowHasElement(int32_t row, const std::string& element) const;
    std::string BuildReplacedStatement(int32_t row, const std::string& find, const std::string& replace) const;
    void StoreReplacedLine(const std::string& statement, const std::string& replace, int32_t row, int32_t steps);

    // --- the check and its error list (BooleanCheck.cpp) ------------------------------------
    void OnCheckProgram();
    // A clicked error of the list: its line selected as the top row.
    void OnGoToLine(int32_t line);
    std::vector<IlError> m_checkErrors;

    // --- keys, mouse, menus and rules (BooleanCommands.cpp) ---------------------------
    void OnKeyDown(const IlKeyPress& press);
    // Ctrl+Tab: the next program of the project, the last wrapping to the first.
    void OnNextProgram();
    void OnLButtonDblClk();
    void OnRButtonDown();
    IlContextMenu BuildContextMenu() const;
    void OnSelectAll();
    void ToggleInsertMode();
    // The close of the editor window: false (with 61471) while monitoring.
    bool OnClose();
    bool IsEditingAllowed() const;  // editing enabled, not monitoring, not simulating
    bool IsCommandEnabled(int32_t command) const;
    bool IsCommandChecked(int32_t command) const;
    // Whether the command has a check state: the two comment displays.
    static bool HasCheckState(int32_t command);
    // Runs one of the editor's commands; false for a command it does not take.
    bool RunCommand(int32_t command);

    // --- online monitoring and the simulator's values (BooleanMonitor.cpp) ----------------
    // Starts monitoring after the PLC's checks (model line, password), or
    // stops it; the simulator switched on or off shows or hides the rows.
    void OnToggleMonitoring();
    void OnSimulationChanged();
    // A pass's (or a scan's) values written into the value rows of the page;
    // in simulation the rows read the display copy.
    void OnMonitorValues(const std::vector<MonitorResult>& results);
    // The value rows under every statement row, put in or taken out.
    void ShowMonitorRows(bool show);
    // The requests of the statements on the page handed to the worker; with
    // errors in the unit, monitoring stops instead.
    void UpdateMonitorElements();
    // The same requests added to the caller's sorted lists, with fewer
    // prefixes (a chart merges them with its own).
    void CollectMonitorElements(std::vector<std::string>& elements, std::vector<std::string>& statements) const;
    // The element names of a statement row, without prefixes (ten at most).
    std::vector<std::string> GetRowElements(int32_t row) const;
    // Empty for a K or H constant; otherwise the operand.
    static std::string StripConstantOperand(const std::string& operand);
    // True for an instruction of the table that is no contact.
    static bool IsNonContactInstruction(const std::string& mnemonic);
    // A request text read from the simulator's display copy; nonzero when read.
    int32_t ReadDisplayValue(const std::string& text, int32_t& value, bool wide) const;
    // The end of a scroll: while monitoring, the page's requests again.
    void OnScrollEnd();
    // While monitoring the mouse wheel does not scroll the list.
    bool TakesMouseWheel() const;
    CBooleanMonitorClient m_monitorClient{*this};

    // Members of the view, as the editor's parts share them.
    IlLine m_savedLine;
    IlLine m_savedOutputComment;
    int32_t m_bOutputCommentRemoved = 0;
    int32_t m_bInsertMode = 0;
    int32_t m_nUndoLimit = 1;
    int32_t m_bShowComments = 0;
    int32_t m_nRestoreRow = 0;

protected:
    // The window side.
    // The rows from `row` on changed (or all of them).
    virtual void RowsChanged(int32_t row) = 0;
    virtual void SelectionChanged() = 0;
    // The list scrolls so that `row` is its top row.
    virtual void ScrollToRow(int32_t row) = 0;
    // The modal instruction dialog; true for OK.
    virtual bool RunInstrDialog(CIlInstrDlgModel& model) = 0;
    virtual void ShowContextMenu(const IlContextMenu& menu) = 0;
    // The comment dialogs; true for OK.
    virtual bool RunCommentDialog(CIlCommentDlgModel& model) = 0;
    // The list find preset with an element (empty for none), the go-to
    // dialog (nothing when cancelled), the error list of a check, the
    // instruction help and the replace dialog.
    virtual void OpenListFind(const std::string& element) = 0;
    virtual std::optional<int32_t> AskStep() = 0;
    virtual void ShowErrorList(const std::vector<std::string>& texts) = 0;
    virtual void OpenInstructionHelp(const std::string& mnemonic) = 0;
    virtual void OpenReplaceDialog() = 0;
    // The new-project command (Ctrl+N), posted to the frame.
    virtual void PostFrameCommand(int32_t command) = 0;
    // Values written into the cells of rows first to last (no row added or
    // taken out).
    virtual void CellsChanged(int32_t first, int32_t last) = 0;
    // Monitoring's double click on an element of a statement row: the
    // frame's element set dialog.
    virtual void OpenElementSet(const std::string& element);

private:
    const std::vector<PLabelAlias>* Aliases() const;
    bool IsEditEnabledForUnit(const CBooleanProgram* unit) const;
    void ShowLockedRow();
    IlRow InstructionRow(int32_t step);
    IlRow CommentRow(int32_t column, const std::string& text) const;
    void AppendLineRows(const IlLine& line, int32_t& step);
    void EndRow(int32_t at, int32_t step);
    int32_t MonitorRowsBefore(int32_t row) const;
    // Monitoring (BooleanMonitor.cpp).
    void RemoveMonitorRows();
    void InsertMonitorRows();
    int32_t FirstInstructionRowOfPage() const;
    void CollectRequests(std::vector<std::string>& elements, std::vector<std::string>& statements,
                         bool forWorker) const;
    IlCell FormatMonitorValue(const std::string& element, const std::string& instruction, bool secondOperand,
                              int32_t value) const;
    bool StatementRange(int32_t& firstLine, int32_t& lastLine);
    // Copy's part of copy and cut: the range into the copy buffer and onto
    // the clipboard; false (with error 2) for no range.
    bool CopySelection(int32_t& firstLine, int32_t& lastLine);
    void StepHistory(bool undo);
    // An output comment edited in its dialog, recorded as a modify action.
    void EditOutputCommentRecorded(int32_t line);
    int32_t LineCommentFirstRow(int32_t row) const;
    void RecomputeHasErrors();
    // Undo routines.
    void PushBounded(std::vector<IlUndoAction>& stack, const IlUndoAction& action) const;
    void Undo(const IlUndoAction& action);
    void Redo(const IlUndoAction& action);
    void PutBack(const IlUndoAction& action);
    void TakeOut(const IlUndoAction& action);
    void DeleteWithCommentLines(int32_t line);
    void RestoreReplacedLines(const IlUndoAction& action, bool before);
    void OpenRowEditor(int32_t row, const std::string& initialText);
    void ShowCommentsFirst();
    // Find.
    bool RowMatchesElement(int32_t row, const std::string& element) const;
    bool RowMatchesStatement(int32_t row, const std::string& statement) const;
    bool RowMatches(int32_t row, const UnitQuery& query) const;
    // The first hit in the programs from `from` on: shown in its editor.
    bool SearchOtherUnits(int32_t from, const UnitQuery& query, bool downward);
    bool FindNext(const UnitQuery& query, bool downward);
    bool FindFromStart(const UnitQuery& query);
    // Replace.
    void CommentFollows(const std::string& find, const std::string& replace);

    CMainFrameCore& m_frame;
    ITextClipboard* m_pClipboard = nullptr;
    std::vector<IlRow> m_rows;
    std::vector<uint8_t> m_selected;  // one flag per row
    int32_t m_nTopRow = 0;
    int32_t m_nPageRows = 20;
};
