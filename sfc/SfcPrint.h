#pragma once
// The SFC chart on paper: the editing chart drawn by the view's painter
// page by page, as wide as the printable width, with the header texts in a
// band above the rows and the footer texts in a band below them. A chart
// of fewer than seven columns prints as wide as seven.

#include "app/PrintPageSource.h"

#include <cstdint>

class CQYPlcViewCore;
struct PrintSettings;

inline constexpr int32_t kSfcPrintMinColumns = 7;

// How a chart fills pages, in the chart's logical units.
struct SfcPageLayout {
    int32_t nColumns = kSfcPrintMinColumns;
    int32_t nRowsPerPage = 1;  // never below 1
    int32_t nBand = 0;         // the header and footer band
    int32_t nWidth = 0;        // the printable width
    int32_t nOriginX = 0;      // device pixels of the chart's left edge
    int32_t nOriginY = 0;      // of the top of the rows
    double dScale = 1.0;       // device pixels a logical unit
};

// The layout on a printing device: the chart's columns over the width
// between the margins, the rows from the top margin and a band down to the
// bottom margin and a band.
SfcPageLayout LayOutSfcPage(const DrawDevice& device, const PrintSettings& settings, int32_t maxColumn,
                            int32_t cellWidth, int32_t rowHeight);
// Rows print by their number: row r on page (r - 1) / rows per page + 1.
inline int32_t SfcPageOfRow(int32_t row, int32_t rowsPerPage) { return (row - 1) / rowsPerPage + 1; }
inline int32_t SfcPageCount(int32_t lastRow, int32_t rowsPerPage)
{
    return lastRow < 1 ? 1 : SfcPageOfRow(lastRow, rowsPerPage);
}

class CSfcPrintPages final : public IPrintPageSource {
public:
    explicit CSfcPrintPages(CQYPlcViewCore& view) : m_view(view) {}

    // The chart's print asks first (62855); a project print does not.
    void SetAskBeforePrint(bool ask) { m_bAskBeforePrint = ask; }
    bool PreparePrinting() override;
    // Nothing is set up before the pages begin.
    void PrintCancelled() override {}
    void BeginPrinting(CDrawContext& dc, CPrintInfo& info) override;
    void PrintPage(CDrawContext& dc, CPrintInfo& info) override;
    // The pages leave nothing behind to undo.
    void EndPrinting(CDrawContext& /*dc*/, CPrintInfo& /*info*/) override {}
    void EndPrintPreview() override {}

    const SfcPageLayout& Layout() const { return m_layout; }

private:
    void SetUpPage(CDrawContext& dc);
    void PrintBands(CDrawContext& dc, int32_t page);

    CQYPlcViewCore& m_view;
    SfcPageLayout m_layout;
    bool m_bAskBeforePrint = true;
};

inline constexpr int32_t kStrSfcAskPrint = 62855;
