/*
 * Feeds short instruction lists to the converter's parsing step and checks what it leaves in
 * m_networks: line ranges, step ranges, error marks and the elements of each network's tree. The
 * fixture turns texts into lines, points its converter at them and at a target unit, and parses;
 * small readers then pull one aspect out of the result for comparison. Two outcomes are kept apart
 * throughout: a network marked with error 1 while the parse still returns 1, and a parse that
 * returns 0 as a whole. The tests at the end call static helpers of the converter that need no
 * parse.
 */
#include <gtest/gtest.h>

#include "IlToLadderTestKit.h"

using namespace iltest;

namespace {

// Both ends are line indices and belong to the range, so {2, 3} covers two lines. The defaulted
// comparison is what lets whole vectors of ranges be compared in one EXPECT_EQ.
struct LineRange {
    int32_t first;
    int32_t last;
    bool operator==(const LineRange&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineRange; otherwise a failed comparison prints raw bytes.
void PrintTo(const LineRange& range, std::ostream* out) { *out << "(" << range.first << ", " << range.last << ")"; }

class IlToLadderParse : public ::testing::Test {
protected:
    // The converter keeps plain pointers, so the lines go into a member that outlives the call,
    // and the target is fetched anew each time because a test may have replaced it. A reference
    // obtained from Element() belongs to the parse before; don't use it after calling this again.
    int32_t Parse(const std::vector<std::string>& texts)
    {
        lines = Lines(texts);
        converter.m_pLines = &lines;
        converter.m_pTarget = target.get();
        return converter.ParseInstructionList();
    }
    std::vector<LineRange> Ranges() const
    {
        std::vector<LineRange> ranges;
        for (const IlNetwork& network : converter.m_networks)
            ranges.push_back({network.firstLine, network.lastLine});
        return ranges;
    }
    std::vector<int32_t> Errors() const
    {
        std::vector<int32_t> errors;
        for (const IlNetwork& network : converter.m_networks)
            errors.push_back(network.error);
        return errors;
    }
    // at() throws on an index that is not there, so a parse yielding too few networks or elements
    // fails the test instead of reading outside the vector.
    const IlElement& Element(std::size_t network, int32_t index) const
    {
        return converter.m_networks.at(network).elements.at(static_cast<std::size_t>(index));
    }

    // Members are destroyed in reverse order, so the converter goes before the lines and the
    // target it points to. Keep it declared last.
    IlLines lines;
    std::unique_ptr<CLadderProgram> target = std::make_unique<CLadderProgram>();
    CIlToLadderConverter converter;
};

}  // namespace

TEST_F(IlToLadderParse, NetworksOfTheLines)
{
    const struct {
        std::vector<std::string> lines;
        std::vector<LineRange> networks;
        std::vector<int32_t> errors;
    } cases[] = {
        {{"LD X000", "OUT Y000", "LD X001", "OUT Y001"}, {{0, 1}, {2, 3}}, {0, 0}},
        {{"LD X000", "OUT Y000", "OUT Y001"}, {{0, 2}}, {0}},
        // An AND that finds no open load continues the rung, as does an INV
        // behind an output.
        {{"LD X000", "OUT Y000", "AND X001", "OUT Y001"}, {{0, 3}}, {0}},
        {{"LD X000", "OUT Y000", "INV", "OUT Y001"}, {{0, 3}}, {0}},
        {{"LD X000", "OUT Y000", "LD X001", "OR X002", "ANB", "OUT Y001"}, {{0, 5}}, {0}},
        {{"LD X000", "MPS", "AND X001", "OUT Y000", "MPP", "AND X002", "OUT Y001"}, {{0, 6}}, {0}},
        // The first load is never joined: it stands alone.
        {{"LD X000", "LD X001", "OUT Y000"}, {{0, 0}, {1, 2}}, {0, 0}},
        // A FEND takes the comments and NOPs right behind it along.
        {{"LD X000", "OUT Y000", "FEND", ";X001=a", "NOP", "LD X001", "OUT Y001"}, {{0, 1}, {2, 4}, {5, 6}}, {0, 0, 0}},
        // Comments and NOPs before a rung head the rung.
        {{"LD X000", "OUT Y000", "*next", "NOP", "LD X001", "OUT Y001"}, {{0, 1}, {2, 5}}, {0, 0}},
        {{"LD X000", "OUT Y000", "<lamp", ";Y000=lamp", "LD X001", "OUT Y001"}, {{0, 3}, {4, 5}}, {0, 0}},
        {{"END"}, {{0, 0}}, {0}},
        {{"STL S20", "OUT Y000"}, {{0, 0}, {1, 1}}, {0, 0}},
        // An output without a condition where none may stand.
        {{"OUT Y000"}, {{0, 0}}, {1}},
        // Trailing lines without an output.
        {{"LD X000", "OUT Y000", "LD X001", "AND X002"}, {{0, 1}, {2, 3}}, {0, 1}},
        {{"LD X000", "OUT Y000", "P1", "*end"}, {{0, 1}, {2, 3}}, {0, 0}},
        {{}, {}, {}},
    };
    // The same converter serves all the cases. The empty list comes right after one that left two
    // networks, so it also shows that a parse drops the result of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lines));
        // The result is 1 even for the lists with a marked network, such as a lone OUT Y000.
        EXPECT_EQ(Parse(c.lines), 1);
        EXPECT_EQ(Ranges(), c.networks);
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(IlToLadderParse, OutputsWithoutConditionsContinueEarlierOnes)
{
    ASSERT_EQ(Parse({"LD X000", "OUT Y000", "OUT Y001"}), 1);
    // X000, Y000, X000 % Y000, Y001, the head of Y001 on X000.
    const IlElement& head = Element(0, 4);
    // A head ties a later output to a condition already in the tree: the first reference is the
    // element it goes on from, the second the element it adds. Here that is 0 (X000) and 3 (Y001),
    // and the network ends up with one root per output, 2 and 4.
    EXPECT_EQ(head.Form(), IlForm::kHead);
    EXPECT_EQ(head.references[0], 0);
    EXPECT_EQ(head.references[1], 3);
    EXPECT_EQ(converter.m_networks[0].roots, (std::vector<int32_t>{2, 4}));

    // With AND X001 between the outputs, element 3 is the new contact and element 4 the head that
    // sets it behind X000. Y002's own head at index 8 must therefore refer to 4; a reference to 0
    // would lose X001 from its condition.
    ASSERT_EQ(Parse({"LD X000", "OUT Y000", "AND X001", "OUT Y001", "OUT Y002"}), 1);
    const IlElement& continuation = Element(0, 4);
    EXPECT_EQ(continuation.Form(), IlForm::kHead);
    EXPECT_EQ(continuation.references[0], 0);
    EXPECT_EQ(Element(0, 3).token, "`X001");
    // Y002 goes on from X000 and X001, not from X000 alone.
    EXPECT_EQ(Element(0, 8).references[0], 4);
}

TEST_F(IlToLadderParse, LeafTokens)
{
    // The expected tokens show the scheme: "`" begins a condition and "?" an output, "@" stands
    // for the OUT, and I, P or F keeps the inverted or edge form. LD, AND and OR vanish from the
    // token, so AND>= D0 K10 becomes "`->= D0 K10", while the D of DOR< stays. The output comment
    // is joined to the coil it follows.
    ASSERT_EQ(Parse({"LDI X000", "ANDP X001", "ORF X002", "AND>= D0 K10", "DOR< D0 D2", "INV", "OUT Y000", "<lamp",
                     "OUTI Y001", "MOV K10 D0", "FEND"}),
              1);
    std::vector<std::string> tokens;
    // Heads and joins are elements too, so the filter on leaves is needed to see just the tokens
    // made from statements.
    for (const IlNetwork& network : converter.m_networks)
        for (const IlElement& element : network.elements)
            if (element.Form() == IlForm::kLeaf)
                tokens.push_back(element.token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"`IX000", "`PX001", "`FX002", "`->= D0 K10", "`-D< D0 D2", "`~INV",
                                                "?@Y000<lamp", "?@IY001", "?MOV K10 D0", "?FEND"}));
}

TEST_F(IlToLadderParse, OutputsAtTheRail)
{
    // Behind an STL, and in the first network of an SFC step action.
    ASSERT_EQ(Parse({"STL S20", "OUT Y000"}), 1);
    EXPECT_EQ(Element(1, 1).Form(), IlForm::kRailHead);

    // SRET splits the list into three networks. Role 2 lets the first output stand at the rail,
    // giving errors 0, 0, 1; role 1 gives 1, 0, 1. The output after SRET is refused in both, so
    // the permission ends with the first network.
    for (const int32_t role : {1, 2}) {
        SCOPED_TRACE(role);
        // Assigning destroys the old target while the converter still points to it; the Parse
        // below sets the new pointer before the converter runs.
        target = std::make_unique<CLadderProgram>(1);
        target->m_nSfcCellRole = role;
        ASSERT_EQ(Parse({"OUT Y000", "SRET", "OUT Y001"}), 1);
        EXPECT_EQ(Errors(), (std::vector<int32_t>{role == 2 ? 0 : 1, 0, 1}));
    }
}

TEST_F(IlToLadderParse, StatementsThatCannotBePlacedMarkTheirNetwork)
{
    // Each list has a statement that lacks its partner: OR and AND without a load, ORB and ANB
    // with a single block, MRD without an MPS. They spoil the network but not the parse, unlike an
    // unmatched MPP.
    const std::vector<std::string> cases[] = {
        {"OR X000", "OUT Y000"},
        {"LD X000", "ORB", "OUT Y000"},
        {"LD X000", "MRD", "OUT Y000"},
        {"LD X000", "ANB", "OUT Y000"},
        {"AND X000", "OUT Y000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        ASSERT_EQ(Parse(c), 1);
        EXPECT_EQ(converter.m_networks.at(0).error, 1);
    }
}

TEST_F(IlToLadderParse, MppWithoutMpsFails)
{
    // The first network here is complete, yet the unmatched MPP in the second makes the whole
    // parse return 0.
    EXPECT_EQ(Parse({"LD X000", "OUT Y000", "LD X001", "MPP", "OUT Y001"}), 0);
    const IlLines lines = Lines({"LD X000", "MPP", "OUT Y000"});
    CLadderProgram unit;
    // The marker text must survive the failed conversion: the target's rows may not be touched
    // until the parse has succeeded.
    unit.m_rungs.front()->m_cells.front().m_strText = "kept";
    EXPECT_EQ(Convert(lines, unit), 0);
    EXPECT_EQ(unit.m_rungs.front()->m_cells.front().m_strText, "kept");
}

TEST_F(IlToLadderParse, AnMpsLeftOpenSpoilsOnlyItsOwnNetwork)
{
    ASSERT_EQ(Parse({"LD X000", "MPS", "AND X001", "OUT Y000", "LD X002", "OUT Y001", "LD X003", "OUT Y002"}), 1);
    EXPECT_EQ(Ranges(), (std::vector<LineRange>{{0, 3}, {4, 5}, {6, 7}}));
    EXPECT_EQ(Errors(), (std::vector<int32_t>{1, 0, 0}));
}

TEST_F(IlToLadderParse, StepsCountInstructionLinesOnly)
{
    // The lines are set by hand, since Parse would rebuild them and lose the step count changed
    // below. No target is set either; parsing works without one.
    lines = Lines({"LD X000", "NOP", "OUT Y000", "*c", "P1", "LD X001", "MOV K1 D0", "END"});
    lines[6].steps = 5;
    converter.m_pLines = &lines;
    ASSERT_EQ(converter.ParseInstructionList(), 1);
    std::vector<std::pair<int32_t, int32_t>> steps;
    for (const IlNetwork& network : converter.m_networks)
        steps.emplace_back(network.firstStep, network.lastStep);
    // LD, NOP and OUT take steps 0 to 2. The comment takes none, the label P1 takes 3, LD X001
    // takes 4 and the five-step MOV takes 5 to 9, which leaves 10 for END.
    EXPECT_EQ(steps, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {3, 9}, {10, 10}}));
}

