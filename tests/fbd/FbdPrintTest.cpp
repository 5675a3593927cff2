// The FBD print without a printer: the page geometry of a device and its
// margins, the grid of pages the diagram covers, which pages print and
// their labels, and the pages drawn on a recording context with the
// drawing's origin moved, the unit left as it stood.

#include "fbd/FbdPrint.h"

#include "app/PrintSettings.h"
#include "document/DocumentTexts.h"
#include "tests/fbd/FbdTestKit.h"
#include "tests/fbd/FbdViewKit.h"
#include "tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>

namespace {

// A block 100 wide and, with block comments, 240 high wherever it stands.
class CSizedBlock : public CTestBlock {
public:
    using CTestBlock::CTestBlock;
    int32_t ComputeWidth() override
    {
        m_nWidth = 100;
        return m_nWidth;
    }
};

// One network of the width and bottom, blocks at the points.
void AddNetwork(CFBDProgram& unit, int32_t width, int32_t height, const std::vector<DrawPoint>& blocks)
{
    CFBDNetwork& network = unit.m_networks.emplace_back();
    network.m_nWidth = width;
    network.m_nBlockHeight = height;
    for (const DrawPoint& at : blocks) {
        CFBDBlock& block = network.AddBlock(std::make_unique<CSizedBlock>("B"));
        block.m_nX = at.x;
        block.m_nY = at.y;
        block.m_nHeight = 180;
    }
}

std::vector<std::string> Labels(const FbdPageGrid& grid)
{
    std::vector<std::string> labels;
    int32_t column = 0;
    int32_t row = 0;
    for (int32_t page = 1; grid.Locate(page, column, row); ++page)
        labels.push_back(FbdPageLabel(column, row));
    return labels;
}

TEST(FbdPrintGeometry, A4WithMarginsOf15MillimetresLeavesABandOf5And180By257)
{
    PrintSettings settings;
    const FbdPageGeometry a4 = MeasureFbdPage(CRecordingDrawContext::PrinterDevice(600), settings);
    EXPECT_EQ(a4.nBandMm, 5);
    EXPECT_EQ(a4.nPrintWidthMm, 180);
    EXPECT_EQ(a4.nPrintHeightMm, 257);
    EXPECT_EQ(a4.nViewportWidth, 4251);
    EXPECT_EQ(a4.nViewportHeight, 6070);
    EXPECT_EQ(a4.nLeftOffset, 354);
    EXPECT_EQ(a4.nTopOffset, 472);  // the top margin and the band

    // The isotropic page: as wide as the window, the height by the same scale.
    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice(600));
    SetUpFbdPage(dc, a4);
    EXPECT_EQ(dc.DeviceToLogicalX(a4.nViewportWidth), kFbdPrintWindowWidth);
    EXPECT_NEAR(dc.DeviceToLogicalY(a4.nViewportHeight), 6070.0 * 950 / 4251, 1.0);

    // Margins that leave no room print as if they were 1.5 cm.
    for (const float margin : {15.0f, -1.0f, 1e30f}) {
        settings.fTopMargin = settings.fBottomMargin = margin;
        const FbdPageGeometry page = MeasureFbdPage(CRecordingDrawContext::PrinterDevice(600), settings);
        EXPECT_EQ(page.nPrintHeightMm, 257) << margin;
        EXPECT_GT(page.nViewportHeight, 1);
    }
}

TEST(FbdPrintGrid, ColumnsAndRowsRoundUpAndNoNetworkIsOneEmptyPage)
{
    CFBDProgram unit;
    FbdPageGrid grid = BuildFbdPageGrid(unit, 300, 300);
    EXPECT_EQ(std::make_pair(grid.nColumns, grid.nRows), std::make_pair(1, 1));
    EXPECT_EQ(grid.PageCount(), 0);

    AddNetwork(unit, 300, 600, {{10, 200}});
    grid = BuildFbdPageGrid(unit, 300, 300);
    EXPECT_EQ(std::make_pair(grid.nColumns, grid.nRows), std::make_pair(1, 2));
    unit.m_networks[0].m_nWidth = 301;
    unit.m_networks[0].m_nBlockHeight = 601;
    grid = BuildFbdPageGrid(unit, 300, 300);
    EXPECT_EQ(std::make_pair(grid.nColumns, grid.nRows), std::make_pair(2, 3));
    EXPECT_EQ(grid.PageCount(), 2) << "the block's corners lie on rows 0 and 1 of column 0";
}

