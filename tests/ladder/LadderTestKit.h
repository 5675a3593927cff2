#pragma once
// Small ladder units for the tests, written row by row, and a recorder of
// what the model would show the user.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ladder/LadderMessages.h"
#include "ladder/LadderProgram.h"

inline void PrintTo(const RowRange& range, std::ostream* out)
{
    *out << "(" << range.first << ", " << range.last << ")";
}

namespace laddertest {

using Ranges = std::vector<RowRange>;

// One row of a fixture: a cell rung of `cells` empty cells, or a comment row.
struct RowSpec {
    int32_t kind = kRowCells;
    int32_t cells = 11;
    std::string text;
};

inline CompiledNetwork Net(int32_t first, int32_t last, int32_t firstStep = -1, int32_t lastStep = -1)
{
    CompiledNetwork network;
    network.first = first;
    network.last = last;
    network.firstStep = firstStep;
    network.lastStep = lastStep;
    return network;
}

inline RowSpec Cells(int32_t cells = 11) { return {kRowCells, cells, {}}; }
inline RowSpec LineComment(std::string text = "* note") { return {kRowLineComment, 0, std::move(text)}; }
inline RowSpec OutputComment(std::string text = "<out") { return {kRowOutputComment, 0, std::move(text)}; }

// A unit holding exactly these rows, its networks built as a loaded unit's
// are (one per rung, comment rows with the rung below), no compile ranges.
inline std::unique_ptr<CLadderProgram> MakeUnit(const std::vector<RowSpec>& rows, int32_t sfc = 0)
{
    auto unit = std::make_unique<CLadderProgram>(sfc);
    unit->DeleteAllRungs();
    unit->ClearRanges();
    for (const RowSpec& wanted : rows) {
        auto rung = std::make_unique<CLadderRung>(unit.get());
        rung->m_nKind = wanted.kind;
        rung->m_nRow = unit->RungCount();
        if (wanted.kind == kRowCells) {
            for (int32_t column = -1; column < wanted.cells - 1; ++column)
                rung->AppendCell(kCellEmpty, column);
            rung->m_linkFlags.assign(static_cast<std::size_t>(wanted.cells), 0);
        } else if (wanted.kind == kRowOutputComment) {
            rung->m_strOutputComment = wanted.text;
        } else {
            rung->m_strLineComment = wanted.text;
        }
        unit->m_rungs.push_back(std::move(rung));
        unit->m_nRungCount = unit->RungCount();
        unit->ExtendNetworksAfterInsert(unit->RungCount() - 1, wanted.kind, 0);
    }
    return unit;
}

// Writes an element piece into a cell.
inline CLadderCell& Put(CLadderProgram& unit, int32_t row, int32_t column, int32_t kind, std::string text = {},
                        int32_t span = 1, int32_t end = 0)
{
    CLadderCell& cell = *unit.GetRung(row)->GetCell(column);
    cell.m_nKind = kind;
    cell.m_strText = std::move(text);
    cell.m_nSpan = span;
    cell.m_bEnd = end;
    return cell;
}

// Sets the link down from the right edge of a column.
inline void Link(CLadderProgram& unit, int32_t row, int32_t column)
{
    unit.GetRung(row)->m_linkFlags.at(static_cast<std::size_t>(column + 2)) = 1;
}

inline std::vector<int32_t> Kinds(const CLadderRung& rung)
{
    std::vector<int32_t> kinds;
    for (const auto& cell : rung.m_cells)
        kinds.push_back(cell.m_nKind);
    return kinds;
}

inline std::vector<int32_t> Columns(const CLadderRung& rung)
{
    std::vector<int32_t> columns;
    for (const auto& cell : rung.m_cells)
        columns.push_back(cell.m_nColumn);
    return columns;
}

inline std::vector<int32_t> RowKinds(const CLadderProgram& unit)
{
    std::vector<int32_t> kinds;
    for (const auto& rung : unit.m_rungs)
        kinds.push_back(rung->m_nKind);
    return kinds;
}

// Every row numbered by its index, the count in step, one flag per cell.
inline bool RowsConsistent(const CLadderProgram& unit)
{
    if (unit.m_nRungCount != unit.RungCount())
        return false;
    for (int32_t i = 0; i < unit.RungCount(); ++i) {
        const CLadderRung& rung = *unit.m_rungs[static_cast<std::size_t>(i)];
        if (rung.m_nRow != i || (rung.IsCellRung() && rung.m_linkFlags.size() != rung.m_cells.size()))
            return false;
    }
    return true;
}

class MessageRecorder : public ILadderMessages {
public:
    MessageRecorder() { SetLadderMessages(this); }
    ~MessageRecorder() override { SetLadderMessages(nullptr); }
    void ShowLadderMessage(int32_t code) override { codes.push_back(code); }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }

    std::vector<int32_t> codes;
    std::vector<std::string> notices;
};

}  // namespace laddertest
