/*
 * Saves projects to a temporary folder, loads them back and checks both the bytes and the values,
 * including files that are old, cut short or damaged. Input comes from FullProject, which fills a
 * document and the frame, or from FileBuilder, which writes the bytes by hand for a chosen
 * version. LoadProject and SaveProject work on paths and on the shared frame, m_frame; ReadProject
 * and WriteProject work on memory and a ProjectSettings. Password records contain filler bytes, so
 * a test that compares whole files seeds the filler before a write or relies on records kept from
 * the load.
 */
#include "DocumentFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "codec/Korrib.h"
#include "document/DocumentTexts.h"
#include "document/ProjectFile.h"
#include "link/ModbusCrc.h"
#include "program/ByteStream.h"
#include "program/CommentStore.h"
#include "program/ProjectFileVersion.h"

namespace {

// The failure text's first line, in UTF-8; the reason stands below it.
std::string FirstLine(const std::string& gbk)
{
    const std::string text = platform::GbkToUtf8(gbk);
    // Without a line break find gives npos, and substr then returns the whole text.
    return text.substr(0, text.find('\n'));
}

namespace fs = std::filesystem;

// Project files written by hand, section by section, in the layout of a
// given version: what an older or a damaged file holds.
class FileBuilder {
public:
    explicit FileBuilder(int32_t version) : v(version) {}

    // Writes 28 bytes: the tag at 0, the file kind at 8, the version at 12 with an unused half
    // word after it, the program count at 20 and the current program at 24. Several tests below
    // patch these offsets directly.
    FileBuilder& Header(int32_t programs, int32_t current)
    {
        out.WriteBytes(std::vector<uint8_t>{'Z', 'U', 'V', 'O', 0, 0, 0, 0});
        out.WriteInt32(1);
        out.WriteUInt16(static_cast<uint16_t>(v));
        out.WriteUInt16(0);
        out.WriteInt32(0);
        out.WriteInt32(programs);
        out.WriteInt32(current);
        return *this;
    }
    // The record takes 264 bytes: order 4, name 256, kind 4. The body has the line count, the
    // current line and 1008 bytes for each line. The closing show-comments flag exists from
    // version 4 on.
    FileBuilder& IlProgram(int32_t order, const std::string& name, const std::vector<std::string>& statements)
    {
        out.WriteInt32(order);
        out.WriteTextField(name, 256);
        out.WriteInt32(kProgramIl);
        out.WriteInt32(static_cast<int32_t>(statements.size()));
        out.WriteInt32(0);
        for (const std::string& statement : statements) {
            out.WriteInt32(kIlInstruction);
            out.WriteInt32(1);
            out.WriteTextField(statement, 1000);
        }
        if (v >= 4)
            out.WriteInt32(1);
        return *this;
    }
    // A count of zero comment tables, which makes this section four bytes long.
    FileBuilder& Comments()
    {
        out.WriteInt32(0);
        return *this;
    }
    // The section exists from version 3 on. The last of the four leading numbers, 10, is the count
    // of the latch texts that follow, and the 1 after them stands before the document table of 130
    // texts. The module count is the one part whose size depends on the arguments.
    FileBuilder& Parameters(int32_t model, const std::vector<int32_t>& moduleKinds)
    {
        if (v < 3)
            return *this;
        for (int32_t field : {model, 8000, 100, 10})
            out.WriteInt32(field);
        for (int i = 0; i < 10; ++i)
            out.WriteTextField(std::to_string(i), 10);
        out.WriteInt32(1);
        for (int i = 0; i < 130; ++i)
            out.WriteTextField("", 100);
        out.WriteInt32(static_cast<int32_t>(moduleKinds.size()));
        for (int32_t kind : moduleKinds) {
            ExpansionModule module;
            module.nKind = kind;  // numbers left 0: a reader of an old file renumbers
            module.Write(out);
        }
        out.WriteTextField("title", 100);
        out.WriteTextField("comment", 1000);
        out.WriteInt32(0);
        out.WriteBytes(std::vector<uint8_t>(38, 0));
        for (int i = 0; i < 4; ++i)
            out.WriteInt32(0);
        return *this;
    }
    // One print job for program 0 with the step range 5 to 9, which a load is expected to turn
    // into -1, -1. The element-comments choice has its own field from version 7 on; in versions 5
    // and 6 the section is four bytes shorter.
    FileBuilder& Print(int32_t commentList, int32_t elementComments)
    {
        if (v < 5)
            return *this;
        out.WriteInt32(1);
        for (int32_t field : {0, 5, 9})
            out.WriteInt32(field);
        out.WriteInt32(commentList);
        if (v >= 7)
            out.WriteInt32(elementComments);
        for (int i = 0; i < 3; ++i)
            out.WriteInt32(0);
        for (int i = 0; i < 4; ++i)
            out.WriteInt32(0x40000000);  // 2.0
        for (int i = 0; i < 6; ++i)
            out.WriteTextField("", 100);
        for (int i = 0; i < 6; ++i)
            out.WriteInt32(0);
        return *this;
    }
    // The last element number stands before the first: 11, then 10. The 2 after the device kind
    // counts the values, 7 and 8, which have to cover elements 10 to 11.
    FileBuilder& Blocks(int32_t count)
    {
        if (v < 6)
            return *this;
        out.WriteInt32(count);
        for (int32_t b = 0; b < count; ++b) {
            out.WriteTextField("blk", 100);
            for (int32_t field : {11, 10, int32_t{kDeviceData}, 2})
                out.WriteInt32(field);
            // Width and format are in the files of versions 19 to 47 and again from 54 on.
            // Versions 48 to 53 do not have them, so a plain "from version 19" test would read the
            // values at the wrong place.
            if ((v >= 19 && v <= 47) || v >= 54) {
                out.WriteInt32(1);
                out.WriteInt32(2);
            }
            out.WriteInt32(7);
            out.WriteInt32(8);
        }
        return *this;
    }
    // Default rules, written by the rule's own Write, so their layout follows the program and is
    // not spelled out here.
    FileBuilder& Rules(int32_t count)
    {
        if (v < 8)
            return *this;
        out.WriteInt32(count);
        for (int32_t r = 0; r < count; ++r)
            SimRule{}.Write(out);
        return *this;
    }
    // The numbers 2, 3 and 4 fill the three fields after the end positions. All are unlike the
    // values a load sets when the section is absent, so a mix-up shows.
    FileBuilder& EndPositions(int32_t inputs, int32_t outputs)
    {
        if (v < 9)
            return *this;
        for (int32_t field : {inputs, outputs, 2, 3, 4})
            out.WriteInt32(field);
        return *this;
    }
    // Order matters: the project's record comes first, then one for each program, then the
    // aliases. The records are written with the default date stamp because that is the stamp the
    // reader takes when the stamp's length is 0.
    FileBuilder& Passwords(int32_t programs, const std::string& password)
    {
        if (v < 17)
            return *this;
        out.WriteInt32(1);
        out.WriteInt32(1);
        out.WriteBytes(std::vector<uint8_t>{0});  // no date stamp: the default one
        PasswordRecord::Write(out, 1, password, kDefaultDateStamp);
        for (int32_t p = 0; p < programs; ++p)
            PasswordRecord::Write(out, 0, kUnsetProgramPassword, kDefaultDateStamp);
        // One alias: the count 1, the number 7, the text length 4 and the text, seven bytes in
        // all. Tests that count back from the end of the file use this size.
        out.WriteBytes(std::vector<uint8_t>{1, 7, 4, 'S', 'T', 'O', 'P'});
        return *this;
    }
    // Uses nearly the same gate as the block width, but starts at version 18. It writes one table;
    // a row takes 108 bytes, 100 for the element and 4 for each of two numbers.
    FileBuilder& ValueTables(int32_t rows)
    {
        if (!((v >= 18 && v <= 47) || v >= 54))
            return *this;
        out.WriteInt32(1);
        out.WriteInt32(rows);
        for (int32_t r = 0; r < rows; ++r) {
            out.WriteTextField("D" + std::to_string(r), 100);
            out.WriteInt32(1);
            out.WriteInt32(2);
        }
        return *this;
    }
    // Every section of the version, for one program and one module.
    FileBuilder& Whole(int32_t model = 0)
    {
        // The calls have to stay in this order. The sections carry no tag or length, so a reader
        // knows them by position alone. Sections the version does not have return without writing,
        // and one chain therefore serves all versions.
        return Header(1, 0).IlProgram(0, "main", {"LD X000", "OUT Y000"}).Comments()
            .Parameters(model, {0}).Print(1, 0).Blocks(1).Rules(1).EndPositions(32, 8)
            .Passwords(1, "0000ABCD").ValueTables(2);
    }

