#pragma once
// An SFC chart: rows of cells on a grid of 306 rows by 16 columns, each
// cell one symbol (a step, a transition, a jump, an end, a piece of a
// connecting line, or a ladder or instruction-list block). Steps and
// transitions carry a ladder of their own. The same classes hold the chart
// blocks of an SFC unit and its editing chart, in which the blocks are laid
// out one below the other.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/DrawContext.h"
#include "ladder/LadderRedraw.h"
#include "program/PlcProgram.h"

class CBooleanProgram;
class CByteReader;
class CByteWriter;
class CIlToLadderConverter;
class CLadderProgram;
class CSfcChart;
class CSfcProgram;
class CSfcRow;

// Symbol kinds of a cell.
enum SfcCellKind : int32_t {
    kSfcInitialStep = 0,    // S0 to S9
    kSfcStep = 1,           // S10 to S1000
    kSfcTransition = 2,
    kSfcJump = 3,
    kSfcEnd = 4,            // resets the step its number names
    kSfcVertical = 9,
    kSfcSelMergeMiddle = 10,
    kSfcSelBranchMiddle = 11,
    kSfcSelLine = 12,
    kSfcSelLeft = 13,
    kSfcSelMergeRight = 14,
    kSfcSelBranchRight = 15,
    kSfcParMergeMiddle = 16,
    kSfcParBranchMiddle = 17,
    kSfcParLine = 18,
    kSfcParLeft = 19,
    kSfcParMergeRight = 20,
    kSfcParBranchRight = 21,
    kSfcLadderBlock = 22,
    kSfcIlBlock = 23,
};

// Sub-kinds: every piece of a merge line is 1, every other cell 2.
enum : int32_t { kSfcMergePiece = 1, kSfcBranchPiece = 2 };

// What a cell carries.
enum SfcAttachKind : int32_t { kSfcAttachNone = 0, kSfcAttachLadder = 1, kSfcAttachIl = 2 };

// Arguments of AttachNew and Detach.
enum : int32_t { kSfcProgramIl = 0, kSfcProgramLadder = 1 };

// Roles of a cell's ladder (CLadderProgram::m_nSfcCellRole).
enum : int32_t { kSfcRoleCondition = 1, kSfcRoleAction = 2 };

// Symbols the editor places (PlaceSymbol).
enum SfcSymbol : int32_t {
    kSymbolInitialStep = 0,
    kSymbolStep = 1,
    kSymbolTransition = 2,
    kSymbolJump = 3,
    kSymbolEnd = 4,
    kSymbolSelBranch = 5,
    kSymbolSelMerge = 6,
    kSymbolParBranch = 7,
    kSymbolParMerge = 8,
    kSymbolVertical = 9,
};

// Results of PlaceSymbol.
enum : int32_t {
    kPlaceBadNumber = 0,  // out of range, or names no step
    kPlaceUnknown = 1,
    kPlaceRefused = 2,    // not at that place
    kPlaceNumberUsed = 3,
    kPlaced = 4,
};

inline constexpr int32_t kSfcMaxRows = 306;
inline constexpr int32_t kSfcMaxColumns = 16;
inline constexpr int32_t kSfcCellWidth = 100;
inline constexpr int32_t kSfcRowHeight = 25;

// Byte limits of the cell's texts and the block name in the project file,
// without their zero.
inline constexpr std::size_t kSfcNumberBytes = 5;
inline constexpr std::size_t kSfcCommentBytes = 49;
inline constexpr std::size_t kSfcBlockNameBytes = 263;

// Kinds that stand on a grid, 0 to 4 and 9 to 23.
constexpr bool IsSfcCellKind(int32_t kind) { return (kind >= 0 && kind <= 4) || (kind >= 9 && kind <= 23); }
// Rows 1, 4, 7 ... hold steps, jumps, ends and blocks.
constexpr bool IsSfcStepRow(int32_t row) { return row >= 1 && (row - 1) % 3 == 0; }

class CSfcCell {
public:
    CSfcCell();
    virtual ~CSfcCell();
    CSfcCell(const CSfcCell&) = delete;
    CSfcCell& operator=(const CSfcCell&) = delete;

