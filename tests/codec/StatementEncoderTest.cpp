/*
 * Statements are encoded through the library's exported calls and the hex text that comes back is
 * compared exactly. The table tests pass each case to ExpectEncodes, which also asks the counting
 * call and expects the same number from it. A positive result is the number of four-digit words, 0
 * means refused operands, -1 a statement that matches no instruction or label, and -2 no statement
 * or too long a name. The restricted set is a state of the library, so tests hold it in a scope,
 * and the last test calls the raw functions with its own buffers.
 */
#include "tests/codec/KorribLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using korribtest::KorribLibrary;
using korribtest::RestrictedSetScope;

struct EncodeCase {
    const char* statement;
    int result;
    const char* words;  // compared exactly, case included
};

// The test framework builds a new fixture for each test, so each one starts with its own library
// object.
class StatementEncoder : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so nothing is called through a library that
    // did not load.
    void SetUp() override { ASSERT_TRUE(korrib.Loaded()) << korrib.LastError(); }

    // Words are compared only for a positive result; a refused case gives its result alone and
    // leaves words empty in the table.
    void ExpectEncodes(const EncodeCase& c) const {
        const KorribLibrary::Encoded encoded = korrib.Encode(c.statement);
        EXPECT_EQ(encoded.result, c.result) << c.statement;
        if (c.result > 0) {
            EXPECT_EQ(encoded.words, c.words) << c.statement;
            // Guards the table as well as the encoder: with equal words, this fails if the case's
            // own result does not fit its text.
            EXPECT_EQ(encoded.words.size(), static_cast<size_t>(4 * c.result)) << c.statement;
        }
        // Runs for refusals too, so encoding and counting must agree on 0, -1 and -2 as well as on
        // lengths.
        EXPECT_EQ(korrib.GetInstSetNum(c.statement), c.result) << c.statement;
    }

    KorribLibrary korrib;
};

// A name of 14 characters is looked up and unknown (-1), one of 15 is turned away first (-2).
// Names are case-sensitive and end at a comma, so "ld,X0" and "LD X0" are unknown. Interrupt
// labels are packed by range: I301 keeps its hundreds and last digit as 31 behind 01, I30 keeps
// its tens digit behind 05, and I615 becomes 02 with 15 in binary, 0f.
TEST_F(StatementEncoder, DispatchAndLabels) {
    const EncodeCase cases[] = {
        {"", -2, ""},
        {"ABCDEFGHIJKLMNO", -2, ""},
        {"ABCDEFGHIJKLMN", -1, ""},
        {"XYZ,K1", -1, ""},
        {"TEXT,D0,D1,K1", -1, ""},
        {"LD X0", -1, ""},
        {"ld,X0", -1, ""},
        {",X0", -1, ""},
        {"P5", 2, "9000C005"},
        {"P0", 2, "9000C000"},
        {"P255", 2, "9000C0ff"},
        {"P256", 0, ""},
        {"P5,5", 0, ""},
        {"P-1", 0, ""},
        {"I5", 1, "0105"},
        {"I0", 1, "0100"},
        {"I10", 1, "0501"},
        {"I30", 1, "0503"},
        {"I60", 1, "0506"},
        {"I25", -1, ""},
        {"I70", -1, ""},
        {"I301", 1, "0131"},
        {"I599", 1, "0159"},
        {"I615", 1, "020f"},
        {"I799", 1, "0363"},
        {"I800", 1, "0400"},
        {"I950", -1, ""},
        {"I", 0, ""},
        {"Q5", -1, ""},
    };
    for (const EncodeCase& c : cases) {
        ExpectEncodes(c);
    }
}

