/*
 * Edits the FBD program on screen: mouse, key and menu events become changes to the current
 * program's networks, which are then laid out, measured for scrolling and repainted. A click runs
 * through pins, blocks and wires, comments and block placement in that order, steered by the tool
 * mode and the two flags for chosen wire ends. Handlers look the program up afresh and open a
 * block context scope before they measure or hit-test blocks. Changes are kept for undo as
 * serialised copies of the whole unit in snapshot files, taken before the change. After a change
 * the order is Relayout, UpdateScrollSizes, then scrolling, because scroll positions are clamped
 * to the measured size.
 */
#include "fbd/FbdViewCore.h"

#include "app/MainFrameCore.h"
#include "document/QY700Doc.h"
#include "fbd/FbdLinks.h"
#include "fbd/FbdProgram.h"
#include "fbd/OperandEditRules.h"
#include "fbd/blocks/FBDBlock.h"
#include "platform/Paths.h"
#include "program/ByteStream.h"
#include "program/ProjectFileVersion.h"
#include "program/ResourceTexts.h"
#include "program/SnapshotFiles.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int32_t kCmdUndo = 57643;
constexpr int32_t kCmdRedo = 32796;
constexpr int32_t kCmdCopy = 57634;
constexpr int32_t kCmdCut = 57635;
constexpr int32_t kCmdPaste = 57637;
constexpr int32_t kCmdSelectAll = 32879;
constexpr int32_t kCmdDelete = 33009;
constexpr int32_t kCmdPrintUnit = 33002;
constexpr int32_t kCmdListFind = 33001;
constexpr int32_t kCmdGoTo = 32802;
constexpr int32_t kCmdFind = 32742;
constexpr int32_t kCmdReplace = 32741;
constexpr int32_t kCmdNetworkComment = 32805;
constexpr int32_t kCmdMenuNetworkComment = 33004;
constexpr int32_t kCmdShowComments = 32845;
// Half the side of the square drawn around a marked pin, which is thus 10 units wide.
constexpr int32_t kPinMarkerHalf = 5;
constexpr int32_t kAutoScrollEdge = 20;
constexpr int32_t kAutoScrollStep = 15;
constexpr int32_t kWireOverlayWidth = 2;
// Names the step files both when they are written and when the constructor clears out orphans, so
// the two must share it.
constexpr std::string_view kSnapshotStem = "fbd-";

std::string LoadText(int32_t id)
{
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    return texts != nullptr ? texts->LoadString(id) : std::string();
}

// A link that may be missing has no fan-out.
bool FansOutUpstream(const CFBDBlock* block) { return block != nullptr && HasFanOutUpstream(*block); }

// Every network, block, wire and comment marked or unmarked at once.
void MarkEverything(CFBDProgram& unit, int32_t selected)
{
    // Sets the marks only. The current network, block and comment indices and m_bHasSelection stay
    // as they were, so a caller that moves the position, such as MoveRow, resets those itself.
    for (CFBDNetwork& network : unit.m_networks) {
        network.m_bSelected = selected;
        for (const auto& block : network.m_blocks)
            block->m_bSelected = selected;
        for (CFBDWire& wire : network.m_wires)
            wire.m_bSelected = selected;
        for (CFBDComment& comment : network.m_comments)
            comment.m_bSelected = selected;
    }
}

