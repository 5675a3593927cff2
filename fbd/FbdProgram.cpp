/*
 * Holds a diagram as a list of networks and turns it into saved records, instruction lines, drawn
 * output, search hits and element counts. The networks own their blocks, while a copied selection
 * only points at them, so each path that deletes blocks drops that selection first. Load fills the
 * networks and then reads or rebuilds the usage tables; edits adjust these one block at a time,
 * and saving an undo step raises any count that fell short. Compile works in two passes, so the
 * old instruction list survives a failure. For a paste, links are pruned, the network is split
 * into groups, and wires are rebuilt last.
 */
#include "fbd/FbdProgram.h"

#include <algorithm>
#include <string_view>

#include "app/MainFrameState.h"
#include "fbd/ElementNumbers.h"
#include "fbd/FbdLinks.h"
#include "fbd/FbdViewContext.h"
#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/FBDBlock.h"
#include "program/BooleanParser.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"

namespace {

// Load picks the record layout by these three numbers: below 51 neither flags nor tables are
// present, 51 has flags only, 52 has flags and the old tables, and from 53 on the flags are
// followed by the usage tables.
constexpr int32_t kFirstVersionWithCommentFlags = 51;
constexpr int32_t kVersionWithOldTables = 52;
constexpr int32_t kFirstVersionWithUsage = 53;

// The six X, Y, M, S, T and C tables of version 52, read and dropped.
constexpr int32_t kOldTableValues = 256 + 256 + 8512 + 4096 + 512 + 256;

// Instructions that end a network on their own: no NOP follows them.
constexpr std::string_view kBareFlowInstructions[] = {"MCR", "STL", "RET",  "SMCR", "JCR", "END", "SRET",
                                                       "IRET", "EI", "DI", "FEND", "FOR", "NEXT"};

bool ReadTable(CByteReader& in, std::vector<int32_t>& table)
{
    // The table's present size decides how many values are read, so it must be sized beforehand. A
    // failed read leaves the values before it already replaced.
    for (int32_t& value : table)
        if (!in.ReadInt32(value))
            return false;
    return true;
}

// The table and number an element box's name counts in, false for blocks
// that count nowhere.
bool UsageOf(const CFBDBlock& block, FbdUsageTable& table, int32_t& number)
{
    const std::optional<FbdUsageTable> found = ElementTableOf(block.m_nTypeId);
    if (!found)
        return false;
    const std::string_view name = BaseNameView(block);
    // The first character is the element letter. The min keeps substr within bounds for an empty
    // name, which then has no digits and is refused below.
    const std::string_view digits = name.substr(std::min<std::size_t>(1, name.size()));
    // Nine digits at most keep the result within int32_t: the largest, 999999999, is below
    // 2147483647.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // X and Y numbers are octal: X17 gives 1 * 8 + 7 = 15, and X18 is refused because 8 is no
    // octal digit.
    const bool octal = *found == kUsageX || *found == kUsageY;
    int64_t value = 0;
    for (const char c : digits) {
        if (octal && c > '7')
            return false;
        value = value * (octal ? 8 : 10) + (c - '0');
    }
    // The outputs are written only on success. The number is not checked against the table's size
    // here, so callers must do that before they index with it.
    table = *found;
    number = static_cast<int32_t>(value);
    return true;
}

bool MatchesElement(const CFBDBlock& block, const std::string& text) { return block.Matches(text, false); }

bool MatchesInstruction(const CFBDBlock& block, const std::string& text)
{
    // Only the part before the first space is compared, so "LD X0" searches for "LD". Without a
    // space, find returns npos and substr takes the whole text.
    return block.Matches(text.substr(0, text.find(' ')), true);
}

} // namespace

// Compares the whole line text with the list, not just its first word; a pointer label is tested
// separately.
bool EndsWithoutNop(const std::string& lastLine)
{
    return std::any_of(std::begin(kBareFlowInstructions), std::end(kBareFlowInstructions),
                       [&](std::string_view bare) { return lastLine == bare; }) ||
           CPlcProgram::IsPointerLabel(lastLine) != 0;
}

