// The FBD window's paint and pointer in the running frame: a partial
// repaint draws its rectangle as the whole paint does and nothing beside
// it, select all takes the keyboard focus, and the mouse over an operand
// shows its tip.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "fbd/ui/FbdFrame.h"
#include "fbd/ui/FbdView.h"
#include "app/ui/UiText.h"
#include "il/InstrHelp.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

namespace {

// Compares images of the viewport pixel by pixel and sends it mouse events, on a diagram that
// ShowNetworks builds and shows first. Render paints a chosen region over a marker colour, so a
// test can tell painted pixels from untouched ones. The tip and mouse checks work with two
// coordinate systems: blocks and OperandTipAt use the diagram's, while images and mouse events use
// the viewport's, which differ by the scroll position.
class FbdViewRepaintTest : public FrameTest {
protected:
    CFBDProgram& Unit() { return *frame->m_pDoc->GetCurrentFbdProgram(); }
    CFBDView* View() { return CFBDFrame::ViewOf(*frame); }

    void ShowNetworks(int count)
    {
        NewProject(2);
        for (int n = 0; n < count; ++n) {
            CFBDNetwork& network = Unit().m_networks.emplace_back();
            // For n = 3 the pair is ADD D3 K1 D2 and BCD D2 D13, with the sum wired into the
            // second box.
            CFBDBlock& add = network.AddBlock(CreateBlockForStatement("ADD D" + std::to_string(n) + " K1 D2"));
            CFBDBlock& bcd = network.AddBlock(CreateBlockForStatement("BCD D2 D" + std::to_string(n + 10)));
            network.Connect(add, bcd, 0);
        }
        frame->resize(1000, 700);
        frame->show();
        // The networks were put straight into the unit, so the view is attached once they are all
        // there.
        View()->AttachProgram();
        QApplication::processEvents();
    }

    // The viewport painted over an image of one colour, in the region only.
    QImage Render(const QRegion& region)
    {
        QWidget* viewport = View()->viewport();
        QImage image(viewport->size(), QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 255));
        // The offset equals the region's own corner, so a part starting at (130, 70) lands at
        // (130, 70) in the image and can be compared without shifting. DrawChildren alone leaves
        // out the window background, which would otherwise cover the marker colour.
        viewport->render(&image, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        return image;
    }
};

TEST_F(FbdViewRepaintTest, APartialRepaintChangesNoPixelOutsideItsRectangle)
{
    ShowNetworks(6);
    // Off the top, diagram and viewport coordinates differ, so a repaint that confused the two
    // would show up.
    View()->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    const QRect all = View()->viewport()->rect();
    const QImage whole = Render(QRegion(all));
    const QRect part(130, 70, 260, 190);
    const QImage partial = Render(QRegion(part));
    int outside = 0;
    int wrong = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            if (part.contains(x, y))
                wrong += partial.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
            else
                outside += partial.pixel(x, y) != qRgb(255, 0, 255) ? 1 : 0;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrong, 0) << "the rectangle shows what the whole paint shows there";
    // Two blank areas would match as well, so the rectangle must hold enough pixels that are not
    // white. right() and bottom() of a QRect are its last pixels inside, here 389 and 259, hence
    // the <= in the loops.
    int ink = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            ink += whole.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(ink, 100) << "the rectangle holds part of the diagram";
}

TEST_F(FbdViewRepaintTest, SelectAllTakesTheKeyboardFocus)
{
    ShowNetworks(2);
    // Puts the focus elsewhere first, so that the view can only have gained it through the
    // command.
    auto* other = new QLineEdit(frame);
    other->show();
    other->setFocus();
    QApplication::processEvents();
    ASSERT_NE(frame->focusWidget(), View());
    frame->RunCommand(32879);
    EXPECT_EQ(frame->focusWidget(), View());
    for (const CFBDNetwork& network : Unit().m_networks)
        for (const auto& block : network.m_blocks)
            EXPECT_EQ(block->m_bSelected, 1);
    delete other;
}

TEST_F(FbdViewRepaintTest, TheMouseOverAnOperandShowsWhatItTakes)
{
    ShowNetworks(1);
    CFBDBlock& add = *Unit().m_networks[0].m_blocks[0];
    // A point on the first operand's label.
    DrawPoint label{-1, -1};
    // Tries the box point by point; label.x stays negative until the first hit, which ends both
    // loops.
    for (int y = add.m_nY; y < add.m_nY + add.m_nHeight && label.x < 0; ++y)
        for (int x = add.m_nX; x < add.m_nX + add.m_nWidth && label.x < 0; ++x) {
            DrawPoint editorAt;
            int32_t width = 0;
            int32_t position = -1;
            // Other operands can answer the hit test too, so only position 0 is accepted.
            if (add.HitTestOperand({x, y}, editorAt, width, position) && position == 0)
                label = {x, y};
        }
    ASSERT_GE(label.x, 0);
    int32_t code = 0;
    int32_t operand = 0;
    add.GetOperandSpec(code, operand, 0);
    const std::string tip = BuildOperandTip(code, operand);
    ASSERT_FALSE(tip.empty());
    EXPECT_EQ(View()->OperandTipAt(label), tip);
    EXPECT_EQ(View()->OperandTipAt({label.x, label.y + 2000}), "");

    // The label was found in diagram coordinates, while the mouse event needs viewport ones.
    QTest::mouseMove(View()->viewport(), QPoint(label.x - View()->ScrollX(), label.y - View()->ScrollY()));
    QApplication::processEvents();
    EXPECT_EQ(QToolTip::text(), ToQString(tip));
    QTest::mouseMove(View()->viewport(), QPoint(5, 5));
    // Qt takes a tip down after a short delay, so its end is waited for.
    EXPECT_TRUE(WaitFor([] { return QToolTip::text().isEmpty(); }, 3000));
}

} // namespace
