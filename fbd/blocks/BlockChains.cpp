// The block check and the chain emitters of the base, the walks along the
// links, and what the families' emitters share with them.

#include "fbd/blocks/BlockChains.h"

#include "program/BooleanParser.h"
#include "program/MathExpansion.h"
#include "program/ResourceTexts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

struct CEmitPlan::Action {
    enum Kind : uint8_t { kLine, kStart, kChain, kEnd, kSetAny, kDeferred, kInsertFront };
    Kind kind = kLine;
    Kind endOf = kStart;  // the step an end mark closes
    bool directOnly = false;
    // A line's place among the plan's queued lines; the first of the plan's
    // cells a set-any or deferred action reads.
    uint32_t first = 0;
    uint32_t cellCount = 0;
    uint32_t firstTarget = 0;  // a deferred action's targets in the plan's list
    IlLines* lines = nullptr;
    const CFBDBlock* stop = nullptr;
    CFBDBlock* block = nullptr;
    IlLines* rung = nullptr;  // the lines an insert-front action puts before `lines`
    EmitFlag flag;

    EmitCall Call() const { return {lines, stop, directOnly}; }
    static Action Step(Kind kind, CFBDBlock& block, const EmitCall& call, const EmitFlag& flag = {})
    {
        Action action;
        action.kind = kind;
        action.directOnly = call.directOnly;
        action.lines = call.lines;
        action.stop = call.stop;
        action.block = &block;
        action.flag = flag;
        return action;
    }
};

namespace {

struct StepKey {
    const CFBDBlock* block = nullptr;
    const CFBDBlock* stop = nullptr;
    bool directOnly = false;
    uint8_t kind = 0;
    bool operator==(const StepKey&) const = default;
};

struct StepKeyHash {
    std::size_t operator()(const StepKey& key) const
    {
        return reinterpret_cast<std::size_t>(key.block) ^ reinterpret_cast<std::size_t>(key.stop) * 31 ^
               static_cast<std::size_t>(key.kind) << 1 ^ static_cast<std::size_t>(key.directOnly);
    }
};

} // namespace

// The plan's memory: the steps running now (by block, stop block,
// direct-only flag and kind: the same step met again on its own path would
// never end), the queue, the stack, the branch flags, and the lines and
// rungs queued actions write.
struct CEmitPlan::Active {
    COpenSet<StepKey, StepKeyHash> steps;
    std::vector<Action> queued;
    std::vector<Action> stack;
    std::vector<char> cells;
    std::vector<CFBDBlock*> targets;  // the deferred actions'
    std::vector<CFBDBlock*> tree;     // the output tree Targets collected last
    std::vector<IlLine> lines;
    std::vector<std::unique_ptr<IlLines>> rungs;
    std::size_t rungsUsed = 0;
};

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

IlLine StatementLine(const std::string& text) { return {CStatementMemory::StepCount(text), kIlInstruction, text, 0}; }

namespace {

// The statements a thread's compiles asked about, in an open table of
// places in `known`: a large unit asks about tens of thousands of
// statements, and a table of nodes would ask the heap for each. A slot
// keeps part of its statement's hash beside the place, so a probe that
// meets another statement rarely reads it. Past kMostKnown it starts again.
class CStatementTable {
public:
    // Forgets everything when the codec answers under another setting.
    void Follow(int32_t setting)
    {
        if (setting != m_setting) {
            Clear();
            m_setting = setting;
        }
    }

    StatementFacts FactsOf(const std::string& statement)
    {
        if ((m_known.size() + 1) * 2 > m_slots.size()) {
            Grow();
        }
        const uint64_t hash = TextHash(statement);
        const auto check = static_cast<uint32_t>(hash >> 32);
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = hash & mask;
        for (; m_slots[at].place != 0; at = (at + 1) & mask) {
            const Slot slot = m_slots[at];
            if (slot.check == check && m_known[slot.place - 1].statement == statement) {
                return m_known[slot.place - 1].facts;
            }
        }
        // MATH statements are never kept: their expansion follows the model.
        const StatementFacts facts = CBooleanParser::GetInstance()->GetStatementFacts(statement);
        if (IsMathStatement(statement)) {
            return facts;
        }
        if (m_known.size() == kMostKnown) {
            Clear();
            return facts;
        }
        m_known.push_back({hash, statement, facts});
        m_slots[at] = {check, static_cast<uint32_t>(m_known.size())};
        return facts;
    }

private:
    static constexpr std::size_t kMostKnown = std::size_t{1} << 16;

