// The OR gate beside the AND gate: the OR form or an ORB block for its
// lower chain, the front rung of a lower chain through an instruction box,
// its height, check, find and record, and a lower chain without a contact.

#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/OperationBox.h"
#include "program/ByteStream.h"
#include "tests/fbd/ElementNet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(FbdOrGate, LowerChainsCompile)
{
    struct Case {
        const char* name;
        std::function<void(CElementNet&, CFBDOR&)> lower;
        Lines lines;
    };
    const Case cases[] = {
        {"Contact", [](CElementNet& n, CFBDOR& g) { Wire(n.E("M1"), g, 1); }, {"LD S0", "OR M1", "OUT Y0"}},
        {"InvertedContact", [](CElementNet& n, CFBDOR& g) { Wire(n.E("M1", 2), g, 1); },
         {"LD S0", "ORI M1", "OUT Y0"}},
        {"AndGate",
         [](CElementNet& n, CFBDOR& g) {
             CFBDAND& inner = n.G();
             Wire(n.E("M2"), inner);
             Wire(n.E("M3"), inner, 1);
             Wire(inner, g, 1);
         },
         {"LD S0", "LD M2", "AND M3", "ORB", "OUT Y0"}},
        {"InstructionBoxInFront",
         [](CElementNet& n, CFBDOR& g) {
             std::unique_ptr<CFBDBlock> mov = MakeBlockByTypeId(12);
             mov->LoadFromStatement("MOV D0 D1");
             CFBDBlock& box = n.Add(std::move(mov));
             Wire(n.E("M1"), box);
             Wire(box, g, 1);
         },
         {"LD M1", "MOV D0 D1", "LD S0", "OR M1", "OUT Y0"}},
    };
    for (const Case& c : cases) {
        CElementNet net;
        CFBDElementBox& s0 = net.E("S0");
        CFBDOR& gate = net.G<CFBDOR>();
        Wire(s0, gate);
        c.lower(net, gate);
        Wire(gate, net.E("Y0"));
        EXPECT_EQ(net.Compile(), c.lines) << c.name;
    }

    // Its successors branch as every chain's do.
    CElementNet net;
    CFBDOR& gate = net.G<CFBDOR>();
    Wire(net.E("S0"), gate);
    Wire(net.E("M1"), gate, 1);
    net.Gate(gate, "M4", "Y5");
    Wire(gate, net.E("Y1"));
    EXPECT_EQ(net.Compile(), (Lines{"LD S0", "OR M1", "MPS", "AND M4", "OUT Y5", "MPP", "OUT Y1"}));
}

TEST(FbdOrGate, HeightFollowsItsInputChains)
{
    CFbdFixedBlockContext context;
    CFbdBlockContextScope scope(context);
    CFBDOR gate;
    auto s0 = Element("S0");
    auto m1 = Element("M1");
    auto y0 = Element("Y0");
    Wire(*s0, gate);
    Wire(gate, *y0);
    int32_t height = 0;
    ASSERT_TRUE(gate.ComputeChainHeight(true, height));
    EXPECT_EQ(gate.m_nHeight, 120 + 75);  // nothing below: the first chain and a free pin
    gate.m_bVisited = 0;
    Wire(*m1, gate, 1);
    context.m_bShowComments = true;
    ASSERT_TRUE(gate.ComputeChainHeight(true, height));
    EXPECT_EQ(gate.m_nHeight, 255);
    // The second pin lies on the lower contact's pin row.
    gate.SetPosition(0, 0);
    EXPECT_EQ(gate.GetSecondInputPinPos(), (DrawPoint{15, 120 + 15 + 90}));
    EXPECT_EQ(gate.GetOutputPinPos(), (DrawPoint{104, 90}));
}

TEST(FbdOrGate, CheckFindAndRecord)
{
    CFBDOR gate;
    auto s0 = Element("S0");
    auto m1 = Element("M1");
    auto y0 = Element("Y0");
    EXPECT_FALSE(gate.Check());
    EXPECT_EQ(gate.m_strError, Message(62876));
    Wire(*s0, gate);
    Wire(*m1, gate, 1);
    EXPECT_FALSE(gate.Check());
    EXPECT_EQ(gate.m_strError, Message(62877));
    Wire(gate, *y0);
    EXPECT_TRUE(gate.Check());

    EXPECT_TRUE(gate.Matches("OR", true));
    EXPECT_FALSE(gate.Matches("AND", true));
    EXPECT_FALSE(gate.Matches("M1", false));

    gate.m_nIndex = 3;
    gate.SetComment("never stored");
    const std::vector<uint8_t> bytes = RecordOf(gate);
    EXPECT_EQ(bytes, Record({70007, 3}, {"OR"}));
    std::unique_ptr<CFBDBlock> back = Reload(bytes);
    ASSERT_NE(dynamic_cast<CFBDOR*>(back.get()), nullptr);
    EXPECT_EQ(back->m_strName, "OR");
    EXPECT_EQ(back->m_nIndex, 3);
    EXPECT_TRUE(back->GetComment().empty());
    EXPECT_EQ(dynamic_cast<CFBDOR*>(MakeBlockByPaletteCode(6108).get()) != nullptr, true);
}

// A lower chain that holds no contact, only an instruction box without an
// input: either gate fails its check as missing an input and writes
// nothing for itself and what follows it.
TEST(FbdOrGate, LowerChainWithoutAContact)
{
    for (int32_t type : {kFbdTypeAnd, kFbdTypeOr}) {
        auto s0 = Element("S0");
        auto y0 = Element("Y0");
        std::unique_ptr<CFBDBlock> gate = MakeBlockByTypeId(type);
        std::unique_ptr<CFBDBlock> mov = MakeBlockByTypeId(12);
        mov->LoadFromStatement("MOV D0 D1");
        Wire(*s0, *gate);
        Wire(*mov, *gate, 1);
        Wire(*gate, *y0);
        EXPECT_FALSE(gate->Check()) << type;
        EXPECT_EQ(gate->m_strError, Message(62876));
        IlLines lines;
        EXPECT_TRUE(s0->EmitIL(lines, nullptr, false));
        EXPECT_EQ(Texts(lines), (Lines{"LD S0"})) << type;
    }
}

} // namespace
