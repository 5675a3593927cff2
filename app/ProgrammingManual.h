#pragma once
// The programming manual, made at build time from the tables the program
// holds: every instruction of the set with its function number, operands
// (as the instruction help shows them), program steps, FBD palette group
// and whether the JQX line has it. Texts are UTF-8.

#include <cstdint>
#include <string>
#include <vector>

struct ManualOperand {
    int32_t number = 0;
    std::string description;
    std::string width;     // "1", "16", "1/16", "32" or empty
    std::string elements;  // "X,Y,M,S,T,C"
};

struct ManualInstruction {
    std::string mnemonic;
    int32_t function = -1;  // the PLC's function number; -1 for a basic instruction
    int32_t kind = 0;       // the help's instruction kind, 0 to 18
    std::string tip;
    std::string description;
    std::vector<ManualOperand> operands;
    // A statement of the instruction on typical elements, and its program
    // steps (0 when the statement services refuse it).
    std::string sample;
    int32_t steps = 0;
    std::string paletteGroup;  // empty: the FBD has no block of its own for it
    bool missingOnJqx = false;
};

// One entry per row of the instruction-set table, in table order. Asks the
// statement services, and switches their restricted set on and back off.
std::vector<ManualInstruction> CollectManualInstructions();

// The manual as one HTML page, instructions grouped by kind.
std::string ProgrammingManualHtml(const std::vector<ManualInstruction>& instructions);

// Text made safe for HTML content and attribute values.
std::string EscapeHtml(const std::string& text);