TEST(FbdPrintGrid, PagesWithoutABlockCornerAreSkippedAndTheLabelsJump)
{
    CFBDProgram unit;
    // Three rows down the first column, one page right of the first; the
    // pages right of rows 1 and 2 hold only the middle of a wide network.
    AddNetwork(unit, 550, 850, {{10, 10}, {10, 310}, {10, 610}, {350, 10}});
    FbdPageGrid grid = BuildFbdPageGrid(unit, 300, 300);
    ASSERT_EQ(std::make_pair(grid.nColumns, grid.nRows), std::make_pair(2, 3));
    EXPECT_EQ(grid.PageCount(), 4);
    EXPECT_EQ(Labels(grid), (std::vector<std::string>{"0.0", "1.0", "2.0", "0.1"}));
    // The size a block has on screen is kept.
    EXPECT_EQ(unit.m_networks[0].m_blocks[0]->m_nHeight, 180);

    // A block across the page border counts for both pages; one whose
    // corners all lie outside a page does not make it count.
    unit.m_networks[0].m_blocks[1]->m_nX = 250;
    grid = BuildFbdPageGrid(unit, 300, 300);
    EXPECT_EQ(Labels(grid), (std::vector<std::string>{"0.0", "1.0", "2.0", "0.1", "1.1"}));
    grid = BuildFbdPageGrid(unit, 300, 100);
    EXPECT_EQ(grid.content[0][1], 0) << "the block from 10 to 250 has no corner between 100 and 200";
}

TEST(FbdPrintGrid, ANetworkCommentMakesOnlyTheFirstColumnCount)
{
    CFBDProgram unit;
    AddNetwork(unit, 550, 550, {{350, 10}});
    CFBDComment& comment = unit.m_networks[0].m_comments.emplace_back();
    comment.m_y = 320;
    comment.m_nHeight = 40;
    const FbdPageGrid grid = BuildFbdPageGrid(unit, 300, 300);
    EXPECT_EQ(grid.content, (std::vector<std::vector<uint8_t>>{{0, 1}, {1, 0}}));
    EXPECT_EQ(Labels(grid), (std::vector<std::string>{"1.0", "0.1"}));
}

class FbdPrintPagesTest : public FbdViewFixture {
protected:
    // Networks of a MOV each, n of them, laid out by the view.
    void MakeNetworks(int count)
    {
        for (int n = 0; n < count; ++n)
            unit->m_networks.emplace_back().AddBlock(CreateBlockForStatement("MOV K" + std::to_string(n) + " D" +
                                                                             std::to_string(n)));
        view.AttachProgram();
    }
    CFBDPrintPages pages{view};
};

