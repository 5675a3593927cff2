// The four communication wizards driven through their models' steps and run
// from a ladder view on a real unit: the networks they write at the cursor,
// what the unit compiles to, one undo step, and what they refuse.

#include "tests/ladder/LadderDiagram.h"
#include "tests/ladder/LadderViewKit.h"
#include "tests/support/RecordingViews.h"

#include "wizards/CommWizards.h"
#include "wizards/LinkWizards.h"
#include "wizards/WizardRungs.h"

#include <functional>

namespace {

using Rows = std::vector<std::string>;

// A cell row as the texts of its elements, "|" where a link leaves column 0.
std::string Summary(const CLadderRung& rung)
{
    // Texts are joined by single blanks, so a whole rung compares as one string.
    std::string text;
    for (const CLadderCell& cell : rung.m_cells) {
        if (cell.m_nKind == kCellEmpty || cell.m_nKind == kCellLine || cell.m_strText.empty())
            continue;
        text += (text.empty() ? "" : " ") + cell.m_strText;
    }
    // The size test comes first because a rung may hold fewer than three link flags.
    if (rung.m_linkFlags.size() > 2 && rung.m_linkFlags[2] != 0)
        text += " |";
    return text;
}

// Fixture that owns a recording view and the cursor row. A test fills a wizard through Run, then
// reads the result either as rung texts from RowsFrom or as instruction lines from Compiled.
class WizardNetworksTest : public laddertest::LadderViewTest {
protected:
    void SetUp() override
    {
        // The base sets up first because the view is built on its frame and LoadIl needs the unit.
        LadderViewTest::SetUp();
        view = std::make_unique<RecordingLadderView>(frame);
        // Something the networks go above.
        LoadIl({"LD X010", "OUT Y010"});
        row = 0;
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order: snapshots go while the view still exists, and the
        // view goes before the base it was built on.
        view->DiscardSnapshots(true);
        view.reset();
        LadderViewTest::TearDown();
    }

    // The wizard run from the view, its pages filled as a user would and
    // its steps taken as the window takes them; false when a step refused.
    bool Run(CTwoPageWizard& wizard, const std::function<void()>& first = {}, const std::function<void()>& second = {})
    {
        // The cursor row decides where the networks are inserted, so it is set before the wizard
        // runs.
        unit->m_nCursorRow = row;
        bool accepted = false;
        // The answer captures Run's locals by reference, so it is valid only during this call. It
        // has to be invoked inside RunWizard, since accepted is read straight afterwards.
        view->wizardAnswer = [&](CInstructionWizard&) {
            // Both fillers are optional; calling an empty std::function would throw.
            if (first)
                first();
            const WizardStep next = wizard.OnNext();
            if (!next.done)
                return false;
            // The second page is filled only after Next has succeeded, so a refusal on the first
            // page leaves it untouched.
            if (second)
                second();
            const WizardStep ok = wizard.OnOK();
            accepted = ok.done;
            return ok.done;
        };
        view->RunWizard(wizard);
        return accepted;
    }

    Rows RowsFrom(int32_t first, int32_t count) const
    {
        Rows rows;
        // Stops at the last rung, so asking for too many rows gives a shorter list instead of
        // reading past the end.
        for (int32_t r = first; r < first + count && r < unit->RungCount(); ++r)
            rows.push_back(Summary(*unit->GetRung(r)));
        return rows;
    }

    Rows Compiled()
    {
        // Old results are cleared and the range spans every rung, so the lines returned come from
        // this compile alone.
        unit->m_compiledNetworks.clear();
        unit->m_compileRanges = {RowRange{0, unit->RungCount() - 1}};
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_EQ(unit->Compile(), 1) << unit->GetErrorText();
        return laddertest::LineTexts(*unit);
    }

    // Fills the two conditions of the second page with LD X1 and LD X2, distinct from the X000 of
    // the default enable condition, so each network can be recognised in the compiled lines.
    static void Conditions(WizardCondition& second, WizardCondition& start)
    {
        second = {0, kLetterX, 1};
        start = {0, kLetterX, 2};
    }

