// The two list pages every editor prints through the frame: the element
// comment list and the parameter list, drawn in 0.1 mm with y upward. Their
// titles stand where a header would; the footer carries the page number of
// the project print.

#include "app/MainFrameCore.h"
#include "app/PrintPageSource.h"

#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace {

// The comment title is loaded through PrintLabel, because its page draws in the project's code
// page; the other three go through LoadDocumentString.
enum ListPageStringId : int32_t {
    kStrParameterTitle = 62735,
    kStrCapacityTitle = 61647,
    kStrLatchTitle = 62739,
    kStrCommentTitle = 62740,
};

// PrintParameterPage also derives its padding from this value: 400 / 30 = 13 units, or 1.3 mm.
// Changing the weight therefore moves the texts and rules of the parameter tables.
constexpr int32_t kListFontWeight = 400;
constexpr int32_t kCommentLeftEdge = 100;  // 10 mm from the paper's edge, whatever the margin

DrawFont ListFont() {
    DrawFont font;
    font.height = -36;
    font.width = 22;
    font.weight = kListFontWeight;
    font.pitchAndFamily = kFontFamilySwiss;
    return font;
}

// Selects the mapping and font of the list pages and gives the font's text
// height.
int32_t SetUpListPage(CDrawContext& dc) {
    // The mapping comes first because the font size and the measured height are meant in its 0.1
    // mm units. The result is at least 1, which keeps ListRowPitch at 1 or more.
    dc.SetMapMode(MapMode::LoMetric);
    dc.SelectFont(ListFont());
    dc.SelectPen(DrawPen::Solid(kDrawBlack, 2));
    dc.SelectBrush(DrawBrush::Null());
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextColor(kDrawBlack);
    return std::max(dc.GetTextMetrics().height, 1);
}

// The longest start of the text, cut on a character boundary, that fits
// the width.
std::string FitText(const CDrawContext& dc, const std::string& text, int32_t width) {
    if (dc.GetTextExtent(text).cx <= width) {
        return text;
    }
    // Binary search over byte counts: cutting at low fits, cutting above high does not. Rounding
    // the middle up is what ends the loop, since with low 3 and high 4 a middle of 3 would repeat
    // forever. For 10 bytes of which 6 fit, the middles are 5, 8, 6 and 7, leaving low at 6. If
    // nothing fits, the result is empty.
    std::size_t low = 0;
    std::size_t high = text.size();
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (dc.GetTextExtent(platform::CutToByteLimit(text, middle)).cx <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return platform::CutToByteLimit(text, low);
}

// The room of a list page on the context's paper, measured in the list
// font by the page kind's layout.
ListPageLayout MeasureListPage(CDrawContext& dc, const PrintSettings& settings,
                               ListPageLayout (*layoutOf)(const PrintPaper&, const PageMargins&, int32_t)) {
    // Measuring selects the list mapping and font, so the guard keeps those changes from reaching
    // the caller. The drawing methods select them again for each page.
    CDrawStateGuard guard(dc);
    const PrintPaper paper = PaperOfDevice(dc.GetDevice());
    return layoutOf(paper, EffectiveMargins(settings, paper), SetUpListPage(dc));
}

// The footer texts of the settings, as the listing writes them.
void PrintFooter(CDrawContext& dc, const PrintSettings& settings, const CPrintInfo& info, int32_t width) {
    const PrintPaper paper = PaperOfDevice(dc.GetDevice());
    const PageMargins margins = EffectiveMargins(settings, paper);
    const auto slots = SlotColumns(margins, width);
    // Uses the project-wide number, not nCurPage: the third page of a run that starts at 6 shows
    // 8.
    const auto footer = PageFooterTexts(settings, info.PageNumber());
    const platform::CodePage codePage = dc.SetTextCodePage(platform::ProjectCodePage());
    for (std::size_t k = 0; k < footer.size(); ++k) {
        dc.TextOut(slots[k], FooterTop(paper, margins), footer[k]);
    }
    dc.SetTextCodePage(codePage);
}

void Rule(CDrawContext& dc, int32_t x0, int32_t x1, int32_t y) { dc.Line(x0, y, x1, y); }

void VerticalRules(CDrawContext& dc, std::initializer_list<int32_t> xs, int32_t top, int32_t bottom) {
    for (int32_t x : xs) {
        dc.Line(x, top, x, bottom);
    }
}

} // namespace

// --- Comment pages -------------------------------------------------------------------