TEST_F(FbdPrintPagesTest, EachPageDrawsItsPartAtTheOriginWithSlotsAndLabel)
{
    MakeNetworks(40);
    unit->m_networks[0].m_blocks[0]->m_bSelected = 1;
    std::vector<DrawPoint> before;
    for (const CFBDNetwork& network : unit->m_networks)
        before.push_back({network.m_blocks[0]->m_nX, network.m_blocks[0]->m_nY});
    frame.m_printSettings.footerTexts = {"", LoadDocumentString(kStrPageNumberMark), "x" + LoadDocumentString(kStrPageNumberMark)};
    frame.m_printSettings.headerTexts = {"Line 3", "", ""};

    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice(600));
    CPrintInfo info;
    ASSERT_TRUE(pages.PreparePrinting());
    pages.BeginPrinting(dc, info);
    const FbdPageGrid& grid = pages.Grid();
    EXPECT_EQ(grid.nColumns, 1);
    EXPECT_GT(grid.nRows, 1);
    EXPECT_EQ(info.nMaxPage, grid.PageCount());
    EXPECT_EQ(unit->m_networks[0].m_blocks[0]->m_bSelected, 0) << "the print shows no selection";

    info.nCurPage = 2;
    pages.PrintPage(dc, info);
    EXPECT_EQ(pages.PageLabel(), "1.0");
    EXPECT_EQ(dc.GetMapping().windowOrg, (DrawPoint{0, 0})) << "the page's origin is put back";
    const std::vector<std::string> texts = dc.Texts();
    const auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has("Line 3"));
    EXPECT_TRUE(has("1.0"));
    EXPECT_TRUE(has(platform::Utf8ToGbk("页码 2")));
    EXPECT_TRUE(has("x" + LoadDocumentString(kStrPageNumberMark))) << "only the marker alone is a page number";
    // The MOV of the page's first network stands near the page's top, not
    // where it stands in the diagram.
    const int32_t pageTop = grid.nPageHeight;
    const auto first = std::find_if(unit->m_networks.begin(), unit->m_networks.end(),
                                    [&](const CFBDNetwork& n) { return n.m_blocks[0]->m_nY >= pageTop; });
    ASSERT_NE(first, unit->m_networks.end());
    const std::string name = "K" + std::to_string(first - unit->m_networks.begin());
    const DrawOp* drawn = dc.FindText(name);
    ASSERT_NE(drawn, nullptr) << name;

    pages.EndPrinting(dc, info);
    for (std::size_t n = 0; n < before.size(); ++n)
        EXPECT_EQ((DrawPoint{unit->m_networks[n].m_blocks[0]->m_nX, unit->m_networks[n].m_blocks[0]->m_nY}), before[n]);
}

TEST_F(FbdPrintPagesTest, TheUnitAloneAsksAProjectPrintNeverAndAnUncompiledOneGetsNoPreview)
{
    MakeNetworks(2);
    script.answers = {PromptAnswer::No, PromptAnswer::Yes};
    EXPECT_FALSE(pages.ConfirmPrint());
    EXPECT_TRUE(pages.ConfirmPrint());
    frame.m_bPrintingProject = 1;
    EXPECT_TRUE(pages.ConfirmPrint());
    frame.m_bPrintingProject = 0;
    EXPECT_EQ(script.questions.size(), 2u);
    EXPECT_EQ(script.questions[0], platform::GbkToUtf8(LoadDocumentString(kMsgAskPrintFbd)));

    EXPECT_TRUE(pages.AllowPreview());
    unit->m_networks[1].m_bCompiled = 0;
    EXPECT_FALSE(pages.AllowPreview());
    EXPECT_EQ(script.messages, (std::vector<std::string>{platform::GbkToUtf8(LoadDocumentString(kMsgFbdUncompiledNoPreview))}));
    frame.m_bPrintComments = 1;
    EXPECT_TRUE(pages.AllowPreview()) << "the comment list does not look at the networks";
    frame.m_bPrintComments = 0;

    // Nothing while editing is locked.
    frame.m_bEditEnabled = 0;
    EXPECT_FALSE(pages.ConfirmPrint());
    EXPECT_FALSE(pages.AllowPreview());
    EXPECT_TRUE(script.AllAnswered());
}

TEST_F(FbdPrintPagesTest, AnEmptyUnitPrintsNothing)
{
    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice(600));
    CPrintInfo info;
    pages.BeginPrinting(dc, info);
    EXPECT_EQ(info.nMaxPage, 0);
    info.nCurPage = 1;
    pages.PrintPage(dc, info);
    EXPECT_TRUE(dc.Ops().empty());
}

} // namespace
