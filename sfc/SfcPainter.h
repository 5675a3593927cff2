#pragma once
// The SFC symbol painter: every symbol of a chart cell drawn into the cell's
// rectangle, in the leftmost 25 units of it, through the drawing interface.
// One painter belongs to the chart view and serves the screen and the page.
// The cell loads the number and comment texts and the highlight flag before
// each draw. While the PLC is monitored or the program simulated, the step
// symbols show an active step in blue.

#include "app/DrawContext.h"
#include "ladder/LadderValueSource.h"

#include <cstdint>
#include <string>

class CMainFrameState;

inline constexpr DrawColor kSfcBlue = Rgb(0, 0, 255);
// Half-widths of the jump's arrowhead and the end's triangle: what the
// symbols were first drawn with (8 tan 50 degrees and 8 tan 45 degrees,
// both truncated), kept as numbers so no rounding can move them.
inline constexpr int32_t kSfcArrowHalfWidth = 9;
inline constexpr int32_t kSfcEndHalfWidth = 7;
// A comment row holds 14 bytes; at most 4 rows, 16 units apart.
inline constexpr std::size_t kSfcCommentRowBytes = 14;
inline constexpr int32_t kSfcCommentRowStep = 16;
inline constexpr int32_t kSfcCommentRows = 4;

class CSfcPainter {
public:
    CSfcPainter();
    virtual ~CSfcPainter();
    CSfcPainter(const CSfcPainter&) = delete;
    CSfcPainter& operator=(const CSfcPainter&) = delete;

    // The frame whose monitoring and simulating flags and simulator display
    // the step symbols read, and the view's polled values; null for none.
    void SetFrame(const CMainFrameState* frame) { m_pFrame = frame; }
    void SetMonitorValues(const MonitorValueList* values) { m_pMonitorValues = values; }

    // --- symbols, by cell kind --------------------------------------------
    void DrawInitialStep(CDrawContext& dc, const DrawRect& r, bool error);
    void DrawStep(CDrawContext& dc, const DrawRect& r, bool error);
    void DrawTransition(CDrawContext& dc, const DrawRect& r, bool error);
    void DrawJump(CDrawContext& dc, const DrawRect& r);
    void DrawEnd(CDrawContext& dc, const DrawRect& r);
    void DrawLadderBlock(CDrawContext& dc, const DrawRect& r, bool error);
    void DrawIlBlock(CDrawContext& dc, const DrawRect& r, bool error);
    void DrawVerticalLine(CDrawContext& dc, const DrawRect& r);        // 9
    void DrawTeeUp(CDrawContext& dc, const DrawRect& r);               // 10
    void DrawTeeDown(CDrawContext& dc, const DrawRect& r);             // 11
    void DrawHorizontalLine(CDrawContext& dc, const DrawRect& r);      // 12
    void DrawBranchRight(CDrawContext& dc, const DrawRect& r);         // 13
    void DrawCornerUp(CDrawContext& dc, const DrawRect& r);            // 14
    void DrawCornerDown(CDrawContext& dc, const DrawRect& r);          // 15
    void DrawDoubleTeeUp(CDrawContext& dc, const DrawRect& r);         // 16
    void DrawDoubleTeeDown(CDrawContext& dc, const DrawRect& r);       // 17
    void DrawDoubleLine(CDrawContext& dc, const DrawRect& r);          // 18
    void DrawDoubleBranchRight(CDrawContext& dc, const DrawRect& r);   // 19
    void DrawDoubleCornerUp(CDrawContext& dc, const DrawRect& r);      // 20
    void DrawDoubleCornerDown(CDrawContext& dc, const DrawRect& r);    // 21
    // The symbol of a kind; nothing for a kind without one. The step,
    // transition and block kinds take the error flag.
    void DrawKind(CDrawContext& dc, int32_t kind, const DrawRect& r, bool error);

    // --- support -----------------------------------------------------------
    // Mode 0: from the rectangle's left edge, centred vertically; 1 centred;
    // else at the rectangle's centre. Empties the number text.
    void DrawCellText(CDrawContext& dc, const std::string& text, const DrawRect& r, int32_t mode);
    // Rows of 14 bytes, never splitting a double-byte character, at most 4.
    void DrawComment(CDrawContext& dc, const std::string& text, const DrawRect& r);
    // The comment's rows as DrawComment writes them.
    static std::vector<std::string> CommentRows(const std::string& text, int32_t top, int32_t bottom);
    // The value of a polled element in the view's list; -1 when not listed.
    int32_t GetMonitoredValue(const std::string& name) const;
    // An element read from the simulator's display copy; false when the
    // text names nothing it holds.
    bool ReadOperandValue(const std::string& operand, int32_t* value, bool wide) const;

    std::string m_strNumber;
    std::string m_strComment;
    int32_t m_bShowComments = 0;
    int32_t m_bHighlight = 0;
    DrawPen m_penOutline = DrawPen::Solid(kDrawBlack, 0);
    DrawBrush m_brushHighlight = DrawBrush::Solid(kSfcBlue);
    DrawFont m_commentFont = DrawFont::Face("Times New Roman", 15, 0, 400);

private:
    // The highlight frame around a symbol: on entry fills the cell, on
    // leaving puts back the brush and the background mode.
    class CHighlight;
    void DrawStepSymbol(CDrawContext& dc, const DrawRect& r, bool error, bool initial);
    void DrawBlock(CDrawContext& dc, const DrawRect& r, const char* letter);
    void DrawNumberRight(CDrawContext& dc, const DrawRect& r, const std::string& text);
    // Whether the step named by the number text is active now.
    bool IsStepActive(const std::string& number) const;

    const CMainFrameState* m_pFrame = nullptr;
    const MonitorValueList* m_pMonitorValues = nullptr;
};
