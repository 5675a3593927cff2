// The autosave tick of a project whose ladder program has the largest
// capacity, 16000 steps: the pause the user feels every five minutes.
// The copy goes to a data folder of the benchmark's own.

#include "app/MainFrameCore.h"
#include "bench/LargeLadder.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "tests/support/RecordingFrame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class AutosaveFrame : public RecordingFrameCore {};

void BM_AutosaveTickLadder16000(benchmark::State& state)
{
    std::string home = (std::filesystem::temp_directory_path() / "vantor-bench-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string previous = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    {
        AutosaveFrame frame;
        SetMainFrameState(&frame);
        frame.m_nModelCode = 144;  // 16000 steps
        CQY700Doc doc(&frame);
        doc.InsertProgramAt(0, "main", kProgramLadder);
        doc.m_programs[0].pUnit = LargeLadderUnit();
        doc.SelectProgram(0);
        frame.m_pDoc = &doc;
        // Compiled, as a program of that size is: its lines are saved too.
        doc.CompileCurrentProgram();
        frame.OnRecoveryCheck();
        // The pause is the tick; the copy goes to disk on the writer's
        // thread while the user works on. The session's first tick finds
        // the buffer for the bytes; the ticks every five minutes after it
        // are the ones measured.
        frame.RunAutosaveTick();
        frame.WaitForAutosaveCopy();
        for (auto _ : state) {
            frame.RunAutosaveTick();
            state.PauseTiming();
            frame.WaitForAutosaveCopy();
            state.ResumeTiming();
        }
        frame.EndAutosave();
        frame.m_pDoc = nullptr;
        SetMainFrameState(nullptr);
    }
    if (saved != nullptr) {
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_AutosaveTickLadder16000)->Unit(benchmark::kMillisecond);

void BM_SerializeLadder16000(benchmark::State& state)
{
    RecordingFrameState frame;
    SetMainFrameState(&frame);
    frame.m_nModelCode = 144;
    CQY700Doc doc;
    doc.InsertProgramAt(0, "main", kProgramLadder);
    doc.m_programs[0].pUnit = LargeLadderUnit();
    doc.SelectProgram(0);
    frame.m_pDoc = &doc;
    doc.CompileCurrentProgram();
    const ProjectSettings settings = ProjectSettings::CaptureFrom(frame);
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        doc.WriteProject(settings, bytes);
        benchmark::DoNotOptimize(bytes.data());
        state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    }
    frame.m_pDoc = nullptr;
    SetMainFrameState(nullptr);
}
BENCHMARK(BM_SerializeLadder16000)->Unit(benchmark::kMillisecond);

} // namespace
