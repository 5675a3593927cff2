// Statement entry through the instruction dialog and the line commands:
// insert, delete, copy, cut and paste. Each records its undo action,
// rebuilds the rows it changed and moves the selection.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "il/IlInstrDlgModel.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/InstructionTables.h"
#include "program/ResourceTexts.h"
#include "program/TextClipboard.h"

#include <algorithm>

namespace {

// Append inserts a new statement at the row; replace overwrites the one already there.
enum : int32_t { kModeAppend = 0, kModeReplace = 1 };

// Ladder symbol kinds of the instructions that end a rung.
constexpr int32_t kOutputSymbols[] = {11, 12, 13, 16};

// Lets only a text starting with an ASCII letter into the dialog when a line is appended. With
// anything else, such as a digit, the dialog opens empty.
bool StartsWithLetter(const std::string& text)
{
    if (text.empty())
        return false;
    const char c = text[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

// Takes codes of the Boolean error list, while ShowMessageId takes string resource ids; the two
// are not interchangeable. Without prompts nothing is shown, and without resource texts the
// message is empty.
void CBooleanViewCore::ShowErrorText(int32_t code)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    if (IUserPrompts* prompts = m_frame.GetPrompts())
        prompts->ShowMessage(texts != nullptr ? texts->FindBooleanErrStr(code) : std::string());
}

void CBooleanViewCore::ShowMessageId(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    if (IUserPrompts* prompts = m_frame.GetPrompts())
        prompts->ShowMessage(texts != nullptr ? texts->LoadString(id) : std::string());
}

// The ladder symbol of the mnemonic decides, not its name, so kOutputSymbols is the one place that
// defines what counts as an output here.
int32_t CBooleanViewCore::IsOutputInstruction(const std::string& mnemonic)
{
    const int32_t symbol = GetLadderSymbol(mnemonic);
    return std::find(std::begin(kOutputSymbols), std::end(kOutputSymbols), symbol) != std::end(kOutputSymbols) ? 1
                                                                                                              : 0;
}

// Returns the line of the output comment that would no longer fit if the statement became this
// mnemonic, or -1 if there is none or it may stay. It reads the old mnemonic from the line, so it
// must run before the line is replaced.
int32_t CBooleanViewCore::FindRemovedOutputComment(const std::string& mnemonic, int32_t line) const
{
    const CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr || line < 0 || line >= static_cast<int32_t>(unit->m_lines.size()))
        return -1;
    int32_t isOutputComment = 0;
    const int32_t next = unit->FindNextLine(line, isOutputComment);
    if (isOutputComment == 0)
        return -1;
    // The comment describes the output the line had: it stays with an output
    // of the same kind (a coil for a coil, a box for a box).
    const std::string before = CBooleanProgram::GetMnemonic(unit->m_lines[static_cast<size_t>(line)].text);
    // Going from symbol 11 to another instruction with symbol 11 keeps the comment. Going from 11
    // to 12 gives it up although both are outputs.
    const bool keeps = IsOutputInstruction(mnemonic) != 0 && GetLadderSymbol(mnemonic) == GetLadderSymbol(before);
    return keeps ? -1 : next;
}

void CBooleanViewCore::RemoveOutputComment(const std::string& mnemonic, int32_t line)
{
    const int32_t comment = FindRemovedOutputComment(mnemonic, line);
    if (comment >= 0)
        GetIlUnit()->DeleteLines(comment, comment);
}

// Runs the instruction dialog until a statement is accepted or the user cancels, then inserts or
// replaces the line, records it, rebuilds its element comments and refreshes the rows. Cancelling
// leaves the program as it was.
void CBooleanViewCore::EditInstruction(int32_t mode, int32_t row, int32_t step, const std::string& initialText)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    int32_t line = RowToLine(row);
    std::string text;
    if (mode == kModeReplace) {
        if (line < 0 || line >= static_cast<int32_t>(unit->m_lines.size()))
            return;
        // The old line is copied before anything changes, because the replacement below records
        // only the new one.
        m_savedLine = unit->m_lines[static_cast<size_t>(line)];
        text = initialText;
        if (text.empty()) {
            text = m_savedLine.text;
            ApplyLabelAlias(text);
        }
    } else if (StartsWithLetter(initialText)) {
        text = initialText;
    }
    // A refused statement brings the dialog back with what was typed.
    std::string statement;
    for (;;) {
        CIlInstrDlgModel model;
        model.m_strStatement = text;
        if (!RunInstrDialog(model))
            return;
        // The alias is resolved inside the evaluation, so what is checked is the label itself.
        // Zero means accepted; any other value is an error code for ShowErrorText.
        const int32_t error = model.Evaluate([this](std::string& s) { ResolveLabelAlias(s); });
        if (error == 0) {
            statement = model.m_strResult;
            break;
        }
        ShowErrorText(error);
        text = model.m_strEntered;
    }
    const std::string mnemonic = platform::ToUpperAscii(CBooleanProgram::GetMnemonic(statement));
    if (mode == kModeAppend) {
        g_strLineText = statement;
        line = RowToLine(row);
        if (unit->InsertLine(line, kIlInstruction) == 0) {
            ShowErrorText(kIlErrRefusedLine);
            return;
        }
        // Copied before the comment lines are inserted, so the undo action holds the statement
        // alone. Mode 0 is enough after it, as a new line has no comments of its own to delete.
        const IlLines added{unit->m_lines.at(static_cast<size_t>(line))};
        RebuildCommentLines(line, 0);
        RecordUndo(0, line, added, 0);
    } else {
        if (m_bInsertMode) {
            // The statement goes into a NOP line put in before the selected one.
            OnInsertLine();
            // OnInsertLine has just put a NOP at this index, so the line being replaced is now
            // that NOP and no longer the one saved above. The insertion records its own undo
            // action ahead of the replacement.
            m_savedLine = unit->m_lines.at(static_cast<size_t>(line));
        }
        // The order from here on matters. The output comment is judged while the old mnemonic is
        // still in the line and saved before it is deleted, and ReplaceLine has to use
        // g_strLineText before RebuildCommentLines overwrites it.
        g_strLineText = statement;
        const int32_t removed = FindRemovedOutputComment(mnemonic, line);
        m_bOutputCommentRemoved = 0;
        if (removed >= 0) {
            m_savedOutputComment = unit->m_lines.at(static_cast<size_t>(removed));
            RemoveOutputComment(mnemonic, line);
            m_bOutputCommentRemoved = 1;
        }
        unit->ReplaceLine(line);
        RecordUndo(4, line, IlLines{unit->m_lines.at(static_cast<size_t>(line))}, 1);
        RebuildCommentLines(line, 1);
    }
    RefreshRows(row, step);
    SelectEditedRow(row, 1);
    RecomputeHasErrors();
}

