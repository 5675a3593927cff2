#pragma once
// A ladder drawn again from its own instruction list, as a compile leaves
// it: the diagram then shows what the PLC gets.

#include <cstdint>
#include <memory>

class CIlToLadderConverter;
class CLadderProgram;

// Rebuilds the rungs from the unit's lines with the converter; the lines
// and the three comment-display flags stay as they were. False when the
// lines cannot be drawn (the rungs then stay too).
bool RedrawLadderFromLines(CLadderProgram& unit, CIlToLadderConverter& converter);

// The unit's Compile, the three comment-display flags kept.
int32_t CompileLadderKeepingDisplay(CLadderProgram& unit);

// A unit's drawing as RedrawLadderFromLines last left it: its lines, its
// compiled networks and ranges, and its rungs. A compile that gives those
// lines from a unit still so drawn has only used up its networks: they are
// put back instead of the unit being drawn again.
class CLadderDrawing {
public:
    CLadderDrawing();
    ~CLadderDrawing();
    CLadderDrawing(const CLadderDrawing&) = delete;
    CLadderDrawing& operator=(const CLadderDrawing&) = delete;

    // What RedrawLadderFromLines does for a unit just compiled, taken from
    // the last drawing when the unit, its networks put back, is that
    // drawing; else drawn again and remembered.
    bool Redraw(CLadderProgram& unit, CIlToLadderConverter& converter);
    // Remembers the unit as drawn now.
    void Remember(const CLadderProgram& unit);

private:
    struct Drawn;
    std::unique_ptr<Drawn> m_drawn;
};
