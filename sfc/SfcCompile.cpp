// The chart check and the compile of a chart block into step-ladder
// statements: the horizontal lines are scanned and paired, their nesting
// checked, the steps numbered by a walk down the columns, and the steps
// emitted level by level as STL sections leaving by SET, OUT or RST.

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "ladder/LadderProgram.h"
#include "program/BooleanParser.h"
#include "sfc/SfcChart.h"

namespace {

// Walk steps a chart of 306 by 16 cells needs by far; a chart whose
// branches cross each other so often that the walk would pass this is
// refused instead of walked for ever.
constexpr int32_t kMostWalkSteps = 1 << 20;

// How a step leads to the next node in its column, as found by Classify; Emit chooses the emitting
// method by it.
enum ConnectionClass { kClassSimple = 1, kClassSelBranch, kClassParBranch, kClassSelMerge, kClassParMerge };

// Left pieces count whether they open a branch or a merge, because both share one kind in each
// family. JoinLegs stops its upward search at any of these pieces.
bool IsBranchPiece(int32_t kind)
{
    return kind == kSfcSelBranchMiddle || kind == kSfcSelLeft || kind == kSfcSelBranchRight ||
           kind == kSfcParBranchMiddle || kind == kSfcParLeft || kind == kSfcParBranchRight;
}

// The ends of the middle and right legs at a merge line. The left piece is missing on purpose: the
// walk stops at a stub, but carries on through the left piece into the joined part below.
bool IsMergeStub(int32_t kind)
{
    return kind == kSfcSelMergeMiddle || kind == kSfcSelMergeRight || kind == kSfcParMergeMiddle ||
           kind == kSfcParMergeRight;
}

// Cells that stand for statements of the program: steps with their
// actions, transitions with their conditions, the jumps and ends that
// leave a step, and blocks with their programs.
bool CarriesStatements(int32_t kind)
{
    return (kind >= kSfcInitialStep && kind <= kSfcEnd) || kind == kSfcLadderBlock || kind == kSfcIlBlock;
}

IlLine Statement(const std::string& text)
{
    // Without a parser instance the statement is counted as one program step.
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return {parser ? parser->GetStepCount(text) : 1, kIlInstruction, text, 0};
}

} // namespace

// One check or compile of a chart: its work lists are the chart's own.
class CSfcCompiler {
public:
    // Results go straight into the chart, which has to outlive this object. Each check or compile
    // builds a new compiler, so the walk counter and the set of emitted cells start empty.
    explicit CSfcCompiler(CSfcChart& chart) : m_chart(chart) {}

    int32_t Compile();
    int32_t CheckStructure();

private:
    CSfcCell* Cell(int32_t row, int32_t column) const { return m_chart.GetCell(row, column); }
    // Sets the chart's error record and returns false, so that a caller can leave with `return
    // Fail(...)`. In the methods returning int32_t that false becomes the result 0.
    bool Fail(int32_t code, int32_t row, int32_t column)
    {
        m_chart.m_nErrorCode = code;
        m_chart.m_nErrorRow = row;
        m_chart.m_nErrorColumn = column;
        return false;
    }
    // Sets the error record without ending the work; a later Fail overwrites it.
    void Record(int32_t code, int32_t row, int32_t column) { Fail(code, row, column); }

    bool FirstRowStartsWithInitialStep() const;
    bool CheckTransitionLadders();
    bool ScanLines();
    bool ScanLine(const CSfcRow& row, std::size_t& index, SfcLineRecord& record) const;
    bool PairLines();
    bool HoldsColumn(int32_t column, int32_t firstRow, int32_t lastRow, bool record);
    bool CheckNesting();
    bool Walk(int32_t column, int32_t row, int32_t number);
    bool JoinLegs(const SfcLineRecord& merge, int32_t& number);
    const SfcLineRecord* LineStartingAt(int32_t row, int32_t column) const;

