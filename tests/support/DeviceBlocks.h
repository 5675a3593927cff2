#pragma once
// Device-memory blocks as the tests write them: a kind, the first element
// and the values, the range following from them.

#include "document/ProjectRecords.h"

#include <cstdint>
#include <string>
#include <vector>

inline DeviceMemoryBlock MakeDeviceBlock(int32_t kind, int32_t first, std::vector<int32_t> values, int32_t width = 0,
                                         int32_t format = 0, std::string name = {}) {
    DeviceMemoryBlock block;
    block.szName = std::move(name);
    block.nKind = kind;
    block.nFirst = first;
    block.nLast = first + static_cast<int32_t>(values.size()) - 1;
    block.nWidth = width;
    block.nFormat = format;
    block.values = std::move(values);
    return block;
}
