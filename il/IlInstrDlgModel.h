#pragma once
// The rules of the instruction dialog: the typed statement with its label
// alias resolved, checked and brought into the form the unit stores, or
// the error text code that sends the dialog back with the text.

#include <cstdint>
#include <functional>
#include <string>

// Error text codes of the instruction-list editor.
enum IlEditorErrorCode : int32_t {
    kIlErrNotApplicable = 0,
    kIlErrNotOutput = 1,
    kIlErrNothingSelected = 2,
    kIlErrInvalidFormatted = 3,
    kIlErrInvalidStatement = 4,
    kIlErrNotFound = 5,
    kIlErrConstantOnly = 6,
    kIlErrReplaceInvalid = 7,
    kIlErrReplaceNoElement = 8,
    kIlErrRefusedLine = 9,
};

class CIlInstrDlgModel {
public:
    // The field takes at most this many characters.
    static constexpr std::size_t kMaxStatement = 200;

    std::string m_strStatement;  // the field's text, code-page bytes
    std::string m_strEntered;    // after the alias step: what a refused entry reopens with
    std::string m_strResult;     // the statement to store after Evaluate gave 0

    // The entry of the field: 0 with m_strResult set, else the error code
    // (4: not a statement, or its first word neither an instruction nor a
    // pointer label; 3: its canonical form is no statement). The resolver
    // upper-cases, trims and replaces a label alias (the view's
    // ResolveLabelAlias).
    int32_t Evaluate(const std::function<void(std::string&)>& resolveAlias);

    // The mnemonic the help sheet opens with: the text up to its first blank.
    std::string HelpMnemonic() const;
};
