#pragma once
// What starting and running online monitoring takes beside the worker:
// the PLC checks an editor makes before it starts, the thread of one poll
// pass at a time, and the editor that monitors.

#include "monitor/MonitorResult.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class CMainFrameState;

enum MonitorStartStringId : int32_t {
    kMsgReadPlcModelFailed = 62731,
    kMsgPlcModelMismatch = 62733,
};

// The PLC's model line must be the project's, and its password, when the
// monitoring level is protected, must be given. 1 to start; 0 after the
// reason was shown (nothing for a cancelled password).
int32_t CheckMonitorStart(CMainFrameState& frame);

// An editor that monitors: the frame asks the current one for its visible
// elements before each pass, hands it each pass's values and switches it.
class IMonitorClient {
public:
    virtual ~IMonitorClient() = default;
    // Starts monitoring when off, stops it when on.
    virtual void OnMonitorStart() = 0;
    virtual void UpdateMonitorElements() = 0;
    virtual void OnMonitorValues(const std::vector<MonitorResult>& values) = 0;
};

// One pass at a time on a thread of its own; a finished pass is joined
// before the next one starts, a running one when stopped.
class CPassThread {
public:
    CPassThread() = default;
    ~CPassThread() { Join(); }
    CPassThread(const CPassThread&) = delete;
    CPassThread& operator=(const CPassThread&) = delete;

    bool IsRunning() const { return m_thread.joinable() && !m_bDone.load(); }
    // False, starting nothing, while the previous pass runs.
    bool Start(std::function<void()> pass);
    void Join();

private:
    std::thread m_thread;
    std::atomic<bool> m_bDone{true};
};
