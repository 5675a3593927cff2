// The simulation rules of a project file, of any bytes, and what uses them
// once the project is open: the evaluation after each scan with the rule
// timers it starts, the actions those timers run on the simulator's memory,
// and the settings dialog showing, editing and checking every rule. Only
// rules the scan can run open; a timer is only ever started for a rule of
// the list with a delay the dialog allows.

#include "simulator/SimSettingsModel.h"
#include "tests/fuzz/ProjectSections.h"

#include <chrono>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FrontFrame front;
    CMainFrameCore& frame = front.frame;
    if (fuzz::OpenWithSections(frame, fuzz::FirstSection::kSimRules, fuzz::Bytes(data, size)) == nullptr)
        return 0;
    const std::vector<SimRule> rules = frame.m_sim.m_rules;
    for (const SimRule& rule : rules)
        FUZZ_CHECK(rule.IsRunnable());

    std::vector<int32_t> started;
    frame.m_startRuleTimer = [&](int32_t rule, int32_t delayMs) {
        FUZZ_CHECK(rule >= 0 && static_cast<std::size_t>(rule) < rules.size());
        FUZZ_CHECK(delayMs >= 0 && delayMs <= CSimSettingsDlgModel::kLongestDelayMs);
        started.push_back(rule);
    };
    // Each action may make another rule due in the next evaluation.
    for (int round = 0; round < 3; ++round) {
        frame.EvaluateRules();
        for (int32_t rule : std::exchange(started, {}))
            frame.RunRuleAction(rule, std::chrono::milliseconds(0));
    }
    FUZZ_CHECK(!frame.RunRuleAction(static_cast<int32_t>(rules.size()), std::chrono::milliseconds(0)));

    CSimSettingsDlgModel dialog(rules, frame.m_bJQXModel != 0);
    for (std::size_t k = 1; k <= rules.size(); ++k) {
        dialog.Select(static_cast<int32_t>(k));
        FUZZ_CHECK(dialog.SelectedRule() != nullptr);
        // A delay no page allows (the scan never runs such a rule) is refused here.
        const SimRulePageTexts page = CSimSettingsDlgModel::ShowRule(*dialog.SelectedRule());
        const int32_t refused = dialog.ApplyPage(page);
        FUZZ_CHECK(refused == 0 || refused == kMsgRuleDelayRange);
    }
    SimSettingsRefusal refusal;
    if (!dialog.Accept(refusal))
        FUZZ_CHECK(refusal.rule >= 1 && static_cast<std::size_t>(refusal.rule) <= rules.size());
    if (dialog.AddRule() == 0)
        dialog.DeleteSelectedRule();
    FUZZ_CHECK(dialog.Rules().size() == rules.size());
    return 0;
}
