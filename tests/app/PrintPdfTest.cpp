// The project print into a PDF file through the real printer, the frame and
// an editor window: the pages are counted, searched and rendered by
// poppler's tools.

#include "FrameFixture.h"
#include "PdfReadBack.h"
#include "PreviewPages.h"

#include "app/PrintPageSource.h"
#include "app/ui/EditorFrame.h"
#include "app/ui/PrintRun.h"
#include "app/ui/QtDrawContext.h"
#include "ladder/LadderProgram.h"
#include "platform/Numbers.h"
#include "program/CommentStore.h"

#include <QPainter>
#include <QPrinter>

#include <filesystem>
#include <functional>

namespace {

// Prints whole projects through the frame's own print command and reads the resulting PDF back as
// page counts, words and pixels. A hook stands in for the printer dialog and sends the output to a
// file in the test's folder, so a test sets up the program and print settings, prints, and then
// inspects that file. Expected page counts for the lists come from the frame's own paging code,
// run beforehand on a second PDF printer. The printer and the hooks are set through free functions
// that outlast a test, so they are reset around each one.
class PrintPdfTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetAppPrinter();
        pdf = PathOf("print.pdf");
        SetPrinterDialogHook([this](QPrinter& printer, QWidget*) {
            // Counting the calls lets a test tell how often a print asked for the printer.
            ++printerDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return true;
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture is destroyed.
        SetPrinterDialogHook(nullptr);
        SetPreviewHook(nullptr);
        ResetAppPrinter();
        FrameTest::TearDown();
    }

    // A project whose list prints alone, through the current program.
    void PrintOnlyTheList(bool parameters) {
        // With the setup marked as done, the settings assigned here are printed as they stand and
        // the script needs no setup answer.
        frame->m_bPrintSetupDone = 1;
        // The job names program 0, and -1 for both ends means its whole range. The program is
        // still printed, so its listing comes before the list and the tests expect one page more
        // than the list alone takes.
        frame->m_printSettings.jobs = {{0, -1, -1}};
        frame->m_printSettings.bCommentList = parameters ? 0 : 1;
        frame->m_printSettings.bParameters = parameters ? 1 : 0;
        frame->OnFilePrint();
    }

    // The page count the frame computes for a list on the PDF printer.
    int ComputedPages(bool parameters) {
        // The measuring printer has a high resolution, the full page and PDF output, because page
        // breaks depend on the device's metrics. It writes to a file of its own, so the PDF under
        // test is not touched.
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(PathOf("measure.pdf")));
        QPainter painter(&printer);
        CQtDrawContext dc(painter, true);
        CPrintInfo info;
        int32_t lines = 0;
        int32_t height = 0;
        int32_t width = 0;
        (parameters ? frame->m_bPrintParameters : frame->m_bPrintComments) = 1;
        // The list's flag is raised above for the measuring alone. The prepare call leaves its
        // page total in info, while the line count and sizes it returns are not needed here.
        if (parameters) {
            frame->PrepareParameterPages(dc, info, lines, height, width);
        } else {
            frame->PrepareCommentPages(dc, info, lines, height, width);
        }
        // Both flags go down again, so that a following print or preview starts without a list
        // already under way.
        frame->m_bPrintParameters = frame->m_bPrintComments = 0;
        return info.nMaxPage;
    }

