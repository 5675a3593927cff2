/*
 * Exercises the editing and lookup operations of CBooleanProgram: changing its line list, mapping
 * between lines, display rows, steps and rungs, and keeping comment lines up to date. Many tests
 * fill m_lines directly and then compare the list or an index. Text for InsertLine and ReplaceLine
 * travels through the global g_strLineText, which has to be set before the call. Instructions and
 * comments share one list, so many results depend on which comment kinds belong to an instruction.
 */
#include "program/BooleanProgram.h"

#include <gtest/gtest.h>

#include "app/MainFrameState.h"
#include "program/BooleanParser.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"
#include "program/CommentStore.h"
#include "program/ResourceTexts.h"
#include "tests/support/IlLinePrinter.h"
#include "tests/support/RecordingFrame.h"

namespace {

int32_t Steps(const char* statement)
{
    return CBooleanParser::GetInstance()->GetStepCount(statement);
}

// Steps and error are taken as given, without asking the parser, so a broken line such as BAD with
// 0 steps and error 1 can be set up directly.
IlLine Instruction(const char* text, int32_t steps = 1, int32_t error = 0)
{
    return IlLine{steps, kIlInstruction, text, error};
}

IlLine Comment(int32_t kind, const char* text)
{
    return IlLine{kIlCommentSteps, kind, text, 0};
}

// TearDown also empties g_strLineText, since a global text would otherwise carry over into the
// next test.
class BooleanProgramTest : public ::testing::Test {
protected:
    void SetUp() override { SetMainFrameState(&frame); }
    void TearDown() override
    {
        SetMainFrameState(nullptr);
        g_strLineText.clear();
    }

    // InsertLine has no text parameter and reads the global, so the assignment must come first.
    int32_t Insert(int32_t index, int32_t type, const std::string& text)
    {
        g_strLineText = text;
        return unit.InsertLine(index, type);
    }

