// The PLC menu's control commands against the fake PLC: run, stop, clear,
// station number, clock, the memory-pack copies and the jump to the error
// step; and the modem.

#include "FrameLinkFixture.h"

#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/ModemDialog.h"
#include "link/RtcDialog.h"
#include "program/BooleanProgram.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using platform::Parity;
using platform::SerialFormat;

class ControlTest : public FrameLinkTest {
protected:
    // Gives the bytes of the latest request the PLC logged. At least one request must have been
    // logged, since back() on an empty log is undefined.
    std::vector<uint8_t> LastFrame() const { return plc.Log().back().frame; }
};

TEST_F(ControlTest, RunAndStopFollowTheRunState) {
    ConnectDirectly();
    struct Case {
        bool run;
        char state;
        const char* message;  // nothing for none
        char after;
        bool pane;
    };
    // A PLC already in the wished state only gets a message, and the pane is left alone. With a
    // letter that is neither R nor S, the pane still shows the command's outcome although the
    // PLC's letter does not change.
    const Case cases[] = {
        {true, 'S', nullptr, 'R', true},  {true, 'R', "PLC已运行!", 'R', false},  {true, 'X', nullptr, 'X', true},
        {false, 'R', nullptr, 'S', true}, {false, 'S', "PLC已停止!", 'S', false}, {false, 'Y', nullptr, 'Y', true},
    };
    for (const Case& c : cases) {
        plc.SetRunState(c.state);
        script.messages.clear();
        // The panes are emptied for each case, so that finding pane 3 later proves that this
        // command wrote it.
        frame.panes.clear();
        c.run ? frame.OnPlcRun() : frame.OnPlcStop();
        EXPECT_EQ(plc.RunState(), c.after) << c.state;
        EXPECT_EQ(script.messages.empty(), c.message == nullptr) << c.state;
        if (c.message != nullptr && !script.messages.empty()) {
            EXPECT_EQ(script.messages[0], c.message);
        }
        // count is asked before the pane is read, because operator[] on the map would create the
        // entry.
        EXPECT_EQ(frame.panes.count(3) != 0, c.pane) << c.state;
        if (c.pane) {
            EXPECT_EQ(frame.panes[3], c.run ? "运行" : "停止");
        }
    }
    // A reply to the query that is no state.
    plc.SetRunState('S');
    // The first command frame is the state query. Spoiling its reply must stop the procedure with
    // a message before a run command is given.
    plc.InjectFault(FakePlcFault::WrongFunction, 1, kFnCommand);
    script.messages.clear();
    frame.OnPlcRun();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61517)}));
}

TEST_F(ControlTest, CommandsNeedAConnectedLink) {
    frame.OnPlcRun();
    frame.OnPlcClear();
    frame.OnStationId();
    frame.OnRtcSettings();
    frame.OnCopyPlcToPack();
    // Five commands, five identical messages: each refuses on its own, before it asks anything.
    EXPECT_EQ(script.messages, std::vector<std::string>(5, Text(kStrNotConnected)));
    EXPECT_FALSE(frame.OnUpdatePlcRunStop());
    // While simulating, run and stop need no link. They switch the simulator's flag, yet the
    // status pane follows as with a real PLC.
    frame.m_bSimulating = 1;
    EXPECT_TRUE(frame.OnUpdatePlcRunStop());
    frame.OnPlcRun();
    EXPECT_EQ(frame.m_sim.m_bRun.load(), 1);
    EXPECT_EQ(frame.panes[3], "运行");
    frame.OnPlcStop();
    EXPECT_EQ(frame.m_sim.m_bRun.load(), 0);
}

