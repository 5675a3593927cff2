#pragma once
// A frame linked to the fake PLC as after a connect: the link opened on the
// fake's pseudo-terminal at the fake's format, and the frame connected.

#include "app/MainFrameState.h"
#include "link/PlcLink.h"
#include "tests/support/FakePlc.h"

#include <gtest/gtest.h>

#include <memory>

inline testing::AssertionResult ConnectToFakePlc(CMainFrameState& frame, const FakePlc& plc, int timeoutMs)
{
    frame.m_pLink = std::make_unique<CPlcLink>(&frame);
    if (!frame.m_pLink->InitComm(plc.DevicePath(), plc.Format(), timeoutMs, CPlcLink::kBufferSize,
                                 CPlcLink::kBufferSize))
        return testing::AssertionFailure() << "the link does not open " << plc.DevicePath();
    frame.m_bConnected = 1;
    return testing::AssertionSuccess();
}