CFBDProgram::CFBDProgram()
{
    m_strPassword.clear();
    // The tables get their fixed sizes before the reset, which writes to fixed places such as P63
    // and I99 and would run outside an empty table.
    for (std::size_t i = 0; i < m_usage.size(); ++i)
        m_usage[i].assign(static_cast<std::size_t>(kUsageSizes[i]), 0);
    ResetUsageTables();
}

CFBDProgram::~CFBDProgram() { ClearNetworks(); }

void CFBDProgram::ClearNetworks()
{
    // The copied selection holds raw pointers to blocks in these networks, so it must go before
    // the blocks do.
    m_clipNetworks.clear();
    for (CFBDNetwork& network : m_networks)
        network.DeleteAll();
    m_networks.clear();
}

void CFBDProgram::DeleteBlock(std::size_t network, std::size_t block)
{
    // Dropped even when the indices turn out to name nothing. A network index past the end is
    // otherwise ignored.
    m_clipNetworks.clear();
    if (network < m_networks.size())
        m_networks[network].DeleteBlock(block);
}

void CFBDProgram::MergeDuplicates()
{
    // Merging can remove blocks that the copied selection still points at.
    m_clipNetworks.clear();
    for (CFBDNetwork& network : m_networks)
        network.MergeDuplicates();
}

void CFBDProgram::GetUsedElements(NameList& named, NameList& covered) const
{
    for (const CFBDNetwork& network : m_networks)
        network.GetUsedElements(named, covered);
}

// --- Record ----------------------------------------------------------------

void CFBDProgram::Save(CByteWriter& out) const
{
    // The order of these writes must match the reads in Load for version 53 and later. This level
    // writes that newest layout whatever g_nProjectFileVersion says.
    out.WriteInt32(m_bShowComments);
    out.WriteInt32(m_bShowNetworkComments);
    out.WriteInt32(m_bBlockComments);
    // No lengths are stored. The reader relies on kUsageSizes, 15044 values in all, so changing a
    // size changes the file layout.
    for (const std::vector<int32_t>& table : m_usage)
        for (const int32_t value : table)
            out.WriteInt32(value);
    out.WriteInt32(static_cast<int32_t>(m_networks.size()));
    for (const CFBDNetwork& network : m_networks)
        network.Save(out);
}

bool CFBDProgram::Load(CByteReader& in)
{
    // Old content goes first, and a failure further down leaves the unit partly filled. A caller
    // that gets false should not use it.
    ClearNetworks();
    const int32_t version = g_nProjectFileVersion;
    if (version >= kFirstVersionWithCommentFlags &&
        !(in.ReadInt32(m_bShowComments) && in.ReadInt32(m_bShowNetworkComments) && in.ReadInt32(m_bBlockComments)))
        return false;
    // The skipped tables hold 13888 values of four bytes, 55552 bytes together.
    if (version == kVersionWithOldTables && !in.Skip(std::size_t{4} * kOldTableValues))
        return false;
    if (version >= kFirstVersionWithUsage)
        for (std::vector<int32_t>& table : m_usage)
            if (!ReadTable(in, table))
                return false;
    int32_t count = 0;
    // The count comes from the file, so it must pass the check against the smallest record size
    // before it is used to reserve memory.
    if (!in.ReadInt32(count) || !in.Fits(count, CFBDNetwork::LeastRecordSize(version)))
        return false;
    m_networks.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        if (!m_networks.emplace_back().Load(in))
            return false;
    // A file without tables counts what its blocks use.
    if (version < kFirstVersionWithUsage)
        RebuildElementUsage();
    return true;
}

void CFBDProgram::SaveStep(CByteWriter& out)
{
    // LoadFbdStep refuses a step whose tables count less than its blocks use, so the counts are
    // raised before they are written. This changes m_usage, which is why the method is not const.
    CoverBlocksInUsage();
    Save(out);
}

