// Page arithmetic of the comment and parameter pages, the slot texts and
// the rows of the two lists.

#include "LingvarTexts.h"

#include "app/PrintLayout.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"
#include "program/CommentStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the page counts, page measures, slot texts and list rows as plain function results, with
// nothing drawn. Lengths are in 0.1 mm, while the margins in the settings are in centimetres, so
// 1.5 becomes 150. The tests that compare loaded texts run on LingvarTextsTest through two
// aliases, which give them suite names of their own; the others need no fixture. The expected
// numbers are worked out by hand from this paper, 2100 by 2970.
const PrintPaper kA4;

using PrintSlots = LingvarTextsTest;
using ParameterPrintList = LingvarTextsTest;

// A row holds two entries, so a page takes twice its rows: 150 / 40 rounds up to 4 and 161 / 80 to
// 3. Zero rows count as one, and 5 entries at 2 a page make 3.
TEST(PrintPageCount, CommentPagesRoundUpAndNeverFallToZero) {
    struct Case {
        std::size_t entries;
        int32_t linesPerPage;
        int32_t pages;
    };
    const Case cases[] = {
        {150, 20, 4},  // the last page holds 30 entries in 15 rows
        {160, 20, 4},  // an exact multiple prints no empty page after it
        {160, 40, 2},
        {161, 40, 3},
        {0, 20, 1},    // title and an empty table
        {5, 0, 3},     // a page holds at least one row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommentPageCount(c.entries, c.linesPerPage), c.pages) << c.entries << " at " << c.linesPerPage;
    }
}

// Page 1 is kept for the other tables and 26 register rows follow: at 10 a page 1 + 3 = 4 pages,
// at 13 1 + 2 = 3. Zero rows count as one, which gives 1 + 26 = 27.
TEST(PrintPageCount, ParameterPagesHoldTheRegisterRowsAfterPageOne) {
    EXPECT_EQ(ParameterPageCount(10), 4);
    EXPECT_EQ(ParameterPageCount(13), 3);
    EXPECT_EQ(ParameterPageCount(26), 2);
    EXPECT_EQ(ParameterPageCount(0), 27);
    using Rows = std::pair<int32_t, int32_t>;
    // A pair is the first row and the one past the last, from 0. Page 4 at 10 rows ends at 26
    // instead of 30. Page 1 and a page beyond the last have no register rows and give (0, 0).
    EXPECT_EQ(ParameterPageRows(1, 10), Rows(0, 0));
    EXPECT_EQ(ParameterPageRows(2, 10), Rows(0, 10));
    EXPECT_EQ(ParameterPageRows(3, 10), Rows(10, 20));
    EXPECT_EQ(ParameterPageRows(4, 10), Rows(20, 26));
    EXPECT_EQ(ParameterPageRows(5, 10), Rows(0, 0));
    EXPECT_EQ(ParameterPageRows(3, 13), Rows(13, 26));
}

TEST(PrintPageLayout, CommentAndParameterPagesOnA4) {
    const PageMargins margins;  // 1.5 cm all round
    // Rows 36 + 12 apart. 2970 - 300 - 2 * 59 = 2552 high, three rows of
    // them the title's: 2552 / 48 - 3 = 50 rows.
    const ListPageLayout comments = CommentPageLayout(kA4, margins, 36);
    // 2100 - 2 * 150 = 1800.
    EXPECT_EQ(comments.nPrintWidth, 1800);
    EXPECT_EQ(comments.nPrintHeight, 2552);
    EXPECT_EQ(comments.nLinesPerPage, 50);
    // The parameter rows start at the top and leave the footer's bands.
    const ListPageLayout parameters = ParameterPageLayout(kA4, margins, 36);
    EXPECT_EQ(parameters.nPrintHeight, 2552);
    // No title rows are taken off here: 2552 / 48 leaves 53 whole rows.
    EXPECT_EQ(parameters.nLinesPerPage, 53);
}

