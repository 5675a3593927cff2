/*
 * The tests set the dialog's fields directly or through its handlers, with no view, and then take
 * OK. WrittenList calls OnOK itself, writes the networks into a small unit and returns the unit's
 * list, so its callers only prepare fields. Tests of refusals call OnOK or the change handler
 * themselves and compare the step's message, field and arguments; a message and field of 0 mean
 * the input was accepted.
 */
#include "tests/ladder/LadderDiagram.h"
#include "wizards/PidWizard.h"
#include "wizards/WizardRungs.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

class PidWizardTest : public testing::Test {
protected:
    void SetUp() override { wizard.OnInitDialog(); }

    // The rungs OK gives, written at the cursor of a unit that holds a rung
    // of its own, and the unit's list.
    Texts WrittenList(std::vector<int32_t>* linkedRows = nullptr)
    {
        // Checked with EXPECT, because gtest's ASSERT macros cannot be used in a function that
        // returns a value. The list is therefore still built after a refusal.
        const WizardStep step = wizard.OnOK();
        EXPECT_TRUE(step.done) << step.message << " at " << step.field;
        auto unit = laddertest::MakeDiagram({"X010 (Y010)"});
        // With the cursor on row 0 the wizard's rungs go above the unit's own, so each list ends
        // with LD X010 and OUT Y010.
        unit->m_nCursorRow = 0;
        EXPECT_TRUE(WriteWizardNetworks(*unit, nullptr, wizard.Networks()));
        if (linkedRows != nullptr) {
            for (const auto& rung : unit->m_rungs) {
                // The size is tested first because a rung may hold fewer than three link flags.
                if (rung->m_linkFlags.size() > 2 && rung->m_linkFlags[2] != 0)
                    linkedRows->push_back(rung->m_nRow);
            }
        }
        EXPECT_EQ(unit->GenerateInstructionList(), 1) << unit->m_nErrorCode;
        return laddertest::LineTexts(*unit);
    }

    CPidWizardDlg wizard;
};

