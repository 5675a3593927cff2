// The value-table windows' rules: pages taken, switched, added and deleted
// by several windows, OK and Cancel, the row dialog's lists and options,
// and the values read once a tick from the fake PLC on a pseudo-terminal
// or from the simulator's display copy, in their four formats.

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "link/LinkTexts.h"
#include "link/PlcFrames.h"
#include "monitor/ValueTableDlgModel.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/support/FakePlc.h"
#include "tests/support/FakePlcConnect.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingProject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Frame = std::vector<uint8_t>;

std::string Utf8Of(const std::string& gbk) { return platform::GbkToUtf8(gbk); }

// Converts link messages from GBK to UTF-8 as they are recorded, so they can be compared directly
// with Text(), which converts the resource strings the same way.
class RecordingFrame : public RecordingFrameCore {
public:
    void ShowLinkMessage(const std::string& text) override { linkMessages.push_back(platform::GbkToUtf8(text)); }
    std::vector<std::string> linkMessages;  // UTF-8
};

// Gives every test its own project, scripted prompts and fake PLC. Tests that read from the PLC
// call Connect() first, fill a window with rows, start it, and then drive its ticks by hand.
class ValueTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenRecordingProject(m_lingvar, frame, &script, kProgramIl));
        // Cleared last, so that a 1 seen later comes from the window under test and not from
        // opening the project.
        frame.m_bModified = 0;
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order of declaration, plc before frame, so the link
        // held by the frame is dropped here while the fake PLC still exists. The global state and
        // resource module are reset while frame and m_lingvar are alive too.
        frame.m_pLink.reset();
        frame.SetPrompts(nullptr);
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    void Connect()
    {
        // A failed ASSERT leaves just this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(ConnectToFakePlc(frame, plc, 300));
    }

    // One refresh; the frames it sent.
    std::vector<Frame> Refresh(CValueTableDlgModel& window)
    {
        // The log is emptied before the tick, so the frames returned belong to this refresh and
        // not to the connection or an earlier tick. The result of OnTimer() is dropped here; a
        // test that needs it calls OnTimer() directly.
        plc.ClearLog();
        window.OnTimer();
        std::vector<Frame> frames;
        for (const FakePlcRequest& request : plc.Log()) {
            frames.push_back(request.frame);
        }
        return frames;
    }

    // Reads the window's working copy, not the pages stored in the frame, because refreshed values
    // are checked there without any store in between.
    static std::vector<std::string> Values(const CValueTableDlgModel& window)
    {
        std::vector<std::string> values;
        for (const ValueTableRow& row : window.WorkingPage().m_rows) {
            values.push_back(row.value);
        }
        return values;
    }

    static std::string Text(int32_t id) { return platform::GbkToUtf8(CResourceTexts::GetInstance()->LoadString(id)); }
    static std::string PageText(int32_t id, int page)
    {
        std::string text = Text(id);
        // Fills in the page number as the window is expected to. A resource text without "%d"
        // makes find() return npos, and replace() then throws std::out_of_range, so a changed text
        // fails the test.
        text.replace(text.find("%d"), 2, std::to_string(page));
        return text;
    }
    static ValueTableRow Row(const char* element, int32_t width, int32_t format) { return {element, width, format, {}}; }

    platform::SharedLibrary m_lingvar;
    RecordingFrame frame;
    ScriptedPrompts script;
    FakePlc plc;
};

