/*
 * Carries out the drawing calls of CDrawContext with a QPainter. The base class holds the pen,
 * brush, font, colours and mapping in logical units; each drawing method maps its coordinates to
 * device pixels and hands the needed state to the painter just before it draws. Text goes through
 * Current(), which finds or builds the Qt font and its metrics for the present font and scale, and
 * measured sizes are turned back into logical units. StateChanged must run after a change of font
 * or mapping, or text would go on using the old font. The painter is held by reference and must
 * outlive the context.
 */
#include "app/ui/QtDrawContext.h"

#include "app/ui/UiText.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// The size a font of height 0 gets: 12 points on the device.
constexpr double kDefaultFontPoints = 12.0;
// At this many fonts the cache is emptied as a whole rather than entry by entry.
constexpr std::size_t kFontCacheSize = 32;

QColor ToQColor(DrawColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

Qt::PenStyle ToQtStyle(PenStyle style)
{
    // No default, so that a compiler can warn when a new style has no case.
    switch (style) {
    case PenStyle::Solid:
        return Qt::SolidLine;
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::Null:
        break;
    }
    return Qt::NoPen;
}

// Only the high four bits choose the family; the low ones are masked off, so 0x22 counts as 0x20.
// A named face wins, but the hint is set all the same and guides Qt when that face is not
// installed.
QString FamilyOf(const DrawFont& font, QFont::StyleHint& hint)
{
    switch (font.pitchAndFamily & 0xF0) {
    case kFontFamilyRoman:
        hint = QFont::Serif;
        break;
    case kFontFamilySwiss:
        hint = QFont::SansSerif;
        break;
    case kFontFamilyModern:
        hint = QFont::Monospace;
        break;
    default:
        hint = QFont::AnyStyle;
        break;
    }
    if (!font.face.empty()) {
        return ToQString(font.face);
    }
    switch (hint) {
    case QFont::Serif:
        return QStringLiteral("Serif");
    case QFont::Monospace:
        return QStringLiteral("Monospace");
    default:
        return QStringLiteral("Sans Serif");
    }
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundToInt(double value) { return static_cast<int32_t>(std::lround(value)); }

} // namespace

// The painter must already be active, because its device is dereferenced here. The device is
// described once, at construction.
CQtDrawContext::CQtDrawContext(QPainter& painter, bool printing)
    : CDrawContext(DescribeDevice(*painter.device(), printing)), m_painter(painter)
{
}

DrawDevice CQtDrawContext::DescribeDevice(const QPaintDevice& device, bool printing)
{
    DrawDevice d;
    d.printing = printing;
    d.widthPixels = device.width();
    d.heightPixels = device.height();
    d.widthMm = device.widthMM();
    d.heightMm = device.heightMM();
    // At least 1, so that sizes worked out from the resolution do not collapse to zero.
    d.dpiX = std::max(1, device.logicalDpiX());
    d.dpiY = std::max(1, device.logicalDpiY());
    return d;
}

// Only the shortcut is dropped; the cached fonts stay, and the next Current() looks for a match
// among them.
void CQtDrawContext::StateChanged() { m_pCurrent = nullptr; }

QPointF CQtDrawContext::Map(DrawPoint p) const
{
    const DrawMapping& m = GetMapping();
    return {m.ToDeviceX(p.x), m.ToDeviceY(p.y)};
}

// A mapping may flip an axis, so the corners are sorted: device corners (0, 50) and (100, 10) give
// left 0, top 10, right 100, bottom 50.
QRectF CQtDrawContext::MapRect(const DrawRect& rect) const
{
    QPointF a = Map({rect.left, rect.top});
    QPointF b = Map({rect.right, rect.bottom});
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// In device pixels, by the horizontal scale alone, and at least 1: a width of 3 gives 6 at scale
// 2, but 1 at scale 0.25. A width of 0 or less means one pixel at any scale.
double CQtDrawContext::DevicePenWidth() const
{
    const DrawPen& pen = GetPen();
    if (pen.width <= 0) {
        return 1.0;
    }
    return std::max(1.0, pen.width * std::abs(GetMapping().ScaleX()));
}

void CQtDrawContext::ApplyPen()
{
    const DrawPen& pen = GetPen();
    if (pen.style == PenStyle::Null) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    double width = DevicePenWidth();
    QPen qpen(ToQColor(pen.color), width, ToQtStyle(pen.style));
    // Qt's defaults are a square cap, which would run past the end of a line, and a bevelled join,
    // which would cut the corners of outlines.
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(qpen);
}

void CQtDrawContext::ApplyBrush(const DrawBrush& brush)
{
    if (brush.style == BrushStyle::Null) {
        m_painter.setBrush(Qt::NoBrush);
    } else {
        m_painter.setBrush(ToQColor(brush.color));
    }
}

void CQtDrawContext::DoLine(DrawPoint from, DrawPoint to)
{
    ApplyPen();
    QPointF a = Map(from);
    QPointF b = Map(to);
    // A flat cap leaves the end point unpainted.
    if (a == b) {
        return;
    }
    m_painter.drawLine(a, b);
}

void CQtDrawContext::DoPolyline(const std::vector<DrawPoint>& points)
{
    // Each segment is a line of its own, so a dash pattern starts anew at every point and no joins
    // are drawn. Starting at 1 makes an empty list or a single point draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        DoLine(points[i - 1], points[i]);
    }
}

void CQtDrawContext::DoRectangle(const DrawRect& rect)
{
    QRectF r = MapRect(rect);
    // With no outline to cover the right and bottom edge pixels, the fill takes the full rectangle
    // instead of the one reduced below.
    if (GetPen().style == PenStyle::Null) {
        DoFillRect(rect, GetBrush());
        return;
    }
    ApplyPen();
    ApplyBrush(GetBrush());
    // The outline runs on the last pixel inside the right and bottom edges.
    m_painter.drawRect(r.adjusted(0, 0, -1, -1));
}

void CQtDrawContext::DoPolygon(const std::vector<DrawPoint>& points)
{
    QPolygonF polygon;
    for (DrawPoint p : points) {
        polygon << Map(p);
    }
    ApplyPen();
    ApplyBrush(GetBrush());
    // Qt closes the polygon itself. By the odd-even rule an area enclosed twice, such as the
    // middle of a five-pointed star, stays unfilled.
    m_painter.drawPolygon(polygon, Qt::OddEvenFill);
}

void CQtDrawContext::DoEllipse(const DrawRect& rect)
{
    ApplyPen();
    ApplyBrush(GetBrush());
    // Reduced by one pixel like the rectangle, so that the outline stays inside the right and
    // bottom edges.
    m_painter.drawEllipse(MapRect(rect).adjusted(0, 0, -1, -1));
}

void CQtDrawContext::DoFillRect(const DrawRect& rect, const DrawBrush& brush)
{
    QRectF r = MapRect(rect);
    // Whole pixels, as the edges name them: left..right-1.
    QRect pixels(QPoint(RoundToInt(r.left()), RoundToInt(r.top())),
                 QPoint(RoundToInt(r.right()) - 1, RoundToInt(r.bottom()) - 1));
    // An empty rectangle ends before it starts: left and right both 10 give pixels 10 to 9, which
    // is not valid and paints nothing. Edges 10 and 20 give pixels 10 to 19, so neighbours that
    // share an edge do not overlap.
    if (pixels.isValid()) {
        m_painter.fillRect(pixels, ToQColor(brush.color));
    }
}

void CQtDrawContext::DoCopyBitmap(const DrawRect& rect, const DrawBitmap& bitmap, bool inverted)
{
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        for (int32_t x = 0; x < bitmap.width; ++x) {
            image.setPixelColor(x, y, ToQColor(bitmap.At(x, y)));
        }
    }
    // Inverts the copy and not the caller's bitmap: green 00FF00 becomes FF00FF.
    if (inverted) {
        image.invertPixels();
    }
    // The image is stretched to the mapped rectangle, whatever the bitmap's own size.
    m_painter.drawImage(MapRect(rect).normalized(), image);
}

