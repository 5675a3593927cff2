// The chart editing operations the SFC view calls: placing a symbol,
// deleting what stands at a place, inserting row triples and columns,
// pasting copied cells, and the numbers and contexts the symbol dialog
// offers. Lines are placed, joined and erased by one routine for their
// four families.

#include <algorithm>

#include "document/QY700Doc.h"
#include "program/CommentStore.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"

namespace {

// The families of horizontal lines, and what tells them apart.
enum LineFamily : int32_t { kNoLine = 0, kTransitionClass = 1, kSelBranch = 2, kSelMerge, kParBranch, kParMerge };

// The piece kinds a line family is drawn from. Branch and merge of one type share their left and
// plain kinds, so subKind is what tells those pieces apart.
struct FamilyPieces {
    int32_t left, middle, plain, right, subKind;
    bool upperRow;  // the line stands in the upper row of its connection pair
    bool stubDown;  // its middle pieces reach down to the cell below
};

// Rows stand in the order of LineFamily from kSelBranch on, because Pieces indexes by that offset.
// The upperRow flags put a selection branch and a parallel merge in the upper connection row, and
// a selection merge and a parallel branch in the lower one.
constexpr FamilyPieces kFamilies[] = {
    {kSfcSelLeft, kSfcSelBranchMiddle, kSfcSelLine, kSfcSelBranchRight, kSfcBranchPiece, true, true},
    {kSfcSelLeft, kSfcSelMergeMiddle, kSfcSelLine, kSfcSelMergeRight, kSfcMergePiece, false, false},
    {kSfcParLeft, kSfcParBranchMiddle, kSfcParLine, kSfcParBranchRight, kSfcBranchPiece, false, true},
    {kSfcParLeft, kSfcParMergeMiddle, kSfcParLine, kSfcParMergeRight, kSfcMergePiece, true, false},
};

// The family must be kSelBranch or higher; kNoLine or kTransitionClass would index before the
// table. Callers test FamilyOf or ColumnClass first.
const FamilyPieces& Pieces(int32_t family) { return kFamilies[family - kSelBranch]; }

int32_t FamilyOf(const CSfcCell* cell)
{
    if (!cell)
        return kNoLine;
    // Needed for left ends and plain pieces only: middle and right kinds name their family by
    // themselves, while those two are shared by branch and merge.
    const bool merge = cell->m_nSubKind == kSfcMergePiece;
    switch (cell->m_nKind) {
    case kSfcSelBranchMiddle:
    case kSfcSelBranchRight: return kSelBranch;
    case kSfcSelMergeMiddle:
    case kSfcSelMergeRight: return kSelMerge;
    case kSfcSelLine:
    case kSfcSelLeft: return merge ? kSelMerge : kSelBranch;
    case kSfcParBranchMiddle:
    case kSfcParBranchRight: return kParBranch;
    case kSfcParMergeMiddle:
    case kSfcParMergeRight: return kParMerge;
    case kSfcParLine:
    case kSfcParLeft: return merge ? kParMerge : kParBranch;
    default: return kNoLine;
    }
}

bool IsTransition(const CSfcCell* cell) { return cell && cell->m_nKind == kSfcTransition; }

// Rows and columns count from 1, so 0 names no place on the grid.
bool OnGrid(int32_t row, int32_t column)
{
    return row >= 1 && row <= kSfcMaxRows && column >= 1 && column <= kSfcMaxColumns;
}

// Phase of a row in its triple: 0 the step row, 1 the upper and 2 the
// lower connection row.
int32_t Phase(int32_t row) { return (row - 1) % 3; }

// The upper row of the connection pair a click on the row means.
int32_t UpperRowOf(int32_t row) { return Phase(row) == 1 ? row : row - 1; }

} // namespace

// --- numbers and contexts -------------------------------------------------------

