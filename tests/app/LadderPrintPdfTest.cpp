// The ladder window in the running frame: its find receiver, copy and paste
// between two windows' commands, and its print into a PDF that poppler
// counts, reads and renders.

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "PdfReadBack.h"
#include "PreviewPages.h"

#include "../ladder/IlToLadderTestKit.h"
#include "app/ui/PrintRun.h"
#include "document/DocumentTexts.h"
#include "ladder/LadderPrint.h"
#include "ladder/ui/LadderFrame.h"
#include "document/ui/FindDialogs.h"
#include "ladder/ui/LadderView.h"
#include "platform/CodePage.h"
#include "program/ByteStream.h"

#include <QPrinter>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

// Drives a ladder program through the frame's print, preview, find, replace, copy and paste, and
// checks the results from outside: pages and words of the PDF, cursor position, cell texts. The
// unit's saved bytes, taken before and after a print or preview, show whether the program itself
// was touched. The fixture replaces the printer dialog with a hook that directs output to one PDF
// path. A print test loads its rungs, queues the answer to the prompt and only then prints. Zoom
// and project code page are global, so a test that changes one sets it back.
std::vector<uint8_t> Body(const CLadderProgram& unit)
{
    CByteWriter out;
    unit.Save(out);
    return out.TakeBytes();
}

// Both the printer hook and the app's printer outlive a single test, so SetUp and TearDown reset
// the printer and TearDown removes the hooks.
class LadderPrintPdfTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ResetAppPrinter();
        pdf = PathOf("ladder.pdf");
        // The hook captures `this` and reads `pdf` when a print runs, so it must not stay
        // installed after the fixture is gone. Returning true stands for the user accepting the
        // dialog.
        SetPrinterDialogHook([this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return true;
        });
        NewProject(1);
        unit = frame->m_pDoc->GetCurrentLadderProgram();
        ASSERT_NE(unit, nullptr);
        ladder = qobject_cast<CLadderFrame*>(frame->GetEditorFrame(kEditorLadder));
        ASSERT_NE(ladder, nullptr);
    }
    void TearDown() override
    {
        // Clears the hooks before the base class takes the frame down; the preview hook is cleared
        // for the tests that count preview pages.
        SetPrinterDialogHook(nullptr);
        SetPreviewHook(nullptr);
        ResetAppPrinter();
        FrameTest::TearDown();
    }
    // Rungs of the lines, laid out as a loaded unit is.
    void Load(const std::vector<std::string>& texts)
    {
        const IlLines lines = iltest::Lines(texts);
        ASSERT_TRUE(iltest::Convert(lines, *unit));
        // The unit keeps the source lines beside the rungs made from them, so both are set from
        // the same list. The window is refreshed last, when the rungs have their final width.
        unit->m_lines = lines;
        unit->PadNarrowRungs();
        ladder->ShowProgram();
    }

    std::string pdf;
    CLadderProgram* unit = nullptr;
    CLadderFrame* ladder = nullptr;
};

// 60 networks, one of them 15 contacts wide, one with a line comment.
std::vector<std::string> ManyRungs()
{
    std::vector<std::string> lines = {"* the wide one comes first"};
    lines.push_back("LD X000");
    // LD X000 and AND M1 to M14 make the 15 contacts, more than a printed row holds, so this rung
    // has to be cut.
    for (int k = 1; k < 15; ++k)
        lines.push_back("AND M" + std::to_string(k));
    lines.push_back("OUT Y000");
    // Every fifth network ends in a MOV, k = 0 giving MOV K0 D0 and k = 5 giving MOV K5 D5; the
    // others end in a coil. With the wide rung and END this makes 1 + 58 + 1 = 60 networks.
    for (int k = 0; k < 58; ++k) {
        lines.push_back("LD X" + std::to_string(k % 8));
        lines.push_back(k % 5 == 0 ? "MOV K" + std::to_string(k) + " D" + std::to_string(k) : "OUT Y" + std::to_string(k % 8));
    }
    lines.push_back("END");
    return lines;
}

