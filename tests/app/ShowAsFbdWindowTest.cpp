// The View menu's "show as FBD" on the running frame: an instruction list
// and a ladder become FBD programs shown in their window, and a program
// the conversion refuses stays as it was.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "app/ui/EditorFrame.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"

#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QScrollBar>
#include <QMenuBar>
#include <QTest>

namespace {

// Command ids. kShowAsFbd serves both to find the entry in the opened menu and to run the command
// directly through RunCommand.
constexpr int kShowAsFbd = 33000;
constexpr int kShowAsLadder = 32826;

// The helpers return void because gtest's ASSERT macros need that. A failed ASSERT ends only the
// helper, and the test body goes on after the call.
class ShowAsFbdWindowTest : public FrameTest {
protected:
    // The current IL program holding the statements, shown in its window.
    void ShowList(const std::vector<std::string>& statements)
    {
        // The current program must be an instruction list, so NewProject comes before this call.
        CBooleanProgram* unit = frame->m_pDoc->GetCurrentIlProgram();
        ASSERT_NE(unit, nullptr);
        // Old lines are dropped first, so a second call replaces the program instead of adding to
        // it.
        unit->m_lines.clear();
        for (const std::string& statement : statements) {
            // Each line carries the step count the parser works out for its statement.
            unit->AppendLine(kIlInstruction, CBooleanParser::GetInstance()->GetStepCount(statement), statement);
        }
        auto* editor = qobject_cast<CBooleanFrame*>(frame->GetEditorFrame(kEditorIl));
        ASSERT_NE(editor, nullptr);
        // The lines were changed in the program itself, so the view has to be told to read them
        // again.
        editor->GetView()->ReloadProgram();
    }

    // The View menu opened by its key and the item clicked, as a user does.
    void ClickShowAsFbd()
    {
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        // Brings the enabled states up to date for the program now shown; the isEnabled check
        // below relies on it.
        frame->UpdateCommandUi();
        QTest::keyClick(frame, Qt::Key_V, Qt::AltModifier);
        // With no popup open this is null, and the cast passes the null on to the ASSERT.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* item = MenuEntry(menu, kShowAsFbd);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        // actionGeometry is in the menu's own coordinates, which is what mouseClick expects for
        // that widget.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QApplication::processEvents();
    }

    CFBDProgram* CurrentFbd() const { return frame->m_pDoc->GetCurrentFbdProgram(); }
};

TEST_F(ShowAsFbdWindowTest, ListBecomesAnFbdProgramInItsWindow)
{
    NewProject(0);
    // Password fields are set on the list so the checks below can show that they reach the FBD
    // program unchanged.
    frame->m_pDoc->m_programs[0].pUnit->m_strPassword = "00001a2b";
    frame->m_pDoc->m_programs[0].pUnit->m_bHasPassword = 1;
    frame->m_pDoc->m_programs[0].pUnit->m_nPasswordState = 2;
    ShowList({"LD X000", "OUT Y000"});
    ClickShowAsFbd();

    const ProgramEntry& entry = frame->m_pDoc->m_programs[0];
    ASSERT_EQ(entry.nType, kProgramFbd);
    CFBDProgram* fbd = CurrentFbd();
    ASSERT_NE(fbd, nullptr);
    EXPECT_EQ(fbd->m_strPassword, "00001a2b");
    EXPECT_EQ(fbd->m_bHasPassword, 1);
    EXPECT_EQ(fbd->m_nPasswordState, 2);
    ASSERT_EQ(fbd->m_networks.size(), 1u);
    EXPECT_EQ(fbd->m_networks[0].m_blocks.size(), 2u);
    // X000 stands once in the list, in LD X000, so its usage count is 1.
    EXPECT_EQ(fbd->GetElementUsage(kUsageX, 0), 1);
    EXPECT_EQ(frame->m_nEditorKind, kEditorFbd);
    EXPECT_EQ(frame->m_nCurProgram, 0);
    EXPECT_EQ(frame->GetProjectTree().GetItemData(frame->GetProjectTree().GetSelectedItem()), kTreeFirstProgram);
    CEditorFrame* window = frame->GetEditorFrame(kEditorFbd);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(frame->GetMdiArea()->activeSubWindow(), window);
    // The list's window is gone: the FBD window takes its place instead of opening beside it.
    EXPECT_EQ(frame->GetEditorFrame(kEditorIl), nullptr);
    ASSERT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("show-as-fbd.png"))));
    // The program is FBD now, so after a refresh the command is disabled.
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->GetAction(kShowAsFbd)->isEnabled());
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(ShowAsFbdWindowTest, LadderBecomesAnFbdProgramToo)
{
    NewProject(0);
    ShowList({"LD X000", "OR X001", "ANI X002", "OUT Y000", "END"});
    frame->RunCommand(kShowAsLadder);
    // Makes sure the next command really starts from a ladder and not from the list.
    ASSERT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramLadder);
    frame->RunCommand(kShowAsFbd);
    ASSERT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramFbd);
    EXPECT_EQ(frame->m_nEditorKind, kEditorFbd);
    CFBDProgram* fbd = CurrentFbd();
    ASSERT_NE(fbd, nullptr);
    // The contacts' gates and END's own network.
    ASSERT_EQ(fbd->m_networks.size(), 2u);
    EXPECT_EQ(fbd->m_networks[1].m_blocks.front()->m_strName, "END");
    EXPECT_TRUE(script.messages.empty());
}

