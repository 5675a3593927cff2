#pragma once
// The element boxes: one box stands for one element, its contact when
// wired from its output, its coil when wired on its input, both when both.
// The letters differ in a row: the class, type id, the name a new box
// has, whether the coil takes a preset and from which number the element
// holds a 32-bit value.

#include "fbd/blocks/FBDBlock.h"

#include <cstdint>
#include <string>
#include <string_view>

struct ElementBoxRow {
    std::string_view className;
    char letter = 0;
    int32_t typeId = 0;
    std::string_view defaultName;
    bool hasPreset = false;   // the coil names a set value, which also makes the element a word
    int64_t wideFrom = 0;     // elements numbered from here hold 32-bit values; 0 none do
    int32_t paletteCode = 0;
};

const ElementBoxRow& CounterBoxRow();

class CFBDElementBox : public CFBDBlock {
public:
    explicit CFBDElementBox(const ElementBoxRow& row);

    const ElementBoxRow& Row() const { return m_row; }
    // The element with neither suffix.
    std::string GetElement() const;
    std::string GetPreset() const { return m_strLeftOperand[0]; }
    // "OUT", the element and the preset the coil takes.
    std::string GetCoilStatement() const;
    std::string GetLDStatement() const;

    void GetUsedElements(NameList& named, NameList& covered) const override;
    void ReplaceBlock(CFBDBlock* other) override;
    void GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t position) const override;
    bool Matches(const std::string& text, bool instruction) const override;
    void CollectOperandUsage(std::vector<OperandUsage>& usage) const override;
    std::string GetORStatement() const override;
    bool Check() override;
    std::string GetANDStatement() const override;
    bool PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain) override;
    bool PlanIL(CEmitPlan& plan, const EmitCall& call) override;
    bool Load(CByteReader& reader) override;
    bool Save(CByteWriter& writer) const override;
    std::string GetOperand(int32_t position) const override;
    void SetOperand(const std::string& text, int32_t position) override;
    bool HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth, int32_t& position) const override;
    DrawPoint GetOutputPinPos() const override;
    DrawPoint GetInputPinPos() const override;
    int32_t ComputeWidth() override;
    int32_t SetHeight(bool commentsShown) override;
    void Draw(CDrawContext& dc) override;

    // The element's own monitored value, as last drawn.
    std::string m_strElementValue;

private:
    // The contact form of the mode: 0 plain, 1 rising, 2 inverted, 3 falling.
    std::string ContactForm(const std::array<std::string_view, 4>& forms) const;
    bool HoldsWideValue() const;

    const ElementBoxRow& m_row;
};

// The counter box.
class CFBDC0 : public CFBDElementBox {
public:
    CFBDC0() : CFBDElementBox(CounterBoxRow()) {}
};
