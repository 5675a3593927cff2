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
#include "il/IlInstrDlgModel.h"
#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/InstructionTables.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

constexpr int32_t kMsgInvalidMnemonic = 62799;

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
        if (column == kIlInstructionColumn && (text.empty() || CPlcProgram::IsPointerLabel(text) == 0))
            continue;
        for (const std::string& token : Tokens(text)) {
            if (token == element)
                return true;
        }
    }
    return false;
}

bool CBooleanViewCore::RowMatchesStatement(int32_t row, const std::string& statement) const
{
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

bool CBooleanViewCore::RowMatches(int32_t row, const FindQuery& query) const
{
    if (IsMonitorRow(row))
        return false;
    return query.element ? RowMatchesElement(row, query.text) : RowMatchesStatement(row, query.text);
}

// --- the units of the project ----------------------------------------------------------------

bool CBooleanViewCore::SearchUnit(int32_t index, const FindQuery& query, bool downward, ListFindHit& hit) const
{
    CQY700Doc* doc = m_frame.m_pDoc;
    if (doc == nullptr || index < 0 || index >= static_cast<int32_t>(doc->m_programs.size()))
        return false;
    CPlcProgram* unit = doc->m_programs[static_cast<size_t>(index)].pUnit.get();
    if (m_frame.IsProgramLocked(unit))
        return false;
    hit.nProgram = index;
    hit.nProgramType = doc->m_programs[static_cast<size_t>(index)].nType;
    switch (hit.nProgramType) {
    case kEditorIl: {
        const auto* il = dynamic_cast<const CBooleanProgram*>(unit);
        if (il == nullptr || il->m_lines.empty())
            return false;
        int32_t line = downward ? 0 : static_cast<int32_t>(il->m_lines.size()) - 1;
        const int32_t found = query.element ? il->FindElement(query.text, downward ? 1 : 0, line)
                                            : il->FindStatement(query.text, downward ? 11 : 10, line);
        hit.nPosition = line;
        return found != 0;
    }
    case kEditorLadder: {
        auto* ladder = dynamic_cast<CLadderProgram*>(unit);
        if (ladder == nullptr || ladder->RungCount() == 0)
            return false;
        const int32_t row = ladder->m_nCursorRow;
        const int32_t column = ladder->m_nCursorColumn;
        const int32_t kind = ladder->m_nCursorRowKind;
        int32_t foundColumn = 0;
        int32_t foundRow = 0;
        const int32_t found = query.element
                                  ? ladder->FindElement(query.text, downward ? 1 : 0, &foundColumn, &foundRow)
                                  : ladder->FindStatement(query.text, downward ? 11 : 10, &foundColumn, &foundRow);
        if (found == 0) {
            ladder->m_nCursorRow = row;
            ladder->m_nCursorColumn = column;
            ladder->m_nCursorRowKind = kind;
            return false;
        }
        hit.nPosition = foundRow;
        hit.nSubPosition = foundColumn;
        return true;
    }
    default:
        // SFC units are never searched; FBD units join here once they have a search.
        return false;
    }
}

bool CBooleanViewCore::SearchOtherUnits(int32_t from, const FindQuery& query, bool downward)
{
    CQY700Doc* doc = m_frame.m_pDoc;
    if (doc == nullptr)
        return false;
    const auto count = static_cast<int32_t>(doc->m_programs.size());
    ListFindHit hit;
    for (int32_t index = from; index >= 0 && index < count; index += downward ? 1 : -1) {
        if (SearchUnit(index, query, downward, hit)) {
            // The editor of the hit's kind may replace this window: nothing of
            // this view is touched after the switch.
            m_frame.OpenListFindHit(hit);
            return true;
        }
    }
    return false;
}

bool CBooleanViewCore::FindNext(const FindQuery& query, bool downward)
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
    const int32_t current = m_frame.m_nCurProgram;
    if (SearchOtherUnits(current + (downward ? 1 : -1), query, downward))
        return true;
    ShowErrorText(kIlErrNotFound);
    if (selected >= 0)
        SelectEditedRow(selected, 0);
    return false;
}

bool CBooleanViewCore::FindFromStart(const FindQuery& query)
{
    const int32_t selected = FirstSelectedRow();
    CQY700Doc* doc = m_frame.m_pDoc;
    const auto count = doc != nullptr ? static_cast<int32_t>(doc->m_programs.size()) : 0;
    ListFindHit hit;
    for (int32_t index = 0; index < count; ++index) {
        if (!SearchUnit(index, query, true, hit))
            continue;
        if (index == m_frame.m_nCurProgram && hit.nProgramType == kEditorIl) {
            SelectLine(hit.nPosition);
            return true;
        }
        m_frame.OpenListFindHit(hit);
        return true;
    }
    ShowErrorText(kIlErrNotFound);
    if (selected >= 0)
        SelectEditedRow(selected, 0);
    return false;
}

bool CBooleanViewCore::FindElementNext(const std::string& element, int32_t direction)
{
    return FindNext(FindQuery{true, element}, direction != 0);
}

bool CBooleanViewCore::FindStatementNext(const std::string& statement, int32_t mode)
{
    return FindNext(FindQuery{false, statement}, mode != 10);
}

bool CBooleanViewCore::FindElementFromStart(const std::string& element)
{
    return FindFromStart(FindQuery{true, element});
}

bool CBooleanViewCore::FindStatementFromStart(const std::string& statement)
{
    return FindFromStart(FindQuery{false, statement});
}

void CBooleanViewCore::OnFindNext(const FindRequest& request)
{
    const int32_t option = request.nOption;
    if (option < 10) {
        const std::string element = Canonical(platform::ToUpperAscii(request.strText));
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
    if (FindInstruction(statement.substr(0, statement.find(' '))) == -1) {
        ShowMessageId(kMsgInvalidMnemonic);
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
    if (row < 0)
        row = RowCount() - 1;
    SelectEditedRow(row, 0);
    ScrollRowToTop(row);
}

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
        if (token.size() >= 2 && token[1] >= '0' && token[1] <= '9' && kLetters.find(token[0]) != std::string_view::npos)
            return token;
    }
    return {};
}

void CBooleanViewCore::OnListFindCommand()
{
    if (FirstSelectedRow() < 0)
        return;
    OpenListFind(SelectedRowElement());
}
