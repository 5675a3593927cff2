#pragma once
// The element numbers an element box may carry, by letter and model line:
// the numbers the palette gives new boxes and the element dialogs offer,
// and how a box is named by its number. X and Y count in octal, I is
// written with three digits, the other letters plainly.

#include "fbd/FbdProgram.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One run of numbers, first to last in steps.
struct ElementNumberRun {
    int32_t first = 0;
    int32_t last = 0;
    int32_t step = 1;
};

// The usage table of an element box's or label's type id; nothing for the
// other blocks.
std::optional<FbdUsageTable> ElementTableOf(int32_t type);

// The numbers offered for a letter, in order; the JQX line offers fewer.
std::span<const ElementNumberRun> ElementNumberRuns(FbdUsageTable letter, bool jqx);
// The numbers offered, one by one.
std::vector<int32_t> ElementNumbers(FbdUsageTable letter, bool jqx);
// The place of a number in that list; nothing for a number not offered.
std::optional<int32_t> ElementNumberIndex(FbdUsageTable letter, bool jqx, int32_t number);
char ElementLetter(FbdUsageTable letter);
// "X017", "I010", "M100".
std::string ElementNameOf(FbdUsageTable letter, int32_t number);
// The number behind the letter of a name (octal for X and Y); nothing for
// a name without digits or with other characters.
std::optional<int32_t> ElementNumberOf(FbdUsageTable letter, std::string_view name);

// A new box's name: the first offered number nobody uses, else the last of
// the list; its count is raised.
std::string TakeFreeElementName(CFBDProgram& unit, FbdUsageTable letter, bool jqx);
