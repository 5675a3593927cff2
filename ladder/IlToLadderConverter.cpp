#include "ladder/IlToLadderConverter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "ladder/IlToLadderText.h"
#include "ladder/LadderCell.h"
#include "program/InstructionTables.h"
#include "program/MathExpansion.h"

using namespace iltoladder;

namespace {

// The instructions that take a rung of their own.
constexpr std::array<std::string_view, 13> kStandAloneInstructions = {
    "SRET", "IRET", "EI", "DI", "FEND", "FOR", "NEXT", "STL", "RET", "MCR", "SMCR", "JCR", "END",
};

// The statement's ladder symbol kind and mnemonic (a view of the text).
int32_t StatementKind(std::string_view text, std::string_view& mnemonic)
{
    if (text == "TRAN" || text == "END") {
        mnemonic = text;
        return text == "TRAN" ? kCellStandalone : kCellEnd;
    }
    const std::string_view statement = WithoutOutputComment(text);
    mnemonic = statement.substr(0, FindChar(statement, ' '));
    // TRAN of SFC transitions and the MATH family have no row of the
    // instruction table: TRAN (with a joined comment) is still the
    // contact-less TRAN, a MATH statement is drawn as a box.
    const int32_t kind = GetLadderSymbol(mnemonic);
    if (mnemonic == "TRAN")
        return kCellStandalone;
    if (kind < 0 && IsMathStatement(statement))
        return kCellBoxHead;
    return kind;
}

bool IsOutputKind(int32_t kind)
{
    switch (kind) {
    case kCellCoil:
    case kCellClosedCoil:
    case kCellBoxHead:
    case kCellStandalone:
    case kCellEnd:
        return true;
    default:
        return false;
    }
}

// The statement up to and with its first blank, its joined output comment
// left out. The blank mostly comes first, before any "<" whose meaning the
// rules for a comment's start would have to weigh.
std::string_view HeadOf(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            return text.substr(0, i + 1);
        if (text[i] == '<') {
            const std::string_view statement = WithoutOutputComment(text);
            const std::size_t blank = FindChar(statement, ' ');
            return blank == std::string_view::npos ? statement : statement.substr(0, blank + 1);
        }
    }
    return text;
}

// The first eight bytes of a text, the first in the lowest bits, zero
// beyond its end: read in one or two loads where the byte order allows.
uint64_t FirstBytes(std::string_view text)
{
    const char* bytes = text.data();
    const std::size_t size = text.size();
    uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (size >= 8) {
            std::memcpy(&word, bytes, 8);
        } else if (size >= 4) {
            // Two loads that overlap in the middle bytes.
            uint32_t low = 0;
            uint32_t high = 0;
            std::memcpy(&low, bytes, 4);
            std::memcpy(&high, bytes + size - 4, 4);
            word = low | (uint64_t{high} << (8 * (size - 4)));
        } else if (size > 0) {
            word = uint64_t{static_cast<unsigned char>(bytes[0])} |
                   uint64_t{static_cast<unsigned char>(bytes[size / 2])} << (8 * (size / 2)) |
                   uint64_t{static_cast<unsigned char>(bytes[size - 1])} << (8 * (size - 1));
        }
    } else {
        for (std::size_t i = 0; i < std::min<std::size_t>(size, 8); ++i)
            word |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
    return word;
}

// The index of the first blank or "<" among the eight bytes of a word made
// by FirstBytes, 8 when there is none. A byte that matches has no borrow
// below it, so the lowest flag is always a true one.
std::size_t FirstBlankOrAngle(uint64_t word)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    const auto zeroBytes = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const uint64_t flags = zeroBytes(word ^ (kOnes * ' ')) | zeroBytes(word ^ (kOnes * '<'));
    return flags == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

// The same search in the rest of a text, from `from` on; its size when none.
std::size_t FindBlankOrAngle(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '<')
            return i;
    }
    return text.size();
}

// A head's key spread over the bits a table of heads takes its slot from.
std::size_t HeadHash(uint64_t bytes, std::size_t size)
{
    return static_cast<std::size_t>(((bytes ^ size) * 0x9E3779B97F4A7C15ull) >> 32);
}

}  // namespace

int32_t IlElement::ItemCount() const
{
    return static_cast<int32_t>(std::count_if(itemTypes.begin(), itemTypes.end(),
                                              [](int32_t type) { return type != kItemNone; }));
}

// --- The run --------------------------------------------------------------

int32_t CIlToLadderConverter::Convert()
{
    int32_t result = 0;
    if (m_pTarget != nullptr && SplitIntoNetworks() && PlaceLabelsAndComments() && LayOutNetworks())
        result = WriteRungs();
    Reset();
    return result;
}

