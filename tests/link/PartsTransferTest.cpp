// The comment, parameter, device-memory and document-table transfers
// against the fake PLC.

#include "TransferFixture.h"

#include "link/LinkTexts.h"
#include "link/PlcDocumentDialog.h"
#include "program/CommentStore.h"

namespace {

// --- Comments ---------------------------------------------------------------------

TEST_F(TransferTest, CommentsGoInBlocksOfTwelveAndComeBack) {
    // Twelve comments and one alias make 13 entries of 20 bytes. With 9 bytes around the data the
    // first block is 12 * 20 + 9 = 249 bytes long and the second 20 + 9 = 29.
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    doc.EnsureCommentStore();
    for (int i = 0; i < 12; ++i) {
        doc.GetCommentStore()->SetComment("M" + std::to_string(i), "relay " + std::to_string(i));
    }
    // Aliases travel as entries among the comments. The one with an empty text is left out, so the
    // count is 12 + 1 = 13 and only label 10 comes back.
    doc.m_aliases = {{10, "START"}, {11, ""}};
    doc.m_nCommentCapacity = 200;
    ASSERT_EQ(doc.WritePlcComments(), 1) << Utf8(doc.m_strLinkStatus);
    const std::vector<std::vector<uint8_t>> writes = Requests(kFnWriteSystem);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].size(), 249u);
    EXPECT_EQ(writes[1].size(), 29u);
    EXPECT_EQ(plc.Word(kWordCommentCount), 13);
    // The alias table exists only for the transfer. It must not stay in the store after a write,
    // nor after the read below.
    EXPECT_EQ(doc.GetCommentStore()->FindTable(kCommentTypeAliases), nullptr);

    CQY700Doc& fresh = NewDocument();
    // The comment area lies at the end of the program memory, so its address depends on both
    // capacities. The fresh document needs the same program capacity, and the PLC the same 200, to
    // find the entries again.
    fresh.m_nProgramCapacity = doc.m_nProgramCapacity;
    plc.SetWord(kWordCommentCapacity, 200);
    ASSERT_EQ(fresh.ReadPlcComments(), 1) << Utf8(fresh.m_strLinkStatus);
    EXPECT_EQ(fresh.GetCommentStore()->GetComment("M11"), "relay 11");
    EXPECT_EQ(fresh.m_aliases, (std::vector<PLabelAlias>{{10, "START"}}));
    EXPECT_EQ(fresh.GetCommentStore()->FindTable(kCommentTypeAliases), nullptr);
}

TEST_F(TransferTest, CommentAreaGrowsOutsideTheJqxLine) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    doc.EnsureCommentStore();
    for (int i = 0; i < 11; ++i) {
        // 17 bytes, one more than an entry keeps. All eleven are cut, but the user is told once.
        doc.GetCommentStore()->SetComment("D" + std::to_string(i), "0123456789abcdefg");
    }
    doc.GetCommentStore()->SetComment("D20", "0123456789abcdef");
    doc.m_nCommentCapacity = 100;
    ASSERT_EQ(doc.WritePlcComments(), 1) << Utf8(doc.m_strLinkStatus);
    // Twelve entries of 10 words need 120 words, and 100 hold only ten. Outside the JQX line the
    // write raises the capacity in the document and the PLC and goes on.
    EXPECT_EQ(doc.m_nCommentCapacity, 120);
    EXPECT_EQ(plc.Word(kWordCommentCapacity), 120);
    // The cut is told once; 16 bytes go whole.
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[0], Text(62820));
    EXPECT_EQ(script.messages[1], "注释块过小!\n必须大于12!");

    CQY700Doc& jqx = NewDocument(true);
    jqx.EnsureCommentStore();
    jqx.GetCommentStore()->SetComment("D1", "x");
    // No room for even one entry. The JQX line refuses the write and puts the text in the link
    // status, where the other line showed it as a message and grew the area.
    jqx.m_nCommentCapacity = 0;
    EXPECT_EQ(jqx.WritePlcComments(), 0);
    EXPECT_EQ(Utf8(jqx.m_strLinkStatus), "注释块过小!\n必须大于1!");
}