// A plain contact adds the bit address to its opcode while the address fits twelve bits: M8255 is
// 0FFF in hex and gives 2fff. M8256 is 1000 and needs a second word, C000 plus the address, hence
// 9020 d000. M1536 lies at 1D00 and takes the long form too, although its number is smaller than
// 8000. The edge contacts such as LDP use two words even for X0.
TEST_F(StatementEncoder, StackControlAndContacts) {
    const EncodeCase cases[] = {
        {"NOP", 1, "0000"},         {"ANB", 1, "0800"},         {"ORB", 1, "0801"},
        {"MPS", 1, "0802"},         {"MRD", 1, "0803"},         {"MPP", 1, "0804"},
        {"INV", 1, "0805"},         {"JCS", 1, "0806"},         {"JCR", 1, "0807"},
        {"RET", 1, "9802"},         {"FEND", 1, "9FFE"},        {"END", 1, "9FFF"},
        {"SMCS", 1, "9F04"},        {"SMCR", 1, "9F05"},        {"NOP,", 0, ""},
        {"LD,X0", 1, "2000"},       {"LD,X17", 1, "200f"},      {"LD,X377", 1, "20ff"},
        {"LDI,Y0", 1, "3100"},      {"AND,M0", 1, "4200"},      {"ANI,S0", 1, "5800"},
        {"OR,T0", 1, "6c00"},       {"ORI,C255", 1, "7eff"},    {"LD,M8000", 1, "2f00"},
        {"LD,M8255", 1, "2fff"},    {"LD,M8256", 2, "9020d000"}, {"LD,S1024", 2, "9020d100"},
        {"LD,M1536", 2, "9020dd00"}, {"LD,M7679", 2, "9020f4ff"}, {"ORI,S4095", 2, "9070dcff"},
        {"LD,M8512", 0, ""},        {"LD,M7680", 0, ""},        {"LD,S4096", 0, ""},
        {"LD,X8", 0, ""},           {"LD,D0", 0, ""},           {"LD,M0Z1", 0, ""},
        {"LD,,X0", 0, ""},          {"LD,X0,", 0, ""},          {"LD", 0, ""},
        {"LDP,X0", 2, "9120c000"},  {"LDF,M8511", 2, "9130d0ff"}, {"ANDP,S0", 2, "9140c800"},
        {"ANDF,T5", 2, "9150cc05"}, {"ORP,C0", 2, "9160ce00"},  {"ORF,M1536", 2, "9170dd00"},
        {"LDP,M10Z1", 0, ""},
    };
    for (const EncodeCase& c : cases) {
        ExpectEncodes(c);
    }
}

// SET and RST leave only eleven bits for the address, since 1000 and 1800 are their bases: M1535
// at 07FF gives 17ff, but M8000 at 0F00 needs two words where LD and OUT need one. S takes the
// two-word form in OUT, SET and RST even at low numbers.
TEST_F(StatementEncoder, OutputsSetResetAndMasterControl) {
    // A timer or counter number goes into the opcode word and its set value follows. Up to C199
    // the value has 16 bits and the statement three words; from C200 it has 32 bits and the
    // statement five. That is why K100000 is taken by C200 and refused by C5. A set value is
    // required for T and C and refused for Y.
    const EncodeCase cases[] = {
        {"OUT,Y0", 1, "8100"},
        {"OUT,M0", 1, "8200"},
        {"OUT,M8255", 1, "8fff"},
        {"OUT,M1536", 2, "9080dd00"},
        {"OUT,M8256", 2, "9080d000"},
        {"OUT,S0", 2, "9808c800"},
        {"OUT,T5,K10", 3, "9C05C00aC000"},
        {"OUT,T255,D0", 3, "9CffC170C006"},
        {"OUT,T256,K1", 3, "9D00C001C000"},
        {"OUT,T511,H7FFF", 3, "9DffC0ffC17f"},
        {"OUT,C0,K10", 3, "9E00C00aC000"},
        {"OUT,C199,K32767", 3, "9Ec7C0ffC07f"},
        {"OUT,C200,K100000", 5, "9Ec8C0a0C086C001C000"},
        {"OUT,C255,D10", 5, "9EffC184C006C000C000"},
        {"OUT,T5,K40000", 0, ""},
        {"OUT,C5,K100000", 0, ""},
        {"OUT,T5", 0, ""},
        {"OUT,Y0,K1", 0, ""},
        {"OUT,T5,M0", 0, ""},
        {"OUT,T5,K4M0", 0, ""},
        {"OUT,T", 0, ""},
        {"OUT,T,K1", 0, ""},
        {"OUT,X0", 0, ""},
        {"OUT,D0", 0, ""},
        {"OUT,T00000000005,K1", 0, ""},
        {"OUTI,Y0", 2, "9090c100"},
        {"OUTI,M7679", 2, "9090f4ff"},
        {"OUTI,S0", 0, ""},
        {"OUTI,T5,K1", 0, ""},
        {"SET,Y0", 1, "1100"},
        {"SET,M1535", 1, "17ff"},
        {"SET,M1536", 2, "9010dd00"},
        {"SET,M8000", 2, "9010cf00"},
        {"SET,S5", 2, "9809c805"},
        {"SET,X0", 0, ""},
        {"RST,Y0", 1, "1900"},
        {"RST,M0", 1, "1a00"},
        {"RST,M8000", 2, "9018cf00"},
        {"RST,S5", 2, "980Ac805"},
        {"RST,T5", 2, "9F00cc05"},
        {"RST,C200", 2, "9F00cec8"},
        {"RST,D0", 3, "9F01C170C006"},
        {"RST,V0", 3, "9F01C1f2C048"},
        {"RST,Z15", 3, "9F01C12cC049"},
        {"RST,D0Z1", 0, ""},
        {"RST,X0", 0, ""},
        {"PLS,Y0", 2, "9180c100"},
        {"PLF,M0", 2, "91A0c200"},
        {"STL,S20", 2, "9800c814"},
        {"STL,M0", 0, ""},
        {"MC,N5,M0", 3, "9F02c005c200"},
        {"MC,N0,Y0", 3, "9F02c000c100"},
        {"MC,N8,M0", 0, ""},
        {"MC,N5,M0Z1", 0, ""},
        {"MCR,N7", 2, "9F03c007"},
        {"MCR,N8", 0, ""},
        {"MCR,N10", 0, ""},
    };
    for (const EncodeCase& c : cases) {
        ExpectEncodes(c);
    }
}

