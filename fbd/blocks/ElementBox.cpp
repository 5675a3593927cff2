// The element boxes' contact and coil forms, find, usage, record, width
// and drawing, and the rows of the letters X, Y, M, S, T and C.

#include "fbd/blocks/ElementBox.h"

#include "fbd/FbdLinks.h"
#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/FamilyBox.h"

#include <algorithm>
#include <array>

namespace {

constexpr RecordInt kModeOnly[] = {RecordInt::kContactMode};
constexpr RecordInt kInvertedAndMode[] = {RecordInt::kInverted, RecordInt::kContactMode};

// class, letter, type id, new name, preset, 32-bit from, palette code,
// record integers, comment kept, coil, inverted coil, coil found.
constexpr ElementBoxRow kInputRow{"CFBDX000", 'X', kFbdTypeX, "X000", false, 0, 6101, kModeOnly, false, false};
constexpr ElementBoxRow kOutputRow{"CFBDY000", 'Y', kFbdTypeY, "Y000", false, 0, 6102, kInvertedAndMode,
                                   true, true, true, true};
constexpr ElementBoxRow kRelayRow{"CFBDM0", 'M', kFbdTypeM, "M0", false, 0, 6103, kInvertedAndMode,
                                  true, true, true, true};
constexpr ElementBoxRow kStepRow{"CFBDS0", 'S', kFbdTypeS, "S0", false, 0, 6104, kModeOnly, true, true, false, true};
constexpr ElementBoxRow kTimerRow{"CFBDT0", 'T', kFbdTypeT, "T0", true, 0, 6105, kModeOnly};
constexpr ElementBoxRow kCounterRow{"CFBDC0", 'C', kFbdTypeC, "C0", true, 200, 6106, kModeOnly};

constexpr int32_t kPresetPosition[] = {0};

constexpr std::array<std::string_view, 4> kLdForms = {"LD ", "LDP ", "LDI ", "LDF "};
constexpr std::array<std::string_view, 4> kAndForms = {"AND ", "ANDP ", "ANI ", "ANDF "};
constexpr std::array<std::string_view, 4> kOrForms = {"OR ", "ORP ", "ORI ", "ORF "};
// The instruction a search names for each mode.
constexpr std::array<std::string_view, 4> kFindForms = {"LD", "LDP", "LDI", "LDF"};

// The code of "OUT" in the instruction table and the preset's operand row.
constexpr int32_t kOutCode = 28;
constexpr int32_t kPresetOperand = 2;

} // namespace

const ElementBoxRow& InputBoxRow() { return kInputRow; }
const ElementBoxRow& OutputBoxRow() { return kOutputRow; }
const ElementBoxRow& RelayBoxRow() { return kRelayRow; }
const ElementBoxRow& StepBoxRow() { return kStepRow; }
const ElementBoxRow& TimerBoxRow() { return kTimerRow; }
const ElementBoxRow& CounterBoxRow() { return kCounterRow; }

CFBDElementBox::CFBDElementBox(const ElementBoxRow& row) : m_row(row)
{
    m_nTypeId = row.typeId;
    m_nContactMode = 0;
    m_bInvertedOutput = 0;
    m_strName = std::string(row.defaultName);
    InitVariantFlags();
    SetHeight(true);
    if (row.hasPreset) {
        // The preset column is measured once the box knows its role.
        m_nLeftLabelWidth = 0;
        m_strLeftOperand[0] = kUnsetOperand;
    } else {
        // No preset column: the bare label columns.
        m_nLeftLabelWidth = 15;
        m_nWidth = 15 + kBareWidth + 15;
    }
}

std::string CFBDElementBox::GetElement() const { return GetBaseName(*this); }

std::string CFBDElementBox::ContactForm(const std::array<std::string_view, 4>& forms) const
{
    const bool known = m_nContactMode >= 0 && m_nContactMode < 4;
    const std::string_view form = forms[known ? static_cast<std::size_t>(m_nContactMode) : 0];
    const std::string_view element = BaseNameView(*this);
    std::string statement;
    statement.reserve(form.size() + element.size());
    statement.append(form).append(element);
    return statement;
}

std::string CFBDElementBox::GetLDStatement() const { return ContactForm(kLdForms); }

std::string CFBDElementBox::GetANDStatement() const { return ContactForm(kAndForms); }

std::string CFBDElementBox::GetORStatement() const { return ContactForm(kOrForms); }

std::string_view CFBDElementBox::CoilMnemonic() const { return IsInvertedCoil() ? "OUTI" : "OUT"; }

std::string CFBDElementBox::GetCoilStatement() const
{
    const std::string_view mnemonic = CoilMnemonic();
    const std::string_view element = BaseNameView(*this);
    const std::string_view preset = m_row.hasPreset ? std::string_view(m_strLeftOperand[0]) : std::string_view();
    std::string statement;
    statement.reserve(mnemonic.size() + element.size() + preset.size() + 2);
    statement.append(mnemonic).append(" ").append(element);
    if (m_row.hasPreset) {
        statement.append(" ").append(preset);
    }
    return statement;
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
    if (m_row.hasPreset) {
        SetPreset(source->GetPreset());
    }
    m_pInput = source->m_pInput;
    if (m_pInput != nullptr) {
        std::replace(m_pInput->m_outputs.begin(), m_pInput->m_outputs.end(), other, static_cast<CFBDBlock*>(this));
    }
    m_bInvertedOutput = source->m_bInvertedOutput;
    m_strComment = source->GetComment();
}