TEST_F(ValueTableTest, WindowsTakeFreePagesAndSwitchOnlyToThem)
{
    CValueTableDlgModel first(frame);
    EXPECT_EQ(first.Page(), 0u);
    ASSERT_EQ(frame.m_valueTables.size(), 1u);
    CValueTableDlgModel second(frame);
    // Page 0 is in use by the first window, so opening the second one appends a page and takes it.
    EXPECT_EQ(second.Page(), 1u);
    EXPECT_EQ(second.PageNumbers(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(first.ListRows(), (std::vector<CValueTableDlgModel::ListRow>{{}}));  // the trailing empty row

    // Page 0 is shown by the first window: the second keeps page 1.
    second.AddRow(Row("D0", kValueWidth16, kValueHex));
    // Even a refused switch stores the working rows first: slot 1 receives the D0 row and the
    // project becomes modified, while the slot stays in use by the second window.
    EXPECT_EQ(Utf8Of(second.OnSelChangePage(0)), PageText(kMsgPageShownElsewhere, 0));
    EXPECT_EQ(second.Page(), 1u);
    EXPECT_NE(frame.m_valueTables[1].bInUse, 0);
    EXPECT_EQ(frame.m_bModified, 1);  // the switch stored page 1
    EXPECT_EQ(frame.m_valueTables[1].page.m_rows.size(), 1u);

    // A free page is taken; the one left is stored and freed.
    second.OnAddPage();
    // Adding a page appends a free slot but does not move the window to it; that takes the switch
    // below.
    ASSERT_EQ(frame.m_valueTables.size(), 3u);
    EXPECT_EQ(frame.m_valueTables[2].bInUse, 0);
    EXPECT_EQ(second.OnSelChangePage(2), "");
    EXPECT_EQ(second.Page(), 2u);
    EXPECT_EQ(frame.m_valueTables[1].bInUse, 0);
    EXPECT_TRUE(second.WorkingPage().m_rows.empty());

    // Only the last page goes, and not while shown.
    EXPECT_EQ(Utf8Of(first.OnDeletePage()), PageText(kMsgPageShownCannotDelete, 2));
    EXPECT_EQ(frame.m_valueTables.size(), 3u);
    // Going back to page 1 frees page 2 and loads the row stored there earlier. The first window
    // can then delete page 2, which makes page 1 the last page, and that one is shown again.
    EXPECT_EQ(second.OnSelChangePage(1), "");
    EXPECT_EQ(second.WorkingPage().m_rows.size(), 1u);
    EXPECT_EQ(first.OnDeletePage(), "");
    EXPECT_EQ(frame.m_valueTables.size(), 2u);
    EXPECT_EQ(Utf8Of(first.OnDeletePage()), PageText(kMsgPageShownCannotDelete, 1));

    // Closed windows free their pages: the next window takes page 0 again.
    first.OnCancel();
    EXPECT_EQ(frame.m_valueTables[0].bInUse, 0);
    CValueTableDlgModel third(frame);
    // The second window still holds page 1, so the freed page 0 is the lowest one available.
    EXPECT_EQ(third.Page(), 0u);
}

TEST_F(ValueTableTest, OkKeepsTheEditsAndCancelDropsThoseSinceTheLastStore)
{
    {
        // The inner scope ends the first window before the next one opens, so what the second
        // shows can only have come from the stored page.
        CValueTableDlgModel window(frame);
        window.AddRow(Row("D0", kValueWidth16, kValueUnsigned));
        window.AddRow(Row("M8000", kValueWidthBit, kValueHex));
        window.OnOK();
    }
    EXPECT_EQ(frame.m_bModified, 1);
    EXPECT_EQ(frame.m_valueTables[0].bInUse, 0);
    ASSERT_EQ(frame.m_valueTables[0].page.m_rows.size(), 2u);
    // Reset so that the check after OnCancel() shows whether cancelling itself marks the project
    // modified.
    frame.m_bModified = 0;

    CValueTableDlgModel window(frame);
    // Two stored rows plus the empty one that the list appends.
    ASSERT_EQ(window.ListRows().size(), 3u);
    EXPECT_EQ(window.ListRows()[1], (CValueTableDlgModel::ListRow{"M8000", "1", ""}));
    window.SetRow(0, Row("D7", kValueWidth32, kValueSigned));
    EXPECT_FALSE(window.DeleteRow(2));  // the trailing empty row
    EXPECT_TRUE(window.DeleteRow(1));
    // No page switch happened since the window opened, so neither the change to D7 nor the
    // deletion has been stored, and slot 0 keeps both original rows.
    window.OnCancel();
    EXPECT_EQ(frame.m_bModified, 0);
    EXPECT_EQ(frame.m_valueTables[0].page.m_rows[0].element, "D0");
    EXPECT_EQ(frame.m_valueTables[0].page.m_rows.size(), 2u);
}

TEST_F(ValueTableTest, AWindowLeftOverAReplacedProjectWritesNothingIntoIt)
{
    CValueTableDlgModel stale(frame);
    stale.AddRow(Row("D0", kValueWidth16, kValueUnsigned));
    // A project was opened meanwhile: its pages replace the old ones.
    ValueTableSlot loaded;
    loaded.page.AddRow("X000", kValueWidthBit, kValueHex);
    frame.m_valueTables = {loaded};
    CValueTableDlgModel fresh(frame);
    // The loaded slot is free, so the new window gets the same page number 0 that the stale window
    // still remembers.
    EXPECT_EQ(fresh.Page(), 0u);
    // Matching page numbers must not be enough to store: the stale OK may neither overwrite X000
    // with D0 nor free the slot, because the fresh window is using it.
    stale.OnOK();
    EXPECT_NE(frame.m_valueTables[0].bInUse, 0);
    EXPECT_EQ(frame.m_valueTables[0].page.m_rows[0].element, "X000");
    fresh.OnCancel();
    EXPECT_EQ(frame.m_valueTables[0].bInUse, 0);
}

TEST_F(ValueTableTest, ThePagesRows)
{
    CValueTablePage page;
    page.AddRow("D0", 1, 0);
    page.AddRow("D1", 1, 1);
    page.AddRow("D2", 1, 2);
    page.m_rows[1].value = "7";
    page.SetRow(1, "T5", 2, 3);
    // SetRow() replaces element, width and format but keeps the value last read, here "7".
    EXPECT_EQ(page.m_rows[1], (ValueTableRow{"T5", 2, 3, "7"}));
    EXPECT_THROW(page.SetRow(3, "D9", 1, 1), std::out_of_range);
    EXPECT_EQ(page.RemoveRow(0), 1);
    // One removal left two rows, so index 2 is past the end. RemoveRow() reports that with 0,
    // whereas SetRow() throws.
    EXPECT_EQ(page.RemoveRow(2), 0);
    EXPECT_EQ(page.m_rows[0].element, "T5");
    page.ClearValues();
    EXPECT_EQ(page.m_rows[0].value, "");
    // No window was opened in this test, so the frame has no page 0 to store into.
    EXPECT_THROW(frame.StoreValueTablePage(0, page), std::out_of_range);
}

TEST_F(ValueTableTest, ValuesFromThePlcInEveryFormat)
{
    Connect();
    // D registers start at address 17208, so D10 is 17218. A 32-bit value has its low word first:
    // D10 = 1 and D11 = 2 give 2 * 65536 + 1 = 131073, and D20 = 0 with D21 = 0x3F80 gives
    // 0x3F800000, the float 1.0.
    plc.SetRegister(17208 + 0, 0xFFFF);  // D0
    plc.SetRegister(17208 + 10, 0x0001); // D10
    plc.SetRegister(17208 + 11, 0x0002);
    plc.SetRegister(17208 + 20, 0x0000); // D20, D21: 1.0
    plc.SetRegister(17208 + 21, 0x3F80);
    plc.SetRegister(0x647E, 12);         // Z3
    plc.SetRegister(0x647F, 34);         // V3
    plc.SetCoil(3840, true);             // M8000
    // X numbers are octal: X017 is coil 1 * 8 + 7 = 15.
    plc.SetCoil(15, true);               // X017
    CValueTableDlgModel window(frame);
    // Width 0 is a bit, 1 a 16-bit word and 2 a 32-bit pair. The last row has format 7, which does
    // not exist: it is still read, but its value stays empty.
    for (const ValueTableRow& row : {Row("D0", 1, 0), Row("D0", 1, 1), Row("D0", 1, 2), Row("D10", 2, 1),
                                     Row("D20", 2, 3), Row("Z3", 1, 1), Row("V3", 1, 1), Row("M8000", 0, 0),
                                     Row("X017", 0, 0), Row("D0", 1, 7)}) {
        window.AddRow(row);
    }
    EXPECT_TRUE(Refresh(window).empty());  // not started
    ASSERT_TRUE(window.OnStart());
    const auto frames = Refresh(window);
    EXPECT_EQ(Values(window), (std::vector<std::string>{"FFFF", "65535", "-1", "131073", "1.00000e+00", "12", "34",
                                                        "1", "1", ""}));
    // Reads are not merged: D0 stands in four rows and is requested four times. Only the 32-bit
    // rows ask for two registers.
    ASSERT_EQ(frames.size(), 10u);  // one read a row
    EXPECT_EQ(frames[3], BuildReadRegistersFrame(1, 17218, 2));
    EXPECT_EQ(frames[5], BuildReadRegistersFrame(1, 0x647E, 1));
    EXPECT_EQ(frames[6], BuildReadRegistersFrame(1, 0x647F, 1));
    EXPECT_EQ(frames[7], BuildReadBitsFrame(1, 3840, 1));
    EXPECT_EQ(frames[8], BuildReadBitsFrame(1, 15, 1));

    // Stopping empties the values; the list shows them at its next writing.
    window.OnStop();
    EXPECT_FALSE(window.IsRunning());
    EXPECT_EQ(Values(window), std::vector<std::string>(10));
    EXPECT_TRUE(Refresh(window).empty());
}

TEST_F(ValueTableTest, AFailedRegisterReadShowsNoValueAndAFailedCoilReadStops)
{
    Connect();
    plc.SetRegister(17208 + 1, 5);
    CValueTableDlgModel window(frame);
    for (const ValueTableRow& row : {Row("D0", 1, 1), Row("D1", 1, 1), Row("M0", 0, 0), Row("D2", 1, 1)}) {
        window.AddRow(row);
    }
    ASSERT_TRUE(window.OnStart());
    Refresh(window);
    EXPECT_EQ(Values(window), (std::vector<std::string>{"0", "5", "0", "0"}));

    // An exception reply to a register read: that row has no value, no 0.
    plc.InjectFault(FakePlcFault::Exception, 1, 3);
    EXPECT_EQ(Refresh(window).size(), 4u);
    EXPECT_EQ(Values(window), (std::vector<std::string>{"", "5", "0", "0"}));
    EXPECT_EQ(frame.linkMessages.size(), 1u);
    EXPECT_TRUE(window.IsRunning());

    // A silent PLC on a coil read stops the table there.
    frame.linkMessages.clear();
    plc.InjectFault(FakePlcFault::NoAnswer, 1, 1);
    // Called directly because the result matters here: false tells the caller that the table has
    // stopped. D0 and D1 were read before M0 failed, yet their values are emptied as well.
    EXPECT_FALSE(window.OnTimer());
    EXPECT_FALSE(window.IsRunning());
    EXPECT_EQ(frame.linkMessages, (std::vector<std::string>{Text(61459)}));
    EXPECT_EQ(Values(window), std::vector<std::string>(4));

    // Bad CRC and a short reply: the row shows none, nothing beyond its bytes.
    ASSERT_TRUE(window.OnStart());
    for (const FakePlcFault fault : {FakePlcFault::BadCrc, FakePlcFault::CutShort}) {
        plc.InjectFault(fault, 1, 3);
        Refresh(window);
        EXPECT_EQ(Values(window), (std::vector<std::string>{"", "5", "0", "0"}));
    }
}

TEST_F(ValueTableTest, RowsNamingNoElementAreSkipped)
{
    Connect();
    frame.m_bJQXModel = 1;
    CValueTableDlgModel window(frame);
    // D600 and M1536 lie past the low ranges of the JQX line, D9000 past its D8511, and X8 is not
    // octal. Lower case and surrounding blanks are accepted, so "d5" and " D5 " both read 17208 +
    // 5 = 17213.
    for (const char* element : {"D9000", "ZZ", "", "Q5", "D600", "X8", "M1536", "d5", " D5 "}) {
        window.AddRow(Row(element, 1, 1));
    }
    window.AddRow(Row("C230", 0, 0));
    ASSERT_TRUE(window.OnStart());
    // Skipped rows send nothing and do not stop the table, so three frames come from ten rows.
    const auto frames = Refresh(window);
    // Only d5, " D5 " and C230 name an element of the JQX line.
    EXPECT_EQ(frames, (std::vector<Frame>{BuildReadRegistersFrame(1, 17213, 1), BuildReadRegistersFrame(1, 17213, 1),
                                          BuildReadBitsFrame(1, 3584 + 230, 1)}));
    EXPECT_EQ(Values(window), (std::vector<std::string>{"", "", "", "", "", "", "", "0", "0", "0"}));
    frame.m_bJQXModel = 0;
}

TEST_F(ValueTableTest, InSimulationTheRowsReadTheDisplayCopyAtTheNextTick)
{
    Connect();
    plc.SetRegister(17208, 7);
    CValueTableDlgModel window(frame);
    window.AddRow(Row("D0", 1, 1));
    window.AddRow(Row("D0", 1, 0));
    window.AddRow(Row("M8000", 0, 0));
    window.AddRow(Row("C200", 2, 2));
    ASSERT_TRUE(window.OnStart());
    Refresh(window);
    EXPECT_EQ(Values(window)[0], "7");

    PlcMemoryImage image;
    // Data registers are signed 16-bit in the image, but the row's format decides the text: -1
    // shows as 65535 unsigned and FFFF in hex, just as the same bits read from the PLC would.
    image.m_dataRegisters[0] = static_cast<int16_t>(-1);
    image.m_counterValues[200] = -5;
    frame.m_plcDisplay.Publish(image);
    frame.m_bSimulating = 1;
    // The window keeps running across the switch; an empty frame log proves that the values came
    // from the published image and not from the link.
    EXPECT_TRUE(Refresh(window).empty());
    EXPECT_EQ(Values(window), (std::vector<std::string>{"65535", "FFFF", "0", "-5"}));
    frame.m_bSimulating = 0;
    // Leaving simulation needs no restart: the next tick reads D0 from the PLC again and finds its
    // 7.
    Refresh(window);
    EXPECT_EQ(Values(window)[0], "7");
}

TEST_F(ValueTableTest, StartAndSetAskThePasswordAsThePlcStateSays)
{
    Connect();
    CValueTableDlgModel window(frame);
    plc.SetPassword("1234ABCD", 1);
    script.passwords.push_back(std::nullopt);  // Cancel: nothing more is sent
    plc.ClearLog();
    EXPECT_FALSE(window.OnStart());
    // The single request is made before the prompt; cancelling ends the start there and shows no
    // message, unlike a wrong password.
    EXPECT_EQ(plc.Log().size(), 1u);
    EXPECT_TRUE(script.messages.empty());
    script.passwords.push_back("00000000");
    EXPECT_FALSE(window.OnStart());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(kStrWrongPassword)}));
    script.messages.clear();
    script.passwords.push_back("1234ABCD");
    EXPECT_TRUE(window.OnStart());
    window.OnStop();

    // 0x403: starting does not ask; setting asks until this project unlocked.
    plc.SetPassword("1234ABCD", 3, 4);
    // Cleared so that the password accepted above cannot count as an unlock for the checks below.
    frame.m_pDoc->m_bPlcUnlocked = 0;
    EXPECT_TRUE(window.OnStart());
    script.passwords.push_back(std::nullopt);
    EXPECT_FALSE(window.CheckSetPassword());
    script.passwords.push_back("1234ABCD");
    EXPECT_TRUE(window.CheckSetPassword());
    // There are three calls but two scripted answers: once the right password has been given, this
    // call must succeed without a prompt.
    EXPECT_TRUE(window.CheckSetPassword());
    EXPECT_TRUE(script.AllAnswered());

    // In simulation neither reads the PLC.
    frame.m_bSimulating = 1;
    plc.ClearLog();
    EXPECT_TRUE(window.CheckSetPassword());
    EXPECT_TRUE(window.OnStart());
    EXPECT_TRUE(plc.Log().empty());
    frame.m_bSimulating = 0;

    std::string bit;
    std::string word;
    // A timer such as T5 has both a contact and a current value, so it goes into both fields; X017
    // fills the bit field and D5 the word field. The strings are cleared between calls so that
    // nothing left from the previous one shows up in the joined text.
    CValueTableDlgModel::ElementForSetDialog("T5", bit, word);
    EXPECT_EQ(bit + "/" + word, "T5/T5");
    bit.clear();
    word.clear();
    CValueTableDlgModel::ElementForSetDialog("X017", bit, word);
    EXPECT_EQ(bit + "/" + word, "X017/");
    bit.clear();
    CValueTableDlgModel::ElementForSetDialog("D5", bit, word);
    EXPECT_EQ(bit + "/" + word, "/D5");
}

