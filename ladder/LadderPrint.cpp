/*
 * Turns a ladder program into printed pages. CLadderPrintRows clones the wanted rows, cuts or pads
 * cell rungs to the printed width and remembers the unit row behind each printed row. The paging
 * functions then share those rows out by units, where a cell row is one unit and comment lines are
 * pooled into units. CLadderPrintPages runs the job: BeginPrinting() builds rows, metrics and page
 * count, PrintPage() lends the clones to the view's painters for one page, and Finish() gives the
 * view its own state back. The job changes the global zoom and the view, so a begun print has to
 * reach Finish().
 */
#include "ladder/LadderPrint.h"

#include "app/MainFrameCore.h"
#include "app/PrintLayout.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "ladder/LadderGeometry.h"
#include "ladder/LadderViewCore.h"
#include "platform/CodePage.h"
#include "sfc/SfcPainter.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kMmPerInch = 0.03937007874;
constexpr int32_t kMsgUncompiled = 61676;

// True for a rung without cells too. CutRung() asks this of both halves of a cut to decide whether
// either is worth a row.
bool IsEmptyOrArrow(const CLadderRung& rung)
{
    return std::all_of(rung.m_cells.begin(), rung.m_cells.end(), [](const auto& cell) {
        return cell.m_nKind == kCellEmpty || cell.m_nKind == kCellContinuation;
    });
}

// The rail cell at index 0 gets column -1, so the cell at index 10 is column 9. It has to run
// again after cells are inserted or moved.
void NumberColumns(CLadderRung& rung)
{
    for (std::size_t i = 0; i < rung.m_cells.size(); ++i) {
        rung.m_cells[i].m_nColumn = static_cast<int32_t>(i) - 1;
    }
}

CLadderCell MakeCell(int32_t kind, const std::string& text = {})
{
    CLadderCell cell;
    cell.m_nKind = kind;
    cell.m_strText = text;
    return cell;
}

// Inserts cells at a cell index, and beside them zero link flags, so that
// every link keeps the cells it joins (flag index = column + 2).
void InsertCells(CLadderRung& rung, std::size_t at, std::vector<CLadderCell> cells)
{
    const std::size_t count = cells.size();
    // The flags may be shorter than the cells need. They are filled up to one more than the cell
    // count first, so that the insertion at flag at + 1 below stays within the vector.
    rung.m_linkFlags.resize(std::max(rung.m_linkFlags.size(), rung.m_cells.size() + 1), 0);
    rung.m_cells.insert(rung.m_cells.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(cells.begin()),
                        std::make_move_iterator(cells.end()));
    // The flag of cell i is at i + 1. Inserting two cells at index 10 puts two zeros at flags 11
    // and 12, and the old cell 10, now cell 12, finds its own flag at 13.
    rung.m_linkFlags.insert(rung.m_linkFlags.begin() + static_cast<std::ptrdiff_t>(at + 1), count, 0);
    NumberColumns(rung);
    rung.CellCountChanged();
}

// Only a line comment can take several lines; an output comment counts as one.
int32_t CommentLines(const CLadderRung& rung)
{
    return rung.m_nKind == kRowLineComment ? CLadderViewCore::CountCommentLines(rung.m_strLineComment) : 1;
}

// Rounds up for values of zero or more: 7 by 3 gives (7 + 2) / 3 = 3, and 0 gives 0.
int32_t CeilDiv(int64_t value, int64_t by) { return static_cast<int32_t>((value + by - 1) / by); }

// At zoom 1 the product 94.9 is cut to 94.
int32_t LeftRailX() { return static_cast<int32_t>(94.9 * g_fLadderZoom); }

// Room between a step number and the rail, logical units.
constexpr int32_t kStepNumberGap = 4;

} // namespace

// --- The printed rows ---------------------------------------------------------------------

