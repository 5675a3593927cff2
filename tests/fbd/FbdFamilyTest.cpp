// The block families beside the standard boxes: the counter box's record,
// width and live state, the ASC text, CALL and CJ, the blocks without
// operands, and how the factories make them.

#include "fbd/FbdNetwork.h"
#include "fbd/blocks/BareBlock.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/GateBlock.h"
#include "fbd/blocks/PointerBlock.h"
#include "fbd/blocks/TextBlock.h"
#include "program/BooleanParser.h"
#include "program/ByteStream.h"
#include "tests/fbd/ChainKit.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <typeinfo>

namespace {

using Lines = std::vector<std::string>;

// The type id is the first value of the record, which is why Reload reads an int32 before it calls
// Load. Operand flags are not part of Save; withFlags appends them with a second call, so they end
// up behind the record.
std::vector<uint8_t> RecordOf(const CFBDBlock& block, bool withFlags = false)
{
    CByteWriter out;
    EXPECT_TRUE(block.Save(out));
    if (withFlags) {
        block.SaveOperandFlags(out);
    }
    return out.TakeBytes();
}

// Reads a record back after its type id, as the network does.
template <class Block>
std::unique_ptr<Block> Reload(const std::vector<uint8_t>& bytes)
{
    CByteReader reader(bytes);
    int32_t type = 0;
    // The id is read just to step over it. The template argument decides the class, so the caller
    // has to name the one the bytes were saved from.
    EXPECT_TRUE(reader.ReadInt32(type));
    auto block = std::make_unique<Block>();
    EXPECT_TRUE(block->Load(reader));
    return block;
}

// m_scope is built from a reference to m_context, so the context must stay declared above it:
// members are constructed in this order and destroyed in reverse.
class FbdFamily : public testing::Test {
protected:
    CFbdFixedBlockContext m_context;
    CFbdBlockContextScope m_scope{m_context};
    RecordingFrameState m_frame;

