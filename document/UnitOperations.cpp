/*
 * Finds, replaces and lists the uses of a name across a document's program units, through one row
 * of four functions per language. FindInPrograms and ReplaceInPrograms walk the document's
 * programs, pass over entries without a unit and locked programs, and pick the row by the entry's
 * kind. The SFC slot is null, so its units take no part unless the caller of ReplaceInPrograms
 * handles them itself. Functions that work on a unit cast it first and do nothing when it is of
 * another class. A hit's positions depend on the language: line, ladder row and column, or network
 * and block.
 */
#include "document/UnitOperations.h"

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "fbd/FbdFind.h"
#include "fbd/FbdProgram.h"
#include "fbd/OperandText.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "ladder/LadderViewCore.h"
#include "platform/CodePage.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"

#include <array>

namespace {

std::string HitText(const std::string& text) { return platform::CutToByteLimit(text, kListFindTextBytes); }

// --- Instruction list -----------------------------------------------------------------------

bool FindInIl(CPlcProgram& unit, const UnitQuery& query, bool forward, ListFindHit& hit)
{
    const auto* list = dynamic_cast<const CBooleanProgram*>(&unit);
    if (list == nullptr || list->m_lines.empty())
        return false;
    // The guard above keeps a backward search from starting at line -1. With five lines it starts
    // at 4, a forward one at 0.
    int32_t line = forward ? 0 : static_cast<int32_t>(list->m_lines.size()) - 1;
    const int32_t found = query.element
                              ? list->FindElement(query.text, forward ? 1 : 0, line)
                              : list->FindStatement(query.text, forward ? kFindFirstStatement : kFindLastStatement, line);
    // Only the position is filled here, and it is written on a miss too, so it means something
    // only when the result is true.
    hit.nPosition = line;
    return found != 0;
}

// With no parser instance every statement counts as invalid, and ReplaceInIl then leaves all lines
// as they are.
bool IsValidStatement(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser != nullptr && parser->IsValidStatement(statement);
}

int32_t StepsOf(const std::string& statement)
{
    const CBooleanParser* parser = CBooleanParser::GetInstance();
    return parser != nullptr ? parser->GetStepCount(statement) : 0;
}

// Copies the old name's comment over whatever comment the new name had. It runs once per replaced
// line, which does no harm because the old name's entry is only read.
void CommentFollows(const UnitReplace& request)
{
    if (request.follows && request.comments != nullptr)
        request.comments->SetComment(request.replace, request.comments->GetComment(request.find));
}

// One pass that builds the new lines: a line whose statement takes the
// replacement gets its own steps and, behind it, the element comments of
// its new elements in place of the old ones.
int32_t ReplaceInIl(CPlcProgram& unit, const UnitReplace& request)
{
    auto* list = dynamic_cast<CBooleanProgram*>(&unit);
    if (list == nullptr || request.find == request.replace)
        return 0;
    IlLines lines;
    lines.reserve(list->m_lines.size());
    int32_t replaced = 0;
    // The index also moves inside the body, where the comment lines behind a replaced instruction
    // are consumed.
    for (std::size_t k = 0; k < list->m_lines.size(); ++k) {
        const IlLine& line = list->m_lines[k];
        // An empty string stands for "no replacement". A line is kept as it is when it is no
        // instruction, lacks the name, comes out unchanged or would no longer parse; its comment
        // lines are then copied by the same path.
        const std::string statement = line.IsInstruction() && CMainFrameState::StatementHasToken(line.text, request.find)
                                          ? CBooleanProgram::ReplaceStatementElement(line.text, request.find, request.replace)
                                          : std::string();
        if (statement.empty() || statement == line.text || !IsValidStatement(statement)) {
            lines.push_back(line);
            continue;
        }
        // Must come before the new comment lines are built below, since they read the store under
        // the new name.
        CommentFollows(request);
        lines.push_back(IlLine{StepsOf(statement), kIlInstruction, statement, 0});
        // Drops the old element comments. For an instruction at index 3 with comments at 4 and 5,
        // k stops at 5 and the outer loop goes on at 6.
        while (k + 1 < list->m_lines.size() && list->m_lines[k + 1].kind == kIlElementComment)
            ++k;
        std::vector<std::string> names;
        CBooleanProgram::GetStatementElements(statement, names);
        for (const std::string& name : names) {
            // The first empty name ends the element list; later entries are not looked at.
            if (name.empty())
                break;
            const std::string comment = request.comments != nullptr ? request.comments->GetComment(name) : std::string();
            if (!comment.empty())
                lines.push_back(IlLine{kIlCommentSteps, kIlElementComment, CBooleanProgram::FormatCommentLine(name, comment), 0});
        }
        ++replaced;
    }
    // The unit's list is exchanged only after the loop, because the loop holds references into it.
    // With nothing replaced it stays untouched.
    if (replaced != 0)
        list->m_lines = std::move(lines);
    // Counts changed lines, not occurrences: a line naming the element twice adds one.
    return replaced;
}

// One pass: the step of each line is counted on the way, as
// CBooleanProgram::GetStepAddress counts it.
void ListIlUses(CPlcProgram& unit, int32_t program, const std::string& name, std::vector<ListFindHit>& hits)
{
    const auto* list = dynamic_cast<const CBooleanProgram*>(&unit);
    if (list == nullptr)
        return;
    const std::string element = CBooleanProgram::FormatStatement(name, kFormatOperand);
    int32_t step = 0;
    for (std::size_t line = 0; line < list->m_lines.size(); ++line) {
        const IlLine& text = list->m_lines[line];
        if (CMainFrameState::StatementHasToken(text.text, element))
            hits.push_back({kProgramIl, program, step, static_cast<int32_t>(line), 0, HitText(text.text)});
        // Added after the hit is stored, so a hit carries the step its line starts at.
        // Instructions of 1, 2 and 1 steps start at 0, 1 and 3; other lines add nothing.
        if (text.IsInstruction())
            step = AddSteps(step, text.steps);
    }
}

// A line hit needs no change to the unit; the empty function keeps the row free of null pointers.
void MoveToIlHit(CPlcProgram&, const ListFindHit&) {}

constexpr UnitOperations kIlOperations = {FindInIl, ReplaceInIl, ListIlUses, MoveToIlHit};

// --- Ladder -------------------------------------------------------------------------------------

struct LadderCursor {
    int32_t row;
    int32_t column;
    int32_t kind;

