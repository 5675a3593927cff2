// Finding cells by text, operand or statement; the statement an element
// stands for; replacing an element in a statement; comments to Big5.

#include <algorithm>

#include "app/MainFrameState.h"
#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/TextHelpers.h"

namespace {

// The cell after the head holding the end flag of its kind; the last cell
// when the run is not closed.
std::size_t RunEnd(const CLadderRung& rung, std::size_t head, int32_t endKind)
{
    // The search starts behind the head and the result is an inclusive index, so callers loop with
    // i <= end. The rung must hold at least one cell, because the fallback takes size() - 1.
    for (std::size_t i = head + 1; i < rung.m_cells.size(); ++i) {
        if (rung.m_cells[i].m_nKind == endKind && rung.m_cells[i].m_bEnd)
            return i;
    }
    return rung.m_cells.size() - 1;
}

// A box operand's whole text: the record comment where the placement
// shortened the text shown in the cell.
const std::string& OperandText(const CLadderCell& cell)
{
    // Only operand cells of a box can carry the longer record comment; a head or a comparison
    // operand is taken from its shown text.
    const bool boxOperand = cell.m_nKind == kCellBoxOperand || cell.m_nKind == kCellBoxLast;
    return boxOperand && !cell.RecordComment().empty() ? cell.RecordComment() : cell.m_strText;
}

// The operator of a comparison mnemonic as its head shows it: "AND>=" gives
// ">=", "DLD=" gives "D=".
std::string CompareOperator(const std::string& mnemonic)
{
    // The mnemonic needs at least two characters, which CellMatchesMnemonic ensures by asking for
    // three. In "AND>=" the last but one character is '>', so two are taken; in "LD=" it is 'D',
    // so only "=" is.
    const std::size_t n = mnemonic.size();
    const char first = mnemonic[n - 2];
    const bool twoCharacters = first == '<' || first == '=' || first == '>';
    std::string op = mnemonic.substr(twoCharacters ? n - 2 : n - 1);
    return mnemonic[0] == 'D' ? "D" + op : op;
}

}  // namespace

// Every search ends here, hit or miss: the cursor moves and the caller's column and row are
// written where given. A row without a rung, as in an empty program, gets the kind kRowCells.
void CLadderProgram::SetFound(int32_t foundRow, int32_t foundColumn, int32_t* column, int32_t* row)
{
    m_nCursorRow = foundRow;
    m_nCursorColumn = foundColumn;
    const CLadderRung* rung = GetRung(foundRow);
    m_nCursorRowKind = rung != nullptr ? rung->m_nKind : kRowCells;
    if (column != nullptr)
        *column = foundColumn;
    if (row != nullptr)
        *row = foundRow;
}

// The common end of a search without a hit. It returns 0 but still moves the cursor, forward to
// the last cell of the last rung, backward or in an empty program to row 0, column 0.
int32_t CLadderProgram::ScanEnd(int32_t direction, int32_t* column, int32_t* row)
{
    if (direction != 0 && !m_rungs.empty()) {
        const int32_t last = RungCount() - 1;
        // Columns count from -1, so the last column is the cell count less 2: a rung of 12 cells
        // ends at column 10.
        SetFound(last, GetRungCellCount(last) - 2, column, row);
    } else {
        SetFound(0, 0, column, row);
    }
    return 0;
}

namespace {

// Both pointers are set together or stay null together, so callers test only the cell. They point
// into the program's rungs and hold only while those rungs are unchanged.
struct ScanHit {
    const CLadderRung* rung = nullptr;
    const CLadderCell* cell = nullptr;
};

// Visits the cell rungs forward from (row, column) to the end, or backward
// to row 0, column -1; stops at the first cell the test accepts.
template <typename Test>
ScanHit Scan(const CLadderProgram& unit, bool forward, int32_t startRow, int32_t startColumn, Test test)
{
    // A start row outside the program, such as -1 from an empty one, skips the loop and gives an
    // empty hit.
    const int32_t rows = unit.RungCount();
    for (int32_t row = startRow; row >= 0 && row < rows; row += forward ? 1 : -1) {
        const CLadderRung& rung = *unit.m_rungs[static_cast<std::size_t>(row)];
        if (!rung.IsCellRung())
            continue;
        const bool first = row == startRow;
        const std::size_t count = rung.m_cells.size();
        for (std::size_t k = 0; k < count; ++k) {
            // Going backward the index is mirrored: with 5 cells, k = 0 visits cell 4 and k = 4
            // visits cell 0.
            const CLadderCell& cell = rung.m_cells[forward ? k : count - 1 - k];
            // The column limit counts only on the start row; further rows are visited whole. The
            // start column itself is tested, so a caller who wants the next hit must pass a column
            // beyond the last one.
            if (first && (forward ? cell.m_nColumn < startColumn : cell.m_nColumn > startColumn))
                continue;
            if (test(rung, cell))
                return {&rung, &cell};
        }
    }
    return {};
}

}  // namespace

