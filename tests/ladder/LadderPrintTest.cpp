// The printed ladder without a printer: rungs cut to 11 cells with their
// continuation arrows, the print range, the page count and the pages drawn
// into a recording context.

#include "LadderDiagram.h"
#include "LadderViewKit.h"
#include "tests/support/RecordingDrawContext.h"

#include "app/PrintLayout.h"
#include "app/PrintPageSource.h"
#include "document/DocumentTexts.h"
#include "ladder/LadderPrint.h"
#include "platform/CodePage.h"
#include "tests/support/RecordingViews.h"

using namespace laddertest;

namespace {

// A rung of `cells` cells: contacts from column 0 to the one before the
// output column, a coil in it.
RowSpec Wide(int32_t cells) { return Cells(cells); }

std::unique_ptr<CLadderProgram> Rungs(const std::vector<int32_t>& widths)
{
    std::vector<RowSpec> rows;
    for (int32_t width : widths)
        rows.push_back(Wide(width));
    rows.push_back(Cells());
    auto unit = MakeUnit(rows);
    for (std::size_t r = 0; r < widths.size(); ++r) {
        const auto row = static_cast<int32_t>(r);
        for (int32_t column = 0; column < widths[r] - 2; ++column)
            Put(*unit, row, column, kCellOpenContact, "X" + std::to_string(column));
        Put(*unit, row, widths[r] - 2, kCellCoil, "Y" + std::to_string(r));
    }
    return unit;
}

// Each printed row as text: kinds by column, arrows with their label.
std::vector<std::string> Shape(const CLadderPrintRows& rows)
{
    std::vector<std::string> shapes;
    for (int32_t row = 0; row < rows.RowCount(); ++row) {
        const CLadderRung& rung = *rows.Unit().GetRung(row);
        std::string shape;
        for (const auto& cell : rung.m_cells) {
            switch (cell.m_nKind) {
            case kCellEmpty: shape += '.'; break;
            case kCellLine: shape += '-'; break;
            case kCellOpenContact: shape += 'x'; break;
            case kCellCoil: shape += 'o'; break;
            case kCellBoxHead: shape += '['; break;
            case kCellBoxOperand: shape += '='; break;
            case kCellBoxLast: shape += ']'; break;
            case kCellContinuation: shape += ">" + cell.m_strText; break;
            default: shape += '?'; break;
            }
        }
        shapes.push_back(shape);
    }
    return shapes;
}

// The unit's empty last row, printed as the screen shows it.
const std::string kEmptyLastRow = "...........";

std::vector<std::string> Cut(const CLadderProgram& unit)
{
    CLadderPrintRows rows;
    rows.Build(unit, true, true);
    rows.SplitWideRungs();
    for (int32_t row = 0; row < rows.RowCount(); ++row) {
        const CLadderRung& rung = *rows.Unit().GetRung(row);
        EXPECT_EQ(rung.CellCount(), kPrintedRungCells) << row;
        for (std::size_t k = 0; k < rung.m_cells.size(); ++k)
            EXPECT_EQ(rung.m_cells[k].m_nColumn, static_cast<int32_t>(k) - 1);
    }
    return Shape(rows);
}

TEST(LadderPrintRows, WideRungsAreCutIntoNumberedPieces)
{
    // 12 to 19 cells: two rows joined by "00"; 20 to 27: three rows.
    EXPECT_EQ(Cut(*Rungs({12})), (std::vector<std::string>{".xxxxxxxxx>00", ".>00x-------o", kEmptyLastRow}));
    EXPECT_EQ(Cut(*Rungs({19})), (std::vector<std::string>{".xxxxxxxxx>00", ".>00xxxxxxxxo", kEmptyLastRow}));
    EXPECT_EQ(Cut(*Rungs({20})),
              (std::vector<std::string>{".xxxxxxxxx>00", ".>00xxxxxxxx>01", ".>01x-------o", kEmptyLastRow}));
    EXPECT_EQ(Cut(*Rungs({27})),
              (std::vector<std::string>{".xxxxxxxxx>00", ".>00xxxxxxxx>01", ".>01xxxxxxxxo", kEmptyLastRow}));
    // The next wide rung counts on; a narrow one is widened before its coil.
    EXPECT_EQ(Cut(*Rungs({12, 5, 13})),
              (std::vector<std::string>{".xxxxxxxxx>00", ".>00x-------o", ".xxx------o", ".xxxxxxxxx>01",
                                        ".>01xx------o", kEmptyLastRow}));
}

TEST(LadderPrintRows, EmptyStartsAndStraddlingElementsAreKeptWhole)
{
    // Ten empty cells before the cut: only the piece with the coil prints,
    // and the label goes to the next cut.
    auto unit = MakeUnit({Cells(15), Cells(12), Cells()});
    Put(*unit, 0, 12, kCellOpenContact, "X0");
    Put(*unit, 0, 13, kCellCoil, "Y0");
    for (int32_t column = 0; column < 10; ++column)
        Put(*unit, 1, column, kCellOpenContact, "X1");
    Put(*unit, 1, 10, kCellCoil, "Y1");
    EXPECT_EQ(Cut(*unit), (std::vector<std::string>{".....x----o", ".xxxxxxxxx>00", ".>00x-------o", kEmptyLastRow}));

    // A box across the cut moves on whole; the cut row gets a line.
    auto box = MakeUnit({Cells(14), Cells()});
    Put(*box, 0, 0, kCellOpenContact, "X0");
    Put(*box, 0, 8, kCellBoxHead, "MATH", 5);
    for (int32_t column = 9; column < 12; ++column)
        Put(*box, 0, column, kCellBoxOperand, "D" + std::to_string(column));
    Put(*box, 0, 12, kCellBoxLast, "D0", 1, 1);
    for (int32_t column = 1; column < 8; ++column)
        Put(*box, 0, column, kCellLine);
    EXPECT_EQ(Cut(*box), (std::vector<std::string>{".x-------->00", ".>00----[===]", kEmptyLastRow}));
}

TEST(LadderPrintRows, OutputCommentsFollowTheirOutputAndMarksTheirRungs)
{
    auto unit = MakeUnit({OutputComment("<lamp"), Cells(13), LineComment("* next"), Cells(11), Cells()});
    for (int32_t column = 0; column < 11; ++column)
        Put(*unit, 1, column, kCellOpenContact, "X" + std::to_string(column));
    Put(*unit, 1, 11, kCellCoil, "Y0");
    Put(*unit, 3, 0, kCellOpenContact, "X9");
    Put(*unit, 3, 9, kCellCoil, "Y9");
    unit->m_compiledNetworks = {CompiledNetwork{{0, 1}, 0, 12, 0, 0, {}}, CompiledNetwork{{2, 3}, 13, 14, 0, 0, {}}};
    CLadderPrintRows rows;
    rows.Build(*unit, true, true);
    rows.SplitWideRungs();
    ASSERT_EQ(rows.RowCount(), 6);
    EXPECT_TRUE(rows.Unit().GetRung(0)->IsCellRung());
    EXPECT_EQ(rows.Unit().GetRung(1)->m_nKind, kRowOutputComment);
    EXPECT_EQ(rows.Unit().GetRung(3)->m_nKind, kRowLineComment);
    // The empty last row carries the step after the program, as on the screen.
    EXPECT_EQ(rows.StepMarks(), (std::vector<LadderStepMark>{{0, 0}, {4, 13}, {5, 15}}));
    // The print range of the second network's steps, and of one before all.
    EXPECT_EQ(rows.RowsOfSteps(13, 13), std::make_pair(3, 5));
    EXPECT_EQ(rows.RowsOfSteps(0, 5), std::make_pair(0, 2));
    EXPECT_EQ(rows.RowsOfSteps(-1, -1), std::make_pair(0, 5));

    // Comment rows not chosen vanish; the marks stay by their rungs.
    rows.Build(*unit, false, false);
    rows.SplitWideRungs();
    EXPECT_EQ(rows.RowCount(), 4);
    EXPECT_EQ(rows.StepMarks(), (std::vector<LadderStepMark>{{0, 0}, {2, 13}, {3, 15}}));
}

TEST(LadderPrintPagesCount, RowsPerPageHalveWithElementComments)
{
    std::vector<RowSpec> specs;
    for (int32_t k = 0; k < 25; ++k) {
        if (k % 6 == 0)
            specs.push_back(LineComment("* line"));
        specs.push_back(Cells());
    }
    specs.push_back(OutputComment("<o"));
    specs.push_back(OutputComment("<p"));
    specs.push_back(Cells());
    specs.push_back(Cells());
    auto unit = MakeUnit(specs);
    CLadderPrintRows rows;
    rows.Build(*unit, true, true);
    // 27 cell rows (the empty last one too) and 7 comment lines: (27 + 3)
    // / 11 and (27 + 2) / 5.
    const int32_t last = rows.RowCount() - 1;
    EXPECT_EQ(CountLadderPages(rows.Unit(), 0, last, LadderPageMetrics{11, false}), 3);
    EXPECT_EQ(CountLadderPages(rows.Unit(), 0, last, LadderPageMetrics{11, true}), 6);
    // No room for a row still gives a finite count.
    EXPECT_EQ(CountLadderPages(rows.Unit(), 0, last, LadderPageMetrics{0, true}), 29);
    // Pages cover the rows once, in order.
    const LadderPageMetrics metrics{11, false};
    int32_t next = 0;
    for (int32_t page = 1; page <= 3; ++page) {
        const auto [first, end] = LadderPageRows(rows.Unit(), 0, last, metrics, page);
        EXPECT_EQ(first, next) << page;
        next = end + 1;
    }
    EXPECT_EQ(next, last + 1);
}

class LadderPrintTest : public LadderViewTest {
protected:
    int32_t PrintAll(CRecordingDrawContext& dc, CLadderPrintPages& pages)
    {
        CPrintRun run(frame, &pages);
        if (!run.Prepare(false))
            return -1;
        int32_t count = 0;
        run.PrintPages(dc, [&] { ++count; });
        return count + 1;
    }
};

TEST_F(LadderPrintTest, PagesCarryStepNumbersSlotTextsAndLeaveTheUnitAlone)
{
    std::vector<std::string> il;
    for (int32_t k = 0; k < 24; ++k) {
        il.push_back("LD X" + std::to_string(k % 8));
        il.push_back("OUT Y" + std::to_string(k % 8));
    }
    il.push_back("END");
    LoadIl(il);
    // A number of five digits, wider than the column at its place in this
    // context's wide font.
    unit->m_compiledNetworks.back().firstStep = 12345;
    g_fLadderZoom = 0.8f;
    unit->m_bShowLineComments = 1;
    RecordingLadderView view(frame);
    view.ApplyZoom();
    CLadderPrintPages pages(view);
    const std::string mark = LoadDocumentString(kStrPageNumberMark);
    frame.m_printSettings.footerTexts = {"", mark, ""};
    frame.m_printSettings.headerTexts = {"VANTOR", "", ""};
    const std::vector<uint8_t> before = view.BodyBytes();

    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice(600));
    // 25 rungs at 19 a page: A4's 257 mm below the band hold 19 rows of
    // 58.4 units, a unit as long upwards as across (210 mm / 950).
    EXPECT_EQ(PrintAll(dc, pages), 2);
    EXPECT_EQ(pages.Metrics().nRowsPerPage, 19);
    EXPECT_EQ(view.BodyBytes(), before);
    EXPECT_EQ(g_fLadderZoom, 0.8f);
    EXPECT_EQ(unit->m_bShowLineComments, 1);
    EXPECT_FALSE(view.m_bPrinting);
    EXPECT_NE(dc.FindText(ResolveSlotText(mark, 2)), nullptr);
    EXPECT_NE(dc.FindText(ResolveSlotText(mark, 1)), nullptr);
    EXPECT_EQ(ResolveSlotText(mark, 2), platform::Utf8ToGbk("页码 2"));
    EXPECT_NE(dc.FindText("VANTOR"), nullptr);
    // The first rung's step number on page 1, the 20th network's on page 2.
    const DrawOp* first = dc.FindText("0000");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->points[0], (DrawPoint{56, 29}));
    const DrawOp* twentieth = dc.FindText("0038");
    ASSERT_NE(twentieth, nullptr);
    EXPECT_EQ(twentieth->points[0], (DrawPoint{56, 29}));
    const DrawOp* wide = dc.FindText("12345");
    ASSERT_NE(wide, nullptr);
    EXPECT_LT(wide->points[0].x + 5 * 8, 94) << "moved left, clear of the rail";
    // Every cell row stands between the rails at x 94 and 824.
    EXPECT_TRUE(dc.HasLine({94, 0}, {94, static_cast<int32_t>(58.4 * 19 + 36.5)}));
    EXPECT_TRUE(dc.HasLine({824, 0}, {824, static_cast<int32_t>(58.4 * 19 + 36.5)}));
}

TEST_F(LadderPrintTest, AnUncompiledUnitDoesNotPrint)
{
    LoadIl({"LD X0", "OUT Y0", "END"});
    unit->m_compileRanges = {RowRange{0, 0}};
    RecordingLadderView view(frame);
    CLadderPrintPages pages(view);
    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice(300));
    EXPECT_EQ(PrintAll(dc, pages), -1);
    EXPECT_EQ(view.m_nStringMessage, 61676);
    EXPECT_TRUE(dc.Ops().empty());
}

TEST_F(LadderPrintTest, MarginsWithoutRoomStillPrintARowAPage)
{
    LoadIl({"LD X0", "OUT Y0", "LD X1", "OUT Y1", "END"});
    frame.m_printSettings.fTopMargin = 14.5f;
    frame.m_printSettings.fBottomMargin = 14.5f;
    frame.m_printSettings.bElementComments = 1;
    RecordingLadderView view(frame);
    CLadderPrintPages pages(view);
    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice(300));
    EXPECT_GE(PrintAll(dc, pages), 3);
    EXPECT_EQ(pages.Metrics().UnitsPerPage(), 1);
}

}  // namespace
