// Preparing a run, the 5 ms clock relays, and the simulation rules.

#include "document/QY700Doc.h"
#include "platform/TimedLock.h"
#include "simulator/SimulatorClock.h"
#include "tests/simulator/SimFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Reads a bit cell straight from the memory image by its flat index, without going through an
// element name.
int32_t Cell(CMainFrameState& frame, int32_t cell) { return frame.m_plcImage.m_bits[static_cast<size_t>(cell)]; }

class SimulationPrepare : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc = std::make_unique<CQY700Doc>();
        m_sim.Frame().m_pDoc = m_doc.get();
    }
    // m_doc is declared after m_sim and so destroyed before it. Clearing the pointer here keeps
    // the frame from holding a dangling document while the harness is torn down.
    void TearDown() override { m_sim.Frame().m_pDoc = nullptr; }

    void FillMemory()
    {
        // The elements sit on both sides of the latch limits, such as M499 and M500 or D511 and
        // D512, so a range that is off by one shows up.
        for (const char* element : {"M0", "M499", "M500", "M1023", "M1024", "M7679", "S0", "S500", "S1023", "S1024",
                                    "X0", "Y7", "T5", "C5", "C100", "C199", "C200", "C255"}) {
            ASSERT_TRUE(m_sim.Set(element, 1, kAccessBit)) << element;
        }
        for (const char* element : {"D0", "D199", "D200", "D511", "D512", "D8000", "T5", "Z3", "V3"}) {
            ASSERT_TRUE(m_sim.Set(element, 7, kAccess16)) << element;
        }
        for (const char* element : {"C99", "C100", "C199", "C219", "C220", "C255"}) {
            // The second character picks the width: counters from C200 up are written as 32 bits,
            // C99 to C199 as 16 bits.
            ASSERT_TRUE(m_sim.Set(element, 7, element[1] == '2' ? kAccess32 : kAccess16)) << element;
        }
        // A timer stamp and a previous-scan bit have no element name, so they are set in the image
        // itself. PrepareSimulation treats the two differently.
        m_sim.Frame().m_plcImage.m_timerStamps[5] = 1234;
        m_sim.Frame().m_plcImage.m_prevBits[5] = 1;
    }
    int32_t Value(const char* element, int32_t width)
    {
        // Starting from -1 keeps a failed read from passing as a cleared element.
        int32_t value = -1;
        EXPECT_TRUE(m_sim.Get(element, width, value)) << element;
        return value;
    }

    CSimHarness m_sim;
    std::unique_ptr<CQY700Doc> m_doc;
};

TEST_F(SimulationPrepare, DefaultLatchesKeepTheirRangesAndClearTheRest) {
    // The next test shows that a shorter list latches nothing, so the expectations below depend on
    // the document having its full set of ranges.
    ASSERT_GE(m_doc->m_latchRanges.size(), 10u);
    FillMemory();
    m_sim.Frame().PrepareSimulation();
    // M500 to M1023, S500 to S1023, C100 to C199, C200 to C255, D200 to D511 stay.
    const std::pair<const char*, int32_t> bits[] = {
        {"M0", 0},    {"M499", 0}, {"M500", 1}, {"M1023", 1}, {"M1024", 0}, {"M7679", 0}, {"S0", 0},
        {"S500", 1},  {"S1023", 1}, {"S1024", 0}, {"X0", 0}, {"Y7", 0},    {"T5", 0},    {"C5", 0},
    };
    for (const auto& [element, expected] : bits) {
        EXPECT_EQ(Value(element, kAccessBit), expected) << element;
    }
    const std::pair<const char*, int32_t> words[] = {
        {"D0", 0}, {"D199", 0}, {"D200", 7}, {"D511", 7}, {"D512", 0}, {"D8000", 0}, {"T5", 0}, {"Z3", 0},
        {"V3", 0}, {"C99", 0},  {"C100", 7}, {"C199", 7},
    };
    for (const auto& [element, expected] : words) {
        EXPECT_EQ(Value(element, kAccess16), expected) << element;
    }
    EXPECT_EQ(Value("C219", kAccess32), 7);
    EXPECT_EQ(Value("C255", kAccess32), 7);
    // T5's value and contact were cleared above, yet its stamp survives. The previous-scan bits
    // are cleared.
    EXPECT_EQ(m_sim.Frame().m_plcImage.m_timerStamps[5], 1234);
    EXPECT_EQ(m_sim.Frame().m_plcImage.m_prevBits[5], 0);
}

TEST_F(SimulationPrepare, WithoutLatchedRangesEverythingButTheStampsIsCleared) {
    // With only three entries left no range is applied, so even M500 and D200, which the default
    // ranges keep, go to 0.
    m_doc->m_latchRanges.resize(3);
    FillMemory();
    m_sim.Frame().PrepareSimulation();
    EXPECT_EQ(Value("M500", kAccessBit), 0);
    EXPECT_EQ(Value("D200", kAccess16), 0);
    EXPECT_EQ(m_sim.Frame().m_plcImage.m_timerStamps[5], 1234);
}