void CBooleanViewCore::OnInsertLine()
{
    CBooleanProgram* unit = GetIlUnit();
    const int32_t row = GetInsertRow();
    if (unit == nullptr || row == -1)
        return;
    // The step number is read before the insertion, while the row still belongs to the old line.
    // RefreshRows gets it together with the row.
    const int32_t step = GetRowStep(row);
    const int32_t line = RowToLine(row);
    unit->InsertLine(line, kInsertNop);
    RecordUndo(0, line, IlLines{unit->m_lines.at(static_cast<size_t>(line))}, 0);
    RefreshRows(row, step);
    SelectEditedRow(row, 1);
}

// A line comment can cover several rows. Going from row to line and back gives the row where it
// begins, so a rebuild does not start in its middle.
int32_t CBooleanViewCore::LineCommentFirstRow(int32_t row) const
{
    if (!m_bShowComments || GetRowKind(row) != kIlLineComment)
        return row;
    const int32_t first = LineToRow(RowToLine(row));
    return first >= 0 ? first : row;
}

// Turns the selection into an inclusive range of lines, after widening it to whole statements. The
// widening changes the selection itself, so callers read FirstSelectedRow again afterwards. The
// two results may be used only when it returns true.
bool CBooleanViewCore::StatementRange(int32_t& firstLine, int32_t& lastLine)
{
    const CBooleanProgram* unit = GetIlUnit();
    ExtendSelectionToStatements();
    const int32_t firstRow = FirstSelectedRow();
    if (unit == nullptr || firstRow < 0)
        return false;
    const int32_t lastRow = LastSelectedRow();
    if (m_bShowComments) {
        firstLine = RowToLine(firstRow);
        lastLine = RowToLine(lastRow);
    } else {
        int32_t rows = 0;
        for (int32_t row : SelectedRows())
            rows += IsMonitorRow(row) ? 0 : 1;
        firstLine = firstRow - MonitorRowsBefore(firstRow);
        const int32_t count = unit->GetLineRange(firstLine, rows);
        lastLine = firstLine + count - 1;
    }
    return firstLine >= 0 && firstLine <= lastLine && lastLine < static_cast<int32_t>(unit->m_lines.size());
}

