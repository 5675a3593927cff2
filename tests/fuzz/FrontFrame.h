#pragma once
// The frame of one input: the one the program's code finds in front while
// it lives, made once the run's own user folder (PrivateUserFolder) is in
// place, so that what it reads and writes stays there.

#include "tests/support/RecordingFrame.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

namespace detail {
struct InPrivateUserFolder {
    InPrivateUserFolder() { PrivateUserFolder(); }
};
} // namespace detail

class FrontFrame : private detail::InPrivateUserFolder {
public:
    FrontFrame() { SetMainFrameState(&frame); }
    ~FrontFrame() { SetMainFrameState(nullptr); }
    FrontFrame(const FrontFrame&) = delete;
    FrontFrame& operator=(const FrontFrame&) = delete;

    RecordingFrameCore frame;
};

} // namespace fuzz
