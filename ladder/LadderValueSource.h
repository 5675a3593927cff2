#pragma once
// Where the ladder painter finds the values it shows while the PLC is
// monitored or the program simulated: the polled lists of the active ladder
// view, and the simulator's display copy of the element memory.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One polled value: the element key (D100, ;T5, #D0, K4M0) and its value.
struct MonitorValueEntry {
    char szName[12] = {};  // zero-terminated
    int32_t nValue = 0;
};
using MonitorValueList = std::vector<MonitorValueEntry>;

// A list entry from a key; a key of more than 11 bytes is cut.
MonitorValueEntry MakeMonitorValue(const std::string& key, int32_t value);
// The entry's key, never read past its 12 bytes.
std::string MonitorValueName(const MonitorValueEntry& entry);

// The two lists of the active editor's ladder view. Both answer null while
// the active editor window holds no ladder view.
class ILadderMonitorLists {
public:
    virtual ~ILadderMonitorLists() = default;
    virtual const MonitorValueList* ActiveMonitorValues() const = 0;
    virtual const MonitorValueList* ActivePreviousMonitorValues() const = 0;
};

// The simulator's display image, read without its lock.
class ISimulatorDisplay {
public:
    virtual ~ISimulatorDisplay() = default;
    // One element: letter (or a whole bit-group text such as "K4M0", "#"
    // in front for 32 bits), number (a flat bit number for X and Y, the
    // index offset for a bit group), width 0 bit, 16, 32 or 1 bit group.
    // False for what the image does not hold.
    virtual bool ReadElementValue(const std::string& letter, int32_t number, int32_t& value, int32_t width) const = 0;
    // The bit's value at the end of the scan before the last one (letter X,
    // Y, M, S, T or C; X and Y numbers already flat); -1 when there is none.
    virtual int32_t ReadPreviousScanBit(char letter, int32_t number) const = 0;
};

// The element setting of the monitor (set or reset a bit, write a word),
// opened by a double-click on a watched element: the bit element, the
// word element or both, by the element's letter.
class IElementSetDialog {
public:
    virtual ~IElementSetDialog() = default;
    virtual void OpenElementSet(const std::string& bitElement, const std::string& wordElement) = 0;
    // On one element: T and C as both, M, S, X and Y as the bit element,
    // D, V and Z as the word element.
    void OpenOnElement(const std::string& name)
    {
        const char letter = name.empty() ? '\0' : name.front();
        const bool both = letter == 'C' || letter == 'T';
        const bool bit = both || (letter != '\0' && std::string_view("MSXY").find(letter) != std::string_view::npos);
        const bool word = both || (letter != '\0' && std::string_view("DVZ").find(letter) != std::string_view::npos);
        OpenElementSet(bit ? name : std::string(), word ? name : std::string());
    }
};
