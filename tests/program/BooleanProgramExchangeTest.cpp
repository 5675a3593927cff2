/*
 * Checks the ways a CBooleanProgram hands its lines out and takes them back: the binary body of
 * Save and Load, the clipboard, and imported text. Body turns a unit into bytes, which reach Load
 * either as written or after deliberate damage, and the loaded unit is compared with its source.
 * Pasted text ends up in m_copyBuffer, while imported text goes straight into m_lines. The fixture
 * points the global frame state at a recorder, through which a paste shows that it marked the
 * project modified.
 */
#include "program/BooleanProgram.h"

#include <gtest/gtest.h>

#include "app/MainFrameState.h"
#include "program/BooleanParser.h"
#include "program/ByteStream.h"
#include "program/CommentStore.h"
#include "program/ProjectFileVersion.h"
#include "program/TextClipboard.h"
#include "tests/support/IlLinePrinter.h"
#include "tests/support/StringClipboard.h"
#include "tests/support/RecordingFrame.h"

namespace {

// Taken from the parser rather than written as a number, so expected lines follow the parser's own
// counts.
int32_t Steps(const std::string& statement)
{
    return CBooleanParser::GetInstance()->GetStepCount(statement);
}

// The error field is 0, so this suits statements the parser accepts; a line expected to be marked,
// such as LD Q9, is spelled out as an IlLine with error 1.
IlLine Instruction(const std::string& text)
{
    return IlLine{Steps(text), kIlInstruction, text, 0};
}

// Comment lines carry the constant kIlCommentSteps, stored as -1, in place of a parser count.
IlLine Comment(int32_t kind, const std::string& text)
{
    return IlLine{kIlCommentSteps, kind, text, 0};
}

// The frame is a member of the fixture, so TearDown clears the global pointer before that member
// is destroyed; otherwise the global would be left pointing at a dead object.
class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { SetMainFrameState(&frame); }
    void TearDown() override { SetMainFrameState(nullptr); }

    // Takes the unit as an argument because some bodies come from a separate unit whose lines are
    // chosen to be refused.
    std::vector<uint8_t> Body(const CBooleanProgram& source) const
    {
        CByteWriter out;
        source.Save(out);
        return out.TakeBytes();
    }

    RecordingFrameState frame;
    CBooleanProgram unit;
};

