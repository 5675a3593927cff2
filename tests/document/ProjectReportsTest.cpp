#include "DocumentFixture.h"

#include "document/PLabelAliases.h"
#include "document/ProjectReports.h"
#include "program/CommentStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

using ReportsTest = DocumentTest;

std::string Gbk(const char* utf8) { return platform::Utf8ToGbk(utf8); }

TEST_F(ReportsTest, AliasChecksInTheirOrder) {
    struct Case { std::string text; int32_t message; };
    const Case cases[] = {
        {"ABCDEFGHIJ", 0},
        {"ABCDEFGHIJK", kMsgAliasTooLong},
        {Gbk("泵站阀门开"), 0},           // five double-byte characters, 10 bytes
        {Gbk("泵站阀门开关"), kMsgAliasTooLong},
        {"A B", kMsgAliasHasBlank},
        {"END", kMsgAliasReserved},
        {"next", kMsgAliasReserved},
        {"Tran", kMsgAliasReserved},
        {"P12", kMsgAliasReserved},
        {"p12", kMsgAliasReserved},
        {"I0", kMsgAliasReserved},
        {"P", kMsgAliasReserved},
        {"P1A", 0},
        {"PUMP", 0},
        {"A BCDEFGHIJK", kMsgAliasTooLong},  // the length is checked first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPLabelAliasModel::CheckAlias(c.text).nMessage, c.message) << Utf8(c.text);
    }
    const AliasCheck blank = CPLabelAliasModel::CheckAlias("A B");
    EXPECT_EQ(Utf8(CPLabelAliasModel::MessageText(blank)), "别名“A B”中不能有空格!");
}

TEST_F(ReportsTest, AliasRowsSkipP63AndOkStoresUpperCaseInLabelOrder) {
    EXPECT_EQ(CPLabelAliasModel::RowOfLabel(64), 63);
    EXPECT_EQ(CPLabelAliasModel::RowOfLabel(63), -1);
    EXPECT_EQ(CPLabelAliasModel::RowOfLabel(256), -1);
    EXPECT_EQ(CPLabelAliasModel::RowOfLabel(-5), -1);
    CPLabelAliasModel model;
    // From a damaged file: labels 63, 300 and -1 have no row.
    const std::string trail = "\x81\x61\x81\x62";  // trail bytes in a..z
    model.OnInitDialog({{64, "FILL"}, {63, "GONE"}, {300, "FAR"}, {-1, "NEG"}, {2, trail}});
    ASSERT_EQ(model.m_list.GetRowCount(), 255);
    EXPECT_EQ(model.m_list.GetText(62, CPLabelAliasModel::kColumnLabel), "P62");
    EXPECT_EQ(model.m_list.GetText(63, CPLabelAliasModel::kColumnLabel), "P64");
    EXPECT_EQ(model.m_list.GetText(63, CPLabelAliasModel::kColumnAlias), "FILL");
    model.m_list.SetText(0, CPLabelAliasModel::kColumnAlias, "pump");
    std::vector<PLabelAlias> table = {{9, "OLD"}};
    EXPECT_EQ(model.OnOK(table), AliasCheck{});
    EXPECT_EQ(table, (std::vector<PLabelAlias>{{0, "PUMP"}, {2, trail}, {64, "FILL"}}));

    // A refused text leaves the table as it was, and so does a second label
    // of one alias.
    model.m_list.SetText(5, CPLabelAliasModel::kColumnAlias, "MOVE IT");
    const std::vector<PLabelAlias> kept = table;
    EXPECT_EQ(model.OnOK(table), (AliasCheck{kMsgAliasHasBlank, "MOVE IT", 5}));
    model.m_list.SetText(5, CPLabelAliasModel::kColumnAlias, "Pump");
    EXPECT_EQ(model.OnOK(table), (AliasCheck{kMsgAliasReserved, "Pump", 5}));
    EXPECT_EQ(table, kept);
    // Every cell cleared: no aliases.
    for (int32_t row = 0; row < CPLabelAliasModel::kRowCount; ++row) {
        model.m_list.SetText(row, CPLabelAliasModel::kColumnAlias, "");
    }
    EXPECT_EQ(model.OnOK(table), AliasCheck{});
    EXPECT_TRUE(table.empty());
}

TEST_F(ReportsTest, TheMemoryProgramListsInstructionLinesAtTheirSteps) {
    auto doc = NewDocument();
    CMemoryProgramModel empty;
    empty.Fill(*doc);
    ASSERT_EQ(empty.m_list.GetRowCount(), 1);
    EXPECT_EQ(empty.m_list.GetText(0, CMemoryProgramModel::kColumnStep), "0");

    doc->OnNewDocument();
    empty.Fill(*doc);
    EXPECT_EQ(empty.m_list.GetRowCount(), 1) << "a program without lines";
    auto& first = static_cast<CBooleanProgram&>(*doc->m_programs[0].pUnit);
    first.AppendLine(kIlInstruction, 1, "LD X000");
    first.AppendLine(kIlLineComment, -1, "; start");
    first.AppendLine(kIlInstruction, 1, "OUT Y000");
    doc->InsertProgramAt(1, "second", kProgramIl);
    auto& second = static_cast<CBooleanProgram&>(*doc->m_programs[1].pUnit);
    second.AppendLine(kIlInstruction, 1, "LD X001");
    second.AppendLine(kIlInstruction, 1, "OUT Y001");
    CMemoryProgramModel model;
    model.Fill(*doc);
    std::vector<std::string> rows;
    for (int32_t row = 0; row < model.m_list.GetRowCount(); ++row) {
        rows.push_back(model.m_list.GetText(row, CMemoryProgramModel::kColumnStep) + " " +
                       model.m_list.GetText(row, CMemoryProgramModel::kColumnStatement));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"0 LD X000", "1 OUT Y000", "2 LD X001", "3 OUT Y001", "4 "}));
}

class ProjectInfoTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        m_path = std::filesystem::path(testing::TempDir()) / ("vantor-info-" + std::to_string(getpid()) + ".rnx");
        std::ofstream(m_path) << "project";
    }
    void TearDown() override {
        std::filesystem::remove(m_path);
        DocumentTest::TearDown();
    }
    // Sets the file's last write to noon of a local date.
    void SetModified(int year, int month, int day) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = 12;
        local.tm_isdst = -1;
        const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, m_path.c_str(), times, 0), 0);
    }
    std::filesystem::path m_path;
};

TEST_F(ProjectInfoTest, ShowsTheFileDatesAndEditsTheDocumentInPlace) {
    auto doc = NewDocument();
    doc->m_strTitle = "title";
    SetModified(2004, 3, 7);
    CProjectInfoModel model;
    model.m_strPath = m_path.string();
    model.OnInitDialog(*doc);
    EXPECT_EQ(model.m_strModified, "3/7/2004");
    EXPECT_FALSE(model.m_strCreated.empty());
    EXPECT_EQ(model.m_strTitle, "title");
    m_frame.m_bModified = 0;
    model.m_strTitle = "titles";
    model.OnTitleChange(*doc, m_frame);
    EXPECT_EQ(doc->m_strTitle, "titles");
    EXPECT_EQ(m_frame.m_bModified, 1);

    // A file gone, and a project without a path: no dates.
    model.m_strPath = (m_path.parent_path() / "no-such-project.rnx").string();
    model.OnInitDialog(*doc);
    EXPECT_EQ(model.m_strModified, "");
    EXPECT_EQ(model.m_strCreated, "");
    model.m_strPath.clear();
    model.OnInitDialog(*doc);
    EXPECT_EQ(model.m_strModified, "");
}

TEST_F(ReportsTest, CleanUpKeepsTheCommentsOfUsedElementsOnly) {
    auto doc = NewDocument();
    doc->OnNewDocument();
    static_cast<CBooleanProgram&>(*doc->m_programs[0].pUnit).AppendLine(kIlInstruction, 5, "MOV K4X000 D0");
    doc->EnsureCommentStore();
    CCommentStore& store = *doc->GetCommentStore();
    for (const char* name : {"X001", "X017", "X020", "D0", "D1"}) {
        store.SetComment(name, std::string("c ") + name);
    }
    store.AddTable(kCommentTypeI)->SetComment(100, "an I label");
    doc->DeleteUnusedComments();
    CCommentStore& kept = *doc->GetCommentStore();
    EXPECT_EQ(kept.GetComment("X001"), "c X001");
    EXPECT_EQ(kept.GetComment("X017"), "c X017");
    EXPECT_EQ(kept.GetComment("D0"), "c D0");
    EXPECT_EQ(kept.GetComment("X020"), "");
    EXPECT_EQ(kept.GetComment("D1"), "");
    EXPECT_EQ(kept.FindTable(kCommentTypeI), nullptr);

    auto bare = NewDocument();
    bare->DeleteUnusedComments();
    ASSERT_NE(bare->GetCommentStore(), nullptr);
    EXPECT_TRUE(bare->GetCommentStore()->m_tables.empty());
}

TEST_F(ReportsTest, TheBig5ConversionReachesEveryProjectText) {
    const std::string gb = "\xD5\xE2\xBA\xBA";   // 这汉 in GB2312
    const std::string big5 = "\xB3\x6F\xBA\x7E";  // 這漢 in Big5
    auto doc = NewDocument();
    doc->OnNewDocument();
    doc->m_programs[0].strName = gb;
    auto& il = static_cast<CBooleanProgram&>(*doc->m_programs[0].pUnit);
    il.AppendLine(kIlLineComment, -1, gb);
    il.AppendLine(kIlInstruction, 1, "LD X000");
    doc->EnsureCommentStore();
    doc->GetCommentStore()->SetComment("D5", gb);
    doc->m_aliases = {{1, gb}};
    doc->ConvertProjectTexts();
    EXPECT_EQ(doc->m_programs[0].strName, big5);
    EXPECT_EQ(il.m_lines[0].text, big5);
    EXPECT_EQ(il.m_lines[1].text, "LD X000");
    EXPECT_EQ(doc->GetCommentStore()->GetComment("D5"), big5);
    EXPECT_EQ(doc->m_aliases[0].strAlias, big5);
}

} // namespace