    std::optional<std::size_t> NodeAt(int32_t row, int32_t column) const;
    void AddNode(int32_t row, int32_t column, int32_t kind, int32_t entry, int32_t exit);
    bool Emit();
    std::optional<int32_t> Classify(const SfcStepNode& step, const SfcStepNode& next);
    const SfcLineRecord* LineBetween(int32_t type, int32_t column, int32_t first, int32_t last) const;
    static std::vector<int32_t> Legs(const SfcLineRecord& line);
    std::vector<CSfcCell*> Transitions(int32_t column, int32_t first, int32_t end) const;
    bool Target(const SfcStepNode& node, std::string& statement);
    bool EveryCellEmitted();
    bool EmitCell(CSfcCell* cell, const std::string& before, const std::string& after);
    bool EmitStep(const SfcStepNode& node, std::string* stl = nullptr);
    bool EmitSimple(const SfcStepNode& step, const SfcStepNode& next);
    bool EmitDivergence(const SfcStepNode& step, const SfcStepNode& next, bool parallel);
    bool EmitConvergence(const SfcStepNode& step, const SfcStepNode& next, bool parallel);
    void Handled(const SfcStepNode& node);
    std::optional<std::size_t> GroupNodeIn(const std::vector<std::size_t>& group, int32_t column) const;

    CSfcChart& m_chart;
    // Counted over all nested walks of one compile, not for each column.
    int32_t m_nWalkSteps = 0;
    // Indices into the chart's m_stepNodes: the steps whose sections are to be emitted at the
    // present level.
    std::vector<std::size_t> m_current;
    // The nodes that the steps of m_current lead to.
    std::vector<std::size_t> m_next;
    // Nodes not yet reached, and steps that wait for the longer legs of their merge.
    std::vector<std::size_t> m_remaining;
    // The cells whose statements went into the lines.
    std::unordered_set<const CSfcCell*> m_emitted;
};

// The walk, the numbering and the emitting all start from this cell in column 1 of the first row,
// so they depend on it being an initial step.
bool CSfcCompiler::FirstRowStartsWithInitialStep() const
{
    const CSfcRow* first = m_chart.m_rows.empty() ? nullptr : m_chart.m_rows.front();
    const CSfcCell* cell = first ? first->GetCell(1) : nullptr;
    return cell && cell->m_nKind == kSfcInitialStep;
}

// A transition without a ladder, or with fewer than two rungs, is error 2 at its own place. It is
// found here, before any line is scanned or any statement emitted.
bool CSfcCompiler::CheckTransitionLadders()
{
    for (const CSfcRow* row : m_chart.m_rows)
        for (const auto& cell : row->m_cells)
            if (cell->m_nKind == kSfcTransition && (!cell->GetLadder() || cell->GetLadder()->m_rungs.size() < 2))
                return Fail(2, row->m_nRow, cell->m_nColumn);
    return true;
}

// The pieces of one line from its left end on: middles and plain pieces of
// its family, closed by its right end, without a gap.
bool CSfcCompiler::ScanLine(const CSfcRow& row, std::size_t& index, SfcLineRecord& record) const
{
    // The left piece's kind gives only the family; its sub-kind tells branch from merge. Together
    // they fix which middle and right pieces may follow.
    const CSfcCell& left = *row.m_cells[index];
    const bool selection = left.m_nKind == kSfcSelLeft;
    const bool merge = left.m_nSubKind == kSfcMergePiece;
    const int32_t middle = selection ? (merge ? kSfcSelMergeMiddle : kSfcSelBranchMiddle)
                                     : (merge ? kSfcParMergeMiddle : kSfcParBranchMiddle);
    const int32_t plain = selection ? kSfcSelLine : kSfcParLine;
    const int32_t end = selection ? (merge ? kSfcSelMergeRight : kSfcSelBranchRight)
                                  : (merge ? kSfcParMergeRight : kSfcParBranchRight);
    record.type = selection ? (merge ? SfcLineRecord::kSelMerge : SfcLineRecord::kSelBranch)
                            : (merge ? SfcLineRecord::kParMerge : SfcLineRecord::kParBranch);
    record.row = row.m_nRow;
    record.left = left.m_nColumn;
    int32_t column = left.m_nColumn;
    // Relies on the row's cells standing in ascending column order. A left piece in column 1, a
    // plain piece in 2, a middle in 3 and the right end in 4 give left 1, middles {3} and right 4;
    // with column 2 empty, the cell in 3 fails the comparison. On success the index stands behind
    // the right end, so the caller can find a further line in the same row.
    for (++index; index < row.m_cells.size(); ++index) {
        const CSfcCell& cell = *row.m_cells[index];
        if (cell.m_nColumn != ++column)
            return false;
        if (cell.m_nKind == end) {
            record.right = column;
            ++index;
            return true;
        }
        if (cell.m_nKind == middle)
            record.middles.push_back(column);
        else if (cell.m_nKind != plain)
            return false;
    }
    return false;
}

