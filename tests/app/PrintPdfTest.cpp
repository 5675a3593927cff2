// The project print into a PDF file through the real printer, the frame and
// an editor window: the pages are counted, searched and rendered by
// poppler's tools.

#include "FrameFixture.h"

#include "app/PrintPageSource.h"
#include "app/ui/EditorFrame.h"
#include "app/ui/PrintRun.h"
#include "app/ui/QtDrawContext.h"
#include "platform/Numbers.h"
#include "program/CommentStore.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <array>
#include <cstdio>
#include <filesystem>

namespace {

// The standard output of a command.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        output.append(buffer.data(), n);
    }
    pclose(pipe);
    return output;
}

int PdfPages(const std::string& pdf) {
    const std::string info = RunCommand("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class PrintPdfTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ResetAppPrinter();
        pdf = PathOf("print.pdf");
        SetPrinterDialogHook([this](QPrinter& printer, QWidget*) {
            ++printerDialogs;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf));
            return true;
        });
    }
    void TearDown() override {
        SetPrinterDialogHook(nullptr);
        SetPreviewHook(nullptr);
        ResetAppPrinter();
        FrameTest::TearDown();
    }

    // A project whose list prints alone, through the current program.
    void PrintOnlyTheList(bool parameters) {
        frame->m_bPrintSetupDone = 1;
        frame->m_printSettings.jobs = {{0, -1, -1}};
        frame->m_printSettings.bCommentList = parameters ? 0 : 1;
        frame->m_printSettings.bParameters = parameters ? 1 : 0;
        frame->OnFilePrint();
    }

    // The page count the frame computes for a list on the PDF printer.
    int ComputedPages(bool parameters) {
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
        if (parameters) {
            frame->PrepareParameterPages(dc, info, lines, height, width);
        } else {
            frame->PrepareCommentPages(dc, info, lines, height, width);
        }
        frame->m_bPrintParameters = frame->m_bPrintComments = 0;
        return info.nMaxPage;
    }

    void Render(const std::string& name) {
        const std::string png = (std::filesystem::temp_directory_path() / name).string();
        RunCommand("pdftoppm -r 60 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + png + "'");
        EXPECT_TRUE(std::filesystem::exists(png + ".png"));
    }

    std::string pdf;
    int printerDialogs = 0;
};

TEST_F(PrintPdfTest, TheCommentListPrintsEveryCommentInTheComputedPageCount) {
    NewProject(0);
    CCommentStore* store = frame->m_pDoc->GetCommentStore();
    ASSERT_NE(store, nullptr);
    for (int n = 0; n < 60; ++n) {
        store->SetComment(platform::Format("D%d", n * 7), platform::Utf8ToGbk("阀门" + std::to_string(n)));
    }
    // Deep margins make the 60 comments take several pages.
    frame->m_printSettings.fTopMargin = frame->m_printSettings.fBottomMargin = 10.0f;
    const int computed = ComputedPages(false);
    EXPECT_GT(computed, 1);

    PrintOnlyTheList(false);
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_EQ(PdfPages(pdf), computed + 1) << "the empty program's listing page comes first";
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("元件注释列表"), std::string::npos);
    for (int n = 0; n < 60; ++n) {
        EXPECT_NE(text.find("D" + std::to_string(n * 7) + " "), std::string::npos) << n;
        EXPECT_NE(text.find("阀门" + std::to_string(n)), std::string::npos) << n;
    }
    Render("vantor-comment-page");
}

TEST_F(PrintPdfTest, AProjectConvertedToBig5PrintsItsCommentsAndListingInBig5) {
    NewProject(0);
    frame->m_pDoc->GetCommentStore()->SetComment("X0", platform::Utf8ToGbk("阀门"));
    CPlcProgram* unit = frame->m_pDoc->GetUnit(0);
    unit->m_lines.clear();
    unit->AppendLine(kIlLineComment, kIlCommentSteps, platform::Utf8ToGbk("; 电机启动"));
    unit->AppendLine(kIlInstruction, 1, "LD X000");
    unit->AppendLine(kIlInstruction, 1, "END");
    frame->m_printSettings.headerTexts = {frame->m_printSettings.headerTexts[0], platform::Utf8ToGbk("总装线"), ""};
    script.answers.push_back(PromptAnswer::No);  // save before the conversion?
    ASSERT_TRUE(frame->OnConvertTextsToBig5());
    platform::SetProjectCodePage(platform::CodePage::Big5);
    frame->m_printSettings.bBlockComments = 1;
    PrintOnlyTheList(false);
    platform::SetProjectCodePage(platform::CodePage::Gbk);
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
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
    EXPECT_EQ(PdfPages(pdf), computed + 1) << "the empty program's listing page comes first";
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
    for (const char* expected : {"参数列表", "存储容量", "元件设置", "特殊功能寄存器", "D8261", "258", "D8279"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    Render("vantor-parameter-page");
}

TEST_F(PrintPdfTest, CancellingThePrinterDialogPrintsNothing) {
    NewProject(0);
    SetPrinterDialogHook([](QPrinter&, QWidget*) { return false; });
    PrintOnlyTheList(true);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(frame->m_bPrintCancelled, 1);
    EXPECT_EQ(frame->m_bPrinting, 0);
}

TEST_F(PrintPdfTest, ThePreviewShowsTheListPagesOffscreen) {
    NewProject(0);
    frame->m_printSettings.bParameters = 1;
    int pages = 0;
    SetPreviewHook([&pages](QPrintPreviewDialog& dialog) {
        dialog.resize(800, 900);
        dialog.show();
        QApplication::processEvents();
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
            pages = preview->pageCount();
        }
        dialog.grab().save(QString::fromStdString(
            (std::filesystem::temp_directory_path() / "vantor-preview.png").string()));
        dialog.close();
    });
    const int computed = ComputedPages(true);
    script.previewChoices.push_back(2);
    frame->OnPrintPreview();
    EXPECT_EQ(pages, computed);
    EXPECT_EQ(frame->m_bPrintParameters, 0);
    EXPECT_EQ(frame->m_bPrinting, 0);
}

} // namespace
