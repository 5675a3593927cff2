// The instruction-list view's rows: their rebuild from the unit's lines,
// the mappings between lines and rows, the comment rows changed in place,
// the selection and the current line.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "platform/Numbers.h"
#include "program/BooleanProgram.h"
#include "program/IlUndoAction.h"
#include "program/ResourceTexts.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <charconv>

namespace {

// CellText returns a reference, so the empty text for a cell outside the grid has to outlive the
// call.
const std::string kNoText;

std::string StepText(int32_t step)
{
    return std::to_string(step);
}

// Digits only: a sign, a blank or an empty text makes it no number.
bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Doesn't throw: text that starts with no number, or a number too large for the type, leaves 0.
int32_t NumberOf(const std::string& text)
{
    int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

CBooleanViewCore::CBooleanViewCore(CMainFrameCore& frame) : m_frame(frame)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    m_frame.SetStatusText(6, texts != nullptr ? texts->LoadString(kStrIlOverwrite) : std::string());
}

CBooleanViewCore::~CBooleanViewCore() = default;

// The unit gets the document's comment store on each call, so code that needs the unit should
// fetch it here and not from the document. Null without a document or when the current program is
// no instruction list.
CBooleanProgram* CBooleanViewCore::GetIlUnit() const
{
    CQY700Doc* doc = m_frame.m_pDoc;
    CBooleanProgram* unit = doc != nullptr ? doc->GetCurrentIlProgram() : nullptr;
    if (unit != nullptr)
        unit->m_pComments = doc->GetCommentStore();
    return unit;
}

CCommentStore* CBooleanViewCore::GetCommentStore() const
{
    return m_frame.m_pDoc != nullptr ? m_frame.m_pDoc->GetCommentStore() : nullptr;
}

const std::vector<PLabelAlias>* CBooleanViewCore::Aliases() const
{
    return m_frame.m_pDoc != nullptr ? &m_frame.m_pDoc->m_aliases : nullptr;
}

// The reference points into m_rows and holds only until rows are inserted, deleted or rebuilt;
// keep a copy across such a change.
const std::string& CBooleanViewCore::CellText(int32_t row, int32_t column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= kIlColumns)
        return kNoText;
    return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].text;
}

// --- the rebuild ------------------------------------------------------------------

bool CBooleanViewCore::IsEditEnabledForUnit(const CBooleanProgram* unit) const
{
    return unit != nullptr && !m_frame.IsProgramLocked(unit);
}

// A locked program shows one row with a notice, and none of its text enters the cells. The
// selection is cut to one entry to match.
void CBooleanViewCore::ShowLockedRow()
{
    IlRow row;
    row.cells[kIlStepColumn] = {"0", kIlBlack, kIlWhite};
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    row.cells[kIlInstructionColumn] = {texts != nullptr ? texts->LoadString(kStrIlLocked) : std::string(),
                                       kIlErrorRed, kIlWhite};
    m_rows.assign(1, row);
    m_selected.assign(1, 0);
}

// The text and the comment colour go into one cell, and its column tells the kind of comment.
// Printing relies on this.
IlRow CBooleanViewCore::CommentRow(int32_t column, const std::string& text) const
{
    IlRow row;
    row.cells[static_cast<size_t>(column)] = {text, kIlCommentColor, kIlWhite};
    return row;
}

IlRow CBooleanViewCore::InstructionRow(int32_t step)
{
    IlRow row;
    row.cells[kIlStepColumn].text = StepText(step);
    for (int32_t c = kIlInstructionColumn; c < kIlColumns; ++c)
        row.cells[static_cast<size_t>(c)] = {{}, kIlBlack, kIlWhite};
    return row;
}

// Adds the rows of one line at the end of the list. A line comment may give several rows, the
// other kinds give one. The step moves on for statements alone, so comment lines leave the
// numbering as it is.
void CBooleanViewCore::AppendLineRows(const IlLine& line, int32_t& step)
{
    switch (line.kind) {
    case kIlInstruction: {
        m_rows.push_back(InstructionRow(step));
        std::string text = line.text;
        // The alias is put into a copy; the unit's line keeps the label itself.
        ApplyLabelAlias(text);
        FillStatementCells(text, RowCount() - 1, line.error);
        // The row has already shown the step its statement starts at; the sum is for the statement
        // after it.
        step = AddSteps(step, line.steps);
        break;
    }
    case kIlElementComment:
        m_rows.push_back(CommentRow(kIlOperand1Column, line.text));
        break;
    case kIlOutputComment:
        m_rows.push_back(CommentRow(kIlInstructionColumn, line.text));
        break;
    case kIlLineComment:
        for (const std::string& piece : CBooleanProgram::LineCommentRows(line.text))
            m_rows.push_back(CommentRow(kIlStepColumn, piece));
        break;
    default:
        m_rows.push_back(IlRow{});
        break;
    }
}

