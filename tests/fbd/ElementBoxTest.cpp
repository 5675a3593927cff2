// The element boxes of the letters X, Y, M, S and T beside the counter's:
// their contact and coil lines in networks wired by hand, their edge and
// coil forms, records, checks, finds, geometry and live state.

#include "fbd/FbdNetwork.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/GateBlock.h"
#include "program/ByteStream.h"
#include "tests/fbd/ChainKit.h"
#include "tests/fbd/ElementNet.h"
#include "tests/fbd/FbdTestKit.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Gives each test a context with fixed text measures, made current for the length of the test, and
// a frame that has no effect until a test points the context at it, as the live state test does.
class FbdElementBox : public testing::Test {
protected:
    CFbdFixedBlockContext m_context;
    // Declared after m_context because it is built from it and must be destroyed before it.
    CFbdBlockContextScope m_scope{m_context};
    RecordingFrameState m_frame;
};

// --- Lines --------------------------------------------------------------------------------

TEST_F(FbdElementBox, NetworksCompileToTheirLines)
{
    struct Case {
        const char* name;
        // Wires one network by hand. The order of the Wire and Gate calls is the order of the
        // branches in the expected lines, so swapping two calls can change the result.
        std::function<void(CElementNet&)> build;
        Lines lines;
    };
    const Case cases[] = {
        {"OneCoil", [](CElementNet& n) { Wire(n.E("S0"), n.E("Y0")); }, {"LD S0", "OUT Y0"}},
        {"TwoCoils",
         [](CElementNet& n) {
             // A coil leaves the running result as it is, so a second one can follow directly,
             // with no stack line.
             CFBDBlock& s0 = n.E("S0");
             Wire(s0, n.E("Y0"));
             Wire(s0, n.E("Y1"));
         },
         {"LD S0", "OUT Y0", "OUT Y1"}},
        {"GateThenCoil",
         [](CElementNet& n) {
             // The gate's AND M1 would spoil the result for the coil behind it, so S0 is pushed
             // first and popped for Y1.
             CFBDBlock& s0 = n.E("S0");
             n.Gate(s0, "M1", "Y5");
             Wire(s0, n.E("Y1"));
         },
         {"LD S0", "MPS", "AND M1", "OUT Y5", "MPP", "OUT Y1"}},
        {"TwoGatesThenCoil",
         [](CElementNet& n) {
             // Three branches need all three stack lines: MPS before the first, MRD to read the
             // saved value again for the second and MPP for the last.
             CFBDBlock& s0 = n.E("S0");
             n.Gate(s0, "M1", "Y5");
             n.Gate(s0, "M2", "Y6");
             Wire(s0, n.E("Y2"));
         },
         {"LD S0", "MPS", "AND M1", "OUT Y5", "MRD", "AND M2", "OUT Y6", "MPP", "OUT Y2"}},
        {"CoilGateCoil",
         [](CElementNet& n) {
             // The push waits until the first gate: Y0 comes before it and can use the result of
             // LD S0 as it stands.
             CFBDBlock& s0 = n.E("S0");
             Wire(s0, n.E("Y0"));
             n.Gate(s0, "M1", "Y5");
             Wire(s0, n.E("Y1"));
         },
         {"LD S0", "OUT Y0", "MPS", "AND M1", "OUT Y5", "MPP", "OUT Y1"}},
        {"CoilWithItsOwnSuccessor",
         [](CElementNet& n) {
             // M5 is a coil for S0 and a contact for Y0. After its OUT, a new chain begins from
             // its own LD.
             CFBDBlock& m5 = n.E("M5");
             Wire(n.E("S0"), m5);
             Wire(m5, n.E("Y0"));
         },
         {"LD S0", "OUT M5", "LD M5", "OUT Y0"}},
        {"TimerCoilThenContact",
         [](CElementNet& n) {
             CFBDBlock& x = n.E("X000");
             CFBDBlock& t0 = n.Timer("T0", "K50");
             Wire(x, t0);
             Wire(t0, n.E("Y000"));
         },
         {"LD X000", "OUT T0 K50", "LD T0", "OUT Y000"}},
        {"InvertedOutputThenInvertedContact",
         [](CElementNet& n) {
             // Mode 2 inverts the contact and m_bInvertedOutput the coil; they are separate
             // settings, so here the box writes OUTI and LDI both.
             CFBDElementBox& y = n.E("Y000", 2);
             y.m_bInvertedOutput = 1;
             Wire(n.E("X001"), y);
             Wire(y, n.E("M3"));
         },
         {"LD X001", "OUTI Y000", "LDI Y000", "OUT M3"}},
    };
    for (const Case& c : cases) {
        // A network for each case, so no blocks or wires carry over.
        CElementNet net;
        c.build(net);
        EXPECT_EQ(net.Compile(), c.lines) << c.name;
    }
}

