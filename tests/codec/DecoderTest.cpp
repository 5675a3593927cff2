// CodeToBoolean through the library's export: the statement of one
// instruction's code words, and the failures of malformed or short input.

#include "tests/codec/KorribLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Decode allocates exactly this many bytes, and ClearsTheBufferItFills expects the decoder to
// write all of them. A smaller value here would let the decoder write past the end, and a larger
// one would leave bytes that it does not clear.
constexpr size_t kStatementBuffer = 100;

// Splits at white space and reads each token as hexadecimal, so "A030 C005" gives 0xA030 and
// 0xC005. std::stoul throws on a token that starts with no hex digit, and the cast keeps just the
// low 16 bits of a longer number.
std::vector<uint16_t> ParseWords(const std::string& text) {
    std::vector<uint16_t> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(static_cast<uint16_t>(std::stoul(word, nullptr, 16)));
    }
    return words;
}

// The nibble record of the words, exactly as long as they are, so that a read
// past them shows under the address sanitizer.
std::vector<unsigned char> NibbleRecord(const std::vector<uint16_t>& words) {
    std::vector<unsigned char> record;
    for (uint16_t word : words) {
        // Highest nibble first, one nibble to a byte: 0x9802 becomes 9, 8, 0, 2.
        for (int shift = 12; shift >= 0; shift -= 4) {
            record.push_back(static_cast<unsigned char>((word >> shift) & 0xF));
        }
    }
    return record;
}

// The export's return value with the buffer's text up to its first NUL. Tests check both, because
// a result of 0 can also come with an empty statement.
struct Decoded {
    int result;
    std::string statement;
};

// GoogleTest builds a new fixture for each test, so the library is bound afresh every time. A
// fatal failure in SetUp skips the test body, which is why Decode can call the pointer without a
// check.
class CodeToBooleanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_korrib.Loaded()) << m_korrib.LastError();
        ASSERT_NE(m_korrib.CodeToBoolean, nullptr);
    }

    // Decodes the words into a buffer of exactly the documented size.
    Decoded Decode(const std::string& words) const {
        const std::vector<unsigned char> record = NibbleRecord(ParseWords(words));
        auto buffer = std::make_unique<char[]>(kStatementBuffer);
        // The fill makes an untouched buffer visible: had the decoder written nothing, the
        // statement would come back as 100 'x' characters. An expected "" therefore proves that a
        // terminator was put at the front.
        std::fill_n(buffer.get(), kStatementBuffer, 'x');
        // The count is in words, not bytes, and a word takes four bytes of the record.
        const int result = m_korrib.CodeToBoolean(record.data(),
                                                  static_cast<int>(record.size() / 4),
                                                  buffer.get());
        // strnlen stops at the buffer's end, so a missing terminator gives a 100-character string
        // and a failed comparison instead of a read past the allocation.
        return {result, std::string(buffer.get(), strnlen(buffer.get(), kStatementBuffer))};
    }

    korribtest::KorribLibrary m_korrib;
};

struct Case {
    const char* words;
    const char* statement;
};

// The low bits number the element within its range, and X counts in octal: 200F is 15, so X017.
// SET and RST of Y000 differ by 0x0800. An applied instruction's number is its low twelve bits
// divided by four: A0BC gives 188 / 4 = 47. Adding 2 gives the 32-bit form and 0x1000 the P form.
// Different words can share a text, as 9FFE and A018 both read FEND.
TEST_F(CodeToBooleanTest, DecodesOneWordStatements) {
    const Case cases[] = {
        {"0000", "NOP"},
        {"0105", "I005"},
        {"0131", "I301"},
        {"020F", "I615"},
        {"0463", "I899"},
        {"0501", "I010"},
        {"0503", "I030"},
        {"0800", "ANB"},
        {"0802", "MPS"},
        {"0805", "INV"},
        {"0807", "JCR"},
        {"2000", "LD X000"},
        {"200F", "LD X017"},
        {"20FF", "LD X377"},
        {"2F00", "LD M8000"},
        {"3100", "LDI Y000"},
        {"4200", "AND M0"},
        {"5800", "ANI S0"},
        {"6C05", "OR T5"},
        {"7EFF", "ORI C255"},
        {"1100", "SET Y000"},
        {"17FF", "SET M1535"},
        {"1900", "RST Y000"},
        {"8100", "OUT Y000"},
        {"8F00", "OUT M8000"},
        {"9802", "RET"},
        {"9FFE", "FEND"},
        {"9FFF", "END"},
        {"9F04", "SMCS"},
        {"9F05", "SMCR"},
        {"A008", "SRET"},
        {"A018", "FEND"},
        {"A0BC", "ANR"},
        {"B0BC", "ANRP"},
        // The 32-bit form of F47, so that a program read back can be written again.
        {"A0BE", "DANR"},
        {"B0BE", "DANRP"},
        {"A168", "NULL"},
        {"B3E8", "NULLP"},
    };
    for (const Case& c : cases) {
        // The words are streamed into each message to name the failing row, and EXPECT lets the
        // remaining rows run.
        const Decoded decoded = Decode(c.words);
        EXPECT_EQ(decoded.result, 0) << c.words;
        EXPECT_EQ(decoded.statement, c.statement) << c.words;
    }
}

