// The comments of the instruction-list editor: element comments through
// the project's store, output comments behind output instructions, line
// comments before the statement that begins a rung, and showing or hiding
// the comment rows.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "il/IlCommentDlgModel.h"
#include "il/IlInstrDlgModel.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"

namespace {

// Stored comment texts carry a leading character that the dialog does not show. It is cut off here
// before editing.
std::string WithoutFirstCharacter(const std::string& text)
{
    return text.empty() ? text : text.substr(1);
}

} // namespace

// Commands that work on a comment row call this before they read the selected row, because showing
// the comments changes the row numbers.
void CBooleanViewCore::ShowCommentsFirst()
{
    if (!m_bShowComments)
        OnShowComments();
}

// Switches the comment rows on or off for this unit. Element comments are refreshed from the store
// only when they are about to be shown.
void CBooleanViewCore::OnShowComments()
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    const int32_t show = m_bShowComments ? 0 : 1;
    unit->m_bShowComments = show;
    if (show)
        unit->RefreshElementComments();
    // The selected line keeps its selection across the change of rows.
    const int32_t first = FirstSelectedRow();
    // The selection is turned into a line before the rows are rebuilt, since the same row number
    // can stand for another line afterwards. LineToRow below finds that line's new row.
    const int32_t line = first >= 0 ? RowToLine(first) : -1;
    RefreshRows(0, 0);
    m_bShowComments = show;
    if (line >= 0) {
        const int32_t row = LineToRow(line);
        std::fill(m_selected.begin(), m_selected.end(), uint8_t{0});
        // A line without a row in the new layout leaves the last row selected, so the view does
        // not end up without a selection.
        SelectRow(row >= 0 ? row : RowCount() - 1);
        SaveCurrentLine();
    }
    ScrollRowToTop(std::max(FirstSelectedRow(), 0));
}

// Switches this view first and then passes its new state to the document, so the document follows
// this view's flag instead of switching on its own.
void CBooleanViewCore::OnShowAllComments()
{
    OnShowComments();
    if (m_frame.m_pDoc != nullptr)
        m_frame.m_pDoc->ShowComments(m_bShowComments);
}

// On a statement it asks for a comment for each element in turn; on an element comment it edits
// that one element. The store is changed first, then the lines of every statement that uses the
// element.
void CBooleanViewCore::OnElementComment()
{
    ShowCommentsFirst();
    CBooleanProgram* unit = GetIlUnit();
    CCommentStore* comments = GetCommentStore();
    const int32_t row = FirstSelectedRow();
    if (unit == nullptr || comments == nullptr || row < 0)
        return;
    const int32_t kind = GetRowKind(row);
    const int32_t line = RowToLine(row);
    if (kind == kIlInstruction) {
        std::vector<std::string> elements;
        unit->GetLineElements(line, elements);
        for (const std::string& element : elements) {
            if (element.empty())
                break;
            if (element[0] == 'I')
                continue;
            CIlCommentDlgModel model(CIlCommentDlgModel::Kind::Element);
            model.m_strTitle = CBooleanProgram::FormatCommentTitle(element);
            const std::string before = comments->GetComment(element);
            model.m_strComment = before;
            // Cancelling or leaving the text empty skips this element only, and the dialog for the
            // next one still comes up. A comment therefore cannot be removed from a statement row,
            // only from the comment's own row.
            if (!RunCommentDialog(model) || model.m_strComment.empty())
                continue;
            comments->SetComment(element, model.m_strComment);
            // A comment that existed before already has its lines, so they are rewritten. Without
            // one there are no lines yet, and they have to be inserted.
            if (!before.empty())
                UpdateElementCommentLines(element, model.m_strComment);
            else
                AddElementCommentLines(element, model.m_strComment);
        }
        return;
    }
    if (kind == kIlElementComment) {
        const std::string element = GetCommentLineElement(unit->m_lines.at(static_cast<size_t>(line)).text);
        CIlCommentDlgModel model(CIlCommentDlgModel::Kind::Element);
        model.m_strTitle = CBooleanProgram::FormatCommentTitle(element);
        model.m_strComment = comments->GetComment(element);
        if (!RunCommentDialog(model))
            return;
        // An empty text is accepted here: UpdateElementCommentLines then deletes the element's
        // lines throughout the unit.
        comments->SetComment(element, model.m_strComment);
        UpdateElementCommentLines(element, model.m_strComment);
        return;
    }
    ShowErrorText(kIlErrNotApplicable);
}

// The new comment takes the given index and pushes the line there down. Recording the undo is left
// to the caller, which needs the result to know whether the dialog was confirmed.
bool CBooleanViewCore::AddOutputComment(int32_t line)
{
    CBooleanProgram* unit = GetIlUnit();
    CIlCommentDlgModel model(CIlCommentDlgModel::Kind::Output);
    if (unit == nullptr || !RunCommentDialog(model))
        return false;
    g_strLineText = CBooleanProgram::FormatStatement(model.m_strComment, kFormatOutputComment);
    unit->InsertLine(line, kIlOutputComment);
    ShowOutputCommentRow(LineToRow(line), 1);
    return true;
}

