#pragma once
// A project file whose sections from one of them on are the fuzz input: the
// sections before it are those of a small project this writer saved, so
// that a target spends its inputs on the section's reader and on what the
// program does with the section once the project is open.

#include "app/MainFrameCore.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "tests/fuzz/FrontFrame.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

namespace fuzz {

enum class FirstSection { kPrint, kDeviceBlocks, kSimRules, kValueTables };

// The small project: one instruction-list program of a few lines.
inline std::vector<uint8_t> SmallProject(const ProjectSettings& settings)
{
    CQY700Doc doc;
    doc.InsertProgramAt(0, "main", kProgramIl);
    doc.SelectProgram(0);
    for (const char* text : {"LD X000", "OUT Y000", "END"})
        doc.GetUnit(0)->AppendLine(kIlInstruction, 1, text);
    SeedPasswordFiller(1);
    std::vector<uint8_t> bytes;
    FUZZ_CHECK(doc.WriteProject(settings, bytes));
    return bytes;
}

// Where the section starts in the small project's file: the first byte
// that differs once the section's count is 1 rather than 0.
inline std::size_t SectionStart(FirstSection section)
{
    ProjectSettings one;
    switch (section) {
    case FirstSection::kPrint: one.printSettings.jobs = {PrintJob{}}; break;
    case FirstSection::kDeviceBlocks: one.deviceBlocks = {DeviceMemoryBlock{}}; break;
    case FirstSection::kSimRules: one.simRules = {SimRule{}}; break;
    case FirstSection::kValueTables: one.valueTables = {ValueTableSlot{}}; break;
    }
    const std::vector<uint8_t> none = SmallProject(ProjectSettings{});
    const std::vector<uint8_t> some = SmallProject(one);
    return static_cast<std::size_t>(std::mismatch(none.begin(), none.end(), some.begin()).first - none.begin());
}

// The file of the settings from the section on: what a seed of the corpus holds.
inline std::vector<uint8_t> SectionsOf(FirstSection section, const ProjectSettings& settings)
{
    const std::vector<uint8_t> bytes = SmallProject(settings);
    return {bytes.begin() + static_cast<std::ptrdiff_t>(SectionStart(section)), bytes.end()};
}

// The small project's sections before the section, then the input, opened
// through the frame's open command from a file in the run's own folder
// (PrivateUserFolder). The frame's document, null when it did not open.
inline CQY700Doc* OpenWithSections(CMainFrameCore& frame, FirstSection section, std::span<const uint8_t> input)
{
    static std::array<std::vector<uint8_t>, 4> prefixes;
    std::vector<uint8_t>& prefix = prefixes.at(static_cast<std::size_t>(section));
    if (prefix.empty()) {
        prefix = SmallProject(ProjectSettings{});
        prefix.resize(SectionStart(section));
    }
    const std::string path = PrivateUserFolder() + "/sections.rnx";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(prefix.data()), static_cast<std::streamsize>(prefix.size()));
        file.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    }
    frame.OpenProject(path);
    return frame.m_pDoc;
}

} // namespace fuzz
