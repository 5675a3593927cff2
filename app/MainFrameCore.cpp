/*
 * Carries out the project file commands of the main frame: new, open, save, save as, close and the
 * frame's own close. Commands that replace the project first stop the simulation clock, refuse
 * while monitoring, offer to save, and end sync update. An opened file is loaded into a separate
 * document, which TakeDocument then puts in the old one's place before the model, tree and editor
 * follow. m_document owns the open project and m_pDoc points into it, so the two change together.
 * A missing prompts object counts as a cancelled question.
 */
#include "app/MainFrameCore.h"

#include "codec/Korrib.h"
#include "document/DocumentTexts.h"
#include "document/ModelList.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "program/TextHelpers.h"

#include <ctime>
#include <string_view>

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr const char* kProjectPattern = "*.rnx";

// Gives an empty string both for a path without a slash and for a file directly under the root:
// "/a.rnx" has its slash at 0, so nothing precedes it.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) {
        return {};
    }
    // The second search cannot fail, since a non-blank character was found above. For " AB " first
    // is 1 and the last match is 2, so 2 - 1 + 1 keeps two characters.
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// A filter string of the resource library with both places filled.
std::string ProjectFilter(int32_t id) { return FormatDocumentString(id, kProjectPattern); }

// The new-project dialog's program kinds as editor kinds.
int32_t EditorKindOfChoice(int32_t choice) {
    // The numbers do not line up with EditorKind, so a cast would be wrong: choice 2 has to become
    // kEditorFbd (3), not kEditorSfc (2). Any other value also gives FBD.
    switch (choice) {
    case 0: return kEditorIl;
    case 1: return kEditorLadder;
    default: return kEditorFbd;
    }
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 print as 2000 and 1. Fields are not
    // zero-padded: five past nine reads 9:5.
    return platform::Format("%d-%d-%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec);
}

} // namespace

CMainFrameCore::CMainFrameCore() = default;

CMainFrameCore::~CMainFrameCore() {
    // The worker's pass reads the state this object is part of.
    m_worker.Stop();
    // Both background jobs have to end before the document is released below.
    WaitForAutosaveWrite();
    m_pDoc = nullptr;
    m_document.reset();
}

void CMainFrameCore::ShowMessage(const std::string& text) {
    if (m_pPrompts != nullptr) {
        m_pPrompts->ShowMessage(text);
    }
}

void CMainFrameCore::ShowMessageById(int32_t id) { ShowMessage(LoadDocumentString(id)); }

// --- Steps the file commands share -------------------------------------------

void CMainFrameCore::StopSimulationClock() {
    m_bSimulating = 0;
    StopSimulatorClock();
}

bool CMainFrameCore::RefuseWhileMonitoring() {
    if (m_bMonitoring == 0) {
        return false;
    }
    ShowMessageById(kMsgStopMonitoringFirst);
    return true;
}

bool CMainFrameCore::OfferToSave(bool clearOnNo) {
    if (m_bModified == 0) {
        return true;
    }
    // Without prompts the answer is Cancel, so a modified project is kept rather than dropped
    // unasked.
    const PromptAnswer answer =
        m_pPrompts == nullptr
            ? PromptAnswer::Cancel
            : m_pPrompts->AskYesNoCancel(LoadDocumentString(kMsgFileModified), LoadDocumentString(kCaptionSaveFile));
    switch (answer) {
    // A save that fails, or whose file dialog is cancelled, also ends the calling command, so the
    // unsaved edits stay open.
    case PromptAnswer::Yes: return SaveProject() != 0;
    case PromptAnswer::No:
        if (clearOnNo) {
            m_bModified = 0;
        }
        return true;
    case PromptAnswer::Cancel: break;
    }
    return false;
}

void CMainFrameCore::EndSyncUpdate() { SaveProgramToFlash(); }

void CMainFrameCore::EndSyncUpdateIfOn() {
    if (m_pDoc != nullptr && m_pDoc->m_bSyncUpdate != 0) {
        EndSyncUpdate();
    }
}