// The length follows from the operands: one opcode word, then two words for each 16-bit operand or
// four for each 32-bit one, so ADD has 1 + 3 * 2 = 7 and DADD 1 + 3 * 4 = 13. The D form adds 2 to
// the opcode and the P form 1000 in hex: INC is a060, DINCP b062.
TEST_F(StatementEncoder, AppliedInstructions) {
    // Constants are checked against limits and against each other: SFTR takes K5,K4 but not K4,K5,
    // and SORT refuses K7 where its third operand is K6. A register in the same place passes, as
    // D5 does in SORT, because its value is not known while encoding. Checks belong to the exact
    // mnemonic: ZRST takes D0 with M10, ZRSTP does not. ASC is split at blanks, with its text
    // between the first and the last one, so "AB CD" keeps its inner blank and is padded to eight
    // characters.
    const EncodeCase cases[] = {
        {"SRET", 1, "a008"},
        {"IRET", 1, "a00c"},
        {"EI", 1, "a010"},
        {"DI", 1, "a014"},
        {"WDTP", 1, "b01c"},
        {"NEXT", 1, "a024"},
        {"ANR", 1, "a0bc"},
        {"DANRP", 1, "b0be"},
        {"CJ,P10", 3, "a000C30aC000"},
        {"CALLP,P10Z1", 3, "b004E30ac400"},
        {"FOR,K5V1", 3, "a020D005c400"},
        {"INC,D10Z1", 3, "a060E184c406"},
        {"DINCP,D0", 5, "b062C170C006C000C000"},
        {"ADD,K4M0Z1,D0,D2", 7, "a050E200c502C170C006C174C006"},
        {"DADD,K100000,D0,D2", 13, "a052C0a0C086C001C000C170C006C000C000C174C006C000C000"},
        {"DEADD,E1.5,E1.5+2,D0", 13, "a1e2C000C200C0c0C03fC000C300C016C043C170C006C000C000"},
        {"DECMP,E1.5,D0,M0", 13, "a1baC000C200C0c0C03fC170C006C000C000C200c002C000C000"},
        {"DHSCS,K100,C235,I010", 13, "a0d6C064C000C000C000C11cC006C000C000C410C000C000C000"},
        {"DHSCS,K100,C235,I11", 0, ""},
        {"DHSCR,K100,C235,C235", 13, "a0daC064C000C000C000C11cC006C000C000C2ebC00eC000C000"},
        {"DHSCR,K100,C200,C200", 13, "a0daC064C000C000C000C190C005C000C000C2c8C00eC000C000"},
        {"DHSCR,K100,C235,C236", 0, ""},
        {"DHSCR,K100,C199,C199", 0, ""},
        {"DHSCR,K100,C235,Y0", 13, "a0daC064C000C000C000C11cC006C000C000C200c001C000C000"},
        {"MBUS,D0,K1,D2,K3,K4", 11, "a15cC170C006C001C000C174C006C003C000C004C000"},
        {"ZRST,D0,M10", 5, "a0a0C170C006C20ac002"},
        {"ZRSTP,D0,M10", 0, ""},
        {"ZRSTP,D0,D10", 5, "b0a0C170C006C184C006"},
        {"BMOV,D0,D10,D5", 7, "a03cC170C006C184C006C17aC006"},
        {"BMOV,D0,D10,K512", 7, "a03cC170C006C184C006C000C002"},
        {"BMOV,D0,D10,K513", 0, ""},
        {"ROR,D0,K16", 5, "a078C170C006C010C000"},
        {"ROR,D0,K17", 0, ""},
        {"DROR,D0,K32", 9, "a07aC170C006C000C000C020C000C000C000"},
        {"DROR,D0,K33", 0, ""},
        {"SFTR,X0,M0,K5,K4", 9, "a088C200c000C200c002C005C000C004C000"},
        {"SFTR,X0,M0,K4,K5", 0, ""},
        {"SFTR,X0,M0,K1025,K1", 0, ""},
        {"SER,D0,D1,D2,K257", 0, ""},
        {"SERP,D0,D1,D2,K999", 9, "b0f4C170C006C172C006C174C006C0e7C003"},
        {"SMOV,D0,K4,K2,D1,K1", 11, "a034C170C006C004C000C002C000C172C006C001C000"},
        {"SMOV,D0,K5,K2,D1,K1", 0, ""},
        {"ROTC,D0,K10,K10,M0", 9, "a110C170C006C00aC000C00aC000C200c002"},
        {"ROTC,D0,K10,K11,M0", 0, ""},
        {"SORT,D0,K32,K6,D100,K6", 11, "a114C170C006C020C000C006C000C138C007C006C000"},
        {"SORT,D0,K32,K6,D100,K7", 0, ""},
        {"SORT,D0,K32,K6,D100,D5", 11, "a114C170C006C020C000C006C000C138C007C17aC006"},
        {"TTMR,D0,K3", 0, ""},
        {"ASCI,D0,D1,H100", 7, "a148C170C006C172C006C000C101"},
        {"ASCI,D0,D1,H101", 0, ""},
        {"ASC AB CD D0", 11, "a130c541c542c520c543c544c520c520c520C170C006"},
        {"ASC ABCDEFGH T5", 11, "a130c541c542c543c544c545c546c547c548C10aC000"},
        {"ASC ABCDEFGHI D0", 0, ""},
        {"ASC  D0", 0, ""},
        {"ASC D0", 0, ""},
        {"ASC AB M0", 0, ""},
        {"ASC,AB,D0", 0, ""},
        {"MOV,K5", 0, ""},
        {"MOV,K5,D0,D1", 0, ""},
    };
    for (const EncodeCase& c : cases) {
        ExpectEncodes(c);
    }
}