// Cuts the list at the given row and adds the end row with the step that follows the last
// statement. After a rebuild the list therefore has at least this one row.
void CBooleanViewCore::EndRow(int32_t at, int32_t step)
{
    m_rows.resize(static_cast<size_t>(std::max(at, 0)));
    IlRow end;
    end.cells[kIlStepColumn].text = StepText(step);
    m_rows.push_back(std::move(end));
}

// Rebuilds the rows from the given row to the end; the rows above stay. firstStep must be the step
// number at that row, as counting goes on from it. A negative row leaves just the end row, and a
// call with 0 and 0 rebuilds the whole list. A locked unit ends early with its single notice row.
void CBooleanViewCore::RefreshRows(int32_t row, int32_t firstStep)
{
    CBooleanProgram* unit = GetIlUnit();
    m_frame.m_bEditEnabled = IsEditEnabledForUnit(unit) ? 1 : 0;
    if (m_frame.IsProgramLocked(unit)) {
        ShowLockedRow();
        RowsChanged(-1);
        SelectionChanged();
        return;
    }
    m_bShowComments = unit != nullptr ? unit->m_bShowComments : 0;
    const IlLines empty;
    const IlLines& lines = unit != nullptr ? unit->m_lines : empty;
    int32_t step = firstStep;
    int32_t next = 0;
    // After an edit the row may lie past the end of the list; it is then taken as the end.
    int32_t from = std::clamp(row, 0, RowCount());
    if (row >= 0) {
        // Must be read while the old rows still stand, because RowToLine subtracts the monitor
        // rows it counts in them.
        const int32_t firstLine = from == 0 ? 0 : RowToLine(from);
        if (m_bShowComments) {
            // A line comment is rebuilt whole, from its first row.
            const int32_t lineRow = LineToRow(firstLine);
            if (lineRow >= 0 && lineRow < from)
                from = lineRow;
            m_rows.resize(static_cast<size_t>(from));
        } else {
            // With 30 statements the limit is 40 rows.
            const auto instructions = std::count_if(lines.begin(), lines.end(),
                                                    [](const IlLine& l) { return l.IsInstruction(); });
            // A list far longer than the statements is cleared rather than reused.
            if (from == 0 && RowCount() > static_cast<int32_t>((4 * instructions) / 3))
                m_rows.clear();
            m_rows.resize(static_cast<size_t>(from));
        }
        // While comments are hidden, their lines are passed over and make no rows.
        for (size_t i = static_cast<size_t>(std::max(firstLine, 0)); i < lines.size(); ++i) {
            if (m_bShowComments || lines[i].IsInstruction())
                AppendLineRows(lines[i], step);
        }
        next = RowCount();
    } else {
        m_rows.clear();
        next = 0;
    }
    EndRow(next, step);
    // m_selected holds one entry for each row and must be brought to the new length before the
    // selection is restored.
    m_selected.resize(m_rows.size(), 0);
    RowsChanged(row < 0 ? -1 : from);
    RestoreSelection(row);
    // The rebuild makes rows from program lines alone, so the monitor rows come last, on top of
    // the finished list.
    if (m_frame.IsMonitoring()) {
        ShowMonitorRows(true);
        UpdateMonitorElements();
    } else if (m_frame.IsSimulating()) {
        ShowMonitorRows(true);
    }
}

