#pragma once
// The FBD editor's view without its window: the program unit it shows, the
// scroll area, the paint of the networks and the overlays (the wire being
// drawn, the pin marker, the rubber band), the mouse and keys that select,
// wire and delete, and the resources the blocks and networks draw with.
// The Qt view is a scroll area over it; tests drive it directly with a
// client size of their own.
//
// Coordinates are the drawing's logical units (one a screen pixel); the
// scroll position is the origin of the client area.

#include "app/DrawContext.h"
#include "fbd/FbdMonitor.h"
#include "fbd/FbdViewContext.h"
#include "fbd/blocks/BlockContext.h"

#include <cstdint>
#include <string>
#include <vector>

class CFBDBlock;
class CFBDNetwork;
class CFBDProgram;
class CMainFrameCore;

// The cursors of the view: the arrow, placing a block, a wire may end here,
// a wire may not end here.
enum class FbdCursor { Arrow, Place, Join, Refused };

// A key as the view takes it.
enum class FbdKey { PageUp, PageDown, Home, End, Up, Down, Insert, Delete, F, Other };

// What the context menu shows besides its commands.
struct FbdContextMenu {
    bool undo = false;
    bool redo = false;
    bool showComments = false;  // checked
};

inline constexpr int32_t kFbdToolSelect = 0;
inline constexpr int32_t kFbdToolWire = 1;
inline constexpr int32_t kStrFbdLocked = 62861;
inline constexpr int32_t kStrFbdOverwrite = 62768;
inline constexpr int32_t kStrFbdInsert = 62769;
inline constexpr int32_t kStrFbdUndoUnavailable = 63601;
inline constexpr int32_t kStrFbdUndoStepLost = 63602;
inline constexpr int32_t kStrFbdUndoStepNotDone = 63608;
inline constexpr int32_t kStrFbdCopyBufferDamaged = 63604;
// The ladder message that refuses a paste of comments alone with nothing current.
inline constexpr int32_t kLadFbdCannotPasteHere = 43;

class CFBDViewCore : public IFbdViewContext, public IFbdBlockContext {
public:
    // Paint margins around the drawing, and the larger scroll margins'
    // counterparts: the scroll size leaves 10 and 150.
    static constexpr int32_t kPaintMarginX = 20;
    static constexpr int32_t kPaintMarginY = 160;
    static constexpr int32_t kScrollMarginX = 10;
    static constexpr int32_t kScrollMarginY = 150;
    // A drag of at most this much selects no block or wire.
    static constexpr int32_t kBandSlack = 5;

    CFBDViewCore(CMainFrameCore& frame, int32_t dpi);
    ~CFBDViewCore() override;
    CFBDViewCore(const CFBDViewCore&) = delete;
    CFBDViewCore& operator=(const CFBDViewCore&) = delete;

    CMainFrameCore& Frame() const { return m_frame; }
    // The document's current FBD unit; null without one.
    CFBDProgram* GetProgram() const;

    // --- Scrolling.
    void SetClientSize(int32_t cx, int32_t cy);
    DrawSize ClientSize() const { return m_client; }
    // Kept within the scroll range.
    void SetScrollPosition(int32_t x, int32_t y);
    int32_t ScrollX() const { return m_scroll.x; }
    int32_t ScrollY() const { return m_scroll.y; }
    DrawSize TotalSize() const { return m_total; }
    // The scrollable size: the drawing with margins of 10 and 150.
    void UpdateScrollSizes();
    // After another unit became current: laid out anew, scroll sizes kept.
    void AttachProgram();

    // --- Paint: the whole client area, in logical units at the scroll
    // position; the context's origin is the caller's.
    void OnDraw(CDrawContext& dc);
    // The size the paint covers: the drawing with its margins, at least the
    // client area.
    DrawSize PaintSize() const;

    // --- Mouse and keys; points in drawing coordinates.
    void OnLButtonDown(DrawPoint point, bool ctrl);
    void OnMouseMove(DrawPoint point, bool leftOnly);
    void OnLButtonUp();
    void OnRButtonDown(DrawPoint point);
    void OnKeyDown(FbdKey key, bool ctrl);
    // The tip of the operand under the point while selecting or wiring:
    // its number, data width and usable elements; empty over anything else.
    std::string OperandTipAt(DrawPoint point);
    // The wiring rule: whether source's output may go into target's pin.
    bool CanConnect(const CFBDBlock& target, const CFBDBlock& source, int32_t pin) const;

