#pragma once
// The blocks whose operand is a pointer label: the end of a chain, with an
// input pin, no output pin and the label left of the box. CALL ignores
// what is wired behind it; CJ writes those chains after its own line.

#include "fbd/blocks/FBDBlock.h"

#include <cstdint>
#include <string>
#include <string_view>

struct PointerBlockRow {
    std::string_view className;
    int32_t typeId = 0;
    std::string_view mnemonic;
    int32_t plainCode = 0;       // the instruction code of the plain form
    int32_t pulseCode = 0;       // and of the pulse form
    bool chainsOutputs = false;  // the blocks behind it follow its line
    bool anyPositionNamed = false;  // every position names operand 1, not only 0
    int32_t paletteCode = 0;
};

const PointerBlockRow& CallBlockRow();
const PointerBlockRow& CjBlockRow();

class CFBDPointerBlock : public CFBDBlock {
public:
    explicit CFBDPointerBlock(const PointerBlockRow& row);

    const PointerBlockRow& Row() const { return m_row; }

    void LoadFromStatement(const std::string& statement) override;
    void GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t position) const override;
    bool Matches(const std::string& text, bool instruction) const override;
    bool PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain) override;
    bool Load(CByteReader& reader) override;
    bool Save(CByteWriter& writer) const override;
    std::string GetOperand(int32_t position) const override;
    void SetOperand(const std::string& text, int32_t position) override;
    bool HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth, int32_t& position) const override;
    DrawPoint GetInputPinPos() const override;
    bool BuildStatement(std::string& statement) const override;
    int32_t ComputeWidth() override;
    int32_t SetHeight(bool commentsShown) override;
    void Draw(CDrawContext& dc) override;

private:
    const PointerBlockRow& m_row;
};

class CFBDCALL : public CFBDPointerBlock {
public:
    CFBDCALL() : CFBDPointerBlock(CallBlockRow()) {}
};

class CFBDCJ : public CFBDPointerBlock {
public:
    CFBDCJ() : CFBDPointerBlock(CjBlockRow()) {}
};