void CLadderPrintRows::Build(const CLadderProgram& unit, bool lineComments, bool outputComments)
{
    m_rows.DeleteAllRungs();
    m_rows.ClearRanges();
    m_sourceRows.clear();
    m_markRungs.clear();
    m_marks.clear();
    m_networkStarts.clear();
    m_nLabel = -1;
    m_rows.m_bSfcLadder = unit.m_bSfcLadder;
    // Maps a unit row to its clone. Rows left out of the print stay null, and a null entry in
    // m_markRungs matches no row in Renumber().
    std::vector<const CLadderRung*> printed(static_cast<std::size_t>(std::max(unit.RungCount(), 0)), nullptr);
    // The unit's empty last row prints as the screen shows it, numbered
    // with the step that follows the program.
    for (int32_t row = 0; row < unit.RungCount(); ++row) {
        const CLadderRung* rung = unit.GetRung(row);
        const bool chosen = rung->IsCellRung() || (rung->m_nKind == kRowLineComment && lineComments) ||
                            (rung->m_nKind == kRowOutputComment && outputComments);
        if (!chosen) {
            continue;
        }
        m_rows.CloneRungs({rung}, m_rows.m_rungs);
        printed[static_cast<std::size_t>(row)] = m_rows.m_rungs.back().get();
        m_sourceRows.push_back(row);
    }
    // The row the painters never print, for the last row's sake.
    auto sentinel = std::make_unique<CLadderRung>(&m_rows);
    // This row gets no entry in m_sourceRows, so m_rungs is one longer than that list and
    // SourceRow() gives -1 for it.
    m_rows.m_rungs.push_back(std::move(sentinel));
    const int32_t lastRow = unit.RungCount() - 1;
    m_nUnitLastRow = lastRow;
    for (const CompiledNetwork& network : unit.m_compiledNetworks) {
        m_networkStarts.push_back({network.first, network.firstStep});
        // The network's number goes to its first cell rung, since the comment rows above it may
        // have been left out of the print.
        for (int32_t row = std::max(network.first, 0); row < lastRow; ++row) {
            if (unit.GetRung(row)->IsCellRung()) {
                m_markRungs.emplace_back(printed[static_cast<std::size_t>(row)], network.firstStep);
                break;
            }
        }
        // When the last network ends just above the unit's last row, that row gets the next free
        // step: a last step of 37 marks it 38.
        if (lastRow > 0 && network.last == lastRow - 1) {
            m_markRungs.emplace_back(printed[static_cast<std::size_t>(lastRow)], network.lastStep + 1);
        }
    }
    Renumber();
}

int32_t CLadderPrintRows::SourceRow(int32_t row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_sourceRows.size() ? m_sourceRows[static_cast<std::size_t>(row)]
                                                                          : -1;
}

// Marks are kept by rung pointer while rows are inserted, removed and moved, because an index
// would go stale. This turns them into row indexes again, so it has to follow any change to the
// order of the rows.
void CLadderPrintRows::Renumber()
{
    for (std::size_t i = 0; i < m_rows.m_rungs.size(); ++i) {
        m_rows.m_rungs[i]->m_nRow = static_cast<int32_t>(i);
    }
    m_rows.m_nRungCount = m_rows.RungCount();
    m_marks.clear();
    for (const auto& [rung, step] : m_markRungs) {
        for (int32_t row = 0; row < RowCount(); ++row) {
            if (m_rows.m_rungs[static_cast<std::size_t>(row)].get() == rung) {
                m_marks.push_back({row, step});
                break;
            }
        }
    }
}

// Rows and source rows change together here and in RemoveRow(); changing only one would shift the
// source of each row below.
void CLadderPrintRows::InsertRow(int32_t index, std::unique_ptr<CLadderRung> rung, int32_t sourceRow)
{
    m_rows.m_rungs.insert(m_rows.m_rungs.begin() + index, std::move(rung));
    m_sourceRows.insert(m_sourceRows.begin() + index, sourceRow);
}

std::unique_ptr<CLadderRung> CLadderPrintRows::RemoveRow(int32_t index)
{
    std::unique_ptr<CLadderRung> rung = std::move(m_rows.m_rungs[static_cast<std::size_t>(index)]);
    m_rows.m_rungs.erase(m_rows.m_rungs.begin() + index);
    m_sourceRows.erase(m_sourceRows.begin() + index);
    return rung;
}

