// The ladder window in the running frame: it opens on a ladder program,
// closing it keeps the project, and the editor comes back with the unit.

#include "FrameFixture.h"

#include "ladder/LadderGeometry.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"

#include <QCoreApplication>

#include <filesystem>

namespace {

// Checks the ladder window's dealings with the frame: closing and reopening it, undo across a
// change of program, and the state of the tool and zoom commands. The tests act through commands
// or view calls and then look at the frame's actions, whose enabled and ticked states are current
// only after UpdateCommandUi. The zoom is a global value, so its test sets it at the start and
// puts it back at the end.
class LadderWindowTest : public FrameTest {};

TEST_F(LadderWindowTest, ClosingTheLadderWindowKeepsTheProjectOpen)
{
    NewProject(1);
    auto* ladder = qobject_cast<CLadderFrame*>(frame->GetEditorFrame(kEditorLadder));
    ASSERT_NE(ladder, nullptr);
    CLadderProgram* unit = frame->m_pDoc->GetCurrentLadderProgram();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(frame->m_pActiveLadderLists, ladder);

    ladder->close();
    // Qt holds a deferred delete until control returns to an event loop, which doesn't happen
    // inside the test, so it is sent by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->GetEditorFrame(kEditorLadder), nullptr);
    ASSERT_NE(frame->m_pDoc, nullptr);
    EXPECT_EQ(frame->m_pActiveLadderLists, nullptr);

    // Selecting the program that is already current brings the closed editor back, on the same
    // unit as before.
    frame->SelectProgram(frame->m_nCurProgram);
    CLadderView* view = CLadderFrame::ViewOf(*frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetProgram(), unit);
}

TEST_F(LadderWindowTest, SwitchingProgramsDropsTheUndoSteps)
{
    NewProject(1);
    AppendProgram("second", 1);
    frame->SelectProgram(0);
    CLadderView* view = CLadderFrame::ViewOf(*frame);
    ASSERT_NE(view, nullptr);
    view->OnInsertRow();
    view->OnInsertRow();
    // Two inserted rows give two undo steps; taking one back leaves one step on each list.
    view->OnEditUndo();
    ASSERT_EQ(view->UndoFiles().size(), 1u);
    ASSERT_EQ(view->RedoFiles().size(), 1u);
    // Copies the paths, as the lists are emptied by the change of program and the files must still
    // be looked up afterwards.
    const std::vector<std::string> files = {view->UndoFiles().front(), view->RedoFiles().front()};
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(57643)->isEnabled());
    frame->SelectProgram(1);
    frame->SelectProgram(0);
    EXPECT_TRUE(view->UndoFiles().empty());
    EXPECT_TRUE(view->RedoFiles().empty());
    for (const std::string& path : files)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->GetAction(57643)->isEnabled());
    EXPECT_FALSE(frame->GetAction(32796)->isEnabled());
}

TEST_F(LadderWindowTest, ToolCommandsAreTickedWhileChosen)
{
    NewProject(1);
    frame->RunCommand(32841);
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(32841)->isChecked());
    EXPECT_FALSE(frame->GetAction(32874)->isChecked());
    frame->RunCommand(32874);
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->GetAction(32841)->isChecked());
    EXPECT_TRUE(frame->GetAction(32874)->isChecked());
}

TEST_F(LadderWindowTest, ZoomCommandsStepTheLadderAndStopAtTheirEnds)
{
    NewProject(1);
    g_fLadderZoom = 1.0f;
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->GetAction(32980)->isEnabled());
    for (int i = 0; i < 3; ++i) {
        frame->RunCommand(32981);
    }
    frame->UpdateCommandUi();
    // Three float steps of 0.1 down from 1 end just below 0.7, so the exact comparison needs this
    // value and 0.7f would fail.
    EXPECT_EQ(g_fLadderZoom, 0.69999993f);
    EXPECT_FALSE(frame->GetAction(32981)->isEnabled());
    EXPECT_TRUE(frame->GetAction(32980)->isEnabled());
    EXPECT_EQ(CLadderFrame::ViewOf(*frame)->m_nCellWidth, 51);
    g_fLadderZoom = 1.0f;
}

} // namespace
