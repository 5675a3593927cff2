#include "fbd/FbdNetwork.h"

#include <algorithm>
#include <unordered_map>
#include <optional>
#include <string_view>

#include "fbd/BlockGroups.h"
#include "fbd/FbdLinks.h"
#include "fbd/FbdViewContext.h"
#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/FBDBlock.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"
#include "document/DocumentTexts.h"

namespace {

// The versions that added the network's fields.
constexpr int32_t kFirstVersionWithComments = 48;
constexpr int32_t kFirstVersionWithOperandFlags = 49;
constexpr int32_t kFirstVersionWithLines = 50;

constexpr int32_t kStrUnconnectedBlock = 62878;

// The least a block record takes: its type id and index.
constexpr std::size_t kLeastBlockRecord = 8;
constexpr std::size_t kWireRecord = 12;
// Kind, steps, an empty text and the error flag.
constexpr std::size_t kLeastLineRecord = 16;

bool IsUnsetOrEmpty(const std::string& text) { return text.empty() || text == "??"; }

// Asks for the memory of a block that is about to be read through.
void PrefetchBlock(const CFBDBlock& block)
{
    constexpr std::size_t kLine = 64;
    const auto* bytes = reinterpret_cast<const char*>(&block);
    for (std::size_t at = 0; at < sizeof(CFBDBlock) + kLine; at += kLine)
        __builtin_prefetch(bytes + at);
}

} // namespace

bool IsCoilType(int32_t type)
{
    return type == kFbdTypeY || type == kFbdTypeM || type == kFbdTypeS || type == kFbdTypeT || type == kFbdTypeC;
}

bool HasInputPin(const CFBDBlock& block, int32_t pin)
{
    const DrawPoint none{-100, -100};
    if (pin == 0)
        return !(block.GetInputPinPos() == none);
    return pin == 1 && !(block.GetSecondInputPinPos() == none);
}

CFBDNetwork::CFBDNetwork() = default;
CFBDNetwork::~CFBDNetwork() = default;
CFBDNetwork::CFBDNetwork(CFBDNetwork&&) noexcept = default;
CFBDNetwork& CFBDNetwork::operator=(CFBDNetwork&&) noexcept = default;

std::vector<CFBDBlock*> CFBDNetwork::BlockPointers() const
{
    std::vector<CFBDBlock*> blocks;
    blocks.reserve(m_blocks.size());
    for (const auto& block : m_blocks)
        blocks.push_back(block.get());
    return blocks;
}

CFBDBlock* CFBDNetwork::BlockAt(std::size_t index) const
{
    return index < m_blocks.size() ? m_blocks[index].get() : nullptr;
}

void CFBDNetwork::NumberBlocks() const
{
    for (std::size_t i = 0; i < m_blocks.size(); ++i)
        m_blocks[i]->m_nIndex = static_cast<int32_t>(i);
}

int32_t CFBDNetwork::NumberedIndexOf(const CFBDBlock* block) const
{
    if (block == nullptr || block->m_nIndex < 0)
        return -1;
    const auto at = static_cast<std::size_t>(block->m_nIndex);
    return at < m_blocks.size() && m_blocks[at].get() == block ? block->m_nIndex : -1;
}

int32_t CFBDNetwork::IndexOf(const CFBDBlock* block) const
{
    // The index a numbering left is tried first; it is checked, so a stale
    // one costs only the search.
    if (const int32_t numbered = NumberedIndexOf(block); numbered >= 0)
        return numbered;
    for (std::size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i].get() == block)
            return static_cast<int32_t>(i);
    return -1;
}

CFBDBlock& CFBDNetwork::AddBlock(std::unique_ptr<CFBDBlock> block)
{
    m_blocks.push_back(std::move(block));
    return *m_blocks.back();
}

std::unique_ptr<CFBDBlock> CFBDNetwork::ReleaseBlock(std::size_t index)
{
    std::unique_ptr<CFBDBlock> block = std::move(m_blocks[index]);
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(index));
    return block;
}

