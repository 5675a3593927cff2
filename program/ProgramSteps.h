#pragma once
// The PLC program steps of a compiled instruction list: comment lines take
// none.

#include "program/PlcProgram.h"

#include <cstdint>

inline int64_t InstructionSteps(const IlLines& lines)
{
    int64_t steps = 0;
    for (const IlLine& line : lines) {
        if (line.IsInstruction()) {
            steps += line.steps;
        }
    }
    return steps;
}
