// The analysis of a compile range and of each network in it: the grid
// checks, the cutting of the rows into segments and levels, the element
// tokens and the checks of the segment graph.

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string_view>

#include "ladder/LadderCompiler.h"
#include "program/MathExpansion.h"

namespace {

bool IsOutputKind(int32_t kind)
{
    return kind == kCellCoil || kind == kCellClosedCoil || kind == kCellBoxLast || kind == kCellStandalone ||
           kind == kCellEnd;
}

bool IsContactKind(int32_t kind)
{
    return kind >= kCellOpenContact && kind <= kCellInvert;
}

bool IsCompareKind(int32_t kind)
{
    return kind >= kCellCompareHead && kind <= kCellCompareSecond;
}

bool IsBoxKind(int32_t kind)
{
    return kind >= kCellBoxHead && kind <= kCellBoxLast;
}

// Levels of one network are kept for the next one, with the room their
// lists took.
std::unique_ptr<SegmentLevel> TakeSpare(std::vector<std::unique_ptr<SegmentLevel>>& spares)
{
    if (spares.empty())
        return std::make_unique<SegmentLevel>();
    auto level = std::move(spares.back());
    spares.pop_back();
    return level;
}

}  // namespace

// --- range checks ----------------------------------------------------------------

int32_t CLadderCompiler::CheckRange(int32_t firstRow, int32_t lastRow)
{
    const int32_t a = WorkIndexAtOrBelow(firstRow);
    const int32_t b = WorkIndexAtOrBelow(lastRow + 1) - 1;
    if (b < a)
        return 1;
    for (int32_t k = a; k <= b; ++k) {
        WorkRung& work = MutableWork(k);
        if (work.links.size() > 1)
            work.links[1] = 0;
        work.linked &= ~uint64_t{2};
    }
    if (m_unit.m_bSfcLadder && m_unit.m_nSfcCellRole == 1) {
        int32_t transitions = 0;
        for (int32_t k = a; k <= b; ++k) {
            const WorkCell& output = CellAt(k, m_nWidth - 1);
            if (output.kind == kCellStandalone && output.Text() == "TRAN" && ++transitions == 2)
                return Fail(20, k, m_nWidth - 2);
        }
    }
    // The first network of a step's ladder runs down to the first row that
    // links no further.
    int32_t stepNetworkEnd = -1;
    if (IsStepLadder() && a == 0) {
        stepNetworkEnd = b;
        for (int32_t k = 0; k <= b; ++k) {
            if (!LinksDown(k)) {
                stepNetworkEnd = k;
                break;
            }
        }
    }
    for (int32_t k = a; k <= b; ++k) {
        const int32_t result = CheckRangeRow(k, k <= stepNetworkEnd);
        if (result != 1)
            return result == 0 ? 0 : 1;  // 2: a deferred error ends the check
    }
    return 1;
}

