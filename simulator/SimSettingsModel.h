#pragma once
// The simulation settings dialog without its window: a working copy of the
// rules, the rule selected in the tree, adding and deleting rules, the page
// of the selected rule, and the checks of OK with the first refused rule,
// its message and arguments. The frame's rules change only when the caller
// takes Rules() after a successful Accept().

#include "simulator/SimRule.h"

#include <cstdint>
#include <string>
#include <vector>

enum SimSettingsStringId : int32_t {
    kStrSimSettingsRoot = 62842,   // "模拟设置"
    kStrSimRuleItem = 62843,       // "规则" and the rule number
    kMsgTooManyRules = 62844,
    kMsgRuleElement = 62845,       // element (1 A, 2 B) of rule
    kMsgRuleValue = 62846,
    kMsgRuleActionElement = 62847,
    kMsgRuleActionValue = 62848,
    kMsgRuleNotInteger = 63400,    // "请输入一个整数。"
    kMsgRuleDelayRange = 62851,    // "请输入0至%d的整数!", with 86400000
};

// The page's fields as typed: element texts and the numbers' texts.
struct SimRulePageTexts {
    std::string elementA;
    std::string valueA;
    int32_t widthA = 0;
    bool useB = false;
    std::string elementB;
    std::string valueB;
    int32_t widthB = 0;
    std::string delayMs;
    std::string actionElement;
    std::string actionValue;
    int32_t widthAction = 0;
};

// A refusal: the rule refused (from 1), the message number and its format
// arguments.
struct SimSettingsRefusal {
    int32_t rule = 0;
    int32_t message = 0;
    std::vector<int32_t> arguments;
};

class CSimSettingsDlgModel {
public:
    static constexpr size_t kRuleLimit = 256;
    static constexpr int32_t kLongestDelayMs = 86400000;

    CSimSettingsDlgModel(std::vector<SimRule> rules, bool jqxModel);

    const std::vector<SimRule>& Rules() const { return m_rules; }
    // The tree's selection: 0 the root, k rule k (from 1).
    int32_t Selection() const { return m_nSelected; }
    void Select(int32_t item);
    bool IsRuleSelected() const { return m_nSelected >= 1 && static_cast<size_t>(m_nSelected) <= m_rules.size(); }
    const SimRule* SelectedRule() const { return IsRuleSelected() ? &m_rules[static_cast<size_t>(m_nSelected - 1)] : nullptr; }

    // A new rule with the defaults, selected; 0, or 62844 when 256 rules
    // stand already.
    int32_t AddRule();
    // Deletes the selected rule; the rule that followed it (or the new
    // last one) is selected, the root when none is left.
    void DeleteSelectedRule();

    // The page of a rule, and the page taken into the selected rule; 0, or
    // the message of a number field that does not read (the rule keeps its
    // values). Element texts are stored in upper case, as the scan reads them.
    static SimRulePageTexts ShowRule(const SimRule& rule);
    int32_t ApplyPage(const SimRulePageTexts& page);

    // OK: the rules checked in order (element A, value A, element B, value
    // B, action element, action value, then the delay); false with the
    // first refusal.
    bool Accept(SimSettingsRefusal& refusal) const;

    // An element a rule may name at a width code (0 bit, 1 word, 2 double
    // word), within the ranges of the model line.
    static bool IsValidRuleElement(const std::string& element, int32_t widthCode, bool jqxModel);
    static bool CheckRuleValue(int32_t value, int32_t widthCode);

private:
    std::vector<SimRule> m_rules;
    bool m_bJqx;
    int32_t m_nSelected = 0;
};
