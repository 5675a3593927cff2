/*
 * Checks which element names a program unit is found to use. The scan fills two lists: names
 * written in the statements, and names covered without being written, such as the second word of a
 * pair or the further bits of a group. Hand-written tables fix the result for single statements. A
 * generated program is then run through both the real scan and PlainScan, a slow and direct second
 * implementation, and the two must agree. Both sides build on the same tokenizer, name check and
 * sorted insert, so the comparison tests how the scan combines these helpers, not the helpers
 * themselves.
 */
#include "program/BooleanProgram.h"

#include "app/MainFrameState.h"
#include "platform/Numbers.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>

#include <gtest/gtest.h>

namespace {

struct Used {
    NameList named;
    NameList covered;
};

// Each call scans a fresh unit into empty lists, so results from separate calls share nothing.
// Tests use this to learn what a statement gives on its own.
Used UsedBy(const std::vector<IlLine>& lines)
{
    CBooleanProgram unit;
    unit.m_lines = lines;
    Used used;
    unit.GetUsedElements(used.named, used.covered);
    return used;
}

Used UsedBy(const std::string& statement)
{
    return UsedBy({IlLine{1, kIlInstruction, statement, 0}});
}

// Bounds are plain numbers even for octal names: Range('X', 1, 15, true) runs from X001 to X017.
// The names go in by sorted insert because the scan's lists are in text order, where D10 comes
// before D2.
NameList Range(char letter, int first, int last, bool octal = false)
{
    NameList names;
    for (int n = first; n <= last; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, octal ? "%c%.3o" : "%c%d", letter, n);
        InsertSortedName(names, name);
    }
    return names;
}

// Takes the first list by value, so the caller's list stays as it was. Names present in both must
// come out once, as they do in the scan's own lists.
NameList Merged(NameList a, const NameList& b)
{
    for (const std::string& name : b)
        InsertSortedName(a, name);
    return a;
}

TEST(GetUsedElements, NamedAndCoveredByStatement)
{
    struct Case { const char* statement; NameList named; NameList covered; };
    // Some rows worth tracing: K4X000 is 4 digits of 4 bits, so X000 is named and the 15 bits up
    // to X017 are covered. DSW covers 4 * K - 1 inputs after the first, 3 for K1 and 7 for K2. In
    // the DADD row C199 covers C200, which is also named, while C200 covers nothing because
    // counters from 200 up are not paired.
    const Case cases[] = {
        {"LD X000", {"X000"}, {}},
        {"MOV K4X000 D0", {"D0", "X000"}, Range('X', 1, 15, true)},
        {"DMOV D0 D10", {"D0", "D10"}, {"D1", "D11"}},
        {"DMOV D0Z1 D10", {"D0", "D10", "Z1"}, {"D1", "D11", "V1"}},
        {"CMP K10 D0 M0", {"D0", "M0"}, {"M1", "M2"}},
        {"MUL D0 D1 D10", {"D0", "D1", "D10"}, {"D11"}},
        {"MUL D0 D1 Z2", {"D0", "D1", "Z2"}, {"V2"}},
        {"MUL D0 D1 V2", {"D0", "D1", "V2"}, {"Z2"}},
        {"SEGL D0 Y000 K4", {"D0", "Y000"}, Range('Y', 1, 11, true)},
        {"SEGL D0 Y000 K3", {"D0", "Y000"}, Range('Y', 1, 7, true)},
        {"DSW X010 Y010 D0 K1", {"D0", "X010", "Y010"}, Merged(Range('Y', 9, 11, true), Range('X', 9, 11, true))},
        {"DSW X010 Y010 D0 K2", {"D0", "X010", "Y010"}, Merged(Range('Y', 9, 11, true), Range('X', 9, 15, true))},
        {"ASC ABCDEFGH D0", {"D0"}, {}},
        {"STMR T10 K100 M0", {"M0", "T10"}, {"M1", "M2", "M3"}},
        {"IST X000 S20 S40", {"S20", "S40", "X000"}, Range('X', 1, 7, true)},
        {"DADD C199 C200 D0", {"C199", "C200", "D0"}, {"C200", "D1"}},
        {"MOV K10 D0", {"D0"}, {}},
        {"DMOV E1.5 D0", {"D0"}, {"D1"}},
        {"CJ P10", {"P10"}, {}},
        {"FEND", {}, {}},
        {"MOV K8M7670 D0", {"D0", "M7670"}, Range('M', 7671, 7679)},  // names past M7679 are no elements
    };
    for (const Case& c : cases) {
        const Used used = UsedBy(c.statement);
        EXPECT_EQ(used.named, c.named) << c.statement;
        EXPECT_EQ(used.covered, c.covered) << c.statement;
    }
}