    std::unique_ptr<RecordingLadderView> view;
    int32_t row = 0;
};

TEST_F(WizardNetworksTest, RsWithItsDefaultsWritesFiveNetworksThatCompile)
{
    CRsWizard rs;
    ASSERT_TRUE(Run(rs, {}, [&] { Conditions(rs.m_data.m_send, rs.m_data.m_start); }));
    // Three networks take five rows: the three set-up boxes hang on X000 on linked rows, the last
    // of them without a link below. The sixth row is the rung loaded in SetUp, pushed down.
    EXPECT_EQ(RowsFrom(0, 6), (Rows{"X000 MOV H8F D8120 |", "MOV K5 D8129 |", "SET M8161", "X001 SET M8122",
                                    "X002 RS D0 K0 D0 K0 K0", "X010 Y010"}));
    EXPECT_EQ(Compiled(), (Rows{"LD X000", "MOV H8F D8120", "MOV K5 D8129", "SET M8161", "LD X001", "SET M8122",
                                "LD X002", "RS D0 K0 D0 K0 K0", "LD X010", "OUT Y010"}));
    // The whole insertion is one undo step, however many rungs it writes.
    EXPECT_EQ(view->UndoFiles().size(), 1u);
    EXPECT_EQ(frame.m_bModified, 1);
    EXPECT_GE(view->invalidations, 1);
}

TEST_F(WizardNetworksTest, RsOptionsAddTheCrcTheCharactersAndTheResets)
{
    CRsWizard rs;
    ASSERT_TRUE(Run(
        rs,
        [&] {
            // Port choice 1 moves the port's special elements up by 200, for example D8120 to
            // D8320 and M8123 to M8323, and makes the last operand of RS K1.
            rs.m_comm.m_nPort = 1;
            rs.m_comm.m_bResetM8123 = true;
            rs.m_comm.m_bResetM8129 = true;
        },
        [&] {
            Conditions(rs.m_data.m_send, rs.m_data.m_start);
            rs.m_data.m_bCrc = true;
            rs.m_data.m_nCrcStart = 100;
            rs.m_data.m_nCrcStartIndex = 1;
            rs.m_data.m_nCrcResult = 200;
            rs.m_data.m_nCrcResultIndex = 17;
            rs.m_data.m_strCrcCount = "10";
            rs.m_data.m_bStartCharacter = true;
            rs.m_data.m_bEndCharacter = true;
        }));
    // H38F is the default H8F plus H300 for the two characters. CRC and the character moves stay
    // under X000 with the set-up, index choices 1 and 17 become V0 and Z0, and the flag resets
    // follow the RS network. M8161 does not move with the port.
    EXPECT_EQ(Compiled(), (Rows{"LD X000", "MOV H38F D8320", "MOV K5 D8329", "SET M8161", "CRC D100V0 D200Z0 K10",
                                "MOV H2 D8324", "MOV H3 D8325", "LD X001", "SET M8322", "LD X002",
                                "RS D0 K0 D0 K0 K1", "LD M8323", "RST M8323", "LD M8329", "RST M8329", "LD X010",
                                "OUT Y010"}));
}

TEST_F(WizardNetworksTest, RsWritesWhatThePagesHeldWhenOkWasTaken)
{
    CRsWizard rs;
    rs.m_comm.m_nD8129 = 9;
    ASSERT_TRUE(rs.OnNext().done);
    rs.m_data.m_nSendRegister = 12;
    // Back restores the first page from the copy taken at Next, so the 9 survives, and it leaves
    // the second page's 12 in place.
    ASSERT_TRUE(rs.OnBack().done);
    EXPECT_EQ(rs.m_comm.m_nD8129, 9);
    // An edit made after Back counts once Next copies the page again, so 20 and not 9 must reach
    // the rung.
    rs.m_comm.m_nD8129 = 20;
    ASSERT_TRUE(rs.OnNext().done);
    EXPECT_EQ(rs.m_data.m_nSendRegister, 12);
    Conditions(rs.m_data.m_send, rs.m_data.m_start);
    ASSERT_TRUE(rs.OnOK().done);
    const std::vector<WizardNetwork> networks = rs.Networks();
    // Set-up, send and RS only; with no reset option ticked nothing follows them.
    ASSERT_EQ(networks.size(), 3u);
    EXPECT_EQ(networks[0].outputs[1].tokens, (std::vector<std::string>{"MOV", "K20", "D8129"}));
    EXPECT_EQ(networks[2].outputs[0].tokens[1], "D12");
}

TEST_F(WizardNetworksTest, RsRegistersAndCharactersAreKeptToWhatTheRungsTake)
{
    EXPECT_EQ(LimitDataRegister(-1), 0);
    EXPECT_EQ(LimitDataRegister(99999), 7999);
    EXPECT_EQ(LimitDataRegister(8000), 7999);
    EXPECT_EQ(LimitDataRegister(12), 12);
    // The filter returns the earlier text when the new one is not hex or is longer than two
    // digits. Clearing the field is allowed while typing and is refused only at OK.
    EXPECT_EQ(CRsDataPage::AcceptCharacterText("2", "2A"), "2A");
    EXPECT_EQ(CRsDataPage::AcceptCharacterText("2", "2G"), "2");
    EXPECT_EQ(CRsDataPage::AcceptCharacterText("2A", "2AB"), "2A");
    EXPECT_EQ(CRsDataPage::AcceptCharacterText("2", ""), "");

    // An empty character is refused at OK with the focus on it.
    CRsWizard rs;
    ASSERT_TRUE(rs.OnNext().done);
    Conditions(rs.m_data.m_send, rs.m_data.m_start);
    rs.m_data.m_bEndCharacter = true;
    rs.m_data.m_strEndCharacter.clear();
    const WizardStep refused = rs.OnOK();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, kStrEndCharacterMissing);
    EXPECT_EQ(refused.field, 1141);
    // The refusal keeps the wizard on the second page, so the same object can be corrected and
    // confirmed below.
    EXPECT_EQ(rs.Page(), kSecondPage);
    // A negative register never reaches the rung.
    rs.m_data.m_strEndCharacter = "0D";
    rs.m_data.m_nSendRegister = -1;
    ASSERT_TRUE(rs.OnOK().done);
    EXPECT_EQ(rs.Networks()[2].outputs[0].tokens[1], "D0");
    // The end character's box is the last one in the set-up network, and the leading zero of 0D is
    // dropped in the operand.
    EXPECT_EQ(rs.Networks()[0].outputs.back().tokens, (std::vector<std::string>{"MOV", "HD", "D8125"}));
}

