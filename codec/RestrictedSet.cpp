/*
 * Keeps the restricted-set flag for the whole process and searches the fixed list of mnemonics
 * tied to it. The search does not look at the flag, so callers test both.
 */
#include "codec/RestrictedSet.h"

namespace korrib {

namespace {

int g_restrictedSetFlag = 0;

// TEXT stands here too although the instruction set has only TEXTP.
constexpr RestrictedMnemonic kRestricted[kRestrictedMnemonicCount] = {
    {"PLSY", 57},  {"DPLSY", 57}, {"PWM", 58},   {"PLSR", 59},   {"DPLSR", 59},
    {"VRRD", 85},  {"VRRDP", 85}, {"VRSC", 86},  {"VRSCP", 86},  {"EPSC", 89},
    {"EPSCP", 89}, {"ZRN", 156},  {"DZRN", 156}, {"PLSV", 157},  {"DPLSV", 157},
    {"DRVI", 158}, {"DDRVI", 158}, {"DRVA", 159}, {"DDRVA", 159}, {"TCMP", 160},
    {"TCMPP", 160}, {"TZCP", 161}, {"TZCPP", 161}, {"TADD", 162}, {"TADDP", 162},
    {"TSUB", 163}, {"TSUBP", 163}, {"TRD", 166},  {"TRDP", 166},  {"TWR", 167},
    {"TWRP", 167}, {"DTLK", 190}, {"RMIO", 191}, {"TEXT", 192},  {"TEXTP", 192},
};

} // namespace

int RestrictedSetFlag() { return g_restrictedSetFlag; }

void SetRestrictedSetFlag(int value) { g_restrictedSetFlag = value; }

// The result is a row index, so 0 is a hit (PLSY) and callers must compare with >= 0. Matching is
// case-sensitive, so the token must already be upper case.
int32_t IsRestrictedMnemonic(std::string_view token) {
    for (int32_t i = 0; i < kRestrictedMnemonicCount; ++i) {
        if (kRestricted[i].mnemonic == token) {
            return i;
        }
    }
    return -1;
}

} // namespace korrib
