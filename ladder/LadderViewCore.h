#pragma once
// The ladder editor's view without its window: the unit it shows, the
// geometry and zoom, the scroll area, the row layout, the hit test that maps
// points to rows and columns, and the paint of rails, rows, links, cursor
// and step numbers through the drawing interface. The Qt view is a scroll
// area over it; tests drive it directly with a client size of their own.
//
// Coordinates are logical view units: x from the left of the rail column,
// y from the top of the first shown row; the client area is the part of
// them the window shows, at its scroll position.

#include "app/DrawContext.h"
#include "document/FindRequests.h"
#include "ladder/LadderCopyFile.h"
#include "ladder/LadderPainter.h"
#include "ladder/LadderValueSource.h"
#include "ladder/LadderMonitor.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CBooleanProgram;
class CCommentStore;
class CInstructionWizard;
class CLadderCell;
class CLadderInputModel;
class CLadderProgram;
class CLadderRung;
class CMainFrameCore;
struct UnitReplace;

namespace platform {
class OutputFile;
}

// What the hit test found: a row (-1 none), a column (-1 the rail, -2 a
// comment row, -3 nothing) and the row's kind.
struct LadderHit {
    int32_t row = -1;
    int32_t column = -3;
    int32_t kind = 0;
    bool operator==(const LadderHit&) const = default;
};

// One entry of the selection: a cell, or a comment row (column -1 for a
// line comment) with its text.
struct LadderSelectionItem {
    int32_t nRow = 0;
    int32_t nColumn = 0;
    int32_t nKind = 0;  // 0 cell, 1 line comment, 2 output comment
    std::string strText;
};

// What the context menu shows besides its commands.
struct LadderContextMenu {
    bool undo = false;
    bool redo = false;
    bool deleteRow = false;
    bool showAllComments = false;  // checked
    bool paste = false;
};

// A key as the view takes it.
enum class LadderKey {
    Left, Right, Up, Down, PageUp, PageDown, Home, End, Insert, Escape, Backspace, Delete, Enter, Tab,
    F3, F5, F6, F7, F8, F9, F11, F12, Letter, Space, Other,
};
struct LadderKeyPress {
    LadderKey key = LadderKey::Other;
    bool shift = false;
    bool ctrl = false;
    char letter = '\0';  // A to Z for LadderKey::Letter
};

// A comment dialog's text and its byte limit: element comments 50 bytes
// (message 39), line comments 900 (40), output comments 64 (41), and the
// FBD's network comments, line comments that a 99-byte record holds (46).
struct LadderCommentModel {
    enum class Kind { Element = 0, Line = 1, Output = 2, FbdNetwork = 3 };
    bool IsMultiLine() const { return kind == Kind::Line || kind == Kind::FbdNetwork; }
    Kind kind = Kind::Element;
    std::string title;
    std::string element;
    std::string text;
    int32_t messageCode = 0;

    bool OnOK();  // false, with the message, for a text over the limit
    std::size_t Limit() const;
};

// Tools of the comment commands.
inline constexpr int32_t kToolElementComment = 15;
inline constexpr int32_t kToolLineComment = 16;
inline constexpr int32_t kToolOutputComment = 17;

inline constexpr int32_t kStrProgramLocked = 62861;
inline constexpr int32_t kStrOverwriteMode = 62768;
inline constexpr int32_t kStrInsertMode = 62769;
inline constexpr int32_t kStrElementCaption = 61600;
inline constexpr int32_t kStrLineCommentTitle = 62706;
inline constexpr int32_t kStrOutputCommentTitle = 62707;
inline constexpr int32_t kStrUndoUnavailable = 63601;
inline constexpr int32_t kStrUndoStepLost = 63602;
inline constexpr int32_t kStrUndoStepNotDone = 63608;
inline constexpr int32_t kStrCommentTooLongToCopy = 63603;
inline constexpr int32_t kStrCopyBufferDamaged = 63604;

class CLadderViewCore;

// The placing or comment tool a tool command chooses; -1 for other commands.
int32_t LadderToolOfCommand(int32_t command);

