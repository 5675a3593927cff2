// The IL-to-FBD conversion: the main pass over the lines with its
// statement table, then the passes that tidy each network as it closes.

#include "fbd/IlToFbdConverter.h"

#include "fbd/FbdLinks.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/CompareContact.h"
#include "fbd/blocks/FBDBlock.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <cstdint>

namespace {

// What a statement does to the networks being built.
enum class Action : uint8_t {
    kLoad,       // a contact starts a chain
    kAnd,        // a contact in series
    kOr,         // a contact in parallel
    kOut,        // a coil on the current chain
    kAnb,
    kOrb,
    kInv,
    kMps,
    kMrd,
    kMpp,
    kHang,       // an instruction that ends the current chain
    kStep,       // STL: a network starts with it
    kAlone,      // a network of its own
    kNop,        // a network ends
    kApplied,    // an instruction the chain goes on through
};

struct StatementRow {
    std::string_view mnemonic;
    Action action;
    int32_t contactMode = 0;  // 0 plain, 1 rising, 2 inverted, 3 falling
};

constexpr StatementRow kStatementRows[] = {
    {"LD", Action::kLoad, 0},    {"LDP", Action::kLoad, 1},  {"LDI", Action::kLoad, 2},  {"LDF", Action::kLoad, 3},
    {"AND", Action::kAnd, 0},    {"ANDP", Action::kAnd, 1},  {"ANI", Action::kAnd, 2},   {"ANDF", Action::kAnd, 3},
    {"OR", Action::kOr, 0},      {"ORP", Action::kOr, 1},    {"ORI", Action::kOr, 2},    {"ORF", Action::kOr, 3},
    {"OUT", Action::kOut},       {"OUTI", Action::kOut},     {"ANB", Action::kAnb},      {"ORB", Action::kOrb},
    {"INV", Action::kInv},       {"MPS", Action::kMps},      {"MRD", Action::kMrd},      {"MPP", Action::kMpp},
    {"NOP", Action::kNop},       {"MC", Action::kHang},      {"PLS", Action::kHang},     {"PLF", Action::kHang},
    {"SET", Action::kHang},      {"RST", Action::kHang},     {"SMCS", Action::kHang},    {"JCS", Action::kHang},
    {"CJ", Action::kHang},       {"CJP", Action::kHang},     {"CALL", Action::kHang},    {"CALLP", Action::kHang},
    {"WDT", Action::kHang},      {"WDTP", Action::kHang},    {"STL", Action::kStep},     {"MCR", Action::kAlone},
    {"RET", Action::kAlone},     {"SMCR", Action::kAlone},   {"JCR", Action::kAlone},    {"END", Action::kAlone},
    {"SRET", Action::kAlone},    {"IRET", Action::kAlone},   {"EI", Action::kAlone},     {"DI", Action::kAlone},
    {"FEND", Action::kAlone},    {"FOR", Action::kAlone},    {"NEXT", Action::kAlone},
};

// What a mnemonic does: its row (none for an instruction the chain goes on
// through), whether it is a comparison contact (whose row is its load, AND
// or OR form), and the maker of its block when a class takes it.
struct StatementKind {
    const StatementRow* row = nullptr;
    bool comparison = false;
    const FbdBlockMaker* maker = nullptr;
};

// Every mnemonic's kind, looked up by its characters taken as one number:
// every statement asks, and a string hash and compare cost more than the
// block the statement makes; the few too long to pack are in a map.
class CStatementKinds {
public:
    CStatementKinds()
    {
        static constexpr StatementRow kLoad{"LD", Action::kLoad};
        static constexpr StatementRow kAnd{"AND", Action::kAnd};
        static constexpr StatementRow kOr{"OR", Action::kOr};
        for (const StatementRow& row : kStatementRows)
            Add(row.mnemonic, {&row, false});
        for (const CompareContactRow& contact : CompareContactRows()) {
            for (std::size_t width = 0; width < contact.andForms.size(); ++width) {
                Add(contact.andForms[width], {&kAnd, true});
                Add(contact.orForms[width], {&kOr, true});
                Add(contact.box.variants[width].name, {&kLoad, true});
            }
        }
        for (const std::string_view mnemonic : BlockMnemonics())
            Add(mnemonic, {});
    }

