// The PLC menu's read and write of a whole project: the parts chosen in the
// check trees, the model checked against the project, then the document's
// transfers in their order.

#include "app/MainFrameCore.h"
#include "codec/Korrib.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "link/LinkPrompts.h"
#include "link/LinkTexts.h"
#include "link/PlcLink.h"
#include "link/PlcPassword.h"
#include "link/TransferProgress.h"
#include "link/TransferSelection.h"
#include "link/TransferSteps.h"
#include "platform/Numbers.h"
#include "program/CommentStore.h"
#include "program/TextHelpers.h"

#include <algorithm>
#include <ctime>

namespace {

// Runs the menu's two whole-project commands from the first prompt to the final message. Both read
// the PLC's model and compare it with the project's before data moves. A read may create the
// document, then fetches the chosen parts and rebuilds the tree and editor. A write compiles and
// checks first, stops a running PLC, sends the parts and offers the restart. The document does
// each transfer and leaves its failure text in m_strLinkStatus, which is shown here, and the first
// part that fails ends the command.
enum ReadWriteStringId : int32_t {
    kStrSaveCaption = 61480,
    kStrFileModified = 61481,
    kStrCompileAllQuestion = 61487,
    kStrWriteWarning = 61490,
    kStrStop = 61500,
    kStrReadStateFailed = 61517,
    kStrStopForWrite = 61518,
    kStrWarning = 61519,
    kStrCannotStop = 61520,
    kStrRunAfterWrite = 61521,
    kStrCannotRun = 61522,
    kStrAllPartsChosen = 61542,
    kStrWriteDone = 61689,
    kStrRun = 62716,
    kStrVersionPrefix = 62770,
    kStrReadModelFailed = 62731,
    kStrModelMismatch = 62733,
    kStrModelChanges = 62734,
    kStrLogicErrors = 62801,
    kStrWarningsQuestion = 62802,
    kStrUnknownModel = 63755,
};

constexpr int32_t kPaneModel = 1;
constexpr int32_t kPaneRun = 3;
constexpr int32_t kPaneVersion = 4;
constexpr uint16_t kRefusedModel = 218;
// Models whose codes differ in these bits count as different lines. Codes 0x41 and 0x45 differ
// only in 0x04 and are compatible; 0x41 and 0x40 differ in bit 0 and are not.
constexpr uint16_t kModelLineBits = 0xC1;

std::string LocalTimeStamp() {
    // The numbers are not padded, so a time can read 9:7:5. localtime_r fills a local buffer,
    // which keeps the call clear of the C library's shared one.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return platform::Format("%d-%d-%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec);
}

// Only Yes goes on. No, Cancel and a missing prompt object all count as a refusal, so nothing is
// confirmed without a user.
bool AskOk(IUserPrompts* prompts, int32_t text, int32_t caption) {
    return prompts != nullptr &&
           prompts->AskYesNoCancel(LoadLinkString(text), LoadLinkString(caption)) == PromptAnswer::Yes;
}

} // namespace

bool CMainFrameCore::OnUpdatePlcRead() const {
    return m_bConnected != 0 && !IsMonitoring() && !IsSimulating() && (m_pDoc == nullptr || m_pDoc->m_bSyncUpdate == 0);
}

bool CMainFrameCore::OnUpdatePlcWrite() const {
    // A write needs a document and an open editor, whereas a read can start with neither and
    // creates the document itself.
    return HasActiveEditor() && m_pDoc != nullptr && m_bConnected != 0 && !IsMonitoring() && m_pDoc->m_bSyncUpdate == 0;
}

// The version and model registers both commands read first; nothing after
// the failure was shown.
std::optional<uint16_t> CMainFrameCore::ReadPlcModel(bool withVersion) {
    CPlcLink* link = ConnectedLink();
    if (link == nullptr) {
        ShowMessageById(kStrNotConnected);
        return std::nullopt;
    }
    std::string status;
    if (withVersion) {
        const std::optional<uint16_t> version = ReadRegisterWord(*link, StationByte(), kRegVersion, status);
        if (!version) {
            ShowMessage(status.empty() ? LoadLinkString(kStrLinkError) : status);
            return std::nullopt;
        }
        SetStatusText(kPaneVersion, LoadLinkString(kStrVersionPrefix) + std::to_string(*version / 10) + "." +
                                        std::to_string(*version % 10));
    }
    // Cleared so that text left by the version read cannot stand in for the model read's own
    // failure text.
    status.clear();
    const std::optional<uint16_t> model = ReadRegisterWord(*link, StationByte(), kRegModel, status);
    if (!model) {
        ShowMessage(status.empty() ? LoadLinkString(kStrReadModelFailed) : status);
    }
    return model;
}

