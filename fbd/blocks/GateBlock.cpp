// The gates' check, emission with the lower chain and the front rungs,
// record, pins, height and drawing; the AND gate is the first row.

#include "fbd/blocks/GateBlock.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/FamilyBox.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr GateRow kAndRow{"CFBDAND", kFbdTypeAnd, "AND", &CFBDBlock::GetANDStatement, "ANB", 6107};
constexpr GateRow kOrRow{"CFBDOR", kFbdTypeOr, "OR", &CFBDBlock::GetORStatement, "ORB", 6108};

// The cell of an unlinked input: the box's own rows.
int32_t FreeUpperHeight(bool commentsShown) { return commentsShown ? 120 : 60; }
constexpr int32_t kFreeLowerHeight = 60;
constexpr int32_t kInputGap = 15;

} // namespace

const GateRow& AndGateRow() { return kAndRow; }
const GateRow& OrGateRow() { return kOrRow; }

CFBDGate::CFBDGate(const GateRow& row) : m_row(row)
{
    m_nTypeId = row.typeId;
    m_strName = std::string(row.name);
    m_pInput = nullptr;
    m_nWidth = 120;
    m_nHeight = FreeUpperHeight(false) + kInputGap + kFreeLowerHeight;
}

CFBDBlock* CFBDGate::FindSecondInputContact(bool& foundGate) const
{
    foundGate = false;
    CFBDBlock* contact = nullptr;
    const auto pass = [&](CFBDBlock& at) {
        if (OpensBranch(at)) {
            foundGate = true;
        } else if (IsContactOrLater(at)) {
            contact = &at;
        }
        return contact == nullptr;
    };
    // The walk stops short of a block without a first input: that one is
    // looked at last. A circle met again adds nothing seen before.
    bool looped = false;
    CFBDBlock* end = FollowFirstInputs(m_pInput2, pass, looped);
    if (contact == nullptr && !looped && end != nullptr) {
        pass(*end);
    }
    return contact;
}

bool CFBDGate::Matches(const std::string& text, bool instruction) const { return instruction && text == m_strName; }

bool CFBDGate::Check()
{
    bool foundGate = false;
    if (m_pInput == nullptr || m_pInput2 == nullptr || FindSecondInputContact(foundGate) == nullptr) {
        // A lower chain without a contact brings in no state to join.
        return FailCheck(*this, kMsgNoInput);
    }
    if (m_outputs.empty()) {
        return FailCheck(*this, kMsgNoOutput);
    }
    if (FirstInputsLoopOf(*this) || FirstInputsLoop(m_pInput2, *this)) {
        return FailCheck(*this, kMsgLinkLoop);
    }
    return true;
}

// A coil or instruction block on the lower chain runs first as a rung of
// its own, up to the first block below the gates.
void CFBDGate::PlanFrontRung(CEmitPlan& plan, const EmitCall& call, const CFBDBlock* contact)
{
    CFBDBlock* head = m_pInput2->GetChainHead();
    if (head == nullptr || !m_pInput2->ChainHasPlainContact(head, contact)) {
        return;
    }
    IlLines& rung = plan.Rung();
    plan.Start(*head, {&rung, m_pInput2->GetGateChainHead(), true});
    plan.InsertFront(rung, call.lines);
}

bool CFBDGate::PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain)
{
    if (call.stop == this) {
        return false;
    }
    if (m_outputs.empty()) {
        return true;
    }
    bool foundGate = false;
    CFBDBlock* contact = FindSecondInputContact(foundGate);
    if (contact == nullptr) {
        // The check refuses such a gate; half a join would be wrong code.
        return true;
    }
    if (foundGate) {
        plan.Start(*contact, {call.lines, this, call.directOnly});
        plan.Line(call, std::string(m_row.closer));
    } else {
        plan.Line(call, (contact->*m_row.contactForm)());
    }
    if (!call.directOnly) {
        PlanFrontRung(plan, call, contact);
    }
    plan.Branches(plan.Targets(*this, call.directOnly), call, continueChain);
    return true;
}

// The record holds the index and the name; a gate keeps no comment.
bool CFBDGate::Load(CByteReader& reader)
{
    m_strComment.clear();
    return LoadRecord(reader, {}, {}, false);
}

bool CFBDGate::Save(CByteWriter& writer) const { return SaveRecord(writer, {}, {}, false); }

