#include "link/PlcPassword.h"

namespace {

bool RuleCoversLevel(UnlockRule rule, int32_t level) {
    switch (rule) {
    case UnlockRule::AnyLevel: return level >= 1 && level <= 3;
    case UnlockRule::Level1: return level == 1;
    case UnlockRule::Levels1And3: return level == 1 || level == 3;
    }
    return false;
}

} // namespace

bool IsProtectedState(int32_t state) { return (state >= 1 && state <= 3) || (state >= 0x401 && state <= 0x403); }

bool NeedsPlcPassword(int32_t state, UnlockRule rule, bool unlocked) {
    if (state >= 1 && state <= 3) {
        return RuleCoversLevel(rule, state);
    }
    return (state >> 8) == 4 && !unlocked && RuleCoversLevel(rule, state & 0xFF);
}
