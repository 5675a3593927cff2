// The SFC unit body against hand-built bytes, its round trip, and the
// damaged bodies it refuses.

#include <numeric>

#include <gtest/gtest.h>

#include "SfcTestKit.h"

using namespace sfctest;

namespace {

// The body of one chart block: one row holding the given cell records.
std::vector<uint8_t> OneCellBody(int32_t row, int32_t column, const std::string& number, int32_t kind,
                                 int32_t subKind, int32_t attached)
{
    // The order is that of the format: the number of blocks, the block's record, its number of
    // rows, then for the row its number, its number of cells and the cell records. A ladder body,
    // if the cell has one attached, is appended by the caller.
    std::vector<uint8_t> bytes;
    PutInt(bytes, 1);
    PutBlockRecord(bytes, 1, kSfcBlockChart);
    PutInt(bytes, 1);
    PutInt(bytes, row);
    PutInt(bytes, 1);
    PutCellRecord(bytes, column, number, kind, subKind, attached);
    return bytes;
}

bool LoadInto(CSfcProgram& unit, const std::vector<uint8_t>& bytes)
{
    CByteReader in(bytes);
    // A body counts as loaded only if it is also used up, so a reader that stops too early fails
    // here as well.
    return unit.Load(in) && in.AtEnd();
}

std::vector<uint8_t> EmptyLadderBody()
{
    CByteWriter out;
    CLadderProgram(1).Save(out);
    return out.Bytes();
}

} // namespace

TEST(SfcBody, AUnitWithoutBlocksIsFourZeroBytes)
{
    SfcUnit sfc;
    // The four bytes are the block count of 0; nothing else is written for an empty unit.
    EXPECT_EQ(SaveBytes(sfc.unit), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(SfcBody, AnInitialStepWithoutProgramIsItsRecordRowAndCell)
{
    const std::vector<uint8_t> bytes = OneCellBody(1, 1, "0", kSfcInitialStep, kSfcBranchPiece, kSfcAttachNone);
    // 4 bytes for the block count, 272 for the block record, and 84 for the chart: 4 for the row
    // count, 8 for the row's number and cell count, and 72 for the cell.
    ASSERT_EQ(bytes.size(), 4u + 272u + 84u);
    // The cell record: column at 0, the number at 4, kind at 60, sub-kind at
    // 64, attached kind at 68.
    const std::size_t cell = 4 + 272 + 12;
    // The 12 bytes added above are the row count, the row number and the cell count, so this is
    // the first byte of the cell record.
    EXPECT_EQ(bytes[cell], 1);
    EXPECT_EQ(bytes[cell + 4], '0');
    EXPECT_EQ(bytes[cell + 60], 0);
    EXPECT_EQ(bytes[cell + 64], 2);
    EXPECT_EQ(bytes[cell + 68], 0);

    CIlToLadderConverter converter;
    CSfcProgram unit;
    unit.m_pIlToLadder = &converter;
    ASSERT_TRUE(LoadInto(unit, bytes));
    unit.RebuildChart();
    const CSfcCell* step = unit.GetChart()->GetCell(1, 1);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetNumberText(), "0");
    // A step stored without a ladder must not get one on loading, or saving it again would write
    // the attached kind and a ladder body that were not there.
    EXPECT_EQ(step->GetLadder(), nullptr);
    EXPECT_EQ(SaveBytes(unit), bytes);
}

TEST(SfcBody, AStepAlwaysWritesItsLadder)
{
    SfcUnit sfc;
    // No program lines are given, yet the step put into a chart has a ladder. It is therefore
    // saved as attached, with the body of an empty ladder behind the cell.
    sfc.Put(1, 1, kSfcInitialStep, "0");
    std::vector<uint8_t> expected = OneCellBody(1, 1, "0", kSfcInitialStep, kSfcBranchPiece, kSfcAttachLadder);
    const std::vector<uint8_t> ladder = EmptyLadderBody();
    expected.insert(expected.end(), ladder.begin(), ladder.end());
    EXPECT_EQ(SaveBytes(sfc.unit), expected);
}

TEST(SfcBody, AnAttachedLadderIsAConditionOnATransitionOnly)
{
    // The vertical line is in the list to show that any kind may carry a ladder, and that every
    // kind but the transition gets the action role.
    for (const int32_t kind : {kSfcTransition, kSfcStep, kSfcVertical}) {
        SCOPED_TRACE(kind);
        std::vector<uint8_t> bytes = OneCellBody(1, 1, "", kind, kSfcBranchPiece, kSfcAttachLadder);
        const std::vector<uint8_t> ladder = EmptyLadderBody();
        bytes.insert(bytes.end(), ladder.begin(), ladder.end());
        CSfcProgram unit;
        ASSERT_TRUE(LoadInto(unit, bytes));
        unit.RebuildChart();
        const CLadderProgram* loaded = unit.GetChart()->GetLadderAt(1, 1);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->m_nSfcCellRole, kind == kSfcTransition ? kSfcRoleCondition : kSfcRoleAction);
        EXPECT_EQ(loaded->m_bSfcLadder, 1);
    }
}

