/*
 * Fills a table of PLC elements with their live bits and values. OnStart checks the start element
 * and labels the rows; each Refresh turns the labels in view into an element range, reads it into
 * m_bits, m_words and m_presets, and decodes these buffers into cells. The reading goes through a
 * Source, either the PLC link or the simulator's display copy, and both fill the buffers in the
 * same byte layout. m_parts records the ranges read, and the display code must step through the
 * buffers with the same offsets as the reading code. Labels must exist before a refresh, since the
 * range is derived from them.
 */
#include "monitor/ElementMonitorDlgModel.h"

#include "app/MainFrameState.h"
#include "link/ModbusMaster.h"
#include "monitor/ElementRanges.h"
#include "monitor/MonitorUnlock.h"
#include "monitor/PollMap.h"
#include "platform/CodePage.h"
#include "program/ResourceTexts.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

// The titles run from the highest number down in groups of four from the left, the same grouping
// SpacedDigits gives the digits below them.
constexpr const char* kBitsTitle16 = "+F E D C  +B A 9 8  +7 6 5 4  +3 2 1 0";
constexpr const char* kBitsTitle10 = "+9 8 7 6  +5 4 3 2  +1 0";
constexpr const char* kBitsTitle8 = "+7 6 5 4  +3 2 1 0";

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The value arrives widened to 64 bits, so the caller's type decides the sign: the word FFFF
// passed as int16_t prints -1, and passed as uint16_t prints 65535 or FFFF.
std::string Printed(const char* format, int64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A word of an area, high byte first.
uint16_t WordAt(const uint8_t* area, std::size_t offset)
{
    return static_cast<uint16_t>(area[offset] << 8 | area[offset + 1]);
}

void PutWord(uint8_t* area, std::size_t offset, uint16_t value)
{
    area[offset] = static_cast<uint8_t>(value >> 8);
    area[offset + 1] = static_cast<uint8_t>(value);
}

// A 32-bit value of two registers, the low word's first.
uint32_t PairAt(const uint8_t* area, std::size_t offset)
{
    // The bytes 11 70 00 01 hold the low word 1170 and the high word 0001, which make 00011170, or
    // 70000.
    return static_cast<uint32_t>(WordAt(area, offset)) | static_cast<uint32_t>(WordAt(area, offset + 2)) << 16;
}

// "M120" gives 120. A text too short to hold a number gives -1, which ComputeViewRange takes as
// nothing to read.
int32_t LabelNumber(const std::string& label)
{
    return label.size() < 2 ? -1 : ParseDecimal(std::string_view(label).substr(1));
}

} // namespace

// Where a refresh reads: the PLC through a request object, or the display
// copy. Every copy is bounded by the area it fills.
class CElementMonitorDlgModel::Source {
public:
    virtual ~Source() = default;
    // `count` elements from `first`: element first + 8k + j into bit j of byte k.
    virtual bool ReadBits(char letter, int32_t first, int32_t count, uint8_t* area, std::size_t capacity) = 0;
    // Current values (T, C, D) or set values (T, C), two bytes an element,
    // four for C200 and up.
    virtual bool ReadValues(char letter, int32_t first, int32_t count, bool presets, uint8_t* area,
                            std::size_t capacity) = 0;
    // Z0, V0 ... Z15, V15, 64 bytes.
    virtual bool ReadIndexRegisters(uint8_t* area) = 0;
};

// A range without an address counts as read and leaves the area as Refresh zeroed it. False is
// kept for a request that failed, because it makes Refresh stop the monitor.
class CElementMonitorDlgModel::PlcSource : public Source {
public:
    explicit PlcSource(CMainFrameState& frame) : m_frame(frame), m_modbus(&frame) {}

    bool ReadBits(char letter, int32_t first, int32_t count, uint8_t* area, std::size_t capacity) override
    {
        int32_t address = 0;
        if (count <= 0 || !GetCoilAddress(ElementName(letter, first), address)) {
            return true;
        }
        std::vector<uint8_t> bytes;
        if (m_modbus.ReadCoils(m_frame.m_nStation, address, count, bytes) == 0) {
            return false;
        }
        // The copy is bounded by both the reply and the area; after a short reply the remaining
        // bytes stay zero.
        std::memcpy(area, bytes.data(), std::min(bytes.size(), capacity));
        return true;
    }

