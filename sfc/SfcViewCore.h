#pragma once
// The SFC chart view without its window: the editing chart of the current
// SFC program on a grid of 306 rows by 16 columns, the current position and
// the area dragged with the mouse, the paint of labels, grid and cells
// through the symbol painter, the hit test, the keys, and what the frame is
// told: which detail editor the current cell needs, and when the elements
// to monitor change. The Qt view is a scroll area over it; tests drive it
// directly with a client size of their own.
//
// Coordinates are logical units, one a pixel, y down: the grid's top-left
// corner stands at (30, 16).

#include "app/DrawContext.h"
#include "ladder/LadderValueSource.h"
#include "sfc/SfcPainter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CBooleanViewCore;
class CLadderViewCore;
class CMainFrameCore;
class CSfcCell;
class CSfcChart;
class CSfcProgram;
class CSfcSymbolDlgModel;

// The current position; the ladder editor reads it to learn which cell its
// ladder belongs to.
struct SfcSelection {
    bool bHasCell = false;
    CSfcCell* pCell = nullptr;
    int32_t nRow = 1;
    int32_t nColumn = 1;
};

// One position of the area selection.
struct SfcAreaCell {
    int32_t nRow = 0;
    int32_t nColumn = 0;
    bool bHasCell = false;
    CSfcCell* pCell = nullptr;
};

// What the detail pane gets with a cell that carries a ladder: the cell's
// kind and its number text (the ladder's print header).
struct SfcPaneRecord {
    int32_t nKind = 0;
    char szNumber[20] = {};
};

// The detail editor a cell needs.
enum SfcPaneKind : int32_t { kSfcPaneEmpty = -1, kSfcPaneIl = 0, kSfcPaneLadder = 1 };
// Which pane the frame activates.
enum SfcPaneFocus : int32_t { kSfcFocusChart = 1, kSfcFocusDetail = 2 };

enum class SfcKey { Left, Up, Right, Down, F5, F6, F7, F8, F9, Delete, Other };

// Grid geometry.
inline constexpr int32_t kSfcGridLeft = 30;
inline constexpr int32_t kSfcGridTop = 16;
inline constexpr DrawColor kSfcGridColor = Rgb(255, 204, 102);
inline constexpr DrawColor kSfcLockedColor = Rgb(255, 0, 0);

// The commands the chart's keys run (the chart's editing commands).
enum SfcCommandId : int32_t {
    kCmdSfcInitialStep = 32831,
    kCmdSfcStep = 32832,
    kCmdSfcJump = 32833,
    kCmdSfcSelBranch = 32834,
    kCmdSfcSelMerge = 32835,
    kCmdSfcParBranch = 32836,
    kCmdSfcParMerge = 32837,
    kCmdSfcVertical = 32838,
    kCmdSfcTransition = 32839,
    kCmdSfcEnd = 32840,
    kCmdSfcDelete = 32846,
    kCmdSfcCutMenu = 32847,
    kCmdSfcCopyMenu = 32848,
    kCmdSfcPasteMenu = 32849,
    kCmdSfcEditSymbol = 32854,  // the double click from menu 134
    kCmdSfcParMergeKey = 32966,  // F10
    kCmdSfcInsertRow = 32797,
    kCmdSfcInsertRowMenu = 32851,
    kCmdSfcDeleteRow = 32769,
    kCmdSfcDeleteRowMenu = 32850,
    kCmdSfcInsertColumn = 32829,
    kCmdSfcInsertColumnMenu = 32852,
    kCmdSfcDeleteColumn = 32830,
    kCmdSfcDeleteColumnMenu = 32853,
    kCmdSfcCopy = 57634,
    kCmdSfcCut = 57635,
    kCmdSfcPaste = 57637,
    kCmdSfcUndo = 57643,
    kCmdSfcRedo = 32796,
    kCmdSfcCompile = 32744,
    kCmdSfcCheck = 32816,
    kCmdSfcShowComments = 32845,
    kCmdSfcGoToStep = 32802,
};

