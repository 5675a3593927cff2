#pragma once
// The block window without its window: the rows of element names and value
// texts of one device-memory block, their formats and widths, the range,
// copy and paste of the value column, and what OK stores. Nothing reaches
// the block before OnOK.

#include "document/DeviceMemory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DeviceMemoryRow {
    std::string strElement;
    std::string strValue;
    // The value the window wrote as strValue; a FLOAT text ("%.6e") does not
    // give every bit pattern back, so a row left alone keeps its value.
    std::optional<uint32_t> exact;
};

class CDeviceMemoryDlgModel {
public:
    explicit CDeviceMemoryDlgModel(bool jqxModel) : m_bJqxModel(jqxModel) {}

    // Takes kind, range, width and format from the block and fills the
    // rows. A block whose values do not match its range shows 0 for the
    // missing ones; a format it cannot show (FLOAT at 16 bits) opens as HEX.
    void OnInitDialog(const DeviceMemoryBlock& block);

    // The format and width switches; the block is not touched. A switch
    // that is not offered now changes nothing.
    void OnFormatHex();
    void OnFormatDec();
    void OnFormatFloat();
    void OnWidth16();
    void OnWidth32();

    // Applies a new range typed into the fields, one row per element; false
    // when a check refused it, the range and rows then as they were (only
    // a 32-bit display was switched to 16-bit HEX first).
    bool OnApplyRange(int32_t first, int32_t last);
    void OnAllZero();

    // Whether first..last is a range of the block's kind on the model line
    // (a kind outside the table: any range of at most 8000 elements).
    bool CheckRange(int32_t first, int32_t last) const;
    // The value rule of the window's format, width and kind.
    bool CheckValueText(std::string_view text) const;

    // A cell typed into; the row's text from now on.
    void SetRowText(std::size_t row, std::string text);
    // The value texts of the rows from..to (either order), each with CR LF.
    std::string CopyRows(int32_t from, int32_t to) const;
    // Writes the lines of text into the value column from the row down,
    // until the rows or the lines run out; an empty line writes "0", a line
    // the value rule refuses ends the paste. Lines end with CR LF or LF.
    // Gives the number of rows written.
    std::size_t Paste(int32_t row, std::string_view text);

    // Stores kind, range, width, format and the values of the rows.
    void OnOK(DeviceMemoryBlock& block) const;

    // What the window's controls offer now.
    bool CanChooseWidth16() const;
    bool CanChooseWidth32() const;
    bool CanChooseFloat() const;
    bool IsRelayBlock() const;
    bool IsCounter32Block() const;

    const std::vector<DeviceMemoryRow>& Rows() const { return m_rows; }

    int32_t m_nKind = kDeviceData;
    int32_t m_nFirst = 0;
    int32_t m_nLast = 0;
    int32_t m_nFormat = kDeviceHex;
    int32_t m_nWidth = kDevice16;

private:
    // One row per pair of elements: the 32-bit display of 16-bit kinds.
    bool ShowsPairs() const;
    int64_t ElementCount() const { return int64_t{m_nLast} - m_nFirst + 1; }
    std::string FormatValue(uint32_t value) const;
    uint32_t ReadRow(const DeviceMemoryRow& row) const;
    // One entry per element, from the rows as shown.
    std::vector<uint32_t> ReadEntries() const;
    void FillRows(const std::vector<uint32_t>& entries);
    void SetFormat(int32_t format);
    DeviceMemoryRow ZeroRow(int64_t element) const;

    bool m_bJqxModel;
    std::vector<DeviceMemoryRow> m_rows;
};
