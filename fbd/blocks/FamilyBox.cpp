/*
 * Draws, measures and hit-tests blocks whose operand label stands left of the box. The label
 * column starts at the block's x, a 15-unit stub follows it, then the box. Drawing stores the box
 * rectangle in the block, and the label hit test reads it back, so a hit is judged against the box
 * as last stored.
 */
#include "fbd/blocks/FamilyBox.h"

#include "fbd/blocks/BlockContext.h"
#include "platform/CodePage.h"

#include <algorithm>

// Sets the state the draw helpers below build on; they change pen and font without putting them
// back.
void BeginBlockDraw(CDrawContext& dc)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextCodePage(platform::ProjectCodePage());
    dc.SelectPen(context.GetBoxPen());
    dc.SelectFont(context.GetNameFont());
}

LabelBoxFrame LeftLabelFrame(const CFBDBlock& block, bool commentsShown)
{
    LabelBoxFrame frame;
    frame.bx = block.m_nX + block.m_nLeftLabelWidth + 15;
    frame.top = commentsShown ? block.m_nY + CFBDBlock::kCommentBand : block.m_nY;
    // The stored height must have been set for the same comment state: 150 - 60 leaves a 90 high
    // box, but a height of 90 taken with comments shown would leave 30.
    frame.h = commentsShown ? block.m_nHeight - CFBDBlock::kCommentBand : block.m_nHeight;
    return frame;
}

DrawPoint LeftLabelInputPin(const CFBDBlock& block)
{
    const bool shown = ActiveFbdBlockContext().ShowComments();
    // The pin row is 30 below the box top, so 60 + 30 = 90 with the comment band. The x is the
    // outer end of the stub, 15 left of the box.
    return {block.m_nX + block.m_nLeftLabelWidth, block.m_nY + (shown ? 90 : 30)};
}

int32_t LeftLabelHeight(bool commentsShown) { return commentsShown ? 150 : 90; }

int32_t LeftLabelWidth(const std::string& text, int32_t pad, bool monitorReserve, bool b32Bit)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const DrawFont font = context.GetOperandFont();
    int32_t width = text.empty() ? 0 : context.MeasureText(font, text).cx;
    if (width != 0 && monitorReserve) {
        // Reserves room for a monitored value, ten characters for 32 bits or five otherwise, so a
        // short operand name does not leave the column too narrow.
        width = std::max(width, context.MeasureText(font, b32Bit ? "ABCDEFGHJK" : "ABCDE").cx);
    }
    // The pad is added only to a measured text: 40 with a pad of 10 gives 50, while an empty one
    // gives 15 whatever the pad or reserve.
    return width == 0 ? 15 : width + pad;
}

bool HitTestLeftLabel(const CFBDBlock& block, const std::string& text, DrawPoint point, DrawPoint& editorAt,
                      int32_t& editorWidth, int32_t& position)
{
    const LabelBoxFrame frame = LeftLabelFrame(block, ActiveFbdBlockContext().ShowComments());
    return HitTestLeftLabelAt(block, text, frame.OperandRow(), point, editorAt, editorWidth, position);
}

bool HitTestLeftLabelAt(const CFBDBlock& block, const std::string& text, int32_t row, DrawPoint point,
                        DrawPoint& editorAt, int32_t& editorWidth, int32_t& position)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    // An empty operand is measured as two letters so that its label can still be hit.
    const DrawSize size = context.MeasureText(context.GetOperandFont(), text.empty() ? "AB" : text);
    const DrawRect rect = CFBDBlock::LabelHitRect(row, size, block.m_rcBox.left - 15, true);
    if (!CFBDBlock::RectHolds(rect, point)) {
        return false;
    }
    // The editor's right edge meets the label's, however short the text. On a miss the three
    // outputs stay untouched.
    editorAt = {rect.right - 86, rect.top};
    editorWidth = 86;
    position = 0;
    return true;
}

void DrawLeftLabelBox(CDrawContext& dc, CFBDBlock& block, const LabelBoxFrame& frame, const DrawPen& outline,
                      InputSide side)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    dc.SelectPen(outline);
    dc.SelectBrush(DrawBrush::Null());
    block.m_rcBox = {frame.bx, frame.top, frame.bx + CFBDBlock::kBoxWidth, frame.top + frame.h};
    dc.Rectangle(block.m_rcBox);
    dc.SelectPen(context.GetBoxPen());
    const int32_t py = frame.PinRow();
    if (side == InputSide::kInverted) {
        // The stub stops 7 short of the box, where the inversion circle fills the gap.
        dc.Line(frame.bx - 7, py, frame.bx - 15, py);
        dc.SelectPen(context.GetContactPen());
        dc.Ellipse({frame.bx - 7, py - 3, frame.bx, py + 3});
        dc.SelectPen(context.GetBoxPen());
    } else if (side == InputSide::kStub) {
        dc.Line(frame.bx, py, frame.bx - 15, py);
    }
    dc.SelectFont(context.GetNameFont());
    dc.DrawText({frame.bx, frame.top, frame.bx + CFBDBlock::kBoxWidth, py}, block.m_strName,
                kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
    if (side != InputSide::kNone) {
        dc.SelectFont(context.GetPinLabelFont());
        dc.DrawText({frame.bx + 2, frame.top, frame.bx + 30, frame.PinBandBottom()}, "IN",
                    kDrawTextLeft | kDrawTextVCenter | kDrawTextSingleLine);
    }
}

void DrawLeftOperand(CDrawContext& dc, const CFBDBlock& block, const LabelBoxFrame& frame, const std::string& text,
                     bool unset)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const int32_t qr = frame.OperandRow();
    dc.SelectPen(context.GetPinPen());
    dc.Line(frame.bx - 1, qr, frame.bx - 15, qr);
    dc.SelectFont(context.GetOperandFont());
    // The previous text colour is kept and restored below, so an unset operand's colour does not
    // spread to later texts.
    const DrawColor before = dc.SetTextColor(unset ? context.GetUnsetOperandColor() : context.GetOperandColor());
    dc.DrawText({block.m_nX, qr - 10, block.m_nX + block.m_nLeftLabelWidth, qr + 10}, text,
                kDrawTextRight | kDrawTextVCenter | kDrawTextSingleLine);
    dc.SetTextColor(before);
}