// An edit of the unit: the state before it becomes an undo step, and the
// project is marked modified, only when the edit changed the unit.
class CLadderEditScope {
public:
    explicit CLadderEditScope(CLadderViewCore& view);
    ~CLadderEditScope();
    CLadderEditScope(const CLadderEditScope&) = delete;
    CLadderEditScope& operator=(const CLadderEditScope&) = delete;

    // Puts the unit back as the scope found it: the edit leaves no step.
    void Revert();

private:
    CLadderViewCore& m_view;
};

class CLadderViewCore : public IFindReceiver {
public:
    explicit CLadderViewCore(CMainFrameCore& frame);
    ~CLadderViewCore() override;
    CLadderViewCore(const CLadderViewCore&) = delete;
    CLadderViewCore& operator=(const CLadderViewCore&) = delete;

    CMainFrameCore& Frame() const { return m_frame; }
    // The unit shown: the document's current ladder unit; null when none.
    CLadderProgram* GetProgram() const;
    CCommentStore* GetCommentStore() const;

    // --- geometry and zoom ------------------------------------------------
    void ApplyZoom();
    void RecreateFont(int32_t weight);
    void OnZoomIn();
    void OnZoomOut();
    const DrawFont& GetFont() const { return m_font; }
    CLadderPainter& GetPainter() { return m_painter; }

    // --- scroll area and layout ---------------------------------------------
    void UpdateScrollSizes(DrawSize& total);
    // The width the widest rung takes with the rails and a margin; 0 without rungs.
    int32_t WidestRungWidth();
    void ScrollToCursor();
    // Scrolls so that the rows from firstRow down to the cursor's show.
    void RevealRowsAboveCursor(int32_t firstRow);
    void KeepCursorRowVisible();
    void KeepCursorColumnVisible();
    LadderHit HitTest(int32_t x, int32_t y) const;
    int32_t RowFromY(int32_t y) const;
    int32_t ColumnFromPoint(int32_t x, int32_t y) const;
    int32_t GetTotalHeight() const;
    bool IsInsideNetwork(int32_t x, int32_t y) const;
    void LayoutRows(bool showElementComments, bool showLineComments, bool showOutputComments);
    // The client area at the scroll position, in view units.
    DrawRect ClientRect() const;
    // What the window reports: its client size and its scroll position.
    void SetClientSize(int32_t width, int32_t height);
    void SetScrollPosition(int32_t x, int32_t y);
    int32_t ScrollX() const { return m_nScrollX; }
    int32_t ScrollY() const { return m_nScrollY; }

    // A comment row's text as drawn: CR LF inserted once a line holds 110
    // columns, never inside a double-byte character; lines counted.
    static std::string WrapComment(const std::string& text, int32_t* lines);
    static int32_t CountCommentLines(const std::string& text);

    // --- painting ------------------------------------------------------------
    void OnDraw(CDrawContext& dc);
    void DrawCellRow(CDrawContext& dc, const CLadderRung& rung);
    void DrawLineCommentRow(CDrawContext& dc, const CLadderRung& rung);
    void DrawOutputCommentRow(CDrawContext& dc, const CLadderRung& rung);
    void DrawVerticalLinks(CDrawContext& dc, const CLadderRung& rung);
    void DrawRails(CDrawContext& dc, int32_t cellWidth);
    void DrawCursor(CDrawContext& dc, int32_t rowKind, int32_t row, int32_t column);
    void DrawStepNumbers(CDrawContext& dc);
    void ApplyPendingCursor();

