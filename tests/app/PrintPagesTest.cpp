// The comment and parameter pages through the recording drawing context:
// coordinates in 0.1 mm with y upward on an A4 page, and the run's steps.

#include "LingvarTexts.h"

#include "app/MainFrameCore.h"
#include "app/PrintPageSource.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "program/CommentStore.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Draws the list pages into a recording context and compares texts and rules with coordinates
// worked out by hand, then takes CPrintRun through its steps with a source that logs its calls.
// The prepare calls measure the page and fill in rows, height, width and last page; the page calls
// take these back together with info.nCurPage. Several tests pass a smaller row count than the
// measured one to get more pages. The context gathers everything drawn, so it is cleared before
// the next page is counted.
class PrintPagesTest : public LingvarTextsTest {
protected:
    void SetUp() override {
        LingvarTextsTest::SetUp();
        doc = std::make_unique<CQY700Doc>();
        doc->EnsureCommentStore();
        // The frame gets a plain pointer; the fixture owns the document.
        frame.m_pDoc = doc.get();
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so doc goes before frame. Without this reset the
        // frame would be destroyed holding a pointer to a deleted document.
        frame.m_pDoc = nullptr;
        LingvarTextsTest::TearDown();
    }

    // The number ties name to text: D7 has the comment c7, so a test can tell from a drawn text
    // which entry it belongs to.
    void Comment(int count) {
        for (int n = 0; n < count; ++n) {
            doc->GetCommentStore()->SetComment(platform::Format("D%d", n), platform::Format("c%d", n));
        }
    }

    // Keeps the lines whose two ends share the same y. The result holds copies and outlives a
    // Clear of the context.
    std::vector<DrawOp> Rules() const {
        std::vector<DrawOp> rules;
        for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Line)) {
            if (op.points[0].y == op.points[1].y) {
                rules.push_back(op);
            }
        }
        return rules;
    }
    std::vector<DrawOp> Verticals() const {
        std::vector<DrawOp> rules;
        for (const DrawOp& op : dc.OpsOf(DrawOp::Kind::Line)) {
            if (op.points[0].x == op.points[1].x) {
                rules.push_back(op);
            }
        }
        return rules;
    }
    // Texts are recorded in GBK as they were drawn, so the UTF-8 literal is converted first. The
    // result is null if the text was not drawn, which some tests check for.
    const DrawOp* Text(const std::string& utf8) const { return dc.FindText(platform::Utf8ToGbk(utf8)); }

    RecordingFrameCore frame;
    std::unique_ptr<CQY700Doc> doc;
    CRecordingDrawContext dc{CRecordingDrawContext::PrinterDevice(600)};
    CPrintInfo info;
    int32_t lines = 0;
    int32_t height = 0;
    int32_t width = 0;
};

TEST_F(PrintPagesTest, CommentPagesMeasureTheA4Page) {
    Comment(150);
    frame.m_bPrintComments = 1;
    frame.PrepareCommentPages(dc, info, lines, height, width);
    // The recording font is 36 high: rows 48 apart, 2552 / 48 - 3.
    EXPECT_EQ(lines, 50);
    EXPECT_EQ(width, 1800);
    EXPECT_EQ(height, 2552);
    // Two entries a row and 50 rows make 100 a page, so 150 entries need 2 pages.
    EXPECT_EQ(info.nMaxPage, 2);
    EXPECT_EQ(frame.m_commentPrintLines.size(), 150u);
    // Preparing only measures; nothing may be drawn before the first page.
    EXPECT_TRUE(dc.Ops().empty());
    EXPECT_EQ(dc.GetMapMode(), MapMode::Text);  // the context is given back as it was
}

