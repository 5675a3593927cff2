// The instruction-list view's monitoring: the requests of the page's
// statements as the worker gets them, the value rows with comments shown
// and hidden, the value formats online and in simulation, and the start
// against the fake PLC on a pseudo-terminal.

#include "IlViewKit.h"

#include "ladder/LadderValueSource.h"
#include "link/LinkTexts.h"
#include "monitor/MonitorSession.h"
#include "monitor/MonitorWorker.h"
#include "simulator/ElementAccess.h"
#include "tests/support/FakePlc.h"
#include "tests/support/FakePlcConnect.h"
#include "tests/support/RecordingViews.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

// A word's value cell ends in this tail: the same 14 blanks whether the number is 5 or -32768,
// then the bracket that the label cell opened with "(D0". Bit rows such as X000=ON go without it.
const std::string kTail = std::string(14, ' ') + ")";

class IlMonitorTest : public IlViewTest {
protected:
    void TearDown() override
    {
        // The worker was built on the frame, so it stops before the link is released. The plc
        // member belongs to this class and is destroyed before the inherited frame, which is why
        // the link has to go here, while both still exist.
        frame.StopMonitorWorker();
        frame.SetMonitoring(false);
        frame.m_bSimulating = 0;
        frame.m_pLink.reset();
        frame.m_bConnected = 0;
        IlViewTest::TearDown();
    }

    void Connect()
    {
        // An ASSERT inside a helper returns from the helper alone: a failed connection marks the
        // test as failed, but the calling test body runs on.
        ASSERT_TRUE(ConnectToFakePlc(frame, plc, 300));
    }

    // What the view handed the worker, as request texts again: the element
    // list (sorted) and the statement list.
    std::pair<Texts, Texts> Handed()
    {
        // The view's lists land in a worker, so a test that runs without a PLC gets one made here.
        // A later call in the same test uses it again.
        if (!frame.m_pMonitorWorker)
            frame.m_pMonitorWorker = std::make_unique<CMonitorWorker>(frame);
        view->UpdateMonitorElements();
        const CMonitorWorker& worker = *frame.m_pMonitorWorker;
        Texts elements;
        for (char letter : std::string("XYMSTCDVZ")) {
            for (const MonitorRequestEntry& entry : worker.List(letter)) {
                char number[16];
                // Padding gives the spelling the statements use: number 0 reads X000 for an input
                // but D0 for a register.
                std::snprintf(number, sizeof number, letter == 'X' || letter == 'Y' ? "%03d" : "%d", entry.number);
                elements.push_back(std::string(1, letter) + number);
            }
        }
        // The prefixes keep the lists apart once they are merged: T5 is what LD T5 reads, ;T5 the
        // timer's value that OUT T5 shows, and #D0 a 32-bit read starting at D0.
        for (const MonitorRequestEntry& entry : worker.TimerValueList())
            elements.push_back(";T" + std::to_string(entry.number));
        for (const MonitorRequestEntry& entry : worker.CounterValueList())
            elements.push_back(";C" + std::to_string(entry.number));
        for (const std::string& text : worker.WideTexts())
            elements.push_back("#" + text);
        // Byte order puts # before ; and both before the letters, hence expectations like "#D4",
        // "D0", "D2". Duplicates are not dropped, so an element requested twice fails the
        // comparison.
        std::sort(elements.begin(), elements.end());
        return {elements, worker.Statements()};
    }

    // The label and value of every value row, "D0=5".
    Texts ValueRows() const
    {
        Texts rows;
        for (int32_t row = 0; row < view->RowCount(); ++row) {
            const std::string& label = view->CellText(row, kIlInstructionColumn);
            // An opening bracket in the instruction cell marks a value row; statement and comment
            // rows are passed over. From "(D0     =" the text between bracket and equals sign is
            // taken and its trailing blanks cut, which leaves "D0".
            const std::size_t open = label.find('(');
            if (open == std::string::npos)
                continue;
            std::string name = label.substr(open + 1, label.find('=') - open - 1);
            name.erase(name.find_last_not_of(' ') + 1);
            std::string value = view->CellText(row, kIlOperand1Column);
            rows.push_back(name + "=" + value);
        }
        return rows;
    }

