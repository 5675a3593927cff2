// The SFC chart printed through the running frame into a PDF that poppler
// counts, reads and renders: the chart alone after its question, and in a
// project print followed by the ladder of every step and transition under
// its symbol.

#include "FrameFixture.h"
#include "PdfReadBack.h"

#include "app/ui/PrintRun.h"
#include "document/DocumentTexts.h"
#include "ladder/ui/LadderView.h"
#include "sfc/SfcPrint.h"
#include "sfc/SfcProgram.h"
#include "sfc/ui/QYPlcView.h"
#include "sfc/ui/SFCFrame.h"
#include "tests/sfc/SfcTestKit.h"

#include <QPrinter>
#include <QTest>

#include <filesystem>

namespace {

// Prints through the frame's own commands with the printer dialog replaced by a hook that sends
// the output to a PDF file. The tests then read that file back page by page. SetUp leaves program
// 1, a chart with a short sequence, selected and shown.
class SfcPrintPdfTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Drops printer settings that an earlier test may have left in the application's shared
        // printer.
        ResetAppPrinter();
        pdf = PathOf("chart.pdf");
        // Runs in place of the dialog, and true stands for OK. It reads the path through this when
        // the print starts, so it must not outlive the test object.
        SetPrinterDialogHook([this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return true;
        });
        NewProject(0);
        AppendProgram("chart", 0);
        unit = dynamic_cast<CSfcProgram*>(frame->m_pDoc->GetUnit(1));
        ASSERT_NE(unit, nullptr);
        // The cells are put in before the program is selected, so the view opens on the filled
        // chart.
        sfctest::PutSequence(*unit->GetChart());
        frame->SelectProgram(1);
        sfc = CSFCFrame::Of(*frame);
        ASSERT_NE(sfc, nullptr);
        sfc->ShowProgram();
        // The page number mark is turned into a number on each printed page; the page checks look
        // for it there.
        frame->m_printSettings.footerTexts = {"", LoadDocumentString(kStrPageNumberMark), ""};
        frame->m_printSettings.headerTexts = {"ZB05", "", ""};
    }
    void TearDown() override
    {
        // The hook holds a pointer to this object, so it is removed before the object goes away.
        SetPrinterDialogHook(nullptr);
        ResetAppPrinter();
        // Cleared ahead of the base class's TearDown, so that no unsaved changes are left when the
        // frame is closed.
        frame->m_bModified = 0;
        FrameTest::TearDown();
    }
    std::string Png(const std::string& name) const
    {
        return (std::filesystem::temp_directory_path() / name).string();
    }

    std::string pdf;
    CSfcProgram* unit = nullptr;
    CSFCFrame* sfc = nullptr;
};