TEST_F(LadderPrintPdfTest, TheLadderPrintsItsCutRungsInTheComputedPages)
{
    Load(ManyRungs());
    frame->m_printSettings.bBlockComments = 1;
    // The page number mark goes into the middle footer; the page number texts looked for below
    // come from it.
    frame->m_printSettings.footerTexts = {"", LoadDocumentString(kStrPageNumberMark), ""};
    const std::vector<uint8_t> before = Body(*unit);
    // Works out the page count apart from the print, with the same steps of building rows and
    // splitting wide rungs, so that the PDF has a figure to be held against.
    CLadderPrintRows rows;
    rows.Build(*unit, true, false);
    rows.SplitWideRungs();
    // A4 holds 19 rows a page.
    const int32_t computed = CountLadderPages(rows.Unit(), 0, rows.RowCount() - 1, LadderPageMetrics{19, false});
    // Guards against a program too short to need page breaks, for which the comparison below would
    // say little.
    EXPECT_GT(computed, 3);

    script.answers.push_back(PromptAnswer::Yes);  // print the ladder program?
    ladder->PrintProgram();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(pdf::Pages(pdf), computed);
    const std::string text = pdf::Text(pdf);
    // M9 lies inside the wide rung, so finding it shows that the cut kept the middle contacts. END
    // stands for the last network.
    for (const char* expected : {"0000", "X000", "M9", "Y000", "MOV", "END", "页码 1", "页码 2"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    pdf::ExpectPagesNumberedFrom1(pdf);
    pdf::ExpectReadableTexts(pdf);
    // Splitting rungs for paper must not reach the program, and printing must leave the screen
    // zoom at 1.
    EXPECT_EQ(Body(*unit), before);
    EXPECT_EQ(g_fLadderZoom, 1.0f);
    EXPECT_TRUE(pdf::RenderPng(pdf, (std::filesystem::temp_directory_path() / "vantor-ladder-page.png").string()));

    // Answering No prints nothing.
    std::filesystem::remove(pdf);
    // The file of the first print was removed just before, so a PDF found after this answer could
    // only come from a new print.
    script.answers.push_back(PromptAnswer::No);
    ladder->PrintProgram();
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The step numbers a text shows, in reading order: the words of four or
// more digits.
std::vector<std::string> StepNumbers(const std::string& text)
{
    std::vector<std::string> numbers;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // X000 is dropped for its letter and a bare page number for its length, while 0003 and
        // 12345 are kept.
        if (word.size() >= 4 && word.find_first_not_of("0123456789") == std::string::npos)
            numbers.push_back(word);
    }
    return numbers;
}

std::string FourDigits(int32_t step)
{
    char text[16];
    // The precision pads with zeros but doesn't cut: 7 gives 0007 and 12345 stays 12345. Sixteen
    // characters hold any int32_t with its sign.
    std::snprintf(text, sizeof(text), "%.4d", step);
    return text;
}

TEST_F(LadderPrintPdfTest, TheLastRowCarriesTheNextStepAsOnTheScreen)
{
    // Networks of 3, 4 and 1 steps; the empty last row shows step 8.
    Load({"LD X000", "AND X001", "OUT Y000", "LD X002", "AND X003", "ANI X004", "OUT Y001", "END"});
    script.answers.push_back(PromptAnswer::Yes);  // print the ladder program?
    ladder->PrintProgram();
    // Each number is the sum of the steps before it: 0, then 0 + 3 = 3, 3 + 4 = 7 and 7 + 1 = 8.
    EXPECT_EQ(StepNumbers(pdf::Text(pdf)), (std::vector<std::string>{"0000", "0003", "0007", "0008"}));
}

TEST_F(LadderPrintPdfTest, ALongLaddersLastPageEndsWithTheNextStep)
{
    std::vector<std::string> lines;
    std::vector<std::string> expected;
    // Each network has two steps, so network k begins at 2k and the last, k = 2499, at 4998.
    for (int32_t k = 0; k < 2500; ++k) {
        lines.push_back("LD X" + std::to_string(k % 8));
        lines.push_back("OUT Y" + std::to_string(k % 8));
        expected.push_back(FourDigits(2 * k));
    }
    lines.push_back("END");
    // END takes step 5000, and the empty row after it shows 5001, the next free step.
    expected.push_back("5000");
    expected.push_back("5001");
    Load(lines);
    script.answers.push_back(PromptAnswer::Yes);  // print the ladder program?
    ladder->PrintProgram();
    const int pages = pdf::Pages(pdf);
    ASSERT_GT(pages, 100);
    EXPECT_EQ(StepNumbers(pdf::Text(pdf)), expected);
    const std::vector<std::string> last = StepNumbers(pdf::Text(pdf, pages));
    // The last page must hold at least END and the row after it; a shorter list would leave the
    // comparison below with too little to show.
    ASSERT_GE(last.size(), 2u);
    // Compares the last page with the tail of `expected` of the same length: two numbers on the
    // page would have to be 5000 and 5001.
    EXPECT_EQ(std::vector<std::string>(expected.end() - static_cast<std::ptrdiff_t>(last.size()), expected.end()), last);
}

TEST_F(LadderPrintPdfTest, AProjectConvertedToBig5PrintsItsTextsAndPageNumbersInBig5)
{
    // The texts are stored in GBK, the code page the project has before the conversion, while the
    // literals here are UTF-8.
    Load({platform::Utf8ToGbk("* 电机启动"), "LD X000", "OUT Y000", "END"});
    frame->m_printSettings.bBlockComments = 1;
    frame->m_printSettings.footerTexts = {"", LoadDocumentString(kStrPageNumberMark), ""};
    frame->m_printSettings.headerTexts = {platform::Utf8ToGbk("总装线"), "", ""};
    script.answers.push_back(PromptAnswer::No);  // save before the conversion?
    ASSERT_TRUE(frame->OnConvertTextsToBig5());
    // Set only after the conversion has succeeded, so that the print reads the converted bytes by
    // the code page they are now in.
    platform::SetProjectCodePage(platform::CodePage::Big5);

    script.answers.push_back(PromptAnswer::Yes);  // print the ladder program?
    ladder->PrintProgram();
    // Put back before the checks, since the code page holds for the whole process and later tests
    // expect GBK.
    platform::SetProjectCodePage(platform::CodePage::Gbk);
    const std::string text = pdf::Text(pdf);
    for (const char* expected : {"電機啟動", "總裝線", "頁碼 1", "X000"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(LadderPrintPdfTest, APreviewLeavesZoomFlagsAndRowsAsTheyWere)
{
    Load(ManyRungs());
    // A zoom other than 1 is chosen so that a preview which simply sets 1 afterwards would be
    // caught.
    g_fLadderZoom = 0.9f;
    ladder->GetView()->ApplyZoom();
    unit->m_bShowLineComments = 1;
    const std::vector<uint8_t> before = Body(*unit);
    int pages = 0;
    CountPreviewPages(pages, "vantor-ladder-preview");
    ladder->PreviewProgram();
    EXPECT_GT(pages, 3);
    EXPECT_EQ(Body(*unit), before);
    EXPECT_EQ(g_fLadderZoom, 0.9f);
    EXPECT_EQ(unit->m_bShowLineComments, 1);
    EXPECT_EQ(frame->m_bPrinting, 0);
    // The zoom is global and another test here expects 1 after its print.
    g_fLadderZoom = 1.0f;
}

TEST_F(LadderPrintPdfTest, FindReplaceCopyAndPasteRunFromTheFrame)
{
    Load({"LD X001", "OUT Y000", "LD X002", "OUT Y001", "END"});
    CLadderView* view = ladder->GetView();
    // The PLC's error step reaches the ladder through the frame; edits drop
    // the compiled networks they touch, so this comes first.
    frame->SelectErrorLine(3);
    // Steps count from 0: LD X001 is 0, OUT Y000 is 1, LD X002 is 2 and OUT Y001 is 3. The cursor
    // therefore lands in rung 1, on the coil at column 9.
    EXPECT_EQ(std::make_pair(unit->m_nCursorRow, unit->m_nCursorColumn), std::make_pair(1, 9));
    unit->m_nCursorRow = 0;
    // Column -1 is before the first cell, so the search starts ahead of the whole program.
    unit->m_nCursorColumn = -1;
    EXPECT_EQ(frame->FindReceiver(), view);
    // "x2" has to find X002: the search ignores case and the leading zeros of the number.
    view->OnFindNext(FindRequest{kFindElementDown, "x2"});
    EXPECT_EQ(std::make_pair(unit->m_nCursorRow, unit->m_nCursorColumn), std::make_pair(1, 0));
    view->OnReplace(ReplaceRequest{1, "X2", "X5"}, kReplaceAtHit);
    // The replacement is written in the full form, X005, though the request said X5.
    EXPECT_EQ(unit->GetRung(1)->GetCell(0)->m_strText, "X005");

    // Copy the contact, paste it over the first one through the commands.
    std::remove(LadderCopyFilePath().c_str());
    frame->UpdateCommandUi();
    // Paste depends on the copy file, removed just above. The command states are refreshed before
    // each look, as an action keeps its old state until then.
    EXPECT_FALSE(frame->GetAction(57637)->isEnabled());
    frame->RunCommand(57634);
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(57637)->isEnabled());
    unit->m_nCursorRow = 0;
    unit->m_nCursorColumn = 0;
    frame->RunCommand(57637);
    EXPECT_EQ(unit->GetRung(0)->GetCell(0)->m_strText, "X005");
    std::remove(LadderCopyFilePath().c_str());


    ladder->resize(900, 400);
    ladder->show();
    QApplication::processEvents();
    // A picture to look at; its result isn't checked.
    view->viewport()->grab().save(QString::fromStdString(
        (std::filesystem::temp_directory_path() / "vantor-ladder-after-paste.png").string()));
}

}  // namespace

namespace {

TEST_F(LadderPrintPdfTest, FindFromTheStartGoesToTheFirstRung)
{
    Load({"LD X001", "OUT Y000", "LD X001", "OUT Y001", "LD X001", "OUT Y002", "END"});
    unit->m_nCursorRow = 1;
    unit->m_nCursorColumn = 0;
    ModalAnswers modals;
    std::vector<std::pair<int32_t, int32_t>> hits;
    // Registered before the command, because the dialog is worked from inside this answer while
    // the command runs. `hits` is filled by reference and read after the dialog has closed.
    modals.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CFindDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        const auto press = [&] {
            QTest::mouseClick(dialog->FindNextButton(), Qt::LeftButton);
            hits.emplace_back(unit->m_nCursorRow, unit->m_nCursorColumn);
        };
        QTest::keyClicks(dialog->FindEdit(), "x1");
        press();
        // Chosen after a search downwards, the start of the project is
        // where the next press begins; the one after goes on downwards.
        QTest::mouseClick(dialog->Directions()->button(2), Qt::LeftButton);
        press();
        press();
        dialog->reject();
    });
    frame->RunCommand(32742);
    ASSERT_TRUE(modals.Done());
    // From rung 1 the first press goes down to rung 2, the press after choosing the start finds
    // rung 0, and the next goes on to rung 1.
    EXPECT_EQ(hits, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}, {0, 0}, {1, 0}}));
}

}  // namespace
