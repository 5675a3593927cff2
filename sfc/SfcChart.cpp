// The chart, its rows and cells: the grid, the programs the cells carry,
// the step queries and the elements a chart uses.

#include "sfc/SfcChart.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRedraw.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/ByteStream.h"
#include "program/CommentStore.h"
#include "program/ProjectFileVersion.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcProgram.h"

namespace {

// Keeps an SFC chart as rows of cells, where a cell can own a ladder or an instruction list. A
// chart holds its rows twice: m_rows is the view that lookups go through, m_ownedRows is the
// ownership, and both must change together when a row comes or goes. Inserts sort by row number
// and by column, so these have to be set before the insert. RemoveCellAt also drops a row left
// without cells, so a row pointer may not outlive it. AppendBlock moves the programs and rows of
// loaded blocks into the unit's chart.
bool CarriesLadder(int32_t kind)
{
    return kind == kSfcInitialStep || kind == kSfcStep || kind == kSfcTransition || kind == kSfcLadderBlock;
}

// A ladder's contents in a new unit of its own: its body written and read
// back, so nothing of it is shared.
std::unique_ptr<CLadderProgram> CopyLadder(const CLadderProgram& source)
{
    // Writing and reading must use one layout, whatever version is in force for the project being
    // loaded or saved.
    CProjectFileVersionScope version(kCurrentProjectFileVersion);
    CByteWriter out;
    source.Save(out);
    auto copy = std::make_unique<CLadderProgram>(source.m_bSfcLadder);
    copy->m_nSfcCellRole = source.m_nSfcCellRole;
    CByteReader in(out.Bytes());
    copy->Load(in);
    // The lines are copied on their own, after the read, so the copy has the source's lines
    // whatever Load put there.
    copy->m_lines = source.m_lines;
    return copy;
}

} // namespace

