// FBD programs in the running frame: made new, opened from the tree and
// from a saved file, compiled by F4, by compile-all and on the way to the
// instruction list, each failure said once with its block selected.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "tests/fbd/FbdTestKit.h"

#include "app/ui/EditorFrame.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "simulator/ElementAccess.h"
#include "simulator/SimRule.h"

#include <QMdiArea>
#include <QTest>

#include <fstream>
#include <iterator>

namespace {

// Follows FBD programs through the frame's commands and looks at the state these leave: the open
// editor, the current program, its type and the messages said. The failing cases start from
// AddUnsetBox, whose box cannot be compiled; a command is then run, and ExpectBoxSelected confirms
// that the selection landed on that box. The messages gather in script for the length of a test,
// so they are cleared between commands that are judged separately.
constexpr int32_t kTypeAdd = 20;
// The tests compare the whole message list with these texts, so a message said twice fails just as
// a missing one does.
constexpr char kInvalidStatement[] = "指令错误!";
constexpr char kUnconnected[] = "梯形图回路未连接!";

class FbdProgramWindowTest : public FrameTest {
protected:
    // The index counts programs of every kind, not just FBD ones: with a ladder at 1, the second
    // FBD program is Fbd(2).
    CFBDProgram& Fbd(std::size_t index)
    {
        auto* unit = dynamic_cast<CFBDProgram*>(frame->m_pDoc->m_programs.at(index).pUnit.get());
        EXPECT_NE(unit, nullptr);
        return *unit;
    }

    // A network holding one ADD box whose operands are still "??".
    static void AddUnsetBox(CFBDProgram& unit)
    {
        CFBDNetwork& network = unit.m_networks.emplace_back();
        network.AddBlock(MakeBlockByTypeId(kTypeAdd));
        // The box is put in directly and not through an editor command, so the network is marked
        // as still to be compiled by hand.
        network.m_bCompiled = 0;
    }

    // The null test comes first because activeSubWindow() can be null too; two nulls would compare
    // equal and report a window that does not exist as active.
    bool FbdWindowIsActive() const
    {
        CEditorFrame* window = frame->GetEditorFrame(kEditorFbd);
        return window != nullptr && frame->GetMdiArea()->activeSubWindow() == window;
    }

    // The unit's current position and the block's own flag are separate state, so both are
    // checked. This fits only a unit whose failing box is the first one of its first network.
    void ExpectBoxSelected(CFBDProgram& unit)
    {
        EXPECT_EQ(unit.m_nCurNetwork, 0);
        EXPECT_EQ(unit.m_nCurBlock, 0);
        EXPECT_EQ(unit.m_networks.at(0).m_blocks.at(0)->m_bSelected, 1);
    }

    void Shoot(const std::string& name)
    {
        // Lets pending layout and paint events run, so that the picture shows the window in its
        // final state.
        QApplication::processEvents();
        ASSERT_TRUE(frame->grab().save(QString::fromStdString(ShotPath(name))));
    }
};

TEST_F(FbdProgramWindowTest, NewProjectOfFbdOpensItsWindowFromTheTree)
{
    NewProject(2);
    ASSERT_EQ(frame->m_pDoc->m_programs.size(), 1u);
    EXPECT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramFbd);
    EXPECT_EQ(frame->m_pDoc->GetCurrentFbdProgram(), &Fbd(0));
    EXPECT_EQ(frame->m_nEditorKind, kEditorFbd);
    EXPECT_EQ(Fbd(0).m_strPassword, "");

    // A ladder beside it, then back through the tree.
    AppendProgram("ladder", 1);
    // A tree item carries kTreeFirstProgram plus the program's index, so the ladder just added is
    // at 1 and the FBD program at 0.
    SelectItem(kTreeFirstProgram + 1);
    frame->OnTreeSelect();
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
    SelectItem(kTreeFirstProgram);
    frame->OnTreeSelect();
    EXPECT_EQ(frame->m_nEditorKind, kEditorFbd);
    frame->show();
    EXPECT_TRUE(FbdWindowIsActive());
    Shoot("fbd-program-window.png");