// Lets a drag run in any direction: corners (50, 40) and (10, 90) give left 10, top 40, right 50,
// bottom 90.
DrawRect NormalRect(DrawPoint a, DrawPoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

// Block tools lie above 6100 and off the hundreds: 6101 is one, 6100 and 6200 are not.
bool IsFbdBlockTool(int32_t tool) { return tool > 6100 && tool % 100 != 0; }

CFBDViewCore::CFBDViewCore(CMainFrameCore& frame, int32_t dpi)
    : m_frame(frame), m_viewResources(dpi), m_blockResources(dpi)
{
    m_frame.SetStatusText(6, LoadText(kStrFbdOverwrite));
    RemoveOrphanSnapshots(kSnapshotStem);
}

// The undo and redo lists name files on disk, which would outlive the view if only the lists were
// destroyed.
CFBDViewCore::~CFBDViewCore() { DiscardSnapshots(); }

// Asked again by each handler rather than stored, since the document's current program can change
// between events. It is null without a document.
CFBDProgram* CFBDViewCore::GetProgram() const
{
    return m_frame.m_pDoc != nullptr ? m_frame.m_pDoc->GetCurrentFbdProgram() : nullptr;
}

// True also promises that GetProgram() is not null; the clipboard commands rely on that and use
// the program without another check.
bool CFBDViewCore::CanEdit() const { return m_frame.m_bEditEnabled != 0 && GetProgram() != nullptr; }

// --- Resources -------------------------------------------------------------------

DrawRect CFBDViewCore::GetVisibleRect() const
{
    return {m_scroll.x, m_scroll.y, m_scroll.x + m_client.cx, m_scroll.y + m_client.cy};
}

int32_t CFBDViewCore::GetMaxNetworkWidth() const
{
    const CFBDProgram* unit = GetProgram();
    int32_t width = 0;
    if (unit != nullptr)
        for (const CFBDNetwork& network : unit->m_networks)
            width = std::max(width, network.GetWidth());
    return width;
}

bool CFBDViewCore::ShowComments() const
{
    // This concerns comments on blocks. The comment rows above a network follow m_bShowComments, a
    // separate setting.
    const CFBDProgram* unit = GetProgram();
    return unit != nullptr && unit->m_bBlockComments != 0;
}

const CMainFrameState* CFBDViewCore::GetFrame() const { return &m_frame; }

// --- Scrolling -----------------------------------------------------------------------

void CFBDViewCore::SetClientSize(int32_t cx, int32_t cy)
{
    // The position is set again because a larger window allows less scrolling, and the old offset
    // could now lie past the end.
    m_client = {std::max(0, cx), std::max(0, cy)};
    SetScrollPosition(m_scroll.x, m_scroll.y);
}

void CFBDViewCore::SetScrollPosition(int32_t x, int32_t y)
{
    // The largest offset is the total less the window: 1500 high in a window of 800 stops at 700.
    // A drawing smaller than the window stays at 0. Callers may therefore pass values out of
    // range, and ScrollPositionChanged is called only for a real move.
    const DrawPoint before = m_scroll;
    m_scroll.x = std::clamp(x, 0, std::max(0, m_total.cx - m_client.cx));
    m_scroll.y = std::clamp(y, 0, std::max(0, m_total.cy - m_client.cy));
    if (!(before == m_scroll))
        ScrollPositionChanged();
}

void CFBDViewCore::ScrollBy(int32_t dx, int32_t dy) { SetScrollPosition(m_scroll.x + dx, m_scroll.y + dy); }

namespace {

// The drawing's width and bottom: the widest network and the lowest
// network bottom with its gap.
DrawSize DrawingExtent(const CFBDProgram* unit)
{
    DrawSize extent;
    if (unit == nullptr)
        return extent;
    for (const CFBDNetwork& network : unit->m_networks) {
        extent.cx = std::max(extent.cx, network.GetWidth());
        extent.cy = std::max(extent.cy, network.GetTop() + network.GetHeight() + CFBDProgram::kNetworkGap);
    }
    return extent;
}

} // namespace

void CFBDViewCore::UpdateScrollSizes()
{
    // Reads the tops and heights the networks have now, so an edit that moves them must call
    // Relayout first. The last line pulls the offset back in when the drawing has shrunk.
    const DrawSize extent = DrawingExtent(GetProgram());
    m_total = {extent.cx + kScrollMarginX, extent.cy + kScrollMarginY};
    ScrollSizesChanged();
    SetScrollPosition(m_scroll.x, m_scroll.y);
}

void CFBDViewCore::AttachProgram()
{
    // An open operand editor belongs to a block of the program shown before, so it goes first.
    // With no program the sizes fall back to the margins alone.
    CancelOperandEditor();
    if (CFBDProgram* unit = GetProgram()) {
        CFbdBlockContextScope scope(*this);
        unit->Relayout();
    }
    UpdateScrollSizes();
    InvalidateAll();
}

DrawSize CFBDViewCore::PaintSize() const
{
    const DrawSize extent = DrawingExtent(GetProgram());
    // Takes the larger of drawing and scrolled window, so the white ground also fills the window
    // beside and below a small diagram.
    return {std::max(extent.cx + kPaintMarginX, m_scroll.x + m_client.cx),
            std::max(extent.cy + kPaintMarginY, m_scroll.y + m_client.cy)};
}

// --- Paint -----------------------------------------------------------------------------

void CFBDViewCore::OnDraw(CDrawContext& dc)
{
    CFbdBlockContextScope scope(*this);
    const DrawSize size = PaintSize();
    const DrawBrush brush = dc.SelectBrush(DrawBrush::Solid(kDrawWhite));
    const DrawPen pen = dc.SelectPen(DrawPen::Solid(kDrawWhite, 1));
    dc.Rectangle({-1, -1, size.cx + 1, size.cy + 1});
    dc.SelectPen(pen);
    // With the null brush the pin marker and rubber band stay hollow over the diagram. The
    // caller's own brush is held in brush, and each way out of OnDraw has to select it again.
    dc.SelectBrush(DrawBrush::Null());

    CFBDProgram* unit = GetProgram();
    if (m_frame.m_bEditEnabled == 0) {
        // A locked unit shows why, and nothing of its diagram.
        const DrawPen oldPen = dc.SelectPen(DrawPen::Solid(kDrawBlack, 0));
        const DrawFont oldFont = dc.SelectFont(GetNameFont());
        const BackgroundMode mode = dc.SetBkMode(BackgroundMode::Transparent);
        const DrawColor color = dc.SetTextColor(Rgb(255, 0, 0));
        // The middle of the window in page units; without the scroll offset the text would move
        // out of view as the page scrolls.
        dc.TextOut(m_scroll.x + m_client.cx / 2, m_scroll.y + m_client.cy / 2, LoadText(kStrFbdLocked));
        dc.SetTextColor(color);
        dc.SetBkMode(mode);
        dc.SelectFont(oldFont);
        dc.SelectPen(oldPen);
        dc.SelectBrush(brush);
        return;
    }
    if (unit != nullptr)
        unit->Draw(dc, *this);

    // The open wire, pin marker and rubber band come after the diagram so that they lie on top of
    // it. None of them belongs to the program, so they never reach an undo step.
    if (m_nToolMode == kFbdToolWire) {
        const DrawPen old = dc.SelectPen(DrawPen::Solid(Rgb(0, 128, 128), kWireOverlayWidth));
        dc.Line(m_ptWireStart.x, m_ptWireStart.y, m_ptWireEnd.x, m_ptWireEnd.y);
        dc.SelectPen(old);
    }
    if (m_bPinMarker) {
        const DrawPen old = dc.SelectPen(GetPinPen());
        dc.Rectangle({m_ptPinMarker.x - kPinMarkerHalf, m_ptPinMarker.y - kPinMarkerHalf,
                      m_ptPinMarker.x + kPinMarkerHalf, m_ptPinMarker.y + kPinMarkerHalf});
        dc.SelectPen(old);
    }
    if (m_bRubberBand) {
        const DrawPen old = dc.SelectPen(DrawPen::Styled(PenStyle::Dot, Rgb(0, 0, 255), 1));
        dc.Rectangle(NormalRect(m_ptAnchor, m_ptRubberEnd));
        dc.SelectPen(old);
    }
    dc.SelectBrush(brush);
}

// --- Cursor and status ---------------------------------------------------------------

void CFBDViewCore::SetCursor(FbdCursor cursor)
{
    m_cursor = cursor;
    CursorChanged(cursor);
}

void CFBDViewCore::UpdateCursor()
{
    if (m_nToolMode == kFbdToolSelect)
        SetCursor(FbdCursor::Arrow);
    else if (m_nToolMode == kFbdToolWire)
        SetCursor(m_bRefusedCursor ? FbdCursor::Refused : FbdCursor::Join);
    else
        SetCursor(FbdCursor::Place);
}

void CFBDViewCore::ShowInsertMode() { m_frame.SetStatusText(6, LoadText(m_bInsertMode ? kStrFbdInsert : kStrFbdOverwrite)); }

void CFBDViewCore::SetTool(int32_t tool)
{
    // An id that names no block means the select tool. Both wire ends are dropped with the change,
    // so a half-drawn wire cannot be finished later under another tool.
    m_nToolMode = IsFbdBlockTool(tool) ? tool : kFbdToolSelect;
    m_bTargetChosen = m_bSourceChosen = 0;
    UpdateCursor();
}

void CFBDViewCore::DropWireInProgress()
{
    // Acts only in wire mode, so a palette tool survives it. Commands that delete or replace
    // blocks call this first, because the chosen ends are plain pointers to blocks and would be
    // left dangling.
    if (m_nToolMode == kFbdToolWire) {
        m_nToolMode = kFbdToolSelect;
        m_bTargetChosen = m_bSourceChosen = 0;
        UpdateCursor();
    }
}

// --- Mouse -----------------------------------------------------------------------------

int32_t CFBDViewCore::NetworkOfBlock(const CFBDBlock& block) const
{
    const CFBDProgram* unit = GetProgram();
    if (unit == nullptr)
        return -1;
    // By the network's own list, not by where the block is drawn: a block
    // made by a palette click is drawn nowhere yet, and its y of 0 would
    // put it in the first network.
    for (std::size_t i = 0; i < unit->m_networks.size(); ++i) {
        const auto& blocks = unit->m_networks[i].m_blocks;
        if (std::any_of(blocks.begin(), blocks.end(), [&block](const auto& b) { return b.get() == &block; }))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool CFBDViewCore::InDiagramBand(const CFBDNetwork& network, int32_t y) const
{
    // The band runs below the comment rows and leaves out the gap under the network. With top 100,
    // comment area 30 and height 120 it covers y 130 to 219.
    return y >= network.GetTop() + network.GetCommentAreaHeight() && y < network.GetTop() + network.GetHeight();
}

bool CFBDViewCore::CanConnect(const CFBDBlock& target, const CFBDBlock& source, int32_t pin) const
{
    // An input takes a single link, so an occupied pin refuses, as does a block wired to itself.
    if (&target == &source || target.HasInput(pin))
        return false;
    // Both ends must lie in different networks. Each new wire thus joins two separate groups, so
    // it cannot close a loop, and CompleteWire always has two networks to merge.
    const int32_t targetNetwork = NetworkOfBlock(target);
    const int32_t sourceNetwork = NetworkOfBlock(source);
    if (targetNetwork == sourceNetwork)
        return false;  // one network, or neither laid out in any
    // The remaining tests keep shared signals away from second inputs. Pin 1 refuses a source that
    // already drives a block or has fan-out behind one of its inputs. A source already leading to
    // a gate's second input takes no further target. A target leading to one refuses, on either
    // pin, a source that drives something or has fan-out upstream.
    const bool drives = source.HasOutputs();
    if (pin == 1 && (drives || FansOutUpstream(source.m_pInput) || FansOutUpstream(source.m_pInput2)))
        return false;
    if (ReachesGateSecondInput(source))
        return false;
    return !(ReachesGateSecondInput(target) && (HasFanOutUpstream(source) || drives));
}

void CFBDViewCore::OnLButtonDown(DrawPoint point, bool ctrl)
{
    CFBDProgram* unit = GetProgram();
    if (!CanEdit() || unit == nullptr)
        return;
    CFbdBlockContextScope scope(*this);
    const bool simulating = m_frame.IsSimulating();
    // A simulation allows selecting but no editing, so any wire or palette tool is given up before
    // the click is judged.
    if (simulating) {
        m_nToolMode = kFbdToolSelect;
        UpdateCursor();
    }
    m_bRefusedCursor = 1;
    m_bButtonDown = 1;
    m_ptAnchor = point;
    // Text in an open operand editor is committed before the click clears the current position.
    CommitOperandEditor();
    unit->m_nCurNetwork = unit->m_nCurBlock = unit->m_nCurComment = -1;
    ShowInsertMode();

    PinHit pins;
    // Pins come first because they can change the tool: a first end switches to wire mode, a
    // second end switches back to select. The steps below go by the mode this leaves.
    if (!simulating && (m_nToolMode == kFbdToolSelect || m_nToolMode == kFbdToolWire))
        ClickPins(*unit, point, pins);
    // Marks a press that began a wire, so that OnLButtonUp can finish it as a drag. A completed or
    // refused wire does not count, since both set pins.completed.
    m_bWireFromPress = pins.hit && !pins.completed && m_nToolMode == kFbdToolWire;
    // The click opened the operand editor. Leaving here keeps the selection as it is and spares
    // the editor the scrolling and layout below.
    if (pins.label)
        return;
    // A finished wire has already selected the merged network, and clearing here would undo that.
    if (!pins.completed) {
        if (!ctrl) {
            for (CFBDNetwork& network : unit->m_networks)
                network.m_bHasSelection = 0;
            unit->ClearSelection();
        }
        // A simulation keeps no earlier selection, Ctrl or not.
        if (simulating)
            unit->ClearSelection();
        // With Ctrl the earlier marks stay, and a network holding a marked block or wire is marked
        // along with it.
        if (ctrl)
            for (CFBDNetwork& network : unit->m_networks)
                if (std::any_of(network.m_blocks.begin(), network.m_blocks.end(),
                                [](const auto& b) { return b->m_bSelected != 0; }) ||
                    std::any_of(network.m_wires.begin(), network.m_wires.end(),
                                [](const CFBDWire& w) { return w.m_bSelected != 0; }))
                    network.m_bSelected = 1;
    }
    if (m_nToolMode == kFbdToolSelect)
        ClickBlocksAndWires(*unit, point, ctrl, pins);
    if (unit->m_bShowComments)
        ClickComments(*unit, point, ctrl);
    const int32_t placed = IsFbdBlockTool(m_nToolMode) ? PlaceBlock(*unit, point) : -1;

    // Selecting moves nothing, so layout is skipped in that mode. A wire completed by this click
    // was laid out in CompleteWire.
    if (m_nToolMode != kFbdToolSelect)
        unit->Relayout();
    // The sizes must be current before anything scrolls. With the old total, a block placed below
    // the former end could not be scrolled into view.
    UpdateScrollSizes();
    if (placed >= 0)
        FinishPlacement(*unit, placed);
    ScrollToSelection();
    InvalidateAll();
    // Here the gap under a network counts as part of it, unlike in InDiagramBand, so a click
    // between two networks makes the upper one current.
    if (!pins.hit && m_nToolMode == kFbdToolSelect) {
        for (std::size_t i = 0; i < unit->m_networks.size(); ++i) {
            CFBDNetwork& network = unit->m_networks[i];
            const int32_t top = network.GetTop() + network.GetCommentAreaHeight();
            if (point.y >= top && point.y < network.GetTop() + network.GetHeight() + CFBDProgram::kNetworkGap) {
                network.m_bSelected = 1;
                unit->m_nCurNetwork = static_cast<int32_t>(i);
                break;
            }
        }
    }
}

void CFBDViewCore::ClickPins(CFBDProgram& unit, DrawPoint point, PinHit& pins)
{
    for (std::size_t n = 0; n < unit.m_networks.size(); ++n) {
        CFBDNetwork& network = unit.m_networks[n];
        if (!InDiagramBand(network, point.y))
            continue;
        InvalidateAll();
        network.m_bSelected = 1;
        unit.m_nCurNetwork = static_cast<int32_t>(n);
        unit.m_nCurComment = -1;
        // Pins win over operand labels, and labels answer only in select mode, so a click meant to
        // end a wire never opens the editor. A block with no hit passes the test on to the next
        // one.
        for (const auto& block : network.m_blocks) {
            int32_t pin = -1;
            DrawPoint label;
            int32_t labelWidth = 0;
            int32_t position = 0;
            if (block->HitInputPin(point))
                pin = 0;
            else if (block->HitSecondInputPin(point))
                pin = 1;
            else if (block->HitOutputPin(point))
                pin = 2;
            else if (m_nToolMode == kFbdToolSelect && block->HitTestOperand(point, label, labelWidth, position)) {
                OpenOperandEditor(*block, position, static_cast<int32_t>(n), label, labelWidth);
                pins.label = true;
                return;
            }
            if (pin < 0)
                continue;
            // Completing a wire erases one network. The changed count shows that the network
            // reference and the loop's block list are no longer valid, so the function must leave
            // at once.
            const std::size_t count = unit.m_networks.size();
            ChooseWireEnd(unit, n, *block, pin, pins);
            if (unit.m_networks.size() != count)
                return;  // the merge moved the networks under the loop
            break;
        }
    }
}

// Looks for a pin without choosing it. OnLButtonUp asks this before it replays a release as a
// click, which on empty ground would clear the selection.
bool CFBDViewCore::IsOnPin(DrawPoint point)
{
    const CFBDProgram* unit = GetProgram();
    if (unit == nullptr)
        return false;
    CFbdBlockContextScope scope(*this);
    for (const CFBDNetwork& network : unit->m_networks) {
        if (!InDiagramBand(network, point.y))
            continue;
        for (const auto& block : network.m_blocks)
            if (block->HitInputPin(point) || block->HitSecondInputPin(point) || block->HitOutputPin(point))
                return true;
    }
    return false;
}

// A pin clicked: the first end of a wire, or its second, which completes it.
void CFBDViewCore::ChooseWireEnd(CFBDProgram& unit, std::size_t network, CFBDBlock& block, int32_t pin,
                                 PinHit& pins)
{
    pins.hit = true;
    m_bRefusedCursor = 1;
    // Pins 0 and 1 are the inputs and 2 is the output.
    const bool input = pin != 2;
    if (input) {
        if (!m_bSourceChosen)
            SetCursor(FbdCursor::Refused);
        // With no source chosen yet, a click on another input simply replaces the target, so the
        // user can change the first end without cancelling. The same holds for outputs below.
        m_nWireTargetPin = pin;
        m_pWireTarget = &block;
        m_ptWireStart = m_ptWireEnd = pin == 0 ? block.GetInputPinPos() : block.GetSecondInputPinPos();
        if (m_bSourceChosen) {
            CompleteWire(unit, network);
            pins.completed = true;
            return;
        }
        m_bTargetChosen = 1;
    } else {
        if (!m_bTargetChosen)
            SetCursor(FbdCursor::Refused);
        m_pWireSource = &block;
        m_ptWireStart = m_ptWireEnd = block.GetOutputPinPos();
        if (m_bTargetChosen) {
            CompleteWire(unit, network);
            pins.completed = true;
            return;
        }
        m_bSourceChosen = 1;
    }
    // Reached only for a first end, as completion returns earlier. The stored network is therefore
    // that of the first end, and CompleteWire receives the other one as its argument.
    m_nWireNetwork = static_cast<int32_t>(network);
    m_nToolMode = kFbdToolWire;
    UpdateCursor();
}

void CFBDViewCore::CompleteWire(CFBDProgram& unit, std::size_t second)
{
    CFBDBlock& target = *m_pWireTarget;
    CFBDBlock& source = *m_pWireSource;
    // The first end's network is known by index only, hence the range check. A refusal drops both
    // ends and returns to the select tool, so the next wire starts from the beginning.
    const std::size_t first = static_cast<std::size_t>(m_nWireNetwork);
    if (first >= unit.m_networks.size() || !CanConnect(target, source, m_nWireTargetPin)) {
        m_bTargetChosen = m_bSourceChosen = 0;
        m_nToolMode = kFbdToolSelect;
        UpdateCursor();
        InvalidateAll();
        return;
    }
    // Must come after the checks and before the first change: a refused wire then costs no undo
    // step and leaves the redo steps alone.
    SaveUndoSnapshot();
    m_bPinMarker = 0;
    // One connection is recorded in three places: the wire in the network, the target's input
    // pointer and the source's list of outputs. They have to agree, since hit tests and drawing
    // use the wire while CanConnect follows the links.
    CFBDWire wire;
    wire.SetTarget(&target);
    wire.SetSource(&source);
    wire.m_nTargetPin = m_nWireTargetPin;
    (m_nWireTargetPin == 0 ? target.m_pInput : target.m_pInput2) = &source;
    source.m_outputs.push_back(&target);
    unit.m_networks[first].m_wires.push_back(wire);
    // The lower network takes in the higher one.
    const std::size_t keep = std::min(first, second);
    // With ends in networks 3 and 1, the contents of 3 move into 1 and 3 is erased. As the kept
    // index is the smaller one, it still holds after the erase.
    const std::size_t gone = std::max(first, second);
    CFBDNetwork& lower = unit.m_networks[keep];
    CFBDNetwork& upper = unit.m_networks[gone];
    // Moving the owning pointers leaves the blocks at their addresses, so wires and links that
    // point to them stay valid.
    for (auto& block : upper.m_blocks)
        lower.m_blocks.push_back(std::move(block));
    lower.m_wires.insert(lower.m_wires.end(), upper.m_wires.begin(), upper.m_wires.end());
    lower.m_comments.insert(lower.m_comments.end(), upper.m_comments.begin(), upper.m_comments.end());
    unit.m_networks.erase(unit.m_networks.begin() + static_cast<std::ptrdiff_t>(gone));
    // Taken anew by index, because upper no longer refers to the network that was merged.
    CFBDNetwork& merged = unit.m_networks[keep];
    merged.m_bSelected = 1;
    merged.m_bCompiled = 0;
    unit.m_nCurNetwork = static_cast<int32_t>(keep);
    unit.Relayout();
    m_frame.SetModified();
    m_bTargetChosen = m_bSourceChosen = 0;
    m_nToolMode = kFbdToolSelect;
    UpdateCursor();
}

void CFBDViewCore::ClickBlocksAndWires(CFBDProgram& unit, DrawPoint point, bool ctrl, const PinHit& pins)
{
    for (std::size_t n = 0; n < unit.m_networks.size(); ++n) {
        CFBDNetwork& network = unit.m_networks[n];
        if (!InDiagramBand(network, point.y))
            continue;
        // After a completed wire, the current network and its mark are already those of the merged
        // network.
        if (!pins.completed) {
            network.m_bSelected = 1;
            unit.m_nCurNetwork = static_cast<int32_t>(n);
            unit.m_nCurComment = -1;
        }
        for (std::size_t b = 0; b < network.m_blocks.size(); ++b) {
            CFBDBlock& block = *network.m_blocks[b];
            if (!block.HitBox(point))
                continue;
            // Ctrl on a selected block takes it out of the selection; otherwise a click selects it
            // and makes it current. The current block is not set when one is deselected. At most
            // one block answers a click.
            if (block.m_bSelected && ctrl) {
                block.m_bSelected = 0;
            } else {
                block.m_bSelected = 1;
                unit.m_nCurBlock = static_cast<int32_t>(b);
            }
            break;
        }
        // Wires end at pins, so a press on a pin would also hit the wire there. Unless the click
        // is free of pins and open wire ends, a hit wire is unmarked instead of selected.
        const bool free = !pins.hit && !m_bPinMarker && !m_bTargetChosen && !m_bSourceChosen;
        for (CFBDWire& wire : network.m_wires) {
            if (wire.HitTest(point)) {
                if (!free)
                    wire.m_bSelected = 0;
                else if (wire.m_bSelected && ctrl)
                    wire.m_bSelected = 0;
                else
                    wire.m_bSelected = 1;
                break;
            }
            // A wire whose two blocks are both selected joins them, so selecting its ends one by
            // one with Ctrl also takes the connection.
            if (wire.GetTarget() != nullptr && wire.GetSource() != nullptr && wire.GetTarget()->m_bSelected &&
                wire.GetSource()->m_bSelected)
                wire.m_bSelected = 1;
        }
        return;
    }
}

void CFBDViewCore::ClickComments(CFBDProgram& unit, DrawPoint point, bool ctrl)
{
    for (std::size_t n = 0; n < unit.m_networks.size(); ++n) {
        CFBDNetwork& network = unit.m_networks[n];
        // Only the rows above the diagram count here. InDiagramBand starts where this area ends,
        // so one point is never both a comment and a block.
        if (point.y < network.GetTop() || point.y >= network.GetTop() + network.GetCommentAreaHeight())
            continue;
        for (std::size_t c = 0; c < network.m_comments.size(); ++c) {
            CFBDComment& comment = network.m_comments[c];
            if (point.y < comment.m_y || point.y >= comment.m_y + comment.GetHeight())
                continue;
            if (comment.m_bSelected && ctrl) {
                comment.m_bSelected = 0;
            } else {
                // Selecting a comment makes it the current row and gives up the current block. The
                // network itself is not marked, which later lets SyncCurrentPosition tell a
                // comment row from a diagram row.
                comment.m_bSelected = 1;
                unit.m_nCurNetwork = static_cast<int32_t>(n);
                unit.m_nCurComment = static_cast<int32_t>(c);
                unit.m_nCurBlock = -1;
            }
            break;
        }
        return;
    }
}

void CFBDViewCore::OnMouseMove(DrawPoint point, bool leftOnly)
{
    CFBDProgram* unit = GetProgram();
    if (!CanEdit() || unit == nullptr)
        return;
    CFbdBlockContextScope scope(*this);
    if (m_frame.IsSimulating()) {
        m_nToolMode = kFbdToolSelect;
        UpdateCursor();
    }
    // Chosen ends mean something only in wire mode, while a rubber band and a wire exclude each
    // other.
    if (m_nToolMode != kFbdToolWire) {
        m_bTargetChosen = m_bSourceChosen = 0;
    } else {
        m_bRubberBand = 0;
        m_bPinMarker = 0;
    }
    if (m_nToolMode == kFbdToolWire || m_bRubberBand) {
        // Edges are judged in window units. In a window 600 high, y 585 lies within 20 of the
        // bottom and scrolls down by 15; y 10 scrolls up by 15. This happens once per mouse move,
        // and SetScrollPosition stops it at the ends of the page.
        const DrawPoint client{point.x - m_scroll.x, point.y - m_scroll.y};
        if (client.y >= m_client.cy - kAutoScrollEdge && m_client.cy < m_total.cy)
            ScrollBy(0, kAutoScrollStep);
        else if (client.y <= kAutoScrollEdge)
            ScrollBy(0, -kAutoScrollStep);
        if (client.x >= m_client.cx - kAutoScrollEdge && m_client.cx < m_total.cx)
            ScrollBy(kAutoScrollStep, 0);
        else if (client.x <= kAutoScrollEdge)
            ScrollBy(-kAutoScrollStep, 0);
    }
    // Cleared on each move and set again by MarkPins, so the marker disappears once the pointer
    // leaves the pin.
    m_bPinMarker = 0;
    const bool selecting = m_nToolMode == kFbdToolSelect || m_nToolMode == kFbdToolWire;
    if (selecting || IsFbdBlockTool(m_nToolMode)) {
        // The former band is kept for SelectByBand, which needs it to unmark networks that a
        // shrinking band has just left.
        const DrawRect previous = m_rcBand;
        if (selecting) {
            // A band needs the left button held since a press in this view, which also set its
            // anchor. A chosen wire end takes precedence, so dragging from a pin draws a wire.
            if (!m_bButtonDown || !leftOnly || m_bTargetChosen || m_bSourceChosen) {
                m_bRubberBand = 0;
            } else {
                m_ptRubberEnd = point;
                m_rcBand = NormalRect(m_ptAnchor, point);
                m_bRubberBand = 1;
            }
        }
        if (selecting && m_bRubberBand)
            SelectByBand(*unit, previous);
        MarkPins(*unit, point);
    }
    // A tool number above 6000 on an even hundred places no block and falls back to selecting.
    if (m_nToolMode > 6000 && m_nToolMode % 100 == 0) {
        m_nToolMode = kFbdToolSelect;
        m_bTargetChosen = m_bSourceChosen = 0;
    }
    if (IsFbdBlockTool(m_nToolMode))
        SetCursor(FbdCursor::Place);
    if (m_nToolMode == kFbdToolWire) {
        m_bRubberBand = 0;
        m_ptWireEnd = point;
    }
    InvalidateAll();
}

void CFBDViewCore::SelectByBand(CFBDProgram& unit, const DrawRect& previous)
{
    const DrawRect& band = m_rcBand;
    // A hand that trembles during a click makes a tiny band. Until it exceeds kBandSlack in one
    // direction, the blocks and wires keep what the click selected.
    const bool large = band.Width() > kBandSlack || band.Height() > kBandSlack;
    for (CFBDNetwork& network : unit.m_networks) {
        bool any = false;
        if (unit.m_bShowComments)
            for (CFBDComment& comment : network.m_comments) {
                // Comments are tested by height alone, whatever the band's left and right edges,
                // and without waiting for the slack.
                comment.m_bSelected = comment.HitTest(band.top, band.bottom) ? 1 : 0;
                any = any || comment.m_bSelected;
            }
        const bool rows = network.HitTestRows(band.top, band.bottom) != 0;
        // Networks under the former band are tested as well: their blocks no longer meet the new
        // band and lose their marks. Networks touched by neither are left out, so they keep their
        // marks.
        if (large && (rows || network.HitTestRows(previous.top, previous.bottom) != 0)) {
            for (const auto& block : network.m_blocks) {
                block->m_bSelected = block->IntersectsRect(band.left, band.top, band.right, band.bottom) ? 1 : 0;
                any = any || block->m_bSelected;
            }
            for (CFBDWire& wire : network.m_wires) {
                wire.m_bSelected = wire.IntersectsRect(band.left, band.top, band.right, band.bottom) ? 1 : 0;
                if (wire.GetTarget() != nullptr && wire.GetSource() != nullptr && wire.GetTarget()->m_bSelected &&
                    wire.GetSource()->m_bSelected)
                    wire.m_bSelected = 1;
                any = any || wire.m_bSelected;
            }
            network.m_bSelected = rows ? 1 : 0;
        }
        // Rewritten for every network on each move, so the flag also falls for networks the band
        // has left.
        network.m_bHasSelection = any || network.m_bSelected ? 1 : 0;
    }
}

void CFBDViewCore::MarkPins(CFBDProgram& unit, DrawPoint point)
{
    const bool selecting = m_nToolMode == kFbdToolSelect || m_nToolMode == kFbdToolWire;
    for (CFBDNetwork& network : unit.m_networks) {
        if (!InDiagramBand(network, point.y))
            continue;
        for (const auto& block : network.m_blocks) {
            bool allowed = false;
            bool chosen = false;
            DrawPoint at;
            if (block->HitInputPin(point)) {
                at = block->GetInputPinPos();
                // The pin is a candidate only if the opposite end is waiting. It is stored as that
                // wire's other end and put to CanConnect, the same test CompleteWire makes, so the
                // cursor foretells what a click would do. The chosen flags do not change by
                // hovering.
                if ((chosen = m_bSourceChosen != 0)) {
                    m_pWireTarget = block.get();
                    m_nWireTargetPin = 0;
                    allowed = CanConnect(*block, *m_pWireSource, 0);
                }
            } else if (block->HitOutputPin(point)) {
                at = block->GetOutputPinPos();
                if ((chosen = m_bTargetChosen != 0)) {
                    m_pWireSource = block.get();
                    allowed = CanConnect(*m_pWireTarget, *block, m_nWireTargetPin);
                }
            } else if (block->HitSecondInputPin(point)) {
                at = block->GetSecondInputPinPos();
                if ((chosen = m_bSourceChosen != 0)) {
                    m_pWireTarget = block.get();
                    m_nWireTargetPin = 1;
                    allowed = CanConnect(*block, *m_pWireSource, 1);
                }
            } else {
                continue;
            }
            m_ptPinMarker = at;
            // While a band is being drawn, pins passed on the way are not marked.
            if (!m_bRubberBand || !selecting)
                m_bPinMarker = 1;
            if (selecting && chosen) {
                m_bRefusedCursor = allowed ? 0 : 1;
                SetCursor(allowed ? FbdCursor::Join : FbdCursor::Refused);
            }
            break;
        }
    }
    // A wire's free end over no pin can go nowhere, so the cursor refuses.
    if (m_nToolMode == kFbdToolWire && !m_bPinMarker) {
        m_bRefusedCursor = 1;
        SetCursor(FbdCursor::Refused);
    }
}

void CFBDViewCore::OnLButtonUp(DrawPoint point)
{
    // Drawing a wire works by two clicks or by one drag. A release on another pin after a press
    // that began the wire is replayed as the second click. A release at the same point is a plain
    // click and leaves the wire open. The flag is cleared first so that one press is replayed only
    // once.
    if (std::exchange(m_bWireFromPress, false) && (m_bTargetChosen || m_bSourceChosen) && !(point == m_ptAnchor) &&
        IsOnPin(point))
        OnLButtonDown(point, false);
    // These follow the replay because OnLButtonDown sets m_bButtonDown again; cleared earlier, the
    // next move would start a rubber band with no button held.
    m_bRubberBand = 0;
    m_bButtonDown = 0;
    InvalidateAll();
    if (IsFbdBlockTool(m_nToolMode))
        SetCursor(FbdCursor::Place);
    if (m_bTargetChosen || m_bSourceChosen)
        SetCursor(m_bRefusedCursor ? FbdCursor::Refused : FbdCursor::Join);
}

void CFBDViewCore::OnRButtonDown(DrawPoint)
{
    TakeFocus();
    if (!CanEdit())
        return;
    m_bRubberBand = 0;
    m_bPinMarker = 0;
    InvalidateAll();
    if (m_nToolMode != kFbdToolSelect) {
        // A wire in progress or a palette tool ends here, no menu.
        m_bTargetChosen = m_bSourceChosen = 0;
        m_nToolMode = kFbdToolSelect;
        SetCursor(FbdCursor::Arrow);
        return;
    }
    // The menu offers editing commands, so it stays away during a simulation. Its undo and redo
    // entries are judged at the moment it opens.
    if (m_frame.IsSimulating())
        return;
    FbdContextMenu menu;
    menu.undo = CanUndoRedo(true);
    menu.redo = CanUndoRedo(false);
    const CFBDProgram* unit = GetProgram();
    menu.showComments = unit != nullptr && unit->m_bShowComments != 0;
    ShowContextMenu(menu);
}

// --- Keys ------------------------------------------------------------------------------

void CFBDViewCore::OnKeyDown(FbdKey key, bool ctrl)
{
    CFBDProgram* unit = GetProgram();
    if (!CanEdit() || unit == nullptr)
        return;
    m_bRubberBand = 0;
    m_bPinMarker = 0;
    const bool simulating = m_frame.IsSimulating();
    // Ctrl+F is consumed even while simulating, when it opens nothing.
    if (ctrl && key == FbdKey::F) {
        if (!simulating)
            OnListFind();
        InvalidateAll();
        return;
    }
    switch (key) {
    case FbdKey::PageUp:
        // Page steps are one window high and may overshoot, since SetScrollPosition clamps them.
        // End relies on the same clamp: it passes the full height and lands on the last windowful.
        if (m_scroll.y > 0)
            ScrollBy(0, -m_client.cy);
        break;
    case FbdKey::PageDown:
        if (m_scroll.y < m_total.cy)
            ScrollBy(0, m_client.cy);
        break;
    case FbdKey::End: SetScrollPosition(m_scroll.x, m_total.cy); break;
    case FbdKey::Home: SetScrollPosition(m_scroll.x, 0); break;
    case FbdKey::Up:
    case FbdKey::Down: MoveRow(*unit, key == FbdKey::Up); break;
    case FbdKey::Insert:
        if (!simulating) {
            m_bInsertMode = m_bInsertMode ? 0 : 1;
            ShowInsertMode();
        }
        break;
    case FbdKey::Delete:
        if (!simulating)
            OnEditDelete();
        break;
    default: break;
    }
    InvalidateAll();
}

void CFBDViewCore::MoveRow(CFBDProgram& unit, bool up)
{
    // The old selection goes even when there is no valid current row to move from; in that case
    // nothing is selected afterwards.
    MarkEverything(unit, 0);
    for (CFBDNetwork& network : unit.m_networks)
        network.m_bHasSelection = 0;
    unit.m_nCurBlock = -1;
    const int32_t count = static_cast<int32_t>(unit.m_networks.size());
    int32_t& n = unit.m_nCurNetwork;
    int32_t& c = unit.m_nCurComment;
    if (count == 0 || n < 0 || n >= count)
        return;
    const auto comments = [&unit](int32_t network) {
        return static_cast<int32_t>(unit.m_networks[static_cast<std::size_t>(network)].m_comments.size());
    };
    // With comments hidden, the rows are the networks alone, and the position stops at the first
    // and last.
    if (!unit.m_bShowComments) {
        if (up && n > 0)
            --n;
        else if (!up && n + 1 < count)
            ++n;
        c = -1;
    } else if (up) {
        // Going up, a diagram leads to its own last comment, and the first comment leads to the
        // diagram of the network before. With two comments the steps are -1, 1, 0, then -1 one
        // network higher. At the very first row the position stays.
        if (c < 0 && comments(n) > 0) {
            c = comments(n) - 1;
        } else if (c <= 0) {
            if (n > 0) {
                --n;
                c = -1;
            }
        } else {
            --c;
        }
    } else if (c >= 0) {
        c = c + 1 < comments(n) ? c + 1 : -1;
    } else if (n + 1 < count) {
        ++n;
        c = comments(n) > 0 ? 0 : -1;
    }
    SelectRow(n, c);
    ScrollToSelection();
}

// --- Selection and deletion ---------------------------------------------------------

void CFBDViewCore::SelectRow(int32_t network, int32_t comment)
{
    // Adds a mark without clearing others, so callers clear first when they want a single row. A
    // negative comment stands for the network's diagram, and an index out of range is ignored.
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr || unit->m_nCurNetwork < 0 || network < 0 ||
        static_cast<std::size_t>(network) >= unit->m_networks.size())
        return;
    CFBDNetwork& row = unit->m_networks[static_cast<std::size_t>(network)];
    if (comment < 0)
        row.m_bSelected = 1;
    else if (static_cast<std::size_t>(comment) < row.m_comments.size())
        row.m_comments[static_cast<std::size_t>(comment)].m_bSelected = 1;
}

void CFBDViewCore::SelectBlockAt(int32_t network, int32_t block)
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr || network < 0 || static_cast<std::size_t>(network) >= unit->m_networks.size())
        return;
    CFBDNetwork& row = unit->m_networks[static_cast<std::size_t>(network)];
    // A negative block selects just the network. A block index past the end changes nothing at
    // all, not even the network's mark.
    if (block >= 0) {
        if (static_cast<std::size_t>(block) >= row.m_blocks.size())
            return;
        row.m_blocks[static_cast<std::size_t>(block)]->m_bSelected = 1;
    }
    row.m_bSelected = 1;
    InvalidateAll();
}

