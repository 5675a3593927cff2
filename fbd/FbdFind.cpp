/*
 * Searches and replaces elements in the blocks of an FBD unit. The finders walk networks and
 * blocks from a given position; a hit of FindFbdBlock becomes the unit's selection through
 * SelectFbdHit. Both replace functions try RenameBox for element boxes and ReplaceAt for operand
 * texts, one stopping at the first place that holds the element, the other going through the whole
 * unit. Changed networks lose their compiled mark.
 */
#include "fbd/FbdFind.h"

#include "document/UnitOperations.h"
#include "fbd/ElementNumbers.h"
#include "fbd/FbdLinks.h"
#include "fbd/FbdNetwork.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "program/CommentStore.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// A mnemonic query is cut at its first space, so "MOV D0 D1" is tested as "MOV"; without a space
// the whole text is used.
bool BlockHolds(const CFBDBlock& block, const UnitQuery& query)
{
    return query.element ? block.Matches(query.text, false)
                         : block.Matches(query.text.substr(0, query.text.find(' ')), true);
}

// The element replaced at one position that holds it. An accepted text
// marks the network uncompiled and the operand set; the comment follows
// on request. A refused one is put back.
FbdReplaceResult ReplaceAt(CFBDNetwork& network, CFBDBlock& block, int32_t position, const UnitReplace& request)
{
    std::string* text = block.OperandText(position);
    // Most operands do not even hold the text: no tokens are cut for them.
    if (text == nullptr || text->find(request.find) == std::string::npos ||
        !block.OperandMatches(request.find, position, false))
        return FbdReplaceResult::kNoMatch;
    // Kept because the operand is checked only after the replacement; a refusal writes this text
    // back.
    const std::string before = *text;
    const std::string replaced = block.ReplaceInOperand(position, request.replace, request.find);
    if (!block.CheckOperand(replaced, position)) {
        *text = before;
        return FbdReplaceResult::kRefused;
    }
    if (request.follows && request.comments != nullptr)
        request.comments->SetComment(request.replace, request.comments->GetComment(request.find));
    // Replacing an element by itself still counts as replaced but leaves the network compiled.
    if (replaced != before)
        network.m_bCompiled = 0;
    block.SetOperandFlag(position, 0);
    return FbdReplaceResult::kReplaced;
}

// An element box of the element is renamed when the replacement is an
// element its letter offers; its usage counts follow the name, and an edge
// suffix stays behind it.
FbdReplaceResult RenameBox(CFBDProgram& unit, CFBDNetwork& network, CFBDBlock& block, const UnitReplace& request)
{
    // The base name is compared, so a pulse box named "X017P" matches "X017". The type range also
    // guarantees that ElementTableOf has a table to dereference below.
    if (block.m_nTypeId < kFbdTypeX || block.m_nTypeId > kFbdTypeC || GetBaseName(block) != request.find)
        return FbdReplaceResult::kNoMatch;
    const FbdUsageTable table = *ElementTableOf(block.m_nTypeId);
    // The letter is tested first because the number alone does not tell it: an X box must not take
    // the digits of an M name.
    const std::optional<int32_t> number =
        request.replace.starts_with(ElementLetter(table)) ? ElementNumberOf(table, request.replace) : std::nullopt;
    if (!number || !ElementNumberIndex(table, request.jqx, *number))
        return FbdReplaceResult::kRefused;
    // The count has to drop while the block still carries the old name and rise once it has the
    // new one, or the wrong element would be counted.
    unit.AddBlockUsage(block, -1);
    // Only the base name is exchanged, and the new name is built from the number: a replacement
    // "X17" is written as "X017".
    block.m_strName.replace(block.m_strName.find(request.find), request.find.size(), ElementNameOf(table, *number));
    unit.AddBlockUsage(block, 1);
    if (request.follows && request.comments != nullptr)
        request.comments->SetComment(request.replace, request.comments->GetComment(request.find));
    network.m_bCompiled = 0;
    return FbdReplaceResult::kReplaced;
}

} // namespace

