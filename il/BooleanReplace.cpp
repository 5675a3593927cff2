// Replace: one element operand exchanged for another in the selected row,
// in every row of the unit on screen, or in every instruction-list, ladder
// and FBD unit of the project; the element comment follows on request.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "app/MainFrameState.h"
#include "document/FindRequests.h"
#include "document/QY700Doc.h"
#include "document/UnitOperations.h"
#include "il/IlInstrDlgModel.h"
#include "platform/CodePage.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

// Without a parser no statement counts as valid, so nothing is replaced.
bool IsValid(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser != nullptr && parser->IsValidStatement(statement);
}

// Callers ask after IsValid has accepted the statement, so the 0 for a missing parser doesn't
// reach a stored line.
int32_t StepsOf(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser != nullptr ? parser->GetStepCount(statement) : 0;
}

// Cells and tokens are compared by plain equality, so what the user typed must first get upper
// case and the operand format of a statement.
std::string Canonical(const std::string& text)
{
    return CBooleanProgram::FormatStatement(platform::ToUpperAscii(TrimWhiteSpace(text)), kFormatOperand);
}

} // namespace

// Looks through the operand cells, leaving out the step and the mnemonic, and compares whole
// tokens: a token X10 is no match for X1.
bool CBooleanViewCore::RowHasElement(int32_t row, const std::string& element) const
{
    for (int32_t column = kIlOperand1Column; column < kIlColumns; ++column) {
        std::vector<std::string> tokens;
        CMainFrameState::TokenizeStatement(CellText(row, column), tokens);
        if (std::find(tokens.begin(), tokens.end(), element) != tokens.end())
            return true;
    }
    return false;
}

// Joins the row's cells into a statement again, with every cell equal to the searched operand
// exchanged. "LD" and "X0" with X0 replaced by X1 give "LD X1 ", and the last blank is then cut
// off. Nothing is stored here, so the caller can test the result first.
std::string CBooleanViewCore::BuildReplacedStatement(int32_t row, const std::string& find,
                                                     const std::string& replace) const
{
    std::string statement;
    for (int32_t column = kIlInstructionColumn; column < kIlColumns; ++column) {
        const std::string& cell = CellText(row, column);
        if (cell.empty())
            continue;
        statement += (cell == find ? replace : cell) + " ";
    }
    if (!statement.empty())
        statement.pop_back();
    // A label shown by its alias is stored as the label.
    ResolveLabelAlias(statement);
    return statement;
}

// The comment is copied, not moved: the old element keeps its own, and whatever comment the new
// element had is overwritten.
void CBooleanViewCore::CommentFollows(const std::string& find, const std::string& replace)
{
    if (CCommentStore* comments = GetCommentStore())
        comments->SetComment(replace, comments->GetComment(find));
}

// Writes the new statement into the unit and renews the element comment line below it. The caller
// must have checked the statement. If the comment is to follow, CommentFollows has to run before,
// since the comment of the new element is looked up here.
void CBooleanViewCore::StoreReplacedLine(const std::string& statement, const std::string& replace, int32_t row,
                                         int32_t steps)
{
    CBooleanProgram* unit = GetIlUnit();
    const int32_t line = RowToLine(row);
    if (unit == nullptr || line < 0 || line >= static_cast<int32_t>(unit->m_lines.size()))
        return;
    m_frame.SetModified();
    IlLine& stored = unit->m_lines[static_cast<size_t>(line)];
    stored.text = statement;
    stored.steps = steps;
    stored.error = 0;
    // The comment line directly below described the old operand. Deleting and inserting lines may
    // shift them, so the reference taken above is not used from here on.
    if (line + 1 < static_cast<int32_t>(unit->m_lines.size()) &&
        unit->m_lines[static_cast<size_t>(line + 1)].kind == kIlElementComment)
        unit->DeleteLines(line + 1, line + 1);
    const CCommentStore* comments = GetCommentStore();
    const std::string comment = comments != nullptr ? comments->GetComment(replace) : std::string();
    if (!comment.empty()) {
        // InsertLine gets no text as an argument; the text is handed over in the global
        // g_strLineText, which must be set just before the call.
        g_strLineText = CBooleanProgram::FormatCommentLine(replace, comment);
        unit->InsertLine(line + 1, kIlElementComment);
    }
}

