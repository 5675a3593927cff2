// The shared dialogs on the largest projects: list find of an element used
// 1000 times in 16000 steps of instruction-list and ladder programs; the
// used-element list of a project whose every element is commented, filled
// for D (8512 rows) and M (8192), and one type switch (save and fill).

#include "app/MainFrameState.h"
#include "document/ListFind.h"
#include "document/QY700Doc.h"
#include "document/UsedElementList.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/CommentStore.h"
#include "tests/support/RecordingFrame.h"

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

    RecordingFrameState frame;
    std::unique_ptr<CQY700Doc> doc;
};

void BM_ListFind(benchmark::State& state) {
    ListFindProject project;
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = FindElementUses(project.frame, "D123").size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["uses"] = static_cast<double>(hits);
}
BENCHMARK(BM_ListFind)->Unit(benchmark::kMillisecond);

// Every row of the D and M lists of the larger models commented.
struct CommentedProject {
    CommentedProject() {
        constexpr int kTypeM = 2;
        constexpr int kTypeD = 6;
        for (int n = 0; n < 8512; ++n) {
            store.SetCommentById(kTypeD, n, "pressure of line " + std::to_string(n));
            if (n < 7680 || n >= 8000) {
                store.SetCommentById(kTypeM, n, "relay of step " + std::to_string(n));
            }
        }
    }
    RecordingFrameState frame;
    CCommentStore store;
};

void BM_UsedElementList(benchmark::State& state) {
    CommentedProject project;
    CUsedElementListModel model(project.frame);
    model.m_pComments = &project.store;
    const int32_t type = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        if (type < 0) {
            state.PauseTiming();
            model.m_nType = 6;
            model.FillList(6);
            state.ResumeTiming();
            model.OnTypeChange(2);  // save the D rows, fill M
        } else {
            model.m_nType = type;
            model.FillList(type);
        }
        benchmark::DoNotOptimize(model.m_list.GetRowCount());
    }
    state.counters["rows"] = model.m_list.GetRowCount();
}
// D fill, M fill, and the switch from D to M.
BENCHMARK(BM_UsedElementList)->Arg(6)->Arg(2)->Arg(-1)->Unit(benchmark::kMillisecond);

} // namespace
