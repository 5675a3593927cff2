// Keys pressed back to back in the four editors, as a fast typist presses
// them: the second key right after the edit of the first, with nothing
// refreshing the commands' states in between, does what its menu command
// does after the same edit.

#include "FrameFixture.h"
#include "ModalAnswers.h"

#include "../ladder/IlToLadderTestKit.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdView.h"
#include "il/ui/BooleanFrame.h"
#include "il/ui/BooleanView.h"
#include "il/ui/IlInstrDlg.h"
#include "ladder/ui/LadderFrame.h"
#include "ladder/ui/LadderInputDlg.h"
#include "ladder/ui/LadderView.h"
#include "program/BooleanProgram.h"
#include "sfc/SfcChart.h"
#include "sfc/SfcProgram.h"
#include "sfc/ui/QYPlcView.h"
#include "sfc/ui/SFCFrame.h"
#include "sfc/ui/SfcSymbolDlg.h"

#include <QComboBox>
#include <QTest>

#include <functional>

namespace {

using Rows = std::vector<std::string>;

// The ids RunCommand takes for undo, redo and paste. A row pairs one of them with its last key,
// and the comparison of the two passes means something only while both stand for the same action.
constexpr int kCmdUndo = 57643;
constexpr int kCmdRedo = 32796;
constexpr int kCmdPaste = 57637;

// One row of the table: the keys, the last one a command key; a dialog the
// keys open is answered by `answer`.
struct KeyRun {
    // Printed with a failed check, as one test walks through several rows.
    const char* what;
    // Needs at least one key: RunTable takes back() as the last one without looking at the size.
    std::vector<QKeyCombination> keys;
    int command;  // what the last key runs from the menu
    // Left out of a row, this is an empty function, which tests false, and RunTable then expects
    // no dialog.
    std::function<void(QWidget*)> answer;
};

const QKeyCombination kDelete(Qt::Key_Delete);
const QKeyCombination kUndo(Qt::CTRL, Qt::Key_Z);
const QKeyCombination kRedo(Qt::CTRL, Qt::Key_Y);
const QKeyCombination kCut(Qt::CTRL, Qt::Key_X);
const QKeyCombination kPaste(Qt::CTRL, Qt::Key_V);

// The statement typed into the instruction dialog that a letter opened.
template <class Dialog>
std::function<void(QWidget*)> Types(const char* statement)
{
    // Captures the bare pointer and no copy of the text, so the statement has to outlive the
    // returned function; the callers pass literals.
    return [statement](QWidget* modal) {
        auto* dialog = qobject_cast<Dialog*>(modal);
        // Leaves only this lambda, which is enough to report a dialog of the wrong type before its
        // combo box is touched.
        ASSERT_NE(dialog, nullptr);
        dialog->StatementCombo()->setEditText(QString::fromLatin1(statement));
        dialog->accept();
    };
}

void AcceptsSymbol(QWidget* modal)
{
    // Accepts the dialog with whatever it offers when it opens, since the row only needs an edit
    // that undo can take back.
    auto* dialog = qobject_cast<CSfcSymbolDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->accept();
}

// Each editor's test hands RunTable its rows, a `start` that rebuilds the same small program, the
// widget that gets the keys, and a `describe` that turns the program into strings. The strings are
// all that is compared, so `describe` has to show whatever the last key may change.
class KeysAtOnceWindowTest : public FrameTest {
protected:
    // Runs every row twice from the same start: all keys pressed, and all
    // but the last pressed with the last one's command run from the menu.
    // Both end alike, and the last key changed what the first ones left.
    void RunTable(const std::vector<KeyRun>& runs, const std::function<void()>& start,
                  const std::function<QWidget*()> target, const std::function<Rows()>& describe)
    {
        frame->resize(1200, 800);
        frame->show();
        frame->activateWindow();
        // Keyboard focus needs an active window, so the test stops here if the platform gives
        // none.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        for (const KeyRun& run : runs) {
            Rows byKey;
            Rows byMenu;
            Rows beforeLast;
            for (const bool keys : {true, false}) {
                // Run for both passes, since the first one has already edited the program.
                start();
                QWidget* widget = target();
                widget->setFocus();
                ModalAnswers modals;
                if (run.answer)
                    modals.Expect(run.answer);
                // The condition n + 1 < size leaves out the last key without taking an unsigned
                // size below zero. For Delete, Ctrl+Z, Ctrl+Y it presses n = 0 and n = 1 and holds
                // Ctrl+Y back.
                for (std::size_t n = 0; n + 1 < run.keys.size(); ++n)
                    QTest::keyClick(widget, run.keys[n].key(), run.keys[n].keyboardModifiers());
                // Checked before the last step, because the dialog belongs to the earlier keys and
                // its edit must be in place for the last key to act on.
                EXPECT_TRUE(modals.Done()) << run.what;
                // The second pass overwrites this, so the check after the loop compares with the
                // state of the menu pass.
                beforeLast = describe();
                // Pumping events or refreshing command states between the earlier keys and this
                // step would defeat the test, as the last key would no longer follow the edit at
                // once.
                if (keys)
                    QTest::keyClick(widget, run.keys.back().key(), run.keys.back().keyboardModifiers());
                else
                    frame->RunCommand(run.command);
                (keys ? byKey : byMenu) = describe();
            }
            // Two passes in which nothing happened would be equal as well; the next check rules
            // that out.
            EXPECT_EQ(byKey, byMenu) << run.what;
            EXPECT_NE(byKey, beforeLast) << run.what << ": the last key did nothing";
        }
        // The streamed front() is evaluated only when the check fails, so it is not called on an
        // empty list.
        EXPECT_TRUE(script.messages.empty()) << script.messages.front();
    }
};