    // Puts the context into simulation with one counter's contact and count set. The frame is
    // attached on the first call and stays attached; tests return to the idle state by clearing
    // m_bSimulating. A later call publishes a fresh image, so nothing set by an earlier one
    // carries over.
    void Simulate(int32_t counter, bool on, int32_t value)
    {
        m_context.m_pFrame = &m_frame;
        m_frame.m_bSimulating = 1;
        PlcMemoryImage image;
        // The contact is a cell in the bit array, found through BitCellIndex, while the count sits
        // in its own array under the plain counter number. Either can be set without the other.
        image.m_bits[PlcMemoryImage::BitCellIndex('C', counter)] = on ? 1 : 0;
        image.m_counterValues[counter] = value;
        m_frame.m_plcDisplay.Publish(image);
    }
};

// --- The counter box -------------------------------------------------------------------------

TEST_F(FbdFamily, CounterRecordAndModes)
{
    CFBDC0 box;
    EXPECT_EQ(box.m_nTypeId, 70005);
    EXPECT_EQ(box.m_strName, "C0");
    EXPECT_EQ(box.GetPreset(), "??");
    EXPECT_EQ(box.m_nHeight, 150);
    // The pulse shows twice, as the P in the name and as mode 1. After the reload GetElement drops
    // the suffix to give C3, and the statements carry it on the instruction instead: LDP C3.
    box.m_strName = "C3P";
    box.m_nContactMode = 1;
    box.m_nIndex = 2;
    box.SetOperand("K10", 0);
    box.SetComment("parts");
    CByteWriter expected;
    // The record holds type id, index and contact mode, then name, preset and comment. Comparing
    // bytes, not just a round trip, also catches a change of order made in Save and Load alike.
    for (int32_t value : {70005, 2, 1}) {
        expected.WriteInt32(value);
    }
    for (const char* text : {"C3P", "K10", "parts"}) {
        CFBDBlock::WriteRecordText(expected, text);
    }
    const std::vector<uint8_t> bytes = RecordOf(box);
    EXPECT_EQ(bytes, expected.TakeBytes());
    auto loaded = Reload<CFBDC0>(bytes);
    EXPECT_EQ(loaded->m_strName, "C3P");
    EXPECT_TRUE(loaded->IsPulse());
    EXPECT_EQ(loaded->GetElement(), "C3");
    EXPECT_EQ(loaded->GetLDStatement(), "LDP C3");
    EXPECT_EQ(loaded->GetANDStatement(), "ANDP C3");
    EXPECT_EQ(loaded->GetORStatement(), "ORP C3");
    EXPECT_EQ(loaded->GetComment(), "parts");

    // A mode no dialog sets keeps the constructor's flags and reads as mode 0.
    CFBDC0 odd;
    odd.m_strName = "C4";
    odd.m_nContactMode = 7;
    auto seven = Reload<CFBDC0>(RecordOf(odd));
    EXPECT_FALSE(seven->IsPulse());
    EXPECT_FALSE(seven->IsFallingEdge());
    EXPECT_EQ(seven->GetLDStatement(), "LD C4");
    EXPECT_EQ(seven->GetANDStatement(), "AND C4");
    EXPECT_EQ(seven->GetORStatement(), "OR C4");
    CFBDC0 coil;
    // Wired in front of a coil, the box acts as a contact. Mode 7 still matches none of the four
    // instruction forms, although GetLDStatement falls back to LD C4.
    Wire(*seven, coil);
    for (const char* form : {"LD", "LDP", "LDI", "LDF"}) {
        EXPECT_FALSE(seven->Matches(form, true)) << form;
    }

    // A record cut short leaves the box as it was.
    std::vector<uint8_t> cut = bytes;
    // Three bytes fewer ends the data inside the last text, "parts". Name and preset can still be
    // read by then, so a Load that assigned fields as it went would leave C3P in the box instead
    // of C0.
    cut.resize(cut.size() - 3);
    CByteReader reader(cut);
    int32_t type = 0;
    reader.ReadInt32(type);
    CFBDC0 untouched;
    EXPECT_FALSE(untouched.Load(reader));
    EXPECT_EQ(untouched.m_strName, "C0");
}

TEST_F(FbdFamily, CounterWidthPinsAndHit)
{
    CFBDC0 contact;
    EXPECT_EQ(contact.ComputeWidth(), 120);
    CFBDC0 coil;
    coil.SetOperand("K", 0);
    Wire(contact, coil);
    // One preset character takes 8, its margin 7 and the rest 105, 120 in all. While simulating,
    // the column has room for five characters: 40 + 7 + 105 = 152.
    EXPECT_EQ(coil.ComputeWidth(), 8 + 7 + 105);
    Simulate(0, false, 0);
    EXPECT_EQ(coil.ComputeWidth(), 5 * 8 + 7 + 105);  // room for a value under the preset
    EXPECT_EQ(contact.ComputeWidth(), 120);           // no preset column, no reserve

    m_frame.m_bSimulating = 0;
    coil.SetPosition(10, 20);
    // Computed again because the last call on this box ran in simulation, with the five-character
    // column. Now the column is 8 + 7 = 15 wide, the offset the input pin has from x = 10.
    coil.ComputeWidth();
    EXPECT_EQ(coil.GetInputPinPos(), (DrawPoint{10 + 15, 50}));
    EXPECT_EQ(coil.GetOutputPinPos(), (DrawPoint{10 + 15 + 89, 50}));
    EXPECT_EQ(coil.SetHeight(false), 90);
    // Showing comments puts a 60-pixel band above the box: the pin goes from 20 + 30 = 50 to 20 +
    // 60 + 30 = 110, and the height from 90 to 150.
    m_context.m_bShowComments = true;
    EXPECT_EQ(coil.GetInputPinPos(), (DrawPoint{25, 110}));
    EXPECT_EQ(coil.SetHeight(true), 150);

    CRecordingDrawContext dc;
    coil.Draw(dc);
    // The preset row lies two thirds down the 90-pixel box below the band.
    const int32_t row = 80 + 60;
    DrawPoint editorAt;
    int32_t width = 0;
    int32_t position = -1;
    // The editor spans 86 pixels and ends 15 left of the box, so left - 16 is the last column
    // inside it. The same x 30 pixels higher is level with the pin and must miss.
    EXPECT_TRUE(coil.HitTestOperand({coil.m_rcBox.left - 16, row}, editorAt, width, position));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(width, 86);
    EXPECT_EQ(editorAt.x, coil.m_rcBox.left - 15 - 86);
    EXPECT_FALSE(coil.HitTestOperand({coil.m_rcBox.left - 16, row - 30}, editorAt, width, position));
}

TEST_F(FbdFamily, CounterShowsOnAndOff)
{
    CFBDC0 box;
    box.m_strName = "C1";
    CFBDC0 coil;
    Wire(box, coil);
    box.SetPosition(0, 0);
    box.SetHeight(false);

    Simulate(1, true, 5);
    // Each state is drawn into its own recorder, since FindText would otherwise also find texts
    // left from an earlier draw.
    CRecordingDrawContext on;
    box.Draw(on);
    const DrawOp* state = on.FindText("ON");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->textColor, Rgb(0, 0, 255));
    EXPECT_EQ(on.OpsOf(DrawOp::Kind::Rectangle).front().pen, m_context.GetOnStatePen());
    ASSERT_NE(on.FindText("5"), nullptr);
    EXPECT_EQ(on.FindText("5")->textColor, m_context.GetMonitorValueColor());