TEST(GetUsedElements, UnitListsStaySortedWithoutDuplicates)
{
    const Used used = UsedBy({
        IlLine{1, kIlInstruction, "LD X000", 0},
        IlLine{-1, kIlElementComment, ";D7=x", 0},
        IlLine{-1, kIlLineComment, "*M5 on", 0},
        IlLine{1, kIlInstruction, "OUT D2", 1},   // marked lines count too
        IlLine{1, kIlInstruction, "MOV D10 D2", 0},
        IlLine{1, kIlInstruction, "LD X000", 0},
    });
    // D7 and M5 stand in comment lines and must not appear; D2 is used twice and listed once.
    EXPECT_EQ(used.named, (NameList{"D10", "D2", "X000"}));
    EXPECT_TRUE(used.covered.empty());

    // Lists are only added to, across units.
    CBooleanProgram second;
    second.AppendLine(kIlInstruction, 1, "DMOV D2 D20");
    NameList named = used.named;
    // V0 is used by neither unit; it has to survive the call, which shows that the lists are not
    // cleared.
    NameList covered{"V0"};
    second.GetUsedElements(named, covered);
    EXPECT_EQ(named, (NameList{"D10", "D2", "D20", "X000"}));
    EXPECT_EQ(covered, (NameList{"D21", "D3", "V0"}));
}

TEST(GetUsedElements, RepeatedStatementsAndGroupsAddWhatEachAddsAlone)
{
    // Statements and bit groups met again are not collected again; the
    // lists hold what each statement gives on its own.
    const char* const statements[] = {"MOV K4X000 D0", "LD X000",         "MOV K4X000 D1", "DMOV K8M0 D4",
                                      "MOV K4X000 D0", "SEGL D0 Y000 K4", "CMP K10 D0 M0", "MOV K2X000 D2",
                                      "DMOV K8M0 D4",  "LD X000",         "MUL D0 D1 Z2",  "SEGL D0 Y000 K4"};
    std::vector<IlLine> lines;
    Used each;
    for (const char* statement : statements) {
        lines.push_back(IlLine{1, kIlInstruction, statement, 0});
        // The single statement is scanned in a unit of its own, where nothing has been met before.
        // If the scan skipped too much on a repeat, for instance D1 along with the known group
        // K4X000, the joined lists would show the gap.
        const Used alone = UsedBy(statement);
        each.named = Merged(each.named, alone.named);
        each.covered = Merged(each.covered, alone.covered);
    }
    const Used all = UsedBy(lines);
    EXPECT_EQ(all.named, each.named);
    EXPECT_EQ(all.covered, each.covered);
}

// The scan written as plainly as the statement helpers allow: each
// statement on its own, cut into strings, every name checked and inserted
// one at a time.
class PlainScan {
public:
    // Grows over successive Collect calls, so one object stands for a whole unit.
    Used used;

    void Collect(const std::string& statement)
    {
        const std::string mnemonic = CBooleanProgram::GetMnemonic(statement);
        const std::vector<std::string> words = SplitAtBlanks(statement);
        // The first word is the mnemonic. The test for an empty list keeps begin() + 1 from
        // stepping past the end.
        const std::vector<std::string> operands(words.empty() ? words.end() : words.begin() + 1, words.end());
        const bool asc = mnemonic == "ASC";
        const bool mul = mnemonic == "MUL";
        const bool wide =
            CMainFrameState::IsDoubleWordInstruction(mnemonic) || CMainFrameState::IsFloatInstruction(mnemonic);
        // Walks from the last word back to the first, so n == 0 is the last operand, which the MUL
        // and ASC cases below treat specially.
        for (size_t n = 0; n < words.size(); ++n) {
            const std::string& word = words[words.size() - 1 - n];
            // In ASC a word starting with K ends the walk, so neither it nor the words before it
            // are taken for bit groups.
            if (asc && word[0] == 'K')
                break;
            const std::vector<std::string> parts = Tokens(word);
            if (word[0] == 'K' && word.find_first_of("XYMS") != std::string::npos)
                BitGroup(parts);
            // A MUL result fills two words, so an index register in its last operand brings in its
            // partner: Z2 covers V2 and V2 covers Z2.
            for (const std::string& token : n == 0 && mul ? parts : std::vector<std::string>()) {
                if (token[0] == 'Z' || token[0] == 'V')
                    Covered(Partner(token));
            }
            for (const std::string& token : n == 0 && asc ? parts : std::vector<std::string>())
                Named(token);
        }
        // ASC is left out here because its text could look like an element; its last word was
        // already handled above. For other statements every token is offered, and in wide ones a Z
        // also covers its V, as Z1 does in DMOV D0Z1 D10.
        for (const std::string& token : asc ? std::vector<std::string>() : Tokens(statement)) {
            Named(token);
            if (wide && token[0] == 'Z')
                Covered(Partner(token));
        }
        // ByInstruction reads the first and last operand without checking, so the list must not be
        // empty.
        if (!operands.empty())
            ByInstruction(mnemonic, operands);
        for (const std::string& operand : wide ? operands : std::vector<std::string>())
            WordPair(operand, false);
        // A plain MUL has one-word factors and a two-word result, so just the last operand is
        // paired. Wide instructions had all their operands paired in the loop above.
        if (!wide && mul && !operands.empty())
            WordPair(operands.back(), true);
    }

private:
    static std::vector<std::string> Tokens(const std::string& text)
    {
        std::vector<std::string> tokens;
        CMainFrameState::TokenizeStatement(text, tokens);
        return tokens;
    }

