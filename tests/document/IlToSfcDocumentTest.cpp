// An instruction list turned into an SFC program by the document: the
// entry changes kind in its place, and the program's statements survive the
// compile, a project save and a load.

#include "DocumentFixture.h"

#include "document/ProjectFile.h"
#include "sfc/SfcProgram.h"
#include "tests/sfc/StepLadderCorpus.h"

using sfccorpus::Statements;
using sfccorpus::ToLines;

namespace {

class IlToSfcDocumentTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        doc = NewDocument(0);
        doc->OnNewDocument();
    }

    // A new instruction-list program holding the lines, current.
    CPlcProgram& AddList(const std::vector<std::string>& texts)
    {
        const int32_t index = doc->InsertNewProgram(-1, "steps", 2);
        doc->SelectProgram(static_cast<uint32_t>(index));
        CPlcProgram& unit = *doc->GetUnit(index);
        unit.m_lines = ToLines(texts);
        return unit;
    }

    // The statements every SFC program of the project compiles to.
    std::vector<std::vector<std::string>> CompiledSfcPrograms(CQY700Doc& project)
    {
        std::vector<std::vector<std::string>> compiled;
        for (const ProgramEntry& entry : project.m_programs)
            if (entry.nType == kProgramSfc) {
                auto& sfc = dynamic_cast<CSfcProgram&>(*entry.pUnit);
                EXPECT_EQ(sfc.Compile(), 1);
                compiled.push_back(Statements(sfc.m_lines));
            }
        return compiled;
    }

    std::unique_ptr<CQY700Doc> doc;
};

} // namespace

TEST_F(IlToSfcDocumentTest, TheListBecomesAnSfcProgramInItsPlace)
{
    CPlcProgram& list = AddList(sfccorpus::Corpus().front().lines);
    list.m_nPasswordState = 1;
    list.m_nPasswordFailures = 2;
    list.m_strPassword = "0A1B2C3D";
    list.m_bHasPassword = 1;
    const int32_t index = doc->m_nCurProgram;
    const std::size_t count = doc->m_programs.size();

    ASSERT_EQ(doc->ConvertIlToSfc(), 1);
    const ProgramEntry& entry = doc->m_programs[static_cast<std::size_t>(index)];
    EXPECT_EQ(entry.nType, kProgramSfc);
    EXPECT_EQ(entry.strName, "steps");
    EXPECT_EQ(doc->m_programs.size(), count);
    auto* sfc = dynamic_cast<CSfcProgram*>(entry.pUnit.get());
    ASSERT_NE(sfc, nullptr);
    EXPECT_EQ(doc->m_pCurSfc, sfc);
    EXPECT_EQ(doc->m_pCurIl, nullptr);
    EXPECT_EQ(sfc->m_nPasswordState, 1);
    EXPECT_EQ(sfc->m_nPasswordFailures, 2);
    EXPECT_EQ(sfc->m_strPassword, "0A1B2C3D");
    EXPECT_EQ(sfc->m_bHasPassword, 1);
    EXPECT_EQ(sfc->m_pIlToLadder, doc->GetIlToLadderConverter());
    // The editing chart is laid out: the chart's initial step in row 1.
    ASSERT_NE(sfc->GetChart()->GetCell(1, 1), nullptr);
    EXPECT_EQ(sfc->GetChart()->GetCell(1, 1)->GetKind(), kSfcInitialStep);

    // Nothing to convert on an SFC program.
    EXPECT_EQ(doc->ConvertIlToSfc(), 0);
    EXPECT_EQ(doc->m_programs[static_cast<std::size_t>(index)].pUnit.get(), sfc);
}

TEST_F(IlToSfcDocumentTest, StatementsSurviveTheCompileASaveAndALoad)
{
    std::vector<std::vector<std::string>> sources;
    for (const auto& program : sfccorpus::Corpus())
        sources.push_back(program.lines);
    for (const auto& program : sfccorpus::GeneratedPrograms())
        sources.push_back(program);
    std::vector<std::vector<std::string>> expected;
    for (const auto& source : sources) {
        AddList(source);
        expected.push_back(Statements(ToLines(source)));
        ASSERT_EQ(doc->ConvertIlToSfc(), 1);
    }
    EXPECT_EQ(CompiledSfcPrograms(*doc), expected);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(doc->WriteProject(ProjectSettings::CaptureFrom(m_frame), bytes));
    auto back = NewDocument(0);
    CByteReader in(bytes);
    ProjectSettings settings;
    ASSERT_EQ(back->ReadProject(in, settings), 1) << Utf8(back->m_strFileError);
    EXPECT_EQ(CompiledSfcPrograms(*back), expected);
}