    FakePlc plc;
};

TEST_F(IlMonitorTest, EachStatementAsksForWhatItsValueRowsShow)
{
    frame.SetMonitoring(true);
    // Constants ask for nothing. The 32-bit instructions ask with #, while MUL does so for its
    // product alone and FLT for its result alone. An operand whose address depends on an index
    // register, or a bit group such as K4M0, goes to the statement list as text, and the index
    // register is requested as an element besides, since it has a value row too.
    const struct {
        std::string statement;
        Texts elements;
        Texts statements;
    } cases[] = {
        {"LD X000", {"X000"}, {}},
        {"OUT T5 K10", {";T5"}, {}},
        {"LD T5", {"T5"}, {}},
        {"DMOV D0 D10", {"#D0", "#D10"}, {}},
        {"MUL D0 D2 D4", {"#D4", "D0", "D2"}, {}},
        {"MOV K4M0 D0", {"D0"}, {"K4M0"}},
        {"MOV D100V1 D0", {"D0", "V1"}, {"D100V1"}},
        {"DMOV D100Z1 D0", {"#D0", "#Z1"}, {"#D100Z1"}},
        {"MOV T5V1 D0", {"D0", "V1"}, {";T5V1"}},
        {"DEADD D0 D2 D4", {"#D0", "#D2", "#D4"}, {}},
        {"FLT D0 D10", {"#D10", "D0"}, {}},
        {"MOV K10 D0", {"D0"}, {}},
    };
    for (const auto& c : cases) {
        LoadStatements({c.statement, "END"});
        const auto [elements, statements] = Handed();
        EXPECT_EQ(elements, c.elements) << c.statement;
        EXPECT_EQ(statements, c.statements) << c.statement;
    }

    // The chart's form of the same collection: no MUL product, no prefixes
    // on expressions; the lists stay sorted and unique across calls.
    LoadStatements({"MUL D0 D2 D4", "MOV D100V1 D4", "OUT T5 K10", "END"});
    // The list starts with an entry of its own to show that the call adds to what is there. D4 is
    // both the product of MUL and the target of MOV, yet comes out once.
    Texts elements = {"X000"};
    Texts statements;
    view->CollectMonitorElements(elements, statements);
    EXPECT_EQ(elements, (Texts{";T5", "D0", "D2", "D4", "V1", "X000"}));
    EXPECT_EQ(statements, Texts{"D100V1"});
}

