#pragma once
// A program for list find: rungs of 13 steps, some of whose moves go to
// D123; what the list-find benchmark works on, and the tests that keep its
// hits.

#include "program/PlcProgram.h"

#include <string>

// Rungs of 13 steps up to `steps`, the first `uses` of them moving to
// D123; more uses than rungs go to the second move of the first rungs.
inline IlLines ListFindProgram(int first, int steps, int uses) {
    constexpr int kRungSteps = 13;
    const int rungs = (steps + kRungSteps - 1) / kRungSteps;
    IlLines lines;
    for (int n = first; n < first + rungs; ++n) {
        const bool use = n - first < uses;
        const bool secondUse = n - first < uses - rungs;
        lines.push_back(IlLine{1, kIlInstruction, "LD X00" + std::to_string(n % 8), 0});
        lines.push_back(IlLine{1, kIlInstruction, "AND M" + std::to_string(n % 7000), 0});
        lines.push_back(IlLine{5, kIlInstruction, "MOV K" + std::to_string(n) + (use ? " D123" : " D1"), 0});
        lines.push_back(IlLine{1, kIlInstruction, "LD M" + std::to_string(n % 7000), 0});
        lines.push_back(IlLine{5, kIlInstruction, secondUse ? "MOV D123 D2" : "MOV D3 D2", 0});
    }
    return lines;
}
