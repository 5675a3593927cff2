// Element placement: the operations of CLadderRung that write one ladder
// element at the cursor, keep the network widths in step and tell the range
// repair what kind of edit happened.

#include "ladder/LadderPlacement.h"

#include <algorithm>

#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "platform/CodePage.h"
#include "program/CommentStore.h"
#include "program/ResourceTexts.h"

namespace {

using Tokens = std::vector<std::string>;

// Writes one ladder element into a rung and keeps the program around it consistent. Each operation
// first settles the row, since the empty last row is not written but gets a fresh rung put before
// it, then checks for refusals, widens the network where needed, writes the cells and reports the
// row through Finish. The Placement helper holds the steps they share. Most operations write to
// the rung at the unit's cursor, not necessarily the one they were called on, and leave the cursor
// where the next element goes. Columns start at -1 for the rail, so link flag i belongs to column
// i - 2.
bool IsBoxCell(int32_t kind)
{
    return kind >= kCellBoxHead && kind <= kCellBoxLast;
}

bool IsCompareCell(int32_t kind)
{
    return kind >= kCellCompareHead && kind <= kCellCompareSecond;
}

bool IsInnerBoxCell(int32_t kind)
{
    return kind == kCellBoxOperand || kind == kCellBoxLast;
}

bool IsInnerCompareCell(int32_t kind)
{
    return kind == kCellCompareFirst || kind == kCellCompareSecond;
}

// A missing store or an empty name gives an empty comment, so callers can pass both on unchecked.
std::string CommentOf(const CCommentStore* store, const std::string& name)
{
    return store == nullptr || name.empty() ? std::string() : store->GetComment(name);
}

// The comment of the element an operand names ("T0" of "T0 K10").
std::string ElementCommentOf(const CCommentStore* store, const std::string& operand)
{
    return CommentOf(store, CLadderRung::GetStatementElement(operand));
}

// Reset comes first and sets the kind, then the text follows. Callers set the span, the end flag
// and the record comment after Write, not before it.
void Write(CLadderCell& cell, int32_t kind, const std::string& text = {})
{
    cell.Reset(kind);
    cell.m_strText = text;
}

// An element cell of the rung, with its element's comment.
void Write(CLadderRung& rung, CLadderCell& cell, int32_t kind, const std::string& text, const std::string& comment)
{
    Write(cell, kind, text);
    rung.SetCellComment(cell, comment);
}

// Column of the head of the element a cell belongs to: inner box cells lead
// to the box head, inner comparison cells to the comparison head.
int32_t HeadColumn(const CLadderRung& rung, int32_t column)
{
    // Walks left while the cell is an inner one. With a box head at 5 and operands in 6 to 8,
    // column 8 leads to 5. A column that holds a head, another element or no cell comes back
    // unchanged.
    const CLadderCell* cell = rung.GetCell(column);
    while (cell != nullptr && IsInnerBoxCell(cell->m_nKind) && rung.GetCell(column - 1) != nullptr)
        cell = rung.GetCell(--column);
    while (cell != nullptr && IsInnerCompareCell(cell->m_nKind) && rung.GetCell(column - 1) != nullptr)
        cell = rung.GetCell(--column);
    return column;
}

// Rewrites the cells after the head of a comparison (or of a box) up to the
// element's last cell: lines after a comparison, empty cells after a box.
void ClearElementTail(CLadderRung& rung, int32_t head, bool compare)
{
    const int32_t endKind = compare ? kCellCompareSecond : kCellBoxLast;
    const int32_t kind = compare ? kCellLine : kCellEmpty;
    for (int32_t column = head + 1;; ++column) {
        CLadderCell* cell = rung.GetCell(column);
        if (cell == nullptr)
            break;
        // The end flag and the kind are read before Write replaces them. The head itself is left
        // to the caller, and a tail without an end flag stops at the first cell that is not an
        // inner one.
        const bool last = cell->m_nKind == endKind && cell->m_bEnd;
        const bool inner = endKind == kCellCompareSecond ? IsInnerCompareCell(cell->m_nKind) : IsInnerBoxCell(cell->m_nKind);
        if (!inner)
            break;
        Write(*cell, kind);
        if (last)
            break;
    }
}

}  // namespace

// Rounds up to whole cells, with at least one: kCharsPerCell bytes take 1 cell, one byte more
// takes 2, and an empty text still takes 1.
int32_t CellsForText(const std::string& text)
{
    return std::max<int32_t>(1, (static_cast<int32_t>(text.size()) + kCharsPerCell - 1) / kCharsPerCell);
}

// The match is exact and in upper case. The box placement gives these boxes one cell per token,
// and CellStatement in the view reads their operands from the record comments.
bool IsMathBoxMnemonic(const std::string& mnemonic)
{
    return mnemonic == "MATH" || mnemonic == "DMATH" || mnemonic == "MATHP" || mnemonic == "DMATHP" ||
           mnemonic == "DEMATH" || mnemonic == "DEMATHP";
}

