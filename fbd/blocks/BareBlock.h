#pragma once
// The blocks of instructions without operands: a 60 x 30 box with the
// mnemonic, no pins, never wired; each compiles to its statement alone.

#include "fbd/blocks/FBDBlock.h"

#include <cstdint>
#include <string_view>

struct BareBlockRow {
    std::string_view className;
    int32_t typeId = 0;
    std::string_view mnemonic;
    int32_t paletteCode = 0;
};

const BareBlockRow& DiBlockRow();

class CFBDBareBlock : public CFBDBlock {
public:
    explicit CFBDBareBlock(const BareBlockRow& row);

    bool Matches(const std::string& text, bool instruction) const override;
    bool Check() override;
    bool PlanIL(CEmitPlan& plan, const EmitCall& call) override;
    bool Load(CByteReader& reader) override;
    bool Save(CByteWriter& writer) const override;
    int32_t SetHeight(bool commentsShown) override;
    void Draw(CDrawContext& dc) override;
};

class CFBDDI : public CFBDBareBlock {
public:
    CFBDDI() : CFBDBareBlock(DiBlockRow()) {}
};
