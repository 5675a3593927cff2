// Executors of the basic instructions: contacts and their edge forms, the
// block and stack instructions, bit outputs, SET and RST, pulses, the
// master controls, and MOV.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"

namespace {

// Contact kinds of the LD, AND and OR families.
enum : int32_t {
    // The values travel in the sixth column of the dispatch rows and arrive as call.kind, so one
    // executor serves the four forms of a family.
    kContactPlain = 0,
    // The two edge kinds are the ones for which ReadContact fetches a previous value; a new edge
    // kind has to be added to its test too.
    kContactRise = 1,
    kContactFall = 2,
    kContactNot = 3,
};

// Whether a contact passes: v the bit, p its value at the end of the
// previous scan. The plain and negated forms compare with 0 and 1 exactly.
bool ContactPasses(int32_t kind, int32_t v, int32_t p, bool series)
{
    // The series flag matters just for a value other than 0 or 1. With v = 2 a plain and a negated
    // contact both pass in series, and both fail in parallel.
    switch (kind) {
    case kContactRise:
        return v == 1 && p == 0;
    case kContactFall:
        return v == 0 && p == 1;
    case kContactNot:
        return series ? v != 1 : v == 0;
    default:
        return series ? v != 0 : v == 1;
    }
}

// The MC level of an "Nn" operand; -1 when it is not one.
int32_t NestingLevel(const std::string& operand)
{
    // A lone "N" is refused here, so at least one digit follows the letter when the loop starts.
    if (operand.size() < 2 || operand[0] != 'N') {
        return -1;
    }
    int32_t level = 0;
    for (size_t i = 1; i < operand.size(); ++i) {
        // The size is tested before the next digit is added, so level stays at 10009 or below and
        // cannot overflow however long the text is.
        if (operand[i] < '0' || operand[i] > '9' || level > 1000) {
            return -1;
        }
        // For "N12" level goes 0, 1, 12.
        level = level * 10 + (operand[i] - '0');
    }
    return level;
}

// Returns a reference into the frame's state, so what the executors change through it lasts beyond
// the call. The frame pointer must be set, since it is followed without a test.
SimulatorState& State(CPlcSimulator& sim) { return sim.m_pFrame->m_sim; }

} // namespace

// Shared first half of LD, AND and OR: fetches the bit and, for edges, its earlier value. The two
// outputs are meaningful only with kExecDone; the callers leave the accumulator alone on any other
// result.
int32_t CPlcSimulator::ReadContact(const ExecCall& call, int32_t& value, int32_t& previous) const
{
    if (call.statement.refs.empty()) {
        return kExecMissingOperand;
    }
    const OperandRef& operand = call.statement.refs[0];
    if (!Read(operand, kAccessBit, value)) {
        return kExecOperandError;
    }
    // Plain and negated contacts do not look at the previous value, so they get 0 without a
    // lookup.
    previous = call.kind == kContactRise || call.kind == kContactFall ? ReadPreviousBit(operand) : 0;
    return kExecDone;
}

// Starts a new logic block. The accumulator is a stack of eight one-bit results with the current
// one in bit 0, and LD pushes onto it.
int32_t CPlcSimulator::ExecLD(ExecCall& call)
{
    int32_t value = 0;
    int32_t previous = 0;
    const int32_t result = ReadContact(call, value, previous);
    if (result != kExecDone) {
        return result;
    }
    const bool on = call.kind == kContactPlain ? value != 0 : ContactPasses(call.kind, value, previous, true);
    uint8_t& accumulator = State(*this).m_accumulator;
    // Shifting left keeps the older results above the new one: 00000101 with a passing contact
    // becomes 00001011. The cast drops the oldest bit, so a ninth nested LD loses the first
    // result.
    accumulator = static_cast<uint8_t>((accumulator << 1) | (on ? 1 : 0));
    return kExecDone;
}

