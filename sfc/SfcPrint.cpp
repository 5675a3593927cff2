/*
 * Prints the chart by scaling its logical units until the columns fill the width between the
 * margins, then drawing the cells through the view. LayOutSfcPage computes the scale, the rows per
 * page and the origin; SetUpPage keeps them in m_layout and maps the drawing context accordingly.
 * BeginPrinting derives the page count from that layout. PrintPage sets up again, draws the rows
 * whose numbers fall on the page, and finishes with the header and footer bands, which depend on
 * the same layout.
 */
#include "sfc/SfcPrint.h"

#include "app/MainFrameCore.h"
#include "app/PrintLayout.h"
#include "app/UserPrompts.h"
#include "document/DocumentTexts.h"
#include "platform/CodePage.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcViewCore.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInchMm = 25.4;

// The fraction is cut off: 10 mm at 300 dpi is 118.1 and gives 118.
int32_t MmToPixels(double mm, int32_t dpi) { return static_cast<int32_t>(mm * dpi / kInchMm); }

} // namespace

SfcPageLayout LayOutSfcPage(const DrawDevice& device, const PrintSettings& settings, int32_t maxColumn,
                            int32_t cellWidth, int32_t rowHeight)
{
    const PrintPaper paper = PaperOfDevice(device);
    const PageMargins margins = EffectiveMargins(settings, paper);
    const double bandMm = PageBand(paper) / 10.0;
    SfcPageLayout layout;
    layout.nColumns = std::max(maxColumn, kSfcPrintMinColumns);
    layout.nWidth = layout.nColumns * cellWidth + kSfcGridLeft;
    // Margins that leave no width still print the chart, at the paper's width.
    double widthMm = (paper.nWidth - margins.nLeft - margins.nRight) / 10.0;
    if (widthMm <= 0) {
        widthMm = paper.nWidth / 10.0;
    }
    // For example, 190 mm over 760 units is 0.25 mm a unit; at 300 dpi that makes a scale of about
    // 2.95 pixels, and a 10 mm band becomes 40 units.
    const double mmPerUnit = widthMm / layout.nWidth;
    layout.dScale = mmPerUnit * device.dpiX / kInchMm;
    layout.nBand = static_cast<int32_t>(bandMm / mmPerUnit);
    const double rowsMm = (paper.nHeight - margins.nTop - margins.nBottom) / 10.0 - 2 * bandMm;
    // Only whole rows count: 250 mm at 0.25 mm a unit holds 1000 units, or 16 rows of 60. Margins
    // that leave no height still give one row, which also keeps the page calculation from dividing
    // by zero.
    layout.nRowsPerPage = std::max(1, static_cast<int32_t>(rowsMm / mmPerUnit / std::max(rowHeight, 1)));
    layout.nOriginX = MmToPixels(margins.nLeft / 10.0, device.dpiX);
    // Logical y 16, the top of row 1, stands a band below the top margin.
    layout.nOriginY = MmToPixels(margins.nTop / 10.0 + bandMm, device.dpiY) -
                      static_cast<int32_t>(kSfcGridTop * mmPerUnit * device.dpiY / kInchMm);
    return layout;
}

bool CSfcPrintPages::PreparePrinting()
{
    if (m_view.GetChart() == nullptr) {
        return false;
    }
    IUserPrompts* prompts = m_view.Frame().GetPrompts();
    // Without a prompt interface printing goes ahead unasked; any answer other than Yes stops it.
    return !m_bAskBeforePrint || prompts == nullptr ||
           prompts->AskYesNoCancel(LoadDocumentString(kStrSfcAskPrint), {}) == PromptAnswer::Yes;
}

