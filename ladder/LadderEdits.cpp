// Rows, comment rows and columns inserted and removed; rung widths.

#include <algorithm>
#include <cstdint>

#include "ladder/LadderMessages.h"
#include "ladder/LadderProgram.h"

namespace {

// First cell rows of the ranges that hold a row, noted before an insertion
// renumbers the rows.
struct FirstCellRows {
    int32_t network = -1;
    int32_t compiled = -1;
    int32_t range = -1;
};

// Must run before InsertRowAt: the lookups go by row number, and an insertion moves the rows. The
// Extend calls take these values afterwards.
FirstCellRows NoteFirstCellRows(const CLadderProgram& program, int32_t row)
{
    return {program.FirstCellRowOfNetwork(program.FindNetworkIndex(row)),
            program.FirstCellRowOfCompiledNetwork(program.FindCompiledNetworkIndex(row)),
            program.FirstCellRowOfCompileRange(program.FindCompileRangeIndex(row))};
}

// A step number `steps` earlier (steps > 0), kept within range.
int32_t StepsEarlier(int32_t step, int64_t steps)
{
    // The subtraction is done in 64 bits. As steps is positive the result can only fall, so only
    // the lower bound needs a clamp.
    return static_cast<int32_t>(std::max<int64_t>(step - steps, INT32_MIN));
}

// Relies on the kinds of a comparison, and those of a box, being numbered without a gap from head
// to last.
bool IsCompareOrBoxCell(int32_t kind)
{
    return (kind >= kCellCompareHead && kind <= kCellCompareSecond) || (kind >= kCellBoxHead && kind <= kCellBoxLast);
}

}  // namespace

void CLadderProgram::InsertEmptyRung(int32_t row)
{
    int32_t width = NewRungWidth();
    // With no rows there is nothing to note or to measure against, so the rung becomes row 0 at
    // the default width.
    if (m_rungs.empty()) {
        InsertRowAt(0, MakeEmptyRung(width, 0));
        ExtendNetworksAfterInsert(0, kRowCells, 0);
        return;
    }
    // The empty last row stays last: a rung asked for below it goes above it.
    row = std::clamp(row, 0, RungCount() - 1);

    // A new rung goes above the comment rows that belong to the rung at row.
    int32_t index = row;
    // Example: rows 0 cell, 1 line comment, 2 output comment, 3 cell. For row 3 the row above is
    // an output comment with a line comment above that, so the search from row 2 finds row 0 and
    // the new rung goes in at 1, above both comments.
    if (row > 0) {
        const int32_t aboveKind = GetRung(row - 1)->m_nKind;
        if (aboveKind == kRowLineComment) {
            index = NearestCellRungAbove(row) + 1;
        } else if (aboveKind == kRowOutputComment) {
            // Row 0 is then the only row above, and there is no row - 2 to look at.
            if (row == 1)
                index = 0;
            else if (!RowIsKind(row - 2, kRowLineComment))
                index = row - 1;
            else
                index = NearestCellRungAbove(row - 1) + 1;
        }
    }

    // WidestRungWidth counts two cells fewer than the rung has, so adding 2 gives back a cell
    // count: a widest rung of 12 cells reports 10 and yields 12. With no cell rung it reports -3,
    // and the default width wins.
    width = std::max(width, WidestRungWidth() + 2);
    m_nCursorRow = index;
    m_nCursorRowKind = kRowCells;
    const FirstCellRows noted = NoteFirstCellRows(*this, index);
    InsertRowAt(index, MakeEmptyRung(width, index));
    ExtendRangesAfterInsert(index, kRowCells, noted.compiled, noted.range);
    ExtendNetworksAfterInsert(index, kRowCells, noted.network);
}

// Does not check index itself; the public inserters below return 0 for an unusable row before
// calling. The row now at index moves down by one.
int32_t CLadderProgram::InsertCommentRow(int32_t index, int32_t kind, const std::string& text)
{
    const FirstCellRows noted = NoteFirstCellRows(*this, index);
    InsertRowAt(index, MakeCommentRow(kind, text, index));
    m_nCursorRow = index;
    m_nCursorColumn = -2;
    m_nCursorRowKind = kind;
    ExtendRangesAfterInsert(index, kind, noted.compiled, noted.range);
    ExtendNetworksAfterInsert(index, kind, noted.network);
    return 1;
}

