/*
 * Draws one chart cell at a time: DrawKind picks the symbol method for the cell's kind, and that
 * method places its lines at fixed offsets from the cell's top left corner. Each symbol first
 * creates a CHighlight, which fills a highlighted cell and holds the brush empty until the symbol
 * is finished. Drawing a number through DrawCellText empties m_strNumber, so the text serves one
 * draw only. Step symbols also ask IsStepActive, which combines the polled values with the
 * simulator's display.
 */
#include "sfc/SfcPainter.h"

#include "app/MainFrameState.h"
#include "ladder/LadderPainter.h"
#include "platform/CodePage.h"

// Every symbol stands in the cell's leftmost 25 units; vertical connections
// run 12 units right of the cell's left edge.
namespace {

constexpr int32_t kSymbolWidth = 25;
constexpr int32_t kCentre = 12;

// All four offsets count from the top left corner, right and bottom included. For a cell at (100,
// 50), offsets 1, 1, 25, 25 give the box from (101, 51) to (125, 75), whatever the cell's size.
DrawRect Offset(const DrawRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return {r.left + left, r.top + top, r.left + right, r.top + bottom};
}

void LineAt(CDrawContext& dc, const DrawRect& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    dc.Line(r.left + x1, r.top + y1, r.left + x2, r.top + y2);
}

} // namespace

class CSfcPainter::CHighlight {
public:
    // The flag is copied into m_bOn, so the destructor undoes exactly what was done here even if
    // the painter's flag changes in between.
    CHighlight(CSfcPainter& painter, CDrawContext& dc, const DrawRect& r) : m_dc(dc), m_bOn(painter.m_bHighlight != 0)
    {
        if (!m_bOn) {
            return;
        }
        const DrawBrush before = dc.SelectBrush(painter.m_brushHighlight);
        dc.Rectangle(r);
        // The caller's brush goes back before the null brush is selected, so that m_brush saves
        // the caller's brush. Without this step the destructor would leave the highlight brush
        // selected.
        dc.SelectBrush(before);
        m_mode = dc.SetBkMode(BackgroundMode::Transparent);
        // With an empty brush the symbol's rectangles are outlines only and leave the highlight
        // fill visible. Without a highlight they are filled with the caller's brush.
        m_brush = dc.SelectBrush(DrawBrush::Null());
    }
    ~CHighlight()
    {
        if (m_bOn) {
            m_dc.SelectBrush(m_brush);
            m_dc.SetBkMode(m_mode);
        }
    }
    // A copy would restore the brush and the background mode a second time.
    CHighlight(const CHighlight&) = delete;
    CHighlight& operator=(const CHighlight&) = delete;

private:
    CDrawContext& m_dc;
    bool m_bOn;
    DrawBrush m_brush;
    BackgroundMode m_mode = BackgroundMode::Opaque;
};

CSfcPainter::CSfcPainter() = default;
CSfcPainter::~CSfcPainter() = default;

// --- steps, transition, jump, end, blocks ----------------------------------------

void CSfcPainter::DrawInitialStep(CDrawContext& dc, const DrawRect& r, bool error)
{
    DrawStepSymbol(dc, r, error, true);
}

void CSfcPainter::DrawStep(CDrawContext& dc, const DrawRect& r, bool error)
{
    // Only the plain step selects the outline pen; an initial step is drawn with the pen the
    // caller has selected.
    const DrawPen before = dc.SelectPen(m_penOutline);
    DrawStepSymbol(dc, r, error, false);
    dc.SelectPen(before);
}

void CSfcPainter::DrawStepSymbol(CDrawContext& dc, const DrawRect& r, bool error, bool initial)
{
    const CHighlight highlight(*this, dc, r);
    const std::string number = m_strNumber;
    dc.Rectangle(Offset(r, 1, 1, kSymbolWidth, kSymbolWidth));
    if (initial) {
        dc.Rectangle(Offset(r, 3, 3, 23, 23));
    }
    // The test uses the bare number, without the error mark. The inner box of an initial step is
    // drawn again after the outer one, because a filling brush in the outer box would cover it.
    if (IsStepActive(number)) {
        // Drawn again over the brush in force: the step is active.
        const DrawPen before = dc.SelectPen(DrawPen::Solid(kSfcBlue, initial ? 1 : 2));
        dc.Rectangle(Offset(r, 1, 1, kSymbolWidth, kSymbolWidth));
        if (initial) {
            dc.Rectangle(Offset(r, 3, 3, 23, 23));
        }
        dc.SelectPen(before);
    }
    DrawNumberRight(dc, r, error ? "?" + number : number);
    dc.Line(r.left + kCentre, r.top + kSymbolWidth, r.left + kCentre, r.bottom);
    if (m_bShowComments != 0) {
        // The comment starts two units right of the connection line at 12 and two units below the
        // symbol's edge at 25, so it touches neither.
        DrawComment(dc, m_strComment, {r.left + 14, r.top + 27, r.right - 2, r.bottom - 2});
    }
}