bool CSfcCompiler::ScanLines()
{
    // The scan begins with the second row, as the first one holds the initial step. Rows are taken
    // downwards and cells left to right, so the records come out in that order, which PairLines
    // needs when it looks for merges only behind their branch.
    for (std::size_t r = 1; r < m_chart.m_rows.size(); ++r) {
        const CSfcRow& row = *m_chart.m_rows[r];
        std::size_t index = 0;
        while (index < row.m_cells.size()) {
            const int32_t kind = row.m_cells[index]->m_nKind;
            if (kind != kSfcSelLeft && kind != kSfcParLeft) {
                ++index;
                continue;
            }
            SfcLineRecord record;
            if (!ScanLine(row, index, record))
                return false;
            m_chart.m_lineRecords.push_back(std::move(record));
        }
    }
    return true;
}

// Whether every row from firstRow to lastRow holds a cell in the column;
// the first empty place is recorded as error 2 when asked.
bool CSfcCompiler::HoldsColumn(int32_t column, int32_t firstRow, int32_t lastRow, bool record)
{
    // An empty range, with firstRow above lastRow, counts as held.
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        if (!Cell(row, column)) {
            if (record)
                Record(2, row, column);
            return false;
        }
    }
    return true;
}

bool CSfcCompiler::PairLines()
{
    auto& lines = m_chart.m_lineRecords;
    // Without a complete line no line piece may stand in the chart at all. If the scan stopped in
    // its very first line, the list is empty too, and that line's left piece is refused here.
    if (lines.empty()) {
        for (const CSfcRow* row : m_chart.m_rows)
            for (const auto& cell : row->m_cells)
                if (!((cell->m_nKind >= 0 && cell->m_nKind <= 4) || cell->m_nKind == kSfcVertical ||
                      cell->m_nKind == kSfcLadderBlock || cell->m_nKind == kSfcIlBlock))
                    return false;
        return true;
    }
    for (std::size_t b = 0; b < lines.size(); ++b) {
        if (!lines[b].IsBranch())
            continue;
        // Each merge type is its branch type plus one: 1 pairs with 2, and 3 with 4. CheckNesting
        // goes the other way with minus one.
        const int32_t mergeType = lines[b].type + 1;
        // A branch is paired with every later merge of its family that passes the test, not just
        // the nearest, so one merge can belong to several branches.
        for (std::size_t m = b + 1; m < lines.size(); ++m) {
            if (lines[m].type != mergeType)
                continue;
            // The columns are those of the merge's ends, and the rows run from the branch line to
            // the row above the merge: for a branch in row 3 and a merge in row 9, rows 3 to 8.
            // The result for the right column decides the pairing.
            HoldsColumn(lines[m].left, lines[b].row, lines[m].row - 1, true);
            if (HoldsColumn(lines[m].right, lines[b].row, lines[m].row - 1, true))
                lines[b].merges.push_back(static_cast<int32_t>(m));
        }
    }
    return true;
}

// Null when no complete line starts there, for example because the scan stopped before reaching
// it.
const SfcLineRecord* CSfcCompiler::LineStartingAt(int32_t row, int32_t column) const
{
    for (const SfcLineRecord& line : m_chart.m_lineRecords)
        if (line.row == row && line.left == column)
            return &line;
    return nullptr;
}

bool CSfcCompiler::CheckNesting()
{
    const auto& lines = m_chart.m_lineRecords;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SfcLineRecord& line = lines[i];
        // A merge line needs at least one branch that lists it; otherwise the check fails without
        // naming a place.
        if (!line.IsBranch()) {
            const bool paired = std::any_of(lines.begin(), lines.end(), [&](const SfcLineRecord& branch) {
                return branch.type == line.type - 1 &&
                       std::find(branch.merges.begin(), branch.merges.end(), static_cast<int32_t>(i)) !=
                           branch.merges.end();
            });
            if (!paired)
                return false;
            continue;
        }
        // A line of the other family standing in the right-end leg whose
        // own structure reaches outside this one.
        const int32_t inner = line.IsSelection() ? kSfcParLeft : kSfcSelLeft;
        const int32_t code = line.IsSelection() ? 9 : 12;
        for (const int32_t m : line.merges) {
            const SfcLineRecord& merge = lines[static_cast<std::size_t>(m)];
            // Take a selection from row 3 to a merge in row 12 with its right end in column 4, and
            // a parallel branch starting at row 6, column 4. If that branch is paired with a merge
            // in row 15 whose left end is column 2, then 15 >= 12 and 2 < 4, so the two structures
            // cross: error 9 at row 6, column 4. With the families exchanged the code is 12.
            for (int32_t row = line.row + 1; row < merge.row; ++row) {
                const CSfcCell* cell = Cell(row, merge.right);
                if (!cell || cell->m_nKind != inner)
                    continue;
                const SfcLineRecord* own = LineStartingAt(row, merge.right);
                if (!own)
                    continue;
                for (const int32_t o : own->merges) {
                    const SfcLineRecord& outer = lines[static_cast<std::size_t>(o)];
                    if ((outer.row <= line.row || outer.row >= merge.row) && outer.left < merge.right)
                        return Fail(code, row, merge.right);
                }
            }
        }
    }
    return true;
}