void CMainFrameCore::PrepareCommentPages(CDrawContext& dc, CPrintInfo& info, int32_t& linesPerPage, int32_t& height,
                                         int32_t& width) {
    const ListPageLayout layout = MeasureListPage(dc, m_printSettings, CommentPageLayout);
    linesPerPage = layout.nLinesPerPage;
    height = layout.nPrintHeight;
    width = layout.nPrintWidth;
    // Without the flag only the room is measured and nMaxPage stays as the caller set it. With it,
    // the lines must be rebuilt before they are counted; PrintCommentPage later draws from the
    // same m_commentPrintLines.
    if (m_bPrintComments != 0) {
        BuildCommentPrintLines();
        info.nMaxPage = CommentPageCount(m_commentPrintLines.size(), linesPerPage);
    }
}

void CMainFrameCore::PrintCommentPage(CDrawContext& dc, const CPrintInfo& info, int32_t linesPerPage,
                                      int32_t /*height*/, int32_t width) {
    CDrawStateGuard guard(dc);
    const int32_t h = SetUpListPage(dc);
    PrintFooter(dc, m_printSettings, info, width);
    // Has to follow PrintFooter, which puts the former code page back. It must also precede the
    // title and the rows, so that they are measured and drawn in the same code page.
    dc.SetTextCodePage(platform::ProjectCodePage());
    const PageMargins margins = EffectiveMargins(m_printSettings, PaperOfDevice(dc.GetDevice()));
    const int32_t x0 = kCommentLeftEdge;
    // The right edge follows the margin while the left edge is fixed, so the table is not exactly
    // `width` wide. With a left margin of 150 and a width of 1800, x1 is 1950 and w is 1850.
    const int32_t x1 = margins.nLeft + width;
    const int32_t y0 = -margins.nTop;
    const int32_t line = ListRowPitch(h);
    const int32_t pad = h / 10;
    const int32_t w = x1 - x0;

    const std::string title = PrintLabel(kStrCommentTitle);
    dc.Rectangle({x0 - pad, y0 + pad, x0 + 2 * pad + dc.GetTextExtent(title).cx, y0 - 5 * pad - h});
    dc.TextOut(x0 + 1, y0, title);

    // Name and comment columns, twice over, taking 1/8, 3/8, 1/8 and 3/8 of the width. The
    // vertical rules at the end repeat these fractions without the pad, so both must change
    // together.
    const int32_t columns[] = {x0 + pad, x0 + pad + w / 8, x0 + pad + w / 2, x0 + pad + 5 * w / 8};
    const int32_t nameWidth = w / 8 - 2 * pad;
    const int32_t commentWidth = 3 * w / 8 - 2 * pad;
    // With 20 lines a page holds 40 entries, so page 3 starts at entry 80; a list of 90 ends there
    // after 5 rows. For an empty list first and end are both 0 and no row is drawn.
    const std::size_t perPage = 2 * static_cast<std::size_t>(std::max(linesPerPage, 1));
    const std::size_t first = perPage * static_cast<std::size_t>(std::max(info.nCurPage - 1, 0));
    const std::size_t end = std::min(first + perPage, m_commentPrintLines.size());

    const int32_t top = y0 - 3 * line;
    int32_t y = top;
    for (std::size_t entry = first; entry < end; entry += 2) {
        Rule(dc, x0, x1, y + pad);
        // Entries run left to right, then down. An odd last entry leaves the right half of its row
        // blank.
        for (std::size_t k = 0; k < 2 && entry + k < end; ++k) {
            const CommentPrintLine& printed = m_commentPrintLines[entry + k];
            dc.TextOut(columns[2 * k], y, FitText(dc, printed.strName, nameWidth));
            dc.TextOut(columns[2 * k + 1], y, FitText(dc, printed.strComment, commentWidth));
        }
        y -= line;
    }
    // After the loop y is one row below the last text, so this rule closes the table and the
    // vertical rules end on it.
    Rule(dc, x0, x1, y + pad);
    VerticalRules(dc, {x0, x0 + w / 8, x0 + w / 2, x0 + 5 * w / 8, x1}, top + pad, y + pad);
}

// --- Parameter pages ------------------------------------------------------------------

void CMainFrameCore::PrepareParameterPages(CDrawContext& dc, CPrintInfo& info, int32_t& linesPerPage,
                                           int32_t& height, int32_t& width) {
    const ListPageLayout layout = MeasureListPage(dc, m_printSettings, ParameterPageLayout);
    linesPerPage = layout.nLinesPerPage;
    height = layout.nPrintHeight;
    width = layout.nPrintWidth;
    if (m_bPrintParameters != 0) {
        info.nMaxPage = ParameterPageCount(linesPerPage);
    }
}

