/*
 * Checks replacing an element in the selected row, in the whole unit and across the project. Each
 * test sends a request with a mode to the view's OnReplace and compares the resulting lines, the
 * prompts or the other units. A replacement is kept where the new statement is valid; otherwise
 * the line stays as it was, and the single-row mode may say why. Undo is checked on the unit the
 * view shows.
 */
#include "IlViewKit.h"

#include "document/FindRequests.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

class IlReplaceTest : public IlViewTest {
protected:
    void Replace(const std::string& find, const std::string& replace, int32_t mode)
    {
        view->OnReplace(ReplaceRequest{1, find, replace}, mode);
    }
};

TEST_F(IlReplaceTest, ReplaceInTheRowWithTheCommentFollowing)
{
    Comments().SetComment("X000", "start");
    LoadStatements({"LD X000", "OUT Y000", "END"});
    // The comment lines are generated from the element comments, and the reload brings them into
    // the view before a row is selected.
    unit->RefreshElementComments();
    view->ReloadProgram();
    Select(0);
    // The lower-case short forms stand for full names: x0 finds X000 and x1 writes X001. The
    // comment is copied to the new element, and the line below the statement follows it.
    Replace("x0", "x1", kReplaceAtHit | kReplaceMovesComment);
    EXPECT_EQ(Comments().GetComment("X001"), "start");
    EXPECT_EQ(Comments().GetComment("X000"), "start") << "the find element keeps its comment";
    EXPECT_EQ(LineTexts(), (Texts{"LD X001", ";X001=start", "OUT Y000", "END"}));
    view->OnUndo();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", ";X000=start", "OUT Y000", "END"}));
}

TEST_F(IlReplaceTest, RefusedRowReplacementsSaySo)
{
    LoadStatements({"MOV D0Z0 D1", "MOV K1 D0", "END"});
    struct Case {
        int32_t row;
        std::string find;
        std::string replace;
        std::string message;
    };
    // All cases run on the same unit, which works because each one must leave the lines untouched.
    // K5 is a constant and no element, D9 does not occur in the row, and X0 cannot be the target
    // of a MOV.
    const Case cases[] = {
        {0, "D0", "D5", ""},  // only an indexed occurrence: the statement stays
        {1, "D0", "K5", "替换内容必须是元件!"},
        {1, "D9", "D5", "没有要查找的元件!"},
        {1, "D0", "X0", "替换后的指令无效!"},
    };
    for (const Case& c : cases) {
        prompts.messages.clear();
        Select(c.row);
        Replace(c.find, c.replace, kReplaceAtHit);
        EXPECT_EQ(prompts.messages, c.message.empty() ? Texts{} : Texts{c.message}) << c.find << " " << c.replace;
        EXPECT_EQ(LineTexts(), (Texts{"MOV D0Z0 D1", "MOV K1 D0", "END"}));
    }
}

TEST_F(IlReplaceTest, ReplaceInTheProjectLeavesInvalidHitsAndSfc)
{
    LoadStatements({"LD X000", "MOV K1 D0", "MOV D0 D10", "END"});
    CQY700Doc& doc = *frame.m_pDoc;
    doc.InsertProgramAt(1, "second", kProgramIl);
    doc.InsertProgramAt(2, "ladder", kProgramLadder);
    doc.RenumberPrograms();
    auto* second = dynamic_cast<CBooleanProgram*>(doc.m_programs[1].pUnit.get());
    second->m_lines = {Instruction("LD M0"), Instruction("MOV D0 D1"), Instruction("ADD D0 K1 K2"),
                       Instruction("END")};
    auto* ladder = dynamic_cast<CLadderProgram*>(doc.m_programs[2].pUnit.get());
    IlLines ladderLines{Instruction("LD M0"), Instruction("OUT M5"), Instruction("LD M1"),
                        Instruction("MOV D0 D3"), Instruction("END")};
    // The ladder unit is made from instructions, so M5 and D0 end up in cells of rungs and the
    // replace has to reach them there.
    CIlToLadderConverter converter;
    converter.m_pLines = &ladderLines;
    converter.m_pTarget = ladder;
    ASSERT_TRUE(converter.Convert());
    // The first unit goes back on screen after the inserts, since the later checks of the lines
    // and the undo are about it.
    doc.SelectProgram(0);
    frame.m_nCurProgram = 0;
    view->ReloadProgram();

    // M5 occurs in the ladder alone, so this replace changes nothing in the unit on screen.
    Replace("M5", "M6", kReplaceInProject);
    Replace("D0", "D200", kReplaceInProject);
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "MOV K1 D200", "MOV D200 D10", "END"}));
    ASSERT_EQ(second->m_lines.size(), 4u);
    EXPECT_EQ(second->m_lines[1].text, "MOV D200 D1");
    // The step count is that of the new text, as the steps of the rows below are added up from it.
    EXPECT_EQ(second->m_lines[1].steps, Steps("MOV D200 D1"));
    // K2 cannot take the sum, so the statement would still be invalid with D200 in it.
    EXPECT_EQ(second->m_lines[2].text, "ADD D0 K1 K2") << "an invalid replacement stays as it was";
    std::vector<std::string> cells;
    for (const auto& rung : ladder->m_rungs)
        for (const auto& cell : rung->m_cells)
            if (!cell.m_strText.empty())
                cells.push_back(cell.m_strText);
    EXPECT_NE(std::find(cells.begin(), cells.end(), "D200"), cells.end());
    EXPECT_NE(std::find(cells.begin(), cells.end(), "M6"), cells.end());
    EXPECT_TRUE(prompts.messages.empty());
    // The unit on screen undoes its own last replace.
    view->OnUndo();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "MOV K1 D0", "MOV D0 D10", "END"}));
}

TEST_F(IlReplaceTest, ReplaceInTheUnitChangesEveryValidRow)
{
    LoadStatements({"LD X000", "OUT X000", "MOV K1 D0", "END"}, false);
    Replace("X000", "Y001", kReplaceInProgram);
    EXPECT_EQ(LineTexts(), (Texts{"LD Y001", "OUT Y001", "MOV K1 D0", "END"}));
    Replace("Y001", "K1", kReplaceInProgram);  // no element: nothing
    EXPECT_EQ(LineTexts(), (Texts{"LD Y001", "OUT Y001", "MOV K1 D0", "END"}));
    // Empty, blank and overlong search texts name no element, so the lines must come through
    // unchanged.
    for (const std::string& text : {std::string(), std::string("  "), std::string(1000, 'X')})
        Replace(text, "D1", kReplaceInProgram);
    EXPECT_EQ(LineTexts(), (Texts{"LD Y001", "OUT Y001", "MOV K1 D0", "END"}));
}

} // namespace
} // namespace iltest
