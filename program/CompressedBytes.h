#pragma once
// Bytes the program keeps compressed for itself (the editors' undo steps):
// a sink that compresses what it is handed into a file, and the readers of
// such bytes, which refuse what is cut, changed (the stream carries a
// checksum) or would unpack to more than their caller allows.

#include "platform/Paths.h"
#include "program/ByteStream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ZSTD_CCtx_s;

class CCompressingFileSink final : public CByteSink {
public:
    // Into the file, which must outlive the sink.
    explicit CCompressingFileSink(platform::OutputFile& file);
    ~CCompressingFileSink() override;
    CCompressingFileSink(const CCompressingFileSink&) = delete;
    CCompressingFileSink& operator=(const CCompressingFileSink&) = delete;

    bool Write(std::span<const uint8_t> bytes) override;
    // Ends the compressed stream and closes the file; false when any part
    // failed.
    bool Finish();

private:
    bool Compress(std::span<const uint8_t> bytes, bool last);

    platform::OutputFile& m_file;
    ZSTD_CCtx_s* m_context = nullptr;
    std::vector<uint8_t> m_out;
    bool m_ok = false;
};

// Writes the bytes as one compressed stream into the new file and closes
// it; false when any part failed.
bool WriteCompressedFile(platform::OutputFile& file, std::span<const uint8_t> bytes);

// The bytes of one whole compressed stream, nothing after it; nothing when
// they are damaged or come to more than limit bytes.
std::optional<std::vector<uint8_t>> Uncompress(std::span<const uint8_t> compressed, std::size_t limit);
// The same for a file written by CCompressingFileSink; nothing too for a
// missing or unreadable file.
std::optional<std::vector<uint8_t>> ReadCompressedFile(const std::string& path, std::size_t limit);
