// The code words of a PLC program block as a read brings them back: decoded
// statement by statement and folded as the compare folds them; the steps of
// a decoded block add up to its words.

#include "link/ProgramBlocks.h"
#include "program/BooleanProgram.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::size_t words = std::min(size / 2, kPlcImageWords);
    std::vector<uint8_t> code(data, data + 2 * words);
    IlLines lines;
    if (!DecodeBlockCode(code.data(), words, lines)) {
        return 0;
    }
    std::size_t steps = 0;
    for (const IlLine& line : lines) {
        FUZZ_CHECK(line.steps > 0);
        steps += static_cast<std::size_t>(line.steps);
    }
    FUZZ_CHECK(steps == words);
    CBooleanProgram scratch;
    scratch.m_lines = std::move(lines);
    scratch.FoldMathBlocks();
    return 0;
}
