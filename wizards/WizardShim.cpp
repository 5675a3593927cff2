/*
 * Supplies what the wizards have in common: condition texts, element stepping, number parsing,
 * range checks, messages and the writing of networks. A WizardCondition is turned into a
 * statement, CheckRanges turns a field outside its limits into a refused WizardStep, and
 * FormatWizardMessage makes the text to show from such a step. WriteWizardNetworks places finished
 * networks rung by rung along the unit's cursor, with m_nErrorCode cleared before a placement and
 * read after it.
 */
#include "wizards/WizardShim.h"

#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"
#include "program/BooleanParser.h"
#include "program/ResourceTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

std::string BuildConditionStatement(std::string_view mnemonic, std::string_view letter, int32_t number)
{
    return platform::ToUpperAscii(std::string(mnemonic) + " " + std::string(letter) + std::to_string(number));
}

int32_t StepElementNumber(int32_t v, int32_t k, int32_t d)
{
    switch (k) {
    case 0:
    case 1: {
        // The digits are weighed as octal ones: 77 with step 1 is 7 + 56 + 1 = 64, printed as
        // octal 100 and returned as decimal 100.
        const int32_t n = v % 10 + 8 * (v / 10 % 10) + 64 * (v / 100 % 10) + d;
        // 255 is octal 377, so the limit is returned in the same digits-as-decimal form.
        if (n > 255)
            return 377;
        if (n < 0)
            return 0;
        char octal[8];
        std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(n));
        return std::atoi(octal);
    }
    case 2: {
        const int64_t n = static_cast<int64_t>(v) + d;
        if (n < 0)
            return 0;
        // A step up from 7679 lands on 8000, and a step down from 8000 lands on 7679.
        if (n > 7679 && n < 8000)
            return d <= 0 ? 7679 : 8000;
        return static_cast<int32_t>(std::min<int64_t>(n, 8511));
    }
    case 3:
        // The sum is formed in 64 bits, so a number near the end of the int range is clamped
        // instead of overflowing.
        return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) + d, 0, 4095));
    case 4:
        return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) + d, 0, 511));
    case 5:
        return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) + d, 0, 255));
    default:
        return v;
    }
}

std::string FormatHexWord(uint16_t word)
{
    // The longest result, "HFFFF", takes six characters with its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "H%X", static_cast<unsigned>(word));
    return text;
}

std::string FormatConstant(int32_t value) { return "K" + std::to_string(value); }

std::optional<int32_t> ParseIntegerField(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Reached with nothing left by an empty text, by blanks alone and by a bare sign.
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Capping at every digit keeps long input from overflowing 64 bits, and the extra 1 keeps
        // -2147483648 within reach.
        value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{INT32_MAX} + 1);
    }
    value = negative ? -value : std::min<int64_t>(value, INT32_MAX);
    return static_cast<int32_t>(value);
}

std::string CanonicalOperand(const std::string& text)
{
    return CLadderProgram::FormatStatement(platform::ToUpperAscii(text), 0);
}

// Fills the "%d" marks from left to right: arguments 0 and 255 turn "%d to %d" into "0 to 255".
// Surplus arguments are dropped, and surplus marks stay in the text.
std::string FormatWizardMessage(const WizardStep& step)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    // Without the resource texts the message stays empty, and the loop then finds no mark.
    std::string text = texts != nullptr ? texts->LoadString(step.message) : std::string();
    std::size_t from = 0;
    for (int32_t argument : step.arguments) {
        const std::size_t mark = text.find("%d", from);
        if (mark == std::string::npos)
            break;
        const std::string number = std::to_string(argument);
        text.replace(mark, 2, number);
        // The search goes on behind the inserted number, so the next argument takes the next mark.
        from = mark + number.size();
    }
    return text;
}

std::string WizardCondition::Statement() const
{
    // The limits are the sizes of the two lists. An index of -1, which a combo box reports when
    // nothing is selected, gives an empty statement.
    if (mnemonic < 0 || mnemonic >= 4 || letter < 0 || letter >= 6)
        return {};
    return BuildConditionStatement(kConditionMnemonics[static_cast<size_t>(mnemonic)],
                                   kConditionLetters[static_cast<size_t>(letter)], number);
}