// Gives an index rather than a pointer, because the node list still grows during the walk.
std::optional<std::size_t> CSfcCompiler::NodeAt(int32_t row, int32_t column) const
{
    const auto& nodes = m_chart.m_stepNodes;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].row == row && nodes[i].column == column)
            return i;
    return std::nullopt;
}

void CSfcCompiler::AddNode(int32_t row, int32_t column, int32_t kind, int32_t entry, int32_t exit)
{
    // A cell reached twice (legs crossing) keeps its first numbers.
    if (!NodeAt(row, column))
        m_chart.m_stepNodes.push_back({row, column, kind, entry, exit});
}

// The legs of a merge: each leg's last step searched upwards from the row
// above the line, their exits made the largest of them.
bool CSfcCompiler::JoinLegs(const SfcLineRecord& merge, int32_t& number)
{
    std::vector<std::size_t> found;
    for (const int32_t column : Legs(merge)) {
        // The search goes up from the merge to the nearest step. A gap, the top of the chart or a
        // piece of another line met first is error 3, as is a step the walk has not numbered yet.
        int32_t row = merge.row - 1;
        for (;; --row) {
            const CSfcCell* cell = row >= 1 ? Cell(row, column) : nullptr;
            if (!cell || IsBranchPiece(cell->m_nKind))
                return Fail(3, row, column);
            if (cell->m_nKind == kSfcInitialStep || cell->m_nKind == kSfcStep) {
                const std::optional<std::size_t> node = NodeAt(row, column);
                if (!node)
                    return Fail(3, row, column);
                found.push_back(*node);
                break;
            }
        }
    }
    // Legs of different length have to leave at the same level. With exits 3 and 5 both become 5,
    // and the walk goes on below the merge with 6; the shorter leg's step then waits in Emit until
    // level 5.
    int32_t exit = 0;
    for (const std::size_t node : found)
        exit = std::max(exit, m_chart.m_stepNodes[node].exit);
    for (const std::size_t node : found)
        m_chart.m_stepNodes[node].exit = exit;
    number = exit + 1;
    return true;
}

// Numbers the nodes down one column. The initial step in the first row gets exit 1, the step below
// it entry 2 and exit 3, the next one 4 and 5, so a node's entry is one more than the exit of the
// step leading to it. The number is passed by value, which lets all legs of a branch start with
// the same one. A column has to end in a jump, an end or a merge stub; running into an empty place
// is error 2.
bool CSfcCompiler::Walk(int32_t column, int32_t row, int32_t number)
{
    for (;; ++row) {
        // Passing the limit fails the compile without setting an error place.
        if (++m_nWalkSteps > kMostWalkSteps)
            return false;
        const CSfcCell* cell = Cell(row, column);
        if (!cell)
            return Fail(2, row, column);
        switch (cell->m_nKind) {
        case kSfcInitialStep:
            AddNode(row, column, kSfcInitialStep, 0, number);
            number += 1;
            continue;
        case kSfcStep:
            AddNode(row, column, kSfcStep, number, number + 1);
            number += 2;
            continue;
        case kSfcJump:
        case kSfcEnd:
            AddNode(row, column, cell->m_nKind, number, 0);
            return true;
        default: break;
        }
        if (IsMergeStub(cell->m_nKind))
            return true;
        if (cell->m_nKind != kSfcSelLeft && cell->m_nKind != kSfcParLeft)
            continue;
        const SfcLineRecord* line = LineStartingAt(row, column);
        if (cell->m_nSubKind == kSfcBranchPiece) {
            if (!line)
                continue;
            // The right leg is walked first, then the middles from right to left, and the left leg
            // last by this same loop. When the left leg arrives at the merge, the steps of the
            // other legs must already have their nodes, or JoinLegs fails with error 3.
            if (!Walk(line->right, row + 1, number))
                return false;
            for (auto it = line->middles.rbegin(); it != line->middles.rend(); ++it)
                if (!Walk(*it, row + 1, number))
                    return false;
        } else {
            // Only the left leg gets this far; the others have returned at their stubs. JoinLegs
            // sets the number for what follows the merge.
            if (!line || !JoinLegs(*line, number))
                return false;
        }
    }
}

