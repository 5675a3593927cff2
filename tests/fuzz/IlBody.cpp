// An instruction-list unit body of any bytes. A body that loads saves to
// a body that loads again, and converts to a ladder whose body loads again.

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "program/ByteStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBooleanProgram unit;
    CByteReader in(fuzz::Bytes(data, size));
    if (!unit.Load(in))
        return 0;
    CByteWriter out;
    unit.Save(out);
    CBooleanProgram again;
    CByteReader back(out.Bytes());
    FUZZ_CHECK(again.Load(back));

    CLadderProgram ladder(0);
    CIlToLadderConverter converter;
    converter.m_pLines = &unit.m_lines;
    converter.m_pTarget = &ladder;
    if (converter.Convert()) {
        ladder.m_lines = unit.m_lines;
        CByteWriter body;
        ladder.Save(body);
        CLadderProgram reread(0);
        CByteReader ladderIn(body.Bytes());
        FUZZ_CHECK(reread.Load(ladderIn));
    }
    return 0;
}
