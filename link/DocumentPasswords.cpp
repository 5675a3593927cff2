// The PLC password: its state, the unlock step every protected operation
// runs first, and the PLC menu's set, unlock and delete commands.

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "link/LinkPrompts.h"
#include "link/LinkTexts.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"

namespace {

constexpr std::size_t kPasswordReplyLength = 8;
constexpr std::size_t kWordReplyLength = 7;

ILinkPrompts* LinkPrompts() {
    const CMainFrameState* frame = GetMainFrameState();
    return frame != nullptr ? frame->m_pLinkPrompts : nullptr;
}

std::optional<std::string> AskEnterPassword() {
    ILinkPrompts* prompts = LinkPrompts();
    return prompts != nullptr ? prompts->AskEnterPassword() : std::nullopt;
}

bool IsJqxLine() {
    const CMainFrameState* frame = GetMainFrameState();
    return frame != nullptr && frame->m_bJQXModel.load() != 0;
}

} // namespace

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

int32_t CQY700Doc::ReadPasswordState() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr) {
        return -1;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result = link->CommandSend(
        BuildReadSystemFrame(GetMainFrameState()->StationByte(), kWordPasswordState, 1), reply, kWordReplyLength);
    if (result != kLinkOk) {
        m_strLinkStatus = LoadLinkString(TransferResultTextId(result));
        return -1;
    }
    if (ReplyFunction(reply, kWordReplyLength) != kFnReadSystem) {
        m_strLinkStatus = LoadLinkString(kStrReadPasswordStateFailed);
        return -1;
    }
    return ReplyWord(reply, 0);
}

int32_t CQY700Doc::ReadPasswordLevel() {
    CPlcLink* link = TakeConnectedLink();
    if (link == nullptr) {
        return 0;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    const int32_t result = link->CommandSend(
        BuildReadSystemFrame(GetMainFrameState()->StationByte(), kWordPasswordLevel, 1), reply, kWordReplyLength);
    if (result != kLinkOk) {
        m_strLinkStatus = LoadLinkString(TransferResultTextId(result));
        return 0;
    }
    return ReplyFunction(reply, kWordReplyLength) == kFnReadSystem ? ReplyWord(reply, 0) : 0;
}

bool CQY700Doc::SendPlcPassword(const std::string& password, uint16_t code, int32_t refusedTextId, bool show) {
    // A text that is no password is refused before anything is sent.
    const PlcFrame frame = BuildPasswordFrame(GetMainFrameState()->StationByte(), password, code);
    int32_t result = kLinkError;
    bool accepted = false;
    if (m_pLink != nullptr && !frame.empty()) {
        uint8_t reply[CPlcLink::kReplyBufferSize] = {};
        result = m_pLink->CommandSend(frame, reply, kPasswordReplyLength);
        // A refusal is an answer, not a fault of the line.
        if (result == kLinkCrcError && CPlcLink::IsExceptionReply(reply, kPasswordReplyLength)) {
            result = kLinkOk;
        }
        accepted = result == kLinkOk && ReplyFunction(reply, kPasswordReplyLength) == kFnCommand;
    } else if (m_pLink != nullptr) {
        result = kLinkOk;
    }
    if (accepted) {
        return true;
    }
    m_strLinkStatus = LoadLinkString(result != kLinkOk ? TransferResultTextId(result) : refusedTextId);
    if (show) {
        ShowMessage(m_strLinkStatus);
    }
    return false;
}

int32_t CQY700Doc::UnlockPlc(UnlockRule rule, int32_t cancelTextId) {
    const int32_t state = ReadPasswordState();
    if (state < 0) {
        if (m_pLink != nullptr) {
            m_strLinkStatus = LoadLinkString(kStrReadPasswordStateFailed);
        }
        return 0;
    }
    if (!NeedsPlcPassword(state, rule, m_bPlcUnlocked != 0)) {
        return 1;
    }
    const std::optional<std::string> password = AskEnterPassword();
    if (!password) {
        m_strLinkStatus = LoadLinkString(cancelTextId);
        return 0;
    }
    if (!SendPlcPassword(*password, kPasswordUnlock, kStrWrongPassword, false)) {
        return 0;
    }
    m_bPlcUnlocked = 1;
    return 1;
}

// --- The commands -----------------------------------------------------------------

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
    ILinkPrompts* prompts = LinkPrompts();
    if (state < 0 || prompts == nullptr) {
        return;
    }
    PlcPasswordChoice choice;
    if (IsProtectedState(state)) {
        const std::optional<PlcPasswordChange> change = prompts->AskChangePassword();
        if (!change || !SendPlcPassword(change->strOldPassword, kPasswordUnlock, kStrWrongPassword, true)) {
            return;
        }
        m_bPlcUnlocked = 1;
        choice = {change->strNewPassword, change->nLevel};
    } else {
        const std::optional<PlcPasswordChoice> set = prompts->AskSetPassword();
        if (!set) {
            return;
        }
        choice = *set;
    }
    if (IsJqxLine()) {
        // The JQX line takes its password with the next program write.
        CMainFrameState* frame = GetMainFrameState();
        frame->m_strPlcPassword = choice.strPassword;
        frame->m_nPlcPasswordLevel = choice.nLevel + 1;
        return;
    }
    if (SendPlcPassword(choice.strPassword, static_cast<uint16_t>(choice.nLevel + 1), kStrSetPasswordFailed, true)) {
        m_bPlcUnlocked = 0;
    }
}

void CQY700Doc::OnPlcPasswordUnlock() {
    const int32_t state = BeginPasswordCommand();
    if (state < 0 || !IsProtectedState(state)) {
        return;
    }
    const std::optional<std::string> password = AskEnterPassword();
    if (password && SendPlcPassword(*password, kPasswordUnlock, kStrWrongPassword, true)) {
        m_bPlcUnlocked = 1;
    }
}

void CQY700Doc::OnPlcPasswordDelete() {
    const int32_t state = BeginPasswordCommand();
    if (state < 0) {
        return;
    }
    if (!IsProtectedState(state)) {
        m_bPlcUnlocked = 1;
        return;
    }
    const std::optional<std::string> password = AskEnterPassword();
    if (!password || !SendPlcPassword(*password, kPasswordUnlock, kStrDeletePasswordFailed, true)) {
        return;
    }
    m_bPlcUnlocked = 1;
    if (IsJqxLine()) {
        CMainFrameState* frame = GetMainFrameState();
        frame->m_strPlcPassword = kClearedPlcPassword;
        frame->m_nPlcPasswordLevel = 0;
        ShowMessage(LoadLinkString(kStrPasswordDeletedAfterWrite));
        return;
    }
    SendPlcPassword(kClearedPlcPassword, kPasswordRemove, kStrDeletePasswordFailed, true);
}
