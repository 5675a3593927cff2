#pragma once
// The rules of the three comment dialogs of the instruction-list editor:
// an element comment (template 143) of at most 50 bytes, a line comment
// (144) of at most 900 bytes over several lines, an output comment (145)
// of at most 64 bytes. Limits count code-page bytes.

#include <cstdint>
#include <string>

class CIlCommentDlgModel {
public:
    enum class Kind { Element, Line, Output };

    explicit CIlCommentDlgModel(Kind kind) : m_kind(kind) {}

    Kind GetKind() const { return m_kind; }
    std::size_t Limit() const;

    std::string m_strTitle;    // the element dialog's: "元件[X000]注释"
    std::string m_strComment;  // the field, code-page bytes

    // OK: false, the dialog staying open, for a text over the limit or with
    // bytes the comment cannot hold (control bytes; only a line comment
    // takes line breaks).
    bool OnOK() const;

private:
    Kind m_kind;
};
