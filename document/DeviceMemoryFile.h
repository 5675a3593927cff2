#pragma once
// Device-memory blocks as text files. A file may start with a header line,
// format (HEX, DEC or FLOAT), a separator and width (16 or 32); every other
// line holds an element name, a separator and a value. The export writes a
// TAB, every value as an unsigned decimal number, and CR LF; the import
// also takes a comma or a space, "0X" and trailing-"H" hexadecimal values
// and LF line ends, and reads one line at a time.

#include "document/ProjectRecords.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

// The file's text of the block.
std::string DeviceMemoryText(const DeviceMemoryBlock& block);
// Writes the text to a new file renamed over path; false when it could not
// be written (an existing file then stays whole).
bool ExportDeviceMemory(const DeviceMemoryBlock& block, const std::string& path);

// What the first reading learns of a file.
struct DeviceMemoryLayout {
    bool bHeader = false;
    int32_t nFormat = 0;  // 0 HEX, 1 DEC, 2 FLOAT
    int32_t nWidth = 0;   // 0 16-bit, 1 32-bit
    // Each line holds one 32-bit value for a pair of data registers: the
    // file has no header, its first line is a D element and its second
    // line's number is the first's + 2.
    bool bPairs = false;
};
DeviceMemoryLayout ReadDeviceMemoryLayout(std::istream& in);

// The second reading: the block of the data lines (its name left empty)
// and the number of the first data line refused (0 when none). A refused
// first line gives no block; a later one the block of the lines before it.
// An empty file or a header alone gives no block and line 1.
struct DeviceMemoryImport {
    std::optional<DeviceMemoryBlock> block;
    int32_t nBadLine = 0;
};
DeviceMemoryImport ReadDeviceMemoryText(std::istream& in, const DeviceMemoryLayout& layout, bool jqxModel);

// The block name a file gives: its name without the last extension, as GBK
// bytes, cut to 10 bytes.
std::string DeviceMemoryNameOfFile(const std::string& path);

// One data line's name and value (upper-cased and trimmed), checked against
// the element ranges of the model line and the value limits of its kind.
// Data registers, relays and step relays stand in any file; timers and
// counters, as the export writes them, only in a file with a header.
bool CheckImportLine(std::string_view name, std::string_view value, bool pairs, bool header, bool jqxModel);
// A value text: "0X" and at most 8 hexadecimal digits, or at most 8 digits
// and "H"; else a decimal number of at most 10 characters up to 4294967295,
// or of 11 beginning with "-" down to -2147483648; a negative number gives
// its two's complement.
bool ParseImportValue(std::string_view text, uint32_t& value);
// The whole text as digits of the base, at most 32 bits.
bool ParseDecimal(std::string_view text, uint32_t& value);
bool ParseHex(std::string_view text, uint32_t& value);
