#pragma once
// One curve of the graph monitor: an element, how it is read and the value
// range that fills the height of the trend display. The frame keeps the
// curves while the program runs; the project file never holds them.

#include <cstdint>
#include <string>

struct GraphMonitorEntry {
    uint32_t colour = 0;  // 0x00BBGGRR
    std::string element;  // upper case, as typed (X7 stays X7)
    int32_t bits = 16;    // 1 a bit element, 16 or 32 a word element
    int32_t format = 0;   // 0 unsigned integer, 2 floating point
    float minimum = 0.0F; // the value at the bottom edge of the display
    float maximum = 0.0F; // ... at the top edge
    float offset = 0.0F;  // (maximum + minimum) / 2
    float scale = 0.0F;   // top value x 4 / (maximum - minimum)

    bool operator==(const GraphMonitorEntry&) const = default;
};
