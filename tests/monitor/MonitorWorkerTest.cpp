// The monitor worker's passes against the fake PLC on a pseudo-terminal
// through the real termios port: the requests as frames, the results, the
// image writes, and what a faulty reply does.

#include "tests/link/LinkFixture.h"

#include "link/LinkTexts.h"
#include "monitor/MonitorWorker.h"
#include "simulator/PlcSimulator.h"

#include <atomic>

namespace {

// Runs single poll passes of CMonitorWorker against the fake PLC and checks them from both ends:
// the frames in the PLC's log, and the results, posts, failure texts and image values on the
// worker's side. Pass() sets both request lists and runs the pass on the spot, so a test can look
// at everything as soon as it returns. The fixture connects before it creates the worker. Where
// the tests check it, a good pass leaves one entry in posted, and a failed one leaves a single
// text in failures and posts nothing.
class MonitorWorkerTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        Connect();
        worker = std::make_unique<CMonitorWorker>(frame);
        worker->m_postResults = [this](std::vector<MonitorResult> results) { posted.push_back(std::move(results)); };
        worker->m_postFailure = [this](std::string text) { failures.push_back(Utf8(text)); };
    }
    void TearDown() override
    {
        // The worker was built on frame, so it goes first, while the link fixture's objects still
        // stand.
        worker.reset();
        LinkTest::TearDown();
    }

    // One pass; the requests it sent after the PLC state check.
    std::vector<std::vector<uint8_t>> Pass(std::vector<std::string> elements, std::vector<std::string> statements = {})
    {
        worker->SetMonitorElements(std::move(elements));
        worker->SetMonitorStatements(std::move(statements));
        plc.ClearLog();
        worker->RunPollPass();
        std::vector<std::vector<uint8_t>> frames;
        const std::vector<FakePlcRequest> log = plc.Log();
        // Entry 0 is the state check that opens the pass, so copying starts at 1. With an empty
        // log, as after Stop(), the loop does not run; a test that has to count the check too asks
        // plc.Log() itself.
        for (std::size_t i = 1; i < log.size(); ++i) {
            frames.push_back(log[i].frame);
        }
        return frames;
    }

    int32_t Image(const std::string& operand, int32_t width)
    {
        CPlcSimulator simulator;
        simulator.m_pFrame = &frame;
        // A start value that no test expects: it comes back if ReadOperand leaves value alone, and
        // so differs from an image that holds 0.
        int32_t value = -12345;
        simulator.ReadOperand(operand, &value, width);
        return value;
    }

    const std::vector<MonitorResult>& Results() const { return worker->Results(); }
    int32_t Value(const std::string& name) const
    {
        for (const MonitorResult& r : worker->Results()) {
            if (r.name == name) {
                return r.value;
            }
        }
        // The failure is recorded here because -1 alone can be a right answer, as for #D100 with
        // both registers at 0xFFFF.
        ADD_FAILURE() << "no result " << name;
        return -1;
    }

    std::unique_ptr<CMonitorWorker> worker;
    std::vector<std::vector<MonitorResult>> posted;
    std::vector<std::string> failures;
};

using Frame = std::vector<uint8_t>;

