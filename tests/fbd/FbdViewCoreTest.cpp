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
#include "tests/fbd/FbdTestKit.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CTestFbdView : public CFBDViewCore {
public:
    explicit CTestFbdView(CMainFrameCore& frame) : CFBDViewCore(frame, 96) { SetClientSize(800, 600); }

    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override
    {
        return {static_cast<int32_t>(8 * text.size()), std::abs(font.height)};
    }

    int32_t menus = 0;
    std::vector<FbdCursor> cursors;
    std::vector<std::string> listFinds;  // the list find's first texts
    int32_t goToDialogs = 0;

protected:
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
};

// A test block drawn as a standard box, so that its box is hit where it
// was painted.
class CBoxBlock : public CTestBlock {
public:
    using CTestBlock::CTestBlock;
    void Draw(CDrawContext& dc) override
    {
        static constexpr int32_t kPositions[] = {0};
        DrawStandardBox(dc, kPositions, 60);
    }
};

CFBDBlock& AddBox(CFBDNetwork& network, const std::string& name, int32_t type = kFbdTypeM)
{
    return network.AddBlock(std::make_unique<CBoxBlock>(name, type));
}

// The frame whose notices the test reads.
class CNoticeFrame : public RecordingFrameCore {
public:
    void ShowMessage(const std::string& text) override { notices.push_back(text); }
    std::vector<std::string> notices;
};

class FbdViewCoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
    }
    void TearDown() override { SetResourceModule(nullptr); }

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
        for (const auto& names : chains) {
            CFBDNetwork& network = Unit().m_networks.emplace_back();
            CFBDBlock* previous = nullptr;
            for (const std::string& name : names) {
                CFBDBlock& block = AddBox(network, name);
                if (previous != nullptr)
                    network.Connect(*previous, block, 0);
                previous = &block;
            }
        }
        LayOut();
    }

    void LayOut()
    {
        CFbdBlockContextScope scope(m_view);
        Unit().Relayout();
        m_view.UpdateScrollSizes();
        // The boxes are hit where they were last painted.
        CRecordingDrawContext dc;
        m_view.OnDraw(dc);
    }

    CFBDBlock& Block(std::size_t network, std::size_t block)
    {
        return *Unit().m_networks.at(network).m_blocks.at(block);
    }

    static DrawPoint Centre(const CFBDBlock& block)
    {
        return {(block.m_rcBox.left + block.m_rcBox.right) / 2, (block.m_rcBox.top + block.m_rcBox.bottom) / 2};
    }

    // Networks of one ADD box each, which the unit's record holds.
    void MakeOperationNetworks(int count)
    {
        for (int i = 0; i < count; ++i)
            Unit().m_networks.emplace_back().AddBlock(CreateBlockForStatement("ADD D0 K1 D" + std::to_string(i)));
        LayOut();
    }

    // Deletes the first block of the last network: one edit.
    void DeleteLastNetwork()
    {
        Unit().m_networks.back().m_blocks.front()->m_bSelected = 1;
        m_view.OnEditDelete();
    }

    void Click(DrawPoint at, bool ctrl = false)
    {
        m_view.OnLButtonDown(at, ctrl);
        m_view.OnLButtonUp();
    }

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
    CTestFbdView m_view{m_frame};
};

TEST_F(FbdViewCoreTest, AnInputOfNetworkThreeWiredFromNetworkOneMergesThemIntoOne)
{
    MakeNetworks({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}});
    Unit().m_networks[3].m_comments.emplace_back().SetText("three");
    Unit().m_networks[1].m_comments.emplace_back().SetText("one");
    LayOut();
    Click(Block(3, 0).GetInputPinPos());
    EXPECT_EQ(m_view.m_nToolMode, kFbdToolWire);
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
    EXPECT_EQ(merged.m_bCompiled, 0);
    EXPECT_EQ(Unit().m_nCurNetwork, 1);
    EXPECT_EQ(m_view.m_nToolMode, kFbdToolSelect);
    EXPECT_EQ(m_frame.m_bModified, 1);
}

