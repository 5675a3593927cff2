// The link against the fake PLC through the real termios port on a
// pseudo-terminal: whole exchanges in both framings, the ASCII splits and
// joins, the faults and what a bad reply gives.

#include "LinkFixture.h"

#include "link/ModbusCrc.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time cannot bend it. The cast drops
// fractions: 1.9 ms counts as 1, which matters to lower bounds more than to upper ones.
long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Both framings.
class FramedLinkTest : public LinkTest, public testing::WithParamInterface<bool> {
protected:
    bool Ascii() const { return GetParam(); }
};

// The parameter is the ASCII flag handed to Connect, so each TEST_P body runs once in RTU and once
// in ASCII, and the name's suffix tells which framing failed.
INSTANTIATE_TEST_SUITE_P(Framing, FramedLinkTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Ascii" : "Rtu"; });

TEST_P(FramedLinkTest, ReadsAndWritesRegistersCoilsAndWords) {
    Connect(Ascii());
    plc.SetModel(0x0A);
    int32_t result = -1;
    // One register comes back in 7 bytes: station, function, byte count, two data bytes and two of
    // CRC.
    std::vector<uint8_t> reply = Exchange(BuildReadRegistersFrame(1, kRegModel, 1), 7, result);
    ASSERT_EQ(result, kLinkOk);
    EXPECT_EQ(ReplyFunction(reply.data(), 7), kFnReadRegisters);
    EXPECT_EQ(ReplyWord(reply.data(), 0), 0x0A);
    // This holds in the ASCII run too: the link hands the caller a binary reply with a valid CRC
    // whatever framing went over the wire, so callers need only one way of parsing.
    EXPECT_TRUE(CPlcLink::CheckRtuReply(reply.data(), 7));

    Exchange(BuildWriteCoilFrame(1, 0x0205, true), 8, result);
    ASSERT_EQ(result, kLinkOk);
    EXPECT_TRUE(plc.Coil(0x0205));

    // Two words, high byte first: 0x1234 goes to 0xF090 and 0x5678 to 0xF091. Checking the second
    // word catches both a swapped byte order and a write that stops after one word.
    const uint8_t words[] = {0x12, 0x34, 0x56, 0x78};
    reply = Exchange(BuildWriteBlockFrame(1, 0xF090, words, 2), 8, result);
    ASSERT_EQ(result, kLinkOk);
    EXPECT_EQ(reply[1], kFnWriteSystem);
    EXPECT_EQ(plc.Word(0xF091), 0x5678);

    reply = Exchange(BuildDiagnosticsFrame(1), 8, result);
    EXPECT_EQ(result, kLinkOk);
    EXPECT_EQ(reply, BuildDiagnosticsFrame(1));
    // Every request reached the PLC in the link's framing.
    for (const FakePlcRequest& request : plc.Log()) {
        EXPECT_EQ(request.bAscii, Ascii());
    }
}

// The probe keeps its 4 binary bytes even on an ASCII link. A wire length of 4 proves that neither
// a colon, hex digits nor a line end was put around it.
TEST_P(FramedLinkTest, ModemProbeGoesBinaryInBothFramings) {
    Connect(Ascii());
    int32_t result = -1;
    const std::vector<uint8_t> reply = Exchange(BuildModemCheckFrame(), 4, result);
    EXPECT_EQ(result, kLinkOk);
    EXPECT_EQ(reply[1], kFnModemCheck);
    ASSERT_EQ(plc.Log().size(), 1u);
    EXPECT_FALSE(plc.Log()[0].bAscii);
    EXPECT_EQ(plc.Log()[0].nWireLength, 4u);
}

TEST_P(FramedLinkTest, FaultsComeBackWithinTheTimeout) {
    Connect(Ascii());
    struct Case {
        const char* name;
        FakePlcFault fault;
        int32_t expected;
    };
    const Case cases[] = {
        {"no answer", FakePlcFault::NoAnswer, kLinkTimeout},
        {"bad check", FakePlcFault::BadCrc, kLinkCrcError},
        {"cut short", FakePlcFault::CutShort, kLinkTimeout},
    };
    for (const Case& c : cases) {
        // Each fault must be used up by a single exchange. One left over would spoil the next
        // case, and the closing read of this test could not succeed.
        plc.InjectFault(c.fault);
        const Clock::time_point start = Clock::now();
        int32_t result = -1;
        Exchange(BuildReadRegistersFrame(1, kRegVersion, 1), 7, result);
        EXPECT_EQ(result, c.expected) << c.name;
        // The bound covers the bad check as well as the two time-outs, so no fault may cost more
        // than one reply time-out plus a margin of 250 ms.
        EXPECT_LT(MillisecondsSince(start), kTestTimeoutMs + 250) << c.name;
    }
    // An exception: refused in RTU, handed on in ASCII with its bit set.
    plc.InjectFault(FakePlcFault::Exception);
    int32_t result = -1;
    const std::vector<uint8_t> reply = Exchange(BuildReadRegistersFrame(1, kRegVersion, 1), 7, result);
    if (Ascii()) {
        EXPECT_EQ(result, kLinkOk);
        // 0x83 is function 0x03 with bit 0x80 set. On an ASCII link kLinkOk therefore does not
        // prove that the read worked; the caller has to look at the function byte as well.
        EXPECT_EQ(reply[1], 0x83);
    } else {
        EXPECT_EQ(result, kLinkCrcError);
    }
    // The line is fine afterwards.
    Exchange(BuildReadRegistersFrame(1, kRegVersion, 1), 7, result);
    EXPECT_EQ(result, kLinkOk);
}

// Bounds the wait from both sides: giving up early would turn slow PLCs into failures, and waiting
// on would stall whoever polls the link.
TEST_P(FramedLinkTest, NoAnswerTimesOutWithinFiftyMilliseconds) {
    Connect(Ascii());
    plc.InjectFault(FakePlcFault::NoAnswer);
    const Clock::time_point start = Clock::now();
    int32_t result = -1;
    Exchange(BuildReadRegistersFrame(1, kRegVersion, 1), 7, result);
    const long long elapsed = MillisecondsSince(start);
    EXPECT_EQ(result, kLinkTimeout);
    // The port's clock counts whole milliseconds, so its wait may end up to
    // one millisecond short of this clock's.
    EXPECT_GE(elapsed, kTestTimeoutMs - 1);
    // Generous on a loaded machine; the wait itself is the port's poll.
    EXPECT_LT(elapsed, kTestTimeoutMs + 50 + 200);
}

TEST_P(FramedLinkTest, SlowReplyPassesUnderTheTimeoutAndSpoilsNothingOver) {
    Connect(Ascii());
    // The two registers hold different values because a stale reply has the right shape and a
    // right check; only its word, 0x1111 instead of 0x2222, would betray it.
    plc.SetRegister(0x4000, 0x1111);
    plc.SetRegister(0x4001, 0x2222);
    int32_t result = -1;
    plc.InjectFault(FakePlcFault::Slow, 1, 0, kTestTimeoutMs / 3);
    std::vector<uint8_t> reply = Exchange(BuildReadRegistersFrame(1, 0x4000, 1), 7, result);
    EXPECT_EQ(result, kLinkOk);
    EXPECT_EQ(ReplyWord(reply.data(), 0), 0x1111);

    // This reply is due about 100 ms after the link has given up, so it can arrive around the time
    // of the next request. The link has to discard it rather than hand it to that exchange.
    plc.InjectFault(FakePlcFault::Slow, 1, 0, kTestTimeoutMs + 100);
    Exchange(BuildReadRegistersFrame(1, 0x4000, 1), 7, result);
    EXPECT_EQ(result, kLinkTimeout);
    // The late reply of 0x4000 is not taken for the next one's.
    reply = Exchange(BuildReadRegistersFrame(1, 0x4001, 1), 7, result);
    EXPECT_EQ(result, kLinkOk);
    EXPECT_EQ(ReplyWord(reply.data(), 0), 0x2222);
}

TEST_P(FramedLinkTest, BadRepliesGiveOneOrTwoAndStayInTheBuffer) {
    Connect(Ascii());
    std::vector<std::vector<uint8_t>> replies;
    if (Ascii()) {
        const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
        // The second text carries a right LRC: 01+03+02+00+05 is 0x0B and F5 is its two's
        // complement, so only the missing line end makes it bad. The last one announces two data
        // bytes, but a single byte follows the count.
        replies = {text(":0103"),                     // short, no line end
                   text(":0103020005F5"),             // no CR LF
                   text(":01030G0005F5\r\n"),         // not hexadecimal
                   text(":0103FA0005F5\r\n"),         // a byte count that lies
                   text(":01030200\r\n")};
    } else {
        // The CRC is right and the whole frame has the expected 7 bytes, so only the count gives
        // it away: 0xFA announces 250 data bytes where two follow.
        std::vector<uint8_t> lying = {0x01, 0x03, 0xFA, 0x00, 0x05};
        AppendCrc(lying);
        replies = {{0x01, 0x03}, lying, {0x01, 0x03, 0x02, 0x00, 0x05, 0x00, 0x00}};
    }
    std::vector<uint8_t> noise(600);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // A fixed pattern instead of random bytes, so a failure can be repeated. It starts 11, 48,
        // 85 and, as 37 is odd, runs through all 256 byte values before it repeats.
        noise[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    replies.push_back(noise);
    for (const std::vector<uint8_t>& wire : replies) {
        plc.InjectRawReply(wire);
        int32_t result = -1;
        Exchange(BuildReadRegistersFrame(1, kRegVersion, 1), 7, result);
        // Either code will do, since a reply that stops short may run into the time-out while a
        // complete but wrong one fails its check. What must not come back is kLinkOk.
        EXPECT_TRUE(result == kLinkCrcError || result == kLinkTimeout) << result << " for " << wire.size() << " bytes";
    }
}

// Here the request and its reply are two separate calls, and the read takes its own time-out
// instead of the link's. The reply still arrives in binary form with a valid CRC in both framings.
TEST_P(FramedLinkTest, RawFramesReadWithinTheirTimeout) {
    CPlcLink& link = Connect(Ascii());
    const PlcFrame end = BuildSessionEndFrame(1, 0x0010);
    ASSERT_EQ(link.WriteFrame(end.data(), end.size()), kLinkOk);
    uint8_t reply[8] = {};
    ASSERT_EQ(link.ReadFrame(reply, sizeof reply, 1000), kLinkOk);
    EXPECT_EQ(reply[1], kFnSessionEnd);
    EXPECT_TRUE(CPlcLink::CheckRtuReply(reply, sizeof reply));
    // A silent PLC gives a time-out, not a wait for ever.
    plc.InjectFault(FakePlcFault::NoAnswer);
    ASSERT_EQ(link.WriteFrame(end.data(), end.size()), kLinkOk);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(link.ReadFrame(reply, sizeof reply, 200), kLinkTimeout);
    EXPECT_LT(MillisecondsSince(start), 1000);
    // In ASCII a reply whose LRC is wrong fails.
    if (Ascii()) {
        plc.InjectFault(FakePlcFault::BadCrc);
        ASSERT_EQ(link.WriteFrame(end.data(), end.size()), kLinkOk);
        EXPECT_EQ(link.ReadFrame(reply, sizeof reply, 1000), kLinkCrcError);
    }
}

// --- ASCII splits -----------------------------------------------------------------

TEST_F(LinkTest, AsciiRegisterReadSplitsAndJoins) {
    Connect(true);
    for (uint16_t i = 0; i < 125; ++i) {
        // Every register gets its own value, so a part that is joined twice, left out or put in
        // the wrong place shows. The last one, number 124, holds 0x107C.
        plc.SetRegister(static_cast<uint16_t>(0x4338 + i), static_cast<uint16_t>(0x1000 + i));
    }
    int32_t result = -1;
    const std::vector<uint8_t> reply = Exchange(BuildReadRegistersFrame(1, 0x4338, 125), 255, result);
    ASSERT_EQ(result, kLinkOk);
    // The joined reply has to look like the answer to the one request made: a byte count of 250
    // instead of the first part's 86, and a CRC over all 255 bytes.
    EXPECT_EQ(reply[2], 250);
    EXPECT_EQ(ReplyWord(reply.data(), 124), 0x1000 + 124);
    EXPECT_TRUE(CPlcLink::CheckRtuReply(reply.data(), 255));
    const std::vector<FakePlcRequest> log = plc.Log();
    ASSERT_EQ(log.size(), 3u);
    // The parts follow each other without gap or overlap: 43 + 43 + 39 = 125, and each start is
    // the previous start plus the previous count.
    const uint16_t starts[] = {0x4338, 0x4338 + 43, 0x4338 + 86};
    const uint16_t counts[] = {43, 43, 39};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].frame[2] << 8 | log[i].frame[3], starts[i]);
        EXPECT_EQ(log[i].frame[5], counts[i]);
    }
}

