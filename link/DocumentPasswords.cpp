// The document's side of the PLC password: the state reads and the unlock
// step for its transfers, and the PLC menu's set, unlock and delete
// commands.

#include "app/MainFrameState.h"
#include "app/UserPrompts.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"

namespace {

// The menu commands share one path: BeginPasswordCommand takes the link and reads the protection
// state, a prompt asks for the password, and SendPasswordOrShow sends it with a code that says
// what it is for. TakeConnectedLink must run first, as it sets the m_pLink that the sending uses.
// m_bPlcUnlocked records whether the PLC's password has been passed. On the JQX line, set and
// delete leave the new password and level in the frame state instead of sending them.
bool IsJqxLine() {
    const CMainFrameState* frame = GetMainFrameState();
    return frame != nullptr && frame->m_bJQXModel.load() != 0;
}

// Null without a frame, and callers must also expect the frame to have no prompts.
IUserPrompts* Prompts() {
    const CMainFrameState* frame = GetMainFrameState();
    return frame != nullptr ? frame->FramePrompts() : nullptr;
}

// Does not check the frame, so call it only once a link is at hand; a link is obtained only
// through an existing frame.
uint8_t Station() { return GetMainFrameState()->StationByte(); }

} // namespace

// Fetches the link afresh on each call, so m_pLink follows a disconnect or reconnect. On null the
// status text is already set.
CPlcLink* CQY700Doc::TakeConnectedLink() {
    const CMainFrameState* frame = GetMainFrameState();
    m_pLink = frame != nullptr ? frame->ConnectedLink() : nullptr;
    if (m_pLink == nullptr) {
        m_strLinkStatus = LoadLinkString(kStrNotConnected);
    }
    return m_pLink;
}

bool CQY700Doc::OnUpdatePlcPassword() {
    const CMainFrameState* frame = GetMainFrameState();
    return frame != nullptr && frame->m_bConnected != 0;
}

// Without a link the result is -1, since callers take a negative state as a failure.
int32_t CQY700Doc::ReadPasswordState() {
    CPlcLink* link = TakeConnectedLink();
    return link != nullptr ? ReadPlcPasswordState(*link, Station(), m_strLinkStatus) : -1;
}

int32_t CQY700Doc::ReadPasswordLevel() {
    CPlcLink* link = TakeConnectedLink();
    return link != nullptr ? ReadPlcPasswordLevel(*link, Station(), m_strLinkStatus) : 0;
}

int32_t CQY700Doc::UnlockPlc(UnlockRule rule, int32_t cancelTextId, bool keepPassword) {
    CMainFrameState* frame = GetMainFrameState();
    if (TakeConnectedLink() == nullptr) {
        return 0;
    }
    // The frame needs no check of its own: TakeConnectedLink returns a link only when the frame
    // exists.
    return UnlockPlcOnLink(*frame, rule, m_bPlcUnlocked, cancelTextId, m_strLinkStatus, keepPassword);
}

// The code decides what the password does: kPasswordUnlock, kPasswordRemove, or a level from 1 to
// 3 that sets it. A failure has already been shown when this returns false, so callers just stop.
bool CQY700Doc::SendPasswordOrShow(const std::string& password, uint16_t code, int32_t refusedTextId) {
    if (m_pLink != nullptr && SendPlcPassword(*m_pLink, Station(), password, code, refusedTextId, m_strLinkStatus)) {
        return true;
    }
    ShowMessage(m_strLinkStatus);
    return false;
}

// A negative result means the command is over and its message has been shown.
int32_t CQY700Doc::BeginPasswordCommand() {
    if (TakeConnectedLink() == nullptr) {
        ShowMessage(m_strLinkStatus);
        return -1;
    }
    const int32_t state = ReadPasswordState();
    if (state < 0) {
        ShowMessage(LoadLinkString(kStrReadPasswordStateFailed));
    }
    return state;
}

void CQY700Doc::OnPlcPasswordSet() {
    const int32_t state = BeginPasswordCommand();
    IUserPrompts* prompts = Prompts();
    if (state < 0 || prompts == nullptr) {
        return;
    }
    // The dialogs refuse a password of the wrong form and a second entry
    // that differs before anything is sent.
    const PasswordContext context{true, IsJqxLine()};
    std::string password;
    int32_t level = 0;
    // A protected PLC must accept the old password before the new one is sent or stored.
    if (IsProtectedState(state)) {
        const std::optional<ChangedPasswordAnswer> change = prompts->AskChangePlcPassword(context);
        if (!change || !SendPasswordOrShow(change->strOld, kPasswordUnlock, kStrWrongPassword)) {
            return;
        }
        m_bPlcUnlocked = 1;
        password = change->strNew;
        level = change->nLevel;
    } else {
        const std::optional<NewPasswordAnswer> set = prompts->AskSetPlcPassword(context);
        if (!set) {
            return;
        }
        password = set->strNew;
        level = set->nLevel;
    }
    // The dialog's levels 0 to 2 become 1 to 3 below, which keeps them apart from the 0 that the
    // delete command stores.
    if (level < 0 || level > 2) {
        return;
    }
    if (IsJqxLine()) {
        // The JQX line takes its password with the next program write.
        CMainFrameState* frame = GetMainFrameState();
        frame->m_strPlcPassword = password;
        frame->m_nPlcPasswordLevel = level + 1;
        return;
    }
    if (SendPasswordOrShow(password, static_cast<uint16_t>(level + 1), kStrSetPasswordFailed)) {
        // A new password is now in force, so the earlier unlock no longer counts.
        m_bPlcUnlocked = 0;
    }
}

void CQY700Doc::OnPlcPasswordUnlock() {
    const int32_t state = BeginPasswordCommand();
    // An unprotected PLC ends the command without a prompt or message.
    if (state < 0 || !IsProtectedState(state) || Prompts() == nullptr) {
        return;
    }
    const std::optional<std::string> password = Prompts()->AskPassword();
    if (password && SendPasswordOrShow(*password, kPasswordUnlock, kStrWrongPassword)) {
        m_bPlcUnlocked = 1;
    }
}

void CQY700Doc::OnPlcPasswordDelete() {
    const int32_t state = BeginPasswordCommand();
    if (state < 0) {
        return;
    }
    // With no password to delete, the PLC just counts as unlocked.
    if (!IsProtectedState(state)) {
        m_bPlcUnlocked = 1;
        return;
    }
    // Missing prompts are treated like a cancelled dialog.
    const std::optional<std::string> password = Prompts() != nullptr ? Prompts()->AskPassword() : std::nullopt;
    // The password is checked by unlocking with it first; nothing is removed if the PLC refuses
    // it.
    if (!password || !SendPasswordOrShow(*password, kPasswordUnlock, kStrDeletePasswordFailed)) {
        return;
    }
    m_bPlcUnlocked = 1;
    if (IsJqxLine()) {
        CMainFrameState* frame = GetMainFrameState();
        // The cleared password and level 0 wait in the frame state, and the message says that the
        // deletion follows with the write.
        frame->m_strPlcPassword = kClearedPlcPassword;
        frame->m_nPlcPasswordLevel = 0;
        ShowMessage(LoadLinkString(kStrPasswordDeletedAfterWrite));
        return;
    }
    // The result can be dropped: a failure shows its own message, and the PLC stays marked as
    // unlocked either way.
    SendPasswordOrShow(kClearedPlcPassword, kPasswordRemove, kStrDeletePasswordFailed);
}
