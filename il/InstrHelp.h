#pragma once
// The instruction help without its window: the instructions a search text
// finds (by the beginning of the mnemonic, or by the function label "f12",
// "f1*"), the instructions of one kind, and the detail text of an
// instruction with its operands. Texts are GBK bytes.

#include <cstdint>
#include <string>
#include <vector>

struct InstrHelpEntry {
    int16_t operandCount = 0;
    std::string mnemonic;
    std::string text;    // the tip: "(f12)" and the instruction's tip, or "out d k"
    std::string detail;  // the detail box

    // The list's line: "MOV(2)".
    std::string ListText() const;
};

// The help's texts by number.
enum InstrHelpStringId : int32_t {
    kStrHelpCaption = 61626,
    kStrHideDetails = 61629,
    kStrMoreDetails = 61630,
    kStrHelpColumn = 61615,
};

// The data width the help shows for an operand's data kind: "1", "16",
// "1/16", "32", or empty for a kind without one.
const char* OperandDataWidth(int32_t kind);

// The description and the operands of an instruction: count operand rows
// at most, every one for 0.
std::string BuildOperandDetail(int32_t code, int32_t count);
// The tip of an operand: the lines of the instruction's operand row
// `operand` (from 1) without the last line break; empty without that row.
std::string BuildOperandTip(int32_t code, int32_t operand);

// The search page: an empty text keeps the results it has.
void SearchInstructions(const std::string& text, std::vector<InstrHelpEntry>& results);

// The selection page: the instructions of kind 0 to 18.
std::vector<InstrHelpEntry> InstructionsOfKind(int32_t kind);

// The sheet's detail state: shown after it opens; each toggle grows or
// shrinks the sheet by the detail height once.
class CInstrHelpSheetModel {
public:
    int32_t m_bShowDetails = 0;
    int32_t m_bEnlarged = 0;
    int32_t m_bReduced = 0;

    // Flips the state; the change of the sheet's height (0 when none).
    int32_t ToggleDetails(int32_t detailHeight);
    // The string of the more/less button by the state.
    int32_t DetailsButtonText() const { return m_bShowDetails ? kStrHideDetails : kStrMoreDetails; }
};
