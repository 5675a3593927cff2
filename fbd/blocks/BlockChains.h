#pragma once
// What the chain emitters of every block family share: the plan their steps
// queue lines and calls on, the branch-stack rule, the check messages and
// the walks along first inputs.
//
// An emission runs as steps: a block's step (CFBDBlock::PlanIL for a chain
// start, CFBDBlock::PlanChainIL for a block inside a chain) queues its lines
// and the steps of further blocks, and the plan runs the queue in order on
// a stack of its own. A step met again while it is still running, which
// only a loop of links from a damaged file makes, is passed over.

#include "fbd/blocks/FBDBlock.h"
#include "fbd/blocks/OpenSet.h"
#include "program/BooleanParser.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The check messages of the blocks.
inline constexpr int32_t kMsgStatementRejected = 62875;
inline constexpr int32_t kMsgNoInput = 62876;
inline constexpr int32_t kMsgNoOutput = 62877;
inline constexpr int32_t kMsgUnconnectedBox = 62878;
inline constexpr int32_t kMsgLinkLoop = 62886;

std::string LoadBlockMessage(int32_t id);
// Sets the block's error to the message and returns false.
bool FailCheck(CFBDBlock& block, int32_t id);
// The first input is linked and the first inputs run in no circle; else
// the block's error says which.
bool CheckFirstInput(CFBDBlock& block);
// Whether one of the operand texts is the element or holds it, or the
// block's operands occupy it.
bool OperandsMatchElement(const CFBDBlock& block, std::initializer_list<std::string> operands,
                          const std::string& element);

// The gates, and with them the inverter: the blocks that open a branch.
// The emitters ask about every block they pass, so these stand here.
inline bool IsGate(const CFBDBlock& block) { return block.m_nTypeId == kFbdTypeAnd || block.m_nTypeId == kFbdTypeOr; }
inline bool OpensBranch(const CFBDBlock& block) { return IsGate(block) || block.m_nTypeId == kFbdTypeInv; }
// Type 224 and up: compare contacts, element boxes, gates, other boxes.
inline bool IsContactOrLater(const CFBDBlock& block) { return block.m_nTypeId >= kFbdFirstContactTypeId; }

// The statement's line with its step count.
IlLine StatementLine(const std::string& text);

// While one lives, the statement services' answers on this thread come
// from a memory per statement text: a compile asks about every statement
// twice (its block's check, then its line's steps), a large unit holds the
// same statements again and again, and the next compile asks about nearly
// the same ones; each asking parses the statement. The first question asks
// both at once. The memory stays on the thread from one compile to the
// next while the codec's restricted set stays as it was; MATH statements,
// whose expansion follows the open project's model, are asked each time.
// Without one living, each call asks.
class CStatementMemory {
public:
    CStatementMemory();
    ~CStatementMemory();
    CStatementMemory(const CStatementMemory&) = delete;
    CStatementMemory& operator=(const CStatementMemory&) = delete;

    static bool IsValid(const std::string& statement);
    static int32_t StepCount(const std::string& statement);

private:
    static StatementFacts FactsOf(const std::string& statement);
};

// The list a step writes to, the block the emission stops at and whether
// only direct outputs count.
struct EmitCall {
    IlLines* lines = nullptr;
    const CFBDBlock* stop = nullptr;
    bool directOnly = false;
};

// Where a chain step reports that it left work behind: one cell of a set
// that the step's caller reads once the step has run (the plan's own, or
// the caller's); none for a caller that does not ask.
struct EmitFlag {
    std::vector<char>* cells = nullptr;
    std::size_t index = 0;

    void Set(bool on) const;
    bool Get() const;
};

class CEmitPlan {
public:
    // One queued piece of work; the plan's own business.
    struct Action;

    CEmitPlan();
    ~CEmitPlan();
    CEmitPlan(const CEmitPlan&) = delete;
    CEmitPlan& operator=(const CEmitPlan&) = delete;