TEST_F(SfcPrintPdfTest, TheChartPrintsItsRowsOnTheComputedPagesAfterAsking)
{
    // A lone step in row 61 stretches the chart beyond one page; its number 30 is later looked for
    // on the last page.
    sfctest::PutCell(*unit->GetChart(), 61, 1, kSfcStep, "30");
    script.answers.push_back(PromptAnswer::Yes);  // print the SFC program?
    frame->UpdateCommandUi();
    ASSERT_TRUE(frame->GetAction(32881)->isEnabled());
    frame->GetAction(32881)->trigger();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The expected page count comes from the layout the view itself used, since the rows per page
    // depend on the printer and not on a fixed number.
    const SfcPageLayout layout = sfc->ChartPages().Layout();
    EXPECT_EQ(layout.nColumns, kSfcPrintMinColumns);
    const int32_t pages = SfcPageCount(61, layout.nRowsPerPage);
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pdf::Pages(pdf), pages);
    pdf::ExpectPagesNumberedFrom1(pdf);
    const std::string first = pdf::Text(pdf, 1);
    for (const char* expected : {"ZB05", "20", "页码 1"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected;
    EXPECT_NE(pdf::Text(pdf, pages).find("30"), std::string::npos);
    EXPECT_TRUE(pdf::RenderPng(pdf, Png("vantor-sfc-chart-page.png"), 150));

    // Answering No prints nothing.
    std::filesystem::remove(pdf);
    script.answers.push_back(PromptAnswer::No);
    frame->GetAction(32881)->trigger();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(SfcPrintPdfTest, AProjectPrintGivesTheChartThenEveryStepsLadderUnderItsSymbol)
{
    // One job for program index 1, the chart. With the setup marked as done, the print starts
    // without a setup dialog, for which the script has no answer.
    frame->m_printSettings.jobs = {PrintJob{1}};
    frame->m_bPrintSetupDone = 1;
    const SfcSelection before = sfc->GetChartView()->GetSelection();
    frame->OnFilePrint();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The chart's page, then S0, its transition, S20 and its transition.
    ASSERT_EQ(pdf::Pages(pdf), 5);
    pdf::ExpectPagesNumberedFrom1(pdf);
    // Page 4 is looked at twice: for Y001 from the step's ladder and for 20, the number in its
    // symbol.
    const struct {
        int page;
        const char* text;
    } expected[] = {{2, "Y000"}, {3, "X000"}, {4, "Y001"}, {4, "20"}, {5, "X001"}};
    for (const auto& e : expected)
        EXPECT_NE(pdf::Text(pdf, e.page).find(e.text), std::string::npos) << e.page << " " << e.text;
    EXPECT_TRUE(pdf::RenderPng(pdf, Png("vantor-sfc-project-page1.png"), 80));
    const std::string base = Png("vantor-sfc-project-page4");
    // Renders page 4 alone. The base name has no extension because pdftoppm adds .png itself, and
    // -singlefile keeps it from adding a page number.
    pdf::Run("pdftoppm -r 80 -f 4 -l 4 -png -singlefile " + pdf::Quoted(pdf) + " " + pdf::Quoted(base));
    // The position is as it was.
    sfc = CSFCFrame::Of(*frame);
    ASSERT_NE(sfc, nullptr);
    const SfcSelection after = sfc->GetChartView()->GetSelection();
    EXPECT_EQ(std::make_pair(after.nRow, after.nColumn), std::make_pair(before.nRow, before.nColumn));
}

TEST_F(SfcPrintPdfTest, TheLaddersOwnPrintInTheDetailPanePrintsTheStepsLadderUnderItsSymbol)
{
    // The user clicks step 20 on the chart, then into its ladder.
    CQYPlcView* chart = sfc->GetChartView();
    // Row 4, column 1 is the cell of step 20. The rectangle is in chart coordinates, so the scroll
    // offsets are taken off to get a point in the viewport.
    const DrawRect cell = chart->CellRect(4, 1);
    QTest::mouseClick(chart->viewport(), Qt::LeftButton, {},
                      QPoint((cell.left + cell.right) / 2 - chart->ScrollX(), (cell.top + cell.bottom) / 2 - chart->ScrollY()));
    ASSERT_EQ(sfc->GetDetailPane(), sfc->GetLadderPane());
    // Selecting the step only shows its ladder; this second click makes the pane active, which the
    // ladder's print command depends on.
    QTest::mouseClick(sfc->GetLadderPane()->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
    ASSERT_TRUE(sfc->IsDetailPaneActive());
    script.answers.push_back(PromptAnswer::Yes);  // print the ladder?
    frame->UpdateCommandUi();
    ASSERT_TRUE(frame->GetAction(32882)->isEnabled());
    frame->GetAction(32882)->trigger();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    ASSERT_EQ(pdf::Pages(pdf), 1);
    const std::string page = pdf::Text(pdf, 1);
    for (const char* expected : {"Y001", "20"})
        EXPECT_NE(page.find(expected), std::string::npos) << expected;
    // X000 belongs to the transition after S0, so its absence shows that only the ladder of step
    // 20 was printed.
    EXPECT_EQ(page.find("X000"), std::string::npos);
}

} // namespace
