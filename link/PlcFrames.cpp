/*
 * Builds the byte frames that ask the PLC for something; nothing is sent here. The public builders
 * put their fields in order, most through a helper for one frame shape, and end in Finish, which
 * checks the length and appends the CRC. Arguments that a builder refuses give an empty frame, so
 * a caller can test for that before it sends. The code keeps no state, and the order of calls does
 * not matter here.
 */
#include "link/PlcFrames.h"

#include "link/PlcLink.h"

namespace {

uint8_t High(uint32_t value) { return static_cast<uint8_t>(value >> 8); }
// Keeps the low 8 bits and drops the rest silently, so lengths must be checked before they are
// packed with it.
uint8_t Low(uint32_t value) { return static_cast<uint8_t>(value); }

// The limit counts the bytes before the CRC, so the longest frame that leaves here has 257 bytes.
PlcFrame Finish(PlcFrame frame) {
    if (frame.size() > kMaxFrameBody) {
        return {};
    }
    AppendCrc(frame);
    return frame;
}

// [station][function][address][count]: the read requests and the 8-byte
// frames of the same shape.
PlcFrame AddressFrame(uint8_t station, uint8_t function, uint16_t address, uint16_t field) {
    // Six bytes and the CRC make 8, the length CPlcLink::CommandSend asks of a read request in
    // ASCII mode.
    return Finish({station, function, High(address), Low(address), High(field), Low(field)});
}

// [station][function][address][0][words][2 words][data]: 16, 101, 106.
PlcFrame WordsFrame(uint8_t station, uint8_t function, uint16_t address, const uint8_t* data, std::size_t words) {
    // At most 124 words pass: 7 + 248 = 255. The count's high byte can therefore be a fixed 0, and
    // the byte count, 248 at most, fits its single byte. The test must come before the copy, which
    // reads 2 * words bytes from data.
    if (words == 0 || 7 + 2 * words > kMaxFrameBody || data == nullptr) {
        return {};
    }
    PlcFrame frame = {station, function, High(address), Low(address), 0, Low(static_cast<uint32_t>(words)),
                      Low(static_cast<uint32_t>(2 * words))};
    frame.insert(frame.end(), data, data + 2 * words);
    return Finish(std::move(frame));
}

// The command frames of one fixed size: four bytes behind the function, 8 in all with the CRC. The
// clock and password frames are longer and call Finish themselves.
PlcFrame CommandFrame(uint8_t station, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
    return Finish({station, kFnCommand, b2, b3, b4, b5});
}

// Holds for 0 to 99 only: 45 gives 4 << 4 | 5 = 0x45. BuildClockFrame checks its ranges before it
// calls this.
uint8_t Bcd(int32_t value) { return static_cast<uint8_t>((value / 10) << 4 | (value % 10)); }

// The value a password digit packs with.
int DigitValue(char c) { return static_cast<unsigned char>(c) > 'A' ? c - 0x37 : c - 0x30; }

// Changes a to z only and does not depend on the locale.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

PlcFrame BuildReadBitsFrame(uint8_t station, uint16_t address, uint16_t count) {
    return AddressFrame(station, kFnReadCoils, address, count);
}

PlcFrame BuildReadRegistersFrame(uint8_t station, uint16_t address, uint16_t count) {
    return AddressFrame(station, kFnReadRegisters, address, count);
}

PlcFrame BuildWriteCoilFrame(uint8_t station, uint16_t address, bool on) {
    // 0xFF00 and 0x0000 are the two values Modbus defines for switching a single coil on and off.
    return AddressFrame(station, kFnWriteCoil, address, on ? 0xFF00 : 0x0000);
}

PlcFrame BuildWriteRegisterFrame(uint8_t station, uint16_t address, uint16_t value) {
    return AddressFrame(station, kFnWriteRegister, address, value);
}

PlcFrame BuildDiagnosticsFrame(uint8_t station) { return Finish({station, kFnDiagnostics, 0, 0, 0xA5, 0x37}); }

PlcFrame BuildWriteBitsFrame(uint8_t station, uint16_t address, uint16_t count, const uint8_t* data) {
    // Rounds up to whole bytes: 10 coils take (10 + 7) / 8 = 2. The caller's data must hold that
    // many bytes, and unused bits of the last one are sent as they are.
    const std::size_t bytes = (static_cast<std::size_t>(count) + 7) / 8;
    if (count == 0 || data == nullptr || 7 + bytes > kMaxFrameBody) {
        return {};
    }
    PlcFrame frame = {station, kFnWriteCoils, High(address), Low(address), High(count), Low(count),
                      Low(static_cast<uint32_t>(bytes))};
    frame.insert(frame.end(), data, data + bytes);
    return Finish(std::move(frame));
}

PlcFrame BuildWriteRegistersFrame(uint8_t station, uint16_t address, const uint8_t* data, std::size_t byteLength) {
    // Registers are 2 bytes each, so an odd length is refused rather than rounded down, which
    // would lose the last byte.
    if (byteLength % 2 != 0) {
        return {};
    }
    return WordsFrame(station, kFnWriteRegisters, address, data, byteLength / 2);
}

PlcFrame BuildSlaveIdFrame() { return Finish({1, kFnSlaveId}); }
PlcFrame BuildModemCheckFrame() { return Finish({1, kFnModemCheck}); }
PlcFrame BuildModemReleaseFrame() { return Finish({1, kFnModemRelease}); }

PlcFrame BuildWriteProgramFrame(uint8_t station, uint16_t address, const uint8_t* data, std::size_t words) {
    return WordsFrame(station, kFnWriteProgram, address, data, words);
}

PlcFrame BuildReadProgramFrame(uint8_t station, uint16_t address, uint16_t words) {
    return AddressFrame(station, kFnReadProgram, address, words);
}

PlcFrame BuildSessionStartFrame(uint8_t station, uint8_t mask, uint8_t random, uint8_t second) {
    // Each bit comes from random where mask has a 1 and from second where it has a 0: mask 0xF0,
    // random 0xAB and second 0xCD give 0xA0 | 0x0D = 0xAD.
    const uint8_t mixed = static_cast<uint8_t>((random & mask) | (second & ~mask));
    return Finish({station, kFnSessionStart, mask, random, second, mixed});
}

PlcFrame BuildSessionEndFrame(uint8_t station, uint16_t value) {
    return Finish({station, kFnSessionEnd, 0xFF, 0, High(value), Low(value)});
}

PlcFrame BuildWriteDocumentFrame(uint8_t station, uint16_t address, uint8_t replaced, const uint8_t* data,
                                 std::size_t words) {
    // This head is 9 bytes, two more than in WordsFrame, because it carries two counts, so at most
    // 123 words fit. The words replaced and the words sent may differ in number.
    if (words == 0 || data == nullptr || 9 + 2 * words > kMaxFrameBody) {
        return {};
    }
    PlcFrame frame = {station, kFnWriteInPlace, High(address), Low(address), 0, replaced, 0,
                      Low(static_cast<uint32_t>(words)), Low(static_cast<uint32_t>(2 * words))};
    frame.insert(frame.end(), data, data + 2 * words);
    return Finish(std::move(frame));
}

PlcFrame BuildWriteBlockFrame(uint8_t station, uint16_t address, const uint8_t* data, std::size_t words) {
    return WordsFrame(station, kFnWriteSystem, address, data, words);
}

PlcFrame BuildReadSystemFrame(uint8_t station, uint16_t address, uint16_t words) {
    return AddressFrame(station, kFnReadSystem, address, words);
}

PlcFrame BuildRunStopFrame(uint8_t station, char first, char second) {
    // The two letters are passed on unchecked; the caller must give one of the pairs named in the
    // header.
    return CommandFrame(station, 0xFF, kCommandRunStop, static_cast<uint8_t>(first), static_cast<uint8_t>(second));
}

PlcFrame BuildSetStationFrame(uint8_t station, uint16_t newStation) {
    return CommandFrame(station, 0xFF, kCommandSetStation, High(newStation), Low(newStation));
}

PlcFrame BuildRunStateQueryFrame(uint8_t station) { return CommandFrame(station, 0xFF, kCommandRunState, 0, 0); }

PlcFrame BuildClockFrame(uint8_t station, const PlcClockTime& time) {
    // Each field is checked on its own, so the day may be 31 in any month and the weekday need not
    // match the date. The check has to come before the packing, since Bcd holds two digits only.
    const bool valid = time.nYear >= 2000 && time.nYear <= 2099 && time.nMonth >= 1 && time.nMonth <= 12 &&
                       time.nDay >= 1 && time.nDay <= 31 && time.nHour >= 0 && time.nHour <= 23 &&
                       time.nMinute >= 0 && time.nMinute <= 59 && time.nSecond >= 0 && time.nSecond <= 59 &&
                       time.nWeekday >= 0 && time.nWeekday <= 6;
    if (!valid) {
        return {};
    }
    // The seconds go first and the year goes as its last two digits, 2024 as 0x24. The weekday
    // needs no Bcd, as 0 to 6 look the same in both forms.
    return Finish({station, kFnCommand, 0xFF, kCommandSetClock, Bcd(time.nSecond), Bcd(time.nMinute),
                   Bcd(time.nHour), Bcd(time.nDay), Bcd(time.nMonth), Bcd(time.nYear - 2000),
                   static_cast<uint8_t>(time.nWeekday), 0});
}

PlcFrame BuildMemoryCopyFrame(uint8_t station, uint8_t a, uint8_t b) {
    return CommandFrame(station, 0xFF, kCommandMemoryCopy, a, b);
}

PlcFrame BuildClearFrame(uint8_t station) { return CommandFrame(station, 'C', 'l', 'e', 'a'); }

PlcFrame BuildPasswordFrame(uint8_t station, std::string_view password, uint16_t code) {
    // The packing also checks the text, so no frame is made from anything but 8 hexadecimal
    // digits. The code is not checked.
    const std::optional<std::array<uint8_t, 4>> packed = PackPasswordDigits(password);
    if (!packed) {
        return {};
    }
    return Finish({station, kFnCommand, 'P', 'S', High(code), Low(code), (*packed)[0], (*packed)[1], (*packed)[2],
                   (*packed)[3]});
}

bool IsPlcPasswordText(std::string_view password) {
    // The exact length matters to PackPasswordDigits, which reads the characters at 0 to 7 without
    // a test of its own.
    if (password.size() != 8) {
        return false;
    }
    for (const char c : password) {
        const char upper = UpperAscii(c);
        if (!((upper >= '0' && upper <= '9') || (upper >= 'A' && upper <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::optional<std::array<uint8_t, 4>> PackPasswordDigits(std::string_view password) {
    if (!IsPlcPasswordText(password)) {
        return std::nullopt;
    }
    std::array<uint8_t, 4> packed {};
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const int first = DigitValue(UpperAscii(password[2 * i]));
        const int second = DigitValue(UpperAscii(password[2 * i + 1]));
        // The first digit of a pair goes into the high half: "1B" gives 1 * 16 + 11 = 0x1B. With
        // 'A' worth 17 the sum can pass 255, and the cast keeps its low 8 bits: "AA" gives 289,
        // stored as 0x21.
        packed[i] = static_cast<uint8_t>(first * 16 + second);
    }
    return packed;
}
