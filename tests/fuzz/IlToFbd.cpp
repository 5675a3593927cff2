// An instruction list as a PLC read or the conversion command brings it,
// turned into an FBD unit by the document: the converter either refuses it
// or gives a unit that compiles back to the statements it was made of, as
// the document counts them (the NOPs that close networks aside, a block of
// one contact and its ANB or ORB as that contact's AND or OR). One line of
// the input is one line of the list; a line beginning ';', '<' or '*' is a
// comment of that kind.
// Whatever the converter itself makes, compiled or failing its compile,
// saves to bytes that load again and save the same, and a unit that
// compiles compiles to the same lines once loaded.

#include "document/ProgramConversion.h"
#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "fbd/IlToFbdConverter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/IlListText.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool SameLines(const IlLines& a, const IlLines& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const IlLine& x, const IlLine& y) {
        return x.text == y.text && x.kind == y.kind && x.steps == y.steps;
    });
}

void CheckSavesAsItLoads(const CFBDProgram& unit, int32_t compiled)
{
    const std::vector<uint8_t> saved = fuzz::BodyOf(unit);
    CFBDProgram loaded;
    CByteReader in(saved);
    FUZZ_CHECK(loaded.Load(in) && in.AtEnd());
    FUZZ_CHECK(fuzz::BodyOf(loaded) == saved);
    if (compiled != 0) {
        FUZZ_CHECK(loaded.Compile() == 1);
        FUZZ_CHECK(SameLines(loaded.m_lines, unit.m_lines));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IlLines lines = fuzz::IlLinesOf(fuzz::Text(data, size, 16384));
    {
        CFBDProgram converted;
        CIlToFbdConverter converter;
        converter.m_pProgram = &converted;
        converter.m_pLines = &lines;
        if (converter.Convert())
            CheckSavesAsItLoads(converted, converted.Compile());
    }
    CQY700Doc doc;
    const std::shared_ptr<CFBDProgram> unit = doc.BuildFbdProgram(lines);
    if (!unit)
        return 0;
    unit->Relayout();
    FUZZ_CHECK(unit->Compile() == 1);
    FUZZ_CHECK(KeptStatements(unit->m_lines, true) == KeptStatements(lines, true));
    CheckSavesAsItLoads(*unit, 1);
    return 0;
}