// The control boxes of a converted program, comments shown as the list showed them.
TEST_F(ShowAsFbdWindowTest, ControlBoxesShowWithTheirComments)
{
    NewProject(0);
    frame->m_pDoc->GetCurrentIlProgram()->m_bShowComments = 1;
    ShowList({"LD X000", "OUT T0 K50", "NOP", "LD T0", "INV", "SET M0", "RST M1", "NOP", "LD X001",
              "MC N0 M100", "NOP", "LD X002", "PLS M2", "NOP", "MCR N0", "NOP", "FOR K10", "NOP", "NEXT", "END"});
    CBooleanProgram* list = frame->m_pDoc->GetCurrentIlProgram();
    // ShowList makes only instruction lines, so comment lines are inserted by hand. This one goes
    // to index 0 and moves the rest down by one.
    list->m_lines.insert(list->m_lines.begin(), IlLine{kIlCommentSteps, kIlLineComment, "*\xC6\xF4\xB6\xAF", 0});
    // After the first insert, LD X000 is at 1 and OUT T0 K50 at 2, so index 3 puts this comment
    // right behind the timer output.
    list->m_lines.insert(list->m_lines.begin() + 3, IlLine{kIlCommentSteps, kIlOutputComment, "<delay", 0});
    // Texts are copied before the command runs, because the conversion puts another program in the
    // entry and list is not used after it.
    std::vector<std::string> expected;
    for (const IlLine& line : list->m_lines) {
        expected.push_back(line.text);
    }
    frame->show();
    frame->RunCommand(kShowAsFbd);
    // gtest evaluates the streamed front() only when the check fails, so it is not called on an
    // empty vector.
    ASSERT_TRUE(script.messages.empty()) << script.messages.front();
    CFBDProgram* fbd = CurrentFbd();
    ASSERT_NE(fbd, nullptr);
    EXPECT_EQ(fbd->m_bShowComments, 1);
    EXPECT_EQ(fbd->m_bBlockComments, 1);
    EXPECT_EQ(fbd->m_bShowNetworkComments, 1);
    // The six NOPs part the list into seven groups, and the last one, NEXT and END, gives two
    // networks: eight in all.
    EXPECT_EQ(fbd->m_networks.size(), 8u);
    // Only the line comment counts here; the output comment behind OUT T0 K50 is not in this list.
    EXPECT_EQ(fbd->m_networks[0].m_comments.size(), 1u);
    QApplication::processEvents();
    ASSERT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("show-as-fbd-control-boxes.png"))));
    auto* view = qobject_cast<QAbstractScrollArea*>(frame->GetEditorFrame(kEditorFbd)->widget());
    ASSERT_NE(view, nullptr);
    // Scrolls to the bottom so that the second picture shows the last networks.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("show-as-fbd-control-boxes-end.png"))));
    // Compiled again, the program is its list.
    ASSERT_EQ(fbd->Compile(), 1) << fbd->m_strMessage;
    std::vector<std::string> texts;
    for (const IlLine& line : fbd->m_lines) {
        texts.push_back(line.text);
    }
    // All 22 texts must match in order, NOPs and both comments included. Line kinds and step
    // counts are not compared.
    EXPECT_EQ(texts, expected);
}

TEST_F(ShowAsFbdWindowTest, RefusedProgramsStayAsTheyWere)
{
    NewProject(0);
    // Contact structures the checker blocks, then an operand word longer
    // than a block keeps, which the converter refuses.
    for (const std::vector<std::string>& list :
         {std::vector<std::string>{"OUT Y000", "END"}, std::vector<std::string>{"LD X000", "MPP", "OUT Y000", "END"},
          std::vector<std::string>{"LD X000", "DEMOV E1.2345678901234 D0", "END"}}) {
        // A refused program is still a list, which is why the next round can fill the same one
        // again.
        ShowList(list);
        // Holding the shared pointer keeps the unit alive, so the equality below proves it is the
        // same object and not a new one at a reused address.
        const std::shared_ptr<CPlcProgram> before = frame->m_pDoc->m_programs[0].pUnit;
        // Each round must see only its own message, exactly one.
        script.messages.clear();
        frame->RunCommand(kShowAsFbd);
        EXPECT_EQ(script.messages, (std::vector<std::string>{"出错!"})) << list.front();
        EXPECT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramIl);
        EXPECT_EQ(frame->m_pDoc->m_programs[0].pUnit, before);
        EXPECT_EQ(frame->m_nEditorKind, kEditorIl);
        EXPECT_EQ(frame->m_pDoc->m_programs[0].pUnit->m_lines.size(), list.size());
    }
}

} // namespace
