// The FBD view without its window: wiring pins of two networks, click and
// band selection, the keys, deletion and the insertion of networks, on
// test blocks laid out by the program.

#include "fbd/FbdViewCore.h"

#include "document/QY700Doc.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "program/CopyBufferFile.h"
#include "program/SnapshotFiles.h"
#include "fbd/FbdCopyBuffer.h"
#include "fbd/FbdLinks.h"
#include "fbd/FbdPropertyModels.h"
#include "fbd/OperandEditRules.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderViewCore.h"
#include "app/ProjectTree.h"
#include "fbd/ElementNumbers.h"
#include "platform/CodePage.h"
#include "tests/fbd/FbdTestKit.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/DamagedSteps.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Stands in for the windowed view: the hooks the core calls on its window are answered at once and
// recorded in public fields. Tests lay the unit out and paint it, feed in clicks, keys and
// commands, then compare the unit, the frame and these fields. Dialogs are run by a step the test
// assigns beforehand, and the operand editor is a flag, a placement and a string. The client size
// is fixed in the constructor because there is no window to report one.
class CTestFbdView : public CFBDViewCore {
public:
    explicit CTestFbdView(CMainFrameCore& frame) : CFBDViewCore(frame, 96) { SetClientSize(800, 600); }

    // Text is 8 units wide per byte and as high as the font, so layouts do not depend on the fonts
    // installed: "MOV" is 24 wide, and one two-byte GBK character is 16. The height may be
    // negative, hence the absolute value.
    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override
    {
        return {static_cast<int32_t>(8 * text.size()), std::abs(font.height)};
    }

    int32_t menus = 0;
    std::vector<FbdCursor> cursors;
    std::vector<std::string> listFinds;  // the list find's first texts
    int32_t goToDialogs = 0;
    // The operand editor's window as shown, its text and whether it is open.
    bool editorShown = false;
    // Placement and text are not cleared when the editor closes. A test that wants to know whether
    // it is open has to look at editorShown.
    OperandEditorPlacement editorPlacement;
    std::string editorText;
    // The dialogs: each answers OK after the test's step changed its model.
    std::function<bool(CFbdElementDlgModel&)> elementDialog;
    std::function<bool(CFbdInstrPropModel&)> instrDialog;
    std::function<bool(LadderCommentModel&)> commentDialog;
    int32_t dialogs = 0;
    int32_t redraws = 0;

protected:
    // The text is kept in order of arrival, so an empty list proves that no find was started.
    void RunListFindDialog(const std::string& text) override { listFinds.push_back(text); }
    std::optional<int32_t> AskGoToStep() override
    {
        ++goToDialogs;
        return 5;
    }
    void InvalidateAll() override {}
    void ScrollSizesChanged() override {}
    void ScrollPositionChanged() override {}
    void CursorChanged(FbdCursor cursor) override { cursors.push_back(cursor); }
    void ShowContextMenu(const FbdContextMenu&) override { ++menus; }
    void TakeFocus() override {}
    void RedrawNow() override { ++redraws; }
    void ShowOperandEditor(const OperandEditorPlacement& placement, const std::string& text) override
    {
        editorShown = true;
        editorPlacement = placement;
        editorText = text;
    }
    // Tests type by assigning editorText. When a click elsewhere applies the edit, the view
    // fetches the text here, while Enter and the loss of focus pass it as an argument.
    std::string OperandEditorText() const override { return editorText; }
    void CloseOperandEditorWindow() override { editorShown = false; }
    bool RunElementDialog(CFbdElementDlgModel& model) override { return Answer(elementDialog, model); }
    bool RunInstrPropDialog(CFbdInstrPropModel& model) override { return Answer(instrDialog, model); }
    bool RunCommentDialog(LadderCommentModel& model) override { return Answer(commentDialog, model); }

private:
    // The step works on the view's own model by reference, so what it changes is what the view
    // reads afterwards. Without a step the dialog counts as cancelled. The counter goes up in both
    // cases, which lets a test tell a cancelled dialog from one that was not opened.
    template <class Model>
    bool Answer(const std::function<bool(Model&)>& step, Model& model)
    {
        ++dialogs;
        return step ? step(model) : false;
    }
};

// A test block drawn as a standard box, so that its box is hit where it
// was painted.
class CBoxBlock : public CTestBlock {
public:
    using CTestBlock::CTestBlock;
    void Draw(CDrawContext& dc) override
    {
        // Position 0 is the one for which CTestBlock::GetOperand returns its operand; other
        // positions give an empty string.
        static constexpr int32_t kPositions[] = {0};
        DrawStandardBox(dc, kPositions, 60);
    }
};

// The network takes ownership. The reference stays good while more blocks are added, because
// m_blocks holds pointers and not the blocks themselves; MakeNetworks relies on this when it wires
// a block to the one before.
CFBDBlock& AddBox(CFBDNetwork& network, const std::string& name, int32_t type = kFbdTypeM)
{
    return network.AddBlock(std::make_unique<CBoxBlock>(name, type));
}

// The frame whose notices the test reads.
class CNoticeFrame : public RecordingFrameCore {
public:
    // Collected in order and not shown, so a test can check both the wording and the number of
    // messages. Tests that repeat a scenario clear the list first.
    void ShowMessage(const std::string& text) override { notices.push_back(text); }
    std::vector<std::string> notices;
};

class FbdViewCoreTest : public testing::Test {
protected:
    // The expected notices are read from the same text library as the view's own, so a test
    // without it could not compare anything. ASSERT ends the test here with the loader's error if
    // the library does not load.
    void SetUp() override
    {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
    }
    // The resource module is a raw pointer to a member of this fixture. It has to be withdrawn
    // before the fixture is destroyed, or it would dangle into the next test.
    void TearDown() override { SetResourceModule(nullptr); }

    // Members are initialised before this body runs, so the view already exists when the frame
    // gets its document here. The document's program list shares ownership of the unit, which
    // keeps the raw pointers m_pUnit and m_pCurFbd valid for the whole test.
    FbdViewCoreTest()
    {
        m_frame.m_pDoc = &m_doc;
        auto unit = std::make_shared<CFBDProgram>();
        m_pUnit = unit.get();
        m_doc.m_programs.push_back({kProgramFbd, unit, "fbd", 0});
        m_doc.m_pCurFbd = m_pUnit;
    }

    CFBDProgram& Unit() { return *m_pUnit; }

    // One network per entry: a chain of test blocks of those names.
    void MakeNetworks(const std::vector<std::vector<std::string>>& chains)
    {
        // Networks are appended to those already there, so a test that wants a fresh set calls
        // ClearNetworks first. For example {{"A", "B"}, {"C"}} adds two networks, the first with
        // one wire from A to B.
        for (const auto& names : chains) {
            CFBDNetwork& network = Unit().m_networks.emplace_back();
            CFBDBlock* previous = nullptr;
            for (const std::string& name : names) {
                CFBDBlock& block = AddBox(network, name);
                // The source comes first, then the target, then the input: 0 is the first input
                // and 1 the second input of a gate.
                if (previous != nullptr)
                    network.Connect(*previous, block, 0);
                previous = &block;
            }
        }
        LayOut();
    }

    // Has to follow any change a test makes to the unit by hand. Relayout gives the networks and
    // blocks their places, and the painting after it gives the boxes that clicks are tested
    // against. Without both steps a click at Centre() or at a pin would aim at an old position.
    void LayOut()
    {
        CFbdBlockContextScope scope(m_view);
        Unit().Relayout();
        m_view.UpdateScrollSizes();
        // The boxes are hit where they were last painted.
        CRecordingDrawContext dc;
        m_view.OnDraw(dc);
    }

    // Blocks are numbered in the order they were added, not in the order of the wires. at() throws
    // on a wrong index, which fails the test instead of reading past the end. The reference ends
    // with the block, so look it up again after an undo or a deletion.
    CFBDBlock& Block(std::size_t network, std::size_t block)
    {
        return *Unit().m_networks.at(network).m_blocks.at(block);
    }

    // Read from the painted box, so the block must have been through LayOut since it was added or
    // moved.
    static DrawPoint Centre(const CFBDBlock& block)
    {
        return {(block.m_rcBox.left + block.m_rcBox.right) / 2, (block.m_rcBox.top + block.m_rcBox.bottom) / 2};
    }

    // Networks of one ADD box each, which the unit's record holds.
    void MakeOperationNetworks(int count)
    {
        // The destination differs from network to network: a count of 3 gives D0, D1 and D2, so no
        // two networks hold the same statement.
        for (int i = 0; i < count; ++i)
            Unit().m_networks.emplace_back().AddBlock(CreateBlockForStatement("ADD D0 K1 D" + std::to_string(i)));
        LayOut();
    }

    // Deletes the first block of the last network: one edit.
    void DeleteLastNetwork()
    {
        // With a single block in the network, deleting it empties the network, and the network
        // goes too. The unit must hold at least one network, as back() on an empty list is
        // undefined. Going through OnEditDelete makes the view take an undo step, which erasing
        // the network directly would not.
        Unit().m_networks.back().m_blocks.front()->m_bSelected = 1;
        m_view.OnEditDelete();
    }

    // Press and release at the same point with no move between them, so this cannot turn into a
    // drag. The Ctrl state matters to the press alone.
    void Click(DrawPoint at, bool ctrl = false)
    {
        m_view.OnLButtonDown(at, ctrl);
        m_view.OnLButtonUp(at);
    }

    // The names come in storage order. After a merge that is the blocks of the receiving network
    // followed by those taken in.
    std::vector<std::string> Names(std::size_t network)
    {
        std::vector<std::string> names;
        for (const auto& block : Unit().m_networks.at(network).m_blocks)
            names.push_back(block->m_strName);
        return names;
    }

