// The block check and the chain emitters of the base, the walks along the
// links, and what the families' emitters share with them.

#include "fbd/blocks/BlockChains.h"

#include "program/BooleanParser.h"
#include "program/ResourceTexts.h"

#include <algorithm>
#include <iterator>
#include <memory_resource>
#include <unordered_set>

struct CEmitPlan::Action {
    enum Kind : uint8_t { kLine, kStart, kChain, kEnd, kSetAny, kDeferred, kInsertFront };
    Kind kind = kLine;
    Kind endOf = kStart;  // the step an end mark closes
    EmitCall call;
    IlLine line;
    CFBDBlock* block = nullptr;
    EmitFlag flag;
    std::size_t firstCell = 0;  // the plan's cells a set-any or deferred action reads
    std::size_t cellCount = 0;
    std::size_t firstTarget = 0;  // a deferred action's targets in the plan's list
    std::shared_ptr<IlLines> rung;
};

namespace {

struct StepKey {
    const CFBDBlock* block;
    const CFBDBlock* stop;
    bool directOnly;
    int kind;
    bool operator==(const StepKey&) const = default;
};

struct StepKeyHash {
    std::size_t operator()(const StepKey& key) const
    {
        const std::hash<const void*> pointer;
        return pointer(key.block) ^ (pointer(key.stop) * 31) ^ (static_cast<std::size_t>(key.kind) << 1) ^
               static_cast<std::size_t>(key.directOnly);
    }
};

} // namespace

// The steps running now, by block, stop block, direct-only flag and kind:
// the same step met again on its own path would never end. Their entries
// come from a pool the plan keeps, so a step asks the heap for nothing;
// beside them the plan's queue, stack and branch flags.
struct CEmitPlan::Active {
    std::pmr::unsynchronized_pool_resource pool;
    std::pmr::unordered_set<StepKey, StepKeyHash> steps{&pool};
    std::vector<Action> queued;
    std::vector<Action> stack;
    std::vector<char> cells;
    std::vector<CFBDBlock*> targets;  // the deferred actions'
};

bool IsContactOrLater(const CFBDBlock& block) { return block.m_nTypeId >= kFbdFirstContactTypeId; }

std::string LoadBlockMessage(int32_t id) { return CResourceTexts::GetInstance()->LoadString(id); }

bool FailCheck(CFBDBlock& block, int32_t id)
{
    block.m_strError = LoadBlockMessage(id);
    return false;
}

bool CheckFirstInput(CFBDBlock& block)
{
    if (block.m_pInput == nullptr) {
        return FailCheck(block, kMsgNoInput);
    }
    if (FirstInputsLoopOf(block)) {
        return FailCheck(block, kMsgLinkLoop);
    }
    return true;
}

bool OperandsMatchElement(const CFBDBlock& block, std::initializer_list<std::string> operands,
                          const std::string& element)
{
    for (const std::string& operand : operands) {
        if (operand == element || OperandContainsElement(element, operand)) {
            return true;
        }
    }
    NameList named;
    NameList covered;
    block.GetUsedElements(named, covered);
    return std::find(covered.begin(), covered.end(), element) != covered.end();
}

bool IsGate(const CFBDBlock& block) { return block.m_nTypeId == kFbdTypeAnd || block.m_nTypeId == kFbdTypeOr; }

bool OpensBranch(const CFBDBlock& block) { return IsGate(block) || block.m_nTypeId == kFbdTypeInv; }

IlLine StatementLine(const std::string& text) { return {CStatementMemory::StepCount(text), kIlInstruction, text, 0}; }

namespace {

thread_local CStatementMemory* t_statementMemory = nullptr;

} // namespace

CStatementMemory::CStatementMemory() : m_previous(t_statementMemory) { t_statementMemory = this; }

CStatementMemory::~CStatementMemory() { t_statementMemory = m_previous; }

