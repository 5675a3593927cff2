#pragma once
// An instruction list of the largest capacity, 16000 steps, in the forms
// the compiler writes, for the conversion benchmarks.

#include "program/BooleanParser.h"
#include "program/PlcProgram.h"

#include <cstdint>
#include <string>

inline constexpr int kProgramSteps = 16000;

inline std::string Numbered(const char* prefix, int number)
{
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

// Rungs in the forms the compiler writes: series and parallel contacts, a
// parallel block, branches through MPS, MRD and MPP, comparisons, a move
// and commented coils, until the lines hold kProgramSteps steps as the
// codec counts them.
inline IlLines LargeProgram(int64_t programSteps = kProgramSteps)
{
    const CBooleanParser& parser = *CBooleanParser::GetInstance();
    IlLines lines;
    int64_t steps = 0;
    auto add = [&](const std::string& text) {
        const int32_t count = parser.GetStepCount(text);
        lines.push_back(IlLine{count, kIlInstruction, text, 0});
        steps += count;
    };
    auto comment = [&](int32_t kind, const std::string& text) {
        lines.push_back(IlLine{kIlCommentSteps, kind, text, 0});
    };
    for (int n = 0; steps < programSteps; ++n) {
        const std::string m = Numbered("M", n % 7000);
        comment(kIlLineComment, Numbered("* rung ", n));
        add(Numbered("LD X00", n % 8));
        add("AND " + m);
        add(Numbered("OR M", (n + 1) % 7000));
        add("ANI X010");
        add(Numbered("OUT Y00", n % 8));
        comment(kIlOutputComment, Numbered("<lamp ", n));
        add("LD " + m);
        add("LD X011");
        add("OR X012");
        add("ANB");
        add("MPS");
        add("AND X013");
        add("OUT Y010");
        add("MRD");
        add(Numbered("AND>= D", n % 8000) + " K100");
        add("OUT Y011");
        add("MPP");
        add("ANDP X014");
        add(Numbered("MOV K", n) + Numbered(" D", n % 8000));
    }
    add("END");
    return lines;
}