// Copies the old line to m_savedLine before changing its text, as EditInstruction does before a
// replacement. It returns false on cancel, so EditOutputCommentRecorded records nothing then.
bool CBooleanViewCore::EditOutputComment(int32_t line)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr || line < 0 || line >= static_cast<int32_t>(unit->m_lines.size()))
        return false;
    IlLine& comment = unit->m_lines[static_cast<size_t>(line)];
    m_savedLine = comment;
    CIlCommentDlgModel model(CIlCommentDlgModel::Kind::Output);
    model.m_strComment = WithoutFirstCharacter(comment.text);
    if (!RunCommentDialog(model))
        return false;
    m_frame.SetModified();
    comment.text = CBooleanProgram::FormatStatement(model.m_strComment, kFormatOutputComment);
    ShowOutputCommentRow(LineToRow(line), 0);
    return true;
}

void CBooleanViewCore::OnOutputComment()
{
    ShowCommentsFirst();
    CBooleanProgram* unit = GetIlUnit();
    const int32_t row = FirstSelectedRow();
    if (unit == nullptr || row < 0)
        return;
    const int32_t kind = GetRowKind(row);
    const int32_t line = RowToLine(row);
    if (kind == kIlInstruction) {
        const std::string mnemonic = CBooleanProgram::GetMnemonic(unit->m_lines.at(static_cast<size_t>(line)).text);
        if (IsOutputInstruction(mnemonic) == 0) {
            ShowErrorText(kIlErrNotOutput);
            return;
        }
        // A statement has at most one output comment through this command: if FindNextLine reports
        // one, it is edited, otherwise a new one is inserted at the index it returned.
        int32_t isOutputComment = 0;
        const int32_t next = unit->FindNextLine(line, isOutputComment);
        if (isOutputComment != 0) {
            EditOutputCommentRecorded(next);
        } else if (AddOutputComment(next)) {
            RecordUndo(0, next, IlLines{unit->m_lines.at(static_cast<size_t>(next))}, 0);
        }
        return;
    }
    if (kind == kIlOutputComment) {
        EditOutputCommentRecorded(line);
        return;
    }
    ShowErrorText(kIlErrNotApplicable);
}

void CBooleanViewCore::EditOutputCommentRecorded(int32_t line)
{
    // EditInstruction sets this flag when a replacement also took away an output comment. It is
    // cleared here so that this edit is not recorded with an older removal still marked.
    m_bOutputCommentRemoved = 0;
    if (EditOutputComment(line))
        RecordUndo(4, line, IlLines{GetIlUnit()->m_lines.at(static_cast<size_t>(line))}, 1);
}

// Rebuilds the rung map on each call, so the answer fits the lines as they are now, and compares
// the row's line with the first line of each rung. The end row is never a rung start.
int32_t CBooleanViewCore::IsRungStart(int32_t row)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr || GetRowKind(row) == kIlEndRow)
        return 0;
    const int32_t line = RowToLine(row);
    unit->BuildRungMap();
    for (const auto& [first, last] : unit->m_rungMap) {
        if (first == line)
            return 1;
    }
    return 0;
}

void CBooleanViewCore::OnLineComment()
{
    ShowCommentsFirst();
    CBooleanProgram* unit = GetIlUnit();
    const int32_t row = FirstSelectedRow();
    if (unit == nullptr || row < 0)
        return;
    int32_t statementRow = row;
    while (statementRow > 0 && (GetRowKind(statementRow) == kIlElementComment ||
                                GetRowKind(statementRow) == kIlOutputComment))
        --statementRow;
    if (GetRowKind(statementRow) != kIlInstruction || IsRungStart(row) == 0) {
        ShowErrorText(kIlErrNotApplicable);
        return;
    }
    CIlCommentDlgModel model(CIlCommentDlgModel::Kind::Line);
    if (!RunCommentDialog(model))
        return;
    // The comment is inserted at the statement's own index and so stands above it. A refused
    // insert returns before anything is recorded or shown.
    g_strLineText = CBooleanProgram::WrapLineComment("*" + model.m_strComment);
    const int32_t line = RowToLine(statementRow);
    if (unit->InsertLine(line, kIlLineComment) == 0)
        return;
    RecordUndo(0, line, IlLines{unit->m_lines.at(static_cast<size_t>(line))}, 0);
    ShowLineCommentRows(statementRow, 1);
}

// Opens the dialog that fits the kind of comment in the row. For element comments, and for a line
// comment that was emptied, the work is done by commands that read the selection, so the row
// passed in must be the selected one.
void CBooleanViewCore::EditCommentRow(int32_t row, const std::string& /*initialText*/)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    const int32_t kind = GetRowKind(row);
    const int32_t line = RowToLine(row);
    if (kind == kIlElementComment) {
        OnElementComment();
        return;
    }
    if (kind == kIlOutputComment) {
        // The row's own edit is an edit like the command's: it can be undone.
        EditOutputCommentRecorded(line);
        return;
    }
    if (kind != kIlLineComment)
        return;
    IlLine& comment = unit->m_lines.at(static_cast<size_t>(line));
    m_savedLine = comment;
    CIlCommentDlgModel model(CIlCommentDlgModel::Kind::Line);
    model.m_strComment = WithoutFirstCharacter(comment.text);
    if (!RunCommentDialog(model))
        return;
    // An emptied line comment is handled as a delete. OnDeleteLines records its own undo action,
    // so the replacement below must not be recorded as well.
    if (model.m_strComment.empty()) {
        OnDeleteLines();
        return;
    }
    m_frame.SetModified();
    comment.text = CBooleanProgram::FormatStatement(model.m_strComment, kFormatLineComment);
    m_bOutputCommentRemoved = 0;
    RecordUndo(4, line, IlLines{comment}, 1);
    ShowLineCommentRows(LineToRow(line), 0);
}
