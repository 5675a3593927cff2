// The descriptor table of the standard boxes against the instruction table
// and the project bar's palette, and the boxes' statements.

#include "app/ProjectTree.h"
#include "app/TreeItems.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/OperationBox.h"
#include "program/InstructionTables.h"
#include "program/BooleanParser.h"
#include "program/ByteStream.h"
#include "program/ResourceTexts.h"
#include "program/TextHelpers.h"
#include "tests/fbd/BoxStatements.h"
#include "tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Walks the tree depth first and returns the first item whose nData equals data, testing an item
// before its children. The result points at the item where it stands in the tree, so it lives no
// longer than that item; a code found nowhere gives nullptr.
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


// The names of a box in the palette: its plain name without the letters
// every form carries (the "D" of a floating-point box, the "P" of TEXTP).
std::string PaletteLabel(const OperationBoxRow& row)
{
    std::string label(row.mnemonic);
    if (row.fixed32Bit) {
        label.erase(0, 1);
    }
    // Only a row whose single form is a pulse form loses its last letter. A row with both plain
    // and pulse forms has the plain name as its mnemonic, and cutting that would damage it.
    if (row.variants.size() == 1 && row.variants.front().bPulse != 0) {
        label.pop_back();
    }
    return label;
}

// Runs both ways: first from each row and form to the instruction table, then from each labelled
// instruction back to its row. The row lookups are compared by address, so they must return the
// very element of OperationBoxRows() and not a copy.
TEST(FbdOperationRows, EachFormIsItsInstructionRow)
{
    std::set<int32_t> typeIds;
    for (const OperationBoxRow& row : OperationBoxRows()) {
        // A type id seen before makes insert report false, so two rows that share an id fail here
        // by class name.
        EXPECT_TRUE(typeIds.insert(row.typeId).second) << row.className;
        EXPECT_EQ(row.className, "CFBD" + std::string(row.mnemonic));
        EXPECT_EQ(FindOperationRowByTypeId(row.typeId), &row);
        EXPECT_EQ(FindOperationRowByPaletteCode(row.paletteCode), &row);
        // The bare mnemonic must itself be one of the row's forms.
        EXPECT_NE(row.FindVariant(row.mnemonic), nullptr) << row.className;
        for (const OperationVariant& variant : row.variants) {
            EXPECT_EQ(FindOperationRowByMnemonic(variant.name), &row) << variant.name;
            // Finds the form again by its two flags alone, so within a row no two forms may share
            // the same pair of width and pulse flags.
            EXPECT_EQ(row.FindVariant(variant.b32Bit, variant.bPulse), &variant) << variant.name;
            if (variant.code == 0) {
                continue;  // ANR: no operand to look up
            }
            // A name not in the table gives a negative index. The assertion must stop the test
            // there, because the cast below would turn it into a huge subscript.
            const int32_t index = FindInstruction(variant.name);
            ASSERT_GE(index, 0) << variant.name;
            const InstrSetEntry& entry = InstrSetTable()[static_cast<std::size_t>(index)];
            EXPECT_EQ(entry.code, variant.code) << variant.name;
            // MBUS is the one box whose instruction row carries no label.
            EXPECT_EQ(entry.label, row.typeId == 87 ? "" : "f" + std::to_string(row.typeId)) << variant.name;
            EXPECT_EQ(entry.operandCount, row.statementOrder.size()) << variant.name;
            // Goes one operand past the end on purpose. ADD takes three, so numbers 1 to 3 must
            // have an operand row and number 4 must have none.
            for (std::size_t n = 1; n <= row.statementOrder.size() + 1; ++n) {
                EXPECT_EQ(FindOperandInfo(variant.code, static_cast<int32_t>(n)) >= 0, n <= row.statementOrder.size())
                    << variant.name << " " << n;
            }
        }
    }
    // The set holds distinct ids, so this pins how many boxes the table describes. Adding or
    // removing a row means changing this number.
    EXPECT_EQ(typeIds.size(), 118u);
    // Every instruction labelled with a row's type id is a form of that row.
    for (const InstrSetEntry& entry : InstrSetTable()) {
        // The length is tested first, so an empty label never reaches the subscript, and an "f"
        // with nothing after it never reaches stoi, which would throw.
        if (entry.label.size() < 2 || entry.label[0] != 'f') {
            continue;
        }
        // The digits after the "f" are the type id, so "f20" leads to the ADD row. A label whose
        // id has no row is passed over, as not every instruction needs a box here.
        const OperationBoxRow* row = FindOperationRowByTypeId(std::stoi(std::string(entry.label.substr(1))));
        if (row != nullptr) {
            // Catches a form that the instruction table has and the row lacks, which the first
            // loop cannot see because it starts from the row's own forms.
            EXPECT_NE(row->FindVariant(entry.mnemonic), nullptr) << entry.mnemonic;
        }
    }
}

