// The element boxes' contact and coil forms, find, usage, record, width
// and drawing; the counter box is the row of the letter C.

#include "fbd/blocks/ElementBox.h"

#include "fbd/FbdLinks.h"
#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/FamilyBox.h"
#include "program/BooleanParser.h"

#include <algorithm>
#include <array>

namespace {

constexpr ElementBoxRow kCounterRow{"CFBDC0", 'C', kFbdTypeC, "C0", true, 200, 6106};

constexpr RecordInt kRecordInts[] = {RecordInt::kContactMode};
constexpr int32_t kRecordPositions[] = {0};

constexpr std::array<std::string_view, 4> kLdForms = {"LD ", "LDP ", "LDI ", "LDF "};
constexpr std::array<std::string_view, 4> kAndForms = {"AND ", "ANDP ", "ANI ", "ANDF "};
constexpr std::array<std::string_view, 4> kOrForms = {"OR ", "ORP ", "ORI ", "ORF "};
// The instruction a search names for each mode.
constexpr std::array<std::string_view, 4> kFindForms = {"LD", "LDP", "LDI", "LDF"};

// The code of "OUT" in the instruction table and the preset's operand row.
constexpr int32_t kOutCode = 28;
constexpr int32_t kPresetOperand = 2;

} // namespace

const ElementBoxRow& CounterBoxRow() { return kCounterRow; }

CFBDElementBox::CFBDElementBox(const ElementBoxRow& row) : m_row(row)
{
    m_nTypeId = row.typeId;
    m_nContactMode = 0;
    m_strName = std::string(row.defaultName);
    m_nLeftLabelWidth = 0;
    m_nHeight = 150;
    InitVariantFlags();
    m_strLeftOperand[0] = kUnsetOperand;
}

std::string CFBDElementBox::GetElement() const { return GetBaseName(*this); }

std::string CFBDElementBox::ContactForm(const std::array<std::string_view, 4>& forms) const
{
    const bool known = m_nContactMode >= 0 && m_nContactMode < 4;
    return std::string(forms[known ? static_cast<std::size_t>(m_nContactMode) : 0]) + GetElement();
}

std::string CFBDElementBox::GetLDStatement() const { return ContactForm(kLdForms); }

std::string CFBDElementBox::GetANDStatement() const { return ContactForm(kAndForms); }

std::string CFBDElementBox::GetORStatement() const { return ContactForm(kOrForms); }

std::string CFBDElementBox::GetCoilStatement() const
{
    return "OUT " + GetElement() + (m_row.hasPreset ? " " + GetPreset() : std::string());
}

bool CFBDElementBox::HoldsWideValue() const
{
    const std::string element = GetElement();
    int64_t number = 0;
    for (std::size_t k = 1; k < element.size() && element[k] >= '0' && element[k] <= '9'; ++k) {
        // Far past any element number; the cap keeps a long text from overflowing.
        number = std::min<int64_t>(number * 10 + (element[k] - '0'), int64_t{1} << 40);
    }
    return m_row.wideFrom != 0 && number >= m_row.wideFrom;
}

// --- Find, usage, replace ---------------------------------------------------------------

void CFBDElementBox::GetUsedElements(NameList& named, NameList& covered) const
{
    if (m_row.hasPreset && GetOperandFlag(0) == 0 && m_pInput != nullptr) {
        AddOperandElements(GetPreset(), named, covered);
    }
    // The element itself, without the suffix of an edge mode.
    AddOperandElements(GetElement(), named, covered);
}

void CFBDElementBox::ReplaceBlock(CFBDBlock* other)
{
    auto* source = dynamic_cast<CFBDElementBox*>(other);
    if (source == nullptr || source == this) {
        return;
    }
    m_strLeftOperand[0] = source->GetPreset();
    m_pInput = source->m_pInput;
    if (m_pInput != nullptr) {
        std::replace(m_pInput->m_outputs.begin(), m_pInput->m_outputs.end(), other, static_cast<CFBDBlock*>(this));
    }
    m_bInvertedOutput = source->m_bInvertedOutput;
    m_strComment = source->GetComment();
}

void CFBDElementBox::GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t) const
{
    code = kOutCode;
    operandNumber = kPresetOperand;
}

bool CFBDElementBox::Matches(const std::string& text, bool instruction) const
{
    if (instruction) {
        return !m_outputs.empty() && m_nContactMode >= 0 && m_nContactMode < 4 &&
               text == kFindForms[static_cast<std::size_t>(m_nContactMode)];
    }
    return OperandsMatchElement(*this, {GetPreset(), GetElement()}, text);
}

void CFBDElementBox::CollectOperandUsage(std::vector<OperandUsage>& usage) const
{
    if (m_row.hasPreset && GetOperandFlag(0) == 0) {
        AddOperandUsage(usage, GetPreset(), 16);
    }
    AddOperandUsage(usage, GetElement(), 0);
    if (m_row.hasPreset) {
        AddOperandUsage(usage, GetElement(), HoldsWideValue() ? 32 : 16);
    }
}

// --- Check and emission -------------------------------------------------------------------

bool CFBDElementBox::Check()
{
    if (m_pInput == nullptr) {
        // A contact: the preset is not looked at.
        return !m_outputs.empty() || FailCheck(*this, kMsgUnconnectedBox);
    }
    if (!CBooleanParser::GetInstance()->IsValidStatement(GetCoilStatement())) {
        return FailCheck(*this, kMsgStatementRejected);
    }
    return CheckFirstInput(*this);
}

