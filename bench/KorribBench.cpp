// Korrib's codec on a program of the largest capacity, 16000 steps: every
// statement encoded into its code words, and the words of every instruction
// decoded back, as a host does on each compile, transfer and read-back; and
// the two questions the compiles ask of each statement they meet first,
// valid and how many steps. Counters report statements per second.

#include "LargeInstructionList.h"
#include "LargeSfcChart.h"
#include "codec/Korrib.h"
#include "program/BooleanParser.h"
#include "program/TextHelpers.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

std::string Octal(int n) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + n % 8));
        n /= 8;
    } while (n > 0);
    return digits;
}

// One rung of a typical machine program; n varies the elements from rung to
// rung: contacts and coils, a timer and a counter, comparisons, moves and
// arithmetic, set and reset.
std::vector<std::string> Rung(int n) {
    const std::string x = Join({"X", Octal(n % 64)});
    const std::string y = Join({"Y", Octal(n % 64)});
    const std::string m = Join({"M", std::to_string(n % 1500)});
    const std::string m2 = Join({"M", std::to_string(n % 1000 + 100)});
    const std::string d = Join({"D", std::to_string(n % 4000)});
    const std::string d2 = Join({"D", std::to_string(n % 4000 + 1)});
    const std::string t = Join({"T", std::to_string(n % 200)});
    const std::string c = Join({"C", std::to_string(n % 100)});
    const std::string k = Join({"K", std::to_string(n % 1000 + 1)});
    switch (n % 8) {
    case 0: return {Join({"LD,", x}), Join({"OR,", y}), Join({"ANI,", m}), Join({"OUT,", y})};
    case 1: return {Join({"LD,", m}), "MPS", Join({"AND,", x}), Join({"OUT,", t, ",", k}), "MPP",
                    Join({"ANI,", t}), Join({"OUT,", m})};
    case 2: return {Join({"LDP,", x}), Join({"OUT,", c, ",", k}), Join({"LD,", c}),
                    Join({"RST,", c})};
    case 3: return {Join({"LD=,", d, ",", k}), Join({"AND>,", d2, ",", d}), Join({"SET,", m})};
    case 4: return {"LD,M8000", Join({"MOV,", k, ",", d}), Join({"ADD,", d, ",", d2, ",", d2})};
    case 5: return {Join({"LD,", x}), Join({"CMP,", d, ",K100,", m2}), Join({"DMOV,K70000,", d})};
    case 6: return {Join({"LDI,", x}), Join({"AND,", m}), Join({"INCP,", d}),
                    Join({"SUB,", d, ",K1,", d2})};
    default: return {Join({"LD,", m}), Join({"BMOV,", d, ",", d2, ",K10"}),
                     Join({"DADD,", d, ",K1,", d}), Join({"RST,", m})};
    }
}

struct EncodedStatement {
    std::string statement;
    std::vector<uint16_t> words;
};

int EncodedWords(const std::string& statement, std::vector<uint16_t>* words) {
    char hex[200] = {};
    const int count = ParseBooleanStatement(statement.c_str(), hex);
    if (words != nullptr) {
        words->clear();
        for (int i = 0; i < count; ++i) {
            words->push_back(static_cast<uint16_t>(std::strtoul(std::string(hex + 4 * i, 4).c_str(),
                                                                nullptr, 16)));
        }
    }
    return count;
}

// Rungs until the program holds 16000 steps, closed by END.
const std::vector<std::string>& Program() {
    static const std::vector<std::string> program = [] {
        std::vector<std::string> statements;
        int steps = 1;  // END
        for (int n = 0; steps < kProgramSteps; ++n) {
            for (const std::string& statement : Rung(n)) {
                const int words = EncodedWords(statement, nullptr);
                if (words <= 0) {
                    std::abort();  // the mix holds only valid statements
                }
                if (steps + words > kProgramSteps) {
                    // The last steps are filled with NOP.
                    statements.insert(statements.end(), kProgramSteps - steps, "NOP");
                    steps = kProgramSteps;
                    break;
                }
                statements.push_back(statement);
                steps += words;
            }
        }
        statements.push_back("END");
        return statements;
    }();
    return program;
}

const std::vector<EncodedStatement>& EncodedProgram() {
    static const std::vector<EncodedStatement> encoded = [] {
        std::vector<EncodedStatement> result;
        for (const std::string& statement : Program()) {
            result.push_back({statement, {}});
            EncodedWords(statement, &result.back().words);
        }
        return result;
    }();
    return encoded;
}

// The words of one instruction as the nibble record CodeToBoolean takes.
int DecodeInstruction(const uint16_t* words, int count, char* statement) {
    unsigned char record[256];
    for (int i = 0; i < count; ++i) {
        for (int n = 0; n < 4; ++n) {
            record[4 * i + n] = static_cast<unsigned char>((words[i] >> (12 - 4 * n)) & 0xF);
        }
    }
    return CodeToBoolean(record, count, statement);
}

void Report(benchmark::State& state, size_t statements) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * statements));
    state.counters["statements"] = static_cast<double>(statements);
    state.counters["steps"] = kProgramSteps;
}

void BM_EncodeProgram(benchmark::State& state) {
    const std::vector<std::string>& program = Program();
    char hex[200];
    for (auto _ : state) {
        for (const std::string& statement : program) {
            benchmark::DoNotOptimize(ParseBooleanStatement(statement.c_str(), hex));
        }
    }
    Report(state, program.size());
}
BENCHMARK(BM_EncodeProgram)->Unit(benchmark::kMillisecond);

