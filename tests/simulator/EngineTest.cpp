// The engine around the executors: the shared helpers, the dispatch table
// against the instruction table, the scan's guard, the display copy, and
// statements nobody should write.

#include "program/InstructionTables.h"
#include "simulator/PlcSimulator.h"
#include "tests/simulator/SimFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

namespace {

// X and Y count in octal, so Y7 is followed by Y10. A bit group moves on by its own size: K4M0 by
// 16 bits, K2X0 by 8, which is X10. With an index only the base moves and the suffix stays. The
// area's end is not checked here, and a text that is no element comes back unchanged.
TEST(SimulatorHelpers, NextElementStepsByLetterAndForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"Y7", "Y10"},        {"X17", "X20"},   {"K4M0", "K4M16"}, {"D100Z2", "D101Z2"},
        {"K4M0Z1", "K4M16Z1"}, {"T0", "T1"},    {"M99", "M100"},   {"K2X0", "K2X10"},
        {"D10Z0", "D11Z0"},   {"D8999", "D9000"}, {"???", "???"},
    };
    for (const auto& [text, next] : cases) {
        EXPECT_EQ(CPlcSimulator::NextElement(text), next) << text;
    }
}

// Each decimal digit fills four bits, so eight digits are the most that fit. Numbers below 0 or
// above 99999999 convert to 1, and a pattern with a digit above 9 converts back to -1.
TEST(SimulatorHelpers, PackedBcd) {
    EXPECT_EQ(CPlcSimulator::ToBcd(1234), 0x1234);
    EXPECT_EQ(CPlcSimulator::ToBcd(0), 0);
    EXPECT_EQ(CPlcSimulator::ToBcd(99999999), static_cast<int32_t>(0x99999999));
    EXPECT_EQ(CPlcSimulator::ToBcd(100000000), 1);
    EXPECT_EQ(CPlcSimulator::ToBcd(-1), 1);
    EXPECT_EQ(CPlcSimulator::FromBcd(0x1234), 1234);
    EXPECT_EQ(CPlcSimulator::FromBcd(0x1A), -1);
    EXPECT_EQ(CPlcSimulator::FromBcd(0x99), 99);
    // This valid pattern is negative as an int32_t, so the sign alone must not be taken as an
    // error. The next case, with F in all digits, is refused.
    EXPECT_EQ(CPlcSimulator::FromBcd(static_cast<int32_t>(0x99999999)), 99999999);
    EXPECT_EQ(CPlcSimulator::FromBcd(-1), -1);
}

// Words are counted from 0, the mnemonic, and a run of spaces separates like a single one. Spaces
// at either end make no word of their own, so index 3 does not exist in the last text. The call
// then returns 0 and leaves the string as it was.
TEST(SimulatorHelpers, OperandTextsOfAStatement) {
    std::string operand;
    EXPECT_EQ(CPlcSimulator::GetOperandText("MOV  K1   D0", &operand, 0), 1);
    EXPECT_EQ(operand, "MOV");
    EXPECT_EQ(CPlcSimulator::GetOperandText("MOV  K1   D0", &operand, 2), 1);
    EXPECT_EQ(operand, "D0");
    EXPECT_EQ(CPlcSimulator::GetOperandText(" MOV K1 D0 ", &operand, 3), 0);
    EXPECT_EQ(operand, "D0");
}

TEST(DispatchTable, RowsCarryTheirFamilyAndForms) {
    struct Expected {
        const char* mnemonic;
        const char* family;
        int dword;
        int pulse;
    };
    // A leading D or a trailing P is not always a width or pulse mark. ORP and SMCR are names of
    // their own, DDEC loses only its first D, and TCMPP only its last P. DAND is the 32-bit WAND,
    // while DAND<> is a comparison contact.
    const Expected cases[] = {
        {"MOV", "MOV", 0, 0}, {"DMOVP", "MOV", 1, 1}, {"ORP", "OR", 0, 0}, {"LDI", "LD", 0, 0},
        {"ANI", "AND", 0, 0}, {"SMCR", "SMCR", 0, 0}, {"XORP", "WXOR", 0, 1}, {"WXORP", "WXOR", 0, 1},
        {"DAND", "WAND", 1, 0}, {"DAND<>", "ANDNE", 1, 0}, {"SUBP", "SUB", 0, 1}, {"DDEC", "DEC", 1, 0},
        {"WSFLP", "WSFL", 0, 1}, {"TCMPP", "TCMP", 0, 1},
    };
    for (const Expected& expected : cases) {
        const DispatchRow* row = FindDispatchRow(expected.mnemonic);
        // Must be an ASSERT, since the row is dereferenced right below.
        ASSERT_NE(row, nullptr) << expected.mnemonic;
        EXPECT_EQ(row->family, expected.family) << expected.mnemonic;
        EXPECT_EQ(row->dword, expected.dword) << expected.mnemonic;
        EXPECT_EQ(row->pulse, expected.pulse) << expected.mnemonic;
    }
    EXPECT_EQ(FindDispatchRow("ORP")->form, ArgForm::S);
    // A label such as P10 has no row, and the lookup is case-sensitive.
    EXPECT_EQ(FindDispatchRow("P10"), nullptr);
    EXPECT_EQ(FindDispatchRow("mov"), nullptr);
}

