// The instruction-list view's side of online monitoring and of the
// simulator's values: the start with its PLC checks, the value rows under
// the statement rows, the requests of the page and the values written into
// the rows, from the poll results or from the display copy.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "ladder/LadderValueSource.h"
#include "program/BooleanProgram.h"
#include "program/InstructionTables.h"
#include "program/ResourceTexts.h"
#include "program/TextHelpers.h"
#include "simulator/ElementAccess.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <string_view>

namespace {

enum MonitorStringId : int32_t {
    kStrOff = 61627,
    kStrOn = 61628,
    kMsgIlErrorsStopMonitoring = 62750,
};

constexpr uint32_t kOffRed = 0xFF0000u;
// Caps the value rows one statement can get; GetRowElements stops collecting names at this count,
// across its operand cells.
constexpr std::size_t kMaxRowNames = 10;
// A value's text ends in blanks and ")": 14 after an integer, 11 after a float.
const std::string kIntegerTail = std::string(14, ' ') + ")";
const std::string kFloatTail = std::string(11, ' ') + ")";

std::string Trimmed(const std::string& text) { return std::string(TrimWhiteSpace(text)); }

bool StartsWith(const std::string& text, char c) { return !text.empty() && text[0] == c; }

// Index 0 of an empty std::string reads as '\0', which matches nothing here, so callers may pass
// text[0] without testing for empty text.
bool IsOneOf(char c, std::string_view letters) { return c != '\0' && letters.find(c) != std::string_view::npos; }

bool IsMul(const std::string& mnemonic) { return mnemonic == "MUL" || mnemonic == "MULP"; }

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// A value row is known by its text alone: the first non-blank of the instruction cell is "(".
// Removing, paging and writing values all rest on this test.
bool IsValueRowCell(const std::string& instructionCell) { return StartsWith(Trimmed(instructionCell), '('); }

// InsertMonitorRows compares this text verbatim to recognise a row that already stands, so the
// blanks count. The "=" must stay the first one in the label, since ValueRowName cuts the name
// there.
std::string ValueRowLabel(const std::string& name, bool commentsShown)
{
    return commentsShown ? std::string(8, ' ') + "(" + name + std::string(7, ' ') + "="
                         : std::string(5, ' ') + "(" + name + std::string(5, ' ') + "=";
}

// The element of a value row: between its "(" and the first "=".
std::string ValueRowName(const std::string& instructionCell)
{
    const std::string trimmed = Trimmed(instructionCell);
    if (!StartsWith(trimmed, '(')) {
        return {};
    }
    // For "(D0     =" the "=" is at 8, so 7 characters from index 1 are taken and trimmed to "D0".
    // Without "=" the rest of the cell is the name.
    const std::size_t equals = trimmed.find('=');
    return Trimmed(trimmed.substr(1, equals == std::string::npos ? std::string::npos : equals - 1));
}

// Digits only, in the base, within 32 bits.
bool ParseNumber(std::string_view digits, int base, int32_t& number)
{
    if (digits.empty()) {
        return false;
    }
    // The end check refuses trailing characters: "10Z" stops at the Z and fails. An octal parse of
    // "18" stops at the 8 and fails the same way, and a number beyond int32_t comes back as an
    // error.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    return error == std::errc() && end == digits.data() + digits.size();
}

std::string HexText(uint32_t value)
{
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
    return std::string(text, end);
}

enum class ValueKind { Word, Dword, Real };

std::string FormatValue(int32_t value, ValueKind kind, bool hex)
{
    switch (kind) {
    case ValueKind::Word: {
        // The low 16 bits are shown signed: 0xFFFF gives -1 in decimal.
        const auto low = static_cast<int16_t>(value & 0xFFFF);
        if (!hex) {
            return std::to_string(low) + kIntegerTail;
        }
        // The sign extension turns a negative word into eight hex digits, so -1 gives "ffffffff"
        // and the last four, "ffff", are kept. A small positive word stays short: 5 gives "5",
        // without leading zeros.
        std::string text = HexText(static_cast<uint32_t>(static_cast<int32_t>(low)));
        return (text.size() > 4 ? text.substr(text.size() - 4) : text) + kIntegerTail;
    }
    case ValueKind::Dword:
        return (hex ? HexText(static_cast<uint32_t>(value)) : std::to_string(value)) + kIntegerTail;
    // The 32 bits are taken as the float's bit pattern, not converted: 0x3F800000 shows as
    // 1.00000e+00. The hex setting has no effect on reals.
    case ValueKind::Real: {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, std::bit_cast<float>(value),
                                       std::chars_format::scientific, 5).ptr;
        return std::string(text, end) + kFloatTail;
    }
    }
    return {};
}