    StatementKind Find(std::string_view mnemonic) const
    {
        if (const uint64_t key = Packed(mnemonic); key != kEmpty) {
            for (std::size_t at = SlotOf(key); m_slots[at].key != kEmpty; at = (at + 1) % kSlots)
                if (m_slots[at].key == key)
                    return m_slots[at].kind;
        }
        if (m_long.empty())
            return {};
        const auto found = m_long.find(mnemonic);
        return found == m_long.end() ? StatementKind{} : found->second;
    }

private:
    static constexpr int kSlotBits = 11;  // well above the mnemonics there are
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr uint64_t kEmpty = 0;

    struct Slot {
        uint64_t key = kEmpty;
        StatementKind kind;
    };

    // Their count, then up to seven characters, a byte each.
    static constexpr std::size_t kPackedChars = 7;
    static uint64_t Packed(std::string_view mnemonic)
    {
        if (mnemonic.empty() || mnemonic.size() > kPackedChars)
            return kEmpty;
        uint64_t key = mnemonic.size();
        for (const char c : mnemonic)
            key = key << 8 | static_cast<unsigned char>(c);
        return key;
    }
    static std::size_t SlotOf(uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits); }

    // The first kind given for a mnemonic stays; its maker is looked up
    // here. The table is kept at most half full.
    void Add(std::string_view mnemonic, StatementKind kind)
    {
        kind.maker = FindBlockMaker(mnemonic);
        if (const uint64_t key = Packed(mnemonic); key != kEmpty && m_packed < kSlots / 2) {
            std::size_t at = SlotOf(key);
            while (m_slots[at].key != kEmpty && m_slots[at].key != key)
                at = (at + 1) % kSlots;
            if (m_slots[at].key == kEmpty) {
                m_slots[at] = {key, kind};
                ++m_packed;
            }
            return;
        }
        // Looked up after the table, so a kind there stays first.
        m_long.try_emplace(mnemonic, kind);
    }

    std::array<Slot, kSlots> m_slots{};
    std::size_t m_packed = 0;
    std::unordered_map<std::string_view, StatementKind> m_long;
};

StatementKind FindStatementKind(std::string_view mnemonic)
{
    static const CStatementKinds kKinds;
    return kKinds.Find(mnemonic);
}