namespace {

bool LinkWire(CFBDWire& wire, CFBDBlock& source, CFBDBlock& target)
{
    if (!HasInputPin(target, wire.m_nTargetPin))
        return false;
    CFBDBlock*& input = wire.m_nTargetPin == 0 ? target.m_pInput : target.m_pInput2;
    if (input != nullptr)
        return false;
    input = &source;
    source.m_outputs.push_back(&target);
    wire.SetSource(&source);
    wire.SetTarget(&target);
    return true;
}

} // namespace

bool CFBDNetwork::Connect(CFBDBlock& source, CFBDBlock& target, int32_t pin)
{
    CFBDWire wire;
    wire.m_nTargetPin = pin;
    if (!LinkWire(wire, source, target))
        return false;
    m_wires.push_back(wire);
    return true;
}

// --- Records ---------------------------------------------------------------

void CFBDNetwork::SaveContents(CByteWriter& out, const std::vector<CFBDComment>& comments,
                               const std::vector<CFBDBlock*>& blocks, const std::vector<CFBDWire>& wires)
{
    out.WriteInt32(static_cast<int32_t>(comments.size()));
    for (const CFBDComment& comment : comments)
        CFBDBlock::WriteRecordText(out, comment.m_strText);
    out.WriteInt32(static_cast<int32_t>(blocks.size()));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i]->m_nIndex = static_cast<int32_t>(i);
        blocks[i]->Save(out);
        blocks[i]->SaveOperandFlags(out);
    }
    out.WriteInt32(static_cast<int32_t>(wires.size()));
    for (const CFBDWire& wire : wires)
        wire.Save(out);
}

bool CFBDNetwork::LoadContents(CByteReader& in, std::vector<CFBDComment>& comments, FbdBlocks& blocks,
                               std::vector<CFBDWire>& wires)
{
    comments.clear();
    blocks.clear();
    wires.clear();
    const auto fail = [&] {
        comments.clear();
        wires.clear();
        blocks.clear();
        return false;
    };
    int32_t count = 0;
    if (g_nProjectFileVersion >= kFirstVersionWithComments) {
        if (!in.ReadInt32(count) || !in.Fits(count, 4))
            return fail();
        comments.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            std::string text;
            if (!CFBDBlock::ReadRecordText(in, text))
                return fail();
            comments.emplace_back().SetText(text);
        }
    }
    if (!in.ReadInt32(count) || !in.Fits(count, kLeastBlockRecord))
        return fail();
    blocks.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        if (!in.ReadInt32(type))
            return fail();
        std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(type);
        if (!block)
            return fail();
        block->m_nTypeId = type;
        if (!block->Load(in))
            return fail();
        if (g_nProjectFileVersion >= kFirstVersionWithOperandFlags && !block->LoadOperandFlags(in))
            return fail();
        blocks.push_back(std::move(block));
    }
    if (!in.ReadInt32(count) || !in.Fits(count, kWireRecord))
        return fail();
    wires.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        CFBDWire wire;
        if (!wire.Load(in))
            return fail();
        const auto size = static_cast<int64_t>(blocks.size());
        if (wire.m_nTargetIndex < 0 || wire.m_nTargetIndex >= size || wire.m_nSourceIndex < 0 ||
            wire.m_nSourceIndex >= size)
            return fail();
        CFBDBlock& target = *blocks[static_cast<std::size_t>(wire.m_nTargetIndex)];
        CFBDBlock& source = *blocks[static_cast<std::size_t>(wire.m_nSourceIndex)];
        if (!LinkWire(wire, source, target))
            return fail();
        wires.push_back(wire);
    }
    return true;
}

std::size_t CFBDNetwork::LeastRecordSize(int32_t version)
{
    std::size_t size = 8;  // block and wire counts
    if (version >= kFirstVersionWithComments)
        size += 4;
    if (version >= kFirstVersionWithLines)
        size += 8;  // compiled flag and line count
    return size;
}

