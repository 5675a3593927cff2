#pragma once
// Small programs for the checker tests, written as one text a line:
// "; ..." is a line comment, "! ..." a statement that failed validation.

#include "program/BooleanChecker.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string_view>
#include <vector>

inline void PrintTo(const IlError& error, std::ostream* os)
{
    *os << "(" << error.code << ", " << error.line << ")";
}

namespace checker_test {

using Errors = std::vector<IlError>;
using Program = std::vector<std::string_view>;
using Rule = void (CBooleanChecker::*)();

inline IlLines Unit(const Program& program)
{
    IlLines lines;
    for (std::string_view text : program) {
        IlLine line;
        if (text.starts_with("! ")) {
            line.error = 1;
            text.remove_prefix(2);
        }
        if (text.starts_with("; ")) {
            line.kind = kIlLineComment;
            text.remove_prefix(2);
        } else {
            line.steps = 1;
        }
        line.text = std::string(text);
        lines.push_back(line);
    }
    return lines;
}

// Runs the given rules, in order, on one checker, after the target lists.
inline Errors RunRules(std::initializer_list<Rule> rules, const Program& program)
{
    const IlLines lines = Unit(program);
    CBooleanChecker checker;
    checker.m_pLines = &lines;
    checker.CollectCallTargets();
    checker.CollectJumpTargets();
    for (Rule rule : rules)
        (checker.*rule)();
    return checker.m_errors;
}

inline Errors RunRule(Rule rule, const Program& program)
{
    return RunRules({rule}, program);
}

inline Errors CheckAll(const Program& program)
{
    const IlLines lines = Unit(program);
    CBooleanChecker checker;
    checker.m_pLines = &lines;
    checker.CheckAll();
    return checker.m_errors;
}

// A program and what one rule reports on it.
struct RuleCase {
    const char* name;
    Program program;
    Errors expected;
};

inline void ExpectRule(Rule rule, const std::vector<RuleCase>& cases)
{
    for (const RuleCase& c : cases)
        EXPECT_EQ(RunRule(rule, c.program), c.expected) << c.name;
}

// `count` copies of a statement.
inline Program Repeat(std::string_view text, size_t count)
{
    return Program(count, text);
}

inline Program Join(std::initializer_list<Program> parts)
{
    Program joined;
    for (const Program& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

} // namespace checker_test
