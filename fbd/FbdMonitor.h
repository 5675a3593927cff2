#pragma once
// The FBD view's side of online monitoring: the frame's client, the request
// lists built from the operands every block of the unit uses, and the
// elements a monitoring double click offers to the element setting.

#include "monitor/MonitorSession.h"

#include <cstdint>
#include <string>
#include <vector>

class CFBDBlock;
class CFBDNetwork;
class CFBDViewCore;
struct OperandUsage;

class CFBDMonitorClient : public IMonitorClient {
public:
    explicit CFBDMonitorClient(CFBDViewCore& view) : m_view(view) {}
    void OnMonitorStart() override;
    void UpdateMonitorElements() override;
    void OnMonitorValues(const std::vector<MonitorResult>& values) override;
    void OnSimulationChanged() override;

private:
    CFBDViewCore& m_view;
};

// The usage records of the networks first to last, in order; the list is
// emptied first.
void CollectNetworkUsage(const std::vector<CFBDNetwork>& networks, std::vector<OperandUsage>& usage, int32_t first,
                         int32_t last);
// The request texts of usage records: elements ("X000", ";T0" for a timer's
// value, "#D100" for 32 bits) and whole operands the worker evaluates
// (indexed operands, bit groups), each list sorted, every text once.
void ExpandUsageToMonitorLists(const std::vector<OperandUsage>& usage, std::vector<std::string>& elements,
                               std::vector<std::string>& statements);

// The bit and the word element of a block the element setting opens on.
struct MonitorSetElements {
    std::string bit;
    std::string word;
    bool operator==(const MonitorSetElements&) const = default;
};
// An element box its element (T and C as both), any other block the
// elements of its operands; only one of the two unless a timer or counter
// comes first.
MonitorSetElements MonitorElementsOfBlock(const CFBDBlock& block);