void CFBDNetwork::SaveSelectionContents(CByteWriter& out) const { SaveContents(out, m_comments, BlockPointers(), m_wires); }

bool CFBDNetwork::LoadSelectionContents(CByteReader& in) { return LoadContents(in, m_comments, m_blocks, m_wires); }

void CFBDNetwork::Save(CByteWriter& out) const
{
    out.WriteInt32(m_bCompiled);
    SaveSelectionContents(out);
    const bool lines = m_bCompiled != 0;
    out.WriteInt32(lines || !m_lines.empty() ? static_cast<int32_t>(m_lines.size()) : m_nStoredLineCount);
    if (!lines)
        return;
    for (const IlLine& line : m_lines) {
        out.WriteInt32(line.kind);
        out.WriteInt32(line.steps);
        CFBDBlock::WriteRecordText(out, line.text);
        out.WriteInt32(line.error);
    }
}

bool CFBDNetwork::Load(CByteReader& in)
{
    const bool withLines = g_nProjectFileVersion >= kFirstVersionWithLines;
    m_bCompiled = 0;
    if (withLines && !in.ReadInt32(m_bCompiled))
        return false;
    if (!LoadSelectionContents(in))
        return false;
    m_lines.clear();
    m_nStoredLineCount = 0;
    if (!withLines)
        return true;
    int32_t count = 0;
    if (!in.ReadInt32(count) || count < 0)
        return false;
    if (m_bCompiled == 0) {
        m_nStoredLineCount = count;
        return true;
    }
    if (!in.Fits(count, kLeastLineRecord))
        return false;
    m_lines.resize(static_cast<std::size_t>(count));
    for (IlLine& line : m_lines) {
        if (!in.ReadInt32(line.kind) || !in.ReadInt32(line.steps) || !CFBDBlock::ReadRecordText(in, line.text) ||
            !in.ReadInt32(line.error))
            return false;
    }
    return true;
}

// --- Layout ----------------------------------------------------------------

void CFBDNetwork::ClearVisited() const
{
    for (const auto& block : m_blocks)
        block->m_bVisited = 0;
}

void CFBDNetwork::ComputeChainHeights(int32_t blockComments)
{
    ClearVisited();
    int32_t running = 0;
    for (const auto& block : m_blocks)
        if (!block->HasOutputs())
            block->ComputeChainHeight(blockComments != 0, running);
}

namespace {

// Whether the chain above an end climbs by first inputs, each block the
// first output of the one feeding it, to a block without a first input.
// A loop of links never gets there.
bool ClimbsToChainStart(const CFBDBlock& end, std::size_t most)
{
    const CFBDBlock* block = &end;
    for (std::size_t steps = 0; steps <= most; ++steps) {
        const CFBDBlock* input = block->m_pInput;
        if (input == nullptr)
            return true;
        if (input->m_outputs.empty() || input->m_outputs.front() != block)
            return false;
        block = input;
    }
    return false;
}

// What a network's layout works with, kept on the thread for the next
// network: most networks are a few blocks, and new lists for each cost
// more than laying them out.
struct LayoutLists {
    std::vector<CFBDBlock*> ordered;
    std::vector<CFBDBlock*> others;
    std::vector<CFBDBlock*> placed;
    std::vector<CFBDBlock*> pending;
};

LayoutLists& ThreadLayoutLists()
{
    thread_local LayoutLists lists;
    return lists;
}

// The blocks marked 1 that links join to `from`, each marked 2 as it is
// taken into `placed`: what one end's layout placed, found without a look
// at the rest.
void TakePlaced(CFBDBlock& from, std::vector<CFBDBlock*>& placed, std::vector<CFBDBlock*>& pending)
{
    placed.clear();
    pending.assign(1, &from);
    while (!pending.empty()) {
        CFBDBlock* at = pending.back();
        pending.pop_back();
        if (at == nullptr || at->m_bVisited != 1)
            continue;
        at->m_bVisited = 2;
        placed.push_back(at);
        pending.push_back(at->m_pInput);
        pending.push_back(at->m_pInput2);
        pending.insert(pending.end(), at->m_outputs.begin(), at->m_outputs.end());
    }
}

} // namespace

