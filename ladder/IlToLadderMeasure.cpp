// The passes between parsing and layout: labels and line comments go to
// their networks (or mark them in error where a rung cannot show them),
// then every expression tree is measured in columns and rows.

#include "ladder/IlToLadderConverter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "ladder/IlToLadderText.h"
#include "ladder/LadderProgram.h"

using namespace iltoladder;

namespace {

constexpr int32_t kMinNetworkWidth = 10;
constexpr int32_t kMinSfcNetworkWidth = 5;

// A tree deeper than this is no rung a ladder can show (a thousand contacts
// in series, a thousand parallel branches); it also bounds the recursion of
// the passes that walk the trees.
constexpr int32_t kMostTreeDepth = 1000;
// A network's grid of cells may hold this many cells for each element of
// its trees, and some room besides: chained outputs that widen the rung on
// every row would otherwise take memory by the square of their count.
constexpr int64_t kCellsPerElement = 16;
constexpr int64_t kCellsBesides = 1024;

bool IsElementOf(const IlNetwork& network, int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < network.elements.size();
}

// Whether some chain of references from a root is longer than `limit`
// (or loops), found with a stack of its own: the trees are not walked by
// recursion before their depth is known.
bool IsWalkDeeperThan(const IlNetwork& network, int32_t limit)
{
    enum : int32_t { kUnknown = 0, kOpen = -1 };
    std::vector<int32_t> depth(network.elements.size(), kUnknown);
    struct Visit {
        int32_t element;
        std::size_t next;  // the reference to look at next
    };
    std::vector<Visit> stack;
    for (const int32_t root : network.roots) {
        if (!IsElementOf(network, root) || depth[static_cast<std::size_t>(root)] != kUnknown)
            continue;
        depth[static_cast<std::size_t>(root)] = kOpen;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            if (stack.size() > static_cast<std::size_t>(limit))
                return true;
            Visit& visit = stack.back();
            const IlElement& element = network.elements[static_cast<std::size_t>(visit.element)];
            if (visit.next < element.references.size()) {
                const int32_t reference = element.references[visit.next++];
                if (!IsElementOf(network, reference))
                    continue;
                int32_t& known = depth[static_cast<std::size_t>(reference)];
                if (known == kOpen)
                    return true;  // a loop: no tree at all
                if (known == kUnknown) {
                    known = kOpen;
                    stack.push_back({reference, 0});
                }
                continue;
            }
            int32_t deepest = 0;
            for (const int32_t reference : element.references)
                if (IsElementOf(network, reference))
                    deepest = std::max(deepest, depth[static_cast<std::size_t>(reference)]);
            if (deepest + 1 > limit)
                return true;
            depth[static_cast<std::size_t>(visit.element)] = deepest + 1;
            stack.pop_back();
        }
    }
    return false;
}

// The same answer in one pass in element order: parsing refers each element
// only to elements made before it, so their depths are known when it is
// reached. A reference onwards (no tree parsing makes) takes the walk.
// `depth` is scratch kept between networks.
bool IsDeeperThan(const IlNetwork& network, int32_t limit, std::vector<int32_t>& depth)
{
    depth.assign(network.elements.size(), 0);
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        int32_t deepest = 0;
        for (const int32_t reference : network.elements[i].references) {
            if (!IsElementOf(network, reference))
                continue;
            if (static_cast<std::size_t>(reference) >= i)
                return IsWalkDeeperThan(network, limit);
            deepest = std::max(deepest, depth[static_cast<std::size_t>(reference)]);
        }
        depth[i] = deepest + 1;
    }
    return std::any_of(network.roots.begin(), network.roots.end(), [&](int32_t root) {
        return IsElementOf(network, root) && depth[static_cast<std::size_t>(root)] > limit;
    });
}

// The height of an element by its form from the heights of the elements
// it refers to, which `heightOf(reference, height)` gives or fails; -1
// where one fails.
template <class HeightOf>
int32_t HeightByForm(const IlElement& element, const HeightOf& heightOf)
{
    const std::array<int32_t, 4> references = element.references;
    int32_t a = 0;
    int32_t b = 0;
    switch (element.Form()) {
    case IlForm::kLeaf:
    case IlForm::kMrdHead:
    case IlForm::kMppHead:
        return 1;
    case IlForm::kMpsNode:
    case IlForm::kOutput:
        return heightOf(references[0], a) ? a : -1;
    case IlForm::kMpsHead:
        return 0;
    case IlForm::kHead:
    case IlForm::kRailHead:
        return heightOf(references[1], a) ? a + 1 : -1;
    case IlForm::kAnbHead:
        return heightOf(references[2], a) ? a + 1 : -1;
    case IlForm::kSeries:
        return heightOf(references[0], a) && heightOf(references[2], b) ? std::max(a, b) : -1;
    case IlForm::kParallel:
        return heightOf(references[0], a) && heightOf(references[2], b) ? a + b : -1;
    default:
        return -1;
    }
}

}  // namespace