void CFBDViewCore::ScrollToSelection()
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr || unit->m_networks.empty() || unit->m_nCurNetwork < 0 ||
        static_cast<std::size_t>(unit->m_nCurNetwork) >= unit->m_networks.size())
        return;
    // Measuring the block below needs the block context, so the scope is opened here and callers
    // without one, such as MoveRow, can use this too.
    CFbdBlockContextScope scope(*this);
    const DrawRect visible = GetVisibleRect();
    const CFBDNetwork& network = unit->m_networks[static_cast<std::size_t>(unit->m_nCurNetwork)];
    // The index is raised to 0 only to avoid turning -1 into a huge unsigned number; the block
    // found is not used when none is current.
    CFBDBlock* block = network.BlockAt(static_cast<std::size_t>(std::max(unit->m_nCurBlock, 0)));
    if (unit->m_nCurBlock < 0 || block == nullptr) {
        // If either edge is out of view the network's top goes to the top of the window. One
        // taller than the window is therefore always shown from its start.
        if (network.GetTop() < visible.top || network.GetTop() + network.GetHeight() > visible.bottom)
            SetScrollPosition(m_scroll.x, network.GetTop());
        return;
    }
    const int32_t height = block->SetHeight(unit->m_bBlockComments != 0);
    const int32_t width = block->ComputeWidth();
    // Each direction moves only if the block sticks out that way, so a block already in view
    // causes no jump.
    int32_t x = m_scroll.x;
    int32_t y = m_scroll.y;
    if (block->m_nY < visible.top || block->m_nY + height > visible.bottom)
        y = block->m_nY;
    if (block->m_nX < visible.left || block->m_nX + width > visible.right)
        x = block->m_nX;
    SetScrollPosition(x, y);
    SelectBlockAt(unit->m_nCurNetwork, unit->m_nCurBlock);
}