    struct Known {
        uint64_t hash;
        std::string statement;
        StatementFacts facts;
    };
    struct Slot {
        uint32_t check = 0;
        uint32_t place = 0;  // in m_known, 1 more; 0 free
    };

    // Statements are short: eight bytes at a time, each mixed in, the last
    // eight overlapping the word before them.
    static uint64_t TextHash(std::string_view text)
    {
        const auto word = [&](std::size_t at) {
            uint64_t bytes = 0;
            std::memcpy(&bytes, text.data() + at, sizeof bytes);
            return bytes;
        };
        uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
        uint64_t last = 0;
        if (text.size() >= 8) {
            for (std::size_t at = 0; at + 8 < text.size(); at += 8) {
                hash = (hash ^ word(at)) * 0xFF51AFD7ED558CCDull;
                hash ^= hash >> 33;
            }
            last = word(text.size() - 8);
        } else {
            for (std::size_t at = 0; at < text.size(); ++at) {
                last |= uint64_t{static_cast<unsigned char>(text[at])} << (8 * at);
            }
        }
        // Every bit reaches the low ones, which pick the slot.
        hash = (hash ^ last) * 0xC4CEB9FE1A85EC53ull;
        hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDull;
        return hash ^ (hash >> 33);
    }

    void Clear()
    {
        m_known.clear();
        m_slots.clear();
    }

    void Grow()
    {
        m_slots.assign(std::max<std::size_t>(256, m_slots.size() * 2), Slot{});
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = 0; i < m_known.size(); ++i) {
            std::size_t at = m_known[i].hash & mask;
            while (m_slots[at].place != 0) {
                at = (at + 1) & mask;
            }
            m_slots[at] = {static_cast<uint32_t>(m_known[i].hash >> 32), static_cast<uint32_t>(i + 1)};
        }
    }

    int32_t m_setting = 0;
    std::vector<Slot> m_slots;
    std::vector<Known> m_known;
};

thread_local int t_statementMemories = 0;

CStatementTable& ThreadStatementTable()
{
    thread_local CStatementTable table;
    return table;
}

} // namespace

CStatementMemory::CStatementMemory()
{
    if (t_statementMemories++ == 0) {
        ThreadStatementTable().Follow(CBooleanParser::GetInstance()->StepCountSetting());
    }
}

CStatementMemory::~CStatementMemory() { --t_statementMemories; }

StatementFacts CStatementMemory::FactsOf(const std::string& statement)
{
    return t_statementMemories == 0 ? CBooleanParser::GetInstance()->GetStatementFacts(statement)
                                    : ThreadStatementTable().FactsOf(statement);
}

bool CStatementMemory::IsValid(const std::string& statement)
{
    if (t_statementMemories == 0) {
        return CBooleanParser::GetInstance()->IsValidStatement(statement);
    }
    return FactsOf(statement).valid;
}

int32_t CStatementMemory::StepCount(const std::string& statement)
{
    if (t_statementMemories == 0) {
        return CBooleanParser::GetInstance()->GetStepCount(statement);
    }
    return FactsOf(statement).steps;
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
    active.steps.Clear();
    active.queued.clear();
    active.stack.clear();
    active.cells.clear();
    active.targets.clear();
    active.tree.clear();
    active.lines.clear();
    for (std::size_t i = 0; i < active.rungsUsed; ++i) {
        active.rungs[i]->clear();
    }
    active.rungsUsed = 0;
    std::vector<std::unique_ptr<Active>>& spare = SpareActive();
    const auto small = [&](std::size_t capacity) { return capacity <= kMostKept; };
    if (small(active.steps.Capacity()) && small(active.queued.capacity()) && small(active.stack.capacity()) &&
        small(active.cells.capacity()) && small(active.targets.capacity()) && small(active.tree.capacity()) &&
        small(active.lines.capacity()) && small(active.rungs.size()) && spare.size() < kMostSpares) {
        spare.push_back(std::move(m_active));
    }
}

void CEmitPlan::Queue(const Action& action) { m_queued.push_back(action); }

void CEmitPlan::Write(const EmitCall& call, int32_t steps, int32_t kind, std::string&& text)
{
    if (m_queued.empty()) {
        call.lines->emplace_back(steps, kind, std::move(text), 0);
        return;
    }
    Action action;
    action.kind = Action::kLine;
    action.lines = call.lines;
    action.first = static_cast<uint32_t>(m_active->lines.size());
    m_active->lines.emplace_back(steps, kind, std::move(text), 0);
    Queue(action);
}

void CEmitPlan::Line(const EmitCall& call, std::string text)
{
    const int32_t steps = CStatementMemory::StepCount(text);
    Write(call, steps, kIlInstruction, std::move(text));
}

