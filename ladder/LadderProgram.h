#pragma once
// A ladder program unit: rows of cells between the left rail and the output
// column, the networks they form, the networks still to be compiled and the
// compiled networks with their instruction-list text.

#include <cstdint>
#include <string>
#include <vector>

#include "ladder/LadderCell.h"
#include "ladder/LadderRung.h"
#include "ladder/RangeList.h"
#include "program/PlcProgram.h"

class CByteReader;
class CByteWriter;

// A run of rows, first to last inclusive.
struct RowRange {
    int32_t first = 0;
    int32_t last = 0;

    bool Holds(int32_t row) const { return first <= row && row <= last; }
    void Shift(int32_t by)
    {
        first += by;
        last += by;
    }
    bool operator==(const RowRange&) const = default;
};

// One network with the instruction list the compiler made of it. Shifting
// a compiled network moves its rows, never its steps.
struct CompiledNetwork : RowRange {
    int32_t firstStep = -1;  // step of the network's first instruction in the unit
    int32_t lastStep = -1;
    int32_t reserved = 0;    // carried through the file unchanged
    int32_t error = 0;       // 1 when the converter met an error in the network
    std::vector<std::string> texts;  // instructions and ";", "<", "*" comment lines

    bool operator==(const CompiledNetwork&) const = default;
};

// The statements the last compile wrote, in their order, with their step
// counts and the parser's setting they were counted under: the next compile
// takes the count of a statement it finds there unchanged instead of
// encoding the statement again.
struct CountedStatements {
    int32_t setting = 0;  // 0: nothing counted
    std::vector<std::string> texts;
    std::vector<int32_t> steps;
};

// A unit body read in full, before a unit takes it over.
struct LadderBodyContent {
    int32_t rungWidth = 0;
    int32_t cursorRow = 0;
    int32_t cursorColumn = 0;
    int32_t reserved = 0;
    RungList rungs;
    std::vector<CompiledNetwork> compiled;
    std::vector<RowRange> ranges;
    bool hasShowFlags = false;
    int32_t showAll = 0, showLine = 0, showElement = 0, showOutput = 0;
};

// Widths of a new rung: at least this many cells.
inline constexpr int32_t kMinRungCells = 11;
inline constexpr int32_t kMinSfcRungCells = 6;
// The header of a unit body in the project file.
inline constexpr std::size_t kLadderBodyHeaderSize = 28;

// Instruction-list line kind of a compiled text: 0 empty, 2 ";", 3 "<",
// 4 "*", else 1.
inline int32_t GetLadderLineKind(const std::string& text)
{
    if (text.empty())
        return 0;
    switch (text[0]) {
    case ';':
        return kIlElementComment;
    case '<':
        return kIlOutputComment;
    case '*':
        return kIlLineComment;
    default:
        return kIlInstruction;
    }
}

// 1 when the text is an element name as typed in a search (D100, X17),
// 0 for constants, X and Y numbers with 8 or 9, and one-character texts.
int32_t IsElementName(const std::string& text);

class CLadderProgram : public CPlcProgram {
public:
    explicit CLadderProgram(int32_t sfcLadder = 0);
    ~CLadderProgram() override;
    CLadderProgram(const CLadderProgram&) = delete;
    CLadderProgram& operator=(const CLadderProgram&) = delete;

    // Elements the cells name, and the further ones their operands cover.
    void GetUsedElements(NameList& named, NameList& covered) const override;

    // --- compiling (the compiler lives in LadderCompiler) -----------------
    // Compiles the compile ranges and rebuilds the instruction list, then
    // drops the compiled networks; 0 on failure (code and position kept).
    int32_t Compile() override;
    // Compiles the compile ranges and rebuilds the instruction list from
    // every compiled network; 0 at the first failure.
    int32_t GenerateInstructionList();
    // The ladder error text of m_nErrorCode.
    std::string GetErrorText() const;
    // Position 0 to 12 in the rung-only instructions ("SRET" ... "END").
    static int32_t FindRungOnlyInstruction(const std::string& mnemonic);

    // --- rows and cells -------------------------------------------------
    int32_t RungCount() const { return static_cast<int32_t>(m_rungs.size()); }
    // The row with that row number; null when there is none.
    CLadderRung* GetRung(int32_t row) const;
    // Cells of the row; for a comment row those of the first cell rung
    // below it; 0 when the row does not exist.
    int32_t GetRungCellCount(int32_t row) const;
    int32_t GetFirstCellRow() const;
    int32_t CountCellRungs(int32_t first, int32_t last) const;
    // Appends deep copies of the rungs (cells and link flags, not the
    // comments of the cells), owned by this unit.
    void CloneRungs(const std::vector<const CLadderRung*>& source, RungList& destination);
    // Undo works on whole-unit snapshots: there is nothing to clear here.
    void ClearUndoStacks() {}
    void DeleteAllRungs();