TEST_F(PrintPagesTest, ACommentPageLaysOutTwoEntriesARow) {
    Comment(150);
    frame.m_bPrintComments = 1;
    frame.PrepareCommentPages(dc, info, lines, height, width);
    info.nCurPage = 1;
    // 20 rows are passed in place of the measured 50, which gives 40 entries a page and 4 pages
    // for the 150.
    frame.PrintCommentPage(dc, info, 20, height, width);

    const DrawOp* title = Text("元件注释列表");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->points[0], (DrawPoint{101, -150}));
    // Rows 48 apart from y0 - 3 x 48; x0 = 100, x1 = 150 + 1800, pad 3.
    const int32_t w = 1950 - 100;
    EXPECT_EQ(Text("D0")->points[0], (DrawPoint{103, -294}));
    EXPECT_EQ(Text("c0")->points[0], (DrawPoint{103 + w / 8, -294}));
    EXPECT_EQ(Text("D1")->points[0], (DrawPoint{103 + w / 2, -294}));
    EXPECT_EQ(Text("c1")->points[0], (DrawPoint{103 + 5 * w / 8, -294}));
    EXPECT_EQ(Text("D2")->points[0], (DrawPoint{103, -342}));
    // Entry 39 is the right-hand one of row 39 / 2 = 19, the last of the page; D40 belongs to the
    // next.
    EXPECT_EQ(Text("c39")->points[0].y, -294 - 19 * 48);
    EXPECT_EQ(Text("D40"), nullptr);
    EXPECT_TRUE(dc.HasLine({100, -291}, {1950, -291}));  // the first row's upper rule
    EXPECT_TRUE(dc.HasLine({100, -291 - 20 * 48}, {1950, -291 - 20 * 48}));  // closing the table
    // Four columns need three inner rules and the two edges.
    EXPECT_EQ(Verticals().size(), 5u);
    EXPECT_TRUE(dc.HasLine({100 + w / 2, -291}, {100 + w / 2, -291 - 20 * 48}));
    for (const DrawOp& text : dc.OpsOf(DrawOp::Kind::TextOut)) {
        EXPECT_EQ(text.font.height, -36);
        EXPECT_EQ(text.font.width, 22);
    }

    // The last page: 30 entries in 15 rows.
    dc.Clear();
    // Page 4 begins at entry 3 * 40 = 120 and ends with 149.
    info.nCurPage = 4;
    frame.PrintCommentPage(dc, info, 20, height, width);
    // The title, then a name and a comment for each of the 30 entries. The 15 rows have a rule
    // above each and one that closes the table, 16 in all.
    EXPECT_EQ(dc.OpsOf(DrawOp::Kind::TextOut).size(), 1u + 60u);
    EXPECT_EQ(Rules().size(), 16u);
    EXPECT_NE(Text("c149"), nullptr);
    EXPECT_NE(Text("D120"), nullptr);
}

TEST_F(PrintPagesTest, ACommentWiderThanItsColumnIsClippedOnACharacter) {
    const std::string wide = platform::Utf8ToGbk(std::string(200, '#') + "中");
    doc->GetCommentStore()->SetComment("X000", wide);
    frame.m_bPrintComments = 1;
    frame.PrepareCommentPages(dc, info, lines, height, width);
    // nCurPage is not set here, so the page drawn is the one a new CPrintInfo starts with.
    frame.PrintCommentPage(dc, info, lines, height, width);
    const auto texts = dc.OpsOf(DrawOp::Kind::TextOut);
    const auto comment = std::ranges::find_if(texts, [](const DrawOp& op) { return op.text.front() == '#'; });
    ASSERT_NE(comment, texts.end());
    // 3/8 of 1850 less two pads, 22 a byte: 31 bytes.
    EXPECT_EQ(comment->text, std::string(31, '#'));
}

