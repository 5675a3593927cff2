// The statements of a network: an infix expression over the element tokens
// built from the segment graph, a rewrite of its stack markers, its postfix
// form, and the instruction-list statements written from that.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "ladder/LadderCompiler.h"

namespace {

// The heads of a contact's three statements (load, series, parallel), each
// its mnemonic and the blank before the operand, and where its operand
// begins in its text; an INV contact has none.
struct ContactForms {
    std::array<std::string_view, 3> heads;
    size_t operandAt = 0;
    bool invert = false;
};

constexpr ContactForms kOpenForms{{"LD ", "AND ", "OR "}, 0};
constexpr ContactForms kClosedForms{{"LDI ", "ANI ", "ORI "}, 1};
constexpr ContactForms kRisingForms{{"LDP ", "ANDP ", "ORP "}, 1};
constexpr ContactForms kFallingForms{{"LDF ", "ANDF ", "ORF "}, 1};
constexpr ContactForms kCompareForms{{"LD", "AND", "OR"}, 1};
constexpr ContactForms kDoubleCompareForms{{"DLD", "DAND", "DOR"}, 2};
constexpr ContactForms kInvertForms{{"", "INV", ""}, std::string_view::npos, true};

enum ContactForm { kLoadForm = 0, kSeriesForm = 1, kParallelForm = 2 };

const ContactForms& FormsOf(std::string_view contact)
{
    if (contact.empty())
        return kOpenForms;
    switch (contact[0]) {
    case 'I':
        return kClosedForms;
    case 'P':
        return kRisingForms;
    case 'F':
        return kFallingForms;
    case '-':
        return contact.size() > 1 && contact[1] == 'D' ? kDoubleCompareForms : kCompareForms;
    case '~':
        return kInvertForms;
    default:
        return kOpenForms;
    }
}

// The length a short line fits the string's own buffer within, and the
// pieces CopyPiece takes.
const size_t kShortLine = std::min<size_t>(std::string().capacity(), 16);

// A piece of a short line, at most 16 bytes, into the line at `to`: its
// first and its last bytes copied at fixed lengths, overlapping, which
// takes no call for the few bytes the pieces hold.
char* CopyPiece(char* to, std::string_view piece)
{
    const size_t n = piece.size();
    const char* from = piece.data();
    if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
    return to + n;
}

// One line of the network's list, its head and the rest. A short line is
// made at the full length of the string's own buffer, which takes no call,
// filled and cut back to its own.
void WriteLine(CompiledNetwork& record, std::string_view head, std::string_view rest = {})
{
    const size_t size = head.size() + rest.size();
    if (size > kShortLine) {
        std::string& line = record.texts.emplace_back();
        line.reserve(size);
        line.append(head).append(rest);
        return;
    }
    std::string& line = record.texts.emplace_back(kShortLine, '\0');
    CopyPiece(CopyPiece(line.data(), head), rest);
    line.resize(size);
}

// The statement of a contact in one of its forms.
void WriteContactStatement(std::string_view contact, const ContactForms& forms, ContactForm form,
                           CompiledNetwork& record)
{
    WriteLine(record, forms.heads[static_cast<size_t>(form)], contact.substr(std::min(forms.operandAt, contact.size())));
}

// Row and column carried in an INV contact ("~INVRow3Col1").
void InvertPosition(std::string_view contact, int32_t& row, int32_t& column)
{
    const std::string text(contact);  // the numbers end where the text does
    const size_t rowAt = text.find("Row");
    const size_t columnAt = text.find("Col");
    row = rowAt == std::string::npos ? 0 : std::atoi(text.c_str() + rowAt + 3);
    column = columnAt == std::string::npos ? 0 : std::atoi(text.c_str() + columnAt + 3);
}

// The output statement, prefix and body, with the output comment that
// begins at the body's first '<' from `from` on as a line of its own.
void WriteOutputStatement(std::string_view prefix, std::string_view body, size_t from, CompiledNetwork& record)
{
    const size_t comment = body.find('<', std::min(from, body.size()));
    WriteLine(record, prefix, body.substr(0, comment));
    if (comment != std::string_view::npos)
        WriteLine(record, body.substr(comment));
}

// Tokens that are contacts only, ending in one output.
bool IsContactRunToOutput(std::span<const Token> tokens)
{
    if (tokens.empty() || !tokens.back().Is(TokenKind::kOutput))
        return false;
    return std::all_of(tokens.begin(), tokens.end() - 1,
                       [](const Token& token) { return token.Is(TokenKind::kContact); });
}

}  // namespace

// --- reachable outputs and branch groups -----------------------------------------