void CEmitPlan::Comment(const EmitCall& call, const std::string& comment)
{
    if (!comment.empty()) {
        Write(call, kIlCommentSteps, kIlOutputComment, "<" + comment);
    }
}

void CEmitPlan::Start(CFBDBlock& block, const EmitCall& call) { Queue(Action::Step(Action::kStart, block, call)); }

void CEmitPlan::Chain(CFBDBlock& block, const EmitCall& call, const EmitFlag& flag)
{
    Queue(Action::Step(Action::kChain, block, call, flag));
}

std::size_t CEmitPlan::Branches(std::span<CFBDBlock* const> targets, const EmitCall& call, const EmitFlag& any)
{
    if (targets.size() == 1 && any.cells != nullptr) {
        // A plain chain: what the one target reports is the answer.
        Chain(*targets.front(), call, any);
        return m_cells.size();
    }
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
    if (any.cells != nullptr) {
        Action action;
        action.kind = Action::kSetAny;
        action.flag = any;
        action.first = static_cast<uint32_t>(first);
        action.cellCount = static_cast<uint32_t>(targets.size());
        Queue(action);
    }
    return first;
}

void CEmitPlan::Deferred(std::span<CFBDBlock* const> targets, std::size_t firstCell, const EmitCall& call)
{
    if (targets.empty()) {
        return;
    }
    Action action;
    action.kind = Action::kDeferred;
    action.directOnly = call.directOnly;
    action.lines = call.lines;
    action.stop = call.stop;
    action.first = static_cast<uint32_t>(firstCell);
    action.cellCount = static_cast<uint32_t>(targets.size());
    action.firstTarget = static_cast<uint32_t>(m_active->targets.size());
    m_active->targets.insert(m_active->targets.end(), targets.begin(), targets.end());
    Queue(action);
}

std::span<CFBDBlock* const> CEmitPlan::Targets(const CFBDBlock& block, bool directOnly)
{
    if (directOnly) {
        return {block.m_outputs.begin(), block.m_outputs.end()};
    }
    m_active->tree.clear();
    return block.CollectOutputTree(m_active->tree);
}

IlLines& CEmitPlan::Rung()
{
    Active& active = *m_active;
    if (active.rungsUsed == active.rungs.size()) {
        active.rungs.push_back(std::make_unique<IlLines>());
    }
    return *active.rungs[active.rungsUsed++];
}

void CEmitPlan::InsertFront(IlLines& rung, IlLines* into)
{
    Action action;
    action.kind = Action::kInsertFront;
    action.lines = into;
    action.rung = &rung;
    Queue(action);
}

// Runs one action; for a block's step, queues what the step asks for
// behind the step's end mark. Returns the step's result.
bool CEmitPlan::Execute(Action& action)
{
    switch (action.kind) {
    case Action::kLine:
        action.lines->push_back(std::move(m_active->lines[action.first]));
        return true;
    case Action::kStart:
    case Action::kChain: {
        const StepKey key{action.block, action.stop, action.directOnly, action.kind};
        if (!m_active->steps.Insert(key)) {
            return false;
        }
        const bool result = action.kind == Action::kStart
                                ? action.block->PlanIL(*this, action.Call())
                                : action.block->PlanChainIL(*this, action.Call(), action.flag);
        if (m_queued.empty()) {
            // Nothing left to run inside the step: it ends here.
            m_active->steps.Erase(key);
            return result;
        }
        Action end = action;
        end.kind = Action::kEnd;
        end.endOf = action.kind;
        m_stack.push_back(end);
        m_stack.insert(m_stack.end(), m_queued.rbegin(), m_queued.rend());
        m_queued.clear();
        return result;
    }
    case Action::kEnd:
        m_active->steps.Erase(StepKey{action.block, action.stop, action.directOnly, action.endOf});
        return true;
    case Action::kSetAny: {
        const auto cells = m_cells.begin() + action.first;
        action.flag.Set(std::find(cells, cells + action.cellCount, 1) != cells + action.cellCount);
        return true;
    }
    case Action::kDeferred:
        for (std::size_t i = action.cellCount; i-- > 0;) {
            if (m_cells[action.first + i] != 0) {
                m_stack.push_back(
                    Action::Step(Action::kStart, *m_active->targets[action.firstTarget + i], action.Call()));
            }
        }
        return true;
    case Action::kInsertFront:
        action.lines->insert(action.lines->begin(), std::make_move_iterator(action.rung->begin()),
                             std::make_move_iterator(action.rung->end()));
        return true;
    }
    return true;
}

