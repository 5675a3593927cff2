// A project of the largest capacity, 16000 steps in two instruction-list
// programs: saved to and loaded from the project file, compiled and
// checked as one program.

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "platform/Paths.h"
#include "program/BooleanProgram.h"
#include "tests/support/RecordingFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kProgramSteps = 16000;

// Rungs of contacts and a move, half the steps in a program; in the
// own-output project each rung also drives an output of its own, which the
// double-output check has to tell from every output before it.
enum class Rungs { Plain, OwnOutputs };

void FillProgram(CPlcProgram& unit, int first, int64_t programSteps, Rungs rungs)
{
    int steps = 0;
    for (int n = first; steps < programSteps / 2; ++n) {
        unit.AppendLine(kIlInstruction, 1, "LD X00" + std::to_string(n % 8));
        unit.AppendLine(kIlInstruction, 1, "AND M" + std::to_string(n % 7000));
        // Past the 7680 relays the outputs go on in the step relays.
        if (rungs == Rungs::OwnOutputs)
            unit.AppendLine(kIlInstruction, 1, n < 7680 ? "OUT M" + std::to_string(n) : "OUT S" + std::to_string(n - 7680));
        unit.AppendLine(kIlInstruction, 5, "MOV K4X000 D" + std::to_string(n % 8000));
        steps += rungs == Rungs::OwnOutputs ? 8 : 7;
    }
}

struct LargeProject {
    explicit LargeProject(int64_t steps = kProgramSteps, Rungs rungs = Rungs::OwnOutputs)
    {
        frame.m_nModelCode = 144;  // 16000 steps
        SetMainFrameState(&frame);
        doc = std::make_unique<CQY700Doc>();
        frame.m_pDoc = doc.get();
        doc->InsertProgramAt(0, "main", kProgramIl);
        doc->InsertProgramAt(1, "second", kProgramIl);
        FillProgram(*doc->GetUnit(0), 0, steps, rungs);
        // The second program's rungs number on after the first's.
        FillProgram(*doc->GetUnit(1), static_cast<int>(doc->GetUnit(0)->m_lines.size() / (rungs == Rungs::OwnOutputs ? 4 : 3)), steps, rungs);
        doc->GetUnit(1)->AppendLine(kIlInstruction, 1, "END");
        doc->SelectProgram(0);
        path = platform::UserFolder() + "bench-project.rnx";
    }
    ~LargeProject()
    {
        std::remove(path.c_str());
        SetMainFrameState(nullptr);
    }

    RecordingFrameState frame;
    std::unique_ptr<CQY700Doc> doc;
    std::string path;
};

void BM_ProjectSave(benchmark::State& state)
{
    LargeProject project;
    for (auto _ : state)
        benchmark::DoNotOptimize(project.doc->SaveProject(project.path));
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);

void BM_ProjectLoad(benchmark::State& state)
{
    LargeProject project;
    project.doc->SaveProject(project.path);
    for (auto _ : state) {
        CQY700Doc doc;
        benchmark::DoNotOptimize(doc.LoadProject(project.path));
    }
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond);

void BM_CompileAllAndCheck(benchmark::State& state)
{
    LargeProject project(state.range(0), static_cast<Rungs>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(project.doc->CompileAll());
        benchmark::DoNotOptimize(project.doc->CheckProgramList(project.doc->m_programs));
    }
}

// The floor of compile-all and check: a copy of the lines of both programs.
void BM_CompileAllAndCheckFloor(benchmark::State& state)
{
    LargeProject project(state.range(0), static_cast<Rungs>(state.range(1)));
    for (auto _ : state) {
        IlLines first = project.doc->GetUnit(0)->m_lines;
        IlLines second = project.doc->GetUnit(1)->m_lines;
        benchmark::DoNotOptimize(first.data());
        benchmark::DoNotOptimize(second.data());
    }
}

// Arguments: steps, then 0 for plain rungs or 1 for rungs driving outputs of their own.
void CheckArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"steps", "own_outputs"});
    for (const int64_t steps : {int64_t{kProgramSteps}, int64_t{4 * kProgramSteps}})
        for (const Rungs rungs : {Rungs::Plain, Rungs::OwnOutputs})
            bench->Args({steps, static_cast<int64_t>(rungs)});
}
BENCHMARK(BM_CompileAllAndCheck)->Apply(CheckArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAllAndCheckFloor)->Apply(CheckArguments)->Unit(benchmark::kMillisecond);

} // namespace
