// The comparison contacts (LD=, AND>, OR<> and the rest, in 16 and 32
// bits) and the compare instructions CMP and ZCP.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"

namespace {

// The order is free as long as Holds names the same members; kGreaterOrEqual is the one that Holds
// reaches through its default branch.
enum Relation : int32_t { kEqual, kGreater, kLess, kNotEqual, kLessOrEqual, kGreaterOrEqual };
// The number of forms is built into CompareKind and ExecCompareContact as the factor 3. A fourth
// form would make two different pairs share a number unless the factor changed in both places.
enum ContactForm : int32_t { kLoad, kSeries, kParallel };

// Packs relation and form into the single kind of a dispatch row. kNotEqual with kSeries gives 3 *
// 3 + 1 = 10, and the executor gets them back as 10 / 3 = 3 and 10 % 3 = 1.
constexpr int32_t CompareKind(Relation relation, ContactForm form) { return relation * 3 + form; }

// The first operand stands on the left, so for kGreater 5 and 3 hold while 3 and 5 do not. Both
// numbers must already carry the sign of their width.
bool Holds(int32_t relation, int32_t a, int32_t b)
{
    switch (relation) {
    case kEqual:
        return a == b;
    case kGreater:
        return a > b;
    case kLess:
        return a < b;
    case kNotEqual:
        return a != b;
    case kLessOrEqual:
        return a <= b;
    default:
        return a >= b;
    }
}

// A value read at the width as the signed number of the width.
int32_t SignedOfWidth(int32_t value, int32_t width) { return width == kAccess32 ? value : sim::Signed16(value); }

} // namespace

// Executes the 36 comparison contacts. Both operands are read at one width before the accumulator
// is touched, so a failed read leaves the logic result as it was.
int32_t CPlcSimulator::ExecCompareContact(ExecCall& call)
{
    const CStatement& statement = call.statement;
    if (statement.refs.size() < 2) {
        return kExecMissingOperand;
    }
    const int32_t width = call.dword != 0 ? kAccess32 : kAccess16;
    int32_t a = 0;
    int32_t b = 0;
    if (!Read(statement.refs[0], width, a) || !Read(statement.refs[1], width, b)) {
        return kExecOperandError;
    }
    // The sign is restored before comparing: 0xFFFF at 16 bits counts as -1 and is less than 1,
    // not greater.
    const bool on = Holds(call.kind / 3, SignedOfWidth(a, width), SignedOfWidth(b, width));
    uint8_t& accumulator = m_pFrame->m_sim.m_accumulator;
    // The result enters the accumulator just as a bit contact does, so comparisons mix freely with
    // LD, AND, OR, ANB and ORB.
    switch (call.kind % 3) {
    case kLoad:
        // A load pushes: the earlier results move up one place and the new one takes bit 0.
        accumulator = static_cast<uint8_t>((accumulator << 1) | (on ? 1 : 0));
        break;
    case kSeries:
        // In series a false comparison clears the current result, and a true one has nothing to
        // change.
        if (!on) {
            accumulator &= 0xFE;
        }
        break;
    // In parallel only a true comparison acts, by setting bit 0.
    default:
        if (on) {
            accumulator |= 0x01;
        }
        break;
    }
    return kExecDone;
}

// Compares two numbers and turns on one of the three bits starting at operand 2.
int32_t CPlcSimulator::ExecCMP(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        int32_t a = 0;
        int32_t b = 0;
        int32_t bit = 0;
        // The value of the result bit is not used. Reading it makes an operand that cannot be read
        // as a bit fail before any result is written.
        if (!op.Read(0, a) || !op.Read(1, b) || !op.Read(2, kAccessBit, bit)) {
            return false;
        }
        a = SignedOfWidth(a, op.Width());
        b = SignedOfWidth(b, op.Width());
        // Bit 0 stands for greater, 1 for equal and 2 for less, so 5 against 3 turns on the first
        // bit.
        return WriteBitRow(op.Operand(2), a > b ? 0 : a == b ? 1 : 2);
    });
}

