// Which ladder commands are enabled and ticked: one rule per command, over
// the editing lock, the simulator, sync update and the current tool.

#include "ladder/LadderViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderGeometry.h"
#include "ladder/LadderProgram.h"

#include <algorithm>
#include <iterator>

namespace {

struct ToolCommand {
    int32_t command;
    int32_t tool;
};

// Each tool number from 0 to 18 appears once, so a tool has exactly one command to tick.
constexpr ToolCommand kToolCommands[] = {
    {32874, 0},  {32841, 1},  {32843, 2},  {32869, 3},  {32870, 4},  {32875, 5},  {32876, 6},
    {32877, 7},  {32878, 8},  {32844, 9},  {32873, 10}, {32872, 11}, {32857, 12}, {32856, 13},
    {32859, 14}, {32746, 15}, {32748, 16}, {32747, 17}, {32871, 18},
};

// Commands enabled exactly while the program is editable and the simulator off.
constexpr int32_t kEditingCommands[] = {57634, 57635, 32797, 32865, 32829, 32867, 32830, 32868,
                                        32805, 32739, 32803, 32741, 32879};

bool Holds(const int32_t* first, const int32_t* last, int32_t command) { return std::find(first, last, command) != last; }

} // namespace

// Returns -1 for a command that selects no tool. Callers must test for >= 0 rather than for
// nonzero, since 0 is a real tool: 32874 gives 0, 32843 gives 2.
int32_t LadderToolOfCommand(int32_t command)
{
    for (const ToolCommand& entry : kToolCommands) {
        if (entry.command == command) {
            return entry.tool;
        }
    }
    return -1;
}

void CLadderViewCore::ApplyToolReset()
{
    if (g_bResetLadderTool != 0) {
        // Cleared before SetTool runs, so one request resets the tool once.
        g_bResetLadderTool = 0;
        SetTool(0);
    }
}

// The switch is asked first, then the tool table, then the editing list, and the first match
// decides. The order matters for commands found in two places: 32746 is tool 15, but its case also
// demands an editable program, whereas 32841 reaches the tool rule and is enabled whenever the
// simulator is off.
bool CLadderViewCore::IsCommandEnabled(int32_t command) const
{
    const bool editable = m_frame.m_bEditEnabled != 0;
    const bool simulating = m_frame.IsSimulating();
    const bool sync = m_frame.m_pDoc != nullptr && m_frame.m_pDoc->m_bSyncUpdate != 0;
    switch (command) {
    case 32746:
    case 32748:
    case 32747:
        return editable && !simulating;
    // Tool 0 can be chosen even while simulating; without this case the tool rule below would
    // disable it then.
    case 32874:
        return true;
    case 32769:
        return editable && !simulating && (m_frame.m_pDoc == nullptr || !sync);
    case 32866:
    case 32966:
    case 32967:
        return editable;
    // The instruction wizards.
    case 32970:
    case 32971:
    case 32972:
    case 32973:
    case 32974:
    case 32992:
        return editable && !simulating && m_frame.m_bJQXModel == 0;
    case 32980:
        return CanZoomLadderIn();
    case 32981:
        return CanZoomLadderOut();
    case 57643:
        return CanUndoRedo(true);
    case 32796:
        return CanUndoRedo(false);
    case 32845:
        return GetProgram() != nullptr;
    case 32802:
    case 32993:
        return editable && GetProgram() != nullptr;
    case 32862:
    case 32863:
        return true;
    case 57637:
    case 32864:
        return CanPaste();
    default:
        break;
    }
    if (LadderToolOfCommand(command) >= 0) {
        return !simulating;
    }
    if (Holds(std::begin(kEditingCommands), std::end(kEditingCommands), command)) {
        return editable && !simulating;
    }
    // A command that no rule covers is disabled.
    return false;
}

bool CLadderViewCore::HasCheckState(int32_t command) { return command == 32845 || LadderToolOfCommand(command) >= 0; }

bool CLadderViewCore::IsCommandChecked(int32_t command) const
{
    if (command == 32845) {
        const CLadderProgram* unit = GetProgram();
        return unit != nullptr && unit->m_bShowAllComments != 0;
    }
    const int32_t tool = LadderToolOfCommand(command);
    // Without the test for >= 0, a command that selects no tool would be ticked if m_nTool ever
    // held -1.
    return tool >= 0 && tool == m_nTool;
}