// Takes over the code and name of a compatible model only; the document's main unit is renamed but
// not set up anew, as SetMainUnit does in a read.
void CMainFrameCore::AdoptPlcModel(uint16_t model) {
    m_nModelCode = model;
    const std::string name = FindModelName(model);
    SetStatusText(kPaneModel, name);
    if (m_pDoc != nullptr) {
        m_pDoc->m_mainUnit.SetName(name);
    }
}

// Returns 1 when all chosen parts came, else 0. Parts already read stay in the project when a
// later one fails.
int32_t CMainFrameCore::ReadFromPlc() {
    m_nTransferLen = 0;
    CReadSelectDlg selection(*this);
    selection.OnInitDialog();
    if (m_pLinkPrompts == nullptr || !m_pLinkPrompts->RunReadSelection(selection)) {
        return 0;
    }
    if (m_bModified != 0) {
        const PromptAnswer answer = m_pPrompts != nullptr ? m_pPrompts->AskYesNoCancel(
                                                                LoadLinkString(kStrFileModified), LoadLinkString(kStrSaveCaption))
                                                          : PromptAnswer::Cancel;
        // Yes goes on only if the save worked, No drops the changes, and a missing prompt object
        // counts as Cancel, so unsaved work is not lost silently.
        if (answer == PromptAnswer::Cancel || (answer == PromptAnswer::Yes && SaveProject() == 0)) {
            return 0;
        }
        m_bModified = 0;
    }
    const std::optional<uint16_t> model = ReadPlcModel(true);
    if (!model) {
        return 0;
    }
    const bool jqxPlc = IsJQXModelCode(*model) != 0;
    // With no document, or with the parameters being read, the PLC's model replaces the project's.
    // Otherwise the project keeps its parameters, so the model must fit them.
    if (m_pDoc == nullptr || m_bReadParameters != 0) {
        const MainUnitModel* row = FindMainUnitModel(*model);
        // An unknown model is refused only when a document is there to take it. This also guards
        // the dereference of the row further down.
        if (m_pDoc != nullptr && row == nullptr) {
            ShowMessageById(kStrUnknownModel);
            return 0;
        }
        m_nModelCode = *model;
        m_bJQXModel = jqxPlc ? 1 : 0;
        ChangeJQXFlag(m_bJQXModel);
        SetStatusText(kPaneModel, FindModelName(*model));
        if (m_pDoc != nullptr) {
            m_pDoc->SetMainUnit(*row, FindModelName(*model));
        }
    } else if (*model != m_nModelCode) {
        if (((*model ^ m_nModelCode) & kModelLineBits) != 0) {
            ShowMessageById(kStrModelMismatch);
            return 0;
        }
        ShowMessageById(kStrModelChanges);
        AdoptPlcModel(*model);
    }

    if (m_nCurProgram != -1 && m_bReadProgram != 0 && m_pDoc != nullptr) {
        // The program comes anew: its editor closes, the project stays.
        CloseEditorFrame(m_nEditorKind);
        m_nCurProgram = -1;
        m_nEditorKind = kEditorNone;
    } else {
        // Without an open project there is nothing for a partial read to complete, so all five
        // parts are switched on and the user is told.
        if ((!HasActiveEditor() || m_pDoc == nullptr) &&
            (m_bReadProgram == 0 || m_bReadParameters == 0 || m_bReadComments == 0 || m_bReadDocumentTable == 0 ||
             m_bReadDeviceMemory == 0)) {
            m_bReadProgram = m_bReadParameters = m_bReadComments = m_bReadDocumentTable = m_bReadDeviceMemory = 1;
            ShowMessageById(kStrAllPartsChosen);
        }
        if (m_pDoc == nullptr) {
            // The new document's own programs are removed, so that the project holds only what the
            // PLC delivers.
            AttachNewDocument(std::make_unique<CQY700Doc>(this), kProgramIl);
            m_pDoc->DeleteAllPrograms();
            m_nCurProgram = -1;
            const MainUnitModel* row = FindMainUnitModel(*model);
            // The row can be missing here, since without a document an unknown model was not
            // refused above. The document then keeps the unit it was created with.
            if (row != nullptr) {
                m_pDoc->SetMainUnit(*row, FindModelName(*model));
            }
        }
    }

    CQY700Doc& doc = *m_pDoc;
    // Ends the progress display before the message. The tree is rebuilt only when no program is
    // left, as after a failed read into a new document.
    const auto fail = [&] {
        FrameProgress().End();
        ShowMessage(doc.m_strLinkStatus);
        if (doc.m_programs.empty()) {
            BuildProjectTree();
            RefreshProgramBranch();
        }
        return 0;
    };
    if (m_bReadParameters != 0 && doc.ReadParametersFromPlc() == 0) {
        return fail();
    }
    if (m_bReadProgram != 0) {
        // The old file path goes before the read, so it is gone even if the read then fails.
        m_strProjectPath.clear();
        if (doc.ReadProgramFromPlc() == 0) {
            return fail();
        }
    }
    if (m_bReadComments != 0 && doc.ReadPlcComments() == 0) {
        return fail();
    }
    // The JQX line skips the document table even when it was chosen.
    if (m_bReadDocumentTable != 0 && m_bJQXModel.load() == 0 && doc.ReadDocumentFromPlc() == 0) {
        return fail();
    }
    if (m_bReadDeviceMemory != 0 && doc.ReadDeviceMemoryFromPlc() == 0) {
        return fail();
    }
    FrameProgress().End();
    BuildProjectTree();
    RefreshProgramBranch();
    if (!doc.m_programs.empty()) {
        // The document may have no current program, marked by a negative index; the first one is
        // shown then.
        const int32_t current = std::max(doc.m_nCurProgram, 0);
        doc.ReselectProgram(static_cast<uint32_t>(current));
        ShowEditor(doc.m_programs[static_cast<std::size_t>(current)].nType);
        m_nCurProgram = doc.m_nCurProgram;
        SelectProgramTreeItem();
    }
    SetModified();
    doc.m_strDateStamp = LocalTimeStamp();
    m_bPrintSetupDone = 0;
    return 1;
}