// The operand of a floating-point instruction a value row shows.
ValueKind FloatOperandKind(const std::string& mnemonic, bool second)
{
    // Drops the trailing P, so FLTP is treated as FLT and DFLTP as DFLT. The length test comes
    // first, which leaves three-letter names whole and keeps back() off an empty string.
    const std::string_view base = std::string_view(mnemonic).substr(
        0, mnemonic.size() - (mnemonic.size() > 3 && mnemonic.back() == 'P' ? 1 : 0));
    if (base == "FLT") {
        return second ? ValueKind::Real : ValueKind::Word;
    }
    if (base == "DFLT") {
        return second ? ValueKind::Real : ValueKind::Dword;
    }
    // The mirror of FLT and DFLT: here the first operand is the real and the result is the
    // integer, 16 bits for INT and 32 for DINT.
    if (base == "INT") {
        return second ? ValueKind::Word : ValueKind::Real;
    }
    if (base == "DINT") {
        return second ? ValueKind::Dword : ValueKind::Real;
    }
    return ValueKind::Real;
}

// A double-word instruction's operands and a floating-point instruction's
// real (or 32-bit) ones are read at 32 bits; only a real instruction's
// 16-bit operand is not.
bool IsWideOperand(const std::string& mnemonic, bool second)
{
    // Tested first, so a double-word instruction is wide for every operand, whatever its place.
    if (CMainFrameState::IsDoubleWordInstruction(mnemonic)) {
        return true;
    }
    return CMainFrameState::IsFloatInstruction(mnemonic) && FloatOperandKind(mnemonic, second) != ValueKind::Word;
}

std::string LoadText(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

} // namespace

// --- the frame's client ----------------------------------------------------------------

void CBooleanMonitorClient::OnMonitorStart() { m_view.OnToggleMonitoring(); }
void CBooleanMonitorClient::UpdateMonitorElements() { m_view.UpdateMonitorElements(); }
void CBooleanMonitorClient::OnMonitorValues(const std::vector<MonitorResult>& values)
{
    m_view.OnMonitorValues(values);
}
void CBooleanMonitorClient::OnSimulationChanged() { m_view.OnSimulationChanged(); }

// --- start and stop --------------------------------------------------------------------

void CBooleanViewCore::OnToggleMonitoring()
{
    // A block of an SFC program: the SFC window monitors its whole chart.
    if (IMonitorClient* sfc = m_frame.SfcPaneMonitorClient(false)) {
        sfc->OnMonitorStart();
        return;
    }
    // A selection of several rows falls back to row 0 before rows are inserted or removed. This
    // runs ahead of the start checks, so it happens even when the start is then refused.
    if (SelectedCount() > 1) {
        ClearSelection();
        SelectRow(0);
        SelectionChanged();
    }
    if (m_frame.IsMonitoring()) {
        // Timer 1 ends the worker at its next tick.
        m_frame.SetMonitoring(false);
        ShowMonitorRows(false);
        return;
    }
    if (CheckMonitorStart(m_frame) == 0) {
        return;
    }
    // The order matters: UpdateMonitorElements returns at once unless the flag is set and a worker
    // exists, and it reads the visible page, so the value rows must already be in place when it
    // collects.
    m_frame.SetMonitoring(true);
    m_frame.StartMonitorWorker();
    ShowMonitorRows(true);
    UpdateMonitorElements();
}