int32_t CLadderCompiler::PropagateOutputs()
{
    if (m_levels.empty())
        return 0;
    const SegmentLevel& rightEnd = *m_levels.back();
    std::vector<char>& visited = m_seenLevels;
    std::vector<int32_t>& pending = m_pendingLevels;
    for (const auto& output : rightEnd.segments) {
        if (output->predecessor == nullptr)
            continue;
        const int32_t row = output->outputRow < 0 ? output->workRow : output->outputRow;
        visited.assign(m_levels.size(), 0);
        pending.assign(1, output->predecessor->level);
        while (!pending.empty()) {
            const int32_t l = pending.back();
            pending.pop_back();
            if (visited[static_cast<size_t>(l)])
                continue;
            visited[static_cast<size_t>(l)] = 1;
            const SegmentLevel& level = *m_levels[static_cast<size_t>(l)];
            for (RungSegment* segment : level.segments)
                segment->FeedOutput(row);
            if (l == 0)
                continue;
            for (const auto& segment : level.segments) {
                if (segment->predecessor != nullptr)
                    pending.push_back(segment->predecessor->level);
            }
        }
    }
    return 1;
}

int32_t CLadderCompiler::BuildBranchTables()
{
    m_branchGroups.clear();
    const int32_t rightEnd = RightEnd();
    for (int32_t l = 0; l < rightEnd; ++l) {
        SegmentLevel& level = *m_levels[static_cast<size_t>(l)];
        level.firstGroup = static_cast<uint32_t>(m_branchGroups.size());
        const auto table = [&]() { return std::span(m_branchGroups).subspan(level.firstGroup); };
        size_t current = 0;
        for (int32_t j = 0; j < level.Size(); ++j) {
            RungSegment& segment = level[j];
            if (segment.successor == nullptr)
                continue;
            const int32_t s = segment.successor->level;
            const int32_t p = segment.successor->position;
            const SegmentLevel& next = *m_levels[static_cast<size_t>(s)];
            const auto join = [&](size_t group) {
                segment.group = static_cast<int32_t>(group);
                segment.place = table()[group].count++;
                current = group;
            };
            const auto open = [&](int32_t joinRow, int32_t firstOutputRow) {
                m_branchGroups.push_back(BranchGroup{j, 0, joinRow, firstOutputRow});
                join(table().size() - 1);
            };
            if (table().empty()) {
                if (s == rightEnd)
                    open(next[0].workRow, next[p].outputRow < 0 ? next[p].workRow : next[p].outputRow);
                else
                    open(next[0].workRow, next[0].outputRow);
                continue;
            }
            if (s != rightEnd) {
                const auto groups = table();
                const auto joins = std::find_if(groups.begin(), groups.end(), [&](const BranchGroup& group) {
                    return group.joinRow == next[0].workRow;
                });
                if (joins == groups.end())
                    open(next[0].workRow, next[0].outputRow);
                else
                    join(static_cast<size_t>(joins - groups.begin()));
                continue;
            }
            // Outputs below each other: a branch that holds nothing but its
            // output keeps the group open for the branch below it.
            int32_t k = p - 1;
            while (k >= 0) {
                const RungSegment* feeder = next[k].predecessor;
                if (feeder == nullptr || feeder->level != l || feeder->tokenCount > 1)
                    break;
                --k;
            }
            if (k == p - 1 || (k == -1 && segment.tokenCount > 1)) {
                open(next[p].workRow, next[p].workRow);
            } else {
                BranchGroup& group = table()[current];
                if (group.firstOutputRow < 0)
                    group.firstOutputRow = next[p].workRow;
                join(current);
            }
        }
        level.groupCount = static_cast<uint32_t>(table().size());
    }
    return 1;
}

int32_t CLadderCompiler::FindBranchGroup(int32_t level, int32_t position, int32_t& place) const
{
    if (level < 0 || level >= RightEnd())
        return -1;
    const RungSegment& segment = Segment(level, position);
    if (segment.group >= 0)
        place = segment.place;
    return segment.group;
}

bool CLadderCompiler::GroupReachesRow(int32_t level, int32_t group, int32_t row) const
{
    const BranchGroup& branch = BranchTable(level)[static_cast<size_t>(group)];
    const RungSegment* e = Segment(level, branch.firstPosition).successor;
    if (e == nullptr)
        return false;
    const RungSegment* d = &Segment(e->level, 0);
    while (d->workRow > row && e->successor != nullptr) {
        d = &Segment(e->successor->level, 0);
        e = e->successor;
    }
    return d->workRow == row;
}

// --- the infix expression ----------------------------------------------------------

void CLadderCompiler::CloseDownTo(int32_t count)
{
    while (m_nOpenParens > count)
        Write(TokenKind::kCloseParen);
}

