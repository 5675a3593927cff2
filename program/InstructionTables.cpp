/*
 * Serves the instruction, operand and control-mnemonic rows and finds rows in them. The operand
 * table is put together on first use, each row joined with the description it points to; the other
 * two are handed out as they stand. Instruction and operand look-ups share one index built over
 * both tables, while control mnemonics are compared row by row.
 */
#include "program/InstructionTables.h"

#include <array>

namespace {

using OperandTableRows = std::array<OperandInfo, kOperandRowCount>;

OperandTableRows BuildOperandTable()
{
    const auto rows = instrrows::OperandRows();
    const auto descriptions = instrrows::OperandDescriptions();
    OperandTableRows table{};
    for (size_t i = 0; i < table.size(); ++i) {
        const instrrows::OperandRow& row = rows[i];
        table[i] = {row.code, row.operandNumber, row.letters, row.kind,
                    descriptions[row.description].big5};
    }
    return table;
}

} // namespace

std::span<const InstrSetEntry> InstrSetTable()
{
    return instrrows::InstrSetRows();
}

std::span<const OperandInfo> OperandTable()
{
    // Built once even when several threads arrive first; the span returned refers to this static,
    // not to a copy.
    static const OperandTableRows table = BuildOperandTable();
    return table;
}

std::span<const ControlMnemonic> ControlMnemonicTable()
{
    return instrrows::ControlMnemonicRows();
}

namespace {

// The rows by mnemonic and by operand, indexed once.
const instrrows::RowIndex& Rows()
{
    static const instrrows::RowIndex index(InstrSetTable(), OperandTable());
    return index;
}

} // namespace

int32_t FindInstruction(std::string_view mnemonic)
{
    return Rows().Mnemonic(mnemonic);
}

int32_t GetLadderSymbol(std::string_view mnemonic)
{
    const int32_t row = FindInstruction(mnemonic);
    // The row is tested first, as -1 would index outside the table.
    return row < 0 ? -1 : InstrSetTable()[row].ladderSymbol;
}

int32_t FindOperandInfo(int32_t code, int32_t operandNumber)
{
    return Rows().Operand(code, operandNumber);
}

int32_t FindControlMnemonic(std::string_view text)
{
    for (const ControlMnemonic& row : ControlMnemonicTable()) {
        if (row.mnemonic == text)
            return row.index;
    }
    return -1;
}

bool IsControlMnemonic(std::string_view text)
{
    return FindControlMnemonic(text) >= 0;
}