// The variant table says what forms a type id has: a 32-bit form (1), only
// 32-bit forms (2), a pulse form (1) or only pulse forms (2).
TEST(FbdOperationRows, FormsAgreeWithTheVariantTable)
{
    for (const OperationBoxRow& row : OperationBoxRows()) {
        const BlockVariantRow variants = BlockVariantTable(row.typeId);
        const auto has = [&](auto test) { return std::any_of(row.variants.begin(), row.variants.end(), test); };
        // These three ask whether at least one form is 32-bit, is a pulse form, or is not a pulse
        // form. A row may satisfy several of them at once.
        const bool wide = has([](const OperationVariant& v) { return v.b32Bit != 0; });
        const bool pulsed = has([](const OperationVariant& v) { return v.bPulse != 0; });
        const bool plain = has([](const OperationVariant& v) { return v.bPulse == 0; });
        // The fixed width is tested first because a form of such a row can carry the 32-bit flag
        // too and would otherwise count as class 1. ADD has both ADD and DADDP, so it gives 1 here
        // and 1 for the pulse capability below.
        EXPECT_EQ(variants.widthClass, row.fixed32Bit ? 2 : wide ? 1 : 0) << row.className;
        EXPECT_EQ(variants.pulseCapability, !pulsed ? 0 : plain ? 1 : 2) << row.className;
    }
}

// Ties three things together for each row: the palette item that carries its code, the label that
// item shows, and the box the factory makes from the code.
TEST(FbdOperationRows, PaletteCodesAreTheProjectBarsItems)
{
    CTreeItems tree;
    TreeItem* fbd = InsertFbdPalette(tree, nullptr);
    ASSERT_NE(fbd, nullptr);
    for (const OperationBoxRow& row : OperationBoxRows()) {
        const TreeItem* item = FindItem(*fbd, row.paletteCode);
        ASSERT_NE(item, nullptr) << row.className;
        EXPECT_EQ(TrimBlanks(item->strText), PaletteLabel(row)) << row.paletteCode;
        std::unique_ptr<CFBDBlock> block = MakeBlockByPaletteCode(row.paletteCode);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->m_nTypeId, row.typeId);
    }
    // Literal pairs that hold the full mnemonic to its code. The loop above compares only
    // shortened labels, so a lost "D" in DACOS or "P" in TEXTP would show up here.
    const std::pair<int32_t, const char*> named[] = {
        {6401, "ADD"},   {6305, "CML"},   {6310, "BIN"},    {6602, "DECO"},  {6607, "ANS"},   {6803, "ABSD"},
        {6807, "ALT"},   {6903, "DSW"},   {6906, "ARWS"},   {6303, "MOV"},   {6402, "SUB"},   {6703, "DHSCS"},
        {7003, "ASCI"},  {7005, "CCD"},   {7117, "DCOS"},   {7120, "DACOS"}, {7304, "DRVI"},  {7601, "CRC"},
        {7605, "DTLK2"}, {7008, "MBUS"},  {7115, "INT"},    {7112, "DLOG10"}, {7604, "TEXTP"}, {6601, "ZRST"},
    };
    for (const auto& [code, name] : named) {
        const OperationBoxRow* row = FindOperationRowByPaletteCode(code);
        ASSERT_NE(row, nullptr) << code;
        EXPECT_EQ(row->mnemonic, name);
    }
    // A code or type id that belongs to no box yields nullptr rather than some default box, so
    // callers have to test the result.
    EXPECT_EQ(MakeBlockByPaletteCode(6400), nullptr);
    EXPECT_EQ(MakeBlockByTypeId(12345), nullptr);
}

