#pragma once
// A frame linked to the fake PLC as after a connect: the link opened on the
// fake's pseudo-terminal at the fake's format, and the frame connected; and
// the frame taken off it again.

#include "app/MainFrameCore.h"
#include "link/PlcLink.h"
#include "tests/support/FakePlc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

inline testing::AssertionResult ConnectToFakePlc(CMainFrameState& frame, const FakePlc& plc, int timeoutMs)
{
    frame.m_pLink = std::make_unique<CPlcLink>(&frame);
    if (!frame.m_pLink->InitComm(plc.DevicePath(), plc.Format(), timeoutMs, CPlcLink::kBufferSize,
                                 CPlcLink::kBufferSize))
        return testing::AssertionFailure() << "the link does not open " << plc.DevicePath();
    frame.m_bConnected = 1;
    return testing::AssertionSuccess();
}

// Monitoring off, its worker gone and the link closed.
inline void DisconnectFromFakePlc(CMainFrameCore& frame)
{
    frame.SetMonitoring(false);
    frame.StopMonitorWorker();
    frame.m_pLink.reset();
    frame.m_bConnected = 0;
}

// Until the pass in the frame's worker slot has ended.
inline testing::AssertionResult WaitForIdleWorker(CMainFrameCore& frame)
{
    for (int i = 0; i < 5000 && frame.m_worker.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (frame.m_worker.IsRunning())
        return testing::AssertionFailure() << "the worker's pass has not ended";
    return testing::AssertionSuccess();
}
