// Chains of blocks compiled by their network: the base emitters and the
// stack rule, the counter box's contact and coil forms, the AND gate with
// its lower chains and front rungs, the checks and damaged wiring.

#include "fbd/FbdLinks.h"
#include "fbd/FbdNetwork.h"
#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/GateBlock.h"
#include "fbd/blocks/OperationBox.h"
#include "fbd/blocks/PointerBlock.h"
#include "program/BooleanParser.h"
#include "program/ByteStream.h"
#include "tests/fbd/ChainKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// A network of counter boxes, gates and instruction boxes, wired by hand
// and compiled as the editor compiles it.
class CChainNet {
public:
    // An empty preset leaves the box's own preset as it was built, which is enough for a contact.
    // A given one goes into operand 0 with flag 0 cleared, so C("C3", "K10") behind a contact
    // compiles to "OUT C3 K10". The mode alone does not set m_bPulse or m_bFallingEdge; a caller
    // that wants an edge contact sets the flag itself.
    CFBDC0& C(const std::string& name, const std::string& preset = {}, int32_t mode = 0)
    {
        auto box = std::make_unique<CFBDC0>();
        box->m_strName = name;
        box->m_nContactMode = mode;
        if (!preset.empty()) {
            box->SetOperand(preset, 0);
            box->SetOperandFlag(0, 0);
        }
        return static_cast<CFBDC0&>(Add(std::move(box)));
    }
    CFBDAND& Gate() { return static_cast<CFBDAND&>(Add(std::make_unique<CFBDAND>())); }
    // The block is used without a null test, so the type must be one that MakeBlockByTypeId knows.
    // The statement is read before the block joins the network.
    CFBDBlock& Box(int32_t type, const std::string& statement)
    {
        std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(type);
        block->LoadFromStatement(statement);
        return Add(std::move(block));
    }
    CFBDBlock& Add(std::unique_ptr<CFBDBlock> block) { return m_network.AddBlock(std::move(block)); }

    std::vector<std::string> Compile()
    {
        int32_t failing = -1;
        // A failed compile is recorded with the network's message and the failing number, but the
        // call goes on. The lines made so far still reach the caller's comparison, so a test shows
        // both failures.
        EXPECT_EQ(m_network.Compile(failing), 1) << m_network.m_strMessage << " at " << failing;
        return Texts(m_network.m_lines);
    }

    CFBDNetwork m_network;
};

using Lines = std::vector<std::string>;

TEST(FbdChain, BaseCheckNamesWhatIsMissing)
{
    CFBDC0 contact;
    std::unique_ptr<CFBDBlock> mov = MakeBlockByTypeId(18);
    mov->LoadFromStatement("BCD D0 D2");
    EXPECT_FALSE(mov->Check());
    EXPECT_EQ(mov->m_strError, Message(62876));
    Wire(contact, *mov);
    // One input is enough here: no output was ever wired, and the check passes all the same. A
    // gate differs, as it also asks for an output.
    EXPECT_TRUE(mov->Check());

    std::unique_ptr<CFBDBlock> bad = MakeBlockByTypeId(18);
    bad->LoadFromStatement("BCD D0 X0");
    // This block has no input either, yet the message is 62875 and not 62876, so the operands are
    // tested ahead of the wiring.
    EXPECT_FALSE(bad->Check());
    EXPECT_EQ(bad->m_strError, Message(62875));
    Wire(contact, *bad);
    EXPECT_FALSE(bad->Check());
    // Wiring cures only the missing input; the operand X0 still stands, and so does its message.
    EXPECT_EQ(bad->m_strError, Message(62875));
}

TEST(FbdChain, StatementThenItsCommentLine)
{
    CChainNet net;
    CFBDC0& c0 = net.C("C0");
    CFBDBlock& bcd = net.Box(18, "BCD D0 D2");
    bcd.SetComment("load one");
    Wire(c0, bcd);
    net.Compile();
    const IlLines& lines = net.m_network.m_lines;
    // "LD C0", the statement and its comment make three lines. The test must stop here on another
    // count, because the indexes below would run past the end.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "BCD D0 D2");
    EXPECT_EQ(lines[1].kind, kIlInstruction);
    // The expected step count comes from the parser, so the test holds the emitter to the parser's
    // figure rather than to a number of its own.
    EXPECT_EQ(lines[1].steps, CBooleanParser::GetInstance()->GetStepCount("BCD D0 D2"));
    EXPECT_EQ(lines[2], (IlLine{-1, 3, "<load one", 0}));
}