namespace {

// The steps every placement shares.
class Placement {
public:
    // The program pointer is dereferenced here, so each operation tests m_pProgram before it
    // creates a Placement.
    explicit Placement(CLadderRung& rung) : m_rung(rung), m_unit(*rung.m_pProgram) {}

    bool OnLastRow() const { return m_rung.m_nRow == m_unit.RungCount() - 1; }

    // A fresh rung takes the place of the empty last row; the cursor goes there.
    void InsertRungAtLastRow()
    {
        // The new rung takes the index of the last row and pushes that row down. With 5 rungs it
        // goes in at 4; the count is then 6, and the cursor goes to 6 - 2 = 4, with the empty row
        // at 5.
        m_unit.InsertEmptyRung(m_unit.RungCount() - 1);
        m_unit.m_nCursorRow = m_unit.RungCount() - 2;
        m_unit.m_nCursorRowKind = kRowCells;
    }

    void LastRowStep()
    {
        // Does nothing on any other row, so operations can call it without a test. Afterwards the
        // rung to write is the one CursorRung returns, not m_rung.
        if (OnLastRow())
            InsertRungAtLastRow();
    }

    CLadderRung* CursorRung() const
    {
        // Null when the cursor stands on a row that holds no cells; the callers then leave without
        // an edit.
        CLadderRung* rung = m_unit.GetRung(m_unit.m_nCursorRow);
        return rung != nullptr && rung->IsCellRung() ? rung : nullptr;
    }

    // The nearest cell rung above the row; null when there is none.
    CLadderRung* CellRungAbove(int32_t row) const
    {
        for (int32_t above = row - 1; above >= 0; --above) {
            CLadderRung* rung = m_unit.GetRung(above);
            if (rung != nullptr && rung->IsCellRung())
                return rung;
        }
        return nullptr;
    }

    void Refuse(int32_t code)
    {
        // The code and text are kept on the rung the operation was called on, and the message is
        // shown at once. Callers return straight after it.
        m_rung.m_nErrorCode = code;
        const CResourceTexts* texts = CResourceTexts::GetInstance();
        m_rung.m_strErrorText = texts == nullptr ? std::string() : texts->FindLadErrorStr(code);
        ShowLadderMessage(code);
    }

    void Finish(int32_t row, CLadderProgram::EditKind kind) { m_unit.FinishRowEdit(row, kind); }

    void Widen(int32_t row, int32_t column, int32_t times = 1)
    {
        // The column number stays the same for each insertion, so the new columns open side by
        // side at that place.
        for (int32_t i = 0; i < times; ++i)
            m_unit.InsertNetworkColumn(row, column);
    }

    void CursorToNextRow(int32_t row)
    {
        // An output ends its row, so coils, standalone instructions and boxes send the cursor to
        // the start of the next one.
        m_unit.m_nCursorRow = row + 1;
        m_unit.m_nCursorColumn = 0;
        m_unit.m_nCursorRowKind = kRowCells;
    }