    // The count stays at 5 and just the bit changes, which shows that ON and OFF follow the
    // contact and not the value.
    Simulate(1, false, 5);
    CRecordingDrawContext off;
    box.Draw(off);
    ASSERT_NE(off.FindText("OFF"), nullptr);
    EXPECT_EQ(off.FindText("OFF")->textColor, m_context.GetUnsetOperandColor());
    EXPECT_EQ(off.OpsOf(DrawOp::Kind::Rectangle).front().pen, m_context.GetBoxPen());

    // Not monitoring: no state at all; the inverted mode draws its circle.
    m_frame.m_bSimulating = 0;
    box.m_nContactMode = 2;
    CRecordingDrawContext plain;
    box.Draw(plain);
    EXPECT_EQ(plain.FindText("ON"), nullptr);
    EXPECT_EQ(plain.FindText("OFF"), nullptr);
    EXPECT_EQ(plain.OpsOf(DrawOp::Kind::Ellipse).size(), 1u);
}

// --- ASC ---------------------------------------------------------------------------------------

TEST_F(FbdFamily, AscPadsAndReadsItsText)
{
    CFBDASC asc;
    EXPECT_EQ(asc.GetOperand(0), "??");
    EXPECT_EQ(asc.GetOperandFlag(0), 0);  // the placeholder text counts as set
    // Position 0 is the text and position 100 the destination. A flag of 0 means accepted and 1
    // not yet valid, so a new box lacks just its destination.
    EXPECT_EQ(asc.GetOperandFlag(100), 1);

    struct Case {
        const char* text;
        const char* statement;
    };
    // The statement gives the text exactly eight places and then one separating blank: "AB" is
    // followed by 6 + 1 blanks, "A B" keeps its inner blank and gets 5 + 1, and ten letters are
    // cut to eight.
    for (const Case& c : {Case{"AB", "ASC AB       D0"}, Case{"A B", "ASC A B      D0"},
                          Case{"abcdefghij", "ASC abcdefgh D0"}}) {
        asc.SetOperand(c.text, 0);
        asc.SetOperand("D0", 100);
        std::string statement;
        asc.BuildStatement(statement);
        EXPECT_EQ(statement, c.statement);
    }

    CFBDASC read;
    read.LoadFromStatement("ASC A B      D0");
    // The padding is kept as part of the text, eight characters here, so building the statement
    // again gives the same line and adds no further blanks.
    EXPECT_EQ(read.GetOperand(0), "A B     ");
    EXPECT_EQ(read.GetOperand(100), "D0");
    std::string again;
    read.BuildStatement(again);
    EXPECT_EQ(again, "ASC A B      D0");

    // One blank, or none: no text, and no overflow.
    read.LoadFromStatement("ASC D2");
    // With a single blank the word behind it is the destination. The text is emptied, not left at
    // "A B" from the previous load.
    EXPECT_EQ(read.GetOperand(0), "");
    EXPECT_EQ(read.GetOperand(100), "D2");
    read.LoadFromStatement("ASC");
    EXPECT_EQ(read.GetOperand(0), "");
    EXPECT_EQ(read.GetOperand(100), "");

    // Lower case survives the record.
    CFBDASC lower;
    lower.SetOperand("Hello", 0);
    lower.SetOperand("D10", 100);
    auto loaded = Reload<CFBDASC>(RecordOf(lower));
    // The record stores the five characters as they were entered; filling up to eight happens when
    // the statement is built.
    EXPECT_EQ(loaded->GetOperand(0), "Hello");
}

