// The checker's output and hardware-resource rules: double outputs, the
// main unit's high-speed inputs and pulse outputs, and inputs and outputs
// that no part of the hardware provides.

#include <unordered_set>
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "platform/Numbers.h"
#include "program/BooleanChecker.h"

namespace {

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = text.find_first_not_of(' ', pos);
        if (begin == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        words.push_back(text.substr(begin, end - begin));
        pos = end;
    }
    return words;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The high-speed inputs X000 to X005, one bit each.
using InputMask = uint32_t;

// Inputs a high-speed counter claims, C235 to C254; C250 claims none.
constexpr std::array<InputMask, 20> kCounterInputs = {
    0x01, 0x02, 0x04, 0x08, 0x10, 0x20,  // C235 .. C240: one input each
    0x03, 0x0C, 0x30, 0x13, 0x2C,        // C241 .. C245
    0x03, 0x07, 0x38, 0x2E, 0x00,        // C246 .. C250
    0x03, 0x07, 0x1C, 0x27,              // C251 .. C254
};

InputMask CounterInputs(int32_t counter)
{
    return counter >= 235 && counter <= 254 ? kCounterInputs[static_cast<std::size_t>(counter - 235)] : 0;
}

// The input an interrupt label claims: I0/I1 X000, I100/I101 X001, ...
// I500/I501 X005.
InputMask InterruptInput(int32_t number)
{
    const int32_t input = number / 100;
    return number % 100 <= 1 && input <= 5 ? InputMask{1} << input : 0;
}

// Counters that keep the pulse outputs from being used.
constexpr int32_t kY000Counters[] = {237, 242, 245, 253};
constexpr int32_t kY001Counters[] = {238, 253};

// Where a pulse-output statement names its output: 1 the last word, 2 the
// word before it (the last is the direction output); 0 for any other.
int32_t PulseOutputPosition(std::string_view mnemonic)
{
    for (std::string_view m : {"PLSY", "DPLSY", "PWM", "PLSR", "DPLSR", "ZRN", "DZRN"})
        if (mnemonic == m)
            return 1;
    for (std::string_view m : {"PLSV", "DPLSV", "DRVI", "DDRVI", "DRVA", "DDRVA"})
        if (mnemonic == m)
            return 2;
    return 0;
}

// The high-speed input an element text names, 0 for any other text.
InputMask HighSpeedInput(std::string_view element)
{
    for (int32_t i = 0; i <= 5; ++i)
        if (element == "X00" + std::to_string(i))
            return InputMask{1} << i;
    return 0;
}

// An element's number: octal digits for X and Y, decimal for the others.
std::optional<int64_t> ElementNumber(char letter, std::string_view digits)
{
    return platform::ParseInteger(digits, letter == 'X' || letter == 'Y' ? 8 : 10);
}

} // namespace

void CBooleanChecker::CheckDoubleOutputs()
{
    // Views into the lines, which outlive the check.
    std::unordered_set<std::string_view> outputs;
    outputs.reserve(static_cast<std::size_t>(LineCount()));
    for (int32_t line = 0; line < LineCount(); ++line) {
        const std::string_view mnemonic = Mnemonic(line);
        std::string_view output;
        if (mnemonic == "OUT" || mnemonic == "OUTI") {
            output = Operand(line);
        } else if (mnemonic == "MC") {
            const std::vector<std::string_view> words = Words((*m_pLines)[line].text);
            output = words.size() > 1 ? words.back() : std::string_view();
            if (output.empty() || output[0] != 'Y')
                continue;
        } else {
            continue;
        }
        if (!outputs.insert(output).second)
            AddError(kIlDoubleOutput, line);
    }
}

