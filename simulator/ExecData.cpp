// The data-processing executors: ZRST, SUM, BON, MEAN, SQR, SER, FLT, ALT
// and TCMP.

#include "app/MainFrameState.h"
#include "simulator/PlcSimulator.h"
#include "simulator/SimNumbers.h"

#include <bit>
#include <cmath>
#include <vector>

namespace {

// Largest number of values MEAN averages. A larger count is not cut down to 64: nothing is read
// and the instruction fails.
constexpr int32_t kMeanLimit = 64;
constexpr int32_t kSearchLimit = 256;

// Returns 64 bits so that the sums and squares formed from the result below have room.
int64_t SignedOfWidth(int32_t value, int32_t width) { return width == kAccess32 ? value : sim::Signed16(value); }

// Letters whose elements are plain 16-bit words, without a contact to clear beside them.
bool IsWordLetter(char letter) { return letter == 'D' || letter == 'V' || letter == 'Z'; }

} // namespace

// One element of a ZRST range back to 0: a word, or a timer's or counter's
// value and contact, or a bit. Alone (the range of one element) a timer or
// counter keeps its contact and a counter is written at 16 bits.
bool CPlcSimulator::ResetElement(const OperandRef& element, bool inRange)
{
    const char letter = element.letter;
    // A lone timer or counter has to be caught here, before the next branch, which would also
    // clear its contact.
    if (IsWordLetter(letter) || (!inRange && (letter == 'T' || letter == 'C'))) {
        return Write(element, 0, kAccess16);
    }
    if (letter == 'T' || letter == 'C') {
        // Within a range C199 is cleared at 16 bits and C200 at 32, the same split ExecRST makes.
        const int32_t width = letter == 'C' && element.number >= 200 ? kAccess32 : kAccess16;
        return Write(element, 0, width) && Write(element, 0, kAccessBit);
    }
    return Write(element, 0, kAccessBit);
}

// Clears a range of elements through ResetElement. The two ends decide whether it really is a
// range or a single element.
int32_t CPlcSimulator::ExecZRST(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        const OperandRef& first = op.Operand(0);
        const OperandRef& last = op.Operand(1);
        // Ends of different kinds, such as D0 and M10, make the instruction do nothing and still
        // succeed.
        if (op.OperandText(0).front() != op.OperandText(1).front()) {
            return true;
        }
        // The range runs by element number, so an end written D010 still ends it.
        const bool range = first.form == OperandRef::Form::kElement && last.form == OperandRef::Form::kElement &&
                           !first.IsIndexed() && !last.IsIndexed() && first.number < last.number;
        // Equal, reversed or indexed ends do not form a range, and the first element alone is
        // cleared: D10 to D5 clears just D10.
        if (!range) {
            return ResetElement(first, false);
        }
        // Both ends are included, so D0 to D3 clears four words. A write that fails stops the
        // loop, and what was cleared before it stays cleared.
        for (int64_t number = first.number; number <= last.number; ++number) {
            OperandRef element = first;
            element.number = number;
            if (!ResetElement(element, true)) {
                return false;
            }
        }
        return true;
    });
}

// Counts the bits that are on in operand 0 and stores the count in operand 1.
int32_t CPlcSimulator::ExecSUM(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        int32_t value = 0;
        if (!op.Read(0, value)) {
            return false;
        }
        // At 16 bits the upper half is masked off, so sign bits there cannot be counted: -1 gives
        // 16, not 32.
        const auto bits = static_cast<uint32_t>(value) & (op.Width() == kAccess32 ? 0xFFFFFFFFu : 0xFFFFu);
        const int32_t count = std::popcount(bits);
        if (!op.Write(1, count)) {
            return false;
        }
        if (count == 0) {
            WriteBit('M', 8020, true);
        }
        return true;
    });
}

