/*
 * Runs edits of the instruction list and checks what undo and redo leave in the unit, then how
 * element comment lines and label aliases are produced. A case loads lines, selects a row, queues
 * the statement the scripted dialog will hand back, runs the edit and compares the line texts
 * after each step. The entry has to be queued before the edit call, because the dialog takes it
 * during that call.
 */
#include "IlViewKit.h"

#include "document/ProjectRecords.h"

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

TEST_F(IlViewTest, UndoOfADeleteRegeneratesElementCommentsAsTheyAreNow)
{
    Comments().SetComment("X000", "start");
    Load({Instruction("LD X000"), Comment(kIlElementComment, ";X000=start"), Instruction("END")});
    Select(0);
    view->OnDeleteLines();
    EXPECT_EQ(LineTexts(), Texts{"END"});
    // The store changes between the delete and the undo, so a saved copy of the comment line would
    // still read "start". Only a line made afresh from the store reads "begin".
    Comments().SetComment("X000", "begin");
    view->OnUndo();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", ";X000=begin", "END"}));
    view->OnRedo();
    EXPECT_EQ(LineTexts(), Texts{"END"});
}

TEST_F(IlViewTest, UndoOfACutEmptiesTheCopyBufferAndRedoFillsIt)
{
    LoadStatements({"LD X000", "OUT Y000", "END"});
    SelectRows(0, 1);
    view->OnCut();
    ASSERT_EQ(unit->m_copyBuffer.size(), 2u);
    EXPECT_EQ(Utf8(view->BuildContextMenu().undoText), "撤销(剪切)");
    view->OnUndo();
    EXPECT_TRUE(unit->m_copyBuffer.empty());
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000", "END"}));
    const IlContextMenu menu = view->BuildContextMenu();
    EXPECT_EQ(Utf8(menu.redoText), "恢复(剪切)");
    // The cut was the only edit, so once it is undone the menu has no undo text and names the cut
    // under redo instead.
    EXPECT_TRUE(menu.undoText.empty());
    view->OnRedo();
    EXPECT_EQ(unit->m_copyBuffer.size(), 2u);
    EXPECT_EQ(LineTexts(), Texts{"END"});
}

TEST_F(IlViewTest, UndoOfAModifyBringsBackOnlyItsOwnOutputComment)
{
    const IlLines lines{Instruction("LD X000"), Instruction("OUT Y000"), Comment(kIlOutputComment, "<motor")};
    Load(lines);
    Select(1);
    view->entries.push_back("MOV K1 D0");
    // The step passed is the length of LD X000, the only instruction ahead of row 1.
    view->EditInstruction(1, 1, Steps("LD X000"), "");
    view->OnUndo();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000", "<motor"}));
    view->OnRedo();
    // An output comment goes with its OUT: replacing the OUT by a MOV drops "<motor", and redo
    // drops it again.
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "MOV K1 D0"}));

    // An OUT to OUT edit after an edit that removed a comment adds none.
    Load(lines);
    Select(1);
    view->entries.push_back("MOV K1 D0");
    view->EditInstruction(1, 1, Steps("LD X000"), "");
    unit->m_lines.push_back(Instruction("OUT Y002"));
    unit->m_lines.push_back(Comment(kIlOutputComment, "<lamp"));
    // The two lines were pushed straight into the unit, so the rows have to be refreshed before
    // row 2 can be selected as OUT Y002.
    view->RefreshRows(0, 0);
    Select(2);
    view->entries.push_back("OUT Y003");
    view->EditInstruction(1, 2, view->GetRowStep(2), "");
    view->OnUndo();
    // "<motor" went with the earlier edit and must not come back here; "<lamp" was never removed
    // and must not appear twice.
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "MOV K1 D0", "OUT Y002", "<lamp"}));
}

TEST_F(IlViewTest, UndoOfAnInsertModeEntryLeavesItsNop)
{
    LoadStatements({"LD X000", "OUT Y000"});
    Key(IlKey::Insert);
    Select(1);
    view->entries.push_back("AND X001");
    view->EditInstruction(1, 1, Steps("LD X000"), "");
    view->OnUndo();
    // In insert mode the entry gets a line of its own ahead of OUT Y000. Undo puts NOP in that
    // line instead of taking it out, so three lines remain.
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "NOP", "OUT Y000"}));
}

