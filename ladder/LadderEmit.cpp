// The statements of a network: an infix expression over the element tokens
// built from the segment graph, a rewrite of its stack markers, its postfix
// form, and the instruction-list statements written from that.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "ladder/LadderCompiler.h"

namespace {

// The three mnemonics of a contact (load, series, parallel) and where its
// operand begins in the token without its leading mark.
struct ContactForms {
    std::array<const char*, 3> mnemonics{"LD", "AND", "OR"};
    std::string_view blank = " ";
    size_t operandAt = 0;
    bool invert = false;
};

enum ContactForm { kLoadForm = 0, kSeriesForm = 1, kParallelForm = 2 };

ContactForms FormsOf(std::string_view contact)
{
    if (contact.empty())
        return {};
    switch (contact[0]) {
    case 'I':
        return ContactForms{{"LDI", "ANI", "ORI"}, " ", 1};
    case 'P':
        return ContactForms{{"LDP", "ANDP", "ORP"}, " ", 1};
    case 'F':
        return ContactForms{{"LDF", "ANDF", "ORF"}, " ", 1};
    case '-':
        if (contact.size() > 1 && contact[1] == 'D')
            return ContactForms{{"DLD", "DAND", "DOR"}, "", 2};
        return ContactForms{{"LD", "AND", "OR"}, "", 1};
    case '~':
        return ContactForms{{"", "INV", ""}, "", contact.size(), true};
    default:
        return {};
    }
}

// The statement of a contact in one of its forms.
std::string ContactStatement(std::string_view contact, const ContactForms& forms, ContactForm form)
{
    const std::string_view mnemonic = forms.mnemonics[static_cast<size_t>(form)];
    const std::string_view operand = contact.substr(std::min(forms.operandAt, contact.size()));
    std::string statement;
    statement.reserve(mnemonic.size() + forms.blank.size() + operand.size());
    statement += mnemonic;
    statement += forms.blank;
    statement += operand;
    return statement;
}

// Row and column carried in an INV token ("~INVRow3Col1").
void InvertPosition(const std::string& contact, int32_t& row, int32_t& column)
{
    const size_t rowAt = contact.find("Row");
    const size_t columnAt = contact.find("Col");
    row = rowAt == std::string::npos ? 0 : std::atoi(contact.c_str() + rowAt + 3);
    column = columnAt == std::string::npos ? 0 : std::atoi(contact.c_str() + columnAt + 3);
}

bool Is(const std::string& token, const char* mark)
{
    return token == mark;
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
        const int32_t row = output->outputRows.empty() ? output->workRow : output->outputRows.front();
        visited.assign(m_levels.size(), 0);
        pending.assign(1, output->predecessor->level);
        while (!pending.empty()) {
            const int32_t l = pending.back();
            pending.pop_back();
            if (visited[static_cast<size_t>(l)])
                continue;
            visited[static_cast<size_t>(l)] = 1;
            const SegmentLevel& level = *m_levels[static_cast<size_t>(l)];
            for (const auto& segment : level.segments)
                segment->outputRows.push_back(row);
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
    m_branchTables.clear();
    const int32_t rightEnd = RightEnd();
    for (int32_t l = 0; l < rightEnd; ++l) {
        std::vector<BranchGroup> table;
        size_t current = 0;
        const SegmentLevel& level = *m_levels[static_cast<size_t>(l)];
        for (int32_t j = 0; j < level.Size(); ++j) {
            const RungSegment& segment = level[j];
            if (segment.successor == nullptr)
                continue;
            const int32_t s = segment.successor->level;
            const int32_t p = segment.successor->position;
            const SegmentLevel& next = *m_levels[static_cast<size_t>(s)];
            const auto open = [&](int32_t joinRow, std::vector<int32_t> outputs) {
                table.push_back(BranchGroup{{j}, joinRow, std::move(outputs)});
                current = table.size() - 1;
            };
            if (table.empty()) {
                if (s == rightEnd)
                    open(next[0].workRow, {next[p].outputRows.empty() ? next[p].workRow : next[p].outputRows.front()});
                else
                    open(next[0].workRow, next[0].outputRows);
                continue;
            }
            if (s != rightEnd) {
                const auto joins = std::find_if(table.begin(), table.end(), [&](const BranchGroup& group) {
                    return group.joinRow == next[0].workRow;
                });
                if (joins == table.end()) {
                    open(next[0].workRow, next[0].outputRows);
                } else {
                    joins->positions.push_back(j);
                    current = static_cast<size_t>(joins - table.begin());
                }
                continue;
            }
            // Outputs below each other: a branch that holds nothing but its
            // output keeps the group open for the branch below it.
            int32_t k = p - 1;
            while (k >= 0) {
                const RungSegment* feeder = next[k].predecessor;
                if (feeder == nullptr || feeder->level != l || feeder->tokens.size() > 1)
                    break;
                --k;
            }
            if (k == p - 1 || (k == -1 && segment.tokens.size() > 1)) {
                open(next[p].workRow, {next[p].workRow});
            } else {
                table[current].outputRows.push_back(next[p].workRow);
                table[current].positions.push_back(j);
            }
        }
        m_branchTables.push_back(std::move(table));
    }
    return 1;
}

int32_t CLadderCompiler::FindBranchGroup(int32_t level, int32_t position, int32_t& place) const
{
    if (level < 0 || level >= static_cast<int32_t>(m_branchTables.size()))
        return -1;
    const auto& table = m_branchTables[static_cast<size_t>(level)];
    for (size_t g = 0; g < table.size(); ++g) {
        const auto& positions = table[g].positions;
        const auto found = std::find(positions.begin(), positions.end(), position);
        if (found != positions.end()) {
            place = static_cast<int32_t>(found - positions.begin());
            return static_cast<int32_t>(g);
        }
    }
    return -1;
}

bool CLadderCompiler::GroupReachesRow(int32_t level, int32_t group, int32_t row) const
{
    const BranchGroup& branch = m_branchTables[static_cast<size_t>(level)][static_cast<size_t>(group)];
    const RungSegment* e = Segment(level, branch.positions.front()).successor;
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

void CLadderCompiler::Write(const std::string& token)
{
    if (token == kOpenParen)
        ++m_nOpenParens;
    else if (token == kCloseParen)
        --m_nOpenParens;
    m_infix.push_back(token);
}

void CLadderCompiler::CloseDownTo(int32_t count)
{
    while (m_nOpenParens > count)
        Write(kCloseParen);
}

void CLadderCompiler::CloseDownBeforeLastToken(int32_t count)
{
    if (m_infix.empty()) {
        CloseDownTo(count);
        return;
    }
    std::string last = std::move(m_infix.back());
    m_infix.pop_back();
    CloseDownTo(count);
    m_infix.push_back(std::move(last));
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
    const auto& table = m_branchTables[static_cast<size_t>(l)];
    const BranchGroup& group = table[static_cast<size_t>(g)];
    if (s == 0)
        m_parenMarks.push_back(ParenMark{l, m_nOpenParens});

    // Later groups of this level that join inside this one open here.
    const size_t after = static_cast<size_t>(g) + 1;
    if (q == 0 && after < table.size() && table[after].FirstOutputRow() == group.FirstOutputRow()) {
        if (s == 0) {
            if (!m_infix.empty() && Is(m_infix.back(), kSeries) && table[after].joinRow != group.joinRow)
                Write(kOpenParen);
            for (size_t h = after; h < table.size() && table[h].joinRow != group.joinRow; ++h) {
                if (GroupReachesRow(l, static_cast<int32_t>(h), group.joinRow))
                    Write(kOpenParen);
            }
        } else {
            for (size_t h = after; h < table.size() && table[h].joinRow > group.joinRow; ++h) {
                if (GroupReachesRow(l, static_cast<int32_t>(h), group.joinRow))
                    Write(kOpenParen);
            }
        }
    }
    if (s == group.positions.front() && next != rightEnd && group.positions.size() > 1) {
        for (size_t n = 1; n < group.positions.size(); ++n)
            Write(kOpenParen);
    }
    for (size_t t = 0; t < segment.tokens.size(); ++t) {
        const std::string& token = segment.tokens[t];
        if (IsOutputToken(token)) {
            Write(kOutputMark);
            Write(token);
            break;
        }
        if (t > 0 || (next == rightEnd && l != 0))
            Write(kSeries);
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
            if (Is(m_infix[i], kCloseParen)) {
                ++depth;
            } else if (Is(m_infix[i], kOpenParen)) {
                if (--depth < 0)
                    break;
            } else if (Is(m_infix[i], kParallel) && depth == 0) {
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
                    Write(kCloseParen);
                m_pendingJoins.erase(pending);
                pending = m_pendingJoins.end();
            }
            Write(kCloseParen);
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
    Write(kParallel);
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
    const auto& table = m_branchTables[static_cast<size_t>(next)];
    const RungSegment& first = Segment(next, 0);
    const int32_t rightEnd = RightEnd();
    if (table.size() == 1 && first.successor != nullptr && first.successor->level == rightEnd) {
        const int32_t kept = m_nOpenParens;
        for (const int32_t position : table.front().positions) {
            if (!BuildInfix(next, position))
                return 0;
        }
        CloseDownTo(kept);
        return 2;
    }
    if (table.size() == 1 && table.front().positions.size() == 1 && first.tokens.empty()) {
        if (first.successor != nullptr && first.successor->level != rightEnd) {
            const auto& onward = m_branchTables[static_cast<size_t>(first.successor->level)];
            if (onward.size() == 1 && onward.front().positions.size() > 1)
                Write(kSeries);
        }
        const int32_t kept = m_nOpenParens;
        if (!BuildInfix(next, 0))
            return 0;
        CloseDownTo(kept);
        return 2;
    }
    if (!segment.tokens.empty())
        Write(kSeries);
    int32_t kept = m_nOpenParens;
    const SegmentLevel& level = *m_levels[static_cast<size_t>(next)];
    for (int32_t k = 0; k < level.Size(); ++k) {
        if (WriteStackMarker(next, k))
            Write(kSeries);
        if (!m_unit.m_bSfcLadder && !m_infix.empty() && Is(m_infix.front(), kPushMark))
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
    const auto& table = m_branchTables[static_cast<size_t>(level)];
    const int32_t row = table[static_cast<size_t>(e)].FirstOutputRow();
    const bool laterAgree = std::all_of(table.begin() + e + 1, table.end(),
                                        [row](const BranchGroup& group) { return group.FirstOutputRow() == row; });
    if (!m_mpsLevels.empty() && m_mpsLevels.back() == level) {
        for (int32_t before = k - 1; before >= 0; --before) {
            if (Segment(level, before).successor == nullptr)
                continue;
            const int32_t other = FindBranchGroup(level, before, place);
            if (other >= 0 && table[static_cast<size_t>(other)].FirstOutputRow() == row)
                return 0;
            break;
        }
        if (laterAgree) {
            Write(kPopMark);
            m_mpsLevels.pop_back();
        } else {
            Write(kReadMark);
        }
        return 1;
    }
    const RungSegment& segment = Segment(level, k);
    const bool bareOutput =
        segment.successor != nullptr && segment.successor->level == RightEnd() && segment.tokens.size() == 1;
    if (!bareOutput && !laterAgree) {
        Write(kPushMark);
        m_mpsLevels.push_back(level);
    }
    return 0;
}

// --- marker rewriting and the postfix form -------------------------------------------

int32_t CLadderCompiler::RewriteStackMarkers()
{
    auto& infix = m_infix;
    const auto at = [&infix](size_t i, const char* mark) { return i < infix.size() && infix[i] == mark; };
    const auto erase = [&infix](size_t i) { infix.erase(infix.begin() + static_cast<std::ptrdiff_t>(i)); };
    const auto insert = [&infix](size_t i, const char* token) {
        infix.insert(infix.begin() + static_cast<std::ptrdiff_t>(i), token);
    };
    for (size_t i = infix.size(); i-- > 0;) {
        if (at(i, kOutputMark) && i > 0 && at(i - 1, kSeries)) {
            erase(i - 1);
            --i;
        }
    }
    for (size_t i = infix.size(); i-- > 0;) {
        if (!at(i, kPushMark))
            continue;
        size_t push = i;
        if (at(i + 1, kOutputMark) && i + 2 < infix.size() && IsOutputToken(infix[i + 2])) {
            std::rotate(infix.begin() + static_cast<std::ptrdiff_t>(i), infix.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        infix.begin() + static_cast<std::ptrdiff_t>(i + 3));
            push = i + 2;
        }
        if (at(push + 1, kPopMark)) {
            erase(push + 1);
            erase(push);
        } else if (at(push + 1, kReadMark)) {
            erase(push + 1);
        }
    }
    int32_t pushes = 0;
    for (size_t i = infix.size(); i-- > 0;) {
        if (IsOutputToken(infix[i]) && i + 1 < infix.size() && (at(i + 1, kOpenParen) || IsContactToken(infix[i + 1]))) {
            insert(i + 1, kSeries);
            continue;
        }
        if (!at(i, kPushMark))
            continue;
        while (i > 0 && at(i - 1, kPushMark)) {
            erase(i - 1);
            --i;
            ++pushes;
        }
        if (i + 1 < infix.size() && (at(i + 1, kOpenParen) || IsContactToken(infix[i + 1])))
            insert(i + 1, kSeries);
        for (size_t j = i + 1; j < infix.size() && pushes > 0; ++j) {
            if (at(j, kPopMark)) {
                infix[j] = kReadMark;
                --pushes;
            }
        }
    }
    for (size_t i = infix.size(); i-- > 0;) {
        if (!at(i, kOutputMark))
            continue;
        while (i > 0 && at(i - 1, kOpenParen)) {
            erase(i - 1);
            --i;
            if (i > 0 && at(i - 1, kSeries)) {
                erase(i - 1);
                --i;
            }
        }
    }
    for (size_t i = infix.size(); i-- > 0;) {
        if (!at(i, kCloseParen))
            continue;
        while (i > 0 && at(i - 1, kSeries)) {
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
            m_postfix.push_back(std::move(m_opStack.back()));
            m_opStack.pop_back();
        }
    };
    // The infix list is done with: its tokens move on.
    for (std::string& token : m_infix) {
        if (IsContactToken(token) || IsOutputToken(token)) {
            m_postfix.push_back(std::move(token));
        } else if (Is(token, kSeries)) {
            popWhile([](const std::string& top) { return Is(top, kSeries); });
            m_opStack.push_back(std::move(token));
        } else if (Is(token, kParallel)) {
            popWhile([](const std::string& top) { return Is(top, kSeries) || Is(top, kParallel); });
            m_opStack.push_back(std::move(token));
        } else if (Is(token, kOpenParen)) {
            m_opStack.push_back(std::move(token));
        } else if (Is(token, kCloseParen)) {
            popWhile([](const std::string& top) { return !Is(top, kOpenParen); });
            if (!m_opStack.empty())
                m_opStack.pop_back();
        } else if (Is(token, kOutputMark)) {
            while (!m_opStack.empty()) {
                if (!Is(m_opStack.back(), kOpenParen))
                    m_postfix.push_back(std::move(m_opStack.back()));
                m_opStack.pop_back();
            }
            m_postfix.push_back(std::move(token));
        } else if (Is(token, kPushMark) || Is(token, kReadMark) || Is(token, kPopMark)) {
            m_postfix.push_back(std::move(token));
        }
    }
    for (size_t i = m_postfix.size(); i-- > 1;) {
        if (Is(m_postfix[i - 1], kPopMark) && Is(m_postfix[i], kPushMark)) {
            m_postfix[i - 1] = kReadMark;
            m_postfix.erase(m_postfix.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return 1;
}

// --- statements ------------------------------------------------------------------------

void CLadderCompiler::EmitOutput(const std::string& token, CompiledNetwork& record)
{
    const auto split = [&record](std::string statement, size_t from) {
        const size_t comment = statement.find('<', std::min(from, statement.size()));
        if (comment == std::string::npos) {
            record.texts.push_back(std::move(statement));
            return;
        }
        std::string outputComment = statement.substr(comment);
        statement.resize(comment);
        record.texts.push_back(std::move(statement));
        record.texts.push_back(std::move(outputComment));
    };
    if (token.compare(0, 3, "?@I") == 0) {
        split("OUTI " + token.substr(3), 5);
    } else if (token.compare(0, 2, "?@") == 0) {
        split("OUT " + token.substr(2), 4);
    } else {
        std::string statement = token.substr(1);
        if (statement == "TRAN")
            return;
        const size_t from = statement.compare(0, 4, "ASC ") == 0 ? 13 : 0;
        split(std::move(statement), from);
    }
}

int32_t CLadderCompiler::EmitContact(size_t& i, CompiledNetwork& record)
{
    const std::string& token = m_postfix[i];
    const std::string_view contact = std::string_view(token).substr(1);
    const ContactForms forms = FormsOf(contact);
    const bool hasNext = i + 1 < m_postfix.size();
    const std::string* next = hasNext ? &m_postfix[i + 1] : nullptr;
    ContactForm form = kLoadForm;
    const char* stack = nullptr;
    size_t consumed = 1;
    if (next == nullptr) {
        if (m_postfix.size() != 1)
            return FailWithoutCode(0, 0);
    } else if (Is(*next, kPushMark) || Is(*next, kPopMark) || Is(*next, kReadMark)) {
        stack = Is(*next, kPushMark) ? "MPS" : Is(*next, kPopMark) ? "MPP" : "MRD";
        consumed = 2;
    } else if (IsContactToken(*next)) {
    } else if (Is(*next, kParallel)) {
        form = kParallelForm;
        consumed = 2;
    } else if (Is(*next, kSeries)) {
        form = kSeriesForm;
        consumed = 2;
    } else if (Is(*next, kOutputMark)) {
        form = i > 0 && IsOutputToken(m_postfix[i - 1]) ? kSeriesForm : kLoadForm;
    } else {
        return FailWithoutCode(0, 0);
    }
    if (forms.invert && form != kSeriesForm) {
        int32_t row = 0;
        int32_t column = 0;
        InvertPosition(token, row, column);
        return FailAtRow(13, row, column);
    }
    record.texts.push_back(ContactStatement(contact, forms, form));
    if (stack != nullptr)
        record.texts.push_back(stack);
    i += consumed;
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
        const std::string& token = postfix[i];
        if (IsContactToken(token)) {
            if (!EmitContact(i, record))
                return 0;
            continue;
        }
        const std::string* previous = i > 0 ? &postfix[i - 1] : nullptr;
        const bool afterOperator = previous != nullptr && (Is(*previous, kParallel) || Is(*previous, kSeries));
        if (Is(token, kParallel)) {
            if (i > 1 && IsContactToken(*previous))
                return FailWithoutCode(0, 0);
            if (i > 1 && afterOperator)
                record.texts.push_back("ORB");
        } else if (Is(token, kSeries)) {
            if (i > 1 && afterOperator)
                record.texts.push_back("ANB");
        } else if (Is(token, kPushMark)) {
            record.texts.push_back("MPS");
        } else if (Is(token, kReadMark)) {
            record.texts.push_back("MRD");
        } else if (Is(token, kPopMark)) {
            record.texts.push_back("MPP");
        } else if (Is(token, kOutputMark)) {
            if (i + 1 < postfix.size() && IsOutputToken(postfix[i + 1]))
                EmitOutput(postfix[++i], record);
        } else if (IsOutputToken(token)) {
            EmitOutput(token, record);
        }
        ++i;
    }
    return 1;
}
