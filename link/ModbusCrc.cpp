/*
 * Computes the Modbus CRC-16 bit by bit, low bit first; an empty input gives the start value
 * 0xFFFF.
 */
#include "link/ModbusCrc.h"

uint16_t ComputeModbusCrc16(const uint8_t* bytes, std::size_t count)
{
    uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}
