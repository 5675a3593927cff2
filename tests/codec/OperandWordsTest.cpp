// Element addresses, operand checks and operand words are kept out of the
// library's exports; the test links the library's internals directly.
#include "codec/ElementAddress.h"
#include "codec/OperandWords.h"
#include "codec/RestrictedSet.h"
#include "codec/StatementTokens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using korrib::CheckOperandAgainstRow;
using korrib::CodeText;
using korrib::ElementToBitAddress;
using korrib::EncodeOperand;
using korrib::IsValidOperandForm;
using korrib::RegisterAddress;

// Sets the flag for one scope and clears it again.
struct RestrictedSet {
    // The flag is held by the library, not by this object, so it also governs free functions such
    // as ElementToBitAddress that are called while the scope is open.
    RestrictedSet() { korrib::SetRestrictedSetFlag(1); }
    // Writes 0 rather than the earlier value, so two scopes must not nest: the inner one would
    // lift the restriction while the outer one still runs. As a destructor it also runs when a
    // test returns early, which keeps the flag from leaking into the next test.
    ~RestrictedSet() { korrib::SetRestrictedSetFlag(0); }
};

struct AddressCase {
    const char* text;
    // An empty optional, written {} in the tables, means the text must be refused. Zero cannot
    // serve for that, because X0 and T0 have address 0.
    std::optional<int64_t> address;
};

// Bit addresses form adjoining blocks that do not follow the element numbers: M0 starts at 512,
// M8000 at 3840 and M1536 only at 7424. M7679 is therefore 7424 + (7679 - 1536) = 13567. X and Y
// are numbered in octal, so X17 is 15 and X8 is no element.
TEST(ElementAddress, BitAddressesOfEveryRange) {
    const AddressCase cases[] = {
        {"X0", 0},        {"X17", 15},      {"X377", 255},   {"Y0", 256},     {"Y377", 511},
        {"M0", 512},      {"M1535", 2047},  {"S0", 2048},    {"S1023", 3071}, {"T0", 3072},
        {"T511", 3583},   {"C0", 3584},     {"C255", 3839},  {"M8000", 3840}, {"M8511", 4351},
        {"S1024", 4352},  {"S4095", 7423},  {"M1536", 7424}, {"M7679", 13567},
        {"X8", {}},       {"X400", {}},     {"M7680", {}},   {"M7999", {}},   {"M8512", {}},
        {"S4096", {}},    {"T512", {}},     {"C256", {}},    {"D0", {}},      {"M0Z1", {}},
        {"0X1", {}},      {"M", {}},        {"M-1", {}},     {"M1-5", {}},    {"M00000000001", {}},
    };
    for (const AddressCase& c : cases) {
        EXPECT_EQ(ElementToBitAddress(c.text), c.address) << c.text;
    }
}

// The restriction cuts numbers out of a range without moving the others: T196 stays at 3072 + 196
// = 3268 although T195 is refused.
TEST(ElementAddress, RestrictedSetNarrowsBitRanges) {
    RestrictedSet restricted;
    for (const char* refused : {"T40", "T195", "T256", "C100", "C219", "S1024", "M1536"}) {
        EXPECT_EQ(ElementToBitAddress(refused), std::nullopt) << refused;
    }
    const AddressCase accepted[] = {{"T39", 3111}, {"T196", 3268}, {"C99", 3683},
                                    {"C220", 3804}, {"M8000", 3840}, {"S1023", 3071}};
    for (const AddressCase& c : accepted) {
        EXPECT_EQ(ElementToBitAddress(c.text), c.address) << c.text;
    }
}

// Addresses step by two for T, D and the counters up to C199, and by four from C200 on, so C255 is
// 1424 + 55 * 4 = 1644. Z and V alternate, which puts Z1 four after Z0. For K and H the same
// function returns the value of the constant, so a caller must know the letter before it treats
// the result as an address.
TEST(ElementAddress, RegisterAddressesAndConstantValues) {
    const AddressCase cases[] = {
        {"T0", 0},        {"T511", 1022},   {"C0", 1024},    {"C199", 1422},  {"C200", 1424},
        {"C255", 1644},   {"D0", 1648},     {"D8511", 18670}, {"Z0", 18672},  {"V0", 18674},
        {"Z1", 18676},    {"V15", 18734},   {"K-5", -5},     {"K70000", 70000}, {"H1f", 31},
        {"D8512", {}},    {"Z16", {}},      {"R0", {}},      {"D", {}},       {"K", {}},
        {"DA", {}},       {"X0", {}},       {"HG", {}},
    };
    for (const AddressCase& c : cases) {
        EXPECT_EQ(RegisterAddress(c.text), c.address) << c.text;
    }
}

