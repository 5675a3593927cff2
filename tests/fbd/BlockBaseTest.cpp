// The block base: defaults, variant table and setters, the block record and
// the operand-flag record.

#include "fbd/blocks/FBDBlock.h"
#include "fbd/blocks/OperationBox.h"
#include "program/ByteStream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

TEST(FbdBlockBase, ConstructorDefaults)
{
    // A plain block, not one of the derived instruction classes, so these are the values a derived
    // class starts from.
    CFBDBlock block;
    EXPECT_EQ(block.m_nTypeId, 70001);
    EXPECT_EQ(block.m_nWidth, 90);
    EXPECT_EQ(block.m_nX, -100);
    EXPECT_EQ(block.m_nY, -100);
    for (int32_t position : kFbdOperandPositions) {
        // Flag 1 marks an operand that is not set yet; loading a statement turns it to 0 for the
        // operands it fills.
        EXPECT_EQ(block.GetOperandFlag(position), 1) << position;
    }
    EXPECT_EQ(block.m_pInput, nullptr);
    EXPECT_EQ(block.m_pInput2, nullptr);
    EXPECT_TRUE(block.m_outputs.empty());
    EXPECT_FALSE(block.HasOutputs());
    EXPECT_TRUE(block.m_strName.empty());
    // (-100, -100) is the answer for a pin the block does not have, not a place on the sheet. ADD
    // gives the same for its missing second input even when it stands at (100, 50).
    EXPECT_EQ(block.GetInputPinPos(), (DrawPoint{-100, -100}));
    // The point equals the "no pin" answer, so comparing coordinates alone would report a hit on a
    // pin that does not exist.
    EXPECT_FALSE(block.HitInputPin({-100, -100}));
}

// The outputs past the two a block holds in place, and the texts a block
// makes only when one is written.
TEST(FbdBlockBase, OutputsAndTextsGrowAsWritten)
{
    CFBDBlock source;
    // Five targets take the list past its two in-place entries; the third push is the one that has
    // to move them.
    std::array<CFBDBlock, 5> targets;
    std::vector<CFBDBlock*> expected;
    for (CFBDBlock& target : targets) {
        source.m_outputs.push_back(&target);
        expected.push_back(&target);
        // Compared after each push, so an entry lost or reordered in the move shows at the step
        // where it happens.
        EXPECT_EQ(source.m_outputs, expected);
    }
    // Removing from the middle of the grown list must close the gap and keep the order: targets 0,
    // 2, 3 and 4 remain.
    source.m_outputs.erase(source.m_outputs.begin() + 1);
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(source.m_outputs, expected);
    // Assigning a shorter list replaces all the old entries, so none of the four may remain behind
    // the new one.
    source.m_outputs = {&targets[4]};
    EXPECT_EQ(source.m_outputs, std::vector<CFBDBlock*>{&targets[4]});

    // Const access, so these reads cannot create a text; an unwritten position still has to read
    // as empty.
    const CFBDBlock& untouched = targets[0];
    EXPECT_EQ(*untouched.OperandText(102), "");
    EXPECT_EQ(untouched.m_strLeftValue[3], "");
    *targets[1].OperandText(2) = "D10";
    *targets[1].MonitorText(101) = "7";
    // Positions from 0 index the left arrays directly and positions from 100 index the right ones
    // less 100, so 101 is right entry 1.
    EXPECT_EQ(targets[1].m_strLeftOperand[2], "D10");
    EXPECT_EQ(targets[1].m_strRightValue[1], "7");
    // Writing to one block must not show in another, as it would if unwritten texts shared one
    // writable empty string.
    EXPECT_EQ(*untouched.OperandText(2), "");
    // Position 4 lies between the left positions 0 to 3 and the right ones from 100, and gives
    // null rather than an empty text. Callers must check before they dereference.
    EXPECT_EQ(targets[1].OperandText(4), nullptr);
}

