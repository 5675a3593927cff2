/*
 * Wraps a network comment into rows of fixed width, derives its pixel height from them, draws it
 * and tests it against a vertical band. SetText keeps the raw text and only the height; Draw wraps
 * the text again by the same rule, so the drawn rows agree with that height. HitTest and the
 * drawing rectangle depend on the height SetText left.
 */
#include "fbd/FbdComment.h"

#include <algorithm>

#include "app/DrawContext.h"
#include "fbd/FbdViewContext.h"
#include "platform/CodePage.h"

std::string CFBDComment::WrapText(const std::string& text, int32_t& rows)
{
    std::string wrapped;
    wrapped.reserve(text.size() + text.size() / kColumns * 2 + 2);
    rows = 1;
    int32_t column = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Tested before the full-row check, so a row of exactly 110 columns followed by its own CR
        // LF gets one break, not two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            wrapped += "\r\n";
            i += 2;
            ++rows;
            column = 0;
            continue;
        }
        // Nothing is consumed here; the same character is looked at again on the new row. A
        // double-byte character starting at column 109 still fits and leaves column at 111, hence
        // >= and not ==.
        if (column >= kColumns) {
            wrapped += "\r\n";
            ++rows;
            column = 0;
            continue;
        }
        const std::size_t width =
            platform::IsDbcsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        wrapped.append(text, i, width);
        i += width;
        column += static_cast<int32_t>(width);
    }
    // Text of exactly 110 single-byte characters ends with a break and counts 2 rows, so SetText
    // makes it 36 pixels high.
    if (column >= kColumns) {
        wrapped += "\r\n";
        ++rows;
    }
    return wrapped;
}

void CFBDComment::SetText(const std::string& text)
{
    m_strText = text;
    int32_t rows = 1;
    WrapText(text, rows);
    m_nHeight = kRowHeight * rows;
}

int32_t CFBDComment::HitTest(int32_t y1, int32_t y2) const
{
    const int32_t low = std::min(y1, y2);
    const int32_t high = std::max(y1, y2);
    // Touching counts as a hit, with one pixel of slack on top: at m_y 100 and height 18, bands
    // reaching 99 or starting at 118 hit, those ending at 98 or starting at 119 miss.
    return m_y + m_nHeight < low || high < m_y - 1 ? 0 : 1;
}

// The right edge of the diagram's rows: the view's, or past it to the
// widest network.
int32_t FbdRowsRight(const IFbdViewContext& context, int32_t left)
{
    const int32_t right = context.GetVisibleRect().right;
    const int32_t widest = context.GetMaxNetworkWidth();
    return right < widest ? widest + left : right;
}

void CFBDComment::Draw(CDrawContext& dc, const IFbdViewContext& context) const
{
    dc.SaveState();
    dc.SelectPen(context.GetCommentFramePen());
    dc.SelectBrush(DrawBrush::Null());
    dc.SetBkMode(BackgroundMode::Transparent);
    int32_t rows = 1;
    const std::string wrapped = WrapText(m_strText, rows);
    const DrawRect rect{m_x, m_y, FbdRowsRight(context, m_x), m_y + m_nHeight};
    if (m_bSelected && !dc.IsPrinting())
        dc.Rectangle(rect);
    dc.SelectFont(context.GetNetworkCommentFont());
    dc.SetTextColor(kCommentColor);
    dc.SetTextCodePage(platform::ProjectCodePage());
    dc.DrawText(rect, wrapped, kDrawTextLeft | kDrawTextTop | kDrawTextNoClip);
    dc.RestoreState();
}