// Copies one bit of operand 0 to operand 1. The bit number comes from operand 2, so the sources
// are the first and the last operand.
int32_t CPlcSimulator::ExecBON(ExecCall& call)
{
    return RunApplied(call, 3, [](CAppliedStatement& op) {
        int32_t value = 0;
        int32_t bit = 0;
        if (!op.Read(0, value) || !op.Read(2, bit)) {
            return false;
        }
        // Masking with 31 keeps the shift below the width of the type, where a larger one would be
        // undefined. It makes bit number 33 test bit 1.
        const bool on = ((static_cast<uint32_t>(value) >> (static_cast<uint32_t>(bit) & 31)) & 1) != 0;
        return op.Write(1, on ? 1 : 0, kAccessBit);
    });
}

// Averages the values starting at operand 0 and stores the mean in operand 1; operand 2 is the
// count.
int32_t CPlcSimulator::ExecMEAN(ExecCall& call)
{
    return RunApplied(call, 3, [this](CAppliedStatement& op) {
        int32_t count = 0;
        if (!op.Read(2, count)) {
            return false;
        }
        const int64_t n = SignedOfWidth(count, op.Width());
        std::vector<int64_t> values;
        // A count above the limit, or one of 0 or less, skips the loop and leaves the list empty.
        for (int32_t i = 0; n <= kMeanLimit && i < n; ++i) {
            int32_t value = 0;
            if (!Read(op.Element(0, i), op.Width(), value)) {
                // A value that cannot be read ends the list without failing, and the mean is then
                // taken over the values read so far.
                break;
            }
            values.push_back(SignedOfWidth(value, op.Width()));
        }
        // An empty list is refused here, which also keeps the divisions below from dividing by 0.
        if (values.empty()) {
            WriteBit('M', 8057, true);
            return false;
        }
        // The size is made signed, since dividing a negative value by an unsigned size would give
        // a huge number.
        const auto read = static_cast<int64_t>(values.size());
        int64_t quotients = 0;
        int64_t remainders = 0;
        // Quotients and remainders are summed apart. For 10, 11 and 13 the quotients give 3 + 3 +
        // 4 = 10 and the remainders 1 + 2 + 1 = 4; 4 / 3 adds 1, so the mean is 11.
        for (int64_t value : values) {
            quotients += value / read;
            remainders += value % read;
        }
        return op.Write(1, sim::Wrap32(quotients + remainders / read));
    });
}

// Whole square root, rounded down. A negative number is refused before any flag is written.
int32_t CPlcSimulator::ExecSQR(ExecCall& call)
{
    return RunApplied(call, 2, [this](CAppliedStatement& op) {
        int32_t value = 0;
        if (!op.Read(0, value)) {
            return false;
        }
        const int64_t number = SignedOfWidth(value, op.Width());
        if (number < 0) {
            return false;
        }
        // The floating-point root is only a starting guess; the two loops move it until root *
        // root <= number < (root + 1) * (root + 1).
        auto root = static_cast<int64_t>(std::sqrt(static_cast<double>(number)));
        while (root * root > number) {
            --root;
        }
        while ((root + 1) * (root + 1) <= number) {
            ++root;
        }
        // M8021 tells that the root was rounded: 17 gives 4 with the flag on, 16 gives 4 with it
        // off. M8020 comes on just for the number 0.
        WriteBit('M', 8021, root * root != number);
        WriteBit('M', 8020, root == 0);
        return op.Write(1, static_cast<int32_t>(root));
    });
}

