// The chart view's undo and redo: whole-unit steps in files of the user's
// "temp" folder, 17 a list, taken only by an edit that changed the unit,
// dropped with their files when another program is shown, and steps lost
// or damaged on disk that leave the unit as it is.

#include "platform/Paths.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"
#include "program/SnapshotFiles.h"
#include "sfc/SfcProgram.h"
#include "tests/sfc/SfcTestKit.h"
#include "tests/sfc/SfcViewFixture.h"
#include "tests/support/DamagedSteps.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Tests here start with commands already routed to the view and the project marked unmodified.
// They place cells straight in the chart and make their undo steps by deleting them through the
// command.
class SfcViewHistoryTest : public SfcViewFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, since it installs the resource module, the frame state and
        // the document whose chart StartEditing() then shows.
        SfcViewFixture::SetUp();
        StartEditing();
    }
    void TearDown() override
    {
        // The step files are discarded while the frame state and the resource module are still
        // installed, because the base class withdraws both.
        view.DiscardSnapshots();
        SfcViewFixture::TearDown();
    }
    // A step in column 2 of step row n (rows 4, 7, ...), deleted as an edit.
    void PutStep(int32_t n) { Put(kSfcStep, std::to_string(20 + n), 4 + 3 * n, 2); }
    // PutStep() bypasses the commands and adds nothing to the undo list, so the delete is the one
    // edit that takes a step. For n = 2 it selects row 10, column 2, where PutStep(2) put step 22.
    void DeleteStep(int32_t n)
    {
        view.SelectCell(4 + 3 * n, 2);
        view.OnCommand(kCmdSfcDelete);
    }
    // Resource strings are GBK, so they are converted to UTF-8 before being compared with the
    // recorded messages.
    std::string Text(int32_t id) const
    {
        return platform::GbkToUtf8(CResourceTexts::GetInstance()->LoadString(id));
    }
};

TEST_F(SfcViewHistoryTest, SeventeenStepsAreKeptInPrivateFilesAndTheEighteenthDropsTheOldest)
{
    EXPECT_FALSE(view.IsCommandEnabled(kCmdSfcUndo));
    std::vector<std::string> made;
    for (int32_t n = 0; n < 18; ++n) {
        PutStep(n);
        DeleteStep(n);
        // The size follows the number of edits up to the limit: n = 16 gives 17, and n = 17 gives
        // 17 again. Stopping here on a mismatch also keeps back() from being called on an empty
        // list.
        ASSERT_EQ(view.UndoFiles().size(), std::min<std::size_t>(n + 1, kMaxSnapshotSteps));
        // The newest step is at the back. Its path is copied because the list no longer holds the
        // path of a step it has dropped.
        made.push_back(view.UndoFiles().back());
    }
    // made[0] comes from the first of the 18 edits and is the one pushed out, while made[1] to
    // made[17] must still be on disk.
    EXPECT_FALSE(fs::exists(made[0]));
    for (std::size_t i = 1; i < made.size(); ++i)
        EXPECT_TRUE(fs::exists(made[i])) << i;
    // The mask leaves only the group and other bits, so the owner's own rights don't affect the
    // result.
    EXPECT_EQ(fs::status(made.back()).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_EQ(fs::path(made.back()).parent_path().filename(), "temp");
    EXPECT_TRUE(view.IsCommandEnabled(kCmdSfcUndo));
    // Not while monitoring or simulating.
    frame.m_bMonitoring = 1;
    EXPECT_FALSE(view.IsCommandEnabled(kCmdSfcUndo));
    frame.m_bMonitoring = 0;
    frame.m_bSimulating = 1;
    EXPECT_FALSE(view.IsCommandEnabled(kCmdSfcUndo));
    frame.m_bSimulating = 0;
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SfcViewHistoryTest, UndoAndRedoGiveTheSameBodyAndANewEditEmptiesRedo)
{
    Put(kSfcInitialStep, "0", 1, 1);
    ASSERT_TRUE(sfctest::DrawLadder(*Put(kSfcStep, "20", 4, 2)->GetLadder(), {"LD X002", "OUT Y000"}));
    CSfcCell* block = Put(kSfcIlBlock, "", 10, 1);
    block->SetKind(kSfcIlBlock);
    block->GetIl()->AppendLine(kIlInstruction, 1, "LD X003");
    block->GetIl()->AppendLine(kIlInstruction, 1, "OUT Y003");
    view.SelectCell(4, 2);  // compiles the ladder of the cell left
    // The bytes are taken after the selection has compiled the ladder, so they show the unit just
    // as the delete command finds it.
    const std::vector<uint8_t> before = view.UnitBytes();
    view.OnCommand(kCmdSfcDelete);
    const std::vector<uint8_t> after = view.UnitBytes();
    ASSERT_NE(before, after);
    EXPECT_EQ(frame.m_bModified, 1);

    view.OnCommand(kCmdSfcUndo);
    EXPECT_EQ(view.UnitBytes(), before);
    // The chart is asked for again after the undo instead of using the fixture's pointer, which
    // was read before it.
    const CSfcCell* step = view.GetChart()->GetCell(4, 2);
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->GetLadder(), nullptr);
    EXPECT_EQ(step->GetLadder()->Compile(), 1);
    EXPECT_EQ(sfctest::Texts(*step->GetProgramLines()), (std::vector<std::string>{"LD X002", "OUT Y000"}));
    EXPECT_EQ(view.GetSelection().nRow, 4);  // the position stays
    // The block keeps its list, laid out below the chart again.
    const CSfcCell* list = nullptr;
    // The block is looked up by its kind, not at row 10 where it was put, because the layout
    // decides its row. Rows without a first cell are skipped.
    for (const CSfcRow* row : view.GetChart()->m_rows)
        if (row->GetFirstCell() != nullptr && row->GetFirstCell()->m_nKind == kSfcIlBlock)
            list = row->GetFirstCell();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(sfctest::Texts(list->GetIl()->m_lines), (std::vector<std::string>{"LD X003", "OUT Y003"}));
    EXPECT_TRUE(view.UndoFiles().empty());
    // Undo moves the step across: one entry leaves the undo list and one appears for redo. The
    // redo below reverses this.
    ASSERT_EQ(view.RedoFiles().size(), 1u);
    EXPECT_TRUE(view.IsCommandEnabled(kCmdSfcRedo));

    view.OnCommand(kCmdSfcRedo);
    EXPECT_EQ(view.UnitBytes(), after);
    EXPECT_TRUE(view.RedoFiles().empty());
    ASSERT_EQ(view.UndoFiles().size(), 1u);

    view.OnCommand(kCmdSfcUndo);
    // The path is copied first, since the next edit empties the list and the file's absence is
    // checked afterwards.
    const std::string redo = view.RedoFiles().front();
    chart = view.GetChart();
    // This repeats the first deletion on the restored unit, so the body must equal `after` again
    // while the pending redo step is lost.
    DeleteStep(0);
    EXPECT_TRUE(view.RedoFiles().empty());
    EXPECT_FALSE(fs::exists(redo));
    EXPECT_EQ(view.UnitBytes(), after);
}