    platform::SharedLibrary m_lingvar;
    CNoticeFrame m_frame;
    CQY700Doc m_doc;
    CFBDProgram* m_pUnit = nullptr;
    // Declared last so that it is destroyed first, while the frame it refers to and the document
    // still exist.
    CTestFbdView m_view{m_frame};
};

// The wire is drawn backwards, from the input of D to the output of B, so the view has to sort out
// the ends itself: B must end up as source and D as target. Network 3 goes into network 1, and E
// moves up from index 4 to 3.
TEST_F(FbdViewCoreTest, AnInputOfNetworkThreeWiredFromNetworkOneMergesThemIntoOne)
{
    MakeNetworks({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}});
    // The comment of network 3 is set first on purpose: the merged order checked below must come
    // from the networks, not from the time the comments were written.
    Unit().m_networks[3].m_comments.emplace_back().SetText("three");
    Unit().m_networks[1].m_comments.emplace_back().SetText("one");
    LayOut();
    Click(Block(3, 0).GetInputPinPos());
    EXPECT_EQ(m_view.m_nToolMode, kFbdToolWire);
    // The pointer is still over the pin the wire starts from, where it cannot end.
    EXPECT_EQ(m_view.Cursor(), FbdCursor::Refused);
    // Over the output pin of network 1 the cursor says the wire may end.
    m_view.OnMouseMove(Block(1, 0).GetOutputPinPos(), false);
    EXPECT_EQ(m_view.Cursor(), FbdCursor::Join);
    EXPECT_EQ(m_view.m_bPinMarker, 1);
    Click(Block(1, 0).GetOutputPinPos());

    ASSERT_EQ(Unit().m_networks.size(), 4u);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(Names(3), (std::vector<std::string>{"E"}));
    const CFBDNetwork& merged = Unit().m_networks[1];
    ASSERT_EQ(merged.m_wires.size(), 1u);
    EXPECT_EQ(merged.m_wires[0].GetSource()->m_strName, "B");
    EXPECT_EQ(merged.m_wires[0].GetTarget()->m_strName, "D");
    ASSERT_EQ(merged.m_comments.size(), 2u);
    EXPECT_EQ(merged.m_comments[0].GetText(), "one");
    EXPECT_EQ(merged.m_comments[1].GetText(), "three");
    // The merge clears the compiled mark, since the network's content is no longer what was
    // compiled. Wiring, placing, pasting and property edits are all checked for this in the tests
    // here.
    EXPECT_EQ(merged.m_bCompiled, 0);
    EXPECT_EQ(Unit().m_nCurNetwork, 1);
    EXPECT_EQ(m_view.m_nToolMode, kFbdToolSelect);
    EXPECT_EQ(m_frame.m_bModified, 1);
}

// A refused second click must both end the wire and leave the unit unmodified. Otherwise the user
// would stay in wire mode, or be asked to save a unit that did not change.
TEST_F(FbdViewCoreTest, RefusedWiresEndTheWireAndChangeNothing)
{
    // A second pin in the same network.
    MakeNetworks({{"A", "B"}, {"C"}});
    Click(Block(0, 0).GetOutputPinPos());
    // Moving over a second output pin on the way must not change the verdict at the input pin that
    // follows.
    m_view.OnMouseMove(Block(0, 1).GetOutputPinPos(), false);
    m_view.OnMouseMove(Block(0, 0).GetInputPinPos(), false);
    EXPECT_EQ(m_view.Cursor(), FbdCursor::Refused);
    Click(Block(0, 0).GetInputPinPos());
    EXPECT_EQ(m_view.m_nToolMode, kFbdToolSelect);
    EXPECT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(m_frame.m_bModified, 0);

    // A gate's second input from a block that drives one already.
    Unit().ClearNetworks();
    MakeNetworks({{"A", "B"}});
    AddBox(Unit().m_networks.emplace_back(), "AND", kFbdTypeAnd);
    LayOut();
    CFBDBlock& gate = Block(1, 0);
    // The target comes first here, then the source, the other way round than in Connect. A feeds B
    // already and is refused as source for the gate's second input; B ends the chain and is
    // accepted.
    EXPECT_FALSE(m_view.CanConnect(gate, Block(0, 0), 1));
    EXPECT_TRUE(m_view.CanConnect(gate, Block(0, 1), 1));
    Click(gate.GetSecondInputPinPos());
    m_view.OnMouseMove(Block(0, 0).GetOutputPinPos(), false);
    EXPECT_EQ(m_view.Cursor(), FbdCursor::Refused);
    Click(Block(0, 0).GetOutputPinPos());
    EXPECT_EQ(Unit().m_networks.size(), 2u);
    // The refused source left no trace on the gate: its second input is still open.
    EXPECT_EQ(gate.m_pInput2, nullptr);
}

// The first right click is used up by dropping the wire and its chosen source. The second, at the
// same point, finds no wire in progress and opens the menu.
TEST_F(FbdViewCoreTest, ARightClickCancelsAWireWithoutAMenu)
{
    MakeNetworks({{"A"}, {"B"}});
    Click(Block(0, 0).GetOutputPinPos());
    ASSERT_EQ(m_view.m_nToolMode, kFbdToolWire);
    m_view.OnRButtonDown({5, 5});
    EXPECT_EQ(m_view.m_nToolMode, kFbdToolSelect);
    EXPECT_EQ(m_view.m_bSourceChosen, 0);
    EXPECT_EQ(m_view.menus, 0);
    m_view.OnRButtonDown({5, 5});
    EXPECT_EQ(m_view.menus, 1);
}

TEST_F(FbdViewCoreTest, WhileSimulatingAClickSelectsButNeverWires)
{
    MakeNetworks({{"A"}, {"B"}});
    // Set after the layout, so the same pin click that starts a wire in the other tests is tried
    // here with nothing different but the simulation.
    m_frame.m_bSimulating = 1;
    Click(Block(0, 0).GetOutputPinPos());
    EXPECT_EQ(m_view.m_nToolMode, kFbdToolSelect);
    Click(Centre(Block(1, 0)));
    EXPECT_EQ(Block(1, 0).m_bSelected, 1);
    // A Ctrl+click keeps no earlier selection.
    Click(Centre(Block(0, 0)), true);
    EXPECT_EQ(Block(0, 0).m_bSelected, 1);
    EXPECT_EQ(Block(1, 0).m_bSelected, 0);
    // Neither Ctrl+F nor Insert nor Delete does anything.
    m_view.OnKeyDown(FbdKey::Insert, false);
    m_view.OnKeyDown(FbdKey::F, true);
    m_view.OnKeyDown(FbdKey::Delete, false);
    EXPECT_EQ(m_view.m_bInsertMode, 0);
    EXPECT_TRUE(m_view.listFinds.empty());
    // The command is greyed as well as the keys ignored, so there is no second way to the same
    // edit while simulating.
    EXPECT_FALSE(m_view.IsCommandEnabled(33001));
    EXPECT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(Block(0, 0).m_bSelected, 1) << "the selection stays, undeleted";
}

TEST_F(FbdViewCoreTest, ClicksAndBandsSelect)
{
    MakeNetworks({{"A", "B", "C"}});
    Click(Centre(Block(0, 0)));
    Click(Centre(Block(0, 1)), true);
    // The flags are 0 or 1, so their sum is the number of selected blocks; 2 means that Ctrl kept
    // the first one.
    EXPECT_EQ(Block(0, 0).m_bSelected + Block(0, 1).m_bSelected, 2);
    // Ctrl+click on a selected block unselects only that one.
    Click(Centre(Block(0, 0)), true);
    EXPECT_EQ(Block(0, 0).m_bSelected, 0);
    EXPECT_EQ(Block(0, 1).m_bSelected, 1);
    // A click without Ctrl selects only the block clicked.
    Click(Centre(Block(0, 2)));
    EXPECT_EQ(Block(0, 1).m_bSelected, 0);
    EXPECT_EQ(Block(0, 2).m_bSelected, 1);

    // A drag of 5 units selects nothing, a larger one all it meets.
    const DrawRect box = Block(0, 0).m_rcBox;
    struct Drag {
        int32_t reach;
        int32_t selected;
    };
    // The first drag moves 5 units each way and stays a click. The second is 400 units longer than
    // the box is wide and crosses all three boxes.
    for (const Drag& drag : {Drag{5, 0}, Drag{box.right - box.left + 400, 3}}) {
        // Starts each drag from an empty selection; C is still selected from the clicks above, and
        // later all three blocks are from the previous drag.
        Click({5, 5});
        // From beside the first box, between its input pin and its outline.
        const DrawPoint from{box.left - 8, box.top + 2};
        m_view.OnLButtonDown(from, false);
        // The vertical reach is capped at 5, so the long drag makes a flat band that no box fits
        // into. Selecting three blocks therefore shows that touching a box is enough.
        m_view.OnMouseMove({from.x + drag.reach, from.y + std::min(drag.reach, 5)}, true);
        // Counted before the button is released: the selection follows the band while it is being
        // drawn.
        int32_t selected = 0;
        for (const auto& block : Unit().m_networks[0].m_blocks)
            selected += block->m_bSelected;
        EXPECT_EQ(selected, drag.selected) << drag.reach;
        if (drag.selected == 3) {
            // The band must take the wires too, because a copy carries a wire only when it is
            // selected, and without it the boxes paste as separate networks.
            for (const CFBDWire& wire : Unit().m_networks[0].m_wires)
                EXPECT_EQ(wire.m_bSelected, 1);
        }
        m_view.OnLButtonUp({from.x + drag.reach, from.y + std::min(drag.reach, 5)});
        EXPECT_EQ(m_view.m_bRubberBand, 0);
    }
}