TEST_F(FbdFamily, AscChecksUsageAndWidth)
{
    CFBDC0 contact;
    CFBDASC asc;
    asc.LoadFromStatement("ASC AB D0");
    EXPECT_FALSE(asc.Check());
    // Both operands are valid here, so the failure comes from the missing input: the same Check
    // passes as soon as the contact is wired in.
    EXPECT_EQ(asc.m_strError, Message(62876));
    Wire(contact, asc);
    EXPECT_TRUE(asc.Check()) << asc.m_strError;

    asc.SetOperand("ABCDEFGHI", 0);
    // The caller turns CheckOperand's answer into the flag, 0 for accepted. Nine characters are
    // one too many, so Check now reports the operand although the wire is in place.
    asc.SetOperandFlag(0, asc.CheckOperand("ABCDEFGHI", 0) ? 0 : 1);
    EXPECT_FALSE(asc.Check());
    EXPECT_EQ(asc.m_strError, Message(62875));

    asc.SetOperand("D100", 0);  // reads like an element, counts as none
    asc.SetOperandFlag(0, 0);
    std::vector<OperandUsage> usage;
    asc.CollectOperandUsage(usage);
    EXPECT_EQ(usage, (std::vector<OperandUsage>{{"D0", 16, 1}}));
    NameList named;
    NameList covered;
    asc.GetUsedElements(named, covered);
    EXPECT_EQ(named, (NameList{"D0"}));

    asc.SetOperand("ABC", 0);
    // Each column takes 8 per character plus 3, around a 90-pixel box: 27 + 90 + 19 = 136.
    // Simulation widens the destination alone to five characters, giving 27 + 90 + 43 = 160.
    EXPECT_EQ(asc.ComputeWidth(), (3 * 8 + 3) + 90 + (2 * 8 + 3));
    Simulate(0, false, 0);
    EXPECT_EQ(asc.ComputeWidth(), (3 * 8 + 3) + 90 + (5 * 8 + 3));  // the text column keeps its width
}

TEST_F(FbdFamily, AscTextColourAndNoValue)
{
    CFBDASC asc;
    asc.SetPosition(0, 0);
    CRecordingDrawContext fresh;
    asc.Draw(fresh);
    std::vector<DrawColor> colours;
    for (const DrawOp& op : fresh.OpsOf(DrawOp::Kind::DrawText)) {
        if (op.text == "??") {
            colours.push_back(op.textColor);
        }
    }
    EXPECT_EQ(colours, (std::vector<DrawColor>{m_context.GetOperandColor(), m_context.GetUnsetOperandColor()}));

    // The text is chosen to look like a register. If it were monitored as one, a second "0" would
    // be drawn and the count below would be 2.
    asc.LoadFromStatement("ASC D0 D2");
    Simulate(0, false, 0);
    CRecordingDrawContext live;
    asc.Draw(live);
    int values = 0;
    for (const DrawOp& op : live.OpsOf(DrawOp::Kind::DrawText)) {
        values += op.text == "0" ? 1 : 0;
    }
    EXPECT_EQ(values, 1);  // the destination's only
}

