// Laying out and drawing 2000 standard FBD boxes in 200 chains of ten, each
// fanning out into two branches, into a recording context: each must fit a
// 16 ms frame. The floor is the recording of the same primitives alone.

#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/OperationBox.h"
#include "tests/support/RecordingDrawContext.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kChains = 200;
// BoxChains depends on this being ten: its type table has ten entries indexed up to this length,
// and its link indices are written out by hand, so change all three together.
constexpr int kChainLength = 10;
constexpr double kFrameMs = 16.0;

// b0 -> b1 -> b2, which feeds both b3 -> b4 -> b5 and b6 -> b7 -> b8 -> b9.
class BoxChains {
public:
    BoxChains()
    {
        const int typeIds[] = {20, 10, 62, 18, 23, 72, 159, 25, 134, 193};
        for (int c = 0; c < kChains; ++c) {
            const std::size_t first = m_blocks.size();
            for (int k = 0; k < kChainLength; ++k) {
                std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(typeIds[k]);
                // The flags are cleared before the two operands are set. Operand indices 0 and 100
                // get device names 1000 apart: box 4 of chain 3 gets D34 and D1034.
                block->SetAllOperandFlags(0);
                block->SetOperand("D" + std::to_string(c * 10 + k), 0);
                block->SetOperand("D" + std::to_string(c * 10 + k + 1000), 100);
                m_blocks.push_back(std::move(block));
            }
            // Stores the connection at both ends as plain pointers. The boxes are owned by
            // m_blocks through unique_ptr, so these pointers, and those in m_heads, stay valid
            // while the vector grows.
            const auto link = [&](int from, int to) {
                CFBDBlock* source = m_blocks[first + static_cast<std::size_t>(from)].get();
                CFBDBlock* target = m_blocks[first + static_cast<std::size_t>(to)].get();
                target->m_pInput = source;
                source->m_outputs.push_back(target);
            };
            for (int k : {0, 1, 3, 4, 6, 7, 8}) {
                link(k, k + 1);
            }
            link(2, 6);
            m_heads.push_back(m_blocks[first].get());
        }
    }

    // Works in three passes over state kept in the boxes: clear the marks of an earlier run,
    // compute heights from the boxes without outputs, then place each chain from its head.
    // Clearing first lets the benchmark call this repeatedly on the same boxes.
    void Layout()
    {
        for (const auto& block : m_blocks) {
            block->m_bLaidOut = block->m_bVisited = block->m_bProbed = 0;
        }
        for (const auto& block : m_blocks) {
            // Starts at zero for each box and is dropped after the call.
            int32_t height = 0;
            if (block->m_outputs.empty()) {
                block->ComputeChainHeight(false, height);
            }
        }
        int32_t top = 0;
        for (CFBDBlock* head : m_heads) {
            int32_t x = 0;
            // Starting at top means a chain that leaves bottom unchanged still moves the next one
            // down by 15; a bottom of 100 puts the next chain at 115.
            int32_t bottom = top;
            int32_t right = 0;
            head->Layout(x, top, bottom, right, false, false);
            top = bottom + 15;
        }
    }

    void Draw(CDrawContext& dc)
    {
        for (const auto& block : m_blocks) {
            block->Draw(dc);
        }
    }

private:
    std::vector<std::unique_ptr<CFBDBlock>> m_blocks;
    std::vector<CFBDBlock*> m_heads;
};

void ReportFrame(benchmark::State& state)
{
    state.counters["boxes"] = kChains * kChainLength;
    state.counters["frame_ms"] = kFrameMs;
}

void BM_FbdBoxesLayout(benchmark::State& state)
{
    BoxChains chains;
    for (auto _ : state) {
        chains.Layout();
    }
    ReportFrame(state);
}
BENCHMARK(BM_FbdBoxesLayout)->Unit(benchmark::kMillisecond);

void BM_FbdBoxesDraw(benchmark::State& state)
{
    BoxChains chains;
    // Layout runs once, outside the timed loop, so only the drawing is measured.
    chains.Layout();
    CRecordingDrawContext dc;
    for (auto _ : state) {
        // Without this the recording would grow with each iteration, and the ops counter would no
        // longer be the count of one pass.
        dc.Clear();
        chains.Draw(dc);
    }
    state.counters["ops"] = static_cast<double>(dc.Ops().size());
    ReportFrame(state);
}
BENCHMARK(BM_FbdBoxesDraw)->Unit(benchmark::kMillisecond);

// The floor: the same primitives recorded straight, each pen and font
// selected where it changes.
void BM_FbdBoxesDrawFloor(benchmark::State& state)
{
    BoxChains chains;
    chains.Layout();
    CRecordingDrawContext recorded;
    chains.Draw(recorded);
    // The replay needs a second context, because clearing the recorded one would empty the list
    // being read.
    CRecordingDrawContext dc;
    for (auto _ : state) {
        dc.Clear();
        for (const DrawOp& op : recorded.Ops()) {
            if (!(op.pen == dc.GetPen())) {
                dc.SelectPen(op.pen);
            }
            if (!(op.font == dc.GetFont())) {
                dc.SelectFont(op.font);
            }
            dc.SetTextColor(op.textColor);
            switch (op.kind) {
            case DrawOp::Kind::Line:
                dc.Line(op.points[0].x, op.points[0].y, op.points[1].x, op.points[1].y);
                break;
            case DrawOp::Kind::Rectangle:
                dc.Rectangle(op.rect);
                break;
            // Every kind other than Line and Rectangle is replayed as text, so a new kind of
            // operation needs its own case.
            default:
                dc.DrawText(op.rect, op.text, op.format);
                break;
            }
        }
    }
    state.counters["ops"] = static_cast<double>(dc.Ops().size());
    ReportFrame(state);
}
BENCHMARK(BM_FbdBoxesDrawFloor)->Unit(benchmark::kMillisecond);

} // namespace
