// The IL-to-FBD converter: the blocks, links, networks and wires it makes
// of a list, what it refuses, and the round trip of programs in the form
// the FBD compile writes: converted and compiled again, they come back
// line for line.

#include "codec/Korrib.h"
#include "fbd/FbdProgram.h"
#include "fbd/IlToFbdConverter.h"
#include "fbd/blocks/BlockChains.h"
#include "fbd/blocks/FBDBlock.h"
#include "program/BooleanParser.h"
#include "tests/fbd/BoxStatements.h"
#include "tests/fbd/ChainKit.h"
#include "tests/fbd/FbdTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// A line from its text: "*" a line comment, "<" an output comment, ";" an
// element comment, anything else a statement.
IlLine LineOf(const std::string& text)
{
    const char mark = text.empty() ? ' ' : text.front();
    const int32_t kind = mark == '*' ? kIlLineComment : mark == '<' ? kIlOutputComment
                       : mark == ';' ? kIlElementComment : kIlInstruction;
    const int32_t steps = kind == kIlInstruction ? CBooleanParser::GetInstance()->GetStepCount(text) : kIlCommentSteps;
    return {steps, kind, text, 0};
}

IlLines LinesOf(const Lines& texts)
{
    IlLines lines;
    for (const std::string& text : texts) {
        lines.push_back(LineOf(text));
    }
    return lines;
}

class FbdConverter : public testing::Test {
protected:
    bool Convert(const Lines& texts)
    {
        m_lines = LinesOf(texts);
        m_converter.m_pProgram = &m_program;
        m_converter.m_pLines = &m_lines;
        return m_converter.Convert();
    }
    const CFBDNetwork& Network(std::size_t n) const { return m_program.m_networks.at(n); }
    Lines Names(std::size_t n) const
    {
        Lines names;
        for (const auto& block : Network(n).m_blocks) {
            names.push_back(block->m_strName);
        }
        return names;
    }
    // Each wire as source, target and pin, by block name.
    Lines WireTexts(std::size_t n) const
    {
        Lines wires;
        for (const CFBDWire& wire : Network(n).m_wires) {
            wires.push_back(wire.GetSource()->m_strName + ">" + wire.GetTarget()->m_strName + ":" +
                            std::to_string(wire.m_nTargetPin));
        }
        return wires;
    }
    CFBDBlock& Block(std::size_t n, std::size_t k) const { return *Network(n).m_blocks.at(k); }

    IlLines m_lines;
    CFBDProgram m_program;
    CIlToFbdConverter m_converter;
};

TEST_F(FbdConverter, EmptyListGivesNoNetwork)
{
    EXPECT_TRUE(Convert({}));
    EXPECT_TRUE(m_program.m_networks.empty());
}

TEST_F(FbdConverter, ChainsWithoutNopSplitIntoTheirGroups)
{
    ASSERT_TRUE(Convert({"LD X0", "OUT Y0", "LD X1", "OUT Y1"}));
    ASSERT_EQ(m_program.m_networks.size(), 2u);
    EXPECT_EQ(Names(0), (Lines{"X0", "Y0"}));
    EXPECT_EQ(Names(1), (Lines{"X1", "Y1"}));
    EXPECT_EQ(WireTexts(0), (Lines{"X0>Y0:0"}));
    EXPECT_EQ(WireTexts(1), (Lines{"X1>Y1:0"}));
    EXPECT_EQ(Network(0).m_bCompiled, 1);
    EXPECT_TRUE(Network(0).m_lines.empty());
}

