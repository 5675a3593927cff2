#pragma once
// The FBD program of the largest capacity the FBD benchmarks work on, 2000
// networks of an ADD box feeding a BCD box, the view that lays it out,
// measuring with the fonts the paint uses on an image of its own, and the
// fixture that holds both.

#include "app/ui/QtDrawContext.h"
#include "bench/BenchGui.h"
#include "bench/BenchHome.h"
#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "fbd/FbdViewCore.h"
#include "fbd/blocks/FBDBlock.h"
#include "platform/Numbers.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

inline constexpr int kFbdBenchNetworks = 2000;

class CBenchFbdView final : public CFBDViewCore {
public:
    explicit CBenchFbdView(CMainFrameCore& frame)
        : CFBDViewCore(frame, 96), m_measureImage(1, 1, QImage::Format_RGB32), m_painter(&m_measureImage),
          m_measure(m_painter, false)
    {
    }
    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override
    {
        m_measure.SelectFont(font);
        return m_measure.GetTextExtent(text);
    }

protected:
    void InvalidateAll() override {}
    void ScrollSizesChanged() override {}
    void ScrollPositionChanged() override {}
    void CursorChanged(FbdCursor) override {}
    void ShowContextMenu(const FbdContextMenu&) override {}
    void TakeFocus() override {}

private:
    QImage m_measureImage;
    QPainter m_painter;
    mutable CQtDrawContext m_measure;
};

// The unit, current in the document; every tenth network commented, every
// third uncompiled.
inline CFBDProgram& MakeFbdBenchUnit(CQY700Doc& doc)
{
    EnsureGuiApplication();
    auto unit = std::make_shared<CFBDProgram>();
    for (int n = 0; n < kFbdBenchNetworks; ++n) {
        CFBDNetwork& network = unit->m_networks.emplace_back();
        if (n % 10 == 0)
            network.m_comments.emplace_back().SetText("network " + std::to_string(n));
        CFBDBlock& add = network.AddBlock(CreateBlockForStatement(platform::Format("ADD D%d K%d D2", n % 500, n)));
        CFBDBlock& bcd = network.AddBlock(CreateBlockForStatement(platform::Format("BCD D2 D%d", 500 + n % 500)));
        network.Connect(add, bcd, 0);
        network.m_bCompiled = n % 3 != 0;
    }
    unit->SetShowComments(1);
    doc.m_programs.push_back({kProgramFbd, unit, "fbd", 0});
    doc.m_pCurFbd = unit.get();
    return *unit;
}

// A benchmark over the unit: made once, with the program's texts, shown by
// a view of the client size.
class FbdBenchFixture : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        if (m_view != nullptr)
            return;
        if (m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so"))
            SetResourceModule(&m_lingvar);
        m_frame.m_pDoc = &m_doc;
        m_unit = &MakeFbdBenchUnit(m_doc);
        m_view = std::make_unique<CBenchFbdView>(m_frame);
        m_view->SetClientSize(1200, 800);
        m_view->AttachProgram();
    }

protected:
    BenchHome m_home;
    platform::SharedLibrary m_lingvar;
    RecordingFrameCore m_frame;
    CQY700Doc m_doc;
    CFBDProgram* m_unit = nullptr;
    std::unique_ptr<CBenchFbdView> m_view;
};
