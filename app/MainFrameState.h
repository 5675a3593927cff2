#pragma once
// The state every part of Vantor shares through the main frame, without the
// window: flags, the open document, the link, and the statement helpers.
// The Qt main frame derives from it; tests make their own.

class CMainFrameState {
public:
    CMainFrameState() = default;
    virtual ~CMainFrameState() = default;
    CMainFrameState(const CMainFrameState&) = delete;
    CMainFrameState& operator=(const CMainFrameState&) = delete;
};

// The process-wide main frame state, set at start-up (and by tests); null
// when there is none.
CMainFrameState* GetMainFrameState();
void SetMainFrameState(CMainFrameState* state);
