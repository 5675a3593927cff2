/*
 * Keeps the rows of a ladder unit and the three range lists laid over them: networks, compile
 * ranges and compiled networks. A row's number equals its index in m_rungs, and InsertRowAt and
 * EraseRowAt restore that by renumbering the rows behind the change; they leave the range lists
 * alone. The same two functions carry the kept widest width along where they can, so that it need
 * not be measured again. The range queries find a list entry by row or index and then look up its
 * rungs through GetRung.
 */
#include "ladder/LadderProgram.h"

#include <algorithm>

// The flag must be set before the first rung goes in, since NewRungWidth picks 6 or 11 cells by
// it.
CLadderProgram::CLadderProgram(int32_t sfcLadder) : m_bSfcLadder(sfcLadder ? 1 : 0)
{
    InsertFirstRung();
}

CLadderProgram::~CLadderProgram()
{
    ClearRanges();
    DeleteAllRungs();
}

void CLadderProgram::DeleteAllRungs()
{
    m_rungs.clear();
    m_nRungCount = 0;
    // Without rows there is no cell rung, so -3 is known without measuring.
    KnowWidest(-3);
}

CLadderRung* CLadderProgram::GetRung(int32_t row) const
{
    // Rows are numbered by their index; the scan serves a list mid-edit.
    if (row >= 0 && row < RungCount() && m_rungs[static_cast<std::size_t>(row)]->m_nRow == row)
        return m_rungs[static_cast<std::size_t>(row)].get();
    for (const auto& rung : m_rungs) {
        if (rung->m_nRow == row)
            return rung.get();
    }
    return nullptr;
}

int32_t CLadderProgram::GetRungCellCount(int32_t row) const
{
    // Walks down past comment rows until a cell rung or the end of the list. With comments in rows
    // 3 and 4 and an 11-cell rung in row 5, row 3 gives 11; a negative row gives 0 at once.
    for (int32_t r = row; r >= 0; ++r) {
        const CLadderRung* rung = GetRung(r);
        if (rung == nullptr)
            return 0;
        if (rung->IsCellRung())
            return rung->CellCount();
    }
    return 0;
}

int32_t CLadderProgram::GetFirstCellRow() const
{
    for (const auto& rung : m_rungs) {
        if (rung->IsCellRung())
            return rung->m_nRow;
    }
    return -1;
}

int32_t CLadderProgram::CountCellRungs(int32_t first, int32_t last) const
{
    int32_t count = 0;
    for (const auto& rung : m_rungs) {
        if (rung->m_nRow >= first && rung->m_nRow <= last && rung->IsCellRung())
            ++count;
    }
    return count;
}

// Null entries are skipped. The copies keep the row numbers of their sources, so a caller placing
// them elsewhere has to renumber them.
void CLadderProgram::CloneRungs(const std::vector<const CLadderRung*>& source, RungList& destination)
{
    for (const CLadderRung* from : source) {
        if (from == nullptr)
            continue;
        auto copy = std::make_unique<CLadderRung>(this);
        copy->m_nRow = from->m_nRow;
        copy->m_nKind = from->m_nKind;
        if (from->m_nKind == kRowOutputComment) {
            copy->m_strOutputComment = from->m_strOutputComment;
        } else if (from->IsCommentRow()) {
            // Any comment kind other than the output comment ends up as a line comment.
            copy->m_nKind = kRowLineComment;
            copy->m_strLineComment = from->m_strLineComment;
        } else {
            for (const auto& cell : from->m_cells)
                copy->AppendCell(kCellEmpty, 0).CopyContentFrom(cell);
            // Taken over whole after the cells are appended, so the copy ends with exactly the
            // flags of its source.
            copy->m_linkFlags = from->m_linkFlags;
        }
        destination.push_back(std::move(copy));
    }
}

namespace {

// The pointer leads into the list itself and holds only until the list changes.
template <typename Range>
const RowRange* RangeAt(const RangeList<Range>& ranges, int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= ranges.size())
        return nullptr;
    return &ranges[static_cast<std::size_t>(index)];
}

}  // namespace

int32_t CLadderProgram::FindNetworkIndex(int32_t row) const
{
    return m_networks.IndexHolding(row);
}

int32_t CLadderProgram::FindCompileRangeIndex(int32_t row) const
{
    return m_compileRanges.IndexHolding(row);
}