void CFBDViewCore::ClearSelection()
{
    CFBDProgram* unit = GetProgram();
    // Works only while a copy list is held; with an empty list the marks stay.
    if (unit == nullptr || unit->m_clipNetworks.empty())
        return;
    MarkEverything(*unit, 0);
    unit->m_clipNetworks.clear();
}

void CFBDViewCore::InsertNetworks(std::vector<CFBDNetwork> networks)
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr || networks.empty())
        return;
    auto& list = unit->m_networks;
    int32_t& n = unit->m_nCurNetwork;
    int32_t& c = unit->m_nCurComment;
    // With no valid current network the new ones go to the end and the position is not changed.
    if (n < 0 || static_cast<std::size_t>(n) >= list.size()) {
        for (CFBDNetwork& network : networks) {
            network.m_bCompiled = 0;
            list.push_back(std::move(network));
        }
        return;
    }
    // The comments above the position travel with the first inserted network.
    const std::size_t moving = c < 0 ? list[static_cast<std::size_t>(n)].m_comments.size() : static_cast<std::size_t>(c);
    // The insertion point lies above the current row. With comments A, B, C and B current, A goes
    // to the first inserted network, B and C stay, and B's index drops from 1 to 0. On the diagram
    // row, c is -1 and all three move.
    if (moving > 0) {
        auto& own = list[static_cast<std::size_t>(n)].m_comments;
        auto& first = networks.front().m_comments;
        first.insert(first.begin(), own.begin(), own.begin() + static_cast<std::ptrdiff_t>(moving));
        own.erase(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(moving));
        list[static_cast<std::size_t>(n)].m_bCompiled = 0;
        if (c > 0)
            c = 0;
    }
    std::vector<CFBDComment> trailing;
    // Set aside because a network without blocks is not inserted as one. If it is the only network
    // given, the comments just moved into it come back below, ahead of the inserted ones.
    if (networks.back().m_blocks.empty()) {
        trailing = std::move(networks.back().m_comments);
        networks.pop_back();
    }
    // Inserting at n and stepping n on keeps the order and leaves n on the network that was
    // current: two networks inserted at 2 take places 2 and 3, and n becomes 4. References into
    // the list do not survive an insert, so the network is looked up by index again.
    for (CFBDNetwork& network : networks) {
        network.m_bCompiled = 0;
        list.insert(list.begin() + n, std::move(network));
        ++n;
    }
    if (!trailing.empty() || networks.empty()) {
        // A last network of comments alone gives them to the current one.
        auto& own = list[static_cast<std::size_t>(n)].m_comments;
        own.insert(own.begin(), trailing.begin(), trailing.end());
        list[static_cast<std::size_t>(n)].m_bCompiled = 0;
    }
}

