#include <gtest/gtest.h>

#include "LadderTestKit.h"
#include "app/MainFrameState.h"
#include "platform/CodePage.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <random>

using namespace laddertest;

namespace {

struct Found {
    int32_t result;
    int32_t row;
    int32_t column;
    bool operator==(const Found&) const = default;
};

void PrintTo(const Found& found, std::ostream* out)
{
    *out << "{" << found.result << ", row " << found.row << ", column " << found.column << "}";
}

Found FindElement(CLadderProgram& unit, const std::string& text, int32_t direction)
{
    int32_t column = 99, row = 99;
    const int32_t result = unit.FindElement(text, direction, &column, &row);
    EXPECT_EQ(unit.m_nCursorRow, row);
    EXPECT_EQ(unit.m_nCursorColumn, column);
    return {result, row, column};
}

Found FindStatement(CLadderProgram& unit, const std::string& statement, int32_t direction = 0)
{
    int32_t column = 99, row = 99;
    const int32_t result = unit.FindStatement(statement, direction, &column, &row);
    return {result, row, column};
}

// Rows: 0 comment, 1 contact X000 and coil Y000, 2 compare LD<> D0 D2 and
// MOV K1 D0, 3 closed contact X000 and timer coil, 4 label P1 and FEND,
// 5 the empty last row.
std::unique_ptr<CLadderProgram> SearchUnit()
{
    auto unit = MakeUnit({LineComment("* X000 starts"), Cells(), Cells(), Cells(), Cells(), Cells()});
    Put(*unit, 1, 0, kCellOpenContact, "X000");
    Put(*unit, 1, 9, kCellCoil, "Y000");
    Put(*unit, 2, 0, kCellCompareHead, "D<>", 3);
    Put(*unit, 2, 1, kCellCompareFirst, "D0");
    Put(*unit, 2, 2, kCellCompareSecond, "D2", 1, 1);
    Put(*unit, 2, 7, kCellBoxHead, "MOV", 3);
    Put(*unit, 2, 8, kCellBoxOperand, "K1");
    Put(*unit, 2, 9, kCellBoxLast, "X000", 1, 1);
    Put(*unit, 3, 0, kCellClosedContact, "X000");
    Put(*unit, 3, 9, kCellCoil, "T0 K10");
    Put(*unit, 4, -1, kCellPointerLabel, "P1");
    Put(*unit, 4, 9, kCellStandalone, "FEND");
    return unit;
}

}  // namespace

TEST(LadderFind, ElementsFoundFromEitherEndWhateverTheCursor)
{
    auto unit = SearchUnit();
    unit->m_nCursorRow = 3;
    EXPECT_EQ(FindElement(*unit, "X000", 1), (Found{1, 1, 0}));
    EXPECT_EQ(FindElement(*unit, "X000", 1), (Found{1, 1, 0}));
    EXPECT_EQ(FindElement(*unit, "X000", 0), (Found{1, 3, 0}));
    EXPECT_EQ(FindElement(*unit, "K10", 1), (Found{1, 3, 9}));  // a token of T0 K10
    EXPECT_EQ(FindElement(*unit, "D2", 1), (Found{1, 2, 2}));
    EXPECT_EQ(unit->m_nCursorRowKind, kRowCells);
    // Not found: the end of the scan.
    EXPECT_EQ(FindElement(*unit, "M7", 1), (Found{0, 5, 9}));
    EXPECT_EQ(FindElement(*unit, "M7", 0), (Found{0, 0, 0}));
}

TEST(LadderFind, CellTextFoundFromAStartCell)
{
    auto unit = SearchUnit();
    int32_t column = 0, row = 1;
    ASSERT_EQ(unit->FindCellText("X000", 1, &column, &row), 1);
    EXPECT_EQ(row, 1);  // the start cell itself
    EXPECT_EQ(column, 0);
    column = 1;
    ASSERT_EQ(unit->FindCellText("X000", 1, &column, &row), 1);
    EXPECT_EQ(row, 2);  // the box, whose statement holds the operand
    EXPECT_EQ(column, 7);
    column = 6;
    ASSERT_EQ(unit->FindCellText("X000", 0, &column, &row), 1);
    EXPECT_EQ(row, 1);
    ASSERT_EQ(unit->FindCellText("K10", 1, &column, &row), 1);
    EXPECT_EQ(row, 3);
    row = 40;
    unit->m_nCursorRow = 2;
    EXPECT_EQ(unit->FindCellText("X000", 1, &column, &row), 0);
    EXPECT_EQ(unit->m_nCursorRow, 2);
}

