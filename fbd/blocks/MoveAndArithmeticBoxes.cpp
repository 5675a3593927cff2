// The move, compare, arithmetic and word-logic boxes, and the data
// conversions between binary, Gray, hex and bit codes.

#include "fbd/blocks/OperationRowParts.h"

namespace {

using namespace box_rows;

// An entry holds the name, the 32-bit flag, the pulse flag and the instruction code. The plain
// form stands first because the box constructor takes its starting flags from the first entry.
// ENCO lists no 32-bit form, so a lookup with that flag set finds nothing and GetOperandSpec
// leaves the caller's code as it was.
constexpr V kENCO[] = {{"ENCO", 0, 0, 226}, {"ENCOP", 0, 1, 227}};
// Names are compared whole, so each must be spelled just as a statement's first word: "DFMOVP"
// gives both flags set and code 141. A name listed in two rows would find only the row that sorts
// first.
constexpr V kFMOV[] = {{"FMOV", 0, 0, 138}, {"DFMOV", 1, 0, 139}, {"FMOVP", 0, 1, 140}, {"DFMOVP", 1, 1, 141}};
constexpr V kGBIN[] = {{"GBIN", 0, 0, 363}, {"DGBIN", 1, 0, 364}, {"GBINP", 0, 1, 365}, {"DGBINP", 1, 1, 366}};
constexpr V kGRY[] = {{"GRY", 0, 0, 359}, {"DGRY", 1, 0, 360}, {"GRYP", 0, 1, 361}, {"DGRYP", 1, 1, 362}};
constexpr V kHEX[] = {{"HEX", 0, 0, 293}, {"HEXP", 0, 1, 294}};
constexpr V kINC[] = {{"INC", 0, 0, 170}, {"DINC", 1, 0, 171}, {"INCP", 0, 1, 172}, {"DINCP", 1, 1, 173}};
constexpr V kMEAN[] = {{"MEAN", 0, 0, 236}, {"DMEAN", 1, 0, 237}, {"MEANP", 0, 1, 238}, {"DMEANP", 1, 1, 239}};
constexpr V kMOV[] = {{"MOV", 0, 0, 96}, {"DMOV", 1, 0, 97}, {"MOVP", 0, 1, 98}, {"DMOVP", 1, 1, 99}};
constexpr V kMUL[] = {{"MUL", 0, 0, 162}, {"DMUL", 1, 0, 163}, {"MULP", 0, 1, 164}, {"DMULP", 1, 1, 165}};
constexpr V kNEG[] = {{"NEG", 0, 0, 190}, {"DNEG", 1, 0, 191}, {"NEGP", 0, 1, 192}, {"DNEGP", 1, 1, 193}};
constexpr V kSMOV[] = {{"SMOV", 0, 0, 130}, {"SMOVP", 0, 1, 131}};
constexpr V kSQR[] = {{"SQR", 0, 0, 243}, {"DSQR", 1, 0, 244}, {"SQRP", 0, 1, 245}, {"DSQRP", 1, 1, 246}};
constexpr V kSUB[] = {{"SUB", 0, 0, 158}, {"DSUB", 1, 0, 159}, {"SUBP", 0, 1, 160}, {"DSUBP", 1, 1, 161}};
constexpr V kSUM[] = {{"SUM", 0, 0, 228}, {"DSUM", 1, 0, 229}, {"SUMP", 0, 1, 230}, {"DSUMP", 1, 1, 231}};
constexpr V kSWAP[] = {{"SWAP", 0, 0, 343}, {"DSWAP", 1, 0, 344}, {"SWAPP", 0, 1, 345}, {"DSWAPP", 1, 1, 346}};
// Putting a "D" in front of the plain name would give DWAND, which matches no entry here, so these
// boxes need their own 32-bit switch.
constexpr V kWAND[] = {{"WAND", 0, 0, 178}, {"DAND", 1, 0, 179}, {"WANDP", 0, 1, 180}, {"DANDP", 1, 1, 181}};
constexpr V kWOR[] = {{"WOR", 0, 0, 182}, {"DOR", 1, 0, 183}, {"WORP", 0, 1, 184}, {"DORP", 1, 1, 185}};
constexpr V kWXOR[] = {{"WXOR", 0, 0, 186}, {"DXOR", 1, 0, 187}, {"WXORP", 0, 1, 188}, {"DXORP", 1, 1, 189}};
constexpr V kXCH[] = {{"XCH", 0, 0, 142}, {"DXCH", 1, 0, 143}, {"XCHP", 0, 1, 144}, {"DXCHP", 1, 1, 145}};
constexpr V kZCP[] = {{"ZCP", 0, 0, 126}, {"DZCP", 1, 0, 127}, {"ZCPP", 0, 1, 128}, {"DZCPP", 1, 1, 129}};
constexpr V kZRST[] = {{"ZRST", 0, 0, 222}, {"ZRSTP", 0, 1, 223}};

// MUL multiplies two words into a double word.
int32_t MulUsageWidth(const COperationBox& box, int32_t position)
{
    // The test groups as (position is 100, or the box is 32-bit). A plain MUL therefore counts
    // positions 0 and 1 at 16 bits and its product at 32, while a DMUL counts all three at 32.
    return position == 100 || box.Is32Bit() ? 32 : 16;
}

// A width hook also takes the box off the base's ComputeWidth, so the product's label column gets
// room for a 32-bit value even on a plain MUL.
constexpr OperationBoxHooks kWideProduct{.usageWidth = MulUsageWidth};

// WAND, WOR and WXOR name their 32-bit forms with a "D" in place of the "W".
void SwapWordPrefix(COperationBox& box, bool on)
{
    // An empty name has no first letter to replace, and a box already in the wanted form is left
    // alone.
    if (box.m_strName.empty() || on == box.Is32Bit()) {
        return;
    }
    // Flag and letter must change together: the statement is written from the name, while the code
    // is looked up by the flags. WANDP switched on becomes DANDP, whose flags give code 181; the
    // trailing "P" is untouched.
    box.m_b32Bit = on ? 1 : 0;
    box.m_strName[0] = on ? 'D' : 'W';
}

// The width and value hooks stay null, so operand usage, shown values and label widths follow the
// common path.
constexpr OperationBoxHooks kWordPrefix{.set32Bit = SwapWordPrefix};

// With this set, INC asked about a position it does not use leaves the caller's operand number
// unchanged. NEG and SWAP, which also have one operand, answer 1 for whatever position is asked.
constexpr OperationBoxHooks kOwnPositionOnly{.ownPositionOnly = true};

// class, type id, plain name, forms, loader rule, fixed 32-bit flag,
// positions in statement order, record integers, palette code, hooks.
constexpr OperationBoxRow kRows[] = {
    {"CFBDENCO", 42, "ENCO", kENCO, R::kFirstWord, false, kS0_100_1, kP, 6603},
    {"CFBDFMOV", 16, "FMOV", kFMOV, R::kFirstWord, false, kS0_100_1, kDP, 6307},
    {"CFBDGBIN", 171, "GBIN", kGBIN, R::kFirstWord, false, kS0_100, kDP, 7502},
    {"CFBDGRY", 170, "GRY", kGRY, R::kFirstWord, false, kS0_100, kDP, 7501},
    {"CFBDHEX", 83, "HEX", kHEX, R::kFirstWord, false, kS0_100_1, kP, 7004},
    {"CFBDINC", 24, "INC", kINC, R::kFirstWord, false, kS0, kDP, 6405, &kOwnPositionOnly},
    {"CFBDMEAN", 45, "MEAN", kMEAN, R::kFirstWord, false, kS0_100_1, kDP, 6606},
    {"CFBDMOV", 12, "MOV", kMOV, R::kFirstWord, false, kS0_100, kDP, 6303},
    {"CFBDMUL", 22, "MUL", kMUL, R::kFirstWord, false, kS0_1_100, kDP, 6403, &kWideProduct},
    {"CFBDNEG", 29, "NEG", kNEG, R::kFirstWord, false, kS0, kDP, 6410},
    {"CFBDSMOV", 13, "SMOV", kSMOV, R::kFirstWord, false, kS0_1_2_100_101, kP, 6304},
    {"CFBDSQR", 48, "SQR", kSQR, R::kFirstWord, false, kS0_100, kDP, 6609},
    {"CFBDSUB", 21, "SUB", kSUB, R::kFirstWord, false, kS0_1_100, kDP, 6402},
    {"CFBDSUM", 43, "SUM", kSUM, R::kFirstWord, false, kS0_100, kDP, 6604},
    {"CFBDSWAP", 147, "SWAP", kSWAP, R::kFirstWord, false, kS0, kDP, 7201},
    {"CFBDWAND", 26, "WAND", kWAND, R::kFirstWord, false, kS0_1_100, kDP, 6407, &kWordPrefix},
    {"CFBDWOR", 27, "WOR", kWOR, R::kFirstWord, false, kS0_1_100, kDP, 6408, &kWordPrefix},
    {"CFBDWXOR", 28, "WXOR", kWXOR, R::kFirstWord, false, kS0_1_100, kDP, 6409, &kWordPrefix},
    {"CFBDXCH", 17, "XCH", kXCH, R::kFirstWord, false, kS0_1, kDP, 6308},
    {"CFBDZCP", 11, "ZCP", kZCP, R::kFirstWord, false, kS0_1_2_100, kDP, 6302},
    {"CFBDZRST", 40, "ZRST", kZRST, R::kFirstWord, false, kS0_1, kP, 6601},
};

} // namespace

// The span views a constant table that lasts as long as the program, so the caller may copy rows
// whose names and form lists still point into this file.
std::span<const OperationBoxRow> MoveAndArithmeticBoxRows() { return kRows; }