// Series contact: a contact that does not pass clears bit 0, and one that passes leaves it as it
// was. The blocks waiting in the higher bits are not touched.
int32_t CPlcSimulator::ExecAND(ExecCall& call)
{
    int32_t value = 0;
    int32_t previous = 0;
    const int32_t result = ReadContact(call, value, previous);
    if (result == kExecDone && !ContactPasses(call.kind, value, previous, true)) {
        State(*this).m_accumulator &= 0xFE;
    }
    return result;
}

// Parallel contact, the mirror of ExecAND: a passing contact sets bit 0 and a failing one changes
// nothing.
int32_t CPlcSimulator::ExecOR(ExecCall& call)
{
    int32_t value = 0;
    int32_t previous = 0;
    const int32_t result = ReadContact(call, value, previous);
    if (result == kExecDone && ContactPasses(call.kind, value, previous, false)) {
        State(*this).m_accumulator |= 0x01;
    }
    return result;
}

// Joins the two newest blocks in series. Bit 0 is the later block and bit 1 the earlier one; the
// shift removes one level and a 0 enters at the top.
int32_t CPlcSimulator::ExecANB(ExecCall&)
{
    uint8_t& accumulator = State(*this).m_accumulator;
    const uint8_t old = accumulator;
    // After the shift the earlier block sits in bit 0, and the mask clears it if the later block
    // was off. From 110 the shift gives 011 and the mask 0xFE makes it 010.
    accumulator = static_cast<uint8_t>((old >> 1) & ((old & 1) != 0 ? 0xFF : 0xFE));
    return kExecDone;
}

// Joins the two newest blocks in parallel and, like ANB, leaves one level fewer.
int32_t CPlcSimulator::ExecORB(ExecCall&)
{
    uint8_t& accumulator = State(*this).m_accumulator;
    const uint8_t old = accumulator;
    // The old bit 0 is put back over the shifted value: 101 becomes 010, then 011.
    accumulator = static_cast<uint8_t>((old >> 1) | (old & 1));
    return kExecDone;
}

// Saves the whole accumulator, waiting blocks included, so that a branch can change it and MRD or
// MPP can bring it back. A full stack is reported before anything is pushed.
int32_t CPlcSimulator::ExecMPS(ExecCall&)
{
    SimulatorState& state = State(*this);
    if (state.m_mpsStack.size() >= SimulatorState::kMpsDepth) {
        return kExecMpsOverflow;
    }
    state.m_mpsStack.push_back(state.m_accumulator);
    return kExecDone;
}

// Restores the accumulator from the newest saved value and keeps that value for further branches.
// On an empty stack the accumulator stays as it is.
int32_t CPlcSimulator::ExecMRD(ExecCall&)
{
    SimulatorState& state = State(*this);
    if (state.m_mpsStack.empty()) {
        return kExecMpsEmpty;
    }
    state.m_accumulator = static_cast<uint8_t>(state.m_mpsStack.back());
    return kExecDone;
}

// Last branch of an MPS: reads as MRD does, then drops the entry. The entry is popped only after a
// successful read, since pop_back on an empty stack is undefined.
int32_t CPlcSimulator::ExecMPP(ExecCall& call)
{
    const int32_t result = ExecMRD(call);
    if (result == kExecDone) {
        State(*this).m_mpsStack.pop_back();
    }
    return result;
}

// Puts the opposite of the call's condition into bit 0 and keeps the other seven bits. With the
// accumulator at 011 and the condition on, the result is 010.
int32_t CPlcSimulator::ExecINV(ExecCall& call)
{
    uint8_t& accumulator = State(*this).m_accumulator;
    accumulator = static_cast<uint8_t>((accumulator & 0xFE) | (call.condition != 0 ? 0 : 1));
    return kExecDone;
}

