#pragma once
// The PID wizard without its window: the four registers of the PID
// instruction, the target value, the parameters of the 25-register block
// with their options, the two condition rows and the checks of OK. The
// rungs it writes come from the values its OK kept.

#include "wizards/ControlStates.h"
#include "wizards/WizardFrame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kStrNotDataRegister = 62849;
inline constexpr int32_t kStrOctalNumberWanted = 62850;
inline constexpr int32_t kStrIntegerUpTo = 62851;  // "%d", the largest value

enum PidControl : int32_t {
    kPidDefaults = 1000,
    kPidForward = 1001,
    kPidReverse = 1002,
    kPidSampleTime = 1003,
    kPidFilter = 1004,
    kPidGain = 1005,
    kPidIntegralTime = 1006,
    kPidDiffGain = 1007,
    kPidDiffTime = 1008,
    kPidTargetValue = 1009,
    kPidTargetReg = 1016,
    kPidCurrentReg = 1017,
    kPidParamReg = 1018,
    kPidOutputReg = 1019,
    kPidNoInputAlarm = 1024,
    kPidInputAlarm = 1025,
    kPidNoOutputAlarm = 1026,
    kPidOutputAlarm = 1027,
    kPidNoLimits = 1028,
    kPidLimits = 1029,
    kPidAutoTuneOff = 1034,
    kPidAutoTuneOn = 1035,
    kPidInputUpAlarm = 1045,
    kPidInputDownAlarm = 1046,
    kPidOutputUpAlarm = 1047,
    kPidOutputDownAlarm = 1048,
    kPidOutputUpper = 1049,
    kPidOutputLower = 1050,
    kPidRunKind = 1200,
    kPidRunLetter = 1201,
    kPidSetupKind = 1202,
    kPidSetupLetter = 1203,
    kPidRunNumber = 1205,
    kPidSetupNumber = 1206,
};

inline constexpr std::array<const char*, 4> kPidConditionLetters = {"X", "Y", "M", "S"};
// The last register of a block that starts at the block start.
inline constexpr int32_t kPidBlockLast = 24;
inline constexpr int32_t kPidLastRegister = 7999;

class CPidWizardDlg;

// A number field: its control, member, range and default.
struct PidNumberField {
    int32_t nControl;
    int32_t CPidWizardDlg::*pValue;
    int32_t nLow;
    int32_t nHigh;
    int32_t nDefault;
};
// The number fields in the dialog's exchange order.
extern const std::array<PidNumberField, 13> kPidNumberFields;

class CPidWizardDlg : public CInstructionWizard {
public:
    CPidWizardDlg();

    WizardKind Kind() const override { return WizardKind::Pid; }

    void OnInitDialog();
    void OnDefaults();
    // The radio groups: 1001/1002, 1024/1025, 1026/1027, 1028/1029,
    // 1034/1035, by the clicked radio.
    void OnRadio(int32_t control);
    // A typed condition number (1205 or 1206): kept when the row's letter
    // takes it, else the text before stays and the refusal is shown.
    WizardStep OnConditionNumberChange(int32_t control, const std::string& text);
    // A letter list (1201 or 1203) changed.
    void OnLetterChange(int32_t control, int32_t letter);
    WizardStep OnOK();

    bool IsEnabled(int32_t control) const { return m_enabled.IsEnabled(control); }
    // Whether the output alarm set (1047, 1048) shows, else the limit set.
    bool ShowsOutputAlarmSet() const { return m_bAlarmSetShown; }
    // The number field of a control; null for another control.
    int32_t* Number(int32_t control);

    // "D" and 0 to 7999; saturates on long digit strings.
    static bool IsRegisterOperand(const std::string& operand);
    // The letter and the number raised by offset; false, text unchanged,
    // when the sum leaves 0 to 7999.
    static bool OffsetOperand(std::string& operand, int32_t offset);
    int32_t ActionWord() const;

    // The parameter network and the PID rung of the kept values.
    std::vector<WizardNetwork> Networks() const override;

    std::string m_strTargetReg = "D0";
    std::string m_strCurrentReg = "D1";
    std::string m_strParamReg = "D100";
    std::string m_strOutputReg = "D150";
    std::string m_strRunNumber = "0";
    std::string m_strSetupNumber = "0";
    int32_t m_nRunKind = 0;
    int32_t m_nRunLetter = 0;
    int32_t m_nSetupKind = 0;
    int32_t m_nSetupLetter = 0;
    int32_t m_nDirection = 0;
    int32_t m_nInputAlarm = 0;
    int32_t m_nOutputAlarm = 0;
    int32_t m_nOutputLimit = 0;
    int32_t m_nAutoTune = 0;
    int32_t m_nTargetValue = 0;
    int32_t m_nSampleTime = 200;
    int32_t m_nFilter = 0;
    int32_t m_nGain = 150;
    int32_t m_nIntegralTime = 100;
    int32_t m_nDiffGain = 0;
    int32_t m_nDiffTime = 20;
    int32_t m_nInputUpAlarm = 0;
    int32_t m_nInputDownAlarm = 0;
    int32_t m_nOutputUpAlarm = 0;
    int32_t m_nOutputDownAlarm = 0;
    int32_t m_nOutputUpper = 0;
    int32_t m_nOutputLower = 0;

    std::string m_strRunCond;
    std::string m_strSetupCond;
    int32_t m_nAction = 0;

private:
    void ShowAlarmSet(bool alarm);
    void OnAutoTune(bool on);

    CControlStates m_enabled;
    bool m_bAlarmSetShown = true;
};