TEST_F(MonitorWorkerTest, ReadsNeighbouringInputsInOneRequest)
{
    // X numbers are octal, so X005 is coil 5 and X017 is coil 15. They fall into the byte groups 0
    // to 7 and 8 to 15, which touch and go out as one read of 0x10 coils. The results name all 16
    // coils read, not just the three asked for, which is why X016 has a value.
    plc.SetCoil(5, true);
    plc.SetCoil(15, true);
    const auto frames = Pass({"X000", "X005", "X017"});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (Frame{0x01, 0x01, 0x00, 0x00, 0x00, 0x10, 0x3D, 0xC6}));
    ASSERT_EQ(Results().size(), 16u);
    EXPECT_EQ(Value("X005"), 1);
    EXPECT_EQ(Value("X017"), 1);
    EXPECT_EQ(Value("X016"), 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], Results());
    EXPECT_EQ(Image("X017", 0), 1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(MonitorWorkerTest, KeepsEachRequestedElementOnce)
{
    // X017 and X17 are one element, and Q3 and the empty text are dropped. The # texts are the
    // exception to the test's name: D100 given twice is listed twice, without its prefix. X
    // numbers are kept as their written digits, 17 and not 15.
    worker->SetMonitorElements({"X017", "X17", "M5", "M5", "", "Q3", ";X5", "#D100", "#D100"});
    EXPECT_EQ(worker->List('X'), (MonitorRequestList{{3, 17}}));
    EXPECT_EQ(worker->List('M'), (MonitorRequestList{{3, 5}}));
    EXPECT_EQ(worker->TimerValueList(), (MonitorRequestList{{0, 5}}));
    EXPECT_EQ(worker->WideTexts(), (std::vector<std::string>{"D100", "D100"}));
    // A new call replaces the earlier lists, so X is empty afterwards, and the numbers come out in
    // ascending order whatever the order asked for.
    worker->SetMonitorElements({"D9", "D1", "D5"});
    EXPECT_EQ(worker->List('D'), (MonitorRequestList{{0, 1}, {0, 5}, {0, 9}}));
    EXPECT_TRUE(worker->List('X').empty());
}

TEST_F(MonitorWorkerTest, PlansAcrossTheAreasOfTheRelays)
{
    // M1535 is coil 2047 and M1536 is coil 7424. Numbers that follow each other are far apart in
    // the address map, so their groups cannot be merged.
    auto frames = Pass({"M1535", "M1536"});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], BuildReadBitsFrame(1, 2040, 8));
    EXPECT_EQ(frames[1], BuildReadBitsFrame(1, 7424, 8));

    // With this flag M2000 is planned as the group at coil 0. Results are named by the coils read,
    // so the names that come back are X000 to X007 and not M2000.
    frame.m_bJQXModel = 1;
    frames = Pass({"M2000"});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], BuildReadBitsFrame(1, 0, 8));
    EXPECT_EQ(Results().size(), 8u);
    EXPECT_EQ(Results()[0].name, "X000");

    // The flag also makes the T groups four coils wide: T197 is coil 3072 + 197 = 3269, and its
    // group starts at 3268, which is T196.
    frames = Pass({"T197"});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], BuildReadBitsFrame(1, 3268, 4));
    EXPECT_EQ(Results().front().name, "T196");
    EXPECT_EQ(Results().back().name, "T199");
}

TEST_F(MonitorWorkerTest, ReadsRegistersInRequestsOfAtMost125)
{
    std::vector<std::string> texts;
    for (int n = 0; n < 250; ++n) {
        texts.push_back("D" + std::to_string(n));
    }
    // 250 registers fill 32 groups of 8. Fifteen groups make 120 registers and a sixteenth would
    // make 128, so the reads are 120, 120 and 16. The last one runs on to D255, hence 256 results.
    // D249 lies in it and shows that the later replies are decoded too.
    plc.SetRegister(17208 + 249, 4321);
    const auto frames = Pass(texts);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], BuildReadRegistersFrame(1, 17208, 120));
    EXPECT_EQ(frames[1], BuildReadRegistersFrame(1, 17328, 120));
    EXPECT_EQ(frames[2], BuildReadRegistersFrame(1, 17448, 16));
    EXPECT_EQ(Results().size(), 256u);
    EXPECT_EQ(Value("D249"), 4321);
    EXPECT_EQ(Image("D249", 16), 4321);
}

TEST_F(MonitorWorkerTest, ReadsCurrentValuesAndWideElements)
{
    // From C200 on a counter takes two registers, the low word first: C210 is at 17096 + 2 * 10 =
    // 17116, and the words 1 and 2 give 0x20001.
    plc.SetRegister(17116, 0x0001);
    plc.SetRegister(17117, 0x0002);
    auto frames = Pass({";C210"});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (Frame{0x01, 0x03, 0x42, 0xDC, 0x00, 0x02, 0x11, 0x89}));
    EXPECT_EQ(Value(";C210"), 0x20001);
    // The 32-bit counters take their whole value into the image.
    EXPECT_EQ(Image("C210", 32), 0x20001);

    plc.SetRegister(17308, 0xFFFF);
    plc.SetRegister(17309, 0xFFFF);
    // The timer value is read before the # elements, as a whole group of 8 from T0. #D8511 is the
    // last D register and has no neighbour for a high word, so it is read as one register instead
    // of two.
    frames = Pass({"#D100", "#D8511", ";T5"});
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], BuildReadRegistersFrame(1, 16384, 8));
    EXPECT_EQ(frames[1], BuildReadRegistersFrame(1, 17308, 2));
    EXPECT_EQ(frames[2], BuildReadRegistersFrame(1, 25719, 1));
    EXPECT_EQ(Value("#D100"), -1);
    EXPECT_EQ(Image("D100", 32), -1);
}