TEST_F(FbdViewCoreTest, KeysMoveTheRowAndToggleInsertMode)
{
    MakeNetworks({{"A"}, {"B"}});
    Click(Centre(Block(0, 0)));
    // The first network is current already, so Up stays at 0 and does not run to -1. It also
    // selects the network's row, which Down then hands on to network 1.
    m_view.OnKeyDown(FbdKey::Up, false);
    EXPECT_EQ(Unit().m_nCurNetwork, 0);
    EXPECT_EQ(Unit().m_networks[0].m_bSelected, 1);
    m_view.OnKeyDown(FbdKey::Down, false);
    EXPECT_EQ(Unit().m_nCurNetwork, 1);
    EXPECT_EQ(Unit().m_networks[0].m_bSelected, 0);

    m_view.OnKeyDown(FbdKey::Insert, false);
    // The unit starts in overwrite mode, so the first Insert switches to insert mode and the
    // second one back. The status pane has to follow each time.
    EXPECT_EQ(m_frame.panes[6], "插入");
    m_view.OnKeyDown(FbdKey::Insert, false);
    EXPECT_EQ(m_frame.panes[6], "改写");

    // Delete drops a wire in progress first.
    Click(Block(0, 0).GetOutputPinPos());
    ASSERT_EQ(m_view.m_nToolMode, kFbdToolWire);
    m_view.OnKeyDown(FbdKey::Delete, false);
    EXPECT_EQ(m_view.m_nToolMode, kFbdToolSelect);
}

TEST_F(FbdViewCoreTest, DeletionTakesEmptiedNetworksAndSplitsBrokenChains)
{
    // All blocks of a network take its comments and the network along.
    MakeNetworks({{"A", "B"}, {"C"}});
    Unit().m_networks[0].m_comments.emplace_back().SetText("gone");
    LayOut();
    // Only the blocks are selected, not the comment. The comment goes because its network loses
    // its last block.
    Block(0, 0).m_bSelected = Block(0, 1).m_bSelected = 1;
    m_view.OnEditDelete();
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Unit().m_nCurNetwork, 0);
    EXPECT_EQ(m_frame.m_bModified, 1);

    // One block mid-chain splits the network, the rest right behind it.
    Unit().ClearNetworks();
    MakeNetworks({{"A", "B", "C"}, {"D"}});
    // Without B there is no wire path from A to C. C becomes a network of its own at index 1,
    // which pushes D from 1 to 2.
    Block(0, 1).m_bSelected = 1;
    m_view.OnEditDelete();
    ASSERT_EQ(Unit().m_networks.size(), 3u);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Names(2), (std::vector<std::string>{"D"}));

    // Select all and delete empties the unit.
    m_view.OnEditSelectAll();
    m_view.OnEditDelete();
    EXPECT_TRUE(Unit().m_networks.empty());
    // -1 stands for no current network, the value an empty unit must have since no index would be
    // valid.
    EXPECT_EQ(Unit().m_nCurNetwork, -1);
}

TEST_F(FbdViewCoreTest, DeletingAnElementBoxLowersItsUsageAndNothingSelectedChangesNothing)
{
    // X numbers are octal: X010 is entry 8 of the usage table.
    AddBox(Unit().m_networks.emplace_back(), "X010", kFbdTypeX);
    AddBox(Unit().m_networks.emplace_back(), "Y000", kFbdTypeY);
    LayOut();
    // The boxes were put into the networks directly and not placed through the view, so the counts
    // have to be built from the blocks before the deletion can lower them.
    Unit().RebuildElementUsage();
    ASSERT_EQ(Unit().GetElementUsage(kUsageX, 8), 1);

    // Nothing is selected yet. The deletion must leave the counts, the networks and the modified
    // flag as they are.
    m_view.OnEditDelete();
    EXPECT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(m_frame.m_bModified, 0);

    Block(0, 0).m_bSelected = 1;
    m_view.OnEditDelete();
    EXPECT_EQ(Unit().GetElementUsage(kUsageX, 8), 0);
    EXPECT_EQ(Unit().GetElementUsage(kUsageY, 0), 1);
}

TEST_F(FbdViewCoreTest, InsertedNetworksLandAtTheCurrentPosition)
{
    // Builds a network with the given comments and, on request, one block. A network without a
    // block is the special case tested at the end: it holds comments alone.
    const auto commented = [](std::vector<std::string> texts, bool block) {
        CFBDNetwork network;
        for (const std::string& text : texts)
            network.m_comments.emplace_back().SetText(text);
        if (block)
            AddTestBlock(network, "N");
        return network;
    };
    const auto texts = [](const CFBDNetwork& network) {
        std::vector<std::string> list;
        for (const CFBDComment& comment : network.m_comments)
            list.push_back(comment.GetText());
        return list;
    };
    // On comment 2: comments 0 and 1 go into the first inserted network.
    Unit().m_networks.push_back(commented({"c0", "c1", "c2"}, true));
    Unit().m_nCurNetwork = 0;
    Unit().m_nCurComment = 2;
    std::vector<CFBDNetwork> list;
    list.push_back(commented({"new"}, true));
    m_view.InsertNetworks(std::move(list));
    ASSERT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(texts(Unit().m_networks[0]), (std::vector<std::string>{"c0", "c1", "new"}));
    EXPECT_EQ(texts(Unit().m_networks[1]), (std::vector<std::string>{"c2"}));
    // The network that was current is still current but now stands at index 1, and its comment c2,
    // formerly number 2, is number 0 after c0 and c1 have left.
    EXPECT_EQ(Unit().m_nCurNetwork, 1);
    EXPECT_EQ(Unit().m_nCurComment, 0);

    // A last network of comments alone gives them to the current network.
    list.clear();
    list.push_back(commented({"x"}, true));
    list.push_back(commented({"tail"}, false));
    m_view.InsertNetworks(std::move(list));
    // Two networks go in but the unit grows by one, from 2 to 3. The one with "tail" has no block,
    // so its comment joins the current network, in front of c2, and no network is made for it.
    ASSERT_EQ(Unit().m_networks.size(), 3u);
    EXPECT_EQ(Unit().m_nCurNetwork, 2);
    EXPECT_EQ(texts(Unit().m_networks[2]), (std::vector<std::string>{"tail", "c2"}));
    EXPECT_EQ(Unit().m_networks[2].m_bCompiled, 0);
}

TEST_F(FbdViewCoreTest, TwentyEditsKeepTheLatestSeventeenSteps)
{
    // One more network than there are edits, so that one remains after the twentieth deletion.
    MakeOperationNetworks(21);
    EXPECT_FALSE(m_view.IsCommandEnabled(57643));
    std::vector<std::string> made;
    for (int i = 0; i < 20; ++i) {
        DeleteLastNetwork();
        // The path is noted right after the edit, because the list forgets the oldest steps while
        // the test still has to ask whether their files exist.
        made.push_back(m_view.UndoFiles().back());
    }
    ASSERT_EQ(m_view.UndoFiles().size(), kMaxSnapshotSteps);
    // Twenty steps less the seventeen kept makes three, so files 0 to 2 must be gone from the disk
    // and not merely from the list.
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(made[i]), i >= 3) << i;

    // Undo brings the last network back, current when none was; an edit
    // then empties the redo list.
    Unit().m_nCurNetwork = -1;
    // Two networks are back after this undo. No network was current, so the restored one, at index
    // 1, becomes current.
    m_view.OnEditUndo();
    EXPECT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(Unit().m_nCurNetwork, 1);
    ASSERT_EQ(m_view.RedoFiles().size(), 1u);
    // Remembered by path, since the list will be empty by the time the file's removal is checked.
    const std::string redo = m_view.RedoFiles().front();
    EXPECT_TRUE(m_view.IsCommandEnabled(32796));
    m_view.OnEditRedo();
    EXPECT_EQ(Unit().m_networks.size(), 1u);
    m_view.OnEditUndo();
    // An edit after an undo starts a new line of history. The undone state can no longer be
    // reached, so its file has to go along with the list entry.
    DeleteLastNetwork();
    EXPECT_TRUE(m_view.RedoFiles().empty());
    EXPECT_FALSE(std::filesystem::exists(redo));

    // Off in sync update and while simulating.
    ASSERT_TRUE(m_view.CanUndoRedo(true));
    m_doc.m_bSyncUpdate = 1;
    EXPECT_FALSE(m_view.IsCommandEnabled(57643));
    m_doc.m_bSyncUpdate = 0;
    m_frame.m_bSimulating = 1;
    EXPECT_FALSE(m_view.IsCommandEnabled(57643));
    m_frame.m_bSimulating = 0;

    // Dropping the steps must also delete their files, or each session would leave some behind.
    m_view.DiscardSnapshots();
    for (const std::string& path : made)
        EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FbdViewCoreTest, AnEditThatChangesNothingTakesNoStep)
{
    MakeNetworks({{"A"}});
    m_view.OnEditDelete();
    EXPECT_TRUE(m_view.UndoFiles().empty());
    EXPECT_EQ(m_frame.m_bModified, 0);
}

