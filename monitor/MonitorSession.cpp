/*
 * Decides whether monitoring or an element write may start, and finds places in sorted request
 * lists. CheckMonitorStart first reads the PLC's model and compares it with the project's; a match
 * leads on to the password step, which both password checks share through UnlockForMonitoring.
 * Failures are shown through the frame on the way, so callers get just 0 or 1.
 */
#include "monitor/MonitorSession.h"
#include "monitor/MonitorUnlock.h"
#include "monitor/PlcStatusPane.h"

#include "app/MainFrameState.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/PlcFrames.h"
#include "link/PlcPassword.h"
#include "program/TextHelpers.h"

#include <algorithm>

namespace {

// The PLC's model code, or the text of why it could not be read.
int32_t ReadPlcModel(CMainFrameState& frame, int32_t& model)
{
    CPlcLink* link = frame.ConnectedLink();
    if (link == nullptr) {
        return kStrNotConnected;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    // The seven bytes are station, function, byte count, two data bytes and the CRC. A refusal is
    // five bytes long, so it comes back as a CRC error and is told apart by IsExceptionReply.
    const int32_t result = link->CommandSend(BuildReadRegistersFrame(frame.StationByte(), kRegModel, 1), reply, 7);
    if (result == kLinkCrcError && CPlcLink::IsExceptionReply(reply, 5)) {
        return kMsgReadPlcModelFailed;
    }
    if (result != kLinkOk) {
        return TransferResultTextId(result);
    }
    if (ReplyFunction(reply, 7) != kFnReadRegisters) {
        return kMsgReadPlcModelFailed;
    }
    // The high byte comes first: 0x12 and 0x34 give 0x1234.
    model = reply[3] << 8 | reply[4];
    return 0;
}

} // namespace

int32_t CheckMonitorStart(CMainFrameState& frame)
{
    int32_t model = 0;
    if (const int32_t failure = ReadPlcModel(frame, model); failure != 0) {
        frame.ShowLinkError(LoadLinkString(failure));
        return 0;
    }
    const bool projectJqx = IsJQXModelCode(static_cast<uint32_t>(frame.m_nModelCode)) != 0;
    // Just the answers of IsJQXModelCode are compared, so two different codes on the same side
    // pass.
    if (projectJqx != (IsJQXModelCode(static_cast<uint32_t>(model)) != 0)) {
        frame.ShowLinkError(LoadLinkString(kMsgPlcModelMismatch));
        return 0;
    }
    return CheckMonitorPassword(frame);
}

namespace {

int32_t UnlockForMonitoring(CMainFrameState& frame, UnlockRule rule)
{
    // Without a project the unlock is not recorded: every start asks.
    int32_t unlockedHere = 0;
    int32_t& unlocked = frame.m_pDoc != nullptr ? frame.m_pDoc->m_bPlcUnlocked : unlockedHere;
    std::string status;
    if (UnlockPlcOnLink(frame, rule, unlocked, 0, status) == 0) {
        if (!status.empty()) {
            frame.ShowLinkError(status);
        }
        return 0;
    }
    return 1;
}

} // namespace

int CheckMonitorPassword(CMainFrameState& frame) { return UnlockForMonitoring(frame, UnlockRule::Level1); }

int32_t CheckElementSetPassword(CMainFrameState& frame)
{
    // The simulator needs no PLC password, so the link is not touched.
    return frame.IsSimulating() ? 1 : UnlockForMonitoring(frame, UnlockRule::Levels1And3);
}

int32_t PlcStatusTextId(int32_t state)
{
    switch (state) {
    case 0: return kStrPlcStatusNormal;
    case 1: return kStrPlcStatusError;
    case 2: return kStrPlcStatusWarning;
    default: return kStrPlcStatusUnknown;
    }
}

std::string PlcStatusTip(const CMainFrameState& frame)
{
    return frame.m_nPlcErrorState.load() == 0 ? std::string() : frame.FindErrorText(frame.m_nPlcErrorCode.load());
}

int32_t FindSortedPosition(const std::vector<std::string>& list, const std::string& text)
{
    const auto found = std::lower_bound(list.begin(), list.end(), text);
    if (found != list.end() && *found == text) {
        return -1;
    }
    // In byte order D11 goes to index 2 of D0, D10, D2, since digits compare as characters and not
    // as numbers.
    return static_cast<int32_t>(found - list.begin());
}

void InsertSortedUnique(std::vector<std::string>& list, const std::string& text)
{
    if (const int32_t position = FindSortedPosition(list, text); position >= 0) {
        list.insert(list.begin() + position, text);
    }
}