// Places a value against a range. Operands 0 and 1 are the limits, 2 is the value and 3 the first
// result bit, which is read beforehand for the same reason as in ExecCMP.
int32_t CPlcSimulator::ExecZCP(ExecCall& call)
{
    return RunApplied(call, 4, [this](CAppliedStatement& op) {
        int32_t lower = 0;
        int32_t upper = 0;
        int32_t value = 0;
        int32_t bit = 0;
        if (!op.Read(0, lower) || !op.Read(1, upper) || !op.Read(2, value) || !op.Read(3, kAccessBit, bit)) {
            return false;
        }
        lower = SignedOfWidth(lower, op.Width());
        // The upper limit is never taken below the lower one: limits 100 and 50 act as 100 and
        // 100. The maximum has to be taken on signed numbers, so lower is converted in the line
        // before.
        upper = std::max(lower, SignedOfWidth(upper, op.Width()));
        value = SignedOfWidth(value, op.Width());
        // Both limits count as inside: with 10 and 20, the values 10 and 20 turn on the middle
        // bit, 9 the first and 21 the last.
        return WriteBitRow(op.Operand(3), value > upper ? 2 : value < lower ? 0 : 1);
    });
}

// Shows a three-way result as a row of bits; TZCP and TCMP use it as well as CMP and ZCP. The
// chosen position must be 0, 1 or 2, or a bit outside the cleared row would be set.
bool CPlcSimulator::WriteBitRow(const OperandRef& first, int32_t chosen)
{
    for (int32_t i = 0; i < 3; ++i) {
        // The row is cleared before the chosen bit is set, so one bit is on after a successful
        // call. If a write fails halfway, the bits already cleared stay cleared.
        if (!Write(first.Next(i), 0, kAccessBit)) {
            return false;
        }
    }
    return Write(first.Next(chosen), 1, kAccessBit);
}