    std::vector<uint8_t> Bytes() const { return out.Bytes(); }

    // Decides in the section methods which parts and fields are written.
    int32_t v;
    CByteWriter out;
};

// Patches one number in place, low byte first, as the file stores it. The caller has to keep
// offset + 4 within the vector. The cast to unsigned makes the shifts well defined for negative
// values.
void PutInt32(std::vector<uint8_t>& bytes, std::size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Gives each test a folder of its own process and a repeatable password filler. It relies on
// DocumentTest for m_frame, where a load puts the settings that do not belong to the document.
class ProjectFileTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_dir = fs::temp_directory_path() / ("vantor-project-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        SeedPasswordFiller(7);
    }
    void TearDown() override
    {
        // Seed 0 makes the filler random again, so the fixed sequence does not carry over into
        // other tests.
        SeedPasswordFiller(0);
        fs::remove_all(m_dir);
        DocumentTest::TearDown();
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = PathOf(name);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::vector<uint8_t> ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // A document loaded from the bytes the way the open command does.
    std::unique_ptr<CQY700Doc> Load(const std::vector<uint8_t>& bytes, int32_t* result = nullptr)
    {
        auto doc = std::make_unique<CQY700Doc>();
        const int32_t loaded = doc->LoadProject(WriteFile("load.rnx", bytes));
        if (result)
            *result = loaded;
        return doc;
    }

    // A project with every section filled.
    std::unique_ptr<CQY700Doc> FullProject()
    {
        m_frame.m_nStation = 0x1203;
        auto doc = NewDocument(144);
        doc->InsertProgramAt(0, "main", kProgramIl);
        auto& il = static_cast<CBooleanProgram&>(*doc->m_programs[0].pUnit);
        il.AppendLine(kIlLineComment, -1, "*start");
        il.AppendLine(kIlInstruction, 1, "LD X000");
        il.AppendLine(kIlInstruction, 1, "OUT Y000");
        il.m_bShowComments = 1;
        il.m_nCurLine = 2;
        il.m_nPasswordState = 2;  // unlocked: comes back locked
        il.m_strPassword = "1234ABCD";
        doc->InsertProgramAt(1, std::string(300, 'n'), kProgramLadder);
        doc->RenumberPrograms();
        doc->SelectProgram(1);

        doc->GetCommentStore()->SetComment("X000", "start button");
        doc->GetCommentStore()->SetComment("D10", "speed");
        doc->m_nProgramCapacity = 12000;
        doc->m_nCommentCapacity = 300;
        doc->m_latchRanges[3] = "1000";
        doc->m_documentTable[0] = "first";
        doc->m_documentTable[129] = "last";
        doc->InsertModule(0, 5);
        doc->InsertModule(1, 40);
        doc->SetAdMode(3, 7);
        doc->SetDaMode(2, 5);
        doc->m_nAdCommonChoice = 2;
        doc->m_strTitle = "Press line";
        doc->m_strComment = "Second shift";
        doc->m_nModuleOptionChoice = 3;
        doc->m_nModuleOptionMode = 4;
        doc->m_nModuleOptionValue = 55;
        doc->m_strDateStamp = "2024-3-7 8:5:9";
        doc->m_aliases = {{3, "START"}, {200, "STOP"}};

        m_frame.m_printSettings = PrintSettings::Defaults("#");
        m_frame.m_printSettings.jobs = {{1, 0, 40}, {0, -1, -1}};
        m_frame.m_printSettings.bElementComments = 1;
        m_frame.m_printSettings.bParameters = 1;
        m_frame.m_printSettings.fLeftMargin = 2.25f;
        m_frame.m_printSettings.headerTexts[2] = "Plant 4";
        m_frame.m_printSettings.footerChoices[0] = 61529;
        m_frame.m_deviceBlocks = {{"speeds", kDeviceData, 10, 12, 1, 2, {1, 2, 65535}},
                                  {"relays", kDeviceRelay, 0, 1, -1, 0, {1, 0}}};
        SimRule rule;
        rule.elementA = "M0000000012";  // longer than its field
        rule.delayMs = 1500;
        m_frame.m_sim.m_rules = {rule, SimRule{}};
        ValueTableSlot slot;
        slot.bInUse = 1;
        slot.page.AddRow("D100", 1, 2);
        slot.page.AddRow("X017", 0, 0);
        m_frame.m_valueTables = {slot, ValueTableSlot{}};
        m_frame.m_nProjectPasswordState = 2;
        m_frame.m_nProjectPasswordLevel = 3;
        m_frame.m_bProjectPasswordFlag = 0;
        m_frame.m_strProjectPassword = "00C0FFEE";
        return doc;
    }

    fs::path m_dir;
};

// Save, wipe the frame, load, compare, and save again. The wipe is needed because m_frame outlives
// both documents: without it, old settings left in the frame could pass for loaded ones.
TEST_F(ProjectFileTest, EverySectionComesBack)
{
    RecordingWindow window;
    auto doc = FullProject();
    doc->m_pWindow = &window;
    const std::string path = PathOf("full.rnx");
    ASSERT_EQ(doc->SaveProject(path), 1);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"message ERROR5"}));  // the 300-byte name
    const std::vector<uint8_t> saved = ReadFile(path);

    // A new frame state, as after starting the program again.
    const PrintSettings print = m_frame.m_printSettings;
    const auto blocks = m_frame.m_deviceBlocks;
    const auto rules = m_frame.m_sim.m_rules;
    m_frame.m_printSettings = {};
    m_frame.m_deviceBlocks.clear();
    m_frame.m_sim.m_rules.clear();
    m_frame.m_valueTables.clear();
    m_frame.m_nProjectPasswordState = 0;
    m_frame.m_strProjectPassword = kUnsetProgramPassword;

    auto back = NewDocument(0);
    ASSERT_EQ(back->LoadProject(path), 1) << Utf8(back->m_strFileError);

    ASSERT_EQ(back->m_programs.size(), 2u);
    EXPECT_EQ(back->m_programs[0].strName, "main");
    // The name field has 256 bytes and keeps one for the closing zero, so 255 of the 300 come
    // back.
    EXPECT_EQ(back->m_programs[1].strName, std::string(255, 'n'));
    EXPECT_EQ(back->m_programs[1].nType, kProgramLadder);
    EXPECT_EQ(back->m_programs[1].nOrder, 1);
    EXPECT_EQ(back->m_nCurProgram, 1);
    EXPECT_EQ(back->m_pCurLadder, back->GetUnit(1));
    auto& il = static_cast<CBooleanProgram&>(*back->m_programs[0].pUnit);
    EXPECT_EQ(il.m_lines, static_cast<CBooleanProgram&>(*doc->m_programs[0].pUnit).m_lines);
    EXPECT_EQ(il.m_bShowComments, 1);
    EXPECT_EQ(il.m_nCurLine, 2);
    // State 2, unlocked, is not restored: the program comes back in state 1, locked, with its
    // password. The project's own state goes from 2 to 1 in the same way further down.
    EXPECT_EQ(il.m_nPasswordState, 1);
    EXPECT_EQ(il.m_strPassword, "1234ABCD");
    EXPECT_EQ(back->GetUnit(1)->m_strPassword, kUnsetProgramPassword);

    EXPECT_EQ(back->GetCommentStore()->GetComment("X000"), "start button");
    EXPECT_EQ(back->GetCommentStore()->GetComment("D10"), "speed");
    EXPECT_EQ(m_frame.m_nModelCode, 144);
    EXPECT_EQ(back->m_nProgramCapacity, 12000);
    EXPECT_EQ(back->m_nCommentCapacity, 300);
    EXPECT_EQ(back->m_latchRanges, doc->m_latchRanges);
    EXPECT_EQ(back->m_documentTable, doc->m_documentTable);
    EXPECT_EQ(back->m_modules, doc->m_modules);
    EXPECT_EQ(back->m_abAdModes, doc->m_abAdModes);
    EXPECT_EQ(back->m_abDaModes, doc->m_abDaModes);
    EXPECT_EQ(back->m_nAdCommonChoice, 2);
    EXPECT_EQ(back->m_nNewAdModules, 1);
    EXPECT_EQ(back->m_nNewDaChannels, 2);
    EXPECT_EQ(back->m_strTitle, "Press line");
    EXPECT_EQ(back->m_strComment, "Second shift");
    EXPECT_EQ(back->m_nInputEnd, doc->m_nInputEnd);
    EXPECT_EQ(back->m_nOutputEnd, doc->m_nOutputEnd);
    EXPECT_EQ(back->m_nModuleOptionChoice, 3);
    EXPECT_EQ(back->m_nModuleOptionMode, 4);
    EXPECT_EQ(back->m_nModuleOptionValue, 55);
    EXPECT_EQ(back->m_strDateStamp, "2024-3-7 8:5:9");
    EXPECT_EQ(back->m_aliases, doc->m_aliases);

    PrintSettings expectedPrint = print;
    expectedPrint.jobs = {{1, -1, -1}, {0, -1, -1}};  // the step ranges come back whole
    EXPECT_EQ(m_frame.m_printSettings, expectedPrint);
    EXPECT_EQ(m_frame.m_deviceBlocks, blocks);
    ASSERT_EQ(m_frame.m_sim.m_rules.size(), 2u);
    // The 11 bytes of M0000000012 are cut to the field's 10. Unlike the program name, this text
    // fills its field to the last byte.
    EXPECT_EQ(m_frame.m_sim.m_rules[0].elementA, "M000000001");
    EXPECT_EQ(m_frame.m_sim.m_rules[0].delayMs, 1500);
    EXPECT_EQ(m_frame.m_sim.m_rules[1], rules[1]);
    ASSERT_EQ(m_frame.m_valueTables.size(), 2u);
    // Whether a table was in use is not restored; it was 1 at the save and is 0 here, while the
    // rows come back.
    EXPECT_EQ(m_frame.m_valueTables[0].bInUse, 0);
    EXPECT_EQ(m_frame.m_valueTables[0].page.m_rows,
              (std::vector<ValueTableRow>{{"D100", 1, 2, ""}, {"X017", 0, 0, ""}}));
    EXPECT_TRUE(m_frame.m_valueTables[1].page.m_rows.empty());
    EXPECT_EQ(m_frame.m_nProjectPasswordState, 1);
    EXPECT_EQ(m_frame.m_nProjectPasswordLevel, 3);
    EXPECT_EQ(m_frame.m_bProjectPasswordFlag, 0);
    EXPECT_EQ(m_frame.m_strProjectPassword, "00C0FFEE");
    EXPECT_EQ(m_frame.m_bJQXModel, 0);

    // Written again, the file is the same byte for byte, but for the print
    // jobs' step ranges. The print section starts 1523 bytes before the end.
    std::vector<uint8_t> expected = saved;
    // From the start of the print section to the end: 688 bytes of print settings with two jobs,
    // 272 for the two blocks, 132 for the rules, 20 for the end positions, 187 for passwords and
    // aliases, 224 for the value tables, together 1523. The 4 skips the job count.
    const std::size_t jobs = saved.size() - 1523 + 4;
    for (std::size_t job = 0; job < 2; ++job) {
        // A job is 12 bytes: the program index, the first step and the last step. The first save
        // wrote the real range; the second writes the -1 values that the load put in its place.
        PutInt32(expected, jobs + 12 * job + 4, -1);
        PutInt32(expected, jobs + 12 * job + 8, -1);
    }
    // The same seed as in SetUp, so that newly made filler repeats the bytes of the first save.
    SeedPasswordFiller(7);
    ASSERT_EQ(back->SaveProject(PathOf("again.rnx")), 1);
    const std::vector<uint8_t> again = ReadFile(PathOf("again.rnx"));
    // Has to be checked before std::mismatch, which takes the length from the first range and
    // would run past the end of a shorter second one.
    ASSERT_EQ(again.size(), expected.size());
    ASSERT_EQ(saved[jobs], 1);  // the first job's program index
    const auto difference = std::mismatch(again.begin(), again.end(), expected.begin());
    EXPECT_EQ(difference.first, again.end()) << "first difference at " << (difference.first - again.begin());
}

