#pragma once
// The PLC's request frames, function codes and register map. Every builder
// gives a whole RTU frame, CRC included (low byte first); addresses, counts
// and data words travel high byte first. A builder whose frame would pass
// the 255 bytes one CRC covers, or whose arguments make no frame, gives an
// empty frame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CPlcLink;

using PlcFrame = std::vector<uint8_t>;

enum PlcFunction : uint8_t {
    kFnReadCoils = 1,
    kFnReadRegisters = 3,
    kFnWriteCoil = 5,
    kFnWriteRegister = 6,
    kFnDiagnostics = 8,
    kFnWriteCoils = 15,
    kFnWriteRegisters = 16,
    kFnSlaveId = 17,
    kFnModemCheck = 58,
    kFnModemRelease = 59,
    kFnWriteProgram = 101,    // 'e'
    kFnReadProgram = 102,     // 'f'
    kFnSessionStart = 103,    // 'g'
    kFnSessionEnd = 104,      // 'h'
    kFnWriteInPlace = 105,    // 'i'
    kFnWriteSystem = 106,     // 'j'
    kFnReadSystem = 107,      // 'k'
    kFnCommand = 108,         // 'l'
};

// Coils (functions 1, 5, 15), registers (3, 6, 16) and words of the system
// area and program memory (101 to 107).
enum PlcAddress : uint16_t {
    kCoilErrorState = 0x0F00,      // 8 coils: bit 4 step in 0x627C, bit 5 in 0x627D
    kCoilAnalogFlags = 0x1001,     // 2 coils
    kRegModel = 0x6279,            // low byte the model code; bit 0 the JQX line
    kRegVersion = 0x627A,          // firmware version times ten
    kRegErrorStep1 = 0x627C,
    kRegErrorStep2 = 0x627D,
    kRegClock = 0x6285,            // second, minute, hour, day, month, year, weekday
    kRegErrorStep = 0x62BC,
    kRegIoTotals = 0x62E6,         // total inputs, total outputs
    kRegModuleBlock = 0x6378,      // 24 registers
    kRegLineFormat = 0x63B9,
    kWordProgramMemory = 0x8000,
    kWordBlockHeaders = 0xF000,    // 16 words for each of 8 blocks
    kWordBlockCount = 0xF080,
    kWordCommentCount = 0xF081,
    kWordCommentCapacity = 0xF082,
    kWordProgramLessComments = 0xF083,
    kWordLatchRanges = 0xF084,     // 10 words
    kWordDeviceBlockCount = 0xF08E,
    kWordDeviceBlocks = 0xF090,    // 8 words for each of 4 blocks
    kWordModules = 0xF0B0,         // 32 words
    kWordPasswordState = 0xF0EA,
    kWordPasswordLevel = 0xF0EB,
};

// Function 108: the command selected by bytes 2 and 3.
enum PlcCommandCode : uint8_t {
    kCommandRunStop = 0,
    kCommandSetStation = 1,
    kCommandRunState = 2,
    kCommandSetClock = 3,
    kCommandMemoryCopy = 4,
};

// Password frame codes: levels 1 to 3 set, 4 unlocks, 0 with the cleared
// value removes the password.
enum PlcPasswordCode : uint16_t {
    kPasswordRemove = 0,
    kPasswordUnlock = 4,
};
inline constexpr const char* kClearedPlcPassword = "52718364";

struct PlcClockTime {
    int32_t nSecond = 0;
    int32_t nMinute = 0;
    int32_t nHour = 0;
    int32_t nDay = 1;
    int32_t nMonth = 1;
    int32_t nYear = 2000;  // 2000 to 2099
    int32_t nWeekday = 0;  // 0 Sunday to 6 Saturday
};

// The longest frame before its CRC.
inline constexpr std::size_t kMaxFrameBody = 255;