bool CIlToLadderConverter::IsTargetSfc() const
{
    return m_pTarget != nullptr && m_pTarget->m_bSfcLadder == 1;
}

int32_t CIlToLadderConverter::FindNetworkOfLine(int32_t line) const
{
    const auto after = std::upper_bound(m_networks.begin(), m_networks.end(), line,
                                        [](int32_t value, const IlNetwork& network) { return value < network.firstLine; });
    if (after == m_networks.begin())
        return -1;
    const auto found = std::prev(after);
    return line <= found->lastLine ? static_cast<int32_t>(found - m_networks.begin()) : -1;
}

// --- Pass 1: labels, comments and validity ----------------------------------
// Labels and comments go to their networks before any tree is built; each
// network's end is checked once its tree is there.

int32_t CIlToLadderConverter::PlaceLabelsAndComments()
{
    for (const IlLineText& label : m_labels)
        PlaceLabel(label);
    // The comments come in the order of their lines, as the networks do:
    // each network is looked for from the one the comment before was in.
    std::size_t from = 0;
    for (std::size_t k = 0; k < m_lineComments.size(); ++k) {
        const IlLineText& comment = m_lineComments[k];
        while (from < m_networks.size() && m_networks[from].lastLine < comment.line)
            ++from;
        if (from < m_networks.size() && m_networks[from].firstLine <= comment.line)
            PlaceLineComment(static_cast<int32_t>(k), m_networks[from]);
    }
    return 1;
}

// A network with outputs ends with one; one without holds no instruction.
void CIlToLadderConverter::CheckNetworkEnd(IlNetwork& network)
{
    if (network.roots.empty()) {
        if (!HasOnlyNonInstructions(*m_pLines, network.firstLine, network.lastLine))
            network.error = 1;
        return;
    }
    int32_t last = network.lastLine;
    while (last >= network.firstLine && (!IsInstructionLine(last) || IsNop(last)))
        --last;
    if (last < network.firstLine || !IsOutputLine(last))
        network.error = 1;
}

void CIlToLadderConverter::PlaceLabel(const IlLineText& label)
{
    const int32_t n = FindNetworkOfLine(label.line);
    if (n < 0)
        return;
    IlNetwork& network = m_networks[static_cast<std::size_t>(n)];
    const int32_t h = label.line;
    if (h != network.firstLine && network.lastLine > network.firstLine) {
        int32_t before = h - 1;
        while (before >= network.firstLine && IsNop(before))
            --before;
        if (before >= network.firstLine && !IsLineComment(before) &&
            !IsLabelText(TextAt(before))) {
            network.error = 1;  // a label behind instructions
            return;
        }
    }
    int32_t after = h + 1;
    while (after <= network.lastLine && (IsNop(after) || IsLineComment(after)))
        ++after;
    if (after > network.lastLine || !IsLabelText(TextAt(after))) {
        network.label = label.text;
        return;
    }
    // Another label follows: this one gets a network of its own, which
    // covers its own steps only (comment lines take none).
    IlNetwork head;
    head.firstLine = network.firstLine;
    head.lastLine = h;
    head.firstStep = network.firstStep;
    head.lastStep = AddSteps(AddSteps(head.firstStep, SumOfSteps(head.firstLine, h)), -1);
    head.label = label.text;
    head.treeFirstLine = -1;  // the tree stays with the network's lines
    network.firstLine = h + 1;
    network.firstStep = AddSteps(head.lastStep, 1);
    m_networks.insert(m_networks.begin() + n, std::move(head));
}

// A network's comments are placed one after another, before those of the
// networks after it, so they lie together in m_networkTexts.
void CIlToLadderConverter::PlaceLineComment(int32_t index, IlNetwork& network)
{
    const int32_t g = m_lineComments[static_cast<std::size_t>(index)].line;
    if (g != network.firstLine && network.lastLine > network.firstLine) {
        int32_t before = g - 1;
        while (before >= network.firstLine && IsNop(before))
            --before;
        if (before >= network.firstLine && !IsLineComment(before)) {
            network.error = 1;  // a comment inside a rung
            return;
        }
    }
    if (network.textCount == 0)
        network.firstText = static_cast<int32_t>(m_networkTexts.size());
    m_networkTexts.push_back(index);
    ++network.textCount;
}