    int32_t GetKind() const { return m_nKind; }
    int32_t GetColumn() const { return m_nColumn; }
    int32_t GetSubKind() const { return m_nSubKind; }
    std::string GetNumberText() const { return m_strNumber; }
    void SetNumberText(const std::string& text) { m_strNumber = text; }
    void SetCommentText(const std::string& text) { m_strComment = text; }
    void SetCursor(int32_t on) { m_bCursor = on; }
    void SetKindOnly(int32_t kind) { m_nKind = kind; }
    void SetRow(CSfcRow* row) { m_pRow = row; }
    CSfcRow* GetRow() const { return m_pRow; }
    // Column, kind and sub-kind with an empty number: steps, transitions and
    // ladder blocks get a new empty ladder, every other kind none.
    void Init(int32_t kind, int32_t column, int32_t subKind);
    // The kind with the program it carries: 0, 1, 2 and 22 a new ladder,
    // 23 a new instruction list, every other kind none.
    void SetKind(int32_t kind);
    // A new empty program of that kind (kSfcProgramLadder or kSfcProgramIl)
    // in place of the one held.
    void AttachNew(int32_t which);
    void Detach(int32_t which);
    // Takes a program for a block cell (22 or 23).
    void AdoptLadder(std::unique_ptr<CLadderProgram> ladder);
    void AdoptIl(std::unique_ptr<CBooleanProgram> il);

    // A copy without a row: kind, sub-kind, texts and the attached programs'
    // contents, so a cut and paste keeps actions and conditions.
    std::unique_ptr<CSfcCell> Clone() const;
    // The ladder compiled and drawn again from its lines with the cell's
    // converter (unless it still is that drawing); an instruction list is
    // its own compiled form. 0 on failure or when the cell carries nothing.
    int32_t Compile();
    // The ladder drawn again from its lines, and known as so drawn to the
    // next compile; false when the lines cannot be drawn.
    bool DrawLadderFromLines(CIlToLadderConverter& converter);
    // The compiled lines of the ladder, else of the instruction list.
    const IlLines* GetProgramLines() const;
    // The cell's rectangle with the chart's origin and cell size and the
    // row's top.
    DrawRect GetRect() const;
    // A block cell passes the comment display on to its program.
    void SetShowComments(int32_t on);

    CLadderProgram* GetLadder() const { return m_pLadder.get(); }
    CBooleanProgram* GetIl() const { return m_pIl.get(); }
    // A ladder whose one rung cannot be a whole program.
    bool HasOneRungLadder() const;

    void Save(CByteWriter& out) const;
    // False for a damaged record or attached body; the cell is then
    // incomplete and the caller drops it.
    bool Load(CByteReader& in);

    int32_t m_nAttachKind = kSfcAttachNone;
    std::unique_ptr<CLadderProgram> m_pLadder;
    std::unique_ptr<CBooleanProgram> m_pIl;
    CIlToLadderConverter* m_pIlToLadder = nullptr;  // not owned
    std::string m_strComment;
    std::string m_strNumber;
    int32_t m_bCursor = 0;
    int32_t m_bAreaSelected = 0;
    CSfcRow* m_pRow = nullptr;
    int32_t m_nKind = kSfcVertical;
    int32_t m_nSubKind = kSfcBranchPiece;
    int32_t m_nColumn = 1;
    int32_t m_nLastLine = -1;
    int32_t m_nFirstLine = -1;
    int32_t m_bError = 0;

private:
    std::unique_ptr<CLadderProgram> NewCellLadder() const;

    CLadderDrawing m_drawing;  // the ladder as it was last drawn from its lines
};

class CSfcRow {
public:
    CSfcRow() = default;
    virtual ~CSfcRow() = default;
    CSfcRow(const CSfcRow&) = delete;
    CSfcRow& operator=(const CSfcRow&) = delete;

    // The last cell with that column, or null.
    CSfcCell* GetCell(int32_t column) const;
    // The cell at the column, made when there is none; initialised anew only
    // when its kind differs.
    CSfcCell* SetCell(int32_t kind, int32_t column, int32_t subKind);
    // Sets the cell's row and puts it before the first cell with a larger
    // column.
    CSfcCell* InsertCell(std::unique_ptr<CSfcCell> cell);
    CSfcCell* AddCell(std::unique_ptr<CSfcCell> cell, int32_t column);
    bool DeleteCell(int32_t column);
    std::unique_ptr<CSfcCell> RemoveCell(int32_t column);
    int32_t CountCells(int32_t first, int32_t last) const;
    CSfcCell* GetFirstCell() const { return m_cells.empty() ? nullptr : m_cells.front().get(); }
    int32_t GetCellCount() const { return static_cast<int32_t>(m_cells.size()); }
    // Every cell at or right of the column moves one column right.
    void ShiftColumns(int32_t column);
    void SetChart(CSfcChart* chart) { m_pChart = chart; }
    void SetShowComments(int32_t on);