TEST_F(FbdElementBox, EdgeAndCoilForms)
{
    // A rising-edge step relay: its contact forms, and its coil plain.
    auto s7 = Element("S7P", 1);
    // The P at the end of the name marks the edge form. It is dropped from the element and comes
    // back in the mnemonic, as in LDP S7.
    EXPECT_EQ(s7->GetElement(), "S7");
    EXPECT_EQ(s7->GetLDStatement(), "LDP S7");
    EXPECT_EQ(s7->GetANDStatement(), "ANDP S7");
    EXPECT_EQ(s7->GetORStatement(), "ORP S7");
    EXPECT_EQ(s7->GetCoilStatement(), "OUT S7");
    // A step relay has no inverted coil, whatever the flag says.
    s7->m_bInvertedOutput = 1;
    EXPECT_EQ(s7->GetCoilStatement(), "OUT S7");

    auto y = Element("Y000", 2);
    y->m_bInvertedOutput = 1;
    EXPECT_EQ(y->GetCoilStatement(), "OUTI Y000");
    // The contact forms follow the mode and take no notice of the coil flag, and the coil form
    // takes no notice of the mode.
    EXPECT_EQ(y->GetLDStatement(), "LDI Y000");
    EXPECT_EQ(y->GetANDStatement(), "ANI Y000");
    y->m_bInvertedOutput = 5;  // no coil kind of its own: the plain coil
    EXPECT_EQ(y->GetCoilStatement(), "OUT Y000");

    auto x = Element("X010F", 3);
    EXPECT_EQ(x->GetLDStatement(), "LDF X010");
    EXPECT_EQ(x->GetORStatement(), "ORF X010");

    // An inverted relay coil writes OUTI and its comment line.
    CElementNet net;
    CFBDElementBox& m12 = net.E("M12");
    m12.m_bInvertedOutput = 1;
    m12.SetComment("lamp");
    Wire(net.E("X000"), m12);
    EXPECT_EQ(net.Compile(), (Lines{"LD X000", "OUTI M12", "<lamp"}));
    // The comment is the third line, at index 2, and has a step count and a kind of its own, so
    // that it can be told from an instruction.
    EXPECT_EQ(net.m_network.m_lines[2].steps, kIlCommentSteps);
    EXPECT_EQ(net.m_network.m_lines[2].kind, kIlOutputComment);

    // The timer's coil names its preset; its contact does not.
    auto t3 = Element("T3", 2);
    t3->SetPreset("D10");
    EXPECT_EQ(t3->GetCoilStatement(), "OUT T3 D10");
    EXPECT_EQ(t3->GetLDStatement(), "LDI T3");
    EXPECT_EQ(t3->GetPreset(), "D10");
    // The preset is operand 0, so code that works with operands by position reaches it too.
    EXPECT_EQ(t3->GetOperand(0), "D10");
}

// --- Records ------------------------------------------------------------------------------

TEST_F(FbdElementBox, RecordsHoldWhatTheirLetterKeeps)
{
    struct Case {
        const char* name;
        int32_t mode;
        int32_t inverted;
        const char* preset;
        std::vector<uint8_t> bytes;
    };
    // Type id and index come first. Y and M then store the coil flag before the mode: Y001 with
    // flag 1 and mode 2 gives 1, 2. X, S and T store the mode alone. The preset sits between the
    // name and the comment.
    const Case cases[] = {
        {"X000P", 1, 0, nullptr, Record({70000, 4, 1}, {"X000P"})},
        {"Y001", 2, 1, nullptr, Record({70001, 4, 1, 2}, {"Y001", "note"})},
        {"M7F", 3, 1, nullptr, Record({70002, 4, 1, 3}, {"M7F", "note"})},
        {"S20", 0, 0, nullptr, Record({70003, 4, 0}, {"S20", "note"})},
        {"T5P", 1, 0, "K50", Record({70004, 4, 1}, {"T5P", "K50", "note"})},
    };
    for (const Case& c : cases) {
        auto box = Element(c.name, c.mode);
        box->m_nIndex = 4;
        box->m_bInvertedOutput = c.inverted;
        // Null stands for a letter without a preset.
        if (c.preset != nullptr) {
            box->SetPreset(c.preset);
        }
        box->SetComment("note");
        EXPECT_EQ(RecordOf(*box), c.bytes) << c.name;

        std::unique_ptr<CFBDBlock> back = Reload(c.bytes);
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(back->m_strName, c.name);
        // The edge flags have to agree with the mode after loading: 1 is the rising edge, 3 the
        // falling one, and modes 0 and 2 have neither.
        EXPECT_EQ(back->IsPulse(), c.mode == 1) << c.name;
        EXPECT_EQ(back->IsFallingEdge(), c.mode == 3) << c.name;
        EXPECT_EQ(back->m_nContactMode, c.mode);
        EXPECT_EQ(back->m_bInvertedOutput, c.inverted) << c.name;
        EXPECT_EQ(back->GetOperand(0), c.preset != nullptr ? c.preset : "");
        // The input element's record keeps no comment.
        EXPECT_EQ(back->GetComment(), c.name[0] == 'X' ? "" : "note") << c.name;
        // Saving the reloaded box again catches a field that was read but not kept.
        EXPECT_EQ(RecordOf(*back), c.bytes) << c.name;
    }
}