int32_t CIlToLadderConverter::Reset()
{
    m_networks.clear();
    m_elements.clear();
    m_lineComments.clear();
    m_labels.clear();
    m_networkTexts.clear();
    m_outputPositions.clear();
    m_branchPoints.clear();
    m_operands.clear();
    m_mpsStack.clear();
    m_roots.clear();
    m_openLoads.clear();
    m_firstLoad.clear();
    m_bJoinPrevious = 0;
    m_texts.clear();
    m_joinedTexts.clear();
    m_depths.clear();
    m_widthKnown.clear();
    m_networkRows.clear();
    m_rows.clear();
    m_compiled.clear();
    m_classes.clear();
    m_heads.clear();
    m_headSlots.clear();
    m_nPendingStart = 0;
    m_nNetworkGuess = 0;
    return 1;
}

int32_t CIlToLadderConverter::GetLastNetworkStart(int32_t* start)
{
    ParseInstructionList();
    int32_t result = 0;
    if (!m_networks.empty()) {
        if (start != nullptr)
            *start = m_networks.size() == 1 ? 0 : m_networks.back().firstLine;
        result = 1;
    }
    Reset();
    return result;
}

int32_t CIlToLadderConverter::ParseInstructionList()
{
    const int32_t matched = SplitIntoNetworks();
    BuildNetworkElements();
    return matched;
}

int32_t CIlToLadderConverter::SplitIntoNetworks()
{
    Reset();
    ReadLines();
    SplitNetworks();
    CloseTrailingLines();
    const int32_t matched = CountStepsAndMatchStacks();
    NoteTreeLines();
    return matched;
}

// --- Statement rules --------------------------------------------------------

bool CIlToLadderConverter::ClassifyStatement(std::string_view text, int32_t& kind, std::string& mnemonic)
{
    std::string_view name;
    kind = StatementKind(text, name);
    mnemonic.assign(name);
    return IsOutputKind(kind);
}

CIlToLadderConverter::HeadClass CIlToLadderConverter::HeadClassOf(std::string_view text, std::string_view& mnemonic)
{
    HeadClass head;
    const int32_t kind = StatementKind(text, mnemonic);
    head.output = IsOutputKind(kind);
    head.standAlone = head.output && FindStandAloneInstruction(mnemonic) >= 0;
    head.family = FamilyOf(mnemonic, kind, head.output);
    head.splitRole = SplitRoleOf(mnemonic, kind);
    head.leafRule = LeafRuleOf(mnemonic, kind);
    return head;
}

int32_t CIlToLadderConverter::FindStandAloneInstruction(std::string_view mnemonic)
{
    const auto found = std::find(kStandAloneInstructions.begin(), kStandAloneInstructions.end(), mnemonic);
    return found == kStandAloneInstructions.end() ? -1
                                                  : static_cast<int32_t>(found - kStandAloneInstructions.begin());
}

bool CIlToLadderConverter::IsLabelText(std::string_view text)
{
    return (StartsWith(text, "P") || StartsWith(text, "I")) && (text.size() < 2 || !IsAsciiLetter(text[1]));
}

bool CIlToLadderConverter::HasOnlyNonInstructions(const IlLines& lines, int32_t first, int32_t last)
{
    const int32_t end = std::min(last, static_cast<int32_t>(lines.size()) - 1);
    for (int32_t i = std::max(first, 0); i <= end; ++i) {
        const IlLine& line = lines[static_cast<std::size_t>(i)];
        if (line.kind != kIlLineComment && !IsLabelText(line.text) && line.text != "NOP" && line.text != "END")
            return false;
    }
    return true;
}

bool CIlToLadderConverter::HasNoLetters(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), IsAsciiLetter);
}

// --- Lines ------------------------------------------------------------------

// The kind follows from the mnemonic and whether a blank follows it, so the
// head is the statement up to and with its first blank. A whole TRAN or END
// is told by its text.
void CIlToLadderConverter::ClassifyHead(std::string_view text, LineClass& line)
{
    if (text == "TRAN" || text == "END") {
        line.named = true;
        std::string_view mnemonic;
        static_cast<HeadClass&>(line) = HeadClassOf(text, mnemonic);
        return;
    }
    // The head and its key from the text's first eight bytes, where the
    // blank of almost every statement lies; it mostly comes before any "<"
    // whose meaning the rules for a comment's start would weigh.
    const uint64_t first = FirstBytes(text);
    const std::size_t inFirst = std::min(text.size(), sizeof first);
    std::size_t end = FirstBlankOrAngle(first);
    if (end >= inFirst)
        end = inFirst == text.size() ? text.size() : FindBlankOrAngle(text, inFirst);
    HeadKey key;
    std::string_view head = text;
    if (end < text.size() && text[end] == '<') {
        head = HeadOf(text);
        key = KeyOf(head);
    } else {
        if (end < text.size())
            head = text.substr(0, end + 1);
        key.size = head.size();
        key.bytes = head.size() >= sizeof first ? first : first & ((uint64_t{1} << (8 * head.size())) - 1);
    }
    line.named = !head.empty() && head != " ";
    int32_t* slot = &HeadSlot(head, key);
    if (*slot < 0) {
        // The table grows, at most half full, only when a head is added.
        if (2 * (m_heads.size() + 1) > m_headSlots.size()) {
            GrowHeadSlots();
            slot = &HeadSlot(head, key);
        }
        std::string_view same;
        *slot = static_cast<int32_t>(m_heads.size());
        m_heads.push_back({key, head, HeadClassOf(text, same)});
    }
    static_cast<HeadClass&>(line) = m_heads[static_cast<std::size_t>(*slot)].known;
}

