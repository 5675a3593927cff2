// The FBD unit printed through the real printer into a PDF that poppler
// counts, reads and renders: alone from its menu after the question, as
// one of the programs of a project print without it, and previewed from
// the File menu once every network is compiled.

#include "FrameFixture.h"
#include "PdfReadBack.h"
#include "PreviewPages.h"
#include "WindowShots.h"

#include "app/PrintPageSource.h"
#include "app/ui/PrintRun.h"
#include "document/DocumentTexts.h"
#include "fbd/FbdPrint.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdView.h"
#include "program/ByteStream.h"

#include <QPrinter>
#include <QScrollBar>

#include <filesystem>

namespace {

// Runs the frame's print and preview commands and measures the result against the page grid that
// the FBD window lays out. SetUp points the application printer at a single PDF path, so a print
// leaves a file whose presence, page count and text can be checked. FillUnit builds a diagram wide
// and tall enough for several pages, Body and the scroll position show that printing left the unit
// and its view alone, and PrintProject prints a chosen set of programs. That path is shared by the
// prints of a test, so an old file has to be removed before a print whose outcome matters.
class FbdPrintPdfTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ResetAppPrinter();
        pdf = PathOf("fbd.pdf");
        // Takes the place of the print dialog: returning true counts as accepting it. The lambda
        // holds this fixture and reads pdf when a print starts, so the path is set before it and
        // TearDown removes the hook while the fixture still exists.
        SetPrinterDialogHook([this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return true;
        });
        frame->m_printSettings.footerTexts = {"", LoadDocumentString(kStrPageNumberMark), ""};
    }
    void TearDown() override
    {
        SetPrinterDialogHook(nullptr);
        SetPreviewHook(nullptr);
        ResetAppPrinter();
        FrameTest::TearDown();
    }

    // Networks of one wide chain of boxes (two page columns) and many
    // short ones below it.
    static void FillUnit(CFBDProgram& unit, int networks)
    {
        CFBDNetwork& wide = unit.m_networks.emplace_back();
        CFBDBlock* previous = nullptr;
        // Each box reads the register that the one before it writes: k = 0 gives ADD D0 K1 D1, k =
        // 1 gives ADD D1 K1 D2, and the ninth is ADD D8 K1 D9.
        for (int k = 0; k < 9; ++k) {
            CFBDBlock& block = wide.AddBlock(CreateBlockForStatement("ADD D" + std::to_string(k) + " K1 D" +
                                                                     std::to_string(k + 1)));
            if (previous != nullptr)
                wide.Connect(*previous, block, 0);
            previous = &block;
        }
        // Counting starts at 1 because the chain is network 0, so 40 means the chain and 39 short
        // networks; a count of 1 or less leaves the chain alone.
        for (int n = 1; n < networks; ++n) {
            CFBDNetwork& network = unit.m_networks.emplace_back();
            if (n % 7 == 0)
                network.m_comments.emplace_back().SetText("network " + std::to_string(n));
            network.AddBlock(CreateBlockForStatement("MOV K" + std::to_string(n) + " D" + std::to_string(n)));
        }
    }

    // Serialises the unit as a save would, so equal bytes before and after a print mean that
    // nothing Save writes has changed.
    static std::vector<uint8_t> Body(const CFBDProgram& unit)
    {
        CByteWriter out;
        unit.Save(out);
        return out.TakeBytes();
    }

    CFBDFrame* Window() { return qobject_cast<CFBDFrame*>(frame->GetEditorFrame(kEditorFbd)); }
    const FbdPageGrid& Grid()
    {
        return static_cast<CFBDPrintPages*>(Window()->GetProgramPageSource())->Grid();
    }

    void PrintProject(const std::vector<int32_t>& programs)
    {
        // Without this a print that produced nothing would be counted by the pages of the previous
        // one.
        std::filesystem::remove(pdf);
        ResetAppPrinter();
        frame->m_bPrintSetupDone = 1;
        frame->m_printSettings.jobs.clear();
        for (int32_t program : programs)
            frame->m_printSettings.jobs.push_back({program, -1, -1});
        // Both extras stay off so that the pages come from the programs alone; the sum over single
        // prints would not add up otherwise.
        frame->m_printSettings.bCommentList = 0;
        frame->m_printSettings.bParameters = 0;
        frame->OnFilePrint();
    }

    std::string pdf;
};

