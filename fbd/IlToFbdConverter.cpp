// The IL-to-FBD conversion: the main pass over the lines with its
// statement table, then the four passes over the networks.

#include "fbd/IlToFbdConverter.h"

#include "fbd/FbdLinks.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/CompareContact.h"
#include "fbd/blocks/FBDBlock.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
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

// The row of a comparison contact's name: its load, AND or OR form.
const StatementRow* CompareRow(std::string_view mnemonic)
{
    static constexpr StatementRow kLoad{"LD", Action::kLoad};
    static constexpr StatementRow kAnd{"AND", Action::kAnd};
    static constexpr StatementRow kOr{"OR", Action::kOr};
    const CompareContactRow* contact = FindCompareContactRowByMnemonic(mnemonic);
    if (contact == nullptr) {
        return nullptr;
    }
    if (std::find(contact->andForms.begin(), contact->andForms.end(), mnemonic) != contact->andForms.end()) {
        return &kAnd;
    }
    if (std::find(contact->orForms.begin(), contact->orForms.end(), mnemonic) != contact->orForms.end()) {
        return &kOr;
    }
    return &kLoad;
}

bool IsComparison(std::string_view mnemonic) { return CompareRow(mnemonic) != nullptr; }

const StatementRow* FindStatementRow(std::string_view mnemonic)
{
    const auto found = std::find_if(std::begin(kStatementRows), std::end(kStatementRows),
                                    [&](const StatementRow& row) { return row.mnemonic == mnemonic; });
    return found != std::end(kStatementRows) ? &*found : CompareRow(mnemonic);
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

// Union-find over block indices, for the connected groups of a network.
std::size_t FindRoot(std::vector<std::size_t>& parent, std::size_t at)
{
    while (parent[at] != at) {
        parent[at] = parent[parent[at]];
        at = parent[at];
    }
    return at;
}

} // namespace

bool CIlToFbdConverter::Convert()
{
    if (m_pProgram == nullptr || m_pLines == nullptr) {
        return false;
    }
    const std::size_t networksBefore = m_pProgram->m_networks.size();
    m_stack.clear();
    m_pCurrent = nullptr;
    m_pLastOutput = nullptr;
    m_open = CFBDNetwork();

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
    m_open = CFBDNetwork();
    m_stack.clear();
    m_pCurrent = nullptr;
    m_pLastOutput = nullptr;
    if (!converted) {
        m_pProgram->m_networks.resize(networksBefore);
        return false;
    }
    MergeDuplicateBoxes();
    SplitConnectedGroups();
    SetOperandFlags(0);
    CreateWires();
    return true;
}

