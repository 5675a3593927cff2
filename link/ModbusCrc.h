#pragma once
// The check sum every request frame ends with (low byte first), also used
// by the project file's password records.

#include <cstddef>
#include <cstdint>

// CRC-16/MODBUS: initial value 0xFFFF, reflected polynomial 0xA001, no final
// inversion; 0xFFFF for no bytes.
uint16_t ComputeModbusCrc16(const uint8_t* bytes, std::size_t count);
