/*
 * Turns text ids and link results into the messages the user sees. Every string goes through
 * LoadLinkString; the two result mappings differ only in their id sets, one for transfers and
 * commands and one for Modbus. The longer messages are put together from these pieces: a failure
 * with its cause, and the reason a port did not open.
 */
#include "link/LinkTexts.h"

#include "link/PlcLink.h"
#include "program/ResourceTexts.h"

#include <cstdio>
#include <cstring>

std::string LoadLinkString(int32_t id) {
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

int32_t TransferResultTextId(int32_t result) {
    switch (result) {
    case kLinkCrcError: return kStrCrcError;
    case kLinkTimeout: return kStrTimeout;
    default: return kStrLinkError;
    }
}

// The cause is added for a timeout and a link error only. A CRC error leaves the failure text
// alone.
std::string FailureWithCause(int32_t failureTextId, int32_t result) {
    std::string text = LoadLinkString(failureTextId);
    if (result == kLinkTimeout || result == kLinkError) {
        text += "\n" + LoadLinkString(TransferResultTextId(result));
    }
    return text;
}

int32_t ModbusResultTextId(int32_t result) {
    switch (result) {
    case kLinkCrcError: return kStrModbusCrcError;
    case kLinkTimeout: return kStrTimeout;
    default: return kStrModbusLinkError;
    }
}

std::string DescribeOpenFailure(const platform::SerialOpenFailure& failure, const std::string& device) {
    using platform::SerialOpenError;
    int32_t reason = kStrPortOtherError;
    switch (failure.kind) {
    case SerialOpenError::Missing: reason = kStrPortMissing; break;
    case SerialOpenError::NotTerminal: reason = kStrPortNotTerminal; break;
    case SerialOpenError::Busy: reason = kStrPortBusy; break;
    case SerialOpenError::NoAccess: reason = kStrPortNoAccess; break;
    case SerialOpenError::BadFormat: reason = kStrPortBadFormat; break;
    case SerialOpenError::None:
    case SerialOpenError::Other: break;
    }
    // The reason texts name the device with %s; the access text also the
    // group that may use it.
    const std::string pattern = LoadLinkString(reason);
    // Used when the failure names no group.
    const std::string group = failure.strGroup.empty() ? std::string("dialout") : failure.strGroup;
    std::string text = pattern;
    // The marks are filled in order, device first, then group. A pattern with a single %s takes
    // the device, and the loop ends when no mark is left.
    for (const std::string* value : {&device, &group}) {
        const std::size_t mark = text.find("%s");
        if (mark == std::string::npos) {
            break;
        }
        text.replace(mark, 2, *value);
    }
    // These two kinds do not explain themselves, so the system's own error text is added in
    // brackets.
    if (failure.kind == SerialOpenError::Other || failure.kind == SerialOpenError::BadFormat) {
        text += " (";
        text += std::strerror(failure.nErrno);
        text += ")";
    }
    return LoadLinkString(kStrCannotOpenPort) + "\n" + text;
}
