#pragma once
// One in-place write of sync update: the steps of the edited networks go
// straight into the running PLC's program at their address. The compile
// command works the plan out of the ladder unit; the link sends it.

#include "program/PlcProgram.h"

#include <cstdint>
#include <string>
#include <vector>

struct PlcInPlaceWrite {
    // The word address of the span's first step (0x8000 + the PLC sizes of
    // the programs before the current one + the span's first step).
    uint32_t nAddress = 0;
    // Steps of the PLC's program the write replaces, and the steps it
    // carries; they differ by the growth of the program.
    int32_t nReplaced = 0;
    int32_t nSent = 0;
    // The span's statements in order, NOP filling included; they must
    // encode to exactly nSent steps.
    std::vector<std::string> statements;
    // The current program's size in steps once the write is done.
    int32_t nNewTableSize = 0;
};

// The most steps one in-place write carries.
inline constexpr int32_t kSyncMaxSteps = 120;

// The PLC's lines and the project's instruction lines hold one program:
// as many lines, each with its step count and its text alike once their
// outer white space is gone.
bool SameProgramLines(const IlLines& plc, const IlLines& project);