    bool ReadValues(char letter, int32_t first, int32_t count, bool presets, uint8_t* area,
                    std::size_t capacity) override
    {
        const std::string element = ElementName(letter, first);
        const bool jqx = m_frame.m_bJQXModel.load() != 0;
        int32_t address = 0;
        // The preset lookup is given the model line itself. The register lookup is not, so
        // membership of the line is tested before it.
        const bool found = presets ? GetPresetAddress(element, jqx, address)
                                   : IsElementOfModelLine(element, jqx) && GetRegisterAddress(element, address);
        if (count <= 0 || !found) {
            return true;
        }
        // The first element decides the width for the whole range: 10 counters from C200 need 20
        // registers. A range must therefore not straddle C199 and C200.
        const int32_t registers = letter == 'C' && first >= 200 ? 2 * count : count;
        std::vector<uint8_t> bytes;
        if (m_modbus.ReadHoldingRegisters(m_frame.m_nStation, address, registers, bytes) == 0) {
            return false;
        }
        std::memcpy(area, bytes.data(), std::min(bytes.size(), capacity));
        return true;
    }

    bool ReadIndexRegisters(uint8_t* area) override
    {
        std::vector<uint8_t> bytes;
        if (m_modbus.ReadHoldingRegisters(m_frame.m_nStation, pollmap::kRegZ, 32, bytes) == 0) {
            return false;
        }
        std::memcpy(area, bytes.data(), std::min<std::size_t>(bytes.size(), 64));
        return true;
    }

private:
    CMainFrameState& m_frame;
    CModbusMaster m_modbus;  // on the frame's link of this refresh
};

// Current and set values come from the one image taken at construction, while bits go through the
// frame's ReadOperandValue. Both are packed as the PLC's replies are, so the display code needs no
// second path.
class CElementMonitorDlgModel::DisplaySource : public Source {
public:
    explicit DisplaySource(const CMainFrameState& frame) : m_frame(frame), m_image(frame.m_plcDisplay.Snapshot()) {}

    bool ReadBits(char letter, int32_t first, int32_t count, uint8_t* area, std::size_t capacity) override
    {
        std::size_t byte = 0;
        // Each step reads eight elements into one byte. M0 to M19 takes three steps, at K2M0, K2M8
        // and K2M16, and the last byte also carries M20 to M23.
        for (int32_t e = first; e < first + count && byte < capacity; e += 8, ++byte) {
            int32_t value = 0;
            m_frame.ReadOperandValue("K2" + ElementName(letter, e), &value, 16);
            area[byte] = static_cast<uint8_t>(value);
        }
        return true;
    }

    bool ReadValues(char letter, int32_t first, int32_t count, bool presets, uint8_t* area,
                    std::size_t capacity) override
    {
        for (int32_t k = 0; k < count; ++k) {
            const std::size_t n = static_cast<std::size_t>(first + k);
            if (letter == 'C' && first >= 200) {
                const std::size_t offset = 4 * static_cast<std::size_t>(k);
                if (offset + 4 > capacity || n >= m_image.m_counterValues.size()) {
                    break;
                }
                const uint32_t value =
                    static_cast<uint32_t>(presets ? m_image.m_counterPresets[n] : m_image.m_counterValues[n]);
                // The low word goes first because PairAt reads it that way: 70000 is stored as
                // 1170 and then 0001.
                PutWord(area, offset, static_cast<uint16_t>(value));
                PutWord(area, offset + 2, static_cast<uint16_t>(value >> 16));
                continue;
            }
            const std::size_t offset = 2 * static_cast<std::size_t>(k);
            if (offset + 2 > capacity) {
                break;
            }
            int32_t value = 0;
            // An element beyond its table is written as 0 and the loop goes on, so the elements
            // after it keep their offsets.
            if (letter == 'T' && n < m_image.m_timerValues.size()) {
                value = presets ? m_image.m_timerPresets[n] : m_image.m_timerValues[n];
            } else if (letter == 'C' && n < m_image.m_counterValues.size()) {
                value = presets ? m_image.m_counterPresets[n] : m_image.m_counterValues[n];
            } else if (letter == 'D' && n < m_image.m_dataRegisters.size()) {
                value = m_image.m_dataRegisters[n];
            }
            PutWord(area, offset, static_cast<uint16_t>(value));
        }
        return true;
    }

    bool ReadIndexRegisters(uint8_t* area) override
    {
        for (std::size_t k = 0; k < 16; ++k) {
            // Each Z is followed by its V, four bytes a pair: Z3 lies at byte 12 and V3 at byte
            // 14.
            PutWord(area, 4 * k, static_cast<uint16_t>(m_image.m_indexZ[k]));
            PutWord(area, 4 * k + 2, static_cast<uint16_t>(m_image.m_indexV[k]));
        }
        return true;
    }

private:
    const CMainFrameState& m_frame;
    PlcMemoryImage m_image;
};

