// Clipboard text of any bytes pasted into the block window's value column,
// on a block of each kind, width and format, from a row the first bytes
// choose: the paste writes no more rows than there are below the row, each
// row holds a value its format takes, OK stores one value for each element
// of the range, and a copy of the column pastes back as the same
// rows.

#include "document/DeviceMemory.h"
#include "document/DeviceMemoryWindow.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct Shape {
    int32_t kind;
    int32_t first;
    int32_t last;
    int32_t width;
    int32_t format;
};

const Shape kShapes[] = {
    {kDeviceData, 0, 39, kDevice16, kDeviceHex},        {kDeviceData, 100, 139, kDevice16, kDeviceDec},
    {kDeviceData, 200, 239, kDevice32, kDeviceDec},     {kDeviceData, 300, 339, kDevice32, kDeviceFloat},
    {kDeviceTimer, 0, 39, kDevice16, kDeviceDec},       {kDeviceCounter16, 0, 39, kDevice16, kDeviceHex},
    {kDeviceCounter32, 200, 239, kDevice32, kDeviceDec}, {kDeviceRelay, 0, 39, kDeviceBits, kDeviceDec},
    {kDeviceStep, 0, 39, kDeviceBits, kDeviceHex},
};

std::vector<std::string> Values(const CDeviceMemoryDlgModel& window)
{
    std::vector<std::string> values;
    for (const DeviceMemoryRow& row : window.Rows())
        values.push_back(row.strValue);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    const bool jqx = input.Take(2) == 1;
    const Shape& shape = kShapes[input.Take(std::size(kShapes))];
    DeviceMemoryBlock block;
    block.nKind = shape.kind;
    block.nFirst = shape.first;
    block.nLast = shape.last;
    block.nWidth = shape.width;
    block.nFormat = shape.format;
    block.values.assign(static_cast<size_t>(shape.last - shape.first + 1), 1);
    CDeviceMemoryDlgModel window(jqx);
    window.OnInitDialog(block);
    const auto rows = static_cast<int32_t>(window.Rows().size());
    FUZZ_CHECK(rows >= 1 && rows <= shape.last - shape.first + 1);  // a 32-bit row takes two registers
    const auto row = static_cast<int32_t>(input.Take(static_cast<uint32_t>(rows) + 2)) - 1;
    const std::span<const uint8_t> rest = input.Rest();
    const std::string text(reinterpret_cast<const char*>(rest.data()), rest.size());

    const std::size_t written = window.Paste(row, text);
    FUZZ_CHECK(static_cast<int32_t>(window.Rows().size()) == rows);
    FUZZ_CHECK(row >= 0 ? written <= static_cast<std::size_t>(rows - row) : written == 0);
    for (const DeviceMemoryRow& pasted : window.Rows())
        FUZZ_CHECK(window.CheckValueText(pasted.strValue));

    DeviceMemoryBlock stored;
    window.OnOK(stored);
    FUZZ_CHECK(stored.nFirst == shape.first && stored.nLast == shape.last);
    FUZZ_CHECK(stored.values.size() == static_cast<size_t>(shape.last - shape.first + 1));

    const std::vector<std::string> before = Values(window);
    FUZZ_CHECK(window.Paste(0, window.CopyRows(0, rows - 1)) == static_cast<size_t>(rows));
    FUZZ_CHECK(Values(window) == before);
    return 0;
}
