/*
 * Turns a PLC instruction list into the blocks of an SFC unit: charts where the step statements
 * form one that compiles back to the same statements, ladder or instruction list blocks for the
 * lines between. The step statements are first gathered as records. From an initial step's STL on,
 * the records are walked group by group into a grid of nodes and a list of branches, which then
 * get columns, connecting lines and ladder segments before a chart is built from them. The grid
 * state belongs to one attempt at one section and is cleared between attempts, while the step
 * records and accepted sections last for the whole conversion. The caller's lines, unit and ladder
 * converter are borrowed through member pointers that must be set before the conversion runs.
 */
#include "sfc/IlToSfcConverter.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRedraw.h"
#include "program/BooleanProgram.h"
#include "program/TextHelpers.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"

namespace {

// The statement services pass a statement through a 100-byte buffer.
constexpr std::size_t kMostStatementChars = 99;
// The chart holds steps up to S1000; a number beyond it could not be saved.
constexpr int32_t kMostStepNumber = 1000;

// S0 to S9 are initial steps, which open a section of their own; S10 and up are ordinary steps
// that another step has to lead to.
bool IsInitialStep(int32_t number) { return number >= 0 && number <= 9; }
bool IsStepKind(int32_t kind) { return kind == kSfcInitialStep || kind == kSfcStep; }

// Leading decimal digits; none give 0, a value past int32 none.
std::optional<int32_t> LeadingNumber(std::string_view text)
{
    // A sign also ends here, so from_chars does not get to see one and the result cannot be
    // negative.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return 0;
    int32_t value = 0;
    // Reading stops at the first character that is no digit, so "20,K5" gives 20.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return std::nullopt;
    return value;
}

// The id stays 0 because steps are told apart by their number; ids serve jumps and ends.
SfcBranchElement StepElement(int32_t number) { return {IsInitialStep(number) ? kSfcInitialStep : kSfcStep, 0, number}; }

IlLine Instruction(const char* text) { return {1, kIlInstruction, text, 0}; }

// The statements of the lines, in the comma form.
std::vector<std::string> StatementsOf(const IlLines& lines, std::size_t first, std::size_t end)
{
    // Comment lines are left out and the spelling is normalized, so two lists compare equal when
    // their instructions do, whatever comments stand between them. An end past the list is cut to
    // its size.
    std::vector<std::string> statements;
    for (std::size_t i = first; i < end && i < lines.size(); ++i)
        if (lines[i].IsInstruction())
            statements.push_back(NormalizeStatement(lines[i].text));
    return statements;
}

// The lines converted into the ladder; false when they cannot be drawn or a
// network had to be left in error.
bool DrawsAsLadder(CIlToLadderConverter& converter, const IlLines& lines, CLadderProgram& ladder)
{
    // The converter is shared, so its pointers are set for this one call and taken back right
    // after; left in place they would point at lines and a ladder that may be gone by its next
    // use.
    converter.m_pLines = &lines;
    converter.m_pTarget = &ladder;
    const int32_t converted = converter.Convert();
    converter.m_pLines = nullptr;
    converter.m_pTarget = nullptr;
    if (!converted)
        return false;
    // A conversion that succeeds as a whole can still hold a network marked with an error, so the
    // networks are looked at as well.
    return std::none_of(ladder.m_compiledNetworks.begin(), ladder.m_compiledNetworks.end(),
                        [](const CompiledNetwork& network) { return network.error != 0; });
}

// The pieces of a line: first leg, middle legs, last leg, between legs.
constexpr int32_t kSelBranchPieces[4] = {kSfcSelLeft, kSfcSelBranchMiddle, kSfcSelBranchRight, kSfcSelLine};
constexpr int32_t kParBranchPieces[4] = {kSfcParLeft, kSfcParBranchMiddle, kSfcParBranchRight, kSfcParLine};
// The merge lines share the left and the connecting piece with the branch lines; the sub kind
// given to PutLinePieces tells the two apart.
constexpr int32_t kSelMergePieces[4] = {kSfcSelLeft, kSfcSelMergeMiddle, kSfcSelMergeRight, kSfcSelLine};
constexpr int32_t kParMergePieces[4] = {kSfcParLeft, kSfcParMergeMiddle, kSfcParMergeRight, kSfcParLine};

} // namespace

// Defined here, where CSfcChart is a complete type, because the sections own their charts and
// destroying them needs its definition.
CIlToSfcConverter::~CIlToSfcConverter() = default;

// Reads one line as a step statement: "SET,S20" gives kSet with 20, while "SET,Y0", "LD,X0" or a
// statement without operand gives none. The record's line is not set here; CollectStepRecords adds
// it.
std::optional<SfcStepRecord> CIlToSfcConverter::ParseStepStatement(const IlLine& line)
{
    if (line.kind != kIlInstruction)
        return std::nullopt;
    const std::string text = NormalizeStatement(line.text);
    if (text.size() > kMostStatementChars)
        return std::nullopt;
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || comma == 0)
        return std::nullopt;
    const std::string_view mnemonic = std::string_view(text).substr(0, comma);
    const std::string_view operand = std::string_view(text).substr(comma + 1);
    SfcStepRecord record;
    if (mnemonic == "STL") {
        record.kind = SfcStepRecord::kStl;
        // The letter before the number is skipped, so "S20" gives 20. An empty operand is passed
        // on as it is, since substr(1) on it would throw.
        const auto number = LeadingNumber(operand.empty() ? operand : operand.substr(1));
        if (!number)
            return std::nullopt;
        record.number = *number;
        return record;
    }
    // SET, OUT and RST count only on a step; on another device they are plain instructions of a
    // step's body.
    if (operand.empty() || operand.front() != 'S')
        return std::nullopt;
    // SET is tested before the check for a second operand, so that check applies to OUT and RST
    // alone: "OUT,S20,K5" is no step statement.
    if (mnemonic == "SET")
        record.kind = SfcStepRecord::kSet;
    else if (operand.find(',') != std::string_view::npos)
        return std::nullopt;
    else if (mnemonic == "OUT")
        record.kind = SfcStepRecord::kOut;
    else if (mnemonic == "RST")
        record.kind = SfcStepRecord::kRst;
    else
        return std::nullopt;
    const auto number = LeadingNumber(operand.substr(1));
    if (!number)
        return std::nullopt;
    record.number = *number;
    return record;
}

