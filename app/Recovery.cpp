// Autosave and crash recovery in the main frame: the check at start-up
// that registers this instance and offers a dead instance's copy, the
// five-minute copy of the open project, and the cleanup at the close.

#include "app/MainFrameCore.h"

#include "document/DocumentTexts.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "platform/Paths.h"

namespace {

constexpr int32_t kMsgOpenAutosavedCopy = 62794;
constexpr const char* kAutosaveFolder = "save";

} // namespace

void CMainFrameCore::OnRecoveryCheck()
{
    m_autosave = CAutosaveSession::ForThisProcess();
    const RecoveryCheckResult found = m_autosave->Check();
    if (found.deadCopy) {
        m_strAutosavePath = *found.deadCopy;
        m_bRecoveredCopy = 1;
        if (m_pPrompts != nullptr && m_pPrompts->AskOkCancel(LoadDocumentString(kMsgOpenAutosavedCopy))) {
            PostOpenCommand();
        } else {
            m_bRecoveredCopy = 0;
            m_autosave->KeepAside(m_strAutosavePath);
        }
    }
    if (!found.bStartTimer) {
        m_autosave.reset();
        return;
    }
    SetFrameTimer(kTimerAutosave, kAutosavePeriodMs);
}

void CMainFrameCore::RunAutosaveTick()
{
    if (m_pDoc == nullptr || !m_autosave || m_bPrinting != 0) {
        return;
    }
    // The copy is written whether or not the project changed; its path,
    // modified flag and recent lists stay as they are. Failures are silent.
    // The window waits only while the content is taken, the texts without
    // their padding; the copy is written, synced and renamed into place on
    // a thread of its own, the last one's write ended first.
    WaitForAutosaveWrite();
    CDeferredBytes content;
    if (!m_pDoc->TakeProjectContent(ProjectSettings::CaptureFrom(*this), content)) {
        return;
    }
    m_autosaveWrite = std::jthread([path = m_autosave->CopyPath(), content = std::move(content)] {
        CQY700Doc::WriteContentFile(path, content);
    });
}

void CMainFrameCore::WaitForAutosaveWrite()
{
    if (m_autosaveWrite.joinable()) {
        m_autosaveWrite.join();
    }
}

void CMainFrameCore::EndAutosave()
{
    KillFrameTimer(kTimerAutosave);
    WaitForAutosaveWrite();
    if (m_autosave) {
        m_autosave->Cleanup();
        m_autosave.reset();
    }
}

std::string CMainFrameCore::TakeOverRecoveredCopy()
{
    if (m_bRecoveredCopy == 0 || !m_autosave) {
        return {};
    }
    m_bRecoveredCopy = 0;
    // A copy still being written under this instance's name would land on
    // the one taken over.
    WaitForAutosaveWrite();
    return m_autosave->TakeOver(m_strAutosavePath);
}

bool CMainFrameCore::IsAutosaveFile(const std::string& path) const
{
    const std::string user = platform::UserFolder();
    const std::string folder = user + kAutosaveFolder + "/";
    return !user.empty() && path.compare(0, folder.size(), folder) == 0;
}