TEST_F(ControlTest, ClearAsksStopsAndReopensAtTheClearedFormat) {
    plc.SetFormat({57600, 8, Parity::Odd, 1});
    // Index 3 is 57600, data 1 is eight bits, parity 1 is odd and stop 0 is one stop bit: the same
    // format as the PLC's.
    g_linkSettings = {0, 3, 1, 1, 0};
    ConnectDirectly();
    plc.SetRunState('R');
    frame.OnPlcClear();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62774)}));
    // A running PLC is refused before the user is asked to confirm.
    EXPECT_TRUE(script.questions.empty());

    plc.SetRunState('S');
    // A marker in the program memory: it survives a cancelled clear and is 0 after a real one.
    plc.SetWord(kWordProgramMemory, 0x1234);
    script.messages.clear();
    script.answers.push_back(PromptAnswer::Cancel);
    frame.OnPlcClear();
    EXPECT_EQ(plc.Word(kWordProgramMemory), 0x1234);

    script.answers.push_back(PromptAnswer::Yes);
    frame.OnPlcClear();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62747)}));
    EXPECT_EQ(plc.Word(kWordProgramMemory), 0);
    // The single pause of 5 s belongs to the confirmed clear. The refused and the cancelled one
    // did not wait.
    EXPECT_EQ(sleeper.Sleeper().Pauses(), (std::vector<int32_t>{5000}));
    // After the clear the PLC is at 19200,8,N,2, so the port has to be reopened there or the link
    // would be lost.
    EXPECT_EQ(Formats().back(), (SerialFormat{19200, 8, Parity::None, 2}));
    // The settings and the status bar keep the format that was chosen.
    EXPECT_EQ(g_linkSettings, (LinkSettings{0, 3, 1, 1, 0}));
    EXPECT_EQ(frame.panes.count(2), 0u);
    EXPECT_EQ(frame.m_bConnected, 1);
    // The PLC talks at its new format.
    script.messages.clear();
    plc.SetRunState('S');
    // The run command gets through only if both ends now use the same format.
    frame.OnPlcRun();
    EXPECT_EQ(plc.RunState(), 'R');

    // A failed clear says so.
    plc.SetRunState('S');
    script.answers.push_back(PromptAnswer::Yes);
    // The query passes, the clear's late reply is spoilt.
    plc.InjectFault(FakePlcFault::None, 1, kFnCommand);
    plc.InjectFault(FakePlcFault::BadCrc, 1, kFnCommand);
    script.messages.clear();
    frame.OnPlcClear();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62746)}));
}

TEST_F(ControlTest, StationNumber) {
    ConnectDirectly();
    // The answers are taken in order: a cancelled prompt, then 0, then 7.
    linkScript.stations = {std::nullopt, 0, 7};
    frame.OnStationId();  // cancelled
    frame.OnStationId();  // 0 is no station
    EXPECT_EQ(plc.Log().size(), 0u);
    frame.OnStationId();
    EXPECT_EQ(frame.m_nStation, 7);
    EXPECT_EQ(plc.Station(), 7);
    // The prompt is given the station in use, which is still 1 at that point.
    EXPECT_EQ(linkScript.asked.back(), "station 1");

    // The JQX line takes it with the next parameter write.
    frame.m_bJQXModel = 1;
    // First a number that differs from the current station 7, then the same number again.
    linkScript.stations = {9, 7};
    plc.ClearLog();
    frame.OnStationId();
    // The new number is kept in m_nFoundStation, while m_nStation stays 7 because the PLC has not
    // been told yet and still answers there.
    EXPECT_EQ(frame.m_nFoundStation, 9);
    EXPECT_EQ(frame.m_nStation, 7);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62776)}));
    frame.OnStationId();
    // Entering the current station changes nothing: no second message and no frame.
    EXPECT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(plc.Log().empty());
}