// Brings each cell rung to kPrintedRungCells cells. Short ones are padded, with lines if the last
// cell holds something and with empty cells otherwise; long ones are cut, and a piece that is
// still too long is cut again when the loop reaches it.
void CLadderPrintRows::SplitWideRungs()
{
    // Rows the cutting inserts are visited in their turn.
    for (int32_t index = 0; index < RowCount(); ++index) {
        CLadderRung& rung = *m_rows.m_rungs[static_cast<std::size_t>(index)];
        if (!rung.IsCellRung() || rung.m_cells.empty()) {
            continue;
        }
        if (rung.CellCount() < kPrintedRungCells) {
            rung.PadToWidth(kPrintedRungCells, rung.m_cells.back().m_nKind == kCellEmpty ? kCellEmpty : kCellLine);
        } else if (rung.CellCount() > kPrintedRungCells) {
            // CutRung() may move the cut rung up a row or remove it, so the loop goes on from the
            // index it returns.
            index = CutRung(index);
        }
    }
    Renumber();
}

// Finds the row index where the rest of the rung at cut is inserted: below the network it belongs
// to, so that rungs linked downwards stay together, and after pieces already placed there, which
// keeps the pieces in the order of their cuts.
int32_t CLadderPrintRows::ContinuationPlace(int32_t cut) const
{
    // A continuation never goes below the unit's empty last row.
    const int32_t last = RowCount() > 0 && SourceRow(RowCount() - 1) == m_nUnitLastRow ? RowCount() - 1 : RowCount();
    auto row = [this](int32_t index) -> const CLadderRung& { return *m_rows.m_rungs[static_cast<std::size_t>(index)]; };
    // The network ends at the first cell rung with no link down.
    int32_t end = cut;
    while (end < last && (row(end).IsCommentRow() || row(end).HasLinkFlag())) {
        ++end;
    }
    // The row at end closes the network, so the search starts one below it, but no lower than
    // last.
    int32_t place = std::min(end + 1, last);
    // Past output comments and the pieces of earlier cuts.
    while (place < last) {
        const CLadderRung& next = row(place);
        const CLadderCell* first = next.IsCellRung() ? next.GetCell(0) : nullptr;
        // Pieces are known by their first cell, which CutRung() makes empty, or by having two
        // cells or fewer.
        const bool piece = next.IsCellRung() && (next.CellCount() <= 2 || (first != nullptr && (first->m_nKind == kCellContinuation ||
                                                                                               first->m_nKind == kCellEmpty)));
        if (next.m_nKind != kRowOutputComment && !piece) {
            break;
        }
        ++place;
    }
    // An output comment passed last belongs to the rung under it, so the piece goes above the
    // comment and does not part the two.
    if (place - 1 > end && row(place - 1).m_nKind == kRowOutputComment) {
        --place;
    }
    return place;
}

