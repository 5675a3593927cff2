#pragma once
// What starting and running online monitoring takes beside the worker:
// the PLC checks an editor makes before it starts, the editor that
// monitors, and the sorted request lists the editors build.

#include "monitor/MonitorResult.h"

#include <cstdint>
#include <string>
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
    // The simulator was switched on or off: the live marks show or go.
    virtual void OnSimulationChanged() = 0;
};

// Where a request text goes in a list sorted in byte order: the index of
// the first entry not before it, or -1 when the list holds it already.
int32_t FindSortedPosition(const std::vector<std::string>& list, const std::string& text);
// Puts the text into the sorted list once.
void InsertSortedUnique(std::vector<std::string>& list, const std::string& text);
