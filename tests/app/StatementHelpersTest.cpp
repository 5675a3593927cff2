/*
 * Checks the CMainFrameState helpers that cut statements into pieces and judge operands, mostly
 * with tables whose rows hold an input and the expected answer. kTokenCases serves three tests, so
 * the whole-statement tokenizer, the word-by-word one and the token search are all held to the
 * same pieces. The static helpers are called without an object; the others run on a
 * RecordingFrameState, whose m_bJQXModel selects the element ranges. The last test sets the
 * process-wide state pointer and puts it back to null.
 */
#include "app/MainFrameState.h"
#include "platform/CodePage.h"
#include "program/TextHelpers.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Tokens = std::vector<std::string>;

// Starts from an empty vector, since TokenizeStatement appends to what it is given.
Tokens Tokenize(const std::string& statement)
{
    Tokens tokens;
    CMainFrameState::TokenizeStatement(statement, tokens);
    return tokens;
}

// Statements and the pieces they give.
struct TokenCase { const char* statement; Tokens tokens; };
// A word is cut where a new element letter begins: K4M0V1 gives K4, M0 and V1. Constants differ:
// K-5V1 stays whole because of its minus sign, H1FFV0 is cut before the V, and E1.5 keeps its
// point while D1.5 is cut into D1 and .5. A single character left at the end is dropped, so D100V
// gives D100 alone, yet the V inside D100VZ1 is kept.
const TokenCase kTokenCases[] = {
    {"ld x0", {"LD", "X0"}},
    {"  OUT   T0  K10  ", {"OUT", "T0", "K10"}},
    {"MOV K4X000 D0", {"MOV", "K4", "X000", "D0"}},
    {"MOV K-5V1 D0", {"MOV", "K-5V1", "D0"}},
    {"MOV K-5 D0", {"MOV", "K-5", "D0"}},
    {"MOV H1FFV0 D0", {"MOV", "H1FF", "V0", "D0"}},
    {"MOV H1FZ1 D0", {"MOV", "H1F", "Z1", "D0"}},
    {"MOV H1V2Z3 D0", {"MOV", "H1", "V2Z3", "D0"}},
    {"MOV D100V1 D0", {"MOV", "D100", "V1", "D0"}},
    {"MOV K4M0V1 D0", {"MOV", "K4", "M0", "V1", "D0"}},
    {"MOV D100VZ1 D0", {"MOV", "D100", "V", "Z1", "D0"}},
    {"MOV D100V D0", {"MOV", "D100", "D0"}},
    {"MOV D1.5 D0", {"MOV", "D1", ".5", "D0"}},
    {"DEMOV E1.5 D0", {"DEMOV", "E1.5", "D0"}},
    {"LD>= D0 K1", {"LD>=", "D0", "K1"}},
    // Letters no element has, a malformed negative constant and single
    // characters give nothing.
    {"LD R100 U1 A5 K-5X K-A X", {"LD"}},
    {"ANB", {"ANB"}},
    {"EI", {"EI"}},
    {"CJ 12P", {"CJ", "12P"}},
    {"", {}},
    {" \t ", {}},
    // Only the blank separates; a tab stays inside the piece.
    {"LD\tX0", {"LD\tX0"}},
};

TEST(TokenizeStatement, CutsStatementsIntoElementPieces)
{
    for (const TokenCase& c : kTokenCases) {
        EXPECT_EQ(Tokenize(c.statement), c.tokens) << '"' << c.statement << '"';
    }
}

TEST(TokenizeStatement, WordByWordGivesTheStatementsPieces)
{
    // The pieces of each word of the upper-case statement, in turn, as views.
    for (const TokenCase& c : kTokenCases) {
        // Upper-casing is the caller's part here. The views refer to this string, so it must stay
        // alive and unchanged until the comparison below.
        const std::string upper = platform::ToUpperAscii(c.statement);
        std::vector<std::string_view> words;
        SplitAtBlanks(upper, words);
        std::vector<std::string_view> pieces;
        for (const std::string_view word : words) {
            // pieces is not cleared between words; each call adds to it, which builds up the
            // pieces in statement order.
            CMainFrameState::TokenizeUpperWord(word, pieces);
        }
        EXPECT_EQ(Tokens(pieces.begin(), pieces.end()), c.tokens) << '"' << c.statement << '"';
    }
}

