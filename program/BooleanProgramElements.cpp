// The elements an instruction-list unit uses: those its statements name, and
// those they occupy without naming them (the rest of a bit group, the second
// word of a 32-bit operand, the partner of an index register, the elements
// certain instructions use after an operand).

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "app/MainFrameState.h"
#include "platform/Numbers.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/PackedNames.h"
#include "program/TextHelpers.h"

namespace {

struct CoverRule {
    std::array<std::string_view, 4> mnemonics;
    int32_t count;
};

// The elements after the last operand that these comparisons and the timer
// table write.
constexpr std::array<CoverRule, 5> kLastOperandRules = {{
    {{"CMP", "CMPP", "DCMP", "DCMPP"}, 2},
    {{"ZCP", "ZCPP", "DZCP", "DZCPP"}, 2},
    {{"DECMP", "DECMPP", "DEZCP", "DEZCPP"}, 2},
    {{"TCMP", "TCMPP", "TZCP", "TZCPP"}, 2},
    {{"STMR"}, 3},
}};

// The instructions whose operands cover elements by their places.
enum class PlacedCover { None, Ist, Dsw, Segl, Arws };

constexpr std::array<std::pair<std::string_view, PlacedCover>, 4> kPlacedCovers = {{
    {"IST", PlacedCover::Ist},
    {"DSW", PlacedCover::Dsw},
    {"SEGL", PlacedCover::Segl},
    {"ARWS", PlacedCover::Arws},
}};

// What the scan asks of a statement's mnemonic, as the statement writes it:
// only the 32-bit check upper-cases it first.
struct MnemonicTraits {
    bool asc = false;
    bool mul = false;
    bool wide = false;         // 32-bit or real operands, which cover their second word
    int32_t afterLast = 0;     // elements after the last operand the instruction writes
    PlacedCover placed = PlacedCover::None;
};

MnemonicTraits TraitsOf(const std::string& mnemonic)
{
    MnemonicTraits traits;
    traits.asc = mnemonic == "ASC";
    traits.mul = mnemonic == "MUL";
    traits.wide = CMainFrameState::IsDoubleWordInstruction(mnemonic) ||
                  CMainFrameState::IsFloatInstruction(mnemonic);
    for (const CoverRule& rule : kLastOperandRules) {
        if (std::find(rule.mnemonics.begin(), rule.mnemonics.end(), mnemonic) != rule.mnemonics.end())
            traits.afterLast = rule.count;
    }
    for (const auto& [name, placed] : kPlacedCovers) {
        if (mnemonic == name)
            traits.placed = placed;
    }
    return traits;
}

bool IsLowerAscii(char c)
{
    return c >= 'a' && c <= 'z';
}

// A statement's words as it writes them (the texts between blanks), and the
// element pieces of each in upper case, as views into the statement or into
// its upper-case copy.
class StatementWords {
public:
    void Cut(std::string_view statement)
    {
        SplitAtBlanks(statement, m_words);
        const std::string_view upper = UpperCase(statement);
        m_tokens.clear();
        m_tokenEnds.clear();
        for (const std::string_view word : m_words) {
            const auto at = static_cast<std::size_t>(word.data() - statement.data());
            CMainFrameState::TokenizeUpperWord(upper.substr(at, word.size()), m_tokens);
            m_tokenEnds.push_back(m_tokens.size());
        }
    }

    std::span<const std::string_view> Words() const { return m_words; }
    // The pieces of one word, and those of the whole statement.
    std::span<const std::string_view> Tokens(std::size_t word) const
    {
        const std::size_t first = word == 0 ? 0 : m_tokenEnds[word - 1];
        return std::span<const std::string_view>(m_tokens).subspan(first, m_tokenEnds[word] - first);
    }
    std::span<const std::string_view> Tokens() const { return m_tokens; }

private:
    // The statement itself unless it holds a lower-case letter.
    std::string_view UpperCase(std::string_view statement)
    {
        if (std::none_of(statement.begin(), statement.end(), IsLowerAscii))
            return statement;
        m_upper.assign(statement);
        platform::MakeUpperAscii(m_upper);
        return m_upper;
    }

