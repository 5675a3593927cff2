#pragma once
// The box that the element boxes and the pointer blocks share: 60 pixels
// wide behind a left label column, the pin row 30 below its top, the
// operand row of a box with one two thirds down.

#include "fbd/blocks/FBDBlock.h"

#include <cstdint>
#include <string>

struct LabelBoxFrame {
    int32_t bx = 0;   // the box's left edge
    int32_t top = 0;  // below the comment band while it shows
    int32_t h = 0;
    int32_t PinRow() const { return top + 30; }
    // The band the pin labels centre on: the pin row in its middle.
    int32_t PinBandBottom() const { return top + 60; }
    int32_t OperandRow() const { return top + 2 * h / 3; }
};

// The state every family's drawing starts from: transparent text in the
// project's code page, the box pen and the name font.
void BeginBlockDraw(CDrawContext& dc);

LabelBoxFrame LeftLabelFrame(const CFBDBlock& block, bool commentsShown);
// The input pin on the pin row at the left label column's edge.
DrawPoint LeftLabelInputPin(const CFBDBlock& block);
// The height of the box with its comment band: 150 shown, 90 hidden.
int32_t LeftLabelHeight(bool commentsShown);
// The left label's width for a text: its extent plus `pad`, 15 for none.
int32_t LeftLabelWidth(const std::string& text, int32_t pad, bool monitorReserve, bool b32Bit);
// The hit on the operand label left of the box (its text, "AB" when empty):
// the editor opens 86 wide at its right edge.
bool HitTestLeftLabel(const CFBDBlock& block, const std::string& text, DrawPoint point, DrawPoint& editorAt,
                      int32_t& editorWidth, int32_t& position);
// The same for a label centred on another row.
bool HitTestLeftLabelAt(const CFBDBlock& block, const std::string& text, int32_t row, DrawPoint point,
                        DrawPoint& editorAt, int32_t& editorWidth, int32_t& position);
// What a box draws on its input side: a stub and "IN", a shorter stub
// ending in the inversion circle of an inverted coil and "IN", or nothing.
enum class InputSide : uint8_t { kStub, kInverted, kNone };

// Outline (stored as the box), the input side and the name above the pin
// row; `outline` is the pen of the outline.
void DrawLeftLabelBox(CDrawContext& dc, CFBDBlock& block, const LabelBoxFrame& frame, const DrawPen& outline,
                      InputSide side = InputSide::kStub);
// The operand row: the stub in the pin pen and the text right-aligned in
// the label column, red when unset.
void DrawLeftOperand(CDrawContext& dc, const CFBDBlock& block, const LabelBoxFrame& frame, const std::string& text,
                     bool unset);
