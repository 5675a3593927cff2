#pragma once
// The FBD property dialogs without their windows. The element dialogs
// (X 241, Y and M 30732, S, T and C 235, P 254, I 30733) offer the numbers
// of their letter on the model line, check each keystroke of the number
// field and build the element name on OK; the instruction dialog (242)
// offers the forms the instruction has. The view fills a model from the
// block before the dialog and writes back what OK left in it.

#include "fbd/FbdProgram.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CFBDBlock;
class IUserPrompts;

class CFbdElementDlgModel {
public:
    CFbdElementDlgModel(FbdUsageTable letter, bool jqx);

    FbdUsageTable Letter() const { return m_letter; }
    // The dialog template: 241, 30732, 235, 254 or 30733.
    int32_t TemplateId() const;
    // The kind within the dialog: Y 0, M 1; S 0, T 1, C 2; else 0.
    int32_t Kind() const;
    std::string Title() const;
    std::vector<std::string> NumberTexts() const;
    // The entry the current name selects; -1 for none.
    int32_t InitialIndex() const;
    int32_t EditLimit() const;
    bool HasMode() const;
    bool HasOutputForm() const;
    bool HasComment() const;

    // The number field after a keystroke: a text that passes, or one put
    // back whole (a wrong first letter selects it all) or at the caret.
    enum class Typing { kAccepted, kWrongLetter, kRefused };
    Typing CheckTyping(std::string_view text) const;

    // OK with the number field's text: m_strName takes the element and
    // the comment loses its breaks; a number the list does not offer shows
    // the range message and leaves the dialog open (false).
    bool OnOK(std::string_view text, IUserPrompts* prompts);
    std::string RangeMessage() const;

    std::string m_strName;       // the element, without an edge suffix
    int32_t m_nMode = 0;         // 0 normal, 1 rising, 2 negated, 3 falling
    int32_t m_nOutputForm = 0;   // Y and M: 0 OUT, 1 OUTI
    std::string m_strComment;    // Y, M, S, T and C
    bool m_bCommentEnabled = true;  // the block's first input is linked

    static constexpr const char* kRangeCaption = "Error";

private:
    FbdUsageTable m_letter;
    bool m_bJqx;
};

class CFbdInstrPropModel {
public:
    // The forms and comment of an instruction or basic-instruction block.
    explicit CFbdInstrPropModel(const CFBDBlock& block);

    // OK: the comment loses its breaks.
    void OnOK();

    std::string m_strTitle;      // the block's name
    int32_t m_nBitWidth = 0;     // 0 16 bit, 1 32 bit
    int32_t m_bPulse = 0;
    std::string m_strComment;
    bool m_b16BitEnabled = true;
    bool m_b32BitEnabled = true;
    bool m_bPulseEnabled = true;
    bool m_bCommentEnabled = true;
};

inline constexpr int32_t kStrFbdRangeMessage = 65210;
inline constexpr int32_t kStrFbdRangeMessageOutput = 65211;
