#include "codec/KorribTables.h"

#include <algorithm>
#include <array>

namespace korrib {
namespace {

// Where Korrib's internal code differs from the shared rows.
struct CodeChange {
    std::string_view mnemonic;
    int32_t code;
};

constexpr std::array<CodeChange, 24> kCodeChanges{{
    {"SMCS", 388},   {"SMCR", 389},
    {"PRUNP", 379},  {"DPRUNP", 380},
    {"DEMOV", 391},  {"DEMOVP", 392},
    {"PLSV", 377},   {"DPLSV", 378},
    {"ZRN", 381},    {"DZRN", 382},
    {"TEXTP", 387},
    {"CRC", 383},    {"CRCP", 384},
    {"DTLK", 385},   {"RMIO", 386},
    {"DTLK2", 390},
    {"DEXP", 393},   {"DEXPP", 394},
    {"DLOGE", 395},  {"DLOGEP", 396},
    {"DLOG10", 397}, {"DLOG10P", 398},
    {"DENEG", 399},  {"DENEGP", 400},
}};

// Korrib's real-number rows list the constant letter E last, except in the
// DEMOV, DEXP, DLOGE and DLOG10 families, which keep it first.
constexpr std::array<std::string_view, 8> kRealLetterKeptFirst{
    "DEMOV", "DEMOVP", "DEXP", "DEXPP", "DLOGE", "DLOGEP", "DLOG10", "DLOG10P",
};

struct LettersChange {
    std::string_view from;
    std::string_view to;
};

constexpr std::array<LettersChange, 3> kRealLetterLast{{
    {"E,D,K,H", "D,K,H,E"},
    {"E,K,H,D", "K,H,D,E"},
    {"E,D", "D,E"},
}};

// DIV's destination takes no Z index in Korrib.
constexpr std::string_view kDivDestinationLetters = "Y,M,S,D,V,T,C";

using InstrRows = std::array<InstrSetEntry, kInstrSetRowCount>;
using OperandRows = std::array<OperandInfo, kOperandRowCount>;

InstrRows BuildInstrSetTable()
{
    InstrRows table{};
    const auto shared = instrrows::InstrSetRows();
    std::copy(shared.begin(), shared.end(), table.begin());
    for (const CodeChange& change : kCodeChanges)
        table[instrrows::RowOfMnemonic(shared, change.mnemonic)].code = change.code;
    return table;
}

int32_t SharedRowOfCode(int32_t code)
{
    const auto rows = instrrows::InstrSetRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].code == code)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool KeepsRealLetterFirst(std::string_view mnemonic)
{
    return std::find(kRealLetterKeptFirst.begin(), kRealLetterKeptFirst.end(), mnemonic)
        != kRealLetterKeptFirst.end();
}

std::string_view RealLetterLast(std::string_view letters)
{
    for (const LettersChange& change : kRealLetterLast) {
        if (letters == change.from)
            return change.to;
    }
    return letters;
}

OperandRows BuildOperandTable(const InstrRows& instructions)
{
    const auto rows = instrrows::OperandRows();
    const auto descriptions = instrrows::OperandDescriptions();
    OperandRows table{};
    for (size_t i = 0; i < table.size(); ++i) {
        const instrrows::OperandRow& row = rows[i];
        const InstrSetEntry& instruction = instructions[SharedRowOfCode(row.code)];
        const std::string_view mnemonic = instruction.mnemonic;

        OperandInfo& info = table[i];
        info = {instruction.code, row.operandNumber, row.letters, row.kind,
                descriptions[row.description].english};
        if (mnemonic == "OUT" && row.operandNumber == 2)
            info.kind = kOperandWordCount;
        if ((mnemonic == "DIV" || mnemonic == "DIVP") && row.operandNumber == 3)
            info.letters = kDivDestinationLetters;
        if (!KeepsRealLetterFirst(mnemonic))
            info.letters = RealLetterLast(info.letters);
    }
    return table;
}

const InstrRows& InstrRowsOnce()
{
    static const InstrRows table = BuildInstrSetTable();
    return table;
}

} // namespace

std::span<const InstrSetEntry> InstrSetTable()
{
    return InstrRowsOnce();
}

std::span<const OperandInfo> OperandTable()
{
    static const OperandRows table = BuildOperandTable(InstrRowsOnce());
    return table;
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

int32_t FindOperandInfo(int32_t code, int32_t operandNumber)
{
    return Rows().Operand(code, operandNumber);
}

} // namespace korrib