// The reference holds until the state changes and another font is looked up. Callers may keep
// Metrics() and call Current() again, because the second call returns by the shortcut and leaves
// the cache alone.
const CQtDrawContext::CachedFont& CQtDrawContext::Current() const
{
    if (m_pCurrent != nullptr) {
        return *m_pCurrent;
    }
    const DrawFont& df = GetFont();
    const DrawMapping& m = GetMapping();
    for (const CachedFont& cached : m_fonts) {
        // The scales belong to the key because one logical font needs another pixel size at each
        // scale. They are compared exactly, as they are stored copies and not recomputed values.
        if (cached.font == df && cached.scaleX == m.ScaleX() && cached.scaleY == m.ScaleY()) {
            m_pCurrent = &cached;
            return cached;
        }
    }
    // m_pCurrent is null here, so clearing leaves it no dangling entry.
    if (m_fonts.size() >= kFontCacheSize) {
        m_fonts.clear();
    }
    QFont font = Font();
    m_fonts.push_back(CachedFont{df, m.ScaleX(), m.ScaleY(), font, QFontMetricsF(font, m_painter.device())});
    m_pCurrent = &m_fonts.back();
    return *m_pCurrent;
}

// A negative height is the em size, a positive one the height of the whole cell, and 0 asks for
// the default cell. A height of -20 at scale 0.5 gives 10 pixels at once; a cell height must first
// be converted by measuring the face.
QFont CQtDrawContext::Font() const
{
    const DrawFont& df = GetFont();
    const DrawMapping& m = GetMapping();
    const DrawDevice& device = GetDevice();
    const QPaintDevice* target = m_painter.device();
    QFont::StyleHint hint = QFont::AnyStyle;
    QFont font(FamilyOf(df, hint));
    font.setStyleHint(hint);
    double emPixels = 0;
    if (df.height < 0) {
        emPixels = -df.height * std::abs(m.ScaleY());
    } else {
        // The default cell at 96 dpi is 12 * 96 / 72 = 16 pixels.
        double cellPixels =
            df.height == 0 ? kDefaultFontPoints * device.dpiY / 72.0 : df.height * std::abs(m.ScaleY());
        // A cell height: find the em size whose ascent plus descent gives it.
        font.setPixelSize(100);
        // Measured at 100 pixels to keep rounding small. If ascent and descent add up to 115
        // there, a wanted cell of 23 pixels gives 23 * 100 / 115 = 20.
        QFontMetricsF probe(font, target);
        double cell = probe.ascent() + probe.descent();
        emPixels = cell > 0 ? cellPixels * 100.0 / cell : cellPixels;
    }
    // Qt refuses a pixel size of 0, which a small font at a small scale would round to.
    font.setPixelSize(std::max(1, RoundToInt(emPixels)));
    // Weight 0 means none was asked for and becomes the normal 400; the rest is held in the range
    // Qt accepts.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(df.weight == 0 ? 400 : df.weight, 1, 1000)));
    font.setItalic(df.italic);
    font.setUnderline(df.underline);
    font.setStrikeOut(df.strikeOut);
    // Must follow size, weight and slant, since the natural width is measured on the font as set
    // so far. A wanted width of 6 against a natural 8 gives a stretch of 75 percent.
    if (df.width != 0) {
        double natural = QFontMetricsF(font, target).averageCharWidth();
        double wanted = std::abs(df.width * m.ScaleX());
        if (natural > 0) {
            font.setStretch(std::clamp(RoundToInt(100.0 * wanted / natural), 1, 4000));
        }
    }
    return font;
}

