// The descriptor table of the standard boxes against the instruction table
// and the project bar's palette, and the boxes' statements.

#include "app/ProjectTree.h"
#include "app/TreeItems.h"
#include "fbd/blocks/OperationBox.h"
#include "program/InstructionTables.h"
#include "program/ByteStream.h"
#include "program/TextHelpers.h"
#include "tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

const TreeItem* FindItem(const TreeItem& item, int32_t data)
{
    if (item.nData == data) {
        return &item;
    }
    for (const auto& child : item.children) {
        if (const TreeItem* found = FindItem(*child, data)) {
            return found;
        }
    }
    return nullptr;
}

TEST(FbdOperationRows, EachFormIsItsInstructionRow)
{
    std::set<int32_t> typeIds;
    for (const OperationBoxRow& row : OperationBoxRows()) {
        EXPECT_TRUE(typeIds.insert(row.typeId).second) << row.className;
        EXPECT_EQ(row.className, "CFBD" + std::string(row.mnemonic));
        EXPECT_EQ(FindOperationRowByTypeId(row.typeId), &row);
        EXPECT_EQ(FindOperationRowByPaletteCode(row.paletteCode), &row);
        for (const OperationVariant& variant : row.variants) {
            EXPECT_EQ(FindOperationRowByMnemonic(variant.name), &row) << variant.name;
            if (variant.code == 0) {
                continue;  // ANR: no operand to look up
            }
            const int32_t index = FindInstruction(variant.name);
            ASSERT_GE(index, 0) << variant.name;
            const InstrSetEntry& entry = InstrSetTable()[static_cast<std::size_t>(index)];
            EXPECT_EQ(entry.code, variant.code) << variant.name;
            EXPECT_EQ(entry.label, "f" + std::to_string(row.typeId)) << variant.name;
            EXPECT_EQ(entry.operandCount, row.statementOrder.size()) << variant.name;
            for (std::size_t n = 1; n <= row.statementOrder.size(); ++n) {
                EXPECT_GE(FindOperandInfo(variant.code, static_cast<int32_t>(n)), 0) << variant.name << " " << n;
            }
        }
    }
    EXPECT_EQ(typeIds.size(), 27u);
}

TEST(FbdOperationRows, PaletteCodesAreTheProjectBarsItems)
{
    CTreeItems tree;
    TreeItem* fbd = InsertFbdPalette(tree, nullptr);
    ASSERT_NE(fbd, nullptr);
    for (const OperationBoxRow& row : OperationBoxRows()) {
        const TreeItem* item = FindItem(*fbd, row.paletteCode);
        ASSERT_NE(item, nullptr) << row.className;
        // The floating-point items are named without their "D".
        const std::string_view label = row.fixed32Bit ? row.mnemonic.substr(1) : row.mnemonic;
        EXPECT_EQ(TrimBlanks(item->strText), label) << row.paletteCode;
        std::unique_ptr<CFBDBlock> block = MakeBlockByPaletteCode(row.paletteCode);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->m_nTypeId, row.typeId);
    }
    const std::pair<int32_t, const char*> named[] = {
        {6401, "ADD"}, {6305, "CML"}, {6310, "BIN"},  {6602, "DECO"}, {6607, "ANS"},  {6803, "ABSD"},
        {6807, "ALT"}, {6903, "DSW"}, {6906, "ARWS"}, {7003, "ASCI"}, {7005, "CCD"},  {7117, "DCOS"},
        {7120, "DACOS"}, {7304, "DRVI"}, {7601, "CRC"}, {7605, "DTLK2"},
    };
    for (const auto& [code, name] : named) {
        const OperationBoxRow* row = FindOperationRowByPaletteCode(code);
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(row->mnemonic, name);
    }
    EXPECT_EQ(MakeBlockByPaletteCode(6400), nullptr);
    EXPECT_EQ(MakeBlockByTypeId(12345), nullptr);
}