bool CIlToFbdConverter::ConvertLine(const IlLine& line)
{
    switch (line.kind) {
    case kIlLineComment:
        CloseIfBlocks();
        AddLineComment(line.text.empty() ? std::string() : line.text.substr(1));
        return true;
    case kIlOutputComment:
        if (m_pLastOutput != nullptr) {
            m_pLastOutput->SetComment(line.text.empty() ? std::string() : line.text.substr(1));
        }
        return true;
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
    const std::string mnemonic = statement.substr(0, statement.find(' '));
    const StatementRow* row = FindStatementRow(mnemonic);
    Action action = row != nullptr ? row->action : Action::kApplied;
    if (row == nullptr && CPlcProgram::IsPointerLabel(statement) != 0) {
        action = Action::kAlone;
    }
    const std::size_t depth = m_stack.size();
    switch (action) {
    case Action::kLoad: {
        std::unique_ptr<CFBDBlock> contact = MakeContact(statement, mnemonic);
        if (contact == nullptr) {
            return false;
        }
        if (!IsComparison(mnemonic)) {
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
        std::unique_ptr<CFBDBlock> contact = MakeContact(statement, mnemonic);
        if (contact == nullptr) {
            return false;
        }
        if (!IsComparison(mnemonic)) {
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
        std::unique_ptr<CFBDBlock> made = CreateBlockForStatement(statement);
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
        std::unique_ptr<CFBDBlock> made = CreateBlockForStatement(statement);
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

std::unique_ptr<CFBDBlock> CIlToFbdConverter::MakeContact(const std::string& statement, const std::string& mnemonic)
{
    if (IsComparison(mnemonic)) {
        return CreateBlockForStatement(statement);
    }
    return CreateElementBox(CFBDBlock::StatementWord(statement, 2));
}

// Each block is numbered by its place in the open network as it comes.
CFBDBlock& CIlToFbdConverter::Append(std::unique_ptr<CFBDBlock> block)
{
    CFBDBlock& added = m_open.AddBlock(std::move(block));
    added.m_nIndex = static_cast<int32_t>(m_open.m_blocks.size() - 1);
    return added;
}

bool CIlToFbdConverter::InOpenNetwork(const CFBDBlock* block) const { return m_open.NumberedIndexOf(block) >= 0; }

// A chain closed with its network takes nothing more: a link would run
// between two networks.
bool CIlToFbdConverter::HangOnCurrent(CFBDBlock& block)
{
    if (!InOpenNetwork(m_pCurrent)) {
        return false;
    }
    block.m_pInput = m_pCurrent;
    m_pCurrent->m_outputs.push_back(&block);
    return true;
}

bool CIlToFbdConverter::JoinWithGate(int32_t gateType, CFBDBlock* upper, CFBDBlock* lower, std::size_t pops)
{
    std::unique_ptr<CFBDBlock> made = MakeBlockByTypeId(gateType);
    if (made == nullptr || !InOpenNetwork(upper) || !InOpenNetwork(lower)) {
        return false;
    }
    CFBDBlock& gate = Append(std::move(made));
    gate.m_pInput = upper;
    gate.m_pInput2 = lower;
    upper->m_outputs.push_back(&gate);
    lower->m_outputs.push_back(&gate);
    m_stack.resize(m_stack.size() - pops);
    m_stack.push_back(&gate);
    m_pCurrent = &gate;
    return true;
}

void CIlToFbdConverter::CloseNetwork()
{
    m_pProgram->m_networks.push_back(std::move(m_open));
    m_open = CFBDNetwork();
}

void CIlToFbdConverter::CloseIfBlocks()
{
    if (!m_open.m_blocks.empty()) {
        CloseNetwork();
    }
}

// --- The passes after the main pass --------------------------------------------------------

void CIlToFbdConverter::MergeDuplicateBoxes()
{
    for (CFBDNetwork& network : m_pProgram->m_networks) {
        network.MergeDuplicates();
    }
}

void CIlToFbdConverter::SplitConnectedGroups()
{
    constexpr std::size_t kNoGroup = SIZE_MAX;
    std::vector<CFBDNetwork> split;
    split.reserve(m_pProgram->m_networks.size());
    std::vector<std::size_t> parent;
    std::vector<std::size_t> groupOf;
    for (CFBDNetwork& network : m_pProgram->m_networks) {
        FbdBlocks& blocks = network.m_blocks;
        network.NumberBlocks();
        parent.resize(blocks.size());
        std::iota(parent.begin(), parent.end(), std::size_t{0});
        const auto join = [&](std::size_t a, const CFBDBlock* other) {
            if (const int32_t b = network.NumberedIndexOf(other); b >= 0) {
                parent[FindRoot(parent, a)] = FindRoot(parent, static_cast<std::size_t>(b));
            }
        };
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            join(i, blocks[i]->m_pInput);
            join(i, blocks[i]->m_pInput2);
            for (const CFBDBlock* output : blocks[i]->m_outputs) {
                join(i, output);
            }
        }
        // Groups in the order of their first block, blocks in list order.
        groupOf.assign(blocks.size(), kNoGroup);
        const std::size_t first = split.size();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            std::size_t& group = groupOf[FindRoot(parent, i)];
            if (group == kNoGroup) {
                group = split.size();
                split.emplace_back();
            }
            split[group].m_blocks.push_back(std::move(blocks[i]));
        }
        if (split.size() > first) {
            split[first].m_comments = std::move(network.m_comments);
        }
    }
    m_pProgram->m_networks = std::move(split);
}

void CIlToFbdConverter::SetOperandFlags(int32_t value)
{
    for (CFBDNetwork& network : m_pProgram->m_networks) {
        for (const auto& block : network.m_blocks) {
            block->SetAllOperandFlags(value);
        }
    }
}

void CIlToFbdConverter::CreateWires()
{
    for (CFBDNetwork& network : m_pProgram->m_networks) {
        for (const auto& block : network.m_blocks) {
            for (CFBDBlock* output : block->m_outputs) {
                CFBDWire wire;
                wire.m_pSource = block.get();
                wire.m_pTarget = output;
                wire.m_nTargetPin = output->m_pInput == block.get() ? 0 : 1;
                network.m_wires.push_back(wire);
            }
        }
    }
}