// Spreads a statement over the cells right of the step. Token k goes to cell k + 1, so "MOV K1 D0"
// fills cells 1 to 3, and tokens past the last cell are dropped. A stored error turns the text
// red. ASC is handled apart, since its text operand may itself contain blanks.
void CBooleanViewCore::FillStatementCells(const std::string& text, int32_t row, int32_t error)
{
    if (row < 0 || row >= RowCount())
        return;
    auto& cells = m_rows[static_cast<size_t>(row)].cells;
    const uint32_t color = error != 0 ? kIlErrorRed : kIlBlack;
    const std::string mnemonic = text.substr(0, text.find(' '));
    if (mnemonic != "ASC") {
        // Every statement cell is written, so a reused row keeps no operand
        // of the statement it showed before.
        for (int32_t c = kIlInstructionColumn; c < kIlColumns; ++c)
            cells[static_cast<size_t>(c)] = {{}, color, kIlWhite};
        const std::vector<std::string> tokens = SplitAtBlanks(text);
        for (size_t k = 0; k < tokens.size() && k + 1 < cells.size(); ++k)
            cells[k + 1].text = tokens[k];
        return;
    }
    const size_t firstBlank = text.find(' ');
    if (firstBlank == std::string::npos)
        return;
    // For "ASC AB CD D100" the rest is "AB CD D100". The split at its last blank gives "AB CD" and
    // "D100".
    std::string rest = text.substr(firstBlank + 1);
    // Trailing blanks go first, or the last blank found would not be the one before the final
    // operand.
    rest.erase(rest.find_last_not_of(' ') + 1);
    const size_t lastBlank = rest.rfind(' ');
    if (lastBlank == std::string::npos)
        return;
    const auto set = [&](int32_t column, std::string value) {
        IlCell& cell = cells[static_cast<size_t>(column)];
        cell.text = std::move(value);
        if (error != 0)
            cell.color = kIlErrorRed;
        // A cell still in the window colour gets black; one that was just made red keeps its red.
        if (cell.color == kIlWindowColor)
            cell.color = kIlBlack;
        cell.back = kIlWhite;
    };
    set(kIlInstructionColumn, "ASC");
    set(kIlOperand1Column, rest.substr(0, lastBlank));
    set(kIlOperand2Column, rest.substr(lastBlank + 1));
    for (int32_t c = kIlOperand2Column + 1; c < kIlColumns; ++c)
        cells[static_cast<size_t>(c)].text.clear();
}

// --- lines and rows ------------------------------------------------------------------

bool CBooleanViewCore::IsMonitorRow(int32_t row) const
{
    // A monitor row is known by its text: the instruction cell starts with an opening bracket
    // after any blanks, and the second operand does not start with a semicolon.
    const std::string& instruction = CellText(row, kIlInstructionColumn);
    const size_t first = instruction.find_first_not_of(' ');
    return first != std::string::npos && instruction[first] == '(' &&
           CellText(row, kIlOperand2Column).rfind(';', 0) != 0;
}

// Counts through the displayed rows on each call, so its cost grows with the row number.
int32_t CBooleanViewCore::MonitorRowsBefore(int32_t row) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < row && i < RowCount(); ++i)
        count += IsMonitorRow(i) ? 1 : 0;
    return count;
}

// Gives the first row that shows a line, or -1 if the line doesn't exist or is a hidden comment.
// It starts from the line index and adds the rows that have no line of their own.
int32_t CBooleanViewCore::LineToRow(int32_t line) const
{
    const CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr || unit->m_lines.empty() || line < 0 || line >= static_cast<int32_t>(unit->m_lines.size()))
        return -1;
    const IlLines& lines = unit->m_lines;
    int32_t row = 0;
    if (m_bShowComments) {
        row = line;
        for (int32_t i = 0; i < line; ++i) {
            if (lines[static_cast<size_t>(i)].kind == kIlLineComment)
                row += CBooleanProgram::CommentDisplayRows(lines[static_cast<size_t>(i)].text) - 1;
        }
    } else {
        row = LineToInstructionRow(line);
        if (row < 0)
            return -1;
    }
    if (m_frame.IsMonitoring() || m_frame.IsSimulating()) {
        // The bound moves along with the row, so a monitor row that comes into reach through
        // earlier ones is counted too. From row 2 with monitor rows at 1 and 3, the first makes it
        // 3 and the second makes it 4.
        for (int32_t i = 0; i <= row && i < RowCount(); ++i)
            row += IsMonitorRow(i) ? 1 : 0;
    }
    return row;
}

