// The comparison contacts: the operator table, the statement loader with
// the AND and OR forms, the chains they start, checks, finds, record and
// the box drawn without its input side.

#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/CompareContact.h"
#include "fbd/blocks/OperationBox.h"
#include "program/ByteStream.h"
#include "tests/fbd/ElementNet.h"
#include "tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>


namespace {

// EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function. A statement that
// makes no block is reported here and the null still goes back, so a caller that uses the result
// must stop on null itself.
std::unique_ptr<CFBDBlock> Statement(const std::string& statement)
{
    std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(statement);
    EXPECT_NE(block, nullptr) << statement;
    return block;
}

// Each contact class gives a function of the same plain type, which lets the operator table below
// hold one pointer per row and build the class by name beside the two factories.
template <class Contact>
std::unique_ptr<CFBDBlock> Named()
{
    return std::make_unique<Contact>();
}

TEST(FbdCompareContact, OperatorTable)
{
    struct Row {
        int32_t typeId;
        int32_t paletteCode;
        std::unique_ptr<CFBDBlock> (*named)();
        const char* load;
        int32_t code;
        const char* andForm;
        const char* orForm;
    };
    // The code column is that of the 16-bit form, and the 32-bit form is one higher: LD> is 72 and
    // DLD> is 73. Type ids are not consecutive either, since 228 follows 226.
    const Row rows[] = {
        {224, 7701, &Named<CFBDLDEQ>, "LD=", 60, "AND=", "OR="},
        {225, 7702, &Named<CFBDLDGT>, "LD>", 72, "AND>", "OR>"},
        {226, 7703, &Named<CFBDLDLT>, "LD<", 84, "AND<", "OR<"},
        {228, 7704, &Named<CFBDLDNE>, "LD<>", 62, "AND<>", "OR<>"},
        {229, 7705, &Named<CFBDLDLE>, "LD<=", 74, "AND<=", "OR<="},
        {230, 7706, &Named<CFBDLDGE>, "LD>=", 86, "AND>=", "OR>="},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CFBDBlock> box = MakeBlockByTypeId(row.typeId);
        // The cast gives null for a null box as well as for a box of another class, so this one
        // check guards every use of box below.
        ASSERT_NE(dynamic_cast<CFBDCompareContact*>(box.get()), nullptr) << row.load;
        EXPECT_EQ(MakeBlockByPaletteCode(row.paletteCode)->m_nTypeId, row.typeId);
        EXPECT_EQ(row.named()->m_nTypeId, row.typeId);
        EXPECT_EQ(box->m_strName, row.load);
        EXPECT_EQ(box->GetOperand(0), "??");
        EXPECT_EQ(box->GetOperandFlag(0), 1);
        EXPECT_EQ(box->m_nHeight, 180);
        EXPECT_EQ(box->m_nWidthClass, 1);
        // Both start at a value no row expects, so a call that leaves them unwritten shows up as a
        // failure.
        int32_t code = -1;
        int32_t operand = -1;
        box->GetOperandSpec(code, operand, 1);
        EXPECT_EQ(code, row.code);
        EXPECT_EQ(operand, 2);
        // The 7 is a marker: position 2 lies past the two operands, and the call must leave the
        // number as it found it.
        operand = 7;
        box->GetOperandSpec(code, operand, 2);
        EXPECT_EQ(operand, 7);  // no such operand
        EXPECT_EQ(box->GetOperand(2), "");

        // Each of the six forms makes the contact, of the width it names.
        const std::string load = row.load;
        // Three names times two prefixes. Whichever form is read, the box stores the LD name:
        // DAND> D0 D10 becomes a box named DLD>, which then writes DAND> or DOR> according to the
        // gate input it feeds.
        for (const std::string& form : {load, std::string(row.andForm), std::string(row.orForm)}) {
            for (const std::string& prefix : {std::string(), std::string("D")}) {
                std::unique_ptr<CFBDBlock> made = Statement(prefix + form + " D0 D10");
                ASSERT_NE(made, nullptr);
                EXPECT_EQ(made->m_nTypeId, row.typeId) << form;
                EXPECT_EQ(made->m_strName, prefix + load);
                EXPECT_EQ(made->Is32Bit(), !prefix.empty());
                EXPECT_EQ(made->GetOperandFlag(1), 0);
                EXPECT_EQ(made->GetANDStatement(), prefix + row.andForm + " D0 D10");
                EXPECT_EQ(made->GetORStatement(), prefix + row.orForm + " D0 D10");
                // Positions count from 0 and operand numbers from 1, so position 0 reports operand
                // 1 here and position 1 reported operand 2 above.
                made->GetOperandSpec(code, operand, 0);
                EXPECT_EQ(code, row.code + (prefix.empty() ? 0 : 1));
                EXPECT_EQ(operand, 1);
            }
        }
    }
    // Another mnemonic keeps the variant and still takes the operands,
    // each cut to its first 15 characters.
    CFBDLDGT box;
    // The first statement moves the box off its default name, so that the name left after the MOV
    // statement shows the variant was kept and not reset to LD>.
    box.LoadFromStatement("DLD> D0 D10");
    // The first operand has 17 characters, K and 16 digits; K and the first 14 digits stay.
    box.LoadFromStatement("MOV K1234567890123456 D2");
    EXPECT_EQ(box.m_strName, "DLD>");
    EXPECT_EQ(box.GetOperand(0), "K12345678901234");
    EXPECT_EQ(box.GetOperand(1), "D2");
}

// The contact LD> D0 K100 wired by hand ahead of instruction boxes and
// gates.
class CompareNet : public CElementNet {
public:
    CFBDBlock& Contact(const std::string& statement = "LD> D0 K100") { return Add(Statement(statement)); }
    CFBDBlock& Mov(const std::string& operands)
    {
        // The box is made by type id and then loaded, so a test names just the operands: Mov("D0
        // D1") stands for MOV D0 D1.
        std::unique_ptr<CFBDBlock> mov = MakeBlockByTypeId(12);
        mov->LoadFromStatement("MOV " + operands);
        return Add(std::move(mov));
    }
};

TEST(FbdCompareContact, ChainsItStarts)
{
    {
        // The order of the wires is the order of the branches. The gate comes first and its AND
        // changes the running result, so the contact's result is pushed before it and popped for
        // the MOV.
        CompareNet net;
        CFBDBlock& contact = net.Contact();
        net.Gate(contact, "M1", "Y5");
        Wire(contact, net.Mov("D0 D1"));
        EXPECT_EQ(net.Compile(), (Lines{"LD> D0 K100", "MPS", "AND M1", "OUT Y5", "MPP", "MOV D0 D1"}));
    }
    {
        // Same blocks, wired the other way round: MOV leaves the running result as it is and the
        // gate is last, so no stack line is needed.
        CompareNet net;
        CFBDBlock& contact = net.Contact();
        Wire(contact, net.Mov("D0 D1"));
        net.Gate(contact, "M1", "Y5");
        EXPECT_EQ(net.Compile(), (Lines{"LD> D0 K100", "MOV D0 D1", "AND M1", "OUT Y5"}));
    }
    // On a gate's lower input only its AND form is written.
    for (const char* statement : {"LD> D0 K100", "DLD> D0 D10"}) {
        CompareNet net;
        CFBDAND& gate = net.G();
        Wire(net.E("X000"), gate);
        // Pin 1 fills m_pInput2, the lower input. X000 on the upper input has already begun the
        // chain with its LD, so the contact joins it as an AND.
        Wire(net.Contact(statement), gate, 1);
        Wire(gate, net.E("Y000"));
        const std::string form = statement[0] == 'D' ? "DAND> D0 D10" : "AND> D0 K100";
        EXPECT_EQ(net.Compile(), (Lines{"LD X000", form, "OUT Y000"}));
    }
    // Boxes A and D behind the contact, A feeding a gate G and a box C.
    for (const bool direct : {false, true}) {
        // The same net is emitted both ways. Flattened, the three branches share one push: MPS,
        // then MRD before MOV D2 D3, then MPP before MOV D4 D5. By outputs, A's two branches are
        // closed with MPP first, and MOV D4 D5 follows without a stack line, which works because
        // MOV D2 D3 left the result unchanged.
        CompareNet net;
        CFBDBlock& contact = net.Contact();
        CFBDBlock& a = net.Mov("D0 D1");
        Wire(contact, a);
        net.Gate(a, "M1", "Y5");
        Wire(a, net.Mov("D2 D3"));
        Wire(contact, net.Mov("D4 D5"));
        IlLines lines;
        EXPECT_TRUE(contact.EmitIL(lines, nullptr, direct));
        const Lines flattened = {"LD> D0 K100", "MOV D0 D1", "MPS", "AND M1", "OUT Y5", "MRD", "MOV D2 D3", "MPP",
                                 "MOV D4 D5"};
        const Lines byOutputs = {"LD> D0 K100", "MOV D0 D1", "MPS", "AND M1", "OUT Y5", "MPP", "MOV D2 D3",
                                 "MOV D4 D5"};
        EXPECT_EQ(Texts(lines), direct ? byOutputs : flattened);
        lines.clear();
        // The second argument is the block to stop at. When that is the contact itself, the call
        // returns false before any line is written.
        EXPECT_FALSE(contact.EmitIL(lines, &contact, direct));
        EXPECT_TRUE(lines.empty());
    }
}

TEST(FbdCompareContact, ChecksAndFinds)
{
    CompareNet net;
    // Nothing is wired to its output. Check refuses it, yet EmitIL succeeds with no lines, so an
    // empty result is no sign of failure.
    CFBDBlock& lone = net.Contact();
    EXPECT_FALSE(lone.Check());
    EXPECT_EQ(lone.m_strError, Message(62877));
    IlLines lines;
    EXPECT_TRUE(lone.EmitIL(lines, nullptr, false));
    EXPECT_TRUE(lines.empty());

    // This one has an output but still holds its unset operands, so the message is the operand
    // one; loading a statement is enough to make it pass.
    CFBDLDGE unset;
    Wire(unset, net.E("Y0"));
    EXPECT_FALSE(unset.Check());
    EXPECT_EQ(unset.m_strError, Message(62875));
    unset.LoadFromStatement("LD>= D0 K1");
    EXPECT_TRUE(unset.Check());

    // A find by instruction compares with the stored LD name, so the AND form is missed even
    // though the contact can write it.
    EXPECT_TRUE(lone.Matches("LD>", true));
    EXPECT_FALSE(lone.Matches("AND>", true));
    EXPECT_TRUE(lone.Matches("D0", false));
    EXPECT_FALSE(lone.Matches("D1", false));
    // An input pin there is none: no wire ends at a contact.
    EXPECT_FALSE(net.m_network.Connect(net.E("X0"), lone, 0));
}

TEST(FbdCompareContact, RecordKeepsNoComment)
{
    std::unique_ptr<CFBDBlock> box = Statement("DLD<> D0 D10");
    box->m_nIndex = 6;
    // Set before saving, so that the missing fourth text in the bytes and the empty comment after
    // reloading prove it was dropped.
    box->SetComment("not kept");
    const std::vector<uint8_t> bytes = RecordOf(*box);
    EXPECT_EQ(bytes, Record({228, 6, 1}, {"DLD<>", "D0", "D10"}));
    std::unique_ptr<CFBDBlock> back = Reload(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nIndex, 6);
    EXPECT_EQ(back->m_strName, "DLD<>");
    EXPECT_TRUE(back->Is32Bit());
    EXPECT_EQ(back->GetOperand(1), "D10");
    EXPECT_TRUE(back->GetComment().empty());
}

TEST(FbdCompareContact, DrawnWithoutAnInputSide)
{
    // The scope is declared after the context it refers to, so it is destroyed first.
    CFbdFixedBlockContext context;
    CFbdBlockContextScope scope(context);
    std::unique_ptr<CFBDBlock> box = Statement("LD> D0 K100");
    box->SetPosition(10, 20);
    // The longer of the two operands sets the label width. The other 105 are a 15 stub, the 60
    // wide box, another 15 stub and 15 to spare.
    const int32_t lw = 4 * CFbdFixedBlockContext::kCharWidth + 3;  // "K100"
    EXPECT_EQ(box->ComputeWidth(), lw + 105);
    EXPECT_EQ(box->SetHeight(false), 120);
    EXPECT_EQ(box->GetOutputPinPos(), (DrawPoint{10 + lw + 89, 50}));
    // A pin the box does not have is reported at (-100, -100).
    EXPECT_EQ(box->GetInputPinPos(), (DrawPoint{-100, -100}));
    CRecordingDrawContext dc;
    box->Draw(dc);
    const int32_t left = 10 + lw + 15;
    EXPECT_EQ(box->m_rcBox, (DrawRect{left, 20, left + 60, 140}));
    EXPECT_EQ(dc.FindText("IN"), nullptr);
    EXPECT_NE(dc.FindText("OUT"), nullptr);
    // This is where an input stub would run, from the labels to the box at pin height, 30 below
    // the top.
    EXPECT_FALSE(dc.HasLine({10 + lw, 50}, {left, 50}));
    EXPECT_TRUE(dc.HasLine({left + 60, 50}, {left + 75, 50}));
    // Its operands on the rows 60 and 90 below the top.
    ASSERT_NE(dc.FindText("D0"), nullptr);
    // Each label is 20 high and centred on its row: the box top is 20, so row 60 is at y 80 and
    // the label spans 70 to 90.
    EXPECT_EQ(dc.FindText("D0")->rect, (DrawRect{10, 70, 10 + lw, 90}));
    EXPECT_EQ(dc.FindText("K100")->rect, (DrawRect{10, 100, 10 + lw, 120}));
    EXPECT_EQ(box->SetHeight(true), 180);
}

} // namespace