TEST_F(LinkTest, AsciiCoilReadSplitsAtWholeBytes) {
    Connect(true);
    // Coil 350 is the last one a read of 351 covers and coil 351 lies just past it. Both are set,
    // to show that the first read leaves the outer one out.
    plc.SetCoil(0x0200 + 350, true);
    plc.SetCoil(0x0200 + 351, true);
    int32_t result = -1;
    std::vector<uint8_t> reply = Exchange(BuildReadBitsFrame(1, 0x0200, 351), 44 + 5, result);
    ASSERT_EQ(result, kLinkOk);
    EXPECT_EQ(plc.Log().size(), 1u);
    EXPECT_EQ(reply[2], 44);
    // The last of the 44 bytes holds coils 344 to 350. Coil 350 is its bit 6, hence 0x40; bit 7
    // stays clear although coil 351 is on.
    EXPECT_EQ(reply[3 + 43], 0x40);

    plc.ClearLog();
    reply = Exchange(BuildReadBitsFrame(1, 0x0200, 352), 44 + 5, result);
    ASSERT_EQ(result, kLinkOk);
    const std::vector<FakePlcRequest> log = plc.Log();
    ASSERT_EQ(log.size(), 2u);
    // One coil more makes two exchanges. The first takes 344 coils, exactly 43 bytes, so the
    // second part's byte can be appended without shifting bits; the last byte now holds coils 350
    // and 351, 0xC0.
    EXPECT_EQ(log[0].frame[4] << 8 | log[0].frame[5], 344);
    EXPECT_EQ(log[1].frame[4] << 8 | log[1].frame[5], 8);
    EXPECT_EQ(log[1].frame[2] << 8 | log[1].frame[3], 0x0200 + 344);
    EXPECT_EQ(reply[2], 44);
    EXPECT_EQ(reply[3 + 43], 0xC0);
}

