// Block geometry: label widths, heights, pins and their hits, the chain
// height and the layout walk, the standard box and the comment band, and the
// values shown while monitoring or simulating.

#include "fbd/blocks/FBDBlock.h"

#include "app/MainFrameState.h"
#include "fbd/blocks/BlockContext.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <bit>

namespace {

// Stands for a pin the block does not have. HitPin compares with it before any arithmetic, so a
// point near (-100, -100) does not count as a hit.
constexpr DrawPoint kNoPin{-100, -100};
constexpr DrawColor kCommentTeal = Rgb(0, 128, 128);
// The pin row lies 30 below the box top.
constexpr int32_t kPinRow = 30;
constexpr int32_t kRowPitch = 30;
// A hidden-comment height of a gate's missing input, and with comments.
constexpr int32_t kFreeInputHeight = 60;

// The exact names for which ComputeChainHeight stacks two input chains; any other name is measured
// with its first input alone.
bool IsGateName(const std::string& name) { return name == "AND" || name == "OR"; }

// The space a gate keeps for an input with nothing connected. ComputeChainHeight adds it to the
// gate's height and LayoutChain takes the second input's row from it, so both must go through this
// function to agree.
int32_t FreeInputHeight(bool shown) { return shown ? kFreeInputHeight + CFBDBlock::kCommentBand : kFreeInputHeight; }

bool IsFloatType(int32_t typeId) { return typeId >= 110 && typeId <= 137; }

// The number after an element's letter, -1 without digits.
int64_t ElementNumber(const std::string& operand)
{
    // Reading stops once the number reaches 100000, so a long run of digits cannot overflow.
    // "C200" gives 200; "C" alone leaves k at 1 and gives -1.
    int64_t number = 0;
    std::size_t k = 1;
    for (; k < operand.size() && operand[k] >= '0' && operand[k] <= '9' && number < 100000; ++k) {
        number = number * 10 + (operand[k] - '0');
    }
    return k == 1 ? -1 : number;
}

} // namespace

bool CFBDBlock::ShowsValues()
{
    // Without a frame there is neither monitoring nor simulation, and labels are measured and
    // drawn without values.
    const CMainFrameState* frame = ActiveFbdBlockContext().GetFrame();
    return frame != nullptr && (frame->IsMonitoring() || frame->IsSimulating());
}

// --- Widths and heights ---------------------------------------------------------------

int32_t CFBDBlock::ComputeWidth()
{
    // The two label widths are stored along with the total, because the standard pins and the
    // drawing read them later. A changed operand text, or monitoring switched on or off, makes
    // them stale until this runs again.
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const DrawFont font = context.GetOperandFont();
    const bool values = ShowsValues();
    const auto side = [&](const auto& texts) {
        // An empty label takes no room; most blocks have none but empty ones.
        int32_t width = 0;
        for (const std::string& text : texts) {
            if (!text.empty()) {
                width = std::max(width, context.MeasureText(font, text).cx);
            }
        }
        // Sample texts of ten letters for a 32-bit block and five for a 16-bit one hold the column
        // wide enough for changing values. A side with empty labels stays at 0 here, so values do
        // not widen it.
        if (width != 0 && values) {
            // Room for the values under the labels.
            width = std::max(width, context.MeasureText(font, m_b32Bit != 0 ? "ABCDEFGHJK" : "ABCDE").cx);
        }
        // A widest label of 40 gives 43; a side without text gives 15.
        return width == 0 ? 15 : width + 3;
    };
    m_nLeftLabelWidth = side(m_strLeftOperand);
    m_nRightLabelWidth = side(m_strRightOperand);
    m_nWidth = m_nLeftLabelWidth + kBareWidth + m_nRightLabelWidth;
    return m_nWidth;
}

namespace {

// The layout measuring now, 0 for none; each layout gets a number of its own.
thread_local uint32_t t_widthPass = 0;
// The last number handed out, kept apart from the current one: a layout started inside another, or
// after it, then gets a number no block has cached yet.
thread_local uint32_t t_lastWidthPass = 0;

} // namespace

CLayoutWidths::CLayoutWidths() : m_previous(t_widthPass)
{
    // On wrap-around the counter skips 0, since LayoutWidth reads 0 as "no layout running".
    if (++t_lastWidthPass == 0) {
        ++t_lastWidthPass;
    }
    t_widthPass = t_lastWidthPass;
}

