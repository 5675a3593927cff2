#pragma once
// The instruction wizards without their windows. A wizard is a values
// record its pages fill, the checks of its steps (Next, Back, OK), and the
// networks its values make, which one writer puts into the ladder unit
// (wizards/WizardRungs.h). The window (wizards/ui/) shows the pages, hands
// their fields to the model before each step and shows what the step says.

#include "wizards/WizardFunctions.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Messages of the wizards.
inline constexpr int32_t kStrEnableConditionWrong = 62780;
inline constexpr int32_t kStrSendConditionWrong = 62781;
inline constexpr int32_t kStrStartConditionWrong = 62782;
inline constexpr int32_t kStrRtuNeedsEightBits = 62783;
inline constexpr int32_t kStrEightBitsSet = 62784;
inline constexpr int32_t kStrConfigConditionWrong = 62795;
// The dialogs' data exchange: no integer, an integer outside "%d" to "%d".
inline constexpr int32_t kStrEnterInteger = 61712;
inline constexpr int32_t kStrIntegerRange = 61715;

enum class WizardKind { Rs, Mbus, Dtlk, Rmio, HighSpeedCounter, Pid };

// What one network of a wizard holds: its condition ("LD X0", any load
// contact), then what hangs from it: the first output on the contact's
// rung, each further one on a rung of its own joined at column 0.
struct WizardOutput {
    std::vector<std::string> tokens;  // mnemonic, then the operands
    bool coil = false;                // an output coil instead of a box
    bool operator==(const WizardOutput&) const = default;
};

struct WizardNetwork {
    std::string condition;
    std::vector<WizardOutput> outputs;
    bool operator==(const WizardNetwork&) const = default;
};

// What a step of a dialog says: whether it happened (a page switched, the
// dialog ends), the message to show with its "%d" arguments, and the field
// to focus with its text selected (a control id on a page; 0 none).
struct WizardStep {
    bool done = false;
    int32_t message = 0;
    std::vector<int32_t> arguments;
    int32_t page = 0;
    int32_t field = 0;

    static WizardStep Done() { return {true, 0, {}, 0, 0}; }
    static WizardStep Refused(int32_t message, int32_t page, int32_t field, std::vector<int32_t> arguments = {})
    {
        return {false, message, std::move(arguments), page, field};
    }
};

// The step's message text (code-page bytes) with its arguments in place
// of the "%d" marks.
std::string FormatWizardMessage(const WizardStep& step);

// A condition of a page: its mnemonic and letter lists and its number.
struct WizardCondition {
    int32_t mnemonic = 0;
    int32_t letter = 0;
    int32_t number = 0;

    // Empty for a list index outside its list.
    std::string Statement() const;
    void Step(int32_t step) { number = StepElementNumber(number, letter, step); }
};

// Whether the statement services take the condition's statement.
bool IsValidCondition(const std::string& statement);

// A range of an int field the data exchange checks.
struct WizardRange {
    int32_t field;
    int32_t value;
    int32_t low;
    int32_t high;
};
// The first field outside its range, refused with 61715; done when none.
WizardStep CheckRanges(int32_t page, std::initializer_list<WizardRange> ranges);

class CInstructionWizard {
public:
    virtual ~CInstructionWizard() = default;
    virtual WizardKind Kind() const = 0;
    // The networks of the values OK accepted, top to bottom.
    virtual std::vector<WizardNetwork> Networks() const = 0;
};

// What both first pages hold: the enable condition and the serial line.
class CWizardLinePage {
public:
    WizardCondition m_enable;  // lists 1181, 1182, number 1022
    int32_t m_nPort = 0;       // 1059: 0 first port, 1 second
    int32_t m_nDataBits = 1;   // 1030: 0 seven, 1 eight
    int32_t m_nParity = 2;     // 1046
    int32_t m_nStopBits = 1;   // 1052
    int32_t m_nBaud = 6;       // 1184

    uint16_t FormatWord(uint16_t extraBits = 0) const;
    // The register or relay of the port: the first port's number, or its
    // twin 200 higher ("D8120" or "D8320").
    std::string PortElement(char letter, int32_t firstPortNumber) const;
    // The instruction's port operand, "K0" or "K1".
    std::string PortConstant() const { return FormatConstant(m_nPort == 1 ? 1 : 0); }
};

// The first page of RS and MBUS: the line and the port's settings.
class CWizardCommPage : public CWizardLinePage {
public:
    int32_t m_nM8161 = 0;        // 1057: 0 SET, 1 RST
    int32_t m_nD8129 = 5;        // 1142, 5 to 255
    bool m_bResetM8123 = false;  // 1189
    bool m_bResetM8129 = false;  // 1191

    WizardStep CheckRanges() const;
};

// The first page of DTLK and RMIO: the line alone.
class CWizardLinkPage : public CWizardLinePage {};

// The pages of the two-page wizards.
inline constexpr int32_t kFirstPage = 0;
inline constexpr int32_t kSecondPage = 1;

// The frame of RS, MBUS, DTLK and RMIO: the first page until Next takes a
// valid enable condition, the second until OK takes both of its
// conditions; Back returns. The conditions kept are those the steps took.
class CTwoPageWizard : public CInstructionWizard {
public:
    int32_t Page() const { return m_nPage; }
    // Each after the window has handed over the shown page's fields.
    WizardStep OnNext();
    WizardStep OnBack();
    WizardStep OnOK();

    std::string m_strEnable;
    std::string m_strSecond;  // the send or the configuration condition
    std::string m_strStart;

protected:
    virtual WizardCondition EnableCondition() const = 0;
    virtual WizardCondition SecondCondition() const = 0;
    virtual WizardCondition StartCondition() const = 0;
    virtual int32_t SecondConditionMessage() const = 0;
    // The range checks of each page's data exchange.
    virtual WizardStep CheckFirstPage() const = 0;
    virtual WizardStep CheckSecondPage() const = 0;
    // The wizard's own part of each step, after the frame's checks; Next and
    // OK may refuse or add a message.
    virtual WizardStep NextStep() = 0;
    virtual void BackStep() = 0;
    virtual WizardStep OKStep() = 0;

private:
    int32_t m_nPage = kFirstPage;
};

// The default condition field ids of the second pages.
inline constexpr int32_t kFieldEnableNumber = 1022;
inline constexpr int32_t kFieldSecondNumber = 1022;
inline constexpr int32_t kFieldStartNumber = 1023;
