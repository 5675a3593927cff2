// The project file of any bytes. A project of this version that loads
// saves, unedited, to the bytes the reader took, section by section, but
// for the fields the format leaves to the writer; of any version it loads
// again as the same project: every text and number the reader took comes
// back. It then converts, compiles and saves to a file that loads again and
// saves to the same bytes.

#include "app/MainFrameState.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "document/UnitKinds.h"
#include "program/ByteStream.h"
#include "program/CommentStore.h"
#include "program/ProjectFileVersion.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RecordingFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr size_t kProgramRecordSize = 264;

// Reads the bytes into a new document; null when they do not load. `read`
// gets how many bytes the reader took.
std::unique_ptr<CQY700Doc> Load(std::span<const uint8_t> bytes, ProjectSettings& settings, size_t* read = nullptr)
{
    auto doc = std::make_unique<CQY700Doc>();
    CByteReader in(bytes);
    const bool loaded = doc->ReadProject(in, settings);
    if (read != nullptr)
        *read = in.Position();
    return loaded ? std::move(doc) : nullptr;
}

std::vector<uint8_t> Save(CQY700Doc& doc, const ProjectSettings& settings)
{
    SeedPasswordFiller(1);
    std::vector<uint8_t> bytes;
    FUZZ_CHECK(doc.WriteProject(settings, bytes));
    return bytes;
}

