// An instruction list as a PLC read brings it, turned into an SFC unit: the
// blocks fit the editing chart, and the unit compiles back to the
// statements it was made of. One line of the input is one line of the
// list; a line beginning ';', '<' or '*' is a comment of that kind.

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "sfc/IlToSfcConverter.h"
#include "sfc/SfcProgram.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/IlListText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IlLines lines = fuzz::IlLinesOf(fuzz::Text(data, size, 16384));
    CIlToLadderConverter ladder;
    CSfcProgram unit;
    unit.m_pIlToLadder = &ladder;
    CIlToSfcConverter converter;
    FUZZ_CHECK(converter.ConvertInto(lines, unit, ladder) == 1);
    FUZZ_CHECK(!unit.m_blocks.empty());
    FUZZ_CHECK(CSfcProgram::FitsTheGrid(unit.m_blocks));
    unit.RebuildChart();
    FUZZ_CHECK(unit.Compile() == 1);
    FUZZ_CHECK(fuzz::StatementsOf(unit.m_lines) == fuzz::StatementsOf(lines));
    return 0;
}
