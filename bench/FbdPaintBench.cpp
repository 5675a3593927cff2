// Painting the FBD window over a program of the largest capacity, 2000
// networks of an ADD box feeding a BCD box, into an image: at the top, at
// the last network, and after a mouse move over the middle, which repaints
// the whole view. One paint must fit a 16.7 ms frame; the floor is a plain
// fill of the same image in the same run.

#include "bench/FbdBenchUnit.h"

namespace {

class FbdPaint : public FbdBenchFixture {
public:
    void SetUp(benchmark::State& state) override
    {
        FbdBenchFixture::SetUp(state);
        if (m_image.isNull())
            m_image = QImage(1200, 800, QImage::Format_RGB32);
    }

    void Paint(benchmark::State& state, int32_t scrollY, bool move)
    {
        m_view->SetScrollPosition(0, scrollY);
        for (auto _ : state) {
            if (move)
                m_view->OnMouseMove({300, m_view->ScrollY() + 400}, false);
            QPainter painter(&m_image);
            CQtDrawContext dc(painter, false);
            dc.SetViewportOrg(-m_view->ScrollX(), -m_view->ScrollY());
            m_view->OnDraw(dc);
        }
        state.counters["networks"] = kFbdBenchNetworks;
        state.counters["height"] = m_view->TotalSize().cy;
    }

    QImage m_image;
};

BENCHMARK_F(FbdPaint, Floor)(benchmark::State& state)
{
    for (auto _ : state) {
        QPainter painter(&m_image);
        painter.fillRect(m_image.rect(), Qt::white);
    }
}
BENCHMARK_F(FbdPaint, AtTheTop)(benchmark::State& state) { Paint(state, 0, false); }
BENCHMARK_F(FbdPaint, AtTheEnd)(benchmark::State& state) { Paint(state, m_view->TotalSize().cy, false); }
BENCHMARK_F(FbdPaint, AfterAMouseMove)(benchmark::State& state) { Paint(state, m_view->TotalSize().cy / 2, true); }

} // namespace
