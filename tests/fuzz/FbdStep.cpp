// An undo step of the FBD editor of any bytes: the file as it lies in the
// temp folder, or (first byte odd) the step of a unit read from an FBD body
// of the project file (a version byte, then the networks, as the FbdBody
// target reads them), changed as the next bytes say. A step that reads
// gives a unit whose own step reads back the same; a step whose content has
// bytes behind it, is cut, or whose usage tables fall short of its element
// boxes is refused, and no change of a byte of the file reads as another
// unit.

#include "fbd/FbdProgram.h"
#include "program/ByteStream.h"
#include "program/CompressedBytes.h"
#include "program/ProjectFileVersion.h"
#include "program/SnapshotFiles.h"
#include "tests/fuzz/StepFiles.h"

#include <algorithm>
#include <optional>

namespace {

std::vector<uint8_t> StepOf(CFBDProgram& unit)
{
    CByteWriter out;
    unit.SaveStep(out);
    return out.TakeBytes();
}

std::unique_ptr<CFBDProgram> Read(std::span<const uint8_t> file)
{
    const std::optional<std::vector<uint8_t>> content = Uncompress(file, kLargestSnapshotBytes);
    auto unit = std::make_unique<CFBDProgram>();
    if (!content || !LoadFbdStep(*content, *unit))
        return nullptr;
    return unit;
}

// The body of the project file the FbdBody target makes of its input.
bool LoadBody(std::span<const uint8_t> input, CFBDProgram& unit)
{
    if (input.empty())
        return false;
    const int32_t version = 47 + input[0] % 8;
    CByteWriter body;
    if (version >= 51)
        for (int k = 0; k < 3; ++k)
            body.WriteInt32(1);
    int32_t tables = version == 52 ? 13888 : 0;
    if (version >= 53)
        for (int32_t size : CFBDProgram::kUsageSizes)
            tables += size;
    for (int32_t i = 0; i < tables; ++i)
        body.WriteInt32(0);
    body.WriteBytes(input.subspan(1));
    const CProjectFileVersionScope scope(version);
    CByteReader in(body.Bytes());
    return unit.Load(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    const uint32_t made = input.Take(2);
    const auto change = static_cast<fuzz::StepChange>(input.Take(fuzz::kStepChanges + 1));
    const uint32_t at = input.Take(1 << 16);
    const auto mask = static_cast<uint8_t>(input.Take(256));
    if (made != 0) {
        CFBDProgram source;
        if (!LoadBody(input.Rest(), source))
            return 0;
        const std::vector<uint8_t> step = StepOf(source);
        if (change == fuzz::kStepChanges) {
            // One more change than the others: every count of the usage
            // tables (behind the three comment flags) zero. Refused exactly
            // when an element box counts in them.
            std::vector<uint8_t> content = step;
            std::size_t counts = 0;
            for (int32_t tableSize : CFBDProgram::kUsageSizes)
                counts += static_cast<std::size_t>(tableSize);
            std::fill_n(content.begin() + 12, 4 * counts, uint8_t{0});
            CFBDProgram reset;
            source.ResetUsageTables();
            reset.m_usage = source.m_usage;
            source.RebuildElementUsage();
            const bool boxesCount = source.m_usage != reset.m_usage;
            FUZZ_CHECK((Read(fuzz::StepFile(content)) == nullptr) == boxesCount);
            return 0;
        }
        const std::unique_ptr<CFBDProgram> read = Read(fuzz::ChangedStepFile(step, change, at, mask));
        if (change == fuzz::kStepWhole || change == fuzz::kStepByteChanged)
            FUZZ_CHECK(read ? StepOf(*read) == step : change == fuzz::kStepByteChanged);
        else
            FUZZ_CHECK(!read);
        return 0;
    }
    const std::unique_ptr<CFBDProgram> unit = Read(input.Rest());
    if (!unit)
        return 0;
    const std::vector<uint8_t> step = StepOf(*unit);
    const std::unique_ptr<CFBDProgram> again = Read(fuzz::StepFile(step));
    FUZZ_CHECK(again && StepOf(*again) == step);
    return 0;
}
