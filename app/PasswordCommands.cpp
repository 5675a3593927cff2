// Project and program passwords: the lock check whenever a program is
// shown, and the commands that set, change and delete the passwords.

#include "app/MainFrameCore.h"

#include "document/DocumentTexts.h"
#include "document/PasswordDialogs.h"
#include "document/QY700Doc.h"

namespace {

// CheckProgramPassword tests the count with >=, so it prompts at 0, 1 and 2 wrong entries and
// stops at 3. Setting or deleting the program's password puts the count back to 0.
constexpr int32_t kMostProgramPasswordFailures = 3;

// Shared by a program's m_nPasswordState and the project's m_nProjectPasswordState. A change or
// delete asks for the present password in any state but kPasswordNone, so an unlocked password
// must be typed again too.
enum PasswordState : int32_t {
    kPasswordNone = 0,
    kPasswordLocked = 1,
    kPasswordUnlocked = 2,
};

} // namespace

// Null when there is no document, when the index is outside the program list, or when the entry
// holds no unit; callers must test for it. The entry keeps ownership, so the pointer must not
// outlive it.
CPlcProgram* CMainFrameCore::CurrentProgramUnit() const
{
    if (m_pDoc == nullptr || m_pDoc->m_nCurProgram < 0 ||
        static_cast<std::size_t>(m_pDoc->m_nCurProgram) >= m_pDoc->m_programs.size()) {
        return nullptr;
    }
    return m_pDoc->m_programs[static_cast<std::size_t>(m_pDoc->m_nCurProgram)].pUnit.get();
}

PasswordContext CMainFrameCore::CurrentPasswordContext() const
{
    return PasswordContext{m_bConnected != 0, m_bJQXModel != 0};
}

// The current program shown again, with or without its lines.
void CMainFrameCore::ReshowCurrentProgram()
{
    const int32_t kind = CurrentProgramType();
    // An SFC program gets a fresh window.
    if (kind == kEditorSfc || !HasEditorWindow(kind)) {
        ShowEditor(kind);
        return;
    }
    ShowProgramInEditor(kind);
}

// Sets the flag from the lock alone, with no prompt and no reshow. Without a current program the
// flag keeps its value.
void CMainFrameCore::SettleEditEnabled()
{
    if (CurrentProgramUnit() != nullptr) {
        m_bEditEnabled = IsProgramLocked(CurrentProgramUnit()) ? 0 : 1;
    }
}

// Editing comes back once the program is open, unless the project is locked.
void CMainFrameCore::EnableEditingAfterUnlock()
{
    if (m_bEditEnabled != 0) {
        return;
    }
    if (!IsProjectLocked()) {
        m_bEditEnabled = 1;
    }
    // Reached even when the project lock kept the flag at 0, so the program is shown again after
    // its password state changed.
    ReshowCurrentProgram();
}

// Brings m_bEditEnabled in line with the current program's password. allowPrompt false gives the
// check without a dialog, and a locked program then stays closed to editing.
void CMainFrameCore::CheckProgramPassword(bool allowPrompt)
{
    CPlcProgram* unit = CurrentProgramUnit();
    if (unit == nullptr) {
        return;
    }
    if (unit->m_nPasswordState != kPasswordLocked) {
        // Kept before the flag can change, because the reshow below depends on the step from 0 to
        // 1.
        const int32_t wasEnabled = m_bEditEnabled;
        if (!IsProjectLocked()) {
            m_bEditEnabled = 1;
        }
        // Shown again only when editing came back: a program the project
        // lock still holds is shown as it is.
        if (wasEnabled == 0 && m_bEditEnabled != 0) {
            ReshowCurrentProgram();
        }
        return;
    }
    // Cleared before the early returns, so a missing prompt, a used-up count or a cancelled dialog
    // all leave editing off.
    m_bEditEnabled = 0;
    if (!allowPrompt || unit->m_nPasswordFailures >= kMostProgramPasswordFailures || m_pPrompts == nullptr) {
        return;
    }
    const std::optional<std::string> entered = m_pPrompts->AskPassword();
    // Cancelling is not a wrong entry and leaves the count alone; an empty text confirmed with OK
    // is compared like any other.
    if (!entered) {
        return;
    }
    if (*entered != unit->m_strPassword) {
        ++unit->m_nPasswordFailures;
    } else {
        unit->m_nPasswordState = kPasswordUnlocked;
        // The program's own password is not enough: with the project still locked, editing stays
        // off.
        m_bEditEnabled = IsProjectLocked() ? 0 : 1;
    }
    ReshowCurrentProgram();
}