    std::string m_upper;
    std::vector<std::string_view> m_words;
    std::vector<std::string_view> m_tokens;
    std::vector<std::size_t> m_tokenEnds;  // of each word in m_tokens
};

// A hash of a text a word at a time, inline: the scan hashes every
// statement, most of them a dozen bytes long. The last word overlaps the
// one before it (a short text gives two overlapping halves), so no byte is
// read on its own.
std::size_t TextHash(std::string_view text)
{
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    const auto word = [bytes](std::size_t at) {
        uint64_t value;
        std::memcpy(&value, bytes + at, sizeof value);
        return value;
    };
    const auto half = [bytes](std::size_t at) {
        uint32_t value;
        std::memcpy(&value, bytes + at, sizeof value);
        return uint64_t{value};
    };
    uint64_t hash = size;
    const auto mix = [&hash](uint64_t value) {
        hash = (hash ^ value) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 32;
    };
    if (size >= sizeof(uint64_t)) {
        for (std::size_t at = 0; at + sizeof(uint64_t) < size; at += sizeof(uint64_t))
            mix(word(at));
        mix(word(size - sizeof(uint64_t)));
    } else if (size >= sizeof(uint32_t)) {
        mix(half(0) << 32 | half(size - sizeof(uint32_t)));
    } else if (size > 0) {
        const auto byte = [bytes](std::size_t at) { return uint64_t{static_cast<unsigned char>(bytes[at])}; };
        mix(byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1));
    }
    // Statements differ in a digit or two: every bit of those goes into
    // the low bits that pick the slot.
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 32;
    return static_cast<std::size_t>(hash);
}

// The texts met last, one per slot of their hash, as views into texts that
// outlive the set. A text met again while it is still here adds nothing; one
// pushed out by another is collected again, which adds nothing new either.
// A fixed few, so the set stays in the cache however long the unit; a free
// slot holds a view of no characters at all, which no text's view is.
class RecentTexts {
public:
    RecentTexts() : m_slots(kSlots) {}

    // True unless the text is among the recent ones; it is afterwards.
    bool Insert(std::string_view text)
    {
        const std::size_t hash = TextHash(text);
        Slot& slot = m_slots[hash % kSlots];
        // The hash first: most texts meet another one of their length.
        if (slot.hash == hash && slot.text.data() != nullptr && slot.text == text)
            return false;
        slot = {text, hash};
        return true;
    }

private:
    struct Slot {
        std::string_view text;
        std::size_t hash = 0;
    };

    static constexpr std::size_t kSlots = 1024;
    std::vector<Slot> m_slots;
};

class ElementCollector {
public:
    ElementCollector(NameList& named, NameList& covered) : m_named(named), m_covered(covered) {}
    ElementCollector(const ElementCollector&) = delete;
    ElementCollector& operator=(const ElementCollector&) = delete;

    void Named(std::string_view name) { m_named.AddElement(name); }
    void Covered(std::string_view name) { m_covered.AddElement(name); }

    // The `count` elements after `operand`, each the next of the one before.
    void CoverAfter(std::string_view operand, int32_t count)
    {
        std::string name(operand);
        for (int32_t i = 0; i < count; ++i) {
            name = CPlcProgram::NextElementName(name);
            Covered(name);
        }
    }

    // The traits of a mnemonic, worked out the first time it is met.
    MnemonicTraits Traits(std::string_view mnemonic)
    {
        const uint64_t key = PackedName(mnemonic);
        if (key == 0)
            return TraitsOf(std::string(mnemonic));
        const auto [traits, first] = m_traits.Emplace(key);
        if (first)
            *traits = TraitsOf(std::string(mnemonic));
        return *traits;
    }

    // The statement cut into words and pieces, in lists kept from statement
    // to statement.
    const StatementWords& Cut(std::string_view statement)
    {
        m_words.Cut(statement);
        return m_words;
    }

    // A statement or bit group collected a moment ago adds nothing again.
    // Both outlive the collector: each is kept as its view.
    bool IsRecentStatement(std::string_view statement) { return !m_statements.Insert(statement); }
    bool IsRecentBitGroup(std::string_view word) { return !m_bitGroups.Insert(word); }

private:
    CSortedNames m_named;
    CSortedNames m_covered;
    CPackedTable<MnemonicTraits> m_traits;
    StatementWords m_words;
    RecentTexts m_statements;
    RecentTexts m_bitGroups;
};

bool IsOctalLetter(char letter)
{
    return letter == 'X' || letter == 'Y';
}

// The index partner: Z3 gives V3, V3 gives Z3.
std::string Partner(std::string_view token)
{
    std::string partner(token);
    partner[0] = token[0] == 'Z' ? 'V' : 'Z';
    return partner;
}

// K4X0 names X000 and covers the 15 bits after it.
void CollectBitGroup(std::string_view word, std::span<const std::string_view> parts, ElementCollector& elements)
{
    if (elements.IsRecentBitGroup(word))
        return;
    if (parts.size() < 2 || parts[0][0] != 'K' || parts[1].empty())
        return;
    const int64_t digits = platform::LeadingInt(parts[0].substr(1));
    const char letter = parts[1][0];
    const std::string_view number = parts[1].substr(1);
    const int64_t first = platform::ParseInteger(number, IsOctalLetter(letter) ? 8 : 10).value_or(-1);
    if (first < 0 || digits <= 0 || digits > 8)
        return;
    elements.Named(FormatElementName(letter, static_cast<uint64_t>(first)));
    for (int64_t i = 1; i < 4 * digits; ++i)
        elements.Covered(FormatElementName(letter, static_cast<uint64_t>(first + i)));
}