    // The project a user tried: a ladder of six networks, steps 0 to 17
    // (a timer with its preset K10 among them), then a short listing.
    void TriedProject() {
        NewProject(0);
        CPlcProgram* main = frame->m_pDoc->GetUnit(0);
        // The lines a new project starts with are dropped, so that the step numbers follow from
        // the table below alone.
        main->m_lines.clear();
        // The first number is the steps an instruction takes. Adding them up gives the network
        // starts: four single steps put the second network at 4, LD and the three-step OUT T0 K10
        // put the third at 8, and the rest start at 10, 13 and 17, where END stands.
        const std::pair<int32_t, const char*> lines[] = {
            {1, "LD X000"}, {1, "OR Y000"}, {1, "ANI X001"}, {1, "OUT Y000"}, {1, "LD Y000"},
            {3, "OUT T0 K10"}, {1, "LD T0"}, {1, "OUT Y001"}, {1, "LD X002"}, {1, "ANI X003"},
            {1, "OUT M0"}, {1, "LD M0"}, {3, "OUT C0 K5"}, {1, "END"}};
        for (const auto& [steps, text] : lines) {
            main->AppendLine(kIlInstruction, steps, text);
        }
        frame->OnConvertIlToLadder();
        // The first message is read just when the check fails, so an empty list is never accessed
        // by front().
        ASSERT_TRUE(script.messages.empty()) << script.messages.front();
        AppendProgram("listing", 2);
        CPlcProgram* listing = frame->m_pDoc->GetUnit(1);
        ASSERT_NE(listing, nullptr);
        listing->AppendLine(kIlInstruction, 1, "LD X010");
        listing->AppendLine(kIlInstruction, 1, "OUT Y010");
        frame->m_pDoc->GetCommentStore()->SetComment("X000", "start");
        frame->SelectProgram(0);
        // The unit is fetched again and cast instead of reusing main, because the conversion has
        // to leave a ladder program at index 0. The checks below make sure the later tests really
        // print six networks with the last at step 17.
        const auto* ladder = dynamic_cast<const CLadderProgram*>(frame->m_pDoc->GetUnit(0));
        ASSERT_NE(ladder, nullptr);
        ASSERT_EQ(ladder->m_compiledNetworks.size(), 6u);
        ASSERT_EQ(ladder->m_compiledNetworks.back().firstStep, 17);
    }

    // A project print into a fresh file, asking for the printer again.
    void PrintProject() {
        // Without the removal, a print that writes nothing would leave the previous file behind
        // and pass for a successful one.
        std::filesystem::remove(pdf);
        // After the reset the dialog hook runs again and sets the output file for the new job.
        ResetAppPrinter();
        frame->OnFilePrint();
    }

    void Render(const std::string& name) {
        // The picture goes to the system's temporary folder, outside the test's own, for looking
        // at by eye. The check covers the rendering, not the picture's content.
        EXPECT_TRUE(pdf::RenderPng(pdf, (std::filesystem::temp_directory_path() / (name + ".png")).string()));
    }

    // The member shares its name with the namespace of the read-back helpers. That works because
    // the lookup of a name before :: ignores variables.
    std::string pdf;
    int printerDialogs = 0;
};

TEST_F(PrintPdfTest, TheCommentListPrintsEveryCommentInTheComputedPageCount) {
    NewProject(0);
    CCommentStore* store = frame->m_pDoc->GetCommentStore();
    ASSERT_NE(store, nullptr);
    for (int n = 0; n < 60; ++n) {
        // The elements run from D0 to D413 in steps of 7. The store holds GBK text, while the
        // PDF's text is compared as UTF-8 further down.
        store->SetComment(platform::Format("D%d", n * 7), platform::Utf8ToGbk("阀门" + std::to_string(n)));
    }
    // Deep margins make the 60 comments take several pages.
    frame->m_printSettings.fTopMargin = frame->m_printSettings.fBottomMargin = 10.0f;
    // The count is taken after the margins are set and before the print, so both work with the
    // same page height. More than one page is required, or the test would not cover a page break.
    const int computed = ComputedPages(false);
    EXPECT_GT(computed, 1);

    PrintOnlyTheList(false);
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_EQ(pdf::Pages(pdf), computed + 1) << "the empty program's listing page comes first";
    const std::string text = pdf::Text(pdf);
    EXPECT_NE(text.find("元件注释列表"), std::string::npos);
    for (int n = 0; n < 60; ++n) {
        // The trailing space keeps a short number from matching a longer one: "D7 " is not found
        // in "D70 ".
        EXPECT_NE(text.find("D" + std::to_string(n * 7) + " "), std::string::npos) << n;
        EXPECT_NE(text.find("阀门" + std::to_string(n)), std::string::npos) << n;
    }
    Render("vantor-comment-page");
}

