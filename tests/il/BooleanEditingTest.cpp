/*
 * Checks how typed statements, line commands and the clipboard change the lines of an
 * instruction-list unit. Answers to the statement dialog are queued in view->entries before the
 * edit starts, with std::nullopt for a cancel, and each test then compares the stored lines, the
 * selection and the prompts. Comment lines belong to the statement before them, so replacing or
 * cutting a statement has to deal with them too.
 */
#include "IlViewKit.h"

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

TEST_F(IlViewTest, EnteredStatementsAreStoredCanonically)
{
    struct Case {
        std::string typed;
        std::string stored;
    };
    // X0 is padded to X000, blanks shrink to one, and letters become capitals except in the ASC
    // text. That text is cut or padded to eight characters: abc gets five blanks, and the sixth is
    // the separator.
    const Case cases[] = {
        {"ld x0", "LD X000"},
        {"  mov   k1   d0 ", "MOV K1 D0"},
        {"ASC ABCDEFGHIJ D0", "ASC ABCDEFGH D0"},
        {"ASC abc D0", "ASC abc      D0"},
        {"P10", "P10"},
    };
    for (const Case& c : cases) {
        Load({});
        view->entries.push_back(c.typed);
        view->EditInstruction(0, 0, 0, "");
        ASSERT_EQ(unit->m_lines.size(), 1u) << c.typed;
        EXPECT_EQ(unit->m_lines[0].text, c.stored);
        EXPECT_EQ(unit->m_lines[0].steps, Steps(c.stored));
        EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{1}) << "the selection goes to the row below";
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(IlViewTest, RefusedStatementsBringTheDialogBack)
{
    // An unknown mnemonic, a stray 1 behind 200 blanks, a control byte, a lead byte without its
    // second half, and 200 letters in a row.
    const std::string refused[] = {
        "FOO X0",
        "LD X0" + std::string(200, ' ') + "1",
        std::string("LD \x01X0"),
        std::string("LD X0\xB5"),
        std::string(200, 'M'),
    };
    for (const std::string& typed : refused) {
        LoadStatements({"LD X000"});
        prompts.messages.clear();
        view->shown.clear();
        // A refused text opens the dialog again, so a second answer is needed; the cancel ends the
        // loop and leaves the line unchanged.
        view->entries = {typed, std::nullopt};
        view->EditInstruction(0, 1, Steps("LD X000"), "");
        EXPECT_EQ(Texts{"LD X000"}, LineTexts()) << typed;
        ASSERT_EQ(prompts.messages.size(), 1u) << typed;
        EXPECT_TRUE(prompts.messages[0] == "无效的指令!" || prompts.messages[0] == "指令格式错误!")
            << prompts.messages[0];
        ASSERT_EQ(view->shown.size(), 2u);
        EXPECT_EQ(view->shown[1], typed);
    }
    // The text comes back as typed, upper-cased where the aliases read it.
    LoadStatements({});
    view->entries = {"foo x0", std::nullopt};
    view->EditInstruction(0, 0, 0, "");
    EXPECT_EQ(view->shown.back(), "foo x0");
}

TEST_F(IlViewTest, TypedLetterOpensTheDialogWithIt)
{
    LoadStatements({"LD X000"});
    // Row 1 is the empty end row, so the dialog starts with the typed letter alone.
    Select(1);
    view->entries.push_back(std::nullopt);
    Key(IlKey::Letter, false, 'o');
    EXPECT_EQ(view->shown, Texts{"o"});
    Select(0);
    view->entries.push_back(std::nullopt);
    Key(IlKey::Enter);
    EXPECT_EQ(view->shown.back(), "LD X000");
}

TEST_F(IlViewTest, ReplacingAnOutputKeepsItsCommentOnlyForAnOutput)
{
    const IlLines lines{Instruction("LD X000"), Instruction("OUT Y000"), Comment(kIlOutputComment, "<motor")};
    Load(lines);
    Select(1);
    view->entries.push_back("OUT Y001");
    view->EditInstruction(1, 1, Steps("LD X000"), "");
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "OUT Y001", "<motor"}));
    Load(lines);
    Select(1);
    // MOV does not count as an output here, so the comment goes with the OUT it described.
    view->entries.push_back("MOV K1 D0");
    view->EditInstruction(1, 1, Steps("LD X000"), "");
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "MOV K1 D0"}));
}

