/*
 * Holds the state and rules of the element and instruction property dialogs, apart from any
 * window. One table row per letter gives the element dialog its template, field length and typing
 * bounds, and the letter is clamped on construction so that row always exists. While the user
 * types, CheckTyping judges the raw text loosely; on OK, OnOK normalises the digits and accepts
 * only a number found in the letter's list. The instruction model is filled once from its block,
 * and its constructor decides which choices stay open.
 */
#include "fbd/FbdPropertyModels.h"

#include "app/UserPrompts.h"
#include "fbd/CommentFieldRules.h"
#include "fbd/ElementNumbers.h"
#include "fbd/blocks/FBDBlock.h"
#include "program/ResourceTexts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// One letter's dialog: its template and kind, the field's length, the
// highest number a keystroke may give (on the JQX line and the others),
// the least field length the bound applies from, and what it carries.
struct LetterDialog {
    int32_t templateId;
    int32_t kind;
    int32_t editLimit;
    int64_t maxTyped;
    int64_t maxTypedJqx;
    std::size_t boundFrom;
    bool mode;
    bool outputForm;
    bool comment;
};

// In the order of the usage tables. X and Y are bound on their octal
// digits read as decimal: 377 is 255.
constexpr std::array<LetterDialog, kUsageTables> kDialogs = {{
    {241, 0, 4, 377, 377, 4, true, false, false},
    {30732, 0, 4, 377, 377, 4, true, true, true},
    {30732, 1, 5, 8511, 8511, 2, true, true, true},
    {235, 0, 5, 4095, 1023, 2, true, false, true},
    {235, 1, 4, 511, 255, 2, true, false, true},
    {235, 2, 4, 255, 255, 2, true, false, true},
    {254, 0, 4, 255, 255, 2, false, false, false},
    {30733, 0, 4, 899, 899, 2, false, false, false},
}};

// Indexes without a check, so the letter must lie between kUsageX and kUsageI; the model's
// constructor clamps to that range.
const LetterDialog& DialogOf(FbdUsageTable letter) { return kDialogs[static_cast<std::size_t>(letter)]; }

bool IsOctal(FbdUsageTable letter) { return letter == kUsageX || letter == kUsageY; }