TEST(SfcBody, AMixedUnitSavesLoadsAndSavesTheSameBytes)
{
    SfcUnit sfc;
    sfc.Put(1, 1, kSfcInitialStep, "0", {"LD X000", "OUT Y000"});
    sfc.Put(2, 1, kSfcTransition, "0", {"LD X001", "TRAN"});
    sfc.Put(3, 1, kSfcVertical);
    sfc.Put(4, 1, kSfcJump, "0");
    sfc.Chart().GetCell(1, 1)->SetCommentText("start");
    // The rows left free separate the parts: the chart in rows 1 to 4, the ladder block at 7 and
    // the list block at 10. They are saved as three blocks.
    CSfcCell* ladderBlock = sfc.Put(7, 1, kSfcLadderBlock);
    DrawLadder(*ladderBlock->GetLadder(), {"LD X002", "OUT Y002"});
    CSfcCell* ilBlock = sfc.Chart().PutCell(kSfcIlBlock, kSfcBranchPiece, "", "", 10, 1);
    ilBlock->SetKind(kSfcIlBlock);
    ilBlock->GetIl()->m_lines = Lines({"LD X003", "OUT Y003"});
    // Over-long texts are cut on a character boundary: "\xB2\xE2" is one
    // double-byte character that would be split at byte 5.
    sfc.Chart().GetCell(4, 1)->SetNumberText("1234\xB2\xE2");

    const std::vector<uint8_t> first = SaveBytes(sfc.unit);
    CIlToLadderConverter converter;
    CSfcProgram loaded;
    loaded.m_pIlToLadder = &converter;
    ASSERT_TRUE(LoadInto(loaded, first));
    ASSERT_EQ(loaded.m_blocks.size(), 3u);
    loaded.RebuildChart();
    EXPECT_EQ(SaveBytes(loaded), first);
    EXPECT_EQ(loaded.GetChart()->GetCell(4, 1)->GetNumberText(), "1234");
    EXPECT_EQ(loaded.GetChart()->GetCell(1, 1)->m_strComment, "start");
    ASSERT_NE(loaded.GetChart()->GetCell(10, 1), nullptr);
    EXPECT_EQ(Texts(loaded.GetChart()->GetCell(10, 1)->GetIl()->m_lines),
              (std::vector<std::string>{"LD X003", "OUT Y003"}));
    // A ladder block is an ordinary ladder and not a cell's program, so this flag is 0 here and 1
    // for the ladders loaded with chart cells.
    EXPECT_EQ(loaded.GetChart()->GetCell(7, 1)->GetLadder()->m_bSfcLadder, 0);
}

