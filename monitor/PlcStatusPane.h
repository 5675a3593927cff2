#pragma once
// What status pane 5 shows of the PLC state the last pass (or scan) read,
// and the element-set command's check before it writes.

#include <cstdint>
#include <string>

class CMainFrameState;

enum PlcStatusStringId : int32_t {
    kStrPlcStatusUnknown = 62823,
    kStrPlcStatusError = 62824,
    kStrPlcStatusWarning = 62825,
    kStrPlcStatusNormal = 62826,
};

// The pane's text by state: 0 normal, 1 error, 2 warning, other "PLC状态:".
int32_t PlcStatusTextId(int32_t state);
// The tip over the pane: the text of the error step, empty while normal.
std::string PlcStatusTip(const CMainFrameState& frame);

// Before the element set dialog writes to the PLC: its password when it is
// locked at level 1 or 3 (0x401 and 0x403 until this project unlocked it).
// 1 to open the dialog; 0 after the reason was shown (nothing for Cancel).
int32_t CheckElementSetPassword(CMainFrameState& frame);