TEST_F(IlToLadderParse, LastNetworkStart)
{
    const struct {
        std::vector<std::string> lines;
        int32_t result;
        int32_t start;
    } cases[] = {
        {{"LD X000", "OUT Y000"}, 1, 0},
        {{"LD X000", "OUT Y000", "LD X001", "OUT Y001"}, 1, 2},
        {{}, 0, -1},
    };
    for (const auto& c : cases) {
        lines = Lines(c.lines);
        converter.m_pLines = &lines;
        int32_t start = -1;
        EXPECT_EQ(converter.GetLastNetworkStart(&start), c.result);
        EXPECT_EQ(start, c.start);
        EXPECT_TRUE(converter.m_networks.empty());
    }
}

TEST(IlToLadderStatements, Classify)
{
    const struct {
        const char* text;
        int32_t kind;
        const char* mnemonic;
        bool output;
    } cases[] = {
        {"TRAN", kCellStandalone, "TRAN", true},
        {"TRAN<next", kCellStandalone, "TRAN", true},
        {"END", kCellEnd, "END", true},
        {"OUT Y000<lamp", kCellCoil, "OUT", true},
        {"OUTI Y000", kCellClosedCoil, "OUTI", true},
        {"MOV K1 D0", kCellBoxHead, "MOV", true},
        {"FEND", kCellStandalone, "FEND", true},
        {"LD X000", kCellOpenContact, "LD", false},
        // The "<" of a comparison is not an output comment.
        {"LD< D0 K1", kCellCompareHead, "LD<", false},
        {"AND<= D0 K1<low", kCellCompareHead, "AND<=", false},
        {"DOR<> D0 D2", kCellCompareHead, "DOR<>", false},
        {"ASC A<B<C<D< D0<text", kCellBoxHead, "ASC", true},
        {"MATH D10=(D0+D2)*D4", kCellBoxHead, "MATH", true},
        {"MPS", -1, "MPS", false},
        {"", -1, "", false},
    };
    for (const auto& c : cases) {
        // Starting from 0 rather than -1 proves that the call itself writes -1 for a statement
        // without a cell kind, such as MPS or an empty text.
        int32_t kind = 0;
        std::string mnemonic;
        EXPECT_EQ(CIlToLadderConverter::ClassifyStatement(c.text, kind, mnemonic), c.output) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(mnemonic, c.mnemonic) << c.text;
    }
}