void CFBDNetwork::Layout(int32_t top, const FbdCommentFlags& flags)
{
    const CLayoutWidths widths;
    m_nTop = top;
    ComputeChainHeights(flags.bBlockComments);

    int32_t y = top;
    for (CFBDComment& comment : m_comments) {
        comment.SetPosition(kLeft, y);
        y += comment.GetHeight();
    }
    m_nCommentHeight = flags.bShowNetworkComments ? y - top : 0;

    // Ends whose chain climbs to its start go first, the later ones in
    // front; the others keep their order behind them.
    LayoutLists& lists = ThreadLayoutLists();
    std::vector<CFBDBlock*>& ordered = lists.ordered;
    ordered.clear();
    lists.others.clear();
    for (const auto& block : m_blocks) {
        block->m_bLaidOut = 0;
        if (!block->HasOutputs())
            (ClimbsToChainStart(*block, m_blocks.size()) ? ordered : lists.others).push_back(block.get());
    }
    std::reverse(ordered.begin(), ordered.end());
    ordered.insert(ordered.end(), lists.others.begin(), lists.others.end());

    int32_t chainTop = top + m_nCommentHeight;
    int32_t bottom = chainTop;
    m_nWidth = kLeft;
    for (CFBDBlock* end : ordered) {
        int32_t x = kLeft;
        int32_t right = kLeft;
        end->Layout(x, chainTop, bottom, right, false, false);
        // The blocks this end placed are marked 1; they are marked 2 as they
        // are taken, so no later end takes them again.
        TakePlaced(*end, lists.placed, lists.pending);
        if (x < kLeft) {
            for (CFBDBlock* block : lists.placed)
                block->SetPosition(block->m_nX + kLeft - x, block->m_nY);
        }
        m_nWidth = std::max(m_nWidth, end->m_nX + end->LayoutWidth());
        chainTop = bottom + kGap;
    }
    m_nBlockHeight = bottom - m_nCommentHeight - top;
    if (m_nBlockHeight == 0)
        m_nBlockHeight = kEmptyHeight;
}

int32_t CFBDNetwork::HitTestRows(int32_t y1, int32_t y2) const
{
    const int32_t low = std::min(y1, y2);
    const int32_t high = std::max(y1, y2);
    const int32_t rowsTop = m_nTop + m_nCommentHeight;
    const int32_t rowsBottom = m_nTop + GetHeight() + kGap;
    return high >= rowsTop && low <= rowsBottom ? 1 : 0;
}

// --- Compile ---------------------------------------------------------------

void CFBDNetwork::PrefetchBlocks() const
{
    for (const auto& block : m_blocks)
        PrefetchBlock(*block);
}

int32_t CFBDNetwork::CheckBlocks(int32_t& failing)
{
    failing = -1;
    NumberBlocks();
    CFirstInputsMemory chains(m_blocks);
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        if (!m_blocks[i]->Check()) {
            failing = static_cast<int32_t>(i);
            m_strMessage = m_blocks[i]->m_strError;
            return 0;
        }
    }
    return 1;
}

CFBDBlock* CFBDNetwork::MainChainStart() const
{
    for (const auto& start : m_blocks) {
        if (start->HasInput(0))
            continue;
        const CFBDBlock* block = start.get();
        for (std::size_t steps = 0; steps <= m_blocks.size(); ++steps) {
            if (!block->HasOutputs())
                return start.get();
            const CFBDBlock* next = block->m_outputs.front();
            if (next->m_pInput != block)
                break;
            block = next;
        }
    }
    return nullptr;
}