    CLadderRung& m_rung;
    CLadderProgram& m_unit;
};

// 34 for a box cell, 35 for a comparison cell, 0 otherwise.
int32_t JoinRefusal(const CLadderCell* cell)
{
    if (cell == nullptr)
        return 0;
    if (IsBoxCell(cell->m_nKind))
        return kLadderMessageBoxAbove;
    if (IsCompareCell(cell->m_nKind))
        return kLadderMessageCompareAbove;
    return 0;
}

// A link stands at the right edge of its column, so an element in column c is enclosed by the
// links c - 1 and c. For c = 0 the left one would be at the rail, and AddVerticalLine sets no flag
// for a negative column.
void LinkAround(CLadderRung& above, int32_t left, int32_t right)
{
    above.AddVerticalLine(left);
    above.AddVerticalLine(right);
}

// Writes a contact in series or in parallel with the row above. On the last row a fresh rung is
// made first. On other rows the contact replaces a whole comparison or box, gets a new column in
// front of the output, or just takes the cell. A parallel contact also gets links on the cell rung
// above, on both sides of its column.
void PlaceContact(CLadderRung& receiver, int32_t kind, const char* parallelMnemonic, const Tokens& tokens,
                  const std::string& operand, int32_t c, int32_t parallelRequest, const CCommentStore* store)
{
    if (receiver.m_pProgram == nullptr)
        return;
    Placement placement(receiver);
    CLadderProgram& unit = placement.m_unit;
    // Either the caller's request or the typed mnemonic, such as "OR" for an open contact, makes
    // the contact parallel.
    const bool parallel = parallelRequest == 1 || (!tokens.empty() && tokens.front() == parallelMnemonic);
    const bool lastRow = placement.OnLastRow();
    const int32_t row = receiver.m_nRow;
    const std::string comment = CommentOf(store, operand);

    if (lastRow) {
        if (!parallel) {
            placement.LastRowStep();
        } else {
            // The first cell row has nothing above it to be parallel to.
            if (row == unit.GetFirstCellRow())
                return placement.Refuse(kLadderMessageRefused);
            const CLadderRung* above = unit.GetRung(row - 1);
            if (above == nullptr || above->GetCell(c) == nullptr)
                return;
            if (const int32_t refusal = JoinRefusal(above->GetCell(c)))
                return placement.Refuse(refusal);
            // The rung goes in before the links are made: AddVerticalLine inserts a row of its own
            // when it is called on the row just above the last one. With rows 0 to 4 and the new
            // rung at 4, the upper row 3 is no longer next to the last.
            placement.InsertRungAtLastRow();
            CLadderRung* upper = unit.GetRung(unit.m_nCursorRow - 1);
            if (upper == nullptr || !upper->IsCellRung())
                return;
            if (c > -1 && c < upper->OutputColumn())
                LinkAround(*upper, c - 1, c);
            placement.Finish(upper->m_nRow, CLadderProgram::kEditLinkAdded);
        }
    } else {
        CLadderRung* above = placement.CellRungAbove(row);
        if (parallel) {
            if (row == unit.GetFirstCellRow())
                return placement.Refuse(kLadderMessageRefused);
            if (row == 0 || above == nullptr || above->GetCell(c) == nullptr)
                return;
            if (const int32_t refusal = JoinRefusal(above->GetCell(c)))
                return placement.Refuse(refusal);
        }
        CLadderRung* target = placement.CursorRung();
        if (target == nullptr || target->GetCell(unit.m_nCursorColumn) == nullptr)
            return;
        // A contact dropped inside a comparison or a box replaces the element.
        c = HeadColumn(*target, c);
        const int32_t output = target->OutputColumn();
        const int32_t headKind = target->GetCell(c) != nullptr ? target->GetCell(c)->m_nKind : kCellEmpty;
        // The cursor moves on to the next column but not past the output: with the output at 10,
        // column 4 gives 5 and column 10 stays 10.
        if (c > -2)
            unit.m_nCursorColumn = std::min(c + 1, output);
        // Kept in a local variable because AddVerticalLine can change the cursor column while the
        // links are being made.
        const int32_t advanced = unit.m_nCursorColumn;
        if (headKind == kCellCompareHead || headKind == kCellBoxHead) {
            // The contact takes the head's cell and the rest of the element is cleared, as operand
            // cells without a head would belong to nothing.
            Write(*target, *target->GetCell(c), kind, operand, comment);
            ClearElementTail(*target, c, headKind == kCellCompareHead);
            if (parallel && above != nullptr) {
                const int32_t limit = headKind == kCellCompareHead ? above->OutputColumn() : above->CellCount() - 1;
                // The cursor has gone one past the head, so these are the links on both sides of
                // it: a head at 3 gives 4, and the links go to 2 and 3.
                if (advanced > 0 && advanced < limit)
                    LinkAround(*above, advanced - 2, advanced - 1);
            }
            placement.Finish(target->m_nRow, CLadderProgram::kEditCellChanged);
            return;
        }
        // The output column is kept for outputs. A column opened here moves the output one to the
        // right and leaves column c free for the contact.
        if (c == output) {
            if (parallel) {
                const CLadderCell* join = above != nullptr ? above->GetCell(c) : nullptr;
                if (join != nullptr && join->m_nKind >= kCellCompareHead && join->m_nKind <= kCellStandalone)
                    return placement.Refuse(kLadderMessageRefused);
            }
            placement.Widen(target->m_nRow, c);
            unit.m_nCursorColumn = c + 1;
            if (parallel && above != nullptr)
                LinkAround(*above, c - 1, c);
        }
    }

    // Place.
    CLadderRung* target = placement.CursorRung();
    // The rung is looked up again, because rungs or columns may have been inserted since the first
    // look.
    if (target == nullptr || target->GetCell(c) == nullptr)
        return;
    Write(*target, *target->GetCell(c), kind, operand, comment);
    placement.Finish(target->m_nRow, CLadderProgram::kEditCellChanged);
    if (lastRow) {
        // In the output column the cursor has nowhere further to go and stays.
        if (c > -2 && c < target->OutputColumn())
            unit.m_nCursorColumn = c + 1;
    } else if (parallel) {
        CLadderRung* above = placement.CellRungAbove(target->m_nRow);
        if (above != nullptr && c > -1 && c < above->OutputColumn()) {
            LinkAround(*above, c - 1, c);
            placement.Finish(above->m_nRow, CLadderProgram::kEditLinkAdded);
        }
    }
}

// Writes a line or an invert into one cell. If the cell belongs to a comparison or box, the whole
// element goes: its head takes the new kind and its tail is cleared. In the output column a new
// column is opened first, so the output is not overwritten.
void PlaceLineOrInvert(CLadderRung& receiver, int32_t c, int32_t kind)
{
    if (receiver.m_pProgram == nullptr)
        return;
    Placement placement(receiver);
    CLadderProgram& unit = placement.m_unit;
    placement.LastRowStep();
    CLadderRung* target = placement.CursorRung();
    if (target == nullptr || target->CellCount() == 0 || target->GetCell(unit.m_nCursorColumn) == nullptr)
        return;
    const int32_t output = target->OutputColumn();
    if (c > -2 && c < output)
        ++unit.m_nCursorColumn;
    const int32_t head = HeadColumn(*target, c);
    CLadderCell* headCell = target->GetCell(head);
    if (headCell != nullptr && (headCell->m_nKind == kCellCompareHead || headCell->m_nKind == kCellBoxHead)) {
        const bool compare = headCell->m_nKind == kCellCompareHead;
        Write(*headCell, kind);
        ClearElementTail(*target, head, compare);
    } else {
        if (c == output) {
            placement.Widen(target->m_nRow, c);
            ++unit.m_nCursorColumn;
        }
        if (CLadderCell* cell = target->GetCell(c))
            Write(*cell, kind);
    }
    placement.Finish(target->m_nRow, CLadderProgram::kEditCellChanged);
}

// Puts the coil into the last cell of the cursor's rung and draws line up to it from the cursor
// column, replacing what stood there. Cells left of the cursor stay.
void PlaceCoil(CLadderRung& receiver, const Tokens& tokens, int32_t kind, const CCommentStore* store)
{
    if (receiver.m_pProgram == nullptr)
        return;
    Placement placement(receiver);
    CLadderProgram& unit = placement.m_unit;
    placement.LastRowStep();
    CLadderRung* target = placement.CursorRung();
    if (target == nullptr || target->CellCount() == 0)
        return;
    std::string operands;
    // The tokens after the mnemonic become one text: "OUT", "t0", "k10" gives "T0 K10". With a
    // mnemonic alone the text is empty and the coil has no operand.
    for (size_t i = 1; i < tokens.size(); ++i)
        operands += tokens[i] + " ";
    const size_t first = operands.find_first_not_of(' ');
    operands = first == std::string::npos ? std::string() : operands.substr(first, operands.find_last_not_of(' ') - first + 1);
    platform::MakeUpperAscii(operands);
    for (auto& cell : target->m_cells) {
        if (cell.m_nColumn >= unit.m_nCursorColumn)
            Write(cell, kCellLine, " ");
    }
    Write(*target, target->m_cells.back(), kind, operands, ElementCommentOf(store, tokens.size() > 1 ? tokens[1] : std::string()));
    const int32_t row = target->m_nRow;
    placement.Finish(row, CLadderProgram::kEditCellChanged);
    placement.CursorToNextRow(row);
}

}  // namespace

