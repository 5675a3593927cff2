// Printing the FBD unit: the page geometry of the printer, the grid of
// pages the diagram covers, and each page drawn with the drawing's origin
// moved to it, the parts of other pages blanked, the slots and the label.

#include "fbd/FbdPrint.h"

#include "app/MainFrameCore.h"
#include "app/PrintLayout.h"
#include "app/UserPrompts.h"
#include "document/DocumentTexts.h"
#include "fbd/FbdProgram.h"
#include "fbd/FbdViewCore.h"
#include "fbd/blocks/FBDBlock.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the diagram into numbered pages on the printer. Paper and margins give a page geometry,
// the mapping set from it gives the page size in drawing units, and the grid built for that size
// marks the cells that hold something; only marked cells get a page number. BeginPrinting has to
// run before PrintPage, which looks its page up in the stored grid. PrintPage then draws the whole
// unit with a shifted origin, blanks what lies outside the page and writes the header, footer and
// label last.
constexpr double kInchesPerMm = 0.03937007874015748;

// Cuts the fraction off: 100 mm at 600 dpi is 2362.2 and gives 2362.
int32_t MmToPixels(int32_t mm, int32_t dpi) { return static_cast<int32_t>(dpi * (mm * kInchesPerMm)); }

// The index of the page a coordinate falls on; -1 before the first.
int32_t PageIndex(int32_t coordinate, int32_t pageSize)
{
    // Division rounds towards zero, so without the test a coordinate of -5 would land on page 0.
    return coordinate < 0 ? -1 : coordinate / pageSize;
}

// The view's pens and fonts over the page being printed.
class CPageViewContext final : public IFbdViewContext {
public:
    CPageViewContext(const IFbdViewContext& view, const DrawRect& page) : m_view(view), m_page(page) {}
    DrawPen GetWirePen() const override { return m_view.GetWirePen(); }
    DrawPen GetSelectedBoxPen() const override { return m_view.GetSelectedBoxPen(); }
    DrawPen GetCommentFramePen() const override { return m_view.GetCommentFramePen(); }
    DrawFont GetNetworkCommentFont() const override { return m_view.GetNetworkCommentFont(); }
    DrawPen GetSelectionPen() const override { return m_view.GetSelectionPen(); }
    DrawBrush GetSelectionBrush() const override { return m_view.GetSelectionBrush(); }
    DrawPen GetUncompiledPen() const override { return m_view.GetUncompiledPen(); }
    DrawBrush GetUncompiledBrush() const override { return m_view.GetUncompiledBrush(); }
    // The one answer that is not the view's: the page's rectangle in drawing units stands in for
    // the visible part of the window.
    DrawRect GetVisibleRect() const override { return m_page; }
    int32_t GetMaxNetworkWidth() const override { return m_view.GetMaxNetworkWidth(); }

private:
    // Held by reference, so the view's context must outlive this one.
    const IFbdViewContext& m_view;
    DrawRect m_page;
};

} // namespace

FbdPageGeometry MeasureFbdPage(const DrawDevice& device, const PrintSettings& settings)
{
    const PrintPaper paper = PaperOfDevice(device);
    PageMargins margins = EffectiveMargins(settings, paper);
    // The test reads the margins as set, not the effective ones computed above.
    if (!MarginsLeaveRoom(settings.fTopMargin, settings.fBottomMargin, settings.fLeftMargin, settings.fRightMargin,
                          paper)) {
        margins = PageMargins{};
    }
    FbdPageGeometry geometry;
    geometry.nBandMm = PageBand(paper) / 10;
    // Sizes come in tenths of a millimetre, and each is cut to whole millimetres before the
    // subtraction: paper 2100 wide with margins of 150 gives 210 - 15 - 15 = 180.
    geometry.nPrintWidthMm = paper.nWidth / 10 - margins.nLeft / 10 - margins.nRight / 10;
    geometry.nPrintHeightMm =
        paper.nHeight / 10 - margins.nTop / 10 - margins.nBottom / 10 - 2 * geometry.nBandMm;
    geometry.nViewportWidth = std::max(MmToPixels(geometry.nPrintWidthMm, device.dpiX), 1);
    geometry.nViewportHeight = std::max(MmToPixels(geometry.nPrintHeightMm, device.dpiY), 1);
    geometry.nLeftOffset = MmToPixels(margins.nLeft / 10, device.dpiX);
    // The origin lies below the top margin and the header band, so the header is written at
    // negative y.
    geometry.nTopOffset = MmToPixels(margins.nTop / 10 + geometry.nBandMm, device.dpiY);
    return geometry;
}

