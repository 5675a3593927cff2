#pragma once
// Little-endian records of the project file, written to and read from a byte
// buffer, or streamed to and from a file in pieces. Readers treat the bytes
// as untrusted: every read is checked against what remains, and a failed
// read moves nothing.

#include <cstddef>
#include <compare>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class ReadOnlyFile;
}

// Where a streaming writer hands its bytes, a piece at a time.
class CByteSink {
public:
    virtual ~CByteSink() = default;
    // False when the bytes could not be taken.
    virtual bool Write(std::span<const uint8_t> bytes) = 0;
};

// Where a streaming reader takes its bytes from.
class CByteSource {
public:
    virtual ~CByteSource() = default;
    virtual std::size_t Size() const = 0;
    // The bytes from offset on, at least count of them, valid until the
    // next call; more when the source holds more at once, fewer only when
    // they could not be read.
    virtual std::span<const uint8_t> Window(std::size_t offset, std::size_t count) = 0;
};

// A file read through a window of a megabyte or so.
class CFileByteSource final : public CByteSource {
public:
    explicit CFileByteSource(const platform::ReadOnlyFile& file) : m_file(file) {}
    std::size_t Size() const override;
    std::span<const uint8_t> Window(std::size_t offset, std::size_t count) override;

private:
    const platform::ReadOnlyFile& m_file;
    std::vector<uint8_t> m_buffer;
    std::size_t m_base = 0;  // where the window's bytes begin in m_buffer
    std::size_t m_start = 0;
    std::size_t m_filled = 0;
};

// How text fields lie: padded with zeros to their size, as the project
// file has them, or packed as their length and bytes, for the copies the
// program keeps of its own (a unit's undo steps), where the padding would
// be nearly all there is. Deferred, a writer keeps the texts alone and
// where their zeros go, and gives the padded bytes later (CDeferredBytes):
// the objects are read quickly, the file written at leisure.
enum class TextFields : uint8_t { Padded, Packed, Deferred };

// Padded bytes held without their padding: the bytes, and runs of so
// many of them followed by so many zeros.
class CDeferredBytes {
public:
    struct Zeros {
        uint32_t bytes = 0;  // since the run before
        uint32_t count = 0;
    };

    CDeferredBytes() = default;
    CDeferredBytes(std::vector<uint8_t> bytes, std::vector<Zeros> zeros)
        : m_bytes(std::move(bytes)), m_zeros(std::move(zeros))
    {
    }

    // The padded size.
    std::size_t Size() const;
    // The padded bytes handed on in pieces of a megabyte or so; false once
    // the sink refused any.
    bool WriteTo(CByteSink& sink) const;

private:
    std::vector<uint8_t> m_bytes;
    std::vector<Zeros> m_zeros;
};

// What a text field writer does with a text as long as the field or longer.
enum class FullField {
    kCut,     // cut on a character boundary to leave room for the zero
    kFilled,  // its first bytes fill the field, without a zero
};

// The text fields a reader met in a form this writer would not give them
// (a full field without its zero, bytes other than zero after it), by
// their place: a group the reader and the writer agree on (a section of
// the file, say) and the field's number in it. A writer that is given them
// writes the field in the same place back as it was read while it holds
// the same text, so that a file saved unedited keeps whatever another
// writer put in its fields; a text edited here is written as always.
class CTextFieldMemory {
public:
    struct Place {
        std::size_t group = 0;
        std::size_t field = 0;
        auto operator<=>(const Place&) const = default;
    };

    void Clear() { m_fields.clear(); }
    bool Empty() const { return m_fields.empty(); }
    void Remember(Place place, std::span<const uint8_t> field);
    // The field read in that place, when it is of `size` bytes and holds
    // `text`; else nothing.
    std::span<const uint8_t> Recall(Place place, std::string_view text, std::size_t size) const;

private:
    std::map<Place, std::vector<uint8_t>> m_fields;
};

class CByteWriter {
public:
    CByteWriter() = default;
    // Streams to the sink: the writer holds at most a megabyte or so before
    // it hands the bytes on. Flush hands on the rest.
    explicit CByteWriter(CByteSink& sink, TextFields fields = TextFields::Padded) : m_sink(&sink), m_fields(fields) {}
    // Writes into the room of an earlier buffer, emptied first: a writer
    // that runs again and again keeps its memory instead of asking anew.
    explicit CByteWriter(std::vector<uint8_t>&& room, TextFields fields = TextFields::Padded)
        : m_bytes(std::move(room)), m_fields(fields)
    {
        m_bytes.clear();
    }