bool CMainFrameCore::SetModel(int32_t modelCode) {
    // The row is looked up before anything changes: an unknown code, or no document, returns false
    // with the status text and print flags untouched.
    const MainUnitModel* model = FindMainUnitModel(modelCode);
    if (model == nullptr || m_pDoc == nullptr) {
        return false;
    }
    const std::string name = FindModelName(modelCode);
    m_pDoc->SetMainUnit(*model, name);
    SetStatusText(1, name);
    m_bPrintTreeProject = m_bPrintTreePrograms = m_bPrintTreeComments = 0;
    return true;
}

void CMainFrameCore::CheckLockedProject() {
    m_bEditEnabled = 1;
    // State 1 means the password is still to be asked, and 2 that it was given correctly. In any
    // state but 1 editing stays enabled without a question.
    if (m_nProjectPasswordState != 1) {
        return;
    }
    const std::optional<std::string> password = m_pPrompts != nullptr ? m_pPrompts->AskPassword() : std::nullopt;
    // A cancelled prompt takes the same way as a wrong password: read only, and counted as a
    // failure.
    if (password && *password == m_strProjectPassword) {
        m_nProjectPasswordState = 2;
        return;
    }
    // The project stays open, read only.
    m_bEditEnabled = 0;
    ++m_nPasswordFailures;
}

// Needs m_pDoc set. A program must be current before its type is asked, because that type picks
// the editor to show.
void CMainFrameCore::ShowLoadedProject() {
    BuildProjectTree();
    RefreshProgramBranch();
    if (m_pDoc->m_nCurProgram < 0 && !m_pDoc->m_programs.empty()) {
        m_pDoc->SelectProgram(0);
    }
    const int32_t type = CurrentProgramType();
    if (type != kEditorNone) {
        ShowEditor(type);
    }
    // The frame keeps its own copy of the index, taken after the selection above has settled. The
    // file commands read -1 in it as no open project.
    m_nCurProgram = m_pDoc->m_nCurProgram;
    SelectProgramTreeItem();
}

// Works on a document of its own and leaves m_document alone, so the caller can still give up;
// TakeDocument does the replacing.
std::unique_ptr<CQY700Doc> CMainFrameCore::LoadDocument(const std::string& path) {
    auto doc = std::make_unique<CQY700Doc>(this);
    if (doc->LoadProject(path) == 0) {
        ShowMessage(doc->m_strFileError);
        return nullptr;
    }
    if (doc->m_bPasswordsRemoved) {
        ShowMessageById(kStrPasswordsRemoved);
    }
    return doc;
}

// Needs a non-null doc. The old project is closed before the new path and document are set, and
// the lock check comes before the display so that the editor opens with m_bEditEnabled already
// decided.
void CMainFrameCore::TakeDocument(std::unique_ptr<CQY700Doc> doc, const std::string& path) {
    m_bModified = 0;
    if (m_nCurProgram != -1 || m_pDoc != nullptr) {
        CloseProject();
    }
    m_strProjectPath = path;
    m_document = std::move(doc);
    m_pDoc = m_document.get();
    CheckLockedProject();
    ShowLoadedProject();
    // Saving drops the passwords that could not be read for good.
    if (m_pDoc->m_bPasswordsRemoved) {
        m_bModified = 1;
    }
}

// --- New, open, save, close ------------------------------------------------