void CIlToSfcConverter::CollectStepRecords()
{
    const IlLines& lines = *m_pLines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (auto record = ParseStepStatement(lines[i])) {
            // The index into the lines, not a step address. Records are added in line order, and
            // the later code takes the lines between two neighbouring records as the body or
            // condition there.
            record->line = static_cast<int32_t>(i);
            m_stepRecords.push_back(*record);
        }
}

// Gives an index into the step records, not a line. Records passed over on the way belong to no
// section, and their lines end up in a plain block.
std::optional<std::size_t> CIlToSfcConverter::FindInitialStep(std::size_t from) const
{
    for (std::size_t i = from; i < m_stepRecords.size(); ++i)
        if (m_stepRecords[i].kind == SfcStepRecord::kStl && IsInitialStep(m_stepRecords[i].number))
            return i;
    return std::nullopt;
}

// The answer is 1 on every path, also when a pointer is not set and nothing is done; what was
// converted shows in the unit's blocks. A section that cannot be charted is no failure, its lines
// just stay in a plain block.
int32_t CIlToSfcConverter::Convert()
{
    m_stepRecords.clear();
    m_sections.clear();
    if (!m_pLines || !m_pProgram || !m_pIlToLadder)
        return 1;
    if (!m_pLines->empty()) {
        CollectStepRecords();
        std::size_t from = 0;
        while (const auto first = FindInitialStep(from)) {
            // ChartSection moves this to the record where its walk ended, also when it fails, so
            // the search for the next initial step goes on from there.
            std::size_t stopped = *first + 1;
            // Laid out compactly first; where that does not give a chart,
            // with every branch right of all before it.
            if (!ChartSection(*first, stopped, true) && m_bCompacted)
                ChartSection(*first, stopped, false);
            ClearSection();
            // At least one record further than the last start, so the same initial step is not
            // found again and the loop ends.
            from = std::max(stopped, *first + 1);
        }
    }
    // Runs for an empty list too, which gives the unit a single empty block.
    AssembleBlocks();
    m_sections.clear();
    return 1;
}

// Lends the four objects to the converter for the length of one Convert call. The pointers are
// cleared afterwards, so the caller keeps ownership and may destroy the objects once this returns.
int32_t CIlToSfcConverter::ConvertInto(const IlLines& lines, CSfcProgram& unit, CIlToLadderConverter& ladder,
                                       CCommentStore* comments)
{
    m_pLines = &lines;
    m_pProgram = &unit;
    m_pIlToLadder = &ladder;
    m_pComments = comments;
    const int32_t converted = Convert();
    m_pLines = nullptr;
    m_pProgram = nullptr;
    m_pIlToLadder = nullptr;
    m_pComments = nullptr;
    return converted;
}

// One attempt at a section: walk and layout, then the chart's cells, its structure check and the
// compile back. A false at any stage leaves m_sections as it was, and a chart already begun is
// destroyed with the attempt.
bool CIlToSfcConverter::ChartSection(std::size_t first, std::size_t& stopped, bool compact)
{
    ClearSection();
    m_bCompact = compact;
    // Set by AssignColumns when a branch got a column further left than the wide layout would give
    // it. Convert reads it after a failure, as only then can a second attempt look different;
    // ClearSection therefore leaves it alone.
    m_bCompacted = false;
    if (!ConvertSection(first, stopped))
        return false;
    auto chart = std::make_unique<CSfcChart>(m_pProgram);
    chart->m_pIlToLadder = m_pIlToLadder;
    // The record at stopped already belongs to what follows, so the section's last record is the
    // one before it.
    return BuildChart(*chart) && chart->CheckStructure() && AcceptSection(first, stopped - 1, std::move(chart));
}

// Empties what one attempt has built. The step records and the accepted sections span the whole
// list and stay.
void CIlToSfcConverter::ClearSection()
{
    m_gridRows.clear();
    m_branches.clear();
    m_segments.clear();
    m_stepRows.clear();
    m_nJumpCounter = 0;
    m_bTooLarge = false;
}

bool CIlToSfcConverter::AcceptSection(std::size_t firstRecord, std::size_t lastRecord, std::unique_ptr<CSfcChart> chart)
{
    const IlLines& lines = *m_pLines;
    const int32_t count = static_cast<int32_t>(lines.size());
    const int32_t first = m_stepRecords[firstRecord].line;
    int32_t last = m_stepRecords[lastRecord].line;
    // Comments before the RET that closes the step ladder, the RET and an
    // output comment after it go with the chart.
    if (last + 1 < count && (lines[last + 1].kind == kIlElementComment || lines[last + 1].kind == kIlOutputComment))
        ++last;
    if (last + 1 < count && lines[last + 1].text == "RET") {
        ++last;
        if (last + 1 < count && lines[last + 1].kind == kIlOutputComment)
            ++last;
    }
    // The chart's compile writes its own RET; a section that would not
    // come back as it was written stays instruction list.
    if (!CompilesBack(*chart, first, last))
        return false;
    // Both lines are inclusive. The sections are added in rising line order, which AssembleBlocks
    // needs to find the lines between them.
    m_sections.push_back({first, last, std::move(chart)});
    return true;
}

// Compares instructions only, so comments may differ. The compiled lines stay in the chart's
// m_lines, from where AssembleBlocks copies them into the unit.
bool CIlToSfcConverter::CompilesBack(CSfcChart& chart, int32_t firstLine, int32_t lastLine)
{
    if (!chart.CompileBlock())
        return false;
    // StatementsOf takes an end past the last line, hence the one added to the inclusive lastLine.
    return StatementsOf(chart.m_lines, 0, chart.m_lines.size()) == StatementsOf(*m_pLines, static_cast<std::size_t>(firstLine),
                                    static_cast<std::size_t>(lastLine) + 1);
}

// --- assembling -----------------------------------------------------------------

