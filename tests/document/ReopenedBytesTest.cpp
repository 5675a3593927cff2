// Save, open, save gives the same bytes for projects of every kind of
// program, however their units were made, and every unit of a project
// opened points at the document that holds it.

#include "DocumentFixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "document/ProjectFile.h"
#include "fbd/FbdProgram.h"
#include "sfc/SfcProgram.h"
#include "tests/sfc/SfcTestKit.h"

namespace {

class ReopenedBytesTest : public DocumentTest {
protected:
    std::string PathOf(const std::string& name) const
    {
        return testing::TempDir() + "reopened-" + std::to_string(getpid()) + "-" + name + ".rnx";
    }

    static std::vector<char> FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static IlLines Lines(const std::vector<std::string>& texts)
    {
        IlLines lines;
        for (const std::string& text : texts)
            lines.push_back({1, kIlInstruction, text, 0});
        return lines;
    }

    // An SFC program behind the others: two steps, a ladder block below
    // the chart and an instruction-list block below that.
    static void AddChart(CQY700Doc& doc, const std::string& name)
    {
        const int32_t index = doc.InsertNewProgram(-1, name, 0);
        auto& unit = dynamic_cast<CSfcProgram&>(*doc.GetUnit(index));
        CSfcChart& chart = *unit.GetChart();
        sfctest::PutSequence(chart);
        sfctest::DrawLadder(*chart.PutCell(kSfcLadderBlock, kSfcBranchPiece, "", {}, 10, 1)->GetLadder(),
                   {"LD X002", "OUT Y002"});
        CSfcCell* list = chart.PutCell(kSfcIlBlock, kSfcBranchPiece, "", {}, 13, 1);
        list->SetKind(kSfcIlBlock);
        list->GetIl()->AppendLine(kIlInstruction, 1, "LD X003");
        list->GetIl()->AppendLine(kIlInstruction, 1, "OUT Y003");
    }

    // An FBD program behind the others, converted from the statements.
    static void AddBlocks(CQY700Doc& doc, const std::string& name, const std::vector<std::string>& texts)
    {
        const int32_t index = doc.InsertNewProgram(-1, name, 3);
        std::shared_ptr<CFBDProgram> fbd = doc.BuildFbdProgram(Lines(texts));
        ASSERT_NE(fbd, nullptr) << name;
        doc.m_programs[static_cast<std::size_t>(index)].pUnit = fbd;
    }

    static void ExpectUnitsBelongTo(const CQY700Doc& doc)
    {
        for (const ProgramEntry& entry : doc.m_programs)
            if (const auto* sfc = dynamic_cast<const CSfcProgram*>(entry.pUnit.get())) {
                EXPECT_EQ(sfc->GetDocument(), &doc) << entry.strName;
                EXPECT_EQ(sfc->m_pIlToLadder, doc.GetIlToLadderConverter()) << entry.strName;
                EXPECT_EQ(sfc->GetChart()->m_pIlToLadder, doc.GetIlToLadderConverter()) << entry.strName;
            }
    }
};

TEST_F(ReopenedBytesTest, ProjectsOfEveryKindSaveTheSameBytesAfterReopening)
{
    const std::vector<std::string> rungs = {"LD X000", "AND X001", "OUT Y000", "LD X002", "OR M0", "OUT M0"};
    struct Case {
        const char* what;
        std::function<void(CQY700Doc&)> fill;
    };
    const Case cases[] = {
        {"one program of each kind",
         [&](CQY700Doc& doc) {
             doc.InsertNewProgram(-1, "rungs", 1);
             sfctest::DrawLadder(*dynamic_cast<CLadderProgram*>(doc.GetUnit(1)), rungs);
             AddChart(doc, "chart");
             AddBlocks(doc, "blocks", rungs);
             doc.SelectProgram(2);
         }},
        {"an SFC program current",
         [&](CQY700Doc& doc) {
             AddChart(doc, "chart");
             AddBlocks(doc, "blocks", rungs);
             doc.SelectProgram(1);
         }},
        {"a hundred SFC and a hundred FBD programs",
         [&](CQY700Doc& doc) {
             for (int i = 0; i < 100; ++i) {
                 AddChart(doc, "chart" + std::to_string(i));
                 AddBlocks(doc, "blocks" + std::to_string(i),
                           {"LD X00" + std::to_string(i % 8), "OUT M" + std::to_string(i)});
             }
             doc.SelectProgram(199);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CQY700Doc> doc = NewDocument();
        doc->OnNewDocument();
        c.fill(*doc);
        const std::string first = PathOf("first");
        const std::string second = PathOf("second");
        ASSERT_EQ(doc->SaveProject(first), 1);
        std::unique_ptr<CQY700Doc> opened = NewDocument();
        ASSERT_EQ(opened->LoadProject(first), 1) << Utf8(opened->m_strFileError);
        ExpectUnitsBelongTo(*opened);
        ASSERT_EQ(opened->SaveProject(second), 1);
        EXPECT_EQ(FileBytes(second), FileBytes(first));
        std::remove(first.c_str());
        std::remove(second.c_str());
    }
}

} // namespace