TEST(PrintPageLayout, MarginsFromAFileThatNoPageCanUseFallBack) {
    // NaN fails every comparison, so it has to be caught as "not in range". Converting 1e30 or
    // infinity to an integer is undefined in C++, so the check must come before the conversion.
    // 29.7 cm is the full height of the paper.
    const float bad[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(), 1e30f, std::numeric_limits<float>::infinity(),
                         29.7f};
    for (float margin : bad) {
        PrintSettings settings;
        settings.fTopMargin = settings.fBottomMargin = settings.fLeftMargin = settings.fRightMargin = margin;
        const PageMargins margins = EffectiveMargins(settings, kA4);
        EXPECT_EQ(margins.nTop, 150) << margin;
        EXPECT_EQ(margins.nBottom, 150) << margin;
        EXPECT_EQ(margins.nLeft, 150) << margin;
        EXPECT_EQ(margins.nRight, 150) << margin;
    }
    // Each usable alone, together past the paper: the pages still hold a line.
    PrintSettings wide;
    // 20 + 20 is more than the 29.7 cm of height and 15 + 15 more than the 21 of width, but each
    // margin alone fits and is kept: 20.0 becomes 2000. The height left is below zero, and the
    // line count is held at 1 so that later divisions and page loops have a row to work with.
    wide.fTopMargin = wide.fBottomMargin = 20.0f;
    wide.fLeftMargin = wide.fRightMargin = 15.0f;
    const PageMargins margins = EffectiveMargins(wide, kA4);
    EXPECT_EQ(margins.nTop, 2000);
    EXPECT_EQ(CommentPageLayout(kA4, margins, 36).nLinesPerPage, 1);
    EXPECT_EQ(ParameterPageLayout(kA4, margins, 36).nLinesPerPage, 1);
}

// Typed margins are refused, not replaced as those from a file are, and opposite sides are judged
// together: 14 + 14 leaves 1.7 cm of height, which is too little, and 10.5 + 10.5 takes the whole
// width of 21.
TEST(PrintPageLayout, TypedMarginsMustLeaveALine) {
    EXPECT_TRUE(MarginsLeaveRoom(1.5f, 1.5f, 1.5f, 1.5f, kA4));
    EXPECT_TRUE(MarginsLeaveRoom(0.0f, 0.0f, 0.0f, 0.0f, kA4));
    EXPECT_FALSE(MarginsLeaveRoom(-0.1f, 1.5f, 1.5f, 1.5f, kA4));
    EXPECT_FALSE(MarginsLeaveRoom(std::numeric_limits<float>::quiet_NaN(), 1.5f, 1.5f, 1.5f, kA4));
    EXPECT_FALSE(MarginsLeaveRoom(1e30f, 1.5f, 1.5f, 1.5f, kA4));
    EXPECT_FALSE(MarginsLeaveRoom(14.0f, 14.0f, 1.5f, 1.5f, kA4));
    EXPECT_FALSE(MarginsLeaveRoom(1.5f, 1.5f, 10.5f, 10.5f, kA4));
}

TEST_F(PrintSlots, TheMarkerBecomesThePageLabelAndLongTextsAreCutOnCharacters) {
    const std::string marker = LoadDocumentString(kStrPageNumberMark);
    EXPECT_EQ(platform::GbkToUtf8(ResolveSlotText(marker, 3)), "页码 3");
    // Only a text that equals the marker is replaced; one that merely contains it stays as it is.
    EXPECT_EQ(ResolveSlotText(marker + "x", 3), marker + "x");
    EXPECT_EQ(ResolveSlotText("", 3), "");

    // The limit is 99 bytes, which would fall between the two bytes of the first Chinese
    // character. The cut therefore steps back to 98, while the single-byte text below fills all
    // 99.
    const std::string wide = platform::Utf8ToGbk(std::string(99, 'a').substr(0, 98) + "中文");  // 98 + 4 bytes
    const std::string cut = CutSlotText(wide);
    EXPECT_EQ(cut.size(), 98u);
    EXPECT_EQ(CutSlotText(std::string(150, 'b')).size(), 99u);

    // The defaults put the marker in the first header slot and the middle footer slot, and leave
    // the first footer slot empty.
    PrintSettings settings = PrintSettings::Defaults(marker);
    EXPECT_EQ(platform::GbkToUtf8(PageHeaderTexts(settings, 7)[0]), "页码 7");
    EXPECT_EQ(platform::GbkToUtf8(PageFooterTexts(settings, 2)[1]), "页码 2");
    EXPECT_EQ(PageFooterTexts(settings, 2)[0], "");
}