TEST(SfcBody, AChartAtTheTopKeepsItsEmptyRowsThroughSaveAndLoad)
{
    SfcUnit sfc;
    sfc.Put(1, 1, kSfcInitialStep, "0");
    sfc.Put(3, 1, kSfcTransition, "0", {"LD X001", "TRAN"});
    sfc.Put(9, 1, kSfcJump, "0");
    CSfcCell* ilBlock = sfc.Chart().PutCell(kSfcIlBlock, kSfcBranchPiece, "", "", 13, 1);
    ilBlock->SetKind(kSfcIlBlock);
    const std::vector<uint8_t> first = SaveBytes(sfc.unit);
    CIlToLadderConverter converter;
    CSfcProgram loaded;
    loaded.m_pIlToLadder = &converter;
    ASSERT_TRUE(LoadInto(loaded, first));
    loaded.RebuildChart();
    std::vector<int32_t> rows;
    // The empty rows inside the chart, 2 and 4 to 8, survive. The free rows before the list block
    // do not: it was put at row 13 and comes back at row 10.
    for (const CSfcRow* row : loaded.GetChart()->m_rows)
        rows.push_back(row->m_nRow);
    // The list block goes below the chart's last row.
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 3, 9, 10}));
    // Saving twice gives the same bytes, so saving does not change the unit.
    EXPECT_EQ(SaveBytes(loaded), SaveBytes(loaded));
    CSfcProgram again;
    again.m_pIlToLadder = &converter;
    // The layout moves only on the first load. Saved and loaded once more, the unit gives the same
    // bytes as before.
    ASSERT_TRUE(LoadInto(again, SaveBytes(loaded)));
    again.RebuildChart();
    EXPECT_EQ(SaveBytes(again), SaveBytes(loaded));

    // A chart block that starts at row 1 below a list block moves down by
    // the list block's rows.
    std::vector<uint8_t> body;
    PutInt(body, 2);
    PutBlockRecord(body, 1, kSfcBlockIl);
    CBooleanProgram il;
    CByteWriter ilOut;
    il.Save(ilOut);
    body.insert(body.end(), ilOut.Bytes().begin(), ilOut.Bytes().end());
    PutBlockRecord(body, 2, kSfcBlockChart);
    PutInt(body, 2);
    for (const int32_t row : {1, 3}) {
        PutInt(body, row);
        PutInt(body, 1);
        PutCellRecord(body, 1, row == 1 ? "0" : "", row == 1 ? kSfcInitialStep : kSfcVertical, kSfcBranchPiece,
                      kSfcAttachNone);
    }
    CSfcProgram below;
    below.m_pIlToLadder = &converter;
    ASSERT_TRUE(LoadInto(below, body));
    below.RebuildChart();
    rows.clear();
    for (const CSfcRow* row : below.GetChart()->m_rows)
        rows.push_back(row->m_nRow);
    // The list block takes row 1 and, with it, the three rows 1 to 3. The chart's rows 1 and 3
    // move down by 3 to 4 and 6, which keeps the empty row between them.
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 4, 6}));
}

