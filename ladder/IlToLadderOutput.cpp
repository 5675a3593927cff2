// Output: as each network is laid out, its rows are numbered and kept and
// it becomes a compiled network holding its instruction-list lines; the
// last pass puts them into the target unit in place of its rows and leaves
// the unit as the ladder editor expects it: an empty last rung, the cursor
// on the first cell rung, the networks from the compiled networks.

#include "ladder/IlToLadderConverter.h"

#include <algorithm>
#include <memory>

#include "ladder/LadderProgram.h"

void CIlToLadderConverter::KeepRow(std::unique_ptr<CLadderRung> row)
{
    row->m_pProgram = m_pTarget;
    row->m_nRow = static_cast<int32_t>(m_rows.size());
    m_rows.push_back(std::move(row));
}

void CIlToLadderConverter::KeepNetwork(IlNetwork& network)
{
    CompiledNetwork compiled;
    compiled.first = static_cast<int32_t>(m_rows.size());
    if (network.error) {
        KeepRow(NewCellRow(network.width));
    } else {
        for (auto& row : network.rows)
            KeepRow(std::move(row));
    }
    network.rows.clear();
    compiled.last = static_cast<int32_t>(m_rows.size()) - 1;
    compiled.firstStep = network.firstStep;
    compiled.lastStep = network.lastStep;
    compiled.error = network.error;
    m_compiled.push_back(std::move(compiled));
}

int32_t CIlToLadderConverter::WriteRungs()
{
    CLadderProgram& target = *m_pTarget;
    target.ClearRanges();
    KeepSpareRows(target.m_rungs);
    target.DeleteAllRungs();
    const int32_t newWidth = target.m_bSfcLadder ? kMinSfcRungCells : kMinRungCells;

    const bool lastIsCells = !m_rows.empty() && m_rows.back()->IsCellRung();
    KeepRow(NewCellRow((lastIsCells ? m_rows.back()->CellCount() : newWidth) - 1));
    // The unit's emptied row list becomes the next conversion's, with its
    // room: a chart draws one cell after another.
    target.m_rungs.swap(m_rows);
    target.m_nRungCount = target.RungCount();
    target.ForgetRungWidths();
    // The lines as the unit holds them, without the output comments that
    // parsing joined to their instructions. Made here, apart from the rows,
    // they go with the unit apart from them too.
    target.m_compiledNetworks.reserve(m_compiled.size());
    for (std::size_t n = 0; n < m_compiled.size(); ++n) {
        const IlNetwork& network = m_networks[n];
        CompiledNetwork& compiled = m_compiled[n];
        compiled.texts.reserve(static_cast<std::size_t>(std::max(network.lastLine - network.firstLine + 1, 0)));
        for (int32_t i = network.firstLine; i <= network.lastLine; ++i)
            compiled.texts.push_back(LineAt(i).text);
        target.m_compiledNetworks.push_back(std::move(compiled));
    }
    target.m_nRungWidth = m_networks.empty() ? newWidth : m_networks.front().width + 1;

    target.m_nCursorRow = std::max(target.GetFirstCellRow(), 0);
    target.m_nCursorColumn = 0;
    target.m_nCursorRowKind = kRowCells;
    target.RebuildNetworksFromCompiled();
    target.m_bShowElementComments = 0;
    target.m_bShowLineComments = 0;
    target.m_bShowOutputComments = 0;
    return 1;
}
