/*
 * Knows which element numbers exist for each letter, with separate ranges when jqx is set, and
 * converts between numbers, list positions and names. The ranges are runs in a table indexed by
 * FbdUsageTable, and the lookups read them through ElementNumberRuns. TakeFreeElementName puts the
 * parts together: it lists the numbers, picks one by the unit's usage counts, records the use and
 * returns the name.
 */
#include "fbd/ElementNumbers.h"

#include "fbd/blocks/FBDBlock.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace {

using Runs = std::span<const ElementNumberRun>;

constexpr ElementNumberRun kByte[] = {{0, 255}};
constexpr ElementNumberRun kM[] = {{0, 8511}};
constexpr ElementNumberRun kMJqx[] = {{0, 1535}, {8000, 8511}};
constexpr ElementNumberRun kS[] = {{0, 4095}};
constexpr ElementNumberRun kSJqx[] = {{0, 1023}};
constexpr ElementNumberRun kT[] = {{0, 511}};
constexpr ElementNumberRun kTJqx[] = {{0, 39}, {196, 255}};
constexpr ElementNumberRun kCJqx[] = {{0, 99}, {220, 255}};
// Number 63 is left out, so P64 has position 63.
constexpr ElementNumberRun kP[] = {{0, 62}, {64, 255}};
// Both ends belong to a run and a third value is its step: {10, 60, 10} stands for 10, 20, 30, 40,
// 50 and 60.
constexpr ElementNumberRun kI[] = {{0, 9}, {10, 60, 10}, {100, 899}};

struct LetterRow {
    char letter;
    Runs runs;
    Runs jqxRuns;
};

// In the order of the usage tables.
constexpr std::array<LetterRow, kUsageTables> kLetters = {{
    {'X', kByte, kByte},
    {'Y', kByte, kByte},
    {'M', kM, kMJqx},
    {'S', kS, kSJqx},
    {'T', kT, kTJqx},
    {'C', kByte, kCJqx},
    {'P', kP, kP},
    {'I', kI, kI},
}};

bool IsOctal(FbdUsageTable letter) { return letter == kUsageX || letter == kUsageY; }

const LetterRow* RowOf(FbdUsageTable letter)
{
    // The table value is the row index, so kLetters must keep the order of the enum. Values
    // outside give null, which callers turn into an empty span or '?'.
    return letter >= 0 && letter < kUsageTables ? &kLetters[static_cast<std::size_t>(letter)] : nullptr;
}

} // namespace

std::span<const ElementNumberRun> ElementNumberRuns(FbdUsageTable letter, bool jqx)
{
    const LetterRow* row = RowOf(letter);
    return row == nullptr ? Runs() : jqx ? row->jqxRuns : row->runs;
}

std::vector<int32_t> ElementNumbers(FbdUsageTable letter, bool jqx)
{
    std::vector<int32_t> numbers;
    for (const ElementNumberRun& run : ElementNumberRuns(letter, jqx))
        for (int32_t n = run.first; n <= run.last; n += run.step)
            numbers.push_back(n);
    return numbers;
}

std::optional<FbdUsageTable> ElementTableOf(int32_t type)
{
    static constexpr std::pair<int32_t, FbdUsageTable> kBoxes[] = {
        {kFbdTypeX, kUsageX}, {kFbdTypeY, kUsageY}, {kFbdTypeM, kUsageM}, {kFbdTypeS, kUsageS},
        {kFbdTypeT, kUsageT}, {kFbdTypeC, kUsageC}, {kFbdTypePLabel, kUsageP}, {kFbdTypeILabel, kUsageI},
    };
    for (const auto& [id, table] : kBoxes)
        if (id == type)
            return table;
    return std::nullopt;
}

std::optional<int32_t> ElementNumberIndex(FbdUsageTable letter, bool jqx, int32_t number)
{
    int32_t before = 0;
    for (const ElementNumberRun& run : ElementNumberRuns(letter, jqx)) {
        // For I30 the first run has put 10 into before, and (30 - 10) / 10 adds 2, giving 12. I35
        // misses the step and finds no position.
        if (number >= run.first && number <= run.last && (number - run.first) % run.step == 0)
            return before + (number - run.first) / run.step;
        before += (run.last - run.first) / run.step + 1;
    }
    return std::nullopt;
}

char ElementLetter(FbdUsageTable letter)
{
    const LetterRow* row = RowOf(letter);
    return row != nullptr ? row->letter : '?';
}

std::string ElementNameOf(FbdUsageTable letter, int32_t number)
{
    std::array<char, 16> digits{};
    const int base = IsOctal(letter) ? 8 : 10;
    // 16 characters hold any int32_t, even in octal with a sign, so the error code is not checked.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number, base).ptr;
    std::string text(digits.data(), end);
    if ((IsOctal(letter) || letter == kUsageI) && text.size() < 3)
        text.insert(0, 3 - text.size(), '0');
    return ElementLetter(letter) + text;
}

std::optional<int32_t> ElementNumberOf(FbdUsageTable letter, std::string_view name)
{
    if (name.size() < 2 || name.size() > 10)
        return std::nullopt;
    const std::string_view digits = name.substr(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              IsOctal(letter) ? 8 : 10);
    // The digits must be used up entirely: X18 stops at the 8, which is not octal, and is refused.
    // from_chars accepts a minus, so signs are tested separately.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-' ||
        digits.front() == '+')
        return std::nullopt;
    return value;
}

std::string TakeFreeElementName(CFBDProgram& unit, FbdUsageTable letter, bool jqx)
{
    const std::vector<int32_t> numbers = ElementNumbers(letter, jqx);
    if (numbers.empty())
        return {};
    // Takes the lowest unused number; when all are in use, the last one is shared and its count
    // raised.
    const auto free = std::find_if(numbers.begin(), numbers.end(),
                                   [&](int32_t n) { return unit.GetElementUsage(letter, n) == 0; });
    const int32_t number = free != numbers.end() ? *free : numbers.back();
    unit.AddElementUsage(letter, number, 1);
    return ElementNameOf(letter, number);
}