TEST_F(WizardNetworksTest, FrameRefusesConditionsWithTheirMessagesAndFields)
{
    CRsWizard rs;
    // X8 is refused because 8 is no octal digit.
    rs.m_comm.m_enable = {0, kLetterX, 8};
    WizardStep step = rs.OnNext();
    EXPECT_FALSE(step.done);
    EXPECT_EQ(step.message, kStrEnableConditionWrong);
    EXPECT_EQ(step.page, kFirstPage);
    EXPECT_EQ(step.field, 1022);
    EXPECT_EQ(rs.Page(), kFirstPage);

    // M7999 lies in the gap between 7679 and 8000, so it is refused while M8000 passes.
    rs.m_comm.m_enable = {1, kLetterM, 7999};
    EXPECT_FALSE(rs.OnNext().done);
    rs.m_comm.m_enable = {1, kLetterM, 8000};
    rs.m_comm.m_nD8129 = 256;
    step = rs.OnNext();
    EXPECT_EQ(step.message, kStrIntegerRange);
    // The arguments carry the allowed limits, 5 and 255, for the message text.
    EXPECT_EQ(step.arguments, (std::vector<int32_t>{5, 255}));
    EXPECT_EQ(step.field, 1142);
    rs.m_comm.m_nD8129 = 255;
    ASSERT_TRUE(rs.OnNext().done);
    EXPECT_EQ(rs.m_strEnable, "LDI M8000");

    // Y400 is above the last octal number, 377.
    rs.m_data.m_send = {0, kLetterY, 400};
    step = rs.OnOK();
    EXPECT_EQ(step.message, kStrSendConditionWrong);
    EXPECT_EQ(step.field, 1022);
    rs.m_data.m_send = {2, kLetterS, 4095};
    // The send condition is now valid, so the check reaches the start condition, where T512 is one
    // past the last timer.
    rs.m_data.m_start = {3, kLetterT, 512};
    step = rs.OnOK();
    EXPECT_EQ(step.message, kStrStartConditionWrong);
    EXPECT_EQ(step.field, 1023);
    rs.m_data.m_start = {3, kLetterC, 255};
    ASSERT_TRUE(rs.OnOK().done);
    EXPECT_EQ(rs.m_strSecond, "LDP S4095");
    EXPECT_EQ(rs.m_strStart, "LDF C255");
}

