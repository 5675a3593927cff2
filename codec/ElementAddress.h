#pragma once
// The two address spaces in which code words name elements, and the checks
// by which the encoder accepts an operand text for an operand row.
//
// Bit addresses (14 bits): X 0-255, Y 256-511, M0-M1535 512-2047,
// S0-S1023 2048-3071, T 3072-3583, C 3584-3839, M8000-M8511 3840-4351,
// S1024-S4095 4352-7423, M1536-M7679 7424-13567. Addresses below 4096 fit the
// one-word contact and output forms.
//
// Register addresses count bytes: T 2n, C0-C199 1024 + 2n, C200-C255
// 624 + 4n, D 1648 + 2n, Z 18672 + 4n, V 18674 + 4n. The next register of a
// register (the high half of a 32-bit value) lies at its address + 2.
//
// While the restricted-set flag is set only T0-T39 and T196-T255, C0-C99 and
// C220-C255, D0-D511 and D8000-D8511 remain, and S1024 up and M1536 up go.

#include "codec/OperandText.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace korrib {

inline constexpr int32_t kBitAddressX = 0;
inline constexpr int32_t kBitAddressY = 256;
inline constexpr int32_t kBitAddressM = 512;
inline constexpr int32_t kBitAddressS = 2048;
inline constexpr int32_t kBitAddressT = 3072;
inline constexpr int32_t kBitAddressC = 3584;
inline constexpr int32_t kBitAddressM8000 = 3840;
inline constexpr int32_t kBitAddressHighS = 4352;      // S1024
inline constexpr int32_t kBitAddressHighM = 7424;      // M1536
inline constexpr int32_t kBitAddressEnd = 13568;
inline constexpr int32_t kOneWordBitAddressEnd = 4096;

inline constexpr int32_t kRegisterAddressC = 1024;
inline constexpr int32_t kRegisterAddressLongC = 1424;  // C200
inline constexpr int32_t kRegisterAddressD = 1648;
inline constexpr int32_t kRegisterAddressZ = 18672;
inline constexpr int32_t kRegisterAddressV = 18674;

// An element text holds at most this many characters.
inline constexpr size_t kMaxElementLength = 10;

// Bit address of an element (X377, M100, T5), kNoBitAddress when the text
// is no element of the bit space or lies outside the ranges in force.
inline constexpr int32_t kNoBitAddress = -1;
int32_t BitAddressOf(std::string_view element);

// Register address of a word element (D10, T5, C200, V3); for a K or H
// constant its value (K signed decimal, H hexadecimal). False for every
// other text, for R, and for numbers outside the ranges in force.
bool FindRegisterAddress(std::string_view operand, int64_t& address);

// The two above as optionals. They are put together here, in the caller:
// returned from the library's own code, the compiler wrote an optional to
// memory in parts and read it back whole, a stall on every operand.
inline std::optional<int32_t> ElementToBitAddress(std::string_view element) {
    const int32_t address = BitAddressOf(element);
    return address != kNoBitAddress ? std::optional<int32_t>(address) : std::nullopt;
}

inline std::optional<int64_t> RegisterAddress(std::string_view operand) {
    int64_t address = 0;
    return FindRegisterAddress(operand, address) ? std::optional<int64_t>(address) : std::nullopt;
}

// Whether an operand text suits an operand row with these element letters
// ("X,Y,M,S,T,C") and this data kind.
bool CheckOperandAgainstRow(std::string_view text, std::string_view letters, int kind);
// The same with the row's letters also as a set and the text's letters
// already found, as the encoder has them for every operand.
bool CheckOperandAgainstRow(std::string_view text, std::string_view letters, LetterSet allowed, int kind,
                            const OperandLetters& found);

// The second check an applied instruction makes on each operand before its
// words are written.
bool IsValidOperandForm(std::string_view text, int kind);
bool IsValidOperandForm(std::string_view text, int kind, const OperandLetters& found);

} // namespace korrib
