// Painting the SFC chart window over a full chart, every one of the 306 x
// 16 places holding a symbol, into an image: at the top and at the last
// row. One paint must fit a 16 ms frame; LadderPaint/AtTheTop is the
// ladder window's paint of the largest program in the same run.

#include "app/MainFrameCore.h"
#include "app/ui/QtDrawContext.h"
#include "bench/BenchGui.h"
#include "document/QY700Doc.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

class SfcPaint : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        if (m_view != nullptr) {
            return;
        }
        EnsureGuiApplication();
        m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so");
        SetResourceModule(&m_lingvar);
        m_frame.AttachNewDocument(std::make_unique<CQY700Doc>(&m_frame), kProgramSfc);
        m_view = std::make_unique<RecordingChartView>(m_frame);
        CSfcChart& chart = *m_view->GetChart();
        // Steps on the step rows, transitions below them, vertical lines below those.
        int32_t step = 10;
        for (int32_t row = 1; row <= kSfcMaxRows; ++row) {
            for (int32_t column = 1; column <= kSfcMaxColumns; ++column) {
                const int32_t phase = (row - 1) % 3;
                const int32_t kind = phase == 0 ? kSfcStep : phase == 1 ? kSfcTransition : kSfcVertical;
                chart.PutCell(kind, kSfcBranchPiece, kind == kSfcVertical ? "" : std::to_string(step++), "", row,
                              column);
            }
        }
        m_view->SetClientSize(1200, 800);
        m_image = QImage(1200, 800, QImage::Format_RGB32);
    }

    void Paint(benchmark::State& state, bool atEnd)
    {
        m_view->SetScrollPosition(0, atEnd ? m_view->TotalSize().cy - 800 : 0);
        for (auto _ : state) {
            QPainter painter(&m_image);
            CQtDrawContext dc(painter, false);
            dc.SetViewportOrg(-m_view->ScrollX(), -m_view->ScrollY());
            m_view->OnDraw(dc);
        }
        state.counters["cells"] = kSfcMaxRows * kSfcMaxColumns;
    }

    platform::SharedLibrary m_lingvar;
    RecordingFrameCore m_frame;
    std::unique_ptr<RecordingChartView> m_view;
    QImage m_image;
};

BENCHMARK_F(SfcPaint, AtTheTop)(benchmark::State& state) { Paint(state, false); }
BENCHMARK_F(SfcPaint, AtTheBottom)(benchmark::State& state) { Paint(state, true); }

} // namespace