// 1 when the row passed, 0 on an error, 2 when a deferred error was recorded.
int32_t CLadderCompiler::CheckRangeRow(int32_t k, bool stepFirstNetwork)
{
    const int32_t last = m_nWidth - 1;
    const WorkRowView above = Row(k - 1);
    const WorkRowView row = Row(k);
    // A row with no empty cell between the rail and the output column has
    // no gap and no link into nothing: only its output is checked, that of
    // the element reaching the output column.
    if (m_bMasked && last >= 1 && (row.Filled() & MaskBits(1, last)) == MaskBits(1, last)) {
        int32_t head = last;
        if (row.Kind(last) == kCellBoxLast) {
            while (head > 1 && row.Kind(head) != kCellBoxHead)
                --head;
        }
        return CheckOutputElement(k, head, stepFirstNetwork);
    }
    // With the masks, the links down into nothing are found at once, and
    // the loop goes only to them and to the elements.
    uint64_t intoNothing = 0;
    uint64_t visited = 0;
    if (m_bMasked && last >= 1) {
        const uint64_t empty = ~row.Filled();
        intoNothing = row.Linked() & empty & (empty << 1) & MaskBits(2, last);
        if (intoNothing != 0) {
            const WorkRowView below = Row(k + 1);
            const uint64_t belowEmpty = ~below.Filled();
            intoNothing &= belowEmpty & (belowEmpty << 1) & ~below.Linked();
        }
        visited = (row.Filled() | intoNothing) & MaskBits(1, last);
    }
    for (int32_t m = 1; m <= last; ++m) {
        if (m_bMasked) {
            const uint64_t further = visited & ~MaskBits(0, m - 1);
            if (further == 0)
                break;
            m = __builtin_ctzll(further);
            if ((intoNothing >> m) & 1)
                return Fail(0, k, m - 1);
        } else if (m >= 2 && row.Link(m) && row.IsEmpty(m - 1) && row.IsEmpty(m) && IsEmptyCell(k + 1, m - 1) &&
                   IsEmptyCell(k + 1, m) && !Link(k + 1, m)) {
            // The row below is read only where a link leads down into nothing.
            return Fail(0, k, m - 1);
        }
        if (!row.HasElement(m))
            continue;
        const int32_t start = m;
        if (row.Kind(m) == kCellCompareHead) {
            while (m < last && !(row.Kind(m) == kCellCompareSecond && row.Cell(m).end) &&
                   IsCompareKind(row.Kind(m + 1)) && row.Kind(m + 1) != kCellCompareHead)
                ++m;
        }
        if (m == last) {
            int32_t head = m;
            if (row.Kind(m) == kCellBoxLast) {
                while (head > 1 && row.Kind(head) != kCellBoxHead)
                    --head;
            }
            const int32_t result = CheckOutputElement(k, head, stepFirstNetwork);
            if (result != 1)
                return result;
        } else if (start == 1) {
            if (row.IsEmpty(m + 1) && !above.Link(m + 1))
                return Fail(0, k, m);
        } else if (row.IsEmpty(start - 1) && row.IsEmpty(m + 1) && !above.Link(start) && !above.Link(m + 1)) {
            return Fail(0, k, start - 1);
        }
    }
    return 1;
}

int32_t CLadderCompiler::CheckOutputElement(int32_t k, int32_t start, bool inStepFirstNetwork)
{
    const WorkRowView above = Row(k - 1);
    const WorkRowView row = Row(k);
    const std::string& text = row.Cell(start).Text();
    const int32_t rungOnly = FindRungOnlyInstruction(std::string_view(text).substr(0, text.find(' ')));
    bool tied = true;
    for (int32_t p = 1; p < start && tied; ++p)
        tied = row.Kind(p) == kCellLine && !row.Link(p);
    if (!tied) {
        if (!inStepFirstNetwork)
            m_unit.m_bStlContext = 0;
        if (rungOnly >= 0)
            return Defer(22, k, start - 1) + 1;
    } else {
        const bool stl = IsAfterStlBox(k, false) || inStepFirstNetwork ||
                         (IsStepLadder() && m_unit.m_bStlContext && k != 0);
        m_unit.m_bStlContext = stl ? 1 : 0;
        if (!stl && rungOnly < 0)
            return Defer(21, k, start - 1) + 1;
    }
    // The rail itself is no gap: an element may start right at it.
    if (start > 1 && row.IsEmpty(start - 1) && !above.Link(start))
        return Fail(0, k, start - 2);
    if (rungOnly >= 0) {
        for (int32_t boundary = 2; boundary <= start; ++boundary) {
            if (above.Link(boundary))
                return Defer(22, k, start - 1) + 1;
        }
    }
    return 1;
}

// --- levels and segments ---------------------------------------------------------