TEST_F(FbdViewCoreTest, ALostOrCutStepLeavesTheUnitAndSaysSo)
{
    MakeOperationNetworks(3);
    DeleteLastNetwork();
    DeleteLastNetwork();
    ASSERT_EQ(m_view.UndoFiles().size(), 2u);
    // The newer step cut short, the older one gone.
    std::filesystem::resize_file(m_view.UndoFiles().back(), 40);
    std::filesystem::remove(m_view.UndoFiles().front());
    const std::string lost = CResourceTexts::GetInstance()->LoadString(kStrFbdUndoStepLost);
    // Each failed undo uses up its step and reports once. If a damaged step stayed in the list, it
    // would block the older ones behind it.
    for (int i = 0; i < 2; ++i) {
        m_view.OnEditUndo();
        EXPECT_EQ(Unit().m_networks.size(), 1u);
    }
    EXPECT_EQ(m_frame.notices, (std::vector<std::string>{lost, lost}));
    EXPECT_TRUE(m_view.UndoFiles().empty());
    // A failed undo must not offer a redo, as nothing was undone.
    EXPECT_TRUE(m_view.RedoFiles().empty());
}

TEST_F(FbdViewCoreTest, ADamagedStepIsRefusedAndTheUnitStays)
{
    // The count of M6 in a step: behind the three comment flags and the X
    // and Y tables.
    constexpr std::size_t kM6Count = 4 * (3 + 256 + 256 + 6);
    std::vector<steptest::StepDamage> damages = steptest::FileDamages();
    // Flipping the lowest bit keeps the length and layout of the file, but the count no longer
    // fits the one M6 box in the unit.
    damages.push_back({"a usage count changed", [](steptest::Bytes& b) { b.at(kM6Count) ^= 1; }, true});
    damages.push_back({"the box M6 renamed M9", [](steptest::Bytes& b) {
                           const std::string name = "M6";
                           // The search begins behind the four bytes of the M6 count, so it looks
                           // for the box name in what follows. Changing the digit gives M9, while
                           // the tables still count M6.
                           const auto at = std::search(b.begin() + kM6Count + 4, b.end(), name.begin(), name.end());
                           ASSERT_NE(at, b.end());
                           at[1] = '9';
                       },
                       true});
    const std::string lost = CResourceTexts::GetInstance()->LoadString(kStrFbdUndoStepLost);
    for (const steptest::StepDamage& damage : damages) {
        SCOPED_TRACE(damage.what);
        Unit().ClearNetworks();
        // Boxes of a real type id are used here because the unit has to be read back from its
        // record. The name is set by hand, which is why the counts must be checked against the
        // names when a step is loaded.
        for (const char* name : {"M6", "M7"}) {
            std::unique_ptr<CFBDBlock> box = MakeBlockByTypeId(kFbdTypeM);
            box->m_strName = name;
            Unit().m_networks.emplace_back().AddBlock(std::move(box));
        }
        LayOut();
        m_frame.notices.clear();
        DeleteLastNetwork();
        // Taken after the deletion, when M6 is left alone. Comparing the whole record shows that a
        // refused step has changed nothing, not even in part.
        const std::vector<uint8_t> now = BytesOf(Unit());
        steptest::Damage(m_view.UndoFiles().back(), damage);
        m_view.OnEditUndo();
        EXPECT_EQ(BytesOf(Unit()), now);
        EXPECT_EQ(m_frame.notices, std::vector<std::string>{lost});
        EXPECT_TRUE(m_view.RedoFiles().empty());
    }
    // An undamaged step of the same unit comes back whole.
    DeleteLastNetwork();
    m_view.OnEditUndo();
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(Unit().m_networks[0].m_blocks.at(0)->m_strName, "M6");
    EXPECT_EQ(Unit().GetElementUsage(kUsageM, 6), 1);
}

// Undo on a full disk keeps the unit and its step and says only that the
// step was not done, not what an edit without a step says.
TEST_F(FbdViewCoreTest, UndoOnAFullDiskSaysOnlyThatTheStepWasNotDone)
{
    MakeOperationNetworks(2);
    DeleteLastNetwork();
    const std::vector<uint8_t> now = BytesOf(Unit());
    {
        // The disk counts as full for as long as this object lives, so the inner braces end the
        // condition before the second undo. Undo needs to write as well, because the state it
        // leaves is kept as a redo file.
        const steptest::FullDisk full;
        m_view.OnEditUndo();
    }
    EXPECT_EQ(BytesOf(Unit()), now);
    EXPECT_EQ(m_frame.notices,
              std::vector<std::string>{CResourceTexts::GetInstance()->LoadString(kStrFbdUndoStepNotDone)});
    // The step must survive the failure, unlike a damaged one, since it is intact and works once
    // there is room again.
    ASSERT_EQ(m_view.UndoFiles().size(), 1u);
    m_view.OnEditUndo();
    EXPECT_EQ(Unit().m_networks.size(), 2u);
}

// Two ADD boxes, the first feeding the second, in one network.
void AddWiredPair(CFBDProgram& unit)
{
    // The caller has to lay the unit out afterwards; the boxes have no place to be painted or
    // clicked until then.
    CFBDNetwork& network = unit.m_networks.emplace_back();
    CFBDBlock& first = network.AddBlock(CreateBlockForStatement("ADD D0 K1 D2"));
    CFBDBlock& second = network.AddBlock(CreateBlockForStatement("ADD D2 K1 D4"));
    network.Connect(first, second, 0);
}

TEST_F(FbdViewCoreTest, CopiedBoxesPasteAsOneNetworkOnlyWithTheirWire)
{
    AddWiredPair(Unit());
    LayOut();
    struct Case {
        bool wire;
        std::size_t networks;
    };
    // Both boxes are selected in each round and only the wire's flag differs. Without the wire the
    // two boxes have nothing that joins them and become two networks; with it they stay one.
    for (const Case& copy : {Case{false, 2}, Case{true, 1}}) {
        // Fetched anew in each round, as a paste adds to the list and may move the networks in
        // memory.
        CFBDNetwork& source = Unit().m_networks.front();
        source.m_blocks[0]->m_bSelected = source.m_blocks[1]->m_bSelected = 1;
        source.m_wires[0].m_bSelected = copy.wire ? 1 : 0;
        m_view.OnEditCopy();
        // The copy goes to the shared copy buffer and not into the unit, so the unit's own clip
        // list stays empty.
        EXPECT_TRUE(Unit().m_clipNetworks.empty());
        Unit().ClearSelection();
        // With no current network the paste goes to the end, which is why the last network is the
        // one examined.
        Unit().m_nCurNetwork = -1;
        const std::size_t before = Unit().m_networks.size();
        m_view.OnEditPaste();
        ASSERT_EQ(Unit().m_networks.size(), before + copy.networks) << copy.wire;
        const CFBDNetwork& last = Unit().m_networks.back();
        EXPECT_EQ(last.m_wires.size(), copy.wire ? 1u : 0u);
        EXPECT_EQ(last.m_bCompiled, 0);
        // Removes what this round pasted, so the next round copies from the same single network.
        while (Unit().m_networks.size() > 1)
            Unit().m_networks.pop_back();
    }
    EXPECT_EQ(m_frame.m_bModified, 1);
    EXPECT_FALSE(m_view.UndoFiles().empty());
}

TEST_F(FbdViewCoreTest, ACopyMadeInOneViewPastesInAnother)
{
    AddWiredPair(Unit());
    LayOut();
    m_view.OnEditSelectAll();
    m_view.OnEditCopy();

    // The second view has its own frame, document and unit. The two have nothing in common but the
    // copy buffer outside them, so a successful paste shows that the copy does not depend on the
    // view that made it.
    CNoticeFrame otherFrame;
    CQY700Doc otherDoc;
    otherFrame.m_pDoc = &otherDoc;
    auto other = std::make_shared<CFBDProgram>();
    otherDoc.m_programs.push_back({kProgramFbd, other, "other", 0});
    otherDoc.m_pCurFbd = other.get();
    CTestFbdView otherView(otherFrame);
    otherView.OnEditPaste();
    ASSERT_EQ(other->m_networks.size(), 1u);
    EXPECT_EQ(other->m_networks[0].m_blocks.size(), 2u);
}

TEST_F(FbdViewCoreTest, CutLeavesNoCopyOfWhatItDeletedAndPastesBack)
{
    AddWiredPair(Unit());
    LayOut();
    // Select all takes the wire as well, which is why the pair comes back below as one network
    // with its wire and not as two.
    m_view.OnEditSelectAll();
    m_view.OnEditCut();
    EXPECT_TRUE(Unit().m_networks.empty());
    EXPECT_TRUE(Unit().m_clipNetworks.empty());
    m_view.OnEditPaste();
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(Unit().m_networks[0].m_blocks.size(), 2u);
    EXPECT_EQ(Unit().m_networks[0].m_wires.size(), 1u);
}

TEST_F(FbdViewCoreTest, CommentsAloneNeedACurrentNetwork)
{
    AddWiredPair(Unit());
    Unit().m_networks[0].m_comments.emplace_back().SetText("note");
    Unit().SetShowComments(1);
    LayOut();
    Unit().m_networks[0].m_comments[0].m_bSelected = 1;
    m_view.OnEditCopy();
    Unit().ClearSelection();
    // Comments without blocks cannot form a network, so a paste needs one to put them into. With
    // none current it must refuse with a message and take no undo step.
    Unit().m_nCurNetwork = -1;
    m_view.OnEditPaste();
    EXPECT_EQ(m_frame.notices, (std::vector<std::string>{CResourceTexts::GetInstance()->FindLadErrorStr(43)}));
    EXPECT_EQ(Unit().m_networks[0].m_comments.size(), 1u);
    EXPECT_TRUE(m_view.UndoFiles().empty());
    EXPECT_EQ(m_frame.m_bModified, 0);

    // With the network current they go in front of its comments.
    Unit().m_nCurNetwork = 0;
    m_view.OnEditPaste();
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(Unit().m_networks[0].m_comments.size(), 2u);
}

