/*
 * Reads one element's coil or registers over Modbus, and gives nothing when the address lookup or
 * the read fails or too few bytes come back.
 */
#include "monitor/ElementRead.h"

#include "link/ModbusMaster.h"
#include "monitor/PollMap.h"

#include <vector>

std::optional<uint32_t> ReadElementValue(CModbusMaster& modbus, int32_t station, std::string_view element,
                                         int32_t registers)
{
    int32_t address = 0;
    std::vector<uint8_t> bytes;
    if (registers <= 0) {
        if (!GetCoilAddress(element, address) || modbus.ReadCoils(station, address, 1, bytes) == 0 || bytes.empty()) {
            return std::nullopt;
        }
        return bytes[0] & 1U;
    }
    const int32_t count = registers >= 2 ? 2 : 1;
    if (!GetRegisterAddress(element, address) || modbus.ReadHoldingRegisters(station, address, count, bytes) == 0 ||
        bytes.size() < 2 * static_cast<std::size_t>(count)) {
        return std::nullopt;
    }
    uint32_t value = static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
    if (count == 2) {
        // Each register comes high byte first, but the low register comes first: the bytes 12 34
        // 56 78 (hex) give 0x56781234.
        value |= static_cast<uint32_t>(bytes[2]) << 24 | static_cast<uint32_t>(bytes[3]) << 16;
    }
    return value;
}
