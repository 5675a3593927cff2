// The main frame's own commands: compile, the project commands and
// passwords, the help files and the focus keys; and their window side.

#include "app/ui/MainFrame.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/EditorFrame.h"
#include "document/QY700Doc.h"
#include "il/ui/ErrorListDlg.h"

#include <QDesktopServices>
#include <QFile>
#include <QKeySequence>
#include <QUrl>

namespace {

// Each value is the key of its command's row in m_commands, so a value used twice would leave only
// the row assigned last.
enum ProjectCommandId : int {
    kCmdCompileAll = 32735,
    kCmdCompile = 32744,
    kCmdHelpContents = 32754,
    kCmdParameters = 32759,
    kCmdImport = 32777,
    kCmdSelectModel = 32793,
    kCmdBatchComments = 32804,
    kCmdUsedElements = 32818,
    kCmdErrorCheck = 32903,
    kCmdFocusProjectTree = 32906,
    kCmdFocusEditor = 32907,
    kCmdHexDisplay = 32969,
    kCmdSetProgramPassword = 32996,
    kCmdDeleteProgramPassword = 32997,
    kCmdSetProjectPassword = 32998,
    kCmdDeleteProjectPassword = 32999,
    kCmdProgrammingManual = 33008,
};

// The frame's own keys beside the standard ones.
struct FrameKey {
    int nCommand;
    QKeyCombination key;
};

constexpr FrameKey kFrameKeys[] = {
    {kCmdCompile, QKeyCombination(Qt::Key_F4)},
    {kCmdFocusProjectTree, QKeyCombination(Qt::SHIFT, Qt::Key_F1)},
    {kCmdFocusEditor, QKeyCombination(Qt::SHIFT, Qt::Key_F2)},
};

} // namespace

// A row holds the handler, then the condition under which the command may be used, then an on/off
// state, which hex display alone supplies; nullptr leaves a place empty. The lambdas capture this,
// so the rows must not be called once the frame is gone.
void CMainFrame::DefineProjectCommands() {
    // One condition shared by the used elements, batch comments and parameters rows. It captures
    // only this, so the copies stay good after this method returns.
    const auto lists = [this] { return OnUpdateProjectLists(); };
    m_commands[kCmdCompile] = {[this] { OnCompile(); }, [this] { return OnUpdateCompile(); }, nullptr};
    // The lambda reads m_pDoc at each query, so the row follows a change of project; with no
    // document the null test answers false before the call.
    m_commands[kCmdCompileAll] = {DocumentCommand(&CQY700Doc::OnCompileAll),
                                  [this] { return m_pDoc != nullptr && m_pDoc->OnUpdateCmdCompileAll(); }, nullptr};
    m_commands[kCmdErrorCheck] = {DocumentCommand(&CQY700Doc::OnErrorCheck),
                                  [this] { return m_pDoc != nullptr && m_pDoc->OnUpdateErrorCheck(IsMonitoring()); },
                                  nullptr};
    m_commands[kCmdImport] = {[this] { OnImport(); }, nullptr, nullptr};
    m_commands[kCmdSelectModel] = {[this] { OnSelectModel(); }, [this] { return OnUpdateSelectModel(); }, nullptr};
    // Batch comments opens this same list; only its condition is narrower.
    m_commands[kCmdUsedElements] = {[this] { OpenUsedElementList(); }, lists, nullptr};
    // The FBD editor has no element batch comments.
    m_commands[kCmdBatchComments] = {[this] { OpenUsedElementList(); },
                                     [this, lists] { return lists() && m_nEditorKind != kEditorFbd; }, nullptr};
    m_commands[kCmdParameters] = {[this] { OpenParameterDialog(); }, lists, nullptr};
    m_commands[kCmdHexDisplay] = {[this] { OnHexDisplay(); }, [this] { return OnUpdateHexDisplay(); },
                                  [this] { return m_bHexDisplay != 0; }};
    m_commands[kCmdHelpContents] = {[this] { OnHelpContents(); }, nullptr, nullptr};
    m_commands[kCmdProgrammingManual] = {[this] { OnProgrammingManual(); }, nullptr, nullptr};
    m_commands[kCmdFocusProjectTree] = {[this] { m_wndProjectTree->setFocus(); }, nullptr, nullptr};
    m_commands[kCmdFocusEditor] = {[this] { FocusActiveEditor(); }, nullptr, nullptr};
    m_commands[kCmdSetProgramPassword] = {[this] { OnSetProgramPassword(); }, nullptr, nullptr};
    m_commands[kCmdDeleteProgramPassword] = {[this] { OnDeleteProgramPassword(); }, nullptr, nullptr};
    m_commands[kCmdSetProjectPassword] = {[this] { OnSetProjectPassword(); }, nullptr, nullptr};
    m_commands[kCmdDeleteProjectPassword] = {[this] { OnDeleteProjectPassword(); }, nullptr, nullptr};
}

// Needs an action for each command in kFrameKeys, since the result of GetAction is used without a
// null test.
void CMainFrame::CreateFrameKeys() {
    // On the frame too, so that the keys work whichever menu is shown.
    for (const FrameKey& row : kFrameKeys) {
        QAction* action = GetAction(row.nCommand);
        action->setShortcut(QKeySequence(row.key));
        addAction(action);
    }
}

// The path holds bytes in the file system's encoding, hence decodeName. The result tells whether
// the desktop took the request, not what the viewer then shows.
bool CMainFrame::OpenHelpFile(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
}

// Does nothing when there is no ladder editor frame.
void CMainFrame::CancelLadderSelection() {
    if (CEditorFrame* frame = GetEditorFrame(kEditorLadder)) {
        frame->CancelSelection();
    }
}

void CMainFrame::ShowErrorList(const std::vector<std::string>& texts) {
    // A chosen finding shows its line, counted over the whole project.
    CErrorListModel model(m_errors, [this](int32_t line) { OnGoToGlobalLine(line); });
    // Set before the dialog is built, so that it finds the texts from its construction on.
    model.m_texts = texts;
    CErrorListDlg dialog(model, this);
    // exec returns only when the list is closed, so the local model and its callback into the
    // frame last as long as the dialog needs them.
    dialog.exec();
}