// Searches the whole program whatever the cursor position: direction 0 goes backward from the last
// row, any other value forward from the first. The start columns -1 and INT32_MAX exclude no cell.
int32_t CLadderProgram::FindElement(const std::string& text, int32_t direction, int32_t* column, int32_t* row)
{
    const bool forward = direction != 0;
    const ScanHit found = Scan(*this, forward, forward ? 0 : RungCount() - 1, forward ? -1 : INT32_MAX,
                                    [&](const CLadderRung&, const CLadderCell& cell) {
                                        return cell.m_strText == text || CellMatchesText(text, cell.m_strText);
                                    });
    if (found.cell == nullptr)
        return ScanEnd(direction, column, row);
    SetFound(found.rung->m_nRow, found.cell->m_nColumn, column, row);
    return 1;
}

// Unlike FindElement, this starts from the column and row passed in and overwrites them with the
// result. A null pointer or a row outside the program returns 0 and leaves the cursor alone.
int32_t CLadderProgram::FindCellText(const std::string& text, int32_t direction, int32_t* column, int32_t* row)
{
    if (column == nullptr || row == nullptr || *row < 0 || *row >= RungCount())
        return 0;
    const bool forward = direction != 0;
    // The start column is limited only on the side where the scan begins: forward, -5 becomes -1;
    // backward on a rung of 12 cells, 99 becomes 10.
    const int32_t start = forward ? std::max(*column, -1) : std::min(*column, GetRungCellCount(*row) - 2);
    const ScanHit found =
        Scan(*this, forward, *row, start, [&](const CLadderRung& rung, const CLadderCell& cell) {
            // The tests run from cheap to costly: equal text first, then the quick filter, and
            // only then is the cell's statement built and searched for the token.
            return cell.m_strText == text ||
                   (CellMayUse(cell, text) && CellMatchesText(text, GetCellStatement(rung, cell)));
        });
    if (found.cell == nullptr)
        return ScanEnd(direction, column, row);
    SetFound(found.rung->m_nRow, found.cell->m_nColumn, column, row);
    return 1;
}

int32_t CLadderProgram::FindStatement(const std::string& statement, int32_t direction, int32_t* column, int32_t* row)
{
    // The text is split at its first blank: "LD X000" gives the mnemonic "LD" and the operands
    // "X000". Without a blank the whole text is the mnemonic, and a cell matching it is a hit.
    const std::size_t blank = statement.find(' ');
    const std::string mnemonic = statement.substr(0, blank);
    const std::string operands =
        blank == std::string::npos ? std::string() : std::string(TrimWhiteSpace(statement.substr(blank + 1)));
    // Here 10 means backward and any other value forward, while the other searches take 0 as
    // backward. ScanEnd follows the latter rule, so the direction is translated before it is
    // called.
    const bool forward = direction != 10;
    const ScanHit found = Scan(*this, forward, forward ? 0 : RungCount() - 1, forward ? -1 : INT32_MAX,
                                    [&](const CLadderRung& rung, const CLadderCell& cell) {
                                        if (!CellMatchesMnemonic(cell, mnemonic))
                                            return false;
                                        if (operands.empty())
                                            return true;
                                        // The flag is set anew for each candidate because
                                        // OperandMatchesCell clears it after the first operand.
                                        // Set once before the scan, it would serve only the first
                                        // ASC box compared.
                                        m_bAscSearch = mnemonic == "ASC" ? 1 : 0;
                                        return CellOperandsMatch(rung, operands, cell.m_nColumn) != 0;
                                    });
    if (found.cell == nullptr)
        return ScanEnd(forward ? 1 : 0, column, row);
    SetFound(found.rung->m_nRow, found.cell->m_nColumn, column, row);
    return 1;
}

// A quick filter for FindCellText: a true result only means the cell is worth the full test, and a
// false one saves building its statement.
bool CLadderProgram::CellMayUse(const CLadderCell& cell, const std::string& element)
{
    // A head's statement joins the cells of its run; any other is the
    // cell's text after a mnemonic, which holds no element name.
    const bool head = cell.m_nKind == kCellCompareHead || cell.m_nKind == kCellBoxHead;
    return head || MayHoldToken(cell.m_strText, element);
}

int32_t CLadderProgram::CellMatchesText(const std::string& text, const std::string& cellText)
{
    // The arguments change places here: StatementHasToken takes the text to search first and the
    // token second.
    return CMainFrameState::StatementHasToken(cellText, text) ? 1 : 0;
}