    // --- undo and redo (LadderUndo.cpp) -------------------------------------
    void SaveUndoSnapshot();
    void SaveRedoSnapshot();
    // A new snapshot file of the unit; nothing when none could be written.
    static std::optional<std::string> WriteSnapshotFile(const CLadderProgram& unit);
    static void DeleteSnapshotFile(const std::string& path);
    void DiscardSnapshots(bool undo);
    void OnEditUndo();
    void OnEditRedo();
    bool CanUndoRedo(bool undo) const;
    void BeginEdit();
    bool EndEdit();
    // Inside an edit: the unit back to the state before it; false when
    // there is no edit or its state cannot be read back.
    bool RevertEdit();
    std::vector<uint8_t> BodyBytes() const;
    // The body with the cursor left out: what an edit changes.
    std::vector<uint8_t> ContentBytes() const;
    static std::vector<uint8_t> WithoutCursor(std::vector<uint8_t> body);
    // Snapshots left by runs of Vantor that ended without cleaning up.
    static void RemoveOrphanSnapshots();
    const std::vector<std::string>& UndoFiles() const { return m_undoFiles; }
    const std::vector<std::string>& RedoFiles() const { return m_redoFiles; }

    // --- selection and mouse (LadderMouse.cpp) --------------------------------
    void ClearSelection();
    void CancelSelection();
    void BuildSelection();
    void OnSelectAll();
    void OnLButtonDown(int32_t x, int32_t y);
    void OnLButtonUp();
    void OnLButtonDblClk();
    void OnRButtonDown(int32_t x, int32_t y);
    void OnRButtonUp();
    void OnMouseMove(int32_t x, int32_t y, bool leftButtonOnly);
    void OnDeleteRow();
    void OnInsertRow();
    void OnInsertColumn();
    void OnRemoveColumn();
    // Ctrl+Tab: the next program of the project, the last wrapping to the first.
    void OnNextProgram();
    // The first token of a statement that names an element (C D M P S T V X Y Z).
    static std::string GetFirstElementName(const std::string& statement);
    const std::vector<LadderSelectionItem>& Selection() const { return m_selection; }
    // Comment rows left below the last rung that holds an element or a link.
    void RemoveTrailingCommentRows();

    // --- placement (LadderPlaceElement.cpp) -------------------------------------
    void OnToolCommand(int32_t tool);
    void OnToolCursor();
    void SetTool(int32_t tool);
    void PlaceElement(CLadderRung* rung, CLadderCell* cell, int32_t prefix);
    static int32_t KindToPrefix(int32_t kind);
    static int32_t CountStatementCells(const std::string& statement);
    void LabelToAlias(std::string& text) const;
    // A ladder message: its number and text kept, and shown.
    void ShowMessage(int32_t code);
    void ClearPlacementMarks();

    // --- keys (LadderKeys.cpp) ------------------------------------------------------
    void OnKeyDown(const LadderKeyPress& press);
    // F10 and Shift+F10 (commands 32966 and 32967).
    void OnKeyClosedContact(bool branch);

    // --- comments (LadderComments.cpp) -------------------------------------------------
    void OnCommentTool(int32_t tool);
    void OnShowAllComments();
    void OnInitialUpdate();
    void EditElementComment(CLadderRung& rung, CLadderCell& cell);
    void EditLineComment(CLadderRung& rung);
    void EditOutputComment(CLadderRung& rung);
    static std::string FindElementName(const std::string& statement);