CStatementMemory::Facts* CStatementMemory::FactsOf(const std::string& statement)
{
    return t_statementMemory == nullptr ? nullptr : &t_statementMemory->m_facts[statement];
}

bool CStatementMemory::IsValid(const std::string& statement)
{
    Facts* facts = FactsOf(statement);
    if (facts == nullptr) {
        return CBooleanParser::GetInstance()->IsValidStatement(statement);
    }
    if (!facts->valid) {
        facts->valid = CBooleanParser::GetInstance()->IsValidStatement(statement);
    }
    return *facts->valid;
}

int32_t CStatementMemory::StepCount(const std::string& statement)
{
    Facts* facts = FactsOf(statement);
    if (facts == nullptr) {
        return CBooleanParser::GetInstance()->GetStepCount(statement);
    }
    if (!facts->steps) {
        facts->steps = CBooleanParser::GetInstance()->GetStepCount(statement);
    }
    return *facts->steps;
}

void EmitFlag::Set(bool on) const
{
    if (cells != nullptr) {
        (*cells)[index] = on ? 1 : 0;
    }
}

bool EmitFlag::Get() const { return cells != nullptr && (*cells)[index] != 0; }

// --- The plan ------------------------------------------------------------------------------

// A compile makes a plan for every network, and new memory each time cost
// more than the network's lines: the memory of ended plans stays on their
// thread for the next ones, unless it grew large.
std::vector<std::unique_ptr<CEmitPlan::Active>>& CEmitPlan::SpareActive()
{
    thread_local std::vector<std::unique_ptr<Active>> spare;
    return spare;
}

std::unique_ptr<CEmitPlan::Active> CEmitPlan::TakeActive()
{
    std::vector<std::unique_ptr<Active>>& spare = SpareActive();
    if (spare.empty()) {
        return std::make_unique<Active>();
    }
    std::unique_ptr<Active> active = std::move(spare.back());
    spare.pop_back();
    return active;
}

CEmitPlan::CEmitPlan()
    : m_active(TakeActive()), m_queued(m_active->queued), m_stack(m_active->stack), m_cells(m_active->cells)
{
}

CEmitPlan::~CEmitPlan()
{
    constexpr std::size_t kMostKept = 4096;
    constexpr std::size_t kMostSpares = 4;
    Active& active = *m_active;
    active.steps.clear();
    active.queued.clear();
    active.stack.clear();
    active.cells.clear();
    active.targets.clear();
    std::vector<std::unique_ptr<Active>>& spare = SpareActive();
    if (active.steps.bucket_count() <= kMostKept && active.queued.capacity() <= kMostKept &&
        active.stack.capacity() <= kMostKept && active.cells.capacity() <= kMostKept &&
        active.targets.capacity() <= kMostKept && spare.size() < kMostSpares) {
        spare.push_back(std::move(m_active));
    }
}

void CEmitPlan::Line(const EmitCall& call, const std::string& text)
{
    Action action;
    action.kind = Action::kLine;
    action.call = call;
    action.line = StatementLine(text);
    m_queued.push_back(std::move(action));
}

void CEmitPlan::Comment(const EmitCall& call, const std::string& comment)
{
    if (comment.empty()) {
        return;
    }
    Action action;
    action.kind = Action::kLine;
    action.call = call;
    action.line = {kIlCommentSteps, kIlOutputComment, "<" + comment, 0};
    m_queued.push_back(std::move(action));
}

void CEmitPlan::Start(CFBDBlock& block, const EmitCall& call)
{
    Action action;
    action.kind = Action::kStart;
    action.call = call;
    action.block = &block;
    m_queued.push_back(std::move(action));
}

void CEmitPlan::Chain(CFBDBlock& block, const EmitCall& call, const EmitFlag& flag)
{
    Action action;
    action.kind = Action::kChain;
    action.call = call;
    action.block = &block;
    action.flag = flag;
    m_queued.push_back(std::move(action));
}

