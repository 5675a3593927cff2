#pragma once
// The ladder editor's undo steps: the unit body with its text fields packed
// (program/ByteStream.h), compressed into a file. A step of the largest
// unit so takes a small multiple of what the unit holds, not of the padded
// body the project file keeps, which is nearly all zeros.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CLadderProgram;
struct LadderBodyContent;

namespace platform {
class OutputFile;
}

// The cursor's row and column in a body, packed or not: an edit that only
// moves the cursor changes nothing.
inline constexpr std::size_t kLadderBodyCursorAt = 8;
inline constexpr std::size_t kLadderBodyCursorSize = 8;

// The unit's body in packed form, written into the room of an earlier one.
std::vector<uint8_t> PackLadderBody(const CLadderProgram& unit, std::vector<uint8_t>&& room = {});
// A packed body read back for the unit to take; false for a damaged one.
bool UnpackLadderBody(std::span<const uint8_t> packed, CLadderProgram& unit, LadderBodyContent& body);
// Whether two bodies hold the same unit, the cursor left aside.
bool SameLadderContent(std::span<const uint8_t> one, std::span<const uint8_t> other);

// Writes a step of the unit, straight from it, or of a body packed before,
// into the new file, and closes it; false when it could not be written
// whole.
bool WriteLadderSnapshot(platform::OutputFile& file, const CLadderProgram& unit);
bool WriteLadderSnapshot(platform::OutputFile& file, std::span<const uint8_t> packed);

// Reads a step into a body for the unit to take (CLadderProgram::TakeBody);
// false, the unit untouched, when the file is missing, cut or damaged.
bool ReadLadderSnapshot(const std::string& path, CLadderProgram& unit, LadderBodyContent& body);
// The same from the bytes of such a file.
bool ParseLadderSnapshot(std::span<const uint8_t> file, CLadderProgram& unit, LadderBodyContent& body);
