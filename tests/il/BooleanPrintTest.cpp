/*
 * Checks how the instruction list is paged, laid out and drawn for printing. The fixture puts
 * print pages over the view and the frame's print settings; BeginPrinting works out the page count
 * and PrintPage then draws one page into a context that records its texts. BeginPrinting also
 * switches the view's comment rows on, and EndPrinting puts the display back, so the calls have to
 * come in that order. Row layout is tested apart from this as plain calculation on a geometry, and
 * a last test prints through Qt into a PDF and reads the text back.
 */
#include "IlViewKit.h"

#include "app/PrintLayout.h"
#include "il/BooleanPrint.h"
#include "tests/support/RecordingDrawContext.h"

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

// Fills the cells from the left; those past the end of the list keep what a new row holds. The
// list must not be longer than a row has cells.
IlRow RowOf(const std::vector<std::string>& cells)
{
    IlRow row;
    for (size_t c = 0; c < cells.size(); ++c)
        row.cells[c] = {cells[c], kIlBlack, kIlWhite};
    return row;
}

class IlPrintTest : public IlViewTest {
protected:
    void SetUp() override
    {
        // The base comes first because the pages are built on the view, and the settings are in
        // place before a page is laid out.
        IlViewTest::SetUp();
        frame.m_printSettings = PrintSettings::Defaults(platform::Utf8ToGbk("页码#"));
        pages = std::make_unique<CBooleanPrintPages>(*view, frame);
    }
    int32_t Begin()
    {
        CPrintInfo info;
        pages->BeginPrinting(dc, info);
        // The page count is an output: BeginPrinting writes it into the info it was given.
        return info.nMaxPage;
    }
    std::vector<std::string> PageTexts(int32_t page)
    {
        // Clearing first limits the result to this page. The info is new and carries just the page
        // number, so Begin must have run before for the pages to know their rows.
        dc.Clear();
        CPrintInfo info;
        info.nCurPage = page;
        pages->PrintPage(dc, info);
        std::vector<std::string> texts;
        for (const std::string& text : dc.Texts())
            texts.push_back(Utf8(text));
        return texts;
    }

    CRecordingDrawContext dc{CRecordingDrawContext::PrinterDevice()};
    std::unique_ptr<CBooleanPrintPages> pages;
};

TEST_F(IlPrintTest, NoRowsGiveOnePageAndThePageNumberSlot)
{
    Load({});
    // A header text is replaced by the page number if it is exactly the page-number text. With an
    // x behind it, it is ordinary text and prints unchanged.
    frame.m_printSettings.headerTexts = {platform::Utf8ToGbk("页码#"), platform::Utf8ToGbk("页码#x"), "Plant"};
    unit->m_lines.clear();
    view->RefreshRows(-1, 0);
    EXPECT_EQ(Begin(), 1);
    const Texts texts = PageTexts(1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "页码 1"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "页码#x"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Plant"), texts.end());
}

TEST_F(IlPrintTest, CommentRowsPrintByTheirFlagsAndTheDisplayComesBack)
{
    Comments().SetComment("X000", "start");
    // Loaded with comments hidden, so that the print has to show them itself and EndPrinting has a
    // state to return to, in the view and in the unit.
    Load({Comment(kIlLineComment, "*the pump"), Instruction("LD X000"), Comment(kIlElementComment, ";X000=start"),
          Instruction("OUT Y000"), Comment(kIlOutputComment, "<lamp")},
         false);
    frame.m_printSettings.bBlockComments = 1;
    frame.m_printSettings.bOutputComments = 0;
    Begin();
    EXPECT_EQ(view->m_bShowComments, 1) << "shown for the print";
    Texts texts = PageTexts(1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "*the pump"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), ";X000=start"), texts.end()) << "element comments never";
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "<lamp"), texts.end());
    CPrintInfo info;
    pages->EndPrinting(dc, info);
    EXPECT_EQ(view->m_bShowComments, 0);
    EXPECT_EQ(unit->m_bShowComments, 0);
}