// The 32-bit form puts a D before the name; the pulse and falling-edge forms put a P or an F
// behind it. Each setter has to compare with the current state first, since a repeated call would
// otherwise make "DDADD" or "DADDPP".
TEST(FbdBlockBase, VariantSettersChangeTheNameOnce)
{
    CFBDBlock block;
    block.m_strName = "ADD";
    block.Set32Bit(true);
    block.Set32Bit(true);
    EXPECT_EQ(block.m_strName, "DADD");
    block.SetPulse(true);
    block.SetPulse(true);
    EXPECT_EQ(block.m_strName, "DADDP");
    block.Set32Bit(false);
    // The name now starts with the A of ADD, so a second clearing must not cut another letter.
    block.Set32Bit(false);
    EXPECT_EQ(block.m_strName, "ADDP");
    block.SetPulse(false);
    EXPECT_EQ(block.m_strName, "ADD");
    block.SetFallingEdge(true);
    EXPECT_EQ(block.m_strName, "ADDF");
    EXPECT_TRUE(block.IsFallingEdge());
    block.SetFallingEdge(false);
    EXPECT_EQ(block.m_strName, "ADD");
    EXPECT_FALSE(block.Is32Bit());
    EXPECT_FALSE(block.IsPulse());
}

// Index 0 asks about m_pInput and index 1 about m_pInput2. Other indices, negative ones included,
// answer false instead of failing.
TEST(FbdBlockBase, HasInputKnowsTwoPins)
{
    CFBDBlock block;
    CFBDBlock source;
    block.m_pInput = &source;
    EXPECT_TRUE(block.HasInput(0));
    EXPECT_FALSE(block.HasInput(1));
    block.m_pInput2 = &source;
    EXPECT_TRUE(block.HasInput(1));
    EXPECT_FALSE(block.HasInput(2));
    EXPECT_FALSE(block.HasInput(-1));
}

TEST(FbdBlockBase, VariantTableRows)
{
    struct Case {
        int32_t typeId;
        BlockVariantRow row;
    };
    // Each row gives the width class and then the pulse-form value. Ids 227 and 231, on either
    // side of comparison ids such as 230, give {0, 0}.
    const Case cases[] = {
        {62, {1, 0}}, {20, {1, 1}}, {134, {2, 1}}, {53, {2, 0}}, {192, {0, 2}}, {5, {0, 0}},
        {0, {0, 1}},  {15, {0, 1}}, {230, {1, 0}}, {227, {0, 0}}, {137, {2, 1}}, {231, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockVariantTable(c.typeId), c.row) << c.typeId;
    }
    CFBDBlock block;
    block.m_nTypeId = 134;
    // Copies the table row of the current type id into the block, so it has to run again after the
    // id changes.
    block.InitVariantFlags();
    EXPECT_EQ(block.m_nWidthClass, 2);
    EXPECT_EQ(block.m_bHasPulseForm, 1);
    block.m_nTypeId = kFbdTypeAnd;
    // Both fields still hold the 2 and 1 of type 134. They are zeroed by hand, so what follows
    // shows that the call sets neither for this type.
    block.m_nWidthClass = 0;
    block.m_bHasPulseForm = 0;
    block.InitVariantFlags();
    EXPECT_EQ(block.m_nWidthClass, 0);
    EXPECT_EQ(block.m_bHasPulseForm, 0);
}

TEST(FbdBlockBase, NoOperandsMeansNoUsage)
{
    CFBDADD add;
    std::vector<OperandUsage> usage;
    add.CollectOperandUsage(usage);
    EXPECT_TRUE(usage.empty());
    NameList named;
    NameList covered;
    add.GetUsedElements(named, covered);
    EXPECT_TRUE(named.empty());
    EXPECT_TRUE(covered.empty());
}

// --- Records ------------------------------------------------------------------------------