// C200 is refused here and C220 is not, yet C220 keeps its place at 1424 + 20 * 4 = 1504. Likewise
// D8000 stays at 1648 + 16000 = 17648 above the refused D512 and D7999.
TEST(ElementAddress, RestrictedSetNarrowsRegisterRanges) {
    RestrictedSet restricted;
    for (const char* refused : {"D512", "D7999", "T40", "C100", "C200"}) {
        EXPECT_EQ(RegisterAddress(refused), std::nullopt) << refused;
    }
    EXPECT_EQ(RegisterAddress("D511"), 2670);
    EXPECT_EQ(RegisterAddress("D8000"), 17648);
    EXPECT_EQ(RegisterAddress("C220"), 1504);
}

struct CheckCase {
    const char* text;
    // The element letters the operand may use. A bit group is matched by its element, not by its
    // K: K4M0 passes a list that has M but no K. The form check takes no list, so its cases leave
    // this empty.
    const char* letters;
    // Chooses the rules that apply beyond the letters: K40000 is refused as kind 17 and accepted
    // as kind 33.
    int kind;
    bool accepted;
};

constexpr const char* kAll = "X,Y,M,S,D,V,Z,K,H,T,C";
// V is left out for double words. Their index is checked by kind as well: D0V1 fails in kind 32,
// while kind 1 takes M10V1 from a list without V.
constexpr const char* kAllWide = "X,Y,M,S,D,Z,K,H,T,C";

// A group Kn covers 4 * n bits that must all lie in one range. K4X360 covers bits 240 to 255 and
// passes, while K4X370 would run to 263, past X377. Passing is no promise that words can be
// written: K4M0Z passes here, but EncodeOperand refuses it. D0123456789012 also passes, with 14
// characters and a number far above D8511; one more character is refused.
TEST(OperandCheck, RowLettersAndKinds) {
    const CheckCase cases[] = {
        // Words: indexes, bit groups, constant ranges.
        {"D0Z1", kAll, 16, true},        {"K4M0", kAll, 16, true},      {"K4M0Z1", kAll, 16, true},
        {"H1FZ1", kAll, 16, true},       {"K-32768", kAll, 16, true},   {"K32767", kAll, 16, true},
        {"M0", kAll, 16, false},         {"K5M0", kAll, 16, false},     {"K32768", kAll, 16, false},
        {"H12345", kAll, 16, false},     {"K4X400", kAll, 16, false},   {"K4X360", kAll, 16, true},
        {"K4X370", kAll, 16, false},     {"K0M0", kAll, 16, false},     {"K4M7664", kAll, 16, true},
        {"K4M7670", kAll, 16, false},    {"K4M8496", kAll, 16, true},   {"K4M8500", kAll, 16, false},
        {"K4S4080", kAll, 16, true},     {"K4S4090", kAll, 16, false},  {"K12M0", kAll, 16, false},
        {"DZ1", kAll, 16, false},        {"D0Z", kAll, 16, false},      {"K4M0Z", kAll, 16, true},
        {"K4M0", "Y,M,S,D,V,Z,T,C", 16, true},  {"K4D0", "Y,M,S,D,V,Z,T,C", 16, false},
        {"K-", kAll, 16, false},         {"K--1", kAll, 16, false},     {"H", kAll, 16, false},
        {"P5", kAll, 16, false},         {"D0123456789012", kAll, 16, true},
        {"D01234567890123", kAll, 16, false},
        // Double words: no V index, 32-bit constants, groups of up to 8 digits.
        {"D0V1", kAllWide, 32, false},   {"K4M0V1", kAllWide, 32, false}, {"K8M0", kAllWide, 32, true},
        {"K9M0", kAllWide, 32, false},   {"D0Z1", kAllWide, 32, true},  {"K2147483647", kAllWide, 32, true},
        {"K2147483648", kAllWide, 32, false}, {"K-2147483648", kAllWide, 32, true},
        {"K-2147483649", kAllWide, 32, false}, {"H7FFFFFFF", kAllWide, 32, true},
        {"H123456789", kAllWide, 32, false},  {"H1V1", kAllWide, 32, false},
        // Labels and nesting levels.
        {"P255", "P", 0, true},          {"P256", "P", 0, false},       {"P10Z1", "P", 0, true},
        {"N7", "N", 0, true},            {"N8", "N", 0, false},         {"N10", "N", 0, false},
        // Bit elements, counts, ranges, text.
        {"M10Z1", "Y,M", 1, true},       {"M10V1", "Y,M", 1, true},     {"M10V1", "Y,M,S", 2, false},
        {"M10Z1", "Y,M,S", 2, true},     {"X0", "Y,M", 1, false},       {"M10Z1", "X,Y,M,S,T,C", 3, false},
        {"K5", "K,H", 17, true},         {"D0", "K,H", 17, false},      {"K40000", "K,H", 17, false},
        {"K40000", "K,H", 33, true},     {"M10Z1", "Y,M,S,D,T,C", 18, true}, {"5M", "Y,M,S,D,T,C", 18, false},
        {"AB CD", "", 19, true}, {"D0", "D", 7, false},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(CheckOperandAgainstRow(c.text, c.letters, c.kind), c.accepted)
            << c.text << " in \"" << c.letters << "\" kind " << c.kind;
    }
}