TEST_F(IlPrintTest, AJobStartingInsideLineCommentsStartsAtTheirFirstRow)
{
    Load({Instruction("LD X000"), Instruction("OUT Y000"), Comment(kIlLineComment, "*" + std::string(100, 'c')),
          Instruction("LD X001"), Instruction("OUT Y001"), Instruction("END")});
    // Steps 2 to 3 are LD X001 and OUT Y001. The comment above LD X001 counts as part of its step,
    // and its 101 characters wrap into rows 2 and 3, so the job starts at row 2 instead of at the
    // statement in row 4.
    frame.m_printSettings.jobs = {{frame.m_nCurProgram, 2, 3}};
    int32_t first = 0;
    int32_t last = 0;
    pages->GetPrintRows(first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(view->CellText(first, kIlStepColumn).substr(0, 2), "*c");
    EXPECT_EQ(view->CellText(last, kIlInstructionColumn), "OUT");
    frame.m_printSettings.jobs = {{frame.m_nCurProgram, 500, 600}};
    pages->GetPrintRows(first, last);
    // An empty range is expressed as first greater than last, so a loop from first to last prints
    // nothing.
    EXPECT_GT(first, last) << "no row reaches the first step";
}

TEST_F(IlPrintTest, LongCellsSplitOntoTheNextLine)
{
    const IlPrintGeometry geometry = MakePrintGeometry(150, 1800, 22);
    // 1800 / 22 gives 81 whole characters a line. A column is 225 wide, an eighth of 1800, and 225
    // / 22 gives 10.
    ASSERT_EQ(geometry.charsPerLine, 81);
    ASSERT_EQ(geometry.charsPerColumn, 10);
    const auto lines = LayoutPrintRow(RowOf({"0", "MOV", "K1", "D0"}), geometry);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0][1], (IlPrintText{150 + 225, "MOV"}));
    const std::string comment = "*" + std::string(99, 'x');
    // A row with nothing but its first cell may use the full line, not one column: the 100
    // characters are cut into 81 and 19, and both parts start at the left margin.
    const auto split = LayoutPrintRow(RowOf({comment}), geometry);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0][0], (IlPrintText{150, comment.substr(0, 81)}));
    EXPECT_EQ(split[1][0], (IlPrintText{150, comment.substr(81)}));
    // Margins wider than the paper still leave one character and one column.
    const IlPrintGeometry narrow = MakePrintGeometry(0, -40, 22);
    EXPECT_EQ(narrow.charsPerLine, 1);
    EXPECT_EQ(narrow.charsPerColumn, 1);
    EXPECT_FALSE(LayoutPrintRow(RowOf({"0", "MOV", "K1", "D0"}), narrow).empty());
}

TEST_F(IlPrintTest, TheQuestionGoesFirstUnlessPrintingDirectly)
{
    prompts.answers.push_back(PromptAnswer::No);
    EXPECT_FALSE(pages->PreparePrinting());
    EXPECT_EQ(prompts.questions, Texts{"是否打印指令表程序?"});
    pages->SetAskBeforePrint(0);
    EXPECT_TRUE(pages->PreparePrinting());
    // Still the one question from before: without asking, no prompt is shown and no answer is
    // needed.
    EXPECT_EQ(prompts.questions.size(), 1u);
}

TEST_F(IlPrintTest, BadMarginsAndJobsPrintSafely)
{
    LoadStatements({"LD X000", "OUT Y000", "END"});
    frame.m_printSettings.fTopMargin = -5.0f;
    frame.m_printSettings.fLeftMargin = 500.0f;
    // Program 99 does not exist, so the job selects nothing; a page and a line per page must still
    // come out. The last call has no expectation, as drawing that page just has to return.
    frame.m_printSettings.jobs = {{99, 0, 10}};
    EXPECT_GE(Begin(), 1);
    EXPECT_GE(pages->LinesPerPage(), 1);
    PageTexts(1);
}

} // namespace
} // namespace iltest

#include "app/ui/QtDrawContext.h"

#include <QPainter>
#include <QPrinter>

#include <cstdio>
#include <filesystem>

namespace iltest {
namespace {

// Runs a shell command and returns its standard output. A command that cannot be started gives an
// empty text, and the exit status is not looked at, so a missing tool shows up as texts that are
// not found.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

TEST_F(IlPrintTest, TheListingPrintsIntoAPdf)
{
    Comments().SetComment("X000", "start");
    LoadStatements({"LD X000", "MOV K100 D0", "OUT Y000", "END"});
    frame.m_printSettings.headerTexts = {platform::Utf8ToGbk("页码#"), "", "Pump"};
    const std::string pdf = (std::filesystem::temp_directory_path() / "vantor-il-listing.pdf").string();
    {
        // The inner block matters: painter and printer are destroyed at its end, which finishes
        // the PDF before the tools below open it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        QPainter painter(&printer);
        CQtDrawContext context(painter, true);
        CPrintInfo info;
        pages->BeginPrinting(context, info);
        for (info.nCurPage = 1; info.nCurPage <= info.nMaxPage; ++info.nCurPage) {
            // A QPrinter already stands on its first page, so a new one is started only between
            // pages.
            if (info.nCurPage > 1)
                printer.newPage();
            pages->PrintPage(context, info);
        }
        pages->EndPrinting(context, info);
    }
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    for (const char* expected : {"页码 1", "Pump", "LD", "X000", "MOV", "K100", "OUT", "Y000", "END"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find(";X000=start"), std::string::npos);
    // With -singlefile the tool adds no page number, so the image gets exactly the name checked
    // next.
    Output("pdftoppm -r 50 -f 1 -l 1 -png -singlefile '" + pdf + "' /tmp/vantor-il-listing");
    EXPECT_TRUE(std::filesystem::exists("/tmp/vantor-il-listing.png"));
}

} // namespace
} // namespace iltest
