/*
 * Holds one block's editing state from the opening of the window until OnOK writes it back.
 * OnInitDialog brings range, width and format into a combination the window can show; FillRows
 * turns elements into text rows and ReadEntries turns rows into elements. A format change rewrites
 * the text of the same rows, while a width change goes through ReadEntries and FillRows because
 * the number of rows may change. Each row can carry an exact 32-bit value beside its text, which
 * counts until the text is edited, so rounding in the display loses no bits.
 */
#include "document/DeviceMemoryWindow.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <bit>

void CDeviceMemoryDlgModel::OnInitDialog(const DeviceMemoryBlock& block) {
    m_nKind = block.nKind;
    m_nFirst = block.nFirst;
    m_nLast = block.nLast;
    // A range no window could have made comes from a damaged file.
    if (m_nLast < m_nFirst) {
        m_nLast = m_nFirst;
    }
    // The cap must come before the entries are sized from the count. The sum cannot overflow,
    // because the old last number was larger still.
    if (ElementCount() > kMaxDeviceElements) {
        m_nLast = m_nFirst + (kMaxDeviceElements - 1);
    }
    // The kind decides the width first; the stored width counts only for data registers, timers
    // and 16-bit counters.
    if (IsCounter32Block()) {
        m_nWidth = kDevice32;
    } else if (IsRelayBlock()) {
        m_nWidth = kDeviceBits;
    } else {
        m_nWidth = block.nWidth == kDevice32 ? kDevice32 : kDevice16;
    }
    m_nFormat = block.nFormat;
    if (m_nFormat != kDeviceHex && m_nFormat != kDeviceDec && m_nFormat != kDeviceFloat) {
        m_nFormat = kDeviceHex;
    }
    // FLOAT needs 32 bits, so this test has to follow the choice of width.
    if (m_nFormat == kDeviceFloat && m_nWidth != kDevice32) {
        m_nFormat = kDeviceHex;
    }
    std::vector<uint32_t> entries(static_cast<std::size_t>(ElementCount()), 0);
    // Missing values stay 0 and surplus ones are dropped.
    for (std::size_t i = 0; i < entries.size() && i < block.values.size(); ++i) {
        entries[i] = static_cast<uint32_t>(block.values[i]);
    }
    FillRows(entries);
}

bool CDeviceMemoryDlgModel::IsRelayBlock() const { return m_nKind == kDeviceRelay || m_nKind == kDeviceStep; }

bool CDeviceMemoryDlgModel::IsCounter32Block() const { return m_nKind == kDeviceCounter32; }

bool CDeviceMemoryDlgModel::CanChooseWidth32() const { return !IsRelayBlock() && !IsCounter32Block(); }

// FLOAT rules out 16 bits, so the format must change before OnWidth16 can have an effect.
bool CDeviceMemoryDlgModel::CanChooseWidth16() const { return CanChooseWidth32() && m_nFormat != kDeviceFloat; }

bool CDeviceMemoryDlgModel::CanChooseFloat() const { return !IsRelayBlock(); }

// A 32-bit counter also has width 32, but each element fills a row of its own.
bool CDeviceMemoryDlgModel::ShowsPairs() const { return m_nWidth == kDevice32 && CanChooseWidth32(); }

std::string CDeviceMemoryDlgModel::FormatValue(uint32_t value) const {
    switch (m_nFormat) {
    // DEC shows the value as signed, so 4294967295 appears as -1; ReadDeviceDec turns the minus
    // back into the same bits.
    case kDeviceDec: return platform::Format("%d", static_cast<int32_t>(value));
    // Seven significant digits cannot restore every single-precision number, which is why rows
    // keep their exact value.
    case kDeviceFloat: return platform::Format("%.6e", static_cast<double>(std::bit_cast<float>(value)));
    default: return platform::Format("%x", value);
    }
}

uint32_t CDeviceMemoryDlgModel::ReadRow(const DeviceMemoryRow& row) const {
    if (row.exact) {
        return *row.exact;
    }
    switch (m_nFormat) {
    case kDeviceDec: return ReadDeviceDec(row.strValue);
    case kDeviceFloat: return ReadDeviceFloat(row.strValue);
    default: return ReadDeviceHex(row.strValue);
    }
}