// Whether every blank-parted word of the statement fits a record word.
bool WordsFit(const std::string& statement, std::size_t limit)
{
    std::size_t start = 0;
    while (start <= statement.size()) {
        const std::size_t end = std::min(statement.find(' ', start), statement.size());
        if (end - start > limit) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The mode's form of an element box: the suffix a pulse or falling edge adds.
void ApplyContactMode(CFBDBlock& box, int32_t mode)
{
    box.m_nContactMode = mode;
    if (mode == 1) {
        box.SetPulse(true);
    } else if (mode == 3) {
        box.SetFallingEdge(true);
    }
}

} // namespace

bool CIlToFbdConverter::Convert()
{
    if (m_pProgram == nullptr || m_pLines == nullptr) {
        return false;
    }
    const std::size_t networksBefore = m_pProgram->m_networks.size();
    // A comment line starts a network: at least that many come.
    const auto commentLines = std::count_if(m_pLines->begin(), m_pLines->end(),
                                            [](const IlLine& line) { return line.kind == kIlLineComment; });
    m_pProgram->m_networks.reserve(networksBefore + static_cast<std::size_t>(commentLines) + 1);
    m_stack.clear();
    m_pCurrent = nullptr;
    m_pLastOutput = nullptr;
    ClearOpen();

    bool converted = true;
    for (const IlLine& line : *m_pLines) {
        if (!ConvertLine(line)) {
            converted = false;
            break;
        }
    }
    if (converted) {
        CloseIfBlocks();
    }
    // Comments no block followed go with the open network, and on a
    // failure the blocks nobody took.
    ClearOpen();
    m_stack.clear();
    m_pCurrent = nullptr;
    m_pLastOutput = nullptr;
    if (!converted) {
        m_pProgram->m_networks.resize(networksBefore);
        return false;
    }
    return true;
}

bool CIlToFbdConverter::ConvertLine(const IlLine& line)
{
    switch (line.kind) {
    case kIlLineComment:
        CloseIfBlocks();
        AddLineComment(line.text.empty() ? std::string() : line.text.substr(1));
        return true;
    case kIlOutputComment: {
        if (m_pLastOutput == nullptr) {
            return true;
        }
        // A block keeps one comment, and the record would cut a longer one.
        std::string comment = line.text.empty() ? std::string() : line.text.substr(1);
        if (comment.size() > CFBDBlock::kMaxRecordText) {
            return false;
        }
        m_pLastOutput->SetComment(comment);
        return true;
    }
    case kIlInstruction:
        return ConvertStatement(line.text);
    default:
        return true;
    }
}

// A comment longer than a record text becomes several, cut between characters.
void CIlToFbdConverter::AddLineComment(const std::string& text)
{
    std::string_view rest = text;
    do {
        const std::size_t length = platform::ByteLimitLength(rest, CFBDBlock::kMaxRecordText);
        CFBDComment comment;
        comment.SetText(std::string(rest.substr(0, length)));
        m_open.m_comments.push_back(std::move(comment));
        rest.remove_prefix(length);
    } while (!rest.empty());
}

bool CIlToFbdConverter::ConvertStatement(const std::string& statement)
{
    if (!WordsFit(statement, kMaxWord)) {
        return false;
    }
    const std::string_view mnemonic = std::string_view(statement).substr(0, statement.find(' '));
    const auto [row, comparison, maker] = FindStatementKind(mnemonic);
    Action action = row != nullptr ? row->action : Action::kApplied;
    if (row == nullptr && CPlcProgram::IsPointerLabel(statement) != 0) {
        action = Action::kAlone;
    }
    const std::size_t depth = m_stack.size();
    switch (action) {
    case Action::kLoad: {
        std::unique_ptr<CFBDBlock> contact = MakeContact(statement, comparison, maker);
        if (contact == nullptr) {
            return false;
        }
        if (!comparison) {
            ApplyContactMode(*contact, row->contactMode);
        }
        m_pCurrent = &Append(std::move(contact));
        m_stack.push_back(m_pCurrent);
        return true;
    }
    case Action::kAnd:
    case Action::kOr: {
        if (depth == 0 || m_pCurrent == nullptr) {
            return false;
        }
        std::unique_ptr<CFBDBlock> contact = MakeContact(statement, comparison, maker);
        if (contact == nullptr) {
            return false;
        }
        if (!comparison) {
            ApplyContactMode(*contact, row->contactMode);
        }
        CFBDBlock& lower = Append(std::move(contact));
        return JoinWithGate(action == Action::kAnd ? kFbdTypeAnd : kFbdTypeOr, m_pCurrent, &lower, 1);
    }
    case Action::kAnb:
    case Action::kOrb:
        if (depth < 2 || m_pCurrent == nullptr) {
            return false;
        }
        return JoinWithGate(action == Action::kAnb ? kFbdTypeAnd : kFbdTypeOr, m_stack[depth - 2], m_pCurrent, 2);
    case Action::kOut: {
        const std::string element = CFBDBlock::StatementWord(statement, 2);
        std::unique_ptr<CFBDBlock> box = CreateElementBox(element);
        if (box == nullptr || m_pCurrent == nullptr) {
            return false;
        }
        if (element.front() == 'T' || element.front() == 'C') {
            box->SetOperand(CFBDBlock::StatementWord(statement, 3), 0);
            box->SetOperandFlag(0, 0);
        }
        if (mnemonic == "OUTI") {
            box->m_bInvertedOutput = 1;
        }
        CFBDBlock& coil = Append(std::move(box));
        m_pLastOutput = &coil;
        m_bCoilHung = true;
        return HangOnCurrent(coil);
    }
    case Action::kInv: {
        std::unique_ptr<CFBDBlock> inverter = MakeBlockByTypeId(kFbdTypeInv);
        if (inverter == nullptr || depth == 0 || m_pCurrent == nullptr) {
            return false;
        }
        CFBDBlock& block = Append(std::move(inverter));
        if (!HangOnCurrent(block)) {
            return false;
        }
        m_stack.back() = &block;
        m_pCurrent = &block;
        return true;
    }
    case Action::kMps:
        if (depth == 0) {
            return false;
        }
        m_stack.push_back(m_stack.back());
        return true;
    case Action::kMrd:
        if (depth < 2) {
            return false;
        }
        m_stack.back() = m_stack[depth - 2];
        m_pCurrent = m_stack.back();
        return true;
    case Action::kMpp:
        if (depth < 2) {
            return false;
        }
        m_stack.pop_back();
        m_pCurrent = m_stack.back();
        return true;
    case Action::kNop:
        CloseIfBlocks();
        return true;
    case Action::kHang:
    case Action::kApplied: {
        std::unique_ptr<CFBDBlock> made = MakeStatementBlock(statement, maker);
        if (made == nullptr || m_pCurrent == nullptr) {
            return false;
        }
        CFBDBlock& block = Append(std::move(made));
        m_pLastOutput = &block;
        if (!HangOnCurrent(block)) {
            return false;
        }
        if (action == Action::kApplied) {
            m_pCurrent = &block;
        }
        return true;
    }
    case Action::kStep:
    case Action::kAlone: {
        std::unique_ptr<CFBDBlock> made = MakeStatementBlock(statement, maker);
        if (made == nullptr) {
            return false;
        }
        CloseIfBlocks();
        CFBDBlock& block = Append(std::move(made));
        m_stack.push_back(&block);
        m_pCurrent = &block;
        m_pLastOutput = &block;
        if (action == Action::kAlone) {
            CloseNetwork();
        }
        return true;
    }
    }
    return false;
}

std::unique_ptr<CFBDBlock> CIlToFbdConverter::MakeContact(const std::string& statement, bool comparison,
                                                          const FbdBlockMaker* maker)
{
    if (comparison) {
        return MakeStatementBlock(statement, maker);
    }
    return CreateElementBox(CFBDBlock::StatementWord(statement, 2));
}

// The block of the maker its mnemonic was found with; a pointer label has none.
std::unique_ptr<CFBDBlock> CIlToFbdConverter::MakeStatementBlock(const std::string& statement,
                                                                 const FbdBlockMaker* maker)
{
    return maker != nullptr ? MakeBlockForStatement(*maker, statement) : CreateBlockForStatement(statement);
}

// Each block is numbered by its place in the open network as it comes, in
// a group of its own, and its operands are marked set and a box's element
// noted while it is at hand.
CFBDBlock& CIlToFbdConverter::Append(std::unique_ptr<CFBDBlock> block)
{
    CFBDBlock& added = m_open.AddBlock(std::move(block));
    const auto place = static_cast<uint32_t>(m_open.m_blocks.size() - 1);
    added.m_nIndex = static_cast<int32_t>(place);
    added.SetAllOperandFlags(0);
    uint32_t box = kNoBox;
    if (IsCoilType(added.m_nTypeId)) {
        box = static_cast<uint32_t>(m_boxes.size());
        m_boxes.push_back(LinkedBoxOf(added, place));
    }
    m_boxAt.push_back(box);
    m_groups.Add();
    return added;
}

void CIlToFbdConverter::MakeLink(CFBDBlock& source, CFBDBlock& target, int32_t pin)
{
    (pin == 0 ? target.m_pInput : target.m_pInput2) = &source;
    source.m_outputs.push_back(&target);
    const auto from = static_cast<uint32_t>(source.m_nIndex);
    const auto to = static_cast<uint32_t>(target.m_nIndex);
    m_groups.Join(from, to);
    m_links.push_back({from, to, pin});
    if (const uint32_t box = m_boxAt[from]; box != kNoBox)
        m_boxes[box].drives = true;
    if (const uint32_t box = m_boxAt[to]; box != kNoBox)
        m_boxes[box].fed = true;
}

bool CIlToFbdConverter::InOpenNetwork(const CFBDBlock* block) const { return m_open.NumberedIndexOf(block) >= 0; }

// A chain closed with its network takes nothing more: a link would run
// between two networks. A box without an input pin (OUT X0 makes an input
// contact) takes no link either: no wire could stand for it in the file.
bool CIlToFbdConverter::HangOnCurrent(CFBDBlock& block)
{
    if (!InOpenNetwork(m_pCurrent) || !HasInputPin(block, 0)) {
        return false;
    }
    MakeLink(*m_pCurrent, block, 0);
    return true;
}

bool CIlToFbdConverter::JoinWithGate(int32_t gateType, CFBDBlock* upper, CFBDBlock* lower, std::size_t pops)
{
    std::unique_ptr<CFBDBlock> made = MakeBlockByTypeId(gateType);
    if (made == nullptr || !InOpenNetwork(upper) || !InOpenNetwork(lower)) {
        return false;
    }
    CFBDBlock& gate = Append(std::move(made));
    MakeLink(*upper, gate, 0);
    MakeLink(*lower, gate, 1);
    m_stack.resize(m_stack.size() - pops);
    m_stack.push_back(&gate);
    m_pCurrent = &gate;
    return true;
}

// The network is tidied as it closes, from what was noted as its blocks
// came: a large network's blocks have left the cache by now.
void CIlToFbdConverter::CloseNetwork()
{
    if (m_bCoilHung && m_open.MergeDuplicates(m_groups, m_boxes, m_placeAfter)) {
        for (PlaceLink& link : m_links) {
            link.source = m_placeAfter[link.source];
            link.target = m_placeAfter[link.target];
        }
    }
    SplitConnectedGroups();
    ClearOpen();
}

void CIlToFbdConverter::ClearOpen()
{
    m_open.DeleteAll();
    m_groups.Clear();
    m_links.clear();
    m_boxes.clear();
    m_boxAt.clear();
    m_bCoilHung = false;
}

void CIlToFbdConverter::CloseIfBlocks()
{
    if (!m_open.m_blocks.empty()) {
        CloseNetwork();
    }
}

// --- The passes over a closed network ---------------------------------------------------------

// A counting sort by source place; a sort that keeps the order of equals.
const std::vector<CIlToFbdConverter::PlaceLink>& CIlToFbdConverter::LinksBySource()
{
    const std::size_t places = m_open.m_blocks.size();
    m_sourceStart.assign(places + 1, 0);
    for (const PlaceLink& link : m_links)
        ++m_sourceStart[link.source + 1];
    for (std::size_t place = 0; place < places; ++place)
        m_sourceStart[place + 1] += m_sourceStart[place];
    m_sorted.resize(m_links.size());
    for (const PlaceLink& link : m_links)
        m_sorted[m_sourceStart[link.source]++] = link;
    return m_sorted;
}

void CIlToFbdConverter::SplitConnectedGroups()
{
    FbdBlocks& blocks = m_open.m_blocks;
    std::vector<CFBDNetwork>& into = m_pProgram->m_networks;
    const std::vector<PlaceLink>& links = LinksBySource();
    // Each block's network, the groups in the order of their first blocks.
    const std::size_t first = into.size();
    std::size_t count = 0;
    m_networkOf.assign(blocks.size(), 0);
    if (m_groups.Count() > 1) {
        constexpr uint32_t kNoNetwork = UINT32_MAX;
        m_networkOfRoot.assign(blocks.size(), kNoNetwork);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            uint32_t& network = m_networkOfRoot[m_groups.Root(i)];
            if (network == kNoNetwork)
                network = static_cast<uint32_t>(count++);
            m_networkOf[i] = network;
        }
    } else {
        count = 1;
    }
    into.resize(first + count);
    // Room for each network's blocks and wires at once.
    std::vector<uint32_t>& sizes = m_networkSizes;
    sizes.assign(2 * count, 0);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        ++sizes[m_networkOf[i]];
    for (const PlaceLink& link : links)
        ++sizes[count + m_networkOf[link.source]];
    for (std::size_t n = 0; n < count; ++n) {
        into[first + n].m_blocks.reserve(sizes[n]);
        into[first + n].m_wires.reserve(sizes[count + n]);
    }
    for (const PlaceLink& link : links) {
        CFBDWire& wire = into[first + m_networkOf[link.source]].m_wires.emplace_back();
        wire.m_pSource = blocks[link.source].get();
        wire.m_pTarget = blocks[link.target].get();
        wire.m_nTargetPin = link.pin;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        into[first + m_networkOf[i]].m_blocks.push_back(std::move(blocks[i]));
    blocks.clear();
    into[first].m_comments = std::move(m_open.m_comments);
    m_open.m_comments.clear();
}