void CFBDViewCore::OnEditSelectAll()
{
    TakeFocus();
    CFBDProgram* unit = GetProgram();
    if (!CanEdit() || unit == nullptr)
        return;
    DropWireInProgress();
    MarkEverything(*unit, 1);
    InvalidateAll();
}

// Checks for itself whether editing is allowed, as the key handler and the command both come here.
// The bytes taken before let EndEdit skip the undo step when nothing was selected.
void CFBDViewCore::OnEditDelete()
{
    CFBDProgram* unit = GetProgram();
    if (!CanEdit() || unit == nullptr || m_frame.IsSimulating())
        return;
    DropWireInProgress();
    CancelOperandEditor();
    CFbdBlockContextScope scope(*this);
    const std::vector<uint8_t> before = UnitBytes();
    DeleteSelection();
    EndEdit(before);
    unit->Relayout();
    UpdateScrollSizes();
    InvalidateAll();
}

void CFBDViewCore::SyncCurrentPosition()
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr)
        return;
    // The first marked row in page order becomes current, a comment ahead of its own network's
    // diagram. With nothing marked the old position stays, which is where a paste then goes.
    for (std::size_t n = 0; n < unit->m_networks.size(); ++n) {
        const CFBDNetwork& network = unit->m_networks[n];
        for (std::size_t c = 0; c < network.m_comments.size(); ++c) {
            if (network.m_comments[c].m_bSelected) {
                unit->m_nCurNetwork = static_cast<int32_t>(n);
                unit->m_nCurComment = static_cast<int32_t>(c);
                return;
            }
        }
        if (network.m_bSelected) {
            unit->m_nCurNetwork = static_cast<int32_t>(n);
            unit->m_nCurComment = -1;
            return;
        }
    }
}

