/*
 * Converts one program entry of a document between instruction list, ladder and FBD form, and
 * checks what the entry holds afterwards. A conversion works on the current program, returns 1 or
 * 0, and on success puts a new unit of the other kind into the same entry; the entry keeps its
 * name, and the password data moves to the new unit. On failure the entry keeps its old unit. The
 * tests feed lists in as texts, convert, and compare the texts read back.
 */
#include "DocumentFixture.h"

#include "document/ProgramConversion.h"
#include "fbd/FbdProgram.h"
#include "ladder/LadderCell.h"

namespace {

IlLines Instructions(const std::vector<std::string>& texts)
{
    IlLines lines;
    for (const std::string& text : texts)
        lines.push_back(IlLine{1, kIlInstruction, text, 0});
    return lines;
}

// Takes the texts alone, so the round trips below say nothing about step counts or error flags.
std::vector<std::string> Texts(const CPlcProgram& unit)
{
    std::vector<std::string> texts;
    for (const IlLine& line : unit.m_lines)
        texts.push_back(line.text);
    return texts;
}

class ProgramConversionTest : public DocumentTest {
protected:
    // A new document already has a program at index 0, so "pump" lands at index 1. The password
    // fields are filled in so that a conversion that handed over a blank unit would be noticed.
    void SetUp() override
    {
        DocumentTest::SetUp();
        doc = NewDocument(144);
        doc->OnNewDocument();
        doc->InsertNewProgram(0, "pump", 2);
        doc->SelectProgram(1);
        unit = doc->GetUnit(1);
        unit->m_nPasswordState = 2;
        unit->m_nPasswordFailures = 1;
        unit->m_strPassword = "0A1B2C3D";
    }

    // Exactly the current-unit member of the entry's kind points at its unit.
    void ExpectCurrent(int32_t type) const
    {
        // Fits list and ladder entries only: the FBD pointer has to be null here, so the FBD test
        // checks its pointers itself.
        CPlcProgram* current = doc->GetUnit(doc->m_nCurProgram);
        EXPECT_EQ(doc->m_programs[1].nType, type);
        EXPECT_EQ(doc->m_pCurIl, type == kProgramIl ? current : nullptr);
        EXPECT_EQ(doc->m_pCurLadder, type == kProgramLadder ? current : nullptr);
        EXPECT_EQ(doc->m_pCurSfc, nullptr);
        EXPECT_EQ(doc->m_pCurFbd, nullptr);
    }

    // A successful conversion puts another unit object into the entry, so the password data
    // survives only if the conversion carries it over.
    void ExpectPasswordKept(const CPlcProgram& converted) const
    {
        EXPECT_EQ(converted.m_nPasswordState, 2);
        EXPECT_EQ(converted.m_nPasswordFailures, 1);
        EXPECT_EQ(converted.m_strPassword, "0A1B2C3D");
    }