TEST_F(KeysAtOnceWindowTest, Ladder)
{
    NewProject(1);
    CLadderProgram* unit = frame->m_pDoc->GetCurrentLadderProgram();
    CLadderView* view = CLadderFrame::ViewOf(*frame);
    ASSERT_NE(view, nullptr);
    // Refills the same unit, so the pointers taken above serve every pass. The cursor goes to row
    // 0, column 0, the X000 contact, and its row kind is read from the new rung because the cursor
    // is set here by hand.
    const auto start = [&] {
        unit->m_rungs.clear();
        ASSERT_TRUE(iltest::Convert(iltest::Lines({"LD X000", "OUT Y000", "LD X001", "OUT Y001", "END"}), *unit));
        unit->PadNarrowRungs();
        frame->GetEditorFrame(kEditorLadder)->ShowProgram();
        unit->m_nCursorRow = 0;
        unit->m_nCursorColumn = 0;
        unit->m_nCursorRowKind = unit->GetRung(0)->m_nKind;
    };
    // In the second row Delete makes room for F5, and undo has to take back what F5 did, not the
    // Delete. In the third, L opens the input dialog, which Types answers before Ctrl+Z is
    // pressed.
    RunTable({{"Delete, Ctrl+Z", {kDelete, kUndo}, kCmdUndo},
              {"F5 where Delete left room, Ctrl+Z", {kDelete, QKeyCombination(Qt::Key_F5), kUndo}, kCmdUndo},
              {"typed statement, Ctrl+Z", {QKeyCombination(Qt::Key_L), kUndo}, kCmdUndo,
               Types<CLadderInputDlg>("LD X005")},
              {"Ctrl+X, Right, Ctrl+V", {kCut, QKeyCombination(Qt::Key_Right), kPaste}, kCmdPaste},
              {"Delete, Ctrl+Z, Ctrl+Y", {kDelete, kUndo, kRedo}, kCmdRedo}},
             start, [&] { return view; }, [&] { return iltest::DescribeRows(*unit); });
}

TEST_F(KeysAtOnceWindowTest, InstructionList)
{
    NewProject(0);
    CBooleanProgram* unit = frame->m_pDoc->GetCurrentIlProgram();
    auto* editor = qobject_cast<CBooleanFrame*>(frame->GetEditorFrame(kEditorIl));
    ASSERT_NE(editor, nullptr);
    CBooleanView* view = editor->GetView();
    // The lines are set in the program behind the view's back, so the view is reloaded before a
    // row is selected. Row 0, LD X000, is what Delete and Ctrl+X then act on.
    const auto start = [&] {
        unit->m_lines = {IlLine{1, kIlInstruction, "LD X000", 0}, IlLine{1, kIlInstruction, "OUT Y000", 0},
                         IlLine{1, kIlInstruction, "END", 0}};
        view->ReloadProgram();
        view->ClearSelection();
        view->SelectRow(0);
    };
    const auto describe = [&] {
        Rows rows;
        for (const IlLine& line : unit->m_lines)
            rows.push_back(line.text);
        return rows;
    };
    RunTable({{"Delete, Ctrl+Z", {kDelete, kUndo}, kCmdUndo},
              {"typed statement, Ctrl+Z", {QKeyCombination(Qt::Key_A), kUndo}, kCmdUndo,
               Types<CIlInstrDlg>("AND X005")},
              {"Ctrl+X, Ctrl+V", {kCut, kPaste}, kCmdPaste},
              {"Delete, Ctrl+Z, Ctrl+Y", {kDelete, kUndo, kRedo}, kCmdRedo}},
             start, [&] { return view; }, describe);
}