TEST_F(ProjectFileTest, TextFieldsOfAnotherWriterSaveAsTheyWereRead)
{
    // Each field starts with a marker of this writer; another writer then
    // filled it to its last byte without a zero, or left bytes after the
    // zero.
    struct Field { std::string marker; std::size_t size; };
    // Each marker is looked up in the written bytes, so it must occur nowhere else before its
    // field. The size is the width of the whole field. The order matters too, since the code below
    // refers to the entries by index.
    const Field fields[] = {
        {"@PROGRAM", 256}, {"@LATCH", 10}, {"@DOCUMENT", 100}, {"@TITLE", 100}, {"@COMMENT", 1000},
        {"@HEADER", 100}, {"@FOOTER", 100}, {"@BLOCK", 100}, {"@ELEMENT", 100}, {"@LINE", 1000},
        {"@NOTE", 2000}, {"@RULE", 10},
    };
    auto doc = NewDocument(144);
    doc->InsertProgramAt(0, fields[0].marker, kProgramIl);
    doc->SelectProgram(0);
    doc->GetUnit(0)->AppendLine(kIlInstruction, 1, fields[9].marker);
    doc->m_latchRanges[0] = fields[1].marker;
    doc->m_documentTable[5] = fields[2].marker;
    doc->m_strTitle = fields[3].marker;
    doc->m_strComment = fields[4].marker;
    doc->EnsureCommentStore();
    doc->GetCommentStore()->SetCommentById(CCommentStore::TypeOfLetter('M'), 7, fields[10].marker);
    m_frame.m_printSettings = PrintSettings::Defaults("#");
    m_frame.m_printSettings.headerTexts[1] = fields[5].marker;
    m_frame.m_printSettings.footerTexts[2] = fields[6].marker;
    m_frame.m_deviceBlocks = {{fields[7].marker, kDeviceData, 0, 1, 0, 0, {5, 6}}};
    ValueTableSlot slot;
    slot.page.AddRow(fields[8].marker, 1, 0);
    m_frame.m_valueTables = {slot};
    SimRule rule;
    rule.elementB = fields[11].marker;  // B is not used
    m_frame.m_sim.m_rules = {rule};
    SeedPasswordFiller(7);
    std::vector<uint8_t> written;
    ASSERT_TRUE(doc->WriteProject(ProjectSettings::CaptureFrom(m_frame), written));

    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full fields" : "bytes after the zero");
        std::vector<uint8_t> file = written;
        for (const Field& field : fields) {
            const auto at = std::search(file.begin(), file.end(), field.marker.begin(), field.marker.end());
            ASSERT_NE(at, file.end()) << field.marker;
            // The full pass starts right behind the marker and leaves no zero in the field. The
            // other pass starts one byte later, which keeps the closing zero and puts stray
            // letters behind it.
            for (std::size_t i = field.marker.size() + (full ? 0 : 1); i < field.size; ++i)
                at[static_cast<std::ptrdiff_t>(i)] = static_cast<uint8_t>('a' + i % 26);
        }
        auto opened = NewDocument(0);
        const std::string path = WriteFile("fields.rnx", file);
        ASSERT_EQ(opened->LoadProject(path), 1) << Utf8(opened->m_strFileError);
        // A full field loads at its whole width, for example 100 bytes for the title. With a zero
        // in place the text ends there, so "@TITLE" loads with 6.
        const auto loaded = [&](std::size_t n) { return full ? fields[n].size : fields[n].marker.size(); };
        EXPECT_EQ(opened->m_strTitle.size(), loaded(3));
        EXPECT_EQ(m_frame.m_printSettings.headerTexts[1].size(), loaded(5));
        EXPECT_EQ(m_frame.m_deviceBlocks.at(0).szName.size(), loaded(7));
        EXPECT_EQ(m_frame.m_valueTables.at(0).page.m_rows.at(0).element.size(), loaded(8));
        EXPECT_EQ(opened->GetUnit(0)->m_lines.at(0).text.size(), loaded(9));
        SeedPasswordFiller(7);
        ASSERT_EQ(opened->SaveProject(path), 1);
        // Saving without an edit has to give back the stray bytes as well, so the document must
        // keep more of a field than the text up to its zero.
        EXPECT_EQ(ReadFile(path), file);

        // A text edited here still ends with a zero, cut to leave room for it.
        for (const std::size_t edited : {120, 100}) {
            // Both lengths are needed: 120 is too long for the field, while 100 fits exactly but
            // leaves no room for the zero. Both come back as 99.
            opened->m_strTitle = std::string(edited, 't');
            SeedPasswordFiller(7);
            ASSERT_EQ(opened->SaveProject(path), 1);
            ASSERT_EQ(opened->LoadProject(path), 1);
            EXPECT_EQ(opened->m_strTitle, std::string(99, 't'));
        }
    }
}

