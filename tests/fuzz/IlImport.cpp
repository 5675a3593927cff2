// An instruction-list text file of any bytes imported as a new unit: every
// line taken is a valid statement in its canonical form with its steps; an
// import that succeeds took every line that holds more than blanks before
// its first zero byte, and one that fails fewer; the unit's body saves and
// loads back as the same lines.

#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/ByteStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CBooleanProgram unit;
    unit.m_lines = {IlLine{1, kIlInstruction, "NOP", 0}};
    const int32_t result = unit.ImportText(text);
    FUZZ_CHECK(result == 0 || result == 1);
    const size_t holding = fuzz::LinesHoldingText(text);
    FUZZ_CHECK(result == 1 ? unit.m_lines.size() == holding : unit.m_lines.size() < holding);
    const CBooleanParser& parser = *CBooleanParser::GetInstance();
    for (const IlLine& line : unit.m_lines) {
        FUZZ_CHECK(line.IsInstruction() && line.error == 0 && !line.text.empty());
        FUZZ_CHECK(parser.IsValidStatement(line.text));
        FUZZ_CHECK(line.steps == parser.GetStepCount(line.text));
        FUZZ_CHECK(CBooleanProgram::FormatStatement(line.text, kFormatStatement) == line.text);
    }

    CByteWriter out;
    unit.Save(out);
    CBooleanProgram back;
    CByteReader in(out.Bytes());
    FUZZ_CHECK(back.Load(in));
    FUZZ_CHECK(back.m_lines == unit.m_lines);
    return 0;
}