TEST(LadderFind, StatementsFoundByMnemonicAndOperands)
{
    auto unit = SearchUnit();
    const struct {
        const char* statement;
        Found found;
    } cases[] = {
        {"LD X000", {1, 1, 0}},
        {"LDI X000", {1, 3, 0}},
        {"LDP X000", {0, 5, 9}},
        {"LD<> D0 D2", {0, 5, 9}},      // the 16-bit form is another contact
        {"DLD<> D0 D2", {1, 2, 0}},
        {"DAND<> D0 D2", {1, 2, 0}},
        {"DLD<> D0 D2 D4", {0, 5, 9}},  // more operands than the element has
        {"DLD<> D0 D3", {0, 5, 9}},
        {"MOV K1 X0", {1, 2, 7}},       // operands in their written form
        {"MOV", {1, 2, 7}},
        {"OUT Y000", {1, 1, 9}},
        {"OUT T0 K10", {0, 5, 9}},      // a coil holds both operands in one cell
        {"P1", {1, 4, -1}},
        {"FEND", {1, 4, 9}},
        {"LD X000 Y000", {0, 5, 9}},    // the coil is not the contact's operand
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindStatement(*unit, c.statement), c.found) << c.statement;
    EXPECT_EQ(FindStatement(*unit, "LD X000", 10), (Found{1, 1, 0}));
    EXPECT_EQ(FindStatement(*unit, "LDP X000", 10), (Found{0, 0, 0}));
}

TEST(LadderFind, AscOperandIsComparedAsText)
{
    auto unit = MakeUnit({Cells(), Cells()});
    Put(*unit, 0, 7, kCellBoxHead, "ASC", 3);
    Put(*unit, 0, 8, kCellBoxOperand, "abc");
    Put(*unit, 0, 9, kCellBoxLast, "D0", 1, 1);
    EXPECT_EQ(FindStatement(*unit, "ASC ABC D0"), (Found{1, 0, 7}));
    EXPECT_EQ(unit->m_bAscSearch, 0);
}

TEST(LadderFind, StatementOfAnElement)
{
    auto unit = SearchUnit();
    const CLadderRung& compare = *unit->GetRung(2);
    EXPECT_EQ(unit->GetCellStatement(compare, *compare.GetCell(0)), "DLD<> D0 D2");
    EXPECT_EQ(unit->GetCellStatement(compare, *compare.GetCell(7)), "MOV K1 X000");
    EXPECT_EQ(unit->GetCellStatement(compare, *compare.GetCell(1)), "");
    EXPECT_EQ(unit->GetCellText(2, 2), "DLD<> D0 D2");
    EXPECT_EQ(unit->GetCellText(2, 8), "MOV K1 X000");
    EXPECT_EQ(unit->GetCellText(3, 0), "LDI X000");
    EXPECT_EQ(unit->GetCellText(3, 9), "OUT T0 K10");
    EXPECT_EQ(unit->GetCellText(4, -1), "P1");
    EXPECT_EQ(unit->GetCellText(9, 0), "");

    // A shortened MATH operand is stated whole.
    auto math = MakeUnit({Cells(), Cells()});
    Put(*math, 0, 7, kCellBoxHead, "MATH", 3);
    Put(*math, 0, 8, kCellBoxOperand, "D0");
    Put(*math, 0, 9, kCellBoxLast, "D1+D...", 1, 1).SetRecordComment("D1+D2*3");
    EXPECT_EQ(math->GetCellText(0, 9), "MATH D0 D1+D2*3");
}

TEST(LadderFind, ElementSpanFromTheCursorCell)
{
    auto unit = SearchUnit();
    const CLadderRung& rung = *unit->GetRung(2);
    unit->m_nCursorColumn = 0;
    EXPECT_EQ(unit->GetElementSpan(rung, *rung.GetCell(0)), 3);
    unit->m_nCursorColumn = 8;
    EXPECT_EQ(unit->GetElementSpan(rung, *rung.GetCell(7)), 2);
    EXPECT_EQ(unit->GetElementSpan(*unit->GetRung(1), *unit->GetRung(1)->GetCell(0)), 1);
}

TEST(LadderFind, ReplaceExchangesWholeElementsOnly)
{
    const struct {
        const char* text;
        const char* replacement;
        const char* search;
        const char* replaced;
    } cases[] = {
        {"MOV D1 D12", "D10", "D1", "MOV D10 D12"},
        {"MOV D1 D1", "D10", "D1", "MOV D10 D10"},
        {"MOV D1 D12", "D1", "D1", "MOV D1 D12"},
        {"MOV D2 D12", "D10", "D1", "MOV D2 D12"},
        {"MOV K4M0 D0", "M10", "M0", "MOV K4M10 D0"},
        {"MOV D1V1 D0", "D10", "D1", "MOV D10V1 D0"},
        {"MOV D1V1 D0", "V2", "V1", "MOV D1V2 D0"},
        {"LD X001", "X001", "X00", "LD X001"},
        {"MOV H1D1 D0", "D5", "D1", "MOV H1D1 D0"},  // inside a constant
        {"P1", "P2", "P1", "P2"},                    // a label is its own operand
        {"DMOV D0 D2", "D5", "DMOV", "DMOV D0 D2"},  // never the mnemonic
        {"ASC A1D1 D1", "D5", "D1", "ASC A1D1 D5"},  // ASC's text is no element
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLadderProgram::ReplaceInText(c.text, c.replacement, c.search), c.replaced) << c.text;
}

