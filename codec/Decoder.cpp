/*
 * Turns the words of one instruction back into statement text, and separately measures how many
 * words an instruction takes. The nibbles of a record are packed into 16-bit words, and Decode
 * picks a decoder from the word count and the first word. Most decoders pull the words after the
 * first from a WordReader and append names and operands to one StatementText as they go; the
 * compact comparisons and moves index their words directly, because those mix in words that do not
 * count as continuations. A decoder may stop with half a statement written, since the text reaches
 * the caller's buffer only after success without overflow.
 */
#include "codec/Decoder.h"

#include "codec/OperandText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace korrib {
namespace {

// ---------------------------------------------------------------------------
// Applied instructions by function number: the name, the name of the 32-bit
// form and the operand count. A number without an instruction, and a form
// that does not exist, decode as "NULL".

constexpr std::string_view kNull = "NULL";
// ASC needs its own number here because its first four table operands are pairs of characters,
// which AppendOperand would refuse as an unknown class.
constexpr uint32_t kAscFunction = 76;
constexpr int kAscTextGroups = 4;  // eight characters, two a group

// A default row has no operands, so a number missing from the table takes nothing after its first
// word and gives the bare text NULL. A row that lacks just one of its two forms keeps its operand
// count, so the operands still follow the NULL.
struct AppRow {
    std::string_view name = kNull;
    std::string_view name32 = kNull;
    // Counts operands, not words: each takes two words, or four when the 32-bit flag is set.
    uint8_t operands = 0;
};

// One instruction as listed below, with empty names for missing forms; kAppRows turns these into
// rows that can be looked up by number.
struct AppEntry {
    uint16_t function;
    std::string_view name;    // empty: no 16-bit form
    std::string_view name32;  // empty: no 32-bit form
    uint8_t operands;
};

// The order of the entries does not matter, as each is placed by its function number. A number
// listed twice would keep the later entry, and operand counts must match what the words hold, or
// DecodeApplied stops too early or fails for want of words.
constexpr AppEntry kAppEntries[] = {
    {0, "CJ", "", 1},          {1, "CALL", "", 1},        {2, "SRET", "", 0},
    {3, "IRET", "", 0},        {4, "EI", "", 0},          {5, "DI", "", 0},
    {6, "FEND", "", 0},        {7, "WDT", "", 0},         {8, "FOR", "", 1},
    {9, "NEXT", "", 0},        {10, "CMP", "DCMP", 3},    {11, "ZCP", "DZCP", 4},
    {12, "MOV", "DMOV", 2},    {13, "SMOV", "", 5},       {14, "CML", "DCML", 2},
    {15, "BMOV", "", 3},       {16, "FMOV", "DFMOV", 3},  {17, "XCH", "DXCH", 2},
    {18, "BCD", "DBCD", 2},    {19, "BIN", "DBIN", 2},    {20, "ADD", "DADD", 3},
    {21, "SUB", "DSUB", 3},    {22, "MUL", "DMUL", 3},    {23, "DIV", "DDIV", 3},
    {24, "INC", "DINC", 1},    {25, "DEC", "DDEC", 1},    {26, "WAND", "DAND", 3},
    {27, "WOR", "DOR", 3},     {28, "WXOR", "DXOR", 3},   {29, "NEG", "DNEG", 1},
    {30, "ROR", "DROR", 2},    {31, "ROL", "DROL", 2},    {32, "RCR", "DRCR", 2},
    {33, "RCL", "DRCL", 2},    {34, "SFTR", "", 4},       {35, "SFTL", "", 4},
    {36, "WSFR", "", 4},       {37, "WSFL", "", 4},       {38, "SFWR", "", 3},
    {39, "SFRD", "", 3},       {40, "ZRST", "", 2},       {41, "DECO", "", 3},
    {42, "ENCO", "", 3},       {43, "SUM", "DSUM", 2},    {44, "BON", "DBON", 3},
    {45, "MEAN", "DMEAN", 3},  {46, "ANS", "", 3},
    // The 32-bit form is named so that a program read back can be written again.
    {47, "ANR", "DANR", 0},
    {48, "SQR", "DSQR", 2},    {49, "FLT", "DFLT", 2},    {50, "REF", "", 2},
    {51, "REFF", "", 1},       {52, "MTR", "", 4},        {53, "", "DHSCS", 3},
    {54, "", "DHSCR", 3},      {55, "", "DHSZ", 4},       {56, "SPD", "", 3},
    {57, "PLSY", "DPLSY", 3},  {58, "PWM", "", 3},        {59, "PLSR", "DPLSR", 4},
    {60, "IST", "", 3},        {61, "SER", "DSER", 4},    {62, "ABSD", "DABSD", 4},
    {63, "INCD", "", 4},       {64, "TTMR", "", 2},       {65, "STMR", "", 3},
    {66, "ALT", "", 1},        {67, "RAMP", "", 4},       {68, "ROTC", "", 4},
    {69, "SORT", "", 5},       {70, "TKY", "DTKY", 3},    {71, "HKY", "DHKY", 4},
    {72, "DSW", "", 4},        {73, "SEGD", "", 2},       {74, "SEGL", "", 3},
    {75, "ARWS", "", 4},       {76, "ASC", "", 5},        {77, "PR", "", 2},
    {78, "FROM", "DFROM", 4},  {79, "TO", "DTO", 4},      {80, "RS", "", 5},
    {81, "PRUN", "DPRUN", 2},  {82, "ASCI", "", 3},       {83, "HEX", "", 3},
    {84, "CCD", "", 3},        {85, "VRRD", "", 2},       {86, "VRSC", "", 2},
    {87, "MBUS", "", 5},       {88, "PID", "", 4},        {89, "EPSC", "", 4},
    {110, "", "DECMP", 3},     {111, "", "DEZCP", 4},     {112, "", "DEMOV", 2},
    {116, "", "DESTR", 3},     {117, "", "DEVAL", 2},     {118, "", "DEBCD", 2},
    {119, "", "DEBIN", 2},     {120, "", "DEADD", 3},     {121, "", "DESUB", 3},
    {122, "", "DEMUL", 3},     {123, "", "DEDIV", 3},     {124, "", "DEXP", 2},
    {125, "", "DLOGE", 2},     {126, "", "DLOG10", 2},    {127, "", "DESQR", 2},
    {128, "", "DENEG", 1},     {129, "INT", "DINT", 2},   {130, "", "DSIN", 2},
    {131, "", "DCOS", 2},      {132, "", "DTAN", 2},      {133, "", "DASIN", 2},
    {134, "", "DACOS", 2},     {135, "", "DATAN", 2},     {136, "", "DRAD", 2},
    {137, "", "DDEG", 2},      {147, "SWAP", "DSWAP", 1}, {150, "", "DSZR", 4},
    {151, "DVIT", "DDVIT", 4}, {155, "PG", "", 1},        {156, "ZRN", "DZRN", 4},
    {157, "PLSV", "DPLSV", 3}, {158, "DRVI", "DDRVI", 4}, {159, "DRVA", "DDRVA", 4},
    {160, "TCMP", "", 5},      {161, "TZCP", "", 4},      {162, "TADD", "", 3},
    {163, "TSUB", "", 3},      {164, "HTOS", "DHTOS", 2}, {165, "STOH", "DSTOH", 2},
    {166, "TRD", "", 1},       {167, "TWR", "", 1},       {169, "HOUR", "DHOUR", 3},
    {170, "GRY", "DGRY", 2},   {171, "GBIN", "DGBIN", 2}, {176, "RD3A", "", 3},
    {177, "WR3A", "", 3},      {188, "CRC", "", 3},       {190, "DTLK", "", 1},
    {191, "RMIO", "", 1},
    // The pulse form TEXTP is this row with the pulse flag.
    {192, "TEXT", "", 3},
    {193, "DTLK2", "", 3},
    // Contact comparisons in their general form.
    {224, "LD=", "DLD=", 2},   {225, "LD>", "DLD>", 2},   {226, "LD<", "DLD<", 2},
    {228, "LD<>", "DLD<>", 2}, {229, "LD<=", "DLD<=", 2}, {230, "LD>=", "DLD>=", 2},
    {232, "AND=", "DAND=", 2}, {233, "AND>", "DAND>", 2}, {234, "AND<", "DAND<", 2},
    {236, "AND<>", "DAND<>", 2}, {237, "AND<=", "DAND<=", 2}, {238, "AND>=", "DAND>=", 2},
    {240, "OR=", "DOR=", 2},   {241, "OR>", "DOR>", 2},   {242, "OR<", "DOR<", 2},
    {244, "OR<>", "DOR<>", 2}, {245, "OR<=", "DOR<=", 2}, {246, "OR>=", "DOR>=", 2},
};

// The sparse list spread into an array indexed by function number, so a lookup is one bounds check
// and one index. It is built at compile time, where an entry numbered past the end is a compile
// error; a larger number needs a larger array.
constexpr auto kAppRows = [] {
    std::array<AppRow, 251> rows{};
    for (const AppEntry& e : kAppEntries) {
        // Empty names become NULL here, so DecodeApplied can append either name without testing
        // whether the form exists.
        rows[e.function] = {e.name.empty() ? kNull : e.name,
                            e.name32.empty() ? kNull : e.name32, e.operands};
    }
    return rows;
}();

// The order is part of the encoding: a one-word contact has its index plus 2 as top nibble (0x2 LD
// to 0x7 ORI), and the two-word forms 0x9020 to 0x9070 carry the same number in their third
// nibble.
constexpr std::string_view kContactNames[] = {"LD", "LDI", "AND", "ANI", "OR", "ORI"};
// Indexed like kContactNames by the third nibble less 2: 0x9120 gives LDP, 0x9130 LDF, 0x9170 ORF.
constexpr std::string_view kEdgeContactNames[] = {"LDP", "LDF", "ANDP", "ANDF", "ORP", "ORF"};
// Indexed by the last nibble of 0x0800 to 0x0807.
constexpr std::string_view kStackNames[] = {"ANB", "ORB", "MPS", "MRD",
                                            "MPP", "INV", "JCS", "JCR"};

// ---------------------------------------------------------------------------
// The statement text, held to what the caller's buffer takes: an append that
// does not fit marks the text as overflowed.

class StatementText {
public:
    // One byte less than the caller's buffer, so that the zero fill done before the copy always
    // leaves a terminating NUL.
    static constexpr size_t kCapacity = kStatementBufferSize - 1;