// Keeps the first 11 cells and moves the rest to a new rung, joined by a pair of arrows with the
// same label. With 12 cells, two arrows go in at index 10; the rung keeps its ten cells and one
// arrow, and the piece gets a rail cell, the other arrow and the old last two cells. Returns the
// index after which the caller goes on.
int32_t CLadderPrintRows::CutRung(int32_t index)
{
    CLadderRung& rung = *m_rows.m_rungs[static_cast<std::size_t>(index)];
    char label[16];
    std::snprintf(label, sizeof(label), "%.2d", ++m_nLabel);
    constexpr std::size_t kCut = kPrintedRungCells - 1;  // the 11th cell, column 9
    // An element straddling the cut moves on whole.
    const int32_t straddling = rung.m_cells[kCut].m_nKind;
    if (straddling == kCellCompareFirst || straddling == kCellCompareSecond || straddling == kCellBoxOperand ||
        straddling == kCellBoxLast) {
        // Relies on the compare kinds being numbered below the box kinds.
        const int32_t headKind = straddling <= kCellCompareSecond ? kCellCompareHead : kCellBoxHead;
        std::size_t head = kCut;
        while (head > 0 && rung.m_cells[head].m_nKind != headKind) {
            --head;
        }
        std::vector<CLadderCell> lines;
        // As many lines go in as the head is cells short of the cut. A head at index 8 gets two
        // lines before it and lands on index 10, so the whole element falls into the piece.
        for (std::size_t k = head; k < kCut; ++k) {
            lines.push_back(MakeCell(kCellLine));
        }
        InsertCells(rung, head, std::move(lines));
    }
    const int32_t at = rung.m_cells[kCut].m_nKind;
    // A pointer label, an end or an arrow already closes the row at this cell, so no further pair
    // of arrows is put in.
    if (at != kCellPointerLabel && at != kCellEnd && at != kCellContinuation) {
        std::vector<CLadderCell> arrows;
        arrows.push_back(MakeCell(kCellContinuation, label));
        arrows.push_back(MakeCell(kCellContinuation, label));
        InsertCells(rung, kCut, std::move(arrows));
    }
    // The continuation: an empty rail cell, then the cells after the 11th.
    auto piece = std::make_unique<CLadderRung>(&m_rows);
    piece->m_linkFlags = {0, 0};
    piece->m_cells.push_back(MakeCell(kCellEmpty));
    rung.m_linkFlags.resize(std::max(rung.m_linkFlags.size(), rung.m_cells.size() + 1), 0);
    for (std::size_t k = kCut + 1; k < rung.m_cells.size(); ++k) {
        piece->m_cells.push_back(std::move(rung.m_cells[k]));
        // The piece starts with one cell and two flags, and each moved cell brings its own flag.
        // Flag i + 1 therefore still belongs to cell i in the piece, and its links down survive
        // the cut.
        piece->m_linkFlags.push_back(rung.m_linkFlags[k + 1]);
    }
    rung.m_cells.resize(kCut + 1);
    rung.m_linkFlags.resize(kCut + 1);
    rung.CellCountChanged();
    NumberColumns(*piece);
    if (piece->CellCount() < kPrintedRungCells) {
        // Lines before the output when the cell before it holds something;
        // for the arrow there, when the cut rung's tenth cell does.
        std::size_t output = piece->m_cells.size() - 1;
        // A box that ends the piece counts as the output as a whole, so the cell looked at is the
        // one before its head.
        if (piece->m_cells[output].m_nKind == kCellBoxLast) {
            while (output > 1 && piece->m_cells[output].m_nKind != kCellBoxHead) {
                --output;
            }
        }
        const CLadderCell& before = output <= 2 ? rung.m_cells[kCut - 1] : piece->m_cells[output - 1];
        piece->PadToWidth(kPrintedRungCells, before.m_nKind != kCellEmpty ? kCellLine : kCellEmpty);
    }
    // The rows own the rungs through pointers, so these two stay valid while rows shift; indexes
    // have to be corrected by hand.
    CLadderRung* cutRung = &rung;
    CLadderRung* pieceRung = piece.get();
    int32_t place = ContinuationPlace(index);
    InsertRow(place, std::move(piece), SourceRow(index));
    // The output's comment now stands above the piece that carries it.
    if (index > 0 && m_rows.m_rungs[static_cast<std::size_t>(index) - 1]->m_nKind == kRowOutputComment) {
        const int32_t source = SourceRow(index - 1);
        std::unique_ptr<CLadderRung> comment = RemoveRow(index - 1);
        // Taking the comment out moves the cut rung and the piece up by one. Putting it back at
        // place pushes the piece down again, which the last increment follows.
        --index;
        --place;
        InsertRow(place, std::move(comment), source);
        ++place;
    }
    // A piece of nothing but empty cells and arrows is not printed; its
    // label goes to the next cut.
    if (IsEmptyOrArrow(*cutRung)) {
        // The cut rung is about to be destroyed, so its step number passes to the piece; otherwise
        // the number would be lost.
        for (auto& mark : m_markRungs) {
            if (mark.first == cutRung) {
                mark.first = pieceRung;
            }
        }
        // The arrow at index 1, behind the rail cell, would point back to a row that is no longer
        // there.
        pieceRung->m_cells[1].Reset(kCellEmpty);
        RemoveRow(index);
        --m_nLabel;
        // The next row has moved up to index, and the caller's increment brings it there.
        return index - 1;
    }
    if (IsEmptyOrArrow(*pieceRung)) {
        cutRung->m_cells[kCut].Reset(kCellEmpty);
        RemoveRow(place);
        --m_nLabel;
    }
    return index;
}