void CFBDElementBox::GetOperandSpec(int32_t& code, int32_t& operandNumber, int32_t) const
{
    // Only the preset is an operand to check.
    if (m_row.hasPreset) {
        code = kOutCode;
        operandNumber = kPresetOperand;
    }
}

bool CFBDElementBox::Matches(const std::string& text, bool instruction) const
{
    if (instruction) {
        // A search for the coil's form finds the coils that write it; timer
        // and counter coils are found by their element only.
        if (m_row.coilFound && m_pInput != nullptr && text == CoilMnemonic()) {
            return true;
        }
        return !m_outputs.empty() && m_nContactMode >= 0 && m_nContactMode < 4 &&
               text == kFindForms[static_cast<std::size_t>(m_nContactMode)];
    }
    if (m_row.hasPreset) {
        return OperandsMatchElement(*this, {GetPreset(), GetElement()}, text);
    }
    return OperandsMatchElement(*this, {GetElement()}, text);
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
        // A contact: the preset is not looked at. An input element, which
        // is never a coil, misses its successor; another box is unconnected.
        return !m_outputs.empty() || FailCheck(*this, m_row.hasCoil ? kMsgUnconnectedBox : kMsgNoOutput);
    }
    if (!CStatementMemory::IsValid(GetCoilStatement())) {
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
    return PlanContactChain(plan, *this, GetLDStatement(), call);
}

// --- Record and operands ---------------------------------------------------------------------

std::span<const int32_t> CFBDElementBox::RecordPositions() const
{
    return m_row.hasPreset ? std::span<const int32_t>(kPresetPosition) : std::span<const int32_t>();
}

bool CFBDElementBox::Load(CByteReader& reader)
{
    if (!LoadRecord(reader, m_row.recordInts, RecordPositions(), m_row.storesComment)) {
        return false;
    }
    if (!m_row.storesComment) {
        m_strComment.clear();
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

bool CFBDElementBox::Save(CByteWriter& writer) const
{
    return SaveRecord(writer, m_row.recordInts, RecordPositions(), m_row.storesComment);
}

std::string CFBDElementBox::GetOperand(int32_t position) const
{
    return position == 0 ? GetPreset() : std::string();
}

void CFBDElementBox::SetOperand(const std::string& text, int32_t position)
{
    if (m_row.hasPreset && position == 0) {
        m_strLeftOperand[0] = text;
    }
}

// --- Geometry and drawing --------------------------------------------------------------------

bool CFBDElementBox::HitTestOperand(DrawPoint point, DrawPoint& editorAt, int32_t& editorWidth,
                                    int32_t& position) const
{
    // The preset shows, and is edited, on a coil only.
    return m_row.hasPreset && m_pInput != nullptr &&
           HitTestLeftLabel(*this, GetPreset(), point, editorAt, editorWidth, position);
}

DrawPoint CFBDElementBox::GetInputPinPos() const
{
    return m_row.hasCoil ? LeftLabelInputPin(*this) : CFBDBlock::GetInputPinPos();
}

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
    // A box without a preset has no operand row below its pin row.
    m_nHeight = m_row.hasPreset ? LeftLabelHeight(commentsShown) : LeftLabelHeight(commentsShown) - 30;
    return m_nHeight;
}

bool CFBDElementBox::DrawState(CDrawContext& dc, const LabelBoxFrame& frame)
{
    const IFbdBlockContext& context = ActiveFbdBlockContext();
    const int32_t bx = frame.bx;
    const int32_t top = frame.top;
    const int32_t h = frame.h;
    m_strElementValue = FormatMonitorValue(GetElement(), true);
    if (m_strElementValue.empty()) {
        return false;
    }
    const bool on = m_strElementValue != "0";
    const DrawColor before = dc.SetTextColor(on ? Rgb(0, 0, 255) : context.GetUnsetOperandColor());
    dc.SelectFont(context.GetNameFont());
    dc.DrawText({bx, top + 3 * h / 5, bx + kBoxWidth, top + h}, on ? "ON" : "OFF",
                kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
    if (m_row.hasPreset) {
        // A timer or counter also shows its current value.
        m_strElementValue = FormatMonitorValue(GetElement(), false);
        dc.SelectFont(context.GetOperandFont());
        dc.SetTextColor(context.GetMonitorValueColor());
        dc.DrawText({bx, top + h / 7, bx + kBoxWidth, top + h}, m_strElementValue,
                    kDrawTextCenter | kDrawTextVCenter | kDrawTextSingleLine);
    }
    dc.SetTextColor(before);
    return on;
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

    // The on-state pen wins over the selected one.
    DrawPen outline = m_bSelected != 0 ? context.GetSelectedBoxPen() : context.GetBoxPen();
    if (values && DrawState(dc, frame)) {
        outline = context.GetOnStatePen();
    }
    const InputSide side = !m_row.hasCoil ? InputSide::kNone : IsInvertedCoil() ? InputSide::kInverted : InputSide::kStub;
    DrawLeftLabelBox(dc, *this, frame, outline, side);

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
    dc.DrawText({bx + 30, top, bx + 58, frame.PinBandBottom()}, "OUT",
                kDrawTextRight | kDrawTextVCenter | kDrawTextSingleLine);

    if (m_row.hasPreset && m_pInput != nullptr) {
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
