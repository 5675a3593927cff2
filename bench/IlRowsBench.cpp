// Rebuilding every row of the instruction-list view over a unit of the
// largest program, 16000 steps with comments shown (a line comment every
// ten rungs, element comments on a third of the operands), with the table
// model's reset. A rebuild must fit well within a 16.7 ms frame.

#include "app/MainFrameCore.h"
#include "bench/BenchGui.h"
#include "document/QY700Doc.h"
#include "il/BooleanViewCore.h"
#include "il/ui/BooleanView.h"
#include "platform/SharedLibrary.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"


#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The core view with its table model reset after every rebuild.
class ModelledView : public RecordingBooleanView {
public:
    explicit ModelledView(CMainFrameCore& frame) : RecordingBooleanView(frame), m_model(*this) {}

protected:
    void RowsChanged(int32_t) override { m_model.Reset(); }

private:
    CBooleanRowModel m_model;
};

class IlRows : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        if (m_view != nullptr)
            return;
        EnsureGuiApplication();
        m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so");
        SetResourceModule(&m_lingvar);
        SetMainFrameState(&m_frame);
        m_frame.AttachNewDocument(std::make_unique<CQY700Doc>(&m_frame), kProgramIl);
        CBooleanProgram* unit = m_frame.m_pDoc->GetCurrentIlProgram();
        CCommentStore& comments = *m_frame.m_pDoc->GetCommentStore();
        const CBooleanParser& parser = *CBooleanParser::GetInstance();
        IlLines& lines = unit->m_lines;
        lines.clear();
        const auto add = [&](const std::string& text) {
            lines.push_back(IlLine{parser.GetStepCount(text), kIlInstruction, text, 0});
            return lines.back().steps;
        };
        int32_t steps = 0;
        for (int n = 0; steps < 16000; ++n) {
            if (n % 10 == 0)
                lines.push_back(IlLine{kIlCommentSteps, kIlLineComment, "*Station " + std::to_string(n / 10), 0});
            const std::string m = "M" + std::to_string(n % 1000);
            const std::string d = "D" + std::to_string(n % 8000);
            if (n % 3 == 0) {
                comments.SetComment(m, "relay " + std::to_string(n));
                comments.SetComment(d, "word " + std::to_string(n));
            }
            steps += add("LD " + m);
            steps += add("MOV K" + std::to_string(n) + " " + d);
        }
        unit->m_bShowComments = 1;
        unit->m_pComments = &comments;
        unit->RefreshElementComments();
        m_view = std::make_unique<ModelledView>(m_frame);
        m_steps = steps;
    }

    platform::SharedLibrary m_lingvar;
    RecordingFrameCore m_frame;
    std::unique_ptr<ModelledView> m_view;
    int32_t m_steps = 0;
};

BENCHMARK_F(IlRows, RebuildAllRowsWithComments)(benchmark::State& state)
{
    for (auto _ : state)
        m_view->RefreshRows(0, 0);
    state.counters["rows"] = m_view->RowCount();
    state.counters["steps"] = m_steps;
}

} // namespace