// Puts the enclosing layout's number back, so these objects must end in the reverse order of their
// creation, as local variables do. Blocks measured by the inner layout carry its number and are
// measured afresh by the outer one.
CLayoutWidths::~CLayoutWidths() { t_widthPass = m_previous; }

int32_t CFBDBlock::LayoutWidth()
{
    // Outside a layout nothing tells whether the stored width is still current, so it is measured
    // on every call.
    if (t_widthPass == 0) {
        return ComputeWidth();
    }
    // LayoutChain asks for the same widths again and again; within one pass a block's texts are
    // measured once. The operand texts and the font must therefore stay unchanged while a
    // CLayoutWidths object lives.
    if (m_nWidthPass != t_widthPass) {
        m_nWidth = ComputeWidth();
        m_nWidthPass = t_widthPass;
    }
    return m_nWidth;
}

int32_t CFBDBlock::SetHeight(bool commentsShown)
{
    // The height is stored as well as returned, because LayoutChain later reads m_nHeight to find
    // the bottom of the block.
    m_nHeight = commentsShown ? 240 : 180;
    return m_nHeight;
}

// --- Pins and hits ----------------------------------------------------------------------

DrawPoint CFBDBlock::GetSecondInputPinPos() const { return kNoPin; }

DrawPoint CFBDBlock::GetOutputPinPos() const { return kNoPin; }

DrawPoint CFBDBlock::GetInputPinPos() const { return kNoPin; }

DrawPoint CFBDBlock::StandardInputPin() const
{
    // The left label width comes from the last ComputeWidth, so the pin is right only after the
    // block has been measured. Through BoxTop its row follows the comment setting.
    return {m_nX + m_nLeftLabelWidth, BoxTop(ActiveFbdBlockContext().ShowComments()) + kPinRow};
}

DrawPoint CFBDBlock::StandardOutputPin() const
{
    const DrawPoint in = StandardInputPin();
    return {in.x + 89, in.y};
}

DrawPoint CFBDBlock::GetRightPinPosition() const
{
    const DrawPoint in = StandardInputPin();
    // On the same row as the standard output pin, but 14 further left.
    return {in.x + 75, in.y};
}

bool CFBDBlock::HitPin(DrawPoint pin, DrawPoint point, int32_t towardsBox)
{
    if (pin == kNoPin) {
        return false;
    }
    // An input stub runs 15 from the pin to the box's left edge; an output
    // stub from the box's right edge to one past the pin.
    const int32_t left = towardsBox > 0 ? pin.x - 5 : pin.x - 13;
    // Ranges are half-open: an input pin at x = 100 is hit from 95 to 114, an output pin there
    // from 87 to 104. Vertically the hit runs from 5 above the pin row to 4 below it.
    const int32_t right = towardsBox > 0 ? pin.x + 15 : pin.x + 5;
    return point.x >= left && point.x < right && point.y >= pin.y - 5 && point.y < pin.y + 5;
}

bool CFBDBlock::HitInputPin(DrawPoint point) const { return HitPin(GetInputPinPos(), point, 1); }

bool CFBDBlock::HitOutputPin(DrawPoint point) const { return HitPin(GetOutputPinPos(), point, -1); }

bool CFBDBlock::HitSecondInputPin(DrawPoint point) const { return HitPin(GetSecondInputPinPos(), point, 1); }

bool CFBDBlock::RectHolds(const DrawRect& rect, DrawPoint point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

DrawRect CFBDBlock::LabelHitRect(int32_t row, DrawSize text, int32_t edge, bool leftOfEdge)
{
    const int32_t left = leftOfEdge ? edge - text.cx : edge;
    // One extra unit above and below makes thin text easier to hit. With row 90 and a text height
    // of 15 the half is 7, so the rectangle runs from 82 to 98.
    return {left, row - text.cy / 2 - 1, left + text.cx, row + text.cy / 2 + 1};
}

bool CFBDBlock::HitBox(DrawPoint point) const { return RectHolds(m_rcBox, point); }

bool CFBDBlock::HitTestOperand(DrawPoint, DrawPoint&, int32_t&, int32_t&) const { return false; }

bool CFBDBlock::IntersectsRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The stored box itself is put in order, not a copy, which is why this test is not const. The
    // comparison below needs left <= right and top <= bottom on both rectangles.
    if (m_rcBox.left > m_rcBox.right) {
        std::swap(m_rcBox.left, m_rcBox.right);
    }
    if (m_rcBox.top > m_rcBox.bottom) {
        std::swap(m_rcBox.top, m_rcBox.bottom);
    }
    const int32_t left = std::min(x1, x2);
    const int32_t right = std::max(x1, x2);
    const int32_t top = std::min(y1, y2);
    const int32_t bottom = std::max(y1, y2);
    // Touching edges count as an overlap here, unlike RectHolds, which leaves out the right and
    // bottom edges.
    return !(m_rcBox.bottom < top || m_rcBox.top > bottom || m_rcBox.right < left || m_rcBox.left > right);
}

