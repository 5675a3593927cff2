// An instruction list as a PLC read brings it, turned into an SFC unit: the
// blocks fit the editing chart, and the unit compiles back to the
// statements it was made of. One line of the input is one line of the
// list; a line beginning ';', '<' or '*' is a comment of that kind.

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanParser.h"
#include "program/TextHelpers.h"
#include "sfc/IlToSfcConverter.h"
#include "sfc/SfcProgram.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <vector>

namespace {

IlLines Lines(const std::string& text)
{
    IlLines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const int32_t kind = GetLadderLineKind(line);
        lines.push_back({kind == kIlInstruction ? 1 : kIlCommentSteps, kind, line, 0});
    }
    return lines;
}

std::vector<std::string> Statements(const IlLines& lines)
{
    std::vector<std::string> statements;
    for (const IlLine& line : lines)
        if (line.IsInstruction())
            statements.push_back(NormalizeStatement(line.text));
    return statements;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IlLines lines = Lines(fuzz::Text(data, size, 16384));
    CIlToLadderConverter ladder;
    CSfcProgram unit;
    unit.m_pIlToLadder = &ladder;
    CIlToSfcConverter converter;
    FUZZ_CHECK(converter.ConvertInto(lines, unit, ladder) == 1);
    FUZZ_CHECK(!unit.m_blocks.empty());
    FUZZ_CHECK(CSfcProgram::FitsTheGrid(unit.m_blocks));
    unit.RebuildChart();
    FUZZ_CHECK(unit.Compile() == 1);
    FUZZ_CHECK(Statements(unit.m_lines) == Statements(lines));
    return 0;
}