std::optional<int32_t> ParseSfcNumber(std::string_view text)
{
    // from_chars would take a leading minus, so the first character must be a digit. Trailing
    // characters and values past int32 give none: "12a" and "2147483648" fail, while "007" gives
    // 7.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// --- CSfcCell ----------------------------------------------------------------

CSfcCell::CSfcCell() = default;
CSfcCell::~CSfcCell() = default;

std::unique_ptr<CLadderProgram> CSfcCell::NewCellLadder() const
{
    auto ladder = std::make_unique<CLadderProgram>(1);
    ladder->m_nSfcCellRole = m_nKind == kSfcTransition ? kSfcRoleCondition : kSfcRoleAction;
    return ladder;
}

// Turns the cell into an empty one of the given kind: its earlier programs and number are dropped,
// its comment stays. m_nKind is set first because NewCellLadder takes the ladder's role from it.
void CSfcCell::Init(int32_t kind, int32_t column, int32_t subKind)
{
    m_nColumn = column;
    m_nKind = kind;
    m_nSubKind = subKind;
    m_strNumber.clear();
    m_bAreaSelected = 0;
    if (CarriesLadder(kind)) {
        AttachNew(kSfcProgramLadder);
        // Detach works out m_nAttachKind again, so with the new ladder in place it stays
        // kSfcAttachLadder.
        Detach(kSfcProgramIl);
    } else {
        Detach(kSfcProgramLadder);
        Detach(kSfcProgramIl);
    }
}

// Always starts a kind that carries a program with a new, empty one, even if the cell already has
// that kind. Unlike Init it keeps number, column and sub kind.
void CSfcCell::SetKind(int32_t kind)
{
    m_nKind = kind;
    if (CarriesLadder(kind)) {
        AttachNew(kSfcProgramLadder);
    } else if (kind == kSfcIlBlock) {
        AttachNew(kSfcProgramIl);
    } else {
        Detach(kSfcProgramLadder);
        Detach(kSfcProgramIl);
    }
}

// Replaces the program of this sort and leaves the other sort alone. Any value but
// kSfcProgramLadder means an instruction list.
void CSfcCell::AttachNew(int32_t which)
{
    if (which == kSfcProgramLadder) {
        m_pLadder = NewCellLadder();
        m_nAttachKind = kSfcAttachLadder;
    } else {
        m_pIl = std::make_unique<CBooleanProgram>();
        m_nAttachKind = kSfcAttachIl;
    }
}

void CSfcCell::Detach(int32_t which)
{
    if (which == kSfcProgramLadder)
        m_pLadder.reset();
    else
        m_pIl.reset();
    // What is left decides the attach kind, with the ladder before the instruction list.
    m_nAttachKind = m_pLadder ? kSfcAttachLadder : m_pIl ? kSfcAttachIl : kSfcAttachNone;
}

// Only the ownership moves here: a ladder already held is destroyed, and the attach kind and the
// ladder's role stay as they are.
void CSfcCell::AdoptLadder(std::unique_ptr<CLadderProgram> ladder) { m_pLadder = std::move(ladder); }

void CSfcCell::AdoptIl(std::unique_ptr<CBooleanProgram> il) { m_pIl = std::move(il); }

std::unique_ptr<CSfcCell> CSfcCell::Clone() const
{
    // The copy belongs to no row, since m_pRow is not taken over; InsertCell sets it. What
    // m_drawing remembers is not copied either.
    auto copy = std::make_unique<CSfcCell>();
    copy->m_nKind = m_nKind;
    copy->m_nSubKind = m_nSubKind;
    copy->m_nColumn = m_nColumn;
    copy->m_strNumber = m_strNumber;
    copy->m_strComment = m_strComment;
    copy->m_pIlToLadder = m_pIlToLadder;
    copy->m_bError = m_bError;
    copy->m_nAttachKind = m_nAttachKind;
    if (m_pLadder)
        copy->m_pLadder = CopyLadder(*m_pLadder);
    if (m_pIl) {
        copy->m_pIl = std::make_unique<CBooleanProgram>();
        copy->m_pIl->m_lines = m_pIl->m_lines;
        copy->m_pIl->m_bShowComments = m_pIl->m_bShowComments;
        copy->m_pIl->m_pComments = m_pIl->m_pComments;
    }
    return copy;
}

// Returns 1 on success. A ladder is compiled and then drawn again from its lines, which needs
// m_pIlToLadder; without a converter a ladder with lines gives 0 even though it compiled. A cell
// with no program gives 0 too.
int32_t CSfcCell::Compile()
{
    if (m_pLadder) {
        CLadderProgram& ladder = *m_pLadder;
        if (!CompileLadderKeepingDisplay(ladder))
            return 0;
        // The condition's TRAN, which the compile writes no statement for,
        // stays in the lines the ladder is drawn again from.
        if (m_nKind == kSfcTransition && !ladder.m_lines.empty() && ladder.m_lines.back().text != "TRAN")
            ladder.m_lines.push_back({1, kIlInstruction, "TRAN", 0});
        // An empty action is drawn as it is.
        if (ladder.m_lines.empty())
            return 1;
        return m_pIlToLadder && m_drawing.Redraw(ladder, *m_pIlToLadder) ? 1 : 0;
    }
    if (m_pIl)
        return m_pIl->Compile();
    return 0;
}

bool CSfcCell::DrawLadderFromLines(CIlToLadderConverter& converter)
{
    if (!m_pLadder || !RedrawLadderFromLines(*m_pLadder, converter))
        return false;
    // Remembered only after a successful redraw, so m_drawing is not told of a ladder that could
    // not be drawn.
    m_drawing.Remember(*m_pLadder);
    return true;
}

// The pointer leads into the cell's own program and ends with it, for instance when Init or
// SetKind replaces the program. Null means that the cell carries none.
const IlLines* CSfcCell::GetProgramLines() const
{
    if (m_pLadder)
        return &m_pLadder->m_lines;
    if (m_pIl)
        return &m_pIl->m_lines;
    return nullptr;
}

DrawRect CSfcCell::GetRect() const
{
    const CSfcChart* chart = m_pRow ? m_pRow->m_pChart : nullptr;
    const int32_t width = chart ? chart->m_nCellWidth : kSfcCellWidth;
    const int32_t height = chart ? chart->m_nRowHeight : kSfcRowHeight;
    // Columns count from 1, so column 3 starts two cell widths right of the chart's origin. A cell
    // outside a chart uses the default sizes and origin 0.
    const int32_t left = (chart ? chart->m_ptOrigin[0] : 0) + (m_nColumn - 1) * width;
    const int32_t top = m_pRow ? m_pRow->m_nTop : 0;
    return {left, top, left + width, top + height};
}

// Affects block cells only; the ladders of steps and transitions keep their settings.
void CSfcCell::SetShowComments(int32_t on)
{
    if (m_nKind == kSfcLadderBlock && m_pLadder) {
        m_pLadder->m_bShowElementComments = on;
        m_pLadder->m_bShowLineComments = on;
        m_pLadder->m_bShowOutputComments = on;
        m_pLadder->m_bShowAllComments = on;
    } else if (m_nKind == kSfcIlBlock && m_pIl) {
        m_pIl->m_bShowComments = on;
    }
}

bool CSfcCell::HasOneRungLadder() const { return m_pLadder && m_pLadder->m_rungs.size() == 1; }

// --- CSfcRow -----------------------------------------------------------------

CSfcCell* CSfcRow::GetCell(int32_t column) const
{
    // Searched from the back: InsertCell puts a cell behind others of the same column, so among
    // duplicates the one added last is found.
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it)
        if ((*it)->m_nColumn == column)
            return it->get();
    return nullptr;
}