int32_t CFBDBlock::OperandRowY(int32_t position, std::span<const int32_t> positions, bool commentsShown) const
{
    // Row k of a side (from 1) lies 30 x (k + 1) below the box top.
    const bool right = position >= 100;
    // The row is the count of positions on the same side up to and including this one, so the
    // order of the list does not matter. With {0, 1, 100}, position 1 is row 2 and lies 90 below
    // the box top, while position 100 is row 1 of its own side and lies 60 below.
    int32_t row = 0;
    for (int32_t used : positions) {
        if ((used >= 100) == right && used <= position) {
            ++row;
        }
    }
    return BoxTop(commentsShown) + kRowPitch * (row + 1);
}

bool CFBDBlock::StandardHitTestOperand(DrawPoint point, std::span<const int32_t> positions, DrawPoint& editorAt,
                                       int32_t& editorWidth, int32_t& position) const
{
    constexpr int32_t kEditorWidth = 86;
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const bool shown = context.ShowComments();
    const DrawFont font = context.GetOperandFont();
    const int32_t boxLeft = BoxLeft();
    const int32_t boxRight = boxLeft + kBoxWidth;
    // Left labels first, each side top to bottom: the order of `positions`.
    for (int32_t used : positions) {
        const std::string* text = OperandText(used);
        // An empty or missing label is given the size of "AB", so that it can still be clicked and
        // filled in.
        const DrawSize size = context.MeasureText(font, text == nullptr || text->empty() ? "AB" : *text);
        const bool left = used < 100;
        const DrawRect rect =
            LabelHitRect(OperandRowY(used, positions, shown), size, left ? boxLeft - 15 : boxRight + 15, left);
        // The first label holding the point wins. On a miss the output parameters are left
        // untouched, so callers must look at the result first.
        if (RectHolds(rect, point)) {
            position = used;
            editorWidth = kEditorWidth;
            // The editor is wider than a short label and grows away from the box: on the left its
            // right end meets the label's, on the right its left end does.
            editorAt = left ? DrawPoint{rect.right - kEditorWidth, rect.top} : DrawPoint{rect.left, rect.top};
            return true;
        }
    }
    return false;
}

// --- Chain height and layout ------------------------------------------------------------

bool CFBDBlock::ComputeChainHeight(bool commentsShown, int32_t& height)
{
    // A block already placed by a layout, or one reached again through a loop in the wiring, is
    // refused and height keeps the caller's value. The visited marks must be cleared before a new
    // round of heights.
    if (m_bVisited != 0 || m_bInChainWalk) {
        return false;
    }
    m_bInChainWalk = true;
    int32_t first = 0;
    int32_t second = 0;
    if (m_pInput != nullptr) {
        m_pInput->ComputeChainHeight(commentsShown, first);
    }
    // A gate needs room for both input chains and a gap of 15. Two chains of 180 make 375; two
    // free inputs without comments make 60 + 60 + 15 = 135, and then the gate's own height usually
    // decides.
    if (IsGateName(m_strName)) {
        if (m_pInput == nullptr) {
            first = FreeInputHeight(commentsShown);
        }
        if (m_pInput2 != nullptr) {
            m_pInput2->ComputeChainHeight(commentsShown, second);
        } else {
            second = FreeInputHeight(commentsShown);
        }
        second = first + second + 15;
    }
    m_bInChainWalk = false;
    const int32_t own = SetHeight(commentsShown);
    // A block driving two or more outputs reports just the free-input height, whatever its own
    // chain measures; otherwise the tallest of the three figures counts.
    const int32_t result = m_outputs.size() >= 2 ? FreeInputHeight(commentsShown) : std::max({own, first, second});
    // LayoutChain reads this figure from a gate's first input to place the second one, so heights
    // have to be computed before the layout.
    m_nChainHeight = result;
    height = result;
    return true;
}

bool CFBDBlock::Layout(int32_t& x, int32_t y, int32_t& bottom, int32_t& right, bool measuring, bool adjust)
{
    return LayoutChain(x, y, bottom, right, measuring, adjust, false);
}