void CIlToSfcConverter::AssembleBlocks()
{
    const int32_t count = static_cast<int32_t>(m_pLines->size());
    // The unit's lines are rebuilt along with its blocks: whichever block is appended, its lines
    // are added here just before, so both stay in the same order.
    m_pProgram->m_lines.clear();
    if (m_sections.empty()) {
        AppendPlainBlock(0, count);
        return;
    }
    // The blocks stand one below the other in the unit's editing chart: a
    // chart that would take it past its last row stays with the lines.
    int32_t line = 0;
    // The last editing row taken by the blocks so far, kept at a multiple of 3.
    int32_t offset = 0;
    for (SfcSectionRange& section : m_sections) {
        const int32_t plainRows = section.firstLine > line ? 3 : 0;
        // The chart's end, rounded up to a full group of three rows. At offset 0 with plain lines
        // before it and 7 rows of its own, 3 + 7 = 10 becomes 12.
        const int32_t chartEnd = (offset + plainRows + section.chart->GetMaxRowNumber() + 2) / 3 * 3;
        const bool linesAfter = section.lastLine + 1 < count;
        // Lines after the chart need at least one more row. A refused section leaves line and
        // offset as they are, so its lines join the next plain block together with those around
        // them.
        if (chartEnd > kSfcMaxRows || (linesAfter && chartEnd + 1 > kSfcMaxRows))
            continue;
        if (plainRows)
            AppendPlainBlock(line, section.firstLine);
        // Compiled when it was accepted.
        IlLines& compiled = m_pProgram->m_lines;
        // Copied before the chart is moved into the unit, since the section no longer holds it
        // after that.
        compiled.insert(compiled.end(), section.chart->m_lines.begin(), section.chart->m_lines.end());
        m_pProgram->AppendChartBlock({}, std::move(section.chart));
        line = section.lastLine + 1;
        offset = chartEnd;
    }
    // The lines after the last chart that went in. When every section was refused, line is still 0
    // and the whole list becomes one block.
    if (line < count || line == 0)
        AppendPlainBlock(line, count);
}

// Takes the lines from firstLine up to but not including endLine. They become a ladder block if
// they can be drawn, compile back to the same statements and be redrawn; failing any of these,
// they become an instruction list block with the lines unchanged.
void CIlToSfcConverter::AppendPlainBlock(int32_t firstLine, int32_t endLine)
{
    const IlLines& all = *m_pLines;
    const IlLines lines(all.begin() + firstLine, all.begin() + endLine);
    // A ladder block only when its compile gives back the statements.
    IlLines& compiled = m_pProgram->m_lines;
    auto ladder = std::make_unique<CLadderProgram>(0);
    if (DrawsAsLadder(*m_pIlToLadder, lines, *ladder) && CompileLadderKeepingDisplay(*ladder) &&
        StatementsOf(ladder->m_lines, 0, ladder->m_lines.size()) == StatementsOf(lines, 0, lines.size())) {
        // The compile used up the converted networks: drawn again from the
        // lines, as a compile leaves a block.
        const IlLines ladderLines = std::exchange(ladder->m_lines, lines);
        // By now the ladder holds the original lines, comments included, and ladderLines the
        // compiled ones meant for the unit. A failed redraw adds nothing to the unit and falls
        // through to the instruction list.
        if (RedrawLadderFromLines(*ladder, *m_pIlToLadder)) {
            compiled.insert(compiled.end(), ladderLines.begin(), ladderLines.end());
            m_pProgram->AppendLadderBlock({}, std::move(ladder));
            return;
        }
    }
    compiled.insert(compiled.end(), lines.begin(), lines.end());
    auto il = std::make_unique<CBooleanProgram>();
    il->m_lines = lines;
    m_pProgram->AppendIlBlock({}, std::move(il));
}

// --- the grid ---------------------------------------------------------------------

SfcGridNode& CIlToSfcConverter::PutNode(int32_t row, SfcGridNode node)
{
    // The node is stored all the same; callers look at m_bTooLarge afterwards and give the section
    // up.
    if (row > kSfcMaxRows || node.column > kSfcMaxColumns)
        m_bTooLarge = true;
    std::vector<SfcGridNode>& nodes = m_gridRows[row];
    // Keeps the row lookup of FindStep current, also when MoveStep puts a step in again at another
    // row.
    if (IsStepKind(node.kind))
        m_stepRows[node.number] = row;
    // A row is not fully sorted: a node left of the first one goes to the front, any other to the
    // end. A front insert shifts the indexes of the whole row, and any insert can move its nodes
    // in memory, so neither places nor pointers should be kept across a PutNode into that row.
    if (!nodes.empty() && node.column < nodes.front().column) {
        nodes.insert(nodes.begin(), std::move(node));
        return nodes.front();
    }
    nodes.push_back(std::move(node));
    return nodes.back();
}

// Null for a row that does not exist or an index past its end. The pointer holds until the row's
// nodes change.
SfcGridNode* CIlToSfcConverter::NodeAt(int32_t row, std::size_t index)
{
    const auto found = m_gridRows.find(row);
    return found != m_gridRows.end() && index < found->second.size() ? &found->second[index] : nullptr;
}

// The row comes from m_stepRows, but the index is searched anew each time, because inserts and
// moves shift it.
std::optional<CIlToSfcConverter::NodePlace> CIlToSfcConverter::FindStep(int32_t number) const
{
    const auto row = m_stepRows.find(number);
    if (row == m_stepRows.end())
        return std::nullopt;
    const std::vector<SfcGridNode>& nodes = m_gridRows.at(row->second);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (IsStepKind(nodes[i].kind) && nodes[i].number == number)
            return NodePlace{row->second, i};
    return std::nullopt;
}

// Jumps and ends are matched by kind and id, not by number, since several jumps may lead to the
// same step. They have no lookup table, so the whole grid is searched.
std::optional<CIlToSfcConverter::NodePlace> CIlToSfcConverter::FindElement(const SfcBranchElement& element) const
{
    if (IsStepKind(element.kind))
        return FindStep(element.number);
    for (const auto& [row, nodes] : m_gridRows)
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].kind == element.kind && nodes[i].id == element.id)
                return NodePlace{row, i};
    return std::nullopt;
}

