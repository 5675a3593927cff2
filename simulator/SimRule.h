#pragma once
// A simulation rule: when element A (and, if used, element B) takes its
// value, wait a delay, then write the action value to the action element.
// The project keeps its rules; the project file stores them as 62-byte
// records.

#include <cstdint>
#include <string>

class CByteReader;
class CByteWriter;

struct SimRule {
    static constexpr std::size_t kTextSize = 10;  // no terminator when full
    static constexpr std::size_t kRecordSize = 62;

    int32_t widthA = 0;  // width codes: 0 bit, 1 16-bit word, 2 32-bit double word
    std::string elementA = "Y000";
    int32_t valueA = 1;
    int32_t useB = 0;
    int32_t widthB = 0;
    std::string elementB = "Y001";
    int32_t valueB = 1;
    int32_t delayMs = 0;  // 0 to 86400000
    int32_t widthAction = 0;
    std::string actionElement = "X000";
    int32_t actionValue = 1;

    void Write(CByteWriter& out) const;
    // One record; false, changing nothing, when fewer than 62 bytes remain.
    bool Read(CByteReader& in);
    // Whether a rule read from a file is one the scan can run: every width
    // code 0 to 2, and each element the rule uses (B only when used) one
    // that some model has, at its width.
    bool IsRunnable() const;
    bool operator==(const SimRule&) const = default;
};