TEST(FbdChain, DirectOutputsOfAnInstructionOpenTheStackAtTheGate)
{
    // [coil, gate, coil] behind an instruction block, direct outputs only.
    CFBDC0 c0;
    c0.m_strName = "C0";
    std::unique_ptr<CFBDBlock> mov = MakeBlockByTypeId(18);
    mov->LoadFromStatement("BCD D0 D2");
    CFBDC0 first;
    first.m_strName = "C3";
    first.SetOperand("K10", 0);
    CFBDAND gate;
    CFBDC0 lower;
    lower.m_strName = "C1";
    CFBDC0 behind;
    behind.m_strName = "C4";
    behind.SetOperand("K2", 0);
    CFBDC0 last;
    last.m_strName = "C5";
    last.SetOperand("K3", 0);
    Wire(c0, *mov);
    Wire(*mov, first);
    // The order of the Wire calls from mov is the order of its outputs, and the expected stack
    // lines depend on it: C3 first, the gate second, C5 last.
    Wire(*mov, gate);
    Wire(lower, gate, 1);
    Wire(gate, behind);
    Wire(*mov, last);
    IlLines lines;
    bool more = false;
    // The call starts at the instruction block itself, so no "LD C0" is expected. "OUT C3 K10"
    // comes before any push; the gate's "AND C1" would spoil the result that C5 still needs, so
    // "MPS" stands before it and "MPP" brings the result back.
    mov->EmitChainIL(lines, more, nullptr, true);
    EXPECT_EQ(Texts(lines), (Lines{"BCD D0 D2", "OUT C3 K10", "MPS", "AND C1", "OUT C4 K2", "MPP", "OUT C5 K3"}));
}

TEST(FbdChain, BaseWalksAndNames)
{
    CFBDC0 lone;
    IlLines lines;
    // An unwired box adds no line and still reports true; handed itself as the second argument, it
    // reports false.
    EXPECT_TRUE(lone.EmitContactIL(lines, nullptr, false));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(lone.EmitContactIL(lines, &lone, false));

    std::unique_ptr<CFBDBlock> add = MakeBlockByTypeId(20);
    add->LoadFromStatement("DADDP D0 D2 D4");
    // The trailing P is dropped and the leading D stays: "DADDP" becomes "DADD", without the
    // operands.
    EXPECT_EQ(GetBaseName(*add), "DADD");

    // The output tree follows instruction blocks, not boxes behind them.
    CFBDC0 start;
    std::unique_ptr<CFBDBlock> mov = MakeBlockByTypeId(18);
    CFBDC0 coil;
    CFBDC0 after;
    std::unique_ptr<CFBDBlock> inc = MakeBlockByTypeId(25);
    Wire(start, *mov);
    Wire(*mov, coil);
    Wire(coil, after);
    Wire(start, *inc);
    std::vector<CFBDBlock*> tree;
    start.CollectOutputTree(tree);
    // The walk goes deep before it goes on: mov, then the coil behind it, then inc. The coil is
    // listed, but the box after it is not, since the walk does not pass through a counter box.
    EXPECT_EQ(tree, (std::vector<CFBDBlock*>{mov.get(), &coil, inc.get()}));
    // Going back over the first inputs leads from after to coil, to mov and to start, which has no
    // input and so is the head.
    EXPECT_EQ(after.GetChainHead(), &start);
    EXPECT_TRUE(after.ChainHasPlainContact(&start, &coil));
    EXPECT_TRUE(after.ChainHasPlainContact(&start, &start));  // the instruction on the way
    CFBDC0 box;
    Wire(coil, box);
    // Setting the input link by hand takes mov out of the way back: from box it now goes to coil
    // and straight to start. With no instruction between, the answer turns false. The output lists
    // keep their old entries.
    coil.m_pInput = &start;
    EXPECT_FALSE(box.ChainHasPlainContact(&start, &start));
}