TEST_F(FbdViewCoreTest, ADamagedCopyBufferPastesNothingAndSaysSo)
{
    AddWiredPair(Unit());
    LayOut();
    std::vector<FbdNetworkSelection> parts(1);
    for (const auto& block : Unit().m_networks[0].m_blocks)
        parts[0].blocks.push_back(block.get());
    parts[0].wires = Unit().m_networks[0].m_wires;
    parts[0].comments.emplace_back().SetText("c");
    const std::vector<uint8_t> good = WriteFbdCopyBytes(parts);
    std::vector<CFBDNetwork> read;
    // The intact bytes must read back first; otherwise the refusals below would prove nothing
    // about the damage.
    ASSERT_TRUE(ReadFbdCopyBytes(good, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].m_wires.size(), 1u);

    std::vector<std::vector<uint8_t>> damaged;
    // Covers each shorter length, from no bytes at all up to one byte missing, so the reader is
    // stopped in the middle of each field once.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    // Overwrites four bytes at the given offset with the value, lowest byte first: 69999 is
    // 0x1116F and is written as 6F 11 01 00.
    const auto patched = [&](std::size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        for (int k = 0; k < 4; ++k)
            bytes[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
        return bytes;
    };
    damaged.push_back(patched(0, INT32_MIN));              // a count of 2^31
    damaged.push_back(patched(8, 100));                    // a comment text of 100 bytes
    // The offset of 17 includes the single byte of the comment text "c" set above. A longer
    // comment would move the type id further back.
    damaged.push_back(patched(4 + 4 + 4 + 1 + 4, 69999));  // a type id no block has
    for (const std::vector<uint8_t>& bytes : damaged) {
        EXPECT_FALSE(ReadFbdCopyBytes(bytes, read)) << bytes.size();
        // A failed read must empty the result, even what an earlier good read left in it, so that
        // a caller cannot paste a half-read list.
        EXPECT_TRUE(read.empty());
    }

    // Puts the copy with the unknown type id in the real buffer file, to check that the view turns
    // the reader's refusal into a message and leaves the unit alone.
    ASSERT_TRUE(WriteCopyBufferFile(kFbdCopyFileName, damaged.back()));
    m_view.OnEditPaste();
    EXPECT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(m_frame.notices, (std::vector<std::string>{CResourceTexts::GetInstance()->LoadString(63604)}));
}

} // namespace

// --- Placing from the palette --------------------------------------------------------

namespace {

// The codes of the palette's block items, as the tree lists them.
std::vector<int32_t> PaletteBlockCodes()
{
    CTreeItems tree;
    std::vector<int32_t> codes;
    // A std::function and not a plain lambda, because the walk has to call itself by name. It
    // visits an item before its children, so the codes come in the order of the tree.
    const std::function<void(const TreeItem&)> walk = [&](const TreeItem& item) {
        if (IsFbdBlockTool(item.nData))
            codes.push_back(item.nData);
        for (const auto& child : item.children)
            walk(*child);
    };
    walk(*InsertFbdPalette(tree, nullptr));
    return codes;
}

} // namespace

// Works with real operation boxes in place of test blocks and places new ones the way a user does,
// by choosing a tool and clicking.
class FbdPlacingTest : public FbdViewCoreTest {
protected:
    // One network of a single box per statement.
    void MakeBoxes(const std::vector<std::string>& statements)
    {
        for (const std::string& statement : statements)
            Unit().m_networks.emplace_back().AddBlock(CreateBlockForStatement(statement));
        LayOut();
    }

    // The tool stays chosen after the click. Tests that go on to select or double-click have to
    // set the select tool first. The layout afterwards gives the new block pins and a box that the
    // next click can hit.
    void Place(int32_t code, DrawPoint at)
    {
        m_view.SetTool(code);
        Click(at);
        LayOut();
    }

    // A point on no network: below the last one.
    DrawPoint BelowAll()
    {
        // Needs at least one network. Tests on an empty unit give a fixed point instead.
        const CFBDNetwork& last = Unit().m_networks.back();
        return {300, last.GetTop() + last.GetHeight() + 200};
    }
};

TEST_F(FbdPlacingTest, EveryPaletteItemPlacesItsClassAsOneUndoStep)
{
    const std::vector<int32_t> codes = PaletteBlockCodes();
    // Pins the size of the palette; adding or removing an item means changing this number too.
    EXPECT_EQ(codes.size(), 159u);
    for (const int32_t code : codes) {
        const std::unique_ptr<CFBDBlock> expected = MakeBlockByPaletteCode(code);
        ASSERT_NE(expected, nullptr) << code;
        const std::size_t networks = Unit().m_networks.size();
        const std::size_t steps = m_view.UndoFiles().size();
        m_view.SetTool(code);
        Click({300, 5});
        ASSERT_EQ(Unit().m_networks.size(), networks + 1) << code;
        // The list of undo steps grows by one for each placement until it is full at 17 and then
        // stays there, while older steps drop out.
        EXPECT_EQ(m_view.UndoFiles().size(), std::min<std::size_t>(steps + 1, 17)) << code;
        // The placed block is found through the current network, which the view must have moved to
        // the new one.
        const CFBDBlock& block = *Unit().m_networks[Unit().m_nCurNetwork].m_blocks.back();
        EXPECT_EQ(block.m_nTypeId, expected->m_nTypeId) << code;
        EXPECT_EQ(block.m_bSelected, 1);
        EXPECT_EQ(m_view.m_nToolMode, code) << "the tool stays";
    }
    EXPECT_EQ(m_frame.m_bModified, 1);
}

TEST_F(FbdPlacingTest, NewElementBoxesTakeTheFirstFreeNumberOfTheirLine)
{
    // The counter box, and the numbering of every letter on both lines.
    MakeBoxes({"MOV D0 D1"});
    // C0 to C2 are counted as used without any box, so the next counter placed must be C3, and
    // placing it must count it.
    for (int n = 0; n < 3; ++n)
        Unit().AddElementUsage(kUsageC, n, 1);
    Place(6106, BelowAll());
    EXPECT_EQ(Unit().m_networks.back().m_blocks.back()->m_strName, "C3");
    EXPECT_EQ(Unit().GetElementUsage(kUsageC, 3), 1);

    struct Case {
        FbdUsageTable letter;
        bool jqx;
        int32_t used;  // numbers 0 to used - 1 are taken
        const char* next;
    };
    // Numbers are table entries, so with 8 used the next X is entry 8, written X010. On the other
    // line T jumps from 39 to T196, M from 1535 to M8000 and C from 99 to C220. P goes from 62 to
    // P64 and leaves out 63. With S0 to S1023 all taken the last number, S1023, is given again.
    const Case cases[] = {
        {kUsageX, false, 6, "X006"}, {kUsageX, false, 8, "X010"}, {kUsageY, false, 0, "Y000"},
        {kUsageT, true, 40, "T196"}, {kUsageT, false, 40, "T40"},  {kUsageM, true, 1536, "M8000"},
        {kUsageC, true, 100, "C220"}, {kUsageS, true, 1024, "S1023"}, {kUsageP, false, 63, "P64"},
        {kUsageI, false, 0, "I000"}, {kUsageI, false, 11, "I020"},
    };
    for (const Case& c : cases) {
        CFBDProgram unit;
        for (int32_t n = 0; n < c.used; ++n)
            unit.AddElementUsage(c.letter, n, 1);
        EXPECT_EQ(TakeFreeElementName(unit, c.letter, c.jqx), c.next) << c.next;
    }
}

TEST_F(FbdPlacingTest, ACoilOnlyBlockHangsOnAnOutputPinOrGetsANetworkBesideTheClickedOne)
{
    MakeBoxes({"MOV D0 D1", "MOV D2 D3"});
    // CALL has only an input: on the output pin of network 0 it hangs there.
    Place(6202, Block(0, 0).GetOutputPinPos());
    ASSERT_EQ(Unit().m_networks.size(), 2u);
    ASSERT_EQ(Unit().m_networks[0].m_blocks.size(), 2u);
    const CFBDBlock& call = Block(0, 1);
    EXPECT_EQ(call.m_strName, "CALL");
    EXPECT_EQ(call.m_pInput, &Block(0, 0));
    EXPECT_EQ(Unit().m_networks[0].m_wires.size(), 1u);
    EXPECT_EQ(Unit().m_nCurNetwork, 0);
    // The new block is appended to the clicked network, behind MOV, and becomes current at index
    // 1.
    EXPECT_EQ(Unit().m_nCurBlock, 1);
    EXPECT_EQ(Unit().m_networks[0].m_bCompiled, 0);

    // On empty space of network 1 it gets a network after it; in insert mode before it.
    const DrawPoint inOne{Block(1, 0).m_rcBox.right + 300, Centre(Block(1, 0)).y};
    Place(6202, inOne);
    ASSERT_EQ(Unit().m_networks.size(), 3u);
    EXPECT_EQ(Names(2), (std::vector<std::string>{"CALL"}));
    m_view.OnKeyDown(FbdKey::Insert, false);
    // The height is read again, since the networks have been laid out anew since the first
    // placement.
    Place(6202, {inOne.x, Centre(Block(1, 0)).y});
    ASSERT_EQ(Unit().m_networks.size(), 4u);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"CALL"}));
    EXPECT_EQ(Names(2), (std::vector<std::string>{"MOV"}));
    // The new network took index 1 and pushed the clicked one to 2; the current index points at
    // the new one.
    EXPECT_EQ(Unit().m_nCurNetwork, 1);
}