// Drives a coil from the condition. The kind of operand is settled first: timers and counters have
// executors of their own, an S within an active step is a transfer, and whatever is left is a
// plain bit.
int32_t CPlcSimulator::ExecOUT(ExecCall& call)
{
    if (call.statement.refs.empty()) {
        return kExecMissingOperand;
    }
    const OperandRef& operand = call.statement.refs[0];
    // The form is tested along with the letter, so an operand of another form that carries a T is
    // not handed to the timer.
    if (operand.form == OperandRef::Form::kElement && operand.letter == 'T') {
        return ExecTimerCoil(call);
    }
    if (operand.form == OperandRef::Form::kElement && operand.letter == 'C') {
        return ExecCounterCoil(call);
    }
    // With no step active an S falls through to the plain write below and behaves like an ordinary
    // bit.
    if (operand.letter == 'S' && State(*this).m_bStepActive != 0) {
        // A step transfer; with M8040 on, steps stay where they are.
        return call.condition == 0 || ReadBit('M', 8040) ? kExecDone : TransferStep(call, true);
    }
    // The bit is written with the condition off as well, and that write of 0 is what sets OUT
    // apart from SET.
    return Write(call.statement.refs[0], call.condition != 0 ? 1 : 0, kAccessBit) ? kExecDone : kExecOperandError;
}

// Writes the opposite of the condition. Unlike ExecOUT it has no special path for T, C or S: the
// first operand goes straight to a bit write.
int32_t CPlcSimulator::ExecOUTI(ExecCall& call)
{
    if (call.statement.refs.empty()) {
        return kExecOperandError;
    }
    return Write(call.statement.refs[0], call.condition != 0 ? 0 : 1, kAccessBit) ? kExecDone : kExecOperandError;
}

// Turns a bit on and leaves it on: with the condition off nothing is written. That test comes
// first, so an idle SET without an operand reports no error.
int32_t CPlcSimulator::ExecSET(ExecCall& call)
{
    if (call.condition == 0) {
        return kExecDone;
    }
    if (call.statement.refs.empty()) {
        return kExecMissingOperand;
    }
    if (call.statement.refs[0].letter == 'S' && State(*this).m_bStepActive != 0) {
        // M8040 reaches TransferStep as a false flag here, while ExecOUT skips the call altogether
        // when M8040 is on.
        return TransferStep(call, !ReadBit('M', 8040));
    }
    return Write(call.statement.refs[0], 1, kAccessBit) ? kExecDone : kExecOperandError;
}

// Clears an element when the condition is on. The letter decides what has to go back to 0: a bit,
// a word, or both the value and the contact.
int32_t CPlcSimulator::ExecRST(ExecCall& call)
{
    if (call.condition == 0) {
        return kExecDone;
    }
    if (call.statement.refs.empty()) {
        return kExecMissingOperand;
    }
    const OperandRef& operand = call.statement.refs[0];
    bool written = true;
    switch (operand.letter) {
    case 'X': case 'Y': case 'M': case 'S':
        written = Write(operand, 0, kAccessBit);
        break;
    case 'D': case 'V': case 'Z':
        written = Write(operand, 0, kAccess16);
        break;
    // A timer has a current value and a contact. The value is cleared first, and if that write
    // fails the contact is not written.
    case 'T':
        written = Write(operand, 0, kAccess16) && Write(operand, 0, kAccessBit);
        break;
    case 'C':
        // Counters from number 200 up hold 32 bits: C199 is cleared at 16 bits and C200 at 32, so
        // that no upper half is left behind.
        written = Write(operand, 0, operand.number < 200 ? kAccess16 : kAccess32) && Write(operand, 0, kAccessBit);
        break;
    // An operand with another letter is left unwritten and the call still reports kExecDone.
    default:
        break;
    }
    return written ? kExecDone : kExecOperandError;
}

// Turns the bit on for the call in which the condition rises. It must also run with the condition
// off or steady, because those calls write the 0 that ends the pulse: conditions 0, 1, 1 give 0,
// 1, 0.
int32_t CPlcSimulator::ExecPLS(ExecCall& call)
{
    if (call.statement.refs.empty()) {
        return kExecMissingOperand;
    }
    const bool pulse = call.condition != 0 && PreviousCondition(call) == 0;
    return Write(call.statement.refs[0], pulse ? 1 : 0, kAccessBit) ? kExecDone : kExecOperandError;
}

