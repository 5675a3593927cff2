#pragma once
// Little-endian records of the project file, written to and read from a byte
// buffer. Readers treat the bytes as untrusted: every read is checked
// against what remains, and a failed read moves nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CByteWriter {
public:
    CByteWriter() = default;
    // Writes into the room of an earlier buffer, emptied first: a writer
    // that runs again and again keeps its memory instead of asking anew.
    explicit CByteWriter(std::vector<uint8_t>&& room) : m_bytes(std::move(room)) { m_bytes.clear(); }

    void WriteInt32(int32_t value);
    void WriteUInt16(uint16_t value);
    void WriteBytes(std::span<const uint8_t> bytes);
    // Text in a zero-filled field of `size` bytes, always terminated: a
    // longer text is cut on a character boundary to size - 1 bytes.
    void WriteTextField(std::string_view text, std::size_t size);

    // Room for `count` more bytes in one step, so that a large body is not
    // copied again and again while it grows; the growth stays geometric
    // when several bodies reserve one after another.
    void Reserve(std::size_t count);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

class CByteReader {
public:
    explicit CByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    // The reader keeps no copy: the bytes must outlive it.
    explicit CByteReader(std::vector<uint8_t>&&) = delete;

    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    std::size_t Position() const { return m_pos; }
    bool AtEnd() const { return Remaining() == 0; }

    bool ReadInt32(int32_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadBytes(std::size_t count, std::span<const uint8_t>& bytes);
    bool Skip(std::size_t count);
    // A text field of `size` bytes, taken up to its first zero byte.
    bool ReadTextField(std::size_t size, std::string& text);

    // True when `count` records of `recordSize` bytes, and `trailer` bytes
    // after them, fit in what remains. Negative counts never fit.
    bool Fits(int64_t count, std::size_t recordSize, std::size_t trailer = 0) const;

private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_pos = 0;
};
