// The program-flow executors: jumps, subroutine calls and returns, the
// step ladder (STL, RET and the step transfer of OUT and SET), FOR loops,
// the program ends FEND and END, and the jump block JCS and JCR. They move
// the line index; the scan goes on after the line they leave it at.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"

namespace {

// Open subroutine calls and nested FOR loops a program may have at once;
// beyond them the PLC stops, as for a statement it cannot run.
constexpr size_t kCallDepthLimit = 64;
constexpr int32_t kForDepthLimit = 16;

bool BeginsWith(const std::string& text, std::string_view prefix, size_t longerThan)
{
    return text.size() > longerThan && text.starts_with(prefix);
}

int32_t LastLine(const SimulatorState& state) { return static_cast<int32_t>(state.m_statements.size()) - 1; }

} // namespace

int32_t CPlcSimulator::ExecCJ(ExecCall& call)
{
    if ((call.pulse != 0 && PreviousCondition(call) != 0) || call.condition == 0) {
        return kExecDone;
    }
    const CStatement& statement = call.statement;
    if (statement.refs.empty()) {
        return kExecMissingOperand;
    }
    int32_t label = 0;
    if (!Read(statement.refs[0], kAccess16, label)) {
        return kExecOperandError;
    }
    SimulatorState& state = m_pFrame->m_sim;
    for (const LabelLine& entry : state.m_pLabels) {
        if (entry.number == label) {
            if (call.kind != 0) {
                if (state.m_callStack.size() >= kCallDepthLimit) {
                    return kExecMissingOperand;
                }
                state.m_callStack.push_back(*call.line);
            }
            *call.line = entry.line;
            return kExecDone;
        }
    }
    return kExecLabelMissing;
}

int32_t CPlcSimulator::ExecSRET(ExecCall& call)
{
    std::vector<int32_t>& calls = m_pFrame->m_sim.m_callStack;
    if (calls.empty()) {
        return kExecSretWithoutCall;
    }
    *call.line = calls.back();
    calls.pop_back();
    return kExecDone;
}

int32_t CPlcSimulator::ExecSTL(ExecCall& call)
{
    SimulatorState& state = m_pFrame->m_sim;
    state.m_bStepActive = 1;
    const CStatement& statement = call.statement;
    if (statement.refs.empty()) {
        return kExecMissingOperand;
    }
    int32_t step = 0;
    if (!Read(statement.refs[0], kAccessBit, step)) {
        return kExecOperandError;
    }
    const int32_t line = *call.line;
    bool skip = false;
    if (step != 0) {
        call.condition = 1;
        state.m_nCurrentStep = line;
        // A group of STLs in a row joins parallel branches: all its steps must be on.
        const bool continuesGroup = line > 0 && static_cast<size_t>(line) <= state.m_lines.size() &&
                                    BeginsWith(state.m_lines[static_cast<size_t>(line - 1)].text, "STL", 3);
        if (continuesGroup) {
            skip = state.m_bStepState == 0;
        } else {
            state.m_bStepState = 1;
        }
    } else {
        // A step that just went off runs its body once more, condition off.
        call.condition = 0;
        state.m_bStepState = 0;
        skip = PreviousCondition(call) != 1;
    }
    if (skip) {
        const std::vector<LabelLine>& steps = state.m_stepLines;
        for (size_t k = 0; k + 1 < steps.size(); ++k) {
            if (steps[k].number == statement.refs[0].number && steps[k].line >= line) {
                *call.line = steps[k + 1].line - 1;
                break;
            }
        }
    }
    return kExecDone;
}

int32_t CPlcSimulator::TransferStep(ExecCall& call, bool setTarget)
{
    SimulatorState& state = m_pFrame->m_sim;
    if (setTarget && !Write(call.statement.refs[0], 1, kAccessBit)) {
        return kExecOperandError;
    }
    // Leave the open step group: every STL in a row up to the current one.
    if (state.m_nCurrentStep < 0 || state.m_nCurrentStep == *call.line) {
        return kExecDone;
    }
    for (int32_t line = state.m_nCurrentStep; line >= 0 && static_cast<size_t>(line) < state.m_statements.size();
         --line) {
        const CStatement& stl = state.m_statements[static_cast<size_t>(line)];
        if (!BeginsWith(stl.text, "STL", 4)) {
            break;
        }
        if (stl.refs.empty()) {
            return kExecMissingOperand;
        }
        if (!Write(stl.refs[0], 0, kAccessBit)) {
            return kExecOperandError;
        }
    }
    return kExecDone;
}

