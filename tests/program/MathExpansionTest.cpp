#include "program/MathExpansion.h"

#include <gtest/gtest.h>

namespace {

using Parts = std::vector<std::string>;

Parts Expand(const std::string& statement, int32_t top = kMathRegisterTop)
{
    Parts parts;
    ExpandMathStatement(statement, parts, top);
    return parts;
}

TEST(ExpandMathStatement, FramesArithmeticBetweenNops)
{
    struct Case { const char* statement; Parts parts; };
    const Case cases[] = {
        // The destination keeps the blank that stood before the "=".
        {"MATH D10 = D0+D2", {"NOP", "ADD D0 D2 D10 ", "NOP"}},
        // The product is named D7997 (D7997, D7998) until the destination replaces it.
        {"MATH D10=(D0+D2)*D4", {"NOP", "ADD D0 D2 D7999", "MUL D7999 D4 D10", "NOP"}},
        {"DMATH D20=D0*D2-D4", {"NOP", "DMUL D0 D2 D7996", "DSUB D7996 D4 D20", "NOP"}},
        {"MATH D10=D0/D2", {"NOP", "DIV D0 D2 D10", "NOP"}},
        {"DEMATH D30=SIN(D0)", {"NOP", "DSIN D0 D30", "NOP"}},
        {"DEMATHP D30=SIN(D0)", {"NOP", "DSINP D0 D30", "NOP"}},
        {"MATHP D1=D2+D3", {"NOP", "ADDP D2 D3 D1", "NOP"}},
        {"DMATHP D1=D2+D3", {"NOP", "DADDP D2 D3 D1", "NOP"}},
        {"DEMATH D0=D2*E1.5", {"NOP", "DEMUL D2 E1.5 D0", "NOP"}},
        // Left to right among equals; products before sums.
        {"MATH D9=D0-D2-D4", {"NOP", "SUB D0 D2 D7999", "SUB D7999 D4 D9", "NOP"}},
        {"MATH D9=D0+D2*D4", {"NOP", "MUL D2 D4 D7998", "ADD D0 D7998 D9", "NOP"}},
        {"MATH D9=(D0+D2)*(D4-D6)",
         {"NOP", "ADD D0 D2 D7999", "SUB D4 D6 D7998", "MUL D7999 D7998 D9", "NOP"}},
        {"DEMATH D9=COS(D0+D2)", {"NOP", "DEADD D0 D2 D7998", "DCOS D7998 D9", "NOP"}},
        {"DEMATH D9=ATAN(D0)*K2", {"NOP", "DATAN D0 D7998", "DEMUL D7998 K2 D9", "NOP"}},
        // A group with no operator and no function loses its parentheses.
        {"DEMATH D9=(D4)+D2", {"NOP", "DEADD D4 D2 D9", "NOP"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.statement), c.parts) << c.statement;
    }
}

TEST(ExpandMathStatement, JqxLineCountsDownFromD511)
{
    EXPECT_EQ(Expand("MATH D10=(D0+D2)*D4", kMathRegisterTopJqx),
              (Parts{"NOP", "ADD D0 D2 D511", "MUL D511 D4 D10", "NOP"}));
    EXPECT_EQ(Expand("DMATH D20=(D0+D2)*D4", kMathRegisterTopJqx),
              (Parts{"NOP", "DADD D0 D2 D510", "DMUL D510 D4 D20", "NOP"}));
    // Only the whole register is the result: D5110 is a user's operand.
    EXPECT_EQ(Expand("MATH D1=D5110+D2", kMathRegisterTopJqx), (Parts{"NOP", "ADD D5110 D2 D1", "NOP"}));
}

TEST(ExpandMathStatement, AppendsToTheList)
{
    Parts parts{"LD X000"};
    ExpandMathStatement("MATH D1=D2+D3", parts);
    EXPECT_EQ(parts, (Parts{"LD X000", "NOP", "ADD D2 D3 D1", "NOP"}));
}

TEST(ExpandMathStatement, IrreducibleExpressionsEndWithoutParts)
{
    // Each of these has an operator or function name that no step can take
    // away; the expansion must still end.
    for (const char* statement : {"MATH D9=(D4)+D2", "DEMATH D9=SIN D0", "DEMATH D9=SIN(D0+D2", "MATH D9=+",
                                  "DEMATH D9=SI(N)"}) {
        const Parts parts = Expand(statement);
        for (const std::string& part : parts) {
            EXPECT_NE(part, "") << statement;
        }
        EXPECT_TRUE(parts.empty() || parts.back() == "NOP") << statement;
    }
    EXPECT_TRUE(Expand("MATH D9=(D4)+D2").empty());
    EXPECT_TRUE(Expand("DEMATH D9=SIN D0").empty());
}

TEST(ExpandMathStatement, BareOperandGivesAnEmptyPart)
{
    // Nothing to compute: the empty part makes the statement unencodable.
    EXPECT_EQ(Expand("MATH D0 = D1"), (Parts{"NOP", "", "NOP"}));
    EXPECT_EQ(Expand("MATH D0"), (Parts{"NOP", "", "NOP"}));
}

TEST(ExpandMathStatement, RunsOutOfRegistersWithoutHanging)
{
    std::string statement = "DMATH D0=D1";
    for (int i = 0; i < 2100; ++i) {
        statement += "*D1";
    }
    EXPECT_TRUE(Expand(statement).empty());
}

TEST(MathFamily, FlagsAndMembership)
{
    struct Case { const char* mnemonic; bool d, p, e; };
    for (const Case c : {Case{"MATH", 0, 0, 0}, Case{"MATHP", 0, 1, 0}, Case{"DMATH", 1, 0, 0},
                         Case{"DMATHP", 1, 1, 0}, Case{"DEMATH", 1, 0, 1}, Case{"DEMATHP", 1, 1, 1},
                         Case{"math", 0, 0, 0}, Case{"ADD", 0, 0, 0}}) {
        const MathFlags flags = MathFlagsOf(c.mnemonic);
        EXPECT_EQ(flags.doubleWord, c.d) << c.mnemonic;
        EXPECT_EQ(flags.pulse, c.p) << c.mnemonic;
        EXPECT_EQ(flags.real, c.e) << c.mnemonic;
    }
    EXPECT_TRUE(IsMathStatement("DEMATHP D0=SIN(D1)"));
    EXPECT_FALSE(IsMathStatement("MATH"));
    EXPECT_FALSE(IsMathStatement("math D0=D1+D2"));
    EXPECT_FALSE(IsMathStatement("MATHX D0=D1+D2"));
}

} // namespace