TEST_F(TransferTest, CommentReadRefusesBadCountsAndEntries) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    doc.EnsureCommentStore();
    doc.GetCommentStore()->SetComment("M1", "kept");
    plc.SetWord(kWordCommentCapacity, 100);
    // Far more entries than 100 words can hold, so the count is refused.
    plc.SetWord(kWordCommentCount, 0xFFFE);
    EXPECT_EQ(doc.ReadPlcComments(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(61539));
    // An entry whose last byte is not 0.
    plc.SetWord(kWordCommentCount, 1);
    // The area is the last 100 words of the program capacity, worked out as the read does it.
    const uint16_t area = static_cast<uint16_t>(kWordProgramMemory + doc.m_nProgramCapacity - 100);
    plc.SetWord(area, 0x0200);
    // Word 9 is the tenth and last word of the 20-byte entry, so its low byte is the one that has
    // to be 0.
    plc.SetWord(static_cast<uint16_t>(area + 9), 0x4141);
    EXPECT_EQ(doc.ReadPlcComments(), 0);
    EXPECT_EQ(doc.GetCommentStore()->GetComment("M1"), "kept");
    // A bad check in the read.
    plc.SetWord(static_cast<uint16_t>(area + 9), 0x0000);
    // The state, count and capacity pass; the entries come spoilt.
    plc.InjectFault(FakePlcFault::None, 3, kFnReadSystem);
    // Faults are used up in the order they were queued: three reads pass under None, and this one
    // spoils the fourth. The store must keep its old comment, so entries may not go into it before
    // the read is complete.
    plc.InjectFault(FakePlcFault::BadCrc, 1, kFnReadSystem);
    EXPECT_EQ(doc.ReadPlcComments(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(kStrCrcError));
    EXPECT_EQ(doc.GetCommentStore()->GetComment("M1"), "kept");
}

// --- Parameters -------------------------------------------------------------------

TEST_F(TransferTest, ParametersWriteModulesLatchesAndTotals) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    // An odd number of modules shows the packing: the count in the first word, then two kinds to a
    // word with the first in the high byte. 3, 7, 9 become 3, 0x0307, 0x0900.
    for (const int32_t kind : {3, 7, 9}) {
        ExpansionModule module;
        module.nKind = kind;
        doc.m_modules.push_back(module);
    }
    doc.m_latchRanges.assign(10, "100");
    // A latch text that is no number is written as 0 and does not stop the transfer.
    doc.m_latchRanges[1] = "abc";
    doc.m_nInputEnd = 24;
    plc.SetVersion(16);
    ASSERT_EQ(doc.WriteParametersToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    EXPECT_EQ(plc.Words(kWordModules, 3), (std::vector<uint16_t>{3, 0x0307, 0x0900}));
    EXPECT_EQ(plc.Word(kWordLatchRanges), 100);
    EXPECT_EQ(plc.Word(kWordLatchRanges + 1), 0);
    EXPECT_TRUE(Requests(kFnWriteRegisters).size() == 1u);  // no totals below version 17
    // The first version that takes the I/O totals. The same document now also writes its input
    // end, 24, to the register.
    plc.SetVersion(17);
    ASSERT_EQ(doc.WriteParametersToPlc(), 1);
    EXPECT_EQ(plc.Register(kRegIoTotals), 24);

    // More than 60 modules are refused, not written empty.
    doc.m_modules.resize(61);
    EXPECT_EQ(doc.WriteParametersToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(63756));
}

TEST_F(TransferTest, JqxParametersSetTheStationFirst) {
    CQY700Doc& doc = NewDocument(true);
    ConnectDirectly();
    // Below the 17 that the totals need on the other line. A JQX PLC gets them all the same, hence
    // two register writes.
    plc.SetVersion(14);
    frame.m_nFoundStation = 1;
    ASSERT_EQ(doc.WriteParametersToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    EXPECT_EQ(sleeper.Sleeper().Pauses(), std::vector<int32_t>(5, 300));
    EXPECT_EQ(Requests(kFnWriteRegisters).size(), 2u);  // analog block and totals
    plc.ClearLog();
    // Spoils the answer to the station command. As that command goes first, the failure ends the
    // transfer before any parameter is written, and the system writes stay empty.
    plc.InjectFault(FakePlcFault::WrongFunction, 1, kFnCommand);
    EXPECT_EQ(doc.WriteParametersToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(61526));
    EXPECT_TRUE(Requests(kFnWriteSystem).empty());
}

TEST_F(TransferTest, ParametersReadBack) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    // One past the 60 modules allowed. The list is left empty, but the read goes on and succeeds
    // with the capacity and latches.
    plc.SetWord(kWordModules, 61);
    plc.SetWord(kWordCommentCapacity, 500);
    plc.SetWord(kWordLatchRanges + 2, 77);
    ASSERT_EQ(doc.ReadParametersFromPlc(), 1) << Utf8(doc.m_strLinkStatus);
    EXPECT_TRUE(doc.m_modules.empty());
    EXPECT_EQ(doc.m_nCommentCapacity, 500);
    EXPECT_EQ(doc.m_latchRanges[2], "77");
    // One analog flag alone is a faulty setting.
    plc.SetWord(kWordModules, 2);
    plc.SetWord(kWordModules + 1, 0x0304);
    // Two modules, kinds 3 and 4, with a single flag set. The read still returns 1, but it drops
    // the module list and shows the message. That is the only message, so the count of 61 above
    // was passed over silently.
    plc.SetCoil(kCoilAnalogFlags, true);
    ASSERT_EQ(doc.ReadParametersFromPlc(), 1);
    EXPECT_TRUE(doc.m_modules.empty());
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62721)}));
}

