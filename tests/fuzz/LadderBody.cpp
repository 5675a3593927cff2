// A ladder unit body of any bytes. A body that loads saves to the same
// bytes, and compiles to a list whose ladder body loads again.

#include "ladder/LadderProgram.h"
#include "program/ByteStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CLadderProgram unit(0);
    CByteReader in(fuzz::Bytes(data, size));
    if (!unit.Load(in))
        return 0;
    CByteWriter out;
    unit.Save(out);
    CLadderProgram again(0);
    CByteReader back(out.Bytes());
    FUZZ_CHECK(again.Load(back));
    CByteWriter second;
    again.Save(second);
    FUZZ_CHECK(second.Bytes() == out.Bytes());

    unit.Compile();
    CByteWriter compiled;
    unit.Save(compiled);
    CLadderProgram reread(0);
    CByteReader compiledIn(compiled.Bytes());
    FUZZ_CHECK(reread.Load(compiledIn));
    return 0;
}
