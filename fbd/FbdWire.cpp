/*
 * Works out the four-point path of a wire from the two blocks it joins, then draws it, tests it
 * against a point or rectangle, and stores its ends. Draw, HitTest and IntersectsRect each refresh
 * the route first, so m_route is only a working copy that follows the blocks. Save and Load deal
 * in block indices; Load leaves the block pointers alone, so they must be set before a loaded wire
 * has a route.
 */
#include "fbd/FbdWire.h"

#include <algorithm>

#include "fbd/FbdViewContext.h"
#include "fbd/blocks/FBDBlock.h"
#include "program/ByteStream.h"

namespace {

// Places in m_route. The path does not run in this order: from target to source it visits 3, 0, 1,
// 2.
enum : std::size_t { kFirstBend = 0, kSecondBend = 1, kSourcePin = 2, kTargetPin = 3 };

struct Band {
    int32_t left, top, right, bottom;
    // Right and bottom are excluded, so a flat segment would hold no point unless it were widened.
    bool Holds(DrawPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// The horizontal segment from a to b widened across, and the vertical one.
Band Across(DrawPoint a, DrawPoint b, bool horizontal)
{
    // With a band of 3, a level segment from (10,20) to (50,20) is hit for y 17 to 22 and x 10 to
    // 49.
    const int32_t band = CFBDWire::kHitBand;
    if (horizontal)
        return {std::min(a.x, b.x), std::min(a.y, b.y) - band, std::max(a.x, b.x), std::max(a.y, b.y) + band};
    return {std::min(a.x, b.x) - band, std::min(a.y, b.y), std::max(a.x, b.x) + band, std::max(a.y, b.y)};
}

// Ranges that merely touch count as overlapping; each low must not exceed its high.
bool Overlaps(int32_t low1, int32_t high1, int32_t low2, int32_t high2) { return low1 <= high2 && low2 <= high1; }

} // namespace

void CFBDWire::UpdateRoute()
{
    // The pins stand beside the label columns the widths measure.
    if (m_pTarget != nullptr)
        m_pTarget->ComputeWidth();
    // A source at x 100 with a width of 40 puts the bends at column 141.
    const int32_t column = m_pSource != nullptr ? m_pSource->m_nX + m_pSource->ComputeWidth() + 1 : 0;
    if (m_pTarget != nullptr) {
        if (m_nTargetPin == 0)
            m_route[kTargetPin] = m_pTarget->GetInputPinPos();
        else if (m_nTargetPin == 1)
            m_route[kTargetPin] = m_pTarget->GetSecondInputPinPos();
    }
    if (m_pSource == nullptr)
        return;
    m_route[kSourcePin] = m_pSource->m_nTypeId == kFbdTypeStl ? m_pSource->GetRightPinPosition()
                                                             : m_pSource->GetOutputPinPos();
    // The bends borrow their heights from the two pins, so both pin entries must be filled in
    // before this.
    m_route[kFirstBend] = {column, m_route[kTargetPin].y};
    m_route[kSecondBend] = {column, m_route[kSourcePin].y};
}

void CFBDWire::Draw(CDrawContext& dc, const IFbdViewContext& context)
{
    const DrawPen pen = dc.SelectPen(m_bSelected ? context.GetSelectedBoxPen() : context.GetWirePen());
    const BackgroundMode mode = dc.SetBkMode(BackgroundMode::Transparent);
    UpdateRoute();
    dc.MoveTo(m_route[kTargetPin].x, m_route[kTargetPin].y);
    for (const std::size_t to : {kFirstBend, kSecondBend, kSourcePin})
        dc.LineTo(m_route[to].x, m_route[to].y);
    dc.SelectPen(pen);
    dc.SetBkMode(mode);
}

int32_t CFBDWire::HitTest(DrawPoint point)
{
    UpdateRoute();
    const Band bands[] = {Across(m_route[kTargetPin], m_route[kFirstBend], true),
                          Across(m_route[kFirstBend], m_route[kSecondBend], false),
                          Across(m_route[kSecondBend], m_route[kSourcePin], true)};
    return std::any_of(std::begin(bands), std::end(bands), [&](const Band& b) { return b.Holds(point); }) ? 1 : 0;
}

int32_t CFBDWire::IntersectsRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    UpdateRoute();
    // The comparisons below need ordered corners, and a rectangle may come with them reversed.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const auto horizontal = [&](DrawPoint a, DrawPoint b) {
        return a.y >= top && a.y <= bottom && b.y >= top && b.y <= bottom &&
               Overlaps(std::min(a.x, b.x), std::max(a.x, b.x), left, right);
    };
    const DrawPoint a = m_route[kFirstBend];
    const DrawPoint b = m_route[kSecondBend];
    const bool vertical = a.x >= left && a.x <= right && b.x >= left && b.x <= right &&
                          Overlaps(std::min(a.y, b.y), std::max(a.y, b.y), top, bottom);
    return horizontal(m_route[kTargetPin], a) || vertical || horizontal(b, m_route[kSourcePin]) ? 1 : 0;
}

void CFBDWire::Save(CByteWriter& out) const
{
    // An unlinked wire writes back the index it holds, so one that was loaded but not yet linked
    // keeps its ends.
    out.WriteInt32(m_pTarget != nullptr ? m_pTarget->m_nIndex : m_nTargetIndex);
    out.WriteInt32(m_nTargetPin);
    out.WriteInt32(m_pSource != nullptr ? m_pSource->m_nIndex : m_nSourceIndex);
}

bool CFBDWire::Load(CByteReader& in)
{
    // Reads in the order Save writes, and stops at the first failed read.
    return in.ReadInt32(m_nTargetIndex) && in.ReadInt32(m_nTargetPin) && in.ReadInt32(m_nSourceIndex);
}
