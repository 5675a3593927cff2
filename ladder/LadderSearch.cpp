// Find and replace in the ladder editor: an element or a statement from the
// cursor on through the unit and then the project's other programs, and an
// element name replaced at the cursor, in the unit or in the project.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "document/UnitOperations.h"
#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/InstructionTables.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

// The blank is part of the carrier: ReplaceInCell cuts off exactly this length again.
const std::string kOperandCarrier = "LD ";

bool IsValidStatement(const std::string& statement)
{
    // Without a parser no statement counts as valid, so the replacements that ask here are
    // refused.
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser != nullptr && parser->IsValidStatement(statement);
}

// The closing kind of a multi-cell element's run, 0 for single cells.
int32_t RunEndKind(int32_t kind)
{
    if (kind == kCellCompareHead) {
        return kCellCompareSecond;
    }
    return kind >= kCellBoxHead && kind <= kCellBoxLast ? kCellBoxLast : 0;
}

} // namespace

// --- Cells ---------------------------------------------------------------------------

bool CLadderViewCore::StatementHasOperand(const std::string& element, const std::string& statement)
{
    // The element comes first and the statement second; both are strings, so swapped arguments
    // would still compile.
    return CLadderProgram::CellMatchesText(element, statement) != 0;
}

std::string CLadderViewCore::GetCellStatement(const CLadderRung& rung, const CLadderCell& cell) const
{
    const CLadderProgram* unit = GetProgram();
    return unit != nullptr ? unit->GetCellStatement(rung, cell) : std::string();
}

// Counts cells from the given one to the end of its element. A box head at index 4 whose closing
// cell, marked m_bEnd, is at index 7 gives 7 - 4 + 1 = 4. Single-cell kinds, and a cell whose
// column is not in the rung, give 1.
int32_t CLadderViewCore::GetElementSpan(const CLadderRung& rung, const CLadderCell& cell)
{
    const int32_t endKind = RunEndKind(cell.m_nKind);
    const int32_t from = rung.FindCellIndex(cell.m_nColumn);
    if (endKind == 0 || from < 0) {
        return 1;
    }
    for (std::size_t i = static_cast<std::size_t>(from); i < rung.m_cells.size(); ++i) {
        if (rung.m_cells[i].m_nKind == endKind && rung.m_cells[i].m_bEnd) {
            return static_cast<int32_t>(i) - from + 1;
        }
    }
    // A run with no closing cell is taken to reach the end of the row.
    return rung.CellCount() - from;
}

void CLadderViewCore::ShowStringMessage(int32_t id)
{
    // Kept as well as shown: both request handlers set it to 0 first, so afterwards it tells which
    // message, if any, the request ended with.
    m_nStringMessage = id;
    m_frame.ShowMessageById(id);
}

// --- Find --------------------------------------------------------------------------------

void CLadderViewCore::OnFindRequest(const FindRequest& request)
{
    m_nStringMessage = 0;
    // Relies on the order of the options: the instruction searches are numbered from
    // kFindInstructionUp on, the element searches below it.
    if (request.nOption >= kFindInstructionUp) {
        const std::string statement = platform::ToUpperAscii(TrimWhiteSpace(request.strText));
        // Just the mnemonic is checked, so "MOV D0" is looked up as MOV and its operands may be
        // incomplete. With no blank, find gives npos and the whole text is taken.
        if (FindInstruction(statement.substr(0, statement.find(' '))) < 0) {
            ShowStringMessage(kStrInvalidInstruction);
            return;
        }
        if (request.nOption == kFindInstructionFromStart) {
            FindStatementFromStart(statement);
        } else {
            FindNextStatement(statement, request.nOption);
        }
        return;
    }
    const std::string upper = platform::ToUpperAscii(request.strText);
    if (IsElementName(upper) == 0) {
        ShowStringMessage(kStrInvalidElement);
        return;
    }
    // The name is checked as typed but searched in the form FormatStatement gives it, the same
    // form the replace functions use.
    const std::string element = CLadderProgram::FormatStatement(upper, 0);
    if (request.nOption == kFindElementFromStart) {
        FindElementFromStart(element);
    } else {
        FindNextElement(element, request.nOption == kFindElementUp ? 0 : 1);
    }
}

