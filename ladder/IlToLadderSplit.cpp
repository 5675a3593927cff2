// Splitting the lines into networks: a network closes behind the output
// that ends a rung and before a load that follows an output; an AND or ANB
// that finds no open load of its own continues the previous network, which
// is merged back; a load left unjoined starts a network of its own.

#include "ladder/IlToLadderConverter.h"

#include "ladder/IlToLadderText.h"
#include "ladder/LadderCell.h"

using namespace iltoladder;

// Instructions other than NOP are the statements' neighbours: the one
// before each line is carried along, the one after an output looked for
// when it is asked (only there, up to the next instruction).
void CIlToLadderConverter::SplitNetworks()
{
    m_networks.reserve(m_nNetworkGuess);
    m_nPendingStart = 0;
    int32_t previous = -1;
    for (int32_t i = 0; i < LineCount(); ++i) {
        if (IsStatementLine(i))
            SplitAtStatement(i, previous);
        if (IsInstructionLine(i) && !IsNop(i))
            previous = i;
    }
}

// -1 when none follows.
int32_t CIlToLadderConverter::NextInstruction(int32_t line) const
{
    for (int32_t i = line + 1; i < LineCount(); ++i) {
        if (IsInstructionLine(i) && !IsNop(i))
            return i;
    }
    return -1;
}

void CIlToLadderConverter::SplitAtStatement(int32_t i, int32_t previous)
{
    const std::string_view text = TextAt(i);
    const bool output = IsOutputLine(i);
    const bool afterOutput = previous >= 0 && IsOutputLine(previous);

    if (m_classes[static_cast<std::size_t>(i)].standAlone) {
        const bool first = m_networks.empty();
        ClosePendingBefore(i);
        TrackStatement(i);
        IlNetwork& network = AddNetwork(m_nPendingStart, ExtendedEnd(i));
        network.noMerge = first ? 1 : 0;
        m_nPendingStart = network.lastLine + 1;
        ClearSplitStacks();
    } else if (output && m_mpsStack.empty() && !NextIsOutput(i)) {
        TrackStatement(i);
        CloseUpTo(i);
    } else if (i != 0 && (StartsWith(text, "LD") || StartsWith(text, "DLD")) && afterOutput) {
        ClosePendingBefore(i);
        TrackStatement(i);
    } else if (text == "INV" && !m_networks.empty() &&
               (afterOutput || (previous >= 0 && StartsWith(TextAt(previous), "MPS")))) {
        TrackStatement(i);
        m_bJoinPrevious = 1;
    } else {
        TrackStatement(i);
    }
}

bool CIlToLadderConverter::NextIsOutput(int32_t line) const
{
    const int32_t next = NextInstruction(line);
    return next >= 0 && IsOutputLine(next);
}

// The pending lines before `line`, less the line comments and NOPs right
// before it (they head the next network).
void CIlToLadderConverter::ClosePendingBefore(int32_t line)
{
    int32_t end = line - 1;
    while (end >= m_nPendingStart && (IsLineComment(end) || IsNop(end)))
        --end;
    if (end < m_nPendingStart)
        return;
    const int32_t first = m_nPendingStart;
    m_nPendingStart = end + 1;
    FinishNetwork(first, end);
}

void CIlToLadderConverter::CloseUpTo(int32_t line)
{
    const int32_t first = m_nPendingStart;
    const int32_t end = ExtendedEnd(line);
    m_nPendingStart = end + 1;
    FinishNetwork(first, end);
}

// The line followed by the element comments, output comments and NOPs
// directly behind it.
int32_t CIlToLadderConverter::ExtendedEnd(int32_t line) const
{
    int32_t end = line;
    while (end + 1 < LineCount()) {
        const int32_t kind = LineKindAt(end + 1);
        if (kind != kIlElementComment && kind != kIlOutputComment && !IsNop(end + 1))
            break;
        ++end;
    }
    return end;
}

