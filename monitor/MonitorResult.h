#pragma once
// One value of a monitored element or expression, as a poll pass or a
// simulator scan hands it to the editors: the request text it answers,
// whole, and the value. Results cross threads as owned vectors.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MonitorResult {
    std::string name;  // the request text ("X000", "#D100", ";T5")
    int32_t value = 0;

    bool operator==(const MonitorResult&) const = default;
};

// Where a worker thread hands its results: the frame turns the call into a
// queued one on the window's thread and relays the vector to the active
// editor. Unset, results are dropped.
using MonitorResultSink = std::function<void(std::vector<MonitorResult>)>;
