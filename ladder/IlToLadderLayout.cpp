// Laying the expression trees out as rows of cells. The first output of a
// network starts at the left rail; a later one drops from the row above
// where an earlier condition ends, or from the point an MPS saved. Series
// elements follow one another, parallel branches go below and close with a
// vertical link, and outputs are right-aligned on the output column.

#include "ladder/IlToLadderConverter.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "ladder/IlToLadderText.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "program/MathExpansion.h"

using namespace iltoladder;

namespace {

// Columns of a row that holds only a label.
constexpr int32_t kLabelRowWidth = 10;

// An element of one place: each of its points is that place, set from the
// value rather than from the point set before it, which would read back a
// store not yet done.
void PlaceAt(IlElement& element, IlPoint place)
{
    element.position = place;
    element.exit = place;
    element.bottom = place;
    element.join = place;
}

// The converter writes no empty cell, so a cell still empty is as its row
// was made: only its kind changes.
void SetCellKind(CLadderCell& cell, int32_t kind)
{
    if (cell.m_nKind == kCellEmpty)
        cell.m_nKind = kind;
    else
        cell.Reset(kind);
}

// Cell 0 of a rung is the rail, column -1, so each column lies one index further on. Anything
// outside the rows or cells gives nullptr, which lets the writers skip what does not fit.
CLadderCell* CellAt(const IlNetwork& network, int32_t row, int32_t column)
{
    if (row < 0 || static_cast<std::size_t>(row) >= network.rows.size())
        return nullptr;
    CLadderRung& rung = *network.rows[static_cast<std::size_t>(row)];
    const int32_t index = column + 1;
    if (index < 0 || index >= rung.CellCount())
        return nullptr;
    return &rung.m_cells[static_cast<std::size_t>(index)];
}

// A place outside the network reads as empty, so the scans below may step past the edges without a
// test of their own.
int32_t CellKindAt(const IlNetwork& network, int32_t row, int32_t column)
{
    const CLadderCell* cell = CellAt(network, row, column);
    return cell == nullptr ? kCellEmpty : cell->m_nKind;
}

// Link flag j of a row: the link at the right edge of column j-2.
int32_t LinkFlagAt(const IlNetwork& network, int32_t row, int32_t flag)
{
    if (row < 0 || static_cast<std::size_t>(row) >= network.rows.size())
        return 0;
    const std::vector<int32_t>& flags = network.rows[static_cast<std::size_t>(row)]->m_linkFlags;
    return flag >= 0 && static_cast<std::size_t>(flag) < flags.size() ? flags[static_cast<std::size_t>(flag)] : 0;
}

// Nothing in the row to the right of column b, and no link there.
bool RowFreeRightOf(const IlNetwork& network, int32_t row, int32_t b)
{
    for (int32_t column = b + 1; column < network.width; ++column) {
        if (CellKindAt(network, row, column) != kCellEmpty || LinkFlagAt(network, row, column + 2) != 0)
            return false;
    }
    return true;
}

}  // namespace

// Each network goes through every pass before the next one starts, while
// its tree is at hand; once laid out, only its rows are needed.
int32_t CIlToLadderConverter::LayOutNetworks()
{
    m_compiled.reserve(m_networks.size());
    for (IlNetwork& network : m_networks) {
        LendLists(network);
        CheckNetworkEnd(network);
        const bool inOrder = MeasureHeightsInOrder(network);
        FlagDeepNetwork(network, inOrder);
        MeasureWidths(network);
        if (!inOrder)
            MeasureHeights(network);
        FlagLargeNetwork(network);
        if (!network.unshowable) {
            if (!LayOutNetwork(network))
                return 0;
            AddLabelAndCommentRows(network);
        }
        KeepNetwork(network);
        TakeBackLists(network);
    }
    return 1;
}

// A negative treeFirstLine means the network has no tree, so the lists are emptied rather than
// left with another network's elements. After a failed build the elements made so far are still
// handed over, with the error set.
void CIlToLadderConverter::LendLists(IlNetwork& network)
{
    if (network.treeFirstLine < 0) {
        m_elements.clear();
        m_roots.clear();
    } else if (!BuildTree(network.treeFirstLine, network.lastLine, network.outputsAtRail == 1)) {
        network.error = 1;
    }
    // Swapping moves the storage without copying. TakeBackLists must run before the next tree is
    // built, or the converter would lose these buffers to the network.
    network.elements.swap(m_elements);
    network.roots.swap(m_roots);
    network.rows.swap(m_networkRows);
}