// --- The counter box ---------------------------------------------------------------------

TEST(FbdCounterBox, Shapes)
{
    {
        CChainNet net;
        // C++ leaves open which argument of Wire is built first, so either box may join the
        // network first. The expected lines must hold for both orders.
        Wire(net.C("C1"), net.C("C3", "K10"));
        EXPECT_EQ(net.Compile(), (Lines{"LD C1", "OUT C3 K10"}));
    }
    {
        CChainNet net;
        CFBDC0& c3 = net.C("C3", "K10");
        c3.SetComment("abc");
        Wire(net.C("C1", {}, 2), c3);
        EXPECT_EQ(net.Compile(), (Lines{"LDI C1", "OUT C3 K10", "<abc"}));
    }
    {
        CChainNet net;
        CFBDC0& c3 = net.C("C3", "K10");
        Wire(net.C("C1"), c3);
        // C3 has an input and an output here, so it serves twice: as the coil ending the first
        // rung, and as the contact "LD C3" that starts the next.
        Wire(c3, net.C("C5", "K2"));
        EXPECT_EQ(net.Compile(), (Lines{"LD C1", "OUT C3 K10", "LD C3", "OUT C5 K2"}));
    }
    {
        CChainNet net;
        CFBDC0& c1 = net.C("C1P", {}, 1);
        // The edge flag goes with mode 1 and the P in the name. In the line the suffix moves from
        // the operand to the instruction: "C1P" gives "LDP C1".
        c1.m_bPulse = 1;
        Wire(c1, net.C("C3", "K10"));
        Wire(c1, net.C("C5", "D0"));
        EXPECT_EQ(net.Compile(), (Lines{"LDP C1", "OUT C3 K10", "OUT C5 D0"}));
        EXPECT_EQ(c1.GetANDStatement(), "ANDP C1");
        EXPECT_EQ(c1.GetORStatement(), "ORP C1");
    }
}

TEST(FbdCounterBox, Checks)
{
    CFBDC0 box;
    // The box has neither input nor output. Wiring an output below clears the message with the
    // name unchanged, so 62878 is about the wiring here.
    EXPECT_FALSE(box.Check());
    EXPECT_EQ(box.m_strError, Message(62878));

    CFBDC0 coil;
    coil.m_strName = "C3";
    Wire(box, coil);
    EXPECT_TRUE(box.Check());  // a contact: the preset "??" is not looked at
    // Having an input makes this box a coil, and a coil needs its preset. It fails with 62875
    // until K10 is set.
    EXPECT_FALSE(coil.Check());
    EXPECT_EQ(coil.m_strError, Message(62875));
    coil.SetOperand("K10", 0);
    EXPECT_TRUE(coil.Check());
}

TEST(FbdCounterBox, FindAndUsage)
{
    CFBDC0 contact;
    contact.m_strName = "C3";
    CFBDC0 coil;
    coil.m_strName = "C200";
    coil.SetOperand("D100", 0);
    coil.SetOperandFlag(0, 0);
    Wire(contact, coil);
    EXPECT_TRUE(contact.Matches("LD", true));
    EXPECT_FALSE(coil.Matches("LD", true));
    // With true the search is for an instruction, and a coil answers to neither "LD" nor "OUT".
    // With false it is for an operand, and the coil is found by its preset.
    EXPECT_FALSE(coil.Matches("OUT", true));
    // The contact mode changes the instruction that a search finds, but not the operand: C3 is
    // found in all four modes.
    for (int32_t mode : {0, 1, 2, 3}) {
        contact.m_nContactMode = mode;
        EXPECT_TRUE(contact.Matches("C3", false)) << mode;
    }
    contact.m_nContactMode = 2;
    EXPECT_TRUE(contact.Matches("LDI", true));
    EXPECT_FALSE(contact.Matches("LD", true));
    EXPECT_TRUE(coil.Matches("D100", false));
    EXPECT_FALSE(coil.Matches("D101", false));

    std::vector<OperandUsage> usage;
    coil.CollectOperandUsage(usage);
    // The preset comes first, then the counter twice. The second of those entries holds 32 for
    // C200 and 16 for C199 below, so the two names sit on either side of the change.
    EXPECT_EQ(usage, (std::vector<OperandUsage>{{"D100", 16, 1}, {"C200", 0, 1}, {"C200", 32, 1}}));
    usage.clear();
    contact.m_strName = "C199";
    contact.CollectOperandUsage(usage);  // the preset is unset
    EXPECT_EQ(usage, (std::vector<OperandUsage>{{"C199", 0, 1}, {"C199", 16, 1}}));

    // Names a damaged file or a user may hold end in no overflow.
    for (const char* name : {"C", "C99999999999", "c3", "C3P3"}) {
        CFBDC0 odd;
        odd.m_strName = name;
        std::vector<OperandUsage> any;
        odd.CollectOperandUsage(any);
        odd.Matches(name, false);
        EXPECT_FALSE(odd.Check()) << name;
    }
}

