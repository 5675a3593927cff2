// The SFC unit: its block list and the editing chart they are laid out in,
// the split back into blocks, and the compile of the blocks into one
// instruction list.

#include "sfc/SfcProgram.h"

#include <algorithm>
#include <cassert>

#include "app/MainFrameState.h"
#include "document/DocumentTexts.h"
#include "document/ProjectWindow.h"
#include "document/QY700Doc.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRedraw.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"

namespace {

constexpr int32_t kStrSfcCompileFailed = 61597;

bool IsBlockCell(const CSfcCell* cell)
{
    return cell && (cell->m_nKind == kSfcLadderBlock || cell->m_nKind == kSfcIlBlock);
}

bool OpensChartBlock(const CSfcCell* cell) { return IsBlockCell(cell) || cell->m_nKind == kSfcInitialStep; }

bool IsBatchCompile()
{
    const CMainFrameState* frame = GetMainFrameState();
    return frame && frame->m_bBatchCompile;
}

// A chart block whose first row is 2 or more keeps its row numbers; one
// that starts at row 1 moves down by the offset.
bool KeepsRowNumbers(const CSfcChart& chart) { return chart.RowCount() > 0 && chart.m_rows.front()->m_nRow >= 2; }

// Where the next block starts in the editing chart after this one laid
// out at `offset`: a block cell takes a row triple, a chart the rows up to
// its last laid-out row, rounded up to whole triples.
int32_t OffsetAfter(const SfcBlockEntry& entry, int32_t offset)
{
    if (entry.kind == kSfcBlockLadder || entry.kind == kSfcBlockIl)
        return offset + 3;
    if (entry.kind == kSfcBlockChart && entry.chart) {
        const CSfcChart& chart = *entry.chart;
        // Kept row numbers are already chart positions, so the offset is not added; the maximum
        // keeps the offset from moving back.
        const int32_t last = KeepsRowNumbers(chart) ? std::max(offset, chart.GetMaxRowNumber())
                                                    : offset + chart.GetMaxRowNumber();
        // Rounds up to a multiple of 3: a chart with rows 1 to 4 laid out at offset 3 ends on row
        // 7, and (7 + 2) / 3 * 3 gives 9, so the next block begins on row 10.
        return (last + 2) / 3 * 3;
    }
    return offset;
}

} // namespace

// Walks the list with the same offsets RebuildChart hands out, but only counts rows and builds
// nothing, so a list can be tested before it is laid out. A ladder followed by a chart with rows 1
// to 3 gives row 1, then offset 3 and rows 4 to 6.
bool CSfcProgram::FitsTheGrid(const std::vector<SfcBlockEntry>& blocks)
{
    int32_t offset = 0;
    int32_t last = 0;  // the last row laid out so far
    for (const SfcBlockEntry& entry : blocks) {
        if (entry.kind == kSfcBlockChart && entry.chart) {
            const int32_t shift = KeepsRowNumbers(*entry.chart) ? 0 : offset;
            for (const CSfcRow* row : entry.chart->m_rows) {
                // The strict comparison refuses a repeated row, a descending one and one that
                // reaches into the block above; in the first block it refuses row 0 as well.
                if (row->m_nRow + shift <= last)
                    return false;
                last = row->m_nRow + shift;
            }
        } else if (entry.kind == kSfcBlockLadder || entry.kind == kSfcBlockIl) {
            last = offset + 1;
        }
        if (last > kSfcMaxRows)
            return false;
        offset = OffsetAfter(entry, offset);
    }
    return true;
}

CPlcProgram* SfcBlockEntry::Object() const
{
    if (kind == kSfcBlockChart)
        return chart.get();
    if (kind == kSfcBlockLadder)
        return ladder;
    if (kind == kSfcBlockIl)
        return il;
    return nullptr;
}

CSfcProgram::CSfcProgram(CQY700Doc* doc) : m_pDoc(doc), m_pChart(std::make_unique<CSfcChart>(this)) {}

CSfcProgram::~CSfcProgram()
{
    // The block charts view the editing chart's rows: they go first.
    ClearBlocks();
    m_pChart.reset();
}

CLadderProgram* CSfcProgram::GetCurrentLadder() const { return m_pChart ? m_pChart->GetCurrentLadder() : nullptr; }

