// Korrib keeps its tables out of its exports; the test links the library's
// internals directly.
#include "codec/KorribTables.h"
#include "codec/RestrictedSet.h"
#include "codec/TableIndex.h"
#include "program/InstructionTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

TEST(KorribTables, SameRowsAsVantor)
{
    // These are fatal because the loop below indexes rows up to 361 in both tables.
    ASSERT_EQ(korrib::InstrSetTable().size(), 362u);
    ASSERT_EQ(korrib::OperandTable().size(), 820u);
    for (size_t i = 0; i < 362; ++i) {
        const InstrSetEntry& mine = korrib::InstrSetTable()[i];
        // Unqualified, InstrSetTable is Vantor's table; Korrib's is reached through its namespace.
        // The code field is left out of this comparison because it differs for some rows, which
        // the next test lists.
        const InstrSetEntry& vantor = InstrSetTable()[i];
        EXPECT_EQ(mine.mnemonic, vantor.mnemonic);
        EXPECT_EQ(mine.ladderSymbol, vantor.ladderSymbol) << mine.mnemonic;
        EXPECT_EQ(mine.operandCount, vantor.operandCount) << mine.mnemonic;
        EXPECT_EQ(mine.widthClass, vantor.widthClass) << mine.mnemonic;
        EXPECT_EQ(mine.group, vantor.group) << mine.mnemonic;
        EXPECT_EQ(mine.label, vantor.label) << mine.mnemonic;
        // The lookup answers with the row's index, and with -1 when nothing matches. Case counts,
        // so "ld" is not found.
        EXPECT_EQ(korrib::FindInstruction(mine.mnemonic), static_cast<int32_t>(i));
    }
    EXPECT_EQ(korrib::FindInstruction("ld"), -1);
}

TEST(KorribTables, TwentyFourCodesDiffer)
{
    // Each pair is Vantor's code, then Korrib's: SMCS is 387 in one and 388 in the other.
    const std::map<std::string_view, std::pair<int32_t, int32_t>> expected{
        {"SMCS", {387, 388}},    {"SMCR", {388, 389}},     {"PRUNP", {377, 379}},
        {"DPRUNP", {378, 380}},  {"DEMOV", {390, 391}},    {"DEMOVP", {391, 392}},
        {"PLSV", {375, 377}},    {"DPLSV", {376, 378}},    {"ZRN", {379, 381}},
        {"DZRN", {380, 382}},    {"TEXTP", {386, 387}},    {"CRC", {381, 383}},
        {"CRCP", {382, 384}},    {"DTLK", {383, 385}},     {"RMIO", {384, 386}},
        {"DTLK2", {389, 390}},   {"DEXP", {392, 393}},     {"DEXPP", {393, 394}},
        {"DLOGE", {394, 395}},   {"DLOGEP", {395, 396}},   {"DLOG10", {396, 397}},
        {"DLOG10P", {397, 398}}, {"DENEG", {398, 399}},    {"DENEGP", {399, 400}},
    };
    std::map<std::string_view, std::pair<int32_t, int32_t>> differing;
    std::set<int32_t> codes;
    for (size_t i = 0; i < 362; ++i) {
        const InstrSetEntry& mine = korrib::InstrSetTable()[i];
        const InstrSetEntry& vantor = InstrSetTable()[i];
        // insert reports false for a value already present, so this proves that no two Korrib rows
        // share a code. A shifted code that ran into its neighbour would fail here.
        EXPECT_TRUE(codes.insert(mine.code).second) << mine.mnemonic;
        if (mine.code != vantor.code)
            differing[mine.mnemonic] = {vantor.code, mine.code};
    }
    // Comparing whole maps catches both a listed difference that has gone and a new one that is
    // not listed.
    EXPECT_EQ(differing, expected);
}

// Korrib's operand rows carry Korrib's codes and otherwise match Vantor's
// except where Korrib's own rules differ.
TEST(KorribTables, OperandRowsDifferOnlyWhereListed)
{
    // Maps mnemonic and operand number to what differs: Korrib's letters if they changed, then a
    // colon and its kind if that changed. ":17" thus means the same letters with kind 17.
    std::map<std::pair<std::string, int>, std::string> changed;
    // Runs through the operand table alongside the instructions. It relies on the rows lying in
    // instruction order, one per operand, with no gaps.
    size_t next = 0;
    for (size_t i = 0; i < 362; ++i) {
        const InstrSetEntry& instruction = korrib::InstrSetTable()[i];
        // OUT has two operand rows whatever its operandCount says. Without this case every later
        // row would be compared with the wrong instruction.
        const int rows = instruction.mnemonic == "OUT" ? 2 : instruction.operandCount;
        for (int n = 1; n <= rows; ++n, ++next) {
            const OperandInfo& mine = korrib::OperandTable()[next];
            const OperandInfo& vantor = OperandTable()[next];
            EXPECT_EQ(mine.code, instruction.code) << instruction.mnemonic;
            EXPECT_EQ(mine.operandNumber, vantor.operandNumber);
            // Looking up by code and operand number must lead to the row that the running index
            // has reached.
            EXPECT_EQ(korrib::FindOperandInfo(instruction.code, n), static_cast<int32_t>(next));
            EXPECT_FALSE(mine.description.empty());
            for (char c : mine.description)
                EXPECT_TRUE(c >= ' ' && c <= '~') << instruction.mnemonic << ' ' << n;
            std::string change;
            if (mine.letters != vantor.letters)
                change += std::string(mine.letters);
            if (mine.kind != vantor.kind) {
                change += ':';
                change += std::to_string(mine.kind);
            }
            if (!change.empty())
                changed[{std::string(instruction.mnemonic), n}] = change;
        }
    }
    // Shows that the walk used up the whole table, so no row is left without an instruction.
    EXPECT_EQ(next, 820u);

    // Letters are compared as text, order included, which is why "K,H,D,E" and "D,K,H,E" are kept
    // apart here although they list the same letters.
    const std::map<std::pair<std::string, int>, std::string> expected = [] {
        std::map<std::pair<std::string, int>, std::string> rows{
            {{"OUT", 2}, ":17"},
            {{"DIV", 3}, "Y,M,S,D,V,T,C"},
            {{"DIVP", 3}, "Y,M,S,D,V,T,C"},
        };
        for (const char* m : {"DECMP", "DECMPP", "DEADD", "DEADDP", "DESUB", "DESUBP",
                              "DEMUL", "DEMULP", "DEDIV", "DEDIVP"}) {
            rows[{m, 1}] = "D,K,H,E";
            rows[{m, 2}] = "D,K,H,E";
        }
        for (const char* m : {"DEZCP", "DEZCPP"})
            for (int n = 1; n <= 3; ++n)
                rows[{m, n}] = "D,K,H,E";
        for (const char* m : {"DESQR", "DESQRP"})
            rows[{m, 1}] = "K,H,D,E";
        for (const char* m : {"DSIN", "DSINP", "DCOS", "DCOSP", "DTAN", "DTANP", "DASIN",
                              "DASINP", "DACOS", "DACOSP", "DATAN", "DATANP", "DRAD",
                              "DRADP", "DDEG", "DDEGP"})
            rows[{m, 1}] = "D,E";
        return rows;
    }();
    EXPECT_EQ(changed, expected);
}