// With comments hidden, the row of a statement is the number of statements before it. A comment
// line gives -1.
int32_t CBooleanViewCore::LineToInstructionRow(int32_t line) const
{
    const CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr || line < 0 || line >= static_cast<int32_t>(unit->m_lines.size()) ||
        !unit->m_lines[static_cast<size_t>(line)].IsInstruction())
        return -1;
    return static_cast<int32_t>(std::count_if(unit->m_lines.begin(), unit->m_lines.begin() + line,
                                              [](const IlLine& l) { return l.IsInstruction(); }));
}

// Without a unit the answer is 0, which looks like a real line, so callers must test the unit as
// well. For a monitor row it gives the line of the next row that is none, which is why callers
// also ask IsMonitorRow.
int32_t CBooleanViewCore::RowToLine(int32_t row) const
{
    const CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return 0;
    if ((m_frame.IsMonitoring() || m_frame.IsSimulating()) && row > 0)
        row -= MonitorRowsBefore(row);
    // The rows shown follow the view's copy of the comment flag.
    return unit->RowToLine(row, m_bShowComments != 0);
}

int32_t CBooleanViewCore::GetRowKind(int32_t row) const
{
    const CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr || row < 0)
        return -1;
    const int32_t line = RowToLine(row);
    // The end row has no line and maps to the index just past the last one.
    if (line == static_cast<int32_t>(unit->m_lines.size()))
        return kIlEndRow;
    if (line < 0 || line > static_cast<int32_t>(unit->m_lines.size()))
        return -1;
    const int32_t kind = unit->m_lines[static_cast<size_t>(line)].kind;
    return kind >= kIlInstruction && kind <= kIlLineComment ? kind : -1;
}

// Gives the step at which a statement put at this row would start. Comment and monitor rows take
// the number of the next statement below: for rows "0 LD X0", "* note" and "1 OUT Y0", row 1 gives
// 1.
int32_t CBooleanViewCore::GetRowStep(int32_t row) const
{
    if (RowCount() == 0)
        return 0;
    for (int32_t i = std::max(row, 0); i < RowCount(); ++i) {
        const std::string& step = CellText(i, kIlStepColumn);
        // The last row is the end row. Its instruction cell is blank, so it would fail the test
        // below and has to be taken before it.
        if (i == RowCount() - 1)
            return NumberOf(step);
        // Comment rows carry no number, or a piece of a line comment.
        if (IsNumber(step) && !CellText(i, kIlInstructionColumn).empty() && !IsMonitorRow(i))
            return NumberOf(step);
    }
    // Reached when the row asked for lies past the end; the step of the end row then stands in.
    return NumberOf(CellText(RowCount() - 1, kIlStepColumn));
}

// --- comment rows in place -----------------------------------------------------------

void CBooleanViewCore::InsertRow(int32_t row, IlRow content)
{
    // A row past either end is moved to the nearest place, so the insert can't go outside the
    // list.
    row = std::clamp(row, 0, RowCount());
    m_rows.insert(m_rows.begin() + row, std::move(content));
    // m_selected gets its entry at the same place, or the marks of the rows below would slip by
    // one.
    m_selected.insert(m_selected.begin() + row, 0);
    RowsChanged(row);
}

void CBooleanViewCore::DeleteRow(int32_t row)
{
    if (row < 0 || row >= RowCount())
        return;
    m_rows.erase(m_rows.begin() + row);
    m_selected.erase(m_selected.begin() + row);
    RowsChanged(row);
}

// Mode 1 rewrites the text of the row, mode 2 inserts a row. The unit's line must be up to date
// before the call, because the text is read from it. The selection stays with the caller.
void CBooleanViewCore::ShowElementCommentRow(int32_t row, int32_t mode)
{
    const CBooleanProgram* unit = GetIlUnit();
    const int32_t line = RowToLine(row);
    if (unit == nullptr || line < 0 || line >= static_cast<int32_t>(unit->m_lines.size()))
        return;
    const std::string& text = unit->m_lines[static_cast<size_t>(line)].text;
    if (mode == 1 && row < RowCount()) {
        m_rows[static_cast<size_t>(row)].cells[kIlOperand1Column].text = text;
        RowsChanged(row);
    } else if (mode == 2) {
        InsertRow(row, CommentRow(kIlOperand1Column, text));
    }
}

