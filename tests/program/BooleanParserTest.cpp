/*
 * Exercises the shared parser object against the linked Korrib library: whether a statement is
 * valid, how many steps it takes, which code words it becomes, and what those words decode back
 * to. Expected code is written as hex words through Bytes, and Encode returns the parser's output
 * in the same byte form, so the two compare directly. Two pieces of state outlive a test, the
 * restricted-set flag and the main frame state pointer. Tests that change them put them back at
 * the end, or later results would depend on test order.
 */
#include "program/BooleanParser.h"

#include "app/MainFrameState.h"
#include "codec/Korrib.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// "9C05 C00A C000" as the bytes 9C 05 C0 0A C0 00.
std::vector<uint8_t> Bytes(const std::string& words)
{
    std::vector<uint8_t> bytes;
    std::istringstream in(words);
    std::string word;
    // Extraction skips blanks of any width, so the double blanks in longer literals merely set
    // instructions apart.
    while (in >> word) {
        const unsigned value = std::stoul(word, nullptr, 16);
        // High byte first: 9C05 gives 9C, then 05.
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    }
    return bytes;
}

class BooleanParserTest : public ::testing::Test {
protected:
    // A reference to the single instance, not a fresh parser for each test, so whatever a test
    // changes in it or in its library is still there for the next one.
    CBooleanParser& parser = *CBooleanParser::GetInstance();
};

TEST_F(BooleanParserTest, IsOneObjectBoundToTheLinkedLibrary)
{
    ASSERT_NE(CBooleanParser::GetInstance(), nullptr);
    EXPECT_EQ(CBooleanParser::GetInstance(), &parser);
    ASSERT_TRUE(parser.IsLoaded()) << parser.Library().LastError();

    // The flag set through the linked import is the flag the by-name binding
    // reads: one copy of the library, one restricted set.
    using GetFlagFn = int (*)();
    const auto getFlag = parser.Library().Function<GetFlagFn>("GetJQXFlag");
    ASSERT_NE(getFlag, nullptr);
    // Holds only if tests that ran earlier have set the flag back to 0.
    ASSERT_EQ(getFlag(), 0);
    // 5 rather than 1 shows that the value itself is stored, not just on or off.
    EXPECT_EQ(ChangeJQXFlag(5), 1);
    EXPECT_EQ(getFlag(), 5);
    ChangeJQXFlag(0);
    EXPECT_EQ(getFlag(), 0);
}

TEST_F(BooleanParserTest, TransitionsAndEmptyStatements)
{
    // TRAN of SFC takes a step, yet is no instruction.
    EXPECT_EQ(parser.GetStepCount("TRAN"), 1);
    EXPECT_EQ(parser.GetStepCount("  TRAN "), 1);
    EXPECT_FALSE(parser.IsValidStatement("TRAN"));
    EXPECT_FALSE(parser.IsValidStatement(""));
    EXPECT_FALSE(parser.IsValidStatement("   "));
    EXPECT_LE(parser.GetStepCount(""), 0);
    // The marker byte shows that a refused statement leaves the buffer alone; a result of 0 or
    // less by itself would not prove that.
    uint8_t code[8] = {0xAA, 0xAA};
    EXPECT_LE(parser.StatementToCode("", code, sizeof code), 0);
    EXPECT_EQ(code[0], 0xAA);
}

TEST_F(BooleanParserTest, MathStatementsAreNotValidThemselves)
{
    EXPECT_FALSE(parser.IsValidStatement("MATH D10=D0+D2"));
    // An irreducible expression expands to nothing, and nothing takes no steps.
    EXPECT_EQ(parser.GetStepCount("MATH D9=(D4)+D2"), 0);
    // A bare operand leaves an empty part, which does not encode.
    EXPECT_LE(parser.GetStepCount("MATH D0=D1"), 0);
}