TEST_F(KeysAtOnceWindowTest, SfcChart)
{
    // The project begins with a ladder unit. The SFC unit is added to it by command, which makes
    // it number 1 in m_programs.
    NewProject(1);
    SelectItem(kTreePrograms);
    // Queued before the command runs, as the command asks for the new program's name and type.
    script.newPrograms.push_back(NewProgramChoice{"SFC", 0});
    frame->RunCommand(32772);
    CSFCFrame* sfc = CSFCFrame::Of(*frame);
    ASSERT_NE(sfc, nullptr);
    auto* unit = dynamic_cast<CSfcProgram*>(frame->m_pDoc->m_programs[1].pUnit.get());
    ASSERT_NE(unit, nullptr);
    CQYPlcView* view = sfc->GetChartView();
    // Puts an initial step and two verticals and selects the last cell put, at 3, 1. The selection
    // comes after the view's initialisation, and the placement flags are updated last so that they
    // fit it.
    const auto start = [&] {
        CSfcChart& chart = *unit->GetChart();
        chart.DeleteAllRows();
        chart.PutCell(kSfcInitialStep, kSfcBranchPiece, "0", "", 1, 1);
        chart.PutCell(kSfcVertical, kSfcBranchPiece, "", "", 2, 1);
        chart.PutCell(kSfcVertical, kSfcBranchPiece, "", "", 3, 1);
        view->OnInitialUpdate();
        view->SelectPosition(3, 1);
        view->UpdatePlacementFlags();
    };
    // One string per cell in the form row,column:kind:number, so a cell that is moved, changed or
    // removed alters the rows.
    const auto describe = [&] {
        Rows cells;
        for (const CSfcRow* row : unit->GetChart()->m_rows)
            for (const auto& cell : row->m_cells)
                cells.push_back(std::to_string(row->m_nRow) + "," + std::to_string(cell->m_nColumn) + ":" +
                                std::to_string(cell->GetKind()) + ":" + cell->GetNumberText());
        return cells;
    };
    RunTable({{"Delete, Ctrl+Z", {kDelete, kUndo}, kCmdUndo},
              {"F5, Ctrl+Z", {QKeyCombination(Qt::Key_F5), kUndo}, kCmdUndo, AcceptsSymbol},
              {"Ctrl+X, Ctrl+V", {kCut, kPaste}, kCmdPaste},
              {"Delete, Ctrl+Z, Ctrl+Y", {kDelete, kUndo, kRedo}, kCmdRedo}},
             start, [&] { return view; }, describe);
}

TEST_F(KeysAtOnceWindowTest, Fbd)
{
    NewProject(2);
    CFBDProgram& unit = *frame->m_pDoc->GetCurrentFbdProgram();
    CFBDView* view = CFBDFrame::ViewOf(*frame);
    ASSERT_NE(view, nullptr);
    // Each statement gets a network of its own, so deleting the chosen ADD block leaves the CMP
    // block alone.
    const auto start = [&] {
        unit.ClearNetworks();
        for (const char* statement : {"ADD D0 K1 D2", "CMP D10 K100 M0"}) {
            CFBDNetwork& network = unit.m_networks.emplace_back();
            network.AddBlock(CreateBlockForStatement(statement));
        }
        view->AttachProgram();
        QApplication::processEvents();
        // The first block chosen by a click, as the user does.
        const DrawRect box = unit.m_networks[0].m_blocks[0]->m_rcBox;
        // The box is in drawing coordinates and the click in viewport ones, so the scroll offsets
        // are taken off the centre: a box from 40 to 100 scrolled by 10 is clicked at 70 - 10 =
        // 60.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint((box.left + box.right) / 2 - view->ScrollX(), (box.top + box.bottom) / 2 - view->ScrollY()));
    };
    // A network without blocks adds no row of its own, so the count at the end is what shows it.
    // After `start` there are three rows: two blocks and "2".
    const auto describe = [&] {
        Rows blocks;
        for (const CFBDNetwork& network : unit.m_networks)
            for (const auto& block : network.m_blocks)
                blocks.push_back(block->m_strName + " " + block->GetOperand(0));
        blocks.push_back(std::to_string(unit.m_networks.size()));
        return blocks;
    };
    RunTable({{"Delete, Ctrl+Z", {kDelete, kUndo}, kCmdUndo},
              {"Ctrl+X, Ctrl+V", {kCut, kPaste}, kCmdPaste},
              {"Delete, Ctrl+Z, Ctrl+Y", {kDelete, kUndo, kRedo}, kCmdRedo}},
             start, [&] { return view; }, describe);
}

} // namespace
