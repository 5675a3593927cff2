// The FBD view's online monitoring without its window: the request lists of
// the blocks' operands, the start against the fake PLC on a pseudo-terminal
// with its model and password checks, the values the blocks draw online and
// simulating, and the element setting of a monitoring double click.

#include "fbd/FbdMonitor.h"
#include "fbd/FbdViewCore.h"

#include "fbd/blocks/ElementBox.h"
#include "ladder/LadderValueSource.h"
#include "link/LinkTexts.h"
#include "tests/fbd/FbdTestKit.h"
#include "tests/fbd/FbdViewKit.h"
#include "tests/support/FakePlc.h"
#include "tests/support/FakePlcConnect.h"
#include "tests/support/RecordingDrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Names = std::vector<std::string>;

} // namespace

// GoogleTest finds this overload by argument-dependent lookup, so it stands at global scope and
// not in the unnamed namespace around it. A failed comparison then prints the pair as {M10, }.
void PrintTo(const MonitorSetElements& elements, std::ostream* out)
{
    *out << "{" << elements.bit << ", " << elements.word << "}";
}

namespace {

// Stands in for the element setting dialog: it notes each request and returns at once, so a test
// can compare what was opened, and in which order.
class CRecordingElementSet : public IElementSetDialog {
public:
    void OpenElementSet(const std::string& bit, const std::string& word) override { opened.push_back({bit, word}); }
    std::vector<MonitorSetElements> opened;
};

// The lists of usage records.
std::pair<Names, Names> Expand(const std::vector<OperandUsage>& usage)
{
    // The first list of the returned pair holds the element names, the second the statements.
    // Callers unpack them in that order.
    Names elements;
    Names statements;
    ExpandUsageToMonitorLists(usage, elements, statements);
    return {elements, statements};
}

TEST(FbdMonitorLists, EachUsageRecordAsksWhatItsLetterWidthAndCountSay)
{
    // Width 0 asks for bits, and the count is then the length of a run. A run on X or Y is
    // numbered in octal, so three from X006 end at X010. The first name stays as written and the
    // following ones get three digits; the list is in text order, which puts M006 before M5. A
    // leading # marks a 32-bit value, reached by width 32 or by two words, and ;T0 is a timer's
    // word where T0 is its bit. Indexed operands and bit groups go to the statements, constants
    // and labels nowhere.
    struct Case {
        OperandUsage usage;
        Names elements;
        Names statements;
    };
    const Case cases[] = {
        {{"Y010", 0, 2}, {"Y010", "Y011"}, {}},
        {{"X006", 0, 3}, {"X006", "X007", "X010"}, {}},
        {{"M5", 0, 3}, {"M006", "M007", "M5"}, {}},
        {{"S20", 0, 1}, {"S20"}, {}},
        {{"D100", 16, 1}, {"D100"}, {}},
        {{"D100", 16, 2}, {"#D100"}, {}},
        {{"D0V1", 16, 1}, {}, {"D0V1"}},
        {{"D0Z1", 32, 1}, {}, {"#D0Z1"}},
        {{"T0", 16, 1}, {";T0"}, {}},
        {{"T0", 0, 1}, {"T0"}, {}},
        {{"T0", 16, 2}, {"#T0"}, {}},
        {{"C200", 32, 1}, {"#C200"}, {}},
        {{"C5", 0, 1}, {"C5"}, {}},
        {{"V2", 16, 1}, {"V2"}, {}},
        {{"Z3", 16, 1}, {"Z3"}, {}},
        {{"Z3", 32, 1}, {"#Z3"}, {}},
        {{"K4M0", 16, 1}, {}, {"K4M0"}},
        {{"K4M0", 32, 1}, {}, {"#K4M0"}},
        {{"H10", 16, 1}, {}, {}},
        {{"E1.5", 32, 1}, {}, {}},
        {{"P3", 0, 1}, {}, {}},
        {{"I001", 0, 1}, {}, {}},
        {{"", 16, 1}, {}, {}},
        // A run longer than a bit group ends at 32 names.
        {{"M0", 0, 1 << 20}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage.name + " width " + std::to_string(c.usage.width) + " count " +
                     std::to_string(c.usage.count));
        const auto [elements, statements] = Expand({c.usage});
        // The table leaves this case's lists empty, so it is checked by size and last name
        // instead: of 1048576 bits asked for, M0 to M031 remain.
        if (c.usage.count == 1 << 20) {
            EXPECT_EQ(elements.size(), 32u);
            EXPECT_EQ(elements.back(), "M031");
            continue;
        }
        EXPECT_EQ(elements, c.elements);
        EXPECT_EQ(statements, c.statements);
    }
    // Several records: each text once, in order.
    const auto [elements, statements] = Expand({{"D0", 16, 1}, {"X000", 0, 1}, {"D0", 16, 1}, {"K4M0", 16, 1}});
    EXPECT_EQ(elements, (Names{"D0", "X000"}));
    EXPECT_EQ(statements, (Names{"K4M0"}));
}

// Adds a fake PLC and the recording element setting to the view fixture. Tests that never call
// Connect hand their values to the view themselves.
class FbdMonitorTest : public FbdViewFixture {
protected:
    FbdMonitorTest() { frame.m_pElementSetDialog = &elementSet; }
    void TearDown() override
    {
        // The link is closed before the base fixture is torn down, while the frame and the fake
        // PLC are both still there.
        DisconnectFromFakePlc(frame);
        FbdViewFixture::TearDown();
    }