// The second word carries the bit address above 0xC000. DD00 gives 0x1D00, which is M1536, and
// F4FF gives 0x34FF, which lies 6143 further on, at M7679. Set values and registers come low byte
// first, one byte to a word: C0A0 C086 C001 C000 is 0x000186A0, or K100000. C200 takes four such
// words where T5 takes two, because its set value is 32 bits wide.
TEST_F(CodeToBooleanTest, DecodesBitFormsOutputsAndControl) {
    const Case cases[] = {
        {"9020 D000", "LD M8256"},
        {"9020 D100", "LD S1024"},
        {"9070 F4FF", "ORI M7679"},
        {"9080 DD00", "OUT M1536"},
        {"9090 C100", "OUTI Y000"},
        {"9010 CF00", "SET M8000"},
        {"9018 DD00", "RST M1536"},
        {"9000 C005", "P5"},
        {"9120 C000", "LDP X000"},
        {"9121 C000", "LDP X000"},
        {"9171 C200", "ORF M0"},
        {"9180 C100", "PLS Y000"},
        {"91A0 C100", "PLF Y000"},
        {"9800 C800", "STL S0"},
        {"9808 D100", "OUT S1024"},
        {"9809 C800", "SET S0"},
        {"980A C800", "RST S0"},
        {"9F00 CC05", "RST T5"},
        {"9C05 C00A C000", "OUT T5 K10"},
        {"9DFF C170 C006", "OUT T511 D0"},
        {"9E05 C064 C000", "OUT C5 K100"},
        {"9EC8 C0A0 C086 C001 C000", "OUT C200 K100000"},
        {"9F01 C170 C006", "RST D0"},
        {"9F02 C005 C200", "MC N5 M0"},
        {"9F03 C007", "MCR N7"},
    };
    for (const Case& c : cases) {
        const Decoded decoded = Decode(c.words);
        EXPECT_EQ(decoded.result, 0) << c.words;
        EXPECT_EQ(decoded.statement, c.statement) << c.words;
    }
}

