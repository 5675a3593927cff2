#include "DocumentFixture.h"

#include "fbd/FbdProgram.h"
#include "program/CommentStore.h"

namespace {

std::vector<std::string> Names(const CQY700Doc& doc)
{
    std::vector<std::string> names;
    for (const ProgramEntry& entry : doc.m_programs)
        names.push_back(entry.strName);
    return names;
}

std::vector<int32_t> Orders(const CQY700Doc& doc)
{
    std::vector<int32_t> orders;
    for (const ProgramEntry& entry : doc.m_programs)
        orders.push_back(entry.nOrder);
    return orders;
}

TEST_F(DocumentTest, MainUnitFromTheFramesModel)
{
    RecordingWindow window;
    auto doc = NewDocument(144, &window);
    EXPECT_EQ(doc->ModelName(), "ZB05-40MT");
    EXPECT_EQ(doc->m_mainUnit.nKind, -1);
    EXPECT_EQ(doc->MainInputCount(), 24);
    EXPECT_EQ(doc->MainOutputCount(), 16);
    EXPECT_EQ(doc->MainFirstInput(), 0);
    EXPECT_EQ(doc->m_nProgramCapacity, 16000);
    EXPECT_EQ(doc->m_nInputEnd, 24);
    EXPECT_EQ(doc->m_nOutputEnd, 16);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"status 1 ZB05-40MT"}));
    EXPECT_EQ(Utf8(doc->m_strFileError), "无法打开文件!");
    EXPECT_NE(doc->GetCommentStore(), nullptr);
    EXPECT_EQ(doc->m_documentTable.size(), 130u);
}

TEST_F(DocumentTest, ModelOutsideTheTableLeavesTheMainUnitEmpty)
{
    auto doc = NewDocument(2);
    EXPECT_EQ(doc->ModelName(), "");
    EXPECT_EQ(doc->MainInputCount(), 0);
    EXPECT_EQ(doc->m_nProgramCapacity, 0);
    EXPECT_EQ(doc->m_nInputEnd, 0);
    EXPECT_EQ(doc->m_nOutputEnd, 0);
}

TEST_F(DocumentTest, LatchedRangeDefaultsByModelLine)
{
    m_frame.m_bJQXModel = 1;
    auto jqx = NewDocument(1);
    EXPECT_EQ(jqx->m_latchRanges,
              (std::vector<std::string>{"500", "1023", "500", "999", "90", "99", "220", "255", "400", "511"}));
    m_frame.m_bJQXModel = 0;
    auto other = NewDocument(0);
    EXPECT_EQ(other->m_latchRanges,
              (std::vector<std::string>{"500", "1023", "500", "1023", "100", "199", "200", "255", "200", "511"}));
}

TEST_F(DocumentTest, NewDocumentHasTheMainProgramCurrent)
{
    auto doc = NewDocument();
    EXPECT_EQ(doc->OnNewDocument(), 1);
    ASSERT_EQ(doc->m_programs.size(), 1u);
    EXPECT_EQ(Utf8(doc->m_programs[0].strName), "主程序");
    EXPECT_EQ(doc->m_programs[0].nType, kProgramIl);
    EXPECT_EQ(doc->m_nCurProgram, 0);
    EXPECT_EQ(doc->GetCurrentIlProgram(), doc->m_programs[0].pUnit.get());
}

TEST_F(DocumentTest, InsertingKeepsOrderNumbersEqualToIndexes)
{
    UsePlainUnitsFor({kProgramFbd});
    auto doc = NewDocument();
    EXPECT_EQ(doc->InsertNewProgram(5, "a", 2), 0);  // an empty list takes it at 0 whatever n is
    EXPECT_EQ(doc->InsertNewProgram(-1, "b", 1), 1);
    EXPECT_EQ(doc->InsertNewProgram(0, "c", 0), 1);  // behind entry 0
    EXPECT_EQ(doc->InsertNewProgram(-1, "d", 3), 3);
    EXPECT_EQ(Names(*doc), (std::vector<std::string>{"a", "c", "b", "d"}));
    EXPECT_EQ(Orders(*doc), (std::vector<int32_t>{0, 1, 2, 3}));
    std::vector<int32_t> kinds;
    for (const ProgramEntry& entry : doc->m_programs)
        kinds.push_back(entry.nType);
    EXPECT_EQ(kinds, (std::vector<int32_t>{kProgramIl, kProgramSfc, kProgramLadder, kProgramFbd}));

    doc->InsertProgramAt(99, "e", kProgramIl);  // past the end appends, without renumbering
    EXPECT_EQ(Names(*doc).back(), "e");
    EXPECT_EQ(doc->m_programs.back().nOrder, 99);
    EXPECT_EQ(doc->m_nCurProgram, -1);
}