TEST_F(LinkTest, AsciiJqxRegisterWriteSplitsAndEchoes) {
    frame.m_bJQXModel = 1;
    Connect(true);
    std::vector<uint8_t> data;
    for (int i = 0; i < 60; ++i) {
        data.push_back(0x20);
        data.push_back(static_cast<uint8_t>(i));
    }
    const PlcFrame request = BuildWriteRegistersFrame(1, 0x4338, data.data(), data.size());
    int32_t result = -1;
    const std::vector<uint8_t> reply = Exchange(request, 8, result);
    ASSERT_EQ(result, kLinkOk);
    // The caller sees the echo of its own request, with the full count of 60 and a fresh CRC, not
    // the echo of the last part with its count of 6.
    std::vector<uint8_t> echo(request.begin(), request.begin() + 6);
    AppendCrc(echo);
    EXPECT_EQ(reply, echo);
    const std::vector<FakePlcRequest> log = plc.Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].frame[5], 27);
    EXPECT_EQ(log[1].frame[5], 27);
    EXPECT_EQ(log[2].frame[5], 6);
    for (const FakePlcRequest& part : log) {
        // In the Modbus write layout 27 registers make 62 bytes with the LRC, which is 124 hex
        // digits plus the colon and line end: 127 characters. With 28 it would be 131.
        EXPECT_LE(part.nWireLength, 128u);
    }
    EXPECT_EQ(plc.Register(0x4338 + 59), 0x203B);
}

