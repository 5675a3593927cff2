#pragma once
// An SFC unit the size of the largest program: a chain of 102 steps over
// all 306 rows, each step's action and each transition's condition a
// ladder of 10 rungs, about 16000 steps in all.

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanParser.h"
#include "program/ByteStream.h"
#include "sfc/SfcProgram.h"

#include <string>
#include <vector>

namespace largesfc {

inline constexpr int32_t kChainSteps = 102;

inline void Draw(CIlToLadderConverter& converter, CLadderProgram& ladder, const std::vector<std::string>& texts)
{
    IlLines lines;
    for (const std::string& text : texts)
        lines.push_back({CBooleanParser::GetInstance()->GetStepCount(text), kIlInstruction, text, 0});
    converter.m_pLines = &lines;
    converter.m_pTarget = &ladder;
    converter.Convert();
    converter.m_pLines = nullptr;
    converter.m_pTarget = nullptr;
}

// Ten rungs of a contact and a 32-bit move.
inline std::vector<std::string> Action(int32_t step)
{
    std::vector<std::string> texts;
    for (int32_t rung = 0; rung < 10; ++rung) {
        texts.push_back("LD X00" + std::to_string(rung % 8));
        texts.push_back("DMOV K123456 D" + std::to_string((step * 20 + rung * 2) % 8000));
    }
    return texts;
}

// Ten comparisons side by side.
inline std::vector<std::string> Condition(int32_t step)
{
    std::vector<std::string> texts;
    for (int32_t rung = 0; rung < 10; ++rung)
        texts.push_back(std::string(rung == 0 ? "LD=" : "OR=") + " D" + std::to_string(rung) + " K" +
                        std::to_string(step));
    texts.push_back("TRAN");
    return texts;
}

// The chain put into the unit's editing chart, column 1.
inline void FillChain(CSfcProgram& unit, CIlToLadderConverter& converter)
{
    CSfcChart& chart = *unit.GetChart();
    for (int32_t n = 0; n < kChainSteps; ++n) {
        const int32_t row = 3 * n + 1;
        CSfcCell* step = chart.PutCell(n == 0 ? kSfcInitialStep : kSfcStep, kSfcBranchPiece,
                                       std::to_string(n == 0 ? 0 : 9 + n), {}, row, 1);
        Draw(converter, *step->GetLadder(), Action(n));
        CSfcCell* transition = chart.PutCell(kSfcTransition, kSfcBranchPiece, std::to_string(n), {}, row + 1, 1);
        Draw(converter, *transition->GetLadder(), Condition(n));
        if (n + 1 < kChainSteps)
            chart.PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, row + 2, 1);
        else
            chart.PutCell(kSfcJump, kSfcBranchPiece, "0", {}, row + 2, 1);
    }
}

struct ChainUnit {
    CIlToLadderConverter converter;
    CSfcProgram unit;

    ChainUnit()
    {
        unit.m_pIlToLadder = &converter;
        unit.RebuildChart();
        FillChain(unit, converter);
    }
    std::vector<uint8_t> Body() const
    {
        CByteWriter out;
        unit.Save(out);
        return out.TakeBytes();
    }
};

} // namespace largesfc
