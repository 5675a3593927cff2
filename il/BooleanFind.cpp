// Find and go-to: the find requests of the shared dialogs searched through
// the rows of the unit on screen and then the other units of the project,
// a step number found among the rows, and the list find preset with the
// selected row's element.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "app/MainFrameState.h"
#include "document/FindRequests.h"
#include "document/ListFind.h"
#include "document/QY700Doc.h"
#include "document/UnitOperations.h"
#include "il/IlInstrDlgModel.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/InstructionTables.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(text, tokens);
    return tokens;
}

bool IsDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Brings a typed operand into the operand format of FormatStatement, so that it can be compared
// with the text in the cells.
std::string Canonical(const std::string& operand)
{
    return CBooleanProgram::FormatStatement(std::string(TrimWhiteSpace(operand)), kFormatOperand);
}

} // namespace

// --- row tests ----------------------------------------------------------------------------

bool CBooleanViewCore::RowMatchesElement(int32_t row, const std::string& element) const
{
    for (int32_t column = kIlInstructionColumn; column < kIlColumns; ++column) {
        const std::string& text = CellText(row, column);
        // The instruction column is searched only when it holds a pointer label. Mnemonics are
        // skipped, so that an element is not looked for in them.
        if (column == kIlInstructionColumn && (text.empty() || CPlcProgram::IsPointerLabel(text) == 0))
            continue;
        for (const std::string& token : Tokens(text)) {
            // Whole tokens are compared, so a search for D1 does not stop at D10.
            if (token == element)
                return true;
        }
    }
    return false;
}

bool CBooleanViewCore::RowMatchesStatement(int32_t row, const std::string& statement) const
{
    // The mnemonic must be equal, and the operands are compared column by column only as far as
    // they were typed: "MOV D0" finds "MOV D0 D1", and "MOV" alone finds every MOV.
    const size_t blank = statement.find(' ');
    if (CellText(row, kIlInstructionColumn) != statement.substr(0, blank))
        return false;
    if (blank == std::string::npos)
        return true;
    std::string rest(TrimWhiteSpace(std::string_view(statement).substr(blank + 1)));
    const bool asc = CellText(row, kIlInstructionColumn) == "ASC";
    for (int32_t column = kIlOperand1Column; !rest.empty(); ++column) {
        if (column >= kIlColumns)
            return false;
        // The first operand of ASC may contain blanks, so it reaches to the last blank: "AB CD
        // D10" splits into "AB CD" and "D10". It is also compared as typed, without being put into
        // operand format.
        size_t end = asc && column == kIlOperand1Column ? rest.rfind(' ') : rest.find(' ');
        if (end == std::string::npos)
            end = rest.size();
        const std::string operand = rest.substr(0, end);
        rest = std::string(TrimWhiteSpace(std::string_view(rest).substr(end)));
        const std::string cell = platform::ToUpperAscii(TrimWhiteSpace(CellText(row, column)));
        if (cell.empty() || cell != (asc && column == kIlOperand1Column ? operand : Canonical(operand)))
            return false;
    }
    return true;
}

bool CBooleanViewCore::RowMatches(int32_t row, const UnitQuery& query) const
{
    if (IsMonitorRow(row))
        return false;
    return query.element ? RowMatchesElement(row, query.text) : RowMatchesStatement(row, query.text);
}

// --- the units of the project ----------------------------------------------------------------

bool CBooleanViewCore::SearchOtherUnits(int32_t from, const UnitQuery& query, bool downward)
{
    const std::optional<ListFindHit> hit = FindInPrograms(m_frame, from, downward, query);
    if (!hit)
        return false;
    // The editor of the hit's kind may replace this window: nothing of
    // this view is touched after the switch.
    m_frame.OpenListFindHit(*hit);
    return true;
}

// Searches from the row next to the selected one to the end of this unit, then the units beyond it
// in the same direction, without wrapping round. With no row selected it goes straight to the
// other units. If nothing is found, the old selection is put back.
bool CBooleanViewCore::FindNext(const UnitQuery& query, bool downward)
{
    const int32_t selected = FirstSelectedRow();
    if (selected >= 0) {
        m_selected[static_cast<size_t>(selected)] = 0;
        for (int32_t row = selected + (downward ? 1 : -1); row >= 0 && row < RowCount(); row += downward ? 1 : -1) {
            if (RowMatches(row, query)) {
                SelectEditedRow(row, 0);
                ScrollRowToTop(row);
                return true;
            }
        }
    }
    // The search goes on one unit further, so going up from unit 0 passes -1 as the start.
    const int32_t current = m_frame.m_nCurProgram;
    if (SearchOtherUnits(current + (downward ? 1 : -1), query, downward))
        return true;
    ShowErrorText(kIlErrNotFound);
    if (selected >= 0)
        SelectEditedRow(selected, 0);
    return false;
}

