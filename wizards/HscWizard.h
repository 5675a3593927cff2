#pragma once
// The high-speed counter wizard without its windows: the counter page (the
// counting mode, the counter C235 to C254 with the inputs it takes, the
// coil's condition and set value, the set-value register's initialisation
// and the direction relay), the instruction page (up to three compare
// instructions on the counter) and the wizard's Next, Back and OK. The
// rungs it writes come from the values its OK kept.

#include "wizards/ControlStates.h"
#include "wizards/WizardFrame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Messages of the counter wizard besides the frame's: 62782 for the drive
// condition, 62780 for every other one.
inline constexpr int32_t kStrNoCountDirection = 62792;
inline constexpr int32_t kStrSetValueWrong = 62793;

// Control ids of the counter page.
enum HscCounterControl : int32_t {
    kHscModeOnePhase = 1030,
    kHscModeTwoInput = 1044,
    kHscModeTwoPhase = 1046,
    kHscCounterList = 1219,
    kHscDriveLetter = 1182,
    kHscDriveKind = 1181,
    kHscSetValueKind = 1198,
    kHscInitKind = 1184,
    kHscInitLetter = 1185,
    kHscResetKind = 1187,
    kHscResetLetter = 1188,
    kHscSetKind = 1190,
    kHscSetLetter = 1191,
    kHscDriveNumber = 1022,
    kHscSetValueText = 1025,
    kHscInitValue = 1093,
    kHscInitNumber = 1023,
    kHscResetNumber = 1024,
    kHscSetNumber = 1026,
    kHscInitCheck = 1195,
    kHscResetCheck = 1196,
    kHscSetCheck = 1197,
    kHscDriveSpin = 1183,
    kHscInitSpin = 1186,
    kHscResetSpin = 1189,
    kHscSetSpin = 1192,
    kHscFirstLabel = 1220,            // 1220 to 1223
};

// --- the counters and their inputs ------------------------------------------

inline constexpr int32_t kHscFirstCounter = 235;
inline constexpr int32_t kHscLabelRows = 21;   // C235 to C255
// One input label: the role's text and the input; text 0 is no label.
struct HscInputLabel {
    int32_t nText = 0;
    const char* szInput = "";
};
using HscLabelRow = std::array<HscInputLabel, 4>;
extern const std::array<HscLabelRow, kHscLabelRows> kHscInputLabels;

// The counters of a counting mode (0 one-phase one-input, 1 one-phase
// two-input, 2 A/B phase), in their list order; none for another mode.
std::vector<std::string> HscCountersOfMode(int32_t mode);
// The label row of the mode's first counter.
int32_t HscFirstLabelRow(int32_t mode);
// The four labels of a label row: the role's text followed by the input.
std::array<std::string, 4> HscLabelTexts(int32_t row);

// The set-value kinds: each item's text is the operand's prefix.
inline constexpr std::array<const char*, 3> kHscSetValueKinds = {"K", "H", "D"};
inline constexpr int32_t kHscRegisterSetValue = 2;

class CHscCounterPage {
public:
    CHscCounterPage();

    void OnInitDialog();
    // The mode radios, the counter list and the set-value kind list.
    void OnModeChange(int32_t mode);
    void OnCounterChange(int32_t index);
    void OnSetValueKindChange(int32_t index);
    // Clicks of 1195, 1196 and 1197 with the box's new state.
    void OnCheck(int32_t control, bool checked);
    // A spin (1183, 1186, 1189, 1192) steps its number.
    void OnSpin(int32_t spin, int32_t delta);

    bool IsEnabled(int32_t control) const { return m_enabled.IsEnabled(control); }
    const std::vector<std::string>& Counters() const { return m_counters; }
    std::string CounterName() const;
    const std::array<std::string, 4>& Labels() const { return m_labels; }
    // The condition rows by their number edit (1022, 1023, 1024, 1026).
    WizardCondition* RowOfNumber(int32_t control);

    int32_t m_nMode = 0;
    int32_t m_nCounter = -1;
    WizardCondition m_drive{0, 2, 0};
    int32_t m_nSetValueKind = 0;
    std::string m_strSetValue = "0";
    int32_t m_nInitValue = 0;           // 0 to 65535
    WizardCondition m_init{0, 2, 0};
    WizardCondition m_dirReset{0, 2, 0};
    WizardCondition m_dirSet{0, 2, 0};
    bool m_bInitRegister = false;
    bool m_bDirectionReset = true;
    bool m_bDirectionSet = false;

private:
    void ShowLabelRow(int32_t row);

    std::vector<std::string> m_counters;
    std::array<std::string, 4> m_labels;
    CControlStates m_enabled;
};