    // --- ranges -----------------------------------------------------------
    int32_t FindNetworkIndex(int32_t row) const;
    int32_t FindCompileRangeIndex(int32_t row) const;
    int32_t FindCompiledNetworkIndex(int32_t row) const;
    // First cell rung within the range of that index; -1 when there is none
    // or the index is outside the list.
    int32_t FirstCellRowOfNetwork(int32_t index) const;
    int32_t FirstCellRowOfCompiledNetwork(int32_t index) const;
    int32_t FirstCellRowOfCompileRange(int32_t index) const;
    // Largest cell count of the network's cell rungs, -3 when it has none;
    // remembers the network in m_curNetwork.
    int32_t GetNetworkWidth(int32_t index);
    // Index at which (first, last) keeps the list sorted; -1 for the end.
    int32_t FindCompileRangeSlot(int32_t first, int32_t last) const;
    int32_t FindCompiledNetworkSlot(int32_t first, int32_t last) const;
    // Networks from the compiled networks, then the row after them.
    void RebuildNetworksFromCompiled();
    void ClearRanges();

    void SetErrorPosition(int32_t row, int32_t column);

    // --- structural edits -------------------------------------------------
    void InsertFirstRung() { InsertEmptyRung(0); }
    void InsertEmptyRung(int32_t row);
    int32_t InsertLineCommentBefore(int32_t row, const std::string& comment);
    int32_t InsertOutputCommentRow(int32_t row, const std::string& comment);
    int32_t InsertLineCommentAt(int32_t row, const std::string& comment);
    int32_t DeleteRow(int32_t row);
    int32_t RemoveRungAt(int32_t row);
    void InsertNetworkColumn(int32_t row, int32_t column);
    void RemoveColumn(int32_t row, int32_t column);
    // Widest cell count minus 2 (-3 without a cell rung); lists the rows
    // narrower than the widest in m_narrowRungs.
    int32_t MeasureRungWidths();
    // The same widest width, kept up to date by the rows put in and taken
    // out; every other change of a rung's cells makes the next call measure
    // the rows again.
    int32_t WidestRungWidth();
    // Some rung's cells were added or removed, or its kind changed.
    void ForgetRungWidths() { m_bWidestKnown = false; }
    // Gives every cell rung the widest rung's width; 0 without a cell rung.
    int32_t PadNarrowRungs();

    // Edit kinds: exactly one of the three flags describes the last edit.
    enum EditKind { kEditCellChanged, kEditLinkAdded, kEditLinkRemoved };
    void SetEditKind(EditKind kind);
    void ClearEditKind();
    // Sets the edit kind and repairs the ranges and networks for the row.
    void FinishRowEdit(int32_t row, EditKind kind);

    // Range repair. mode: 0 a cell rung changed, 1 or 2 a comment row.
    int32_t UpdateRangesForRow(int32_t row, int32_t mode);
    void UpdateNetworkLinks(int32_t row);
    void ExtendRangesAfterInsert(int32_t row, int32_t kind, int32_t compiledFirst, int32_t rangeFirst);
    void ExtendNetworksAfterInsert(int32_t row, int32_t kind, int32_t netFirst);
    void ShrinkRangesAfterDelete(int32_t row, int32_t kind);
    void ShrinkNetworksAfterDelete(int32_t row, int32_t kind, int32_t netFirst);

    // --- the unit body ----------------------------------------------------
    void Save(CByteWriter& out) const;
    // Reads a body in the layout of g_nProjectFileVersion. False for a
    // damaged body (short, a count past what remains, a cell kind outside
    // 0 to 18); the unit is then left as it was.
    bool Load(CByteReader& in);
    // The two halves of Load: the body read in full for this unit, which
    // stays as it was; then the unit's content replaced by it.
    bool ReadBody(CByteReader& in, LadderBodyContent& body);
    void TakeBody(LadderBodyContent&& body);

    // --- operand forms ----------------------------------------------------
    // mode 0 one operand, 1 a statement; 2, 3, 4 put ";", "<", "*" in front.
    static std::string FormatStatement(const std::string& text, int32_t mode);
    // Elements of a statement for the monitor, and the indexed forms.
    static std::string CollectOperandElements(const std::string& statement, NameList& elements,
                                              NameList& indexed, int32_t mark);
    static void AddHighWordElements(const std::string& operand, NameList& names);
    static int32_t GetLineKind(const std::string& text) { return GetLadderLineKind(text); }

