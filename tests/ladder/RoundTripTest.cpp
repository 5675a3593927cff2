// An instruction list rebuilt as ladder and compiled again gives back its
// own lines: the programs the compiler writes, and a generated corpus of
// rungs in the form the compiler writes them.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "IlToLadderTestKit.h"

using namespace iltest;

namespace {

using Texts = std::vector<std::string>;

// Converts the lines, then compiles every network of the rebuilt unit from
// its rows again. Empty, with the reason in `failure`, when a step fails.
Texts RoundTrip(const Texts& texts, std::string& failure, int32_t sfc = 0)
{
    const IlLines lines = Lines(texts);
    CLadderProgram unit(sfc);
    if (!Convert(lines, unit)) {
        failure = "not converted";
        return {};
    }
    // Ranges left by the conversion are dropped, and each network is queued again below, so the
    // compile covers the whole program and not just what was still marked as changed.
    unit.m_compileRanges.clear();
    for (const CompiledNetwork& network : unit.m_compiledNetworks) {
        // A network already in error after the conversion ends the trip here, which keeps a
        // conversion fault apart from a compile error in the message.
        if (network.error) {
            failure = "network of rows " + std::to_string(network.first) + " in error";
            return {};
        }
        unit.m_compileRanges.push_back(network);
    }
    // Cleared only after the rows were copied into the compile ranges. From here on the rungs are
    // the sole source for the instruction list.
    unit.m_compiledNetworks.clear();
    if (!unit.GenerateInstructionList()) {
        failure = "compile error " + std::to_string(unit.m_nErrorCode) + " at row " +
                  std::to_string(unit.m_nFaultRow) + ", column " + std::to_string(unit.m_nFaultColumn);
        return {};
    }
    Texts result;
    // Only the texts are compared; anything else an instruction line carries is left out of the
    // result.
    for (const IlLine& line : unit.m_lines)
        result.push_back(line.text);
    return result;
}

void ExpectRoundTrip(const Texts& texts, int32_t sfc = 0)
{
    std::string failure;
    // RoundTrip runs before the message is streamed, so `failure` is filled by then. A failed step
    // returns an empty list, which differs from any non-empty program; when the lines merely
    // differ, the reason stays empty and gtest prints both lists.
    EXPECT_EQ(RoundTrip(texts, failure, sfc), texts) << failure << "\n" << ::testing::PrintToString(texts);
}

// --- The programs of the compiler's statements ------------------------------

const Texts kCompiledPrograms[] = {
    {"LD X000", "AND X001", "OUT Y000"},
    {"LD X000", "OR X001", "OUT Y000"},
    {"LD X000", "OR X001", "AND X002", "OUT Y000"},
    {"LD X000", "AND X001", "OR X002", "OUT Y000"},
    {"LD X000", "LD X001", "OR X002", "ANB", "OUT Y000"},
    {"LD X000", "AND X001", "LD X002", "AND X003", "ORB", "OUT Y000"},
    {"LD X000", "OR X002", "AND X001", "LD X003", "AND X004", "ORB", "OUT Y000"},
    {"LD X000", "OUT Y000", "OUT Y001"},
    {"LD X000", "MPS", "AND X001", "OUT Y000", "MPP", "AND X002", "OUT Y001"},
    {"LD X000", "MPS", "AND X001", "OUT Y000", "MRD", "AND X002", "OUT Y001", "MPP", "AND X003", "OUT Y002"},
    {"LD X000", "OUT Y000", "AND X001", "OUT Y001"},
    {"LD X000", "OUT Y000", "OUT Y001", "AND X001", "OUT Y002"},
    {"LD X000", "MPS", "AND X001", "OUT Y000", "MPP", "OUT Y001", "AND X002", "OUT Y002"},
    {"LD X000", "MPS", "AND X001", "OUT Y000", "MRD", "OUT Y001", "AND X002", "OUT Y002", "MPP", "AND X003",
     "OUT Y003"},
    {"LD X000", "OR X001", "MPS", "AND X002", "OUT Y000", "MPP", "AND X003", "OUT Y001"},
    {"LD X000", "MPS", "AND X001", "OUT Y000", "MPP", "LD X002", "OR X003", "ANB", "OUT Y001"},
    {"LD X000", "MPS", "AND X001", "MPS", "AND X002", "OUT Y000", "MPP", "AND X003", "OUT Y001", "MPP", "AND X004",
     "OUT Y002"},
    {"LDI X000", "ANDP X001", "ANDF X002", "OUT Y000"},
    {"LDI X000", "ORP X001", "ORF X002", "OUT Y000"},
    {"LD>= D0 K10", "OUT Y000"},
    {"LD X000", "DAND>= D0 D2", "OUT Y000"},
    {"LD X000", "INV", "OUT Y000"},
    {"LD X000", "OUTI Y000"},
    {"LD X000", "OUT Y000", "<lamp"},
    {"LD X000", "ASC AB<CD    D100", "<lamp"},
    {"LD X000", "MOV K12345678 D0"},
    {"END"},
    {"STL S0", "OUT Y000"},
    {"* A", "* B", "P3", "LD X000", "OUT Y000"},
    {"P0", "LD X000", "OUT Y000", "<lamp"},
    {"LD X000", "OUT Y000", "LD X001", "OUT Y001"},
    {"LD X000", "OR X001", "OUT Y000", "LD X002", "OUT Y001"},
    {"LD X000", "MOV D1 D2", "LD X001", "MOV D100 D2", "LD X000", "OUT Y000"},
    {"LD X000", "MATH D10=(D0+D2)*D4"},
    {"LD X000", "DMATHP D10= (D0+D2)*D4"},
    {"* heading", "P7"},
    {"LD X000", "OUT Y000", "LD X001", "OR X002", "ANB", "OUT Y001"},
    {"LD X000", "OUT Y000", "MPS", "AND X001", "OUT Y001", "MPP", "AND X002", "OUT Y002"},
    {"LD X000", "OUT Y000", "AND X001", "OUT Y001", "AND X002", "OUT Y002"},
    {"LD X000", "MOV K10 D0", "AND X001", "OUT Y001"},
};

TEST(RoundTrip, ProgramsTheCompilerWrites)
{
    for (const Texts& program : kCompiledPrograms)
        ExpectRoundTrip(program);
}

TEST(RoundTrip, ProgramsOfSeveralRungs)
{
    // Joins the programs into one, which also tests where one network ends and the next begins.
    // The lone END is skipped, because it has to come once, as the last line.
    Texts program;
    for (const Texts& rungs : kCompiledPrograms) {
        if (rungs.front() != "END")
            program.insert(program.end(), rungs.begin(), rungs.end());
    }
    // FEND closes the main program, and a subroutine follows from its label to SRET. P10 is not
    // used by the programs above, so the label stays unique.
    program.push_back("FEND");
    program.push_back("P10");
    program.push_back("LD M8000");
    program.push_back("OUT T0 K10");
    program.push_back("SRET");
    program.push_back("END");
    ExpectRoundTrip(program);
}

// --- A generated corpus -----------------------------------------------------

// Conditions as the compiler writes them: a series continues with AND and
// a parallel with OR where the next part is a single contact, and with a
// block of its own joined by ANB or ORB where it is not.
class RungWriter {
public:
    // The same seed repeats the same programs with a given standard library. The results of
    // uniform_int_distribution are not fixed by the C++ standard, so another library may yield a
    // different corpus.
    explicit RungWriter(uint32_t seed) : m_random(seed) {}