    // --- Selection and deletion.
    void OnEditSelectAll();
    void OnEditDelete();
    void DeleteSelection();
    void SyncCurrentPosition();
    void SelectRow(int32_t network, int32_t comment);
    void SelectBlockAt(int32_t network, int32_t block);
    void ScrollToSelection();
    // Drops a pending pasted selection.
    void ClearSelection();
    // Inserts networks at the current position: comments above it travel
    // with them, a last network of comments alone gives them to the current.
    void InsertNetworks(std::vector<CFBDNetwork> networks);

    // --- Undo and redo: whole-unit steps in files, at most 17 a list.
    // The unit as it stands becomes an undo step; the redo steps go.
    void SaveUndoSnapshot();
    void OnEditUndo();
    void OnEditRedo();
    bool CanUndoRedo(bool undo) const;
    // Both lists emptied, their files deleted.
    void DiscardSnapshots();
    const std::vector<std::string>& UndoFiles() const { return m_undoFiles; }
    const std::vector<std::string>& RedoFiles() const { return m_redoFiles; }

    // --- Copy, cut and paste through the copy buffer file.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    // Writes the selection into the buffer.
    void CopyToBuffer();
    // Reads the buffer and inserts its networks at the current position;
    // false when nothing was pasted.
    bool PasteFromBuffer();

    // The frame's commands of the view.
    bool IsCommandEnabled(int32_t command) const;
    void RunCommand(int32_t command);
    static bool HandlesCommand(int32_t command);

    // The palette's tool: a block code places blocks, anything else selects.
    void SetTool(int32_t tool);

    bool CanEdit() const;
    FbdCursor Cursor() const { return m_cursor; }

    // --- Online monitoring (fbd/FbdMonitor.cpp): switched on and off, the
    // requests of every block before each pass, the pass's values kept for
    // the blocks to draw.
    void OnMonitorOnOff();
    void SetMonitorElementLists();
    void OnMonitorValues(const std::vector<MonitorResult>& values);
    void OnSimulationChanged();
    // A double click while monitoring (not in sync update) or simulating
    // opens the element setting on the selected block of the network under
    // the point; false at any other time.
    bool OnMonitorDoubleClick(DrawPoint point);
    CFBDMonitorClient m_monitorClient{*this};

    // --- IFbdViewContext and IFbdBlockContext: the view's resources.
    DrawPen GetWirePen() const override { return m_viewResources.GetWirePen(); }
    DrawPen GetSelectedBoxPen() const override { return m_viewResources.GetSelectedBoxPen(); }
    DrawPen GetCommentFramePen() const override { return m_viewResources.GetCommentFramePen(); }
    DrawFont GetNetworkCommentFont() const override { return m_viewResources.GetNetworkCommentFont(); }
    DrawPen GetSelectionPen() const override { return m_viewResources.GetSelectionPen(); }
    DrawBrush GetSelectionBrush() const override { return m_viewResources.GetSelectionBrush(); }
    DrawPen GetUncompiledPen() const override { return m_viewResources.GetUncompiledPen(); }
    DrawBrush GetUncompiledBrush() const override { return m_viewResources.GetUncompiledBrush(); }
    DrawRect GetVisibleRect() const override;
    int32_t GetMaxNetworkWidth() const override;

    DrawFont GetNameFont() const override { return m_blockResources.GetNameFont(); }
    DrawFont GetOperandFont() const override { return m_blockResources.GetOperandFont(); }
    DrawFont GetPinLabelFont() const override { return m_blockResources.GetPinLabelFont(); }
    DrawFont GetCommentFont() const override { return m_blockResources.GetCommentFont(); }
    DrawPen GetBoxPen() const override { return m_blockResources.GetBoxPen(); }
    DrawPen GetPinPen() const override { return m_blockResources.GetPinPen(); }
    DrawPen GetContactPen() const override { return m_blockResources.GetContactPen(); }
    DrawPen GetOnStatePen() const override { return m_blockResources.GetOnStatePen(); }
    DrawColor GetOperandColor() const override { return m_blockResources.GetOperandColor(); }
    DrawColor GetUnsetOperandColor() const override { return m_blockResources.GetUnsetOperandColor(); }
    DrawColor GetMonitorValueColor() const override { return m_blockResources.GetMonitorValueColor(); }
    bool ShowComments() const override;
    bool GetOpenOperandEditor(int32_t& position, bool& invalid) const override;
    const CMainFrameState* GetFrame() const override;
    const std::vector<MonitorResult>* GetMonitorResults() const override;