// Searches from unit 0 downward, whatever is selected, so the hit may lie in this unit too.
bool CBooleanViewCore::FindFromStart(const UnitQuery& query)
{
    const int32_t selected = FirstSelectedRow();
    if (const std::optional<ListFindHit> hit = FindInPrograms(m_frame, 0, true, query)) {
        // A hit in this unit selects its row; the program stays.
        if (hit->nProgram == m_frame.m_nCurProgram && hit->nProgramType == kEditorIl)
            SelectLine(hit->nPosition);
        else
            m_frame.OpenListFindHit(*hit);
        return true;
    }
    ShowErrorText(kIlErrNotFound);
    if (selected >= 0)
        SelectEditedRow(selected, 0);
    return false;
}

// Direction 0 searches upward, any other value downward.
bool CBooleanViewCore::FindElementNext(const std::string& element, int32_t direction)
{
    return FindNext(UnitQuery{true, element}, direction != 0);
}

// Here 10 is the upward mode, because instruction requests are numbered from 10 on.
bool CBooleanViewCore::FindStatementNext(const std::string& statement, int32_t mode)
{
    return FindNext(UnitQuery{false, statement}, mode != 10);
}

bool CBooleanViewCore::FindElementFromStart(const std::string& element)
{
    return FindFromStart(UnitQuery{true, element});
}

bool CBooleanViewCore::FindStatementFromStart(const std::string& statement)
{
    return FindFromStart(UnitQuery{false, statement});
}

// Options below 10 look for an element, the others for an instruction. Within each group the
// search from the start is singled out first, and the rest is passed on as the direction.
void CBooleanViewCore::OnFindNext(const FindRequest& request)
{
    const int32_t option = request.nOption;
    if (option < 10) {
        const std::string element = Canonical(platform::ToUpperAscii(request.strText));
        // A text without a variable operand, such as a bare constant, is refused before any
        // search.
        if (CBooleanProgram::HasVariableOperand(element) == 0) {
            ShowErrorText(kIlErrConstantOnly);
            return;
        }
        if (option == kFindElementFromStart)
            FindElementFromStart(element);
        else
            FindElementNext(element, option);
        return;
    }
    const std::string statement = platform::ToUpperAscii(TrimWhiteSpace(request.strText));
    // Only the mnemonic is checked. Operands go into the search unchecked, and ones that fit no
    // row simply find nothing.
    if (FindInstruction(statement.substr(0, statement.find(' '))) == -1) {
        ShowMessageId(kStrInvalidInstruction);
        return;
    }
    if (option == kFindInstructionFromStart)
        FindStatementFromStart(statement);
    else
        FindStatementNext(statement, option);
}

// --- go to and list find ----------------------------------------------------------------------

int32_t CBooleanViewCore::FindRowOfStep(int32_t step) const
{
    // A row's step: -1 without a number, 0 for a row without a statement.
    const auto valueOf = [this](int32_t row) {
        const std::string cell(TrimWhiteSpace(CellText(row, kIlStepColumn)));
        if (cell.empty())
            return -1;
        if (CellText(row, kIlInstructionColumn).empty())
            return 0;
        return IsDigits(cell) ? std::stoi(cell) : -1;
    };
    // Finds the first row whose step is not below the one asked for, while the row before is not
    // above it. With steps 0, 1 and 4, asking for 3 gives the row of step 4. Row 0 is compared
    // with itself, so it matches only its exact step.
    for (int32_t row = 0; row < RowCount(); ++row) {
        const int32_t value = valueOf(row);
        const int32_t previous = row == 0 ? value : valueOf(row - 1);
        if (value >= step && previous <= step)
            return row;
    }
    return -1;
}

void CBooleanViewCore::OnGoTo()
{
    const std::optional<int32_t> step = AskStep();
    if (!step)
        return;
    int32_t row = FindRowOfStep(*step);
    // A step beyond the last statement leads to the last row, not to an error.
    if (row < 0)
        row = RowCount() - 1;
    SelectEditedRow(row, 0);
    ScrollRowToTop(row);
}

// Joins the cells of the selected row into one statement and returns its first token made of a
// device letter followed by a digit, or an empty text if there is none.
std::string CBooleanViewCore::SelectedRowElement() const
{
    const int32_t row = FirstSelectedRow();
    if (row < 0 || !IsDigits(CellText(row, kIlStepColumn)))
        return {};
    std::string statement;
    for (int32_t column = kIlInstructionColumn; column < kIlColumns; ++column) {
        std::string cell = CellText(row, column);
        cell.erase(0, cell.find_first_not_of(' '));
        if (cell.empty())
            break;
        if (cell[0] == '(')
            cell.erase(0, 1);
        statement += (statement.empty() ? "" : " ") + cell;
    }
    constexpr std::string_view kLetters = "CDIMPSTXY";
    for (const std::string& token : Tokens(statement)) {
        // The digit keeps mnemonics out: in "MOV K10 D20", MOV fails at its second character and
        // K10 at its first, so D20 is returned.
        if (token.size() >= 2 && token[1] >= '0' && token[1] <= '9' && kLetters.find(token[0]) != std::string_view::npos)
            return token;
    }
    return {};
}

void CBooleanViewCore::OnListFindCommand()
{
    if (FirstSelectedRow() < 0)
        return;
    // A row without an element still opens the list find, with nothing preset.
    OpenListFind(SelectedRowElement());
}
