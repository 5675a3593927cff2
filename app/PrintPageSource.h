#pragma once
// What an editor implements to print: a page source. The print run takes
// it through the steps every print and preview makes (prepare, the printer
// dialog unless printing directly, begin, each page, end); while the main
// frame asks for the element comment list or the parameter list, the run
// prints those pages instead, through any editor.
//
// Pages are drawn through the drawing interface. Before each page the
// context is back in its first state (Text mapping, default pen, brush
// and font); a page sets the mapping it draws in, usually LoMetric (0.1 mm,
// y upward, the page's top edge at y 0).

#include "app/DrawContext.h"

#include <cstdint>
#include <memory>

class CMainFrameCore;

struct CPrintInfo {
    bool bPreview = false;
    int32_t nMaxPage = 1;  // set by BeginPrinting; at least 1 page prints
    int32_t nCurPage = 1;  // from 1
    // The number printed on page 1: within a project print the pages are
    // counted over all its programs and lists.
    int32_t nFirstPageNumber = 1;

    // The number the current page shows.
    int32_t PageNumber() const { return nFirstPageNumber + nCurPage - 1; }
};

class IPrintPageSource {
public:
    virtual ~IPrintPageSource() = default;

    // Before the printer is chosen; false prints nothing (a project print
    // goes on with the next program).
    virtual bool PreparePrinting() = 0;
    // The printer dialog was cancelled after PreparePrinting.
    virtual void PrintCancelled() = 0;
    // The printer is known: measure the pages and set info.nMaxPage.
    virtual void BeginPrinting(CDrawContext& dc, CPrintInfo& info) = 0;
    // Draws page info.nCurPage.
    virtual void PrintPage(CDrawContext& dc, CPrintInfo& info) = 0;
    virtual void EndPrinting(CDrawContext& dc, CPrintInfo& info) = 0;
    // A preview was closed. A preview may take the pages through Begin,
    // PrintPage and End more than once before.
    virtual void EndPrintPreview() = 0;
};

// One print or preview through an editor: its program pages, or the
// comment or parameter list when the frame asks for one. The run keeps
// the frame's print flags: the printer dialog shows when the frame asks for
// it (once in a project print), a cancelled dialog stops a project print,
// and while pages print the autosave waits. Within a project print the
// pages are numbered on from those printed before. A locked program prints
// nothing, a locked project not even its lists.
class CPrintRun {
public:
    // programPages may be null: the editor prints no program pages.
    CPrintRun(CMainFrameCore& frame, IPrintPageSource* programPages);

    // Chooses what prints; false when there is nothing to print.
    bool Prepare(bool preview);
    // Print without asking for a printer.
    bool IsDirect() const { return m_bDirect; }
    void PrinterDialogCancelled();
    // Every page on the context; nextPage is called between two pages.
    template <typename NextPage>
    void PrintPages(CDrawContext& dc, NextPage&& nextPage) {
        const int32_t pages = Begin(dc);
        for (int32_t page = 1; page <= pages; ++page) {
            if (page > 1) {
                nextPage();
            }
            Page(dc, page);
        }
        End(dc);
    }
    void EndPreview();

    IPrintPageSource* Source() const { return m_pSource; }

private:
    int32_t Begin(CDrawContext& dc);
    void Page(CDrawContext& dc, int32_t page);
    void End(CDrawContext& dc);

    CMainFrameCore& m_frame;
    IPrintPageSource* m_pProgramPages;
    IPrintPageSource* m_pSource = nullptr;
    std::unique_ptr<IPrintPageSource> m_pListPages;
    CPrintInfo m_info;
    bool m_bDirect = true;
};
