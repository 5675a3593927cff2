#pragma once
// Small SFC charts for the tests: cells put at grid places, with step
// actions and transition conditions written as instruction-list lines.

#include <memory>
#include <string>
#include <vector>

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/ByteStream.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"

namespace sfctest {

inline IlLines Lines(const std::vector<std::string>& texts)
{
    IlLines lines;
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    for (const std::string& text : texts)
        lines.push_back({parser->GetStepCount(text), kIlInstruction, text, 0});
    return lines;
}

inline std::vector<std::string> Texts(const IlLines& lines)
{
    std::vector<std::string> texts;
    for (const IlLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

// The ladder drawn from the lines; false when they cannot be drawn.
inline bool DrawLadder(CLadderProgram& ladder, const std::vector<std::string>& texts)
{
    const IlLines lines = Lines(texts);
    CIlToLadderConverter converter;
    converter.m_pLines = &lines;
    converter.m_pTarget = &ladder;
    return converter.Convert() == 1;
}

// A cell with its number; a step or transition with the ladder of the
// lines (none: the empty one SetCell gives).
inline CSfcCell* PutCell(CSfcChart& chart, int32_t row, int32_t column, int32_t kind, const std::string& number = {},
                         const std::vector<std::string>& program = {}, int32_t subKind = kSfcBranchPiece)
{
    CSfcCell* cell = chart.PutCell(kind, subKind, number, {}, row, column);
    if (!program.empty() && cell->GetLadder())
        DrawLadder(*cell->GetLadder(), program);
    return cell;
}

// S0 with the action OUT Y000, a transition on X000, a line, S20 with
// `action`, a transition on X001, a line, and a jump to 0 (or an end
// numbered 20), in column 1 from row `first` on.
inline void PutSequence(CSfcChart& chart, int32_t last = kSfcJump,
                        const std::vector<std::string>& action = {"OUT Y001"}, int32_t first = 1)
{
    PutCell(chart, first, 1, kSfcInitialStep, "0", {"OUT Y000"});
    PutCell(chart, first + 1, 1, kSfcTransition, "0", {"LD X000", "TRAN"});
    PutCell(chart, first + 2, 1, kSfcVertical);
    PutCell(chart, first + 3, 1, kSfcStep, "20", action);
    PutCell(chart, first + 4, 1, kSfcTransition, "1", {"LD X001", "TRAN"});
    PutCell(chart, first + 5, 1, kSfcVertical);
    PutCell(chart, first + 6, 1, last, last == kSfcJump ? "0" : "20");
}

// A unit whose editing chart the test fills, with a converter of its own.
struct SfcUnit {
    CIlToLadderConverter converter;
    CSfcProgram unit;

    SfcUnit()
    {
        unit.m_pIlToLadder = &converter;
        unit.RebuildChart();
    }
    CSfcChart& Chart() { return *unit.GetChart(); }

    CSfcCell* Put(int32_t row, int32_t column, int32_t kind, const std::string& number = {},
                  const std::vector<std::string>& program = {}, int32_t subKind = kSfcBranchPiece)
    {
        return PutCell(Chart(), row, column, kind, number, program, subKind);
    }
};

inline std::vector<uint8_t> SaveBytes(const CSfcProgram& unit)
{
    CByteWriter out;
    unit.Save(out);
    return out.Bytes();
}

// Little-endian pieces of hand-built bodies.
inline void PutInt(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

inline void PutField(std::vector<uint8_t>& bytes, const std::string& text, std::size_t size)
{
    std::vector<uint8_t> field(size, 0);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), size)), field.begin());
    bytes.insert(bytes.end(), field.begin(), field.end());
}

inline void PutCellRecord(std::vector<uint8_t>& bytes, int32_t column, const std::string& number, int32_t kind,
                          int32_t subKind, int32_t attached, const std::string& comment = {})
{
    PutInt(bytes, column);
    PutField(bytes, number, 6);
    PutField(bytes, comment, 50);
    PutInt(bytes, kind);
    PutInt(bytes, subKind);
    PutInt(bytes, attached);
}

inline void PutBlockRecord(std::vector<uint8_t>& bytes, int32_t listRow, int32_t kind, const std::string& name = {})
{
    PutInt(bytes, listRow);
    PutInt(bytes, kind);
    PutField(bytes, name, 264);
}

} // namespace sfctest
