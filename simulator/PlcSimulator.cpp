/*
 * Parses statement text into operands and gives the executors their access to the frame's working
 * memory. Calls that take text parse it and end in the same element reader and writer as calls on
 * parsed operands, so the model's ranges are passed along in both cases. CAppliedStatement then
 * decides, before an applied instruction does its own part, whether it runs at all. The memory and
 * the recorded conditions belong to the frame, so m_pFrame must be set before any access to
 * elements.
 */
#include "simulator/PlcSimulator.h"

#include "app/MainFrameState.h"
#include "platform/CodePage.h"
#include "program/TextHelpers.h"


// --- Statements -----------------------------------------------------------

CStatement CStatement::Make(std::string text)
{
    // The operands and refs lists grow together, so refs[i] is always the parse of operands[i].
    // "MOV D0 D10" gives the mnemonic MOV and the operands D0 and D10. The mnemonic is cut from
    // the untrimmed text, which must therefore start with it; text without a blank is all
    // mnemonic.
    CStatement statement;
    statement.text = std::move(text);
    const size_t blank = statement.text.find(' ');
    statement.mnemonic = statement.text.substr(0, blank);
    const std::vector<std::string> tokens = SplitAtBlanks(TrimWhiteSpace(statement.text));
    for (size_t i = 1; i < tokens.size(); ++i) {
        statement.operands.emplace_back(TrimWhiteSpace(tokens[i]));
        statement.refs.push_back(ParseOperand(statement.operands.back()));
    }
    statement.row = FindDispatchRow(statement.mnemonic);
    if (statement.row != nullptr && statement.row->form == ArgForm::L) {
        // A load takes the element the tokenizer splits off: an index after it is not applied.
        std::vector<std::string> pieces;
        CMainFrameState::TokenizeStatement(statement.text, pieces);
        // Keeps piece 1 alone. The two limits hold the range inside the list, so fewer than two
        // pieces leave no operand instead of running past the end.
        statement.operands.assign(pieces.begin() + std::min<size_t>(1, pieces.size()),
                                  pieces.begin() + std::min<size_t>(2, pieces.size()));
        statement.refs.clear();
        for (const std::string& operand : statement.operands) {
            statement.refs.push_back(ParseOperand(operand));
        }
    }
    return statement;
}

// --- Element access -------------------------------------------------------

const PlcMemoryImage& CPlcSimulator::Image() const { return m_pFrame->m_plcImage; }
PlcMemoryImage& CPlcSimulator::Image() { return m_pFrame->m_plcImage; }
bool CPlcSimulator::IsJqx() const { return m_pFrame->m_bJQXModel.load(std::memory_order_relaxed) != 0; }

bool CPlcSimulator::Read(const OperandRef& operand, int32_t width, int32_t& value) const
{
    return CElementReader(Image(), IsJqx()).Read(operand, width, value);
}

bool CPlcSimulator::Write(const OperandRef& operand, int32_t value, int32_t width)
{
    return CElementWriter(Image(), IsJqx()).Write(operand, value, width);
}

bool CPlcSimulator::ReadBit(char letter, int32_t number) const
{
    int32_t value = 0;
    return CElementReader(Image(), IsJqx()).ReadElement(letter, number, kAccessBit, value) && value != 0;
}

void CPlcSimulator::WriteBit(char letter, int32_t number, bool on)
{
    CElementWriter(Image(), IsJqx()).WriteElement(letter, number, on ? 1 : 0, kAccessBit);
}

int32_t CPlcSimulator::ReadPreviousBit(const OperandRef& operand) const
{
    if (operand.form != OperandRef::Form::kElement) {
        return 0;
    }
    return CElementReader(Image(), IsJqx()).ReadPreviousBit(operand.letter, operand.number);
}

int32_t CPlcSimulator::ReadOperand(const std::string& operand, int32_t* value, int32_t width) const
{
    return Read(ParseOperand(operand), width, *value) ? 1 : 0;
}

int32_t CPlcSimulator::WriteOperand(const std::string& operand, int32_t value, int32_t width)
{
    return Write(ParseOperand(TrimWhiteSpace(operand)), value, width) ? 1 : 0;
}

int32_t CPlcSimulator::ReadElement(const std::string& kind, int32_t number, int32_t* value, int32_t width) const
{
    const CElementReader reader(Image(), IsJqx());
    if (width == kAccessGroup) {
        // The number shifts the group's start and not its size: K2M0 with number 8 becomes K2M8.
        // An indexed group, or text that is no group, returns 0.
        OperandRef group = ParseOperand(kind);
        if (group.form != OperandRef::Form::kGroup || group.IsIndexed()) {
            return 0;
        }
        group.number += number;
        return reader.Read(group, kAccess16, *value) ? 1 : 0;
    }
    return kind.size() == 1 && reader.ReadElement(kind[0], number, width, *value) ? 1 : 0;
}

