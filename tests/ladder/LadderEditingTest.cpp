// Ladder editing through the Qt-free view: tools and clicks, the input
// dialog's results placed by the rung operations, drags, rows and columns,
// keys, comments, undo and redo, and the enabling of the commands.

#include "LadderViewKit.h"

#include "ladder/LadderInputModel.h"
#include "platform/Paths.h"
#include "program/CommentStore.h"
#include "tests/support/DamagedSteps.h"
#include "tests/support/RecordingViews.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>


using namespace laddertest;

namespace {

// A view whose dialogs answer from a script: each statement is one try of
// the input dialog's OK, nothing cancels; the comment dialogs alike.
class ScriptedView : public RecordingLadderView {
public:
    using RecordingLadderView::RecordingLadderView;

    // Each pass takes one scripted answer. An accepted OK returns at once and leaves the later
    // answers queued for the next dialog. A refused one records its code and the next answer is
    // tried on the same model, as a user correcting the text would. A nullopt or an exhausted
    // script both count as Cancel, so a script holding one refused statement still ends the
    // dialog.
    bool RunInputDialog(CLadderInputModel& model) override
    {
        // The three offered values are recorded before the loop, since the first answer overwrites
        // m_strStatement and the text the view proposed would be lost.
        offered.push_back(model.m_strStatement);
        offeredPrefix.push_back(model.m_nPrefix);
        prefixEnabled.push_back(model.m_bPrefixEnabled);
        while (!statements.empty()) {
            const std::optional<std::string> next = statements.front();
            statements.pop_front();
            if (!next) {
                return false;
            }
            model.m_strStatement = *next;
            if (model.OnOK()) {
                return true;
            }
            refusals.push_back(model.m_nMessageCode);
        }
        return false;
    }
    bool RunCommentDialog(LadderCommentModel& model) override
    {
        // A copy taken before any answer is applied: commentDialogs.back().text is the text the
        // dialog opened with, not the one typed into it. Cancelled dialogs are counted here too.
        commentDialogs.push_back(model);
        while (!comments.empty()) {
            const std::optional<std::string> next = comments.front();
            comments.pop_front();
            if (!next) {
                return false;
            }
            model.text = *next;
            if (model.OnOK()) {
                return true;
            }
            refusals.push_back(model.messageCode);
        }
        return false;
    }
    void ShowContextMenu(const LadderContextMenu& menu) override { menus.push_back(menu); }

    // Answers not used by one dialog stay queued for the next, so tests assign a whole new script
    // rather than append to the old one.
    std::deque<std::optional<std::string>> statements;
    std::deque<std::optional<std::string>> comments;
    std::vector<std::string> offered;
    std::vector<int32_t> offeredPrefix;
    std::vector<bool> prefixEnabled;
    std::vector<int32_t> refusals;
    std::vector<LadderCommentModel> commentDialogs;
    std::vector<LadderContextMenu> menus;
};

class LadderEditingTest : public LadderViewTest {
protected:
    // The base fixture comes first because the view is built on its frame. The modified flag is
    // cleared last, so that a later 1 comes from the test's own steps.
    void SetUp() override
    {
        LadderViewTest::SetUp();
        view = std::make_unique<ScriptedView>(frame);
        view->SetClientSize(1200, 800);
        frame.m_bModified = 0;
    }
    void TearDown() override
    {
        // The view goes while the frame it was built on still stands. After a test that has
        // already closed its view this reset does nothing.
        view.reset();
        LadderViewTest::TearDown();
    }

    // Loads the lines and lays the rows out as a paint does.
    void Load(const std::vector<std::string>& texts)
    {
        LoadIl(texts);
        Layout();
    }
    void Layout() { view->LayoutRows(unit->m_bShowElementComments, unit->m_bShowLineComments, unit->m_bShowOutputComments); }

    // Sets the cursor fields directly, without a click, so neither the selection nor the tool is
    // touched. The row kind has to follow the row; a row that does not exist is treated as a cell
    // row.
    void Cursor(int32_t row, int32_t column)
    {
        unit->m_nCursorRow = row;
        unit->m_nCursorColumn = column;
        unit->m_nCursorRowKind = unit->GetRung(row) != nullptr ? unit->GetRung(row)->m_nKind : kRowCells;
    }
    // The middle of a cell in view units.
    DrawPoint At(int32_t row, int32_t column) const
    {
        // The row tops are stale after rows were added, removed or shown, so each point is
        // computed from a fresh layout. Columns below 0, the rail and the comment rows, share x =
        // 40. Otherwise a column adds 73: column 0 gives 94 + 36 = 130, column 3 gives 313 + 36 =
        // 349.
        Layout_();
        const int32_t x = column < 0 ? 40 : static_cast<int32_t>((column + 1.3) * 73) + 36;
        return {x, unit->GetRung(row)->m_nTop + 20};
    }
    // Lets the const At() lay out the rows: the cast is valid because the fixture object itself is
    // never const.
    void Layout_() const { const_cast<LadderEditingTest*>(this)->Layout(); }
    void Click(int32_t row, int32_t column)
    {
        const DrawPoint p = At(row, column);
        view->OnLButtonDown(p.x, p.y);
        view->OnLButtonUp();
    }
    // Lays out first, as a paint would between two key presses, so the key handler works on
    // current row positions.
    void Key(LadderKey key, bool shift = false, bool ctrl = false, char letter = '\0')
    {
        Layout();
        view->OnKeyDown(LadderKeyPress{key, shift, ctrl, letter});
    }
    CLadderCell* Cell(int32_t row, int32_t column) const { return unit->GetRung(row)->GetCell(column); }