TEST_F(FbdPlacingTest, APinlessBlockAlwaysGetsANetworkAndAnEmptyUnitItsFirst)
{
    // The unit holds no network yet, so there is nothing to hit and the click has to create the
    // first one.
    Place(6206, {100, 40});
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"DI"}));

    Unit().ClearNetworks();
    MakeBoxes({"MOV D0 D1"});
    // DI on an output pin still stands alone, after the clicked network.
    Place(6206, Block(0, 0).GetOutputPinPos());
    ASSERT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"DI"}));
    // Below every network a new one is appended.
    Place(6303, BelowAll());
    ASSERT_EQ(Unit().m_networks.size(), 3u);
    EXPECT_EQ(Names(2), (std::vector<std::string>{"MOV"}));
}

TEST_F(FbdPlacingTest, SetHangsOnAnOutputPinAndEndOnAPinGetsItsOwnNetwork)
{
    MakeBoxes({"MOV D0 D1", "MOV D2 D3"});
    Place(6114, Block(0, 0).GetOutputPinPos());
    ASSERT_EQ(Unit().m_networks.size(), 2u);
    ASSERT_EQ(Unit().m_networks[0].m_blocks.size(), 2u);
    EXPECT_EQ(Block(0, 1).m_strName, "SET");
    EXPECT_EQ(Block(0, 1).m_pInput, &Block(0, 0));

    // The same kind of pin that SET was hung on above. END does not attach to it: network 1 keeps
    // its one block, and END follows in a network of its own.
    Place(6122, Block(1, 0).GetOutputPinPos());
    ASSERT_EQ(Unit().m_networks.size(), 3u);
    EXPECT_EQ(Unit().m_networks[1].m_blocks.size(), 1u);
    EXPECT_EQ(Names(2), (std::vector<std::string>{"END"}));
}

TEST_F(FbdPlacingTest, ABlockOnTheFreeInputOfAGateFeedsItAndAnUndoTakesItBack)
{
    Unit().m_networks.emplace_back().AddBlock(MakeBlockByPaletteCode(6107));
    LayOut();
    const std::vector<std::string> before{"AND"};
    // The new block feeds the gate yet is stored behind it, as block 1, because placing appends.
    Place(6303, Block(0, 0).GetInputPinPos());
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(Block(0, 0).m_pInput, &Block(0, 1));
    Place(6303, Block(0, 0).GetSecondInputPinPos());
    EXPECT_EQ(Block(0, 0).m_pInput2, &Block(0, 2));
    // The taken first input refuses: a network of its own.
    Place(6303, Block(0, 0).GetInputPinPos());
    EXPECT_EQ(Unit().m_networks.size(), 2u);

    m_view.SetTool(kFbdToolSelect);
    // Of the three placements, the first undo takes back the separate network and the second the
    // box on the second input. The box on the first input remains, which leaves AND and one MOV.
    m_view.OnEditUndo();
    m_view.OnEditUndo();
    EXPECT_EQ(Names(0), (std::vector<std::string>{"AND", "MOV"}));
    EXPECT_EQ(Unit().m_networks.size(), 1u);
}

// --- The in-place operand editor -------------------------------------------------------

class FbdOperandEditTest : public FbdPlacingTest {
protected:
    // A point on the label of an operand position.
    DrawPoint LabelPoint(const CFBDBlock& block, int32_t position)
    {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. If there
        // is no label the failure is recorded and the test goes on with the point 0, 0.
        const std::optional<DrawPoint> point = OperandLabelPoint(block, position);
        EXPECT_TRUE(point.has_value()) << "no label of position " << position;
        return point.value_or(DrawPoint{});
    }

    // Opens the editor on the label, types the text and presses Enter.
    void Enter(CFBDBlock& block, int32_t position, const std::string& text)
    {
        // An ASSERT that fails here ends this helper and not the test that called it, so later
        // checks may fail as a consequence.
        Click(LabelPoint(block, position));
        ASSERT_TRUE(m_view.editorShown);
        m_view.editorText = text;
        m_view.OnOperandEditorEnter(text);
        LayOut();
    }
};

TEST_F(FbdOperandEditTest, AClickOnALabelOpensTheEditorOverItWithItsText)
{
    MakeBoxes({"MOV D0 D1"});
    CFBDBlock& mov = Block(0, 0);
    Click(LabelPoint(mov, 0));
    ASSERT_TRUE(m_view.editorShown);
    ASSERT_NE(m_view.OperandEditor(), nullptr);
    EXPECT_EQ(m_view.editorText, "D0");
    EXPECT_EQ(m_view.OperandEditor()->m_nPosition, 0);
    // The label of the first box stands near the page's edge: the editor
    // moves in to x 1 and aligns left.
    EXPECT_EQ(m_view.editorPlacement.rect.left, 1);
    EXPECT_FALSE(m_view.editorPlacement.alignRight);
    EXPECT_TRUE(m_view.editorPlacement.upperCase);
    EXPECT_EQ(m_view.editorPlacement.rect.Height(), std::abs(m_view.GetOperandFont().height) + 10);
    // A click elsewhere applies first: D0100 is stored as D100, one step.
    m_view.editorText = "D0100";
    // This click both closes the editor and applies its text. The leading zero goes, so D0100
    // becomes D100; flag 0 marks the operand as valid.
    Click(BelowAll());
    EXPECT_FALSE(m_view.editorShown);
    EXPECT_EQ(m_view.OperandEditor(), nullptr);
    EXPECT_EQ(mov.GetOperand(0), "D100");
    EXPECT_EQ(mov.GetOperandFlag(0), 0);
    EXPECT_EQ(m_view.UndoFiles().size(), 1u);
    EXPECT_EQ(m_frame.m_bModified, 1);
    EXPECT_EQ(Unit().m_networks[0].m_bCompiled, 0);
}

TEST_F(FbdOperandEditTest, EnterStoresTheCanonicalFormUnsetMarkOrTheTypedInvalidText)
{
    MakeBoxes({"MOV D0 D1", "ASC ABC D0"});
    CFBDBlock& mov = Block(0, 0);
    Enter(mov, 100, "");
    EXPECT_EQ(mov.GetOperand(100), "??");
    EXPECT_EQ(mov.GetOperandFlag(100), 1);
    Enter(mov, 100, "D0010");
    EXPECT_EQ(mov.GetOperand(100), "D10");
    EXPECT_EQ(mov.GetOperandFlag(100), 0);
    Enter(mov, 0, "Q0017");
    EXPECT_EQ(mov.GetOperand(0), "Q0017") << "kept as typed";
    EXPECT_EQ(mov.GetOperandFlag(0), 1);

    // The ASC message text keeps its case and may be empty.
    CFBDBlock& asc = Block(1, 0);
    // Opened by hand and not through Enter, so that the placement can be looked at while the
    // editor is open.
    Click(LabelPoint(asc, 0));
    EXPECT_FALSE(m_view.editorPlacement.upperCase);
    m_view.OnOperandEditorEnter("Abc");
    LayOut();
    EXPECT_EQ(asc.GetOperand(0), "Abc");
    Enter(asc, 0, "");
    EXPECT_EQ(asc.GetOperand(0), "");
}

TEST_F(FbdOperandEditTest, EscAndTheFocusGoingElsewhereLeaveEverythingAlone)
{
    MakeBoxes({"MOV D0 D1"});
    CFBDBlock& mov = Block(0, 0);
    Click(LabelPoint(mov, 0));
    m_view.OnOperandEditorEscape();
    EXPECT_FALSE(m_view.editorShown);
    Click(LabelPoint(mov, 0));
    // The text handed over when the focus goes is dropped, unlike that of a click inside the view.
    m_view.OnOperandEditorFocusLost("D5");
    EXPECT_FALSE(m_view.editorShown);
    EXPECT_EQ(mov.GetOperand(0), "D0");
    EXPECT_TRUE(m_view.UndoFiles().empty());
    EXPECT_EQ(m_frame.m_bModified, 0);
    EXPECT_EQ(Unit().m_networks[0].m_bCompiled, 1);

    // Undo with the editor open closes it unapplied.
    Enter(mov, 0, "D7");
    Click(LabelPoint(mov, 0));
    m_view.editorText = "D9";
    m_view.OnEditUndo();
    EXPECT_FALSE(m_view.editorShown);
    // Looked up again and not read through mov, because undo rebuilds the unit's blocks from the
    // step. D7 was the applied edit and is undone; D9 was never stored.
    EXPECT_EQ(Block(0, 0).GetOperand(0), "D0");
}