// Whether the links run in a circle, which no chain can be emitted from;
// the blocks numbered, as the check left them.
bool CFBDNetwork::HasLinkLoop() const
{
    // 0 not seen, 1 on the walk, 2 done; the memory stays on the thread
    // for the next network.
    thread_local std::vector<uint8_t> state;
    thread_local std::vector<std::pair<std::size_t, std::size_t>> walk;
    state.assign(m_blocks.size(), 0);
    walk.clear();
    for (std::size_t first = 0; first < m_blocks.size(); ++first) {
        if (state[first] != 0)
            continue;
        walk.push_back({first, 0});
        state[first] = 1;
        while (!walk.empty()) {
            auto& [at, next] = walk.back();
            const auto& outputs = m_blocks[at]->m_outputs;
            if (next == outputs.size()) {
                state[at] = 2;
                walk.pop_back();
                continue;
            }
            const int32_t numbered = NumberedIndexOf(outputs[next++]);
            if (numbered < 0)
                continue;
            const auto to = static_cast<std::size_t>(numbered);
            if (state[to] == 1)
                return true;
            if (state[to] == 0) {
                state[to] = 1;
                walk.push_back({to, 0});
            }
        }
    }
    return false;
}

int32_t CFBDNetwork::Compile(int32_t& failing)
{
    if (!CheckBlocks(failing))
        return 0;
    // A network needs one chain that reaches every block; the emitters walk
    // the links, so a loop or a block apart fails here with its index.
    CFBDBlock* start = m_blocks.empty() ? nullptr : MainChainStart();
    if (!m_blocks.empty()) {
        int32_t apart = start == nullptr || HasLinkLoop() ? 0 : -1;
        if (apart < 0) {
            ClearVisited();
            MarkReachable(*start);
            for (std::size_t i = 0; i < m_blocks.size() && apart < 0; ++i)
                if (!m_blocks[i]->m_bVisited)
                    apart = static_cast<int32_t>(i);
        }
        if (apart >= 0) {
            failing = apart;
            m_strMessage = LoadDocumentString(kStrUnconnectedBlock);
            return 0;
        }
    }
    // The comments head every line of the network, the front rungs the
    // gates put before their chains included. The list keeps its memory
    // from the compile before.
    m_lines.clear();
    if (start != nullptr)
        start->EmitIL(m_lines, nullptr, false);
    if (!m_comments.empty()) {
        IlLines comments;
        comments.reserve(m_comments.size());
        for (const CFBDComment& comment : m_comments)
            comments.push_back({kIlCommentSteps, kIlLineComment, "*" + comment.m_strText, 0});
        m_lines.insert(m_lines.begin(), std::make_move_iterator(comments.begin()),
                       std::make_move_iterator(comments.end()));
    }
    m_nStoredLineCount = 0;
    m_bCompiled = 1;
    return 1;
}

// --- Edits -----------------------------------------------------------------

namespace {

void RemoveOneOutput(CFBDBlock& source, const CFBDBlock* target)
{
    auto& outputs = source.m_outputs;
    const auto found = std::find(outputs.begin(), outputs.end(), target);
    if (found != outputs.end())
        outputs.erase(found);
}

} // namespace

void CFBDNetwork::DeleteWire(std::size_t index)
{
    if (index >= m_wires.size())
        return;
    CFBDWire& wire = m_wires[index];
    if (CFBDBlock* target = wire.GetTarget()) {
        (wire.m_nTargetPin == 0 ? target->m_pInput : target->m_pInput2) = nullptr;
        if (CFBDBlock* source = wire.GetSource())
            RemoveOneOutput(*source, target);
    }
    m_wires.erase(m_wires.begin() + static_cast<std::ptrdiff_t>(index));
}

void CFBDNetwork::DeleteBlock(std::size_t index)
{
    if (index >= m_blocks.size())
        return;
    const CFBDBlock* block = m_blocks[index].get();
    for (std::size_t i = m_wires.size(); i-- > 0;)
        if (m_wires[i].GetTarget() == block || m_wires[i].GetSource() == block)
            DeleteWire(i);
    // Links made without a wire (by a conversion) go as well.
    for (const auto& other : m_blocks) {
        if (other->m_pInput == block)
            other->m_pInput = nullptr;
        if (other->m_pInput2 == block)
            other->m_pInput2 = nullptr;
        other->m_outputs.erase(std::remove(other->m_outputs.begin(), other->m_outputs.end(), block),
                               other->m_outputs.end());
    }
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(index));
}

