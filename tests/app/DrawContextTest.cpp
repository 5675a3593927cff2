// The drawing interface: its mapping, the recording context the painters'
// tests read, and the QPainter implementation on an image and on a y-up page.

#include "app/DrawContext.h"
#include "app/ui/QtDrawContext.h"
#include "tests/support/RecordingDrawContext.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(DrawMappingTest, ModesMapLogicalToDevicePixels)
{
    CRecordingDrawContext dc(CRecordingDrawContext::PrinterDevice(600));
    EXPECT_EQ(dc.LogicalToDevice({12, 34}), (DrawPoint{12, 34}));

    // Tenths of a millimetre, y upwards: one inch down the page is -254.
    dc.SetMapMode(MapMode::LoMetric);
    EXPECT_EQ(dc.LogicalToDevice({254, -254}), (DrawPoint{600, 600}));
    EXPECT_EQ(dc.DeviceToLogical({600, 600}), (DrawPoint{254, -254}));
    EXPECT_EQ(dc.LogicalToDeviceY(-36), 85);

    // A 950 x 694 page stretched over a 4800 x 3000 pixel area, moved by
    // the viewport origin.
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExt(950, 694);
    dc.SetViewportExt(4800, 3000);
    dc.SetViewportOrg(100, 200);
    EXPECT_EQ(dc.LogicalToDevice({950, 694}), (DrawPoint{4900, 3200}));
    EXPECT_EQ(dc.LogicalToDevice({0, 0}), (DrawPoint{100, 200}));
    EXPECT_EQ(dc.DeviceToLogical({4900, 3200}), (DrawPoint{950, 694}));

    // Isotropic shrinks the longer axis to keep units square.
    dc.SetMapMode(MapMode::Isotropic);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowExt(950, 694);
    dc.SetViewportExt(1900, 2776);
    EXPECT_EQ(dc.GetMapping().viewportExt, (DrawSize{1900, 1388}));
}

TEST(DrawMappingTest, ExtentsChangeOnlyInTheFreeModes)
{
    CRecordingDrawContext dc;
    dc.SetWindowExt(10, 10);
    EXPECT_EQ(dc.GetMapping().windowExt, (DrawSize{1, 1}));
    dc.SetMapMode(MapMode::Anisotropic);
    dc.SetWindowExt(0, 10);  // a zero extent is refused
    EXPECT_EQ(dc.GetMapping().windowExt, (DrawSize{1, 1}));
}

TEST(DrawContextTest, SelectionsReturnThePreviousAndStatesRestore)
{
    CRecordingDrawContext dc;
    DrawPen old = dc.SelectPen(DrawPen::Solid(Rgb(255, 0, 0), 2));
    EXPECT_EQ(old, DrawPen{});
    {
        CDrawStateGuard guard(dc);
        dc.SelectPen(DrawPen::Null());
        dc.SetMapMode(MapMode::LoMetric);
        dc.SetTextColor(Rgb(0, 140, 94));
    }
    EXPECT_EQ(dc.GetPen(), DrawPen::Solid(Rgb(255, 0, 0), 2));
    EXPECT_EQ(dc.GetMapMode(), MapMode::Text);
    EXPECT_EQ(dc.GetTextColor(), kDrawBlack);
    EXPECT_EQ(Rgb(0, 140, 94), 0x5E8C00u);
}

TEST(RecordingDrawContextTest, RecordsLogicalOperationsWithTheirPens)
{
    CRecordingDrawContext dc;
    dc.SelectPen(DrawPen::Solid(kDrawBlack, 2));
    dc.Line(0, 29, 29, 29);
    dc.LineTo(29, 39);
    dc.SelectPen(DrawPen::Null());
    dc.Line(1, 1, 5, 5);  // a null pen draws no line
    dc.FillRect({1, 2, 3, 4}, DrawBrush::Null());
    dc.SelectBrush(DrawBrush::Solid(Rgb(0, 0, 255)));
    dc.Rectangle({30, 19, 45, 39});
    dc.SelectFont(DrawFont::Face("Times New Roman", 18, 11));
    dc.TextOut(18, 2, "X000");

    ASSERT_EQ(dc.OpsOf(DrawOp::Kind::Line).size(), 2u);
    EXPECT_TRUE(dc.HasLine({0, 29}, {29, 29}));
    EXPECT_TRUE(dc.HasLine({29, 29}, {29, 39}));
    EXPECT_EQ(dc.Ops()[0].pen.width, 2);
    EXPECT_TRUE(dc.HasFill({30, 19, 45, 39}));
    EXPECT_FALSE(dc.HasFill({1, 2, 3, 4}));
    const DrawOp* text = dc.FindText("X000");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->points[0], (DrawPoint{18, 2}));
    EXPECT_EQ(text->font.face, "Times New Roman");
    EXPECT_EQ(dc.GetTextExtent("X000"), (DrawSize{44, 18}));
}

