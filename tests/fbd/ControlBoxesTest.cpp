// The boxes of the basic and flow instructions: their checks and lines,
// find, records against hand-built bytes, heights and pins.

#include "fbd/FbdNetwork.h"
#include "fbd/blocks/BareBlock.h"
#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/ControlBoxes.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/FlowBoxes.h"
#include "fbd/blocks/GateBlock.h"
#include "program/ByteStream.h"
#include "tests/fbd/ChainKit.h"
#include "tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using Lines = std::vector<std::string>;

// Each test gets a fresh context and an empty network, and the helpers hand back references to
// blocks that have been moved into that network.
class FbdControlBoxes : public testing::Test {
protected:
    CFbdFixedBlockContext m_context;
    // Must stay below m_context: members are built in order of declaration and destroyed in
    // reverse, so the scope begins after the context exists and ends before it goes.
    CFbdBlockContextScope m_scope{m_context};
    CFBDNetwork m_network;

    CFBDBlock& Box(const std::string& statement)
    {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(statement);
        EXPECT_NE(block, nullptr) << statement;
        return m_network.AddBlock(std::move(block));
    }
    CFBDBlock& Add(std::unique_ptr<CFBDBlock> block) { return m_network.AddBlock(std::move(block)); }
    // A counter contact: the one element box this file leans on.
    CFBDBlock& Contact(const std::string& name)
    {
        // The name is set directly, without a statement, so Contact("C0") with an output wired
        // writes LD C0.
        auto box = std::make_unique<CFBDC0>();
        box->m_strName = name;
        return Add(std::move(box));
    }
    CFBDBlock& Coil(const std::string& name)
    {
        CFBDBlock& box = Contact(name);
        // A counter's coil line carries its preset, as in OUT C2 K1. The flag 0 marks the operand
        // as set; a box with an unset one would not pass its check.
        box.SetOperand("K1", 0);
        box.SetOperandFlag(0, 0);
        return box;
    }
    // The lines of the network, or its message when it does not compile.
    Lines Compile()
    {
        // A failed compile returns its message as the one line, so tests compare success and
        // failure in the same way. The number of the failing block is not looked at.
        int32_t failing = -1;
        if (m_network.Compile(failing) == 0) {
            return {m_network.m_strMessage};
        }
        return Texts(m_network.m_lines);
    }
};

TEST_F(FbdControlBoxes, StandAloneBoxesCompileUnwired)
{
    for (const char* statement : {"MCR N0", "SRET", "EI", "FEND", "END", "NEXT", "RET", "SMCR", "IRET", "JCR",
                                  "FOR K10", "P12", "I001"}) {
        // Emptied on each pass, or the lines of the statement before would still be in the
        // network.
        m_network.DeleteAll();
        Box(statement).SetComment("kept, not compiled");
        EXPECT_EQ(Compile(), (Lines{statement})) << statement;
    }
}

TEST_F(FbdControlBoxes, ChainEndsNeedTheirInput)
{
    CFBDBlock& mc = Box("MC N0 M100");
    // Compiled once without a wire and again after wiring, on the same network: a failed compile
    // leaves nothing behind that spoils the next.
    EXPECT_EQ(Compile(), (Lines{Message(kMsgNoInput)}));
    Wire(Contact("C0"), mc);
    mc.SetComment("zone");
    // These boxes do compile their comment, as a line of its own after the statement with a
    // leading <, unlike the boxes that stand alone.
    EXPECT_EQ(Compile(), (Lines{"LD C0", "MC N0 M100", "<zone"}));

    for (const char* statement : {"JCS", "SMCS", "WDTP", "PLS M1", "RST D5"}) {
        m_network.DeleteAll();
        CFBDBlock& box = Box(statement);
        EXPECT_FALSE(box.Check()) << statement;
        EXPECT_EQ(box.m_strError, Message(kMsgNoInput));
        Wire(Contact("C1"), box);
        box.SetComment("why");
        EXPECT_EQ(Compile(), (Lines{"LD C1", statement, "<why"})) << statement;
        EXPECT_EQ(box.GetOutputPinPos(), (DrawPoint{-100, -100}));
    }
    // A coil box read from PLS alone has an empty operand, which no statement takes.
    m_network.DeleteAll();
    CFBDBlock& pls = Box("PLS");
    EXPECT_EQ(pls.GetOperand(0), "");
    EXPECT_EQ(pls.GetOperandFlag(0), 0);
    // The box has no wire either, yet the message is about the statement, so the statement is
    // tested before the input.
    EXPECT_FALSE(pls.Check());
    EXPECT_EQ(pls.m_strError, Message(kMsgStatementRejected));
    int32_t code = 0;
    int32_t operand = 0;
    // Position 100 does not exist, but this box answers with its one operand whatever position is
    // asked for.
    CreateBlockForStatement("PLF M0")->GetOperandSpec(code, operand, 100);
    EXPECT_EQ(code, 47);
    EXPECT_EQ(operand, 1);
}

