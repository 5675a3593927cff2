// Building a network's expression tree, one statement at a time: loads push
// leaves on the operand stack, series and parallel contacts and the block
// instructions combine them, and outputs take the top operand as their
// condition. An output without a condition of its own continues the
// condition of an earlier output of the network.

#include "ladder/IlToLadderConverter.h"

#include <array>
#include <string_view>

#include "ladder/IlToLadderText.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"

using namespace iltoladder;

namespace {

bool IsOneOf(std::string_view mnemonic, std::initializer_list<std::string_view> list)
{
    for (const std::string_view entry : list) {
        if (mnemonic == entry)
            return true;
    }
    return false;
}

}  // namespace

// Plain contacts match by their whole name; a prefix such as LD or DAND counts only when kind is
// kCellCompareHead. ORB begins with OR too, so without that condition the parallel test, which
// runs first, would take it before its own test is reached.
CIlToLadderConverter::Family CIlToLadderConverter::FamilyOf(std::string_view mnemonic, int32_t kind, bool output)
{
    const bool compare = kind == kCellCompareHead;
    if (IsOneOf(mnemonic, {"LD", "LDI", "LDP", "LDF"}) ||
        (compare && (StartsWith(mnemonic, "LD") || StartsWith(mnemonic, "DLD"))))
        return Family::kLoad;
    if (IsOneOf(mnemonic, {"AND", "ANI", "ANDP", "ANDF"}) ||
        (compare && (StartsWith(mnemonic, "AND") || StartsWith(mnemonic, "DAND"))))
        return Family::kSeries;
    if (IsOneOf(mnemonic, {"OR", "ORI", "ORP", "ORF"}) ||
        (compare && (StartsWith(mnemonic, "OR") || StartsWith(mnemonic, "DOR"))))
        return Family::kParallel;
    if (mnemonic == "INV")
        return Family::kInvert;
    if (mnemonic == "ANB")
        return Family::kAnb;
    if (mnemonic == "ORB")
        return Family::kOrb;
    if (mnemonic == "MPS")
        return Family::kMps;
    if (mnemonic == "MRD")
        return Family::kMrd;
    if (mnemonic == "MPP")
        return Family::kMpp;
    // OUT and its like are in none of the lists above, so the caller's flag alone separates an
    // output from a statement that takes no part in the tree.
    return output ? Family::kOutput : Family::kOther;
}

namespace {

// What a leaf's token is made of: its mark, then the statement's operand,
// the statement from `skip` on, or nothing. Input tokens begin with a
// backquote, output tokens with "?".
struct LeafRule {
    enum class Text : uint8_t { kOperand, kFrom, kNone };
    std::string_view mark;
    Text text = Text::kOperand;
    // Read for kFrom alone. In the compare rules it equals the length of the mnemonic's prefix, so
    // the comparison sign and the operands stay in the token.
    std::size_t skip = 0;
};

// Indexed by CIlToLadderConverter::LeafRuleOf.
constexpr std::array<LeafRule, 12> kLeafRules = {{
    {"`", LeafRule::Text::kOperand, 0},
    {"`I", LeafRule::Text::kOperand, 0},
    {"`P", LeafRule::Text::kOperand, 0},
    {"`F", LeafRule::Text::kOperand, 0},
    {"`~INV", LeafRule::Text::kNone, 0},
    {"?@", LeafRule::Text::kOperand, 0},
    {"?@I", LeafRule::Text::kOperand, 0},
    {"`-", LeafRule::Text::kFrom, 2},   // LD=, OR<
    {"`-", LeafRule::Text::kFrom, 3},   // AND>
    {"`-D", LeafRule::Text::kFrom, 3},  // DLD=, DOR<
    {"`-D", LeafRule::Text::kFrom, 4},  // DAND>
    {"?", LeafRule::Text::kFrom, 0},
}};

}  // namespace

// Elements refer to one another by index because growth of the vector may move them. Take a
// reference to an element only after the last call to this method, as the callers here do.
int32_t CIlToLadderConverter::NewElement()
{
    m_elements.emplace_back();
    return static_cast<int32_t>(m_elements.size()) - 1;
}

uint8_t CIlToLadderConverter::LeafRuleOf(std::string_view mnemonic, int32_t kind)
{
    if (kind == kCellCompareHead && !mnemonic.empty()) {
        const bool wide = mnemonic[0] == 'D';
        const bool series = StartsWith(mnemonic, "AND") || StartsWith(mnemonic, "DAND");
        // Rules 7 to 10 are ordered by width, then by prefix length. "DAND> D0 K5" gives 7 + 2 + 1
        // = 10, which skips four characters and makes the token "`-D> D0 K5"; "LD= D0 K5" gives 7
        // and makes "`-= D0 K5".
        return static_cast<uint8_t>(7 + (wide ? 2 : 0) + (series ? 1 : 0));
    }
    if (IsOneOf(mnemonic, {"LD", "AND", "OR"}))
        return 0;
    if (IsOneOf(mnemonic, {"LDI", "ANI", "ORI"}))
        return 1;
    if (IsOneOf(mnemonic, {"LDP", "ANDP", "ORP"}))
        return 2;
    if (IsOneOf(mnemonic, {"LDF", "ANDF", "ORF"}))
        return 3;
    if (mnemonic == "INV")
        return 4;
    if (mnemonic == "OUT")
        return 5;
    if (mnemonic == "OUTI")
        return 6;
    // Any other instruction keeps its whole statement behind the "?", because the layout reads
    // name, operands and output comment back from the token.
    return 11;
}

