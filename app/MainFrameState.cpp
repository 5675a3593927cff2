#include "app/MainFrameState.h"

namespace {
CMainFrameState* g_mainFrameState = nullptr;
}

CMainFrameState* GetMainFrameState() { return g_mainFrameState; }

void SetMainFrameState(CMainFrameState* state) { g_mainFrameState = state; }