void CLadderCompiler::CloseDownBeforeLastToken(int32_t count)
{
    if (m_infix.empty()) {
        CloseDownTo(count);
        return;
    }
    const Token last = m_infix.back();
    m_infix.pop_back();
    CloseDownTo(count);
    m_infix.push_back(last);
}

int32_t CLadderCompiler::ParenMarkOf(int32_t level) const
{
    const auto found = std::find_if(m_parenMarks.begin(), m_parenMarks.end(),
                                    [level](const ParenMark& mark) { return mark.level == level; });
    return found == m_parenMarks.end() ? 0 : found->count;
}

int32_t CLadderCompiler::BuildInfix(int32_t l, int32_t s)
{
    RungSegment& segment = Segment(l, s);
    if (segment.successor == nullptr)
        return 1;
    const int32_t rightEnd = RightEnd();
    const int32_t next = segment.successor->level;
    const int32_t p = segment.successor->position;
    int32_t q = 0;
    const int32_t g = FindBranchGroup(l, s, q);
    if (g < 0)
        return FailWithoutCode(0, 0);
    const auto table = BranchTable(l);
    const BranchGroup& group = table[static_cast<size_t>(g)];
    if (s == 0)
        m_parenMarks.push_back(ParenMark{l, m_nOpenParens});

    // Later groups of this level that join inside this one open here.
    const size_t after = static_cast<size_t>(g) + 1;
    if (q == 0 && after < table.size() && table[after].firstOutputRow == group.firstOutputRow) {
        if (s == 0) {
            if (!m_infix.empty() && m_infix.back().Is(TokenKind::kSeries) && table[after].joinRow != group.joinRow)
                Write(TokenKind::kOpenParen);
            for (size_t h = after; h < table.size() && table[h].joinRow != group.joinRow; ++h) {
                if (GroupReachesRow(l, static_cast<int32_t>(h), group.joinRow))
                    Write(TokenKind::kOpenParen);
            }
        } else {
            for (size_t h = after; h < table.size() && table[h].joinRow > group.joinRow; ++h) {
                if (GroupReachesRow(l, static_cast<int32_t>(h), group.joinRow))
                    Write(TokenKind::kOpenParen);
            }
        }
    }
    if (s == group.firstPosition && next != rightEnd && group.count > 1) {
        for (int32_t n = 1; n < group.count; ++n)
            Write(TokenKind::kOpenParen);
    }
    const auto tokens = TokensOf(segment);
    for (size_t t = 0; t < tokens.size(); ++t) {
        const Token& token = tokens[t];
        if (token.Is(TokenKind::kOutput)) {
            Write(TokenKind::kOutputMark);
            Write(token);
            break;
        }
        if (t > 0 || (next == rightEnd && l != 0))
            Write(TokenKind::kSeries);
        Write(token);
    }

    segment.successor->done = 1;
    const SegmentLevel& target = *m_levels[static_cast<size_t>(next)];
    const bool lastToArrive = std::all_of(target.segments.begin(), target.segments.end(),
                                          [](const auto& each) { return !each->entry || each->done; });
    auto pending = std::find_if(m_pendingJoins.begin(), m_pendingJoins.end(),
                                [next](const PendingJoin& join) { return join.level == next; });

    if (p > 0 && next != rightEnd && !m_infix.empty()) {
        int32_t depth = 0;
        bool found = false;
        for (size_t i = m_infix.size(); i-- > 0;) {
            if (m_infix[i].Is(TokenKind::kCloseParen)) {
                ++depth;
            } else if (m_infix[i].Is(TokenKind::kOpenParen)) {
                if (--depth < 0)
                    break;
            } else if (m_infix[i].Is(TokenKind::kParallel) && depth == 0) {
                found = true;
                break;
            }
        }
        if (!found) {
            if (pending != m_pendingJoins.end())
                ++pending->count;
        } else {
            if (lastToArrive) {
                if (pending == m_pendingJoins.end())
                    return FailWithoutCode(0, 0);
                for (int32_t n = 0; n < pending->count; ++n)
                    Write(TokenKind::kCloseParen);
                m_pendingJoins.erase(pending);
                pending = m_pendingJoins.end();
            }
            Write(TokenKind::kCloseParen);
        }
    }

    if (lastToArrive && next != rightEnd) {
        const int32_t continued = ContinueIntoLevel(segment, next, l);
        if (continued != 1)
            return continued == 0 ? 0 : 1;  // 2: the level was closed where it was entered
    }
    const bool lastOfLevel = s == m_levels[static_cast<size_t>(l)]->Size() - 1;
    if (lastToArrive) {
        if (lastOfLevel)
            CloseDownBeforeLastToken(ParenMarkOf(l));
        return 1;
    }
    if (next == rightEnd)
        return 1;
    if (lastOfLevel)
        CloseDownTo(ParenMarkOf(l));
    Write(TokenKind::kParallel);
    if (pending == m_pendingJoins.end())
        m_pendingJoins.push_back(PendingJoin{next, 0});
    return 1;
}