    std::unique_ptr<ScriptedView> view;
    MessageRecorder messages;
};

// Gives one row per rung with the contact in column 0 and the coil in the output column. A rung
// has 11 cells, counted from the rail at column -1 to the output at column 9.
const std::vector<std::string> kTwoRungs = {"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"};

// --- Placement ---------------------------------------------------------------------

TEST_F(LadderEditingTest, PlacingToolsOnTheLastOutputAreRefusedAndChangeNothing)
{
    Load(kTwoRungs);
    const int32_t last = unit->RungCount() - 1;
    for (int32_t tool : {1, 9}) {
        // Taken inside the loop, so each tool is compared with the state just before it and not
        // with the state before the first tool.
        const std::vector<uint8_t> before = view->ContentBytes();
        view->OnToolCommand(tool);
        Click(last, unit->GetRung(last)->OutputColumn());
        EXPECT_EQ(messages.codes.back(), 31) << tool;
        EXPECT_EQ(view->ContentBytes(), before) << tool;
        EXPECT_TRUE(view->UndoFiles().empty()) << "a refused edit takes no undo step";
        EXPECT_EQ(frame.m_bModified, 0);
        view->OnToolCommand(tool);  // the second choice drops the tool
        EXPECT_EQ(view->m_nTool, 0);
    }
}

TEST_F(LadderEditingTest, AClickWithAToolOpensTheDialogAndPlaces)
{
    Load(kTwoRungs);
    view->OnToolCommand(2);
    // The statement is typed in lower case and arrives in the cell as M10, so the text is
    // normalised on the way. Tool 2 shows up twice: as prefix 2 in the dialog and as a closed
    // contact in the cell.
    view->statements = {"m10"};
    Click(0, 1);
    ASSERT_EQ(view->offeredPrefix.size(), 1u);
    EXPECT_EQ(view->offeredPrefix[0], 2);
    EXPECT_EQ(Cell(0, 1)->m_nKind, kCellClosedContact);
    EXPECT_EQ(Cell(0, 1)->m_strText, "M10");
    EXPECT_EQ(view->UndoFiles().size(), 1u);
    EXPECT_EQ(frame.m_bModified, 1);

    // A cancelled dialog leaves the project unmodified.
    frame.m_bModified = 0;
    // An explicit Cancel. The undo count stays at the 1 left by the first placement, which shows
    // that a cancelled dialog keeps no step of its own.
    view->statements = {std::nullopt};
    Click(0, 2);
    EXPECT_EQ(frame.m_bModified, 0);
    EXPECT_EQ(view->UndoFiles().size(), 1u);
}

TEST_F(LadderEditingTest, TheRailTakesLabelsOnlyAndStackInstructionsAreRefused)
{
    Load(kTwoRungs);
    Cursor(0, -1);
    view->statements = {"LD X5"};
    // Calls the placement directly with the rung and cell, so no tool is involved; the cursor is
    // set to the same cell beforehand. With the script used up after the refused statement, the
    // dialog then ends as cancelled.
    view->PlaceElement(unit->GetRung(0), Cell(0, -1), 0);
    EXPECT_EQ(messages.codes.back(), 33);
    EXPECT_FALSE(view->prefixEnabled.back());
    Cursor(0, 2);
    view->statements = {"P5"};
    view->PlaceElement(unit->GetRung(0), Cell(0, 2), 0);
    EXPECT_EQ(messages.codes.back(), 33);
    // Taken after the two refusals and just before ANB, so the comparison below covers the stack
    // instruction alone.
    const std::vector<uint8_t> before = view->BodyBytes();
    view->statements = {"ANB"};
    view->PlaceElement(unit->GetRung(0), Cell(0, 2), 0);
    EXPECT_EQ(messages.codes.back(), 37);
    EXPECT_EQ(view->BodyBytes(), before);
    Cursor(0, -1);
    view->statements = {"p5"};
    view->PlaceElement(unit->GetRung(0), Cell(0, -1), 0);
    EXPECT_EQ(Cell(0, -1)->m_nKind, kCellPointerLabel);
    EXPECT_EQ(Cell(0, -1)->m_strText, "P5");
}

TEST_F(LadderEditingTest, TypingInInsertModeOpensRoomForTheElement)
{
    Load(kTwoRungs);
    const int32_t cells = unit->GetRung(0)->CellCount();
    view->m_bInsertMode = true;
    Cursor(0, 0);
    // The typed letter only fills the dialog, which is why "M" is what it offers; the scripted
    // answer then replaces it. The new contact takes column 0, X000 moves to column 1 and the rung
    // grows from 11 to 12 cells.
    view->statements = {"LD M5"};
    Key(LadderKey::Letter, false, false, 'M');
    EXPECT_EQ(view->offered.back(), "M");
    EXPECT_EQ(Cell(0, 0)->m_strText, "M5");
    EXPECT_EQ(Cell(0, 1)->m_strText, "X000");
    EXPECT_EQ(unit->GetRung(0)->CellCount(), cells + 1);
}

TEST_F(LadderEditingTest, ATypedCoilOnATakenOutputGoesToANewRungBelow)
{
    Load(kTwoRungs);
    view->m_bInsertMode = true;
    const int32_t rows = unit->RungCount();
    Cursor(0, 3);
    view->statements = {"OUT Y2"};
    Key(LadderKey::Letter, false, false, 'O');
    ASSERT_EQ(unit->RungCount(), rows + 1);
    const CLadderRung& added = *unit->GetRung(1);
    EXPECT_EQ(added.GetCell(added.OutputColumn())->m_strText, "Y002");
    // Link flags are stored two places to the right of their column, so index 2 + 2 is column 2,
    // one left of the cursor at column 3. By the same count, index 1 below is column -1, where the
    // link would go if the cursor at column 0 were treated alike.
    EXPECT_EQ(unit->GetRung(0)->m_linkFlags.at(2 + 2), 1) << "linked one column left of the cursor";

    // From column 0 there is no link, nor for a rung-only instruction.
    Cursor(0, 0);
    view->statements = {"OUT Y3"};
    Key(LadderKey::Letter, false, false, 'O');
    EXPECT_EQ(unit->GetRung(0)->m_linkFlags.at(1), 0);
}

TEST_F(LadderEditingTest, ADoubleClickOnAComparisonOffersItsLoadForm)
{
    Load({"LD= D0 K10", "OUT Y000", "DLD>= D0 K10", "OUT Y001", "END"});
    int32_t row = 0;
    ASSERT_EQ(Cell(row, 0)->m_nKind, kCellCompareHead);
    // Column 2 lies inside the comparison, whose head is in column 0. The cursor is expected on
    // the head afterwards, so a click on an operand acts on the element as a whole.
    Click(row, 2);
    view->statements = {std::nullopt};
    view->OnLButtonDblClk();
    EXPECT_EQ(view->offered.back(), "LD= D0 K10");
    EXPECT_EQ(view->offeredPrefix.back(), 0);
    EXPECT_EQ(unit->m_nCursorColumn, 0);
    Click(1, 1);
    // No new script is set: the nullopt was used by the first dialog, and an empty queue cancels
    // as well. That is why the project is still unmodified at the end.
    view->OnLButtonDblClk();
    EXPECT_EQ(view->offered.back(), "DLD>= D0 K10");
    EXPECT_EQ(frame.m_bModified, 0);
}

TEST_F(LadderEditingTest, ADoubleClickWhileMonitoringOpensElementSetting)
{
    struct Recorder : IElementSetDialog {
        // Bit and word are joined with a bar so that one string shows which side was filled:
        // "X000|" is a bit alone, "|D5" a word alone, and "T0|T0" a timer given as both.
        void OpenElementSet(const std::string& bit, const std::string& word) override { opened.push_back(bit + "|" + word); }
        std::vector<std::string> opened;
    } recorder;
    frame.m_pElementSetDialog = &recorder;
    Load({"LD X000", "OUT T0 K10", "LD X001", "MOV K10 D5", "END"});
    frame.m_bMonitoring = 1;
    Click(0, 0);
    view->OnLButtonDblClk();
    Click(0, unit->GetRung(0)->OutputColumn());
    view->OnLButtonDblClk();
    const CLadderRung& box = *unit->GetRung(1);
    int32_t head = 0;
    // Boxes stand against the output column, so the head's column depends on the number of operand
    // cells and has to be looked up. Here MOV is at head, K10 at head + 1 and D5 at head + 2, the
    // cell clicked below.
    for (const auto& cell : box.m_cells)
        if (cell.m_nKind == kCellBoxHead)
            head = cell.m_nColumn;
    Click(1, head + 2);
    view->OnLButtonDblClk();
    frame.m_bMonitoring = 0;
    // The recorder is a local object, so the frame must let go of its pointer before the test
    // returns.
    frame.m_pElementSetDialog = nullptr;
    EXPECT_EQ(recorder.opened, (std::vector<std::string>{"X000|", "T0|T0", "|D5"}));
    EXPECT_EQ(unit->m_nCursorColumn, head);
    EXPECT_TRUE(view->offered.empty());
}

// --- Mouse and selection -----------------------------------------------------------------

TEST_F(LadderEditingTest, DragsFromTheRailMarkWholeRows)
{
    Load({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "LD X002", "OUT Y002", "END"});
    DrawPoint from = At(0, -1);
    view->OnLButtonDown(from.x, from.y);
    DrawPoint to = At(2, -1);
    view->OnMouseMove(to.x, to.y, true);
    view->OnLButtonUp();
    EXPECT_TRUE(view->m_bHasSelection);
    std::size_t marked = 0;
    for (int32_t row = 0; row <= 2; ++row) {
        for (const auto& cell : unit->GetRung(row)->m_cells) {
            marked += cell.m_bSelected ? 1 : 0;
        }
    }
    // The rail cell counts too, because the drag began on the rail: three rungs of 11 cells make
    // 33 marked cells. Comparing the size of Selection() with the same number shows that the list
    // and the marks on the cells agree.
    EXPECT_EQ(marked, 3u * static_cast<std::size_t>(unit->GetRung(0)->CellCount()));
    EXPECT_EQ(view->Selection().size(), marked);
    EXPECT_FALSE(Cell(3, 0)->m_bSelected);
}

TEST_F(LadderEditingTest, ADragInsideAComparisonSelectsNothingUntilItLeaves)
{
    Load({"LD= D0 K10", "OUT Y000", "END"});
    DrawPoint from = At(0, 0);
    view->OnLButtonDown(from.x, from.y);
    DrawPoint inside = At(0, 2);
    view->OnMouseMove(inside.x, inside.y, true);
    EXPECT_FALSE(view->m_bHasSelection);
    DrawPoint outside = At(0, 4);
    view->OnMouseMove(outside.x, outside.y, true);
    EXPECT_TRUE(view->m_bHasSelection);
    // The move that leaves the comparison starts the selection; one more move, a single unit on,
    // is sent before the marks are read. They must then cover the comparison from its head in
    // column 0, not just the cells passed after column 2.
    view->OnMouseMove(outside.x + 1, outside.y, true);
    EXPECT_TRUE(Cell(0, 0)->m_bSelected && Cell(0, 2)->m_bSelected && Cell(0, 4)->m_bSelected);
}

TEST_F(LadderEditingTest, DeletingALinkRemovesTrailingCommentRows)
{
    Load({"LD X000", "OUT Y000", "*tail note", "END"});
    // The comment row and END stand below; clear the END rung so it is empty.
    const int32_t end = unit->RungCount() - 2;
    // The last row is empty already, and this empties the END row above it. The comment is then
    // followed by empty rows alone, which makes it a trailing one when the link tool runs.
    for (auto& cell : unit->GetRung(end)->m_cells)
        cell.Reset(kCellEmpty);
    const int32_t rows = unit->RungCount();
    view->OnToolCommand(14);
    Click(0, 1);
    EXPECT_LT(unit->RungCount(), rows);
    for (const auto& rung : unit->m_rungs)
        EXPECT_FALSE(rung->IsCommentRow());
}

TEST_F(LadderEditingTest, DeleteColumnNeedsAWideRung)
{
    Load(kTwoRungs);
    ASSERT_EQ(unit->GetRung(0)->CellCount(), 11);
    Click(0, 3);
    const std::vector<uint8_t> before = view->ContentBytes();
    // At 11 cells the rung has its smallest width, so the command must leave the content as it is.
    // After the insert below there are 12, and removing column 3 slides M9 from column 4 into
    // column 3.
    view->OnRemoveColumn();
    EXPECT_EQ(view->ContentBytes(), before);
    view->OnInsertColumn();
    ASSERT_EQ(unit->GetRung(0)->CellCount(), 12);
    Put(*unit, 0, 4, kCellOpenContact, "M9");
    Click(0, 3);
    view->OnRemoveColumn();
    EXPECT_EQ(Cell(0, 3)->m_strText, "M9");
}

TEST_F(LadderEditingTest, TheContextMenuOpensOnTheSelectionOnly)
{
    Load(kTwoRungs);
    DrawPoint p = At(0, 0);
    view->OnRButtonDown(p.x, p.y);
    ASSERT_EQ(view->menus.size(), 1u);
    // Nothing has been edited yet, so the menu's undo entry is off.
    EXPECT_FALSE(view->menus[0].undo);
    view->OnSelectAll();
    ASSERT_TRUE(view->m_bHasSelection);
    view->OnRButtonDown(p.x, p.y);
    EXPECT_EQ(view->menus.size(), 2u);
    view->ClearSelection();
    // Marks a cell of row 1 by hand and rebuilds the selection from it. The point p is still on
    // row 0, outside that selection, so the right click must add no third menu.
    Cell(1, 0)->m_bSelected = 1;
    view->m_nSelStartRow = view->m_nSelEndRow = 1;
    view->BuildSelection();
    view->OnRButtonDown(p.x, p.y);
    EXPECT_EQ(view->menus.size(), 2u);
}

// --- Undo and redo ----------------------------------------------------------------------

TEST_F(LadderEditingTest, SeventeenUndoStepsAndTheFirstFileGoes)
{
    Load(kTwoRungs);
    std::vector<std::string> firsts;
    for (int i = 0; i < 18; ++i) {
        view->OnInsertRow();
        // The name is noted after the first edit, while its file is still in the list. Eighteen
        // edits exceed the 17 steps kept by one, so this oldest file must be deleted from disk and
        // not just dropped from the list.
        if (i == 0) {
            firsts = view->UndoFiles();
        }
    }
    ASSERT_EQ(view->UndoFiles().size(), 17u);
    EXPECT_FALSE(std::filesystem::exists(firsts.front()));
    for (const std::string& path : view->UndoFiles()) {
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

TEST_F(LadderEditingTest, UndoAndRedoGiveBackTheBodyByteForByte)
{
    Load(kTwoRungs);
    const std::vector<uint8_t> original = view->BodyBytes();
    view->OnInsertRow();
    const std::vector<uint8_t> edited = view->BodyBytes();
    view->OnEditUndo();
    EXPECT_EQ(view->BodyBytes(), original);
    ASSERT_EQ(view->RedoFiles().size(), 1u);
    view->OnEditRedo();
    EXPECT_EQ(view->BodyBytes(), edited);
    view->OnEditUndo();
    const std::string redo = view->RedoFiles().front();
    view->OnInsertRow();  // a new edit drops the redo steps and their files
    EXPECT_TRUE(view->RedoFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(redo));
    // Undo with nothing to undo does nothing.
    while (!view->UndoFiles().empty()) {
        view->OnEditUndo();
    }
    const std::size_t redos = view->RedoFiles().size();
    view->OnEditUndo();
    EXPECT_EQ(view->RedoFiles().size(), redos);
}

TEST_F(LadderEditingTest, ALostOrDamagedSnapshotIsSkippedAndTheUnitStays)
{
    Load(kTwoRungs);
    view->OnInsertRow();
    view->OnInsertRow();
    const std::vector<uint8_t> now = view->BodyBytes();
    // Removes the file behind the newest step while the list still names it. The undo must drop
    // that step, give one notice and leave the older step for the next try.
    std::filesystem::remove(view->UndoFiles().back());
    view->OnEditUndo();
    EXPECT_EQ(view->BodyBytes(), now);
    EXPECT_EQ(messages.notices.size(), 1u);
    EXPECT_EQ(view->UndoFiles().size(), 1u);
    // The stream is a temporary, so the file is closed at the end of this statement and the undo
    // reads the damaged content from disk.
    std::ofstream(view->UndoFiles().back(), std::ios::binary | std::ios::trunc) << "damaged";
    view->OnEditUndo();
    EXPECT_EQ(view->BodyBytes(), now);
    EXPECT_TRUE(view->UndoFiles().empty());
    EXPECT_TRUE(view->RedoFiles().empty());
}

// Rungs of several shapes between line comments, with boxes, a long
// operand and the compiled networks the conversion leaves: every part of
// a body an undo step must give back.
std::vector<std::string> VariedRungs(int rungs)
{
    // The shape repeats every five rungs while the operand numbers grow with n, so rungs of the
    // same shape still differ in their bytes. The remainders keep some names in range: n % 8
    // yields the digits 0 to 7, n % 100 a timer number below 100.
    std::vector<std::string> lines;
    for (int n = 0; n < rungs; ++n) {
        const std::string x = "X" + std::to_string(n % 8);
        const std::string m = "M" + std::to_string(n);
        const std::string d = "D" + std::to_string(n);
        std::vector<std::string> rung;
        switch (n % 5) {
        // This shape alone has a line comment, so one stands before rungs 0, 5, 10 and so on. Its
        // text has bytes outside ASCII, which a snapshot must return unchanged.
        case 0: rung = {"*rung " + std::to_string(n) + " \xb5\xe7\xbb\xfa", "LD " + x, "AND " + m, "OUT Y00" + std::to_string(n % 8)}; break;
        case 1: rung = {"LD " + x, "MOV K4X000 " + d, "OUT T" + std::to_string(n % 100) + " K10"}; break;
        case 2: rung = {"LD= K5 " + d, "OR " + x, "OUT " + m}; break;
        case 3: rung = {"LD " + x, "MPS", "AND " + m, "OUT Y001", "MPP", "ANI X001", "OUT M" + std::to_string(n + 1000)}; break;
        default: rung = {"LDP " + x, "DMOV K12345678 " + d, "CMP K5 " + d + " " + m}; break;
        }
        lines.insert(lines.end(), rung.begin(), rung.end());
    }
    lines.push_back("END");
    return lines;
}

TEST_F(LadderEditingTest, UndoAndRedoWalkSeventeenStatesOfALargeUnitByteForByte)
{
    Load(VariedRungs(120));
    ASSERT_FALSE(unit->m_compiledNetworks.empty());
    // Eighteen edits of different kinds; the state before each is kept.
    std::vector<std::vector<uint8_t>> states;
    // The first row from `row` on whose first cell is a contact.
    const auto contactRow = [&](int32_t row) {
        // Comment rows have no cell at column 0, hence the null test before the kind is read. The
        // scan has no end check: a row with such a contact must follow. The starts run from 1 to 3
        // * 17 + 1 = 52, well inside a unit of 120 rungs.
        while (unit->GetRung(row)->GetCell(0) == nullptr || Cell(row, 0)->m_nKind != kCellOpenContact)
            ++row;
        return row;
    };
    // The cursor goes to its place first: a step keeps the cursor of the
    // moment the edit begins.
    const auto edit = [&](int i) {
        const int32_t row = contactRow(3 * i + 1);
        // The placing edit clicks column 0, so the cursor is put there before the state is stored;
        // otherwise the step would hold another cursor than states does. For i = 2 the search
        // starts at row 7 and the contact becomes M7002, a name the loaded rungs do not use.
        Cursor(row, i % 4 == 2 ? 0 : 1);
        states.push_back(view->BodyBytes());
        switch (i % 4) {
        case 0: view->OnInsertRow(); break;
        case 1: view->OnInsertColumn(); break;
        case 2:
            view->SetTool(1);
            view->statements = {"M" + std::to_string(7000 + i)};
            Click(row, 0);
            break;
        default: view->OnDeleteRow(); break;
        }
    };
    for (int i = 0; i < 18; ++i) {
        edit(i);
        // An edit without effect would make two neighbouring states equal, and the undo checks
        // below could then pass without proving anything.
        ASSERT_NE(view->BodyBytes(), states.back()) << "edit " << i << " changed nothing";
    }
    const std::vector<uint8_t> last = view->BodyBytes();
    ASSERT_EQ(view->UndoFiles().size(), 17u);
    // Eighteen edits leave 17 steps, so the state before edit 0 can no longer be reached. The
    // first undo gives states[17], the last one states[1]. Redo then climbs from states[2] to
    // states[17] in 16 steps, and the seventeenth returns the body after the final edit.
    for (int i = 17; i >= 1; --i) {
        view->OnEditUndo();
        ASSERT_EQ(view->BodyBytes(), states[static_cast<std::size_t>(i)]) << "undo to the state before edit " << i;
    }
    EXPECT_TRUE(view->UndoFiles().empty());
    for (int i = 2; i <= 17; ++i) {
        view->OnEditRedo();
        ASSERT_EQ(view->BodyBytes(), states[static_cast<std::size_t>(i)]) << "redo to the state before edit " << i;
    }
    view->OnEditRedo();
    EXPECT_EQ(view->BodyBytes(), last);
    EXPECT_TRUE(view->RedoFiles().empty());
    EXPECT_TRUE(messages.notices.empty());
}

TEST_F(LadderEditingTest, ACutOrCorruptSnapshotIsRefusedAndTheUnitStays)
{
    const auto cut = [](const std::string& path) {
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    };
    // Inverts the middle byte, so the value is certain to differ while the length stays the same.
    // The second seek is needed because reading moved the position, and because a file stream
    // needs a seek between a read and a write.
    const auto flip = [](const std::string& path) {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        const auto middle = static_cast<std::streamoff>(std::filesystem::file_size(path) / 2);
        file.seekg(middle);
        const char byte = static_cast<char>(file.get());
        file.seekp(middle);
        file.put(static_cast<char>(~byte));
    };
    const auto empty = [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc); };
    const auto longer = [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::app) << "more"; };
    // Sparse: no disk is spent, but no memory could hold it.
    const auto huge = [](const std::string& path) { std::filesystem::resize_file(path, std::uintmax_t{2} << 40); };
    struct Case { const char* what; std::function<void(const std::string&)> damage; };
    for (const Case& c : {Case{"cut", cut}, Case{"a byte changed", flip}, Case{"emptied", empty},
                          Case{"bytes after its end", longer}, Case{"two terabytes long", huge}}) {
        // Each damage starts from a fresh body and two new steps. The newer file is damaged and
        // the older left whole, which lets the case show that a refused step does not block the
        // one before it.
        Load(VariedRungs(30));
        messages.notices.clear();
        view->OnInsertRow();
        view->OnInsertRow();
        const std::vector<uint8_t> now = view->BodyBytes();
        c.damage(view->UndoFiles().back());
        view->OnEditUndo();
        EXPECT_EQ(view->BodyBytes(), now) << c.what;
        // Compares the whole list, so a second notice or another text fails as well as a missing
        // one.
        EXPECT_EQ(messages.notices, std::vector<std::string>{CResourceTexts::GetInstance()->LoadString(kStrUndoStepLost)})
            << c.what;
        EXPECT_EQ(view->UndoFiles().size(), 1u) << c.what;
        EXPECT_TRUE(view->RedoFiles().empty()) << c.what;
        // The step before it is whole.
        view->OnEditUndo();
        EXPECT_EQ(view->RedoFiles().size(), 1u) << c.what;
        view->DiscardSnapshots(false);
    }
}

TEST_F(LadderEditingTest, EveryDamageOfAStepIsRefusedWithItsMessage)
{
    const std::vector<std::string> lost = {CResourceTexts::GetInstance()->LoadString(kStrUndoStepLost)};
    for (const steptest::StepDamage& damage : steptest::FileDamages()) {
        // Adds the name of the damage to any failure below, since the loop runs the same checks
        // for each of them.
        SCOPED_TRACE(damage.what);
        Load(VariedRungs(30));
        messages.notices.clear();
        view->OnInsertRow();
        const std::vector<uint8_t> now = view->BodyBytes();
        steptest::Damage(view->UndoFiles().back(), damage);
        view->OnEditUndo();
        EXPECT_EQ(view->BodyBytes(), now);
        EXPECT_EQ(messages.notices, lost);
        EXPECT_TRUE(view->RedoFiles().empty());
    }
}

TEST_F(LadderEditingTest, AnUnwritableFolderLetsTheEditGoOnWithoutUndo)
{
    Load(kTwoRungs);
    // A file where the folder should be: no snapshot can be written.
    const std::string temp = platform::UserSubfolder("temp");
    ASSERT_FALSE(temp.empty());
    // The path ends in a separator, as file names are appended to it directly elsewhere, so
    // parent_path() just strips that and names the temp folder itself, not the folder above it.
    const std::filesystem::path folder = std::filesystem::path(temp).parent_path();
    std::filesystem::remove_all(folder);
    std::ofstream(folder.string()) << "in the way";
    const int32_t rows = unit->RungCount();
    view->OnInsertRow();
    view->OnInsertRow();
    // The blocking file goes before the checks, so that a failing one cannot leave it in the way
    // of later snapshots.
    std::filesystem::remove(folder);
    EXPECT_EQ(unit->RungCount(), rows + 2);
    EXPECT_TRUE(view->UndoFiles().empty());
    EXPECT_EQ(messages.notices.size(), 1u) << "told once";
    EXPECT_FALSE(view->IsCommandEnabled(57643));
    EXPECT_EQ(frame.m_bModified, 1);
}

using steptest::FullDisk;

// Undo and redo replace the unit only once the state they replace is kept
// as the step back: on a full disk they say so and change nothing.
TEST_F(LadderEditingTest, UndoAndRedoOnAFullDiskKeepTheUnitAndItsSteps)
{
    Load(kTwoRungs);
    view->OnInsertRow();
    const std::vector<uint8_t> once = view->BodyBytes();
    view->OnInsertRow();
    const std::vector<uint8_t> twice = view->BodyBytes();
    const std::vector<std::string> told = {CResourceTexts::GetInstance()->LoadString(kStrUndoStepNotDone)};
    {
        // The disk counts as full for the life of this object; the braces end it before the checks
        // and the next undo.
        const FullDisk full;
        view->OnEditUndo();
    }
    EXPECT_EQ(view->BodyBytes(), twice);
    // Unlike a damaged snapshot, which is dropped, a step that could not be carried out stays in
    // its list and can be tried again. The notice differs too: not done instead of lost.
    EXPECT_EQ(view->UndoFiles().size(), 2u);
    EXPECT_TRUE(view->RedoFiles().empty());
    EXPECT_EQ(messages.notices, told);
    view->OnEditUndo();
    ASSERT_EQ(view->BodyBytes(), once);
    messages.notices.clear();
    {
        const FullDisk full;
        view->OnEditRedo();
    }
    EXPECT_EQ(view->BodyBytes(), once);
    EXPECT_EQ(view->UndoFiles().size(), 1u);
    EXPECT_EQ(view->RedoFiles().size(), 1u);
    EXPECT_EQ(messages.notices, told);
    // With room again both go on from where they stood.
    view->OnEditRedo();
    EXPECT_EQ(view->BodyBytes(), twice);
    view->OnEditUndo();
    view->OnEditUndo();
    EXPECT_EQ(view->UndoFiles().size(), 0u);
    EXPECT_EQ(view->RedoFiles().size(), 2u);
}

TEST_F(LadderEditingTest, ClosingTheViewDeletesItsSnapshots)
{
    Load(kTwoRungs);
    view->OnInsertRow();
    view->OnEditUndo();
    const std::vector<std::string> files = {view->RedoFiles().front()};
    // The new edit already deletes the redo file noted above, so closing the view has just the
    // undo file left to remove. Both must be gone at the end.
    view->OnInsertRow();
    const std::string undo = view->UndoFiles().front();
    view.reset();
    EXPECT_FALSE(std::filesystem::exists(undo));
    for (const std::string& path : files)
        EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LadderEditingTest, SnapshotsOfEndedRunsGoAndThoseOfLiveOnesStay)
{
    const std::string temp = platform::UserSubfolder("temp");
    // The number in the middle of the name is taken as the id of the process that wrote the file.
    // 999999999 is above the ids Linux hands out, so no running process can own this one.
    const std::string dead = temp + "ladder-999999999-abc";
    const std::string live = temp + "ladder-1-abc";  // init runs as long as the machine
    std::ofstream(dead) << "x";
    std::ofstream(live) << "x";
    CLadderViewCore::RemoveOrphanSnapshots();
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live));
    // The sweep has to leave this file alone, so the test removes it itself.
    std::filesystem::remove(live);
}