// --- Geometry and drawing ---------------------------------------------------------------

int32_t CFBDGate::UpperHeight(bool commentsShown) const
{
    return m_pInput != nullptr ? m_pInput->m_nChainHeight : FreeUpperHeight(commentsShown);
}

DrawPoint CFBDGate::GetInputPinPos() const
{
    return {m_nX + 15, m_nY + (ActiveFbdBlockContext().ShowComments() ? 90 : 30)};
}

DrawPoint CFBDGate::GetOutputPinPos() const
{
    const DrawPoint in = GetInputPinPos();
    return {m_nX + 104, in.y};
}

DrawPoint CFBDGate::GetSecondInputPinPos() const
{
    const bool shown = ActiveFbdBlockContext().ShowComments();
    const int32_t row = shown && m_pInput2 != nullptr ? 90 : 30;
    return {m_nX + 15, m_nY + UpperHeight(shown) + kInputGap + row};
}

bool CFBDGate::Layout(int32_t& x, int32_t y, int32_t& bottom, int32_t& right, bool measuring, bool adjust)
{
    return LayoutGateInputs(x, y, bottom, right, measuring, adjust);
}

int32_t CFBDGate::SetHeight(bool commentsShown)
{
    // Gates nested on lower inputs stack: the first pass sums their upper
    // cells down to the block below the last, the second gives each gate
    // what lies from it down. A loop of links, which Brent's test ends,
    // counts as an unlinked lower input.
    std::size_t count = 0;
    int64_t sum = 0;
    CFBDBlock* below = nullptr;
    const CFBDGate* mark = this;
    std::size_t power = 1;
    std::size_t length = 0;
    for (const CFBDGate* gate = this;;) {
        sum += gate->UpperHeight(commentsShown) + kInputGap;
        ++count;
        auto* next = dynamic_cast<const CFBDGate*>(gate->m_pInput2);
        if (next == nullptr) {
            below = gate->m_pInput2;
            break;
        }
        if (next == mark) {
            break;
        }
        if (++length == power) {
            mark = next;
            power *= 2;
            length = 0;
        }
        gate = next;
    }
    int64_t remaining = sum + (below != nullptr ? below->SetHeight(commentsShown) : kFreeLowerHeight);
    CFBDGate* gate = this;
    for (std::size_t k = 0; k < count && gate != nullptr; ++k) {
        gate->m_nHeight = static_cast<int32_t>(std::min<int64_t>(remaining, INT32_MAX));
        remaining -= gate->UpperHeight(commentsShown) + kInputGap;
        gate = dynamic_cast<CFBDGate*>(gate->m_pInput2);
    }
    return m_nHeight;
}

void CFBDGate::Draw(CDrawContext& dc)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const bool shown = context.ShowComments();
    CDrawStateGuard guard(dc);
    BeginBlockDraw(dc);
    const int32_t w = ComputeWidth() - 60;
    const int32_t x = m_nX;
    const int32_t top = shown ? m_nY + kCommentBand : m_nY;
    const int32_t bottom = m_nY + m_nHeight;

    dc.SelectPen(m_bSelected != 0 ? context.GetSelectedBoxPen() : context.GetBoxPen());
    dc.SelectBrush(DrawBrush::Null());
    m_rcBox = {x + 30, top, x + 30 + w, bottom};
    dc.Rectangle(m_rcBox);

    const int32_t p2 = GetSecondInputPinPos().y;
    dc.SelectPen(context.GetBoxPen());
    dc.Line(x + 30, top + 30, x + 15, top + 30);
    dc.Line(x + 30, p2, x + 15, p2);
    dc.Line(x + 30 + w, top + 30, x + 45 + w, top + 30);

    dc.DrawText({x + 30, top, x + 30 + w, top + 30}, m_strName,
                kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
    dc.SelectFont(context.GetPinLabelFont());
    const uint32_t row = kDrawTextVCenter | kDrawTextSingleLine;
    dc.DrawText({x + 32, top, x + 30 + w / 2, top + 60}, "IN", kDrawTextLeft | row);
    dc.DrawText({x + 32, p2 - 30, x + 30 + w / 2, p2 + 30}, "IN", kDrawTextLeft | row);
    dc.DrawText({x + 30 + w / 2, top, x + 28 + w, top + 60}, "OUT", kDrawTextRight | row);
    if (shown) {
        DrawComment(dc, x + 4, m_nY);
    }
}
