// Replace: one element operand exchanged for another in the selected row,
// in every row of the unit on screen, or in every instruction-list and
// ladder unit of the project; the element comment follows on request.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "app/MainFrameState.h"
#include "document/FindRequests.h"
#include "document/QY700Doc.h"
#include "il/IlInstrDlgModel.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "platform/CodePage.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

bool IsValid(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser != nullptr && parser->IsValidStatement(statement);
}

int32_t StepsOf(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser != nullptr ? parser->GetStepCount(statement) : 0;
}

// The cells of a comparison or a box after its first.
bool IsInnerCell(int32_t kind)
{
    return kind == kCellCompareFirst || kind == kCellCompareSecond || kind == kCellBoxOperand || kind == kCellBoxLast;
}

// A box's first cell holds its mnemonic first; the other cells operands.
std::string ReplaceInCellText(const CLadderCell& cell, const std::string& find, const std::string& replace)
{
    if (cell.m_nKind == kCellBoxHead)
        return CLadderProgram::ReplaceInText(cell.m_strText, replace, find);
    return CLadderProgram::ReplaceInText("_ " + cell.m_strText, replace, find).substr(2);
}

std::string Canonical(const std::string& text)
{
    return CBooleanProgram::FormatStatement(platform::ToUpperAscii(TrimWhiteSpace(text)), kFormatOperand);
}

} // namespace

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

void CBooleanViewCore::CommentFollows(const std::string& find, const std::string& replace)
{
    if (CCommentStore* comments = GetCommentStore())
        comments->SetComment(replace, comments->GetComment(find));
}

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
    if (line + 1 < static_cast<int32_t>(unit->m_lines.size()) &&
        unit->m_lines[static_cast<size_t>(line + 1)].kind == kIlElementComment)
        unit->DeleteLines(line + 1, line + 1);
    const CCommentStore* comments = GetCommentStore();
    const std::string comment = comments != nullptr ? comments->GetComment(replace) : std::string();
    if (!comment.empty()) {
        g_strLineText = CBooleanProgram::FormatCommentLine(replace, comment);
        unit->InsertLine(line + 1, kIlElementComment);
    }
}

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
    const int32_t step = GetRowStep(row);
    const IlLine before = unit->m_lines.at(static_cast<size_t>(line));
    StoreReplacedLine(statement, replace, row, StepsOf(statement));
    RecordReplaceUndo(line, find, replace, {IlReplacedLine{line, before, unit->m_lines.at(static_cast<size_t>(line))}});
    RebuildCommentLines(line, 1);
    RefreshRows(row, step);
    SelectEditedRow(row, 0);
    ScrollRowToTop(row);
}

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
            if (GetRowKind(row) != kIlInstruction || IsMonitorRow(row) || !RowHasElement(row, find))
                continue;
            const std::string statement = BuildReplacedStatement(row, find, replace);
            if (!IsValid(statement))
                continue;
            changed.push_back(IlReplacedLine{ConvertUndoPosition(0, RowToLine(row)), {}, {}});
            statements.push_back(statement);
        }
        for (size_t k = 0; k < changed.size(); ++k) {
            IlReplacedLine& replaced = changed[k];
            const int32_t line = ConvertUndoPosition(1, replaced.position);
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
            replaced.position = line;
        }
    }
    RecordReplaceUndo(-1, find, replace, changed);
    RefreshRows(0, 0);
}