    RecordingFrameState frame;
    CBooleanProgram unit;
};

TEST_F(BooleanProgramTest, NewUnit)
{
    EXPECT_TRUE(unit.m_lines.empty());
    EXPECT_EQ(unit.m_bShowComments, 0);
    EXPECT_EQ(unit.m_bHasErrors, 0);
    EXPECT_EQ(unit.m_nCurLine, 0);
    EXPECT_EQ(unit.m_pComments, nullptr);
    // A unit without lines compiles successfully.
    EXPECT_EQ(unit.Compile(), 1);
}

TEST_F(BooleanProgramTest, InsertLineByType)
{
    // kInsertNop ignores the waiting text: LD X000 is set, but NOP is inserted.
    EXPECT_EQ(Insert(0, kInsertNop, "LD X000"), 1);
    EXPECT_EQ(unit.m_lines, (IlLines{Instruction("NOP")}));
    EXPECT_EQ(frame.m_bModified, 1);

    EXPECT_EQ(Insert(1, kIlInstruction, "MOV K10 D0"), 1);      // appends
    EXPECT_EQ(Insert(0, kIlLineComment, "*start"), 1);
    EXPECT_EQ(Insert(3, kIlOutputComment, "<lamp"), 1);
    EXPECT_EQ(Insert(1, kIlElementComment, ";X000=go"), 1);
    // An unknown type still returns 1, so the result alone does not tell the caller that a line
    // was added.
    EXPECT_EQ(Insert(0, 5, "ignored"), 1);                       // no such type
    // The list grows from NOP to NOP, MOV; the line comment then goes in front, the output comment
    // is appended at index 3, and the element comment at index 1 pushes NOP to index 2.
    EXPECT_EQ(unit.m_lines, (IlLines{Comment(kIlLineComment, "*start"),
                                     Comment(kIlElementComment, ";X000=go"), Instruction("NOP"),
                                     Instruction("MOV K10 D0", Steps("MOV K10 D0")),
                                     Comment(kIlOutputComment, "<lamp")}));
    // Five lines exist, so index 5 would append and 6 is the first one out of range.
    EXPECT_THROW(Insert(6, kInsertNop, ""), std::out_of_range);
}

TEST_F(BooleanProgramTest, ReplaceLineKeepsKindAndTakesSteps)
{
    unit.m_lines = {Instruction("LD X000", 1, 1), Comment(kIlLineComment, "*old")};
    unit.m_bHasErrors = 1;
    g_strLineText = "MOV K10 D0";
    unit.ReplaceLine(1);
    // The line stays a line comment although its new text is a statement, and its steps are those
    // of that statement. A caller that wants another kind cannot get it through ReplaceLine.
    EXPECT_EQ(unit.m_lines[1], (IlLine{Steps("MOV K10 D0"), kIlLineComment, "MOV K10 D0", 0}));
    g_strLineText = "LD X001";
    unit.ReplaceLine(0);
    // Replacing the text also drops the line's own error mark.
    EXPECT_EQ(unit.m_lines[0], Instruction("LD X001"));
    EXPECT_EQ(unit.m_bHasErrors, 1);  // not recomputed here
    EXPECT_THROW(unit.ReplaceLine(2), std::out_of_range);
}

TEST_F(BooleanProgramTest, DeleteLinesRecomputesErrors)
{
    unit.m_lines = {Instruction("LD X000"), Instruction("BAD", 0, 1), Instruction("OUT Y000")};
    unit.m_bHasErrors = 1;
    // Both indexes are included, so (1, 1) removes just BAD; no marked line remains and the flag
    // falls.
    unit.DeleteLines(1, 1);
    EXPECT_EQ(unit.m_lines, (IlLines{Instruction("LD X000"), Instruction("OUT Y000")}));
    EXPECT_EQ(unit.m_bHasErrors, 0);

    // DeleteLines can lower the flag but does not raise it: a marked line is present, yet a flag
    // that was 0 stays 0.
    unit.m_lines.push_back(Instruction("BAD", 0, 1));  // flag clear: left clear
    unit.DeleteLines(0, 0);
    EXPECT_EQ(unit.m_bHasErrors, 0);
    // Two lines are left. The first range ends past them, and the second ends before it starts.
    EXPECT_THROW(unit.DeleteLines(1, 2), std::out_of_range);
    EXPECT_THROW(unit.DeleteLines(1, 0), std::out_of_range);
}

TEST_F(BooleanProgramTest, CopyAndPasteLines)
{
    unit.m_lines = {Instruction("LD X000"), Instruction("BAD", 0, 1), Instruction("OUT Y000")};
    unit.CopyLines(0, 1);
    unit.PasteLines(-1);
    unit.PasteLines(1);
    EXPECT_EQ(unit.m_copyBuffer, (IlLines{Instruction("LD X000"), Instruction("BAD", 0, 1)}));
    EXPECT_EQ(unit.m_lines.size(), 7u);
    EXPECT_EQ(unit.m_lines[1].text, "LD X000");
    EXPECT_EQ(unit.m_lines[6].text, "BAD");
    // The flag was never set by hand here; pasting a marked line raised it.
    EXPECT_EQ(unit.m_bHasErrors, 1);
    EXPECT_THROW(unit.CopyLines(6, 7), std::out_of_range);
}

TEST_F(BooleanProgramTest, LineRangeTakesTheCommentsOfItsInstructions)
{
    unit.m_lines = {
        Comment(kIlLineComment, "*first"),     // 0
        Instruction("LD X000"),                // 1 row 0
        Comment(kIlElementComment, ";X000=a"), // 2
        Instruction("OUT Y000"),               // 3 row 1
        Comment(kIlOutputComment, "<lamp"),    // 4
        Comment(kIlLineComment, "*next"),      // 5
        Instruction("END"),                    // 6 row 2
        Comment(kIlOutputComment, "<done"),    // 7
        Comment(kIlElementComment, ";x=y"),    // 8
    };
    struct Case { int32_t row; int32_t rows; int32_t start; int32_t count; };
    for (const Case c : {Case{0, 1, 1, 2}, Case{0, 2, 1, 4}, Case{1, 1, 3, 2}, Case{2, 1, 6, 3},
                         Case{1, 5, 3, 6}, Case{3, 1, 9, 0}}) {
        // GetLineRange takes the row by reference and overwrites it with the first line, so it
        // needs a copy.
        int32_t row = c.row;
        EXPECT_EQ(unit.GetLineRange(row, c.rows), c.count) << c.row << " " << c.rows;
        EXPECT_EQ(row, c.start) << c.row << " " << c.rows;
    }
}

TEST(CommentDisplayRows, WrapsAtSeventyColumns)
{
    struct Case { std::string text; int32_t rows; };
    // 150 bytes fill 70 + 70 + 10, hence three rows. In the last case 68 letters and a double-byte
    // character make 70, and the single byte left over starts no row. In the case before it, the
    // first row takes 71 bytes and two bytes remain for a second. A line break starts a row, and
    // empty text still takes one.
    const Case cases[] = {
        {std::string(150, 'a'), 3},
        {std::string(70, 'a'), 1},
        {std::string(71, 'a'), 1},  // the last byte starts no row
        {std::string(72, 'a'), 2},
        {"a\r\nb", 2},
        {"", 1},
        {std::string(69, 'a') + "\xb0\xa1" + "bc", 2},  // a double-byte character in column 70 fits
        {std::string(68, 'a') + "\xb0\xa1" + "b", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBooleanProgram::CommentDisplayRows(c.text), c.rows) << c.text.size();
}

TEST_F(BooleanProgramTest, RowsToLines)
{
    unit.m_lines = {
        Comment(kIlLineComment, "*short"),                  // 0
        Instruction("LD X000"),                             // 1
        Comment(kIlLineComment, std::string(150, 'a').c_str()),  // 2: three rows
        Instruction("OUT Y000"),                            // 3
        Comment(kIlElementComment, ";Y000=lamp"),           // 4
        Instruction("END"),                                 // 5
    };
    struct Case { int32_t row; int32_t line; };
    // With comments hidden, a row is the position among instructions, and the row after END yields
    // 6, the line count.
    for (const Case c : {Case{0, 1}, Case{1, 3}, Case{2, 5}, Case{3, 6}})
        EXPECT_EQ(unit.RowToLine(c.row), c.line) << "hidden " << c.row;
    unit.m_bShowComments = 1;
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 2}, Case{5, 3},
                         Case{6, 4}, Case{7, 5}})
        EXPECT_EQ(unit.RowToLine(c.row), c.line) << "shown " << c.row;
}