SfcGridNode* CIlToSfcConverter::ElementNode(const SfcBranchElement& element, int32_t* row)
{
    const auto place = FindElement(element);
    if (!place)
        return nullptr;
    if (row)
        *row = place->row;
    return NodeAt(place->row, place->index);
}

bool CIlToSfcConverter::HasNodeAt(int32_t row, int32_t column) const
{
    const auto found = m_gridRows.find(row);
    return found != m_gridRows.end() &&
           std::any_of(found->second.begin(), found->second.end(),
                       [column](const SfcGridNode& node) { return node.column == column; });
}

// A link names a step by its number and any other node by its id, both in the same field. Initial
// steps are linked as kSfcStep too; FindLinked turns the link back into an element.
SfcNodeLink CIlToSfcConverter::LinkTo(const SfcBranchElement& element, int32_t row) const
{
    return {row, IsStepKind(element.kind) ? kSfcStep : element.kind, IsStepKind(element.kind) ? element.number : element.id};
}

// Puts the node a leaving statement leads to: SET a new step, OUT a jump, RST an end. The column
// is left for AssignColumns. An STL is refused, which also catches a group that breaks off before
// its leaving statement.
std::optional<SfcBranchElement> CIlToSfcConverter::PlaceTarget(const SfcStepRecord& record, int32_t row)
{
    if (record.number > kMostStepNumber)
        return std::nullopt;
    SfcGridNode node;
    switch (record.kind) {
    case SfcStepRecord::kSet:
        // An ordinary step is placed once. A second SET of the same step is a convergence, which
        // PlaceSequence handles before it gets here; from a divergence or a parallel convergence
        // it makes the section fail.
        if (record.number < 10 || FindStep(record.number))
            return std::nullopt;
        node.kind = kSfcStep;
        break;
    case SfcStepRecord::kOut:
        node.kind = kSfcJump;
        // Jumps and ends draw their ids from one counter, so an id is unique within the section.
        node.id = m_nJumpCounter++;
        break;
    case SfcStepRecord::kRst:
        node.kind = kSfcEnd;
        node.id = m_nJumpCounter++;
        break;
    default:
        return std::nullopt;
    }
    node.number = record.number;
    PutNode(row, node);
    return SfcBranchElement{node.kind, node.id, node.number};
}

// Takes a step to another row and keeps all that refers to it in line: the row lookup through
// PutNode, and the links of the nodes leading to it.
void CIlToSfcConverter::MoveStep(int32_t number, int32_t toRow)
{
    const auto place = FindStep(number);
    if (!place || place->row == toRow)
        return;
    std::vector<SfcGridNode>& from = m_gridRows[place->row];
    SfcGridNode node = std::move(from[place->index]);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(place->index));
    // The reference to the row's nodes is dead after this; the node itself was moved out before.
    if (from.empty())
        m_gridRows.erase(place->row);
    PutNode(toRow, std::move(node));
    // Links carry the target's row, and PlaceSequence compares it when it looks for the first
    // member of a convergence, so an old row there would make that search fail.
    for (auto& [row, nodes] : m_gridRows)
        for (SfcGridNode& other : nodes)
            for (SfcNodeLink& link : other.links)
                if (link.kind == kSfcStep && link.number == number)
                    link.row = toRow;
}

void CIlToSfcConverter::PutLine(int32_t kind, int32_t subKind, int32_t row, int32_t column)
{
    SfcGridNode node;
    node.kind = kind;
    node.subKind = subKind;
    node.column = column;
    // A line piece has its final column from the start, unlike steps and jumps, which wait for
    // AssignColumns.
    node.placed = 1;
    PutNode(row, node);
}

void CIlToSfcConverter::PutLinePieces(int32_t row, std::vector<int32_t> legs, const int32_t pieces[4], int32_t subKind)
{
    // The pieces follow the columns from left to right, whatever order the statements had. Legs in
    // columns 1, 3 and 4 give the left piece in 1, a connecting line in 2, the middle piece in 3
    // and the right piece in 4.
    std::sort(legs.begin(), legs.end());
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const int32_t piece = i == 0 ? pieces[0] : i + 1 == legs.size() ? pieces[2] : pieces[1];
        PutLine(piece, subKind, row, legs[i]);
        if (i + 1 < legs.size())
            for (int32_t column = legs[i] + 1; column < legs[i + 1]; ++column)
                PutLine(pieces[3], subKind, row, column);
    }
}

// --- the walk -----------------------------------------------------------------------

CIlToSfcConverter::Group CIlToSfcConverter::ClassifyGroup(std::size_t first) const
{
    // A group is an opening STL and the records up to, not including, end. STL S20, SET S21 is a
    // sequence; STL S0, SET S20, SET S21 a divergence; STL S20, STL S21, SET S22 a parallel
    // convergence that takes in its closing SET.
    Group group{static_cast<int32_t>(first), static_cast<int32_t>(first) + 1, GroupKind::kSequence};
    bool merging = false;
    int32_t leaving = 0;
    const int32_t count = static_cast<int32_t>(m_stepRecords.size());
    for (; group.end < count; ++group.end) {
        const SfcStepRecord& record = m_stepRecords[static_cast<std::size_t>(group.end)];
        if (record.kind == SfcStepRecord::kStl) {
            if (IsInitialStep(record.number))
                break;
            // A further STL means a convergence only directly after the opening one. Once a
            // statement has left the step, an STL opens the next group.
            if (!merging && group.end - group.first > 1)
                break;
            merging = true;
            continue;
        }
        if (merging) {
            ++group.end;
            group.kind = GroupKind::kParallelConvergence;
            return group;
        }
        ++leaving;
    }
    // With one leaving statement or none the group stays a sequence; PlaceSequence refuses the one
    // with none.
    if (leaving > 1)
        group.kind = GroupKind::kDivergence;
    return group;
}

