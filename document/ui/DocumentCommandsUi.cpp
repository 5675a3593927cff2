// The main frame's commands of the project's own commands: lists, dialogs and project data.

#include "app/ui/MainFrame.h"
#include "app/ui/UiText.h"
#include "document/QY700Doc.h"
#include "document/ui/CompareResultDlg.h"
#include "document/ui/FindDialogs.h"
#include "document/ui/PlcParamDlg.h"
#include "document/ui/ReportDialogs.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// Keys into m_commands. Each is given its entry by DefineDocumentCommands() or
// DefineReportCommands(); two ids may share one action, as the two find commands do.
enum DocumentCommandId : int {
    kCmdEditReplace = 32741,
    kCmdEditFind = 32742,
    kCmdFind = 32787,
    kCmdListFind = 32989,
    kCmdProgramCompare = 32990,
    kCmdProjectInfo = 32750,
    kCmdDeleteUnusedComments = 32751,
    kCmdMemoryProgram = 32819,
    kCmdPLabelAlias = 33003,
    kCmdConvertToBig5 = 33007,
};

enum DocumentUiTextId : int {
    kStrAppTitle = 128,
    kStrYes = 63120,
    kStrNo = 63121,
    kStrShowAsBig5 = 64651,
};

} // namespace

// Fills m_commands with one entry per id: the action, then a test of whether the command can be
// used, or null where it has none. The report commands are added at the end, so one call sets up
// both groups. The entries capture this, so they must not be run once the frame is gone.
void CMainFrame::DefineDocumentCommands() {
    // Handed on as a function, not as a pointer taken now: the dialog calls it again on each
    // press, and so gets the receiver of that moment.
    const auto receiver = [this] { return FindReceiver(); };
    const auto find = [this, receiver] {
        CFindDlg dialog(receiver, this);
        dialog.exec();
    };
    // Both ids run the same lambda, but only this one carries the CanFind() test.
    m_commands[kCmdEditFind] = {find, [this] { return CanFind(); }, nullptr};
    m_commands[kCmdFind] = {find, nullptr, nullptr};
    // The frame goes in twice: by reference as the state the replace works on, and as the parent
    // widget.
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
    m_commands[kCmdProgramCompare] = {[this] { OnProgramCompare(); }, [this] { return OnUpdateProgramCompare(); },
                                      nullptr};
    DefineReportCommands();
}

// exec() returns only when the dialog is closed, so the caller's result has to live just that
// long.
void CMainFrame::ShowCompareResult(const CCompareResultDlgModel& result) {
    // A line of the result is counted over every program's lines.
    const auto goToLine = [this](int32_t line) { OnGoToGlobalLine(line); };
    CCompareResultDlg dialog(result, goToLine, this);
    dialog.exec();
}

void CMainFrame::OpenParameterDialog() {
    if (m_pDoc == nullptr) {
        return;
    }
    // Modal to the frame; the sheet goes when it is closed.
    auto* sheet = new CPlcParamDlg(*m_pDoc, *this, this);
    // open() returns at once, so the sheet is made with new and must delete itself; a local one
    // would be destroyed while still showing.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void CMainFrame::DefineReportCommands() {
    m_commands[kCmdPLabelAlias] = {[this] {
                                       CPLabelAliasDlg dialog(*this, this);
                                       dialog.exec();
                                   },
                                   [this] { return CanEditAliases(); }, nullptr};
    // PrepareMemoryProgram() has to give true before the dialog is built, because m_pDoc is
    // dereferenced here without a test of its own.
    m_commands[kCmdMemoryProgram] = {[this] {
                                         if (PrepareMemoryProgram()) {
                                             CMemoryProgramDlg dialog(*m_pDoc, this);
                                             dialog.exec();
                                         }
                                     },
                                     [this] { return CanShowMemoryProgram(); }, nullptr};
    m_commands[kCmdProjectInfo] = {[this] {
                                       CProjectInfoDlg dialog(*this, this);
                                       dialog.exec();
                                   },
                                   [this] { return CanShowProjectInfo(); }, nullptr};
    m_commands[kCmdDeleteUnusedComments] = {[this] { OnDeleteUnusedComments(); }, nullptr, nullptr};
    // The Big5 display is offered only when the conversion reports true.
    m_commands[kCmdConvertToBig5] = {[this] {
                                         if (OnConvertTextsToBig5()) {
                                             OfferBig5Display();
                                         }
                                     },
                                     nullptr, nullptr};
}

// Does nothing when the project is already shown as Big5. Any answer but Yes leaves the code page
// as it was.
void CMainFrame::OfferBig5Display() {
    if (platform::ProjectCodePage() == platform::CodePage::Big5) {
        return;
    }
    QMessageBox box(QMessageBox::Question, LoadQString(kStrAppTitle), LoadQString(kStrShowAsBig5),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(LoadQString(kStrYes));
    box.button(QMessageBox::No)->setText(LoadQString(kStrNo));
    if (box.exec() != QMessageBox::Yes) {
        return;
    }
    // The code page changes first, so all the redrawing below runs under Big5. The tree is rebuilt
    // before its program branch is refreshed and its item selected, since both need the new tree.
    platform::SetProjectCodePage(platform::CodePage::Big5);
    WriteProjectCodePageSetting();
    BuildProjectTree();
    RefreshProgramBranch();
    SelectProgramTreeItem();
    RefreshCurrentView();
}

void CMainFrame::OpenUsedElementList() {
    if (m_pDoc == nullptr) {
        return;
    }
    CUsedElementListDlg dialog(*this, this);
    dialog.exec();
}
