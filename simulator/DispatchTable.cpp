#include "simulator/DispatchTable.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Instruction-table mnemonics that run as nothing in the simulator: no
// operation, interrupts and the watchdog, NEXT (its FOR runs the loop), and
// what needs hardware the simulator does not model (high-speed counters and
// pulse outputs, positioning, keypads and displays, communication,
// analog potentiometers, PID, and the inverse trigonometric and angle
// conversions), and the 32-bit forms of ANR and PRUN.
constexpr std::string_view kNotSimulated[] = {
    "NOP",   "IRET",  "EI",     "DI",     "WDT",    "WDTP",   "NEXT",   "REF",    "REFP",   "MTR",
    "DHSCS", "DHSCR", "DHSZ",   "SPD",    "PLSY",   "PWM",    "PLSR",   "IST",    "ABSD",   "INCD",
    "TTMR",  "STMR",  "ROTC",   "TKY",    "DTKY",   "HKY",    "DHKY",   "DSW",    "SEGD",   "SEGDP",
    "SEGL",  "ARWS",  "PR",     "RS",     "VRRD",   "VRRDP",  "VRSC",   "VRSCP",  "MBUS",   "PID",
    "EPSC",  "EPSCP", "DASIN",  "DASINP", "DACOS",  "DACOSP", "DATAN",  "DATANP", "DRAD",   "DRADP",
    "DDEG",  "DDEGP", "PG",     "DABSD",  "DRVA",   "DDRVA",  "DRVI",   "DDRVI",  "PLSV",   "DPLSV",
    "ZRN",   "DZRN",  "DPLSY",  "DPLSR",  "TEXTP",  "DTLK",   "RMIO",   "DTLK2",  "DANR",   "DANRP",
    "DPRUN", "DPRUNP",
};

struct Table {
    std::vector<DispatchRow> rows;
    std::unordered_map<std::string_view, const DispatchRow*> byMnemonic;
};

const Table& TheTable()
{
    static const Table table = [] {
        Table built;
        for (std::span<const DispatchRow> family : {BasicDispatchRows(), CompareDispatchRows(), TransferDispatchRows(),
                                                     ArithmeticDispatchRows(), ShiftDispatchRows(), DataDispatchRows(),
                                                     DecodeDispatchRows(), AsciiDispatchRows(), FloatDispatchRows(),
                                                     ClockDispatchRows(), FlowDispatchRows()}) {
            built.rows.insert(built.rows.end(), family.begin(), family.end());
        }
        for (const DispatchRow& row : built.rows) {
            built.byMnemonic.emplace(row.mnemonic, &row);
        }
        return built;
    }();
    return table;
}

} // namespace

const DispatchRow* FindDispatchRow(std::string_view mnemonic)
{
    const Table& table = TheTable();
    const auto found = table.byMnemonic.find(mnemonic);
    return found != table.byMnemonic.end() ? found->second : nullptr;
}

std::span<const DispatchRow> DispatchRows() { return TheTable().rows; }

std::span<const std::string_view> NotSimulatedMnemonics() { return kNotSimulated; }
