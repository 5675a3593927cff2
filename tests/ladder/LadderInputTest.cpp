// The instruction input dialog's analysis: what a typed statement becomes.

#include "LadderViewKit.h"

#include "document/ProjectRecords.h"
#include "ladder/LadderInputModel.h"

using namespace laddertest;

namespace {

// The fixture takes its frame and document from LadderViewTest, so the alias table that a model
// reads is the one a test writes into frame.m_pDoc.
class LadderInputTest : public LadderViewTest {
protected:
    // The model gets a pointer to the document's alias list, not a copy. Aliases added later are
    // seen by models that are already built, and the document must outlive the model.
    CLadderInputModel Model(int32_t prefix, const std::string& statement)
    {
        CLadderInputModel model;
        model.m_nPrefix = prefix;
        model.m_strStatement = statement;
        model.m_pAliases = &frame.m_pDoc->m_aliases;
        return model;
    }
};

TEST_F(LadderInputTest, AcceptedStatementsGiveTheirKindTextAndTokens)
{
    struct Case {
        int32_t prefix;
        std::string statement;
        int32_t kind;
        std::string result;
        std::vector<std::string> tokens;
    };
    // A nonzero prefix supplies the mnemonic: 2 turns "m10" into LDI M10 and 5 turns "y1" into OUT
    // Y001. With prefix 0 the text must bring its own. The result is the cell's text, so "out t0
    // k10" gives "T0" and K10 stays in the tokens, while boxes and comparisons leave it empty. A
    // label's token keeps the short form: "i7" gives I007 but the token I7.
    const Case cases[] = {
        {2, "m10", kCellClosedContact, "M10", {"LDI", "M10"}},
        {5, "y1", kCellCoil, "Y001", {"OUT", "Y001"}},
        {0, "i7", kCellPointerLabel, "I007", {"I7"}},
        {0, "p5", kCellPointerLabel, "P5", {"P5"}},
        {0, "ld x7", kCellOpenContact, "X007", {"LD", "X007"}},
        {0, "out t0 k10", kCellCoil, "T0", {"OUT", "T0", "K10"}},
        {0, "MOV k010 d05", kCellBoxHead, "", {"MOV", "K10", "D5"}},
        {0, "ld= d0 k10", kCellCompareHead, "", {"LD=", "D0", "K10"}},
        {0, "end", kCellEnd, "END", {"END"}},
        {0, "fend", kCellStandalone, "FEND", {"FEND"}},
        {0, "anb", kInputKindStack, "", {"ANB"}},
    };
    for (const Case& c : cases) {
        CLadderInputModel model = Model(c.prefix, c.statement);
        ASSERT_TRUE(model.OnOK()) << c.statement << " refused with " << model.m_nMessageCode;
        EXPECT_EQ(model.m_nSymbolKind, c.kind) << c.statement;
        EXPECT_EQ(model.m_strResult, c.result) << c.statement;
        EXPECT_EQ(model.m_tokens, c.tokens) << c.statement;
    }
    CLadderInputModel mov = Model(0, "MOV K10 D0");
    ASSERT_TRUE(mov.OnOK());
    // The mnemonic is not counted as an operand: MOV K10 D0 has three tokens and two operands.
    EXPECT_EQ(mov.m_nOperandCount, 2);
    // The connection follows the LD, OR or AND part of the mnemonic as 0, 1 or 2. A leading D does
    // not change it, so AND<> and DAND> both give 2.
    for (const auto& [statement, connection] : std::vector<std::pair<std::string, int32_t>>{
             {"LD= D0 K1", 0}, {"OR< D0 K1", 1}, {"AND<> D0 K1", 2}, {"DAND> D0 K1", 2}, {"DOR= D0 K1", 1}}) {
        CLadderInputModel compare = Model(0, statement);
        ASSERT_TRUE(compare.OnOK()) << statement;
        EXPECT_EQ(compare.m_nConnection, connection) << statement;
    }
}

TEST_F(LadderInputTest, RefusalsGiveTheirLadderMessage)
{
    // Blank input has its own code, 38, whether empty or made of spaces. P0001 is refused with 27,
    // but p63 with the general 25. X numbers are octal, so X8 does not exist, and a contact such
    // as LD needs an operand.
    const std::pair<std::string, int32_t> cases[] = {
        {"", 38},          {"   ", 38},         {"p63", 25},       {"P0001", 27},
        {"FOO X0", 25},    {"LD", 25},          {"MOV KX D0", 25}, {std::string(201, 'X'), kStrInputTooLong},
        {"LD X8", 25},
    };
    for (const auto& [statement, code] : cases) {
        CLadderInputModel model = Model(0, statement);
        EXPECT_FALSE(model.OnOK()) << statement;
        EXPECT_EQ(model.m_nMessageCode, code) << statement;
    }
}

TEST_F(LadderInputTest, AscKeepsItsTextEightCharactersLong)
{
    // The text operand keeps its case while d0 beside it becomes D0. Ten letters are cut to eight,
    // and "ab" is filled up with six blanks.
    CLadderInputModel cut = Model(0, "ASC abcdefghij d0");
    ASSERT_TRUE(cut.OnOK()) << cut.m_nMessageCode;
    EXPECT_EQ(cut.m_tokens, (std::vector<std::string>{"ASC", "abcdefgh", "D0"}));
    CLadderInputModel padded = Model(0, "ASC ab d0");
    ASSERT_TRUE(padded.OnOK()) << padded.m_nMessageCode;
    EXPECT_EQ(padded.m_tokens, (std::vector<std::string>{"ASC", "ab      ", "D0"}));
}

TEST_F(LadderInputTest, SfcLaddersTakeTransitionsAndNoStepOperands)
{
    // Without the two SFC flags TRAN is refused like an unknown instruction.
    CLadderInputModel plain = Model(0, "TRAN");
    EXPECT_FALSE(plain.OnOK());
    EXPECT_EQ(plain.m_nMessageCode, 25);
    CLadderInputModel transition = Model(0, "tran");
    transition.m_bSfcLadder = true;
    transition.m_bSfcTransition = true;
    ASSERT_TRUE(transition.OnOK());
    EXPECT_EQ(transition.m_nSymbolKind, kCellStandalone);
    EXPECT_EQ(transition.m_strResult, "TRAN");
    // SET itself stays allowed in an SFC ladder: S20 is refused here and M20 accepted below, so
    // the operand decides.
    CLadderInputModel step = Model(0, "SET S20");
    step.m_bSfcLadder = true;
    EXPECT_FALSE(step.OnOK());
    EXPECT_EQ(step.m_nMessageCode, 25);
    CLadderInputModel relay = Model(0, "SET M20");
    relay.m_bSfcLadder = true;
    EXPECT_TRUE(relay.OnOK());
}

TEST_F(LadderInputTest, AliasesBecomeLabelsInAnyCase)
{
    // Neither side's case matters: "START" finds "Start" and becomes P5. An alias typed alone,
    // like "loop", is a pointer label and gives P7.
    frame.m_pDoc->m_aliases = {PLabelAlias{5, "Start"}, PLabelAlias{7, "LOOP"}};
    CLadderInputModel jump = Model(0, "cj START");
    ASSERT_TRUE(jump.OnOK()) << jump.m_nMessageCode;
    EXPECT_EQ(jump.m_tokens, (std::vector<std::string>{"CJ", "P5"}));
    CLadderInputModel label = Model(0, "loop");
    ASSERT_TRUE(label.OnOK()) << label.m_nMessageCode;
    EXPECT_EQ(label.m_nSymbolKind, kCellPointerLabel);
    EXPECT_EQ(label.m_strResult, "P7");
    // Reserved words are never aliases.
    frame.m_pDoc->m_aliases.push_back(PLabelAlias{9, "END"});
    // If the alias won, this would become the label P9 instead of the END cell.
    CLadderInputModel end = Model(0, "END");
    ASSERT_TRUE(end.OnOK());
    EXPECT_EQ(end.m_nSymbolKind, kCellEnd);
}

TEST_F(LadderInputTest, TypedBytesAreCheckedNotTrusted)
{
    // Tabs separate like blanks; GB2312 bytes upper-case nothing and fail.
    CLadderInputModel tab = Model(0, "LD\tx1");
    ASSERT_TRUE(tab.OnOK()) << tab.m_nMessageCode;
    EXPECT_EQ(tab.m_strResult, "X001");
    CLadderInputModel chinese = Model(0, "LD \xB0\xA1");
    EXPECT_FALSE(chinese.OnOK());
    // The string ends in the middle of a two-byte character, so the analysis must refuse it
    // without needing a second byte.
    CLadderInputModel lone = Model(0, "\xB0");
    EXPECT_FALSE(lone.OnOK());
    // X numbers are padded to three digits, D numbers are not, and the index Z1 stays attached to
    // its element.
    EXPECT_EQ(CanonicalElement("x17"), "X017");
    EXPECT_EQ(CanonicalElement("d10z1", nullptr, true), "D10Z1");
}

} // namespace
