#include "program/InstructionTables.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

// The UTF-8 form of a Big5 text, nothing when the bytes are no valid Big5.
std::optional<std::string> Big5ToUtf8(std::string_view big5)
{
    iconv_t cd = iconv_open("UTF-8", "BIG5");
    std::string in(big5);
    std::string out(in.size() * 3 + 1, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size();
    size_t dstLeft = out.size();
    const size_t result = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1) || srcLeft != 0)
        return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
}

std::string DescriptionOf(std::string_view mnemonic, int operand)
{
    const int32_t row = FindOperandInfo(InstrSetTable()[FindInstruction(mnemonic)].code, operand);
    return row < 0 ? std::string() : Big5ToUtf8(OperandTable()[row].description).value_or("?");
}

const InstrSetEntry& Row(std::string_view mnemonic)
{
    const int32_t row = FindInstruction(mnemonic);
    EXPECT_GE(row, 0) << mnemonic;
    return InstrSetTable()[row < 0 ? 0 : row];
}

TEST(InstructionTables, RowCounts)
{
    EXPECT_EQ(InstrSetTable().size(), 362u);
    EXPECT_EQ(OperandTable().size(), 820u);
    EXPECT_EQ(ControlMnemonicTable().size(), 13u);
}

TEST(InstructionTables, MnemonicsAndCodesAreUnique)
{
    std::set<std::string_view> mnemonics;
    std::set<int32_t> codes;
    for (const InstrSetEntry& row : InstrSetTable()) {
        EXPECT_TRUE(mnemonics.insert(row.mnemonic).second) << row.mnemonic;
        EXPECT_TRUE(codes.insert(row.code).second) << row.mnemonic;
    }
}

TEST(InstructionTables, LadderSymbolHistogram)
{
    std::map<int32_t, int> count;
    for (const InstrSetEntry& row : InstrSetTable())
        ++count[row.ladderSymbol];
    const std::map<int32_t, int> expected{{-1, 5}, {0, 1},  {3, 3},   {4, 3},  {5, 3},
                                          {6, 3},  {7, 1},  {8, 36},  {11, 1}, {12, 1},
                                          {13, 287}, {16, 17}, {17, 1}};
    EXPECT_EQ(count, expected);
}

TEST(InstructionTables, OperandKindHistogram)
{
    std::map<int16_t, int> count;
    for (const OperandInfo& row : OperandTable())
        ++count[row.kind];
    const std::map<int16_t, int> expected{{0, 6},    {1, 61}, {2, 29},  {3, 15}, {16, 312},
                                          {17, 82},  {18, 10}, {19, 1}, {32, 289}, {33, 15}};
    EXPECT_EQ(count, expected);
}

// Every instruction has its operand rows 1..operandCount, together and in
// order; OUT has its preset row as well.
TEST(InstructionTables, OperandRowsFollowTheInstructions)
{
    const auto operands = OperandTable();
    size_t next = 0;
    for (const InstrSetEntry& row : InstrSetTable()) {
        const int rows = row.mnemonic == "OUT" ? 2 : row.operandCount;
        for (int n = 1; n <= rows; ++n, ++next) {
            ASSERT_LT(next, operands.size()) << row.mnemonic;
            EXPECT_EQ(operands[next].code, row.code) << row.mnemonic;
            EXPECT_EQ(operands[next].operandNumber, n) << row.mnemonic;
        }
    }
    EXPECT_EQ(next, operands.size());
}

TEST(InstructionTables, DescriptionsAreBig5AndSharedByLikeOperands)
{
    std::set<std::string_view> distinct;
    for (const OperandInfo& row : OperandTable()) {
        EXPECT_FALSE(row.description.empty()) << row.code << ' ' << row.operandNumber;
        EXPECT_TRUE(Big5ToUtf8(row.description)) << row.code << ' ' << row.operandNumber;
        distinct.insert(row.description);
    }
    EXPECT_EQ(distinct.size(), 235u);

    EXPECT_EQ(DescriptionOf("LD=", 1), "比較的運算元1");
    EXPECT_EQ(DescriptionOf("DOR>=", 2), "比較的運算元2");
    EXPECT_EQ(DescriptionOf("MOV", 1), "mov的資料源");
    EXPECT_EQ(DescriptionOf("DMOVP", 2), "mov的目的暫存器");
    EXPECT_EQ(DescriptionOf("ASC", 1), "字串");
}

TEST(InstructionTables, FindInstructionIsExact)
{
    EXPECT_EQ(FindInstruction("LD"), 11);
    EXPECT_EQ(FindInstruction("NOP"), 0);
    EXPECT_EQ(FindInstruction("DENEGP"), 361);
    for (const char* text : {"ld", "Ld", "MOV ", " MOV", "", "TRAN", "TEXT", "MATH"})
        EXPECT_EQ(FindInstruction(text), -1) << '"' << text << '"';
    EXPECT_EQ(FindInstruction(std::string_view("LD\0", 3)), -1);
}

TEST(InstructionTables, GetLadderSymbol)
{
    EXPECT_EQ(GetLadderSymbol("END"), 17);
    EXPECT_EQ(GetLadderSymbol("ANB"), -1);
    EXPECT_EQ(GetLadderSymbol("XYZ"), -1);
    EXPECT_EQ(GetLadderSymbol("OUT"), 11);
    EXPECT_EQ(GetLadderSymbol("OUTI"), 12);
    EXPECT_EQ(GetLadderSymbol("DLD>="), 8);
}

