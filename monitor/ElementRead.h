#pragma once
// One element's value read from the PLC, for the windows that show single
// elements (the value tables and the graph monitor).

#include <cstdint>
#include <optional>
#include <string_view>

class CModbusMaster;

// registers 0 reads the element's coil (0 or 1); 1 or 2 its register or
// the pair of a 32-bit value, the first register the low word, a 16-bit
// value not sign-extended. Nothing when the element has no address or the
// read fails.
std::optional<uint32_t> ReadElementValue(CModbusMaster& modbus, int32_t station, std::string_view element,
                                         int32_t registers);