// Each level is cut in row order, with at most one segment a row, and the
// levels from the rail rightwards: the levels come out sorted, as
// SortLevel would leave them, and the segments lie in their list level by
// level, by start column. Each segment is numbered as it is cut.
int32_t CLadderCompiler::BuildLevels(int32_t firstWorkRow, int32_t lastWorkRow)
{
    // Whatever a network before left is freed after it: only a first
    // network, or levels left by hand, find something to free here.
    if (!m_levels.empty() || !m_segments.empty() || !m_tokens.empty() || !m_tokenText.empty())
        FreeLevels();
    // A boundary holds at most one segment a row, of the network's rows and
    // the one below them; the rail and the right end one a row of the network.
    m_segments.reserve(static_cast<size_t>(lastWorkRow - firstWorkRow + 2) * static_cast<size_t>(std::max(m_nWidth, 1)));
    const auto addSegment = [this](SegmentLevel& level, int32_t start, int32_t row, int32_t entry) -> RungSegment& {
        assert(m_segments.size() < m_segments.capacity());
        RungSegment& segment = m_segments.emplace_back();
        segment.startColumn = start;
        segment.workRow = row;
        segment.entry = entry;
        segment.level = static_cast<int32_t>(m_levels.size());
        segment.position = level.Size();
        level.segments.push_back(&segment);
        return segment;
    };
    // The network's rows; the one below them is read where a link ends there.
    m_rowViews.clear();
    for (int32_t k = firstWorkRow; k <= lastWorkRow; ++k)
        m_rowViews.push_back(Row(k));
    const auto row = [this, firstWorkRow, lastWorkRow](int32_t k) {
        return k <= lastWorkRow ? m_rowViews[static_cast<size_t>(k - firstWorkRow)] : Row(k);
    };
    auto rail = TakeSpare(m_spareLevels);
    for (int32_t k = firstWorkRow; k <= lastWorkRow; ++k) {
        if (row(k).HasElement(1))
            addSegment(*rail, 0, k, 1).done = 1;
    }
    if (rail->segments.empty()) {
        for (int32_t k = firstWorkRow; k <= lastWorkRow; ++k) {
            if (!IsEmptyWorkRow(k))
                return Fail(2, firstWorkRow, 0);
        }
    }
    m_levels.push_back(std::move(rail));
    // Only boundaries that some row links at cut a level.
    int32_t firstLinked = m_nWidth;
    int32_t lastLinked = 1;
    if (m_bMasked) {
        uint64_t linked = 0;
        for (int32_t k = firstWorkRow; k <= lastWorkRow; ++k)
            linked |= row(k).Linked();
        linked &= MaskBits(2, m_nWidth - 1);
        if (linked != 0) {
            firstLinked = __builtin_ctzll(linked);
            lastLinked = 63 - __builtin_clzll(linked);
        }
    } else {
        for (int32_t k = firstWorkRow; k <= lastWorkRow; ++k) {
            for (int32_t boundary = 2; boundary < m_nWidth; ++boundary) {
                if (row(k).Link(boundary)) {
                    firstLinked = std::min(firstLinked, boundary);
                    lastLinked = std::max(lastLinked, boundary);
                }
            }
        }
    }
    const int32_t unitLastRow = static_cast<int32_t>(m_workRungs.size()) - 1;
    for (int32_t boundary = firstLinked; boundary <= lastLinked; ++boundary) {
        int32_t k = firstWorkRow;
        while (k <= lastWorkRow) {
            if (!row(k).Link(boundary)) {
                ++k;
                continue;
            }
            const int32_t top = k;
            while (k <= lastWorkRow && row(k).Link(boundary))
                ++k;
            const int32_t bottom = k;
            if (bottom >= unitLastRow)
                return FailWithoutCode(RowOf(top), boundary - 1);
            auto level = TakeSpare(m_spareLevels);
            for (int32_t r = top; r <= bottom; ++r) {
                const bool left = row(r).HasElement(boundary - 1);
                const bool right = row(r).HasElement(boundary);
                if (left || right)
                    addSegment(*level, boundary - 1, r, left ? 1 : 0);
                else if (r == bottom)
                    return Fail(3, r, boundary - 1);
            }
            m_levels.push_back(std::move(level));
            k = bottom + 1;
        }
    }
    auto rightEnd = TakeSpare(m_spareLevels);
    for (int32_t k = firstWorkRow; k <= lastWorkRow; ++k) {
        if (!row(k).HasElement(m_nWidth - 1))
            continue;
        if (!IsOutputKind(row(k).Kind(m_nWidth - 1)))
            return Fail(4, k, m_nWidth - 2);
        addSegment(*rightEnd, m_nWidth - 1, k, 1);
    }
    if (rightEnd->segments.empty()) {
        for (int32_t k = firstWorkRow; k <= lastWorkRow; ++k) {
            if (!HasNoElements(k))
                return Fail(5, firstWorkRow, m_nWidth - 2);
        }
    }
    m_levels.push_back(std::move(rightEnd));
    m_nLevelCount = static_cast<int32_t>(m_levels.size());
    return 1;
}