// Checks both directions. A routed mnemonic must be unique, have an executor and exist in the
// instruction table, and an instruction must be either routed or listed as not simulated, but not
// both. A new instruction therefore needs an entry in one of the two places.
TEST(DispatchTable, AccountsForEveryInstructionRow) {
    std::set<std::string_view> routed;
    for (const DispatchRow& row : DispatchRows()) {
        EXPECT_TRUE(routed.insert(row.mnemonic).second) << "routed twice: " << row.mnemonic;
        // XORP is the dispatcher's second name of WXORP.
        if (row.mnemonic != "XORP") {
            EXPECT_GE(FindInstruction(row.mnemonic), 0) << "no instruction row: " << row.mnemonic;
        }
        EXPECT_NE(row.exec, nullptr) << row.mnemonic;
    }
    const std::span<const std::string_view> notSimulated = NotSimulatedMnemonics();
    for (std::string_view mnemonic : notSimulated) {
        EXPECT_EQ(routed.count(mnemonic), 0u) << "routed and not simulated: " << mnemonic;
        EXPECT_GE(FindInstruction(mnemonic), 0) << "no instruction row: " << mnemonic;
    }
    for (const InstrSetEntry& entry : InstrSetTable()) {
        const bool listed = std::find(notSimulated.begin(), notSimulated.end(), entry.mnemonic) != notSimulated.end();
        EXPECT_TRUE(routed.count(entry.mnemonic) == 1 || listed) << "unaccounted: " << entry.mnemonic;
    }
}

// A clock that moves on by 10 ms every time it is read.
class CreepingClock final : public platform::MonotonicClock {
public:
    std::uint64_t NowNanoseconds() const override { return m_now += 10'000'000; }

private:
    // Mutable because the reading itself, a const method, moves the time on.
    mutable std::uint64_t m_now = 0;
};

TEST(ScanCycle, AScanThatRunsPastTenSecondsStops) {
    CSimHarness sim;
    CreepingClock clock;
    sim.Frame().m_pSimClock = &clock;
    // Long enough that the time limit strikes well before the last statement is reached.
    std::vector<std::string> program(5000, "LD M8000");
    program.push_back("OUT Y0");
    sim.Load(program);
    sim.Set("Y0", 0, kAccessBit);
    sim.Scan();
    EXPECT_EQ(sim.State().m_bRun, 0);
    // 2000 free statements, then 10 s at 10 ms a reading: about 3000 statements.
    EXPECT_GT(sim.State().m_nExecuted, 2900);
    EXPECT_LT(sim.State().m_nExecuted, 3100);
    int32_t value = -1;
    EXPECT_EQ(sim.Frame().ReadOperandValue("M8000", &value, kAccessBit), 1);
    EXPECT_EQ(value, 1);  // the display copy of the ending scan is made
    // The stop is not recorded in M8067, the error flag.
    EXPECT_EQ(sim.Frame().m_plcImage.m_bits[static_cast<size_t>(PlcMemoryImage::kCellM + 8067)], 0);
}