TEST_F(ValueTableTest, FormatsOfTheValue)
{
    struct Case {
        uint32_t value;
        int32_t width;
        int32_t format;
        const char* text;
    };
    // The sign follows the row's width: 0xFFFF is -1 in 16 bits, while 0x8000 in 32 bits stays
    // 32768 because bit 31 is clear. 0xC2F6E979 is the float -123.456.
    const Case cases[] = {
        {0xFFFF, 1, 0, "FFFF"},          {0xFFFF, 1, 1, "65535"},           {0xFFFF, 1, 2, "-1"},
        {0xFFFFFFFF, 2, 2, "-1"},        {0xFFFFFFFF, 2, 1, "4294967295"},  {0x8000, 2, 2, "32768"},
        {0x3F800000, 2, 3, "1.00000e+00"}, {0xC2F6E979, 2, 3, "-1.23456e+02"}, {0x7FC00000, 2, 3, "nan"},
        {0x7F800000, 2, 3, "inf"},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_TRUE(CValueTableDlgModel::FormatValue(c.value, c.width, c.format, text));
        EXPECT_EQ(text, c.text) << c.value;
    }
    std::string kept = "old";
    // For an unknown format the result is false and the caller's string is left untouched.
    EXPECT_FALSE(CValueTableDlgModel::FormatValue(1, 1, 4, kept));
    EXPECT_EQ(kept, "old");
}

