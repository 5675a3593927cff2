// An FBD program body of any bytes, read as a file of the version its
// first byte names (47 to 54); the rest stands after the comment flags and
// usage tables that version has. A body that loads saves to bytes that load
// again and save the same; its layout, compile, splits and merges end, and
// the unit they leave, its compile passed or failed, saves the same way.

#include "fbd/FbdProgram.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::vector<uint8_t> BodyAt(int32_t version, std::span<const uint8_t> networks)
{
    CByteWriter out;
    if (version >= 51)
        for (int k = 0; k < 3; ++k)
            out.WriteInt32(1);
    int32_t tables = 0;
    if (version == 52)
        tables = 13888;
    if (version >= 53)
        for (int32_t size : CFBDProgram::kUsageSizes)
            tables += size;
    for (int32_t i = 0; i < tables; ++i)
        out.WriteInt32(0);
    out.WriteBytes(networks);
    return out.TakeBytes();
}

bool LoadAt(int32_t version, const std::vector<uint8_t>& bytes, CFBDProgram& unit)
{
    CProjectFileVersionScope scope(version);
    CByteReader in(bytes);
    return unit.Load(in);
}

std::vector<uint8_t> SaveOf(const CFBDProgram& unit)
{
    CByteWriter out;
    unit.Save(out);
    return out.TakeBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int32_t version = 47 + data[0] % 8;
    const std::vector<uint8_t> body = BodyAt(version, fuzz::Bytes(data + 1, size - 1));
    CFBDProgram unit;
    if (!LoadAt(version, body, unit))
        return 0;
    const std::vector<uint8_t> saved = SaveOf(unit);
    CFBDProgram again;
    FUZZ_CHECK(LoadAt(kCurrentProjectFileVersion, saved, again));
    FUZZ_CHECK(SaveOf(again) == saved);

    unit.Relayout();
    unit.Compile();
    unit.MergeDuplicates();
    for (int32_t n = static_cast<int32_t>(unit.m_networks.size()) - 1; n >= 0; --n) {
        int32_t index = n;
        unit.SplitNetwork(index);
    }
    unit.Relayout();
    unit.Compile();
    const std::vector<uint8_t> editedBytes = SaveOf(unit);
    CFBDProgram edited;
    FUZZ_CHECK(LoadAt(kCurrentProjectFileVersion, editedBytes, edited));
    FUZZ_CHECK(SaveOf(edited) == editedBytes);
    return 0;
}