int32_t CSfcChart::IsNumberUsed(int32_t kind, int32_t number, int32_t row, int32_t column) const
{
    const std::string text = std::to_string(number);
    const CSfcCell* here = GetCell(row, column);
    if (kind == kSfcInitialStep || kind == kSfcStep) {
        if (here && here->m_nKind == kind && here->m_strNumber == text)
            return 0;
        // Step numbers have to be unique over the whole document, so the document is asked when
        // there is one and this chart alone otherwise. Transition numbers, below, are compared
        // within this chart only.
        const CQY700Doc* doc = m_pProgram ? m_pProgram->GetDocument() : nullptr;
        return doc ? doc->IsStepUsedInSfc("S" + text) : HasStep("S" + text);
    }
    for (const CSfcRow* r : m_rows)
        for (const auto& cell : r->m_cells)
            if (cell.get() != here && cell->m_nKind == kSfcTransition && cell->m_strNumber == text)
                return 1;
    return 0;
}

// Finds the lowest free number of the kind, remembers it in that kind's member and returns it.
// With steps 10, 11 and 13 in use it gives 12, so gaps are filled. It gives -1 for a kind without
// numbers or when the range is used up, and the member then keeps its old value.
int32_t CSfcChart::GetNextNumber(int32_t kind)
{
    if (kind != kSfcInitialStep && kind != kSfcStep && kind != kSfcTransition)
        return -1;
    const int32_t first = kind == kSfcStep ? 10 : 0;
    const int32_t last = kind == kSfcInitialStep ? 9 : kind == kSfcStep ? 1000 : 9999;
    int32_t number = first;
    // Place 0, 0 is off the grid, so no cell is excepted from the search.
    while (number <= last && IsNumberUsed(kind, number, 0, 0))
        ++number;
    if (number > last)
        return -1;
    (kind == kSfcInitialStep ? m_nNextInitialStep : kind == kSfcStep ? m_nNextStep : m_nNextTransition) = number;
    return number;
}

// Returns 0 where an initial step may go, 1 on a step row, 2 on a connection row and -1 where
// nothing may be placed.
int32_t CSfcChart::GetPlaceContext(int32_t row, int32_t column) const
{
    if (!OnGrid(row, column))
        return -1;
    const auto isBlock = [&](int32_t r) {
        const CSfcCell* cell = GetCell(r, 1);
        return cell && (cell->m_nKind == kSfcLadderBlock || cell->m_nKind == kSfcIlBlock);
    };
    // A block in column 1 takes up its own row and the two after it: one in row 1 blocks rows 1 to
    // 3, and row 4 is free again.
    const bool blocked = isBlock(row) || isBlock(row - 1) || isBlock(row - 2);
    if (row == 1)
        return column == 1 && !blocked ? 0 : -1;
    // Row 4 takes an initial step when a ladder block occupies row 1. Once an initial step stands
    // there, column 1 still answers 0 so that it can be edited, and the other columns of the row
    // are closed.
    if (row == 4) {
        const CSfcCell* top = GetCell(1, 1);
        const CSfcCell* here = GetCell(4, 1);
        if (column == 1 && top && top->m_nKind == kSfcLadderBlock && !here)
            return 0;
        if (here && here->m_nKind == kSfcInitialStep)
            return column == 1 ? 0 : -1;
    }
    if (blocked)
        return -1;
    return Phase(row) == 0 ? 1 : 2;
}

// --- lines ------------------------------------------------------------------------

namespace {

// The line operations on one chart.
class CLineEditor {
public:
    // The editor holds only a reference to the chart, so it must not outlive it. PlaceSymbol and
    // DeleteCell create one for a single call.
    explicit CLineEditor(CSfcChart& chart) : m_chart(chart) {}

    CSfcCell* Cell(int32_t row, int32_t column) const { return m_chart.GetCell(row, column); }

