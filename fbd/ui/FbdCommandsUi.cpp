// The main frame's commands of the FBD editor: undo and redo, copy, cut and paste, select all and delete,
// network comments and the comment display, list find and go to, print and preview, and the palette tool the
// project tree gives the view. They take the numbers
// the ladder and the instruction list use while the FBD editor is current.

#include "app/ui/MainFrame.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdView.h"

namespace {

constexpr int kCmdShowComments = 32845;
constexpr int kFbdCommands[] = {57643, 32796, 57634, 57635, 57637, 32879, 33009, 32805, 33004, 32845, 33001, 32802};
constexpr int kCmdFbdPrint = 33002;
constexpr int kCmdFbdPreview = 57609;

} // namespace

void CMainFrame::DefineFbdCommands()
{
    // A maker put in before the frame (a test's) stays.
    if (CEditorFrame::Factory before = CEditorFrame::RegisterFactory(kEditorFbd, &CFBDFrame::Make);
        before != nullptr && before != &CFBDFrame::Make)
        CEditorFrame::RegisterFactory(kEditorFbd, before);
    m_editorKeys[kEditorFbd] = CFBDView::EditorKeys();
    const auto view = [this] { return m_nEditorKind == kEditorFbd ? CFBDFrame::ViewOf(*this) : nullptr; };
    for (int command : kFbdCommands) {
        ChainEditorCommand(command, [view] { return view() != nullptr; },
                           {[view, command] { view()->RunCommand(command); },
                            [view, command] { return view()->IsCommandEnabled(command); },
                            command == kCmdShowComments ? std::function<bool()>([view, command] {
                                return view()->IsCommandChecked(command);
                            })
                                                        : nullptr});
    }
    // The unit's own print (menu 245) and preview; the File menu prints the project.
    const auto window = [this] {
        return m_nEditorKind == kEditorFbd ? qobject_cast<CFBDFrame*>(GetEditorFrame(kEditorFbd)) : nullptr;
    };
    const auto printable = [view] { return view()->IsCommandEnabled(kCmdFbdPrint); };
    ChainEditorCommand(kCmdFbdPrint, [window] { return window() != nullptr; },
                       {[window] { window()->PrintProgram(); }, printable, nullptr});
    ChainEditorCommand(kCmdFbdPreview, [window] { return window() != nullptr; },
                       {[window] { window()->PreviewProgram(); }, printable, nullptr});
}

bool CMainFrame::SetFbdTool(int32_t tool, int32_t)
{
    CFBDView* view = m_nEditorKind == kEditorFbd ? CFBDFrame::ViewOf(*this) : nullptr;
    if (view == nullptr)
        return false;
    view->SetTool(tool);
    return true;
}

int32_t CMainFrame::GetFbdTool() const
{
    CFBDView* view = m_nEditorKind == kEditorFbd ? CFBDFrame::ViewOf(*this) : nullptr;
    return view != nullptr ? view->m_nToolMode : -1;
}