TEST(FbdCounterBox, ReplaceTakesTheCoilsPlace)
{
    CFBDC0 source;
    CFBDC0 coil;
    coil.m_strName = "C3";
    coil.SetOperand("K10", 0);
    coil.SetComment("count");
    coil.m_bInvertedOutput = 1;
    CFBDC0 other;
    // A second output of the same source, which must keep its place when the coil beside it is
    // exchanged.
    Wire(source, other);
    Wire(source, coil);
    CFBDC0 contact;
    contact.m_strName = "C3";
    contact.m_nContactMode = 2;
    // The contact takes over the coil's preset, input, inverted output and comment, and its entry
    // in the source's output list. Its own mode 2 is kept.
    contact.ReplaceBlock(&coil);
    EXPECT_EQ(contact.GetPreset(), "K10");
    EXPECT_EQ(contact.m_pInput, &source);
    EXPECT_EQ(source.m_outputs, (std::vector<CFBDBlock*>{&other, &contact}));
    EXPECT_EQ(contact.m_bInvertedOutput, 1);
    EXPECT_EQ(contact.GetComment(), "count");
    EXPECT_EQ(contact.m_nContactMode, 2);
}

// --- The AND gate ----------------------------------------------------------------------------

// The Part's shapes with counter boxes: C0 on the upper input, C1 below,
// C3 to C6 the coils (K10 to K40), C2, C7, C8 the contacts of further gates.
struct GateShape {
    const char* name;
    // Called with C0 already on the gate's upper input, so a shape wires only the lower input and
    // the outputs. Wiring the upper input here again would upset the "LD C0" the shapes expect.
    std::function<void(CChainNet&, CFBDAND&)> wire;
    Lines lines;
};

// Puts a further gate behind `from`, with a plain contact below and one block behind. The moment
// of the call fixes its place among the outputs of `from`, and so whether MPS, MRD, MPP or no
// stack line stands before its "AND".
CFBDAND& GateBelow(CChainNet& net, CFBDBlock& from, const std::string& lower, CFBDBlock& to)
{
    CFBDAND& gate = net.Gate();
    Wire(from, gate);
    Wire(net.C(lower), gate, 1);
    Wire(gate, to);
    return gate;
}