    // Expects a Z or V name: whatever does not start with Z gets a Z in front.
    static std::string Partner(const std::string& token) { return (token[0] == 'Z' ? "V" : "Z") + token.substr(1); }

    // K4 gives 4 and K12 gives 2. A word without a final digit gives 0, which DSW turns into a
    // count of -1 and CoverAfter into no names.
    static int LastDigit(const std::string& word)
    {
        return !word.empty() && word.back() >= '0' && word.back() <= '9' ? word.back() - '0' : 0;
    }

    static void Add(NameList& list, std::string name)
    {
        // Both lists are filled through this check, so callers can offer constants or names out of
        // range and have them dropped here.
        if (CMainFrameState::ValidateElementOperand(name))
            InsertSortedName(list, name);
    }
    void Named(const std::string& name) { Add(used.named, name); }
    void Covered(const std::string& name) { Add(used.covered, name); }
    void CoverAfter(std::string name, int count)
    {
        // Steps to the next name before adding, so the starting element itself is not covered: M0
        // with 3 gives M1, M2 and M3.
        for (int i = 0; i < count; ++i)
            Covered(name = CPlcProgram::NextElementName(name));
    }

    void BitGroup(const std::vector<std::string>& parts)
    {
        if (parts.size() < 2 || parts[0][0] != 'K' || parts[1].empty())
            return;
        const int64_t digits = platform::LeadingInt(parts[0].substr(1));
        const char letter = parts[1][0];
        const int base = letter == 'X' || letter == 'Y' ? 8 : 10;
        // X and Y numbers are read as octal. One that does not parse, such as X8, becomes -1 and
        // ends the group below.
        const int64_t first = platform::ParseInteger(parts[1].substr(1), base).value_or(-1);
        // Accepts 1 to 8 digits, at most 32 bits. The limit also bounds the loop: K99999999X0
        // would otherwise run through almost 400 million names.
        if (first < 0 || digits <= 0 || digits > 8)
            return;
        Named(FormatElementName(letter, static_cast<uint64_t>(first)));
        for (int64_t i = 1; i < 4 * digits; ++i)
            Covered(FormatElementName(letter, static_cast<uint64_t>(first + i)));
    }

    void ByInstruction(const std::string& mnemonic, const std::vector<std::string>& operands)
    {
        // The rows as the scan has them: an empty mnemonic (a statement that
        // starts with a blank) meets the blank places of the STMR row.
        struct Rule {
            std::array<std::string_view, 4> mnemonics;
            int count;
        };
        const Rule rules[] = {{{"CMP", "CMPP", "DCMP", "DCMPP"}, 2},     {{"ZCP", "ZCPP", "DZCP", "DZCPP"}, 2},
                              {{"DECMP", "DECMPP", "DEZCP", "DEZCPP"}, 2}, {{"TCMP", "TCMPP", "TZCP", "TZCPP"}, 2},
                              {{"STMR"}, 3}};
        const std::string& last = operands.back();
        for (const Rule& rule : rules) {
            if (std::find(rule.mnemonics.begin(), rule.mnemonics.end(), mnemonic) != rule.mnemonics.end())
                CoverAfter(last, rule.count);
        }
        if (mnemonic == "IST" && operands.size() >= 2) {
            CoverAfter(operands[0], 7);
        } else if (mnemonic == "DSW" && operands.size() >= 2) {
            CoverAfter(operands[1], 3);
            CoverAfter(operands[0], 4 * LastDigit(last) - 1);
        } else if (mnemonic == "SEGL" && operands.size() >= 2) {
            // The last digit selects the size: K3 covers 7 outputs after the first, K4 covers 11.
            CoverAfter(operands[1], LastDigit(last) < 4 ? 7 : 11);
        } else if (mnemonic == "ARWS") {
            CoverAfter(operands[0], 3);
            if (operands.size() >= 3)
                CoverAfter(operands[2], 7);
        }
    }