// The coil: its lines whatever the stop block, and the contact's chain
// left to the deferred pass of the caller.
bool CFBDElementBox::PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain)
{
    plan.Line(call, GetCoilStatement());
    plan.Comment(call, m_strComment);
    continueChain.Set(false);
    if (call.stop == this) {
        return false;
    }
    continueChain.Set(!m_outputs.empty());
    return true;
}

bool CFBDElementBox::PlanIL(CEmitPlan& plan, const EmitCall& call)
{
    if (call.stop == this) {
        return false;
    }
    if (!m_outputs.empty()) {
        PlanContactChain(plan, *this, GetLDStatement(), call);
    }
    return true;
}

// --- Record and operands ---------------------------------------------------------------------

bool CFBDElementBox::Load(CByteReader& reader)
{
    if (!LoadRecord(reader, kRecordInts, kRecordPositions)) {
        return false;
    }
    // The flags follow the stored mode; an unknown mode keeps the constructor's.
    switch (m_nContactMode) {
    case 0:
    case 2:
        m_bPulse = m_bFallingEdge = m_b32Bit = 0;
        break;
    case 1:
        m_bPulse = 1;
        m_bFallingEdge = m_b32Bit = 0;
        break;
    case 3:
        m_bFallingEdge = 1;
        m_bPulse = m_b32Bit = 0;
        break;
    default:
        break;
    }
    return true;
}

bool CFBDElementBox::Save(CByteWriter& writer) const { return SaveRecord(writer, kRecordInts, kRecordPositions); }

std::string CFBDElementBox::GetOperand(int32_t position) const
{
    return position == 0 ? GetPreset() : std::string();
}

void CFBDElementBox::SetOperand(const std::string& text, int32_t position)
{
    if (position == 0) {
        m_strLeftOperand[0] = text;
    }
}

// --- Geometry and drawing --------------------------------------------------------------------

bool CFBDElementBox::HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth,
                                    int32_t& position) const
{
    return HitTestLeftLabel(*this, GetPreset(), point, editorAt, editorWidth, position);
}

DrawPoint CFBDElementBox::GetInputPinPos() const { return LeftLabelInputPin(*this); }

DrawPoint CFBDElementBox::GetOutputPinPos() const
{
    const DrawPoint in = LeftLabelInputPin(*this);
    return {in.x + 89, in.y};
}

int32_t CFBDElementBox::ComputeWidth()
{
    // Only a coil shows its preset.
    const std::string column = m_pInput != nullptr ? GetPreset() : std::string();
    m_nLeftLabelWidth = LeftLabelWidth(column, 7, ShowsValues(), m_b32Bit != 0);
    m_nWidth = m_nLeftLabelWidth + 105;
    return m_nWidth;
}

int32_t CFBDElementBox::SetHeight(bool commentsShown)
{
    m_nHeight = LeftLabelHeight(commentsShown);
    return m_nHeight;
}

void CFBDElementBox::Draw(CDrawContext& dc)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const bool shown = context.ShowComments();
    const bool values = ShowsValues();
    CDrawStateGuard guard(dc);
    BeginBlockDraw(dc);
    ComputeWidth();
    const LabelBoxFrame frame = LeftLabelFrame(*this, shown);
    const int32_t bx = frame.bx;
    const int32_t top = frame.top;
    const int32_t h = frame.h;

    DrawPen outline = m_bSelected != 0 ? context.GetSelectedBoxPen() : context.GetBoxPen();
    if (values) {
        m_strElementValue = FormatMonitorValue(GetElement(), true);
        const bool off = m_strElementValue == "0";
        const DrawColor before = dc.SetTextColor(off ? context.GetUnsetOperandColor() : Rgb(0, 0, 255));
        if (!off) {
            outline = context.GetOnStatePen();
        }
        dc.SelectFont(context.GetNameFont());
        dc.DrawText({bx, top + 3 * h / 5, bx + kBoxWidth, top + h}, off ? "OFF" : "ON",
                    kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
        m_strElementValue = FormatMonitorValue(GetElement(), false);
        dc.SelectFont(context.GetOperandFont());
        dc.SetTextColor(context.GetMonitorValueColor());
        dc.DrawText({bx, top + h / 7, bx + kBoxWidth, top + h}, m_strElementValue,
                    kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
        dc.SetTextColor(before);
    }
    DrawLeftLabelBox(dc, *this, frame, outline);

    const int32_t py = frame.PinRow();
    dc.SelectPen(context.GetBoxPen());
    if (m_nContactMode == 2) {
        dc.Line(bx + 67, py, bx + 75, py);
        dc.SelectPen(context.GetContactPen());
        dc.Ellipse({bx + 61, py - 3, bx + 68, py + 3});
    } else {
        dc.Line(bx + kBoxWidth, py, bx + 75, py);
    }
    dc.SelectFont(context.GetPinLabelFont());
    dc.DrawText({bx + 30, top, bx + 58, top + 2 * h / 3}, "OUT",
                kDrawTextRight | kDrawTextVCenter | kDrawTextSingleLine);

    if (m_pInput != nullptr) {
        const std::string preset = GetPreset();
        DrawLeftOperand(dc, *this, frame, preset, preset == kUnsetOperand || GetOperandFlag(0) != 0);
        if (values) {
            m_strLeftValue[0] = FormatMonitorValue(preset, false);
            const DrawColor before = dc.SetTextColor(context.GetMonitorValueColor());
            const int32_t row = top + 5 * h / 6;
            dc.DrawText({m_nX, row - 10, m_nX + m_nLeftLabelWidth, row + 10}, m_strLeftValue[0],
                        kDrawTextRight | kDrawTextVCenter | kDrawTextSingleLine);
            dc.SetTextColor(before);
        }
    }
    if (shown) {
        DrawComment(dc, bx - 26, m_nY);
    }
}