// The token is written into the leaf's own string, which holds most
// tokens without a block of their own: the mark always fits there.
void CIlToLadderConverter::MakeLeaf(int32_t element, std::string_view text, uint8_t rule)
{
    IlElement& leaf = m_elements[static_cast<std::size_t>(element)];
    leaf.itemTypes[0] = kItemToken;
    const LeafRule& made = kLeafRules[rule];
    std::string_view part;
    if (made.text == LeafRule::Text::kOperand)
        part = OperandOf(text);
    else if (made.text == LeafRule::Text::kFrom)
        part = text.substr(made.skip);
    leaf.token.clear();
    leaf.token.append(made.mark).append(part);
}

// Items 0 and 2 are the operands and item 1 the connector, each stored at the index of its slot.
// The left operand is the one the layout places first, and its end decides where the right one
// goes.
int32_t CIlToLadderConverter::AddOperatorNode(int32_t left, char connector, int32_t right)
{
    const int32_t index = NewElement();
    IlElement& node = m_elements[static_cast<std::size_t>(index)];
    node.itemTypes = {kItemReference, kItemConnector, kItemReference, kItemNone};
    node.references[0] = left;
    node.connectors[1] = connector;
    node.references[2] = right;
    return index;
}

// Here the references do not follow the item slots: references[0] records the condition being
// continued, which is already drawn with an earlier output, and references[1] holds the part still
// to be placed. A condition of -1 means there is none.
int32_t CIlToLadderConverter::AddHead(char connector, int32_t condition, int32_t attached)
{
    const int32_t index = NewElement();
    IlElement& head = m_elements[static_cast<std::size_t>(index)];
    head.itemTypes = {kItemConnector, kItemReference, kItemNone, kItemNone};
    head.connectors[0] = connector;
    head.references[0] = condition;
    head.references[1] = attached;
    return index;
}

// An output's condition is the element made just before its leaf, so a
// root's condition lies two places before it; a chain of output heads, each
// two places after the root before it, leads back to the chain's first.
int32_t CIlToLadderConverter::ConditionOfLastRoot() const
{
    std::size_t k = m_roots.size() - 1;
    while (k > 0 && m_roots[k] == m_roots[k - 1] + 2)
        --k;
    // A rail output that opens the tree has leaf 0 and root 1, so this gives -1: the outputs after
    // it have no condition element to continue.
    return m_roots[k] - 2;
}

// An output may stand at the rail in the first network of an SFC step
// action, and behind an STL.
bool CIlToLadderConverter::OutputMayStandAlone(int32_t network) const
{
    if (network == 0)
        return m_pTarget != nullptr && m_pTarget->m_bSfcLadder == 1 && m_pTarget->m_nSfcCellRole == 2;
    const IlNetwork& previous = m_networks[static_cast<std::size_t>(network - 1)];
    // The last real instruction of the previous network decides, so lines without an instruction
    // and NOPs are passed over. If that network holds no instruction, the answer is false.
    for (int32_t i = previous.lastLine; i >= previous.firstLine; --i) {
        if (!IsInstructionLine(i) || IsNop(i))
            continue;
        const std::string_view text = TextAt(i);
        const std::size_t start = text.find_first_not_of(' ');
        return start != std::string_view::npos && text.compare(start, 3, "STL") == 0;
    }
    return false;
}

// Returns 0 when the output has no place in the network. The element must be the newest one,
// because the node added here has to follow it directly for ConditionOfLastRoot to count back
// correctly.
int32_t CIlToLadderConverter::PlaceOutput(int32_t element, bool standAlone, bool outputsAtRail)
{
    if (!m_operands.empty()) {
        if (standAlone)
            return 0;
        // One operand is used up per output. A later output then finds the stack without it and
        // reaches the condition through the roots instead.
        const int32_t condition = m_operands.back();
        m_operands.pop_back();
        m_roots.push_back(AddOperatorNode(condition, '%', element));
        return 1;
    }
    if (!m_roots.empty() && !standAlone) {
        const int32_t condition = ConditionOfLastRoot();
        m_roots.push_back(AddHead('(', condition, element));
        return 1;
    }
    if (standAlone || (m_roots.empty() && outputsAtRail)) {
        m_roots.push_back(AddHead('%', -1, element));
        return 1;
    }
    return 0;
}

