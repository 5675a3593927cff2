#pragma once
// What every instruction wizard shares: the condition statement a page
// builds from its lists and number, the spin rule of the element numbers,
// the communication format word and the operand texts of the rungs. Texts
// are ASCII.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The condition lists, by index: the load contacts, and the element letters
// in the order the spin rule depends on.
inline constexpr std::array<const char*, 4> kConditionMnemonics = {"LD", "LDI", "LDP", "LDF"};
inline constexpr std::array<const char*, 6> kConditionLetters = {"X", "Y", "M", "S", "T", "C"};
enum : int32_t { kLetterX = 0, kLetterY, kLetterM, kLetterS, kLetterT, kLetterC };

// The index lists of a register: none, V0 to V15, Z0 to Z15; the radix
// lists of a count: K, H, D.
inline constexpr int32_t kIndexChoices = 33;
inline constexpr std::array<const char*, 3> kCountRadixes = {"K", "H", "D"};
enum : int32_t { kRadixK = 0, kRadixH, kRadixD };

// Extra bits of the format word.
inline constexpr uint16_t kFormatStartCharacter = 0x0100;
inline constexpr uint16_t kFormatEndCharacter = 0x0200;
inline constexpr uint16_t kFormatAscii = 0x2000;

// "LD X10": the mnemonic, a blank, the letter and the number in decimal,
// upper-cased.
std::string BuildConditionStatement(std::string_view mnemonic, std::string_view letter, int32_t number);

// One step of a spin beside an element number: X and Y numbers are octal
// digits read as decimal, M skips 7680 to 7999, every letter stops at its
// range's ends. Another letter index leaves the number as it is.
int32_t StepElementNumber(int32_t number, int32_t letterIndex, int32_t step);

// The communication format word: data bits (0 seven, 1 eight), parity
// choice 0 to 2, stop-bits choice 0 or 1, the baud list's index, and the
// wizard's extra bits.
uint16_t BuildCommFormatWord(int32_t dataBits, int32_t parity, int32_t stopBits, int32_t baudIndex,
                             uint16_t extraBits);
// "H8F": a word as the rungs write it.
std::string FormatHexWord(uint16_t word);

// "D100", "D100V15", "D100Z0" for index choices 0, 16 and 17.
std::string FormatIndexedRegister(int32_t number, int32_t indexChoice);
// The radix letter with the typed count, in canonical form.
std::string FormatCountOperand(int32_t radixChoice, const std::string& text);
// "K5": a constant of the rungs.
std::string FormatConstant(int32_t value);

// The text's value in the base (8, 10 or 16), -1 for a character that is
// no digit there, 0 for an empty text; a value past the int range stops at
// its largest value.
int32_t ParseRadixText(std::string_view text, int32_t base);
// A count as it may stand for its radix: no digit of the radix or below 1
// gives "0"; K and H stop at 255 ("255", "FF"), D at 8000.
std::string LimitCountText(const std::string& text, int32_t radixChoice);

// An int field's text as the dialogs read it: optional blanks, a sign and
// decimal digits; a value past the int range stops at its end. Nothing for
// any other text.
std::optional<int32_t> ParseIntegerField(std::string_view text);

// An operand in the ladder's canonical form, upper-cased first.
std::string CanonicalOperand(const std::string& text);