TEST_F(FbdElementBox, OddModesAndCoilKindsLoad)
{
    // A mode no dialog sets keeps the flags as they were and reads as mode
    // 0; a coil kind no dialog sets writes the plain coil.
    auto back = Reload(Record({70001, 0, 5, 7}, {"Y002", ""}));
    // In this record 5 is the coil flag and 7 the mode. Neither is refused: the contact reads as
    // LD and AND, the coil as OUT.
    auto& y = static_cast<CFBDElementBox&>(*back);
    EXPECT_FALSE(y.IsPulse());
    EXPECT_EQ(y.GetLDStatement(), "LD Y002");
    EXPECT_EQ(y.GetANDStatement(), "AND Y002");
    EXPECT_EQ(y.GetCoilStatement(), "OUT Y002");

    // Texts at the limit load; one byte over is refused and changes nothing.
    const std::string preset(99, 'K');
    // A preset of 99 bytes is the longest text taken.
    auto timer = Reload(Record({70004, 0, 0}, {"T0", preset.c_str(), ""}));
    EXPECT_EQ(timer->GetOperand(0), preset);
    CByteWriter over;
    for (int32_t value : {70003, 0, 0}) {
        over.WriteInt32(value);
    }
    // The text is put together by hand as its length and then its bytes, 100 of them, one more
    // than the limit. An empty comment ends the record, so the length is the one thing wrong with
    // it.
    over.WriteInt32(100);
    over.WriteBytes(std::vector<uint8_t>(100, 'S'));
    over.WriteInt32(0);
    const std::vector<uint8_t> bytes = over.TakeBytes();
    CByteReader reader(bytes);
    int32_t type = 0;
    // Load begins at the index, so the type id has to be taken off first.
    reader.ReadInt32(type);
    // A new step box is named S0. The refused name is a row of 100 S characters, so a partial load
    // would show in the name.
    CFBDS0 untouched;
    EXPECT_FALSE(untouched.Load(reader));
    EXPECT_EQ(untouched.m_strName, "S0");
}

// Every box in a network of a program, an OR gate and a comparison contact
// among them, saves, reloads and saves the same bytes, links included.
TEST_F(FbdElementBox, ProgramOfEveryLetterReopensToTheSameBytes)
{
    CFBDProgram unit;
    CFBDNetwork& network = unit.m_networks.emplace_back();
    CFBDBlock& x = network.AddBlock(Element("X000P", 1));
    CFBDBlock& m0 = network.AddBlock(Element("M0"));
    m0.m_bInvertedOutput = 1;
    m0.SetComment("relay");
    auto timer = Element("T0");
    timer->SetPreset("K50");
    // Flag 0 marks the preset as a set operand.
    timer->SetOperandFlag(0, 0);
    CFBDBlock& t0 = network.AddBlock(std::move(timer));
    CFBDBlock& s0 = network.AddBlock(Element("S0", 2));
    CFBDBlock& y0 = network.AddBlock(Element("Y000"));
    CFBDBlock& gate = network.AddBlock(std::make_unique<CFBDOR>());
    CFBDBlock& contact = network.AddBlock(CreateBlockForStatement("DLD>= D0 D10"));
    // Connect and not the kit's Wire, which just sets pointers between two blocks: the links have
    // to belong to the network to be saved with it.
    ASSERT_TRUE(network.Connect(x, gate, 0));
    ASSERT_TRUE(network.Connect(contact, gate, 1));
    ASSERT_TRUE(network.Connect(gate, m0, 0));
    ASSERT_TRUE(network.Connect(m0, t0, 0));
    ASSERT_TRUE(network.Connect(t0, s0, 0));
    ASSERT_TRUE(network.Connect(s0, y0, 0));
    EXPECT_FALSE(network.Connect(m0, x, 0));  // an input element has no input pin
    const std::vector<uint8_t> bytes = BytesOf(unit);

    CFBDProgram reread;
    CByteReader in(bytes);
    ASSERT_TRUE(reread.Load(in));
    // Comparing whole files of bytes covers the links as well as each box, without naming any
    // field.
    EXPECT_EQ(BytesOf(reread), bytes);
    ASSERT_EQ(reread.m_networks.size(), 1u);
    CFBDNetwork& back = reread.m_networks[0];
    int32_t failing = -1;
    ASSERT_EQ(back.Compile(failing), 1) << back.m_strMessage;
    // The comparison is on the gate's lower input and so takes its OR form. M0 is inverted as a
    // coil but not as a contact, giving OUTI M0 and then LD M0; S0 is the reverse, with OUT S0 and
    // then LDI S0.
    EXPECT_EQ(Texts(back.m_lines), (Lines{"LDP X000", "DOR>= D0 D10", "OUTI M0", "<relay", "LD M0", "OUT T0 K50",
                                          "LD T0", "OUT S0", "LDI S0", "OUT Y000"}));
}