TEST_F(FbdPrintPdfTest, TheUnitPrintsItsPageGridFromItsMenuAfterTheQuestion)
{
    NewProject(2);
    CFBDProgram& unit = *frame->m_pDoc->GetCurrentFbdProgram();
    FillUnit(unit, 40);
    frame->resize(1000, 700);
    frame->show();
    Window()->ShowProgram();
    CFBDView* view = Window()->GetView();
    // Moved off the top on purpose: a print that reset the view to 0 would go unnoticed if it had
    // started there.
    view->verticalScrollBar()->setValue(300);
    QApplication::processEvents();
    const std::vector<uint8_t> before = Body(unit);
    const DrawPoint scroll{view->ScrollX(), view->ScrollY()};

    script.answers.push_back(PromptAnswer::Yes);  // print the FBD program?
    frame->RunCommand(33002);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(script.questions, (std::vector<std::string>{platform::GbkToUtf8(LoadDocumentString(kMsgAskPrintFbd))}));
    const FbdPageGrid& grid = Grid();
    EXPECT_EQ(grid.nColumns, 2);
    EXPECT_GT(grid.nRows, 1);
    EXPECT_LT(grid.PageCount(), grid.nColumns * grid.nRows) << "the right column below the chain stays empty";
    EXPECT_EQ(pdf::Pages(pdf), grid.PageCount());
    const std::string first = pdf::Text(pdf, 1);
    for (const char* expected : {"ADD", "D0", "0.0", "页码 1"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected;
    // The mark is row, then column, both from 0, and the pages run down the first column before
    // the second. With 3 rows, page 2 would be 1.0 and page 4 would be 0.1.
    EXPECT_NE(pdf::Text(pdf, 2).find("1.0"), std::string::npos);
    EXPECT_NE(pdf::Text(pdf, grid.nRows + 1).find("0.1"), std::string::npos) << "the second column's first page";
    pdf::ExpectPagesNumberedFrom1(pdf);
    EXPECT_TRUE(pdf::RenderPng(pdf, ShotPath("fbd-print-page1.png"), 80));
    EXPECT_EQ(Body(unit), before);
    EXPECT_EQ((DrawPoint{view->ScrollX(), view->ScrollY()}), scroll);

    // No prints nothing.
    std::filesystem::remove(pdf);
    // The earlier PDF is gone by now, so a file found after this answer could only come from a
    // print that ignored it.
    script.answers.push_back(PromptAnswer::No);
    frame->RunCommand(33002);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(FbdPrintPdfTest, ThePreviewWaitsForEveryNetworkToBeCompiled)
{
    NewProject(2);
    CFBDProgram& unit = *frame->m_pDoc->GetCurrentFbdProgram();
    FillUnit(unit, 30);
    // One uncompiled network is enough to refuse the preview. Setting this same flag back further
    // down is all it takes to let the preview through.
    unit.m_networks[3].m_bCompiled = 0;
    frame->show();
    Window()->ShowProgram();
    int pages = 0;
    CountPreviewPages(pages, "vantor-fbd-preview");
    frame->RunCommand(57609);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(script.messages,
              (std::vector<std::string>{platform::GbkToUtf8(LoadDocumentString(kMsgFbdUncompiledNoPreview))}));
    script.messages.clear();
    unit.m_networks[3].m_bCompiled = 1;
    script.previewChoices.push_back(0);  // File > 打印预览: the program
    frame->RunCommand(32965);
    EXPECT_EQ(pages, Grid().PageCount());
    EXPECT_EQ(frame->m_bPrinting, 0);
}

TEST_F(FbdPrintPdfTest, AProjectPrintSumsTheListingLadderAndFbdPagesWithoutAsking)
{
    NewProject(0);
    CPlcProgram* main = frame->m_pDoc->GetUnit(0);
    main->m_lines.clear();
    for (const char* text : {"LD X000", "OUT Y000", "LD X001", "MOV K5 D0", "END"})
        main->AppendLine(kIlInstruction, 1, text);
    frame->OnConvertIlToLadder();
    ASSERT_TRUE(script.messages.empty());
    AppendProgram("listing", 2);
    CPlcProgram* listing = frame->m_pDoc->GetUnit(1);
    // Both digits stay within 0 to 7, as the octal input numbers require: n = 1 gives X10, n = 8
    // gives X01. From n = 64 on the names repeat, which does not matter for a page count.
    for (int n = 0; n < 80; ++n)
        listing->AppendLine(kIlInstruction, 1, "LD X" + std::to_string(n % 8) + std::to_string(n / 8 % 8));
    AppendProgram("fbd", 3);
    auto* fbd = dynamic_cast<CFBDProgram*>(frame->m_pDoc->GetUnit(2));
    ASSERT_NE(fbd, nullptr);
    FillUnit(*fbd, 25);

    std::vector<int> alone;
    for (int32_t program : {0, 1, 2}) {
        PrintProject({program});
        alone.push_back(pdf::Pages(pdf));
        EXPECT_GT(alone.back(), 0) << program;
    }
    // If the single prints gave 1, 2 and 3 pages, this one must have 6, and the FBD program must
    // begin on page 4.
    PrintProject({0, 1, 2});
    EXPECT_EQ(pdf::Pages(pdf), alone[0] + alone[1] + alone[2]);
    pdf::ExpectPagesNumberedFrom1(pdf);
    EXPECT_NE(pdf::Text(pdf, alone[0] + alone[1] + 1).find("ADD"), std::string::npos) << "the FBD pages come last";
    // The text after the check is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(script.questions.empty()) << script.questions.front();
}

} // namespace
