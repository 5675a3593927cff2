#pragma once
// Find, replace and list find over the blocks of an FBD unit: the tests of
// the blocks in the order the editor walks them (networks top to bottom,
// blocks in network order, operands at positions 0 to 3 and 100 to 102),
// which the FBD view and the project-wide walks share.

#include <cstdint>
#include <string>
#include <vector>

class CFBDBlock;
class CFBDNetwork;
class CFBDProgram;
struct UnitQuery;
struct UnitReplace;

struct FbdPlace {
    int32_t network = 0;
    int32_t block = 0;
    bool operator==(const FbdPlace&) const = default;
};

// The first block after (forward) or before (backward) block `block` of
// network `network` that holds the query: an element among its operands,
// or the query's mnemonic as its instruction. A negative network counts
// as network 0, one past the last as the place behind its last block;
// block -1 begins a forward scan at block 0 and passes a backward one on
// to the network before. A hit becomes the unit's current
// block, selected with its network alone, and network and block name it;
// with none nothing changes.
bool FindFbdBlock(CFBDProgram& unit, const UnitQuery& query, bool forward, int32_t& network, int32_t& block);

// The selection cleared; the block (when there is one) and its network
// current and selected.
void SelectFbdHit(CFBDProgram& unit, int32_t network, int32_t block);

// Every block that uses the element (canonical), in order; the unit's
// current block stays.
std::vector<FbdPlace> FindFbdUses(CFBDProgram& unit, const std::string& element);

enum class FbdReplaceResult { kNoMatch, kReplaced, kRefused };

// The element replaced in the block that holds it: an element box of the
// element takes the new name, else the first operand holding it changes
// and the other operands stay. An operand text its block refuses is put back.
FbdReplaceResult ReplaceInFbdBlock(CFBDProgram& unit, CFBDNetwork& network, CFBDBlock& block,
                                   const UnitReplace& request);

// The element replaced in every element box and every operand of every
// block that holds it; a refused text is put back and the walk goes on.
// The number replaced.
int32_t ReplaceInFbdUnit(CFBDProgram& unit, const UnitReplace& request);