// Gives the printed rows of all networks touched by the steps, whole networks only. With networks
// at steps 0, 10 and 25 from unit rows 0, 4 and 9, steps 3 to 12 give unit rows 0 to 8. A negative
// step means everything, and a first row above the last means nothing. The networks must be in
// rising step order.
std::pair<int32_t, int32_t> CLadderPrintRows::RowsOfSteps(int32_t firstStep, int32_t lastStep) const
{
    if (firstStep < 0 || lastStep < 0) {
        return {0, RowCount() - 1};
    }
    // A network holds the steps from its first one to the next network's.
    auto holding = [this](int32_t step) -> int32_t {
        for (std::size_t k = m_networkStarts.size(); k-- > 0;) {
            if (m_networkStarts[k].step <= step) {
                return static_cast<int32_t>(k);
            }
        }
        return -1;
    };
    const int32_t start = holding(firstStep);
    const int32_t end = holding(lastStep);
    if (end < 0) {
        return {0, -1};
    }
    const int32_t fromRow = start < 0 ? 0 : m_networkStarts[static_cast<std::size_t>(start)].row;
    const bool toEnd = static_cast<std::size_t>(end) + 1 >= m_networkStarts.size();
    const int32_t belowRow = toEnd ? INT32_MAX : m_networkStarts[static_cast<std::size_t>(end) + 1].row;
    int32_t first = RowCount();
    int32_t last = -1;
    for (int32_t row = 0; row < RowCount(); ++row) {
        const int32_t source = SourceRow(row);
        // Continuations carry the source row of the rung they were cut from, so they are chosen
        // along with it.
        if (source >= fromRow && source < belowRow) {
            first = std::min(first, row);
            last = std::max(last, row);
        }
    }
    return {first, last};
}

// --- Pages ---------------------------------------------------------------------------------

int32_t LadderPageMetrics::UnitsPerPage() const
{
    // With element comments a cell row is two print rows high, so 9 rows hold 4 units. The minimum
    // of 1 keeps the page division from dividing by zero.
    return std::max(bElementComments ? nRowsPerPage / 2 : nRowsPerPage, 1);
}

// Comment lines are summed over the whole range before rounding, not row by row. With 4 lines to a
// unit and 5 units to a page, 10 cell rows and 5 comment lines make 10 + 2 = 12 units, or 3 pages.
// An empty range gives 0, which both callers raise to 1.
int32_t CountLadderPages(const CLadderProgram& rows, int32_t first, int32_t last, const LadderPageMetrics& metrics)
{
    int64_t cellRows = 0;
    int64_t lines = 0;
    for (int32_t row = std::max(first, 0); row <= last && row < rows.RungCount(); ++row) {
        const CLadderRung& rung = *rows.m_rungs[static_cast<std::size_t>(row)];
        if (rung.IsCellRung()) {
            ++cellRows;
        } else {
            lines += CommentLines(rung);
        }
    }
    const int64_t units = cellRows + CeilDiv(lines, metrics.LinesPerUnit());
    return CeilDiv(units, metrics.UnitsPerPage());
}

std::pair<int32_t, int32_t> LadderPageRows(const CLadderProgram& rows, int32_t first, int32_t last,
                                           const LadderPageMetrics& metrics, int32_t page)
{
    // A row goes on the page of the units before it: each page holds its
    // share of cell rows and comment lines, and every row one page.
    const int32_t pages = std::max(CountLadderPages(rows, first, last, metrics), 1);
    const int64_t perPage = metrics.UnitsPerPage();
    const int32_t end = std::min(last, rows.RungCount() - 1);
    int64_t cellRows = 0;
    int64_t lines = 0;
    // A first row above the last means no rows; the page keeps this value if no row falls on it.
    std::pair<int32_t, int32_t> found{1, 0};
    for (int32_t row = std::max(first, 0); row <= end; ++row) {
        const int64_t units = cellRows + CeilDiv(lines, metrics.LinesPerUnit());
        // The limit is needed when a final comment fits into a unit already begun. With 5 units to
        // a page and 4 lines to a unit, four cell rows and two one-line comments make 5 units and
        // one page, but 5 units stand before the second comment, which would put it on page 2.
        const int64_t onPage = std::min<int64_t>(units / perPage + 1, pages);
        if (onPage == page) {
            found.first = found.second < found.first ? row : found.first;
            found.second = row;
        }
        const CLadderRung& rung = *rows.m_rungs[static_cast<std::size_t>(row)];
        if (rung.IsCellRung()) {
            ++cellRows;
        } else {
            lines += CommentLines(rung);
        }
    }
    return found;
}

// --- The page source ---------------------------------------------------------------------

CLadderPrintPages::CLadderPrintPages(CLadderViewCore& view) : m_view(view) {}

CLadderPrintPages::~CLadderPrintPages() { Finish(); }

