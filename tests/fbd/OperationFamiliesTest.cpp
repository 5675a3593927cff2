// The boxes of the families beyond the common row: records, statement
// orders and codes the Parts name, the hooks (decimal and real values, the
// widths their operands count at, the W/D names, the interrupt action
// point), and damaged records and statements.

#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/OperationBox.h"
#include "program/ByteStream.h"
#include "program/InstructionTables.h"
#include "tests/fbd/SimulatedValues.h"
#include "tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds instruction boxes from statement texts or record bytes and compares what they hold,
// store, show and count with literal expectations. Statements go in through the block factory or
// LoadFromStatement; records pass through a byte writer and reader, and the type id has to be read
// off before a box loads the rest. The value tests share one fixture whose frame simulates over
// registers filled beforehand, and painting a box is what brings its values up to date. Two of the
// closing tests walk the whole operation table, so a new row there is tested without a change
// here.
std::vector<uint8_t> Record(const CFBDBlock& block)
{
    CByteWriter writer;
    block.Save(writer);
    return writer.Bytes();
}

// Asks about position 0 alone. The code starts as kNoOperandCode, so a box that gives no key for
// its flags is told apart from one that answers with code 0.
int32_t CodeOf(const CFBDBlock& block)
{
    int32_t code = CFBDBlock::kNoOperandCode;
    int32_t number = 0;
    block.GetOperandSpec(code, number, 0);
    return code;
}

// The texts of a record after its integers, as the record holds them.
std::vector<std::string> RecordTexts(const std::vector<uint8_t>& record, std::size_t ints)
{
    CByteReader reader(record);
    int32_t skip = 0;
    // The caller counts the type id and the index too: 4 for DEADDP, which stores two flags after
    // them, and 2 for a box without further integers.
    for (std::size_t k = 0; k < ints; ++k) {
        EXPECT_TRUE(reader.ReadInt32(skip));
    }
    std::vector<std::string> texts;
    std::string text;
    // The end is tested before each read, so a whole record finishes without a failed read. An
    // empty text is still a text and is kept, which is why the expected lists end in one.
    while (!reader.AtEnd() && CFBDBlock::ReadRecordText(reader, text)) {
        texts.push_back(text);
    }
    return texts;
}