void CBooleanViewCore::OnDeleteLines()
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    const int32_t selected = FirstSelectedRow();
    // An output comment selected alone is deleted alone. StatementRange would first widen the
    // selection to a statement, so this case has to come before it.
    if (SelectedCount() == 1 && GetRowKind(selected) == kIlOutputComment) {
        const int32_t line = RowToLine(selected);
        RecordUndo(1, line, IlLines{unit->m_lines.at(static_cast<size_t>(line))}, 0);
        unit->DeleteLines(line, line);
        ShowOutputCommentRow(selected, 2);
        return;
    }
    int32_t first = 0;
    int32_t last = 0;
    if (!StatementRange(first, last)) {
        ShowErrorText(kIlErrNothingSelected);
        return;
    }
    const int32_t rebuildRow = LineCommentFirstRow(FirstSelectedRow());
    // The lines are copied while they still exist; the added one turns the inclusive last line
    // into an end iterator.
    const IlLines removed(unit->m_lines.begin() + first, unit->m_lines.begin() + last + 1);
    RecordUndo(1, first, removed, 0);
    const int32_t step = GetRowStep(rebuildRow);
    unit->DeleteLines(first, last);
    RefreshRows(rebuildRow, step);
    SelectEditedRow(rebuildRow, 2);
}

// Fills the unit's copy buffer and, if there is one, the clipboard. A locked program is refused
// without a message, and OnCut stops as well when this returns false.
bool CBooleanViewCore::CopySelection(int32_t& first, int32_t& last)
{
    CBooleanProgram* unit = GetIlUnit();
    if (m_frame.IsProgramLocked(unit))
        return false;
    if (unit == nullptr || !StatementRange(first, last)) {
        ShowErrorText(kIlErrNothingSelected);
        return false;
    }
    unit->CopyLines(first, last);
    if (m_pClipboard != nullptr)
        unit->CopyLinesToClipboard(first, last, *m_pClipboard);
    return true;
}

void CBooleanViewCore::OnCopy()
{
    int32_t first = 0;
    int32_t last = 0;
    CopySelection(first, last);
}

void CBooleanViewCore::OnCut()
{
    int32_t first = 0;
    int32_t last = 0;
    if (!CopySelection(first, last))
        return;
    CBooleanProgram* unit = GetIlUnit();
    // The copy buffer was filled by CopySelection just now and holds exactly the lines about to be
    // deleted, so it serves as the undo content.
    RecordUndo(2, first, unit->m_copyBuffer, 0);
    const int32_t row = LineCommentFirstRow(FirstSelectedRow());
    const int32_t step = GetRowStep(row);
    unit->DeleteLines(first, last);
    RefreshRows(row, step);
    SelectEditedRow(row, 2);
}

void CBooleanViewCore::OnPaste()
{
    CBooleanProgram* unit = GetIlUnit();
    const int32_t row = GetInsertRow();
    if (unit == nullptr || row == -1)
        return;
    const int32_t step = GetRowStep(row);
    const int32_t line = RowToLine(row);
    const int32_t taken = m_pClipboard != nullptr ? unit->PasteFromClipboard(*m_pClipboard) : 0;
    unit->PasteLines(line);
    // An empty buffer adds no lines, so no undo action is recorded for it.
    if (!unit->m_copyBuffer.empty())
        RecordUndo(3, line, unit->m_copyBuffer, 0);
    RefreshRows(row, step);
    SelectEditedRow(row, 1);
    if (taken == 0)
        ShowMessageId(kMsgIlPasteFailed);
}