    // The project's show-comments switch and a new program's flags reach
    // all three of the FBD program's comment flags.
    frame->m_pDoc->ShowComments(1);
    // With flags of 0 or 1, the sum reaches 2 only when both are set; the sum of 3 below works the
    // same way for the new program.
    EXPECT_EQ(Fbd(0).CommentFlags().bBlockComments + Fbd(0).CommentFlags().bShowNetworkComments, 2);
    AppendProgram("second", 3);
    EXPECT_EQ(Fbd(2).m_bShowComments + Fbd(2).m_bShowNetworkComments + Fbd(2).m_bBlockComments, 3);
}

TEST_F(FbdProgramWindowTest, F4OnAReopenedProgramNamesTheBoxThatFailed)
{
    NewProject(2);
    AddUnsetBox(Fbd(0));
    const std::string path = PathOf("unset.rnx");
    SaveAs(path);
    // Another project first, so the file is read anew.
    NewProject(1);
    script.openPaths.push_back(path);
    frame->OnFileOpenMenu();
    ASSERT_NE(frame->m_pDoc, nullptr);
    // Fetched again after opening, since the frame now holds a document read from the file and not
    // the one the box was added to.
    CFBDProgram& reopened = Fbd(0);
    ASSERT_EQ(reopened.m_networks.size(), 1u);
    // The unset operand has to survive saving and loading, because it is what makes the compile
    // below fail.
    EXPECT_EQ(reopened.m_networks[0].m_blocks.at(0)->GetOperand(0), "??");
    EXPECT_EQ(frame->m_nEditorKind, kEditorFbd);

    frame->show();
    // A Qt shortcut fires only in the active window and only for an enabled action, hence the wait
    // here and the command update before F4 is sent.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    frame->UpdateCommandUi();
    ASSERT_TRUE(frame->GetAction(32744)->isEnabled());
    QTest::keyClick(frame, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(script.messages, (std::vector<std::string>{kInvalidStatement}));
    ExpectBoxSelected(reopened);
    // A failed compile leaves no instructions behind, not even a partial list.
    EXPECT_TRUE(reopened.m_lines.empty());

    // Saved again unchanged, the file is the same to the byte.
    const std::string again = PathOf("again.rnx");
    // In between, the compile has failed and selected a box; neither may find its way into the
    // file.
    SaveAs(again);
    const auto bytesOf = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytesOf(again), bytesOf(path));
}

TEST_F(FbdProgramWindowTest, CompileAllShowsTheFbdProgramThatFailed)
{
    NewProject(1);
    AppendProgram("fbd", 3);
    AddUnsetBox(Fbd(1));
    // Starting on the ladder means that the move to program 1 can only come from the failed
    // compile.
    frame->SelectProgram(0);
    ASSERT_EQ(frame->m_nEditorKind, kEditorLadder);
    frame->show();

    frame->RunCommand(32735);
    EXPECT_EQ(script.messages, (std::vector<std::string>{kInvalidStatement}));
    EXPECT_EQ(frame->m_nCurProgram, 1);
    EXPECT_EQ(frame->m_nEditorKind, kEditorFbd);
    EXPECT_EQ(frame->GetProjectTree().GetItemData(frame->GetProjectTree().GetSelectedItem()), kTreeFirstProgram + 1);
    EXPECT_TRUE(FbdWindowIsActive());
    EXPECT_EQ(frame->m_pDoc->m_bAllCompiled, 0);
    ExpectBoxSelected(Fbd(1));
}

