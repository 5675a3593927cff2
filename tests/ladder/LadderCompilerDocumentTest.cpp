/*
 * Runs ladder programs through a whole document: compiled by CompileAll, edited and compiled
 * again, converted to an instruction list, written and read back. The fixture loads the text
 * resources and registers them and a recording frame globally before it makes the document;
 * AddLadder then draws a diagram into a new program. The tests look at the statements written and
 * at what the unit keeps between compiles.
 */
#include <gtest/gtest.h>

#include "LadderDiagram.h"
#include "app/MainFrameState.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "program/ByteStream.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"

namespace {

using laddertest::LineTexts;
using Lines = std::vector<std::string>;

// A project with the ladder program of a diagram, compiled the way the
// compile-all command does it.
class LadderCompileAllTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
        SetMainFrameState(&m_frame);
        m_doc = std::make_unique<CQY700Doc>(nullptr);
        m_frame.m_pDoc = m_doc.get();
    }
    void TearDown() override
    {
        // The document goes before the globals are cleared, the reverse of the order in SetUp.
        m_doc.reset();
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    CLadderProgram& AddLadder(const std::vector<std::string>& rows)
    {
        m_doc->InsertProgramAt(99, "main", kProgramLadder);
        m_doc->RenumberPrograms();
        // back() and the cast rely on position 99 putting the new program last and on its being
        // made as kProgramLadder.
        auto& unit = static_cast<CLadderProgram&>(*m_doc->m_programs.back().pUnit);
        laddertest::PutDiagram(unit, rows);
        return unit;
    }

    platform::SharedLibrary m_lingvar;
    RecordingFrameState m_frame;
    std::unique_ptr<CQY700Doc> m_doc;
};

TEST_F(LadderCompileAllTest, CompilesLadderProgramsAndKeepsTheirNetworks)
{
    CLadderProgram& unit = AddLadder({"X000 | (Y000)", "X001", "X002 [MOV,K1,D0]"});
    EXPECT_EQ(m_doc->CompileAll(), 1);
    EXPECT_EQ(LineTexts(unit), (Lines{"LD X000", "OR X001", "OUT Y000", "LD X002", "MOV K1 D0"}));
    // The link joins rows 0 and 1 into one network; row 2 is the other.
    EXPECT_EQ(unit.m_compiledNetworks.size(), 2u);
    EXPECT_TRUE(unit.m_compileRanges.empty());
}

TEST_F(LadderCompileAllTest, AFailingLadderStopsCompileAllWithItsText)
{
    // A coil tied straight to the rail, with no STL box above it, gives code 21.
    CLadderProgram& unit = AddLadder({"(Y000)"});
    EXPECT_EQ(m_doc->CompileAll(), 0);
    EXPECT_EQ(unit.m_nErrorCode, 21);
    EXPECT_FALSE(m_doc->m_strCompileError.empty());
    EXPECT_EQ(m_doc->m_strCompileError, unit.GetErrorText());
}

TEST_F(LadderCompileAllTest, EditingARebuiltMathNetworkKeepsTheExpression)
{
    // A MATH box as a rebuild from the instruction list lays it out: the
    // expression in the cell text, no record comment.
    CLadderProgram& unit = AddLadder({"X000 [MATH,D10=(D0+D2)*D4]", "X001 (Y001)"});
    ASSERT_EQ(m_doc->CompileAll(), 1);
    unit.m_nCursorRow = 0;
    unit.m_nCursorColumn = 0;
    unit.GetRung(0)->InsertParallelClosedContact({"LDI", "X005"}, "X005", 0, 0, nullptr);
    ASSERT_EQ(m_doc->CompileAll(), 1);
    // LDI X005 now stands where LD X000 stood, with no OR beside it. The expression has to come
    // through the second compile whole.
    EXPECT_EQ(LineTexts(unit), (Lines{"LDI X005", "MATH D10=(D0+D2)*D4", "LD X001", "OUT Y001"}));
}

TEST_F(LadderCompileAllTest, AnEmptyStoredTextGivesNoLineAndTheListSavesAndLoads)
{
    CLadderProgram& unit = AddLadder({"X000 (Y000)"});
    ASSERT_EQ(m_doc->CompileAll(), 1);
    // A network as a damaged file may hold it, read back unchanged.
    auto& texts = unit.m_compiledNetworks[0].texts;
    // Index 1 puts the empty text between LD X000 and OUT Y000. The network is not marked for
    // compiling, so its stored texts are what the next compile writes.
    texts.insert(texts.begin() + 1, std::string());
    ASSERT_EQ(m_doc->CompileAll(), 1);
    EXPECT_EQ(LineTexts(unit), (Lines{"LD X000", "OUT Y000"}));

    m_doc->SelectProgram(0);
    ASSERT_EQ(m_doc->ConvertLadderToIl(), 1);
    ProjectSettings settings;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(m_doc->WriteProject(settings, bytes));
    CQY700Doc reloaded(nullptr);
    CByteReader in(bytes);
    EXPECT_TRUE(reloaded.ReadProject(in, settings)) << reloaded.m_strFileError;
}

}  // namespace