// The simulator uses the same value rows as online monitoring; OnMonitorValues later decides where
// the values come from.
void CBooleanViewCore::OnSimulationChanged() { ShowMonitorRows(m_frame.IsSimulating()); }

bool CBooleanViewCore::TakesMouseWheel() const { return !m_frame.IsMonitoring(); }

void CBooleanViewCore::OnScrollEnd()
{
    if (!m_frame.IsMonitoring()) {
        return;
    }
    // In an SFC window the chart's steps stay polled with the page.
    if (IMonitorClient* sfc = m_frame.SfcPaneMonitorClient(false)) {
        // Scrolling changes which statements are visible, and the requests cover just the visible
        // page, so they are collected again here.
        sfc->UpdateMonitorElements();
    } else {
        UpdateMonitorElements();
    }
}

void CBooleanViewCore::OpenElementSet(const std::string& element)
{
    if (m_frame.m_pElementSetDialog != nullptr) {
        m_frame.m_pElementSetDialog->OpenOnElement(element);
    }
}

// --- value rows ---------------------------------------------------------------------------

void CBooleanViewCore::ShowMonitorRows(bool show)
{
    if (show) {
        InsertMonitorRows();
    } else {
        RemoveMonitorRows();
    }
    // One redraw for the whole change.
    RowsChanged(-1);
    SelectionChanged();
}

// Both rebuild the rows in one walk: a long unit has thousands of them.
void CBooleanViewCore::RemoveMonitorRows()
{
    std::vector<IlRow> rows;
    std::vector<uint8_t> selected;
    rows.reserve(m_rows.size());
    selected.reserve(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const auto& cells = m_rows[row].cells;
        // InsertMonitorRows parks an element comment in this cell, so text here on a value row
        // means the row was borrowed from a comment.
        const std::string& comment = cells[kIlOperand2Column].text;
        const bool valueRow = IsValueRowCell(cells[kIlInstructionColumn].text);
        // An element comment moved aside for a value row goes back, also
        // one the row's statement had no element for.
        const bool movedComment = valueRow ? !Trimmed(comment).empty()
                                           : Trimmed(cells[kIlInstructionColumn].text).empty() &&
                                                 StartsWith(comment, ';');
        // A value row inserted as a new row carries no comment and vanishes, together with its
        // selection flag, so m_rows and m_selected stay in step.
        if (valueRow && !movedComment) {
            continue;
        }
        // The comment is a reference into m_rows[row], so that row is moved from only in the
        // branch that does not use the comment.
        rows.push_back(movedComment ? CommentRow(kIlOperand1Column, comment) : std::move(m_rows[row]));
        // m_selected may be shorter than m_rows; a row without a flag counts as not selected.
        selected.push_back(row < m_selected.size() ? m_selected[row] : 0);
    }
    m_rows.swap(rows);
    m_selected.swap(selected);
}

