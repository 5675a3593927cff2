// The elements a ladder unit names, and those its instructions use without
// naming them: the further bits of a bit group, the upper word of a 32-bit
// operand, the further registers of a multi-register instruction.

#include <algorithm>
#include <cstdlib>

#include "app/MainFrameState.h"
#include "ladder/LadderProgram.h"
#include "platform/Numbers.h"
#include "program/TextHelpers.h"

namespace {

// Instruction boxes whose operands cover more elements than they name.
enum class BoxClass { None, CompareLike, Ist, Stmr, Dsw, Segl, Arws, Asc, Mul, Ttmr };

BoxClass ClassOfBox(const std::string& mnemonic)
{
    static const char* const kCompareLike[] = {"CMP",   "DCMP",   "CMPP",  "DCMPP", "ZCP",   "DZCP",
                                               "ZCPP",  "DZCPP",  "DECMP", "DECMPP", "DEZCP", "DEZCPP",
                                               "TCMP",  "TCMPP",  "TZCP",  "TZCPP", "SPD"};
    for (const char* name : kCompareLike) {
        if (mnemonic == name)
            return BoxClass::CompareLike;
    }
    static const struct {
        const char* name;
        BoxClass boxClass;
    } kSingles[] = {{"IST", BoxClass::Ist},   {"STMR", BoxClass::Stmr}, {"DSW", BoxClass::Dsw},
                    {"SEGL", BoxClass::Segl}, {"ARWS", BoxClass::Arws}, {"ASC", BoxClass::Asc},
                    {"MUL", BoxClass::Mul},   {"TTMR", BoxClass::Ttmr}};
    for (const auto& single : kSingles) {
        if (mnemonic == single.name)
            return single.boxClass;
    }
    return BoxClass::None;
}

// Bit groups name at most 8 digits of 4 bits (K1 to K8).
constexpr int32_t kMaxBitGroupDigits = 8;

// Adds the name when the operand check accepts it (X and Y get their three digits).
void AddChecked(CSortedNames& list, std::string_view name)
{
    list.AddElement(name);
}

// The next `count` elements after the operand's element.
void AddFollowing(CSortedNames& list, const std::string& operand, int32_t count)
{
    std::string name = operand;
    for (int32_t i = 0; i < count; ++i) {
        name = CPlcProgram::NextElementName(name);
        AddChecked(list, name);
    }
}

// The digit the operand ends in ("K2" gives 2), 0 without one.
int32_t LastDigit(const std::string& operand)
{
    return !operand.empty() && operand.back() >= '0' && operand.back() <= '9' ? operand.back() - '0' : 0;
}

// A group such as K4Y000: the first bit is named, the other 4n-1 covered.
void AddBitGroup(const std::vector<std::string>& tokens, CSortedNames& named, CSortedNames& covered)
{
    if (tokens.size() < 2 || tokens[1].empty())
        return;
    const int32_t digits = std::clamp(platform::LeadingInt(std::string_view(tokens[0]).substr(1)), 0, kMaxBitGroupDigits);
    const char letter = tokens[1][0];
    const bool octal = letter == 'X' || letter == 'Y';
    // Past every element range; keeps the arithmetic below in bounds.
    const long start = std::clamp(std::strtol(tokens[1].c_str() + 1, nullptr, octal ? 8 : 10), 0L, 1000000L);
    for (int32_t bit = 0; bit < 4 * digits; ++bit)
        AddChecked(bit == 0 ? named : covered, FormatElementName(letter, static_cast<uint64_t>(start + bit)));
}

bool IsBitGroup(const std::string& text)
{
    return !text.empty() && text[0] == 'K' && text.find_first_of("XYMS") != std::string::npos;
}

void AddHighWords(const std::string& operand, CSortedNames& names)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(std::string(TrimWhiteSpace(operand)), tokens);
    for (const std::string& token : tokens) {
        if (token.empty())
            continue;
        const std::string number = token.substr(1);
        switch (token[0]) {
        case 'D':
        case 'T':
            AddChecked(names, CPlcProgram::NextElementName(token));
            break;
        case 'C':
            // C200 and up are 32-bit counters in their own right.
            if (platform::LeadingInt(number) < 200)
                AddChecked(names, CPlcProgram::NextElementName(token));
            break;
        case 'Z':
            AddChecked(names, "V" + number);
            break;
        case 'V':
            AddChecked(names, "Z" + std::to_string(static_cast<int64_t>(platform::LeadingInt(number)) + 1));
            break;
        default:
            break;
        }
    }
}

}  // namespace