// --- Networks no ladder can show ---------------------------------------------

// A tree whose elements refer only to elements before them is no deeper
// than its element count: a small one needs no walk.
void CIlToLadderConverter::FlagDeepNetwork(IlNetwork& network, bool inOrder)
{
    if (inOrder && network.elements.size() <= static_cast<std::size_t>(kMostTreeDepth))
        return;
    if (IsDeeperThan(network, kMostTreeDepth, m_depths)) {
        network.unshowable = 1;
        network.error = 1;
    }
}

// Each output's tree takes its own rows below the ones before.
int64_t CIlToLadderConverter::TreeRows(const IlNetwork& network)
{
    int64_t rows = 0;
    for (const int32_t root : network.roots)
        if (IsElementOf(network, root))
            rows += std::max(network.elements[static_cast<std::size_t>(root)].height, 1);
    return rows;
}

void CIlToLadderConverter::FlagLargeNetwork(IlNetwork& network)
{
    if (network.unshowable)
        return;
    const int64_t cells = TreeRows(network) * (int64_t{network.width} + 1);
    if (cells > kCellsPerElement * static_cast<int64_t>(network.elements.size()) + kCellsBesides) {
        network.unshowable = 1;
        network.error = 1;
        network.width = IsTargetSfc() ? kMinSfcNetworkWidth : kMinNetworkWidth;
    }
}

// --- Pass 2: widths ---------------------------------------------------------

void CIlToLadderConverter::MeasureWidths(IlNetwork& network)
{
    int32_t widest = IsTargetSfc() ? kMinSfcNetworkWidth : kMinNetworkWidth;
    if (network.unshowable) {
        network.width = widest;
        return;
    }
    m_widthKnown.assign(network.elements.size(), 0);
    WidthWalk walk{network.elements.data(), static_cast<int32_t>(network.elements.size()), m_widthKnown.data()};
    for (const int32_t root : network.roots) {
        if (walk.Measure(root))
            widest = std::max(widest, network.elements[static_cast<std::size_t>(root)].width);
        else
            network.error = 1;
    }
    network.width = widest;
    // Only the roots take the network's width; the trees below keep theirs.
    for (const int32_t root : network.roots) {
        if (walk.IsElement(root))
            network.elements[static_cast<std::size_t>(root)].width = widest;
    }
}

bool CIlToLadderConverter::WidthWalk::Measure(int32_t index)
{
    if (index == kRailReference)
        return true;
    if (!IsElement(index))
        return false;
    if (remember && known[index] != 0)
        return known[index] == 1;
    IlElement& element = elements[index];
    // A reference measured and an element: the rail is none.
    auto widthOf = [&](int32_t reference, int32_t& width) {
        if (!Measure(reference) || reference < 0)
            return false;
        width = elements[reference].width;
        return true;
    };
    const std::array<int32_t, 4>& references = element.references;
    int32_t width = -1;
    int32_t left = 0;
    int32_t right = 0;
    bool measured = false;
    switch (element.Form()) {
    case IlForm::kLeaf: {
        const std::string& token = element.token;
        if (StartsWith(token, "`~") || StartsWith(token, "?@")) {
            width = 1;
            measured = true;
        } else if (StartsWith(token, "`") || StartsWith(token, "?")) {
            width = ItemWidth(token);
            measured = true;
        }
        break;
    }
    case IlForm::kMrdHead:
    case IlForm::kMppHead:
    case IlForm::kMpsNode:
        measured = widthOf(references[0], width);
        break;
    case IlForm::kHead:
        if (widthOf(references[1], right)) {
            const bool rail = references[0] == kRailReference;
            width = !rail && widthOf(references[0], left) ? left + right : right;
            measured = true;
        }
        break;
    case IlForm::kRailHead:
        measured = widthOf(references[1], width);
        break;
    case IlForm::kMpsHead:
        if (references[0] == kRailReference || references[0] == -1) {
            width = 1;
            measured = true;
        } else {
            measured = widthOf(references[0], width);
        }
        break;
    case IlForm::kSeries:
    case IlForm::kOutput:
        if (widthOf(references[0], left) && widthOf(references[2], right)) {
            width = left + right;
            measured = true;
        }
        break;
    case IlForm::kAnbHead:
        if (widthOf(references[2], right)) {
            if (references[0] == kRailReference) {
                width = right;
                measured = true;
            } else if (widthOf(references[0], left)) {
                width = left + right;
                measured = true;
            }
        }
        break;
    case IlForm::kParallel:
        if (widthOf(references[0], left) && widthOf(references[2], right)) {
            width = std::max(left, right);
            Stretch(references[0], width);
            Stretch(references[2], width);
            measured = true;
        }
        break;
    default:
        break;
    }
    element.width = measured ? width : -1;
    if (remember)
        known[index] = measured ? 1 : 2;
    return measured;
}