// The branch was the last to arrive at a middle level: the expression goes
// on with that level's own branches. 0 on failure; 2 when the level was
// closed where it was entered; 1 when its branches are written and the
// caller closes its own level.
int32_t CLadderCompiler::ContinueIntoLevel(const RungSegment& segment, int32_t next, int32_t from)
{
    const auto table = BranchTable(next);
    const SegmentLevel& level = *m_levels[static_cast<size_t>(next)];
    const RungSegment& first = level[0];
    const int32_t rightEnd = RightEnd();
    if (table.size() == 1 && first.successor != nullptr && first.successor->level == rightEnd) {
        const int32_t kept = m_nOpenParens;
        for (int32_t position = 0; position < level.Size(); ++position) {
            if (level[position].group == 0 && !BuildInfix(next, position))
                return 0;
        }
        CloseDownTo(kept);
        return 2;
    }
    if (table.size() == 1 && table.front().count == 1 && first.tokenCount == 0) {
        if (first.successor != nullptr && first.successor->level != rightEnd) {
            const auto onward = BranchTable(first.successor->level);
            if (onward.size() == 1 && onward.front().count > 1)
                Write(TokenKind::kSeries);
        }
        const int32_t kept = m_nOpenParens;
        if (!BuildInfix(next, 0))
            return 0;
        CloseDownTo(kept);
        return 2;
    }
    if (segment.tokenCount > 0)
        Write(TokenKind::kSeries);
    int32_t kept = m_nOpenParens;
    for (int32_t k = 0; k < level.Size(); ++k) {
        if (WriteStackMarker(next, k))
            Write(TokenKind::kSeries);
        if (!m_unit.m_bSfcLadder && !m_infix.empty() && m_infix.front().Is(TokenKind::kPushMark))
            return Fail(2, segment.workRow, Segment(from, 0).startColumn);
        if (k == 0)
            kept = m_nOpenParens;
        if (!BuildInfix(next, k))
            return 0;
    }
    CloseDownBeforeLastToken(kept);
    return 1;
}

int32_t CLadderCompiler::WriteStackMarker(int32_t level, int32_t k)
{
    int32_t place = 0;
    const int32_t e = FindBranchGroup(level, k, place);
    if (e < 0)
        return 0;
    const auto table = BranchTable(level);
    const int32_t row = table[static_cast<size_t>(e)].firstOutputRow;
    const bool laterAgree = std::all_of(table.begin() + e + 1, table.end(),
                                        [row](const BranchGroup& group) { return group.firstOutputRow == row; });
    if (!m_mpsLevels.empty() && m_mpsLevels.back() == level) {
        for (int32_t before = k - 1; before >= 0; --before) {
            if (Segment(level, before).successor == nullptr)
                continue;
            const int32_t other = FindBranchGroup(level, before, place);
            if (other >= 0 && table[static_cast<size_t>(other)].firstOutputRow == row)
                return 0;
            break;
        }
        if (laterAgree) {
            Write(TokenKind::kPopMark);
            m_mpsLevels.pop_back();
        } else {
            Write(TokenKind::kReadMark);
        }
        return 1;
    }
    const RungSegment& segment = Segment(level, k);
    const bool bareOutput =
        segment.successor != nullptr && segment.successor->level == RightEnd() && segment.tokenCount == 1;
    if (!bareOutput && !laterAgree) {
        Write(TokenKind::kPushMark);
        m_mpsLevels.push_back(level);
    }
    return 0;
}

// --- marker rewriting and the postfix form -------------------------------------------