TEST_F(MonitorWorkerTest, EvaluatesIndexedOperandsAndBitGroups)
{
    // Z and V registers alternate from 25720 on, so Vn is at 25721 + 2n and Zn at 25720 + 2n. The
    // statements use the index values the same pass has just read: the expected frames hold no
    // second read of V1, V2 or Z3.
    plc.SetRegister(25721 + 2, 5);    // V1
    plc.SetRegister(25721 + 4, 3);    // V2
    plc.SetRegister(25720 + 6, 2);    // Z3, with V3 = 0 its 32-bit pair
    plc.SetRegister(17208 + 105, 77);
    plc.SetRegister(17208 + 102, 9);
    plc.SetRegister(17208 + 103, 1);
    plc.SetCoil(11, true);            // X013
    plc.SetRegister(16384 + 10, 44);  // T10
    plc.SetCoil(2042, true);          // M1530
    plc.SetCoil(7424, true);          // M1536
    // The index is added to the operand's number: D100V1 is D105, #D100Z3 is the pair D102 and
    // D103, X10V2 is coil 8 + 3 = 11, T5V1 is the current value of T10. K4M1530 takes 16 relays
    // from M1530 on, split after M1535 into 6 and 10 coils, so M1536 is bit 6. K10V1 is 10 + 5 =
    // 15 and needs no read.
    const auto frames = Pass({"V1", "V2", "#Z3"}, {"D100V1", "#D100Z3", "X10V2", "T5V1", "K4M1530", "K10V1"});
    const std::vector<Frame> expected = {
        BuildReadRegistersFrame(1, 25723, 1),       BuildReadRegistersFrame(1, 25725, 1),
        BuildReadRegistersFrame(1, 25726, 2),       BuildReadRegistersFrame(1, 17208 + 105, 1),
        BuildReadRegistersFrame(1, 17208 + 102, 2), BuildReadBitsFrame(1, 11, 1),
        BuildReadRegistersFrame(1, 16384 + 10, 1),  BuildReadBitsFrame(1, 2042, 6),
        BuildReadBitsFrame(1, 7424, 10),
    };
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(Value("D100V1"), 77);
    EXPECT_EQ(Value("#D100Z3"), 9 + 65536);
    EXPECT_EQ(Value("X10V2"), 1);
    EXPECT_EQ(Value(";T5V1"), 44);
    EXPECT_EQ(Value("K4M1530"), 1 | 1 << 6);
    EXPECT_EQ(Value("K10V1"), 15);
    EXPECT_TRUE(failures.empty());
}

TEST_F(MonitorWorkerTest, SkipsWhatNamesNoAddress)
{
    // Refused texts are passed over without a failure. The pass still ends normally and posts
    // once, with an empty list, whereas a failed pass posts nothing at all.
    const auto frames = Pass({"X8", "X18", "D99999999999999999999999999999", "#", ";", "#Q1", "V16"},
                             {"#", ";", "D100V1V2", "K9M0", "D9000V1", "ABCDEFGHIJKLMN"});
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(failures.empty());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].empty());
}

