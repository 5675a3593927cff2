#pragma once
// A ladder drawn again from its own instruction list, as a compile leaves
// it: the diagram then shows what the PLC gets.

#include <cstdint>

class CIlToLadderConverter;
class CLadderProgram;

// Rebuilds the rungs from the unit's lines with the converter; the lines
// and the three comment-display flags stay as they were. False when the
// lines cannot be drawn (the rungs then stay too).
bool RedrawLadderFromLines(CLadderProgram& unit, CIlToLadderConverter& converter);

// The unit's Compile, the three comment-display flags kept.
int32_t CompileLadderKeepingDisplay(CLadderProgram& unit);
