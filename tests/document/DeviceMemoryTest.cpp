// The device-memory rules without a window: the new-block and rename
// dialogs, the value rule, and the rows of the block window.

#include "document/DeviceMemory.h"
#include "document/DeviceMemoryWindow.h"

#include "tests/support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The last number is given apart from the values, so a test can build blocks whose range and value
// count disagree.
DeviceMemoryBlock Block(int32_t kind, int32_t first, int32_t last, std::vector<int32_t> values, int32_t width = 0,
                        int32_t format = 0) {
    DeviceMemoryBlock block;
    block.szName = "B";
    block.nKind = kind;
    block.nFirst = first;
    block.nLast = last;
    block.nWidth = width;
    block.nFormat = format;
    block.values = std::move(values);
    return block;
}

std::vector<std::string> Elements(const CDeviceMemoryDlgModel& model) {
    std::vector<std::string> names;
    for (const DeviceMemoryRow& row : model.Rows()) {
        names.push_back(row.strElement);
    }
    return names;
}

std::vector<std::string> Values(const CDeviceMemoryDlgModel& model) {
    std::vector<std::string> values;
    for (const DeviceMemoryRow& row : model.Rows()) {
        values.push_back(row.strValue);
    }
    return values;
}

using Strings = std::vector<std::string>;
using Entries = std::vector<int32_t>;

// --- The new-block and rename dialogs -----------------------------------------------

TEST(NewDeviceMemoryDlg, BuildsABlockOfZeros) {
    CNewDeviceMemoryDlgModel dialog;
    // The range includes both ends, so 10 to 10 is one element and 10 to 12 below is three. The
    // name and the data kind are the dialog's defaults. OnOK returns 0 for success and otherwise a
    // message number.
    dialog.m_nFirst = 10;
    dialog.m_nLast = 10;
    ASSERT_EQ(dialog.OnOK({}, false), 0);
    EXPECT_EQ(dialog.m_block.szName, "Main");
    EXPECT_EQ(dialog.m_block.nKind, kDeviceData);
    EXPECT_EQ(dialog.m_block.values, Entries{0});
    EXPECT_EQ(dialog.m_block.nWidth, 0);
    EXPECT_EQ(dialog.m_block.nFormat, 0);

    dialog.m_nKindIndex = 2;
    dialog.m_nLast = 12;
    ASSERT_EQ(dialog.OnOK({}, false), 0);
    EXPECT_EQ(dialog.m_block.nKind, kDeviceStep);
    EXPECT_EQ(dialog.m_block.values, (Entries{0, 0, 0}));
}

TEST(NewDeviceMemoryDlg, RangesFollowTheModelLine) {
    struct Case { int32_t kindIndex; int32_t first; int32_t last; bool jqx; int32_t message; };
    // The cases sit on the limits: index 0 ends at 511 with jqx and at 7999 without, so 512 and
    // 8000 are refused. A first number above the last, as in 5 to 4, or below zero gets the same
    // message.
    for (const Case c : {Case{0, 500, 511, true, 0}, Case{0, 500, 512, true, 62812}, Case{0, 0, 7999, false, 0},
                         Case{0, 0, 8000, false, 62812}, Case{1, 0, 1535, true, 0}, Case{1, 1536, 1536, true, 62812},
                         Case{1, 7000, 7679, false, 0}, Case{2, 1023, 1023, true, 0}, Case{2, 0, 4096, false, 62812},
                         Case{0, 5, 4, false, 62812}, Case{0, -1, 3, false, 62812}}) {
        CNewDeviceMemoryDlgModel dialog;
        dialog.m_nKindIndex = c.kindIndex;
        dialog.m_nFirst = c.first;
        dialog.m_nLast = c.last;
        EXPECT_EQ(dialog.OnOK({}, c.jqx), c.message) << c.kindIndex << " " << c.first << ".." << c.last;
    }
}

TEST(NewDeviceMemoryDlg, NamesAreComparedByteForByte) {
    std::vector<DeviceMemoryBlock> list = {Block(kDeviceData, 0, 0, {0})};
    list.front().szName = "Main";
    CNewDeviceMemoryDlgModel dialog;
    // A new dialog already offers Main, so this clashes with the list. An empty name has a message
    // of its own, 62813.
    EXPECT_EQ(dialog.OnOK(list, false), 62811);
    dialog.m_strName = "main";
    EXPECT_EQ(dialog.OnOK(list, false), 0);
    dialog.m_strName.clear();
    EXPECT_EQ(dialog.OnOK(list, false), 62813);
}