int32_t CLadderCompiler::SortLevel(SegmentLevel& level)
{
    const auto byRow = [](const auto& a, const auto& b) { return a->workRow < b->workRow; };
    // Levels are mostly cut in row order already; the sort would take a buffer.
    if (!std::is_sorted(level.segments.begin(), level.segments.end(), byRow))
        std::stable_sort(level.segments.begin(), level.segments.end(), byRow);
    for (size_t i = 1; i < level.segments.size(); ++i) {
        if (level.segments[i]->workRow == level.segments[i - 1]->workRow)
            return Fail(6, level.segments[i]->workRow, level.segments[i]->startColumn);
    }
    return 1;
}

void CLadderCompiler::RenumberSegments()
{
    for (size_t l = 0; l < m_levels.size(); ++l) {
        auto& segments = m_levels[l]->segments;
        for (size_t p = 0; p < segments.size(); ++p) {
            segments[p]->level = static_cast<int32_t>(l);
            segments[p]->position = static_cast<int32_t>(p);
        }
    }
    m_nLevelCount = static_cast<int32_t>(m_levels.size());
}

// --- element tokens --------------------------------------------------------------

// Until levels are merged the segments lie in their list as the levels
// hold them.
int32_t CLadderCompiler::BuildSegmentTokens()
{
    const int32_t last = m_nWidth - 1;
    for (RungSegment& segment : m_segments) {
        // The right end's segments start past the last cell: no walk finds
        // anything there.
        if (segment.startColumn >= last) {
            segment.firstToken = static_cast<uint32_t>(m_tokens.size());
            continue;
        }
        if (!BuildTokensOf(segment, segment.position == 0))
            return 0;
    }
    return 1;
}

// The texts of the cells from..to that are not empty, joined by one blank
// and trimmed, onto the end of the token text.
void CLadderCompiler::AppendJoinedTexts(const WorkRowView& row, int32_t from, int32_t to, bool recordComments)
{
    std::string& text = m_tokenText;
    const size_t start = text.size();
    for (int32_t p = from; p <= to; ++p) {
        const WorkCell& cell = row.Cell(p);
        // Boxes laid out from an instruction list keep the operand in the
        // text alone.
        const std::string& part =
            p > from && recordComments && !cell.RecordComment().empty() ? cell.RecordComment() : cell.Text();
        if (part.empty())
            continue;
        if (text.size() > start)
            text += ' ';
        text += part;
    }
    // Texts seldom begin or end with a blank: only those that do are searched.
    if (text.size() == start || (text[start] != ' ' && text.back() != ' '))
        return;
    const size_t first = text.find_first_not_of(' ', start);
    if (first == std::string::npos) {
        text.resize(start);
        return;
    }
    text.resize(text.find_last_not_of(' ') + 1);
    text.erase(start, first - start);
}