// The searches' test: true exactly for the pieces the statement gives,
// though only statements that hold the token are cut.
TEST(TokenizeStatement, HasTokenFindsEveryPieceAndNothingElse)
{
    for (const TokenCase& c : kTokenCases) {
        for (const std::string& token : c.tokens) {
            EXPECT_TRUE(CMainFrameState::StatementHasToken(c.statement, token)) << c.statement << " " << token;
        }
    }
    struct Case { const char* statement; const char* token; bool has; };
    // Containing the text is not enough: D10 and HD1 both contain D1 but give no such piece. The
    // statement may be in lower case, while the token is given as the tokenizer would write it.
    // Pieces are compared as text, so X0 does not match X000, and a V that the tokenizer drops is
    // not found.
    for (const Case& c : {Case{"mov d1 d10", "D1", true}, Case{"MOV D10 D11", "D1", false},
                          Case{"MOV D1Z0 K4D1", "D1", true}, Case{"MOV HD1 D0", "D1", false},
                          Case{"MOV D100V D0", "V", false}, Case{"LD X000", "X0", false},
                          Case{"ab \xa4\x61 x", "\xa4\x61", true}, Case{"ab \xa4\x61 x", "\xa4\x41", false},
                          Case{"", "D1", false}}) {
        EXPECT_EQ(CMainFrameState::StatementHasToken(c.statement, c.token), c.has) << c.statement << " " << c.token;
    }
}

TEST(TokenizeStatement, AppendsAndLeavesDoubleByteTextAlone)
{
    // The vector starts with an entry because the call must add its pieces after existing ones and
    // not clear them.
    Tokens tokens{"first"};
    CMainFrameState::TokenizeStatement("ld x0", tokens);
    EXPECT_EQ(tokens, (Tokens{"first", "LD", "X0"}));
    // A Big5 character whose trail byte is 'a' (0x61) keeps that byte.
    EXPECT_EQ(Tokenize("ab \xa4\x61 x"), (Tokens{"AB", "\xa4\x61"}));
}

