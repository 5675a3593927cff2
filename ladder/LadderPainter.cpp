// The ladder symbols, one drawer per cell kind, and the vertical links.

#include "ladder/LadderPainter.h"

#include "app/MainFrameState.h"
#include "ladder/LadderGeometry.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"

namespace {

// Face of a coil's round brackets and of the text above a coil; the other texts use ViewFont.
constexpr const char* kLadderFace = "Times New Roman";

} // namespace

// The integers every drawer derives from its rectangle.
struct CLadderPainter::Measures {
    // The height comes from the width, not from the rectangle's bottom, so a taller cell leaves
    // the symbol's shape alone. A cell 60 wide at left 0, top 0 gives h 48, the wire at ym 24,
    // symbol edges y1 16 and y2 32, and contact bars at x1 24 and x2 36.
    explicit Measures(const LadderRect& r)
        : l(r.left), t(r.top), r(r.right), b(r.bottom), w(r.right - r.left), h(4 * w / 5), ym(t + h / 2),
          y1(t + h / 3), y2(t + 2 * h / 3), x1(l + 2 * w / 5), x2(l + 3 * w / 5)
    {
    }
    // Members are initialised in this order, and w, h and t feed the ones after them; moving one
    // forward would make it read unset values.
    int32_t l, t, r, b, w, h, ym, y1, y2, x1, x2;
};

// Selects the painter's pen (and font), marks a selected cell blue and puts
// back what was selected when it goes.
class CLadderPainter::Scope {
public:
    // The pen is swapped while the members are initialised, and the old font and mode are noted
    // even without withFont, because the destructor puts back all three.
    Scope(CLadderPainter& painter, CDrawContext& dc, const LadderRect& r, bool selected, bool withFont)
        : m_dc(dc), m_oldPen(dc.SelectPen(painter.m_pen)), m_oldFont(dc.GetFont()), m_oldMode(dc.GetBkMode())
    {
        // The fill comes before the drawer's own lines and texts, so these end up on top of the
        // blue.
        if (selected) {
            painter.FillBlue(dc, r.left, r.top, r.right, r.bottom);
        }
        if (withFont) {
            dc.SelectFont(painter.ViewFont());
            dc.SetBkMode(BackgroundMode::Transparent);
        }
    }
    ~Scope()
    {
        m_dc.SelectFont(m_oldFont);
        m_dc.SetBkMode(m_oldMode);
        m_dc.SelectPen(m_oldPen);
    }
    // A copy would restore the context a second time, perhaps in the middle of another drawer.
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    CDrawContext& m_dc;
    DrawPen m_oldPen;
    DrawFont m_oldFont;
    BackgroundMode m_oldMode;
};

CLadderPainter::CLadderPainter() = default;

CLadderPainter::~CLadderPainter() { m_tokens.clear(); }

// Without a font set from outside, a default view font is made for each call.
DrawFont CLadderPainter::ViewFont() const { return m_pFont != nullptr ? *m_pFont : LadderViewFont(400, 96); }

// Without a frame neither monitoring nor simulation is on, so FindValue and FindEdge find nothing
// and the drawers show bare symbols.
bool CLadderPainter::IsMonitoring() const { return m_pFrame != nullptr && m_pFrame->IsMonitoring(); }

bool CLadderPainter::IsSimulating() const { return m_pFrame != nullptr && m_pFrame->IsSimulating(); }

bool CLadderPainter::IsHexDisplay() const { return m_pFrame != nullptr && m_pFrame->m_bHexDisplay != 0; }

