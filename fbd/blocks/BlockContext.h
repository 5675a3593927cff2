#pragma once
// What an FBD block asks of the view it is shown in: fonts, pens and colours,
// the show-comments setting of the program shown, the measure of a text, the
// open operand editor, the frame's monitoring and simulating state and the
// values polled. The active FBD view sets itself as the context; with none
// set the blocks see the fixed context below: comments hidden, fixed
// metrics, no frame and no values.

#include "app/DrawContext.h"
#include "monitor/MonitorResult.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CMainFrameState;

class IFbdBlockContext {
public:
    virtual ~IFbdBlockContext() = default;

    virtual DrawFont GetNameFont() const = 0;
    virtual DrawFont GetOperandFont() const = 0;
    virtual DrawFont GetPinLabelFont() const = 0;
    virtual DrawFont GetCommentFont() const = 0;
    virtual DrawPen GetBoxPen() const = 0;
    virtual DrawPen GetSelectedBoxPen() const = 0;
    virtual DrawPen GetPinPen() const = 0;
    virtual DrawPen GetContactPen() const = 0;
    virtual DrawPen GetOnStatePen() const = 0;
    virtual DrawColor GetOperandColor() const = 0;
    virtual DrawColor GetUnsetOperandColor() const = 0;
    virtual DrawColor GetMonitorValueColor() const = 0;

    // The show-comments flag of the FBD program the view shows.
    virtual bool ShowComments() const = 0;
    // The extent of a text in a font, as the view would draw it.
    virtual DrawSize MeasureText(const DrawFont& font, std::string_view text) const = 0;
    // The in-place operand editor while it is open: the position it edits
    // and whether its text failed the check. False when none is open.
    virtual bool GetOpenOperandEditor(int32_t& position, bool& invalid) const = 0;
    // The frame whose monitoring, simulating and hex-display state the
    // values follow; null shows no values.
    virtual const CMainFrameState* GetFrame() const = 0;
    // The values of the last poll while monitoring online; null when none.
    virtual const std::vector<MonitorResult>* GetMonitorResults() const = 0;
};

// The standard resources of the FBD view at a screen resolution, with
// settable flags and fixed metrics: every character cell `charWidth` wide
// and the font's height high. The context of tests, and of blocks no view
// shows.
class CFbdFixedBlockContext : public IFbdBlockContext {
public:
    explicit CFbdFixedBlockContext(int32_t dpi = 96) : m_nDpi(dpi) {}

    DrawFont GetNameFont() const override;
    DrawFont GetOperandFont() const override;
    DrawFont GetPinLabelFont() const override;
    DrawFont GetCommentFont() const override;
    DrawPen GetBoxPen() const override;
    DrawPen GetSelectedBoxPen() const override;
    DrawPen GetPinPen() const override;
    DrawPen GetContactPen() const override;
    DrawPen GetOnStatePen() const override;
    DrawColor GetOperandColor() const override;
    DrawColor GetUnsetOperandColor() const override;
    DrawColor GetMonitorValueColor() const override;

    bool ShowComments() const override { return m_bShowComments; }
    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override;
    bool GetOpenOperandEditor(int32_t& position, bool& invalid) const override;
    const CMainFrameState* GetFrame() const override { return m_pFrame; }
    const std::vector<MonitorResult>* GetMonitorResults() const override
    {
        return m_bHasResults ? &m_results : nullptr;
    }

    static constexpr int32_t kCharWidth = 8;

    bool m_bShowComments = false;
    const CMainFrameState* m_pFrame = nullptr;
    bool m_bHasResults = false;
    std::vector<MonitorResult> m_results;
    bool m_bEditorOpen = false;
    int32_t m_nEditorPosition = 0;
    bool m_bEditorInvalid = false;

private:
    int32_t m_nDpi;
};

// The font heights of the view at a resolution: points as the screen shows
// them (a negative height, the character without its leading).
int32_t FbdFontHeight(double points, int32_t dpi);

// The request text a polled value of an operand answers at a width: "#"
// before a 32-bit value, ";" before the word of a T or C element, the
// operand alone for bits and other words.
std::string FbdMonitorRequestName(const std::string& operand, int32_t width);

// The context the blocks use now: the one set, else a fixed one.
IFbdBlockContext& ActiveFbdBlockContext();
// Sets the context (null: back to the fixed one); the caller keeps it alive
// while it is set.
void SetActiveFbdBlockContext(IFbdBlockContext* context);

// Sets a context for as long as the scope lasts, then puts the earlier back.
class CFbdBlockContextScope {
public:
    explicit CFbdBlockContextScope(IFbdBlockContext& context);
    ~CFbdBlockContextScope();
    CFbdBlockContextScope(const CFbdBlockContextScope&) = delete;
    CFbdBlockContextScope& operator=(const CFbdBlockContextScope&) = delete;

private:
    IFbdBlockContext* m_pPrevious;
};
