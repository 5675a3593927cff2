/*
 * Declares the data the wizards pass around and the functions that work on it. A wizard describes
 * its result as WizardNetwork values, each a condition statement with its outputs, and
 * WriteWizardNetworks puts them into a ladder unit. Checks answer with a WizardStep, which is
 * either done or names the message, page and field of the refusal.
 */
#pragma once
// Stand-in for the wizard frame being built beside this branch: the same
// names and signatures, so the counter and PID wizards build before the
// frame lands. Removed by the merge that brings the frame.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CCommentStore;
class CLadderProgram;

// WizardCondition stores positions in these two lists, and StepElementNumber picks its range by
// the letter's position, so their order must not change.
inline constexpr std::array<const char*, 4> kConditionMnemonics = {"LD", "LDI", "LDP", "LDF"};
inline constexpr std::array<const char*, 6> kConditionLetters = {"X", "Y", "M", "S", "T", "C"};
std::string BuildConditionStatement(std::string_view mnemonic, std::string_view letter, int32_t number);
int32_t StepElementNumber(int32_t number, int32_t letterIndex, int32_t step);
std::string FormatHexWord(uint16_t word);
std::string FormatConstant(int32_t value);
std::optional<int32_t> ParseIntegerField(std::string_view text);
std::string CanonicalOperand(const std::string& text);

inline constexpr int32_t kStrEnableConditionWrong = 62780;
inline constexpr int32_t kStrStartConditionWrong = 62782;
inline constexpr int32_t kStrEnterInteger = 61712;
// Used with two arguments, the low and then the high limit.
inline constexpr int32_t kStrIntegerRange = 61715;

enum class WizardKind { Rs, Mbus, Dtlk, Rmio, HighSpeedCounter, Pid };

// The coil flag selects the placing routine; for a box, the tokens after the first are counted.
struct WizardOutput {
    std::vector<std::string> tokens;
    bool coil = false;
    bool operator==(const WizardOutput&) const = default;
};

struct WizardNetwork {
    std::string condition;
    std::vector<WizardOutput> outputs;
    bool operator==(const WizardNetwork&) const = default;
};

// Both factories fill the members by position, so reordering them breaks the brace lists;
// arguments stand third here but last in Refused.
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
std::string FormatWizardMessage(const WizardStep& step);

struct WizardCondition {
    int32_t mnemonic = 0;
    int32_t letter = 0;
    int32_t number = 0;

    std::string Statement() const;
    // The letter sets the limit: 255 stepped by 1 stays 255 for C and becomes 256 for T.
    void Step(int32_t step) { number = StepElementNumber(number, letter, step); }
};
bool IsValidCondition(const std::string& statement);

struct WizardRange {
    int32_t field;
    int32_t value;
    int32_t low;
    int32_t high;
};
WizardStep CheckRanges(int32_t page, std::initializer_list<WizardRange> ranges);

class CInstructionWizard {
public:
    // Lets a wizard be deleted through a pointer to this base.
    virtual ~CInstructionWizard() = default;
    virtual WizardKind Kind() const = 0;
    virtual std::vector<WizardNetwork> Networks() const = 0;
};

inline constexpr int32_t kFirstPage = 0;
inline constexpr int32_t kSecondPage = 1;

bool WriteWizardNetworks(CLadderProgram& unit, const CCommentStore* store, const std::vector<WizardNetwork>& networks);