TEST_F(PrintPagesTest, ParameterPagesHoldTheTablesThenTheRegisters) {
    doc->m_nProgramCapacity = 8000;
    doc->m_nCommentCapacity = 500;
    doc->m_latchRanges = {"500", "1023", "500", "999", "100", "199", "220", "255", "200", "511"};
    frame.m_bPrintParameters = 1;
    frame.PrepareParameterPages(dc, info, lines, height, width);
    EXPECT_EQ(lines, 53);  // 2552 / 48
    // 26 register rows fit on one page of 53, after the page of tables. With the 10 rows passed
    // below they take three pages instead.
    EXPECT_EQ(info.nMaxPage, 2);

    info.nCurPage = 1;
    frame.PrintParameterPage(dc, info, 10, height, width);
    // x0 = 150, W = 1800, pad 400 / 30; rows 48 apart from y0 = -150.
    const int32_t pad = 13;
    EXPECT_EQ(Text("参数列表")->points[0], (DrawPoint{150, -150}));
    EXPECT_EQ(Text("存储容量")->points[0], (DrawPoint{150, -150 - 144}));
    // The table's title stands 3 rows below the page title and its top rule 2 rows further down:
    // -150 - 144 - 96 = -390.
    const int32_t top = -150 - 144 - 96;
    // With a pad of 13 the rules lie at -390, -451, -512 and -586, so the last row is one pad
    // taller than the two above it.
    for (int32_t y : {top, top - (48 + pad), top - (96 + 2 * pad), top - (144 + 4 * pad)}) {
        EXPECT_TRUE(dc.HasLine({150, y}, {150 + 900, y})) << y;
    }
    // A text starts one pad to the right of and one pad below its cell's corner: -451 - 13 = -464.
    EXPECT_EQ(Text("程序容量")->points[0], (DrawPoint{150 + pad, top - (48 + pad) - pad}));
    EXPECT_EQ(Text("7500")->points[0], (DrawPoint{150 + pad + 600, top - (48 + pad) - pad}));
    const int32_t latchTitle = top - (144 + 4 * pad) - 144;
    EXPECT_EQ(Text("元件设置")->points[0], (DrawPoint{150, latchTitle}));
    const int32_t latchTop = latchTitle - 96;
    // Eight rules enclose seven rows, the heading and the six below it, at a plain 48 apart
    // without the pads of the table above.
    for (int row = 0; row <= 7; ++row) {
        EXPECT_TRUE(dc.HasLine({150, latchTop - 48 * row}, {1950, latchTop - 48 * row})) << row;
    }
    EXPECT_TRUE(dc.HasLine({150 + 540, latchTop}, {150 + 540, latchTop - 7 * 48}));
    EXPECT_EQ(Text("1023")->points[0], (DrawPoint{150 + pad + 4 * 1800 / 5, latchTop - 48 - pad}));
    // The registers start on page 2, so none of them may show up here.
    EXPECT_EQ(Text("D8006"), nullptr);

    // Pages 2 to 4: register rows 0-9, 10-19, 20-25.
    const std::pair<int32_t, const char*> firsts[] = {{2, "特殊功能寄存器"}, {3, "D8264"}, {4, "D8274"}};
    for (const auto& [page, first] : firsts) {
        dc.Clear();
        info.nCurPage = page;
        frame.PrintParameterPage(dc, info, 10, height, width);
        const DrawOp* text = Text(first);
        ASSERT_NE(text, nullptr) << page;
        EXPECT_EQ(text->points[0], (DrawPoint{150 + pad, -150 - pad})) << page;
        // A page has one rule more than it has rows: 10 rows give 11, and the 6 rows of page 4
        // give 7.
        EXPECT_EQ(Rules().size(), page == 4 ? 7u : 11u) << page;
        EXPECT_EQ(Verticals().size(), 4u);
    }
    EXPECT_NE(Text("D8279"), nullptr);
    EXPECT_TRUE(dc.HasLine({150 + 540, -150}, {150 + 540, -150 - 6 * 48}));
    dc.Clear();
    // One page past the last has no rows, and then not even the frame of the table is drawn.
    info.nCurPage = 5;
    frame.PrintParameterPage(dc, info, 10, height, width);
    EXPECT_TRUE(dc.Ops().empty());
}

// An editor's program pages as the run sees them.
class CountingPages : public IPrintPageSource {
public:
    // Returning false is how a source refuses to print; the tests switch it through the member
    // below.
    bool PreparePrinting() override { return prepare; }
    void BeginPrinting(CDrawContext&, CPrintInfo& info) override {
        calls.push_back("begin");
        // The page count is known only after this call, so the run has to read it from info
        // afterwards.
        info.nMaxPage = 3;
    }
    void PrintPage(CDrawContext& dc, CPrintInfo& info) override {
        calls.push_back("page " + std::to_string(info.nCurPage));
        // Leaves the mapping mode changed, which lets the run's test see that it is back to Text
        // before the next page.
        dc.SetMapMode(MapMode::LoMetric);
        dc.TextOut(0, 0, "x");
    }
    void EndPrinting(CDrawContext&, CPrintInfo&) override { calls.push_back("end"); }
    void PrintCancelled() override { calls.push_back("cancelled"); }
    void EndPrintPreview() override { calls.push_back("preview closed"); }