TEST_F(SimulationPrepare, MemoryHoldKeepsEveryElementAndPreviousCell) {
    FillMemory();
    // M8033 is the memory hold relay. While it is on, PrepareSimulation skips the clearing, and
    // M0, D0 and the previous bits stay although none of them would survive otherwise.
    m_sim.Set("M8033", 1, kAccessBit);
    m_sim.Set("M8067", 1, kAccessBit);
    m_sim.State().m_callStack = {3, 4};
    m_sim.State().m_mpsStack = {1};
    m_sim.Frame().PrepareSimulation();
    EXPECT_EQ(Value("M0", kAccessBit), 1);
    EXPECT_EQ(Value("D0", kAccess16), 7);
    EXPECT_EQ(m_sim.Frame().m_plcImage.m_prevBits[5], 1);
    // The error relays and the stacks start afresh all the same.
    EXPECT_EQ(Value("M8067", kAccessBit), 0);
    EXPECT_TRUE(m_sim.State().m_callStack.empty());
    EXPECT_TRUE(m_sim.State().m_mpsStack.empty());
}

// 6000 ticks of 5 ms make one period of 30 s. Bits 0 to 3 of m_clockRelays are the relays M8011 to
// M8014, and each is counted by the number of times it changes.
TEST(SimulationClock, TicksToggleTheClockRelaysOverOnePeriod) {
    CSimHarness sim;
    sim.Load({});
    CMainFrameState& frame = sim.Frame();
    int32_t toggles[4] = {};
    uint32_t last = frame.m_sim.m_clockRelays.load();
    for (int32_t tick = 1; tick <= 6000; ++tick) {
        frame.SimulatorTickProc();
        const uint32_t now = frame.m_sim.m_clockRelays.load();
        // The XOR leaves a 1 for each relay that changed in this tick; shifting by i and masking
        // adds 0 or 1 to its count.
        for (int32_t i = 0; i < 4; ++i) {
            toggles[i] += ((now ^ last) >> i) & 1;
        }
        if (((now ^ last) & 4) != 0) {
            EXPECT_EQ(tick % 100, 0) << tick;
        }
        last = now;
    }
    // Bit 0 changes in every tick, bit 1 every 10 ticks (6000 / 10 = 600), bit 2 every 100 ticks
    // (6000 / 100 = 60) and bit 3 once in the whole period.
    EXPECT_EQ(toggles[0], 6000);
    EXPECT_EQ(toggles[1], 600);
    EXPECT_EQ(toggles[2], 60);
    EXPECT_EQ(toggles[3], 1);
    // The next period toggles M8012 and M8013 once at its end, not twice.
    for (int32_t tick = 1; tick <= 10; ++tick) {
        frame.SimulatorTickProc();
    }
    // The count went back to 0 at tick 6000, so 6010 ticks in all leave 10.
    EXPECT_EQ(frame.m_sim.m_nTicks.load(), 10);
    // The scan copies them in; in STOP the count starts again.
    sim.Scan();
    EXPECT_EQ(Cell(frame, PlcMemoryImage::kCellM + 8014), 1);
    frame.m_sim.m_bRun = 0;
    frame.SimulatorTickProc();
    EXPECT_EQ(frame.m_sim.m_nTicks.load(), 0);
}

TEST(SimulationClock, TheThreadTicksUntilStopped) {
    CSimulatorClock clock;
    std::atomic<int32_t> ticks{0};
    ASSERT_TRUE(clock.Start([&] { ++ticks; }));
    // A clock that is already running refuses a second Start, and the first callback goes on being
    // called.
    EXPECT_FALSE(clock.Start([] {}));
    // The deadline bounds the wait, so a thread that does not tick fails the test instead of
    // hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ticks.load() < 5 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The callback holds ticks by reference, and ticks is destroyed before clock, so the thread
    // has to be stopped before the test returns.
    clock.Stop();
    EXPECT_GE(ticks.load(), 5);
    const int32_t stopped = ticks.load();
    // Thirty milliseconds is room for about six ticks of 5 ms, enough for a thread that was still
    // running to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(ticks.load(), stopped);
    EXPECT_FALSE(clock.IsRunning());
}

// Rules started by the scan, fired by the test as the frame's timers would.
class SimulationRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starting a timer is only recorded, as the rule's index from 0 and its delay. No action
        // runs until the test calls Fire.
        m_sim.Frame().m_startRuleTimer = [this](int32_t rule, int32_t delayMs) {
            m_started.emplace_back(rule, delayMs);
        };
    }
    // Runs the recorded actions at once, whatever their delay, then empties the list so that the
    // next check sees only what later scans start.
    void Fire()
    {
        for (const auto& [rule, delay] : m_started) {
            m_sim.Frame().RunRuleAction(rule);
        }
        m_started.clear();
    }
    int32_t Value(const char* element, int32_t width = kAccessBit)
    {
        int32_t value = -1;
        EXPECT_TRUE(m_sim.Get(element, width, value)) << element;
        return value;
    }

    CSimHarness m_sim;
    std::vector<std::pair<int32_t, int32_t>> m_started;
};

