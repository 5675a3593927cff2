#pragma once
// Where the PLC keeps each element: bit elements are standard coils, word
// elements holding registers, at fixed addresses. The poll pass, the
// element set dialog and the monitor windows all map through here, and the
// poll pass plans its reads with the groups below.
//
// Coils: X 0-255 (octal numbers), Y 256+, M0-1535 512+, S0-1023 2048+,
// T 3072+, C 3584+, M8000-8511 at 3840, S1024-4095 at 4352, M1536-7679 at
// 7424. Registers: T 16384+, C0-199 16896+, C200-255 two each from 17096,
// D 17208+, Z and V interleaved from 25720 (Zn, Vn read as one 32-bit pair).

#include "monitor/MonitorResult.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pollmap {

inline constexpr int32_t kCoilY = 256;
inline constexpr int32_t kCoilM = 512;
inline constexpr int32_t kCoilS = 2048;
inline constexpr int32_t kCoilT = 3072;
inline constexpr int32_t kCoilC = 3584;
inline constexpr int32_t kCoilSpecialM = 3840;  // M8000
inline constexpr int32_t kCoilHighS = 4352;     // S1024
inline constexpr int32_t kCoilHighM = 7424;     // M1536
inline constexpr int32_t kCoilEnd = 13568;

inline constexpr int32_t kRegT = 16384;
inline constexpr int32_t kRegC = 16896;
inline constexpr int32_t kRegWideC = 17096;  // C200, two registers each
inline constexpr int32_t kRegD = 17208;
inline constexpr int32_t kRegZ = 25720;
inline constexpr int32_t kRegV = 25721;
inline constexpr int32_t kRegIndexEnd = 25752;

// The limits of one standard read.
inline constexpr int32_t kCoilsPerRead = 2000;
inline constexpr int32_t kRegistersPerRead = 125;

} // namespace pollmap

// One requested element number of a monitor request list. The number is
// the decimal value of the digits after the letter, also for X and Y
// (X017 is 17); the mark is 0 when made and 3 when the number was asked
// for again.
struct MonitorRequestEntry {
    int32_t mark = 0;
    int32_t number = 0;

    bool operator==(const MonitorRequestEntry&) const = default;
};
using MonitorRequestList = std::vector<MonitorRequestEntry>;

// One planned read: the first coil or register and how many.
struct PollGroup {
    int32_t start = 0;
    int32_t count = 0;

    bool operator==(const PollGroup&) const = default;
};

// The digits read as octal, each taken as a decimal digit (no check that
// it is below 8); texts that do not fit 32 bits give -1.
int32_t ParseOctal(std::string_view digits);

// The value of decimal digits; -1 for an empty text, one that is not all
// digits or one beyond 32 bits.
int32_t ParseDecimal(std::string_view digits);

// A bit element's coil address (upper-case letter and digits; X and Y
// octal). False for anything outside the coil table. No model-line limits.
bool GetCoilAddress(std::string_view element, int32_t& address);

// A word element's register address (T and C current values, D, V, Z).
// False for anything outside the register table.
bool GetRegisterAddress(std::string_view element, int32_t& address);

// Whether the 32-bit value at this word element has no second register:
// the last element of its area (on the JQX line also of its smaller one).
bool IsLastOfArea(std::string_view element, bool jqx);

// Adds a group unless one with the same start is planned already; the list
// keeps the order of first appearance.
void AddPollGroup(std::vector<PollGroup>& groups, PollGroup group);

// Joins neighbours in list order whose addresses follow on, while the
// joined count stays within the limit.
void MergePollGroups(std::vector<PollGroup>& groups, int32_t limit);

// The groups that read the requested numbers of one coil kind: the
// element letter X, Y, M, S, T (contacts) or C (contacts), numbers as the
// requests give them (X and Y digits taken as decimal: X017 is 17).
std::vector<PollGroup> PlanCoilGroups(char letter, const MonitorRequestList& numbers, bool jqx);
// The groups of timer current values and of D registers.
std::vector<PollGroup> PlanTimerValueGroups(const MonitorRequestList& numbers, bool jqx);
std::vector<PollGroup> PlanDataRegisterGroups(const MonitorRequestList& numbers);

// The results a read's data bytes give, by the group's start address: one
// per coil (bit j of byte j / 8) or per register (pair).
void DecodeCoilGroup(const PollGroup& group, const uint8_t* data, std::vector<MonitorResult>& results);
void DecodeRegisterGroup(const PollGroup& group, const uint8_t* data, std::vector<MonitorResult>& results);

// An element's text: X and Y in three octal digits (X017), the others in
// decimal (M1536).
std::string ElementName(char letter, int32_t number);

// The element a coil address holds ("X017", "M1536"), empty for none.
std::string CoilElementName(int32_t address);