TEST(FbdAndGate, Shapes)
{
    const std::vector<GateShape> shapes = {
        {"lower contact",
         [](CChainNet& net, CFBDAND& g) {
             Wire(net.C("C1"), g, 1);
             Wire(g, net.C("C3", "K10"));
         },
         {"LD C0", "AND C1", "OUT C3 K10"}},
        {"falling edge below",
         [](CChainNet& net, CFBDAND& g) {
             CFBDC0& c1 = net.C("C1F", {}, 3);
             c1.m_bFallingEdge = 1;
             Wire(c1, g, 1);
             Wire(g, net.C("C3", "K10"));
         },
         {"LD C0", "ANDF C1", "OUT C3 K10"}},
        {"a gate below",
         [](CChainNet& net, CFBDAND& g) {
             // A lower chain that is more than one contact cannot be a single AND. It opens with
             // its own "LD C1", and "ANB" joins its result to that of C0.
             CFBDAND& below = net.Gate();
             Wire(net.C("C1"), below);
             Wire(net.C("C2"), below, 1);
             Wire(below, g, 1);
             Wire(g, net.C("C3", "K10"));
         },
         {"LD C0", "LD C1", "AND C2", "ANB", "OUT C3 K10"}},
        {"a coil below",
         [](CChainNet& net, CFBDAND& g) {
             // The coil's whole rung comes out in front, so that C4 is already up to date when the
             // gate reads it as the contact "AND C4".
             CFBDC0& c4 = net.C("C4", "K20");
             Wire(net.C("C1"), c4);
             Wire(c4, g, 1);
             Wire(g, net.C("C3", "K10"));
         },
         {"LD C1", "OUT C4 K20", "LD C0", "AND C4", "OUT C3 K10"}},
        {"two coils",
         [](CChainNet& net, CFBDAND& g) {
             Wire(net.C("C1"), g, 1);
             Wire(g, net.C("C3", "K10"));
             Wire(g, net.C("C4", "K20"));
         },
         {"LD C0", "AND C1", "OUT C3 K10", "OUT C4 K20"}},
        {"gate then coil",
         [](CChainNet& net, CFBDAND& g) {
             // The coil behind still needs the result from before "AND C2", so it is pushed with
             // "MPS" and taken back with "MPP".
             Wire(net.C("C1"), g, 1);
             GateBelow(net, g, "C2", net.C("C4", "K20"));
             Wire(g, net.C("C3", "K10"));
         },
         {"LD C0", "AND C1", "MPS", "AND C2", "OUT C4 K20", "MPP", "OUT C3 K10"}},
        {"coil then gate",
         [](CChainNet& net, CFBDAND& g) {
             Wire(net.C("C1"), g, 1);
             // An OUT leaves the result as it is and the gate is the last output, so nothing has
             // to be saved and no stack line appears.
             Wire(g, net.C("C3", "K10"));
             GateBelow(net, g, "C2", net.C("C4", "K20"));
         },
         {"LD C0", "AND C1", "OUT C3 K10", "AND C2", "OUT C4 K20"}},
        {"coil, gate, coil",
         [](CChainNet& net, CFBDAND& g) {
             Wire(net.C("C1"), g, 1);
             Wire(g, net.C("C3", "K10"));
             GateBelow(net, g, "C2", net.C("C4", "K20"));
             Wire(g, net.C("C5", "K30"));
         },
         {"LD C0", "AND C1", "OUT C3 K10", "MPS", "AND C2", "OUT C4 K20", "MPP", "OUT C5 K30"}},
        {"three gates",
         [](CChainNet& net, CFBDAND& g) {
             // The first branch pushes, the middle one reads with "MRD" and the last one pops with
             // "MPP", which leaves the stack empty after the rung.
             Wire(net.C("C1"), g, 1);
             GateBelow(net, g, "C2", net.C("C4", "K20"));
             GateBelow(net, g, "C7", net.C("C5", "K30"));
             GateBelow(net, g, "C8", net.C("C6", "K40"));
         },
         {"LD C0", "AND C1", "MPS", "AND C2", "OUT C4 K20", "MRD", "AND C7", "OUT C5 K30", "MPP", "AND C8",
          "OUT C6 K40"}},
        {"gate, coil, coil",
         [](CChainNet& net, CFBDAND& g) {
             // Once the stack is open, the later outputs all go through it: the middle coil gets
             // "MRD" although the coil after it could use the same result.
             Wire(net.C("C1"), g, 1);
             GateBelow(net, g, "C2", net.C("C4", "K20"));
             Wire(g, net.C("C3", "K10"));
             Wire(g, net.C("C5", "K30"));
         },
         {"LD C0", "AND C1", "MPS", "AND C2", "OUT C4 K20", "MRD", "OUT C3 K10", "MPP", "OUT C5 K30"}},
        {"an instruction between the lower contact and the gate",
         [](CChainNet& net, CFBDAND& g) {
             // An instruction cannot stand inside the gate's lower chain. "LD C1" and the BCD
             // become a rung in front, and the gate reads the contact C1 once more.
             CFBDBlock& bcd = net.Box(18, "BCD D0 D2");
             Wire(net.C("C1"), bcd);
             Wire(bcd, g, 1);
             Wire(g, net.C("C3", "K10"));
         },
         {"LD C1", "BCD D0 D2", "LD C0", "AND C1", "OUT C3 K10"}},
        {"two front rungs, the later gate's first",
         [](CChainNet& net, CFBDAND& g) {
             CFBDC0& c4 = net.C("C4", "K20");
             Wire(net.C("C1"), c4);
             Wire(c4, g, 1);
             CFBDC0& c5 = net.C("C5", "K30");
             Wire(net.C("C2"), c5);
             CFBDAND& second = net.Gate();
             Wire(g, second);
             Wire(c5, second, 1);
             Wire(second, net.C("C3", "K10"));
         },
         {"LD C2", "OUT C5 K30", "LD C1", "OUT C4 K20", "LD C0", "AND C4", "AND C5", "OUT C3 K10"}},
    };
    // Each shape gets a fresh network, so no block or line is carried over. The shape's name is
    // printed on a mismatch, as the failing line is the same for all.
    for (const GateShape& shape : shapes) {
        CChainNet net;
        CFBDC0& c0 = net.C("C0");
        CFBDAND& gate = net.Gate();
        Wire(c0, gate);
        shape.wire(net, gate);
        EXPECT_EQ(net.Compile(), shape.lines) << shape.name;
    }
}