TEST_F(BooleanParserTest, ExpansionFollowsTheModelLine)
{
    RecordingFrameState frame;
    SetMainFrameState(&frame);
    std::vector<std::string> parts;
    // The expansion appends to parts and does not clear it, so the three calls leave 4 + 4 + 3
    // entries. The bracketed sum needs a register to hold it between ADD and MUL: D7999 here, D511
    // once m_bJQXModel is set.
    parser.ExpandMathStatement("MATH D10=(D0+D2)*D4", parts);
    frame.m_bJQXModel = 1;
    parser.ExpandMathStatement("MATH D10=(D0+D2)*D4", parts);
    // The pointer must be cleared before the local frame goes out of scope. It also makes the last
    // call run without any frame state, which D2+D3 allows: a single operation writes straight to
    // D1 and needs no register in between.
    SetMainFrameState(nullptr);
    parser.ExpandMathStatement("MATH D1=D2+D3", parts);
    EXPECT_EQ(parts, (std::vector<std::string>{"NOP", "ADD D0 D2 D7999", "MUL D7999 D4 D10", "NOP",
                                               "NOP", "ADD D0 D2 D511", "MUL D511 D4 D10", "NOP",
                                               "NOP", "ADD D2 D3 D1", "NOP"}));
}

TEST_F(BooleanParserTest, DecodesAProgramInstructionByInstruction)
{
    struct Step { const char* statement; int32_t words; };
    const Step steps[] = {
        {"MOV K5 D0", 5},       // 0x0E: the low nibble 4 counts the words that follow
        {"MOVP H1F D0", 5},     // a low nibble of 5 counts as 4
        {"DMOVP K-1 D0", 9},    // and 9 as 8
        {"LD= D0 K5", 5},       // up to the word whose high byte is 0x0C
        {"OUT T5 K10", 3},      // the first word and its continuation words
        {"LD X000", 1},
        {"END", 1},
    };
    const std::vector<uint8_t> code = Bytes(
        "0EC4 9200 C005 9380 C670  0FC5 9200 E01F 9380 C670"
        "  0FC9 920F CFFF 9300 C670 920F CFFF 9380 C672"
        "  9210 C670 9240 C005 0C1A  9C05 C00A C000  2000  9FFF");
    // A byte offset, while DecodeInstruction counts words, hence the doubling below: the first MOV
    // takes 5 words and moves it from 0 to 10.
    size_t at = 0;
    for (const Step& step : steps) {
        std::string text;
        // A wrong length would put every later step at a wrong offset, so the test stops at the
        // first one.
        ASSERT_EQ(parser.DecodeInstruction(code.data() + at, code.size() - at, text), step.words)
            << step.statement;
        EXPECT_EQ(text, step.statement);
        at += 2 * static_cast<size_t>(step.words);
    }
    // The steps add up to 29 words, so the offset has to end at 58 bytes with nothing left over.
    EXPECT_EQ(at, code.size());
}

TEST_F(BooleanParserTest, RefusesCodeThatIsNoWholeInstruction)
{
    struct Case { const char* words; const char* why; };
    const Case cases[] = {
        {"C500", "a continuation word cannot start an instruction"},
        {"C000", "nor can C000"},
        {"0EC4 9200 C005 9380", "0x0E with fewer words than it counts"},
        {"9210 C670 9240 C005", "a comparison without its closing word"},
        {"8800", "a word Korrib does not decode"},
        {"", "no code at all"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> code = Bytes(c.words);
        std::string text = "kept";
        EXPECT_EQ(parser.DecodeInstruction(code.data(), code.size(), text), 0) << c.why;
    }
    // Half a word is no word.
    const uint8_t odd[] = {0x20};
    // 0x20 is the first byte of 2000, LD X000, so the missing second byte is what makes it fail.
    std::string text;
    EXPECT_EQ(parser.DecodeInstruction(odd, sizeof odd, text), 0);
    // A null pointer is refused even when the size claims there are bytes to read.
    EXPECT_EQ(parser.DecodeInstruction(nullptr, 4, text), 0);
}

TEST_F(BooleanParserTest, RefusesComparisonsOfFiftyWordsOrMore)
{
    std::string words = "9210";
    // With the opening 9210 this makes 50 words before the closing 0C1A. The closing word is
    // there, so the refusal comes from the length and not from a missing end.
    for (int i = 0; i < 49; ++i) {
        words += " C670";
    }
    const std::vector<uint8_t> code = Bytes(words + " 0C1A");
    std::string text;
    EXPECT_EQ(parser.DecodeInstruction(code.data(), code.size(), text), 0);
}

} // namespace