enum SfcViewStringId : int32_t {
    kStrSfcProgramLocked = 62861,
    kStrSfcOverwriteMode = 62768,
    kStrSfcErrorCaption = 61633,
    kStrSfcCannotDelete = 61578,
    kStrSfcDeleteFailed = 61579,
    kStrSfcFirstColumn = 61631,
    kStrSfcInsertRowRefused = 61632,
    kStrSfcInsertColumnRefused = 61634,
    kStrSfcOverCapacity = 61590,
    kStrSfcCompileFailed = 61597,
    kStrSfcRowBreaksChart = 63606,
    kStrSfcColumnBreaksChart = 63607,
    kStrSfcUndoUnavailable = 63601,
    kStrSfcUndoStepLost = 63602,
    kStrSfcUndoStepNotDone = 63608,
};
inline constexpr int32_t kSfcContextMenu = 134;
// The view's SFC errors (besides kSfcErrorCellLadder).
inline constexpr int32_t kSfcErrorCannotDelete = 0;
inline constexpr int32_t kSfcErrorNoSymbolHere = 6;
inline constexpr int32_t kSfcErrorCannotPaste = 11;

// One place of the copy buffer, with a clone of its cell or none.
struct SfcCopiedCell {
    int32_t nRow = 0;
    int32_t nColumn = 0;
    std::unique_ptr<CSfcCell> pCell;
};
// The view's own SFC error: the current cell's ladder does not compile.
inline constexpr int32_t kSfcErrorCellLadder = 1;

// What may be placed at a position: -1 nothing, 0 an initial step, 1 a
// step, jump or end, 2 a transition or a branch or merge line.
int32_t SfcPlaceContext(const CSfcChart& chart, int32_t row, int32_t column);

class CQYPlcViewCore {
public:
    explicit CQYPlcViewCore(CMainFrameCore& frame);
    // Deletes the undo and redo steps' files.
    virtual ~CQYPlcViewCore();
    CQYPlcViewCore(const CQYPlcViewCore&) = delete;
    CQYPlcViewCore& operator=(const CQYPlcViewCore&) = delete;

    CMainFrameCore& Frame() const { return m_frame; }
    // The document's current SFC program and its editing chart; null when
    // the current program is none.
    CSfcProgram* GetProgram() const;
    CSfcChart* GetChart() const;
    // The current position, its cell looked up afresh.
    SfcSelection GetSelection() const;
    CSfcPainter& GetPainter() { return m_painter; }

    // --- geometry -----------------------------------------------------------------
    int32_t CellWidth() const;
    int32_t RowHeight() const;
    // (16 w + 60, 306 h + 32).
    DrawSize TotalSize() const;
    DrawRect CellRect(int32_t row, int32_t column) const;
    // The grid position under a point; false (and -1, -1) outside the grid.
    // A point on a grid line belongs to the column or row before it.
    bool GridPosition(int32_t x, int32_t y, int32_t& row, int32_t& column) const;
    // What the window reports: its client size and its scroll position.
    void SetClientSize(int32_t width, int32_t height);
    void SetScrollPosition(int32_t x, int32_t y);
    int32_t ScrollX() const { return m_nScrollX; }
    int32_t ScrollY() const { return m_nScrollY; }
    DrawRect ClientRect() const;

    // --- painting -----------------------------------------------------------------
    void OnDraw(CDrawContext& dc);
    // One cell: its outline as the current cell, its symbol with its texts.
    void DrawCell(CDrawContext& dc, CSfcCell& cell);
    // The same in a rectangle of the caller's; without the marks (cursor
    // and area) on paper.
    void DrawCellAt(CDrawContext& dc, CSfcCell& cell, const DrawRect& rect, bool marks);

    // --- position and selection -----------------------------------------------------
    void OnInitialUpdate();
    bool HitTest(int32_t x, int32_t y);
    // A keyboard or go-to move: refused while the current cell's ladder does
    // not compile; anywhere on the grid.
    void SelectCell(int32_t row, int32_t column);
    void SelectPosition(int32_t row, int32_t column);
    void UpdatePlacementFlags();
    void NotifyDetailPane();
    bool CompileCurrentCell();
    void SetShowComments(bool show);
    bool IsShowingComments() const { return m_bShowComments; }
    void EnsureCursorVisible();
    const std::vector<SfcAreaCell>& AreaSelection() const { return m_areaSelection; }
    void ClearAreaSelection();

    // --- mouse and keys -------------------------------------------------------------
    void OnLButtonDown(int32_t x, int32_t y);
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonUp();
    void OnLButtonDblClk();
    // A right click at a client point (before the scroll): the place of
    // the row and column commands, then the context menu; the current
    // position stays.
    void OnRButtonDown(int32_t clientX, int32_t clientY);
    bool IsContextCommandEnabled(int32_t command) const;
    void OnKeyDown(SfcKey key);
    // Ctrl+Tab: the next program of the project, after the last the first.
    void OnNextProgram();

