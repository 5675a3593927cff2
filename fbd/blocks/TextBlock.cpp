// The ASC block: the text's padding, reading and check, width and usage.

#include "fbd/blocks/TextBlock.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"

#include <algorithm>

namespace {

constexpr OperationVariant kAscVariants[] = {{"ASC", 0, 0, 286}};
constexpr int32_t kAscOrder[] = {0, 100};

constexpr OperationBoxRow kAscRow{"CFBDASC", 76, "ASC", kAscVariants, VariantRule::kAlwaysPlain, false, kAscOrder, {},
                                  6907};

} // namespace

CFBDASC::CFBDASC() : COperationBox(kAscRow)
{
    // The placeholder text counts as set; the destination does not.
    SetOperandFlag(0, 0);
}

// The text is what lies between the first and the last blank, so blanks
// inside it and those that filled it survive.
void CFBDASC::LoadFromStatement(const std::string& statement)
{
    SetPulse(false);
    Set32Bit(false);
    const std::size_t first = statement.find(' ');
    const std::size_t last = statement.rfind(' ');
    if (first == std::string::npos) {
        m_strLeftOperand[0].clear();
        m_strRightOperand[0].clear();
    } else {
        m_strLeftOperand[0] = statement.substr(first + 1, last - first - (last > first ? 1 : 0));
        m_strRightOperand[0] = statement.substr(last + 1);
    }
    SetOperandFlag(0, 0);
    SetOperandFlag(100, 0);
}

bool CFBDASC::BuildStatement(std::string& statement) const
{
    std::string text = m_strLeftOperand[0].substr(0, kTextLength);
    text.resize(kTextLength, ' ');
    statement = m_strName + " " + text + " " + m_strRightOperand[0];
    return CStatementMemory::IsValid(statement);
}

bool CFBDASC::Check()
{
    std::string statement;
    if (GetOperandFlag(0) != 0 || !BuildStatement(statement)) {
        return FailCheck(*this, kMsgStatementRejected);
    }
    return CheckFirstInput(*this);
}

// The text is no element: only the destination counts.
void CFBDASC::CollectOperandUsage(std::vector<OperandUsage>& usage) const
{
    if (GetOperandFlag(100) == 0) {
        AddOperandUsage(usage, m_strRightOperand[0], m_b32Bit != 0 ? 32 : 16);
    }
}

int32_t CFBDASC::ComputeWidth()
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const DrawFont font = context.GetOperandFont();
    const int32_t text = context.MeasureText(font, m_strLeftOperand[0]).cx;
    m_nLeftLabelWidth = text == 0 ? 15 : text + 3;
    int32_t destination = context.MeasureText(font, m_strRightOperand[0]).cx;
    if (destination != 0 && ShowsValues()) {
        destination = std::max(destination, context.MeasureText(font, m_b32Bit != 0 ? "ABCDEFGHJK" : "ABCDE").cx);
    }
    m_nRightLabelWidth = destination == 0 ? 15 : destination + 3;
    m_nWidth = m_nLeftLabelWidth + kBareWidth + m_nRightLabelWidth;
    return m_nWidth;
}

// The text has no value to show; the destination has.
std::string CFBDASC::OperandValue(int32_t position, const std::string& operand) const
{
    return position == 0 ? std::string() : COperationBox::OperandValue(position, operand);
}
