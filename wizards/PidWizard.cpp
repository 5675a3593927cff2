/*
 * Keeps the state of the PID dialog and turns it into two ladder networks. The event methods
 * change the values, the enabled controls and the choice of which output pair shows. OnOK then
 * checks the numbers, condition rows and registers in turn, stopping at the first refusal, and
 * keeps the action word and both condition texts. Networks reads those kept results along with the
 * current fields, so it must follow an OnOK that succeeded. One table of number fields drives the
 * lookup, the defaults and the range checks alike.
 */
#include "wizards/PidWizard.h"

#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"

#include <algorithm>

// Each row ties a control to its member through a member pointer, so Number, OnDefaults and OnOK
// can loop over the fields. Row order matters: OnOK reports the first row out of range. Both
// limits are themselves allowed values.
const std::array<PidNumberField, 13> kPidNumberFields = {{
    {kPidTargetValue, &CPidWizardDlg::m_nTargetValue, -32768, 32767, 0},
    {kPidSampleTime, &CPidWizardDlg::m_nSampleTime, 1, 32767, 200},
    {kPidFilter, &CPidWizardDlg::m_nFilter, 0, 99, 0},
    {kPidGain, &CPidWizardDlg::m_nGain, 1, 32767, 150},
    {kPidIntegralTime, &CPidWizardDlg::m_nIntegralTime, 1, 32767, 100},
    {kPidDiffGain, &CPidWizardDlg::m_nDiffGain, 0, 100, 0},
    {kPidDiffTime, &CPidWizardDlg::m_nDiffTime, 1, 32767, 20},
    {kPidInputUpAlarm, &CPidWizardDlg::m_nInputUpAlarm, 0, 32767, 0},
    {kPidInputDownAlarm, &CPidWizardDlg::m_nInputDownAlarm, 0, 32767, 0},
    {kPidOutputUpAlarm, &CPidWizardDlg::m_nOutputUpAlarm, 0, 32767, 0},
    {kPidOutputDownAlarm, &CPidWizardDlg::m_nOutputDownAlarm, 0, 32767, 0},
    {kPidOutputUpper, &CPidWizardDlg::m_nOutputUpper, -32768, 32767, 0},
    {kPidOutputLower, &CPidWizardDlg::m_nOutputLower, -32768, 32767, 0},
}};

namespace {

// The fields that auto-tuning disables. Networks leaves out their registers while it is on.
constexpr int32_t kTuningValues[] = {kPidFilter, kPidGain, kPidIntegralTime, kPidDiffGain, kPidDiffTime};
// The auto-tune radios themselves are absent: OnAutoTune disables this whole list, and the user
// must still be able to switch tuning off.
constexpr int32_t kOptionRadios[] = {kPidForward,       kPidReverse,    kPidNoInputAlarm, kPidInputAlarm,
                                     kPidNoOutputAlarm, kPidOutputAlarm, kPidNoLimits,     kPidLimits};

// The digits' value, saturating past the register range; -1 for a text
// that is not all digits or is empty.
int32_t DigitsValue(const std::string& digits)
{
    if (digits.empty())
        return -1;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        // Clamping at each digit keeps value * 10 + 9 well inside 64 bits however long the text
        // is, and the result still lies above any limit the callers compare with.
        value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return static_cast<int32_t>(value);
}

// A condition number for its letter: 1 to 3 octal digits for X and Y, a
// decimal number up to 7679 for M and 4095 for S. An empty number is
// refused too, or the condition would be a lone letter.
WizardStep CheckConditionNumber(int32_t letter, const std::string& text, int32_t control)
{
    // Letters 0 and 1 are X and Y. Under them "17" passes, while "18" is refused for its 8 and
    // "0017" for its length.
    if (letter <= 1) {
        const bool octal = !text.empty() && text.size() <= 3 &&
                           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '7'; });
        return octal ? WizardStep::Done() : WizardStep::Refused(kStrOctalNumberWanted, kFirstPage, control);
    }
    // Letter 2 is M, and what remains is S. The -1 that DigitsValue gives for empty or non-digit
    // text fails the lower bound below, so one comparison covers both bad text and large numbers.
    const int32_t largest = letter == 2 ? 7679 : 4095;
    const int32_t value = DigitsValue(text);
    return value >= 0 && value <= largest ? WizardStep::Done()
                                          : WizardStep::Refused(kStrIntegerUpTo, kFirstPage, control, {largest});
}

}  // namespace