const QFontMetricsF& CQtDrawContext::Metrics() const { return Current().metrics; }

QFont CQtDrawContext::DeviceFont() const { return Current().qfont; }

// The bytes are read in the context's text code page. Measuring and drawing both convert here, so
// widths match what is drawn.
QString CQtDrawContext::Shown(std::string_view text) const
{
    return QString::fromStdString(platform::ToUtf8(text, GetTextCodePage()));
}

void CQtDrawContext::DoTextOut(DrawPoint at, std::string_view text)
{
    QString s = Shown(text);
    QPointF p = Map(at);
    const QFontMetricsF& fm = Metrics();
    // Painted before the text, which it would otherwise cover.
    if (GetBkMode() == BackgroundMode::Opaque) {
        m_painter.fillRect(QRectF(p.x(), p.y(), fm.horizontalAdvance(s), fm.height()), ToQColor(GetBkColor()));
    }
    m_painter.setFont(Current().qfont);
    m_painter.setPen(ToQColor(GetTextColor()));
    // The given point is the top left of the text cell, while Qt draws from the baseline, hence
    // the ascent.
    m_painter.drawText(QPointF(p.x(), p.y() + fm.ascent()), s);
}

void CQtDrawContext::DoDrawText(const DrawRect& rect, std::string_view text, uint32_t format)
{
    QRectF box = MapRect(rect);
    const QFontMetricsF& fm = Metrics();
    // Clip, font and pen are changed below; every way out must restore them.
    m_painter.save();
    if ((format & kDrawTextNoClip) == 0) {
        m_painter.setClipRect(box, Qt::IntersectClip);
    }
    m_painter.setFont(Current().qfont);
    m_painter.setPen(ToQColor(GetTextColor()));
    // Right wins when the right and centre flags are both set.
    const int horizontal = (format & kDrawTextRight) != 0    ? Qt::AlignRight
                           : (format & kDrawTextCenter) != 0 ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    // Wrapping is left to Qt and starts at the top of the box; the single-line flag overrides word
    // break.
    if ((format & kDrawTextWordBreak) != 0 && (format & kDrawTextSingleLine) == 0) {
        m_painter.drawText(box, horizontal | Qt::AlignTop | Qt::TextWordWrap, Shown(text));
        m_painter.restore();
        return;
    }
    std::vector<std::string_view> lines = SplitDrawTextLines(text, format);
    double y = box.top();
    if ((format & kDrawTextSingleLine) != 0) {
        if ((format & kDrawTextVCenter) != 0) {
            // Text taller than the box sticks out equally above and below: height 16 in a box of
            // 10 starts 3 pixels above its top.
            y = box.top() + (box.height() - fm.height()) / 2;
        } else if ((format & kDrawTextBottom) != 0) {
            y = box.bottom() - fm.height();
        }
    }
    for (std::string_view line : lines) {
        QString s = Shown(line);
        double width = fm.horizontalAdvance(s);
        double x = horizontal == Qt::AlignRight     ? box.right() - width
                   : horizontal == Qt::AlignHCenter ? box.left() + (box.width() - width) / 2
                                                    : box.left();
        if (GetBkMode() == BackgroundMode::Opaque) {
            m_painter.fillRect(QRectF(x, y, width, fm.height()), ToQColor(GetBkColor()));
        }
        m_painter.drawText(QPointF(x, y + fm.ascent()), s);
        y += fm.height();
    }
    m_painter.restore();
}