// --- Device memory --------------------------------------------------------------------

DeviceMemoryBlock Block(int32_t kind, int32_t first, int32_t last, int32_t value = 0) {
    DeviceMemoryBlock block;
    block.szName = "b";
    block.nKind = kind;
    block.nFirst = first;
    block.nLast = last;
    // Both ends belong to the block: 0 to 119 gives 120 values. The last number must not be below
    // the first, or the size would wrap to a huge one.
    block.values.assign(static_cast<std::size_t>(last - first + 1), value);
    return block;
}

TEST_F(TransferTest, DeviceMemoryPieces) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    // The relays' addresses are not continuous: up to 1535 they run on from one start, and from
    // 1536 they begin at 0x1D00. The 101 relays therefore go as 36 (1500 to 1535) and 65 (1536 to
    // 1600).
    DeviceMemoryBlock relays = Block(kDeviceRelay, 1500, 1600, 1);
    relays.values[1] = 2;  // only 1 sets a bit
    DeviceMemoryBlock counter = Block(kDeviceCounter32, 200, 200, 0x12345);
    doc.m_blocksToWrite = {Block(kDeviceData, 0, 119, 7), relays, counter};
    ASSERT_EQ(doc.WriteDeviceMemoryToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    const std::vector<std::vector<uint8_t>> registers = Requests(kFnWriteRegisters);
    // 120 data registers go in pieces of 50, 50 and 20, and the 32-bit counter adds a fourth
    // write.
    ASSERT_EQ(registers.size(), 4u);
    EXPECT_EQ(registers[0][5], 50);
    EXPECT_EQ(registers[2][5], 20);
    const std::vector<std::vector<uint8_t>> coils = Requests(kFnWriteCoils);
    ASSERT_EQ(coils.size(), 2u);
    EXPECT_EQ(coils[0][2] << 8 | coils[0][3], 0x07DC);
    EXPECT_EQ(coils[0][5], 36);
    EXPECT_EQ(coils[1][2] << 8 | coils[1][3], 0x1D00);
    EXPECT_EQ(coils[1][5], 65);
    // Relay 1501, whose value was 2. It is written as off and so reads back as 0 below.
    EXPECT_FALSE(plc.Coil(0x07DD));
    // A 32-bit counter takes two registers, the low word first: 0x12345 is 0x2345 and then 0x0001.
    EXPECT_EQ(plc.Register(0x42C8), 0x2345);
    EXPECT_EQ(plc.Register(0x42C9), 0x0001);
    EXPECT_EQ(plc.Word(kWordDeviceBlockCount), 3);

    CQY700Doc& fresh = NewDocument();
    // The fresh document names no blocks. Ranges come from the table the write left in the PLC,
    // and the result goes to the frame, not the document.
    ASSERT_EQ(fresh.ReadDeviceMemoryFromPlc(), 1) << Utf8(fresh.m_strLinkStatus);
    ASSERT_EQ(frame.m_deviceBlocks.size(), 3u);
    EXPECT_EQ(frame.m_deviceBlocks[1].values[1], 0);
    EXPECT_EQ(frame.m_deviceBlocks[1].values[2], 1);
    EXPECT_EQ(frame.m_deviceBlocks[2].values[0], 0x12345);
    EXPECT_EQ(frame.m_deviceBlocks[0].values.size(), 120u);
}