// A 16-bit operand takes two words and a 32-bit one four, low byte first. Registers are byte
// addresses, two bytes each: D0 is 0x0670, so D10 is 0x0670 + 20 = 0x0684, sent as C184 C006. A
// leading D instead of C marks a V index and E a Z index. The index number is spread over the
// second word: FC00 holds 0x3C, and 0x3C / 4 = 15, hence P10V15. ASC carries one character per
// word and pads to eight, so "AB" is followed by six blanks and the separator.
TEST_F(CodeToBooleanTest, DecodesAppliedInstructionsAndOperandKinds) {
    const Case cases[] = {
        {"A030 C0FF C0FF C170 C006", "MOV K-1 D0"},
        {"A030 C02C C001 C170 C006", "MOV K300 D0"},
        {"A020 D005 C400", "FOR K5V1"},
        {"A020 D0FF C4FF", "FOR K-1V1"},  // signed, as the encoder takes it
        {"A020 C0FF C0FF", "FOR K-1"},
        {"A020 C01F C100", "FOR H1F"},
        {"A020 E0FF C5FF", "FOR HFFFFZ1"},
        {"A000 C30A C000", "CJ P10"},
        {"A000 D30A FC00", "CJ P10V15"},
        {"A030 C005 C000 E184 C406", "MOV K5 D10Z1"},
        {"A030 C100 C000 C170 C006", "MOV T0 D0"},
        {"A030 C1FE C003 C170 C006", "MOV T511 D0"},
        {"A030 C100 C004 C170 C006", "MOV C0 D0"},
        {"A030 C190 C005 C170 C006", "MOV C200 D0"},
        {"A030 C1EE C048 C170 C006", "MOV D8511 D0"},
        {"A030 C1F0 C048 C1F2 C048", "MOV Z0 V0"},
        {"A030 C12C C049 C170 C006", "MOV Z15 D0"},
        {"A030 C200 C102 C170 C006", "MOV K4M0 D0"},
        {"A030 E200 C502 C170 C006", "MOV K4M0Z1 D0"},
        {"B030 C200 C002 C170 C006", "MOVP M0 D0"},
        {"A032 C0A0 C086 C001 C000 C170 C006 C000 C000", "DMOV K100000 D0"},
        {"A032 C0FF C0FF C0FF C0FF C170 C006 C000 C000", "DMOV K-1 D0"},
        {"A032 E005 C400 C000 C000 C170 C006 C000 C000", "DMOV K5Z1 D0"},
        {"A032 C0FF C1FF C0FF C0FF C170 C006 C000 C000", "DMOV HFFFFFFFF D0"},
        {"A03C C170 C006 C184 C006 C17A C006", "BMOV D0 D10 D5"},
        {"A0A0 C170 C006 C20A C002", "ZRST D0 M10"},
        {"A0DA C064 C000 C000 C000 C11C C006 C000 C000 C2EB C00E C000 C000",
         "DHSCR K100 C235 C235"},
        {"A0D6 C064 C000 C000 C000 C11C C006 C000 C000 C410 C000 C000 C000",
         "DHSCS K100 C235 I010"},
        {"A380 E170 C406 C005 C000", "LD= D0Z1 K5"},
        {"A130 C541 C542 C520 C520 C520 C520 C520 C520 C170 C006", "ASC AB       D0"},
        {"B300 C170 C006 C170 C006 C001 C000", "TEXTP D0 D0 K1"},
    };
    for (const Case& c : cases) {
        const Decoded decoded = Decode(c.words);
        EXPECT_EQ(decoded.result, 0) << c.words;
        EXPECT_EQ(decoded.statement, c.statement) << c.words;
    }
}

// A real is an IEEE single sent low byte first: 00 00 C0 3F is 0x3FC00000, or 1.5. The second word
// also records the notation, C2 for fixed and C3 for exponent. That is why 0x43160000 reads as
// E150 in one row and E1.5+2 in another, and why a zero exponent still leaves the sign in "E1.5+".
TEST_F(CodeToBooleanTest, DecodesRealsInTheNotationTheyWereWrittenIn) {
    // DEMOV with the real as source and D0 as destination.
    const std::string first = "A1C2 ";
    // D0 fills four words because DEMOV is a 32-bit instruction; the last two carry no address
    // bits.
    const std::string destination = " C170 C006 C000 C000";
    const Case cases[] = {
        {"C000 C200 C0C0 C03F", "E1.5"},
        {"C000 C200 C016 C043", "E150"},
        {"C000 C200 C000 C03F", "E0.5"},
        {"C000 C200 C000 C000", "E0"},
        {"C000 C200 C020 C0C0", "E-2.5"},
        {"C038 C2B4 C096 C049", "E1234567"},
        {"C0CC C2BC C08C C02B", "E0"},  // 1e-12: longer than an operand, rounded at the tenth decimal
        // The shortest text of the same value: 0.7 is held as 0.69999998.
        {"C033 C233 C033 C03F", "E0.7"},
        {"C066 C266 C066 C0BF", "E-0.9"},
        {"C0DE C2D6 C0FC C03D", "E0.1234567"},
        {"C040 C220 C04F C037", "E0.00001234567"},
        {"C0A6 C39B C0C4 C03A", "E1.5-3"},
        {"C000 C300 C016 C043", "E1.5+2"},
        {"C000 C340 C09C C046", "E2.0+4"},
        {"C000 C300 C0C0 C03F", "E1.5+"},
        {"C000 C300 C020 C0C0", "E-2.5+"},
    };
    for (const Case& c : cases) {
        const Decoded decoded = Decode(first + c.words + destination);
        EXPECT_EQ(decoded.result, 0) << c.words;
        EXPECT_EQ(decoded.statement, std::string("DEMOV ") + c.statement + " D0") << c.words;
    }
}