void CFBDViewCore::DeleteSelection()
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr)
        return;
    const std::size_t before = unit->m_networks.size();
    SyncCurrentPosition();
    std::size_t changedNetworks = 0;
    std::vector<bool> touched;
    for (CFBDNetwork& network : unit->m_networks) {
        bool changed = false;
        // Blocks, wires and comments are each removed from the back, so the indices still to come
        // stay valid. The usage count must go down first, while the block still exists to be read.
        for (std::size_t b = network.m_blocks.size(); b-- > 0;) {
            if (!network.m_blocks[b]->m_bSelected)
                continue;
            unit->AddBlockUsage(*network.m_blocks[b], -1);
            network.DeleteBlock(b);
            changed = true;
        }
        for (std::size_t w = network.m_wires.size(); w-- > 0;) {
            if (network.m_wires[w].m_bSelected) {
                network.DeleteWire(w);
                changed = true;
            }
        }
        for (std::size_t c = network.m_comments.size(); c-- > 0;) {
            // A network left without blocks gives up its comments as well, selected or not.
            if (network.m_comments[c].m_bSelected || network.m_blocks.empty()) {
                network.RemoveComment(c);
                changed = true;
            }
        }
        if (changed) {
            // Only a network that still has blocks is marked uncompiled; a network emptied here
            // needs no such mark.
            if (!network.m_blocks.empty())
                network.m_bCompiled = 0;
            ++changedNetworks;
        }
        touched.push_back(changed);
    }
    int32_t& n = unit->m_nCurNetwork;
    int32_t& c = unit->m_nCurComment;
    // Adding 1 lets -1 pass as the unsigned 0. With two comments left, index 2 gives 3 and falls
    // back to the diagram row.
    if (n >= 0 && static_cast<std::size_t>(n) < unit->m_networks.size() &&
        static_cast<std::size_t>(c + 1) > unit->m_networks[static_cast<std::size_t>(n)].m_comments.size())
        c = -1;
    // Only a network that lost something can fall apart; the part split
    // off is met in turn.
    for (int32_t i = 0; i < static_cast<int32_t>(unit->m_networks.size()); ++i) {
        if (!touched[static_cast<std::size_t>(i)])
            continue;
        // touched has to stay in step with the network list. If the network vanished, its entry
        // goes too. If a part was split off behind it, that part gets its own true entry and is
        // split in its turn: 0, 1, 0 becomes 0, 1, 1, 0.
        const std::size_t count = unit->m_networks.size();
        const int32_t at = i;
        unit->SplitNetwork(i);
        if (unit->m_networks.size() < count)
            touched.erase(touched.begin() + at);
        else if (unit->m_networks.size() > count)
            touched.insert(touched.begin() + at + 1, true);
    }
    const std::size_t count = unit->m_networks.size();
    if (count == 0) {
        // Five networks before, three now and two changed means both changed ones are gone. The
        // min keeps the unsigned difference at 0 when splitting has raised the count.
        n = c = -1;
    } else if (changedNetworks > 0 && before - std::min(before, count) == changedNetworks) {
        // Everything touched went: the position moves to what is left.
        if (n < 0 || static_cast<std::size_t>(n) >= count) {
            n = static_cast<int32_t>(count) - 1;
            c = -1;
        } else {
            c = unit->m_networks[static_cast<std::size_t>(n)].m_comments.empty() ? -1 : 0;
        }
    }
    // Marks the row the position ended on and reports the change. The undo step is not made here
    // but by the caller's EndEdit.
    if (changedNetworks > 0) {
        SelectRow(n, c);
        m_frame.SetModified();
    }
    for (CFBDNetwork& network : unit->m_networks)
        network.m_bHasSelection = 0;
}

