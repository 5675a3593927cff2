// What a program draws around its blocks: the bands of uncompiled and
// selected networks, the comment rows, the wires, and only the networks in
// view.

#include <gtest/gtest.h>

#include "tests/fbd/FbdTestKit.h"
#include "tests/support/RecordingDrawContext.h"

#include "fbd/FbdViewContext.h"

namespace {

TEST(FbdDraw, BandsCommentsAndWires)
{
    CFBDProgram unit;
    CFBDNetwork& network = unit.m_networks.emplace_back();
    network.m_comments.emplace_back().SetText("start here");
    AddTestChain(network, {"LD X000", "OUT Y000"});
    network.m_bCompiled = 0;
    network.m_comments[0].m_bSelected = 1;
    network.m_bHasSelection = 1;
    unit.SetShowComments(1);
    unit.Relayout();

    CFbdFixedViewContext view;
    CRecordingDrawContext dc;
    unit.Draw(dc, view);

    const int32_t rowsTop = network.GetTop() + network.GetCommentAreaHeight();
    const DrawRect rows{50, rowsTop, 1000, rowsTop + network.GetBlockAreaHeight() + 15};
    const auto rectangles = dc.OpsOf(DrawOp::Kind::Rectangle);
    const auto hasRect = [&](const DrawRect& rect, DrawColor color) {
        return std::any_of(rectangles.begin(), rectangles.end(),
                           [&](const DrawOp& op) { return op.rect == rect && op.brush.color == color; });
    };
    EXPECT_TRUE(hasRect(rows, CFbdFixedViewContext::kUncompiledColor));
    EXPECT_TRUE(hasRect({50, 0, 1000, 18}, CFbdFixedViewContext::kSelectionColor));
    // The network itself is not selected: no selected band over its rows.
    EXPECT_FALSE(hasRect(rows, CFbdFixedViewContext::kSelectionColor));

    const DrawOp* comment = dc.FindText("start here");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->textColor, Rgb(0, 128, 128));
    EXPECT_EQ(comment->rect, (DrawRect{50, 0, 1000, 18}));

    // The wire, from the coil's input back to the contact's output.
    CFBDWire& wire = network.m_wires[0];
    wire.UpdateRoute();
    EXPECT_TRUE(dc.HasLine(wire.m_route[3], wire.m_route[0]));
    EXPECT_TRUE(dc.HasLine(wire.m_route[1], wire.m_route[2]));

    // Printing draws no selection; a selected wire takes the selected pen.
    CRecordingDrawContext paper(CRecordingDrawContext::PrinterDevice());
    wire.m_bSelected = 1;
    unit.Draw(paper, view);
    const auto printed = paper.OpsOf(DrawOp::Kind::Rectangle);
    EXPECT_FALSE(std::any_of(printed.begin(), printed.end(),
                             [](const DrawOp& op) { return op.brush.color == CFbdFixedViewContext::kSelectionColor; }));
    const auto lines = paper.OpsOf(DrawOp::Kind::Line);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const DrawOp& op) {
        return op.pen == view.GetSelectedBoxPen() && op.points[0] == wire.m_route[3];
    }));
}

TEST(FbdDraw, OnlyTheNetworksInView)
{
    CFBDProgram unit;
    for (int n = 0; n < 3; ++n)
        unit.m_networks.emplace_back().m_comments.emplace_back().SetText("net" + std::to_string(n));
    unit.SetShowComments(1);
    unit.Relayout();
    CFbdFixedViewContext view;
    const int32_t second = unit.m_networks[1].GetTop();
    view.m_visible = {0, second + 20, 1000, second + 30};
    CRecordingDrawContext dc;
    unit.Draw(dc, view);
    EXPECT_EQ(dc.FindText("net0"), nullptr);
    EXPECT_NE(dc.FindText("net1"), nullptr);
    EXPECT_EQ(dc.FindText("net2"), nullptr);
}

} // namespace