    // One to four rungs, some headed by a line comment or a label.
    Texts Program()
    {
        Texts lines;
        for (int32_t n = 0, rungs = 1 + Pick(4); n < rungs; ++n) {
            // The order matters: comment first, then label, then the condition. Both use the rung
            // index n, so labels within one program do not repeat.
            const bool commented = Pick(6) == 0;
            if (commented)
                lines.push_back("* rung " + std::to_string(n));
            const bool labelled = Pick(8) == 0;
            if (labelled)
                lines.push_back("P" + std::to_string(n));
            // The depth is 0 to 3, where 0 is a single contact, and the outermost block is a
            // series or a parallel with equal chance.
            Condition(lines, Pick(4), Pick(2) == 0);
            Outputs(lines);
        }
        return lines;
    }

private:
    // Gives 0 to n - 1, both included. n must be at least 1, or the distribution would get a range
    // that ends before it begins.
    int32_t Pick(int32_t n) { return std::uniform_int_distribution<int32_t>(0, n - 1)(m_random); }

    std::string Contact(const char* form)
    {
        static const char* const kPrefixes[] = {"", "I", "P", "F"};
        // Three contacts in five are plain; the rest are split evenly between the I, P and F
        // forms.
        const int32_t kind = Pick(5) < 3 ? 0 : 1 + Pick(3);
        // One contact in twelve becomes a comparison such as "LD>= D4 K150", and the form drawn
        // above is then ignored.
        if (Pick(12) == 0)
            return std::string(form) + (Pick(2) ? ">= D" : "= D") + std::to_string(Pick(10)) + " K" +
                   std::to_string(Pick(200));
        std::string mnemonic = form;
        // Despite its name, the table holds endings: "LD" and "I" make LDI, "OR" and "P" make ORP.
        // The inverted AND is the exception, being written ANI and not ANDI.
        if (kind != 0)
            mnemonic = std::string(form) == "AND" && kind == 1 ? "ANI" : mnemonic + kPrefixes[kind];
        return mnemonic + " " + Element();
    }