void CSfcPainter::DrawTransition(CDrawContext& dc, const DrawRect& r, bool error)
{
    const CHighlight highlight(*this, dc, r);
    DrawNumberRight(dc, r, error ? "?" + m_strNumber : m_strNumber);
    dc.Line(r.left + kCentre, r.top, r.left + kCentre, r.bottom + 1);
    LineAt(dc, r, 0, 12, kSymbolWidth, 12);
}

void CSfcPainter::DrawJump(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    LineAt(dc, r, kCentre, 0, kCentre, 17);
    // With a half-width of 9 the arrowhead's strokes run from (3, 8) and (21, 8) to the tip at
    // (12, 16).
    LineAt(dc, r, kCentre - kSfcArrowHalfWidth, 8, kCentre, 16);
    LineAt(dc, r, kCentre + kSfcArrowHalfWidth, 8, kCentre, 16);
    DrawNumberRight(dc, r, m_strNumber);
}

void CSfcPainter::DrawEnd(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    LineAt(dc, r, kCentre, 0, kCentre, 8);
    // Both sides go 8 across and 8 down: (5, 8) to (13, 16) and (19, 8) to (11, 16). They cross on
    // the centre line at (12, 15) and end one unit beyond it.
    LineAt(dc, r, kCentre - kSfcEndHalfWidth, 8, 13, 16);
    LineAt(dc, r, kCentre + kSfcEndHalfWidth, 8, 11, 16);
    LineAt(dc, r, kCentre - kSfcEndHalfWidth, 8, kCentre + kSfcEndHalfWidth, 8);
    DrawNumberRight(dc, r, m_strNumber);
}

// A block cell is never drawn with its error mark.
void CSfcPainter::DrawLadderBlock(CDrawContext& dc, const DrawRect& r, bool /*error*/) { DrawBlock(dc, r, "L"); }

void CSfcPainter::DrawIlBlock(CDrawContext& dc, const DrawRect& r, bool /*error*/) { DrawBlock(dc, r, "B"); }

void CSfcPainter::DrawBlock(CDrawContext& dc, const DrawRect& r, const char* letter)
{
    const CHighlight highlight(*this, dc, r);
    const DrawPen before = dc.SelectPen(m_penOutline);
    dc.Rectangle(Offset(r, 1, 1, kSymbolWidth, kSymbolWidth));
    // Integer division puts the letter 8 units right (25 / 3) and 5 down (1 + 24 / 5). The text is
    // written directly and not through DrawCellText, so a block leaves m_strNumber as it was.
    dc.TextOut(r.left + kSymbolWidth / 3, r.top + 1 + (kSymbolWidth - 1) / 5, letter);
    dc.SelectPen(before);
}

void CSfcPainter::DrawNumberRight(CDrawContext& dc, const DrawRect& r, const std::string& text)
{
    // The number's area begins where the symbol ends and is as high as the symbol, which centres
    // the text beside it.
    DrawCellText(dc, text, {r.left + kSymbolWidth, r.top, r.right, r.top + kSymbolWidth}, 0);
}

// --- line pieces --------------------------------------------------------------------

void CSfcPainter::DrawVerticalLine(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    dc.Line(r.left + kCentre, r.top, r.left + kCentre, r.bottom);
}

void CSfcPainter::DrawTeeUp(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    // Single horizontal lines stand 12 units below the cell's top in all the pieces and run to the
    // cell's edge, so that neighbouring cells join without a gap.
    dc.Line(r.left, r.top + 12, r.right, r.top + 12);
    LineAt(dc, r, kCentre, 12, kCentre, 0);
}

void CSfcPainter::DrawTeeDown(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    dc.Line(r.left, r.top + 12, r.right, r.top + 12);
    dc.Line(r.left + kCentre, r.top + 12, r.left + kCentre, r.bottom);
}

void CSfcPainter::DrawHorizontalLine(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    dc.Line(r.left, r.top + 12, r.right, r.top + 12);
}