std::size_t CEmitPlan::Branches(std::span<CFBDBlock* const> targets, const EmitCall& call, const EmitFlag& any)
{
    const std::size_t first = m_cells.size();
    m_cells.resize(first + targets.size(), 0);
    bool open = false;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const bool last = i + 1 == targets.size();
        if (open) {
            Line(call, last ? "MPP" : "MRD");
        } else if (OpensBranch(*targets[i]) && !last) {
            Line(call, "MPS");
            open = true;
        }
        Chain(*targets[i], call, {&m_cells, first + i});
    }
    Action action;
    action.kind = Action::kSetAny;
    action.flag = any;
    action.firstCell = first;
    action.cellCount = targets.size();
    m_queued.push_back(std::move(action));
    return first;
}

void CEmitPlan::Deferred(std::span<CFBDBlock* const> targets, std::size_t firstCell, const EmitCall& call)
{
    Action action;
    action.kind = Action::kDeferred;
    action.call = call;
    action.firstCell = firstCell;
    action.cellCount = targets.size();
    action.firstTarget = m_active->targets.size();
    m_active->targets.insert(m_active->targets.end(), targets.begin(), targets.end());
    m_queued.push_back(std::move(action));
}

void CEmitPlan::InsertFront(std::shared_ptr<IlLines> rung, IlLines* into)
{
    Action action;
    action.kind = Action::kInsertFront;
    action.call.lines = into;
    action.rung = std::move(rung);
    m_queued.push_back(std::move(action));
}

// Runs one action; for a block's step, queues what the step asks for
// behind the step's end mark. Returns the step's result.
bool CEmitPlan::Execute(Action& action)
{
    switch (action.kind) {
    case Action::kLine:
        action.call.lines->push_back(std::move(action.line));
        return true;
    case Action::kStart:
    case Action::kChain: {
        const StepKey key{action.block, action.call.stop, action.call.directOnly, static_cast<int>(action.kind)};
        if (!m_active->steps.insert(key).second) {
            return false;
        }
        const bool result = action.kind == Action::kStart
                                ? action.block->PlanIL(*this, action.call)
                                : action.block->PlanChainIL(*this, action.call, action.flag);
        Action end;
        end.kind = Action::kEnd;
        end.call = action.call;
        end.block = action.block;
        end.endOf = action.kind;
        m_stack.push_back(std::move(end));
        std::move(m_queued.rbegin(), m_queued.rend(), std::back_inserter(m_stack));
        m_queued.clear();
        return result;
    }
    case Action::kEnd: {
        m_active->steps.erase(
            StepKey{action.block, action.call.stop, action.call.directOnly, static_cast<int>(action.endOf)});
        return true;
    }
    case Action::kSetAny: {
        const auto cells = m_cells.begin() + static_cast<std::ptrdiff_t>(action.firstCell);
        action.flag.Set(std::find(cells, cells + static_cast<std::ptrdiff_t>(action.cellCount), 1) !=
                        cells + static_cast<std::ptrdiff_t>(action.cellCount));
        return true;
    }
    case Action::kDeferred:
        for (std::size_t i = action.cellCount; i-- > 0;) {
            if (m_cells[action.firstCell + i] != 0) {
                Action start;
                start.kind = Action::kStart;
                start.call = action.call;
                start.block = m_active->targets[action.firstTarget + i];
                m_stack.push_back(std::move(start));
            }
        }
        return true;
    case Action::kInsertFront:
        action.call.lines->insert(action.call.lines->begin(), action.rung->begin(), action.rung->end());
        return true;
    }
    return true;
}

void CEmitPlan::Drain()
{
    std::move(m_queued.rbegin(), m_queued.rend(), std::back_inserter(m_stack));
    m_queued.clear();
    while (!m_stack.empty()) {
        Action action = std::move(m_stack.back());
        m_stack.pop_back();
        Execute(action);
    }
}