CBooleanProgram* CSfcProgram::GetCurrentIl() const { return m_pChart ? m_pChart->GetCurrentIl() : nullptr; }

int32_t CSfcProgram::HasStep(const std::string& element) const { return m_pChart ? m_pChart->HasStep(element) : 0; }

void CSfcProgram::InsertEntry(SfcBlockEntry entry)
{
    const auto at = std::find_if(m_blocks.begin(), m_blocks.end(),
                                 [&](const SfcBlockEntry& other) { return other.listRow > entry.listRow; });
    m_blocks.insert(at, std::move(entry));
}

// The row number is the list's size, so an appended list counts from 0, while a split counts from
// 1. After a split into two blocks, rows 1 and 2, the new entry gets 2 too and InsertEntry puts it
// behind the equal one.
SfcBlockEntry CSfcProgram::NewEntry(const std::string& name, int32_t kind) const
{
    SfcBlockEntry entry;
    entry.name = name;
    entry.listRow = static_cast<int32_t>(m_blocks.size());
    entry.kind = kind;
    return entry;
}

void CSfcProgram::AppendChartBlock(const std::string& name, std::unique_ptr<CSfcChart> chart)
{
    SfcBlockEntry entry = NewEntry(name, kSfcBlockChart);
    chart->m_pIlToLadder = m_pIlToLadder;
    chart->m_pProgram = this;
    entry.chart = std::move(chart);
    InsertEntry(std::move(entry));
}

void CSfcProgram::AppendLadderBlock(const std::string& name, std::unique_ptr<CLadderProgram> ladder)
{
    SfcBlockEntry entry = NewEntry(name, kSfcBlockLadder);
    // Taken before the move empties the pointer. Both members name the same object, so the entry
    // still reaches the ladder once a cell has taken over `unplaced`.
    entry.ladder = ladder.get();
    entry.unplaced = std::move(ladder);
    InsertEntry(std::move(entry));
}

void CSfcProgram::AppendIlBlock(const std::string& name, std::unique_ptr<CBooleanProgram> il)
{
    SfcBlockEntry entry = NewEntry(name, kSfcBlockIl);
    entry.il = il.get();
    entry.unplaced = std::move(il);
    InsertEntry(std::move(entry));
}

void CSfcProgram::ClearBlocks() { m_blocks.clear(); }

void CSfcProgram::RebuildChart()
{
    // Only blocks no chart has laid out: a chart block's rows are still its
    // own, a ladder or list block not yet held by a cell.
    for ([[maybe_unused]] const SfcBlockEntry& entry : m_blocks)
        assert(entry.kind == kSfcBlockChart ? (!entry.chart || entry.chart->RowCount() == 0 ||
                                               entry.chart->OwnsRow(entry.chart->m_rows.front()))
                                            : entry.unplaced != nullptr || entry.Object() == nullptr);
    // The old editing chart goes here with its rows, so an entry still viewing them, or pointing
    // at a ladder in its cells, would dangle. Hence the check above; blocks made by a split cannot
    // be laid out again this way.
    m_pChart = std::make_unique<CSfcChart>(this);
    m_pChart->m_pIlToLadder = m_pIlToLadder;
    int32_t offset = 0;
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        m_pChart->AppendBlock(m_blocks[i].kind, offset, i);
        offset = OffsetAfter(m_blocks[i], offset);
    }
}