void CMainFrameCore::OnSetProgramPassword()
{
    CPlcProgram* unit = CurrentProgramUnit();
    if (unit == nullptr || m_pPrompts == nullptr) {
        return;
    }
    std::string password;
    // A password exists, so the old one must match before the new one is taken. This holds for a
    // locked program too, which can be changed without being unlocked first.
    if (unit->m_nPasswordState != kPasswordNone) {
        const std::optional<ChangedPasswordAnswer> answer = m_pPrompts->AskProgramPassword(CurrentPasswordContext());
        if (!answer) {
            return;
        }
        if (answer->strOld != unit->m_strPassword) {
            ShowMessageById(kMsgWrongPassword);
            return;
        }
        password = answer->strNew;
    } else {
        const std::optional<std::string> answer = m_pPrompts->AskPassword();
        if (!answer) {
            return;
        }
        password = *answer;
    }
    // The marker stands for no password: taking it would leave none.
    if (const int32_t refused = NewPasswordRefusal(password); refused != 0) {
        ShowMessageById(refused);
        return;
    }
    // Unlocked rather than locked, so the next CheckProgramPassword does not ask for the password
    // just chosen. Nothing of the unit is touched before this point, so each earlier return leaves
    // the old password in force.
    unit->m_nPasswordState = kPasswordUnlocked;
    unit->m_nPasswordFailures = 0;
    unit->m_strPassword = password;
    SetModified();
    EnableEditingAfterUnlock();
}

void CMainFrameCore::OnDeleteProgramPassword()
{
    CPlcProgram* unit = CurrentProgramUnit();
    if (unit == nullptr || unit->m_nPasswordState == kPasswordNone || m_pPrompts == nullptr) {
        return;
    }
    const std::optional<std::string> entered = m_pPrompts->AskPassword();
    if (!entered) {
        return;
    }
    if (*entered != unit->m_strPassword) {
        ShowMessageById(kMsgWrongPassword);
        return;
    }
    unit->m_nPasswordState = kPasswordNone;
    unit->m_nPasswordFailures = 0;
    unit->m_strPassword = kUnsetProgramPassword;
    // Must follow the state change: the reshow inside it should find the program without a
    // password.
    EnableEditingAfterUnlock();
    SetModified();
}

void CMainFrameCore::OnSetProjectPassword()
{
    if (m_pDoc == nullptr || m_pPrompts == nullptr) {
        return;
    }
    // Both dialogs end in this one answer, so the refusal check and the storing below serve a
    // first password and a changed one alike.
    NewPasswordAnswer chosen;
    if (m_nProjectPasswordState != kPasswordNone) {
        const std::optional<ChangedPasswordAnswer> answer =
            m_pPrompts->AskChangeProjectPassword(CurrentPasswordContext());
        if (!answer) {
            return;
        }
        if (answer->strOld != m_strProjectPassword) {
            ShowMessageById(kMsgWrongPassword);
            ++m_nPasswordFailures;
            return;
        }
        chosen = {answer->strNew, answer->nLevel, answer->bOption};
    } else {
        const std::optional<NewPasswordAnswer> answer = m_pPrompts->AskSetProjectPassword(CurrentPasswordContext());
        if (!answer) {
            return;
        }
        chosen = *answer;
    }
    if (const int32_t refused = NewPasswordRefusal(chosen.strNew); refused != 0) {
        ShowMessageById(refused);
        return;
    }
    // Read before the state is overwritten; afterwards it could no longer tell whether a lock was
    // lifted.
    const bool wasLocked = IsProjectLocked();
    m_nProjectPasswordState = kPasswordUnlocked;
    m_nPasswordFailures = 0;
    m_strProjectPassword = chosen.strNew;
    // Stored one above the dialog's choice, so choice 0 becomes 1 and stays distinct from the 0
    // that OnDeleteProjectPassword stores.
    m_nProjectPasswordLevel = chosen.nLevel + 1;
    // Stored inverted: a chosen option gives 0, an option left out gives 1, which is also the
    // value after a delete.
    m_bProjectPasswordFlag = chosen.bOption != 0 ? 0 : 1;
    SetModified();
    ShowUnlockedProject(wasLocked);
}

// The right project password shows what the lock hid at once: the current
// program is checked again, as a selection would.
void CMainFrameCore::ShowUnlockedProject(bool wasLocked)
{
    if (wasLocked) {
        // No prompt here: a program with its own lock stays closed instead of raising a second
        // dialog straight after the project's.
        CheckProgramPassword(false);
    }
}

void CMainFrameCore::OnDeleteProjectPassword()
{
    if (m_nProjectPasswordState == kPasswordNone || m_pPrompts == nullptr) {
        return;
    }
    const std::optional<std::string> entered = m_pPrompts->AskPassword();
    if (!entered) {
        return;
    }
    if (*entered != m_strProjectPassword) {
        ShowMessageById(kMsgWrongPassword);
        return;
    }
    // As in OnSetProjectPassword, the lock is read before the fields are reset, and the current
    // program is checked only after the tree has been rebuilt.
    const bool wasLocked = IsProjectLocked();
    m_nProjectPasswordState = kPasswordNone;
    m_nPasswordFailures = 0;
    m_strProjectPassword = kUnsetProgramPassword;
    m_bProjectPasswordFlag = 1;
    m_nProjectPasswordLevel = 0;
    SetModified();
    BuildProjectTree();
    RefreshProgramBranch();
    ShowUnlockedProject(wasLocked);
}