void CLadderPainter::FillBlue(CDrawContext& dc, int32_t l, int32_t t, int32_t r, int32_t b)
{
    // Brush and pen are both put back, so a drawer can call this halfway through and go on with
    // its own pen. The null pen keeps an outline from being drawn around the area.
    const DrawBrush oldBrush = dc.SelectBrush(DrawBrush::Solid(kLadderBlue));
    const DrawPen oldPen = dc.SelectPen(DrawPen::Null());
    dc.Rectangle({l, t, r, b});
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

// Asks the monitor first and the simulator second; if both answer, the simulator's value stands.
// `value` is written only on success, so callers must test the result before they trust it.
bool CLadderPainter::FindValue(const std::string& operand, int32_t kind, int32_t& value) const
{
    bool found = false;
    int32_t v = 0;
    if (IsMonitoring() && LookupMonitorValue(operand, kind, v)) {
        value = v;
        found = true;
    }
    if (IsSimulating() && LookupSimulatorValue(operand, kind, v)) {
        value = v;
        found = true;
    }
    return found;
}

// A changed bit between the last two polls (or scans): 0 to 1 when rising.
bool CLadderPainter::FindEdge(const std::string& operand, bool rising) const
{
    // The two states must be opposite: a falling edge needs 1 before and 0 now, so an element that
    // merely stays off shows none.
    const int32_t before = rising ? 0 : 1;
    const int32_t now = rising ? 1 : 0;
    int32_t value = 0;
    bool edge = false;
    if (IsMonitoring() && LookupMonitorValue(operand, rising ? kCellRisingContact : kCellFallingContact, value)) {
        edge = LookupPreviousMonitorValue(operand) == before && value == now;
    }
    // When the simulator knows the operand its answer replaces the monitor's, even if it is "no
    // edge".
    if (IsSimulating() && LookupSimulatorValue(operand, rising ? kCellRisingContact : kCellFallingContact, value)) {
        edge = ReadPreviousScanBit(operand) == before && value == now;
    }
    return edge;
}

// --- Contacts, lines and labels --------------------------------------------------

void CLadderPainter::DrawEmptyCell(CDrawContext& dc, const LadderRect& r, bool selected)
{
    // The scope does all the work here: it fills the cell when selected and restores the context.
    Scope scope(*this, dc, r, selected, false);
}

void CLadderPainter::DrawHorizontalLine(CDrawContext& dc, const LadderRect& r, bool, bool selected)
{
    Scope scope(*this, dc, r, selected, false);
    const Measures m(r);
    dc.Line(m.l, m.ym, m.r - 1, m.ym);
}

void CLadderPainter::DrawPointerLabel(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    // Works on a copy, so that the alias is only shown and the operand itself stays as it was.
    std::string label = m_strOperand;
    ApplyPointerAlias(label);
    dc.TextOut(m.l + 1, m.t + 2, label);
    if (showComment) {
        DrawComment(dc, m.l, m.t, m.r, m.b, m_strComment, kCellPointerLabel);
    }
}

void CLadderPainter::DrawContactBars(CDrawContext& dc, const Measures& m)
{
    // Draws the wire up to the first bar and on from the second. The gap between x1 and x2 stays
    // free for the blue fill, the slash of a closed contact or the arrow of an edge contact.
    dc.Line(m.l, m.ym, m.x1, m.ym);
    dc.Line(m.x1, m.y1, m.x1, m.y2);
    dc.Line(m.x2, m.y1, m.x2, m.y2);
    dc.Line(m.x2, m.ym, m.r, m.ym);
}

void CLadderPainter::DrawOpenContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    DrawContactBars(dc, m);
    dc.TextOut(m.l + m.w / 4, m.t + 2, m_strOperand);
    int32_t value = 0;
    // An open contact conducts at 1. The fill starts one pixel right of the first bar and leaves
    // that bar visible.
    if (FindValue(m_strOperand, kCellOpenContact, value) && value == 1) {
        FillBlue(dc, m.x1 + 1, m.y1, m.x2 + 1, m.y2);
    }
    if (showComment) {
        DrawComment(dc, m.l, m.t, m.r, m.b, m_strComment, kCellOpenContact);
    }
}