TEST_F(FbdConverter, MergedCoilsJoinTheirGroupsBeforeTheSplit)
{
    // M0's coil goes into its contact, which joins X0's chain with Y0's;
    // X1's chain stays a network of its own, after the first.
    ASSERT_TRUE(Convert({"* first", "LD X0", "OUT M0", "LD X1", "OUT Y1", "LD M0", "OUT Y0"}));
    ASSERT_EQ(m_program.m_networks.size(), 2u);
    EXPECT_EQ(Names(0), (Lines{"X0", "M0", "Y0"}));
    EXPECT_EQ(Names(1), (Lines{"X1", "Y1"}));
    EXPECT_EQ(WireTexts(0), (Lines{"X0>M0:0", "M0>Y0:0"}));
    EXPECT_EQ(WireTexts(1), (Lines{"X1>Y1:0"}));
    ASSERT_EQ(Network(0).m_comments.size(), 1u);
    EXPECT_TRUE(Network(1).m_comments.empty());
}

TEST_F(FbdConverter, GatesTakeTheirInputsInOrder)
{
    ASSERT_TRUE(Convert({"LD X0", "AND X1", "OR X2", "OUT Y0"}));
    ASSERT_EQ(m_program.m_networks.size(), 1u);
    EXPECT_EQ(Names(0), (Lines{"X0", "X1", "AND", "X2", "OR", "Y0"}));
    EXPECT_EQ(WireTexts(0), (Lines{"X0>AND:0", "X1>AND:1", "AND>OR:0", "X2>OR:1", "OR>Y0:0"}));

    ASSERT_TRUE(Convert({"LD X0", "LD X1", "AND X2", "ORB", "OUT Y0"}));
    const CFBDBlock& orGate = Block(1, 4);
    ASSERT_EQ(orGate.m_strName, "OR");
    EXPECT_EQ(orGate.m_pInput->m_strName, "X0");
    EXPECT_EQ(orGate.m_pInput2->m_strName, "AND");
    EXPECT_EQ(orGate.m_pInput2->m_pInput->m_strName, "X1");
    EXPECT_EQ(orGate.m_outputs.front()->m_strName, "Y0");
}

TEST_F(FbdConverter, StackInstructionsBranchFromOneContact)
{
    ASSERT_TRUE(Convert({"LD X0", "MPS", "AND X1", "OUT Y0", "MRD", "AND X2", "OUT Y1", "MPP", "AND X3", "OUT Y2"}));
    ASSERT_EQ(m_program.m_networks.size(), 1u);
    const CFBDBlock& x0 = Block(0, 0);
    ASSERT_EQ(x0.m_outputs.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(x0.m_outputs[k]->m_strName, "AND");
        EXPECT_EQ(x0.m_outputs[k]->m_pInput2->m_strName, "X" + std::to_string(k + 1));
        EXPECT_EQ(x0.m_outputs[k]->m_outputs.front()->m_strName, "Y" + std::to_string(k));
    }
    // The wires follow the blocks and each block's outputs, not the order
    // the links were made in.
    EXPECT_EQ(WireTexts(0), (Lines{"X0>AND:0", "X0>AND:0", "X0>AND:0", "X1>AND:1", "AND>Y0:0", "X2>AND:1",
                                   "AND>Y1:0", "X3>AND:1", "AND>Y2:0"}));
    EXPECT_EQ(m_converter.m_stack.size(), 0u);  // not kept after the run
}