TEST_F(MonitorWorkerTest, ATimeOutEndsThePassWithOneText)
{
    plc.SetCoil(0, true);
    frame.m_pLink->SetReplyTimeout(150);
    // The PLC state, X and Y answer; the M group gets no answer.
    std::atomic<int> answered{0};
    // The third request is the Y group, after the state check and X. The fault armed then covers
    // five requests, so a pass that wrongly went on to S and D would show up as more frames.
    plc.SetAfterRequest([&](const std::vector<uint8_t>&) {
        if (++answered == 3) {
            plc.InjectFault(FakePlcFault::NoAnswer, 5);
        }
    });
    const auto frames = Pass({"X0", "Y0", "M0", "S0", "D0"});
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(failures, (std::vector<std::string>{Text(kStrTimeout)}));
    EXPECT_TRUE(posted.empty());
    // Coil 0 was on and the X group was answered, yet the image still reads 0: a pass that breaks
    // off writes nothing into it.
    EXPECT_EQ(Image("X000", 0), 0);
    // The callback holds a reference to the local counter, while plc belongs to the fixture and
    // outlives this body, so it has to be taken out here.
    plc.SetAfterRequest(nullptr);
}

TEST_F(MonitorWorkerTest, FaultyRepliesGiveTheirTextAndTouchNothing)
{
    struct Case {
        const char* label;
        FakePlcFault fault;
        std::vector<uint8_t> raw;
        int32_t text;  // 0: the link's own verdict, one text
    };
    // Whole replies to the read of D0 to D7: another station's, and one
    // whose byte count is not the request's.
    const auto reply = [](uint8_t station, uint8_t count) {
        // Eight registers are 16 data bytes, count 0x10. The CRC is computed over the altered
        // bytes and fits, so the station or the count is the single thing wrong with the reply.
        std::vector<uint8_t> bytes = {station, 0x03, count};
        bytes.resize(3 + 16, 0x00);
        AppendCrc(bytes);
        return bytes;
    };
    const Case cases[] = {
        {"bad CRC", FakePlcFault::BadCrc, {}, kStrModbusCrcError},
        {"exception", FakePlcFault::Exception, {}, kStrReadRegistersFailed},
        {"wrong function", FakePlcFault::WrongFunction, {}, 0},
        {"short", FakePlcFault::CutShort, {}, kStrTimeout},
        {"silence", FakePlcFault::NoAnswer, {}, kStrTimeout},
        {"garbage", FakePlcFault::Raw, {0x55, 0xAA, 0x13, 0x00, 0x42, 0x99, 0x01}, kStrModbusCrcError},
        {"other station", FakePlcFault::Raw, reply(0x02, 0x10), kStrReadRegistersFailed},
        {"wrong count", FakePlcFault::Raw, reply(0x01, 0x04), 0},
    };
    frame.m_pLink->SetReplyTimeout(150);
    plc.SetRegister(17208, 7);
    for (const Case& c : cases) {
        failures.clear();
        posted.clear();
        // A fresh image for each case, so that the 0 expected for D0 cannot be left over from an
        // earlier one; the PLC itself holds 7.
        frame.m_plcImage = PlcMemoryImage{};
        if (c.fault == FakePlcFault::Raw) {
            plc.InjectRawReply(c.raw, 3);
        } else {
            plc.InjectFault(c.fault, 1, 3);
        }
        // D0 and D200 lie in separate groups. One text in failures shows that the pass stops at
        // the first faulty reply instead of going on to D200.
        Pass({"D0", "D200"});
        ASSERT_EQ(failures.size(), 1u) << c.label;
        if (c.text != 0) {
            EXPECT_EQ(failures[0], Text(c.text)) << c.label;
        }
        EXPECT_TRUE(posted.empty()) << c.label;
        EXPECT_EQ(Image("D0", 16), 0) << c.label;
        plc.ClearFaults();
    }
}

TEST_F(MonitorWorkerTest, AnUnreadablePlcStateEndsThePass)
{
    frame.m_pLink->SetReplyTimeout(150);
    plc.InjectFault(FakePlcFault::NoAnswer, 1);
    Pass({"D0"});
    // A silent state check gives kStrModbusLinkError, where a silent element read gives
    // kStrTimeout. The log is asked directly because Pass() leaves out its first entry, here the
    // one request sent.
    EXPECT_EQ(failures, (std::vector<std::string>{Text(kStrModbusLinkError)}));
    EXPECT_EQ(plc.Log().size(), 1u);

    // A stopped worker sends nothing.
    failures.clear();
    worker->Stop();
    Pass({"D0"});
    EXPECT_TRUE(plc.Log().empty());
    EXPECT_TRUE(failures.empty());
}

} // namespace