    // The class of a column in the pair from `upper`: a line's family, a
    // transition, or nothing.
    int32_t ColumnClass(int32_t upper, int32_t column) const
    {
        // Lines are looked for before transitions, since a column can hold both. A selection
        // branch with a transition under it counts as kSelBranch.
        if (const int32_t family = FamilyOf(Cell(upper, column)))
            return family;
        if (const int32_t family = FamilyOf(Cell(upper + 1, column)))
            return family;
        return IsTransition(Cell(upper, column)) || IsTransition(Cell(upper + 1, column)) ? kTransitionClass
                                                                                           : kNoLine;
    }

    CSfcCell* Put(int32_t kind, int32_t subKind, int32_t row, int32_t column)
    {
        CSfcCell* cell = m_chart.PutCell(kind, subKind, {}, {}, row, column);
        // Set again after PutCell, so the cell carries this sub kind whatever PutCell stored.
        // FamilyOf depends on it for left ends and plain pieces.
        cell->m_nSubKind = subKind;
        return cell;
    }

    // Deletes the line of the family from the column towards `step` (-1
    // left, +1 right), stopping after its end, at the grid's edge or at a
    // place that holds no piece of it; what hangs on it stays connected.
    void Erase(int32_t family, int32_t row, int32_t column, int32_t step)
    {
        const FamilyPieces& pieces = Pieces(family);
        for (int32_t c = column; c >= 1 && c <= kSfcMaxColumns; c += step) {
            const CSfcCell* cell = Cell(row, c);
            if (FamilyOf(cell) != family)
                return;
            const bool end = step < 0 ? cell->m_nKind == pieces.left : cell->m_nKind == pieces.right;
            // Both end flags are read before the delete, because the cell pointer is not valid
            // after it.
            const bool leftEnd = cell->m_nKind == pieces.left;
            m_chart.DeleteCellAt(row, c);
            // Runs after the delete because it may move a transition into the place just freed.
            // The family is handed over since the piece can no longer be asked.
            KeepConnected(family, row, c, leftEnd);
            if (end)
                return;
        }
    }

    // Erases the whole line of the piece at the place.
    void EraseLineAt(int32_t row, int32_t column)
    {
        const CSfcCell* cell = Cell(row, column);
        const int32_t family = FamilyOf(cell);
        const bool rightEnd = cell->m_nKind == Pieces(family).right;
        Erase(family, row, column, -1);
        // A right end has nothing of its line beside it. Going on would erase a separate line of
        // the same family that starts in the next column.
        if (!rightEnd)
            Erase(family, row, column + 1, +1);
    }

    int32_t Place(int32_t symbol, int32_t row, int32_t column);

private:
    // Repairs a column after its line piece is gone, leaving the transition in the upper row and a
    // vertical in the lower one. Selection lines carry a transition in any column, parallel lines
    // only at their left end, hence the leftEnd tests.
    void KeepConnected(int32_t family, int32_t row, int32_t column, bool leftEnd)
    {
        switch (family) {
        case kSelBranch:
            if (IsTransition(Cell(row + 1, column))) {
                // The transition hung below the line in the lower row. It moves up into the line's
                // place, and the vertical fills the place it left.
                m_chart.MoveCell(row + 1, column, row, column);
                Put(kSfcVertical, kSfcMergePiece, row + 1, column);
            }
            break;
        case kSelMerge:
            // Here the transition already stands in the upper row above the line, so a vertical in
            // the line's place is enough.
            if (IsTransition(Cell(row - 1, column)))
                Put(kSfcVertical, kSfcMergePiece, row, column);
            break;
        case kParBranch:
            if (leftEnd && IsTransition(Cell(row - 1, column)))
                Put(kSfcVertical, kSfcMergePiece, row, column);
            break;
        case kParMerge:
            if (leftEnd && IsTransition(Cell(row + 1, column))) {
                m_chart.MoveCell(row + 1, column, row, column);
                Put(kSfcVertical, kSfcMergePiece, row + 1, column);
            }
            break;
        default: break;
        }
    }