TEST(IlToLadderStatements, StandAloneAndNonInstructionLines)
{
    // The result is a position in the converter's list, so reordering that list breaks these
    // numbers. The match is case-sensitive, and -1 means not found.
    EXPECT_EQ(CIlToLadderConverter::FindStandAloneInstruction("SRET"), 0);
    EXPECT_EQ(CIlToLadderConverter::FindStandAloneInstruction("STL"), 7);
    EXPECT_EQ(CIlToLadderConverter::FindStandAloneInstruction("END"), 12);
    EXPECT_EQ(CIlToLadderConverter::FindStandAloneInstruction("end"), -1);
    EXPECT_EQ(CIlToLadderConverter::FindStandAloneInstruction("MC"), -1);

    const IlLines lines = Lines({"*c", "P1", "I001", "NOP", "END", "PLS M0", "INV", "LD X000"});
    // The range includes its last line: 0 to 4 ends with END and passes, while 0 to 5 takes in PLS
    // M0 and fails.
    EXPECT_TRUE(CIlToLadderConverter::HasOnlyNonInstructions(lines, 0, 4));
    // PLS and INV begin with P and I, yet they are instructions.
    EXPECT_FALSE(CIlToLadderConverter::HasOnlyNonInstructions(lines, 0, 5));
    EXPECT_FALSE(CIlToLadderConverter::HasOnlyNonInstructions(lines, 6, 6));
    // Lines past the end do not exist.
    EXPECT_TRUE(CIlToLadderConverter::HasOnlyNonInstructions(lines, 3, 4));
    EXPECT_FALSE(CIlToLadderConverter::HasOnlyNonInstructions(lines, 7, 40));
    EXPECT_TRUE(CIlToLadderConverter::HasOnlyNonInstructions(lines, 8, 40));

    EXPECT_TRUE(CIlToLadderConverter::HasNoLetters("12 <>"));
    EXPECT_FALSE(CIlToLadderConverter::HasNoLetters("K1"));
}