TEST(FbdOperationFamilies, DeaddpRecordBytes)
{
    std::unique_ptr<CFBDBlock> block = CreateBlockForStatement("DEADDP D0 K5 D10");
    ASSERT_NE(block, nullptr);
    const std::vector<uint8_t> record = Record(*block);
    // Four integers take 16 bytes. The five texts each have a 4-byte count before their
    // characters: 20 + 6 + 2 + 2 + 3 + 0 = 33, together 49.
    ASSERT_EQ(record.size(), 49u);
    // Little-endian integers: type id 120, index 0, then two flags that are both 1 for the D and
    // the P of the name.
    const std::vector<uint8_t> ints = {0x78, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(std::equal(ints.begin(), ints.end(), record.begin()));
    EXPECT_EQ(RecordTexts(record, 4), (std::vector<std::string>{"DEADDP", "D0", "K5", "D10", ""}));
    EXPECT_EQ(CodeOf(*block), 314);
}

TEST(FbdOperationFamilies, RecordsKeepPositionOrder)
{
    struct Case {
        std::string statement;
        std::size_t ints;  // with the type id and index
        std::vector<std::string> texts;
    };
    // Texts are stored by position, the left ones from 0 up and then the right ones from 100 up,
    // whatever the statement's order. TTMR D10 K2 has D10 at 100 and K2 at 0, so K2 is stored
    // first.
    const Case cases[] = {
        {"HEXP D0 D100 K4", 3, {"HEXP", "D0", "K4", "D100", ""}},
        {"MBUS D10 K4 D20 K4 K1", 2, {"MBUS", "D10", "K4", "K1", "D20", "K4", ""}},
        {"TTMR D10 K2", 2, {"TTMR", "K2", "D10", ""}},
        {"DEBCDP D0 D10", 2, {"DEBCDP", "D0", "D10", ""}},
        {"INT D0 D10", 2, {"INT", "D0", "D10", ""}},
        {"WSFLP D0 D100 K16 K4", 3, {"WSFLP", "D0", "K16", "K4", "D100", ""}},
        {"SORT D0 K1 K2 D10 K1", 2, {"SORT", "D0", "K1", "K2", "K1", "D10", ""}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(c.statement);
        ASSERT_NE(block, nullptr) << c.statement;
        EXPECT_EQ(RecordTexts(Record(*block), c.ints), c.texts) << c.statement;
    }
    // HEX has no 32-bit form: the table must not know the name, and the factory must answer with
    // null instead of falling back to HEX.
    EXPECT_EQ(FindOperationRowByMnemonic("DHEX"), nullptr);
    EXPECT_EQ(CreateBlockForStatement("DHEX D0 D100 K4"), nullptr);
}

TEST(FbdOperationFamilies, NamedStatementsBuildBackWithTheirCodes)
{
    // Each form has a code of its own, so the flags taken from the name decide the key: ROLP gives
    // 199, DROL 200 and DROLP 201.
    const std::pair<const char*, int32_t> cases[] = {
        {"RS D0 K10 D20 K5 K1", 288}, {"RAMP D0 D1 D2 K100", 274}, {"PRUNP K1X0 K1Y0", 377},
        {"DPRUN K1X0 K1Y0", 290},         {"DPRUNP K1X0 K1Y0", 378},        {"ROLP D0 K1", 199},
        {"DROL D0 K1", 200},          {"DROLP D0 K1", 201},         {"DROR D0 K1", 195},
        {"DSINP D0 D10", 328},        {"DFMOVP D0 D10 K1", 141},    {"DXORP D0 D2 D4", 189},
        {"WSFLP D0 D100 K16 K4", 217}, {"TCMPP K12 K0 K0 D100 M0", 348}, {"DHSCS K10 C235 I010", 254},
        {"TEXTP K1 D100 K2", 386},    {"STMR T0 K100 M0", 271},     {"PG D0", 367},
    };
    for (const auto& [text, code] : cases) {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(text);
        ASSERT_NE(block, nullptr) << text;
        std::string built;
        EXPECT_TRUE(block->BuildStatement(built)) << text;
        // The rebuilt text must match character for character, so the inputs above are written
        // with single blanks between their words.
        EXPECT_EQ(built, text);
        EXPECT_EQ(CodeOf(*block), code) << text;
    }
}

TEST(FbdOperationFamilies, LoadersThatIgnoreTheirFirstWord)
{
    CFBDTEXTP text;
    EXPECT_TRUE(text.IsPulse());
    EXPECT_EQ(text.m_strName, "TEXTP");
    text.m_bPulse = 0;  // as a damaged record leaves it
    text.LoadFromStatement("TEXTP K1 D100 K2");
    EXPECT_EQ(text.m_strName, "TEXTP");
    EXPECT_TRUE(text.IsPulse());
    // The first operand of TEXTP belongs to the right side: K1 lands at 100, while D100 and K2
    // fill 0 and 1.
    EXPECT_EQ(text.GetOperand(100), "K1");
    EXPECT_EQ(text.GetOperand(0), "D100");
    EXPECT_EQ(text.GetOperand(1), "K2");

    CFBDDHSCR hscr;
    // Both the cleared flag and the 16-bit name in the statement have to give way, since this box
    // exists only as DHSCR.
    hscr.m_b32Bit = 0;
    hscr.LoadFromStatement("HSCR K10 C235 Y0");
    EXPECT_EQ(hscr.m_strName, "DHSCR");
    EXPECT_TRUE(hscr.Is32Bit());
    CFBDSTMR stmrFlags;
    // The opposite case: flags set beforehand and a P in the first word must both be gone after
    // the load, because STMR has neither form.
    stmrFlags.m_b32Bit = 1;
    stmrFlags.m_bPulse = 1;
    stmrFlags.LoadFromStatement("STMRP T0 K100 M0");
    EXPECT_EQ(stmrFlags.m_strName, "STMR");
    EXPECT_FALSE(stmrFlags.Is32Bit() || stmrFlags.IsPulse());

    CFBDTTMR ttmr;
    ttmr.LoadFromStatement("TTMR D10 K2");
    EXPECT_EQ(ttmr.GetOperand(0), "K2");
    EXPECT_EQ(ttmr.GetOperand(100), "D10");
    // The two constants lie on either side of the upper limit at this position: K3 is refused and
    // K2 passes.
    EXPECT_FALSE(ttmr.CheckOperand("K3", 0));
    EXPECT_TRUE(ttmr.CheckOperand("K2", 0));
    CFBDSTMR stmr;
    // Here the lower limit is tried: position 1 refuses K0 and takes K1.
    EXPECT_FALSE(stmr.CheckOperand("K0", 1));
    EXPECT_TRUE(stmr.CheckOperand("K1", 1));
}

TEST(FbdOperationFamilies, WordLogicNamesSwapTheirPrefix)
{
    CFBDWOR wor;
    wor.LoadFromStatement("WORP D0 D2 D4");
    EXPECT_EQ(wor.m_strName, "WORP");
    // The D takes the place of the W and is not put before it, so WORP becomes DORP and not DWORP.
    // The code has to follow the new name.
    wor.Set32Bit(true);
    EXPECT_EQ(wor.m_strName, "DORP");
    EXPECT_EQ(CodeOf(wor), 185);
    // Asking for the width the box already has must leave the name alone; a second swap would
    // damage DORP.
    wor.Set32Bit(true);
    EXPECT_EQ(wor.m_strName, "DORP");
    wor.Set32Bit(false);
    EXPECT_EQ(wor.m_strName, "WORP");
    wor.SetPulse(false);
    EXPECT_EQ(wor.m_strName, "WOR");
    EXPECT_EQ(CodeOf(wor), 182);
    CFBDWAND wand;
    wand.LoadFromStatement("DAND D0 D2 D4");
    EXPECT_EQ(wand.m_strName, "DAND");
    // The loaded name had no W, so the way back has to put one in and not merely drop the D.
    wand.Set32Bit(false);
    EXPECT_EQ(wand.m_strName, "WAND");
    CFBDMOV mov;
    // A name without the W prefix has nothing to swap and simply gains a D in front.
    mov.Set32Bit(true);
    EXPECT_EQ(mov.m_strName, "DMOV");
}

TEST(FbdOperationFamilies, ResultRangesAreFound)
{
    std::unique_ptr<CFBDBlock> tcmp = CreateBlockForStatement("TCMPP K12 K0 K0 D100 M0");
    ASSERT_NE(tcmp, nullptr);
    // The result at M0 takes three relays, so a search for M1 or M2 must find the box as well. M3
    // is the first one past it.
    for (const char* found : {"M0", "M1", "M2", "D100"}) {
        EXPECT_TRUE(tcmp->Matches(found, false)) << found;
    }
    for (const char* missed : {"M3", "D101"}) {
        EXPECT_FALSE(tcmp->Matches(missed, false)) << missed;
    }
    std::unique_ptr<CFBDBlock> zcp = CreateBlockForStatement("ZCP K0 K10 D0 M7679");
    ASSERT_NE(zcp, nullptr);
    // The first list takes the operands as written, the second the further elements their ranges
    // reach.
    NameList named;
    NameList covered;
    zcp->GetUsedElements(named, covered);
    // The result names its element; the two after it lie past the last relay.
    EXPECT_EQ(std::count(named.begin(), named.end(), "M7679"), 1);
    EXPECT_TRUE(std::none_of(covered.begin(), covered.end(), [](const std::string& name) { return name[0] == 'M'; }));
}

// --- Element usage ------------------------------------------------------------------------

// The bits a data register's usage spans: 16 for one word, 32 for two.
int32_t WidthOf(const std::vector<OperandUsage>& usage, const std::string& name)
{
    // Width times count gives 32 both for one entry of 32 bits and for two of 16. Only the first
    // entry with the name is looked at, and -1 says there is none, which no real width can be
    // mistaken for.
    const auto found = std::find_if(usage.begin(), usage.end(), [&](const OperandUsage& u) { return u.name == name; });
    return found == usage.end() ? -1 : found->width * found->count;
}

TEST(FbdOperationFamilies, UsageWidths)
{
    struct Case {
        std::string statement;
        std::vector<std::pair<std::string, int32_t>> widths;
    };
    // The D of a name does not settle every width. MUL puts the product of two words into 32 bits,
    // FLT turns a word into a 32-bit real, and INT reads a 32-bit real and writes a word.
    const Case cases[] = {
        {"MUL D0 D1 D2", {{"D0", 16}, {"D1", 16}, {"D2", 32}}},
        {"DMULP D0 D2 D4", {{"D0", 32}, {"D2", 32}, {"D4", 32}}},
        {"FLT D0 D10", {{"D0", 16}, {"D10", 32}}},
        {"DFLT D0 D10", {{"D0", 32}, {"D10", 32}}},
        {"INT D0 D10", {{"D0", 32}, {"D10", 16}}},
        {"INTP D0 D10", {{"D0", 32}, {"D10", 16}}},
        {"DINT D0 D10", {{"D0", 32}, {"D10", 32}}},
        {"DEADD D0 D2 D4", {{"D0", 32}, {"D2", 32}, {"D4", 32}}},
        {"MOV D0 D1", {{"D0", 16}, {"D1", 16}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(c.statement);
        ASSERT_NE(block, nullptr) << c.statement;
        std::vector<OperandUsage> usage;
        block->CollectOperandUsage(usage);
        for (const auto& [name, width] : c.widths) {
            EXPECT_EQ(WidthOf(usage, name), width) << c.statement << " " << name;
        }
    }
    // An unset operand counts nowhere.
    CFBDMUL mul;
    mul.LoadFromStatement("MUL D0 D1 D2");
    // A flag of 1 marks the position as unset. D2 then has no entry at all, so the answer is -1
    // and not the 32 of the table above.
    mul.SetOperandFlag(100, 1);
    std::vector<OperandUsage> usage;
    mul.CollectOperandUsage(usage);
    EXPECT_EQ(WidthOf(usage, "D2"), -1);
}

TEST(FbdOperationFamilies, IntFlagsFollowTheStoredName)
{
    // Only the first entry names std::tuple. It fixes the element type of the list, and the plain
    // braces after it convert to that type.
    for (const auto& [name, b32, pulse] : {std::tuple{"INT", 0, 0}, {"DINT", 1, 0}, {"INTP", 0, 1}, {"DINTP", 1, 1}}) {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(std::string(name) + " D0 D10");
        ASSERT_NE(block, nullptr);
        const std::vector<uint8_t> record = Record(*block);
        // An INT record has no integers besides type id and index, so the fresh box can learn its
        // flags only from the stored name: DINTP must set both.
        CFBDINT back;
        CByteReader reader(record);
        int32_t typeId = 0;
        ASSERT_TRUE(reader.ReadInt32(typeId));
        ASSERT_TRUE(back.Load(reader));
        EXPECT_EQ(back.m_b32Bit, b32) << name;
        EXPECT_EQ(back.m_bPulse, pulse) << name;
    }
}

// --- Values -------------------------------------------------------------------------------

class FbdFamilyValues : public testing::Test {
protected:
    // Registers have to be set inside fill, which runs on a new image before that image is
    // published to the frame.
    void Simulate(const std::function<void(PlcMemoryImage&)>& fill) { SimulateValues(m_context, m_frame, fill); }

    // The values the box shows, left positions first, after a paint.
    static std::vector<std::string> Shown(CFBDBlock& block)
    {
        block.SetPosition(0, 0);
        block.SetHeight(false);
        CRecordingDrawContext dc;
        block.Draw(dc);
        std::vector<std::string> values;
        for (const std::string& value : block.m_strLeftValue) {
            // Empty entries are dropped, so an index into the result counts shown values and not
            // positions. Shown(bcd)[1] is the output only because the single input comes before
            // it.
            if (!value.empty()) {
                values.push_back(value);
            }
        }
        for (const std::string& value : block.m_strRightValue) {
            if (!value.empty()) {
                values.push_back(value);
            }
        }
        return values;
    }

    CFbdFixedBlockContext m_context;
    // Declared after the context it refers to, so it is built later and destroyed earlier.
    // Swapping the two would leave the scope with a context that is not yet alive.
    CFbdBlockContextScope m_scope{m_context};
    RecordingFrameState m_frame;
};

TEST_F(FbdFamilyValues, DecimalRealNumbers)
{
    Simulate([&](PlcMemoryImage& image) {
        PutReal(image, 0, 0.5f);
        // A decimal real is a mantissa followed by a power of ten: 123 and 3 give 123 x 10^3 =
        // 1.23000e+05, and 25 and -2 in D20 and D21 give 2.50000e-01.
        image.m_dataRegisters[10] = 123;
        image.m_dataRegisters[11] = 3;
        image.m_dataRegisters[20] = 25;
        image.m_dataRegisters[21] = -2;
    });
    CFBDDEBCD bcd;
    bcd.LoadFromStatement("DEBCD D0 D10");
    EXPECT_EQ(Shown(bcd), (std::vector<std::string>{"5.00000e-01", "1.23000e+05"}));
    bcd.SetOperand("D20", 100);
    EXPECT_EQ(Shown(bcd)[1], "2.50000e-01");
    CFBDDEBIN bin;
    bin.LoadFromStatement("DEBIN D20 D0");
    EXPECT_EQ(Shown(bin), (std::vector<std::string>{"2.50000e-01", "5.00000e-01"}));
    m_frame.m_bHexDisplay = 1;
    // Hexadecimal display shows the raw register pair, the high word first: -2 in D21 is FFFE and
    // 25 in D20 is 0019.
    EXPECT_EQ(Shown(bcd)[1], "FFFE0019");
}

TEST_F(FbdFamilyValues, IntegerOutputOfInt)
{
    Simulate([&](PlcMemoryImage& image) {
        // With -1 in both D0 and D1 the word and the double word read alike in decimal. Only the
        // hexadecimal display tells the widths apart, FFFF for INT and FFFFFFFF for DINT.
        image.m_dataRegisters[0] = -1;
        image.m_dataRegisters[1] = -1;
        PutReal(image, 10, -1.5f);
    });
    CFBDINT toInt;
    toInt.LoadFromStatement("INT D10 D0");
    EXPECT_EQ(Shown(toInt), (std::vector<std::string>{"-1.50000e+00", "-1"}));
    toInt.LoadFromStatement("DINT D10 D0");
    EXPECT_EQ(Shown(toInt)[1], "-1");
    m_frame.m_bHexDisplay = 1;
    EXPECT_EQ(Shown(toInt)[1], "FFFFFFFF");
    toInt.LoadFromStatement("INT D10 D0");
    EXPECT_EQ(Shown(toInt)[1], "FFFF");
    // The real input needs the room of a long value, the word output a short one.
    EXPECT_EQ(toInt.m_nLeftLabelWidth, 10 * CFbdFixedBlockContext::kCharWidth + 3);
    EXPECT_EQ(toInt.m_nRightLabelWidth, 5 * CFbdFixedBlockContext::kCharWidth + 3);
}

TEST_F(FbdFamilyValues, FltShowsARealDestinationInBothForms)
{
    Simulate([&](PlcMemoryImage& image) {
        // D1 is not set here. Both forms must show 7, so the 32-bit read of D0 relies on a new
        // image holding 0 there.
        image.m_dataRegisters[0] = 7;
        PutReal(image, 10, 2.25f);
    });
    CFBDFLT flt;
    flt.LoadFromStatement("FLT D0 D10");
    EXPECT_EQ(Shown(flt), (std::vector<std::string>{"7", "2.25000e+00"}));
    flt.LoadFromStatement("DFLT D0 D10");
    EXPECT_EQ(Shown(flt), (std::vector<std::string>{"7", "2.25000e+00"}));
    // The real destination needs room for a long value in the 16-bit form too.
    flt.LoadFromStatement("FLT D0 D10");
    // Called without a paint, so the widths must come from the operand kinds of the statement just
    // loaded and not from values drawn earlier.
    flt.ComputeWidth();
    EXPECT_EQ(flt.m_nRightLabelWidth, 10 * CFbdFixedBlockContext::kCharWidth + 3);
    EXPECT_EQ(flt.m_nLeftLabelWidth, 5 * CFbdFixedBlockContext::kCharWidth + 3);
}

TEST_F(FbdFamilyValues, InterruptActionPointShowsNoValue)
{
    // No register matters here, but the call is still needed to switch simulation on; otherwise an
    // empty value would prove nothing.
    Simulate([](PlcMemoryImage&) {});
    CFBDDHSCS hscs;
    hscs.LoadFromStatement("DHSCS K10 C235 I010");
    const std::vector<std::string> values = Shown(hscs);
    EXPECT_EQ(hscs.m_strRightValue[0], "");
    // Four characters are the length of I010 itself: an operand without a value reserves no room
    // for one.
    EXPECT_EQ(hscs.m_nRightLabelWidth, 4 * CFbdFixedBlockContext::kCharWidth + 3);
    hscs.SetOperand("Y0", 100);
    // Painted only for its effect: the value and the label width of the new operand Y0 are read
    // from the box afterwards.
    Shown(hscs);
    EXPECT_EQ(hscs.m_strRightValue[0], "0");
    EXPECT_EQ(hscs.m_nRightLabelWidth, 10 * CFbdFixedBlockContext::kCharWidth + 3);
    // Without values the label is as wide as its text.
    m_frame.m_bSimulating = 0;
    hscs.ComputeWidth();
    EXPECT_EQ(hscs.m_nRightLabelWidth, 2 * CFbdFixedBlockContext::kCharWidth + 3);
}

// What a box holds, names, shows and counts at one of its positions after
// a statement, values simulated over an image whose D0 holds -1.
TEST_F(FbdFamilyValues, BlockDetailsByPosition)
{
    // Selects which question the switch below puts to the box. Each answer is turned into text so
    // that one table can hold them all.
    enum class Ask { kOperand, kNumber, kValue, kUsage };
    struct Case {
        std::string statement;
        int32_t position;
        Ask ask;
        std::string expected;
        bool unset = false;  // the position's flag set after the statement
    };
    // Positions below 100 count the left side and those from 100 the right, so 101 is the second
    // on the right. A usage answer reads name/width, and an empty one means no entries.
    const Case cases[] = {
        // A run of blanks parts two words.
        {"DEADD  D0 K5 D10", 0, Ask::kOperand, "D0"},
        {"DEADD  D0 K5 D10", 1, Ask::kOperand, "K5"},
        {"DEADD  D0 K5 D10", 100, Ask::kOperand, "D10"},
        {"MOV D0   D10", 100, Ask::kOperand, "D10"},
        {"SUB  D0  D2  D4", 100, Ask::kOperand, "D4"},
        // The number asked for a position a box lacks, the caller's 9 before.
        {"INC D0", 100, Ask::kNumber, "9"},
        {"INC D0", 0, Ask::kNumber, "1"},
        {"ADD D0 D1 D2", 2, Ask::kNumber, "9"},
        {"DEC D0", 101, Ask::kNumber, "1"},
        {"NEG D0", 100, Ask::kNumber, "1"},
        {"PG D0", 101, Ask::kNumber, "1"},
        {"SWAP D0", 100, Ask::kNumber, "1"},
        {"DTLK K0", 100, Ask::kNumber, "1"},
        {"DENEGP D20", 0, Ask::kNumber, "1"},
        {"RMIO K0", 100, Ask::kNumber, "1"},
        // An empty or unreadable operand shows the value 0.
        {"DEBCD D0", 100, Ask::kValue, "0.00000e+00"},
        {"DEBCD D0 Q7", 100, Ask::kValue, "0.00000e+00"},
        {"DEBIN Q7 D10", 0, Ask::kValue, "0.00000e+00"},
        {"INT D10", 100, Ask::kValue, "0"},
        {"INT D10 Q7", 100, Ask::kValue, "0"},
        {"INT D10 D0", 100, Ask::kValue, "-1"},
        // MC counts its output point whatever its flag, and not its level.
        {"MC N0 D5", 100, Ask::kUsage, "D5/16", true},
        {"MC D7 M100", 100, Ask::kUsage, "M100/0"},
        {"MC N0 ??", 100, Ask::kUsage, "", true},
    };
    Simulate([](PlcMemoryImage& image) { image.m_dataRegisters[0] = -1; });
    for (const Case& c : cases) {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(c.statement);
        ASSERT_NE(block, nullptr) << c.statement;
        if (c.unset) {
            block->SetOperandFlag(c.position, 1);
        }
        std::string got;
        switch (c.ask) {
        case Ask::kOperand:
            got = block->GetOperand(c.position);
            break;
        case Ask::kNumber: {
            int32_t code = 0;
            int32_t number = 9;
            block->GetOperandSpec(code, number, c.position);
            got = std::to_string(number);
            break;
        }
        case Ask::kValue:
            // The paint fills the two value arrays. They are read by position below, since the
            // list returned here leaves out empty entries and would hide which position a value
            // belongs to.
            Shown(*block);
            got = c.position < 100 ? block->m_strLeftValue[static_cast<std::size_t>(c.position)]
                                   : block->m_strRightValue[static_cast<std::size_t>(c.position - 100)];
            break;
        case Ask::kUsage: {
            std::vector<OperandUsage> usage;
            block->CollectOperandUsage(usage);
            for (const OperandUsage& entry : usage) {
                // The blank goes only between entries, so a single one reads D5/16 and a further
                // one would show up as a mismatch.
                got += (got.empty() ? "" : " ") + entry.name + "/" + std::to_string(entry.width);
            }
            break;
        }
        }
        EXPECT_EQ(got, c.expected) << c.statement << " at " << c.position;
    }
}

// --- Damaged records and statements -------------------------------------------------------

TEST(FbdOperationFamilies, FixedThirtyTwoBitBoxesKeepTheirFlag)
{
    for (const OperationBoxRow& row : OperationBoxRows()) {
        if (!row.fixed32Bit) {
            continue;
        }
        std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(row.typeId);
        std::vector<uint8_t> record = Record(*block);
        // Only rows that store the flag offer something to damage. The others pass through
        // unchanged and must come back as 32-bit all the same.
        if (std::find(row.recordInts.begin(), row.recordInts.end(), RecordInt::k32Bit) != row.recordInts.end()) {
            // The flag is 0 or 1 in little-endian order, so clearing its low byte clears it. This
            // holds while the flag is the first integer after the index.
            record[8] = 0;  // the stored 32-bit flag, after type id and index
        }
        CByteReader reader(record);
        int32_t typeId = 0;
        ASSERT_TRUE(reader.ReadInt32(typeId));
        std::unique_ptr<CFBDBlock> back = MakeBlockByTypeId(typeId);
        ASSERT_TRUE(back->Load(reader)) << row.className;
        EXPECT_TRUE(back->Is32Bit()) << row.className;
        // The expected code is that of the first variant, so a fixed 32-bit row must list the form
        // its box starts with first.
        EXPECT_EQ(CodeOf(*back), row.variants.front().code) << row.className;
    }
}

TEST(FbdOperationFamilies, DebcdpTakesItsPulseFromItsName)
{
    CByteWriter writer;
    // Type id 118 and index 3 are the only integers written. No pulse flag follows them, which
    // leaves the P of the name as its only source.
    writer.WriteInt32(118);
    writer.WriteInt32(3);
    CFBDBlock::WriteRecordText(writer, "DEBCDP");
    CFBDBlock::WriteRecordText(writer, "D0");
    CFBDBlock::WriteRecordText(writer, "D10");
    CFBDBlock::WriteRecordText(writer, "");
    CByteReader reader(writer.Bytes());
    int32_t typeId = 0;
    ASSERT_TRUE(reader.ReadInt32(typeId));
    CFBDDEBCD bcd;
    ASSERT_TRUE(bcd.Load(reader));
    EXPECT_TRUE(bcd.IsPulse());
    EXPECT_EQ(CodeOf(bcd), 310);
    // The box is already a pulse form, so this must not add a second P; the next call takes the
    // one P away again.
    bcd.SetPulse(true);
    EXPECT_EQ(bcd.m_strName, "DEBCDP");
    bcd.SetPulse(false);
    EXPECT_EQ(bcd.m_strName, "DEBCD");
}

TEST(FbdOperationFamilies, DamagedInputLosesNothingAndReadsNoUnsetKey)
{
    for (const OperationBoxRow& row : OperationBoxRows()) {
        SCOPED_TRACE(row.className);
        // A text count of 100 fails the read and leaves the box as made.
        CByteWriter writer;
        // This is the index. The type id is left out because the box is made from the row, and
        // Load begins behind the id.
        writer.WriteInt32(1);
        // One integer for each the row records puts the bad count exactly where the first text
        // begins. With too few or too many, another field would be damaged.
        for (std::size_t k = 0; k < row.recordInts.size(); ++k) {
            writer.WriteInt32(1);
        }
        writer.WriteInt32(100);
        // As many bytes follow as the count claims, so the load has to fail because of the count
        // itself and not because the data runs out.
        writer.WriteBytes(std::vector<uint8_t>(100, 'A'));
        CByteReader reader(writer.Bytes());
        std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(row.typeId);
        EXPECT_FALSE(block->Load(reader));
        EXPECT_EQ(block->m_strName, row.mnemonic);

        // One-word and over-long statements.
        block->LoadFromStatement(std::string(row.mnemonic));
        // Operands missing from the statement must end up as empty texts with flag 0, not as
        // positions marked unset.
        for (int32_t position : row.statementOrder) {
            EXPECT_EQ(block->GetOperand(position), "");
            EXPECT_EQ(block->GetOperandFlag(position), 0);
        }
        std::string statement(row.mnemonic);
        for (std::size_t k = 0; k < row.statementOrder.size(); ++k) {
            statement += " ABCDEFGHIJKLMNOPQRST";
        }
        block->LoadFromStatement(statement);
        for (int32_t position : row.statementOrder) {
            // Of the 20 letters given, the first 15 are kept at every position.
            EXPECT_EQ(block->GetOperand(position), "ABCDEFGHIJKLMNO");
            // The answer is ignored on purpose: the check only has to cope with a text that names
            // no element.
            block->CheckOperand(block->GetOperand(position), position);
        }
        std::string built;
        // Operands that name nothing make the build fail, so it can succeed only for a row that
        // takes no operands.
        EXPECT_EQ(block->BuildStatement(built), row.statementOrder.empty());

        // Flags no form has give no key, and the check refuses rather than guess.
        block->m_b32Bit = 1;
        block->m_bPulse = 1;
        int32_t code = CFBDBlock::kNoOperandCode;
        int32_t number = 0;
        block->GetOperandSpec(code, number, 0);
        if (code == CFBDBlock::kNoOperandCode) {
            EXPECT_FALSE(block->CheckOperand("D0", 0));
        } else {
            EXPECT_TRUE(code == 0 || FindOperandInfo(code, 1) >= 0) << code;  // ANR has no operand
        }
    }
}

} // namespace