// Here mode 0 rewrites, 1 inserts and 2 deletes, unlike the modes for element comments. The first
// two read the text from the unit's line, which must be changed first. Deleting needs no line, so
// it also works after the line has gone.
void CBooleanViewCore::ShowOutputCommentRow(int32_t row, int32_t mode)
{
    const CBooleanProgram* unit = GetIlUnit();
    const int32_t line = RowToLine(row);
    const bool hasLine = unit != nullptr && line >= 0 && line < static_cast<int32_t>(unit->m_lines.size());
    if (mode == 0 && hasLine && row < RowCount()) {
        m_rows[static_cast<size_t>(row)].cells[kIlInstructionColumn].text = unit->m_lines[static_cast<size_t>(line)].text;
        RowsChanged(row);
    } else if (mode == 1 && hasLine) {
        InsertRow(row, CommentRow(kIlInstructionColumn, unit->m_lines[static_cast<size_t>(line)].text));
    } else if (mode == 2) {
        DeleteRow(row);
    }
    SelectEditedRow(row, mode);
}

void CBooleanViewCore::ShowLineCommentRows(int32_t row, int32_t mode)
{
    const CBooleanProgram* unit = GetIlUnit();
    const int32_t line = RowToLine(row);
    const bool hasLine = unit != nullptr && line >= 0 && line < static_cast<int32_t>(unit->m_lines.size());
    // The pieces go in from top to bottom, each one row lower, so the comment reads in order.
    const auto insertPieces = [&] {
        const auto pieces = CBooleanProgram::LineCommentRows(unit->m_lines[static_cast<size_t>(line)].text);
        for (size_t k = 0; k < pieces.size(); ++k)
            InsertRow(row + static_cast<int32_t>(k), CommentRow(kIlStepColumn, pieces[k]));
    };
    // When a comment is rewritten, the old and new text may need different numbers of rows, so the
    // old rows are removed and the new pieces inserted. A row belongs to the old comment as long
    // as its instruction is blank, its step cell is filled and does not start with an asterisk.
    // The end row looks the same and is kept out by the row bound.
    if (mode == 1 && hasLine) {
        insertPieces();
    } else if (mode == 0 && hasLine) {
        // The rows carrying the rest of the old comment go first.
        while (row + 1 < RowCount() - 1 && CellText(row + 1, kIlInstructionColumn).empty() &&
               !CellText(row + 1, kIlStepColumn).empty() && CellText(row + 1, kIlStepColumn).rfind('*', 0) != 0)
            DeleteRow(row + 1);
        // The loop has left just the first row of the old comment, the one at this row.
        DeleteRow(row);
        insertPieces();
    } else if (mode == 2) {
        DeleteRow(row);
    }
    SelectEditedRow(row, mode);
}

// --- selection -------------------------------------------------------------------------

bool CBooleanViewCore::IsRowSelected(int32_t row) const
{
    // A row outside the list counts as not selected.
    return row >= 0 && row < static_cast<int32_t>(m_selected.size()) && m_selected[static_cast<size_t>(row)] != 0;
}

std::vector<int32_t> CBooleanViewCore::SelectedRows() const
{
    std::vector<int32_t> rows;
    for (size_t i = 0; i < m_selected.size(); ++i) {
        if (m_selected[i] != 0)
            rows.push_back(static_cast<int32_t>(i));
    }
    return rows;
}

// Marks are counted by the value 1, so m_selected must hold nothing but 0 and 1.
int32_t CBooleanViewCore::SelectedCount() const
{
    return static_cast<int32_t>(std::count(m_selected.begin(), m_selected.end(), uint8_t{1}));
}

int32_t CBooleanViewCore::FirstSelectedRow() const
{
    const auto found = std::find(m_selected.begin(), m_selected.end(), uint8_t{1});
    return found == m_selected.end() ? -1 : static_cast<int32_t>(found - m_selected.begin());
}

int32_t CBooleanViewCore::LastSelectedRow() const
{
    const auto found = std::find(m_selected.rbegin(), m_selected.rend(), uint8_t{1});
    return found == m_selected.rend() ? -1 : static_cast<int32_t>(m_selected.rend() - found - 1);
}