int32_t CLadderCompiler::BuildTokensOf(RungSegment& segment, bool firstOfLevel)
{
    const int32_t k = segment.workRow;
    const int32_t last = m_nWidth - 1;
    // Segments are cut on rows of the grid only.
    assert(k >= 0 && static_cast<size_t>(k) < m_workRungs.size());
    const WorkRung& work = Work(k);
    const WorkRowView row(work);
    int32_t position = segment.startColumn + 1;
    segment.firstToken = static_cast<uint32_t>(m_tokens.size());
    if (position > last || row.IsEmpty(position))
        return 1;
    const WorkRowView above = k > 0 ? WorkRowView(Work(k - 1)) : WorkRowView();
    // The walk stops at the right edge of cell p where a link of this row
    // or of the row above meets it; while rows are masked, bit p of these
    // tells.
    const bool masked = m_bMasked;
    const uint64_t edgesMet = (row.Linked() | above.Linked()) >> 1;
    const uint64_t edgesFromAbove = above.Linked() >> 1;
    const auto meets = [&](int32_t p) {
        return masked ? ((edgesMet >> p) & 1) != 0 : row.Link(p + 1) || above.Link(p + 1);
    };
    const auto meetsFromAbove = [&](int32_t p) {
        return masked ? ((edgesFromAbove >> p) & 1) != 0 : above.Link(p + 1);
    };
    const std::string* const outputComment = work.outputComment;
    std::string& text = m_tokenText;
    const auto addOutput = [&](size_t textAt) {
        if (outputComment != nullptr)
            text += *outputComment;
        AddElementToken(segment, TokenKind::kOutput, textAt);
    };
    int32_t reached = last;
    while (position <= last) {
        const WorkCell& cell = row.Cell(position);
        if (cell.kind == kCellEmpty)
            return Fail(7, k, position - 1);
        // A line, the commonest cell, is no element: the walk goes past a
        // run of lines up to the first right edge a link meets.
        if (cell.kind == kCellLine) {
            bool met = meets(position);
            while (!met && position < last && row.Kind(position + 1) == kCellLine)
                met = meets(++position);
            if (met) {
                if (meetsFromAbove(position) && segment.tokenCount == 0 && !firstOfLevel)
                    return Fail(18, k, position - 1);
                reached = position;
                break;
            }
            ++position;
            continue;
        }
        int32_t end = position;
        const size_t textAt = text.size();
        if (cell.kind == kCellCoil || cell.kind == kCellClosedCoil) {
            text += '@';
            if (cell.kind == kCellClosedCoil)
                text += 'I';
            text += cell.Text();
            addOutput(textAt);
        } else if (cell.kind == kCellStandalone || cell.kind == kCellEnd) {
            text += cell.Text();
            addOutput(textAt);
        } else if (IsBoxKind(cell.kind)) {
            while (end < last && !(row.Kind(end) == kCellBoxLast && row.Cell(end).end) &&
                   (row.Kind(end + 1) == kCellBoxOperand || row.Kind(end + 1) == kCellBoxLast))
                ++end;
            // Only a MATH box's operands give their record comments for
            // their texts: a box whose operands have none is joined as any.
            bool recordComments = false;
            for (int32_t p = position + 1; p <= end && !recordComments; ++p)
                recordComments = !row.Cell(p).RecordComment().empty();
            AppendJoinedTexts(row, position, end, recordComments && IsMathMnemonic(cell.Text()));
            addOutput(textAt);
        }
        if (IsOutputKind(cell.kind) || IsBoxKind(cell.kind) || cell.kind == kCellEnd) {
            segment.FeedOutput(k);
            reached = end;
            break;
        }
        if (IsCompareKind(cell.kind)) {
            while (end < last && !(row.Kind(end) == kCellCompareSecond && row.Cell(end).end) &&
                   (row.Kind(end + 1) == kCellCompareFirst || row.Kind(end + 1) == kCellCompareSecond))
                ++end;
            text += '-';
            AppendJoinedTexts(row, position, end, false);
            AddElementToken(segment, TokenKind::kContact, textAt);
        } else if (cell.kind == kCellInvert) {
            char mark[48];
            std::snprintf(mark, sizeof mark, "~INVRow%dCol%d", static_cast<int>(RowOf(k)), static_cast<int>(position - 1));
            text += mark;
            AddElementToken(segment, TokenKind::kContact, textAt);
        } else if (IsContactKind(cell.kind)) {
            static constexpr char kFormLetters[] = {'\0', 'I', 'P', 'F'};
            if (const char letter = kFormLetters[cell.kind - kCellOpenContact]; letter != '\0')
                text += letter;
            text += cell.Text();
            AddElementToken(segment, TokenKind::kContact, textAt);
        }
        if (meets(end)) {
            reached = end;
            break;
        }
        position = end + 1;
    }
    // The segment this one leads to starts on its row where the walk
    // ended: the segments lie by start column, so it is among those after
    // this one.
    const RungSegment* const end = m_segments.data() + m_segments.size();
    for (RungSegment* next = &segment + 1; next != end && next->startColumn <= reached; ++next) {
        if (next->startColumn != reached || next->workRow != k)
            continue;
        segment.successor = next;
        next->predecessor = &segment;
        if (reached == last && segment.outputRow >= 0) {
            next->FeedOutput(segment.outputRow);
            segment.outputRow = -1;
        }
        break;
    }
    return 1;
}