TEST(RenameDeviceMemoryDlg, RefusesEveryNameOfTheList) {
    std::vector<DeviceMemoryBlock> list = {Block(kDeviceData, 0, 0, {0}), Block(kDeviceData, 0, 0, {0})};
    list[0].szName = "Main";
    list[1].szName = "Other";
    CRenameDeviceMemoryDlgModel dialog;
    dialog.m_strName = "Main";  // the block's own name too
    // OnOK gets the list but not which block is being renamed, so it cannot tell the block's own
    // name from a duplicate.
    EXPECT_EQ(dialog.OnOK(list), 62811);
    dialog.m_strName = "";
    EXPECT_EQ(dialog.OnOK(list), 62813);
    dialog.m_strName = "MAIN";
    EXPECT_EQ(dialog.OnOK(list), 0);
}

// --- The value rule ---------------------------------------------------------------

TEST(DeviceValueRule, ByFormatWidthAndKind) {
    struct Case { const char* text; int32_t format; int32_t width; int32_t kind; bool valid; };
    // In DEC, 16 bits take 0 to 65535 without a sign, while 32 bits take both -1 and 4294967295,
    // the same bits written two ways. An empty text is valid, and line ends after the number are
    // ignored. For relays and steps, whose width is bits, 0 and 1 pass and 2 or 10 do not. Data
    // with that width is refused, and so is the unknown format 3.
    for (const Case c : {
             Case{"ffff", kDeviceHex, kDevice16, kDeviceData, true},
             Case{"10000", kDeviceHex, kDevice16, kDeviceData, false},
             Case{"65535", kDeviceDec, kDevice16, kDeviceData, true},
             Case{"65536", kDeviceDec, kDevice16, kDeviceData, false},
             Case{"-1", kDeviceDec, kDevice16, kDeviceData, false},
             Case{"4294967295", kDeviceDec, kDevice32, kDeviceData, true},
             Case{"4294967296", kDeviceDec, kDevice32, kDeviceData, false},
             Case{"-1", kDeviceDec, kDevice32, kDeviceData, true},
             Case{"12345678901", kDeviceDec, kDevice32, kDeviceData, false},
             Case{"FFFFFFFF", kDeviceHex, kDevice32, kDeviceData, true},
             Case{"1FFFFFFFF", kDeviceHex, kDevice32, kDeviceData, false},
             Case{"0x1f", kDeviceHex, kDevice16, kDeviceTimer, true},
             Case{"12g", kDeviceHex, kDevice32, kDeviceData, false},
             Case{"", kDeviceHex, kDevice16, kDeviceData, true},
             Case{"-", kDeviceDec, kDevice32, kDeviceData, false},
             Case{"7\r\n", kDeviceDec, kDevice16, kDeviceData, true},
             Case{"1.5e+03", kDeviceFloat, kDevice32, kDeviceData, true},
             Case{"1,5", kDeviceFloat, kDevice32, kDeviceData, false},
             Case{"5", 3, kDevice16, kDeviceData, false},
             Case{"5", kDeviceDec, kDeviceBits, kDeviceData, false},
             Case{"4294967295", kDeviceDec, kDevice32, kDeviceCounter32, true},
             Case{"1", kDeviceDec, kDeviceBits, kDeviceRelay, true},
             Case{"2", kDeviceDec, kDeviceBits, kDeviceRelay, false},
             Case{"0", kDeviceHex, kDeviceBits, kDeviceStep, true},
             Case{"10", kDeviceHex, kDeviceBits, kDeviceStep, false},
         }) {
        EXPECT_EQ(IsValidDeviceValue(c.text, c.format, c.width, c.kind), c.valid)
            << '"' << c.text << "\" format " << c.format << " width " << c.width << " kind " << c.kind;
    }
}

// --- The block window's rows ---------------------------------------------------------

