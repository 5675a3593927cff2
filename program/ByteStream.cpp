/*
 * Turns numbers, raw bytes and text fields into little-endian records and back, in memory or
 * streamed in pieces of about a megabyte. The writer gathers bytes in m_bytes and hands them to
 * its sink when a piece is full, so a caller with a sink must end with Flush. The reader moves
 * m_pos through a span or through the windows a source lends it. Unusual text fields take a second
 * path: the reader remembers them by place and the writer recalls them by place, so both must name
 * the same groups and go through the fields in the same order.
 */
#include "program/ByteStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/Paths.h"

namespace {

// What a streaming writer holds before it hands on, and what a file source
// reads at once.
constexpr std::size_t kStreamPiece = std::size_t{1} << 20;
constexpr std::size_t kCacheLine = 64;

// Whether the bytes are all zero, compared against a block of zeros: the
// library's compare runs the widest words the machine has, so that the
// padding of a large file costs far less than its read.
bool AllZero(std::span<const uint8_t> bytes)
{
    static constexpr uint8_t kZeros[4096] = {};
    for (std::size_t at = 0; at < bytes.size(); at += sizeof kZeros) {
        // The last block may be shorter: 5000 bytes are compared as 4096 and then 904.
        const std::size_t count = std::min(sizeof kZeros, bytes.size() - at);
        if (std::memcmp(bytes.data() + at, kZeros, count) != 0)
            return false;
    }
    return true;
}

}  // namespace

std::size_t CFileByteSource::Size() const { return m_file.Size(); }

std::span<const uint8_t> CFileByteSource::Window(std::size_t offset, std::size_t count)
{
    // The second test must come before the third, whose subtraction would wrap if offset lay past
    // the filled bytes.
    if (offset < m_start || offset - m_start > m_filled || count > m_filled - (offset - m_start)) {
        // Asks for a whole piece, or the rest of the file if that is less, but for count at least.
        // In a file of 3,000,000 bytes, offset 2,500,000 and count 4 ask for 500,000. The inner
        // min keeps the subtraction from wrapping when offset lies past the end.
        const std::size_t wanted = std::max(count, std::min(kStreamPiece, Size() - std::min(offset, Size())));
        if (m_buffer.size() < wanted + kCacheLine)
            m_buffer.resize(wanted + kCacheLine);
        // The system copies a file into memory that starts on a cache line
        // about twice as fast as into memory that does not.
        const auto address = reinterpret_cast<std::uintptr_t>(m_buffer.data());
        // An address 16 past a line gives 48, and the outer remainder turns 64 into 0 for one
        // already on a line. The shift is at most 63, which the extra kCacheLine of room covers.
        m_base = (kCacheLine - address % kCacheLine) % kCacheLine;
        m_start = offset;
        // After a short read m_filled is less than wanted, and the caller can tell by a span
        // shorter than count.
        m_filled = m_file.ReadAt(offset, m_buffer.data() + m_base, wanted);
    }
    const std::size_t at = offset - m_start;
    return std::span<const uint8_t>(m_buffer).subspan(m_base + at, m_filled - at);
}

bool CByteWriter::Flush()
{
    if (m_sink && !m_bytes.empty()) {
        // Once the sink has refused a piece, later ones are not offered to it, but they are still
        // dropped so that the buffer does not grow.
        m_sinkTook = m_sinkTook && m_sink->Write(m_bytes);
        m_bytes.clear();
    }
    return m_sinkTook;
}

void CByteWriter::HandOnWhenFull()
{
    // The result can be ignored here: m_sinkTook keeps a refusal until the caller's own Flush
    // reports it.
    if (m_sink && m_bytes.size() >= kStreamPiece)
        Flush();
}

void CByteWriter::Reserve(std::size_t count)
{
    if (m_sink)
        count = std::min(count, kStreamPiece);
    const std::size_t needed = m_bytes.size() + count;
    // With 900 bytes held in a capacity of 1000, 200 more need 1100 but reserve 2000.
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::max(needed, 2 * m_bytes.capacity()));
}

void CByteWriter::WriteInt32(int32_t value)
{
    // Shifting the unsigned bits gives the same byte order on any machine and for negative values:
    // -2 becomes FE FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    m_bytes.insert(m_bytes.end(), std::begin(bytes), std::end(bytes));
    HandOnWhenFull();
}