// Walks the section group by group until the next initial step or the end of the records. Each
// group after the first must open with a step that an earlier group has placed, so a step nothing
// leads to makes the section fail.
bool CIlToSfcConverter::ConvertSection(std::size_t first, std::size_t& stopped)
{
    std::size_t s = first;
    stopped = first + 1;
    for (;;) {
        const SfcStepRecord& opening = m_stepRecords[s];
        if (opening.kind != SfcStepRecord::kStl || opening.number > kMostStepNumber)
            return false;
        const Group group = ClassifyGroup(s);
        // Set before the group is placed, so that after a failure the caller goes on behind this
        // group.
        stopped = static_cast<std::size_t>(group.end);
        int32_t row = 1;
        // The section's own initial step has no node yet: it stands in row 1, and LeaveStep puts
        // it there.
        if (!IsInitialStep(opening.number) || s != first) {
            const auto place = FindStep(opening.number);
            if (!place || NodeAt(place->row, place->index)->kind != kSfcStep)
                return false;
            row = place->row;
        }
        bool placed = false;
        switch (group.kind) {
        case GroupKind::kSequence:
            placed = PlaceSequence(group, row);
            break;
        case GroupKind::kDivergence:
            placed = PlaceDivergence(group, row);
            break;
        case GroupKind::kParallelConvergence:
            placed = PlaceParallelConvergence(group);
            break;
        }
        if (!placed || m_bTooLarge)
            return false;
        s = static_cast<std::size_t>(group.end);
        if (s >= m_stepRecords.size() ||
            (m_stepRecords[s].kind == SfcStepRecord::kStl && IsInitialStep(m_stepRecords[s].number)))
            break;
    }
    // The order matters: branch lines need the columns of their legs, and the sequence transitions
    // go only under steps that the branches have left with nothing below them.
    AssignColumns();
    return !m_bTooLarge && LayOutBranches() && !m_bTooLarge && AddSequenceTransitions() && !m_bTooLarge;
}

// Places a step with one way out. A new target goes three rows down, leaving room for the
// transition and the vertical line; a SET of a step already placed makes or extends a selection
// convergence.
bool CIlToSfcConverter::PlaceSequence(const Group& group, int32_t row)
{
    const SfcStepRecord& step = m_stepRecords[static_cast<std::size_t>(group.first)];
    const SfcStepRecord& leaving = m_stepRecords[static_cast<std::size_t>(group.end - 1)];
    const int32_t next = row + 3;
    if (group.end - 1 == group.first)
        return false;
    SfcNodeLink link;
    if (leaving.kind == SfcStepRecord::kSet && leaving.number >= 10 && FindStep(leaving.number)) {
        // A selection convergence into a step already placed.
        const int32_t target = leaving.number;
        auto merge = std::find_if(m_branches.begin(), m_branches.end(), [target](const SfcBranchRecord& record) {
            return record.type == SfcBranchRecord::kSelMerge && record.element.number == target;
        });
        const int32_t targetRow = FindStep(target)->row;
        // The first time a second step leads to the target. The step that led there before is
        // turned into the convergence's first member: it stands three rows above the target and
        // has that single link, so a target reached from a divergence is not taken.
        if (merge == m_branches.end()) {
            const auto above = m_gridRows.find(targetRow - 3);
            if (above == m_gridRows.end())
                return false;
            const auto firstMember = std::find_if(above->second.begin(), above->second.end(), [&](const SfcGridNode& n) {
                return IsStepKind(n.kind) && n.links.size() == 1 && n.links[0].kind == kSfcStep &&
                       n.links[0].number == target && n.links[0].row == targetRow;
            });
            if (firstMember == above->second.end())
                return false;
            SfcBranchRecord record;
            record.type = SfcBranchRecord::kSelMerge;
            record.element = {kSfcStep, 0, target};
            record.members.push_back({firstMember->kind, 0, firstMember->number});
            m_branches.push_back(std::move(record));
            // The push may have moved the records, so the iterator is taken anew.
            merge = m_branches.end() - 1;
        }
        // The target must stand at least three rows below its lowest member. With the target in
        // row 7 and this step in row 7 as well, it moves down to row 10.
        if (targetRow < next)
            MoveStep(target, next);
        merge->members.push_back(StepElement(step.number));
        // The row is looked up again because the target may just have moved.
        link = {FindStep(target)->row, kSfcStep, target};
    } else {
        const auto placed = PlaceTarget(leaving, next);
        if (!placed)
            return false;
        link = LinkTo(*placed, next);
    }
    LeaveStep(step, row, leaving.line, {link});
    return true;
}

// Completes a step's node once its way out is known: its links, and the STL and last leaving
// statement that enclose its body. An initial step is created here; for any other the caller must
// have made sure it is placed, as the lookup is not checked.
void CIlToSfcConverter::LeaveStep(const SfcStepRecord& step, int32_t row, int32_t lastLine,
                                  const std::vector<SfcNodeLink>& links)
{
    SfcGridNode* node = nullptr;
    if (IsInitialStep(step.number)) {
        SfcGridNode initial;
        initial.kind = kSfcInitialStep;
        initial.number = step.number;
        node = &PutNode(row, initial);
    } else {
        const auto place = FindStep(step.number);
        node = NodeAt(place->row, place->index);
    }
    node->firstLine = step.line;
    node->lastLine = lastLine;
    node->links.insert(node->links.end(), links.begin(), links.end());
}

bool CIlToSfcConverter::PlaceDivergence(const Group& group, int32_t row)
{
    const SfcStepRecord& step = m_stepRecords[static_cast<std::size_t>(group.first)];
    const auto begin = m_stepRecords.begin() + group.first + 1;
    const auto end = m_stepRecords.begin() + group.end;
    bool selection = std::any_of(begin, end, [](const SfcStepRecord& r) { return r.kind != SfcStepRecord::kSet; });
    for (auto target = begin; !selection && target + 1 != end; ++target)
        selection = (target + 1)->line != target->line + 1;

    SfcBranchRecord record;
    record.type = selection ? SfcBranchRecord::kSelBranch : SfcBranchRecord::kParBranch;
    record.element = StepElement(step.number);
    std::vector<SfcNodeLink> links;
    int32_t previousLine = step.line;
    for (auto target = begin; target != end; ++target) {
        const auto placed = PlaceTarget(*target, row + 3);
        if (!placed)
            return false;
        record.members.push_back(*placed);
        links.push_back(LinkTo(*placed, row + 3));
        if (selection)
            record.lineRanges.emplace_back(previousLine, target->line);
        previousLine = target->line;
    }
    // Parallel branches have a single range, from the STL to the first SET, with the body and the
    // common condition.
    if (!selection)
        record.lineRanges.emplace_back(step.line, begin->line);

    LeaveStep(step, row, (end - 1)->line, links);
    m_branches.push_back(std::move(record));
    return true;
}