// --- structure checks --------------------------------------------------------------

int32_t CLadderCompiler::CheckLevelLinks()
{
    const int32_t rightEnd = RightEnd();
    for (int32_t l = 0; l <= rightEnd; ++l) {
        const SegmentLevel& level = *m_levels[static_cast<size_t>(l)];
        bool anyPredecessor = false;
        bool anySuccessor = false;
        for (int32_t p = 0; p < level.Size(); ++p) {
            const RungSegment& segment = level[p];
            const int32_t k = segment.workRow;
            anyPredecessor = anyPredecessor || segment.predecessor != nullptr;
            anySuccessor = anySuccessor || segment.successor != nullptr;
            if (segment.successor != nullptr && segment.successor->level == l)
                return Fail(8, k, segment.startColumn);
            if (l == 0 && segment.successor == nullptr)
                return Fail(9, k, 0);
            if (l == rightEnd && segment.predecessor == nullptr)
                return Fail(10, k, m_nWidth - 2);
            if (l == 0 || l == rightEnd)
                continue;
            if (segment.predecessor == nullptr && (p == 0 || HasElement(k, segment.startColumn)))
                return Fail(11, k, segment.startColumn - 1);
            if (p == 0 && segment.successor == nullptr)
                return Fail(11, k, segment.startColumn);
        }
        if (l != 0 && l != rightEnd && level.Size() > 0 && (!anyPredecessor || !anySuccessor))
            return Fail(12, level[level.Size() - 1].workRow, level[level.Size() - 1].startColumn);
    }
    return 1;
}

int32_t CLadderCompiler::MergePassLevels()
{
    const auto inside = [this](int32_t inner, int32_t outer) {
        const SegmentLevel& a = *m_levels[static_cast<size_t>(inner)];
        const SegmentLevel& b = *m_levels[static_cast<size_t>(outer)];
        return a.FirstRow() >= b.FirstRow() && a.LastRow() < b.LastRow();
    };
    const auto feedsOnly = [this](int32_t from, int32_t into) {
        int32_t count = 0;
        for (const auto& segment : m_levels[static_cast<size_t>(from)]->segments)
            count += segment->successor != nullptr && segment->successor->level == into ? 1 : 0;
        return count == 1;
    };
    // A middle level whose first segment only passes the path on to a level
    // it lies within is that level's point.
    for (int32_t i = 1; i <= m_nLevelCount - 3;) {
        const SegmentLevel& level = *m_levels[static_cast<size_t>(i)];
        const RungSegment* u = level.Size() > 0 ? &level[0] : nullptr;
        const RungSegment* d = u != nullptr ? u->successor : nullptr;
        if (d != nullptr && d->predecessor == u && u->tokenCount == 0 && feedsOnly(i, d->level)) {
            const int32_t w = d->level;
            const SegmentLevel& target = *m_levels[static_cast<size_t>(w)];
            if (inside(i, w) || (level.FirstRow() == target.LastRow() && level.LastRow() > target.LastRow())) {
                if (!MergeLevelInto(i, w))
                    return 0;
                continue;
            }
        }
        ++i;
    }
    for (int32_t j = 2; j <= m_nLevelCount - 2;) {
        const SegmentLevel& level = *m_levels[static_cast<size_t>(j)];
        const RungSegment* v = level.Size() > 0 ? &level[0] : nullptr;
        const RungSegment* e = v != nullptr ? v->predecessor : nullptr;
        if (e != nullptr && e->successor == v && e->tokenCount == 0 && feedsOnly(e->level, j) && inside(j, e->level)) {
            if (!MergeLevelInto(j, e->level))
                return 0;
            continue;
        }
        ++j;
    }
    return 1;
}