    void Save(CByteWriter& out) const;
    bool Load(CByteReader& in);

    CSfcChart* m_pChart = nullptr;
    int32_t m_nRow = 0;
    int32_t m_nTop = 0;
    std::vector<std::unique_ptr<CSfcCell>> m_cells;
};

// A run of rows that forms one block of the unit's list: a ladder or
// instruction-list block's row, or the rows of a chart block.
struct SfcBlockRun {
    int32_t kind = 0;  // SfcBlockKind
    std::vector<CSfcRow*> rows;
};

// One horizontal line the compile's scan found.
struct SfcLineRecord {
    enum Type : int32_t { kSelBranch = 1, kSelMerge = 2, kParBranch = 3, kParMerge = 4 };
    int32_t type = kSelBranch;
    int32_t row = 0;
    std::vector<int32_t> middles;  // columns of the middle legs, ascending
    std::vector<int32_t> merges;   // of a branch line: the merge records paired with it
    int32_t left = 0;
    int32_t right = 0;
    bool IsBranch() const { return type == kSelBranch || type == kParBranch; }
    bool IsSelection() const { return type == kSelBranch || type == kSelMerge; }
};

// A step, jump or end the numbering walk reached. Numbers start at 1; 0
// where the node has no such number.
struct SfcStepNode {
    int32_t row = 0;
    int32_t column = 0;
    int32_t kind = kSfcStep;
    int32_t entry = 0;
    int32_t exit = 0;
};

class CSfcChart : public CPlcProgram {
public:
    explicit CSfcChart(CSfcProgram* program = nullptr);
    ~CSfcChart() override;
    CSfcChart(const CSfcChart&) = delete;
    CSfcChart& operator=(const CSfcChart&) = delete;

