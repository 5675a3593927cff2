// The logic of the rungs: the branch stack (MPS, MRD, MPP) over the unit, and
// the contact blocks that LD-type statements open and ORB, ANB and outputs
// close.

#include "program/BooleanChecker.h"

#include "program/InstructionTables.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr size_t kMaxOpenBranches = 8;
constexpr int32_t kMaxOpenBlocks = 8;

enum class Statement { Load, Or, And, Orb, Anb, Push, Read, Pop, Output, Control, Other };

Statement Classify(std::string_view mnemonic)
{
    static constexpr std::string_view kLoads[] = {
        "LD", "LDI", "LDP", "LDF", "LD>", "LD<", "LD=", "LD>=", "LD<=", "LD<>",
        "DLD>", "DLD<", "DLD=", "DLD>=", "DLD<=", "DLD<>"};
    static constexpr std::string_view kOrs[] = {
        "OR", "ORI", "OR>", "OR<", "OR=", "OR>=", "OR<=", "OR<>",
        "DOR=", "DOR<", "DOR>", "DOR<=", "DOR>=", "DOR<>"};
    static constexpr std::string_view kAnds[] = {
        "AND", "ANI", "AND>", "AND<", "AND=", "AND>=", "AND<=", "AND<>",
        "DAND=", "DAND<", "DAND>", "DAND<=", "DAND>=", "DAND<>"};
    const auto within = [mnemonic](const auto& group) {
        return std::find(std::begin(group), std::end(group), mnemonic) != std::end(group);
    };
    if (within(kLoads))
        return Statement::Load;
    if (within(kOrs))
        return Statement::Or;
    if (within(kAnds))
        return Statement::And;
    if (mnemonic == "ORB")
        return Statement::Orb;
    if (mnemonic == "ANB")
        return Statement::Anb;
    if (mnemonic == "MPS")
        return Statement::Push;
    if (mnemonic == "MRD")
        return Statement::Read;
    if (mnemonic == "MPP")
        return Statement::Pop;

    // ANDP, ORP, INV and the like change no count; END, NOP and labels are
    // neither outputs nor control statements.
    switch (GetLadderSymbol(mnemonic)) {
    case kLadderCoil:
    case kLadderCoilNot:
        return Statement::Output;
    case kLadderBox:
    case kLadderStatement:
        return IsControlMnemonic(mnemonic) ? Statement::Control : Statement::Output;
    default:
        return Statement::Other;
    }
}

} // namespace

void CBooleanChecker::CheckBranchStack()
{
    std::vector<int32_t> open;
    for (int32_t line = 0; line < LineCount(); ++line) {
        const std::string_view mnemonic = Mnemonic(line);
        if (mnemonic == "MPS") {
            if (open.size() < kMaxOpenBranches)
                open.push_back(line);
            else
                AddError(kIlBranchStack, line);
        } else if (mnemonic == "MPP") {
            if (open.empty())
                AddError(kIlBranchStack, line);
            else
                open.pop_back();
        } else if (mnemonic == "MRD") {
            if (open.empty())
                AddError(kIlBranchStack, line);
        }
    }
    ReportOpenLines(open, kIlBranchStack);
}

void CBooleanChecker::CheckContactStructure()
{
    // Only the number of open blocks decides anything.
    int32_t open = 0;
    // The rung's outputs have been reached: set by outputs and STL.
    bool coil = false;
    // The statement before was an output, so an AND or ANB may go on with
    // the same condition.
    bool continuation = false;
    int32_t lastExamined = -1;  // the instruction line before the current one

    for (int32_t line = 0; line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view mnemonic = Mnemonic(line);
        const auto report = [this, line] { AddError(kIlContactStructure, line); };
        const auto continueCondition = [&] {
            if (!continuation)
                return false;
            continuation = false;
            ++open;
            return true;
        };
        bool endsWalk = false;

        switch (Classify(mnemonic)) {
        case Statement::Load:
            if (open > kMaxOpenBlocks)
                report();
            coil = false;
            ++open;
            break;
        case Statement::Or:
            if (open == 0)
                report();
            break;
        case Statement::And:
            if (open == 0 && !continueCondition())
                report();
            break;
        case Statement::Orb:
            if (open == 0)
                report();
            else
                --open;  // two blocks become one
            break;
        case Statement::Anb:
            if (open == 0)
                report();
            else if (--open == 0 && !continueCondition())
                report();
            break;
        case Statement::Push:
            if (!(open == 1 || (open == 0 && coil))) {
                report();
                endsWalk = true;
            }
            break;
        case Statement::Read:
        case Statement::Pop:
            if (open > 0) {
                report();
                endsWalk = true;
            } else {
                ++open;
            }
            break;
        case Statement::Output:
            if (open > 1 || (open == 0 && !coil))
                report();  // blocks not merged, or an output without condition
            if (open > 0)
                --open;
            coil = true;
            continuation = true;
            break;
        case Statement::Control:
            continuation = false;
            coil = mnemonic == "STL";
            if (open > 0)
                report();
            break;
        case Statement::Other:
            break;
        }
        if (endsWalk)
            break;
        if (open > 0 && IsLabelLine(line))
            report();
        lastExamined = line;
    }

    // Blocks left open are reported at the last statement examined: the last
    // instruction line, or the one before the statement that ended the walk.
    if (open > 0 && lastExamined >= 0)
        AddError(kIlContactStructure, lastExamined);
}
