#include "program/CompressedBytes.h"

#include <zstd.h>

#include <algorithm>
#include <memory>

namespace {

// The fastest level: the undo steps of a large unit are written before
// every edit, and what they hold repeats itself row after row.
constexpr int kLevel = 1;
// The window the writer sets, and one step more for the reader: a stream
// asking for a larger one was not written here.
constexpr int kWindowLog = 19;
constexpr int kLargestWindowLog = kWindowLog + 1;

std::string_view AsText(std::span<const uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

CCompressingFileSink::CCompressingFileSink(platform::OutputFile& file)
    : m_file(file), m_context(ZSTD_createCCtx()), m_out(ZSTD_CStreamOutSize())
{
    m_ok = m_context != nullptr && !ZSTD_isError(ZSTD_CCtx_setParameter(m_context, ZSTD_c_compressionLevel, kLevel)) &&
           !ZSTD_isError(ZSTD_CCtx_setParameter(m_context, ZSTD_c_windowLog, kWindowLog)) &&
           !ZSTD_isError(ZSTD_CCtx_setParameter(m_context, ZSTD_c_checksumFlag, 1));
}

CCompressingFileSink::~CCompressingFileSink() { ZSTD_freeCCtx(m_context); }

bool CCompressingFileSink::Write(std::span<const uint8_t> bytes) { return Compress(bytes, false); }

bool CCompressingFileSink::Finish()
{
    Compress({}, true);
    m_ok = m_file.Close() && m_ok;
    return m_ok;
}

bool CCompressingFileSink::Compress(std::span<const uint8_t> bytes, bool last)
{
    ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
    // Until the input is taken and, at the end, the stream is closed.
    for (bool done = false; m_ok && !done;) {
        ZSTD_outBuffer out{m_out.data(), m_out.size(), 0};
        const std::size_t left = ZSTD_compressStream2(m_context, &out, &in, last ? ZSTD_e_end : ZSTD_e_continue);
        m_ok = !ZSTD_isError(left) && m_file.Write(AsText(std::span(m_out).first(out.pos)));
        done = last ? left == 0 : in.pos == in.size;
    }
    return m_ok;
}

bool WriteCompressedFile(platform::OutputFile& file, std::span<const uint8_t> bytes)
{
    CCompressingFileSink sink(file);
    const bool written = sink.Write(bytes);
    return sink.Finish() && written;
}

std::optional<std::vector<uint8_t>> Uncompress(std::span<const uint8_t> compressed, std::size_t limit)
{
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context || ZSTD_isError(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, kLargestWindowLog)))
        return std::nullopt;
    // Room grows as the bytes come, to one byte past the limit: a stream
    // that fills that byte is too long.
    constexpr std::size_t kFirstRoom = std::size_t{1} << 16;
    std::vector<uint8_t> bytes(std::min(limit + 1, std::max(kFirstRoom, 4 * compressed.size())));
    ZSTD_inBuffer in{compressed.data(), compressed.size(), 0};
    std::size_t filled = 0;
    for (;;) {
        const std::size_t taken = in.pos;
        ZSTD_outBuffer out{bytes.data(), bytes.size(), filled};
        const std::size_t left = ZSTD_decompressStream(context.get(), &out, &in);
        const bool moved = in.pos != taken || out.pos != filled;
        filled = out.pos;
        if (ZSTD_isError(left) || filled > limit)
            return std::nullopt;
        if (left == 0)
            break;
        if (filled == bytes.size())
            bytes.resize(std::min(limit + 1, 2 * bytes.size()));
        else if (in.pos == in.size || !moved)
            return std::nullopt;  // cut short
    }
    if (in.pos != in.size)
        return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadCompressedFile(const std::string& path, std::size_t limit)
{
    const platform::ReadOnlyFile file(path);
    // No stream of at most `limit` bytes takes more: a larger file is
    // damaged, and is not read into memory.
    if (!file.IsOpen() || file.Size() > ZSTD_compressBound(limit))
        return std::nullopt;
    std::vector<uint8_t> compressed(file.Size());
    if (file.ReadAt(0, compressed.data(), compressed.size()) != compressed.size())
        return std::nullopt;
    return Uncompress(compressed, limit);
}
