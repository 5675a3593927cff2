// The shared dialogs on the largest projects: list find of an element used
// 1000 times in 16000 steps of instruction-list and ladder programs (and
// with twice the steps, and twice the uses), against its floor, a copy of
// the texts it reads, within 10 times that; the used-element list of a
// project whose every element is commented, filled for D (8512 rows) and M
// (8192), and one type switch (save and fill).

#include "app/MainFrameState.h"
#include "bench/ProjectTexts.h"
#include "document/ListFind.h"
#include "document/QY700Doc.h"
#include "document/UsedElementList.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/CommentStore.h"
#include "tests/support/ListFindProgram.h"
#include "tests/support/RecordingFrame.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kProgramSteps = 16000;

// Half the steps and half the uses in each of the two programs.
struct ListFindProject {
    ListFindProject(int steps, int uses) {
        frame.m_nModelCode = 144;
        SetMainFrameState(&frame);
        doc = std::make_unique<CQY700Doc>();
        frame.m_pDoc = doc.get();
        doc->InsertProgramAt(0, "list", kProgramIl);
        doc->InsertProgramAt(1, "ladder", kProgramLadder);
        doc->GetUnit(0)->m_lines = ListFindProgram(0, steps / 2, uses / 2);
        const IlLines ladderLines = ListFindProgram(1, steps / 2, uses / 2);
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

// Steps of the project, uses of D123.
void ListFindArguments(benchmark::internal::Benchmark* b) {
    b->Args({kProgramSteps, 1000})->Args({2 * kProgramSteps, 1000})->Args({kProgramSteps, 2000});
}

void BM_ListFind(benchmark::State& state) {
    ListFindProject project(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = FindElementUses(project.frame, "D123").size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["uses"] = static_cast<double>(hits);
}
BENCHMARK(BM_ListFind)->Apply(ListFindArguments)->Unit(benchmark::kMillisecond);

void BM_ListFindFloor(benchmark::State& state) {
    ListFindProject project(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::vector<std::string> texts = CopyProjectTexts(*project.doc);
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_ListFindFloor)->Apply(ListFindArguments)->Unit(benchmark::kMillisecond);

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