    // Takes a piece whole or not at all. The overflow mark stays set even if a shorter piece fits
    // later, so a text with a gap in it is still recognised and dropped.
    void Append(std::string_view text) {
        // Compared with the room left rather than as a sum; m_length is at most kCapacity, so the
        // subtraction cannot wrap.
        if (text.size() > kCapacity - m_length) {
            m_overflow = true;
            return;
        }
        std::memcpy(m_text + m_length, text.data(), text.size());
        m_length += text.size();
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }

    // The 64-bit parameter lets signed constants and unsigned 32-bit numbers both pass without
    // changing value.
    void AppendDecimal(int64_t value) { AppendNumber(value, 10); }
    // Writes exactly the given number of digits, highest first, and drops higher bits. Address 255
    // with three digits gives 377, and 8 gives 010.
    void AppendOctal(uint32_t value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            Append(static_cast<char>('0' + ((value >> (3 * i)) & 7)));
        }
    }
    // Upper-case hexadecimal, at least minDigits digits.
    void AppendHex(uint32_t value, int minDigits = 1) {
        // Eight digits hold any 32-bit value, so minDigits must not exceed 8.
        char digits[8];
        int count = 0;
        // Runs at least once, so that zero gives the digit 0 and not an empty text. Digits are
        // gathered lowest first and written out backwards below: 0x1F is stored as F, 1 and comes
        // out as 1F.
        do {
            digits[count++] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        for (; count < minDigits; ++count) {
            digits[count] = '0';
        }
        while (count > 0) {
            Append(digits[--count]);
        }
    }

    std::string_view View() const { return {m_text, m_length}; }
    bool Overflowed() const { return m_overflow; }

private:
    void AppendNumber(int64_t value, int base) {
        // A 64-bit decimal number takes at most 20 characters with its sign, so the conversion
        // cannot run out of room and its error code is not looked at.
        char digits[24];
        auto result = std::to_chars(digits, digits + sizeof digits, value, base);
        Append(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
    }

    char m_text[kCapacity] = {};
    size_t m_length = 0;
    bool m_overflow = false;
};

// ---------------------------------------------------------------------------
// The words of one instruction, read front to back; no read goes past the
// count the caller gave.

bool IsContinuation(uint16_t word) { return word >= 0xC000; }

// Starts behind the first word, which the caller has already used to choose a decoder. Next stops
// both at the end of the words and at a word below 0xC000, so an operand cannot run on into the
// start of another instruction.
class WordReader {
public:
    explicit WordReader(std::span<const uint16_t> words) : m_words(words) {}

    // Needs at least one word; DecodeNibbleRecord returns before decoding when the count is below
    // 1.
    uint16_t First() const { return m_words[0]; }

    // The next word, which must continue the instruction.
    bool Next(uint16_t& word) {
        // On failure neither the position nor the caller's variable changes.
        if (m_next >= m_words.size() || !IsContinuation(m_words[m_next])) {
            return false;
        }
        word = m_words[m_next++];
        return true;
    }

private:
    std::span<const uint16_t> m_words;
    size_t m_next = 1;
};

// ---------------------------------------------------------------------------
// Element and register names from their addresses.

struct BitRange {
    int32_t first;
    int32_t last;
    char letter;
    int32_t offset;  // element number = address + offset
};

// The ranges are closed at both ends and do not overlap, so the first match is the one match. M
// and S are split over several ranges: M0 to M1535 start at 512, M8000 to M8255 at 3840 (3840 +
// 4160 = 8000) and M1536 onwards at 7424 (7424 - 5888 = 1536).
constexpr BitRange kBitRanges[] = {
    {0, 255, 'X', 0},          {256, 511, 'Y', -256},     {512, 2047, 'M', -512},
    {2048, 3071, 'S', -2048},  {3072, 3583, 'T', -3072},  {3584, 3839, 'C', -3584},
    {3840, 4351, 'M', 4160},   {4352, 7423, 'S', -3328},  {7424, 13567, 'M', -5888},
};

// The element of a bit address: X and Y with three octal digits, the others
// in decimal. False when the address names no element.
bool AppendBitElement(StatementText& out, int32_t address) {
    // A negative address or one above 13567 matches no range and falls through to false, with
    // nothing appended.
    for (const BitRange& range : kBitRanges) {
        if (address < range.first || address > range.last) {
            continue;
        }
        const int32_t number = address + range.offset;
        out.Append(range.letter);
        // Address 264 is Y with number 264 - 256 = 8, which prints as Y010.
        if (range.letter == 'X' || range.letter == 'Y') {
            out.AppendOctal(static_cast<uint32_t>(number), 3);
        } else {
            out.AppendDecimal(number);
        }
        return true;
    }
    return false;
}

// The register of a register address (two bytes a register, four a 32-bit
// counter); false when the address names none.
bool AppendRegister(StatementText& out, uint32_t address) {
    char letter;
    uint32_t number;
    // The tests run upwards, so each branch relies on the earlier ones having taken the lower
    // addresses. An odd address names the register it lies in, as the division drops the
    // remainder.
    if (address < 1024) {
        letter = 'T';
        number = address / 2;
    } else if (address < 1424) {
        letter = 'C';
        number = (address - 1024) / 2;
    } else if (address < 1648) {
        letter = 'C';
        // C200 and up lie four bytes apart: 1424 gives C200 and 1428 gives C201.
        number = (address - 1424) / 4 + 200;
    } else if (address < 18672) {
        letter = 'D';
        // Address 1848 gives (1848 - 1648) / 2, that is D100.
        number = (address - 1648) / 2;
    } else if (address < 18736) {
        // Z0 V0 Z1 V1 ... interleaved, four bytes apart.
        const uint32_t half = (address - 18672) / 2;
        // Even halves are Z and odd ones V: address 18678 is half 3, which gives V1.
        letter = half % 2 == 0 ? 'Z' : 'V';
        number = half / 2;
    } else {
        return false;
    }
    out.Append(letter);
    out.AppendDecimal(number);
    return true;
}

// The element named by an address word (0xC000 + bit address).
int AppendElementWord(WordReader& in, StatementText& out) {
    uint16_t word;
    // Next lets through words from 0xC000 up, so the subtraction leaves 0 to 0x3FFF; addresses
    // above 13567 in that span are refused by AppendBitElement.
    if (!in.Next(word) || !AppendBitElement(out, word - 0xC000)) {
        return kDecodeMalformed;
    }
    return kDecodeOk;
}

// ---------------------------------------------------------------------------
// Real constants.

// Fixed notation with at most six significant digits: 150 gives 150,
// 1234567 gives 1234570, 0.5 gives 0.5.
void AppendFixedReal(StatementText& out, double value) {
    char text[64];
    char* end = text;
    const double magnitude = std::fabs(value);
    // Fixed notation would print every digit of a large value, so the digits are taken from
    // scientific notation with five decimals and padded to full length. 1234567 becomes
    // 1.23457e+06: six digits are written and one zero makes up the seven that exponent 6 calls
    // for.
    if (magnitude >= 1e6) {
        // Rounded at the sixth significant digit; the digits after it are zeros.
        char scientific[32];
        auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific, 5);
        const std::string_view s(scientific, static_cast<size_t>(result.ptr - scientific));
        const size_t e = s.find('e');
        int exponent = 0;
        // from_chars does not accept a leading plus sign, so it is stepped over.
        std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
        int written = 0;
        for (char c : s.substr(0, e)) {
            if (c == '-' || (c >= '0' && c <= '9')) {
                *end++ = c;
                // Counts digits without the minus sign; otherwise a negative value would get one
                // zero too few.
                written += c != '-';
            }
        }
        for (; written < exponent + 1; ++written) {
            *end++ = '0';
        }
    } else if (magnitude >= 1) {
        // Decimals are what the integer part leaves of six digits: 150 has three, so it is printed
        // as 150.000 and trimmed to 150. The count stops at six, which keeps the number of
        // decimals from going below zero.
        int integerDigits = 1;
        for (double limit = 10; magnitude >= limit && integerDigits < 6; limit *= 10) {
            ++integerDigits;
        }
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                            6 - integerDigits).ptr;
    } else {
        // Rounded at the sixth significant digit, ten decimals at the most:
        // cutting would print E0.7, held as 0.69999998, as E0.699999.
        const int decimals =
            magnitude == 0 ? 10
                           : std::min(10, 5 - static_cast<int>(std::floor(std::log10(magnitude))));
        // Zero is given ten decimals directly, because its logarithm is minus infinity and cannot
        // be turned into an int. For 0.5 the floored logarithm is -1, so 5 + 1 = 6 decimals give
        // 0.500000.
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
        int significant = 0;
        for (char* p = text; p < end; ++p) {
            if (*p < '0' || *p > '9' || (significant == 0 && *p == '0')) {
                continue;
            }
            // Leading zeros do not count, but zeros after the first significant digit do. The cut
            // matters when rounding carries into a new place, as when 0.9999997 prints as
            // 1.000000, which has seven digits.
            if (++significant == 6) {
                end = p + 1;
                break;
            }
        }
    }
    // Zeros may be trimmed only behind a decimal point; without this test 1000000 would shrink to
    // 1.
    if (std::string_view(text, static_cast<size_t>(end - text)).find('.') !=
        std::string_view::npos) {
        // Needs no lower bound, as the point itself stops the loop. 0.0000000000 loses its zeros
        // here and its point in the next step, which leaves 0.
        while (end[-1] == '0') {
            --end;
        }
        if (end[-1] == '.') {
            --end;
        }
    }
    out.Append(std::string_view(text, static_cast<size_t>(end - text)));
}