    // --- find and replace (LadderSearch.cpp) ------------------------------------------
    // The shared dialogs' requests.
    void OnFindNext(const FindRequest& request) override { OnFindRequest(request); }
    void OnReplace(const ReplaceRequest& request, int32_t mode) override { OnReplaceRequest(request, mode); }
    void OnFindRequest(const FindRequest& request);
    // Each true with the cursor on the hit, in this unit or another program.
    bool FindNextElement(const std::string& element, int32_t direction);
    bool FindElementFromStart(const std::string& element);
    bool FindNextStatement(const std::string& statement, int32_t option);
    bool FindStatementFromStart(const std::string& statement);
    // Whether the element is one of the statement's operand tokens.
    static bool StatementHasOperand(const std::string& element, const std::string& statement);
    std::string GetCellStatement(const CLadderRung& rung, const CLadderCell& cell) const;
    // The cells of the element whose first cell is given: a comparison or a
    // box up to its closing cell, any other element 1.
    static int32_t GetElementSpan(const CLadderRung& rung, const CLadderCell& cell);
    void OnReplaceRequest(const ReplaceRequest& request, int32_t mode);
    void ReplaceAll(const std::string& find, const std::string& replacement, int32_t mode);
    // Every element of a unit that holds `find` and still encodes after the
    // replace; the number of cells changed. The unit's cursor stays.
    static int32_t ReplaceInLadder(CLadderProgram& unit, const UnitReplace& request);
    // The statement with every operand equal to find exchanged.
    static std::string ReplaceOperandText(const std::string& statement, const std::string& replacement,
                                          const std::string& find);
    // --- go to, line mapping and list find (LadderGoTo.cpp) -----------------------------
    // Command 32802: the cursor to the rail of the network holding a step.
    void OnEditGoTo();
    // The first row of the compiled network holding the step; -1 none.
    int32_t FindRowOfStep(int32_t step) const;
    // The step of a line of the unit's compiled list; -1 past its end.
    int32_t GetStepOfLine(int32_t line) const;
    // The lines before this one in its network with the same text; the
    // network's index in *network (-1, and the result -1, for none).
    int32_t GetLineOccurrence(int32_t line, int32_t* network) const;
    // The cursor to the cell that made a line of the compiled list.
    void SelectLine(int32_t line);
    void SelectLineByRebuild(int32_t line);
    // Ctrl+F: the list find opened with the element under the cursor.
    void OnListFind();
    // The list find's first text; none when the cursor allows no list find.
    std::optional<std::string> ListFindSeed() const;

    // --- copy, cut and paste (LadderCopy.cpp) ---------------------------------------------
    // Commands 57634/32863, 57635/32862 and 57637/32864.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // Both paste commands: editable, not simulating, a copy file there.
    bool CanPaste() const;
    // The selected block, else the element or comment row at the cursor.
    void CopySelection();
    void CutSelection();
    void PasteSelection();
    // Whether the selection is a block that may be copied or deleted (42
    // when not); sets the block's size.
    bool CheckSelectionBlock();
    // Whether the copy fits at the cursor (43 when not); may slide the
    // cursor right so that a copied output reaches the output column.
    bool CheckPastePosition();
    // A copy of the cell's content belonging to no rung.
    static std::unique_ptr<CLadderCell> CloneCell(const CLadderCell& cell);
    const LadderCopyItems& CopyItems() const { return m_copyItems; }
    int32_t m_nCopyColumns = 0;
    int32_t m_nCopyRows = 0;

    // The message string a find, replace or print showed last; 0 none.
    int32_t m_nStringMessage = 0;

    // --- the commands' enabling (LadderCommandRules.cpp) ----------------------------------
    bool IsCommandEnabled(int32_t command) const;
    bool IsCommandChecked(int32_t command) const;
    // Whether the command has a check state at all: the tools and the
    // comment display; the menus show a check box for these only.
    static bool HasCheckState(int32_t command);
    // A rebuilt ladder (compile, compile-all, the SFC editor) drops the tool.
    void ApplyToolReset();

    // --- instruction wizards (LadderWizards.cpp) -----------------------------
    // Commands 32970 to 32973: each runs its wizard.
    void OnWizardRs();
    void OnWizardMbus();
    void OnWizardDtlk();
    void OnWizardRmio();
    // Commands 32974 and 32992: the high-speed counter and PID wizards.
    void OnWizardHsc();
    void OnWizardPid();
    // The wizard's dialog, and after OK its networks written at the cursor
    // as one edit: a network the ladder refuses puts the unit back.
    void RunWizard(CInstructionWizard& wizard);

    void MarkModified();
    // Draws at once.
    virtual void RedrawNow() = 0;

    // --- watched values --------------------------------------------------------
    // One poll's results: the last list becomes the previous one.
    void SetMonitorValues(MonitorValueList values);
    void ClearMonitorValues();
    const MonitorValueList& MonitorValues() const { return m_monitorValues; }
    const MonitorValueList& PreviousMonitorValues() const { return m_prevMonitorValues; }

