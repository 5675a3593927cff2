#pragma once
// The part of a compiled ladder program that a sync update writes into the
// running PLC: the steps of the networks edited since the last compile,
// where the PLC holds them, and how the program's size in the PLC's
// program table changes. Planning sends nothing; the sender writes the
// plan and commits the new table size only after the write succeeded.

#include <cstdint>
#include <string>
#include <vector>

class CLadderProgram;
struct RowRange;

struct SyncUpdatePlan {
    static constexpr int32_t kMostSteps = 120;      // steps one sync update may write
    static constexpr int32_t kProgramTableSize = 8; // programs the PLC's table holds
    static constexpr int32_t kProgramBase = 0x8000; // word address of program 0's first step

    int32_t nProgram = 0;
    int32_t nFirstRow = 0;  // the edited rows
    int32_t nLastRow = 0;
    int32_t nAddress = 0;   // word address of the first step written
    int32_t nReplaced = 0;  // steps of the PLC's program the write replaces
    int32_t nSent = 0;      // steps sent
    // The edited networks' instructions in order, then the NOPs that fill a
    // shrunk span; they encode to exactly nSent steps.
    std::vector<std::string> statements;
    int32_t nOldTableSize = 0;  // the program's size in the table before
    int32_t nNewTableSize = 0;  // and after the write; larger when the program grew

    bool Grows() const { return nNewTableSize > nOldTableSize; }
};

// Why a sync update cannot be planned; 0 when it can.
enum SyncUpdateRefusal : int32_t {
    kSyncPlanned = 0,
    kSyncTooManySteps = 61588,  // more than 120 steps: sync-update mode ends
    kSyncNotAdjacent = 61589,   // edited ranges with rows between them
    kSyncNoTableEntry = 61587,  // a program the PLC's table has no entry for
};

// The edited rows of the compile ranges, when they are adjacent (each
// range starts on the row after the last one's end); kSyncNotAdjacent
// otherwise. At least one range is needed.
int32_t JoinCompileRanges(const std::vector<RowRange>& ranges, int32_t& firstRow, int32_t& lastRow);

// The plan over a unit compiled just now: `plan` holds nProgram, the rows
// and nOldTableSize, and `programSizes` the table's sizes of the programs.
// A program that shrank or kept its size is filled with NOP texts in the
// edited network (and at the end) so the PLC's later steps stay where they
// are; the compiled networks' steps follow.
int32_t PlanSyncUpdate(CLadderProgram& unit, const std::vector<int32_t>& programSizes, SyncUpdatePlan& plan);