    void WriteInt32(int32_t value);
    void WriteUInt16(uint16_t value);
    void WriteBytes(std::span<const uint8_t> bytes);
    // Text in a zero-filled field of `size` bytes; one that does not leave
    // room for the zero is cut on a character boundary or fills the field,
    // as `full` says. Packed, the same bytes, cut alike, after their length.
    void WriteTextField(std::string_view text, std::size_t size, FullField full = FullField::kCut);
    // Whether text fields take no more than their texts here.
    bool PacksTextFields() const { return m_fields != TextFields::Padded; }
    // From here on the padded text fields are written as `memory` has them
    // (null: as always), counted in group 0 until TextFieldGroup names
    // another.
    void WriteTextFieldsAsRead(const CTextFieldMemory* memory);
    // The text fields from here on are counted in `group`, from its first.
    void TextFieldGroup(std::size_t group) { m_place = {group, 0}; }

    // Room for `count` more bytes in one step, so that a large body is not
    // copied again and again while it grows; the growth stays geometric
    // when several bodies reserve one after another.
    void Reserve(std::size_t count);

    // What a writer without a sink wrote.
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }
    // What a deferring writer without a sink wrote.
    CDeferredBytes TakeDeferred();

    // Hands what is held to the sink; false once the sink refused any bytes.
    bool Flush();

private:
    void HandOnWhenFull();
    void DeferZeros(std::size_t count);

    std::vector<uint8_t> m_bytes;
    std::vector<CDeferredBytes::Zeros> m_zeros;
    std::size_t m_zerosAfter = 0;  // where the last run of zeros stands
    CByteSink* m_sink = nullptr;
    bool m_sinkTook = true;
    const CTextFieldMemory* m_pFields = nullptr;
    CTextFieldMemory::Place m_place;
    TextFields m_fields = TextFields::Padded;
};

class CByteReader {
public:
    explicit CByteReader(std::span<const uint8_t> bytes, TextFields fields = TextFields::Padded)
        : m_bytes(bytes), m_size(bytes.size()), m_fields(fields)
    {
    }
    // The reader keeps no copy: the bytes must outlive it.
    explicit CByteReader(std::vector<uint8_t>&&) = delete;
    // Reads from the source, which must outlive the reader. The spans
    // ReadBytes gives are then valid only until the next read.
    explicit CByteReader(CByteSource& source) : m_source(&source), m_size(source.Size()) {}

    std::size_t Remaining() const { return m_size - m_pos; }
    std::size_t Position() const { return m_pos; }
    bool AtEnd() const { return Remaining() == 0; }

    // Inline, with ReadBytes: the readers of large bodies call them for
    // every field.
    bool ReadInt32(int32_t& value)
    {
        std::span<const uint8_t> bytes;
        if (!ReadBytes(4, bytes))
            return false;
        value = static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                     uint32_t{bytes[3]} << 24);
        return true;
    }
    bool ReadUInt16(uint16_t& value);
    bool ReadBytes(std::size_t count, std::span<const uint8_t>& bytes)
    {
        if (Remaining() < count)
            return false;
        if (m_source != nullptr) {
            // Within the source's last window without asking it again.
            const std::size_t at = m_pos - m_windowStart;
            if (m_pos < m_windowStart || count > m_window.size() || at > m_window.size() - count)
                return ReadWindow(count, bytes);
            bytes = m_window.subspan(at, count);
            m_pos += count;
            return true;
        }
        bytes = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return true;
    }
    // Fills the whole of `into`.
    bool ReadBytes(std::span<uint8_t> into);
    bool Skip(std::size_t count);
    // A text field of `size` bytes, taken up to its first zero byte; a field
    // without one gives all its bytes. Packed, a length up to `size` and as
    // many bytes, taken whole.
    bool ReadTextField(std::size_t size, std::string& text);
    // From here on the padded text fields this writer would write
    // otherwise go into `memory` (null: nowhere), counted in group 0 until
    // TextFieldGroup names another.
    void KeepTextFieldsIn(CTextFieldMemory* memory);
    // The text fields from here on are counted in `group`, from its first.
    void TextFieldGroup(std::size_t group) { m_place = {group, 0}; }
    // The least a text field of `size` bytes takes, for bounding counts of
    // records that hold such fields.
    std::size_t TextFieldSize(std::size_t size) const { return m_fields == TextFields::Packed ? 1 : size; }

    // True when `count` records of `recordSize` bytes, and `trailer` bytes
    // after them, fit in what remains. Negative counts never fit.
    bool Fits(int64_t count, std::size_t recordSize, std::size_t trailer = 0) const;

private:
    bool ReadWindow(std::size_t count, std::span<const uint8_t>& bytes);
    bool ReadPackedLength(std::size_t& length);

    std::span<const uint8_t> m_bytes;  // all of them, when there is no source
    CByteSource* m_source = nullptr;
    std::span<const uint8_t> m_window;  // what the source last gave, from m_windowStart
    std::size_t m_windowStart = 0;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
    CTextFieldMemory* m_pFields = nullptr;
    CTextFieldMemory::Place m_place;
    TextFields m_fields = TextFields::Padded;
};