CPidWizardDlg::CPidWizardDlg() = default;

// Returns a pointer into this object, so writing through it changes the field directly, with no
// range check until OnOK.
int32_t* CPidWizardDlg::Number(int32_t control)
{
    for (const PidNumberField& field : kPidNumberFields) {
        if (field.nControl == control)
            return &(this->*field.pValue);
    }
    return nullptr;
}

// Selects which pair occupies the shared output place. Enabling is tracked apart in m_enabled, so
// callers set both.
void CPidWizardDlg::ShowAlarmSet(bool alarm) { m_bAlarmSetShown = alarm; }

// Puts the condition lists on their first entries and the alarm pairs in the disabled state that
// matches options switched off.
void CPidWizardDlg::OnInitDialog()
{
    m_nRunKind = m_nRunLetter = m_nSetupKind = m_nSetupLetter = 0;
    m_enabled.Enable({kPidInputUpAlarm, kPidInputDownAlarm}, false);
    ShowAlarmSet(true);
    m_enabled.Enable({kPidOutputUpAlarm, kPidOutputDownAlarm}, false);
}

// Restores fields and options together with the control states that belong to them. The radios and
// tuning fields must be enabled again here because auto-tuning may have disabled them, and
// m_nAutoTune is cleared without going through OnAutoTune.
void CPidWizardDlg::OnDefaults()
{
    for (const PidNumberField& field : kPidNumberFields)
        this->*field.pValue = field.nDefault;
    m_nDirection = m_nInputAlarm = m_nOutputAlarm = m_nOutputLimit = m_nAutoTune = 0;
    m_nAction = 0;
    m_strParamReg = "D100";
    m_strTargetReg = "D0";
    m_strOutputReg = "D150";
    m_strCurrentReg = "D1";
    m_strRunNumber = m_strSetupNumber = "0";
    m_nRunKind = m_nRunLetter = m_nSetupKind = m_nSetupLetter = 0;
    m_enabled.Enable({kPidInputUpAlarm, kPidInputDownAlarm}, false);
    ShowAlarmSet(true);
    m_enabled.Enable({kPidOutputUpAlarm, kPidOutputDownAlarm}, false);
    for (int32_t control : kOptionRadios)
        m_enabled.Enable(control, true);
    for (int32_t control : kTuningValues)
        m_enabled.Enable(control, true);
    m_enabled.Enable({kPidOutputUpper, kPidOutputLower}, false);
}

void CPidWizardDlg::OnAutoTune(bool on)
{
    m_nAutoTune = on ? 1 : 0;
    // Auto-tuning finds the tuning itself: its values and options wait.
    for (int32_t control : kTuningValues)
        m_enabled.Enable(control, !on);
    for (int32_t control : kOptionRadios)
        m_enabled.Enable(control, !on);
    // With tuning on, the alarm and limit fields close whatever their options say, so the
    // option-dependent part below is skipped.
    if (on) {
        m_enabled.Enable({kPidInputUpAlarm, kPidInputDownAlarm, kPidOutputUpAlarm, kPidOutputDownAlarm, kPidOutputUpper,
                kPidOutputLower},
               false);
        return;
    }
    // The option flags were not touched while tuning was on, so they decide which fields open
    // again.
    m_enabled.Enable({kPidInputUpAlarm, kPidInputDownAlarm}, m_nInputAlarm != 0);
    m_enabled.Enable({kPidOutputUpAlarm, kPidOutputDownAlarm, kPidOutputUpper, kPidOutputLower},
           m_nOutputAlarm != 0 || m_nOutputLimit != 0);
}