// Operands come as pairs of a role word and a value word. The value word holds twelve bits and the
// role word's last nibble the top four: 9241 C170 is 0x1170, and with the high half 9260 C001 it
// makes 0x11170, or K70000. In the closing 0Cxx word the third nibble picks the relation, 1 for =,
// 2 for > and 4 for <. The last nibble picks the contact, A for LD, C for AND and E for OR, and
// one more inverts the relation. So 4F is OR with "not less", written OR>=.
TEST_F(CodeToBooleanTest, DecodesShortFormsOfComparisonsAndMove) {
    const Case cases[] = {
        {"9210 C670 9240 C005 0C1A", "LD= D0 K5"},
        {"9210 C40A 9250 C006 0C4F", "OR>= C5 T3"},
        {"920F CFFF 9240 C005 0C2D", "AND<= K-1 K5"},
        {"920F EFFF 9254 C8F0 0C1B", "LD<> HFFFF Z0"},
        {"9210 C670 9230 C672 9241 C170 9260 C001 0C1A", "DLD= D0 K70000"},
        {"920F CFFF 922F CFFF 9250 C670 9270 C672 0C2E", "DOR> K-1 D0"},
        {"0EC4 9200 C005 9380 C670", "MOV K5 D0"},
        {"0FC4 9210 C670 9380 C672", "MOVP D0 D1"},
        {"0FC5 9200 E01F 9380 C670", "MOVP H1F D0"},
        {"0EC8 9201 C170 9300 C670 9200 C001 9380 C672", "DMOV K70000 D0"},
        {"0FC8 9210 C670 9300 C674 9210 C672 9380 C676", "DMOVP D0 D2"},
        {"0FC9 920F CFFF 9300 C670 920F CFFF 9380 C672", "DMOVP K-1 D0"},
    };
    for (const Case& c : cases) {
        const Decoded decoded = Decode(c.words);
        EXPECT_EQ(decoded.result, 0) << c.words;
        EXPECT_EQ(decoded.statement, c.statement) << c.words;
    }
}

// A row of words that must be refused. The result is the exact code expected, and why appears in
// the message of a failed check.
struct Failure {
    const char* words;
    int result;
    const char* why;
};