TEST_F(WizardNetworksTest, MbusRefusesRtuWithSevenDataBitsAndTakesAscii)
{
    CMbusWizard mbus;
    // Data choice 0 means seven bits. Next accepts it, because only the mode on the second page
    // decides whether it is allowed; the refusal comes at OK.
    EXPECT_FALSE(Run(mbus, [&] { mbus.m_comm.m_nDataBits = 0; },
                     [&] { Conditions(mbus.m_data.m_send, mbus.m_data.m_start); }));
    EXPECT_EQ(RowsFrom(0, 1), Rows{"X010 Y010"});
    EXPECT_TRUE(view->UndoFiles().empty());
    // The pages keep their values after a refusal, so a second OK gives the same answer and its
    // message can be read here.
    EXPECT_EQ(mbus.OnOK().message, kStrRtuNeedsEightBits);
    EXPECT_EQ(mbus.Page(), kSecondPage);

    CMbusWizard ascii;
    ASSERT_TRUE(Run(
        ascii, [&] { ascii.m_comm.m_nDataBits = 0; },
        [&] {
            Conditions(ascii.m_data.m_send, ascii.m_data.m_start);
            ascii.m_data.m_nMode = 1;
        }));
    // H208E is H2000 for ASCII plus H8E, the default H8F with bit 0 cleared for seven data bits.
    EXPECT_EQ(RowsFrom(0, 1), Rows{"X000 MOV H208E D8120 |"});
}

TEST_F(WizardNetworksTest, MbusOnTheSecondPort)
{
    CMbusWizard mbus;
    ASSERT_TRUE(Run(mbus, [&] { mbus.m_comm.m_nPort = 1; },
                    [&] { Conditions(mbus.m_data.m_send, mbus.m_data.m_start); }));
    // The port shows in three places: D8320 and D8329 in the set-up, M8322 for sending, and the
    // final K1 of MBUS.
    EXPECT_EQ(Compiled(), (Rows{"LD X000", "MOV H8F D8320", "MOV K5 D8329", "SET M8161", "LD X001", "SET M8322",
                                "LD X002", "MBUS D0 K0 D0 K0 K1", "LD X010", "OUT Y010"}));
}

TEST_F(WizardNetworksTest, DtlkStationZeroSetsTheLinkAndOtherStationsOnlyTheirNumber)
{
    CDtlkWizard dtlk;
    ASSERT_TRUE(Run(dtlk, {}, [&] { Conditions(dtlk.m_station.m_config, dtlk.m_station.m_start); }));
    // The set-up under X000 is the format word alone, without the D8129 and M8161 boxes of RS and
    // MBUS. The link registers D8176 to D8180 are written under the config condition.
    EXPECT_EQ(Compiled(), (Rows{"LD X000", "MOV H8F D8120", "LD X001", "MOV K0 D8176", "MOV K7 D8177",
                                "MOV K0 D8178", "MOV K3 D8179", "MOV K5 D8180", "LD X002", "DTLK K0", "LD X010",
                                "OUT Y010"}));

    CDtlkWizard other;
    other.m_station.m_nStation = 5;
    other.m_link.m_nPort = 1;
    Conditions(other.m_station.m_config, other.m_station.m_start);
    ASSERT_TRUE(other.OnNext().done);
    ASSERT_TRUE(other.OnOK().done);
    EXPECT_EQ(other.Networks()[0].outputs[0].tokens, (std::vector<std::string>{"MOV", "H8F", "D8320"}));
    // Station 5 writes its own number to D8176 and nothing else under the config condition.
    ASSERT_EQ(other.Networks()[1].outputs.size(), 1u);
    EXPECT_EQ(other.Networks()[1].outputs[0].tokens, (std::vector<std::string>{"MOV", "K5", "D8176"}));
    EXPECT_EQ(other.Networks()[2].outputs[0].tokens, (std::vector<std::string>{"DTLK", "K1"}));
}

