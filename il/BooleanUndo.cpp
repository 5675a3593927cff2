// Undo and redo of the instruction-list editor: one action deep on each
// unit's stacks, positions counted without element-comment lines, which
// are regenerated from the comment store as it is when the lines go back.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "program/BooleanProgram.h"

#include <algorithm>

namespace {

// The type is stored in each action and selects what undo and redo read from it: insert, delete,
// cut and paste work from its lines, modify also from the saved line, the two replace types from
// the replaced lines. The values must keep their order, because the menu texts are numbered by
// undo type.
enum UndoType : int32_t {
    kUndoInsert = 0,
    kUndoDelete = 1,
    kUndoCut = 2,
    kUndoPaste = 3,
    kUndoModify = 4,
    kUndoReplace = 5,
    kUndoReplaceAll = 6,
};

bool IsElementComment(const IlLine& line)
{
    return line.kind == kIlElementComment;
}

} // namespace

// Direction 0 turns a line index into a position, any other direction turns a position back into
// an index. With a statement, two element comments and a statement, index 3 becomes position 1 and
// position 1 becomes index 3 again. An element-comment line takes the position of the line it
// follows, so index 2 gives 0.
int32_t CBooleanViewCore::ConvertUndoPosition(int32_t direction, int32_t value) const
{
    const CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return 0;
    const IlLines& lines = unit->m_lines;
    const auto count = static_cast<int32_t>(lines.size());
    if (direction == 0) {
        int32_t position = -1;
        for (int32_t i = 0; i <= value && i < count; ++i)
            position += IsElementComment(lines[static_cast<size_t>(i)]) ? 0 : 1;
        return std::max(position, 0);
    }
    for (int32_t i = 0, seen = -1; i < count; ++i) {
        if (!IsElementComment(lines[static_cast<size_t>(i)]) && ++seen == value)
            return i;
    }
    // A position that no line has, including the -1 of a replace-all, yields the line count.
    // Callers must take that as "append" or "nothing there" and check before indexing.
    return count;
}

void CBooleanViewCore::PushBounded(std::vector<IlUndoAction>& stack, const IlUndoAction& action) const
{
    // At least one action is kept: a limit of 0 would let the loop below erase from an empty
    // stack.
    const auto limit = static_cast<size_t>(std::max(m_nUndoLimit, 1));
    while (stack.size() >= limit)
        stack.erase(stack.begin());
    stack.push_back(action);
}

// The position is counted in the unit as it stands at the call, so the line index must belong to
// that state of the lines.
void CBooleanViewCore::RecordUndo(int32_t type, int32_t line, const IlLines& lines, int32_t withSavedLine)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    IlUndoAction action;
    action.type = type;
    action.position = ConvertUndoPosition(0, line);
    action.lines = lines;
    if (withSavedLine == 1)
        action.savedLine = m_savedLine;
    // The flag belongs to this edit only: a later edit's flag must not bring
    // back an old output comment.
    if (type == kUndoModify && m_bOutputCommentRemoved) {
        action.savedOutputComment = m_savedOutputComment;
        action.outputCommentRemoved = 1;
    }
    PushBounded(unit->m_undoStack, action);
    // Actions still waiting for redo were counted against the lines before this edit; their
    // positions would no longer fit.
    unit->m_redoStack.clear();
}

void CBooleanViewCore::RecordReplaceUndo(int32_t line, const std::string& findText, const std::string& replaceText,
                                         const std::vector<IlReplacedLine>& changed)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    IlUndoAction action;
    action.type = line == -1 ? kUndoReplaceAll : kUndoReplace;
    action.position = line == -1 ? -1 : ConvertUndoPosition(0, line);
    action.findText = findText;
    action.replaceText = replaceText;
    action.replacedLines = changed;
    // The caller gives line indexes; they become positions here, since rebuilding comment lines
    // shifts indexes but not positions.
    for (IlReplacedLine& replaced : action.replacedLines)
        replaced.position = ConvertUndoPosition(0, replaced.position);
    PushBounded(unit->m_undoStack, action);
    unit->m_redoStack.clear();
}

