// SFC programs in the project: inserted, saved and loaded, compiled alone
// and with the project, their elements and comments, and the text
// conversion.

#include "DocumentFixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "document/ProjectFile.h"
#include "platform/CodePage.h"
#include "program/CommentStore.h"
#include "program/TextHelpers.h"
#include "tests/ladder/LadderDiagram.h"
#include "tests/sfc/SfcTestKit.h"

using namespace sfctest;

namespace {

class SfcDocumentTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_doc = NewDocument(0, &m_window);
        m_doc->OnNewDocument();
        m_doc->EnsureCommentStore();
    }

    // A new SFC program behind the others, current, holding S0, a
    // transition on X000, S20 with the action and a jump back.
    CSfcProgram& AddChart(const std::vector<std::string>& action = {"OUT Y001"})
    {
        const int32_t index = m_doc->InsertNewProgram(-1, "chart", 0);
        m_doc->SelectProgram(static_cast<uint32_t>(index));
        auto& unit = dynamic_cast<CSfcProgram&>(*m_doc->GetUnit(index));
        PutSequence(*unit.GetChart(), kSfcJump, action);
        return unit;
    }

    std::vector<uint8_t> Written()
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(m_doc->WriteProject(ProjectSettings::CaptureFrom(m_frame), bytes));
        return bytes;
    }

    RecordingWindow m_window;
    std::unique_ptr<CQY700Doc> m_doc;
};

} // namespace

TEST_F(SfcDocumentTest, TheInsertChoiceMakesAnSfcUnitWithTheDocumentsConverter)
{
    const int32_t index = m_doc->InsertNewProgram(-1, "chart", 0);
    ASSERT_EQ(m_doc->m_programs[static_cast<std::size_t>(index)].nType, kProgramSfc);
    auto* unit = dynamic_cast<CSfcProgram*>(m_doc->GetUnit(index));
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->GetChart(), nullptr);
    EXPECT_EQ(unit->m_pIlToLadder, m_doc->GetIlToLadderConverter());
    EXPECT_EQ(unit->GetChart()->m_pIlToLadder, m_doc->GetIlToLadderConverter());
    EXPECT_EQ(unit->GetDocument(), m_doc.get());

    m_doc->SelectProgram(static_cast<uint32_t>(index));
    EXPECT_EQ(m_doc->m_pCurSfc, unit);
    EXPECT_EQ(m_doc->GetCurrentLadderProgram(), nullptr);
    unit->GetChart()->PutCell(kSfcInitialStep, kSfcBranchPiece, "0", {}, 1, 1);
    EXPECT_EQ(m_doc->GetCurrentLadderProgram(), unit->GetChart()->GetLadderAt(1, 1));
    CSfcCell* il = unit->GetChart()->PutCell(kSfcIlBlock, kSfcBranchPiece, "", {}, 4, 1);
    il->SetKind(kSfcIlBlock);
    unit->GetChart()->m_nCurRow = 4;
    EXPECT_EQ(m_doc->GetCurrentIlProgram(), il->GetIl());
    EXPECT_EQ(m_doc->GetCurrentLadderProgram(), nullptr);
}