// --- vertical lines ----------------------------------------------------------------

void CLadderRung::AddVerticalLine(int32_t column)
{
    // Sets a link from this row down to the next cell rung. A box cell, a missing cell below, the
    // rail and the output column end the call without a message, while the last row and an element
    // in the way below are refused.
    if (m_pProgram == nullptr)
        return;
    Placement placement(*this);
    CLadderProgram& unit = *m_pProgram;
    const int32_t row = m_nRow;
    if (placement.OnLastRow())
        return placement.Refuse(kLadderMessageRefused);
    const CLadderCell* cell = GetCell(column);
    if (cell == nullptr || IsBoxCell(cell->m_nKind))
        return;
    if (IsCompareCell(cell->m_nKind)) {
        // A link cannot stand inside a comparison, so it moves to the right edge of its end cell:
        // with a head at 2 and the end at 5, a link asked for at 3 goes to 5.
        while (GetCell(column) != nullptr && !(GetCell(column)->m_nKind == kCellCompareSecond && GetCell(column)->m_bEnd) &&
               GetCell(column + 1) != nullptr && IsInnerCompareCell(GetCell(column + 1)->m_nKind))
            ++column;
    }
    CLadderRung* below = nullptr;
    for (int32_t next = row + 1; next < unit.RungCount() && below == nullptr; ++next) {
        CLadderRung* rung = unit.GetRung(next);
        if (rung != nullptr && rung->IsCellRung())
            below = rung;
    }
    const CLadderCell* under = below != nullptr ? below->GetCell(column) : nullptr;
    if (under == nullptr)
        return;
    // The cell below may be the end cell of a comparison, since the link meets its right edge. Any
    // other part of a comparison, or a box, would be cut through.
    if (IsBoxCell(under->m_nKind) || under->m_nKind == kCellCompareHead || under->m_nKind == kCellCompareFirst ||
        (under->m_nKind == kCellCompareSecond && !under->m_bEnd))
        return placement.Refuse(kLadderMessageRefused);
    if (column < 0 || column == OutputColumn())
        return;
    // The insertion puts a fresh rung between this row and the last one, and the cursor is set to
    // the upper end of the link.
    if (row == unit.RungCount() - 2) {
        // The link must not reach the empty last row.
        unit.InsertEmptyRung(unit.RungCount() - 1);
        unit.m_nCursorRow = row;
        unit.m_nCursorColumn = column;
        unit.m_nCursorRowKind = kRowCells;
        below = unit.GetRung(row + 1);
    }
    const int32_t upperNet = unit.FindNetworkIndex(row);
    const int32_t lowerNet = below != nullptr ? unit.FindNetworkIndex(below->m_nRow) : -1;
    // The link joins two networks, so their widths have to be brought closer before the row is
    // finished.
    if (upperNet >= 0 && lowerNet >= 0 && upperNet != lowerNet) {
        const int32_t upperWidth = unit.GetNetworkWidth(upperNet);
        const int32_t lowerWidth = unit.GetNetworkWidth(lowerNet);
        if (upperWidth != lowerWidth) {
            // One column, whatever the difference: the range repair merges
            // the two networks next.
            const int32_t narrow = upperWidth < lowerWidth ? upperNet : lowerNet;
            const RowRange network = unit.m_networks[static_cast<size_t>(narrow)];
            for (int32_t r = network.first; r <= network.last; ++r) {
                // A cell rung without cells cannot take a column, so the call ends here with no
                // link set.
                const CLadderRung* rung = unit.GetRung(r);
                if (rung != nullptr && rung->IsCellRung() && rung->m_cells.empty())
                    return;
            }
            const CLadderRung* first = unit.GetRung(network.first);
            const CLadderRung* firstCells = unit.GetRung(unit.FirstCellRowOfNetwork(narrow));
            if (first != nullptr && first->IsCellRung() && firstCells != nullptr && !firstCells->m_cells.empty()) {
                int32_t at = static_cast<int32_t>(firstCells->m_cells.size()) - 1;
                // If the row ends in a box, the column opens before the box head and not between
                // its cells: with the box in the last three cells, the index goes back by two.
                while (at > 0 && IsInnerBoxCell(firstCells->m_cells[static_cast<size_t>(at)].m_nKind))
                    --at;
                // The cursor belongs to the link being drawn, so it is put back after the
                // widening.
                const int32_t cursorRow = unit.m_nCursorRow;
                const int32_t cursorColumn = unit.m_nCursorColumn;
                placement.Widen(network.first, firstCells->m_cells[static_cast<size_t>(at)].m_nColumn);
                unit.m_nCursorRow = cursorRow;
                unit.m_nCursorColumn = cursorColumn;
            }
        }
    }
    // The flags begin at column -2, so column 3 is stored at index 5.
    const size_t flag = static_cast<size_t>(column + 2);
    if (flag < m_linkFlags.size())
        m_linkFlags[flag] = 1;
    placement.Finish(row, CLadderProgram::kEditLinkAdded);
}

