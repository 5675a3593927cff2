/*
 * Carries a typed operand from the editor field into its block. FieldText filters what is typed,
 * Check records the block's verdict in m_bInvalid, and ApplyText reads that flag to choose between
 * canonical and raw text, so Check has to see the final text before ApplyText runs. Position 0 of
 * an ASC block skips the upper casing and the normalizing.
 */
#include "fbd/OperandEditRules.h"

#include "fbd/FbdProgram.h"
#include "fbd/OperandText.h"
#include "fbd/blocks/FBDBlock.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace {

constexpr int32_t kTypeAsc = 76;
constexpr int32_t kEditorMargin = 5;
constexpr int32_t kLeftSideEnd = 3;

} // namespace

COperandEditModel::COperandEditModel(CFBDBlock& block, int32_t position, int32_t network)
    : m_nNetwork(network), m_nPosition(position), m_pBlock(&block), m_strText(block.GetOperand(position))
{
}

bool COperandEditModel::IsFreeText() const { return m_pBlock->m_nTypeId == kTypeAsc && m_nPosition == 0; }

OperandEditorPlacement COperandEditModel::Place(DrawPoint label, int32_t labelWidth, int32_t clientWidth,
                                                int32_t charHeight) const
{
    OperandEditorPlacement placement;
    placement.alignRight = m_nPosition >= 0 && m_nPosition <= kLeftSideEnd;
    placement.upperCase = !IsFreeText();
    int32_t x = label.x;
    if (x < 0) {
        x = 1;
        placement.alignRight = false;
    } else if (x + labelWidth > clientWidth) {
        x = clientWidth - labelWidth;
    }
    const int32_t top = label.y - kEditorMargin;
    placement.rect = {x, top, x + labelWidth, top + charHeight + 2 * kEditorMargin};
    return placement;
}

std::string COperandEditModel::FieldText(std::string_view typed) const
{
    std::string text;
    text.reserve(typed.size());
    for (const char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            text += c;
    if (!IsFreeText())
        platform::MakeUpperAscii(text);
    return platform::CutToByteLimit(text, kMaxLength);
}

int32_t COperandEditModel::WidenedRight(int32_t left, int32_t right, int32_t textWidth, int32_t parentRight)
{
    if (textWidth + kEditorMargin <= right - left)
        return right;
    // With left 100, right 150, text 60 and parent edge 160, 165 is wanted and 160 given; the max
    // keeps a field already past that edge from shrinking.
    return std::max(right, std::min(left + textWidth + kEditorMargin, parentRight));
}

void COperandEditModel::Check(const std::string& text) { m_bInvalid = m_pBlock->CheckOperand(text, m_nPosition) ? 0 : 1; }

void COperandEditModel::ApplyText(CFBDProgram& unit, const std::string& typed)
{
    // An index outside the unit's networks leaves block and unit untouched.
    if (m_nNetwork < 0 || static_cast<std::size_t>(m_nNetwork) >= unit.m_networks.size())
        return;
    unit.m_networks[static_cast<std::size_t>(m_nNetwork)].m_bCompiled = 0;
    std::string text = typed;
    if (m_bInvalid == 0 && !IsFreeText())
        text = NormalizeOperandText(text, kNormalizeOperand);
    // Tested after normalizing, so a text that normalizes to nothing is also stored as unset.
    if (text.empty() && !IsFreeText()) {
        text = CFBDBlock::kUnsetOperand;
        m_bInvalid = 1;  // not given is unset, whatever the check said
    }
    m_pBlock->SetOperand(text, m_nPosition);
    m_pBlock->ApplyEditorOperandFlag();
}