TEST(InstructionTables, FindOperandInfo)
{
    const int32_t out = Row("OUT").code;
    const int32_t preset = FindOperandInfo(out, 2);
    ASSERT_GE(preset, 0);
    EXPECT_EQ(OperandTable()[preset].letters, "K,H,D");
    EXPECT_EQ(FindOperandInfo(out, 3), -1);
    EXPECT_EQ(FindOperandInfo(Row("NOP").code, 1), -1);
    EXPECT_EQ(FindOperandInfo(Row("MOV").code, 0), -1);
    EXPECT_EQ(FindOperandInfo(-1, 1), -1);
}

TEST(InstructionTables, ControlMnemonics)
{
    const char* order[] = {"SRET", "IRET", "EI", "DI", "FEND", "FOR", "NEXT",
                           "STL", "RET", "MCR", "SMCR", "JCR", "END"};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(FindControlMnemonic(order[i]), i);
        EXPECT_TRUE(IsControlMnemonic(order[i]));
        EXPECT_EQ(ControlMnemonicTable()[i].index, i);
    }
    EXPECT_FALSE(IsControlMnemonic("end"));
    EXPECT_FALSE(IsControlMnemonic("MC"));
    EXPECT_EQ(FindControlMnemonic("END "), -1);
}

// Rows whose columns do not follow from their neighbours.
TEST(InstructionTables, IrregularRows)
{
    struct Case {
        const char* mnemonic;
        int32_t code;
        int16_t width;
        int32_t group;
        const char* label;
    };
    const Case cases[] = {
        {"TKY", 277, 0, 9, "f70"},    {"DTKY", 278, 1, 8, "f70"},
        {"HKY", 279, 0, 9, "f71"},    {"DHKY", 280, 1, 8, "f71"},
        {"ABSD", 268, 0, 8, "f62"},   {"DABSD", 368, 1, 15, "f62"},
        {"DSW", 281, 0, 9, "f72"},    {"DECO", 224, 0, 6, "f41"},
        {"DEC", 174, 0, 4, "f25"},    {"DIV", 166, 0, 4, "f23"},
        {"DI", 117, -1, 2, "f5"},     {"DTLK", 383, 0, 18, "f190"},
        {"DTLK2", 389, 0, 18, "f193"}, {"DRVA", 371, 0, 15, "f159"},
        {"DRVI", 373, 0, 15, "f158"}, {"ANR", 241, 0, 6, "f47"},
        {"ANRP", 242, 0, 6, "f47"},   {"DANR", 369, 0, 6, "f47"},
        {"DANRP", 370, 0, 6, "f47"},  {"ROLP", 199, 0, 5, "f31"},
        {"DROL", 200, 1, 5, "f31"},   {"DPRUN", 290, 1, 10, "f81"},
        {"PRUNP", 377, 0, 10, "f81"}, {"MBUS", 301, 0, 10, ""},
        {"DPLSR", 262, 1, 7, "f59"},  {"DFLT", 248, 2, 6, "f49"},
        {"STL", 100, -1, 1, "stl"},   {"END", 105, -1, 0, "end"},
        {"OUT", 28, 0, 0, ""},        {"SMCR", 388, -1, 0, ""},
        {"DOR>=", 95, 1, 14, "f246"}, {"LD<>", 62, 0, 14, "f228"},
    };
    for (const Case& c : cases) {
        const InstrSetEntry& row = Row(c.mnemonic);
        EXPECT_EQ(row.code, c.code) << c.mnemonic;
        EXPECT_EQ(row.widthClass, c.width) << c.mnemonic;
        EXPECT_EQ(row.group, c.group) << c.mnemonic;
        EXPECT_EQ(row.label, c.label) << c.mnemonic;
    }
    for (const char* anr : {"ANR", "ANRP", "DANR", "DANRP"})
        EXPECT_EQ(Row(anr).operandCount, 0) << anr;
}

// The 32-bit forms take their 16-bit twin's rows without V, with the widened
// kinds; the pulse forms copy their plain form.
TEST(InstructionTables, DerivedOperandRows)
{
    struct Case {
        const char* mnemonic;
        int operand;
        const char* letters;
        int16_t kind;
    };
    const Case cases[] = {
        {"MOV", 1, "X,Y,M,S,D,V,Z,K,H,T,C", 16},
        {"DMOV", 1, "X,Y,M,S,D,Z,K,H,T,C", 32},
        {"DMOVP", 2, "Y,M,S,D,Z,T,C", 32},
        {"DLD>=", 2, "X,Y,M,S,D,Z,K,H,T,C", 32},
        {"DAND", 3, "Y,M,S,D,Z,T,C", 32},
        {"DCMP", 3, "Y,M,S", 2},
        {"DROR", 2, "K,H", 33},
        {"DRCR", 2, "K,H", 32},
        {"DTKY", 1, "X,Y,M,S", 2},
        {"DPLSR", 4, "Y", 2},
        {"DFLT", 1, "D", 32},
        {"DMUL", 1, "X,Y,M,S,D,Z,K,H,T,C", 32},
        {"DDIVP", 3, "Y,M,S,D,T,C", 32},
        {"ZCPP", 4, "Y,M,S", 1},
        {"ASC", 1, "", 19},
        {"OUT", 2, "K,H,D", 3},
        {"EPSC", 2, "K,H,X,Y,M,S,T,C,D,V,Z", 16},
    };
    for (const Case& c : cases) {
        const int32_t row = FindOperandInfo(Row(c.mnemonic).code, c.operand);
        ASSERT_GE(row, 0) << c.mnemonic;
        EXPECT_EQ(OperandTable()[row].letters, c.letters) << c.mnemonic << ' ' << c.operand;
        EXPECT_EQ(OperandTable()[row].kind, c.kind) << c.mnemonic << ' ' << c.operand;
    }
}

} // namespace