void CFBDNetwork::DeleteAll()
{
    // Back to front, each block's memory asked for a few blocks ahead: the
    // blocks of a large network have left the cache by the time it goes.
    constexpr std::size_t kAhead = 4;
    while (!m_blocks.empty()) {
        if (m_blocks.size() > kAhead)
            PrefetchBlock(*m_blocks[m_blocks.size() - 1 - kAhead]);
        m_blocks.pop_back();
    }
    m_comments.clear();
}

void CFBDNetwork::RemoveComment(std::size_t index)
{
    if (index < m_comments.size())
        m_comments.erase(m_comments.begin() + static_cast<std::ptrdiff_t>(index));
}

namespace {

// Whether a coil box can merge into another box at all: a coil type, fed,
// and driving nothing.
bool IsMergeableCoil(const CFBDBlock& block)
{
    return IsCoilType(block.m_nTypeId) && block.m_pInput != nullptr && !block.HasOutputs();
}

// Whether `candidate`, a box of the coil's element apart from it, can take
// its place: a contact box of the same type, unfed and driving something,
// of the same preset unless its own is unset, and not one whose output
// reaches a gate's second input while the coil's chain fans out.
// `coilFansOut` answers for the coil once, when asked.
template <class FansOut>
bool IsMergePartner(const CFBDBlock& coil, const CFBDBlock& candidate, std::string_view name, FansOut coilFansOut)
{
    const int32_t type = coil.m_nTypeId;
    if (&candidate == &coil || candidate.m_nTypeId != type || candidate.m_pInput != nullptr ||
        !candidate.HasOutputs() || BaseNameView(candidate) != name)
        return false;
    if ((type == kFbdTypeT || type == kFbdTypeC) && candidate.GetFirstOperand() != coil.GetFirstOperand() &&
        !IsUnsetOrEmpty(candidate.GetFirstOperand()))
        return false;
    return !(ReachesGateSecondInput(candidate) && coilFansOut());
}

// A coil-type box's type and element, for looking up its merge partners;
// the name is a view of the box's own, which a merge leaves standing.
struct BoxKey {
    int32_t type = 0;
    std::string_view name;
    std::size_t hash = 0;
    bool operator==(const BoxKey& other) const
    {
        return hash == other.hash && type == other.type && name == other.name;
    }
};
struct BoxKeyHash {
    std::size_t operator()(const BoxKey& key) const { return key.hash; }
};

std::size_t BoxHash(int32_t type, std::string_view name)
{
    return std::hash<std::string_view>()(name) * 31 + static_cast<std::size_t>(type);
}

// What the merge works with, kept on the thread for the next network: most
// networks are a few blocks, and new lists for each cost more than the merge.
struct MergeLists {
    static constexpr uint32_t kNone = UINT32_MAX;
    // The first and last contact of a coil's element, in list order; each
    // contact's next is in `nextCandidate`.
    struct Candidates {
        uint32_t first = kNone;
        uint32_t last = kNone;
    };
    std::vector<FbdLinkedBox> found;
    std::unordered_map<BoxKey, Candidates, BoxKeyHash> candidates;
    std::vector<uint32_t> nextCandidate;
    std::vector<CFBDBlock*> mergedInto;
};

MergeLists& ThreadMergeLists()
{
    thread_local MergeLists lists;
    return lists;
}

BoxKey KeyOf(const FbdLinkedBox& box) { return {box.type, box.name, box.hash}; }
// Could merge into another box; could take a coil's place.
bool IsCoil(const FbdLinkedBox& box) { return box.fed && !box.drives; }
bool IsContact(const FbdLinkedBox& box) { return !box.fed && box.drives; }

} // namespace

