/*
 * Edits a working copy of the rules and decides whether it can be accepted. The selection counts
 * from 1, with 0 for the root, so rule k lies at m_rules[k - 1], and adding or deleting moves the
 * selection along with the list. ApplyPage checks just the number texts and the delay before it
 * stores a page; elements, and values against their widths, wait for Accept. The element check is
 * static and needs no dialog, so SimRule::IsRunnable uses it as well.
 */
#include "simulator/SimSettingsModel.h"

#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "program/TextHelpers.h"
#include "simulator/PlcMemoryImage.h"

#include <limits>
#include <optional>
#include <string_view>

namespace {

// The number is read in 64 bits and then held to the 32-bit range, so 2147483648 gives no value
// instead of wrapping to a negative one.
std::optional<int32_t> ParseRuleNumber(const std::string& text)
{
    const std::optional<int64_t> value = platform::ParseInteger(TrimWhiteSpace(text));
    if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*value);
}

} // namespace

CSimSettingsDlgModel::CSimSettingsDlgModel(std::vector<SimRule> rules, bool jqxModel)
    : m_rules(std::move(rules)), m_bJqx(jqxModel)
{
}

// With three rules, 3 is taken as it stands, while 4 and -1 both select the root.
void CSimSettingsDlgModel::Select(int32_t item)
{
    m_nSelected = item >= 0 && static_cast<size_t>(item) <= m_rules.size() ? item : 0;
}

int32_t CSimSettingsDlgModel::AddRule()
{
    // The limit is tested here alone; the constructor takes a longer list as it comes.
    if (m_rules.size() >= kRuleLimit) {
        return kMsgTooManyRules;
    }
    m_rules.emplace_back();
    m_nSelected = static_cast<int32_t>(m_rules.size());
    return 0;
}

void CSimSettingsDlgModel::DeleteSelectedRule()
{
    if (!IsRuleSelected()) {
        return;
    }
    m_rules.erase(m_rules.begin() + (m_nSelected - 1));
    // Of three rules, deleting rule 2 keeps selection 2, now the former third; deleting rule 3
    // gives min(3, 2) = 2; deleting a sole rule gives 0, the root.
    m_nSelected = std::min(m_nSelected, static_cast<int32_t>(m_rules.size()));
}

SimRulePageTexts CSimSettingsDlgModel::ShowRule(const SimRule& rule)
{
    SimRulePageTexts page;
    page.elementA = rule.elementA;
    page.valueA = std::to_string(rule.valueA);
    page.widthA = rule.widthA;
    // Any nonzero useB shows as ticked, and ApplyPage stores a ticked box as 1.
    page.useB = rule.useB != 0;
    page.elementB = rule.elementB;
    page.valueB = std::to_string(rule.valueB);
    page.widthB = rule.widthB;
    page.delayMs = std::to_string(rule.delayMs);
    page.actionElement = rule.actionElement;
    page.actionValue = std::to_string(rule.actionValue);
    page.widthAction = rule.widthAction;
    return page;
}

int32_t CSimSettingsDlgModel::ApplyPage(const SimRulePageTexts& page)
{
    // All four numbers are read before the first field is stored, so a refused page leaves the
    // rule whole. B's value has to be a number even when B is not used.
    const auto valueA = ParseRuleNumber(page.valueA);
    const auto valueB = ParseRuleNumber(page.valueB);
    const auto delay = ParseRuleNumber(page.delayMs);
    const auto actionValue = ParseRuleNumber(page.actionValue);
    if (!valueA || !valueB || !delay || !actionValue) {
        return kMsgRuleNotInteger;
    }
    if (*delay < 0 || *delay > kLongestDelayMs) {
        return kMsgRuleDelayRange;
    }
    // With the root selected there is nothing to store, which counts as success, though the number
    // checks above still apply.
    if (!IsRuleSelected()) {
        return 0;
    }
    SimRule& rule = m_rules[static_cast<size_t>(m_nSelected - 1)];
    rule.elementA = platform::ToUpperAscii(page.elementA);
    rule.valueA = *valueA;
    rule.widthA = page.widthA;
    rule.useB = page.useB ? 1 : 0;
    rule.elementB = platform::ToUpperAscii(page.elementB);
    rule.valueB = *valueB;
    rule.widthB = page.widthB;
    rule.delayMs = *delay;
    rule.actionElement = platform::ToUpperAscii(page.actionElement);
    rule.actionValue = *actionValue;
    rule.widthAction = page.widthAction;
    return 0;
}