namespace {

// Returns the encoded bytes and passes the parser's own result out through the last parameter. A
// result of 0 or less gives an empty vector; testing the sign first keeps a negative code from
// turning into a huge size.
std::vector<uint8_t> Encode(const CBooleanParser& parser, const std::string& statement, int32_t& result)
{
    std::vector<uint8_t> code(256, 0xEE);
    result = parser.StatementToCode(statement, code.data(), code.size());
    code.resize(result > 0 ? 2 * static_cast<size_t>(result) : 0);
    return code;
}

TEST_F(BooleanParserTest, StatementsReachKorribInCommaForm)
{
    // Doubled blanks, a tab and blanks at either end must not change the statement: each spelling
    // gives the single word 2000.
    for (const char* statement : {"LD X0", "LD  X0", "LD\tX0", " LD X0 "}) {
        EXPECT_TRUE(parser.IsValidStatement(statement)) << statement;
        EXPECT_EQ(parser.GetStepCount(statement), 1) << statement;
        int32_t result = 0;
        EXPECT_EQ(Encode(parser, statement, result), Bytes("2000")) << statement;
        EXPECT_EQ(result, 1);
    }
    struct Case { const char* statement; int32_t steps; const char* words; };
    const Case cases[] = {
        {"OUT T5 K10", 3, "9C05 C00A C000"},
        {"ADD D0 D2 D10", 7, "A050 C170 C006 C174 C006 C184 C006"},
        {"END", 1, "9FFF"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(parser.IsValidStatement(c.statement)) << c.statement;
        EXPECT_EQ(parser.GetStepCount(c.statement), c.steps) << c.statement;
        int32_t result = 0;
        EXPECT_EQ(Encode(parser, c.statement, result), Bytes(c.words)) << c.statement;
        EXPECT_EQ(result, c.steps) << c.statement;
    }
}

TEST_F(BooleanParserTest, RefusedStatementsPassKorribsCodeAndWriteNothing)
{
    struct Case { const char* statement; int32_t result; };
    // Both refusal codes come through unchanged: 0 for a known mnemonic with a bad or absent
    // operand (X numbers are octal, so X8 does not exist), -1 for a mnemonic that is not
    // recognised, lower case included.
    for (const Case c : {Case{"LD X8", 0}, Case{"XYZ K1", -1}, Case{"ld x0", -1}, Case{"LD", 0}}) {
        EXPECT_FALSE(parser.IsValidStatement(c.statement)) << c.statement;
        EXPECT_EQ(parser.GetStepCount(c.statement), c.result) << c.statement;
        uint8_t code[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(parser.StatementToCode(c.statement, code, sizeof code), c.result) << c.statement;
        EXPECT_EQ(code[0], 0xEE) << c.statement;
    }
    // A comma form longer than 99 characters is not cut into another statement.
    const std::string tooLong = "ASC ABCDEFGH D0" + std::string(100, ' ') + "X";
    EXPECT_FALSE(parser.IsValidStatement(tooLong));
    EXPECT_LE(parser.GetStepCount(tooLong), 0);
}

TEST_F(BooleanParserTest, CodeThatDoesNotFitIsNotWritten)
{
    // Three words need 6 bytes, so 4 are one word short. The first word would have fitted, yet
    // nothing is written; a buffer of exactly 6 bytes is accepted.
    uint8_t code[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(parser.StatementToCode("OUT T5 K10", code, sizeof code), 0);
    EXPECT_EQ(code[0], 0xEE);
    EXPECT_EQ(parser.StatementToCode("OUT T5 K10", nullptr, 0), 0);
    uint8_t exact[6] = {};
    EXPECT_EQ(parser.StatementToCode("OUT T5 K10", exact, sizeof exact), 3);
}

TEST_F(BooleanParserTest, MathStatementsCountAndEncodeTheirParts)
{
    // A NOP, the ADD and a closing NOP.
    EXPECT_EQ(parser.GetStepCount("MATH D10=D0+D2"), 1 + 7 + 1);
    int32_t result = 0;
    EXPECT_EQ(Encode(parser, "MATH D10=D0+D2", result),
              Bytes("0000 A050 C170 C006 C174 C006 C184 C006 0000"));
    EXPECT_EQ(result, 9);

    // The first part that does not encode gives its code, for steps and code
    // alike; the words before it stay in the buffer.
    EXPECT_EQ(parser.GetStepCount("MATH D10=D0+X8"), 0);
    EXPECT_EQ(parser.GetStepCount("MATH D0=D1"), -2);
    uint8_t code[32];
    std::fill(std::begin(code), std::end(code), 0xEE);
    // The opening NOP is already written as 0000 when the ADD with X8 fails, so bytes 0 and 1 are
    // zero and byte 2 still holds the filler. A failed MATH statement can therefore leave part of
    // its code behind, unlike a single statement.
    EXPECT_EQ(parser.StatementToCode("MATH D10=D0+X8", code, sizeof code), 0);
    EXPECT_EQ(code[0], 0x00);
    EXPECT_EQ(code[1], 0x00);
    EXPECT_EQ(code[2], 0xEE);
    EXPECT_EQ(parser.StatementToCode("MATH D0=D1", code, sizeof code), -2);
    // Parts that together do not fit stop the encoding.
    EXPECT_EQ(parser.StatementToCode("MATH D10=D0+D2", code, 10), 0);
}

TEST_F(BooleanParserTest, RestrictedSetSwitchedThroughTheLinkedImport)
{
    EXPECT_TRUE(parser.IsValidStatement("TRD D0"));
    ChangeJQXFlag(1);
    EXPECT_FALSE(parser.IsValidStatement("TRD D0"));
    EXPECT_EQ(parser.GetStepCount("TRD D0"), -1);
    // The flag belongs to the library, not to the fixture; left at 1 it would make TRD fail in
    // later tests too.
    ChangeJQXFlag(0);
    EXPECT_TRUE(parser.IsValidStatement("TRD D0"));
}

// One look gives what the two questions give, for every kind of answer and
// with the restricted set on and off.
TEST_F(BooleanParserTest, StatementFactsAnswerAsValidityAndStepsApart)
{
    // Validity and steps cannot be derived from one another: TRAN takes 1 step without being
    // valid. TRD D0 is the entry whose answer is known to change with the flag.
    const char* statements[] = {"LD X0",        " LD  X0 ",       "OUT T5 K10", "ADD D0 D2 D10", "END",
                                "LD X8",        "XYZ K1",         "ld x0",      "LD",            "",
                                "   ",          "TRAN",           "  TRAN ",    "TRD D0",        "MATH D10=D0+D2",
                                "MATH D0=D1",   "MATH D10=D0+X8", "P0",         "I100",          "AND>= D0 K5"};
    for (const int flag : {0, 1}) {
        ChangeJQXFlag(flag);
        for (const char* statement : statements) {
            const StatementFacts facts = parser.GetStatementFacts(statement);
            EXPECT_EQ(facts.valid, parser.IsValidStatement(statement)) << statement << " " << flag;
            EXPECT_EQ(facts.steps, parser.GetStepCount(statement)) << statement << " " << flag;
        }
    }
    ChangeJQXFlag(0);
}

TEST_F(BooleanParserTest, EncodedStatementsDecodeBack)
{
    // Operands are spelled the way the decoder writes them. LD X0 encodes to the same word but
    // comes back as LD X000, so it would not match its own text.
    for (const char* statement : {"LD X000", "OUT T5 K10", "ADD D0 D2 D10", "MOV K5 D0", "LD= D0 K5", "END"}) {
        int32_t words = 0;
        const std::vector<uint8_t> code = Encode(parser, statement, words);
        ASSERT_GT(words, 0) << statement;
        std::string text;
        EXPECT_EQ(parser.DecodeInstruction(code.data(), code.size(), text), words) << statement;
        EXPECT_EQ(text, statement);
    }
}

} // namespace