CElementMonitorDlgModel::CElementMonitorDlgModel(CMainFrameState& frame)
    : m_frame(frame), m_rows(static_cast<std::size_t>(kRowCount))
{
}

bool CElementMonitorDlgModel::Jqx() const { return m_frame.m_bJQXModel.load() != 0; }

// The digits are read as decimal for every kind. The number serves to tell the low block of M or C
// from the high one, such as M8000 and up.
int32_t CElementMonitorDlgModel::RunningNumber() const
{
    return m_strRunning.size() < 2 ? -1 : ParseDecimal(std::string_view(m_strRunning).substr(1));
}

bool CElementMonitorDlgModel::IsValidStartElement(const std::string& text) const
{
    return IsElementOfModelLine(text, Jqx());
}

void CElementMonitorDlgModel::SetView(int32_t topRow, int32_t pageRows)
{
    m_nTopRow = std::clamp(topRow, 0, kRowCount - 1);
    m_nPageRows = std::max(pageRows, 1);
}

// Returns the id of a text to show, or 0. A missing link or a refused password also returns 0,
// before anything has changed, so 0 alone does not mean that the monitor runs; m_bTimerRunning is
// set only at the end. Simulation needs neither link nor password.
int32_t CElementMonitorDlgModel::OnStart()
{
    if (!m_frame.IsSimulating()) {
        if (m_frame.ConnectedLink() == nullptr) {
            return 0;
        }
        if (CheckMonitorPassword(m_frame) == 0) {
            return 0;
        }
    }
    m_bRunning = true;
    const std::string start = platform::ToUpperAscii(Trimmed(m_strStart));
    m_strStart = start;
    if (start.empty()) {
        ClearRows();
        return kMsgStartElementEmpty;
    }
    if (!IsValidStartElement(start)) {
        ClearRows();
        return kMsgStartElementInvalid;
    }
    // The order matters: SetUpRows reads m_strRunning through RunningNumber to choose the block of
    // M or C, and it ends by making the row found by FindStartRow the top row.
    m_strRunning = start;
    FindStartRow(start);
    SetUpRows(start[0]);
    m_bTimerRunning = true;
    return 0;
}

// The rows are left alone, so the last values read stay on show.
void CElementMonitorDlgModel::OnStop()
{
    m_bRunning = false;
    m_bTimerRunning = false;
}

// Gives the row on which SetUpRows puts the element's label, so the arithmetic of the two must
// stay in step. A bit row holds ten relays or eight inputs or outputs: M125 is on row 12, M8013 on
// row 1 of its own block, and X17, octal for 15, on row 1.
void CElementMonitorDlgModel::FindStartRow(const std::string& text)
{
    const char kind = text[0];
    const std::string_view digits = std::string_view(text).substr(1);
    const int32_t n = ParseDecimal(digits);
    const bool jqx = Jqx();
    int32_t row = n;
    switch (kind) {
    case 'M':
    case 'S': row = n < 8000 ? n / 10 : (n - 8000) / 10; break;
    case 'C': row = n >= (jqx ? 220 : 200) ? n - (jqx ? 220 : 200) : n; break;
    // The shorter model line has no timers between T39 and T196, and the rows close that gap: T196
    // follows on row 40. For D in the next case, D8000 follows D511 on row 512.
    case 'T': row = jqx && n > 40 ? n - 156 : n; break;
    case 'D': row = jqx && n > 511 ? n - 7488 : n; break;
    case 'Z': row = 2 * n; break;
    case 'V': row = 2 * n + 1; break;
    case 'X':
    case 'Y': row = ParseOctal(digits) / 8; break;
    default: break;
    }
    m_nStartRow = std::clamp(row, 0, kRowCount - 1);
}

// Labels fill the table from row 0 without gaps, so the first row without one ends the work.
// SetUpRows must keep it so, or old rows would survive below a gap.
void CElementMonitorDlgModel::ClearRows()
{
    for (Row& row : m_rows) {
        if (row[1].empty()) {
            break;
        }
        row = Row{};
    }
}

void CElementMonitorDlgModel::SetTitles(const std::string& bits, int32_t third, int32_t fourth, bool wide)
{
    // Id 0 gives an empty title, and so does a missing text table. Column 0 has neither title nor
    // width.
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    const auto text = [&](int32_t id) { return texts != nullptr && id != 0 ? texts->LoadString(id) : std::string(); };
    // Timers and counters show their contact where the others show bits.
    m_titles = {std::string(), text(kStrRetentiveTitle), wide ? bits : text(kStrContactTitle), text(third), text(fourth)};
    m_widthFifths = wide ? std::array<int32_t, kColumnCount>{0, 1, 3, 1, 1} : std::array<int32_t, kColumnCount>{0, 1, 1, 1, 1};
}

