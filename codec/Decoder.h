#pragma once
// The code words of one instruction back into its statement text: the
// inverse of the encoder, behind CodeToBoolean.
//
// The caller unpacks the words into a nibble record (one nibble a byte, four a
// word, most significant first) and says how many words belong to the
// instruction; the statement comes back with single blanks (LD X000).

#include <cstddef>
#include <cstdint>
#include <span>

namespace korrib {

enum : int {
    kDecodeOk = 0,
    kDecodeMalformed = -1,      // words that fit no form of their family
    kDecodeNoInstruction = -2,  // a first word that names no instruction
};

// The nibble record holds 256 nibbles, so an instruction has at most 64 words.
inline constexpr int kMaxInstructionWords = 64;

// The caller's statement buffer: at most 99 characters and the NUL.
inline constexpr size_t kStatementBufferSize = 100;

// Decodes the wordCount words of record into statement (kStatementBufferSize
// bytes, cleared first). Reads no nibble past the wordCount words and writes
// nothing past the buffer. A word count below 1 gives kDecodeOk and leaves the
// buffer untouched.
int DecodeNibbleRecord(const unsigned char* record, int wordCount, char* statement) noexcept;

// Number of words the instruction at the start of a stream of code words
// occupies, judged by its first word; 0 when a continuation word (high byte
// 0xC0 or more) stands first or the stream ends before the instruction does.
int InstructionLength(std::span<const uint16_t> code);

} // namespace korrib