CSfcCell* CSfcRow::SetCell(int32_t kind, int32_t column, int32_t subKind)
{
    if (CSfcCell* cell = GetCell(column)) {
        // A cell of the same kind is handed back untouched, with its program and its old sub kind;
        // subKind then has no effect. Another kind is set up anew and loses its program.
        if (cell->m_nKind != kind)
            cell->Init(kind, column, subKind);
        return cell;
    }
    auto cell = std::make_unique<CSfcCell>();
    // The column is needed before InsertCell, which sorts by it. Init comes after and fills in the
    // rest.
    cell->m_nColumn = column;
    CSfcCell* placed = InsertCell(std::move(cell));
    placed->Init(kind, column, subKind);
    return placed;
}

CSfcCell* CSfcRow::InsertCell(std::unique_ptr<CSfcCell> cell)
{
    cell->m_pRow = this;
    // The first cell further right marks the place, which keeps the columns ascending;
    // ShiftColumns relies on that order.
    const auto at = std::find_if(m_cells.begin(), m_cells.end(),
                                 [&](const auto& other) { return other->m_nColumn > cell->m_nColumn; });
    return m_cells.insert(at, std::move(cell))->get();
}

CSfcCell* CSfcRow::AddCell(std::unique_ptr<CSfcCell> cell, int32_t column)
{
    cell->m_nColumn = column;
    return InsertCell(std::move(cell));
}

bool CSfcRow::DeleteCell(int32_t column) { return RemoveCell(column) != nullptr; }

