#pragma once
// The rules of the SFC symbol dialog (template 133): which symbols the
// place offers, which fields a symbol takes, and the checks of OK. The
// dialog itself only shows the fields; the chart view presets the model
// and places the symbol when OK passes.

#include <cstdint>
#include <string>
#include <vector>

enum SfcSymbolDlgStringId : int32_t {
    kStrSfcChooseSymbol = 61663,
    kStrSfcEnterInteger = 61712,
    kStrSfcIntegerRange = 61715,
    kStrSfcBadComment = 63605,
};

class CSfcSymbolDlgModel {
public:
    // The number field's range.
    static constexpr int32_t kMaxNumber = 4096;

    struct FieldStates {
        bool symbol = true;
        bool number = true;
        bool comment = true;
    };
    enum class OkResult { Posted, NoSymbol, NotInteger, OutOfRange, BadComment };

    int32_t m_nContext = -1;  // the chart's place context
    int32_t m_nSymbol = -1;   // chosen symbol code, -1 none
    bool m_bFixed = false;    // kind and number may not change
    bool m_bEditing = false;  // an existing cell is edited
    std::string m_strNumber;  // preset, and the result after OK
    std::string m_strComment; // code-page bytes

    // The symbol codes the context offers, in the list's order.
    std::vector<int32_t> Entries() const;
    // The string resource that names a symbol code; 0 for none.
    static int32_t SymbolNameId(int32_t symbol);
    // The entry shown first: the preset symbol's, else the first.
    int32_t InitialEntry() const;
    // The number field's first text: the preset number's value, 0 when it
    // holds none.
    std::string InitialNumberText() const;
    // The fields' states with that entry chosen (-1: none, the states as
    // for no symbol); m_nSymbol follows the entry.
    FieldStates SelectEntry(int32_t entry);
    // OK with the fields' texts: Posted sets m_nSymbol, m_strNumber and
    // m_strComment; any other result leaves the dialog open.
    OkResult OnOK(int32_t entry, const std::string& numberText, const std::string& commentText);
};