// Columns from left to right, the order in which the statements of the legs are emitted.
std::vector<int32_t> CSfcCompiler::Legs(const SfcLineRecord& line)
{
    std::vector<int32_t> legs{line.left};
    legs.insert(legs.end(), line.middles.begin(), line.middles.end());
    legs.push_back(line.right);
    return legs;
}

// Both bounds are exclusive. The column must be the line's left end, so a line is found only from
// its leftmost leg.
const SfcLineRecord* CSfcCompiler::LineBetween(int32_t type, int32_t column, int32_t first, int32_t last) const
{
    for (const SfcLineRecord& line : m_chart.m_lineRecords)
        if (line.type == type && line.left == column && line.row > first && line.row < last)
            return &line;
    return nullptr;
}

// From row `first` up to but not including `end`; empty places are passed over.
std::vector<CSfcCell*> CSfcCompiler::Transitions(int32_t column, int32_t first, int32_t end) const
{
    std::vector<CSfcCell*> found;
    for (int32_t row = first; row < end; ++row)
        if (CSfcCell* cell = Cell(row, column); cell && cell->m_nKind == kSfcTransition)
            found.push_back(cell);
    return found;
}

// Reads the cells between the two nodes downwards, and the first left piece met decides the class.
// Without one, exactly one transition makes a simple connection, while none or several are error 2
// at the next node. Other kinds in between give no class and set no error.
std::optional<int32_t> CSfcCompiler::Classify(const SfcStepNode& step, const SfcStepNode& next)
{
    if (next.row <= step.row + 1) {
        Fail(2, step.row + 1, step.column);
        return std::nullopt;
    }
    int32_t transitions = 0;
    for (int32_t row = step.row + 1; row < next.row; ++row) {
        const CSfcCell* cell = Cell(row, step.column);
        if (!cell) {
            Fail(2, row, step.column);
            return std::nullopt;
        }
        switch (cell->m_nKind) {
        case kSfcTransition: ++transitions; break;
        case kSfcVertical: break;
        case kSfcSelLeft:
            if (cell->m_nSubKind == kSfcMergePiece)
                return kClassSelMerge;
            // The transitions of a selection stand below the line, one in each leg, so one above
            // it is error 2.
            if (transitions == 0)
                return kClassSelBranch;
            Fail(2, row, step.column);
            return std::nullopt;
        // The transitions around parallel lines are not counted here; EmitDivergence and
        // EmitConvergence check them.
        case kSfcParLeft: return cell->m_nSubKind == kSfcMergePiece ? kClassParMerge : kClassParBranch;
        default: return std::nullopt;
        }
    }
    if (transitions == 1)
        return kClassSimple;
    Fail(2, next.row, next.column);
    return std::nullopt;
}

// The statement that leaves a step for the node: a step numbered 20 gives SET S20, a jump OUT S20
// and an end RST S20. An initial step cannot be entered this way and is error 13.
bool CSfcCompiler::Target(const SfcStepNode& node, std::string& statement)
{
    const CSfcCell* cell = Cell(node.row, node.column);
    const std::string number = cell ? cell->m_strNumber : std::string();
    // Jumps and ends have no section of their own, so being a target is what marks them as
    // emitted. Steps are marked later, when EmitStep writes their section.
    if (node.kind == kSfcJump || node.kind == kSfcEnd)
        m_emitted.insert(cell);
    switch (node.kind) {
    case kSfcStep: statement = "SET S" + number; return true;
    case kSfcJump: statement = "OUT S" + number; return true;
    case kSfcEnd: statement = "RST S" + number; return true;
    default: return Fail(13, node.row, node.column);
    }
}

