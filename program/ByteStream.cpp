#include "program/ByteStream.h"

#include <algorithm>

#include "platform/CodePage.h"

void CByteWriter::Reserve(std::size_t count)
{
    const std::size_t needed = m_bytes.size() + count;
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::max(needed, 2 * m_bytes.capacity()));
}

void CByteWriter::WriteInt32(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(static_cast<uint8_t>(bits >> shift));
}

void CByteWriter::WriteUInt16(uint16_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void CByteWriter::WriteBytes(std::span<const uint8_t> bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

void CByteWriter::WriteTextField(std::string_view text, std::size_t size)
{
    if (size == 0)
        return;
    const std::string fitted = platform::CutToByteLimit(text, size - 1);
    const std::size_t start = m_bytes.size();
    m_bytes.resize(start + size, 0);
    std::copy(fitted.begin(), fitted.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(start));
}

bool CByteReader::ReadInt32(int32_t& value)
{
    if (Remaining() < 4)
        return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(m_bytes[m_pos + i]) << (8 * i);
    m_pos += 4;
    value = static_cast<int32_t>(bits);
    return true;
}

bool CByteReader::ReadUInt16(uint16_t& value)
{
    if (Remaining() < 2)
        return false;
    value = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return true;
}

bool CByteReader::ReadBytes(std::size_t count, std::span<const uint8_t>& bytes)
{
    if (Remaining() < count)
        return false;
    bytes = m_bytes.subspan(m_pos, count);
    m_pos += count;
    return true;
}

bool CByteReader::Skip(std::size_t count)
{
    if (Remaining() < count)
        return false;
    m_pos += count;
    return true;
}

bool CByteReader::ReadTextField(std::size_t size, std::string& text)
{
    std::span<const uint8_t> field;
    if (!ReadBytes(size, field))
        return false;
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    text.assign(field.begin(), end);
    return true;
}

bool CByteReader::Fits(int64_t count, std::size_t recordSize, std::size_t trailer) const
{
    if (count < 0 || trailer > Remaining())
        return false;
    const std::size_t room = Remaining() - trailer;
    return recordSize == 0 || static_cast<uint64_t>(count) <= room / recordSize;
}