TEST_F(IlViewTest, InsertModePutsTheStatementBeforeTheSelectedOne)
{
    LoadStatements({"LD X000", "OUT Y000"});
    Key(IlKey::Insert);
    EXPECT_EQ(view->m_bInsertMode, 1);
    Select(1);
    view->entries.push_back("AND X001");
    view->EditInstruction(1, 1, Steps("LD X000"), "");
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "AND X001", "OUT Y000"}));
    // The selection stays on OUT Y000, which the insertion moved from row 1 to row 2.
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{2});
}

TEST_F(IlViewTest, InsertAndDeleteLines)
{
    LoadStatements({"LD X000", "OUT Y000"});
    Select(1);
    view->OnInsertLine();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", "NOP", "OUT Y000"}));
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{2});
    // These rows are the new NOP and OUT Y000; the end row then becomes row 1 and shows the steps
    // of LD X000 alone.
    SelectRows(1, 2);
    view->OnDeleteLines();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000"}));
    EXPECT_EQ(view->CellText(1, kIlStepColumn), std::to_string(Steps("LD X000")));
    view->ClearSelection();
    view->OnDeleteLines();
    EXPECT_EQ(prompts.messages, Texts{"请先选择行!"});
}

TEST_F(IlViewTest, CutTakesTheStatementsWithTheirComments)
{
    Comments().SetComment("X000", "start");
    Load({Instruction("LD X000"), Comment(kIlElementComment, ";X000=start"), Instruction("OUT Y000"),
          Comment(kIlOutputComment, "<lamp"), Instruction("END")});
    // The selection stops at OUT Y000, but its comment on row 3 is cut as well. The clipboard gets
    // only the two statements, the copy buffer all four lines.
    SelectRows(0, 2);
    view->OnCut();
    EXPECT_EQ(clipboard.content, "LD X000\r\nOUT Y000\r\n");
    EXPECT_EQ(unit->m_copyBuffer.size(), 4u);
    EXPECT_EQ(LineTexts(), Texts{"END"});
    EXPECT_EQ(Row(0), "0|END");
    // The copy buffer goes back in before the selected row.
    Select(0);
    // With the clipboard emptied the lines can only come from the copy buffer, which brings the
    // comments back; the prompt appears all the same.
    clipboard.content.clear();
    view->OnPaste();
    EXPECT_EQ(LineTexts(), (Texts{"LD X000", ";X000=start", "OUT Y000", "<lamp", "END"}));
    EXPECT_EQ(prompts.messages, Texts{"粘贴失败!"}) << "a clipboard without text";
}

TEST_F(IlViewTest, PasteTakesClipboardLinesWhateverTheyHold)
{
    // The length is 7 + 4 + 2 = 13 bytes, the whole literal without its closing zero.
    const std::string binary("LD X0\r\n\x01\x02\xFF\xFE\r\n", 13);
    std::string large;
    for (int i = 0; i < 20000; ++i)
        large += "LD X0\r\n";
    const std::string longLine = std::string(10000, 'A') + "\r\nOUT Y0";
    for (const std::string& text : {binary, large, longLine}) {
        LoadStatements({"END"});
        prompts.messages.clear();
        clipboard.content = text;
        Select(0);
        view->OnPaste();
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(unit->m_lines.back().text, "END");
        EXPECT_GT(unit->m_lines.size(), 1u);
        // A line that cannot be read may be kept with its error set, so only lines without one
        // must be in stored form.
        for (const IlLine& line : unit->m_lines) {
            if (line.IsInstruction() && line.error == 0) {
                EXPECT_TRUE(line.text == "LD X000" || line.text == "OUT Y000" || line.text == "END") << line.text;
            }
        }
    }
}

TEST_F(IlViewTest, CopyOfNothingSelectedSaysSo)
{
    LoadStatements({"LD X000"});
    Select(1);  // the end row alone
    view->OnCopy();
    EXPECT_EQ(prompts.messages, Texts{"请先选择行!"});
}

} // namespace
} // namespace iltest