    // The new line's end in an existing line of its own family: that line's
    // end there becomes a middle piece.
    void Join(int32_t family, int32_t row, int32_t column, bool leftColumn)
    {
        const FamilyPieces& pieces = Pieces(family);
        CSfcCell* cell = Cell(row, column);
        // In the left column only an existing right end is changed, in the right column only a
        // left end. With a line over columns 2 and 3, placing at 3 turns the right end in 3 into a
        // middle or plain piece, and Place adds the new right end in 4. A piece that is already
        // inside the line stays as it is.
        if (!cell || cell->m_nKind != (leftColumn ? pieces.right : pieces.left))
            return;
        // A stub is drawn only when a cell stands on the side it points to, below for branches and
        // above for merges; otherwise the plain piece is used.
        const bool hangs = Cell(pieces.stubDown ? row + 1 : row - 1, column) != nullptr;
        cell->SetKindOnly(hangs ? pieces.middle : pieces.plain);
        // The plain kind is shared by branch and merge, so without the sub kind FamilyOf could
        // take the piece for the other family.
        cell->m_nSubKind = pieces.subKind;
    }

    CSfcChart& m_chart;
};

// Places a line two columns wide, from the given column to the next. Lines of its own family are
// extended or bridged, lines of another family are erased outwards, and a transition in the way is
// rearranged around the new line.
int32_t CLineEditor::Place(int32_t symbol, int32_t row, int32_t column)
{
    // Relies on the four line symbols having the same order as the line families.
    const int32_t family = symbol - kSymbolSelBranch + kSelBranch;
    const FamilyPieces& pieces = Pieces(family);
    const bool merge = family == kSelMerge || family == kParMerge;
    const int32_t upper = UpperRowOf(row);
    // The line needs a second column to its right and both rows of the pair. Row 1 gives an upper
    // row of 0 and is refused here, and a merge cannot stand before row 5.
    if (column >= kSfcMaxColumns || upper < 2 || upper + 1 > kSfcMaxRows || (merge && row < 5))
        return kPlaceRefused;
    const int32_t lower = upper + 1;
    const int32_t lineRow = pieces.upperRow ? upper : lower;
    const int32_t leftClass = ColumnClass(upper, column);
    const bool nextHasTransition = IsTransition(Cell(upper, column + 1)) || IsTransition(Cell(lower, column + 1));
    // A parallel branch carries a transition only over its left end, so one in the right column is
    // refused unless an existing parallel branch is being extended.
    if (family == kParBranch && nextHasTransition && leftClass != kParBranch)
        return kPlaceRefused;
    if (family == kParMerge && nextHasTransition && leftClass != kParBranch)
        return kPlaceRefused;
    // Both classes are read before the loop changes anything, so work on the left column cannot
    // alter how the right one is judged.
    const int32_t rightClass = ColumnClass(upper, column + 1);
    for (const bool leftColumn : {true, false}) {
        const int32_t c = leftColumn ? column : column + 1;
        const int32_t cls = leftColumn ? leftClass : rightClass;
        if (cls == family) {
            Join(family, lineRow, c, leftColumn);
            continue;
        }
        if (cls >= kSelBranch) {
            const int32_t otherRow = Pieces(cls).upperRow ? upper : lower;
            // Each column erases away from the new line, left from the left column and right from
            // the right one. Together they remove a foreign line that crosses both columns.
            Erase(cls, otherRow, c, leftColumn ? -1 : +1);
        }
        if (cls != kNoLine) {
            if (pieces.upperRow) {
                // The cell that stays in the upper row goes below the line;
                // after a selection branch a parallel merge moves only a
                // transition.
                const bool move = family != kParMerge || cls != kSelBranch || IsTransition(Cell(upper, c));
                if (move && Cell(upper, c))
                    m_chart.MoveCell(upper, c, lower, c);
            } else {
                // The line takes the lower place, so what stands there goes first. A transition in
                // the upper row stays and ends up above the line.
                m_chart.DeleteCellAt(lower, c);
            }
        }
        Put(leftColumn ? pieces.left : pieces.right, pieces.subKind, lineRow, c);
    }
    return kPlaced;
}

} // namespace

