#pragma once
// The one drawing interface for screen and paper. Painters (ladder, IL, SFC,
// FBD, the print pages) draw in logical units through a window-to-device
// mapping, with pens, brushes and fonts selected as values. The window
// draws through a QPainter implementation (app/ui/QtDrawContext.h), tests
// through a recording one (tests/support/RecordingDrawContext.h).
//
// Conventions, as a PLC programmer's old tools drew:
// - Colours are 0x00BBGGRR values, red in the low byte (Rgb builds them).
// - A line from a to b paints a but not b.
// - A rectangle (left, top, right, bottom) covers left..right-1 and
//   top..bottom-1 in the direction its edges run.
// - A text is placed by the top-left corner of its first character cell and
//   always reads upright, whatever direction the mapping gives y.
// - Font heights and widths are logical units: a positive height is the
//   character cell (ascent plus descent), a negative one the character
//   height without internal leading, 0 a default; width 0 keeps the face's
//   own proportions, any other value is the average character width.
// - Texts are code-page bytes (GBK), as the model holds them.

#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using DrawColor = uint32_t;

constexpr DrawColor Rgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr uint32_t RedOf(DrawColor c) { return c & 0xFF; }
constexpr uint32_t GreenOf(DrawColor c) { return (c >> 8) & 0xFF; }
constexpr uint32_t BlueOf(DrawColor c) { return (c >> 16) & 0xFF; }

inline constexpr DrawColor kDrawBlack = Rgb(0, 0, 0);
inline constexpr DrawColor kDrawWhite = Rgb(255, 255, 255);

struct DrawPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const DrawPoint&) const = default;
};

struct DrawSize {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const DrawSize&) const = default;
};

struct DrawRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const DrawRect&) const = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, Null };

struct DrawPen {
    PenStyle style = PenStyle::Solid;
    int32_t width = 0;  // logical units; 0 is one device pixel at any scale
    DrawColor color = kDrawBlack;

    static DrawPen Solid(DrawColor color, int32_t width = 1) { return {PenStyle::Solid, width, color}; }
    static DrawPen Styled(PenStyle style, DrawColor color, int32_t width = 1) { return {style, width, color}; }
    static DrawPen Null() { return {PenStyle::Null, 1, kDrawBlack}; }
    bool operator==(const DrawPen&) const = default;
};

enum class BrushStyle { Solid, Null };

struct DrawBrush {
    BrushStyle style = BrushStyle::Solid;
    DrawColor color = kDrawWhite;

    static DrawBrush Solid(DrawColor color) { return {BrushStyle::Solid, color}; }
    static DrawBrush Null() { return {BrushStyle::Null, kDrawWhite}; }
    bool operator==(const DrawBrush&) const = default;
};

// Families of a font description without a face name.
enum : int32_t {
    kFontFamilyDontCare = 0x00,
    kFontFamilyRoman = 0x10,   // serif
    kFontFamilySwiss = 0x20,   // sans-serif
    kFontFamilyModern = 0x30,  // fixed pitch
};

struct DrawFont {
    std::string face;            // empty: chosen by family
    int32_t height = 0;          // see the conventions above
    int32_t width = 0;
    int32_t weight = 0;          // 100..900, 0 the normal weight (400)
    int32_t pitchAndFamily = 0;  // family in the high nibble
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    static DrawFont Face(std::string face, int32_t height, int32_t width = 0, int32_t weight = 0)
    {
        DrawFont f;
        f.face = std::move(face);
        f.height = height;
        f.width = width;
        f.weight = weight;
        return f;
    }
    bool operator==(const DrawFont&) const = default;
};

// A small picture of its own pixels, 0x00BBGGRR each, row by row from the
// top; the resource bitmaps of the displays.
struct DrawBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<DrawColor> pixels;  // width x height of them

    DrawColor At(int32_t x, int32_t y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Its first `columns` columns (all of them when it has no more).
    DrawBitmap LeftPart(int32_t columns) const;
    bool operator==(const DrawBitmap&) const = default;
};

// Measures of the selected font, in logical units.
struct DrawTextMetrics {
    int32_t height = 0;  // ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t averageCharWidth = 0;
    int32_t maxCharWidth = 0;
};

