#pragma once
// MATH statements: the PLC has no instruction for a whole expression, so
// MATH D10=(D0+D2)*D4 is written as ordinary arithmetic between two NOP
// statements, with intermediate results in data registers counted down from
// a fixed top. The NOP frame lets a program read back from the PLC be folded
// into the MATH statement again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The register counter's start: intermediate results take D7999 downwards,
// or D511 downwards on the JQX model line.
inline constexpr int32_t kMathRegisterTop = 8000;
inline constexpr int32_t kMathRegisterTopJqx = 512;

struct MathFlags {
    bool doubleWord = false;
    bool pulse = false;
    bool real = false;
};

// Flags of MATH, MATHP, DMATH, DMATHP, DEMATH and DEMATHP; every other
// mnemonic gives all three off.
MathFlags MathFlagsOf(const std::string& mnemonic);

// True for exactly the six MATH mnemonics.
bool IsMathMnemonic(std::string_view mnemonic);

// True when the text before the statement's first blank is exactly one of
// the six MATH mnemonics (a statement without a blank never is).
bool IsMathStatement(std::string_view statement);

// One reduction step on `expression`: reduces its innermost group (or its
// first function call), writes the statement that does it into `statement`
// (empty when the step produced none) and rewrites the expression with the
// result register. `counter` is lowered for every register taken. Returns
// true while operators or functions remain.
bool ParseMathExpression(std::string& expression, std::string& statement, int32_t& counter,
                         const MathFlags& flags);

// Appends the expansion of a MATH-family statement to `parts`: "NOP", the
// arithmetic statements in the order they run, "NOP". The last statement
// writes the destination. An expression that cannot be reduced to its end
// appends nothing, so that the statement does not encode.
void ExpandMathStatement(const std::string& statement, std::vector<std::string>& parts,
                         int32_t registerTop = kMathRegisterTop);
