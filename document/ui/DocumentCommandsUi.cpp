// The main frame's commands of the project's own commands: lists, dialogs and project data.

#include "app/ui/MainFrame.h"
#include "document/QY700Doc.h"
#include "document/ui/CompareResultDlg.h"
#include "document/ui/FindDialogs.h"
#include "document/ui/PlcParamDlg.h"

namespace {

enum DocumentCommandId : int {
    kCmdEditReplace = 32741,
    kCmdEditFind = 32742,
    kCmdParameters = 32759,
    kCmdFind = 32787,
    kCmdListFind = 32989,
    kCmdProgramCompare = 32990,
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
    m_commands[kCmdProgramCompare] = {[this] { OnProgramCompare(); }, [this] { return OnUpdateProgramCompare(); },
                                      nullptr};
}

void CMainFrame::ShowCompareResult(const CCompareResultDlgModel& result) {
    // A line counted over every program's lines: its program becomes
    // current and the instruction list or ladder editor shows the line.
    const auto goToLine = [this](int32_t line) {
        int64_t before = 0;
        for (std::size_t i = 0; m_pDoc != nullptr && i < m_pDoc->m_programs.size(); ++i) {
            const ProgramEntry& entry = m_pDoc->m_programs[i];
            const int64_t count = entry.pUnit ? static_cast<int64_t>(entry.pUnit->m_lines.size()) : 0;
            if (line < before + count) {
                SelectProgram(static_cast<int32_t>(i));
                SelectProgramTreeItem();
                if (entry.nType == kEditorIl || entry.nType == kEditorLadder) {
                    SelectEditorLine(entry.nType, static_cast<int32_t>(line - before));
                }
                return;
            }
            before += count;
        }
    };
    CCompareResultDlg dialog(result, goToLine, this);
    dialog.exec();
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
