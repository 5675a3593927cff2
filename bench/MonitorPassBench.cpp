// One poll pass of the monitor worker for a full editor page against the
// fake PLC on a pseudo-terminal through the real termios port: the page of
// a large mixed program asks for 40 lines' worth of contacts, coils, timer
// and counter values, registers, 32-bit values and indexed operands.
// Reports the host time per pass; the counters give the requests and the
// bytes on the line per pass, and the wire time those bytes take at 9600
// and 115200 baud (10 bits a byte) against the 100 ms poll period.

#include "app/MainFrameState.h"
#include "link/PlcLink.h"
#include "monitor/MonitorWorker.h"
#include "tests/support/FakePlc.h"
#include "tests/support/RecordingFrame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> PageElements()
{
    std::vector<std::string> elements;
    for (int n = 0; n < 16; ++n) {
        elements.push_back("X0" + std::to_string(n / 8) + std::to_string(n % 8));
    }
    for (int n = 0; n < 8; ++n) {
        elements.push_back("Y00" + std::to_string(n));
        elements.push_back("M" + std::to_string(100 + 7 * n));
        elements.push_back("D" + std::to_string(10 * n));
    }
    for (const char* text : {"T5", "T6", ";T5", ";T6", ";T40", "C3", ";C3", ";C210", "#D100", "#D200", "V1", "Z1",
                             "M8000", "M8013", "S20"}) {
        elements.push_back(text);
    }
    return elements;
}

// The bytes a request and its reply take on the line (RTU).
std::size_t ExchangeBytes(const std::vector<uint8_t>& request)
{
    const std::size_t count = static_cast<std::size_t>(request[4] << 8 | request[5]);
    return request.size() + (request[1] == 1 ? 5 + (count + 7) / 8 : 5 + 2 * count);
}

void BM_MonitorPassFullPage(benchmark::State& state)
{
    FakePlc plc;
    RecordingFrameState frame;
    frame.m_pLink = std::make_unique<CPlcLink>(&frame);
    if (!frame.m_pLink->InitComm(plc.DevicePath(), plc.Format(), 2000, CPlcLink::kBufferSize, CPlcLink::kBufferSize)) {
        state.SkipWithError("the pseudo-terminal did not open");
        return;
    }
    frame.m_bConnected = 1;
    CMonitorWorker worker(frame);
    worker.SetMonitorElements(PageElements());
    worker.SetMonitorStatements({"D100V1", "K4M0", "#D200Z1"});
    std::size_t requests = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        plc.ClearLog();
        worker.RunPollPass();
        const std::vector<FakePlcRequest> log = plc.Log();
        requests = log.size();
        bytes = 0;
        for (const FakePlcRequest& request : log) {
            bytes += ExchangeBytes(request.frame);
        }
    }
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["wire_ms_9600"] = static_cast<double>(bytes) * 10.0 * 1000.0 / 9600.0;
    state.counters["wire_ms_115200"] = static_cast<double>(bytes) * 10.0 * 1000.0 / 115200.0;
}
BENCHMARK(BM_MonitorPassFullPage)->Unit(benchmark::kMillisecond);

} // namespace
