#pragma once
// The progress of a long transfer as the transfers report it: the frame's
// progress window, placed at the frame's left edge plus a third of its width
// and its bottom edge minus a fifth of its height, shown with the focus.
// Texts are string ids. Tests record the calls.

#include <cstdint>

class ITransferProgress {
public:
    virtual ~ITransferProgress() = default;

    // Shows the window with the range 0 to maximum, the text and position 0.
    virtual void Begin(int32_t maximum, int32_t textId) = 0;
    virtual void SetRange(int32_t maximum) = 0;
    virtual void SetText(int32_t textId) = 0;
    // Sets the position and repaints at once: a transfer pumps no events.
    virtual void SetPosition(int32_t position) = 0;
    virtual void End() = 0;
};