void CElementMonitorDlgModel::SetUpRows(char kind)
{
    m_bFormatEnabled = kind == 'D' || kind == 'V' || kind == 'Z';
    m_bRadixEnabled = kind == 'C' || kind == 'D' || kind == 'T';
    ClearRows();
    const bool jqx = Jqx();
    const int32_t start = RunningNumber();
    // Labels a run of rows, each `step` elements after the one before. With a step of 8, row 2 of
    // the inputs starts at element 16, which is X20 in octal.
    const auto run = [this](int32_t firstRow, int32_t rows, char letter, int32_t firstNumber, int32_t step) {
        for (int32_t r = 0; r < rows; ++r) {
            Label(firstRow + r, ElementName(letter, firstNumber + step * r));
        }
    };
    switch (kind) {
    case 'X':
    case 'Y':
        SetTitles(kBitsTitle8, 0, 0, true);
        run(0, 32, kind, 0, 8);
        break;
    case 'M':
        SetTitles(kBitsTitle10, 0, 0, true);
        if (start >= 8000) {
            run(0, 52, 'M', 8000, 10);
        } else {
            // Row counts are rounded up to reach the last relay: 154 rows of ten end with the
            // label M1530, whose row holds only M1530 to M1535. ComputeViewRange cuts the range at
            // that same end.
            run(0, jqx ? 154 : 768, 'M', 0, 10);
        }
        break;
    case 'S':
        SetTitles(kBitsTitle10, 0, 0, true);
        run(0, jqx ? 103 : 410, 'S', 0, 10);
        break;
    case 'T':
        SetTitles(std::string(), kStrSetTitle, kStrCurrentTitle, false);
        if (jqx) {
            run(0, 40, 'T', 0, 1);
            run(40, 60, 'T', 196, 1);
        } else {
            run(0, 512, 'T', 0, 1);
        }
        break;
    case 'C':
        SetTitles(std::string(), kStrSetTitle, kStrCurrentTitle, false);
        // Counters from this number on are 32 bits wide and get a table of their own, so one view
        // never mixes two-byte and four-byte values.
        if (start >= (jqx ? 220 : 200)) {
            run(0, jqx ? 36 : 56, 'C', jqx ? 220 : 200, 1);
        } else {
            run(0, jqx ? 100 : 200, 'C', 0, 1);
        }
        break;
    case 'D':
        SetTitles(kBitsTitle16, 0, 0, true);
        if (jqx) {
            run(0, 512, 'D', 0, 1);
            run(512, 512, 'D', 8000, 1);
        } else {
            run(0, 8512, 'D', 0, 1);
        }
        break;
    case 'V':
    case 'Z':
        SetTitles(kBitsTitle16, 0, 0, true);
        // Z and V alternate in the order of the registers read, so row r shows word r of m_words.
        // ShowIndexRows relies on this.
        for (int32_t n = 0; n < 16; ++n) {
            Label(2 * n, ElementName('Z', n));
            Label(2 * n + 1, ElementName('V', n));
        }
        break;
    default: break;
    }
    // The start row becomes the top row.
    m_nTopRow = m_nStartRow;
}

int32_t CElementMonitorDlgModel::LastLabelledRow() const
{
    int32_t last = -1;
    for (int32_t row = 0; row < kRowCount && !m_rows[static_cast<std::size_t>(row)][1].empty(); ++row) {
        last = row;
    }
    return last;
}

std::string CElementMonitorDlgModel::RowElement(int32_t row) const
{
    return row >= 0 && row < kRowCount ? Trimmed(m_rows[static_cast<std::size_t>(row)][1]) : std::string();
}

std::string CElementMonitorDlgModel::SpacedDigits(const std::string& digits)
{
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Five spaces part the groups of four: "10110010" becomes " 1 0 1 1     0 0 1 0". Ten
        // digits leave a last group of two.
        text += i > 0 && i % 4 == 0 ? "     " : " ";
        text += digits[i];
    }
    return text;
}

// The highest bit comes first, so 05 gives "00000101". Two bytes of a word, high byte first, give
// bit 15 down to bit 0.
std::string CElementMonitorDlgModel::HexToBits(const uint8_t* bytes, std::size_t count)
{
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            digits += ((bytes[i] >> bit) & 1) != 0 ? '1' : '0';
        }
    }
    return digits;
}

