#pragma once
// The PLC's program memory as the reads see it: the block count word at
// 0xF080, one 16-word descriptor a block from 0xF000, and the blocks' code
// words one behind the other from 0x8000, scrambled with the session byte
// while a session is open. The program read, the compare and the memory
// dump read it through these steps.

#include "link/PlcFrames.h"
#include "program/PlcProgram.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CPlcLink;

// All blocks of one PLC hold at most this many words together.
inline constexpr std::size_t kPlcImageWords = 16384;
inline constexpr std::size_t kPlcMaxBlocks = 8;
// The words one read of program memory asks for.
inline constexpr std::size_t kReadPieceWords = 120;
inline constexpr std::size_t kReadPieceWordsJqx = 60;

// A count word of 9 to 23 stands for 16 less; the read-protected program
// adds 256.
int32_t BlockCountOfWord(uint16_t word);
// The text id refusing a block count, 0 for a count of 0 to 8.
int32_t BlockCountRefusal(int32_t count);

struct PlcBlockDescriptor {
    std::array<uint8_t, 32> bytes{};
    uint8_t Flags() const { return bytes[0]; }
    std::size_t Steps() const { return static_cast<std::size_t>(bytes[1] << 8 | bytes[2]); }
};

// Descriptor `index` (function 107 of 16 words); nothing when the exchange
// failed (its text in `status`) or was answered with another function.
std::optional<PlcBlockDescriptor> ReadBlockDescriptor(CPlcLink& link, uint8_t station, std::size_t index,
                                                      std::string& status);

// The words of one block from word `offset` of program memory, in pieces of
// `piece` words (function 102), with the session byte taken off: 2 bytes a
// word, high first, appended to `code`. `onPiece` (optional) hears each
// piece read as (pieces read, pieces in all). False at the first failure.
bool ReadBlockCode(CPlcLink& link, uint8_t station, std::size_t offset, std::size_t words, std::size_t piece,
                   uint8_t session, std::vector<uint8_t>& code, std::string& status,
                   const std::function<void(std::size_t, std::size_t)>& onPiece = {});

// Decodes a block's code into instruction lines appended to `lines`; false
// when a word decodes to nothing.
bool DecodeBlockCode(const uint8_t* code, std::size_t words, IlLines& lines);

// Copies program memory into the PLC's flash: the raw memory-copy frame,
// five pauses of 400 ms (`onPause` hears each as 1 to 5), the raw reply
// awaited, all under the link mutex so a poll pass cannot come between.
// kLinkOk when the PLC answered the copy, else as CPlcLink::RawExchange.
int32_t CopyProgramToFlash(CPlcLink& link, uint8_t station, const std::function<void(int32_t)>& onPause = {});