void BM_DecodeProgram(benchmark::State& state) {
    const std::vector<EncodedStatement>& program = EncodedProgram();
    char statement[100];
    for (auto _ : state) {
        for (const EncodedStatement& encoded : program) {
            benchmark::DoNotOptimize(DecodeInstruction(encoded.words.data(),
                                                       static_cast<int>(encoded.words.size()),
                                                       statement));
        }
    }
    Report(state, program.size());
}
BENCHMARK(BM_DecodeProgram)->Unit(benchmark::kMillisecond);

// The whole road: statements to hex text to the program image of words, then
// instruction by instruction back to statement text.
void BM_EncodeThenDecodeProgram(benchmark::State& state) {
    const std::vector<std::string>& program = Program();
    std::vector<uint16_t> image(kProgramSteps);
    std::vector<int> lengths(program.size());
    char hex[200];
    char statement[100];
    for (auto _ : state) {
        size_t step = 0;
        for (size_t i = 0; i < program.size(); ++i) {
            const int count = ParseBooleanStatement(program[i].c_str(), hex);
            for (int w = 0; w < count; ++w) {
                uint16_t word = 0;
                for (int n = 0; n < 4; ++n) {
                    const char c = hex[4 * w + n];
                    word = static_cast<uint16_t>(word << 4 | (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10));
                }
                image[step + w] = word;
            }
            lengths[i] = count;
            step += count;
        }
        step = 0;
        for (int length : lengths) {
            benchmark::DoNotOptimize(DecodeInstruction(&image[step], length, statement));
            step += length;
        }
        benchmark::ClobberMemory();
    }
    Report(state, program.size());
}
BENCHMARK(BM_EncodeThenDecodeProgram)->Unit(benchmark::kMillisecond);

// The statements of the IL-to-FBD bench list, as the FBD compile asks about
// them: contacts, blocks, stack, comparison, edge and move statements.
const std::vector<std::string>& ListStatements() {
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> texts;
        for (const IlLine& line : LargeProgram()) {
            if (line.IsInstruction()) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }();
    return statements;
}

// The lines of the large SFC chain's cell ladders, as each cell's compile
// asks for their steps: contacts, 32-bit moves, comparisons, TRAN.
const std::vector<std::string>& SfcCellStatements() {
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> texts;
        for (int32_t n = 0; n < largesfc::kChainSteps; ++n) {
            for (const auto& cell : {largesfc::Action(n), largesfc::Condition(n)}) {
                texts.insert(texts.end(), cell.begin(), cell.end());
            }
        }
        return texts;
    }();
    return statements;
}

using CommaForm = std::array<char, 100>;

std::vector<CommaForm> CommaForms(const std::vector<std::string>& statements) {
    std::vector<CommaForm> forms(statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        NormalizeStatement(statements[i], forms[i].data(), forms[i].size());
    }
    return forms;
}

void ReportStatements(benchmark::State& state, size_t statements) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * statements));
    state.counters["statements"] = static_cast<double>(statements);
}

// Validity and step count from one look, as the FBD compile asks.
void BM_StatementFactsOfList(benchmark::State& state) {
    const CBooleanParser& parser = *CBooleanParser::GetInstance();
    const std::vector<std::string>& statements = ListStatements();
    for (auto _ : state) {
        for (const std::string& statement : statements) {
            benchmark::DoNotOptimize(parser.GetStatementFacts(statement));
        }
    }
    ReportStatements(state, statements.size());
}
BENCHMARK(BM_StatementFactsOfList)->Unit(benchmark::kMillisecond);

// The codec's share of it: the step count of each statement in comma form.
void BM_CodecStepCountsOfList(benchmark::State& state) {
    const std::vector<CommaForm> forms = CommaForms(ListStatements());
    for (auto _ : state) {
        for (const CommaForm& form : forms) {
            benchmark::DoNotOptimize(GetInstSetNum(form.data()));
        }
    }
    ReportStatements(state, forms.size());
}
BENCHMARK(BM_CodecStepCountsOfList)->Unit(benchmark::kMillisecond);

// The step count of each cell's lines, as the SFC compile asks.
void BM_StepCountsOfSfcCells(benchmark::State& state) {
    const CBooleanParser& parser = *CBooleanParser::GetInstance();
    const std::vector<std::string>& statements = SfcCellStatements();
    for (auto _ : state) {
        for (const std::string& statement : statements) {
            benchmark::DoNotOptimize(parser.GetStepCount(statement));
        }
    }
    ReportStatements(state, statements.size());
}
BENCHMARK(BM_StepCountsOfSfcCells)->Unit(benchmark::kMillisecond);

void BM_CodecStepCountsOfSfcCells(benchmark::State& state) {
    const std::vector<CommaForm> forms = CommaForms(SfcCellStatements());
    for (auto _ : state) {
        for (const CommaForm& form : forms) {
            benchmark::DoNotOptimize(GetInstSetNum(form.data()));
        }
    }
    ReportStatements(state, forms.size());
}
BENCHMARK(BM_CodecStepCountsOfSfcCells)->Unit(benchmark::kMillisecond);

// The floor of the questions: each statement's comma form read once and
// copied out, as any parse must read it.
void BM_StatementQuestionsFloor(benchmark::State& state) {
    const std::vector<CommaForm> forms = CommaForms(ListStatements());
    CommaForm copy{};
    for (auto _ : state) {
        for (const CommaForm& form : forms) {
            const size_t length = strnlen(form.data(), form.size());
            std::memcpy(copy.data(), form.data(), length);
            benchmark::DoNotOptimize(copy);
        }
    }
    ReportStatements(state, forms.size());
}
BENCHMARK(BM_StatementQuestionsFloor)->Unit(benchmark::kMillisecond);

} // namespace
