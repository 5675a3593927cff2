#pragma once
// Walks over the links between the blocks of one network. They mark what
// they have seen, so a loop of links, which a damaged file may hold, ends
// them like any other chain; none of them recurses.

#include <string>
#include <string_view>

class CFBDBlock;

// Marks the block and everything linked to it, either way, as visited; a
// block marked already stops the walk there.
void MarkReachable(CFBDBlock& block);
// Whether the block or any block feeding it drives two or more blocks.
bool HasFanOutUpstream(const CFBDBlock& block);
// Whether the block's output leads, directly or further on, into the
// second input of an AND or OR gate.
bool ReachesGateSecondInput(const CFBDBlock& block);
// The name trimmed, without the "P" of a pulse form or the "F" of a
// falling edge.
std::string GetBaseName(const CFBDBlock& block);
// The same, as a view into the block's name: valid while the name stands.
std::string_view BaseNameView(const CFBDBlock& block);