bool IsValidCondition(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    // With no parser there is nothing to judge by, and the statement counts as invalid.
    return parser != nullptr && parser->IsValidStatement(statement);
}

WizardStep CheckRanges(int32_t page, std::initializer_list<WizardRange> ranges)
{
    // Both limits belong to the range. The first field outside ends the check, so the order of the
    // list decides which one is reported; 300 in 0 to 255 is refused with the arguments 0 and 255.
    for (const WizardRange& range : ranges) {
        if (range.value < range.low || range.value > range.high)
            return WizardStep::Refused(kStrIntegerRange, page, range.field, {range.low, range.high});
    }
    return WizardStep::Done();
}

namespace {

CLadderRung* PlaceCondition(CLadderProgram& unit, const CCommentStore* store, const std::string& condition)
{
    const size_t blank = condition.find(' ');
    const std::string mnemonic = condition.substr(0, blank);
    const std::string operand = CanonicalOperand(blank == std::string::npos ? std::string() : condition.substr(blank + 1));
    const std::vector<std::string> tokens = {mnemonic, operand};
    unit.InsertEmptyRung(unit.m_nCursorRow);
    CLadderRung* rung = unit.GetRung(unit.m_nCursorRow);
    if (rung == nullptr)
        return nullptr;
    unit.m_nCursorColumn = 0;
    // Cleared so that the code read at the end comes from this placement.
    rung->m_nErrorCode = 0;
    if (mnemonic == "LD")
        rung->InsertParallelContact(tokens, operand, 0, 0, store);
    else if (mnemonic == "LDI")
        rung->InsertParallelClosedContact(tokens, operand, 0, 0, store);
    else if (mnemonic == "LDP")
        rung->InsertParallelRisingContact(tokens, operand, 0, 0, store);
    else if (mnemonic == "LDF")
        rung->InsertParallelFallingContact(tokens, operand, 0, 0, store);
    else
        return nullptr;
    return rung->m_nErrorCode == 0 ? rung : nullptr;
}

bool PlaceOutput(CLadderProgram& unit, CLadderRung& rung, const WizardOutput& output, const CCommentStore* store)
{
    unit.m_nCursorColumn = 1;
    rung.m_nErrorCode = 0;
    if (output.coil)
        rung.PlaceOutputCoil(output.tokens, 1, store);
    else
        rung.PlaceInstructionBox(output.tokens, static_cast<int32_t>(output.tokens.size()) - 1, 1, store);
    return rung.m_nErrorCode == 0;
}

}  // namespace

bool WriteWizardNetworks(CLadderProgram& unit, const CCommentStore* store, const std::vector<WizardNetwork>& networks)
{
    for (const WizardNetwork& network : networks) {
        CLadderRung* previous = PlaceCondition(unit, store, network.condition);
        if (previous == nullptr)
            return false;
        for (size_t i = 0; i < network.outputs.size(); ++i) {
            CLadderRung* rung = previous;
            // The first output shares the contact's rung. A later one gets a rung at the cursor
            // row, which relies on the placement before having moved the cursor below the previous
            // rung.
            if (i > 0) {
                unit.InsertEmptyRung(unit.m_nCursorRow);
                rung = unit.GetRung(unit.m_nCursorRow);
                previous->m_nErrorCode = 0;
                previous->AddVerticalLine(0);
                if (previous->m_nErrorCode != 0 || rung == nullptr)
                    return false;
                // PlaceOutput sets only the cursor's column, so the row is put on the new rung
                // here, after the line was drawn.
                unit.m_nCursorRow = rung->m_nRow;
            }
            if (!PlaceOutput(unit, *rung, network.outputs[i], store))
                return false;
            // The next vertical line starts from this rung, which makes the outputs a chain.
            previous = rung;
        }
    }
    return true;
}
