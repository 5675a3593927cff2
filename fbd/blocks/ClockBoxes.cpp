// The real-time clock boxes: compare, add, subtract, read and write.

#include "fbd/blocks/OperationRowParts.h"

namespace {

using namespace box_rows;

constexpr V kTADD[] = {{"TADD", 0, 0, 351}, {"TADDP", 0, 1, 352}};
constexpr V kTCMP[] = {{"TCMP", 0, 0, 347}, {"TCMPP", 0, 1, 348}};
constexpr V kTRD[] = {{"TRD", 0, 0, 355}, {"TRDP", 0, 1, 356}};
constexpr V kTSUB[] = {{"TSUB", 0, 0, 353}, {"TSUBP", 0, 1, 354}};
constexpr V kTWR[] = {{"TWR", 0, 0, 357}, {"TWRP", 0, 1, 358}};
constexpr V kTZCP[] = {{"TZCP", 0, 0, 349}, {"TZCPP", 0, 1, 350}};

// class, type id, plain name, forms, loader rule, fixed 32-bit flag,
// positions in statement order, record integers, palette code, hooks.
constexpr OperationBoxRow kRows[] = {
    {"CFBDTADD", 162, "TADD", kTADD, R::kFirstWord, false, kS0_1_100, kP, 7403},
    {"CFBDTCMP", 160, "TCMP", kTCMP, R::kFirstWord, false, kS0_1_2_3_100, kP, 7401},
    {"CFBDTRD", 166, "TRD", kTRD, R::kFirstWord, false, kS100, kP, 7405},
    {"CFBDTSUB", 163, "TSUB", kTSUB, R::kFirstWord, false, kS0_1_100, kP, 7404},
    {"CFBDTWR", 167, "TWR", kTWR, R::kFirstWord, false, kS0, kP, 7406},
    {"CFBDTZCP", 161, "TZCP", kTZCP, R::kFirstWord, false, kS0_1_2_100, kP, 7402},
};

} // namespace

std::span<const OperationBoxRow> ClockBoxRows() { return kRows; }
