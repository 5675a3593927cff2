// The floating-point executors: compare and zone compare, conversion to
// and from a decimal mantissa and exponent, the four operations, square
// root, conversion to an integer, sine, cosine and tangent, and the 32-bit
// only copy, exponential, logarithms and negation. Values are IEEE 754
// singles held as the bits of a 32-bit operand.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"

#include <cmath>
#include <limits>

namespace {

// Carries out the floating-point statements on singles stored as raw bits in 32-bit operands. An
// executor reads its sources, refuses those it cannot handle by returning false, computes, and
// writes the result's bits back, some also setting M relays. Statements that differ only in the
// operation share one executor, and the kind value in their table row selects the operation. Most
// sources go through ReadFloatOperand, which converts integer constants, whereas DEBCD and the
// function executor take the bits as they are.
enum : int32_t { kFloatAdd, kFloatSubtract, kFloatMultiply };
// These values overlap those of the enum above, so a kind has meaning only together with the
// executor named in the same table row.
enum : int32_t { kSine, kCosine, kTangent, kExponential, kNaturalLog, kDecimalLog, kCopy };

// Scaling a single into a four-digit mantissa takes at most this many steps.
constexpr int32_t kScalingSteps = 200;

} // namespace

bool CPlcSimulator::ReadFloatOperand(const CAppliedStatement& op, size_t index, float& value) const
{
    int32_t bits = 0;
    if (!op.Read(index, kAccess32, bits)) {
        return false;
    }
    // K and H constants are integers; everything else holds the float's bits.
    const char letter = op.OperandText(index).front();
    // K5 becomes 5.0, whereas a register holding the integer 5 is read as the single with that bit
    // pattern. Constants beyond 24 significant bits are rounded: 16777217 becomes 16777216.
    value = letter == 'K' || letter == 'H' ? static_cast<float>(bits) : sim::FloatFromBits(bits);
    return true;
}

bool CPlcSimulator::WriteFloat(const CAppliedStatement& op, size_t index, double value)
{
    // Takes a double so that callers can compute in higher precision and round to a single once,
    // at the end.
    return Write(op.Operand(index), sim::BitsFromFloat(sim::NarrowToFloat(value)), kAccess32);
}

int32_t CPlcSimulator::ExecDECMP(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        float a = 0;
        float b = 0;
        if (!ReadFloatOperand(op, 0, a) || !ReadFloatOperand(op, 1, b)) {
            return false;
        }
        // The results 0, 1 and 2 mean greater, equal and less. A NaN fails both comparisons and so
        // ends up as 1, the same as equal.
        return WriteBitRow(op.Operand(2), a > b ? 0 : a < b ? 2 : 1);
    });
}

int32_t CPlcSimulator::ExecDEZCP(ExecCall& call)
{
    return RunApplied(call, 4, [this](CAppliedStatement& op) {
        float lower = 0;
        float upper = 0;
        float value = 0;
        if (!ReadFloatOperand(op, 0, lower) || !ReadFloatOperand(op, 1, upper) || !ReadFloatOperand(op, 2, value)) {
            return false;
        }
        // Reversed limits shrink the zone to the lower one: with 10 and 5 only the value 10 is
        // inside, so 7 gives 0 and 12 gives 2.
        if (lower > upper) {
            upper = lower;
        }
        return WriteBitRow(op.Operand(3), lower > value ? 0 : value > upper ? 2 : 1);
    });
}

int32_t CPlcSimulator::ExecDEBCD(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        int32_t bits = 0;
        if (!op.Read(0, kAccess32, bits)) {
            return false;
        }
        float mantissa = sim::FloatFromBits(bits);
        int32_t exponent = 0;
        if (std::isinf(mantissa)) {
            return false;
        }
        // Zero must skip the scaling, since multiplying it never reaches 1000 and the loop would
        // run all its steps. NaN must not reach the integer conversion below, which is undefined
        // for it.
        if (mantissa == 0 || std::isnan(mantissa)) {
            mantissa = 0;
        } else {
            // The truncated magnitude decides, so a value such as 9999.5 ends the scaling too.
            for (int32_t step = 0; step < kScalingSteps && std::fabs(std::trunc(mantissa)) > 9999; ++step) {
                mantissa *= 0.1f;
                ++exponent;
            }
            for (int32_t step = 0; step < kScalingSteps && std::fabs(std::trunc(mantissa)) < 1000; ++step) {
                mantissa *= 10.0f;
                --exponent;
            }
            const float magnitude = std::fabs(mantissa);
            // Accepts magnitudes from 1175 x 10^-41 to 3402 x 10^35, close to the range of normal
            // singles. The untruncated mantissa is compared, so 3402.5 at exponent 35 is refused
            // although it would be written as 3402.
            if (exponent > 35 || exponent < -41 || (exponent == 35 && magnitude > 3402) ||
                (exponent == -41 && magnitude < 1175)) {
                return false;
            }
        }
        // The exponent goes into the element after the mantissa, the layout DEBIN reads back.
        // Truncation keeps the sign and drops the digits after the fourth.
        return op.Write(1, static_cast<int32_t>(std::trunc(mantissa)), kAccess16) &&
               Write(op.Operand(1).Next(1), exponent, kAccess16);
    });
}

