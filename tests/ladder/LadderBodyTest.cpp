/*
 * Saves ladder units to bytes and loads them back, pinning down the stored layout, the layouts of
 * other file versions and the refusal of damaged bodies. One helper pair wraps saving and loading,
 * a sample unit fills the fields a body holds, and a hand-written body supplies bytes that do not
 * come from the unit's own writer. Loading takes the file version from a global, which a scope
 * object changes for the length of a load. A refused body must leave the receiving unit unchanged,
 * and edits on a loaded unit must cope with ranges reaching far past its rows.
 */
#include <gtest/gtest.h>

#include "LadderTestKit.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"

using namespace laddertest;

namespace {

std::vector<uint8_t> SaveBody(const CLadderProgram& unit)
{
    CByteWriter out;
    unit.Save(out);
    return out.TakeBytes();
}

// The position is reported for failed loads as well. Comparing it with the size shows that a load
// neither stopped short nor left bytes over, which the return value alone does not tell.
bool LoadBody(CLadderProgram& unit, const std::vector<uint8_t>& bytes, std::size_t* consumed = nullptr)
{
    CByteReader in(bytes);
    const bool loaded = unit.Load(in);
    if (consumed != nullptr)
        *consumed = in.Position();
    return loaded;
}

// A unit with something of everything a body holds.
std::unique_ptr<CLadderProgram> RichUnit()
{
    // Rows 0 and 2 are comments, rows 1, 3 and 4 hold cells; the row numbers used below and in the
    // tests depend on this order.
    auto unit = MakeUnit({LineComment("* start"), Cells(), OutputComment("<lamp"), Cells(), Cells()});
    Put(*unit, 1, 0, kCellOpenContact, "X000");
    Put(*unit, 1, 9, kCellCoil, "Y000");
    // The link down from row 1 passes the comment in row 2 and reaches row 3, so rows 0 to 3 form
    // one network and row 4 stands alone.
    Link(*unit, 1, 0);
    Put(*unit, 3, 0, kCellOpenContact, "X001");
    // The box spans three cells, columns 7 to 9: head, operand and last.
    CLadderCell& box = Put(*unit, 3, 7, kCellBoxHead, "MATH", 3);
    // This comment is for display and has no place in the stored cell record; after a load it must
    // be empty.
    unit->GetRung(3)->SetCellComment(box, "not stored");
    Put(*unit, 3, 8, kCellBoxOperand, "D0");
    // The cell text is the shortened form, and the full operand travels in the record comment, so
    // both must be stored. The last two arguments are the span and the end flag.
    Put(*unit, 3, 9, kCellBoxLast, "D1+D...", 1, 1).SetRecordComment("D1+D2*3");
    CompiledNetwork network = Net(0, 3, 0, 3);
    // A value other than zero, so that a load which drops the field is noticed.
    network.reserved = 9;
    network.texts = {"* start", "LD X000", ";X000=start", "<lamp", "OUT Y000"};
    unit->m_compiledNetworks = {network};
    unit->m_compileRanges = {{4, 4}};
    unit->m_nCursorRow = 3;
    unit->m_nCursorColumn = 7;
    unit->m_nRungWidth = 11;
    unit->m_bShowAllComments = 1;
    unit->m_bShowOutputComments = 1;
    return unit;
}

// A body written by hand in the layout of an older file version: one rung
// with a contact X000 and a record comment where the layout has one, one
// compiled network with an instruction and a line comment, one compile range.
std::vector<uint8_t> OldBody(int32_t version)
{
    // This decides two things: whether a cell's text block has 1000 or 100 bytes, and whether a
    // record comment follows. It does not simply grow with the version: among the versions tested,
    // 30 has the long record and 50 the short one.
    const bool currentCells = UsesCurrentCellRecord(version);
    const std::size_t textSize = currentCells ? 1000 : 100;
    CByteWriter out;
    // The header is seven 32-bit numbers, 28 bytes. The row count comes first, the cursor's row
    // and column are third and fourth, and the counts of compiled networks and compile ranges are
    // the last two.
    for (const int32_t value : {1, 11, 0, 3, 7, 1, 1})
        out.WriteInt32(value);
    // The rung's own 12-byte header; the middle number is its cell count and must match the eleven
    // cells written next.
    for (const int32_t value : {0, 11, 0})
        out.WriteInt32(value);
    // Columns run from -1, the cell at the rail, to 9. A long record takes 4 * 4 + 2 * 1000 = 2016
    // bytes, a short one 4 * 4 + 100 = 116.
    for (int32_t column = -1; column <= 9; ++column) {
        out.WriteInt32(column);
        out.WriteInt32(column == 0 ? kCellOpenContact : kCellEmpty);
        out.WriteTextField(column == 0 ? "X000" : "", textSize);
        out.WriteInt32(0);
        out.WriteInt32(1);
        if (currentCells)
            out.WriteTextField(column == 0 ? "whole" : "", 1000);
    }
    // One link flag per cell, written after all the cells rather than inside their records.
    for (int32_t flag = 0; flag < 11; ++flag)
        out.WriteInt32(0);

    const std::vector<std::pair<int32_t, std::string>> texts = {{kIlInstruction, "LD X000"},
                                                                 {kIlLineComment, "* note"}};
    // Below version 2 the record is four numbers, with the text count third and the reserved value
    // last. From 2 on it is eleven: first and last row, first and last step, the reserved 5, and
    // the text count at the very end.
    if (version < 2) {
        for (const int32_t value : {0, 0, 2, 5})
            out.WriteInt32(value);
    } else {
        for (const int32_t value : {0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 2})
            out.WriteInt32(value);
    }
    for (const auto& [kind, text] : texts) {
        // The block size depends on version and kind. Version 1 uses 1000 bytes for both texts and
        // version 3 uses 100; version 10 uses 100 for the instruction and 1000 for the line
        // comment. The kind itself is stored from version 5 on.
        std::size_t size = 1000;
        if (version >= 2 && !currentCells)
            size = version >= 5 && kind == kIlLineComment ? 1000 : 100;
        if (version >= 5)
            out.WriteInt32(kind);
        out.WriteTextField(text, size);
    }
    for (const int32_t value : {0, 0, 0})
        out.WriteInt32(value);
    // The four show flags close the body from version 4 on. Before that the body ends with the
    // compile range, and the flags are expected to be 0 after loading.
    if (version >= 4) {
        for (const int32_t value : {1, 0, 1, 0})
            out.WriteInt32(value);
    }
    return out.TakeBytes();
}

}  // namespace