class Bytes {
public:
    // Appends the low byte first, so 62 becomes 3E 00 00 00. The cast to unsigned makes the shifts
    // well defined for negative values too: -1 gives four FF bytes.
    Bytes& Int(int32_t v)
    {
        for (int k = 0; k < 4; ++k) {
            m_bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
        }
        return *this;
    }
    // Writes the byte count as a 32-bit integer, then the bytes without a terminator: "ab" is 02
    // 00 00 00 61 62. A zero inside the text is counted and kept.
    Bytes& Text(std::string_view text)
    {
        Int(static_cast<int32_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// The operand flags are a separate record behind the block's own. Loaded reads the two in this
// same order, and swapping them on one side would misread both.
std::vector<uint8_t> Saved(const CFBDBlock& block)
{
    CByteWriter writer;
    block.Save(writer);
    block.SaveOperandFlags(writer);
    return writer.Bytes();
}

// Reads a record as the network does: the type id, then the class's record.
std::unique_ptr<CFBDBlock> Loaded(const std::vector<uint8_t>& bytes, std::size_t* used = nullptr)
{
    CByteReader reader(bytes);
    int32_t typeId = 0;
    if (!reader.ReadInt32(typeId)) {
        return nullptr;
    }
    // The id chooses the class, and the class decides how many flags and operand texts follow, so
    // it must be known before Load can run.
    std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(typeId);
    if (block == nullptr || !block->Load(reader) || !block->LoadOperandFlags(reader)) {
        return nullptr;
    }
    if (used != nullptr) {
        *used = reader.Position();
    }
    return block;
}

TEST(FbdBlockRecord, AddAgainstHandBuiltBytes)
{
    CFBDADD add;
    add.LoadFromStatement("ADD D0 K1 D2");
    add.SetComment("ab");
    add.m_nIndex = 4;
    // Type id, index and two variant flags come first, then name, operands and comment, then seven
    // operand flags. Positions 0, 1 and 100 are filled and so are 0 among the flags.
    const Bytes expected = Bytes()
                               .Int(20)
                               .Int(4)
                               .Int(0)
                               .Int(0)
                               .Text("ADD")
                               .Text("D0")
                               .Text("K1")
                               .Text("D2")
                               .Text("ab")
                               .Int(0)
                               .Int(0)
                               .Int(1)
                               .Int(1)
                               .Int(0)
                               .Int(1)
                               .Int(1);
    EXPECT_EQ(Saved(add), expected.Get());
    std::unique_ptr<CFBDBlock> back = Loaded(expected.Get());
    ASSERT_NE(back, nullptr);
    // Saving the loaded block again compares every stored field at once, including those without a
    // check of their own.
    EXPECT_EQ(Saved(*back), expected.Get());
    EXPECT_EQ(back->GetComment(), "ab");
    EXPECT_EQ(back->m_nIndex, 4);
}

TEST(FbdBlockRecord, ClassIntegersAndTextOrder)
{
    struct Case {
        std::unique_ptr<CFBDBlock> block;
        std::string statement;
        Bytes bytes;
    };
    // The number of flags after the index depends on the class: two for DACOS, one for DABSD, DECO
    // and ANR, none for DSW. Operands do not keep the statement's order either: "DSW X0 Y0 D0 K1"
    // is stored as X0, K1, Y0, D0.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<CFBDABSD>(), "DABSD D0 C0 M0 K4",
                     Bytes().Int(62).Int(0).Int(1).Text("DABSD").Text("D0").Text("C0").Text("K4").Text("M0").Text("")});
    cases.push_back({std::make_unique<CFBDDECO>(), "DECOP D0 M0 K3",
                     Bytes().Int(41).Int(0).Int(1).Text("DECOP").Text("D0").Text("K3").Text("M0").Text("")});
    cases.push_back({std::make_unique<CFBDDSW>(), "DSW X0 Y0 D0 K1",
                     Bytes().Int(72).Int(0).Text("DSW").Text("X0").Text("K1").Text("Y0").Text("D0").Text("")});
    cases.push_back({std::make_unique<CFBDDACOS>(), "DACOSP D0 D2",
                     Bytes().Int(134).Int(0).Int(1).Int(1).Text("DACOSP").Text("D0").Text("D2").Text("")});
    cases.push_back({std::make_unique<CFBDANR>(), "ANRP", Bytes().Int(47).Int(0).Int(1).Text("ANRP").Text("")});
    for (Case& c : cases) {
        c.block->LoadFromStatement(c.statement);
        // Just the block record is written here, so the expected bytes end with the empty comment.
        CByteWriter writer;
        c.block->Save(writer);
        EXPECT_EQ(writer.Bytes(), c.bytes.Get()) << c.statement;
    }
}

TEST(FbdBlockRecord, OperandFlagsInPositionOrder)
{
    CFBDBlock block;
    block.SetAllOperandFlags(0);
    block.SetOperandFlag(2, 1);
    block.SetOperandFlag(101, 1);
    CByteWriter writer;
    block.SaveOperandFlags(writer);
    EXPECT_EQ(writer.Bytes(), Bytes().Int(0).Int(0).Int(1).Int(0).Int(0).Int(1).Int(0).Get());
    // The array in memory is ordered differently from the record: position 2 is entry 1 here but
    // third in the record, and 101 is entry 4 here but sixth there. Copying the array straight out
    // would mix up the flags.
    EXPECT_EQ(block.m_bOperandUnset, (std::array<int32_t, 7>{0, 1, 0, 0, 1, 0, 0}));
}

TEST(FbdBlockRecord, LongTextsAreCutAndFullTextsRoundTrip)
{
    // 99 bytes is the longest text that comes back whole; the reader refuses a count of 100.
    const std::string full(99, 'A');
    CFBDADD add;
    add.SetComment(full);
    add.SetOperand(full, 100);
    std::unique_ptr<CFBDBlock> back = Loaded(Saved(add));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetComment(), full);
    EXPECT_EQ(back->GetOperand(100), full);