// Networks are made in place at the end of the list.
IlNetwork& CIlToLadderConverter::AddNetwork(int32_t first, int32_t last)
{
    IlNetwork& network = m_networks.emplace_back();
    network.firstLine = first;
    network.lastLine = last;
    return network;
}

void CIlToLadderConverter::FinishNetwork(int32_t first, int32_t last)
{
    if (m_bJoinPrevious == 1 && !m_networks.empty() && m_networks.back().noMerge != 1) {
        first = m_networks.back().firstLine;
        m_networks.pop_back();
    }
    m_bJoinPrevious = 0;

    if (!m_openLoads.empty() && !m_firstLoad.empty() && m_openLoads.back() != m_firstLoad.back() &&
        m_openLoads.back() > first && m_openLoads.back() <= last) {
        const int32_t rest = m_openLoads.back();
        AddNetwork(first, rest - 1);
        AddNetwork(rest, last);
    } else {
        AddNetwork(first, last);
    }
    ClearSplitStacks();
}

// A network starts from empty stacks: an MPS that the network before it
// left open is that network's error alone.
void CIlToLadderConverter::ClearSplitStacks()
{
    m_openLoads.clear();
    m_firstLoad.clear();
    m_mpsStack.clear();
}

void CIlToLadderConverter::CloseTrailingLines()
{
    const int32_t count = LineCount();
    const int32_t first = m_networks.empty() ? 0 : m_networks.back().lastLine + 1;
    if (first < count) {
        if (HasOnlyNonInstructions(*m_pLines, first, count - 1)) {
            FinishNetwork(first, count - 1);
        } else {
            AddNetwork(first, count - 1).error = 1;
        }
    }
    ClearSplitStacks();
}

bool CIlToLadderConverter::PreviousNetworkEndsWithStl() const
{
    if (m_networks.empty())
        return false;
    const int32_t last = m_networks.back().lastLine;
    return IsInstructionLine(last) && StartsWith(TextAt(last), "STL");
}

CIlToLadderConverter::SplitRole CIlToLadderConverter::SplitRoleOf(std::string_view mnemonic, int32_t kind)
{
    if (mnemonic.empty())
        return SplitRole::kNone;
    const bool contact = (kind >= kCellOpenContact && kind <= kCellFallingContact) || kind == kCellCompareHead;
    if (contact && (StartsWith(mnemonic, "LD") || StartsWith(mnemonic, "DLD")))
        return SplitRole::kLoad;
    if ((contact && (StartsWith(mnemonic, "AND") || StartsWith(mnemonic, "DAND"))) || mnemonic == "ANI")
        return SplitRole::kSeries;
    if (mnemonic == "ANB")
        return SplitRole::kAnb;
    if (mnemonic == "ORB")
        return SplitRole::kOrb;
    if (mnemonic == "MPS")
        return SplitRole::kMps;
    if (mnemonic == "MPP")
        return SplitRole::kMpp;
    return SplitRole::kNone;
}

void CIlToLadderConverter::TrackStatement(int32_t line)
{
    switch (m_classes[static_cast<std::size_t>(line)].splitRole) {
    case SplitRole::kLoad:
        m_openLoads.push_back(line);
        if (m_firstLoad.empty())
            m_firstLoad.push_back(line);
        break;
    case SplitRole::kSeries:
        if (m_openLoads.empty() && !PreviousNetworkEndsWithStl())
            m_bJoinPrevious = 1;
        break;
    case SplitRole::kAnb:
        if (m_openLoads.size() >= 2) {
            m_openLoads.pop_back();
        } else if (m_openLoads.size() == 1 && !PreviousNetworkEndsWithStl()) {
            m_openLoads.pop_back();
            m_bJoinPrevious = 1;
        }
        break;
    case SplitRole::kOrb:
        if (!m_openLoads.empty())
            m_openLoads.pop_back();
        break;
    case SplitRole::kMps:
        m_mpsStack.push_back(line);
        break;
    case SplitRole::kMpp:
        if (!m_mpsStack.empty())
            m_mpsStack.pop_back();
        break;
    case SplitRole::kNone:
        break;
    }
}
