// The floating-point boxes: arithmetic, comparison, moves and conversions of
// 32-bit real numbers, their functions, and FLT and INT between reals and
// integers.

#include "fbd/blocks/OperationRowParts.h"

#include "app/MainFrameState.h"
#include "fbd/blocks/BlockContext.h"
#include "platform/Numbers.h"

#include <bit>
#include <cmath>

namespace {

using namespace box_rows;

constexpr V kDEADD[] = {{"DEADD", 1, 0, 313}, {"DEADDP", 1, 1, 314}};
constexpr V kDEBCD[] = {{"DEBCD", 1, 0, 309}, {"DEBCDP", 1, 1, 310}};
constexpr V kDEBIN[] = {{"DEBIN", 1, 0, 311}, {"DEBINP", 1, 1, 312}};
constexpr V kDECMP[] = {{"DECMP", 1, 0, 305}, {"DECMPP", 1, 1, 306}};
constexpr V kDEDIV[] = {{"DEDIV", 1, 0, 319}, {"DEDIVP", 1, 1, 320}};
constexpr V kDEMOV[] = {{"DEMOV", 1, 0, 390}, {"DEMOVP", 1, 1, 391}};
constexpr V kDEMUL[] = {{"DEMUL", 1, 0, 317}, {"DEMULP", 1, 1, 318}};
constexpr V kDENEG[] = {{"DENEG", 1, 0, 398}, {"DENEGP", 1, 1, 399}};
constexpr V kDESQR[] = {{"DESQR", 1, 0, 321}, {"DESQRP", 1, 1, 322}};
constexpr V kDESUB[] = {{"DESUB", 1, 0, 315}, {"DESUBP", 1, 1, 316}};
constexpr V kDEXP[] = {{"DEXP", 1, 0, 392}, {"DEXPP", 1, 1, 393}};
constexpr V kDEZCP[] = {{"DEZCP", 1, 0, 307}, {"DEZCPP", 1, 1, 308}};
constexpr V kDLOG10[] = {{"DLOG10", 1, 0, 396}, {"DLOG10P", 1, 1, 397}};
constexpr V kDLOGE[] = {{"DLOGE", 1, 0, 394}, {"DLOGEP", 1, 1, 395}};
constexpr V kDRAD[] = {{"DRAD", 1, 0, 339}, {"DRADP", 1, 1, 340}};
constexpr V kDSIN[] = {{"DSIN", 1, 0, 327}, {"DSINP", 1, 1, 328}};
constexpr V kDTAN[] = {{"DTAN", 1, 0, 331}, {"DTANP", 1, 1, 332}};
constexpr V kFLT[] = {{"FLT", 0, 0, 247}, {"DFLT", 1, 0, 248}, {"FLTP", 0, 1, 249}, {"DFLTP", 1, 1, 250}};
constexpr V kINT[] = {{"INT", 0, 0, 323}, {"DINT", 1, 0, 324}, {"INTP", 0, 1, 325}, {"DINTP", 1, 1, 326}};

// A real number as its 32 raw bits show it: the float, or its hex digits.
std::string FloatText(int32_t raw, bool hex)
{
    return hex ? platform::Format("%X", static_cast<uint32_t>(raw))
               : platform::Format("%.5e", static_cast<double>(std::bit_cast<float>(raw)));
}

bool IsBitOperand(const std::string& operand)
{
    return !operand.empty() && (operand[0] == 'X' || operand[0] == 'Y' || operand[0] == 'M' || operand[0] == 'S');
}

bool HexShown()
{
    const CMainFrameState* frame = ActiveFbdBlockContext().GetFrame();
    return frame != nullptr && frame->m_bHexDisplay != 0;
}

// A decimal real number: the mantissa in the first word, the power of ten
// in the second. An operand that cannot be read shows the value 0.
std::string DecimalFloatValue(const COperationBox& box, const std::string& operand)
{
    int32_t raw = 0;
    if (!box.ReadValue(operand, 32, raw)) {
        raw = 0;
    }
    if (HexShown()) {
        return platform::Format("%X", static_cast<uint32_t>(raw));
    }
    const auto mantissa = static_cast<int16_t>(raw & 0xFFFF);
    const auto exponent = static_cast<int16_t>(static_cast<uint32_t>(raw) >> 16);
    return platform::Format("%.5e", mantissa * std::pow(10.0, exponent));
}

// DEBCD writes the decimal form to its destination, DEBIN reads it from its source.
std::string DecimalDestinationValue(const COperationBox& box, int32_t position, const std::string& operand)
{
    return position == 100 ? DecimalFloatValue(box, operand) : box.StandardValue(operand);
}

std::string DecimalSourceValue(const COperationBox& box, int32_t position, const std::string& operand)
{
    return position == 0 ? DecimalFloatValue(box, operand) : box.StandardValue(operand);
}

constexpr OperationBoxHooks kDecimalDestination{.value = DecimalDestinationValue};
constexpr OperationBoxHooks kDecimalSource{.value = DecimalSourceValue};

int32_t FlagWidth(const COperationBox& box) { return box.Is32Bit() ? 32 : 16; }

// FLT: an integer of the form's width in, a real number (32 bits) out.
int32_t FltUsageWidth(const COperationBox& box, int32_t position) { return position == 100 ? 32 : FlagWidth(box); }

std::string FltValue(const COperationBox& box, int32_t position, const std::string& operand)
{
    int32_t raw = 0;
    if (position != 100 || IsBitOperand(operand) || !box.ReadValue(operand, 32, raw)) {
        return box.StandardValue(operand);
    }
    return FloatText(raw, HexShown());
}

constexpr OperationBoxHooks kFloatDestination{.usageWidth = FltUsageWidth, .value = FltValue};

// INT: a real number (32 bits) in, an integer of the form's width out.
int32_t IntUsageWidth(const COperationBox& box, int32_t position) { return position == 0 ? 32 : FlagWidth(box); }

// The output shows 0 when its operand cannot be read.
std::string IntValue(const COperationBox& box, int32_t position, const std::string& operand)
{
    if (position != 100) {
        return box.StandardValue(operand);
    }
    const int32_t width = FlagWidth(box);
    int32_t raw = 0;
    if (!box.ReadValue(operand, width, raw)) {
        raw = 0;
    }
    if (width == 16) {
        raw = static_cast<int16_t>(raw & 0xFFFF);
    }
    if (HexShown()) {
        return platform::Format("%X", width == 16 ? static_cast<uint32_t>(raw) & 0xFFFFu : static_cast<uint32_t>(raw));
    }
    return platform::Format("%d", raw);
}

constexpr OperationBoxHooks kIntegerOutput{.usageWidth = IntUsageWidth, .value = IntValue};

// class, type id, plain name, forms, loader rule, fixed 32-bit flag,
// positions in statement order, record integers, palette code, hooks.
constexpr OperationBoxRow kRows[] = {
    {"CFBDDEADD", 120, "DEADD", kDEADD, R::kFirstWord, true, kS0_1_100, kDP, 7106},
    {"CFBDDEBCD", 118, "DEBCD", kDEBCD, R::kFirstWord, true, kS0_100, kNoInts, 7104, &kDecimalDestination},
    {"CFBDDEBIN", 119, "DEBIN", kDEBIN, R::kFirstWord, true, kS0_100, kDP, 7105, &kDecimalSource},
    {"CFBDDECMP", 110, "DECMP", kDECMP, R::kFirstWord, true, kS0_1_100, kDP, 7101},
    {"CFBDDEDIV", 123, "DEDIV", kDEDIV, R::kFirstWord, true, kS0_1_100, kDP, 7109},
    {"CFBDDEMOV", 112, "DEMOV", kDEMOV, R::kFirstWord, true, kS0_100, kDP, 7103},
    {"CFBDDEMUL", 122, "DEMUL", kDEMUL, R::kFirstWord, true, kS0_1_100, kDP, 7108},
    {"CFBDDENEG", 128, "DENEG", kDENEG, R::kFirstWord, true, kS100, kDP, 7114},
    {"CFBDDESQR", 127, "DESQR", kDESQR, R::kFirstWord, true, kS0_100, kDP, 7113},
    {"CFBDDESUB", 121, "DESUB", kDESUB, R::kFirstWord, true, kS0_1_100, kDP, 7107},
    {"CFBDDEXP", 124, "DEXP", kDEXP, R::kFirstWord, true, kS0_100, kDP, 7110},
    {"CFBDDEZCP", 111, "DEZCP", kDEZCP, R::kFirstWord, true, kS0_1_2_100, kDP, 7102},
    {"CFBDDLOG10", 126, "DLOG10", kDLOG10, R::kFirstWord, true, kS0_100, kDP, 7112},
    {"CFBDDLOGE", 125, "DLOGE", kDLOGE, R::kFirstWord, true, kS0_100, kDP, 7111},
    {"CFBDDRAD", 136, "DRAD", kDRAD, R::kFirstWord, true, kS0_100, kDP, 7122},
    {"CFBDDSIN", 130, "DSIN", kDSIN, R::kFirstWord, true, kS0_100, kDP, 7116},
    {"CFBDDTAN", 132, "DTAN", kDTAN, R::kFirstWord, true, kS0_100, kDP, 7118},
    {"CFBDFLT", 49, "FLT", kFLT, R::kFirstWord, false, kS0_100, kDP, 6610, &kFloatDestination},
    {"CFBDINT", 129, "INT", kINT, R::kFirstWord, false, kS0_100, kNoInts, 7115, &kIntegerOutput},
};

} // namespace

std::span<const OperationBoxRow> FloatingPointBoxRows() { return kRows; }