// Changes one mark and reports it, but does not store the current line; callers that want the unit
// to remember it call SaveCurrentLine afterwards.
void CBooleanViewCore::SelectRow(int32_t row, bool selected)
{
    if (row < 0 || row >= static_cast<int32_t>(m_selected.size()))
        return;
    m_selected[static_cast<size_t>(row)] = selected ? 1 : 0;
    SelectionChanged();
}

void CBooleanViewCore::ClearSelection()
{
    std::fill(m_selected.begin(), m_selected.end(), uint8_t{0});
    SelectionChanged();
}

// Rows outside the list are passed over, so an outdated row number does no harm here. The new
// selection is stored as the current line, without a SelectionChanged call.
void CBooleanViewCore::SetSelection(const std::vector<int32_t>& rows)
{
    std::fill(m_selected.begin(), m_selected.end(), uint8_t{0});
    for (int32_t row : rows) {
        if (row >= 0 && row < static_cast<int32_t>(m_selected.size()))
            m_selected[static_cast<size_t>(row)] = 1;
    }
    SaveCurrentLine();
}

// Stores two different ends of the selection: with rows 3 to 5 selected, m_nRestoreRow becomes 3
// and the unit's m_nCurLine becomes 5. Both are rows of the view, not lines.
void CBooleanViewCore::SaveCurrentLine()
{
    CBooleanProgram* unit = GetIlUnit();
    const int32_t first = FirstSelectedRow();
    // With nothing selected the unit keeps a row that selects nothing.
    m_nRestoreRow = first >= 0 ? first : m_nRestoreRow;
    if (unit != nullptr)
        unit->m_nCurLine = first >= 0 ? LastSelectedRow() : -1;
}

void CBooleanViewCore::RestoreSelection(int32_t row)
{
    std::fill(m_selected.begin(), m_selected.end(), uint8_t{0});
    if (row == -1) {
        SelectRow(0);
    } else {
        // The list may have become shorter: a stored row 12 in a list of 9 rows selects row 8.
        SelectRow(std::clamp(m_nRestoreRow, 0, std::max(RowCount() - 1, 0)));
    }
    // This overwrites the unit's m_nCurLine. A caller that still needs the old value must save it
    // before the refresh, as ReloadProgram does.
    SaveCurrentLine();
    EnsureSelectionVisible();
}

void CBooleanViewCore::SelectEditedRow(int32_t row, int32_t mode)
{
    std::fill(m_selected.begin(), m_selected.end(), uint8_t{0});
    // After an insert (mode 1) the selection goes to the row below the new one, otherwise it stays
    // at the edited row. It stops at the end row.
    SelectRow(std::min(mode == 1 ? row + 1 : row, RowCount() - 1));
    SaveCurrentLine();
    EnsureSelectionVisible();
}

void CBooleanViewCore::SelectLine(int32_t line)
{
    int32_t row = LineToRow(line);
    if (row < 0) {
        // A line without a row (past the end, a hidden comment): the end row.
        row = RowCount() - 1;
    }
    // The marks are cleared directly and not through ClearSelection, so the change is reported
    // once, by SelectRow.
    std::fill(m_selected.begin(), m_selected.end(), uint8_t{0});
    SelectRow(row);
    SaveCurrentLine();
    ScrollRowToTop(row);
}

void CBooleanViewCore::EnsureSelectionVisible()
{
    const int32_t first = FirstSelectedRow();
    // With top row 10 and 20 rows to a page, rows 10 to 29 are in view and row 30 causes a scroll.
    // Before the page size is known, one row is assumed.
    if (first >= 0 && (first < m_nTopRow || first >= m_nTopRow + std::max(m_nPageRows, 1)))
        ScrollRowToTop(first);
}

void CBooleanViewCore::SelectFirstOrLastRow(bool last)
{
    if (RowCount() == 0)
        return;
    const int32_t row = last ? RowCount() - 1 : 0;
    std::fill(m_selected.begin(), m_selected.end(), uint8_t{0});
    SelectRow(row);
    SaveCurrentLine();
    // The last row is to stand at the bottom of the page: for row 99 and 20 rows to a page the top
    // is 99 - 20 + 1 = 80. For the first row the result is held at 0.
    ScrollRowToTop(std::max(row - std::max(m_nPageRows, 1) + 1, 0));
}

