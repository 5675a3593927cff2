/*
 * Keeps a page's rows in memory and moves them to and from the project file's byte stream. Save
 * and Load must keep the same field order; values go through neither, so a loaded row starts with
 * an empty one.
 */
#include "monitor/ValueTable.h"

#include "program/ByteStream.h"

void CValueTablePage::AddRow(const std::string& element, int32_t width, int32_t format)
{
    m_rows.push_back({element, width, format, {}});
}

int32_t CValueTablePage::RemoveRow(std::size_t index)
{
    if (index >= m_rows.size()) {
        return 0;
    }
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
    return 1;
}

void CValueTablePage::ClearValues()
{
    for (ValueTableRow& row : m_rows) {
        row.value.clear();
    }
}

void CValueTablePage::SetRow(std::size_t index, const std::string& element, int32_t width, int32_t format)
{
    ValueTableRow& row = m_rows.at(index);
    row.element = element;
    row.width = width;
    row.format = format;
}

void CValueTablePage::Save(CByteWriter& out) const
{
    out.WriteInt32(static_cast<int32_t>(m_rows.size()));
    for (const ValueTableRow& row : m_rows) {
        out.WriteTextField(row.element, kElementSize, FullField::kKept);
        out.WriteInt32(row.width);
        out.WriteInt32(row.format);
    }
}

bool CValueTablePage::Load(CByteReader& in)
{
    int32_t count = 0;
    // The count comes from the file, so Fits checks it at 108 bytes a row (100 + 4 + 4) before it
    // sizes the reserve and the loop.
    if (!in.ReadInt32(count) || !in.Fits(count, kRowSize))
        return false;
    std::vector<ValueTableRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ValueTableRow row;
        in.ReadTextField(kElementSize, row.element);
        in.ReadInt32(row.width);
        in.ReadInt32(row.format);
        rows.push_back(std::move(row));
    }
    // Loading into a filled page keeps its rows and puts the stored ones behind them.
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    return true;
}