    explicit LadderCursor(const CLadderProgram& unit)
        : row(unit.m_nCursorRow), column(unit.m_nCursorColumn), kind(unit.m_nCursorRowKind)
    {
    }
    // Not done by a destructor: a function that must leave the cursor alone has to call this on
    // its way out.
    void PutBack(CLadderProgram& unit) const
    {
        unit.m_nCursorRow = row;
        unit.m_nCursorColumn = column;
        unit.m_nCursorRowKind = kind;
    }
};

// A miss puts the cursor back, while a hit leaves it where the search took it.
bool FindInLadder(CPlcProgram& unit, const UnitQuery& query, bool forward, ListFindHit& hit)
{
    auto* ladder = dynamic_cast<CLadderProgram*>(&unit);
    if (ladder == nullptr || ladder->RungCount() == 0)
        return false;
    const LadderCursor cursor(*ladder);
    int32_t column = 0;
    int32_t row = 0;
    // Both searches take the column before the row, whereas the hit stores the row as its main
    // position.
    const int32_t found = query.element ? ladder->FindElement(query.text, forward ? 1 : 0, &column, &row)
                                        : ladder->FindStatement(query.text, forward ? 11 : 10, &column, &row);
    if (found == 0) {
        cursor.PutBack(*ladder);
        return false;
    }
    hit.nPosition = row;
    hit.nSubPosition = column;
    return true;
}

int32_t ReplaceInLadder(CPlcProgram& unit, const UnitReplace& request)
{
    auto* ladder = dynamic_cast<CLadderProgram*>(&unit);
    return ladder != nullptr ? CLadderViewCore::ReplaceInLadder(*ladder, request) : 0;
}

// The cells a search steps over after a hit: the rest of a comparison
// contact or of an application-instruction box.
bool ContinuesElement(const CLadderRung& rung, int32_t column)
{
    const CLadderCell* cell = rung.GetCell(column);
    if (cell == nullptr)
        return false;
    const int32_t kind = cell->m_nKind;
    return kind == kCellCompareHead || kind == kCellCompareFirst || kind == kCellBoxHead || kind == kCellBoxOperand;
}

void ListLadderUses(CPlcProgram& unit, int32_t program, const std::string& name, std::vector<ListFindHit>& hits)
{
    auto* ladder = dynamic_cast<CLadderProgram*>(&unit);
    if (ladder == nullptr)
        return;
    const std::string element = CLadderProgram::FormatStatement(name, 0);
    // The search moves the unit's cursor; the editor's stays where it was.
    const LadderCursor cursor(*ladder);
    // Read only: a network list changed through its other accessors checks
    // its order again at the next search.
    const RangeList<CompiledNetwork>& compiled = ladder->m_compiledNetworks;
    // Column -1 stands before the first cell; the same value is set again whenever the search goes
    // on to a new row.
    int32_t row = 0;
    int32_t column = -1;
    while (row < ladder->RungCount() && ladder->FindCellText(element, 1, &column, &row) != 0) {
        const int32_t network = ladder->FindCompiledNetworkIndex(row);
        // The step is that of the whole network, so all hits in one network share it. A row
        // outside every compiled network gets -1.
        const int32_t step = network >= 0 ? compiled[static_cast<std::size_t>(network)].firstStep : -1;
        hits.push_back({kProgramLadder, program, step, row, column, HitText(ladder->GetCellText(row, column))});
        const CLadderRung* rung = ladder->GetRung(row);
        const int32_t lastColumn = rung != nullptr ? rung->CellCount() - 2 : column;
        // Makes a multi-cell element count once. After a hit at column 3, with continuing cells at
        // 3 and 4, column ends at 5 and the next search gets 6.
        while (rung != nullptr && column < lastColumn && ContinuesElement(*rung, column))
            ++column;
        // A rung of 12 cells has 10 as its last column, so a hit there moves on to the next row. A
        // missing rung does the same, because lastColumn then equals column.
        if (column >= lastColumn) {
            ++row;
            column = -1;
        } else {
            ++column;
        }
    }
    cursor.PutBack(*ladder);
}

void MoveToLadderHit(CPlcProgram& unit, const ListFindHit& hit)
{
    if (auto* ladder = dynamic_cast<CLadderProgram*>(&unit)) {
        ladder->m_nCursorRow = hit.nPosition;
        ladder->m_nCursorColumn = hit.nSubPosition;
        ladder->m_nCursorRowKind = kRowCells;
    }
}

constexpr UnitOperations kLadderOperations = {FindInLadder, ReplaceInLadder, ListLadderUses, MoveToLadderHit};

// --- FBD ----------------------------------------------------------------------------------------

bool FindInFbd(CPlcProgram& unit, const UnitQuery& query, bool forward, ListFindHit& hit)
{
    auto* fbd = dynamic_cast<CFBDProgram*>(&unit);
    if (fbd == nullptr || fbd->m_networks.empty())
        return false;
    // Forward from before the first block, backward from after the last.
    int32_t network = forward ? 0 : static_cast<int32_t>(fbd->m_networks.size()) - 1;
    // With three networks, the last holding four blocks, a backward search starts at network 2,
    // block 4.
    int32_t block = forward ? -1 : static_cast<int32_t>(fbd->m_networks.back().m_blocks.size());
    if (!FindFbdBlock(*fbd, query, forward, network, block))
        return false;
    // FBD hits have no instruction step, so the network index fills that field too, as in
    // ListFbdUses.
    hit.nStep = network;
    hit.nPosition = network;
    hit.nSubPosition = block;
    hit.strText = HitText(fbd->GetBlockName(network, block));
    return true;
}

int32_t ReplaceInFbd(CPlcProgram& unit, const UnitReplace& request)
{
    auto* fbd = dynamic_cast<CFBDProgram*>(&unit);
    return fbd != nullptr ? ReplaceInFbdUnit(*fbd, request) : 0;
}

void ListFbdUses(CPlcProgram& unit, int32_t program, const std::string& name, std::vector<ListFindHit>& hits)
{
    auto* fbd = dynamic_cast<CFBDProgram*>(&unit);
    if (fbd == nullptr)
        return;
    for (const FbdPlace& place : FindFbdUses(*fbd, NormalizeOperandText(name, kNormalizeOperand)))
        hits.push_back({kProgramFbd, program, place.network, place.network, place.block,
                        HitText(fbd->GetBlockName(place.network, place.block))});
}

void MoveToFbdHit(CPlcProgram& unit, const ListFindHit& hit)
{
    if (auto* fbd = dynamic_cast<CFBDProgram*>(&unit))
        SelectFbdHit(*fbd, hit.nPosition, hit.nSubPosition);
}

constexpr UnitOperations kFbdOperations = {FindInFbd, ReplaceInFbd, ListFbdUses, MoveToFbdHit};

// By kind: instruction list, ladder, SFC (none), FBD.
constexpr std::array<const UnitOperations*, 4> kOperations = {&kIlOperations, &kLadderOperations, nullptr,
                                                               &kFbdOperations};

} // namespace

