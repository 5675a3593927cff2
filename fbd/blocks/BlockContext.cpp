// The fixed block context and the active one.

#include "fbd/blocks/BlockContext.h"

#include <cmath>

namespace {

// Supplies blocks with drawing resources and text measures, and keeps one global pointer to the
// context they ask. The fixed context derives its font heights from its dpi, and text measuring
// reads the height back from the font. Callers swap the pointer directly or through a scope; it is
// not owned, so a context must outlive its time as the active one.
constexpr const char* kBoxFace = "Times New Roman";
constexpr const char* kCommentFace = "Courier New";

IFbdBlockContext* g_pActiveContext = nullptr;

} // namespace

int32_t FbdFontHeight(double points, int32_t dpi)
{
    // A point is 1/72 inch: 10.8 points at 96 dpi give 14.4, rounded to -14.
    return -static_cast<int32_t>(std::lround(points * dpi / 72.0));
}

DrawFont CFbdFixedBlockContext::GetNameFont() const
{
    return DrawFont::Face(kBoxFace, FbdFontHeight(12, m_nDpi), 0, 900);
}

DrawFont CFbdFixedBlockContext::GetOperandFont() const
{
    return DrawFont::Face(kBoxFace, FbdFontHeight(10.8, m_nDpi), 0, 500);
}

DrawFont CFbdFixedBlockContext::GetPinLabelFont() const
{
    return DrawFont::Face(kBoxFace, FbdFontHeight(9, m_nDpi), 0, 500);
}

DrawFont CFbdFixedBlockContext::GetCommentFont() const
{
    return DrawFont::Face(kCommentFace, FbdFontHeight(10.8, m_nDpi));
}

DrawPen CFbdFixedBlockContext::GetBoxPen() const { return DrawPen::Solid(kDrawBlack, 2); }

DrawPen CFbdFixedBlockContext::GetSelectedBoxPen() const { return DrawPen::Solid(Rgb(0, 0, 255), 3); }

DrawPen CFbdFixedBlockContext::GetPinPen() const { return DrawPen::Solid(Rgb(0, 128, 255), 1); }

DrawPen CFbdFixedBlockContext::GetContactPen() const { return DrawPen::Solid(kDrawBlack, 1); }

DrawPen CFbdFixedBlockContext::GetOnStatePen() const { return DrawPen::Solid(Rgb(0, 255, 0), 2); }

DrawColor CFbdFixedBlockContext::GetOperandColor() const { return Rgb(0, 128, 255); }

DrawColor CFbdFixedBlockContext::GetUnsetOperandColor() const { return Rgb(255, 0, 0); }

DrawColor CFbdFixedBlockContext::GetMonitorValueColor() const { return Rgb(0, 0, 255); }

DrawSize CFbdFixedBlockContext::MeasureText(const DrawFont& font, std::string_view text) const
{
    // Counts bytes, not characters, at a width that ignores font and dpi; abs undoes the negative
    // height. "AB12" in the 12-point font at 96 dpi measures 32 by 16.
    return {static_cast<int32_t>(text.size()) * kCharWidth, std::abs(font.height)};
}

bool CFbdFixedBlockContext::GetOpenOperandEditor(int32_t& position, bool& invalid) const
{
    // Both outputs stay untouched when no editor is open.
    if (!m_bEditorOpen) {
        return false;
    }
    position = m_nEditorPosition;
    invalid = m_bEditorInvalid;
    return true;
}

IFbdBlockContext& ActiveFbdBlockContext()
{
    // Built on first use and shared by every caller while no context is set.
    static CFbdFixedBlockContext fixed;
    return g_pActiveContext != nullptr ? *g_pActiveContext : fixed;
}

void SetActiveFbdBlockContext(IFbdBlockContext* context) { g_pActiveContext = context; }

CFbdBlockContextScope::CFbdBlockContextScope(IFbdBlockContext& context) : m_pPrevious(g_pActiveContext)
{
    g_pActiveContext = &context;
}

// Nested scopes must end in reverse order, or a stale pointer comes back.
CFbdBlockContextScope::~CFbdBlockContextScope() { g_pActiveContext = m_pPrevious; }

std::string FbdMonitorRequestName(const std::string& operand, int32_t width)
{
    // Width 32 is tested first, so "C200" gives "#C200" here but ";C200" at 16.
    if (width == 32) {
        return "#" + operand;
    }
    if (width == 16 && !operand.empty() && (operand[0] == 'T' || operand[0] == 'C')) {
        return ";" + operand;
    }
    return operand;
}
