// MCR, FOR and STL: statement, check, lines, record, label and drawing.

#include "fbd/blocks/FlowBoxes.h"

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/FamilyBox.h"

namespace {

// Gives the boxes with one operand beside them their whole behaviour, with what sets the kinds
// apart kept in a table row. The operand at position 0 is the shared state: a statement, the
// editor or a record fills it, and BuildStatement joins it to the name for both the check and the
// emitted line. The row decides which integers the record holds and whether driven blocks follow
// the line. Drawing and hit testing take the operand's row from the same helper, so a click lands
// where the text stands.
constexpr RecordInt kPulseOnly[] = {RecordInt::kPulse};
constexpr int32_t kOperandPositions[] = {0};
constexpr int32_t kBoxHeight = 60;

// class, type id, name, operand key, record integers, chains its outputs, palette code.
constexpr FlowBoxRow kRows[] = {
    {"CFBDFOR", 8, "FOR", 120, kPulseOnly, false, 6209},
    {"CFBDMCR", 70009, "MCR", 103, {}, false, 6110},
    {"CFBDSTL", kFbdTypeStl, "STL", 100, {}, true, 6116},
};

} // namespace

std::span<const FlowBoxRow> FlowBoxRows() { return kRows; }

// Null for an id without a row. CFlowBoxOf dereferences the result untested, so each type id it is
// used with needs a row in the table.
const FlowBoxRow* FindFlowBoxRow(int32_t typeId)
{
    for (const FlowBoxRow& row : kRows) {
        if (row.typeId == typeId) {
            return &row;
        }
    }
    return nullptr;
}

// The box keeps a reference to the row, not a copy, so the row must outlive it; those in the
// static table do.
CFBDFlowBox::CFBDFlowBox(const FlowBoxRow& row) : m_row(row)
{
    m_nTypeId = row.typeId;
    m_strName = std::string(row.mnemonic);
    m_nLeftLabelWidth = 0;
    m_nHeight = kCommentBand + kBoxHeight;
    InitVariantFlags();
    m_strLeftOperand[0] = kUnsetOperand;
}

// The first word is not looked at: the box has one form.
void CFBDFlowBox::LoadFromStatement(const std::string& statement)
{
    SetPulse(false);
    Set32Bit(false);
    // The operand is the second word, mirroring BuildStatement: "FOR K5" leaves K5 here.
    m_strLeftOperand[0] = StatementWord(statement, 2);
    // A flag left over from the previous operand would make Draw show the new one in the unset
    // colour.
    SetOperandFlag(0, 0);
}

void CFBDFlowBox::GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t) const
{
    code = m_row.code;
    operandNumber = 1;
}

bool CFBDFlowBox::Matches(const std::string& text, bool instruction) const
{
    if (instruction) {
        return m_strName == text;
    }
    return OperandsMatchElement(*this, {m_strLeftOperand[0]}, text);
}

// Nothing is wired into the box: only the statement counts.
bool CFBDFlowBox::Check()
{
    std::string statement;
    return BuildStatement(statement) || FailCheck(*this, kMsgStatementRejected);
}

bool CFBDFlowBox::PlanIL(CEmitPlan& plan, const EmitCall& call)
{
    std::string statement;
    // The text is filled in before it is tested, so a line is planned whatever the answer;
    // refusing a statement is left to Check.
    BuildStatement(statement);
    plan.Line(call, std::move(statement));
    if (m_row.chainsOutputs) {
        // The stop block does not end a step: its chains follow its line.
        const std::span<CFBDBlock* const> targets = plan.Targets(*this, call.directOnly);
        // Branches has to run first, since Deferred needs the cell count it returns for the same
        // targets.
        const std::size_t cells = plan.Branches(targets, call, {});
        plan.Deferred(targets, cells, call);
    }
    return true;
}

// Load and Save must pass the same integers and positions, or a saved record is read back out of
// step.
bool CFBDFlowBox::Load(CByteReader& reader) { return LoadRecord(reader, m_row.recordInts, kOperandPositions); }

bool CFBDFlowBox::Save(CByteWriter& writer) const { return SaveRecord(writer, m_row.recordInts, kOperandPositions); }

std::string CFBDFlowBox::GetOperand(int32_t position) const
{
    return position == 0 ? m_strLeftOperand[0] : std::string();
}

void CFBDFlowBox::SetOperand(const std::string& text, int32_t position)
{
    if (position == 0) {
        m_strLeftOperand[0] = text;
    }
}

int32_t CFBDFlowBox::MiddleRow(bool commentsShown) const { return BoxTop(commentsShown) + kBoxHeight / 2; }

bool CFBDFlowBox::HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth, int32_t& position) const
{
    return HitTestLeftLabelAt(*this, m_strLeftOperand[0], MiddleRow(ActiveFbdBlockContext().ShowComments()), point,
                              editorAt, editorWidth, position);
}

bool CFBDFlowBox::BuildStatement(std::string& statement) const
{
    statement = m_strName + " " + m_strLeftOperand[0];
    return CStatementMemory::IsValid(statement);
}

int32_t CFBDFlowBox::SetHeight(bool commentsShown)
{
    m_nHeight = commentsShown ? kCommentBand + kBoxHeight : kBoxHeight;
    return m_nHeight;
}

void CFBDFlowBox::Draw(CDrawContext& dc)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const bool shown = context.ShowComments();
    CDrawStateGuard guard(dc);
    BeginBlockDraw(dc);
    ComputeWidth();
    const int32_t left = BoxLeft();
    const int32_t top = BoxTop(shown);
    const int32_t middle = MiddleRow(shown);
    const int32_t labelRight = m_nX + m_nLeftLabelWidth;
    dc.SelectPen(m_bSelected != 0 ? context.GetSelectedBoxPen() : context.GetBoxPen());
    dc.SelectBrush(DrawBrush::Null());
    m_rcBox = {left, top, left + kBoxWidth, top + kBoxHeight};
    dc.Rectangle(m_rcBox);
    // Selection colours the outline alone.
    dc.SelectPen(context.GetBoxPen());
    dc.DrawText({left, top, left + kBoxWidth, middle}, m_strName,
                kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
    dc.SelectPen(context.GetPinPen());
    dc.Line(left - 1, middle, labelRight, middle);

    const std::string& operand = m_strLeftOperand[0];
    // Either the placeholder text or a raised operand flag counts as unset.
    const bool unset = operand == kUnsetOperand || GetOperandFlag(0) != 0;
    const uint32_t align = kDrawTextRight | kDrawTextVCenter | kDrawTextSingleLine;
    dc.SelectFont(context.GetOperandFont());
    dc.SetTextColor(unset ? context.GetUnsetOperandColor() : context.GetOperandColor());
    dc.DrawText({m_nX, middle - 10, labelRight, middle + 10}, operand, align);
    // Emptied while no values are shown, so an old reading is not drawn again.
    m_strLeftValue[0] = ShowsValues() ? FormatMonitorValue(operand, false) : std::string();
    if (!m_strLeftValue[0].empty()) {
        // With a height of 60 this is 45 below the top: the value is centred 15 under the operand,
        // which stands at 30.
        const int32_t valueRow = top + 3 * kBoxHeight / 4;
        dc.SetTextColor(context.GetMonitorValueColor());
        dc.DrawText({m_nX, valueRow - 10, labelRight, valueRow + 10}, m_strLeftValue[0], align);
    }
    if (shown) {
        DrawComment(dc, left - 26, m_nY);
    }
}