TEST_F(BooleanProgramTest, NextLineAndStepAddress)
{
    unit.m_lines = {Instruction("LD X000"), Comment(kIlElementComment, ";X000=a"),
                    Instruction("MOV K1 D0", 3), Comment(kIlOutputComment, "<out"),
                    Comment(kIlLineComment, "*end"), Instruction("END")};
    // Starts at a value FindNextLine does not give here, so the first check proves that the
    // parameter is written.
    int32_t output = -1;
    EXPECT_EQ(unit.FindNextLine(0, output), 2);
    EXPECT_EQ(output, 0);
    EXPECT_EQ(unit.FindNextLine(2, output), 3);
    EXPECT_EQ(output, 1);
    EXPECT_EQ(unit.FindNextLine(3, output), 4);
    EXPECT_EQ(output, 0);
    EXPECT_EQ(unit.FindNextLine(5, output), 6);
    EXPECT_EQ(output, 0);

    struct Case { int32_t line; int32_t step; };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 4}, Case{5, 4}, Case{6, 5}})
        EXPECT_EQ(unit.GetStepAddress(c.line), c.step) << c.line;
}

TEST_F(BooleanProgramTest, RungMapHoldsOneRangePerNetwork)
{
    // LD X002 does not open a rung, because ORB joins its block to the one before. LDI X003 does,
    // as it follows the outputs.
    unit.m_lines = {Comment(kIlLineComment, "*pump"), Instruction("LD X000"), Instruction("AND X001"),
                    Instruction("LD X002"), Instruction("ORB"), Instruction("OUT Y000"),
                    Instruction("OUT Y001"), Instruction("LDI X003"), Comment(kIlElementComment, ";X003=a"),
                    Instruction("OUT Y002"), Instruction("END")};
    unit.BuildRungMap();
    // The line comment heads its rung; END stands on a rung of its own.
    EXPECT_EQ(unit.m_rungMap, (std::vector<std::pair<int32_t, int32_t>>{{0, 6}, {7, 9}, {10, 10}}));
    // A rebuild starts from nothing, so ranges of deleted lines do not linger.
    unit.m_lines.clear();
    unit.BuildRungMap();
    EXPECT_TRUE(unit.m_rungMap.empty());
}

TEST_F(BooleanProgramTest, RefreshElementComments)
{
    CCommentStore comments;
    // The name is stored as X0 while the statement says X000; the two have to meet for the comment
    // to be found.
    comments.SetComment("X0", "start");
    comments.SetComment("D0", "count");
    unit.m_pComments = &comments;
    unit.m_lines = {Instruction("LD X000"), Comment(kIlElementComment, ";X000=old"),
                    Comment(kIlOutputComment, "<o"), Instruction("MOV K1 D0", 3), Instruction("END")};
    // The old text for X000 is replaced, the missing line for D0 is added after its statement, and
    // the output comment is kept.
    unit.RefreshElementComments();
    const IlLines refreshed{Instruction("LD X000"), Comment(kIlElementComment, ";X000=start"),
                            Comment(kIlOutputComment, "<o"), Instruction("MOV K1 D0", 3),
                            Comment(kIlElementComment, ";D0=count"), Instruction("END")};
    EXPECT_EQ(unit.m_lines, refreshed);
    // A second run must change nothing, or each refresh would pile up further comment lines.
    unit.RefreshElementComments();
    EXPECT_EQ(unit.m_lines, refreshed);
}

TEST_F(BooleanProgramTest, CommentLinesToBig5)
{
    unit.m_lines = {Instruction("LD X000"), Comment(kIlLineComment, "*\xd5\xe2\xba\xba")};
    unit.ConvertCommentsToBig5();
    // The instruction and the leading star keep their bytes. In Big5 the second byte of a
    // character may lie in the ASCII range, as 0x6f and 0x7e do here.
    EXPECT_EQ(unit.m_lines, (IlLines{Instruction("LD X000"), Comment(kIlLineComment, "*\xb3\x6f\xba\x7e")}));
    EXPECT_EQ(CBooleanProgram::FormatCommentLine("X000", "start"), ";X000=start");
}

TEST(FormatCommentTitle, FramesTheElementWithItsTexts)
{
    platform::SharedLibrary lingvar;
    ASSERT_TRUE(lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << lingvar.LastError();
    SetResourceModule(&lingvar);
    // The title comes back in GBK and is converted because the expected literal is UTF-8.
    EXPECT_EQ(platform::GbkToUtf8(CBooleanProgram::FormatCommentTitle("X000")), "元件[X000]注释");
    // The library is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    SetResourceModule(nullptr);
}

}  // namespace