TEST_F(FbdControlBoxes, InverterSitsInAChain)
{
    CFBDINV& inverter = static_cast<CFBDINV&>(Add(std::make_unique<CFBDINV>()));
    // With neither side wired the missing input is reported; the missing output shows once the
    // input is there. The order of the two tests decides which message the user sees.
    EXPECT_FALSE(inverter.Check());
    EXPECT_EQ(inverter.m_strError, Message(kMsgNoInput));
    Wire(Contact("C0"), inverter);
    EXPECT_FALSE(inverter.Check());
    EXPECT_EQ(inverter.m_strError, Message(kMsgNoOutput));
    CFBDBlock& coil = Coil("C2");
    Wire(inverter, coil);
    inverter.SetComment("drawn only");
    EXPECT_EQ(Compile(), (Lines{"LD C0", "INV", "OUT C2 K1"}));
    // The stop test comes after its line.
    IlLines lines;
    // Starts true so that the change to false is seen. The inverter is its own stop block here:
    // its line is still written, and then both the return value and this flag say the chain has
    // ended.
    bool more = true;
    EXPECT_FALSE(inverter.EmitChainIL(lines, more, &inverter, false));
    EXPECT_EQ(Texts(lines), (Lines{"INV"}));
    EXPECT_FALSE(more);
    inverter.SetPosition(0, 0);
    EXPECT_EQ(inverter.GetInputPinPos(), (DrawPoint{15, 30}));
    EXPECT_EQ(inverter.GetOutputPinPos(), (DrawPoint{104, 30}));
}

TEST_F(FbdControlBoxes, StepBoxWritesItsChains)
{
    CFBDBlock& step = Box("STL S20");
    EXPECT_EQ(Compile(), (Lines{"STL S20"}));
    CFBDAND& first = static_cast<CFBDAND&>(Add(std::make_unique<CFBDAND>()));
    CFBDAND& second = static_cast<CFBDAND&>(Add(std::make_unique<CFBDAND>()));
    // Both gates take the step on their upper input and a contact on their lower one, so each
    // branch begins with the AND of its contact. The first would change the result the second
    // needs, hence MPS and MPP around it.
    Wire(step, first);
    Wire(Contact("C1"), first, 1);
    Wire(first, Coil("C3"));
    Wire(step, second);
    Wire(Contact("C2"), second, 1);
    Wire(second, Coil("C4"));
    EXPECT_EQ(Compile(), (Lines{"STL S20", "MPS", "AND C1", "OUT C3 K1", "MPP", "AND C2", "OUT C4 K1"}));
    EXPECT_TRUE(step.Matches("S20", false));
    EXPECT_TRUE(step.Matches("STL", true));
    EXPECT_FALSE(step.Matches("S21", false));
    // The step box reports no place for either pin, though blocks can be linked behind it as
    // above.
    EXPECT_EQ(step.GetInputPinPos(), (DrawPoint{-100, -100}));
    EXPECT_EQ(step.GetOutputPinPos(), (DrawPoint{-100, -100}));
    // Its operand is 15 characters of the second word at most.
    EXPECT_EQ(CreateBlockForStatement("STL S2345678901234567")->GetOperand(0), "S23456789012345");
}

TEST_F(FbdControlBoxes, FindByInstructionOrElement)
{
    struct Case {
        const char* statement;
        const char* text;
        bool byInstruction;
        bool byElement;
    };
    for (const Case& c : {Case{"NEXT", "NEXT", true, false}, Case{"P12", "P12", true, true},
                          Case{"I100", "I100", true, true}, Case{"IRET", "IRET", true, false},
                          Case{"MCR N0", "N0", false, true}, Case{"FOR D5", "D5", false, true},
                          Case{"JCS", "JCS", true, false}}) {
        const std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(c.statement);
        EXPECT_EQ(block->Matches(c.text, true), c.byInstruction) << c.statement;
        EXPECT_EQ(block->Matches(c.text, false), c.byElement) << c.statement;
    }
}

// A record by hand: the type id, the index, then ints and texts in order.
std::vector<uint8_t> Record(std::initializer_list<std::variant<int32_t, const char*>> fields)
{
    CByteWriter out;
    for (const auto& field : fields) {
        // An int goes out as it is; anything else is a text and uses the same writer as the
        // blocks, so these cases check which fields are kept and in what order, not how a text is
        // encoded.
        if (const int32_t* value = std::get_if<int32_t>(&field)) {
            out.WriteInt32(*value);
        } else {
            CFBDBlock::WriteRecordText(out, std::get<const char*>(field));
        }
    }
    return out.TakeBytes();
}