TEST(LadderBody, NewUnitRoundTrips)
{
    CLadderProgram saved;
    saved.m_bShowLineComments = 1;
    const std::vector<uint8_t> bytes = SaveBody(saved);
    // Header, rung header, eleven cells, eleven link flags and four show flags: 28 + 12 + 22176 +
    // 44 + 16 = 22276 bytes. The unit's network list has no share in this sum; a load works it out
    // from the rows.
    EXPECT_EQ(bytes.size(), 28u + 12 + 11 * 2016 + 11 * 4 + 16);

    // The receiving unit starts with other rows and a compile range, so the checks below also show
    // that loading replaces the old content instead of adding to it.
    auto loaded = MakeUnit({Cells(), LineComment(), Cells(13)});
    loaded->m_compileRanges = {{0, 2}};
    ASSERT_TRUE(LoadBody(*loaded, bytes));
    ASSERT_EQ(loaded->RungCount(), 1);
    EXPECT_EQ(loaded->GetRung(0)->CellCount(), 11);
    EXPECT_EQ(Kinds(*loaded->GetRung(0)), std::vector<int32_t>(11, kCellEmpty));
    EXPECT_EQ(loaded->m_networks, (Ranges{{0, 0}}));
    EXPECT_TRUE(loaded->m_compileRanges.empty());
    EXPECT_TRUE(loaded->m_compiledNetworks.empty());
    EXPECT_EQ(loaded->m_nCursorRow, 0);
    EXPECT_EQ(loaded->m_nCursorColumn, 0);
    EXPECT_EQ(loaded->m_bShowLineComments, 1);
    EXPECT_EQ(loaded->m_bShowAllComments, 0);
}