TEST_F(PidWizardTest, DefaultsWriteTheBlockAndThePidRung)
{
    std::vector<int32_t> linked;
    // The first MOV loads the target register D0; the next seven fill the parameter block from
    // D100 to D106. Eight boxes on rows 0 to 7 need seven links, so the last box's row and the PID
    // rung report none.
    EXPECT_EQ(WrittenList(&linked),
              (Texts{"LD X000", "MOV K0 D0", "MOV K200 D100", "MOV H0 D101", "MOV K0 D102", "MOV K150 D103",
                     "MOV K100 D104", "MOV K0 D105", "MOV K20 D106", "LD X000", "PID D0 D1 D100 D150", "LD X010",
                     "OUT Y010"}));
    // The eight boxes hang from the contact by links at column 0.
    EXPECT_EQ(linked, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(PidWizardTest, OptionsChooseTheRowsAndTheActionWord)
{
    struct Case {
        const char* name;
        std::vector<int32_t> radios;
        std::vector<std::pair<int32_t, int32_t>> numbers;
        Texts block;  // the MOVs after the target's
    };
    const Texts tuning = {"MOV K0 D102", "MOV K150 D103", "MOV K100 D104", "MOV K0 D105", "MOV K20 D106"};
    // Puts the five tuning rows between the first two rows and the option rows, giving D100, D101,
    // D102 to D106 and then D120 onwards. `head` must hold at least two rows, and it is a copy, so
    // the caller's list is unchanged.
    const auto with = [&](Texts head, const Texts& tail) {
        head.insert(head.begin() + 2, tuning.begin(), tuning.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The word in D101 is a sum of bits: 1 for reverse, 2 for the input alarm, 4 for the output
    // alarm, H10 for auto-tuning and H20 for the limits. Reverse with input alarm and limits is
    // thus H23. The output alarm and the limits both write to D122 and D123, which works because
    // only one of them can be on.
    const Case cases[] = {
        {"auto-tuning", {kPidAutoTuneOn}, {}, {"MOV K200 D100", "MOV H10 D101"}},
        {"input alarm",
         {kPidInputAlarm},
         {{kPidInputUpAlarm, 30}, {kPidInputDownAlarm, 40}},
         with({"MOV K200 D100", "MOV H2 D101"}, {"MOV K30 D120", "MOV K40 D121"})},
        {"output alarm",
         {kPidOutputAlarm},
         {{kPidOutputUpAlarm, 50}, {kPidOutputDownAlarm, 60}},
         with({"MOV K200 D100", "MOV H4 D101"}, {"MOV K50 D122", "MOV K60 D123"})},
        {"limits",
         {kPidLimits},
         {{kPidOutputUpper, 2000}, {kPidOutputLower, -100}},
         with({"MOV K200 D100", "MOV H20 D101"}, {"MOV K2000 D122", "MOV K-100 D123"})},
        {"reverse, input alarm and limits",
         {kPidReverse, kPidInputAlarm, kPidLimits},
         {},
         with({"MOV K200 D100", "MOV H23 D101"}, {"MOV K0 D120", "MOV K0 D121", "MOV K0 D122", "MOV K0 D123"})},
        // Auto-tuning leaves the options' rows out, not their bits.
        {"auto-tuning over options", {kPidInputAlarm, kPidAutoTuneOn}, {}, {"MOV K200 D100", "MOV H12 D101"}},
    };
    for (const Case& c : cases) {
        CPidWizardDlg fresh;
        fresh.OnInitDialog();
        for (int32_t radio : c.radios)
            fresh.OnRadio(radio);
        for (const auto& [control, text] : c.numbers)
            *fresh.Number(control) = text;
        // WrittenList works on the fixture's `wizard`, so the prepared dialog is swapped into it.
        std::swap(wizard, fresh);
        Texts expected = {"LD X000", "MOV K0 D0"};
        expected.insert(expected.end(), c.block.begin(), c.block.end());
        expected.insert(expected.end(), {"LD X000", "PID D0 D1 D100 D150", "LD X010", "OUT Y010"});
        EXPECT_EQ(WrittenList(), expected) << c.name;
    }
}

TEST_F(PidWizardTest, RadioRules)
{
    EXPECT_FALSE(wizard.IsEnabled(kPidInputUpAlarm));
    EXPECT_FALSE(wizard.IsEnabled(kPidOutputUpAlarm));
    // The alarm fields are the ones shown while neither the output alarm nor the limits are
    // chosen.
    EXPECT_TRUE(wizard.ShowsOutputAlarmSet());
    wizard.OnRadio(kPidInputAlarm);
    EXPECT_TRUE(wizard.IsEnabled(kPidInputDownAlarm));

    // The output alarm and the limits share their place and exclude each other.
    wizard.OnRadio(kPidOutputAlarm);
    EXPECT_TRUE(wizard.IsEnabled(kPidOutputUpAlarm));
    wizard.OnRadio(kPidLimits);
    EXPECT_EQ(wizard.m_nOutputAlarm, 0);
    EXPECT_FALSE(wizard.ShowsOutputAlarmSet());
    EXPECT_TRUE(wizard.IsEnabled(kPidOutputUpper));
    wizard.OnRadio(kPidOutputAlarm);
    EXPECT_EQ(wizard.m_nOutputLimit, 0);
    EXPECT_TRUE(wizard.ShowsOutputAlarmSet());
    wizard.OnRadio(kPidNoOutputAlarm);
    EXPECT_FALSE(wizard.IsEnabled(kPidOutputUpAlarm));
    EXPECT_FALSE(wizard.IsEnabled(kPidOutputUpper));

    // Auto-tuning waits the tuning values and the options until it is off.
    wizard.OnRadio(kPidAutoTuneOn);
    // Auto-tuning overrides the input alarm chosen above: its fields are disabled although the
    // choice itself is kept.
    for (int32_t control : {kPidFilter, kPidDiffTime, kPidForward, kPidLimits, kPidInputUpAlarm, kPidNoInputAlarm})
        EXPECT_FALSE(wizard.IsEnabled(control)) << control;
    for (int32_t control : {kPidSampleTime, kPidTargetValue, kPidParamReg, kPidRunNumber})
        EXPECT_TRUE(wizard.IsEnabled(control)) << control;
    // Turning auto-tuning off brings back what was chosen before. The input alarm is still on, so
    // its field is enabled, while the output alarm was switched off above and its field stays
    // disabled.
    wizard.OnRadio(kPidAutoTuneOff);
    EXPECT_TRUE(wizard.IsEnabled(kPidFilter));
    EXPECT_TRUE(wizard.IsEnabled(kPidInputUpAlarm));
    EXPECT_FALSE(wizard.IsEnabled(kPidOutputUpAlarm));
    // The defaults are taken from a changed state, with auto-tuning on, another gain and another
    // register, so that each reset can be seen. The input alarm is cleared too.
    wizard.OnRadio(kPidAutoTuneOn);
    *wizard.Number(kPidGain) = 7;
    wizard.m_strParamReg = "D7";
    wizard.OnDefaults();
    EXPECT_TRUE(wizard.IsEnabled(kPidFilter));
    EXPECT_TRUE(wizard.IsEnabled(kPidLimits));
    EXPECT_FALSE(wizard.IsEnabled(kPidInputUpAlarm));
    EXPECT_EQ(wizard.m_nAutoTune, 0);
    EXPECT_EQ(wizard.m_nGain, 150);
    EXPECT_EQ(wizard.m_strParamReg, "D100");
}

TEST_F(PidWizardTest, OkRefusesOperandsThatAreNoDataRegister)
{
    struct Case {
        std::string CPidWizardDlg::*operand;
        const char* text;
        int32_t focus;  // 0: accepted
    };
    // The parameter register ends at D7975, and 7975 + 24 is 7999, the last number OffsetOperand
    // gives below. The last case is 2 to the power of 32, which would wrap to D0 if it were cut to
    // 32 bits.
    const Case cases[] = {
        {&CPidWizardDlg::m_strParamReg, "D7975", 0},
        {&CPidWizardDlg::m_strParamReg, "D7976", kPidParamReg},
        {&CPidWizardDlg::m_strTargetReg, "D0", 0},
        {&CPidWizardDlg::m_strTargetReg, "D8000", kPidTargetReg},
        {&CPidWizardDlg::m_strOutputReg, "d100", 0},
        {&CPidWizardDlg::m_strOutputReg, "D", kPidOutputReg},
        {&CPidWizardDlg::m_strCurrentReg, "M100", kPidCurrentReg},
        {&CPidWizardDlg::m_strCurrentReg, "D1 ", kPidCurrentReg},
        {&CPidWizardDlg::m_strCurrentReg, "", kPidCurrentReg},
        {&CPidWizardDlg::m_strParamReg, "D99999999999999999999", kPidParamReg},
        {&CPidWizardDlg::m_strParamReg, "D4294967296", kPidParamReg},
    };
    for (const Case& c : cases) {
        // OnInitDialog is not called: the constructor's values are enough for OnOK to accept the
        // other fields.
        CPidWizardDlg fresh;
        fresh.*c.operand = c.text;
        const WizardStep step = fresh.OnOK();
        EXPECT_EQ(step.message, c.focus == 0 ? 0 : kStrNotDataRegister) << c.text;
        EXPECT_EQ(step.field, c.focus) << c.text;
        EXPECT_EQ(fresh.*c.operand, c.text) << "the text stays as typed";
    }
    // Written, every operand is upper-cased and canonical.
    wizard.m_strOutputReg = "d0150";
    wizard.m_strParamReg = "d200";
    const Texts list = WrittenList();
    EXPECT_EQ(list[2], "MOV K200 D200");
    EXPECT_EQ(list[8], "MOV K20 D206");
    EXPECT_EQ(list[10], "PID D0 D1 D200 D150");

    // OffsetOperand changes the text only when it succeeds: 7990 + 10 is past D7999 and leaves
    // D7990, while adding 9 gives D7999.
    std::string text = "D7990";
    EXPECT_FALSE(CPidWizardDlg::OffsetOperand(text, 10));
    EXPECT_EQ(text, "D7990");
    EXPECT_TRUE(CPidWizardDlg::OffsetOperand(text, 9));
    EXPECT_EQ(text, "D7999");
    text = "D99999999999999999999";
    // A negative offset does not help a number that is itself out of range.
    EXPECT_FALSE(CPidWizardDlg::OffsetOperand(text, -1));
}

TEST_F(PidWizardTest, NumberFieldsKeepToTheirRanges)
{
    struct Case {
        int32_t control;
        const char* text;
        std::vector<int32_t> range;  // none: accepted
    };
    // An empty range marks an accepted value; otherwise the refusal must carry the lowest and
    // highest values allowed. Numbers too long for an int are stopped at its limits by
    // ParseIntegerField, so they still fall outside the field's range and are refused.
    const Case cases[] = {
        {kPidTargetValue, "-32768", {}},
        {kPidTargetValue, "32768", {-32768, 32767}},
        {kPidSampleTime, "0", {1, 32767}},
        {kPidFilter, "99", {}},
        {kPidFilter, "100", {0, 99}},
        {kPidDiffGain, "100", {}},
        {kPidOutputLower, "-100", {}},
        {kPidGain, "99999999999999999999", {1, 32767}},
        {kPidOutputUpper, "-99999999999999999999", {-32768, 32767}},
    };
    for (const Case& c : cases) {
        CPidWizardDlg fresh;
        *fresh.Number(c.control) = *ParseIntegerField(c.text);
        const WizardStep step = fresh.OnOK();
        EXPECT_EQ(step.message, c.range.empty() ? 0 : kStrIntegerRange) << c.text;
        EXPECT_EQ(step.arguments, c.range) << c.text;
        EXPECT_EQ(step.field, c.range.empty() ? 0 : c.control) << c.text;
    }
    // The condition numbers are held as text, so Number has no field to point to and returns null.
    // Its result may be dereferenced only for the numeric controls.
    EXPECT_EQ(CPidWizardDlg().Number(kPidRunNumber), nullptr);
}

TEST_F(PidWizardTest, ConditionNumbersAreCheckedAsTyped)
{
    struct Case {
        int32_t letter;
        const char* typed;
        int32_t message;
        int32_t value;
    };
    // Letters 0 and 1 take octal digits, and their refusal carries no argument. Letters 2 and 3
    // are decimal, and their refusal names the highest number, 7679 or 4095. An empty text is
    // refused with the message of its letter.
    const Case cases[] = {
        {0, "7", 0, 0},         {0, "377", 0, 0},       {0, "8", kStrOctalNumberWanted, 0},
        {1, "1000", kStrOctalNumberWanted, 0},         {0, "", kStrOctalNumberWanted, 0},
        {2, "7679", 0, 0},      {2, "7680", kStrIntegerUpTo, 7679},
        {3, "4096", kStrIntegerUpTo, 4095},            {3, "", kStrIntegerUpTo, 4095},
        {2, "99999999999999999999", kStrIntegerUpTo, 7679}, {2, "1a", kStrIntegerUpTo, 7679},
    };
    for (const Case& c : cases) {
        for (int32_t row : {kPidRunNumber, kPidSetupNumber}) {
            CPidWizardDlg fresh;
            fresh.OnLetterChange(row == kPidRunNumber ? kPidRunLetter : kPidSetupLetter, c.letter);
            std::string& number = row == kPidRunNumber ? fresh.m_strRunNumber : fresh.m_strSetupNumber;
            // Set after the letter, whose change puts the number back to "0". A refused text must
            // leave this "1" in place.
            number = "1";
            const WizardStep step = fresh.OnConditionNumberChange(row, c.typed);
            EXPECT_EQ(step.message, c.message) << c.typed;
            EXPECT_EQ(step.arguments, c.value == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.value}) << c.typed;
            EXPECT_EQ(step.field, c.message == 0 ? 0 : row);
            EXPECT_EQ(number, c.message == 0 ? c.typed : "1") << c.typed;
        }
    }
    // Only the row whose letter changes loses its number; the other row's "0" is its own default.
    wizard.m_strRunNumber = "17";
    wizard.OnLetterChange(kPidRunLetter, 2);
    EXPECT_EQ(wizard.m_strRunNumber, "0");
    EXPECT_EQ(wizard.m_strSetupNumber, "0");

    // Kind 2 gives LDP and kind 1 gives LDI. The setup condition opens the list, and the run
    // condition stands at index 9, after the setup contact and its eight MOVs.
    wizard.m_nSetupKind = 2;
    wizard.OnLetterChange(kPidSetupLetter, 3);
    wizard.OnConditionNumberChange(kPidSetupNumber, "20");
    wizard.m_nRunKind = 1;
    wizard.OnConditionNumberChange(kPidRunNumber, "100");
    const Texts list = WrittenList();
    EXPECT_EQ(list.front(), "LDP S20");
    EXPECT_EQ(list[9], "LDI M100");
    // A number emptied by hand is refused at OK as well.
    wizard.m_strSetupNumber.clear();
    EXPECT_EQ(wizard.OnOK().field, kPidSetupNumber);
}

}  // namespace