// --- the instruction page ------------------------------------------------------

enum HscInstrLineIndex : int32_t { kHscDhscs = 0, kHscDhscr = 1, kHscDhsz = 2 };

// The compare-value kinds: K, H, D, T, C and Z are the prefix itself; the
// bit groups of X, Y, M and S end with their letter.
inline constexpr std::array<const char*, 10> kHscCompareKinds = {"K", "H", "D", "T", "C",
                                                                 "Z", "KnX", "KnY", "KnM", "KnS"};
inline constexpr int32_t kHscIndexKind = 5;
inline constexpr int32_t kHscLastWordKind = 5;
// The digit-count list: index n is Kn.
inline constexpr int32_t kHscDigitCounts = 9;
// The index list: item 0 adds nothing.
inline constexpr std::array<const char*, 17> kHscIndexRegisters = {
    "", "V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "Z0", "Z1", "Z2", "Z3", "Z4", "Z5", "Z6", "Z7"};
inline constexpr std::array<const char*, 3> kHscOutputLetters = {"Y", "M", "S"};

// The four controls of a compare value, and what they hold.
struct HscCompareIds {
    int32_t nKind, nDigits, nText, nIndex;
};
struct HscCompareValue {
    int32_t nKind = 0;
    int32_t nDigits = 0;
    std::string strText = "0";
    int32_t nIndex = 0;
};

// The control ids of a line.
struct HscLineIds {
    int32_t nCheck;
    int32_t nKind, nLetter, nNumber, nSpin;
    std::array<HscCompareIds, 2> values;
    int32_t nValueCount;
    int32_t nOutLetter, nOutNumber;
};
extern const std::array<HscLineIds, 3> kHscLineIds;

struct HscInstrLine {
    bool bOn = false;
    WizardCondition condition;
    std::array<HscCompareValue, 2> values;
    int32_t nOutLetter = 0;
    int32_t nOutNumber = 0;
};

// The compare value's operand: the kind's prefix (a bit group as "K2M"),
// the text and the index register, upper-cased.
std::string HscCompareOperand(const HscCompareValue& value);

class CHscInstrPage {
public:
    CHscInstrPage() = default;

    void OnInitDialog();
    void OnCheck(int32_t line, bool checked);
    void OnSpin(int32_t line, int32_t delta);
    void OnKindChange(int32_t line, int32_t slot, int32_t kind);
    void OnDigitsChange(int32_t line, int32_t slot, int32_t digits);
    void OnOutLetterChange(int32_t line, int32_t letter);
    // A typed compare text: kept when its probe statement is valid, else
    // the text before stays.
    void OnValueChange(int32_t line, int32_t slot, const std::string& text);
    // A typed output number, clamped to the letter's range; a Y number
    // with an 8 or 9 in its last two digits keeps the number before.
    void OnOutNumberChange(int32_t line, int32_t number);

    bool IsEnabled(int32_t control) const { return m_enabled.IsEnabled(control); }
    // The probe that a compare text must make valid.
    static std::string ProbeStatement(int32_t line, int32_t slot, const HscCompareValue& value);
    // The line's output operand, canonical ("Y017").
    std::string OutputOperand(int32_t line) const;

    std::array<HscInstrLine, 3> m_lines;

private:
    void EnableLine(int32_t line, bool on);

    CControlStates m_enabled;
};

// --- the wizard ----------------------------------------------------------------

class CHscWizardDlg : public CInstructionWizard {
public:
    CHscWizardDlg();

    WizardKind Kind() const override { return WizardKind::HighSpeedCounter; }
    void OnInitDialog();
    // Next on the counter page: done with the instruction page shown, or
    // refused.
    WizardStep OnNext();
    void OnBack();
    // OK on the instruction page: done when the dialog may close.
    WizardStep OnOK();

    int32_t Page() const { return m_nPage; }
    // The rungs of the kept values, each a network of one output.
    std::vector<WizardNetwork> Networks() const override;

    std::string m_strDhscsValue;
    std::string m_strDhscrValue;
    std::string m_strDhszValue1;
    std::string m_strDhszValue2;
    std::string m_strSetValue;
    std::string m_strCounter;
    std::string m_strDriveCond;
    std::string m_strInitCond;
    std::string m_strDirResetCond;
    std::string m_strDirSetCond;
    std::string m_strDhscsCond;
    std::string m_strDhscrCond;
    std::string m_strDhszCond;
    CHscInstrPage m_instrPage;
    CHscCounterPage m_counterPage;

private:
    int32_t m_nPage = kFirstPage;
};
