#pragma once
// The instruction input dialog of the ladder editor without its window: the
// statement typed after a contact or coil prefix becomes the ladder symbol
// kind, the text and the tokens that the rung operations take, or the ladder
// message that refuses it. The window (ladder/ui/LadderInputDlg.h) shows the
// prefix pictures and the statement field and asks this model on OK.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PLabelAlias;

// Symbol kinds the dialog decides beyond the instruction table's.
inline constexpr int32_t kInputKindStack = -1;  // ANB ORB MPS MRD MPP

// Texts of the dialog.
inline constexpr int32_t kStrInputTitle = 62704;
inline constexpr int32_t kStrInstructionHelp = 61626;
inline constexpr int32_t kStrInputTooLong = 63600;

class CLadderInputModel {
public:
    static constexpr std::size_t kMaxStatement = 200;
    // The prefix pictures, by index: none, LD, LDI, LDP, LDF, OUT, OUTI.
    static constexpr std::array<const char*, 7> kPrefixes = {"", "LD", "LDI", "LDP", "LDF", "OUT", "OUTI"};

    // Set by the caller before the dialog runs.
    std::string m_strStatement;  // the statement field, code-page bytes
    int32_t m_nPrefix = 0;
    bool m_bPrefixEnabled = true;
    std::string m_strTitle;
    bool m_bSfcLadder = false;       // the unit is the ladder of an SFC chart cell
    bool m_bSfcTransition = false;   // and the chart's selected cell is a transition
    const std::vector<PLabelAlias>* m_pAliases = nullptr;

    // The outcome of the last OnOK.
    int32_t m_nSymbolKind = 0;
    std::string m_strResult;
    std::vector<std::string> m_tokens;
    int32_t m_nOperandCount = 0;
    int32_t m_nConnection = 0;  // compare contacts: 0 LD, 1 OR, 2 AND
    int32_t m_nInstruction = -1;
    int32_t m_nElementNumber = 0;
    std::string m_strPrefix;
    std::string m_strMnemonic;
    int32_t m_nMessageCode = 0;     // the refusal; a ladder message unless kStrInputTooLong
    bool m_bFocusStatement = false;  // the refusal puts the caret back into the field

    // The OK button: true when the statement is accepted and the dialog
    // closes; false when it stays open, with the refusal in m_nMessageCode.
    bool OnOK();

    // Pieces of the analysis, public for their own tests.
    void AliasToLabel(std::string& statement) const;
    void SplitStatement(const std::string& statement);
    void SplitAssignment(const std::string& expression);
    // The search text of the help sheet: the prefix's mnemonic and the
    // statement.
    std::string HelpSearchText() const;

private:
    bool Refuse(int32_t code, bool focus = false);
    bool FormatBoxOperands();
};

// An element operand in canonical form: its letter and its number, three
// digits for X and Y ("x7" gives "X007"), with keepRest what followed the
// digits (an index register).
std::string CanonicalElement(const std::string& operand, int32_t* number = nullptr, bool keepRest = false);
