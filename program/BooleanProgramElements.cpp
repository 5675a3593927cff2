// The elements an instruction-list unit uses: those its statements name, and
// those they occupy without naming them (the rest of a bit group, the second
// word of a 32-bit operand, the partner of an index register, the elements
// certain instructions use after an operand).

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_set>

#include "app/MainFrameState.h"
#include "platform/Numbers.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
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

class ElementCollector {
public:
    ElementCollector(NameList& named, NameList& covered) : m_named(named), m_covered(covered) {}
    ElementCollector(const ElementCollector&) = delete;
    ElementCollector& operator=(const ElementCollector&) = delete;

    void Named(std::string_view name) { m_named.AddElement(name); }
    void Covered(std::string_view name) { m_covered.AddElement(name); }

    // The `count` elements after `operand`, each the next of the one before.
    void CoverAfter(const std::string& operand, int32_t count)
    {
        std::string name = operand;
        for (int32_t i = 0; i < count; ++i) {
            name = CPlcProgram::NextElementName(name);
            Covered(name);
        }
    }

    // The statement's words and the tokens of one text, in lists kept from
    // statement to statement.
    const std::vector<std::string>& Words(const std::string& statement)
    {
        SplitAtBlanks(statement, m_words);
        return m_words;
    }
    const std::vector<std::string>& Tokens(const std::string& text)
    {
        m_tokens.clear();
        CMainFrameState::TokenizeStatement(text, m_tokens);
        return m_tokens;
    }

    bool FirstBitGroup(const std::string& token) { return m_bitGroups.insert(token).second; }

private:
    CSortedNames m_named;
    CSortedNames m_covered;
    std::vector<std::string> m_words;
    std::vector<std::string> m_tokens;
    std::unordered_set<std::string> m_bitGroups;
};

bool IsOctalLetter(char letter)
{
    return letter == 'X' || letter == 'Y';
}

// The index partner: Z3 gives V3, V3 gives Z3.
std::string Partner(const std::string& token)
{
    return std::string(1, token[0] == 'Z' ? 'V' : 'Z') + token.substr(1);
}

// K4X0 names X000 and covers the 15 bits after it; a group met before
// adds nothing.
void CollectBitGroup(const std::string& token, ElementCollector& elements)
{
    if (!elements.FirstBitGroup(token))
        return;
    const std::vector<std::string>& parts = elements.Tokens(token);
    if (parts.size() < 2 || parts[0][0] != 'K' || parts[1].empty())
        return;
    const int64_t digits = platform::LeadingInt(std::string_view(parts[0]).substr(1));
    const char letter = parts[1][0];
    const std::string_view number = std::string_view(parts[1]).substr(1);
    const int64_t first = platform::ParseInteger(number, IsOctalLetter(letter) ? 8 : 10).value_or(-1);
    if (first < 0 || digits <= 0 || digits > 8)
        return;
    elements.Named(FormatElementName(letter, static_cast<uint64_t>(first)));
    for (int64_t i = 1; i < 4 * digits; ++i)
        elements.Covered(FormatElementName(letter, static_cast<uint64_t>(first + i)));
}

bool IsBitGroup(const std::string& word)
{
    return word[0] == 'K' && word.find_first_of("XYMS") != std::string::npos;
}

int32_t LastDigit(const std::string& word)
{
    const char c = word.empty() ? '\0' : word.back();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

void CoverWordPair(const std::string& operand, bool withV, ElementCollector& elements)
{
    switch (operand[0]) {
    case 'D':
    case 'T':
        elements.Covered(CPlcProgram::NextElementName(operand));
        break;
    case 'C':
        if (platform::LeadingInt(std::string_view(operand).substr(1)) <= 199)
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

void CollectInstructionRules(const std::string& mnemonic, std::span<const std::string> operands,
                             ElementCollector& elements)
{
    if (operands.empty())
        return;
    const std::string& last = operands.back();
    for (const CoverRule& rule : kLastOperandRules) {
        if (std::find(rule.mnemonics.begin(), rule.mnemonics.end(), mnemonic) != rule.mnemonics.end())
            elements.CoverAfter(last, rule.count);
    }
    if (mnemonic == "IST" && operands.size() >= 2) {
        elements.CoverAfter(operands[0], 7);
    } else if (mnemonic == "DSW" && operands.size() >= 2) {
        elements.CoverAfter(operands[1], 3);
        elements.CoverAfter(operands[0], 4 * LastDigit(last) - 1);
    } else if (mnemonic == "SEGL" && operands.size() >= 2) {
        elements.CoverAfter(operands[1], LastDigit(last) < 4 ? 7 : 11);
    } else if (mnemonic == "ARWS") {
        elements.CoverAfter(operands[0], 3);
        if (operands.size() >= 3)
            elements.CoverAfter(operands[2], 7);
    }
}

void CollectStatement(const std::string& statement, ElementCollector& elements)
{
    const std::string mnemonic = CBooleanProgram::GetMnemonic(statement);
    const std::vector<std::string>& words = elements.Words(statement);
    const std::span<const std::string> operands = words.empty() ? std::span<const std::string>()
                                                                 : std::span<const std::string>(words).subspan(1);
    const bool asc = mnemonic == "ASC";
    const bool mul = mnemonic == "MUL";
    const bool wide = CMainFrameState::IsDoubleWordInstruction(mnemonic) ||
                      CMainFrameState::IsFloatInstruction(mnemonic);

    // Bit groups, and the last operand of MUL and ASC.
    for (size_t n = 0; n < words.size(); ++n) {
        const std::string& word = words[words.size() - 1 - n];
        if (asc && word[0] == 'K')
            break;
        if (IsBitGroup(word))
            CollectBitGroup(word, elements);
        if (n == 0 && mul) {
            for (const std::string& token : elements.Tokens(word)) {
                if (token[0] == 'Z' || token[0] == 'V')
                    elements.Covered(Partner(token));
            }
        }
        if (n == 0 && asc) {
            for (const std::string& token : elements.Tokens(word))
                elements.Named(token);
        }
    }

    if (!asc) {
        for (const std::string& token : elements.Tokens(statement)) {
            elements.Named(token);
            if (wide && token[0] == 'Z')
                elements.Covered(Partner(token));
        }
    }

    CollectInstructionRules(mnemonic, operands, elements);

    if (wide) {
        for (const std::string& operand : operands)
            CoverWordPair(operand, false, elements);
    } else if (mul && !operands.empty()) {
        CoverWordPair(operands.back(), true, elements);
    }
}

// Texts met so far, as views into texts that outlive the set, in open
// addressing: no allocation per text. A free slot holds a view of no
// characters at all, which no text's view is.
class SeenTexts {
public:
    // For at most `most` texts.
    explicit SeenTexts(std::size_t most) : m_slots(std::bit_ceil(2 * most + 2)) {}

    // True the first time the text is met.
    bool Insert(std::string_view text)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>()(text) & mask;; slot = (slot + 1) & mask) {
            if (m_slots[slot].data() == nullptr) {
                m_slots[slot] = text;
                return true;
            }
            if (m_slots[slot] == text)
                return false;
        }
    }

private:
    std::vector<std::string_view> m_slots;
};

}  // namespace

void CBooleanProgram::GetUsedElements(NameList& named, NameList& covered) const
{
    ElementCollector elements(named, covered);
    // What a statement names and covers follows from its text alone, and
    // the lists hold each name once: a statement met again adds nothing.
    SeenTexts collected(m_lines.size());
    for (const IlLine& line : m_lines) {
        if (line.IsInstruction() && collected.Insert(line.text))
            CollectStatement(line.text, elements);
    }
}