// Turns the rows in view into the elements m_nFirst to m_nLast, both included. Both are -1 when no
// labelled row is in view, and Refresh then reads nothing.
void CElementMonitorDlgModel::ComputeViewRange()
{
    const int32_t top = m_nTopRow;
    // The search starts up to two rows below the page and walks back over unlabelled rows: top row
    // 10 with 20 page rows starts at row 31. ShowRelayRows benefits from the extra rows, since its
    // last row may be incomplete.
    int32_t p = std::min(top + m_nPageRows + 1, kRowCount - 1);
    while (p >= top && RowElement(p).empty()) {
        --p;
    }
    m_nFirstRow = top;
    m_nLastRow = p;
    const int32_t a = p >= top ? LabelNumber(RowElement(top)) : -1;
    const int32_t b = p >= top ? LabelNumber(RowElement(p)) : -1;
    if (a < 0 || b < 0) {
        m_nFirst = m_nLast = -1;
        return;
    }
    const bool jqx = Jqx();
    m_nFirst = a;
    m_nLast = b;
    switch (Kind()) {
    case 'M':
        // A label names the first of its ten relays, so nine are added. The cap stops at the end
        // of the block: from M1530 on the shorter line, 1539 becomes 1535.
        m_nLast = RunningNumber() >= 8000 ? std::min(b + 9, 8511) : std::min(b + 9, jqx ? 1535 : 7679);
        break;
    case 'S': m_nLast = std::min(b + 9, jqx ? 1023 : 4095); break;
    case 'V':
    case 'Z':
        // The index registers are read whole wherever the view is; 0 to 31 counts words here, not
        // register numbers.
        m_nFirst = 0;
        m_nLast = 31;
        break;
    case 'X':
    case 'Y': {
        const std::string top_label = RowElement(top);
        const std::string last_label = RowElement(p);
        // These labels are octal, so the decimal numbers taken above serve only as a validity
        // check. X20 starts at 16 and its row ends at 23.
        m_nFirst = ParseOctal(std::string_view(top_label).substr(1));
        m_nLast = std::min(ParseOctal(std::string_view(last_label).substr(1)) + 7, 255);
        break;
    }
    default: break;
    }
}

void CElementMonitorDlgModel::Refresh()
{
    ComputeViewRange();
    m_bRunning = true;
    if (m_nFirst < 0 || m_nLast < 0) {
        return;
    }
    // Cleared on every pass, so elements that a read does not deliver show 0 and not the values of
    // the previous refresh.
    m_bits.fill(0);
    m_words.fill(0);
    m_presets.fill(0);
    m_parts.clear();
    bool read = true;
    if (m_frame.IsSimulating()) {
        DisplaySource source(m_frame);
        read = ReadKind(source);
    } else if (m_frame.ConnectedLink() != nullptr) {
        PlcSource source(m_frame);
        read = ReadKind(source);
    } else {
        return;
    }
    // A failed read stops the monitor and skips ShowRows, so the cells keep their previous texts.
    if (!read) {
        OnStop();
        return;
    }
    ShowRows();
}

bool CElementMonitorDlgModel::ReadKind(Source& source)
{
    const int32_t n = m_nLast - m_nFirst + 1;
    switch (Kind()) {
    case 'X':
    case 'Y':
        m_parts.emplace_back(m_nFirst, m_nLast);
        return source.ReadBits(Kind(), m_nFirst, n, m_bits.data(), m_bits.size());
    case 'M':
    case 'S': return ReadRelays(source, Kind());
    case 'T':
    case 'C': return ReadTimersOrCounters(source, Kind());
    case 'D': return ReadData(source);
    case 'V':
    case 'Z': return source.ReadIndexRegisters(m_words.data());
    default: return true;
    }
}