void CBooleanViewCore::RecomputeHasErrors()
{
    if (CBooleanProgram* unit = GetIlUnit()) {
        // The whole unit is scanned, because a step may have removed the last faulty statement as
        // well as brought one back. An error number on a comment line does not count.
        unit->m_bHasErrors = std::any_of(unit->m_lines.begin(), unit->m_lines.end(), [](const IlLine& line) {
            return line.IsInstruction() && line.error != 0;
        }) ? 1 : 0;
    }
}

void CBooleanViewCore::OnUndo()
{
    StepHistory(true);
}

void CBooleanViewCore::OnRedo()
{
    StepHistory(false);
}

void CBooleanViewCore::StepHistory(bool undo)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    std::vector<IlUndoAction>& from = undo ? unit->m_undoStack : unit->m_redoStack;
    if (from.empty())
        return;
    // The action moves to the other stack, then is reversed or applied.
    const IlUndoAction action = from.back();
    // The action was copied first, since popping destroys the element on the stack.
    from.pop_back();
    PushBounded(undo ? unit->m_redoStack : unit->m_undoStack, action);
    m_frame.SetModified();
    if (undo)
        Undo(action);
    else
        Redo(action);
    RecomputeHasErrors();
}

// Inserts the action's lines in order, where k counts everything put in so far, regenerated
// comment lines included. With a start at 4 and a first statement that gets two comment lines, k
// becomes 3 and the next line goes in at 7.
void CBooleanViewCore::PutBack(const IlUndoAction& action)
{
    CBooleanProgram* unit = GetIlUnit();
    const int32_t at = ConvertUndoPosition(1, action.position);
    int32_t k = 0;
    for (const IlLine& line : action.lines) {
        if (IsElementComment(line))
            continue;
        const int32_t index = std::min(at + k, static_cast<int32_t>(unit->m_lines.size()));
        unit->m_lines.insert(unit->m_lines.begin() + index, line);
        ++k;
        if (line.IsInstruction())
            k += RebuildCommentLines(index, 0);
    }
}

// Removes as many non-element-comment lines as the action holds, with the comment lines between
// and after them. For two statements from index 3, with one and two comment lines, the count is
// reached at 5 and the range grows to 7.
void CBooleanViewCore::TakeOut(const IlUndoAction& action)
{
    CBooleanProgram* unit = GetIlUnit();
    const int32_t at = ConvertUndoPosition(1, action.position);
    const auto count = static_cast<int32_t>(unit->m_lines.size());
    const auto wanted = static_cast<int32_t>(std::count_if(action.lines.begin(), action.lines.end(),
                                                           [](const IlLine& l) { return !IsElementComment(l); }));
    // With nothing wanted, the count below would never match and the range would run to the end of
    // the unit.
    if (at >= count || wanted == 0)
        return;
    int32_t end = at;
    for (int32_t counted = 0; end < count; ++end) {
        if (!IsElementComment(unit->m_lines[static_cast<size_t>(end)]) && ++counted == wanted)
            break;
    }
    // When fewer lines remain than wanted, the loop ends at the count itself, one past the last
    // line.
    end = std::min(end, count - 1);
    while (end + 1 < count && IsElementComment(unit->m_lines[static_cast<size_t>(end + 1)]))
        ++end;
    unit->DeleteLines(at, end);
}

void CBooleanViewCore::DeleteWithCommentLines(int32_t line)
{
    CBooleanProgram* unit = GetIlUnit();
    const auto count = static_cast<int32_t>(unit->m_lines.size());
    if (line < 0 || line >= count)
        return;
    int32_t last = line;
    if (unit->m_lines[static_cast<size_t>(line)].IsInstruction()) {
        while (last + 1 < count && IsElementComment(unit->m_lines[static_cast<size_t>(last + 1)]))
            ++last;
    }
    unit->DeleteLines(line, last);
}

