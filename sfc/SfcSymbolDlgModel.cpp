/*
 * Holds the choices and checks behind the symbol dialog without touching a window. The place
 * context picks one of four entry lists, and the dialog speaks in indexes into that list, so
 * Entries underlies the first choice, the field states and the OK check. Choosing an entry turns
 * the index into a symbol code kept in the model. OK checks the number, the comment and the entry
 * in that order and changes the model only after all three pass.
 */
#include "sfc/SfcSymbolDlgModel.h"

#include "sfc/SfcChart.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// Names by symbol code 0 to 9.
constexpr std::array<int32_t, 10> kSymbolNames = {61447, 61448, 61449, 61450, 32880,
                                                  61452, 61453, 61454, 61455, 61451};

constexpr int32_t kInitialStepEntries[] = {kSymbolInitialStep, kSymbolVertical};
constexpr int32_t kStepRowEntries[] = {kSymbolStep, kSymbolJump, kSymbolEnd, kSymbolVertical};
constexpr int32_t kConnectionEntries[] = {kSymbolTransition, kSymbolSelBranch, kSymbolSelMerge,
                                          kSymbolParBranch,  kSymbolParMerge,  kSymbolVertical};
constexpr int32_t kOtherEntries[] = {kSymbolVertical};

// A text of blanks alone comes out empty, because the backward search stops where the forward one
// ended.
std::string Trimmed(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(first), blank).base();
    return std::string(first, last);
}

} // namespace

std::vector<int32_t> CSfcSymbolDlgModel::Entries() const
{
    std::span<const int32_t> entries = kOtherEntries;
    switch (m_nContext) {
    case 0: entries = kInitialStepEntries; break;
    case 1: entries = kStepRowEntries; break;
    case 2: entries = kConnectionEntries; break;
    default: break;
    }
    return {entries.begin(), entries.end()};
}

int32_t CSfcSymbolDlgModel::SymbolNameId(int32_t symbol)
{
    return symbol >= 0 && symbol < static_cast<int32_t>(kSymbolNames.size()) ? kSymbolNames[symbol] : 0;
}

int32_t CSfcSymbolDlgModel::InitialEntry() const
{
    const std::vector<int32_t> entries = Entries();
    const auto found = std::find(entries.begin(), entries.end(), m_nSymbol);
    return found == entries.end() ? 0 : static_cast<int32_t>(found - entries.begin());
}

std::string CSfcSymbolDlgModel::InitialNumberText() const
{
    return std::to_string(ParseSfcNumber(Trimmed(m_strNumber)).value_or(0));
}

// An index outside the list keeps the symbol already set, and the states follow that one. The
// comparisons rest on the order of the symbol codes.
CSfcSymbolDlgModel::FieldStates CSfcSymbolDlgModel::SelectEntry(int32_t entry)
{
    FieldStates states;
    const std::vector<int32_t> entries = Entries();
    if (entry >= 0 && entry < static_cast<int32_t>(entries.size())) {
        m_nSymbol = entries[static_cast<std::size_t>(entry)];
    }
    if (m_nSymbol >= kSymbolSelBranch) {
        states.number = states.comment = false;
    } else if (m_nSymbol >= kSymbolTransition) {
        states.comment = false;
    }
    if (m_bFixed) {
        states.symbol = states.number = false;
    }
    return states;
}

CSfcSymbolDlgModel::OkResult CSfcSymbolDlgModel::OnOK(int32_t entry, const std::string& numberText,
                                                      const std::string& commentText)
{
    const std::string number = Trimmed(numberText);
    // The number is checked even for symbols whose number field is closed; the initial 0 passes. A
    // sign is no digit, so -5 is NotInteger, while 5000 is OutOfRange.
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return OkResult::NotInteger;
    }
    const std::optional<int32_t> value = ParseSfcNumber(number);
    if (!value || *value > kMaxNumber) {
        return OkResult::OutOfRange;
    }
    const std::string comment = Trimmed(commentText);
    // The cell stores at most 49 bytes and no control bytes.
    if (comment.size() > kSfcCommentBytes ||
        std::any_of(comment.begin(), comment.end(), [](char c) {
            // Without the cast, code-page bytes from 0x80 up could be negative and count as
            // control bytes.
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        })) {
        return OkResult::BadComment;
    }
    if (entry < 0 || entry >= static_cast<int32_t>(Entries().size())) {
        return OkResult::NoSymbol;
    }
    SelectEntry(entry);
    // Written back from the value, so 007 is stored as 7.
    m_strNumber = std::to_string(*value);
    m_strComment = comment;
    return OkResult::Posted;
}