TEST(LadderFind, CommentTextsToBig5)
{
    const std::string simplified = "\xBF\xAA\xB9\xD8";  // "开关" in GB2312
    auto unit = MakeUnit({LineComment("* " + simplified), OutputComment("<" + simplified), Cells(), Cells()});
    unit->GetRung(2)->SetCellComment(Put(*unit, 2, 0, kCellOpenContact, "X000"), simplified);
    CompiledNetwork network = Net(0, 2);
    network.texts = {"* " + simplified, "LD X000", ";X000=" + simplified};
    unit->m_compiledNetworks = {network};
    unit->ConvertCommentTexts();
    EXPECT_EQ(unit->GetRung(0)->m_strLineComment, ConvertToBig5("* " + simplified));
    EXPECT_NE(unit->GetRung(0)->m_strLineComment, "* " + simplified);
    EXPECT_EQ(unit->GetRung(1)->m_strOutputComment, ConvertToBig5("<" + simplified));
    EXPECT_EQ(unit->GetRung(2)->GetCell(0)->Comment(), simplified);
    EXPECT_EQ(unit->m_compiledNetworks[0].texts[1], "LD X000");
    EXPECT_EQ(unit->m_compiledNetworks[0].texts[2], ConvertToBig5(";X000=" + simplified));

    CLadderProgram plain;
    plain.ConvertCommentTexts();
    EXPECT_EQ(Kinds(*plain.GetRung(0)), std::vector<int32_t>(11, kCellEmpty));
}

// The searches cut a statement into its pieces only when its text holds
// the element name: on random statements and cells, in any case and form,
// that test passes over nothing the pieces would have matched.
TEST(LadderFind, ThePrefilterMissesNoPieceOfARandomStatement)
{
    std::mt19937 engine(48);
    const auto below = [&](std::size_t limit) { return std::uniform_int_distribution<std::size_t>(0, limit - 1)(engine); };
    const auto pick = [&](const std::vector<std::string>& items) { return items[below(items.size())]; };
    const std::vector<std::string> kWords = {"LD", "ld", "AND", "OUT", "MOV", "dmov", "MATH", "LD=", "CMP", "*", ";",
                                             "<", "=", "+", "*3", "(", ")", "\xb5\xe7", "\xa4\x61", "\t", "K-", "E1.5"};
    const std::string kLetters = "XYMSTCDKHVZEINPxymstcdkhvz";
    // An operand: letters and digits in the forms of elements, constants,
    // index registers and bit groups (D1V2, K4M0, H0FFZ1, k-5).
    const auto operand = [&] {
        std::string text;
        for (std::size_t runs = below(3) + 1; runs > 0; --runs) {
            text += kLetters[below(kLetters.size())];
            for (std::size_t digits = below(4); digits > 0; --digits)
                text += static_cast<char>('0' + below(10));
        }
        return below(8) == 0 ? "K-" + text.substr(1) : text;
    };
    const auto statement = [&] {
        std::string text = below(4) == 0 ? " " : "";
        for (std::size_t words = below(6) + 1; words > 0; --words)
            text += (below(3) == 0 ? pick(kWords) : operand()) + std::string(below(3) == 0 ? "  " : " ");
        return text;
    };
    const auto pieces = [](const std::string& text) {
        std::vector<std::string> tokens;
        CMainFrameState::TokenizeStatement(text, tokens);
        return tokens;
    };
    const auto hasPiece = [&](const std::string& text, const std::string& token) {
        const std::vector<std::string> tokens = pieces(text);
        return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
    };
    std::size_t matches = 0;
    for (int n = 0; n < 5000; ++n) {
        const std::string text = statement();
        // Element names as the searches ask for them: upper case, from the
        // statement's own pieces as often as not.
        const std::vector<std::string> own = pieces(text);
        std::string token = !own.empty() && below(2) == 0 ? pick(own) : operand();
        platform::MakeUpperAscii(token);
        const bool expected = hasPiece(text, token);
        matches += expected ? 1 : 0;
        ASSERT_EQ(CMainFrameState::StatementHasToken(text, token), expected) << text << " | " << token;

        // The same text in a cell of every kind, among the cells of a box or
        // a comparison where its kind takes them.
        auto unit = MakeUnit({Cells(), Cells()});
        CLadderRung& rung = *unit->GetRung(0);
        for (CLadderCell& cell : rung.m_cells) {
            cell.m_nKind = static_cast<int32_t>(below(kCellKindCount));
            cell.m_strText = below(2) == 0 ? text : operand();
        }
        const bool name = std::any_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
        for (const CLadderCell& cell : rung.m_cells) {
            if (name && hasPiece(unit->GetCellStatement(rung, cell), token)) {
                ASSERT_TRUE(CLadderProgram::CellMayUse(cell, token)) << cell.m_nKind << " " << cell.m_strText << " | " << token;
            }
        }
    }
    EXPECT_GT(matches, 500u);  // the corpus hits as often as it misses
}