// Joins steps that run side by side into one target. The steps may be named twice, first each with
// its body and then all together before the common condition; a repeated name adds no second
// member.
bool CIlToSfcConverter::PlaceParallelConvergence(const Group& group)
{
    const auto first = static_cast<std::size_t>(group.first);
    const auto closing = static_cast<std::size_t>(group.end - 1);
    SfcBranchRecord record;
    record.type = SfcBranchRecord::kParMerge;
    int32_t lowest = 0;
    // The first record that names a step again; it stays at the closing record when none does.
    std::size_t secondNaming = closing;
    for (std::size_t i = first; i < closing; ++i) {
        const int32_t number = m_stepRecords[i].number;
        const auto place = FindStep(number);
        // Every merging step must be an ordinary one that an earlier group has placed.
        if (number < 10 || !place)
            return false;
        const bool named = std::any_of(record.members.begin(), record.members.end(),
                                       [number](const SfcBranchElement& m) { return m.number == number; });
        if (named) {
            secondNaming = std::min(secondNaming, i);
            continue;
        }
        record.members.push_back({kSfcStep, 0, number});
        // Rows count downwards, so the largest row is the lowest step, and the target goes three
        // rows below it.
        lowest = std::max(lowest, place->row);
    }
    // The merged steps' bodies, written between their STL lines, then the
    // common condition.
    if (secondNaming < closing)
        for (std::size_t i = first; i < secondNaming; ++i)
            record.lineRanges.emplace_back(m_stepRecords[i].line, m_stepRecords[i + 1].line);
    // The last range always is the common condition. For STL S20, STL S21, STL S20, STL S21, SET
    // S30 secondNaming is 2: the first two ranges hold the bodies of S20 and S21, the last one the
    // lines between the fourth STL and the SET.
    record.lineRanges.emplace_back(m_stepRecords[closing - 1].line, m_stepRecords[closing].line);

    const auto placed = PlaceTarget(m_stepRecords[closing], lowest + 3);
    if (!placed)
        return false;
    record.element = *placed;
    const SfcNodeLink link = LinkTo(*placed, lowest + 3);
    // The members are looked up afresh because placing the target has changed the grid.
    for (const SfcBranchElement& member : record.members)
        ElementNode(member)->links.push_back(link);
    m_branches.push_back(std::move(record));
    return true;
}

// --- layout -------------------------------------------------------------------------

void CIlToSfcConverter::AssignColumns()
{
    const auto first = m_gridRows.find(1);
    if (first == m_gridRows.end())
        return;
    std::size_t initial = 0;
    while (initial < first->second.size() && first->second[initial].kind != kSfcInitialStep)
        ++initial;
    if (initial == first->second.size())
        return;
    // Depth first: a first successor goes on in its step's column, every
    // further one right of the one before it. Placed right of all that was
    // placed before, the legs of a line never share a column; compact, a
    // branch takes the first column that holds no node in the rows the
    // branch spans, down to where it joins what is placed.
    int32_t rightmost = 1;
    // Indexed by column, with room for one past the limit; place makes it longer when a layout
    // goes further still.
    std::vector<std::vector<int32_t>> rowsIn(kSfcMaxColumns + 2);  // per column the rows placed
    const auto place = [&](SfcGridNode& node, int32_t row, int32_t column) {
        node.column = column;
        node.placed = 1;
        rightmost = std::max(rightmost, column);
        if (static_cast<std::size_t>(column) >= rowsIn.size())
            rowsIn.resize(static_cast<std::size_t>(column) + 1);
        rowsIn[static_cast<std::size_t>(column)].push_back(row);
        // PutNode tested the column before the nodes had their final one, so the limit is tested
        // again here.
        if (column > kSfcMaxColumns)
            m_bTooLarge = true;
    };
    // A column counts as free when nothing placed in it lies between the two rows, both included;
    // nodes above or below do not matter.
    const auto isFree = [&](int32_t column, int32_t top, int32_t bottom) {
        const std::vector<int32_t>& rows = rowsIn[static_cast<std::size_t>(column)];
        return std::none_of(rows.begin(), rows.end(), [&](int32_t row) { return row >= top && row <= bottom; });
    };
    struct Visit {
        NodePlace at;
        std::size_t nextLink = 0;
        int32_t lastLeg = 0;  // the column of the successor visited before
    };
    std::vector<Visit> path{{NodePlace{1, initial}}};
    place(first->second[initial], 1, 1);
    while (!path.empty()) {
        Visit& visit = path.back();
        const SfcGridNode& node = *NodeAt(visit.at.row, visit.at.index);
        if (visit.nextLink >= node.links.size()) {
            path.pop_back();
            continue;
        }
        const SfcNodeLink link = node.links[visit.nextLink];
        // The link counts as visited from here on, whichever way the loop goes on, so the walk
        // ends even where steps lead back to each other.
        const bool further = visit.nextLink++ > 0;
        const auto found = FindLinked(link);
        if (!found)
            continue;
        SfcGridNode& target = *NodeAt(found->row, found->index);
        // Reached before by another way, as in a convergence. It keeps its column, but the next
        // successor still has to go right of it.
        if (target.placed) {
            visit.lastLeg = target.column;
            continue;
        }
        int32_t column = node.column;
        if (further) {
            column = rightmost + 1;
            if (m_bCompact) {
                // Compact layout tries the columns right of the previous leg before opening a new
                // one. With the last leg in 2 and rightmost 4, it tries 3 and 4 and falls back to
                // 5.
                const int32_t bottom = BranchBottom(*found);
                int32_t free = visit.lastLeg + 1;
                // The span starts two rows above the target, as the branch line and its transition
                // take those rows.
                while (free < column && !isFree(free, found->row - 2, bottom))
                    ++free;
                m_bCompacted = m_bCompacted || free < column;
                column = free;
            }
        }
        visit.lastLeg = column;
        place(target, found->row, column);
        // May move the path's entries, so visit is not to be used after this.
        path.push_back({*found});
    }
}

