#pragma once
// The restricted-set switch of the JQX model line: while it is set the
// encoder refuses the instructions that line lacks and the element ranges
// narrow to the line's. The only state that outlives a call.

#include <cstdint>
#include <string_view>

namespace korrib {

int RestrictedSetFlag();
void SetRestrictedSetFlag(int value);

// Every non-zero value of the flag counts alike.
inline bool IsRestrictedSetOn() { return RestrictedSetFlag() != 0; }

// One instruction the JQX line lacks, with its function number.
struct RestrictedMnemonic {
    std::string_view mnemonic;
    int32_t function;
};

inline constexpr int32_t kRestrictedMnemonicCount = 35;

// Row of the restricted list whose mnemonic equals the token exactly, -1 when none.
int32_t IsRestrictedMnemonic(std::string_view token);

} // namespace korrib