TEST_F(ProjectFileTest, WrittenHeaderAndProgramRecordLayout)
{
    auto doc = NewDocument();
    doc->InsertProgramAt(0, "MAIN", kProgramIl);
    doc->InsertProgramAt(1, "TWO", kProgramIl);
    doc->RenumberPrograms();
    doc->SelectProgram(1);
    ASSERT_EQ(doc->SaveProject(PathOf("layout.rnx")), 1);
    const std::vector<uint8_t> bytes = ReadFile(PathOf("layout.rnx"));

    // Version 54 stands at byte 12, the program count 2 at byte 20 and the current program 1 at
    // byte 24.
    const std::vector<uint8_t> header = {'Z', 'U', 'V', 'O', 0, 0, 0, 0, 1, 0, 0, 0, 54, 0, 0, 0,
                                         0,   0,   0,   0,   2, 0, 0, 0, 1, 0, 0, 0};
    // Covers the reads below: the header, the first record with its empty body, and the fixed part
    // of the second record, 568 bytes in all.
    ASSERT_GT(bytes.size(), 28u + 264u + 12u + 264u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 28), header);

    // The first record: order 0, the name padded with NUL to 256 bytes, kind 0,
    // then the unit's empty body (count, current line, show-comments flag).
    std::vector<uint8_t> record(264 + 12, 0);
    std::memcpy(record.data() + 4, "MAIN", 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 28 + 276), record);
    // The second record follows at once, with order 1.
    EXPECT_EQ(bytes[28 + 276], 1);
    // Building the string from a pointer stops at the first zero, so this works only because the
    // name field is padded with zeros.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[28 + 276 + 4])), "TWO");
}