void CByteWriter::WriteUInt16(uint16_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    HandOnWhenFull();
}

void CByteWriter::WriteBytes(std::span<const uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    HandOnWhenFull();
}

void CTextFieldMemory::Remember(Place place, std::span<const uint8_t> field)
{
    // Copied, because a streaming reader's span lasts only until its next read. A second field in
    // the same place replaces the first.
    m_fields[place].assign(field.begin(), field.end());
}

std::span<const uint8_t> CTextFieldMemory::Recall(Place place, std::string_view text, std::size_t size) const
{
    const auto found = m_fields.find(place);
    if (found == m_fields.end() || found->second.size() != size)
        return {};
    const std::vector<uint8_t>& field = found->second;
    const std::string_view held(reinterpret_cast<const char*>(field.data()), field.size());
    // Compares up to the first zero, or the whole field when it has none, which is how
    // ReadTextField took the text. An edited text differs here and is written afresh.
    if (held.substr(0, held.find('\0')) != text)
        return {};
    return field;
}

void CByteWriter::DeferZeros(std::size_t count)
{
    constexpr std::size_t kMost = UINT32_MAX;
    while (count > 0) {
        // Text bytes since the last run belong to this one. A full 8-byte field followed by "ABC"
        // in another of 8 gives the single run {11, 5}, as the full field deferred no zeros.
        std::size_t bytes = m_bytes.size() - m_zerosAfter;
        // Run lengths are 32 bits wide, so a longer stretch is split into runs without zeros.
        for (; bytes > kMost; bytes -= kMost)
            m_zeros.push_back({static_cast<uint32_t>(kMost), 0});
        const std::size_t zeros = std::min(count, kMost);
        m_zeros.push_back({static_cast<uint32_t>(bytes), static_cast<uint32_t>(zeros)});
        m_zerosAfter = m_bytes.size();
        count -= zeros;
    }
}

CDeferredBytes CByteWriter::TakeDeferred()
{
    // The buffer starts empty again once its bytes are moved out, so the mark must go back to its
    // beginning too.
    m_zerosAfter = 0;
    return {std::move(m_bytes), std::move(m_zeros)};
}

std::size_t CDeferredBytes::Size() const
{
    std::size_t size = m_bytes.size();
    for (const Zeros& zeros : m_zeros)
        size += zeros.count;
    return size;
}

bool CDeferredBytes::WriteTo(CByteSink& sink) const
{
    std::vector<uint8_t> piece;
    piece.reserve(kStreamPiece);
    bool taken = true;
    const auto handOn = [&](bool full) {
        // Between runs only a full piece goes out; at the end a single byte is enough, and an
        // empty piece is not written.
        if (piece.size() >= (full ? kStreamPiece : 1)) {
            taken = taken && sink.Write(piece);
            piece.clear();
        }
    };
    std::size_t from = 0;
    for (const Zeros& zeros : m_zeros) {
        const auto start = m_bytes.begin() + static_cast<std::ptrdiff_t>(from);
        piece.insert(piece.end(), start, start + zeros.bytes);
        piece.resize(piece.size() + zeros.count, 0);
        from += zeros.bytes;
        handOn(true);
    }
    // Bytes written after the last run of zeros have no entry in m_zeros and are added here.
    piece.insert(piece.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(from), m_bytes.end());
    handOn(false);
    return taken;
}

void CByteWriter::WriteTextFieldsAsRead(const CTextFieldMemory* memory)
{
    m_pFields = memory;
    m_place = {};
}