int32_t CLadderProgram::InsertLineCommentBefore(int32_t row, const std::string& comment)
{
    if (m_rungs.empty())
        return 0;
    // Example: line comment in row 4, output comment in row 5, first cells in row 6. Row 5 is an
    // output comment, so the new line comment goes in at 5, between the two.
    const int32_t first = FirstCellRowOfNetwork(FindNetworkIndex(row));
    if (first < 0)
        return 0;
    // Below the network's earlier line comments, above its output comment.
    const int32_t index = first > 0 && RowIsKind(first - 1, kRowOutputComment) ? first - 1 : first;
    return InsertCommentRow(index, kRowLineComment, "* " + comment);
}

int32_t CLadderProgram::InsertOutputCommentRow(int32_t row, const std::string& comment)
{
    if (GetRung(row) == nullptr)
        return 0;
    return InsertCommentRow(row, kRowOutputComment, "<" + comment);
}

// Inserts exactly at row, where InsertLineCommentBefore looks for the start of the network.
int32_t CLadderProgram::InsertLineCommentAt(int32_t row, const std::string& comment)
{
    if (GetRung(row) == nullptr || FindNetworkIndex(row) < 0)
        return 0;
    return InsertCommentRow(row, kRowLineComment, "* " + comment);
}

// Takes out this single row and leaves its comment rows standing, unlike DeleteRow. The network's
// first cell row and the row's kind are read before the erase, because the shrink calls need them
// as they were.
int32_t CLadderProgram::RemoveRungAt(int32_t row)
{
    if (GetRung(row) == nullptr)
        return 0;
    const int32_t netFirst = FirstCellRowOfNetwork(FindNetworkIndex(row));
    const int32_t kind = GetRung(row)->m_nKind;
    EraseRowAt(row);
    ShrinkRangesAfterDelete(row, kind);
    ShrinkNetworksAfterDelete(row, kind, netFirst);
    if (row == m_nCursorRow)
        SetCursorOnRow(row);
    return 1;
}

int32_t CLadderProgram::DeleteRow(int32_t row)
{
    if (GetRung(row) == nullptr)
        return 0;
    const int32_t netFirst = FirstCellRowOfNetwork(FindNetworkIndex(row));

    // A rung takes the comment rows above it along; the rung above them
    // loses its links down.
    const int32_t above = row == 0 ? -1 : NearestCellRungAbove(row);
    const int32_t start = above + 1;
    if (above >= 0)
        std::fill(m_rungs[static_cast<std::size_t>(above)]->m_linkFlags.begin(),
                  m_rungs[static_cast<std::size_t>(above)]->m_linkFlags.end(), 0);

    // Wide enough for whatever steps a damaged file gives.
    int64_t steps = 0;
    // Looked up before any row goes, since the loop below may remove the network. Steps 10 to 14
    // give 5.
    const int32_t compiled = FindCompiledNetworkIndex(start);
    if (compiled >= 0) {
        const CompiledNetwork& network = m_compiledNetworks.items()[static_cast<std::size_t>(compiled)];
        steps = int64_t{network.lastStep} - network.firstStep + 1;
    }
    const std::size_t rangesBefore = m_compileRanges.size();

    // Each erase moves the next row up into start, so the index stays put. Deleting row 6 with
    // comments in 4 and 5 and cells in 3 erases at 4 three times.
    for (int32_t n = row - start + 1; n > 0 && start < RungCount(); --n) {
        const int32_t kind = m_rungs[static_cast<std::size_t>(start)]->m_nKind;
        EraseRowAt(start);
        ShrinkRangesAfterDelete(start, kind);
        ShrinkNetworksAfterDelete(start, kind, netFirst);
    }

    // A compiled network gone whole: the later ones start that much earlier.
    if (steps > 0 && m_compileRanges.size() == rangesBefore) {
        for (CompiledNetwork& network : m_compiledNetworks) {
            if (network.last >= start) {
                network.firstStep = StepsEarlier(network.firstStep, steps);
                network.lastStep = StepsEarlier(network.lastStep, steps);
            }
        }
    }

    // The cursor goes to the first cell rung from start on. If the last rows were deleted, start
    // lies past the end and the min below brings it back to the final row.
    int32_t cursor = start;
    while (cursor < RungCount() - 1 && m_rungs[static_cast<std::size_t>(cursor)]->IsCommentRow())
        ++cursor;
    if (!m_rungs.empty()) {
        const CLadderRung& rung = *m_rungs[static_cast<std::size_t>(std::min(cursor, RungCount() - 1))];
        m_nCursorRow = rung.m_nRow;
        if (rung.IsCellRung())
            m_nCursorRowKind = kRowCells;
    }
    return 1;
}