TEST_F(FbdFamily, AscReplaceLeavesTheText)
{
    CFBDASC asc;
    asc.LoadFromStatement("ASC D0 D0");
    EXPECT_TRUE(asc.Matches("D0", false));
    // An empty result means nothing was replaced. Position 0 refuses even an exact match, while
    // the same call on the destination returns the new operand.
    EXPECT_EQ(asc.ReplaceInOperand(0, "D5", "D0"), "");
    EXPECT_EQ(asc.GetOperand(0), "D0");
    EXPECT_EQ(asc.ReplaceInOperand(100, "D5", "D0"), "D5");
}

// --- CALL and CJ ------------------------------------------------------------------------------

TEST_F(FbdFamily, CallAndCjInAChain)
{
    CFBDNetwork network;
    CFBDBlock& c0 = network.AddBlock(std::make_unique<CFBDC0>());
    CFBDBlock& call = network.AddBlock(CreateBlockForStatement("CALLP P10"));
    call.SetComment("pump");
    Wire(c0, call);
    int32_t failing = -1;
    ASSERT_EQ(network.Compile(failing), 1) << network.m_strMessage;
    // The block's comment follows its instruction as a line of its own, marked by a leading "<".
    EXPECT_EQ(Texts(network.m_lines), (Lines{"LD C0", "CALLP P10", "<pump"}));

    // Blocks behind CJ follow its line; behind CALL they are not written.
    for (const char* statement : {"CJ P3", "CALL P3"}) {
        std::unique_ptr<CFBDBlock> jump = CreateBlockForStatement(statement);
        CFBDC0 coil;
        coil.m_strName = "C3";
        coil.SetOperand("K1", 0);
        Wire(*jump, coil);
        IlLines lines;
        // Starts as true so that the check after the call proves EmitChainIL cleared it, which it
        // does for CJ as well as for CALL.
        bool more = true;
        jump->EmitChainIL(lines, more, nullptr, false);
        const Lines expected = jump->m_nTypeId == 0 ? Lines{"CJ P3", "OUT C3 K1"} : Lines{"CALL P3"};
        EXPECT_EQ(Texts(lines), expected) << statement;
        EXPECT_FALSE(more);
    }
}