    void Line(const EmitCall& call, std::string text);
    // The comment line of a block; nothing for an empty comment.
    void Comment(const EmitCall& call, const std::string& comment);
    void Start(CFBDBlock& block, const EmitCall& call);
    void Chain(CFBDBlock& block, const EmitCall& call, const EmitFlag& flag);
    // Each target's chain in order with the stack lines before it: none
    // before the first gate, "MPS" before a first gate that is not the last
    // target, then "MRD" before every further target but the last and
    // "MPP" before the last. `any` is set when one of them left work (a
    // lone target sets it itself); without `any`, the plan's cells from the
    // one returned on hold each target's flag once they have run.
    std::size_t Branches(std::span<CFBDBlock* const> targets, const EmitCall& call, const EmitFlag& any);
    // A new chain start at each target whose cell, from `firstCell` on, is set.
    void Deferred(std::span<CFBDBlock* const> targets, std::size_t firstCell, const EmitCall& call);
    // The blocks a chain walks next: the outputs alone when only direct
    // ones count, else the output tree. Valid until the next call.
    std::span<CFBDBlock* const> Targets(const CFBDBlock& block, bool directOnly);
    // A list of the plan's own for a rung, empty, living as long as the plan.
    IlLines& Rung();
    // The lines of `rung`, once filled, put at the front of `into`.
    void InsertFront(IlLines& rung, IlLines* into);

    // Runs a block's step and everything it queues; returns the step's result.
    static bool RunStart(CFBDBlock& block, const EmitCall& call);
    static bool RunChain(CFBDBlock& block, const EmitCall& call, const EmitFlag& flag);
    // The same for a step that is no block's own.
    template <class Step>
    static bool Run(Step step)
    {
        CEmitPlan plan;
        const bool result = step(plan);
        plan.Drain();
        return result;
    }

private:
    struct Active;
    static std::vector<std::unique_ptr<Active>>& SpareActive();
    static std::unique_ptr<Active> TakeActive();

    bool Execute(Action& action);
    void Drain();
    void Queue(const Action& action);
    // A line goes straight to its list while nothing queued by the running
    // step stands before it: it would be written next anyway.
    void Write(const EmitCall& call, int32_t steps, int32_t kind, std::string&& text);

    // The plan's memory, taken from its thread's spares; the three lists
    // below live in it.
    std::unique_ptr<Active> m_active;
    std::vector<Action>& m_queued;
    std::vector<Action>& m_stack;
    std::vector<char>& m_cells;  // the branches' flags, for as long as the plan runs
};

// The step of a contact starting a chain: nothing when it is the stop
// block (false) or has no outputs; else its first line, the branches of
// its targets, then a new start at each target that left work behind.
bool PlanContactChain(CEmitPlan& plan, const CFBDBlock& block, const std::string& firstLine, const EmitCall& call);

// Follows the first inputs from `from` while `go` holds for the block
// reached; Brent's loop test ends the walk on a circle and says so through
// `looped`. Returns the block the walk ended on.
template <class Go>
CFBDBlock* FollowFirstInputs(CFBDBlock* from, Go go, bool& looped)
{
    looped = false;
    CFBDBlock* at = from;
    CFBDBlock* mark = from;
    std::size_t power = 1;
    std::size_t length = 0;
    while (at != nullptr && at->m_pInput != nullptr && go(*at)) {
        at = at->m_pInput;
        if (at == mark) {
            looped = true;
            return at;
        }
        if (++length == power) {
            mark = at;
            power *= 2;
            length = 0;
        }
    }
    return at;
}

// Whether following the first inputs from `from` meets `block` or runs in
// a circle; bounded and without memory.
bool FirstInputsLoop(const CFBDBlock* from, const CFBDBlock& block);
// FirstInputsLoop from the block's own first input: whether its first
// inputs run in a circle.
bool FirstInputsLoopOf(const CFBDBlock& block);

// While one lives, FirstInputsLoopOf remembers on this thread which of
// `blocks` have first inputs that end at a chain start, so that the checks
// of all the blocks of a network walk each chain once. Each block's index
// must be its place among `blocks` and the links must not change
// meanwhile; a block held elsewhere is walked past, not remembered.
class CFirstInputsMemory {
public:
    explicit CFirstInputsMemory(std::span<const std::unique_ptr<CFBDBlock>> blocks);
    ~CFirstInputsMemory();
    CFirstInputsMemory(const CFirstInputsMemory&) = delete;
    CFirstInputsMemory& operator=(const CFirstInputsMemory&) = delete;

    bool Loops(const CFBDBlock& block);

private:
    // The block's place among the blocks; -1 for one not held there.
    int32_t PlaceOf(const CFBDBlock& block) const;

    std::span<const std::unique_ptr<CFBDBlock>> m_blocks;
    std::vector<uint8_t> m_rooted;  // by place
    std::vector<uint32_t> m_path;
    CFirstInputsMemory* m_previous;
};