TEST_F(WizardNetworksTest, DtlkAsksForEightDataBitsAndChecksItsRanges)
{
    CDtlkWizard dtlk;
    dtlk.m_link.m_nDataBits = 0;
    const WizardStep next = dtlk.OnNext();
    // This step succeeds and still carries a message: seven data bits are corrected to eight on
    // the page instead of being refused.
    EXPECT_TRUE(next.done);
    EXPECT_EQ(next.message, kStrEightBitsSet);
    EXPECT_EQ(dtlk.m_link.m_nDataBits, 1);
    EXPECT_EQ(dtlk.m_link.FormatWord() & 1, 1);

    // Each value is one the page must refuse, paired with the id of the field that should get the
    // focus.
    const std::tuple<int32_t*, int32_t, int32_t> refused[] = {{&dtlk.m_station.m_nStations, 16, 1141},
                                                              {&dtlk.m_station.m_nRetries, 11, 1142},
                                                              {&dtlk.m_station.m_nTimeout, 4, 1143}};
    for (const auto& [field, value, id] : refused) {
        // The old value is put back after each case, so the next refusal can come only from its
        // own field.
        const int32_t kept = *field;
        *field = value;
        const WizardStep ok = dtlk.OnOK();
        EXPECT_EQ(ok.message, kStrIntegerRange) << id;
        EXPECT_EQ(ok.field, id);
        *field = kept;
    }
    dtlk.m_station.m_config = {0, kLetterX, 9};
    EXPECT_EQ(dtlk.OnOK().message, kStrConfigConditionWrong);
}

TEST_F(WizardNetworksTest, DtlkAreaTextsFollowStationAndOption)
{
    CDtlkStationPage page;
    EXPECT_EQ(page.RelayArea(), "-");
    EXPECT_EQ(page.RegisterArea(), "D0~D3");
    page.m_nStation = 3;
    page.m_nOption = 2;
    // Relay areas start at 2000 plus 64 per station, so station 3 starts at M2192, and option 2
    // covers 64 relays up to M2255. Registers start at 10 per station, with eight in use for
    // option 2 and four otherwise.
    EXPECT_EQ(page.RelayArea(), "M2192~M2255");
    EXPECT_EQ(page.RegisterArea(), "D30~D37");
    page.m_nOption = 0;
    EXPECT_EQ(page.RelayArea(), "-");
    EXPECT_EQ(page.RegisterArea(), "D30~D33");
    page.m_nStation = 15;
    page.m_nOption = 1;
    // Station 15 starts at 2000 + 960 = M2960; option 1 covers 32 relays, half of what option 2
    // takes.
    EXPECT_EQ(page.RelayArea(), "M2960~M2991");
    EXPECT_EQ(page.RegisterArea(), "D150~D153");
    page.m_nOption = 2;
    EXPECT_EQ(page.RelayArea(), "M2960~M3023");
    EXPECT_EQ(page.RegisterArea(), "D150~D157");
}

