#pragma once
// The in-place operand editor without its window: where it opens over an
// operand label, what its text may hold while typed, how far typing
// widens it, and how its text goes into the block on closing. The view
// keeps one while the editor is open.

#include "app/DrawContext.h"

#include <cstdint>
#include <string>
#include <string_view>

class CFBDBlock;
class CFBDProgram;

// The editor's window over a label, in client coordinates.
struct OperandEditorPlacement {
    DrawRect rect;
    bool alignRight = false;
    bool upperCase = true;
};

class COperandEditModel {
public:
    static constexpr std::size_t kMaxLength = 14;
    static constexpr int32_t kControlId = 1001;

    COperandEditModel(CFBDBlock& block, int32_t position, int32_t network);

    // Over a label at a client point and width, kept inside a client area
    // this wide; the editor is a character height plus 10 high.
    OperandEditorPlacement Place(DrawPoint label, int32_t labelWidth, int32_t clientWidth, int32_t charHeight) const;
    // The ASC block's message text: typed as it stands, stored as typed.
    bool IsFreeText() const;
    // The text as the field shows it while typed: no control bytes, upper
    // case unless free text, at most 14 bytes cut on a character boundary.
    std::string FieldText(std::string_view typed) const;
    // The right edge the field takes while typed: wide enough for the text
    // before the newest character and 5 more, never past the parent's edge
    // nor narrower than it is.
    static int32_t WidenedRight(int32_t left, int32_t right, int32_t textWidth, int32_t parentRight);

    // Whether the block refuses the text at the edited position; kept as
    // the invalid flag.
    void Check(const std::string& text);
    // Stores the text into the block of network m_nNetwork of the unit: in
    // canonical form when valid, "??" when empty, as typed when invalid.
    // The active block context must be the view whose editor this is.
    void ApplyText(CFBDProgram& unit, const std::string& text);

    int32_t m_nNetwork = 0;
    int32_t m_bInvalid = 0;
    int32_t m_nPosition = 0;
    CFBDBlock* m_pBlock = nullptr;  // not owned
    std::string m_strText;          // the operand when editing began
    int32_t m_bCancelled = 1;       // losing the focus discards the text
};
