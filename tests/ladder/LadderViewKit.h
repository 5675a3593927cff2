#pragma once
// A main frame with a new project whose current program is a ladder unit,
// filled from an instruction list, and stand-ins for the value sources the
// painter reads while monitoring and simulating.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "IlToLadderTestKit.h"
#include "LadderTestKit.h"
#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "ladder/LadderValueSource.h"
#include "ladder/LadderViewCore.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingProject.h"

namespace laddertest {

// Polled lists the test fills; inactive answers as an editor without a
// ladder view.
class FakeMonitorLists : public ILadderMonitorLists {
public:
    const MonitorValueList* ActiveMonitorValues() const override { return active ? &current : nullptr; }
    const MonitorValueList* ActivePreviousMonitorValues() const override { return active ? &previous : nullptr; }
    void Set(const std::string& key, int32_t value) { current.push_back(MakeMonitorValue(key, value)); }
    void SetPrevious(const std::string& key, int32_t value) { previous.push_back(MakeMonitorValue(key, value)); }

    MonitorValueList current;
    MonitorValueList previous;
    bool active = true;
};

// A simulator image of single elements: (letter text, number, width) to a
// value, recording every read.
class FakeSimulatorDisplay : public ISimulatorDisplay {
public:
    bool ReadElementValue(const std::string& letter, int32_t number, int32_t& value, int32_t width) const override
    {
        reads.push_back(letter + ":" + std::to_string(number) + ":" + std::to_string(width));
        const auto found = values.find({letter, number, width});
        if (found == values.end())
            return false;
        value = found->second;
        return true;
    }
    int32_t ReadPreviousScanBit(char letter, int32_t number) const override
    {
        const auto found = previousBits.find({letter, number});
        return found == previousBits.end() ? -1 : found->second;
    }
    void Set(const std::string& letter, int32_t number, int32_t width, int32_t value)
    {
        values[{letter, number, width}] = value;
    }

    std::map<std::tuple<std::string, int32_t, int32_t>, int32_t> values;
    std::map<std::pair<char, int32_t>, int32_t> previousBits;
    mutable std::vector<std::string> reads;
};

class LadderViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_fLadderZoom = 1.0f;
        ASSERT_TRUE(OpenRecordingProject(m_lingvar, frame, nullptr, kProgramLadder));
        unit = frame.m_pDoc->GetCurrentLadderProgram();
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override
    {
        g_fLadderZoom = 1.0f;
        frame.m_pActiveLadderLists = nullptr;
        frame.m_pSimulatorDisplay = nullptr;
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    // The unit rebuilt from instruction-list lines, one step each.
    void LoadIl(const std::vector<std::string>& texts)
    {
        const IlLines lines = iltest::Lines(texts);
        ASSERT_TRUE(iltest::Convert(lines, *unit));
        unit->PadNarrowRungs();
    }

    platform::SharedLibrary m_lingvar;
    RecordingFrameCore frame;
    CLadderProgram* unit = nullptr;
};

} // namespace laddertest
