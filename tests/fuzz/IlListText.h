#pragma once
// An instruction list as the converter targets take it from their input:
// one line of the text is one line of the list, a line beginning ';', '<'
// or '*' a comment of that kind; and the statements of a list, canonical.

#include "ladder/LadderProgram.h"
#include "program/PlcProgram.h"
#include "program/TextHelpers.h"

#include <string>
#include <vector>

namespace fuzz {

inline IlLines IlLinesOf(const std::string& text)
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

inline std::vector<std::string> StatementsOf(const IlLines& lines)
{
    std::vector<std::string> statements;
    for (const IlLine& line : lines)
        if (line.IsInstruction())
            statements.push_back(NormalizeStatement(line.text));
    return statements;
}

} // namespace fuzz
