// The handy boxes (states, search, timers, ramp, rotary table, sort), the
// peripheral IO boxes and the serial, link and text boxes.

#include "fbd/blocks/OperationRowParts.h"

namespace {

using namespace box_rows;

// Describes each box as data: a list of the statement forms it can take, and a row that ties that
// list to a class, a type id, a loader rule and operand positions. In a form the first flag marks
// the 32-bit variant and the second the pulse variant. Lists with several forms go with the rule
// kFirstWord in their rows, single-form lists with kNone or kAlwaysPlain, so adding a form to a
// list means looking at its row too.
constexpr V kDTLK[] = {{"DTLK", 0, 0, 383}};
constexpr V kEPSC[] = {{"EPSC", 0, 0, 303}, {"EPSCP", 0, 1, 304}};
constexpr V kHKY[] = {{"HKY", 0, 0, 279}, {"DHKY", 1, 0, 280}};
// The closing D belongs to the plain name; the first flag is 0, so this is no 32-bit form.
constexpr V kINCD[] = {{"INCD", 0, 0, 269}};
constexpr V kIST[] = {{"IST", 0, 0, 263}};
constexpr V kMBUS[] = {{"MBUS", 0, 0, 301}};
constexpr V kPID[] = {{"PID", 0, 0, 302}};
constexpr V kPR[] = {{"PR", 0, 0, 287}};
// The last numbers do not follow the order of the forms (289, 377, 290, 378), so they cannot be
// worked out from the first one.
constexpr V kPRUN[] = {{"PRUN", 0, 0, 289}, {"PRUNP", 0, 1, 377}, {"DPRUN", 1, 0, 290}, {"DPRUNP", 1, 1, 378}};
// One form only, yet the row lists kP: the record integers are set on their own and cannot be
// derived from the forms.
constexpr V kRAMP[] = {{"RAMP", 0, 0, 274}};
constexpr V kRMIO[] = {{"RMIO", 0, 0, 384}};
constexpr V kROTC[] = {{"ROTC", 0, 0, 275}};
constexpr V kRS[] = {{"RS", 0, 0, 288}};
constexpr V kSEGD[] = {{"SEGD", 0, 0, 282}, {"SEGDP", 0, 1, 283}};
constexpr V kSEGL[] = {{"SEGL", 0, 0, 284}};
constexpr V kSER[] = {{"SER", 0, 0, 264}, {"DSER", 1, 0, 265}, {"SERP", 0, 1, 266}, {"DSERP", 1, 1, 267}};
constexpr V kSORT[] = {{"SORT", 0, 0, 276}};
constexpr V kSTMR[] = {{"STMR", 0, 0, 271}};
// The only form has the pulse flag set, and its P is part of the box's plain name as well.
constexpr V kTEXTP[] = {{"TEXTP", 0, 1, 386}};
constexpr V kTKY[] = {{"TKY", 0, 0, 277}, {"DTKY", 1, 0, 278}};
// Its row puts position 100 ahead of 0, so the statement starts with the destination.
constexpr V kTTMR[] = {{"TTMR", 0, 0, 270}};
constexpr V kVRRD[] = {{"VRRD", 0, 0, 297}, {"VRRDP", 0, 1, 298}};
constexpr V kVRSC[] = {{"VRSC", 0, 0, 299}, {"VRSCP", 0, 1, 300}};

// class, type id, plain name, forms, loader rule, fixed 32-bit flag,
// positions in statement order, record integers, palette code, hooks.
constexpr OperationBoxRow kRows[] = {
    {"CFBDDTLK", 190, "DTLK", kDTLK, R::kNone, false, kS0, kNoInts, 7602},
    {"CFBDEPSC", 89, "EPSC", kEPSC, R::kFirstWord, false, kS0_1_2_100, kP, 7010},
    {"CFBDHKY", 71, "HKY", kHKY, R::kFirstWord, false, kS0_100_101_102, kD, 6902},
    {"CFBDINCD", 63, "INCD", kINCD, R::kAlwaysPlain, false, kS0_1_100_2, kNoInts, 6804},
    {"CFBDIST", 60, "IST", kIST, R::kAlwaysPlain, false, kS0_100_101, kNoInts, 6801},
    {"CFBDMBUS", 87, "MBUS", kMBUS, R::kAlwaysPlain, false, kS0_1_100_101_2, kNoInts, 7008},
    {"CFBDPID", 88, "PID", kPID, R::kAlwaysPlain, false, kS0_1_2_100, kNoInts, 7009},
    {"CFBDPR", 77, "PR", kPR, R::kAlwaysPlain, false, kS0_100, kNoInts, 6908},
    {"CFBDPRUN", 81, "PRUN", kPRUN, R::kFirstWord, false, kS0_100, kDP, 7002},
    {"CFBDRAMP", 67, "RAMP", kRAMP, R::kAlwaysPlain, false, kS0_1_100_2, kP, 6808},
    {"CFBDRMIO", 191, "RMIO", kRMIO, R::kNone, false, kS0, kNoInts, 7603},
    {"CFBDROTC", 68, "ROTC", kROTC, R::kNone, false, kS0_1_2_100, kNoInts, 6809},
    {"CFBDRS", 80, "RS", kRS, R::kNone, false, kS0_1_100_101_2, kNoInts, 7001},
    {"CFBDSEGD", 73, "SEGD", kSEGD, R::kFirstWord, false, kS0_100, kP, 6904},
    {"CFBDSEGL", 74, "SEGL", kSEGL, R::kNone, false, kS0_100_1, kNoInts, 6905},
    {"CFBDSER", 61, "SER", kSER, R::kFirstWord, false, kS0_1_100_2, kDP, 6802},
    {"CFBDSORT", 69, "SORT", kSORT, R::kNone, false, kS0_1_2_100_3, kNoInts, 6810},
    {"CFBDSTMR", 65, "STMR", kSTMR, R::kAlwaysPlain, false, kS0_1_100, kDP, 6806},
    {"CFBDTEXTP", 192, "TEXTP", kTEXTP, R::kAlwaysPlain, false, kS100_0_1, kP, 7604},
    {"CFBDTKY", 70, "TKY", kTKY, R::kFirstWord, false, kS0_100_101, kD, 6901},
    {"CFBDTTMR", 64, "TTMR", kTTMR, R::kNone, false, kS100_0, kNoInts, 6805},
    {"CFBDVRRD", 85, "VRRD", kVRRD, R::kFirstWord, false, kS0_100, kP, 7006},
    {"CFBDVRSC", 86, "VRSC", kVRSC, R::kFirstWord, false, kS0_100, kP, 7007},
};

} // namespace

// The span views a static table, so it stays valid for the whole run and callers need no copy.
std::span<const OperationBoxRow> HandyAndPeripheralBoxRows() { return kRows; }