// The short form puts the top four bits of a value into the opcode word and the other twelve
// behind it: K-1 is FFFF and gives 920f Cfff. A second operand adds 40 to the opcode. The last
// word names the contact and the comparison, 0C1A for LD= and 0C1B for LD<>. Double words are
// split in halves, low first: K70000 is 00011170, hence C170 and then C001.
TEST_F(StatementEncoder, ContactComparisons) {
    // V, indexed operands and bit groups use the a380 form instead. For single words both forms
    // have five words, so only the comparison of the text can tell them apart.
    const EncodeCase cases[] = {
        {"LD=,D0,K5", 5, "9210C6709240C0050C1A"},
        {"LD<>,D0,K5", 5, "9210C6709240C0050C1B"},
        {"AND>,D0,K5", 5, "9210C6709240C0050C2C"},
        {"OR<=,D0,K5", 5, "9210C6709240C0050C2F"},
        {"LD<,D0,K5", 5, "9210C6709240C0050C4A"},
        {"OR>=,C5,T3", 5, "9210C40a9250C0060C4F"},
        {"AND=,K-1,HFFFF", 5, "920fCfff924fEfff0C1C"},
        {"LD=,V15,K5", 5, "a380C12eC049C005C000"},
        {"LD=,D0Z1,K5", 5, "a380E170c406C005C000"},
        {"LD=,K4M0,K5", 5, "a380C200c102C005C000"},
        {"DLD=,D0,K70000", 9, "9210C6709230C6729241C1709260C0010C1A"},
        {"DOR>=,H12345678,C200", 9, "9205E6789221E2349250C5909270C5920C4F"},
        {"DLD=,D0Z1,K70000", 9, "a382E170c406C000C000C070C011C001C000"},
        {"LD=,D0,H5Z1", 0, ""},
        {"LD=,D0,K32768", 0, ""},
        {"LD=,R0,K5", 0, ""},
        {"LD=,D8512,K5", 0, ""},
        {"LD=,X0,K5", 0, ""},
    };
    for (const EncodeCase& c : cases) {
        ExpectEncodes(c);
    }
}

