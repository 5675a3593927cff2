// The arithmetic and word-logic executors: ADD, SUB, MUL, DIV, INC, DEC,
// WAND, WOR, WXOR and NEG. Arithmetic is done in 64 bits and wrapped to
// the destination's width on the write.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"

#include <limits>

namespace {

// These values fill the kind column of the rows below, which is how one executor serves several
// mnemonics.
enum : int32_t { kAdd, kSubtract };
enum : int32_t { kWordAnd, kWordOr, kWordXor };

// Words are read unsigned, so a 16-bit -1 arrives as 65535 and must become -1 again before it is
// compared, multiplied or divided. A 32-bit value already has its sign.
int64_t SignedOfWidth(int32_t value, int32_t width) { return width == kAccess32 ? value : sim::Signed16(value); }

// Both limits are returned in 64 bits, so that they can be compared with a sum that has not been
// wrapped yet.
int64_t Smallest(int32_t width) { return width == kAccess32 ? std::numeric_limits<int32_t>::min() : INT16_MIN; }
int64_t Largest(int32_t width) { return width == kAccess32 ? std::numeric_limits<int32_t>::max() : INT16_MAX; }

// Reads two operands as signed numbers of the instruction's width.
bool ReadPair(const CAppliedStatement& op, int64_t& a, int64_t& b)
{
    int32_t first = 0;
    int32_t second = 0;
    // The outputs are set only when both reads succeed.
    if (!op.Read(0, first) || !op.Read(1, second)) {
        return false;
    }
    a = SignedOfWidth(first, op.Width());
    b = SignedOfWidth(second, op.Width());
    return true;
}

} // namespace

// Runs SUB as well, chosen by kind. When an operand cannot be read it returns before the flags are
// touched, so they keep their earlier state.
int32_t CPlcSimulator::ExecADD(ExecCall& call)
{
    return RunApplied(call, 3, [&](CAppliedStatement& op) {
        int64_t a = 0;
        int64_t b = 0;
        if (!ReadPair(op, a, b)) {
            return false;
        }
        // The sum stays in 64 bits so that the overflow is still visible to the flag tests. At 16
        // bits, 30000 + 10000 = 40000 exceeds 32767: M8022 turns on and the destination receives
        // -25536.
        const int64_t sum = call.kind == kSubtract ? a - b : a + b;
        // The zero flag looks at the result as it will be stored. At 16 bits, -32768 + -32768 =
        // -65536 masks to 0, so M8020 and M8021 turn on together.
        const int64_t mask = op.Width() == kAccess32 ? 0xFFFFFFFF : 0xFFFF;
        WriteBit('M', 8020, (sum & mask) == 0);
        WriteBit('M', 8022, sum > Largest(op.Width()));
        WriteBit('M', 8021, sum < Smallest(op.Width()));
        // The flags are already set by now and stay so even if this write fails.
        return op.Write(2, sim::Wrap32(sum));
    });
}

int32_t CPlcSimulator::ExecMUL(ExecCall& call)
{
    // Unlike the others, MUL stops the PLC on an operand it cannot use.
    return RunApplied(call, 3, [this](CAppliedStatement& op) -> int32_t {
        int64_t a = 0;
        int64_t b = 0;
        if (!ReadPair(op, a, b)) {
            return kExecMissingOperand;
        }
        const int64_t product = a * b;
        // A 16-bit MUL also stores 32 bits: 300 * 300 = 90000 fills a register pair with 24464 and
        // 1. A 32-bit MUL stores the low half first and then the high half through Next(2), so a
        // failure on the high half leaves the low one written.
        const bool written = op.Write(2, sim::Wrap32(product), kAccess32) &&
                             (op.Width() == kAccess16 ||
                              Write(op.Operand(2).Next(2), sim::Wrap32(product >> 32), kAccess32));
        return written ? kExecDone : kExecMissingOperand;
    });
}

// The order of the tests matters: the zero and overflow cases are ruled out before the division in
// the last one is evaluated. Division truncates toward zero, so -7 / 2 stores -3 with remainder
// -1. At 16 bits, -32768 / -1 is allowed: 32768 fits the 64-bit quotient and its low word is
// stored.
int32_t CPlcSimulator::ExecDIV(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        int64_t dividend = 0;
        int64_t divisor = 0;
        // The smallest 32-bit number by -1 has no 32-bit quotient.
        if (!ReadPair(op, dividend, divisor) || divisor == 0 ||
            (op.Width() == kAccess32 && dividend == Smallest(kAccess32) && divisor == -1) ||
            !op.Write(2, sim::Wrap32(dividend / divisor))) {
            return false;
        }
        // A digit group of bit elements takes the quotient only.
        return op.OperandText(2).find_first_of("YMS") != std::string::npos ||
               Write(op.Element(2, 1), sim::Wrap32(dividend % divisor), op.Width());
    });
}

// The kind is the step itself, 1 or -1, which makes DEC the same code. No flag is set, and a word
// wraps: 32767 + 1 is stored as -32768. The sum is formed in 64 bits so that the largest 32-bit
// value does not overflow.
int32_t CPlcSimulator::ExecINC(ExecCall& call)
{
    return RunApplied(call, 1, [&](CAppliedStatement& op) {
        int32_t value = 0;
        return op.Read(0, value) && op.Write(0, sim::Wrap32(int64_t{value} + call.kind));
    });
}