TEST_F(FbdControlBoxes, RecordsHoldWhatEachKeeps)
{
    struct Case {
        const char* statement;
        std::vector<uint8_t> record;
    };
    const Case cases[] = {
        {"INV", Record({kFbdTypeInv, 3, "INV"})},
        {"P0", Record({kFbdTypePLabel, 3, "P0"})},
        {"I000", Record({kFbdTypeILabel, 3, "I000"})},
        {"END", Record({kFbdTypeEnd, 3, "END"})},
        {"EI", Record({4, 3, "EI", "note"})},
        {"PLS Y1", Record({70011, 3, "PLS", "Y1", "note"})},
        {"MC N0 M100", Record({70008, 3, "MC", "N0", "M100", "note"})},
        {"FOR K10", Record({8, 3, 0, "FOR", "K10", "note"})},
        {"WDTP", Record({7, 3, 1, "WDTP", "note"})},
        {"STL S20", Record({kFbdTypeStl, 3, "STL", "S20", "note"})},
        {"JCS", Record({kFbdTypeJcs, 3, "JCS", "note"})},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CFBDBlock> block =
            std::string(c.statement) == "INV" ? MakeBlockByTypeId(kFbdTypeInv) : CreateBlockForStatement(c.statement);
        ASSERT_NE(block, nullptr) << c.statement;
        block->m_nIndex = 3;
        block->SetComment("note");
        CByteWriter out;
        ASSERT_TRUE(block->Save(out));
        const std::vector<uint8_t> bytes = out.TakeBytes();
        EXPECT_EQ(bytes, c.record) << c.statement;

        CByteReader reader(bytes);
        int32_t type = 0;
        // The type id is read here because it picks the class to make; Load goes on from the index
        // after it.
        ASSERT_TRUE(reader.ReadInt32(type));
        std::unique_ptr<CFBDBlock> loaded = MakeBlockByTypeId(type);
        ASSERT_NE(loaded, nullptr) << c.statement;
        ASSERT_TRUE(loaded->Load(reader));
        // Nothing may be left over: in a file, the next block's record begins right after this
        // one.
        EXPECT_TRUE(reader.AtEnd()) << c.statement;
        EXPECT_EQ(loaded->m_strName, block->m_strName);
        EXPECT_EQ(loaded->IsPulse(), block->IsPulse());
        EXPECT_EQ(loaded->GetOperand(0), block->GetOperand(0));
    }
}

TEST_F(FbdControlBoxes, HeightsPinsAndPalette)
{
    struct Case {
        int32_t typeId;
        int32_t paletteCode;
        int32_t shown;
        int32_t hidden;
        bool input;
    };
    // Each shown height is the hidden one plus 60, the band for the comment: 90 and 150 for MC, 30
    // and 90 for END.
    for (const Case& c : {Case{70008, 6109, 150, 90, true}, Case{70009, 6110, 120, 60, false},
                          Case{kFbdTypeInv, 6111, 120, 60, true}, Case{70011, 6112, 150, 90, true},
                          Case{70014, 6115, 150, 90, true}, Case{kFbdTypeStl, 6116, 120, 60, false},
                          Case{70016, 6117, 90, 30, false}, Case{70017, 6118, 120, 60, true},
                          Case{kFbdTypeJcs, 6120, 120, 60, true}, Case{kFbdTypeEnd, 6122, 90, 30, false},
                          Case{kFbdTypePLabel, 6123, 90, 30, false}, Case{kFbdTypeILabel, 6124, 90, 30, false},
                          Case{2, 6203, 90, 30, false}, Case{7, 6208, 120, 60, true}, Case{8, 6209, 120, 60, false},
                          Case{9, 6210, 90, 30, false}}) {
        std::unique_ptr<CFBDBlock> block = MakeBlockByPaletteCode(c.paletteCode);
        ASSERT_NE(block, nullptr) << c.paletteCode;
        EXPECT_EQ(block->m_nTypeId, c.typeId);
        // A new block starts at the height with the comment band, before SetHeight is called.
        EXPECT_EQ(block->m_nHeight, c.shown) << c.typeId;
        EXPECT_EQ(block->SetHeight(true), c.shown) << c.typeId;
        EXPECT_EQ(block->SetHeight(false), c.hidden) << c.typeId;
        block->SetPosition(0, 0);
        block->ComputeWidth();
        CRecordingDrawContext dc;
        block->Draw(dc);
        EXPECT_NE(dc.FindText(block->m_strName), nullptr) << c.typeId;
        // A pin is there when its place differs from (-100, -100), the answer for a missing pin.
        EXPECT_EQ(block->GetInputPinPos() != DrawPoint(-100, -100), c.input) << c.typeId;
        if (c.input) {
            // The context's comment switch is left alone in this test, so the pin lies 30 below
            // the top with no band above it.
            EXPECT_EQ(block->GetInputPinPos().y, 30) << c.typeId;
        }
    }
}

} // namespace