// A box is as tall as its longer side of operands plus two rows of 30, and 60 more when comments
// are shown. ADD has two operands on the left and one on the right: 30 * (2 + 2) is 120 hidden and
// 180 shown.
TEST(FbdOperationRows, HeightsFollowTheOperandRows)
{
    for (const OperationBoxRow& row : OperationBoxRows()) {
        const int32_t rows = std::max(row.LeftCount(), row.RightCount());
        std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(row.typeId);
        ASSERT_NE(block, nullptr);
        // A new box starts at the height with comments, before SetHeight is called.
        EXPECT_EQ(block->m_nHeight, 30 * (rows + 2) + 60) << row.className;
        // SetHeight returns the new height. Hiding and then showing again must come back to the
        // first value, so the 60 is not added twice.
        EXPECT_EQ(block->SetHeight(false), 30 * (rows + 2)) << row.className;
        EXPECT_EQ(block->SetHeight(true), 30 * (rows + 2) + 60) << row.className;
    }
    // The operand rows of the Parts' tables.
    const std::tuple<int32_t, int32_t, int32_t> heights[] = {
        {62, 210, 150}, {20, 180, 120}, {134, 150, 90}, {66, 150, 90}, {47, 120, 60},  {25, 150, 90},
        {72, 180, 120}, {193, 210, 150}, {159, 180, 120}, {71, 210, 150}, {69, 240, 180}, {160, 240, 180},
        {64, 150, 90},  {40, 180, 120}, {128, 150, 90}, {87, 210, 150}, {13, 210, 150}, {190, 150, 90},
    };
    // The loop above takes its row count from the table under test and would follow a wrong count.
    // These fixed heights do not: ANR, id 47, has no operands and must stay at 120 and 60.
    for (const auto& [typeId, shown, hidden] : heights) {
        std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(typeId);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->m_nHeight, shown) << typeId;
        EXPECT_EQ(block->SetHeight(false), hidden) << typeId;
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
    // The result is false while operands are unset, yet the text is still filled in, so a caller
    // must look at the result and not at whether the text is empty.
    EXPECT_FALSE(add.BuildStatement(statement));
    EXPECT_EQ(statement, "ADD ?? ?? ??");
    EXPECT_EQ(add.m_nWidthClass, 1);
    EXPECT_EQ(add.m_bHasPulseForm, 1);
}

TEST(FbdOperationBox, StatementsSetVariantsAndOperands)
{
    CFBDADD add;
    // The first word sets the name and both flags; the words after it go to positions 0, 1 and 100
    // in that order and clear their unset flags.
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
    // Position 100 is the third operand of the statement, so its number is 3. The code belongs to
    // the form now loaded, DADDP, not to the box as a whole.
    add.GetOperandSpec(code, number, 100);
    EXPECT_EQ(code, 157);
    EXPECT_EQ(number, 3);
    std::string statement;
    EXPECT_TRUE(add.BuildStatement(statement));
    EXPECT_EQ(statement, "DADDP D0 D2 D4");
    // Loading a plain form over DADDP must clear both flags, or the box would keep its old width
    // and pulse.
    add.LoadFromStatement("ADD D1 D3 D5");
    EXPECT_EQ(add.m_strName, "ADD");
    EXPECT_FALSE(add.Is32Bit());
    EXPECT_FALSE(add.IsPulse());

    CFBDABSD absd;
    // The output stands third in the statement, so M0 goes to position 100 and K4, the last word,
    // to position 2.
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
    // Boxes differ in how the first word counts. ADD and DACOS take it when it names one of their
    // forms, and SUB on an ADD box leaves the name and flags as they were. ANS, ARWS, DSW and
    // DTLK2 keep their own name whatever the word is.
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
        // An empty text means the statement is loaded into a new box. Otherwise the box already
        // has a form, which shows what a second load keeps and what it changes.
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
    // Pairs are listed in statement order, which the numbering below relies on. In the DSW case
    // the outputs at 100 and 101 come before the input at 1, so K1 is operand 4 although its
    // position is 1.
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
            // Compares first and counts up afterwards, so the first pair must be operand 1.
            EXPECT_EQ(operand, number++) << c.statement << " " << position;
        }
        std::string statement;
        EXPECT_TRUE(block->BuildStatement(statement)) << statement;
        EXPECT_EQ(statement, c.statement);
    }
    EXPECT_EQ(CreateBlockForStatement("XYZ D0 D1"), nullptr);
}

