// The blocks without operands: check, the one line, record and drawing.

#include "fbd/blocks/BareBlock.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/FamilyBox.h"

namespace {

constexpr BareBlockRow kDiRow{"CFBDDI", 5, "DI", 6206};

constexpr int32_t kBoxHeight = 30;

} // namespace

const BareBlockRow& DiBlockRow() { return kDiRow; }

CFBDBareBlock::CFBDBareBlock(const BareBlockRow& row)
{
    m_nTypeId = row.typeId;
    m_strName = std::string(row.mnemonic);
    // The bare label columns, 15 each side: the width never changes.
    m_nWidth = 15 + kBareWidth + 15;
    m_nHeight = kCommentBand + kBoxHeight;
    InitVariantFlags();
}

bool CFBDBareBlock::Matches(const std::string& text, bool instruction) const { return instruction && text == m_strName; }

// Nothing is wired to the block, so only the statement counts.
bool CFBDBareBlock::Check()
{
    std::string statement;
    return BuildStatement(statement) || FailCheck(*this, kMsgStatementRejected);
}

// The statement alone: no comment line, no outputs to walk.
bool CFBDBareBlock::PlanIL(CEmitPlan& plan, const EmitCall& call)
{
    std::string statement;
    BuildStatement(statement);
    plan.Line(call, statement);
    return true;
}

bool CFBDBareBlock::Load(CByteReader& reader) { return LoadRecord(reader, {}, {}); }

bool CFBDBareBlock::Save(CByteWriter& writer) const { return SaveRecord(writer, {}, {}); }

int32_t CFBDBareBlock::SetHeight(bool commentsShown)
{
    m_nHeight = commentsShown ? kCommentBand + kBoxHeight : kBoxHeight;
    return m_nHeight;
}

void CFBDBareBlock::Draw(CDrawContext& dc)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const bool shown = context.ShowComments();
    CDrawStateGuard guard(dc);
    BeginBlockDraw(dc);
    if (m_bSelected != 0) {
        dc.SelectPen(context.GetSelectedBoxPen());
    }
    const int32_t top = shown ? m_nY + kCommentBand : m_nY;
    const int32_t height = shown ? m_nHeight - kCommentBand : m_nHeight;
    m_rcBox = {m_nX + 30, top, m_nX + 30 + kBoxWidth, top + height};
    dc.Line(m_rcBox.left, m_rcBox.top, m_rcBox.right, m_rcBox.top);
    dc.Line(m_rcBox.left, m_rcBox.top, m_rcBox.left, m_rcBox.bottom);
    dc.Line(m_rcBox.left, m_rcBox.bottom, m_rcBox.right, m_rcBox.bottom);
    dc.Line(m_rcBox.right, m_rcBox.top, m_rcBox.right, m_rcBox.bottom);
    dc.DrawText(m_rcBox, m_strName, kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
    if (shown) {
        DrawComment(dc, m_nX + 4, m_nY);
    }
}