TEST_F(FbdFamily, CallAndCjFormsFindWidthRecord)
{
    CFBDCALL call;
    EXPECT_EQ(call.m_nTypeId, 1);
    EXPECT_EQ(call.GetOperand(0), "??");
    EXPECT_EQ(call.ComputeWidth(), 2 * 8 + 3 + 105);
    call.SetOperand("", 0);
    // An empty label would add up to 3 + 105 = 108, but the box stays at 120.
    EXPECT_EQ(call.ComputeWidth(), 120);
    call.LoadFromStatement("CALLP P10");
    EXPECT_EQ(call.m_strName, "CALLP");
    EXPECT_TRUE(call.IsPulse());
    EXPECT_TRUE(call.Matches("CALLP", true));
    EXPECT_FALSE(call.Matches("CALL", true));
    EXPECT_TRUE(call.Matches("P10", false));
    call.LoadFromStatement("JUMP P11");  // another word keeps the form
    EXPECT_EQ(call.m_strName, "CALLP");
    EXPECT_EQ(call.GetOperand(0), "P11");

    int32_t code = 0;
    // The 7 is a marker: CALL sets the code and leaves the number alone, whereas CJ overwrites it
    // with 1.
    int32_t number = 7;
    call.GetOperandSpec(code, number, 100);
    EXPECT_EQ(code, 113);
    EXPECT_EQ(number, 7);
    CFBDCJ cj;
    cj.GetOperandSpec(code, number, 100);
    EXPECT_EQ(code, 110);
    EXPECT_EQ(number, 1);

    EXPECT_FALSE(cj.Check());
    // The box is also unwired at this point, so the label is judged before the connection. With P3
    // in place the second Check gets as far as the missing wire.
    EXPECT_EQ(cj.m_strError, Message(62875));  // "??" is no label
    cj.LoadFromStatement("CJP P3");
    EXPECT_FALSE(cj.Check());
    EXPECT_EQ(cj.m_strError, Message(62876));
    // A point at (-100, -100) stands for a pin the block does not have. CJ lacks the output; DI
    // below lacks both pins.
    EXPECT_EQ(cj.GetOutputPinPos(), (DrawPoint{-100, -100}));
    cj.SetComment("skip");
    cj.m_nIndex = 3;
    CByteWriter expected;
    for (int32_t value : {0, 3, 1}) {
        expected.WriteInt32(value);
    }
    for (const char* text : {"CJP", "P3", "skip"}) {
        CFBDBlock::WriteRecordText(expected, text);
    }
    const std::vector<uint8_t> bytes = RecordOf(cj);
    EXPECT_EQ(bytes, expected.TakeBytes());
    auto loaded = Reload<CFBDCJ>(bytes);
    EXPECT_EQ(loaded->m_strName, "CJP");
    EXPECT_TRUE(loaded->IsPulse());
    EXPECT_EQ(loaded->GetOperand(0), "P3");

    // Hidden comments: a 90-high box, the pin 30 below its top, the label 60.
    cj.SetPosition(0, 0);
    cj.SetHeight(false);
    CRecordingDrawContext dc;
    cj.Draw(dc);
    EXPECT_EQ(cj.GetInputPinPos().y, 30);
    const DrawOp* label = dc.FindText("P3");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((label->rect.top + label->rect.bottom) / 2, 60);
    EXPECT_EQ(dc.FindText("OUT"), nullptr);
}

// --- Blocks without operands ---------------------------------------------------------------

TEST_F(FbdFamily, DiStandsAlone)
{
    CFBDDI di;
    EXPECT_EQ(di.m_nTypeId, 5);
    EXPECT_EQ(di.m_nWidth, 120);
    EXPECT_EQ(di.m_nHeight, 90);
    EXPECT_EQ(di.GetInputPinPos(), (DrawPoint{-100, -100}));
    EXPECT_EQ(di.GetOutputPinPos(), (DrawPoint{-100, -100}));
    // Passes with no wire at all, where CALL, CJ and ASC need an input.
    EXPECT_TRUE(di.Check());
    EXPECT_TRUE(di.Matches("DI", true));
    EXPECT_FALSE(di.Matches("di", true));
    EXPECT_FALSE(di.Matches("DIP", true));
    EXPECT_FALSE(di.Matches("DI", false));
    EXPECT_EQ(di.SetHeight(true), 90);
    EXPECT_EQ(di.SetHeight(false), 30);
    Simulate(0, false, 0);
    EXPECT_EQ(di.ComputeWidth(), 120);

    di.m_nIndex = 6;
    CByteWriter expected;
    for (int32_t value : {5, 6, 2}) {
        expected.WriteInt32(value);
    }
    // The text is spelled out by hand: the 2 that ends the loop above is the length of "DI", its
    // two characters follow, and the 0 is the length of the empty comment. No mode is stored
    // between index and name.
    expected.WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("DI"), 2));
    expected.WriteInt32(0);
    // Seven flags are written even though the block has no operands, and all of them stay at 1.
    for (int k = 0; k < 7; ++k) {
        expected.WriteInt32(1);
    }
    EXPECT_EQ(RecordOf(di, true), expected.TakeBytes());

    CFBDNetwork network;
    network.AddBlock(std::make_unique<CFBDDI>()).SetComment("not compiled");
    int32_t failing = -1;
    ASSERT_EQ(network.Compile(failing), 1) << network.m_strMessage;
    ASSERT_EQ(network.m_lines.size(), 1u);
    // The comment set above leaves no "<" line, unlike CALL's. The step count is taken from the
    // parser, so the test does not repeat that number.
    EXPECT_EQ(network.m_lines[0], (IlLine{CBooleanParser::GetInstance()->GetStepCount("DI"), 1, "DI", 0}));
}