int32_t CIlToLadderConverter::BuildStatementElements(int32_t line, bool outputsAtRail)
{
    const std::string_view text = TextAt(line);
    const LineClass& statement = m_classes[static_cast<std::size_t>(line)];
    if (!statement.named)
        return 1;
    // The statement's own element is made before any node that combines it, so a leaf at e has its
    // node or head at e + 1. ConditionOfLastRoot depends on this order.
    const int32_t e = NewElement();
    const Family family = statement.family;
    switch (family) {
    case Family::kLoad:
        MakeLeaf(e, text, statement.leafRule);
        m_operands.push_back(e);
        return 1;
    case Family::kSeries:
    case Family::kInvert:
        MakeLeaf(e, text, statement.leafRule);
        // Without an operand the contact extends an earlier output's condition. After LD X0, OUT
        // Y0, the statement AND X1 makes leaf 3 and head 4 with condition 0; OUT Y1 then becomes
        // root 6, and a further output continues from 6 - 2 = 4, behind X1.
        if (!m_operands.empty()) {
            m_operands.back() = AddOperatorNode(m_operands.back(), '&', e);
            return 1;
        }
        if (m_roots.empty())
            return 0;
        m_operands.push_back(AddHead('(', ConditionOfLastRoot(), e));
        return 1;
    case Family::kParallel:
        // A parallel contact needs an operand to lie beside; an earlier output's condition does
        // not serve here, as it does for series contacts.
        if (m_operands.empty())
            return 0;
        MakeLeaf(e, text, statement.leafRule);
        m_operands.back() = AddOperatorNode(m_operands.back(), '|', e);
        return 1;
    case Family::kAnb:
    case Family::kOrb: {
        IlElement& node = m_elements[static_cast<std::size_t>(e)];
        // The block instructions add no leaf: e itself becomes the node. The top operand is the
        // right or lower block and the one beneath it the left or upper, so the order of the pops
        // matters.
        if (m_operands.size() >= 2) {
            node.itemTypes = {kItemReference, kItemConnector, kItemReference, kItemNone};
            node.references[2] = m_operands.back();
            m_operands.pop_back();
            node.references[0] = m_operands.back();
            node.connectors[1] = family == Family::kAnb ? '&' : '|';
            m_operands.back() = e;
            return 1;
        }
        // ANB with a single block left joins that block in series to the condition of an earlier
        // output. ORB has no such form and fails.
        if (family == Family::kOrb || m_operands.size() != 1 || m_roots.empty())
            return 0;
        const int32_t condition = ConditionOfLastRoot();
        node.itemTypes = {kItemConnector, kItemConnector, kItemReference, kItemNone};
        node.connectors[0] = '(';
        node.connectors[1] = '&';
        // The -1 that stands for an output at the rail is turned into the rail's own reference.
        node.references[0] = condition == -1 ? kRailReference : condition;
        node.references[2] = m_operands.back();
        m_operands.back() = e;
        return 1;
    }
    case Family::kMps: {
        IlElement& node = m_elements[static_cast<std::size_t>(e)];
        if (!m_operands.empty()) {
            node.itemTypes = {kItemReference, kItemConnector, kItemNone, kItemNone};
            node.references[0] = m_operands.back();
            node.connectors[1] = '$';
            // The stack saves the condition as it was before the MPS node, while the operand
            // becomes the node, so contacts that follow extend the node and leave the saved
            // condition as it is.
            m_mpsStack.push_back(m_operands.back());
            m_operands.back() = e;
            return 1;
        }
        int32_t condition = kRailReference;
        if (!m_roots.empty())
            condition = e - 3;
        else if (!outputsAtRail)
            return 0;
        node.itemTypes = {kItemConnector, kItemConnector, kItemNone, kItemNone};
        node.connectors[0] = '(';
        node.connectors[1] = '$';
        node.references[0] = condition;
        m_operands.push_back(e);
        m_mpsStack.push_back(e);
        return 1;
    }
    case Family::kMrd:
    case Family::kMpp: {
        if (m_mpsStack.empty())
            return 0;
        IlElement& head = m_elements[static_cast<std::size_t>(e)];
        head.itemTypes[0] = kItemConnector;
        head.connectors[0] = family == Family::kMrd ? '#' : '^';
        // MRD and MPP both read the top entry, but only MPP removes it, so several MRD branches
        // can share one saved condition before the MPP ends it.
        head.references[0] = m_mpsStack.back();
        if (family == Family::kMpp)
            m_mpsStack.pop_back();
        m_operands.push_back(e);
        return 1;
    }
    case Family::kOutput:
        MakeLeaf(e, text, statement.leafRule);
        return PlaceOutput(e, statement.standAlone, outputsAtRail);
    // Counts as success; the element made above stays in the list without anything referring to
    // it.
    case Family::kOther:
        return 1;
    }
    return 1;
}