int32_t CLadderProgram::FindCompiledNetworkIndex(int32_t row) const
{
    return m_compiledNetworks.IndexHolding(row);
}

namespace {

int32_t FirstCellRowIn(const CLadderProgram& program, const RowRange* range)
{
    if (range == nullptr)
        return -1;
    // Only the rows there are: a range read from a file may reach past them.
    const int32_t last = std::min(range->last, program.RungCount() - 1);
    for (int32_t row = std::max(range->first, 0); row <= last; ++row) {
        const CLadderRung* rung = program.GetRung(row);
        if (rung != nullptr && rung->IsCellRung())
            return row;
    }
    return -1;
}

}  // namespace

int32_t CLadderProgram::FirstCellRowOfNetwork(int32_t index) const
{
    return FirstCellRowIn(*this, RangeAt(m_networks, index));
}

int32_t CLadderProgram::FirstCellRowOfCompiledNetwork(int32_t index) const
{
    return FirstCellRowIn(*this, RangeAt(m_compiledNetworks, index));
}

int32_t CLadderProgram::FirstCellRowOfCompileRange(int32_t index) const
{
    return FirstCellRowIn(*this, RangeAt(m_compileRanges, index));
}

// Counts all cells, unlike the kept widest width, which is 2 less. A bad index leaves m_curNetwork
// as it was.
int32_t CLadderProgram::GetNetworkWidth(int32_t index)
{
    const RowRange* network = RangeAt(m_networks, index);
    if (network == nullptr)
        return -3;
    m_curNetwork = *network;
    int32_t width = -3;
    for (const auto& rung : m_rungs) {
        if (network->Holds(rung->m_nRow) && rung->IsCellRung())
            width = std::max(width, rung->CellCount());
    }
    return width;
}

int32_t CLadderProgram::FindCompileRangeSlot(int32_t first, int32_t last) const
{
    return m_compileRanges.SlotFor(first, last);
}

int32_t CLadderProgram::FindCompiledNetworkSlot(int32_t first, int32_t last) const
{
    return m_compiledNetworks.SlotFor(first, last);
}

// Only the row range of each compiled network is taken, not its steps or texts. Compiled networks
// 0-3 and 4-6 give 0-3, 4-6 and 7-7; with none compiled the result is 0-0. The last entry must
// therefore be the lowest one in the unit.
void CLadderProgram::RebuildNetworksFromCompiled()
{
    m_networks.clear();
    m_networks.reserve(m_compiledNetworks.size() + 1);
    for (const CompiledNetwork& network : m_compiledNetworks.items())
        m_networks.push_back(network);
    const int32_t next = m_networks.empty() ? 0 : m_networks.items().back().last + 1;
    m_networks.push_back({next, next});
}

void CLadderProgram::ClearRanges()
{
    m_networks.clear();
    m_compileRanges.clear();
    m_compiledNetworks.clear();
}

void CLadderProgram::SetErrorPosition(int32_t row, int32_t column)
{
    m_nErrorRow = row;
    m_nErrorColumn = column;
    m_bErrorMarked = 1;
}

void CLadderProgram::SetEditKind(EditKind kind)
{
    m_bCellChanged = kind == kEditCellChanged ? 1 : 0;
    m_bLinkAdded = kind == kEditLinkAdded ? 1 : 0;
    m_bLinkRemoved = kind == kEditLinkRemoved ? 1 : 0;
}

void CLadderProgram::ClearEditKind()
{
    m_bCellChanged = m_bLinkAdded = m_bLinkRemoved = 0;
}

void CLadderProgram::FinishRowEdit(int32_t row, EditKind kind)
{
    SetEditKind(kind);
    UpdateRangesForRow(row, 0);
    UpdateNetworkLinks(row);
}

std::unique_ptr<CLadderRung> CLadderProgram::MakeEmptyRung(int32_t cells, int32_t row)
{
    // Made outside the unit, so that its cells leave the kept width alone:
    // the rung's width counts once it is put into the rows.
    auto rung = std::make_unique<CLadderRung>();
    rung->m_nKind = kRowCells;
    rung->m_nRow = row;
    rung->m_cells.reserve(static_cast<std::size_t>(std::max(cells, 0)));
    // Columns start at -1, the left rail: 11 cells take columns -1 to 9. A count of 0 or less
    // leaves the rung without cells and flags.
    for (int32_t column = -1; column < cells - 1; ++column)
        rung->AppendCell(kCellEmpty, column);
    rung->m_linkFlags.assign(static_cast<std::size_t>(std::max(cells, 0)), 0);
    rung->m_pProgram = this;
    return rung;
}