int32_t CLadderCompiler::MergeLevelInto(int32_t moved, int32_t target)
{
    assert(moved != target);  // a level never lies within itself
    SegmentLevel& into = *m_levels[static_cast<size_t>(target)];
    SegmentLevel& from = *m_levels[static_cast<size_t>(moved)];
    const int32_t targetStart = into.Size() > 0 ? into[0].startColumn : 0;
    // The moved level's segments are taken one by one: those not yet taken
    // keep their links as they are.
    const auto redirect = [this, &from](const RungSegment* gone, RungSegment* to) {
        for (const auto& level : m_levels) {
            if (level.get() == &from)
                continue;
            for (RungSegment* each : level->segments) {
                if (each->predecessor == gone)
                    each->predecessor = to;
                if (each->successor == gone)
                    each->successor = to;
            }
        }
    };
    const auto appendTokens = [this](const RungSegment& segment) {
        for (uint32_t t = 0; t < segment.tokenCount; ++t) {
            const Token token = m_tokens[segment.firstToken + t];
            m_tokens.push_back(token);
        }
    };
    for (RungSegment* segment : from.segments) {
        auto same = std::find_if(into.segments.begin(), into.segments.end(),
                                 [&](const RungSegment* each) { return each->workRow == segment->workRow; });
        if (same == into.segments.end()) {
            segment->startColumn = targetStart;
            into.segments.push_back(segment);
            continue;
        }
        // Two pieces of one row at one point become one segment, read from
        // the left piece to the right one.
        RungSegment& kept = **same;
        RungSegment& gone = *segment;
        const bool goneIsLeft = gone.startColumn < kept.startColumn;
        RungSegment& left = goneIsLeft ? gone : kept;
        RungSegment& right = goneIsLeft ? kept : gone;
        RungSegment* predecessor = left.predecessor != nullptr ? left.predecessor : right.predecessor;
        RungSegment* successor = right.successor != nullptr ? right.successor : left.successor;
        const uint32_t firstToken = static_cast<uint32_t>(m_tokens.size());
        appendTokens(left);
        appendTokens(right);
        kept.entry = kept.entry | gone.entry;
        kept.done = gone.done;
        kept.firstToken = firstToken;
        kept.tokenCount = static_cast<uint32_t>(m_tokens.size()) - firstToken;
        kept.outputRow = left.outputRow >= 0 ? left.outputRow : right.outputRow;
        kept.predecessor = predecessor == &left || predecessor == &right ? nullptr : predecessor;
        kept.successor = successor == &left || successor == &right ? nullptr : successor;
        redirect(&gone, &kept);
    }
    from.Clear();
    m_spareLevels.push_back(std::move(m_levels[static_cast<size_t>(moved)]));
    m_levels.erase(m_levels.begin() + moved);
    RenumberSegments();
    if (!SortLevel(*m_levels[static_cast<size_t>(target > moved ? target - 1 : target)]))
        return 0;
    RenumberSegments();
    const SegmentLevel& merged = *m_levels[static_cast<size_t>(target > moved ? target - 1 : target)];
    for (RungSegment* segment : merged.segments) {
        if (segment->successor != nullptr)
            segment->successor->predecessor = segment;
        if (segment->predecessor != nullptr)
            segment->predecessor->successor = segment;
    }
    return 1;
}

int32_t CLadderCompiler::CheckBranchNesting()
{
    const SegmentLevel& rail = *m_levels.front();
    if (rail.Size() == 1 && rail[0].tokenCount == 0 && !m_bNetworkAfterStl)
        return Fail(17, rail[0].workRow, 0);
    if (m_bDeferredError) {
        m_bDeferredError = 0;
        return FailAtRow(m_nDeferredCode, m_nDeferredRow, m_nDeferredColumn);
    }
    m_nLevelCount = static_cast<int32_t>(m_levels.size());
    m_levelMatrix.assign(static_cast<size_t>(m_nLevelCount) * static_cast<size_t>(m_nLevelCount), 0);
    for (const auto& level : m_levels) {
        for (const auto& segment : level->segments) {
            if (segment->successor != nullptr)
                Feeds(segment->level, segment->successor->level) = 1;
        }
    }
    if (!BuildLevelMatrix())
        return 0;
    for (int32_t x = 0; x < m_nLevelCount; ++x) {
        int32_t feeders = 0;
        for (int32_t f = 0; f < m_nLevelCount; ++f) {
            if (f == x || !Feeds(f, x) || ++feeders != 2)
                continue;
            if (!IsNestedLevel(x)) {
                const RungSegment& first = Segment(x, 0);
                return Fail(19, first.workRow, first.startColumn - 1);
            }
            break;
        }
    }
    return 1;
}

