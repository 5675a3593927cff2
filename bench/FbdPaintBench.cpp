// Painting the FBD window over a program of the largest capacity, the
// 16000-step ladder unit's list converted to FBD, into an image: at
// the top, at the last network, and after a mouse move over the middle,
// which repaints the whole view. One paint must fit a 16.7 ms frame; the
// floor is a plain fill of the same image in the same run.

#include "app/ui/QtDrawContext.h"
#include "bench/BenchGui.h"
#include "bench/LargeFbd.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "tests/support/RecordingFbdView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The view measuring with the fonts the paint uses, on an image of its own;
// the paint is all it is measured for, no editor and no dialog opens.
class CBenchFbdView final : public RecordingFbdView {
public:
    explicit CBenchFbdView(CMainFrameCore& frame)
        : RecordingFbdView(frame), m_measureImage(1, 1, QImage::Format_RGB32), m_painter(&m_measureImage),
          m_measure(m_painter, false)
    {
    }
    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override
    {
        m_measure.SelectFont(font);
        return m_measure.GetTextExtent(text);
    }

private:
    QImage m_measureImage;
    QPainter m_painter;
    mutable CQtDrawContext m_measure;
};

class FbdPaint : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        if (m_document != nullptr)
            return;
        EnsureGuiApplication();
        m_document = std::make_unique<LargeFbdDocument>();
        if (m_document->Unit() == nullptr) {
            m_failure = LargeFbdDocument::kFailure;
            return;
        }
        m_document->Unit()->SetShowComments(1);
        m_view = std::make_unique<CBenchFbdView>(m_document->Frame());
        m_view->SetClientSize(1200, 800);
        m_view->AttachProgram();
        m_image = QImage(1200, 800, QImage::Format_RGB32);
    }

    // `at` is the scroll position as a part of the drawing's height.
    void Paint(benchmark::State& state, double at, bool move)
    {
        if (!m_failure.empty()) {
            state.SkipWithError(m_failure.c_str());
            return;
        }
        m_view->SetScrollPosition(0, static_cast<int32_t>(at * m_view->TotalSize().cy));
        for (auto _ : state) {
            if (move)
                m_view->OnMouseMove({300, m_view->ScrollY() + 400}, false);
            QPainter painter(&m_image);
            CQtDrawContext dc(painter, false);
            dc.SetViewportOrg(-m_view->ScrollX(), -m_view->ScrollY());
            m_view->OnDraw(dc);
        }
        state.counters["networks"] = static_cast<double>(m_document->Unit()->m_networks.size());
        state.counters["height"] = m_view->TotalSize().cy;
    }

    std::unique_ptr<LargeFbdDocument> m_document;
    std::unique_ptr<CBenchFbdView> m_view;
    QImage m_image;
    std::string m_failure;
};

BENCHMARK_F(FbdPaint, Floor)(benchmark::State& state)
{
    if (!m_failure.empty()) {
        state.SkipWithError(m_failure.c_str());
        return;
    }
    for (auto _ : state) {
        QPainter painter(&m_image);
        painter.fillRect(m_image.rect(), Qt::white);
    }
}
BENCHMARK_F(FbdPaint, AtTheTop)(benchmark::State& state) { Paint(state, 0.0, false); }
BENCHMARK_F(FbdPaint, AtTheEnd)(benchmark::State& state) { Paint(state, 1.0, false); }
BENCHMARK_F(FbdPaint, AfterAMouseMove)(benchmark::State& state) { Paint(state, 0.5, true); }

} // namespace