bool CSfcCompiler::EmitCell(CSfcCell* cell, const std::string& before, const std::string& after)
{
    IlLines& lines = m_chart.m_lines;
    m_emitted.insert(cell);
    cell->m_nFirstLine = static_cast<int32_t>(lines.size());
    if (!before.empty())
        lines.push_back(Statement(before));
    const int32_t kind = cell->m_nKind;
    if (kind == kSfcInitialStep || kind == kSfcStep || kind == kSfcTransition) {
        // The cell draws its ladder with its own converter pointer, so it has to be set before
        // Compile.
        cell->m_pIlToLadder = m_chart.m_pIlToLadder;
        // A program that does not compile fails the chart at its cell.
        if (!cell->Compile()) {
            cell->m_bError = 1;
            const CSfcRow* row = cell->GetRow();
            return Fail(1, row ? row->m_nRow : -1, cell->m_nColumn);
        }
        cell->m_bError = 0;
        if (const IlLines* program = cell->GetProgramLines())
            lines.insert(lines.end(), program->begin(), program->end());
        // A closing TRAN only marks where the transition fires. It is dropped because the SET, OUT
        // or RST of the target takes its place.
        if (!lines.empty() && lines.back().text == "TRAN")
            lines.pop_back();
    }
    if (!after.empty())
        lines.push_back(Statement(after));
    cell->m_nLastLine = static_cast<int32_t>(lines.size()) - 1;
    return true;
}

// Opens the step's section with its STL and appends its action. The STL text is handed back on
// request, as a parallel merge has to repeat it.
bool CSfcCompiler::EmitStep(const SfcStepNode& node, std::string* stl)
{
    CSfcCell* cell = Cell(node.row, node.column);
    const std::string statement = "STL S" + cell->m_strNumber;
    if (stl)
        *stl = statement;
    return EmitCell(cell, statement, {});
}

// Takes the node out of m_current. Emit loops until that list is empty, so a step left in it would
// be emitted again.
void CSfcCompiler::Handled(const SfcStepNode& node)
{
    std::erase_if(m_current, [&](std::size_t i) {
        const SfcStepNode& other = m_chart.m_stepNodes[i];
        return other.row == node.row && other.column == node.column;
    });
}

std::optional<std::size_t> CSfcCompiler::GroupNodeIn(const std::vector<std::size_t>& group, int32_t column) const
{
    for (const std::size_t i : group)
        if (m_chart.m_stepNodes[i].column == column)
            return i;
    return std::nullopt;
}

bool CSfcCompiler::EmitSimple(const SfcStepNode& step, const SfcStepNode& next)
{
    std::string target;
    // The target is checked before the step is emitted, so a bad one fails without leaving a
    // half-written section.
    if (!Target(next, target) || !EmitStep(step))
        return false;
    // Classify has counted exactly one transition in these rows, so front() has an element.
    const std::vector<CSfcCell*> transitions = Transitions(step.column, step.row + 1, next.row);
    if (!EmitCell(transitions.front(), {}, target))
        return false;
    // The OUT or RST just written is the only line that belongs to the jump or end.
    if (next.kind == kSfcJump || next.kind == kSfcEnd) {
        CSfcCell* cell = Cell(next.row, next.column);
        cell->m_nFirstLine = cell->m_nLastLine = static_cast<int32_t>(m_chart.m_lines.size()) - 1;
    }
    Handled(step);
    return true;
}

bool CSfcCompiler::EmitDivergence(const SfcStepNode& step, const SfcStepNode& next, bool parallel)
{
    const SfcLineRecord* line = LineBetween(parallel ? SfcLineRecord::kParBranch : SfcLineRecord::kSelBranch,
                                            step.column, step.row, next.row);
    if (!line)
        return false;
    if (step.kind != kSfcInitialStep && step.kind != kSfcStep)
        return Fail(13, step.row, step.column);
    if (!EmitStep(step))
        return false;
    // A parallel branch has one condition above its line. It is emitted once with no target, and
    // the SETs of all legs follow it, for example SET S20 and SET S21, so they act on the same
    // condition.
    if (parallel) {
        const std::vector<CSfcCell*> above = Transitions(step.column, step.row + 1, line->row);
        if (above.size() != 1)
            return Fail(13, step.row + 1, step.column);
        if (!EmitCell(above.front(), {}, {}))
            return false;
    }
    for (const int32_t column : Legs(*line)) {
        const std::optional<std::size_t> found = GroupNodeIn(m_next, column);
        if (!found)
            return false;
        const SfcStepNode target = m_chart.m_stepNodes[*found];
        const std::vector<CSfcCell*> leg = Transitions(column, line->row + 1, target.row);
        // Selection legs hold exactly one transition between the line and their first node,
        // parallel legs none; anything else is error 13 in the row below the line.
        if (leg.size() != (parallel ? 0u : 1u))
            return Fail(13, line->row + 1, column);
        CSfcCell* targetCell = Cell(target.row, target.column);
        if (parallel) {
            m_chart.m_lines.push_back(Statement("SET S" + targetCell->m_strNumber));
            m_emitted.insert(targetCell);
            continue;
        }
        std::string statement;
        if (!Target(target, statement) || !EmitCell(leg.front(), {}, statement))
            return false;
    }
    Handled(step);
    return true;
}