// Reads the relays in view into m_bits as one unbroken run of bits, in two requests when the view
// crosses a block limit. It may move m_nFirst and m_nFirstRow upwards, so m_parts is filled only
// after the reads.
bool CElementMonitorDlgModel::ReadRelays(Source& source, char kind)
{
    const bool jqx = Jqx();
    // The blocks a single read must not cross, and their last elements.
    const std::vector<int32_t> limits = kind == 'M' ? std::vector<int32_t>{1536, 8256} : std::vector<int32_t>{1024};
    const std::vector<int32_t> ends = kind == 'M' ? std::vector<int32_t>{jqx ? 1535 : 7679, 8511}
                                                  : std::vector<int32_t>{jqx ? 1023 : 4095};
    // Moves the start up by whole rows until a whole number of bytes lies before the edge. For
    // edge 1536 and start M1500 the distances are 36, 46 and 56, so the start becomes M1480, two
    // rows higher. The row must move with the element, or the digits would land beside the wrong
    // labels.
    const auto alignTo = [this](int32_t edge) {
        while ((edge - m_nFirst) % 8 != 0 && m_nFirst >= 10) {
            m_nFirst -= 10;
            m_nFirstRow -= 1;
        }
    };
    // A limit equal to m_nFirst is not crossed, since the read then starts exactly on the new
    // block.
    const auto crossed = std::find_if(limits.begin(), limits.end(), [&](int32_t b) { return m_nFirst < b && b <= m_nLast; });
    bool read = true;
    if (crossed != limits.end()) {
        const int32_t b = *crossed;
        alignTo(b);
        // The second request fills the buffer from this byte: with M1480 and the limit 1536 it is
        // 56 / 8 = 7. The size test comes first in the next expression, because both the pointer
        // and the remaining capacity depend on it.
        const std::size_t split = static_cast<std::size_t>(b - m_nFirst) / 8;
        read = split < m_bits.size() && source.ReadBits(kind, m_nFirst, b - m_nFirst, m_bits.data(), m_bits.size()) &&
               source.ReadBits(kind, b, m_nLast - b + 1, m_bits.data() + split, m_bits.size() - split);
    } else if (const auto end = std::find(ends.begin(), ends.end(), m_nLast); end != ends.end()) {
        // ShowRelayRows uses whole bytes only. From M1510 to M1535 there are 26 relays, of which
        // the last two would be lost; starting at M1480 makes 56, exactly seven bytes.
        alignTo(*end + 1);
        read = source.ReadBits(kind, m_nFirst, *end + 1 - m_nFirst, m_bits.data(), m_bits.size());
    } else {
        read = source.ReadBits(kind, m_nFirst, m_nLast - m_nFirst + 1, m_bits.data(), m_bits.size());
    }
    m_parts.emplace_back(m_nFirst, m_nLast);
    return read;
}

bool CElementMonitorDlgModel::ReadTimersOrCounters(Source& source, char kind)
{
    std::vector<std::pair<int32_t, int32_t>> parts = {{m_nFirst, m_nLast}};
    // The view runs over the gap from T39 to T196, so each side is read on its own and the timers
    // between are never requested.
    if (kind == 'T' && Jqx() && m_nFirst <= 39 && m_nLast >= 196) {
        parts = {{m_nFirst, 39}, {196, m_nLast}};
    }
    const std::size_t width = kind == 'C' && m_nFirst >= 200 ? 4 : 2;
    std::size_t bitOffset = 0;
    std::size_t wordOffset = 0;
    for (const auto& [first, last] : parts) {
        const int32_t n = last - first + 1;
        // A full buffer ends the reading without an error. The part is not added to m_parts, so
        // ShowRows does not look for it.
        if (bitOffset >= m_bits.size() || wordOffset >= m_words.size() || wordOffset >= m_presets.size()) {
            return true;
        }
        if (!source.ReadBits(kind, first, n, m_bits.data() + bitOffset, m_bits.size() - bitOffset) ||
            !source.ReadValues(kind, first, n, false, m_words.data() + wordOffset, m_words.size() - wordOffset) ||
            !source.ReadValues(kind, first, n, true, m_presets.data() + wordOffset, m_presets.size() - wordOffset)) {
            return false;
        }
        m_parts.emplace_back(first, last);
        // Each part's bits start on a fresh byte: T30 to T39 are ten contacts and take (10 + 7) /
        // 8 = 2 bytes. ShowRows repeats this step and must change with it.
        bitOffset += (static_cast<std::size_t>(n) + 7) / 8;
        wordOffset += width * static_cast<std::size_t>(n);
    }
    return true;
}

bool CElementMonitorDlgModel::ReadData(Source& source)
{
    std::vector<std::pair<int32_t, int32_t>> parts = {{m_nFirst, m_nLast}};
    // The registers between D511 and D8000 have no rows here. A view from D500 to D8003 reads 12
    // registers, then 4 more placed at byte 24.
    if (Jqx() && m_nFirst < 512 && m_nLast >= 8000) {
        parts = {{m_nFirst, 511}, {8000, m_nLast}};
    }
    std::size_t offset = 0;
    for (const auto& [first, last] : parts) {
        const int32_t n = last - first + 1;
        if (offset >= m_words.size()) {
            return true;
        }
        if (!source.ReadValues('D', first, n, false, m_words.data() + offset, m_words.size() - offset)) {
            return false;
        }
        m_parts.emplace_back(first, last);
        offset += 2 * static_cast<std::size_t>(n);
    }
    return true;
}

