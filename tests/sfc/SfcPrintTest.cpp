// The chart on paper without a printer: how wide it prints, how many rows a
// page takes, which page a row lands on, and where the band texts go.

#include "app/PrintLayout.h"
#include "document/DocumentTexts.h"
#include "sfc/SfcPrint.h"
#include "tests/sfc/SfcTestKit.h"
#include "tests/sfc/SfcViewFixture.h"
#include "tests/support/RecordingDrawContext.h"

namespace {

// Checks how a chart is scaled and split over printed pages, and then prints two pages into a
// recording printer context. The layout tests call the page arithmetic directly with made-up chart
// sizes. The page test fills a chart, lets the print object prepare and begin, takes the resulting
// layout and derives from it where numbers and band texts must stand.
TEST(SfcPrintLayoutTest, NarrowChartsPrintAsWideAsSevenColumnsAndWideOnesFillTheWidth)
{
    const DrawDevice a4 = CRecordingDrawContext::PrinterDevice();
    const PrintSettings settings;
    const SfcPageLayout three = LayOutSfcPage(a4, settings, 3, 100, 25);
    const SfcPageLayout seven = LayOutSfcPage(a4, settings, 7, 100, 25);
    const SfcPageLayout twelve = LayOutSfcPage(a4, settings, 12, 100, 25);
    EXPECT_EQ(three.nColumns, 7);
    EXPECT_EQ(three.dScale, seven.dScale);
    EXPECT_EQ(twelve.nColumns, 12);
    EXPECT_LT(twelve.dScale, seven.dScale);
    // Twelve columns span the width between the margins.
    const PageMargins margins = EffectiveMargins(settings, PaperOfDevice(a4));
    // The margins are in tenths of a millimetre, hence the division by 10; 25.4 millimetres to the
    // inch turn the rest into pixels.
    const double widthPixels = (a4.widthMm - (margins.nLeft + margins.nRight) / 10.0) * a4.dpiX / 25.4;
    EXPECT_NEAR(twelve.nWidth * twelve.dScale, widthPixels, 2.0);
    // The smaller scale that fits twelve columns also makes rows lower, so more of them fit.
    EXPECT_GT(twelve.nRowsPerPage, seven.nRowsPerPage);

    // Margins that leave no room still give a row a page.
    PrintSettings tall;
    tall.fTopMargin = tall.fBottomMargin = 14.5f;
    EXPECT_EQ(LayOutSfcPage(a4, tall, 7, 100, 25).nRowsPerPage, 1);
}

TEST(SfcPrintLayoutTest, RowsGoToPagesByTheirNumber)
{
    struct Case {
        int32_t lastRow;
        int32_t pages;
    };
    // The quotient is rounded up: 60 rows of 30 fill 2 pages, and row 61 opens a third. An empty
    // chart, last row 0, still counts one page.
    for (const Case& c : {Case{61, 3}, Case{60, 2}, Case{31, 2}, Case{30, 1}, Case{1, 1}, Case{0, 1}})
        EXPECT_EQ(SfcPageCount(c.lastRow, 30), c.pages) << c.lastRow;
    // Rows and pages both count from 1, so row 30 ends page 1 and row 31 starts page 2.
    EXPECT_EQ(SfcPageOfRow(31, 30), 2);
}

class SfcPrintPagesTest : public SfcViewFixture {};

TEST_F(SfcPrintPagesTest, EachPageDrawsItsRowsFromTheTopWithItsBandTexts)
{
    view.OnInitialUpdate();
    sfctest::PutSequence(*chart);
    // Row 61 is the last used row and so decides the page count.
    sfctest::PutCell(*chart, 61, 1, kSfcStep, "30", {"OUT Y002"});
    frame.m_printSettings.headerTexts = {"top", "", ""};
    frame.m_printSettings.footerTexts = {"", LoadDocumentString(kStrPageNumberMark), "end"};
    CSfcPrintPages pages(view);
    pages.SetAskBeforePrint(false);
    ASSERT_TRUE(pages.PreparePrinting());
    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice());
    CPrintInfo info;
    // The layout and the page range are read after this call, which has the printer context to
    // measure.
    pages.BeginPrinting(dc, info);
    const SfcPageLayout layout = pages.Layout();
    // The sequence takes rows 1 to 7, so all of it must fit on page 1 for the absence of "20" on
    // the last page to mean anything.
    ASSERT_GT(layout.nRowsPerPage, 7);
    EXPECT_EQ(info.nMaxPage, SfcPageCount(61, layout.nRowsPerPage));
    const int32_t lastPage = info.nMaxPage;

    info.nCurPage = lastPage;
    dc.Clear();
    pages.PrintPage(dc, info);
    // Row 61 stands where its row falls on its own page.
    const int32_t top = (61 - 1 - (lastPage - 1) * layout.nRowsPerPage) * 25 + 16;
    const DrawOp* number = dc.FindText("30");
    ASSERT_NE(number, nullptr) << testing::PrintToString(dc.Texts());
    // The number may be drawn by either text call, and each records its place differently.
    const int32_t y = number->kind == DrawOp::Kind::TextOut ? number->points[0].y : number->rect.top;
    EXPECT_GE(y, top);
    EXPECT_LT(y, top + 25);
    EXPECT_EQ(dc.FindText("20"), nullptr);  // row 4 is on page 1
    const std::string pageText = ResolveSlotText(LoadDocumentString(kStrPageNumberMark), lastPage);
    const DrawOp* footer = dc.FindText(pageText);
    ASSERT_NE(footer, nullptr);
    // The middle slot stands at half the width, directly below the last row the page can hold.
    EXPECT_EQ(footer->points[0], (DrawPoint{layout.nWidth / 2, layout.nRowsPerPage * 25 + 16}));
    const DrawOp* end = dc.FindText("end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->points[0].x, layout.nWidth / 4 * 3);
    const DrawOp* header = dc.FindText("top");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->points[0], (DrawPoint{0, 16 - layout.nBand}));

    // Page 1 is printed after the last page, so a page must not depend on the one printed before
    // it.
    info.nCurPage = 1;
    dc.Clear();
    pages.PrintPage(dc, info);
    EXPECT_NE(dc.FindText("20"), nullptr);
    EXPECT_EQ(dc.FindText("30"), nullptr);
}

} // namespace