bool CFBDBlock::LayoutGateInputs(int32_t& x, int32_t y, int32_t& bottom, int32_t& right, bool measuring, bool adjust)
{
    return LayoutChain(x, y, bottom, right, measuring, adjust, true);
}

// Places the block at (x, y), the blocks of its output list to its right,
// stacked downwards, then its input chain (a gate: both) to its left. A
// measuring pass places the block and its inputs only, to learn how far
// left they reach; x comes back as the leftmost place reached.
bool CFBDBlock::LayoutChain(int32_t& x, int32_t y, int32_t& pBottom, int32_t& pRight, bool measuring, bool adjust,
                            bool gateInputs)
{
    // A block is reachable from several neighbours, and the marks below stop the walk from placing
    // it twice or running in circles. When a call is refused, x keeps the value the caller passed
    // in.
    if (m_bLaidOut != 0) {
        return false;
    }
    if (!measuring) {
        m_bLaidOut = 1;
    }
    // A probe is refused for a block already probed. The real pass ignores that mark and clears
    // it, so a probe does not stand in the way of the placing that follows.
    if ((m_bProbed != 0 && measuring) || m_bVisited != 0) {
        return false;
    }
    if (measuring) {
        m_bProbed = 1;
    } else {
        m_bVisited = 1;
        m_bProbed = 0;
    }
    SetPosition(x, y);
    // An input that drives several blocks, the first of them already placed, may not reach past
    // pRight. With pRight = 300 and a width of 120, x becomes 180 at most.
    if (!measuring && adjust && m_outputs.size() >= 2 && m_outputs.front()->m_bLaidOut != 0) {
        x = std::min(x, pRight - m_nWidth);
        SetPosition(x, y);
    }
    // The second input's chain is probed for its left reach. If that lies left of pRight, the gate
    // moves right by the difference: with pRight = 200 and left = 150, by 50. Copies of bottom and
    // right go in, so the probe cannot disturb the caller's limits.
    if (gateInputs && !adjust && m_pInput2 != nullptr) {
        int32_t left = x - m_pInput2->LayoutWidth();
        int32_t bottom = pBottom;
        int32_t right = pRight;
        m_pInput2->Layout(left, y, bottom, right, true, true);
        if (!measuring && left < pRight) {
            x += pRight - left;
            SetPosition(x, y);
        }
    }
    int32_t minX = x;
    int32_t bottom = pBottom;
    int32_t yOut = y;
    if (m_outputs.size() >= 2) {
        // With several outputs, this block's own right end becomes the line that the chains of its
        // outputs may not cross to the left.
        pRight = x + LayoutWidth();
    }
    for (CFBDBlock* output : m_outputs) {
        int32_t xOut = x + LayoutWidth();
        const int32_t savedBottom = bottom;
        int32_t right = pRight;
        const int32_t savedRight = right;
        // The output is probed first, which leaves in xOut the leftmost place its inputs reach.
        if (!measuring) {
            output->Layout(xOut, yOut, bottom, right, true, false);
        }
        // If the probe crossed pRight, the output moves right by the overlap. With x = 0, width
        // 100, pRight = 100 and a probe reaching 40, it is placed at 160. The saved bottom and
        // right must be restored first for the real pass, since the probe wrote to them.
        xOut = pRight > xOut ? x + LayoutWidth() + (pRight - xOut) : x + LayoutWidth();
        bottom = savedBottom;
        right = savedRight;
        if (!measuring) {
            output->Layout(xOut, yOut, bottom, right, false, false);
        }
        minX = std::min(minX, xOut);
        // The next output starts 15 below whatever this one and its chain occupied.
        yOut = bottom + 15;
    }
    pBottom = std::max(pBottom, bottom);
    int32_t inBottom = std::max(y + m_nHeight, pBottom);
    int32_t leftIn = x;
    if (gateInputs && m_pInput2 != nullptr) {
        // The second input starts below the first one's whole chain plus a gap of 15. With no
        // first input and comments hidden, that is y + 75.
        const int32_t y2 = y + (m_pInput != nullptr ? m_pInput->m_nChainHeight + 15
                                                    : FreeInputHeight(ActiveFbdBlockContext().ShowComments()) + 15);
        int32_t x2 = x - m_pInput2->LayoutWidth();
        if (m_pInput2->Layout(x2, y2, inBottom, pRight, measuring, true)) {
            // Having placed the second input, its left reach limits the first one, which passes
            // above it.
            pRight = std::min(pRight, x2);
            leftIn = std::min(leftIn, x2);
        }
    }
    if (m_pInput != nullptr) {
        // The first input gets the same y as this block, which puts standard pin rows level and
        // their connection straight.
        int32_t xIn = x - m_pInput->LayoutWidth();
        if (m_pInput->Layout(xIn, y, inBottom, pRight, measuring, true)) {
            leftIn = std::min(leftIn, xIn);
        }
    }
    pBottom = std::max({pBottom, inBottom, y + m_nHeight, bottom});
    x = std::min({x, minX, leftIn});
    return true;
}