void CLadderPainter::DrawClosedContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    int32_t value = 0;
    // A closed contact conducts at 0, which is also the initial value, so the contact would light
    // up without any monitoring if the result of FindValue were not tested first.
    if (FindValue(m_strOperand, kCellClosedContact, value) && value == 0) {
        FillBlue(dc, m.x1 + 1, m.y1, m.x2 + 1, m.y2);
    }
    // Bars and slash come after the fill, which would otherwise cover the slash.
    DrawContactBars(dc, m);
    dc.Line(m.x1 + 1, m.y1, m.x2 - 1, m.y2);
    dc.TextOut(m.l + m.w / 4, m.t + 2, m_strOperand);
    if (showComment) {
        DrawComment(dc, m.l, m.t, m.r, m.b, m_strComment, kCellClosedContact);
    }
}

void CLadderPainter::DrawRisingEdgeContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected)
{
    DrawEdgeContact(dc, r, showComment, selected, true);
}

void CLadderPainter::DrawFallingEdgeContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected)
{
    DrawEdgeContact(dc, r, showComment, selected, false);
}

// A contact with an arrow between its bars: up for rising, down for falling.
void CLadderPainter::DrawEdgeContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected,
                                     bool rising)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    // Filled before the arrow is drawn, or the blue would hide it.
    if (FindEdge(m_strOperand, rising)) {
        FillBlue(dc, m.x1 + 1, m.y1, m.x2 + 1, m.y2);
    }
    DrawContactBars(dc, m);
    const int32_t xc = m.l + m.w / 2;
    // For a cell 60 wide at top 0, the rising tip is at y 16 with its head lines ending at 22; the
    // falling tip is at 32 with them ending at 26. The shaft runs at x 30 and the head lines reach
    // x 27 and 34.
    const int32_t tip = rising ? m.y1 : m.y2;
    const int32_t head = m.t + (rising ? 11 : 13) * m.h / 24;
    dc.Line(xc, tip, m.l + 9 * m.w / 20, head);
    if (rising) {
        dc.Line(xc, m.y1 + 2, xc, m.y2);
    } else {
        dc.Line(xc, m.y1, xc, m.y2 - 2);
    }
    dc.Line(xc, tip, m.l + 11 * m.w / 20 + 1, head);
    dc.TextOut(m.l + m.w / 4, m.t + 2, m_strOperand);
    if (showComment) {
        DrawComment(dc, m.l, m.t, m.r, m.b, m_strComment, rising ? kCellRisingContact : kCellFallingContact);
    }
}

void CLadderPainter::DrawInvert(CDrawContext& dc, const LadderRect& r, bool, bool selected)
{
    Scope scope(*this, dc, r, selected, false);
    const Measures m(r);
    dc.Line(m.l, m.ym, m.l + 4 * m.w / 10, m.ym);
    // The slash reaches a little past both ends of the gap in the wire: in a cell 60 wide at left
    // 0 the wire stops at 24 and resumes at 36, while the slash runs from 20 to 41.
    dc.Line(m.l + 4 * m.w / 10 - 4, m.y1, m.l + 6 * m.w / 10 + 5, m.y2);
    dc.Line(m.l + 6 * m.w / 10, m.ym, m.r, m.ym);
}

// --- Brackets, comparisons and boxes ---------------------------------------------

void CLadderPainter::DrawLeftBracket(CDrawContext& dc, int32_t l, int32_t t, int32_t r, int32_t b)
{
    const Measures m(LadderRect{l, t, r, b});
    // A five-pixel stub of wire leads to the bracket's upright, whose arms point right towards the
    // text. DrawRightBracket mirrors this at the other edge, so the two can enclose one cell or a
    // run of cells.
    dc.Line(m.l, m.ym, m.l + 5, m.ym);
    dc.Line(m.l + 5, m.y1, m.l + 5, m.y2);
    dc.Line(m.l + 5, m.y1, m.l + 2 * m.w / 14, m.y1);
    dc.Line(m.l + 5, m.y2, m.l + 2 * m.w / 14, m.y2);
}

