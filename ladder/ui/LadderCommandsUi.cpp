// The main frame's commands of the ladder editor.

#include "app/ui/MainFrame.h"
#include "ladder/LadderGeometry.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"

namespace {

enum : int {
    kCmdLadderZoomIn = 32980,
    kCmdLadderZoomOut = 32981,
};

} // namespace

void CMainFrame::DefineLadderCommands()
{
    CEditorFrame::RegisterFactory(kEditorLadder, &CLadderFrame::Make);
    const auto view = [this] { return CLadderFrame::ViewOf(*this); };
    m_commands[kCmdLadderZoomIn] = {[view] {
                                        if (CLadderView* v = view()) {
                                            v->OnZoomIn();
                                        }
                                    },
                                    [view] { return view() != nullptr && CanZoomLadderIn(); }, nullptr};
    m_commands[kCmdLadderZoomOut] = {[view] {
                                         if (CLadderView* v = view()) {
                                             v->OnZoomOut();
                                         }
                                     },
                                     [view] { return view() != nullptr && CanZoomLadderOut(); }, nullptr};
}