// --- Drawing ------------------------------------------------------------------------------

void CFBDBlock::Draw(CDrawContext&)
{
    // The base has no picture; every class draws its own.
}

void CFBDBlock::DrawStandardBox(CDrawContext& dc, std::span<const int32_t> positions, int32_t boxHeight,
                                bool inputSide, bool outputPin)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const bool shown = context.ShowComments();
    const bool values = ShowsValues();
    // Measured again before any coordinate is taken, since the texts or the display of values may
    // have changed since the layout.
    ComputeWidth();
    CDrawStateGuard guard(dc);
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextCodePage(platform::ProjectCodePage());

    const int32_t left = BoxLeft();
    const int32_t right = left + kBoxWidth;
    const int32_t top = BoxTop(shown);
    const int32_t pinRow = top + kPinRow;
    const int32_t inX = m_nX + m_nLeftLabelWidth;

    dc.SelectFont(context.GetNameFont());
    dc.SelectPen(m_bSelected != 0 ? context.GetSelectedBoxPen() : context.GetBoxPen());
    dc.SelectBrush(DrawBrush::Null());
    // HitBox and IntersectsRect test this stored rectangle, so they answer for the box as last
    // drawn.
    m_rcBox = {left, top, right, top + boxHeight};
    dc.Rectangle(m_rcBox);
    // Selection colours the box outline alone; the stubs go back to the normal pen.
    dc.SelectPen(context.GetBoxPen());
    if (inputSide) {
        dc.Line(inX, pinRow, left, pinRow);
    }
    if (outputPin) {
        dc.Line(right, pinRow, right + 15, pinRow);
    }

    dc.SetTextColor(kDrawBlack);
    dc.DrawText({left, top, right, top + kPinRow}, m_strName, kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
    dc.SelectFont(context.GetPinLabelFont());
    const uint32_t row = kDrawTextVCenter | kDrawTextSingleLine;
    if (inputSide) {
        dc.DrawText({inX + 17, pinRow - 10, left + kBoxWidth / 2, pinRow + 10}, "IN", kDrawTextLeft | row);
    }
    if (outputPin) {
        dc.DrawText({left + kBoxWidth / 2, pinRow - 10, right - 2, pinRow + 10}, "OUT", kDrawTextRight | row);
    }

    dc.SelectPen(context.GetPinPen());
    for (int32_t position : positions) {
        const int32_t y = OperandRowY(position, positions, shown);
        if (position < 100) {
            dc.Line(inX, y, inX + 14, y);
        } else {
            dc.Line(right + 1, y, right + 15, y);
        }
    }

    dc.SelectFont(context.GetOperandFont());
    for (int32_t position : positions) {
        // OperandText is dereferenced unchecked, so positions may list only operands the block
        // really has; the same goes for MonitorText below.
        const std::string& text = *OperandText(position);
        const int32_t y = OperandRowY(position, positions, shown);
        // The ASC text is red only when its check failed: "??" is a text too.
        const bool text8 = m_nTypeId == 76 && position == 0;
        const bool unset = (text == kUnsetOperand && !text8) || GetOperandFlag(position) != 0;
        const bool onLeft = position < 100;
        const int32_t labelLeft = onLeft ? m_nX : right + 15;
        const int32_t labelRight = onLeft ? inX : right + 15 + m_nRightLabelWidth;
        const uint32_t align = (onLeft ? kDrawTextRight : kDrawTextLeft) | row;
        dc.SetTextColor(unset ? context.GetUnsetOperandColor() : context.GetOperandColor());
        dc.DrawText({labelLeft, y - 10, labelRight, y + 10}, text, align);
        std::string& value = *MonitorText(position);
        // The stored value is emptied when values are not shown, so no old reading stays behind.
        value = values ? OperandValue(position, text) : std::string();
        if (!value.empty()) {
            dc.SetTextColor(context.GetMonitorValueColor());
            // The value is centred 15 below its label, half the row pitch of 30, and so falls
            // between two operand rows.
            dc.DrawText({labelLeft, y + 5, labelRight, y + 25}, value, align);
        }
    }
    if (shown) {
        DrawComment(dc, inX - 11, m_nY);
    }
}