TEST_F(FbdProgramWindowTest, CompileAllStillSaysWhyALadderFailed)
{
    NewProject(1);
    AppendProgram("fbd", 3);
    // Both programs compile as they were created, so the message further down can be put down to
    // the contact added in between.
    frame->RunCommand(32735);
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(frame->m_pDoc->m_bAllCompiled, 1);

    auto& ladder = static_cast<CLadderProgram&>(*frame->m_pDoc->m_programs[0].pUnit);
    // The rung goes in ahead of the last one and the count then grows by one, so it is found at
    // RungCount() - 2. With a single rung it is inserted at 0, the count becomes 2, and the new
    // rung is again at 0.
    ladder.InsertEmptyRung(ladder.RungCount() - 1);
    CLadderCell& contact = *ladder.GetRung(ladder.RungCount() - 2)->GetCell(0);
    contact.m_nKind = kCellOpenContact;
    contact.m_strText = "X001";
    // Shows the FBD program first, so that ending in the ladder editor proves that the failure
    // switched to it.
    frame->SelectProgram(1);
    frame->RunCommand(32735);
    EXPECT_EQ(script.messages, (std::vector<std::string>{kUnconnected}));
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
}

TEST_F(FbdProgramWindowTest, ShowAsInstructionListCompilesOrSaysWhyNot)
{
    NewProject(2);
    AddUnsetBox(Fbd(0));
    frame->RunCommand(32827);
    EXPECT_EQ(script.messages, (std::vector<std::string>{kInvalidStatement}));
    EXPECT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramFbd);
    script.messages.clear();
    // A second command that needs the compiled list meets the same failure; the cleared messages
    // show that it reports it once on its own account.
    frame->RunCommand(32826);
    EXPECT_EQ(script.messages, (std::vector<std::string>{kInvalidStatement}));
    EXPECT_EQ(frame->m_nEditorKind, kEditorFbd);

    // Without the box the program is one NOP, and becomes that list.
    script.messages.clear();
    Fbd(0).m_networks.clear();
    Fbd(0).m_networks.emplace_back();
    Fbd(0).SetShowComments(1);
    frame->RunCommand(32827);
    EXPECT_TRUE(script.messages.empty());
    ASSERT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramIl);
    EXPECT_EQ(frame->m_nEditorKind, kEditorIl);
    const CPlcProgram& list = *frame->m_pDoc->m_programs[0].pUnit;
    ASSERT_EQ(list.m_lines.size(), 1u);
    EXPECT_EQ(list.m_lines[0].text, "NOP");
}

// X000 into Y000, through stand-ins of the contact and coil boxes: it
// runs in the simulator and becomes its instruction list.
TEST_F(FbdProgramWindowTest, ContactIntoCoilRunsAndShowsAsItsList)
{
    NewProject(2);
    AddTestChain(Fbd(0).m_networks.emplace_back(), {"LD X000", "OUT Y000"});
    SimRule rule;  // X000 comes on with M8000, at the first scan
    rule.elementA = "M8000";
    rule.actionElement = "X000";
    frame->m_sim.m_rules = {SimRule{}, rule};
    frame->RunCommand(32977);
    ASSERT_TRUE(frame->IsSimulating());
    const auto shown = [this](const char* element) {
        // No bit has the value -1, so an element that could not be read is not mistaken for one
        // that is off.
        int32_t value = -1;
        frame->ReadOperandValue(element, &value, kAccessBit);
        return value;
    };
    // The simulator goes on running after the command returns, so the output is waited for. X0
    // needs no wait of its own, since Y0 comes on only through it. The short names Y0 and X0 reach
    // the elements written as Y000 and X000.
    EXPECT_TRUE(WaitFor([&] { return shown("Y0") == 1; }, 10000));
    EXPECT_EQ(shown("X0"), 1);
    // The command is a toggle: the same number that started the simulation ends it.
    frame->RunCommand(32977);
    ASSERT_FALSE(frame->IsSimulating());
    frame->m_sim.m_rules.clear();

    frame->RunCommand(32827);
    EXPECT_TRUE(script.messages.empty());
    ASSERT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramIl);
    EXPECT_EQ(frame->m_nEditorKind, kEditorIl);
    std::vector<std::string> texts;
    for (const IlLine& line : frame->m_pDoc->m_programs[0].pUnit->m_lines)
        texts.push_back(line.text);
    // A NOP closes the list after the chain's own lines, just as the empty network above gave a
    // NOP and nothing else.
    EXPECT_EQ(texts, (std::vector<std::string>{"LD X000", "OUT Y000", "NOP"}));
    frame->m_bModified = 0;
}

} // namespace