TEST(FbdOperationRows, HeightsFollowTheOperandRows)
{
    const std::tuple<int32_t, int32_t, int32_t> heights[] = {
        {62, 210, 150}, {20, 180, 120}, {134, 150, 90}, {66, 150, 90},  {47, 120, 60},
        {25, 150, 90},  {72, 180, 120}, {193, 210, 150}, {159, 180, 120},
    };
    for (const auto& [typeId, shown, hidden] : heights) {
        std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(typeId);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->m_nHeight, shown) << typeId;
        EXPECT_EQ(block->SetHeight(false), hidden) << typeId;
        EXPECT_EQ(block->SetHeight(true), shown) << typeId;
    }
}

TEST(FbdOperationBox, NewAddIsUnset)
{
    CFBDADD add;
    EXPECT_EQ(add.m_nTypeId, 20);
    EXPECT_EQ(add.m_strName, "ADD");
    for (int32_t position : {0, 1, 100}) {
        EXPECT_EQ(add.GetOperand(position), "??");
        EXPECT_EQ(add.GetOperandFlag(position), 1);
    }
    EXPECT_EQ(add.GetOperand(101), "");
    add.SetOperand("D9", 101);
    EXPECT_EQ(add.GetOperand(101), "");
    EXPECT_EQ(add.m_nHeight, 180);
    std::string statement;
    EXPECT_FALSE(add.BuildStatement(statement));
    EXPECT_EQ(statement, "ADD ?? ?? ??");
    EXPECT_EQ(add.m_nWidthClass, 1);
    EXPECT_EQ(add.m_bHasPulseForm, 1);
}

TEST(FbdOperationBox, StatementsSetVariantsAndOperands)
{
    CFBDADD add;
    add.LoadFromStatement("DADDP D0 D2 D4");
    EXPECT_EQ(add.m_strName, "DADDP");
    EXPECT_TRUE(add.Is32Bit());
    EXPECT_TRUE(add.IsPulse());
    EXPECT_EQ(add.GetOperand(0), "D0");
    EXPECT_EQ(add.GetOperand(1), "D2");
    EXPECT_EQ(add.GetOperand(100), "D4");
    for (int32_t position : {0, 1, 100}) {
        EXPECT_EQ(add.GetOperandFlag(position), 0);
    }
    int32_t code = 0;
    int32_t number = 0;
    add.GetOperandSpec(code, number, 100);
    EXPECT_EQ(code, 157);
    EXPECT_EQ(number, 3);
    std::string statement;
    EXPECT_TRUE(add.BuildStatement(statement));
    EXPECT_EQ(statement, "DADDP D0 D2 D4");
    add.LoadFromStatement("ADD D1 D3 D5");
    EXPECT_EQ(add.m_strName, "ADD");
    EXPECT_FALSE(add.Is32Bit());
    EXPECT_FALSE(add.IsPulse());

    CFBDABSD absd;
    absd.LoadFromStatement("ABSD D0 C0 M0 K4");
    EXPECT_EQ(absd.GetOperand(0), "D0");
    EXPECT_EQ(absd.GetOperand(1), "C0");
    EXPECT_EQ(absd.GetOperand(100), "M0");
    EXPECT_EQ(absd.GetOperand(2), "K4");
    EXPECT_TRUE(absd.BuildStatement(statement));
    EXPECT_EQ(statement, "ABSD D0 C0 M0 K4");
}