DeviceMemoryRow CDeviceMemoryDlgModel::ZeroRow(int64_t element) const {
    return {DeviceElementName(m_nKind, element), "0", 0};
}

void CDeviceMemoryDlgModel::FillRows(const std::vector<uint32_t>& entries) {
    m_rows.clear();
    const std::size_t step = ShowsPairs() ? 2 : 1;
    m_rows.reserve(entries.size() / step + 1);
    for (std::size_t i = 0; i < entries.size(); i += step) {
        uint32_t value = entries[i];
        // With an odd count the last element has no partner and stands alone in its row.
        if (step == 2 && i + 1 < entries.size()) {
            // The second element is the high word: 0x2345 and 1 give 0x12345. The row bears the
            // name of the lower element.
            value += entries[i + 1] * 65536u;
        }
        m_rows.push_back({DeviceElementName(m_nKind, m_nFirst + static_cast<int64_t>(i)), FormatValue(value), value});
    }
}

// Splits rows by the current width, so it must run before m_nWidth changes.
std::vector<uint32_t> CDeviceMemoryDlgModel::ReadEntries() const {
    std::vector<uint32_t> entries(static_cast<std::size_t>(std::max<int64_t>(ElementCount(), 0)), 0);
    const std::size_t step = ShowsPairs() ? 2 : 1;
    for (std::size_t row = 0; row < m_rows.size() && row * step < entries.size(); ++row) {
        const std::size_t i = row * step;
        const uint32_t value = ReadRow(m_rows[row]);
        if (step == 1) {
            entries[i] = value;
        } else if (i + 1 < entries.size()) {
            entries[i] = value & 0xFFFF;
            entries[i + 1] = value >> 16;
        } else {
            entries[i] = value & 0xFFFF;  // the odd element at the end holds 16 bits
        }
    }
    return entries;
}

void CDeviceMemoryDlgModel::SetFormat(int32_t format) {
    // All rows are read under the old format before it changes. A typed "10" in HEX is fixed as 16
    // here and then shown as "16" in DEC.
    for (DeviceMemoryRow& row : m_rows) {
        row.exact = ReadRow(row);
    }
    m_nFormat = format;
    for (DeviceMemoryRow& row : m_rows) {
        row.strValue = FormatValue(*row.exact);
    }
}

void CDeviceMemoryDlgModel::OnFormatHex() {
    if (m_nFormat != kDeviceHex) {
        SetFormat(kDeviceHex);
    }
}

void CDeviceMemoryDlgModel::OnFormatDec() {
    if (m_nFormat != kDeviceDec) {
        SetFormat(kDeviceDec);
    }
}

void CDeviceMemoryDlgModel::OnFormatFloat() {
    if (m_nFormat == kDeviceFloat || !CanChooseFloat()) {
        return;
    }
    // Widening comes first, so two registers are already joined when their bits are shown as one
    // number. For a 32-bit counter the call does nothing.
    OnWidth32();
    SetFormat(kDeviceFloat);
}

void CDeviceMemoryDlgModel::OnWidth16() {
    if (m_nWidth != kDevice32 || !CanChooseWidth16()) {
        return;
    }
    // Reading before the width changes splits each pair: a D100 row holding 0x12345 becomes 2345
    // in D100 and 1 in D101 under HEX.
    const std::vector<uint32_t> entries = ReadEntries();
    m_nWidth = kDevice16;
    FillRows(entries);
}

void CDeviceMemoryDlgModel::OnWidth32() {
    if (m_nWidth != kDevice16 || !CanChooseWidth32()) {
        return;
    }
    const std::vector<uint32_t> entries = ReadEntries();
    m_nWidth = kDevice32;
    FillRows(entries);
}

bool CDeviceMemoryDlgModel::CheckRange(int32_t first, int32_t last) const {
    // The difference is taken in 64 bits so that extreme numbers cannot overflow; below 8000 it
    // means at most 8000 elements.
    return IsDeviceRangeValid(m_nKind, first, last, m_bJqxModel) &&
           int64_t{last} - first < kMaxDeviceElements;
}

