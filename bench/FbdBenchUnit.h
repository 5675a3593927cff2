#pragma once
// A large FBD unit built block by block: networks of a move from D1 and an
// add into the next word, up to the given steps.

#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"

#include <string>

// Fills the unit and lays it out (a block context must be active); the
// steps it holds.
inline int FillFbdBenchUnit(CFBDProgram& unit, int steps)
{
    constexpr int kNetworkSteps = 12;  // MOV 5 and ADD 7
    int made = 0;
    for (int n = 0; made < steps; ++n) {
        CFBDNetwork& network = unit.m_networks.emplace_back();
        CFBDBlock& move = network.AddBlock(CreateBlockForStatement("MOV D1 D" + std::to_string(10 + n % 100)));
        CFBDBlock& add = network.AddBlock(
            CreateBlockForStatement("ADD D" + std::to_string(10 + n % 100) + " K1 D" + std::to_string(200 + n % 100)));
        network.Connect(move, add, 0);
        made += kNetworkSteps;
    }
    unit.Relayout();
    return made;
}