// --- Checks, finds, usage -----------------------------------------------------------------

TEST_F(FbdElementBox, ChecksByRole)
{
    struct Case {
        const char* name;
        bool input;
        bool output;
        const char* preset;
        int32_t message;  // 0: passes
    };
    // A box is judged by what is wired to it. An X box needs an output; the others pass with a
    // wire on either side. An unset preset fails a timer that has an input, since its coil line
    // would name the preset, but passes on a timer that is just a contact.
    const Case cases[] = {
        {"S0", false, false, nullptr, 62878},  {"S0", true, false, nullptr, 0},   {"S0", false, true, nullptr, 0},
        {"X000", false, false, nullptr, 62877}, {"X000", false, true, nullptr, 0}, {"Y000", false, false, nullptr, 62878},
        {"Y000", true, false, nullptr, 0},     {"Y000", false, true, nullptr, 0}, {"M3", false, false, nullptr, 62878},
        {"T0", true, true, "??", 62875},       {"T0", true, false, "K50", 0},     {"T0", false, true, "??", 0},
        {"T0", false, false, "K50", 62878},
    };
    for (const Case& c : cases) {
        auto box = Element(c.name);
        if (c.preset != nullptr) {
            box->SetPreset(c.preset);
        }
        // New neighbours for each case, as wiring adds to their links.
        auto source = Element("X001");
        auto target = Element("Y007");
        if (c.input) {
            Wire(*source, *box);
        }
        if (c.output) {
            Wire(*box, *target);
        }
        const std::string label = std::string(c.name) + (c.input ? " in" : "") + (c.output ? " out" : "");
        EXPECT_EQ(box->Check(), c.message == 0) << label;
        if (c.message != 0) {
            EXPECT_EQ(box->m_strError, Message(c.message)) << label;
        }
    }
}

TEST_F(FbdElementBox, InstructionAndElementFinds)
{
    auto source = Element("X001");
    auto target = Element("Y007");
    struct Case {
        const char* name;
        int32_t mode;
        int32_t inverted;
        bool input;
        bool output;
        std::vector<const char*> found;
        std::vector<const char*> missed;
    };
    // The wires decide what can be found: the coil's mnemonic needs an input and the contact's an
    // output. M12 has both and is found as OUTI and as LD. The mnemonic must match exactly, so LDP
    // is not found by LD.
    const Case cases[] = {
        {"X000P", 1, 0, false, true, {"LDP"}, {"LD", "OUT"}},
        {"S3", 0, 0, true, false, {"OUT"}, {"LD", "OUTI"}},     // a step coil is found as M and Y coils are
        {"S3", 2, 0, false, true, {"LDI"}, {"OUT", "LD"}},
        {"M12", 0, 1, true, true, {"OUTI", "LD"}, {"OUT"}},
        {"Y000", 0, 0, true, false, {"OUT"}, {"OUTI", "LD"}},
        {"T0", 0, 0, true, true, {"LD"}, {"OUT", "OUTI"}},      // a timer only by its contact
        {"T0", 0, 0, true, false, {}, {"OUT", "LD"}},
    };
    for (const Case& c : cases) {
        auto box = Element(c.name, c.mode);
        box->m_bInvertedOutput = c.inverted;
        if (c.input) {
            Wire(*source, *box);
        }
        if (c.output) {
            Wire(*box, *target);
        }
        for (const char* text : c.found) {
            EXPECT_TRUE(box->Matches(text, true)) << c.name << " " << text;
        }
        for (const char* text : c.missed) {
            EXPECT_FALSE(box->Matches(text, true)) << c.name << " " << text;
        }
    }

    // By element: the element without its suffix; a timer also by its preset.
    auto x = Element("X000P", 1);
    // The text is compared with the bare element, so the name as stored, with its edge suffix,
    // finds nothing.
    EXPECT_TRUE(x->Matches("X000", false));
    EXPECT_FALSE(x->Matches("X000P", false));
    EXPECT_FALSE(x->Matches("X001", false));
    auto t = Element("T2");
    t->SetPreset("D10");
    t->SetOperandFlag(0, 0);
    EXPECT_TRUE(t->Matches("T2", false));
    EXPECT_TRUE(t->Matches("D10", false));
    EXPECT_FALSE(t->Matches("OUT", false));
}

