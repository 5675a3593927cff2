#pragma once
// The pages of the value-table windows: rows of chosen elements with their
// width and number format. The project keeps the pages; the project file
// stores each page's rows (never their values).

#include <cstdint>
#include <string>
#include <vector>

class CByteReader;
class CByteWriter;

struct ValueTableRow {
    std::string element;  // a letter and a number: D100, X017, T5
    int32_t width = 0;    // 0 one bit, 1 16 bits, 2 32 bits
    int32_t format = 0;   // 0 hex, 1 unsigned, 2 signed, 3 floating point
    std::string value;    // last value shown; never stored

    bool operator==(const ValueTableRow&) const = default;
};

class CValueTablePage {
public:
    static constexpr std::size_t kElementSize = 100;
    static constexpr std::size_t kRowSize = kElementSize + 8;

    CValueTablePage() = default;
    virtual ~CValueTablePage() = default;
    CValueTablePage(const CValueTablePage&) = default;
    CValueTablePage& operator=(const CValueTablePage&) = default;

    // Appends a row with an empty value.
    void AddRow(const std::string& element, int32_t width, int32_t format);
    // Removes the row, the later ones moving up; 0 when there is none.
    int32_t RemoveRow(std::size_t index);
    // Empties every row's value.
    void ClearValues();
    // Replaces the element, width and format of the row and keeps its
    // value; throws std::out_of_range beyond the rows.
    void SetRow(std::size_t index, const std::string& element, int32_t width, int32_t format);

    // The page in the project file: its row count, then per row the element
    // in a 100-byte field, the width and the format.
    void Save(CByteWriter& out) const;
    // Appends the stored rows; false, adding nothing, for a damaged page.
    bool Load(CByteReader& in);

    bool operator==(const CValueTablePage& other) const { return m_rows == other.m_rows; }

    std::vector<ValueTableRow> m_rows;
};

// One page of the project's value tables; in use while a window shows it.
struct ValueTableSlot {
    int32_t bInUse = 0;
    CValueTablePage page;

    bool operator==(const ValueTableSlot&) const = default;
};