int32_t CPlcSimulator::WriteElement(const std::string& kind, int32_t number, int32_t value, int32_t width)
{
    CElementWriter writer(Image(), IsJqx());
    if (width == kAccessGroup) {
        OperandRef group = ParseOperand(kind);
        if (group.form != OperandRef::Form::kGroup || group.IsIndexed()) {
            return 0;
        }
        group.number += number;
        return writer.Write(group, value, kAccess16) ? 1 : 0;
    }
    return kind.size() == 1 && writer.WriteElement(kind[0], number, value, width) ? 1 : 0;
}

int32_t CPlcSimulator::ReadPreviousBit(const std::string& operand) const
{
    return ReadPreviousBit(ParseOperand(platform::ToUpperAscii(TrimWhiteSpace(operand))));
}

int32_t CPlcSimulator::GetOperandText(const std::string& statement, std::string* operand, int32_t index)
{
    const std::vector<std::string> tokens = SplitAtBlanks(TrimWhiteSpace(statement));
    if (index < 0 || static_cast<size_t>(index) >= tokens.size()) {
        return 0;
    }
    operand->assign(TrimWhiteSpace(tokens[static_cast<size_t>(index)]));
    return 1;
}

// --- Shared helpers -------------------------------------------------------

bool CPlcSimulator::ReadRow(const OperandRef& first, int32_t count, int32_t width, std::vector<int32_t>& values) const
{
    // Sized before the first read, so after a failure the elements not reached are 0. A count of 0
    // or less gives an empty list and succeeds.
    values.assign(static_cast<size_t>(std::max(count, 0)), 0);
    for (int32_t i = 0; i < count; ++i) {
        if (!Read(first.Next(i), width, values[static_cast<size_t>(i)])) {
            return false;
        }
    }
    return true;
}

bool CPlcSimulator::WriteRow(const OperandRef& first, const std::vector<int32_t>& values, int32_t width)
{
    for (size_t i = 0; i < values.size(); ++i) {
        if (!Write(first.Next(static_cast<int32_t>(i)), values[i], width)) {
            return false;
        }
    }
    return true;
}

std::string CPlcSimulator::NextElement(const std::string& operand)
{
    const OperandRef parsed = ParseOperand(operand);
    return parsed.IsValid() ? FormatOperand(parsed.Next()) : operand;
}

int32_t CPlcSimulator::ToBcd(int32_t value)
{
    // Taken as unsigned, a negative value becomes larger than 99999999 and is refused by the same
    // test.
    auto rest = static_cast<uint32_t>(value);
    if (rest > 99999999) {
        return 1;
    }
    uint32_t bcd = 0;
    // Peels decimal digits from the right, four bits apart: 25 puts 5 at shift 0 and 2 at shift 4,
    // giving 0x25. Eight digits fill the 32 bits exactly.
    for (int shift = 0; rest != 0; shift += 4, rest /= 10) {
        bcd |= (rest % 10) << shift;
    }
    return static_cast<int32_t>(bcd);
}

int32_t CPlcSimulator::FromBcd(int32_t value)
{
    // Unsigned, so the right shift brings in zeros and the loop ends even with the top bit set.
    // 0x25 gives 5 * 1 + 2 * 10 = 25.
    auto rest = static_cast<uint32_t>(value);
    int64_t number = 0;
    int64_t scale = 1;
    for (; rest != 0; rest >>= 4, scale *= 10) {
        const uint32_t digit = rest & 0xF;
        if (digit > 9) {
            return -1;
        }
        number += digit * scale;
    }
    return static_cast<int32_t>(number);
}

// --- The applied-instruction skeleton ------------------------------------

bool CPlcSimulator::CheckValue(bool acceptable)
{
    // Only ever switches the relay on; an acceptable value does not clear an earlier error.
    if (!acceptable) {
        WriteBit('M', 8067, true);
    }
    return acceptable;
}

int32_t CPlcSimulator::PreviousCondition(const ExecCall& call) const
{
    // ExecuteStatement records a condition only after the executor returns, so during the call the
    // record still holds the one from the line's last run. Ask before moving *call.line, or
    // another line's record is read.
    const std::vector<int32_t>& record = m_pFrame->m_sim.m_prevConditions;
    const int32_t line = *call.line;
    return line >= 0 && static_cast<size_t>(line) < record.size() ? record[static_cast<size_t>(line)] : 0;
}

CAppliedStatement::CAppliedStatement(CPlcSimulator& sim, const ExecCall& call, size_t operandCount)
    : m_sim(sim), m_call(call), m_nWidth(call.dword != 0 ? kAccess32 : kAccess16)
{
    // A pulse form acts on a rise only: previous 0 and now 1 goes on, previous 1 returns with
    // kExecDone. The operand count is tested after the condition, so a statement with a missing
    // operand stops the PLC only when it would really have run.
    if (call.pulse != 0 && sim.PreviousCondition(call) != 0) {
        return;
    }
    if (call.condition == 0) {
        return;
    }
    if (call.statement.operands.size() < operandCount) {
        m_nResult = kExecMissingOperand;
        return;
    }
    // Reached only with at least operandCount operands, which lets the executor index them below
    // that count without testing again.
    m_bReady = true;
}