// Emits all legs of the merge in one go, although it is called for the leftmost step only. Each
// leg's step must therefore be in m_current already, which the common exit set by JoinLegs
// provides.
bool CSfcCompiler::EmitConvergence(const SfcStepNode& step, const SfcStepNode& next, bool parallel)
{
    const SfcLineRecord* line = LineBetween(parallel ? SfcLineRecord::kParMerge : SfcLineRecord::kSelMerge,
                                            step.column, step.row, next.row);
    if (!line)
        return false;
    std::string target;
    if (!Target(next, target))
        return false;
    std::vector<std::string> stls;
    for (const int32_t column : Legs(*line)) {
        const std::optional<std::size_t> found = GroupNodeIn(m_current, column);
        if (!found)
            return false;
        const SfcStepNode leg = m_chart.m_stepNodes[*found];
        const std::vector<CSfcCell*> transitions = Transitions(column, leg.row + 1, line->row);
        if (transitions.size() != (parallel ? 0u : 1u))
            return Fail(13, leg.row + 1, column);
        std::string stl;
        if (!EmitStep(leg, &stl))
            return false;
        stls.push_back(stl);
        // At a selection merge each leg leaves by its own transition to the same target, so the
        // SET, OUT or RST is written once in every leg's section.
        if (!parallel && !EmitCell(transitions.front(), {}, target))
            return false;
        Handled(leg);
    }
    if (!parallel)
        return true;
    // At a parallel merge the sections hold only the actions. Their STLs are then repeated
    // directly one after the other, STL S20 and STL S21, which in step ladder means that both
    // steps must be active, before the single condition below the line and its target.
    for (const std::string& stl : stls)
        m_chart.m_lines.push_back(Statement(stl));
    const std::vector<CSfcCell*> below = Transitions(step.column, line->row + 1, next.row);
    if (below.size() != 1)
        return Fail(13, line->row + 1, step.column);
    return EmitCell(below.front(), {}, target);
}

