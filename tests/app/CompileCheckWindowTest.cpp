// Compile-all, the error check and the memory program through the running
// frame: what failed is said once and shown in its editor, the error list
// lists every finding and goes to the chosen one's line.

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "il/ui/ErrorListDlg.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderView.h"
#include "program/BooleanParser.h"

#include <QTest>
#include <QTreeWidget>

namespace {

// Shared by the compile-all and memory program tests, which expect the same message for the same
// broken rung.
constexpr char kUnconnected[] = "梯形图回路未连接!";

class CompileCheckWindowTest : public FrameTest {
protected:
    // Looks the unit up afresh on each call, and at() throws on a bad index instead of reading
    // past the end.
    CPlcProgram& Unit(std::size_t index) { return *frame->m_pDoc->m_programs.at(index).pUnit; }

    // Replaces the whole program. Each line's step count comes from the parser, so statements must
    // be spelled the way it reads them.
    static void SetLines(CPlcProgram& unit, const std::vector<std::string>& statements)
    {
        unit.m_lines.clear();
        for (const std::string& statement : statements) {
            unit.AppendLine(kIlInstruction, CBooleanParser::GetInstance()->GetStepCount(statement), statement);
        }
    }

    // An instruction list first, then a ladder whose new rung is a lone
    // contact; the instruction list is current.
    CLadderProgram& ListAndBrokenLadder()
    {
        NewProject(0);
        SetLines(Unit(0), {"LD X000", "OUT Y000"});
        AppendProgram("ladder", 1);
        auto& ladder = static_cast<CLadderProgram&>(Unit(1));
        // The new rung goes in ahead of the last one, which stays last. With one rung before, it
        // is inserted at 0, the count becomes 2, and RungCount() - 2 finds it at 0 again.
        ladder.InsertEmptyRung(ladder.RungCount() - 1);
        CLadderCell& contact = *ladder.GetRung(ladder.RungCount() - 2)->GetCell(0);
        contact.m_nKind = kCellOpenContact;
        contact.m_strText = "X001";
        // Leaves the broken ladder off screen, so a test can tell whether a command switched to it
        // by itself.
        frame->SelectProgram(0);
        return ladder;
    }

    // Both views are looked up on each call because the frame changes editors during a test;
    // callers check for null before use.
    CLadderView* LadderView() const { return CLadderFrame::ViewOf(*frame); }
    CBooleanView* ListView() const { return CBooleanFrame::ViewOf(*frame); }