TEST(FbdAndGate, NoFrontRungInsideAFrontRung)
{
    // The coil below the gate is fed through another gate whose lower input
    // is a coil: that coil's own rung is not made again inside.
    CFBDC0 c1;
    c1.m_strName = "C1";
    CFBDC0 c2;
    c2.m_strName = "C2";
    CFBDC0 c5;
    c5.m_strName = "C5";
    c5.SetOperand("K1", 0);
    Wire(c2, c5);
    CFBDAND inner;
    Wire(c1, inner);
    Wire(c5, inner, 1);
    CFBDC0 c4;
    c4.m_strName = "C4";
    c4.SetOperand("K2", 0);
    Wire(inner, c4);
    IlLines lines;
    // Emitted up to c4 with the last argument true, the gate reads C5 as a plain contact. "LD C2"
    // and "OUT C5 K1" are left out, unlike the shape "a coil below", where the coil's rung is
    // made.
    c1.EmitIL(lines, &c4, true);
    EXPECT_EQ(Texts(lines), (Lines{"LD C1", "AND C5", "OUT C4 K2"}));
}

TEST(FbdAndGate, ChecksHeightFindRecord)
{
    CFBDAND gate;
    EXPECT_EQ(gate.m_nWidth, 120);
    EXPECT_EQ(gate.m_nHeight, 135);
    EXPECT_EQ(gate.SetHeight(false), 135);
    // True adds 60 to the height of the unwired gate, 135 to 195; the width stays at 120.
    EXPECT_EQ(gate.SetHeight(true), 195);
    EXPECT_EQ(gate.ComputeWidth(), 120);

    CFBDC0 upper;
    CFBDC0 lower;
    CFBDC0 coil;
    EXPECT_FALSE(gate.Check());
    EXPECT_EQ(gate.m_strError, Message(62876));
    Wire(upper, gate);
    Wire(gate, coil);
    EXPECT_FALSE(gate.Check());
    EXPECT_EQ(gate.m_strError, Message(62876));  // an input is tested first
    // Only the gate's list is emptied, so that both inputs can be present with no output and 62877
    // can show.
    gate.m_outputs.clear();
    Wire(lower, gate, 1);
    EXPECT_FALSE(gate.Check());
    EXPECT_EQ(gate.m_strError, Message(62877));
    Wire(gate, coil);
    EXPECT_TRUE(gate.Check());

    EXPECT_TRUE(gate.Matches("AND", true));
    // The instruction must match in its exact case. As an operand "AND" finds nothing, even though
    // it is the gate's name.
    EXPECT_FALSE(gate.Matches("and", true));
    EXPECT_FALSE(gate.Matches("AND", false));

    gate.m_nIndex = 4;
    gate.SetComment("never stored");
    CByteWriter out;
    // The bytes must be the type id, the index and the name and nothing more: the comment set
    // above leaves no trace in the record.
    ASSERT_TRUE(gate.Save(out));
    CByteWriter expected;
    expected.WriteInt32(70006);
    expected.WriteInt32(4);
    CFBDBlock::WriteRecordText(expected, "AND");
    EXPECT_EQ(out.TakeBytes(), expected.TakeBytes());

    CByteWriter record;
    // The type id is left out because Load starts behind it; the caller has read it by then to
    // choose the class.
    record.WriteInt32(9);
    CFBDBlock::WriteRecordText(record, "AND");
    const std::vector<uint8_t> bytes = record.TakeBytes();
    CByteReader reader(bytes);
    CFBDAND loaded;
    // Set beforehand to show that Load clears an old comment, as the record brings none of its
    // own.
    loaded.SetComment("x");
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(loaded.m_nIndex, 9);
    EXPECT_EQ(loaded.m_strName, "AND");
    EXPECT_TRUE(loaded.GetComment().empty());
}