TEST_F(FbdElementBox, UsageAndElements)
{
    auto t = Element("T2", 2);
    t->SetPreset("D10");
    t->SetOperandFlag(0, 0);
    int32_t code = 0;
    int32_t number = 0;
    // The number is 2 because in OUT T2 D10 the preset comes second, after the timer itself.
    t->GetOperandSpec(code, number, 3);
    EXPECT_EQ(code, 28);  // the preset of OUT, whatever the position
    EXPECT_EQ(number, 2);
    std::vector<OperandUsage> usage;
    t->CollectOperandUsage(usage);
    // The preset is listed here although the box has no input yet; this list, unlike the used
    // elements below, does not depend on the wires.
    EXPECT_EQ(usage, (std::vector<OperandUsage>{{"D10", 16, 1}, {"T2", 0, 1}, {"T2", 16, 1}}));
    NameList named;
    NameList covered;
    t->GetUsedElements(named, covered);
    EXPECT_EQ(named, (NameList{"T2"}));  // a contact's preset is not shown, so not used
    auto source = Element("X000");
    // With an input the box writes its coil line, which names the preset, so D10 now counts as
    // used.
    Wire(*source, *t);
    named.clear();
    t->GetUsedElements(named, covered);
    EXPECT_EQ(named, (NameList{"D10", "T2"}));

    for (const char* name : {"X000P", "Y001", "M7", "S20"}) {
        // The mode has to fit the name: a P at the end goes with mode 1.
        auto box = Element(name, std::string(name).back() == 'P' ? 1 : 0);
        usage.clear();
        box->CollectOperandUsage(usage);
        EXPECT_EQ(usage, (std::vector<OperandUsage>{{box->GetElement(), 0, 1}})) << name;
        // Markers again: a letter without a preset must leave both untouched.
        int32_t code = -7;
        int32_t number = -7;
        box->GetOperandSpec(code, number, 0);
        EXPECT_EQ(code, -7) << name;  // no operand to check
        // Setting an operand on a box that has none is ignored, and reading it back gives an empty
        // text.
        box->SetOperand("K5", 0);
        EXPECT_EQ(box->GetOperand(0), "") << name;
    }
}

// A timer coil and a contact of the same timer become one box when the
// contact's preset is unset or the same; other presets stay apart.
TEST_F(FbdElementBox, MergeOfATimerCoilAndItsContact)
{
    for (const char* contactPreset : {"??", "K60"}) {
        CElementNet net;
        CFBDElementBox& x = net.E("X000");
        CFBDElementBox& coil = net.Timer("T0", "K50");
        coil.SetComment("delay");
        // The contact is made after the coil and is the box that stays. It has no input and no
        // comment of its own, so whatever it shows after the merge came from the coil.
        CFBDElementBox& contact = net.E("T0");
        contact.SetPreset(contactPreset);
        CFBDElementBox& y = net.E("Y000");
        ASSERT_TRUE(net.m_network.Connect(x, coil, 0));
        ASSERT_TRUE(net.m_network.Connect(contact, y, 0));
        net.m_network.MergeDuplicates();
        if (std::string(contactPreset) == "K60") {
            EXPECT_EQ(net.m_network.m_blocks.size(), 4u);
            continue;
        }
        ASSERT_EQ(net.m_network.m_blocks.size(), 3u);
        // The coil is no longer among the network's blocks from here on, so the checks go through
        // the contact alone.
        EXPECT_EQ(contact.GetPreset(), "K50");
        EXPECT_EQ(contact.GetComment(), "delay");
        EXPECT_EQ(contact.m_pInput, &x);
        // The wire has to be moved at both ends: X000 must now lead to the contact, with no link
        // left to the coil.
        EXPECT_EQ(x.m_outputs, std::vector<CFBDBlock*>{&contact});
        EXPECT_EQ(net.Compile(), (Lines{"LD X000", "OUT T0 K50", "<delay", "LD T0", "OUT Y000"}));
    }
    // The relay's inverted coil carries over.
    CFBDM0 contact;
    CFBDM0 coil;
    auto x = Element("X000");
    Wire(*x, coil);
    coil.m_bInvertedOutput = 1;
    // Called directly, without a network: the contact takes over the coil's input along with its
    // inverted form.
    contact.ReplaceBlock(&coil);
    EXPECT_EQ(contact.m_bInvertedOutput, 1);
    EXPECT_EQ(contact.m_pInput, x.get());
}