// Rows outside the table or without a label are ignored, so the display loops may run past the
// labelled rows. The column is not checked and must be a valid one.
void CElementMonitorDlgModel::SetCell(int32_t row, int32_t column, std::string text)
{
    if (row >= 0 && row < kRowCount && !m_rows[static_cast<std::size_t>(row)][1].empty()) {
        m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
    }
}

void CElementMonitorDlgModel::ShowRows()
{
    switch (Kind()) {
    case 'X':
    case 'Y': ShowBitRows(); break;
    case 'M':
    case 'S':
        if (!m_parts.empty()) {
            ShowRelayRows(m_parts[0].first, m_parts[0].second);
        }
        break;
    case 'T':
    case 'C':
    case 'D': {
        std::size_t bitOffset = 0;
        std::size_t wordOffset = 0;
        for (const auto& [first, last] : m_parts) {
            const int32_t n = last - first + 1;
            // The part's start in the buffers is handed to the row methods through these two
            // members. They advance just as the reads did and return to 0 after the loop.
            m_nPartBitOffset = bitOffset;
            m_nPartWordOffset = wordOffset;
            if (Kind() == 'T') {
                ShowTimerRows(first, last);
            } else if (Kind() == 'C') {
                ShowCounterRows(first, last);
            } else {
                ShowDataRows(first, last);
            }
            bitOffset += (static_cast<std::size_t>(n) + 7) / 8;
            wordOffset += (Kind() == 'C' && first >= 200 ? 4 : 2) * static_cast<std::size_t>(n);
        }
        m_nPartBitOffset = 0;
        m_nPartWordOffset = 0;
        break;
    }
    case 'V':
    case 'Z': ShowIndexRows(); break;
    default: break;
    }
}

void CElementMonitorDlgModel::ShowBitRows()
{
    // One byte fills one row: elements 0 to 23 give (23 + 8) / 8 = 3 rows. The digits need no
    // turning, as the highest bit already stands on the left.
    const std::size_t bytes = (static_cast<std::size_t>(m_nLast - m_nFirst) + 8) / 8;
    for (std::size_t k = 0; k < bytes && k < m_bits.size(); ++k) {
        SetCell(m_nFirstRow + static_cast<int32_t>(k), 2, SpacedDigits(HexToBits(&m_bits[k], 1)));
    }
}

// Regroups bits packed by eight into rows of ten, which is why the digits are first joined into
// one string in ascending element order.
void CElementMonitorDlgModel::ShowRelayRows(int32_t first, int32_t last)
{
    // The whole bytes, each byte's digits turned to start with its lowest element.
    std::string digits;
    const std::size_t bytes = std::min(static_cast<std::size_t>(last - first + 1) / 8, m_bits.size());
    for (std::size_t k = 0; k < bytes; ++k) {
        std::string byte = HexToBits(&m_bits[k], 1);
        std::reverse(byte.begin(), byte.end());
        digits += byte;
    }
    int32_t row = m_nFirstRow;
    for (std::size_t offset = 0; static_cast<int32_t>(offset) + first <= last; offset += 10, ++row) {
        std::string piece = offset < digits.size() ? digits.substr(offset, 10) : std::string();
        // Places without a bit read are marked '#'. The row of M1530 on the shorter line has six
        // digits and four marks; turned round, the marks stand on the left, under 9 to 6.
        piece.resize(10, '#');
        std::reverse(piece.begin(), piece.end());
        SetCell(row, 2, SpacedDigits(piece));
    }
}

// Radix 0 prints signed decimal, anything else four hexadecimal digits: the word FFFE shows as -2
// or FFFE.
std::string CElementMonitorDlgModel::WordValue(std::size_t offset) const
{
    const uint16_t word = WordAt(m_words.data(), offset);
    return m_nRadix == 0 ? Printed("%lld", static_cast<int16_t>(word)) : Printed("%.4llX", word);
}

std::string CElementMonitorDlgModel::PairValue(std::size_t offset) const
{
    // The last register of the area has no high word: 0.
    const uint32_t pair = offset + 4 <= m_words.size() ? PairAt(m_words.data(), offset) : WordAt(m_words.data(), offset);
    return m_nRadix == 0 ? Printed("%lld", static_cast<int32_t>(pair)) : Printed("%.8llX", pair);
}

namespace {

// Reinterprets the 32 bits as a float without converting the number: 3F800000 shows as
// 1.00000e+00.
std::string FloatText(uint32_t bits)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.5e", static_cast<double>(std::bit_cast<float>(bits)));
    return text;
}

// The high byte is the first character, so 4142 gives "AB".
std::string AsciiText(uint16_t word) { return {static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)}; }

} // namespace

