// Standard boxes drawn by the window's drawing context on an image, with
// the window's fonts measuring the labels, saved to be looked at.

#include "app/ui/QtDrawContext.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/OperationBox.h"
#include "tests/app/WindowShots.h"
#include "tests/support/RecordingFrame.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The standard resources, measured as the drawing context draws them.
class CMeasuredBlockContext : public CFbdFixedBlockContext {
public:
    explicit CMeasuredBlockContext(CDrawContext& dc) : m_dc(dc) {}
    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override
    {
        const DrawFont old = m_dc.SelectFont(font);
        const DrawSize size = m_dc.GetTextExtent(text);
        m_dc.SelectFont(old);
        return size;
    }

private:
    CDrawContext& m_dc;
};

int CountPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(FbdBlockPicture, AddAbsdAndDswOnAnImage)
{
    QImage image(760, 330, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CQtDrawContext dc(painter, false);
    CMeasuredBlockContext context(dc);
    CFbdBlockContextScope scope(context);
    context.m_bShowComments = true;

    RecordingFrameState frame;
    frame.m_bSimulating = 1;
    PlcMemoryImage memory;
    memory.m_dataRegisters[0] = 1234;
    memory.m_dataRegisters[2] = -5;
    memory.m_counterValues[0] = 7;
    frame.m_plcDisplay.Publish(memory);
    context.m_pFrame = &frame;

    CFBDADD add;
    add.LoadFromStatement("ADD D0 K1 D2");
    add.SetComment("\xBC\xD3\xB7\xA8 total of D0 and one");  // 加法
    CFBDABSD absd;
    absd.LoadFromStatement("ABSD D0 C0 M0");  // n left unset
    absd.SetOperand("??", 2);
    absd.SetOperandFlag(2, 1);
    absd.m_bSelected = 1;
    CFBDDSW dsw;
    dsw.LoadFromStatement("DSW X10 Y10 D100 K1");
    int32_t x = 20;
    for (CFBDBlock* block : std::initializer_list<CFBDBlock*>{&add, &absd, &dsw}) {
        block->SetPosition(x, 20);
        block->SetHeight(true);
        block->Draw(dc);
        x += block->m_nWidth + 40;
    }
    painter.end();
    ASSERT_TRUE(image.save(QString::fromStdString(ShotPath("fbd-blocks.png"))));

    // The outlines are where the blocks say, the unset label is red, the
    // values blue.
    for (const CFBDBlock* block : std::initializer_list<const CFBDBlock*>{&add, &absd, &dsw}) {
        const DrawRect& box = block->m_rcBox;
        EXPECT_NE(image.pixel(box.left, (box.top + box.bottom) / 2), qRgb(255, 255, 255));
        EXPECT_NE(image.pixel(box.right - 1, (box.top + box.bottom) / 2), qRgb(255, 255, 255));
    }
    const DrawRect& absdBox = absd.m_rcBox;
    EXPECT_GT(CountPixels(image, QRect(absd.m_nX, absdBox.top + 110, absd.m_nLeftLabelWidth, 20), qRgb(255, 0, 0)), 0);
    EXPECT_GT(CountPixels(image, QRect(add.m_nX, add.m_rcBox.top + 65, add.m_nLeftLabelWidth, 20), qRgb(0, 0, 255)), 0);
    EXPECT_EQ(add.m_strLeftValue[0], "1234");
    EXPECT_EQ(add.m_strRightValue[0], "-5");
}

} // namespace