TEST(DeviceMemoryWindow, PairsAndBack) {
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(Block(kDeviceData, 100, 103, {1, 2, 3, 4}, kDevice32));
    EXPECT_EQ(Elements(model), (Strings{"D100", "D102"}));
    // The lower element holds the low half: entries 1 and 2 give 2 * 65536 + 1, which is 20001 in
    // hex.
    EXPECT_EQ(Values(model), (Strings{"20001", "40003"}));
    model.OnWidth16();
    EXPECT_EQ(Elements(model), (Strings{"D100", "D101", "D102", "D103"}));
    EXPECT_EQ(Values(model), (Strings{"1", "2", "3", "4"}));

    // Three entries leave D102 without a partner. It still gets a row, with the missing high half
    // taken as zero, so it shows 3.
    model.OnInitDialog(Block(kDeviceData, 100, 102, {1, 2, 3}, kDevice32, kDeviceDec));
    EXPECT_EQ(Elements(model), (Strings{"D100", "D102"}));
    EXPECT_EQ(Values(model), (Strings{"131073", "3"}));
}

TEST(DeviceMemoryWindow, FloatShowsTheBitPatternOfAPair) {
    DecimalCommaLocale comma;  // the window writes and reads a point in any locale
    CDeviceMemoryDlgModel model(false);
    // 16256 is 0x3F80 and forms the high half, so the pair is 0x3F800000, the bits of 1.0.
    // Choosing FLOAT moves the width to 32, because a float needs both halves; 16 can be chosen
    // again once another format is set.
    model.OnInitDialog(Block(kDeviceData, 0, 1, {0, 16256}));
    model.OnFormatFloat();
    EXPECT_EQ(model.m_nWidth, kDevice32);
    EXPECT_FALSE(model.CanChooseWidth16());
    EXPECT_EQ(Values(model), Strings{"1.000000e+00"});
    model.SetRowText(0, "-2.5e+00");
    model.OnFormatHex();
    EXPECT_EQ(Values(model), Strings{"c0200000"});
    EXPECT_TRUE(model.CanChooseWidth16());
}

TEST(DeviceMemoryWindow, FloatKeepsTheValuesItCannotWriteExactly) {
    // 0x3F800001 shows as 1.000000e+00, and a NaN as text the rule refuses.
    const Entries entries = {0x0001, 0x3F80, 0x0001, 0x7FC0};
    DeviceMemoryBlock block = Block(kDeviceData, 0, 3, entries, kDevice32, kDeviceFloat);
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(block);
    EXPECT_EQ(Values(model)[0], "1.000000e+00");
    // Six decimals cannot tell 0x3F800001 from 1.0, so reading the text back would give 0x3F800000
    // and lose the last bit. Rows that were not edited must come from their bits, here and when
    // the format changes below.
    model.OnOK(block);
    EXPECT_EQ(block.values, entries);
    model.OnFormatHex();
    EXPECT_EQ(Values(model), (Strings{"3f800001", "7fc00001"}));
}

TEST(DeviceMemoryWindow, FormatsConvertEveryRow) {
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(Block(kDeviceData, 0, 3, {0xFFFF, 0xFFFF, 10, 0}, kDevice32, kDeviceHex));
    EXPECT_EQ(Values(model), (Strings{"ffffffff", "a"}));
    model.OnFormatDec();
    // DEC shows 32-bit values signed, although typed text may use the unsigned form: 4294967295
    // becomes ffffffff below, the same bits as -1.
    EXPECT_EQ(Values(model), (Strings{"-1", "10"}));
    model.SetRowText(1, "4294967295");  // typed in DEC, the rule takes it
    model.OnFormatHex();
    EXPECT_EQ(Values(model), (Strings{"ffffffff", "ffffffff"}));
    model.OnWidth16();
    EXPECT_EQ(Values(model), (Strings{"ffff", "ffff", "ffff", "ffff"}));
}

TEST(DeviceMemoryWindow, RangesOfTheModelLine) {
    CDeviceMemoryDlgModel jqx(true);
    jqx.OnInitDialog(Block(kDeviceTimer, 0, 3, {1, 2, 3, 4}));
    EXPECT_FALSE(jqx.OnApplyRange(40, 50));
    // 30 and 200 each lie in a part that this line has, as the ranges accepted below show, but the
    // numbers between do not. Testing the two ends alone would let this pass. A refused range
    // leaves the current one as it was.
    EXPECT_FALSE(jqx.OnApplyRange(30, 200));
    EXPECT_EQ(jqx.m_nFirst, 0);
    EXPECT_EQ(jqx.m_nLast, 3);
    EXPECT_TRUE(jqx.OnApplyRange(0, 39));
    EXPECT_EQ(jqx.Rows().size(), 40u);
    EXPECT_TRUE(jqx.OnApplyRange(196, 255));
    EXPECT_EQ(jqx.Rows().front().strElement, "T196");

    CDeviceMemoryDlgModel other(false);
    other.OnInitDialog(Block(kDeviceData, 0, 3, {1, 2, 3, 4}));
    EXPECT_FALSE(other.OnApplyRange(9000, 9000));
    EXPECT_EQ(Values(other), (Strings{"1", "2", "3", "4"}));
    EXPECT_FALSE(other.OnApplyRange(0, 8000));
    EXPECT_TRUE(other.OnApplyRange(0, 7999));

    CDeviceMemoryDlgModel counters(false);
    counters.OnInitDialog(Block(kDeviceCounter32, 200, 201, {7, 8}));
    EXPECT_FALSE(counters.OnApplyRange(199, 201));
    EXPECT_TRUE(counters.OnApplyRange(254, 255));
}