void CBooleanViewCore::ScrollRowToTop(int32_t row)
{
    // Callers may pass -1 for "no row"; the scroll position then stays.
    if (row < 0)
        return;
    m_nTopRow = row;
    ScrollToRow(row);
}

void CBooleanViewCore::OnInitialUpdate()
{
    CBooleanProgram* unit = GetIlUnit();
    m_frame.m_bEditEnabled = IsEditEnabledForUnit(unit) ? 1 : 0;
    if (unit == nullptr || unit->m_lines.empty()) {
        RefreshRows(-1, 0);
        return;
    }
    // The element comments are renewed before the load, because the rows take copies of the lines'
    // text.
    unit->RefreshElementComments();
    ReloadProgram();
}

// Builds the whole list anew and returns to the row the unit remembers. RefreshRows selects a row
// and stores it in the unit on its way, so the remembered row is read first and written back
// afterwards, even if it was -1.
void CBooleanViewCore::ReloadProgram()
{
    CBooleanProgram* unit = GetIlUnit();
    m_frame.m_bEditEnabled = IsEditEnabledForUnit(unit) ? 1 : 0;
    const int32_t current = unit != nullptr ? unit->m_nCurLine : 0;
    m_nRestoreRow = std::max(current, 0);
    RefreshRows(0, 0);
    // Drops the row that RefreshRows selected, so that a unit without a remembered row shows no
    // selection.
    std::fill(m_selected.begin(), m_selected.end(), uint8_t{0});
    m_nRestoreRow = current;
    if (unit != nullptr)
        unit->m_nCurLine = current;
    // In a locked program, or if the remembered row no longer exists, nothing is selected.
    if (m_frame.m_bEditEnabled && current >= 0 && current < RowCount()) {
        SelectRow(current);
        EnsureSelectionVisible();
    }
    // Reported here as well because the marks may have been cleared without a following SelectRow.
    SelectionChanged();
}

// Gives the row before which a new line is put, or -1 with nothing selected. For a row of an
// element or output comment the search goes up to its statement: with the statement at row 4 and
// its comment at row 5, a selected row 5 gives 4. A line comment stands by itself and keeps its
// own row.
int32_t CBooleanViewCore::GetInsertRow() const
{
    const int32_t first = FirstSelectedRow();
    if (first < 0)
        return -1;
    const int32_t kind = GetRowKind(first);
    // A comment row of a statement: the new line goes before the statement,
    // never between it and its comment lines.
    if (kind == kIlOutputComment || (kind == kIlElementComment && m_bShowComments)) {
        for (int32_t row = first - 1; row >= 0; --row) {
            // Monitor rows take their kind from a neighbouring line and could pass for a
            // statement, hence the second test.
            if (GetRowKind(row) == kIlInstruction && !IsMonitorRow(row))
                return row;
        }
        return 0;
    }
    return first;
}

// Widens the selection so that no statement is separated from its comment rows. With a statement
// at row 4, its element comment at 5 and its output comment at 6, selecting row 5 alone ends with
// rows 4 to 6 selected.
void CBooleanViewCore::ExtendSelectionToStatements()
{
    const int32_t last = LastSelectedRow();
    if (last < 0)
        return;
    const int32_t kind = GetRowKind(last);
    if (kind == kIlEndRow) {
        // The end row belongs to no line, so it is taken out of the selection.
        m_selected[static_cast<size_t>(last)] = 0;
    } else if (kind == kIlInstruction || kind == kIlElementComment) {
        for (int32_t row = last + 1; row < RowCount(); ++row) {
            const int32_t next = GetRowKind(row);
            if (next != kIlElementComment && next != kIlOutputComment)
                break;
            m_selected[static_cast<size_t>(row)] = 1;
        }
    }
    // Looked up again because the end row may have been the only one selected; then there is no
    // first row and nothing is added.
    const int32_t first = FirstSelectedRow();
    const int32_t firstKind = first >= 0 ? GetRowKind(first) : -1;
    if (firstKind == kIlElementComment || firstKind == kIlOutputComment) {
        for (int32_t row = first - 1; row >= 0; --row) {
            // Each row passed on the way up is marked, and the statement itself is marked before
            // the loop stops.
            m_selected[static_cast<size_t>(row)] = 1;
            if (GetRowKind(row) == kIlInstruction)
                break;
        }
    }
    SelectionChanged();
}
