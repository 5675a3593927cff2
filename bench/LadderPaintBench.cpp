// Painting the ladder window over a unit of the largest program, about
// 16000 steps in some 2500 rungs, into an image: at the top and at the last
// row. One paint must fit a 16 ms frame.

#include "LadderBenchProject.h"
#include "app/MainFrameCore.h"
#include "app/ui/QtDrawContext.h"
#include "bench/BenchGui.h"
#include "document/QY700Doc.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderViewCore.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Builds an instruction list of about 16000 steps, turns it into a ladder project once per
// fixture, and then times repeated drawing of the view into an image of the same size as its
// client area. The cursor row picks the part that is drawn: scrolling to it happens before timing
// starts, and the scroll position then becomes the drawing origin.
std::string Element(char letter, int n)
{
    if (letter == 'X' || letter == 'Y') {
        // Writes n in octal digits read as a decimal number: 75 gives 1 * 100 + 1 * 10 + 3 = 113,
        // so X113. Three digits suffice up to n = 511; callers stay below 256, which ends at 377.
        const int octal = (n / 64) * 100 + ((n / 8) % 8) * 10 + n % 8;
        char text[8];
        std::snprintf(text, sizeof(text), "%c%03d", letter, octal);
        return text;
    }
    return letter + std::to_string(n);
}

// About 16000 steps: series and parallel contacts, comparisons, boxes,
// timers and comment rows, in rungs of one to three rows.
IlLines LargeProgram()
{
    IlLines lines;
    auto add = [&](const std::string& text, int32_t steps) {
        IlLine line;
        line.text = text;
        line.kind = GetLadderLineKind(text);
        // The steps passed in count only for instructions; another kind of line gets the fixed
        // comment steps instead.
        line.steps = line.kind == kIlInstruction ? steps : kIlCommentSteps;
        lines.push_back(line);
    };
    int steps = 0;
    // Each case adds to the total what its own lines carry, including the shared LD and AND: 4, 7,
    // 5 and 8, or 24 for four rungs. The total reaches 16000 after 2667 rungs; station lines and
    // END are not counted. Change a case's instructions and its sum together.
    for (int n = 0; steps < 16000; ++n) {
        if (n % 20 == 0) {
            add("*Station " + std::to_string(n / 20), 0);
        }
        add("LD " + Element('X', n % 256), 1);
        add("AND " + Element('M', n % 1000), 1);
        switch (n % 4) {
        case 0:
            add("OR " + Element('X', (n + 1) % 256), 1);
            add("OUT " + Element('Y', n % 256), 1);
            steps += 4;
            break;
        case 1:
            add("MOV K" + std::to_string(n) + " " + Element('D', n % 8000), 5);
            steps += 7;
            break;
        case 2:
            add("OUT " + Element('T', n % 512) + " K10", 3);
            steps += 5;
            break;
        default:
            add("AND= D" + std::to_string(n % 8000) + " K10", 5);
            add("OUT " + Element('M', 1000 + n % 1000), 1);
            steps += 8;
            break;
        }
    }
    add("END", 1);
    return lines;
}

class LadderPaint : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        // The library calls SetUp before each run of a benchmark, also while it is still finding
        // the number of rounds, so the project is built only the first time.
        if (m_unit != nullptr) {
            return;
        }
        EnsureGuiApplication();
        m_lines = LargeProgram();
        m_unit = MakeLadderBenchProject(m_frame, m_lingvar, m_lines);
        m_view = std::make_unique<RecordingLadderView>(m_frame);
        m_view->SetClientSize(1200, 800);
        m_image = QImage(1200, 800, QImage::Format_RGB32);
    }

    void Paint(benchmark::State& state, bool atEnd)
    {
        m_unit->m_nCursorRow = atEnd ? m_unit->RungCount() - 1 : 0;
        m_unit->m_nCursorColumn = 0;
        m_view->ScrollToCursor();
        for (auto _ : state) {
            QPainter painter(&m_image);
            CQtDrawContext dc(painter, false);
            // The negative offset moves the scrolled part into the image: with a vertical scroll
            // of 5000, a row at 5010 is drawn at 10.
            dc.SetViewportOrg(-m_view->ScrollX(), -m_view->ScrollY());
            m_view->OnDraw(dc);
        }
        state.counters["rows"] = m_unit->RungCount();
    }

    // Members are destroyed in reverse order: the view goes before the frame it refers to, and the
    // frame before the library its resource texts come from.
    platform::SharedLibrary m_lingvar;
    RecordingFrameCore m_frame;
    // Not owned here: it points into the document held by the frame.
    CLadderProgram* m_unit = nullptr;
    IlLines m_lines;
    std::unique_ptr<CLadderViewCore> m_view;
    QImage m_image;
};

BENCHMARK_F(LadderPaint, AtTheTop)(benchmark::State& state) { Paint(state, false); }
BENCHMARK_F(LadderPaint, AtTheLastRow)(benchmark::State& state) { Paint(state, true); }

} // namespace