// The refusal is written only when the result is false; on success the caller's object keeps what
// it held.
bool CSimSettingsDlgModel::Accept(SimSettingsRefusal& refusal) const
{
    for (size_t i = 0; i < m_rules.size(); ++i) {
        const SimRule& rule = m_rules[i];
        const auto number = static_cast<int32_t>(i + 1);
        // B is checked whether it is used or not.
        const struct {
            const std::string& element;
            int32_t width;
            int32_t value;
            int32_t which;
        } conditions[] = {{rule.elementA, rule.widthA, rule.valueA, 1}, {rule.elementB, rule.widthB, rule.valueB, 2}};
        // The element check comes first because it also refuses width codes outside 0 to 2;
        // CheckRuleValue would take an unknown code for a double word and pass any value.
        for (const auto& condition : conditions) {
            if (!IsValidRuleElement(condition.element, condition.width, m_bJqx)) {
                // The arguments are the condition and then the rule: element B of rule 3 gives {2,
                // 3}.
                refusal = {number, kMsgRuleElement, {condition.which, number}};
                return false;
            }
            if (!CheckRuleValue(condition.value, condition.width)) {
                refusal = {number, kMsgRuleValue, {condition.which, number}};
                return false;
            }
        }
        if (!IsValidRuleElement(rule.actionElement, rule.widthAction, m_bJqx)) {
            refusal = {number, kMsgRuleActionElement, {number}};
            return false;
        }
        if (!CheckRuleValue(rule.actionValue, rule.widthAction)) {
            refusal = {number, kMsgRuleActionValue, {number}};
            return false;
        }
        // A delay no page could have given (a damaged file) is refused too.
        if (rule.delayMs < 0 || rule.delayMs > kLongestDelayMs) {
            refusal = {number, kMsgRuleDelayRange, {kLongestDelayMs}};
            return false;
        }
    }
    return true;
}

// The first letter decides which widths fit: D, V and Z need a word or double word, M, S, X and Y
// a bit, and C and T go with all three. The rest must be digits alone, and the number they give
// must lie in the model's range.
bool CSimSettingsDlgModel::IsValidRuleElement(const std::string& element, int32_t widthCode, bool jqxModel)
{
    if (element.size() < 2 || widthCode < 0 || widthCode > 2) {
        return false;
    }
    const std::string text = platform::ToUpperAscii(element);
    const char letter = text[0];
    const bool word = std::string_view("DVZ").find(letter) != std::string_view::npos;
    const bool bit = std::string_view("MSXY").find(letter) != std::string_view::npos;
    const bool either = letter == 'C' || letter == 'T';
    if ((word && widthCode == 0) || (bit && widthCode != 0) || (!word && !bit && !either)) {
        return false;
    }
    // X and Y are numbered in octal: "X017" is number 15, and "X008" is refused for its 8.
    const bool octal = letter == 'X' || letter == 'Y';
    int64_t number = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // The size is tested before each further digit, so number never exceeds 100000 * 10 + 9 =
        // 1000009 and the cast to int32_t below loses nothing, however long the text.
        if (c < '0' || c > (octal ? '7' : '9') || number > 100000) {
            return false;
        }
        number = number * (octal ? 8 : 10) + (c - '0');
    }
    // Words keep to the register ranges; T and C to their contacts' at every width.
    return IsElementInRange(letter, static_cast<int32_t>(number), word ? ElementAccess::kWord : ElementAccess::kBit,
                            jqxModel);
}

// Words are signed, so -1 passes at width 1 and 65535 does not. At width 2 every int32_t fits.
bool CSimSettingsDlgModel::CheckRuleValue(int32_t value, int32_t widthCode)
{
    switch (widthCode) {
    case 0:
        return value == 0 || value == 1;
    case 1:
        return value >= -32768 && value <= 32767;
    default:
        return true;
    }
}
