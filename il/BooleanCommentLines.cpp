// Element-comment lines behind the statements, kept in step with the
// statements and the comment store, and the P labels shown and typed by
// their aliases.

#include "il/BooleanViewCore.h"

#include "document/ProjectRecords.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <array>

namespace {

// Mnemonics without operands: never taken for a label alias.
constexpr std::array<std::string_view, 25> kOperandLessMnemonics = {
    "NOP", "ANB", "ORB",  "MPS",  "MRD", "MPP", "INV",  "JCS",  "JCR", "SMCS", "SMCR", "RET",   "FEND",
    "END", "SRET", "IRET", "EI", "DI",  "WDT", "WDTP", "NEXT", "ANR", "ANRP", "DANR", "DANRP",
};

// Only these four have their operand looked up as an alias. ResolveLabelAlias hands every other
// mnemonic that has an operand back exactly as it was entered.
bool IsLabelMnemonic(const std::string& mnemonic)
{
    return mnemonic == "CALL" || mnemonic == "CALLP" || mnemonic == "CJ" || mnemonic == "CJP";
}

// Gives P5 for nLabel 5. ResolveLabelAlias writes labels in this form and ApplyLabelAlias compares
// against it, so the two directions depend on the same spelling.
std::string LabelText(const PLabelAlias& alias)
{
    return "P" + std::to_string(alias.nLabel);
}

// Rows a line comment takes in the count of AddElementCommentLines: a
// break at every CR LF and after every 70 characters, a double-byte
// character counting one.
int32_t CountedCommentRows(const std::string& text)
{
    int32_t rows = 1;
    int32_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The line break is tested before the limit of 70, so 70 characters followed by CR LF make
        // two rows, not three. A CR without an LF counts as an ordinary character.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++rows;
            characters = 0;
            ++i;
            continue;
        }
        // The row breaks only when another character follows: 70 characters take one row, 71 take
        // two.
        if (characters == 70) {
            ++rows;
            characters = 0;
        }
        if (platform::IsDbcsLeadByte(static_cast<unsigned char>(text[i])))
            ++i;
        ++characters;
    }
    return rows;
}

} // namespace

// Writes a comment line below the statement for each element that has a comment in the store, in
// element order, and returns how many it wrote. Mode 1 first deletes the element comments already
// there; other modes only insert, which suits a statement just added. It overwrites g_strLineText,
// so a caller must have used its own text before calling.
int32_t CBooleanViewCore::RebuildCommentLines(int32_t line, int32_t mode)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr || line < 0 || line >= static_cast<int32_t>(unit->m_lines.size()))
        return 0;
    if (mode == 1) {
        // Only the unbroken run of element comments directly below the statement is taken. A line
        // of any other kind, such as an output comment, ends it.
        int32_t last = line;
        while (last + 1 < static_cast<int32_t>(unit->m_lines.size()) &&
               unit->m_lines[static_cast<size_t>(last + 1)].kind == kIlElementComment)
            ++last;
        if (last > line)
            unit->DeleteLines(line + 1, last);
    }
    const CCommentStore* comments = GetCommentStore();
    if (comments == nullptr)
        return 0;
    std::vector<std::string> elements;
    unit->GetLineElements(line, elements);
    int32_t inserted = 0;
    for (const std::string& element : elements) {
        if (element.empty())
            break;
        const std::string comment = comments->GetComment(element);
        if (comment.empty())
            continue;
        g_strLineText = CBooleanProgram::FormatCommentLine(element, comment);
        unit->InsertLine(line + 1 + inserted, kIlElementComment);
        ++inserted;
    }
    return inserted;
}

// Walks lines and displayed rows side by side and inserts the new comment behind each statement
// that uses the element. It relies on the other commented elements having their lines already and
// on this element having none, which is why OnElementComment calls it only when the store held no
// comment before.
void CBooleanViewCore::AddElementCommentLines(const std::string& element, const std::string& comment)
{
    CBooleanProgram* unit = GetIlUnit();
    const CCommentStore* comments = GetCommentStore();
    if (unit == nullptr || comments == nullptr)
        return;
    int32_t row = 0;
    for (int32_t line = 0; line < static_cast<int32_t>(unit->m_lines.size()); ++line) {
        const IlLine& current = unit->m_lines[static_cast<size_t>(line)];
        if (current.kind == kIlLineComment) {
            row += m_bShowComments ? CountedCommentRows(current.text) : 0;
            continue;
        }
        if (!current.IsInstruction()) {
            row += m_bShowComments ? 1 : 0;
            continue;
        }
        std::vector<std::string> elements;
        unit->GetLineElements(line, elements);
        ++row;  // the statement's own row
        int32_t insertAt = line + 1;
        for (const std::string& name : elements) {
            if (name.empty())
                break;
            if (name != element) {
                if (!comments->GetComment(name).empty()) {
                    ++insertAt;
                    ++line;
                    row += m_bShowComments ? 1 : 0;
                }
                continue;
            }
            g_strLineText = CBooleanProgram::FormatCommentLine(element, comment);
            unit->InsertLine(insertAt, kIlElementComment);
            if (m_bShowComments) {
                ShowElementCommentRow(row, 2);
                SelectEditedRow(row, 1);
                ++row;
            }
            ++insertAt;
            ++line;
        }
    }
}