std::unique_ptr<CSfcCell> CSfcRow::RemoveCell(int32_t column)
{
    const auto it =
        std::find_if(m_cells.begin(), m_cells.end(), [&](const auto& cell) { return cell->m_nColumn == column; });
    if (it == m_cells.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the cell. The caller owns it from
    // here, and it no longer points to a row.
    std::unique_ptr<CSfcCell> cell = std::move(*it);
    m_cells.erase(it);
    cell->m_pRow = nullptr;
    return cell;
}

int32_t CSfcRow::CountCells(int32_t first, int32_t last) const
{
    // Both ends are included, so columns 2 to 2 can count a cell, while a reversed range counts
    // none.
    if (last < first)
        return 0;
    return static_cast<int32_t>(std::count_if(m_cells.begin(), m_cells.end(), [&](const auto& cell) {
        return cell->m_nColumn >= first && cell->m_nColumn <= last;
    }));
}

// Frees a column by moving everything from it on one to the right: cells at 1, 3 and 4 with column
// 3 become 1, 4 and 5. The order in the row stays ascending, and no upper limit is applied here.
void CSfcRow::ShiftColumns(int32_t column)
{
    const auto from = std::find_if(m_cells.begin(), m_cells.end(),
                                   [&](const auto& cell) { return cell->m_nColumn >= column; });
    for (auto it = from; it != m_cells.end(); ++it)
        ++(*it)->m_nColumn;
}

void CSfcRow::SetShowComments(int32_t on)
{
    for (const auto& cell : m_cells)
        cell->SetShowComments(on);
}

// --- CSfcChart ---------------------------------------------------------------

CSfcChart::CSfcChart(CSfcProgram* program) : m_pProgram(program) {}

CSfcChart::~CSfcChart() = default;

CSfcRow* CSfcChart::FindRow(int32_t row) const
{
    // The rows stand in ascending order, as they are inserted and laid
    // out; a compile asks for one row after another. Where the order does
    // not find it, every row is looked at.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                     [](const CSfcRow* other, int32_t number) { return other->m_nRow < number; });
    if (at != m_rows.end() && (*at)->m_nRow == row)
        return *at;
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it)
        if ((*it)->m_nRow == row)
            return *it;
    return nullptr;
}

void CSfcChart::InsertRowView(CSfcRow* row)
{
    // Adds to the view only; InsertRow takes care of the ownership. A row with a number already
    // present goes behind it.
    const auto at =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const CSfcRow* other) { return other->m_nRow > row->m_nRow; });
    m_rows.insert(at, row);
}

CSfcRow* CSfcChart::InsertRow(std::unique_ptr<CSfcRow> row, int32_t number)
{
    // The number decides the place in InsertRowView, so it is set first. The raw pointer is taken
    // before the move empties `row`.
    row->m_nRow = number;
    row->m_pChart = this;
    CSfcRow* placed = row.get();
    m_ownedRows.push_back(std::move(row));
    InsertRowView(placed);
    return placed;
}

bool CSfcChart::OwnsRow(const CSfcRow* row) const
{
    return std::any_of(m_ownedRows.begin(), m_ownedRows.end(), [&](const auto& owned) { return owned.get() == row; });
}

void CSfcChart::RemoveRowAt(std::size_t index)
{
    CSfcRow* row = m_rows[index];
    // The view goes first, then the owner, whose erase destroys the row. A row owned elsewhere
    // only leaves the view.
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
    std::erase_if(m_ownedRows, [&](const auto& owned) { return owned.get() == row; });
}

// Removes the first row with this number, if there is one; the rows below keep their numbers.
void CSfcChart::DeleteRow(int32_t row)
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const CSfcRow* r) { return r->m_nRow == row; });
    if (it != m_rows.end())
        RemoveRowAt(static_cast<std::size_t>(it - m_rows.begin()));
}

void CSfcChart::DeleteAllRows()
{
    m_rows.clear();
    m_ownedRows.clear();
}

CSfcCell* CSfcChart::GetCell(int32_t row, int32_t column) const
{
    const CSfcRow* found = FindRow(row);
    return found ? found->GetCell(column) : nullptr;
}

bool CSfcChart::DeleteCellAt(int32_t row, int32_t column) { return RemoveCellAt(row, column) != nullptr; }

std::unique_ptr<CSfcCell> CSfcChart::RemoveCellAt(int32_t row, int32_t column)
{
    CSfcRow* found = FindRow(row);
    if (!found)
        return nullptr;
    std::unique_ptr<CSfcCell> cell = found->RemoveCell(column);
    // A row without cells does not stay in the chart. This destroys the row when the chart owns
    // it, so `found` may not be used afterwards.
    if (found->m_cells.empty()) {
        const auto it = std::find(m_rows.begin(), m_rows.end(), found);
        RemoveRowAt(static_cast<std::size_t>(it - m_rows.begin()));
    }
    return cell;
}