int32_t CLadderCompiler::RewriteStackMarkers()
{
    auto& infix = m_infix;
    const auto at = [&infix](size_t i, TokenKind kind) { return i < infix.size() && infix[i].Is(kind); };
    const auto erase = [&infix](size_t i) { infix.erase(infix.begin() + static_cast<std::ptrdiff_t>(i)); };
    const auto insert = [&infix](size_t i, TokenKind mark) {
        infix.insert(infix.begin() + static_cast<std::ptrdiff_t>(i), Token{mark});
    };
    // A pass that acts at a mark the expression does not hold is left out;
    // no pass makes a push mark or a parenthesis. Nor is the first pass
    // made without a series mark before an output mark, nor the third
    // without a push mark or an output before a parenthesis or a contact:
    // the first pass makes no such pair, it only takes series marks out
    // before output marks.
    bool holdsPush = false;
    bool holdsOpen = false;
    bool holdsClose = false;
    bool seriesBeforeOutput = false;
    bool outputBeforeOperand = false;
    for (size_t i = 0; i < infix.size(); ++i) {
        const Token& token = infix[i];
        holdsPush = holdsPush || token.Is(TokenKind::kPushMark);
        holdsOpen = holdsOpen || token.Is(TokenKind::kOpenParen);
        holdsClose = holdsClose || token.Is(TokenKind::kCloseParen);
        seriesBeforeOutput = seriesBeforeOutput || (token.Is(TokenKind::kOutputMark) && at(i - 1, TokenKind::kSeries));
        outputBeforeOperand = outputBeforeOperand || (token.Is(TokenKind::kOutput) && (at(i + 1, TokenKind::kOpenParen) ||
                                                                                      at(i + 1, TokenKind::kContact)));
    }
    for (size_t i = seriesBeforeOutput ? infix.size() : 0; i-- > 0;) {
        if (at(i, TokenKind::kOutputMark) && i > 0 && at(i - 1, TokenKind::kSeries)) {
            erase(i - 1);
            --i;
        }
    }
    for (size_t i = holdsPush ? infix.size() : 0; i-- > 0;) {
        if (!at(i, TokenKind::kPushMark))
            continue;
        size_t push = i;
        if (at(i + 1, TokenKind::kOutputMark) && at(i + 2, TokenKind::kOutput)) {
            std::rotate(infix.begin() + static_cast<std::ptrdiff_t>(i), infix.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        infix.begin() + static_cast<std::ptrdiff_t>(i + 3));
            push = i + 2;
        }
        if (at(push + 1, TokenKind::kPopMark)) {
            erase(push + 1);
            erase(push);
        } else if (at(push + 1, TokenKind::kReadMark)) {
            erase(push + 1);
        }
    }
    int32_t pushes = 0;
    for (size_t i = holdsPush || outputBeforeOperand ? infix.size() : 0; i-- > 0;) {
        if (at(i, TokenKind::kOutput) && (at(i + 1, TokenKind::kOpenParen) || at(i + 1, TokenKind::kContact))) {
            insert(i + 1, TokenKind::kSeries);
            continue;
        }
        if (!at(i, TokenKind::kPushMark))
            continue;
        while (i > 0 && at(i - 1, TokenKind::kPushMark)) {
            erase(i - 1);
            --i;
            ++pushes;
        }
        if (at(i + 1, TokenKind::kOpenParen) || at(i + 1, TokenKind::kContact))
            insert(i + 1, TokenKind::kSeries);
        for (size_t j = i + 1; j < infix.size() && pushes > 0; ++j) {
            if (at(j, TokenKind::kPopMark)) {
                infix[j] = Token{TokenKind::kReadMark};
                --pushes;
            }
        }
    }
    for (size_t i = holdsOpen ? infix.size() : 0; i-- > 0;) {
        if (!at(i, TokenKind::kOutputMark))
            continue;
        while (i > 0 && at(i - 1, TokenKind::kOpenParen)) {
            erase(i - 1);
            --i;
            if (i > 0 && at(i - 1, TokenKind::kSeries)) {
                erase(i - 1);
                --i;
            }
        }
    }
    for (size_t i = holdsClose ? infix.size() : 0; i-- > 0;) {
        if (!at(i, TokenKind::kCloseParen))
            continue;
        while (i > 0 && at(i - 1, TokenKind::kSeries)) {
            erase(i - 1);
            --i;
        }
    }
    return 1;
}

