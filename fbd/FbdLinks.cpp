#include "fbd/FbdLinks.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "fbd/blocks/FBDBlock.h"

void MarkReachable(CFBDBlock& block)
{
    std::vector<CFBDBlock*> pending{&block};
    while (!pending.empty()) {
        CFBDBlock* at = pending.back();
        pending.pop_back();
        if (at == nullptr || at->m_bVisited)
            continue;
        at->m_bVisited = 1;
        pending.push_back(at->m_pInput);
        pending.push_back(at->m_pInput2);
        pending.insert(pending.end(), at->m_outputs.begin(), at->m_outputs.end());
    }
}

bool HasFanOutUpstream(const CFBDBlock& block)
{
    std::unordered_set<const CFBDBlock*> seen;
    std::vector<const CFBDBlock*> pending{&block};
    while (!pending.empty()) {
        const CFBDBlock* at = pending.back();
        pending.pop_back();
        if (at == nullptr || !seen.insert(at).second)
            continue;
        if (at->m_outputs.size() >= 2)
            return true;
        pending.push_back(at->m_pInput);
        pending.push_back(at->m_pInput2);
    }
    return false;
}

bool ReachesGateSecondInput(const CFBDBlock& block)
{
    std::unordered_set<const CFBDBlock*> seen;
    std::vector<const CFBDBlock*> pending{&block};
    while (!pending.empty()) {
        const CFBDBlock* at = pending.back();
        pending.pop_back();
        if (!seen.insert(at).second)
            continue;
        for (const CFBDBlock* next : at->m_outputs) {
            if ((next->m_nTypeId == kFbdTypeAnd || next->m_nTypeId == kFbdTypeOr) && next->m_pInput2 == at)
                return true;
            pending.push_back(next);
        }
    }
    return false;
}

std::string GetBaseName(const CFBDBlock& block)
{
    std::string name = block.m_strName;
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (!name.empty() && ((block.IsPulse() && name.back() == 'P') || (block.IsFallingEdge() && name.back() == 'F')))
        name.pop_back();
    return name;
}
