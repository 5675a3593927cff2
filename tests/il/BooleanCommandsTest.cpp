#include "IlViewKit.h"
#include "tests/support/RecordingFrame.h"

namespace iltest {
namespace {

using Texts = std::vector<std::string>;

constexpr int32_t kRuledCommands[] = {kCmdEditInsertLine, kCmdEditDeleteLine, kCmdEditLineComment,
                                      kCmdEditOutputComment, kCmdEditElementComment, kCmdEditCut,
                                      kCmdEditCopy, kCmdEditPaste, kCmdEditUndo, kCmdEditRedo,
                                      kCmdIlShowComments, kCmdShowAllComments};

TEST_F(IlViewTest, LockedUnitTakesOnlyTheListFind)
{
    LoadStatements({"LD X000"});
    Select(0);
    view->OnDeleteLines();  // an undo step to offer
    unit->m_nPasswordState = 1;
    view->ReloadProgram();
    clipboard.content = "LD X0";
    Key(IlKey::Delete);
    Key(IlKey::Enter);
    Key(IlKey::Letter, true, 'Z');
    Key(IlKey::Letter, true, 'V');
    view->OnLButtonDblClk();
    EXPECT_TRUE(unit->m_lines.empty());
    EXPECT_TRUE(view->shown.empty());
    for (int32_t command : kRuledCommands)
        EXPECT_FALSE(view->IsCommandEnabled(command)) << command;
    Select(0);
    Key(IlKey::Letter, true, 'F');
    EXPECT_EQ(view->listFinds, Texts{""});
}

TEST_F(IlViewTest, MonitoringLeavesUndoAndTheCommentDisplay)
{
    LoadStatements({"LD X000"});
    Select(0);
    view->OnDeleteLines();
    clipboard.content = "LD X0";
    frame.m_bMonitoring = 1;
    EXPECT_TRUE(view->IsCommandEnabled(kCmdEditUndo));
    EXPECT_TRUE(view->IsCommandEnabled(kCmdIlShowComments));
    EXPECT_FALSE(view->IsCommandEnabled(kCmdEditPaste));
    EXPECT_FALSE(view->IsCommandEnabled(kCmdEditInsertLine));
    EXPECT_FALSE(view->BuildContextMenu().editing);
    Key(IlKey::Letter, true, 'Z');
    EXPECT_TRUE(unit->m_lines.empty()) << "keys do not edit while monitoring";
    frame.m_bMonitoring = 0;
}

TEST_F(IlViewTest, TheCommandsThatChangeNothingStayWhileMonitoringOrSimulating)
{
    constexpr int32_t kReading[] = {kCmdIlGoTo, kCmdIlListFind, kCmdIlInstructionHelp, kCmdIlCheck};
    LoadStatements({"LD X000"});
    for (int32_t* mode : {&frame.m_bMonitoring, &frame.m_bSimulating}) {
        *mode = 1;
        for (int32_t command : kReading)
            EXPECT_TRUE(view->IsCommandEnabled(command)) << command;
        EXPECT_FALSE(view->IsCommandEnabled(kCmdEditInsertLine));
        *mode = 0;
    }
    // A locked unit shows nothing of its own to check or to go to.
    unit->m_nPasswordState = 1;
    view->ReloadProgram();
    for (int32_t command : kReading)
        EXPECT_FALSE(view->IsCommandEnabled(command)) << command;
}

TEST_F(IlViewTest, EnablingFollowsTheStacksAndTheClipboard)
{
    LoadStatements({"LD X000"});
    EXPECT_FALSE(view->IsCommandEnabled(kCmdEditUndo));
    EXPECT_FALSE(view->IsCommandEnabled(kCmdEditRedo));
    EXPECT_FALSE(view->IsCommandEnabled(kCmdEditPaste));
    clipboard.content = "OUT Y0";
    EXPECT_TRUE(view->IsCommandEnabled(kCmdEditPaste));
    EXPECT_TRUE(view->BuildContextMenu().paste);
    EXPECT_TRUE(view->IsCommandEnabled(kCmdEditCopy));
    EXPECT_TRUE(view->IsCommandChecked(kCmdIlShowComments));
    Select(0);
    Key(IlKey::Letter, true, 'C');
    EXPECT_EQ(clipboard.content, "LD X000\r\n");
    Key(IlKey::Letter, true, 'A');
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{0});
    Key(IlKey::Letter, true, 'N');
    EXPECT_EQ(view->posted, std::vector<int32_t>{kCmdNewProject});
}

// Ctrl+Home and Ctrl+End take the selection with them, so a statement
// typed next goes where the user now stands; a row chosen and then
// scrolled out of sight is shown again before an entry replaces it.
TEST_F(IlViewTest, AnEntryActsOnTheRowShownSelected)
{
    std::vector<std::string> statements;
    for (int m = 0; m < 30; ++m)
        statements.push_back("LD M" + std::to_string(m));
    LoadStatements(statements);
    view->SetPageRows(10);
    const int32_t end = view->RowCount() - 1;
    Select(2);
    Key(IlKey::End, true);
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{end});
    EXPECT_EQ(view->TopRow(), end - 9);
    EXPECT_EQ(unit->m_nCurLine, end);
    view->entries.push_back("OUT Y005");
    Key(IlKey::Letter, false, 'o');
    EXPECT_EQ(view->shownWith.back(), std::make_pair(end, end - 9));
    ASSERT_EQ(unit->m_lines.size(), 31u);
    EXPECT_EQ(unit->m_lines[2].text, "LD M2");
    EXPECT_EQ(unit->m_lines.back().text, "OUT Y005");