// The texts are entered as simplified characters in GBK and expected on paper as traditional ones,
// so both the conversion and the decoding at print time have to work.
TEST_F(PrintPdfTest, AProjectConvertedToBig5PrintsItsCommentsAndListingInBig5) {
    NewProject(0);
    frame->m_pDoc->GetCommentStore()->SetComment("X0", platform::Utf8ToGbk("阀门"));
    CPlcProgram* unit = frame->m_pDoc->GetUnit(0);
    unit->m_lines.clear();
    unit->AppendLine(kIlLineComment, kIlCommentSteps, platform::Utf8ToGbk("; 电机启动"));
    unit->AppendLine(kIlInstruction, 1, "LD X000");
    unit->AppendLine(kIlInstruction, 1, "END");
    frame->m_printSettings.headerTexts = {frame->m_printSettings.headerTexts[0], platform::Utf8ToGbk("总装线"), ""};
    // The answer is queued before the command, which would otherwise meet its prompt with no
    // reply.
    script.answers.push_back(PromptAnswer::No);  // save before the conversion?
    ASSERT_TRUE(frame->OnConvertTextsToBig5());
    // The stored texts are Big5 from here on, so the print has to read them with that code page.
    platform::SetProjectCodePage(platform::CodePage::Big5);
    frame->m_printSettings.bBlockComments = 1;
    PrintOnlyTheList(false);
    // This class's TearDown does not restore the code page, so the test does it itself as soon as
    // the print is over.
    platform::SetProjectCodePage(platform::CodePage::Gbk);
    const std::string text = pdf::Text(pdf);
    // Each text comes from a different source: the element comment, the list's title, the line
    // comment in the listing, the header text, the page number and an instruction.
    for (const char* expected : {"閥門", "元件注釋列表", "電機啟動", "總裝線", "頁碼 1", "LD"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    Render("vantor-big5-listing");
}

TEST_F(PrintPdfTest, TheParameterListPrintsItsTablesAndRegisters) {
    NewProject(0);
    frame->m_pDoc->m_abAdModes[0] = 1;
    frame->m_pDoc->m_abAdModes[1] = 2;
    const int computed = ComputedPages(true);
    PrintOnlyTheList(true);
    EXPECT_EQ(pdf::Pages(pdf), computed + 1) << "the empty program's listing page comes first";
    const std::string text = pdf::Text(pdf);
    for (const char* expected : {"参数列表", "存储容量", "元件设置", "特殊功能寄存器", "D8261", "258", "D8279"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    Render("vantor-parameter-page");
}

TEST_F(PrintPdfTest, CancellingThePrinterDialogPrintsNothing) {
    NewProject(0);
    // This replaces the accepting hook from SetUp; returning false is the user's cancel.
    SetPrinterDialogHook([](QPrinter&, QWidget*) { return false; });
    PrintOnlyTheList(true);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // The cancel is recorded, and the frame no longer counts as printing.
    EXPECT_EQ(frame->m_bPrintCancelled, 1);
    EXPECT_EQ(frame->m_bPrinting, 0);
}

TEST_F(PrintPdfTest, ThePreviewShowsTheListPagesOffscreen) {
    NewProject(0);
    frame->m_printSettings.bParameters = 1;
    int pages = 0;
    // The hook has to be in place before the preview opens. It counts into the local variable,
    // which therefore has to outlive the preview.
    CountPreviewPages(pages, "vantor-preview", 800);
    const int computed = ComputedPages(true);
    // Choice 2 is the parameter list, which can be chosen because bParameters is set above.
    script.previewChoices.push_back(2);
    frame->OnPrintPreview();
    // The preview shows the list without the program's listing, so no page is added to the
    // computed count here.
    EXPECT_EQ(pages, computed);
    EXPECT_EQ(frame->m_bPrintParameters, 0);
    EXPECT_EQ(frame->m_bPrinting, 0);
}

TEST_F(PrintPdfTest, TheTriedLadderFillsOnePageAndTheJobNumbersItsPagesOn) {
    TriedProject();
    frame->m_bPrintSetupDone = 1;
    frame->m_printSettings.jobs = {{0, -1, -1}, {1, -1, -1}};
    frame->m_printSettings.bCommentList = 1;
    frame->m_printSettings.bParameters = 1;
    // One measurement serves both passes, since the loop changes nothing but the element comments
    // of the ladder.
    const int parameterPages = ComputedPages(true);
    // Element comments double the rows; the six networks still take one page.
    for (const int32_t elementComments : {0, 1}) {
        SCOPED_TRACE(elementComments != 0 ? "with element comments" : "without element comments");
        frame->m_printSettings.bElementComments = elementComments;
        PrintProject();
        // The job prints in a fixed order, which the page-by-page checks below rely on: page 1 is
        // the ladder, 2 the listing, 3 the comment list and 4 the first parameter page.
        ASSERT_EQ(pdf::Pages(pdf), 1 + 1 + 1 + parameterPages) << "ladder, listing, comments, parameters";
        const std::string ladder = pdf::Text(pdf, 1);
        for (const char* step : {"0000", "0004", "0008", "0010", "0013", "0017", "K10"}) {
            EXPECT_NE(ladder.find(step), std::string::npos) << step;
        }
        EXPECT_NE(pdf::Text(pdf, 2).find("X010"), std::string::npos);
        EXPECT_NE(pdf::Text(pdf, 3).find("元件注释列表"), std::string::npos);
        EXPECT_NE(pdf::Text(pdf, 4).find("参数列表"), std::string::npos);
        // The numbering has to run on through programs and lists without starting again at each
        // part.
        pdf::ExpectPagesNumberedFrom1(pdf);
        pdf::ExpectReadableTexts(pdf);
        Render(elementComments != 0 ? "vantor-tried-ladder-comments" : "vantor-tried-ladder");
    }

    // The next print is a job of its own: its first page is page 1.
    frame->m_printSettings.jobs = {{1, -1, -1}};
    frame->m_printSettings.bCommentList = 0;
    frame->m_printSettings.bParameters = 0;
    PrintProject();
    ASSERT_EQ(pdf::Pages(pdf), 1);
    pdf::ExpectPagesNumberedFrom1(pdf);
}

TEST_F(PrintPdfTest, StepNumbersStandInTheirColumnLeftOfTheRail) {
    TriedProject();
    // A step number of five digits, as a large program has.
    auto* ladder = dynamic_cast<CLadderProgram*>(frame->m_pDoc->GetUnit(0));
    // Only the stored start of the sixth network changes, from 17 to 12345; the program keeps its
    // real length.
    ladder->m_compiledNetworks.back().firstStep = 12345;
    frame->m_bPrintSetupDone = 1;
    frame->m_printSettings.jobs = {{0, -1, -1}};
    frame->m_printSettings.bElementComments = 1;
    PrintProject();
    ASSERT_EQ(pdf::Pages(pdf), 1);

    // The left rail: the first column inked over most of the page's height.
    const std::vector<double> ink = pdf::ColumnInk(pdf, 1, folder);
    // The column's index is compared with word positions below, so the ink columns and the words
    // have to use the same unit.
    const auto railAt = std::find_if(ink.begin(), ink.end(), [](double share) { return share > 0.6; });
    ASSERT_NE(railAt, ink.end());
    const double rail = static_cast<double>(railAt - ink.begin());
    // A position in the left third rules out that the right rail or some other long line was taken
    // for the left one.
    ASSERT_LT(rail, ink.size() / 3.0);

    std::vector<std::string> steps;
    for (const pdf::Word& word : pdf::Words(pdf, 1)) {
        // A word made up of digits alone has no character outside the set, so the search returns
        // npos.
        const bool number = word.text.find_first_not_of("0123456789") == std::string::npos;
        // Four digits or more leave out short numbers such as a page number. The test looks at
        // where a word starts, so a step number that runs into the rail is still collected and
        // then fails the check on its right edge.
        if (number && word.text.size() >= 4 && word.xMin < rail) {
            steps.push_back(word.text);
            EXPECT_LT(word.xMax, rail) << word.text << " reaches the rail";
        }
    }
    // The empty last row: the step after the program, as on the screen.
    EXPECT_EQ(steps, (std::vector<std::string>{"0000", "0004", "0008", "0010", "0013", "12345", "0018"}));
    pdf::ExpectReadableTexts(pdf);
    Render("vantor-step-column");
}

TEST_F(PrintPdfTest, EachPrintSetupChoicePrintsThePagesItNames) {
    TriedProject();
    struct Choice {
        const char* name;
        std::vector<int32_t> items;                   // ticked, everything else not
        std::vector<std::vector<const char*>> pages;  // what each page shows; none: nothing prints
        const char* absent;                           // on no page
    };
    // A program's item is numbered from kPrintTreeFirstProgram by its index, so adding 1 names the
    // listing, the second program.
    const Choice choices[] = {
        {"both programs", {kPrintTreeFirstProgram, kPrintTreeFirstProgram + 1}, {{"0017", "K10"}, {"X010"}}, "元件"},
        {"the listing only", {kPrintTreeFirstProgram + 1}, {{"X010"}}, "0017"},
        {"the comment list alone", {kPrintTreeCommentList}, {{"元件注释列表", "start"}}, "LD"},
        {"the parameters alone", {kPrintTreeParameters}, {{"参数列表"}, {"D8006"}}, "X000"},
        {"element comments with no program", {kPrintTreeElementComments}, {}, ""},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        // Capturing the choice by reference is sound because the command below runs the callback
        // within the same pass of the loop.
        script.printSetups.push_back([&choice](CPrintSetupModel& model) {
            // The tree opens with the earlier choice ticked, so everything is cleared first to
            // make each case independent of the one before.
            model.content.OnUncheckAll();
            for (int32_t item : choice.items) {
                // Setting the check without a tree click ticks this one item and passes nothing on
                // to others.
                model.content.Tree().SetCheck(model.content.Tree().FindItemByData(item), true);
            }
            return true;
        });
        frame->RunCommand(32883);
        // The choice stands for the print after it and for the one after that.
        for (int print = 0; print < 2; ++print) {
            PrintProject();
            if (choice.pages.empty()) {
                // PrintProject has removed the old file, so its absence shows that this print
                // wrote nothing.
                EXPECT_FALSE(std::filesystem::exists(pdf));
                EXPECT_EQ(script.messages, (std::vector<std::string>{"你未选择打印程序!"}));
                // The messages are cleared so that the second print is compared with its own
                // message alone.
                script.messages.clear();
                continue;
            }
            ASSERT_EQ(pdf::Pages(pdf), static_cast<int>(choice.pages.size()));
            for (std::size_t page = 0; page < choice.pages.size(); ++page) {
                const std::string text = pdf::Text(pdf, static_cast<int>(page) + 1);
                for (const char* shown : choice.pages[page]) {
                    EXPECT_NE(text.find(shown), std::string::npos) << "page " << page + 1 << ": " << shown;
                }
            }
            EXPECT_EQ(pdf::Text(pdf).find(choice.absent), std::string::npos) << choice.absent;
            pdf::ExpectPagesNumberedFrom1(pdf);
        }
    }
    // Five choices with two prints each make ten prints, yet the setup was shown once per choice.
    EXPECT_EQ(script.printSetupsShown, 5) << "a print does not ask for the setup again";
}

} // namespace