TEST_F(ControlTest, ClockReadsWritesAndRefusesBadYears) {
    ConnectDirectly();
    // In register order: second, minute, hour, day, month, year, weekday. 9 March 2024 is a
    // Saturday, hence 6.
    const uint16_t clock[] = {42, 5, 17, 9, 3, 2024, 6};
    for (uint16_t k = 0; k < 7; ++k) {
        plc.SetRegister(static_cast<uint16_t>(kRegClock + k), clock[k]);
    }
    CRtcDlg dialog(frame);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.IsTimerRunning());
    EXPECT_EQ(dialog.m_time.nYear, 2024);
    EXPECT_EQ(dialog.m_time.nWeekday, 6);
    // The fields are written as they stand, the weekday from the date.
    dialog.OnEditDate();
    EXPECT_FALSE(dialog.IsTimerRunning());
    // A wrong weekday on purpose: the frame must carry 6, worked out from the date.
    dialog.m_time.nWeekday = 0;
    ASSERT_TRUE(dialog.SetPlcClock());
    const std::vector<uint8_t> frameBytes = LastFrame();
    // The values go out in BCD, one byte each: 42 becomes 0x42, and 2024 keeps its last two digits
    // as 0x24.
    EXPECT_EQ(std::vector<uint8_t>(frameBytes.begin() + 4, frameBytes.begin() + 11),
              (std::vector<uint8_t>{0x42, 0x05, 0x17, 0x09, 0x03, 0x24, 6}));
    EXPECT_TRUE(dialog.IsTimerRunning());

    dialog.m_time.nYear = 2100;
    EXPECT_FALSE(dialog.SetPlcClock());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61544)}));
    // A successful write restarts the timer, but a refused one leaves it stopped, so the rejected
    // year stays in the field.
    EXPECT_FALSE(dialog.IsTimerRunning());

    // A fixed PC clock makes the result predictable. 31 December 2024 is a Tuesday, so the weekday
    // 0 given here must arrive as 2.
    dialog.m_now = [] { return PlcClockTime{58, 59, 23, 31, 12, 2024, 0}; };
    dialog.OnSyncWithPc();
    EXPECT_EQ(plc.Register(kRegClock + 6), 2);
    // The dialog writes the year with two digits, although it also accepted the four-digit 2024
    // when reading.
    EXPECT_EQ(plc.Register(kRegClock + 5), 24);

    // A reply the PLC's clock cannot hold stops the reading.
    plc.SetRegister(kRegClock + 4, 13);
    script.messages.clear();
    dialog.OnTimer();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62796)}));
    EXPECT_FALSE(dialog.IsTimerRunning());
}

TEST_F(ControlTest, PackCopiesCheckTheModelVersionAndState) {
    ConnectDirectly();
    struct Case {
        uint16_t model;
        uint16_t version;
        char state;
        int32_t message;
    };
    // Each case breaks one condition and meets the others: the wrong model, a version one below
    // the needed 16, and a PLC that is running. Both copy directions must give the same message.
    const Case cases[] = {{129, 20, 'S', 62827}, {0x80, 15, 'S', 62828}, {0x80, 16, 'R', 62821}};
    for (const Case& c : cases) {
        plc.SetModel(c.model);
        plc.SetVersion(c.version);
        plc.SetRunState(c.state);
        script.messages.clear();
        frame.OnCopyPlcToPack();
        EXPECT_EQ(script.messages, (std::vector<std::string>{Text(c.message)})) << c.version;
        script.messages.clear();
        frame.OnCopyPackToPlc();
        EXPECT_EQ(script.messages, (std::vector<std::string>{Text(c.message)})) << c.version;
    }
}

TEST_F(ControlTest, PackCopyHoldsTheLinkWhileAPollWaits) {
    ConnectDirectly();
    plc.SetModel(0x80);
    plc.SetVersion(16);
    plc.SetRunState('S');
    // A poll pass tries the link during the 15 s wait.
    PollDuringPause poll(sleeper.Sleeper(), *frame.m_pLink);
    frame.OnCopyPlcToPack();
    // Finish is called before the log is read, so that the poll's own request is in it.
    EXPECT_TRUE(poll.Finish());
    // Thirty steps of 500 ms make the 15 s, with one progress position for each step.
    EXPECT_EQ(sleeper.Sleeper().Pauses(), std::vector<int32_t>(30, 500));
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61689)}));
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"begin 30 62857", "end"}));
    EXPECT_EQ(progress.positions.size(), 30u);
    // The copy's frame went before the poll's.
    const std::vector<uint8_t> functions = plc.Functions();
    EXPECT_EQ(functions.back(), kFnReadRegisters);
    // The poll's read comes after the copy command, although it was tried during the wait: the
    // copy keeps the link until it has finished.
    EXPECT_EQ(functions[functions.size() - 2], kFnCommand);

    sleeper.Sleeper().Clear();
    script.messages.clear();
    frame.OnCopyPackToPlc();
    // The other direction waits 20 steps, which is 10 s.
    EXPECT_EQ(sleeper.Sleeper().Pauses(), std::vector<int32_t>(20, 500));
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62822)}));
}

