#pragma once
// What the fuzz targets of the editors' undo steps share: a step file made
// of a content as the editors write it (compressed, the stream's checksum
// on), and the changes a target makes to a step it made.

#include "tests/fuzz/FuzzSupport.h"

#include <zstd.h>

#include <memory>
#include <vector>

namespace fuzz {

inline std::vector<uint8_t> StepFile(std::span<const uint8_t> content)
{
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    FUZZ_CHECK(context && !ZSTD_isError(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1)));
    std::vector<uint8_t> file(ZSTD_compressBound(content.size()));
    const std::size_t size = ZSTD_compress2(context.get(), file.data(), file.size(), content.data(), content.size());
    FUZZ_CHECK(!ZSTD_isError(size));
    file.resize(size);
    return file;
}

enum StepChange : uint32_t {
    kStepWhole,            // the step as written
    kStepContentAppended,  // four bytes behind its content, the check taken anew
    kStepContentCut,       // its content four bytes short, the check taken anew
    kStepByteChanged,      // one byte of the file changed
    kStepChanges,
};

// The file of a step of the content, changed; `at` and `mask` say which
// byte of the file changes and how.
inline std::vector<uint8_t> ChangedStepFile(std::vector<uint8_t> content, StepChange change, uint32_t at,
                                            uint8_t mask)
{
    if (change == kStepContentAppended)
        content.insert(content.end(), {0, 0, 0, 0});
    if (change == kStepContentCut)
        content.resize(content.size() >= 4 ? content.size() - 4 : 0);
    std::vector<uint8_t> file = StepFile(content);
    if (change == kStepByteChanged)
        file[at % file.size()] ^= mask == 0 ? 1 : mask;
    return file;
}

} // namespace fuzz