bool IsBitGroup(std::string_view word)
{
    const auto isBitLetter = [](char c) { return c == 'X' || c == 'Y' || c == 'M' || c == 'S'; };
    return word[0] == 'K' && std::any_of(word.begin(), word.end(), isBitLetter);
}

int32_t LastDigit(std::string_view word)
{
    const char c = word.empty() ? '\0' : word.back();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

void CoverWordPair(std::string_view operand, bool withV, ElementCollector& elements)
{
    switch (operand[0]) {
    case 'D':
    case 'T':
        elements.Covered(CPlcProgram::NextElementName(operand));
        break;
    case 'C':
        if (platform::LeadingInt(operand.substr(1)) <= 199)
            elements.Covered(CPlcProgram::NextElementName(operand));
        break;
    case 'Z':
        elements.Covered(Partner(operand));
        break;
    case 'V':
        if (withV)
            elements.Covered(Partner(operand));
        break;
    default:
        break;
    }
}

void CollectInstructionRules(const MnemonicTraits& traits, std::span<const std::string_view> operands,
                             ElementCollector& elements)
{
    if (operands.empty())
        return;
    const std::string_view last = operands.back();
    if (traits.afterLast > 0)
        elements.CoverAfter(last, traits.afterLast);
    switch (traits.placed) {
    case PlacedCover::Ist:
        if (operands.size() >= 2)
            elements.CoverAfter(operands[0], 7);
        break;
    case PlacedCover::Dsw:
        if (operands.size() >= 2) {
            elements.CoverAfter(operands[1], 3);
            elements.CoverAfter(operands[0], 4 * LastDigit(last) - 1);
        }
        break;
    case PlacedCover::Segl:
        if (operands.size() >= 2)
            elements.CoverAfter(operands[1], LastDigit(last) < 4 ? 7 : 11);
        break;
    case PlacedCover::Arws:
        elements.CoverAfter(operands[0], 3);
        if (operands.size() >= 3)
            elements.CoverAfter(operands[2], 7);
        break;
    case PlacedCover::None:
        break;
    }
}

// The mnemonic as CBooleanProgram::GetMnemonic cuts it: up to the first
// blank or tab.
std::string_view MnemonicOf(std::string_view statement)
{
    const auto end = std::find_if(statement.begin(), statement.end(), [](char c) { return c == ' ' || c == '\t'; });
    return statement.substr(0, static_cast<std::size_t>(end - statement.begin()));
}

void CollectStatement(std::string_view statement, ElementCollector& elements)
{
    const MnemonicTraits traits = elements.Traits(MnemonicOf(statement));
    const StatementWords& cut = elements.Cut(statement);
    const std::span<const std::string_view> words = cut.Words();
    const std::span<const std::string_view> operands = words.empty() ? words : words.subspan(1);

    // Bit groups, and the last operand of MUL and ASC.
    for (size_t n = 0; n < words.size(); ++n) {
        const size_t index = words.size() - 1 - n;
        const std::string_view word = words[index];
        if (traits.asc && word[0] == 'K')
            break;
        if (IsBitGroup(word))
            CollectBitGroup(word, cut.Tokens(index), elements);
        if (n == 0 && traits.mul) {
            for (const std::string_view token : cut.Tokens(index)) {
                if (token[0] == 'Z' || token[0] == 'V')
                    elements.Covered(Partner(token));
            }
        }
        if (n == 0 && traits.asc) {
            for (const std::string_view token : cut.Tokens(index))
                elements.Named(token);
        }
    }

    if (!traits.asc) {
        for (const std::string_view token : cut.Tokens()) {
            elements.Named(token);
            if (traits.wide && token[0] == 'Z')
                elements.Covered(Partner(token));
        }
    }

    CollectInstructionRules(traits, operands, elements);

    if (traits.wide) {
        for (const std::string_view operand : operands)
            CoverWordPair(operand, false, elements);
    } else if (traits.mul && !operands.empty()) {
        CoverWordPair(operands.back(), true, elements);
    }
}

}  // namespace

void CBooleanProgram::GetUsedElements(NameList& named, NameList& covered) const
{
    // What a statement names and covers follows from its text alone, and
    // the lists hold each name once: a statement collected a moment ago
    // adds nothing again.
    ElementCollector elements(named, covered);
    for (const IlLine& line : m_lines) {
        if (line.IsInstruction() && !elements.IsRecentStatement(line.text))
            CollectStatement(line.text, elements);
    }
}