// A pack copy takes about 10 s; a slower one is waited for as long again,
// one slower still fails saying it timed out, and a port that hangs up
// ends the wait at once.
TEST_F(ControlTest, PackCopyWaitsAsLongAsThePackNeeds) {
    ConnectDirectly();
    plc.SetModel(0x80);
    plc.SetVersion(16);
    plc.SetRunState('S');
    // 14 s: the reply comes in the 28th step of 500 ms. The state query
    // goes first.
    plc.InjectFault(FakePlcFault::None, 1, kFnCommand);
    plc.InjectFault(FakePlcFault::Held, 1, kFnCommand);
    int pauses = 0;
    sleeper.Sleeper().SetHook([&] {
        // The hook runs at each simulated pause, so the reply is released at an exact step without
        // real waiting.
        if (++pauses == 28) {
            plc.ReleaseHeldReply();
        }
    });
    frame.OnCopyPackToPlc();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62822)}));
    EXPECT_EQ(sleeper.Sleeper().Pauses(), std::vector<int32_t>(28, 500));
    // The progress range stays at 20 although 28 steps were waited: the extra time is not
    // announced beforehand.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"begin 20 62858", "end"}));

    // 30 s: past the wait.
    sleeper.Sleeper().SetHook(nullptr);
    sleeper.Sleeper().Clear();
    script.messages.clear();
    plc.InjectFault(FakePlcFault::None, 1, kFnCommand);
    plc.InjectFault(FakePlcFault::Held, 1, kFnCommand);
    frame.OnCopyPackToPlc();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61546) + "\n" + Text(kStrTimeout)}));
    // The 20 announced steps and as many again: 40 times 500 ms is 20 s.
    EXPECT_EQ(sleeper.Sleeper().Pauses(), std::vector<int32_t>(40, 500));

    sleeper.Sleeper().Clear();
    script.messages.clear();
    // With a reply timeout of 8 s, finishing within 3 s of real time proves that the hang-up
    // itself was noticed and not just waited out.
    frame.m_pLink->SetReplyTimeout(8000);
    plc.InjectFault(FakePlcFault::None, 1, kFnCommand);
    plc.InjectFault(FakePlcFault::HangUp, 1, kFnCommand);
    const auto start = std::chrono::steady_clock::now();
    frame.OnCopyPackToPlc();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61546) + "\n" + Text(kStrLinkError)}));
    EXPECT_LE(sleeper.Sleeper().Pauses().size(), 20u);
}

TEST_F(ControlTest, PackCopyOfAProtectedPlcAsksThePassword) {
    ConnectDirectly();
    plc.SetModel(0x80);
    plc.SetVersion(16);
    plc.SetPassword("0000abcd", 1);
    // No value stands for a cancelled password prompt. The copy then ends with the read-failed
    // message.
    script.passwords.push_back(std::nullopt);
    frame.OnCopyPlcToPack();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrReadFailed)}));
    script.messages.clear();
    // The PLC's password is in small letters and this one in capitals, so the check must not
    // depend on the case.
    script.passwords.push_back(std::string("0000ABCD"));
    frame.OnCopyPlcToPack();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61689)}));
}

TEST_F(ControlTest, GotoErrorStepMapsInstructionLinesOnly) {
    ConnectDirectly();
    auto doc = std::make_unique<CQY700Doc>(&frame);
    doc->OnNewDocument();
    frame.m_pDoc = doc.get();
    // Builds the lines of an instruction list. An instruction takes one step here, while comments
    // are marked with kIlCommentSteps and must not be counted.
    const auto lines = [](std::initializer_list<std::pair<int32_t, const char*>> items) {
        IlLines result;
        for (const auto& [kind, text] : items) {
            IlLine line;
            line.kind = kind;
            line.text = text;
            line.steps = kind == kIlInstruction ? 1 : kIlCommentSteps;
            result.push_back(line);
        }
        return result;
    };
    doc->m_programs[0].pUnit->m_lines = lines({{kIlLineComment, "* first"},
                                               {kIlInstruction, "LD X000"},
                                               {kIlElementComment, "; start"},
                                               {kIlInstruction, "OUT Y000"}});
    doc->InsertProgramAt(1, "second", kProgramIl);
    doc->m_programs[1].pUnit->m_lines = lines({{kIlLineComment, "* second"},
                                               {kIlInstruction, "LD X001"},
                                               {kIlInstruction, "OUT Y001"},
                                               {kIlInstruction, "END"}});
    // Steps 0, 1 in the first program; 2, 3, 4 in the second.
    plc.SetRegister(kRegErrorStep, 3);
    frame.OnGotoErrorStep();
    EXPECT_EQ(frame.m_nCurProgram, 1);
    EXPECT_EQ(frame.selected, (std::vector<std::string>{"line 2"}));
    EXPECT_EQ(doc->m_bAllCompiled, 1);
    // Step 0, or a silent PLC: nothing, not even the compile.
    frame.selected.clear();
    // The flag is reset so that a compile in the next two attempts would show.
    doc->m_bAllCompiled = 0;
    plc.SetRegister(kRegErrorStep, 0);
    frame.OnGotoErrorStep();
    plc.InjectFault(FakePlcFault::NoAnswer, 1, kFnReadRegisters);
    // The register now holds a usable step, so it is the missing answer alone that stops the jump.
    plc.SetRegister(kRegErrorStep, 1);
    frame.OnGotoErrorStep();
    EXPECT_TRUE(frame.selected.empty());
    EXPECT_EQ(doc->m_bAllCompiled, 0);
    // The document is local and is destroyed before the frame, which must not keep a pointer to
    // it.
    frame.m_pDoc = nullptr;
}