    // 98 single bytes and a double-byte character: the character goes whole.
    std::string wide(98, 'B');
    wide += "\xB0\xA1";
    // The comment is 98 + 2 + 1 = 101 bytes. A plain cut at 99 would keep half of the double-byte
    // character, so 98 bytes are stored.
    add.SetComment(wide + "C");
    back = Loaded(Saved(add));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetComment(), std::string(98, 'B'));
}

TEST(FbdBlockRecord, TextTakenUpToItsZero)
{
    // The count covers all six bytes, and all six must be consumed. Stopping at the zero would
    // make the comment's count start at "xy".
    const Bytes bytes = Bytes().Int(47).Int(0).Int(0).Text(std::string("ANR\0xy", 6)).Text("").Int(1).Int(1).Int(1).Int(1).Int(1).Int(1).Int(1);
    std::unique_ptr<CFBDBlock> back = Loaded(bytes.Get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strName, "ANR");
}

TEST(FbdBlockRecord, LoadedDanrKeepsItsDoubleWordForm)
{
    CFBDANR anr;
    anr.LoadFromStatement("DANRP");
    EXPECT_EQ(anr.m_strName, "DANRP");
    std::unique_ptr<CFBDBlock> back = Loaded(Saved(anr));
    ASSERT_NE(back, nullptr);
    // ANR's record has a single flag, which is 1 for ANRP, so the double-word form has to be
    // recovered from the leading D of the stored name.
    EXPECT_EQ(back->m_strName, "DANRP");
    EXPECT_TRUE(back->Is32Bit());
    EXPECT_TRUE(back->IsPulse());
    // Removing the D works after loading just when the 32-bit flag agrees with the name.
    back->Set32Bit(false);
    EXPECT_EQ(back->m_strName, "ANRP");
}

TEST(FbdBlockRecord, BadCountsAndCutRecordsAreRefused)
{
    CFBDADD add;
    add.LoadFromStatement("ADD D0 K1 D2");
    add.SetComment("ab");
    const std::vector<uint8_t> whole = Saved(add);
    // Tries each proper prefix, from no bytes at all to one byte short, so a missing length check
    // in any field shows up with its size.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(Loaded(cut), nullptr) << size;
    }
    // The name's count, right after the type id, index and two flags.
    for (int32_t count : {100, INT32_MAX, -1, INT32_MIN}) {
        std::vector<uint8_t> bad = whole;
        // Counts beyond 99 and negative ones must be refused before they are used as a size;
        // INT32_MAX and INT32_MIN probe for overflow in that check.
        std::memcpy(bad.data() + 16, &count, 4);
        EXPECT_EQ(Loaded(bad), nullptr) << count;
    }
    // A failed load leaves the block as it was.
    CFBDADD target;
    std::vector<uint8_t> bad = whole;
    const int32_t count = 100;
    std::memcpy(bad.data() + 16, &count, 4);
    // Load expects the type id to have been consumed already, so the four bytes that hold it are
    // skipped.
    CByteReader reader(std::span<const uint8_t>(bad).subspan(4));
    EXPECT_FALSE(target.Load(reader));
    EXPECT_EQ(target.m_strName, "ADD");
    EXPECT_EQ(target.GetOperand(0), "??");
}

} // namespace
