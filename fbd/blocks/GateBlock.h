#pragma once
// The gates: two power-flow inputs joined. A gate writes the form of the
// contact on its lower input, or the whole lower chain closed by its
// closing statement when another gate stands there; a coil or instruction
// block feeding the lower input runs as a rung of its own in front. The
// gates differ in a row: the class, type id, name, contact form and
// closing statement.

#include "fbd/blocks/FBDBlock.h"

#include <cstdint>
#include <string>
#include <string_view>

struct GateRow {
    std::string_view className;
    int32_t typeId = 0;
    std::string_view name;
    std::string (CFBDBlock::*contactForm)() const = nullptr;  // the lower contact's form
    std::string_view closer;                                  // after a lower chain
    int32_t paletteCode = 0;
};

const GateRow& AndGateRow();
const GateRow& OrGateRow();

class CFBDGate : public CFBDBlock {
public:
    explicit CFBDGate(const GateRow& row);

    const GateRow& Row() const { return m_row; }
    // The contact at the far end of the lower input: the first block up the
    // first inputs from it that is no gate, no inverter and no instruction
    // block; `foundGate` tells whether a gate or inverter stood between.
    CFBDBlock* FindSecondInputContact(bool& foundGate) const;

    bool Matches(const std::string& text, bool instruction) const override;
    bool Check() override;
    bool PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain) override;
    bool Load(CByteReader& reader) override;
    bool Save(CByteWriter& writer) const override;
    DrawPoint GetSecondInputPinPos() const override;
    DrawPoint GetOutputPinPos() const override;
    DrawPoint GetInputPinPos() const override;
    bool Layout(int32_t& x, int32_t y, int32_t& bottom, int32_t& right, bool measuring, bool adjust) override;
    int32_t SetHeight(bool commentsShown) override;
    void Draw(CDrawContext& dc) override;

private:
    // The height of the upper input's cell.
    int32_t UpperHeight(bool commentsShown) const;
    void PlanFrontRung(CEmitPlan& plan, const EmitCall& call, const CFBDBlock* contact);

    const GateRow& m_row;
};

class CFBDAND : public CFBDGate {
public:
    CFBDAND() : CFBDGate(AndGateRow()) {}
};

class CFBDOR : public CFBDGate {
public:
    CFBDOR() : CFBDGate(OrGateRow()) {}
};