// --- Commands ----------------------------------------------------------------------------

bool CFBDViewCore::HandlesCommand(int32_t command)
{
    // Printing, find and replace are absent because the frame carries them out, though
    // IsCommandEnabled still answers for them.
    static constexpr int32_t kCommands[] = {kCmdSelectAll, kCmdDelete,         kCmdUndo,
                                            kCmdRedo,      kCmdCopy,           kCmdCut,
                                            kCmdPaste,     kCmdNetworkComment, kCmdMenuNetworkComment,
                                            kCmdShowComments, kCmdListFind,    kCmdGoTo};
    return std::find(std::begin(kCommands), std::end(kCommands), command) != std::end(kCommands);
}

bool CFBDViewCore::IsCommandEnabled(int32_t command) const
{
    // The special cases come first, since their rules differ from the general one at the end: an
    // editable unit, no simulation and a command this view handles.
    const bool editable = CanEdit() && !m_frame.IsSimulating();
    if (command == kCmdUndo || command == kCmdRedo)
        return CanUndoRedo(command == kCmdUndo);
    // The frame prints the unit; the view only says when it may.
    if (command == kCmdPrintUnit)
        return CanEdit();
    // Go to always shows disabled here. The list find's key does nothing
    // while simulating, and the context menu that offers it is not shown then.
    if (command == kCmdGoTo)
        return false;
    if (command == kCmdListFind)
        return CanEdit() && m_frame.m_pDoc != nullptr && !m_frame.IsSimulating();
    if (command == kCmdShowComments)
        return CanEdit();
    // Find and replace open the frame's dialogs, which ask the view; the
    // context menu shows them as the Edit menu does.
    if (command == kCmdFind)
        return m_frame.CanFind();
    if (command == kCmdReplace)
        return m_frame.CanReplace();
    return HandlesCommand(command) && editable;
}