TEST_F(FbdViewCoreTest, RefusedWiresEndTheWireAndChangeNothing)
{
    // A second pin in the same network.
    MakeNetworks({{"A", "B"}, {"C"}});
    Click(Block(0, 0).GetOutputPinPos());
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
    EXPECT_FALSE(m_view.CanConnect(gate, Block(0, 0), 1));
    EXPECT_TRUE(m_view.CanConnect(gate, Block(0, 1), 1));
    Click(gate.GetSecondInputPinPos());
    m_view.OnMouseMove(Block(0, 0).GetOutputPinPos(), false);
    EXPECT_EQ(m_view.Cursor(), FbdCursor::Refused);
    Click(Block(0, 0).GetOutputPinPos());
    EXPECT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(gate.m_pInput2, nullptr);
}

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
    m_frame.m_bSimulating = 1;
    Click(Block(0, 0).GetOutputPinPos());
    EXPECT_EQ(m_view.m_nToolMode, kFbdToolSelect);
    Click(Centre(Block(1, 0)));
    EXPECT_EQ(Block(1, 0).m_bSelected, 1);
    // Neither Ctrl+F nor Insert nor Delete does anything.
    m_view.OnKeyDown(FbdKey::Insert, false);
    m_view.OnKeyDown(FbdKey::F, true);
    m_view.OnKeyDown(FbdKey::Delete, false);
    EXPECT_EQ(m_view.m_bInsertMode, 0);
    EXPECT_EQ(Unit().m_networks.size(), 2u);
}

TEST_F(FbdViewCoreTest, ClicksAndBandsSelect)
{
    MakeNetworks({{"A", "B", "C"}});
    Click(Centre(Block(0, 0)));
    Click(Centre(Block(0, 1)), true);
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
    for (const Drag& drag : {Drag{5, 0}, Drag{box.right - box.left + 400, 3}}) {
        Click({5, 5});
        // From beside the first box, between its input pin and its outline.
        const DrawPoint from{box.left - 8, box.top + 2};
        m_view.OnLButtonDown(from, false);
        m_view.OnMouseMove({from.x + drag.reach, from.y + std::min(drag.reach, 5)}, true);
        int32_t selected = 0;
        for (const auto& block : Unit().m_networks[0].m_blocks)
            selected += block->m_bSelected;
        EXPECT_EQ(selected, drag.selected) << drag.reach;
        if (drag.selected == 3) {
            for (const CFBDWire& wire : Unit().m_networks[0].m_wires)
                EXPECT_EQ(wire.m_bSelected, 1);
        }
        m_view.OnLButtonUp();
        EXPECT_EQ(m_view.m_bRubberBand, 0);
    }
}

TEST_F(FbdViewCoreTest, KeysMoveTheRowAndToggleInsertMode)
{
    MakeNetworks({{"A"}, {"B"}});
    Click(Centre(Block(0, 0)));
    m_view.OnKeyDown(FbdKey::Up, false);
    EXPECT_EQ(Unit().m_nCurNetwork, 0);
    EXPECT_EQ(Unit().m_networks[0].m_bSelected, 1);
    m_view.OnKeyDown(FbdKey::Down, false);
    EXPECT_EQ(Unit().m_nCurNetwork, 1);
    EXPECT_EQ(Unit().m_networks[0].m_bSelected, 0);

    m_view.OnKeyDown(FbdKey::Insert, false);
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
    Block(0, 0).m_bSelected = Block(0, 1).m_bSelected = 1;
    m_view.OnEditDelete();
    ASSERT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Unit().m_nCurNetwork, 0);
    EXPECT_EQ(m_frame.m_bModified, 1);

    // One block mid-chain splits the network, the rest right behind it.
    Unit().ClearNetworks();
    MakeNetworks({{"A", "B", "C"}, {"D"}});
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
    EXPECT_EQ(Unit().m_nCurNetwork, -1);
}

TEST_F(FbdViewCoreTest, DeletingAnElementBoxLowersItsUsageAndNothingSelectedChangesNothing)
{
    AddBox(Unit().m_networks.emplace_back(), "X010", kFbdTypeX);
    AddBox(Unit().m_networks.emplace_back(), "Y000", kFbdTypeY);
    LayOut();
    Unit().RebuildElementUsage();
    ASSERT_EQ(Unit().GetElementUsage(kUsageX, 8), 1);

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
    EXPECT_EQ(Unit().m_nCurNetwork, 1);
    EXPECT_EQ(Unit().m_nCurComment, 0);

    // A last network of comments alone gives them to the current network.
    list.clear();
    list.push_back(commented({"x"}, true));
    list.push_back(commented({"tail"}, false));
    m_view.InsertNetworks(std::move(list));
    ASSERT_EQ(Unit().m_networks.size(), 3u);
    EXPECT_EQ(Unit().m_nCurNetwork, 2);
    EXPECT_EQ(texts(Unit().m_networks[2]), (std::vector<std::string>{"tail", "c2"}));
    EXPECT_EQ(Unit().m_networks[2].m_bCompiled, 0);
}