// --- placing --------------------------------------------------------------------

int32_t CSfcChart::PlaceSymbol(int32_t symbol, const std::string& number, const std::string& comment, int32_t row,
                               int32_t column)
{
    // Handles steps, transitions, jumps, ends and verticals itself and passes the remaining
    // symbols to CLineEditor::Place. The checks come before the first change, so a refused call
    // leaves the chart as it was.
    if (symbol < kSymbolInitialStep || symbol > kSymbolVertical)
        return kPlaceUnknown;
    if (!OnGrid(row, column))
        return kPlaceRefused;
    const std::optional<int32_t> value = ParseSfcNumber(number);
    const auto place = [&](int32_t kind) {
        CSfcCell* cell = PutCell(kind, kSfcBranchPiece, number, comment, row, column);
        cell->m_nSubKind = kSfcBranchPiece;
        return cell;
    };
    CLineEditor lines(*this);
    switch (symbol) {
    case kSymbolInitialStep:
    case kSymbolStep: {
        const bool initial = symbol == kSymbolInitialStep;
        // Initial steps use 0 to 9 and steps 10 to 1000, the same ranges GetNextNumber searches.
        // The ranges do not overlap, so an element name such as S12 tells which kind it means.
        if (!value || (initial ? *value > 9 : *value < 10 || *value > 1000))
            return kPlaceBadNumber;
        if (initial ? !(column == 1 && (row == 1 || row == 4)) : row == 1)
            return kPlaceRefused;
        const int32_t kind = initial ? kSfcInitialStep : kSfcStep;
        if (IsNumberUsed(kind, *value, row, column))
            return kPlaceNumberUsed;
        if (!initial) {
            CSfcCell* above = GetCell(row - 1, column);
            // A parallel line has a stub only where a step hangs on it, so a plain piece next to
            // the new step becomes a middle piece. The sub kind makes sure that a branch is above
            // and a merge below. DeleteCell turns this back.
            if (above && above->m_nKind == kSfcParLine && above->m_nSubKind == kSfcBranchPiece)
                above->SetKindOnly(kSfcParBranchMiddle);
            CSfcCell* below = GetCell(row + 1, column);
            if (below && below->m_nKind == kSfcParLine && below->m_nSubKind == kSfcMergePiece)
                below->SetKindOnly(kSfcParMergeMiddle);
        }
        place(kind);
        // Called for its side effect: it renews the remembered next number. It has to follow the
        // placing, so that the number just used counts as taken.
        GetNextNumber(kind);
        // Only a placed step names its element's comment.
        CQY700Doc* doc = m_pProgram ? m_pProgram->GetDocument() : nullptr;
        CCommentStore* store = doc ? doc->GetCommentStore() : nullptr;
        // The store is written only when the comment differs from the one it holds.
        if (store && store->GetComment("S" + number) != comment)
            store->SetComment("S" + number, comment);
        return kPlaced;
    }
    case kSymbolTransition: {
        const int32_t upper = UpperRowOf(row);
        if (upper < 2 || upper + 1 > kSfcMaxRows)
            return kPlaceRefused;
        if (!value)
            return kPlaceBadNumber;
        if (IsNumberUsed(kSfcTransition, *value, row, column))
            return kPlaceNumberUsed;
        const int32_t lower = upper + 1;
        int32_t at = upper;
        // What the column already holds decides in which row of the pair the transition goes, or
        // whether it is refused.
        switch (lines.ColumnClass(upper, column)) {
        case kNoLine:
            // Clicked on a step row, the pair's lower row is that step row.
            if (!GetCell(lower, column) && Phase(lower) != 0)
                PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, lower, column);
            break;
        // A transition already in the pair is replaced where it stands, even if the other row was
        // clicked.
        case kTransitionClass: at = IsTransition(GetCell(upper, column)) ? upper : lower; break;
        case kSelBranch:
            // The line fills the upper row, so the transition can only go below it. A click on the
            // line itself is refused, and a plain piece gets the stub that leads down to the
            // transition.
            if (row == upper)
                return kPlaceRefused;
            if (CSfcCell* line = GetCell(upper, column); line && line->m_nKind == kSfcSelLine)
                line->SetKindOnly(kSfcSelBranchMiddle);
            at = lower;
            break;
        case kSelMerge:
            // The mirror case: the line fills the lower row and the transition goes above it, in
            // the upper row.
            if (row == lower)
                return kPlaceRefused;
            if (CSfcCell* line = GetCell(lower, column); line && line->m_nKind == kSfcSelLine)
                line->SetKindOnly(kSfcSelMergeMiddle);
            break;
        case kParBranch:
            // A parallel line takes its transition only at the left end, above it for a branch
            // and, in the next case, below it for a merge.
            if (row == lower || !GetCell(lower, column) || GetCell(lower, column)->m_nKind != kSfcParLeft)
                return kPlaceRefused;
            break;
        case kParMerge:
            if (row == upper || !GetCell(upper, column) || GetCell(upper, column)->m_nKind != kSfcParLeft)
                return kPlaceRefused;
            at = lower;
            break;
        default: break;
        }
        CSfcCell* cell = PutCell(kSfcTransition, kSfcBranchPiece, number, comment, at, column);
        cell->m_nSubKind = kSfcBranchPiece;
        GetNextNumber(kSfcTransition);
        return kPlaced;
    }
    case kSymbolJump:
    case kSymbolEnd:
        if (row <= 2)
            return kPlaceRefused;
        if (symbol == kSymbolJump && !value)
            return kPlaceRefused;
        // An end must name a step that exists, and the value picks the kind to look for: 7 is
        // searched among the initial steps, 12 among the steps. A jump only needs a number that
        // can be read, so its target may be placed later.
        if (symbol == kSymbolEnd && (!value || !FindNumber(*value <= 9 ? kSfcInitialStep : kSfcStep, *value)))
            return kPlaceBadNumber;
        place(symbol == kSymbolJump ? kSfcJump : kSfcEnd);
        return kPlaced;
    case kSymbolVertical: {
        if (row == 1)
            return kPlaceRefused;
        // On a step row the vertical replaces whatever stands there.
        if (Phase(row) == 0) {
            DeleteCellAt(row, column);
            PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, row, column);
            return kPlaced;
        }
        const bool upperRow = Phase(row) == 1;
        const CSfcCell* cell = GetCell(row, column);
        const int32_t other = upperRow ? row + 1 : row - 1;
        if (!cell) {
            PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, row, column);
            // An empty pair gets verticals in both rows, so the connection has no gap. An occupied
            // other row is left alone.
            if (!GetCell(other, column))
                PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, other, column);
        } else if (IsTransition(cell)) {
            DeleteCellAt(row, column);
            // Putting a vertical on a line removes the whole line, not just the piece clicked.
            // Other cells in a connection row, such as a jump, stay as they are, and the call
            // still returns kPlaced.
            PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, row, column);
        } else if (const int32_t family = FamilyOf(cell);
                   family != kNoLine && Pieces(family).upperRow == upperRow) {
            lines.EraseLineAt(row, column);
        }
        return kPlaced;
    }
    default: return lines.Place(symbol, row, column);
    }
}