    // --- State shared with the window and the tests.
    int32_t m_nToolMode = kFbdToolSelect;
    int32_t m_bInsertMode = 0;
    CFBDBlock* m_pWireSource = nullptr;
    CFBDBlock* m_pWireTarget = nullptr;
    int32_t m_nWireTargetPin = 0;
    int32_t m_nWireNetwork = 0;
    int32_t m_bTargetChosen = 0;
    int32_t m_bSourceChosen = 0;
    DrawPoint m_ptWireStart;
    DrawPoint m_ptWireEnd;
    int32_t m_bPinMarker = 0;
    DrawPoint m_ptPinMarker;
    int32_t m_bRubberBand = 0;
    DrawPoint m_ptAnchor;
    DrawPoint m_ptRubberEnd;
    DrawRect m_rcBand;
    int32_t m_bButtonDown = 0;
    int32_t m_bRefusedCursor = 1;

protected:
    // What the view asks of its window.
    virtual void InvalidateAll() = 0;
    virtual void ScrollSizesChanged() = 0;
    virtual void ScrollPositionChanged() = 0;
    virtual void CursorChanged(FbdCursor cursor) = 0;
    virtual void ShowContextMenu(const FbdContextMenu& menu) = 0;
    // Takes the keyboard focus (select all, right click).
    virtual void TakeFocus() = 0;

    void UpdateCursor();
    void SetCursor(FbdCursor cursor);
    void ShowInsertMode();

private:
    struct PinHit {
        bool hit = false;       // a pin was under the point
        bool completed = false; // a wire was completed
    };

    int32_t NetworkOfBlock(const CFBDBlock& block) const;
    bool InDiagramBand(const CFBDNetwork& network, int32_t y) const;
    void ClickPins(CFBDProgram& unit, DrawPoint point, PinHit& pins);
    void ChooseWireEnd(CFBDProgram& unit, std::size_t network, CFBDBlock& block, int32_t pin, PinHit& pins);
    void CompleteWire(CFBDProgram& unit, std::size_t network);
    void ClickBlocksAndWires(CFBDProgram& unit, DrawPoint point, bool ctrl, const PinHit& pins);
    void ClickComments(CFBDProgram& unit, DrawPoint point, bool ctrl);
    void SelectByBand(CFBDProgram& unit, const DrawRect& previous);
    void MarkPins(CFBDProgram& unit, DrawPoint point);
    void MoveRow(CFBDProgram& unit, bool up);
    void DropWireInProgress();
    std::vector<uint8_t> UnitBytes() const;
    // What copy, cut, paste, undo and redo do first: focus, a wire dropped.
    bool BeginClipboardCommand();
    // An edit keeps the state before it as a step only when it changed the unit.
    void EndEdit(const std::vector<uint8_t>& before);
    bool PushSnapshot(std::vector<std::string>& files, const std::vector<uint8_t>& bytes);
    bool RestoreSnapshot(std::vector<std::string>& from, bool redo);

    void ScrollBy(int32_t dx, int32_t dy);

    CMainFrameCore& m_frame;
    CFbdFixedViewContext m_viewResources;
    CFbdFixedBlockContext m_blockResources;
    DrawSize m_client{0, 0};
    DrawSize m_total{kScrollMarginX, kScrollMarginY};
    DrawPoint m_scroll;
    FbdCursor m_cursor = FbdCursor::Arrow;
    std::vector<std::string> m_undoFiles;
    std::vector<std::string> m_redoFiles;
    bool m_bUndoFailureShown = false;
    std::vector<MonitorResult> m_monitorResults;
    bool m_bHasMonitorResults = false;
};

// The layout's idea of an FBD palette code: a block placed by it (above 6100
// and no category item).
bool IsFbdBlockTool(int32_t tool);
