/*
 * Works out whether an operation must send the PLC a password, and carries out the exchanges this
 * takes. UnlockPlcOnLink joins the steps: it reads the state word, has NeedsPlcPassword judge it
 * against the rule, asks the user and sends the answer. The unlocked flag is the caller's; it is
 * read before the prompt and set after the PLC has accepted the password.
 */
#include "link/PlcPassword.h"

#include "app/MainFrameState.h"
#include "app/UserPrompts.h"
#include "link/LinkTexts.h"
#include "link/PlcFrames.h"
#include "link/PlcLink.h"
#include "link/TransferSteps.h"

namespace {

constexpr std::size_t kPasswordReplyLength = 8;

bool RuleCoversLevel(UnlockRule rule, int32_t level) {
    switch (rule) {
    case UnlockRule::AnyLevel: return level >= 1 && level <= 3;
    case UnlockRule::Level1: return level == 1;
    case UnlockRule::Levels1And3: return level == 1 || level == 3;
    }
    return false;
}

} // namespace

bool IsProtectedState(int32_t state) { return (state >= 1 && state <= 3) || (state >= 0x401 && state <= 0x403); }

// The range of the low byte is left to RuleCoversLevel. State 0x402 has high byte 4 and level 2,
// so AnyLevel asks for the password while Level1 does not; a negative state matches neither
// branch.
bool NeedsPlcPassword(int32_t state, UnlockRule rule, bool unlocked) {
    if (state >= 1 && state <= 3) {
        return RuleCoversLevel(rule, state);
    }
    return (state >> 8) == 4 && !unlocked && RuleCoversLevel(rule, state & 0xFF);
}

int32_t ReadPlcPasswordState(CPlcLink& link, uint8_t station, std::string& status) {
    std::string failure;
    const std::optional<uint16_t> state = ReadSystemWord(link, station, kWordPasswordState, failure);
    if (!state) {
        status = failure.empty() ? LoadLinkString(kStrReadPasswordStateFailed) : failure;
        // The word is unsigned 16-bit, so -1 cannot collide with a state that was read.
        return -1;
    }
    return *state;
}

int32_t ReadPlcPasswordLevel(CPlcLink& link, uint8_t station, std::string& status) {
    // The return value alone does not tell a failed read from a level word of 0.
    return ReadSystemWord(link, station, kWordPasswordLevel, status).value_or(0);
}

bool SendPlcPassword(CPlcLink& link, uint8_t station, const std::string& password, uint16_t code,
                     int32_t refusedTextId, std::string& status) {
    const PlcFrame frame = BuildPasswordFrame(station, password, code);
    if (frame.empty()) {
        status = LoadLinkString(refusedTextId);
        return false;
    }
    uint8_t reply[CPlcLink::kReplyBufferSize] = {};
    int32_t result = link.CommandSend(frame, reply, kPasswordReplyLength);
    // A refusal is an answer, not a fault of the line.
    if (result == kLinkCrcError && CPlcLink::IsExceptionReply(reply, kPasswordReplyLength)) {
        // In RTU a refusal comes back as a failed check; treating it as a good exchange lets the
        // function test below report refusedTextId instead of a line error.
        result = kLinkOk;
    }
    if (result != kLinkOk) {
        status = LoadLinkString(TransferResultTextId(result));
        return false;
    }
    if (ReplyFunction(reply, kPasswordReplyLength) != kFnCommand) {
        status = LoadLinkString(refusedTextId);
        return false;
    }
    return true;
}

int32_t UnlockPlcOnLink(CMainFrameState& frame, UnlockRule rule, int32_t& unlocked, int32_t cancelTextId,
                        std::string& status, bool keepPassword) {
    CPlcLink* link = frame.ConnectedLink();
    if (link == nullptr) {
        status = LoadLinkString(kStrNotConnected);
        return 0;
    }
    const int32_t state = ReadPlcPasswordState(*link, frame.StationByte(), status);
    if (state < 0) {
        // Replaces the more detailed text ReadPlcPasswordState may have left.
        status = LoadLinkString(kStrReadPasswordStateFailed);
        return 0;
    }
    if (!NeedsPlcPassword(state, rule, unlocked != 0)) {
        return 1;
    }
    IUserPrompts* prompts = frame.FramePrompts();
    // A frame without prompts ends the same way as a cancelled dialog.
    const std::optional<std::string> password = prompts != nullptr ? prompts->AskPassword() : std::nullopt;
    if (!password) {
        status = LoadLinkString(cancelTextId);
        return 0;
    }
    if (!SendPlcPassword(*link, frame.StationByte(), *password, kPasswordUnlock, kStrWrongPassword, status)) {
        return 0;
    }
    unlocked = 1;
    if (keepPassword) {
        frame.m_strPlcPassword = *password;
        // The mask gives the level in both forms: 2 and 0x402 both yield 2.
        frame.m_nPlcPasswordLevel = state & 3;
    }
    return 1;
}