// The falling-edge twin of ExecPLS: conditions 1, 0, 0 give 1 on the second call and 0 on the
// third.
int32_t CPlcSimulator::ExecPLF(ExecCall& call)
{
    if (call.statement.refs.empty()) {
        return kExecMissingOperand;
    }
    const bool pulse = call.condition == 0 && PreviousCondition(call) == 1;
    return Write(call.statement.refs[0], pulse ? 1 : 0, kAccessBit) ? kExecDone : kExecOperandError;
}

// Opens a master control level. Its stack holds the level and condition that were in force
// outside, which ExecMCR puts back.
int32_t CPlcSimulator::ExecMC(ExecCall& call)
{
    const CStatement& statement = call.statement;
    if (statement.operands.size() < 2) {
        return kExecMissingOperand;
    }
    SimulatorState& state = State(*this);
    const int32_t level = NestingLevel(statement.operands[0]);
    if (level < 0) {
        return kExecOperandError;
    }
    // Levels open one at a time: at level 0 only N1 is accepted, and N0 or N2 is a nesting error.
    if (level != state.m_nMcLevel + 1) {
        return kExecMcNesting;
    }
    // The coil is written before the level changes, so a refused operand leaves the nesting as it
    // was.
    if (!Write(statement.refs[1], call.condition != 0 ? 1 : 0, kAccessBit)) {
        return kExecOperandError;
    }
    // The old level and condition must be saved before the two assignments below replace them.
    state.m_mcStack.push_back({state.m_nMcLevel, state.m_bMc});
    state.m_nMcLevel = level;
    state.m_bMc = call.condition != 0 ? 1 : 0;
    return kExecDone;
}

// Closes a level together with the levels still open inside it, and returns to the state outside.
// A level deeper than the current one is refused.
int32_t CPlcSimulator::ExecMCR(ExecCall& call)
{
    const CStatement& statement = call.statement;
    if (statement.operands.empty()) {
        return kExecMissingOperand;
    }
    SimulatorState& state = State(*this);
    const int32_t level = NestingLevel(statement.operands[0]);
    if (level < 0) {
        return kExecOperandError;
    }
    // The search runs on a copy, so a nesting error found halfway leaves the real stack and level
    // unchanged.
    std::vector<McStackEntry> stack = state.m_mcStack;
    if (level > state.m_nMcLevel || stack.empty()) {
        return kExecMcNesting;
    }
    if (level < state.m_nMcLevel) {
        // Close the inner levels first; the entry saved by MC N(level+1)
        // lies just above the one MC Nlevel saved.
        while (!stack.empty() && stack.back().level > level) {
            stack.pop_back();
        }
        // With saved levels -1, 0, 1 and current level 2, MCR N0 has dropped the 1 by now. The 0
        // on top was saved by MC N1 and goes next; the -1 saved by MC N0 must still lie below it,
        // hence the size of two.
        if (stack.size() < 2 || stack.back().level != level) {
            return kExecMcNesting;
        }
        stack.pop_back();
    }
    // When the current level itself is closed, the block above is skipped and the top entry is
    // already the right one.
    const McStackEntry saved = stack.back();
    stack.pop_back();
    state.m_mcStack = std::move(stack);
    state.m_nMcLevel = saved.level;
    state.m_bMc = static_cast<uint8_t>(saved.condition != 0 ? 1 : 0);
    return kExecDone;
}

// Stores the condition in a single flag. There is no stack as for MC, so a second SMCS simply
// replaces the first.
int32_t CPlcSimulator::ExecSMCS(ExecCall& call)
{
    State(*this).m_bSmcs = call.condition != 0 ? 1 : 0;
    return kExecDone;
}

