#pragma once
// The scrolling of the value lists of the element monitor and value-table
// windows. Such a list keeps a fixed number of rows of which only the first
// ones are filled (their column 1 holds text); the user does not scroll
// down past them, and a thumb drag into the empty rows comes back to the
// last filled one.

#include <cstdint>
#include <functional>
#include <string_view>

enum class ListScroll : int32_t {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbEnd,  // the thumb was let go
    Other,     // a drag of the thumb, the ends, wheel steps up
};

class CLimitScrollRule {
public:
    // Whether a row's column 1 holds text.
    using RowFilled = std::function<bool(int32_t row)>;

    explicit CLimitScrollRule(RowFilled filled) : m_filled(std::move(filled)) {}

    // The top row a scroll ends on: `top` the top row before it, `wanted`
    // the one the default scrolling gives. A step down from an empty top
    // row does not move; a thumb let go below row 0 brings the nearest
    // filled row at or above the top to the third visible row (row 0 when
    // none down to row 1 is filled).
    int32_t OnVScroll(ListScroll code, int32_t top, int32_t wanted) const;

    // Column 1 text counts as filled when anything but blanks is left.
    static bool IsFilledText(std::string_view text);

private:
    RowFilled m_filled;
};
