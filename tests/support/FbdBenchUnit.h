#pragma once
// A large FBD unit built block by block: networks of a move from one word
// into D10 to D109 and an add from there into D200 to D299, up to the
// given steps. What the FBD search benchmark works on, and the test that
// keeps its replace's results.

#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"

#include <string>

// Fills the unit and lays it out (a block context must be active); the
// steps it holds.
inline int FillFbdBenchUnit(CFBDProgram& unit, int steps, const std::string& source = "D1")
{
    constexpr int kNetworkSteps = 12;  // MOV 5 and ADD 7
    int made = 0;
    for (int n = 0; made < steps; ++n) {
        const std::string word = "D" + std::to_string(10 + n % 100);
        CFBDNetwork& network = unit.m_networks.emplace_back();
        CFBDBlock& move = network.AddBlock(CreateBlockForStatement("MOV " + source + " " + word));
        CFBDBlock& add = network.AddBlock(CreateBlockForStatement("ADD " + word + " K1 D" + std::to_string(200 + n % 100)));
        network.Connect(move, add, 0);
        made += kNetworkSteps;
    }
    unit.Relayout();
    return made;
}
