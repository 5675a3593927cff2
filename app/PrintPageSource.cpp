/*
 * Drives one print or preview from start to end. Prepare picks the source, either the editor's
 * program pages or a list drawn by the frame, and the later steps go through that one pointer;
 * when Prepare fails it is null and they skip the source. Begin has the source measure its pages,
 * Page draws one, and End carries the project's page count forward. The list source keeps what
 * BeginPrinting measured for PrintPage, so that order matters.
 */
#include "app/PrintPageSource.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"

#include <algorithm>

namespace {

// The comment or the parameter list, drawn by the frame.
class CListPageSource final : public IPrintPageSource {
public:
    CListPageSource(CMainFrameCore& frame, bool parameters) : m_frame(frame), m_bParameters(parameters) {}

    // The lists ask nothing and set nothing up that would need undoing.
    bool PreparePrinting() override { return true; }
    void PrintCancelled() override {}
    void EndPrinting(CDrawContext& /*dc*/, CPrintInfo& /*info*/) override {}
    void EndPrintPreview() override {}

    void BeginPrinting(CDrawContext& dc, CPrintInfo& info) override {
        if (m_bParameters) {
            m_frame.PrepareParameterPages(dc, info, m_nLinesPerPage, m_nHeight, m_nWidth);
        } else {
            m_frame.PrepareCommentPages(dc, info, m_nLinesPerPage, m_nHeight, m_nWidth);
        }
    }
    void PrintPage(CDrawContext& dc, CPrintInfo& info) override {
        if (m_bParameters) {
            m_frame.PrintParameterPage(dc, info, m_nLinesPerPage, m_nHeight, m_nWidth);
        } else {
            m_frame.PrintCommentPage(dc, info, m_nLinesPerPage, m_nHeight, m_nWidth);
        }
    }

private:
    CMainFrameCore& m_frame;
    bool m_bParameters;
    int32_t m_nLinesPerPage = 1;
    int32_t m_nHeight = 0;
    int32_t m_nWidth = 0;
};

} // namespace

CPrintRun::CPrintRun(CMainFrameCore& frame, IPrintPageSource* programPages)
    : m_frame(frame), m_pProgramPages(programPages) {}

bool CPrintRun::Prepare(bool preview) {
    m_info = CPrintInfo{};
    m_info.bPreview = preview;
    if (m_frame.m_bPrintComments != 0 || m_frame.m_bPrintParameters != 0) {
        // Comments win when both flags are set, and the kind stays fixed for this source. The run
        // owns the list source; m_pSource only points at it.
        m_pListPages = std::make_unique<CListPageSource>(m_frame, m_frame.m_bPrintComments == 0);
        m_pSource = m_pListPages.get();
    } else {
        m_pSource = m_pProgramPages;
    }
    // Nothing of a locked program prints, and nothing at all of a locked project.
    const bool hidden = m_pListPages ? m_frame.IsProjectLocked() : m_frame.IsProgramLocked(m_frame.m_nCurProgram);
    // Within a project print a locked program is passed over; asked for
    // alone, the user learns why nothing prints.
    if (hidden && m_frame.m_bPrintingProject == 0) {
        m_frame.ShowMessageById(CMainFrameState::kMsgContentLocked);
    }
    // The checks run left to right, so PreparePrinting is not called for hidden content. Returning
    // here leaves m_bShowPrintDialog as it was, so the next program of a project print can still
    // ask for the printer.
    if (m_pSource == nullptr || hidden || !m_pSource->PreparePrinting()) {
        m_pSource = nullptr;
        return false;
    }
    // Within a project print only the first program asks for the printer.
    m_bDirect = m_frame.m_bShowPrintDialog == 0;
    m_frame.m_bShowPrintDialog = 0;
    m_frame.m_bPrintCancelled = 0;
    return true;
}

void CPrintRun::PrinterDialogCancelled() {
    m_frame.m_bPrintCancelled = 1;
    if (m_pSource != nullptr) {
        m_pSource->PrintCancelled();
    }
}

int32_t CPrintRun::Begin(CDrawContext& dc) {
    m_frame.m_bPrinting = 1;
    m_frame.m_bViewPrinting = 1;
    m_info.nMaxPage = 1;
    m_info.nCurPage = 1;
    // With 5 pages already printed in the project, page 1 shows 6. A preview counts from 1.
    m_info.nFirstPageNumber = m_frame.m_bPrintingProject != 0 && !m_info.bPreview ? m_frame.m_nPrintedPages + 1 : 1;
    if (m_pSource != nullptr) {
        CDrawStateGuard guard(dc);
        m_pSource->BeginPrinting(dc, m_info);
    }
    m_info.nMaxPage = std::max(m_info.nMaxPage, 1);
    return m_info.nMaxPage;
}

void CPrintRun::Page(CDrawContext& dc, int32_t page) {
    m_info.nCurPage = page;
    if (m_pSource == nullptr) {
        return;
    }
    CDrawStateGuard guard(dc);
    m_pSource->PrintPage(dc, m_info);
}

void CPrintRun::End(CDrawContext& dc) {
    if (m_pSource != nullptr) {
        CDrawStateGuard guard(dc);
        m_pSource->EndPrinting(dc, m_info);
    }
    if (m_frame.m_bPrintingProject != 0 && !m_info.bPreview) {
        // The number of the run's last page: starting at 6 with 3 pages gives 8, so the next run
        // begins at 9.
        m_frame.m_nPrintedPages = m_info.nFirstPageNumber + m_info.nMaxPage - 1;
    }
    m_frame.m_bPrinting = 0;
    m_frame.m_bViewPrinting = 0;
}

void CPrintRun::EndPreview() {
    if (m_pSource != nullptr) {
        m_pSource->EndPrintPreview();
    }
}
