#pragma once
// The PLC's password before a monitoring read: asked for when the PLC is
// locked at level 1 (state 1, or 0x401 until this project unlocked it).

class CMainFrameState;

// 1 to go on; 0 after the reason was shown (nothing for a cancelled
// password). The typed password is not kept.
int CheckMonitorPassword(CMainFrameState& frame);