void CMainFrameCore::OnFileNew() {
    StopSimulationClock();
    if (RefuseWhileMonitoring() || !OfferToSave(true)) {
        return;
    }
    EndSyncUpdateIfOn();
    if (m_nCurProgram != -1 || m_pDoc != nullptr) {
        CloseProject();
    }
    m_nProjectPasswordState = 0;
    m_nProjectPasswordLevel = 0;
    m_bProjectPasswordFlag = 1;
    m_strProjectPassword = kUnsetProgramPassword;
    m_bModified = 0;

    const std::optional<NewProjectChoice> choice =
        m_pPrompts != nullptr ? m_pPrompts->AskNewProject(m_strProgramDir) : std::nullopt;
    // The previous project is closed by now, so cancelling here, or a model name not found below,
    // leaves the frame without a project.
    if (!choice) {
        return;
    }
    const int32_t kind = EditorKindOfChoice(choice->nProgramKind);
    const std::string modelName = Trimmed(choice->strModel);
    const MainUnitModel* model = FindModelByName(modelName);
    if (model == nullptr) {
        return;
    }
    m_nModelCode = model->nCode;
    m_bJQXModel = IsJQXModelCode(static_cast<uint32_t>(model->nCode)) != 0 ? 1 : 0;
    ChangeJQXFlag(m_bJQXModel);

    m_bEditEnabled = 1;
    AttachNewDocument(std::make_unique<CQY700Doc>(this), kind);
    m_pDoc->SetMainUnit(*model, modelName);

    // These lists live in the frame, not in the document, so a new document does not empty them.
    // They are cleared before the tree is rebuilt and the autosave tick runs.
    m_printSettings.jobs.clear();
    m_deviceBlocks.clear();
    m_valueTables.clear();
    BuildProjectTree();
    RefreshProgramBranch();
    SetStatusText(1, modelName);
    RunAutosaveTick();
    m_printSettings = PrintSettings::Defaults(LoadDocumentString(kStrPageNumberMark));
    m_bPrintTreeProject = m_bPrintTreePrograms = m_bPrintTreeComments = 0;
    m_pDoc->m_strDateStamp = LocalTimeStamp();
    m_bPrintSetupDone = 0;
}

void CMainFrameCore::OnFileOpenMenu() {
    // This flag and the autosave tick below do not depend on the outcome: both happen even when
    // the user cancels the open. OpenProject does neither.
    m_bSyncedWithPlc = 0;
    OnFileOpen();
    RunAutosaveTick();
}

void CMainFrameCore::OnFileOpen() {
    StopSimulationClock();
    // Passing false keeps the modified flag after a No, because the file dialog can still be
    // cancelled or the load fail, and the old project then stays open with its edits.
    if (RefuseWhileMonitoring() || !OfferToSave(false)) {
        return;
    }
    EndSyncUpdateIfOn();
    // A copy the recovery check offered is proposed under this instance's
    // copy name.
    const std::string proposed = TakeOverRecoveredCopy();
    const std::optional<std::string> path =
        m_pPrompts != nullptr ? m_pPrompts->AskOpenPath(ProjectFilter(kStrOpenFilter), proposed) : std::nullopt;
    if (!path) {
        return;
    }
    // A file that does not load leaves the open project as it was.
    std::unique_ptr<CQY700Doc> doc = LoadDocument(*path);
    if (!doc) {
        return;
    }
    // An autosave copy is never listed, and opens untitled and modified:
    // its file is this or another instance's copy, which a close deletes.
    if (IsAutosaveFile(*path)) {
        TakeDocument(std::move(doc), {});
        // Has to follow TakeDocument, which clears the flag. With the empty path, the next save
        // asks for a file name.
        m_bModified = 1;
    } else {
        TakeDocument(std::move(doc), *path);
        AddToRecentFileList(*path);
    }
    if (SetModel(m_nModelCode)) {
        m_bPrintSetupDone = 0;
        ShowOverCapacity();
    }
}

int32_t CMainFrameCore::OpenProject(const std::string& path) {
    StopSimulationClock();
    // The flag is cleared only when another project takes this one's place.
    if (RefuseWhileMonitoring() || !OfferToSave(false)) {
        return 1;
    }
    EndSyncUpdateIfOn();
    if (path.empty()) {
        return 0;
    }
    std::unique_ptr<CQY700Doc> doc = LoadDocument(path);
    if (!doc) {
        return 0;
    }
    TakeDocument(std::move(doc), path);
    AddToRecentFileList(path);
    // The project is already open and in the recent list here, so 0 for an unknown model does not
    // mean that nothing was opened.
    if (!SetModel(m_nModelCode)) {
        return 0;
    }
    ShowOverCapacity();
    return 1;
}