void SetUpFbdPage(CDrawContext& dc, const FbdPageGeometry& geometry)
{
    dc.SetMapMode(MapMode::Isotropic);
    // An isotropic mapping fits the viewport to the window's proportions, so the window extent is
    // set first.
    dc.SetWindowExt(kFbdPrintWindowWidth, kFbdPrintWindowHeight);
    dc.SetViewportExt(geometry.nViewportWidth, geometry.nViewportHeight);
    dc.SetViewportOrg(geometry.nLeftOffset, geometry.nTopOffset);
}

int32_t FbdPageGrid::PageCount() const
{
    int32_t pages = 0;
    for (const std::vector<uint8_t>& column : content) {
        // Counts ones, where Locate counts every cell that is not 0; the two agree as long as
        // cells hold only 0 and 1.
        pages += static_cast<int32_t>(std::count(column.begin(), column.end(), uint8_t{1}));
    }
    return pages;
}

bool FbdPageGrid::Locate(int32_t page, int32_t& column, int32_t& row) const
{
    int32_t counted = 0;
    for (std::size_t c = 0; c < content.size(); ++c) {
        for (std::size_t r = 0; r < content[c].size(); ++r) {
            // Goes down each column before the next: with {1,0,1} and {0,1,0} as columns, page 2
            // is column 0, row 2 and page 3 is column 1, row 1. The count is 1 at the first match,
            // so page 0 is never found, and a failed search leaves column and row untouched.
            if (content[c][r] != 0 && ++counted == page) {
                column = static_cast<int32_t>(c);
                row = static_cast<int32_t>(r);
                return true;
            }
        }
    }
    return false;
}