TEST(OperandEditRules, TheFieldKeepsItsTextShortUpperCaseAndInsideTheView)
{
    CFBDProgram unit;
    auto mov = CreateBlockForStatement("MOV D0 D1");
    auto asc = MakeBlockByPaletteCode(6907);
    const COperandEditModel left(*mov, 0, 0);
    const COperandEditModel free(*asc, 0, 0);
    EXPECT_EQ(left.FieldText("x17"), "X17");
    EXPECT_EQ(free.FieldText("Abc"), "Abc");
    // The text has 15 characters and the field takes 14, so the X at the end is dropped.
    EXPECT_EQ(left.FieldText("D1234567890123X"), "D1234567890123") << "a 15th character is refused";
    EXPECT_EQ(left.FieldText("D1\t0\x01"), "D10") << "control bytes go";
    // Seven characters of two bytes each fill the 14 bytes exactly. With an eighth the text has 16
    // bytes and is cut back to the seven whole ones.
    const std::string seven = platform::Utf8ToGbk("操作数测试文本");
    EXPECT_EQ(left.FieldText(seven), seven);
    EXPECT_EQ(left.FieldText(seven + platform::Utf8ToGbk("字")), seven) << "cut on a character";

    // Right-aligned on the left side; moved in at either edge.
    const COperandEditModel right(*mov, 100, 0);
    EXPECT_FALSE(right.Place({50, 40}, 30, 800, 16).alignRight);
    const OperandEditorPlacement clipped = left.Place({-20, 40}, 30, 800, 16);
    EXPECT_EQ(clipped.rect.left, 1);
    EXPECT_FALSE(clipped.alignRight);
    // A field 30 wide at 790 would reach 820, past the view's width of 800, so it moves left to
    // 800 - 30 = 770.
    EXPECT_EQ(left.Place({790, 40}, 30, 800, 16).rect.left, 770);
    // The field begins 5 units above the label; with the 10 units added to the font height this
    // leaves the same margin below.
    EXPECT_EQ(left.Place({100, 40}, 30, 800, 16).rect.top, 35);

    // Widening follows the text, stops at the parent's edge, never shrinks.
    EXPECT_EQ(COperandEditModel::WidenedRight(100, 140, 20, 800), 140);
    // Text 50 wide from 100 needs 100 + 50 + 5 = 155, more than the present 140. A width of 20
    // would need only 125 and leaves the edge at 140.
    EXPECT_EQ(COperandEditModel::WidenedRight(100, 140, 50, 800), 155);
    EXPECT_EQ(COperandEditModel::WidenedRight(100, 140, 900, 800), 800);
}

// --- Double click and properties --------------------------------------------------------

TEST_F(FbdPlacingTest, ACounterRenumberedInItsDialogMovesItsUsageAndTakesTheEdge)
{
    // The dialogs open only while editing is enabled.
    m_frame.m_bEditEnabled = 1;
    Place(6106, {100, 40});
    m_view.SetTool(kFbdToolSelect);
    CFBDBlock& counter = Block(0, 0);
    ASSERT_EQ(counter.m_strName, "C0");
    EXPECT_EQ(Unit().GetElementUsage(kUsageC, 0), 1);
    // Placing the counter has already taken a step, so the dialog's own step is counted from here.
    const std::size_t steps = m_view.UndoFiles().size();
    std::string shown;
    // Runs inside the double click below. Mode 1 is the rising edge, which adds a P to the name,
    // so the accepted C17 is stored as C17P.
    m_view.elementDialog = [&](CFbdElementDlgModel& model) {
        shown = model.m_strName;
        EXPECT_EQ(model.TemplateId(), 235);
        EXPECT_FALSE(model.m_bCommentEnabled) << "nothing feeds it";
        model.m_nMode = 1;
        model.m_strComment = "cnt";
        return model.OnOK("C17", nullptr);
    };
    m_view.OnLButtonDblClk(Centre(counter), false);
    EXPECT_EQ(shown, "C0");
    EXPECT_EQ(counter.m_strName, "C17P");
    EXPECT_EQ(counter.m_nContactMode, 1);
    EXPECT_EQ(counter.GetComment(), "cnt");
    EXPECT_EQ(Unit().GetElementUsage(kUsageC, 0), 0);
    EXPECT_EQ(Unit().GetElementUsage(kUsageC, 17), 1);
    EXPECT_EQ(m_view.UndoFiles().size(), steps + 1);

    // The dialog starts from the name without its suffix; falling edge gives F.
    m_view.elementDialog = [&](CFbdElementDlgModel& model) {
        shown = model.m_strName;
        model.m_nMode = 3;
        return model.OnOK("C17", nullptr);
    };
    m_view.OnLButtonDblClk(Centre(counter), false);
    EXPECT_EQ(shown, "C17");
    EXPECT_EQ(counter.m_strName, "C17F");
    // The number did not change, so the usage must still be 1: the old name is taken off before
    // the new one is counted.
    EXPECT_EQ(Unit().GetElementUsage(kUsageC, 17), 1);
}

TEST_F(FbdPlacingTest, DoubleClicksThatOpenNothingOrAreCancelledChangeNothing)
{
    Unit().m_networks.emplace_back().AddBlock(MakeBlockByPaletteCode(6107));
    MakeBoxes({"MOV D0 D1"});
    // This step would confirm at once, so a dialog opened for the gate would show in the counter
    // as well as in the unit.
    m_view.elementDialog = [](CFbdElementDlgModel&) { return true; };
    m_view.instrDialog = [](CFbdInstrPropModel&) { return false; };
    m_view.OnLButtonDblClk(Centre(Block(0, 0)), false);  // the AND gate
    m_view.OnLButtonDblClk(Centre(Block(1, 0)), true);   // Ctrl held
    EXPECT_EQ(m_view.dialogs, 0);
    m_view.OnLButtonDblClk(Centre(Block(1, 0)), false);  // cancelled
    EXPECT_EQ(m_view.dialogs, 1);
    m_frame.m_bEditEnabled = 0;
    m_view.OnLButtonDblClk(Centre(Block(1, 0)), false);
    EXPECT_EQ(m_view.dialogs, 1);
    EXPECT_TRUE(m_view.UndoFiles().empty());
    EXPECT_EQ(m_frame.m_bModified, 0);
}

TEST_F(FbdPlacingTest, TheInstructionDialogOffersTheFormsTheInstructionHas)
{
    MakeBoxes({"MOV D0 D1", "DEADD D0 D2 D4", "TEXTP D0"});
    CFBDBlock& mov = Block(0, 0);
    m_view.instrDialog = [](CFbdInstrPropModel& model) {
        EXPECT_EQ(model.m_strTitle, "MOV");
        EXPECT_TRUE(model.m_b32BitEnabled);
        EXPECT_TRUE(model.m_bPulseEnabled);
        // Confirms without touching the model. The view does not compare old and new, so this
        // still takes a step and marks the unit modified.
        return true;  // unchanged
    };
    m_view.OnLButtonDblClk(Centre(mov), false);
    EXPECT_EQ(m_view.UndoFiles().size(), 1u) << "a confirmed dialog is a step even unchanged";
    EXPECT_EQ(Unit().m_networks[0].m_bCompiled, 0);
    EXPECT_EQ(m_frame.m_bModified, 1);

    // Width 1 is the 32-bit form, which puts a D in front, and the pulse form adds a P behind: MOV
    // becomes DMOVP. The line break in the comment is dropped, so "a\r\nb" is stored as "ab".
    m_view.instrDialog = [](CFbdInstrPropModel& model) {
        model.m_nBitWidth = 1;
        model.m_bPulse = 1;
        model.m_strComment = "a\r\nb";
        model.OnOK();
        return true;
    };
    m_view.OnLButtonDblClk(Centre(mov), false);
    EXPECT_EQ(mov.m_strName, "DMOVP");
    EXPECT_EQ(mov.GetComment(), "ab");

    // Floating point is 32-bit only; TEXTP has only its pulse form.
    const CFbdInstrPropModel real(Block(1, 0));
    EXPECT_EQ(real.m_nBitWidth, 1);
    EXPECT_FALSE(real.m_b16BitEnabled);
    const CFbdInstrPropModel text(Block(2, 0));
    EXPECT_EQ(text.m_bPulse, 1);
    EXPECT_FALSE(text.m_bPulseEnabled);
    EXPECT_FALSE(text.m_b32BitEnabled);
    EXPECT_FALSE(text.m_bCommentEnabled) << "its input is not linked";
}

// --- Network comments and the comment display --------------------------------------------

TEST_F(FbdPlacingTest, TheNetworkCommentCommandInsertsOrOverwritesAtTheCurrentComment)
{
    MakeBoxes({"MOV D0 D1"});
    Unit().m_networks[0].m_comments.emplace_back().SetText("first");
    Unit().SetShowComments(1);
    LayOut();
    // Nothing current: the message, nothing else.
    for (CFBDNetwork& network : Unit().m_networks)
        network.m_bSelected = 0;
    Unit().m_nCurNetwork = -1;
    m_view.RunCommand(32805);
    EXPECT_EQ(m_frame.notices.size(), 1u);
    EXPECT_EQ(m_view.dialogs, 0);

    // Cancel leaves everything.
    Unit().m_networks[0].m_comments[0].m_bSelected = 1;
    std::string offered;
    m_view.commentDialog = [&](LadderCommentModel& model) {
        offered = model.text;
        return false;
    };
    m_view.RunCommand(33004);
    EXPECT_EQ(offered, "first");
    EXPECT_TRUE(m_view.UndoFiles().empty());
    EXPECT_EQ(m_frame.m_bModified, 0);

    m_view.commentDialog = [](LadderCommentModel& model) {
        EXPECT_EQ(model.kind, LadderCommentModel::Kind::FbdNetwork);
        model.text = "  new ";
        return true;
    };
    // In insert mode the new comment goes in front of the selected one, with the blanks around it
    // trimmed. "first" moves to index 1 and stays current.
    m_view.m_bInsertMode = 1;
    m_view.RunCommand(32805);
    const auto& comments = Unit().m_networks[0].m_comments;
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[0].GetText(), "new");
    EXPECT_EQ(comments[1].GetText(), "first");
    EXPECT_EQ(Unit().m_nCurComment, 1) << "the selected comment stays current";
    EXPECT_EQ(Unit().m_networks[0].m_bCompiled, 0);
    EXPECT_EQ(m_view.UndoFiles().size(), 1u);

    // The same step now runs in overwrite mode: it replaces the current comment, number 1, so
    // "first" is gone and the number of comments stays 2.
    m_view.m_bInsertMode = 0;
    m_view.RunCommand(32805);
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[0].GetText(), "new");
    EXPECT_EQ(comments[1].GetText(), "new");
}