// Groups the rows into runs and leaves the chart as it is. A block cell makes a run of one row;
// any other row opens a chart run that takes the rows behind it up to the next block cell or
// initial step. Rows of ladder, initial step, step, transition and list give three runs of 1, 3
// and 1 rows.
std::vector<SfcBlockRun> CSfcChart::PlanBlocks() const
{
    std::vector<SfcBlockRun> runs;
    std::size_t i = 0;
    while (i < m_rows.size()) {
        CSfcRow* row = m_rows[i];
        const CSfcCell* first = row->GetFirstCell();
        // An empty row belongs to no run, so blank rows are not kept in the list.
        if (!first) {
            ++i;
            continue;
        }
        if (IsBlockCell(first)) {
            runs.push_back({first->m_nKind == kSfcIlBlock ? kSfcBlockIl : kSfcBlockLadder, {row}});
            ++i;
            continue;
        }
        SfcBlockRun run{kSfcBlockChart, {row}};
        for (++i; i < m_rows.size(); ++i) {
            const CSfcCell* next = m_rows[i]->GetFirstCell();
            if (!next)
                continue;
            if (OpensChartBlock(next))
                break;
            run.rows.push_back(m_rows[i]);
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

void CSfcChart::SplitIntoBlocks()
{
    if (m_pProgram)
        m_pProgram->SplitIntoBlocks();
}

// Appended blocks must have gone through RebuildChart before this runs, since the list is replaced
// by what the editing chart holds and blocks not laid out would be destroyed with the old one.
void CSfcProgram::SplitIntoBlocks()
{
    std::vector<SfcBlockEntry> blocks;
    int32_t listRow = 1;
    for (SfcBlockRun& run : m_pChart->PlanBlocks()) {
        SfcBlockEntry entry;
        entry.listRow = listRow++;
        entry.kind = run.kind;
        // PlanBlocks never gives an empty run, and the front row of each has a cell, so neither
        // needs a test.
        const CSfcCell* first = run.rows.front()->GetFirstCell();
        if (run.kind == kSfcBlockLadder) {
            entry.ladder = first->GetLadder();
        } else if (run.kind == kSfcBlockIl) {
            entry.il = first->GetIl();
        } else {
            entry.chart = std::make_unique<CSfcChart>(this);
            entry.chart->m_pIlToLadder = m_pChart->m_pIlToLadder;
            // Row pointers only: the rows stay with the editing chart, and work on a block chart
            // reaches the same cells.
            entry.chart->m_rows = std::move(run.rows);
        }
        blocks.push_back(std::move(entry));
    }
    ClearBlocks();
    m_blocks = std::move(blocks);
}

// --- compile ---------------------------------------------------------------------

void CSfcProgram::ReportChartFailure(const CSfcChart& chart) const
{
    IProjectWindow* window = m_pDoc ? m_pDoc->m_pWindow : nullptr;
    if (!window)
        return;
    if (chart.m_nErrorCode < 0) {
        ReportBlockFailure();
        return;
    }
    // Taken first: selecting the cell may split the unit into new blocks,
    // and this chart block goes with the old ones.
    const int32_t code = chart.m_nErrorCode;
    const int32_t row = chart.m_nErrorRow;
    const int32_t column = chart.m_nErrorColumn;
    // Selected in a compile-all too; only the message is held back there.
    window->SelectSfcCell(row, column);
    if (!IsBatchCompile())
        window->ShowMessage(FormatSfcErrorText(code, row, column));
}

void CSfcProgram::ReportBlockFailure() const
{
    IProjectWindow* window = m_pDoc ? m_pDoc->m_pWindow : nullptr;
    if (window && !IsBatchCompile())
        window->ShowMessage(LoadDocumentString(kStrSfcCompileFailed));
}

// Only a failure is copied into the editing chart, so callers clear its record first or an earlier
// error would remain. The positions need no conversion, since the block chart views the editing
// chart's own rows.
bool CSfcProgram::CompileChart(CSfcChart& chart)
{
    chart.m_pIlToLadder = m_pIlToLadder;
    if (chart.CompileBlock())
        return true;
    // The editing chart holds the place the view shows.
    m_pChart->m_nErrorCode = chart.m_nErrorCode;
    m_pChart->m_nErrorRow = chart.m_nErrorRow;
    m_pChart->m_nErrorColumn = chart.m_nErrorColumn;
    return false;
}

bool CSfcProgram::CompileChartBlock(CSfcChart& chart, IlLines& result)
{
    if (!CompileChart(chart)) {
        // May replace m_blocks and destroy `chart`, so nothing after it touches the chart, and
        // Compile leaves its loop at once.
        ReportChartFailure(chart);
        return false;
    }
    result.insert(result.end(), chart.m_lines.begin(), chart.m_lines.end());
    return true;
}

// Compiles the ladder, then draws it again from the new lines. The lines are added before the
// redraw is known to succeed, which does no harm because Compile drops the whole result on
// failure.
bool CSfcProgram::CompileLadderBlock(CLadderProgram& ladder, IlLines& result)
{
    const bool compiled = CompileLadderKeepingDisplay(ladder) != 0;
    if (compiled)
        result.insert(result.end(), ladder.m_lines.begin(), ladder.m_lines.end());
    CIlToLadderConverter own;
    const bool redrawn = compiled && RedrawLadderFromLines(ladder, m_pIlToLadder ? *m_pIlToLadder : own);
    if (!redrawn)
        ReportBlockFailure();
    return redrawn;
}

// Gathers the lines of the blocks in list order: blocks of 4, 2 and 5 lines give 11. They collect
// in a local list, so m_lines changes only when no block has failed. An instruction-list block's
// lines are taken as they stand, without a compile here.
int32_t CSfcProgram::Compile()
{
    SplitIntoBlocks();
    m_pChart->ClearErrorRecord();
    IlLines result;
    for (SfcBlockEntry& entry : m_blocks) {
        bool compiled = true;
        if (entry.kind == kSfcBlockChart && entry.chart)
            compiled = CompileChartBlock(*entry.chart, result);
        else if (entry.kind == kSfcBlockLadder && entry.ladder)
            compiled = CompileLadderBlock(*entry.ladder, result);
        else if (entry.kind == kSfcBlockIl && entry.il)
            result.insert(result.end(), entry.il->m_lines.begin(), entry.il->m_lines.end());
        if (!compiled)
            return 0;
    }
    m_lines = std::move(result);
    return 1;
}

// Stops at the first failing chart, so a later failure cannot overwrite its error record. m_lines
// is not touched.
bool CSfcProgram::CompileCharts()
{
    SplitIntoBlocks();
    m_pChart->ClearErrorRecord();
    return std::all_of(m_blocks.begin(), m_blocks.end(), [this](SfcBlockEntry& entry) {
        return entry.kind != kSfcBlockChart || !entry.chart || CompileChart(*entry.chart);
    });
}

void CSfcProgram::GetUsedElements(NameList& named, NameList& covered) const
{
    if (m_pChart)
        m_pChart->GetUsedElements(named, covered);
}

// The split comes first so that the entries point at the ladders and lists now in the chart's
// cells; setting their flags changes what the editing chart holds.
void CSfcProgram::SetShowComments(int32_t on)
{
    SplitIntoBlocks();
    m_bShowComments = on;
    for (SfcBlockEntry& entry : m_blocks) {
        if (entry.kind == kSfcBlockChart && entry.chart) {
            entry.chart->SetShowComments(on);
        } else if (entry.kind == kSfcBlockLadder && entry.ladder) {
            entry.ladder->m_bShowElementComments = on;
            entry.ladder->m_bShowLineComments = on;
            entry.ladder->m_bShowOutputComments = on;
            entry.ladder->m_bShowAllComments = on;
        } else if (entry.kind == kSfcBlockIl && entry.il) {
            entry.il->m_bShowComments = on;
        }
    }
}

void CSfcProgram::ConvertTexts()
{
    SplitIntoBlocks();
    for (SfcBlockEntry& entry : m_blocks) {
        if (entry.kind == kSfcBlockLadder && entry.ladder)
            entry.ladder->ConvertCommentTexts();
        else if (entry.kind == kSfcBlockIl && entry.il)
            entry.il->ConvertCommentsToBig5();
    }
}

void CSfcProgram::BelongTo(CQY700Doc& doc)
{
    m_pDoc = &doc;
    doc.EnsureIlToLadderConverter();
    m_pIlToLadder = doc.GetIlToLadderConverter();
    // The cells keep converter pointers of their own, so setting the chart's is not enough.
    const auto point = [this](CSfcChart& chart) {
        chart.m_pProgram = this;
        chart.m_pIlToLadder = m_pIlToLadder;
        for (CSfcRow* row : chart.m_rows)
            for (const auto& cell : row->m_cells)
                cell->m_pIlToLadder = m_pIlToLadder;
    };
    if (m_pChart)
        point(*m_pChart);
    // Block charts not yet laid out have rows of their own that the editing chart does not reach;
    // for split ones the cells are just set twice.
    for (SfcBlockEntry& entry : m_blocks)
        if (entry.chart)
            point(*entry.chart);
}

// Built without the document and then pointed at it, because the constructor sets just m_pDoc,
// while BelongTo sets the converter too.
std::unique_ptr<CSfcProgram> MakeSfcUnit(CQY700Doc& doc)
{
    auto unit = std::make_unique<CSfcProgram>();
    unit->BelongTo(doc);
    return unit;
}