void CLadderPainter::DrawRightBracket(CDrawContext& dc, int32_t l, int32_t t, int32_t r, int32_t b)
{
    const Measures m(LadderRect{l, t, r, b});
    const int32_t xr = m.r - 2 * m.w / 14 + 1;
    dc.Line(xr, m.y1, m.r - 5, m.y1);
    dc.Line(m.r - 5, m.y1, m.r - 5, m.y2);
    dc.Line(xr, m.y2, m.r - 4, m.y2);
    dc.Line(m.r - 5, m.ym, m.r, m.ym);
}

// Turns the comparison sign into the full instruction name before asking for its width: "="
// becomes "LD=", and "D=" becomes "DLD=", with LD placed after the leading D.
void CLadderPainter::SetCompareState()
{
    if (m_strOperand.empty()) {
        return;
    }
    std::string mnemonic = m_strOperand;
    mnemonic.insert(mnemonic[0] == 'D' ? 1 : 0, "LD");
    if (CMainFrameState::IsDoubleWordInstruction(mnemonic)) {
        m_bDoubleWord = true;
    }
}

void CLadderPainter::SetBoxState()
{
    // The text flag is assigned anew for each box, whereas the two flags below are only ever
    // switched on here. They rely on the box's last cell calling ClearBoxWidths.
    m_bTextOperand = m_strOperand == "ASC";
    if (CMainFrameState::IsDoubleWordInstruction(m_strOperand)) {
        m_bDoubleWord = true;
    }
    if (CMainFrameState::IsFloatInstruction(m_strOperand)) {
        m_bFloat = true;
    }
}

void CLadderPainter::DrawCompareHead(CDrawContext& dc, const LadderRect& r, bool, bool selected)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    DrawLeftBracket(dc, m.l, m.t, m.r, m.b);
    dc.TextOut(m.l + 2 * m.w / 12 + 1, m.y1, m_strOperand);
    // The operand cells know only their own text, so the head has to be drawn before them and
    // record the width for them.
    if (IsMonitoring() || IsSimulating()) {
        SetCompareState();
    }
}

void CLadderPainter::DrawOperandValue(CDrawContext& dc, const Measures& m, const std::string& operand,
                                      LadderValueCell cell, bool hex)
{
    int32_t value = 0;
    // Nothing is printed when no value is found; otherwise it goes below the operand, at the
    // symbol's lower edge.
    if (FindValue(operand, 14, value)) {
        DrawValueText(m.l + 1, m.y2, OperandValueText(value, operand, cell, hex), dc);
    }
}

void CLadderPainter::DrawCompareOperand(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected,
                                        bool hex)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    dc.TextOut(m.l + 1, m.y1, m_strOperand);
    DrawOperandValue(dc, m, m_strOperand, LadderValueCell::CompareOperand, hex);
    if (showComment) {
        DrawComment(dc, m.l, m.t, m.r, m.b, m_strComment, kCellCompareFirst);
    }
}

void CLadderPainter::DrawCompareEnd(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    DrawRightBracket(dc, m.l, m.t, m.r, m.b);
    dc.TextOut(m.l + 1, m.y1, m_strOperand);
    // The value must be drawn before ClearBoxWidths drops the state that the head recorded for
    // this comparison.
    if (IsMonitoring() || IsSimulating()) {
        DrawOperandValue(dc, m, m_strOperand, LadderValueCell::CompareOperand, hex);
        ClearBoxWidths();
    }
    if (showComment) {
        DrawComment(dc, m.l, m.t, m.r, m.b, m_strComment, kCellCompareSecond);
    }
}

void CLadderPainter::DrawInstructionHead(CDrawContext& dc, const LadderRect& r, bool, bool selected)
{
    // Keeps the name without surrounding blanks for DrawInstructionEnd, which compares it with MUL
    // and MULP: " MUL " is cut to "MUL". A blank operand gives an empty name, as substr from npos
    // would throw.
    m_strMnemonic = m_strOperand;
    const std::size_t first = m_strMnemonic.find_first_not_of(' ');
    const std::size_t last = m_strMnemonic.find_last_not_of(' ');
    m_strMnemonic = first == std::string::npos ? std::string() : m_strMnemonic.substr(first, last - first + 1);
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    DrawLeftBracket(dc, m.l, m.t, m.r, m.b);
    dc.TextOut(m.l + 2 * m.w / 12 - 2, m.y1, m_strOperand);
    if (IsMonitoring() || IsSimulating()) {
        SetBoxState();
    }
}