TEST_F(LinkTest, AsciiExceptionMidSplitEndsTheRead) {
    Connect(true);
    // The second exchange of the split is refused.
    std::atomic<int> seen{0};
    // The fault is set only once the first request has been seen, so the first part is answered
    // normally and the second meets the exception.
    plc.SetAfterRequest([&](const std::vector<uint8_t>&) {
        if (++seen == 1) {
            plc.InjectFault(FakePlcFault::Exception);
        }
    });
    int32_t result = -1;
    const std::vector<uint8_t> reply = Exchange(BuildReadRegistersFrame(1, 0x4338, 125), 255, result);
    EXPECT_EQ(result, kLinkOk);
    EXPECT_EQ(reply[1], 0x83);
    // In an exception this byte is the exception code, not a byte count. The data of the first
    // part is dropped, and the third part is not asked for.
    EXPECT_EQ(reply[2], 4);
    EXPECT_EQ(plc.Log().size(), 2u);
    // The hook refers to a local of this test, while the fake PLC belongs to the fixture and
    // outlives it, so the hook has to go before the test returns.
    plc.SetAfterRequest(nullptr);
}

TEST_F(LinkTest, AsciiRequestsThatCannotBeCarriedAreErrorsWithNothingSent) {
    Connect(true);
    int32_t result = -1;
    // A read of nothing.
    Exchange(BuildReadRegistersFrame(1, 0x4338, 0), 5, result);
    EXPECT_EQ(result, kLinkError);
    // An in-place write longer than one exchange carries.
    std::vector<uint8_t> data(2 * 20, 0);
    Exchange(BuildWriteDocumentFrame(1, kWordProgramMemory, 20, data.data(), 20), 10, result);
    EXPECT_EQ(result, kLinkError);
    // A read whose reply would not fit the caller's buffer.
    Exchange(BuildReadRegistersFrame(1, 0x4338, 125), 7, result);
    EXPECT_EQ(result, kLinkError);
    // The log is checked before the write that fits. The oversized read shows why: it would need
    // three exchanges, and it has to be refused before the first one rather than halfway.
    EXPECT_TRUE(plc.Log().empty());
    // 19 words of function 105 fit.
    Exchange(BuildWriteDocumentFrame(1, kWordProgramMemory, 19, data.data(), 19), 10, result);
    EXPECT_EQ(result, kLinkOk);
}