// --- Standard functions --------------------------------------------------------
PlcFrame BuildReadBitsFrame(uint8_t station, uint16_t address, uint16_t count);
PlcFrame BuildReadRegistersFrame(uint8_t station, uint16_t address, uint16_t count);
PlcFrame BuildWriteCoilFrame(uint8_t station, uint16_t address, bool on);
PlcFrame BuildWriteRegisterFrame(uint8_t station, uint16_t address, uint16_t value);
// Function 8 with the fields 0, 0, 0xA5, 0x37, echoed by the PLC.
PlcFrame BuildDiagnosticsFrame(uint8_t station);
// ⌈count / 8⌉ data bytes, first coil in bit 0.
PlcFrame BuildWriteBitsFrame(uint8_t station, uint16_t address, uint16_t count, const uint8_t* data);
// Function 16 of byteLength / 2 registers, the bytes copied as they stand.
PlcFrame BuildWriteRegistersFrame(uint8_t station, uint16_t address, const uint8_t* data, std::size_t byteLength);
// The connection probes always ask station 1.
PlcFrame BuildSlaveIdFrame();
PlcFrame BuildModemCheckFrame();
PlcFrame BuildModemReleaseFrame();

// --- Vendor functions ------------------------------------------------------------
// 101, 105 and 106 copy 2 bytes a word as the caller put them.
PlcFrame BuildWriteProgramFrame(uint8_t station, uint16_t address, const uint8_t* data, std::size_t words);
PlcFrame BuildReadProgramFrame(uint8_t station, uint16_t address, uint16_t words);
// [station][103][mask][random][second][random where mask has ones, second elsewhere].
PlcFrame BuildSessionStartFrame(uint8_t station, uint8_t mask, uint8_t random, uint8_t second);
PlcFrame BuildSessionEndFrame(uint8_t station, uint16_t value);
// Function 105: replace `replaced` words at the address by the words sent.
PlcFrame BuildWriteDocumentFrame(uint8_t station, uint16_t address, uint8_t replaced, const uint8_t* data,
                                 std::size_t words);
PlcFrame BuildWriteBlockFrame(uint8_t station, uint16_t address, const uint8_t* data, std::size_t words);
PlcFrame BuildReadSystemFrame(uint8_t station, uint16_t address, uint16_t words);

// --- Function 108 -------------------------------------------------------------------
// Run ('R', 'U') or stop ('S', 'T').
PlcFrame BuildRunStopFrame(uint8_t station, char first, char second);
PlcFrame BuildSetStationFrame(uint8_t station, uint16_t newStation);
PlcFrame BuildRunStateQueryFrame(uint8_t station);
// One run-state exchange: the PLC's letter ('R' runs), or 0 with the
// failure's text id in `text`.
char QueryRunState(CPlcLink& link, uint8_t station, int32_t& text);
// The six values in BCD; empty for a time outside 2000 to 2099 or a field
// out of its range.
PlcFrame BuildClockFrame(uint8_t station, const PlcClockTime& time);
// (0xFF, 0) program to flash, (0, 0xFF) PLC to memory pack, (0, 0) back.
PlcFrame BuildMemoryCopyFrame(uint8_t station, uint8_t a, uint8_t b);
PlcFrame BuildClearFrame(uint8_t station);
// Empty when the password is not 8 hexadecimal digits.
PlcFrame BuildPasswordFrame(uint8_t station, std::string_view password, uint16_t code);

// --- Passwords ------------------------------------------------------------------------
// Exactly 8 hexadecimal digits, in either case.
bool IsPlcPasswordText(std::string_view password);
// The PLC's packing: upper-cased, each digit c worth c - 0x37 above 'A',
// else c - 0x30 (so 'A' is worth 17), two digits a byte in 8 bits. PLCs
// hold what this packing gives. Nothing for a text that is no password.
std::optional<std::array<uint8_t, 4>> PackPasswordDigits(std::string_view password);

// --- Replies -------------------------------------------------------------------------------
// The function byte of a reply, 0 when it has none.
inline uint8_t ReplyFunction(const uint8_t* reply, std::size_t length) { return length > 1 ? reply[1] : 0; }
// Register or word k of a function-3, 102 or 107 reply.
inline uint16_t ReplyWord(const uint8_t* reply, std::size_t k) {
    return static_cast<uint16_t>(reply[3 + 2 * k] << 8 | reply[4 + 2 * k]);
}
