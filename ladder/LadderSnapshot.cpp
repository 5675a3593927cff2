/*
 * Turns a ladder unit into packed bytes or a compressed file and reads either back. Writer and
 * reader share the packed text layout, so the two must change together. The file readers differ
 * only in where the compressed bytes come from: both uncompress up to the same size limit and end
 * in the same body check as the in-memory form. What is read lands in a separate body that the
 * caller then hands to the unit.
 */
#include "ladder/LadderSnapshot.h"

#include "ladder/LadderProgram.h"
#include "program/ByteStream.h"
#include "program/CompressedBytes.h"
#include "program/ProjectFileVersion.h"
#include "program/SnapshotFiles.h"

#include <algorithm>
#include <optional>

namespace {

bool ReadPackedBody(std::span<const uint8_t> packed, CLadderProgram& unit, LadderBodyContent& body)
{
    // Steps are written in the current layout, whatever file the project came from.
    const CProjectFileVersionScope version(kCurrentProjectFileVersion);
    CByteReader in(packed, TextFields::Packed);
    // Bytes left over after the body count as damage, so the input must be used up exactly.
    return unit.ReadBody(in, body) && in.AtEnd();
}

bool ReadStep(const std::optional<std::vector<uint8_t>>& packed, CLadderProgram& unit, LadderBodyContent& body)
{
    return packed && ReadPackedBody(*packed, unit, body);
}

} // namespace

std::vector<uint8_t> PackLadderBody(const CLadderProgram& unit, std::vector<uint8_t>&& room)
{
    CByteWriter out(std::move(room), TextFields::Packed);
    unit.Save(out);
    return out.TakeBytes();
}

bool UnpackLadderBody(std::span<const uint8_t> packed, CLadderProgram& unit, LadderBodyContent& body)
{
    return ReadPackedBody(packed, unit, body);
}

bool SameLadderContent(std::span<const uint8_t> one, std::span<const uint8_t> other)
{
    // The cursor fills bytes 8 to 15, so the comparison resumes at 16; a shorter body is compared
    // whole.
    constexpr std::size_t kAfterCursor = kLadderBodyCursorAt + kLadderBodyCursorSize;
    if (one.size() != other.size())
        return false;
    if (one.size() < kAfterCursor)
        return std::equal(one.begin(), one.end(), other.begin());
    return std::equal(one.begin(), one.begin() + kLadderBodyCursorAt, other.begin()) &&
           std::equal(one.begin() + kAfterCursor, one.end(), other.begin() + kAfterCursor);
}

bool WriteLadderSnapshot(platform::OutputFile& file, const CLadderProgram& unit)
{
    CCompressingFileSink sink(file);
    CByteWriter out(sink, TextFields::Packed);
    unit.Save(out);
    const bool written = out.Flush();
    // Finish stands first so that it runs even after a failed flush; the other way round, && would
    // skip it.
    return sink.Finish() && written;
}

bool WriteLadderSnapshot(platform::OutputFile& file, std::span<const uint8_t> packed)
{
    return WriteCompressedFile(file, packed);
}

bool ReadLadderSnapshot(const std::string& path, CLadderProgram& unit, LadderBodyContent& body)
{
    return ReadStep(ReadCompressedFile(path, kLargestSnapshotBytes), unit, body);
}

bool ParseLadderSnapshot(std::span<const uint8_t> file, CLadderProgram& unit, LadderBodyContent& body)
{
    return ReadStep(Uncompress(file, kLargestSnapshotBytes), unit, body);
}
