#pragma once
// Keys typed faster than a dialog opens. A letter that opens a modal
// dialog makes the window behind it blocked at once, but the desktop gives
// the dialog the keyboard a little later; the keys typed in between reach
// the blocked window, which drops them. They are held here instead and go
// to the dialog, in the order typed, once it has the keyboard.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CTypeAhead {
public:
    // A key event of the display server as it came, byte for byte.
    using RawKey = std::array<uint8_t, 32>;
    // More than a fast typist types while a dialog opens; past it the
    // keys go on to be dropped, as they were.
    static constexpr std::size_t kMostHeld = 256;

    // One key event on its way to a window: `sentAgain` when it is one of
    // the keys this queue sent again, `blocked` when the window it would
    // reach is blocked by a modal dialog that lacks the keyboard. True: the
    // event is held, and must not go on.
    bool Hold(const RawKey& key, bool sentAgain, bool blocked);

    // The held keys, oldest first, for the window that now has the
    // keyboard; the queue waits for them to come back before it lets a
    // newer key pass, so none overtakes them.
    std::vector<RawKey> TakeHeld();
    bool HasHeld() const { return !m_held.empty(); }

private:
    std::vector<RawKey> m_held;
    std::size_t m_nOnTheWay = 0;
};
