/*
 * Supplies the condition, message and range helpers of the wizards and the page control of the
 * two-page ones. Each step of CTwoPageWizard checks the page's ranges first, then its conditions,
 * and finally calls the derived wizard's own hook. A refusal returns at once with the message and
 * field, leaving the page unchanged.
 */
#include "wizards/WizardFrame.h"

#include "program/BooleanParser.h"
#include "program/ResourceTexts.h"

#include <string>

std::string WizardCondition::Statement() const
{
    // The indexes come from list selections and may be negative when nothing is chosen, so both
    // are checked before they index the arrays.
    if (mnemonic < 0 || mnemonic >= static_cast<int32_t>(kConditionMnemonics.size()) || letter < 0 ||
        letter >= static_cast<int32_t>(kConditionLetters.size()))
        return {};
    return BuildConditionStatement(kConditionMnemonics[static_cast<std::size_t>(mnemonic)],
                                   kConditionLetters[static_cast<std::size_t>(letter)], number);
}

std::string FormatWizardMessage(const WizardStep& step)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    std::string text = texts != nullptr ? texts->LoadString(step.message) : std::string();
    std::size_t from = 0;
    for (int32_t argument : step.arguments) {
        const std::size_t mark = text.find("%d", from);
        if (mark == std::string::npos)
            break;
        const std::string number = std::to_string(argument);
        text.replace(mark, 2, number);
        // The search resumes after the inserted number. Arguments 5 and 255 turn "%d to %d" into
        // "5 to 255"; spare arguments are dropped and spare marks stay.
        from = mark + number.size();
    }
    return text;
}

bool IsValidCondition(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    // Without a parser each condition counts as invalid, so neither Next nor OK can succeed.
    return parser != nullptr && parser->IsValidStatement(statement);
}

WizardStep CheckRanges(int32_t page, std::initializer_list<WizardRange> ranges)
{
    for (const WizardRange& range : ranges) {
        if (range.value < range.low || range.value > range.high)
            return WizardStep::Refused(kStrIntegerRange, page, range.field, {range.low, range.high});
    }
    return WizardStep::Done();
}

// --- The first pages ---------------------------------------------------------------

WizardStep CWizardCommPage::CheckRanges() const { return ::CheckRanges(kFirstPage, {{1142, m_nD8129, 5, 255}}); }

uint16_t CWizardLinePage::FormatWord(uint16_t extraBits) const
{
    return BuildCommFormatWord(m_nDataBits, m_nParity, m_nStopBits, m_nBaud, extraBits);
}

std::string CWizardLinePage::PortElement(char letter, int32_t firstPortNumber) const
{
    return std::string(1, letter) + std::to_string(firstPortNumber + (m_nPort == 1 ? 200 : 0));
}


// --- The frame ---------------------------------------------------------------------

WizardStep CTwoPageWizard::OnNext()
{
    // On the wrong page the step does nothing: the empty result is not done and has no message.
    if (m_nPage != kFirstPage)
        return {};
    WizardStep ranges = CheckFirstPage();
    if (!ranges.done)
        return ranges;
    const std::string enable = EnableCondition().Statement();
    if (!IsValidCondition(enable))
        return WizardStep::Refused(kStrEnableConditionWrong, kFirstPage, kFieldEnableNumber);
    m_strEnable = enable;
    WizardStep own = NextStep();
    if (own.done)
        m_nPage = kSecondPage;
    // Returned instead of a plain Done because a successful hook may carry a message, as when the
    // link wizards set eight data bits.
    return own;
}

WizardStep CTwoPageWizard::OnBack()
{
    if (m_nPage != kSecondPage)
        return {};
    // The hook runs while the second page is still current. Going back checks nothing and keeps
    // m_strEnable.
    BackStep();
    m_nPage = kFirstPage;
    return WizardStep::Done();
}

WizardStep CTwoPageWizard::OnOK()
{
    if (m_nPage != kSecondPage)
        return {};
    WizardStep ranges = CheckSecondPage();
    if (!ranges.done)
        return ranges;
    const std::string second = SecondCondition().Statement();
    if (!IsValidCondition(second))
        return WizardStep::Refused(SecondConditionMessage(), kSecondPage, kFieldSecondNumber);
    const std::string start = StartCondition().Statement();
    if (!IsValidCondition(start))
        return WizardStep::Refused(kStrStartConditionWrong, kSecondPage, kFieldStartNumber);
    // Both conditions are stored only after both have passed, so a refused start condition cannot
    // leave a mixed pair.
    m_strSecond = second;
    m_strStart = start;
    return OKStep();
}