// Checks FileBuilder against the reader. Many tests below patch or cut the bytes of Whole(), and
// their refusals mean something only if the untouched bytes load.
TEST_F(ProjectFileTest, HandBuiltFileOfTheCurrentVersion)
{
    int32_t result = 0;
    auto doc = Load(FileBuilder(54).Whole(1).Bytes(), &result);
    ASSERT_EQ(result, 1) << Utf8(doc->m_strFileError);
    ASSERT_EQ(doc->m_programs.size(), 1u);
    EXPECT_EQ(doc->m_programs[0].strName, "main");
    ASSERT_NE(doc->GetCurrentIlProgram(), nullptr);
    EXPECT_EQ(doc->GetCurrentIlProgram()->m_lines.size(), 2u);
    EXPECT_EQ(doc->GetCurrentIlProgram()->m_lines[1].text, "OUT Y000");
    EXPECT_EQ(doc->GetCurrentIlProgram()->m_bHasErrors, 0);
    EXPECT_EQ(doc->m_latchRanges[9], "9");
    EXPECT_EQ(doc->m_strTitle, "title");
    EXPECT_EQ(m_frame.m_nModelCode, 1);
    EXPECT_EQ(m_frame.m_bJQXModel, 1);  // the JQX line
    EXPECT_EQ(m_frame.m_printSettings.fTopMargin, 2.0f);
    ASSERT_EQ(m_frame.m_deviceBlocks.size(), 1u);
    EXPECT_EQ(m_frame.m_deviceBlocks[0].nFirst, 10);
    EXPECT_EQ(m_frame.m_deviceBlocks[0].nLast, 11);
    EXPECT_EQ(m_frame.m_deviceBlocks[0].nWidth, 1);
    EXPECT_EQ(m_frame.m_deviceBlocks[0].values, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(doc->m_nInputEnd, 32);
    EXPECT_EQ(doc->m_strDateStamp, kDefaultDateStamp);
    EXPECT_EQ(m_frame.m_strProjectPassword, "0000ABCD");
    EXPECT_EQ(doc->m_aliases, (std::vector<PLabelAlias>{{7, "STOP"}}));
    ASSERT_EQ(m_frame.m_valueTables.size(), 1u);
    EXPECT_EQ(m_frame.m_valueTables[0].page.m_rows.size(), 2u);
    // Loading model 1 turned the JQX flag on; it is turned off again before the test ends.
    ChangeJQXFlag(0);
}

TEST_F(ProjectFileTest, VersionGates)
{
    // Settings a load must replace or reset.
    auto fill = [this] {
        m_frame.m_deviceBlocks = {DeviceMemoryBlock{}};
        m_frame.m_sim.m_rules = {SimRule{}};
        m_frame.m_valueTables = {ValueTableSlot{}};
        m_frame.m_printSettings.bParameters = 1;
        m_frame.m_nProjectPasswordState = 2;
        m_frame.m_strProjectPassword = "11112222";
        m_frame.m_nModelCode = 64;
    };

    // Version 2: programs and comments only; the frame's settings are reset.
    fill();
    // Version 2 ends after the comments, so the settings below come from the reader's defaults.
    // The model code is the exception and stays at 64.
    int32_t result = 0;
    auto v2 = Load(FileBuilder(2).Whole().Bytes(), &result);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(v2->m_programs.size(), 1u);
    EXPECT_EQ(v2->GetUnit(0)->m_lines.size(), 2u);
    EXPECT_EQ(m_frame.m_printSettings, PrintSettings::Defaults(LoadDocumentString(kStrPageNumberMark)));
    EXPECT_EQ(Utf8(m_frame.m_printSettings.headerTexts[0]), "页码#");
    EXPECT_TRUE(m_frame.m_deviceBlocks.empty());
    EXPECT_TRUE(m_frame.m_sim.m_rules.empty());
    EXPECT_TRUE(m_frame.m_valueTables.empty());
    EXPECT_EQ(m_frame.m_nProjectPasswordState, 0);
    EXPECT_EQ(m_frame.m_strProjectPassword, kUnsetProgramPassword);
    EXPECT_EQ(m_frame.m_nModelCode, 64);  // no parameters: the model stays

    // Version 6: the element-comments choice takes the comment list's.
    auto v6 = Load(FileBuilder(6).Whole().Bytes(), &result);
    ASSERT_EQ(result, 1);
    // Whole() writes 1 for the comment list, and version 6 has no field for the element comments.
    // In a version 7 file the builder's 0 would be read instead.
    EXPECT_EQ(m_frame.m_printSettings.bElementComments, 1);
    EXPECT_EQ(m_frame.m_printSettings.jobs, (std::vector<PrintJob>{{0, -1, -1}}));

    // Version 8: the end positions come from the renumbered modules.
    auto v8 = Load(FileBuilder(8).Whole().Bytes(), &result);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(v8->m_modules.size(), 1u);
    // The module was written with all its numbers 0. Renumbering starts its inputs at 17 and ends
    // them at 32, which gives the end position that version 9 files store themselves.
    EXPECT_EQ(v8->m_modules[0].nInputFirst, 17);
    EXPECT_EQ(v8->m_nInputEnd, 32);
    EXPECT_EQ(v8->m_nOutputEnd, 8);
    // The section that would bring these choices does not exist in version 8, so both stand at 1,
    // not at the 2 and 3 the builder would write.
    EXPECT_EQ(v8->m_nModuleOptionChoice, 1);
    EXPECT_EQ(v8->m_nModuleOptionMode, 1);
    EXPECT_EQ(m_frame.m_sim.m_rules.size(), 1u);
    EXPECT_EQ(m_frame.m_deviceBlocks[0].nWidth, 0);

    // Version 50: blocks without width and format, no value tables.
    fill();
    // Version 50 lies in the gap between 47 and 54. Passwords and end positions are there, but the
    // value tables and the blocks' width and format are not, and the values 7 and 8 must still be
    // found.
    auto v50 = Load(FileBuilder(50).Whole().Bytes(), &result);
    ASSERT_EQ(result, 1) << Utf8(v50->m_strFileError);
    ASSERT_EQ(m_frame.m_deviceBlocks.size(), 1u);
    EXPECT_EQ(m_frame.m_deviceBlocks[0].nWidth, 0);
    EXPECT_EQ(m_frame.m_deviceBlocks[0].nFormat, 0);
    EXPECT_EQ(m_frame.m_deviceBlocks[0].values, (std::vector<int32_t>{7, 8}));
    EXPECT_TRUE(m_frame.m_valueTables.empty());
    EXPECT_EQ(m_frame.m_strProjectPassword, "0000ABCD");
    EXPECT_EQ(v50->m_nInputEnd, 32);
    // The version variable is global. After an older file it has to be back at the current
    // version, and likewise after the refused version 55 below.
    EXPECT_EQ(g_nProjectFileVersion, kCurrentProjectFileVersion);

    // Version 55: refused with its own text.
    auto v55 = Load(FileBuilder(55).Whole().Bytes(), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Utf8(v55->m_strFileError), "无法打开文件!\n文件版本过高,无法打开!");
    EXPECT_EQ(g_nProjectFileVersion, kCurrentProjectFileVersion);
}

TEST_F(ProjectFileTest, HeaderChecks)
{
    std::vector<uint8_t> bytes = FileBuilder(54).Whole().Bytes();
    // Neither change may matter: the version is read from bytes 12 and 13 alone, and the file is
    // recognised by its kind at byte 8.
    bytes[14] = 0x33;  // the unused half of the version word
    bytes[0] = 'X';    // the tag is not examined
    int32_t result = 0;
    Load(bytes, &result);
    EXPECT_EQ(result, 1);

    PutInt32(bytes, 8, 2);  // kind
    auto doc = Load(bytes, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FirstLine(doc->m_strFileError), "无法打开文件!");

    auto missing = NewDocument();
    EXPECT_EQ(missing->LoadProject(PathOf("none.rnx")), 0);
    // Opening a folder must end in the same failure text as a file that does not exist.
    EXPECT_EQ(missing->LoadProject(m_dir.string()), 0);  // a folder
    EXPECT_EQ(FirstLine(missing->m_strFileError), "无法打开文件!");
}

TEST_F(ProjectFileTest, TheFailureTextSaysWhyOnItsSecondLine)
{
    const std::vector<uint8_t> whole = FileBuilder(54).Whole().Bytes();
    const std::size_t parameters = 28 + 264 + 8 + 2 * 1008 + 4 + 4;
    // Adds the parameter section with one module of 88 bytes, then the print section with one job
    // of 12, which puts the block count at byte 17370. A change to either layout has to be
    // followed here and in the tests below.
    const std::size_t blockCount = parameters + 12 + 4 + 100 + 4 + 13000 + 4 + 88 + 100 + 1000 + 4 + 38 + 16 + 4 + 12
                                   + 20 + 16 + 600 + 24;
    // Refused for its kind, not its tag: bytes 8 to 11 read as a number that is not 1.
    std::vector<uint8_t> foreign(100, 'x');
    std::vector<uint8_t> hugeBlocks = whole;
    PutInt32(hugeBlocks, blockCount, 0x10000000);
    std::vector<uint8_t> wrongKind = whole;
    PutInt32(wrongKind, 8, 2);
    std::vector<uint8_t> badKind = whole;
    // The kind follows the order and the name, 4 + 256 bytes into the record. By then the name is
    // known, so the message can say "main", and it gives the start of the record, byte 28.
    PutInt32(badKind, 28 + 260, 4);
    // Byte 2374 lies within the latch texts, so the data ends in the middle of the parameters. The
    // message gives the place where the data stops, not where the section starts.
    const std::string size = std::to_string(parameters + 50);
    // The cut at 100 bytes falls inside the name field, before the name is complete; that message
    // therefore calls the program by its number, 1, instead of its name.
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        {{}, "文件在第 0 字节处提前结束(文件头)。"},
        {{'Z', 'U', 'V'}, "文件在第 3 字节处提前结束(文件头)。"},
        {foreign, "这不是工程文件。"},
        {wrongKind, "这不是工程文件。"},
        {FileBuilder(55).Whole().Bytes(), "文件版本过高,无法打开!"},
        {std::vector<uint8_t>(whole.begin(), whole.begin() + 100), "文件在第 100 字节处提前结束(程序“1”)。"},
        {badKind, "程序“main”已损坏(第 28 字节)。"},
        {std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(parameters + 50)),
         "文件在第 " + size + " 字节处提前结束(PLC 参数)。"},
        {hugeBlocks, "软元件内存中的数目 268435456 超出范围(第 " + std::to_string(blockCount) + " 字节)。"},
    };
    for (const auto& [bytes, reason] : cases) {
        // Starts at 1, so that the 0 expected below can only come from the load.
        int32_t result = 1;
        auto doc = Load(bytes, &result);
        EXPECT_EQ(result, 0) << reason;
        EXPECT_EQ(Utf8(doc->m_strFileError), "无法打开文件!\n" + reason);
    }
}

TEST_F(ProjectFileTest, SimulationRulesTheScanCannotRunAreRefused)
{
    // Changes a default rule, which loads as it stands, so a refusal is due to the change alone.
    auto with = [](auto change) {
        SimRule rule;
        change(rule);
        return rule;
    };
    struct Case { SimRule rule; bool loads; };
    // A rule is judged by the fields it uses. A bad element B passes while B is off and fails once
    // useB is set, but a bad width is refused in either case. Lower-case device letters pass.
    const Case cases[] = {
        {SimRule{}, true},
        {with([](SimRule& r) { r.widthAction = 0x7FFFFFFF; }), false},  // 16 times it overflows
        {with([](SimRule& r) { r.widthA = -1; }), false},
        {with([](SimRule& r) { r.widthB = 3; }), false},                 // even while B is not used
        {with([](SimRule& r) { r.actionElement = "X400"; }), false},      // past X377
        {with([](SimRule& r) { r.elementA = "M99999999"; }), false},
        {with([](SimRule& r) { r.elementA = "D10"; }), false},            // a register at bit width
        {with([](SimRule& r) { r.actionElement = "Q1"; }), false},
        {with([](SimRule& r) { r.elementB = "Q1"; }), true},               // B not used
        {with([](SimRule& r) { r.useB = 1; r.elementB = "Q1"; }), false},
        {with([](SimRule& r) { r.widthA = 2; r.elementA = "D8511"; r.actionElement = "m7679"; }), true},
        {with([](SimRule& r) { r.actionElement = "M5000"; }), true},       // beyond the JQX line's relays
    };
    for (const Case& c : cases) {
        auto doc = NewDocument(1);  // the JQX line
        doc->InsertProgramAt(0, "main", kProgramIl);
        // A valid rule goes first, so the position in the message has to be that of the second
        // rule and not of the section.
        m_frame.m_sim.m_rules = {SimRule{}, c.rule};
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(doc->WriteProject(ProjectSettings::CaptureFrom(m_frame), bytes));
        // Counted back from the end: 4 for an empty table list, then the password section with its
        // date stamp of 19 bytes, two records and a zero alias count, then 20 for the end
        // positions, and last the rule itself.
        const std::size_t second = bytes.size() - 4 - (8 + 1 + 19 + 2 * 50 + 1) - 20 - SimRule::kRecordSize;
        // Empties the frame, so that the rules compared below must come from the file.
        m_frame.m_sim.m_rules.clear();
        int32_t result = 0;
        auto back = Load(bytes, &result);
        EXPECT_EQ(result, c.loads ? 1 : 0) << c.rule.elementA << " " << c.rule.actionElement;
        if (c.loads)
            EXPECT_EQ(m_frame.m_sim.m_rules.at(1), c.rule);
        else
            EXPECT_EQ(Utf8(back->m_strFileError),
                      "无法打开文件!\n仿真规则已损坏(第 " + std::to_string(second) + " 字节)。");
    }
}

