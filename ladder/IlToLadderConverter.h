#pragma once
// Instruction-list to ladder conversion. This holds only the first pass over
// the lines, which finds where the networks begin and end (the instruction
// list unit's rung map reads it); laying the networks out as rungs comes
// with the ladder model.

#include <cstdint>
#include <utility>
#include <vector>

#include "program/PlcProgram.h"

struct IlNetwork {
    int32_t firstLine = 0;
    int32_t lastLine = 0;
    bool operator==(const IlNetwork&) const = default;
};

class CIlToLadderConverter {
public:
    CIlToLadderConverter() = default;
    virtual ~CIlToLadderConverter() = default;

    // One network per run of lines that starts with a load after an output
    // (or at the first instruction), in line order; non-zero on success.
    int32_t ParseInstructionList();
    void Reset();

    IlLines m_lines;                  // input: a copy of the lines to read
    std::vector<IlNetwork> m_networks;
};