// A missing program is not refused here; PreparePrinting() tests for that first. Printed step
// numbers come from the compiled networks, so ranges still waiting in m_compileRanges stop the
// print with a message.
bool CLadderPrintPages::RefuseUncompiled()
{
    const CLadderProgram* unit = m_view.GetProgram();
    if (unit == nullptr || unit->m_compileRanges.empty()) {
        return false;
    }
    m_view.m_nStringMessage = kMsgUncompiled;
    m_view.Frame().ShowMessageById(kMsgUncompiled);
    return true;
}

bool CLadderPrintPages::PreparePrinting() { return m_view.GetProgram() != nullptr && !RefuseUncompiled(); }

// Sets the mapping and works out the rows per page. It reads m_rows and
// m_metrics.bElementComments, so both must be set before the call. Logical (0, 0) becomes the top
// left of the rows, with the header bands at negative y.
void CLadderPrintPages::SetUpPage(CDrawContext& dc)
{
    const DrawDevice& device = dc.GetDevice();
    const PrintSettings& settings = m_view.Frame().m_printSettings;
    const PrintPaper paper = PaperOfDevice(device);
    const PageMargins margins = EffectiveMargins(settings, paper);
    const int32_t band = device.heightMm / 50;
    // An SFC cell's ladder has a third band for its symbol above the rows.
    const int32_t bands = HasSfcSymbolBand() ? 3 : 2;
    // Margins are in tenths of a millimetre, bands in whole ones. Paper 297 mm high with 10 mm
    // margins has bands of 5 mm, and two of them leave 297 - 10 - 10 - 10 = 267 mm for rows.
    const int32_t printable = device.heightMm - margins.nTop / 10 - margins.nBottom / 10 - bands * band;
    const auto toPixels = [](double mm, int32_t dpi) { return static_cast<int32_t>(mm * kMmPerInch * dpi); };
    const bool sfc = m_rows.Unit().m_bSfcLadder != 0;
    const int32_t pageWidth = sfc ? kSfcLadderPageWidth : kLadderPageWidth;
    // The page's width spans the paper; a unit is as long upwards as across,
    // so that texts and symbols keep the proportions they have on the screen
    // and the rows per page follow from the paper's height.
    const double mmPerUnit = static_cast<double>(std::max(device.widthMm, 1)) / pageWidth;
    // The page holds the project's texts only, like the view.
    dc.SetTextCodePage(platform::ProjectCodePage());
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExt(pageWidth, kLadderPageHeight);
    dc.SetViewportExt(std::max(toPixels(device.widthMm, device.dpiX), 1),
                      std::max(toPixels(kLadderPageHeight * mmPerUnit, device.dpiY), 1));
    const int32_t x0 = toPixels(margins.nLeft / 10 + band, device.dpiY);
    const int32_t y0 = toPixels(margins.nTop / 10 + (bands - 1) * band, device.dpiY);
    dc.SetViewportOrg(x0, y0);
    const int32_t height = printable > 0 ? dc.DeviceToLogicalY(toPixels(printable, device.dpiY)) : 0;
    // A page without room still takes a row (two with element comments).
    const auto rows = static_cast<int32_t>(height / kPrintRowHeight);
    // Two rows are the least with element comments because a single cell row then needs both.
    m_metrics.nRowsPerPage = std::max(rows, m_metrics.bElementComments ? 2 : 1);
    m_nBand = dc.DeviceToLogicalY(toPixels(band, device.dpiY));
    m_nOriginX = dc.DeviceToLogicalX(x0);
}

void CLadderPrintPages::BeginPrinting(CDrawContext& dc, CPrintInfo& info)
{
    CLadderProgram* unit = m_view.GetProgram();
    if (unit == nullptr) {
        return;
    }
    // Only the first call saves the zoom. A second one before Finish() would otherwise save the
    // print's 1.0 as the user's zoom.
    if (!m_bActive) {
        m_bActive = true;
        m_fSavedZoom = g_fLadderZoom;
    }
    m_view.m_bPrinting = true;
    g_fLadderZoom = 1.0f;
    m_view.ApplyZoom();
    const PrintSettings& settings = m_view.Frame().m_printSettings;
    m_rows.Build(*unit, settings.bBlockComments != 0, settings.bOutputComments != 0);
    // Cutting adds rows, so it has to come before the steps are turned into rows and the pages are
    // counted.
    m_rows.SplitWideRungs();
    m_metrics.bElementComments = settings.bElementComments != 0;
    SetUpPage(dc);
    int32_t firstStep = -1;
    int32_t lastStep = -1;
    m_view.Frame().GetPrintRange(firstStep, lastStep);
    std::tie(m_nFirstRow, m_nLastRow) = m_rows.RowsOfSteps(firstStep, lastStep);
    info.nMaxPage = std::max(CountLadderPages(m_rows.Unit(), m_nFirstRow, m_nLastRow, m_metrics), 1);
}