TEST(FbdOperationBox, CodesFollowTheFlags)
{
    CFBDDACOS acos;
    int32_t code = 0;
    int32_t number = 0;
    acos.GetOperandSpec(code, number, 0);
    EXPECT_EQ(code, 335);
    acos.m_b32Bit = 0;
    // Filled with a value that is not the box's code, to show that GetOperandSpec leaves the
    // argument untouched when it has no code to give.
    code = 7;
    acos.GetOperandSpec(code, number, 0);
    EXPECT_EQ(code, 7);  // no code while the 32-bit flag is off

    CFBDDEC dec;
    number = 0;
    dec.GetOperandSpec(code, number, 101);
    EXPECT_EQ(number, 1);  // one operand: any position names it
    CFBDADD add;
    // ADD has no position 2, so the number must keep the 9 put in here. Callers need to set their
    // variables before the call.
    number = 9;
    add.GetOperandSpec(code, number, 2);
    EXPECT_EQ(number, 9);
}

TEST(FbdOperationBox, WordCopierTakesFifteenCharacters)
{
    // Words are counted from 1, the mnemonic being the first. Number 0 and numbers past the last
    // word give an empty text.
    EXPECT_EQ(CFBDBlock::StatementWord("ADD D0 K1", 1), "ADD");
    EXPECT_EQ(CFBDBlock::StatementWord("ADD D0 K1", 3), "K1");
    EXPECT_EQ(CFBDBlock::StatementWord("ADD D0 K1", 4), "");
    EXPECT_EQ(CFBDBlock::StatementWord("ADD  D0", 2), "D0");  // a run of blanks parts two words
    EXPECT_EQ(CFBDBlock::StatementWord("ADD  D0", 3), "");
    EXPECT_EQ(CFBDBlock::StatementWord("", 1), "");
    EXPECT_EQ(CFBDBlock::StatementWord("ADD", 0), "");
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    CFBDADD add;
    // Twenty letters are cut to the first fifteen. The other five are dropped and not taken as the
    // next word, so K1 still lands at position 1.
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
    // The second argument chooses what is compared: true for the box's name, false for its
    // operands. The name has to match whole, so "ADD" does not find DADD.
    EXPECT_TRUE(add.Matches("DADD", true));
    EXPECT_FALSE(add.Matches("ADD", true));
    EXPECT_TRUE(add.Matches("D100", false));
    EXPECT_TRUE(add.Matches("D101", false));  // the second word of D100
    // D4 is 32 bits wide in this form and takes in D5 as well, but ends before D6.
    EXPECT_TRUE(add.Matches("D5", false));
    EXPECT_FALSE(add.Matches("D6", false));
    CFBDANR anr;
    anr.LoadFromStatement("ANR");
    EXPECT_TRUE(anr.Matches("ANR", true));
    EXPECT_FALSE(anr.Matches("ANR", false));
}

} // namespace