// Contacts and coils get the mnemonic of their kind before the text. The heads of comparisons and
// boxes gather their run up to its end cell.
std::string CLadderProgram::GetCellStatement(const CLadderRung& rung, const CLadderCell& cell) const
{
    const std::string text(TrimWhiteSpace(cell.m_strText));
    switch (cell.m_nKind) {
    case kCellOpenContact:
        return "LD " + text;
    case kCellClosedContact:
        return "LDI " + text;
    case kCellRisingContact:
        return "LDP " + text;
    case kCellFallingContact:
        return "LDF " + text;
    case kCellCoil:
        return "OUT " + text;
    case kCellClosedCoil:
        return "OUTI " + text;
    case kCellCompareFirst:
    case kCellCompareSecond:
    case kCellBoxOperand:
    case kCellBoxLast:
        // GetCellText therefore steps back to the head before it asks for a statement.
        return {};  // an inner cell has no statement of its own
    case kCellCompareHead:
    case kCellBoxHead: {
        const int32_t headIndex = rung.FindCellIndex(cell.m_nColumn);
        if (headIndex < 0)
            return {};
        const auto head = static_cast<std::size_t>(headIndex);
        const bool compare = cell.m_nKind == kCellCompareHead;
        const std::size_t end = RunEnd(rung, head, compare ? kCellCompareSecond : kCellBoxLast);
        std::string statement;
        if (compare) {
            // Always the LD form; the rung's shape decides LD, AND or OR.
            statement = !text.empty() && text[0] == 'D' ? "DLD" + text.substr(1) : "LD" + text;
            for (std::size_t i = head + 1; i <= end; ++i) {
                const std::string_view operand = TrimWhiteSpace(rung.m_cells[i].m_strText);
                // Empty cells are passed over so that they add no extra blank between operands.
                if (!operand.empty())
                    statement.append(" ").append(operand);
            }
        } else {
            // A box starts at its head, whose text is the mnemonic, and OperandText supplies full
            // operands where the shown ones were shortened. The blank added after the last cell is
            // trimmed off on return.
            for (std::size_t i = head; i <= end; ++i)
                statement.append(TrimWhiteSpace(OperandText(rung.m_cells[i]))).append(" ");
        }
        return std::string(TrimWhiteSpace(statement));
    }
    default:
        return text;
    }
}

// Gives the statement of the element covering the column, even when the column is on an operand. A
// missing rung or cell gives an empty string.
std::string CLadderProgram::GetCellText(int32_t row, int32_t column) const
{
    const CLadderRung* rung = GetRung(row);
    if (rung == nullptr)
        return {};
    int32_t index = rung->FindCellIndex(column);
    if (index < 0)
        return {};
    const int32_t kind = rung->m_cells[static_cast<std::size_t>(index)].m_nKind;
    const bool inCompare = kind == kCellCompareFirst || kind == kCellCompareSecond;
    const bool inBox = kind == kCellBoxOperand || kind == kCellBoxLast;
    if (inCompare || inBox) {
        const int32_t headKind = inCompare ? kCellCompareHead : kCellBoxHead;
        // Steps back to the nearest head of the matching kind: from a second comparison operand at
        // index 5, over index 4, to a head at index 3. Without a head it stops at index 0 and that
        // cell is used.
        while (index > 0 && rung->m_cells[static_cast<std::size_t>(index)].m_nKind != headKind)
            --index;
    }
    return GetCellStatement(*rung, rung->m_cells[static_cast<std::size_t>(index)]);
}

int32_t CLadderProgram::GetElementSpan(const CLadderRung& rung, const CLadderCell& cell) const
{
    // The given cell selects which end kind to look for, but the count runs from the cursor's
    // column, so the two must belong to the same element. Cells outside a comparison head or a box
    // span 1.
    int32_t endKind = 0;
    if (cell.m_nKind == kCellCompareHead)
        endKind = kCellCompareSecond;
    else if (cell.m_nKind >= kCellBoxHead && cell.m_nKind <= kCellBoxLast)
        endKind = kCellBoxLast;
    else
        return 1;
    const int32_t from = rung.FindCellIndex(m_nCursorColumn);
    if (from < 0)
        return 1;
    for (std::size_t i = static_cast<std::size_t>(from); i < rung.m_cells.size(); ++i) {
        // Both ends are counted: from index 2 to an end cell at index 5 the span is 4. A run
        // without an end cell spans the rest of the rung.
        if (rung.m_cells[i].m_nKind == endKind && rung.m_cells[i].m_bEnd)
            return static_cast<int32_t>(i) - from + 1;
    }
    return rung.CellCount() - from;
}

std::string CLadderProgram::ReplaceInText(const std::string& text, const std::string& replacement,
                                          const std::string& search)
{
    // The callee takes the searched element before its replacement, the reverse of this method's
    // own order.
    return CBooleanProgram::ReplaceStatementElement(text, search, replacement);
}

