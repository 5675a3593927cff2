#pragma once
// The PLC's password state and when an operation must unlock it first.

#include <cstdint>

// Which levels of protection an operation needs the password for.
enum class UnlockRule {
    AnyLevel,     // transfers, compare, memory dump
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