// Widens every cell rung of the compiled network or waiting compile range that holds row, by one
// cell each. The insertion column is chosen per rung so that no comparison or box is split.
void CLadderProgram::InsertNetworkColumn(int32_t row, int32_t column)
{
    const CLadderRung* target = GetRung(row);
    if (target == nullptr || target->IsCommentRow())
        return;
    RowRange range;
    if (const int32_t compiled = FindCompiledNetworkIndex(row); compiled >= 0) {
        // Copied out first, because DropCompiledNetwork removes the entry it comes from.
        range = m_compiledNetworks.items()[static_cast<std::size_t>(compiled)];
        DropCompiledNetwork(compiled);
    } else if (const int32_t pending = FindCompileRangeIndex(row); pending >= 0) {
        range = m_compileRanges.items()[static_cast<std::size_t>(pending)];
    } else {
        return;
    }
    if (range.first < 0 || range.last < 0 || range.last < range.first)
        return;
    // Only the rows there are: a range read from a file may reach past them.
    range.last = std::min(range.last, RungCount() - 1);

    // Checked before anything changes, so a damaged network is left whole.
    for (int32_t r = range.first; r <= range.last; ++r) {
        const CLadderRung* rung = GetRung(r);
        if (rung != nullptr && rung->IsCellRung() && rung->m_cells.empty())
            return;
    }

    int32_t lastInsert = column;
    for (int32_t r = range.first; r <= range.last; ++r) {
        CLadderRung* rung = GetRung(r);
        if (rung == nullptr || rung->IsCommentRow())
            continue;
        int32_t at = column;
        int32_t flagBefore = 0;
        const CLadderCell* cell = rung->GetCell(column);
        const int32_t kind = cell != nullptr ? cell->m_nKind : kCellEmpty;
        // With a comparison whose end cell is in column 6, asking for column 5 inserts at 7. Its
        // head is not caught here: inserting at the head's own column already lands in front of
        // the comparison.
        if (kind == kCellCompareFirst || kind == kCellCompareSecond) {
            // Behind the comparison's end cell.
            for (const auto& c : rung->m_cells) {
                if (c.m_nColumn >= column && c.m_nKind == kCellCompareSecond && c.m_bEnd) {
                    at = c.m_nColumn + 1;
                    break;
                }
            }
            flagBefore = 1;
        } else if (kind == kCellBoxOperand || kind == kCellBoxLast) {
            // At the box's head.
            for (const auto& c : rung->m_cells) {
                if (c.m_nKind == kCellBoxHead)
                    at = c.m_nColumn;
            }
        }
        rung->InsertCellAt(at, flagBefore);
        lastInsert = at;
    }
    m_nCursorRowKind = kRowCells;
    // The column used in the last cell rung, which can differ from the one asked for when that
    // rung had to step around a comparison or box.
    m_nCursorColumn = lastInsert;

    // The empty last row keeps the common width.
    const int32_t widest = MeasureRungWidths();
    CLadderRung& last = *m_rungs.back();
    // One cell is enough, as each rung grew by one: if the others went from 12 to 13 cells, the
    // widest is 11 and a last row of 12 measures 10.
    if (widest >= 1 && last.IsCellRung() && !last.m_cells.empty() && last.CellCount() - 2 < widest)
        last.InsertCellAt(last.OutputColumn(), 0);
}