int32_t CLadderProgram::CellMatchesMnemonic(const CLadderCell& cell, const std::string& mnemonic)
{
    static const struct {
        const char* mnemonic;
        int32_t kind;
    } kFixedKinds[] = {{"OUT", kCellCoil},          {"OUTI", kCellClosedCoil},     {"INV", kCellInvert},
                       {"LD", kCellOpenContact},    {"LDI", kCellClosedContact},   {"LDP", kCellRisingContact},
                       {"LDF", kCellFallingContact}};
    for (const auto& fixed : kFixedKinds) {
        // A mnemonic in the table is decided by the cell's kind alone and never reaches the text
        // comparison below.
        if (mnemonic == fixed.mnemonic)
            return cell.m_nKind == fixed.kind ? 1 : 0;
    }
    switch (cell.m_nKind) {
    case kCellPointerLabel:
    case kCellBoxHead:
    case kCellStandalone:
    case kCellEnd:
        return cell.m_strText == mnemonic ? 1 : 0;
    case kCellCompareHead:
        // Only the operator is compared, so "LD>=" and "AND>=" both match a head showing ">=". The
        // length test keeps CompareOperator within the string.
        return mnemonic.size() >= 3 && cell.m_strText == CompareOperator(mnemonic) ? 1 : 0;
    default:
        return 0;
    }
}

int32_t CLadderProgram::CellOperandsMatch(const CLadderRung& rung, const std::string& operands, int32_t column)
{
    const int32_t startIndex = rung.FindCellIndex(column);
    if (startIndex < 0)
        return 0;
    const auto start = static_cast<std::size_t>(startIndex);
    const int32_t kind = rung.m_cells[start].m_nKind;
    // The operands are those of this one element: a comparison or a box
    // ends at its end cell, any other element is its own cell.
    std::size_t first = start;
    std::size_t last = start;
    if (kind == kCellCompareHead || kind == kCellBoxHead) {
        first = start + 1;
        last = RunEnd(rung, start, kind == kCellCompareHead ? kCellCompareSecond : kCellBoxLast);
    } else if (kind == kCellPointerLabel || kind == kCellStandalone || kind == kCellEnd) {
        // These kinds have no operand cells, so a search that names operands cannot match them.
        return 0;
    }
    std::string rest = operands;
    for (std::size_t i = first; i <= last && i < rung.m_cells.size(); ++i) {
        const CLadderCell& cell = rung.m_cells[i];
        if (cell.m_strText.empty())
            continue;  // a further cell of a wide operand
        // The text operand of ASC may hold blanks: it ends at the last one.
        const std::size_t blank = m_bAscSearch ? rest.rfind(' ') : rest.find(' ');
        const std::string operand = rest.substr(0, blank);
        // Each round takes one operand off the front: "K10 D0" yields "K10" and leaves "D0", which
        // then leaves nothing. For ASC, "AB CD D300" yields "AB CD" first.
        rest = blank == std::string::npos ? std::string() : std::string(TrimWhiteSpace(rest.substr(blank)));
        if (!OperandMatchesCell(cell, operand))
            return 0;
        // The match is complete once the given operands are used up, so "MOV K10" also finds a box
        // reading MOV K10 D0. Operands left after the last cell mean no match.
        if (rest.empty())
            return 1;
    }
    return 0;
}

int32_t CLadderProgram::OperandMatchesCell(const CLadderCell& cell, const std::string& operand)
{
    if (m_bAscSearch) {
        // ASC's first operand is a text, compared as written.
        m_bAscSearch = 0;
        // Only the cell's side is put in upper case here, so the operand has to arrive in upper
        // case to match. The flag is cleared first, so the next operand takes the ordinary path.
        return platform::ToUpperAscii(TrimWhiteSpace(cell.m_strText)) == TrimWhiteSpace(operand) ? 1 : 0;
    }
    // The operand goes through FormatStatement before it is compared with the full text, so a box
    // operand shortened on display is still found.
    return FormatStatement(operand, 0) == OperandText(cell) ? 1 : 0;
}

// Comments are held twice, in the rungs and in the compiled networks' texts, and both are
// converted in place. Nothing records that this has run, so a second call would convert the
// converted texts again.
void CLadderProgram::ConvertCommentTexts()
{
    for (const auto& rung : m_rungs) {
        if (rung->m_nKind == kRowOutputComment)
            rung->m_strOutputComment = ConvertToBig5(rung->m_strOutputComment);
        else if (rung->m_nKind == kRowLineComment)
            rung->m_strLineComment = ConvertToBig5(rung->m_strLineComment);
    }
    for (CompiledNetwork& network : m_compiledNetworks) {
        for (std::string& text : network.texts) {
            // The kind is read before the text is changed, and lines other than comments stay as
            // they are.
            const int32_t kind = GetLineKind(text);
            if (kind == kIlElementComment || kind == kIlOutputComment || kind == kIlLineComment)
                text = ConvertToBig5(text);
        }
    }
}
