// Operand checks, find and replace, the elements and element ranges a
// block's operands use.

#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/OperationBox.h"

#include <gtest/gtest.h>

namespace {

// SFTR S D n1 n2, for its paired counts at positions 1 and 2.
constexpr OperationVariant kSftr[] = {{"SFTR", 0, 0, 210}};
// Maps the order of the statement's operands to block positions: in "SFTR X0 M0 K20 K30", X0 goes
// to 0, M0 to 100, K20 to 1 and K30 to 2. Positions from 100 up belong to the right side, so a
// destination written second still lands there.
constexpr int32_t kSftrOrder[] = {0, 100, 1, 2};
constexpr OperationBoxRow kSftrRow{"CFBDSFTR", 34, "SFTR", kSftr, VariantRule::kFirstWord, false, kSftrOrder, {}, 0};

TEST(FbdOperandCheck, ConstantLimits)
{
    // Limits go by value, not notation: H40 is 64 and passes, H41 is 65 and fails. D10 at position
    // 0 is a register, which has no constant to compare.
    CFBDABSD absd;
    EXPECT_FALSE(absd.CheckOperand("K65", 2));
    EXPECT_TRUE(absd.CheckOperand("K64", 2));
    EXPECT_FALSE(absd.CheckOperand("K0", 2));
    EXPECT_TRUE(absd.CheckOperand("H40", 2));
    EXPECT_FALSE(absd.CheckOperand("H41", 2));
    EXPECT_TRUE(absd.CheckOperand("D10", 0));
    // BMOV counts 0 to 512 points; a register is not limited.
    CFBDBMOV bmov;
    EXPECT_TRUE(bmov.CheckOperand("K512", 1));
    EXPECT_FALSE(bmov.CheckOperand("K513", 1));
    EXPECT_TRUE(bmov.CheckOperand("D10", 1));
    CFBDDSW dsw;
    EXPECT_TRUE(dsw.CheckOperand("K2", 1));
    EXPECT_FALSE(dsw.CheckOperand("K3", 1));
    CFBDBON bon;
    // The constant picks a bit of the operand, so its top value follows the width: 15 at 16 bits,
    // 31 once Set32Bit is on.
    EXPECT_FALSE(bon.CheckOperand("K16", 1));
    bon.Set32Bit(true);
    EXPECT_TRUE(bon.CheckOperand("K31", 1));
    EXPECT_FALSE(bon.CheckOperand("K32", 1));
    CFBDADD add;
    EXPECT_FALSE(add.CheckOperand("D0", 101));  // no such operand
}

TEST(FbdOperandCheck, PairedCountsMarkTheirPartner)
{
    COperationBox sftr(kSftrRow);
    sftr.LoadFromStatement("SFTR X0 M0 K20 K30");
    // The text passed in is compared with the stored partner, here n1 = 20 against n2 = 30. The
    // failure is also recorded as a flag on the partner, and a later passing check clears it.
    EXPECT_FALSE(sftr.CheckOperand("K20", 1));
    EXPECT_EQ(sftr.GetOperandFlag(2), 1);
    // CheckOperand only judges its argument. The new n1 has to be stored as well, because the
    // checks at position 2 below compare against 40.
    sftr.SetOperand("K40", 1);
    EXPECT_TRUE(sftr.CheckOperand("K40", 1));
    EXPECT_EQ(sftr.GetOperandFlag(2), 0);
    // Checking the smaller count against the larger one.
    EXPECT_FALSE(sftr.CheckOperand("K50", 2));
    EXPECT_EQ(sftr.GetOperandFlag(1), 1);
    EXPECT_TRUE(sftr.CheckOperand("K10", 2));
    EXPECT_EQ(sftr.GetOperandFlag(1), 0);
    // 1025 is larger than the stored n2 of 30, so the pairing holds; it is the upper limit of the
    // count that rejects it.
    EXPECT_FALSE(sftr.CheckOperand("K1025", 1));
    // An unset partner switches the comparison off. With K30 still stored, K5 would fail as the
    // smaller n1.
    sftr.SetOperand("??", 2);
    EXPECT_TRUE(sftr.CheckOperand("K5", 1));
}

TEST(FbdOperandCheck, FormsAndRanges)
{
    struct Case {
        std::string text;
        bool word;    // at 16 bits
        bool dword;   // at 32 bits
    };
    // Decimal constants are signed, so K32768 needs 32 bits, while HFFFF fits 16 bits as a
    // pattern. X numbers are octal: X370 is 3*64 + 7*8 = 248, and K2X370 ends exactly at 256. An
    // index register may be Z at either width, but V only at 16 bits.
    const Case cases[] = {
        {"D10", true, true},
        {"ABCDEFGHIJKLMNO", false, false},  // 15 characters
        {"K4X370", false, false},           // X370 is 248; 248 + 16 passes 256
        {"K2X370", true, true},
        {"K8M0", false, true},              // eight digits of four bits: 32 bits only
        {"K9M0", false, false},
        {"K0M0", false, false},
        {"H10000", false, true},
        {"HFFFF", true, true},
        {"H", false, false},
        {"K", false, false},
        {"K-", false, false},
        {"K-32768", true, true},
        {"K32768", false, true},
        {"K2147483647", false, true},
        {"K2147483648", false, false},
        {"K" + std::string(40, '9'), false, false},
        {std::string(1000, 'D'), false, false},
        {"D\xB0\xA1", false, false},
        {"\xB0", false, false},
        {"M0", false, false},               // bits come as digit groups
        {"D0Z1", true, true},
        {"D0V1", true, false},
        {"K4M0Z1", true, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        // A new block for each case, since the 32-bit setting made below would otherwise carry
        // into the next case's 16-bit check.
        CFBDADD add;
        EXPECT_EQ(add.CheckOperand(c.text, 0), c.word) << c.text;
        add.Set32Bit(true);
        EXPECT_EQ(add.CheckOperand(c.text, 0), c.dword) << c.text;
    }
}

TEST(FbdOperandCheck, RecheckAndTheEditorsVerdict)
{
    CFBDADD add;
    // 70000 does not fit a signed 16-bit word, so operand 1 fails until the block is switched to
    // 32 bits and checked again.
    add.LoadFromStatement("ADD D0 K70000 D2");
    add.SetOperand("??", 100);
    add.SetOperandFlag(100, 1);
    add.RecheckOperands();
    EXPECT_EQ(add.GetOperandFlag(0), 0);
    EXPECT_EQ(add.GetOperandFlag(1), 1);
    EXPECT_EQ(add.GetOperandFlag(100), 1);  // "??" keeps its flag
    add.Set32Bit(true);
    add.RecheckOperands();
    EXPECT_EQ(add.GetOperandFlag(1), 0);

    CFbdFixedBlockContext context;
    CFbdBlockContextScope scope(context);
    add.ApplyEditorOperandFlag();  // no editor open: nothing
    EXPECT_EQ(add.GetOperandFlag(0), 0);
    context.m_bEditorOpen = true;
    context.m_nEditorPosition = 0;
    context.m_bEditorInvalid = true;
    // D0 is valid in itself and was unflagged; the flag now comes from the context's verdict on
    // the position being edited.
    add.ApplyEditorOperandFlag();
    EXPECT_EQ(add.GetOperandFlag(0), 1);
}

TEST(FbdOperandFind, MatchesAndReplaces)
{
    CFBDADD add;
    add.LoadFromStatement("ADD D10 D1V2 D20");
    // Matching is by whole element: V2 is found inside D1V2, but D1 is not found in D10. Position
    // 2 does not exist on ADD and matches nothing.
    EXPECT_TRUE(add.OperandMatches("D10", 0, false));
    EXPECT_TRUE(add.OperandMatches("V2", 1, false));
    EXPECT_FALSE(add.OperandMatches("D1", 0, false));
    EXPECT_FALSE(add.OperandMatches("D10", 2, false));
    // With the last argument true the instruction name is compared, and the position, here a
    // nonexistent 7, does not matter.
    EXPECT_TRUE(add.OperandMatches("ADD", 7, true));
    // The new element comes before the old one. An empty result means nothing was replaced and the
    // operand is unchanged; replacing D20 by itself below still counts and returns the text.
    EXPECT_EQ(add.ReplaceInOperand(0, "D2", "D1"), "");
    EXPECT_EQ(add.GetOperand(0), "D10");
    EXPECT_EQ(add.ReplaceInOperand(1, "D7", "D1"), "D7V2");
    EXPECT_EQ(add.GetOperand(1), "D7V2");
    EXPECT_EQ(add.ReplaceInOperand(100, "D20", "D20"), "D20");
    EXPECT_EQ(add.ReplaceInOperand(3, "D2", "D1"), "");
    EXPECT_TRUE(OperandContainsElement("X000", "K4X000"));
    EXPECT_FALSE(OperandContainsElement("X00", "K4X000"));
}

TEST(FbdOperandUsage, ElementLists)
{
    CFBDCMP cmp;
    // CMP writes three bits in a row from its destination, so M10 is named and M11 and M12 are
    // covered.
    cmp.LoadFromStatement("CMP D0 K5 M10");
    NameList named;
    NameList covered;
    cmp.GetUsedElements(named, covered);
    EXPECT_EQ(named, (NameList{"D0", "M10"}));
    EXPECT_EQ(covered, (NameList{"M11", "M12"}));

    CFBDADD add;

    // C199 is a 16-bit counter, so a 32-bit operand there also takes C200. C200 itself holds 32
    // bits and covers nothing more. C200 thus appears in both lists.
    add.LoadFromStatement("DADD C199 C200 D0");
    named.clear();
    covered.clear();
    add.GetUsedElements(named, covered);
    EXPECT_EQ(named, (NameList{"C199", "C200", "D0"}));
    EXPECT_EQ(covered, (NameList{"C200", "D1"}));

    // A digit group names its first bit and covers the others.
    CFBDBIN bin;
    bin.LoadFromStatement("BIN K1X004 D5Z1");
    named.clear();
    covered.clear();
    bin.GetUsedElements(named, covered);
    // The names come out sorted, not in operand order: D5 precedes X004 although the digit group
    // was written first.
    EXPECT_EQ(named, (NameList{"D5", "X004", "Z1"}));
    EXPECT_EQ(covered, (NameList{"X005", "X006", "X007"}));

    // DSW covers 4n - 1 inputs after its first and three registers.
    CFBDDSW dsw;
    dsw.LoadFromStatement("DSW X10 Y10 D0 K1");
    named.clear();
    covered.clear();
    dsw.GetUsedElements(named, covered);
    EXPECT_EQ(named, (NameList{"D0", "X010", "Y010"}));
    EXPECT_EQ(covered, (NameList{"X011", "X012", "X013", "Y011", "Y012", "Y013"}));

    // Unset operands add nothing.
    CFBDCMP unset;
    named.clear();
    covered.clear();
    unset.GetUsedElements(named, covered);
    EXPECT_TRUE(named.empty() && covered.empty());
}

TEST(FbdOperandUsage, SecondWordsOfIndexRegisters)
{
    NameList list;
    // Z and V of the same number form one 32-bit pair, so each brings in the other.
    CFBDBlock::AddSecondWords("D10Z3", list);
    EXPECT_EQ(list, (NameList{"D11", "V3"}));
    list.clear();
    CFBDBlock::AddSecondWords("V4", list);
    EXPECT_EQ(list, (NameList{"Z4"}));
    list.clear();
    CFBDBlock::AddSecondWords("C200", list);
    EXPECT_TRUE(list.empty());
}

TEST(FbdOperandUsage, Ranges)
{
    using U = std::vector<OperandUsage>;
    struct Case {
        std::string text;
        int32_t width;
        U usage;
    };
    // Each expected entry gives a first element, the width of one element (0 for a bit) and a
    // count. A 32-bit D4 is two 16-bit words, C200 is one 32-bit element, and K4M0 is 16 bits.
    // Constants add only their index register, and an indexed element also adds its full text.
    const Case cases[] = {
        {"D10Z1", 16, {{"D10", 16, 1}, {"Z1", 16, 1}, {"D10Z1", 16, 1}}},
        {"D10Z1", 32, {{"D10", 16, 2}, {"Z1", 32, 1}, {"D10Z1", 32, 1}}},
        {"C200Z1", 32, {{"C200", 32, 1}, {"Z1", 32, 1}, {"C200Z1", 32, 1}}},
        {"M5", 32, {{"M5", 0, 1}}},
        {"D4", 32, {{"D4", 16, 2}}},
        {"T3", 0, {{"T3", 0, 1}}},
        {"T3", 32, {{"T3", 16, 2}}},
        {"C199", 32, {{"C199", 16, 2}}},
        {"C200", 32, {{"C200", 32, 1}}},
        {"C5", 16, {{"C5", 16, 1}}},
        {"V2", 16, {{"V2", 16, 1}}},
        {"Z2", 16, {{"Z2", 16, 1}, {"Z2", 32, 1}, {"V2", 16, 1}}},
        {"K4M0", 16, {{"M0", 0, 16}}},
        {"K4M0Z1", 32, {{"M0", 0, 16}, {"Z1", 16, 1}, {"V1", 16, 1}, {"K4M0Z1", 32, 1}}},
        {"K10Z2", 16, {{"Z2", 16, 1}}},
        {"K10Z2", 32, {{"Z2", 16, 1}, {"V2", 16, 1}}},
        {"K10", 16, {}},
        {"H10", 16, {}},
        {"", 16, {}},
    };
    CFBDADD add;
    for (const Case& c : cases) {
        U usage;
        add.AddOperandUsage(usage, c.text, c.width);
        EXPECT_EQ(usage, c.usage) << c.text << " " << c.width;
    }
    CFBDADD loaded;
    // The D prefix makes the operands 32 bits wide, giving two words each for D0 and D2; K1
    // contributes nothing.
    loaded.LoadFromStatement("DADD D0 K1 D2");
    U usage;
    loaded.CollectOperandUsage(usage);
    EXPECT_EQ(usage, (U{{"D0", 16, 2}, {"D2", 16, 2}}));
}

TEST(FbdOperandText, CommentToTraditional)
{
    CFBDADD add;
    add.SetComment("\xB7\xA2");  // 发 in GBK
    add.ConvertCommentToTraditional();
    EXPECT_EQ(add.GetComment(), "\xB5\x6F");  // 發 in Big5
}

} // namespace
