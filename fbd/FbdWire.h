#pragma once
// One wire of a network: from a block's output pin to another block's
// first or second input pin. Its route is worked out again at every draw
// and hit test, so it always follows the blocks.

#include <cstdint>

#include "app/DrawContext.h"

class CByteReader;
class CByteWriter;
class CFBDBlock;
class IFbdViewContext;

class CFBDWire {
public:
    static constexpr int32_t kHitBand = 3;

    CFBDWire() = default;
    virtual ~CFBDWire() = default;
    CFBDWire(const CFBDWire&) = default;
    CFBDWire& operator=(const CFBDWire&) = default;

    void SetTarget(CFBDBlock* block) { m_pTarget = block; }
    void SetSource(CFBDBlock* block) { m_pSource = block; }
    CFBDBlock* GetTarget() const { return m_pTarget; }
    CFBDBlock* GetSource() const { return m_pSource; }

    // Target pin, first bend, second bend, source pin from the blocks as
    // they stand: horizontal, vertical, horizontal, bending one pixel right
    // of the source's box.
    void UpdateRoute();
    void Draw(CDrawContext& dc, const IFbdViewContext& context);
    int32_t HitTest(DrawPoint point);
    // Whether a segment meets the rectangle (corners in either order).
    int32_t IntersectsRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // Target index, target pin, source index; the indices are the linked
    // blocks' positions in their network, set before a network is written.
    void Save(CByteWriter& out) const;
    bool Load(CByteReader& in);

    // First bend, second bend, source pin, target pin.
    DrawPoint m_route[4];
    int32_t m_nTargetIndex = 0;
    int32_t m_nSourceIndex = 0;
    int32_t m_bSelected = 0;
    int32_t m_nTargetPin = 0;
    CFBDBlock* m_pSource = nullptr;
    CFBDBlock* m_pTarget = nullptr;
};