// Searches a list for a value and reports positions counted from 0. Operand 0 starts the list, 1
// is the value, 2 starts the five results and 3 is the count.
int32_t CPlcSimulator::ExecSER(ExecCall& call)
{
    return RunApplied(call, 4, [this](CAppliedStatement& op) {
        int32_t first = 0;
        int32_t searched = 0;
        int32_t count = 0;
        if (!op.Read(0, first) || !op.Read(1, searched) || !op.Read(3, count)) {
            return false;
        }
        const int64_t n = SignedOfWidth(count, op.Width());
        // The search holds 256 values; more is refused before anything is read.
        if (n > kSearchLimit) {
            return false;
        }
        // The whole list is read before any result is written, so a failed read leaves the results
        // alone. A count of 0 or less gives an empty list.
        std::vector<int64_t> values;
        for (int32_t i = 0; i < n; ++i) {
            int32_t value = 0;
            if (!Read(op.Element(0, i), op.Width(), value)) {
                return false;
            }
            values.push_back(SignedOfWidth(value, op.Width()));
        }
        const int64_t target = SignedOfWidth(searched, op.Width());
        int32_t matches = 0;
        // Stays -1 when nothing matches, whereas the last position stays 0; the match count is
        // what tells the two cases apart.
        int32_t firstMatch = -1;
        int32_t lastMatch = 0;
        int64_t minimum = 32767;
        int64_t maximum = 0;
        int32_t minimumAt = 0;
        int32_t maximumAt = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const auto position = static_cast<int32_t>(i);
            if (values[i] == target) {
                ++matches;
                firstMatch = firstMatch < 0 ? position : firstMatch;
                lastMatch = position;
            }
            // The strict comparisons keep the first of several equal extremes.
            if (values[i] > maximum) {
                maximum = values[i];
                maximumAt = position;
            }
            if (values[i] < minimum) {
                minimum = values[i];
                minimumAt = position;
            }
        }
        // The list 5, 9, 5, 9 searched for 5 gives 2 matches, first at 0, last at 2, smallest at 0
        // and largest at 1.
        const int32_t results[] = {matches, firstMatch, lastMatch, minimumAt, maximumAt};
        for (int32_t i = 0; i < 5; ++i) {
            // Results are written at the width of the instruction, one element after another; a
            // failed write leaves the earlier ones in place.
            if (!Write(op.Element(2, i), results[i], op.Width())) {
                return false;
            }
        }
        return true;
    });
}

// Converts a signed whole number to a float. The target is written at 32 bits even for a 16-bit
// source, because the float's bit pattern needs them. A large 32-bit number may be rounded:
// 16777217 becomes 16777216.
int32_t CPlcSimulator::ExecFLT(ExecCall& call)
{
    return RunApplied(call, 2, [](CAppliedStatement& op) {
        int32_t value = 0;
        return op.Read(0, value) &&
               op.Write(1, sim::BitsFromFloat(static_cast<float>(SignedOfWidth(value, op.Width()))), kAccess32);
    });
}

// Flips the bit on each run, so its state depends on how often the instruction has been executed.
int32_t CPlcSimulator::ExecALT(ExecCall& call)
{
    return RunApplied(call, 1, [](CAppliedStatement& op) {
        int32_t bit = 0;
        return op.Read(0, kAccessBit, bit) && op.Write(0, bit == 0 ? 1 : 0, kAccessBit);
    });
}

// Compares a time given by operands 0 to 2 with one stored in three registers from operand 3 on,
// and shows the result in the bits from operand 4.
int32_t CPlcSimulator::ExecTCMP(ExecCall& call)
{
    return RunApplied(call, 5, [this](CAppliedStatement& op) {
        int32_t given[3] = {};
        int32_t stored[3] = {};
        for (int32_t i = 0; i < 3; ++i) {
            if (!op.Read(static_cast<size_t>(i), kAccess16, given[i]) ||
                !Read(op.Operand(3).Next(i), kAccess16, stored[i])) {
                return false;
            }
            // IsTimeOfDay tests for values below 0, which works only once the sign has been
            // restored.
            given[i] = sim::Signed16(given[i]);
            stored[i] = sim::Signed16(stored[i]);
        }
        if (!CheckValue(IsTimeOfDay(given) && IsTimeOfDay(stored))) {
            return false;
        }
        WriteBit('M', 8067, false);
        // Both times become seconds since midnight, so one comparison settles the order: 1:02:03
        // is 3723.
        const int64_t a = (given[0] * 60 + given[1]) * 60 + given[2];
        const int64_t b = (stored[0] * 60 + stored[1]) * 60 + stored[2];
        // Bit 0 means the given time is later than the stored one, 1 that they are equal and 2
        // that it is earlier.
        return WriteBitRow(op.Operand(4), a > b ? 0 : a == b ? 1 : 2);
    });
}