TEST(TokenizeStatement, IsSafeOnSeveralThreads)
{
    std::vector<std::thread> workers;
    // Sized before the threads start, so the elements never move. Each thread writes its own
    // element and the main thread reads them after the joins, which makes a lock needless.
    std::vector<int> good(4, 0);
    for (size_t t = 0; t < good.size(); ++t) {
        workers.emplace_back([&good, t] {
            for (int i = 0; i < 2000; ++i) {
                // Each correct result adds 1, so a single wrong one leaves that thread's count
                // below 2000.
                good[t] += Tokenize("MOV K4M0V1 D0") == Tokens{"MOV", "K4", "M0", "V1", "D0"};
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(good, std::vector<int>(4, 2000));
}

TEST(ValidateElementOperand, ChecksRangesAndWritesXyWithThreeDigits)
{
    // after is the operand once the call returns, since a valid one may be rewritten in place: Y7
    // becomes Y007 and X0001 becomes X001. A refused operand must come back unchanged, even when
    // its number is too long for an integer.
    struct Case { const char* operand; bool valid; const char* after; };
    // X and Y numbers are octal, so X8 is refused and X377 passes. M has a gap: 7680 and 7999 are
    // refused while 8000 and 8511 pass. A bare letter such as D is accepted.
    const Case cases[] = {
        {"X8", false, "X8"},       {"X400", false, "X400"},   {"X377", true, "X377"},
        {"Y7", true, "Y007"},      {"Y10", true, "Y010"},     {"X0001", true, "X001"},
        {"M7680", false, "M7680"}, {"M8000", true, "M8000"},  {"M8511", true, "M8511"},
        {"M7999", false, "M7999"}, {"P255", true, "P255"},    {"P256", false, "P256"},
        {"C255", true, "C255"},    {"D8511", true, "D8511"},  {"D8512", false, "D8512"},
        {"S4095", true, "S4095"},  {"T511", true, "T511"},    {"T512", false, "T512"},
        {"V15", true, "V15"},      {"Z16", false, "Z16"},     {"D", true, "D"},
        {"d10", false, "d10"},     {"", false, ""},           {"D1A", false, "D1A"},
        {"K10", false, "K10"},     {"I100", false, "I100"},   {"D-1", false, "D-1"},
        {"D99999999999999999999999", false, "D99999999999999999999999"},
    };
    for (const Case& c : cases) {
        std::string operand = c.operand;
        EXPECT_EQ(CMainFrameState::ValidateElementOperand(operand), c.valid) << c.operand;
        EXPECT_EQ(operand, c.after) << c.operand;
    }
}

TEST(InstructionWidth, AnswersFromTheInstructionTable)
{
    // The two lookups treat case differently: dflt is not found as a float instruction, while dmov
    // is found as a double-word one.
    EXPECT_TRUE(CMainFrameState::IsFloatInstruction("DFLT"));
    EXPECT_FALSE(CMainFrameState::IsFloatInstruction("dflt"));
    EXPECT_FALSE(CMainFrameState::IsFloatInstruction("DMOV"));
    EXPECT_TRUE(CMainFrameState::IsDoubleWordInstruction("dmov"));
    EXPECT_TRUE(CMainFrameState::IsDoubleWordInstruction("DLD<>"));
    // A leading D proves nothing, as in DIV or DI, and the name must match whole: the trailing
    // blank in the last entry is enough to refuse it.
    for (const char* notDouble : {"MOV", "DSW", "DI", "DIV", "DEADD", "MATH", "", "DMOV "}) {
        EXPECT_FALSE(CMainFrameState::IsDoubleWordInstruction(notDouble)) << notDouble;
    }
}

TEST(CheckFloatOperands, MatchesTheTenRealInstructionsExactly)
{
    for (const char* statement : {"DEMOV E1.5 D0", "DEMOVP E1.5 D0", "DEXP D0 D2", "DLOG10P D0 D2", "DENEGP D0"}) {
        EXPECT_TRUE(CMainFrameState::CheckFloatOperands(statement)) << statement;
    }
    // DEMOVX shows that a matching prefix is not enough, demov that case counts, and DEM that text
    // shorter than an instruction name is handled.
    for (const char* statement : {"DEADD D0 D2 D4", "demov E1.5 D0", "DEMOVX D0 D2", "", "DEM"}) {
        EXPECT_FALSE(CMainFrameState::CheckFloatOperands(statement)) << statement;
    }
}

TEST(IsValidElementName, RangesFollowTheModelLine)
{
    // large and jqx are the answers expected with m_bJQXModel at 0 and at 1. JQX ranges can have
    // holes: T39 and T200 pass there, T40 does not. Lower case is accepted here, unlike in
    // ValidateElementOperand, and X numbers are octal, so x17 passes and X18 fails.
    struct Case { const char* name; bool large; bool jqx; };
    const Case cases[] = {
        {"T40", true, false},   {"T39", true, true},    {"T200", true, true},  {"T256", true, false},
        {"D600", true, false},  {"D511", true, true},   {"D8000", true, true}, {"C100", true, false},
        {"C220", true, true},   {"M1536", true, false}, {"S1024", true, false}, {"P63", false, false},
        {"P64", true, true},    {"I60", true, true},    {"I61", false, false}, {"I899", true, true},
        {"x17", true, true},    {"X18", false, false},  {"X400", false, false}, {"D", false, false},
        {"N1", false, false},   {"Z15", true, true},    {"V16", false, false},
    };
    RecordingFrameState state;
    for (const Case& c : cases) {
        // One state object serves all rows, so the flag is set again before each of the two calls.
        state.m_bJQXModel = 0;
        EXPECT_EQ(state.IsValidElementName(c.name), c.large) << c.name;
        state.m_bJQXModel = 1;
        EXPECT_EQ(state.IsValidElementName(c.name), c.jqx) << c.name << " on the JQX line";
    }
}

TEST(IsOperandOfKind, LetterClassIndexAndWidth)
{
    // index permits an index but does not demand one: D0 passes with it set, while D0V1 fails
    // without it. Width matters for constants as well, since E1.5 needs the double word. Blanks
    // around the operand are ignored, those inside it are not.
    struct Case { const char* operand; int32_t kind; bool index; int32_t width; bool ok; };
    const Case cases[] = {
        {"M0", kOperandKindBit, true, kWidthCodeBit, true},
        {"D0", kOperandKindBit, true, kWidthCodeBit, false},
        {"K1", kOperandKindBit, true, kWidthCodeWord, false},
        {"D0", kOperandKindWord, true, kWidthCodeWord, true},
        {"M0", kOperandKindWord, true, kWidthCodeWord, false},
        {"K1", kOperandKindElement, true, kWidthCodeWord, false},
        {"P1", kOperandKindElement, true, kWidthCodeWord, true},
        {"K1", 7, true, kWidthCodeWord, false},  // an unknown kind is kind 1
        {"N7", kOperandKindAny, false, kWidthCodeWord, true},
        {"N8", kOperandKindAny, false, kWidthCodeWord, false},
        {"N10", kOperandKindAny, false, kWidthCodeWord, false},
        {"D0V1", kOperandKindAny, false, kWidthCodeWord, false},
        {"D0V1", kOperandKindAny, true, kWidthCodeWord, true},
        {"E1.5", kOperandKindAny, true, kWidthCodeDword, true},
        {"E1.5", kOperandKindAny, true, kWidthCodeWord, false},
        {"D1.5", kOperandKindAny, true, kWidthCodeDword, false},
        {"D0V1", kOperandKindAny, true, kWidthCodeDword, false},  // 32-bit indexes with Z only
        {"D0Z1", kOperandKindAny, true, kWidthCodeDword, true},
        {"KV1", kOperandKindAny, true, kWidthCodeWord, true},
        {"  D0  ", kOperandKindAny, true, kWidthCodeWord, true},
        {"D 0", kOperandKindAny, true, kWidthCodeWord, false},
        {"D", kOperandKindAny, true, kWidthCodeWord, false},
        {"d0", kOperandKindAny, true, kWidthCodeWord, false},
        {"Q1", kOperandKindAny, true, kWidthCodeWord, false},
        {"1D", kOperandKindAny, true, kWidthCodeWord, false},
    };
    const RecordingFrameState state;
    for (const Case& c : cases) {
        EXPECT_EQ(state.IsOperandOfKind(c.operand, c.kind, c.index, c.width), c.ok)
            << c.operand << " kind " << c.kind << " width " << c.width;
    }
}

TEST(CheckOperandSyntax, ConstantsGroupsAndIndexes)
{
    // The width limits the digits and groups. Four hex digits fill 16 bits, so H12345 needs 32,
    // and nine digits are too many even there. A K group counts 4 bits each: K4M0 fits 16, K5M0
    // needs 32, K9M0 is refused at 32.
    struct Case { const char* operand; int32_t width; bool ok; };
    // Widths 0 and 2 show the index rule for bit elements: M0V1 passes at 0 and fails at 2, where
    // M0Z1 passes. The part before an index is checked too, so K40000V1 fails at 16 because 40000
    // is above 32767.
    const Case cases[] = {
        {"H1234", 16, true},   {"H12345", 16, false}, {"H12345", 32, true},  {"H123456789", 32, false},
        {"H1234V1", 16, true}, {"H1V16", 16, false},  {"Hff", 18, true},     {"H", 16, false},
        {"H1", 0, false},      {"H1G", 16, false},    {"HZ1", 16, false},
        {"K4M0", 16, true},    {"K5M0", 16, false},   {"K5M0", 32, true},    {"K9M0", 32, false},
        {"K0M0", 16, false},   {"K4M0", 0, false},    {"K4X8", 16, false},   {"K12M0", 32, false},
        {"K4M0V1", 16, true},  {"K4M0Z16", 16, false}, {"K4M0M1", 16, false}, {"K4M0V1", 2, false},
        {"K10V1", 16, true},   {"K-10V1", 16, true},  {"K1-0V1", 16, false}, {"K40000V1", 16, false},
        {"D0Z1", 16, true},    {"D0V1", 16, true},    {"D-1V1", 16, false},  {"D8512V1", 16, false},
        {"M0V1", 0, true},     {"M0V1", 2, false},    {"M0Z1", 2, true},     {"D0M1", 16, false},
        {"X0V1", 0, true},     {"T0Z1", 16, true},    {"DVZ", 16, false},    {"ABCD", 16, false},
        {"K1", 16, true},      {"E1", 16, false},     {"E1", 32, true},      {"D10", 16, true},
    };
    const RecordingFrameState state;
    for (const Case& c : cases) {
        EXPECT_EQ(state.CheckOperandSyntax(c.operand, c.width), c.ok) << c.operand << " width " << c.width;
    }
}

TEST(CheckKConstant, FitsTheWidth)
{
    // The limits are those of signed numbers, hence K-32768 passes where K32768 does not. Length
    // counts apart from value: ten digits pass at 32, but eleven are refused although K00000000001
    // is just 1. A bare K passes.
    struct Case { const char* text; int32_t width; bool ok; };
    const Case cases[] = {
        {"K32767", 16, true},          {"K32768", 16, false},          {"K-32768", 18, true},
        {"K-32769", 16, false},        {"K+5", 16, true},              {"K5+", 16, false},
        {"K2147483647", 32, true},     {"K-2147483648", 32, true},     {"K2147483648", 32, false},
        {"K00000000001", 32, false},   {"K0000000001", 32, true},      {"K1", 0, false},
        {"K99999999999999999999999", 16, false}, {"K", 16, true},      {"K1.5", 32, false},
        {"D1", 16, false},
    };
    for (const Case& c : cases) {
        // The width comes first here, whereas CheckOperandSyntax takes it second.
        EXPECT_EQ(CMainFrameState::CheckKConstant(c.width, c.text), c.ok) << c.text << " width " << c.width;
    }
}

TEST(CheckEConstant, DigitsWithOneInnerPoint)
{
    for (const char* accepted : {"E1.5", "E-0.25", "E10", "E1234567.8901"}) {
        EXPECT_TRUE(CMainFrameState::CheckEConstant(32, accepted)) << accepted;
    }
    // A point needs a digit on both sides, and a minus is allowed but a plus is not. The last
    // entry is well formed and fails for its length: 14 characters after the E, where the 12 of
    // E1234567.8901 pass.
    for (const char* refused : {"E.5", "E1.", "E1.2.3", "E+1", "E", "E-", "E-.5", "E1a", "E12345678.90123"}) {
        EXPECT_FALSE(CMainFrameState::CheckEConstant(32, refused)) << refused;
    }
    // Even a well-formed real constant is refused at 16 bits.
    EXPECT_FALSE(CMainFrameState::CheckEConstant(16, "E1.5"));
}

TEST(MainFrameState, ProcessWideAccessor)
{
    RecordingFrameState state;
    SetMainFrameState(&state);
    EXPECT_EQ(GetMainFrameState(), &state);
    // Put back to null before the local state is destroyed, or later tests would find a dangling
    // pointer.
    SetMainFrameState(nullptr);
    EXPECT_EQ(GetMainFrameState(), nullptr);
}

} // namespace