// --- In a network record ---------------------------------------------------------------------

// The fuzz seed of a gate with counter boxes: its network's contents load,
// wire and compile.
TEST_F(FbdFamily, SeedNetworkLoadsAndCompiles)
{
    std::ifstream file(std::string(VANTOR_SOURCE_DIR) + "/tests/fuzz/corpus/FbdBody/and-counters-54", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty seed, and subspan(9) needs at least nine bytes,
    // so the test must stop here. Nine is the version byte plus two four-byte numbers.
    ASSERT_GT(seed.size(), 9u);
    // After the version byte: the network count and the compiled flag.
    CByteReader reader(std::span<const uint8_t>(seed).subspan(9));
    CFBDNetwork network;
    ASSERT_TRUE(CFBDNetwork::LoadContents(reader, network.m_comments, network.m_blocks, network.m_wires));
    ASSERT_EQ(network.m_blocks.size(), 4u);
    int32_t failing = -1;
    ASSERT_EQ(network.Compile(failing), 1) << network.m_strMessage;
    // Four blocks give three instructions: the gate has no line of its own and shows in the second
    // contact being written as ANDP instead of LDP.
    EXPECT_EQ(Texts(network.m_lines), (Lines{"LD C0", "ANDP C1", "OUT C3 K10", "<abc"}));
}

// --- Factories ------------------------------------------------------------------------------

TEST_F(FbdFamily, FactoriesMakeTheFamilies)
{
    struct Case {
        int32_t typeId;
        int32_t paletteCode;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& type;
    };
    for (const Case& c : {Case{70000, 6101, typeid(CFBDX000)}, Case{70001, 6102, typeid(CFBDY000)},
                          Case{70002, 6103, typeid(CFBDM0)}, Case{70003, 6104, typeid(CFBDS0)},
                          Case{70004, 6105, typeid(CFBDT0)}, Case{70005, 6106, typeid(CFBDC0)},
                          Case{70006, 6107, typeid(CFBDAND)},
                          Case{1, 6202, typeid(CFBDCALL)}, Case{0, 6201, typeid(CFBDCJ)},
                          Case{5, 6206, typeid(CFBDBareBlock)}, Case{76, 6907, typeid(CFBDASC)}}) {
        std::unique_ptr<CFBDBlock> byType = MakeBlockByTypeId(c.typeId);
        std::unique_ptr<CFBDBlock> byPalette = MakeBlockByPaletteCode(c.paletteCode);
        // Must be fatal: typeid on a dereferenced null pointer throws std::bad_typeid.
        ASSERT_NE(byType, nullptr) << c.typeId;
        ASSERT_NE(byPalette, nullptr) << c.paletteCode;
        EXPECT_EQ(typeid(*byType), c.type);
        EXPECT_EQ(typeid(*byPalette), c.type);
        // The class alone does not settle it: id 5 yields a plain CFBDBareBlock, so the id it
        // carries is checked too.
        EXPECT_EQ(byType->m_nTypeId, c.typeId);
    }
    EXPECT_EQ(CreateBlockForStatement("AND"), nullptr);  // gates come from the converter
    std::unique_ptr<CFBDBlock> cjp = CreateBlockForStatement("CJP P7");
    ASSERT_NE(cjp, nullptr);
    EXPECT_EQ(cjp->m_strName, "CJP");
    ASSERT_NE(CreateBlockForStatement("DI"), nullptr);
    std::unique_ptr<CFBDBlock> asc = CreateBlockForStatement("ASC Ab     D4");
    ASSERT_NE(asc, nullptr);
    // Of the five blanks the last one separates the destination and four stay with the text.
    // Reading does not fill up to eight.
    EXPECT_EQ(asc->GetOperand(0), "Ab    ");
}

} // namespace