// The encoder finds each row's mnemonic, restriction and operand rows in
// rows put together once; they must say what the tables say.
TEST(KorribTables, StatementRowsFollowTheTables)
{
    ASSERT_EQ(korrib::StatementRows().size(), korrib::InstrSetTable().size());
    for (size_t i = 0; i < korrib::InstrSetTable().size(); ++i) {
        const InstrSetEntry& instruction = korrib::InstrSetTable()[i];
        const korrib::StatementRow& row = korrib::StatementRows()[i];
        // Compares addresses: the row must point into the instruction table itself, not at an
        // equal copy.
        EXPECT_EQ(row.entry, &instruction);
        EXPECT_EQ(korrib::FindMnemonic(instruction.mnemonic), static_cast<int32_t>(i));
        EXPECT_EQ(row.restricted, korrib::IsRestrictedMnemonic(instruction.mnemonic) >= 0) << instruction.mnemonic;
        // Fatal, because the loop below indexes operands, which must have room for each of them.
        ASSERT_LE(instruction.operandCount, korrib::kMostOperands) << instruction.mnemonic;
        for (int n = 1; n <= instruction.operandCount; ++n) {
            const korrib::OperandRule& rule = row.operands[n - 1];
            EXPECT_EQ(rule.info, korrib::FindOperandRow(instruction.code, n)) << instruction.mnemonic << ' ' << n;
            for (char c = 'A'; c <= 'Z'; ++c) {
                // An operand without a row has a null info, and then no letter may be allowed.
                const bool listed = rule.info != nullptr && rule.info->letters.find(c) != std::string_view::npos;
                EXPECT_EQ(rule.allowed.Has(c), listed) << instruction.mnemonic << ' ' << n << ' ' << c;
                // Adding 32 turns 'A' into 'a'. The set must not take a lower-case letter for its
                // capital, nor, below, the comma that separates the letters in the table.
                EXPECT_FALSE(rule.allowed.Has(static_cast<char>(c + ('a' - 'A'))));
            }
            EXPECT_FALSE(rule.allowed.Has(','));
        }
    }
    // Lookups that are no mnemonic: case, a prefix, a longer text, an
    // embedded NUL, the empty token, and TEXT of the restricted list alone.
    using namespace std::string_view_literals;
    // The sv suffix keeps the embedded NUL, so "LD\0" is three characters long and must not be
    // read as "LD".
    for (std::string_view token : {"ld"sv, "L"sv, "LDX"sv, "DMOVPP"sv, "LD\0"sv, ""sv, "TEXT"sv, "ABCDEFGHIJKLMN"sv})
        EXPECT_EQ(korrib::FindMnemonic(token), -1) << token;
    EXPECT_GE(korrib::IsRestrictedMnemonic("TEXT"), 0);

    // A statement's first token is looked up in the statement, read past
    // the token when the statement is long enough; it answers as the token.
    for (const InstrSetEntry& instruction : korrib::InstrSetTable()) {
        const std::string mnemonic(instruction.mnemonic);
        // The bare mnemonic leaves nothing to read beyond the token, while the longer statements
        // do. Both cases must give the same answer.
        for (const std::string& statement : {mnemonic, mnemonic + ",", mnemonic + ",X0", mnemonic + ",K4M0,D100"}) {
            EXPECT_EQ(korrib::FindLeadingMnemonic(statement, mnemonic.size()), korrib::FindMnemonic(mnemonic))
                << statement;
            // Every shorter length must answer as that prefix would on its own, even though the
            // rest of the mnemonic follows: "SMCS" with length 3 is looked up as "SMC", and length
            // 0 as the empty token.
            for (size_t length = 0; length < mnemonic.size(); ++length)
                EXPECT_EQ(korrib::FindLeadingMnemonic(statement, length), korrib::FindMnemonic(mnemonic.substr(0, length)))
                    << statement << ' ' << length;
        }
    }
}

} // namespace
