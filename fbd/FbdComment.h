#pragma once
// One network comment: rows of text above a network's blocks, wrapped at
// 110 columns, 18 pixels a row.

#include <cstdint>
#include <string>

#include "app/DrawContext.h"

class IFbdViewContext;

// The right edge of the diagram's rows from `left`: the view's edge, or the
// widest network's when that lies further right.
int32_t FbdRowsRight(const IFbdViewContext& context, int32_t left);

class CFBDComment {
public:
    static constexpr int32_t kLeft = 50;
    static constexpr int32_t kColumns = 110;
    static constexpr int32_t kRowHeight = 18;
    static constexpr DrawColor kCommentColor = Rgb(0, 128, 128);

    CFBDComment() = default;
    virtual ~CFBDComment() = default;
    CFBDComment(const CFBDComment&) = default;
    CFBDComment& operator=(const CFBDComment&) = default;

    // Stores the text and computes the height of its wrapped rows.
    void SetText(const std::string& text);
    std::string GetText() const { return m_strText; }
    int32_t GetHeight() const { return m_nHeight; }
    void GetPosition(int32_t& x, int32_t& y) const
    {
        x = m_x;
        y = m_y;
    }
    void SetPosition(int32_t x, int32_t y)
    {
        m_x = x;
        m_y = y;
    }

    // The text as drawn: a CR LF before each byte that would begin column
    // 110 (a double-byte character counts two columns and is never split),
    // and one at the end when the last row is full. `rows` gets the count.
    static std::string WrapText(const std::string& text, int32_t& rows);

    void Draw(CDrawContext& dc, const IFbdViewContext& context) const;
    // Whether the comment's rows overlap the band between two y values.
    int32_t HitTest(int32_t y1, int32_t y2) const;

    int32_t m_x = kLeft;
    int32_t m_bSelected = 0;
    int32_t m_y = 0;
    std::string m_strText;
    int32_t m_nHeight = 0;
};
