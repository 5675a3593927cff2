#pragma once
// The ladder conversion of a list, timed round by round into a new unit,
// and what any conversion must at least make: the rows and cells it ends
// with.

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"

#include <benchmark/benchmark.h>

#include <memory>

inline void TimeLadderConversion(benchmark::State& state, const IlLines& lines)
{
    for (auto _ : state) {
        CLadderProgram unit;
        CIlToLadderConverter converter;
        converter.m_pLines = &lines;
        converter.m_pTarget = &unit;
        benchmark::DoNotOptimize(converter.Convert());
        benchmark::DoNotOptimize(unit.m_nRungCount);
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// The rows and cells of `source` made anew in `unit`, with their texts and
// links, as a conversion that ends with them makes them.
inline void MakeRowsLike(const CLadderProgram& source, CLadderProgram& unit)
{
    for (const auto& from : source.m_rungs) {
        auto rung = std::make_unique<CLadderRung>(&unit);
        rung->m_nKind = from->m_nKind;
        rung->m_nRow = from->m_nRow;
        rung->m_strOutputComment = from->m_strOutputComment;
        rung->m_strLineComment = from->m_strLineComment;
        rung->m_linkFlags = from->m_linkFlags;
        for (const auto& cell : from->m_cells)
            rung->AppendCell(cell.m_nKind, cell.m_nColumn).m_strText = cell.m_strText;
        unit.m_rungs.push_back(std::move(rung));
    }
}