TEST(SfcBody, DamagedBodiesAreRefusedAndTheUnitStaysAsItWas)
{
    // A step with its empty ladder and a transition without.
    SfcUnit sfc;
    sfc.Put(1, 1, kSfcInitialStep, "0");
    // Without its ladder the transition ends with its cell record, so the step's ladder is the
    // only one in the body and the offsets below can be worked out from both ends.
    sfc.Put(2, 1, kSfcTransition, "0")->Detach(kSfcProgramLadder);
    const std::vector<uint8_t> good = SaveBytes(sfc.unit);
    // Block count, block record, row count, row header and cell record come before it, 360 bytes
    // in all. From the end, only the transition's row header and cell record, 80 bytes, follow it.
    const std::size_t ladder = 4 + 272 + 4 + 8 + 72;  // where the step's ladder body begins
    const std::size_t ladderEnd = good.size() - 8 - 72;

    CSfcProgram unit;
    ASSERT_TRUE(LoadInto(unit, good));
    unit.RebuildChart();
    // A refused load must leave the unit with the blocks it had, which is checked by saving it
    // again and comparing all bytes.
    const auto stays = [&] {
        EXPECT_EQ(unit.m_blocks.size(), 1u);
        EXPECT_EQ(SaveBytes(unit), good);
    };
    // Cut at every offset, within the ladder body (whose own reader has its
    // tests) at every 61st.
    for (std::size_t size = 0; size < good.size(); size += size >= ladder + 8 && size + 61 < ladderEnd ? 61 : 1) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        CByteReader in(cut);
        EXPECT_FALSE(unit.Load(in)) << size;
    }
    stays();

    std::vector<std::vector<uint8_t>> bad;
    std::vector<uint8_t> huge;
    // A block count below zero, then one far beyond the bytes that follow. Both have to be refused
    // before anything is sized by them.
    PutInt(huge, INT32_MIN);
    bad.push_back(huge);
    huge.clear();
    PutInt(huge, 0x7FFFFFFF);
    bad.push_back(huge);
    std::vector<uint8_t> kind7;
    PutInt(kind7, 1);
    PutBlockRecord(kind7, 1, 7);
    PutInt(kind7, 0);
    bad.push_back(kind7);
    for (const int32_t cellKind : {5, 6, 7, 8, 24, -1})
        bad.push_back(OneCellBody(1, 1, "", cellKind, kSfcBranchPiece, kSfcAttachNone));
    bad.push_back(OneCellBody(1, 1, "", kSfcVertical, kSfcBranchPiece, 3));
    // Rows count from 1, so 0 and -3 are refused. Columns run from 1 to 16, so the two after that
    // try 0 and 17.
    bad.push_back(OneCellBody(0, 1, "", kSfcVertical, kSfcBranchPiece, kSfcAttachNone));
    bad.push_back(OneCellBody(-3, 1, "", kSfcVertical, kSfcBranchPiece, kSfcAttachNone));
    bad.push_back(OneCellBody(1, 0, "", kSfcVertical, kSfcBranchPiece, kSfcAttachNone));
    bad.push_back(OneCellBody(1, 17, "", kSfcVertical, kSfcBranchPiece, kSfcAttachNone));
    // Texts that fill their fields without a zero.
    bad.push_back(OneCellBody(1, 1, "123456", kSfcStep, kSfcBranchPiece, kSfcAttachNone));
    std::vector<uint8_t> comment = OneCellBody(1, 1, "", kSfcStep, kSfcBranchPiece, kSfcAttachNone);
    // The comment field runs from byte 10 to byte 59 of the cell record. Filling all 50 bytes
    // leaves no closing zero.
    std::fill(comment.begin() + 4 + 272 + 12 + 10, comment.begin() + 4 + 272 + 12 + 60, 'c');
    bad.push_back(comment);
    std::vector<uint8_t> name;
    PutInt(name, 1);
    // The name takes what the two numbers leave of the 272 bytes, 264, and fills it to the end.
    PutBlockRecord(name, 1, kSfcBlockChart, std::string(264, 'n'));
    PutInt(name, 0);
    bad.push_back(name);
    // A row count past what remains, a cell count of 2^31 - 1.
    std::vector<uint8_t> rows;
    PutInt(rows, 1);
    PutBlockRecord(rows, 1, kSfcBlockChart);
    PutInt(rows, 1 << 30);
    bad.push_back(rows);
    std::vector<uint8_t> cells;
    PutInt(cells, 1);
    PutBlockRecord(cells, 1, kSfcBlockChart);
    PutInt(cells, 1);
    PutInt(cells, 1);
    PutInt(cells, 0x7FFFFFFF);
    bad.push_back(cells);
    // Chart blocks of lines in the given rows.
    const auto charts = [](const std::vector<std::vector<int32_t>>& blocks) {
        std::vector<uint8_t> body;
        PutInt(body, static_cast<int32_t>(blocks.size()));
        int32_t listRow = 1;
        for (const std::vector<int32_t>& rows : blocks) {
            PutBlockRecord(body, listRow++, kSfcBlockChart);
            PutInt(body, static_cast<int32_t>(rows.size()));
            for (const int32_t row : rows) {
                PutInt(body, row);
                PutInt(body, 1);
                PutCellRecord(body, 1, "", kSfcVertical, kSfcBranchPiece, kSfcAttachNone);
            }
        }
        return body;
    };
    // Two blocks of 200 rows each, which no chart holds one below the other.
    std::vector<int32_t> tall(200);
    std::iota(tall.begin(), tall.end(), 1);
    bad.push_back(charts({tall, tall}));
    // Rows out of order, twice the same row, a block over the rows of the
    // block before it.
    bad.push_back(charts({{3, 2}}));
    bad.push_back(charts({{1, 1}}));
    // The first block ends in row 5 and the second starts in row 4.
    bad.push_back(charts({{1, 2, 3, 4, 5}, {4, 6}}));
    // Blocks below each other load, also one in the row triple the block
    // before it ends in.
    for (const auto& blocks : {std::vector<std::vector<int32_t>>{{1, 2, 3, 4, 5}, {6, 8}},
                               std::vector<std::vector<int32_t>>{{1, 2}, {3}}}) {
        // A fresh unit is used, because the one above must keep its first body for the last check.
        CIlToLadderConverter converter;
        CSfcProgram fits;
        fits.m_pIlToLadder = &converter;
        ASSERT_TRUE(LoadInto(fits, charts(blocks)));
        fits.RebuildChart();
        std::vector<int32_t> laidOut;
        for (const CSfcRow* row : fits.GetChart()->m_rows)
            laidOut.push_back(row->m_nRow);
        // The rows are expected exactly as stored, one block after the other. In the second pair,
        // row 3 lies in the same triple as rows 1 and 2 and must not be moved to row 4.
        std::vector<int32_t> expected;
        for (const std::vector<int32_t>& rows : blocks)
            expected.insert(expected.end(), rows.begin(), rows.end());
        EXPECT_EQ(laidOut, expected);
    }
    // All bad bodies go into the same unit, one after the other, so the closing check covers them
    // together. The index in the message tells which one was accepted.
    for (std::size_t i = 0; i < bad.size(); ++i) {
        CByteReader in(bad[i]);
        EXPECT_FALSE(unit.Load(in)) << i;
    }
    stays();
}