void CMainFrameCore::PrintParameterPage(CDrawContext& dc, const CPrintInfo& info, int32_t linesPerPage,
                                        int32_t /*height*/, int32_t width) {
    if (m_pDoc == nullptr) {
        return;
    }
    CDrawStateGuard guard(dc);
    const int32_t h = SetUpListPage(dc);
    PrintFooter(dc, m_printSettings, info, width);
    const PageMargins margins = EffectiveMargins(m_printSettings, PaperOfDevice(dc.GetDevice()));
    const int32_t x0 = margins.nLeft;
    const int32_t x1 = margins.nLeft + width;
    const int32_t w = x1 - x0;
    const int32_t y0 = -margins.nTop;
    const int32_t line = ListRowPitch(h);
    const int32_t pad = kListFontWeight / 30;

    if (info.nCurPage >= 2) {
        // Row 0 is the title row, so it prints only on the page whose range starts at 0 and is not
        // repeated on later ones. An empty range leaves a page with just its footer.
        const auto [first, last] = ParameterPageRows(info.nCurPage, linesPerPage);
        if (first >= last) {
            return;
        }
        const auto rows = BuildRegisterRows(*m_pDoc);
        const int32_t columns[] = {x0 + pad, x0 + pad + 3 * w / 10, x0 + pad + 9 * w / 10};
        const int32_t widths[] = {3 * w / 10 - 2 * pad, 6 * w / 10 - 2 * pad, w / 10 - 2 * pad};
        int32_t y = y0;
        for (int32_t row = first; row < last; ++row, y -= line) {
            Rule(dc, x0, x1, y);
            for (std::size_t c = 0; c < 3; ++c) {
                dc.TextOut(columns[c], y - pad, FitText(dc, rows[static_cast<std::size_t>(row)][c], widths[c]));
            }
        }
        Rule(dc, x0, x1, y);
        VerticalRules(dc, {x0, x0 + 3 * w / 10, x0 + 9 * w / 10, x1}, y0, y);
        return;
    }

    // Here y is the top of the text, and the box reaches pad above and to the left of it. The box
    // width follows the measured text.
    const auto boxedTitle = [&](int32_t y, int32_t textId, int32_t rightPad, int32_t bottomPad) {
        const std::string text = LoadDocumentString(textId);
        dc.Rectangle({x0 - pad, y + pad, x0 + rightPad + dc.GetTextExtent(text).cx, y - bottomPad - h});
        dc.TextOut(x0, y, text);
    };
    boxedTitle(y0, kStrParameterTitle, pad, pad);
    const int32_t capacityTitle = y0 - 3 * line;
    boxedTitle(capacityTitle, kStrCapacityTitle, pad, pad);

    // The capacity table over the left half.
    const int32_t capacityTop = capacityTitle - 2 * line;
    const int32_t ruleYs[] = {capacityTop, capacityTop - (line + pad), capacityTop - (2 * line + 2 * pad),
                              capacityTop - (3 * line + 4 * pad)};
    for (int32_t y : ruleYs) {
        Rule(dc, x0, x0 + w / 2, y);
    }
    const auto capacity = BuildCapacityRows(*m_pDoc);
    for (std::size_t row = 0; row < capacity.size(); ++row) {
        dc.TextOut(x0 + pad, ruleYs[row] - pad, capacity[row][0]);
        dc.TextOut(x0 + pad + w / 3, ruleYs[row] - pad, capacity[row][1]);
    }
    VerticalRules(dc, {x0, x0 + w / 3, x0 + w / 2}, ruleYs[0], ruleYs[3]);

    // The latched ranges over the full width.
    const int32_t latchTitle = ruleYs[3] - 3 * line;
    boxedTitle(latchTitle, kStrLatchTitle, 1, pad);
    const int32_t latchTop = latchTitle - 2 * line;
    // The columns take 3/10, 1/10 and three times 1/5 of the width. Starts, widths and the closing
    // vertical rules all state this split and must agree; each width gives up 2 * pad so that cut
    // texts stay clear of the rules.
    const int32_t columns[] = {x0 + pad, x0 + pad + 3 * w / 10, x0 + pad + 2 * w / 5, x0 + pad + 3 * w / 5,
                               x0 + pad + 4 * w / 5};
    const int32_t widths[] = {3 * w / 10 - 2 * pad, w / 10 - 2 * pad, w / 5 - 2 * pad, w / 5 - 2 * pad,
                              w / 5 - 2 * pad};
    const auto latch = BuildLatchRows(*m_pDoc);
    int32_t y = latchTop;
    for (const auto& row : latch) {
        Rule(dc, x0, x1, y);
        for (std::size_t c = 0; c < row.size(); ++c) {
            dc.TextOut(columns[c], y - pad, FitText(dc, row[c], widths[c]));
        }
        y -= line;
    }
    // Seven rows have moved y to latchTop - 7 * line, the bottom edge where the vertical rules
    // also stop.
    Rule(dc, x0, x1, y);
    VerticalRules(dc, {x0, x0 + 3 * w / 10, x0 + 2 * w / 5, x0 + 3 * w / 5, x0 + 4 * w / 5, x1}, latchTop, y);
}