// --- contacts, lines, labels and outputs ----------------------------------------------

void CLadderRung::InsertParallelContact(const Tokens& tokens, const std::string& operand, int32_t column,
                                        int32_t parallel, const CCommentStore* store)
{
    PlaceContact(*this, kCellOpenContact, "OR", tokens, operand, column, parallel, store);
}

void CLadderRung::InsertParallelClosedContact(const Tokens& tokens, const std::string& operand, int32_t column,
                                              int32_t parallel, const CCommentStore* store)
{
    PlaceContact(*this, kCellClosedContact, "ORI", tokens, operand, column, parallel, store);
}

void CLadderRung::InsertParallelRisingContact(const Tokens& tokens, const std::string& operand, int32_t column,
                                              int32_t parallel, const CCommentStore* store)
{
    PlaceContact(*this, kCellRisingContact, "ORP", tokens, operand, column, parallel, store);
}

void CLadderRung::InsertParallelFallingContact(const Tokens& tokens, const std::string& operand, int32_t column,
                                               int32_t parallel, const CCommentStore* store)
{
    PlaceContact(*this, kCellFallingContact, "ORF", tokens, operand, column, parallel, store);
}

void CLadderRung::PlaceHorizontalLine(int32_t column)
{
    PlaceLineOrInvert(*this, column, kCellLine);
}

void CLadderRung::PlaceInvert(int32_t column)
{
    PlaceLineOrInvert(*this, column, kCellInvert);
}

void CLadderRung::PlacePointerLabel(const std::string& label, int32_t column, const CCommentStore* store)
{
    // Writes the label into the given cell, which PlaceElement allows on the rail alone. The
    // cursor then moves one column on, from -1 to 0, where the first element of the rung goes.
    if (m_pProgram == nullptr)
        return;
    Placement placement(*this);
    placement.LastRowStep();
    CLadderRung* target = placement.CursorRung();
    CLadderCell* cell = target != nullptr ? target->GetCell(column) : nullptr;
    if (cell == nullptr)
        return;
    Write(*target, *cell, kCellPointerLabel, label, CommentOf(store, label));
    placement.Finish(target->m_nRow, CLadderProgram::kEditCellChanged);
    ++m_pProgram->m_nCursorColumn;
}

