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
#include "document/FindRequests.h"
#include "fbd/FbdMonitor.h"
#include "fbd/FbdViewContext.h"
#include "fbd/blocks/BlockContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFBDBlock;
class CFBDNetwork;
class CFBDProgram;
class CFbdElementDlgModel;
class CFbdInstrPropModel;
class CMainFrameCore;
struct UnitQuery;
class COperandEditModel;
struct LadderCommentModel;
struct OperandEditorPlacement;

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

class CFBDViewCore : public IFbdViewContext, public IFbdBlockContext, public IFindReceiver {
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
    // A release over a pin ends the wire the press began there: a wire
    // dragged from pin to pin is made as by two clicks.
    void OnLButtonUp(DrawPoint point);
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

    // --- Find, replace, list find and go to (FbdViewFind.cpp): the shared
    // dialogs' requests, through this unit and then the other programs.
    void OnFindNext(const FindRequest& request) override;
    void OnReplace(const ReplaceRequest& request, int32_t mode) override;
    // Each true with the hit shown, here or in the editor of its program;
    // option 0 or 10 backward, else forward. The element is canonical, the
    // statement trimmed and upper case (an FBD block matches its mnemonic).
    bool FindElementNext(const std::string& element, int32_t option);
    bool FindElementFromStart(const std::string& element);
    bool FindInstructionNext(const std::string& statement, int32_t option);
    bool FindInstructionFromStart(const std::string& statement);
    // Modes 512 and 513 in this unit, 256 and 257 in the project.
    void ReplaceAll(const ReplaceRequest& request, int32_t mode);
    void ReplaceInProject(const std::string& find, const std::string& replace, bool follows);
    // Command 33001 and Ctrl+F: the list find, preset with ListFindSeed.
    void OnListFind();
    // The element of the first selected block: an element box's own, else
    // that of its first set operand naming one; empty for none.
    std::string ListFindSeed() const;
    // Command 32802, disabled here: the dialog's step leads nowhere.
    void OnGoTo();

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
    // --- Placing from the palette (FbdPlacing.cpp): the network the block
    // of the tool went into, -1 when none was placed; then the placement
    // becomes the current position.
    int32_t PlaceBlock(CFBDProgram& unit, DrawPoint point);
    void FinishPlacement(CFBDProgram& unit, int32_t network);

    // --- The in-place operand editor (FbdOperandEdit.cpp). At most one is
    // open; the label's point is in drawing coordinates.
    void OpenOperandEditor(CFBDBlock& block, int32_t position, int32_t network, DrawPoint label, int32_t labelWidth);
    // A click elsewhere in the view: the text is applied and the editor closes.
    void CommitOperandEditor();
    // Undo, redo, a dialog, another unit: the editor closes, nothing applied.
    void CancelOperandEditor();
    // What the editor's window reports: Enter, Esc, the focus gone elsewhere.
    void OnOperandEditorEnter(const std::string& text);
    void OnOperandEditorEscape();
    void OnOperandEditorFocusLost(const std::string& text);
    const COperandEditModel* OperandEditor() const { return m_pOperandEdit.get(); }

    // --- Double click: a network comment's text or a block's properties
    // (FbdProperties.cpp).
    void OnLButtonDblClk(DrawPoint point, bool ctrl);

    // --- Network comments and the comment display (FbdNetworkComments.cpp).
    void OnNetworkComment();
    void OnShowComments();
    bool IsCommandChecked(int32_t command) const;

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
    // The press of the button held down chose the first end of a wire.
    bool m_bWireFromPress = false;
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
    // The project's list find, modal, with its first text.
    virtual void RunListFindDialog(const std::string& text) = 0;
    // The go-to dialog, modal; its step, none when cancelled.
    virtual std::optional<int32_t> AskGoToStep() = 0;
    // Paints at once, before the call returns.
    virtual void RedrawNow() = 0;
    // The operand editor's window: shown over a label with the text all
    // selected, its text, and its closing.
    virtual void ShowOperandEditor(const OperandEditorPlacement& placement, const std::string& text) = 0;
    virtual std::string OperandEditorText() const = 0;
    virtual void CloseOperandEditorWindow() = 0;
    // The modal dialogs over their models; true for OK.
    virtual bool RunElementDialog(CFbdElementDlgModel& model) = 0;
    virtual bool RunInstrPropDialog(CFbdInstrPropModel& model) = 0;
    virtual bool RunCommentDialog(LadderCommentModel& model) = 0;

    void UpdateCursor();
    void SetCursor(FbdCursor cursor);
    void ShowInsertMode();

private:
    struct PinHit {
        bool hit = false;       // a pin was under the point
        bool completed = false; // a wire was completed
        bool label = false;     // the operand editor opened on a label
    };

    int32_t NetworkOfBlock(const CFBDBlock& block) const;
    bool InDiagramBand(const CFBDNetwork& network, int32_t y) const;
    void ClickPins(CFBDProgram& unit, DrawPoint point, PinHit& pins);
    bool IsOnPin(DrawPoint point);
    void ChooseWireEnd(CFBDProgram& unit, std::size_t network, CFBDBlock& block, int32_t pin, PinHit& pins);
    void CompleteWire(CFBDProgram& unit, std::size_t network);
    void ClickBlocksAndWires(CFBDProgram& unit, DrawPoint point, bool ctrl, const PinHit& pins);
    void ClickComments(CFBDProgram& unit, DrawPoint point, bool ctrl);
    void SelectByBand(CFBDProgram& unit, const DrawRect& previous);
    void MarkPins(CFBDProgram& unit, DrawPoint point);
    void MoveRow(CFBDProgram& unit, bool up);
    void DropWireInProgress();
    // The unit as a step holds it, its usage tables raised to cover its
    // blocks first (CFBDProgram::SaveStep).
    std::vector<uint8_t> UnitBytes() const;
    // What copy, cut, paste, undo and redo do first: focus, a wire dropped.
    bool BeginClipboardCommand();
    // An edit keeps the state before it as a step only when it changed the unit.
    void EndEdit(const std::vector<uint8_t>& before);
    bool PushSnapshot(std::vector<std::string>& files, const std::vector<uint8_t>& bytes);
    bool RestoreSnapshot(std::vector<std::string>& from, bool redo);

    void ScrollBy(int32_t dx, int32_t dy);
    bool FindNext(const UnitQuery& query, bool forward);
    bool FindFromStart(const UnitQuery& query);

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
    std::unique_ptr<COperandEditModel> m_pOperandEdit;

    void FinishOperandEdit(const std::string& text);
    void EditNetworkCommentText(CFBDProgram& unit, std::size_t network, std::size_t comment);
    void EditBlockProperties(CFBDProgram& unit, std::size_t network, CFBDBlock& block);
};

// The layout's idea of an FBD palette code: a block placed by it (above 6100
// and no category item).
bool IsFbdBlockTool(int32_t tool);