TEST_F(ExchangeTest, BodyOfTwoLines)
{
    unit.m_lines = {Instruction("LD X000"), Comment(kIlLineComment, "*\xb1\xc3\xc6\xd6")};
    unit.m_nCurLine = 1;
    unit.m_bShowComments = 1;
    const std::vector<uint8_t> bytes = Body(unit);
    // Eight header bytes, then 1008 per line (four for the kind, four for the steps, 1000 for the
    // text), then the four-byte show-comments flag: 8 + 2016 + 4 = 2028.
    ASSERT_EQ(bytes.size(), 8u + 2 * 1008 + 4);
    EXPECT_EQ(bytes[8], 1);          // kind of the first record
    EXPECT_EQ(bytes[12], 1);         // its steps
    EXPECT_EQ(bytes[16], 'L');
    // The second record starts at 8 + 1008 = 1016 and its steps at 1020; -1 is stored as four 0xff
    // bytes, of which the lowest is checked.
    EXPECT_EQ(bytes[8 + 1008 + 4], 0xff);  // steps -1 of the comment

    CBooleanProgram read;
    CByteReader in(bytes);
    ASSERT_TRUE(read.Load(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read.m_lines, unit.m_lines);
    EXPECT_EQ(read.m_nCurLine, 1);
    EXPECT_EQ(read.m_bShowComments, 1);
    EXPECT_EQ(read.m_bHasErrors, 0);
}

TEST_F(ExchangeTest, OlderBodiesHaveNoShowCommentsFlag)
{
    unit.m_lines = {Instruction("LD X000"), Instruction("OUT Y000")};
    unit.m_bShowComments = 1;
    std::vector<uint8_t> bytes = Body(unit);
    // The flag is the last four bytes of the body, so cutting them gives the layout Load expects
    // at version 3.
    bytes.resize(bytes.size() - 4);
    // The scope has to be alive while Load runs: without it, a body with an incomplete flag is
    // refused.
    CProjectFileVersionScope version(3);
    CBooleanProgram read;
    CByteReader in(bytes);
    ASSERT_TRUE(read.Load(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read.m_lines.size(), 2u);
    EXPECT_EQ(read.m_bShowComments, 0);
}

TEST_F(ExchangeTest, InvalidStoredStatementLoadsMarked)
{
    unit.m_lines = {IlLine{7, kIlInstruction, "LD Q9", 0}, Comment(kIlElementComment, ";Q9=x")};
    CBooleanProgram read;
    const std::vector<uint8_t> bytes = Body(unit);
    CByteReader in(bytes);
    ASSERT_TRUE(read.Load(in));
    // The stored 7 steps survive although the statement is invalid; Load adds the error mark to
    // the line and raises m_bHasErrors. The comment line is not judged as a statement and stays
    // unmarked.
    EXPECT_EQ(read.m_lines, (IlLines{IlLine{7, kIlInstruction, "LD Q9", 1}, Comment(kIlElementComment, ";Q9=x")}));
    EXPECT_EQ(read.m_bHasErrors, 1);
}

TEST_F(ExchangeTest, LongTextCutToItsField)
{
    // The text is 1201 bytes, but its field holds 1000 with the closing zero, which leaves 999:
    // the star and 998 letters.
    unit.m_lines = {Comment(kIlLineComment, "*" + std::string(1200, 'a'))};
    CBooleanProgram read;
    const std::vector<uint8_t> bytes = Body(unit);
    CByteReader in(bytes);
    ASSERT_TRUE(read.Load(in));
    EXPECT_EQ(read.m_lines[0].text, "*" + std::string(998, 'a'));
}

TEST_F(ExchangeTest, DamagedBodyLeavesTheUnitAsItWas)
{
    unit.m_lines = {Instruction("LD X000"), Instruction("OUT Y000")};
    const std::vector<uint8_t> good = Body(unit);
    // Overwrites the line count, the first four bytes of the body, lowest byte first, and leaves
    // the records untouched so that count and content disagree.
    auto withCount = [&](int32_t count) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        return bytes;
    };
    // Patches the lowest kind byte of the second record, which begins after the header and one
    // record.
    auto withKind = [&](uint8_t kind) {
        std::vector<uint8_t> bytes = good;
        bytes[8 + 1008] = kind;
        return bytes;
    };
    auto bodyOf = [this](const IlLines& lines) {
        CBooleanProgram stored;
        stored.m_lines = lines;
        return Body(stored);
    };
    const int32_t most = kMostLineSteps;
    // Each line stays within the limit for one line, but the sum passes the limit for a unit. With
    // limits of 100 and 30, say, 100 / 30 + 1 gives 4 lines and 120 steps.
    IlLines pastAnyUnit(kMostUnitSteps / most + 1, IlLine{most, kIlInstruction, "LD X000", 0});
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // Adding 1 to 0x7fffffff would overflow a 32-bit sum, so such a total must be refused before
    // it is formed. withCount(3) asks for 3024 record bytes where 2016 are present. Cutting five
    // bytes takes the flag and the last byte of the second record; cutting one leaves three of the
    // flag's four bytes.
    const Case cases[] = {
        {"no header", {2, 0, 0}},
        {"a line's steps overflow the sum",
         bodyOf({IlLine{0x7fffffff, kIlInstruction, "LD X000", 0}, IlLine{1, kIlInstruction, "OUT Y000", 0}})},
        {"one line past what a ladder numbers", bodyOf({IlLine{0x01000001, kIlInstruction, "LD X000", 0}})},
        {"a line past any statement", bodyOf({IlLine{most + 1, kIlInstruction, "LD X000", 0}})},
        {"negative steps", bodyOf({IlLine{-3, kIlInstruction, "LD X000", 0}})},
        {"a comment with huge steps", bodyOf({IlLine{0x7fffffff, kIlLineComment, "*x", 0}})},
        {"lines past any unit", bodyOf(pastAnyUnit)},
        {"count past the end", withCount(3)},
        {"huge count", withCount(0x7fffffff)},
        {"negative count", withCount(-1)},
        {"cut record", std::vector<uint8_t>(good.begin(), good.end() - 5)},
        {"no flag", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"kind 0", withKind(0)},
        {"kind 5", withKind(5)},
    };
    for (const Case& c : cases) {
        CBooleanProgram read;
        // Values that no body here contains, so a Load that stored part of its result before
        // failing would show.
        read.m_lines = {Instruction("END")};
        read.m_nCurLine = 9;
        CByteReader in(c.bytes);
        EXPECT_FALSE(read.Load(in)) << c.what;
        EXPECT_EQ(read.m_lines, (IlLines{Instruction("END")})) << c.what;
        EXPECT_EQ(read.m_nCurLine, 9) << c.what;
        EXPECT_EQ(read.m_bHasErrors, 0) << c.what;
    }
}

TEST_F(ExchangeTest, TheLimitsOfStepCountsLoad)
{
    // These step counts lie at the edge of what Load accepts: the most for a line, then -2 and 0
    // on statements the parser rejects.
    unit.m_lines = {IlLine{kMostLineSteps, kIlInstruction, "LD X000", 0}, IlLine{-2, kIlInstruction, "LD Q9", 0},
                    IlLine{0, kIlInstruction, "LD Q8", 0}, Comment(kIlLineComment, "*x")};
    CBooleanProgram read;
    const std::vector<uint8_t> bytes = Body(unit);
    CByteReader in(bytes);
    ASSERT_TRUE(read.Load(in));
    // The address past the last line is the sum kMostLineSteps - 2 + 0; the comment's -1 is left
    // out.
    EXPECT_EQ(read.GetStepAddress(4), kMostLineSteps - 2);
}

TEST_F(ExchangeTest, CopyStatementsToClipboard)
{
    unit.m_lines = {Comment(kIlLineComment, "*start"), Instruction("LD X000"),
                    Comment(kIlElementComment, ";X000=go"), Instruction("OUT Y000")};
    StringClipboard clipboard;
    clipboard.content = "before";
    EXPECT_EQ(unit.CopyLinesToClipboard(0, 0, clipboard), 0);  // comments only
    EXPECT_EQ(clipboard.content, "before");
    // Both ends of the range are included. The two comment lines are dropped and each statement is
    // closed with CR LF.
    EXPECT_EQ(unit.CopyLinesToClipboard(0, 3, clipboard), 1);
    EXPECT_EQ(clipboard.content, "LD X000\r\nOUT Y000\r\n");
    clipboard.open = false;
    EXPECT_EQ(unit.CopyLinesToClipboard(1, 1, clipboard), 0);
    // The clipboard is still closed here, yet the bad range throws instead of returning 0, so the
    // range check may not wait for the clipboard. Index 4 equals the line count.
    EXPECT_THROW(unit.CopyLinesToClipboard(3, 4, clipboard), std::out_of_range);
}

TEST_F(ExchangeTest, PasteCanonicalStatementsWithTheirComments)
{
    CCommentStore comments;
    comments.SetComment("X000", "start");
    // The unit is given the address of a local object, so it must not take ownership of the store.
    unit.m_pComments = &comments;
    StringClipboard clipboard;
    clipboard.content = "ld x0\r\nout\t\ty0\r\n";
    EXPECT_EQ(unit.PasteFromClipboard(clipboard), 1);
    EXPECT_EQ(frame.m_bModified, 1);
    // The comment line follows the statement that uses X000. Y000 has no text in the store and so
    // gets no line.
    EXPECT_EQ(unit.m_copyBuffer, (IlLines{Instruction("LD X000"), Comment(kIlElementComment, ";X000=start"),
                                          Instruction("OUT Y000")}));
    EXPECT_TRUE(unit.m_lines.empty());  // PasteLines inserts them
}

TEST_F(ExchangeTest, PasteTakesEveryLine)
{
    struct Case { std::string text; IlLines lines; };
    // An ASC text fills exactly eight characters: HelloWorld is cut to HelloWor, and ab gets six
    // blanks before the one that separates D0. The explicit lengths 21 and 16 keep the zero bytes
    // inside the strings. An unknown statement is still pasted, with 0 steps and error 1.
    const Case cases[] = {
        {"asc HelloWorld d0", {Instruction("ASC HelloWor D0")}},
        {"ASC ab D0\r\n", {Instruction("ASC ab       D0")}},
        // Blank lines are no lines; a zero byte ends the line's text.
        {"ld x0\r\n\r\n \t \r\nout y0", {Instruction("LD X000"), Instruction("OUT Y000")}},
        {" ", {}},
        {std::string("ld x0\0out y1\r\nout y0\0", 21), {Instruction("LD X000"), Instruction("OUT Y000")}},
        {std::string("\0ld x0\r\nld q9\0 x", 16), {IlLine{0, kIlInstruction, "LD Q9", 1}}},
        {"ld q9", {IlLine{0, kIlInstruction, "LD Q9", 1}}},
        {"ld x0\nout y0\n", {Instruction("LD X000"), Instruction("OUT Y000")}},
        {"\r\n", {}},
    };
    for (const Case& c : cases) {
        CBooleanProgram target;
        // Shows that a paste replaces the buffer, even when the text holds no statement and the
        // result is empty.
        target.m_copyBuffer = {Instruction("END")};
        StringClipboard clipboard;
        clipboard.content = c.text;
        EXPECT_EQ(target.PasteFromClipboard(clipboard), 1);
        EXPECT_EQ(target.m_copyBuffer, c.lines) << c.text;
    }
}

TEST_F(ExchangeTest, PasteWithoutClipboardTextKeepsTheCopyBuffer)
{
    unit.m_copyBuffer = {Instruction("END")};
    StringClipboard clipboard;
    clipboard.open = false;
    EXPECT_EQ(unit.PasteFromClipboard(clipboard), 0);
    clipboard.open = true;
    // An open clipboard without text fails like a closed one, whereas a text of one blank succeeds
    // and empties the buffer.
    EXPECT_EQ(unit.PasteFromClipboard(clipboard), 0);
    EXPECT_EQ(unit.m_copyBuffer, (IlLines{Instruction("END")}));
}

TEST_F(ExchangeTest, ImportTextFile)
{
    const std::string fifty = "MOV K10 D0" + std::string(40, ' ');  // blanks count, the trim comes later
    ASSERT_EQ(fifty.size(), 50u);
    struct Case { std::string text; int32_t result; IlLines lines; };
    // A line may have 50 bytes: LD X1 with 46 blanks makes 51 and stops the import, while a line
    // of 60 blanks is skipped as empty. The first refused line ends the work with result 0, and
    // the lines before it stay. Unlike a paste, an import refuses LD Q9 instead of marking it.
    const Case cases[] = {
        {"ld x0\r\nout\ty0\r\n", 1, {Instruction("LD X000"), Instruction("OUT Y000")}},
        {"LD X0\r\nOUT Y0", 1, {Instruction("LD X000"), Instruction("OUT Y000")}},
        {"LD X0\r\nOUT Y0\r\nLD X1" + std::string(46, ' ') + "\r\nEND", 0,
         {Instruction("LD X000"), Instruction("OUT Y000")}},
        {fifty + "\r\n" + fifty, 1, {Instruction("MOV K10 D0"), Instruction("MOV K10 D0")}},
        {"LD X0\r\n*note\r\nEND", 0, {Instruction("LD X000")}},
        {"LD X0\r\n\r\n" + std::string(60, ' ') + "\r\nEND\r\n\r\n", 1, {Instruction("LD X000"), Instruction("END")}},
        {std::string("LD X0\0FOO X1\r\nEND\0\0", 19), 1, {Instruction("LD X000"), Instruction("END")}},
        {"LD X0\r\nFOO X1\r\nEND", 0, {Instruction("LD X000")}},
        {"LD X0\r\nLD Q9\r\nEND", 0, {Instruction("LD X000")}},
        {"P10\r\nEND", 1, {Instruction("P10"), Instruction("END")}},
        {"", 1, {}},
    };
    for (const Case& c : cases) {
        CBooleanProgram imported;
        // The old NOP is gone in each case, failed ones included, so unlike Load a failed import
        // does not keep the former program.
        imported.m_lines = {Instruction("NOP")};
        EXPECT_EQ(imported.ImportText(c.text), c.result) << c.text;
        EXPECT_EQ(imported.m_lines, c.lines) << c.text;
    }
}

}  // namespace