void CLadderRung::PlaceStandaloneInstruction(const std::string& text, int32_t /*column*/)
{
    if (m_pProgram == nullptr)
        return;
    Placement placement(*this);
    placement.LastRowStep();
    CLadderRung* target = placement.CursorRung();
    if (target == nullptr || target->m_cells.empty())
        return;
    // The cursor column, not the column argument, decides where the line begins. The instruction
    // itself goes into the last cell, whatever lies between.
    for (auto& cell : target->m_cells) {
        if (cell.m_nColumn >= m_pProgram->m_nCursorColumn)
            Write(cell, kCellLine);
    }
    Write(target->m_cells.back(), kCellStandalone, text);
    const int32_t row = target->m_nRow;
    placement.Finish(row, CLadderProgram::kEditCellChanged);
    placement.CursorToNextRow(row);
}

void CLadderRung::PlaceOutputCoil(const Tokens& tokens, int32_t /*column*/, const CCommentStore* store)
{
    PlaceCoil(*this, tokens, kCellCoil, store);
}

void CLadderRung::PlaceClosedOutputCoil(const Tokens& tokens, int32_t /*column*/, const CCommentStore* store)
{
    PlaceCoil(*this, tokens, kCellClosedCoil, store);
}

// --- comparison contacts and boxes ------------------------------------------------