    // --- online monitoring (LadderMonitor.cpp) -----------------------------------
    // Starts monitoring after the PLC checks, or stops it.
    void OnMonitorStart();
    // The visible rows' elements and statements to the worker.
    void UpdateMonitorElements();
    void OnMonitorValues(const std::vector<MonitorResult>& values);
    // The simulator switched on or off: its live marks show or go.
    void OnSimulationChanged();
    // The visible rows' requests: elements sorted without repeats, and the
    // operand expressions the worker reads whole.
    void CollectMonitorElements(std::vector<std::string>& elements, std::vector<std::string>& statements);
    void CollectCellElements(std::vector<std::string>& elements, std::vector<std::string>& statements,
                             const std::string& text, int32_t kind);
    // Where the text belongs in the sorted list; -1 when it is there.
    static int32_t FindInsertPosition(const std::vector<std::string>& list, const std::string& text);
    bool m_bDoubleWordBox = false;  // the cells of a 32-bit or real box or comparison
    bool m_bMulBox = false;         // the cells of a MUL box: its product is 32 bits
    CLadderMonitorClient m_monitorClient{*this};
    // The shown unit, its comments, row height and widest rung taken as the
    // drawing and the collecting start; false without a unit.
    bool TakeUnitGeometry();

    // Members of the view, as the editor's parts share them.
    int32_t m_nMessageCode = 0;
    std::string m_strMessage;
    int32_t m_nTool = 0;
    int32_t m_nRowHeightFactor = 1;
    int32_t m_nRows = 8000;
    int32_t m_nCellWidth = 73;
    int32_t m_nRailWidth = 94;
    int32_t m_nWidestRung = 9;
    DrawSize m_sizeTotal;
    bool m_bHasSelection = false;
    int32_t m_nHitRow = 0;
    int32_t m_nHitColumn = 0;
    int32_t m_nHitRowKind = 0;
    bool m_bPrinting = false;
    int32_t m_nPageTop = 0;
    bool m_bInsertMode = false;
    int32_t m_nScreenDpiY = 96;
    const CCommentStore* m_pComments = nullptr;
    CLadderProgram* m_pProgram = nullptr;
    DrawPen m_penCursor = DrawPen::Solid(kLadderCursorColor, 0);
    int32_t m_nSelStartRow = 0;
    int32_t m_nSelStartColumn = 0;
    int32_t m_nSelEndRow = 0;
    int32_t m_nSelEndColumn = 0;
    int32_t m_nAnchorRow = 0;
    int32_t m_nAnchorColumn = 0;
    bool m_bLButtonDown = false;
    bool m_bTypedInput = false;
    std::string m_strTypedInput;
    bool m_bRestoring = false;

protected:
    // The window side.
    // The scroll area's size changed: the window sets its scroll bars.
    virtual void ScrollSizesChanged(const DrawSize& total, const DrawSize& page) = 0;
    // The scroll position changed by the view's own move.
    virtual void ScrollPositionChanged() = 0;
    virtual void InvalidateAll() = 0;
    // The tool changed: the window shows its mouse cursor.
    virtual void ToolChanged() = 0;
    // The modal dialogs; true for OK.
    virtual bool RunInputDialog(CLadderInputModel& model) = 0;
    virtual bool RunCommentDialog(LadderCommentModel& model) = 0;
    virtual bool RunWizardDialog(CInstructionWizard& wizard) = 0;
    virtual void ShowContextMenu(const LadderContextMenu& menu) = 0;
    // The frame's compile of the current program (command 32744).
    virtual void RequestCompile() = 0;
    // The list find dialog over the project with its first text.
    virtual void RunListFindDialog(const std::string& text) = 0;
    // The go-to dialog's step; none when it was cancelled.
    virtual std::optional<int32_t> AskGoToStep() = 0;
    // Deletes the selected block (42 when it is none).
    virtual void DeleteSelection();

private:
    int32_t RowHeight() const;          // a laid-out cell row, doubled with element comments
    int32_t PaintedRowWidth() const;    // (W + 2.3) x cell width + 1
    void MoveCursorOffHiddenRow(int32_t row);
    void DrawLockedNotice(CDrawContext& dc);
    int32_t CommentBandRight() const;
    void DrawCommentBand(CDrawContext& dc, const CLadderRung& rung, int32_t bottom, int32_t textRight,
                         const std::string& text, uint32_t format);
    void MoveScroll(int32_t x, int32_t y);

