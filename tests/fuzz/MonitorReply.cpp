// A poll reply's data and the request texts of an editor, of any bytes:
// the decoding by group start never reads past the data, and the request
// lists stay sorted, without repeats, whatever the texts.

#include "app/MainFrameState.h"
#include "monitor/MonitorWorker.h"
#include "monitor/PollMap.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RecordingFrame.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) {
        return 0;
    }
    // [start high][start low][count] then the data bytes of the reply.
    const PollGroup group{data[0] << 8 | data[1], data[2]};
    const std::vector<uint8_t> reply(data + 3, data + size);
    std::vector<MonitorResult> results;
    if (reply.size() >= static_cast<std::size_t>(group.count + 7) / 8) {
        DecodeCoilGroup(group, reply.data(), results);
        FUZZ_CHECK(results.size() <= static_cast<std::size_t>(group.count));
    }
    if (reply.size() >= 2 * static_cast<std::size_t>(group.count)) {
        results.clear();
        DecodeRegisterGroup(group, reply.data(), results);
        FUZZ_CHECK(results.size() <= static_cast<std::size_t>(group.count));
    }

    // The same bytes as request texts, one a line.
    std::vector<std::string> texts(1);
    for (const uint8_t byte : reply) {
        if (byte == '\n') {
            texts.emplace_back();
        } else {
            texts.back().push_back(static_cast<char>(byte));
        }
    }
    RecordingFrameState frame;
    CMonitorWorker worker(frame);
    worker.SetMonitorElements(texts);
    for (const char letter : std::string("XYMSTCDVZ")) {
        const MonitorRequestList& list = worker.List(letter);
        for (std::size_t i = 1; i < list.size(); ++i) {
            FUZZ_CHECK(list[i - 1].number < list[i].number);
        }
        for (const bool jqx : {false, true}) {
            for (const PollGroup& planned : PlanCoilGroups(letter, list, jqx)) {
                FUZZ_CHECK(planned.start >= 0 && planned.start % 4 == 0 && planned.count > 0 && planned.count <= 8);
            }
        }
    }
    return 0;
}
