// The FBD window monitored in the running frame: PLC > 监控 against the fake
// PLC on a pseudo-terminal shows the polled values in the blocks, a double
// click on a block opens the element setting on its element, and the program
// stays editable and undoable while it is monitored.

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "fbd/FbdProgram.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/FBDBlock.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdView.h"
#include "monitor/ui/ElementSetDlg.h"
#include "tests/support/FakePlc.h"
#include "tests/support/FakePlcConnect.h"

#include <QLineEdit>
#include <QTest>

namespace {

class FbdMonitorWindowTest : public FrameTest {
protected:
    void TearDown() override
    {
        DisconnectFromFakePlc(*frame);
        FrameTest::TearDown();
    }

    CFBDProgram& Unit() { return *frame->m_pDoc->GetCurrentFbdProgram(); }
    CFBDView* View() { return CFBDFrame::ViewOf(*frame); }

    CFBDBlock& AddNetwork(std::unique_ptr<CFBDBlock> block)
    {
        return Unit().m_networks.emplace_back().AddBlock(std::move(block));
    }

    int32_t Polled(const std::string& name)
    {
        const std::vector<MonitorResult>* results = View()->GetMonitorResults();
        if (results != nullptr)
            for (const MonitorResult& result : *results)
                if (result.name == name)
                    return result.value;
        return -1;
    }

    FakePlc plc;
};

TEST_F(FbdMonitorWindowTest, TheMonitoredProgramShowsThePlcsValuesAndADoubleClickSetsAnElement)
{
    NewProject(2);
    CFBDBlock& move = AddNetwork(CreateBlockForStatement("MOV D0 D10"));
    CFBDBlock& add = AddNetwork(CreateBlockForStatement("ADD D10 K1 D20"));
    auto counter = std::make_unique<CFBDC0>();
    counter->m_strName = "C3";
    CFBDBlock& box = AddNetwork(std::move(counter));
    CFBDNetwork& bcd = Unit().m_networks.emplace_back();
    CFBDBlock& from = bcd.AddBlock(CreateBlockForStatement("ADD D0 K2 D30"));
    CFBDBlock& to = bcd.AddBlock(CreateBlockForStatement("BCD D30 K4Y000"));
    bcd.Connect(from, to, 0);
    CFBDNetwork& coil = Unit().m_networks.emplace_back();
    CFBDBlock& input = coil.AddBlock(MakeBlockByTypeId(kFbdTypeX));
    CFBDBlock& output = coil.AddBlock(MakeBlockByTypeId(kFbdTypeY));
    input.m_strName = "X000";
    output.m_strName = "Y001";
    coil.Connect(input, output, 0);
    frame->resize(1000, 700);
    frame->show();
    View()->AttachProgram();
    ASSERT_TRUE(ConnectToFakePlc(*frame, plc, 500));
    plc.SetCoil(0, true);  // X000
    frame->m_bSyncedWithPlc = 1;
    plc.SetRegister(17208, 123);        // D0
    plc.SetRegister(17208 + 10, 4567);  // D10
    frame->RunCommand(32808);
    ASSERT_TRUE(frame->IsMonitoring());
    ASSERT_TRUE(WaitFor([&] { return Polled("D0") == 123 && Polled("D10") == 4567 && Polled("X000") == 1 &&
                               Polled("K4Y000") == 0; }));
    QApplication::processEvents();
    View()->AttachProgram();
    QApplication::processEvents();
    const QImage shot = View()->viewport()->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(ShotPath("fbd-monitor.png"))));

    // A double click on the ADD box: D10 in the element setting's word field.
    std::string word;
    ModalAnswers modals;
    modals.Expect([&](QWidget* modal) {
        auto* dialog = qobject_cast<CElementSetDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        word = dialog->Model().m_strWordElement;
        dialog->reject();
    });
    const QPoint at((add.m_rcBox.left + add.m_rcBox.right) / 2 - View()->ScrollX(),
                    (add.m_rcBox.top + add.m_rcBox.bottom) / 2 - View()->ScrollY());
    // The first click of the two selects the box.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(modals.Done());
    EXPECT_EQ(word, "D10");
    EXPECT_EQ(add.m_bSelected, 1);
    (void)move;
    (void)box;

    frame->RunCommand(32808);
    EXPECT_FALSE(frame->IsMonitoring());
    EXPECT_EQ(View()->GetMonitorResults(), nullptr);
}


// Editing stays open while monitoring: select all and Delete empty the
// program as they do offline, the poll goes on over the empty program, and
// Ctrl+Z brings every network back.
TEST_F(FbdMonitorWindowTest, SelectAllAndDeleteWhileMonitoringAreUndone)
{
    NewProject(2);
    AddNetwork(CreateBlockForStatement("MOV D0 D10"));
    AddNetwork(CreateBlockForStatement("ADD D10 K1 D20"));
    frame->resize(1000, 700);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    View()->AttachProgram();
    ASSERT_TRUE(ConnectToFakePlc(*frame, plc, 500));
    frame->m_bSyncedWithPlc = 1;
    plc.SetRegister(17208, 123);  // D0
    frame->RunCommand(32808);
    ASSERT_TRUE(frame->IsMonitoring());
    ASSERT_TRUE(WaitFor([&] { return Polled("D0") == 123; }));
    View()->setFocus();

    QTest::keyClick(View()->viewport(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(View()->viewport(), Qt::Key_Delete);
    EXPECT_TRUE(Unit().m_networks.empty());
    EXPECT_EQ(frame->m_bModified, 1);
    plc.SetRegister(17208, 7);
    QTest::qWait(300);
    EXPECT_TRUE(frame->IsMonitoring());

    QTest::keyClick(View()->viewport(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(Unit().m_networks[0].m_blocks.size(), 1u);
    EXPECT_TRUE(WaitFor([&] { return Polled("D0") == 7; }));
    frame->RunCommand(32808);
    EXPECT_FALSE(frame->IsMonitoring());
}

} // namespace
