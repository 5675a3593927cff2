#pragma once
// The P-label alias dialog without its window: one row per label P0 to
// P255 except P63, the alias beside it, and the checks an alias passes
// before the document's table takes the list on OK. Texts are code-page
// bytes.

#include "app/ListCells.h"
#include "document/ProjectRecords.h"

#include <cstdint>
#include <string>
#include <vector>

enum PLabelAliasMessageId : int32_t {
    kMsgAliasReserved = 62860,  // a reserved word, a label, or the alias of another label
    kMsgAliasHasBlank = 62862,
    kMsgAliasTooLong = 62863,
};

// What a check found: 0, or the message to show with the alias in it.
struct AliasCheck {
    int32_t nMessage = 0;
    std::string strAlias;
    int32_t nRow = -1;  // the row of the refused text
    bool operator==(const AliasCheck&) const = default;
};

class CPLabelAliasModel {
public:
    enum Column { kColumnNone, kColumnLabel, kColumnAlias, kColumnCount };
    static constexpr int32_t kRowCount = 255;
    static constexpr std::size_t kAliasBytes = 10;

    CPLabelAliasModel();

    // The label a row shows, and the row of a label (-1 for P63 and for
    // numbers outside 0 to 255).
    static int32_t LabelOfRow(int32_t row);
    static int32_t RowOfLabel(int32_t label);

    // A copy of the table, its texts in the rows of their labels.
    void OnInitDialog(const std::vector<PLabelAlias>& aliases);
    // Whether a text may be an alias, in its upper-case form.
    static AliasCheck CheckAlias(const std::string& text);
    // Every non-empty row checked, upper-cased and collected in label
    // order; no two labels may share an alias. On success the table takes
    // the list; else it stays as it was and the check says why.
    AliasCheck OnOK(std::vector<PLabelAlias>& table);
    // The text of a refused check's message.
    static std::string MessageText(const AliasCheck& check);

    std::vector<PLabelAlias> m_aliases;  // the working copy
    CEditListCore m_list;
};