void CPidWizardDlg::OnRadio(int32_t control)
{
    // Showing a pair and enabling it go together in these helpers. The hidden pair's enabled state
    // is left as it was, since only one pair occupies the place.
    const auto showLimits = [this] {
        ShowAlarmSet(false);
        m_enabled.Enable({kPidOutputUpper, kPidOutputLower}, true);
    };
    const auto showAlarms = [this] {
        ShowAlarmSet(true);
        m_enabled.Enable({kPidOutputUpAlarm, kPidOutputDownAlarm}, true);
    };
    const auto disableBoth = [this] {
        m_enabled.Enable({kPidOutputUpAlarm, kPidOutputDownAlarm, kPidOutputUpper, kPidOutputLower}, false);
    };
    switch (control) {
    case kPidForward:
    case kPidReverse:
        m_nDirection = control == kPidReverse ? 1 : 0;
        break;
    case kPidNoInputAlarm:
    case kPidInputAlarm:
        m_nInputAlarm = control == kPidInputAlarm ? 1 : 0;
        m_enabled.Enable({kPidInputUpAlarm, kPidInputDownAlarm}, m_nInputAlarm != 0);
        break;
    case kPidOutputAlarm:
        // The alarm and the limits share one place and exclude each other.
        m_nOutputAlarm = 1;
        m_nOutputLimit = 0;
        showAlarms();
        break;
    case kPidLimits:
        m_nOutputLimit = 1;
        m_nOutputAlarm = 0;
        showLimits();
        break;
    // Switching off one output option must not close the other. If limits are in force, their pair
    // is shown again; otherwise both pairs are disabled. The case for no limits mirrors this.
    case kPidNoOutputAlarm:
        m_nOutputAlarm = 0;
        if (m_nOutputLimit != 0)
            showLimits();
        else
            disableBoth();
        break;
    case kPidNoLimits:
        m_nOutputLimit = 0;
        if (m_nOutputAlarm != 0)
            showAlarms();
        else
            disableBoth();
        break;
    case kPidAutoTuneOff:
    case kPidAutoTuneOn:
        OnAutoTune(control == kPidAutoTuneOn);
        break;
    default:
        break;
    }
}

// Checks the text against the row's current letter, so "8" is refused under X but accepted under
// M. Another control is answered as done and changes nothing.
WizardStep CPidWizardDlg::OnConditionNumberChange(int32_t control, const std::string& text)
{
    const bool run = control == kPidRunNumber;
    if (!run && control != kPidSetupNumber)
        return WizardStep::Done();
    const WizardStep checked = CheckConditionNumber(run ? m_nRunLetter : m_nSetupLetter, text, control);
    if (checked.done)
        (run ? m_strRunNumber : m_strSetupNumber) = text;
    return checked;
}

void CPidWizardDlg::OnLetterChange(int32_t control, int32_t letter)
{
    // The sign is tested first, as a negative index cast to size_t would become a huge number.
    if (letter < 0 || static_cast<size_t>(letter) >= kPidConditionLetters.size())
        return;
    if (control == kPidRunLetter) {
        m_nRunLetter = letter;
        // The old number may not suit the new letter, such as M100's successor under another range
        // or base; "0" is valid for all four letters.
        m_strRunNumber = "0";
    } else if (control == kPidSetupLetter) {
        m_nSetupLetter = letter;
        m_strSetupNumber = "0";
    }
}

bool CPidWizardDlg::IsRegisterOperand(const std::string& operand)
{
    // The length test refuses a lone "D" and protects the read of the first character. "D7999"
    // passes and "D8000" does not.
    if (operand.size() < 2 || (operand[0] != 'D' && operand[0] != 'd'))
        return false;
    const int32_t value = DigitsValue(operand.substr(1));
    return value >= 0 && value <= kPidLastRegister;
}

bool CPidWizardDlg::OffsetOperand(std::string& operand, int32_t offset)
{
    // substr(1) throws on an empty string, so this test must come first. The letter is not checked
    // here; that is left to IsRegisterOperand.
    if (operand.empty())
        return false;
    const int32_t value = DigitsValue(operand.substr(1));
    if (value < 0)
        return false;
    // The sum is formed in 64 bits because a saturated value plus an offset would overflow 32.
    const int64_t sum = static_cast<int64_t>(value) + offset;
    if (sum < 0 || sum > kPidLastRegister)
        return false;
    // The number is written anew, so leading zeros vanish: "D0100" raised by 2 becomes "D102".
    operand = operand.substr(0, 1) + std::to_string(sum);
    return true;
}

// Packs the options into bits: direction 0, input alarm 1, output alarm 2, auto-tune 4, output
// limits 5; bit 3 stays clear. Reverse with input alarm and limits gives 1 + 2 + 32 = 35, hex 23.
int32_t CPidWizardDlg::ActionWord() const
{
    return (m_nDirection & 1) | (m_nInputAlarm & 1) << 1 | (m_nOutputAlarm & 1) << 2 | (m_nAutoTune & 1) << 4 |
           (m_nOutputLimit & 1) << 5;
}

