// The main frame's commands of the project's own commands: lists, dialogs and project data.

#include "app/ui/MainFrame.h"
#include "document/QY700Doc.h"
#include "document/ui/FindDialogs.h"
#include "document/ui/PlcParamDlg.h"

namespace {

enum DocumentCommandId : int {
    kCmdEditReplace = 32741,
    kCmdEditFind = 32742,
    kCmdParameters = 32759,
    kCmdFind = 32787,
    kCmdListFind = 32989,
};

} // namespace

void CMainFrame::DefineDocumentCommands() {
    const auto receiver = [this] { return FindReceiver(); };
    const auto find = [this, receiver] {
        CFindDlg dialog(receiver, this);
        dialog.exec();
    };
    m_commands[kCmdEditFind] = {find, [this] { return CanFind(); }, nullptr};
    m_commands[kCmdFind] = {find, nullptr, nullptr};
    m_commands[kCmdEditReplace] = {[this, receiver] {
                                       CReplaceDlg dialog(receiver, *this, this);
                                       dialog.exec();
                                   },
                                   [this] { return CanReplace(); }, nullptr};
    m_commands[kCmdListFind] = {[this] {
                                    CListFindDlg dialog(*this, this);
                                    dialog.exec();
                                },
                                [this] { return CanListFind(); }, nullptr};
    m_commands[kCmdParameters] = {[this] { OpenParameterDialog(); },
                                  [this] { return m_pDoc != nullptr && !m_pDoc->m_programs.empty(); }, nullptr};
}

void CMainFrame::OpenParameterDialog() {
    if (m_pDoc == nullptr) {
        return;
    }
    // Modal to the frame; the sheet goes when it is closed.
    auto* sheet = new CPlcParamDlg(*m_pDoc, *this, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
