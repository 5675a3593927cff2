#pragma once
// The ladder editor's view without its window: the unit it shows, the
// geometry and zoom, the scroll area, the row layout, the hit test that maps
// points to rows and columns, and the paint of rails, rows, links, cursor
// and step numbers through the drawing interface. The Qt view is a scroll
// area over it; tests drive it directly with a client size of their own.
//
// Coordinates are logical view units: x from the left of the rail column,
// y from the top of the first shown row; the client area is the part of
// them the window shows, at its scroll position.

#include "app/DrawContext.h"
#include "ladder/LadderPainter.h"
#include "ladder/LadderValueSource.h"

#include <cstdint>
#include <string>
#include <vector>

class CCommentStore;
class CLadderProgram;
class CLadderRung;
class CMainFrameCore;

// What the hit test found: a row (-1 none), a column (-1 the rail, -2 a
// comment row, -3 nothing) and the row's kind.
struct LadderHit {
    int32_t row = -1;
    int32_t column = -3;
    int32_t kind = 0;
    bool operator==(const LadderHit&) const = default;
};

inline constexpr int32_t kStrProgramLocked = 62861;
inline constexpr int32_t kStrOverwriteMode = 62768;
inline constexpr int32_t kStrInsertMode = 62769;

class CLadderViewCore {
public:
    explicit CLadderViewCore(CMainFrameCore& frame);
    virtual ~CLadderViewCore();
    CLadderViewCore(const CLadderViewCore&) = delete;
    CLadderViewCore& operator=(const CLadderViewCore&) = delete;

    CMainFrameCore& Frame() const { return m_frame; }
    // The unit shown: the document's current ladder unit; null when none.
    CLadderProgram* GetProgram() const;
    CCommentStore* GetCommentStore() const;

    // --- geometry and zoom ------------------------------------------------
    void ApplyZoom();
    void RecreateFont(int32_t weight);
    void OnZoomIn();
    void OnZoomOut();
    const DrawFont& GetFont() const { return m_font; }
    CLadderPainter& GetPainter() { return m_painter; }

    // --- scroll area and layout ---------------------------------------------
    void UpdateScrollSizes(DrawSize& total);
    void ScrollToCursor();
    void KeepCursorRowVisible();
    void KeepCursorColumnVisible();
    LadderHit HitTest(int32_t x, int32_t y) const;
    int32_t RowFromY(int32_t y) const;
    int32_t ColumnFromPoint(int32_t x, int32_t y) const;
    int32_t GetTotalHeight() const;
    bool IsInsideNetwork(int32_t x, int32_t y) const;
    void LayoutRows(bool showElementComments, bool showLineComments, bool showOutputComments);
    // The client area at the scroll position, in view units.
    DrawRect ClientRect() const;
    // What the window reports: its client size and its scroll position.
    void SetClientSize(int32_t width, int32_t height);
    void SetScrollPosition(int32_t x, int32_t y);
    int32_t ScrollX() const { return m_nScrollX; }
    int32_t ScrollY() const { return m_nScrollY; }

    // A comment row's text as drawn: CR LF inserted once a line holds 110
    // columns, never inside a double-byte character; lines counted.
    static std::string WrapComment(const std::string& text, int32_t* lines);
    static int32_t CountCommentLines(const std::string& text);

    // --- painting ------------------------------------------------------------
    void OnDraw(CDrawContext& dc);
    void DrawCellRow(CDrawContext& dc, const CLadderRung& rung);
    void DrawLineCommentRow(CDrawContext& dc, const CLadderRung& rung);
    void DrawOutputCommentRow(CDrawContext& dc, const CLadderRung& rung);
    void DrawVerticalLinks(CDrawContext& dc, const CLadderRung& rung);
    void DrawRails(CDrawContext& dc, int32_t cellWidth);
    void DrawCursor(CDrawContext& dc, int32_t rowKind, int32_t row, int32_t column);
    void DrawStepNumbers(CDrawContext& dc);
    void ApplyPendingCursor();

    // --- watched values --------------------------------------------------------
    // One poll's results: the last list becomes the previous one.
    void SetMonitorValues(MonitorValueList values);
    void ClearMonitorValues();
    const MonitorValueList& MonitorValues() const { return m_monitorValues; }
    const MonitorValueList& PreviousMonitorValues() const { return m_prevMonitorValues; }

    // Members of the view, as the editor's parts share them.
    int32_t m_nMessageCode = 0;
    std::string m_strMessage;
    int32_t m_nTool = 0;
    int32_t m_nRowHeightFactor = 1;
    int32_t m_nRows = 8000;
    int32_t m_nCellWidth = 73;
    int32_t m_nRailWidth = 94;
    int32_t m_nWidestRung = 9;
    DrawSize m_sizeTotal;
    bool m_bHasSelection = false;
    int32_t m_nHitRow = 0;
    int32_t m_nHitColumn = 0;
    int32_t m_nHitRowKind = 0;
    bool m_bPrinting = false;
    int32_t m_nPageTop = 0;
    bool m_bInsertMode = false;
    int32_t m_nScreenDpiY = 96;
    const CCommentStore* m_pComments = nullptr;
    CLadderProgram* m_pProgram = nullptr;
    DrawPen m_penCursor = DrawPen::Solid(kLadderCursorColor, 0);

protected:
    // The window side; nothing happens without a window.
    // The scroll area's size changed: the window sets its scroll bars.
    virtual void ScrollSizesChanged(const DrawSize& /*total*/, const DrawSize& /*page*/) {}
    // The scroll position changed by the view's own move.
    virtual void ScrollPositionChanged() {}
    virtual void InvalidateAll() {}

private:
    int32_t RowHeight() const;          // a laid-out cell row, doubled with element comments
    int32_t PaintedRowWidth() const;    // (W + 2.3) x cell width + 1
    void MoveCursorOffHiddenRow(int32_t row);
    void DrawLockedNotice(CDrawContext& dc);
    int32_t CommentBandRight() const;
    void DrawCommentBand(CDrawContext& dc, const CLadderRung& rung, int32_t bottom, int32_t textRight,
                         const std::string& text, uint32_t format);
    void MoveScroll(int32_t x, int32_t y);

    CMainFrameCore& m_frame;
    CLadderPainter m_painter;
    DrawFont m_font;
    MonitorValueList m_monitorValues;
    MonitorValueList m_prevMonitorValues;
    int32_t m_nScrollX = 0;
    int32_t m_nScrollY = 0;
    int32_t m_nClientWidth = 0;
    int32_t m_nClientHeight = 0;
};