// The storage goes on to the next network.
void CIlToLadderConverter::TakeBackLists(IlNetwork& network)
{
    m_elements.swap(network.elements);
    m_roots.swap(network.roots);
    m_networkRows.swap(network.rows);
    m_elements.clear();
    m_roots.clear();
    m_networkRows.clear();
}

bool CIlToLadderConverter::LayOutNetwork(IlNetwork& network)
{
    // Both lists describe places within one network; entries left from the one before would send
    // RootStart to rows that do not exist here.
    m_outputPositions.clear();
    m_branchPoints.clear();
    // Room for the trees' rows, an output comment row above each of them,
    // the line comments and a label row; a large network is laid out only
    // when its rows are bounded.
    network.rows.reserve(static_cast<std::size_t>(2 * TreeRows(network)) + static_cast<std::size_t>(network.textCount) + 1);
    for (std::size_t k = 0; k < network.roots.size(); ++k) {
        const int32_t root = network.roots[k];
        const IlPoint start = k == 0 ? IlPoint{0, 0} : RootStart(network, root);
        if (!PlaceElement(network, root, start.column, start.row))
            return false;
        const IlElement& placed = network.elements[static_cast<std::size_t>(root)];
        // Saved as the place one row below the output's exit, where RootStart begins its search
        // for the next output's start. It has to be stored after each root, because the next one
        // may drop from it.
        m_outputPositions.push_back({placed.exit.column, placed.exit.row + 1});
    }
    return true;
}

// Where a later output's tree starts, told by the element its condition
// begins with.
IlPoint CIlToLadderConverter::RootStart(IlNetwork& network, int32_t root)
{
    const auto valid = [&](int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < network.elements.size();
    };
    int32_t index = root;
    while (valid(index)) {
        const IlForm form = network.elements[static_cast<std::size_t>(index)].Form();
        // These forms begin with their first operand, so the walk goes on into it. Heads stop the
        // walk: their references[0] is a condition drawn earlier and not part of this tree.
        if (form != IlForm::kSeries && form != IlForm::kParallel && form != IlForm::kOutput && form != IlForm::kMpsNode)
            break;
        index = network.elements[static_cast<std::size_t>(index)].references[0];
    }
    const IlForm lead = valid(index) ? network.elements[static_cast<std::size_t>(index)].Form() : IlForm::kNone;

    if ((lead == IlForm::kHead || lead == IlForm::kAnbHead || lead == IlForm::kMpsHead) && !m_outputPositions.empty()) {
        // Drop from the row above, left along its lines as far as no link
        // meets them.
        const IlPoint last = m_outputPositions.back();
        int32_t c = last.column;
        const int32_t r = last.row;
        // With width 11, a one-cell contact in column 0, lines in 1 to 9 and a coil in 10, the
        // search starts at column 10 and moves left to 1, where the contact stops it. A link above
        // or below the line stops it too, since dropping further left would cross a junction.
        while (c > 0 && CellKindAt(network, r - 1, c - 1) == kCellLine && LinkFlagAt(network, r - 1, c + 1) == 0 &&
               (r < 2 || LinkFlagAt(network, r - 2, c + 1) == 0))
            --c;
        // At least column 1, because the head's link lies at the right edge of the column before
        // it.
        return {std::max(c, 1), r};
    }
    if ((lead == IlForm::kMrdHead || lead == IlForm::kMppHead) && !m_branchPoints.empty()) {
        // Below the last row that holds anything right of the branch point.
        const int32_t b = m_branchPoints.back().column;
        // The scan runs through all rows and keeps the last occupied one, so a free row between
        // two occupied ones is not used. If none is occupied, -1 + 1 puts the branch in row 0.
        int32_t occupied = -1;
        for (int32_t row = 0; row < static_cast<int32_t>(network.rows.size()); ++row) {
            if (!RowFreeRightOf(network, row, b))
                occupied = row;
        }
        return {b + 1, occupied + 1};
    }
    // A tree that begins with a contact of its own starts at the rail, below everything drawn so
    // far.
    return {0, static_cast<int32_t>(network.rows.size())};
}

