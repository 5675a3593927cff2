#pragma once
// What the ladder model shows the user: a refused edit and the notices of a
// body that could not be written whole. The window layer puts up message
// boxes; without a receiver (tests, quiet saves) nothing is shown.

#include <cstdint>
#include <string>

class ILadderMessages {
public:
    virtual ~ILadderMessages() = default;
    // The ladder message text of the code, with the stop icon.
    virtual void ShowLadderMessage(int32_t code) = 0;
    // A plain notice with one OK button ("ERROR1", "ERROR2").
    virtual void ShowNotice(const std::string& text) = 0;
};

// The process-wide receiver; null shows nothing.
ILadderMessages* GetLadderMessages();
void SetLadderMessages(ILadderMessages* messages);

// The refusal of an edit at a place where an element or the rail is in the
// way (more codes follow with the element placements).
inline constexpr int32_t kLadderMessageRefused = 31;

// Shorthands that do nothing without a receiver.
void ShowLadderMessage(int32_t code);
void ShowLadderNotice(const std::string& text);