TEST_F(ProjectFileTest, UnitKindWithoutReaderFailsTheLoad)
{
    // A kind this program cannot read.
    UsePlainUnitsFor({kProgramFbd});
    auto doc = NewDocument();
    doc->InsertProgramAt(0, "blocks", kProgramFbd);
    doc->InsertProgramAt(1, "list", kProgramIl);
    doc->RenumberPrograms();
    ASSERT_EQ(doc->SaveProject(PathOf("fbd.rnx")), 1);
    UseNoUnitsFor({kProgramFbd});

    int32_t result = 1;
    auto back = Load(ReadFile(PathOf("fbd.rnx")), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FirstLine(back->m_strFileError), "无法打开文件!");
    EXPECT_TRUE(back->m_programs.empty());

    std::vector<uint8_t> bytes = FileBuilder(54).Whole().Bytes();
    PutInt32(bytes, 28 + 260, 4);  // a kind above 3
    Load(bytes, &result);
    EXPECT_EQ(result, 0);
}

TEST_F(ProjectFileTest, FailedLoadLeavesTheOpenProjectAsItWas)
{
    auto doc = FullProject();
    // One more module makes the count differ from that of the file, so a module list that was
    // replaced would show.
    doc->InsertModule(0, 0);
    const std::size_t modules = doc->m_modules.size();
    const auto blocks = m_frame.m_deviceBlocks;
    std::vector<uint8_t> bytes = FileBuilder(54).Whole().Bytes();
    // The last three bytes belong to the last row of the value table. The failure comes after all
    // other sections were read, which is the hardest case: nothing may reach the document or the
    // frame before the whole file has been read.
    bytes.resize(bytes.size() - 3);
    EXPECT_EQ(doc->LoadProject(WriteFile("short.rnx", bytes)), 0);
    EXPECT_EQ(doc->m_programs.size(), 2u);
    EXPECT_EQ(doc->m_modules.size(), modules);
    EXPECT_EQ(doc->m_strTitle, "Press line");
    EXPECT_EQ(m_frame.m_deviceBlocks, blocks);
    EXPECT_EQ(m_frame.m_nModelCode, 144);
    EXPECT_EQ(FirstLine(doc->m_strFileError), "无法打开文件!");
}

TEST_F(ProjectFileTest, TruncatedAtEveryOffset)
{
    // Every offset of the header, the program and its body's start, and of
    // every section after the document table; inside the long text fields
    // between them every 13th.
    const std::vector<uint8_t> whole = FileBuilder(54).Whole().Bytes();
    const std::size_t dense = 400;
    // The file has 17934 bytes, so the dense part starts at 15334. The module count, the first
    // field after the document table, is at 15444 and thus inside it.
    const std::size_t tail = whole.size() - 2600;
    // The condition picks the step: 1 below 400 and in the tail, 13 in between. The whole size is
    // left out, since that one must load.
    for (std::size_t size = 0; size < whole.size(); size += size < dense || size >= tail ? 1 : 13) {
        auto doc = std::make_unique<CQY700Doc>();
        ProjectSettings settings;
        // The span ends at the cut, so the reader sees a shorter file without the bytes being
        // copied.
        CByteReader in(std::span(whole.data(), size));
        ASSERT_EQ(doc->ReadProject(in, settings), 0) << size;
        ASSERT_EQ(FirstLine(doc->m_strFileError), "无法打开文件!") << size;
    }
    auto doc = std::make_unique<CQY700Doc>();
    ProjectSettings settings;
    // The counterpart to the loop: the same bytes load when nothing is cut off, so the failures
    // above come from the cuts.
    CByteReader in(whole);
    EXPECT_EQ(doc->ReadProject(in, settings), 1);
}

TEST_F(ProjectFileTest, AbsurdCountsAreRefused)
{
    const std::vector<uint8_t> whole = FileBuilder(54).Whole().Bytes();
    const std::size_t body = 28 + 264;
    const std::size_t parameters = body + 8 + 2 * 1008 + 4 + 4;
    const std::size_t latchCount = parameters + 12;
    const std::size_t moduleCount = latchCount + 4 + 100 + 4 + 13000;
    const std::size_t printJobs = moduleCount + 4 + 88 + 100 + 1000 + 4 + 38 + 16;
    const std::size_t blockCount = printJobs + 4 + 12 + 20 + 16 + 600 + 24;
    const std::size_t blockValues = blockCount + 4 + 100 + 12;
    // These four checks guard the offsets above. If a section changes its size, the test stops
    // here instead of patching some other field and passing for the wrong reason.
    ASSERT_EQ(whole[moduleCount], 1);
    ASSERT_EQ(whole[printJobs], 1);
    ASSERT_EQ(whole[blockCount], 1);
    ASSERT_EQ(whole[blockValues], 2);

    for (const auto& [offset, name] : std::vector<std::pair<std::size_t, const char*>>{
             {20, "programs"}, {body, "lines"}, {parameters - 4, "comment tables"}, {latchCount, "latch texts"},
             {moduleCount, "modules"}, {printJobs, "print jobs"}, {blockCount, "blocks"},
             {blockValues, "block values"}}) {
        // The counts cover both signs. 0x10000000 looks harmless as a number, but with records of
        // 16 bytes its size in bytes is 2 to the power of 32, which no longer fits 32 bits. A
        // reader has to compare a count with the bytes left before it makes room.
        for (int32_t count : {0x7FFFFFFF, 0x10000000, -1, -0x7FFFFFFF}) {
            std::vector<uint8_t> bytes = whole;
            PutInt32(bytes, offset, count);
            auto doc = std::make_unique<CQY700Doc>();
            ProjectSettings settings;
            CByteReader in(bytes);
            EXPECT_EQ(doc->ReadProject(in, settings), 0) << name << " " << count;
        }
    }
}