// Operands are placed before the element that combines them, because its points are taken from
// theirs: position is where it starts, exit where a series element continues, bottom its lowest
// row, and join the end from which a further parallel branch is closed.
bool CIlToLadderConverter::PlaceElement(IlNetwork& network, int32_t index, int32_t column, int32_t row)
{
    if (index < 0 || static_cast<std::size_t>(index) >= network.elements.size())
        return false;
    // This reference stays good through the recursive calls, since placing adds rows to the
    // network but no elements.
    IlElement& element = network.elements[static_cast<std::size_t>(index)];
    const auto at = [&](int32_t reference) -> IlElement& {
        return network.elements[static_cast<std::size_t>(reference)];
    };
    const IlForm form = element.Form();
    switch (form) {
    case IlForm::kLeaf:
        WriteLeaf(network, index, element.token, column, row);
        return true;
    case IlForm::kMrdHead:
    case IlForm::kMppHead:
        return PlaceBranchHead(network, index, column, row);
    case IlForm::kMpsHead:
        PlaceMpsHead(network, index, column, row);
        return true;
    case IlForm::kMpsNode: {
        if (!PlaceElement(network, element.references[0], column, row))
            return false;
        const IlElement& operand = at(element.references[0]);
        element.position = operand.position;
        element.exit = operand.exit;
        element.bottom = operand.bottom;
        element.join = operand.join;
        // Pushed after the operand is placed, when its end is known. The column is the operand's
        // last one, so a link at its right edge is where the branches leave.
        m_branchPoints.push_back({element.join.column - 1, element.join.row});
        return true;
    }
    case IlForm::kHead:
    case IlForm::kAnbHead:
    case IlForm::kRailHead: {
        const bool rail = form == IlForm::kRailHead;
        const int32_t attached = form == IlForm::kAnbHead ? element.references[2] : element.references[1];
        // All heads but the rail head hang from the row above, so they need a column to their left
        // for the link; the rail head starts where it is told and draws none.
        const int32_t c = rail ? column : std::max(column, 1);
        if (!rail)
            AddVerticalLink(network, c - 1, row - 1, row - 1);
        if (!PlaceElement(network, attached, c, row))
            return false;
        const IlElement& placed = at(attached);
        element.position = {c, row};
        element.exit = placed.exit;
        element.bottom = placed.bottom;
        element.join = placed.join;
        return true;
    }
    case IlForm::kSeries: {
        if (!PlaceElement(network, element.references[0], column, row))
            return false;
        const IlElement& left = at(element.references[0]);
        // The right operand starts at the left one's exit, which for a parallel block is in the
        // block's top row.
        if (!PlaceElement(network, element.references[2], left.exit.column, left.exit.row))
            return false;
        const IlElement& right = at(element.references[2]);
        element.position = {column, row};
        element.exit = right.exit;
        element.join = right.join;
        // With both operands in the same row the deeper one counts: a block of two branches
        // followed by a single contact has bottom row 1, so a branch below the whole goes to row 2
        // and does not run into the block.
        element.bottom = {left.bottom.column, left.position.row == right.position.row
                                                  ? std::max(left.bottom.row, right.bottom.row)
                                                  : left.bottom.row};
        return true;
    }
    case IlForm::kOutput: {
        if (!PlaceElement(network, element.references[0], column, row))
            return false;
        const IlElement& condition = at(element.references[0]);
        if (!PlaceElement(network, element.references[2], condition.exit.column, row))
            return false;
        const IlElement& output = at(element.references[2]);
        element.position = {column, row};
        element.bottom = condition.bottom;
        // The column comes from the output, but the row from the condition, so the next output
        // drops from the row in which the condition ended.
        element.exit = {output.exit.column, condition.exit.row};
        element.join = output.join;
        return true;
    }
    case IlForm::kParallel:
        return PlaceParallel(network, index, column, row);
    default:
        return false;
    }
}

