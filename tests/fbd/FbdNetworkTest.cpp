// A network's compile, layout and edits, and the program's compile with its
// NOP rule, its finds and its element usage.

#include <gtest/gtest.h>

#include "tests/fbd/FbdTestKit.h"

#include "fbd/FbdLinks.h"
#include "document/DocumentTexts.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"

namespace {

// Keeps only the texts of the lines, for tests that do not care about steps or kinds.
std::vector<std::string> TextsOf(const IlLines& lines)
{
    std::vector<std::string> texts;
    for (const IlLine& line : lines)
        texts.push_back(line.text);
    return texts;
}

// --- Compile ---------------------------------------------------------------

TEST(FbdNetworkCompile, LoneBlockAfterItsComments)
{
    CFBDNetwork network;
    network.m_comments.emplace_back().SetText("start");
    network.m_comments.emplace_back().SetText("two\r\nrows");
    AddTestBlock(network, "LD X000");
    // Cleared here, and the index below set to 5, so that the checks show Compile itself writes
    // both: the flag becomes 1 and the index -1.
    network.m_bCompiled = 0;
    int32_t failing = 5;
    ASSERT_TRUE(network.Compile(failing));
    EXPECT_EQ(failing, -1);
    ASSERT_EQ(network.m_lines.size(), 3u);
    // A comment becomes one line with a star before its text. The two-row comment stays a single
    // line with its break inside, hence three lines for two comments and one block.
    EXPECT_EQ(network.m_lines[0], (IlLine{kIlCommentSteps, kIlLineComment, "*start", 0}));
    EXPECT_EQ(network.m_lines[1].text, "*two\r\nrows");
    EXPECT_EQ(network.m_lines[2].text, "LD X000");
    EXPECT_EQ(network.m_bCompiled, 1);
}

TEST(FbdNetworkCompile, ChainIntoAGatesSecondInputIsNeverTheMainChain)
{
    CFBDNetwork network;
    // Standing first in the list, X001 would open the program if the compile simply took the first
    // block without an input.
    CTestBlock& lower = AddTestBlock(network, "LD X001");  // first in the list
    CTestBlock& upper = AddTestBlock(network, "LD X000");
    CTestBlock& gate = AddTestBlock(network, "AND", kFbdTypeAnd);
    CTestBlock& coil = AddTestBlock(network, "OUT Y000", kFbdTypeY);
    // Pin 1 is the gate's second input and pin 0 its first, whatever the order in which the wires
    // are made.
    ASSERT_TRUE(network.Connect(lower, gate, 1));
    ASSERT_TRUE(network.Connect(upper, gate, 0));
    ASSERT_TRUE(network.Connect(gate, coil, 0));
    int32_t failing = 0;
    ASSERT_TRUE(network.Compile(failing));
    // X001 is missing because the main chain does not take in a second-input branch, and the test
    // gate adds nothing but its own AND.
    EXPECT_EQ(TextsOf(network.m_lines), (std::vector<std::string>{"LD X000", "AND", "OUT Y000"}));
}

TEST(FbdNetworkCompile, FailuresKeepTheLinesAndNameTheBlock)
{
    CFBDNetwork network;
    std::vector<CTestBlock*> chain = AddTestChain(network, {"LD X000", "OUT Y000"});
    // An older result is put in place, so that the test can tell lines that were kept from lines
    // that were cleared or half written.
    network.m_lines = {{1, kIlInstruction, "old", 0}};
    network.m_bCompiled = 0;
    chain[1]->m_bFails = true;
    int32_t failing = -1;
    EXPECT_FALSE(network.Compile(failing));
    // The index counts in the network's block list, where the refusing coil is number 1. The
    // message is the block's own.
    EXPECT_EQ(failing, 1);
    EXPECT_EQ(network.m_strMessage, "refused OUT Y000");
    EXPECT_EQ(TextsOf(network.m_lines), std::vector<std::string>{"old"});
    EXPECT_EQ(network.m_bCompiled, 0);
}

TEST(FbdNetworkCompile, BlocksApartOrInALoopFailWithAMessage)
{
    // The expected message is read from the language library itself, so the test holds no copy of
    // the text.
    platform::SharedLibrary lingvar;
    ASSERT_TRUE(lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << lingvar.LastError();
    SetResourceModule(&lingvar);
    const std::string unconnected = LoadDocumentString(62878);
    // Taken back before the ASSERT, because a failure there returns at once and would leave the
    // resource module pointing at a library that is being destroyed.
    SetResourceModule(nullptr);
    ASSERT_FALSE(unconnected.empty());
    SetResourceModule(&lingvar);
    // Declared after the library and so destroyed before it: on every way out the module pointer
    // is cleared while the library still exists.
    struct Unset {
        ~Unset() { SetResourceModule(nullptr); }
    } unset;
    {
        CFBDNetwork network;
        AddTestChain(network, {"LD X000", "OUT Y000"});
        AddTestBlock(network, "LD X001");  // a second chain of its own
        int32_t failing = -1;
        EXPECT_FALSE(network.Compile(failing));
        // Blocks 0 and 1 form the first chain, so 2 is the first block the compile did not reach.
        EXPECT_EQ(failing, 2);
        EXPECT_EQ(network.m_strMessage, unconnected);
    }
    {
        CFBDNetwork network;
        std::vector<CTestBlock*> loop = AddTestChain(network, {"A", "B"});
        // Closes the ring A to B to A. No block is left without an input to start from, so the
        // compile fails at block 0 with the same message.
        ASSERT_TRUE(network.Connect(*loop[1], *loop[0], 0));
        int32_t failing = -1;
        EXPECT_FALSE(network.Compile(failing));
        EXPECT_EQ(failing, 0);
        EXPECT_EQ(network.m_strMessage, unconnected);
        // Layout walks stop on it too.
        network.Layout(0, {});
        // Merging on the ring has to return and leave both blocks alone. A walk without a stop
        // would hang the test here.
        network.MergeDuplicates();
        EXPECT_EQ(network.m_blocks.size(), 2u);
    }
    {
        // A network without blocks or comments is no failure: it compiles to no lines.
        CFBDNetwork empty;
        int32_t failing = 0;
        EXPECT_TRUE(empty.Compile(failing));
        EXPECT_TRUE(empty.m_lines.empty());
    }
}

// --- Program compile -----------------------------------------------------

void AddNetworkEndingIn(CFBDProgram& unit, const std::string& last)
{
    AddTestChain(unit.m_networks.emplace_back(), {"LD X000", last});
}

TEST(FbdProgramCompile, NopBehindEachNetworkUnlessItEndsOnItsOwn)
{
    // Each of these as the last line leaves the network without a NOP. They are compared as whole
    // statements, which is why the bare STL is listed here and STL S20 below. The pointers stand
    // for the ends of their ranges, P0 and P255, I100 and I899.
    for (const char* bare : {"MCR", "STL", "RET", "SMCR", "JCR", "END", "SRET", "IRET", "EI", "DI", "FEND", "FOR",
                             "NEXT", "P0", "P255", "I100", "I899"}) {
        CFBDProgram unit;
        AddNetworkEndingIn(unit, bare);
        ASSERT_TRUE(unit.Compile()) << bare;
        EXPECT_EQ(TextsOf(unit.m_lines), (std::vector<std::string>{"LD X000", bare})) << bare;
    }
    // The cases just outside the first list: P63 gets its NOP although P0 and P255 do not, I900
    // lies one past I899, and STL S20 has an operand.
    for (const char* closed : {"P63", "I900", "STL S20", "OUT Y000"}) {
        CFBDProgram unit;
        AddNetworkEndingIn(unit, closed);
        ASSERT_TRUE(unit.Compile()) << closed;
        ASSERT_EQ(unit.m_lines.size(), 3u) << closed;
        EXPECT_EQ(unit.m_lines[2].text, "NOP");
        // The NOP counts as a real instruction of one step, so it adds to the program's length.
        EXPECT_EQ(unit.m_lines[2].steps, 1);
        EXPECT_EQ(unit.m_lines[2].kind, kIlInstruction);
    }
    CFBDProgram two;
    AddNetworkEndingIn(two, "OUT Y000");
    AddNetworkEndingIn(two, "OUT Y001");
    // The rule applies per network, so a NOP stands between the two as well as at the end.
    ASSERT_TRUE(two.Compile());
    EXPECT_EQ(TextsOf(two.m_lines),
              (std::vector<std::string>{"LD X000", "OUT Y000", "NOP", "LD X000", "OUT Y001", "NOP"}));
    // An empty network still gets its NOP while nothing stands before it.
    CFBDProgram empty;
    empty.m_networks.emplace_back();
    ASSERT_TRUE(empty.Compile());
    EXPECT_EQ(TextsOf(empty.m_lines), std::vector<std::string>{"NOP"});
}

TEST(FbdProgramCompile, FailingBlockIsSelected)
{
    CFBDProgram unit;
    AddNetworkEndingIn(unit, "OUT Y000");
    AddNetworkEndingIn(unit, "OUT Y001");
    // The program's lines follow the same rule as a network's: a failed compile leaves the last
    // result, even though network 0 compiles without fault here.
    unit.m_lines = {{1, kIlInstruction, "kept", 0}};
    // The cast holds because the chain helper fills the network with test blocks.
    static_cast<CTestBlock&>(*unit.m_networks[1].m_blocks[1]).m_bFails = true;
    EXPECT_FALSE(unit.Compile());
    // The failure becomes the current position, network 1 and block 1, and the current comment is
    // dropped so that only one thing is current.
    EXPECT_EQ(unit.m_nCurNetwork, 1);
    EXPECT_EQ(unit.m_nCurBlock, 1);
    EXPECT_EQ(unit.m_nCurComment, -1);
    EXPECT_EQ(unit.m_networks[1].m_blocks[1]->m_bSelected, 1);
    EXPECT_EQ(unit.m_strMessage, "refused OUT Y001");
    EXPECT_EQ(TextsOf(unit.m_lines), std::vector<std::string>{"kept"});
}

// --- Layout ----------------------------------------------------------------

TEST(FbdLayout, HeightsAndStacking)
{
    CFBDProgram unit;
    unit.m_networks.emplace_back();
    CFBDNetwork& commented = unit.m_networks.emplace_back();
    // The two lengths stand on either side of the row limit: 109 characters fit one row of 18
    // pixels, 110 need a second one and make 36.
    commented.m_comments.emplace_back().SetText(std::string(109, 'a'));
    commented.m_comments.emplace_back().SetText(std::string(110, 'a'));
    AddTestChain(commented, {"LD X000", "OUT Y000"});
    unit.m_bShowNetworkComments = 1;
    unit.Relayout();

    EXPECT_EQ(unit.m_networks[0].GetTop(), 0);
    // An empty network still takes 50 pixels. The next one starts after a gap of 15, at 65.
    EXPECT_EQ(unit.m_networks[0].GetHeight(), 50);
    EXPECT_EQ(commented.GetTop(), 50 + 15);
    EXPECT_EQ(commented.m_comments[0].GetHeight(), 18);
    EXPECT_EQ(commented.m_comments[1].GetHeight(), 36);
    // Comments stack from the network's top: the second starts at 65 + 18 = 83, and both together
    // take 18 + 36 = 54.
    EXPECT_EQ(commented.m_comments[1].m_y, 65 + 18);
    EXPECT_EQ(commented.GetCommentAreaHeight(), 54);
    // The chain starts at the left margin below the comments, its blocks
    // left to right.
    const CFBDBlock& first = *commented.m_blocks[0];
    const CFBDBlock& second = *commented.m_blocks[1];
    EXPECT_EQ(first.m_nX, 50);
    // 65 + 54 = 119, directly under the comments.
    EXPECT_EQ(first.m_nY, 65 + 54);
    EXPECT_GT(second.m_nX, first.m_nX);
    EXPECT_GE(commented.GetWidth(), second.m_nX + second.m_nWidth);
    // Both blocks of the chain share one row, so the block area is one block high.
    EXPECT_EQ(commented.GetBlockAreaHeight(), first.m_nHeight);

    // A band meets the block rows and the gap below them, not the comments.
    const int32_t rows = commented.GetTop() + commented.GetCommentAreaHeight();
    const int32_t end = commented.GetTop() + commented.GetHeight() + 15;
    // The band's ends may come in either order, and touching is enough: a band ending exactly on
    // the first row hits, and one ending a pixel above it does not. The lower end behaves the same
    // way, with the gap of 15 counted in.
    EXPECT_TRUE(commented.HitTestRows(rows, rows - 10));
    EXPECT_FALSE(commented.HitTestRows(rows - 1, rows - 10));
    EXPECT_TRUE(commented.HitTestRows(end + 5, end));
    EXPECT_FALSE(commented.HitTestRows(end + 1, end + 5));

    // Hidden comment rows take no room.
    unit.m_bShowNetworkComments = 0;
    unit.Relayout();
    EXPECT_EQ(commented.GetCommentAreaHeight(), 0);
}

// A layout measures each block once, and the next layout measures again:
// a longer operand written between two relayouts widens its block and
// moves the blocks to its right.
TEST(FbdLayout, EachRelayoutMeasuresTheTextsAsTheyAreThen)
{
    CFBDProgram unit;
    CFBDNetwork& network = unit.m_networks.emplace_back();
    CFBDBlock& contact = network.AddBlock(CreateElementBox("X000"));
    CFBDBlock& box = network.AddBlock(MakeBox(12, "MOV D0 D1"));
    CFBDBlock& coil = network.AddBlock(CreateElementBox("Y000"));
    ASSERT_TRUE(network.Connect(contact, box, 0));
    ASSERT_TRUE(network.Connect(box, coil, 0));
    unit.Relayout();
    // Width and position are copied as numbers, because the second relayout overwrites them in the
    // blocks.
    const int32_t width = box.m_nWidth;
    const int32_t next = network.m_blocks[2]->m_nX;
    box.SetOperand("D1000", 0);
    unit.Relayout();
    EXPECT_GT(box.m_nWidth, width);
    // The coil moves by exactly as much as the box grew, so the space between them stays the same.
    EXPECT_EQ(network.m_blocks[2]->m_nX - next, box.m_nWidth - width);
}

TEST(FbdLayout, WireIntoASecondPinBendsRightOfTheSource)
{
    CFBDProgram unit;
    CFBDNetwork& network = unit.m_networks.emplace_back();
    CTestBlock& upper = AddTestBlock(network, "LD X000");
    CTestBlock& lower = AddTestBlock(network, "LD X001");
    CTestBlock& gate = AddTestBlock(network, "AND", kFbdTypeAnd);
    // The order of the Connect calls matters: the wire from the lower block is made second and is
    // therefore number 1 in the wire list.
    ASSERT_TRUE(network.Connect(upper, gate, 0));
    ASSERT_TRUE(network.Connect(lower, gate, 1));
    unit.Relayout();
    CFBDWire& wire = network.m_wires[1];
    wire.UpdateRoute();
    const DrawPoint pin = gate.GetSecondInputPinPos();
    // The vertical part stands one pixel right of the source block, measured from its own computed
    // width.
    const int32_t bend = lower.m_nX + lower.ComputeWidth() + 1;
    // The route's points are not stored in drawing order. Point 3 is the target pin, 0 the bend at
    // the pin's height, 1 the bend at the source's height and 2 the source pin, so the line runs
    // 3, 0, 1, 2.
    EXPECT_EQ(wire.m_route[3], pin);
    EXPECT_EQ(wire.m_route[0], (DrawPoint{bend, pin.y}));
    EXPECT_EQ(wire.m_route[1], (DrawPoint{bend, lower.GetOutputPinPos().y}));
    EXPECT_EQ(wire.m_route[2], lower.GetOutputPinPos());

    // Hits: 3 pixels above the target's segment, not 3 below.
    const DrawPoint mid{(pin.x + bend) / 2, pin.y};
    // The tolerance is not the same on both sides of the horizontal part. The vertical part is
    // tried 3 pixels to its left, halfway up.
    EXPECT_TRUE(wire.HitTest({mid.x, mid.y - 3}));
    EXPECT_FALSE(wire.HitTest({mid.x, mid.y + 3}));
    EXPECT_TRUE(wire.HitTest({bend - 3, (pin.y + wire.m_route[1].y) / 2}));
    // The corners are given right to left and bottom to top, and the rectangle must still meet the
    // line. The next one starts a pixel below the line and misses it.
    EXPECT_TRUE(wire.IntersectsRect(mid.x + 1, mid.y + 1, mid.x - 1, mid.y - 1));
    EXPECT_FALSE(wire.IntersectsRect(mid.x - 1, mid.y + 1, mid.x + 1, mid.y + 2));
}

// --- Edits -----------------------------------------------------------------

TEST(FbdEdits, DeletingTheMiddleOfAChainSplitsTheNetwork)
{
    CFBDProgram unit;
    CFBDNetwork& network = unit.m_networks.emplace_back();
    AddTestChain(network, {"LD X000", "AND X001", "OUT Y000"});
    unit.Relayout();
    // Deleting the block takes both its wires and clears the links on its two neighbours. The coil
    // moves up from index 2 to 1.
    network.DeleteBlock(1);
    EXPECT_TRUE(network.m_wires.empty());
    EXPECT_TRUE(network.m_blocks[0]->m_outputs.empty());
    EXPECT_EQ(network.m_blocks[1]->m_pInput, nullptr);
    // Names the network to split and is written back. Here it stays 0, as the first half keeps its
    // place.
    int32_t index = 0;
    unit.SplitNetwork(index);
    ASSERT_EQ(unit.m_networks.size(), 2u);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(unit.m_networks[0].m_blocks[0]->m_strName, "LD X000");
    EXPECT_EQ(unit.m_networks[1].m_blocks[0]->m_strName, "OUT Y000");
    // Neither half matches the old compile any more, so both must be compiled again.
    EXPECT_EQ(unit.m_networks[0].m_bCompiled, 0);
    EXPECT_EQ(unit.m_networks[1].m_bCompiled, 0);

    // A network left without blocks goes.
    unit.m_networks[1].DeleteBlock(0);
    // The emptied network 1 is removed, and the index moves back to 0 so that it still names an
    // existing network.
    index = 1;
    unit.SplitNetwork(index);
    EXPECT_EQ(unit.m_networks.size(), 1u);
    EXPECT_EQ(index, 0);
}

TEST(FbdEdits, MergeJoinsACoilWithItsContact)
{
    // LD X000 - OUT C0 K5 in one chain, LD C0 - OUT Y000 in another.
    CFBDNetwork network;
    CTestBlock& start = AddTestBlock(network, "LD X000", kFbdTypeX);
    CTestBlock& coil = AddTestBlock(network, "C0", kFbdTypeC, "K5");
    CTestBlock& contact = AddTestBlock(network, "C0", kFbdTypeC, "??");
    CTestBlock& output = AddTestBlock(network, "OUT Y000", kFbdTypeY);
    network.m_lines.clear();
    // The links are set on the blocks directly instead of through Connect, at both ends of each
    // connection, since the walks go both ways.
    start.m_outputs.push_back(&coil);
    coil.m_pInput = &start;
    contact.m_outputs.push_back(&output);
    output.m_pInput = &contact;
    CFBDBlock* partner = nullptr;
    EXPECT_TRUE(network.FindMergePartner(coil, partner));
    EXPECT_EQ(partner, &contact);
    network.MergeDuplicates();
    // The contact survives and takes over the coil's input, giving X000, C0, Y000 in one chain.
    // The coil's block is gone, so its reference must not be used from here on.
    ASSERT_EQ(network.m_blocks.size(), 3u);
    EXPECT_EQ(contact.m_pInput, &start);
    EXPECT_EQ(start.m_outputs, std::vector<CFBDBlock*>{&contact});

    // A contact with another preset, or one already wired to the coil,
    // stays apart.
    CFBDNetwork other;
    CTestBlock& first = AddTestBlock(other, "LD X000", kFbdTypeX);
    CTestBlock& coil2 = AddTestBlock(other, "C1", kFbdTypeC, "K5");
    CTestBlock& preset = AddTestBlock(other, "C1", kFbdTypeC, "K6");
    CTestBlock& out = AddTestBlock(other, "OUT Y000", kFbdTypeY);
    ASSERT_TRUE(other.Connect(first, coil2, 0));
    ASSERT_TRUE(other.Connect(preset, out, 0));
    EXPECT_FALSE(other.FindMergePartner(coil2, partner));
    CFBDNetwork connected;
    std::vector<CTestBlock*> chain = AddTestChain(connected, {"LD X000", "C2"});
    // The chain helper is given only texts, so the counter type is set afterwards. Without it the
    // block would not count as a C2 coil.
    chain[1]->m_nTypeId = kFbdTypeC;
    CTestBlock& contact2 = AddTestBlock(connected, "C2", kFbdTypeC, "??");
    CTestBlock& end = AddTestBlock(connected, "OUT Y000", kFbdTypeY);
    ASSERT_TRUE(connected.Connect(contact2, end, 0));
    // The contact now feeds the chain that ends in the coil. Merging the two would make C2 its own
    // input, so all four blocks must stay.
    ASSERT_TRUE(connected.Connect(contact2, *chain[0], 0));
    connected.MergeDuplicates();
    EXPECT_EQ(connected.m_blocks.size(), 4u);
}

// --- Finds and usage -------------------------------------------------------

TEST(FbdProgramFind, FindsOverNetworksAndBlocks)
{
    CFBDProgram unit;
    AddTestBlock(unit.m_networks.emplace_back(), "MOV", kFbdTypeM, "D0");
    AddTestBlock(unit.m_networks[0], "ADD", kFbdTypeM, "D1");
    AddTestBlock(unit.m_networks.emplace_back(), "MOV", kFbdTypeM, "D0");

    int32_t network = 0;
    int32_t block = -1;
    // Starting from block -1 the search takes in block 0, and the position found is written back
    // into both arguments.
    ASSERT_TRUE(unit.FindNext("D0", 1, network, block));
    EXPECT_EQ(block, 0);
    EXPECT_EQ(unit.m_networks[0].m_blocks[0]->m_bSelected, 0);  // nothing selected
    // The search starts on the block given. Block 1 holds D1, so it goes on into network 1 and
    // finds D0 at block 0.
    block = 1;
    ASSERT_TRUE(unit.FindNext("D0", 1, network, block));
    EXPECT_EQ(network, 1);
    EXPECT_EQ(block, 0);
    EXPECT_FALSE(unit.FindNext("D0", 0, network, block));
    // A start past the last network finds nothing and must not reach outside the list.
    network = 2;
    EXPECT_FALSE(unit.FindNext("D0", 1, network, block));

    // Unlike FindNext, this find also selects what it finds.
    ASSERT_TRUE(unit.FindElement("D0", 0, network, block));  // backwards: the last
    EXPECT_EQ(network, 1);
    EXPECT_EQ(unit.m_networks[1].m_bSelected, 1);
    // Only the instruction name has to match: the block found is an ADD whose operand is D1, not
    // D5, D6 and D7. Its selection replaces the one from the find before.
    ASSERT_TRUE(unit.FindInstruction("ADD D5 D6 D7", 11, network, block));
    EXPECT_EQ(network, 0);
    EXPECT_EQ(block, 1);
    EXPECT_EQ(unit.m_networks[0].m_blocks[1]->m_bSelected, 1);
    EXPECT_EQ(unit.m_networks[1].m_bSelected, 0);
    EXPECT_FALSE(unit.FindInstruction("SUB", 10, network, block));

    EXPECT_EQ(unit.GetBlockName(0, 1), "ADD");
    // An index outside the networks or blocks, negative ones included, gives an empty name.
    EXPECT_EQ(unit.GetBlockName(0, 2), "");
    EXPECT_EQ(unit.GetBlockName(-1, 0), "");
    // Constants are not elements, so K5 is passed over for D10. With nothing but constants the
    // result is empty.
    EXPECT_EQ(CFBDProgram::GetFirstElement("MOV K5 D10"), "D10");
    EXPECT_EQ(CFBDProgram::GetFirstElement("MOV K5 H10"), "");
}

TEST(FbdProgramUsage, CountsElementBoxesWithinTheirTables)
{
    CFBDProgram unit;
    // Usage does not start at zero throughout: in a program without blocks, I11 and P63 already
    // count as used, while I10 and I20 are free.
    EXPECT_EQ(unit.GetElementUsage(kUsageI, 10), 0);
    EXPECT_EQ(unit.GetElementUsage(kUsageI, 20), 0);
    EXPECT_NE(unit.GetElementUsage(kUsageI, 11), 0);
    EXPECT_EQ(unit.GetElementUsage(kUsageP, 63), 1);

    // The list mixes good names with two that have no place in the tables: C300 lies beyond the
    // counters, and X018 has a digit that octal lacks.
    CFBDNetwork& network = unit.m_networks.emplace_back();
    for (const auto& [name, type] : std::vector<std::pair<std::string, int32_t>>{
             {"C5", kFbdTypeC}, {"C5", kFbdTypeC}, {"C300", kFbdTypeC}, {"X017", kFbdTypeX},
             {"X018", kFbdTypeX}, {"P12", kFbdTypePLabel}, {"I100", kFbdTypeILabel}, {"M8511", kFbdTypeM}})
        AddTestBlock(network, name, type);
    unit.RebuildElementUsage();
    EXPECT_EQ(unit.GetElementUsage(kUsageC, 5), 2);
    // 17 in octal is 1 * 8 + 7 = 15, which is the index to ask for.
    EXPECT_EQ(unit.GetElementUsage(kUsageX, 15), 1);  // X017 counts in octal
    EXPECT_EQ(unit.GetElementUsage(kUsageP, 12), 1);
    EXPECT_EQ(unit.GetElementUsage(kUsageI, 100), 1);
    EXPECT_EQ(unit.GetElementUsage(kUsageM, 8511), 1);

    // A count does not go below zero: 2 - 5 ends at 0 rather than -3.
    unit.AddElementUsage(kUsageC, 5, -5);
    EXPECT_EQ(unit.GetElementUsage(kUsageC, 5), 0);
    // Numbers outside the table, too large or negative, are ignored and not written.
    unit.AddElementUsage(kUsageC, 300, 1);
    unit.AddElementUsage(kUsageC, -1, 1);
    EXPECT_EQ(unit.GetElementUsage(kUsageC, 300), 0);
}

TEST(FbdProgram, CommentFlagsMoveTogether)
{
    CFBDProgram unit;
    EXPECT_EQ(unit.m_strPassword, "");
    unit.m_nCurComment = 2;
    unit.SetShowComments(1);
    // The three flags are 0 or 1, so a sum of 3 means that all of them were set by the one call.
    EXPECT_EQ(unit.CommentFlags().bBlockComments + unit.CommentFlags().bShowNetworkComments + unit.m_bShowComments, 3);
    unit.SetShowComments(0);
    // Hiding the comments also gives up the current one, here number 2, because a hidden comment
    // cannot stay current.
    EXPECT_EQ(unit.m_nCurComment, -1);
    EXPECT_EQ(unit.m_bBlockComments, 0);
}

} // namespace

namespace {

TEST(FbdCopy, CopiesSelectedBlocksAndTheWiresBetweenThem)
{
    CFBDProgram unit;
    CFBDNetwork& network = unit.m_networks.emplace_back();
    std::vector<CTestBlock*> chain = AddTestChain(network, {"LD X000", "AND X001", "OUT Y000"});
    network.m_comments.emplace_back().SetText("kept");
    network.m_comments[0].m_bSelected = 1;
    // Both wires are selected but only two of the three blocks, so the copy has to decide by the
    // wires' ends and not by their selection alone.
    for (CFBDWire& wire : network.m_wires)
        wire.m_bSelected = 1;
    chain[0]->m_bSelected = chain[1]->m_bSelected = 1;
    unit.CopySelection();
    ASSERT_EQ(unit.m_clipNetworks.size(), 1u);
    const FbdNetworkSelection& copied = unit.m_clipNetworks[0];
    // The copy holds pointers to the program's own blocks, not duplicates, so it lasts only as
    // long as those blocks do.
    EXPECT_EQ(copied.blocks, (std::vector<CFBDBlock*>{chain[0], chain[1]}));
    ASSERT_EQ(copied.wires.size(), 1u);  // the wire to OUT Y000 lost its target
    EXPECT_EQ(copied.wires[0].GetTarget(), chain[1]);
    EXPECT_EQ(copied.comments.size(), 1u);
    // A deletion drops the copy, which would show a deleted block.
    const std::vector<CFBDComment> comments = copied.comments;
    // The comments were copied by value just above because this call empties the clip list, and
    // the reference into it is no longer valid afterwards.
    unit.DeleteBlock(0, 2);
    EXPECT_TRUE(unit.m_clipNetworks.empty());

    // Pasted: written as contents, read into a fresh network without its
    // wires, the links outside it pruned, split into groups, wired again.
    CFBDNetwork& pasted = unit.m_pasteNetworks.emplace_back();
    pasted.AddBlock(std::make_unique<CTestBlock>("LD X002"));
    pasted.AddBlock(std::make_unique<CTestBlock>("OUT Y002"));
    pasted.AddBlock(std::make_unique<CTestBlock>("LD X003"));
    pasted.m_comments = comments;
    pasted.m_blocks[1]->m_pInput = pasted.m_blocks[0].get();
    // One link inside the pasted network and one into the program's own chain. Together with the
    // input of block 2 below, that gives the prune a stray link in each direction.
    pasted.m_blocks[0]->m_outputs = {pasted.m_blocks[1].get(), chain[1]};
    pasted.m_blocks[2]->m_pInput = chain[0];
    unit.PruneCopiedLinks(0);
    EXPECT_EQ(pasted.m_blocks[0]->m_outputs, std::vector<CFBDBlock*>{pasted.m_blocks[1].get()});
    EXPECT_EQ(pasted.m_blocks[2]->m_pInput, nullptr);
    // X002 and its coil stay in network 0 with the comments, and the unconnected X003 goes into a
    // new one. From here on the networks are reached through the unit's list, which has grown.
    unit.SplitCopiedNetwork(0);
    ASSERT_EQ(unit.m_pasteNetworks.size(), 2u);
    EXPECT_EQ(unit.m_pasteNetworks[0].m_blocks.size(), 2u);
    EXPECT_EQ(unit.m_pasteNetworks[0].m_comments.size(), 1u);
    EXPECT_EQ(unit.m_pasteNetworks[1].m_blocks.size(), 1u);
    EXPECT_TRUE(unit.m_pasteNetworks[1].m_comments.empty());
    // The blocks' links are all that describes the connections after a paste. The wire from X002
    // to the coil is made anew from them, on pin 0.
    unit.RebuildCopiedWires(0);
    ASSERT_EQ(unit.m_pasteNetworks[0].m_wires.size(), 1u);
    EXPECT_EQ(unit.m_pasteNetworks[0].m_wires[0].GetSource(), unit.m_pasteNetworks[0].m_blocks[0].get());
    EXPECT_EQ(unit.m_pasteNetworks[0].m_wires[0].m_nTargetPin, 0);
}

} // namespace

namespace {

TEST(FbdLinks, WalksEndOnLoopsAndFindWhatTheMergeAsks)
{
    CFBDNetwork network;
    CTestBlock& a = AddTestBlock(network, "LD X000");
    CTestBlock& b = AddTestBlock(network, "LD X001");
    CTestBlock& gate = AddTestBlock(network, "AND", kFbdTypeAnd);
    CTestBlock& c = AddTestBlock(network, "OUT Y000");
    CTestBlock& d = AddTestBlock(network, "OUT Y001");
    ASSERT_TRUE(network.Connect(a, gate, 0));
    ASSERT_TRUE(network.Connect(b, gate, 1));
    ASSERT_TRUE(network.Connect(gate, c, 0));
    // b enters the gate on pin 1, a on pin 0. Only the first counts, and it is what keeps a chain
    // from being the main one.
    EXPECT_TRUE(ReachesGateSecondInput(b));
    EXPECT_FALSE(ReachesGateSecondInput(a));
    EXPECT_FALSE(HasFanOutUpstream(c));
    // b now feeds both the gate and d. The block asked about is itself part of the walk, so b
    // reports the fan-out while a does not.
    ASSERT_TRUE(network.Connect(b, d, 0));
    EXPECT_TRUE(HasFanOutUpstream(b));
    EXPECT_FALSE(HasFanOutUpstream(a));

    // A loop: every walk ends, the mark covers the whole group.
    ASSERT_TRUE(network.Connect(c, a, 0));
    // c, the gate and a have one output each, so the answer comes from b, reached through the
    // gate's second input.
    EXPECT_TRUE(HasFanOutUpstream(c));
    EXPECT_FALSE(ReachesGateSecondInput(a));
    // d hangs on b alone, so the mark reaches it only by going back from the gate to its second
    // input and then forward again.
    MarkReachable(a);
    for (const auto& block : network.m_blocks)
        EXPECT_EQ(block->m_bVisited, 1);

    // The closing P is dropped only when the block is marked as a pulse. The spaces around the
    // name go in either case.
    a.m_bPulse = 1;
    a.m_strName = " X000P ";
    EXPECT_EQ(GetBaseName(a), "X000");
    a.m_bPulse = 0;
    EXPECT_EQ(GetBaseName(a), "X000P");
}

} // namespace