// --- Geometry and drawing -----------------------------------------------------------------

TEST_F(FbdElementBox, StepBoxGeometry)
{
    CFBDS0 box;
    EXPECT_EQ(box.m_nWidth, 120);
    EXPECT_EQ(box.m_nHeight, 120);
    EXPECT_EQ(box.ComputeWidth(), 120);
    box.SetPosition(100, 200);
    // Pins lie 15 and 104 to the right of the box position and 30 below it, here from (100, 200).
    EXPECT_EQ(box.GetInputPinPos(), (DrawPoint{115, 230}));
    EXPECT_EQ(box.GetOutputPinPos(), (DrawPoint{204, 230}));
    EXPECT_EQ(box.SetHeight(false), 60);
    // Showing comments puts a band of 60 above the box, so the pins move down with it, from y 230
    // to y 290.
    m_context.m_bShowComments = true;
    EXPECT_EQ(box.GetInputPinPos(), (DrawPoint{115, 290}));
    EXPECT_EQ(box.SetHeight(true), 120);

    box.m_nContactMode = 2;
    box.SetComment("one two three four five six");
    CRecordingDrawContext dc;
    box.Draw(dc);
    EXPECT_EQ(box.m_rcBox, (DrawRect{130, 260, 190, 320}));
    const int32_t yc = 290;
    EXPECT_TRUE(dc.HasLine({130, yc}, {115, yc}));
    // The output stub begins at 197 and not at the box edge at 190, leaving room for the circle of
    // an inverted contact.
    EXPECT_TRUE(dc.HasLine({197, yc}, {205, yc}));
    const std::vector<DrawOp> ellipses = dc.OpsOf(DrawOp::Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].rect, (DrawRect{191, yc - 3, 198, yc + 3}));
    EXPECT_EQ(ellipses[0].pen, m_context.GetContactPen());
    ASSERT_NE(dc.FindText("IN"), nullptr);
    EXPECT_EQ(dc.FindText("IN")->rect, (DrawRect{132, 260, 160, 320}));
    EXPECT_EQ(dc.FindText("OUT")->rect, (DrawRect{160, 260, 188, 320}));
    EXPECT_EQ(dc.FindText("S0")->rect, (DrawRect{130, 260, 190, yc}));
    // The comment fills the band above the box, padded to four lines.
    const DrawOp* comment = nullptr;
    // Kept in a variable because comment points into it until the last check below.
    const std::vector<DrawOp> texts = dc.OpsOf(DrawOp::Kind::DrawText);
    for (const DrawOp& op : texts) {
        if (op.text.find("one") != std::string::npos) {
            comment = &op;
        }
    }
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->rect, (DrawRect{104, 200, 220, 260}));
    // Lines break after 16 characters, even within a word: 27 characters make one line of 16 and
    // one of 11. Two empty lines in front push the text to the bottom of the band, next to the
    // box.
    EXPECT_EQ(comment->text, "\r\n\r\none two three fo\r\nur five six");
}

