#pragma once
// What the networks, wires and comments of an FBD program ask of the view
// they are drawn in: the pens, brushes and font of the diagram around the
// blocks and the part of the page in view. The
// blocks take theirs from the block context (fbd/blocks/BlockContext.h).

#include <cstdint>

#include "app/DrawContext.h"

class IFbdViewContext {
public:
    virtual ~IFbdViewContext() = default;

    virtual DrawPen GetWirePen() const = 0;
    virtual DrawPen GetSelectedBoxPen() const = 0;
    virtual DrawPen GetCommentFramePen() const = 0;
    virtual DrawFont GetNetworkCommentFont() const = 0;
    virtual DrawPen GetSelectionPen() const = 0;
    virtual DrawBrush GetSelectionBrush() const = 0;
    virtual DrawPen GetUncompiledPen() const = 0;
    virtual DrawBrush GetUncompiledBrush() const = 0;
    // The page area in view, in logical units.
    virtual DrawRect GetVisibleRect() const = 0;
    // The widest network of the program shown, 0 with none.
    virtual int32_t GetMaxNetworkWidth() const = 0;
};

// The view's standard resources at a screen resolution, over a settable
// area: the context of tests and of drawing with no view.
class CFbdFixedViewContext : public IFbdViewContext {
public:
    explicit CFbdFixedViewContext(int32_t dpi = 96) : m_nDpi(dpi) {}

    DrawPen GetWirePen() const override { return DrawPen::Solid(Rgb(0, 128, 128), 1); }
    DrawPen GetSelectedBoxPen() const override { return DrawPen::Solid(Rgb(0, 0, 255), 3); }
    DrawPen GetCommentFramePen() const override { return DrawPen::Solid(Rgb(0, 0, 255), 2); }
    DrawFont GetNetworkCommentFont() const override;
    DrawPen GetSelectionPen() const override { return DrawPen::Solid(kSelectionColor, 1); }
    DrawBrush GetSelectionBrush() const override { return DrawBrush::Solid(kSelectionColor); }
    DrawPen GetUncompiledPen() const override { return DrawPen::Solid(kUncompiledColor, 1); }
    DrawBrush GetUncompiledBrush() const override { return DrawBrush::Solid(kUncompiledColor); }
    DrawRect GetVisibleRect() const override { return m_visible; }
    int32_t GetMaxNetworkWidth() const override { return m_nMaxNetworkWidth; }

    static constexpr DrawColor kSelectionColor = Rgb(200, 227, 255);
    static constexpr DrawColor kUncompiledColor = Rgb(200, 200, 200);

    DrawRect m_visible{0, 0, 1000, 800};
    int32_t m_nMaxNetworkWidth = 0;

private:
    int32_t m_nDpi;
};
