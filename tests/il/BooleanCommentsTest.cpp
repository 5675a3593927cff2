/*
 * Checks how the instruction-list view adds, edits, clears and hides comments, which the unit
 * stores as lines among its statements. A test queues the dialog's answers in view->comments
 * before it runs the command, with std::nullopt for a cancel, then compares lines, rows and
 * prompts. Rows and lines differ in number, since a long comment takes several rows and a hidden
 * one none.
 */
#include "IlViewKit.h"

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

TEST_F(IlViewTest, ElementCommentDialogsOneForEachElement)
{
    LoadStatements({"LD X000", "MOV D0 D1", "MOV K1 Z0", "END"});
    Select(0);
    view->comments.push_back("start");
    view->OnElementComment();
    EXPECT_EQ(Utf8(view->commentTitles.back()), "元件[X000]注释");
    EXPECT_EQ(Comments().GetComment("X000"), "start");
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", ";X000=start", "MOV D0 D1", "MOV K1 Z0", "END"}));
    // The new comment line behind LD X000 has pushed MOV D0 D1 from row 1 to row 2.
    Select(2);
    // MOV D0 D1 has two elements, so the dialog opens twice: D0 takes the text, D1 is cancelled
    // and gets no line.
    view->comments = {"zero", std::nullopt};
    view->OnElementComment();
    EXPECT_EQ(Utf8(view->commentTitles.back()), "元件[D1]注释");
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", ";X000=start", "MOV D0 D1", ";D0=zero", "MOV K1 Z0", "END"}));
    // Clearing from the comment row takes the element's lines everywhere.
    Select(3);
    view->comments.push_back("");
    view->OnElementComment();
    EXPECT_EQ(Comments().GetComment("D0"), "");
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", ";X000=start", "MOV D0 D1", "MOV K1 Z0", "END"}));
    // The end row takes no comment.
    Select(view->RowCount() - 1);
    view->OnElementComment();
    EXPECT_EQ(prompts.messages, Texts{"该命令不适用于所选的行!"});
}

TEST_F(IlViewTest, OutputCommentsFollowOutputsOnly)
{
    Comments().SetComment("Y000", "lamp");
    Load({Instruction("LD X000"), Instruction("OUT Y000"), Comment(kIlElementComment, ";Y000=lamp"),
          Instruction("END")});
    Select(1);
    view->comments.push_back("on when started");
    view->OnOutputComment();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000", ";Y000=lamp", "<on when started", "END"}));
    EXPECT_EQ(Row(3), "|<on when started");
    // A second use edits it; undo goes back to the first text.
    Select(1);
    view->comments.push_back("lit");
    view->OnOutputComment();
    // The dialog gets the text without the < mark of the stored line, and finds it although
    // ;Y000=lamp lies between the output and its comment.
    EXPECT_EQ(view->commentTexts.back(), "on when started");
    EXPECT_EQ(unit->m_lines[3].text, "<lit");
    view->OnUndo();
    EXPECT_EQ(unit->m_lines[3].text, "<on when started");
    // Cancel records nothing: undo still reverses the edit before.
    Select(1);
    view->comments.push_back(std::nullopt);
    view->OnOutputComment();
    EXPECT_FALSE(view->IsCommandEnabled(kCmdEditUndo));
    Select(0);
    view->OnOutputComment();
    EXPECT_EQ(prompts.messages, Texts{"所选指令不是输出指令!"});
}

TEST_F(IlViewTest, LineCommentsOnlyOnARungStart)
{
    LoadStatements({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"});
    Select(1);
    view->OnLineComment();
    EXPECT_EQ(prompts.messages, Texts{"该命令不适用于所选的行!"});
    Select(2);
    // With its leading mark the stored comment has 151 characters, shown as 70 + 70 + 11 on rows 2
    // to 4, so LD X001 moves to row 5.
    view->comments.push_back(std::string(150, 'c'));
    view->OnLineComment();
    ASSERT_EQ(unit->m_lines[2].kind, kIlLineComment);
    EXPECT_EQ(view->CellText(2, kIlStepColumn).size(), 70u);
    EXPECT_EQ(view->CellText(3, kIlStepColumn).size(), 70u);
    EXPECT_EQ(view->CellText(4, kIlStepColumn).size(), 11u);
    EXPECT_EQ(Row(5), "2|LD|X001");
    // Emptying it in its dialog deletes it.
    Select(3);
    // Row 3 is the middle part of that comment; Enter there edits the whole comment, so an empty
    // text removes all three rows.
    view->comments.push_back("");
    Key(IlKey::Enter);
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"}));
}

TEST_F(IlViewTest, CommentTextsOverTheirLimitsAreRefused)
{
    struct Case {
        CIlCommentDlgModel::Kind kind;
        std::string text;
        bool accepted;
    };
    // Lengths count bytes: 24 + 2 + 24 = 50 passes for an element and 25 + 2 + 24 = 51 does not,
    // though the pair is one character. A line break passes in a line comment but not in an
    // element comment.
    const Case cases[] = {
        {CIlCommentDlgModel::Kind::Element, std::string(50, 'a'), true},
        {CIlCommentDlgModel::Kind::Element, std::string(51, 'a'), false},
        {CIlCommentDlgModel::Kind::Element, std::string(24, 'a') + "\xB5\xE7" + std::string(24, 'a'), true},
        {CIlCommentDlgModel::Kind::Element, std::string(25, 'a') + "\xB5\xE7" + std::string(24, 'a'), false},
        {CIlCommentDlgModel::Kind::Element, "a\r\nb", false},
        {CIlCommentDlgModel::Kind::Element, "a\x01", false},
        {CIlCommentDlgModel::Kind::Output, std::string(64, 'a'), true},
        {CIlCommentDlgModel::Kind::Output, std::string(65, 'a'), false},
        {CIlCommentDlgModel::Kind::Line, std::string(900, 'a'), true},
        {CIlCommentDlgModel::Kind::Line, std::string(901, 'a'), false},
        {CIlCommentDlgModel::Kind::Line, "a\r\nb", true},
    };
    for (const Case& c : cases) {
        CIlCommentDlgModel model(c.kind);
        model.m_strComment = c.text;
        EXPECT_EQ(model.OnOK(), c.accepted) << c.text.size();
    }
}

TEST_F(IlViewTest, ShowingAndHidingComments)
{
    Comments().SetComment("X000", "start");
    Load({Comment(kIlLineComment, "*rung"), Instruction("LD X000"), Comment(kIlElementComment, ";X000=start"),
          Instruction("OUT Y000"), Comment(kIlOutputComment, "<lamp")});
    Select(3);
    view->OnShowComments();
    // Five lines and the end row made six rows; without the three comments OUT Y000 moves from row
    // 3 to row 1.
    EXPECT_EQ(AllRows(), (Texts{"0|LD|X000", "1|OUT|Y000", "2"}));
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{1}) << "the statement stays selected";
    EXPECT_EQ(unit->m_bShowComments, 0);
    view->OnShowComments();
    EXPECT_EQ(view->RowCount(), 6);
    // All units of the project follow 32845.
    frame.m_pDoc->InsertProgramAt(1, "second", kProgramIl);
    // The unit in view shows its comments again by now, so the command has to leave 0 in every
    // unit, the inserted one included.
    view->OnShowAllComments();
    for (const auto& entry : frame.m_pDoc->m_programs)
        EXPECT_EQ(dynamic_cast<CBooleanProgram&>(*entry.pUnit).m_bShowComments, 0);
}

} // namespace
} // namespace iltest