// Both failure codes are pinned, since callers can tell them apart. The boundary is finer than it
// looks: 2000 with one extra word gives -2, with two extra words -1. Several rows sit just past a
// limit: 0264 holds 0x64 = 100 where 99 is the highest, A3EC is 0x3EC / 4 = 251, one above the
// NULLP row's 250, and C080 C07F completes 0x7F800000, which is infinity.
TEST_F(CodeToBooleanTest, RefusesWordsThatFitNoForm) {
    const Failure cases[] = {
        {"8800", -1, "S0 has no one-word output"},
        {"8EFF", -1, "nor C255"},
        {"A3EC", -2, "F251"},
        {"C000", -2, "a continuation word first"},
        {"F123", -2, "a continuation word first"},
        {"0600", -2, "a zero word of no form"},
        {"0509", -2, "an interrupt word out of range"},
        {"0810", -2, "a stack word out of range"},
        {"0264", -1, "I6 with a byte above 99"},
        {"010A", -1, "interrupt units above 9"},
        {"9022 C000", -1, "outside the two-word bit table"},
        {"9100 C000", -1, "outside the two-word bit table"},
        {"9020 4000", -1, "an address word that is no continuation"},
        {"90F0 C000", -1, "outside the two-word bit table"},
        {"9020 F500", -1, "a bit address without an element"},
        {"9900 C000", -2, "no family of 9 words"},
        {"9F06 C000", -2, "no word of the special forms"},
        {"9F02 C008 C200", -1, "nesting level above 7"},
        {"2000 C000", -2, "two words of a one-word contact"},
        {"2000 C000 C000", -1, "three words of a one-word contact"},
        {"0C1A C000 C000", -1, "a zero word that is no MOV short form"},
        {"9210 C670 9240 C005 0C3A", -2, "relation 3"},
        {"9210 C670 9240 C005 0C19", -2, "position 9"},
        {"9210 C670 9240 C005", -1, "no comparison word"},
        {"9210 C670 9240 C005 9250 C000 0C1A", -1, "three pairs"},
        {"9240 C670 9210 C005 0C1A", -1, "operand roles swapped"},
        {"9210 C670 9240 0005 0C1A", -1, "a pair without its value word"},
        {"9210 C670 9240 D005 0C1A", -1, "a constant pair neither C nor E"},
        {"0EC4 9200 C005 9300 C670", -1, "a 32-bit destination role in MOV"},
        {"0EC8 9201 C170 9300 C670 9210 C001 9380 C672", -1, "halves of two kinds"},
        {"A030 C5FF C0FF C170 C006", -1, "a character outside ASC"},
        {"A030 C7FF C0FF C170 C006", -1, "operand class 7"},
        {"A030 F0FF C0FF C170 C006", -1, "index marker F"},
        {"A030 C1FF C0FF C170 C006", -1, "a register address without a name"},
        {"A020 C000 C200", -1, "a real in a 16-bit operand"},
        {"A030 C200 C302 C170 C006", -1, "a bit group of 12"},
        {"A020 C2FF C03F", -1, "a bit address without an element"},
        {"A022 E000 C200 C000 C000", -1, "an indexed real"},
        {"A1C2 C000 C200 C080 C07F C170 C006 C000 C000", -1, "an infinite real"},
        {"A1C2 C000 C2C0 C0FF C07F C170 C006 C000 C000", -1, "not a number"},
        {"A130 C500 C542 C520 C520 C520 C520 C520 C520 C170 C006", -1, "a NUL character"},
        {"A130 C141 C542 C520 C520 C520 C520 C520 C520 C170 C006", -1, "a text word of class 1"},
    };
    for (const Failure& c : cases) {
        const Decoded decoded = Decode(c.words);
        EXPECT_EQ(decoded.result, c.result) << c.words << ": " << c.why;
        // The buffer held 'x' before the call, so an empty statement shows that a refusal also
        // clears the text and leaves no half-built statement.
        EXPECT_EQ(decoded.statement, "") << c.words;
    }
}

// Each row starts like a form the decoder knows and stops early. The record ends with its last
// word, so the decoder must compare the count before it fetches a word. OUT C200 needs four words
// of set value, for instance, and two of them are refused.
TEST_F(CodeToBooleanTest, ReadsNoWordPastTheCountGiven) {
    const Failure cases[] = {
        {"A030", -1, "MOV without operands"},
        {"A030 C0FF C0FF C170", -1, "MOV without its last word"},
        {"A020 C005", -1, "FOR with half an operand"},
        {"A032 C0A0 C086 C001 C000 C170 C006", -1, "a 32-bit operand cut short"},
        {"A0DA C064 C000 C000 C000 C11C C006 C000 C000", -1, "DHSCR without its third operand"},
        {"A030 C0FF 20FF C170 C006", -1, "an operand word that is no continuation"},
        {"9C05 C00A", -1, "OUT T without its set value"},
        {"9EC8 C0A0 C086", -1, "OUT C200 with a 16-bit set value"},
        {"9F02 C005", -1, "MC without its element"},
        {"9F01 C170", -1, "RST of a register cut short"},
        {"0EC4 9200 C005 9380", -1, "MOV short form cut short"},
        {"0EC8 9201 C170 9300 C670 9200 C001", -1, "DMOV short form cut short"},
        {"9210 C670 9240", -1, "comparison cut short"},
        {"A130 C541 C542 C520 C520 C520 C520 C520", -1, "ASC cut in its text"},
    };
    for (const Failure& c : cases) {
        const Decoded decoded = Decode(c.words);
        EXPECT_EQ(decoded.result, c.result) << c.words << ": " << c.why;
        EXPECT_EQ(decoded.statement, "") << c.words;
    }
}