void CBooleanViewCore::InsertMonitorRows()
{
    const bool shown = m_bShowComments != 0;
    if (shown) {
        // Element-comment rows lend their rows to the values: their text
        // moves to the operand-2 cell.
        for (IlRow& row : m_rows) {
            // This pass must finish before the walk below, which finds the rows it can borrow by
            // the ";" in their operand-2 cell.
            IlCell& first = row.cells[kIlOperand1Column];
            if (StartsWith(first.text, ';')) {
                row.cells[kIlOperand2Column] = {first.text, kIlCommentColor, kIlWhite};
                first = {};
            }
        }
    }
    const auto count = static_cast<int32_t>(m_rows.size());
    std::vector<IlRow> rows;
    std::vector<uint8_t> selected;
    rows.reserve(m_rows.size());
    selected.reserve(m_rows.size());
    // Moves the row out of m_rows, so whatever is needed from its cells must be read before the
    // call. The selection flag travels with its row.
    const auto take = [&](int32_t row) {
        const auto at = static_cast<std::size_t>(row);
        rows.push_back(std::move(m_rows[at]));
        selected.push_back(at < m_selected.size() ? m_selected[at] : 0);
    };
    for (int32_t r = 0; r < count;) {
        // Read before take(r), which leaves the cells of row r moved from.
        const std::vector<std::string> names = GetRowElements(r);
        take(r);
        // The rows that follow r: its value rows as they stand, comment
        // rows lent to them, or new rows; never the end row.
        int32_t next = r + 1;
        for (const std::string& name : names) {
            const std::string label = ValueRowLabel(name, shown);
            // The last row is not used for values. With 10 rows, a statement in row 8 finds next
            // at 9 and gets new rows placed ahead of the end row.
            const bool endRow = next >= count - 1;
            // A row that already has this label is kept with the value it shows, so a repeated
            // call does not stack a second set under the statement.
            if (!endRow && CellText(next, kIlInstructionColumn) == label) {
                take(next++);
                continue;
            }
            // With two names and one comment row below the statement, the first name takes the
            // comment's row and the second gets a new one. The comment stays in the operand-2 cell
            // beside the value.
            if (!endRow && StartsWith(CellText(next, kIlOperand2Column), ';')) {
                take(next++);
            } else {
                rows.emplace_back();
                selected.push_back(0);
            }
            rows.back().cells[kIlInstructionColumn] = {label, kIlValueBlue, kIlWhite};
        }
        // Skips the rows taken above; they are already in the new list, and visiting them again
        // would push moved-from rows.
        r = next;
    }
    m_rows.swap(rows);
    m_selected.swap(selected);
}

std::vector<std::string> CBooleanViewCore::GetRowElements(int32_t row) const
{
    std::vector<std::string> names;
    const std::string& step = CellText(row, kIlStepColumn);
    // Rows without a step, such as the inserted value rows, or with a step starting with "*" yield
    // no names and so get no value rows.
    if (row < 0 || row >= RowCount() || step.empty() || step[0] == '*') {
        return names;
    }
    for (int32_t column = kIlOperand1Column; column < kIlColumns && names.size() < kMaxRowNames; ++column) {
        // Operands fill from the left, so the first empty cell, or a comment, ends the statement.
        const std::string& cell = CellText(row, column);
        if (cell.empty() || cell[0] == ';') {
            break;
        }
        std::vector<std::string> tokens;
        // K4X0 splits into K4 and X0 and is joined again as one name, a Z1 after it is appended to
        // give K4X0Z1, and a Z1 standing alone becomes a name itself. A plain constant such as
        // K100 matches no branch and gets no value row.
        CMainFrameState::TokenizeStatement(Trimmed(cell), tokens);
        bool taken = false;  // a name of this cell
        for (std::size_t t = 0; t < tokens.size() && names.size() < kMaxRowNames; ++t) {
            const std::string& token = tokens[t];
            if (IsOneOf(token[0], "CDMSTXY")) {
                names.push_back(token);
                taken = true;
            } else if (token[0] == 'K' && t + 1 < tokens.size() && IsOneOf(tokens[t + 1][0], "MSXY")) {
                names.push_back(token + tokens[t + 1]);
                ++t;
                taken = true;
            } else if (token[0] == 'V' || token[0] == 'Z') {
                // An index joins only the element of its own operand.
                if (!taken) {
                    names.push_back(token);
                    taken = true;
                } else if (names.back().find_first_of("XYSMTCD") != std::string::npos) {
                    names.back() += token;
                }
            }
        }
    }
    return names;
}

// --- requests -----------------------------------------------------------------------------

std::string CBooleanViewCore::StripConstantOperand(const std::string& operand)
{
    const auto all = [&](std::string_view digits) {
        // A lone "K" or "H" is not a constant, hence the size test. K100 and H1F are stripped to
        // empty text, while K4X0 comes back whole because X is not a digit.
        return operand.size() > 1 &&
               std::all_of(operand.begin() + 1, operand.end(),
                           [&](char c) { return digits.find(c) != std::string_view::npos; });
    };
    if ((StartsWith(operand, 'K') && all("0123456789")) || (StartsWith(operand, 'H') && all("0123456789ABCDEF"))) {
        return {};
    }
    return operand;
}

