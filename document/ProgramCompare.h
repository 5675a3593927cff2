#pragma once
// The program compare with the PLC without its window: the project's lines
// against the PLC's, line by line, and the result window's rows and jumps.

#include "program/PlcProgram.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CMainFrameState;

enum ProgramCompareTextId : int32_t {
    kMsgCompileAllFirst = 61487,
    kStrProgramsEqual = 62840,
    kStrProgramsDiffer = 62841,
    kStrStepColumn = 61615,
    kStrInstructionColumn = 62798,
};

// The project's side of a compare: the instruction lines of the programs
// the password lock shows, every line of the same programs, and for each
// of those its position counted over every program's lines, the locked
// ones included, as the frame's go-to counts them.
struct ProjectCompareLines {
    IlLines lines;
    IlLines allLines;
    std::vector<int32_t> allPositions;
};
ProjectCompareLines CollectProjectLines(const CMainFrameState& frame);

// Flags the lines that differ from the other side at the same position
// (texts compared without their outer blanks, byte for byte, and step
// counts) or have no counterpart; true when the two are equal.
bool CompareProgramLines(IlLines& projectLines, IlLines& plcLines);

struct CompareRow {
    std::string strStep;
    std::string strText;
    bool bRed = false;
};

class CCompareResultDlgModel {
public:
    // The rows of one list: each line at its step address, then a row of
    // the total steps alone.
    static std::vector<CompareRow> Rows(const IlLines& lines);
    int32_t ResultTextId() const { return m_bEqual != 0 ? kStrProgramsEqual : kStrProgramsDiffer; }
    // The project-wide line of a row of the project list; nothing for the
    // total row or a row outside it.
    std::optional<int32_t> GlobalLineOfRow(int32_t row) const;
    // Rows both lists scroll for a wheel turn: one, up for a turn away
    // from the user.
    static int32_t WheelRows(int32_t delta) { return delta > 0 ? -1 : 1; }

    int32_t m_bEqual = 0;
    IlLines m_projectLines;
    IlLines m_allProjectLines;
    std::vector<int32_t> m_allLinePositions;
    IlLines m_plcLines;
};