bool CIlToLadderConverter::PlaceParallel(IlNetwork& network, int32_t index, int32_t column, int32_t row)
{
    const auto at = [&](int32_t reference) -> IlElement& {
        return network.elements[static_cast<std::size_t>(reference)];
    };
    const int32_t upperIndex = at(index).references[0];
    const int32_t lowerIndex = at(index).references[2];
    // Remembered so that the test below can tell whether placing the upper part added or removed
    // branch points.
    const std::size_t branchPoints = m_branchPoints.size();
    if (!PlaceElement(network, upperIndex, column, row))
        return false;
    if (lowerIndex < 0 || static_cast<std::size_t>(lowerIndex) >= network.elements.size())
        return false;
    const IlElement& upper = at(upperIndex);
    const int32_t below = upper.bottom.row + 1;
    // Aligns the right end of the lower branch with the exit of the upper one: an exit in column 5
    // and a measured width of 2 give a start in column 3. If this falls left of the block's own
    // column and the branch points are unchanged, the lower branch starts at that column instead.
    const int32_t o = upper.exit.column - at(lowerIndex).width;
    int32_t start = column;
    if (o >= column || m_branchPoints.size() != branchPoints) {
        if (o < 0)
            return false;
        start = o;
    } else if (column < 0) {
        return false;
    }
    if (!PlaceElement(network, lowerIndex, start, below))
        return false;
    // At column 0 the rail already joins the two branches, so no link is drawn. Elsewhere the link
    // covers the rows from the block's top down to the one just above the lower branch.
    if (start > 0)
        AddVerticalLink(network, start - 1, row, upper.bottom.row);
    const IlElement& lower = at(lowerIndex);
    const int32_t m = std::max(upper.exit.column, lower.exit.column);
    // Starts at the upper part's join row, not at its top. For three single contacts in parallel,
    // the first pair closes with a link in row 0 and has join row 1; the third contact, in row 2,
    // then adds only the link in row 1.
    AddVerticalLink(network, m - 1, upper.join.row, lower.exit.row - 1);
    IlElement& element = at(index);
    element.position = {column, row};
    // The exit stays in the upper row, so what follows in series continues on the top line, while
    // join moves down to the lowest branch for the next parallel contact.
    element.exit = {m, upper.exit.row};
    element.bottom = {std::min(upper.bottom.column, lower.bottom.column), lower.bottom.row};
    element.join = {std::max(upper.join.column, lower.join.column), lower.join.row};
    return true;
}

// MRD and MPP: the branch climbs from the row above to where the saved
// condition ends.
bool CIlToLadderConverter::PlaceBranchHead(IlNetwork& network, int32_t index, int32_t column, int32_t row)
{
    IlElement& element = network.elements[static_cast<std::size_t>(index)];
    PlaceAt(element, {column, row});
    if (row > 0) {
        // Climbs while the cells on both sides of the link are empty and stops at the first row
        // that holds something, or at row 0. The link then spans the free rows in between and the
        // branch is not left hanging.
        int32_t k = row - 1;
        while (k > 0 && CellKindAt(network, k, column - 1) == kCellEmpty && CellKindAt(network, k, column) == kCellEmpty)
            --k;
        AddVerticalLink(network, column - 1, k, row - 1);
    }
    // Popped only now, because RootStart read the same point to find this column. An MRD leaves
    // the point for the branches after it.
    if (element.Form() == IlForm::kMppHead && !m_branchPoints.empty())
        m_branchPoints.pop_back();
    return true;
}

// An MPS without an operand of its own saves the point where the last
// output's condition ended (or the rail).
void CIlToLadderConverter::PlaceMpsHead(IlNetwork& network, int32_t index, int32_t column, int32_t row)
{
    const bool atRail = column == 0;
    const bool atTop = row == 0;
    const int32_t c = std::max(column, 1);
    const int32_t r = std::max(row, 1);
    // This call also adds row r - 1 if it is not there yet, so it has to come before the rail cell
    // is looked up below.
    AddVerticalLink(network, c - 1, r - 1, r - 1);
    if (atRail) {
        if (CLadderCell* cell = CellAt(network, r - 1, 0))
            SetCellKind(*cell, kCellLine);
    }
    IlElement& element = network.elements[static_cast<std::size_t>(index)];
    // At column 0 and row 0, c and r both become 1: link and line go into row 0, and the head ends
    // at column 1 of that same row, so the first branch continues on the top line. Anywhere lower,
    // the head lies in the row below the link.
    PlaceAt(element, {c, atTop ? r - 1 : r});
    m_branchPoints.push_back({c - 1, static_cast<int32_t>(network.rows.size()) - 1});
}

