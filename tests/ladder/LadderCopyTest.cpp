// Copy, cut and paste through the Qt-free ladder view and the copy file in
// the per-user folder, which two views share.

#include "LadderDiagram.h"
#include "LadderViewKit.h"

#include "program/ByteStream.h"
#include "tests/support/RecordingViews.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <fstream>
#include <iterator>

using namespace laddertest;

namespace {

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int32_t Int32At(const std::vector<uint8_t>& bytes, std::size_t at)
{
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24);
}

void PutInt32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        bytes[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(value >> (8 * k));
}

class LadderCopyTest : public LadderViewTest {
protected:
    void SetUp() override
    {
        LadderViewTest::SetUp();
        std::remove(LadderCopyFilePath().c_str());
        view = std::make_unique<RecordingLadderView>(frame);
        view->SetClientSize(1200, 800);
    }
    void TearDown() override
    {
        view.reset();
        std::remove(LadderCopyFilePath().c_str());
        LadderViewTest::TearDown();
    }
    void Cursor(int32_t row, int32_t column)
    {
        unit->m_nCursorRow = row;
        unit->m_nCursorColumn = column;
        unit->m_nCursorRowKind = unit->GetRung(row) != nullptr ? unit->GetRung(row)->m_nKind : kRowCells;
    }
    // Marks the cells of the columns on the rows and builds the selection.
    void Select(int32_t firstRow, int32_t lastRow, int32_t firstColumn, int32_t lastColumn)
    {
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            for (int32_t column = firstColumn; column <= lastColumn; ++column) {
                if (CLadderCell* cell = unit->GetRung(row)->GetCell(column))
                    cell->m_bSelected = 1;
            }
        }
        view->m_nSelStartRow = firstRow;
        view->m_nSelEndRow = lastRow;
        view->m_nSelStartColumn = firstColumn;
        view->m_bHasSelection = true;
        view->BuildSelection();
    }
    std::string Text(int32_t row, int32_t column) const
    {
        const CLadderCell* cell = unit->GetRung(row) != nullptr ? unit->GetRung(row)->GetCell(column) : nullptr;
        return cell != nullptr ? cell->m_strText : "<none>";
    }
    int32_t Kind(int32_t row, int32_t column) const
    {
        const CLadderCell* cell = unit->GetRung(row) != nullptr ? unit->GetRung(row)->GetCell(column) : nullptr;
        return cell != nullptr ? cell->m_nKind : -1;
    }

    std::unique_ptr<CLadderViewCore> view;
};

TEST_F(LadderCopyTest, TheCopyFileHoldsCountedLittleEndianRecords)
{
    PutDiagram(*unit, {"X001 [MOV,K10,D0]", "<lamp on", "X002 (Y002)"});
    Cursor(0, 7);
    view->OnEditCopy();
    EXPECT_EQ(view->m_nCopyColumns, 3);
    std::vector<uint8_t> bytes = FileBytes(LadderCopyFilePath());
    ASSERT_EQ(bytes.size(), 4 + 3 * kCopyCellRecordSize);
    EXPECT_EQ(Int32At(bytes, 0), 3);
    for (int32_t k = 0; k < 3; ++k) {
        const std::size_t at = 4 + static_cast<std::size_t>(k) * kCopyCellRecordSize;
        EXPECT_EQ(Int32At(bytes, at), 0);      // a cell
        EXPECT_EQ(Int32At(bytes, at + 4), 0);  // its row
        EXPECT_EQ(Int32At(bytes, at + 8), 7 + k);
        EXPECT_EQ(Int32At(bytes, at + 20), k == 0 ? kCellBoxHead : k == 1 ? kCellBoxOperand : kCellBoxLast);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4 + 24])), "MOV");
    // The copy file is the user's own.
    struct stat info {};
    ASSERT_EQ(::stat(LadderCopyFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A comment row at the cursor: one 912-byte record with its marker.
    Cursor(1, -2);
    view->OnEditCopy();
    bytes = FileBytes(LadderCopyFilePath());
    ASSERT_EQ(bytes.size(), 4 + kCopyCommentRecordSize);
    EXPECT_EQ(Int32At(bytes, 4), kRowOutputComment);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[16])), "<lamp on");

    // What a hand-built file holds is what a paste reads.
    LadderCopyItems items;
    ASSERT_TRUE(LoadLadderCopyFile(items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].strText, "<lamp on");
}