// Without a row, only the shape of the text counts. In kind 2 the two-digit labels I10 and I60
// pass but I11 and I65 do not, and in kind 16 a group must be over a bit element, so K4M0Z1 passes
// and K4T0 fails.
TEST(OperandCheck, FormBeforeWordsAreWritten) {
    const CheckCase cases[] = {
        {"I10", "", 2, true},   {"I60", "", 2, true},   {"I0", "", 2, true},    {"I11", "", 2, false},
        {"I65", "", 2, false},  {"I", "", 2, false},    {"I00010", "", 2, false}, {"M0", "", 2, true},
        {"H1FZ1", "", 16, true}, {"H1G", "", 16, false}, {"K4T0", "", 16, false}, {"D0T1", "", 16, false},
        {"K4M0Z1", "", 16, true}, {"R0", "", 16, false}, {"HFF", "", 17, true},  {"H1Z1", "", 17, false},
        {"K4M0", "", 17, true},  {"K4D0", "", 17, false}, {"D0", "", 18, true},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(IsValidOperandForm(c.text, c.kind), c.accepted) << c.text << " kind " << c.kind;
    }
}

struct WordsCase {
    const char* text;
    int kind;
    const char* words;  // nullptr: refused
};

// Values are written low byte first, each byte behind a marker byte. K100000 is 000186A0 in hex
// and gives C0a0 C086 C001 C000; D0 has register address 1648, 0670 in hex, and gives C170 C006. H
// differs from K only in the second marker, C1 instead of C0.
TEST(OperandWords, LayoutsOfEveryOperandForm) {
    // An index changes two markers: the first starts with E for Z or D for V, and the second gains
    // four times the index number. D10V15 has address 0684 in hex and C0 + 3C = FC, hence D184
    // fc06. Reals are single floats: 1.5 is 3FC00000. An exponent sign turns marker C2 into C3, so
    // E1.5+ differs from E1.5 although the value is equal. E1-50 sinks to zero, but E1+39 exceeds
    // the largest float and is refused.
    const WordsCase cases[] = {
        {"K10", 16, "C00aC000"},            {"K-1", 16, "C0ffC0ff"},
        {"K-32768", 16, "C000C080"},        {"H1F", 16, "C01fC100"},
        {"HFFFF", 16, "C0ffC1ff"},          {"K100000", 32, "C0a0C086C001C000"},
        {"K-1", 32, "C0ffC0ffC0ffC0ff"},    {"H12345678", 32, "C078C156C034C012"},
        {"D0", 16, "C170C006"},             {"D0", 32, "C170C006C000C000"},
        {"V15", 16, "C12eC049"},            {"C200", 32, "C190C005C000C000"},
        {"D10Z1", 16, "E184c406"},          {"D10V15", 16, "D184fc06"},
        {"K5V1", 16, "D005c400"},           {"H1FZ2", 16, "E01fc900"},
        {"K5Z1", 32, "E005c400C000C000"},   {"M0", 16, "C200c002"},
        {"M10Z1", 16, "E20ac402"},          {"X17", 1, "C20fc000"},
        {"M7679", 1, "C2ffc034"},           {"K4M0", 16, "C200c102"},
        {"K4M0Z1", 16, "E200c502"},         {"K8X10", 32, "C208c200C000C000"},
        {"X0", 32, "C200c000C000C000"},     {"P10", 0, "C30aC000"},
        {"P10Z1", 0, "E30ac400"},           {"I10", 2, "C410C000C000C000"},
        {"I601", 2, "C401C006C000C000"},    {"I1000", 2, "C400C000C000C000"},
        {"E1.5", 32, "C000C200C0c0C03f"},   {"E1.5+2", 32, "C000C300C016C043"},
        {"E1.5+", 32, "C000C300C0c0C03f"},  {"E-2.5", 32, "C000C200C020C0c0"},
        {"E1.5-3", 32, "C0a6C39bC0c4C03a"}, {"E0", 32, "C000C200C000C000"},
        {"E1-50", 32, "C000C300C000C000"},
        {"AB", 19, "c541c542c520c520c520c520c520c520"},
        {"D0Z16", 16, nullptr},             {"V16", 16, nullptr},
        {"R0", 16, nullptr},                {"E1.5", 16, nullptr},
        {"E1+39", 32, nullptr},             {"E1.2.3", 32, nullptr},
        {"E1+2+3", 32, nullptr},            {"E", 32, nullptr},
        {"I1001", 2, nullptr},              {"D0", 1, nullptr},
        {"K4M", 16, nullptr},               {"K4M0Q1", 16, nullptr},
        {"KM0", 16, nullptr},               {"V0Z1", 16, nullptr},
        {"K4M0Z", 16, nullptr},             {"K4M0V16", 16, nullptr},
        {"D01234567890123", 16, nullptr},   {"5D", 16, nullptr},
    };
    for (const WordsCase& c : cases) {
        // A new text for each case, because EncodeOperand appends to what the text already holds.
        CodeText out;
        const bool encoded = EncodeOperand(c.text, c.kind, out);
        // Only the refusal is checked here; what a refused operand leaves in the text stays open.
        if (c.words == nullptr) {
            EXPECT_FALSE(encoded) << c.text << " kind " << c.kind;
        } else {
            EXPECT_TRUE(encoded) << c.text << " kind " << c.kind;
            EXPECT_EQ(std::string(out.View()), c.words) << c.text << " kind " << c.kind;
        }
    }
}

