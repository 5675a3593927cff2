#pragma once
// The simulator's dispatch table: one row per mnemonic it executes, naming
// the executor family, the argument form, and the 32-bit and pulse flags
// the family runs that mnemonic with. Built once from the rows of every
// family, looked up by hash.

#include <cstdint>
#include <span>
#include <string_view>

class CPlcSimulator;
struct ExecCall;

// What an executor is given besides the statement:
//   L  the line and a kind (the LD family)
//   S  the line
//   C  the condition and the line
//   J  the condition, the line and the pulse flag (jumps and calls)
//   T  the condition, which it may replace, and the line (STL)
//   W  the condition, the line, the 32-bit and the pulse flag (applied instructions)
enum class ArgForm : uint8_t { L, S, C, J, T, W };

using Executor = int32_t (CPlcSimulator::*)(ExecCall& call);

struct DispatchRow {
    std::string_view mnemonic;
    std::string_view family;  // the executor's family: ExecMOV's is "MOV"
    ArgForm form;
    uint8_t dword;            // 32-bit form
    uint8_t pulse;            // pulse form
    int32_t kind;             // a family's own variant: LDI, ANDP, a comparison's relation
    Executor exec;
};

// The row of a mnemonic (exact, case-sensitive); null when it has none.
const DispatchRow* FindDispatchRow(std::string_view mnemonic);
// Every row, in family order.
std::span<const DispatchRow> DispatchRows();
// The instruction-table mnemonics the simulator deliberately leaves alone:
// they run as nothing.
std::span<const std::string_view> NotSimulatedMnemonics();

// The rows each family file contributes.
std::span<const DispatchRow> BasicDispatchRows();
std::span<const DispatchRow> CompareDispatchRows();
std::span<const DispatchRow> TransferDispatchRows();
std::span<const DispatchRow> ArithmeticDispatchRows();
std::span<const DispatchRow> ShiftDispatchRows();
std::span<const DispatchRow> DataDispatchRows();
std::span<const DispatchRow> DecodeDispatchRows();
std::span<const DispatchRow> AsciiDispatchRows();
std::span<const DispatchRow> FloatDispatchRows();
std::span<const DispatchRow> ClockDispatchRows();
std::span<const DispatchRow> FlowDispatchRows();