TEST(ScanCycle, TheDisplayCopyShowsEachScanAndTheResultsArePosted) {
    CSimHarness sim;
    int32_t posts = 0;
    sim.Frame().m_postMonitorResults = [&](std::vector<MonitorResult> results) {
        ++posts;
        EXPECT_TRUE(results.empty());
    };
    sim.Load({"LD X0", "OUT M100", "LD M8000", "MOV K7 D3"});
    // Set writes the live image, while ReadOperandValue reads the display copy, which changes only
    // with a scan. M100 therefore still reads 0 below, until the first scan has run.
    sim.Set("X0", 1, kAccessBit);
    int32_t value = -1;
    EXPECT_EQ(sim.Frame().ReadOperandValue("M100", &value, kAccessBit), 1);
    EXPECT_EQ(value, 0);
    sim.Scan();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(sim.Frame().ReadOperandValue("M100", &value, kAccessBit), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(sim.Frame().ReadElementValue("D", 3, &value, kAccess16), 1);
    EXPECT_EQ(value, 7);
    // The four bits from M100 on are read as one number. Only M100 is set, so the group gives 1.
    EXPECT_EQ(sim.Frame().ReadElementValue("K1M100", 0, &value, kAccessGroup), 1);
    EXPECT_EQ(value, 1);
    // The display read refuses real constants, unlike the element reader's default.
    EXPECT_EQ(sim.Frame().ReadOperandValue("E1.5", &value, kAccess32), 0);
    // The previous-scan cell of M100 holds 1 for the next scan.
    EXPECT_EQ(sim.Frame().m_plcImage.m_prevBits[static_cast<size_t>(PlcMemoryImage::kCellM + 100)], 1);
    sim.Set("X0", 0, kAccessBit);
    sim.Scan();
    EXPECT_EQ(sim.Frame().ReadOperandValue("M100", &value, kAccessBit), 1);
    EXPECT_EQ(value, 0);
}

TEST(ScanCycle, PreparedLinesAndLabels) {
    CSimHarness sim;
    sim.Load({"LD X0", "P10", "PLS M0", "STL S20", "RET", "I101", "DMATH D0 = D2 + D4 * K3", "END"});
    const SimulatorState& state = sim.State();
    ASSERT_EQ(state.m_pLabels.size(), 1u);
    // A label line pairs the label's number with its index in the prepared lines, counted from 0.
    // P10 is the second statement, hence {10, 1}. RET is entered among the step lines with -1 in
    // place of a step number.
    EXPECT_EQ(state.m_pLabels[0], (LabelLine{10, 1}));
    ASSERT_EQ(state.m_iLabels.size(), 1u);
    EXPECT_EQ(state.m_iLabels[0], (LabelLine{101, 5}));
    ASSERT_EQ(state.m_stepLines.size(), 2u);
    EXPECT_EQ(state.m_stepLines[0], (LabelLine{20, 3}));
    EXPECT_EQ(state.m_stepLines[1], (LabelLine{-1, 4}));
    // The MATH statement becomes several lines, each with its own previous condition.
    EXPECT_GT(state.m_lines.size(), 8u);
    // Lines, statements and previous conditions are used by the same index, so the three lists
    // must stay equally long, also after one statement has grown into several.
    EXPECT_EQ(state.m_prevConditions.size(), state.m_lines.size());
    EXPECT_EQ(state.m_statements.size(), state.m_lines.size());
    EXPECT_EQ(state.m_lines.back().text, "END");
    // Starts at the first line made from the MATH statement and stops before END. Writing i + 1 on
    // the left avoids subtracting from an unsigned size.
    for (size_t i = 6; i + 1 < state.m_lines.size(); ++i) {
        EXPECT_NE(state.m_lines[i].text.substr(0, 4), "DMAT");
        EXPECT_GT(state.m_lines[i].steps, 0) << state.m_lines[i].text;
    }
}

TEST(ExecuteInstruction, OperandsNobodyShouldWrite) {
    CSimHarness sim;
    sim.Load({});
    // The condition has to be on, or MOV would be skipped and the test would prove nothing.
    sim.State().m_accumulator = 1;
    const std::string operands[] = {
        "", "D", "D-5", "K9M0", "Z16", "D10Q", "D1234567890123456789012345678901234567890",
        std::string(60, 'D'), "K-99999999999999999999999999999999999999", "M10Z0",
    };
    const PlcMemoryImage before = sim.Frame().m_plcImage;
    for (const std::string& operand : operands) {
        int32_t line = -1;
        sim.Frame().ExecuteInstruction("MOV K1 " + operand, &line);
        EXPECT_EQ(sim.Simulator().WriteOperand(operand, 1, kAccess16), 0) << operand;
        int32_t value = -7;
        // The added X spoils texts that can be read though not written, such as the huge K
        // constant, so the read has to fail for the whole list.
        EXPECT_EQ(sim.Simulator().ReadOperand(operand + "X", &value, kAccess16), 0) << operand;
        EXPECT_EQ(value, -7);
    }
    PlcMemoryImage after = sim.Frame().m_plcImage;
    // A refused statement may report itself in M8067, D8067 and M8060. These are cleared in the
    // copy, and the rest must match byte for byte.
    after.m_bits[static_cast<size_t>(PlcMemoryImage::kCellM + 8067)] = 0;
    after.m_dataRegisters[8067] = 0;
    after.m_bits[static_cast<size_t>(PlcMemoryImage::kCellM + 8060)] = 0;
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST(ExecuteInstruction, RandomStatementsLeaveNoTrace) {
    CSimHarness sim;
    sim.Load({"LD X0", "OUT Y0", "P1", "END"});
    // The fixed seed repeats the same statements on each run, so a failure can be reproduced.
    std::mt19937 random(20240107);
    const std::string pieces[] = {"LD", "MOV", "DMOVP", "OUT", "MC", "MCR", "RST", "PLS", "AND", "ORP", "MPS", "MRD",
                                  "K4M0", "D10Z2", "K-5", "H1F", "E1.5", "N3", "X17", "X18", "T511", "C255",
                                  "C199", "D8511", "Z15", "V0", "P10", "K8Y0", "M8067", " ", "  ", "K999999999999",
                                  "E-", "Q", "S4999", "K0M0"};
    for (int i = 0; i < 10000; ++i) {
        std::string statement;
        const int count = static_cast<int>(random() % 5);
        for (int k = 0; k < count; ++k) {
            statement += pieces[random() % std::size(pieces)];
            // Without a space in about one case of three, neighbouring pieces run together into a
            // single word. The extra character can be any byte, zero and non-ASCII values
            // included.
            if (random() % 3 != 0) {
                statement += ' ';
            }
            if (random() % 7 == 0) {
                statement += static_cast<char>(random() % 256);
            }
        }
        // Gives -1 to 4 for a program of four lines, so the position before the first line and the
        // one after the last are tried as well. Jumps must stay within the same bounds.
        int32_t line = static_cast<int32_t>(random() % 6) - 1;
        sim.State().m_accumulator = static_cast<uint8_t>(random());
        // Set again each time, because an earlier statement may have ended the run.
        sim.State().m_bRun = 1;
        sim.Frame().ExecuteInstruction(statement, &line);
        ASSERT_GE(line, -1);
        ASSERT_LE(line, 4);
        ASSERT_LE(sim.State().m_mpsStack.size(), SimulatorState::kMpsDepth);
    }
}

} // namespace

namespace {

// Every arithmetic form over the extreme numbers of both widths: results
// wrap or are refused, and the sanitizers see no overflow.
TEST(ExecuteInstruction, ArithmeticOverExtremeValues) {
    CSimHarness sim;
    sim.Load({});
    // Holds the awkward pairs: a divisor of 0, and INT32_MIN with -1, whose quotient 2147483648
    // does not fit in 32 bits.
    const int32_t extremes[] = {0, 1, -1, 32767, -32768, 65535, 2147483647, INT32_MIN};
    const char* twoSources[] = {"ADD", "SUB", "MUL", "DIV", "WAND", "WOR", "WXOR"};
    const char* oneOperand[] = {"INC", "DEC", "NEG"};
    const char* sourceAndTarget[] = {"SQR", "FLT", "BCD", "BIN", "SUM", "CML"};
    for (const char* prefix : {"", "D"}) {
        const int32_t width = *prefix == 'D' ? kAccess32 : kAccess16;
        for (int32_t a : extremes) {
            for (int32_t b : extremes) {
                // The operands lie two registers apart so that their 32-bit pairs, D0/D1 and
                // D2/D3, do not overlap.
                sim.Set("D0", a, width);
                sim.Set("D2", b, width);
                auto run = [&](const std::string& statement) {
                    sim.State().m_accumulator = 1;
                    sim.State().m_bRun = 1;
                    sim.State().m_nExecuted = 0;  // as in a scan of its own
                    int32_t line = -1;
                    const int32_t result = sim.Frame().ExecuteInstruction(statement, &line);
                    // Either the statement succeeds or it is refused with 6706. No other code is
                    // accepted.
                    EXPECT_TRUE(result == 0 || result == 6706) << statement << " with " << a << ", " << b;
                };
                std::string mnemonic;
                for (const char* name : twoSources) {
                    mnemonic = name;
                    // The 32-bit logic instructions replace the W by D, so WAND becomes DAND. The
                    // others just get the prefix.
                    const std::string form = *prefix == 'D' && mnemonic[0] == 'W' ? "D" + mnemonic.substr(1)
                                                                                  : prefix + mnemonic;
                    run(form + " D0 D2 D4");
                    run(form + " K" + std::to_string(a) + " K" + std::to_string(b) + " D4");
                }
                for (const char* name : oneOperand) {
                    // Set before each run, since these instructions change their operand in place.
                    sim.Set("D6", a, width);
                    run(std::string(prefix) + name + " D6");
                }
                for (const char* name : sourceAndTarget) {
                    run(std::string(prefix) + name + " D0 D8");
                }
                // These rotate D0 itself by the count in D2, so each one starts from the result of
                // the one before.
                for (const char* name : {"ROR", "ROL", "RCR", "RCL"}) {
                    run(std::string(prefix) + name + " D0 D2");
                }
                run(std::string(prefix) + "MEAN D0 D10 D2");
                // D2 serves as both the value searched for and the length of the table, so extreme
                // and negative lengths are tried too.
                run(std::string(prefix) + "SER D0 D2 D20 D2");
            }
        }
    }
}

} // namespace