// Gives an empty text when there are no resource texts, so callers need no null check.
std::string LoadText(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

// Decimal digits as a number, stopping at a bound past every limit.
int64_t DigitsValue(std::string_view digits)
{
    // Expects digits only, which CheckTyping has made sure of. The cap on each step keeps a long
    // paste from overflowing.
    int64_t value = 0;
    for (const char c : digits)
        value = std::min<int64_t>(value * 10 + (c - '0'), 1'000'000'000);
    return value;
}

} // namespace

CFbdElementDlgModel::CFbdElementDlgModel(FbdUsageTable letter, bool jqx)
    : m_letter(std::clamp(letter, kUsageX, kUsageI)), m_bJqx(jqx)
{
}

int32_t CFbdElementDlgModel::TemplateId() const { return DialogOf(m_letter).templateId; }
int32_t CFbdElementDlgModel::Kind() const { return DialogOf(m_letter).kind; }
std::string CFbdElementDlgModel::Title() const { return std::string(1, ElementLetter(m_letter)); }
int32_t CFbdElementDlgModel::EditLimit() const { return DialogOf(m_letter).editLimit; }
bool CFbdElementDlgModel::HasMode() const { return DialogOf(m_letter).mode; }
bool CFbdElementDlgModel::HasOutputForm() const { return DialogOf(m_letter).outputForm; }
bool CFbdElementDlgModel::HasComment() const { return DialogOf(m_letter).comment; }

std::vector<std::string> CFbdElementDlgModel::NumberTexts() const
{
    std::vector<std::string> texts;
    for (const int32_t number : ElementNumbers(m_letter, m_bJqx))
        texts.push_back(ElementNameOf(m_letter, number));
    return texts;
}

// A name that does not parse, or a number not offered on this model line, gives -1, so the list
// opens with nothing selected.
int32_t CFbdElementDlgModel::InitialIndex() const
{
    const std::optional<int32_t> number = ElementNumberOf(m_letter, m_strName);
    if (!number)
        return -1;
    return ElementNumberIndex(m_letter, m_bJqx, *number).value_or(-1);
}

// An empty field passes so the user can clear it and start again. The first letter may be in
// either case, and X and Y take only the digits 0 to 7.
CFbdElementDlgModel::Typing CFbdElementDlgModel::CheckTyping(std::string_view text) const
{
    if (text.empty())
        return Typing::kAccepted;
    if (std::toupper(static_cast<unsigned char>(text.front())) != ElementLetter(m_letter))
        return Typing::kWrongLetter;
    const std::string_view digits = text.substr(1);
    const char highest = IsOctal(m_letter) ? '7' : '9';
    if (!std::all_of(digits.begin(), digits.end(), [&](char c) { return c >= '0' && c <= highest; }))
        return Typing::kRefused;
    const LetterDialog& dialog = DialogOf(m_letter);
    // The bound waits for boundFrom characters, letter included. X400 has four and 400 exceeds
    // 377, so it is refused, while X377 passes. Passing here does not mean the list offers the
    // number; OnOK decides that.
    if (text.size() >= dialog.boundFrom && DigitsValue(digits) > (m_bJqx ? dialog.maxTypedJqx : dialog.maxTyped))
        return Typing::kRefused;
    return Typing::kAccepted;
}

std::string CFbdElementDlgModel::RangeMessage() const
{
    return LoadText(m_letter == kUsageY || m_letter == kUsageM ? kStrFbdRangeMessageOutput : kStrFbdRangeMessage);
}

// Rebuilds the name from the model's own letter and the typed digits, so a lower case letter comes
// out as the model's. m_strName and m_strComment change only after every check has passed.
bool CFbdElementDlgModel::OnOK(std::string_view text, IUserPrompts* prompts)
{
    std::string digits(text.size() > 1 ? text.substr(1) : std::string_view());
    const bool padded = m_letter == kUsageX || m_letter == kUsageY || m_letter == kUsageI;
    if (padded) {
        if (digits.size() < 3)
            digits.insert(0, 3 - digits.size(), '0');
    } else if (m_letter == kUsageP) {
        if (digits.empty())
            digits = "0";
    } else {
        while (digits.size() > 1 && digits.front() == '0')
            digits.erase(0, 1);
        if (digits.empty())
            digits = "0";
    }
    const std::string name = ElementLetter(m_letter) + digits;
    const std::optional<int32_t> number = ElementNumberOf(m_letter, name);
    // An empty text counts as the right letter and stands for number zero, which must still be in
    // the list.
    const bool letterRight = text.empty() || std::toupper(static_cast<unsigned char>(text.front())) == ElementLetter(m_letter);
    if (!letterRight || !number || !ElementNumberIndex(m_letter, m_bJqx, *number)) {
        if (prompts != nullptr)
            prompts->ShowMessage(RangeMessage(), kRangeCaption);
        return false;
    }
    m_strName = name;
    m_strComment = UnwrapFbdComment(m_strComment);
    return true;
}

CFbdInstrPropModel::CFbdInstrPropModel(const CFBDBlock& block)
    : m_strTitle(block.m_strName), m_nBitWidth(block.Is32Bit() ? 1 : 0), m_bPulse(block.IsPulse() ? 1 : 0),
      m_strComment(block.GetComment())
{
    const int32_t type = block.m_nTypeId;
    // Width class 0 rules out 32 bit and class 2 forces it; the pulse form works alike, 0 for
    // never and 2 for always. Other values leave both choices open. Forced values are set here
    // too, since the user cannot reach the disabled control.
    if (type < kFbdFirstOwnTypeId) {
        if (block.m_nWidthClass == 0)
            m_b32BitEnabled = false;
        if (block.m_nWidthClass == 2) {
            m_b16BitEnabled = false;
            m_nBitWidth = 1;
        }
        if (block.m_bHasPulseForm == 0)
            m_bPulseEnabled = false;
        if (block.m_bHasPulseForm == 2) {
            m_bPulse = 1;
            m_bPulseEnabled = false;
        }
    }
    if ((type >= 224 && type <= 230) || !block.HasInput(0))
        m_bCommentEnabled = false;
    // Within this range of types only kFbdTypeInv keeps its width and pulse choices.
    if (type >= 70008 && type <= 70020 && type != kFbdTypeInv) {
        m_b32BitEnabled = false;
        m_bPulseEnabled = false;
    }
}

void CFbdInstrPropModel::OnOK() { m_strComment = UnwrapFbdComment(m_strComment); }
