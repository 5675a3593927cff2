#pragma once
// The rules of device-memory blocks: unique names, the element ranges a
// block may take, the value rule of the block window and its cell editor,
// and the models of the dialogs that make and rename a block.

#include "document/ProjectRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum DeviceMemoryTextId : int32_t {
    kMsgDeviceNameTaken = 62811,
    kMsgDeviceRangeError = 62812,
    kMsgDeviceNameEmpty = 62813,
    kMsgDeviceBadLine = 62818,   // "%d" is the data line's number
    kStrDeviceFileFilter = 62742, // "%s" twice, the pattern
};

// The file filter of the text files the commands import and export
// ("*.txt"), and the suffix a name without one gets.
std::string TextFileFilter();
inline constexpr const char* kTextFileSuffix = "txt";

// How the block window shows values.
enum DeviceValueFormat : int32_t {
    kDeviceHex = 0,
    kDeviceDec = 1,
    kDeviceFloat = 2,
};

enum DeviceValueWidth : int32_t {
    kDeviceBits = -1,  // relays and step relays
    kDevice16 = 0,
    kDevice32 = 1,
};

// The dialogs take names of at most this many bytes.
inline constexpr std::size_t kDeviceNameLimit = 10;
// No kind has more elements than this; a range beyond it is damaged.
inline constexpr int32_t kMaxDeviceElements = 8000;

// True when a block of the list has exactly this name (bytes, case and all).
bool IsDeviceNameTaken(const std::vector<DeviceMemoryBlock>& blocks, const std::string& name);

// Whether a block first..last of the kind may stand on the model line; a
// kind outside the table passes when 0 <= first <= last.
bool IsDeviceRangeValid(int32_t kind, int32_t first, int32_t last, bool jqxModel);

// The element name of number n of the kind: its letter and n in decimal
// (D100); the number alone for a kind outside the table.
std::string DeviceElementName(int32_t kind, int64_t number);

// Whether a typed value text fits the format, width and kind: HEX at most 8
// digits, DEC at most 10 and not above 4294967295 (a minus gives the two's
// complement), FLOAT digits and "+-.e" only; then data registers, timers
// and 16-bit counters take 0 to 65535 at width 16 and anything at width 32,
// 32-bit counters anything, relays 0 and 1. A trailing CR LF is dropped.
bool IsValidDeviceValue(std::string_view text, int32_t format, int32_t width, int32_t kind);

// The value of a text as the window reads it back: leading blanks, a sign
// and (in HEX) a "0x" are taken, reading stops at the first other byte, a
// minus gives the two's complement and a number past 32 bits saturates.
uint32_t ReadDeviceHex(std::string_view text);
uint32_t ReadDeviceDec(std::string_view text);
// The bit pattern of the single-precision number the text holds.
uint32_t ReadDeviceFloat(std::string_view text);

// The new-block dialog: a data register, relay or step relay block of
// zeros with a name of its own.
class CNewDeviceMemoryDlgModel {
public:
    int32_t m_nKindIndex = 0;  // 0 D, 1 M, 2 S
    int32_t m_nLast = 0;
    int32_t m_nFirst = 0;
    std::string m_strName = "Main";
    DeviceMemoryBlock m_block;  // built by OnOK

    // The stored kind of the selection, -1 outside it.
    int32_t SelectedKind() const;
    bool CheckFirst(bool jqxModel) const;
    bool CheckLast(bool jqxModel) const;
    // 0 when the block was built into m_block; otherwise the message to
    // show while the dialog stays open (-1: a selection outside the list,
    // shown as nothing).
    int32_t OnOK(const std::vector<DeviceMemoryBlock>& blocks, bool jqxModel);
};

// The rename dialog: a name no block has, the renamed one included.
class CRenameDeviceMemoryDlgModel {
public:
    std::string m_strName;

    int32_t OnOK(const std::vector<DeviceMemoryBlock>& blocks) const;
};