// Puts the flag at 1, the value an SMCS with its condition on also gives.
int32_t CPlcSimulator::ExecSMCR(ExecCall&)
{
    State(*this).m_bSmcs = 1;
    return kExecDone;
}

// Copies operand 0 to operand 1 for the four MOV rows. If the read fails the write is not tried,
// so the target keeps its value.
int32_t CPlcSimulator::ExecMOV(ExecCall& call)
{
    return RunApplied(call, 2, [](CAppliedStatement& op) {
        int32_t value = 0;
        return op.Read(0, value) && op.Write(1, value);
    });
}

// Table that ties each mnemonic to its executor. Several mnemonics may share one method and differ
// in the numeric columns alone.
std::span<const DispatchRow> BasicDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // The array must be static because the returned span only points at it. The edge contacts such
    // as LDP are told apart by their kind and keep 0 in the fifth column, whereas MOVP and DMOVP
    // have 1 there; the fourth column is 1 for DMOV and DMOVP.
    static constexpr DispatchRow kRows[] = {
        {"LD", "LD", F::L, 0, 0, kContactPlain, &S::ExecLD},
        {"LDP", "LD", F::L, 0, 0, kContactRise, &S::ExecLD},
        {"LDF", "LD", F::L, 0, 0, kContactFall, &S::ExecLD},
        {"LDI", "LD", F::L, 0, 0, kContactNot, &S::ExecLD},
        {"AND", "AND", F::S, 0, 0, kContactPlain, &S::ExecAND},
        {"ANDP", "AND", F::S, 0, 0, kContactRise, &S::ExecAND},
        {"ANDF", "AND", F::S, 0, 0, kContactFall, &S::ExecAND},
        {"ANI", "AND", F::S, 0, 0, kContactNot, &S::ExecAND},
        {"OR", "OR", F::S, 0, 0, kContactPlain, &S::ExecOR},
        {"ORP", "OR", F::S, 0, 0, kContactRise, &S::ExecOR},
        {"ORF", "OR", F::S, 0, 0, kContactFall, &S::ExecOR},
        {"ORI", "OR", F::S, 0, 0, kContactNot, &S::ExecOR},
        {"ANB", "ANB", F::S, 0, 0, 0, &S::ExecANB},
        {"ORB", "ORB", F::S, 0, 0, 0, &S::ExecORB},
        {"MPS", "MPS", F::S, 0, 0, 0, &S::ExecMPS},
        {"MRD", "MRD", F::S, 0, 0, 0, &S::ExecMRD},
        {"MPP", "MPP", F::S, 0, 0, 0, &S::ExecMPP},
        {"INV", "INV", F::C, 0, 0, 0, &S::ExecINV},
        {"OUT", "OUT", F::C, 0, 0, 0, &S::ExecOUT},
        {"OUTI", "OUTI", F::C, 0, 0, 0, &S::ExecOUTI},
        {"SET", "SET", F::C, 0, 0, 0, &S::ExecSET},
        {"RST", "RST", F::C, 0, 0, 0, &S::ExecRST},
        {"PLS", "PLS", F::C, 0, 0, 0, &S::ExecPLS},
        {"PLF", "PLF", F::C, 0, 0, 0, &S::ExecPLF},
        {"MC", "MC", F::C, 0, 0, 0, &S::ExecMC},
        {"MCR", "MCR", F::S, 0, 0, 0, &S::ExecMCR},
        {"SMCS", "SMCS", F::C, 0, 0, 0, &S::ExecSMCS},
        {"SMCR", "SMCR", F::S, 0, 0, 0, &S::ExecSMCR},
        {"MOV", "MOV", F::W, 0, 0, 0, &S::ExecMOV},
        {"DMOV", "MOV", F::W, 1, 0, 0, &S::ExecMOV},
        {"MOVP", "MOV", F::W, 0, 1, 0, &S::ExecMOV},
        {"DMOVP", "MOV", F::W, 1, 1, 0, &S::ExecMOV},
    };
    return kRows;
}