// Both ends are included, and a flag in row r joins that row to r + 1, so reaching row n takes a
// last of n - 1. Missing rows are added up to last; a flag outside a row's range is passed over.
int32_t CIlToLadderConverter::AddVerticalLink(IlNetwork& network, int32_t column, int32_t first, int32_t last)
{
    while (static_cast<int32_t>(network.rows.size()) <= last)
        network.rows.push_back(NewCellRow(network.width));
    const int32_t flag = column + 2;
    for (int32_t row = std::max(first, 0); row <= last; ++row) {
        std::vector<int32_t>& flags = network.rows[static_cast<std::size_t>(row)]->m_linkFlags;
        if (flag >= 0 && static_cast<std::size_t>(flag) < flags.size())
            flags[static_cast<std::size_t>(flag)] = 1;
    }
    return 1;
}

// --- Leaves ---------------------------------------------------------------

// The row is looked up once; its cells from column `first` to `last`, as
// far as it has them, become lines.
int32_t CIlToLadderConverter::FillHorizontal(IlNetwork& network, int32_t, int32_t first, int32_t last, int32_t row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= network.rows.size())
        return 1;
    std::vector<CLadderCell>& cells = network.rows[static_cast<std::size_t>(row)]->m_cells;
    // Index 0 is the rail, hence the shift by one: columns 1 to 9 become indexes 2 to 10. A last
    // column before the first leaves the loop without a step, so callers may ask for an empty
    // stretch.
    const int32_t begin = std::max(first, -1) + 1;
    const int32_t end = std::min(last + 1, static_cast<int32_t>(cells.size()) - 1);
    for (int32_t index = begin; index <= end; ++index)
        SetCellKind(cells[static_cast<std::size_t>(index)], kCellLine);
    return 1;
}

int32_t CIlToLadderConverter::WriteLeaf(IlNetwork& network, int32_t index, const std::string& token, int32_t column,
                                        int32_t row)
{
    // Rows come into being when something is first written in them. The code below indexes the row
    // directly for output comments and relies on this.
    while (static_cast<int32_t>(network.rows.size()) <= row)
        network.rows.push_back(NewCellRow(network.width));
    IlElement& element = network.elements[static_cast<std::size_t>(index)];
    const IlPoint start{column, row};
    element.position = start;
    element.bottom = start;
    const int32_t output = network.width - 1;

    if (StartsWith(token, "`")) {
        int32_t cells = 1;
        if (StartsWith(token, "`-")) {
            cells = EmitCompareRun(network, index, token, column, row);
        } else if (CLadderCell* cell = CellAt(network, row, column)) {
            // The character after the backquote picks the kind. "`IX0" is a closed contact with
            // the text X0, while "`X0" matches no mark and stays an open contact whose text starts
            // one character earlier.
            const char mark = token.size() > 1 ? token[1] : '\0';
            int32_t kind = kCellOpenContact;
            std::size_t operand = 1;
            switch (mark) {
            case '~': kind = kCellInvert; break;
            case 'I': kind = kCellClosedContact; operand = 2; break;
            case 'P': kind = kCellRisingContact; operand = 2; break;
            case 'F': kind = kCellFallingContact; operand = 2; break;
            default: break;
            }
            SetCellKind(*cell, kind);
            if (kind == kCellInvert)
                cell->m_strText = "INV";
            else
                cell->m_strText.assign(token, std::min(operand, token.size()));
        }
        // A leaf narrower than its measured width is filled up with lines so that its end meets
        // the branches beside it: one cell at column 2 with width 3 puts lines in columns 3 and 4,
        // and the exit is 5. A run longer than the measured width keeps its own length.
        const int32_t width = std::max(element.width, cells);
        FillHorizontal(network, index, column + cells, column + width - 1, row);
        const IlPoint end{column + width, row};
        element.exit = end;
        element.join = end;
        return 1;
    }
    if (StartsWith(token, "?@")) {
        const bool closed = StartsWith(token, "?@I");
        const std::string_view operand = std::string_view(token).substr(closed ? 3 : 2);
        // What follows the "<" is the output comment: "?@Y0<pump>" gives a coil with the text Y0
        // and the comment "<pump>". The comment is parked on the rung until AddLabelAndCommentRows
        // gives it a row of its own.
        const std::size_t comment = FindChar(operand, '<');
        FillHorizontal(network, index, column, output - 1, row);
        if (CLadderCell* cell = CellAt(network, row, output)) {
            SetCellKind(*cell, closed ? kCellClosedCoil : kCellCoil);
            cell->m_strText = operand.substr(0, comment);
        }
        if (comment != std::string_view::npos)
            network.rows[static_cast<std::size_t>(row)]->m_strOutputComment = operand.substr(comment);
        PlaceAt(element, {output, row});
        return 1;
    }
    const std::string_view statement = std::string_view(token).substr(std::min<std::size_t>(1, token.size()));
    // A blank means the instruction has operands and needs a box. The output comment is left out
    // of the test, since a blank inside it says nothing about operands.
    if (FindChar(WithoutOutputComment(statement), ' ') != std::string_view::npos)
        return WriteInstructionBox(network, index, token, column, row);
    FillHorizontal(network, index, column, output - 1, row);
    WriteOutputCell(network, index, statement, output, row);
    return 1;
}