    // --- editing commands (SfcViewCommands.cpp) ------------------------------------
    // The commands the view handles, and whether one is enabled now.
    static std::span<const int32_t> ViewCommands();
    static bool IsViewCommand(int32_t command);
    bool IsCommandEnabled(int32_t command) const;
    bool IsCommandChecked(int32_t command) const;
    void OnCommand(int32_t command);
    // The symbol dialog for a symbol code (0 to 4, 9) or -1 (the cell under
    // the cursor) preset from the chart: false, after SFC error 6 where
    // nothing may be placed, or with no cell to edit.
    bool PrepareSymbolDialog(int32_t code, CSfcSymbolDlgModel& model);
    void OpenSymbolDialog(int32_t code);
    // The dialog's OK: the symbol placed, the project modified; false, the
    // dialog staying open, when the chart refuses.
    bool CommitSymbolDialog(const CSfcSymbolDlgModel& model);
    // A symbol at the current position; SFC errors 2 to 5 for the chart's
    // refusals.
    bool PlaceSymbolAt(int32_t code, const std::string& number, const std::string& comment);
    void DeleteSymbolAtCursor();
    // Deletes the area's cells until one is refused.
    void DeleteArea();
    void ShowSfcError(int32_t number);
    // The copy buffer: cloned cells that live in the view only; a paste
    // takes them into the chart.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    bool HasCopiedCells() const { return !m_copyBuffer.empty(); }

    // --- undo and redo (SfcViewHistory.cpp) ---------------------------------------
    // Whole-unit steps in files of the per-user "temp" folder, at most 17 a
    // list. An edit keeps the state before it only when it changed the
    // unit; the steps of one program are never loaded into another.
    void OnEditUndo();
    void OnEditRedo();
    bool CanUndoRedo(bool undo) const;
    void DiscardSnapshots();
    const std::vector<std::string>& UndoFiles() const { return m_undoFiles; }
    const std::vector<std::string>& RedoFiles() const { return m_redoFiles; }
    // The unit's body as its steps hold it, its text fields packed.
    std::vector<uint8_t> UnitBytes() const;

    // --- compile, check, comments, go-to (SfcViewCompile.cpp) -------------------------
    // The SFC program compiled; a failure selects its cell and says why,
    // a program past the PLC's capacity gives 61590.
    void OnCompile();
    // The frame's compile while the detail pane's ladder is active: the
    // current cell's ladder; a failure keeps the pane active with SFC
    // error 1.
    bool CompileFromPane();
    // The editing chart's structure checked; a failure selects its cell.
    void OnCheckChart();
    void ShowCompileError(const CSfcChart& chart);
    void OnShowComments();
    // The cell that compiled into line `line` of the program's list
    // selected, and the line in the detail pane's editor.
    void GoToCompiledLine(int32_t line);
    void OnGoToStep();

    // --- monitoring -----------------------------------------------------------------
    void SetMonitorValues(MonitorValueList values);
    const MonitorValueList& MonitorValues() const { return m_monitorValues; }
    // "S" and the number of every initial step and step, sorted, once each.
    void CollectStepElements(std::vector<std::string>& elements) const;

    // The nine placement flags.
    bool m_bCanInitialStep = false;
    bool m_bCanStep = false;
    bool m_bCanJump = false;
    bool m_bCanEnd = false;
    bool m_bCanTransition = false;
    bool m_bCanSelBranch = false;
    bool m_bCanSelMerge = false;
    bool m_bCanParBranch = false;
    bool m_bCanParMerge = false;