// Everything that can refuse without touching the PLC's state comes first: lock, model, selection,
// compile and check. Only then is the PLC stopped and written.
void CMainFrameCore::WriteToPlc() {
    if (m_pDoc == nullptr) {
        return;
    }
    // Nothing of a locked project goes to the PLC, not even its password.
    if (IsProjectLocked()) {
        ShowMessageById(kMsgContentLocked);
        return;
    }
    CQY700Doc& doc = *m_pDoc;
    const std::optional<uint16_t> model = ReadPlcModel(false);
    if (!model) {
        return;
    }
    if (*model == kRefusedModel) {
        ShowMessageById(kStrModelMismatch);
        return;
    }
    if (*model != m_nModelCode) {
        // Differing lines are refused unless both codes belong to the JQX line. In that case the
        // write goes on without a message and the project keeps its own code.
        if (((*model ^ m_nModelCode) & kModelLineBits) != 0) {
            if (IsJQXModelCode(*model) == 0 || IsJQXModelCode(static_cast<uint32_t>(m_nModelCode)) == 0) {
                ShowMessageById(kStrModelMismatch);
                return;
            }
        } else {
            ShowMessageById(kStrModelChanges);
            AdoptPlcModel(*model);
        }
    }
    CWriteSelectDlg selection(*this);
    selection.OnInitDialog();
    if (m_pLinkPrompts == nullptr || !m_pLinkPrompts->RunWriteSelection(selection)) {
        return;
    }
    const bool jqx = m_bJQXModel.load() != 0;
    // These settings override the selection just made: a JQX write always carries programs and
    // parameters, and never the document table.
    if (jqx) {
        doc.m_bWritePrograms = 1;
        doc.m_bWriteParameters = 1;
        doc.m_bWriteFileRegisters = 0;
    }
    if (doc.m_bWritePrograms != 0) {
        if (std::ranges::any_of(doc.m_programsToWrite,
                                [this](const ProgramEntry& entry) { return IsProgramLocked(entry.pUnit.get()); })) {
            ShowMessageById(kMsgContentLocked);
            return;
        }
        if (!AskOk(m_pPrompts, kStrCompileAllQuestion, kStrWriteWarning) || doc.CompileAll() == 0) {
            return;
        }
        // 0 stands for errors and ends the write; 2 stands for warnings and goes on only with
        // consent.
        const int32_t check = doc.CheckProgramList(doc.m_programsToWrite);
        if (check == 0) {
            ShowMessageById(kStrLogicErrors);
            return;
        }
        if (check == 2 && !AskOk(m_pPrompts, kStrWarningsQuestion, kStrWriteWarning)) {
            return;
        }
        m_bSyncedWithPlc = 1;
    }
    // Fetched only now, because the link may have closed while the dialogs were open.
    CPlcLink* link = ConnectedLink();
    if (link == nullptr) {
        ShowMessageById(kStrNotConnected);
        return;
    }
    // A running PLC is stopped for the write, and offered a restart after.
    // Each command's reply must repeat its first `echo` bytes after the
    // station; else `refused` is the text.
    const auto command = [&](const PlcFrame& request, std::size_t echo, int32_t refused, TransferReply& reply) {
        const int32_t result = link->CommandSend(request, reply.bytes.data(), 8);
        if (result != kLinkOk) {
            doc.m_strLinkStatus = LoadLinkString(TransferResultTextId(result));
            return false;
        }
        // Compares from byte 1, which leaves out the station. With an echo of 3, bytes 1 to 3 must
        // match, so byte 4 is free to carry the run state.
        if (!std::equal(request.begin() + 1, request.begin() + 1 + static_cast<std::ptrdiff_t>(echo),
                        reply.bytes.begin() + 1)) {
            doc.m_strLinkStatus = LoadLinkString(refused);
            return false;
        }
        return true;
    };
    TransferReply state;
    if (!command(BuildRunStateQueryFrame(StationByte()), 3, kStrReadStateFailed, state)) {
        ShowMessage(doc.m_strLinkStatus);
        return;
    }
    bool stopped = false;
    if (state[4] == 'R') {
        if (!AskOk(m_pPrompts, kStrStopForWrite, kStrWarning)) {
            return;
        }
        SetStatusText(kPaneRun, LoadLinkString(kStrRun));
        TransferReply answer;
        if (!command(BuildRunStopFrame(StationByte(), 'S', 'T'), 5, kStrCannotStop, answer)) {
            ShowMessage(doc.m_strLinkStatus);
            return;
        }
        SetStatusText(kPaneRun, LoadLinkString(kStrStop));
        // Remembered so that the restart is offered only for a PLC this command has stopped.
        stopped = true;
    }

    // Shows the text without restarting, so a PLC stopped above stays stopped after a failed
    // write.
    const auto fail = [&] {
        FrameProgress().End();
        ShowMessage(doc.m_strLinkStatus);
    };
    // The programs go last, after all the data parts.
    if (doc.m_bWriteParameters != 0 && doc.WriteParametersToPlc() == 0) {
        return fail();
    }
    if (doc.m_bTransferComments != 0 && doc.WritePlcComments() == 0) {
        return fail();
    }
    if (doc.m_bWriteDeviceMemory != 0 && doc.WriteDeviceMemoryToPlc() == 0) {
        return fail();
    }
    if (doc.m_bWriteFileRegisters != 0 && doc.WriteDocumentToPlc() == 0) {
        return fail();
    }
    if (doc.m_bWritePrograms != 0) {
        // The flag covers just this call and is cleared before the result is looked at, so it does
        // not stay set after a failure.
        m_bBatchCompile = 1;
        const int32_t written = doc.WriteProgramToPlc();
        m_bBatchCompile = 0;
        if (written == 0) {
            return fail();
        }
    }
    // The JQX line is left out because its password already went out within WriteProgramToPlc. For
    // the rest it follows the parts, and its failure text is kept apart from the document's.
    if (!jqx && m_nProjectPasswordState != 0) {
        std::string status;
        if (!SendPlcPassword(*link, StationByte(), m_strProjectPassword, static_cast<uint16_t>(m_nProjectPasswordLevel),
                             kStrWriteFailed, status)) {
            FrameProgress().End();
            ShowMessage(status);
            return;
        }
    }
    FrameProgress().End();
    RefreshCurrentView();
    ShowMessageById(kStrWriteDone);
    // The write has already been reported as done, so a refused restart only adds its own message.
    if (stopped && AskOk(m_pPrompts, kStrRunAfterWrite, kStrWarning)) {
        TransferReply answer;
        if (command(BuildRunStopFrame(StationByte(), 'R', 'U'), 5, kStrCannotRun, answer)) {
            SetStatusText(kPaneRun, LoadLinkString(kStrRun));
        } else {
            ShowMessage(doc.m_strLinkStatus);
        }
    }
}
