// An undo step of the SFC editor of any bytes: the file as it lies in the
// temp folder, or (first byte odd) the step of a unit read from an SFC body
// of the project file, changed as the next bytes say. A step that reads
// gives a unit whose own step reads back to the same unit; a step whose
// content has bytes behind it or is cut is refused, and no change of a
// byte of the file reads as another unit.

#include "ladder/IlToLadderConverter.h"
#include "program/ByteStream.h"
#include "program/CompressedBytes.h"
#include "program/SnapshotFiles.h"
#include "sfc/SfcProgram.h"
#include "tests/fuzz/StepFiles.h"

#include <optional>

namespace {

struct Unit {
    CIlToLadderConverter converter;
    CSfcProgram sfc;
    Unit() { sfc.m_pIlToLadder = &converter; }
};

std::vector<uint8_t> StepOf(const CSfcProgram& unit)
{
    CByteWriter out(std::vector<uint8_t>{}, TextFields::Packed);
    unit.Save(out);
    return out.TakeBytes();
}

// The unit the step file holds, laid out; nothing for a step refused.
std::unique_ptr<Unit> Read(std::span<const uint8_t> file)
{
    const std::optional<std::vector<uint8_t>> content = Uncompress(file, kLargestSnapshotBytes);
    auto unit = std::make_unique<Unit>();
    if (!content || !LoadSfcStep(*content, unit->sfc))
        return nullptr;
    unit->sfc.RebuildChart();
    return unit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    const uint32_t made = input.Take(2);
    const auto change = static_cast<fuzz::StepChange>(input.Take(fuzz::kStepChanges));
    const uint32_t at = input.Take(1 << 16);
    const auto mask = static_cast<uint8_t>(input.Take(256));
    std::vector<uint8_t> file(input.Rest().begin(), input.Rest().end());
    if (made != 0) {
        Unit source;
        CByteReader in(input.Rest());
        if (!source.sfc.Load(in))
            return 0;
        source.sfc.RebuildChart();
        const std::vector<uint8_t> step = StepOf(source.sfc);
        const std::unique_ptr<Unit> read = Read(fuzz::ChangedStepFile(step, change, at, mask));
        if (change == fuzz::kStepWhole || change == fuzz::kStepByteChanged)
            FUZZ_CHECK(read ? StepOf(read->sfc) == step : change == fuzz::kStepByteChanged);
        else
            FUZZ_CHECK(!read);
        return 0;
    }
    const std::unique_ptr<Unit> unit = Read(file);
    if (!unit)
        return 0;
    const std::vector<uint8_t> step = StepOf(unit->sfc);
    const std::unique_ptr<Unit> again = Read(fuzz::StepFile(step));
    FUZZ_CHECK(again && StepOf(again->sfc) == step);
    return 0;
}