    int32_t m_nClickRow = -1;
    int32_t m_nClickColumn = -1;

protected:
    // The window side.
    virtual void InvalidateAll() = 0;
    // The scroll area's size changed; the view scrolled itself.
    virtual void ScrollSizesChanged(const DrawSize& total) = 0;
    virtual void ScrollPositionChanged() = 0;
    // The frame's detail pane: the editor a cell needs (with the cell's
    // record for a ladder), which pane is active, and the elements to
    // monitor collected again.
    virtual void ShowDetailPane(int32_t kind, const SfcPaneRecord* record) = 0;
    virtual void ActivatePane(int32_t pane) = 0;
    virtual void CollectMonitorElementsAgain() = 0;
    // The ladder view of the detail pane; null while it shows another.
    virtual CLadderViewCore* DetailLadderView() const = 0;
    // One of the chart's editing commands, through the frame.
    virtual void RunCommand(int32_t command) = 0;
    // The symbol dialog, modal; its OK calls CommitSymbolDialog and closes
    // it only when that succeeds.
    virtual void RunSymbolDialog(CSfcSymbolDlgModel& model) = 0;
    // Menu 134 at the mouse; a chosen item goes to RunCommand.
    virtual void ShowContextMenu() = 0;
    // The instruction-list view of the detail pane; null while it shows
    // another.
    virtual CBooleanViewCore* DetailIlView() const = 0;
    // The detail pane repainted now.
    virtual void RedrawDetailPane() = 0;
    // The go-to dialog's step number; nothing when cancelled.
    virtual std::optional<int32_t> AskGoToStep() = 0;

private:
    void LayoutChart(CSfcChart& chart);
    void DrawGrid(CDrawContext& dc, const CSfcChart& chart);
    void DrawLockedNotice(CDrawContext& dc);
    void ShowCellLadderError();
    // The current SFC program compiled; false, its failing cell selected.
    bool CompileProgram();
    // Refused with SFC error 1 and the detail pane focused while the
    // current cell's ladder does not compile.
    bool CompileBeforeMove();
    void SetCurrent(CSfcChart& chart, int32_t row, int32_t column);
    void RebuildAreaSelection();
    void MoveScroll(int32_t x, int32_t y);
    bool IsEditable() const;
    void ShowText(int32_t id);
    void ShowTextBox(const std::string& text);
    void SetModified();
    void PlaceBranchSymbol(int32_t code);
    void ClearCursorFlag();
    void ShowEditedChart(bool changed);
    void InsertRowsAtClick();
    void DeleteRowAtClick();
    void InsertColumnAtClick();
    void DeleteColumnAtClick();
    void RunEditCommand(int32_t command);
    // An edit between the two: the state before it becomes an undo step
    // when the unit changed. Edits nest; the outermost counts.
    void BeginEdit();
    void EndEdit();
    bool PushSnapshot(std::vector<std::string>& files, std::span<const uint8_t> bytes);
    bool RestoreSnapshot(std::vector<std::string>& from, bool redo);
    // The unit taken from an undo step's content and shown, the current
    // position kept; false, the unit as it was, for a damaged one.
    bool ReloadUnit(std::span<const uint8_t> bytes);
    // After a row or column went: a chart that compiled before and does not
    // now (a step, a leg or a jump cut off or lost) is put back as the
    // command found it, `at` selected, and `text` shown; true then.
    bool TakeBackChartCut(const SfcSelection& at, int32_t text);
    // Whether the unit held in `bytes` compiles its charts, asked of a copy.
    bool ChartsCompile(std::span<const uint8_t> bytes) const;
    // The editing chart laid out again from the unit's blocks just loaded.
    void ShowLoadedUnit();
    // The steps belong to the program shown; another one drops them.
    void FollowProgram();

    CMainFrameCore& m_frame;
    CSfcPainter m_painter;
    SfcSelection m_sel;
    std::vector<SfcAreaCell> m_areaSelection;
    std::vector<SfcCopiedCell> m_copyBuffer;
    std::vector<std::string> m_undoFiles;
    std::vector<std::string> m_redoFiles;
    std::vector<uint8_t> m_editBefore;
    int32_t m_nEditDepth = 0;
    bool m_bUndoFailureShown = false;
    const CSfcProgram* m_pHistoryProgram = nullptr;
    int32_t m_nCopyRows = 0;
    int32_t m_nCopyColumns = 0;
    MonitorValueList m_monitorValues;
    bool m_bDragging = false;
    bool m_bButtonDown = false;
    bool m_bScrollToCursor = false;
    bool m_bShowComments = false;
    int32_t m_nAnchorRow = 0;
    int32_t m_nAnchorColumn = 0;
    int32_t m_nDragRow = 0;
    int32_t m_nDragColumn = 0;
    int32_t m_nScrollX = 0;
    int32_t m_nScrollY = 0;
    int32_t m_nClientWidth = 0;
    int32_t m_nClientHeight = 0;
    DrawSize m_total;
    DrawPen m_penGrid = DrawPen::Styled(PenStyle::Dot, kSfcGridColor, 0);
    DrawPen m_penCursor = DrawPen::Solid(kSfcBlue, 0);
    DrawFont m_font = DrawFont::Face("Times New Roman", 15, 0, 400);
};