bool CBooleanViewCore::IsNonContactInstruction(const std::string& mnemonic)
{
    // An unknown mnemonic counts as a contact here. The answer decides how T and C are shown: on
    // or off for contacts, the current value for other instructions.
    const int32_t row = FindInstruction(mnemonic);
    if (row < 0) {
        return false;
    }
    const int32_t symbol = InstrSetTable()[static_cast<std::size_t>(row)].ladderSymbol;
    return symbol < kLadderContact || symbol > kLadderContactFall;
}

int32_t CBooleanViewCore::FirstInstructionRowOfPage() const
{
    // Value rows at the top of the page belong to the statement above it.
    int32_t row = std::clamp(TopRow(), 0, RowCount());
    // Steps up from value rows to their statement, so its elements stay requested and
    // OnMonitorValues knows the instruction when the statement itself has scrolled off the top.
    while (row > 0 && row < RowCount() && IsValueRowCell(CellText(row, kIlInstructionColumn))) {
        --row;
    }
    return row;
}

// Builds the names the values are later found by: "#" asks for 32 bits, ";" for the current value
// of a T or C, and no mark for the plain read. Without forWorker, indexed operands, their index
// registers and K groups are listed without marks; plain D, T and C elements keep theirs.
// OnMonitorValues must build the same names, or its lookup finds nothing.
void CBooleanViewCore::CollectRequests(std::vector<std::string>& elements, std::vector<std::string>& statements,
                                       bool forWorker) const
{
    // The statement in the bottom row of the page shows no value rows.
    const int32_t end = std::min(TopRow() + PageRows() - 1, RowCount());
    for (int32_t row = FirstInstructionRowOfPage(); row < end; ++row) {
        const std::string mnemonic = Trimmed(CellText(row, kIlInstructionColumn));
        if (mnemonic.empty() || mnemonic[0] == '(') {
            continue;
        }
        const bool nonContact = IsNonContactInstruction(mnemonic);
        for (int32_t column = kIlOperand1Column; column < kIlColumns; ++column) {
            const std::string operand = Trimmed(CellText(row, column));
            if (operand.empty()) {
                break;
            }
            if (CBooleanProgram::HasVariableOperand(operand) == 0) {
                continue;
            }
            const std::string s = StripConstantOperand(operand);
            if (s.empty()) {
                continue;
            }
            // Counts operands from 1, so 2 and above use the rule for the second operand, and 3 is
            // MUL's product.
            const int32_t number = column - kIlInstructionColumn;
            // 32 bits: a double-word instruction's operands, MUL's product.
            const bool wide = IsWideOperand(mnemonic, number >= 2) || (forWorker && IsMul(mnemonic) && number == 3);
            const std::string wideMark = wide ? "#" : "";
            // An indexed operand makes two requests: its index register among the elements and the
            // whole expression among the statements. This test comes before the one for K, so
            // K4X0Z1 is handled here as well.
            if (s.find_first_of("VZ") != std::string::npos) {
                std::size_t at = s.find('V') != std::string::npos ? s.find('V') : s.find('Z');
                std::string expression = s;
                if (forWorker && nonContact) {
                    const std::string mark = wide ? "#" : s.find_first_of("TC") != std::string::npos ? ";" : "";
                    expression = mark + s;
                    // The mark shifts the text, and the index position must shift with it. D0Z1 at
                    // 32 bits becomes "#D0Z1", at goes from 2 to 3, and the scan over the digits
                    // cuts out Z1, which is requested as "#Z1".
                    at += mark.size();
                }
                std::size_t digits = at + 1;
                while (digits < expression.size() && IsDigitChar(expression[digits])) {
                    ++digits;
                }
                const std::string index = expression.substr(at, digits - at);
                InsertSortedUnique(elements, (forWorker ? wideMark : std::string()) + index);
                InsertSortedUnique(statements, expression);
            } else if (s.find('K') != std::string::npos) {
                // A bit group such as K4X0 goes to the statements as a whole; plain constants were
                // already stripped above.
                InsertSortedUnique(statements, (forWorker ? wideMark : std::string()) + s);
            } else if (IsOneOf(s[0], "TC") && nonContact) {
                // Outside contacts a timer or counter is asked for its number, not its on/off
                // state, and the mark tells the two requests apart.
                InsertSortedUnique(elements, (wide ? "#" : ";") + s);
            } else if (IsOneOf(s[0], "DVZ")) {
                // V and Z of a double-word operand are asked at 32 bits too,
                // so the refresh finds what it looks up.
                InsertSortedUnique(elements, wideMark + s);
            } else {
                InsertSortedUnique(elements, s);
            }
        }
    }
}