// MPS then ANB or ORB joins a contact with itself: the gate stands twice in
// the contact's output list and takes one wire on each pin, so the unit
// saves to bytes that load again into the same links, whether its compile
// passed or failed (the third ends in a gate that drives nothing).
TEST(FbdConverterGateFedByOneBlock, TakesAWireOnEachPinAndLoadsBackAsItWasSaved)
{
    struct Case {
        Lines list;
        const char* gate;
        int32_t compiles;
    };
    const Case cases[] = {
        {{"LD X0", "MPS", "ANB", "OUT Y0"}, "AND", 1},
        {{"LD X0", "MPS", "ORB", "OUT Y0"}, "OR", 1},
        {{"LDI C10", "MPS", "ANB", "ANI C4"}, "AND", 0},
    };
    for (const Case& c : cases) {
        const std::string what = c.list[2] + " after " + c.list[0];
        const IlLines lines = LinesOf(c.list);
        CFBDProgram unit;
        CIlToFbdConverter converter;
        converter.m_pProgram = &unit;
        converter.m_pLines = &lines;
        ASSERT_TRUE(converter.Convert()) << what;
        ASSERT_EQ(unit.m_networks.size(), 1u) << what;
        const CFBDNetwork& network = unit.m_networks[0];
        ASSERT_GE(network.m_wires.size(), 2u) << what;
        const std::string gate = c.gate;
        EXPECT_EQ(network.m_wires[0].m_nTargetPin, 0) << what;
        EXPECT_EQ(network.m_wires[1].m_nTargetPin, 1) << what;
        EXPECT_EQ(network.m_wires[1].GetTarget()->m_strName, gate) << what;
        EXPECT_EQ(unit.Compile(), c.compiles) << what;
        EXPECT_EQ(unit.m_nCurBlock, c.compiles ? -1 : 3) << what;

        const std::vector<uint8_t> saved = BytesOf(unit);
        CFBDProgram loaded;
        CByteReader in(saved);
        ASSERT_TRUE(loaded.Load(in) && in.AtEnd()) << what;
        EXPECT_EQ(BytesOf(loaded), saved) << what;
        const CFBDBlock& contact = *loaded.m_networks.at(0).m_blocks.at(0);
        const CFBDBlock& joined = *loaded.m_networks[0].m_blocks.at(1);
        EXPECT_EQ(joined.m_strName, gate) << what;
        EXPECT_EQ(joined.m_pInput, &contact) << what;
        EXPECT_EQ(joined.m_pInput2, &contact) << what;
        ASSERT_EQ(contact.m_outputs.size(), 2u) << what;
        EXPECT_EQ(contact.m_outputs[0], &joined) << what;
        EXPECT_EQ(contact.m_outputs[1], &joined) << what;
    }
}

TEST_F(FbdConverter, InstructionsHangOnTheirChain)
{
    ASSERT_TRUE(Convert({"LD X0", "MOV K1 D0", "OUT Y0", "NOP", "LD X0", "SET M0", "RST M1"}));
    ASSERT_EQ(m_program.m_networks.size(), 2u);
    EXPECT_EQ(WireTexts(0), (Lines{"X0>MOV:0", "MOV>Y0:0"}));
    EXPECT_EQ(WireTexts(1), (Lines{"X0>SET:0", "X0>RST:0"}));
}

TEST_F(FbdConverter, ContactFormsAndPresets)
{
    ASSERT_TRUE(Convert({"LDP X0", "ANI X1", "ANDF X2", "OUT T0 K50", "LD X3", "OUT C0 K10", "LD X4", "OUTI Y1"}));
    const CFBDBlock& rising = Block(0, 0);
    EXPECT_EQ(rising.m_strName, "X0P");
    EXPECT_EQ(rising.m_nContactMode, 1);
    EXPECT_TRUE(rising.IsPulse());
    const CFBDBlock& negated = Block(0, 1);
    EXPECT_EQ(negated.m_strName, "X1");
    EXPECT_EQ(negated.m_nContactMode, 2);
    const CFBDBlock& falling = Block(0, 3);
    EXPECT_EQ(falling.m_strName, "X2F");
    EXPECT_EQ(falling.m_nContactMode, 3);
    EXPECT_TRUE(falling.IsFallingEdge());
    const CFBDBlock& timer = Block(0, 5);
    EXPECT_EQ(timer.m_strName, "T0");
    EXPECT_EQ(timer.GetOperand(0), "K50");
    EXPECT_EQ(timer.GetOperandFlag(0), 0);
    EXPECT_EQ(Block(1, 1).GetOperand(0), "K10");
    EXPECT_EQ(Block(2, 1).m_bInvertedOutput, 1);
}