// The reverse of LinkTo: the number of a link is a step number for steps and an id for the rest.
std::optional<CIlToSfcConverter::NodePlace> CIlToSfcConverter::FindLinked(const SfcNodeLink& link) const
{
    return FindElement(link.kind == kSfcStep ? SfcBranchElement{kSfcStep, 0, link.number}
                                             : SfcBranchElement{link.kind, link.number, 0});
}

int32_t CIlToSfcConverter::BranchBottom(const NodePlace& start)
{
    // The unplaced nodes reachable from the start, and the rows above the
    // placed ones they lead to.
    int32_t bottom = start.row;
    std::vector<NodePlace> open{start};
    std::vector<const SfcGridNode*> seen;
    while (!open.empty()) {
        const NodePlace at = open.back();
        open.pop_back();
        const SfcGridNode* node = NodeAt(at.row, at.index);
        // Steps can form a loop that is not placed yet; without this check the search would not
        // end.
        if (std::find(seen.begin(), seen.end(), node) != seen.end())
            continue;
        seen.push_back(node);
        bottom = std::max(bottom, at.row);
        for (const SfcNodeLink& link : node->links)
            if (const auto next = FindLinked(link)) {
                // A placed node is not part of the branch, but the way down to it is. A start in
                // row 7 whose only way leads to a placed step in row 16 gives 15.
                if (NodeAt(next->row, next->index)->placed)
                    bottom = std::max(bottom, next->row - 1);
                else
                    open.push_back(*next);
            }
    }
    return bottom;
}

// Draws the connecting lines and transitions of each branch and cuts its line ranges into ladder
// segments. Any element without a column, or any range that cannot be drawn, makes the section
// fail.
bool CIlToSfcConverter::LayOutBranches()
{
    for (std::size_t b = 0; b < m_branches.size(); ++b) {
        // Copied: placing pieces may add records' nodes, not records.
        const SfcBranchRecord record = m_branches[b];
        int32_t elementRow = 0;
        const SfcGridNode* element = ElementNode(record.element, &elementRow);
        if (!element || !element->placed)
            return false;
        const int32_t column = element->column;
        struct Member {
            int32_t row, column, firstLine, lastLine;
        };
        std::vector<Member> members;
        std::vector<int32_t> legs;
        for (const SfcBranchElement& m : record.members) {
            int32_t row = 0;
            const SfcGridNode* node = ElementNode(m, &row);
            if (!node || !node->placed)
                return false;
            // The members keep the order of the statements, which the line ranges follow; only the
            // legs get sorted.
            members.push_back({row, node->column, node->firstLine, node->lastLine});
            legs.push_back(node->column);
        }
        std::sort(legs.begin(), legs.end());
        // A line needs two legs at least, and two in one column could not be drawn. The compact
        // layout can lead to that, in which case Convert tries the wide one.
        if (std::adjacent_find(legs.begin(), legs.end()) != legs.end() || legs.size() < 2)
            return false;
        switch (record.type) {
        case SfcBranchRecord::kSelBranch:
            // Below the step the line takes one row, the transitions the next, and the targets
            // stand in the third. The first range also holds the step's body, the others just a
            // condition for their own leg.
            PutLinePieces(elementRow + 1, legs, kSelBranchPieces, kSfcBranchPiece);
            for (const Member& m : members)
                PutLine(kSfcTransition, kSfcBranchPiece, elementRow + 2, m.column);
            if (!ExtractLadderSegment(record.lineRanges[0].first, record.lineRanges[0].second, elementRow, column, 4))
                return false;
            for (std::size_t i = 1; i < record.lineRanges.size(); ++i)
                if (!ExtractLadderSegment(record.lineRanges[i].first, record.lineRanges[i].second, elementRow + 2,
                                          members[i].column, 1))
                    return false;
            break;
        case SfcBranchRecord::kParBranch:
            // The branches share one condition, so a single transition stands above the line, in
            // the step's column.
            PutLine(kSfcTransition, kSfcBranchPiece, elementRow + 1, column);
            PutLinePieces(elementRow + 2, legs, kParBranchPieces, kSfcBranchPiece);
            if (!ExtractLadderSegment(record.lineRanges[0].first, record.lineRanges[0].second, elementRow, column, 3))
                return false;
            break;
        case SfcBranchRecord::kSelMerge: {
            int32_t lowest = 0;
            for (const Member& m : members)
                lowest = std::max(lowest, m.row);
            // Each member has its own transition, and shorter legs are filled with verticals down
            // to the line. With members in rows 4 and 7 the line is in row 9, and the upper
            // member's column gets verticals in rows 6 to 8.
            PutLinePieces(lowest + 2, legs, kSelMergePieces, kSfcMergePiece);
            for (const Member& m : members) {
                PutLine(kSfcTransition, kSfcBranchPiece, m.row + 1, m.column);
                for (int32_t row = m.row + 2; row <= lowest + 1; ++row)
                    PutLine(kSfcVertical, kSfcBranchPiece, row, m.column);
                if (!ExtractLadderSegment(m.firstLine, m.lastLine, m.row, m.column, 3))
                    return false;
            }
            break;
        }
        case SfcBranchRecord::kParMerge:
            // Here the rows are counted up from the target: the common transition right above it,
            // then the line, then verticals up to each member. With the target in row 10 and a
            // member in row 4, the line is in row 8 and the verticals in rows 5 to 7.
            PutLine(kSfcTransition, kSfcBranchPiece, elementRow - 1, column);
            if (!ExtractLadderSegment(record.lineRanges.back().first, record.lineRanges.back().second, elementRow - 1,
                                      column, 1))
                return false;
            PutLinePieces(elementRow - 2, legs, kParMergePieces, kSfcMergePiece);
            for (std::size_t i = 0; i < members.size(); ++i) {
                const Member& m = members[i];
                for (int32_t row = m.row + 1; row <= elementRow - 3; ++row)
                    PutLine(kSfcVertical, kSfcBranchPiece, row, m.column);
                // With a single range there are no bodies written between the STLs. Otherwise the
                // last range is the common condition and must not be taken for a member's body.
                if (record.lineRanges.size() > 1 && i + 1 < record.lineRanges.size() &&
                    !ExtractLadderSegment(record.lineRanges[i].first, record.lineRanges[i].second, m.row, m.column,
                                          2))
                    return false;
            }
            break;
        }
    }
    return true;
}