void CFBDBlock::DrawComment(CDrawContext& dc, int32_t x, int32_t y) const
{
    // Wrapped every 16 columns (a double-byte character takes two); the
    // last character never starts a line of its own.
    std::string text = m_strComment;
    int32_t column = 0;
    int32_t lines = 1;
    std::size_t k = 0;
    while (k + 1 < text.size()) {
        if (text[k] == '\r' && text[k + 1] == '\n') {
            ++lines;
            column = 0;
            k += 2;
        } else if (column >= 16) {
            // The break is inserted without moving on; the next turn finds it, counts the line and
            // resets the column. Twenty single-byte characters break after the sixteenth and make
            // two lines, so two blank lines go on top.
            text.insert(k, "\r\n");
        } else if (platform::IsDbcsLeadByte(static_cast<unsigned char>(text[k]))) {
            column += 2;
            k += 2;
        } else {
            column += 1;
            k += 1;
        }
    }
    // Up to four lines sit at the bottom of the band.
    for (int32_t blank = 4 - lines; blank > 0; --blank) {
        text.insert(0, "\r\n");
    }
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    CDrawStateGuard guard(dc);
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextCodePage(platform::ProjectCodePage());
    dc.SelectFont(context.GetCommentFont());
    dc.SetTextColor(kCommentTeal);
    dc.DrawText({x, y, m_nX + m_nWidth, y + kCommentBand}, text, kDrawTextLeft | kDrawTextTop);
}

// --- Monitored values ---------------------------------------------------------------------

bool CFBDBlock::ReadMonitorValue(const std::string& operand, int32_t width, int32_t& value) const
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const CMainFrameState* frame = context.GetFrame();
    if (operand.size() < 2 || frame == nullptr) {
        return false;
    }
    // Monitoring takes precedence over simulation. A result is found by the request name built
    // from operand and width, so a width other than the one requested finds nothing. When false
    // comes back, value has not been set by the monitoring branch.
    if (frame->IsMonitoring()) {
        const std::vector<MonitorResult>* results = context.GetMonitorResults();
        if (results == nullptr) {
            return false;
        }
        const std::string request = FbdMonitorRequestName(operand, width);
        const auto found = std::find_if(results->begin(), results->end(),
                                        [&](const MonitorResult& result) { return result.name == request; });
        if (found == results->end()) {
            return false;
        }
        value = found->value;
        return true;
    }
    return frame->IsSimulating() && frame->ReadOperandValue(operand, &value, width) != 0;
}

std::string CFBDBlock::OperandValue(int32_t, const std::string& operand) const
{
    return FormatMonitorValue(operand, false);
}

std::string CFBDBlock::FormatMonitorValue(const std::string& operand, bool bitState) const
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const CMainFrameState* frame = context.GetFrame();
    if (operand.size() < 2 || frame == nullptr || !(frame->IsMonitoring() || frame->IsSimulating())) {
        return {};
    }
    const char letter = operand[0];
    // Width 0 asks for a bit, otherwise 16 or 32. The order matters: bit elements come before the
    // float types, and T or C is read as a bit just when the caller asks for its state. Counters
    // from C200 on are 32 bits wide even in a 16-bit block.
    int32_t width = m_b32Bit != 0 ? 32 : 16;
    if (letter == 'M' || letter == 'S' || letter == 'X' || letter == 'Y') {
        width = 0;
    } else if (IsFloatType(m_nTypeId)) {
        width = 32;
    } else if ((letter == 'T' || letter == 'C') && bitState) {
        width = 0;
    } else if (letter == 'C' && ElementNumber(operand) >= 200) {
        width = 32;
    }
    int32_t value = 0;
    if (!ReadMonitorValue(operand, width, value)) {
        return {};
    }
    // Hexadecimal display comes before the float format, so a float then shows its raw bits.
    if (frame->m_bHexDisplay != 0) {
        return platform::Format("%X", static_cast<uint32_t>(value));
    }
    if (IsFloatType(m_nTypeId) && width == 32) {
        // The 32 bits are reinterpreted, not converted: 0x3F800000 shows as 1.00000e+00.
        return platform::Format("%.5e", static_cast<double>(std::bit_cast<float>(value)));
    }
    // Narrow values are cut to 16 bits and read as signed, so 65535 shows as -1.
    return platform::Format("%d", width == 32 ? value : static_cast<int32_t>(static_cast<int16_t>(value)));
}