void CBooleanViewCore::CollectMonitorElements(std::vector<std::string>& elements,
                                              std::vector<std::string>& statements) const
{
    CollectRequests(elements, statements, false);
}

void CBooleanViewCore::UpdateMonitorElements()
{
    if (!m_frame.IsMonitoring()) {
        return;
    }
    // Monitoring is on at this point, so outside an SFC window the toggle takes its stop branch
    // and does not come back here. The message follows once the value rows are gone.
    if (const CBooleanProgram* unit = GetIlUnit(); unit != nullptr && unit->m_bHasErrors != 0) {
        OnToggleMonitoring();
        ShowMessageId(kMsgIlErrorsStopMonitoring);
        return;
    }
    if (m_frame.m_pMonitorWorker == nullptr) {
        return;
    }
    std::vector<std::string> elements;
    std::vector<std::string> statements;
    CollectRequests(elements, statements, true);
    m_frame.m_pMonitorWorker->SetMonitorElements(std::move(elements));
    m_frame.m_pMonitorWorker->SetMonitorStatements(std::move(statements));
}

// --- values -------------------------------------------------------------------------------

IlCell CBooleanViewCore::FormatMonitorValue(const std::string& element, const std::string& instruction,
                                            bool secondOperand, int32_t value) const
{
    // Only an unmarked T or C is shown as on or off; ";T5" starts with the mark and goes on to the
    // number formats.
    if (IsOneOf(element[0], "XYSMTC")) {
        return value == 0 ? IlCell{LoadText(kStrOff), kOffRed, kIlWhite} : IlCell{LoadText(kStrOn), kIlValueBlue, kIlWhite};
    }
    ValueKind kind = ValueKind::Word;
    // The float rules go before the marks, because "#" alone cannot tell a real from a 32-bit
    // integer.
    if (CMainFrameState::IsFloatInstruction(instruction)) {
        kind = FloatOperandKind(instruction, secondOperand);
    } else if (element.rfind(";C", 0) == 0) {
        int32_t number = 0;
        // Only the digits right after ";C" count, so an indexed counter is judged by its base
        // number. ";C199" is shown as a word and ";C200" as a double word, the same limit
        // ReadDisplayValue uses for its access width.
        const std::string_view digits = std::string_view(element).substr(2);
        const std::size_t length = std::find_if_not(digits.begin(), digits.end(), IsDigitChar) - digits.begin();
        kind = ParseNumber(digits.substr(0, length), 10, number) && number >= 200 ? ValueKind::Dword : ValueKind::Word;
    } else if (element[0] == '#') {
        kind = ValueKind::Dword;
    }
    return {FormatValue(value, kind, m_frame.m_bHexDisplay != 0), kIlValueBlue, kIlWhite};
}

