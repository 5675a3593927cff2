#pragma once
// The link's numbered texts, and the texts of its results.

#include "platform/SerialPort.h"

#include <cstdint>
#include <string>

enum LinkStringId : int32_t {
    kStrModbusCrcError = 61456,
    kStrModbusLinkError = 61458,
    kStrTimeout = 61459,
    kStrReadCoilsFailed = 61460,
    kStrReadRegistersFailed = 61461,
    kStrWriteCoilFailed = 61464,
    kStrWriteRegisterFailed = 61468,
    kStrWriteRegistersFailed = 61470,
    kStrNotConnected = 61486,
    kStrCrcError = 61488,
    kStrLinkError = 61489,
    kStrCannotOpenPort = 61503,
    kStrReadPasswordStateFailed = 62722,
    kStrSetPasswordFailed = 62726,
    kStrWrongPassword = 62727,
    kStrDeletePasswordFailed = 62728,
    kStrWriteFailed = 62729,
    kStrReadFailed = 62730,
    kStrPasswordDeletedAfterWrite = 62779,
    // Why a port did not open.
    kStrPortMissing = 63700,
    kStrPortNotTerminal = 63701,
    kStrPortBusy = 63702,
    kStrPortNoAccess = 63703,
    kStrPortBadFormat = 63704,
    kStrPortOtherError = 63705,
};

// The string resource (code-page bytes); empty without a resource module.
std::string LoadLinkString(int32_t id);

// The text of a failed transaction: 61488, 61459 or 61489 for the
// transfers and commands, 61456, 61459 or 61458 for the Modbus object.
int32_t TransferResultTextId(int32_t result);
int32_t ModbusResultTextId(int32_t result);
// A command's failure text; when the line itself failed (no reply in
// time, a port that hung up) its text follows on a line of its own.
std::string FailureWithCause(int32_t failureTextId, int32_t result);

// "无法打开串口!" with the reason, the device and what to do about it.
std::string DescribeOpenFailure(const platform::SerialOpenFailure& failure, const std::string& device);