// The operands need no sign conversion, because only their bit patterns matter.
int32_t CPlcSimulator::ExecWAND(ExecCall& call)
{
    return RunApplied(call, 3, [&](CAppliedStatement& op) {
        int32_t a = 0;
        int32_t b = 0;
        if (!op.Read(0, a) || !op.Read(1, b)) {
            return false;
        }
        return op.Write(2, call.kind == kWordAnd ? (a & b) : call.kind == kWordOr ? (a | b) : (a ^ b));
    });
}

int32_t CPlcSimulator::ExecNEG(ExecCall& call)
{
    return RunApplied(call, 1, [](CAppliedStatement& op) {
        int32_t value = 0;
        if (!op.Read(0, value)) {
            return false;
        }
        const int64_t number = SignedOfWidth(value, op.Width());
        // A negative number is written back with its sign removed, -5 as 5; zero or more succeeds
        // without a write. Negating in 64 bits keeps the smallest 32-bit number from overflowing
        // before Wrap32.
        return number >= 0 || op.Write(0, sim::Wrap32(-number));
    });
}

std::span<const DispatchRow> ArithmeticDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // The meaning of the kind column depends on the executor: an operation for ExecADD and
    // ExecWAND, the amount added for ExecINC, and unused by the rest. The array is static, so the
    // returned span stays valid after the call.
    static constexpr DispatchRow kRows[] = {
        {"ADD", "ADD", F::W, 0, 0, kAdd, &S::ExecADD},          {"DADD", "ADD", F::W, 1, 0, kAdd, &S::ExecADD},
        {"ADDP", "ADD", F::W, 0, 1, kAdd, &S::ExecADD},         {"DADDP", "ADD", F::W, 1, 1, kAdd, &S::ExecADD},
        {"SUB", "SUB", F::W, 0, 0, kSubtract, &S::ExecADD},     {"DSUB", "SUB", F::W, 1, 0, kSubtract, &S::ExecADD},
        {"SUBP", "SUB", F::W, 0, 1, kSubtract, &S::ExecADD},    {"DSUBP", "SUB", F::W, 1, 1, kSubtract, &S::ExecADD},
        {"MUL", "MUL", F::W, 0, 0, 0, &S::ExecMUL},             {"DMUL", "MUL", F::W, 1, 0, 0, &S::ExecMUL},
        {"MULP", "MUL", F::W, 0, 1, 0, &S::ExecMUL},            {"DMULP", "MUL", F::W, 1, 1, 0, &S::ExecMUL},
        {"DIV", "DIV", F::W, 0, 0, 0, &S::ExecDIV},             {"DDIV", "DIV", F::W, 1, 0, 0, &S::ExecDIV},
        {"DIVP", "DIV", F::W, 0, 1, 0, &S::ExecDIV},            {"DDIVP", "DIV", F::W, 1, 1, 0, &S::ExecDIV},
        {"INC", "INC", F::W, 0, 0, 1, &S::ExecINC},             {"DINC", "INC", F::W, 1, 0, 1, &S::ExecINC},
        {"INCP", "INC", F::W, 0, 1, 1, &S::ExecINC},            {"DINCP", "INC", F::W, 1, 1, 1, &S::ExecINC},
        {"DEC", "DEC", F::W, 0, 0, -1, &S::ExecINC},            {"DDEC", "DEC", F::W, 1, 0, -1, &S::ExecINC},
        {"DECP", "DEC", F::W, 0, 1, -1, &S::ExecINC},           {"DDECP", "DEC", F::W, 1, 1, -1, &S::ExecINC},
        {"WAND", "WAND", F::W, 0, 0, kWordAnd, &S::ExecWAND},   {"WANDP", "WAND", F::W, 0, 1, kWordAnd, &S::ExecWAND},
        {"DAND", "WAND", F::W, 1, 0, kWordAnd, &S::ExecWAND},   {"DANDP", "WAND", F::W, 1, 1, kWordAnd, &S::ExecWAND},
        {"WOR", "WOR", F::W, 0, 0, kWordOr, &S::ExecWAND},      {"WORP", "WOR", F::W, 0, 1, kWordOr, &S::ExecWAND},
        {"DOR", "WOR", F::W, 1, 0, kWordOr, &S::ExecWAND},      {"DORP", "WOR", F::W, 1, 1, kWordOr, &S::ExecWAND},
        {"WXOR", "WXOR", F::W, 0, 0, kWordXor, &S::ExecWAND},   {"WXORP", "WXOR", F::W, 0, 1, kWordXor, &S::ExecWAND},
        {"XORP", "WXOR", F::W, 0, 1, kWordXor, &S::ExecWAND},   {"DXOR", "WXOR", F::W, 1, 0, kWordXor, &S::ExecWAND},
        {"DXORP", "WXOR", F::W, 1, 1, kWordXor, &S::ExecWAND},
        {"NEG", "NEG", F::W, 0, 0, 0, &S::ExecNEG},             {"NEGP", "NEG", F::W, 0, 1, 0, &S::ExecNEG},
        {"DNEG", "NEG", F::W, 1, 0, 0, &S::ExecNEG},            {"DNEGP", "NEG", F::W, 1, 1, 0, &S::ExecNEG},
    };
    return kRows;
}
