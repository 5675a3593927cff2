#pragma once
// The elements a model line has, as the monitoring windows accept them
// typed: a letter and decimal digits (X and Y no digit above 7), the
// number within the line's ranges.

#include <cstdint>
#include <string>

// On an upper-cased copy of the text.
bool IsElementOfModelLine(std::string text, bool jqx);

// The register of a timer's or counter's set value: T 25752 + n, C0 to
// C199 26264 + n, C200 to C255 26064 + 2n (two registers, low word first).
// False for an element the model line does not have.
bool GetPresetAddress(const std::string& element, bool jqx, int32_t& address);