namespace {


// The element letter of an operand word: a digit group's K4X0 is an X.
char ElementLetter(const std::string& word)
{
    // Skips the digits after a leading K. For K4X0 it stops at index 2, the X; for the constant K8
    // it runs to the end of the word.
    std::size_t k = 1;
    while (word[0] == 'K' && k < word.size() && word[k] >= '0' && word[k] <= '9') {
        ++k;
    }
    // The letter after the digits counts only if there was at least one digit and something
    // follows it. K8 fails the second condition and stays a K.
    return word[0] == 'K' && k > 1 && k < word.size() ? word[k] : word[0];
}

// Saves the box and then its operand flags as one run of bytes. Whoever reads it back must call
// Load and LoadOperandFlags in the same order.
std::vector<uint8_t> Record(const CFBDBlock& block)
{
    CByteWriter writer;
    block.Save(writer);
    block.SaveOperandFlags(writer);
    return writer.Bytes();
}

// Every row and form through the one box: its statement loads to the form's
// name, flags and code, each operand checks against its operand row at its
// place in the statement, the statement builds back and compiles to its line,
// the record reads back byte for byte, and the box draws at its height with
// its pins where the frame puts them.
TEST(FbdOperationBox, EveryRowAndFormLoadsChecksStoresCompilesAndDraws)
{
    ASSERT_EQ(std::size(kRowStatements), OperationBoxRows().size());
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    for (const char* text : kRowStatements) {
        const std::string rowStatement = text;
        const OperationBoxRow* row = FindOperationRowByMnemonic(Words(rowStatement)[0]);
        ASSERT_NE(row, nullptr) << rowStatement;
        // Only rows that choose their form by the first word can be loaded into each of their
        // forms this way. For the others just the first form is tried.
        const std::size_t forms = row->rule == VariantRule::kFirstWord ? row->variants.size() : 1;
        for (std::size_t form = 0; form < forms; ++form) {
            const OperationVariant& variant = row->variants[form];
            const std::string statement = FormStatement(*row, variant, rowStatement);
            SCOPED_TRACE(statement);
            std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(statement);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->m_nTypeId, row->typeId);
            EXPECT_EQ(block->m_strName, variant.name);
            EXPECT_EQ(block->m_b32Bit, variant.b32Bit);
            EXPECT_EQ(block->m_bPulse, variant.bPulse);
            std::string built;
            EXPECT_TRUE(block->BuildStatement(built));
            EXPECT_EQ(built, statement);

            const std::vector<std::string> words = Words(statement);
            // One word for the mnemonic and one for each operand. Checked with an assertion
            // because the loop below reads words[place + 1].
            ASSERT_EQ(words.size(), row->statementOrder.size() + 1);
            for (std::size_t place = 0; place < row->statementOrder.size(); ++place) {
                const int32_t position = row->statementOrder[place];
                EXPECT_EQ(block->GetOperand(position), words[place + 1]);
                EXPECT_EQ(block->GetOperandFlag(position), 0);
                // Starting from -1 makes a call that fills in nothing fail the comparison below
                // instead of passing on a leftover value.
                int32_t code = -1;
                int32_t number = -1;
                block->GetOperandSpec(code, number, position);
                EXPECT_EQ(number, static_cast<int32_t>(place) + 1) << position;
                // A form with code 0 has no operand rows to look up, so the letter test is left
                // out for it.
                if (variant.code != 0) {
                    EXPECT_EQ(code, variant.code);
                    const int32_t info = FindOperandInfo(code, number);
                    ASSERT_GE(info, 0);
                    const std::string_view letters = OperandTable()[static_cast<std::size_t>(info)].letters;
                    EXPECT_NE(letters.find(ElementLetter(words[place + 1])), std::string_view::npos) << position;
                }
                EXPECT_TRUE(block->CheckOperand(words[place + 1], position)) << position;
            }

            // Compiled unwired: the statement as one line of its steps.
            IlLines lines;
            EXPECT_TRUE(block->EmitIL(lines, nullptr, false));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, statement);
            // The step count is asked of the parser for the same text, so the box and the parser
            // have to agree on the line's length.
            EXPECT_EQ(lines[0].steps, parser->GetStepCount(statement));
            // The operands are all set by now, so the only thing left to refuse is the missing
            // input. Any box connected there, such as a plain ADD, is enough to make the check
            // pass.
            EXPECT_FALSE(block->Check());
            EXPECT_EQ(block->m_strError, CResourceTexts::GetInstance()->LoadString(62876));
            CFBDADD input;
            block->m_pInput = &input;
            EXPECT_TRUE(block->Check());
            block->m_pInput = nullptr;

            // The record, with the unset flags after it.
            const int32_t unset = row->statementOrder.empty() ? 0 : row->statementOrder.front();
            block->SetOperandFlag(unset, 1);
            const std::vector<uint8_t> record = Record(*block);
            CByteReader reader(record);
            int32_t typeId = 0;
            // The record begins with the type id, which has to be read first to know which box to
            // make. Load then goes on from the bytes after it.
            ASSERT_TRUE(reader.ReadInt32(typeId));
            std::unique_ptr<CFBDBlock> back = MakeBlockByTypeId(typeId);
            ASSERT_TRUE(back->Load(reader) && back->LoadOperandFlags(reader));
            // Bytes left over would mean that the loading side reads less than the saving side
            // writes, and whatever follows a box in a stream would be misread.
            EXPECT_TRUE(reader.AtEnd());
            // Saving the loaded box again compares everything the record holds, including values
            // this test does not read one by one.
            EXPECT_EQ(Record(*back), record);
            EXPECT_EQ(back->m_strName, variant.name);
            EXPECT_EQ(back->m_b32Bit, variant.b32Bit);
            EXPECT_EQ(back->m_bPulse, variant.bPulse);
            EXPECT_EQ(back->GetOperandFlag(unset), 1);

            // Drawn with comments hidden: the pins on the wire row, 30 below the top.
            back->SetPosition(10, 20);
            back->SetHeight(false);
            CRecordingDrawContext dc;
            back->Draw(dc);
            EXPECT_NE(dc.FindText(back->m_strName), nullptr);
            EXPECT_EQ(back->m_rcBox.Height(), back->m_nHeight);
            // The box stands at 10, 20: the pins are 30 lower, at 50, with the input past the left
            // label and the output another 89 to its right.
            EXPECT_EQ(back->GetInputPinPos(), (DrawPoint{10 + back->m_nLeftLabelWidth, 50}));
            EXPECT_EQ(back->GetOutputPinPos(), (DrawPoint{10 + back->m_nLeftLabelWidth + 89, 50}));
        }
    }
}

