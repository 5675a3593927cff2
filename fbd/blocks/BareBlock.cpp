// The blocks without operands: check, the one line, record and drawing.

#include "fbd/blocks/BareBlock.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/FamilyBox.h"

namespace {

// class, type id, name, palette code, comment stored, comment drawn, label.
constexpr BareBlockRow kRows[] = {
    {"CFBDSRET", 2, "SRET", 6203},
    {"CFBDIRET", 3, "IRET", 6204},
    {"CFBDEI", 4, "EI", 6205},
    {"CFBDDI", 5, "DI", 6206},
    {"CFBDFEND", 6, "FEND", 6207},
    {"CFBDNEXT", 9, "NEXT", 6210},
    {"CFBDRET", 70016, "RET", 6117},
    {"CFBDSMCR", 70018, "SMCR", 6119},
    {"CFBDJCR", kFbdTypeJcr, "JCR", 6121},
    // An END's comment shows while the block lives; its record has none.
    {"CFBDEND", kFbdTypeEnd, "END", 6122, false, true, false},
    {"CFBDP0", kFbdTypePLabel, "P0", 6123, false, false, true},
    {"CFBDI000", kFbdTypeILabel, "I000", 6124, false, false, true},
};

constexpr int32_t kBoxHeight = 30;

} // namespace

std::span<const BareBlockRow> BareBlockRows() { return kRows; }

const BareBlockRow* FindBareBlockRow(int32_t typeId)
{
    for (const BareBlockRow& row : kRows) {
        if (row.typeId == typeId) {
            return &row;
        }
    }
    return nullptr;
}

CFBDBareBlock::CFBDBareBlock(const BareBlockRow& row) : m_row(row)
{
    m_nTypeId = row.typeId;
    m_strName = std::string(row.mnemonic);
    // The bare label columns, 15 each side: the width never changes.
    m_nWidth = 15 + kBareWidth + 15;
    m_nHeight = kCommentBand + kBoxHeight;
    InitVariantFlags();
}

bool CFBDBareBlock::Matches(const std::string& text, bool instruction) const
{
    return (instruction || m_row.label) && text == m_strName;
}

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
    plan.Line(call, std::move(statement));
    return true;
}

bool CFBDBareBlock::Load(CByteReader& reader) { return LoadRecord(reader, {}, {}, m_row.storesComment); }

bool CFBDBareBlock::Save(CByteWriter& writer) const { return SaveRecord(writer, {}, {}, m_row.storesComment); }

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
    if (shown && m_row.drawsComment) {
        DrawComment(dc, m_nX + 4, m_nY);
    }
}