// Null means either a kind outside 0 to 3 or one without operations, so callers must check. The
// test for negatives comes before the cast, which would turn -1 into a huge index.
const UnitOperations* FindUnitOperations(int32_t kind)
{
    return kind >= 0 && kind < static_cast<int32_t>(kOperations.size()) ? kOperations[static_cast<std::size_t>(kind)]
                                                                          : nullptr;
}

// The program at first is searched too, and each unit from its own start or end, so one call
// yields at most one hit per unit. With four programs, going backward from 3 visits 3, 2, 1 and 0;
// a first outside the list finds nothing.
std::optional<ListFindHit> FindInPrograms(const CMainFrameState& frame, int32_t first, bool forward,
                                          const UnitQuery& query)
{
    CQY700Doc* doc = frame.m_pDoc;
    if (doc == nullptr)
        return std::nullopt;
    const auto count = static_cast<int32_t>(doc->m_programs.size());
    for (int32_t index = first; index >= 0 && index < count; index += forward ? 1 : -1) {
        const ProgramEntry& entry = doc->m_programs[static_cast<std::size_t>(index)];
        const UnitOperations* operations = FindUnitOperations(entry.nType);
        if (operations == nullptr || entry.pUnit == nullptr || frame.IsProgramLocked(entry.pUnit.get()))
            continue;
        // Made afresh for each unit, since a failed search may already have written a position.
        ListFindHit hit;
        hit.nProgramType = entry.nType;
        hit.nProgram = index;
        if (operations->find(*entry.pUnit, query, forward, hit))
            return hit;
    }
    return std::nullopt;
}

void ReplaceInPrograms(CMainFrameState& frame, const UnitReplace& request,
                       const std::function<bool(int32_t index, ProgramEntry& entry)>& own)
{
    CQY700Doc* doc = frame.m_pDoc;
    if (doc == nullptr)
        return;
    // The request is const, so the frame's model flag goes into a copy that the language functions
    // receive.
    UnitReplace onLine = request;
    onLine.jqx = frame.m_bJQXModel != 0;
    for (int32_t index = 0; index < static_cast<int32_t>(doc->m_programs.size()); ++index) {
        ProgramEntry& entry = doc->m_programs[static_cast<std::size_t>(index)];
        // The order matters: own runs only for an unlocked entry that has a unit. When it returns
        // true the entry counts as dealt with, and nothing here replaces in it or marks the
        // document modified.
        if (entry.pUnit == nullptr || frame.IsProgramLocked(entry.pUnit.get()) || own(index, entry))
            continue;
        const UnitOperations* operations = FindUnitOperations(entry.nType);
        if (operations != nullptr && operations->replace(*entry.pUnit, onLine) != 0)
            frame.SetModified();
    }
}