TEST_F(SfcViewHistoryTest, ARefusedOrCancelledEditTakesNoStep)
{
    Put(kSfcLadderBlock, "", 1, 1);
    view.SelectCell(1, 1);
    view.OnCommand(kCmdSfcDelete);       // refused: a block
    view.SelectCell(7, 3);
    view.OnCommand(kCmdSfcDelete);       // nothing there
    view.OnCommand(kCmdSfcCopy);
    view.OnCommand(kCmdSfcCheck);
    view.SelectCell(7, 1);
    view.OnCommand(kCmdSfcStep);         // the dialog cancelled
    // One recorded dialog proves that the step command really ran and was cancelled, so the empty
    // undo list isn't just the result of a command that did nothing.
    EXPECT_EQ(view.dialogs.size(), 1u);
    EXPECT_TRUE(view.UndoFiles().empty());
    EXPECT_EQ(frame.m_bModified, 0);
}

TEST_F(SfcViewHistoryTest, AnotherProgramDropsBothListsWithTheirFiles)
{
    for (int32_t n = 0; n < 2; ++n) {
        PutStep(n);
        DeleteStep(n);
    }
    // Two edits and one undo leave one step in each list, so both lists have a file to lose.
    view.OnCommand(kCmdSfcUndo);
    ASSERT_EQ(view.UndoFiles().size(), 1u);
    ASSERT_EQ(view.RedoFiles().size(), 1u);
    const std::vector<std::string> files = {view.UndoFiles()[0], view.RedoFiles()[0]};

    CSfcProgram* first = frame.m_pDoc->m_pCurSfc;
    const std::unique_ptr<CSfcProgram> other = MakeSfcUnit(*frame.m_pDoc);
    frame.m_pDoc->m_pCurSfc = other.get();
    view.OnInitialUpdate();
    EXPECT_TRUE(view.UndoFiles().empty());
    EXPECT_TRUE(view.RedoFiles().empty());
    for (const std::string& path : files)
        EXPECT_FALSE(fs::exists(path)) << path;
    // `other` is destroyed when the test body ends, before TearDown() runs, so the document must
    // point back to its first unit by then and the view must show it again.
    frame.m_pDoc->m_pCurSfc = first;
    view.OnInitialUpdate();
}

