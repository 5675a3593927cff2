// The FBD window in the running frame: opened from the tree, closed without
// the project, painted (a picture to look at, an empty and a locked unit),
// scrolled far down, and edited by real clicks and keys.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdView.h"

#include <QMdiArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Tests fill the program's data directly and then call Show or AttachProgram, and only after that
// read pixels or send clicks. Coordinates come in two kinds, those of the drawing and those of the
// viewport, and ClientPoint turns the first into the second.
class FbdViewWindowTest : public FrameTest {
protected:
    // Dereferenced without a check, so a project whose current program is an FBD one must be open,
    // as after NewProject(2).
    CFBDProgram& Unit() { return *frame->m_pDoc->GetCurrentFbdProgram(); }

    // Looked up anew on each call, because closing the window ends the view and opening it from
    // the tree makes another. Don't keep the pointer across a close.
    CFBDView* View() { return CFBDFrame::ViewOf(*frame); }

    // Networks of boxes made from statements, each fed by the one before.
    void AddNetwork(const std::vector<std::string>& statements, const std::string& comment = {})
    {
        // The reference is used within this call alone, before another emplace_back could move the
        // networks.
        CFBDNetwork& network = Unit().m_networks.emplace_back();
        if (!comment.empty())
            network.m_comments.emplace_back().SetText(comment);
        CFBDBlock* previous = nullptr;
        for (const std::string& statement : statements) {
            std::unique_ptr<CFBDBlock> made = CreateBlockForStatement(statement);
            // ASSERT_NE returns from this helper and not from the calling test. A statement that
            // gives no block is reported with its text, the network keeps the boxes made so far,
            // and the test runs on.
            ASSERT_NE(made, nullptr) << statement;
            CFBDBlock& block = network.AddBlock(std::move(made));
            // The first box has nothing before it. For "ADD D0 K1 D2" and "BCD D2 D10" this makes
            // two boxes and one connection, from the ADD to the BCD.
            if (previous != nullptr)
                network.Connect(*previous, block, 0);
            previous = &block;
        }
    }

    // Call it after the networks are added. The fixed size keeps the scroll range and pixel counts
    // comparable between runs, and processEvents lets the pending resize and paint events run
    // before a test looks at the view.
    void Show()
    {
        frame->resize(1000, 700);
        frame->show();
        View()->AttachProgram();
        QApplication::processEvents();
    }

    // Renders the viewport alone, so the pixel counts leave out the scroll bars and the window
    // frame.
    QImage Grab() { return View()->viewport()->grab().toImage(); }

    static int Count(const QImage& image, const std::function<bool(QRgb)>& test)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += test(image.pixel(x, y)) ? 1 : 0;
        return count;
    }

    // The result is in drawing coordinates, as m_rcBox is, and has to go through ClientPoint
    // before it can be clicked.
    static DrawPoint Centre(const CFBDBlock& block)
    {
        return {(block.m_rcBox.left + block.m_rcBox.right) / 2, (block.m_rcBox.top + block.m_rcBox.bottom) / 2};
    }

    // With the view scrolled down to 70000, a box centre at y 70040 becomes y 40 in the viewport.
    QPoint ClientPoint(DrawPoint p) { return {p.x - View()->ScrollX(), p.y - View()->ScrollY()}; }
};

TEST_F(FbdViewWindowTest, TheTreeOpensTheWindowAndClosingItKeepsTheProject)
{
    NewProject(2);
    frame->show();
    CFBDView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetEditorFrame(kEditorFbd)->GetKind(), kEditorFbd);

    // The pointer is compared after the close to show that the very same document is still there,
    // not one loaded again.
    CQY700Doc* doc = frame->m_pDoc;
    frame->GetEditorFrame(kEditorFbd)->close();
    QApplication::processEvents();
    EXPECT_EQ(frame->m_pDoc, doc);
    EXPECT_EQ(frame->GetEditorFrame(kEditorFbd), nullptr);

    SelectItem(kTreeFirstProgram);
    frame->OnTreeSelect();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(frame->m_nEditorKind, kEditorFbd);
}