TEST_F(FbdViewCoreTest, TwentyEditsKeepTheLatestSeventeenSteps)
{
    MakeOperationNetworks(21);
    EXPECT_FALSE(m_view.IsCommandEnabled(57643));
    std::vector<std::string> made;
    for (int i = 0; i < 20; ++i) {
        DeleteLastNetwork();
        made.push_back(m_view.UndoFiles().back());
    }
    ASSERT_EQ(m_view.UndoFiles().size(), kMaxSnapshotSteps);
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(made[i]), i >= 3) << i;

    // Undo brings the last network back, current when none was; an edit
    // then empties the redo list.
    Unit().m_nCurNetwork = -1;
    m_view.OnEditUndo();
    EXPECT_EQ(Unit().m_networks.size(), 2u);
    EXPECT_EQ(Unit().m_nCurNetwork, 1);
    ASSERT_EQ(m_view.RedoFiles().size(), 1u);
    const std::string redo = m_view.RedoFiles().front();
    EXPECT_TRUE(m_view.IsCommandEnabled(32796));
    m_view.OnEditRedo();
    EXPECT_EQ(Unit().m_networks.size(), 1u);
    m_view.OnEditUndo();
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
    for (int i = 0; i < 2; ++i) {
        m_view.OnEditUndo();
        EXPECT_EQ(Unit().m_networks.size(), 1u);
    }
    EXPECT_EQ(m_frame.notices, (std::vector<std::string>{lost, lost}));
    EXPECT_TRUE(m_view.UndoFiles().empty());
    EXPECT_TRUE(m_view.RedoFiles().empty());
}

// Two ADD boxes, the first feeding the second, in one network.
void AddWiredPair(CFBDProgram& unit)
{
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
    for (const Case& copy : {Case{false, 2}, Case{true, 1}}) {
        CFBDNetwork& source = Unit().m_networks.front();
        source.m_blocks[0]->m_bSelected = source.m_blocks[1]->m_bSelected = 1;
        source.m_wires[0].m_bSelected = copy.wire ? 1 : 0;
        m_view.OnEditCopy();
        EXPECT_TRUE(Unit().m_clipNetworks.empty());
        Unit().ClearSelection();
        Unit().m_nCurNetwork = -1;
        const std::size_t before = Unit().m_networks.size();
        m_view.OnEditPaste();
        ASSERT_EQ(Unit().m_networks.size(), before + copy.networks) << copy.wire;
        const CFBDNetwork& last = Unit().m_networks.back();
        EXPECT_EQ(last.m_wires.size(), copy.wire ? 1u : 0u);
        EXPECT_EQ(last.m_bCompiled, 0);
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
    ASSERT_TRUE(ReadFbdCopyBytes(good, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].m_wires.size(), 1u);

    std::vector<std::vector<uint8_t>> damaged;
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    const auto patched = [&](std::size_t at, int32_t value) {
        std::vector<uint8_t> bytes = good;
        for (int k = 0; k < 4; ++k)
            bytes[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * k));
        return bytes;
    };
    damaged.push_back(patched(0, INT32_MIN));              // a count of 2^31
    damaged.push_back(patched(8, 100));                    // a comment text of 100 bytes
    damaged.push_back(patched(4 + 4 + 4 + 1 + 4, 69999));  // a type id no block has
    for (const std::vector<uint8_t>& bytes : damaged) {
        EXPECT_FALSE(ReadFbdCopyBytes(bytes, read)) << bytes.size();
        EXPECT_TRUE(read.empty());
    }

    ASSERT_TRUE(WriteCopyBufferFile(kFbdCopyFileName, damaged.back()));
    m_view.OnEditPaste();
    EXPECT_EQ(Unit().m_networks.size(), 1u);
    EXPECT_EQ(m_frame.notices, (std::vector<std::string>{CResourceTexts::GetInstance()->LoadString(63604)}));
}

} // namespace