// --- Damaged wiring ---------------------------------------------------------------------------

TEST(FbdChainDamage, LoopsFailTheCheckAndEndEveryWalk)
{
    // A gate fed by itself.
    CFBDC0 c0;
    CFBDAND gate;
    CFBDC0 coil;
    coil.SetOperand("K1", 0);
    Wire(c0, gate);
    Wire(gate, gate, 1);
    Wire(gate, coil);
    EXPECT_FALSE(gate.Check());
    EXPECT_EQ(gate.m_strError, Message(62886));
    IlLines lines;
    // Nothing is expected of the lines; the walk only has to end, although the gate is reached
    // again through its own lower input.
    c0.EmitIL(lines, nullptr, false);
    gate.SetHeight(true);

    // A circle of first inputs through instruction blocks, and of outputs.
    std::unique_ptr<CFBDBlock> a = MakeBlockByTypeId(18);
    std::unique_ptr<CFBDBlock> b = MakeBlockByTypeId(18);
    a->LoadFromStatement("BCD D0 D2");
    b->LoadFromStatement("BCD D4 D6");
    Wire(*a, *b);
    Wire(*b, *a);
    EXPECT_FALSE(a->Check());
    EXPECT_EQ(a->m_strError, Message(62886));
    std::vector<CFBDBlock*> tree;
    a->CollectOutputTree(tree);
    // The walk stops when it comes round to its start: b is listed once, and a itself not at all.
    EXPECT_EQ(tree, (std::vector<CFBDBlock*>{b.get()}));
    EXPECT_NE(a->GetChainHead(), nullptr);
    bool more = false;
    lines.clear();
    a->EmitChainIL(lines, more, nullptr, true);
    a->EmitIL(lines, nullptr, false);
    EXPECT_FALSE(lines.empty());

    // Two gates feeding each other's lower inputs through coils.
    CFBDC0 x;
    CFBDC0 y;
    CFBDAND g1;
    CFBDAND g2;
    CFBDC0 k1;
    CFBDC0 k2;
    k1.SetOperand("K1", 0);
    k2.SetOperand("K1", 0);
    Wire(x, g1);
    Wire(y, g2);
    Wire(g1, k1);
    Wire(g2, k2);
    // The front rung of k2 runs through g2, which needs k1; that of k1 runs through g1, which
    // needs k2. Emitting has to end although each rung asks for the other.
    Wire(k1, g2, 1);
    Wire(k2, g1, 1);
    lines.clear();
    x.EmitIL(lines, nullptr, false);
    EXPECT_FALSE(lines.empty());
}

// Blocks owned in a list, wired by hand, checked and emitted from the
// first: the network's own walks are tested with the network.
class CBlockPile {
public:
    template <class Block>
    Block& Make(const std::string& name = {}, const std::string& preset = {})
    {
        // Both ifs are ordinary ones, so they are compiled for every Block: a class used here
        // needs m_strName and SetOperand even when no name or preset is passed.
        auto block = std::make_unique<Block>();
        if (!name.empty()) {
            block->m_strName = name;
        }
        if (!preset.empty()) {
            block->SetOperand(preset, 0);
        }
        // Taken before the pointer moves into the list. The block stays where it is on the heap,
        // so the reference holds while the list grows.
        Block& made = *block;
        m_blocks.push_back(std::move(block));
        return made;
    }
    bool CheckAll() const
    {
        return std::all_of(m_blocks.begin(), m_blocks.end(), [](const auto& block) { return block->Check(); });
    }
    std::vector<std::unique_ptr<CFBDBlock>> m_blocks;
};