// Also serves the counters below C200, which have the same two-byte layout. The row shift for 196
// and up concerns timers alone, since the shorter line's low counters end at C99.
void CElementMonitorDlgModel::ShowTimerRows(int32_t first, int32_t last)
{
    const bool jqx = Jqx();
    for (int32_t i = first; i <= last; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - first);
        const std::size_t offset = m_nPartWordOffset + 2 * k;
        if (offset + 2 > m_words.size() || offset + 2 > m_presets.size()) {
            break;
        }
        const int32_t row = jqx && i >= 196 ? i - 156 : i;
        // Contacts are packed from the lowest bit up: the part's eleventh element, k = 10, is bit
        // 2 of its second byte.
        const int bit = (m_bits[m_nPartBitOffset + k / 8] >> (k % 8)) & 1;
        const uint16_t preset = WordAt(m_presets.data(), offset);
        const uint16_t value = WordAt(m_words.data(), offset);
        SetCell(row, 2, Printed("%lld", bit));
        SetCell(row, 3, m_nRadix == 0 ? Printed("%lld", static_cast<int16_t>(preset)) : Printed("%.4llX", preset));
        SetCell(row, 4, m_nRadix == 0 ? Printed("%lld", static_cast<int16_t>(value)) : Printed("%.4llX", value));
    }
}

void CElementMonitorDlgModel::ShowCounterRows(int32_t first, int32_t last)
{
    // The first counter decides the layout for the whole range, as it did when reading.
    if (first < 200) {
        ShowTimerRows(first, last);
        return;
    }
    // Row 0 of the 32-bit table is C220 on the shorter model line and C200 on the other.
    const int32_t base = Jqx() ? 220 : 200;
    for (int32_t i = first; i <= last; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - first);
        const std::size_t offset = m_nPartWordOffset + 4 * k;
        if (offset + 4 > m_words.size() || offset + 4 > m_presets.size()) {
            break;
        }
        const int bit = (m_bits[m_nPartBitOffset + k / 8] >> (k % 8)) & 1;
        const uint32_t preset = PairAt(m_presets.data(), offset);
        const uint32_t value = PairAt(m_words.data(), offset);
        const auto text = [this](uint32_t v) {
            return m_nRadix == 0 ? Printed("%lld", static_cast<int32_t>(v)) : Printed("%.8llX", v);
        };
        SetCell(i - base, 2, Printed("%lld", bit));
        SetCell(i - base, 3, text(preset));
        SetCell(i - base, 4, text(value));
    }
}

void CElementMonitorDlgModel::ShowDataRows(int32_t first, int32_t last)
{
    const bool jqx = Jqx();
    // Text and floating point formats have no radix, so the choice follows the format on each
    // refresh and replaces what SetUpRows set.
    m_bRadixEnabled = m_nFormat == kFormat16 || m_nFormat == kFormat32;
    for (int32_t k = first; k <= last; ++k) {
        const std::size_t offset = m_nPartWordOffset + 2 * static_cast<std::size_t>(k - first);
        if (offset + 2 > m_words.size()) {
            break;
        }
        const int32_t row = jqx && k >= 8000 ? k - 7488 : k;
        SetCell(row, 2, SpacedDigits(HexToBits(&m_words[offset], 2)));
        // 32-bit and real values pair the registers from the first in view.
        SetCell(row, 3, WordText(offset, (k - first) % 2 == 0));
    }
}

// For 32-bit and floating point formats only the first register of a pair carries the value, and
// the second one's cell is empty. A float also needs both words inside the buffer; a 32-bit value
// at the very end makes do with its low word.
std::string CElementMonitorDlgModel::WordText(std::size_t offset, bool pairStart) const
{
    switch (m_nFormat) {
    case kFormat16: return WordValue(offset);
    case kFormat32: return pairStart ? PairValue(offset) : std::string();
    case kFormatAscii: return AsciiText(WordAt(m_words.data(), offset));
    case kFormatFloat:
        return pairStart && offset + 4 <= m_words.size() ? FloatText(PairAt(m_words.data(), offset)) : std::string();
    default: return {};
    }
}

void CElementMonitorDlgModel::ShowIndexRows()
{
    m_bRadixEnabled = m_nFormat == kFormat16 || m_nFormat == kFormat32;
    // All 32 rows are written even when few are in view, because the whole register set was read.
    for (int32_t row = 0; row < 32; ++row) {
        const std::size_t offset = 2 * static_cast<std::size_t>(row);
        SetCell(row, 2, SpacedDigits(HexToBits(&m_words[offset], 2)));
        // The Z rows carry the pair of Zn (low word) and Vn.
        SetCell(row, 3, WordText(offset, row % 2 == 0));
    }
}