TEST_F(FbdConverter, CommentsGoWhereTheyBelong)
{
    ASSERT_TRUE(Convert({"*first", "<before any output", "LD X0", "OUT Y0", "<lamp", ";X0 element", "NOP", "LD X1",
                         "OUT Y1", "*before END", "END", "*after the last"}));
    ASSERT_EQ(m_program.m_networks.size(), 3u);
    ASSERT_EQ(Network(0).m_comments.size(), 1u);
    EXPECT_EQ(Network(0).m_comments[0].GetText(), "first");
    EXPECT_EQ(Block(0, 1).GetComment(), "lamp");
    EXPECT_EQ(Block(0, 0).GetComment(), "");
    EXPECT_TRUE(Network(1).m_comments.empty());
    EXPECT_EQ(Names(2), (Lines{"END"}));
    ASSERT_EQ(Network(2).m_comments.size(), 1u);
    EXPECT_EQ(Network(2).m_comments[0].GetText(), "before END");
}

TEST_F(FbdConverter, LabelsAndStepsStartTheirNetworks)
{
    ASSERT_TRUE(Convert({"P10", "STL S20", "OUT Y0"}));
    ASSERT_EQ(m_program.m_networks.size(), 2u);
    EXPECT_EQ(Names(0), (Lines{"P10"}));
    EXPECT_EQ(Block(0, 0).m_nTypeId, kFbdTypePLabel);
    EXPECT_EQ(Names(1), (Lines{"STL", "Y0"}));
    EXPECT_EQ(WireTexts(1), (Lines{"STL>Y0:0"}));
}

// A comment longer than a record text is parted between characters.
TEST_F(FbdConverter, LongLineCommentsBecomeSeveral)
{
    const std::string wide = "\xB5\xE7";  // one double-byte character
    std::string text = "*" + std::string(98, 'a');
    for (int k = 0; k < 60; ++k) {
        text += wide;
    }
    ASSERT_TRUE(Convert({text, "LD X0", "OUT Y0"}));
    const std::vector<CFBDComment>& comments = Network(0).m_comments;
    ASSERT_EQ(comments.size(), 3u);
    EXPECT_EQ(comments[0].GetText(), std::string(98, 'a'));
    EXPECT_EQ(comments[1].GetText().size(), 98u);
    std::string joined;
    for (const CFBDComment& comment : comments) {
        EXPECT_LE(comment.GetText().size(), CFBDBlock::kMaxRecordText);
        joined += comment.GetText();
    }
    EXPECT_EQ(joined, text.substr(1));
}

// A block comment is one record text: an output comment that fits comes
// back whole from the file, a longer one refuses the list rather than
// lose its end at the next save.
TEST(FbdConverterOutputComment, FitsARecordTextOrRefusesTheList)
{
    const std::string wide = "\xB5\xE7";  // one double-byte character
    const struct {
        std::string comment;
        bool converts;
    } cases[] = {
        {std::string(99, 'a'), true},
        {std::string(97, 'a') + wide, true},
        {std::string(100, 'a'), false},
        {std::string(98, 'a') + wide, false},
    };
    for (const auto& c : cases) {
        const IlLines lines = LinesOf({"LD X0", "OUT Y0", "<" + c.comment});
        CFBDProgram unit;
        CIlToFbdConverter converter;
        converter.m_pProgram = &unit;
        converter.m_pLines = &lines;
        ASSERT_EQ(converter.Convert(), c.converts) << c.comment.size();
        if (!c.converts) {
            EXPECT_TRUE(unit.m_networks.empty());
            continue;
        }
        const std::vector<uint8_t> saved = BytesOf(unit);
        CFBDProgram loaded;
        CByteReader in(saved);
        ASSERT_TRUE(loaded.Load(in) && in.AtEnd());
        EXPECT_EQ(loaded.m_networks.at(0).m_blocks.at(1)->GetComment(), c.comment);
    }
}

