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
#include "ladder/LadderPainter.h"
#include "ladder/LadderValueSource.h"
#include "ladder/LadderMonitor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CCommentStore;
class CLadderCell;
class CLadderInputModel;
class CLadderProgram;
class CLadderRung;
class CMainFrameCore;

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
    CLadderCell* pCell = nullptr;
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
// (message 39), line comments 900 (40), output comments 64 (41).
struct LadderCommentModel {
    enum class Kind { Element = 0, Line = 1, Output = 2 };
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

private:
    CLadderViewCore& m_view;
};

class CLadderViewCore {
public:
    explicit CLadderViewCore(CMainFrameCore& frame);
    virtual ~CLadderViewCore();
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
    void ScrollToCursor();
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
    // A new snapshot file holding the body; nothing when none could be written.
    static std::optional<std::string> WriteSnapshotFile(const std::vector<uint8_t>& body);
    static void DeleteSnapshotFile(const std::string& path);
    void DiscardSnapshots(bool undo);
    void OnEditUndo();
    void OnEditRedo();
    bool CanUndoRedo(bool undo) const;
    void BeginEdit();
    bool EndEdit();
    std::vector<uint8_t> BodyBytes() const;
    // The body with the cursor left out: what an edit changes.
    std::vector<uint8_t> ContentBytes() const;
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

    // --- the commands' enabling (LadderCommandRules.cpp) ----------------------------------
    bool IsCommandEnabled(int32_t command) const;
    bool IsCommandChecked(int32_t command) const;
    // A rebuilt ladder (compile, compile-all, the SFC editor) drops the tool.
    void ApplyToolReset();

    void MarkModified();
    // Draws at once; without a window, nothing.
    virtual void RedrawNow() {}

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
    // The window side; nothing happens without a window.
    // The scroll area's size changed: the window sets its scroll bars.
    virtual void ScrollSizesChanged(const DrawSize& /*total*/, const DrawSize& /*page*/) {}
    // The scroll position changed by the view's own move.
    virtual void ScrollPositionChanged() {}
    virtual void InvalidateAll() {}
    // The tool changed: the window shows its mouse cursor.
    virtual void ToolChanged() {}
    // The modal dialogs; true for OK.
    virtual bool RunInputDialog(CLadderInputModel& /*model*/) { return false; }
    virtual bool RunCommentDialog(LadderCommentModel& /*model*/) { return false; }
    virtual void ShowContextMenu(const LadderContextMenu& /*menu*/) {}
    // The frame's compile of the current program (command 32744).
    virtual void RequestCompile() {}
    // Online monitoring on or off (F3), and the list find (Ctrl+F).
    virtual void ToggleMonitoring() {}
    virtual void OnListFind() {}
    // Deletes what the drag selection holds.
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
    // Undo.
    bool PushSnapshot(std::vector<std::string>& files, const std::vector<uint8_t>& body);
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
    std::vector<std::string> m_undoFiles;
    std::vector<std::string> m_redoFiles;
    std::vector<uint8_t> m_editBefore;
    std::vector<uint8_t> m_editContent;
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