int32_t CPlcSimulator::ExecDEBIN(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        int32_t mantissa = 0;
        int32_t exponent = 0;
        if (!op.Read(0, kAccess16, mantissa) || !Read(op.Operand(0).Next(1), kAccess16, exponent)) {
            return false;
        }
        // Both words are signed, so negative mantissas and exponents work: 1234 and -2 give 12.34.
        // The product is formed in double and narrowed only when written.
        return WriteFloat(op, 1, sim::Signed16(mantissa) * std::pow(10.0, sim::Signed16(exponent)));
    });
}

int32_t CPlcSimulator::ExecDEADD(ExecCall& call)
{
    return RunApplied(call, 3, [&](CAppliedStatement& op) {
        float a = 0;
        float b = 0;
        if (!ReadFloatOperand(op, 0, a) || !ReadFloatOperand(op, 1, b)) {
            return false;
        }
        // Whatever is neither add nor subtract multiplies, so a new kind needs its own branch
        // here.
        const float result = call.kind == kFloatAdd ? a + b : call.kind == kFloatSubtract ? a - b : a * b;
        return Write(op.Operand(2), sim::BitsFromFloat(result), kAccess32);
    });
}

int32_t CPlcSimulator::ExecDEDIV(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        float a = 0;
        float b = 0;
        // The value test runs only once both reads have succeeded. NaN needs its own check because
        // it compares unequal to 0; negative zero is caught by the first one.
        if (!ReadFloatOperand(op, 0, a) || !ReadFloatOperand(op, 1, b) || !CheckValue(b != 0 && !std::isnan(b))) {
            return false;
        }
        // Reached only with a usable divisor, so a refused division does not clear this relay
        // here.
        WriteBit('M', 8067, false);
        return Write(op.Operand(2), sim::BitsFromFloat(a / b), kAccess32);
    });
}

int32_t CPlcSimulator::ExecDESQR(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        float value = 0;
        // Written as a negated comparison so that NaN is refused along with negatives; testing for
        // less than zero would let it through.
        if (!ReadFloatOperand(op, 0, value) || !(value >= 0)) {
            return false;
        }
        const float root = std::sqrt(value);
        WriteBit('M', 8020, root == 0);
        return Write(op.Operand(1), sim::BitsFromFloat(root), kAccess32);
    });
}

int32_t CPlcSimulator::ExecINT(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        float value = 0;
        if (!ReadFloatOperand(op, 0, value)) {
            return false;
        }
        // Cleared before the range test, so a refused value leaves 8022 as the only one of the
        // three that is on.
        for (int32_t relay : {8020, 8021, 8022}) {
            WriteBit('M', relay, false);
        }
        // Checked before it converts: NaN and values beyond the width are refused.
        const double whole = std::trunc(static_cast<double>(value));
        const bool dword = op.Width() == kAccess32;
        // The limits are doubles because a single cannot hold 2147483647: it would round to
        // 2147483648 and let a value through that overflows the conversion.
        const double lowest = dword ? std::numeric_limits<int32_t>::min() : INT16_MIN;
        const double highest = dword ? std::numeric_limits<int32_t>::max() : INT16_MAX;
        // The fraction is already gone here, so a 16-bit INT accepts 32767.9 as 32767 but refuses
        // 32768.
        if (!(whole >= lowest && whole <= highest)) {
            WriteBit('M', 8022, true);
            return false;
        }
        WriteBit('M', 8020, value == 0);
        // On when a fraction was dropped: 2.7 gives 2 and -2.7 gives -2, both with the relay on,
        // while 2.0 leaves it off.
        WriteBit('M', 8021, whole != value);
        return op.Write(1, static_cast<int32_t>(whole));
    });
}

int32_t CPlcSimulator::ExecFloatFunction(ExecCall& call)
{
    // The source's bits are taken as a single whatever the operand; DENEG
    // works on its one operand.
    const bool negate = call.kind < 0;
    return RunApplied(call, negate ? 1 : 2, [&](CAppliedStatement& op) {
        int32_t bits = 0;
        if (!op.Read(0, kAccess32, bits)) {
            return false;
        }
        const long double x = sim::FloatFromBits(bits);
        long double result = x;
        switch (call.kind) {
        case kSine:
            // The standard library's trigonometric functions take radians, so the source must hold
            // an angle in radians, not degrees.
            result = std::sin(x);
            break;
        case kCosine:
            result = std::cos(x);
            break;
        case kTangent:
            result = std::tan(x);
            break;
        case kExponential:
            result = std::exp(x);
            break;
        case kNaturalLog:
            result = std::log(x);
            break;
        case kDecimalLog:
            result = std::log10(x);
            break;
        case kCopy:
            // Returns early with the untouched bits, so a copy is exact for every pattern, NaN
            // included, and skips the narrowing in WriteFloat.
            return op.Write(1, bits, kAccess32);
        default:
            // Negation arrives here as the kind without a case of its own; a new function without
            // a case would be negated too.
            result = -x;
            break;
        }
        return WriteFloat(op, negate ? 0 : 1, static_cast<double>(result));
    });
}