TEST(PrintDate, HasNoLeadingZeros) {
    EXPECT_EQ(FormatPrintDate({2026, 3, 5}), "2026/3/5");
    EXPECT_EQ(FormatPrintDate({2026, 12, 31}), "2026/12/31");
}

// The comments are stored out of order, so the expected order X, Y, M, D, P can only come from the
// walk. C3 holds nothing but blanks, is empty once trimmed and drops out.
TEST(CommentPrintList, WalksTheElementsInPrintOrderTrimmed) {
    CCommentStore store;
    store.SetComment("D5", "  value  ");
    store.SetComment("X017", "input 17");
    store.SetComment("P255", "last label");
    store.SetComment("M8000", "running");
    store.SetComment("M7700", "not printed");  // between the two M ranges
    store.SetComment("C3", "   ");
    store.SetComment("Y000", "lamp");
    const std::vector<CommentPrintLine> lines = BuildCommentPrintLines(&store);
    std::vector<std::string> names;
    for (const CommentPrintLine& line : lines) {
        names.push_back(line.strName + "=" + line.strComment);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"X017=input 17", "Y000=lamp", "M8000=running", "D5=value",
                                               "P255=last label"}));
    EXPECT_TRUE(BuildCommentPrintLines(nullptr).empty());
}

TEST_F(ParameterPrintList, RowsOfTheThreeTables) {
    CQY700Doc doc;
    doc.m_nProgramCapacity = 8000;
    doc.m_nCommentCapacity = 500;
    // Five pairs of first and last for the rows 1 to 6 under the heading. Row 3 has no pair and
    // shows dashes, so the last pair lands in row 6.
    doc.m_latchRanges = {"500", "1023", "500", "999", "100", "199", "220", "255", "200", "511"};
    doc.m_abAdModes[0] = 1;
    doc.m_abAdModes[1] = 2;
    doc.m_abDaModes[4] = 0x12;
    doc.m_abDaModes[5] = 0x34;
    doc.m_nAdCommonChoice = 3;

    const auto capacity = BuildCapacityRows(doc);
    // The comments take their share of the program capacity: 8000 - 500 = 7500.
    EXPECT_EQ(capacity[1][1], "7500");
    EXPECT_EQ(platform::GbkToUtf8(capacity[2][0]), "注释容量");

    const auto latch = BuildLatchRows(doc);
    EXPECT_EQ(latch[1][3], "500");
    EXPECT_EQ(latch[3][3], "--");
    EXPECT_EQ(latch[6][4], "511");
    doc.m_latchRanges.clear();  // a damaged document: the ranges print empty
    EXPECT_EQ(BuildLatchRows(doc)[6][4], "");

    // Row 0 is the heading, so the registers begin at row 1 and the last of the 26 rows is 25.
    const auto registers = BuildRegisterRows(doc);
    EXPECT_EQ(platform::GbkToUtf8(registers[0][0]), "特殊功能寄存器");
    EXPECT_EQ(registers[1][2], "8000");
    EXPECT_EQ(registers[6][2], "3");
    EXPECT_EQ(registers[7][0], "D8261");
    EXPECT_EQ(platform::GbkToUtf8(registers[7][1]), "输入型仿真量扩充模块(AD1~AD4)操作模式");
    EXPECT_EQ(registers[7][2], "258");  // bytes 1, 2, high byte first
    EXPECT_EQ(platform::GbkToUtf8(registers[22][1]), "输入型仿真量扩充模块(AD61~AD64)操作模式");
    EXPECT_EQ(registers[25][0], "D8279");
    EXPECT_EQ(platform::GbkToUtf8(registers[25][1]), "输出型仿真量(DA9~DA12)操作模式");
    // Bytes 4 and 5 of the DA modes, high byte first: 0x12 * 256 + 0x34 = 4608 + 52 = 4660.
    EXPECT_EQ(registers[25][2], "4660");
}

} // namespace