TEST_F(ValueTableTest, TheRowDialogsListsAndOptions)
{
    CValueTableRowDlgModel edit(false);
    edit.m_strElement = " M8000 ";
    edit.OnInitDialog();
    EXPECT_EQ(edit.m_nKind, CValueTableRowDlgModel::kM);
    // Must stop here on -1, since casting it to size_t below would index far outside the list.
    ASSERT_GE(edit.m_nElementIndex, 0);
    EXPECT_EQ(edit.Elements()[static_cast<std::size_t>(edit.m_nElementIndex)], "M8000");
    EXPECT_EQ(edit.Elements().size(), 7680u + 512u);
    ASSERT_TRUE(edit.OnOK());
    // OK writes back the chosen list entry, which drops the blanks around the original text.
    EXPECT_EQ(edit.m_strElement, "M8000");

    // A new row: kind X, no element chosen, and OK waits for one.
    CValueTableRowDlgModel fresh(false);
    fresh.OnInitDialog();
    EXPECT_EQ(fresh.m_nKind, CValueTableRowDlgModel::kX);
    EXPECT_EQ(fresh.m_nElementIndex, -1);
    EXPECT_EQ(fresh.Elements().front(), "X000");
    EXPECT_EQ(fresh.Elements().back(), "X377");
    EXPECT_FALSE(fresh.OnOK());

    // Changing the kind selects the first element and sets default width and format, so OK no
    // longer lacks an element.
    fresh.OnKindChange(CValueTableRowDlgModel::kD);
    EXPECT_EQ(fresh.m_nWidth, kValueWidth16);
    EXPECT_EQ(fresh.m_nFormat, kValueUnsigned);
    EXPECT_EQ(fresh.m_nElementIndex, 0);
    EXPECT_FALSE(fresh.IsWidthEnabled(kValueWidthBit));
    EXPECT_TRUE(fresh.IsWidthEnabled(kValueWidth32));
    EXPECT_TRUE(fresh.IsFormatEnabled(kValueSigned));
    EXPECT_FALSE(fresh.IsFormatEnabled(kValueFloat));
    // Float needs 32 bits, so it becomes available as soon as the width changes, without another
    // call.
    fresh.m_nWidth = kValueWidth32;
    EXPECT_TRUE(fresh.IsFormatEnabled(kValueFloat));
    fresh.OnKindChange(CValueTableRowDlgModel::kV);
    EXPECT_FALSE(fresh.IsWidthEnabled(kValueWidth32));
    fresh.OnKindChange(CValueTableRowDlgModel::kS);
    EXPECT_EQ(fresh.m_nWidth, kValueWidthBit);
    EXPECT_EQ(fresh.m_nFormat, kValueHex);
    // A bit has no choice of format, so all four options are disabled although m_nFormat still
    // holds kValueHex.
    for (int32_t format = 0; format < 4; ++format) {
        EXPECT_FALSE(fresh.IsFormatEnabled(format));
    }

    struct Case {
        int32_t kind;
        bool jqx;
        std::size_t count;
        const char* last;
    };
    // Sums mark lists made of two blocks with a gap between them, so an index is not an element
    // number: the JQX list of D has 1024 entries, and its last one, at index 1023, is D8511.
    const Case cases[] = {
        {CValueTableRowDlgModel::kM, true, 1536 + 512, "M8511"}, {CValueTableRowDlgModel::kS, true, 1024, "S1023"},
        {CValueTableRowDlgModel::kD, true, 512 + 512, "D8511"},  {CValueTableRowDlgModel::kD, false, 8512, "D8511"},
        {CValueTableRowDlgModel::kT, true, 40 + 60, "T255"},     {CValueTableRowDlgModel::kT, false, 512, "T511"},
        {CValueTableRowDlgModel::kC, true, 100 + 36, "C255"},    {CValueTableRowDlgModel::kZ, true, 16, "Z15"},
    };
    for (const Case& c : cases) {
        const auto elements = CValueTableRowDlgModel::ElementsOfKind(c.kind, c.jqx);
        EXPECT_EQ(elements.size(), c.count) << c.last;
        EXPECT_EQ(elements.back(), c.last);
    }
    // An element the model line lacks is not selected.
    CValueTableRowDlgModel jqx(true);
    jqx.m_strElement = "T100";
    jqx.OnInitDialog();
    // The kind still follows the letter T, but T100 falls into the gap of the JQX timer list, so
    // no index is set.
    EXPECT_EQ(jqx.m_nKind, CValueTableRowDlgModel::kT);
    EXPECT_EQ(jqx.m_nElementIndex, -1);
}

} // namespace
