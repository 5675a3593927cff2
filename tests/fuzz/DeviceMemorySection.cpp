// The device-memory blocks of a project file, of any bytes, and what uses
// them once the project is open: the block window on each block with its
// format and width switches, a copy of its value column pasted back and
// OK, the block's export read back by the import, the range check of the
// model line, and the PLC write's choice of blocks. The window stores a
// block of one value for each element of its range, whatever the file held.

#include "document/DeviceMemory.h"
#include "document/DeviceMemoryFile.h"
#include "document/DeviceMemoryWindow.h"
#include "link/TransferSelection.h"
#include "tests/fuzz/ProjectSections.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FrontFrame front;
    CMainFrameCore& frame = front.frame;
    CQY700Doc* doc = fuzz::OpenWithSections(frame, fuzz::FirstSection::kDeviceBlocks, fuzz::Bytes(data, size));
    if (doc == nullptr)
        return 0;
    const bool jqx = frame.m_bJQXModel != 0;
    const std::vector<DeviceMemoryBlock> blocks = frame.m_deviceBlocks;
    for (std::size_t b = 0; b < blocks.size() && b < 8; ++b) {
        const DeviceMemoryBlock& block = blocks[b];
        CDeviceMemoryDlgModel window(jqx);
        window.OnInitDialog(block);
        const auto rows = static_cast<int32_t>(window.Rows().size());
        FUZZ_CHECK(rows >= 1 && rows <= kMaxDeviceElements);
        window.OnFormatDec();
        window.OnWidth32();
        window.OnFormatFloat();
        window.OnFormatHex();
        window.OnWidth16();
        const std::string column = window.CopyRows(0, rows - 1);
        // A value past its kind's limit (a damaged file) ends the paste there.
        FUZZ_CHECK(window.Paste(0, column) <= static_cast<std::size_t>(rows));
        DeviceMemoryBlock stored = block;
        window.OnOK(stored);
        FUZZ_CHECK(int64_t{stored.nLast} - stored.nFirst + 1 == static_cast<int64_t>(stored.values.size()));

        const std::string text = DeviceMemoryText(stored);
        std::istringstream first(text);
        const DeviceMemoryLayout layout = ReadDeviceMemoryLayout(first);
        std::istringstream second(text);
        const DeviceMemoryImport imported = ReadDeviceMemoryText(second, layout, jqx);
        if (imported.block)
            FUZZ_CHECK(imported.block->values.size() <= stored.values.size());
        doc->CheckDeviceRange(block.nKind, block.nFirst, block.nLast);
    }

    CWriteSelectDlg choice(frame);
    choice.OnInitDialog();
    if (choice.OnOK())
        FUZZ_CHECK(doc->m_blocksToWrite.size() <= blocks.size());
    return 0;
}