// These single words count as decoded, with result 0, although no statement comes out. The same
// 9C05 followed by one word gives -1. Code that uses the decoder must therefore test for an empty
// text as well as for a negative result.
TEST_F(CodeToBooleanTest, OneWordOfTheNineFamilyOutsideItsTableWritesNothing) {
    for (const char* words : {"9000", "9C05", "9F01"}) {
        const Decoded decoded = Decode(words);
        EXPECT_EQ(decoded.result, 0) << words;
        EXPECT_EQ(decoded.statement, "") << words;
    }
}

TEST_F(CodeToBooleanTest, WordCountBelowOneWritesNothing) {
    // The word 2000 is valid and reads LD X000, so nothing but the count can keep the statement
    // from being written.
    const unsigned char record[4] = {2, 0, 0, 0};
    for (int count : {0, -1, -100}) {
        char buffer[kStatementBuffer];
        std::fill_n(buffer, kStatementBuffer, 'x');
        EXPECT_EQ(m_korrib.CodeToBoolean(record, count, buffer), 0) << count;
        // The buffer has no terminator here, so the string is built with an explicit length. Every
        // byte must still be 'x': with a count below one the buffer is not even cleared, unlike in
        // the refusals above.
        EXPECT_EQ(std::string(buffer, kStatementBuffer), std::string(kStatementBuffer, 'x'));
    }
}

TEST_F(CodeToBooleanTest, ClearsTheBufferItFills) {
    const unsigned char record[4] = {2, 0, 0, 0};
    char buffer[kStatementBuffer];
    std::fill_n(buffer, kStatementBuffer, 'x');
    ASSERT_EQ(m_korrib.CodeToBoolean(record, 1, buffer), 0);
    // "LD X000" is 7 characters, so the other 93 bytes must be NUL. The explicit length makes the
    // comparison go on past the first terminator.
    EXPECT_EQ(std::string(buffer, kStatementBuffer),
              "LD X000" + std::string(kStatementBuffer - 7, '\0'));
}

TEST_F(CodeToBooleanTest, RefusesRecordsBeyondTheirForm) {
    // More words than the 256-nibble record holds.
    std::vector<unsigned char> record(4 * 65, 0);
    // The record looks like an applied instruction, A000 followed by 64 continuation words C000.
    // Its 65 words make 260 nibbles, four more than fit.
    record[0] = 0xA;
    for (size_t i = 4; i < record.size(); i += 4) {
        record[i] = 0xC;
    }
    char buffer[kStatementBuffer];
    EXPECT_EQ(m_korrib.CodeToBoolean(record.data(), 65, buffer), -1);

    // A byte that is no nibble.
    const unsigned char notNibbles[4] = {2, 0, 0, 0x10};
    EXPECT_EQ(m_korrib.CodeToBoolean(notNibbles, 1, buffer), -1);
    EXPECT_EQ(buffer[0], '\0');
}

// Statement length is checked as the text is assembled from values, so a record of valid operands
// can still fail.
TEST_F(CodeToBooleanTest, KeepsTheStatementWithinItsBuffer) {
    // The largest real takes 40 characters in fixed notation.
    const std::string maxReal = " C0FF C2FF C07F C07F";
    // The words hold 0x7F7FFFFF, the largest finite single. The expected text has the letter E and
    // 39 digits: six significant ones, then 33 zeros.
    const std::string largest = "E340282" + std::string(33, '0');

    // DECMP with two of them and M0: 90 characters, which fit.
    const Decoded fits = Decode("A1BA" + maxReal + maxReal + " C200 C002 C000 C000");
    EXPECT_EQ(fits.result, 0);
    EXPECT_EQ(fits.statement, "DECMP " + largest + " " + largest + " M0");

    // DEZCP with three of them does not.
    const Decoded tooLong = Decode("A1BE" + maxReal + maxReal + maxReal + " C200 C002 C000 C000");
    EXPECT_EQ(tooLong.result, -1);
    EXPECT_EQ(tooLong.statement, "");
}

} // namespace