TEST_F(SfcDocumentTest, AMixedProjectSavesLoadsAndSavesTheSameBytes)
{
    CSfcProgram& unit = AddChart();
    CSfcCell* block = unit.GetChart()->PutCell(kSfcLadderBlock, kSfcBranchPiece, "", {}, 10, 1);
    DrawLadder(*block->GetLadder(), {"LD X002", "OUT Y002"});
    m_doc->InsertNewProgram(-1, "rungs", 1);
    const std::vector<uint8_t> first = Written();

    auto back = NewDocument(0, nullptr);
    CByteReader in(first);
    ProjectSettings settings;
    ASSERT_EQ(back->ReadProject(in, settings), 1) << Utf8(back->m_strFileError);
    ASSERT_EQ(back->m_programs.size(), 3u);
    auto* loaded = dynamic_cast<CSfcProgram*>(back->GetUnit(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_pIlToLadder, back->GetIlToLadderConverter());
    ASSERT_NE(loaded->GetChart()->GetCell(10, 1), nullptr);
    EXPECT_EQ(loaded->GetChart()->GetCell(4, 1)->GetNumberText(), "20");
    std::swap(m_doc, back);
    EXPECT_EQ(Written(), first);
    EXPECT_EQ(back->IsStepUsedInSfc("S20"), 1);
    EXPECT_EQ(back->IsStepUsedInSfc("S21"), 0);
}

TEST_F(SfcDocumentTest, ADamagedBodyFailsTheLoad)
{
    AddChart();
    std::vector<uint8_t> bytes = Written();
    // The first cell record's kind, behind the unit's block record and the
    // chart's first row head: a kind no cell has.
    const std::vector<uint8_t> marker = {'c', 'h', 'a', 'r', 't'};
    const auto name = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(name, bytes.end());
    const std::size_t body = static_cast<std::size_t>(name - bytes.begin()) + 256 + 4;
    const std::size_t kind = body + 4 + 272 + 4 + 8 + 60;
    ASSERT_EQ(bytes[kind], kSfcInitialStep);
    bytes[kind] = 7;
    const std::string path = testing::TempDir() + "sfc-damaged-" + std::to_string(getpid()) + ".rnx";
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const CPlcProgram* open = m_doc->GetUnit(1);
    EXPECT_EQ(m_doc->LoadProject(path), 0);
    EXPECT_NE(m_doc->m_strFileError, "");
    // The open project stays as it was.
    ASSERT_EQ(m_doc->m_programs.size(), 2u);
    EXPECT_EQ(m_doc->GetUnit(1), open);
    std::remove(path.c_str());
}

TEST_F(SfcDocumentTest, CompileAllReportsThroughTheCompileCommand)
{
    CSfcProgram& unit = AddChart();
    unit.GetChart()->DeleteCellAt(2, 1);
    m_window.calls.clear();
    EXPECT_EQ(m_doc->CompileAll(), 0);
    // The batch shows no message; the failing program's compile command does.
    for (const std::string& call : m_window.calls)
        EXPECT_FALSE(call.starts_with("message")) << call;
    ASSERT_FALSE(m_window.calls.empty());
    EXPECT_EQ(m_window.calls.back(), "compile 2");

    m_window.calls.clear();
    m_doc->SelectProgram(1);
    EXPECT_EQ(m_doc->CompileCurrentProgram(), 0);
    const std::string text = Utf8(FormatSfcErrorText(2, 2, 1));
    EXPECT_NE(text.find("第2行, 第1列"), std::string::npos) << text;
    EXPECT_EQ(m_window.calls, (std::vector<std::string>{"sfc cell 2 1", "message " + text}));
}

TEST_F(SfcDocumentTest, ALadderBlockThatFailsKeepsTheOldLines)
{
    CSfcProgram& unit = AddChart();
    ASSERT_EQ(m_doc->CompileCurrentProgram(), 1);
    const IlLines compiled = unit.m_lines;
    CSfcCell* block = unit.GetChart()->PutCell(kSfcLadderBlock, kSfcBranchPiece, "", {}, 10, 1);
    block->AdoptLadder(laddertest::MakeDiagram({"X000 X001"}));
    m_window.calls.clear();
    EXPECT_EQ(m_doc->CompileCurrentProgram(), 0);
    EXPECT_EQ(m_window.calls, (std::vector<std::string>{"message SFC程序编译出错!"}));
    EXPECT_EQ(unit.m_lines, compiled);
}

TEST_F(SfcDocumentTest, StepsAndTheirProgramsAreUsedElements)
{
    AddChart({"LD X002", "OUT Y001"});
    CCommentStore& comments = *m_doc->GetCommentStore();
    comments.SetComment("S20", "filling");
    comments.SetComment("S21", "unused");
    comments.SetComment("X002", "level");
    NameList named, covered;
    m_doc->CollectUsedElements(named, covered);
    for (const char* name : {"S0", "S20", "X000", "X001", "X002", "Y001"})
        EXPECT_NE(std::find(named.begin(), named.end(), name), named.end()) << name;

    m_doc->DeleteUnusedComments();
    EXPECT_EQ(m_doc->GetCommentStore()->GetComment("S20"), "filling");
    EXPECT_EQ(m_doc->GetCommentStore()->GetComment("X002"), "level");
    EXPECT_EQ(m_doc->GetCommentStore()->GetComment("S21"), "");
}

TEST_F(SfcDocumentTest, TheBig5ConversionTakesBlockCommentsOnly)
{
    CSfcProgram& unit = AddChart();
    const std::string simplified = platform::Utf8ToGbk("开关");
    CSfcCell* block = unit.GetChart()->PutCell(kSfcIlBlock, kSfcBranchPiece, "", {}, 10, 1);
    block->SetKind(kSfcIlBlock);
    block->GetIl()->m_lines = {{-1, kIlLineComment, simplified, 0}};
    CSfcCell* step = unit.GetChart()->GetCell(4, 1);
    step->SetCommentText(simplified);
    CLadderProgram& action = *step->GetLadder();
    ASSERT_EQ(action.InsertLineCommentBefore(0, simplified), 1);
    const auto commentRows = [&] {
        std::vector<std::string> texts;
        for (const auto& rung : action.m_rungs)
            if (rung->m_nKind == kRowLineComment)
                texts.push_back(rung->m_strLineComment);
        return texts;
    };
    const std::vector<std::string> before = commentRows();
    ASSERT_EQ(before.size(), 1u);
    m_doc->ConvertProjectTexts();
    EXPECT_EQ(block->GetIl()->m_lines[0].text, ConvertToBig5(simplified));
    EXPECT_NE(ConvertToBig5(simplified), simplified);
    EXPECT_EQ(step->m_strComment, simplified);
    EXPECT_EQ(commentRows(), before);
}

TEST_F(SfcDocumentTest, ShowCommentsReachesTheBlocksNotTheCellLadders)
{
    CSfcProgram& unit = AddChart();
    CSfcCell* block = unit.GetChart()->PutCell(kSfcLadderBlock, kSfcBranchPiece, "", {}, 10, 1);
    m_doc->ShowComments(1);
    EXPECT_EQ(unit.m_bShowComments, 1);
    EXPECT_EQ(block->GetLadder()->m_bShowLineComments, 1);
    EXPECT_EQ(block->GetLadder()->m_bShowAllComments, 1);
    EXPECT_EQ(unit.GetChart()->GetLadderAt(4, 1)->m_bShowLineComments, 0);
}