int32_t CLadderCompiler::BuildLevelMatrix()
{
    for (int32_t a = 0; a < m_nLevelCount; ++a) {
        const SegmentLevel& level = *m_levels[static_cast<size_t>(a)];
        for (int32_t b = 0; b < m_nLevelCount; ++b) {
            if (!Feeds(a, b))
                continue;
            if (level.Size() >= 2 && level[0].tokenCount == 0 && level[0].successor != nullptr &&
                level[1].successor != nullptr &&
                IsBranchOf(level[1].successor->level, level[1].successor->position, level[0].successor->level))
                return Fail(18, level[0].workRow, level[0].startColumn);
            const RungSegment* bare = nullptr;
            int32_t into = 0;
            for (const auto& segment : level.segments) {
                if (segment->successor == nullptr || segment->successor->level != b)
                    continue;
                ++into;
                if (bare == nullptr && segment->tokenCount == 0)
                    bare = segment;
            }
            if (into >= 2 && bare != nullptr)
                return Fail(18, bare->workRow, bare->startColumn);
        }
    }
    return 1;
}

int32_t CLadderCompiler::IsBranchOf(int32_t level, int32_t position, int32_t target) const
{
    const RungSegment* segment = &Segment(level, position);
    while (segment != nullptr) {
        if (segment->level == target)
            return 1;
        if (segment->level == RightEnd())
            break;
        segment = segment->successor;
    }
    return 0;
}

int32_t CLadderCompiler::IsNestedLevel(int32_t level)
{
    for (int32_t i = 0; i < m_nLevelCount; ++i) {
        if (i == level || !Feeds(i, level))
            continue;
        if (HasOtherPath(i, level) && HasOtherPath(level, i))
            return 0;
    }
    return 1;
}

int32_t CLadderCompiler::HasOtherPath(int32_t a, int32_t b)
{
    if (a == 0 || b == RightEnd())
        return 1;
    const char keptAB = Feeds(a, b);
    const char keptBA = Feeds(b, a);
    Feeds(a, b) = 1;
    Feeds(b, a) = 0;
    bool fed = false;
    bool feeds = false;
    for (int32_t l = 0; l < m_nLevelCount; ++l) {
        fed = fed || Feeds(l, a);
        feeds = feeds || Feeds(b, l);
    }
    bool cycle = false;
    if (fed && feeds) {
        std::vector<char>& seen = m_seenLevels;
        std::vector<int32_t>& pending = m_pendingLevels;
        seen.assign(static_cast<size_t>(m_nLevelCount), 0);
        pending.assign(1, a);
        while (!pending.empty() && !cycle) {
            const int32_t from = pending.back();
            pending.pop_back();
            for (int32_t to = 0; to < m_nLevelCount; ++to) {
                if (!Feeds(from, to))
                    continue;
                if (to == a) {
                    cycle = true;
                    break;
                }
                if (!seen[static_cast<size_t>(to)]) {
                    seen[static_cast<size_t>(to)] = 1;
                    pending.push_back(to);
                }
            }
        }
    }
    if (fed && feeds && !cycle)
        return 1;
    Feeds(a, b) = keptAB;
    Feeds(b, a) = keptBA;
    return 0;
}

void CLadderCompiler::FreeLevels()
{
    for (auto& level : m_levels) {
        level->Clear();
        m_spareLevels.push_back(std::move(level));
    }
    m_levels.clear();
    m_segments.clear();
    m_tokens.clear();
    m_tokenText.clear();
    m_levelMatrix.clear();
    m_nLevelCount = 0;
    m_branchGroups.clear();
    m_infix.clear();
    m_postfix.clear();
    m_opStack.clear();
    m_nOpenParens = 0;
    m_parenMarks.clear();
    m_pendingJoins.clear();
    m_mpsLevels.clear();
}