CIlToLadderConverter::HeadKey CIlToLadderConverter::KeyOf(std::string_view head)
{
    return HeadKey{FirstBytes(head), head.size()};
}

// The table has room: it is made before the first head is looked for.
inline int32_t& CIlToLadderConverter::HeadSlot(std::string_view head, const HeadKey& key)
{
    const std::size_t mask = m_headSlots.size() - 1;
    for (std::size_t at = HeadHash(key.bytes, key.size) & mask;; at = (at + 1) & mask) {
        int32_t& slot = m_headSlots[at];
        if (slot < 0)
            return slot;
        const HeadEntry& entry = m_heads[static_cast<std::size_t>(slot)];
        if (entry.key == key && (key.size <= sizeof key.bytes || entry.head == head))
            return slot;
    }
}

void CIlToLadderConverter::GrowHeadSlots()
{
    constexpr std::size_t kFirstSlots = 64;
    m_headSlots.assign(std::max(kFirstSlots, 2 * m_headSlots.size()), -1);
    const std::size_t mask = m_headSlots.size() - 1;
    for (std::size_t k = 0; k < m_heads.size(); ++k) {
        std::size_t at = HeadHash(m_heads[k].key.bytes, m_heads[k].key.size) & mask;
        while (m_headSlots[at] >= 0)
            at = (at + 1) & mask;
        m_headSlots[at] = static_cast<int32_t>(k);
    }
}

// One pass over the lines joins the output comments to their instructions,
// classifies the instructions and collects the line comments, while each
// line is at hand. An instruction is classified once the next one is
// reached, when it is known whether comments were joined to it; only those
// that had some, whose texts lie in one buffer that grows until the pass
// ends, wait for the end, and the labels are listed in line order then.
void CIlToLadderConverter::ReadLines()
{
    const int32_t count = LineCount();
    m_classes.assign(static_cast<std::size_t>(count), LineClass{});
    m_texts.resize(static_cast<std::size_t>(count));
    if (m_headSlots.empty())
        GrowHeadSlots();
    struct Joined {
        int32_t line;
        std::size_t start;  // in m_joinedTexts
    };
    std::vector<Joined> joined;
    std::vector<int32_t> labels;  // label lines classified in the pass
    m_nNetworkGuess = 1;
    bool afterOutput = false;
    const auto classify = [&](int32_t i, std::string_view text, std::vector<int32_t>& labelLines) {
        const LineClass& line = ClassifyLine(i, text);
        if (!line.nop && !line.statement)
            labelLines.push_back(i);
        if (!line.nop) {
            m_nNetworkGuess += afterOutput && !line.output ? 1 : 0;
            afterOutput = line.output;
        }
    };
    int32_t lastInstruction = -1;
    const auto classifyLast = [&] {
        if (lastInstruction >= 0 && !m_classes[static_cast<std::size_t>(lastInstruction)].joined)
            classify(lastInstruction, m_texts[static_cast<std::size_t>(lastInstruction)], labels);
    };
    for (int32_t i = 0; i < count; ++i) {
        const IlLine& line = LineAt(i);
        LineClass& known = m_classes[static_cast<std::size_t>(i)];
        m_texts[static_cast<std::size_t>(i)] = line.text;
        known.lineKind = line.kind >= kIlInstruction && line.kind <= kIlLineComment ? static_cast<uint8_t>(line.kind) : 0;
        if (line.IsInstruction()) {
            known.steps = line.steps;
            classifyLast();
            lastInstruction = i;
        } else if (line.kind == kIlOutputComment && lastInstruction >= 0) {
            LineClass& instruction = m_classes[static_cast<std::size_t>(lastInstruction)];
            if (!instruction.joined) {
                instruction.joined = true;
                joined.push_back({lastInstruction, m_joinedTexts.size()});
                m_joinedTexts += LineAt(lastInstruction).text;
            }
            m_joinedTexts += line.text;
        } else if (line.kind == kIlLineComment) {
            m_lineComments.push_back({line.text, i});
        }
    }
    classifyLast();

    const std::string_view texts = m_joinedTexts;
    std::vector<int32_t> joinedLabels;
    for (std::size_t k = 0; k < joined.size(); ++k) {
        const std::size_t end = k + 1 < joined.size() ? joined[k + 1].start : texts.size();
        const std::string_view text = texts.substr(joined[k].start, end - joined[k].start);
        m_texts[static_cast<std::size_t>(joined[k].line)] = text;
        classify(joined[k].line, text, joinedLabels);
    }
    // Both lists are in line order.
    std::vector<int32_t> labelLines(labels.size() + joinedLabels.size());
    std::merge(labels.begin(), labels.end(), joinedLabels.begin(), joinedLabels.end(), labelLines.begin());
    for (const int32_t i : labelLines) {
        const std::string_view text = TextAt(i);
        m_labels.push_back({std::string(text.substr(0, FindChar(text, ';'))), i});
    }
}