TEST_F(FbdViewWindowTest, AnEmptyUnitPaintsWhiteAndALockedOneOnlyItsNotice)
{
    NewProject(2);
    Show();
    EXPECT_EQ(View()->TotalSize(), (DrawSize{10, 150}));
    const QImage empty = Grab();
    EXPECT_EQ(Count(empty, [](QRgb c) { return c != qRgb(255, 255, 255); }), 0);

    AddNetwork({"ADD D0 K1 D2", "BCD D2 D10"});
    View()->AttachProgram();
    // A half-drawn wire from (0, 0) to (400, 300) is set up by hand, so a locked view that still
    // painted it would leave pixels for the counts below to find.
    View()->m_nToolMode = kFbdToolWire;
    View()->m_ptWireStart = {0, 0};
    View()->m_ptWireEnd = {400, 300};
    frame->m_bEditEnabled = 0;
    const QImage locked = Grab();
    // Both settings go back before the first ASSERT, which could leave the test early.
    frame->m_bEditEnabled = 1;
    View()->m_nToolMode = kFbdToolSelect;
    ASSERT_TRUE(locked.save(QString::fromStdString(ShotPath("fbd-view-locked.png"))));
    const int red = Count(locked, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; });
    EXPECT_GT(red, 20);
    // White, pure red and the blends between them, such as (255, 128, 128), have full red and
    // equal green and blue, so smoothed letter edges pass. A black line at (0, 0, 0) or a teal one
    // at (0, 128, 128) would be counted.
    EXPECT_EQ(Count(locked, [](QRgb c) { return qRed(c) != 255 || qGreen(c) != qBlue(c); }), 0)
        << "only the red notice, no diagram and no wire";
    // The notice begins at the centre: nothing of it left of or above it.
    const QImage topLeft = locked.copy(0, 0, locked.width() / 2 - 1, locked.height() / 2 - 1);
    EXPECT_EQ(Count(topLeft, [](QRgb c) { return c != qRgb(255, 255, 255); }), 0);
}

TEST_F(FbdViewWindowTest, AConvertedLookingProgramIsDrawnWithItsSelectionAndUncompiledNetwork)
{
    NewProject(2);
    AddNetwork({"ADD D0 K1 D2", "BCD D2 D10"}, "\xBC\xC6\xCA\xFD: D0 + 1");  // 计数
    AddNetwork({"CMP D10 K100 M0"});
    AddNetwork({"ADD D2 K3 D20", "DIV D20 K2 D30"});
    Unit().SetShowComments(1);
    Unit().m_networks[2].m_bCompiled = 0;
    Show();
    // Taken after the last AddNetwork and not used once Delete has run, since that removes the
    // block it refers to. From there on the test looks at m_networks alone.
    CFBDBlock& selected = *Unit().m_networks[0].m_blocks[1];
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(Centre(selected)));
    EXPECT_EQ(selected.m_bSelected, 1);
    EXPECT_EQ(Unit().m_networks[0].m_bSelected, 1);
    const QImage shot = Grab();
    ASSERT_TRUE(shot.save(QString::fromStdString(ShotPath("fbd-view-program.png"))));
    const auto teal = [](QRgb c) { return c == qRgb(0, 128, 128); };
    const auto grey = [](QRgb c) { return c == qRgb(200, 200, 200); };
    const auto tint = [](QRgb c) { return c == qRgb(200, 227, 255); };
    // The colours are matched exactly but the counts are lower bounds, so a small shift in the
    // layout or the font does not break the test.
    EXPECT_GT(Count(shot, teal), 10);
    EXPECT_GT(Count(shot, grey), 1000);
    EXPECT_GT(Count(shot, tint), 1000);

    // Ctrl+click adds a block, Ctrl+A selects all, Delete empties the unit.
    CFBDBlock& other = *Unit().m_networks[1].m_blocks[0];
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::ControlModifier, ClientPoint(Centre(other)));
    // The flags are 0 or 1, so a sum of 2 means that Ctrl+click kept the first block selected.
    EXPECT_EQ(selected.m_bSelected + other.m_bSelected, 2);
    View()->setFocus();
    // A disabled QAction does not answer its shortcut, so the command states are brought up to
    // date before the key is sent.
    frame->UpdateCommandUi();
    QTest::keyClick(View(), Qt::Key_A, Qt::ControlModifier);
    for (const CFBDNetwork& network : Unit().m_networks)
        for (const auto& block : network.m_blocks)
            EXPECT_EQ(block->m_bSelected, 1);
    QTest::keyClick(View(), Qt::Key_Delete);
    EXPECT_TRUE(Unit().m_networks.empty());
    EXPECT_EQ(frame->m_bModified, 1);
    // Ctrl+Z brings them back.
    frame->UpdateCommandUi();
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Unit().m_networks.size(), 3u);
}

