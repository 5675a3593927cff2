// The main frame's commands of the ladder editor: the tools, editing,
// rows and columns, comments, undo and redo, zoom, list find, and the keys
// that run them. Each runs on the ladder window's view and is enabled by
// the view's rule for it.

#include "app/ui/MainFrame.h"
#include "app/ui/UiText.h"
#include "ladder/LadderMessages.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "program/ResourceTexts.h"
#include "sfc/ui/SFCFrame.h"

#include <functional>

namespace {

// The ladder messages go to the running frame's prompts, which put up the
// boxes (and which tests answer).
class CLadderMessageBoxes final : public ILadderMessages {
public:
    // Turns a message code into its text and passes it on to ShowNotice. Without loaded resource
    // texts the notice is still sent, with an empty string, so the refusal is not lost altogether.
    void ShowLadderMessage(int32_t code) override
    {
        const CResourceTexts* texts = CResourceTexts::GetInstance();
        ShowNotice(texts != nullptr ? texts->FindLadErrorStr(code) : std::string());
    }
    // The frame is looked up at each call and no pointer to it is kept, so this object needs no
    // telling when a frame comes or goes. With no frame, or a frame without prompts, the text is
    // dropped silently.
    void ShowNotice(const std::string& text) override
    {
        auto* frame = dynamic_cast<CMainFrameCore*>(GetMainFrameState());
        if (IUserPrompts* prompts = frame != nullptr ? frame->GetPrompts() : nullptr) {
            prompts->ShowMessage(text);
        }
    }
};

// DefineLadderCommands hands out the address of this object, so it has static storage and outlives
// that call. It has no fields, so several frames can share it.
CLadderMessageBoxes g_ladderMessages;

using ViewAction = void (*)(CLadderView&);

// One row of the table below. The action is a plain function pointer, so its lambda cannot capture
// anything; the placing tools, which need their command number, are bound one by one in
// DefineLadderCommands instead. Two numbers may run the same operation: 32769 and 32866 both
// delete a row.
struct ViewCommand {
    int command;
    ViewAction run;
};

// Commands that run one operation of the view.
const ViewCommand kViewCommands[] = {
    {32874, [](CLadderView& v) { v.OnToolCursor(); }},
    {32746, [](CLadderView& v) { v.OnCommentTool(kToolElementComment); }},
    {32803, [](CLadderView& v) { v.OnCommentTool(kToolElementComment); }},
    {32748, [](CLadderView& v) { v.OnCommentTool(kToolLineComment); }},
    {32805, [](CLadderView& v) { v.OnCommentTool(kToolLineComment); }},
    {32747, [](CLadderView& v) { v.OnCommentTool(kToolOutputComment); }},
    {32739, [](CLadderView& v) { v.OnCommentTool(kToolOutputComment); }},
    {32845, [](CLadderView& v) { v.OnShowAllComments(); }},
    {57643, [](CLadderView& v) { v.OnEditUndo(); }},
    {32796, [](CLadderView& v) { v.OnEditRedo(); }},
    {32769, [](CLadderView& v) { v.OnDeleteRow(); }},
    {32866, [](CLadderView& v) { v.OnDeleteRow(); }},
    {32797, [](CLadderView& v) { v.OnInsertRow(); }},
    {32865, [](CLadderView& v) { v.OnInsertRow(); }},
    {32829, [](CLadderView& v) { v.OnInsertColumn(); }},
    {32867, [](CLadderView& v) { v.OnInsertColumn(); }},
    {32830, [](CLadderView& v) { v.OnRemoveColumn(); }},
    {32868, [](CLadderView& v) { v.OnRemoveColumn(); }},
    {32879, [](CLadderView& v) { v.OnSelectAll(); }},
    {32966, [](CLadderView& v) { v.OnKeyClosedContact(false); }},
    {32967, [](CLadderView& v) { v.OnKeyClosedContact(true); }},
    {32802, [](CLadderView& v) { v.OnEditGoTo(); }},
    {32993, [](CLadderView& v) { v.OnListFind(); }},
    {57634, [](CLadderView& v) { v.OnEditCopy(); }},
    {32863, [](CLadderView& v) { v.OnEditCopy(); }},
    {57635, [](CLadderView& v) { v.OnEditCut(); }},
    {32862, [](CLadderView& v) { v.OnEditCut(); }},
    {57637, [](CLadderView& v) { v.OnEditPaste(); }},
    {32864, [](CLadderView& v) { v.OnEditPaste(); }},
    {32980, [](CLadderView& v) { v.OnZoomIn(); }},
    {32981, [](CLadderView& v) { v.OnZoomOut(); }},
    {32970, [](CLadderView& v) { v.OnWizardRs(); }},
    {32971, [](CLadderView& v) { v.OnWizardMbus(); }},
    {32972, [](CLadderView& v) { v.OnWizardDtlk(); }},
    {32973, [](CLadderView& v) { v.OnWizardRmio(); }},
    {32974, [](CLadderView& v) { v.OnWizardHsc(); }},
    {32992, [](CLadderView& v) { v.OnWizardPid(); }},
};

// The placing tools 1 to 14 and 18.
constexpr int kPlacingToolCommands[] = {32841, 32843, 32869, 32870, 32875, 32876, 32877, 32878,
                                        32844, 32873, 32872, 32857, 32856, 32859, 32871};

} // namespace