// --- deleting and inserting ----------------------------------------------------

int32_t CSfcChart::DeleteCell(int32_t row, int32_t column)
{
    const CSfcCell* cell = GetCell(row, column);
    if (!cell)
        return 1;
    // Copied because the cell is deleted in the cases below.
    const int32_t kind = cell->m_nKind;
    if (kind == kSfcLadderBlock || (kind == kSfcIlBlock && row == 1))
        return 2;
    switch (kind) {
    case kSfcInitialStep:
    case kSfcJump:
    case kSfcEnd:
    case kSfcIlBlock: DeleteCellAt(row, column); return 0;
    case kSfcStep: {
        DeleteCellAt(row, column);
        CSfcCell* above = GetCell(row - 1, column);
        // With the step gone nothing hangs on the parallel line here, so its middle piece becomes
        // plain again, the reverse of what PlaceSymbol does.
        if (above && above->m_nKind == kSfcParBranchMiddle && above->m_nSubKind == kSfcBranchPiece)
            above->SetKindOnly(kSfcParLine);
        CSfcCell* below = GetCell(row + 1, column);
        if (below && below->m_nKind == kSfcParMergeMiddle && below->m_nSubKind == kSfcMergePiece)
            below->SetKindOnly(kSfcParLine);
        return 0;
    }
    case kSfcTransition: {
        const CSfcCell* below = GetCell(row + 1, column);
        // A transition in the upper row goes together with the vertical below it, which
        // PlaceSymbol added with it.
        if (Phase(row) == 1 && below && below->m_nKind == kSfcVertical)
            DeleteCellAt(row + 1, column);
        DeleteCellAt(row, column);
        return 0;
    }
    case kSfcVertical:
        // This vertical belongs to the transition above and is deleted only along with it.
        if (Phase(row) == 2 && IsTransition(GetCell(row - 1, column)))
            return 2;
        DeleteCellAt(row, column);
        return 0;
    default:
        if (FamilyOf(cell) != kNoLine)
            CLineEditor(*this).EraseLineAt(row, column);
        return 0;
    }
}