TEST_F(TransferTest, DeviceMemoryRangesAndRefusals) {
    CQY700Doc& doc = NewDocument(true);
    ConnectDirectly();
    doc.m_blocksToWrite = {Block(kDeviceStep, 0, 899)};
    ASSERT_EQ(doc.WriteDeviceMemoryToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    const std::vector<std::vector<uint8_t>> coils = Requests(kFnWriteCoils);
    ASSERT_EQ(coils.size(), 2u);
    // 900 steps are more than one request takes, so they go as 800 and 100. Bytes 4 and 5 hold the
    // number of coils.
    EXPECT_EQ(coils[0][4] << 8 | coils[0][5], 800);
    EXPECT_EQ(coils[1][4] << 8 | coils[1][5], 100);
    // 30 to 50 crosses the end of the range 0 to 39. A block has to lie within one range, as the
    // next two do.
    EXPECT_EQ(doc.CheckDeviceRange(kDeviceTimer, 30, 50), 0);
    EXPECT_EQ(doc.CheckDeviceRange(kDeviceTimer, 0, 39), 1);
    EXPECT_EQ(doc.CheckDeviceRange(kDeviceTimer, 196, 255), 1);
    // A T block across 39 read from a JQX PLC.
    plc.SetWord(kWordDeviceBlockCount, 1);
    plc.SetWord(kWordDeviceBlocks, 0x0100);
    // Table words hold the low byte first: 0x1E00 is 30 and 0x3200 is 50, the range refused above.
    plc.SetWord(kWordDeviceBlocks + 1, 0x1E00);
    plc.SetWord(kWordDeviceBlocks + 2, 0x3200);
    // A list of one block from before the read. The refused reads below must leave the frame with
    // it.
    frame.m_deviceBlocks = {Block(kDeviceData, 0, 0)};
    EXPECT_EQ(doc.ReadDeviceMemoryFromPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(62817));
    EXPECT_EQ(frame.m_deviceBlocks.size(), 1u);
    // Five blocks, or one past its elements: nothing sent.
    plc.ClearLog();
    // The limit on blocks is checked before anything is sent, so the cleared log stays without
    // writes.
    doc.m_blocksToWrite.assign(5, Block(kDeviceData, 0, 1));
    EXPECT_EQ(doc.WriteDeviceMemoryToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(62816));
    doc.m_blocksToWrite = {Block(kDeviceData, 500, 600)};
    EXPECT_EQ(doc.WriteDeviceMemoryToPlc(), 0);
    EXPECT_TRUE(Requests(kFnWriteRegisters).empty());
    EXPECT_TRUE(Requests(kFnWriteSystem).empty());
    // A device count of 7 is no table.
    plc.SetWord(kWordDeviceBlockCount, 7);
    EXPECT_EQ(doc.ReadDeviceMemoryFromPlc(), 0);
    EXPECT_EQ(frame.m_deviceBlocks.size(), 1u);
}

TEST_F(TransferTest, DeviceMemoryExceptionIsReportedOnce) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly(true);
    doc.m_blocksToWrite = {Block(kDeviceData, 0, 9)};
    // The PLC answers the first register write with an exception, which ends the transfer with the
    // general link error.
    plc.InjectFault(FakePlcFault::Exception, 1, kFnWriteRegisters);
    EXPECT_EQ(doc.WriteDeviceMemoryToPlc(), 0);
    EXPECT_EQ(Utf8(doc.m_strLinkStatus), Text(kStrLinkError));
}

