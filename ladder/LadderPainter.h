#pragma once
// The ladder symbol painter: one drawer per cell kind, working on the cell
// rectangle and the texts the cell hands over, plus the vertical links. The
// cells of one comparison or box hand a little state from head to end. While
// the PLC is monitored or the program simulated, the drawers mark conducting
// elements and write watched values beside operands.
//
// The screen and the printed page share one painter per view; the view sets
// its pen, font and comment weight before it paints or prints.

#include "app/DrawContext.h"
#include "ladder/LadderCell.h"

#include <cstdint>
#include <string>
#include <vector>

class CLadderRung;
class CMainFrameState;
class ISimulatorDisplay;

// Colours of the ladder drawing.
inline constexpr DrawColor kLadderBlue = Rgb(0, 0, 255);           // selection, ON marks
inline constexpr DrawColor kLadderValueColor = Rgb(6, 6, 255);     // watched values
inline constexpr DrawColor kLadderCommentColor = Rgb(0, 140, 94);  // element comments on the screen
inline constexpr DrawColor kLadderCursorColor = Rgb(255, 0, 0);
inline constexpr int32_t kPrintCommentWeight = 700;

// How a value cell shows a found value.
enum class LadderValueCell { CompareOperand, BoxOperand, BoxEnd };

class CLadderPainter {
public:
    CLadderPainter();
    virtual ~CLadderPainter();
    CLadderPainter(const CLadderPainter&) = delete;
    CLadderPainter& operator=(const CLadderPainter&) = delete;

    // The frame whose flags, document and value sources the painter reads;
    // null draws as if nothing ran.
    void SetFrame(const CMainFrameState* frame) { m_pFrame = frame; }

    // --- drawers, by cell kind -------------------------------------------
    void DrawEmptyCell(CDrawContext& dc, const LadderRect& r, bool selected);
    void DrawHorizontalLine(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawPointerLabel(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawOpenContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawClosedContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawRisingEdgeContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawFallingEdgeContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawInvert(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawCompareHead(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawCompareOperand(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex);
    void DrawCompareEnd(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex);
    void DrawOutputCoil(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex);
    void DrawClosedOutputCoil(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex);
    void DrawInstructionHead(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawInstructionOperand(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex);
    void DrawInstructionEnd(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex);
    void DrawStandaloneInstruction(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawEndInstruction(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);
    void DrawContinuationArrow(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected);

    // The drawer of a cell kind (the end drawers for a box or comparison
    // cell with its end flag).
    void DrawCellKind(CDrawContext& dc, int32_t kind, bool end, const LadderRect& r, bool showComment,
                      bool selected, bool hex);

    // The vertical link below the rung at the right edge of the column.
    void DrawVerticalLink(CDrawContext& dc, const CLadderRung& rung, int32_t column);
    void DrawLeftBracket(CDrawContext& dc, int32_t l, int32_t t, int32_t r, int32_t b);
    void DrawRightBracket(CDrawContext& dc, int32_t l, int32_t t, int32_t r, int32_t b);

    // --- texts and values ----------------------------------------------------
    // An element comment under the symbol: 10 bytes a line (14 for pointer
    // labels, style 2), never splitting a double-byte character.
    void DrawComment(CDrawContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, const std::string& text,
                     int32_t style);
    static std::vector<std::string> CutCommentLines(const std::string& text, int32_t style);
    void DrawValueText(int32_t x, int32_t y, const std::string& text, CDrawContext& dc);

    bool LookupMonitorValue(const std::string& operand, int32_t kind, int32_t& value) const;
    int32_t LookupPreviousMonitorValue(const std::string& operand) const;
    bool LookupSimulatorValue(const std::string& operand, int32_t kind, int32_t& value) const;
    bool ReadSimulatorElement(const std::string& key, int32_t& value) const;
    // The same read from a given display (the SFC painter's steps too).
    // wideIndex: a Z register indexing a digit group is read at 32 bits.
    static bool ReadDisplayElement(const ISimulatorDisplay* display, const std::string& key, int32_t& value,
                                   bool wideIndex);
    int32_t ReadPreviousScanBit(const std::string& operand) const;
    void ApplyPointerAlias(std::string& text) const;
    void SplitTokens(const std::string& statement);
    bool IsMonitoring() const;
    bool IsSimulating() const;
    bool IsHexDisplay() const;

    // The keys an operand is listed under: for the monitor, and for the
    // simulator's display image. wide: a 32-bit or real box is drawn.
    static std::string MonitorKey(const std::string& operand, int32_t kind, bool wide);
    static std::string SimulatorKey(const std::string& operand, int32_t kind, bool wide);
    // Value texts of operand cells (with the box state) and of coils.
    std::string OperandValueText(int32_t value, const std::string& operand, LadderValueCell cell, bool hex) const;
    static std::string CoilValueText(int32_t value, const std::string& element, bool hex);
    static std::string FloatValueText(int32_t bits);

    int32_t m_nCommentWeight = 400;
    bool m_bTextOperand = false;
    DrawPen m_pen = DrawPen::Solid(kDrawBlack, 2);
    std::string m_strOperand;
    std::string m_strComment;
    const DrawFont* m_pFont = nullptr;  // the view's font, not owned
    std::vector<std::string> m_tokens;
    bool m_bDoubleWord = false;
    bool m_bFloat = false;
    std::string m_strMnemonic;

private:
    struct Measures;
    // The steps every drawer shares: pen, selection mark, font; the end
    // restores them.
    class Scope;

    void FillBlue(CDrawContext& dc, int32_t l, int32_t t, int32_t r, int32_t b);
    void DrawContactBars(CDrawContext& dc, const Measures& m);
    void DrawEdgeContact(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool rising);
    // Finds the operand's value in the running state: the monitor first,
    // then the simulator. Answers found for the last branch that found it.
    bool FindValue(const std::string& operand, int32_t kind, int32_t& value) const;
    bool FindEdge(const std::string& operand, bool rising) const;
    void DrawOperandValue(CDrawContext& dc, const Measures& m, const std::string& operand, LadderValueCell cell,
                          bool hex);
    void DrawCoil(CDrawContext& dc, const LadderRect& r, bool showComment, bool selected, bool hex, bool closed);
    void SetCompareState();
    void SetBoxState();
    void ClearBoxWidths() { m_bDoubleWord = m_bFloat = false; }
    DrawFont ViewFont() const;

    const CMainFrameState* m_pFrame = nullptr;
};
