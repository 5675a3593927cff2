// The main frame's commands of the instruction-list editor: line editing,
// undo and redo, select all. Each runs on the instruction-list window's
// view and is enabled by the view's rule for it.

#include "app/ui/MainFrame.h"
#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"

namespace {

// The frame commands the instruction-list view answers.
constexpr int kViewCommands[] = {
    kCmdEditInsertLine, kCmdEditDeleteLine, kCmdEditCut,   kCmdEditCopy, kCmdEditPaste,
    kCmdEditUndo,       kCmdEditRedo,       kCmdSelectAll,
};

} // namespace

void CMainFrame::DefineIlCommands()
{
    CEditorFrame::RegisterFactory(kEditorIl, &CBooleanFrame::Make);
    const auto view = [this] { return m_nEditorKind == kEditorIl ? CBooleanFrame::ViewOf(*this) : nullptr; };
    for (int command : kViewCommands) {
        // The ladder editor takes the same numbers while it is the editor.
        Command ladder = m_commands.count(command) != 0 ? m_commands[command] : Command{};
        m_commands[command] = {[view, ladder, command] {
                                   if (CBooleanView* v = view())
                                       v->RunCommand(command);
                                   else if (ladder.run)
                                       ladder.run();
                               },
                               [view, ladder, command] {
                                   if (CBooleanView* v = view())
                                       return v->IsCommandEnabled(command);
                                   return ladder.enabled ? ladder.enabled() : static_cast<bool>(ladder.run);
                               },
                               [view, ladder, command] {
                                   if (CBooleanView* v = view())
                                       return v->IsCommandChecked(command);
                                   return ladder.checked ? ladder.checked() : false;
                               }};
    }
}