TEST(LadderBody, ElevenCellRungRecord)
{
    CLadderProgram unit;
    CByteWriter out;
    unit.GetRung(0)->Save(out);
    // The same sum for a single rung, 22232 bytes. Changing any of these sizes makes stored bodies
    // unreadable.
    EXPECT_EQ(out.Bytes().size(), 12u + 11 * 2016 + 44);
}

TEST(LadderBody, EverythingStoredComesBack)
{
    auto unit = RichUnit();
    unit->m_nBodyReserved = 1234;
    const std::vector<uint8_t> bytes = SaveBody(*unit);

    CLadderProgram loaded;
    // Set before loading to a recognisable value, because the load is expected to leave this field
    // alone.
    loaded.m_nCursorRowKind = kRowOutputComment;
    std::size_t consumed = 0;
    ASSERT_TRUE(LoadBody(loaded, bytes, &consumed));
    EXPECT_EQ(consumed, bytes.size());
    // Saving again and comparing bytes covers the stored fields that are not checked one by one
    // below.
    EXPECT_EQ(SaveBody(loaded), bytes);  // the reserved value included

    EXPECT_EQ(RowKinds(loaded), RowKinds(*unit));
    EXPECT_EQ(loaded.GetRung(0)->m_strLineComment, "* start");
    EXPECT_EQ(loaded.GetRung(2)->m_strOutputComment, "<lamp");
    const CLadderCell& last = *loaded.GetRung(3)->GetCell(9);
    EXPECT_EQ(last.m_strText, "D1+D...");
    EXPECT_EQ(last.RecordComment(), "D1+D2*3");
    EXPECT_EQ(last.m_bEnd, 1);
    EXPECT_EQ(loaded.GetRung(3)->m_pProgram, &loaded);
    EXPECT_TRUE(loaded.GetRung(3)->GetCell(7)->Comment().empty());
    EXPECT_EQ(loaded.GetRung(3)->GetCell(7)->m_nSpan, 3);
    EXPECT_EQ(loaded.m_compiledNetworks, unit->m_compiledNetworks);
    EXPECT_EQ(loaded.m_compileRanges, unit->m_compileRanges);
    // The linked rung joins the rows below it, comments included.
    EXPECT_EQ(loaded.m_networks, (Ranges{{0, 3}, {4, 4}}));
    EXPECT_EQ(loaded.m_nCursorRow, 3);
    EXPECT_EQ(loaded.m_nCursorColumn, 7);
    EXPECT_EQ(loaded.m_nCursorRowKind, kRowOutputComment);  // not part of the body
    EXPECT_EQ(loaded.m_nRungWidth, 11);
    EXPECT_EQ(loaded.m_bShowAllComments, 1);
    EXPECT_EQ(loaded.m_bShowOutputComments, 1);
}

TEST(LadderBody, IsWrittenIntoTheRoomItReservesAtOnce)
{
    // A body of many megabytes must not be copied while it grows.
    CByteWriter out;
    // Capacity equal to size means the room was computed exactly. An estimate too small would make
    // the buffer grow and copy, one too large would leave spare capacity. A field added to the
    // body therefore has to be added to that computation too.
    RichUnit()->Save(out);
    EXPECT_EQ(out.Bytes().capacity(), out.Bytes().size());
}