TEST_F(LadderCopyTest, BlocksMustBeWholeAndEndAboveTheLastRow)
{
    PutDiagram(*unit, {"X000 X001 (Y000)", "X002 . (Y001)", "X003 (Y002)"});
    // Reaching the empty last row.
    Select(2, 3, 0, 1);
    view->OnEditCopy();
    EXPECT_EQ(view->m_nMessageCode, 42);
    EXPECT_TRUE(view->CopyItems().empty());
    view->ClearSelection();
    // Rows of two and one selected cells.
    Select(0, 0, 0, 1);
    unit->GetRung(1)->GetCell(0)->m_bSelected = 1;
    view->m_nSelEndRow = 1;
    view->BuildSelection();
    view->m_nMessageCode = 0;
    view->OnEditCopy();
    EXPECT_EQ(view->m_nMessageCode, 42);
    EXPECT_FALSE(LadderCopyFileExists());
    view->ClearSelection();
    // Two whole rows of two cells: a 2 x 2 block.
    Select(0, 1, 0, 1);
    view->m_nMessageCode = 0;
    view->OnEditCopy();
    EXPECT_EQ(view->m_nMessageCode, 0);
    EXPECT_EQ(std::make_pair(view->m_nCopyColumns, view->m_nCopyRows), std::make_pair(2, 2));
}

TEST_F(LadderCopyTest, PastePlacesRefusesAndSlides)
{
    PutDiagram(*unit, {"X000 (Y000)", "* a note", "X001 . . (Y001)", "P0: X002 (Y002)", "X003 . . . (Y003)"});
    // A contact and its coil copied from row 0 as a block.
    Select(0, 0, 0, 9);
    view->OnEditCopy();
    view->ClearSelection();
    view->m_bHasSelection = false;
    // On a comment row: refused.
    Cursor(1, -2);
    view->m_nMessageCode = 0;
    view->OnEditPaste();
    EXPECT_EQ(view->m_nMessageCode, 43);
    EXPECT_EQ(frame.m_bModified, 0);

    // A copy ending in OUT slides right until its coil reaches the output
    // column; the cursor stays moved.
    Select(2, 2, 8, 9);  // two cells: an empty one and the coil
    view->OnEditCopy();
    view->ClearSelection();
    view->m_bHasSelection = false;
    Cursor(4, 2);
    view->m_nMessageCode = 0;
    EXPECT_TRUE([&] {
        LadderCopyItems items;
        return LoadLadderCopyFile(items) && items.size() == 2;
    }());
    view->PasteSelection();
    EXPECT_EQ(view->m_nMessageCode, 0);
    EXPECT_EQ(Text(4, 9), "Y001");
    EXPECT_EQ(unit->m_nCursorColumn, 9);

    // A rail label pastes on the rail only.
    Select(3, 3, -1, -1);
    view->OnEditCopy();
    view->ClearSelection();
    view->m_bHasSelection = false;
    Cursor(4, 0);
    view->m_nMessageCode = 0;
    view->PasteSelection();
    EXPECT_EQ(view->m_nMessageCode, 43);
    Cursor(4, -1);
    view->m_nMessageCode = 0;
    view->PasteSelection();
    EXPECT_EQ(view->m_nMessageCode, 0);
    EXPECT_EQ(Kind(4, -1), kCellPointerLabel);
    EXPECT_EQ(Text(4, -1), "P0");
}

TEST_F(LadderCopyTest, TwoViewsShareTheFileAndItsAbsenceDisablesPaste)
{
    PutDiagram(*unit, {"X000 (Y000)", "X001 (Y001)"});
    RecordingLadderView other(frame);
    EXPECT_FALSE(view->IsCommandEnabled(57637));
    EXPECT_FALSE(other.IsCommandEnabled(32864));
    Cursor(0, 0);
    view->OnEditCopy();
    EXPECT_TRUE(view->IsCommandEnabled(57637));
    EXPECT_TRUE(other.IsCommandEnabled(32864));
    Cursor(1, 0);
    other.OnEditPaste();
    EXPECT_EQ(Text(1, 0), "X000");
    EXPECT_EQ(frame.m_bModified, 1);
    other.OnEditUndo();
    EXPECT_EQ(Text(1, 0), "X001");
    // Locked editing or the simulator disable both, the context menu's too.
    frame.m_bEditEnabled = 0;
    EXPECT_FALSE(other.IsCommandEnabled(32864));
    frame.m_bEditEnabled = 1;
    frame.m_bSimulating = 1;
    EXPECT_FALSE(other.IsCommandEnabled(57637));
    frame.m_bSimulating = 0;
    std::remove(LadderCopyFilePath().c_str());
    EXPECT_FALSE(view->IsCommandEnabled(57637));
    EXPECT_FALSE(other.IsCommandEnabled(32864));
}

