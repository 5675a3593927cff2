#pragma once
// Ladder diagrams written as text for the compiler tests, one string a row.
//
// A cell row lists its cells from column 0, separated by blanks:
//   .            empty cell           -            horizontal line
//   X000         open contact         !X000        closed contact
//   P:X000       rising edge          F:X000       falling edge
//   INV          invert               {>=,D0,K10}  comparison contact
//   (Y000)       OUT coil             (/Y000)      OUTI coil
//   #END         END; any other word after # is a contact-less instruction
//   [MOV,K10,D0] instruction box, its operands as the placement lays them out
//   |            a vertical link down from the right edge of the cell before it
// Coils, boxes and contact-less instructions stand in the output column,
// with lines from the cells before them. "P0:" in front of the first cell
// puts a label on the rail. A row beginning with "*" is a line-comment row,
// with "<" an output-comment row. Every diagram gets the empty last row.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "LadderTestKit.h"

namespace laddertest {

inline std::vector<std::string> SplitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Cells an operand takes: one for every eight characters, at least one.
inline int32_t CellsFor(const std::string& text)
{
    return std::max<int32_t>(1, (static_cast<int32_t>(text.size()) + 7) / 8);
}

class DiagramRow {
public:
    DiagramRow(CLadderProgram& unit, int32_t row) : m_unit(unit), m_row(row) {}

    void Write(const std::string& token)
    {
        if (token == "|") {
            Link(m_unit, m_row, m_column - 1);
        } else if (token == ".") {
            ++m_column;
        } else if (token == "-") {
            Put(m_unit, m_row, m_column++, kCellLine);
        } else if (token == "INV") {
            Put(m_unit, m_row, m_column++, kCellInvert);
        } else if (token.front() == '(') {
            const bool closed = token[1] == '/';
            FillToOutput(1);
            Put(m_unit, m_row, m_column++, closed ? kCellClosedCoil : kCellCoil,
                token.substr(closed ? 2 : 1, token.size() - (closed ? 3 : 2)));
        } else if (token.front() == '#') {
            const std::string word = token.substr(1);
            FillToOutput(1);
            Put(m_unit, m_row, m_column++, word == "END" ? kCellEnd : kCellStandalone, word);
        } else if (token.front() == '[') {
            WriteBox(SplitOn(token.substr(1, token.size() - 2), ','));
        } else if (token.front() == '{') {
            WriteCompare(SplitOn(token.substr(1, token.size() - 2), ','));
        } else if (token.rfind("P:", 0) == 0) {
            Put(m_unit, m_row, m_column++, kCellRisingContact, token.substr(2));
        } else if (token.rfind("F:", 0) == 0) {
            Put(m_unit, m_row, m_column++, kCellFallingContact, token.substr(2));
        } else if (token.front() == '!') {
            Put(m_unit, m_row, m_column++, kCellClosedContact, token.substr(1));
        } else if (token.back() == ':') {
            Put(m_unit, m_row, -1, kCellPointerLabel, token.substr(0, token.size() - 1));
        } else {
            Put(m_unit, m_row, m_column++, kCellOpenContact, token);
        }
    }

private:
    int32_t OutputColumn() const { return m_unit.GetRung(m_row)->OutputColumn(); }

    void FillToOutput(int32_t cells)
    {
        while (m_column < OutputColumn() - cells + 1)
            Put(m_unit, m_row, m_column++, kCellLine);
    }

    void WriteBox(const std::vector<std::string>& tokens)
    {
        int32_t cells = 0;
        for (const std::string& token : tokens)
            cells += CellsFor(token);
        FillToOutput(cells);
        Put(m_unit, m_row, m_column, kCellBoxHead, tokens[0], cells);
        m_column += CellsFor(tokens[0]);
        for (size_t i = 1; i < tokens.size(); ++i) {
            const int32_t kind = i + 1 == tokens.size() ? kCellBoxLast : kCellBoxOperand;
            for (int32_t c = 0; c < CellsFor(tokens[i]); ++c)
                Put(m_unit, m_row, m_column++, kind, c == 0 ? tokens[i] : std::string());
        }
        m_unit.GetRung(m_row)->GetCell(m_column - 1)->m_bEnd = 1;
    }

    void WriteCompare(const std::vector<std::string>& tokens)
    {
        const int32_t first = CellsFor(tokens[1]);
        const int32_t second = CellsFor(tokens[2]);
        Put(m_unit, m_row, m_column++, kCellCompareHead, tokens[0], 1 + first + second);
        for (int32_t c = 0; c < first; ++c)
            Put(m_unit, m_row, m_column++, kCellCompareFirst, c == 0 ? tokens[1] : std::string());
        for (int32_t c = 0; c < second; ++c)
            Put(m_unit, m_row, m_column++, kCellCompareSecond, c == 0 ? tokens[2] : std::string());
        m_unit.GetRung(m_row)->GetCell(m_column - 1)->m_bEnd = 1;
    }

    CLadderProgram& m_unit;
    int32_t m_row;
    int32_t m_column = 0;
};

// A unit holding the diagram's rows (cells wide, 11 by default, 6 in an SFC
// body) and the empty last row, with one compile range over the diagram.
inline std::unique_ptr<CLadderProgram> MakeDiagram(const std::vector<std::string>& rows, int32_t sfc = 0,
                                                   int32_t cells = 0)
{
    if (cells == 0)
        cells = sfc ? kMinSfcRungCells : kMinRungCells;
    std::vector<RowSpec> specs;
    for (const std::string& row : rows) {
        if (!row.empty() && row.front() == '*')
            specs.push_back(LineComment(row));
        else if (!row.empty() && row.front() == '<')
            specs.push_back(OutputComment(row));
        else
            specs.push_back(Cells(cells));
    }
    specs.push_back(Cells(cells));
    auto unit = MakeUnit(specs, sfc);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (specs[r].kind != kRowCells)
            continue;
        DiagramRow row(*unit, static_cast<int32_t>(r));
        std::istringstream in(rows[r]);
        for (std::string token; in >> token;)
            row.Write(token);
    }
    unit->m_compileRanges = {RowRange{0, static_cast<int32_t>(rows.size()) - 1}};
    return unit;
}

// The diagram's rows in place of the rows of a unit the document made
// (the cells copied, since the rows belong to their unit).
inline void PutDiagram(CLadderProgram& unit, const std::vector<std::string>& rows)
{
    const auto diagram = MakeDiagram(rows);
    unit.DeleteAllRungs();
    unit.ClearRanges();
    for (const auto& rung : diagram->m_rungs) {
        auto copy = std::make_unique<CLadderRung>(&unit);
        copy->m_nKind = rung->m_nKind;
        copy->m_nRow = rung->m_nRow;
        copy->m_strOutputComment = rung->m_strOutputComment;
        copy->m_strLineComment = rung->m_strLineComment;
        for (const auto& cell : rung->m_cells) {
            CLadderCell& made = copy->AppendCell(cell.m_nKind, cell.m_nColumn);
            made.CopyContentFrom(cell);
            made.SetRecordComment(cell.RecordComment());
        }
        copy->m_linkFlags = rung->m_linkFlags;
        unit.m_rungs.push_back(std::move(copy));
    }
    unit.m_nRungCount = unit.RungCount();
    unit.m_networks = diagram->m_networks;
    unit.m_compileRanges = diagram->m_compileRanges;
}

inline std::vector<std::string> LineTexts(const CLadderProgram& unit)
{
    std::vector<std::string> texts;
    for (const IlLine& line : unit.m_lines)
        texts.push_back(line.text);
    return texts;
}

}  // namespace laddertest