TEST_F(ControlTest, MonitorCommandAsksToReadFirstAndToggles) {
    ConnectDirectly();
    auto doc = std::make_unique<CQY700Doc>(&frame);
    doc->OnNewDocument();
    frame.m_pDoc = doc.get();
    frame.m_nEditorKind = kEditorLadder;
    frame.m_nPlcErrorState = 2;
    // Declining to read the program first does not cancel the monitoring: it is still toggled
    // once, and the old error state is reset.
    script.answers.push_back(PromptAnswer::No);
    frame.OnMonitor();
    EXPECT_EQ(frame.toggles, 1);
    EXPECT_EQ(frame.m_nPlcErrorState, 0);
    EXPECT_EQ(script.questions, (std::vector<std::string>{Text(62810)}));
    EXPECT_TRUE(frame.OnUpdateMonitor());
    frame.m_bSimulating = 1;
    EXPECT_FALSE(frame.OnUpdateMonitor());
    frame.m_pDoc = nullptr;
}

// --- Modem ---------------------------------------------------------------------------------

class ModemTest : public FrameLinkTest {
protected:
    void SetUp() override {
        FrameLinkTest::SetUp();
        // Makes the fake PLC answer like a modem, so that AT commands are recorded instead of
        // being taken as frames.
        plc.SetModem(true);
    }
    CModemDlg Dialog() { return CModemDlg(frame, plc.DevicePath(), plc.Format()); }
    // Waits until the modem's answer is there to be read.
    void WaitForInput(std::size_t bytes) {
        // Waits 2 s at most and then returns without failing, so the expectations that follow must
        // notice missing input. The cast keeps the comparison signed.
        for (int i = 0; i < 400 && frame.m_pLink->BytesWaiting() < static_cast<long>(bytes); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

TEST_F(ModemTest, DialTexts) {
    CModemDlg dialog = Dialog();
    dialog.m_strPhone = "123";
    EXPECT_EQ(dialog.DialText(), "ATDT123\r\n");
    dialog.m_strExtension = "45";
    // The extension follows after three commas, which a modem takes as pauses in dialling.
    EXPECT_EQ(dialog.DialText(), "ATDT123,,,45\r\n");
}

TEST_F(ModemTest, ConfigureDialAndHangUp) {
    CModemDlg dialog = Dialog();
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.m_strInitCommand = "AT&D0";
    // The pauses are simulated and take no time, but the fake modem answers in real time, so each
    // pause gets 30 ms in which its reply can arrive.
    sleeper.Sleeper().SetHook([this] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    dialog.OnConfigure();
    EXPECT_EQ(plc.ModemCommands(), (std::vector<std::string>{"ATZ0", "AT&D0"}));
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62871)}));
    sleeper.Sleeper().SetHook(nullptr);

    dialog.m_strPhone = "5551234";
    dialog.OnDial();
    EXPECT_TRUE(dialog.IsDialling());
    WaitForInput(17);
    // OnPollTimer returns true as long as the dialling goes on. The answer may come in pieces, so
    // the loop waits for at least one more byte before the next poll.
    while (dialog.OnPollTimer()) {
        WaitForInput(1);
    }
    EXPECT_EQ(frame.m_bModemConnected, 1);
    EXPECT_EQ(dialog.m_nStatusId, 62867);
    EXPECT_TRUE(plc.IsModemConnected());

