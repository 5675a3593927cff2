/*
 * Turns a MATH-family statement into single arithmetic and function statements.
 * ExpandMathStatement splits off the mnemonic and the destination, then calls ParseMathExpression
 * until no operator or function name is left. Each call works on the innermost group, yields at
 * most one statement and puts the result register where the reduced part stood. The expression and
 * the falling register counter carry the state from step to step, and at the end the destination
 * replaces the last register taken.
 */
#include "program/MathExpansion.h"

#include "program/TextHelpers.h"

#include <array>
#include <string_view>

namespace {

constexpr std::string_view kOperandBounds = "()*+-/";
constexpr std::string_view kFunctionNameBounds = "(*+-/";
constexpr std::array<std::string_view, 6> kFunctions = {"SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN"};
// What keeps the reduction going: an operator or a function name.
constexpr std::array<std::string_view, 10> kStillToReduce = {"+",    "-",    "*",   "/",   "ASIN",
                                                             "ACOS", "ATAN", "SIN", "COS", "TAN"};

struct MathMnemonic {
    std::string_view mnemonic;
    MathFlags flags;
};

// The flags stand in the order doubleWord, pulse, real. The real forms are double word too, so
// TakeRegister gives their results two registers.
constexpr std::array<MathMnemonic, 6> kMathMnemonics = {{
    {"MATH", {false, false, false}},
    {"MATHP", {false, true, false}},
    {"DMATH", {true, false, false}},
    {"DMATHP", {true, true, false}},
    {"DEMATH", {true, false, true}},
    {"DEMATHP", {true, true, true}},
}};

const MathMnemonic* FindMathMnemonic(std::string_view mnemonic)
{
    for (const MathMnemonic& row : kMathMnemonics) {
        if (mnemonic == row.mnemonic) {
            return &row;
        }
    }
    return nullptr;
}

// ADD, ADDP, DADD, DADDP, DEADD, DEADDP and the same for SUB, MUL, DIV.
std::string OperationName(std::string_view base, const MathFlags& flags)
{
    std::string name(base);
    if (flags.pulse) {
        name += 'P';
    }
    // The E goes in before the D, so that the D ends up in front: DIV with all three flags becomes
    // DIVP, EDIVP, then DEDIVP.
    if (flags.real) {
        name.insert(0, 1, 'E');
    }
    if (flags.doubleWord) {
        name.insert(0, 1, 'D');
    }
    return name;
}

// Lowers the counter first and names the register it then stands at. From 8000 a single word gets
// D7999; a double word gets D7998 and covers D7999 as well.
std::string TakeRegister(int32_t& counter, const MathFlags& flags)
{
    counter -= flags.doubleWord ? 2 : 1;
    return "D" + std::to_string(counter);
}

bool IsFunctionName(std::string_view name)
{
    for (std::string_view function : kFunctions) {
        if (name == function) {
            return true;
        }
    }
    return false;
}

bool HasMoreToReduce(const std::string& expression)
{
    for (std::string_view mark : kStillToReduce) {
        if (expression.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// ASCII only: the process locale, which the window layer sets, decides
// nothing here.
bool IsNameChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Replaces `reg` where it stands as a whole operand, so that D511 is never
// found inside D5110.
void ReplaceRegister(std::string& statement, const std::string& reg, const std::string& replacement)
{
    size_t pos = 0;
    while ((pos = statement.find(reg, pos)) != std::string::npos) {
        const size_t end = pos + reg.size();
        const bool whole = (pos == 0 || !IsNameChar(statement[pos - 1])) &&
                           (end == statement.size() || !IsNameChar(statement[end]));
        if (whole) {
            statement.replace(pos, reg.size(), replacement);
            // Goes on behind the inserted text. Without this, a destination equal to the register
            // would be found again for ever.
            pos += replacement.size();
        } else {
            pos = end;
        }
    }
}

struct Group {
    size_t open = std::string::npos;   // position of "(", npos when none
    size_t close = std::string::npos;  // position of ")", npos when none
    size_t begin = 0;                  // first character inside
    size_t end = 0;                    // one past the last character inside

    bool IsParenthesised() const { return open != std::string::npos && close != std::string::npos; }
};

// The innermost group: up to the first ")", from the "(" nearest before it.
Group FindInnermostGroup(const std::string& expression)
{
    Group group;
    for (size_t i = 0; i < expression.size(); ++i) {
        if (expression[i] == '(') {
            group.open = i;
        } else if (expression[i] == ')') {
            group.close = i;
            break;
        }
    }
    // A missing parenthesis lets the group reach to that end of the expression, so D0+D2 is one
    // group as a whole.
    group.begin = group.open == std::string::npos ? 0 : group.open + 1;
    group.end = group.close == std::string::npos ? expression.size() : group.close;
    return group;
}

// A "*" or "/" binds first, then a "+" or "-"; the first of its kind in the group.
size_t FindOperator(const std::string& expression, const Group& group)
{
    const std::string_view inside = std::string_view(expression).substr(group.begin, group.end - group.begin);
    size_t pos = inside.find_first_of("*/");
    if (pos == std::string_view::npos) {
        pos = inside.find_first_of("+-");
    }
    return pos == std::string_view::npos ? std::string::npos : group.begin + pos;
}

// Where the text before the "(" at `open` begins: behind the nearest operator or "(" to its left,
// else at 0. In D0+SIN(D2) the "(" is at 6 and the "+" at 2, which gives 3. An `open` of 0 is
// handled apart because open - 1 would wrap round and search the whole expression.
size_t FunctionNameBegin(const std::string& expression, size_t open)
{
    const size_t bound = open == 0 ? std::string::npos : expression.find_last_of(kFunctionNameBounds, open - 1);
    return bound == std::string::npos ? 0 : bound + 1;
}

// The name written right before the "(" at `open`, without blanks.
std::string FunctionNameBefore(const std::string& expression, size_t open)
{
    const size_t begin = FunctionNameBegin(expression, open);
    return std::string(TrimBlanks(std::string_view(expression).substr(begin, open - begin)));
}

// Writes the statement for the operator at `op`, whose operands reach to the nearest bound on
// either side, and puts the result register into the expression. `reg` is the register already
// taken for this step.
void ReduceOperation(std::string& expression, std::string& statement, int32_t& counter,
                     const MathFlags& flags, const Group& group, size_t op, std::string reg)
{
    const size_t leftBound = op == 0 ? std::string::npos : expression.find_last_of(kOperandBounds, op - 1);
    const size_t leftBegin = leftBound == std::string::npos ? 0 : leftBound + 1;
    const size_t rightBound = expression.find_first_of(kOperandBounds, op + 1);
    const size_t rightEnd = rightBound == std::string::npos ? expression.size() : rightBound;

    std::string_view base;
    switch (expression[op]) {
    case '+': base = "ADD"; break;
    case '-': base = "SUB"; break;
    case '*': base = "MUL"; break;
    default: base = "DIV"; break;
    }
    // The register taken before the call stays reserved above the new one. From 8000 a single-word
    // product is named D7998 with D7999 behind it, a double-word one D7996 with the three up to
    // D7999.
    if (expression[op] == '*' || expression[op] == '/') {
        // A product, or a quotient with its remainder, takes twice the room.
        reg = TakeRegister(counter, flags);
    }
    statement = OperationName(base, flags) + " " + expression.substr(leftBegin, op - leftBegin) + " " +
                expression.substr(op + 1, rightEnd - op - 1) + " " + reg;

    // An operation that fills its group takes the parentheses with it: (D0+D2)*D4 becomes
    // D7999*D4. In (D0+D2+D4) only the first sum is replaced, which leaves (D7999+D4).
    const bool fillsGroup = group.IsParenthesised() && leftBegin == group.begin && rightEnd == group.end;
    if (!fillsGroup || (flags.real && IsFunctionName(FunctionNameBefore(expression, group.open)))) {
        // A function's argument keeps its parentheses, so that the function
        // is applied to the result next.
        expression.replace(leftBegin, rightEnd - leftBegin, reg);
    } else if (group.open == 0 && group.close + 1 == expression.size()) {
        // Nothing stands outside the group, so the empty expression ends the reduction: (D0+D2) is
        // a single ADD.
        expression.clear();
    } else {
        expression.replace(group.open, group.close - group.open + 1, reg);
    }
}

// Handles a group without an operator in a real statement. SIN(D0) from 8000 gives DSIN D0 D7998,
// and D7998 takes the place of the whole call. A group with no function name before it only loses
// its parentheses, and the statement stays empty.
void ReduceFunction(std::string& expression, std::string& statement, const MathFlags& flags,
                    const Group& group, const std::string& reg)
{
    statement.clear();
    // With no parenthesis at all the expression is left unchanged; if a function name still stands
    // in it, ExpandMathStatement sees that nothing moved and gives up.
    if (group.open == std::string::npos) {
        if (group.close != std::string::npos) {
            expression.erase(group.close, 1);
        }
        return;
    }
    const size_t nameBegin = FunctionNameBegin(expression, group.open);
    const std::string name = FunctionNameBefore(expression, group.open);
    if (IsFunctionName(name)) {
        statement = "D" + name + (flags.pulse ? "P" : "") + " " +
                    expression.substr(group.begin, group.end - group.begin) + " " + reg;
        const size_t callEnd = group.close == std::string::npos ? expression.size() : group.close + 1;
        expression.replace(nameBegin, callEnd - nameBegin, reg);
        return;
    }
    // The ")" stands behind the "(", so erasing it first keeps group.open right.
    if (group.close != std::string::npos) {
        expression.erase(group.close, 1);
    }
    expression.erase(group.open, 1);
}

} // namespace

MathFlags MathFlagsOf(const std::string& mnemonic)
{
    const MathMnemonic* row = FindMathMnemonic(mnemonic);
    return row != nullptr ? row->flags : MathFlags{};
}

bool IsMathMnemonic(std::string_view mnemonic)
{
    return FindMathMnemonic(mnemonic) != nullptr;
}

bool IsMathStatement(std::string_view statement)
{
    // Every MATH mnemonic begins with M or D: most statements are told at
    // their first letter.
    if (statement.empty() || (statement[0] != 'M' && statement[0] != 'D')) {
        return false;
    }
    const size_t blank = statement.find(' ');
    return blank != std::string_view::npos && IsMathMnemonic(statement.substr(0, blank));
}

bool ParseMathExpression(std::string& expression, std::string& statement, int32_t& counter,
                         const MathFlags& flags)
{
    expression = std::string(TrimBlanks(expression));
    statement.clear();
    const Group group = FindInnermostGroup(expression);
    const size_t op = FindOperator(expression, group);
    // Taken before it is known whether the step needs a register, so a step that only drops
    // parentheses leaves a gap in the numbers. CPlcProgram::ExpandsToLines compares these numbers
    // with the program's lines, so another order of taking them would change which blocks fold.
    const std::string reg = TakeRegister(counter, flags);
    if (op != std::string::npos) {
        ReduceOperation(expression, statement, counter, flags, group, op, reg);
    } else if (flags.real) {
        // Function names are reduced in real statements only; MATH D10=SIN(D0) stays unchanged
        // here and so does not expand.
        ReduceFunction(expression, statement, flags, group, reg);
    }
    return HasMoreToReduce(expression);
}

// With a top of 8000, MATH D10=(D0+D2)*D4 first gives ADD D0 D2 D7999 and leaves D7999*D4. The
// product takes D7998 and then D7997, giving MUL D7999 D4 D7997, and D10 replaces D7997.
void ExpandMathStatement(const std::string& statement, std::vector<std::string>& parts, int32_t registerTop)
{
    const size_t blank = statement.find(' ');
    const MathFlags flags = MathFlagsOf(statement.substr(0, blank));
    const std::string rest = blank == std::string::npos ? std::string() : statement.substr(blank + 1);
    const size_t equals = rest.find('=');
    const std::string destination = equals == std::string::npos ? std::string() : rest.substr(0, equals);
    std::string expression = equals == std::string::npos ? rest : rest.substr(equals + 1);

    // Gathered apart from `parts`, so that an expression given up half way adds none of its
    // statements.
    std::vector<std::string> expansion{"NOP"};
    int32_t counter = registerTop;
    for (;;) {
        expression = std::string(TrimBlanks(expression));
        const std::string before = expression;
        std::string produced;
        if (!ParseMathExpression(expression, produced, counter, flags)) {
            ReplaceRegister(produced, "D" + std::to_string(counter), destination);
            expansion.push_back(produced);
            expansion.push_back("NOP");
            break;
        }
        if (expression == before || counter < 0) {
            // Nothing a step can reduce, or no registers left: the statement
            // does not encode.
            return;
        }
        if (!produced.empty()) {
            expansion.push_back(std::move(produced));
        }
    }
    parts.insert(parts.end(), expansion.begin(), expansion.end());
}