    // Pending events run first so that queued updates are in the picture. A failed save ends only
    // this helper, and the calling test goes on.
    void Shoot(QWidget* widget, const std::string& name)
    {
        QApplication::processEvents();
        ASSERT_TRUE(widget->grab().save(QString::fromStdString(ShotPath(name))));
    }
};

TEST_F(CompileCheckWindowTest, CompileAllSaysOnceWhyALadderFailedAndShowsItsCell)
{
    CLadderProgram& ladder = ListAndBrokenLadder();
    ASSERT_EQ(frame->m_nEditorKind, kEditorIl);
    frame->RunCommand(32735);
    // Comparing the whole vector catches a repeated message as well as a wrong one.
    EXPECT_EQ(script.messages, (std::vector<std::string>{kUnconnected}));
    // The frame and the document each keep a current program index, and both must have moved to
    // the ladder.
    EXPECT_EQ(frame->m_nCurProgram, 1);
    EXPECT_EQ(frame->m_pDoc->m_nCurProgram, 1);
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
    EXPECT_EQ(frame->m_pDoc->m_bAllCompiled, 0);
    ASSERT_NE(LadderView(), nullptr);
    EXPECT_EQ(LadderView()->GetProgram(), &ladder);
    // Painted, the cursor stands on the cell the compile stopped at: the
    // gap after the contact.
    Shoot(frame, "compile-all-ladder.png");
    // Read only after the picture, since the view has to be painted first: by then the mark is
    // cleared and the cursor has taken over the error position.
    EXPECT_EQ(ladder.m_bErrorMarked, 0);
    EXPECT_EQ(std::make_pair(ladder.m_nCursorRow, ladder.m_nCursorColumn),
              std::make_pair(ladder.m_nErrorRow, ladder.m_nErrorColumn));
    EXPECT_EQ(ladder.m_nCursorRow, ladder.RungCount() - 2);
    // The contact fills column 0, so the first open cell is column 1.
    EXPECT_EQ(ladder.m_nCursorColumn, 1);
}

TEST_F(CompileCheckWindowTest, CompileAndCompileAllPutThePlacingToolBack)
{
    NewProject(1);
    frame->show();
    ASSERT_NE(LadderView(), nullptr);
    // Run before each compile, because the one before has put the tool back to 0; without a fresh
    // tool the second half would pass without testing anything.
    const auto placeAContact = [this] {
        frame->RunCommand(32841);
        ASSERT_NE(LadderView()->m_nTool, 0);
    };
    placeAContact();
    frame->RunCommand(32735);
    EXPECT_EQ(LadderView()->m_nTool, 0);
    EXPECT_TRUE(frame->GetAction(32874)->isChecked());

    // F4 pressed on the window.
    placeAContact();
    // A key press reaches the window's shortcuts only while the window is active, so the test
    // waits for that before sending F4.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_F4);
    QApplication::processEvents();
    // Brings the actions' check marks up to date before they are read.
    frame->UpdateCommandUi();
    EXPECT_EQ(LadderView()->m_nTool, 0);
    EXPECT_TRUE(frame->GetAction(32874)->isChecked());
    // This flag is global and outlives the frame, so a value left set would carry over into later
    // tests.
    EXPECT_EQ(g_bResetLadderTool, 0);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(CompileCheckWindowTest, ASuccessfulCompileAllDropsTheLadderSelection)
{
    NewProject(1);
    frame->show();
    ASSERT_NE(LadderView(), nullptr);
    // One rung: X001 drawn across to the coil Y001.
    auto& ladder = static_cast<CLadderProgram&>(Unit(0));
    ladder.InsertEmptyRung(ladder.RungCount() - 1);
    CLadderRung& rung = *ladder.GetRung(ladder.RungCount() - 2);
    rung.GetCell(0)->m_nKind = kCellOpenContact;
    rung.GetCell(0)->m_strText = "X001";
    // m_nLastColumn is an index, not a count: the contact takes column 0, the coil the last
    // column, and lines fill all between. A column left empty would break the connection.
    for (int32_t column = 1; column < ladder.m_nLastColumn; ++column) {
        rung.GetCell(column)->m_nKind = kCellLine;
    }
    rung.GetCell(ladder.m_nLastColumn)->m_nKind = kCellCoil;
    rung.GetCell(ladder.m_nLastColumn)->m_strText = "Y001";
    LadderView()->OnSelectAll();
    // Makes sure there is a selection to lose; otherwise the final check would prove nothing.
    ASSERT_TRUE(LadderView()->m_bHasSelection);
    frame->RunCommand(32735);
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(frame->m_pDoc->m_bAllCompiled, 1);
    EXPECT_FALSE(LadderView()->m_bHasSelection);
}

TEST_F(CompileCheckWindowTest, TheErrorListShowsEveryFindingAndGoesToTheChosenLine)
{
    NewProject(0);
    // Two findings are planted: MPS has no MPP to match it, and Y000 is driven here and again in
    // the second program. Y002 is driven once and must not be listed.
    SetLines(Unit(0), {"LD X001", "MPS", "OUT Y002", "LD X000", "OUT Y000"});
    // The second program drives Y000 too; as ladder its line is a cell.
    AppendProgram("second", 2);
    SetLines(Unit(1), {"LD X003", "OUT Y000", "END"});
    frame->RunCommand(32814);
    // The cast to CLadderProgram at the end relies on this type.
    ASSERT_EQ(frame->m_pDoc->m_programs[1].nType, kProgramLadder);
    // Starts from the first program, so that choosing the second finding has to change both
    // program and editor.
    frame->SelectProgram(0);

    ModalAnswers modals;
    QStringList rows;
    std::string firstLine;
    // No cell has these coordinates, so if no ladder view appears the checks below fail.
    std::pair<int32_t, int32_t> secondCell{-1, -1};
    bool closed = false;
    // Registered before the command runs, because RunCommand does not return until the modal
    // dialog is closed. The results go into locals declared outside, which outlive the handler.
    modals.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CErrorListDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        QTreeWidget* list = dialog->List();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            rows << list->topLevelItem(row)->text(0);
        }
        // visualItemRect answers in viewport coordinates, so the click must go to the viewport and
        // not to the list itself.
        const auto choose = [list](int row) {
            const QRect place = list->visualItemRect(list->topLevelItem(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        };
        dialog->resize(360, 200);
        Shoot(dialog, "error-list.png");
        choose(0);
        if (CBooleanView* view = ListView(); view != nullptr && view->FirstSelectedRow() >= 0) {
            // The text is copied now, since choosing the next finding replaces this editor.
            firstLine = view->CellText(view->FirstSelectedRow(), 1);
        }
        choose(1);
        if (CLadderView* view = LadderView(); view != nullptr) {
            const CLadderProgram* unit = view->GetProgram();
            secondCell = {unit->m_nCursorRow, unit->m_nCursorColumn};
        }
        Shoot(frame, "error-list-second-finding.png");
        dialog->reject();
        closed = true;
    });
    frame->RunCommand(32903);
    // An assertion failing inside the handler leaves only the handler; this flag, set on its last
    // line, shows that it ran through.
    ASSERT_TRUE(closed);
    ASSERT_TRUE(modals.Done());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("MPS/MRD/MPP指令使用错误!"), QStringLiteral("双线圈输出!")}));
    EXPECT_EQ(firstLine, "MPS");
    // The coil of the second program's only rung.
    const auto& ladder = static_cast<const CLadderProgram&>(Unit(1));
    EXPECT_EQ(frame->m_nCurProgram, 1);
    EXPECT_EQ(secondCell.first, 0);
    EXPECT_EQ(secondCell.second, ladder.m_nLastColumn);
    EXPECT_TRUE(script.messages.empty());

    // Without findings the check says so.
    SetLines(Unit(0), {"LD X001", "OUT Y002"});
    frame->SelectProgram(0);
    frame->RunCommand(32903);
    EXPECT_EQ(script.messages, (std::vector<std::string>{"未发现错误!"}));
}

TEST_F(CompileCheckWindowTest, TheMemoryProgramSaysWhyItDoesNotOpen)
{
    ListAndBrokenLadder();
    ModalAnswers modals;
    frame->RunCommand(32819);
    EXPECT_EQ(script.messages, (std::vector<std::string>{kUnconnected}));
    // The list was current before, so the failed command must also have brought up the ladder.
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
    // No answer was prepared for a dialog, and none may be left open after the message.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
