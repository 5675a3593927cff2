// Editing the largest ladder program (3557 rows; its body in the project
// file is about 94 MB, nearly all of it the zeros of padded texts): one
// edit, a contact placed with the mouse, its undo step included; undo and
// redo; what the 17 undo steps take on disk; and the peak memory of an
// edit above the document. Each must answer within one display frame,
// 16.7 ms. The floor is the least an undo step can cost: the unit's packed
// content compressed in memory.

#include "bench/BenchHome.h"
#include "bench/LargeLadderProject.h"
#include "bench/MemoryFigures.h"
#include "ladder/LadderInputModel.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderSnapshot.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingViews.h"

#include <benchmark/benchmark.h>
#include <zstd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A view whose input dialog answers X001 and X002 by turns, so that every
// edit changes the unit.
class EditingView : public RecordingLadderView {
public:
    using RecordingLadderView::RecordingLadderView;

protected:
    bool RunInputDialog(CLadderInputModel& model) override
    {
        model.m_strStatement = m_bSecond ? "X002" : "X001";
        m_bSecond = !m_bSecond;
        return model.OnOK();
    }

private:
    bool m_bSecond = false;
};

// The project, its view laid out as a paint leaves it, and a place to edit.
class LargeLadderEditing {
public:
    LargeLadderEditing()
    {
        m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so");
        SetResourceModule(&m_lingvar);
        m_view = std::make_unique<EditingView>(m_project.frame);
        m_view->SetClientSize(1200, 800);
        m_view->OnInitialUpdate();
        CLadderProgram& unit = m_project.Unit();
        m_view->LayoutRows(unit.m_bShowElementComments, unit.m_bShowLineComments, unit.m_bShowOutputComments);
    }
    ~LargeLadderEditing()
    {
        m_view.reset();
        SetResourceModule(nullptr);
    }

    // The first contact of a coil rung in the middle of the unit, clicked
    // with the contact tool.
    void PlaceContact()
    {
        constexpr int32_t kRow = 1800;
        m_view->SetTool(1);
        const int32_t x = static_cast<int32_t>(1.3 * 73) + 36;
        m_view->OnLButtonDown(x, m_project.Unit().GetRung(kRow)->m_nTop + 20);
        m_view->OnLButtonUp();
    }

    double UndoFilesMegabytes() const
    {
        std::uintmax_t bytes = 0;
        for (const std::string& path : m_view->UndoFiles())
            bytes += std::filesystem::file_size(path);
        return static_cast<double>(bytes) / 1e6;
    }

    CLadderProgram& Unit() { return m_project.Unit(); }
    EditingView& View() { return *m_view; }

private:
    BenchHome m_home;
    platform::SharedLibrary m_lingvar;
    LargeLadderProject m_project;
    std::unique_ptr<EditingView> m_view;
};

void BM_LadderEditPlaceContact(benchmark::State& state)
{
    LargeLadderEditing editing;
    for (auto _ : state)
        editing.PlaceContact();
    state.counters["undo_steps"] = static_cast<double>(editing.View().UndoFiles().size());
    state.counters["rows"] = editing.Unit().RungCount();
    state.counters["body_MB"] = static_cast<double>(editing.View().BodyBytes().size()) / 1e6;
}
BENCHMARK(BM_LadderEditPlaceContact)->Unit(benchmark::kMillisecond);

// Undo (0) or redo (1) of one edit; the other is made untimed between.
void BM_LadderUndoRedo(benchmark::State& state)
{
    const bool redo = state.range(0) != 0;
    LargeLadderEditing editing;
    editing.PlaceContact();
    EditingView& view = editing.View();
    for (auto _ : state) {
        if (redo) {
            state.PauseTiming();
            view.OnEditUndo();
            state.ResumeTiming();
            view.OnEditRedo();
        } else {
            view.OnEditUndo();
            state.PauseTiming();
            view.OnEditRedo();
            state.ResumeTiming();
        }
    }
    if (view.UndoFiles().size() != 1 || !view.RedoFiles().empty())
        state.SkipWithError("a step was lost");
}
BENCHMARK(BM_LadderUndoRedo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: the packed content of the unit compressed in memory.
void BM_LadderUndoStepFloor(benchmark::State& state)
{
    LargeLadderProject project;
    const std::vector<uint8_t> packed = PackLadderBody(project.Unit());
    std::vector<uint8_t> compressed(ZSTD_compressBound(packed.size()));
    std::size_t size = 0;
    for (auto _ : state) {
        size = ZSTD_compress(compressed.data(), compressed.size(), packed.data(), packed.size(), 1);
        benchmark::DoNotOptimize(compressed.data());
    }
    state.counters["packed_MB"] = static_cast<double>(packed.size()) / 1e6;
    state.counters["compressed_MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_LadderUndoStepFloor)->Unit(benchmark::kMillisecond);

// Seventeen edits: the undo steps kept on disk, which must stay under 20 MB.
void BM_LadderSeventeenUndoSteps(benchmark::State& state)
{
    LargeLadderEditing editing;
    for (auto _ : state) {
        for (int i = 0; i < 17; ++i)
            editing.PlaceContact();
    }
    state.counters["undo_steps"] = static_cast<double>(editing.View().UndoFiles().size());
    state.counters["disk_MB"] = editing.UndoFilesMegabytes();
}
BENCHMARK(BM_LadderSeventeenUndoSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

// The peak of one edit above the document and its view, in a process of
// its own; it must stay within 8 MB.
void BM_LadderEditPeak(benchmark::State& state)
{
    MemoryFigures figures;
    for (auto _ : state) {
        figures = MeasureCall([] { return std::make_unique<LargeLadderEditing>(); },
                              [](LargeLadderEditing& editing) {
                                  editing.PlaceContact();
                                  return 0L;
                              });
    }
    ReportMemory(state, figures);
}
BENCHMARK(BM_LadderEditPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
