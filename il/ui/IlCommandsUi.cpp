// The main frame's commands of the instruction-list editor: line editing,
// undo and redo, select all, comments, go-to, list find, the help and the
// check. Each runs on the instruction-list window's
// view and is enabled by the view's rule for it.

#include "app/ui/MainFrame.h"
#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "il/ui/IlInstrDlg.h"
#include "il/ui/InstrHelpSheet.h"
#include "sfc/ui/SFCFrame.h"

namespace {

// The frame commands the instruction-list view answers.
constexpr int kViewCommands[] = {
    kCmdEditInsertLine,    kCmdEditDeleteLine,  kCmdEditCut,         kCmdEditCopy,
    kCmdEditPaste,         kCmdEditUndo,        kCmdEditRedo,        kCmdSelectAll,
    kCmdEditElementComment, kCmdEditLineComment, kCmdEditOutputComment, kCmdShowAllComments,
    kCmdIlGoTo,            kCmdIlListFind,      kCmdIlInstructionHelp, kCmdIlCheck,
};

} // namespace

void CMainFrame::DefineIlCommands()
{
    // A maker put in before the frame (a test's) stays.
    if (CEditorFrame::Factory before = CEditorFrame::RegisterFactory(kEditorIl, &CBooleanFrame::Make);
        before != nullptr && before != &CBooleanFrame::Make)
        CEditorFrame::RegisterFactory(kEditorIl, before);
    m_editorKeys[kEditorIl] = CBooleanView::EditorKeys();
    CIlInstrDlg::SetHelpOpener([](QWidget* parent, const std::string& mnemonic) {
        CInstrHelpSheet::Open(mnemonic, parent != nullptr ? parent->window() : nullptr);
    });
    // The list window's view, or the SFC window's list pane while it is active.
    const auto view = [this] {
        if (CBooleanView* pane = CSFCFrame::CommandIlView(*this))
            return pane;
        return m_nEditorKind == kEditorIl ? CBooleanFrame::ViewOf(*this) : nullptr;
    };
    const auto editor = [this] {
        return m_nEditorKind == kEditorIl ? qobject_cast<CBooleanFrame*>(GetEditorFrame(kEditorIl)) : nullptr;
    };
    const auto hasEditor = [editor] { return editor() != nullptr; };
    // The listing's print (asking first), direct print and preview.
    m_commands[kCmdIlPrint] = {[editor] {
                                   if (CBooleanFrame* e = editor())
                                       e->PrintListing(true);
                               },
                               hasEditor, nullptr};
    m_commands[kCmdIlPrintDirect] = {[editor] {
                                         if (CBooleanFrame* e = editor())
                                             e->PrintListing(false);
                                     },
                                     hasEditor, nullptr};
    for (int command : {kCmdIlPrintPreview, kCmdIlPreview}) {
        m_commands[command] = {[editor] {
                                   if (CBooleanFrame* e = editor())
                                       e->PreviewProgram();
                               },
                               hasEditor, nullptr};
    }
    for (int command : kViewCommands) {
        // The ladder editor takes the same numbers while it is the editor.
        ChainEditorCommand(command, [view] { return view() != nullptr; },
                           {[view, command] { view()->RunCommand(command); },
                            [view, command] { return view()->IsCommandEnabled(command); },
                            CBooleanView::HasCheckState(command)
                                ? std::function<bool()>([view, command] { return view()->IsCommandChecked(command); })
                                : nullptr});
    }
}