// Table of the comparison contacts and of CMP and ZCP. The contacts have no P forms.
std::span<const DispatchRow> CompareDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // A D row repeats the second name and the kind of its 16-bit partner and differs by the 1 in
    // the fourth column, which the executor sees as call.dword. In the second name letters stand
    // in for the comparison signs.
    static constexpr DispatchRow kRows[] = {
        {"LD=", "LDEQ", F::W, 0, 0, CompareKind(kEqual, kLoad), &S::ExecCompareContact},
        {"LD>", "LDGT", F::W, 0, 0, CompareKind(kGreater, kLoad), &S::ExecCompareContact},
        {"LD<", "LDLT", F::W, 0, 0, CompareKind(kLess, kLoad), &S::ExecCompareContact},
        {"LD<>", "LDNE", F::W, 0, 0, CompareKind(kNotEqual, kLoad), &S::ExecCompareContact},
        {"LD<=", "LDLE", F::W, 0, 0, CompareKind(kLessOrEqual, kLoad), &S::ExecCompareContact},
        {"LD>=", "LDGE", F::W, 0, 0, CompareKind(kGreaterOrEqual, kLoad), &S::ExecCompareContact},
        {"AND=", "ANDEQ", F::W, 0, 0, CompareKind(kEqual, kSeries), &S::ExecCompareContact},
        {"AND>", "ANDGT", F::W, 0, 0, CompareKind(kGreater, kSeries), &S::ExecCompareContact},
        {"AND<", "ANDLT", F::W, 0, 0, CompareKind(kLess, kSeries), &S::ExecCompareContact},
        {"AND<>", "ANDNE", F::W, 0, 0, CompareKind(kNotEqual, kSeries), &S::ExecCompareContact},
        {"AND<=", "ANDLE", F::W, 0, 0, CompareKind(kLessOrEqual, kSeries), &S::ExecCompareContact},
        {"AND>=", "ANDGE", F::W, 0, 0, CompareKind(kGreaterOrEqual, kSeries), &S::ExecCompareContact},
        {"OR=", "OREQ", F::W, 0, 0, CompareKind(kEqual, kParallel), &S::ExecCompareContact},
        {"OR>", "ORGT", F::W, 0, 0, CompareKind(kGreater, kParallel), &S::ExecCompareContact},
        {"OR<", "ORLT", F::W, 0, 0, CompareKind(kLess, kParallel), &S::ExecCompareContact},
        {"OR<>", "ORNE", F::W, 0, 0, CompareKind(kNotEqual, kParallel), &S::ExecCompareContact},
        {"OR<=", "ORLE", F::W, 0, 0, CompareKind(kLessOrEqual, kParallel), &S::ExecCompareContact},
        {"OR>=", "ORGE", F::W, 0, 0, CompareKind(kGreaterOrEqual, kParallel), &S::ExecCompareContact},
        {"DLD=", "LDEQ", F::W, 1, 0, CompareKind(kEqual, kLoad), &S::ExecCompareContact},
        {"DLD>", "LDGT", F::W, 1, 0, CompareKind(kGreater, kLoad), &S::ExecCompareContact},
        {"DLD<", "LDLT", F::W, 1, 0, CompareKind(kLess, kLoad), &S::ExecCompareContact},
        {"DLD<>", "LDNE", F::W, 1, 0, CompareKind(kNotEqual, kLoad), &S::ExecCompareContact},
        {"DLD<=", "LDLE", F::W, 1, 0, CompareKind(kLessOrEqual, kLoad), &S::ExecCompareContact},
        {"DLD>=", "LDGE", F::W, 1, 0, CompareKind(kGreaterOrEqual, kLoad), &S::ExecCompareContact},
        {"DAND=", "ANDEQ", F::W, 1, 0, CompareKind(kEqual, kSeries), &S::ExecCompareContact},
        {"DAND>", "ANDGT", F::W, 1, 0, CompareKind(kGreater, kSeries), &S::ExecCompareContact},
        {"DAND<", "ANDLT", F::W, 1, 0, CompareKind(kLess, kSeries), &S::ExecCompareContact},
        {"DAND<>", "ANDNE", F::W, 1, 0, CompareKind(kNotEqual, kSeries), &S::ExecCompareContact},
        {"DAND<=", "ANDLE", F::W, 1, 0, CompareKind(kLessOrEqual, kSeries), &S::ExecCompareContact},
        {"DAND>=", "ANDGE", F::W, 1, 0, CompareKind(kGreaterOrEqual, kSeries), &S::ExecCompareContact},
        {"DOR=", "OREQ", F::W, 1, 0, CompareKind(kEqual, kParallel), &S::ExecCompareContact},
        {"DOR>", "ORGT", F::W, 1, 0, CompareKind(kGreater, kParallel), &S::ExecCompareContact},
        {"DOR<", "ORLT", F::W, 1, 0, CompareKind(kLess, kParallel), &S::ExecCompareContact},
        {"DOR<>", "ORNE", F::W, 1, 0, CompareKind(kNotEqual, kParallel), &S::ExecCompareContact},
        {"DOR<=", "ORLE", F::W, 1, 0, CompareKind(kLessOrEqual, kParallel), &S::ExecCompareContact},
        {"DOR>=", "ORGE", F::W, 1, 0, CompareKind(kGreaterOrEqual, kParallel), &S::ExecCompareContact},
        {"CMP", "CMP", F::W, 0, 0, 0, &S::ExecCMP},
        {"DCMP", "CMP", F::W, 1, 0, 0, &S::ExecCMP},
        {"CMPP", "CMP", F::W, 0, 1, 0, &S::ExecCMP},
        {"DCMPP", "CMP", F::W, 1, 1, 0, &S::ExecCMP},
        {"ZCP", "ZCP", F::W, 0, 0, 0, &S::ExecZCP},
        {"DZCP", "ZCP", F::W, 1, 0, 0, &S::ExecZCP},
        {"ZCPP", "ZCP", F::W, 0, 1, 0, &S::ExecZCP},
        {"DZCPP", "ZCP", F::W, 1, 1, 0, &S::ExecZCP},
    };
    return kRows;
}
