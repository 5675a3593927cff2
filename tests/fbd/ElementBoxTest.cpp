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

#include <functional>

namespace {

std::vector<uint8_t> RecordOf(const CFBDBlock& block)
{
    CByteWriter out;
    EXPECT_TRUE(block.Save(out));
    return out.TakeBytes();
}

// The record a class writes: its integers, then its texts.
std::vector<uint8_t> Record(std::initializer_list<int32_t> ints, std::initializer_list<const char*> texts)
{
    CByteWriter out;
    for (int32_t value : ints) {
        out.WriteInt32(value);
    }
    for (const char* text : texts) {
        CFBDBlock::WriteRecordText(out, text);
    }
    return out.TakeBytes();
}

// Reads a record back after its type id, as the network does.
std::unique_ptr<CFBDBlock> Reload(const std::vector<uint8_t>& bytes)
{
    CByteReader reader(bytes);
    int32_t type = 0;
    EXPECT_TRUE(reader.ReadInt32(type));
    std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(type);
    EXPECT_NE(block, nullptr);
    if (block != nullptr) {
        EXPECT_TRUE(block->Load(reader));
        EXPECT_TRUE(reader.AtEnd());
    }
    return block;
}

class FbdElementBox : public testing::Test {
protected:
    CFbdFixedBlockContext m_context;
    CFbdBlockContextScope m_scope{m_context};
    RecordingFrameState m_frame;
};

// --- Lines --------------------------------------------------------------------------------

TEST_F(FbdElementBox, NetworksCompileToTheirLines)
{
    struct Case {
        const char* name;
        std::function<void(CElementNet&)> build;
        Lines lines;
    };
    const Case cases[] = {
        {"OneCoil", [](CElementNet& n) { Wire(n.E("S0"), n.E("Y0")); }, {"LD S0", "OUT Y0"}},
        {"TwoCoils",
         [](CElementNet& n) {
             CFBDBlock& s0 = n.E("S0");
             Wire(s0, n.E("Y0"));
             Wire(s0, n.E("Y1"));
         },
         {"LD S0", "OUT Y0", "OUT Y1"}},
        {"GateThenCoil",
         [](CElementNet& n) {
             CFBDBlock& s0 = n.E("S0");
             n.Gate(s0, "M1", "Y5");
             Wire(s0, n.E("Y1"));
         },
         {"LD S0", "MPS", "AND M1", "OUT Y5", "MPP", "OUT Y1"}},
        {"TwoGatesThenCoil",
         [](CElementNet& n) {
             CFBDBlock& s0 = n.E("S0");
             n.Gate(s0, "M1", "Y5");
             n.Gate(s0, "M2", "Y6");
             Wire(s0, n.E("Y2"));
         },
         {"LD S0", "MPS", "AND M1", "OUT Y5", "MRD", "AND M2", "OUT Y6", "MPP", "OUT Y2"}},
        {"CoilGateCoil",
         [](CElementNet& n) {
             CFBDBlock& s0 = n.E("S0");
             Wire(s0, n.E("Y0"));
             n.Gate(s0, "M1", "Y5");
             Wire(s0, n.E("Y1"));
         },
         {"LD S0", "OUT Y0", "MPS", "AND M1", "OUT Y5", "MPP", "OUT Y1"}},
        {"CoilWithItsOwnSuccessor",
         [](CElementNet& n) {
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
             CFBDElementBox& y = n.E("Y000", 2);
             y.m_bInvertedOutput = 1;
             Wire(n.E("X001"), y);
             Wire(y, n.E("M3"));
         },
         {"LD X001", "OUTI Y000", "LDI Y000", "OUT M3"}},
    };
    for (const Case& c : cases) {
        CElementNet net;
        c.build(net);
        EXPECT_EQ(net.Compile(), c.lines) << c.name;
    }
}

TEST_F(FbdElementBox, EdgeAndCoilForms)
{
    // A rising-edge step relay: its contact forms, and its coil plain.
    auto s7 = Element("S7P", 1);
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
    EXPECT_EQ(net.m_network.m_lines[2].steps, kIlCommentSteps);
    EXPECT_EQ(net.m_network.m_lines[2].kind, kIlOutputComment);

    // The timer's coil names its preset; its contact does not.
    auto t3 = Element("T3", 2);
    t3->SetPreset("D10");
    EXPECT_EQ(t3->GetCoilStatement(), "OUT T3 D10");
    EXPECT_EQ(t3->GetLDStatement(), "LDI T3");
    EXPECT_EQ(t3->GetPreset(), "D10");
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
        if (c.preset != nullptr) {
            box->SetPreset(c.preset);
        }
        box->SetComment("note");
        EXPECT_EQ(RecordOf(*box), c.bytes) << c.name;

        std::unique_ptr<CFBDBlock> back = Reload(c.bytes);
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(back->m_strName, c.name);
        EXPECT_EQ(back->IsPulse(), c.mode == 1) << c.name;
        EXPECT_EQ(back->IsFallingEdge(), c.mode == 3) << c.name;
        EXPECT_EQ(back->m_nContactMode, c.mode);
        EXPECT_EQ(back->m_bInvertedOutput, c.inverted) << c.name;
        EXPECT_EQ(back->GetOperand(0), c.preset != nullptr ? c.preset : "");
        // The input element's record keeps no comment.
        EXPECT_EQ(back->GetComment(), c.name[0] == 'X' ? "" : "note") << c.name;
        EXPECT_EQ(RecordOf(*back), c.bytes) << c.name;
    }
}