    // --- rows and cells -----------------------------------------------------
    // The last row with that number, or null.
    CSfcRow* FindRow(int32_t row) const;
    // The row numbered `number` put before the first row with a larger one;
    // the chart owns it.
    CSfcRow* InsertRow(std::unique_ptr<CSfcRow> row, int32_t number);
    // A row another chart owns, put in order without ownership.
    void InsertRowView(CSfcRow* row);
    void DeleteRow(int32_t row);
    // Every row, cell and program the chart owns; a chart of views forgets
    // its rows.
    void DeleteAllRows();
    CSfcCell* GetCell(int32_t row, int32_t column) const;
    bool DeleteCellAt(int32_t row, int32_t column);
    std::unique_ptr<CSfcCell> RemoveCellAt(int32_t row, int32_t column);
    void MoveCell(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn);
    // The row found or made, its cell set, then the number and comment.
    CSfcCell* PutCell(int32_t kind, int32_t subKind, const std::string& number, const std::string& comment,
                      int32_t row, int32_t column);
    CLadderProgram* GetLadderAt(int32_t row, int32_t column) const;
    CLadderProgram* GetCurrentLadder() const;
    CBooleanProgram* GetCurrentIl() const;
    CSfcCell* GetCurrentCell() const { return GetCell(m_nCurRow, m_nCurColumn); }
    int32_t GetFirstRowNumber() const;
    int32_t GetMaxRowNumber() const;
    int32_t GetMaxColumn() const;
    int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }
    bool OwnsRow(const CSfcRow* row) const;

    // --- queries --------------------------------------------------------------
    // Whether a step of this chart is the element the text names (S5, s20).
    int32_t HasStep(const std::string& element) const;
    int32_t FindNumber(int32_t kind, int32_t number) const;
    void GetUsedElements(NameList& named, NameList& covered) const override;
    std::string GetElementComment(const std::string& element) const;
    void SetShowComments(int32_t on);

    // --- blocks (the editing chart of a unit) -------------------------------
    // Lays block `index` of the owning unit's list out at the row offset; 0
    // for an offset that is not a multiple of 3.
    int32_t AppendBlock(int32_t kind, int32_t offset, std::size_t index);
    // Rebuilds the owning unit's block list from this chart.
    void SplitIntoBlocks();
    // How the rows split into blocks, the chart unchanged: a row whose first
    // cell is a block cell is a block of its own; a row whose first cell is
    // an initial step opens a chart block; rows without cells are passed.
    std::vector<SfcBlockRun> PlanBlocks() const;

    // --- editing (SfcEdits.cpp) --------------------------------------------------
    // Places a symbol (SfcSymbol) with its number and comment; a result of
    // the kPlace values. A placed step's comment becomes the element comment
    // of its step.
    int32_t PlaceSymbol(int32_t symbol, const std::string& number, const std::string& comment, int32_t row,
                        int32_t column);
    // 0 deleted (a line piece with its whole line), 1 nothing there, 2
    // refused (a ladder block, an instruction-list block in row 1, a line
    // under a transition).
    int32_t DeleteCell(int32_t row, int32_t column);
    // Three rows before `row`, the connections kept whole: 0, or 2 when the
    // chart would grow past its last row.
    int32_t InsertRows(int32_t row);
    // A column before `column`, the lines passing there continued: 0; 1 for
    // column 1; 2 when a row would lose a cell past column 16.
    int32_t InsertColumn(int32_t column);
    // 0 when a copied cell of the kind from sourceRow may go to the target,
    // -1 when not.
    int32_t CanPaste(int32_t kind, int32_t sourceRow, int32_t targetRow, int32_t targetColumn) const;
    // Puts a copied cell at the place, in place of what stands there; a
    // number the chart holds already becomes the next free one. False,
    // nothing changed, onto a block cell.
    bool PasteCell(std::unique_ptr<CSfcCell> cell, int32_t row, int32_t column);
    // What the place offers: -1 nothing, 0 an initial step, 1 a step row's
    // symbols, 2 a connection row's.
    int32_t GetPlaceContext(int32_t row, int32_t column) const;
    // The lowest free number of an initial step, step or transition (kind 0,
    // 1, 2), -1 for another kind or when none is free.
    int32_t GetNextNumber(int32_t kind);
    // Whether the number is taken by another cell than the one at the place:
    // step numbers in the whole project, transition numbers in this chart.
    int32_t IsNumberUsed(int32_t kind, int32_t number, int32_t row, int32_t column) const;

    // --- check and compile (SfcCompile.cpp) -----------------------------------
    // The chart's step-ladder statements into m_lines; 0 on failure with the
    // error record set, or left at -1 for a structure that names no place.
    int32_t Compile() override;
    // Compile, the lines closed by the RET that ends a step ladder: a chart
    // block's part of its unit's list.
    int32_t CompileBlock();
    int32_t CheckStructure();
    void ClearErrorRecord() { m_nErrorCode = m_nErrorRow = m_nErrorColumn = -1; }

    // --- the chart body ---------------------------------------------------------
    void Save(CByteWriter& out) const;
    // Rows as a chart body of their own: a count and each row.
    static void SaveRows(std::span<CSfcRow* const> rows, CByteWriter& out);
    // False for a damaged body; the chart is then as it was.
    bool Load(CByteReader& in);

    CIlToLadderConverter* m_pIlToLadder = nullptr;  // not owned
    int32_t m_ptOrigin[2] = {30, 16};
    int32_t m_nCurRow = 1;
    int32_t m_nCurColumn = 1;
    int32_t m_nNextStep = 10;
    int32_t m_nNextInitialStep = 0;
    int32_t m_nNextTransition = 0;
    int32_t m_nCellWidth = kSfcCellWidth;
    int32_t m_nRowHeight = kSfcRowHeight;
    std::vector<CSfcRow*> m_rows;  // ascending row number; owned or views
    int32_t m_nMaxRows = kSfcMaxRows;
    int32_t m_nMaxColumns = kSfcMaxColumns;
    int32_t m_nErrorCode = -1;
    int32_t m_nErrorRow = -1;
    int32_t m_nErrorColumn = -1;
    CSfcProgram* m_pProgram = nullptr;  // not owned
    std::vector<SfcLineRecord> m_lineRecords;
    std::vector<SfcStepNode> m_stepNodes;

private:
    // The rows this chart owns, in no order; m_rows lists them in order
    // with the rows it only views.
    std::vector<std::unique_ptr<CSfcRow>> m_ownedRows;

    void RemoveRowAt(std::size_t index);
};

// A number text's value: plain decimal digits that fit; nothing else.
std::optional<int32_t> ParseSfcNumber(std::string_view text);

// The text of an SFC error with its place: "%s%s%d%s%d%s" of the error's
// text, 61635, the row, 61636, the column and 61637.
std::string FormatSfcErrorText(int32_t code, int32_t row, int32_t column);