TEST_F(FbdConverter, MalformedListsAreRefusedWithTheProgramKept)
{
    ASSERT_TRUE(Convert({"LD X7", "OUT Y7"}));
    ASSERT_EQ(m_program.m_networks.size(), 1u);
    const Lines refused[] = {
        {"LD X0", "ANB"},
        {"LD X0", "ORB", "OUT Y0"},
        {"LD X0", "MPP"},
        {"MRD"},
        {"MPS"},
        {"OUT Y0"},
        {"AND X1"},
        {"INV"},
        {"LD X0", "NOP", "OUT Y0"},
        {"MCR N0", "OUT Y0"},
        {"LD D0", "OUT Y0"},
        {"LD X0", "OUT D0"},
        // An input contact has no pin a wire could enter.
        {"LD X0", "OUT X1"},
        {"LD X0", "OUTI X1"},
        {"LD X0", "FROB D0", "OUT Y0"},
        {"LD X0", "MOV K1 D0", "NOP", "MPS", "AND X1", "OUT Y1", "MPP", "MPP"},
        // A word the record would cut changes the program.
        {"LD X0", "MOV E1.23456789012345 D0"},
    };
    for (const Lines& list : refused) {
        EXPECT_FALSE(Convert(list)) << list.back();
        EXPECT_EQ(m_program.m_networks.size(), 1u) << list.back();
    }
    EXPECT_EQ(Names(0), (Lines{"X7", "Y7"}));
}

// --- The round trip -------------------------------------------------------------------------

// The list a converted program compiles to, every line as text, kind and steps.
IlLines RoundTrip(const IlLines& lines, std::string& failure)
{
    CFBDProgram program;
    CIlToFbdConverter converter;
    converter.m_pProgram = &program;
    converter.m_pLines = &lines;
    if (!converter.Convert()) {
        failure = "refused";
        return {};
    }
    if (program.Compile() == 0) {
        failure = program.m_strMessage;
        return {};
    }
    return program.m_lines;
}

Lines Described(const IlLines& lines)
{
    Lines texts;
    for (const IlLine& line : lines) {
        texts.push_back(std::to_string(line.kind) + "/" + std::to_string(line.steps) + " " + line.text);
    }
    return texts;
}

void ExpectRoundTrip(const Lines& program)
{
    IlLines lines = LinesOf(program);
    std::string failure;
    const IlLines back = RoundTrip(lines, failure);
    EXPECT_EQ(failure, "") << program.front();
    // Element comments are the comment store's, not the program's.
    std::erase_if(lines, [](const IlLine& line) { return line.kind == kIlElementComment; });
    EXPECT_EQ(Described(back), Described(lines)) << program.front();
}