TEST_F(IlViewTest, OnlyTheLastEditUndoes)
{
    LoadStatements({"LD X000"});
    Select(1);
    view->entries = {"OUT Y000"};
    view->EditInstruction(0, 1, Steps("LD X000"), "");
    Select(2);
    view->entries = {"END"};
    view->EditInstruction(0, 2, view->GetRowStep(2), "");
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000", "END"}));
    view->OnUndo();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000"}));
    // Two edits were made, yet one undo uses up the history: OUT Y000 stays and only END can be
    // redone.
    EXPECT_FALSE(view->IsCommandEnabled(kCmdEditUndo));
    EXPECT_TRUE(view->IsCommandEnabled(kCmdEditRedo));
    view->OnUndo();  // nothing left
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000"}));
}

TEST_F(IlViewTest, UndoOfAReplaceRestoresTheLinesAsTheyWere)
{
    LoadStatements({"LD X000", "MOV D0 D1"});
    // A copy is needed, since the next line overwrites the original and the undo record holds both
    // states.
    const IlLine before = unit->m_lines[1];
    unit->m_lines[1] = Instruction("MOV D1 D1");
    view->RecordReplaceUndo(1, "D0", "D1", {IlReplacedLine{1, before, unit->m_lines[1]}});
    view->OnUndo();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "MOV D0 D1"}));
    view->OnRedo();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "MOV D1 D1"}));
}

TEST_F(IlViewTest, CommentLinesFollowTheStore)
{
    Comments().SetComment("D0", "zero");
    Comments().SetComment("D1", "one");
    LoadStatements({"MOV D0 D1"});
    unit->RefreshElementComments();
    // Passing the unit's own lines assigns the vector to itself, which changes nothing; the call
    // serves to run the view's initial update on the new comment lines.
    Load(unit->m_lines);
    EXPECT_EQ(LineTexts(), (Texts{"MOV D0 D1", ";D0=zero", ";D1=one"}));
    Comments().SetComment("D1", "");
    // D1 now has an empty comment, so the rebuild leaves only the line of D0.
    EXPECT_EQ(view->RebuildCommentLines(0, 1), 1);
    EXPECT_EQ(LineTexts(), (Texts{"MOV D0 D1", ";D0=zero"}));
    Comments().SetComment("D1", "uno");
    view->RefreshRows(0, 0);
    view->AddElementCommentLines("D1", "uno");
    EXPECT_EQ(LineTexts(), (Texts{"MOV D0 D1", ";D0=zero", ";D1=uno"}));
    EXPECT_EQ(view->CellText(2, kIlOperand1Column), ";D1=uno");
    view->UpdateElementCommentLines("D0", "");
    EXPECT_EQ(LineTexts(), (Texts{"MOV D0 D1", ";D1=uno"}));
    // The element ends at the first '=', so the second one belongs to the comment, and blanks
    // around the line are skipped. Without any '=' the rest of the line is the element.
    EXPECT_EQ(CBooleanViewCore::GetCommentLineElement(" ;D12=x=y "), "D12");
    EXPECT_EQ(CBooleanViewCore::GetCommentLineElement(";D12"), "D12");
}

TEST_F(IlViewTest, LabelAliasesAreTypedAndShown)
{
    // MOTOR is given to labels 5 and 8, and the first match wins: it resolves to P5. The alias END
    // does not displace the statement END, and the lower-case alias "lamp" is not found, so that
    // text comes out as LAMP.
    frame.m_pDoc->m_aliases = {PLabelAlias{5, "MOTOR"}, PLabelAlias{6, "END"}, PLabelAlias{7, ""},
                               PLabelAlias{8, "MOTOR"}, PLabelAlias{9, "lamp"}};
    struct Case {
        std::string typed;
        std::string resolved;
    };
    const Case cases[] = {
        {"call motor", "CALL P5"}, {"CJ MOTOR", "CJ P5"}, {"MOTOR", "P5"},   {"END", "END"},
        {"lamp", "LAMP"},          {"ld x0", "ld x0"},    {"CALL X", "CALL X"},
    };
    for (const Case& c : cases) {
        std::string statement = c.typed;
        view->ResolveLabelAlias(statement);
        EXPECT_EQ(statement, c.resolved) << c.typed;
    }
    std::string shown = "CALL P5";
    view->ApplyLabelAlias(shown);
    EXPECT_EQ(shown, "CALL MOTOR");
    Load({});
    view->entries.push_back("CALL MOTOR");
    view->EditInstruction(0, 0, 0, "");
    // The line stores the label number, while the row below shows the alias in its place.
    EXPECT_EQ(LineTexts(), Texts{"CALL P5"});
    EXPECT_EQ(Row(0), "0|CALL|MOTOR");
}

} // namespace
} // namespace iltest
