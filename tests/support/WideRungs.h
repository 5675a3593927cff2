#pragma once
// An instruction list of wide rungs, up to the given steps: 13 to 23
// contacts in series and a coil (15 to 25 cells), then a move from D1, with
// a comment line every tenth rung; what the printed-ladder and replace
// benchmarks work on, and the tests that keep the replace's results.

#include "ladder/LadderProgram.h"
#include "program/PlcProgram.h"

#include <string>

inline IlLine WideRungLine(const std::string& text, int32_t steps)
{
    IlLine line;
    line.text = text;
    line.kind = GetLadderLineKind(text);
    line.steps = line.kind == kIlInstruction ? steps : kIlCommentSteps;
    return line;
}

inline IlLines WideRungs(int steps = 16000)
{
    IlLines lines;
    int made = 0;
    for (int n = 0; made < steps; ++n) {
        if (n % 10 == 0) {
            lines.push_back(WideRungLine("*Group " + std::to_string(n / 10), 0));
        }
        const int contacts = 13 + n % 11;
        lines.push_back(WideRungLine("LD X" + std::to_string(n % 8), 1));
        for (int k = 1; k < contacts; ++k) {
            lines.push_back(WideRungLine("AND M" + std::to_string((n + k) % 1000), 1));
        }
        lines.push_back(WideRungLine("OUT M" + std::to_string(1000 + n % 1000), 1));
        lines.push_back(WideRungLine("MOV D1 D" + std::to_string(10 + n % 100), 5));
        made += contacts + 6;
    }
    lines.push_back(WideRungLine("END", 1));
    return lines;
}