TEST(FbdChainDamage, FiveThousandGatesInOneChain)
{
    constexpr int kGates = 5000;
    CBlockPile pile;
    CFBDBlock* start = &pile.Make<CFBDC0>("C0");
    CFBDBlock* at = start;
    for (int i = 0; i < kGates; ++i) {
        CFBDAND& gate = pile.Make<CFBDAND>();
        Wire(*at, gate);
        Wire(pile.Make<CFBDC0>("C1"), gate, 1);
        at = &gate;
    }
    Wire(*at, pile.Make<CFBDC0>("C3", "K10"));
    EXPECT_TRUE(pile.CheckAll());
    IlLines lines;
    start->EmitIL(lines, nullptr, false);
    // One LD, 5000 ANDs and one OUT make 5002 lines, so index kGates is the last AND.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kGates + 2));
    EXPECT_EQ(lines.front().text, "LD C0");
    EXPECT_EQ(lines[kGates].text, "AND C1");
    EXPECT_EQ(lines.back().text, "OUT C3 K10");
    at->SetHeight(true);
    int32_t height = 0;
    // The height and layout results are not compared; the calls only have to get through a chain
    // this deep.
    at->m_outputs.front()->ComputeChainHeight(false, height);
    int32_t x = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    at->m_outputs.front()->Layout(x, 0, bottom, right, false, false);

    // The same depth on the lower inputs: each gate's lower chain a gate.
    CBlockPile nested;
    CFBDAND& top = nested.Make<CFBDAND>();
    Wire(nested.Make<CFBDC0>("C0"), top);
    Wire(top, nested.Make<CFBDC0>("C3", "K10"));
    CFBDAND* gate = &top;
    for (int i = 0; i < kGates; ++i) {
        CFBDAND& below = nested.Make<CFBDAND>();
        Wire(nested.Make<CFBDC0>("C1"), below);
        Wire(below, *gate, 1);
        gate = &below;
    }
    // Each lower gate has its lower input filled by the next pass of the loop; the innermost one
    // is left open and gets this contact.
    Wire(nested.Make<CFBDC0>("C2"), *gate, 1);
    EXPECT_TRUE(nested.CheckAll());
    lines.clear();
    top.m_pInput->EmitIL(lines, nullptr, false);
    // LD C0, then each lower gate's LD C1 with its ANB, the last one's AND C2.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + 2 * kGates + 1 + 1));
    EXPECT_EQ(lines[1].text, "LD C1");
    // Every lower gate opens before the one inside it is finished, so the 5000 "LD C1" lines come
    // first at 1 to 5000. "AND C2" follows at 5001, and the ANBs close the gates from the inside
    // out, from 5002 on.
    EXPECT_EQ(lines[kGates + 1].text, "AND C2");
    EXPECT_EQ(lines[kGates + 2].text, "ANB");
    EXPECT_EQ(lines.back().text, "OUT C3 K10");
    // Unlaid chains are 0 high: each gate adds its gap, the last its box.
    EXPECT_EQ(top.SetHeight(false), kGates * 15 + 15 + 90);
    CFBDBlock& end = *top.m_outputs.front();
    end.ComputeChainHeight(false, height);
    x = 0;
    end.Layout(x, 0, bottom, right, false, false);
}

} // namespace

TEST(FbdAndGate, TheNetworkCommentsHeadItsFrontRungs)
{
    CChainNet net;
    CFBDComment comment;
    comment.SetText("press");
    net.m_network.m_comments.push_back(comment);
    CFBDC0& c0 = net.C("C0");
    CFBDAND& gate = net.Gate();
    Wire(c0, gate);
    CFBDC0& c4 = net.C("C4", "K20");
    Wire(net.C("C1"), c4);
    Wire(c4, gate, 1);
    Wire(gate, net.C("C3", "K10"));
    // The comment stands above the coil's front rung and not above "LD C0", since that rung is now
    // the first thing in the network.
    EXPECT_EQ(net.Compile(), (Lines{"*press", "LD C1", "OUT C4 K20", "LD C0", "AND C4", "OUT C3 K10"}));
}
