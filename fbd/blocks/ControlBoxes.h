#pragma once
// The standard boxes of the basic instructions: the inverter inside a
// chain, and the boxes that end one (MC, SMCS, JCS, WDT and the coils
// PLS, PLF, SET, RST), which have an input pin and no output pin. Each is
// a standard box on a row of its own with what sets it apart.

#include "fbd/blocks/OperationBox.h"

#include <cstdint>
#include <span>

// How a control box writes its lines inside a chain.
enum class ControlChain : uint8_t {
    kBase,      // the base rule: nothing below a gate's stop, else the statement and comment
    kChainEnd,  // the statement and comment always, nothing after
    kInverter,  // "INV" before the stop test, then the branches behind it
};

struct ControlBoxRow {
    OperationBoxRow box;
    bool outputPin = false;
    ControlChain chain = ControlChain::kBase;
    bool storesComment = true;
    // MC counts its output point however the operand check judged it, and
    // not its level.
    bool countsOutputPoint = false;
};

std::span<const ControlBoxRow> ControlBoxRows();
const ControlBoxRow* FindControlBoxRow(int32_t typeId);

class CFBDControlBox : public COperationBox {
public:
    explicit CFBDControlBox(const ControlBoxRow& row);

    const ControlBoxRow& ControlRow() const { return m_control; }

    bool Check() override;
    bool PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain) override;
    bool Load(CByteReader& reader) override;
    bool Save(CByteWriter& writer) const override;
    void CollectOperandUsage(std::vector<OperandUsage>& usage) const override;
    DrawPoint GetOutputPinPos() const override;
    void Draw(CDrawContext& dc) override;

private:
    const ControlBoxRow& m_control;
};

template <int32_t TypeId>
class CControlBoxOf : public CFBDControlBox {
public:
    CControlBoxOf() : CFBDControlBox(*FindControlBoxRow(TypeId)) {}
};

using CFBDWDT = CControlBoxOf<7>;
using CFBDMC = CControlBoxOf<70008>;
using CFBDINV = CControlBoxOf<kFbdTypeInv>;
using CFBDPLS = CControlBoxOf<70011>;
using CFBDPLF = CControlBoxOf<70012>;
using CFBDSET = CControlBoxOf<70013>;
using CFBDRST = CControlBoxOf<70014>;
using CFBDSMCS = CControlBoxOf<70017>;
using CFBDJCS = CControlBoxOf<kFbdTypeJcs>;