bool CIlToSfcConverter::AddSequenceTransitions()
{
    // Collected first, because putting the pieces adds nodes to the grid being walked. The indexes
    // stay right: steps stand in rows 1, 4, 7 and so on, the pieces go into the two rows between.
    std::vector<std::pair<int32_t, std::size_t>> steps;
    for (const auto& [row, nodes] : m_gridRows)
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (IsStepKind(nodes[i].kind) && !HasNodeAt(row + 1, nodes[i].column))
                steps.emplace_back(row, i);
    for (const auto& [row, index] : steps) {
        const SfcGridNode step = *NodeAt(row, index);
        PutLine(kSfcTransition, kSfcBranchPiece, row + 1, step.column);
        PutLine(kSfcVertical, kSfcBranchPiece, row + 2, step.column);
        if (!ExtractLadderSegment(step.firstLine, step.lastLine, row, step.column, 3))
            return false;
    }
    return true;
}

// Cuts the lines strictly between first and last into an action and a condition. Type 1 is a
// condition alone and 2 an action alone, both for the given row; 3 and 4 split the lines, with the
// condition one or two rows below the action.
bool CIlToSfcConverter::ExtractLadderSegment(int32_t first, int32_t last, int32_t row, int32_t column, int32_t type)
{
    if (first < 0 || last < 0)
        return false;
    // Nothing stands between the two statements, so there is no segment to add, which is no
    // failure.
    if (last - first <= 1)
        return true;
    const IlLines& all = *m_pLines;
    if (last > static_cast<int32_t>(all.size()))
        return false;
    IlLines body(all.begin() + first + 1, all.begin() + last);
    const bool action = type != 1;
    const bool condition = type != 2;
    IlLines trial;
    // The lines are tried in the setting they have in a chart: an STL before an action, a TRAN
    // after a condition. The step number is of no account, as this STL does not go into an
    // action's segment; the TRAN stays as the condition's end.
    if (action)
        trial.push_back(Instruction("STL S10"));
    trial.insert(trial.end(), body.begin(), body.end());
    if (condition)
        trial.push_back(Instruction("TRAN"));
    {
        // Drawn only to learn whether it can be; the ladder is dropped at once.
        CLadderProgram ladder(1);
        if (!DrawsAsLadder(*m_pIlToLadder, trial, ladder))
            return false;
    }
    if (type == 1) {
        m_segments.push_back({row, column, kSfcRoleCondition, std::move(trial)});
        return true;
    }
    if (type == 2) {
        trial.erase(trial.begin());
        m_segments.push_back({row, column, kSfcRoleAction, std::move(trial)});
        return true;
    }
    // Where the last network begins, found in the step's own context: after
    // its STL, which is taken out again.
    int32_t start = 0;
    m_pIlToLadder->m_pLines = &trial;
    m_pIlToLadder->m_pTarget = nullptr;
    const int32_t parsed = m_pIlToLadder->GetLastNetworkStart(&start);
    m_pIlToLadder->m_pLines = nullptr;
    trial.erase(trial.begin());
    // The position counted the STL just removed. For STL, LD, OUT, LD, TRAN with the last network
    // at 3 this gives 2: LD, OUT become the action and LD, TRAN the condition.
    start = std::max(start - 1, 0);
    if (!parsed || start >= static_cast<int32_t>(trial.size()))
        return false;
    const auto split = trial.begin() + start;
    // When the last network is the only one, the step has no action and all lines are the
    // condition.
    if (start > 0)
        m_segments.push_back({row, column, kSfcRoleAction, IlLines(trial.begin(), split)});
    m_segments.push_back({type == 3 ? row + 1 : row + 2, column, kSfcRoleCondition, IlLines(split, trial.end())});
    return true;
}

bool CIlToSfcConverter::BuildChart(CSfcChart& chart)
{
    chart.DeleteAllRows();
    if (m_bTooLarge)
        return false;
    // Transitions are numbered from 0 in the order the grid is walked, while steps, jumps and ends
    // show the number from their statement.
    int32_t transition = 0;
    for (const auto& [row, nodes] : m_gridRows)
        for (const SfcGridNode& node : nodes) {
            std::string number;
            if (node.kind == kSfcTransition)
                number = std::to_string(transition++);
            else if (IsStepKind(node.kind) || node.kind == kSfcJump || node.kind == kSfcEnd)
                number = std::to_string(node.number);
            // Also refuses a row or column below 1, which m_bTooLarge does not cover.
            if (row < 1 || row > kSfcMaxRows || node.column < 1 || node.column > kSfcMaxColumns)
                return false;
            chart.PutCell(node.kind, node.subKind, number, {}, row, node.column);
        }
    // The segments come after all nodes, because their lines go into the ladder of a cell that
    // must exist by then. A segment whose cell has no ladder is passed over.
    for (SfcLadderSegment& segment : m_segments) {
        CSfcCell* cell = chart.GetCell(segment.row, segment.column);
        CLadderProgram* ladder = cell ? cell->GetLadder() : nullptr;
        if (!ladder)
            continue;
        ladder->m_lines = segment.lines;
        if (!ladder->m_lines.empty() && ladder->m_lines.front().kind == kIlOutputComment)
            ladder->m_lines.erase(ladder->m_lines.begin());
        // The role is set before the drawing, so that the cell already knows whether the lines are
        // an action or a condition.
        ladder->m_nSfcCellRole = segment.role;
        if (!cell->DrawLadderFromLines(*m_pIlToLadder))
            return false;
    }
    return true;
}