void CLadderPainter::DrawInstructionOperand(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected,
                                            bool hex)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    dc.TextOut(m.l + 1, m.y1, m_strOperand);
    // SetBoxState sets this for ASC, whose operand is text, so no value is looked up for it.
    if (!m_bTextOperand) {
        DrawOperandValue(dc, m, m_strOperand, LadderValueCell::BoxOperand, hex);
    }
    if (showComment) {
        DrawComment(dc, m.l, m.t, m.r, m.b, m_strComment, kCellBoxOperand);
    }
}

void CLadderPainter::DrawInstructionEnd(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected,
                                        bool hex)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    DrawRightBracket(dc, m.l, m.t, m.r, m.b);
    // Only the shown text gets the alias; the value below is looked up by the operand as stored.
    std::string shown = m_strOperand;
    ApplyPointerAlias(shown);
    dc.TextOut(m.l + 1, m.y1, shown);
    if (IsMonitoring() || IsSimulating()) {
        // A 16-bit product fills a register pair.
        if (m_strMnemonic == "MUL" || m_strMnemonic == "MULP") {
            // Has to be set before DrawOperandValue, so that the product is shown at double width
            // although the instruction itself may be a 16-bit one.
            m_bDoubleWord = true;
        }
        DrawOperandValue(dc, m, m_strOperand, LadderValueCell::BoxEnd, hex);
        // Once the value is drawn, the widths and the name are dropped, so that they do not carry
        // over to the next box.
        ClearBoxWidths();
        m_strMnemonic.clear();
    }
    if (showComment) {
        DrawComment(dc, m.l, m.t, m.r, m.b, m_strComment, kCellBoxLast);
    }
}

void CLadderPainter::DrawStandaloneInstruction(CDrawContext& dc, const LadderRect& r, bool, bool selected)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    DrawLeftBracket(dc, m.l, m.t, m.r, m.b);
    DrawRightBracket(dc, m.l, m.t, m.r, m.b);
    dc.TextOut(m.l + m.w / 6, m.y1, m_strOperand);
}

void CLadderPainter::DrawEndInstruction(CDrawContext& dc, const LadderRect& r, bool, bool selected)
{
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    DrawLeftBracket(dc, m.l, m.t, m.r, m.b);
    DrawRightBracket(dc, m.l, m.t, m.r, m.b);
    // The text is fixed; the cell's operand is not read.
    dc.TextOut(m.l + m.w / 6, m.y1, "END");
}

void CLadderPainter::DrawContinuationArrow(CDrawContext& dc, const LadderRect& r, bool, bool selected)
{
    Scope scope(*this, dc, r, selected, false);
    const Measures m(r);
    // The wire is broken in the middle third, where the operand is written, and its right end
    // carries an arrow head. With h 48 and top 0 the head's lines start at y 18 and 30 and meet
    // the wire at 24.
    dc.Line(m.l, m.ym, m.l + 2 * m.w / 6, m.ym);
    dc.Line(m.l + 4 * m.w / 6, m.ym, m.r, m.ym);
    dc.Line(m.l + 5 * m.w / 6, m.t + 3 * m.h / 8, m.r, m.ym);
    dc.Line(m.l + 5 * m.w / 6, m.t + 5 * m.h / 8, m.r, m.ym);
    dc.TextOut(m.l + 2 * m.w / 6, m.ym, m_strOperand);
}

// --- Coils ---------------------------------------------------------------------------

void CLadderPainter::DrawOutputCoil(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex)
{
    DrawCoil(dc, r, showComment, selected, hex, false);
}

void CLadderPainter::DrawClosedOutputCoil(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected,
                                          bool hex)
{
    DrawCoil(dc, r, showComment, selected, hex, true);
}