TEST_F(WizardNetworksTest, RmioStationZeroLeavesD8378Alone)
{
    CRmioWizard rmio;
    ASSERT_TRUE(Run(rmio, {}, [&] { Conditions(rmio.m_station.m_config, rmio.m_station.m_start); }));
    // The config network goes from D8377 straight to D8379, with no box for D8378.
    EXPECT_EQ(Compiled(), (Rows{"LD X000", "MOV H8F D8120", "LD X001", "MOV K0 D8376", "MOV K4 D8377",
                                "MOV K3 D8379", "MOV K5 D8380", "LD X002", "RMIO K0", "LD X010", "OUT Y010"}));

    CRmioStationPage page;
    EXPECT_EQ(page.FirstArea(), "-");
    EXPECT_EQ(page.SecondArea(), "-");
    page.m_nStation = 2;
    // Between stations 2 and 4 the first area moves by 80, which is 40 per station for 36 relays.
    // The second moves by 48, its 24 relays lying end to end.
    EXPECT_EQ(page.FirstArea(), "M4240~M4275");
    EXPECT_EQ(page.SecondArea(), "M4624~M4647");
    page.m_nStation = 4;
    EXPECT_EQ(page.FirstArea(), "M4320~M4355");
    EXPECT_EQ(page.SecondArea(), "M4672~M4695");
    page.m_nStations = 5;
    const WizardStep refused = page.CheckRanges();
    EXPECT_EQ(refused.message, kStrIntegerRange);
    EXPECT_EQ(refused.arguments, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(refused.field, 1141);
}

TEST_F(WizardNetworksTest, NetworksGoAtTheCursorRowAndOneUndoTakesThemAway)
{
    LoadIl({"LD X010", "OUT Y010", "LD X011", "MOV K1 D0"});
    const std::vector<uint8_t> before = view->ContentBytes();
    row = 1;  // the row of the box
    CDtlkWizard dtlk;
    ASSERT_TRUE(Run(dtlk, {}, [&] { Conditions(dtlk.m_station.m_config, dtlk.m_station.m_start); }));
    EXPECT_EQ(RowsFrom(0, 1), Rows{"X010 Y010"});
    // No link mark follows, because this set-up network has a single box.
    EXPECT_EQ(RowsFrom(1, 1), Rows{"X000 MOV H8F D8120"});
    // The rung that was at the cursor now stands below the new networks, so its box compiles last.
    EXPECT_EQ(Compiled().back(), "MOV K1 D0");
    view->OnEditUndo();
    // Comparing the whole content in bytes shows that one undo removes all the inserted rungs, not
    // just the last.
    EXPECT_EQ(view->ContentBytes(), before);
}

TEST_F(WizardNetworksTest, CursorOnTheLastRowWritesAboveIt)
{
    row = unit->RungCount() - 1;
    CRmioWizard rmio;
    ASSERT_TRUE(Run(rmio, {}, [&] { Conditions(rmio.m_station.m_config, rmio.m_station.m_start); }));
    const Rows compiled = Compiled();
    // The networks land after the loaded rung but above the empty closing row, which must remain
    // last.
    EXPECT_EQ(compiled.front(), "LD X010");
    EXPECT_EQ(compiled.back(), "RMIO K0");
    EXPECT_TRUE(RowsFrom(unit->RungCount() - 1, 1) == Rows{""});
}

TEST_F(WizardNetworksTest, CancelledWizardWritesNothing)
{
    const std::vector<uint8_t> before = view->ContentBytes();
    CRsWizard rs;
    // With no answer set, none of the wizard's steps are taken.
    view->wizardAnswer = nullptr;
    view->RunWizard(rs);
    EXPECT_EQ(view->ContentBytes(), before);
    EXPECT_TRUE(view->UndoFiles().empty());
    EXPECT_EQ(frame.m_bModified, 0);
}

TEST_F(WizardNetworksTest, RefusedRungLeavesTheUnitAsItWasWithoutAStep)
{
    const std::vector<uint8_t> before = view->ContentBytes();
    // A box the ladder cannot place (nothing to place: message 44) in the middle.
    struct Refusing final : CTwoPageWizard {
        WizardKind Kind() const override { return WizardKind::Rs; }
        std::vector<WizardNetwork> Networks() const override
        {
            // The first network can be placed and the second has a box without tokens. The failure
            // therefore comes after a rung has been accepted, which shows that the insertion is
            // all or nothing.
            return {{"LD X000", {{{"MOV", "K1", "D0"}, false}}}, {"LD X001", {{{}, false}}}};
        }
        WizardCondition EnableCondition() const override { return {}; }
        WizardCondition SecondCondition() const override { return {}; }
        WizardCondition StartCondition() const override { return {}; }
        int32_t SecondConditionMessage() const override { return 0; }
        WizardStep CheckFirstPage() const override { return WizardStep::Done(); }
        WizardStep CheckSecondPage() const override { return WizardStep::Done(); }
        WizardStep NextStep() override { return WizardStep::Done(); }
        void BackStep() override {}
        WizardStep OKStep() override { return WizardStep::Done(); }
    } refusing;
    laddertest::MessageRecorder messages;
    // Run returns true because the wizard itself accepted OK; the refusal happens afterwards, when
    // the view places the networks.
    ASSERT_TRUE(Run(refusing));
    EXPECT_EQ(messages.codes, std::vector<int32_t>{44});
    EXPECT_EQ(view->ContentBytes(), before);
    EXPECT_TRUE(view->UndoFiles().empty());
    EXPECT_EQ(frame.m_bModified, 0);
}

} // namespace