// A short move joins a source word pair and a target word pair behind one opcode, and DMOV does
// this once for each half: K70000 to D0 writes 1170 to C670 and 0001 to C672. The target of the
// first half is marked 9300, the last one 9380.
TEST_F(StatementEncoder, MoveFamily) {
    // K234 and C234 still take the short form, K235 and C235 the a030 form. K-1 and HFF are short
    // as well, so the choice is not a plain limit on the size of the value. Indexes, bit groups
    // and V lead to the long form too.
    const EncodeCase cases[] = {
        {"MOV,K5,D0", 5, "0EC49200C0059380C670"},
        {"MOV,K234,D0", 5, "0EC49200C0ea9380C670"},
        {"MOV,K235,D0", 5, "a030C0ebC000C170C006"},
        {"MOV,K300,D0", 5, "a030C02cC001C170C006"},
        {"MOV,K-1,D0", 5, "0EC4920fCfff9380C670"},
        {"MOV,H1F,D0", 5, "0EC49200E01f9380C670"},
        {"MOV,HFF,T0", 5, "0EC49200E0ff9380C000"},
        {"MOV,C234,D0", 5, "0EC49210C6189380C670"},
        {"MOV,C235,D0", 5, "a030C11cC006C170C006"},
        {"MOV,D0,K4Y0", 5, "a030C170C006C200c101"},
        {"MOV,D0,V0", 5, "a030C170C006C1f2C048"},
        {"MOVP,D0,D1", 5, "0FC49210C6709380C672"},
        {"DMOV,K70000,D0", 9, "0EC89201C1709300C6709200C0019380C672"},
        {"DMOVP,D0,D2", 9, "0FC89210C6709300C6749210C6729380C676"},
        {"DMOV,H12345678,D0", 9, "0EC89205E6789300C6709201E2349380C672"},
        {"DMOV,D0Z1,D2", 9, "a032E170c406C000C000C174C006C000C000"},
        {"MOV,R0,D0", 0, ""},
        {"MOV,K5,H5", 0, ""},
        {"MOV,K5,D8512", 0, ""},
    };
    for (const EncodeCase& c : cases) {
        ExpectEncodes(c);
    }
}

TEST_F(StatementEncoder, RestrictedSetRefusesTheJqxMnemonics) {
    const char* restricted[] = {
        "PLSY,K1,K2,Y0",     "DPLSY,K1,K2,Y0",      "PWM,K1,K2,Y0",        "PLSR,K1,K2,K3,Y0",
        "DPLSR,K1,K2,K3,Y0", "VRRD,K1,D0",          "VRRDP,K1,D0",         "VRSC,K1,D0",
        "VRSCP,K1,D0",       "EPSC,K1,K2,K3,D0",    "EPSCP,K1,K2,K3,D0",   "ZRN,K1,K2,X0,Y0",
        "DZRN,K1,K2,X0,Y0",  "PLSV,K1,Y0,M0",       "DPLSV,K1,Y0,M0",      "DRVI,K1,K2,Y0,M0",
        "DDRVI,K1,K2,Y0,M0", "DRVA,K1,K2,Y0,M0",    "DDRVA,K1,K2,Y0,M0",   "TCMP,K1,K2,K3,D0,M0",
        "TCMPP,K1,K2,K3,D0,M0", "TZCP,D0,D1,D2,M0", "TZCPP,D0,D1,D2,M0",   "TADD,D0,D1,D2",
        "TADDP,D0,D1,D2",    "TSUB,D0,D1,D2",       "TSUBP,D0,D1,D2",      "TRD,D0",
        "TRDP,D0",           "TWR,D0",              "TWRP,D0",             "DTLK,K1",
        "RMIO,K1",           "TEXTP,D0,D1,K1",      "TEXT,D0,D1,K1",
    };
    for (const char* statement : restricted) {
        // Cuts the mnemonic off at the first comma; each statement in the list needs one.
        const std::string mnemonic(statement, std::string(statement).find(','));
        // Encoded before the scope opens, to show that the restriction and not a bad operand
        // causes the refusal below.
        const int open = korrib.Encode(statement).result;
        // TEXT is unknown even in the open set, while TEXTP is known there.
        if (mnemonic == "TEXT") {
            EXPECT_EQ(open, -1) << statement;
        } else {
            EXPECT_GT(open, 0) << statement;
        }
        {
            // Uses 5 where the next test uses 1: any of these nonzero values must restrict the
            // set.
            RestrictedSetScope scope(korrib, 5);
            EXPECT_EQ(korrib.Encode(statement).result, -1) << statement;
            EXPECT_EQ(korrib.GetInstSetNum(statement), -1) << statement;
        }
    }
    // After the last scope the flag must read 0 again, or later calls would run restricted.
    EXPECT_EQ(korrib.GetJQXFlag(), 0);
}