bool CEmitPlan::RunStart(CFBDBlock& block, const EmitCall& call)
{
    CEmitPlan plan;
    Action action;
    action.kind = Action::kStart;
    action.call = call;
    action.block = &block;
    const bool result = plan.Execute(action);
    plan.Drain();
    return result;
}

bool CEmitPlan::RunChain(CFBDBlock& block, const EmitCall& call, const EmitFlag& flag)
{
    CEmitPlan plan;
    Action action;
    action.kind = Action::kChain;
    action.call = call;
    action.block = &block;
    action.flag = flag;
    const bool result = plan.Execute(action);
    plan.Drain();
    return result;
}

std::vector<CFBDBlock*> ChainTargets(const CFBDBlock& block, bool directOnly)
{
    if (directOnly) {
        return {block.m_outputs.begin(), block.m_outputs.end()};
    }
    std::vector<CFBDBlock*> tree;
    return block.CollectOutputTree(tree);
}

bool PlanContactChain(CEmitPlan& plan, const CFBDBlock& block, const std::string& firstLine, const EmitCall& call)
{
    if (call.stop == &block) {
        return false;
    }
    if (block.m_outputs.empty()) {
        return true;
    }
    plan.Line(call, firstLine);
    std::vector<CFBDBlock*> targets = ChainTargets(block, call.directOnly);
    const std::size_t cells = plan.Branches(targets, call, {});
    plan.Deferred(targets, cells, call);
    return true;
}

bool FirstInputsLoop(const CFBDBlock* from, const CFBDBlock& block)
{
    bool looped = false;
    bool met = false;
    FollowFirstInputs(
        const_cast<CFBDBlock*>(from),
        [&](const CFBDBlock& at) {
            met = met || &at == &block;
            return !met;
        },
        looped);
    return met || looped;
}

namespace {

thread_local CFirstInputsMemory* t_firstInputsMemory = nullptr;

} // namespace

CFirstInputsMemory::CFirstInputsMemory() : m_previous(t_firstInputsMemory) { t_firstInputsMemory = this; }

CFirstInputsMemory::~CFirstInputsMemory() { t_firstInputsMemory = m_previous; }

// A block known to end at a chain start stops the walk: the block asked
// about cannot lie beyond it, or its own first inputs would end there too.
bool CFirstInputsMemory::Loops(const CFBDBlock& block)
{
    m_path.clear();
    bool met = false;
    bool rooted = false;
    bool looped = false;
    const CFBDBlock* end = FollowFirstInputs(
        block.m_pInput,
        [&](const CFBDBlock& at) {
            rooted = m_rooted.count(&at) != 0;
            met = !rooted && &at == &block;
            if (!rooted && !met) {
                m_path.push_back(&at);
            }
            return !rooted && !met;
        },
        looped);
    if (met || looped) {
        return true;
    }
    if (!rooted && end != nullptr) {
        m_rooted.insert(end);
    }
    m_rooted.insert(m_path.begin(), m_path.end());
    return false;
}

bool FirstInputsLoopOf(const CFBDBlock& block)
{
    if (t_firstInputsMemory != nullptr) {
        return t_firstInputsMemory->Loops(block);
    }
    return FirstInputsLoop(block.m_pInput, block);
}

// --- The base's check and emitters ------------------------------------------------------

bool CFBDBlock::Check()
{
    std::string statement;
    if (!BuildStatement(statement)) {
        return FailCheck(*this, kMsgStatementRejected);
    }
    return CheckFirstInput(*this);
}

bool CFBDBlock::EmitIL(IlLines& lines, const CFBDBlock* stop, bool directOnly)
{
    return CEmitPlan::RunStart(*this, {&lines, stop, directOnly});
}

bool CFBDBlock::EmitChainIL(IlLines& lines, bool& continueChain, const CFBDBlock* stop, bool directOnly)
{
    std::vector<char> cell(1, 0);
    const EmitFlag flag{&cell, 0};
    const bool result = CEmitPlan::RunChain(*this, {&lines, stop, directOnly}, flag);
    continueChain = flag.Get();
    return result;
}

