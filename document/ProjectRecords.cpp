/*
 * Reads and writes the fixed-size records of a project file and answers lookups in two constant
 * tables, one of main-unit models and one of the element numbers each device kind may use. Write
 * and Read of a record walk the same fields in the same order, so a change to one must be made in
 * the other and in kSize. Read tests the remaining length once, then stores the fields as they
 * come, without judging their values. The lookups scan a table and return pointers into static
 * storage, which the caller must not free.
 */
#include "document/ProjectRecords.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"
#include "program/ByteStream.h"

namespace {

constexpr char kMakerTag[] = "ZUVO";

// The columns are code, first input, input count, first output, output count and capacity: {64, 0,
// 16, 0, 14, 8000} is code 64 with 16 inputs, 14 outputs and 8000 steps. The codes are not sorted,
// so a binary search would not work here.
constexpr MainUnitModel kMainUnitModels[] = {
    {0, 0, 12, 0, 8, 8000},    {64, 0, 16, 0, 14, 8000},  {16, 0, 12, 0, 8, 8000},
    {80, 0, 16, 0, 14, 8000},  {144, 0, 24, 0, 16, 16000}, {208, 0, 36, 0, 24, 16000},
    {148, 0, 24, 0, 16, 16000}, {212, 0, 36, 0, 24, 16000}, {8, 0, 12, 0, 8, 8000},
    {72, 0, 16, 0, 14, 8000},  {24, 0, 12, 0, 8, 8000},   {88, 0, 16, 0, 14, 8000},
    {152, 0, 24, 0, 16, 16000}, {216, 0, 36, 0, 24, 16000}, {1, 0, 8, 0, 6, 4000},
    {65, 0, 12, 0, 8, 4000},   {129, 0, 16, 0, 10, 4000}, {193, 0, 20, 0, 16, 4000},
    {81, 0, 8, 0, 6, 4000},    {68, 0, 16, 0, 14, 8000},  {25, 0, 12, 0, 8, 8000},
    {89, 0, 16, 0, 14, 8000},  {9, 0, 12, 0, 8, 8000},    {73, 0, 16, 0, 14, 8000},
    {153, 0, 24, 0, 16, 16000}, {217, 0, 36, 0, 24, 16000},
};

// The JQX runs come first, then those of the other models. T on a JQX model has 0 to 39 and 196 to
// 255, so a block T30 to T200 is refused although both of its ends exist.
constexpr DeviceKindInfo kDeviceKinds[] = {
    {kDeviceData, 'D', {0, 511, 0, -1}, {0, 7999, 0, -1}},
    {kDeviceTimer, 'T', {0, 39, 196, 255}, {0, 511, 0, -1}},
    {kDeviceCounter16, 'C', {0, 99, 0, -1}, {0, 199, 0, -1}},
    {kDeviceCounter32, 'C', {220, 255, 0, -1}, {200, 255, 0, -1}},
    {kDeviceRelay, 'M', {0, 1535, 0, -1}, {0, 7679, 0, -1}},
    {kDeviceStep, 'S', {0, 1023, 0, -1}, {0, 4095, 0, -1}},
};

} // namespace

ProjectFileHeader ProjectFileHeader::Make(uint16_t version, int32_t programs, int32_t current)
{
    ProjectFileHeader header;
    // Four bytes leave out the literal's own NUL; the other four of szTag are zero from its
    // initialiser.
    std::memcpy(header.szTag.data(), kMakerTag, 4);
    header.nKind = kKind;
    header.nVersion = version;
    header.nPrograms = programs;
    header.nCurProgram = current;
    return header;
}

void ProjectFileHeader::Write(CByteWriter& out) const
{
    out.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(szTag.data()), szTag.size()));
    out.WriteInt32(nKind);
    out.WriteUInt16(nVersion);
    out.WriteUInt16(nUnused);
    out.WriteInt32(nUnused2);
    out.WriteInt32(nPrograms);
    out.WriteInt32(nCurProgram);
}

bool ProjectFileHeader::Read(CByteReader& in)
{
    // 8 + 4 + 2 + 2 + 4 + 4 + 4 makes the 28 bytes of kSize, so after this test the tag can be
    // taken in full.
    if (in.Remaining() < kSize)
        return false;
    std::span<const uint8_t> tag;
    in.ReadBytes(szTag.size(), tag);
    std::copy(tag.begin(), tag.end(), szTag.begin());
    return in.ReadInt32(nKind) && in.ReadUInt16(nVersion) && in.ReadUInt16(nUnused)
        && in.ReadInt32(nUnused2) && in.ReadInt32(nPrograms) && in.ReadInt32(nCurProgram);
}

std::string ExpansionModule::Name() const
{
    // A name that fills all 48 bytes has no NUL; the search then stops at the end of the array.
    const auto end = std::find(szName.begin(), szName.end(), '\0');
    return std::string(szName.begin(), end);
}

void ExpansionModule::SetName(const std::string& name)
{
    // Clearing first keeps the tail of a longer old name out of the file and out of operator==,
    // which compares all 48 bytes. The limit of 47 leaves a closing NUL.
    szName.fill('\0');
    const std::string fitted = platform::CutToByteLimit(name, kNameSize - 1);
    std::copy(fitted.begin(), fitted.end(), szName.begin());
}

void ExpansionModule::Write(CByteWriter& out) const
{
    // Each pair is stored with its last number before its first. Nine fields of 4 bytes, the
    // 48-byte name and the reserved field make up the 88 of kSize.
    for (int32_t field : {nKind, nInputLast, nInputFirst, nOutputLast, nOutputFirst, nAiLast, nAiFirst,
                          nAoLast, nAoFirst})
        out.WriteInt32(field);
    out.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(szName.data()), szName.size()));
    out.WriteInt32(nReserved);
}

bool ExpansionModule::Read(CByteReader& in)
{
    if (in.Remaining() < kSize)
        return false;
    for (int32_t* field : {&nKind, &nInputLast, &nInputFirst, &nOutputLast, &nOutputFirst, &nAiLast,
                           &nAiFirst, &nAoLast, &nAoFirst})
        in.ReadInt32(*field);
    std::span<const uint8_t> name;
    in.ReadBytes(szName.size(), name);
    std::copy(name.begin(), name.end(), szName.begin());
    return in.ReadInt32(nReserved);
}

const DeviceKindInfo* FindDeviceKind(int32_t kind)
{
    for (const DeviceKindInfo& info : kDeviceKinds)
        if (info.nKind == kind)
            return &info;
    return nullptr;
}

bool IsDeviceRangeAllowed(int32_t kind, int32_t first, int32_t last, bool jqxModel)
{
    const DeviceKindInfo* info = FindDeviceKind(kind);
    if (!info || first > last)
        return false;
    const auto& runs = jqxModel ? info->jqxRuns : info->otherRuns;
    // The runs lie in the array as pairs, hence the step of two. An absent run of 0 to -1 matches
    // nothing, since first <= last holds by now. On a JQX model D500 to D511 passes and D500 to
    // D512 does not.
    for (std::size_t i = 0; i < runs.size(); i += 2)
        if (runs[i] <= first && last <= runs[i + 1])
            return true;
    return false;
}

std::span<const MainUnitModel> MainUnitModels() { return kMainUnitModels; }

const MainUnitModel* FindMainUnitModel(int32_t code)
{
    for (const MainUnitModel& model : kMainUnitModels)
        if (model.nCode == code)
            return &model;
    return nullptr;
}