// What a section of a loaded project holds, every text whole and every
// number by its bits, so that two loads compare field by field.
class Dump {
public:
    Dump& Int(int64_t value)
    {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    Dump& Float(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return Int(bits);
    }
    Dump& Text(const std::string& text) { return Int(static_cast<int64_t>(text.size())).Raw(text); }
    Dump& Bytes(std::span<const uint8_t> bytes)
    {
        return Text(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    const std::string& Get() const { return m_bytes; }

private:
    Dump& Raw(const std::string& text)
    {
        m_bytes += text;
        return *this;
    }
    std::string m_bytes;
};

struct Section {
    const char* name;
    std::string dump;
};

std::vector<Section> Sections(CQY700Doc& doc, const ProjectSettings& s)
{
    std::vector<Section> sections;
    Dump programs;
    programs.Int(doc.m_nCurProgram);
    for (const ProgramEntry& entry : doc.m_programs) {
        CByteWriter body;
        FindUnitKind(entry.nType)->save(*entry.pUnit, body);
        programs.Int(entry.nOrder).Text(entry.strName).Int(entry.nType).Bytes(body.Bytes());
        programs.Int(entry.pUnit->m_nPasswordState).Text(entry.pUnit->m_strPassword);
    }
    sections.push_back({"programs", programs.Get()});

    CByteWriter comments;
    doc.GetCommentStore()->Save(comments);
    sections.push_back({"element comments", Dump().Bytes(comments.Bytes()).Get()});

    Dump parameters;
    parameters.Int(s.nModelCode).Int(doc.m_nProgramCapacity).Int(doc.m_nCommentCapacity);
    for (const std::string& text : doc.m_latchRanges)
        parameters.Text(text);
    // A table the file did not hold is written as empty texts.
    for (std::size_t i = 0; i < CQY700Doc::kDocumentTableSize; ++i)
        parameters.Text(i < doc.m_documentTable.size() ? doc.m_documentTable[i] : std::string());
    for (const ExpansionModule& module : doc.m_modules) {
        CByteWriter record;
        module.Write(record);
        parameters.Bytes(record.Bytes());
    }
    parameters.Text(doc.m_strTitle).Text(doc.m_strComment).Int(doc.m_nAdCommonChoice);
    parameters.Bytes(doc.m_abAdModes).Bytes(doc.m_abDaModes);
    for (int32_t field : {doc.m_nNewAdModules, doc.m_nNewDaChannels, doc.m_nOldAdModules, doc.m_nOldDaChannels})
        parameters.Int(field);
    sections.push_back({"parameters", parameters.Get()});

    Dump print;
    const PrintSettings& p = s.printSettings;
    for (const PrintJob& job : p.jobs)
        print.Int(job.nProgram).Int(job.nFirst).Int(job.nLast);
    for (int32_t field : {p.bElementComments, p.bCommentList, p.bOutputComments, p.bBlockComments, p.bParameters})
        print.Int(field);
    for (float margin : {p.fTopMargin, p.fBottomMargin, p.fRightMargin, p.fLeftMargin})
        print.Float(margin);
    for (const auto* texts : {&p.headerTexts, &p.footerTexts})
        for (const std::string& text : *texts)
            print.Text(text);
    for (const auto* choices : {&p.headerChoices, &p.footerChoices})
        for (int32_t choice : *choices)
            print.Int(choice);
    sections.push_back({"print", print.Get()});

    Dump blocks;
    for (const DeviceMemoryBlock& block : s.deviceBlocks) {
        blocks.Text(block.szName).Int(block.nKind).Int(block.nFirst).Int(block.nLast).Int(block.nWidth);
        blocks.Int(block.nFormat).Int(static_cast<int64_t>(block.values.size()));
        for (int32_t value : block.values)
            blocks.Int(value);
    }
    sections.push_back({"device-memory blocks", blocks.Get()});

    Dump rules;
    for (const SimRule& rule : s.simRules) {
        rules.Int(rule.widthA).Text(rule.elementA).Int(rule.valueA).Int(rule.useB).Int(rule.widthB);
        rules.Text(rule.elementB).Int(rule.valueB).Int(rule.delayMs).Int(rule.widthAction);
        rules.Text(rule.actionElement).Int(rule.actionValue);
    }
    sections.push_back({"simulation rules", rules.Get()});

    Dump ends;
    for (int32_t field : {doc.m_nInputEnd, doc.m_nOutputEnd, doc.m_nModuleOptionChoice, doc.m_nModuleOptionMode,
                          doc.m_nModuleOptionValue})
        ends.Int(field);
    sections.push_back({"end positions", ends.Get()});

    Dump passwords;
    passwords.Int(s.nPasswordLevel).Int(s.bPasswordFlag).Text(doc.m_strDateStamp);
    passwords.Int(s.nPasswordState).Text(s.strPassword);
    for (const PLabelAlias& alias : doc.m_aliases)
        passwords.Int(alias.nLabel).Text(alias.strAlias);
    sections.push_back({"passwords and aliases", passwords.Get()});

    Dump tables;
    for (const ValueTableSlot& slot : s.valueTables) {
        tables.Int(static_cast<int64_t>(slot.page.m_rows.size()));
        for (const ValueTableRow& row : slot.page.m_rows)
            tables.Text(row.element).Int(row.width).Int(row.format);
    }
    sections.push_back({"value tables", tables.Get()});
    return sections;
}

// The section of the saved file a byte lies in, by the sizes the format
// gives each section, for the message of a broken property.
const char* SectionAt(size_t at, CQY700Doc& doc, const ProjectSettings& s)
{
    size_t end = ProjectFileHeader::kSize;
    std::vector<std::pair<const char*, size_t>> sizes;
    size_t programs = 0;
    for (const ProgramEntry& entry : doc.m_programs) {
        CByteWriter body;
        FindUnitKind(entry.nType)->save(*entry.pUnit, body);
        programs += kProgramRecordSize + body.Bytes().size();
    }
    CByteWriter comments;
    doc.GetCommentStore()->Save(comments);
    size_t blocks = 4;
    for (const DeviceMemoryBlock& block : s.deviceBlocks)
        blocks += 124 + 4 * block.values.size();
    size_t passwords = 8 + 1 + doc.m_strDateStamp.size() + 50 * (doc.m_programs.size() + 1) + 1;
    for (const PLabelAlias& alias : doc.m_aliases)
        passwords += 2 + alias.strAlias.size();
    const std::pair<const char*, size_t> sections[] = {
        {"header", 0},
        {"programs", programs},
        {"element comments", comments.Bytes().size()},
        {"parameters", 16 + 10 * doc.m_latchRanges.size() + 4 + 13000 + 4 + 88 * doc.m_modules.size() + 1158},
        {"print", 4 + 12 * s.printSettings.jobs.size() + 660},
        {"device-memory blocks", blocks},
        {"simulation rules", 4 + SimRule::kRecordSize * s.simRules.size()},
        {"end positions", 20},
        {"passwords and aliases", passwords},
    };
    const char* name = "header";
    for (const auto& [section, size] : sections) {
        if (at < end)
            return name;
        name = section;
        end += size;
    }
    return at < end ? name : "value tables";
}

// The positions at which two saves differ.
std::vector<size_t> Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::vector<size_t> at;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            at.push_back(i);
    return at;
}

// What an unedited save of a file of this version must give: the bytes the
// reader took but for the ladder bodies (below), except where the format
// leaves a field to the writer. Those
// are found by saving again with only that field changed: the header's tag
// and unused words, a current index outside the list, the program order
// numbers (renumbered), the station (never read) and the print jobs' step
// ranges (read back whole); and an empty date stamp gets the default.
// Nothing when the load dropped passwords it could not read, which the
// save then drops for good.
std::optional<std::vector<uint8_t>> UneditedSave(std::span<const uint8_t> file, size_t read,
                                                 const ProjectFileHeader& header, CQY700Doc& doc,
                                                 const ProjectSettings& settings, const std::vector<uint8_t>& saved)
{
    if (header.nVersion != kCurrentProjectFileVersion || doc.m_bPasswordsRemoved)
        return std::nullopt;
    std::vector<uint8_t> expected(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(read));
    // A ladder body is rebuilt by its loader (rows numbered by their place,
    // networks linked, narrow rows padded): it comes back as this writer
    // saves the unit, in place of what the file held. Its size is that of
    // a save without the fields as read, which are as long.
    for (size_t i = 0, at = ProjectFileHeader::kSize, fileAt = at; i < doc.m_programs.size(); ++i) {
        const ProgramEntry& entry = doc.m_programs[i];
        const UnitKind& kind = *FindUnitKind(entry.nType);
        CByteWriter body;
        kind.save(*entry.pUnit, body);
        at += kProgramRecordSize;
        fileAt += kProgramRecordSize;
        size_t held = body.Bytes().size();
        if (entry.nType == kProgramLadder && fileAt <= file.size() && at <= expected.size()) {
            std::unique_ptr<CPlcProgram> unit = kind.create(doc);
            CByteReader in(file.subspan(fileAt));
            FUZZ_CHECK(kind.load(*unit, in, doc));
            held = std::min(in.Position(), expected.size() - at);
            const auto from = expected.begin() + static_cast<std::ptrdiff_t>(at);
            expected.erase(from, from + static_cast<std::ptrdiff_t>(held));
            const auto as = saved.begin() + static_cast<std::ptrdiff_t>(std::min(at, saved.size()));
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), as,
                            as + static_cast<std::ptrdiff_t>(std::min(body.Bytes().size(),
                                                                       static_cast<size_t>(saved.end() - as))));
        }
        at += body.Bytes().size();
        fileAt += held;
    }
    std::vector<size_t> writers = {0, 1, 2, 3, 4, 5, 6, 7, 14, 15, 16, 17, 18, 19};
    if (header.nCurProgram < 0 || static_cast<size_t>(header.nCurProgram) >= doc.m_programs.size())
        writers.insert(writers.end(), {24, 25, 26, 27});
    // Every int32 field in which a save with the change differs.
    const auto changedBy = [&](auto change) {
        CQY700Doc& other = doc;
        ProjectSettings changed = settings;
        change(other, changed);
        const std::vector<uint8_t> differing = Save(other, changed);
        change(other, changed);  // each change undoes itself
        for (size_t at : Differing(saved, differing))
            for (size_t byte = at; byte < at + 4; ++byte)
                writers.push_back(byte);
    };
    changedBy([](CQY700Doc& d, ProjectSettings&) {
        for (ProgramEntry& entry : d.m_programs)
            entry.nOrder ^= 0x5A;
    });
    changedBy([](CQY700Doc&, ProjectSettings& s) { s.nStation ^= 0xFF; });  // its low byte, widened
    changedBy([](CQY700Doc&, ProjectSettings& s) {
        for (PrintJob& job : s.printSettings.jobs) {
            job.nFirst ^= 0x5A;
            job.nLast ^= 0x5A;
        }
    });
    for (size_t at : writers)
        if (at < expected.size() && at < saved.size())
            expected[at] = saved[at];