// Tests the cells from the cursor to the end or the start of the unit and puts the cursor on the
// first that passes. False for a missing or locked unit as well as for no hit, so the callers go
// on to the other programs in all these cases.
bool CLadderViewCore::ScanUnitFromCursor(bool forward, bool statementSearch,
                                         const std::function<bool(const CLadderRung&, const CLadderCell&)>& test)
{
    CLadderProgram* unit = GetProgram();
    if (unit == nullptr || m_frame.IsProgramLocked(unit)) {
        return false;
    }
    // The rail is a candidate of the element search only.
    const int32_t firstColumn = statementSearch ? 0 : -1;
    const int32_t startRow = unit->m_nCursorRow;
    int32_t startColumn = unit->m_nCursorColumn - 1;
    if (forward) {
        const CLadderRung* rung = unit->GetRung(startRow);
        const CLadderCell* cell = rung != nullptr ? rung->GetCell(unit->m_nCursorColumn) : nullptr;
        // Starts behind the whole element under the cursor, or a repeated search would stop at it
        // again: with the cursor on a box head at column 5 and a span of 3, the search begins at
        // column 8. Backward it begins one column to the left of the cursor.
        startColumn = unit->m_nCursorColumn + (cell != nullptr ? GetElementSpan(*rung, *cell) : 1);
    }
    for (int32_t row = startRow; row >= 0 && row < unit->RungCount(); row += forward ? 1 : -1) {
        const CLadderRung& rung = *unit->m_rungs[static_cast<std::size_t>(row)];
        if (!rung.IsCellRung()) {
            continue;
        }
        const std::size_t count = rung.m_cells.size();
        for (std::size_t k = 0; k < count; ++k) {
            // A backward search reads each row from right to left, so the nearest hit comes first.
            const CLadderCell& cell = rung.m_cells[forward ? k : count - 1 - k];
            if (cell.m_nColumn < firstColumn) {
                continue;
            }
            // The start column limits the cursor's own row alone; rows after it are read in full.
            if (row == startRow && (forward ? cell.m_nColumn < startColumn : cell.m_nColumn > startColumn)) {
                continue;
            }
            if (test(rung, cell)) {
                unit->m_nCursorRow = row;
                unit->m_nCursorColumn = cell.m_nColumn;
                unit->m_nCursorRowKind = rung.m_nKind;
                InvalidateAll();
                ScrollToCursor();
                return true;
            }
        }
    }
    // Without a hit the cursor stays where it was and is scrolled back into view.
    InvalidateAll();
    ScrollToCursor();
    return false;
}

bool CLadderViewCore::FindNextElement(const std::string& element, int32_t direction)
{
    const bool forward = direction != 0;
    if (ScanUnitFromCursor(forward, false, [&](const CLadderRung&, const CLadderCell& cell) {
            // Compares the cell's own text, not the whole statement, so the hit is the very cell
            // that holds the element.
            return cell.m_strText == element || StatementHasOperand(element, cell.m_strText);
        })) {
        return true;
    }
    return SearchOtherPrograms(false, forward, element, false);
}

// Looks for the mnemonic and, when some are given, its operands: "MOV D0 D1" is split into MOV and
// "D0 D1", while plain MOV stops at each MOV. Any option but kFindInstructionUp searches forward.
bool CLadderViewCore::FindNextStatement(const std::string& statement, int32_t option)
{
    const bool forward = option != kFindInstructionUp;
    const std::size_t blank = statement.find(' ');
    const std::string mnemonic = statement.substr(0, blank);
    const std::string operands =
        blank == std::string::npos ? std::string() : std::string(TrimWhiteSpace(statement.substr(blank + 1)));
    CLadderProgram* unit = GetProgram();
    if (unit != nullptr && ScanUnitFromCursor(forward, true, [&](const CLadderRung& rung, const CLadderCell& cell) {
            if (CLadderProgram::CellMatchesMnemonic(cell, mnemonic) == 0) {
                return false;
            }
            if (operands.empty()) {
                return true;
            }
            // Set on the unit before the operands are compared, and for each candidate anew, so no
            // value from an earlier search remains in force.
            unit->m_bAscSearch = mnemonic == "ASC" ? 1 : 0;
            return unit->CellOperandsMatch(rung, operands, cell.m_nColumn) != 0;
        })) {
        return true;
    }
    // The other programs get the undivided statement, not the two parts.
    return SearchOtherPrograms(true, forward, statement, false);
}

bool CLadderViewCore::FindElementFromStart(const std::string& element)
{
    return SearchOtherPrograms(false, true, element, true);
}