TEST_F(IlMonitorTest, TheBottomRowIsCollectedOnceAScrollBringsItUp)
{
    frame.SetMonitoring(true);
    LoadStatements({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"}, false);
    // With monitoring on, a value row follows each of these statements: LD X000, X000, OUT Y000,
    // Y000, LD X001. The value row of LD X001 is row 5, just below the page, so X001 is not
    // requested yet.
    view->SetPageRows(5);  // rows 0 to 4, with LD X001 in the bottom one
    ASSERT_EQ(view->Rows()[4].cells[kIlInstructionColumn].text, "LD");
    EXPECT_EQ(Handed().first, (Texts{"X000", "Y000"}));
    view->SetTopRow(2);
    // The page is now rows 2 to 6, and the end of the scroll collects again without a call to
    // Handed. X000 has left the list instead of staying beside X001, and OUT Y001 is now the
    // uncollected bottom row.
    view->OnScrollEnd();
    const CMonitorWorker& worker = *frame.m_pMonitorWorker;
    EXPECT_EQ(worker.List('X'), (MonitorRequestList{{0, 1}}));
    EXPECT_EQ(worker.List('Y'), (MonitorRequestList{{0, 0}}));
}

// D0 and D1 have comment rows, which are turned into value rows in place; D2 has none and gets a
// new row. That is why the row count grows by one and not by three.
TEST_F(IlMonitorTest, ElementCommentRowsBecomeValueRowsAndComeBack)
{
    Comments().SetComment("D0", "speed");
    Comments().SetComment("D1", "step");
    Load({Instruction("ADD D0 D1 D2"), Comment(kIlElementComment, ";D0=speed"), Comment(kIlElementComment, ";D1=step"),
          Instruction("END")});
    const Texts before = AllRows();
    frame.m_bSimulating = 1;  // value rows are part of the mappings
    view->ShowMonitorRows(true);
    const std::string label = std::string(8, ' ') + "(D0" + std::string(7, ' ') + "=";
    EXPECT_EQ(view->CellText(1, kIlInstructionColumn), label);
    // The comment moves over to the second operand cell, because the first one now takes the
    // value.
    EXPECT_EQ(view->CellText(1, kIlOperand2Column), ";D0=speed");
    EXPECT_EQ(view->Rows()[1].cells[kIlOperand2Column].color, kIlCommentColor);
    EXPECT_EQ(view->CellText(2, kIlOperand2Column), ";D1=step");
    EXPECT_EQ(ValueRows(), (Texts{"D0=", "D1=", "D2="}));
    EXPECT_EQ(view->RowCount(), static_cast<int32_t>(before.size()) + 1);
    // The comment rows still map to their lines.
    EXPECT_EQ(view->RowToLine(2), 2);
    EXPECT_EQ(view->RowToLine(4), 3);

    // A second time leaves them as they are.
    const Texts shown = AllRows();
    view->ShowMonitorRows(true);
    EXPECT_EQ(AllRows(), shown);
    view->ShowMonitorRows(false);
    EXPECT_EQ(AllRows(), before);
    EXPECT_EQ(view->Rows()[1].cells[kIlOperand1Column].color, kIlCommentColor);

    frame.m_bSimulating = 0;

    // With comments hidden the rows go directly below their statement.
    Load({Instruction("MOV D0 V1"), Instruction("MOV D100V1 D0"), Instruction("END")}, false);
    view->ShowMonitorRows(true);
    EXPECT_EQ(view->CellText(1, kIlInstructionColumn), std::string(5, ' ') + "(D0" + std::string(5, ' ') + "=");
    // Value rows are listed per statement, so D0 appears twice here, unlike in the request lists.
    // The values stay empty until the first results arrive.
    EXPECT_EQ(ValueRows(), (Texts{"D0=", "V1=", "D100V1=", "D0="}));
    view->ShowMonitorRows(false);
    EXPECT_EQ(view->RowCount(), 4);  // three statements and the end row
}

TEST_F(IlMonitorTest, ValuesAreWrittenInTheFormatOfTheirElement)
{
    frame.SetMonitoring(true);
    LoadStatements({"LD X000", "LD X001", "MOV D0 D1", "DMOV D2 D4", "OUT C200 K10", "OUT C199 K10", "END"}, false);
    // Results are matched to rows by their request text, prefix included. 0x8000 in a 16-bit
    // register reads as -32768. C200 is a 32-bit counter and shows 70000 whole, while C199 holds
    // 16 bits and shows 70000 - 65536 = 4464, which is 1170 in hex.
    const std::vector<MonitorResult> values = {{"X000", 1}, {"X001", 0},      {"D0", 0x8000},  {"D1", 5},
                                               {"#D2", -1}, {"#D4", 70000}, {";C200", 70000}, {";C199", 70000}};
    view->OnMonitorValues(values);
    EXPECT_EQ(ValueRows(), (Texts{"X000=ON", "X001=OFF", "D0=-32768" + kTail, "D1=5" + kTail, "D2=-1" + kTail,
                                  "D4=70000" + kTail, "C200=70000" + kTail, "C199=4464" + kTail}));
    EXPECT_EQ(view->Rows()[1].cells[kIlOperand1Column].color, kIlValueBlue);
    EXPECT_EQ(view->Rows()[3].cells[kIlOperand1Column].color, 0xFF0000u);

    frame.m_bHexDisplay = 1;
    view->OnMonitorValues(values);
    const Texts hex = ValueRows();
    EXPECT_EQ(hex[2], "D0=8000" + kTail);
    EXPECT_EQ(hex[4], "D2=ffffffff" + kTail);
    EXPECT_EQ(hex[7], "C199=1170" + kTail);
    frame.m_bHexDisplay = 0;

    // A row whose element has no result keeps its text.
    view->OnMonitorValues({{"X000", 0}});
    EXPECT_EQ(ValueRows()[0], "X000=OFF");
    // D0 still shows the hex text although the display is back to decimal: changing the flag
    // rewrites nothing until a result for the row comes in.
    EXPECT_EQ(ValueRows()[2], "D0=8000" + kTail);
}

TEST_F(IlMonitorTest, AValueRowAtTheTopOfThePageKnowsItsStatement)
{
    frame.SetMonitoring(true);
    LoadStatements({"DMOV D0 D10", "END"}, false);
    // Row 1 is the value row of D0, so the statement that makes it 32 bits wide lies above the
    // page. The view has to look back to it, or it would request D0 instead of #D0.
    view->SetTopRow(1);
    EXPECT_EQ(Handed().first, (Texts{"#D0", "#D10"}));
    // Both widths are offered: a row that forgot its DMOV would take the 7.
    view->OnMonitorValues({{"#D0", 65536}, {"D0", 7}});
    EXPECT_EQ(ValueRows()[0], "D0=65536" + kTail);
}

TEST_F(IlMonitorTest, TheSimulatorsDisplayCopyFeedsTheRows)
{
    frame.m_bSimulating = 1;
    LoadStatements({"LD X010", "FLT D0 D10", "DMOV D100V1 D4", "MOV K4M0 D20", "END"}, false);
    PlcMemoryImage& image = frame.m_plcImage;
    // X numbers are octal, so X010 is the ninth input, cell 8.
    image.m_bits[PlcMemoryImage::kCellX + 8] = 1;  // X010
    image.m_dataRegisters[0] = 1;
    const auto one = std::bit_cast<uint32_t>(1.0f);
    // A float lies in two registers, low word first: 1.0f is 0x3F800000, giving 0 in D10 and
    // 0x3F80 in D11.
    image.m_dataRegisters[10] = static_cast<int16_t>(one & 0xFFFF);
    image.m_dataRegisters[11] = static_cast<int16_t>(one >> 16);
    // V1 = 5 moves D100V1 to D105, and the 32-bit read joins D105 and D106: 3 + 1 * 65536 = 65539.
    image.m_indexV[1] = 5;
    image.m_dataRegisters[105] = 3;
    image.m_dataRegisters[106] = 1;
    image.m_bits[PlcMemoryImage::BitCellIndex('M', 2)] = 1;
    // The rows are fed from the published display, so the image has to be complete before this
    // call.
    frame.m_plcDisplay.Publish(image);
    view->OnSimulationChanged();
    // The result list is empty, yet the rows fill, since in simulation the values come from the
    // display. No program runs here, so D4 and D20 stay 0 whatever their MOV would write.
    view->OnMonitorValues({});
    EXPECT_EQ(ValueRows(), (Texts{"X010=ON", "D0=1" + kTail, "D10=1.00000e+00" + std::string(11, ' ') + ")",
                                  "D100V1=65539" + kTail, "D4=0" + kTail, "K4M0=4" + kTail,
                                  "D20=0" + kTail}));

    // X8 is refused because 8 is no octal digit, and D100V1Z2 because it carries two indexes.
    // K4M0V1 is readable but 0: it starts at M5 and misses the set bit M2. D100V1 read narrow
    // gives D105 alone, 3.
    const struct {
        std::string text;
        bool wide;
        int32_t result;
        int32_t value;
    } reads[] = {
        {"X010", false, 1, 1}, {"X8", false, 0, 0},      {";C200", false, 1, 0}, {"D100V1", false, 1, 3},
        {"K4M0", false, 1, 4}, {"K4M0V1", false, 1, 0}, {"Q", false, 0, 0},     {"D100V1Z2", false, 0, 0},
    };
    for (const auto& r : reads) {
        int32_t value = 0;
        EXPECT_EQ(view->ReadDisplayValue(r.text, value, r.wide) != 0, r.result != 0) << r.text;
        EXPECT_EQ(value, r.value) << r.text;
    }

    frame.m_bSimulating = 0;
    view->OnSimulationChanged();
    EXPECT_TRUE(ValueRows().empty());
}

TEST_F(IlMonitorTest, ADoubleClickOpensTheFramesElementSetting)
{
    struct Recorder : IElementSetDialog {
        void OpenElementSet(const std::string& bit, const std::string& word) override { opened.push_back(bit + "|" + word); }
        Texts opened;
    } recorder;
    frame.m_pElementSetDialog = &recorder;
    unit->m_lines = {Instruction("OUT T5 K10"), Instruction("MOV K1 D3"), Instruction("LD X001")};
    unit->m_bShowComments = 0;
    // The view is filled before monitoring goes on, so rows 0 to 2 are the three statements with
    // no value rows between them.
    RecordingBooleanView plain(frame);  // the view's own element setting
    plain.OnInitialUpdate();
    frame.SetMonitoring(true);
    for (int32_t row : {0, 1, 2}) {
        plain.ClearSelection();
        plain.SelectRow(row);
        plain.OnLButtonDblClk();
    }
    // A timer has both a contact and a value and fills both arguments; D3 has only a word and X001
    // only a bit. The constants are passed over.
    EXPECT_EQ(recorder.opened, (Texts{"T5|T5", "|D3", "X001|"}));
    // The recorder is a local object, so the frame must not keep its address past this test.
    frame.m_pElementSetDialog = nullptr;
}

TEST_F(IlMonitorTest, StartsAgainstThePlcOfTheProjectsLineAndStopsOnErrors)
{
    LoadStatements({"LD X000", "OUT Y000", "END"});
    Connect();
    frame.m_nModelCode = 129;  // a JQX model
    // The connected PLC reports another model than the project's 129, so the toggle is refused
    // with one message and leaves no value rows behind.
    plc.SetModel(2);
    view->OnToggleMonitoring();
    EXPECT_FALSE(frame.IsMonitoring());
    EXPECT_EQ(prompts.messages, Texts{Utf8(LoadLinkString(kMsgPlcModelMismatch))});
    EXPECT_TRUE(ValueRows().empty());

    prompts.messages.clear();
    plc.SetModel(129);
    view->OnToggleMonitoring();
    ASSERT_TRUE(frame.IsMonitoring());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(ValueRows(), (Texts{"X000=", "Y000="}));
    ASSERT_NE(frame.m_pMonitorWorker, nullptr);
    EXPECT_EQ(frame.m_pMonitorWorker->List('Y'), (MonitorRequestList{{0, 0}}));

    // A unit with errors stops at the next collection.
    unit->m_bHasErrors = 1;
    // The collection itself ends monitoring: it takes the value rows out and reports once, with no
    // toggle by the user.
    view->UpdateMonitorElements();
    EXPECT_FALSE(frame.IsMonitoring());
    EXPECT_TRUE(ValueRows().empty());
    EXPECT_EQ(prompts.messages, Texts{"IL程序有错,监控停止!"});
    unit->m_bHasErrors = 0;
}

} // namespace
} // namespace iltest