TEST_F(LadderCopyTest, CutEmptiesTheElementAndLongCommentsAreNeverCopiedEmpty)
{
    PutDiagram(*unit, {"X001 [MOV,K10,D0]", "*" + std::string(900, 'c'), "X002 (Y002)"});
    Cursor(0, 7);
    view->OnEditCut();
    EXPECT_EQ(Kind(0, 7), kCellEmpty);
    EXPECT_EQ(Kind(0, 9), kCellEmpty);
    Cursor(2, 7);
    view->OnEditPaste();
    EXPECT_EQ(Text(2, 7), "MOV");
    EXPECT_EQ(Text(2, 9), "D0");
    view->OnEditUndo();
    EXPECT_EQ(Text(2, 7), "");
    view->OnEditUndo();
    EXPECT_EQ(Text(0, 7), "MOV");

    // A line comment longer than the buffer's field: refused, the copy
    // before it stays.
    Cursor(1, -2);
    view->OnEditCopy();
    EXPECT_EQ(view->m_nStringMessage, kStrCommentTooLongToCopy);
    LadderCopyItems items;
    ASSERT_TRUE(LoadLadderCopyFile(items));
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(LadderCopyTest, DeleteRemovesABlockOrExactlyTheSelectedCommentRows)
{
    PutDiagram(*unit, {"X000 (Y000)", "* note", "X001 (Y001)", "X002 (Y002)"});
    const int32_t rows = unit->RungCount();
    auto deleteKey = [&] {
        Cursor(0, 0);
        view->OnKeyDown(LadderKeyPress{LadderKey::Delete, false, false, '\0'});
    };
    // A selection of comment rows only: those rows go, nothing else.
    Select(1, 1, -2, -2);
    ASSERT_EQ(view->Selection().size(), 1u);
    deleteKey();
    EXPECT_EQ(unit->RungCount(), rows - 1);
    EXPECT_EQ(Text(1, 0), "X001");
    EXPECT_EQ(Text(0, 9), "Y000");
    // A block of one column over two rungs: their contacts go, the coils stay.
    Select(1, 2, 0, 0);
    deleteKey();
    EXPECT_EQ(Kind(1, 0), kCellEmpty);
    EXPECT_EQ(Kind(2, 0), kCellEmpty);
    EXPECT_EQ(Text(1, 9), "Y001");
    EXPECT_EQ(Text(2, 9), "Y002");
    EXPECT_EQ(Text(0, 0), "X000");
    // Cut of a selected rung, pasted back at its place.
    Select(0, 0, 0, 9);
    view->OnEditCut();
    EXPECT_EQ(Kind(0, 0), kCellEmpty);
    EXPECT_EQ(Kind(0, 9), kCellEmpty);
    Cursor(0, 0);
    view->OnEditPaste();
    EXPECT_EQ(Text(0, 0), "X000");
    EXPECT_EQ(Text(0, 9), "Y000");
}

TEST_F(LadderCopyTest, DamagedCopyFilesAreRefusedAndPasteNothing)
{
    PutDiagram(*unit, {"X000 [MOV,K10,D0]", "X001 (Y001)"});
    Cursor(0, 7);
    view->OnEditCopy();
    const std::vector<uint8_t> good = FileBytes(LadderCopyFilePath());
    std::vector<std::vector<uint8_t>> damaged;
    for (std::size_t size = 0; size < good.size(); size += 97)
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    damaged.emplace_back(good.begin(), good.end() - 1);
    auto changed = [&](std::size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        PutInt32(bytes, at, value);
        damaged.push_back(bytes);
    };
    changed(0, 0x80000000u);                // a count of 2^31
    changed(0, 0x7FFFFFFFu);
    changed(4, 5);                          // record kind 5
    changed(4 + 20, 99);                    // cell kind 99
    changed(4 + 20, kCellContinuation);     // a printed arrow
    {
        std::vector<uint8_t> bytes = good;  // a text without NUL
        std::memset(&bytes[4 + 24], 'A', kCellTextSize);
        damaged.push_back(bytes);
    }
    {
        std::vector<uint8_t> bytes = good;  // bytes after the last record
        bytes.push_back(0);
        damaged.push_back(bytes);
    }
    const std::vector<uint8_t> before = view->ContentBytes();
    for (const std::vector<uint8_t>& bytes : damaged) {
        LadderCopyItems items;
        EXPECT_FALSE(ReadLadderCopyBytes(bytes, items)) << bytes.size();
        EXPECT_TRUE(items.empty());
        WriteBytes(LadderCopyFilePath(), bytes);
        Cursor(1, 7);
        view->m_nStringMessage = 0;
        view->OnEditPaste();
        EXPECT_EQ(view->m_nStringMessage, kStrCopyBufferDamaged) << bytes.size();
        EXPECT_TRUE(view->CopyItems().empty());
        EXPECT_EQ(view->ContentBytes(), before);
    }
}

}  // namespace