void CBooleanChecker::CheckHighSpeedResources()
{
    InputMask claimedInputs = 0;
    bool claimedY000 = false;
    bool claimedY001 = false;
    std::vector<int32_t> counters;

    // The counters first, wherever they stand.
    for (int32_t line = 0; line < LineCount(); ++line) {
        const std::string& text = (*m_pLines)[line].text;
        if (!IsInstructionLine(line) || text.size() <= 10 || !text.starts_with("OUT C"))
            continue;
        const std::string_view number = std::string_view(text).substr(5, 3);
        if (!std::all_of(number.begin(), number.end(), IsDigit) || (text.size() > 8 && text[8] != ' '))
            continue;
        const int32_t counter = std::stoi(std::string(number));
        if (counter < 235 || counter > 254 || counter == 250)
            continue;
        const InputMask inputs = CounterInputs(counter);
        if (claimedInputs & inputs)
            AddError(kIlHighSpeedResource, line);
        claimedInputs |= inputs;
        counters.push_back(counter);
    }

    auto counterListed = [&counters](int32_t counter) {
        return std::find(counters.begin(), counters.end(), counter) != counters.end();
    };
    auto claimInput = [&](InputMask input, int32_t line) {
        if (claimedInputs & input)
            AddError(kIlHighSpeedResource, line);
        claimedInputs |= input;
    };

    for (int32_t line = 0; line < LineCount(); ++line) {
        const std::string_view mnemonic = Mnemonic(line);
        if (mnemonic.empty())
            continue;
        if (const int32_t position = PulseOutputPosition(mnemonic)) {
            const std::vector<std::string_view> words = Words((*m_pLines)[line].text);
            if (words.size() <= static_cast<std::size_t>(position))
                continue;
            const std::string_view output = words[words.size() - static_cast<std::size_t>(position)];
            if (output != "Y000" && output != "Y001")
                continue;
            bool& claimed = output == "Y000" ? claimedY000 : claimedY001;
            if (claimed) {
                AddError(kIlHighSpeedResource, line);
            } else {
                const auto excluded = output == "Y000" ? std::span<const int32_t>(kY000Counters)
                                                       : std::span<const int32_t>(kY001Counters);
                for (int32_t counter : excluded)
                    if (counterListed(counter))
                        AddError(kIlHighSpeedResource, line);
            }
            claimed = true;
        } else if (mnemonic == "SPD") {
            if (const InputMask input = HighSpeedInput(Operand(line)))
                claimInput(input, line);
        } else if (mnemonic[0] == 'I' && IsLabelLine(line)) {
            if (const InputMask input = InterruptInput(NumberAfterLetter(mnemonic)))
                claimInput(input, line);
        }
    }
}

void CBooleanChecker::CheckUnallocatedIo()
{
    const CMainFrameState* frame = GetMainFrameState();
    const CQY700Doc* doc = frame ? frame->m_pDoc : nullptr;
    if (!doc)
        return;
    // Only a chain with digital modules is checked.
    const bool digitalModule = std::any_of(doc->m_modules.begin(), doc->m_modules.end(), [](const ExpansionModule& m) {
        return (m.nKind >= 0 && m.nKind <= 5) || (m.nKind >= 10 && m.nKind <= 29);
    });
    if (!digitalModule)
        return;
    NameList unallocated;
    if (doc->CollectUnallocatedIo(unallocated) == 0 && !unallocated.empty())
        AddError(kIlUnallocatedIo, FindElementLine(unallocated.front()));
}

int32_t CBooleanChecker::FindElementLine(const std::string& element) const
{
    if (element.size() < 2)
        return -1;
    const char letter = element[0];
    const std::optional<int64_t> number = ElementNumber(letter, std::string_view(element).substr(1));
    for (int32_t line = 0; line < LineCount(); ++line) {
        if (!IsInstructionLine(line))
            continue;
        const std::string_view text = (*m_pLines)[line].text;
        if (text.size() > 4 && text.starts_with("ASC "))
            continue;  // its operand is free text
        const std::size_t blank = text.find(' ');
        const std::string_view rest = blank == std::string_view::npos ? text : text.substr(blank + 1);
        if (rest.find(element) != std::string_view::npos)
            return line;
        if (!number)
            continue;
        // A digit group Kd<letter>s covers 4 x d elements from s on.
        for (std::size_t k = rest.find('K'); k != std::string_view::npos; k = rest.find('K', k + 1)) {
            if (k + 3 > rest.size() || rest[k + 2] != letter || !IsDigit(rest[k + 1]))
                continue;
            const std::size_t end = std::min(rest.find(' ', k + 3), rest.size());
            const std::optional<int64_t> start = ElementNumber(letter, rest.substr(k + 3, end - (k + 3)));
            const int64_t span = 4 * (rest[k + 1] - '0');
            if (start && *start <= *number && *number < *start + span)
                return line;
        }
    }
    return -1;
}