    CMainFrameCore& m_frame;
    // Find and replace.
    void ShowStringMessage(int32_t id);
    bool ScanUnitFromCursor(bool forward, bool statementSearch,
                            const std::function<bool(const CLadderRung&, const CLadderCell&)>& test);
    bool SearchOtherPrograms(bool statementSearch, bool forward, const std::string& text, bool fromStart);
    void MakeProgramCurrent(int32_t index);
    void ShowCursorAt(int32_t row, int32_t column);
    // Copy and paste.
    bool RefuseBlock();
    bool RefusePaste();
    bool TakeCommentItem(LadderCopyItems& items, int32_t row, int32_t column, int32_t kind, const std::string& text);
    static void TakeCellItem(LadderCopyItems& items, const CLadderRung& rung, const CLadderCell& cell, int32_t link);
    void DeleteBlockRows(CLadderProgram& unit, std::vector<int32_t> rows, int32_t left);
    static std::string CommentBody(const std::string& text);
    static void PasteCell(CLadderProgram& unit, CLadderRung* rung, int32_t& row, int32_t column,
                          const LadderCopyItem& item);
    static void PasteOutputComment(CLadderProgram& unit, int32_t row, const LadderCopyItem& item, bool alone);
    static void CopyElementComment(const UnitReplace& request);
    static bool ReplaceInCell(CLadderProgram& unit, CLadderRung& rung, CLadderCell& cell, const UnitReplace& request);
    void ReplaceAtCursor(const std::string& find, const std::string& replacement, bool copyComments);
    // Undo.
    // A new snapshot file that `write` fills; nothing when none could be written.
    static std::optional<std::string> WriteSnapshotFile(const std::function<bool(platform::OutputFile&)>& write);
    // The written snapshot (none: the user is told once) as the newest of the list.
    bool PushSnapshot(std::vector<std::string>& files, const std::optional<std::string>& path);
    bool PushUnitSnapshot(std::vector<std::string>& files);
    bool RestoreSnapshot(std::vector<std::string>& from, bool redo);
    // Mouse and keys.
    void ShowModePane();
    bool IsOnLastOutput() const;
    void OpenElementSetFor(CLadderRung& rung, CLadderCell& cell);
    std::string CellStatement(const CLadderRung& rung, const CLadderCell& cell, bool enter);
    const CLadderRung* CellRungAbove(int32_t row) const;
    const CLadderRung* CellRungBelow(int32_t row) const;
    void MoveCursorTo(const CLadderRung& rung, int32_t column);
    void MoveVertically(int32_t direction);
    void MovePage(int32_t direction);
    void MoveLeft();
    void MoveRight();
    void OnDeleteKey(bool backspace);
    CLadderRung* KeyStart();
    void PlaceByKey(int32_t tool, int32_t prefix);
    void HandleKey(const LadderKeyPress& press, bool monitorToggled);
    std::string DialogText(const CLadderRung& rung, bool line) const;

    CLadderPainter m_painter;
    std::vector<LadderSelectionItem> m_selection;
    LadderCopyItems m_copyItems;
    std::vector<std::string> m_undoFiles;
    std::vector<std::string> m_redoFiles;
    // The unit packed before and after an edit; their room is kept, so an
    // edit of a large unit asks for no memory anew.
    std::vector<uint8_t> m_editBefore;
    std::vector<uint8_t> m_editAfter;
    int32_t m_nEditDepth = 0;
    bool m_bUndoFailureShown = false;
    DrawFont m_font;
    MonitorValueList m_monitorValues;
    MonitorValueList m_prevMonitorValues;
    int32_t m_nScrollX = 0;
    int32_t m_nScrollY = 0;
    int32_t m_nClientWidth = 0;
    int32_t m_nClientHeight = 0;
};