enum class BackgroundMode { Transparent, Opaque };

// How logical units become device pixels.
// Text: one unit a pixel, y down. LoMetric: 0.1 mm, y up. Anisotropic: the
// window extent maps onto the viewport extent freely. Isotropic: the same,
// with the viewport extent shrunk so that both axes scale alike.
enum class MapMode { Text, LoMetric, Isotropic, Anisotropic };

// What the context draws on.
struct DrawDevice {
    bool printing = false;
    int32_t widthPixels = 0;  // drawable area
    int32_t heightPixels = 0;
    int32_t widthMm = 0;      // the same area in millimetres
    int32_t heightMm = 0;
    int32_t dpiX = 96;        // device pixels per inch
    int32_t dpiY = 96;
};

// The window-to-device mapping: device = (logical - window origin) x
// viewport extent / window extent + viewport origin, on each axis.
struct DrawMapping {
    MapMode mode = MapMode::Text;
    DrawPoint windowOrg;
    DrawPoint viewportOrg;
    DrawSize windowExt{1, 1};
    DrawSize viewportExt{1, 1};

    double ScaleX() const;  // device pixels per logical unit, signed
    double ScaleY() const;
    double ToDeviceX(double x) const;
    double ToDeviceY(double y) const;
    double ToLogicalX(double x) const;
    double ToLogicalY(double y) const;
};

// Alignment and layout of DrawText.
enum : uint32_t {
    kDrawTextLeft = 0x0000,
    kDrawTextCenter = 0x0001,
    kDrawTextRight = 0x0002,
    kDrawTextTop = 0x0000,
    kDrawTextVCenter = 0x0004,  // single lines only
    kDrawTextBottom = 0x0008,   // single lines only
    kDrawTextWordBreak = 0x0010,
    kDrawTextSingleLine = 0x0020,
    kDrawTextNoClip = 0x0100,
};

class CDrawContext {
public:
    explicit CDrawContext(const DrawDevice& device);
    virtual ~CDrawContext() = default;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    const DrawDevice& GetDevice() const { return m_device; }
    bool IsPrinting() const { return m_device.printing; }

    // Mapping. Setting a mode sets its extents (Text, LoMetric) or keeps
    // the current ones (Isotropic, Anisotropic); extents change only in
    // the last two modes. The origins change in every mode.
    MapMode SetMapMode(MapMode mode);
    MapMode GetMapMode() const { return m_state.mapping.mode; }
    DrawPoint SetWindowOrg(int32_t x, int32_t y);
    DrawPoint SetViewportOrg(int32_t x, int32_t y);
    DrawSize SetWindowExt(int32_t cx, int32_t cy);
    DrawSize SetViewportExt(int32_t cx, int32_t cy);
    const DrawMapping& GetMapping() const { return m_state.mapping; }
    DrawPoint LogicalToDevice(DrawPoint p) const;
    DrawPoint DeviceToLogical(DrawPoint p) const;
    // Lengths, without sign: a logical length in device pixels and back.
    int32_t LogicalToDeviceX(int32_t length) const;
    int32_t LogicalToDeviceY(int32_t length) const;
    int32_t DeviceToLogicalX(int32_t length) const;
    int32_t DeviceToLogicalY(int32_t length) const;

    // The part of the device that needs drawing, in logical units (top
    // above bottom on the page whatever the y direction). The whole device
    // unless the owner narrows it.
    DrawRect GetClipBox() const;
    void SetDeviceClip(const DrawRect& devicePixels) { m_deviceClip = devicePixels; }

    // Selection: each returns what was selected before.
    DrawPen SelectPen(const DrawPen& pen);
    DrawBrush SelectBrush(const DrawBrush& brush);
    DrawFont SelectFont(const DrawFont& font);
    DrawColor SetTextColor(DrawColor color);
    DrawColor SetBkColor(DrawColor color);
    BackgroundMode SetBkMode(BackgroundMode mode);
    // The code page of the texts drawn: the system's own texts are GBK, a
    // project's own are shown in the project code page.
    platform::CodePage SetTextCodePage(platform::CodePage page);
    const DrawPen& GetPen() const { return m_state.pen; }
    const DrawBrush& GetBrush() const { return m_state.brush; }
    const DrawFont& GetFont() const { return m_state.font; }
    DrawColor GetTextColor() const { return m_state.textColor; }
    DrawColor GetBkColor() const { return m_state.bkColor; }
    BackgroundMode GetBkMode() const { return m_state.bkMode; }
    platform::CodePage GetTextCodePage() const { return m_state.textCodePage; }