void CSfcChart::MoveCell(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn)
{
    // The source is taken first, so that an empty source place leaves the target place untouched.
    std::unique_ptr<CSfcCell> cell = RemoveCellAt(fromRow, fromColumn);
    if (!cell)
        return;
    DeleteCellAt(toRow, toColumn);
    // Looked up only after the delete, which may have removed the target row. If row 5 held just
    // the cell being replaced, it is gone here and is made again.
    CSfcRow* target = FindRow(toRow);
    if (!target)
        target = InsertRow(std::make_unique<CSfcRow>(), toRow);
    target->AddCell(std::move(cell), toColumn);
}

// Writes a cell at a place, making the row if needed. Through SetCell, a cell of the same kind
// keeps its program and sub kind and gets only the new number and comment.
CSfcCell* CSfcChart::PutCell(int32_t kind, int32_t subKind, const std::string& number, const std::string& comment,
                             int32_t row, int32_t column)
{
    CSfcRow* target = FindRow(row);
    if (!target)
        target = InsertRow(std::make_unique<CSfcRow>(), row);
    CSfcCell* cell = target->SetCell(kind, column, subKind);
    cell->SetNumberText(number);
    cell->SetCommentText(comment);
    return cell;
}

CLadderProgram* CSfcChart::GetLadderAt(int32_t row, int32_t column) const
{
    const CSfcCell* cell = GetCell(row, column);
    return cell ? cell->GetLadder() : nullptr;
}

CLadderProgram* CSfcChart::GetCurrentLadder() const { return GetLadderAt(m_nCurRow, m_nCurColumn); }

CBooleanProgram* CSfcChart::GetCurrentIl() const
{
    const CSfcCell* cell = GetCurrentCell();
    return cell ? cell->GetIl() : nullptr;
}

int32_t CSfcChart::GetFirstRowNumber() const { return m_rows.empty() ? 0 : m_rows.front()->m_nRow; }

// Looks at every row instead of the last one, because Load keeps the file's order, which need not
// ascend. An empty chart gives 0.
int32_t CSfcChart::GetMaxRowNumber() const
{
    int32_t most = 0;
    for (const CSfcRow* row : m_rows)
        most = std::max(most, row->m_nRow);
    return most;
}

int32_t CSfcChart::GetMaxColumn() const
{
    int32_t most = 0;
    for (const CSfcRow* row : m_rows)
        for (const auto& cell : row->m_cells)
            most = std::max(most, cell->m_nColumn);
    return most;
}

// Answers 1 if the chart has the step that the element names, in either letter case. "s9" looks
// for an initial step and "S10" for an ordinary one, as numbers up to 9 belong to initial steps.
int32_t CSfcChart::HasStep(const std::string& element) const
{
    const std::string text = platform::ToUpperAscii(element);
    if (text.size() < 2 || text[0] != 'S')
        return 0;
    // Exactly one letter: S followed by digits only.
    const std::optional<int32_t> number = ParseSfcNumber(std::string_view(text).substr(1));
    if (!number)
        return 0;
    return FindNumber(*number <= 9 ? kSfcInitialStep : kSfcStep, *number);
}

int32_t CSfcChart::FindNumber(int32_t kind, int32_t number) const
{
    // The text is compared, not the value: number 10 matches a cell with "10" but not one with
    // "010".
    const std::string text = std::to_string(number);
    for (const CSfcRow* row : m_rows)
        for (const auto& cell : row->m_cells)
            if (cell->m_nKind == kind && cell->m_strNumber == text)
                return 1;
    return 0;
}

void CSfcChart::GetUsedElements(NameList& named, NameList& covered) const
{
    for (const CSfcRow* row : m_rows) {
        for (const auto& cell : row->m_cells) {
            const int32_t kind = cell->m_nKind;
            if (!CarriesLadder(kind) && kind != kSfcIlBlock)
                continue;
            // Both sorts of program add to the lists; the instruction list is asked first, and a
            // ladder only if there is none.
            if (cell->m_pIl)
                cell->m_pIl->GetUsedElements(named, covered);
            else if (cell->m_pLadder)
                cell->m_pLadder->GetUsedElements(named, covered);
            // A transition's number is not a step, so only its program counts.
            if (kind == kSfcTransition)
                continue;
            const std::string& number = cell->m_strNumber;
            std::string step;
            // A leading question mark is skipped: "?12" and "12" both give S12. A lone "?" or an
            // empty number gives no step.
            if (number.size() > 1 && number[0] == '?')
                step = "S" + number.substr(1);
            else if (!number.empty() && number[0] >= '0' && number[0] <= '9')
                step = "S" + number;
            if (!step.empty() && CMainFrameState::ValidateElementOperand(step))
                InsertSortedName(named, step);
        }
    }
}