void CBooleanViewCore::UpdateElementCommentLines(const std::string& element, const std::string& comment)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    // Runs from the last line up, so deleting a line does not shift the ones still to be checked.
    // An empty comment removes the element's lines; any other text replaces them in place.
    for (int32_t line = static_cast<int32_t>(unit->m_lines.size()) - 1; line >= 0; --line) {
        IlLine& current = unit->m_lines[static_cast<size_t>(line)];
        if (current.kind != kIlElementComment || GetCommentLineElement(current.text) != element)
            continue;
        if (comment.empty())
            unit->DeleteLines(line, line);
        else
            current.text = CBooleanProgram::FormatCommentLine(element, comment);
    }
    RefreshRows(0, 0);
}

// Drops the first character and takes what stands before the equals sign. With that sign at index
// 3, the two characters at 1 and 2 are the element; with no sign, the whole rest is. A text
// shorter than two characters gives an empty name.
std::string CBooleanViewCore::GetCommentLineElement(const std::string& text)
{
    const std::string trimmed(TrimWhiteSpace(text));
    if (trimmed.size() < 2)
        return {};
    const size_t equals = trimmed.find('=', 1);
    return trimmed.substr(1, equals == std::string::npos ? std::string::npos : equals - 1);
}

// Turns a typed alias into its label. With alias START for label 5, "call start" becomes "CALL P5"
// and "start" alone becomes "P5". Aliases are compared with the upper-cased input, and a text
// without a match stays trimmed and in upper case.
void CBooleanViewCore::ResolveLabelAlias(std::string& statement) const
{
    // Kept because the text is upper-cased before its mnemonic is known; other statements must get
    // their own spelling back.
    const std::string entered = statement;
    statement = platform::ToUpperAscii(TrimWhiteSpace(statement));
    const std::vector<PLabelAlias>* aliases = Aliases();
    const size_t blank = statement.find(' ');
    if (blank != std::string::npos) {
        const std::string mnemonic = statement.substr(0, blank);
        if (!IsLabelMnemonic(mnemonic)) {
            statement = entered;
            return;
        }
        const std::string operand(TrimWhiteSpace(std::string_view(statement).substr(blank + 1)));
        if (aliases == nullptr)
            return;
        for (const PLabelAlias& alias : *aliases) {
            if (!alias.strAlias.empty() && alias.strAlias == operand) {
                statement = mnemonic + " " + LabelText(alias);
                return;
            }
        }
        return;
    }
    if (std::find(kOperandLessMnemonics.begin(), kOperandLessMnemonics.end(), statement) !=
            kOperandLessMnemonics.end() ||
        aliases == nullptr)
        return;
    for (const PLabelAlias& alias : *aliases) {
        if (!alias.strAlias.empty() && alias.strAlias == statement) {
            statement = LabelText(alias);
            return;
        }
    }
}

// The reverse of ResolveLabelAlias, for display: "CALL P5" becomes "CALL START". Only the last
// word is compared, and the first alias of that label wins.
void CBooleanViewCore::ApplyLabelAlias(std::string& statement) const
{
    const std::vector<PLabelAlias>* aliases = Aliases();
    if (aliases == nullptr || aliases->empty())
        return;
    const size_t blank = statement.rfind(' ');
    const std::string last = blank == std::string::npos
                                 ? statement
                                 : std::string(TrimBlanks(std::string_view(statement).substr(blank + 1)));
    for (const PLabelAlias& alias : *aliases) {
        if (alias.strAlias.empty() || last != LabelText(alias))
            continue;
        statement = blank == std::string::npos ? alias.strAlias : statement.substr(0, blank + 1) + alias.strAlias;
        return;
    }
}
