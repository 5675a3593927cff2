// "save.sav": the autosave index of any bytes. Entries are bounded by the
// bytes, and what is read writes back to the same entries.

#include "app/Autosave.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<AutosaveEntry> entries = ParseAutosaveIndex(bytes);
    FUZZ_CHECK(entries.size() <= size / kAutosaveRecordSize);
    for (const AutosaveEntry& entry : entries)
        FUZZ_CHECK(entry.strPath.size() < kAutosavePathField);
    FUZZ_CHECK(ParseAutosaveIndex(FormatAutosaveIndex(entries)) == entries);
    return 0;
}
