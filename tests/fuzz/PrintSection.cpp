// The print settings of a project file, of any bytes, and what uses them
// once the project is open: the margins and list pages on papers of every
// size, the header and footer texts, the instruction list's, comment list's
// and parameter list's pages, the setup and preview dialogs, and a project
// print. Every page holds a line, every job a print takes names a program
// of the project, and no text printed in a slot is longer than its field.

#include "app/PrintLayout.h"
#include "app/PrintPageSource.h"
#include "app/PrintSetupModel.h"
#include "il/BooleanPrint.h"
#include "il/BooleanViewCore.h"
#include "tests/fuzz/ProjectSections.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingViews.h"

namespace {

constexpr std::size_t kLongestSlotText = PrintSettings::kSlotTextSize + 20;  // a page label with its number

void CheckSlots(const PrintSettings& settings, int32_t page)
{
    for (const auto& texts : {PageHeaderTexts(settings, page), PageFooterTexts(settings, page)})
        for (const std::string& text : texts)
            FUZZ_CHECK(text.size() <= kLongestSlotText);
}

// The pages of one list, measured and drawn, a few at most.
template <class Prepare, class Print>
void PrintList(CDrawContext& dc, Prepare prepare, Print print)
{
    CPrintInfo info;
    int32_t lines = 0;
    int32_t height = 0;
    int32_t width = 0;
    prepare(dc, info, lines, height, width);
    FUZZ_CHECK(lines >= 1 && info.nMaxPage >= 1);
    for (info.nCurPage = 1; info.nCurPage <= std::min(info.nMaxPage, 3); ++info.nCurPage)
        print(dc, info, lines, height, width);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FrontFrame front;
    CMainFrameCore& frame = front.frame;
    CQY700Doc* doc = fuzz::OpenWithSections(frame, fuzz::FirstSection::kPrint, fuzz::Bytes(data, size));
    if (doc == nullptr)
        return 0;
    const PrintSettings& print = frame.m_printSettings;
    for (const PrintPaper paper : {PrintPaper{}, PrintPaper{2970, 2100}, PrintPaper{300, 200}}) {
        const PageMargins margins = EffectiveMargins(print, paper);
        for (int32_t margin : {margins.nTop, margins.nBottom, margins.nLeft, margins.nRight})
            FUZZ_CHECK(margin >= 0 && margin < std::max(paper.nWidth, paper.nHeight));
        FUZZ_CHECK(CommentPageLayout(paper, margins, 35).nLinesPerPage >= 1);
        FUZZ_CHECK(ParameterPageLayout(paper, margins, 35).nLinesPerPage >= 1);
    }
    for (int32_t page : {1, 2, 1000})
        CheckSlots(print, page);

    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice());
    {
        RecordingBooleanView view(frame);
        view.OnInitialUpdate();
        CBooleanPrintPages pages(view, frame);
        CPrintInfo info;
        pages.BeginPrinting(dc, info);
        FUZZ_CHECK(info.nMaxPage >= 1 && pages.LinesPerPage() >= 1);
        for (info.nCurPage = 1; info.nCurPage <= std::min(info.nMaxPage, 3); ++info.nCurPage)
            pages.PrintPage(dc, info);
        pages.EndPrinting(dc, info);
    }
    frame.m_bPrintComments = 1;
    PrintList(
        dc, [&](auto&... a) { frame.PrepareCommentPages(a...); }, [&](auto&... a) { frame.PrintCommentPage(a...); });
    frame.m_bPrintComments = 0;
    frame.m_bPrintParameters = 1;
    PrintList(
        dc, [&](auto&... a) { frame.PrepareParameterPages(a...); },
        [&](auto&... a) { frame.PrintParameterPage(a...); });
    frame.m_bPrintParameters = 0;

    CPrintPreviewModel preview;
    preview.Init(print);
    CPrintSetupModel setup;
    setup.Init(frame, BuildPrintablePrograms(doc));
    const PrintSetupResult result = setup.Finish(frame);
    for (const PrintJob& job : result.jobs)
        FUZZ_CHECK(job.nProgram >= 0 && static_cast<std::size_t>(job.nProgram) < doc->m_programs.size());
    frame.ApplyPrintSetup(result, PrintDate{});
    for (const auto* texts : {&print.headerTexts, &print.footerTexts})
        for (const std::string& text : *texts)
            FUZZ_CHECK(text.size() <= PrintSettings::kSlotTextSize);
    CheckSlots(print, 1);
    frame.OnFilePrint();
    return 0;
}