TEST_F(FbdElementBox, OddModesAndCoilKindsLoad)
{
    // A mode no dialog sets keeps the flags as they were and reads as mode
    // 0; a coil kind no dialog sets writes the plain coil.
    auto back = Reload(Record({70001, 0, 5, 7}, {"Y002", ""}));
    auto& y = static_cast<CFBDElementBox&>(*back);
    EXPECT_FALSE(y.IsPulse());
    EXPECT_EQ(y.GetLDStatement(), "LD Y002");
    EXPECT_EQ(y.GetANDStatement(), "AND Y002");
    EXPECT_EQ(y.GetCoilStatement(), "OUT Y002");

    // Texts at the limit load; one byte over is refused and changes nothing.
    const std::string preset(99, 'K');
    auto timer = Reload(Record({70004, 0, 0}, {"T0", preset.c_str(), ""}));
    EXPECT_EQ(timer->GetOperand(0), preset);
    CByteWriter over;
    for (int32_t value : {70003, 0, 0}) {
        over.WriteInt32(value);
    }
    over.WriteInt32(100);
    over.WriteBytes(std::vector<uint8_t>(100, 'S'));
    over.WriteInt32(0);
    const std::vector<uint8_t> bytes = over.TakeBytes();
    CByteReader reader(bytes);
    int32_t type = 0;
    reader.ReadInt32(type);
    CFBDS0 untouched;
    EXPECT_FALSE(untouched.Load(reader));
    EXPECT_EQ(untouched.m_strName, "S0");
}

// Every box in a network of a program saves, reloads and saves the same
// bytes, links included.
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
    timer->SetOperandFlag(0, 0);
    CFBDBlock& t0 = network.AddBlock(std::move(timer));
    CFBDBlock& s0 = network.AddBlock(Element("S0", 2));
    CFBDBlock& y0 = network.AddBlock(Element("Y000"));
    ASSERT_TRUE(network.Connect(x, m0, 0));
    ASSERT_TRUE(network.Connect(m0, t0, 0));
    ASSERT_TRUE(network.Connect(t0, s0, 0));
    ASSERT_TRUE(network.Connect(s0, y0, 0));
    EXPECT_FALSE(network.Connect(m0, x, 0));  // an input element has no input pin
    const std::vector<uint8_t> bytes = BytesOf(unit);

    CFBDProgram reread;
    CByteReader in(bytes);
    ASSERT_TRUE(reread.Load(in));
    EXPECT_EQ(BytesOf(reread), bytes);
    ASSERT_EQ(reread.m_networks.size(), 1u);
    CFBDNetwork& back = reread.m_networks[0];
    int32_t failing = -1;
    ASSERT_EQ(back.Compile(failing), 1) << back.m_strMessage;
    EXPECT_EQ(Texts(back.m_lines), (Lines{"LDP X000", "OUTI M0", "<relay", "LD M0", "OUT T0 K50", "LD T0", "OUT S0",
                                          "LDI S0", "OUT Y000"}));
}

} // namespace
