#pragma once
// The PLC's password: its state, when an operation must unlock it first,
// and the exchanges that read the state and send a password.

#include <cstdint>
#include <string>

class CMainFrameState;
class CPlcLink;

// Which levels of protection an operation needs the password for.
enum class UnlockRule {
    AnyLevel,     // transfers, compare, memory dump, the memory-pack copy
    Level1,       // online monitoring, reading the document table
    Levels1And3,  // writing the document table
};

// A state of 1 to 3 or 0x401 to 0x403: the PLC holds a password whose
// level is the low byte.
bool IsProtectedState(int32_t state);

// Whether the operation must send the password first. States 1 to 3 always
// need it when the rule names their level; states with the high byte 4 only
// until this project unlocked the PLC.
bool NeedsPlcPassword(int32_t state, UnlockRule rule, bool unlocked);

// Each leaves the text of its failure in `status`. The state (word 0xF0EA),
// or -1.
int32_t ReadPlcPasswordState(CPlcLink& link, uint8_t station, std::string& status);
// The level word (0xF0EB), 0 when it cannot be read.
int32_t ReadPlcPasswordLevel(CPlcLink& link, uint8_t station, std::string& status);
// Sends a password frame: true when the PLC took it; a refusal leaves
// refusedTextId's text. A text that is not 8 hexadecimal digits is refused
// before anything is sent.
bool SendPlcPassword(CPlcLink& link, uint8_t station, const std::string& password, uint16_t code,
                     int32_t refusedTextId, std::string& status);
// The unlock step on the frame's link before an operation: asks for the
// password (the shell's enter-password dialog) when the rule needs it.
// 1 to go on, with `unlocked` set after a good unlock; 0 when the
// operation must end (cancelTextId's text when the dialog was cancelled).
// With keepPassword, an entered password and the state's two low bits
// become the frame's PLC password pair.
int32_t UnlockPlcOnLink(CMainFrameState& frame, UnlockRule rule, int32_t& unlocked, int32_t cancelTextId,
                        std::string& status, bool keepPassword = false);