// A project larger than its PLC opens as it is; the PLC write refuses it.
void CMainFrameCore::ShowOverCapacity() {
    if (m_pDoc != nullptr && m_pDoc->HasProgramOverCapacity()) {
        ShowMessageById(kStrOverCapacity);
    }
}

int32_t CMainFrameCore::SaveProject() {
    if (m_nCurProgram == -1 || m_pDoc == nullptr) {
        return 0;
    }
    // Works on a copy, so a cancelled dialog or a failed write leaves m_strProjectPath as it was
    // and an untitled project stays untitled.
    std::string path = m_strProjectPath;
    if (path.empty()) {
        const std::optional<std::string> chosen =
            m_pPrompts != nullptr ? m_pPrompts->AskSavePath(ProjectFilter(kStrSaveFilter)) : std::nullopt;
        if (!chosen) {
            return 0;
        }
        path = *chosen;
    }
    if (m_pDoc->SaveProject(path) == 0) {
        return 0;
    }
    m_strProjectPath = path;
    m_bModified = 0;
    AddToRecentFileList(path);
    ShowSavedFileName();
    return 1;
}

int32_t CMainFrameCore::OnFileSave() {
    FocusMainFrame();
    return SaveProject();
}

void CMainFrameCore::OnFileSaveAs() {
    // Prompts are required here, as the name is asked even when the project already has a path.
    if (m_nCurProgram == -1 || m_pDoc == nullptr || m_pPrompts == nullptr) {
        return;
    }
    const std::optional<std::string> path = m_pPrompts->AskSavePath(ProjectFilter(kStrSaveFilter));
    if (!path) {
        return;
    }
    // A save that fails keeps the old path and title.
    if (m_pDoc->SaveProject(*path) == 0) {
        return;
    }
    m_strProjectPath = *path;
    m_bModified = 0;
    AddToRecentFileList(*path);
    ShowSavedFileName();
}

void CMainFrameCore::ShowSavedFileName() {
    if (!HasActiveEditor()) {
        return;
    }
    const std::string name = GetProjectFileName();
    SetEditorTitle(m_nEditorKind, name);
    SetStatusText(0, name);
}

void CMainFrameCore::OnFileClose() {
    if (m_pDoc == nullptr) {
        return;
    }
    StopSimulationClock();
    if (RefuseWhileMonitoring() || !OfferToSave(true)) {
        return;
    }
    CloseProject();
}

std::string CMainFrameCore::GetProjectFileName() const {
    // Searching bytes is sound because '/' never occurs inside a multi-byte UTF-8 character. The
    // cut comes before the conversion, so "/p/a.rnx" gives "a.rnx"; a path without a slash gives
    // an empty name.
    const std::size_t slash = m_strProjectPath.rfind('/');
    // The path holds file-system bytes (UTF-8); the name is shown as a text.
    return slash == std::string::npos ? std::string() : platform::Utf8ToGbk(m_strProjectPath.substr(slash + 1));
}

std::string CMainFrameCore::FileDialogFolder() const {
    if (!m_strProjectPath.empty() && !IsAutosaveFile(m_strProjectPath)) {
        return FolderOf(m_strProjectPath);
    }
    return m_strFileDialogFolder;
}

void CMainFrameCore::RememberFileDialogPath(const std::string& path) {
    if (!path.empty() && !IsAutosaveFile(path)) {
        m_strFileDialogFolder = FolderOf(path);
    }
}

bool CMainFrameCore::OnClose() {
    if (RefuseWhileMonitoring()) {
        return false;
    }
    EndSyncUpdateIfOn();
    if (m_bModified != 0 && !OfferToSave(true)) {
        return false;
    }
    // The steps from here on cannot be taken back, so they wait until the user can no longer keep
    // the frame open. Ending autosave earlier would remove the recovery copy of a project that
    // stays open.
    HangUpModem();
    StopSimulationClock();
    EndAutosave();
    return true;
}
