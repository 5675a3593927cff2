#pragma once
// A ladder unit the size of the largest program, about 16000 steps: pairs
// of rungs, two contacts and a coil (3 steps), and a contact before a move
// of a bit group (6 steps); and the instruction list those rungs stand for.

#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"

#include <memory>
#include <string>

inline constexpr int kLargeLadderSteps = 16000;

inline std::unique_ptr<CLadderProgram> LargeLadderUnit(int steps = kLargeLadderSteps)
{
    auto unit = std::make_unique<CLadderProgram>();
    auto put = [](CLadderRung& rung, int32_t column, int32_t kind, const std::string& text, int32_t end = 0) {
        CLadderCell& cell = *rung.GetCell(column);
        cell.m_nKind = kind;
        cell.m_strText = text;
        cell.m_bEnd = end;
    };
    for (int n = 0, made = 0; made < steps; ++n, made += 9) {
        unit->InsertEmptyRung(unit->RungCount() - 1);
        CLadderRung& coil = *unit->GetRung(unit->RungCount() - 2);
        put(coil, 0, kCellOpenContact, "X00" + std::to_string(n % 8));
        put(coil, 1, kCellOpenContact, "M" + std::to_string(n % 7000));
        put(coil, 9, kCellCoil, "Y00" + std::to_string(n % 8));
        unit->InsertEmptyRung(unit->RungCount() - 1);
        CLadderRung& box = *unit->GetRung(unit->RungCount() - 2);
        put(box, 0, kCellClosedContact, "X00" + std::to_string(n % 8));
        put(box, 7, kCellBoxHead, "MOV");
        put(box, 8, kCellBoxOperand, "K4X000");
        put(box, 9, kCellBoxLast, "D" + std::to_string(n % 8000), 1);
    }
    return unit;
}

// The instruction list the rungs of LargeLadderUnit stand for, rung by
// rung: its cells are placed for the body and paint benchmarks and are not
// joined as the ladder compiler wants them.
inline IlLines LargeLadderLines(int steps = kLargeLadderSteps)
{
    IlLines lines;
    auto add = [&](const std::string& text, int32_t count) { lines.push_back(IlLine{count, kIlInstruction, text, 0}); };
    for (int n = 0, made = 0; made < steps; ++n, made += 9) {
        const std::string input = "X00" + std::to_string(n % 8);
        add("LD " + input, 1);
        add("AND M" + std::to_string(n % 7000), 1);
        add("OUT Y00" + std::to_string(n % 8), 1);
        add("LDI " + input, 1);
        add("MOV K4X000 D" + std::to_string(n % 8000), 5);
    }
    add("END", 1);
    return lines;
}