void CSfcPainter::DrawBranchRight(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    // The branch opens to the right only, so the horizontal line starts at the centre, while the
    // vertical one passes through the whole cell.
    dc.Line(r.left + kCentre, r.top + 12, r.right, r.top + 12);
    dc.Line(r.left + kCentre, r.top, r.left + kCentre, r.bottom + 1);
}

void CSfcPainter::DrawCornerUp(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    // The line enters from the left and stops at the centre, where the vertical part takes over;
    // nothing reaches the right edge.
    LineAt(dc, r, 0, 12, kCentre, 12);
    LineAt(dc, r, kCentre, 12, kCentre, 0);
}

void CSfcPainter::DrawCornerDown(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    LineAt(dc, r, 0, 12, kCentre, 12);
    dc.Line(r.left + kCentre, r.top + 12, r.left + kCentre, r.bottom);
}

void CSfcPainter::DrawDoubleTeeUp(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    // Double lines lie at 10 and 14, two units either side of the single line's 12. The vertical
    // part ends at the nearer line, which keeps the gap between them open.
    dc.Line(r.left, r.top + 10, r.right, r.top + 10);
    dc.Line(r.left, r.top + 14, r.right, r.top + 14);
    LineAt(dc, r, kCentre, 0, kCentre, 10);
}

void CSfcPainter::DrawDoubleTeeDown(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    dc.Line(r.left, r.top + 10, r.right, r.top + 10);
    dc.Line(r.left, r.top + 14, r.right, r.top + 14);
    // Starts from the lower line at 14, for the same open gap as in DrawDoubleTeeUp.
    dc.Line(r.left + kCentre, r.bottom, r.left + kCentre, r.top + 14);
}

void CSfcPainter::DrawDoubleLine(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    dc.Line(r.left, r.top + 10, r.right, r.top + 10);
    dc.Line(r.left, r.top + 14, r.right, r.top + 14);
}

void CSfcPainter::DrawDoubleBranchRight(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    dc.Line(r.left + kCentre, r.top + 10, r.right, r.top + 10);
    dc.Line(r.left + kCentre, r.top + 14, r.right, r.top + 14);
    // Unlike the double tees, the vertical crosses both lines and closes their left ends. It
    // reaches one unit past the cell at top and bottom.
    dc.Line(r.left + kCentre, r.bottom + 1, r.left + kCentre, r.top - 1);
}

void CSfcPainter::DrawDoubleCornerUp(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    LineAt(dc, r, 0, 10, kCentre, 10);
    LineAt(dc, r, 0, 14, kCentre, 14);
    // Starting from the lower line at 14 makes the vertical close the right ends of both lines on
    // its way up. DrawDoubleCornerDown does the same from the upper line at 10.
    LineAt(dc, r, kCentre, 14, kCentre, 0);
}

void CSfcPainter::DrawDoubleCornerDown(CDrawContext& dc, const DrawRect& r)
{
    const CHighlight highlight(*this, dc, r);
    LineAt(dc, r, 0, 10, kCentre, 10);
    LineAt(dc, r, 0, 14, kCentre, 14);
    dc.Line(r.left + kCentre, r.top + 10, r.left + kCentre, r.bottom);
}

void CSfcPainter::DrawKind(CDrawContext& dc, int32_t kind, const DrawRect& r, bool error)
{
    // A kind without a case gets no highlight either, since the symbol methods do the filling.
    switch (kind) {
    case 0: DrawInitialStep(dc, r, error); break;
    case 1: DrawStep(dc, r, error); break;
    case 2: DrawTransition(dc, r, error); break;
    case 3: DrawJump(dc, r); break;
    case 4: DrawEnd(dc, r); break;
    case 9: DrawVerticalLine(dc, r); break;
    case 10: DrawTeeUp(dc, r); break;
    case 11: DrawTeeDown(dc, r); break;
    case 12: DrawHorizontalLine(dc, r); break;
    case 13: DrawBranchRight(dc, r); break;
    case 14: DrawCornerUp(dc, r); break;
    case 15: DrawCornerDown(dc, r); break;
    case 16: DrawDoubleTeeUp(dc, r); break;
    case 17: DrawDoubleTeeDown(dc, r); break;
    case 18: DrawDoubleLine(dc, r); break;
    case 19: DrawDoubleBranchRight(dc, r); break;
    case 20: DrawDoubleCornerUp(dc, r); break;
    case 21: DrawDoubleCornerDown(dc, r); break;
    case 22: DrawLadderBlock(dc, r, false); break;
    case 23: DrawIlBlock(dc, r, false); break;
    default: break;  // kinds 5 to 8 and unknown ones have no symbol
    }
}