bool CLadderViewCore::FindStatementFromStart(const std::string& statement)
{
    return SearchOtherPrograms(true, true, statement, true);
}

bool CLadderViewCore::SearchOtherPrograms(bool statementSearch, bool forward, const std::string& text, bool fromStart)
{
    const int32_t current = m_frame.m_nCurProgram;
    // From program 2 the search goes on at 3 forward or at 1 backward. From the start it begins at
    // program 0 and so takes in the current one, regardless of the cursor.
    const int32_t first = fromStart ? 0 : forward ? current + 1 : current - 1;
    if (const std::optional<ListFindHit> hit = FindInPrograms(m_frame, first, forward, UnitQuery{!statementSearch, text})) {
        // The editor of another kind replaces this view: nothing of it is
        // touched after the switch.
        m_frame.OpenListFindHit(*hit);
        return true;
    }
    ShowStringMessage(kStrSearchedToEnd);
    return false;
}

void CLadderViewCore::MakeProgramCurrent(int32_t index)
{
    // Selecting a program of another kind closes this view.
    CMainFrameCore& frame = m_frame;
    // The frame is held in a local reference because this view may be gone after the call; the
    // lines below must not touch a member of the view.
    frame.SelectProgram(index);
    frame.m_nCurProgram = index;
    frame.SelectProgramTreeItem();
}

// --- Replace -----------------------------------------------------------------------------

std::string CLadderViewCore::ReplaceOperandText(const std::string& statement, const std::string& replacement,
                                                const std::string& find)
{
    // The replacement comes before the text to find, as in ReplaceInText but unlike the order in
    // ReplaceAll and ReplaceAtCursor. Equal names return the statement unchanged.
    return find == replacement ? statement : CLadderProgram::ReplaceInText(statement, replacement, find);
}

void CLadderViewCore::OnReplaceRequest(const ReplaceRequest& request, int32_t mode)
{
    m_nStringMessage = 0;
    const std::string find = platform::ToUpperAscii(request.strFind);
    const std::string replacement = platform::ToUpperAscii(request.strReplace);
    if (IsElementName(find) == 0 || IsElementName(replacement) == 0) {
        ShowStringMessage(kStrInvalidElement);
        return;
    }
    const std::string f = CLadderProgram::FormatStatement(find, 0);
    const std::string n = CLadderProgram::FormatStatement(replacement, 0);
    // The mode holds the kind of replace and, as a separate bit, whether the comment goes along;
    // the bit has to be masked out before the kind is compared.
    const bool copyComments = (mode & kReplaceMovesComment) != 0;
    // Opened after both names have passed, so a refused request begins no edit, and it lasts until
    // the replace below is done.
    CLadderEditScope edit(*this);
    switch (mode & ~kReplaceMovesComment) {
    case kReplaceAtHit:
        ReplaceAtCursor(f, n, copyComments);
        break;
    case kReplaceInProgram:
    case kReplaceInProject:
        ReplaceAll(f, n, mode);
        break;
    default:
        break;
    }
}

// Replaces the name in one cell and returns whether it did. The statement is not checked for
// validity here: both callers do that for the whole element first.
bool CLadderViewCore::ReplaceInCell(CLadderProgram& unit, CLadderRung& rung, CLadderCell& cell,
                                    const UnitReplace& request)
{
    const std::string& find = request.find;
    const std::string& replacement = request.replace;
    if (find == replacement || !StatementHasOperand(find, cell.m_strText)) {
        return false;
    }
    // A cell holds operands only; the statement replace takes a first word
    // for the mnemonic, so one goes in front and comes off again.
    const auto operands = [&](const std::string& text) {
        // With D0 replaced by D5, "D0 D1" goes in as "LD D0 D1", comes back as "LD D5 D1" and is
        // cut to "D5 D1".
        return ReplaceOperandText(kOperandCarrier + text, replacement, find).substr(kOperandCarrier.size());
    };
    cell.m_strText = operands(cell.m_strText);
    if (!cell.RecordComment().empty()) {
        cell.SetRecordComment(operands(cell.RecordComment()));
    }
    const CCommentStore* store = request.comments;
    // The comment is read again for the first element of the new text, so a comment copied to the
    // new name must already be in the store. Without a store the cell's comment is emptied.
    rung.SetCellComment(cell, store != nullptr ? store->GetComment(CLadderRung::GetStatementElement(cell.m_strText)) : std::string());
    unit.FinishRowEdit(rung.m_nRow, CLadderProgram::kEditCellChanged);
    return true;
}