std::string CSfcChart::GetElementComment(const std::string& element) const
{
    // A chart without a unit, a document or a comment store gives an empty comment.
    const CQY700Doc* doc = m_pProgram ? m_pProgram->GetDocument() : nullptr;
    const CCommentStore* store = doc ? doc->GetCommentStore() : nullptr;
    return store ? store->GetComment(element) : std::string();
}

void CSfcChart::SetShowComments(int32_t on)
{
    for (CSfcRow* row : m_rows)
        row->SetShowComments(on);
}

// Moves block `index` of the unit into this chart, below the first `offset` rows. An offset that
// is not a multiple of 3 returns 0 and changes nothing; other calls return 1, even if there was
// nothing to place. An index past the end of m_blocks throws from at().
int32_t CSfcChart::AppendBlock(int32_t kind, int32_t offset, std::size_t index)
{
    if (offset % 3 != 0)
        return 0;
    if (m_pProgram == nullptr)
        return 1;
    SfcBlockEntry& entry = m_pProgram->m_blocks.at(index);
    if (kind == kSfcBlockIl || kind == kSfcBlockLadder) {
        auto cell = std::make_unique<CSfcCell>();
        cell->m_nColumn = 1;
        if (kind == kSfcBlockIl) {
            // The kind is set directly because SetKind would attach a new, empty program.
            cell->m_nKind = kSfcIlBlock;
            // The entry gives up its ownership before the cell takes the same program, so that it
            // is never deleted twice.
            if (entry.unplaced && entry.il)
                entry.unplaced.release();
            cell->AdoptIl(std::unique_ptr<CBooleanProgram>(entry.il));
        } else {
            cell->m_nKind = kSfcLadderBlock;
            if (entry.unplaced && entry.ladder)
                entry.unplaced.release();
            cell->AdoptLadder(std::unique_ptr<CLadderProgram>(entry.ladder));
        }
        auto row = std::make_unique<CSfcRow>();
        row->InsertCell(std::move(cell));
        // With offset 6 the block's single row becomes row 7.
        InsertRow(std::move(row), offset + 1);
        return 1;
    }
    if (kind == kSfcBlockChart && entry.chart) {
        CSfcChart& block = *entry.chart;
        // A chart whose first row is 1 moves down by the offset, keeping its
        // empty rows.
        const bool keepNumbers = block.RowCount() > 0 && block.m_rows.front()->m_nRow >= 2;
        for (CSfcRow* row : block.m_rows) {
            const auto owned = std::find_if(block.m_ownedRows.begin(), block.m_ownedRows.end(),
                                            [&](const auto& r) { return r.get() == row; });
            if (owned == block.m_ownedRows.end())
                continue;
            std::unique_ptr<CSfcRow> taken = std::move(*owned);
            // Only the ownership leaves the block's chart. Its m_rows still points at the rows,
            // which now belong to this chart, so OwnsRow is what tells whose they are.
            block.m_ownedRows.erase(owned);
            const int32_t number = keepNumbers ? taken->m_nRow : offset + taken->m_nRow;
            InsertRow(std::move(taken), number);
        }
    }
    return 1;
}

std::string FormatSfcErrorText(int32_t code, int32_t row, int32_t column)
{
    // Without the resource texts no message can be put together, and the caller gets an empty
    // string.
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    if (!texts)
        return {};
    return texts->FindSFCErrStr(code) + texts->LoadString(61635) + std::to_string(row) + texts->LoadString(61636) +
           std::to_string(column) + texts->LoadString(61637);
}