// Tops count from 0 on each page. Rows of other pages get -1, which PrintStepNumbers() takes as
// not on this page.
void CLadderPrintPages::LayOutPage(int32_t first, int32_t last)
{
    CLadderProgram& rows = m_rows.Unit();
    const int32_t cellRow = LadderLayoutRowHeight() * (m_metrics.bElementComments ? 2 : 1);
    int32_t top = 0;
    for (int32_t row = 0; row < rows.RungCount(); ++row) {
        CLadderRung& rung = *rows.m_rungs[static_cast<std::size_t>(row)];
        if (row < first || row > last) {
            rung.m_nTop = -1;
            continue;
        }
        rung.m_nTop = top;
        top += rung.IsCellRung() ? cellRow : LadderCommentRowHeight(CommentLines(rung));
    }
}

void CLadderPrintPages::PrintStepNumbers(CDrawContext& dc, int32_t first, int32_t last)
{
    const CLadderProgram& rows = m_rows.Unit();
    CDrawStateGuard guard(dc);
    dc.SelectPen(DrawPen::Solid(kDrawBlack, 0));
    dc.SelectFont(m_view.GetFont());
    dc.SetBkMode(BackgroundMode::Transparent);
    const int32_t x = static_cast<int32_t>(m_view.m_nRailWidth * 0.6153846154 - 1);
    const int32_t middle = static_cast<int32_t>(g_fLadderZoom * 29.2);
    // The numbers stand in their own column: a long one moves left rather
    // than run into the rail.
    const int32_t column = LeftRailX() - kStepNumberGap;
    for (const LadderStepMark& mark : m_rows.StepMarks()) {
        if (mark.nRow < first || mark.nRow > last) {
            continue;
        }
        // A comment row passes its number to the rung below it.
        const CLadderRung* rung = nullptr;
        // The search stops at the page's last row; a number that finds no cell rung by then is not
        // printed on this page.
        for (int32_t row = mark.nRow; row <= last && rung == nullptr; ++row) {
            if (rows.GetRung(row)->IsCellRung()) {
                rung = rows.GetRung(row);
            }
        }
        if (rung != nullptr && rung->m_nTop >= 0) {
            char text[16];
            std::snprintf(text, sizeof(text), "%.4d", mark.nStep);
            // The number starts at x unless its right end would pass the column. With the column
            // at 90, a text 40 wide starts no further right than 50.
            dc.TextOut(std::min(x, column - dc.GetTextExtent(text).cx), rung->m_nTop + middle, text);
        }
    }
}

void CLadderPrintPages::PrintSlotTexts(CDrawContext& dc, int32_t page, int32_t headerBands)
{
    const PrintSettings& settings = m_view.Frame().m_printSettings;
    CDrawStateGuard guard(dc);
    SelectProgramSlotFont(dc);
    const std::array<int32_t, 3> xs =
        ProgramSlotColumns(dc.DeviceToLogicalX(dc.GetDevice().widthPixels), m_nOriginX);
    const int32_t top = -headerBands * m_nBand;
    const int32_t bottom = static_cast<int32_t>(kPrintRowHeight * m_metrics.nRowsPerPage + 36.5);
    for (std::size_t k = 0; k < 3; ++k) {
        dc.TextOut(xs[k], top, ResolveSlotText(settings.headerTexts[k], page));
        dc.TextOut(xs[k], bottom, ResolveSlotText(settings.footerTexts[k], page));
    }
}