void CLadderRung::PlaceCompareContact(const Tokens& tokens, int32_t form, int32_t c, const CCommentStore* store)
{
    // Writes a comparison as a head cell followed by the cells of its two operands. The refusals
    // come before the first change, so a refused call leaves the rung's cells alone. Off the last
    // row it writes to the rung it was called on, not to the cursor's.
    if (m_pProgram == nullptr)
        return;
    Placement placement(*this);
    CLadderProgram& unit = *m_pProgram;
    if (tokens.size() < 3)
        return placement.Refuse(kLadderMessageTooFewOperands);
    const int32_t firstCells = CellsForText(tokens[1]);
    const int32_t secondCells = CellsForText(tokens[2]);
    // The cells after the head: operands of 1 and 2 cells give t = 3, so the comparison fills
    // columns c to c + 3.
    const int32_t t = firstCells + secondCells;
    const bool isOr = form == 1;
    // The length of the joining part of the mnemonic: form 2 drops three characters, as in "AND=",
    // the others two, as in "LD=" or "OR=".
    const size_t prefix = form == 2 ? 3 : 2;

    // 34 or 35 when the run would join a box or another comparison on the row above.
    const auto checkAbove = [&](const CLadderRung& above, int32_t lastColumn) -> int32_t {
        // The links will stand at c - 1 and c + t, so the row above may have a comparison between
        // them if it begins at c and is no longer than the new one. One that begins later, or is
        // already running at c, is refused. -1 means a missing cell, and the caller leaves without
        // a message.
        for (int32_t column = c; column <= c + t && column <= lastColumn; ++column) {
            const CLadderCell* cell = above.GetCell(column);
            if (cell == nullptr)
                return -1;
            if (IsBoxCell(cell->m_nKind))
                return kLadderMessageBoxAbove;
            if (cell->m_nKind == kCellCompareHead && (column != c || cell->m_nSpan > t + 1))
                return kLadderMessageCompareAbove;
            if (IsInnerCompareCell(cell->m_nKind) && column == c)
                return kLadderMessageCompareAbove;
        }
        return 0;
    };

    CLadderRung* target = nullptr;
    if (placement.OnLastRow()) {
        if (isOr) {
            if (unit.RungCount() < 2)
                return placement.Refuse(kLadderMessageRefused);
            const CLadderRung* above = unit.GetRung(unit.RungCount() - 2);
            if (above == nullptr || !above->IsCellRung())
                return;
            const int32_t refusal = checkAbove(*above, above->OutputColumn());
            if (refusal < 0)
                return;
            if (refusal > 0)
                return placement.Refuse(refusal);
        }
        placement.InsertRungAtLastRow();
        target = placement.CursorRung();
        if (target == nullptr)
            return;
        const int32_t width = unit.GetRung(unit.RungCount() - 1)->CellCount();
        // The comparison has to end before the output column, which is width - 2. With 12 cells, c
        // = 7 and t = 4 it would end at 11 instead of 9, so 7 + 4 + 3 - 12 = 2 columns are added.
        if (c + t > width - 3) {
            placement.Widen(target->m_nRow, width - 2, c + t + 3 - width);
            unit.m_nCursorColumn = c;
        }
        if (isOr) {
            if (CLadderRung* above = placement.CellRungAbove(target->m_nRow)) {
                LinkAround(*above, c - 1, c + t);
                placement.Finish(above->m_nRow, CLadderProgram::kEditLinkAdded);
            }
        }
    } else {
        if (unit.GetFirstCellRow() < 0)
            return;
        if (isOr && m_nRow == unit.GetFirstCellRow())
            return placement.Refuse(kLadderMessageRefused);
        const int32_t width = CellCount();
        if (width == 0)
            return;
        const int32_t output = OutputColumn();
        // Begins after c, because the element under the cursor is the one being replaced. Operand
        // cells of a comparison count as free, so one can be rewritten with longer operands.
        for (int32_t column = c + 1; column <= c + t && column <= output; ++column) {
            const CLadderCell* cell = GetCell(column);
            if (cell != nullptr && cell->m_nKind != kCellEmpty && cell->m_nKind != kCellLine &&
                !IsInnerCompareCell(cell->m_nKind))
                return placement.Refuse(kLadderMessageCellTaken);
        }
        CLadderRung* above = placement.CellRungAbove(m_nRow);
        const CLadderRung& linkRow = above != nullptr ? *above : *this;
        // A link inside the run, on this row or coming down from the row above, would cut the
        // comparison. With c = 2 and t = 3 the columns 2, 3 and 4 are tested; a link at 5 is at
        // the right edge of the last cell and may stay.
        for (int32_t column = c; column <= c + t - 1 && column < output; ++column) {
            const size_t flag = static_cast<size_t>(column + 2);
            if ((flag < m_linkFlags.size() && m_linkFlags[flag]) ||
                (flag < linkRow.m_linkFlags.size() && linkRow.m_linkFlags[flag]))
                return placement.Refuse(kLadderMessageAcrossLink);
        }
        if (isOr) {
            if (m_nRow == 0 || above == nullptr)
                return placement.Refuse(kLadderMessageRefused);
            const int32_t refusal = checkAbove(*above, output);
            if (refusal < 0)
                return;
            if (refusal > 0)
                return placement.Refuse(refusal);
        }
        if (c + t > width - 3) {
            // The columns open at c, and the cursor is set back to c so that the comparison still
            // begins where it was asked for.
            placement.Widen(m_nRow, c, c + t + 3 - width);
            placement.Finish(m_nRow, CLadderProgram::kEditCellChanged);
            unit.m_nCursorColumn = c;
        }
        if (isOr) {
            if (CLadderRung* upper = placement.CellRungAbove(m_nRow)) {
                LinkAround(*upper, c - 1, c + t);
                placement.Finish(upper->m_nRow, CLadderProgram::kEditLinkAdded);
            }
        }
        target = this;
    }

    std::string mnemonic = tokens[0];
    const bool doubleWord = !mnemonic.empty() && mnemonic[0] == 'D';
    if (doubleWord)
        mnemonic.erase(0, 1);
    // The D of a double-word comparison is kept in front of the operator: "DLD>=" loses the D and
    // then "LD", and the head cell gets "D>=". CellStatement puts the statement together again
    // from this.
    std::string comparison = doubleWord ? "D" : "";
    if (mnemonic.size() > prefix)
        comparison.append(mnemonic, prefix, std::string::npos);
    CLadderCell* head = target->GetCell(c);
    if (head == nullptr)
        return;
    Write(*head, kCellCompareHead, comparison);
    // The span counts the head too. checkAbove compares it when a parallel comparison is placed
    // below.
    head->m_nSpan = t + 1;
    int32_t column = c + 1;
    for (int32_t i = 0; i < firstCells; ++i, ++column) {
        // The first cell of an operand holds its text and comment; further cells stay empty and
        // just keep the space.
        if (CLadderCell* cell = target->GetCell(column))
            Write(*target, *cell, kCellCompareFirst, i == 0 ? tokens[1] : std::string(),
                  i == 0 ? ElementCommentOf(store, tokens[1]) : std::string());
    }
    for (int32_t i = 0; i < secondCells; ++i, ++column) {
        if (CLadderCell* cell = target->GetCell(column))
            Write(*target, *cell, kCellCompareSecond, i == 0 ? tokens[2] : std::string(),
                  i == 0 ? ElementCommentOf(store, tokens[2]) : std::string());
    }
    if (CLadderCell* last = target->GetCell(c + t))
        last->m_bEnd = 1;
    // What is left of a longer comparison that stood here becomes line.
    for (CLadderCell* rest = target->GetCell(column); rest != nullptr && IsInnerCompareCell(rest->m_nKind);
         rest = target->GetCell(++column)) {
        // Read before Write replaces the cell, so that the clearing stops at the end of the old
        // comparison.
        const bool end = rest->m_nKind == kCellCompareSecond && rest->m_bEnd;
        Write(*rest, kCellLine);
        if (end)
            break;
    }
    placement.Finish(target->m_nRow, CLadderProgram::kEditCellChanged);
    unit.m_nCursorColumn = c + t + 1;
}