void CLadderViewCore::ReplaceAtCursor(const std::string& find, const std::string& replacement, bool copyComments)
{
    CLadderProgram* unit = GetProgram();
    CLadderRung* rung = unit != nullptr ? unit->GetRung(unit->m_nCursorRow) : nullptr;
    if (rung == nullptr || unit->m_nCursorRowKind != kRowCells || !rung->IsCellRung()) {
        ShowStringMessage(kStrInvalidElement);
        return;
    }
    const CLadderCell* cell = rung->GetCell(unit->m_nCursorColumn);
    const std::string statement = cell != nullptr ? unit->GetCellStatement(*rung, *cell) : std::string();
    // The whole statement is tried with the new name before a cell or comment changes, so an
    // element the instruction does not accept is refused with nothing altered.
    if (!StatementHasOperand(find, statement) || !IsValidStatement(ReplaceOperandText(statement, replacement, find))) {
        ShowStringMessage(kStrCannotReplace);
        return;
    }
    const UnitReplace request{find, replacement, copyComments, GetCommentStore()};
    // Comes before the cells change, because ReplaceInCell fetches the new name's comment from the
    // store.
    CopyElementComment(request);
    const int32_t span = GetElementSpan(*rung, *cell);
    for (int32_t column = cell->m_nColumn; column < cell->m_nColumn + span; ++column) {
        CLadderCell* target = rung->GetCell(column);
        // Stops at the first cell changed: a box with the name in two operand cells keeps the
        // second. ReplaceInLadder changes them all.
        if (target != nullptr && ReplaceInCell(*unit, *rung, *target, request)) {
            break;
        }
    }
    InvalidateAll();
}

// Replaces the name throughout one unit and returns the number of cells changed, not of elements:
// a box with two matching operand cells counts 2. An element whose statement would become invalid
// is passed over without a message.
int32_t CLadderViewCore::ReplaceInLadder(CLadderProgram& unit, const UnitReplace& request)
{
    int32_t replaced = 0;
    // The loops hold references into m_rungs and m_cells, so nothing called inside them may insert
    // or remove rungs or cells.
    for (const auto& rung : unit.m_rungs) {
        if (!rung->IsCellRung()) {
            continue;
        }
        for (std::size_t k = 0; k < rung->m_cells.size(); ++k) {
            const CLadderCell& start = rung->m_cells[k];
            // A check on the cell itself, made first so that the statement is put together just
            // for cells that may use the name.
            if (!CLadderProgram::CellMayUse(start, request.find)) {
                continue;
            }
            const std::string statement = unit.GetCellStatement(*rung, start);
            if (!StatementHasOperand(request.find, statement) ||
                !IsValidStatement(ReplaceOperandText(statement, request.replace, request.find))) {
                continue;
            }
            CopyElementComment(request);
            // The element's own cells, and no further.
            const int32_t first = start.m_nColumn;
            const int32_t span = GetElementSpan(*rung, start);
            for (int32_t column = first; column < first + span; ++column) {
                if (CLadderCell* target = rung->GetCell(column)) {
                    replaced += ReplaceInCell(unit, *rung, *target, request) ? 1 : 0;
                }
            }
        }
    }
    return replaced;
}

void CLadderViewCore::CopyElementComment(const UnitReplace& request)
{
    // A copy: the old name keeps its comment, as other places may still use it, and the new name's
    // former comment is overwritten. It runs once an element has passed its checks, so a replace
    // that finds nothing leaves the store alone.
    if (request.follows && request.comments != nullptr) {
        request.comments->SetComment(request.replace, request.comments->GetComment(request.find));
    }
}

void CLadderViewCore::ReplaceAll(const std::string& find, const std::string& replacement, int32_t mode)
{
    const UnitReplace request{find, replacement, (mode & kReplaceMovesComment) != 0, GetCommentStore()};
    CLadderProgram* current = GetProgram();
    if ((mode & ~kReplaceMovesComment) == kReplaceInProgram) {
        // A locked unit is left as it is, without a message.
        if (current != nullptr && !m_frame.IsProgramLocked(current)) {
            ReplaceInLadder(*current, request);
        }
    } else {
        // Every ladder unit the same way, this one included; SFC charts keep
        // their texts.
        ReplaceInPrograms(m_frame, request, [](int32_t, const ProgramEntry&) { return false; });
    }
    // Drawn again in either case, even when nothing was replaced.
    RedrawNow();
}