// Exponent notation without the letter e: 0.0015 gives 1.5-3, 20000 gives
// 2.0+4, 1.5 gives 1.5+.
void AppendExponentReal(StatementText& out, double value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value,
                                std::chars_format::scientific, 6);
    const std::string_view s(text, static_cast<size_t>(result.ptr - text));
    const size_t e = s.find('e');
    std::string_view mantissa = s.substr(0, e);
    const size_t point = mantissa.find('.');
    // Keeps one digit behind the point, so 2.000000 stops at 2.0.
    while (mantissa.size() > point + 2 && mantissa.back() == '0') {
        mantissa.remove_suffix(1);
    }
    // Skips the e and the sign, then drops leading zeros. An exponent of 00 becomes empty and only
    // its sign is written, which gives 1.5+.
    std::string_view exponent = s.substr(e + 2);
    while (!exponent.empty() && exponent.front() == '0') {
        exponent.remove_prefix(1);
    }
    out.Append(mantissa);
    out.Append(s[e + 1]);
    out.Append(exponent);
}

// The shortest text that reads back as the same single-precision value,
// in the notation the value was written in: E9763335 stays E9763335, E0.7
// stays E0.7, E1.2345678+2 stays E1.2345678+2. Empty when that text is
// longer than an operand can be; the rounded forms above stand in then.
std::string ShortestReal(float value, bool exponentForm) {
    char text[64];
    // Without a precision to_chars gives the fewest digits that read back to the same float. The
    // value must stay a float here: widened to double, 0.7 would need many more digits.
    const auto result = std::to_chars(text, text + sizeof text, value,
                                      exponentForm ? std::chars_format::scientific
                                                   : std::chars_format::fixed);
    std::string_view s(text, static_cast<size_t>(result.ptr - text));
    std::string shortest;
    if (!exponentForm) {
        shortest = s;
    } else {
        // 1.5e+02 as 1.5+2, 2e+04 as 2.0+4, 1.5e+00 as 1.5+.
        const size_t e = s.find('e');
        shortest = s.substr(0, e);
        if (shortest.find('.') == std::string::npos) {
            shortest += ".0";
        }
        shortest += s[e + 1];
        std::string_view exponent = s.substr(e + 2);
        while (!exponent.empty() && exponent.front() == '0') {
            exponent.remove_prefix(1);
        }
        shortest += exponent;
    }
    // An empty result is the sign for AppendReal to use a rounded form, so that the operand stays
    // below kMaxTokenLength.
    return shortest.size() < kMaxTokenLength ? shortest : std::string();
}