FbdPageGrid BuildFbdPageGrid(CFBDProgram& unit, int32_t pageWidth, int32_t pageHeight)
{
    FbdPageGrid grid;
    grid.nPageWidth = std::max(pageWidth, 1);
    grid.nPageHeight = std::max(pageHeight, 1);
    if (!unit.m_networks.empty()) {
        const CFBDNetwork& last = unit.m_networks.back();
        int32_t widest = 0;
        for (const CFBDNetwork& network : unit.m_networks) {
            widest = std::max(widest, network.GetWidth());
        }
        // Takes the last network as the lowest, so the unit must be laid out before. A bottom of
        // 1500 on pages 694 high is 2.16 pages and gives 3 rows.
        const double bottom = static_cast<double>(last.GetTop()) + last.GetHeight();
        grid.nRows = std::max(static_cast<int32_t>(std::ceil(bottom / grid.nPageHeight)), 1);
        grid.nColumns = std::max(static_cast<int32_t>(std::ceil(static_cast<double>(widest) / grid.nPageWidth)), 1);
    }
    grid.content.assign(static_cast<std::size_t>(grid.nColumns),
                        std::vector<uint8_t>(static_cast<std::size_t>(grid.nRows), 0));
    const auto mark = [&](int32_t x, int32_t y) {
        const int32_t column = PageIndex(x, grid.nPageWidth);
        const int32_t row = PageIndex(y, grid.nPageHeight);
        // Corners outside the grid are dropped, as the grid is sized from the networks and not
        // from the blocks.
        if (column >= 0 && column < grid.nColumns && row >= 0 && row < grid.nRows) {
            grid.content[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = 1;
        }
    };
    for (CFBDNetwork& network : unit.m_networks) {
        for (const auto& block : network.m_blocks) {
            // Measured as with block comments; the block keeps its size.
            const int32_t height = block->m_nHeight;
            const int32_t width = block->m_nWidth;
            // The measuring calls may change the block's size members, which is why both are saved
            // before and put back after.
            const int32_t h = block->SetHeight(true);
            const int32_t w = block->ComputeWidth();
            block->m_nHeight = height;
            block->m_nWidth = width;
            const int32_t x = block->m_nX;
            const int32_t y = block->m_nY;
            // Each corner marks its own page. On pages of 950 x 694, a block at (900, 100)
            // measuring 120 x 60 reaches x = 1020 and marks columns 0 and 1 of row 0.
            mark(x, y);
            mark(x + w, y);
            mark(x, y + h);
            mark(x + w, y + h);
        }
        // A network comment counts for the rows of the first column it meets.
        for (const CFBDComment& comment : network.m_comments) {
            if (comment.GetHeight() <= 0) {
                continue;
            }
            const int32_t first = std::max(PageIndex(comment.m_y, grid.nPageHeight), 0);
            // The last row the comment covers, not the one after it: at y = 600 with height 94 the
            // end is 693, still row 0 of pages 694 high.
            const int32_t end = comment.m_y + comment.GetHeight() - 1;
            // An end above the diagram gives -1, so the loop does not run; the upper limit keeps
            // the index inside the column.
            const int32_t lastRow = end < 0 ? -1 : std::min(end / grid.nPageHeight, grid.nRows - 1);
            for (int32_t row = first; row <= lastRow; ++row) {
                grid.content[0][static_cast<std::size_t>(row)] = 1;
            }
        }
    }
    return grid;
}

std::string FbdPageLabel(int32_t column, int32_t row) { return platform::Format("%d.%d", row, column); }

// --- The page source --------------------------------------------------------------------

namespace {

bool PrintsLists(const CMainFrameCore& frame) { return frame.m_bPrintComments != 0 || frame.m_bPrintParameters != 0; }

} // namespace

bool CFBDPrintPages::ConfirmPrint()
{
    CMainFrameCore& frame = m_view.Frame();
    if (frame.m_bEditEnabled == 0) {
        return false;
    }
    if (frame.m_bPrintingProject != 0 || PrintsLists(frame)) {
        return true;
    }
    IUserPrompts* prompts = frame.GetPrompts();
    // Without a prompts object the print goes ahead unasked; No and Cancel both stop it.
    return prompts == nullptr || prompts->AskYesNoCancel(LoadDocumentString(kMsgAskPrintFbd), {}) == PromptAnswer::Yes;
}

bool CFBDPrintPages::AllowPreview()
{
    CMainFrameCore& frame = m_view.Frame();
    if (frame.m_bEditEnabled == 0) {
        return false;
    }
    const CFBDProgram* unit = m_view.GetProgram();
    // The lists can be previewed whatever the state of the networks.
    if (PrintsLists(frame) || unit == nullptr) {
        return true;
    }
    const bool uncompiled = std::any_of(unit->m_networks.begin(), unit->m_networks.end(),
                                        [](const CFBDNetwork& network) { return network.m_bCompiled == 0; });
    if (uncompiled) {
        frame.ShowMessageById(kMsgFbdUncompiledNoPreview);
    }
    return !uncompiled;
}

bool CFBDPrintPages::PreparePrinting() { return m_view.GetProgram() != nullptr; }

void CFBDPrintPages::BeginPrinting(CDrawContext& dc, CPrintInfo& info)
{
    // Drops the grid of an earlier print. Without a unit the single unmarked cell stays, and
    // Locate finds no page in it.
    m_grid = FbdPageGrid{};
    m_grid.content = {{0}};
    CFBDProgram* unit = m_view.GetProgram();
    if (unit == nullptr) {
        return;
    }
    // Selected parts have a pen and brush of their own, so the selection goes before any page is
    // drawn; nothing here restores it afterwards.
    unit->ClearSelection();
    const FbdPageGeometry geometry = MeasureFbdPage(dc.GetDevice(), m_view.Frame().m_printSettings);
    // The mapping must stand before the conversions below, which depend on it.
    SetUpFbdPage(dc, geometry);
    CFbdBlockContextScope scope(m_view);
    // The page size is the viewport in drawing units, not simply 950 x 694: with equal scales on
    // both axes, one direction can hold more.
    m_grid = BuildFbdPageGrid(*unit, dc.DeviceToLogicalX(geometry.nViewportWidth),
                              dc.DeviceToLogicalY(geometry.nViewportHeight));
    info.nMaxPage = m_grid.PageCount();
}

void CFBDPrintPages::PrintPage(CDrawContext& dc, CPrintInfo& info)
{
    CFBDProgram* unit = m_view.GetProgram();
    int32_t column = 0;
    int32_t row = 0;
    if (unit == nullptr || unit->m_networks.empty() || !m_grid.Locate(info.nCurPage, column, row)) {
        return;
    }
    m_strPageLabel = FbdPageLabel(column, row);
    const FbdPageGeometry geometry = MeasureFbdPage(dc.GetDevice(), m_view.Frame().m_printSettings);
    SetUpFbdPage(dc, geometry);
    // The page's corner in the diagram: column 1, row 2 of pages 1000 x 694 starts at (1000,
    // 1388).
    const int32_t left = column * m_grid.nPageWidth;
    const int32_t top = row * m_grid.nPageHeight;
    {
        // The page's part of the diagram drawn at the origin.
        CDrawStateGuard guard(dc);
        CFbdBlockContextScope scope(m_view);
        // The shifted origin is for the drawing alone. The guard ends with this block, since the
        // strips and slots below are measured from the page's own corner.
        dc.SetWindowOrg(left, top);
        const CPageViewContext context(m_view, {left, top, left + m_grid.nPageWidth, top + m_grid.nPageHeight});
        unit->Draw(dc, context);
    }
    // What the neighbouring pages print stays off this one, to the last
    // pixel of the device.
    DrawRect all = dc.GetClipBox();
    all = {all.left - 1, all.top - 1, all.right + 1, all.bottom + 1};
    const DrawBrush white = DrawBrush::Solid(kDrawWhite);
    // Four strips cover everything left of, right of, above and below the page. They must follow
    // the drawing and precede the slots, whose text lies inside the upper and lower strips.
    dc.FillRect({all.left, all.top, 0, all.bottom}, white);
    dc.FillRect({m_grid.nPageWidth, all.top, all.right, all.bottom}, white);
    dc.FillRect({all.left, all.top, all.right, 0}, white);
    dc.FillRect({all.left, m_grid.nPageHeight, all.right, all.bottom}, white);
    PrintSlots(dc, info, geometry);
}

void CFBDPrintPages::PrintSlots(CDrawContext& dc, const CPrintInfo& info, const FbdPageGeometry& geometry)
{
    const PrintSettings& settings = m_view.Frame().m_printSettings;
    CDrawStateGuard guard(dc);
    SelectProgramSlotFont(dc);
    dc.SetTextCodePage(platform::ProjectCodePage());
    const DrawRect all = dc.GetClipBox();
    const std::array<int32_t, 3> xs =
        ProgramSlotColumns(all.right - all.left, dc.DeviceToLogicalX(geometry.nLeftOffset));
    const int32_t band = dc.DeviceToLogicalY(MmToPixels(geometry.nBandMm, dc.GetDevice().dpiY));
    const std::array<std::string, 3> headers = PageHeaderTexts(settings, info.PageNumber());
    const std::array<std::string, 3> footers = PageFooterTexts(settings, info.PageNumber());
    for (std::size_t k = 0; k < 3; ++k) {
        // One band above the diagram's origin is where the header band begins; the footers start
        // 10 units below the page's end.
        dc.TextOut(xs[k], -band, headers[k]);
        dc.TextOut(xs[k], m_grid.nPageHeight + 10, footers[k]);
    }
    dc.TextOut(xs[1], m_grid.nPageHeight + 40, m_strPageLabel);
}