TEST(FbdOperationBox, LoaderRules)
{
    struct Case {
        int32_t typeId;
        std::string before;  // a statement loaded first
        std::string statement;
        std::string name;
        bool b32;
        bool pulse;
    };
    const Case cases[] = {
        {20, "DADDP D0 D2 D4", "SUB D0 D2 D4", "DADDP", true, true},  // another word leaves the form
        {134, "", "DACOSP D0 D2", "DACOSP", true, true},
        {134, "DACOSP D0 D2", "DACOS D0 D2", "DACOS", true, false},
        {14, "", "DCMLP D0 D2", "DCMLP", true, true},
        {66, "", "ALTP M0", "ALTP", false, true},
        {46, "", "ANSP T0 K10 S900", "ANS", false, false},  // the first word is not looked at
        {75, "", "XYZ X0 D0 Y0 K0", "ARWS", false, false},
        {72, "", "ANY X0 Y0 D0 K1", "DSW", false, false},
        {193, "", "ANY D0 K1 K0", "DTLK2", false, false},
        {47, "", "DANR", "DANR", true, false},
        {47, "", "ANR X", "ANR", false, false},  // the whole statement picks the form
        {188, "", "CRCP D0 D10 K8", "CRCP", false, true},
        {41, "", "DECOP D0 M0 K3", "DECOP", false, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(c.typeId);
        ASSERT_NE(block, nullptr);
        if (!c.before.empty()) {
            block->LoadFromStatement(c.before);
        }
        block->LoadFromStatement(c.statement);
        EXPECT_EQ(block->m_strName, c.name) << c.statement;
        EXPECT_EQ(block->Is32Bit(), c.b32) << c.statement;
        EXPECT_EQ(block->IsPulse(), c.pulse) << c.statement;
    }
}

TEST(FbdOperationBox, StatementOrderDiffersFromPositions)
{
    struct Case {
        std::string statement;
        std::vector<std::pair<int32_t, std::string>> operands;
    };
    const Case cases[] = {
        {"DSW X0 Y0 D0 K1", {{0, "X0"}, {100, "Y0"}, {101, "D0"}, {1, "K1"}}},
        {"ARWS X0 D0 Y0 K0", {{0, "X0"}, {100, "D0"}, {101, "Y0"}, {1, "K0"}}},
        {"CRC D0 D10 K8", {{0, "D0"}, {100, "D10"}, {1, "K8"}}},
        {"DECO D0 M0 K3", {{0, "D0"}, {100, "M0"}, {1, "K3"}}},
        {"DTLK2 D0 K1 K0", {{0, "D0"}, {1, "K1"}, {2, "K0"}}},
        {"DDRVA K100 K200 Y0 Y4", {{0, "K100"}, {1, "K200"}, {100, "Y0"}, {101, "Y4"}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(c.statement);
        ASSERT_NE(block, nullptr) << c.statement;
        int32_t number = 1;
        for (const auto& [position, text] : c.operands) {
            EXPECT_EQ(block->GetOperand(position), text) << c.statement;
            int32_t code = 0;
            int32_t operand = 0;
            block->GetOperandSpec(code, operand, position);
            EXPECT_EQ(operand, number++) << c.statement << " " << position;
        }
        std::string statement;
        EXPECT_TRUE(block->BuildStatement(statement)) << statement;
        EXPECT_EQ(statement, c.statement);
    }
    EXPECT_EQ(CreateBlockForStatement("MOV D0 D1"), nullptr);
}

TEST(FbdOperationBox, CodesFollowTheFlags)
{
    CFBDDACOS acos;
    int32_t code = 0;
    int32_t number = 0;
    acos.GetOperandSpec(code, number, 0);
    EXPECT_EQ(code, 335);
    acos.m_b32Bit = 0;
    code = 7;
    acos.GetOperandSpec(code, number, 0);
    EXPECT_EQ(code, 7);  // no code while the 32-bit flag is off

    CFBDDEC dec;
    number = 0;
    dec.GetOperandSpec(code, number, 101);
    EXPECT_EQ(number, 1);  // one operand: any position names it
    CFBDADD add;
    number = 9;
    add.GetOperandSpec(code, number, 2);
    EXPECT_EQ(number, 9);
}

TEST(FbdOperationBox, WordCopierTakesFifteenCharacters)
{
    EXPECT_EQ(CFBDBlock::StatementWord("ADD D0 K1", 1), "ADD");
    EXPECT_EQ(CFBDBlock::StatementWord("ADD D0 K1", 3), "K1");
    EXPECT_EQ(CFBDBlock::StatementWord("ADD D0 K1", 4), "");
    EXPECT_EQ(CFBDBlock::StatementWord("ADD  D0", 2), "");  // each blank parts two words
    EXPECT_EQ(CFBDBlock::StatementWord("ADD  D0", 3), "D0");
    EXPECT_EQ(CFBDBlock::StatementWord("", 1), "");
    EXPECT_EQ(CFBDBlock::StatementWord("ADD", 0), "");
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    CFBDADD add;
    add.LoadFromStatement("ADD " + twenty + " K1");
    EXPECT_EQ(add.GetOperand(0), twenty.substr(0, 15));
    EXPECT_EQ(add.GetOperand(1), "K1");
    EXPECT_EQ(add.GetOperand(100), "");  // a missing word: empty, and set
    EXPECT_EQ(add.GetOperandFlag(100), 0);
}

TEST(FbdOperationBox, Matches)
{
    CFBDADD add;
    add.LoadFromStatement("DADD D100 K1 D4");
    EXPECT_TRUE(add.Matches("DADD", true));
    EXPECT_FALSE(add.Matches("ADD", true));
    EXPECT_TRUE(add.Matches("D100", false));
    EXPECT_TRUE(add.Matches("D101", false));  // the second word of D100
    EXPECT_TRUE(add.Matches("D5", false));
    EXPECT_FALSE(add.Matches("D6", false));
    CFBDANR anr;
    anr.LoadFromStatement("ANR");
    EXPECT_TRUE(anr.Matches("ANR", true));
    EXPECT_FALSE(anr.Matches("ANR", false));
}

} // namespace

namespace {

// Every row through the one box: a statement of its own loads, checks
// operand by operand, is accepted, stores and reads back byte for byte,
// and draws its operands set.
TEST(FbdOperationBox, EveryRowLoadsChecksStoresAndDraws)
{
    const char* statements[] = {
        "ABSD D0 C0 M0 K4", "ADD D0 K1 D2",        "ALT M0",          "ANR",             "ANS T0 K10 S900",
        "ARWS X0 D0 Y0 K0", "ASCI D0 D10 K4",      "BCD D0 D2",       "BIN D0 D2",       "BMOV D0 D10 K5",
        "BON D0 M0 K3",     "CCD D0 D10 K10",      "CML D0 D2",       "CMP D0 K5 M10",   "CRC D0 D10 K8",
        "DACOS D0 D2",      "DASIN D0 D2",         "DATAN D0 D2",     "DCOS D0 D2",      "DDEG D0 D2",
        "DEC D0",           "DECO D0 M0 K3",       "DIV D0 K2 D4",    "DRVA K100 K200 Y0 Y4",
        "DRVI K100 K200 Y0 Y4", "DSW X10 Y10 D100 K1", "DTLK2 D0 K1 K0",
    };
    ASSERT_EQ(std::size(statements), OperationBoxRows().size());
    for (const char* text : statements) {
        const std::string statement = text;
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(statement);
        ASSERT_NE(block, nullptr) << statement;
        std::string built;
        EXPECT_TRUE(block->BuildStatement(built)) << statement;
        EXPECT_EQ(built, statement);
        for (int32_t position : kFbdOperandPositions) {
            const std::string operand = block->GetOperand(position);
            if (!operand.empty()) {
                EXPECT_TRUE(block->CheckOperand(operand, position)) << statement << " at " << position;
            }
        }
        CByteWriter writer;
        block->Save(writer);
        block->SaveOperandFlags(writer);
        CByteReader reader(writer.Bytes());
        int32_t typeId = 0;
        ASSERT_TRUE(reader.ReadInt32(typeId));
        std::unique_ptr<CFBDBlock> back = MakeBlockByTypeId(typeId);
        ASSERT_TRUE(back->Load(reader) && back->LoadOperandFlags(reader)) << statement;
        EXPECT_TRUE(reader.AtEnd());
        CByteWriter again;
        back->Save(again);
        back->SaveOperandFlags(again);
        EXPECT_EQ(again.Bytes(), writer.Bytes()) << statement;
        EXPECT_EQ(back->Is32Bit(), block->Is32Bit()) << statement;

        back->SetPosition(0, 0);
        back->SetHeight(false);
        CRecordingDrawContext dc;
        back->Draw(dc);
        EXPECT_NE(dc.FindText(back->m_strName), nullptr) << statement;
        EXPECT_EQ(dc.FindText("??"), nullptr) << statement;
        EXPECT_EQ(back->m_rcBox.Height(), back->m_nHeight) << statement;
    }
}

} // namespace