bool FindFbdBlock(CFBDProgram& unit, const UnitQuery& query, bool forward, int32_t& network, int32_t& block)
{
    const auto count = static_cast<int32_t>(unit.m_networks.size());
    // A position past the last network stands after its last block.
    int32_t start = std::max(network, 0);
    int32_t from = block;
    if (start >= count) {
        // With no networks this makes start -1, and the loop below does not run.
        start = count - 1;
        from = INT32_MAX;
    }
    for (int32_t n = start; n >= 0 && n < count; n += forward ? 1 : -1) {
        const auto& blocks = unit.m_networks[static_cast<std::size_t>(n)].m_blocks;
        const auto size = static_cast<int32_t>(blocks.size());
        int32_t b = forward ? 0 : size - 1;
        // The starting block itself is skipped: among 5 blocks, from 2 goes on at 3 forward or 1
        // backward. Testing from >= size first keeps from + 1 from overflowing at INT32_MAX.
        if (n == start)
            b = forward ? (from >= size ? size : std::max(from + 1, 0)) : std::min(from, size) - 1;
        for (; b >= 0 && b < size; b += forward ? 1 : -1) {
            if (BlockHolds(*blocks[static_cast<std::size_t>(b)], query)) {
                SelectFbdHit(unit, n, b);
                network = n;
                block = b;
                return true;
            }
        }
    }
    return false;
}

void SelectFbdHit(CFBDProgram& unit, int32_t network, int32_t block)
{
    // The old selection goes even when the network index is out of range; the current position
    // then stays as it was.
    unit.ClearSelection();
    if (network < 0 || static_cast<std::size_t>(network) >= unit.m_networks.size())
        return;
    CFBDNetwork& row = unit.m_networks[static_cast<std::size_t>(network)];
    unit.m_nCurNetwork = network;
    unit.m_nCurBlock = block;
    row.m_bSelected = 1;
    // Without such a block the network alone is selected, though m_nCurBlock already holds the
    // index passed in.
    if (CFBDBlock* hit = block >= 0 ? row.BlockAt(static_cast<std::size_t>(block)) : nullptr)
        hit->m_bSelected = 1;
}

std::vector<FbdPlace> FindFbdUses(CFBDProgram& unit, const std::string& element)
{
    // Put back after the scan, so listing the uses does not move the editor's position.
    const int32_t currentNetwork = unit.m_nCurNetwork;
    const int32_t currentBlock = unit.m_nCurBlock;
    std::vector<FbdPlace> uses;
    int32_t network = 0;
    int32_t block = 0;
    while (unit.FindNext(element, 1, network, block) != 0) {
        uses.push_back({network, block});
        // Steps past the hit, or the search would return the same block again. With 4 blocks in
        // network 2, a hit at block 1 goes on at block 2, one at block 3 at network 3, block 0.
        if (static_cast<std::size_t>(block) + 1 < unit.m_networks[static_cast<std::size_t>(network)].m_blocks.size()) {
            ++block;
        } else {
            ++network;
            block = 0;
        }
    }
    unit.m_nCurNetwork = currentNetwork;
    unit.m_nCurBlock = currentBlock;
    return uses;
}

FbdReplaceResult ReplaceInFbdBlock(CFBDProgram& unit, CFBDNetwork& network, CFBDBlock& block,
                                   const UnitReplace& request)
{
    // A refused rename ends the replacement as well; the operands are tried only when the box does
    // not match.
    if (const FbdReplaceResult renamed = RenameBox(unit, network, block, request);
        renamed != FbdReplaceResult::kNoMatch)
        return renamed;
    for (int32_t position : kFbdOperandPositions) {
        // The first operand that holds the element decides, whether it is replaced or refused.
        const FbdReplaceResult result = ReplaceAt(network, block, position, request);
        if (result != FbdReplaceResult::kNoMatch)
            return result;
    }
    return FbdReplaceResult::kNoMatch;
}

int32_t ReplaceInFbdUnit(CFBDProgram& unit, const UnitReplace& request)
{
    int32_t replaced = 0;
    for (CFBDNetwork& network : unit.m_networks) {
        for (const auto& block : network.m_blocks) {
            replaced += RenameBox(unit, network, *block, request) == FbdReplaceResult::kReplaced ? 1 : 0;
            // Positions are counted singly: a block with the element in two operands adds 2.
            for (int32_t position : kFbdOperandPositions)
                replaced += ReplaceAt(network, *block, position, request) == FbdReplaceResult::kReplaced ? 1 : 0;
        }
    }
    return replaced;
}