    // --- find and replace -------------------------------------------------
    int32_t FindElement(const std::string& text, int32_t direction, int32_t* column, int32_t* row);
    int32_t FindCellText(const std::string& text, int32_t direction, int32_t* column, int32_t* row);
    int32_t FindStatement(const std::string& statement, int32_t direction, int32_t* column, int32_t* row);
    static int32_t CellMatchesText(const std::string& text, const std::string& cellText);
    // Whether the statement of an element starting at the cell may hold the
    // element name (MayHoldToken): a search makes the statement of those
    // cells alone.
    static bool CellMayUse(const CLadderCell& cell, const std::string& element);
    std::string GetCellStatement(const CLadderRung& rung, const CLadderCell& cell) const;
    std::string GetCellText(int32_t row, int32_t column) const;
    int32_t GetElementSpan(const CLadderRung& rung, const CLadderCell& cell) const;
    // The text with every whole token equal to search exchanged.
    static std::string ReplaceInText(const std::string& text, const std::string& replacement,
                                     const std::string& search);
    static int32_t CellMatchesMnemonic(const CLadderCell& cell, const std::string& mnemonic);
    int32_t CellOperandsMatch(const CLadderRung& rung, const std::string& operands, int32_t column);
    int32_t OperandMatchesCell(const CLadderCell& cell, const std::string& operand);
    // Comment rows and compiled comment lines from GB2312 to Big5.
    void ConvertCommentTexts();

    RungList m_rungs;
    int32_t m_nRungCount = 0;
    int32_t m_nRungWidth = 0;          // widest rung as the compiler last recorded it
    int32_t m_nCursorRow = 0;
    int32_t m_nCursorColumn = 0;       // -2 on a comment row
    int32_t m_nCursorRowKind = kRowCells;
    int32_t m_nLastColumn = 9;
    int32_t m_bShowElementComments = 0;
    int32_t m_bShowLineComments = 0;
    int32_t m_bShowOutputComments = 0;
    int32_t m_bShowAllComments = 0;
    int32_t m_bSfcLadder = 0;
    int32_t m_nSfcCellRole = 0;        // 1 transition condition, 2 step action
    int32_t m_nBodyReserved = 0;       // header field kept from the last load
    RangeList<RowRange> m_networks;
    RowRange m_curNetwork;
    RangeList<RowRange> m_compileRanges;
    RangeList<CompiledNetwork> m_compiledNetworks;
    int32_t m_bLinkAdded = 0;
    int32_t m_bLinkRemoved = 0;
    int32_t m_bCellChanged = 0;
    std::vector<int32_t> m_narrowRungs;
    int32_t m_nErrorCode = 0;
    int32_t m_bErrorMarked = 0;
    int32_t m_nErrorRow = 0;
    int32_t m_nErrorColumn = 0;
    int32_t m_nFaultRow = 0;           // where the last compile failed
    int32_t m_nFaultColumn = 0;        // -1 the left rail
    int32_t m_bStlContext = 0;         // outputs tied to the rail follow an STL box
    int32_t m_bAscSearch = 0;
    CountedStatements m_countedStatements;  // kept by the compiler between compiles

private:
    int32_t NewRungWidth() const { return m_bSfcLadder ? kMinSfcRungCells : kMinRungCells; }
    std::unique_ptr<CLadderRung> MakeEmptyRung(int32_t cells, int32_t row);
    std::unique_ptr<CLadderRung> MakeCommentRow(int32_t kind, const std::string& text, int32_t row);
    // Puts a row into the list at index p and renumbers the rows after it.
    void InsertRowAt(int32_t index, std::unique_ptr<CLadderRung> rung);
    // Takes the row at index out of the list and renumbers the rows after it.
    void EraseRowAt(int32_t index);
    void SetCursorOnRow(int32_t index);
    int32_t InsertCommentRow(int32_t index, int32_t kind, const std::string& text);
    void InsertCompileRange(const RowRange& range);
    void DropCompiledNetwork(int32_t index);
    int32_t NearestCellRungAbove(int32_t row) const;
    bool RowIsComment(int32_t row) const;
    bool RowIsKind(int32_t row, int32_t kind) const;
    int32_t ScanEnd(int32_t direction, int32_t* column, int32_t* row);
    void SetFound(int32_t foundRow, int32_t foundColumn, int32_t* column, int32_t* row);
    bool WidestIsKnown() const { return m_bWidestKnown && m_nWidestKnownRows == m_rungs.size(); }
    void KnowWidest(int32_t widest);

    // The widest width while known: it holds for m_nWidestKnownRows rows,
    // so rows put into the list by hand are measured again too.
    bool m_bWidestKnown = false;
    int32_t m_nWidestKnown = -3;
    std::size_t m_nWidestKnownRows = 0;
};