void CBooleanViewCore::RestoreReplacedLines(const IlUndoAction& action, bool before)
{
    CBooleanProgram* unit = GetIlUnit();
    for (const IlReplacedLine& replaced : action.replacedLines) {
        // Looked up anew for each entry: the rebuild below may add or drop comment lines, which
        // moves later indexes while their positions hold.
        const int32_t line = ConvertUndoPosition(1, replaced.position);
        if (line >= static_cast<int32_t>(unit->m_lines.size()))
            continue;
        unit->m_lines[static_cast<size_t>(line)] = before ? replaced.before : replaced.after;
        if (unit->m_lines[static_cast<size_t>(line)].IsInstruction())
            RebuildCommentLines(line, 1);
    }
}

void CBooleanViewCore::Undo(const IlUndoAction& action)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    const int32_t at = ConvertUndoPosition(1, action.position);
    switch (action.type) {
    case kUndoInsert:
        DeleteWithCommentLines(at);
        break;
    case kUndoDelete:
        PutBack(action);
        break;
    case kUndoCut:
        PutBack(action);
        // Undoing a cut also empties the copy buffer; redoing it fills the buffer again from the
        // action's lines.
        unit->m_copyBuffer.clear();
        break;
    case kUndoPaste:
        TakeOut(action);
        break;
    case kUndoModify: {
        if (at >= static_cast<int32_t>(unit->m_lines.size()))
            break;
        unit->m_lines[static_cast<size_t>(at)] = action.savedLine;
        int32_t comments = 0;
        if (action.savedLine.IsInstruction())
            comments = RebuildCommentLines(at, 1);
        if (action.outputCommentRemoved) {
            // The output comment belongs behind the statement's element comments: for a statement
            // at 6 with two of them it goes in at 9.
            const int32_t index = std::min(at + comments + 1, static_cast<int32_t>(unit->m_lines.size()));
            unit->m_lines.insert(unit->m_lines.begin() + index, action.savedOutputComment);
        }
        break;
    }
    case kUndoReplace:
    case kUndoReplaceAll:
        // The stored copies come back: exchanging the texts again would
        // also change what was the replacement before.
        RestoreReplacedLines(action, true);
        break;
    default:
        break;
    }
    RefreshRows(0, 0);
}

void CBooleanViewCore::Redo(const IlUndoAction& action)
{
    CBooleanProgram* unit = GetIlUnit();
    if (unit == nullptr)
        return;
    const int32_t at = ConvertUndoPosition(1, action.position);
    switch (action.type) {
    case kUndoInsert:
        if (!action.lines.empty()) {
            const int32_t index = std::min(at, static_cast<int32_t>(unit->m_lines.size()));
            // An insert action puts in only its first line, matching Undo, which deletes a single
            // line with its comments.
            unit->m_lines.insert(unit->m_lines.begin() + index, action.lines.front());
            if (action.lines.front().IsInstruction())
                RebuildCommentLines(index, 1);
        }
        break;
    case kUndoDelete:
        TakeOut(action);
        break;
    case kUndoCut:
        TakeOut(action);
        unit->m_copyBuffer = action.lines;
        break;
    case kUndoPaste:
        PutBack(action);
        break;
    case kUndoModify:
        if (at >= static_cast<int32_t>(unit->m_lines.size()) || action.lines.empty())
            break;
        if (action.savedLine.IsInstruction()) {
            // Runs while the line still holds the old statement; the new text is stored only
            // afterwards.
            RemoveOutputComment(CBooleanProgram::GetMnemonic(action.lines.front().text), at);
            unit->m_lines[static_cast<size_t>(at)] = action.lines.front();
            RebuildCommentLines(at, 1);
        } else {
            unit->m_lines[static_cast<size_t>(at)] = action.lines.front();
        }
        break;
    case kUndoReplace:
    case kUndoReplaceAll:
        RestoreReplacedLines(action, false);
        break;
    default:
        break;
    }
    RefreshRows(0, 0);
}