FbdLinkedBox LinkedBoxOf(const CFBDBlock& block, uint32_t place)
{
    const std::string_view name = BaseNameView(block);
    return {place, block.m_nTypeId, name, BoxHash(block.m_nTypeId, name), block.m_pInput != nullptr,
            block.HasOutputs()};
}

int32_t CFBDNetwork::FindMergePartner(CFBDBlock& block, CFBDBlock*& partner)
{
    partner = nullptr;
    if (!IsMergeableCoil(block))
        return 0;
    ClearVisited();
    MarkReachable(block);
    const std::string name = GetBaseName(block);
    const auto fansOut = [&] { return HasFanOutUpstream(block); };
    for (const auto& candidate : m_blocks) {
        if (!candidate->m_bVisited && IsMergePartner(block, *candidate, name, fansOut)) {
            partner = candidate.get();
            return 1;
        }
    }
    return 0;
}

// Each coil, in list order, merges into the first partner FindMergePartner
// would give it; the candidates are looked up by type and name, and the
// groups kept as merges join them, so no coil walks the whole network.
void CFBDNetwork::MergeDuplicates()
{
    std::vector<FbdLinkedBox>& found = ThreadMergeLists().found;
    found.clear();
    for (std::size_t i = 0; i < m_blocks.size(); ++i)
        if (IsCoilType(m_blocks[i]->m_nTypeId))
            found.push_back(LinkedBoxOf(*m_blocks[i], static_cast<uint32_t>(i)));
    if (std::none_of(found.begin(), found.end(), IsCoil))
        return;
    CBlockGroups groups(*this);
    MergeInGroups(groups, found, nullptr);
}

bool CFBDNetwork::MergeDuplicates(CBlockGroups& groups, std::span<const FbdLinkedBox> boxes,
                                  std::vector<uint32_t>& placeAfter)
{
    return MergeInGroups(groups, boxes, &placeAfter);
}

bool CFBDNetwork::MergeInGroups(CBlockGroups& groups, std::span<const FbdLinkedBox> boxes,
                                std::vector<uint32_t>* placeAfter)
{
    // The coils' elements, then the boxes of those elements that could
    // take a coil's place, in list order.
    MergeLists& lists = ThreadMergeLists();
    auto& candidates = lists.candidates;
    candidates.clear();
    for (const FbdLinkedBox& box : boxes)
        if (IsCoil(box))
            candidates.try_emplace(KeyOf(box));
    if (candidates.empty())
        return false;
    std::vector<uint32_t>& nextCandidate = lists.nextCandidate;
    nextCandidate.assign(boxes.size(), MergeLists::kNone);
    bool anyPartner = false;
    for (uint32_t b = 0; b < boxes.size(); ++b) {
        if (!IsContact(boxes[b]))
            continue;
        const auto found = candidates.find(KeyOf(boxes[b]));
        if (found == candidates.end())
            continue;
        MergeLists::Candidates& list = found->second;
        (list.last == MergeLists::kNone ? list.first : nextCandidate[list.last]) = b;
        list.last = b;
        anyPartner = true;
    }
    if (!anyPartner)
        return false;
    // The contact each merged coil went into, by the coil's place.
    std::vector<CFBDBlock*>& mergedInto = lists.mergedInto;
    mergedInto.assign(m_blocks.size(), nullptr);
    bool anyMerged = false;
    for (const FbdLinkedBox& box : boxes) {
        const std::size_t i = box.place;
        CFBDBlock* coil = m_blocks[i].get();
        if (!IsCoil(box) || !IsMergeableCoil(*coil))
            continue;
        std::optional<bool> fansOut;
        const auto coilFansOut = [&] {
            if (!fansOut)
                fansOut = HasFanOutUpstream(*coil);
            return *fansOut;
        };
        for (uint32_t b = candidates.find(KeyOf(box))->second.first; b != MergeLists::kNone; b = nextCandidate[b]) {
            const std::size_t at = boxes[b].place;
            CFBDBlock* partner = m_blocks[at].get();
            if (groups.Together(i, at) || !IsMergePartner(*coil, *partner, box.name, coilFansOut))
                continue;
            partner->ReplaceBlock(coil);
            groups.Join(i, at);
            mergedInto[i] = partner;
            anyMerged = true;
            break;
        }
    }
    if (!anyMerged)
        return false;
    // The wires stand for links: the coils' now lead to the contacts.
    const auto partnerOf = [&](CFBDBlock* block) {
        const int32_t at = NumberedIndexOf(block);
        return at >= 0 && mergedInto[static_cast<std::size_t>(at)] != nullptr ? mergedInto[static_cast<std::size_t>(at)]
                                                                            : block;
    };
    for (CFBDWire& wire : m_wires) {
        wire.SetTarget(partnerOf(wire.GetTarget()));
        wire.SetSource(partnerOf(wire.GetSource()));
    }
    const std::size_t before = m_blocks.size();
    if (placeAfter != nullptr)
        placeAfter->resize(before);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < before; ++i) {
        if (mergedInto[i] != nullptr)
            continue;
        if (kept != i) {
            m_blocks[kept] = std::move(m_blocks[i]);
            m_blocks[kept]->m_nIndex = static_cast<int32_t>(kept);
        }
        if (placeAfter != nullptr)
            (*placeAfter)[i] = static_cast<uint32_t>(kept);
        ++kept;
    }
    m_blocks.resize(kept);
    if (placeAfter != nullptr)
        for (std::size_t i = 0; i < before; ++i)
            if (mergedInto[i] != nullptr)
                (*placeAfter)[i] = static_cast<uint32_t>(mergedInto[i]->m_nIndex);
    groups.Compact([&](std::size_t place) { return mergedInto[place] != nullptr; });
    return true;
}

