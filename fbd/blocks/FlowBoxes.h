#pragma once
// The pinless boxes with one operand left of them: MCR and FOR, which
// compile to their statement alone, and the step box STL, which starts a
// chain: its statement, then the chains of the blocks it drives (their
// wires leave from the middle of its right edge).

#include "fbd/blocks/FBDBlock.h"

#include <cstdint>
#include <span>
#include <string_view>

struct FlowBoxRow {
    std::string_view className;
    int32_t typeId = 0;
    std::string_view mnemonic;
    int32_t code = 0;                    // the operand check's key, for every position
    std::span<const RecordInt> recordInts;
    bool chainsOutputs = false;          // the blocks it drives follow its line
    int32_t paletteCode = 0;
};

std::span<const FlowBoxRow> FlowBoxRows();
const FlowBoxRow* FindFlowBoxRow(int32_t typeId);

class CFBDFlowBox : public CFBDBlock {
public:
    explicit CFBDFlowBox(const FlowBoxRow& row);

    const FlowBoxRow& Row() const { return m_row; }

    void LoadFromStatement(const std::string& statement) override;
    void GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t position) const override;
    bool Matches(const std::string& text, bool instruction) const override;
    bool Check() override;
    bool PlanIL(CEmitPlan& plan, const EmitCall& call) override;
    bool Load(CByteReader& reader) override;
    bool Save(CByteWriter& writer) const override;
    std::string GetOperand(int32_t position) const override;
    void SetOperand(const std::string& text, int32_t position) override;
    bool HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth, int32_t& position) const override;
    bool BuildStatement(std::string& statement) const override;
    int32_t SetHeight(bool commentsShown) override;
    void Draw(CDrawContext& dc) override;

private:
    // The middle row of the box, where the operand stands.
    int32_t MiddleRow(bool commentsShown) const;

    const FlowBoxRow& m_row;
};

template <int32_t TypeId>
class CFlowBoxOf : public CFBDFlowBox {
public:
    CFlowBoxOf() : CFBDFlowBox(*FindFlowBoxRow(TypeId)) {}
};

using CFBDFOR = CFlowBoxOf<8>;
using CFBDMCR = CFlowBoxOf<70009>;
using CFBDSTL = CFlowBoxOf<kFbdTypeStl>;