// The bits are the IEEE single-precision pattern: 0x3F000000 gives E0.5, or E5.0-1 in exponent
// form. Infinity and NaN have no notation and return false before anything is appended.
bool AppendReal(StatementText& out, uint32_t bits, bool exponentForm) {
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) {
        return false;
    }
    out.Append('E');
    const std::string shortest = ShortestReal(value, exponentForm);
    if (!shortest.empty()) {
        out.Append(shortest);
    } else if (exponentForm) {
        AppendExponentReal(out, value);
    } else {
        AppendFixedReal(out, value);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Operands in the operand format: two words for a 16-bit operand, four for a
// 32-bit one. The first word carries the index marker (C none, D V, E Z) and
// the operand class; word 2 the index register's number.

enum OperandClass { kConstant = 0, kRegister = 1, kBit = 2, kPointer = 3, kInterrupt = 4 };

// Reads the words of one operand and appends its text, with the index register last. The low byte
// of each word is one byte of the value, lowest first. In the second word, bits 8 and 9 tell the
// kind of a constant and bits 10 to 13 hold the index number. Thus C064 C000 is K100, and D0FF
// C4FF is K-1V1.
int AppendOperand(WordReader& in, bool wide, StatementText& out) {
    // The words not read for a 16-bit operand have zero low bytes, so they add nothing to the
    // value. A 32-bit operand takes all four words even where two would name it, which keeps the
    // reader at the start of the next operand.
    uint16_t w[4] = {0xC000, 0xC000, 0xC000, 0xC000};
    for (int i = 0; i < (wide ? 4 : 2); ++i) {
        if (!in.Next(w[i])) {
            return kDecodeMalformed;
        }
    }
    const int marker = w[0] >> 12;
    if (marker > 0xE) {
        return kDecodeMalformed;
    }
    const bool indexed = marker != 0xC;
    const uint32_t low16 = (w[0] & 0xFFu) | ((w[1] & 0xFFu) << 8);
    const uint32_t value = low16 | ((w[2] & 0xFFu) << 16) | ((w[3] & 0xFFu) << 24);
    const uint32_t number = wide ? value : low16;

    switch ((w[0] >> 8) & 0xF) {
    case kConstant:
        // 0 is K, 1 is H, 2 a real in fixed notation and 3 a real in exponent notation. The
        // notation is stored with the constant, so a real is printed in the form it was encoded
        // with.
        switch ((w[1] >> 8) & 3) {
        case 0:
            out.Append('K');
            if (wide) {
                out.AppendDecimal(static_cast<int32_t>(value));
            } else {
                // Signed, indexed or not: the encoder takes K-1V1, not K65535V1.
                out.AppendDecimal(static_cast<int16_t>(low16));
            }
            break;
        case 1:
            out.Append('H');
            out.AppendHex(number);
            break;
        default:
            // A real fills all 32 bits, so it is refused in a 16-bit instruction; an index on it
            // is refused too.
            if (!wide || indexed || !AppendReal(out, value, ((w[1] >> 8) & 3) == 3)) {
                return kDecodeMalformed;
            }
            break;
        }
        break;
    case kRegister:
        // The address is the low 16 bits in either width: C138 C007 is address 0x0738 = 1848,
        // which names D100.
        if (!AppendRegister(out, low16)) {
            return kDecodeMalformed;
        }
        break;
    case kBit: {
        // The digit count sits in bits 6 to 9 of the second word, across the byte boundary, and
        // the address keeps the 14 bits below it. C200 C102 has count 4 and address 0x200 = 512,
        // which gives K4M0. A count of zero is a plain bit element without K.
        const uint32_t count = (w[1] >> 6) & 0xF;
        if (count > 8) {
            return kDecodeMalformed;
        }
        if (count > 0) {
            out.Append('K');
            out.AppendDecimal(count);
        }
        if (!AppendBitElement(out, static_cast<int32_t>((w[0] & 0xFFu) | ((w[1] & 0x3Fu) << 8)))) {
            return kDecodeMalformed;
        }
        break;
    }
    case kPointer:
        out.Append('P');
        out.AppendDecimal(number);
        break;
    case kInterrupt:
        if (indexed) {
            return kDecodeMalformed;
        }
        out.Append('I');
        // The number is kept as hexadecimal digits, so 0x301 prints as I301 and 0x005 as I005.
        out.AppendHex(number, 3);
        break;
    default:
        return kDecodeMalformed;
    }
    if (indexed) {
        out.Append(marker == 0xD ? 'V' : 'Z');
        // Uses the bits above the digit count and the constant kind, so the index number can stand
        // beside either.
        out.AppendDecimal((w[1] >> 10) & 0xF);
    }
    return kDecodeOk;
}

// Two characters of the text of ASC, one word each (0xC500 + character).
int AppendTextGroup(WordReader& in, StatementText& out) {
    for (int i = 0; i < 2; ++i) {
        uint16_t word;
        // A zero character is refused because it would end the caller's NUL-terminated text early.
        if (!in.Next(word) || (word >> 8) != 0xC5 || (word & 0xFF) == 0) {
            return kDecodeMalformed;
        }
        out.Append(static_cast<char>(word & 0xFF));
    }
    return kDecodeOk;
}

// ---------------------------------------------------------------------------
// Statements.

int AppendNamedElement(std::string_view name, int32_t address, StatementText& out) {
    out.Append(name);
    out.Append(' ');
    return AppendBitElement(out, address) ? kDecodeOk : kDecodeMalformed;
}

// An applied instruction: first word 0xA000 + pulse 0x1000 + F × 4 + 32-bit 2,
// then the row's operands.
int DecodeApplied(WordReader& in, StatementText& out) {
    // Function 12 gives 0xA030 for MOV, 0xA032 for DMOV and 0xB032 for DMOVP.
    const uint16_t first = in.First();
    const uint32_t function = (first >> 2) & 0x3FF;
    // The ten bits can hold up to 1023, well past the table, so this check must come before the
    // lookup.
    if (function >= kAppRows.size()) {
        return kDecodeNoInstruction;
    }
    const AppRow& row = kAppRows[function];
    const bool wide = (first & 2) != 0;
    out.Append(wide ? row.name32 : row.name);
    if ((first >> 12) == 0xB) {
        out.Append('P');
    }
    for (int i = 0; i < row.operands; ++i) {
        // The text groups of ASC stand together as one eight-character text.
        const bool textGroup = function == kAscFunction && i < kAscTextGroups;
        // A blank goes before each ordinary operand but only before the first text group, which
        // gives ASC ABCDEFGH D0.
        if (!textGroup || i == 0) {
            out.Append(' ');
        }
        const int result = textGroup ? AppendTextGroup(in, out) : AppendOperand(in, wide, out);
        if (result != kDecodeOk) {
            return result;
        }
    }
    return kDecodeOk;
}

// Decodes an instruction that is one word long, chosen by its top nibble. For contacts, SET, RST
// and OUT the lower bits are the bit address itself: 0x2100 has address 256 and gives LD Y000.
int DecodeSingleWord(WordReader& in, StatementText& out) {
    const uint16_t word = in.First();
    const int32_t address = word & 0xFFF;
    const int top = word >> 12;
    const int second = (word >> 8) & 0xF;
    switch (top) {
    case 0x0: {
        const int third = (word >> 4) & 0xF;
        const int last = word & 0xF;
        if (second == 0) {
            out.Append("NOP");
        } else if (second == 1 && third <= 5) {
            // I, hundreds, 0, units: I005, I301.
            if (last > 9) {
                return kDecodeMalformed;
            }
            out.Append('I');
            // The middle digit is a fixed 0: 0x0131 has third nibble 3 and last nibble 1, which
            // gives I301.
            out.AppendDecimal(third);
            out.Append('0');
            out.AppendDecimal(last);
        } else if (second >= 2 && second <= 4) {
            // I6nn, I7nn, I8nn with nn as a byte.
            const int nn = word & 0xFF;
            // nn is a plain binary number, so a byte above 99 would not fit its two digits. 0x0232
            // has nn = 50 and gives I650.
            if (nn > 99) {
                return kDecodeMalformed;
            }
            out.Append('I');
            out.AppendDecimal(second + 4);
            out.Append(static_cast<char>('0' + nn / 10));
            out.Append(static_cast<char>('0' + nn % 10));
        } else if (second == 5 && third == 0 && last >= 1 && last <= 6) {
            out.Append("I0");
            out.AppendDecimal(last);
            out.Append('0');
        } else if (second == 8 && third == 0 && last <= 7) {
            out.Append(kStackNames[last]);
        } else {
            return kDecodeNoInstruction;
        }
        return kDecodeOk;
    }
    case 0x1:
        // Bit 11 tells RST from SET, which leaves 11 bits of address, enough for X, Y and M0 to
        // M1535. 0x1900 gives 0x900 - 0x800 = 256, so RST Y000.
        return second < 8 ? AppendNamedElement("SET", address, out)
                          : AppendNamedElement("RST", address - 0x800, out);
    case 0x2: case 0x3: case 0x4: case 0x5: case 0x6: case 0x7:
        return AppendNamedElement(kContactNames[top - 2], address, out);
    case 0x8:
        // S, T and C have no one-word output.
        if (address >= 2048 && address <= 3839) {
            return kDecodeMalformed;
        }
        return AppendNamedElement("OUT", address, out);
    case 0x9:
        switch (word) {
        case 0x9802: out.Append("RET"); break;
        case 0x9FFE: out.Append("FEND"); break;
        case 0x9FFF: out.Append("END"); break;
        case 0x9F04: out.Append("SMCS"); break;
        case 0x9F05: out.Append("SMCR"); break;
        default: break;  // no statement, and no failure
        }
        return kDecodeOk;
    case 0xA: case 0xB:
        // Reached for instructions without operands, such as 0xA01C (function 7, WDT). One whose
        // row has operands fails here, as there is no further word to read.
        return DecodeApplied(in, out);
    default:
        return kDecodeNoInstruction;
    }
}

// The two-word bit forms: 9xyz (x below 8), then the address word.
int DecodeTwoWordBit(WordReader& in, StatementText& out) {
    // The second word has 14 address bits, so these forms reach elements beyond the 4096 addresses
    // of the one-word forms, such as M1536 at 7424: 9020 DD00 gives LD M1536.
    const uint16_t first = in.First();
    uint16_t word;
    if (!in.Next(word)) {
        return kDecodeMalformed;
    }
    const int32_t address = word - 0xC000;
    // A label: here the second word holds the pointer number and not a bit address, so it must not
    // go through AppendBitElement.
    if (first == 0x9000) {
        out.Append('P');
        out.AppendDecimal(address);
        return kDecodeOk;
    }
    std::string_view name;
    if (first == 0x9010) {
        name = "SET";
    } else if (first == 0x9018) {
        name = "RST";
    } else if (first >= 0x9020 && first <= 0x9070 && (first & 0xF) == 0) {
        name = kContactNames[((first >> 4) & 0xF) - 2];
    } else if (first == 0x9080) {
        name = "OUT";
    } else if (first == 0x9090) {
        // Bit 0 may be set or clear and does not change the name: 0x9120 and 0x9121 both give LDP.
        name = "OUTI";
    } else if (first >= 0x9120 && first <= 0x9171 && (first & 0xE) == 0) {
        name = kEdgeContactNames[((first >> 4) & 0xF) - 2];
    } else if (first == 0x9180) {
        name = "PLS";
    } else if (first == 0x91A0) {
        name = "PLF";
    } else {
        return kDecodeMalformed;
    }
    return AppendNamedElement(name, address, out);
}

// Step ladder, outputs with a set value, resets of words, master control and
// the ends: 98xx, 9Cxx, 9Dxx, 9Exx, 9Fxx.
int DecodeSpecial(WordReader& in, StatementText& out) {
    const uint16_t first = in.First();
    std::string_view elementStatement;
    // Exact first words are matched before the high byte is looked at below. Those that take
    // nothing but a bit element set elementStatement and share one exit.
    switch (first) {
    case 0x9800: case 0x9801: elementStatement = "STL "; break;
    case 0x9808: elementStatement = "OUT "; break;
    case 0x9809: elementStatement = "SET "; break;
    case 0x980A: case 0x9F00: elementStatement = "RST "; break;
    case 0x9802: out.Append("RET"); return kDecodeOk;
    case 0x9FFE: out.Append("FEND"); return kDecodeOk;
    case 0x9FFF: out.Append("END"); return kDecodeOk;
    case 0x9F01:
        out.Append("RST ");
        // The word form of RST takes a 16-bit operand in the operand format, unlike 0x9F00, which
        // takes an address word.
        return AppendOperand(in, false, out);
    case 0x9F02:
    case 0x9F03: {
        uint16_t level;
        // The nesting level is the low nibble and runs from N0 to N7.
        if (!in.Next(level) || (level & 0xF) > 7) {
            return kDecodeMalformed;
        }
        out.Append(first == 0x9F02 ? "MC N" : "MCR N");
        out.AppendDecimal(level & 0xF);
        // MCR ends after its level, while MC goes on with the element it switches.
        if (first == 0x9F03) {
            return kDecodeOk;
        }
        out.Append(' ');
        return AppendElementWord(in, out);
    }
    default: break;
    }
    if (!elementStatement.empty()) {
        out.Append(elementStatement);
        return AppendElementWord(in, out);
    }

    // The low byte is the timer or counter number and the set value follows as an operand: 9C00
    // C064 C000 gives OUT T0 K100.
    const uint32_t number = first & 0xFF;
    switch (first >> 8) {
    case 0x9C: case 0x9D:
        out.Append("OUT T");
        // Timers from T256 have their own high byte, as the number no longer fits in one: 0x9D0A
        // gives T266.
        out.AppendDecimal((first >> 8) == 0x9D ? 256 + number : number);
        out.Append(' ');
        return AppendOperand(in, false, out);
    case 0x9E:
        out.Append("OUT C");
        out.AppendDecimal(number);
        out.Append(' ');
        return AppendOperand(in, number > 199, out);  // C200 up count 32 bits
    default:
        return kDecodeNoInstruction;
    }
}

// ---------------------------------------------------------------------------
// Short forms of the contact comparisons and MOV: each operand as a pair
// 0x9000 + role × 16 + (v >> 12), then 0xC000 or 0xE000 (H) + (v & 0xFFF).

struct CompactPair {
    // Carries the role and the top four bits of the value, while the tail carries the other twelve
    // and the K or H mark. D0 at address 0x0670 as first operand is 9210 C670.
    uint16_t head;
    uint16_t tail;

    // Must hold before Role and Value mean anything, since those just cut out bits.
    bool Valid() const { return (head >> 12) == 0x9 && IsContinuation(tail); }
    int Role() const { return (head >> 4) & 0xFF; }
    uint32_t Value() const { return ((head & 0xFu) << 12) | (tail & 0xFFFu); }
};

constexpr int kRoleSource = 0x20;        // first operand or MOV source; +1 register
constexpr int kRoleSecond = 0x24;        // second operand of a comparison; +1 register
// Gives first-operand roles 0x20 and 0x22 for a constant, 0x21 and 0x23 for a register; the second
// operand uses 0x24 to 0x27 likewise.
constexpr int kRoleHighHalf = 2;         // a comparison's bits 16-31: role + 2
// In a 32-bit MOV the low half of the destination has this role, and the high half takes the role
// that a 16-bit destination has.
constexpr int kRoleMoveLow = 0x30;       // 32-bit MOV destination, bits 0-15
constexpr int kRoleMoveDestination = 0x38;

// A register or a K or H constant; high holds bits 16-31 of a 32-bit operand
// (a register is named from its low pair), in role + highOffset.
int AppendCompactOperand(CompactPair low, const CompactPair* high, int role, int highOffset,
                         StatementText& out) {
    // The role alone tells a register from a constant. A null high means a 16-bit operand.
    const bool isRegister = low.Role() == role + 1;
    if (!low.Valid() || (!isRegister && low.Role() != role)) {
        return kDecodeMalformed;
    }
    // The high pair must be of the same kind as the low one, so a register half cannot be joined
    // to a constant half.
    if (high != nullptr && (!high->Valid() || high->Role() != low.Role() + highOffset)) {
        return kDecodeMalformed;
    }
    if (isRegister) {
        return AppendRegister(out, low.Value()) ? kDecodeOk : kDecodeMalformed;
    }
    const uint32_t value = low.Value() | (high != nullptr ? high->Value() << 16 : 0);
    switch (low.tail >> 12) {
    case 0xC:
        out.Append('K');
        // The width decides where the sign bit lies: 0xFFFF is K-1 as a 16-bit operand but K65535
        // as a 32-bit one with a zero high half.
        out.AppendDecimal(high != nullptr ? static_cast<int32_t>(value)
                                          : static_cast<int16_t>(value));
        return kDecodeOk;
    case 0xE:
        out.Append('H');
        out.AppendHex(value);
        return kDecodeOk;
    default:
        return kDecodeMalformed;
    }
}

// For destinations, where a constant makes no sense: the role must match exactly.
int AppendCompactRegister(CompactPair pair, int role, StatementText& out) {
    if (!pair.Valid() || pair.Role() != role || !AppendRegister(out, pair.Value())) {
        return kDecodeMalformed;
    }
    return kDecodeOk;
}

// Name of a comparison word 0C<relation><position>; empty when it names none.
std::string_view ComparisonName(uint16_t word) {
    // Each row holds a relation and its opposite side by side. The relation nibble 1, 2 or 4 picks
    // the row and the position nibble A to F the column: 0x0C1A is LD=, 0x0C2B is LD<= and 0x0C4F
    // is OR>=.
    static constexpr std::string_view kNames[3][6] = {
        {"LD=", "LD<>", "AND=", "AND<>", "OR=", "OR<>"},
        {"LD>", "LD<=", "AND>", "AND<=", "OR>", "OR<="},
        {"LD<", "LD>=", "AND<", "AND>=", "OR<", "OR>="},
    };
    const int relation = (word >> 4) & 0xF;
    const int position = word & 0xF;
    const int row = relation == 1 ? 0 : relation == 2 ? 1 : relation == 4 ? 2 : -1;
    if (row < 0 || position < 0xA) {
        return {};
    }
    return kNames[row][position - 0xA];
}

// 92xx: two pairs (four for the D forms) up to the comparison word 0C<r><p>.
int DecodeComparisonShort(std::span<const uint16_t> words, StatementText& out) {
    CompactPair pairs[4];
    size_t count = 0;
    size_t next = 0;
    // The name comes last in the words but first in the text, so the pairs are collected before
    // anything is written. 9210 C670 9240 C064 0C1A gives LD= D0 K100.
    while (next < words.size() && (words[next] >> 8) != 0x0C) {
        // Stops a fifth pair from being written past the array, and a head without a tail from
        // being read past the words.
        if (count == 4 || next + 1 >= words.size()) {
            return kDecodeMalformed;
        }
        pairs[count++] = {words[next], words[next + 1]};
        next += 2;
    }
    // Fails when no comparison word was found, and for one or three pairs, which fit neither
    // width.
    if (next >= words.size() || (count != 2 && count != 4)) {
        return kDecodeMalformed;
    }
    const std::string_view name = ComparisonName(words[next]);
    if (name.empty()) {
        return kDecodeNoInstruction;
    }
    const bool wide = count == 4;
    if (wide) {
        out.Append('D');
    }
    out.Append(name);
    out.Append(' ');
    int result = AppendCompactOperand(pairs[0], wide ? &pairs[1] : nullptr, kRoleSource,
                                      kRoleHighHalf, out);
    if (result != kDecodeOk) {
        return result;
    }
    out.Append(' ');
    // Here the halves of an operand stand next to each other, low then high, so the second operand
    // starts at pair 2 in the 32-bit form; DecodeMoveShort has another order.
    const CompactPair& second = pairs[wide ? 2 : 1];
    return AppendCompactOperand(second, wide ? &pairs[3] : nullptr, kRoleSecond,
                                kRoleHighHalf, out);
}

// 0EC4 MOV, 0FC4 and 0FC5 MOVP (5 words); 0EC8 DMOV, 0FC8 and 0FC9 DMOVP (9).
int DecodeMoveShort(std::span<const uint16_t> words, StatementText& out) {
    std::string_view name;
    bool wide = false;
    switch (words[0]) {
    case 0x0EC4: name = "MOV"; break;
    case 0x0FC4: case 0x0FC5: name = "MOVP"; break;
    case 0x0EC8: name = "DMOV"; wide = true; break;
    case 0x0FC8: case 0x0FC9: name = "DMOVP"; wide = true; break;
    default: return kDecodeMalformed;
    }
    const size_t pairCount = wide ? 4 : 2;
    // Checked before the pairs are filled, which reads up to word 4 or word 8.
    if (words.size() < 1 + 2 * pairCount) {
        return kDecodeMalformed;
    }
    CompactPair pairs[4];
    for (size_t i = 0; i < pairCount; ++i) {
        pairs[i] = {words[1 + 2 * i], words[2 + 2 * i]};
    }
    out.Append(name);
    out.Append(' ');
    // 32 bits: source low, destination low, source high, destination high.
    int result = AppendCompactOperand(pairs[0], wide ? &pairs[2] : nullptr, kRoleSource, 0, out);
    if (result != kDecodeOk) {
        return result;
    }
    out.Append(' ');
    if (wide) {
        // Named from its low pair; the high pair holds the next register.
        if (!pairs[3].Valid() || pairs[3].Role() != kRoleMoveDestination) {
            return kDecodeMalformed;
        }
        return AppendCompactRegister(pairs[1], kRoleMoveLow, out);
    }
    // For example, 0EC4 9200 C064 9380 C670 gives MOV K100 D0.
    return AppendCompactRegister(pairs[1], kRoleMoveDestination, out);
}

// Chooses the decoder; the order of the tests matters. Single words go first, as their first
// nibbles mean something else in longer instructions. Applied and special instructions follow at
// any length, before the two-word test, because some of them are two words long too, such as STL
// with its element.
int Decode(std::span<const uint16_t> words, StatementText& out) {
    WordReader in(words);
    const uint16_t first = words[0];
    const int top = first >> 12;
    const int second = (first >> 8) & 0xF;
    if (words.size() == 1) {
        return DecodeSingleWord(in, out);
    }
    if (top == 0xA || top == 0xB) {
        return DecodeApplied(in, out);
    }
    const bool special = top == 0x9 && (second == 0x8 || second >= 0xC);
    if (special) {
        return DecodeSpecial(in, out);
    }
    if (words.size() == 2) {
        if (top == 0x9 && second < 8) {
            return DecodeTwoWordBit(in, out);
        }
        return kDecodeNoInstruction;
    }
    if (top == 0x0) {
        return DecodeMoveShort(words, out);
    }
    if (top == 0x9) {
        if (second == 2) {
            return DecodeComparisonShort(words, out);
        }
        return second < 8 ? kDecodeMalformed : kDecodeNoInstruction;
    }
    return kDecodeMalformed;
}

} // namespace