TEST_F(FbdViewWindowTest, TheEditMenuDeletesAndF4ScrollsToTheFailingBox)
{
    NewProject(2);
    // Empty networks above a box nothing feeds.
    for (int i = 0; i < 29; ++i)
        Unit().m_networks.emplace_back();
    // The 29 empty networks have the indexes 0 to 28, so this one is number 29, the current
    // network expected after F4.
    AddNetwork({"BCD D0 D1"});
    Show();
    frame->activateWindow();
    // Qt delivers shortcuts to the active window, so the key has to wait until the frame is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    EXPECT_EQ(View()->ScrollY(), 0);
    frame->UpdateCommandUi();
    QTest::keyClick(frame, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(script.messages, (std::vector<std::string>{"输入未连接!"}));
    EXPECT_EQ(Unit().m_nCurNetwork, 29);
    const CFBDBlock& failing = *Unit().m_networks.back().m_blocks[0];
    EXPECT_EQ(failing.m_bSelected, 1);
    EXPECT_GT(View()->ScrollY(), 0);
    // A scroll position past m_nY would put the top of the box above the visible part.
    EXPECT_LE(View()->ScrollY(), failing.m_nY);

    // The Edit menu's delete removes the selected box and its network;
    // the empty networks it did not touch stay, the last of them current.
    frame->UpdateCommandUi();
    QAction* remove = frame->GetAction(33009);
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(Unit().m_networks.size(), 29u);
    EXPECT_EQ(Unit().m_nCurNetwork, 28);
}

// 70000 lies beyond both the signed and the unsigned 16-bit range. Cut to 16 bits it would be
// 70000 - 65536 = 4464, and the view would land near the top.
TEST_F(FbdViewWindowTest, ADrawingTallerThanSixteenBitsScrollsWhereDragged)
{
    NewProject(2);
    for (int i = 0; i < 800; ++i)
        AddNetwork({"BIN D0 D1"});
    Show();
    ASSERT_GT(View()->TotalSize().cy, 70000);
    View()->verticalScrollBar()->setValue(70000);
    EXPECT_EQ(View()->ScrollY(), 70000);
    // A click far down still finds the box drawn there.
    QApplication::processEvents();
    // The picture is dropped. The call makes the view paint at its new position before the click
    // is aimed.
    Grab();
    const CFBDNetwork* shown = nullptr;
    // The first network that starts at or below the scroll position has its top inside the
    // viewport, so its box can be clicked. The one before it may be cut off at the upper edge.
    for (const CFBDNetwork& network : Unit().m_networks)
        if (network.GetTop() >= 70000) {
            shown = &network;
            break;
        }
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, ClientPoint(Centre(*shown->m_blocks[0])));
    EXPECT_EQ(shown->m_blocks[0]->m_bSelected, 1);
}

} // namespace
