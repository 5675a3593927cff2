#pragma once
// The instruction-list listing on paper: one printed line for each row of
// the print range, its cells side by side in eight equal columns (a long
// cell runs on into the next columns or the next line), the comment rows
// the print settings ask for, the header and the footer with the page
// number. The layout is measured in 0.1 mm without drawing; the pages are
// drawn through the drawing interface.

#include "app/PrintPageSource.h"
#include "il/BooleanViewCore.h"

#include <cstdint>
#include <string>
#include <vector>

class CMainFrameCore;

// One text of a printed line at its x (0.1 mm).
struct IlPrintText {
    int32_t x = 0;
    std::string text;
    bool operator==(const IlPrintText&) const = default;
};
using IlPrintLine = std::vector<IlPrintText>;

// The room of a listing line.
struct IlPrintGeometry {
    int32_t x0 = 0;              // the line start
    int32_t charsPerLine = 1;    // C, at least 1
    int32_t charsPerColumn = 1;  // c = C / 8, at least 1
    int32_t columnWidth = 1;     // w = width / 8
};

// The distance of two printed lines, 0.1 mm.
inline constexpr int32_t kIlPrintLinePitch = 48;

IlPrintGeometry MakePrintGeometry(int32_t x0, int32_t width, int32_t averageCharWidth);
// The printed lines of one row: cells in turn, a cell longer than the room
// split onto the next line at x0.
std::vector<IlPrintLine> LayoutPrintRow(const IlRow& row, const IlPrintGeometry& geometry);
// Element-comment rows never print; line and output comments by their flags.
bool IsPrintableRow(const IlRow& row, bool lineComments, bool outputComments);

enum : int32_t {
    kMsgAskPrintListing = 62854,
};

class CBooleanPrintPages final : public IPrintPageSource {
public:
    CBooleanPrintPages(CBooleanViewCore& view, CMainFrameCore& frame);

    // While set, a print asks first (62854); a direct print clears it for
    // its own run.
    void SetAskBeforePrint(int32_t ask) { m_bAskBeforePrint = ask; }
    int32_t AskBeforePrint() const { return m_bAskBeforePrint; }

    bool PreparePrinting() override;
    // Nothing is set up before the pages begin.
    void PrintCancelled() override {}
    void BeginPrinting(CDrawContext& dc, CPrintInfo& info) override;
    void PrintPage(CDrawContext& dc, CPrintInfo& info) override;
    void EndPrinting(CDrawContext& dc, CPrintInfo& info) override;
    void EndPrintPreview() override;

    // The rows of the current program's print job, both included; first
    // above last when no row is printed.
    void GetPrintRows(int32_t& first, int32_t& last) const;

    // What BeginPrinting measured.
    const std::vector<IlPrintLine>& Lines() const { return m_lines; }
    int32_t LinesPerPage() const { return m_nLinesPerPage; }

    // The print font: Courier New, 36 high and 22 wide (0.1 mm).
    static DrawFont PrintFont();

private:
    CBooleanViewCore& m_view;
    CMainFrameCore& m_frame;
    int32_t m_bAskBeforePrint = 1;
    int32_t m_bShowCommentsBeforePrint = 0;
    int32_t m_nPrintWidth = 0;
    int32_t m_nPrintHeight = 0;
    int32_t m_nPrintGap = 0;
    int32_t m_nLinesPerPage = 40;
    std::vector<IlPrintLine> m_lines;
};