    // Adds the second word of a pair: D0 brings D1 and Z1 brings V1. Counters pair up to C199 and
    // not beyond. A V operand gets its Z only when withV is set, which is the case for the MUL
    // result.
    void WordPair(const std::string& operand, bool withV)
    {
        const char letter = operand[0];
        if (letter == 'D' || letter == 'T' || (letter == 'C' && platform::LeadingInt(operand.substr(1)) <= 199))
            Covered(CPlcProgram::NextElementName(operand));
        else if (letter == 'Z' || (letter == 'V' && withV))
            Covered(Partner(operand));
    }
};

// Statements of every kind the scan tells apart, written as a user might:
// lower case, blanks doubled, tabs, a blank at either end, double-byte text.
// Most name elements of their own; some come again soon, some much later.
std::vector<std::string> VariedStatements(int count)
{
    const char* const mnemonics[] = {"LD",   "and",  "OUT",  "MOV", "dmov", "DEMOV", "DSIN", "MUL",  "mul",
                                     "DMUL", "ASC",  "asc",  "CMP", "DZCPP", "DECMP", "TCMP", "STMR", "IST",
                                     "DSW",  "SEGL", "ARWS", "DADD", "CJ",  "FEND",  "LD>=", "P10",  "Xyz"};
    // Odd operands on purpose: signed and indexed constants, a digit count far too large, long
    // runs of zeros, tabs inside the word, double-byte text, and counters on both sides of 199.
    const char* const operands[] = {"x7",       "K4X000",     "K8M7670", "K2y0",     "K4M0V1",   "K99999999X0",
                                    "K3",       "K-5V1",      "H1FFV0",  "E1.5",     "ABCDEFGH", "D100VZ1",
                                    "X0000007", "D000000001", "\tD5",    "M3\t",     "\xa4\x61", "Q1",
                                    "C199",     "C200",       "V15",     "z3",       "D0Z1",     "T10V2"};
    const char* const blanks[] = {" ", " ", " ", "  ", "\t", " \t "};
    const std::string letters = "XYMSTCDVZ";
    // The fixed seed and plain remainders give the same statements on every run; the standard
    // fixes this generator's sequence but not that of its distributions.
    std::mt19937 random(12345);
    const auto pick = [&random](auto& list) { return list[random() % std::size(list)]; };
    std::vector<std::string> statements;
    for (int i = 0; i < count; ++i) {
        // About one statement in four repeats an earlier one, picked from the whole list so far.
        // The first must be new, since a remainder by an empty list's size is undefined.
        if (!statements.empty() && random() % 4 == 0) {
            statements.push_back(statements[random() % statements.size()]);
            continue;
        }
        std::string statement = pick(mnemonics);
        for (int n = static_cast<int>(random() % 5); n > 0; --n) {
            statement += pick(blanks);
            if (random() % 3 == 0) {
                statement += pick(operands);
            } else {
                const char letter = letters[random() % letters.size()];
                // Numbers are not filtered: X and Y may get the digits 8 or 9, and others may run
                // past the last element, so names that must be rejected occur as well.
                statement += letter + std::to_string(random() % (letter == 'X' || letter == 'Y' ? 400 : 9000));
            }
        }
        // About one in ten gets a blank at the front or the end. One at the front leaves the
        // mnemonic empty, the case ByInstruction provides for.
        if (random() % 10 == 0)
            statement = random() % 2 ? " " + statement : statement + " ";
        statements.push_back(statement);
    }
    return statements;
}

TEST(GetUsedElements, VariedProgramGivesWhatThePlainScanGives)
{
    const std::vector<std::string> statements = VariedStatements(6000);
    std::vector<IlLine> lines;
    PlainScan plain;
    for (const std::string& statement : statements) {
        lines.push_back(IlLine{1, kIlInstruction, statement, 0});
        plain.Collect(statement);
    }
    const Used used = UsedBy(lines);
    // Two empty results would also be equal, so the plain scan must first have found something in
    // both lists.
    ASSERT_FALSE(plain.used.named.empty());
    ASSERT_FALSE(plain.used.covered.empty());
    EXPECT_EQ(used.named, plain.used.named);
    EXPECT_EQ(used.covered, plain.used.covered);
}

TEST(GetUsedElements, OversizedBitGroupsStayBounded)
{
    const Used used = UsedBy("MOV K99999999X0 D0");
    // The group adds nothing because its digit count is out of range. X000 is still named, since
    // the statement's tokens are collected separately.
    EXPECT_EQ(used.named, (NameList{"D0", "X000"}));
    EXPECT_TRUE(used.covered.empty());
}

}  // namespace