void CLadderProgram::RemoveColumn(int32_t row, int32_t column)
{
    if (GetRungCellCount(row) <= kMinRungCells || GetRung(row) == nullptr)
        return;
    const int32_t networkIndex = FindNetworkIndex(row);
    if (networkIndex < 0)
        return;
    const RowRange network = m_networks.items()[static_cast<std::size_t>(networkIndex)];

    // Rungs are collected and checked before the first removal, so a rung lacking the column, or
    // one with a comparison or box in it, stops the edit with the whole network untouched.
    std::vector<CLadderRung*> rungs;
    for (int32_t r = network.first; r <= network.last; ++r) {
        CLadderRung* rung = GetRung(r);
        if (rung == nullptr || rung->IsCommentRow())
            continue;
        const CLadderCell* cell = rung->GetCell(column);
        if (cell == nullptr)
            return;
        rungs.push_back(rung);
    }
    for (const CLadderRung* rung : rungs) {
        if (IsCompareOrBoxCell(rung->GetCell(column)->m_nKind)) {
            ShowLadderMessage(kLadderMessageRefused);
            return;
        }
    }

    std::size_t removed = 0;
    for (CLadderRung* rung : rungs) {
        if (rung->RemoveCellAt(column)) {
            ++removed;
            SetEditKind(kEditCellChanged);
            UpdateRangesForRow(rung->m_nRow, 0);
        }
    }

    // The empty last row follows the narrowed width.
    CLadderRung& last = *m_rungs.back();
    // The last row narrows only if every rung of the network really lost its cell; otherwise some
    // rung may still need the old width.
    if (rungs.empty() || removed != rungs.size() || !last.IsCellRung())
        return;
    // Another rung at least as wide as the last row, perhaps in a different network, keeps the
    // common width as it is.
    for (const auto& rung : m_rungs) {
        if (rung.get() != &last && rung->IsCellRung() && rung->CellCount() >= last.CellCount())
            return;
    }
    last.RemoveCellAt(last.CellCount() - 3);
}

int32_t CLadderProgram::WidestRungWidth()
{
    if (WidestIsKnown())
        return m_nWidestKnown;
    // Stands for no measurable rung. A rung with even one cell gives -1, so -3 cannot be mistaken
    // for a real width.
    int32_t widest = -3;
    for (const auto& rung : m_rungs) {
        if (rung->IsCellRung() && !rung->m_cells.empty())
            widest = std::max(widest, rung->CellCount() - 2);
    }
    KnowWidest(widest);
    return widest;
}

void CLadderProgram::KnowWidest(int32_t widest)
{
    m_bWidestKnown = true;
    m_nWidestKnown = widest;
    m_nWidestKnownRows = m_rungs.size();
}

// Always measures afresh, unlike WidestRungWidth, and rebuilds m_narrowRungs in the same pass.
// Widths 5, 5, 8, 6 list nothing at first, then rows 0 and 1 when 8 turns up, then row 3.
int32_t CLadderProgram::MeasureRungWidths()
{
    m_narrowRungs.clear();
    int32_t widest = -3;
    for (int32_t index = 0; index < RungCount(); ++index) {
        const CLadderRung& rung = *m_rungs[static_cast<std::size_t>(index)];
        if (!rung.IsCellRung() || rung.m_cells.empty())
            continue;
        const int32_t width = rung.CellCount() - 2;
        if (width > widest) {
            // Every earlier row is narrower now, comment rows included.
            m_narrowRungs.clear();
            for (int32_t earlier = 0; earlier < index; ++earlier)
                m_narrowRungs.push_back(earlier);
        } else if (width < widest) {
            m_narrowRungs.push_back(index);
        }
        widest = std::max(widest, width);
    }
    KnowWidest(widest);
    return widest;
}

// Measures first, because that call fills the list walked here. Returns 0 only when no width of 0
// or more was found, and 1 even if no rung needed padding.
int32_t CLadderProgram::PadNarrowRungs()
{
    const int32_t widest = MeasureRungWidths();
    if (widest < 0)
        return 0;
    const int32_t cells = widest + 2;
    for (const int32_t index : m_narrowRungs) {
        if (index < 0 || index >= RungCount())
            continue;
        CLadderRung& rung = *m_rungs[static_cast<std::size_t>(index)];
        // The list can hold comment rows and empty rungs that lie above the widest rung. They are
        // passed over here, which also keeps back() below off an empty cell list.
        if (!rung.IsCellRung() || rung.m_cells.empty() || rung.CellCount() >= cells)
            continue;
        // The rung's last cell decides the filler: an empty end is continued with empty cells,
        // anything else with line cells.
        rung.PadToWidth(cells, rung.m_cells.back().m_nKind == kCellEmpty ? kCellEmpty : kCellLine);
    }
    return 1;
}