// Inserts one triple of rows before the given row and carries the connections through it. Returns
// 2 when there is no room.
int32_t CSfcChart::InsertRows(int32_t row)
{
    // Three more rows must fit: a last row of kSfcMaxRows - 3 ends exactly at the limit, and one
    // row further would pass it.
    if (GetMaxRowNumber() >= kSfcMaxRows - 2)
        return 2;
    if (m_rows.empty())
        return 0;
    const auto from = std::find_if(m_rows.begin(), m_rows.end(), [&](const CSfcRow* r) { return r->m_nRow == row; });
    // Shifting all rows from the found one on relies on m_rows being in ascending row order.
    for (auto it = from; it != m_rows.end(); ++it)
        (*it)->m_nRow += 3;
    if (from == m_rows.end())
        return 0;
    for (int32_t column = 1; column <= kSfcMaxColumns; ++column) {
        // Only a column with cells on both sides of the gap had a connection to keep. From here
        // on, the old row is numbered row + 3.
        if (!GetCell(row + 3, column) || !GetCell(row - 1, column))
            continue;
        for (int32_t r = row; r < row + 3; ++r)
            PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, r, column);
        // True when the shifted row is a lower connection row. Inserting at row 3 moves its
        // transition to row 6, while the line it hung on stays in row 2. The transition therefore
        // goes up to row 5, the upper row of its new pair, and row 6 gets a vertical.
        if (IsTransition(GetCell(row + 3, column)) && (row + 3) % 3 == 0) {
            DeleteCellAt(row + 2, column);
            MoveCell(row + 3, column, row + 2, column);
            PutCell(kSfcVertical, kSfcBranchPiece, {}, {}, row + 3, column);
        }
    }
    return 0;
}