bool CSfcCompiler::Emit()
{
    auto& nodes = m_chart.m_stepNodes;
    if (nodes.empty())
        return false;
    // Node 0 is the initial step in the first row, because the walk adds it first.
    m_current = {0};
    m_remaining.clear();
    for (std::size_t i = 1; i < nodes.size(); ++i)
        m_remaining.push_back(i);
    // Levels are the odd exit numbers 1, 3, 5 and so on, in step with the two numbers the walk
    // gives each step. At level 1 the nodes with entry 2 are the next ones. If a joined leg has
    // S20 with exit raised from 3 to 5, beside S21 (2, 3) and S22 (4, 5), S20 sits out level 3 and
    // is emitted with S22 at level 5.
    for (int32_t level = 1;; level += 2) {
        m_next.clear();
        std::erase_if(m_remaining, [&](std::size_t i) {
            if (nodes[i].entry != level + 1 && nodes[i].exit != level + 1)
                return false;
            m_next.push_back(i);
            return true;
        });
        // Steps are left to emit, but nothing follows them; the error is placed at the initial
        // step.
        if (m_next.empty())
            return Fail(2, nodes[0].row, nodes[0].column);
        while (!m_current.empty()) {
            // The leftmost step goes first. Lines are looked up by their left end, and the right
            // and middle legs of a merge are handled along with the left one.
            const auto lowest = std::min_element(m_current.begin(), m_current.end(), [&](std::size_t a, std::size_t b) {
                return nodes[a].column < nodes[b].column;
            });
            const SfcStepNode step = nodes[*lowest];
            const std::optional<std::size_t> below = GroupNodeIn(m_next, step.column);
            if (!below)
                return Fail(2, step.row + 1, step.column);
            const SfcStepNode next = nodes[*below];
            const std::optional<int32_t> kind = Classify(step, next);
            if (!kind)
                return false;
            bool emitted = false;
            switch (*kind) {
            case kClassSimple: emitted = EmitSimple(step, next); break;
            case kClassSelBranch: emitted = EmitDivergence(step, next, false); break;
            case kClassParBranch: emitted = EmitDivergence(step, next, true); break;
            case kClassSelMerge: emitted = EmitConvergence(step, next, false); break;
            case kClassParMerge: emitted = EmitConvergence(step, next, true); break;
            default: break;
            }
            if (!emitted)
                return false;
        }
        // Jumps and ends lead nowhere further down, so they never become current.
        std::erase_if(m_next, [&](std::size_t i) { return nodes[i].kind == kSfcJump || nodes[i].kind == kSfcEnd; });
        m_current = m_next;
        const int32_t exit = level + 2;
        // Steps whose exit was raised by a merge go back to waiting until the level matches.
        std::erase_if(m_current, [&](std::size_t i) {
            if (nodes[i].exit == exit)
                return false;
            m_remaining.push_back(i);
            return true;
        });
        // Steps that waited for this level join the ones just reached, so that all legs of a merge
        // are current together.
        std::erase_if(m_remaining, [&](std::size_t i) {
            if (nodes[i].exit != exit || std::find(m_current.begin(), m_current.end(), i) != m_current.end())
                return false;
            m_current.push_back(i);
            return true;
        });
        if (m_current.empty())
            return true;
    }
}

// A drawn cell that no walk reached (a step beside the chart, a transition
// in a column no leg runs down) would be left out of the program without a
// word: the compile fails at the first such cell instead.
bool CSfcCompiler::EveryCellEmitted()
{
    // The emitting methods take no ladder or instruction-list block cells, so a chart that holds
    // one also fails here.
    for (const CSfcRow* row : m_chart.m_rows)
        for (const auto& cell : row->m_cells)
            if (CarriesStatements(cell->m_nKind) && !m_emitted.contains(cell.get()))
                return Fail(2, row->m_nRow, cell->m_nColumn);
    return true;
}

// The steps build on each other: pairing needs the scanned lines, the walk needs the lines, and
// Emit needs the numbered nodes. After a failure m_lines may hold part of the statements, so the
// result has to be checked before they are used.
int32_t CSfcCompiler::Compile()
{
    m_chart.ClearErrorRecord();
    m_chart.m_lines.clear();
    m_chart.m_lineRecords.clear();
    m_chart.m_stepNodes.clear();
    if (m_chart.m_rows.empty())
        return 0;
    if (!FirstRowStartsWithInitialStep())
        return Fail(2, m_chart.GetFirstRowNumber(), 1);
    if (!CheckTransitionLadders())
        return 0;
    // A line that does not end stops the scan; the lines before it count.
    ScanLines();
    if (!PairLines() || !CheckNesting())
        return 0;
    if (!Walk(1, m_chart.GetFirstRowNumber(), 1))
        return 0;
    return Emit() && EveryCellEmitted() ? 1 : 0;
}

// Leaves m_lines alone and numbers no steps. An empty chart, or one that does not start with an
// initial step, passes; unlike in Compile, a line that does not end fails the check at once.
int32_t CSfcCompiler::CheckStructure()
{
    m_chart.ClearErrorRecord();
    m_chart.m_lineRecords.clear();
    m_chart.m_stepNodes.clear();
    if (m_chart.m_rows.empty() || !FirstRowStartsWithInitialStep())
        return 1;
    if (!ScanLines() || !PairLines())
        return 0;
    return CheckNesting() ? 1 : 0;
}

int32_t CSfcChart::Compile() { return CSfcCompiler(*this).Compile(); }

int32_t CSfcChart::CompileBlock()
{
    if (!Compile())
        return 0;
    // The RET is added only when the lines do not end in one already, so a block is never closed
    // twice.
    if (m_lines.empty() || m_lines.back().text != "RET")
        m_lines.push_back(Statement("RET"));
    return 1;
}

int32_t CSfcChart::CheckStructure() { return CSfcCompiler(*this).CheckStructure(); }