bool CFBDBlock::PlanIL(CEmitPlan& plan, const EmitCall& call)
{
    if (m_pInput == nullptr) {
        std::string statement;
        BuildStatement(statement);
        plan.Line(call, statement);
    }
    for (CFBDBlock* output : m_outputs) {
        plan.Start(*output, call);
    }
    return true;
}

bool CFBDBlock::PlanChainIL(CEmitPlan& plan, const EmitCall& call, const EmitFlag& continueChain)
{
    continueChain.Set(false);
    if (call.stop != nullptr && IsGate(*call.stop)) {
        // The front rung writes this block; the lower chain stops short of it.
        return true;
    }
    std::string statement;
    BuildStatement(statement);
    plan.Line(call, statement);
    plan.Comment(call, m_strComment);
    if (call.stop == this) {
        return false;
    }
    if (!call.directOnly && !IsContactOrLater(*this)) {
        // The caller's output tree holds the blocks behind this one.
        return true;
    }
    plan.Branches(ChainTargets(*this, call.directOnly), call, continueChain);
    return true;
}

bool CFBDBlock::PlanContactIL(CEmitPlan& plan, const EmitCall& call)
{
    std::string statement;
    BuildStatement(statement);
    return PlanContactChain(plan, *this, statement, call);
}

bool CFBDBlock::EmitContactIL(IlLines& lines, const CFBDBlock* stop, bool directOnly)
{
    return CEmitPlan::Run([&](CEmitPlan& plan) { return PlanContactIL(plan, {&lines, stop, directOnly}); });
}

// --- Walks ---------------------------------------------------------------------------------

std::vector<CFBDBlock*>& CFBDBlock::CollectOutputTree(std::vector<CFBDBlock*>& list) const
{
    // Outputs that are all contacts or later, the common case, end the
    // tree at once: no walk and no path to keep.
    if (std::all_of(m_outputs.begin(), m_outputs.end(),
                    [](const CFBDBlock* output) { return output == nullptr || IsContactOrLater(*output); })) {
        for (CFBDBlock* output : m_outputs) {
            if (output != nullptr && output != this) {
                list.push_back(output);
            }
        }
        return list;
    }
    struct Frame {
        const CFBDBlock* block;
        std::size_t next;
    };
    std::vector<Frame> walk{{this, 0}};
    std::unordered_set<const CFBDBlock*> onPath{this};
    while (!walk.empty()) {
        const CFBDBlock* block = walk.back().block;
        const std::size_t next = walk.back().next++;
        if (next == block->m_outputs.size()) {
            onPath.erase(block);
            walk.pop_back();
            continue;
        }
        CFBDBlock* output = block->m_outputs[next];
        if (output == nullptr || onPath.count(output) != 0) {
            continue;
        }
        list.push_back(output);
        if (!IsContactOrLater(*output)) {
            onPath.insert(output);
            walk.push_back({output, 0});
        }
    }
    return list;
}

CFBDBlock* CFBDBlock::GetChainHead()
{
    bool looped = false;
    return FollowFirstInputs(this, [](const CFBDBlock&) { return true; }, looped);
}

CFBDBlock* CFBDBlock::GetGateChainHead()
{
    bool looped = false;
    return FollowFirstInputs(this, [](const CFBDBlock& at) { return IsGate(at); }, looped);
}

bool CFBDBlock::ChainHasPlainContact(const CFBDBlock* a, const CFBDBlock* b) const
{
    if (a != b) {
        return true;
    }
    bool plain = false;
    bool looped = false;
    FollowFirstInputs(
        const_cast<CFBDBlock*>(this),
        [&](const CFBDBlock& at) {
            plain = plain || !IsContactOrLater(at);
            return !plain;
        },
        looped);
    const CFBDBlock* head = const_cast<CFBDBlock*>(this)->GetChainHead();
    return plain || (head != nullptr && !IsContactOrLater(*head));
}