// --- texts ----------------------------------------------------------------------------

void CSfcPainter::DrawCellText(CDrawContext& dc, const std::string& text, const DrawRect& r, int32_t mode)
{
    if (!text.empty()) {
        const DrawSize extent = dc.GetTextExtent(text);
        DrawRect box{(r.left + r.right) / 2, (r.top + r.bottom) / 2, 0, 0};
        if (mode == 0) {
            // Half the width back from the middle is the left edge again: for 25 to 80 the middle
            // is 52, and 52 - 27 = 25.
            box.left -= r.Width() / 2;
            box.top -= extent.cy / 2;
        } else if (mode == 1) {
            box.left -= extent.cx / 2;
            box.top -= extent.cy / 2;
        }
        // The box takes the measured size of the text, so the given rectangle sets only the
        // position and does not limit a longer text.
        box.right = box.left + extent.cx;
        box.bottom = box.top + extent.cy;
        const platform::CodePage page = dc.SetTextCodePage(platform::ProjectCodePage());
        dc.DrawText(box, text, 0);
        dc.SetTextCodePage(page);
    }
    // This must stay last: DrawJump and DrawEnd pass m_strNumber itself as the text, so clearing
    // it earlier would leave nothing to draw. It is emptied for an empty text too.
    m_strNumber.clear();
}

std::vector<std::string> CSfcPainter::CommentRows(const std::string& text, int32_t top, int32_t bottom)
{
    std::vector<std::string> rows;
    std::string_view rest = text;
    // Four rows of 14 bytes show at most 56 bytes; the rest of a longer comment is dropped.
    for (int32_t i = 0; i < kSfcCommentRows && !rest.empty(); ++i) {
        // The first row is kept however low the box is. Later rows need their top above the
        // bottom: with top 27 and bottom 58, rows start at 27 and 43, and the third, at 59, is
        // left out.
        if (i > 0 && top + kSfcCommentRowStep * i >= bottom) {
            break;
        }
        std::size_t length = platform::ByteLimitLength(rest, kSfcCommentRowBytes);
        // A lone lead byte at the end still shows (as the code page's
        // replacement) rather than stalling the rows.
        if (length == 0) {
            length = 1;
        }
        rows.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return rows;
}

void CSfcPainter::DrawComment(CDrawContext& dc, const std::string& text, const DrawRect& r)
{
    const DrawFont before = dc.SelectFont(m_commentFont);
    const platform::CodePage page = dc.SetTextCodePage(platform::ProjectCodePage());
    const std::vector<std::string> rows = CommentRows(text, r.top, r.bottom);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        dc.TextOut(r.left, r.top + kSfcCommentRowStep * static_cast<int32_t>(i), rows[i]);
    }
    dc.SetTextCodePage(page);
    dc.SelectFont(before);
}

// --- live state ---------------------------------------------------------------------------

int32_t CSfcPainter::GetMonitoredValue(const std::string& name) const
{
    if (m_pMonitorValues == nullptr) {
        return -1;
    }
    // The first entry with the name wins. For a step that is not listed, the -1 below simply
    // counts as inactive, because IsStepActive looks for 1.
    for (const MonitorValueEntry& entry : *m_pMonitorValues) {
        if (MonitorValueName(entry) == name) {
            return entry.nValue;
        }
    }
    return -1;
}

// The step symbols only ask for "S" and a step number; the wide flag matters
// only to a Z-indexed digit group.
bool CSfcPainter::ReadOperandValue(const std::string& operand, int32_t* value, bool wide) const
{
    // A step without a number asks for "S" alone, which is refused here, and the caller's value
    // stays untouched.
    if (value == nullptr || operand.size() <= 1 || m_pFrame == nullptr) {
        return false;
    }
    return CLadderPainter::ReadDisplayElement(m_pFrame->m_pSimulatorDisplay, operand, *value, wide);
}

bool CSfcPainter::IsStepActive(const std::string& number) const
{
    if (m_pFrame == nullptr) {
        return false;
    }
    // The polled names are compared as text, so number "5" finds "S5" but would not find "S05".
    const std::string name = "S" + number;
    bool active = false;
    // Monitoring and simulation are tested independently, and a value of 1 from either one marks
    // the step as active.
    if (m_pFrame->IsMonitoring() && GetMonitoredValue(name) == 1) {
        active = true;
    }
    int32_t value = 0;
    if (m_pFrame->IsSimulating() && ReadOperandValue(name, &value, true) && value == 1) {
        active = true;
    }
    return active;
}