TEST(DeviceMemoryWindow, AppliedRangeKeepsTheRowsOfBoth) {
    DeviceMemoryBlock block = Block(kDeviceData, 10, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(block);
    ASSERT_TRUE(model.OnApplyRange(10, 12));
    EXPECT_EQ(Elements(model), (Strings{"D10", "D11", "D12"}));
    // OnOK writes the cut range back: the eight values of D13 to D20 leave the block, and nLast
    // follows the rows.
    model.OnOK(block);
    EXPECT_EQ(block.values, (Entries{0, 1, 2}));
    EXPECT_EQ(block.nLast, 12);

    // D8 and D9 are new and start at 0, D10 and D11 bring their old 0 and 1, and D12 falls out.
    ASSERT_TRUE(model.OnApplyRange(8, 11));
    EXPECT_EQ(Elements(model), (Strings{"D8", "D9", "D10", "D11"}));
    EXPECT_EQ(Values(model), (Strings{"0", "0", "0", "1"}));
    ASSERT_TRUE(model.OnApplyRange(30, 31));  // no element in common
    EXPECT_EQ(Elements(model), (Strings{"D30", "D31"}));
}

TEST(DeviceMemoryWindow, ApplyingSwitchesPairsToSixteenBitHex) {
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(Block(kDeviceData, 0, 1, {0, 16256}, kDevice32, kDeviceFloat));
    // The float 1.0 comes apart into its halves, 0 and 3f80, and the new D2 gets 0. The rows stand
    // for single elements again, so three elements give three rows.
    ASSERT_TRUE(model.OnApplyRange(0, 2));
    EXPECT_EQ(model.m_nFormat, kDeviceHex);
    EXPECT_EQ(model.m_nWidth, kDevice16);
    EXPECT_EQ(Values(model), (Strings{"0", "3f80", "0"}));
}

TEST(DeviceMemoryWindow, RelaysAndCountersShowOneRowPerElement) {
    CDeviceMemoryDlgModel relays(false);
    // The stored width and format do not fit relays. Opening the block corrects both, and OnOK
    // carries the corrected width back into it.
    DeviceMemoryBlock block = Block(kDeviceRelay, 8, 9, {1, 0}, kDevice32, kDeviceFloat);
    relays.OnInitDialog(block);
    EXPECT_EQ(relays.m_nWidth, kDeviceBits);
    EXPECT_EQ(relays.m_nFormat, kDeviceHex);
    EXPECT_FALSE(relays.CanChooseFloat() || relays.CanChooseWidth16() || relays.CanChooseWidth32());
    EXPECT_EQ(Elements(relays), (Strings{"M8", "M9"}));
    EXPECT_TRUE(relays.CheckValueText("1"));
    EXPECT_FALSE(relays.CheckValueText("2"));
    relays.OnOK(block);
    EXPECT_EQ(block.nWidth, kDeviceBits);

    // Each 32-bit counter holds its own 32-bit value, and OK reads it back so.
    block = Block(kDeviceCounter32, 200, 202, {-1, 70000, 3}, kDevice16, kDeviceDec);
    CDeviceMemoryDlgModel counters(false);
    counters.OnInitDialog(block);
    // The stored width of 16 is overruled. A counter is one 32-bit entry and not a pair, so three
    // counters give three rows; 70000 is 11170 in hex, and ffffffff goes back as -1.
    EXPECT_EQ(counters.m_nWidth, kDevice32);
    EXPECT_EQ(Elements(counters), (Strings{"C200", "C201", "C202"}));
    EXPECT_EQ(Values(counters), (Strings{"-1", "70000", "3"}));
    counters.OnFormatHex();
    EXPECT_EQ(Values(counters), (Strings{"ffffffff", "11170", "3"}));
    counters.OnOK(block);
    EXPECT_EQ(block.values, (Entries{-1, 70000, 3}));
}

TEST(DeviceMemoryWindow, SixteenBitFloatOpensAsHex) {
    // FLOAT needs the bits of two data elements, so at 16 bits the block opens in HEX and its
    // entries pass through unchanged.
    DeviceMemoryBlock block = Block(kDeviceData, 0, 1, {5, 6}, kDevice16, kDeviceFloat);
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(block);
    EXPECT_EQ(model.m_nFormat, kDeviceHex);
    EXPECT_EQ(Values(model), (Strings{"5", "6"}));
    model.OnOK(block);
    EXPECT_EQ(block.values, (Entries{5, 6}));
}

TEST(DeviceMemoryWindow, DamagedBlocksAreNeverReadPastTheirValues) {
    // Four elements but one value: the missing three show as 0, and OnOK writes four entries, so
    // values and range agree again.
    DeviceMemoryBlock block = Block(kDeviceData, 0, 3, {9});
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(block);
    EXPECT_EQ(Values(model), (Strings{"9", "0", "0", "0"}));
    model.OnOK(block);
    EXPECT_EQ(block.values, (Entries{9, 0, 0, 0}));

    // The row count is held to 8000, where following nLast would ask for almost two billion.
    // Below, a last number before the first gives one row, and an unknown kind shows its numbers
    // without a letter.
    block = Block(kDeviceData, 5, 2'000'000'000, {1, 2});
    model.OnInitDialog(block);
    EXPECT_EQ(model.Rows().size(), 8000u);
    block = Block(kDeviceData, 7, 3, {1, 2});
    model.OnInitDialog(block);
    EXPECT_EQ(Elements(model), Strings{"D7"});
    block = Block(99, 0, 1, {1, 2});
    model.OnInitDialog(block);
    EXPECT_EQ(Elements(model), (Strings{"0", "1"}));
    EXPECT_FALSE(model.OnApplyRange(0, 100000));
}

TEST(DeviceMemoryWindow, AllZero) {
    // At 32 bits three elements make two rows, the last one without a partner. OnOK still writes
    // three entries, not four.
    DeviceMemoryBlock block = Block(kDeviceData, 0, 2, {1, 2, 3}, kDevice32);
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(block);
    model.OnAllZero();
    EXPECT_EQ(Values(model), (Strings{"0", "0"}));
    model.OnOK(block);
    EXPECT_EQ(block.values, (Entries{0, 0, 0}));
}

TEST(DeviceMemoryWindow, CopyAndPasteTheValueColumn) {
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(Block(kDeviceData, 0, 4, {5, 6, 7, 8, 9}, kDevice16, kDeviceDec));
    // Both end rows are included. Limits in reverse order give the same text, and an end past the
    // list stops at the last row.
    EXPECT_EQ(model.CopyRows(1, 3), "6\r\n7\r\n8\r\n");
    EXPECT_EQ(model.CopyRows(3, 1), "6\r\n7\r\n8\r\n");
    EXPECT_EQ(model.CopyRows(4, 99), "9\r\n");

    // Pasting stops at the first piece the value rule refuses. The empty second piece is valid and
    // becomes 0, x ends the paste and the 4 is not reached, so row 2 keeps its 7 and the result is
    // 2.
    EXPECT_EQ(model.Paste(0, "1\r\n\r\nx\r\n4"), 2u);
    EXPECT_EQ(Values(model), (Strings{"1", "0", "7", "8", "9"}));
    EXPECT_EQ(model.Paste(3, "11\n12\n"), 2u);  // line feeds alone also end lines
    EXPECT_EQ(model.Paste(4, "70000"), 0u);      // the rule holds for the last piece too
    EXPECT_EQ(Values(model), (Strings{"1", "0", "7", "11", "12"}));
}

TEST(DeviceMemoryWindow, AHugePasteStopsAtTheLastRow) {
    CDeviceMemoryDlgModel model(false);
    model.OnInitDialog(Block(kDeviceData, 0, 2, {0, 0, 0}));
    std::string text;
    for (int n = 0; n < 400'000; ++n) {
        text += "1\r\n";
    }
    // Rows 1 and 2 take the first two of the 400000 lines. Pasting fills rows that exist and adds
    // none, so the count stays at three.
    EXPECT_EQ(model.Paste(1, text), 2u);
    EXPECT_EQ(model.Rows().size(), 3u);
}

} // namespace