int32_t CPlcSimulator::ExecRET(ExecCall&)
{
    SimulatorState& state = m_pFrame->m_sim;
    state.m_bStepActive = 0;
    state.m_nCurrentStep = -1;
    return kExecDone;
}

int32_t CPlcSimulator::ExecFOR(ExecCall& call)
{
    const CStatement& statement = call.statement;
    if (statement.refs.empty()) {
        return kExecMissingOperand;
    }
    int32_t count = 0;
    if (!Read(statement.refs[0], kAccess16, count)) {
        return kExecOperandError;
    }
    count = sim::Signed16(count);
    SimulatorState& state = m_pFrame->m_sim;
    const int32_t forLine = *call.line;
    int32_t nextLine = -1;
    for (int32_t line = forLine + 1, depth = 1; line >= 0 && static_cast<size_t>(line) < state.m_lines.size(); ++line) {
        const std::string& text = state.m_lines[static_cast<size_t>(line)].text;
        depth += BeginsWith(text, "FOR", 3) ? 1 : BeginsWith(text, "NEXT", 0) ? -1 : 0;
        if (depth == 0) {
            nextLine = line;
            break;
        }
    }
    if (nextLine < 0) {
        return kExecForWithoutNext;
    }
    // A body that jumps back to its own FOR nests without end: bound it.
    if (state.m_nForDepth >= kForDepthLimit) {
        return kExecMissingOperand;
    }
    ++state.m_nForDepth;
    int32_t result = kExecDone;
    for (int32_t pass = 0; pass < count && result == kExecDone; ++pass) {
        for (int32_t line = forLine + 1; line >= 0 && line < nextLine; ++line) {
            if (CMainFrameState::IsStoppingResult(
                    m_pFrame->ExecuteStatement(state.m_statements[static_cast<size_t>(line)], &line))) {
                // The statement's own relays are applied; the scan ends once.
                result = kExecMissingOperand;
                break;
            }
        }
    }
    --state.m_nForDepth;
    *call.line = nextLine;
    return result;
}

int32_t CPlcSimulator::ExecEND(ExecCall& call)
{
    *call.line = LastLine(m_pFrame->m_sim);
    return kExecDone;
}

int32_t CPlcSimulator::ExecJCS(ExecCall& call)
{
    if (call.condition == 0) {
        return kExecDone;
    }
    const SimulatorState& state = m_pFrame->m_sim;
    for (int32_t line = *call.line + 1; line >= 0 && static_cast<size_t>(line) < state.m_lines.size(); ++line) {
        if (state.m_lines[static_cast<size_t>(line)].text == "JCR") {
            *call.line = line;
            return kExecDone;
        }
    }
    *call.line = LastLine(state);
    return kExecDone;
}

int32_t CPlcSimulator::ExecJCR(ExecCall&) { return kExecDone; }

std::span<const DispatchRow> FlowDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    constexpr int32_t kJump = 0;
    constexpr int32_t kCall = 1;
    static constexpr DispatchRow kRows[] = {
        {"CJ", "CJ", F::J, 0, 0, kJump, &S::ExecCJ},         {"CJP", "CJ", F::J, 0, 1, kJump, &S::ExecCJ},
        {"CALL", "CALL", F::J, 0, 0, kCall, &S::ExecCJ},     {"CALLP", "CALL", F::J, 0, 1, kCall, &S::ExecCJ},
        {"SRET", "SRET", F::S, 0, 0, 0, &S::ExecSRET},       {"STL", "STL", F::T, 0, 0, 0, &S::ExecSTL},
        {"RET", "RET", F::S, 0, 0, 0, &S::ExecRET},          {"FOR", "FOR", F::S, 0, 0, 0, &S::ExecFOR},
        {"FEND", "FEND", F::S, 0, 0, 0, &S::ExecEND},        {"END", "END", F::S, 0, 0, 0, &S::ExecEND},
        {"JCS", "JCS", F::C, 0, 0, 0, &S::ExecJCS},          {"JCR", "JCR", F::S, 0, 0, 0, &S::ExecJCR},
    };
    return kRows;
}