void CFBDNetwork::GetUsedElements(NameList& named, NameList& covered) const
{
    for (const auto& block : m_blocks)
        block->GetUsedElements(named, covered);
}

void CFBDNetwork::CollectUsage(std::vector<OperandUsage>& usage) const
{
    for (const auto& block : m_blocks)
        block->CollectOperandUsage(usage);
}

// --- Drawing ---------------------------------------------------------------

void CFBDNetwork::Draw(CDrawContext& dc, const IFbdViewContext& context, const FbdCommentFlags& flags)
{
    const DrawRect visible = context.GetVisibleRect();
    const int32_t right = FbdRowsRight(context, kLeft);
    const int32_t blockTop = m_nTop + m_nCommentHeight;
    const auto band = [&](const DrawPen& pen, const DrawBrush& brush, bool comments, bool selectedOnly, bool rows) {
        dc.SelectPen(pen);
        dc.SelectBrush(brush);
        if (comments)
            for (const CFBDComment& comment : m_comments)
                if (!selectedOnly || comment.m_bSelected)
                    dc.Rectangle({kLeft, comment.m_y, right, comment.m_y + comment.GetHeight()});
        if (rows) {
            const int32_t top = blockTop - (flags.bShowComments ? 0 : 3);
            dc.Rectangle({kLeft, top, right, top + m_nBlockHeight + kGap});
        }
    };
    dc.SaveState();
    dc.SetBkMode(BackgroundMode::Transparent);
    if (!m_bCompiled)
        band(context.GetUncompiledPen(), context.GetUncompiledBrush(), flags.bShowComments != 0, false, true);
    if ((m_bHasSelection || m_bSelected) && !dc.IsPrinting())
        band(context.GetSelectionPen(), context.GetSelectionBrush(), flags.bShowComments != 0, true, m_bSelected != 0);
    dc.RestoreState();

    if (flags.bShowNetworkComments)
        for (const CFBDComment& comment : m_comments)
            comment.Draw(dc, context);
    for (const auto& block : m_blocks) {
        const bool outside = visible.left >= block->m_nX + block->m_nWidth || block->m_nX >= visible.right;
        if (!dc.IsPrinting() && outside)
            continue;
        block->Draw(dc);
    }
    for (CFBDWire& wire : m_wires)
        wire.Draw(dc, context);
}
