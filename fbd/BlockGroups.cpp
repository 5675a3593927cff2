/*
 * Groups a network's blocks by giving each its own place, then joining it with the blocks on its
 * inputs and outputs; a place that is its own parent is a root, and m_count is the number of
 * roots.
 */
#include "fbd/BlockGroups.h"

#include "fbd/FbdNetwork.h"
#include "fbd/blocks/FBDBlock.h"

CBlockGroups::CBlockGroups(const CFBDNetwork& network)
{
    // Must come first: NumberedIndexOf relies on this numbering. A negative index joins nothing.
    network.NumberBlocks();
    for (std::size_t i = 0; i < network.m_blocks.size(); ++i)
        Add();
    const auto join = [&](std::size_t a, const CFBDBlock* other) {
        if (const int32_t b = network.NumberedIndexOf(other); b >= 0)
            Join(a, static_cast<std::size_t>(b));
    };
    for (std::size_t i = 0; i < network.m_blocks.size(); ++i) {
        const CFBDBlock& block = *network.m_blocks[i];
        join(i, block.m_pInput);
        join(i, block.m_pInput2);
        for (const CFBDBlock* output : block.m_outputs)
            join(i, output);
    }
}

void CBlockGroups::Add()
{
    m_parent.push_back(static_cast<uint32_t>(m_parent.size()));
    ++m_count;
}

std::size_t CBlockGroups::Root(std::size_t at)
{
    while (m_parent[at] != at) {
        // Halves the path: with 0 under 1 under root 2, place 0 now hangs directly under 2.
        m_parent[at] = m_parent[m_parent[at]];
        at = m_parent[at];
    }
    return at;
}

void CBlockGroups::Join(std::size_t a, std::size_t b)
{
    const std::size_t rootA = Root(a);
    const std::size_t rootB = Root(b);
    if (rootA != rootB) {
        // Only two different roots lower the count, so repeated links do no harm.
        m_parent[rootA] = static_cast<uint32_t>(rootB);
        --m_count;
    }
}

void CBlockGroups::Clear()
{
    m_parent.clear();
    m_count = 0;
}
