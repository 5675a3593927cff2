/*
 * Decides whether a typed element exists on the model line and derives the register of a timer's
 * or counter's set value. A table built on first use holds the number ranges of each letter for
 * both lines. IsElementOfModelLine goes from the form of the text to its range and last to the
 * frame's statement tokenizer; GetPresetAddress computes an address only after that check has
 * passed.
 */
#include "monitor/ElementRanges.h"

#include "app/MainFrameState.h"
#include "monitor/PollMap.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

struct ElementRange {
    int32_t first;
    int32_t last;
};

// The numbers of each letter, on the JQX line and on the other models.
struct LetterRanges {
    char letter;
    std::vector<ElementRange> jqx;
    std::vector<ElementRange> other;
};

const std::vector<LetterRanges>& ElementRanges()
{
    // Both ends of a range belong to it, and a gap is refused: T40 to T195 on the JQX line, for
    // example.
    static const std::vector<LetterRanges> ranges = {
        {'C', {{0, 99}, {220, 255}}, {{0, 255}}},
        {'D', {{0, 511}, {8000, 8511}}, {{0, 8511}}},
        {'M', {{0, 1535}, {8000, 8511}}, {{0, 7679}, {8000, 8511}}},
        {'S', {{0, 1023}}, {{0, 4095}}},
        {'T', {{0, 39}, {196, 255}}, {{0, 511}}},
        {'V', {{0, 15}}, {{0, 15}}},
        {'Z', {{0, 15}}, {{0, 15}}},
        {'X', {{0, 377}}, {{0, 377}}},
        {'Y', {{0, 377}}, {{0, 377}}},
    };
    return ranges;
}

} // namespace

bool IsElementOfModelLine(std::string text, bool jqx)
{
    text = platform::ToUpperAscii(text);
    if (text.size() < 2) {
        return false;
    }
    const char letter = text[0];
    const std::string_view digits = std::string_view(text).substr(1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // X and Y numbers are octal digits compared as a decimal number up to 377, so the range test
    // alone would let X18 pass.
    if ((letter == 'X' || letter == 'Y') && digits.find_first_of("89") != std::string_view::npos) {
        return false;
    }
    const int32_t number = ::ParseDecimal(digits);
    const auto& table = ElementRanges();
    const auto row = std::find_if(table.begin(), table.end(), [&](const LetterRanges& r) { return r.letter == letter; });
    if (number < 0 || row == table.end()) {
        return false;
    }
    const std::vector<ElementRange>& ranges = jqx ? row->jqx : row->other;
    if (std::none_of(ranges.begin(), ranges.end(), [&](const ElementRange& r) { return number >= r.first && number <= r.last; })) {
        return false;
    }
    if (letter == 'X' || letter == 'Y') {
        char three[8];
        // The padded form is what the tokenizer must give back: X7 is looked for as X007.
        std::snprintf(three, sizeof three, "%c%.3d", letter, number);
        text = three;
    }
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(text, tokens);
    return std::find(tokens.begin(), tokens.end(), text) != tokens.end();
}

bool GetPresetAddress(const std::string& element, bool jqx, int32_t& address)
{
    if (!IsElementOfModelLine(element, jqx) || (element[0] != 'T' && element[0] != 'C')) {
        return false;
    }
    const int32_t n = ParseDecimal(std::string_view(element).substr(1));
    if (element[0] == 'T') {
        address = 25752 + n;
    } else {
        // The pairs follow on from the single registers: C199 gives 26463, C200 gives 26464 and
        // C201 gives 26466.
        address = n <= 199 ? 26264 + n : 26064 + 2 * n;
    }
    return true;
}
