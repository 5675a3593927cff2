// The inverter and the boxes that end a chain: their rows, check, chain
// lines, record and drawing.

#include "fbd/blocks/ControlBoxes.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/OperationRowParts.h"

namespace {

using namespace box_rows;

constexpr V kWDT[] = {{"WDT", 0, 0, 0}, {"WDTP", 0, 1, 0}};
constexpr V kMC[] = {{"MC", 0, 0, 102}};
constexpr V kINV[] = {{"INV", 0, 0, 0}};
constexpr V kPLS[] = {{"PLS", 0, 0, 46}};
constexpr V kPLF[] = {{"PLF", 0, 0, 47}};
constexpr V kSET[] = {{"SET", 0, 0, 20}};
constexpr V kRST[] = {{"RST", 0, 0, 21}};
constexpr V kSMCS[] = {{"SMCS", 0, 0, 0}};
constexpr V kJCS[] = {{"JCS", 0, 0, 0}};

using C = ControlChain;

// The standard row (class, type id, name, forms, loader rule, fixed 32-bit
// flag, statement order, record integers, palette code), then the output
// pin, the chain rule, whether the record keeps the comment and whether
// the output point counts whatever its flag.
constexpr ControlBoxRow kRows[] = {
    // WDT and WDTP are whole statements; another text changes nothing.
    {{"CFBDWDT", 7, "WDT", kWDT, R::kWholeStatement, false, kNoOperands, kP, 6208}, false, C::kChainEnd},
    {{"CFBDMC", 70008, "MC", kMC, R::kAlwaysPlain, false, kS0_100, kNoInts, 6109}, false, C::kBase, true, true},
    // The inverter's comment shows but is neither kept nor compiled.
    {{"CFBDINV", kFbdTypeInv, "INV", kINV, R::kNone, false, kNoOperands, kNoInts, 6111}, true, C::kInverter, false},
    {{"CFBDPLS", 70011, "PLS", kPLS, R::kAlwaysPlain, false, kS0, kNoInts, 6112}, false, C::kChainEnd},
    {{"CFBDPLF", 70012, "PLF", kPLF, R::kAlwaysPlain, false, kS0, kNoInts, 6113}, false, C::kChainEnd},
    {{"CFBDSET", 70013, "SET", kSET, R::kAlwaysPlain, false, kS0, kNoInts, 6114}, false, C::kChainEnd},
    {{"CFBDRST", 70014, "RST", kRST, R::kAlwaysPlain, false, kS0, kNoInts, 6115}, false, C::kChainEnd},
    {{"CFBDSMCS", 70017, "SMCS", kSMCS, R::kNone, false, kNoOperands, kNoInts, 6118}, false, C::kBase},
    {{"CFBDJCS", kFbdTypeJcs, "JCS", kJCS, R::kNone, false, kNoOperands, kNoInts, 6120}, false, C::kBase},
};

} // namespace

std::span<const ControlBoxRow> ControlBoxRows() { return kRows; }

const ControlBoxRow* FindControlBoxRow(int32_t typeId)
{
    for (const ControlBoxRow& row : kRows) {
        if (row.box.typeId == typeId) {
            return &row;
        }
    }
    return nullptr;
}

CFBDControlBox::CFBDControlBox(const ControlBoxRow& row) : COperationBox(row.box), m_control(row)
{
    // Without operands the label columns keep their bare 15, so the pins
    // stand 15 and 104 right of the block from the start.
    if (row.box.statementOrder.empty()) {
        m_nLeftLabelWidth = 15;
        m_nRightLabelWidth = 15;
    }
}

bool CFBDControlBox::Check()
{
    if (m_control.chain != ControlChain::kInverter) {
        return COperationBox::Check();
    }
    if (!CheckFirstInput(*this)) {
        return false;
    }
    return HasOutputs() || FailCheck(*this, kMsgNoOutput);
}

bool CFBDControlBox::PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain)
{
    switch (m_control.chain) {
    case ControlChain::kBase:
        return CFBDBlock::PlanChainIL(plan, call, continueChain);
    case ControlChain::kChainEnd: {
        std::string statement;
        BuildStatement(statement);
        plan.Line(call, std::move(statement));
        plan.Comment(call, m_strComment);
        continueChain.Set(false);
        return call.stop != this;
    }
    case ControlChain::kInverter:
        // Written before the stop test, and a gate as the stop ends nothing here.
        plan.Line(call, "INV");
        continueChain.Set(false);
        if (call.stop == this) {
            return false;
        }
        plan.Branches(plan.Targets(*this, call.directOnly), call, continueChain);
        return true;
    }
    return true;
}

bool CFBDControlBox::Load(CByteReader& reader)
{
    if (m_control.storesComment) {
        return COperationBox::Load(reader);
    }
    return LoadRecord(reader, Row().recordInts, UsedPositions(), false);
}

bool CFBDControlBox::Save(CByteWriter& writer) const
{
    if (m_control.storesComment) {
        return COperationBox::Save(writer);
    }
    return SaveRecord(writer, Row().recordInts, UsedPositions(), false);
}

void CFBDControlBox::CollectOperandUsage(std::vector<OperandUsage>& usage) const
{
    if (!m_control.countsOutputPoint) {
        COperationBox::CollectOperandUsage(usage);
        return;
    }
    AddOperandUsage(usage, m_strRightOperand[0], m_b32Bit != 0 ? 32 : 16);
}

DrawPoint CFBDControlBox::GetOutputPinPos() const
{
    return m_control.outputPin ? COperationBox::GetOutputPinPos() : CFBDBlock::GetOutputPinPos();
}

void CFBDControlBox::Draw(CDrawContext& dc)
{
    DrawStandardBox(dc, UsedPositions(), Row().HiddenHeight(), true, m_control.outputPin);
}