// An instruction line's class, from its text with any comments joined.
const CIlToLadderConverter::LineClass& CIlToLadderConverter::ClassifyLine(int32_t i, std::string_view text)
{
    LineClass& line = m_classes[static_cast<std::size_t>(i)];
    ClassifyHead(text, line);
    line.nop = text == "NOP";
    line.statement = !line.nop && !IsLabelText(text);
    return line;
}

int32_t CIlToLadderConverter::SumOfSteps(int32_t first, int32_t last) const
{
    int32_t steps = 0;
    for (int32_t i = first; i <= last; ++i) {
        if (IsInstructionLine(i))
            steps = AddSteps(steps, m_classes[static_cast<std::size_t>(i)].steps);
    }
    return steps;
}

// Each network starts matching from an empty stack, as it starts splitting
// from one; the stack is only ever asked whether it is empty, so its depth
// stands for it. A line is MPS or MPP only where its head says so.
int32_t CIlToLadderConverter::CountStepsAndMatchStacks()
{
    int32_t result = 1;
    int32_t step = 0;
    for (IlNetwork& network : m_networks) {
        int32_t open = 0;
        network.firstStep = step;
        for (int32_t i = network.firstLine; i <= network.lastLine; ++i) {
            const LineClass& line = m_classes[static_cast<std::size_t>(i)];
            if (line.lineKind != kIlInstruction)
                continue;
            step = AddSteps(step, line.steps);
            const SplitRole role = line.splitRole;
            if (role != SplitRole::kMps && role != SplitRole::kMpp)
                continue;
            const std::string_view text = TextAt(i);
            if (text == "MPS") {
                ++open;
            } else if (text == "MPP") {
                if (open == 0) {
                    result = 0;
                    network.error = 1;
                } else {
                    --open;
                }
            }
        }
        network.lastStep = AddSteps(step, -1);
        if (open != 0)
            network.error = 1;
    }
    return result;
}

// Before labels split networks: a network's tree is made of the lines it
// has now, and whether its outputs may stand at the rail depends on the
// network before it now.
void CIlToLadderConverter::NoteTreeLines()
{
    for (std::size_t n = 0; n < m_networks.size(); ++n) {
        IlNetwork& network = m_networks[n];
        network.treeFirstLine = network.firstLine;
        network.outputsAtRail = OutputMayStandAlone(static_cast<int32_t>(n)) ? 1 : 0;
    }
}

// Parsing alone: every network keeps a tree of its own.
void CIlToLadderConverter::BuildNetworkElements()
{
    for (IlNetwork& network : m_networks) {
        if (!BuildTree(network.treeFirstLine, network.lastLine, network.outputsAtRail == 1))
            network.error = 1;
        network.elements = std::move(m_elements);
        network.roots = std::move(m_roots);
        m_elements.clear();
        m_roots.clear();
    }
}

// The tree of the lines in m_elements and m_roots; false when a statement
// cannot be placed (the others still are).
bool CIlToLadderConverter::BuildTree(int32_t first, int32_t last, bool outputsAtRail)
{
    m_elements.clear();
    m_roots.clear();
    // A statement makes at most two elements: its own and the node or
    // head that joins it.
    m_elements.reserve(2 * static_cast<std::size_t>(std::max(last - first + 1, 0)));
    bool built = true;
    for (int32_t i = first; i <= last; ++i) {
        if (IsStatementLine(i) && !BuildStatementElements(i, outputsAtRail))
            built = false;
    }
    m_operands.clear();
    m_mpsStack.clear();
    return built;
}
