// CALL and CJ: statement, record, find, chain emission, width and drawing.

#include "fbd/blocks/PointerBlock.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/FamilyBox.h"

#include <algorithm>

namespace {

// CALL has code 112 plain and 113 as pulse. The first false ends PlanChainIL after the block's own
// line, the second limits operand number 1 to position 0.
constexpr PointerBlockRow kCallRow{"CFBDCALL", 1, "CALL", 112, 113, false, false, 6202};
constexpr PointerBlockRow kCjRow{"CFBDCJ", 0, "CJ", 110, 111, true, true, 6201};

constexpr RecordInt kRecordInts[] = {RecordInt::kPulse};
constexpr int32_t kRecordPositions[] = {0};

} // namespace

const PointerBlockRow& CallBlockRow() { return kCallRow; }

const PointerBlockRow& CjBlockRow() { return kCjRow; }

// The row is kept by reference, so it must outlive the block; the two rows above are constants
// that last for the whole run.
CFBDPointerBlock::CFBDPointerBlock(const PointerBlockRow& row) : m_row(row)
{
    m_nTypeId = row.typeId;
    m_strName = std::string(row.mnemonic);
    m_nLeftLabelWidth = 0;
    m_nHeight = 150;
    InitVariantFlags();
    m_strLeftOperand[0] = kUnsetOperand;
}

void CFBDPointerBlock::LoadFromStatement(const std::string& statement)
{
    const std::string word = StatementWord(statement, 1);
    // The form is read from the word's length: "CALLP" has one character more than "CALL", so the
    // pulse flag is set. Another word leaves both form flags as they were, while the operand is
    // still taken below.
    if (word == m_row.mnemonic || word == std::string(m_row.mnemonic) + "P") {
        SetPulse(word.size() != m_row.mnemonic.size());
        Set32Bit(false);
    }
    m_strLeftOperand[0] = StatementWord(statement, 2);
    SetOperandFlag(0, 0);
}

void CFBDPointerBlock::GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t position) const
{
    // The code is set whatever the position is. The operand number is written only where the row
    // allows it, otherwise the caller's value stays, so callers must initialise it.
    code = m_bPulse != 0 ? m_row.pulseCode : m_row.plainCode;
    if (position == 0 || m_row.anyPositionNamed) {
        operandNumber = 1;
    }
}

bool CFBDPointerBlock::Matches(const std::string& text, bool instruction) const
{
    if (instruction) {
        // An instruction search needs the whole name; an operand search leaves the comparison to
        // the element matching.
        return m_strName == text;
    }
    return OperandsMatchElement(*this, {m_strLeftOperand[0]}, text);
}

bool CFBDPointerBlock::BuildStatement(std::string& statement) const
{
    statement = m_strName + " " + m_strLeftOperand[0];
    return CStatementMemory::IsValid(statement);
}

bool CFBDPointerBlock::PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain)
{
    std::string statement;
    BuildStatement(statement);
    plan.Line(call, std::move(statement));
    plan.Comment(call, m_strComment);
    // Cleared before the stop test, so the caller finds false even when emission ends at this
    // block. The chains planned below receive the same flag afterwards.
    continueChain.Set(false);
    // Reaching the stop block ends the plan after its own line, before anything behind it is
    // added.
    if (call.stop == this) {
        return false;
    }
    if (m_row.chainsOutputs) {
        // Each chain behind reports into the same flag.
        for (CFBDBlock* output : m_outputs) {
            plan.Chain(*output, call, continueChain);
        }
    }
    return true;
}

// Load and Save must go on using the same two lists in the same order, or saved records would no
// longer read back.
bool CFBDPointerBlock::Load(CByteReader& reader) { return LoadRecord(reader, kRecordInts, kRecordPositions); }

bool CFBDPointerBlock::Save(CByteWriter& writer) const { return SaveRecord(writer, kRecordInts, kRecordPositions); }

std::string CFBDPointerBlock::GetOperand(int32_t position) const
{
    return position == 0 ? m_strLeftOperand[0] : std::string();
}

void CFBDPointerBlock::SetOperand(const std::string& text, int32_t position)
{
    if (position == 0) {
        m_strLeftOperand[0] = text;
    }
}

bool CFBDPointerBlock::HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth,
                                      int32_t& position) const
{
    return HitTestLeftLabel(*this, m_strLeftOperand[0], point, editorAt, editorWidth, position);
}

DrawPoint CFBDPointerBlock::GetInputPinPos() const { return LeftLabelInputPin(*this); }

int32_t CFBDPointerBlock::ComputeWidth()
{
    // No room for values: the blocks show none.
    m_nLeftLabelWidth = LeftLabelWidth(m_strLeftOperand[0], 3, false, false);
    // The fixed 105 covers everything right of the label, so a label width of 40 gives a block
    // width of 145.
    m_nWidth = m_nLeftLabelWidth + 105;
    return m_nWidth;
}

int32_t CFBDPointerBlock::SetHeight(bool commentsShown)
{
    m_nHeight = LeftLabelHeight(commentsShown);
    return m_nHeight;
}

void CFBDPointerBlock::Draw(CDrawContext& dc)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const bool shown = context.ShowComments();
    CDrawStateGuard guard(dc);
    BeginBlockDraw(dc);
    // Measured again on each draw, before the frame is taken, so a changed operand text is already
    // in the stored widths.
    ComputeWidth();
    const LabelBoxFrame frame = LeftLabelFrame(*this, shown);
    DrawLeftLabelBox(dc, *this, frame, m_bSelected != 0 ? context.GetSelectedBoxPen() : context.GetBoxPen());
    const std::string& operand = m_strLeftOperand[0];
    // Either the placeholder text or a raised flag is enough here. LoadFromStatement clears the
    // flag whatever the text is, so the flag alone would miss a loaded placeholder.
    DrawLeftOperand(dc, *this, frame, operand, operand == kUnsetOperand || GetOperandFlag(0) != 0);
    if (shown) {
        DrawComment(dc, frame.bx - 26, m_nY);
    }
}