// Expects four nibbles a word, highest first, and a statement buffer of kStatementBufferSize
// bytes. The nibbles 2, 1, 0, 0 form 0x2100 and give LD Y000. When decoding fails the statement is
// left all zeros, an empty text.
int DecodeNibbleRecord(const unsigned char* record, int wordCount, char* statement) noexcept {
    // A count below 1 is no failure, and it returns before the buffer is touched, so the statement
    // then keeps its old content.
    if (wordCount < 1) {
        return kDecodeOk;
    }
    if (record == nullptr || statement == nullptr) {
        return kDecodeMalformed;
    }
    std::memset(statement, 0, kStatementBufferSize);
    // Must stand before the loop, which fills an array of exactly this many words.
    if (wordCount > kMaxInstructionWords) {
        return kDecodeMalformed;
    }
    std::array<uint16_t, kMaxInstructionWords> words;
    for (int i = 0; i < wordCount; ++i) {
        uint16_t word = 0;
        for (int n = 0; n < 4; ++n) {
            const unsigned char nibble = record[4 * i + n];
            // Each byte holds one nibble; a larger value would spill into the digits already
            // packed.
            if (nibble > 0xF) {
                return kDecodeMalformed;
            }
            word = static_cast<uint16_t>(word << 4 | nibble);
        }
        words[i] = word;
    }
    StatementText text;
    const int result = Decode(std::span(words.data(), static_cast<size_t>(wordCount)), text);
    if (result != kDecodeOk) {
        return result;
    }
    // Refused as a whole, since a piece that did not fit is missing from the text.
    if (text.Overflowed()) {
        return kDecodeMalformed;
    }
    std::memcpy(statement, text.View().data(), text.View().size());
    return kDecodeOk;
}