// --- Keys ------------------------------------------------------------------------------------

TEST_F(LadderEditingTest, ArrowKeysStayInsideTheRungsAboveTheLast)
{
    Load({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"});
    const int32_t secondToLast = unit->RungCount() - 2;
    Cursor(secondToLast, unit->GetRung(secondToLast)->OutputColumn());
    // From the output column there is no cell further right, and the cursor must not wrap to the
    // next row. Down may still enter the empty last row.
    Key(LadderKey::Right);
    EXPECT_EQ(unit->m_nCursorRow, secondToLast);
    Key(LadderKey::Down);
    EXPECT_EQ(unit->m_nCursorRow, secondToLast + 1);
    Cursor(0, 0);
    Key(LadderKey::Left);
    EXPECT_EQ(unit->m_nCursorColumn, -1);
    Key(LadderKey::Left);
    EXPECT_EQ(unit->m_nCursorRow, 0);
    Key(LadderKey::End);
    EXPECT_EQ(unit->m_nCursorColumn, 9);
    Key(LadderKey::Home);
    EXPECT_EQ(unit->m_nCursorColumn, -1);
}

TEST_F(LadderEditingTest, BackspaceOnTheRailDeletesAtTheEndOfTheRungAbove)
{
    Load({"LD X000", "AND X001", "AND X002", "AND X003", "AND X004", "AND X005", "AND X006", "AND X007",
          "AND X010", "OUT Y000", "LD X001", "OUT Y001", "LD X002", "OUT Y002", "LD X003", "OUT Y003", "END"});
    // With 11 cells g - 3 is column 8, the last one before the output in column 9. From the rail
    // of row 3 the key must go to that column of row 2 and empty it, passing over the coil.
    const int32_t g = unit->GetRung(2)->CellCount();
    Put(*unit, 2, g - 3, kCellOpenContact, "M1");
    Cursor(3, -1);
    Key(LadderKey::Backspace);
    EXPECT_EQ(unit->m_nCursorRow, 2);
    EXPECT_EQ(unit->m_nCursorColumn, g - 3);
    EXPECT_EQ(Cell(2, g - 3)->m_nKind, kCellEmpty);
}

TEST_F(LadderEditingTest, F7LinksAndMovesOnAndRefusesASingleRung)
{
    Load(kTwoRungs);
    view->OnInsertColumn();
    ASSERT_EQ(unit->GetRung(0)->CellCount(), 12);
    Cursor(0, 2);
    Key(LadderKey::F7);
    // Column 2 plus the offset of two gives index 4. The cursor then moves one column on, so
    // repeated presses link one column after another.
    EXPECT_EQ(unit->GetRung(0)->m_linkFlags.at(4), 1);
    EXPECT_EQ(unit->m_nCursorColumn, 3);

    // Leaves a single rung, which has none below it to link to, so the key is refused with code
    // 31.
    while (unit->RungCount() > 1)
        unit->RemoveRungAt(0);
    Cursor(0, 2);
    Key(LadderKey::F7);
    EXPECT_EQ(messages.codes.back(), 31);
}

TEST_F(LadderEditingTest, PlacingKeysOnTheLastOutputAreRefusedAndLeaveNoTool)
{
    Load(kTwoRungs);
    const int32_t last = unit->RungCount() - 1;
    Cursor(last, unit->GetRung(last)->OutputColumn());
    Key(LadderKey::F11);
    EXPECT_EQ(messages.codes.back(), 31);
    // A tool chosen by key is dropped with the refusal, whereas one chosen from the toolbar stays
    // until it is chosen again.
    EXPECT_EQ(view->m_nTool, 0);
    EXPECT_TRUE(view->offered.empty());
}

TEST_F(LadderEditingTest, WhileSimulatingArrowsMoveAndLettersDoNothing)
{
    Load(kTwoRungs);
    frame.m_bSimulating = 1;
    Cursor(0, 0);
    Key(LadderKey::Right);
    EXPECT_EQ(unit->m_nCursorColumn, 1);
    // A letter would normally open the input dialog, so the empty list of offered texts shows that
    // the key was ignored.
    Key(LadderKey::Letter, false, false, 'M');
    Key(LadderKey::Delete);
    EXPECT_TRUE(view->offered.empty());
    EXPECT_EQ(Cell(0, 0)->m_strText, "X000");
    frame.m_bSimulating = 0;
}

TEST_F(LadderEditingTest, InsertSwitchesTheModeShownInThePane)
{
    Load(kTwoRungs);
    Key(LadderKey::Insert);
    EXPECT_TRUE(view->m_bInsertMode);
    Key(LadderKey::Insert);
    EXPECT_FALSE(view->m_bInsertMode);
}

// --- Comments ---------------------------------------------------------------------------------

TEST_F(LadderEditingTest, CommentDialogsRefuseTextsOverTheirByteLimit)
{
    struct Case {
        LadderCommentModel::Kind kind;
        std::size_t limit;
        int32_t message;
    };
    for (const Case& c : {Case{LadderCommentModel::Kind::Element, 50, 39}, Case{LadderCommentModel::Kind::Line, 900, 40},
                          Case{LadderCommentModel::Kind::Output, 64, 41}}) {
        LadderCommentModel model;
        model.kind = c.kind;
        model.text = std::string(c.limit, 'a');
        EXPECT_TRUE(model.OnOK());
        // One byte over the limit: 51, 901 and 65 bytes for the three kinds, each refused with its
        // own code.
        model.text += "a";
        EXPECT_FALSE(model.OnOK());
        EXPECT_EQ(model.messageCode, c.message);
    }
    LadderCommentModel chinese;
    std::string text;
    // Twenty-five characters of two bytes fill the 50 bytes exactly. The next one makes 52 and is
    // refused, although 26 characters would be far below the limit if characters were counted. The
    // model keeps its default kind, which behaves as an element comment.
    for (int i = 0; i < 25; ++i)
        text += "\xB0\xA1";
    chinese.text = text;
    EXPECT_TRUE(chinese.OnOK());
    chinese.text += "\xB0\xA1";
    EXPECT_FALSE(chinese.OnOK());
    EXPECT_EQ(chinese.messageCode, 39);
}

TEST_F(LadderEditingTest, AnOutputCommentReplacesTheRowAboveItsRung)
{
    Load({"LD X000", "OUT Y000", "<old text", "END"});
    const int32_t rung = unit->GetFirstCellRow();
    ASSERT_EQ(unit->GetRung(rung - 1)->m_nKind, kRowOutputComment);
    const int32_t rows = unit->RungCount();
    view->OnCommentTool(kToolOutputComment);
    Click(rung, unit->GetRung(rung)->OutputColumn());
    view->comments = {"new text"};
    view->OnLButtonDblClk();
    // The same number of rows shows that the old comment was replaced and no second one inserted.
    // The "<" is added to the typed text when it is stored.
    EXPECT_EQ(unit->RungCount(), rows);
    EXPECT_EQ(unit->GetRung(rung - 1)->m_strOutputComment, "<new text");
    EXPECT_EQ(view->commentDialogs.back().text, "") << "opened from the mouse on the rung";
}

TEST_F(LadderEditingTest, ElementCommentsOfABoxOpenOnePerElementOperand)
{
    Load({"LD X000", "MOV K10 D0", "MOV D1 D2", "END"});
    const int32_t row = unit->GetFirstCellRow() + 1;
    int32_t head = -1;
    for (const auto& cell : unit->GetRung(row)->m_cells)
        if (cell.m_nKind == kCellBoxHead)
            head = cell.m_nColumn;
    ASSERT_GE(head, 0);
    view->OnCommentTool(kToolElementComment);
    EXPECT_EQ(unit->m_bShowElementComments, 1);
    Click(row, head);
    // One answer for each dialog, in operand order: "source" goes to D1 and "target" to D2. Both
    // are used up here, so the dialog opened for D0 further down finds an empty script and is
    // cancelled.
    view->comments = {"source", "target"};
    view->OnLButtonDblClk();
    ASSERT_EQ(view->commentDialogs.size(), 2u);
    EXPECT_EQ(frame.m_pDoc->GetCommentStore()->GetComment("D1"), "source");
    EXPECT_EQ(frame.m_pDoc->GetCommentStore()->GetComment("D2"), "target");
    EXPECT_EQ(frame.m_bModified, 1);

    // K10 opens nothing.
    const int32_t first = unit->GetFirstCellRow();
    for (const auto& cell : unit->GetRung(first)->m_cells)
        if (cell.m_nKind == kCellBoxHead)
            head = cell.m_nColumn;
    Click(first, head);
    view->OnLButtonDblClk();
    EXPECT_EQ(view->commentDialogs.size(), 3u);
    EXPECT_EQ(view->commentDialogs.back().element, "D0");

    // Choosing the tool a second time switches the display of element comments off again and drops
    // the tool.
    view->OnCommentTool(kToolElementComment);
    EXPECT_EQ(unit->m_bShowElementComments, 0);
    EXPECT_EQ(view->m_nTool, 0);
}

TEST_F(LadderEditingTest, TypedLettersOpenTheLineCommentDialog)
{
    Load({"*note", "LD X000", "OUT Y000", "END"});
    unit->m_bShowLineComments = 1;
    Cursor(0, -2);
    view->comments = {"changed"};
    Key(LadderKey::Letter, false, false, 'C');
    EXPECT_EQ(view->commentDialogs.back().text, "C");
    // The marker and a blank are put in front when the text is stored and taken off when Enter
    // opens it again. A typed letter replaces the old text in the dialog, while Enter offers it
    // for editing.
    EXPECT_EQ(unit->GetRung(0)->m_strLineComment, "* changed");
    Key(LadderKey::Enter);
    EXPECT_EQ(view->commentDialogs.back().text, "changed");
}

// --- Enabling ---------------------------------------------------------------------------------------

TEST_F(LadderEditingTest, CommandRulesFollowLockSimulationSyncAndTool)
{
    Load(kTwoRungs);
    struct State {
        int32_t editable;
        int32_t simulating;
        int32_t sync;
        int32_t tool;
    };
    struct Rule {
        int32_t command;
        std::vector<bool> enabled;  // one per state below
    };
    // The fields are editable, simulating, sync update and tool. Each rule has one value per state
    // in this order: copy, for example, is on at first, off when locked or simulating, and on
    // again during a sync update.
    const std::vector<State> states = {{1, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 1}};
    const Rule rules[] = {
        {32841, {true, true, false, true}},   // a tool: not while simulating
        {32746, {true, false, false, true}},  // the element-comment tool: editable too
        {57634, {true, false, false, true}},  // copy
        {32769, {true, false, false, false}}, // delete row: not in sync update
        {32866, {true, false, true, true}},   // delete row by its key
        {32874, {true, true, true, true}},
    };
    for (std::size_t s = 0; s < states.size(); ++s) {
        frame.m_bEditEnabled = states[s].editable;
        frame.m_bSimulating = states[s].simulating;
        frame.m_pDoc->m_bSyncUpdate = states[s].sync;
        view->SetTool(states[s].tool);
        for (const Rule& rule : rules) {
            EXPECT_EQ(view->IsCommandEnabled(rule.command), rule.enabled[s]) << rule.command << " in state " << s;
        }
        // The checked mark follows the tool alone, whatever the lock or the simulation says: 32841
        // is checked in the last state, where tool 1 is set, and 32874 in the three states without
        // a tool.
        EXPECT_EQ(view->IsCommandChecked(32841), states[s].tool == 1);
        EXPECT_EQ(view->IsCommandChecked(32874), states[s].tool == 0);
    }
    frame.m_bEditEnabled = 1;
    frame.m_bSimulating = 0;
    frame.m_pDoc->m_bSyncUpdate = 0;
}

TEST_F(LadderEditingTest, CtrlTabSelectsTheNextProgramWrappingToTheFirst)
{
    frame.m_pDoc->InsertProgramAt(1, "second", kProgramLadder);
    // With the inserted program there are two, so index 1 is the last and the next one must be
    // index 0. The second call shows that stepping works without the wrap too.
    frame.m_pDoc->RenumberPrograms();
    frame.SelectProgram(1);
    ASSERT_EQ(frame.m_nCurProgram, 1);
    view->OnNextProgram();
    EXPECT_EQ(frame.m_nCurProgram, 0);
    view->OnNextProgram();
    EXPECT_EQ(frame.m_nCurProgram, 1);
}

} // namespace
