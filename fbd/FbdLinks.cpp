#include "fbd/FbdLinks.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/FBDBlock.h"

void MarkReachable(CFBDBlock& block)
{
    // Every network's compile asks: the list keeps its memory on the thread.
    // A block is marked as it is put on the list, so it goes on once.
    thread_local std::vector<CFBDBlock*> pending;
    pending.clear();
    const auto reach = [&](CFBDBlock* at) {
        if (at != nullptr && !at->m_bVisited) {
            at->m_bVisited = 1;
            pending.push_back(at);
        }
    };
    reach(&block);
    while (!pending.empty()) {
        CFBDBlock* at = pending.back();
        pending.pop_back();
        reach(at->m_pInput);
        reach(at->m_pInput2);
        for (CFBDBlock* output : at->m_outputs)
            reach(output);
    }
}

namespace {

// Visits each block once from `from` on; `visit` says whether the block
// answers the question and pushes the blocks to go on to.
template <class Visit>
bool AnyOnWalk(const CFBDBlock& from, Visit visit)
{
    std::unordered_set<const CFBDBlock*> seen;
    std::vector<const CFBDBlock*> pending{&from};
    while (!pending.empty()) {
        const CFBDBlock* at = pending.back();
        pending.pop_back();
        if (at != nullptr && seen.insert(at).second && visit(*at, pending))
            return true;
    }
    return false;
}

} // namespace

bool HasFanOutUpstream(const CFBDBlock& block)
{
    return AnyOnWalk(block, [](const CFBDBlock& at, std::vector<const CFBDBlock*>& next) {
        next.push_back(at.m_pInput);
        next.push_back(at.m_pInput2);
        return at.m_outputs.size() >= 2;
    });
}

bool ReachesGateSecondInput(const CFBDBlock& block)
{
    return AnyOnWalk(block, [](const CFBDBlock& at, std::vector<const CFBDBlock*>& next) {
        next.insert(next.end(), at.m_outputs.begin(), at.m_outputs.end());
        return std::any_of(at.m_outputs.begin(), at.m_outputs.end(),
                           [&](const CFBDBlock* out) { return IsGate(*out) && out->m_pInput2 == &at; });
    });
}

std::string_view BaseNameView(const CFBDBlock& block)
{
    std::string_view name = block.m_strName;
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string_view::npos ? std::string_view() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (!name.empty() && ((block.IsPulse() && name.back() == 'P') || (block.IsFallingEdge() && name.back() == 'F')))
        name.remove_suffix(1);
    return name;
}

std::string GetBaseName(const CFBDBlock& block) { return std::string(BaseNameView(block)); }