void CBooleanViewCore::OnMonitorValues(const std::vector<MonitorResult>& results)
{
    const bool online = m_frame.IsMonitoring();
    // Results that arrive after both modes have ended are dropped, so nothing is written into
    // statement rows.
    if (!online && !m_frame.IsSimulating()) {
        return;
    }
    const int32_t top = std::max(TopRow(), 0);
    // One row further than CollectRequests goes: the bottom row may be a value row whose statement
    // stands above it.
    const int32_t end = std::min(TopRow() + PageRows(), RowCount());
    std::string current;  // the statement the value rows belong to
    std::string product;  // MUL's third operand
    int32_t first = -1;
    int32_t last = -1;
    // The walk may begin above the page just to learn the current statement; value rows above top
    // are passed over without being written.
    for (int32_t row = FirstInstructionRowOfPage(); row < end; ++row) {
        const std::string cell = Trimmed(CellText(row, kIlInstructionColumn));
        if (cell.empty()) {
            continue;
        }
        if (cell[0] != '(') {
            // A cell starting with "<" leaves the current statement unchanged.
            if (cell[0] != '<') {
                current = cell;
                if (IsMul(current)) {
                    product = Trimmed(CellText(row, kIlOperand1Column + 2));
                }
            }
            continue;
        }
        std::string element = ValueRowName(cell);
        if (row < top || element.empty()) {
            continue;
        }
        // A value row directly below another one counts as the second operand, and so do any
        // further ones, like number >= 2 in CollectRequests.
        const bool second = row > 0 && IsValueRowCell(CellText(row - 1, kIlInstructionColumn));
        const bool dword = IsWideOperand(current, second);
        // In MUL D0 D2 D4 the row of D4 matches the product and is looked up as "#D4", the name
        // CollectRequests gave operand 3.
        const bool mulProduct = IsMul(current) && element == product;
        if (IsOneOf(element[0], "DKHVZ")) {
            element.insert(0, dword || mulProduct ? "#" : "");
        } else if (IsOneOf(element[0], "TC") && IsNonContactInstruction(current)) {
            element.insert(0, dword || mulProduct ? "#" : ";");
        }
        int32_t value = 0;
        if (online) {
            const auto found = std::find_if(results.begin(), results.end(),
                                            [&](const MonitorResult& result) { return result.name == element; });
            // Without a result for this name the cell keeps what it showed before.
            if (found == results.end()) {
                continue;
            }
            value = found->value;
        } else {
            std::string read = element;
            // An indexed timer or counter is read without its mark: ";T0Z1" becomes "T0Z1", which
            // the two-letter case reads at 16 bits. The element itself keeps the mark, since
            // FormatMonitorValue needs it to show a number.
            if (read[0] == ';' && read.find_first_of("VZ") != std::string::npos) {
                read.erase(0, 1);
            }
            // A read that fails shows 0.
            ReadDisplayValue(read, value, dword || IsMul(current));
        }
        m_rows[static_cast<std::size_t>(row)].cells[kIlOperand1Column] =
            FormatMonitorValue(element, current, second, value);
        first = first < 0 ? row : first;
        last = row;
    }
    // One redraw spans the first to the last row written; none is made when no row changed.
    if (first >= 0) {
        CellsChanged(first, last);
    }
}