void CLadderProgram::AddHighWordElements(const std::string& operand, NameList& names)
{
    CSortedNames sorted(names);
    AddHighWords(operand, sorted);
}

void CLadderProgram::GetUsedElements(NameList& namedList, NameList& coveredList) const
{
    CSortedNames named(namedList);
    CSortedNames covered(coveredList);
    bool wide = false;  // the current box is a 32-bit instruction; kept across rungs
    std::vector<std::string> tokens;  // of one cell, the list kept from cell to cell
    for (const auto& rung : m_rungs) {
        if (!rung->IsCellRung())
            continue;
        BoxClass box = BoxClass::None;
        int32_t operandIndex = 0;
        std::string remembered;
        for (const auto& cell : rung->m_cells) {
            const std::string text(TrimWhiteSpace(cell.m_strText));
            if (text.empty())
                continue;
            // ASC operands are characters, not elements.
            if (box == BoxClass::Asc && (cell.m_nKind == kCellBoxOperand || text[0] == 'K'))
                continue;

            tokens.clear();
            CMainFrameState::TokenizeStatement(text, tokens);
            for (const std::string& token : tokens) {
                AddChecked(named, token);
                if (wide && !token.empty() && token[0] == 'Z')
                    AddChecked(covered, "V" + token.substr(1));
            }
            if (IsBitGroup(text))
                AddBitGroup(tokens, named, covered);

            switch (cell.m_nKind) {
            case kCellBoxHead:
                box = ClassOfBox(text);
                wide = CMainFrameState::IsDoubleWordInstruction(text) || CMainFrameState::IsFloatInstruction(text);
                break;
            case kCellBoxOperand: {
                const int32_t i = operandIndex++;
                if (box == BoxClass::Ist && i == 0) {
                    AddFollowing(covered, text, 7);
                    box = BoxClass::None;
                } else if (box == BoxClass::Dsw && i == 0) {
                    remembered = text;
                } else if (box == BoxClass::Dsw && i == 1) {
                    AddFollowing(covered, text, 3);
                } else if (box == BoxClass::Segl && i == 1) {
                    remembered = text;
                } else if (box == BoxClass::Arws && i == 0) {
                    AddFollowing(covered, text, 3);
                } else if (box == BoxClass::Arws && i == 2) {
                    AddFollowing(covered, text, 7);
                    box = BoxClass::None;
                } else if (box == BoxClass::Ttmr && i == 0) {
                    AddFollowing(covered, text, 1);
                    box = BoxClass::None;
                }
                if (wide)
                    AddHighWords(text, covered);
                break;
            }
            case kCellBoxLast:
                switch (box) {
                case BoxClass::CompareLike:
                    AddFollowing(covered, text, 2);  // the three result bits
                    break;
                case BoxClass::Stmr:
                    AddFollowing(covered, text, 3);
                    break;
                case BoxClass::Dsw:
                    AddFollowing(covered, remembered, 4 * LastDigit(text) - 1);
                    break;
                case BoxClass::Segl:
                    AddFollowing(covered, remembered, LastDigit(text) < 4 ? 7 : 11);
                    break;
                case BoxClass::Mul:
                    AddHighWords(text, covered);  // the 32-bit product
                    break;
                default:
                    break;
                }
                if (wide)
                    AddHighWords(text, covered);
                box = BoxClass::None;
                wide = false;
                break;
            default:
                break;
            }
        }
    }
}