// A box as placed: every operand "??", so its statement is refused.
TEST(FbdOperationBox, EveryNewBoxFailsItsCheckWithTheUnsetOperands)
{
    CFbdFixedBlockContext context;
    context.m_bShowComments = true;
    // Puts the context in force for the whole test. It is declared after the context it refers to,
    // so it is destroyed first.
    CFbdBlockContextScope scope(context);
    for (const OperationBoxRow& row : OperationBoxRows()) {
        std::unique_ptr<CFBDBlock> block = MakeBlockByPaletteCode(row.paletteCode);
        ASSERT_NE(block, nullptr);
        CFBDADD input;
        // With an input connected, a failed check can only come from the operands, and the error
        // text expected below is a different one from that for a missing input.
        block->m_pInput = &input;
        if (row.statementOrder.empty()) {
            EXPECT_TRUE(block->Check()) << row.className;  // ANR: nothing to set
            continue;
        }
        EXPECT_FALSE(block->Check()) << row.className;
        EXPECT_EQ(block->m_strError, CResourceTexts::GetInstance()->LoadString(62875)) << row.className;
        block->SetHeight(true);
        block->SetPosition(0, 0);
        CRecordingDrawContext dc;
        block->Draw(dc);
        // With comments shown the wire row lies 90 below the top.
        EXPECT_EQ(block->GetInputPinPos().y, 90) << row.className;
        EXPECT_EQ(block->GetOutputPinPos(), (DrawPoint{block->m_nLeftLabelWidth + 89, 90})) << row.className;
        // The room for comments takes the top 60, so the box starts there, and its pins stay 30
        // below its own top just as when comments are hidden.
        EXPECT_EQ(block->m_rcBox.top, 60) << row.className;
    }
}

} // namespace