    // Saves and restores the selections, colours, modes and mapping.
    void SaveState();
    void RestoreState();

    // Lines with the selected pen; the end point is not painted.
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    DrawPoint GetCurrentPosition() const { return m_position; }
    void Polyline(const std::vector<DrawPoint>& points);

    // Outlined with the selected pen and filled with the selected brush.
    void Rectangle(const DrawRect& rect);
    void Polygon(const std::vector<DrawPoint>& points);
    void Ellipse(const DrawRect& rect);
    // Filled with the given brush, no outline.
    void FillRect(const DrawRect& rect, const DrawBrush& brush);

    // Texts in the selected font and text colour; in opaque mode over a
    // box of the background colour.
    void TextOut(int32_t x, int32_t y, std::string_view text);
    void DrawText(const DrawRect& rect, std::string_view text, uint32_t format);
    DrawSize GetTextExtent(std::string_view text) const;
    DrawTextMetrics GetTextMetrics() const;

    // A bitmap copied with its top-left corner at (x, y), one logical unit
    // a pixel; inverted, each colour becomes its complement. A bitmap
    // whose pixels do not fill its size draws nothing.
    void CopyBitmap(int32_t x, int32_t y, const DrawBitmap& bitmap, bool inverted = false);

protected:
    // The primitives an implementation provides, in logical units, with
    // the state above already in force.
    virtual void DoLine(DrawPoint from, DrawPoint to) = 0;
    virtual void DoPolyline(const std::vector<DrawPoint>& points) = 0;
    virtual void DoRectangle(const DrawRect& rect) = 0;
    virtual void DoPolygon(const std::vector<DrawPoint>& points) = 0;
    virtual void DoEllipse(const DrawRect& rect) = 0;
    virtual void DoFillRect(const DrawRect& rect, const DrawBrush& brush) = 0;
    virtual void DoTextOut(DrawPoint at, std::string_view text) = 0;
    virtual void DoDrawText(const DrawRect& rect, std::string_view text, uint32_t format) = 0;
    virtual DrawSize DoGetTextExtent(std::string_view text) const = 0;
    virtual DrawTextMetrics DoGetTextMetrics() const = 0;
    virtual void DoCopyBitmap(const DrawRect& rect, const DrawBitmap& bitmap, bool inverted) = 0;
    // Told after the font, pen or mapping changed, for caches.
    virtual void StateChanged() {}

private:
    struct State {
        DrawMapping mapping;
        DrawPen pen;
        DrawBrush brush;
        DrawFont font;
        DrawColor textColor = kDrawBlack;
        DrawColor bkColor = kDrawWhite;
        BackgroundMode bkMode = BackgroundMode::Opaque;
        platform::CodePage textCodePage = platform::CodePage::Gbk;
    };
    void FitIsotropic();

    DrawDevice m_device;
    State m_state;
    std::vector<State> m_saved;
    DrawPoint m_position;
    DrawRect m_deviceClip;
};

// Restores the context's selections and mapping when it goes.
class CDrawStateGuard {
public:
    explicit CDrawStateGuard(CDrawContext& dc) : m_dc(dc) { m_dc.SaveState(); }
    ~CDrawStateGuard() { m_dc.RestoreState(); }
    CDrawStateGuard(const CDrawStateGuard&) = delete;
    CDrawStateGuard& operator=(const CDrawStateGuard&) = delete;

private:
    CDrawContext& m_dc;
};

// The lines of a DrawText text: CR LF, CR or LF end a line; a single-line
// format keeps the whole text as one line.
std::vector<std::string_view> SplitDrawTextLines(std::string_view text, uint32_t format);