    bool prepare = true;
    std::vector<std::string> calls;
};

TEST_F(PrintPagesTest, TheRunTakesASourceThroughItsStepsAndKeepsTheFlags) {
    CountingPages pages;
    CPrintRun run(frame, &pages);
    frame.m_bShowPrintDialog = 1;
    // A cancel left from an earlier print: Prepare must clear it, or the new print would count as
    // cancelled from the start.
    frame.m_bPrintCancelled = 1;
    ASSERT_TRUE(run.Prepare(false));
    // The dialog flag was 1 when Prepare ran, so this run asks for the printer. Prepare also uses
    // the flag up, which makes the following run direct.
    EXPECT_FALSE(run.IsDirect());
    EXPECT_EQ(frame.m_bShowPrintDialog, 0);
    EXPECT_EQ(frame.m_bPrintCancelled, 0);
    int newPages = 0;
    // The callback runs between pages, not before the first, so three pages call it twice. The
    // printing flag is up meanwhile and down again after the last page.
    run.PrintPages(dc, [&] {
        ++newPages;
        EXPECT_EQ(frame.m_bPrinting, 1);
        EXPECT_EQ(dc.GetMapMode(), MapMode::Text);  // each page starts afresh
    });
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"begin", "page 1", "page 2", "page 3", "end"}));
    EXPECT_EQ(newPages, 2);
    EXPECT_EQ(frame.m_bPrinting, 0);

    // The next print of a project print goes straight to the printer.
    CPrintRun second(frame, &pages);
    ASSERT_TRUE(second.Prepare(false));
    EXPECT_TRUE(second.IsDirect());
    // The cancel goes two ways: the frame's flag is what stops a batch, and the source gets its
    // own call.
    second.PrinterDialogCancelled();
    EXPECT_EQ(frame.m_bPrintCancelled, 1);
    EXPECT_EQ(pages.calls.back(), "cancelled");

    // A source that refuses leaves the dialog for the next print.
    pages.prepare = false;
    // Raised again to show that a refused print does not use it up.
    frame.m_bShowPrintDialog = 1;
    CPrintRun refused(frame, &pages);
    EXPECT_FALSE(refused.Prepare(false));
    EXPECT_EQ(frame.m_bShowPrintDialog, 1);
    // With neither a source nor a list flag there is nothing to print, so Prepare fails.
    CPrintRun none(frame, nullptr);
    EXPECT_FALSE(none.Prepare(false));
}

TEST_F(PrintPagesTest, TheListsTakeThePlaceOfTheProgramAndALockedProjectPrintsNothing) {
    Comment(3);
    CountingPages pages;
    frame.m_bPrintComments = 1;
    frame.m_bPrintParameters = 1;  // the comment list goes first
    // The source is passed in but never called, as a list flag takes precedence over it.
    CPrintRun run(frame, &pages);
    ASSERT_TRUE(run.Prepare(false));
    run.PrintPages(dc, [] {});
    EXPECT_TRUE(pages.calls.empty());
    EXPECT_NE(Text("元件注释列表"), nullptr);

    dc.Clear();
    // With both list flags down, the first locked run is a program print; the flag raised after it
    // makes the second one a list. The password state must stop both in Prepare, before the source
    // is called.
    frame.m_bPrintComments = 0;
    frame.m_bPrintParameters = 0;
    frame.m_nProjectPasswordState = 1;
    CPrintRun locked(frame, &pages);
    EXPECT_FALSE(locked.Prepare(false));
    frame.m_bPrintComments = 1;
    CPrintRun lockedList(frame, &pages);
    EXPECT_FALSE(lockedList.Prepare(false));
    EXPECT_TRUE(pages.calls.empty());
    frame.m_nProjectPasswordState = 0;
    frame.m_bPrintComments = 0;
}

} // namespace
