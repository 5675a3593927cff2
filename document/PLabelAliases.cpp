/*
 * Keeps an editing copy of the label aliases in a grid and hands it back only when every alias
 * passes. OnInitDialog fills the grid, OnOK reads the cells again, and the caller's table is
 * replaced in one step after the last row, so a refusal leaves it whole. LabelOfRow and RowOfLabel
 * convert between rows and labels, because P63 has no row and the labels after it sit one row
 * higher up.
 */
#include "document/PLabelAliases.h"

#include "document/DocumentTexts.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int32_t kLabelWithoutRow = 63;
constexpr int32_t kLastLabel = 255;

// Statements without operands: an alias never reads as one of them.
constexpr std::array<std::string_view, 24> kReservedTexts{
    "NOP", "ANB", "ORB", "MPS", "MRD", "MPP", "INV", "JCS", "JCR", "SMCS", "SMCR", "RET",
    "FEND", "END", "SRET", "IRET", "EI", "DI", "WDT", "WDTP", "NEXT", "ANR", "ANRP", "TRAN",
};

// P or I with nothing but digits after it: a label itself.
bool ReadsAsLabel(std::string_view text) {
    if (text.empty() || (text[0] != 'P' && text[0] != 'I')) {
        return false;
    }
    // A bare "P" or "I" counts as a label too, since all_of is true for no characters; "P1A" does
    // not.
    return std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

CPLabelAliasModel::CPLabelAliasModel() { m_list.SetColumnCount(kColumnCount); }

// Row 62 is P62, row 63 is P64 and row 254 is P255.
int32_t CPLabelAliasModel::LabelOfRow(int32_t row) { return row < kLabelWithoutRow ? row : row + 1; }

int32_t CPLabelAliasModel::RowOfLabel(int32_t label) {
    if (label < 0 || label > kLastLabel || label == kLabelWithoutRow) {
        return -1;
    }
    return label < kLabelWithoutRow ? label : label - 1;
}

void CPLabelAliasModel::OnInitDialog(const std::vector<PLabelAlias>& aliases) {
    m_aliases = aliases;
    m_list.SetRedraw(false);
    m_list.DeleteAllRows();
    for (int32_t row = 0; row < kRowCount; ++row) {
        m_list.InsertRow(row, platform::Format("P%d", LabelOfRow(row)), kColumnLabel);
    }
    for (const PLabelAlias& alias : m_aliases) {
        m_list.SetText(RowOfLabel(alias.nLabel), kColumnAlias, alias.strAlias);
    }
    m_list.SetRedraw(true);
}

AliasCheck CPLabelAliasModel::CheckAlias(const std::string& text) {
    // The checks use the upper-case form, while a refusal carries the text as typed for the
    // message.
    const std::string upper = platform::ToUpperAscii(text);
    if (upper.size() > kAliasBytes) {
        return {kMsgAliasTooLong, text};
    }
    if (upper.find(' ') != std::string::npos) {
        return {kMsgAliasHasBlank, text};
    }
    if (std::ranges::find(kReservedTexts, upper) != kReservedTexts.end() || ReadsAsLabel(upper)) {
        return {kMsgAliasReserved, text};
    }
    return {};
}

AliasCheck CPLabelAliasModel::OnOK(std::vector<PLabelAlias>& table) {
    m_aliases.clear();
    for (int32_t row = 0; row < kRowCount; ++row) {
        const std::string& text = m_list.GetText(row, kColumnAlias);
        if (text.empty()) {
            continue;
        }
        AliasCheck check = CheckAlias(text);
        // Collected aliases are upper case, so the search below needs this form: "loop" in one row
        // and "LOOP" in another collide.
        const std::string upper = platform::ToUpperAscii(text);
        // A second label of the same alias would make a jump ambiguous.
        if (check.nMessage == 0 && std::ranges::find(m_aliases, upper, &PLabelAlias::strAlias) != m_aliases.end()) {
            check = {kMsgAliasReserved, text};
        }
        if (check.nMessage != 0) {
            // The cells keep their texts, so the next OnOK builds this list afresh.
            m_aliases.clear();
            check.nRow = row;
            return check;
        }
        m_aliases.push_back({LabelOfRow(row), upper});
    }
    table = m_aliases;
    return {};
}

std::string CPLabelAliasModel::MessageText(const AliasCheck& check) {
    return FormatDocumentString(check.nMessage, check.strAlias);
}