bool LoadFbdStep(std::span<const uint8_t> content, CFBDProgram& unit)
{
    // Load takes its layout from the global version, and steps are written in the current layout.
    // The scope object has to live until Load returns.
    const CProjectFileVersionScope version(kCurrentProjectFileVersion);
    CByteReader in(content);
    // The order matters: AtEnd means something only after a complete load, and the coverage check
    // needs both tables and blocks in place.
    return unit.Load(in) && in.AtEnd() && unit.UsageCoversBlocks();
}

// --- Compile and layout ----------------------------------------------------

int32_t CFBDProgram::Compile()
{
    // Each network's selection is cleared just before it compiles, while
    // its blocks are being read anyway; a failure clears the rest.
    const CStatementMemory statements;
    // An upper bound for the reserve below: each network's lines plus one for a possible NOP.
    std::size_t lineCount = 0;
    for (std::size_t n = 0; n < m_networks.size(); ++n) {
        CFBDNetwork& network = m_networks[n];
        if (n + 1 < m_networks.size())
            m_networks[n + 1].PrefetchBlocks();
        ClearSelection(network);
        int32_t failing = -1;
        if (!network.Compile(failing)) {
            // Earlier networks were cleared on their own turn. The rest must be cleared before the
            // failing place is stored, since ClearSelection can set m_nCurNetwork back to -1.
            for (std::size_t rest = n + 1; rest < m_networks.size(); ++rest)
                ClearSelection(m_networks[rest]);
            m_nCurNetwork = static_cast<int32_t>(n);
            m_nCurBlock = failing;
            m_nCurComment = -1;
            m_strMessage = network.m_strMessage;
            // A negative index means that no single block is to blame; then only the network and
            // the message point to the error.
            if (CFBDBlock* block = failing >= 0 ? network.BlockAt(static_cast<std::size_t>(failing)) : nullptr)
                block->m_bSelected = 1;
            return 0;
        }
        lineCount += network.m_lines.size() + 1;
    }
    const int32_t nopSteps = CBooleanParser::GetInstance()->GetStepCount("NOP");
    // Reached only when every network has compiled, so a failure never leaves a half-built list.
    m_lines.clear();
    m_lines.reserve(lineCount);
    for (const CFBDNetwork& network : m_networks) {
        m_lines.insert(m_lines.end(), network.m_lines.begin(), network.m_lines.end());
        // back() is the last line of the whole list so far. A network without lines is therefore
        // judged by the end of the one before it: after a NOP it adds another, after END it adds
        // none. The empty test covers a first network without lines.
        if (m_lines.empty() || !EndsWithoutNop(m_lines.back().text))
            m_lines.push_back({nopSteps, kIlInstruction, "NOP", 0});
    }
    return 1;
}

void CFBDProgram::Relayout()
{
    // Turns any nonzero value into 1 and makes the block comments follow it. The network comment
    // flag keeps its own value.
    m_bShowComments = m_bShowComments != 0 ? 1 : 0;
    m_bBlockComments = m_bShowComments;
    const FbdCommentFlags flags = CommentFlags();
    int32_t y = 0;
    for (CFBDNetwork& network : m_networks) {
        // The height is read after Layout, since the layout may change it. With heights of 100 and
        // 60 the networks start at 0 and 115, and a third would start at 190.
        network.Layout(y, flags);
        y += network.GetHeight() + kNetworkGap;
    }
}

void CFBDProgram::Draw(CDrawContext& dc, const IFbdViewContext& context)
{
    const DrawRect visible = context.GetVisibleRect();
    const FbdCommentFlags flags = CommentFlags();
    for (CFBDNetwork& network : m_networks) {
        const int32_t top = network.GetTop();
        // The band is widened by the gap on both sides, so a network just outside the view is
        // drawn too: with top 300, it is drawn for a view ending at 290, because 300 - 15 = 285.
        if (top - kNetworkGap <= visible.bottom && top + network.GetHeight() + kNetworkGap >= visible.top)
            network.Draw(dc, context, flags);
    }
}