TEST_F(ProjectFileTest, ModulePointNumbersBeyondAnyChainAreRefused)
{
    // Such a module would overflow the renumbering and its removal.
    const std::vector<uint8_t> whole = FileBuilder(54).Whole().Bytes();
    const std::size_t latchCount = 28 + 264 + 8 + 2 * 1008 + 4 + 4 + 12;
    // The module record starts after the latch texts, the document table and the module count,
    // each table with its own count. Its kind is the first field, so the numbers patched below
    // begin at module + 4.
    const std::size_t module = latchCount + 4 + 100 + 4 + 13000 + 4;
    const std::size_t aiLast = module + 20;
    const std::size_t aiFirst = module + 24;
    for (const auto& [offset, value] : std::vector<std::pair<std::size_t, int32_t>>{
             {module + 4, -1}, {aiLast, INT32_MIN}, {aiLast, INT32_MAX}, {aiFirst, 0x10000}, {module + 32, -8}}) {
        std::vector<uint8_t> bytes = whole;
        PutInt32(bytes, offset, value);
        auto doc = std::make_unique<CQY700Doc>();
        ProjectSettings settings;
        CByteReader in(bytes);
        EXPECT_EQ(doc->ReadProject(in, settings), 0) << offset - module << " " << value;
        EXPECT_EQ(FirstLine(doc->m_strFileError), "无法打开文件!");
    }
    std::vector<uint8_t> bytes = whole;
    // The largest number that is accepted: 0xFFFF loads, while 0x10000 is refused above.
    PutInt32(bytes, aiLast, 0xFFFF);
    auto doc = std::make_unique<CQY700Doc>();
    ProjectSettings settings;
    CByteReader in(bytes);
    EXPECT_EQ(doc->ReadProject(in, settings), 1);
}

TEST_F(ProjectFileTest, PasswordRecords)
{
    // A project without passwords still writes every record, state 0 and the
    // unset marker.
    auto plain = NewDocument();
    plain->InsertProgramAt(0, "a", kProgramIl);
    plain->InsertProgramAt(1, "b", kProgramIl);
    ASSERT_EQ(plain->SaveProject(PathOf("plain.rnx")), 1);
    int32_t result = 0;
    auto back = Load(ReadFile(PathOf("plain.rnx")), &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(m_frame.m_nProjectPasswordState, 0);
    EXPECT_EQ(m_frame.m_strProjectPassword, kUnsetProgramPassword);
    EXPECT_EQ(back->GetUnit(1)->m_nPasswordState, 0);
    EXPECT_EQ(back->GetUnit(1)->m_strPassword, kUnsetProgramPassword);
    EXPECT_EQ(back->m_strDateStamp, kDefaultDateStamp);

    // No digit of a password stands in the file as itself.
    auto doc = FullProject();
    ASSERT_EQ(doc->SaveProject(PathOf("secret.rnx")), 1);
    const std::vector<uint8_t> bytes = ReadFile(PathOf("secret.rnx"));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("00C0FFEE"), std::string::npos);
    EXPECT_EQ(text.find("1234ABCD"), std::string::npos);
    // The table count, the first table with its row count and two rows of 108, and the second
    // table, which is just a row count of 0.
    const std::size_t valueTables = 4 + (4 + 2 * 108) + 4;
    // The alias count, then a number byte and a length byte before each text: START with 5 bytes
    // and STOP with 4.
    const std::size_t aliasBlock = 1 + (2 + 5) + (2 + 4);
    // Three records stand before the aliases: the project's, then those of the two programs in
    // list order. The second program has no password and its record holds the unset marker.
    const std::size_t records = bytes.size() - valueTables - aliasBlock - 3 * PasswordRecord::kSize;
    for (std::size_t r = 0; r < 3; ++r) {
        const std::string password = r == 0 ? "00C0FFEE" : r == 1 ? "1234ABCD" : kUnsetProgramPassword;
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_NE(bytes[records + r * 50 + 24 + i], static_cast<uint8_t>(password[i])) << r << " " << i;
        // The check sum covers the first 48 bytes and follows them, low byte first, which makes 50
        // bytes.
        const uint16_t crc = ComputeModbusCrc16(&bytes[records + r * 50], 48);
        EXPECT_EQ(bytes[records + r * 50 + 48] | (bytes[records + r * 50 + 49] << 8), crc) << r;
    }
}