    // One network of one block made from each statement.
    CFBDBlock& AddBlock(const std::string& statement)
    {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(statement);
        EXPECT_NE(block, nullptr) << statement;
        // Each call appends a network, so the order of the calls gives the network indexes the
        // tests use, and each block is number 0 in its network.
        return unit->m_networks.emplace_back().AddBlock(std::move(block));
    }
    void LayOut()
    {
        // The relayout runs with the view as the blocks' context, which the scope holds until this
        // helper returns. The draw that follows goes into a context nobody reads.
        CFbdBlockContextScope scope(view);
        unit->Relayout();
        CRecordingDrawContext dc;
        view.OnDraw(dc);
    }
    std::vector<std::string> Paint()
    {
        // A fresh context for each paint, so a text from an earlier paint cannot make a later
        // check pass or fail.
        CRecordingDrawContext dc;
        view.OnDraw(dc);
        return dc.Texts();
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text)
    {
        // Compares whole texts, so looking for 5 does not hit 15 or D5. The checks that a value is
        // gone rely on this.
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The link strings are loaded as GBK, while the messages they are compared with are UTF-8.
    static std::string Text(int32_t id) { return platform::GbkToUtf8(LoadLinkString(id)); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Connect() { ASSERT_TRUE(ConnectToFakePlc(frame, plc, 300)); }

    CRecordingElementSet elementSet;
    FakePlc plc;
};

TEST_F(FbdMonitorTest, TheListsCoverEveryBlockOfTheUnit)
{
    AddBlock("MOV D0 D10");
    AddBlock("DMOV D100 D200");
    AddBlock("ADD D0V1 K4M0 D2");
    LayOut();
    std::vector<OperandUsage> usage;
    // Both ends of the range count: 1, 1 takes the DMOV alone, and 0, 2 further down takes all
    // three networks.
    CollectNetworkUsage(unit->m_networks, usage, 1, 1);
    EXPECT_EQ(usage, (std::vector<OperandUsage>{{"D100", 16, 2}, {"D200", 16, 2}}));
    CollectNetworkUsage(unit->m_networks, usage, 0, 2);
    const auto [elements, statements] = Expand(usage);
    // V1 is asked for as an element of its own because D0V1 is indexed by it, and M0 because K4M0
    // starts there.
    for (const char* name : {"D0", "D10", "#D100", "#D200", "D2", "V1", "M0"})
        EXPECT_TRUE(Has(elements, name)) << name;
    EXPECT_TRUE(Has(statements, "D0V1"));
    // The bit group's word too, which the box shows.
    EXPECT_TRUE(Has(statements, "K4M0"));
}

TEST_F(FbdMonitorTest, StartsAgainstTheFakePlcAndPollsTheBlocksValues)
{
    AddBlock("MOV D0 D10");
    LayOut();
    Connect();
    // The PLC answers with model 2 while the project is set to 129, so the start has to stop with
    // the mismatch message.
    plc.SetModel(2);
    frame.m_nModelCode = 129;  // another line
    view.OnMonitorOnOff();
    EXPECT_FALSE(frame.IsMonitoring());
    EXPECT_EQ(script.messages, (Names{Text(kMsgPlcModelMismatch)}));
    // The model read for station 1, as it went over the line.
    const std::vector<std::vector<uint8_t>> reads = plc.Requests(3);
    // An ASSERT, since front() on an empty list is undefined. The expected bytes are a Modbus RTU
    // frame: station 1, function 3, address 0x6279, one register, then the two CRC bytes.
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.front(), (std::vector<uint8_t>{0x01, 0x03, 0x62, 0x79, 0x00, 0x01, 0x4A, 0x6B}));

    script.messages.clear();
    // With the models equal the start gets as far as the password, where the scripted answer is
    // the wrong one.
    frame.m_nModelCode = 2;
    plc.SetPassword("1234ABCD", 1, 0);
    script.passwords.push_back("00000000");
    view.OnMonitorOnOff();
    EXPECT_FALSE(frame.IsMonitoring());
    EXPECT_EQ(script.messages, (Names{Text(kStrWrongPassword)}));

    script.messages.clear();
    script.passwords.push_back("1234ABCD");
    plc.SetRegister(17208, 5);  // D0
    std::vector<std::vector<MonitorResult>> posted;
    // Results are collected here instead of being posted, and the test delivers them itself
    // through OnMonitorValues. The callback holds a reference to the local list, so it must be
    // unset before the test ends.
    frame.m_postMonitorResults = [&](std::vector<MonitorResult> results) { posted.push_back(std::move(results)); };
    frame.m_monitorClients[kEditorFbd] = &view.m_monitorClient;
    frame.m_nEditorKind = kEditorFbd;
    // This start goes through the frame, which needs the view's client registered under the
    // current editor kind.
    frame.ToggleEditorMonitoring();
    ASSERT_TRUE(frame.IsMonitoring());
    EXPECT_TRUE(script.messages.empty());
    ASSERT_NE(frame.m_pMonitorWorker, nullptr);
    // The second number of each pair is the register: D0 and D10 of the MOV.
    EXPECT_EQ(frame.m_pMonitorWorker->List('D'), (MonitorRequestList{{0, 0}, {0, 10}}));
    // Polling may already have produced results by now. They are waited for and dropped, so that
    // the single timer tick below accounts for exactly one posted list.
    ASSERT_TRUE(WaitForIdleWorker(frame));
    posted.clear();
    frame.OnMonitorTimer();
    ASSERT_TRUE(WaitForIdleWorker(frame));
    ASSERT_EQ(posted.size(), 1u);
    frame.OnMonitorValues(posted[0]);
    EXPECT_TRUE(Has(Paint(), "5")) << "D0's value under the MOV";

    // Off again: no values drawn.
    view.OnMonitorOnOff();
    EXPECT_FALSE(frame.IsMonitoring());
    EXPECT_FALSE(Has(Paint(), "5"));
    // The frame outlives this body until TearDown, so the client and the callback into the local
    // list are taken back here.
    frame.m_monitorClients[kEditorFbd] = nullptr;
    frame.m_postMonitorResults = nullptr;
    EXPECT_TRUE(script.AllAnswered());
}

TEST_F(FbdMonitorTest, LinkFaultsLeaveMonitoringOffAndALockedUnitDoesNothing)
{
    AddBlock("MOV D0 D10");
    LayOut();
    Connect();
    // Each fault with the message it must bring. A reply cut short is reported like no reply, a
    // bad CRC has its own text, and an exception or a wrong function code ends in the failed model
    // read.
    const std::pair<FakePlcFault, int32_t> faults[] = {
        {FakePlcFault::NoAnswer, 61459}, {FakePlcFault::BadCrc, 61488}, {FakePlcFault::CutShort, 61459},
        {FakePlcFault::Exception, kMsgReadPlcModelFailed}, {FakePlcFault::WrongFunction, kMsgReadPlcModelFailed}};
    for (const auto& [fault, message] : faults) {
        SCOPED_TRACE(message);
        script.messages.clear();
        plc.InjectFault(fault, 1, 3);
        view.OnMonitorOnOff();
        EXPECT_FALSE(frame.IsMonitoring());
        EXPECT_EQ(script.messages, (Names{Text(message)}));
        // Removed before the next round, so that each start meets just its own fault.
        plc.ClearFaults();
    }
    script.messages.clear();
    // Emptied after the fault rounds, so that an empty log below proves the locked start sent
    // nothing.
    plc.ClearLog();
    frame.m_bEditEnabled = 0;
    view.OnMonitorOnOff();
    EXPECT_FALSE(frame.IsMonitoring());
    EXPECT_TRUE(plc.Log().empty());
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(FbdMonitorTest, ValuesOnlineComeFromThePollAndSimulatingFromTheDisplayCopy)
{
    AddBlock("MOV D0 D10");
    CFBDBlock& counter = unit->m_networks.emplace_back().AddBlock(std::make_unique<CFBDC0>());
    counter.m_strName = "C3";
    LayOut();
    // Monitoring is switched on directly, without a PLC; the values come from the call below. D0
    // draws its number 5, the counter box C3 draws its 1 as ON.
    frame.SetMonitoring(true);
    view.OnMonitorValues({{"D0", 5}, {"C3", 1}});
    std::vector<std::string> texts = Paint();
    EXPECT_TRUE(Has(texts, "5"));
    EXPECT_TRUE(Has(texts, "ON"));
    frame.SetMonitoring(false);

    // Simulating: the display copy the scan published, not the poll.
    CFBDBlock& output = unit->m_networks.emplace_back().AddBlock(MakeElementBox(kFbdTypeY, "Y000"));
    frame.m_bSimulating = 1;
    // Only D0 and Y000 are set in the image. C3 is left out, so its box must turn from the polled
    // ON to OFF.
    PlcMemoryImage image;
    image.m_dataRegisters[0] = 77;
    image.m_bits[PlcMemoryImage::kCellY] = 1;
    frame.m_plcDisplay.Publish(image);
    view.OnSimulationChanged();
    CRecordingDrawContext dc;
    view.OnDraw(dc);
    texts = dc.Texts();
    EXPECT_TRUE(Has(texts, "77"));
    EXPECT_FALSE(Has(texts, "5"));
    EXPECT_TRUE(Has(texts, "OFF")) << "C3";
    // Y000 on draws ON inside its box.
    const DrawOp* on = dc.FindText("ON");
    // C3 draws OFF by now, so this ON should be Y000's. The checks on its top and bottom edges tie
    // it to that box.
    ASSERT_NE(on, nullptr);
    EXPECT_GE(on->rect.top, output.m_nY);
    EXPECT_LE(on->rect.bottom, output.m_nY + output.m_nHeight);
    frame.m_bSimulating = 0;
    view.OnSimulationChanged();
    EXPECT_FALSE(Has(Paint(), "77"));
}

TEST_F(FbdMonitorTest, ADoubleClickOpensTheElementSettingOnTheSelectedBlock)
{
    CFBDNetwork& alt = unit->m_networks.emplace_back();
    alt.m_comments.emplace_back().SetText("alternate");
    alt.AddBlock(CreateBlockForStatement("ALT M10"));
    AddBlock("MOV D0 D10");
    AddBlock("MOV T0 D10");
    AddBlock("MOV K1 D10");
    unit->SetShowComments(1);
    LayOut();
    // Selects the network's first block, then clicks at x 5, left of the blocks. The elements
    // therefore come from the selection, while the click has only to hit the row.
    const auto clickOn = [&](std::size_t network) {
        CFBDBlock& block = *unit->m_networks[network].m_blocks[0];
        unit->ClearSelection();
        block.m_bSelected = 1;
        // Anywhere in the network's block rows, not only on the block.
        view.OnLButtonDblClk({5, block.m_nY + 1}, false);
    };
    clickOn(0);
    EXPECT_TRUE(elementSet.opened.empty()) << "neither monitoring nor simulating";

    frame.SetMonitoring(true);
    // Four networks, four kinds of operand: a bit, a word, a timer that serves as both, and a
    // constant that is passed over for D10.
    for (std::size_t network = 0; network < 4; ++network)
        clickOn(network);
    // A click on a network comment, and one below the diagram.
    view.OnLButtonDblClk({5, unit->m_networks[0].m_comments[0].m_y + 1}, false);
    view.OnLButtonDblClk({5, 100000}, false);
    // The last two entries are the clicks on the comment and below the diagram. The dialog still
    // opens there, but with both names empty, although the block of network 3 is still selected.
    EXPECT_EQ(elementSet.opened, (std::vector<MonitorSetElements>{
                                     {"M10", ""}, {"", "D0"}, {"T0", "T0"}, {"", "D10"}, {"", ""}, {"", ""}}));

    // Not in sync update; simulating always; nothing while editing is locked.
    elementSet.opened.clear();
    doc.m_bSyncUpdate = 1;
    EXPECT_FALSE(view.OnMonitorDoubleClick({5, unit->m_networks[1].m_blocks[0]->m_nY + 1}));
    // Simulating lifts the block that sync update puts on the double click. Of the two clicks that
    // follow, the second comes while editing is locked, so a single D0 entry is expected.
    frame.m_bSimulating = 1;
    clickOn(1);
    frame.m_bEditEnabled = 0;
    clickOn(1);
    frame.m_bEditEnabled = 1;
    EXPECT_EQ(elementSet.opened, (std::vector<MonitorSetElements>{{"", "D0"}}));
    frame.m_bSimulating = 0;
}

TEST(FbdMonitorElements, ElementBoxesOfferTheirElementTimersAndCountersAsBoth)
{
    CFBDC0 counter;
    counter.m_strName = "C7";
    // A counter has a contact and a count, so its name fills both places. The CMP below fills only
    // the bit, M3, and leaves the word empty although D0 comes first.
    EXPECT_EQ(MonitorElementsOfBlock(counter), (MonitorSetElements{"C7", "C7"}));
    // A word operand, then a bit: the bit goes first.
    EXPECT_EQ(MonitorElementsOfBlock(*CreateBlockForStatement("CMP D0 K1 M3")), (MonitorSetElements{"M3", ""}));
}

} // namespace