DrawSize CQtDrawContext::DoGetTextExtent(std::string_view text) const
{
    const QFontMetricsF& fm = Metrics();
    double width = fm.horizontalAdvance(Shown(text));
    // Rounded to whole pixels before the way back to logical units. The height is that of one
    // line, whatever the text holds.
    return {DeviceToLogicalX(RoundToInt(width)), DeviceToLogicalY(RoundToInt(fm.height()))};
}

DrawTextMetrics CQtDrawContext::DoGetTextMetrics() const
{
    const QFontMetricsF& fm = Metrics();
    const QFont& font = Current().qfont;
    DrawTextMetrics tm;
    tm.ascent = DeviceToLogicalY(RoundToInt(fm.ascent()));
    tm.descent = DeviceToLogicalY(RoundToInt(fm.descent()));
    // Added up from the converted parts, so height equals ascent plus descent exactly in spite of
    // rounding.
    tm.height = tm.ascent + tm.descent;
    // What the cell has beyond the em size: a height of 19 with an em of 16 leaves 3. Rounding or
    // an unusual face could make it negative, hence the floor of 0.
    tm.internalLeading = std::max(0, tm.height - DeviceToLogicalY(font.pixelSize()));
    tm.averageCharWidth = DeviceToLogicalX(RoundToInt(fm.averageCharWidth()));
    tm.maxCharWidth = DeviceToLogicalX(RoundToInt(fm.maxWidth()));
    return tm;
}