// Each pass asks for four words of four characters, so 30 passes ask for 480. The overflow
// expected at the end depends on kCapacity staying below that; a larger buffer needs more passes.
TEST(OperandWords, TextNeverGrowsPastItsBuffer) {
    CodeText out;
    CodeText counted(CodeText::kCountOnly);
    for (int i = 0; i < 30; ++i) {
        EncodeOperand("K1", 32, out);
        EncodeOperand("K1", 32, counted);
        // A text that only counts grows and overflows with the written one.
        EXPECT_EQ(counted.Length(), out.Length());
        EXPECT_EQ(counted.Overflowed(), out.Overflowed());
    }
    EXPECT_TRUE(out.Overflowed());
    EXPECT_LE(out.Length(), CodeText::kCapacity);
    // The counting text has a length but keeps no characters, so its view stays empty.
    EXPECT_TRUE(counted.View().empty());
}

// The tokens found in one pass and the letters found without a branch
// answer as the plain walks over the text: every token number, beyond the
// places kept too, and every letter of either case.
TEST(StatementText, TokensAndLettersAnswerAsTheWalks) {
    // Fifteen characters, one more than the longest operand that the row check accepts.
    const std::string longest(15, 'D');
    // The last text holds the neighbours of the letter ranges, @ and [ around A to Z and the
    // backtick and { around a to z, and two bytes with the high bit set. A letter test with a
    // wrong bound or a signed comparison would show here.
    const std::string statements[] = {
        "", ",", ",,", "LD", "LD,X0", "LD,,X0", "LD,X0,", "MOV,K5,D0", "SMOV,D0,K4,K2,D1,K1",
        "ADD,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9", ",,,,,,,,,,,", "LD," + longest, longest + ",X0",
        "LD,ABCDEFGHIJKLMN,X", "H1FZ2,HAZ,hA", "K4M0Z1,M8000,@[`{,\xc3\xa9",
    };
    std::vector<std::string> texts(std::begin(statements), std::end(statements));
    // Every length around the eight-character steps and the kept marks,
    // commas at varying places.
    for (size_t length = 1; length <= 140; ++length) {
        for (size_t step : {2u, 3u, 7u, 9u}) {
            std::string text(length, 'D');
            // The first comma moves with the length, so commas fall on different places within a
            // step. Length 8 with step 3 starts at 24 % 5 = 4 and gives "DDDD,DD,".
            for (size_t i = (length * step) % 5; i < length; i += step) {
                text[i] = ',';
            }
            texts.push_back(text);
        }
    }
    for (const std::string& statement : texts) {
        const korrib::StatementTokens tokens(statement);
        EXPECT_EQ(tokens.Commas(), korrib::CountCommas(statement)) << statement;
        // Runs from below the first token to beyond the last one of the short statements, so the
        // answers for absent tokens are compared too.
        for (int n = -1; n <= 14; ++n) {
            EXPECT_EQ(tokens.Token(n), korrib::GetStatementToken(n, statement)) << statement << " token " << n;
        }
        const korrib::OperandLetters letters(statement);
        int count = 0;
        for (size_t i = 0; i < statement.size(); ++i) {
            if (korrib::CountsAsLetter(statement, statement[i])) {
                // Only the first kMax positions are stored, but the count goes on past them. Code
                // that walks the positions must therefore stop at kMax as well as at count.
                if (count < korrib::OperandLetters::kMax) {
                    EXPECT_EQ(letters.position[count], i) << statement;
                }
                ++count;
            }
        }
        EXPECT_EQ(letters.count, count) << statement;
    }
}

} // namespace