// A contact-less instruction or END in the output column.
void CIlToLadderConverter::WriteOutputCell(IlNetwork& network, int32_t index, std::string_view statement,
                                           int32_t column, int32_t row)
{
    const std::size_t comment = OutputCommentStart(statement);
    const std::string_view word = statement.substr(0, comment);
    if (CLadderCell* cell = CellAt(network, row, column)) {
        SetCellKind(*cell, word == "END" ? kCellEnd : kCellStandalone);
        cell->m_strText = word;
        cell->m_bEnd = 1;
    }
    if (comment != std::string_view::npos)
        network.rows[static_cast<std::size_t>(row)]->m_strOutputComment = statement.substr(comment);
    IlElement& element = network.elements[static_cast<std::size_t>(index)];
    PlaceAt(element, {column, row});
}

int32_t CIlToLadderConverter::EmitCompareRun(IlNetwork& network, int32_t, const std::string& token, int32_t column,
                                             int32_t row)
{
    // The head learns the run's span once the run is written: one pass over
    // the words.
    int32_t at = column;
    CLadderCell* head = nullptr;
    // Starts at 2 to step over the "`-" mark. The first word becomes the head, the second the
    // first operand, and whatever follows the second operand.
    ForEachTokenWord(token, 2, [&](std::size_t w, const TokenWord& word) {
        const int32_t kind = w == 0 ? kCellCompareHead : w == 1 ? kCellCompareFirst : kCellCompareSecond;
        // The column advances even where the row has no cell, so the returned total is the full
        // length of the run. The text goes into a word's first cell; the others carry only the
        // kind.
        for (int32_t k = 0; k < word.cells; ++k, ++at) {
            CLadderCell* cell = CellAt(network, row, at);
            if (cell == nullptr)
                continue;
            SetCellKind(*cell, kind);
            if (k == 0)
                cell->m_strText = word.text;
            if (w == 0 && k == 0)
                head = cell;
        }
    });
    const int32_t total = at - column;
    if (head != nullptr)
        head->m_nSpan = total;
    if (CLadderCell* last = CellAt(network, row, column + total - 1))
        last->m_bEnd = 1;
    return total;
}

int32_t CIlToLadderConverter::WriteInstructionBox(IlNetwork& network, int32_t index, const std::string& token,
                                                  int32_t column, int32_t row)
{
    const std::string_view statement = std::string_view(token).substr(1);
    const std::size_t comment = OutputCommentStart(statement);
    // The comment's place was found in the statement, which lacks the leading "?", so it lies one
    // further on in the token. npos is passed on unchanged: adding one would wrap it to 0 and
    // leave an empty box.
    const std::string_view box = std::string_view(token).substr(0, comment == std::string_view::npos ? comment : comment + 1);
    // The box has to be measured before it is written, because it ends on the output column: a
    // width of 11 and a total of 4 put it in columns 7 to 10, with lines from the condition up to
    // column 6.
    const TokenSize size = MeasureToken(box, 1);
    const int32_t total = size.cells;
    const std::size_t words = size.words;
    const int32_t start = network.width - total;
    FillHorizontal(network, index, column, start - 1, row);
    const bool math = IsMathStatement(statement);
    int32_t at = start;
    ForEachTokenWord(box, 1, [&](std::size_t w, const TokenWord& word) {
        const bool last = w + 1 == words;
        const int32_t kind = w == 0 ? kCellBoxHead : last ? kCellBoxLast : kCellBoxOperand;
        for (int32_t k = 0; k < word.cells; ++k, ++at) {
            CLadderCell* cell = CellAt(network, row, at);
            if (cell == nullptr)
                continue;
            // The further cells of a long first word are marked as operand cells, so a box has a
            // single head, and that head carries the span.
            SetCellKind(*cell, w == 0 && k > 0 ? kCellBoxOperand : kind);
            if (k != 0)
                continue;
            cell->m_strText = word.text;
            if (w == 0)
                cell->m_nSpan = total;
            else if (!last && !math)
                cell->SetRecordComment(std::string(word.text));
        }
    });
    if (CLadderCell* end = CellAt(network, row, start + total - 1))
        end->m_bEnd = 1;
    if (comment != std::string_view::npos)
        network.rows[static_cast<std::size_t>(row)]->m_strOutputComment = statement.substr(comment);
    IlElement& element = network.elements[static_cast<std::size_t>(index)];
    // The element's point is the box's first column, so the next output searches left from there
    // along the line and not from inside the box.
    PlaceAt(element, {start, row});
    return 1;
}