    std::unique_ptr<CQY700Doc> doc;
    // Borrowed from doc. It is stale once a conversion has succeeded; from then on fetch the unit
    // through the document again.
    CPlcProgram* unit = nullptr;
};

TEST_F(ProgramConversionTest, InstructionListToLadderAndBack)
{
    const std::vector<std::string> program = {"LD X000", "OR X001", "OUT Y000", "LD X002", "MOV K10 D0", "END"};
    unit->m_lines = Instructions(program);
    ASSERT_EQ(doc->ConvertIlToLadder(), 1);
    ExpectCurrent(kProgramLadder);
    CLadderProgram* ladder = doc->GetCurrentLadderProgram();
    ASSERT_NE(ladder, nullptr);
    EXPECT_NE(static_cast<CPlcProgram*>(ladder), unit);
    EXPECT_EQ(ladder->GetRung(0)->GetCell(0)->m_strText, "X000");
    EXPECT_EQ(ladder->GetRung(0)->GetCell(9)->m_nKind, kCellCoil);
    // The ladder unit has its list lines right after the conversion; the test makes no Compile
    // call of its own.
    EXPECT_EQ(Texts(*ladder), program);
    ExpectPasswordKept(*ladder);
    EXPECT_EQ(doc->m_programs[1].strName, "pump");
    EXPECT_EQ(doc->m_programs[1].nOrder, 1);

    ASSERT_EQ(doc->ConvertLadderToIl(), 1);
    ExpectCurrent(kProgramIl);
    EXPECT_EQ(Texts(*doc->GetUnit(1)), program);
    ExpectPasswordKept(*doc->GetUnit(1));
    EXPECT_EQ(doc->m_programs[1].strName, "pump");
}

TEST_F(ProgramConversionTest, AFailedConversionChangesNothing)
{
    // MPP pops a branch point that no MPS has pushed, so no rung can be built from this list.
    unit->m_lines = Instructions({"LD X000", "MPP", "OUT Y000"});
    EXPECT_EQ(doc->ConvertIlToLadder(), 0);
    ExpectCurrent(kProgramIl);
    EXPECT_EQ(doc->GetUnit(1), unit);

    // A ladder unit whose rung lost its contact no longer compiles.
    unit->m_lines = Instructions({"LD X000", "OUT Y000"});
    ASSERT_EQ(doc->ConvertIlToLadder(), 1);
    CLadderProgram* ladder = doc->GetCurrentLadderProgram();
    ladder->GetRung(0)->GetCell(0)->Reset(kCellEmpty);
    // With the compiled networks dropped and row 0 set as the range to compile, the changed rung
    // has to be compiled again. Clearing the document's error text makes sure that the text
    // checked below comes from this attempt.
    ladder->m_compiledNetworks.clear();
    ladder->m_compileRanges = {RowRange{0, 0}};
    doc->m_strCompileError.clear();
    EXPECT_EQ(doc->ConvertLadderToIl(), 0);
    ExpectCurrent(kProgramLadder);
    EXPECT_EQ(doc->GetCurrentLadderProgram(), ladder);
    EXPECT_FALSE(doc->m_strCompileError.empty());
    EXPECT_EQ(doc->m_strCompileError, ladder->GetErrorText());
}

TEST_F(ProgramConversionTest, InstructionListToFbdAndBack)
{
    // A NOP closes a network, so this list makes three: LD, OR, OUT; then LD, MOV; then END. The
    // list is already in the form that the FBD unit's Compile writes, which is why the texts are
    // the same before and after it.
    const std::vector<std::string> program = {"LD X000", "OR X001", "OUT Y000", "NOP", "LD X002",
                                              "MOV K10 D0", "NOP", "END"};
    unit->m_lines = Instructions(program);
    ASSERT_EQ(doc->ConvertIlToFbd(), 1);
    CFBDProgram* fbd = doc->GetCurrentFbdProgram();
    ASSERT_NE(fbd, nullptr);
    EXPECT_EQ(doc->m_programs[1].nType, kProgramFbd);
    EXPECT_EQ(doc->m_pCurIl, nullptr);
    EXPECT_EQ(doc->m_pCurFbd, doc->GetUnit(1));
    ExpectPasswordKept(*fbd);
    EXPECT_EQ(doc->m_programs[1].strName, "pump");
    EXPECT_EQ(fbd->m_networks.size(), 3u);
    EXPECT_EQ(Texts(*fbd), program);
    ASSERT_EQ(fbd->Compile(), 1) << fbd->m_strMessage;
    EXPECT_EQ(Texts(*fbd), program);

    ASSERT_EQ(doc->ConvertCurrentToIl(), 1);
    ExpectCurrent(kProgramIl);
    EXPECT_EQ(Texts(*doc->GetUnit(1)), program);
    ExpectPasswordKept(*doc->GetUnit(1));
}

TEST_F(ProgramConversionTest, AListTheFbdConverterRefusesStays)
{
    // The four lists fail for different reasons: MPP without MPS, ANB without blocks to join, LD
    // on a data register where a bit is wanted, and an unknown instruction. The unit must keep its
    // lines as well as its place.
    for (const std::vector<std::string>& list :
         {std::vector<std::string>{"LD X000", "MPP", "OUT Y000"}, std::vector<std::string>{"ANB"},
          std::vector<std::string>{"LD D0", "OUT Y000"}, std::vector<std::string>{"LD X000", "FROB D0"}}) {
        unit->m_lines = Instructions(list);
        EXPECT_EQ(doc->ConvertIlToFbd(), 0) << list.back();
        ExpectCurrent(kProgramIl);
        EXPECT_EQ(doc->GetUnit(1), unit);
        EXPECT_EQ(Texts(*unit), list);
    }
}

TEST_F(ProgramConversionTest, EachConversionWantsItsOwnKind)
{
    unit->m_lines = Instructions({"LD X000", "OUT Y000"});
    EXPECT_EQ(doc->ConvertLadderToIl(), 0);
    EXPECT_EQ(doc->ConvertCurrentToIl(), 0);
    ExpectCurrent(kProgramIl);
    EXPECT_EQ(doc->GetUnit(1), unit);

    ASSERT_EQ(doc->ConvertIlToLadder(), 1);
    CPlcProgram* ladder = doc->GetUnit(1);
    EXPECT_EQ(doc->ConvertIlToLadder(), 0);
    EXPECT_EQ(doc->GetUnit(1), ladder);

    // The lines as they stand, without compiling.
    ladder->m_lines = Instructions({"LD X007", "OUT Y007"});
    // The rungs still say X000 while the lines say X007. Getting X007 back shows that this
    // conversion copies m_lines and does not look at the rungs.
    ASSERT_EQ(doc->ConvertCurrentToIl(), 1);
    ExpectCurrent(kProgramIl);
    EXPECT_EQ(Texts(*doc->GetUnit(1)), (std::vector<std::string>{"LD X007", "OUT Y007"}));
    ExpectPasswordKept(*doc->GetUnit(1));

    // With no current program there is nothing to convert, and the call has to return 0 instead of
    // indexing the list with -1.
    doc->m_nCurProgram = -1;
    EXPECT_EQ(doc->ConvertIlToLadder(), 0);
}

}  // namespace