// Returns 0 when the code is empty, starts inside an instruction or ends before the instruction
// does, so a caller stepping through code must stop at 0. It looks just at the shape of the words;
// Decode still has to judge whether they name an instruction.
int InstructionLength(std::span<const uint16_t> code) {
    if (code.empty() || IsContinuation(code[0])) {
        return 0;
    }
    const int high = code[0] >> 8;
    size_t length = 1;
    if (high == 0x0E || high == 0x0F) {
        // MOV short forms: 1 + the low nibble, 5 counting as 4 and 9 as 8.
        const int nibble = code[0] & 0xF;
        // These forms need a rule of their own, as their pair heads lie below 0xC000 and would end
        // the count at once. 0x0EC4 gives 1 + 4 = 5 words and 0x0FC9 gives 1 + 8 = 9.
        length = 1 + (nibble == 5 ? 4 : nibble == 9 ? 8 : nibble);
    } else if (high >= 0x92 && high <= 0x97) {
        // Comparison short forms run up to and including the comparison word.
        while (length < code.size() && (code[length] >> 8) != 0x0C) {
            ++length;
        }
        // Counts the comparison word itself. If none was found, this takes the length one past the
        // end of the code, and the last line turns that into 0.
        ++length;
    } else {
        // Every other instruction ends where the next word is below 0xC000 or the code ends: an
        // applied one with three 16-bit operands has 1 + 3 * 2 = 7 words.
        while (length < code.size() && IsContinuation(code[length])) {
            ++length;
        }
    }
    return length <= code.size() ? static_cast<int>(length) : 0;
}

} // namespace korrib