std::span<const DispatchRow> FloatDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // Kept below zero so it cannot coincide with a function kind, the first of which is 0.
    constexpr int32_t kNegate = -1;
    // The first number is 1 for the 32-bit forms and 0 only for INT and INTP, which share ExecINT
    // with DINT and DINTP; that executor picks its limits by operand width. The second is 1 for
    // names with the pulse suffix P, and the third is the kind. DESUB and DEMUL run through
    // ExecDEADD, so their rows must carry the right kind.
    static constexpr DispatchRow kRows[] = {
        {"DECMP", "DECMP", F::W, 1, 0, 0, &S::ExecDECMP},      {"DECMPP", "DECMP", F::W, 1, 1, 0, &S::ExecDECMP},
        {"DEZCP", "DEZCP", F::W, 1, 0, 0, &S::ExecDEZCP},      {"DEZCPP", "DEZCP", F::W, 1, 1, 0, &S::ExecDEZCP},
        {"DEBCD", "DEBCD", F::W, 1, 0, 0, &S::ExecDEBCD},      {"DEBCDP", "DEBCD", F::W, 1, 1, 0, &S::ExecDEBCD},
        {"DEBIN", "DEBIN", F::W, 1, 0, 0, &S::ExecDEBIN},      {"DEBINP", "DEBIN", F::W, 1, 1, 0, &S::ExecDEBIN},
        {"DEADD", "DEADD", F::W, 1, 0, kFloatAdd, &S::ExecDEADD},
        {"DEADDP", "DEADD", F::W, 1, 1, kFloatAdd, &S::ExecDEADD},
        {"DESUB", "DESUB", F::W, 1, 0, kFloatSubtract, &S::ExecDEADD},
        {"DESUBP", "DESUB", F::W, 1, 1, kFloatSubtract, &S::ExecDEADD},
        {"DEMUL", "DEMUL", F::W, 1, 0, kFloatMultiply, &S::ExecDEADD},
        {"DEMULP", "DEMUL", F::W, 1, 1, kFloatMultiply, &S::ExecDEADD},
        {"DEDIV", "DEDIV", F::W, 1, 0, 0, &S::ExecDEDIV},      {"DEDIVP", "DEDIV", F::W, 1, 1, 0, &S::ExecDEDIV},
        {"DESQR", "DESQR", F::W, 1, 0, 0, &S::ExecDESQR},      {"DESQRP", "DESQR", F::W, 1, 1, 0, &S::ExecDESQR},
        {"INT", "INT", F::W, 0, 0, 0, &S::ExecINT},            {"INTP", "INT", F::W, 0, 1, 0, &S::ExecINT},
        {"DINT", "INT", F::W, 1, 0, 0, &S::ExecINT},           {"DINTP", "INT", F::W, 1, 1, 0, &S::ExecINT},
        {"DSIN", "SIN", F::W, 1, 0, kSine, &S::ExecFloatFunction},
        {"DSINP", "SIN", F::W, 1, 1, kSine, &S::ExecFloatFunction},
        {"DCOS", "COS", F::W, 1, 0, kCosine, &S::ExecFloatFunction},
        {"DCOSP", "COS", F::W, 1, 1, kCosine, &S::ExecFloatFunction},
        {"DTAN", "TAN", F::W, 1, 0, kTangent, &S::ExecFloatFunction},
        {"DTANP", "TAN", F::W, 1, 1, kTangent, &S::ExecFloatFunction},
        {"DEMOV", "EMOV", F::W, 1, 0, kCopy, &S::ExecFloatFunction},
        {"DEMOVP", "EMOV", F::W, 1, 1, kCopy, &S::ExecFloatFunction},
        {"DEXP", "EXP", F::W, 1, 0, kExponential, &S::ExecFloatFunction},
        {"DEXPP", "EXP", F::W, 1, 1, kExponential, &S::ExecFloatFunction},
        {"DLOGE", "LOGE", F::W, 1, 0, kNaturalLog, &S::ExecFloatFunction},
        {"DLOGEP", "LOGE", F::W, 1, 1, kNaturalLog, &S::ExecFloatFunction},
        {"DLOG10", "LOG10", F::W, 1, 0, kDecimalLog, &S::ExecFloatFunction},
        {"DLOG10P", "LOG10", F::W, 1, 1, kDecimalLog, &S::ExecFloatFunction},
        {"DENEG", "ENEG", F::W, 1, 0, kNegate, &S::ExecFloatFunction},
        {"DENEGP", "ENEG", F::W, 1, 1, kNegate, &S::ExecFloatFunction},
    };
    return kRows;
}
