/*
 * Supplies step-ladder tests with programs as lists of statement texts, some written out and some
 * generated from a fixed seed. Corpus() gives each written program the number of chart blocks to
 * expect, and GeneratedProgramsWithSections() gives each generated one its number of sections, so
 * a conversion's block count can be checked for both. ToLines() turns the texts into IL lines, and
 * Statements() goes back from IL lines to texts without the comments. The functions keep no
 * changing state of their own and can be called in any order.
 */
#pragma once
// Step-ladder programs in the form the decoder writes them, and programs
// generated from the same shapes. Comment lines carry their mark: ";" an
// element comment, "<" an output comment, "*" a line comment.

#include <random>
#include <string>
#include <vector>

#include "ladder/LadderProgram.h"
#include "program/BooleanParser.h"
#include "program/PlcProgram.h"

namespace sfccorpus {

// One written program with its expected result. Each run from an initial step to its RET counts as
// one chart: "two initial steps" has two such runs and expects 2, however many plain lines stand
// around them.
struct CorpusProgram {
    const char* name;
    std::vector<std::string> lines;
    int32_t charts;  // chart blocks the conversion makes
};

// Builds IL lines in the order of the texts. The kind found from the text decides the step count:
// an instruction gets the parser's count, a comment line the fixed kIlCommentSteps. The text keeps
// its comment mark.
inline IlLines ToLines(const std::vector<std::string>& texts)
{
    IlLines lines;
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    for (const std::string& text : texts) {
        const int32_t kind = GetLadderLineKind(text);
        lines.push_back({kind == kIlInstruction ? parser->GetStepCount(text) : kIlCommentSteps, kind, text, 0});
    }
    return lines;
}

// Reduces a program to its instructions, so two lists compare equal even if their comments differ.
// From "OUT Y000", "<lamp", "LD X001" the result is "OUT Y000", "LD X001".
inline std::vector<std::string> Statements(const IlLines& lines)
{
    std::vector<std::string> statements;
    for (const IlLine& line : lines)
        if (line.IsInstruction())
            statements.push_back(line.text);
    return statements;
}

inline const std::vector<CorpusProgram>& Corpus()
{
    // Built on the first call and kept until the program exits, so callers may hold references to
    // its entries.
    static const std::vector<CorpusProgram> programs = {
        {"example",
         {"STL S0", "LD X000", "SET S20", "STL S20", "LD X002", "OUT Y000", "LD X001", "OUT S0", "RET"},
         1},
        {"sequence with lines around it",
         {"LD M8002", "SET S0", "STL S0", "OUT Y000", "LD X000", "SET S20", "STL S20", "OUT Y001", "LD X001",
          "SET S21", "STL S21", "OUT Y002", "LD X002", "AND X003", "OUT S0", "RET", "LD X010", "OUT Y010", "END"},
         1},
        {"selection divergence and convergence",
         {"STL S0", "LD X000", "SET S20", "LD X001", "SET S30", "STL S20", "OUT Y000", "LD X002", "SET S40",
          "STL S30", "OUT Y001", "LD X003", "SET S40", "STL S40", "OUT Y002", "LD X004", "OUT S0", "RET"},
         1},
        {"parallel divergence and convergence",
         {"STL S0", "LD X000", "SET S20", "SET S30", "STL S20", "OUT Y000", "STL S30", "OUT Y001", "STL S20",
          "STL S30", "LD X001", "SET S40", "STL S40", "OUT Y002", "LD X002", "OUT S0", "RET"},
         1},
        {"jumps and ends",
         {"STL S0", "LD X000", "SET S20", "STL S20", "OUT Y001", "LD X001", "SET S21", "LD X002", "OUT S0",
          "STL S21", "OUT Y002", "LD X003", "RST S21", "RET"},
         1},
        {"two initial steps",
         {"STL S0", "LD X000", "SET S20", "STL S20", "OUT Y000", "LD X001", "OUT S0", "RET", "LD X005", "OUT Y005",
          "STL S1", "LD X010", "SET S30", "STL S30", "OUT Y010", "LD X011", "OUT S1", "RET"},
         2},
        {"selection in a parallel leg",
         {"STL S0",  "LD X000", "SET S20", "SET S30", "STL S20", "LD X001", "SET S21", "LD X002", "SET S22",
          "STL S21", "OUT Y001", "LD X003", "SET S23", "STL S22", "OUT Y002", "LD X004", "SET S23", "STL S23",
          "OUT Y003", "STL S30", "OUT Y004", "STL S23", "STL S30", "LD X005", "SET S40", "STL S40", "OUT Y005",
          "LD X006", "OUT S0", "RET"},
         1},
        {"selection in the right parallel leg",
         {"STL S0",  "LD X000", "SET S20", "SET S30", "STL S30", "OUT Y004", "LD X001", "SET S31", "LD X002",
          "SET S32", "STL S31", "OUT Y001", "LD X003", "SET S33", "STL S32", "OUT Y002", "LD X004", "SET S33",
          "STL S20", "OUT Y000", "STL S33", "OUT Y003", "STL S20", "STL S33", "LD X005", "SET S40", "STL S40",
          "OUT Y005", "LD X006", "OUT S0", "RET"},
         1},
        {"parallel in a selection leg",
         {"STL S0",  "LD X000", "SET S20", "LD X004", "SET S30", "STL S20", "LD X001", "SET S21", "SET S22",
          "STL S21", "OUT Y001", "STL S22", "OUT Y002", "STL S21", "STL S22", "LD X002", "SET S23", "STL S23",
          "OUT Y003", "LD X003", "SET S40", "STL S30", "OUT Y004", "LD X005", "SET S40", "STL S40", "OUT Y005",
          "LD X006", "OUT S0", "RET"},
         1},
        {"comments around RET",
         {"LD M8002", "SET S0", "STL S0", "LD X000", "SET S20", "STL S20", "OUT Y000", "<lamp", "LD X001",
          "OUT S0", ";back to the start", "RET", "<end of the steps", "LD X020", "OUT Y020"},
         1},
    };
    return programs;
}

// A section of `steps` steps in a row from the initial step, with a
// selection or parallel divergence of `legs` legs in its middle that
// converges again, and a jump back; each program a few such sections with
// plain lines between.
inline std::vector<std::string> GeneratedSection(int32_t initial, int32_t base, int32_t steps, int32_t legs,
                                                 bool parallel)
{
    // With initial 0, base 20, steps 2, legs 2 and parallel set, S20 and S21 run in a row, S21
    // diverges to S22 and S23, and these join in S24, which jumps back to S0. The steps used are
    // base to base + steps + legs.
    std::vector<std::string> lines;
    int32_t input = 0;
    // Each condition takes the next input, going round X100 to X107. The remainder keeps the last
    // digit between 0 and 7.
    const auto condition = [&] { lines.push_back("LD X" + std::to_string(100 + (input++ % 8))); };
    // The output follows from the step number: step 21 gives Y105, since 21 % 8 is 5.
    const auto action = [&](int32_t step) { lines.push_back("OUT Y" + std::to_string(100 + step % 8)); };
    const auto stl = [&](int32_t step) { lines.push_back("STL S" + std::to_string(step)); };
    const auto set = [&](int32_t step) { lines.push_back("SET S" + std::to_string(step)); };
    stl(initial);
    condition();
    set(base);
    int32_t step = base;
    // Runs steps - 1 times, because the last step of the row is left for the divergence. With
    // steps = 1 it doesn't run and `base` itself diverges.
    for (int32_t i = 1; i < steps; ++i) {
        stl(step);
        action(step);
        condition();
        set(step + 1);
        ++step;
    }
    // The divergence from `step` to legs of one step each.
    stl(step);
    action(step);
    const int32_t first = step + 1;
    if (parallel)
        condition();
    // A parallel divergence has a single condition ahead of all its SETs, so the legs start
    // together. A selection puts a condition before each SET, so each leg has its own.
    for (int32_t leg = 0; leg < legs; ++leg) {
        if (!parallel)
            condition();
        set(first + leg);
    }
    // The legs take the numbers first to first + legs - 1, so the step where they meet is the next
    // free one.
    const int32_t joined = first + legs;
    if (parallel) {
        for (int32_t leg = 0; leg < legs; ++leg) {
            stl(first + leg);
            action(first + leg);
        }
        // The legs' STL lines are repeated directly after one another, with one condition and one
        // SET behind them: this is the form of a parallel join. In a selection each leg sets the
        // joined step on a condition of its own instead.
        for (int32_t leg = 0; leg < legs; ++leg)
            stl(first + leg);
        condition();
        set(joined);
    } else {
        for (int32_t leg = 0; leg < legs; ++leg) {
            stl(first + leg);
            action(first + leg);
            condition();
            set(joined);
        }
    }
    stl(joined);
    action(joined);
    condition();
    // The way back to the initial step is written as OUT, where moves to a following step use SET,
    // as in the written programs.
    lines.push_back("OUT S" + std::to_string(initial));
    lines.push_back("RET");
    return lines;
}

// A generated program together with the block count a test can hold a conversion to.
struct GeneratedProgram {
    std::vector<std::string> lines;
    int32_t sections;  // each a chart block of the conversion
};

inline std::vector<GeneratedProgram> GeneratedProgramsWithSections()
{
    std::vector<GeneratedProgram> programs;
    // The fixed seed gives the same sequence of random numbers on each run, so a failing program
    // can be produced again.
    std::mt19937 random(50);
    for (int32_t n = 0; n < 12; ++n) {
        std::vector<std::string> lines{"LD M8002", "SET S0"};
        const int32_t sections = 1 + static_cast<int32_t>(random() % 3);
        for (int32_t s = 0; s < sections; ++s) {
            // Rows have 1 to 3 steps and divergences 2 to 4 legs, so a section ends at base + 7 at
            // most. With bases 100 apart, section 0 stays within S20 to S27 and section 1 within
            // S120 to S127, and no step is used twice.
            const auto section =
                GeneratedSection(s, 20 + 100 * s, 1 + static_cast<int32_t>(random() % 3),
                                 2 + static_cast<int32_t>(random() % 3), random() % 2 == 0);
            lines.insert(lines.end(), section.begin(), section.end());
            // About half of the sections are followed by plain lines, so programs occur both with
            // sections directly in a row and with ordinary ladder between them. These lines use
            // X000 to X002, apart from the sections' own inputs.
            if (random() % 2 == 0) {
                lines.push_back("LD X00" + std::to_string(s));
                lines.push_back("OUT M" + std::to_string(s));
            }
        }
        lines.push_back("END");
        programs.push_back({std::move(lines), sections});
    }
    return programs;
}

inline std::vector<std::vector<std::string>> GeneratedPrograms()
{
    std::vector<std::vector<std::string>> programs;
    // The same programs in the same order, without the section counts. The returned vector lives
    // as long as the loop, so its lines can be moved out instead of copied.
    for (GeneratedProgram& program : GeneratedProgramsWithSections())
        programs.push_back(std::move(program.lines));
    return programs;
}

} // namespace sfccorpus