TEST(DrawTextLinesTest, BreaksAtEveryLineEnd)
{
    auto lines = SplitDrawTextLines("ab\r\ncd\ref\ngh", 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "cd");
    EXPECT_EQ(lines[3], "gh");
    EXPECT_EQ(SplitDrawTextLines("ab\r\ncd", kDrawTextSingleLine).size(), 1u);
}

// Bounds of the pixels that are not white.
QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

int InkInRow(const QImage& image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return count;
}

TEST(QtDrawContextTest, LinesStopBeforeTheirEndAndFillsCoverTheirEdges)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, false);
        dc.SelectPen(DrawPen::Solid(kDrawBlack, 1));
        dc.Line(10, 10, 20, 10);
        dc.Line(30, 10, 30, 20);
        dc.FillRect({40, 40, 50, 45}, DrawBrush::Solid(Rgb(0, 0, 255)));
    }
    EXPECT_EQ(image.pixelColor(10, 10), Qt::black);
    EXPECT_EQ(image.pixelColor(19, 10), Qt::black);
    EXPECT_EQ(image.pixelColor(20, 10), Qt::white);
    EXPECT_EQ(image.pixelColor(30, 19), Qt::black);
    EXPECT_EQ(image.pixelColor(30, 20), Qt::white);
    EXPECT_EQ(image.pixelColor(40, 40), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(49, 44), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(50, 44), Qt::white);
    EXPECT_EQ(image.pixelColor(49, 45), Qt::white);
}

// The same characters drawn from Big5 bytes in the Big5 text code page and
// from GBK bytes in the default one give the same picture; Big5 bytes read
// as GBK do not.
TEST(QtDrawContextTest, TextsAreShownInTheirCodePage)
{
    const std::string big5 = "\xB3\x6F\xBA\x7E";  // 這漢
    const std::string gbk = platform::Utf8ToGbk("\xE9\x80\x99\xE6\xBC\xA2");
    ASSERT_EQ(gbk.size(), 4u);
    const auto draw = [](const std::string& bytes, std::optional<platform::CodePage> page) {
        QImage image(120, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CQtDrawContext dc(painter, false);
        if (page)
            EXPECT_EQ(dc.SetTextCodePage(*page), platform::CodePage::Gbk);
        dc.SelectFont(DrawFont::Face({}, 16));
        dc.TextOut(4, 4, bytes);
        painter.end();
        return image;
    };
    const QImage shown = draw(big5, platform::CodePage::Big5);
    EXPECT_EQ(shown, draw(gbk, std::nullopt));
    EXPECT_NE(shown, draw(big5, std::nullopt));
}

TEST(QtDrawContextTest, TextsOnAYUpPageHangBelowTheirPointAndReadUpright)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CQtDrawContext dc(painter, true);
        dc.SetMapMode(MapMode::LoMetric);
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.SelectFont(DrawFont::Face("", -300));
        dc.TextOut(100, -100, "T");
    }
    QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    // (100, -100) in tenths of a millimetre is about (38, 38) pixels; the
    // letter's cell hangs below and right of it, its cap within the ascent.
    EXPECT_GE(ink.top(), 37);
    EXPECT_GE(ink.left(), 37);
    EXPECT_LT(ink.top(), 38 + 113);
    // A T reads upright when its bar is on top.
    EXPECT_GT(InkInRow(image, ink.top() + 2), 2 * InkInRow(image, ink.bottom() - 2));
}

TEST(QtDrawContextTest, FontsAreSizedInLogicalUnits)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.setDotsPerMeterX(23622);  // 600 dpi
    image.setDotsPerMeterY(23622);
    QPainter painter(&image);
    CQtDrawContext dc(painter, true);
    dc.SetMapMode(MapMode::LoMetric);

    // A negative height is the character height, a positive one the cell.
    dc.SelectFont(DrawFont::Face("", -36, 22));
    DrawTextMetrics print = dc.GetTextMetrics();
    EXPECT_GE(print.height, 36);
    EXPECT_LE(print.height, 48);
    EXPECT_NEAR(print.averageCharWidth, 22, 3);

    dc.SetMapMode(MapMode::Text);
    dc.SelectFont(DrawFont::Face("Times New Roman", 58));
    DrawTextMetrics cell = dc.GetTextMetrics();
    EXPECT_NEAR(cell.height, 58, 1);
    EXPECT_GT(dc.GetTextExtent("X000").cx, dc.GetTextExtent("X0").cx);
    EXPECT_EQ(QFontInfo(dc.DeviceFont()).family(), QStringLiteral("Liberation Serif"));
}

} // namespace