    Key(IlKey::Home, true);
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{0});
    EXPECT_EQ(view->TopRow(), 0);
    // Moving changes nothing, so it works while monitoring too.
    frame.m_bMonitoring = 1;
    Key(IlKey::End, true);
    EXPECT_EQ(view->SelectedRows(), std::vector<int32_t>{view->RowCount() - 1});
    frame.m_bMonitoring = 0;

    Select(2);
    view->SetTopRow(20);  // the list scrolled by the wheel or the bar
    view->entries.push_back("LD X007");
    Key(IlKey::Enter);
    EXPECT_EQ(view->shown.back(), "LD M2");
    EXPECT_EQ(view->shownWith.back(), std::make_pair(2, 2));
    EXPECT_EQ(unit->m_lines[2].text, "LD X007");
}

TEST_F(IlViewTest, InsertKeyShowsTheModeInTheStatusBar)
{
    class StatusFrame : public RecordingFrameCore {
    public:
        void SetStatusText(int32_t pane, const std::string& text) override { panes[pane] = text; }
        std::map<int32_t, std::string> panes;
    };
    StatusFrame status;
    status.AttachNewDocument(std::make_unique<CQY700Doc>(&status), kProgramIl);
    ScriptedView other(status);
    EXPECT_EQ(Utf8(status.panes[6]), "改写");
    other.OnKeyDown({IlKey::Insert});
    EXPECT_EQ(Utf8(status.panes[6]), "插入");
    other.OnKeyDown({IlKey::Insert});
    EXPECT_EQ(Utf8(status.panes[6]), "改写");
    SetMainFrameState(&frame);
}

TEST_F(IlViewTest, NextProgramWraps)
{
    frame.m_pDoc->InsertProgramAt(1, "second", kProgramIl);
    frame.m_pDoc->RenumberPrograms();
    LoadStatements({"LD X000"});
    ASSERT_EQ(frame.m_pDoc->m_programs.size(), 2u);
    frame.m_nCurProgram = 1;
    frame.m_pDoc->SelectProgram(1);
    view->OnNextProgram();
    EXPECT_EQ(frame.m_nCurProgram, 0);
    view->OnNextProgram();
    EXPECT_EQ(frame.m_nCurProgram, 1);
    frame.m_nCurProgram = -1;
    view->OnNextProgram();
    EXPECT_EQ(frame.m_nCurProgram, 0);
}

TEST_F(IlViewTest, CloseIsRefusedWhileMonitoring)
{
    frame.m_bMonitoring = 1;
    EXPECT_FALSE(view->OnClose());
    EXPECT_EQ(prompts.messages, Texts{"PLC处于监控中,请先停止监控!"});
    frame.m_bMonitoring = 0;
    EXPECT_TRUE(view->OnClose());
}

TEST_F(IlViewTest, DoubleClickEditsOrSetsAnElement)
{
    Load({Instruction("LD X000"), Comment(kIlOutputComment, "<x"), Instruction("OUT T5 K10")});
    Select(0);
    view->entries.push_back(std::nullopt);
    view->OnLButtonDblClk();
    EXPECT_EQ(view->shown, Texts{"LD X000"});
    Select(1);
    view->comments.push_back(std::nullopt);
    view->OnLButtonDblClk();
    EXPECT_EQ(view->commentTexts, Texts{"x"});
    frame.m_bMonitoring = 1;
    Select(2);
    view->OnLButtonDblClk();
    EXPECT_EQ(view->elementSets, Texts{"T5"});
    frame.m_bMonitoring = 0;
}

} // namespace
} // namespace iltest