TEST_F(SimulationRules, TheDefaultRuleActsOnceAndTheNextScanSeesIt) {
    m_sim.State().m_rules = {SimRule{}};
    // Y0 follows X1 and meets the default rule's condition; the rule's action sets X0, which the
    // program shows on Y1. Y1 therefore proves that a later scan read the written input.
    m_sim.Load({"LD X1", "OUT Y0", "LD X0", "OUT Y1"});
    m_sim.Set("X1", 1, kAccessBit);
    m_sim.Scan();
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0], std::make_pair(0, 0));
    Fire();
    EXPECT_EQ(Value("X0"), 1);
    m_sim.Scan();
    EXPECT_EQ(Value("Y1"), 1);
    EXPECT_TRUE(m_started.empty());  // Y0 stays on: no new rise
    m_sim.Set("X1", 0, kAccessBit);
    // Y0 falls here. A condition that stops being met starts no timer and does not undo the
    // earlier action.
    m_sim.Scan();
    m_sim.Scan();
    EXPECT_EQ(Value("X0"), 1);  // nothing writes it back
    EXPECT_TRUE(m_started.empty());
}

TEST_F(SimulationRules, ConditionsAndTheirChanges) {
    // Only the delay is changed, so this rule keeps the default condition, Y0 on.
    SimRule delayed;
    delayed.delayMs = 1000;
    SimRule both;
    both.elementA = "M0";
    both.useB = 1;
    both.elementB = "M1";
    both.actionElement = "M2";
    SimRule word;
    word.elementA = "D0";
    word.widthA = 1;
    word.valueA = 5;
    word.delayMs = 100;
    word.actionElement = "M3";
    SimRule zero = word;
    zero.valueA = 0;
    zero.elementA = "D1";
    m_sim.State().m_rules = {delayed, both, word, zero};
    m_sim.Load({});
    m_sim.Set("Y0", 1, kAccessBit);
    m_sim.Set("M0", 1, kAccessBit);
    m_sim.Scan();
    // Y0 rose; M0 alone does not meet the B rule; D0 is not 5; D1 = 0 never counts as a change.
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0], std::make_pair(0, 1000));
    m_started.clear();
    m_sim.Set("M1", 1, kAccessBit);
    m_sim.Set("D0", 5, kAccess16);
    m_sim.Scan();
    ASSERT_EQ(m_started.size(), 2u);
    EXPECT_EQ(m_started[0], std::make_pair(1, 0));  // B came true second
    EXPECT_EQ(m_started[1], std::make_pair(2, 100));
    m_started.clear();
    m_sim.Scan();
    // A word condition counts as changed in every scan it holds: its timer restarts.
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0], std::make_pair(2, 100));
}

TEST_F(SimulationRules, RulesFromADamagedFileAreNeverDue) {
    SimRule garbage;
    // The explicit length 3 makes the string exactly these three bytes, which name no element.
    garbage.elementA = std::string("Y\xFF\x01", 3);
    SimRule wide;
    wide.widthA = 3;
    SimRule early;
    early.delayMs = -1;
    SimRule late;
    late.delayMs = 86400001;
    m_sim.State().m_rules = {garbage, wide, early, late};
    m_sim.Load({});
    // Y0 on meets the default condition that the last three rules still have, so only the bad
    // width or delay can hold them back.
    m_sim.Set("Y0", 1, kAccessBit);
    m_sim.Scan();
    EXPECT_TRUE(m_started.empty());
}

TEST_F(SimulationRules, AnActionThatCannotTakeTheMemoryDoesNotWrite) {
    m_sim.State().m_rules = {SimRule{}};
    // Rules are indexed from 0 here, so with one rule loaded index 1 is out of range and the call
    // returns false.
    EXPECT_FALSE(m_sim.Frame().RunRuleAction(1));  // no such rule
    {
        platform::TimedLockGuard hold(platform::MemoryHold());
        // The attempt is made from a second thread while this one holds the memory. It gives up
        // after 20 ms, returns false and leaves X0 at 0.
        std::thread other([&] { EXPECT_FALSE(m_sim.Frame().RunRuleAction(0, std::chrono::milliseconds(20))); });
        other.join();
        EXPECT_TRUE(platform::MemoryHold().IsHeld());  // the writer released nothing
    }
    EXPECT_EQ(Value("X0"), 0);
    // The guard's scope has ended, so the same action now gets the memory and writes.
    EXPECT_TRUE(m_sim.Frame().RunRuleAction(0));
    EXPECT_EQ(Value("X0"), 1);
}

} // namespace