// Fills the frame's command table. Each entry holds three functions: run, enabled and checked, the
// last one null for a command without a check state. Entries are assigned by number, so a number
// defined twice keeps only the later definition.
void CMainFrame::DefineLadderCommands()
{
    CEditorFrame::RegisterFactory(kEditorLadder, &CLadderFrame::Make);
    m_editorKeys[kEditorLadder] = CLadderView::EditorKeys();
    SetLadderMessages(&g_ladderMessages);
    // The ladder window's view, or the SFC window's ladder pane while it is active.
    const auto view = [this] {
        // The view is looked up at every use because windows open and close while the command
        // table stays. The SFC pane comes before the ladder window; the result is null when there
        // is neither.
        CLadderView* pane = CSFCFrame::CommandLadderView(*this);
        return pane != nullptr ? pane : CLadderFrame::ViewOf(*this);
    };
    // Both view and run are captured by value in the stored functions, since these locals are gone
    // once this method returns.
    auto define = [this, view](int command, std::function<void(CLadderView&)> run) {
        m_commands[command] = {[view, run] {
                                   // Looked up anew when the command runs: if the window has
                                   // closed since the last enabled check, the command does
                                   // nothing.
                                   if (CLadderView* v = view()) {
                                       run(*v);
                                   }
                               },
                               [view, command] {
                                   CLadderView* v = view();
                                   // A compile since the last update drops the placing tool.
                                   if (v != nullptr) {
                                       v->ApplyToolReset();
                                   }
                                   // Asking whether a command is enabled can therefore change the
                                   // view. The reset has to come first, so that the rule answers
                                   // for the tool that is left after it.
                                   return v != nullptr && v->IsCommandEnabled(command);
                               },
                               CLadderViewCore::HasCheckState(command) ? std::function<bool()>([view, command] {
                                   CLadderView* v = view();
                                   return v != nullptr && v->IsCommandChecked(command);
                               })
                                                                       : nullptr};
    };
    for (const ViewCommand& entry : kViewCommands) {
        define(entry.command, entry.run);
    }
    // The ladder's own print (the File menu prints the project).
    m_commands[32882] = {[this] {
                             // Follows the same precedence as the view lookup, but needs the
                             // window and not the view: the SFC window prints its pane, otherwise
                             // the ladder window prints through PrintProgram, which may still
                             // refuse or ask. Without a ladder window the cast gives null and
                             // nothing is printed.
                             if (CSFCFrame::CommandLadderView(*this) != nullptr) {
                                 CSFCFrame::Of(*this)->PrintPaneLadder();
                             } else if (auto* ladder = qobject_cast<CLadderFrame*>(GetEditorFrame(kEditorLadder))) {
                                 ladder->PrintProgram();
                             }
                         },
                         [view] { return view() != nullptr; }, nullptr};
    for (int command : kPlacingToolCommands) {
        // The number is captured by value, as the loop variable does not live until the command
        // runs; only then is it turned into a tool.
        define(command, [command](CLadderView& v) { v.OnToolCommand(LadderToolOfCommand(command)); });
    }
}