// --- Rows ------------------------------------------------------------------

// Rows are laid out outside the target, which they join only when the
// whole conversion has succeeded.

std::unique_ptr<CLadderRung> CIlToLadderConverter::TakeSpareRow()
{
    std::unique_ptr<CLadderRung> row = std::move(m_spareRows.back());
    m_spareRows.pop_back();
    // The spares were last touched when their unit was read: the next one's
    // cells are asked for while this one is laid out.
    if (!m_spareRows.empty()) {
        const CLadderRung& next = *m_spareRows.back();
        const char* cells = reinterpret_cast<const char*>(next.m_cells.data());
        for (std::size_t at = 0; at < next.m_cells.size() * sizeof(CLadderCell); at += 64)
            __builtin_prefetch(cells + at);
    }
    row->Renew();
    return row;
}

void CIlToLadderConverter::KeepSpareRows(RungList& rows)
{
    // The inner min keeps the unsigned subtraction from wrapping when the spares are already at or
    // over the limit. With room for 3 and 5 rows offered, the last 3 are moved over.
    const std::size_t kept = std::min(rows.size(), kSpareRows - std::min(m_spareRows.size(), kSpareRows));
    std::move(rows.end() - static_cast<std::ptrdiff_t>(kept), rows.end(), std::back_inserter(m_spareRows));
    // Drops the pointers just moved from, which are null now. Rows beyond the limit stay with the
    // caller.
    rows.resize(rows.size() - kept);
}

// --- Labels and comment rows ----------------------------------------------

void CIlToLadderConverter::AddLabelAndCommentRows(IlNetwork& network)
{
    // The label goes first, while the front row is still the top row of cells; once the comment
    // rows are inserted, the front would be one of them. A network without rows gets a short row
    // just to carry the label.
    if (!network.label.empty()) {
        if (network.rows.empty())
            network.rows.insert(network.rows.begin(), NewCellRow(kLabelRowWidth));
        CLadderCell& rail = network.rows.front()->m_cells.front();
        SetCellKind(rail, kCellPointerLabel);
        rail.m_strText = network.label;
    }
    for (int32_t i = 0; i < network.textCount; ++i) {
        const int32_t comment = m_networkTexts[static_cast<std::size_t>(network.firstText + i)];
        // Inserting at i rather than at the front keeps the comments in their order, above all the
        // cells.
        network.rows.insert(network.rows.begin() + i,
                            NewCommentRow(kRowLineComment, m_lineComments[static_cast<std::size_t>(comment)].text));
    }
    for (std::size_t i = 0; i < network.rows.size(); ++i) {
        // The rung is reached through its pointer, so this reference survives the insertion below,
        // which moves only the pointers in the list.
        CLadderRung& rung = *network.rows[i];
        if (!rung.IsCellRung() || rung.m_strOutputComment.empty())
            continue;
        auto comment = NewCommentRow(kRowOutputComment, rung.m_strOutputComment);
        // Cleared once the comment row has been made from it, so the text is held by that row and
        // not by the cells' row as well.
        rung.m_strOutputComment.clear();
        network.rows.insert(network.rows.begin() + static_cast<std::ptrdiff_t>(i), std::move(comment));
        // The insertion has pushed the rung to i + 1; this step and the loop's own go past both
        // the new row and the rung.
        ++i;
    }
}
