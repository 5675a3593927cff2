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

std::unique_ptr<CLadderRung> NewEmptyRung(int32_t cells)
{
    auto rung = std::make_unique<CLadderRung>();
    rung->MakeEmptyCells(cells);
    return rung;
}

}  // namespace

int32_t CIlToLadderConverter::WriteRungs()
{
    CLadderProgram& target = *m_pTarget;
    target.ClearRanges();
    target.DeleteAllRungs();
    const int32_t newWidth = target.m_bSfcLadder ? kMinSfcRungCells : kMinRungCells;

    // Each row becomes the target's own as it goes in, numbered by its index.
    const auto putRow = [&target](std::unique_ptr<CLadderRung> row) {
        row->m_pProgram = &target;
        row->m_nRow = target.RungCount();
        target.m_rungs.push_back(std::move(row));
    };
    target.m_rungs.reserve(RowsLaidOut() + 1);
    target.m_compiledNetworks.reserve(m_networks.size());
    for (std::size_t n = 0; n < m_networks.size(); ++n) {
        const IlNetwork& network = m_networks[n];
        CompiledNetwork compiled;
        compiled.first = target.RungCount();
        if (network.error) {
            putRow(NewEmptyRung(network.width + 1));
        } else {
            for (auto& row : m_networks[n].rows)
                putRow(std::move(row));
        }
        compiled.last = target.RungCount() - 1;
        compiled.firstStep = network.firstStep;
        compiled.lastStep = network.lastStep;
        compiled.error = network.error;
        // The lines as the unit holds them: without the output comments
        // that parsing joined to their instructions.
        compiled.texts.reserve(static_cast<std::size_t>(std::max(network.lastLine - network.firstLine + 1, 0)));
        for (int32_t i = network.firstLine; i <= network.lastLine; ++i)
            compiled.texts.push_back(LineAt(i).text);
        target.m_compiledNetworks.push_back(std::move(compiled));
    }
    target.m_nRungWidth = m_networks.empty() ? newWidth : m_networks.front().width + 1;

    const bool lastIsCells = !target.m_rungs.empty() && target.m_rungs.back()->IsCellRung();
    putRow(NewEmptyRung(lastIsCells ? target.m_rungs.back()->CellCount() : newWidth));
    target.m_nRungCount = target.RungCount();
    target.ForgetRungWidths();

    target.m_nCursorRow = std::max(target.GetFirstCellRow(), 0);
    target.m_nCursorColumn = 0;
    target.m_nCursorRowKind = kRowCells;
    target.RebuildNetworksFromCompiled();
    target.m_bShowElementComments = 0;
    target.m_bShowLineComments = 0;
    target.m_bShowOutputComments = 0;
    return 1;
}

std::size_t CIlToLadderConverter::RowsLaidOut() const
{
    std::size_t rows = 0;
    for (const IlNetwork& network : m_networks)
        rows += network.error ? 1 : network.rows.size();
    return rows;
}