void CLadderPainter::DrawCoil(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex,
                              bool closed)
{
    // Drops the tokens of the coil drawn before, since the code below takes the first as the
    // element and the second as the text above the coil.
    m_tokens.clear();
    SplitTokens(m_strOperand);
    Scope scope(*this, dc, r, selected, true);
    const Measures m(r);
    dc.Line(m.l, m.ym, m.l + 5, m.ym);
    const DrawFont bracketFont = DrawFont::Face(kLadderFace, 3 * m.w / 9 + 2);
    // SelectFont hands back the font that the scope selected. It is kept because the brackets and
    // the element text alternate between the two fonts.
    const DrawFont viewFont = dc.SelectFont(bracketFont);
    dc.TextOut(m.l + 4, m.y1 - 5, "(");
    if (closed) {
        dc.Line(m.l + 3 * m.w / 13, m.y1, m.l + 11 * m.w / 13, m.y2 - 3);
    }
    dc.TextOut(m.r - 10, m.y1 - 5, ")");
    dc.SelectFont(viewFont);
    dc.Line(m.r - 5, m.ym, m.r, m.ym);
    // An empty operand may give no tokens, and front() must not be called on an empty list.
    const std::string element = m_tokens.empty() ? std::string() : m_tokens.front();
    dc.TextOut(m.l + 12, m.y1, element);

    int32_t value = 0;
    if (FindValue(m_strOperand, kCellCoil, value)) {
        const char letter = element.empty() ? '\0' : element.front();
        // M, S and Y are bits and show their state by lit brackets; for other elements the value
        // is written out below the name.
        if (letter == 'M' || letter == 'S' || letter == 'Y') {
            // An ordinary coil lights at 1, a closed one at 0.
            if (value == (closed ? 0 : 1)) {
                dc.SelectFont(bracketFont);
                // The fills cover the brackets drawn above, so both are drawn again afterwards in
                // the bracket font.
                FillBlue(dc, m.l, m.y1 - 5, m.l + m.w / 6, m.t + 2 * (m.h / 3) + 5);
                FillBlue(dc, m.r - 10, m.y1 - 5, m.r, m.t + 2 * (m.h / 3) + 5);
                dc.TextOut(m.l + 4, m.y1 - 5, "(");
                dc.TextOut(m.r - 10, m.y1 - 5, ")");
                dc.SelectFont(viewFont);
            }
        } else {
            DrawValueText(m.l + 1, m.y2, CoilValueText(value, element, hex), dc);
        }
    }
    // If the operand splits into T0 and K10, T0 stands inside the coil and K10 is centred in a
    // band along the cell's top, 12 pixels high for a cell 60 wide.
    if (!closed && m_tokens.size() >= 2) {
        const DrawFont old = dc.SelectFont(DrawFont::Face(kLadderFace, 3 * m.w / 14, 5, 550));
        dc.DrawText({m.l, m.t, m.r, m.t + m.w / 5}, m_tokens[1], kDrawTextCenter | kDrawTextTop);
        dc.SelectFont(old);
    }
    if (showComment) {
        DrawComment(dc, m.l, m.t, m.r, m.b, m_strComment, kCellCoil);
    }
}

// --- Dispatch and vertical links ----------------------------------------------------

