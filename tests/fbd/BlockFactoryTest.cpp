// The statement factory and the element-box factory: which block a
// statement or an element name gives, and in which form.

#include "fbd/blocks/BareBlock.h"
#include "fbd/blocks/FBDBlock.h"

#include <gtest/gtest.h>

namespace {

struct StatementCase {
    const char* statement;
    int32_t typeId;
    const char* name;
    int32_t b32Bit;
    int32_t pulse;
};

TEST(FbdFactory, StatementsGiveTheirBlocksInTheirForms)
{
    for (const StatementCase& c : {
             // The AND and OR forms of a comparison load as its LD form.
             StatementCase{"AND>= D0 K5", 230, "LD>=", 0, 0},
             StatementCase{"DOR< D0 D2", 226, "DLD<", 1, 0},
             StatementCase{"DAND<> D0 D2", 228, "DLD<>", 1, 0},
             StatementCase{"OR= C0 K10", 224, "LD=", 0, 0},
             StatementCase{"DADDP D0 D2 D4", 20, "DADDP", 1, 1},
             StatementCase{"DMOVP D0 D10", 12, "DMOVP", 1, 1},
             StatementCase{"DAND D0 D1 D2", 26, "DAND", 1, 0},
             StatementCase{"P12", kFbdTypePLabel, "P12", 0, 0},
             StatementCase{"I001", kFbdTypeILabel, "I001", 0, 0},
             StatementCase{"P", kFbdTypePLabel, "P", 0, 0},
             StatementCase{"END", kFbdTypeEnd, "END", 0, 0},
             StatementCase{"END ", kFbdTypeEnd, "END", 0, 0},
             StatementCase{"WDTP", 7, "WDTP", 0, 1},
             StatementCase{"MC N0 M100", 70008, "MC", 0, 0},
             StatementCase{"STL S20", kFbdTypeStl, "STL", 0, 0},
             StatementCase{"FOR K10", 8, "FOR", 0, 0},
         }) {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(c.statement);
        ASSERT_NE(block, nullptr) << c.statement;
        EXPECT_EQ(block->m_nTypeId, c.typeId) << c.statement;
        EXPECT_EQ(block->m_strName, c.name) << c.statement;
        EXPECT_EQ(block->m_b32Bit, c.b32Bit) << c.statement;
        EXPECT_EQ(block->m_bPulse, c.pulse) << c.statement;
    }
    std::unique_ptr<CFBDBlock> compare = CreateBlockForStatement("AND>= D0 K5");
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->GetOperand(0), "D0");
    EXPECT_EQ(compare->GetOperandFlag(0), 0);
    std::unique_ptr<CFBDBlock> mc = CreateBlockForStatement("MC N0 M100");
    EXPECT_EQ(mc->GetOperand(0), "N0");
    EXPECT_EQ(mc->GetOperand(100), "M100");
    // A label box is its label: no statement is loaded into it.
    EXPECT_NE(dynamic_cast<CFBDBareBlock*>(CreateBlockForStatement("I001").get()), nullptr);
}

TEST(FbdFactory, NoBlockForWhatTheConverterDoesOrNoInstructionIs)
{
    // The converter's own statements, no instruction, the wrong case, a
    // leading blank, and labels the program does not take.
    for (const char* statement :
         {"P1A", "X10", "LD X0", "OUT Y0", "ANB", "NOP", "INV", "mov K1 D0", " END", "", "P63", "I999", "P256"}) {
        EXPECT_EQ(CreateBlockForStatement(statement), nullptr) << '"' << statement << '"';
    }
}

TEST(FbdFactory, ElementBoxesByTheirLetter)
{
    const std::unique_ptr<CFBDBlock> x = CreateElementBox("X010");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_nTypeId, kFbdTypeX);
    EXPECT_EQ(x->m_strName, "X010");
    const std::unique_ptr<CFBDBlock> t = CreateElementBox("T5");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_nTypeId, kFbdTypeT);
    EXPECT_EQ(t->m_strName, "T5");
    EXPECT_EQ(t->GetOperand(0), "??");
    EXPECT_EQ(t->GetOperandFlag(0), 1);
    EXPECT_EQ(t->m_nContactMode, 0);
    for (const auto& [element, type] : std::initializer_list<std::pair<const char*, int32_t>>{
             {"Y7", kFbdTypeY}, {"M100", kFbdTypeM}, {"S20", kFbdTypeS}, {"C0", kFbdTypeC}}) {
        const std::unique_ptr<CFBDBlock> box = CreateElementBox(element);
        ASSERT_NE(box, nullptr) << element;
        EXPECT_EQ(box->m_nTypeId, type);
    }
    EXPECT_EQ(CreateElementBox("D0"), nullptr);
    EXPECT_EQ(CreateElementBox(""), nullptr);
    EXPECT_EQ(CreateElementBox("x0"), nullptr);
}

TEST(FbdFactory, PaletteBlocksHangOnThePinsTheyHave)
{
    // A control box on an output pin, the inverter anywhere, a step's
    // blocks on its output; loops, labels and bare boxes stand alone.
    using enum FbdPinProfile;
    for (const auto& [code, profile] : std::initializer_list<std::pair<int32_t, FbdPinProfile>>{
             {6114, kInput}, {6208, kInput}, {6109, kInput}, {6111, kBoth}, {6116, kOutput}, {6209, kNone},
             {6110, kNone}, {6122, kNone}, {6123, kNone}, {6206, kNone}, {6101, kOutput}, {6404, kBoth}}) {
        EXPECT_EQ(PinProfileOfPaletteCode(code), profile) << code;
    }
}

} // namespace