std::unique_ptr<CLadderRung> CLadderProgram::MakeCommentRow(int32_t kind, const std::string& text, int32_t row)
{
    auto rung = std::make_unique<CLadderRung>(this);
    rung->m_nKind = kind;
    rung->m_nRow = row;
    (kind == kRowOutputComment ? rung->m_strOutputComment : rung->m_strLineComment) = text;
    return rung;
}

namespace {

// What a row adds to the widest width: -3 for a comment row.
int32_t RowWidth(const CLadderRung& rung)
{
    // An 11-cell rung gives 9. Even a single cell gives -1, so -3 never wins over a cell rung.
    return rung.IsCellRung() && !rung.m_cells.empty() ? rung.CellCount() - 2 : -3;
}

}  // namespace

// The index is clamped to the list, but the new rung keeps the row number it came with, so the
// caller must have given it the one matching its place.
void CLadderProgram::InsertRowAt(int32_t index, std::unique_ptr<CLadderRung> rung)
{
    // Asked before the insertion, because the kept width counts as known only while the row count
    // matches.
    const bool known = WidestIsKnown();
    const int32_t width = RowWidth(*rung);
    const auto at = m_rungs.begin() + std::clamp<std::ptrdiff_t>(index, 0, RungCount());
    // Renumbered before the insertion, which invalidates the iterator and would put the new rung
    // among the shifted ones.
    for (auto it = at; it != m_rungs.end(); ++it)
        ++(*it)->m_nRow;
    m_rungs.insert(at, std::move(rung));
    m_nRungCount = RungCount();
    if (known)
        KnowWidest(std::max(m_nWidestKnown, width));
}

// The index must be that of an existing row; it is not clamped here.
void CLadderProgram::EraseRowAt(int32_t index)
{
    const bool known = WidestIsKnown();
    // Measured while the rung still exists. Equal width counts as widest too: with 9 kept, taking
    // out any 11-cell rung drops the kept width even if another is as wide, while a comment row
    // leaves it known.
    const bool wasWidest = RowWidth(*m_rungs[static_cast<std::size_t>(index)]) >= m_nWidestKnown;
    const auto at = m_rungs.erase(m_rungs.begin() + index);
    for (auto it = at; it != m_rungs.end(); ++it)
        --(*it)->m_nRow;
    m_nRungCount = RungCount();
    // Without its widest row the unit may have grown narrower.
    if (known && !wasWidest)
        KnowWidest(m_nWidestKnown);
    else
        ForgetRungWidths();
}

// A missing row is of no kind, so false does not prove that the row exists.
bool CLadderProgram::RowIsKind(int32_t row, int32_t kind) const
{
    const CLadderRung* rung = GetRung(row);
    return rung != nullptr && rung->m_nKind == kind;
}

bool CLadderProgram::RowIsComment(int32_t row) const
{
    const CLadderRung* rung = GetRung(row);
    return rung != nullptr && rung->IsCommentRow();
}

// Starts above the given row and gives -1 when only comment rows, or none, lie there.
int32_t CLadderProgram::NearestCellRungAbove(int32_t row) const
{
    int32_t above = row - 1;
    while (above >= 0 && RowIsComment(above))
        --above;
    return above;
}

void CLadderProgram::SetCursorOnRow(int32_t index)
{
    if (m_rungs.empty()) {
        m_nCursorRow = m_nCursorColumn = 0;
        m_nCursorRowKind = kRowCells;
        return;
    }
    // Clamping lets a caller pass the old index after deleting the last row; the cursor then lands
    // on the new last one.
    const CLadderRung& rung = *m_rungs[static_cast<std::size_t>(std::clamp(index, 0, RungCount() - 1))];
    m_nCursorRow = rung.m_nRow;
    m_nCursorRowKind = rung.m_nKind;
    m_nCursorColumn = rung.IsCellRung() ? 0 : -2;
}
