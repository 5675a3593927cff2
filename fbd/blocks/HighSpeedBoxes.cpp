// The high-speed boxes: refresh, matrix input, the high-speed counter
// compares, speed, pulse output and positioning.

#include "fbd/blocks/OperationRowParts.h"

namespace {

using namespace box_rows;

constexpr V kDHSCR[] = {{"DHSCR", 1, 0, 255}};
constexpr V kDHSCS[] = {{"DHSCS", 1, 0, 254}};
constexpr V kDHSZ[] = {{"DHSZ", 1, 0, 256}};
constexpr V kMTR[] = {{"MTR", 0, 0, 253}};
constexpr V kPG[] = {{"PG", 0, 0, 367}};
constexpr V kPLSR[] = {{"PLSR", 0, 0, 261}, {"DPLSR", 1, 0, 262}};
constexpr V kPLSV[] = {{"PLSV", 0, 0, 375}, {"DPLSV", 1, 0, 376}};
constexpr V kPLSY[] = {{"PLSY", 0, 0, 258}, {"DPLSY", 1, 0, 259}};
constexpr V kPWM[] = {{"PWM", 0, 0, 260}};
constexpr V kREF[] = {{"REF", 0, 0, 251}, {"REFP", 0, 1, 252}};
constexpr V kSPD[] = {{"SPD", 0, 0, 257}};
constexpr V kZRN[] = {{"ZRN", 0, 0, 379}, {"DZRN", 1, 0, 380}};

// A DHSCS that calls an interrupt has no element whose value could show.
bool InterruptActionPoint(const COperationBox& box, int32_t position)
{
    const std::string text = box.GetOperand(position);
    return position == 100 && !text.empty() && text[0] == 'I';
}

constexpr OperationBoxHooks kInterruptActionPoint{.valueless = InterruptActionPoint};

// class, type id, plain name, forms, loader rule, fixed 32-bit flag,
// positions in statement order, record integers, palette code, hooks.
constexpr OperationBoxRow kRows[] = {
    {"CFBDDHSCR", 54, "DHSCR", kDHSCR, R::kAlwaysPlain, true, kS0_1_100, kD, 6704},
    {"CFBDDHSCS", 53, "DHSCS", kDHSCS, R::kAlwaysPlain, true, kS0_1_100, kD, 6703, &kInterruptActionPoint},
    {"CFBDDHSZ", 55, "DHSZ", kDHSZ, R::kAlwaysPlain, true, kS0_1_2_100, kD, 6705},
    {"CFBDMTR", 52, "MTR", kMTR, R::kAlwaysPlain, false, kS0_100_101_1, kNoInts, 6702},
    {"CFBDPG", 155, "PG", kPG, R::kAlwaysPlain, false, kS0, kDP, 7301},
    {"CFBDPLSR", 59, "PLSR", kPLSR, R::kFirstWord, false, kS0_1_2_100, kD, 6709},
    {"CFBDPLSV", 157, "PLSV", kPLSV, R::kFirstWord, false, kS0_100_101, kD, 7303},
    {"CFBDPLSY", 57, "PLSY", kPLSY, R::kFirstWord, false, kS0_1_100, kD, 6707},
    {"CFBDPWM", 58, "PWM", kPWM, R::kAlwaysPlain, false, kS0_1_100, kNoInts, 6708},
    {"CFBDREF", 50, "REF", kREF, R::kFirstWord, false, kS0_1, kP, 6701},
    {"CFBDSPD", 56, "SPD", kSPD, R::kNone, false, kS0_1_100, kNoInts, 6706},
    {"CFBDZRN", 156, "ZRN", kZRN, R::kFirstWord, false, kS0_1_2_100, kD, 7302},
};

} // namespace

std::span<const OperationBoxRow> HighSpeedBoxRows() { return kRows; }