TEST(LadderBody, OlderVersionsReadTheirOwnRecordSizes)
{
    // The record comment is expected just where the cell layout has one. OldBody writes "whole"
    // for version 30, while the others have no block for it.
    const struct {
        int32_t version;
        const char* recordComment;
        bool showFlags;
    } cases[] = {{1, "", false}, {3, "", false}, {10, "", true}, {30, "whole", true}, {50, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = OldBody(c.version);
        CLadderProgram unit;
        std::size_t consumed = 0;
        {
            // The scope must cover the load and end before the check that follows it, which
            // verifies that the global version is back at its current value.
            CProjectFileVersionScope version(c.version);
            ASSERT_TRUE(LoadBody(unit, bytes, &consumed));
        }
        EXPECT_EQ(g_nProjectFileVersion, kCurrentProjectFileVersion);
        EXPECT_EQ(consumed, bytes.size());
        const CLadderCell& contact = *unit.GetRung(0)->GetCell(0);
        EXPECT_EQ(contact.m_strText, "X000");
        EXPECT_EQ(contact.m_nKind, kCellOpenContact);
        EXPECT_EQ(contact.RecordComment(), c.recordComment);
        ASSERT_EQ(unit.m_compiledNetworks.size(), 1u);
        EXPECT_EQ(unit.m_compiledNetworks[0].texts, (std::vector<std::string>{"LD X000", "* note"}));
        EXPECT_EQ(unit.m_compiledNetworks[0].reserved, 5);
        EXPECT_EQ(unit.m_compileRanges, (Ranges{{0, 0}}));
        EXPECT_EQ(unit.m_bShowAllComments, c.showFlags ? 1 : 0);
        EXPECT_EQ(unit.m_nCursorColumn, 3);
    }
}

TEST(LadderBody, DamagedBodiesLeaveTheUnitAsItWas)
{
    const std::vector<uint8_t> good = SaveBody(*RichUnit());
    // Overwrites four bytes, lowest byte first, in a copy of the good body, so each case has a
    // single wrong number and the right length. Shifting the unsigned value keeps negative numbers
    // well defined.
    auto patched = [&](std::size_t offset, int32_t value) {
        std::vector<uint8_t> bytes = good;
        for (int shift = 0; shift < 32; shift += 8)
            bytes[offset + static_cast<std::size_t>(shift / 8)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift);
        return bytes;
    };
    // Offsets: the header's row count, the first cell rung's cell count, and
    // the kind of its first cell (row 0 is a comment row of 12 + 2000 bytes);
    // the record of the one compiled network and of the one compile range.
    const std::size_t firstRung = 28 + 12 + 2000;
    // The rows: a comment, a rung, a comment and two rungs of 11 cells.
    const std::size_t compiledNetwork = 28 + 2 * (12 + 2000) + 3 * (12 + 11 * (2016 + 4));
    // With the offsets above, the first cell rung starts at byte 2040, its cell count lies at 2044
    // and its first cell at 2052, with the kind four bytes further. The compiled network starts at
    // 70748. The compile range is found from the end: its 12 bytes stand before the 16 bytes of
    // show flags.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut inside a cell", std::vector<uint8_t>(good.begin(), good.begin() + firstRung + 12 + 100)},
        {"cut before the show flags", std::vector<uint8_t>(good.begin(), good.end() - 4)},
        {"row count past the end", patched(0, 1000000)},
        {"negative row count", patched(0, -1)},
        {"cell count past the end", patched(firstRung + 4, 0x7FFFFFFF)},
        {"negative cell count", patched(firstRung + 4, -5)},
        {"cell kind 19", patched(firstRung + 12 + 4, 19)},
        {"negative cell kind", patched(firstRung + 12 + 4, -1)},
        {"compiled count past the end", patched(20, 5000)},
        {"range count past the end", patched(24, 5000)},
        {"cursor row far out", patched(8, 0x7FFFFFFF)},
        {"cell column far out", patched(firstRung + 12, -0x7FFFFFFF)},
        {"compiled network row far out", patched(compiledNetwork + 4, 0x7FFFFFFF)},
        {"compiled network step far out", patched(compiledNetwork + 8, -0x7FFFFFFF)},
        {"compile range row far out", patched(good.size() - 16 - 12, 0x7FFFFFFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit differs from the good body in rows, widths and cursor, so a load that replaced
        // just part of it before failing would show.
        auto unit = MakeUnit({Cells(), Cells(12)});
        unit->m_compileRanges = {{0, 0}};
        unit->m_nCursorRow = 1;
        const std::vector<uint8_t> before = SaveBody(*unit);
        EXPECT_FALSE(LoadBody(*unit, c.bytes));
        EXPECT_EQ(SaveBody(*unit), before);
        // The networks are not in the saved bytes, so the comparison above cannot cover them and
        // they need a check of their own.
        EXPECT_EQ(unit->m_networks, (Ranges{{0, 0}, {1, 1}}));
    }
}

TEST(LadderBody, RangesReachingPastTheRowsAreWalkedOnlyOverTheRows)
{
    // Ranges of a damaged file, as far out as a body may hold; the edits that
    // walk them must still finish.
    constexpr int32_t kFar = kLadderNumberLimit - 1;
    // Row 3 has 11 cells before the column is inserted. A range from row 0 contains it and widens
    // it to 12; with a range from before row 0 it stays at 11.
    const struct {
        const char* name;
        Ranges compileRanges;
        std::vector<CompiledNetwork> compiled;
        int32_t cellsAfterColumn;  // a range starting before row 0 is not widened
    } cases[] = {
        {"compile range far past the end", {{0, kFar}}, {}, 12},
        {"compile range from far before the start", {{-kFar, kFar}}, {}, 11},
        {"compiled network far past the end", {}, {Net(0, kFar)}, 12},
        {"compiled network from far before the start", {}, {Net(-kFar, kFar)}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ranges pass through a saved body first, which shows that the loader accepts them and
        // that the edits below can really meet them.
        auto written = MakeUnit({LineComment(), Cells(), Cells()});
        written->m_compileRanges = c.compileRanges;
        written->m_compiledNetworks = c.compiled;
        const std::vector<uint8_t> bytes = SaveBody(*written);
        CLadderProgram unit;
        ASSERT_TRUE(LoadBody(unit, bytes));

        // The three rows become four and then five. Each edit has to limit its walk to these rows;
        // stepping through the range itself would go on for as many turns as the limit allows.
        unit.InsertEmptyRung(1);
        EXPECT_EQ(unit.RungCount(), 4);
        EXPECT_EQ(unit.InsertLineCommentBefore(2, "more"), 1);
        EXPECT_EQ(unit.RungCount(), 5);
        unit.InsertNetworkColumn(3, 0);
        EXPECT_EQ(unit.GetRungCellCount(3), c.cellsAfterColumn);
    }
}

TEST(LadderBody, TheWriterTellsWhatItCouldNotWriteWhole)
{
    // The recorder has to exist before the save, since the notices are given while writing.
    MessageRecorder messages;
    CLadderProgram unit;
    // Two flags fewer than the rung's eleven cells. The writer fills up the missing ones, as the
    // reader expects one per cell and would otherwise take the following bytes for flags.
    unit.GetRung(0)->m_linkFlags.resize(9);
    CompiledNetwork network = Net(0, 0);
    // A text block of 1000 bytes keeps 999 characters and a closing zero, so 201 of the 1200 are
    // lost.
    network.texts = {std::string(1200, 'A')};
    unit.m_compiledNetworks = {network};
    const std::vector<uint8_t> bytes = SaveBody(unit);
    // The order follows the body: the rung with its flags is written before the compiled network
    // with its text.
    EXPECT_EQ(messages.notices, (std::vector<std::string>{"ERROR2", "ERROR1"}));

    // One flag per cell still, and the text cut to its block.
    CLadderProgram loaded;
    ASSERT_TRUE(LoadBody(loaded, bytes));
    EXPECT_EQ(loaded.GetRung(0)->m_linkFlags.size(), 11u);
    EXPECT_EQ(loaded.m_compiledNetworks[0].texts[0], std::string(999, 'A'));
}

TEST(LadderBody, CellRecordServesTheCopyBuffer)
{
    // The cell needs a rung here because its display comment is set through the rung; the copy
    // further down is loaded without one.
    CLadderRung rung;
    CLadderCell& cell = rung.AppendCell(kCellBoxLast, 4);
    cell.m_strText = "K10";
    cell.SetRecordComment("K10");
    cell.m_nSpan = 2;
    cell.m_bEnd = 1;
    rung.SetCellComment(cell, "shown only");
    CByteWriter out;
    cell.Save(out);
    // A cell saved on its own has the same 2016 bytes as inside a rung, with nothing in front of
    // it or behind it.
    ASSERT_EQ(out.Bytes().size(), 2016u);

    CLadderCell copy;
    CByteReader in(out.Bytes());
    ASSERT_TRUE(copy.Load(in));
    EXPECT_EQ(copy.m_nColumn, 4);
    EXPECT_EQ(copy.m_nKind, kCellBoxLast);
    EXPECT_EQ(copy.m_strText, "K10");
    EXPECT_EQ(copy.RecordComment(), "K10");
    EXPECT_EQ(copy.m_nSpan, 2);
    EXPECT_EQ(copy.m_bEnd, 1);
    EXPECT_TRUE(copy.Comment().empty());
}