void CEmitPlan::Drain()
{
    m_stack.insert(m_stack.end(), m_queued.rbegin(), m_queued.rend());
    m_queued.clear();
    while (!m_stack.empty()) {
        Action action = m_stack.back();
        m_stack.pop_back();
        Execute(action);
    }
}

bool CEmitPlan::RunStart(CFBDBlock& block, const EmitCall& call)
{
    CEmitPlan plan;
    Action action = Action::Step(Action::kStart, block, call);
    const bool result = plan.Execute(action);
    plan.Drain();
    return result;
}

bool CEmitPlan::RunChain(CFBDBlock& block, const EmitCall& call, const EmitFlag& flag)
{
    CEmitPlan plan;
    Action action = Action::Step(Action::kChain, block, call, flag);
    const bool result = plan.Execute(action);
    plan.Drain();
    return result;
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
    const std::span<CFBDBlock* const> targets = plan.Targets(block, call.directOnly);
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

// A compile makes a memory for every network: the lists of the last one
// stay on the thread for the next.
struct FirstInputsSpare {
    std::vector<uint8_t> rooted;
    std::vector<uint32_t> path;
    bool held = false;
};
thread_local FirstInputsSpare t_firstInputsSpare;

} // namespace

CFirstInputsMemory::CFirstInputsMemory(std::span<const std::unique_ptr<CFBDBlock>> blocks)
    : m_blocks(blocks), m_previous(t_firstInputsMemory)
{
    t_firstInputsMemory = this;
    FirstInputsSpare& spare = t_firstInputsSpare;
    if (spare.held) {
        m_rooted = std::move(spare.rooted);
        m_path = std::move(spare.path);
        spare.held = false;
    }
    m_rooted.assign(blocks.size(), 0);
}

CFirstInputsMemory::~CFirstInputsMemory()
{
    t_firstInputsMemory = m_previous;
    FirstInputsSpare& spare = t_firstInputsSpare;
    if (!spare.held) {
        spare.rooted = std::move(m_rooted);
        spare.path = std::move(m_path);
        spare.held = true;
    }
}

int32_t CFirstInputsMemory::PlaceOf(const CFBDBlock& block) const
{
    const auto at = static_cast<std::size_t>(block.m_nIndex);
    return block.m_nIndex >= 0 && at < m_blocks.size() && m_blocks[at].get() == &block ? block.m_nIndex : -1;
}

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
            const int32_t place = PlaceOf(at);
            rooted = place >= 0 && m_rooted[static_cast<std::size_t>(place)] != 0;
            met = !rooted && &at == &block;
            if (!rooted && !met && place >= 0) {
                m_path.push_back(static_cast<uint32_t>(place));
            }
            return !rooted && !met;
        },
        looped);
    if (met || looped) {
        return true;
    }
    if (const int32_t place = !rooted && end != nullptr ? PlaceOf(*end) : -1; place >= 0) {
        m_rooted[static_cast<std::size_t>(place)] = 1;
    }
    for (const uint32_t place : m_path) {
        m_rooted[place] = 1;
    }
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
        plan.Line(call, std::move(statement));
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
    plan.Line(call, std::move(statement));
    plan.Comment(call, m_strComment);
    if (call.stop == this) {
        return false;
    }
    if (!call.directOnly && !IsContactOrLater(*this)) {
        // The caller's output tree holds the blocks behind this one.
        return true;
    }
    plan.Branches(plan.Targets(*this, call.directOnly), call, continueChain);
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
    // An output that is a contact or later, or drives nothing, adds itself
    // alone; outputs that are all such, the common case, end the tree at
    // once: no walk and no path to keep.
    const auto alone = [](const CFBDBlock* output) {
        return output == nullptr || IsContactOrLater(*output) || output->m_outputs.empty();
    };
    if (std::all_of(m_outputs.begin(), m_outputs.end(), alone)) {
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
    // The walk never runs inside itself, so its memory stays on the thread;
    // every block it puts on the path it takes off again.
    thread_local std::vector<Frame> walk;
    thread_local COpenSet<const CFBDBlock*, BlockPointerHash> onPath;
    walk.assign(1, {this, 0});
    onPath.Clear();
    onPath.Insert(this);
    while (!walk.empty()) {
        const CFBDBlock* block = walk.back().block;
        const std::size_t next = walk.back().next++;
        if (next == block->m_outputs.size()) {
            onPath.Erase(block);
            walk.pop_back();
            continue;
        }
        CFBDBlock* output = block->m_outputs[next];
        if (output == nullptr || onPath.Contains(output)) {
            continue;
        }
        list.push_back(output);
        if (!alone(output)) {
            onPath.Insert(output);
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