TEST_F(FbdPlacingTest, ShowCommentsSwitchesEveryUnitOfTheProjectInOneStep)
{
    auto other = std::make_shared<CFBDProgram>();
    auto ladder = std::make_shared<CLadderProgram>();
    // An FBD unit and a ladder unit that this view does not show, to see that the switch reaches
    // beyond the current one.
    m_doc.m_programs.push_back({kProgramFbd, other, "fbd2", 0});
    m_doc.m_programs.push_back({kProgramLadder, ladder, "lad", 0});
    MakeBoxes({"MOV D0 D1"});
    Unit().m_networks[0].m_comments.emplace_back().SetText("note");
    Unit().SetShowComments(1);
    other->SetShowComments(1);
    LayOut();
    const int32_t shownHeight = Unit().m_networks[0].GetHeight();
    EXPECT_TRUE(m_view.IsCommandChecked(32845));

    m_view.RunCommand(32845);
    EXPECT_FALSE(m_view.IsCommandChecked(32845));
    EXPECT_EQ(m_view.redraws, 1);
    for (const CFBDProgram* unit : {&Unit(), other.get()})
        EXPECT_EQ(unit->CommentFlags().bShowComments + unit->CommentFlags().bBlockComments +
                      unit->CommentFlags().bShowNetworkComments,
                  0);
    EXPECT_EQ(ladder->m_bShowAllComments, 0);
    // The test does not lay out again itself, so the smaller height shows that the command did.
    EXPECT_LT(Unit().m_networks[0].GetHeight(), shownHeight);

    m_view.RunCommand(32845);
    EXPECT_EQ(other->m_bBlockComments, 1);
    EXPECT_EQ(ladder->m_bShowLineComments, 1);
    EXPECT_EQ(Unit().m_networks[0].GetHeight(), shownHeight);
    EXPECT_TRUE(m_view.UndoFiles().empty()) << "no edit";

    m_frame.m_bEditEnabled = 0;
    EXPECT_FALSE(m_view.IsCommandEnabled(32845));
    // The comments are shown at this point, yet the mark goes off because the command is disabled.
    EXPECT_FALSE(m_view.IsCommandChecked(32845));
}

TEST(FbdNetworkCommentLimit, TheRecordHoldsNinetyNineBytesTheLaddersLinesNineHundred)
{
    LadderCommentModel network;
    network.kind = LadderCommentModel::Kind::FbdNetwork;
    // One model serves both kinds of comment and takes its limit from the kind: 900 bytes are
    // refused for a network with message 46 and accepted for a ladder line.
    network.text = std::string(99, 'a');
    EXPECT_TRUE(network.OnOK());
    network.text = std::string(900, 'a');
    EXPECT_FALSE(network.OnOK());
    EXPECT_EQ(network.messageCode, 46);
    LadderCommentModel line;
    line.kind = LadderCommentModel::Kind::Line;
    line.text = std::string(900, 'a');
    EXPECT_TRUE(line.OnOK());
}

TEST_F(FbdPlacingTest, PlacedInputBoxesCountOnInOctalAndTimersJumpOnTheJqxLine)
{
    for (int32_t n = 0; n < 6; ++n)
        Unit().AddElementUsage(kUsageX, n, 1);
    Place(6101, {100, 40});
    EXPECT_EQ(Block(0, 0).m_strName, "X006");
    // Entry 6 was counted by the placement and 7 is added by hand. With 0 to 7 taken the next
    // entry is 8, written X010.
    Unit().AddElementUsage(kUsageX, 7, 1);
    Place(6101, BelowAll());
    EXPECT_EQ(Unit().m_networks.back().m_blocks.back()->m_strName, "X010");
    m_frame.m_bJQXModel = 1;
    for (int32_t n = 0; n < 40; ++n)
        Unit().AddElementUsage(kUsageT, n, 1);
    Place(6105, BelowAll());
    EXPECT_EQ(Unit().m_networks.back().m_blocks.back()->m_strName, "T196");
    EXPECT_EQ(Unit().GetElementUsage(kUsageT, 196), 1);
}

TEST_F(FbdPlacingTest, AComparisonContactFeedsAFreeGateInputButHasNoInputToHangBy)
{
    Unit().m_networks.emplace_back().AddBlock(MakeBlockByPaletteCode(6107));
    LayOut();
    // The contact has an output but no input. It can therefore feed the gate, but it cannot hang
    // on the gate's output, where it gets a network of its own.
    Place(7702, Block(0, 0).GetInputPinPos());
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(Block(0, 1).m_strName, "LD>");
    EXPECT_EQ(Block(0, 0).m_pInput, &Block(0, 1));
    Place(7702, Block(0, 0).GetOutputPinPos());
    ASSERT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"LD>"}));
    // An X box has only its output too: on the gate's output it stands alone.
    Place(6101, Block(0, 0).GetOutputPinPos());
    EXPECT_EQ(Unit().m_networks.size(), 3u);
}

TEST_F(FbdPlacingTest, AnInputBoxRenumberedWithARisingEdgeMovesItsCountInOctal)
{
    Place(6101, {100, 40});
    m_view.SetTool(kFbdToolSelect);
    CFBDBlock& input = Block(0, 0);
    ASSERT_EQ(input.m_strName, "X000");
    m_view.elementDialog = [](CFbdElementDlgModel& model) {
        EXPECT_EQ(model.TemplateId(), 241);
        EXPECT_EQ(model.m_strName, "X000");
        model.m_nMode = 1;
        return model.OnOK("X17", nullptr);
    };
    // X17 is filled up to three digits and gets the P of the rising edge. 17 in octal is 15, so
    // the count moves from entry 0 to entry 15.
    m_view.OnLButtonDblClk(Centre(input), false);
    EXPECT_EQ(input.m_strName, "X017P");
    EXPECT_EQ(Unit().GetElementUsage(kUsageX, 0), 0);
    EXPECT_EQ(Unit().GetElementUsage(kUsageX, 15), 1);
    EXPECT_EQ(GetBaseName(input), "X017");

    // A box whose number lies past the table (a damaged file) counts nowhere
    // until it is renumbered.
    input.m_strName = "X400";
    input.m_bPulse = 0;
    m_view.elementDialog = [](CFbdElementDlgModel& model) {
        EXPECT_EQ(model.InitialIndex(), -1);
        model.m_nMode = 0;
        return model.OnOK("X1", nullptr);
    };
    m_view.OnLButtonDblClk(Centre(input), false);
    EXPECT_EQ(input.m_strName, "X001");
    EXPECT_EQ(Unit().GetElementUsage(kUsageX, 1), 1);
    // The name was changed behind the unit's back, so the count of the former X017 remains.
    EXPECT_EQ(Unit().GetElementUsage(kUsageX, 15), 1);
}

TEST_F(FbdPlacingTest, TheOutputAndRelayDialogsStartFromTheNameWithoutItsEdge)
{
    Place(6103, {100, 40});
    m_view.SetTool(kFbdToolSelect);
    CFBDBlock& relay = Block(0, 0);
    // Starts at a value no dialog reports, so the check below fails if the step did not run.
    int32_t kind = -1;
    m_view.elementDialog = [&](CFbdElementDlgModel& model) {
        kind = model.Kind();
        EXPECT_EQ(model.TemplateId(), 30732);
        model.m_nMode = 3;
        model.m_nOutputForm = 1;
        return model.OnOK("M0012", nullptr);
    };
    m_view.OnLButtonDblClk(Centre(relay), false);
    EXPECT_EQ(kind, 1);
    // The leading zeros of M0012 go, and mode 3, the falling edge, adds the F.
    EXPECT_EQ(relay.m_strName, "M12F");
    EXPECT_EQ(relay.m_bInvertedOutput, 1);
    std::string shown;
    m_view.elementDialog = [&](CFbdElementDlgModel& model) {
        shown = model.m_strName;
        return false;
    };
    m_view.OnLButtonDblClk(Centre(relay), false);
    EXPECT_EQ(shown, "M12");
    EXPECT_EQ(Unit().GetElementUsage(kUsageM, 12), 1);
}

TEST_F(FbdPlacingTest, ADoubleClickOnAShownNetworkCommentEditsItsText)
{
    MakeBoxes({"MOV D0 D1"});
    Unit().m_networks[0].m_comments.emplace_back().SetText("  old ");
    LayOut();
    const CFBDComment& comment = Unit().m_networks[0].m_comments[0];
    m_view.commentDialog = [](LadderCommentModel& model) {
        EXPECT_EQ(model.text, "old");
        // The blanks at both ends are trimmed but the line break inside stays, unlike in an
        // instruction's comment, where it is dropped.
        model.text = " new\r\nline ";
        return true;
    };
    // Hidden comments are not there to click.
    m_view.OnLButtonDblClk({700, comment.m_y + 2}, false);
    EXPECT_EQ(m_view.dialogs, 0);
    Unit().SetShowComments(1);
    LayOut();
    m_view.OnLButtonDblClk({700, comment.m_y + 2}, true);
    EXPECT_EQ(m_view.dialogs, 0) << "not with Ctrl";
    // The point is far to the right of the text: a comment is hit along its whole line, not only
    // on its letters.
    m_view.OnLButtonDblClk({700, comment.m_y + 2}, false);
    EXPECT_EQ(m_view.dialogs, 1);
    EXPECT_EQ(comment.GetText(), "new\r\nline");
    EXPECT_EQ(m_view.UndoFiles().size(), 1u);
    EXPECT_EQ(Unit().m_networks[0].m_bCompiled, 0);
    EXPECT_EQ(m_frame.m_bModified, 1);
}
