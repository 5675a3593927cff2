#pragma once
// Instruction lists written as short texts, and ladder rows written back as
// texts, for the converter's tests.

#include <string>
#include <vector>

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"

namespace iltest {

// One line per text: "*..." a line comment, ";..." an element comment,
// "<..." an output comment, anything else an instruction of one step.
inline IlLines Lines(const std::vector<std::string>& texts)
{
    IlLines lines;
    for (const std::string& text : texts) {
        IlLine line;
        line.text = text;
        line.kind = GetLadderLineKind(text);
        line.steps = line.kind == kIlInstruction ? 1 : kIlCommentSteps;
        lines.push_back(line);
    }
    return lines;
}

// A cell rung as its cells from the rail on, blank-separated: the kind,
// ":" and the text when there is one, "*" and the span when it is not 1,
// "!" for the end flag, "|" for a link down from the cell's right edge.
// Comment rows are "*:" or "<:" and their text.
inline std::string Describe(const CLadderRung& rung)
{
    if (rung.m_nKind == kRowLineComment)
        return "*:" + rung.m_strLineComment;
    if (rung.m_nKind == kRowOutputComment)
        return "<:" + rung.m_strOutputComment;
    std::string text;
    for (std::size_t i = 0; i < rung.m_cells.size(); ++i) {
        const CLadderCell& cell = rung.m_cells[i];
        if (i > 0)
            text += ' ';
        text += std::to_string(cell.m_nKind);
        if (!cell.m_strText.empty())
            text += ":" + cell.m_strText;
        if (cell.m_nSpan != 1)
            text += "*" + std::to_string(cell.m_nSpan);
        if (cell.m_bEnd)
            text += "!";
        if (i + 1 < rung.m_linkFlags.size() && rung.m_linkFlags[i + 1] != 0)
            text += "|";
    }
    return text;
}

inline std::vector<std::string> DescribeRows(const CLadderProgram& unit)
{
    std::vector<std::string> rows;
    for (const auto& rung : unit.m_rungs)
        rows.push_back(Describe(*rung));
    return rows;
}

// Converts the lines into the unit; the converter's result.
inline int32_t Convert(const IlLines& lines, CLadderProgram& unit)
{
    CIlToLadderConverter converter;
    converter.m_pLines = &lines;
    converter.m_pTarget = &unit;
    return converter.Convert();
}

}  // namespace iltest