const Lines kCorpus[] = {
    {"*contacts of every form", "LD X0", "ANI X1", "ANDP X2", "ANDF X3", "ORI X4", "ORP X5", "ORF X6", "OUT Y0",
     "<lamp", "NOP", "LDI X10", "OUT Y1", "NOP", "LDP X11", "OUT M1", "NOP", "LDF X12", "OUTI Y2", "NOP", "END"},
    {"LD X0", "OR X1", "LD X2", "OR X3", "ANB", "OUT Y0", "NOP", "LD X0", "AND X1", "LD X2", "AND X3", "ORB",
     "OUT Y1", "NOP"},
    {"LD X0", "MPS", "AND X1", "MPS", "AND X2", "OUT Y0", "MPP", "OUT Y1", "MPP", "AND X3", "OUT Y2", "NOP"},
    {"LD X0", "MPS", "AND X1", "OUT Y0", "MRD", "AND X2", "OUT Y1", "MPP", "AND X3", "OUT Y2", "NOP"},
    {"*timers and counters", "LD X0", "OUT T0 K50", "<delay", "NOP", "LD T0", "OUT C0 K10", "NOP", "LD X1",
     "RST C0", "NOP", "LD C0", "AND T0", "OUT Y0", "NOP", "LD X2", "OUT T200 D0", "NOP", "LD X3", "OUT C200 K100000",
     "NOP"},
    {"LD X0", "INV", "OUT Y0", "NOP", "LD M0", "PLS M1", "NOP", "LD M2", "PLF M3", "NOP", "LD X1", "SET M10",
     "RST M11", "NOP"},
    {"LD X0", "MC N0 M100", "NOP", "LD X1", "OUT Y0", "NOP", "MCR N0", "NOP"},
    {"LD X0", "CJ P1", "NOP", "LD X1", "OUT Y1", "NOP", "P1", "LD X2", "CALL P2", "NOP", "FEND", "P2", "LD X3",
     "OUT Y3", "NOP", "SRET", "END"},
    {"EI", "LD X0", "OUT Y0", "NOP", "FEND", "I001", "LD X1", "OUT Y1", "NOP", "IRET", "END"},
    {"FOR K10", "NOP", "LD M8000", "INC D0", "NOP", "NEXT", "LD X0", "WDT", "NOP", "LD X1", "WDTP", "NOP", "END"},
    {"LD X0", "SET S20", "NOP", "STL S20", "OUT Y0", "NOP", "STL S21", "MPS", "AND X1", "SET S22", "MPP", "AND X2",
     "OUT Y1", "NOP", "RET", "END"},
    {"LD X0", "SMCS", "NOP", "LD X1", "OUT Y1", "NOP", "SMCR", "LD X2", "JCS", "NOP", "LD X3", "OUT Y3", "NOP",
     "JCR", "END"},
    {"LD= D0 K5", "OUT Y0", "NOP", "LD X0", "AND> D0 K1", "OR< D2 K3", "OUT Y1", "NOP", "DLD<> D0 D2", "DAND<= D4 D6",
     "DOR>= D8 K100", "OUT Y2", "NOP", "LD<= C0 K3", "AND= T0 K1", "OUT Y3", "NOP", "LD X0", "AND<> D0 K0",
     "DAND= D0 D2", "OR> D0 K1", "DOR< D2 D4", "OR= D0 K3", "OR<= D0 K4", "OR>= D0 K5", "OR<> D0 K6", "OUT Y4",
     "NOP"},
    {"LD X0", "MOV K1 D0", "ADD D0 K1 D2", "OUT Y0", "NOP", "LD X1", "DMOVP D0 D10", "NOP"},
};

TEST(FbdRoundTrip, CorpusProgramsComeBackLineForLine)
{
    for (const Lines& program : kCorpus) {
        ExpectRoundTrip(program);
    }
}

// Every standard box in every form, behind a contact.
TEST(FbdRoundTrip, EveryBoxInEveryForm)
{
    for (const char* text : kRowStatements) {
        const std::string statement = text;
        const OperationBoxRow* row = FindOperationRowByMnemonic(Words(statement)[0]);
        ASSERT_NE(row, nullptr) << statement;
        const std::size_t forms = row->rule == VariantRule::kFirstWord ? row->variants.size() : 1;
        for (std::size_t k = 0; k < forms; ++k) {
            ExpectRoundTrip({"LD X000", FormStatement(*row, row->variants[k], statement), "NOP"});
        }
    }
}

// The answers a compile keeps about its statements follow the codec's
// restricted set: a statement it refuses fails the next compile, and
// passes again once the set is lifted.
TEST(FbdRoundTrip, KeptStatementAnswersFollowTheRestrictedSet)
{
    const IlLines lines = LinesOf({"LD X0", "TRD D0", "NOP"});
    CFBDProgram program;
    CIlToFbdConverter converter;
    converter.m_pProgram = &program;
    converter.m_pLines = &lines;
    ASSERT_TRUE(converter.Convert());
    ASSERT_EQ(program.Compile(), 1);
    ChangeJQXFlag(1);
    EXPECT_EQ(program.Compile(), 0);
    EXPECT_EQ(program.m_strMessage, LoadBlockMessage(kMsgStatementRejected));
    ChangeJQXFlag(0);
    EXPECT_EQ(program.Compile(), 1);
    EXPECT_EQ(program.m_lines.size(), 3u);
}

} // namespace