    std::string Element()
    {
        const char letter = "XMY"[Pick(3)];
        const int32_t number = Pick(64);
        if (letter == 'M')
            return "M" + std::to_string(number);
        // X and Y are numbered in octal, M in decimal. A drawn 8 becomes X010 and the highest, 63,
        // becomes X077, while M keeps 63 as it is.
        char octal[8];
        std::snprintf(octal, sizeof octal, "%c%03o", letter, number);
        return octal;
    }

    // A block that starts with a load. depth 0 is a single contact.
    void Condition(Texts& lines, int32_t depth, bool series)
    {
        if (depth == 0) {
            lines.push_back(Contact("LD"));
            return;
        }
        const int32_t parts = 2 + Pick(2);
        for (int32_t k = 0; k < parts; ++k) {
            // About half of the parts are blocks one level shallower and the rest single contacts.
            // At depth 1 both choices give 0, so such a block holds contacts only.
            const int32_t sub = Pick(2) == 0 ? depth - 1 : 0;
            // The first part must open the block with a load, so even a single contact goes
            // through Condition there. Later single contacts join directly with AND or OR.
            if (sub == 0 && k > 0) {
                lines.push_back(Contact(series ? "AND" : "OR"));
                continue;
            }
            // The nested block gets the opposite connection. A series directly inside a series is
            // the same circuit as one longer series, so its ANB would not come back. A contact
            // followed by a parallel pair gives LD, LD, OR, ANB.
            Condition(lines, sub, !series);
            if (k > 0)
                lines.push_back(series ? "ANB" : "ORB");
        }
    }

    void Outputs(Texts& lines)
    {
        const int32_t form = Pick(4);
        if (form == 0) {
            Output(lines);
        } else if (form == 1) {
            lines.push_back("MOV K" + std::to_string(Pick(100000)) + " D" + std::to_string(Pick(100)));
        } else if (form == 2) {
            for (int32_t k = 0, n = 2 + Pick(2); k < n; ++k)
                Output(lines);
        } else {
            // Branches, each a series of contacts (the first perhaps a
            // parallel block) and an output.
            const int32_t branches = 2 + Pick(2);
            for (int32_t k = 0; k < branches; ++k) {
                // Two branches give MPS and MPP; three give MPS, MRD and MPP. The last one must be
                // MPP so that the stored result is taken off the stack.
                lines.push_back(k == 0 ? "MPS" : k + 1 == branches ? "MPP" : "MRD");
                if (Pick(4) == 0) {
                    // Depth 1 without series is a parallel of two or three contacts opened by its
                    // own load, which is why ANB has to join it to the branch.
                    Condition(lines, 1, false);
                    lines.push_back("ANB");
                }
                // Each branch has at least one contact before its output. An output standing
                // directly at the branch point is written without a stack instruction when it
                // comes first, as in the fixed programs above, so MPS would not come back.
                for (int32_t c = 0, n = 1 + Pick(2); c < n; ++c)
                    lines.push_back(Contact("AND"));
                Output(lines);
            }
        }
    }

    void Output(Texts& lines)
    {
        // The last digit stays within 0 to 7, so the coils are the valid octal numbers Y000 to
        // Y007 and Y010 to Y017.
        const std::string coil = "Y" + std::string(Pick(2) ? "00" : "01") + std::to_string(Pick(8));
        lines.push_back((Pick(4) == 0 ? "SET " : "OUT ") + coil);
        if (Pick(6) == 0)
            lines.push_back("<" + coil + " on");
    }

    // One engine feeds all the draws, so adding, removing or reordering a single Pick changes the
    // programs that follow it.
    std::mt19937 m_random;
};

TEST(RoundTrip, GeneratedPrograms)
{
    RungWriter writer(20240611);
    int32_t failures = 0;
    // Stops after five failures, since one fault tends to hit many programs. The writer is not
    // reseeded between programs, so program n depends on the ones generated before it.
    for (int32_t n = 0; n < 400 && failures < 5; ++n) {
        const Texts rung = writer.Program();
        std::string failure;
        const Texts result = RoundTrip(rung, failure);
        if (result != rung) {
            ++failures;
            ADD_FAILURE() << failure << "\n  in:  " << ::testing::PrintToString(rung)
                          << "\n  out: " << ::testing::PrintToString(result);
        }
    }
}

}  // namespace
