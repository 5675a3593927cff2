/*
 * Works out the top row a value list ends a scroll on, asking the callback it was built with which
 * rows are filled.
 */
#include "monitor/LimitScrollList.h"

#include "program/TextHelpers.h"

#include <algorithm>

namespace {

// The row the thumb rule brings back becomes the third visible row.
constexpr int32_t kRowsAboveFound = 2;

} // namespace

int32_t CLimitScrollRule::OnVScroll(ListScroll code, int32_t top, int32_t wanted) const
{
    switch (code) {
    case ListScroll::LineDown:
    case ListScroll::PageDown:
        return m_filled(top) ? wanted : top;
    case ListScroll::ThumbEnd:
        if (top <= 0) {
            return wanted;
        }
        // With top 10 and row 6 the nearest filled one the result is 4; row 1 gives 0, held by the
        // max.
        for (int32_t row = top; row >= 1; --row) {
            if (m_filled(row)) {
                return std::max(row - kRowsAboveFound, 0);
            }
        }
        return 0;
    default:
        return wanted;
    }
}

bool CLimitScrollRule::IsFilledText(std::string_view text)
{
    return !TrimWhiteSpace(text).empty();
}
