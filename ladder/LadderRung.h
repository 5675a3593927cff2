#pragma once
// One row of a ladder unit: a cell rung (cells between the left rail and
// the output column, with the vertical links down to the next row), a
// line-comment row or an output-comment row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ladder/LadderCell.h"

class CByteReader;
class CByteWriter;
class CCommentStore;
class CLadderProgram;

// Kinds of a row.
enum : int32_t {
    kRowCells = 0,
    kRowLineComment = 1,
    kRowOutputComment = 2,
};

// Size of a comment row's text block in the project file.
inline constexpr std::size_t kCommentRowTextSize = 2000;
// The fixed part of a row record: row number, cell count, kind.
inline constexpr std::size_t kRowRecordSize = 12;

class CLadderRung {
public:
    explicit CLadderRung(CLadderProgram* program = nullptr) : m_pProgram(program) {}
    ~CLadderRung() = default;
    CLadderRung(const CLadderRung&) = delete;
    CLadderRung& operator=(const CLadderRung&) = delete;

    // The rung as a new one, no cells, no flags, its lists' room kept.
    void Renew();

    bool IsCellRung() const { return m_nKind == kRowCells; }
    bool IsCommentRow() const { return m_nKind != kRowCells; }
    int32_t CellCount() const { return static_cast<int32_t>(m_cells.size()); }
    // Column of the coils, box ends and END: the cell count minus 2.
    int32_t OutputColumn() const { return CellCount() - 2; }
    bool HasLinkFlag() const;

    // The cell whose column is given; null when there is none.
    CLadderCell* GetCell(int32_t column);
    const CLadderCell* GetCell(int32_t column) const;
    // Index of that cell in m_cells, -1 when there is none.
    int32_t FindCellIndex(int32_t column) const;
    // A fresh cell of this rung at the end of the row.
    CLadderCell& AppendCell(int32_t kind, int32_t column);
    // The row as `cells` empty cells, columns -1 on, each with a 0 link
    // flag, made in one step: the unit hears of it once.
    void MakeEmptyCells(int32_t cells);

    // The first token of the text that can name an element (C, D, I, M, P,
    // S, T, V, X, Y, Z); empty when there is none. "T0 K10" gives T0.
    static std::string GetStatementElement(const std::string& text);

    // Inserts a cell before the cell of the column (a line when that cell
    // holds something, else an empty cell) and a 0 link flag; the flag goes
    // at the right edge of the new cell, or one before it with flagBefore.
    // 0 when the rung has no cell at the column.
    int32_t InsertCellAt(int32_t column, int32_t flagBefore);
    // Widens the rung to `cells` with cells of kind `fill` before its output
    // element (before a box's head), which so stays in the output column.
    void PadToWidth(int32_t cells, int32_t fill);
    // Removes the cell of the column and its link flag; 0 when there is none.
    int32_t RemoveCellAt(int32_t column);
    // Empties the element at the column; an output element takes its output
    // comment row along.
    void DeleteElement(int32_t column);
    // Lines from the cursor to the output column, which gets END (text).
    void PlaceEndInstruction(const std::string& text);
    // Clears the link down from the right edge of the column.
    void DeleteVerticalLine(int32_t column);

    // Element placement (LadderPlacement.cpp). Each writes one element at
    // the unit's cursor, which this rung is; a refusal sets m_nErrorCode and
    // m_strErrorText, shows the message and changes nothing else. The
    // comment store may be null. Statements come as tokens, mnemonic first.
    void AddVerticalLine(int32_t column);
    void InsertParallelContact(const std::vector<std::string>& tokens, const std::string& operand, int32_t column,
                               int32_t parallel, const CCommentStore* store);
    void InsertParallelClosedContact(const std::vector<std::string>& tokens, const std::string& operand,
                                     int32_t column, int32_t parallel, const CCommentStore* store);
    void InsertParallelRisingContact(const std::vector<std::string>& tokens, const std::string& operand,
                                     int32_t column, int32_t parallel, const CCommentStore* store);
    void InsertParallelFallingContact(const std::vector<std::string>& tokens, const std::string& operand,
                                      int32_t column, int32_t parallel, const CCommentStore* store);
    void PlacePointerLabel(const std::string& label, int32_t column, const CCommentStore* store);
    void PlaceHorizontalLine(int32_t column);
    void PlaceInvert(int32_t column);
    void PlaceStandaloneInstruction(const std::string& text, int32_t column);
    void PlaceOutputCoil(const std::vector<std::string>& tokens, int32_t column, const CCommentStore* store);
    void PlaceClosedOutputCoil(const std::vector<std::string>& tokens, int32_t column, const CCommentStore* store);
    // form: 0 LD, 1 OR, 2 AND.
    void PlaceCompareContact(const std::vector<std::string>& tokens, int32_t form, int32_t column,
                             const CCommentStore* store);
    // operandCount: the instruction's operands; tokens hold the mnemonic and them.
    void PlaceInstructionBox(const std::vector<std::string>& tokens, int32_t operandCount, int32_t column,
                             const CCommentStore* store);

    void DeleteCells()
    {
        m_cells.clear();
        m_bCellComments = false;
        CellCountChanged();
    }
    // Tells the unit that cells were added or removed by hand, or the kind
    // changed: its kept widest width is measured again.
    void CellCountChanged();
    void ClearLinkFlags() { m_linkFlags.clear(); }

    // Whether a cell of the rung may hold an element comment: once one was
    // given, until the cells are made again. Walks for comments pass over
    // the other rows without reading their cells.
    bool MayHoldCellComments() const { return m_bCellComments; }
    // Gives a cell of this rung its element comment.
    void SetCellComment(CLadderCell& cell, std::string comment);

    // One row record. Load reads in the layout of g_nProjectFileVersion and
    // changes the rung only when the whole record arrives and every cell
    // kind is one of 0 to 18.
    void Save(CByteWriter& out) const;
    bool Load(CByteReader& in);

    int32_t m_bSelected = 0;          // selection of a comment row
    int32_t m_nLayoutValue = -1;      // set by the editor's row layout
    int32_t m_nTop = -1;              // the row's top coordinate, set by the editor
    int32_t m_nKind = kRowCells;
    int32_t m_nErrorCode = 0;         // last refusal of an edit on this rung
    int32_t m_nRow = 0;               // equal to the rung's index in the unit
    std::string m_strOutputComment;   // "<" and the comment
    std::string m_strLineComment;     // "* " and the comment
    std::string m_strErrorText;
    CLadderProgram* m_pProgram = nullptr;
    std::vector<int32_t> m_linkFlags;  // one per cell; flag j: a link at the right edge of column j-2
    std::vector<CLadderCell> m_cells;  // in column order, columns -1 to W-2

private:
    // For Renew only: rungs are owned by one list each and not moved about.
    CLadderRung& operator=(CLadderRung&&) = default;

    bool m_bCellComments = false;
};

using RungList = std::vector<std::unique_ptr<CLadderRung>>;

// Deletes every rung of a temporary rung list and empties it.
void DeleteRungs(RungList& rungs);
