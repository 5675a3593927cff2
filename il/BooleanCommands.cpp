// The instruction-list view's keys, double click and context menu, the
// enabling rules of its commands, select all, the next program and the
// close of its window.

#include "il/BooleanViewCore.h"

#include "app/MainFrameCore.h"
#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"
#include "program/TextClipboard.h"

#include <algorithm>

namespace {

enum : int32_t { kModeAppend = 0, kModeReplace = 1 };

std::string LoadText(int32_t id)
{
    // Without loaded resource texts every label is empty, not an error.
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

bool IsDigits(const std::string& text)
{
    // An empty text is not a number; this keeps std::stoi below from being given a cell it would
    // throw on.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Element operands a watched statement row offers to the element setting.
bool IsSettableElement(const std::string& token)
{
    // A letter followed directly by a digit: "D100" passes, "DMOV" fails on its second character
    // and a lone "X" is too short.
    constexpr std::string_view kLetters = "CDIMPSTXY";
    return token.size() > 1 && kLetters.find(token[0]) != std::string_view::npos && token[1] >= '0' &&
           token[1] <= '9';
}

} // namespace

// Editing needs the frame's flag and neither monitoring nor simulation; the key handler and the
// command rules both rely on this test.
bool CBooleanViewCore::IsEditingAllowed() const
{
    return m_frame.m_bEditEnabled != 0 && !m_frame.IsMonitoring() && !m_frame.IsSimulating();
}

void CBooleanViewCore::ToggleInsertMode()
{
    m_bInsertMode = m_bInsertMode ? 0 : 1;
    // The flag is flipped first, so the status text names the mode now in force.
    m_frame.SetStatusText(6, LoadText(m_bInsertMode ? kStrIlInsert : kStrIlOverwrite));
}

void CBooleanViewCore::OpenRowEditor(int32_t row, const std::string& initialText)
{
    // The row an entry replaces is the one shown selected: a scroll since
    // it was chosen brings it back first.
    EnsureSelectionVisible();
    const std::string& stepCell = CellText(row, kIlStepColumn);
    // A row whose step cell holds no number passes step 0.
    const int32_t step = IsDigits(stepCell) ? std::stoi(stepCell) : 0;
    // The row kind picks the action: an entry on the end row is appended, one on an instruction
    // replaces it, and a comment row opens the comment editor. Other kinds open nothing.
    switch (GetRowKind(row)) {
    case kIlEndRow:
        EditInstruction(kModeAppend, row, step, initialText);
        break;
    case kIlInstruction:
        EditInstruction(kModeReplace, row, step, initialText);
        break;
    case kIlElementComment:
    case kIlOutputComment:
    case kIlLineComment:
        EditCommentRow(row, initialText);
        break;
    default:
        break;
    }
}

// The order of the tests is the rule: find and the jumps to the first or last row come before the
// editing test and work while monitoring, everything below needs editing to be allowed. Ctrl keys
// are finished before the plain ones, so Ctrl+Insert inserts a line while Insert alone switches
// the mode.
void CBooleanViewCore::OnKeyDown(const IlKeyPress& press)
{
    if (press.ctrl && press.key == IlKey::Letter && press.letter == 'F') {
        OnListFindCommand();
        return;
    }
    // Moving edits nothing: allowed in every state.
    if (press.ctrl && (press.key == IlKey::Home || press.key == IlKey::End)) {
        SelectFirstOrLastRow(press.key == IlKey::End);
        return;
    }
    if (!IsEditingAllowed())
        return;
    if (press.key == IlKey::Delete) {
        OnDeleteLines();
        return;
    }
    if (press.ctrl) {
        if (press.key == IlKey::Insert) {
            OnInsertLine();
            return;
        }
        if (press.key != IlKey::Letter)
            return;
        switch (press.letter) {
        case 'A': OnSelectAll(); break;
        case 'C': OnCopy(); break;
        case 'V': OnPaste(); break;
        case 'X': OnCut(); break;
        case 'Z': OnUndo(); break;
        case 'Y': OnRedo(); break;
        case 'N': PostFrameCommand(kCmdNewProject); break;
        default: break;
        }
        // Every Ctrl combination ends here, so an unused one cannot open the row editor with its
        // letter.
        return;
    }
    if (press.key == IlKey::Insert) {
        ToggleInsertMode();
        return;
    }
    const int32_t row = FirstSelectedRow();
    if (row < 0)
        return;
    switch (press.key) {
    // The typed character becomes the start of the editor's text, so the first keystroke is not
    // lost; Enter starts with none.
    case IlKey::Letter: OpenRowEditor(row, std::string(1, press.letter)); break;
    case IlKey::Space: OpenRowEditor(row, " "); break;
    case IlKey::Enter: OpenRowEditor(row, {}); break;
    default: break;
    }
}

void CBooleanViewCore::OnNextProgram()
{
    if (m_frame.m_pDoc == nullptr)
        return;
    // Saved before the switch, while the selection still belongs to the program being left.
    SaveCurrentLine();
    m_frame.SelectNextProgram();
}

// While editing, opens the row; while monitoring or simulating, offers the row's first settable
// element instead. Both need the edit flag and a selected row.
void CBooleanViewCore::OnLButtonDblClk()
{
    const int32_t row = FirstSelectedRow();
    if (m_frame.m_bEditEnabled == 0 || row < 0)
        return;
    if (!m_frame.IsMonitoring() && !m_frame.IsSimulating()) {
        OpenRowEditor(row, {});
        return;
    }
    // Only a row with a step number holds a statement to take elements from.
    if (!IsDigits(CellText(row, kIlStepColumn)))
        return;
    std::string statement;
    // Rebuilds the statement from the cells up to the first empty one, dropping leading spaces and
    // one opening bracket: "OUT" and "(Y0" give "OUT Y0".
    for (int32_t column = kIlInstructionColumn; column < kIlColumns; ++column) {
        std::string cell = CellText(row, column);
        if (cell.empty())
            break;
        cell.erase(0, cell.find_first_not_of(' '));
        if (!cell.empty() && cell[0] == '(')
            cell.erase(0, 1);
        statement += (statement.empty() ? "" : " ") + cell;
    }
    std::vector<std::string> tokens;
    CMainFrameState::TokenizeStatement(statement, tokens);
    for (const std::string& token : tokens) {
        if (IsSettableElement(token) && token[0] != 'I' && token[0] != 'P') {
            OpenElementSet(token);
            return;
        }
    }
}

IlContextMenu CBooleanViewCore::BuildContextMenu() const
{
    IlContextMenu menu;
    const CBooleanProgram* unit = GetIlUnit();
    if (unit != nullptr && !unit->m_redoStack.empty())
        menu.redoText = LoadText(kStrIlRedoFirst + unit->m_redoStack.back().type);
    if (unit != nullptr && !unit->m_undoStack.empty())
        menu.undoText = LoadText(kStrIlUndoFirst + unit->m_undoStack.back().type);
    menu.editing = !m_frame.IsMonitoring() && !m_frame.IsSimulating();
    menu.paste = m_pClipboard != nullptr && m_pClipboard->HasText();
    menu.commentsShown = m_bShowComments != 0;
    return menu;
}

void CBooleanViewCore::OnRButtonDown()
{
    if (m_frame.m_bEditEnabled != 0)
        ShowContextMenu(BuildContextMenu());
}

void CBooleanViewCore::OnSelectAll()
{
    // Selects all rows, then takes the last one out again; the test keeps back() off an empty
    // list.
    std::fill(m_selected.begin(), m_selected.end(), uint8_t{1});
    if (!m_selected.empty())
        m_selected.back() = 0;
    SaveCurrentLine();
    SelectionChanged();
}

bool CBooleanViewCore::OnClose()
{
    // Returning false refuses the close. Only monitoring does so; simulation is not asked about.
    if (m_frame.IsMonitoring()) {
        ShowMessageId(kMsgStopMonitoringFirst);
        return false;
    }
    return true;
}

bool CBooleanViewCore::IsCommandEnabled(int32_t command) const
{
    const CBooleanProgram* unit = GetIlUnit();
    // Includes the null test of the unit, so the stack checks below may dereference it after this
    // flag.
    const bool enabled = m_frame.m_bEditEnabled != 0 && unit != nullptr;
    switch (command) {
    case kCmdEditUndo:
    case kCmdIlUndo:
        return enabled && !unit->m_undoStack.empty();
    case kCmdEditRedo:
    case kCmdIlRedo:
        return enabled && !unit->m_redoStack.empty();
    case kCmdIlShowComments:
    case kCmdShowAllComments:
        return enabled;
    // They change nothing, so they stay while monitoring or simulating.
    case kCmdIlGoTo:
    case kCmdIlListFind:
    case kCmdIlInstructionHelp:
    case kCmdIlCheck:
        return enabled;
    case kCmdEditPaste:
    case kCmdIlPaste:
        // Paste needs text on the clipboard besides the right to edit.
        return enabled && IsEditingAllowed() && m_pClipboard != nullptr && m_pClipboard->HasText();
    case kCmdEditInsertLine:
    case kCmdEditDeleteLine:
    case kCmdEditLineComment:
    case kCmdEditOutputComment:
    case kCmdEditElementComment:
    case kCmdEditCut:
    case kCmdEditCopy:
    case kCmdSelectAll:
    case kCmdIlSelectMode:
    case kCmdIlElementComment:
    case kCmdIlOutputComment:
    case kCmdIlDelete:
    case kCmdIlCopy:
    case kCmdIlCut:
    case kCmdIlFind:
    case kCmdIlReplace:
    case kCmdIlInsertLine:
    case kCmdIlLineComment:
    case kCmdIlIgnored:
        return enabled && IsEditingAllowed();
    // A command not listed is disabled.
    default:
        return false;
    }
}

bool CBooleanViewCore::HasCheckState(int32_t command)
{
    // Both commands show the one flag m_bShowComments, so their check marks agree.
    return command == kCmdIlShowComments || command == kCmdShowAllComments;
}

bool CBooleanViewCore::IsCommandChecked(int32_t command) const
{
    return HasCheckState(command) && m_bShowComments != 0;
}

// The result tells whether the command was taken, not whether anything changed. The enabling rule
// is asked again here, so a call from a key or menu cannot get round it.
bool CBooleanViewCore::RunCommand(int32_t command)
{
    // A disabled command is reported as not taken, except these two, which are taken in either
    // state and do nothing.
    if (!IsCommandEnabled(command))
        return command == kCmdIlSelectMode || command == kCmdIlIgnored;
    // The frame's edit commands and the list's own numbers share a handler, so both ways in behave
    // alike.
    switch (command) {
    case kCmdIlInsertLine:
    case kCmdEditInsertLine: OnInsertLine(); break;
    case kCmdIlDelete:
    case kCmdEditDeleteLine: OnDeleteLines(); break;
    case kCmdIlCopy:
    case kCmdEditCopy: OnCopy(); break;
    case kCmdIlCut:
    case kCmdEditCut: OnCut(); break;
    case kCmdIlPaste:
    case kCmdEditPaste: OnPaste(); break;
    case kCmdIlUndo:
    case kCmdEditUndo: OnUndo(); break;
    case kCmdIlRedo:
    case kCmdEditRedo: OnRedo(); break;
    case kCmdSelectAll: OnSelectAll(); break;
    case kCmdIlElementComment:
    case kCmdEditElementComment: OnElementComment(); break;
    case kCmdIlOutputComment:
    case kCmdEditOutputComment: OnOutputComment(); break;
    case kCmdIlLineComment:
    case kCmdEditLineComment: OnLineComment(); break;
    case kCmdIlShowComments: OnShowComments(); break;
    case kCmdShowAllComments: OnShowAllComments(); break;
    case kCmdIlReplace: OpenReplaceDialog(); break;
    case kCmdIlGoTo: OnGoTo(); break;
    case kCmdIlListFind: OnListFindCommand(); break;
    case kCmdIlInstructionHelp: OpenInstructionHelp({}); break;
    case kCmdIlCheck: OnCheckProgram(); break;
    case kCmdIlSelectMode:
    case kCmdIlIgnored: break;
    default: return false;
    }
    return true;
}