TEST_F(FbdElementBox, InputSidesOfTheLetters)
{
    // Draws at the origin without the comment band, so the box spans 30 to 90 across and its pin
    // line is at y 30. The recorder is returned on the heap for the caller to inspect.
    const auto draw = [](CFBDElementBox& box) {
        box.SetPosition(0, 0);
        box.SetHeight(false);
        auto dc = std::make_unique<CRecordingDrawContext>();
        box.Draw(*dc);
        return dc;
    };
    // An input element: no input stub, no "IN", no input pin.
    CFBDX000 x;
    const auto xdc = draw(x);
    EXPECT_EQ(xdc->FindText("IN"), nullptr);
    EXPECT_FALSE(xdc->HasLine({30, 30}, {15, 30}));
    EXPECT_EQ(x.GetInputPinPos(), (DrawPoint{-100, -100}));
    EXPECT_EQ(x.GetOutputPinPos(), (DrawPoint{104, 30}));
    // An inverted coil: the circle on the input side, a shorter stub.
    CFBDM0 m;
    m.m_bInvertedOutput = 1;
    const auto mdc = draw(m);
    const std::vector<DrawOp> ellipses = mdc->OpsOf(DrawOp::Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    // The circle ends at the box's left edge, 30, and so the stub stops at 23 in place of 30.
    EXPECT_EQ(ellipses[0].rect, (DrawRect{23, 27, 30, 33}));
    EXPECT_TRUE(mdc->HasLine({23, 30}, {15, 30}));
    EXPECT_NE(mdc->FindText("IN"), nullptr);
    // Both marks on one box.
    CFBDY000 y;
    y.m_bInvertedOutput = 1;
    y.m_nContactMode = 2;
    EXPECT_EQ(draw(y)->OpsOf(DrawOp::Kind::Ellipse).size(), 2u);
}

TEST_F(FbdElementBox, TimerWidthAndPresetLabel)
{
    CFBDT0 contact;
    EXPECT_EQ(contact.m_nHeight, 150);
    EXPECT_EQ(contact.ComputeWidth(), 120);
    CFBDT0 coil;
    coil.SetPreset("K50");
    // One wire gives both roles: the first box gets an output and is a contact, the second gets an
    // input and is a coil that shows its preset.
    Wire(contact, coil);
    // Three characters of K50 at 8 each plus 7 make the label 31 wide, and 105 for the box and
    // stubs gives 136.
    EXPECT_EQ(coil.ComputeWidth(), 3 * 8 + 7 + 105);
    coil.SetPosition(0, 0);
    // Placed well below the coil, so that a hit on one cannot be taken for a hit on the other.
    contact.SetPosition(0, 200);
    coil.SetHeight(false);
    contact.SetHeight(false);
    CRecordingDrawContext dc;
    coil.Draw(dc);
    contact.Draw(dc);
    EXPECT_NE(dc.FindText("K50"), nullptr);
    EXPECT_EQ(dc.FindText("??"), nullptr);  // a contact draws no preset

    // The label is hit where it is drawn: on the coil only.
    DrawPoint at;
    int32_t width = 0;
    int32_t position = -1;
    // Without the comment band a timer box is 90 high, and its preset sits two thirds of the way
    // down, at 60.
    const int32_t row = 2 * 90 / 3;
    // The point is just beyond the 15 long input stub, on the label's right end. The label's place
    // comes back as its left and top, with 86 as the width and 0 as the operand position.
    EXPECT_TRUE(coil.HitTestOperand({coil.m_rcBox.left - 16, row}, at, width, position));
    const int32_t cy = m_context.MeasureText(m_context.GetOperandFont(), "K50").cy;
    EXPECT_EQ(at, (DrawPoint{coil.m_rcBox.left - 15 - 86, row - cy / 2 - 1}));
    EXPECT_EQ(width, 86);
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(contact.HitTestOperand({contact.m_rcBox.left - 16, 200 + row}, at, width, position));
}

TEST_F(FbdElementBox, LiveStateWhileSimulating)
{
    // Each call publishes a whole new image, so whatever an earlier call filled in is gone, and
    // the next Draw reads the new one.
    const auto simulate = [&](const std::function<void(PlcMemoryImage&)>& fill) {
        m_context.m_pFrame = &m_frame;
        m_frame.m_bSimulating = 1;
        PlcMemoryImage image;
        fill(image);
        m_frame.m_plcDisplay.Publish(image);
    };
    CFBDS0 step;
    step.m_strName = "S3";
    // Selected from the start, so that the pen checks below show which state wins when both apply.
    step.m_bSelected = 1;
    step.SetPosition(0, 0);
    step.SetHeight(false);

    simulate([](PlcMemoryImage& image) { image.m_bits[PlcMemoryImage::BitCellIndex('S', 3)] = 1; });
    CRecordingDrawContext on;
    step.Draw(on);
    ASSERT_NE(on.FindText("ON"), nullptr);
    EXPECT_EQ(on.FindText("ON")->textColor, Rgb(0, 0, 255));
    EXPECT_EQ(on.FindText("ON")->rect, (DrawRect{30, 36, 90, 60}));
    // The on-state pen wins over the selected one.
    EXPECT_EQ(on.OpsOf(DrawOp::Kind::Rectangle).front().pen, m_context.GetOnStatePen());
    EXPECT_EQ(step.m_strElementValue, "1");

    // Nothing is filled in, so S3 goes off, and the box falls back to the pen of a selected one.
    simulate([](PlcMemoryImage&) {});
    CRecordingDrawContext off;
    step.Draw(off);
    ASSERT_NE(off.FindText("OFF"), nullptr);
    EXPECT_EQ(off.FindText("OFF")->textColor, m_context.GetUnsetOperandColor());
    EXPECT_EQ(off.OpsOf(DrawOp::Kind::Rectangle).front().pen, m_context.GetSelectedBoxPen());

    // A value that cannot be read shows no state at all.
    step.m_strName = "S";
    CRecordingDrawContext unread;
    step.Draw(unread);
    EXPECT_EQ(unread.FindText("ON"), nullptr);
    EXPECT_EQ(unread.FindText("OFF"), nullptr);
    EXPECT_EQ(unread.OpsOf(DrawOp::Kind::Rectangle).front().pen, m_context.GetSelectedBoxPen());

    // A timer shows its state, its current value and its preset's.
    CFBDT0 timer;
    timer.m_strName = "T4";
    timer.SetPreset("D2");
    auto x = Element("X000");
    // The input makes the timer a coil, and a coil is what shows a preset.
    Wire(*x, timer);
    timer.SetPosition(0, 0);
    timer.SetHeight(false);
    simulate([](PlcMemoryImage& image) {
        image.m_timerValues[4] = 37;
        image.m_dataRegisters[2] = 50;
    });
    CRecordingDrawContext values;
    timer.Draw(values);
    // The timer's contact bit was not filled in, so it reads OFF while its current value, 37, is
    // drawn beside it.
    EXPECT_NE(values.FindText("OFF"), nullptr);
    ASSERT_NE(values.FindText("37"), nullptr);
    EXPECT_EQ(values.FindText("37")->textColor, m_context.GetMonitorValueColor());
    // The preset is the register D2, so what is kept for operand 0 is the register's content, 50,
    // and not its name.
    EXPECT_EQ(timer.m_strLeftValue[0], "50");
}

// --- The fuzz seeds of these boxes ---------------------------------------------------------

// A network body of the fuzz corpus, after its version byte, network count
// and compiled flag.
CFBDNetwork SeedNetwork(const char* name)
{
    std::ifstream file(std::string(VANTOR_SOURCE_DIR) + "/tests/fuzz/corpus/FbdBody/" + name, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function. A file that cannot be opened gives an empty vector, which the next check
    // reports.
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_GT(seed.size(), 9u) << name;
    CFBDNetwork network;
    // The check above does not stop the function, and subspan must not start past the end. The 9
    // bytes skipped are one for the version and four each for the count and the flag.
    if (seed.size() > 9) {
        CByteReader reader(std::span<const uint8_t>(seed).subspan(9));
        EXPECT_TRUE(CFBDNetwork::LoadContents(reader, network.m_comments, network.m_blocks, network.m_wires)) << name;
    }
    return network;
}

TEST_F(FbdElementBox, SeedNetworksLoadAndCompile)
{
    CFBDNetwork network = SeedNetwork("elements-or-compare-54");
    ASSERT_EQ(network.m_blocks.size(), 7u);
    int32_t failing = -1;
    ASSERT_EQ(network.Compile(failing), 1) << network.m_strMessage;
    // The seven blocks are X000, the comparison, the OR gate, M0, T0, Y000 and S3. Each coil
    // before the last is also the contact that starts the next chain, and its comment stands
    // between the two lines.
    EXPECT_EQ(Texts(network.m_lines), (Lines{"LD X000", "OR> D0 K100", "OUTI M0", "<inverted", "LD M0", "OUT T0 K50",
                                             "<delay", "LD T0", "OUT Y000", "<lamp", "LDI Y000", "OUT S3"}));

    // An OR gate whose lower chain is an instruction box without an input.
    CFBDNetwork lost = SeedNetwork("or-without-contact-54");
    ASSERT_EQ(lost.m_blocks.size(), 4u);
    // The blocks load without complaint; it is the compile that refuses, returning 0 and leaving
    // its reason in m_strMessage.
    EXPECT_EQ(lost.Compile(failing), 0);
    EXPECT_EQ(lost.m_strMessage, Message(62876));
}

} // namespace