// Cells of a box or comparison token, its output comment left out; a
// token of one word takes one cell.
int32_t CIlToLadderConverter::ItemWidth(const std::string& token)
{
    std::string_view text = token;
    if (FindChar(text, ' ') == std::string_view::npos)
        return 1;
    if (StartsWith(text, "?ASC "))
        text = text.substr(0, FindChar(text, '<', kAscCommentSearchStart + 1));
    else if (!StartsWith(text, "`-"))
        text = text.substr(0, FindChar(text, '<'));
    if (FindChar(text, ' ') == std::string_view::npos)
        return 1;
    return TokenCells(text, 1);
}

void CIlToLadderConverter::WidthWalk::Stretch(int32_t index, int32_t width)
{
    if (!IsElement(index))
        return;
    IlElement& element = elements[index];
    switch (element.Form()) {
    case IlForm::kParallel:
        StretchTo(element, width);
        Stretch(element.references[0], width);
        Stretch(element.references[2], width);
        break;
    case IlForm::kSeries: {
        StretchTo(element, width);
        const int32_t left = element.references[0];
        const int32_t leftWidth = IsElement(left) ? elements[left].width : 0;
        Stretch(element.references[2], width - leftWidth);
        break;
    }
    case IlForm::kLeaf:
        StretchTo(element, width);
        break;
    default:
        break;
    }
}

// --- Pass 3: heights --------------------------------------------------------

// The heights depend on the trees below alone, so when every element refers
// only to elements made before it (as parsing makes them), one pass in
// element order finds them all, whatever depth the trees have. False when
// some element refers onwards.
bool CIlToLadderConverter::MeasureHeightsInOrder(IlNetwork& network)
{
    std::vector<IlElement>& elements = network.elements;
    const auto count = static_cast<int32_t>(elements.size());
    // A reference that is no element fails the height, as a walk finds.
    const auto heightOf = [&](int32_t reference) {
        return reference >= 0 && reference < count ? elements[static_cast<std::size_t>(reference)].height : -1;
    };
    for (int32_t i = 0; i < count; ++i) {
        IlElement& element = elements[static_cast<std::size_t>(i)];
        const std::array<int32_t, 4>& references = element.references;
        // Heights already written for the elements before are harmless: the
        // walk that measures such a network writes every height it reads.
        // A reference r onwards lies in [i, count): r - i below count - i,
        // compared without sign.
        const auto span = static_cast<uint32_t>(count - i);
        const auto at = static_cast<uint32_t>(i);
        const bool onwards = static_cast<uint32_t>(references[0]) - at < span ||
                             static_cast<uint32_t>(references[1]) - at < span ||
                             static_cast<uint32_t>(references[2]) - at < span ||
                             static_cast<uint32_t>(references[3]) - at < span;
        if (onwards)
            return false;
        element.height = HeightByForm(element, [&](int32_t reference, int32_t& height) {
            height = heightOf(reference);
            return height >= 0;
        });
    }
    return true;
}

void CIlToLadderConverter::MeasureHeights(IlNetwork& network)
{
    if (network.unshowable)
        return;
    for (const int32_t root : network.roots)
        MeasureHeight(network, root);
}

bool CIlToLadderConverter::MeasureHeight(IlNetwork& network, int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= network.elements.size())
        return false;
    auto heightOf = [&](int32_t reference, int32_t& height) {
        if (!MeasureHeight(network, reference))
            return false;
        height = network.elements[static_cast<std::size_t>(reference)].height;
        return true;
    };
    const int32_t height = HeightByForm(network.elements[static_cast<std::size_t>(index)], heightOf);
    network.elements[static_cast<std::size_t>(index)].height = height;
    return height >= 0;
}
