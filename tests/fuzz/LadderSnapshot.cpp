// An undo step of the ladder editor of any bytes: the file as it lies in
// the temp folder, or (first byte odd) a packed body of any bytes made
// into one. A step that reads gives a unit whose own step reads back to
// the same unit.

#include "ladder/LadderProgram.h"
#include "ladder/LadderSnapshot.h"
#include "tests/fuzz/FuzzSupport.h"

#include <zstd.h>

#include <vector>

namespace {

std::vector<uint8_t> Compressed(std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> frame(ZSTD_compressBound(bytes.size()));
    const std::size_t size = ZSTD_compress(frame.data(), frame.size(), bytes.data(), bytes.size(), 1);
    FUZZ_CHECK(!ZSTD_isError(size));
    frame.resize(size);
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> rest = fuzz::Bytes(data + 1, size - 1);
    const std::vector<uint8_t> file = (data[0] & 1) != 0 ? Compressed(rest) : std::vector<uint8_t>(rest.begin(), rest.end());
    CLadderProgram unit(0);
    LadderBodyContent body;
    if (!ParseLadderSnapshot(file, unit, body))
        return 0;
    unit.TakeBody(std::move(body));

    const std::vector<uint8_t> packed = PackLadderBody(unit);
    CLadderProgram again(0);
    LadderBodyContent back;
    FUZZ_CHECK(ParseLadderSnapshot(Compressed(packed), again, back));
    again.TakeBody(std::move(back));
    FUZZ_CHECK(PackLadderBody(again) == packed);
    FUZZ_CHECK(fuzz::BodyOf(again) == fuzz::BodyOf(unit));
    return 0;
}
