#pragma once
// The element memory of the simulated PLC: timer, counter, data and index
// registers, one 32-bit cell per bit element, the bit cells as they stood
// when the previous scan ended, and the timers' and counters' set values
// and timer stamps. The main frame keeps two: the working memory the scan
// and the element writers change, and the display copy the value displays
// read. Plain data, copied whole.
//
// One table of element ranges by model line serves every reader and writer
// of either image.

#include <array>
#include <cstdint>

struct PlcMemoryImage {
    static constexpr int32_t kTimerCount = 512;
    static constexpr int32_t kCounterCount = 256;
    static constexpr int32_t kDataRegisterCount = 9000;
    static constexpr int32_t kIndexRegisterCount = 16;
    static constexpr int32_t kBitCellCount = 15280;

    // The first bit cell of each element letter. X and Y cells follow their
    // octal numbers: X17 is cell kCellX + 15.
    static constexpr int32_t kCellT = 0;
    static constexpr int32_t kCellC = 512;
    static constexpr int32_t kCellS = 768;
    static constexpr int32_t kCellM = 5768;
    static constexpr int32_t kCellY = 14768;
    static constexpr int32_t kCellX = 15024;

    std::array<int16_t, kTimerCount> m_timerValues{};
    // C0-C199 hold 16-bit values, C200-C255 32-bit ones; a 32-bit value of
    // a pair Cn, Cn+1 (n below 199) is split as remainder and quotient of a
    // division by 65536.
    std::array<int32_t, kCounterCount> m_counterValues{};
    std::array<int16_t, kDataRegisterCount> m_dataRegisters{};  // D8000 up: special registers
    std::array<int16_t, kIndexRegisterCount> m_indexV{};
    std::array<int16_t, kIndexRegisterCount> m_indexZ{};
    std::array<int32_t, kBitCellCount> m_bits{};      // normally 0 or 1; a write stores its value
    std::array<int32_t, kBitCellCount> m_prevBits{};  // the same cells at the end of the previous scan
    std::array<int16_t, kTimerCount> m_timerPresets{};
    // Each timer's clock reading, in the timer's own unit, when its value was
    // last brought up to date (also the annunciator's start time).
    std::array<int64_t, kTimerCount> m_timerStamps{};
    std::array<int32_t, kCounterCount> m_counterPresets{};

    // The bit cell of a bit element (T, C, S, M, Y, X), its number as the
    // element's value (octal digits already read for X and Y); -1 for other
    // letters and numbers beyond the area.
    static int32_t BitCellIndex(char letter, int32_t number);

    // Fresh memory: every area zero.
    void Clear() { *this = PlcMemoryImage{}; }
};

// How an element is accessed, for the range table.
enum class ElementAccess : uint8_t {
    kBit,    // a contact or relay cell
    kWord,   // a 16-bit value
    kDword,  // a 32-bit value: a register pair, a V:Z pair, a counter slot
};

// Whether an element (its number as the element's value, X and Y read as
// octal) exists for the access on the project's model line: the JQX line
// has the smaller ranges. A number below 0 is never in range.
bool IsElementInRange(char letter, int32_t number, ElementAccess access, bool jqxModel);

// A 32-bit value of counter Cn is held in the pair Cn, Cn+1 below C199, and
// in Cn's own slot from C199 up.
inline bool IsCounterPair(int32_t number) { return number < 199; }