// Returns 0 when done, 1 for a column before the second and 2 when a row is full. The fullness
// test covers all rows before the first shift, so a refusal changes nothing.
int32_t CSfcChart::InsertColumn(int32_t column)
{
    if (column <= 1)
        return 1;
    // A cell in the last column would be pushed off the grid.
    for (const CSfcRow* row : m_rows)
        if (row->GetCellCount() >= kSfcMaxColumns || row->GetCell(kSfcMaxColumns))
            return 2;
    for (CSfcRow* row : m_rows) {
        if (row->CountCells(column, kSfcMaxColumns) == 0)
            continue;
        const CSfcCell* at = row->GetCell(column);
        // A kind of -1 means the gap stays empty. That holds for a left end too: its line starts
        // there and moves as a whole.
        int32_t kind = -1, subKind = kSfcBranchPiece;
        if (at) {
            // A middle, plain or right piece means the line comes in from the left, so the gap
            // needs a plain piece of the same family. For a line over columns 2 to 4 and an insert
            // at 3, pieces 3 and 4 move to 4 and 5 and a plain piece fills 3.
            switch (at->m_nKind) {
            case kSfcSelMergeMiddle:
            case kSfcSelMergeRight: kind = kSfcSelLine; subKind = kSfcMergePiece; break;
            case kSfcSelBranchMiddle:
            case kSfcSelBranchRight: kind = kSfcSelLine; break;
            case kSfcSelLine: kind = kSfcSelLine; subKind = at->m_nSubKind; break;
            case kSfcParMergeMiddle:
            case kSfcParMergeRight: kind = kSfcParLine; subKind = kSfcMergePiece; break;
            case kSfcParBranchMiddle:
            case kSfcParBranchRight: kind = kSfcParLine; break;
            case kSfcParLine: kind = kSfcParLine; subKind = at->m_nSubKind; break;
            default: break;
            }
        }
        // The kind and sub kind were copied above because this moves the cell they were read from.
        row->ShiftColumns(column);
        if (kind >= 0) {
            CSfcCell* piece = row->SetCell(kind, column, subKind);
            piece->m_nSubKind = subKind;
        }
    }
    return 0;
}

// --- pasting --------------------------------------------------------------------

int32_t CSfcChart::CanPaste(int32_t kind, int32_t sourceRow, int32_t targetRow, int32_t targetColumn) const
{
    if (kind == kSfcLadderBlock || kind == kSfcIlBlock || !OnGrid(targetRow, targetColumn))
        return -1;
    if (targetRow == sourceRow || Phase(targetRow) == Phase(sourceRow))
        return 0;
    return kind == kSfcInitialStep && targetRow == 1 && targetColumn == 1 ? 0 : -1;
}

// Takes ownership of the cell; when the paste is refused, the cell is destroyed with the
// parameter.
bool CSfcChart::PasteCell(std::unique_ptr<CSfcCell> cell, int32_t row, int32_t column)
{
    const CSfcCell* target = GetCell(row, column);
    if (!OnGrid(row, column) ||
        (target && (target->m_nKind == kSfcLadderBlock || target->m_nKind == kSfcIlBlock)))
        return false;
    const int32_t kind = cell->m_nKind;
    // These kinds carry a number of their own, so a copy whose number is taken gets the next free
    // one. Other cells, such as jumps and ends, keep the number they came with.
    if (kind == kSfcInitialStep || kind == kSfcStep || kind == kSfcTransition) {
        const std::optional<int32_t> number = ParseSfcNumber(cell->m_strNumber);
        if (number && FindNumber(kind, *number)) {
            const int32_t next = GetNextNumber(kind);
            // With no free number left the cell keeps its old one and is still pasted.
            if (next >= 0)
                cell->m_strNumber = std::to_string(next);
        }
    }
    if (kind == kSfcStep) {
        if (CSfcCell* above = GetCell(row - 1, column); above && above->m_nKind == kSfcParLine)
            above->SetKindOnly(kSfcParBranchMiddle);
        if (CSfcCell* below = GetCell(row + 1, column); below && below->m_nKind == kSfcParLine)
            below->SetKindOnly(kSfcParMergeMiddle);
    }
    DeleteCellAt(row, column);
    // Looked up after the delete, so the pointer fits the row list as the delete left it.
    CSfcRow* destination = FindRow(row);
    if (!destination)
        destination = InsertRow(std::make_unique<CSfcRow>(), row);
    // The cell may come from elsewhere, so it is given this chart's m_pIlToLadder. This must
    // happen before the move below, after which the pointer is empty.
    cell->m_pIlToLadder = m_pIlToLadder;
    destination->AddCell(std::move(cell), column);
    return true;
}