// Prints the rows of page info.nCurPage. The mapping and the row tops come first because the
// drawing depends on them, and the view's frame, program and font are put back at the end so that
// it does not go on showing the print clones.
void CLadderPrintPages::PrintPage(CDrawContext& dc, CPrintInfo& info)
{
    CLadderProgram& rows = m_rows.Unit();
    SetUpPage(dc);
    const auto pageSpan = LadderPageRows(rows, m_nFirstRow, m_nLastRow, m_metrics, info.nCurPage);
    const int32_t first = pageSpan.first;
    const int32_t last = pageSpan.second;
    rows.m_bShowElementComments = m_metrics.bElementComments ? 1 : 0;
    rows.m_bShowLineComments = 1;
    rows.m_bShowOutputComments = 1;
    LayOutPage(first, last);

    // The view's painters draw the printed rows: bold, black, no values.
    CLadderPainter& painter = m_view.GetPainter();
    painter.m_pen = DrawPen::Solid(kDrawBlack, 2);
    painter.SetFrame(nullptr);
    m_view.RecreateFont(kPrintCommentWeight);
    m_view.m_pProgram = &rows;
    m_view.m_pComments = m_view.GetCommentStore();
    m_view.m_nRowHeightFactor = m_metrics.bElementComments ? 2 : 1;
    // The column of the last printed cell: 11 cells end at index 10, which is column 9.
    m_view.m_nWidestRung = kPrintedRungCells - 2;
    const auto pageRows = [&](auto&& draw) {
        for (int32_t row = std::max(first, 0); row <= last; ++row) {
            draw(*rows.m_rungs[static_cast<std::size_t>(row)]);
        }
    };
    pageRows([&](const CLadderRung& rung) {
        if (rung.IsCellRung()) {
            m_view.DrawCellRow(dc, rung);
        } else if (rung.m_nKind == kRowOutputComment) {
            m_view.DrawOutputCommentRow(dc, rung);
        }
    });
    {
        CDrawStateGuard guard(dc);
        dc.SelectPen(DrawPen::Solid(kDrawBlack, 2));
        const int32_t left = LeftRailX();
        const int32_t right = left + static_cast<int32_t>(730 * g_fLadderZoom);
        const int32_t bottom = static_cast<int32_t>(kPrintRowHeight * m_metrics.nRowsPerPage + 36.5);
        dc.Line(left, 0, left, bottom);
        dc.Line(right, 0, right, bottom);
    }
    pageRows([&](const CLadderRung& rung) {
        if (rung.m_nKind == kRowLineComment) {
            m_view.DrawLineCommentRow(dc, rung);
        } else if (rung.IsCellRung()) {
            m_view.DrawVerticalLinks(dc, rung);
        }
    });
    PrintStepNumbers(dc, first, last);
    if (HasSfcSymbolBand()) {
        PrintSfcSymbol(dc);
    }
    // With a symbol the slot texts move up one band, since the symbol takes the band directly
    // above the rows.
    PrintSlotTexts(dc, info.PageNumber(), HasSfcSymbolBand() ? 2 : 1);

    painter.SetFrame(&m_view.Frame());
    m_view.m_pProgram = m_view.GetProgram();
    m_view.RecreateFont(400);
}

// A negative kind means no symbol. It has to be set before BeginPrinting(), because the extra band
// lowers the rows per page and so changes the page count.
void CLadderPrintPages::SetSfcSymbol(int32_t kind, std::string number)
{
    m_nSfcKind = kind;
    m_strSfcNumber = std::move(number);
}

bool CLadderPrintPages::HasSfcSymbolBand() const { return m_nSfcKind >= 0 && m_rows.Unit().m_bSfcLadder != 0; }

void CLadderPrintPages::PrintSfcSymbol(CDrawContext& dc)
{
    CDrawStateGuard guard(dc);
    CSfcPainter painter;
    painter.m_strNumber = m_strSfcNumber;
    painter.DrawKind(dc, m_nSfcKind, {0, -m_nBand, kSfcLadderPageWidth / 5, 0}, false);
}

// Reached from the end of printing, the end of the preview and the destructor, so it may run more
// than once for one print; m_bActive makes the later calls do nothing and keeps them from setting
// an old zoom again.
void CLadderPrintPages::Finish()
{
    if (!m_bActive) {
        return;
    }
    m_bActive = false;
    g_fLadderZoom = m_fSavedZoom;
    m_view.ApplyZoom();
    m_view.m_bPrinting = false;
    m_view.m_pProgram = m_view.GetProgram();
}

void CLadderPrintPages::EndPrinting(CDrawContext&, CPrintInfo&) { Finish(); }

void CLadderPrintPages::EndPrintPreview() { Finish(); }
