// The simulation settings dialog's model: the working copy, adding and
// deleting rules, the page, and what OK refuses.

#include "simulator/SimSettingsModel.h"

#include <gtest/gtest.h>

namespace {

// AddRule returns 0 on success and selects the new rule. Selection counts from 1, because 0 stands
// for the root above the rules, so after the i-th call it equals i.
TEST(SimSettingsModel, AddsUpTo256RulesWithTheDefaults) {
    CSimSettingsDlgModel model({}, false);
    for (int32_t i = 1; i <= 256; ++i) {
        ASSERT_EQ(model.AddRule(), 0) << i;
        EXPECT_EQ(model.Selection(), i);
    }
    // The 257th rule is refused with a message code, and the list stays at 256 entries.
    EXPECT_EQ(model.AddRule(), kMsgTooManyRules);
    EXPECT_EQ(model.Rules().size(), 256u);
    EXPECT_EQ(model.Rules().back(), SimRule{});
    const SimRulePageTexts page = CSimSettingsDlgModel::ShowRule(model.Rules().back());
    EXPECT_EQ(page.elementA, "Y000");
    EXPECT_EQ(page.valueA, "1");
    EXPECT_FALSE(page.useB);
    EXPECT_EQ(page.delayMs, "0");
    EXPECT_EQ(page.actionElement, "X000");
}

TEST(SimSettingsModel, DeletingRenumbersAndSelectsTheRuleThatFollowed) {
    std::vector<SimRule> rules(3);
    rules[0].actionValue = 10;
    rules[1].actionValue = 20;
    rules[2].actionValue = 30;
    CSimSettingsDlgModel model(rules, false);
    // Selection 2 is rules[1], the one with value 20. Once it is gone, the rule with 30 moves to
    // index 1, so the unchanged number 2 now names it.
    model.Select(2);
    model.DeleteSelectedRule();
    ASSERT_EQ(model.Rules().size(), 2u);
    EXPECT_EQ(model.Selection(), 2);
    EXPECT_EQ(model.SelectedRule()->actionValue, 30);
    // This removes the last rule in the list. Nothing follows it, so the selection drops to the
    // rule before, number 1, and after the next delete to the root.
    model.DeleteSelectedRule();
    EXPECT_EQ(model.Selection(), 1);
    model.DeleteSelectedRule();
    EXPECT_EQ(model.Selection(), 0);
    EXPECT_EQ(model.SelectedRule(), nullptr);
    model.DeleteSelectedRule();  // the root: nothing
    EXPECT_TRUE(model.Rules().empty());
}

TEST(SimSettingsModel, ThePageGoesIntoTheSelectedRuleOnly) {
    CSimSettingsDlgModel model(std::vector<SimRule>(2), false);
    SimRulePageTexts page = CSimSettingsDlgModel::ShowRule(SimRule{});
    page.elementA = "m10";
    page.delayMs = "250";
    // With the root selected there is no rule to receive the page. ApplyPage still returns 0, and
    // rule 1 keeps its defaults although the page holds other texts.
    model.Select(0);
    EXPECT_EQ(model.ApplyPage(page), 0);
    EXPECT_EQ(model.Rules()[0], SimRule{});
    model.Select(2);
    EXPECT_EQ(model.ApplyPage(page), 0);
    // The page said "m10"; the element is stored in capitals.
    EXPECT_EQ(model.Rules()[1].elementA, "M10");
    EXPECT_EQ(model.Rules()[1].delayMs, 250);
    page.valueA = "1x";
    EXPECT_EQ(model.ApplyPage(page), kMsgRuleNotInteger);
    page.valueA = "1";
    // One millisecond past the limit of 86400000, which is 24 hours. A refused page changes
    // nothing, so the earlier 250 remains.
    page.delayMs = "86400001";
    EXPECT_EQ(model.ApplyPage(page), kMsgRuleDelayRange);
    EXPECT_EQ(model.Rules()[1].delayMs, 250);
}

TEST(SimSettingsModel, OkRefusesTheFirstBadField) {
    struct Case {
        const char* what;
        void (*change)(SimRule&);
        bool jqx;
        int32_t message;
        // For an element or value of a condition these are the condition (1 for A, 2 for B) and
        // the rule number. For an action it is the rule number alone, and for the delay the upper
        // limit.
        std::vector<int32_t> arguments;
    };
    // Width codes are 0 for a bit, 1 for 16 bits and 2 for 32 bits. X8 fails because inputs are
    // numbered in octal, and B is checked even while useB is 0.
    const Case cases[] = {
        {"D10 at bit width", [](SimRule& r) { r.elementA = "D10"; }, false, kMsgRuleElement, {1, 2}},
        {"M7700", [](SimRule& r) { r.elementA = "M7700"; }, false, kMsgRuleElement, {1, 2}},
        {"M7700 on JQX", [](SimRule& r) { r.elementA = "M7700"; }, true, kMsgRuleElement, {1, 2}},
        {"X8", [](SimRule& r) { r.elementA = "X8"; }, false, kMsgRuleElement, {1, 2}},
        {"40000 at 16 bits", [](SimRule& r) { r.elementA = "D0"; r.widthA = 1; r.valueA = 40000; }, false,
         kMsgRuleValue, {1, 2}},
        {"T40 on JQX", [](SimRule& r) { r.actionElement = "T40"; }, true, kMsgRuleActionElement, {2}},
        {"an unused bad B", [](SimRule& r) { r.useB = 0; r.elementB = "Q1"; }, false, kMsgRuleElement, {2, 2}},
        {"action value 2 for a bit", [](SimRule& r) { r.actionValue = 2; }, false, kMsgRuleActionValue, {2}},
        {"width code 3", [](SimRule& r) { r.widthA = 3; }, false, kMsgRuleElement, {1, 2}},
        {"a negative delay", [](SimRule& r) { r.delayMs = -1; }, false, kMsgRuleDelayRange, {86400000}},
        {"D0V1", [](SimRule& r) { r.elementA = "D0V1"; r.widthA = 1; }, false, kMsgRuleElement, {1, 2}},
    };
    for (const Case& c : cases) {
        // Only the second rule is damaged, so Accept has to pass over a good first rule and report
        // rule 2.
        std::vector<SimRule> rules(2);
        c.change(rules[1]);
        SimSettingsRefusal refusal;
        EXPECT_FALSE(CSimSettingsDlgModel(rules, c.jqx).Accept(refusal)) << c.what;
        EXPECT_EQ(refusal.message, c.message) << c.what;
        EXPECT_EQ(refusal.arguments, c.arguments) << c.what;
        EXPECT_EQ(refusal.rule, 2) << c.what;
    }
    std::vector<SimRule> fine(2);
    fine[1].elementA = "D0";
    fine[1].widthA = 2;
    // The table refuses 40000 at 16 bits, where the largest signed value is 32767; at 32 bits it
    // fits.
    fine[1].valueA = 40000;
    fine[1].actionElement = "T196";
    SimSettingsRefusal refusal;
    EXPECT_TRUE(CSimSettingsDlgModel(fine, true).Accept(refusal));
    EXPECT_TRUE(CSimSettingsDlgModel::IsValidRuleElement("c255", 2, false));
    // Octal 377 is 255 and octal 400 is 256, so X377 is accepted and X400 is one too far.
    EXPECT_TRUE(CSimSettingsDlgModel::IsValidRuleElement("X377", 0, false));
    EXPECT_FALSE(CSimSettingsDlgModel::IsValidRuleElement("X400", 0, false));
    EXPECT_TRUE(CSimSettingsDlgModel::IsValidRuleElement("D8511", 2, true));
}

TEST(SimSettingsModel, CancelLeavesTheCallersRules) {
    const std::vector<SimRule> frameRules(2);
    CSimSettingsDlgModel model(frameRules, false);
    // Two rules plus one added, less one deleted, gives two again in the model, while the caller's
    // vector is untouched by either step.
    model.AddRule();
    model.Select(1);
    model.DeleteSelectedRule();
    EXPECT_EQ(frameRules.size(), 2u);
    EXPECT_EQ(model.Rules().size(), 2u);
}

} // namespace
