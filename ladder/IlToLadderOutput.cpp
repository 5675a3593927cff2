// The last pass: the laid-out rows replace the target unit's rows, each
// network becomes a compiled network holding its instruction-list lines,
// and the unit is left as the ladder editor expects it: an empty last
// rung, the cursor on the first cell rung, the networks from the compiled
// networks.

#include "ladder/IlToLadderConverter.h"

#include <algorithm>
#include <memory>

#include "ladder/LadderProgram.h"

namespace {

std::unique_ptr<CLadderRung> NewEmptyRung(CLadderProgram* program, int32_t cells)
{
    auto rung = std::make_unique<CLadderRung>(program);
    for (int32_t column = -1; column < cells - 1; ++column)
        rung->AppendCell(kCellEmpty, column);
    rung->m_linkFlags.assign(static_cast<std::size_t>(cells), 0);
    return rung;
}

}  // namespace

int32_t CIlToLadderConverter::WriteRungs()
{
    CLadderProgram& target = *m_pTarget;
    target.ClearRanges();
    target.DeleteAllRungs();
    const int32_t newWidth = target.m_bSfcLadder ? kMinSfcRungCells : kMinRungCells;

    for (const IlNetwork& network : m_networks) {
        CompiledNetwork compiled;
        compiled.first = target.RungCount();
        if (network.error) {
            target.m_rungs.push_back(NewEmptyRung(&target, network.width + 1));
        } else {
            for (const auto& row : network.rows) {
                auto rung = std::make_unique<CLadderRung>(&target);
                CopyRow(*rung, *row);
                target.m_rungs.push_back(std::move(rung));
            }
        }
        compiled.last = target.RungCount() - 1;
        compiled.firstStep = network.firstStep;
        compiled.lastStep = network.lastStep;
        compiled.error = network.error;
        // The lines as the unit holds them: without the output comments
        // that parsing joined to their instructions.
        for (int32_t i = network.firstLine; i <= network.lastLine; ++i)
            compiled.texts.push_back(LineAt(i).text);
        target.m_compiledNetworks.push_back(std::move(compiled));
    }
    target.m_nRungWidth = m_networks.empty() ? newWidth : m_networks.front().width + 1;

    const bool lastIsCells = !target.m_rungs.empty() && target.m_rungs.back()->IsCellRung();
    target.m_rungs.push_back(NewEmptyRung(&target, lastIsCells ? target.m_rungs.back()->CellCount() : newWidth));
    for (int32_t i = 0; i < target.RungCount(); ++i)
        target.m_rungs[static_cast<std::size_t>(i)]->m_nRow = i;
    target.m_nRungCount = target.RungCount();

    target.m_nCursorRow = std::max(target.GetFirstCellRow(), 0);
    target.m_nCursorColumn = 0;
    target.m_nCursorRowKind = kRowCells;
    target.RebuildNetworksFromCompiled();
    target.m_bShowElementComments = 0;
    target.m_bShowLineComments = 0;
    target.m_bShowOutputComments = 0;
    return 1;
}

int32_t CIlToLadderConverter::CopyRow(CLadderRung& rung, const CLadderRung& row)
{
    rung.m_nKind = row.m_nKind;
    rung.m_strOutputComment = row.m_strOutputComment;
    rung.m_strLineComment = row.m_strLineComment;
    rung.m_nTop = row.m_nTop;
    if (!row.IsCellRung())
        return 1;
    for (std::size_t i = 0; i < row.m_cells.size(); ++i) {
        const CLadderCell& from = *row.m_cells[i];
        CLadderCell& cell = rung.AppendCell(from.m_nKind, static_cast<int32_t>(i) - 1);
        cell.m_strText = from.m_strText;
        cell.m_strComment = from.m_strComment;
        cell.m_strRecordComment = from.m_strRecordComment;
        cell.m_bEnd = from.m_bEnd;
        cell.m_nSpan = from.m_nSpan;
    }
    rung.m_linkFlags = row.m_linkFlags;
    return 1;
}
