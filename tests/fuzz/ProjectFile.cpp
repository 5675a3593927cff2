// The project file of any bytes. A project that loads saves, unedited, to a
// file that loads as the same project, section by section: every text and
// number the reader took comes back. It then converts, compiles and saves
// to a file that loads again and saves to the same bytes.

#include "app/MainFrameState.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "document/UnitKinds.h"
#include "program/ByteStream.h"
#include "program/CommentStore.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RecordingFrame.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Reads the bytes into a new document; null when they do not load.
std::unique_ptr<CQY700Doc> Load(std::span<const uint8_t> bytes, ProjectSettings& settings)
{
    auto doc = std::make_unique<CQY700Doc>();
    CByteReader in(bytes);
    // The explicit move is needed: a conditional expression does not move a local out by itself,
    // and a unique_ptr cannot be copied. On a failed read the half-filled document is destroyed
    // here.
    return doc->ReadProject(in, settings) ? std::move(doc) : nullptr;
}

// A document that cannot be written breaks the property at once, so callers may take the returned
// bytes as a whole file.
std::vector<uint8_t> Save(CQY700Doc& doc, const ProjectSettings& settings)
{
    // Seeding before each save starts the filler from the same state, so two saves of equal
    // content can be compared byte for byte.
    SeedPasswordFiller(1);
    std::vector<uint8_t> bytes;
    FUZZ_CHECK(doc.WriteProject(settings, bytes));
    return bytes;
}

// What a section of a loaded project holds, every text whole and every
// number by its bits, so that two loads compare field by field.
class Dump {
public:
    // Each integer takes eight bytes whatever its own width, so a value cannot shift the boundary
    // of the next one. The bytes are in host order, which is enough because dumps are compared
    // only within one run.
    Dump& Int(int64_t value)
    {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    // Comparing bits lets a NaN match itself and keeps 0.0 apart from -0.0, neither of which a
    // float comparison would do.
    Dump& Float(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return Int(bits);
    }
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" would
    // otherwise dump the same as "a" then "bc".
    Dump& Text(const std::string& text) { return Int(static_cast<int64_t>(text.size())).Raw(text); }
    Dump& Bytes(std::span<const uint8_t> bytes)
    {
        return Text(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    const std::string& Get() const { return m_bytes; }

private:
    // Adds no length, so it stays private and is reached only through Text.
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

// The sections are pushed in a fixed order and none is skipped when empty, so the same index means
// the same section in two dumps.
std::vector<Section> Sections(CQY700Doc& doc, const ProjectSettings& s)
{
    std::vector<Section> sections;
    Dump programs;
    programs.Int(doc.m_nCurProgram);
    for (const ProgramEntry& entry : doc.m_programs) {
        // A unit is compared through the bytes its kind saves, so a difference that this save
        // leaves out does not show here.
        CByteWriter body;
        FindUnitKind(entry.nType)->save(*entry.pUnit, body);
        programs.Int(entry.nOrder).Text(entry.strName).Int(entry.nType).Bytes(body.Bytes());
        // Added beside the body, so that a password lost on reload shows even when the body bytes
        // agree.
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
        // The count keeps the block's values apart from the fields of the block after it.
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
        // The row count marks where a slot ends: two slots of 2 and 1 rows must not dump like
        // slots of 1 and 2 rows.
        tables.Int(static_cast<int64_t>(slot.page.m_rows.size()));
        for (const ValueTableRow& row : slot.page.m_rows)
            tables.Text(row.element).Int(row.width).Int(row.format);
    }
    sections.push_back({"value tables", tables.Get()});
    return sections;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingFrameState frame;
    // Set before the load, so that code asking for the main frame's state during it finds this
    // frame.
    SetMainFrameState(&frame);
    ProjectSettings settings;
    std::unique_ptr<CQY700Doc> doc = Load(fuzz::Bytes(data, size), settings);
    if (doc) {
        // The frame only borrows the document; the unique_ptr keeps ownership.
        frame.m_pDoc = doc.get();
        // Opened and saved without an edit, it loads as what was read.
        const std::vector<uint8_t> unedited = Save(*doc, settings);
        // Fresh settings, so a value the second read misses cannot be hidden by one left from the
        // first.
        ProjectSettings opened;
        std::unique_ptr<CQY700Doc> again = Load(unedited, opened);
        FUZZ_CHECK(again != nullptr);
        // Both dumps are taken before the conversions below change the document.
        const std::vector<Section> read = Sections(*doc, settings);
        const std::vector<Section> back = Sections(*again, opened);
        for (std::size_t i = 0; i < read.size(); ++i) {
            // Printed before the check, which aborts and would not tell which section differs.
            if (read[i].dump != back[i].dump)
                std::fprintf(stderr, "the %s section changed\n", read[i].name);
            FUZZ_CHECK(read[i].dump == back[i].dump);
        }

        // Every unit in the other language where it converts, then all compiled.
        for (uint32_t n = 0; n < doc->m_programs.size(); ++n) {
            // Makes this program the current one for the conversions, which take no index. The
            // second direction is tried only when the first returns 0.
            doc->SelectProgram(n);
            if (doc->ConvertIlToLadder() == 0)
                doc->ConvertLadderToIl();
        }
        doc->CompileAll();
        const std::vector<uint8_t> saved = Save(*doc, settings);
        ProjectSettings reread;
        std::unique_ptr<CQY700Doc> reloaded = Load(saved, reread);
        FUZZ_CHECK(reloaded != nullptr);
        // Bytes can be compared here because the file came from this writer; the fuzz input may be
        // laid out differently and still load as the same project.
        FUZZ_CHECK(Save(*reloaded, reread) == saved);
        // Locals are destroyed in reverse order, the document before the frame, so the frame must
        // let go of it first.
        frame.m_pDoc = nullptr;
    }
    // Runs after a failed load too: the frame lives on this call's stack, and the next input in
    // the same process must not find a pointer to it.
    SetMainFrameState(nullptr);
    return 0;
}