int32_t CLadderCompiler::ConvertToPostfix()
{
    m_postfix.clear();
    m_opStack.clear();
    const auto popWhile = [this](auto&& keep) {
        while (!m_opStack.empty() && keep(m_opStack.back())) {
            m_postfix.push_back(Token{m_opStack.back()});
            m_opStack.pop_back();
        }
    };
    for (const Token& token : m_infix) {
        switch (token.kind) {
        case TokenKind::kContact:
        case TokenKind::kOutput:
        case TokenKind::kPushMark:
        case TokenKind::kReadMark:
        case TokenKind::kPopMark:
            m_postfix.push_back(token);
            break;
        case TokenKind::kSeries:
            popWhile([](TokenKind top) { return top == TokenKind::kSeries; });
            m_opStack.push_back(token.kind);
            break;
        case TokenKind::kParallel:
            popWhile([](TokenKind top) { return top == TokenKind::kSeries || top == TokenKind::kParallel; });
            m_opStack.push_back(token.kind);
            break;
        case TokenKind::kOpenParen:
            m_opStack.push_back(token.kind);
            break;
        case TokenKind::kCloseParen:
            popWhile([](TokenKind top) { return top != TokenKind::kOpenParen; });
            if (!m_opStack.empty())
                m_opStack.pop_back();
            break;
        case TokenKind::kOutputMark:
            while (!m_opStack.empty()) {
                if (m_opStack.back() != TokenKind::kOpenParen)
                    m_postfix.push_back(Token{m_opStack.back()});
                m_opStack.pop_back();
            }
            m_postfix.push_back(token);
            break;
        }
    }
    for (size_t i = m_postfix.size(); i-- > 1;) {
        if (m_postfix[i - 1].Is(TokenKind::kPopMark) && m_postfix[i].Is(TokenKind::kPushMark)) {
            m_postfix[i - 1] = Token{TokenKind::kReadMark};
            m_postfix.erase(m_postfix.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return 1;
}

// --- statements ------------------------------------------------------------------------

void CLadderCompiler::EmitOutput(const Token& token, CompiledNetwork& record)
{
    const std::string_view output = TextOf(token);
    if (output.starts_with("@I")) {
        WriteOutputStatement("OUTI ", output.substr(2), 0, record);
    } else if (output.starts_with("@")) {
        WriteOutputStatement("OUT ", output.substr(1), 0, record);
    } else if (output != "TRAN") {
        WriteOutputStatement({}, output, output.starts_with("ASC ") ? 13 : 0, record);
    }
}

// An INV contact stands only in series with the contacts before it: the
// error at the place its text carries.
int32_t CLadderCompiler::FailAtInvert(std::string_view contact)
{
    int32_t row = 0;
    int32_t column = 0;
    InvertPosition(contact, row, column);
    return FailAtRow(13, row, column);
}

int32_t CLadderCompiler::EmitContact(size_t& i, CompiledNetwork& record)
{
    const std::string_view contact = TextOf(m_postfix[i]);
    const ContactForms& forms = FormsOf(contact);
    const Token* next = i + 1 < m_postfix.size() ? &m_postfix[i + 1] : nullptr;
    ContactForm form = kLoadForm;
    const char* stack = nullptr;
    size_t consumed = 1;
    if (next == nullptr) {
        if (m_postfix.size() != 1)
            return FailWithoutCode(0, 0);
    } else if (next->IsStackMark()) {
        stack = next->Is(TokenKind::kPushMark) ? "MPS" : next->Is(TokenKind::kPopMark) ? "MPP" : "MRD";
        consumed = 2;
    } else if (next->Is(TokenKind::kContact)) {
    } else if (next->Is(TokenKind::kParallel)) {
        form = kParallelForm;
        consumed = 2;
    } else if (next->Is(TokenKind::kSeries)) {
        form = kSeriesForm;
        consumed = 2;
    } else if (next->Is(TokenKind::kOutputMark)) {
        form = i > 0 && m_postfix[i - 1].Is(TokenKind::kOutput) ? kSeriesForm : kLoadForm;
    } else {
        return FailWithoutCode(0, 0);
    }
    if (forms.invert && form != kSeriesForm)
        return FailAtInvert(contact);
    WriteContactStatement(contact, forms, form, record);
    if (stack != nullptr)
        record.texts.emplace_back(stack);
    i += consumed;
    return 1;
}

// --- the common shapes -------------------------------------------------------------

// The contacts of a run, the first as a load and the others in series.
// Inline, as the routine after it: every common network asks for them.
inline void CLadderCompiler::WriteContactRun(std::span<const Token> contacts, CompiledNetwork& record)
{
    for (size_t t = 0; t < contacts.size(); ++t) {
        const std::string_view contact = TextOf(contacts[t]);
        WriteContactStatement(contact, FormsOf(contact), t == 0 ? kLoadForm : kSeriesForm, record);
    }
}

// Contacts in series and the output that ends them.
inline void CLadderCompiler::WriteSeriesToOutput(std::span<const Token> tokens, CompiledNetwork& record)
{
    for (size_t t = 0; t + 1 < tokens.size(); ++t) {
        const std::string_view contact = TextOf(tokens[t]);
        WriteContactStatement(contact, FormsOf(contact), kSeriesForm, record);
    }
    EmitOutput(tokens.back(), record);
}

// --- a network of one path ---------------------------------------------------------

// The network is the rail's one segment running to the one output: its
// tokens are contacts and then that output. No deferred error waits for
// the nesting check, which would report it.
//
// For such a network the passes after the tokens come to one answer: the
// link checks pass (the rail's segment goes on to the right end, which it
// feeds), no level is merged, the nesting check passes (one level feeds
// one other, and the rail's segment holds at least the output), and the
// expression is the contacts joined in series before the output mark and
// the output, which no marker rewrite changes and whose postfix form writes
// the first contact as a load and each further one in series.
bool CLadderCompiler::IsSeriesNetwork() const
{
    if (m_bDeferredError || m_levels.size() != 2 || m_levels.front()->Size() != 1 || m_levels.back()->Size() != 1)
        return false;
    const RungSegment& first = Segment(0, 0);
    if (first.successor != &Segment(1, 0) || Segment(1, 0).predecessor != &first)
        return false;
    return IsContactRunToOutput(TokensOf(first));
}

// The statements EmitInstructionList writes for a network IsSeriesNetwork
// holds.
int32_t CLadderCompiler::EmitSeriesNetwork(CompiledNetwork& record)
{
    const auto tokens = TokensOf(Segment(0, 0));
    // A statement a token and the output's comment line: room at once.
    record.texts.reserve(record.texts.size() + tokens.size() + 1);
    if (tokens.size() > 1 && FormsOf(TextOf(tokens.front())).invert)
        return FailAtInvert(TextOf(tokens.front()));
    WriteContactRun(tokens.first(tokens.size() - 1), record);
    EmitOutput(tokens.back(), record);
    return 1;
}

// --- a network of one block of parallel branches ---------------------------------------

// Whether the tokens are contacts, at least one, the first of which may
// load and join in parallel (no INV).
bool CLadderCompiler::IsContactRun(std::span<const Token> tokens) const
{
    return !tokens.empty() &&
           std::all_of(tokens.begin(), tokens.end(), [](const Token& token) { return token.Is(TokenKind::kContact); }) &&
           !FormsOf(TextOf(tokens.front())).invert;
}

// The network is a block of two or more branches of contacts, on rows of
// their own and joined at one boundary, the first row going on from there
// in series to the one output while the other rows end at the join. The
// block starts at the rail, or after a run of contacts on the first row
// from the rail, where the other rows begin with nothing to their left.
// No deferred error waits for the nesting check.
//
// For such a network the passes after the tokens come to one answer: the
// link checks pass, no level is merged (the first branch holds a contact
// and the first row's segment after the join the output), the nesting
// check passes (each level feeds the next; no branch is bare), and the
// network is written as the contacts before the block, a load of its first
// branch and, for each further one, an OR of its one contact or a load of
// its contacts closed by ORB, an ANB after a block that follows contacts,
// and then the contacts in series and the output.
bool CLadderCompiler::IsBlockNetwork() const
{
    if (m_bDeferredError || (m_levels.size() != 3 && m_levels.size() != 4))
        return false;
    const bool lead = m_levels.size() == 4;
    const size_t first = lead ? 1 : 0;
    const SegmentLevel& block = *m_levels[first];
    const SegmentLevel& join = *m_levels[first + 1];
    if (block.Size() < 2 || join.Size() != block.Size() || m_levels.back()->Size() != 1)
        return false;
    if (lead) {
        const SegmentLevel& rail = *m_levels[0];
        if (rail.Size() != 1 || rail[0].successor != &block[0] || block[0].predecessor != &rail[0] ||
            !IsContactRun(TokensOf(rail[0])))
            return false;
    }
    for (int32_t p = 0; p < block.Size(); ++p) {
        const RungSegment& branch = block[p];
        const RungSegment& joined = join[p];
        if (branch.successor != &joined || joined.predecessor != &branch || !IsContactRun(TokensOf(branch)))
            return false;
        if (p > 0 && (joined.tokenCount != 0 || joined.successor != nullptr))
            return false;
        if (lead && p > 0 && (branch.predecessor != nullptr || HasElement(branch.workRow, branch.startColumn)))
            return false;
    }
    const RungSegment& onward = join[0];
    const RungSegment& output = (*m_levels.back())[0];
    if (onward.successor != &output || output.predecessor != &onward)
        return false;
    return IsContactRunToOutput(TokensOf(onward));
}

// The statements EmitInstructionList writes for a network IsBlockNetwork
// holds.
int32_t CLadderCompiler::EmitBlockNetwork(CompiledNetwork& record)
{
    const bool lead = m_levels.size() == 4;
    const SegmentLevel& block = *m_levels[lead ? 1 : 0];
    // A statement a token, an ORB a branch, an ANB and the output's comment
    // line: room at once.
    record.texts.reserve(record.texts.size() + m_tokens.size() + static_cast<size_t>(block.Size()) + 2);
    if (lead)
        WriteContactRun(TokensOf(Segment(0, 0)), record);
    for (int32_t p = 0; p < block.Size(); ++p) {
        const auto tokens = TokensOf(block[p]);
        if (p > 0 && tokens.size() == 1) {
            const std::string_view contact = TextOf(tokens.front());
            WriteContactStatement(contact, FormsOf(contact), kParallelForm, record);
            continue;
        }
        WriteContactRun(tokens, record);
        if (p > 0)
            record.texts.emplace_back("ORB");
    }
    if (lead)
        record.texts.emplace_back("ANB");
    WriteSeriesToOutput(TokensOf((*m_levels[lead ? 2 : 1])[0]), record);
    return 1;
}

// --- a network of output branches ------------------------------------------------------

// The network is a run of contacts on the first row from the rail to one
// boundary, where two or more rows, each on its own, go on with contacts
// in series to an output of their own; the rows below the first begin with
// nothing to their left. No deferred error waits for the nesting check.
//
// For such a network the passes after the tokens come to one answer: the
// link checks pass, no level is merged (there is no middle level between
// two others), the nesting check passes (the rail feeds the branches'
// level, which feeds the right end; no branch is bare), each branch holds
// a contact before its output and so is a branch group of its own, and the
// network is written as the run, MPS, and each branch's contacts in series
// and output, the middle ones after MRD and the last after MPP.
bool CLadderCompiler::IsFanNetwork() const
{
    if (m_bDeferredError || m_levels.size() != 3)
        return false;
    const SegmentLevel& rail = *m_levels[0];
    const SegmentLevel& fan = *m_levels[1];
    const SegmentLevel& outputs = *m_levels[2];
    if (rail.Size() != 1 || fan.Size() < 2 || outputs.Size() != fan.Size())
        return false;
    if (rail[0].successor != &fan[0] || fan[0].predecessor != &rail[0] || !IsContactRun(TokensOf(rail[0])))
        return false;
    for (int32_t p = 0; p < fan.Size(); ++p) {
        const RungSegment& branch = fan[p];
        if (branch.successor != &outputs[p] || outputs[p].predecessor != &branch)
            return false;
        if (p > 0 && (branch.predecessor != nullptr || HasElement(branch.workRow, branch.startColumn)))
            return false;
        const auto tokens = TokensOf(branch);
        if (tokens.size() < 2 || !tokens.back().Is(TokenKind::kOutput) ||
            !IsContactRun(tokens.first(tokens.size() - 1)))
            return false;
    }
    return true;
}

// The statements EmitInstructionList writes for a network IsFanNetwork
// holds.
int32_t CLadderCompiler::EmitFanNetwork(CompiledNetwork& record)
{
    // A statement a token, and a stack line and an output's comment line a
    // branch: room at once.
    record.texts.reserve(record.texts.size() + m_tokens.size() + 2 * static_cast<size_t>(m_levels[1]->Size()));
    WriteContactRun(TokensOf(Segment(0, 0)), record);
    const SegmentLevel& fan = *m_levels[1];
    for (int32_t p = 0; p < fan.Size(); ++p) {
        record.texts.emplace_back(p == 0 ? "MPS" : p + 1 < fan.Size() ? "MRD" : "MPP");
        WriteSeriesToOutput(TokensOf(fan[p]), record);
    }
    return 1;
}

int32_t CLadderCompiler::EmitInstructionList(CompiledNetwork& record)
{
    const auto& postfix = m_postfix;
    // A token writes at most one statement, and a comment or stack line
    // with it: room for most networks at once.
    record.texts.reserve(record.texts.size() + postfix.size());
    size_t i = 0;
    while (i < postfix.size()) {
        const Token& token = postfix[i];
        if (token.Is(TokenKind::kContact)) {
            if (!EmitContact(i, record))
                return 0;
            continue;
        }
        const Token* previous = i > 0 ? &postfix[i - 1] : nullptr;
        const bool afterOperator =
            previous != nullptr && (previous->Is(TokenKind::kParallel) || previous->Is(TokenKind::kSeries));
        switch (token.kind) {
        case TokenKind::kParallel:
            if (i > 1 && previous->Is(TokenKind::kContact))
                return FailWithoutCode(0, 0);
            if (i > 1 && afterOperator)
                record.texts.emplace_back("ORB");
            break;
        case TokenKind::kSeries:
            if (i > 1 && afterOperator)
                record.texts.emplace_back("ANB");
            break;
        case TokenKind::kPushMark:
            record.texts.emplace_back("MPS");
            break;
        case TokenKind::kReadMark:
            record.texts.emplace_back("MRD");
            break;
        case TokenKind::kPopMark:
            record.texts.emplace_back("MPP");
            break;
        case TokenKind::kOutputMark:
            if (i + 1 < postfix.size() && postfix[i + 1].Is(TokenKind::kOutput))
                EmitOutput(postfix[++i], record);
            break;
        case TokenKind::kOutput:
            EmitOutput(token, record);
            break;
        default:
            break;
        }
        ++i;
    }
    return 1;
}