// --- Threads and the link mutex ----------------------------------------------------

TEST_F(LinkTest, TwoThreadsGetTheirOwnReplies) {
    CPlcLink& link = Connect(false, 2000);
    plc.SetRegister(0x4000, 0x1111);
    plc.SetRegister(0x4001, 0x2222);
    std::atomic<int> wrong{0};
    // The threads only count mismatches, and the test judges them after both joins. A reply that
    // went to the wrong thread would pass every check of the frame, so the word is compared too.
    const auto poll = [&](uint16_t address, uint16_t expected) {
        for (int i = 0; i < 200; ++i) {
            uint8_t reply[CPlcLink::kReplyBufferSize] = {};
            const int32_t result = link.CommandSend(BuildReadRegistersFrame(1, address, 1), reply, 7);
            if (result != kLinkOk || ReplyWord(reply, 0) != expected) {
                ++wrong;
            }
        }
    };
    std::thread first(poll, 0x4000, 0x1111);
    std::thread second(poll, 0x4001, 0x2222);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    // Exactly two times 200 requests: no exchange was lost, and none was sent twice to cover up a
    // collision.
    EXPECT_EQ(plc.Log().size(), 400u);
}

TEST_F(LinkTest, RawExchangeUnderTheMutexKeepsThePollOut) {
    CPlcLink& link = Connect(false, 2000);
    // Whoever uses WriteFrame and ReadFrame as a pair has to hold the link mutex across both;
    // otherwise another thread's CommandSend could get in between and take the reply.
    ASSERT_TRUE(link.LockLink());
    const PlcFrame copy = BuildMemoryCopyFrame(1, 0xFF, 0x00);
    ASSERT_EQ(link.WriteFrame(copy.data(), copy.size()), kLinkOk);
    std::atomic<bool> pollDone{false};
    // A plain integer is enough, as it is read only after the join. The done flag is read while
    // the poller runs and therefore has to be atomic.
    int32_t pollResult = -1;
    std::thread poller([&] {
        uint8_t reply[CPlcLink::kReplyBufferSize] = {};
        pollResult = link.CommandSend(BuildReadRegistersFrame(1, kRegVersion, 1), reply, 7);
        pollDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // From here to the join only EXPECT is used. A failed ASSERT would return with the thread
    // still joinable, and its destructor would end the whole process.
    EXPECT_FALSE(pollDone.load());
    uint8_t reply[8] = {};
    EXPECT_EQ(link.ReadFrame(reply, sizeof reply, 1000), kLinkOk);
    EXPECT_EQ(reply[1], kFnCommand);
    EXPECT_EQ(reply[3], kCommandMemoryCopy);
    // The unlock has to come before the join: the poller waits for this mutex, so joining first
    // would never return.
    link.UnlockLink();
    poller.join();
    EXPECT_EQ(pollResult, kLinkOk);
    EXPECT_EQ(plc.Functions(), (std::vector<uint8_t>{kFnCommand, kFnReadRegisters}));
}

// --- The error check of the poll pass ------------------------------------------------

TEST_F(LinkTest, ErrorStateReadsTheFirstErrorsStep) {
    Connect();
    plc.SetRegister(kRegErrorStep1, 120);
    plc.SetRegister(kRegErrorStep2, 340);
    int32_t step = -5;
    // Without an error coil the step is set to 0, even though both step registers hold values. The
    // start value of -5 shows that it really is written.
    EXPECT_EQ(frame.QueryPlcErrorState(step), 0);
    EXPECT_EQ(step, 0);
    plc.SetCoil(kCoilErrorState + 4, true);
    plc.SetCoil(kCoilErrorState + 5, true);
    plc.ClearLog();
    EXPECT_EQ(frame.QueryPlcErrorState(step), 1);
    EXPECT_EQ(step, 120);
    // One request for the error state and one for the step. With both coils set the lower one
    // wins, so only the first error's register is read.
    ASSERT_EQ(plc.Log().size(), 2u);
    EXPECT_EQ(plc.Log()[1].frame[3], 0x7C);
    plc.SetCoil(kCoilErrorState + 4, false);
    EXPECT_EQ(frame.QueryPlcErrorState(step), 2);
    EXPECT_EQ(step, 340);
    plc.InjectFault(FakePlcFault::NoAnswer);
    EXPECT_EQ(frame.QueryPlcErrorState(step), -1);
}

} // namespace