// Accepted elements keep the words of the open set: T39 is 0C00 + 27 in hex and gives 2c27, and
// D511 is 2670, 0A6E in hex. C220 still takes a 32-bit set value and so five words. Instructions
// outside the restricted list, such as SRET, encode as before.
TEST_F(StatementEncoder, RestrictedSetNarrowsTheElementRanges) {
    RestrictedSetScope scope(korrib, 1);
    const EncodeCase cases[] = {
        {"LD,T39", 1, "2c27"},
        {"LD,T40", 0, ""},
        {"LD,T196", 1, "2cc4"},
        {"LD,C219", 0, ""},
        {"LD,S1024", 0, ""},
        {"LD,M1536", 0, ""},
        {"LD,M8000", 1, "2f00"},
        {"OUT,T195,K1", 0, ""},
        {"OUT,T256,K1", 0, ""},
        {"OUT,C100,K1", 0, ""},
        {"OUT,C220,K1", 5, "9EdcC001C000C000C000"},
        {"MOV,K1,D511", 5, "0EC49200C0019380Ca6e"},
        {"MOV,K1,D512", 0, ""},
        {"MOV,K1,D8000", 5, "0EC49200C0019384C4f0"},
        {"INC,D512", 0, ""},
        {"LD=,D512,K5", 0, ""},
        {"SRET", 1, "a008"},
    };
    for (const EncodeCase& c : cases) {
        ExpectEncodes(c);
    }
}

// The raw calls are used because the caller owns both buffers here, so the limits of reading and
// writing can be observed.
TEST_F(StatementEncoder, OverlongAndUnterminatedInputIsNeverReadPast) {
    // 100 characters and no terminating NUL within them.
    char statement[100];
    std::string text = "MOV,K5,D0";
    // Fills the array up to its last byte with zeros, which makes the last token D000... far too
    // long. The statement must be refused without a search for an end that is not there.
    text.resize(sizeof statement, '0');
    std::copy(text.begin(), text.end(), statement);
    char output[200];
    // The filler shows which bytes a call has written.
    std::fill(std::begin(output), std::end(output), '#');
    EXPECT_EQ(korrib.ParseBooleanStatement(statement, output), 0);
    // A refusal still leaves a terminated, empty text in the output.
    EXPECT_EQ(output[0], '\0');
    EXPECT_EQ(korrib.ParseBooleanStatement(nullptr, output), -2);
    EXPECT_EQ(korrib.GetInstSetNum(nullptr), -2);
    // Without an output buffer the call only counts, and returns the same 1 as for a written
    // LD,X0.
    EXPECT_EQ(korrib.ParseBooleanStatement("LD,X0", nullptr), 1);

    const std::string longest = "DADD,K100000,D0,D2";
    std::fill(std::begin(output), std::end(output), '#');
    ASSERT_EQ(korrib.ParseBooleanStatement(longest.c_str(), output), 13);
    // 13 words of four digits fill bytes 0 to 51, so the terminator stands at 52 and the filler at
    // 53 must survive.
    EXPECT_EQ(output[52], '\0');
    EXPECT_EQ(output[53], '#');
}

} // namespace
