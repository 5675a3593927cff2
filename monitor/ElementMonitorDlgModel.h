#pragma once
// The rules of an element monitor window: a run of elements of one kind
// from a typed start element, shown in 9000 fixed rows (labels by kind and
// model line), and once a second the rows in view read from the PLC
// through a request object on the frame's link of the moment, or from the
// simulator's display copy. The window shows the rows and runs the timer.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMainFrameState;

enum ElementMonitorStringId : int32_t {
    kMsgStartElementEmpty = 61462,
    kMsgStartElementInvalid = 61463,
    kStrRetentiveTitle = 61648,
    kStrContactTitle = 61678,
    kStrSetTitle = 61679,
    kStrCurrentTitle = 61680,
};

class CElementMonitorDlgModel {
public:
    static constexpr int32_t kRowCount = 9000;
    static constexpr int32_t kColumnCount = 5;
    static constexpr std::size_t kBitBytes = 800;
    static constexpr std::size_t kWordBytes = 17024;
    static constexpr std::size_t kPresetBytes = 1024;
    enum Format : int32_t { kFormat16 = 0, kFormat32 = 1, kFormatAscii = 2, kFormatFloat = 3 };

    using Row = std::array<std::string, kColumnCount>;

    explicit CElementMonitorDlgModel(CMainFrameState& frame);

    // The fields.
    int32_t m_nFormat = kFormat16;
    int32_t m_nRadix = 0;  // 0 decimal, 1 hexadecimal
    std::string m_strStart;

    // Start or restart with the typed element (after the PLC's password
    // check online); the text to show, 0 for none. Not connected online:
    // nothing happens.
    int32_t OnStart();
    void OnStop();
    // The window's timer tick: the rows in view, read and written. A read
    // that fails stops the window (the request object has shown why).
    void Refresh();
    bool IsRunning() const { return m_bTimerRunning; }

    // What the window reports of its list: the top row and the rows a page holds.
    void SetView(int32_t topRow, int32_t pageRows);

    bool IsValidStartElement(const std::string& text) const;
    void FindStartRow(const std::string& text);
    void SetUpRows(char kind);
    void ClearRows();
    void ComputeViewRange();
    // The last row with a label, -1 for none: the list scrolls no further.
    int32_t LastLabelledRow() const;
    // Bit digits: each byte's eight digits, highest first, one blank before
    // each digit and five before the fifth, ninth ...
    static std::string HexToBits(const uint8_t* bytes, std::size_t count);
    static std::string SpacedDigits(const std::string& digits);

    const std::vector<Row>& Rows() const { return m_rows; }
    const Row& Titles() const { return m_titles; }
    // Column widths as fifths of the list's width (0 the hidden column).
    const std::array<int32_t, kColumnCount>& WidthFifths() const { return m_widthFifths; }
    bool IsFormatEnabled() const { return m_bFormatEnabled; }
    bool IsRadixEnabled() const { return m_bRadixEnabled; }
    int32_t StartRow() const { return m_nStartRow; }
    int32_t FirstElement() const { return m_nFirst; }
    int32_t LastElement() const { return m_nLast; }
    int32_t FirstRow() const { return m_nFirstRow; }
    const std::string& RunningElement() const { return m_strRunning; }
    // The element of a row (its label), for the element set dialog.
    std::string RowElement(int32_t row) const;

    // Writes the rows from the byte areas (also after a format change).
    void ShowRows();

private:
    class Source;
    class PlcSource;
    class DisplaySource;

    bool Jqx() const;
    char Kind() const { return m_strRunning.empty() ? '\0' : m_strRunning[0]; }
    int32_t RunningNumber() const;
    void Label(int32_t row, const std::string& text) { m_rows[static_cast<std::size_t>(row)][1] = text; }
    void SetTitles(const std::string& bits, int32_t third, int32_t fourth, bool wide);
    bool ReadKind(Source& source);
    bool ReadRelays(Source& source, char kind);
    bool ReadTimersOrCounters(Source& source, char kind);
    bool ReadData(Source& source);
    void ShowBitRows();
    void ShowRelayRows(int32_t first, int32_t last);
    void ShowTimerRows(int32_t first, int32_t last);
    void ShowCounterRows(int32_t first, int32_t last);
    void ShowDataRows(int32_t first, int32_t last);
    void ShowIndexRows();
    // A word's value in the radix, and a pair's from a register on.
    std::string WordValue(std::size_t offset) const;
    std::string PairValue(std::size_t offset) const;
    std::string WordText(std::size_t offset, bool pairStart) const;
    void SetCell(int32_t row, int32_t column, std::string text);

    CMainFrameState& m_frame;
    std::vector<Row> m_rows;
    Row m_titles;
    std::array<int32_t, kColumnCount> m_widthFifths{0, 1, 3, 1, 1};
    bool m_bFormatEnabled = true;
    bool m_bRadixEnabled = true;
    bool m_bRunning = false;
    bool m_bTimerRunning = false;
    std::string m_strRunning;
    std::array<uint8_t, kBitBytes> m_bits{};
    std::array<uint8_t, kWordBytes> m_words{};
    std::array<uint8_t, kPresetBytes> m_presets{};
    int32_t m_nFirst = 0;
    int32_t m_nLast = 0;
    int32_t m_nFirstRow = 0;
    int32_t m_nLastRow = 0;
    int32_t m_nStartRow = -1;
    int32_t m_nTopRow = 0;
    int32_t m_nPageRows = 20;
    // The parts of the last read: (first, last) each, for the row writers.
    std::vector<std::pair<int32_t, int32_t>> m_parts;
    // Where the part being written starts in the areas.
    std::size_t m_nPartBitOffset = 0;
    std::size_t m_nPartWordOffset = 0;
};