bool CFBDViewCore::IsCommandChecked(int32_t command) const
{
    const CFBDProgram* unit = GetProgram();
    return command == kCmdShowComments && CanEdit() && unit != nullptr && unit->m_bShowComments != 0;
}

void CFBDViewCore::RunCommand(int32_t command)
{
    // Does not ask IsCommandEnabled, so a handler has to check for itself whether it may act, as
    // OnEditDelete and OnEditUndo do. Unknown ids are ignored.
    if (command == kCmdSelectAll)
        OnEditSelectAll();
    else if (command == kCmdDelete)
        OnEditDelete();
    else if (command == kCmdUndo)
        OnEditUndo();
    else if (command == kCmdRedo)
        OnEditRedo();
    else if (command == kCmdCopy)
        OnEditCopy();
    else if (command == kCmdCut)
        OnEditCut();
    else if (command == kCmdPaste)
        OnEditPaste();
    else if (command == kCmdListFind)
        OnListFind();
    else if (command == kCmdGoTo)
        OnGoTo();
    else if (command == kCmdNetworkComment || command == kCmdMenuNetworkComment)
        OnNetworkComment();
    else if (command == kCmdShowComments)
        OnShowComments();
}

// --- Undo and redo -----------------------------------------------------------------------

std::vector<uint8_t> CFBDViewCore::UnitBytes() const
{
    // The same bytes serve as an undo step and as the test for a real change. Without a program
    // the result is empty.
    CByteWriter out;
    if (CFBDProgram* unit = GetProgram())
        unit->SaveStep(out);
    return out.TakeBytes();
}

bool CFBDViewCore::PushSnapshot(std::vector<std::string>& files, const std::vector<uint8_t>& bytes)
{
    // A failed write gives no file name; KeepSnapshot gets that result along with the message to
    // show. The edit itself goes on either way.
    return KeepSnapshot(files, WriteCheckedSnapshot(kSnapshotStem, bytes), m_bUndoFailureShown,
                        [this] { m_frame.ShowMessage(LoadText(kStrFbdUndoUnavailable)); });
}

void CFBDViewCore::DiscardSnapshots()
{
    DiscardSnapshotFiles(m_undoFiles);
    DiscardSnapshotFiles(m_redoFiles);
}

void CFBDViewCore::SaveUndoSnapshot()
{
    // For edits known to change the unit: call it before the first change. Redo steps go because
    // they lead on from a state this edit leaves behind.
    if (GetProgram() == nullptr)
        return;
    PushSnapshot(m_undoFiles, UnitBytes());
    DiscardSnapshotFiles(m_redoFiles);
}

void CFBDViewCore::EndEdit(const std::vector<uint8_t>& before)
{
    // The counterpart for edits that may turn out to do nothing: take UnitBytes before and pass
    // them here after. Equal bytes add no step and keep the redo list.
    if (UnitBytes() == before)
        return;
    PushSnapshot(m_undoFiles, before);
    DiscardSnapshotFiles(m_redoFiles);
}

namespace {

// A step read back into a new unit; false for a file missing, cut or damaged.
bool ReadSnapshot(const std::string& path, CFBDProgram& unit)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadCheckedSnapshot(path);
    return bytes && LoadFbdStep(*bytes, unit);
}

// The unit takes what the step holds; the blocks keep their places in memory.
void TakeUnit(CFBDProgram& unit, CFBDProgram& from)
{
    // The swap hands the old networks to the other unit, which deletes them when it goes. The
    // current indices are not taken over, so RestoreSnapshot has to fit them to the new networks.
    std::swap(unit.m_networks, from.m_networks);
    std::swap(unit.m_usage, from.m_usage);
    unit.m_bShowComments = from.m_bShowComments;
    unit.m_bShowNetworkComments = from.m_bShowNetworkComments;
    unit.m_bBlockComments = from.m_bBlockComments;
}

} // namespace

bool CFBDViewCore::RestoreSnapshot(std::vector<std::string>& from, bool redo)
{
    CFBDProgram* unit = GetProgram();
    if (unit == nullptr || from.empty())
        return false;
    CancelOperandEditor();
    const std::string path = from.back();
    // The step is read into a separate unit, so a damaged file cannot leave the diagram half
    // replaced.
    CFBDProgram restored;
    if (!ReadSnapshot(path, restored)) {
        // A step lost or damaged on disk: it goes, the unit stays.
        from.pop_back();
        DeleteSnapshotFile(path);
        m_frame.ShowMessage(LoadText(kStrFbdUndoStepLost));
        return false;
    }
    // The state the step replaces becomes the step back; when it cannot be
    // kept the unit and the step stay, and only that is said.
    const std::optional<std::string> replaced = WriteCheckedSnapshot(kSnapshotStem, UnitBytes());
    if (!replaced) {
        m_frame.ShowMessage(LoadText(kStrFbdUndoStepNotDone));
        return false;
    }
    // The replaced state goes to the opposite list: undoing feeds redo, and redoing feeds undo.
    // Only then is the used step removed, so a failure up to this point loses nothing.
    KeepSnapshot(redo ? m_undoFiles : m_redoFiles, replaced, m_bUndoFailureShown, [] {});
    from.pop_back();
    DeleteSnapshotFile(path);
    // An open wire points at blocks that TakeUnit is about to replace, so it has to be dropped
    // before.
    DropWireInProgress();
    ClearSelection();
    TakeUnit(*unit, restored);
    // The old position is kept where it still exists; otherwise the last network's diagram becomes
    // current. With no networks left, 0 - 1 gives -1, the value for none. The comment index is
    // checked after the network, because its limit depends on which network that is.
    const int32_t networks = static_cast<int32_t>(unit->m_networks.size());
    if (unit->m_nCurNetwork < 0 || unit->m_nCurNetwork >= networks) {
        unit->m_nCurNetwork = networks - 1;
        unit->m_nCurComment = -1;
    }
    unit->m_nCurBlock = -1;
    if (unit->m_nCurNetwork >= 0 &&
        unit->m_nCurComment >= static_cast<int32_t>(unit->m_networks[static_cast<std::size_t>(unit->m_nCurNetwork)].m_comments.size()))
        unit->m_nCurComment = -1;
    CFbdBlockContextScope scope(*this);
    unit->Relayout();
    UpdateScrollSizes();
    m_frame.SetModified();
    InvalidateAll();
    return true;
}

void CFBDViewCore::OnEditUndo()
{
    if (CanUndoRedo(true))
        RestoreSnapshot(m_undoFiles, false);
}

void CFBDViewCore::OnEditRedo()
{
    if (CanUndoRedo(false))
        RestoreSnapshot(m_redoFiles, true);
}

bool CFBDViewCore::CanUndoRedo(bool undo) const
{
    // Besides locking and simulation, a document with m_bSyncUpdate set blocks both directions.
    // The menu, the command state and the commands themselves all ask here, so they agree.
    const bool sync = m_frame.m_pDoc != nullptr && m_frame.m_pDoc->m_bSyncUpdate != 0;
    const std::vector<std::string>& files = undo ? m_undoFiles : m_redoFiles;
    return CanEdit() && !sync && !m_frame.IsSimulating() && !files.empty();
}