void CBooleanViewCore::ReplaceInOtherIlUnit(CBooleanProgram& unit, const std::string& find,
                                            const std::string& replace, bool follows)
{
    const CCommentStore* comments = GetCommentStore();
    for (int32_t line = static_cast<int32_t>(unit.m_lines.size()) - 1; line >= 0; --line) {
        int32_t at = line;
        if (unit.FindElement(find, 0, at) == 0)
            break;
        line = at;
        if (!unit.m_lines[static_cast<size_t>(line)].IsInstruction())
            continue;
        const std::string text = unit.ReplaceInLine(line, find, replace);
        if (!IsValid(text))
            continue;
        if (follows)
            CommentFollows(find, replace);
        m_frame.SetModified();
        IlLine& stored = unit.m_lines[static_cast<size_t>(line)];
        stored.text = text;
        // The new statement's own steps: the step addresses after it follow.
        stored.steps = StepsOf(text);
        stored.error = 0;
        int32_t last = line;
        while (last + 1 < static_cast<int32_t>(unit.m_lines.size()) &&
               unit.m_lines[static_cast<size_t>(last + 1)].kind == kIlElementComment)
            ++last;
        if (last > line)
            unit.DeleteLines(line + 1, last);
        std::vector<std::string> elements;
        unit.GetLineElements(line, elements);
        int32_t inserted = 0;
        for (const std::string& element : elements) {
            if (element.empty())
                break;
            const std::string comment = comments != nullptr ? comments->GetComment(element) : std::string();
            if (comment.empty())
                continue;
            g_strLineText = CBooleanProgram::FormatCommentLine(element, comment);
            unit.InsertLine(line + 1 + inserted++, kIlElementComment);
        }
    }
}

void CBooleanViewCore::ReplaceInLadderUnit(CLadderProgram& unit, const std::string& find,
                                           const std::string& replace, bool follows)
{
    const CCommentStore* comments = GetCommentStore();
    for (const auto& rung : unit.m_rungs) {
        if (!rung->IsCellRung())
            continue;
        for (const auto& element : rung->m_cells) {
            // An element's statement stands at its first cell.
            const std::string statement = unit.GetCellStatement(*rung, element);
            if (statement.empty() || CLadderProgram::CellMatchesText(find, statement) == 0)
                continue;
            if (!IsValid(CLadderProgram::ReplaceInText(statement, replace, find)))
                continue;
            if (follows)
                CommentFollows(find, replace);
            m_frame.SetModified();
            // The element's cells: its first and the operand cells after it.
            for (size_t k = static_cast<size_t>(&element - rung->m_cells.data()); k < rung->m_cells.size(); ++k) {
                CLadderCell& cell = rung->m_cells[k];
                if (&cell != &element && !IsInnerCell(cell.m_nKind))
                    break;
                if (CLadderProgram::CellMatchesText(find, cell.m_strText) == 0)
                    continue;
                cell.m_strText = ReplaceInCellText(cell, find, replace);
                rung->SetCellComment(cell, comments != nullptr ? comments->GetComment(replace) : std::string());
            }
            unit.UpdateRangesForRow(rung->m_nRow, 0);
        }
    }
    unit.PadNarrowRungs();
}

void CBooleanViewCore::ReplaceInProject(const std::string& find, const std::string& replace, bool follows)
{
    CQY700Doc* doc = m_frame.m_pDoc;
    if (doc == nullptr || CBooleanProgram::HasVariableOperand(replace) == 0)
        return;
    for (int32_t index = 0; index < static_cast<int32_t>(doc->m_programs.size()); ++index) {
        ProgramEntry& entry = doc->m_programs[static_cast<size_t>(index)];
        if (m_frame.IsProgramLocked(entry.pUnit.get()))
            continue;
        if (index == m_frame.m_nCurProgram && entry.nType == kEditorIl) {
            ReplaceInUnit(find, replace, follows);
            continue;
        }
        if (auto* il = dynamic_cast<CBooleanProgram*>(entry.pUnit.get()); il != nullptr && entry.nType == kEditorIl)
            ReplaceInOtherIlUnit(*il, find, replace, follows);
        else if (auto* ladder = dynamic_cast<CLadderProgram*>(entry.pUnit.get()); ladder != nullptr)
            ReplaceInLadderUnit(*ladder, find, replace, follows);
        // SFC units never change; FBD units join here once they have a replace.
    }
}
