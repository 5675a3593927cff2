// An SFC unit body of any bytes. A body that loads is laid out into its
// editing chart, saves to a body that loads to the same bytes again, and
// compiles and checks its charts to an end.

#include "ladder/IlToLadderConverter.h"
#include "program/ByteStream.h"
#include "sfc/SfcProgram.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIlToLadderConverter converter;
    CSfcProgram unit;
    unit.m_pIlToLadder = &converter;
    CByteReader in(fuzz::Bytes(data, size));
    if (!unit.Load(in))
        return 0;
    for (SfcBlockEntry& entry : unit.m_blocks)
        if (entry.chart) {
            const int32_t checked = entry.chart->CheckStructure();
            FUZZ_CHECK(checked == 0 || checked == 1);
        }
    unit.RebuildChart();

    CByteWriter out;
    unit.Save(out);
    CSfcProgram again;
    again.m_pIlToLadder = &converter;
    CByteReader back(out.Bytes());
    FUZZ_CHECK(again.Load(back) && back.AtEnd());
    again.RebuildChart();
    CByteWriter second;
    again.Save(second);
    FUZZ_CHECK(second.Bytes() == out.Bytes());

    const int32_t compiled = unit.Compile();
    FUZZ_CHECK(compiled == 0 || compiled == 1);
    return 0;
}