bool CDeviceMemoryDlgModel::OnApplyRange(int32_t first, int32_t last) {
    // The move below needs one row per element. HEX comes first because OnWidth16 does nothing
    // under FLOAT.
    if (ShowsPairs()) {
        OnFormatHex();
        OnWidth16();
    }
    if (!CheckRange(first, last)) {
        return false;
    }
    // Rows of elements in both ranges stay; the others are new, holding 0.
    std::vector<DeviceMemoryRow> rows;
    rows.reserve(static_cast<std::size_t>(int64_t{last} - first + 1));
    for (int64_t element = first; element <= last; ++element) {
        const int64_t old = element - m_nFirst;
        // Going from D0..D9 to D5..D14 moves the rows of D5 to D9 and adds zero rows for D10 to
        // D14. The last test guards the index if there are fewer rows than the range says.
        if (element >= m_nFirst && element <= m_nLast && old < static_cast<int64_t>(m_rows.size())) {
            rows.push_back(std::move(m_rows[static_cast<std::size_t>(old)]));
        } else {
            rows.push_back(ZeroRow(element));
        }
    }
    m_rows = std::move(rows);
    m_nFirst = first;
    m_nLast = last;
    return true;
}

void CDeviceMemoryDlgModel::OnAllZero() {
    for (DeviceMemoryRow& row : m_rows) {
        row.strValue = "0";
        // ReadRow prefers the exact value to the text, so both must be zeroed.
        row.exact = 0;
    }
}

bool CDeviceMemoryDlgModel::CheckValueText(std::string_view text) const {
    return IsValidDeviceValue(text, m_nFormat, m_nWidth, m_nKind);
}

void CDeviceMemoryDlgModel::SetRowText(std::size_t row, std::string text) {
    if (row < m_rows.size()) {
        m_rows[row].strValue = std::move(text);
        // Dropping the exact value makes ReadRow parse the new text. The text is not checked here;
        // Paste does that before calling.
        m_rows[row].exact.reset();
    }
}

std::string CDeviceMemoryDlgModel::CopyRows(int32_t from, int32_t to) const {
    std::string text;
    // An empty list would make the upper bound -1, and clamp requires bounds in order.
    if (m_rows.empty()) {
        return text;
    }
    const int32_t last = static_cast<int32_t>(m_rows.size()) - 1;
    // The ends may come in either order and lie outside the list: with five rows, 7 and 3 copy
    // rows 3 and 4.
    const int32_t low = std::clamp(std::min(from, to), 0, last);
    const int32_t high = std::clamp(std::max(from, to), 0, last);
    for (int32_t row = low; row <= high; ++row) {
        text += m_rows[static_cast<std::size_t>(row)].strValue;
        text += "\r\n";
    }
    return text;
}

std::size_t CDeviceMemoryDlgModel::Paste(int32_t row, std::string_view text) {
    std::size_t written = 0;
    if (row < 0) {
        return written;
    }
    for (auto at = static_cast<std::size_t>(row); at < m_rows.size() && !text.empty(); ++at) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // An empty line ended by LF counts as 0, so "5", an empty line and "7" fill three rows
        // with 5, 0 and 7. An empty last piece ends the paste instead.
        const bool lastPiece = end == std::string_view::npos;
        if (line.empty() && !lastPiece) {
            line = "0";
        }
        // Rows written before a refused line keep their new text, and the count returned covers
        // just those.
        if (line.empty() || !CheckValueText(line)) {
            break;
        }
        SetRowText(at, std::string(line));
        ++written;
    }
    return written;
}

void CDeviceMemoryDlgModel::OnOK(DeviceMemoryBlock& block) const {
    block.nKind = m_nKind;
    block.nFirst = m_nFirst;
    block.nLast = m_nLast;
    block.nFormat = m_nFormat;
    block.nWidth = m_nWidth;
    const std::vector<uint32_t> entries = ReadEntries();
    // The values become signed with their bits unchanged, which the cast in OnInitDialog reverses.
    // The block's name is left alone.
    block.values.assign(entries.begin(), entries.end());
}