void CLadderPainter::DrawCellKind(CDrawContext& dc, int32_t kind, bool end, const LadderRect& r, bool showComment,
                                  bool selected, bool hex)
{
    // `hex` goes only to the kinds that can print a value. A kind not listed draws nothing, not
    // even the selection. Cells of one comparison or box must come from left to right, because the
    // head leaves state behind for those after it.
    switch (kind) {
    case kCellEmpty: DrawEmptyCell(dc, r, selected); break;
    case kCellLine: DrawHorizontalLine(dc, r, showComment, selected); break;
    case kCellPointerLabel: DrawPointerLabel(dc, r, showComment, selected); break;
    case kCellOpenContact: DrawOpenContact(dc, r, showComment, selected); break;
    case kCellClosedContact: DrawClosedContact(dc, r, showComment, selected); break;
    case kCellRisingContact: DrawRisingEdgeContact(dc, r, showComment, selected); break;
    case kCellFallingContact: DrawFallingEdgeContact(dc, r, showComment, selected); break;
    case kCellInvert: DrawInvert(dc, r, showComment, selected); break;
    case kCellCompareHead: DrawCompareHead(dc, r, showComment, selected); break;
    case kCellCompareFirst: DrawCompareOperand(dc, r, showComment, selected, hex); break;
    // Only the cell with `end` set gets the closing bracket and clears the recorded widths;
    // without it the cell is drawn as one more operand.
    case kCellCompareSecond:
        if (end) {
            DrawCompareEnd(dc, r, showComment, selected, hex);
        } else {
            DrawCompareOperand(dc, r, showComment, selected, hex);
        }
        break;
    case kCellCoil: DrawOutputCoil(dc, r, showComment, selected, hex); break;
    case kCellClosedCoil: DrawClosedOutputCoil(dc, r, showComment, selected, hex); break;
    case kCellBoxHead: DrawInstructionHead(dc, r, showComment, selected); break;
    case kCellBoxOperand: DrawInstructionOperand(dc, r, showComment, selected, hex); break;
    // As with comparisons, `end` decides whether this cell closes the box and drops its state or
    // is drawn as a plain operand.
    case kCellBoxLast:
        if (end) {
            DrawInstructionEnd(dc, r, showComment, selected, hex);
        } else {
            DrawInstructionOperand(dc, r, showComment, selected, hex);
        }
        break;
    case kCellStandalone: DrawStandaloneInstruction(dc, r, showComment, selected); break;
    case kCellEnd: DrawEndInstruction(dc, r, showComment, selected); break;
    case kCellContinuation: DrawContinuationArrow(dc, r, showComment, selected); break;
    default: break;
    }
}

// Draws the link from the middle of this row down to the middle of the next ladder row, where the
// horizontal wires run.
void CLadderPainter::DrawVerticalLink(CDrawContext& dc, const CLadderRung& rung, int32_t column)
{
    const DrawPen old = dc.SelectPen(m_pen);
    const double zoom = g_fLadderZoom;
    const CLadderProgram* unit = rung.m_pProgram;
    // Cells are 73 units wide and the link stands 1.3 cells right of the column's start: at zoom
    // 1, column 0 gives x 94 and column 2 gives 240, fractions cut off.
    const int32_t x = static_cast<int32_t>((column + 1.3) * (zoom * 73.0));
    const int32_t factor = unit != nullptr && unit->m_bShowElementComments ? 2 : 1;
    int32_t yTop = rung.m_nTop + static_cast<int32_t>(29.2 * zoom);
    // The bottom used when no row below supplies one. At zoom 1 with the row's top at 0, yTop is
    // 29 and this gives 87, or 145 when element comments double the row height.
    int32_t yBottom = static_cast<int32_t>(factor * zoom * 58.4 + yTop);
    if (unit != nullptr) {
        // Looks for the next row that is not a comment. Absent rows are passed over, and each
        // comment row sets a provisional end, so a link followed by comment rows alone ends inside
        // the last of them.
        for (int32_t row = rung.m_nRow + 1; row < unit->RungCount(); ++row) {
            const CLadderRung* below = unit->GetRung(row);
            if (below == nullptr) {
                continue;
            }
            if (below->IsCommentRow()) {
                yBottom = static_cast<int32_t>(below->m_nTop + zoom * 18.0);
                continue;
            }
            yBottom = below->m_nTop + static_cast<int32_t>(29.2 * zoom);
            break;
        }
    }
    // A link that starts at the very top of a printed page comes from the
    // page before.
    if (dc.IsPrinting() && yTop == yBottom && yTop == static_cast<int32_t>(zoom * 29.2)) {
        // The test holds only for a row whose top is 0, and equal ends would leave the link
        // without length; starting at 0 makes it run in from the page's edge.
        yTop = 0;
    }
    dc.Line(x, yTop, x, yBottom);
    dc.SelectPen(old);
}