void CSfcPrintPages::SetUpPage(CDrawContext& dc)
{
    const CSfcChart* chart = m_view.GetChart();
    const DrawDevice& device = dc.GetDevice();
    m_layout = LayOutSfcPage(device, m_view.Frame().m_printSettings, chart != nullptr ? chart->GetMaxColumn() : 1,
                             m_view.CellWidth(), m_view.RowHeight());
    // The page holds the project's texts only, like the view.
    dc.SetTextCodePage(platform::ProjectCodePage());
    dc.SetMapMode(MapMode::Anisotropic);
    // The scale is the ratio of two integer extents, so a large base preserves its fraction:
    // 2.952756 becomes 295276 to 100000. The vertical extent is corrected by dpiY / dpiX for
    // devices whose resolutions differ.
    const int32_t extent = 100000;
    dc.SetWindowExt(extent, extent);
    dc.SetViewportExt(std::max(1, static_cast<int32_t>(std::lround(extent * m_layout.dScale))),
                      std::max(1, static_cast<int32_t>(std::lround(extent * m_layout.dScale * device.dpiY /
                                                                    std::max(device.dpiX, 1)))));
    dc.SetViewportOrg(m_layout.nOriginX, m_layout.nOriginY);
}

void CSfcPrintPages::BeginPrinting(CDrawContext& dc, CPrintInfo& info)
{
    const CSfcChart* chart = m_view.GetChart();
    if (chart == nullptr) {
        return;
    }
    // The layout has to exist before the count, which divides by its rows per page.
    SetUpPage(dc);
    info.nMaxPage = SfcPageCount(chart->GetMaxRowNumber(), m_layout.nRowsPerPage);
}

void CSfcPrintPages::PrintPage(CDrawContext& dc, CPrintInfo& info)
{
    CSfcChart* chart = m_view.GetChart();
    if (chart == nullptr) {
        return;
    }
    SetUpPage(dc);
    const int32_t h = m_view.RowHeight();
    const int32_t w = m_view.CellWidth();
    // Moves the page's first row to the grid's top: with 10 rows of 60 a page, page 3 subtracts
    // 1200, exactly the distance of row 21 from row 1.
    const int32_t offset = (info.nCurPage - 1) * m_layout.nRowsPerPage * h;
    for (CSfcRow* row : chart->m_rows) {
        // Rows are chosen by their number, so their order in m_rows does not matter.
        if (row == nullptr || row->m_nRow < 1 || SfcPageOfRow(row->m_nRow, m_layout.nRowsPerPage) != info.nCurPage) {
            continue;
        }
        const int32_t top = (row->m_nRow - 1) * h + kSfcGridTop - offset;
        for (const auto& cell : row->m_cells) {
            if (cell != nullptr && cell->m_nColumn >= 1 && cell->m_nColumn <= kSfcMaxColumns) {
                const int32_t left = kSfcGridLeft + (cell->m_nColumn - 1) * w;
                m_view.DrawCellAt(dc, *cell, {left, top, left + w, top + h}, false);
            }
        }
    }
    PrintBands(dc, info.PageNumber());
}

void CSfcPrintPages::PrintBands(CDrawContext& dc, int32_t page)
{
    const PrintSettings& settings = m_view.Frame().m_printSettings;
    CDrawStateGuard guard(dc);
    DrawFont font = DrawFont::Face("Courier New", 18, 0, 400);
    font.pitchAndFamily = kFontFamilySwiss;
    dc.SelectFont(font);
    dc.SetTextColor(kDrawBlack);
    dc.SetBkMode(BackgroundMode::Transparent);
    const int32_t width = m_layout.nWidth;
    // These are the left ends of the three texts. A width of 710 gives 0, 355 and 531, as the
    // quarter is cut to 177 before it is tripled.
    const int32_t xs[] = {0, width / 2, width / 4 * 3};
    const int32_t top = kSfcGridTop - m_layout.nBand;
    // The footer stands below a full page of rows, so it keeps its height on a last page with
    // fewer.
    const int32_t bottom = m_layout.nRowsPerPage * m_view.RowHeight() + kSfcGridTop;
    const std::array<std::string, 3> header = PageHeaderTexts(settings, page);
    const std::array<std::string, 3> footer = PageFooterTexts(settings, page);
    for (std::size_t k = 0; k < 3; ++k) {
        dc.TextOut(xs[k], top, header[k]);
        dc.TextOut(xs[k], bottom, footer[k]);
    }
}