TEST_F(ProjectFileTest, DamagedPasswordRecordsFailTheLoadButNotTheSectionsAfterThem)
{
    const std::vector<uint8_t> whole = FileBuilder(54).Whole().Bytes();
    // All offsets are counted back from the end of the file: 224 bytes of value tables, 7 of
    // aliases, then the record of the one program and before it the project's.
    const std::size_t tables = whole.size() - (4 + 4 + 2 * 108);
    const std::size_t aliasBlock = tables - 7;
    const std::size_t programRecord = aliasBlock - 50;
    const std::size_t projectRecord = programRecord - 50;

    // One bit is changed in the content of the first record and one in the check sum of the
    // second, so both parts of a record are tried.
    for (std::size_t damaged : {projectRecord + 24, programRecord + 49}) {
        std::vector<uint8_t> bytes = whole;
        bytes[damaged] ^= 0x01;
        auto doc = std::make_unique<CQY700Doc>();
        ProjectSettings settings;
        CByteReader in(bytes);
        // The result is 0, yet reading goes on. A record has a fixed size, so the sections behind
        // it can still be found, and the reader must end exactly at the end of the data.
        EXPECT_EQ(doc->ReadProject(in, settings), 0) << damaged;
        EXPECT_EQ(doc->m_aliases, (std::vector<PLabelAlias>{{7, "STOP"}})) << damaged;
        ASSERT_EQ(settings.valueTables.size(), 1u) << damaged;
        EXPECT_EQ(settings.valueTables[0].page.m_rows.size(), 2u) << damaged;
        EXPECT_TRUE(in.AtEnd()) << damaged;
        if (damaged == projectRecord + 24) {
            // The hand-built record holds state 1 and a password. Nothing of a record with a wrong
            // check sum may be taken over.
            EXPECT_EQ(settings.nPasswordState, 0);
            EXPECT_EQ(settings.strPassword, kUnsetProgramPassword);
        }

        // The open command does not take such a project.
        int32_t result = 1;
        Load(bytes, &result);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(ProjectFileTest, ANewFileTakesTheModeOfAnyNewFileAndASaveOverOneKeepsItsMode)
{
    auto doc = NewDocument();
    doc->InsertProgramAt(0, "main", kProgramIl);
    // The mask belongs to the whole process, so the old one is kept and put back at the end. With
    // 022 a new file gets 0666 less the write bits for group and others, that is 0644.
    const mode_t before = ::umask(022);
    const std::string path = PathOf("mode.rnx");
    ASSERT_EQ(doc->SaveProject(path), 1);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
    // 0640 is not what the mask would give, so finding it after the second save shows that the
    // mode was taken over from the existing file.
    fs::permissions(path, fs::perms(0640));
    ASSERT_EQ(doc->SaveProject(path), 1);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    ::umask(before);
}

// Password records of another writer: the right check sum over content
// that another scrambling made.
std::vector<uint8_t> WithForeignPasswordRecords(std::vector<uint8_t> bytes, std::initializer_list<std::size_t> records)
{
    // The bytes follow a simple pattern and are no valid content, but the check sum is computed
    // over them afterwards and matches. The reader therefore gets past the check sum and has to
    // decide by the content.
    for (std::size_t record : records) {
        for (std::size_t i = 0; i < 48; ++i)
            bytes[record + i] = static_cast<uint8_t>(0x3D * i + 7);
        const uint16_t crc = ComputeModbusCrc16(&bytes[record], 48);
        bytes[record + 48] = static_cast<uint8_t>(crc);
        bytes[record + 49] = static_cast<uint8_t>(crc >> 8);
    }
    return bytes;
}

TEST_F(ProjectFileTest, PasswordRecordsOfAnotherScramblingOpenWithoutTheirPasswords)
{
    const std::vector<uint8_t> whole = FileBuilder(54).Whole().Bytes();
    const std::size_t programRecord = whole.size() - (4 + 4 + 2 * 108) - 7 - 50;
    const std::size_t projectRecord = programRecord - 50;
    // The project's record alone, the program's alone, and both. The offsets are in rising order,
    // on which the front and back checks below depend.
    for (const auto& records : {std::vector<std::size_t>{projectRecord}, {programRecord}, {projectRecord, programRecord}}) {
        std::vector<uint8_t> bytes = whole;
        for (std::size_t record : records)
            bytes = WithForeignPasswordRecords(bytes, {record});
        auto doc = std::make_unique<CQY700Doc>();
        ProjectSettings settings;
        CByteReader in(bytes);
        ASSERT_EQ(doc->ReadProject(in, settings), 1) << records.size();
        // The load succeeds, and this flag tells the caller that passwords were dropped. The
        // owners of the replaced records end up in state 0 with the unset marker.
        EXPECT_EQ(doc->m_bPasswordsRemoved, 1);
        if (records.front() == projectRecord) {
            EXPECT_EQ(settings.nPasswordState, 0);
            EXPECT_EQ(settings.strPassword, kUnsetProgramPassword);
        }
        if (records.back() == programRecord) {
            EXPECT_EQ(doc->GetUnit(0)->m_nPasswordState, 0);
            EXPECT_EQ(doc->GetUnit(0)->m_strPassword, kUnsetProgramPassword);
        }
        EXPECT_EQ(doc->m_aliases, (std::vector<PLabelAlias>{{7, "STOP"}}));
        EXPECT_TRUE(in.AtEnd());

        // A wrong check sum is still refused.
        bytes[records.front() + 48] ^= 0x01;
        auto damaged = std::make_unique<CQY700Doc>();
        CByteReader again(bytes);
        EXPECT_EQ(damaged->ReadProject(again, settings), 0);
    }

    // Our own records read back exactly.
    auto doc = FullProject();
    ASSERT_EQ(doc->SaveProject(PathOf("own.rnx")), 1);
    int32_t result = 0;
    auto back = Load(ReadFile(PathOf("own.rnx")), &result);
    ASSERT_EQ(result, 1);
    // The flag must stay 0 for records that could be read, or an ordinary file would be reported
    // as having lost its passwords.
    EXPECT_EQ(back->m_bPasswordsRemoved, 0);
    EXPECT_EQ(m_frame.m_strProjectPassword, "00C0FFEE");
}

TEST_F(ProjectFileTest, FailedSaveKeepsTheOldFile)
{
    RecordingWindow window;
    auto doc = NewDocument(0, &window);
    // Drops the calls made while the document was set up, so the list compared below holds what
    // the saves added.
    window.calls.clear();
    doc->InsertProgramAt(0, "main", kProgramIl);
    const std::string path = PathOf("kept.rnx");
    ASSERT_EQ(doc->SaveProject(path), 1);
    const std::vector<uint8_t> before = ReadFile(path);

    // A unit that cannot be stored: nothing is written.
    UseNoUnitsFor({kProgramSfc});
    doc->InsertProgramAt(1, "chart", kProgramSfc);
    EXPECT_EQ(doc->SaveProject(path), 0);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"message 无法保存文件!"}));

    // A folder that does not exist; silently while autosaving.
    doc->DeleteProgram(1);
    window.calls.clear();
    EXPECT_EQ(doc->SaveProject(PathOf("no/such/folder.rnx")), 0);
    EXPECT_EQ(window.calls.size(), 1u);
    doc->m_bSilentSave = 1;
    EXPECT_EQ(doc->SaveProject(PathOf("no/such/folder.rnx")), 0);
    // Still the one message from the save before: a silent save reports its failure through the
    // return value and shows nothing.
    EXPECT_EQ(window.calls.size(), 1u);

    // No temporary file is left behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(ProjectFileTest, AProjectOfManyMegabytesStreamsToAndFromItsFile)
{
    // Ladder cells are large records: 160 rungs make a file of several
    // pieces of what the reader and the writer hold at once.
    auto doc = NewDocument(144);
    doc->InsertProgramAt(0, "main", kProgramLadder);
    auto& ladder = static_cast<CLadderProgram&>(*doc->m_programs[0].pUnit);
    for (int n = 0; n < 160; ++n) {
        // Inserts before the last rung, which stays last; the new rung is then the last but one.
        // Rung n therefore carries the text "M" with n, and rung 150 can be checked after the
        // load.
        ladder.InsertEmptyRung(ladder.RungCount() - 1);
        CLadderCell& cell = *ladder.GetRung(ladder.RungCount() - 2)->GetCell(0);
        cell.m_nKind = kCellOpenContact;
        cell.m_strText = "M" + std::to_string(n);
    }
    std::vector<uint8_t> inMemory;
    // Both writes start from the same seed. The streamed file can then be compared with the bytes
    // made in memory, which must not depend on how the output is cut into pieces.
    SeedPasswordFiller(1);
    ASSERT_TRUE(doc->WriteProject(ProjectSettings::CaptureFrom(m_frame), inMemory));
    // Keeps the test meaningful: if the records shrank and the project fitted into one piece,
    // nothing would be streamed in parts.
    ASSERT_GT(inMemory.size(), 3u << 20);
    const std::string path = PathOf("large.rnx");
    SeedPasswordFiller(1);
    ASSERT_EQ(doc->SaveProject(path), 1);
    EXPECT_EQ(ReadFile(path), inMemory);

    auto back = std::make_unique<CQY700Doc>();
    ASSERT_EQ(back->LoadProject(path), 1) << Utf8(back->m_strFileError);
    EXPECT_EQ(static_cast<CLadderProgram&>(*back->m_programs[0].pUnit).GetRung(150)->GetCell(0)->m_strText, "M150");
    SeedPasswordFiller(1);
    ASSERT_EQ(back->SaveProject(PathOf("again.rnx")), 1);
    EXPECT_EQ(ReadFile(PathOf("again.rnx")), inMemory);

    // Cut on either side of where the reader takes its next piece.
    for (std::size_t size : {(std::size_t{1} << 20) - 1, (std::size_t{1} << 20) + 1, inMemory.size() - 1}) {
        std::vector<uint8_t> cut(inMemory.begin(), inMemory.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(back->LoadProject(WriteFile("cut.rnx", cut)), 0) << size;
        EXPECT_EQ(FirstLine(back->m_strFileError), "无法打开文件!") << size;
        // The document still has the program from its earlier good load, since a failed load does
        // not replace the open project.
        EXPECT_EQ(back->m_programs.size(), 1u);
    }
}

} // namespace

namespace {

TEST_F(ProjectFileTest, PasswordRecordsOfAnUneditedProjectSaveAsTheyWereRead)
{
    auto doc = NewDocument(144);
    doc->InsertProgramAt(0, "ONE", kProgramIl);
    doc->InsertProgramAt(1, "TWO", kProgramIl);
    doc->m_programs[0].pUnit->m_nPasswordState = 1;
    doc->m_programs[0].pUnit->m_strPassword = "1234ABCD";
    m_frame.m_nProjectPasswordState = 1;
    m_frame.m_strProjectPassword = "87654321";
    const std::string path = PathOf("locked.rnx");
    ASSERT_EQ(doc->SaveProject(path), 1);
    const std::vector<uint8_t> file = ReadFile(path);

    // The filler is random again: only records kept from the file give
    // the same bytes.
    SeedPasswordFiller(0);
    auto opened = NewDocument(0);
    ASSERT_EQ(opened->LoadProject(path), 1) << Utf8(opened->m_strFileError);
    // Nothing was edited between load and save, so the stored records are written again as they
    // are, although new ones would get other filler.
    ASSERT_EQ(opened->SaveProject(path), 1);
    EXPECT_EQ(ReadFile(path), file);

    // A changed password gets a new record: it reads back, and only its
    // record's bytes changed.
    opened->m_programs[0].pUnit->m_strPassword = "00000000";
    ASSERT_EQ(opened->SaveProject(path), 1);
    const std::vector<uint8_t> changed = ReadFile(path);
    ASSERT_EQ(changed.size(), file.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < file.size(); ++i)
        differing += changed[i] != file[i] ? 1 : 0;
    EXPECT_GT(differing, 0u);
    // One record is 50 bytes, the most that may change. A larger number would mean that another
    // record had been made anew as well.
    EXPECT_LE(differing, PasswordRecord::kSize);
    auto again = NewDocument(0);
    ASSERT_EQ(again->LoadProject(path), 1);
    EXPECT_EQ(again->m_programs[0].pUnit->m_strPassword, "00000000");
    EXPECT_EQ(m_frame.m_strProjectPassword, "87654321");
}

} // namespace