int32_t CBooleanViewCore::ReadDisplayValue(const std::string& text, int32_t& value, bool wide) const
{
    if (text.size() < 2) {
        return 0;
    }
    const auto read = [&](const std::string& kind, int32_t number, int32_t width) {
        return m_frame.ReadElementValue(kind, number, &value, width);
    };
    // The letter count tells the forms apart: one for D10, two for D0Z1 or K4X0, three for K4X0Z1.
    switch (CountLetters(text)) {
    case 1: {
        const bool prefixed = text[0] == '#' || text[0] == ';';
        const std::size_t at = prefixed ? 1 : 0;
        const char letter = text[at];
        const std::string_view digits = std::string_view(text).substr(at + 1);
        int32_t number = 0;
        // X and Y are numbered in octal, so X10 is number 8 and X8 is refused.
        const bool octal = !prefixed && (letter == 'X' || letter == 'Y');
        if (!ParseNumber(digits, octal ? 8 : 10, number)) {
            return 0;
        }
        if (text[0] == '#') {
            return read(std::string(1, letter), number, kAccess32);
        }
        if (text[0] == ';') {
            return read(std::string(1, letter), number, letter == 'C' && number >= 200 ? kAccess32 : kAccess16);
        }
        if (IsOneOf(letter, "XYMSTC")) {
            return read(std::string(1, letter), number, kAccessBit);
        }
        return IsOneOf(letter, "DVZ") ? read(std::string(1, letter), number, kAccess16) : 0;
    }
    case 2: {
        if (text[0] == '#') {
            // A 32-bit bit group as a whole.
            if (text[1] == 'K') {
                // A group goes down as text, mark included; the number is its offset, 0 when there
                // is no index.
                return read(text, 0, kAccessGroup);
            }
            std::vector<std::string> tokens;
            CMainFrameState::TokenizeStatement(text.substr(1), tokens);
            int32_t index = 0;
            int32_t number = 0;
            if (tokens.size() != 2 || tokens[1].size() < 2 || !IsOneOf(tokens[1][0], "VZ") ||
                !ParseNumber(std::string_view(tokens[1]).substr(1), 10, index) ||
                !ParseNumber(std::string_view(tokens[0]).substr(1), 10, number)) {
                return 0;
            }
            // A Z index is the V:Z pair at 32 bits; a V index its 16 bits.
            const bool pair = tokens[1][0] == 'Z';
            if (read(tokens[1].substr(0, 1), index, pair ? kAccess32 : kAccess16) == 0) {
                return 0;
            }
            // Worked out before the next read, which writes into the same value. A V index is
            // signed: 0xFFFE is -2, so D10V1 reads D8.
            const int32_t offset = pair ? value : static_cast<int16_t>(value & 0xFFFF);
            return read(tokens[0].substr(0, 1), number + offset, kAccess32);
        }
        // K1X0, with four characters, is the shortest group that passes.
        if (text[0] == 'K' && text.size() > 3 && text.find('Z') == std::string::npos) {
            return read(text, 0, kAccessGroup);
        }
        std::vector<std::string> tokens;
        CMainFrameState::TokenizeStatement(text, tokens);
        if (tokens.size() != 2 || tokens[1].size() < 2 || !IsOneOf(tokens[1][0], "VZ")) {
            return 0;
        }
        int32_t index = 0;
        int32_t number = 0;
        const char letter = tokens[0][0];
        // An indexed bit element reads the bit at its number plus the index.
        const bool bit = IsOneOf(letter, "XYMS");
        // The base number is converted before the index is added: X10 with an index of 1 is 8 + 1
        // = 9, the input written X11.
        const int base = letter == 'X' || letter == 'Y' ? 8 : 10;
        if (!ParseNumber(std::string_view(tokens[1]).substr(1), 10, index) ||
            !ParseNumber(std::string_view(tokens[0]).substr(1), base, number) ||
            read(tokens[1].substr(0, 1), index, kAccess16) == 0) {
            return 0;
        }
        const int32_t offset = static_cast<int16_t>(value & 0xFFFF);
        return read(std::string(1, letter), number + offset, bit ? kAccessBit : kAccess16);
    }
    case 3: {
        std::vector<std::string> tokens;
        CMainFrameState::TokenizeStatement(text, tokens);
        if (tokens.size() != 3 || tokens[2].size() < 2 || !IsOneOf(tokens[2][0], "VZ")) {
            return 0;
        }
        int32_t index = 0;
        // A Z index is read at 32 bits only when the caller asks for a wide read; a V index stays
        // at 16 bits, signed.
        const int32_t width = tokens[2][0] == 'Z' && wide ? kAccess32 : kAccess16;
        if (!ParseNumber(std::string_view(tokens[2]).substr(1), 10, index) ||
            read(tokens[2].substr(0, 1), index, width) == 0) {
            return 0;
        }
        const int32_t offset = width == kAccess32 ? value : static_cast<int16_t>(value & 0xFFFF);
        // K4X0Z1 is read as the group K4X0 with the index value passed as its offset.
        return read(tokens[0] + tokens[1], offset, kAccessGroup);
    }
    default:
        return 0;
    }
}