void CByteWriter::WriteTextField(std::string_view text, std::size_t size, FullField full)
{
    if (size == 0)
        return;
    // Recall gets the text uncut, so one longer than the field cannot match what was read.
    const std::span<const uint8_t> asRead = m_fields != TextFields::Packed && m_pFields != nullptr && !m_pFields->Empty()
                                                ? m_pFields->Recall(m_place, text, size)
                                                : std::span<const uint8_t>();
    // Counted whether or not anything was recalled, to stay in step with the reader's numbering.
    ++m_place.field;
    if (!asRead.empty()) {
        WriteBytes(asRead);
        return;
    }
    // In a field of 8 bytes, kCut leaves at most 7 for the text and kFilled lets it use all 8.
    const std::string_view fitted =
        text.substr(0, full == FullField::kFilled ? size : platform::ByteLimitLength(text, size - 1));
    if (m_fields == TextFields::Packed) {
        // The length in 7-bit groups, lowest first.
        for (std::size_t length = fitted.size();; length >>= 7) {
            m_bytes.push_back(static_cast<uint8_t>((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
            if (length <= 0x7F)
                break;
        }
        m_bytes.insert(m_bytes.end(), fitted.begin(), fitted.end());
    } else if (m_fields == TextFields::Deferred) {
        m_bytes.insert(m_bytes.end(), fitted.begin(), fitted.end());
        DeferZeros(size - fitted.size());
    } else {
        const std::size_t start = m_bytes.size();
        m_bytes.resize(start + size, 0);
        std::copy(fitted.begin(), fitted.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(start));
    }
    HandOnWhenFull();
}

bool CByteReader::ReadUInt16(uint16_t& value)
{
    std::span<const uint8_t> bytes;
    if (!ReadBytes(2, bytes))
        return false;
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool CByteReader::ReadWindow(std::size_t count, std::span<const uint8_t>& bytes)
{
    // The window is kept even when it is short, so that ReadBytes measures later requests against
    // what really came; m_pos moves only on success.
    m_window = m_source->Window(m_pos, count);
    m_windowStart = m_pos;
    if (m_window.size() < count)
        return false;  // the file ended or failed under us
    bytes = m_window.first(count);
    m_pos += count;
    return true;
}

bool CByteReader::ReadBytes(std::span<uint8_t> into)
{
    std::span<const uint8_t> bytes;
    if (!ReadBytes(into.size(), bytes))
        return false;
    std::copy(bytes.begin(), bytes.end(), into.begin());
    return true;
}

bool CByteReader::Skip(std::size_t count)
{
    // Comparing with what remains avoids a sum that could wrap. A source is not asked for the
    // skipped bytes; the next read fetches a window if it needs one.
    if (Remaining() < count)
        return false;
    m_pos += count;
    return true;
}

void CByteReader::KeepTextFieldsIn(CTextFieldMemory* memory)
{
    m_pFields = memory;
    m_place = {};
}

bool CByteReader::ReadTextField(std::size_t size, std::string& text)
{
    std::size_t length = size;
    if (m_fields == TextFields::Packed) {
        // Length and text are separate reads, so a failure in either has to put the position back
        // to the start of the field.
        const std::size_t start = m_pos;
        if (!ReadPackedLength(length) || length > size) {
            m_pos = start;
            return false;
        }
        std::span<const uint8_t> field;
        if (!ReadBytes(length, field)) {
            m_pos = start;
            return false;
        }
        text.assign(field.begin(), field.end());
        return true;
    }
    std::span<const uint8_t> field;
    if (!ReadBytes(length, field))
        return false;
    const auto* zero = field.empty() ? nullptr : static_cast<const uint8_t*>(std::memchr(field.data(), 0, field.size()));
    const std::size_t used = zero != nullptr ? static_cast<std::size_t>(zero - field.data()) : field.size();
    text.assign(field.data(), field.data() + used);
    // This writer leaves nothing but zeros after a text.
    const bool asWritten = zero != nullptr && AllZero(field.subspan(used));
    if (m_pFields != nullptr && !asWritten)
        m_pFields->Remember(m_place, field);
    ++m_place.field;
    return true;
}

// May stop after some bytes have been taken; ReadTextField restores the position.
bool CByteReader::ReadPackedLength(std::size_t& length)
{
    // Five groups hold more than any field; a longer run is damage.
    length = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        std::span<const uint8_t> byte;
        if (!ReadBytes(1, byte))
            return false;
        length |= static_cast<std::size_t>(byte[0] & 0x7F) << shift;
        if ((byte[0] & 0x80) == 0)
            return true;
    }
    return false;
}

bool CByteReader::Fits(int64_t count, std::size_t recordSize, std::size_t trailer) const
{
    if (count < 0 || trailer > Remaining())
        return false;
    const std::size_t room = Remaining() - trailer;
    // Dividing the room avoids a product that could overflow: 2,000,000 bytes hold 998 records of
    // 2004, so a count of 1000 is refused. Records of size 0 take no room, and the test also
    // guards the division.
    return recordSize == 0 || static_cast<uint64_t>(count) <= room / recordSize;
}
