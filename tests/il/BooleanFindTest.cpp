/*
 * Checks the searches of the instruction-list view: by statement, by element, by step number, and
 * the list find that starts from the selected row. A search begins at the selection, goes on
 * through the later units of the project and ends at the last one. A hit moves the selection, or
 * the current unit and its cursor; a miss raises a prompt and leaves the old row selected.
 */
#include "IlViewKit.h"

#include "document/FindRequests.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

class IlFindTest : public IlViewTest {
protected:
    // A second instruction-list unit and a ladder unit behind the first.
    void AddUnits()
    {
        CQY700Doc& doc = *frame.m_pDoc;
        doc.InsertProgramAt(1, "second", kProgramIl);
        doc.InsertProgramAt(2, "ladder", kProgramLadder);
        doc.RenumberPrograms();
        // The document owns the units, so this pointer and the ladder one hold only as long as it
        // keeps them.
        second = dynamic_cast<CBooleanProgram*>(doc.m_programs[1].pUnit.get());
        second->m_lines = {Instruction("LD X010"), Instruction("MOV K1 D5"), Instruction("END")};
        ladder = dynamic_cast<CLadderProgram*>(doc.m_programs[2].pUnit.get());
        IlLines ladderLines{Instruction("LD X020"), Instruction("OUT Y020"), Instruction("END")};
        CIlToLadderConverter converter;
        // The converter is given a pointer to the local lines, so they must live until Convert has
        // run.
        converter.m_pLines = &ladderLines;
        converter.m_pTarget = ladder;
        // A failed assertion leaves only this helper; the calling test would still go on.
        ASSERT_TRUE(converter.Convert());
        frame.m_pDoc->SelectProgram(0);
        frame.m_nCurProgram = 0;
    }
    void Find(int32_t option, const std::string& text) { view->OnFindNext(FindRequest{option, text}); }

    CBooleanProgram* second = nullptr;
    CLadderProgram* ladder = nullptr;
};

TEST_F(IlFindTest, StatementSearchComparesOperandsInCanonicalForm)
{
    LoadStatements({"LD X000", "MOV K1 D0", "MOV K2 D1", "END"});
    struct Case {
        std::string text;
        int32_t row;  // -1: not found
    };
    // Operands left out match anything, so MOV K1 finds MOV K1 D0, while a third operand finds
    // nothing. d000 and D0 are the same operand once both are in canonical form.
    const Case cases[] = {
        {"MOV K1", 1}, {"mov k1 d000", 1}, {"MOV K1 D0 D1", -1}, {"MOV", 1}, {"MOV K2", 2}, {"END", 3},
    };
    for (const Case& c : cases) {
        Select(0);
        prompts.messages.clear();
        Find(kFindInstructionDown, c.text);
        if (c.row < 0) {
            EXPECT_EQ(prompts.messages, Texts{"已查找到工程末尾,未找到!"}) << c.text;
            EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{0}) << "the old row again";
        } else {
            EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{c.row}) << c.text;
        }
    }
    Find(kFindInstructionDown, "FOO X0");
    EXPECT_EQ(prompts.messages.back(), "无效指令名称!");
    // K5 is a constant and not an element, so there is nothing to search for.
    Find(kFindElementDown, "K5");
    EXPECT_EQ(prompts.messages.back(), "没有要查找的元件!");
}

TEST_F(IlFindTest, ElementSearchReadsLabelsButNoMnemonic)
{
    LoadStatements({"LD X000", "P5", "CJ P5", "END"});
    Select(0);
    Find(kFindElementDown, "p5");
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{1});
    // The search starts below the selected label on row 1 and so reaches the jump on row 2.
    Find(kFindElementDown, "P5");
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{2});
    Select(0);
    Find(kFindElementDown, "LD");
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(IlFindTest, SearchGoesOnIntoTheNextUnitsWithoutWrapping)
{
    LoadStatements({"LD X000", "OUT Y000", "END"});
    AddUnits();
    view->RefreshRows(0, 0);
    Select(2);
    Find(kFindElementDown, "D5");
    EXPECT_EQ(frame.m_nCurProgram, 1);
    EXPECT_EQ(frame.m_pDoc->GetCurrentIlProgram(), second);

    // From the last unit on: nothing further, no wrap.
    frame.m_pDoc->SelectProgram(0);
    // The hit left unit 1 current, so document, frame and view are all put back to unit 0 first.
    frame.m_nCurProgram = 0;
    view->ReloadProgram();
    Select(1);
    Find(kFindElementDown, "Y020");
    EXPECT_EQ(frame.m_nCurProgram, 2);
    EXPECT_EQ(ladder->m_nCursorRow, 0);
    // The coil stands to the right of its contact X020 on the same row, so its column cannot be 0.
    EXPECT_GT(ladder->m_nCursorColumn, 0);

    frame.m_pDoc->SelectProgram(0);
    frame.m_nCurProgram = 0;
    view->ReloadProgram();
    Select(1);
    prompts.messages.clear();
    // X000 is used only on row 0, above the start, so a search that wrapped would find it.
    Find(kFindElementDown, "X000");
    EXPECT_EQ(prompts.messages, Texts{"已查找到工程末尾,未找到!"});
    EXPECT_EQ(frame.m_nCurProgram, 0);
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{1});
    // From the start the current unit is searched too.
    Find(kFindElementFromStart, "X000");
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{0});
}

TEST_F(IlFindTest, FindTextsOfAnyShapeAreSafe)
{
    LoadStatements({"LD X000", "END"});
    // These texts name no single element or statement; the test asks only that every search
    // returns and that some prompt appeared.
    for (const std::string& text : {std::string(), std::string("   "), std::string(1000, 'D'), std::string("K1 K2")}) {
        Select(0);
        Find(kFindElementDown, text);
        Find(kFindInstructionDown, text);
    }
    EXPECT_FALSE(prompts.messages.empty());
}

TEST_F(IlFindTest, GoToAStep)
{
    LoadStatements({"LD X000", "MOV K1 D0", "OUT Y000", "END"});
    const int32_t mov = Steps("LD X000");
    // The second step lies just past the start of MOV and so leads to OUT Y000; 99999 is beyond
    // the program and leads to the end row.
    view->steps = {mov, mov + 1, 99999, std::nullopt};
    view->OnGoTo();
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{1});
    view->OnGoTo();
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{2}) << "the first row at or after the step";
    view->OnGoTo();
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{view->RowCount() - 1});
    view->OnGoTo();  // cancelled
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{view->RowCount() - 1});
}

TEST_F(IlFindTest, ListFindTakesTheRowsElement)
{
    LoadStatements({"MOV K1 D10", "END"});
    // K1 is passed over as a constant, so the find gets D10; END has no element and gives an empty
    // text.
    Select(0);
    Key(IlKey::Letter, true, 'F');
    Select(1);
    view->RunCommand(kCmdIlListFind);
    EXPECT_EQ(view->listFinds, (Texts{"D10", ""}));
}

} // namespace
} // namespace iltest