// The mode holds a scope and one flag for the comment; the flag is taken out before the scope is
// compared. For a single row, three checks come first, each with its own message, and neither the
// unit nor the comments change until they have passed.
void CBooleanViewCore::OnReplace(const ReplaceRequest& request, int32_t mode)
{
    const std::string find = Canonical(request.strFind);
    const std::string replace = Canonical(request.strReplace);
    const bool follows = (mode & kReplaceMovesComment) != 0;
    const int32_t scope = mode & ~kReplaceMovesComment;
    if (scope == kReplaceInProject) {
        ReplaceInProject(find, replace, follows);
        return;
    }
    if (scope == kReplaceInProgram) {
        ReplaceInUnit(find, replace, follows);
        return;
    }
    CBooleanProgram* unit = GetIlUnit();
    const int32_t row = FirstSelectedRow();
    if (unit == nullptr || row < 0)
        return;
    if (!RowHasElement(row, find)) {
        ShowErrorText(kIlErrConstantOnly);
        return;
    }
    if (CBooleanProgram::HasVariableOperand(replace) == 0) {
        ShowErrorText(kIlErrReplaceNoElement);
        return;
    }
    const std::string statement = BuildReplacedStatement(row, find, replace);
    if (!IsValid(statement)) {
        ShowErrorText(kIlErrReplaceInvalid);
        return;
    }
    if (follows)
        CommentFollows(find, replace);
    const int32_t line = RowToLine(row);
    // Line, step and the old content are read before the change. The step is the number at which
    // RefreshRows goes on counting from this row.
    const int32_t step = GetRowStep(row);
    const IlLine before = unit->m_lines.at(static_cast<size_t>(line));
    StoreReplacedLine(statement, replace, row, StepsOf(statement));
    RecordReplaceUndo(line, find, replace, {IlReplacedLine{line, before, unit->m_lines.at(static_cast<size_t>(line))}});
    RebuildCommentLines(line, 1);
    RefreshRows(row, step);
    SelectEditedRow(row, 0);
    ScrollRowToTop(row);
}

// Works in two passes: first the new statements are built and checked from the untouched rows,
// then they are written to the lines. The view's rows are rebuilt once at the end.
void CBooleanViewCore::ReplaceInUnit(const std::string& find, const std::string& replace, bool follows)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    std::vector<IlReplacedLine> changed;
    if (CBooleanProgram::HasVariableOperand(replace) != 0) {
        // Each statement is read from its own row as the rows stood before
        // the first change; the lines move as comment lines come and go.
        std::vector<std::string> statements;
        for (int32_t row = 0; row < RowCount(); ++row) {
            // Monitor rows have no line of their own and would be taken for the statement of a
            // neighbouring row.
            if (GetRowKind(row) != kIlInstruction || IsMonitorRow(row) || !RowHasElement(row, find))
                continue;
            const std::string statement = BuildReplacedStatement(row, find, replace);
            // A row whose new statement would be invalid keeps its old one, without a message, and
            // the others go on.
            if (!IsValid(statement))
                continue;
            // The position is stored in converted form and turned back into a line right before
            // the write, because the line numbers shift in between. Entry k here belongs to entry
            // k of the statements.
            changed.push_back(IlReplacedLine{ConvertUndoPosition(0, RowToLine(row)), {}, {}});
            statements.push_back(statement);
        }
        for (size_t k = 0; k < changed.size(); ++k) {
            IlReplacedLine& replaced = changed[k];
            const int32_t line = ConvertUndoPosition(1, replaced.position);
            // The copy for undo must be taken before the line is overwritten.
            replaced.before = unit->m_lines.at(static_cast<size_t>(line));
            if (follows)
                CommentFollows(find, replace);
            m_frame.SetModified();
            IlLine& stored = unit->m_lines.at(static_cast<size_t>(line));
            stored.text = statements[k];
            stored.steps = StepsOf(statements[k]);
            stored.error = 0;
            RebuildCommentLines(line, 1);
            replaced.after = unit->m_lines.at(static_cast<size_t>(line));
            // From here the position is a plain line index, the same as in the record of a
            // single-row replace.
            replaced.position = line;
        }
    }
    RecordReplaceUndo(-1, find, replace, changed);
    // The new statements may have other step counts, which moves the steps of the rows behind
    // them, so the list is rebuilt from row 0 and step 0.
    RefreshRows(0, 0);
}

// Without a document or a variable operand in the replacement it returns without a message. The
// callback takes over the program on screen if it is an instruction list and reports true; for the
// other programs it reports false.
void CBooleanViewCore::ReplaceInProject(const std::string& find, const std::string& replace, bool follows)
{
    if (m_frame.m_pDoc == nullptr || CBooleanProgram::HasVariableOperand(replace) == 0)
        return;
    // The unit on screen is replaced row by row, with its undo step.
    ReplaceInPrograms(m_frame, UnitReplace{find, replace, follows, GetCommentStore()},
                      [&](int32_t index, const ProgramEntry& entry) {
                          if (index != m_frame.m_nCurProgram || entry.nType != kEditorIl)
                              return false;
                          ReplaceInUnit(find, replace, follows);
                          return true;
                      });
}
