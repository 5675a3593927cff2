// Undo in the SFC window on the largest unit (bench/LargeSfcChart.h): one
// edit with the undo step it writes, and one undo read back into the
// editing chart. Each must stay under 100 ms; the autosave tick of the
// ladder of the same capacity (BM_AutosaveTickLadder16000), which the same
// run measures, is the pause the user already accepts.

#include "bench/BenchHome.h"
#include "bench/LargeSfcChart.h"
#include "document/QY700Doc.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// The chain in the current SFC program of a new project, its view on it.
class LargeSfcEditing {
public:
    LargeSfcEditing()
    {
        m_frame.AttachNewDocument(std::make_unique<CQY700Doc>(&m_frame), kProgramSfc);
        CSfcProgram& unit = *m_frame.m_pDoc->m_pCurSfc;
        m_frame.m_pDoc->EnsureIlToLadderConverter();
        largesfc::FillChain(unit, *unit.m_pIlToLadder);
        m_view.SetClientSize(1200, 800);
        m_view.OnInitialUpdate();
    }

    CSfcChart& Chart() { return *m_view.GetChart(); }
    // A step beside the chain, deleted as the Delete key does.
    void PutStep() { Chart().PutCell(kSfcStep, kSfcBranchPiece, "2000", {}, 151, 5); }
    void DeleteStep()
    {
        m_view.SelectCell(151, 5);
        m_view.OnCommand(kCmdSfcDelete);
    }
    RecordingChartView& View() { return m_view; }

private:
    BenchHome m_home;
    RecordingFrameCore m_frame;
    RecordingChartView m_view{m_frame};
};

void BM_SfcEditWithUndoStep16000(benchmark::State& state)
{
    LargeSfcEditing editing;
    for (auto _ : state) {
        state.PauseTiming();
        editing.PutStep();
        state.ResumeTiming();
        editing.DeleteStep();
    }
    if (editing.View().UndoFiles().empty()) {
        state.SkipWithError("the edit took no undo step");
        return;
    }
    state.counters["step bytes"] = static_cast<double>(std::filesystem::file_size(editing.View().UndoFiles().back()));
}
BENCHMARK(BM_SfcEditWithUndoStep16000)->Unit(benchmark::kMillisecond);

void BM_SfcUndo16000(benchmark::State& state)
{
    LargeSfcEditing editing;
    for (auto _ : state) {
        state.PauseTiming();
        editing.PutStep();
        editing.DeleteStep();
        state.ResumeTiming();
        editing.View().OnEditUndo();
        state.PauseTiming();
        if (editing.Chart().GetCell(151, 5) == nullptr) {
            state.SkipWithError("the undo did not bring the step back");
            return;
        }
        editing.View().DiscardSnapshots();
        editing.Chart().DeleteCellAt(151, 5);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SfcUndo16000)->Unit(benchmark::kMillisecond);

} // namespace
