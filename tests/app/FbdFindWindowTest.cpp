// Find and list find in the FBD window of the running frame: Ctrl+F opens
// the list find preset from the selected block, an opened hit in another
// FBD program selects its block and scrolls to it, and the frame's find
// requests reach the view.

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "app/ui/ListCtrls.h"
#include "document/FindRequests.h"
#include "document/ui/FindDialogs.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdView.h"

#include <QLineEdit>
#include <QTest>

namespace {

class FbdFindWindowTest : public FrameTest {
protected:
    CFBDProgram& Unit(int32_t index)
    {
        return dynamic_cast<CFBDProgram&>(*frame->m_pDoc->m_programs.at(static_cast<std::size_t>(index)).pUnit);
    }
    CFBDView* View() { return CFBDFrame::ViewOf(*frame); }

    // One network of unwired boxes made from statements.
    void AddNetwork(CFBDProgram& unit, const std::vector<std::string>& statements)
    {
        CFBDNetwork& network = unit.m_networks.emplace_back();
        for (const std::string& statement : statements) {
            std::unique_ptr<CFBDBlock> made = CreateBlockForStatement(statement);
            ASSERT_NE(made, nullptr) << statement;
            network.AddBlock(std::move(made));
        }
    }
    void Select(int32_t program)
    {
        SelectItem(kTreeFirstProgram + program);
        frame->OnTreeSelect();
    }
    QPoint ClientPoint(const CFBDBlock& block)
    {
        const DrawRect& box = block.m_rcBox;
        return {(box.left + box.right) / 2 - View()->ScrollX(), (box.top + box.bottom) / 2 - View()->ScrollY()};
    }
};

TEST_F(FbdFindWindowTest, CtrlFListsTheSelectedBlocksElementAndAnOpenedHitSelectsItsBlock)
{
    NewProject(2);
    AppendProgram("second", 3);
    AddNetwork(Unit(0), {"MOV K1 D5", "ADD D5 K1 D6"});
    AddNetwork(Unit(0), {"MOV D7 D8"});
    for (int n = 0; n < 30; ++n)
        AddNetwork(Unit(1), {"MOV D7 D" + std::to_string(20 + n)});
    AddNetwork(Unit(1), {"BCD D5 D9"});
    Select(0);
    frame->resize(1000, 700);
    frame->show();
    QApplication::processEvents();
    ASSERT_NE(View(), nullptr);
    View()->AttachProgram();
    QApplication::processEvents();
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(*Unit(0).m_networks[0].m_blocks[0]));
    ASSERT_EQ(Unit(0).m_networks[0].m_blocks[0]->m_bSelected, 1);

    ModalAnswers modals;
    std::string preset;
    int rows = 0;
    modals.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CListFindDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        preset = dialog->m_strFind;
        QTest::keyClick(dialog->FindEdit(), Qt::Key_Return);
        CSelectListCtrl* list = dialog->ResultList();
        rows = list->Core().GetRowCount();
        dialog->grab().save(QString::fromStdString(ShotPath("fbd-list-find.png")));
        if (rows == 3)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CellRect(2, 2).center());
        dialog->reject();
    });
    QTest::keyClick(View(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(preset, "D5");
    EXPECT_EQ(rows, 3) << "two blocks of the first program, one of the second";
    // The hit's program is current, its block selected and in view.
    EXPECT_EQ(frame->m_nCurProgram, 1);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->GetProgram(), &Unit(1));
    EXPECT_EQ(Unit(1).m_nCurNetwork, 30);
    EXPECT_EQ(Unit(1).m_networks[30].m_blocks[0]->m_bSelected, 1);
    EXPECT_GT(View()->ScrollY(), 0);
    QApplication::processEvents();
    ASSERT_TRUE(View()->viewport()->grab().save(QString::fromStdString(ShotPath("fbd-list-find-hit.png"))));

    // The frame's find requests go to the view: backward into the first
    // program's last use.
    ASSERT_EQ(frame->FindReceiver(), static_cast<IFindReceiver*>(View()));
    frame->FindReceiver()->OnFindNext(FindRequest{kFindElementUp, "d5"});
    EXPECT_EQ(frame->m_nCurProgram, 0);
    EXPECT_EQ(std::make_pair(Unit(0).m_nCurNetwork, Unit(0).m_nCurBlock), std::make_pair(0, 1));
    EXPECT_EQ(Unit(0).m_networks[0].m_blocks[1]->m_bSelected, 1);
}

} // namespace