    // The date stamp's length byte stands just before the first byte a
    // stamp of the same length changes.
    if (doc.m_strDateStamp == kDefaultDateStamp) {
        doc.m_strDateStamp[0] ^= 1;
        const std::vector<size_t> stamp = Differing(saved, Save(doc, settings));
        doc.m_strDateStamp = kDefaultDateStamp;
        if (!stamp.empty() && stamp.front() > 0 && stamp.front() - 1 < expected.size()) {
            const auto length = expected.begin() + static_cast<std::ptrdiff_t>(stamp.front() - 1);
            if (*length == 0) {
                *length = static_cast<uint8_t>(doc.m_strDateStamp.size());
                expected.insert(length + 1, doc.m_strDateStamp.begin(), doc.m_strDateStamp.end());
            }
        }
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingFrameState frame;
    SetMainFrameState(&frame);
    ProjectSettings settings;
    size_t read = 0;
    std::unique_ptr<CQY700Doc> doc = Load(fuzz::Bytes(data, size), settings, &read);
    if (doc) {
        frame.m_pDoc = doc.get();
        // Opened and saved without an edit, it gives the file it loaded.
        const ProjectFileHeader header = doc->m_header;
        const std::vector<uint8_t> unedited = Save(*doc, settings);
        if (const auto expected = UneditedSave(fuzz::Bytes(data, size), read, header, *doc, settings, unedited)) {
            const auto differs = std::mismatch(unedited.begin(), unedited.end(), expected->begin(), expected->end());
            if (differs.first != unedited.end() || differs.second != expected->end())
                std::fprintf(stderr, "the unedited save differs from the file at byte %zu, in its %s\n",
                             static_cast<size_t>(differs.first - unedited.begin()),
                             SectionAt(static_cast<size_t>(differs.first - unedited.begin()), *doc, settings));
            FUZZ_CHECK(unedited == *expected);
        }
        // Of any version it loads as what was read.
        ProjectSettings opened;
        std::unique_ptr<CQY700Doc> again = Load(unedited, opened);
        FUZZ_CHECK(again != nullptr);
        const std::vector<Section> read = Sections(*doc, settings);
        const std::vector<Section> back = Sections(*again, opened);
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (read[i].dump != back[i].dump)
                std::fprintf(stderr, "the %s section changed\n", read[i].name);
            FUZZ_CHECK(read[i].dump == back[i].dump);
        }

        // Every unit in the other language where it converts, then all compiled.
        for (uint32_t n = 0; n < doc->m_programs.size(); ++n) {
            doc->SelectProgram(n);
            if (doc->ConvertIlToLadder() == 0)
                doc->ConvertLadderToIl();
        }
        doc->CompileAll();
        const std::vector<uint8_t> saved = Save(*doc, settings);
        ProjectSettings reread;
        std::unique_ptr<CQY700Doc> reloaded = Load(saved, reread);
        FUZZ_CHECK(reloaded != nullptr);
        FUZZ_CHECK(Save(*reloaded, reread) == saved);
        frame.m_pDoc = nullptr;
    }
    SetMainFrameState(nullptr);
    return 0;
}