void CLadderRung::PlaceInstructionBox(const Tokens& tokens, int32_t operandCount, int32_t c,
                                      const CCommentStore* store)
{
    // Places an instruction box against the right edge of the cursor's rung, one group of cells
    // per token. The column c decides whether the box fits; if it does, the box still goes to the
    // right edge and the gap from the cursor is filled with line.
    if (m_pProgram == nullptr)
        return;
    Placement placement(*this);
    CLadderProgram& unit = *m_pProgram;
    if (tokens.empty())
        return placement.Refuse(kLadderMessageTooFewOperands);
    // No more operands are taken than there are tokens after the mnemonic, which keeps the
    // indexing below in range.
    const int32_t n = std::clamp(operandCount, 0, static_cast<int32_t>(tokens.size()) - 1);
    const bool math = IsMathBoxMnemonic(tokens[0]);
    std::vector<int32_t> widths;
    // Starts at -1, so that t ends as the number of cells after the head cell: widths 1, 2 and 1
    // give t = 3 for a box of 4 cells.
    int32_t t = -1;
    for (int32_t i = 0; i <= n; ++i) {
        widths.push_back(math ? 1 : CellsForText(tokens[static_cast<size_t>(i)]));
        t += widths.back();
    }

    if (placement.OnLastRow()) {
        placement.InsertRungAtLastRow();
        const int32_t width = unit.GetRung(unit.RungCount() - 1)->CellCount();
        if (width - 2 < c + t) {
            placement.Widen(unit.m_nCursorRow, c, c + t + 2 - width);
            unit.m_nCursorColumn = c;
        }
    } else {
        const int32_t width = CellCount();
        if (width == 0 || unit.GetFirstCellRow() < 0)
            return;
        // A box may use the output column, width - 2. With 12 cells and t = 3 it fits from c = 7
        // or further left.
        const bool fits = width - 2 >= c + t;
        const int32_t from = fits ? width - 2 - t : c;
        const auto crosses = [&](const CLadderRung& rung) {
            // Tests the links at the inner edges of the box. With 12 cells and t = 3 the box fills
            // 7 to 10, so 7, 8 and 9 are tested, while a link at 6 is at its left edge and may
            // stay.
            for (int32_t column = from; column <= width - 3; ++column) {
                const size_t flag = static_cast<size_t>(column + 2);
                if (flag < rung.m_linkFlags.size() && rung.m_linkFlags[flag])
                    return true;
            }
            return false;
        };
        if (crosses(*this))
            return placement.Refuse(kLadderMessageAcrossLink);
        if (m_nRow != unit.GetFirstCellRow()) {
            const CLadderRung* above = placement.CellRungAbove(m_nRow);
            if (above == nullptr)
                return;
            if (crosses(*above))
                return placement.Refuse(kLadderMessageAcrossLink);
        }
        if (!fits) {
            // Adds just enough columns for the head to land on c: with 12 cells, c = 8 and t = 3
            // one is added, and 13 - 3 - 2 = 8 is the head column below.
            placement.Widen(unit.m_nCursorRow, c, c + t + 2 - width);
            placement.Finish(unit.m_nCursorRow, CLadderProgram::kEditCellChanged);
            unit.m_nCursorColumn = c;
        }
    }

    CLadderRung* target = placement.CursorRung();
    if (target == nullptr || target->m_cells.empty())
        return;
    const int32_t width = target->CellCount();
    const int32_t headColumn = width - t - 2;
    for (auto& cell : target->m_cells) {
        // Cells under the box are emptied before its parts are written, cells from the cursor up
        // to it become line, and what stands left of the cursor stays.
        if (cell.m_nColumn >= headColumn)
            Write(cell, kCellEmpty);
        else if (cell.m_nColumn >= unit.m_nCursorColumn)
            Write(cell, kCellLine);
    }
    unit.m_nCursorColumn = headColumn;
    int32_t column = headColumn;
    const auto cellAt = [&](int32_t at) { return target->GetCell(at); };
    for (int32_t i = 0; i <= n; ++i) {
        const std::string& token = tokens[static_cast<size_t>(i)];
        const bool last = i == n;
        const int32_t kind = i == 0 ? kCellBoxHead : last ? kCellBoxLast : kCellBoxOperand;
        CLadderCell* first = cellAt(column);
        if (first == nullptr)
            return;
        if (i == 0) {
            Write(*first, kCellBoxHead, token);
            // The span covers the whole box, with the head and the continuation cells of all
            // tokens.
            first->m_nSpan = t + 1;
        } else if (!last) {
            Write(*target, *first, kind, token, ElementCommentOf(store, token));
            first->SetRecordComment(token);
        } else if (math) {
            // The last operand of a MATH box has one cell, so a text of six characters or more is
            // cut: "D0+D2*K3" shows as "D0+D...". The record comment keeps the whole text, and
            // CellStatement reads it from there.
            Write(*target, *first, kind, token.size() < 6 ? token : token.substr(0, 4) + "...", ElementCommentOf(store, token));
            first->SetRecordComment(token);
        } else {
            Write(*target, *first, kind, token, ElementCommentOf(store, token));
        }
        for (int32_t extra = 1; extra < widths[static_cast<size_t>(i)]; ++extra) {
            // Further cells of a long mnemonic are operand cells without text. A second head would
            // stop the walk to the left in HeadColumn too early.
            if (CLadderCell* more = cellAt(column + extra))
                Write(*more, i == 0 ? kCellBoxOperand : kind);
        }
        column += widths[static_cast<size_t>(i)];
    }
    // Set after the parts are written. CellStatement and ClearElementTail stop at a last-operand
    // cell that has this flag.
    if (CLadderCell* end = cellAt(column - 1))
        end->m_bEnd = 1;
    const int32_t row = target->m_nRow;
    placement.Finish(row, CLadderProgram::kEditCellChanged);
    placement.CursorToNextRow(row);
}