void CFBDProgram::SetShowComments(int32_t on)
{
    m_bShowComments = m_bShowNetworkComments = m_bBlockComments = on;
    // A hidden comment cannot stay the current one.
    if (!on)
        m_nCurComment = -1;
}

// --- Selection, split, copy and paste ------------------------------------

void CFBDProgram::ClearSelection()
{
    for (CFBDNetwork& network : m_networks)
        ClearSelection(network);
}

void CFBDProgram::ClearSelection(CFBDNetwork& network)
{
    // The current place is reset only if this network or one of its comments was selected.
    // Selected blocks and wires lose their flag without touching it, and m_nCurBlock stays as it
    // was.
    if (network.m_bSelected) {
        network.m_bSelected = 0;
        m_nCurNetwork = -1;
    }
    for (CFBDComment& comment : network.m_comments) {
        if (comment.m_bSelected) {
            comment.m_bSelected = 0;
            m_nCurNetwork = -1;
            m_nCurComment = -1;
        }
    }
    for (const auto& block : network.m_blocks)
        block->m_bSelected = 0;
    for (CFBDWire& wire : network.m_wires)
        wire.m_bSelected = 0;
}

void CFBDProgram::SplitNetwork(int32_t& index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_networks.size())
        return;
    CFBDNetwork& network = m_networks[static_cast<std::size_t>(index)];
    // The following networks slide down by one, so the index steps back and a caller's next
    // increment lands on the one that took this place. Erasing network 0 leaves the index at -1.
    if (network.m_blocks.empty()) {
        m_networks.erase(m_networks.begin() + index);
        --index;
        return;
    }
    // The smallest Y wins and X only breaks ties: a block at X 40, Y 10 comes before one at X 5, Y
    // 20.
    CFBDBlock* topLeft = network.m_blocks.front().get();
    for (const auto& block : network.m_blocks)
        if (block->m_nY < topLeft->m_nY || (block->m_nY == topLeft->m_nY && block->m_nX < topLeft->m_nX))
            topLeft = block.get();
    // What stays is the top-left block's connected group, the rest of the
    // network goes on as a network of its own.
    for (const auto& block : network.m_blocks)
        block->m_bVisited = 0;
    // Relies on the flags cleared just above; a mark left from an earlier walk would keep an
    // unconnected block here.
    MarkReachable(*topLeft);

    CFBDNetwork split;
    // Runs backwards because releasing a block shifts those behind it. All unmarked blocks go into
    // one network, even if they form several groups; a further call on that network separates
    // them.
    for (std::size_t i = network.m_blocks.size(); i-- > 0;)
        if (!network.m_blocks[i]->m_bVisited)
            split.AddBlock(network.ReleaseBlock(i));
    network.m_bCompiled = 0;
    if (split.m_blocks.empty())
        return;
    for (std::size_t i = network.m_wires.size(); i-- > 0;) {
        const CFBDWire& wire = network.m_wires[i];
        // One end in the new network is enough to move the wire. It is copied before the erase,
        // because `wire` refers to the element being erased.
        if (split.IndexOf(wire.GetTarget()) >= 0 || split.IndexOf(wire.GetSource()) >= 0) {
            split.m_wires.push_back(wire);
            network.m_wires.erase(network.m_wires.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    split.m_bCompiled = 0;
    // The insert can move the networks in memory, so the `network` reference must not be used
    // after it. Comments stay with the first network.
    m_networks.insert(m_networks.begin() + index + 1, std::move(split));
}

void CFBDProgram::CopySelection()
{
    m_clipNetworks.clear();
    for (const CFBDNetwork& network : m_networks) {
        FbdNetworkSelection part;
        for (const CFBDComment& comment : network.m_comments)
            if (comment.m_bSelected)
                part.comments.push_back(comment);
        for (const auto& block : network.m_blocks)
            if (block->m_bSelected)
                part.blocks.push_back(block.get());
        // A wire is copied only together with both its ends, so no copied wire leads to a block
        // outside the copy.
        for (const CFBDWire& wire : network.m_wires)
            if (wire.m_bSelected && wire.GetSource() && wire.GetTarget() && wire.GetSource()->m_bSelected &&
                wire.GetTarget()->m_bSelected)
                part.wires.push_back(wire);
        // Networks without selected blocks or comments leave no entry, so positions in
        // m_clipNetworks do not match those in m_networks.
        if (!part.blocks.empty() || !part.comments.empty())
            m_clipNetworks.push_back(std::move(part));
    }
}

void CFBDProgram::PruneCopiedLinks(std::size_t index)
{
    if (index >= m_pasteNetworks.size())
        return;
    CFBDNetwork& network = m_pasteNetworks[index];
    // Null is not counted as outside: an unconnected input is left alone.
    const auto outside = [&](const CFBDBlock* block) { return block != nullptr && network.IndexOf(block) < 0; };
    for (const auto& block : network.m_blocks) {
        // Copied blocks may still name partners that were not copied. These links go before the
        // split, which groups blocks by following links.
        block->m_outputs.erase(std::remove_if(block->m_outputs.begin(), block->m_outputs.end(), outside),
                               block->m_outputs.end());
        if (outside(block->m_pInput))
            block->m_pInput = nullptr;
        if (outside(block->m_pInput2))
            block->m_pInput2 = nullptr;
    }
}

void CFBDProgram::SplitCopiedNetwork(std::size_t index)
{
    // A network holding only comments stays in place unchanged.
    if (index >= m_pasteNetworks.size() || m_pasteNetworks[index].m_blocks.empty())
        return;
    // Taken out of the list first, so that inserting the groups cannot disturb the network being
    // emptied. Its wires are not handed on; RebuildCopiedWires makes them anew for each group.
    CFBDNetwork whole = std::move(m_pasteNetworks[index]);
    m_pasteNetworks.erase(m_pasteNetworks.begin() + static_cast<std::ptrdiff_t>(index));
    for (const auto& block : whole.m_blocks)
        block->m_bVisited = 0;
    std::size_t at = index;
    bool first = true;
    while (!whole.m_blocks.empty()) {
        // Marked blocks leave `whole` in the same pass, so the remaining ones are still unmarked
        // and the next first block starts a new group without clearing flags again.
        MarkReachable(*whole.m_blocks.front());
        CFBDNetwork group;
        for (std::size_t i = 0; i < whole.m_blocks.size();) {
            // The index stays put after a release, because the next block has slid into that
            // place.
            if (whole.m_blocks[i]->m_bVisited)
                group.AddBlock(whole.ReleaseBlock(i));
            else
                ++i;
        }
        if (first)
            group.m_comments = std::move(whole.m_comments);
        first = false;
        // Groups take consecutive places from the original index: three groups from index 2 land
        // at 2, 3 and 4.
        m_pasteNetworks.insert(m_pasteNetworks.begin() + static_cast<std::ptrdiff_t>(at++), std::move(group));
    }
}

void CFBDProgram::RebuildCopiedWires(std::size_t index)
{
    if (index >= m_pasteNetworks.size())
        return;
    CFBDNetwork& network = m_pasteNetworks[index];
    for (const auto& block : network.m_blocks) {
        // Only the input side is read, so each connection gives one wire although the source lists
        // it among its outputs as well. The wires are appended, so a second call would double
        // them.
        const std::pair<CFBDBlock*, int32_t> inputs[] = {{block->m_pInput, 0}, {block->m_pInput2, 1}};
        for (const auto& [source, pin] : inputs) {
            if (source == nullptr)
                continue;
            CFBDWire wire;
            wire.SetTarget(block.get());
            wire.SetSource(source);
            wire.m_nTargetPin = pin;
            network.m_wires.push_back(wire);
        }
    }
}

// --- Finds -----------------------------------------------------------------

int32_t CFBDProgram::FindBlock(const std::string& text, bool forwards, BlockTest test, int32_t& network,
                               int32_t& block)
{
    const auto count = static_cast<int32_t>(m_networks.size());
    for (int32_t k = 0; k < count; ++k) {
        // Going backwards mirrors the index: with three networks the order is 2, 1, 0. Blocks are
        // mirrored the same way. The search starts at an end of the diagram, not at the current
        // place.
        const int32_t n = forwards ? k : count - 1 - k;
        const CFBDNetwork& net = m_networks[static_cast<std::size_t>(n)];
        const auto blocks = static_cast<int32_t>(net.m_blocks.size());
        for (int32_t j = 0; j < blocks; ++j) {
            const int32_t b = forwards ? j : blocks - 1 - j;
            CFBDBlock& hit = *net.m_blocks[static_cast<std::size_t>(b)];
            if (!test(hit, text))
                continue;
            // Must come before the new place is stored, since it can reset m_nCurNetwork. Without
            // a hit, neither the selection nor the caller's indices change.
            ClearSelection();
            m_nCurNetwork = network = n;
            m_nCurBlock = block = b;
            hit.m_bSelected = 1;
            m_networks[static_cast<std::size_t>(n)].m_bSelected = 1;
            return 1;
        }
    }
    return 0;
}

int32_t CFBDProgram::FindElement(const std::string& text, int32_t direction, int32_t& network, int32_t& block)
{
    // Here 0 means backwards and any other value forwards.
    return FindBlock(text, direction != 0, MatchesElement, network, block);
}

int32_t CFBDProgram::FindInstruction(const std::string& text, int32_t direction, int32_t& network,
                                     int32_t& block)
{
    // Here 10 means backwards, and 0 runs forwards, unlike in FindElement.
    return FindBlock(text, direction != 10, MatchesInstruction, network, block);
}

int32_t CFBDProgram::FindNext(const std::string& text, int32_t enable, int32_t& network, int32_t& block)
{
    if (enable == 0 || network < 0 || static_cast<std::size_t>(network) >= m_networks.size())
        return 0;
    for (auto n = static_cast<std::size_t>(network); n < m_networks.size(); ++n) {
        const CFBDNetwork& net = m_networks[n];
        // The given block is tested itself, so to move past a hit the caller passes the place
        // after it. From network 1, block 3, the search goes on to block 0 of network 2 and stops
        // at the end without wrapping round. Selection flags are not changed.
        const std::size_t from = n == static_cast<std::size_t>(network) ? static_cast<std::size_t>(std::max(block, 0)) : 0;
        for (std::size_t b = from; b < net.m_blocks.size(); ++b) {
            if (MatchesElement(*net.m_blocks[b], text)) {
                m_nCurNetwork = network = static_cast<int32_t>(n);
                m_nCurBlock = block = static_cast<int32_t>(b);
                return 1;
            }
        }
    }
    return 0;
}

std::string CFBDProgram::GetBlockName(int32_t network, int32_t block) const
{
    // Negative indices are refused before the casts, which would turn them into huge positive
    // ones.
    if (network < 0 || static_cast<std::size_t>(network) >= m_networks.size() || block < 0)
        return {};
    const CFBDBlock* hit = m_networks[static_cast<std::size_t>(network)].BlockAt(static_cast<std::size_t>(block));
    return hit != nullptr ? hit->m_strName : std::string();
}

std::string CFBDProgram::GetFirstElement(const std::string& statement)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(statement, tokens);
    // A letter from the list must be followed by a digit. MOV starts with M but goes on with O, so
    // it is passed over, while D10 is returned. Constants such as K5 are skipped, as K is not in
    // the list.
    for (const std::string& token : tokens)
        if (token.size() >= 2 && std::string_view("CDMPSTVXYZ").find(token[0]) != std::string_view::npos &&
            token[1] >= '0' && token[1] <= '9')
            return token;
    return {};
}

// --- Usage -----------------------------------------------------------------

void CFBDProgram::ResetUsageTables()
{
    for (std::vector<int32_t>& table : m_usage)
        std::fill(table.begin(), table.end(), 0);
    // P63 counts as used even when no box names it.
    m_usage[kUsageP][63] = 1;
    // Every byte 1 from I10 to I99, the tens from I10 to I60 left free.
    for (std::size_t i = 10; i < 100; ++i)
        m_usage[kUsageI][i] = i % 10 == 0 && i <= 60 ? 0 : 0x01010101;
}

void CFBDProgram::RebuildElementUsage()
{
    // Without the reset, each block would be added to its old count. Counts for numbers handed out
    // but not yet placed are lost here.
    ResetUsageTables();
    for (const CFBDNetwork& network : m_networks) {
        for (const auto& block : network.m_blocks) {
            AddBlockUsage(*block, 1);
        }
    }
}

// Counts from zero, without the preset values of ResetUsageTables, so the result is what the boxes
// alone need.
std::array<std::vector<int32_t>, kUsageTables> CFBDProgram::CountBlockUsage() const
{
    std::array<std::vector<int32_t>, kUsageTables> counts;
    for (std::size_t i = 0; i < counts.size(); ++i)
        counts[i].assign(static_cast<std::size_t>(kUsageSizes[i]), 0);
    for (const CFBDNetwork& network : m_networks)
        for (const auto& block : network.m_blocks) {
            FbdUsageTable table = kUsageX;
            int32_t number = 0;
            // A well-formed name can still lie outside its table: X377 is 255, the last place,
            // while X400 is 256 and is not counted.
            if (UsageOf(*block, table, number) && number >= 0 && number < kUsageSizes[table])
                ++counts[table][static_cast<std::size_t>(number)];
        }
    return counts;
}

bool CFBDProgram::UsageCoversBlocks() const
{
    const auto counts = CountBlockUsage();
    for (std::size_t t = 0; t < counts.size(); ++t)
        for (std::size_t n = 0; n < counts[t].size(); ++n)
            if (m_usage[t][n] < counts[t][n])
                return false;
    return true;
}

void CFBDProgram::CoverBlocksInUsage()
{
    const auto counts = CountBlockUsage();
    for (std::size_t t = 0; t < counts.size(); ++t)
        for (std::size_t n = 0; n < counts[t].size(); ++n)
            m_usage[t][n] = std::max(m_usage[t][n], counts[t][n]);
}

void CFBDProgram::AddElementUsage(FbdUsageTable table, int32_t number, int32_t delta)
{
    if (table < 0 || table >= kUsageTables || number < 0 || number >= kUsageSizes[table])
        return;
    int32_t& count = m_usage[table][static_cast<std::size_t>(number)];
    // Added in 64 bits so that a count near INT32_MAX cannot overflow before the clamp. Taking 1
    // from 0 leaves 0.
    const int64_t sum = int64_t{count} + delta;
    count = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

void CFBDProgram::AddBlockUsage(const CFBDBlock& block, int32_t delta)
{
    FbdUsageTable table = kUsageX;
    int32_t number = 0;
    // The number comes from the block's present name, so a rename must call this with -1 before
    // the change and with 1 after it, as EditBlockProperties does.
    if (UsageOf(block, table, number))
        AddElementUsage(table, number, delta);
}

int32_t CFBDProgram::GetElementUsage(FbdUsageTable table, int32_t number) const
{
    // A number outside the table gives 0, the same answer as an unused one.
    if (table < 0 || table >= kUsageTables || number < 0 || number >= kUsageSizes[table])
        return 0;
    return m_usage[table][static_cast<std::size_t>(number)];
}
