#pragma once
// The element boxes: one box stands for one element, its contact when
// wired from its output, its coil when wired on its input, both when both.
// The letters differ in a row: the class, type id, the name a new box
// has, whether the coil takes a preset and from which number the element
// holds a 32-bit value, what the record keeps, whether the box has a coil
// at all, whether the coil can be inverted and whether a search for the
// coil's instruction finds it.

#include "fbd/blocks/FBDBlock.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct LabelBoxFrame;

struct ElementBoxRow {
    std::string_view className;
    char letter = 0;
    int32_t typeId = 0;
    std::string_view defaultName;
    bool hasPreset = false;   // the coil names a set value, which also makes the element a word
    int64_t wideFrom = 0;     // elements numbered from here hold 32-bit values; 0 none do
    int32_t paletteCode = 0;
    std::span<const RecordInt> recordInts;  // after the index
    bool storesComment = true;
    bool hasCoil = true;         // an input pin: an input element has none
    bool invertibleCoil = false; // the inverted flag makes the coil OUTI
    bool coilFound = false;      // the instruction search finds the coil by OUT or OUTI
};

const ElementBoxRow& InputBoxRow();
const ElementBoxRow& OutputBoxRow();
const ElementBoxRow& RelayBoxRow();
const ElementBoxRow& StepBoxRow();
const ElementBoxRow& TimerBoxRow();
const ElementBoxRow& CounterBoxRow();

class CFBDElementBox : public CFBDBlock {
public:
    explicit CFBDElementBox(const ElementBoxRow& row);

    const ElementBoxRow& Row() const { return m_row; }
    // The element with neither suffix.
    std::string GetElement() const;
    // The set value of a timer or counter coil; empty for the other letters.
    std::string GetPreset() const { return m_row.hasPreset ? m_strLeftOperand[0] : std::string(); }
    // Stores the preset; its unset flag stays as it is.
    void SetPreset(const std::string& text) { SetOperand(text, 0); }
    // "OUT" or "OUTI", the element and the preset the coil takes.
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
    std::string_view CoilMnemonic() const;
    bool HoldsWideValue() const;
    // The operand positions the record keeps: the preset's, or none.
    std::span<const int32_t> RecordPositions() const;
    bool IsInvertedCoil() const { return m_row.invertibleCoil && m_bInvertedOutput == 1; }
    // ON or OFF, and a timer's or counter's value, while values show;
    // whether the state is ON. A state that cannot be read shows nothing.
    bool DrawState(CDrawContext& dc, const LabelBoxFrame& frame);

    const ElementBoxRow& m_row;
};

// The boxes of the letters.
template <const ElementBoxRow& (*RowOf)()>
class CElementBoxOf : public CFBDElementBox {
public:
    CElementBoxOf() : CFBDElementBox(RowOf()) {}
};

using CFBDX000 = CElementBoxOf<&InputBoxRow>;
using CFBDY000 = CElementBoxOf<&OutputBoxRow>;
using CFBDM0 = CElementBoxOf<&RelayBoxRow>;
using CFBDS0 = CElementBoxOf<&StepBoxRow>;
using CFBDT0 = CElementBoxOf<&TimerBoxRow>;
using CFBDC0 = CElementBoxOf<&CounterBoxRow>;
