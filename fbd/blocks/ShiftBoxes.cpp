// The rotation and shift boxes, of bits, words and the shift registers.

#include "fbd/blocks/OperationRowParts.h"

namespace {

using namespace box_rows;

// Each form gives its name, 32-bit flag, pulse flag and instruction code, so DRCLP is 1, 1 with
// code 209. Four forms need both flags in the record, hence kDP in the row.
constexpr V kRCL[] = {{"RCL", 0, 0, 206}, {"DRCL", 1, 0, 207}, {"RCLP", 0, 1, 208}, {"DRCLP", 1, 1, 209}};
constexpr V kRCR[] = {{"RCR", 0, 0, 202}, {"DRCR", 1, 0, 203}, {"RCRP", 0, 1, 204}, {"DRCRP", 1, 1, 205}};
// Here the pulse form comes before the 32-bit one: ROLP is 199 and DROL 200, while RCL has DRCL
// second. A code must therefore be looked up, not computed from the flags.
constexpr V kROL[] = {{"ROL", 0, 0, 198}, {"ROLP", 0, 1, 199}, {"DROL", 1, 0, 200}, {"DROLP", 1, 1, 201}};
constexpr V kROR[] = {{"ROR", 0, 0, 194}, {"DROR", 1, 0, 195}, {"RORP", 0, 1, 196}, {"DRORP", 1, 1, 197}};
// This box and those below have no 32-bit form, so their rows record only the pulse flag.
constexpr V kSFRD[] = {{"SFRD", 0, 0, 220}, {"SFRDP", 0, 1, 221}};
constexpr V kSFTL[] = {{"SFTL", 0, 0, 212}, {"SFTLP", 0, 1, 213}};
constexpr V kSFTR[] = {{"SFTR", 0, 0, 210}, {"SFTRP", 0, 1, 211}};
constexpr V kSFWR[] = {{"SFWR", 0, 0, 218}, {"SFWRP", 0, 1, 219}};
constexpr V kWSFL[] = {{"WSFL", 0, 0, 216}, {"WSFLP", 0, 1, 217}};
constexpr V kWSFR[] = {{"WSFR", 0, 0, 214}, {"WSFRP", 0, 1, 215}};

// class, type id, plain name, forms, loader rule, fixed 32-bit flag,
// positions in statement order, record integers, palette code, hooks.
constexpr OperationBoxRow kRows[] = {
    {"CFBDRCL", 33, "RCL", kRCL, R::kFirstWord, false, kS0_1, kDP, 6504},
    {"CFBDRCR", 32, "RCR", kRCR, R::kFirstWord, false, kS0_1, kDP, 6503},
    {"CFBDROL", 31, "ROL", kROL, R::kFirstWord, false, kS0_1, kDP, 6502},
    {"CFBDROR", 30, "ROR", kROR, R::kFirstWord, false, kS0_1, kDP, 6501},
    {"CFBDSFRD", 39, "SFRD", kSFRD, R::kFirstWord, false, kS0_100_1, kP, 6510},
    {"CFBDSFTL", 35, "SFTL", kSFTL, R::kFirstWord, false, kS0_100_1_2, kP, 6506},
    {"CFBDSFTR", 34, "SFTR", kSFTR, R::kFirstWord, false, kS0_100_1_2, kP, 6505},
    {"CFBDSFWR", 38, "SFWR", kSFWR, R::kFirstWord, false, kS0_100_1, kP, 6509},
    {"CFBDWSFL", 37, "WSFL", kWSFL, R::kFirstWord, false, kS0_100_1_2, kP, 6508},
    {"CFBDWSFR", 36, "WSFR", kWSFR, R::kFirstWord, false, kS0_100_1_2, kP, 6507},
};

} // namespace

// The span views a constant array and stays valid. Rows are not in type id order, so an id is no
// index.
std::span<const OperationBoxRow> ShiftBoxRows() { return kRows; }