WizardStep CPidWizardDlg::OnOK()
{
    for (const PidNumberField& field : kPidNumberFields) {
        if (WizardStep range = CheckRanges(kFirstPage, {{field.nControl, this->*field.pValue, field.nLow, field.nHigh}});
            !range.done)
            return range;
    }
    // The numbers as they stand now: a letter may have changed since one was typed.
    for (int32_t control : {kPidRunNumber, kPidSetupNumber}) {
        const bool run = control == kPidRunNumber;
        if (WizardStep checked = CheckConditionNumber(run ? m_nRunLetter : m_nSetupLetter,
                                                      run ? m_strRunNumber : m_strSetupNumber, control);
            !checked.done)
            return checked;
    }
    m_nAction = ActionWord();
    m_strRunCond = std::string(ListItem(kConditionMnemonics, m_nRunKind)) + " " +
                   ListItem(kPidConditionLetters, m_nRunLetter) + m_strRunNumber;
    m_strSetupCond = std::string(ListItem(kConditionMnemonics, m_nSetupKind)) + " " +
                     ListItem(kPidConditionLetters, m_nSetupLetter) + m_strSetupNumber;
    const std::pair<int32_t, const std::string*> operands[] = {
        {kPidParamReg, &m_strParamReg},
        {kPidTargetReg, &m_strTargetReg},
        {kPidOutputReg, &m_strOutputReg},
        {kPidCurrentReg, &m_strCurrentReg},
    };
    for (const auto& [control, operand] : operands) {
        if (!IsRegisterOperand(*operand))
            return WizardStep::Refused(kStrNotDataRegister, kFirstPage, control);
    }
    // The block's last register must be a data register too.
    std::string blockEnd = m_strParamReg;
    // The raise is made on a copy, so m_strParamReg keeps its start. D7975 passes because 7975 +
    // 24 = 7999, while D7976 would end at 8000 and is refused.
    if (!OffsetOperand(blockEnd, kPidBlockLast))
        return WizardStep::Refused(kStrNotDataRegister, kFirstPage, kPidParamReg);
    return WizardStep::Done();
}

std::vector<WizardNetwork> CPidWizardDlg::Networks() const
{
    const auto constant = [](int32_t value) { return CanonicalOperand(FormatConstant(value)); };
    WizardNetwork block{m_strSetupCond, {}};
    block.outputs.push_back({{"MOV", constant(m_nTargetValue), CanonicalOperand(m_strTargetReg)}});
    // Ignores the result of OffsetOperand, relying on OnOK having proved that the block fits. A
    // failed raise would leave the destination at the block's start register.
    const auto add = [&](const std::string& source, int32_t offset) {
        std::string destination = m_strParamReg;
        OffsetOperand(destination, offset);
        block.outputs.push_back({{"MOV", source, CanonicalOperand(destination)}});
    };
    add(constant(m_nSampleTime), 0);
    add(CanonicalOperand(FormatHexWord(static_cast<uint16_t>(m_nAction))), 1);
    if (m_nAutoTune == 0) {
        const int32_t tuning[] = {m_nFilter, m_nGain, m_nIntegralTime, m_nDiffGain, m_nDiffTime};
        // The array order fixes the registers: with the block at D100, filter goes to D102, gain
        // to D103, and so on to differential time in D106.
        for (int32_t offset = 0; offset < 5; ++offset)
            add(constant(tuning[offset]), offset + 2);
        if (m_nInputAlarm != 0) {
            add(constant(m_nInputUpAlarm), 20);
            add(constant(m_nInputDownAlarm), 21);
        }
        if (m_nOutputAlarm != 0) {
            add(constant(m_nOutputUpAlarm), 22);
            add(constant(m_nOutputDownAlarm), 23);
        }
        // Limits use the same offsets 22 and 23 as the output alarm. OnRadio clears one flag when
        // it sets the other, so its choices write one pair at most.
        if (m_nOutputLimit != 0) {
            add(constant(m_nOutputUpper), 22);
            add(constant(m_nOutputLower), 23);
        }
    }
    WizardNetwork pid{m_strRunCond,
                      {{{"PID", CanonicalOperand(m_strTargetReg), CanonicalOperand(m_strCurrentReg),
                         CanonicalOperand(m_strParamReg), CanonicalOperand(m_strOutputReg)}}}};
    // The parameter network comes first, which places the MOVs above the PID rung that reads the
    // block.
    return {block, pid};
}