TEST_F(SfcViewHistoryTest, StepsLostCutOrDamagedOnDiskLeaveTheUnitAndSaySo)
{
    for (int32_t n = 0; n < 3; ++n) {
        PutStep(n);
        DeleteStep(n);
    }
    ASSERT_EQ(view.UndoFiles().size(), 3u);
    // Undo works from the back of the list, so the three commands below meet the missing file
    // first, then the one cut to 20 bytes, then the overwritten one.
    fs::remove(view.UndoFiles()[2]);
    fs::resize_file(view.UndoFiles()[1], 20);
    std::ofstream(view.UndoFiles()[0], std::ios::binary | std::ios::trunc) << "\xff\xff\xff\x7fgarbage";
    const std::vector<uint8_t> body = view.UnitBytes();
    // The deletions marked the project modified. Clearing the flag lets the last check show that a
    // failed undo doesn't set it.
    frame.m_bModified = 0;
    for (int i = 0; i < 3; ++i) {
        view.OnCommand(kCmdSfcUndo);
        EXPECT_EQ(view.UnitBytes(), body) << i;
    }
    // One message for each failed undo and an empty list at the end show that an unreadable step
    // is dropped, not tried again.
    EXPECT_EQ(prompts.messages, std::vector<std::string>(3, Text(kStrSfcUndoStepLost)));
    EXPECT_TRUE(view.UndoFiles().empty());
    EXPECT_TRUE(view.RedoFiles().empty());
    EXPECT_EQ(frame.m_bModified, 0);
}

TEST_F(SfcViewHistoryTest, ADamagedStepIsRefusedAndTheUnitStays)
{
    for (const steptest::StepDamage& damage : steptest::FileDamages()) {
        SCOPED_TRACE(damage.what);
        prompts.messages.clear();
        // The refused undo of the previous round left the cell deleted, so each kind of damage
        // starts from the same placement and a fresh step file.
        PutStep(0);
        DeleteStep(0);
        const std::vector<uint8_t> now = view.UnitBytes();
        steptest::Damage(view.UndoFiles().back(), damage);
        view.OnCommand(kCmdSfcUndo);
        EXPECT_EQ(view.UnitBytes(), now);
        EXPECT_EQ(prompts.messages, std::vector<std::string>{Text(kStrSfcUndoStepLost)});
        EXPECT_TRUE(view.RedoFiles().empty());
    }
}

// No change of a single byte of a step brings back anything but what the
// step holds: each is refused or reads the same.
TEST_F(SfcViewHistoryTest, NoSingleByteChangeOfAStepReadsAsAnotherUnit)
{
    Put(kSfcInitialStep, "0", 1, 1);
    PutStep(0);
    DeleteStep(0);
    const std::string path = view.UndoFiles().back();
    const std::optional<std::vector<uint8_t>> content = ReadCheckedSnapshot(path);
    // The comparison in the loop dereferences this value, so the test can't go on without a
    // readable original.
    ASSERT_TRUE(content);
    const std::vector<uint8_t> file = steptest::FileBytes(path);
    for (std::size_t at = 0; at < file.size(); ++at)
        for (const uint8_t mask : {0x01, 0x80, 0xFF}) {
            // Each try starts from the intact bytes, so exactly one byte differs. A byte 0x41
            // becomes 0x40, 0xC1 and 0xBE under the three masks.
            std::vector<uint8_t> changed = file;
            changed[at] ^= mask;
            // The temporary stream is closed at the end of this statement, so the whole file is
            // written before it is read back.
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(changed.data()), static_cast<std::streamsize>(changed.size()));
            const std::optional<std::vector<uint8_t>> read = ReadCheckedSnapshot(path);
            EXPECT_TRUE(!read || *read == *content) << at << " " << int(mask);
        }
}

TEST_F(SfcViewHistoryTest, WithoutAWritableFolderEditsGoOnAndSaySoOnce)
{
    const std::string folder = platform::UserSubfolder("temp");
    ASSERT_FALSE(folder.empty());
    fs::remove_all(folder);
    // When the folder path ends in a separator, parent_path() only strips it, so a plain file
    // takes the folder's name and keeps it from being created.
    std::ofstream(fs::path(folder).parent_path()) << "not a folder";
    for (int32_t n = 0; n < 2; ++n) {
        PutStep(n);
        DeleteStep(n);
        EXPECT_EQ(chart->GetCell(4 + 3 * n, 2), nullptr);
    }
    // All tests of the program share one home, so the blocking file has to go. The checks in the
    // loop don't end the test, so this line is reached even when they fail.
    fs::remove(fs::path(folder).parent_path());
    EXPECT_TRUE(view.UndoFiles().empty());
    EXPECT_EQ(prompts.messages, (std::vector<std::string>{Text(kStrSfcUndoUnavailable)}));
    EXPECT_EQ(frame.m_bModified, 1);
}

} // namespace