TEST_F(DocumentTest, SelectingSetsOnlyThePointerOfTheKind)
{
    UsePlainUnitsFor({kProgramFbd});
    auto doc = NewDocument();
    for (int32_t kind : {kProgramIl, kProgramLadder, kProgramSfc, kProgramFbd})
        doc->InsertProgramAt(kind, "p" + std::to_string(kind), kind);

    doc->SelectProgram(1);
    EXPECT_EQ(doc->m_nCurProgram, 1);
    EXPECT_EQ(doc->m_pCurLadder, doc->GetUnit(1));
    EXPECT_EQ(doc->m_pCurIl, nullptr);
    EXPECT_EQ(doc->GetCurrentLadderProgram(), doc->GetUnit(1));

    doc->SelectProgram(3);
    EXPECT_EQ(doc->m_pCurFbd, doc->GetUnit(3));
    EXPECT_EQ(doc->m_pCurLadder, nullptr);

    // Selecting the current entry again changes nothing; reselecting refreshes.
    doc->m_pCurFbd = nullptr;
    doc->SelectProgram(3);
    EXPECT_EQ(doc->m_pCurFbd, nullptr);
    doc->ReselectProgram(3);
    EXPECT_EQ(doc->m_pCurFbd, doc->GetUnit(3));

    // Outside the list nothing changes.
    for (uint32_t outside : {4u, 100u, static_cast<uint32_t>(-1)}) {
        doc->SelectProgram(outside);
        doc->ReselectProgram(outside);
        doc->SetCurrentIndex(outside);
        EXPECT_EQ(doc->m_nCurProgram, 3);
        EXPECT_EQ(doc->m_pCurFbd, doc->GetUnit(3));
    }
    doc->SetCurrentIndex(0);
    EXPECT_EQ(doc->m_nCurProgram, 0);
    EXPECT_EQ(doc->m_pCurFbd, doc->GetUnit(3));  // the pointers stay
}

TEST_F(DocumentTest, DeletingNeverLeavesACurrentPointerBehind)
{
    auto doc = NewDocument();
    for (const char* name : {"a", "b", "c"})
        doc->InsertProgramAt(99, name, kProgramIl);
    doc->RenumberPrograms();

    doc->SelectProgram(2);
    CPlcProgram* current = doc->m_pCurIl;
    doc->DeleteProgram(0);  // before the current one: it stays current
    EXPECT_EQ(doc->m_nCurProgram, 1);
    EXPECT_EQ(doc->m_pCurIl, current);
    EXPECT_EQ(doc->GetUnit(1), current);
    EXPECT_EQ(Orders(*doc), (std::vector<int32_t>{0, 1}));

    doc->DeleteProgram(1);  // the current one: none is current
    EXPECT_EQ(doc->m_nCurProgram, -1);
    EXPECT_EQ(doc->m_pCurIl, nullptr);
    EXPECT_EQ(Names(*doc), (std::vector<std::string>{"b"}));

    doc->DeleteProgram(5);  // outside the list: nothing
    EXPECT_EQ(doc->m_programs.size(), 1u);
}

TEST_F(DocumentTest, KindWithoutUnitClassGetsNoUnit)
{
    UseNoUnitsFor({kProgramSfc});
    auto doc = NewDocument();
    doc->InsertProgramAt(0, "chart", kProgramSfc);
    ASSERT_EQ(doc->m_programs.size(), 1u);
    EXPECT_EQ(doc->m_programs[0].pUnit, nullptr);
    doc->SelectProgram(0);
    EXPECT_EQ(doc->m_pCurSfc, nullptr);

    // An FBD entry gets its unit, the current FBD program once selected.
    doc->InsertProgramAt(1, "blocks", kProgramFbd);
    ASSERT_NE(doc->m_programs[1].pUnit, nullptr);
    doc->SelectProgram(1);
    EXPECT_EQ(doc->GetCurrentFbdProgram(), doc->GetUnit(1));
}

TEST_F(DocumentTest, CommentDisplayOfEveryUnit)
{
    auto doc = NewDocument();
    doc->InsertProgramAt(0, "list", kProgramIl);
    doc->InsertProgramAt(1, "ladder", kProgramLadder);
    doc->InsertProgramAt(2, "blocks", kProgramFbd);
    const auto& blocks = static_cast<CFBDProgram&>(*doc->GetUnit(2));
    doc->ShowComments(1);
    EXPECT_EQ(blocks.m_bShowComments + blocks.m_bShowNetworkComments + blocks.m_bBlockComments, 3);
    EXPECT_EQ(static_cast<CBooleanProgram&>(*doc->GetUnit(0)).m_bShowComments, 1);
    const auto& ladder = static_cast<CLadderProgram&>(*doc->GetUnit(1));
    EXPECT_EQ(ladder.m_bShowElementComments + ladder.m_bShowOutputComments + ladder.m_bShowLineComments
                  + ladder.m_bShowAllComments,
              4);
    doc->ShowComments(0);
    EXPECT_EQ(static_cast<CBooleanProgram&>(*doc->GetUnit(0)).m_bShowComments, 0);
    EXPECT_EQ(ladder.m_bShowAllComments, 0);
    EXPECT_EQ(blocks.m_bShowComments + blocks.m_bShowNetworkComments + blocks.m_bBlockComments, 0);
}

TEST_F(DocumentTest, FloatInstructionsOlderPlcsLack)
{
    auto doc = NewDocument();
    EXPECT_FALSE(doc->ContainsFloatInstruction({IlLine{1, kIlInstruction, "MOV K1 D0", 0}}));
    EXPECT_TRUE(doc->ContainsFloatInstruction(
        {IlLine{1, kIlInstruction, "LD X000", 0}, IlLine{1, kIlInstruction, "DEMOV E1.5 D0", 0}}));
}

} // namespace
