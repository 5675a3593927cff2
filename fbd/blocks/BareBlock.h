#pragma once
// The blocks of instructions without operands, and the P and I labels: a
// 60 x 30 box with the name, no pins, never wired; each compiles to its
// statement alone.

#include "fbd/blocks/FBDBlock.h"

#include <cstdint>
#include <span>
#include <string_view>

struct BareBlockRow {
    std::string_view className;
    int32_t typeId = 0;
    std::string_view mnemonic;  // the name a new block has
    int32_t paletteCode = 0;
    bool storesComment = true;  // the record keeps the comment
    bool drawsComment = true;
    bool label = false;         // the name is a pointer label, found as an element too
};

std::span<const BareBlockRow> BareBlockRows();
const BareBlockRow* FindBareBlockRow(int32_t typeId);

class CFBDBareBlock : public CFBDBlock {
public:
    explicit CFBDBareBlock(const BareBlockRow& row);

    const BareBlockRow& Row() const { return m_row; }

    bool Matches(const std::string& text, bool instruction) const override;
    bool Check() override;
    bool PlanIL(CEmitPlan& plan, const EmitCall& call) override;
    bool Load(CByteReader& reader) override;
    bool Save(CByteWriter& writer) const override;
    int32_t SetHeight(bool commentsShown) override;
    void Draw(CDrawContext& dc) override;

private:
    const BareBlockRow& m_row;
};

// A bare block class of one row, named by the row's type id.
template <int32_t TypeId>
class CBareBlockOf : public CFBDBareBlock {
public:
    CBareBlockOf() : CFBDBareBlock(*FindBareBlockRow(TypeId)) {}
};

using CFBDSRET = CBareBlockOf<2>;
using CFBDIRET = CBareBlockOf<3>;
using CFBDEI = CBareBlockOf<4>;
using CFBDDI = CBareBlockOf<5>;
using CFBDFEND = CBareBlockOf<6>;
using CFBDNEXT = CBareBlockOf<9>;
using CFBDRET = CBareBlockOf<70016>;
using CFBDSMCR = CBareBlockOf<70018>;
using CFBDJCR = CBareBlockOf<kFbdTypeJcr>;
using CFBDEND = CBareBlockOf<kFbdTypeEnd>;
using CFBDP0 = CBareBlockOf<kFbdTypePLabel>;
using CFBDI000 = CBareBlockOf<kFbdTypeILabel>;