// --- The document table ----------------------------------------------------------------

TEST(PlcDocuments, NumbersAndAlignment) {
    EXPECT_EQ(ParsePlcDocumentNumbers("1,3~5,130"), (std::vector<int32_t>{1, 3, 4, 5, 130}));
    // A reversed range is valid but empty. The texts below give no list at all, since one bad part
    // or a number outside 1 to 130 spoils the whole text.
    EXPECT_EQ(ParsePlcDocumentNumbers("5~3"), std::vector<int32_t>{});
    for (const char* bad : {"3a", "0", "131", "", "1,,2", "1~2~3", "99999999999"}) {
        EXPECT_FALSE(ParsePlcDocumentNumbers(bad)) << bad;
    }
    // A row is 20 characters wide. Of the 17 spare blanks the odd one goes to the left: 9 before
    // and 8 after.
    EXPECT_EQ(CPlcDocumentDlg::AlignCenter("abc"), std::string(9, ' ') + "abc" + std::string(8, ' '));
    EXPECT_EQ(CPlcDocumentDlg::AlignLeft(" abc "), "abc" + std::string(17, ' '));
    EXPECT_EQ(CPlcDocumentDlg::AlignRight("abc"), std::string(17, ' ') + "abc");
    // A blank row becomes empty and is not padded to 20 blanks.
    EXPECT_EQ(CPlcDocumentDlg::AlignCenter("   "), "");
    EXPECT_EQ(PlcDocumentBytes(std::string(25, 'x')), std::string(20, 'x'));
}

TEST_F(TransferTest, DocumentTableWholeAndSingle) {
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    doc.m_documentTable[0] = "abc";
    doc.m_documentTable[129] = std::string(25, 'z');
    ASSERT_EQ(doc.WriteDocumentToPlc(), 1) << Utf8(doc.m_strLinkStatus);
    // 130 rows of 20 bytes are 1300 registers, written 100 at a time in 13 requests. The read
    // takes one request for each row, hence 130.
    EXPECT_EQ(Requests(kFnWriteRegisters).size(), 13u);
    CQY700Doc& fresh = NewDocument();
    ASSERT_EQ(fresh.ReadDocumentFromPlc(), 1);
    // Short rows are padded to the full 20 bytes in the PLC, so the blanks come back with the
    // text.
    EXPECT_EQ(fresh.m_documentTable[0], "abc" + std::string(17, ' '));
    EXPECT_EQ(fresh.m_documentTable[129], std::string(20, 'z'));
    EXPECT_EQ(Requests(kFnReadRegisters).size(), 130u);

    CPlcDocumentDlg dialog(frame, fresh);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.TransfersEnabled());
    dialog.m_rows[2] = "third";
    dialog.m_strWriteNumbers = "3";
    dialog.OnWriteDocuments();
    // Document 3 is row 2 and starts 2 * 10 registers after the first. The first character is in
    // the high byte.
    EXPECT_EQ(plc.Register(0x4B08 + 20), 't' << 8 | 'h');
    dialog.m_strReadNumbers = "3a";
    dialog.OnReadDocuments();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61577)}));
    dialog.m_nCurRow = 2;
    dialog.OnAlignRight();
    // The refused read left the row as typed, so 20 - 5 = 15 blanks go before it.
    EXPECT_EQ(dialog.m_rows[2], std::string(15, ' ') + "third");
    dialog.OnOK();
    // Edits stay in the dialog's rows until OK copies them to the document.
    EXPECT_EQ(fresh.m_documentTable[2], dialog.m_rows[2]);
}

} // namespace