// Tests both ends of each part and so expects signed values, unlike AreTimesOfDay, which relies on
// the upper limits. The reference to an array of three stops a caller from passing another length.
bool CPlcSimulator::IsTimeOfDay(const int32_t (&time)[3])
{
    return time[0] >= 0 && time[0] <= 23 && time[1] >= 0 && time[1] <= 59 && time[2] >= 0 && time[2] <= 59;
}

// Table of the data instructions. Each has a plain and a P form; ZRST, ALT and TCMP have no D
// form.
std::span<const DispatchRow> DataDispatchRows()
{
    using F = ArgForm;
    using S = CPlcSimulator;
    // A 1 in the fourth column marks the D rows and a 1 in the fifth the P rows. The kind is 0
    // throughout, since no executor here tells its rows apart by it.
    static constexpr DispatchRow kRows[] = {
        {"ZRST", "ZRST", F::W, 0, 0, 0, &S::ExecZRST},   {"ZRSTP", "ZRST", F::W, 0, 1, 0, &S::ExecZRST},
        {"SUM", "SUM", F::W, 0, 0, 0, &S::ExecSUM},      {"DSUM", "SUM", F::W, 1, 0, 0, &S::ExecSUM},
        {"SUMP", "SUM", F::W, 0, 1, 0, &S::ExecSUM},     {"DSUMP", "SUM", F::W, 1, 1, 0, &S::ExecSUM},
        {"BON", "BON", F::W, 0, 0, 0, &S::ExecBON},      {"DBON", "BON", F::W, 1, 0, 0, &S::ExecBON},
        {"BONP", "BON", F::W, 0, 1, 0, &S::ExecBON},     {"DBONP", "BON", F::W, 1, 1, 0, &S::ExecBON},
        {"MEAN", "MEAN", F::W, 0, 0, 0, &S::ExecMEAN},   {"DMEAN", "MEAN", F::W, 1, 0, 0, &S::ExecMEAN},
        {"MEANP", "MEAN", F::W, 0, 1, 0, &S::ExecMEAN},  {"DMEANP", "MEAN", F::W, 1, 1, 0, &S::ExecMEAN},
        {"SQR", "SQR", F::W, 0, 0, 0, &S::ExecSQR},      {"DSQR", "SQR", F::W, 1, 0, 0, &S::ExecSQR},
        {"SQRP", "SQR", F::W, 0, 1, 0, &S::ExecSQR},     {"DSQRP", "SQR", F::W, 1, 1, 0, &S::ExecSQR},
        {"SER", "SER", F::W, 0, 0, 0, &S::ExecSER},      {"DSER", "SER", F::W, 1, 0, 0, &S::ExecSER},
        {"SERP", "SER", F::W, 0, 1, 0, &S::ExecSER},     {"DSERP", "SER", F::W, 1, 1, 0, &S::ExecSER},
        {"FLT", "FLT", F::W, 0, 0, 0, &S::ExecFLT},      {"FLTP", "FLT", F::W, 0, 1, 0, &S::ExecFLT},
        {"DFLT", "FLT", F::W, 1, 0, 0, &S::ExecFLT},     {"DFLTP", "FLT", F::W, 1, 1, 0, &S::ExecFLT},
        {"ALT", "ALT", F::W, 0, 0, 0, &S::ExecALT},      {"ALTP", "ALT", F::W, 0, 1, 0, &S::ExecALT},
        {"TCMP", "TCMP", F::W, 0, 0, 0, &S::ExecTCMP},   {"TCMPP", "TCMP", F::W, 0, 1, 0, &S::ExecTCMP},
    };
    return kRows;
}
