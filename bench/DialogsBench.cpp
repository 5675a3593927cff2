// The shared dialogs on the largest projects: list find of an element used
// 1000 times in 16000 steps of instruction-list and ladder programs.

#include "app/MainFrameState.h"
#include "document/ListFind.h"
#include "document/QY700Doc.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kProgramSteps = 16000;

// 8000 steps of rungs, the first 500 using D123: 500 uses per program.
IlLines HalfProgram(int first) {
    IlLines lines;
    int steps = 0;
    for (int n = first; steps < kProgramSteps / 2; ++n) {
        const bool use = n - first < 500;
        lines.push_back(IlLine{1, kIlInstruction, "LD X00" + std::to_string(n % 8), 0});
        lines.push_back(IlLine{1, kIlInstruction, "AND M" + std::to_string(n % 7000), 0});
        lines.push_back(IlLine{5, kIlInstruction, "MOV K" + std::to_string(n) + (use ? " D123" : " D1"), 0});
        lines.push_back(IlLine{1, kIlInstruction, "LD M" + std::to_string(n % 7000), 0});
        lines.push_back(IlLine{5, kIlInstruction, "MOV D3 D2", 0});
        steps += 13;
    }
    return lines;
}

struct ListFindProject {
    ListFindProject() {
        frame.m_nModelCode = 144;
        SetMainFrameState(&frame);
        doc = std::make_unique<CQY700Doc>();
        frame.m_pDoc = doc.get();
        doc->InsertProgramAt(0, "list", kProgramIl);
        doc->InsertProgramAt(1, "ladder", kProgramLadder);
        doc->GetUnit(0)->m_lines = HalfProgram(0);
        const IlLines ladderLines = HalfProgram(1);
        CIlToLadderConverter converter;
        converter.m_pLines = &ladderLines;
        converter.m_pTarget = static_cast<CLadderProgram*>(doc->GetUnit(1));
        converter.Convert();
        doc->GetUnit(1)->m_lines = ladderLines;
    }
    ~ListFindProject() { SetMainFrameState(nullptr); }

    CMainFrameState frame;
    std::unique_ptr<CQY700Doc> doc;
};

void BM_ListFind(benchmark::State& state) {
    ListFindProject project;
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = FindElementUses(*project.doc, "D123").size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["uses"] = static_cast<double>(hits);
}
BENCHMARK(BM_ListFind)->Unit(benchmark::kMillisecond);

} // namespace