    dialog.OnHangUp();
    EXPECT_EQ(frame.m_bModemConnected, 0);
    const std::vector<int32_t> pauses = sleeper.Sleeper().Pauses();
    // The escape keeps the modem's guard time before and after.
    ASSERT_GE(pauses.size(), 3u);
    // The third and second pauses from the end enclose the "+++". The last one comes after them
    // and is not checked.
    EXPECT_GE(pauses[pauses.size() - 3], 1000);
    EXPECT_GE(pauses[pauses.size() - 2], 1000);
    // The modem records ATH0 in its own time, so the test waits for it, up to 10 s.
    for (int i = 0; i < 1000 && plc.ModemCommands().back() != "ATH0"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::vector<std::string> commands = plc.ModemCommands();
    EXPECT_EQ(std::vector<std::string>(commands.end() - 2, commands.end()),
              (std::vector<std::string>{"+++", "ATH0"}));
}

TEST_F(ModemTest, ASetupCommandWithItsLineEndIsSentAsItStands) {
    CModemDlg dialog = Dialog();
    ASSERT_TRUE(dialog.OnInitDialog());
    // With the modem switched off no answer to the command comes, and the configuration ends with
    // 62864 instead of the success text 62871.
    plc.SetModem(false);
    plc.ClearLog();
    dialog.m_strInitCommand = "ATE0\r\n";
    dialog.OnConfigure();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62864)}));
}

TEST_F(ModemTest, ConnectSplitOverTwoPollsIsFound) {
    CModemDlg dialog = Dialog();
    ASSERT_TRUE(dialog.OnInitDialog());
    // The fake modem would answer the dialling at once and in one piece. It is switched off so
    // that the test decides where the answer is split.
    plc.SetModem(false);
    dialog.OnDial();
    CPlcLink& link = *frame.m_pLink;
    // The modem's answer arrives in two pieces.
    const auto arrive = [&](const std::string& piece) {
        // The fake PLC sends its raw reply in response to a request, so a diagnostics frame is
        // written just to set it off.
        PlcFrame probe = BuildDiagnosticsFrame(1);
        plc.InjectRawReply(std::vector<uint8_t>(piece.begin(), piece.end()));
        link.Write(probe.data(), probe.size());
        WaitForInput(piece.size());
    };
    arrive("\r\nCONN");
    // Half a word is no result. The first piece must be kept between polls, or "ECT 9600" alone
    // would never be recognised.
    EXPECT_TRUE(dialog.OnPollTimer());
    arrive("ECT 9600\r\n");
    EXPECT_FALSE(dialog.OnPollTimer());
    EXPECT_EQ(frame.m_bModemConnected, 1);
}

TEST_F(ModemTest, FloodsAreDiscardedAndTheDialTimesOut) {
    CModemDlg dialog = Dialog();
    ASSERT_TRUE(dialog.OnInitDialog());
    plc.SetModem(false);
    dialog.OnDial();
    std::vector<uint8_t> flood(5000, 'C');
    plc.InjectRawReply(flood);
    const PlcFrame probe = BuildDiagnosticsFrame(1);
    frame.m_pLink->Write(probe.data(), probe.size());
    // More than 1000 bytes must be waiting before the poll, so that it sees a flood and not an
    // ordinary piece of an answer.
    WaitForInput(1001);
    EXPECT_TRUE(dialog.OnPollTimer());
    // The flood is dropped and not added to the collected reply, yet the dialling goes on until
    // its timeout.
    EXPECT_TRUE(dialog.m_strReply.empty());
    // The timeout is called by hand instead of being waited for. The status line and the message
    // use the same text.
    dialog.OnDialTimeout();
    EXPECT_EQ(dialog.m_nStatusId, 62865);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62865)}));
    EXPECT_EQ(frame.m_bModemConnected, 0);
}

TEST_F(ModemTest, HangUpAtCloseAsksFirst) {
    CModemDlg dialog = Dialog();
    ASSERT_TRUE(dialog.OnInitDialog());
    frame.m_bModemConnected = 1;
    script.answers.push_back(PromptAnswer::No);
    frame.HangUpModem();
    // After No the connection stays up and is still marked as connected, so the next call asks
    // again.
    EXPECT_EQ(frame.m_bModemConnected, 1);
    script.answers.push_back(PromptAnswer::Yes);
    frame.HangUpModem();
    EXPECT_EQ(frame.m_bModemConnected, 0);
    EXPECT_EQ(script.questions, std::vector<std::string>(2, Text(62868)));
}

} // namespace
