// Find, replace, list find and go to from the Qt-free FBD view, through a
// project of FBD, instruction-list, ladder and SFC programs; and the FBD
// units reached from the instruction-list and ladder views.

#include "document/ListFind.h"
#include "document/QY700Doc.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "platform/SharedLibrary.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/ResourceTexts.h"
#include "tests/app/ScriptedPrompts.h"
#include "tests/fbd/ElementNet.h"
#include "tests/support/FbdBenchUnit.h"
#include "tests/support/RecordingFbdView.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/RecordingViews.h"
#include "tests/support/RecordingProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace {

using Texts = std::vector<std::string>;

// The expected texts are compared with the whole list of messages a request showed, so an expected
// Texts{} asserts that the request stayed silent, not merely that it worked.
constexpr const char* kInvalidElement = "无效元件名称!";
constexpr const char* kSearchedToEnd = "已查找至最后!";
constexpr const char* kCannotReplace = "无法替换元件!";
constexpr const char* kInvalidInstruction = "无效指令名称!";

// Networks of blocks made from statements; each network one list.
using Diagram = std::vector<std::vector<std::string>>;

// Fixture around one recording project whose program 0 is an FBD unit. Helpers append further
// units of any kind, and programs are addressed by their index in m_programs. Find and Replace
// send requests through the view and return the messages; Where, Selected and the text readers
// then look at the state in the frame and the document. Tests build the units first, choose the
// current one and the start position, and send requests after that.
class FbdFindTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp before the view exists. The test body is then skipped,
        // but TearDown still runs and has to cope with an empty view pointer.
        ASSERT_TRUE(OpenRecordingProject(m_lingvar, frame, &prompts, kProgramFbd));
        view = std::make_unique<RecordingFbdView>(frame);
    }
    void TearDown() override
    {
        // The view was built on the frame, so it goes first. The frame must drop its pointer to
        // the prompts because they are destroyed before it, and the two process-wide settings are
        // cleared so that no later test meets the frame or library of this one.
        view.reset();
        frame.SetPrompts(nullptr);
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
    }

    CQY700Doc& Doc() { return *frame.m_pDoc; }
    // A negative index turns into a huge unsigned one, so at() throws for it just as for an index
    // past the end. The reference casts below throw as well when the unit is of another kind, so a
    // wrong index in a test fails at once.
    CPlcProgram& Unit(int32_t index) { return *Doc().m_programs.at(static_cast<std::size_t>(index)).pUnit; }
    CFBDProgram& Fbd(int32_t index) { return dynamic_cast<CFBDProgram&>(Unit(index)); }
    CBooleanProgram& Il(int32_t index) { return dynamic_cast<CBooleanProgram&>(Unit(index)); }

    // The first program (the new project's FBD unit) gets a diagram.
    void PutDiagram(CFBDProgram& unit, const Diagram& diagram)
    {
        unit.ClearNetworks();
        for (const auto& statements : diagram) {
            CFBDNetwork& network = unit.m_networks.emplace_back();
            for (const std::string& statement : statements) {
                std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(statement);
                // The assertion leaves only this helper, not the calling test: after a statement
                // that makes no block, the unit keeps the blocks added so far and is not laid out.
                // It also explains the void return type, which fatal assertions require.
                ASSERT_NE(block, nullptr) << statement;
                network.AddBlock(std::move(block));
            }
        }
        // The scope lives to the end of the function, so the layout runs with this view as the
        // block context.
        CFbdBlockContextScope scope(*view);
        unit.Relayout();
    }
    int32_t AddProgram(int32_t type)
    {
        // The old size is the index of the appended program, and the name follows it: the first
        // one added after the project's own unit is number 1, named p1. Indexes handed out earlier
        // stay valid because new programs go to the end.
        const auto index = static_cast<int32_t>(Doc().m_programs.size());
        Doc().InsertProgramAt(index, "p" + std::to_string(index), type);
        return index;
    }
    int32_t AddFbd(const Diagram& diagram)
    {
        const int32_t index = AddProgram(kProgramFbd);
        PutDiagram(Fbd(index), diagram);
        return index;
    }
    int32_t AddIl(const Texts& statements)
    {
        const int32_t index = AddProgram(kProgramIl);
        // The lines go straight into the unit without an editor, so nothing is marked modified by
        // a view and no undo step arises in preparing a test.
        for (const std::string& text : statements)
            Il(index).m_lines.push_back(Line(text));
        return index;
    }
    int32_t AddLadder(const Texts& statements)
    {
        const int32_t index = AddProgram(kProgramLadder);
        IlLines lines;
        for (const std::string& text : statements)
            lines.push_back(Line(text));
        CIlToLadderConverter converter;
        // The converter is given the address of the local list, which must therefore stay alive
        // until Convert returns. The check after it is non-fatal because the function returns a
        // value.
        converter.m_pLines = &lines;
        converter.m_pTarget = &dynamic_cast<CLadderProgram&>(Unit(index));
        EXPECT_TRUE(converter.Convert());
        return index;
    }
    static IlLine Line(const std::string& text)
    {
        // A leading semicolon makes an element comment line with the fixed step count for
        // comments; other text is an instruction, whose step count comes from the parser.
        if (text.starts_with(";"))
            return IlLine{kIlCommentSteps, kIlElementComment, text, 0};
        return IlLine{CBooleanParser::GetInstance()->GetStepCount(text), kIlInstruction, text, 0};
    }
    void MakeCurrent(int32_t index)
    {
        frame.SelectProgram(index);
        frame.SelectProgramTreeItem();
    }
    // Sets the start position of the next request without checking it. Tests rely on that to pass
    // -1 for no current block or a network past the end, such as 7 in a unit of three.
    void Place(int32_t network, int32_t block)
    {
        CFBDProgram& unit = *view->GetProgram();
        unit.ClearSelection();
        unit.m_nCurNetwork = network;
        unit.m_nCurBlock = block;
    }

    // The messages the request showed.
    Texts Find(int32_t option, const std::string& text)
    {
        // Emptied before the request, so the returned list holds the messages of this one request.
        prompts.messages.clear();
        view->OnFindNext(FindRequest{option, text});
        return prompts.messages;
    }
    // The mode carries the scope of the replace, optionally combined with the flag that moves the
    // comment. The request's first field is the same 1 in every call, so the tests vary the mode
    // and the two texts alone.
    Texts Replace(int32_t mode, const std::string& find, const std::string& replace)
    {
        prompts.messages.clear();
        view->OnReplace(ReplaceRequest{1, find, replace}, mode);
        return prompts.messages;
    }
    // The current program and its unit's current network and block.
    std::tuple<int32_t, int32_t, int32_t> Where()
    {
        const CFBDProgram* unit = Doc().GetCurrentFbdProgram();
        // When another kind of program is current, -9 stands for both positions. It differs from
        // -1, which is a real position meaning none, so such a result cannot pass for an FBD unit
        // without a current block.
        if (frame.CurrentProgramType() != kEditorFbd || unit == nullptr)
            return {frame.m_nCurProgram, -9, -9};
        return {frame.m_nCurProgram, unit->m_nCurNetwork, unit->m_nCurBlock};
    }
    // The selected blocks of an FBD unit as "network.block".
    Texts Selected(const CFBDProgram& unit)
    {
        Texts selected;
        for (std::size_t n = 0; n < unit.m_networks.size(); ++n)
            for (std::size_t b = 0; b < unit.m_networks[n].m_blocks.size(); ++b)
                if (unit.m_networks[n].m_blocks[b]->m_bSelected)
                    selected.push_back(std::to_string(n) + "." + std::to_string(b));
        return selected;
    }
    // Positions 0 and 1 read the sources and 100 the destination: for ADD D1 D1 D2 they give D1,
    // D1 and D2.
    std::string Operand(CFBDProgram& unit, std::size_t network, std::size_t block, int32_t position)
    {
        return unit.m_networks.at(network).m_blocks.at(block)->GetOperand(position);
    }
    Texts LineTexts(int32_t index)
    {
        Texts texts;
        for (const IlLine& line : Il(index).m_lines)
            texts.push_back(line.text);
        return texts;
    }
    // Every non-empty cell gives an entry of its own, so MOV D1 D10 reads back as three texts, and
    // a contact or coil shows its element without the LD or OUT.
    Texts LadderTexts(int32_t index)
    {
        Texts texts;
        for (const auto& rung : dynamic_cast<CLadderProgram&>(Unit(index)).m_rungs)
            for (const CLadderCell& cell : rung->m_cells)
                if (!cell.m_strText.empty())
                    texts.push_back(cell.m_strText);
        return texts;
    }

    // Members are destroyed in reverse order: the view goes before the prompts and the frame it
    // uses, and the library outlives them all. Keep this order when adding members.
    platform::SharedLibrary m_lingvar;
    RecordingFrameCore frame;
    ScriptedPrompts prompts;
    std::unique_ptr<RecordingFbdView> view;
};

// --- Find --------------------------------------------------------------------------------------

TEST_F(FbdFindTest, FindNextWalksTheUnitFromTheCurrentBlock)
{
    // D1 is used in blocks 0.0, 0.1 and 2.0, while network 1 has none. Three finds downward
    // therefore visit three blocks, and the last step jumps over a whole network.
    PutDiagram(Fbd(0), {{"MOV D0 D1", "ADD D1 K1 D2"}, {"MOV D5 D6"}, {"MOV D1 D3"}});
    // Nothing current: forward from block 0 of network 0.
    EXPECT_EQ(Find(kFindElementDown, "D1"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(0, 0, 0));
    // The search starts behind the current block. If it began at the block itself, this second
    // find would stop at 0.0 again and never advance.
    EXPECT_EQ(Find(kFindElementDown, "D1"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(0, 0, 1));
    EXPECT_EQ(Selected(Fbd(0)), Texts{"0.1"});
    EXPECT_EQ(Fbd(0).m_networks[0].m_bSelected, 1);
    EXPECT_EQ(Find(kFindElementDown, "D1"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(0, 2, 0));
    EXPECT_EQ(Fbd(0).m_networks[0].m_bSelected, 0) << "the hit's network alone is selected";
    // No further match: the end, no wrap, the hit stays.
    EXPECT_EQ(Find(kFindElementDown, "D1"), Texts{kSearchedToEnd});
    EXPECT_EQ(Where(), std::make_tuple(0, 2, 0));
    EXPECT_EQ(Selected(Fbd(0)), Texts{"2.0"});
    // Backward with no current block passes over the current network.
    Place(2, -1);
    // Block 2.0 holds D1 too, but the search skips its network and takes the last match before it,
    // 0.1 rather than 0.0.
    EXPECT_EQ(Find(kFindElementUp, "D1"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(0, 0, 1));
    // Forward with no current block in network 1 starts at its block 0.
    Place(1, -1);
    EXPECT_EQ(Find(kFindElementDown, "D5"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(0, 1, 0));
    // A position past the last network stands behind its last block.
    Place(7, 0);
    // From behind the end, the upward search meets block 2.0 first, whereas the downward search
    // below has nothing left to visit.
    EXPECT_EQ(Find(kFindElementUp, "D1"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(0, 2, 0));
    Place(7, 0);
    EXPECT_EQ(Find(kFindElementDown, "D1"), Texts{kSearchedToEnd});
    // Finding moves the position and the selection but must not mark the project as changed.
    EXPECT_EQ(frame.m_bModified, 0);
}

// When its own unit has no further match, a find goes on in the neighbouring programs and makes
// the one with the hit current. Upward it enters a unit from the end, downward from the beginning.
TEST_F(FbdFindTest, LeavingTheUnitFindsTheNearestUnitsMatchPastAnSfcUnit)
{
    // 0 FBD with two uses, 1 SFC, 2 FBD (current), 3 a list.
    PutDiagram(Fbd(0), {{"MOV D1 D2"}, {"MOV D1 D3"}});
    AddProgram(kProgramSfc);
    const int32_t current = AddFbd({{"MOV D7 D8"}});
    const int32_t list = AddIl({"LD X000", "MOV D7 D9", "MOV D7 D10"});
    MakeCurrent(current);
    // Backward from the start of unit 2: the last match of unit 0.
    EXPECT_EQ(Find(kFindElementUp, "D1"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(0, 1, 0));
    EXPECT_EQ(Selected(Fbd(0)), Texts{"1.0"});
    EXPECT_TRUE(frame.Called("reveal cursor 3"));
    // Forward over the chart into unit 2, then into the list's first use.
    EXPECT_EQ(Find(kFindElementDown, "D7"), Texts{});
    // Unit 0 has no D7 and the chart at index 1 is passed over, so the find comes back to unit 2
    // and stops at its first block.
    EXPECT_EQ(Where(), std::make_tuple(current, 0, 0));
    EXPECT_EQ(Find(kFindElementDown, "D7"), Texts{});
    EXPECT_EQ(frame.m_nCurProgram, list);
    EXPECT_TRUE(frame.Called("line 1"));
    // From the start: the first unit holding the element, even the view's own.
    MakeCurrent(current);
    // The start is placed on the block that uses D8, so the find from the start must report the
    // very block it stands on, where a downward find would pass it.
    Place(0, 0);
    EXPECT_EQ(Find(kFindElementFromStart, "D8"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(current, 0, 0));
    // The last unit: the end, the block stays current and selected.
    EXPECT_EQ(Find(kFindElementDown, "D8"), Texts{kSearchedToEnd});
    EXPECT_EQ(Where(), std::make_tuple(current, 0, 0));
    EXPECT_EQ(Selected(Fbd(current)), Texts{"0.0"});
    // A find without a match leaves both the current program and the block alone.
    EXPECT_EQ(Find(kFindElementFromStart, "D99"), Texts{kSearchedToEnd});
    EXPECT_EQ(Where(), std::make_tuple(current, 0, 0));
}

TEST_F(FbdFindTest, TheTextsAreCheckedAndFoundInTheirCanonicalForm)
{
    PutDiagram(Fbd(0), {{"ADD D0 K1 D2"}, {"MOV K2X010 D5"}, {"MOV D0 D1"}});
    // A row with a network of 0 or more expects a hit in block 0 of that network. The default of
    // -1 expects none, so the position must still be -1, -1.
    struct Case {
        int32_t option;
        std::string text;
        Texts messages;
        int32_t network = -1;  // the hit's, from no current block
    };
    // Letter case and leading zeros do not count: x10 is taken as X010 and matches inside the
    // operand K2X010. An instruction text may have leading blanks and a very long tail, while one
    // leading blank makes an element text invalid. The find for mov d0 d1 stops at network 1,
    // whose MOV has other operands, and not at the exact statement in network 2.
    const Case cases[] = {
        {kFindElementDown, "x10", {}, 1},                 // X010
        {kFindElementDown, "D000", {}, 0},
        {kFindInstructionDown, "mov d0 d1", {}, 1},       // the mnemonic alone
        {kFindInstructionDown, "  MOV " + std::string(1000, 'Q'), {}, 1},
        {kFindInstructionUp, "add", {kSearchedToEnd}},    // backward from no block passes network 0
        {kFindElementDown, "X8", {kInvalidElement}},
        {kFindElementDown, "K10", {kInvalidElement}},     // a constant names no element
        {kFindElementDown, "", {kInvalidElement}},
        {kFindElementDown, "   ", {kInvalidElement}},
        {kFindElementDown, " D0", {kInvalidElement}},
        {kFindElementDown, std::string(1000, 'D'), {kInvalidElement}},
        {kFindInstructionDown, "FOO X0", {kInvalidInstruction}},
        {kFindInstructionDown, "", {kInvalidInstruction}},
        {kFindElementDown, "M7", {kSearchedToEnd}},
    };
    for (const Case& c : cases) {
        // Every row starts afresh without a current block; otherwise a hit of the row before would
        // shift where the next search begins.
        Place(-1, -1);
        EXPECT_EQ(Find(c.option, c.text), c.messages) << c.text;
        if (c.network >= 0)
            EXPECT_EQ(Where(), std::make_tuple(0, c.network, 0)) << c.text;
        else
            EXPECT_EQ(Where(), std::make_tuple(0, -1, -1)) << c.text;
    }
    // Backward from network 2: the ADD of network 0.
    Place(2, -1);
    EXPECT_EQ(Find(kFindInstructionUp, "ADD"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(0, 0, 0));
}

TEST_F(FbdFindTest, AnInstructionFindComparesOperandsInAListAndTheMnemonicInAnFbdUnit)
{
    AddIl({"MOV D0 D2", "MOV D0 D1"});
    const int32_t other = AddFbd({{"ADD D0 K1 D2"}, {"MOV D7 D8"}});
    EXPECT_EQ(Find(kFindInstructionDown, "mov d0 d1"), Texts{});
    EXPECT_EQ(frame.m_nCurProgram, 1);
    EXPECT_TRUE(frame.Called("line 1"));
    MakeCurrent(0);
    EXPECT_EQ(Find(kFindInstructionDown, "MOV D0 D9"), Texts{});
    EXPECT_EQ(Where(), std::make_tuple(other, 1, 0));
}

// The other editors' finds reach FBD units and select the block there.
TEST_F(FbdFindTest, FindsFromAListAndALadderMoveIntoAnFbdUnit)
{
    const int32_t list = AddIl({"LD X000", "OUT Y000"});
    const int32_t ladder = AddLadder({"LD X001", "OUT Y001"});
    const int32_t fbd = AddFbd({{"MOV D0 D1"}, {"MOV K2X010 D5", "ADD D5 K1 D6"}});
    MakeCurrent(list);
    RecordingBooleanView il(frame);
    il.OnInitialUpdate();
    EXPECT_TRUE(il.FindElementNext("D5", 1));
    // D5 is used in blocks 1.0 and 1.1 of this unit; the find selects the first of them.
    EXPECT_EQ(Where(), std::make_tuple(fbd, 1, 0));
    EXPECT_EQ(Selected(Fbd(fbd)), Texts{"1.0"});

    MakeCurrent(ladder);
    RecordingLadderView lad(frame);
    lad.OnFindRequest(FindRequest{kFindInstructionDown, "ADD D5"});
    EXPECT_EQ(lad.m_nStringMessage, 0);
    // The ladder's request carries an operand, but in the FBD unit the mnemonic decides, so ADD
    // leads to the second block of network 1.
    EXPECT_EQ(Where(), std::make_tuple(fbd, 1, 1));
    EXPECT_EQ(Selected(Fbd(fbd)), Texts{"1.1"});
    // Backward from the FBD unit into the ladder's last use of X001.
    EXPECT_EQ(Find(kFindElementUp, "x1"), Texts{});
    EXPECT_EQ(frame.m_nCurProgram, ladder);
    // X001 is the contact at the left end of its rung, so the hit puts the cursor in column 0.
    EXPECT_EQ(dynamic_cast<CLadderProgram&>(Unit(ladder)).m_nCursorColumn, 0);
}

TEST_F(FbdFindTest, NothingHappensWhileEditingIsLocked)
{
    PutDiagram(Fbd(0), {{"MOV D0 D1"}});
    // The lock is tested against each way in: find, replace, key and command. X8 would be refused
    // as an element otherwise, so its silence shows that the lock is checked before the text is.
    frame.m_bEditEnabled = 0;
    EXPECT_EQ(Find(kFindElementDown, "D0"), Texts{});
    EXPECT_EQ(Find(kFindElementDown, "X8"), Texts{});
    EXPECT_EQ(Replace(kReplaceAtHit, "D0", "D2"), Texts{});
    EXPECT_EQ(Replace(kReplaceInProject, "D0", "D2"), Texts{});
    view->OnKeyDown(FbdKey::F, true);
    view->RunCommand(32802);
    EXPECT_EQ(Where(), std::make_tuple(0, -1, -1));
    EXPECT_EQ(Operand(Fbd(0), 0, 0, 0), "D0");
    EXPECT_TRUE(view->listFinds.empty());
    EXPECT_EQ(view->goToDialogs, 0);
    EXPECT_TRUE(view->UndoFiles().empty());
}

// --- Replace -----------------------------------------------------------------------------------

TEST_F(FbdFindTest, ReplaceInTheCurrentBlock)
{
    PutDiagram(Fbd(0), {{"MOV K1X001 D0", "MOV D0 D1"}, {"ADD D1 D1 D2"}});
    CCommentStore& comments = *Doc().GetCommentStore();
    comments.SetComment("X001", "start");
    comments.SetComment("X002", "stop");
    Place(0, 0);
    EXPECT_EQ(Replace(kReplaceAtHit | kReplaceMovesComment, "x1", "X2"), Texts{});
    // The digit prefix K1 survives; the element within the operand is what gets replaced.
    EXPECT_EQ(Operand(Fbd(0), 0, 0, 0), "K1X002");
    // The moved comment overwrites the one the new element already had, so stop is lost.
    EXPECT_EQ(comments.GetComment("X002"), "start");
    EXPECT_EQ(comments.GetComment("X001"), "start") << "the find element keeps its comment";
    // A changed operand makes the network's compiled state stale, so the flag must drop.
    EXPECT_EQ(Fbd(0).m_networks[0].m_bCompiled, 0);
    EXPECT_EQ(frame.m_bModified, 1);
    EXPECT_EQ(view->UndoFiles().size(), 1u);
    // Only the first operand that holds the element.
    Place(1, 0);
    EXPECT_EQ(Replace(kReplaceAtHit, "D1", "D4"), Texts{});
    EXPECT_EQ(Operand(Fbd(0), 1, 0, 0), "D4");
    EXPECT_EQ(Operand(Fbd(0), 1, 0, 1), "D1");
    // A result the block refuses: the old text back, and still an undo step.
    Place(0, 1);
    EXPECT_EQ(Replace(kReplaceAtHit, "D1", "X1"), Texts{kCannotReplace});
    EXPECT_EQ(Operand(Fbd(0), 0, 1, 100), "D1");
    // Three replaces have reached a matching operand so far, the last of them refused by the
    // block, and each left one undo file.
    EXPECT_EQ(view->UndoFiles().size(), 3u);
    EXPECT_EQ(Replace(kReplaceAtHit, "D9", "D8"), Texts{kCannotReplace});
    // Without a current block the first block of the unit.
    Place(-1, -1);
    // The operand of block 0.0 has been K1X002 since the first replace above, so X2 is found there
    // and becomes X3.
    EXPECT_EQ(Replace(kReplaceAtHit, "X2", "X3"), Texts{});
    EXPECT_EQ(Operand(Fbd(0), 0, 0, 0), "K1X003");
}

TEST_F(FbdFindTest, ReplaceRefusesTextsThatNameNoElementAndAUnitWithoutBlocks)
{
    PutDiagram(Fbd(0), {{"MOV D0 D1"}});
    Place(0, 0);
    // Each text is tried on both sides of the request, because the find text and the replacement
    // are checked alike. K1 is a constant, and D0 D1 names two elements rather than one.
    for (const std::string& text : {std::string(), std::string("   "), std::string(1000, 'D'), std::string("K1"),
                                    std::string("X8"), std::string("D0 D1")}) {
        EXPECT_EQ(Replace(kReplaceAtHit, text, "D2"), Texts{kInvalidElement}) << text;
        EXPECT_EQ(Replace(kReplaceAtHit, "D0", text), Texts{kInvalidElement}) << text;
        EXPECT_EQ(Replace(kReplaceInProgram, text, "D2"), Texts{kInvalidElement}) << text;
    }
    EXPECT_EQ(Operand(Fbd(0), 0, 0, 0), "D0");
    // No block to act on: a unit without networks, a network without blocks.
    Fbd(0).ClearNetworks();
    EXPECT_EQ(Replace(kReplaceAtHit, "D0", "D2"), Texts{kCannotReplace});
    Fbd(0).m_networks.emplace_back();
    Place(-1, -1);
    EXPECT_EQ(Replace(kReplaceAtHit, "D0", "D2"), Texts{kCannotReplace});
    // A replace at the hit needs a block and complains without one. A replace over the whole unit
    // treats an empty unit as having no matches and stays silent.
    EXPECT_EQ(Replace(kReplaceInProgram, "D0", "D2"), Texts{});
}

TEST_F(FbdFindTest, ReplaceInTheUnitChangesEveryMatchSilently)
{
    PutDiagram(Fbd(0), {{"ADD D1 D1 D2"}, {"MOV D1 D3"}, {"MOV D10 D11"}});
    Place(1, 0);
    EXPECT_EQ(Replace(kReplaceInProgram, "D1", "D4"), Texts{});
    EXPECT_EQ(Operand(Fbd(0), 0, 0, 0), "D4");
    // Unlike the replace at the hit, which stops after the first operand, the unit-wide one
    // changes both sources of the ADD.
    EXPECT_EQ(Operand(Fbd(0), 0, 0, 1), "D4");
    EXPECT_EQ(Operand(Fbd(0), 1, 0, 0), "D4");
    EXPECT_EQ(Operand(Fbd(0), 2, 0, 0), "D10") << "D1 inside D10 is no use of it";
    // Network 2 was not changed and keeps its compiled flag, so a replace must invalidate the
    // networks it touched and no others.
    EXPECT_EQ(Fbd(0).m_networks[2].m_bCompiled, 1);
    EXPECT_EQ(Where(), std::make_tuple(0, 1, 0));
    // Refused texts stay, without a message; nothing to replace says nothing.
    EXPECT_EQ(Replace(kReplaceInProgram, "D3", "X1"), Texts{});
    EXPECT_EQ(Operand(Fbd(0), 1, 0, 100), "D3");
    EXPECT_EQ(Replace(kReplaceInProgram | kReplaceMovesComment, "M5", "M6"), Texts{});
    // A mode of no scope changes nothing.
    EXPECT_EQ(Replace(1024, "D4", "D5"), Texts{});
    EXPECT_EQ(Operand(Fbd(0), 1, 0, 0), "D4");
}

TEST_F(FbdFindTest, AProjectReplaceReachesEveryKindButSfc)
{
    PutDiagram(Fbd(0), {{"MOV D1 D10"}, {"ADD D10 K1 D10"}});
    const int32_t list = AddIl({"LD X000", "MOV D1 D10", ";D1=old", "OUT Y000"});
    const int32_t chart = AddProgram(kProgramSfc);
    // The chart gets a line that would match, so that its being left alone is a real result and
    // not for want of a use.
    Unit(chart).m_lines = {Line("MOV D1 D10")};
    const int32_t ladder = AddLadder({"LD X000", "MOV D1 D10"});
    const int32_t other = AddFbd({{"MOV D1 D11"}});
    CCommentStore& comments = *Doc().GetCommentStore();
    comments.SetComment("D1", "count");
    comments.SetComment("D10", "total");
    Place(1, 0);
    EXPECT_EQ(Replace(kReplaceInProject | kReplaceMovesComment, "d1", "D2"), Texts{});
    EXPECT_EQ(Operand(Fbd(0), 0, 0, 0), "D2");
    EXPECT_EQ(Operand(Fbd(0), 1, 0, 0), "D10") << "an FBD D10 is no use of D1";
    EXPECT_EQ(Where(), std::make_tuple(0, 1, 0));
    // The list's comment lines are written anew from the comment store. The stale ;D1=old goes,
    // and behind the MOV comes one line for each operand that has a comment, D2 with the text
    // moved from D1 and D10 with its own.
    EXPECT_EQ(LineTexts(list), (Texts{"LD X000", "MOV D2 D10", ";D2=count", ";D10=total", "OUT Y000"}));
    EXPECT_EQ(Unit(chart).m_lines.at(0).text, "MOV D1 D10");
    EXPECT_EQ(LadderTexts(ladder), (Texts{"X000", "MOV", "D2", "D10"}));
    EXPECT_EQ(Operand(Fbd(other), 0, 0, 0), "D2");
    EXPECT_EQ(comments.GetComment("D2"), "count");
    // An element by itself: the walk ends and nothing changes.
    EXPECT_EQ(Replace(kReplaceInProject, "D2", "D2"), Texts{});
    EXPECT_EQ(LineTexts(list), (Texts{"LD X000", "MOV D2 D10", ";D2=count", ";D10=total", "OUT Y000"}));
    // Undo gives back this unit alone.
    view->OnEditUndo();
    view->OnEditUndo();
    // Two undos, one for each replace above, bring D1 back in this unit, while the other FBD unit
    // keeps D2: a project replace cannot be taken back as a whole from here.
    EXPECT_EQ(Operand(Fbd(0), 0, 0, 0), "D1");
    EXPECT_EQ(Operand(Fbd(other), 0, 0, 0), "D2");

    // The ladder's and the list's project replaces reach the FBD operands.
    MakeCurrent(ladder);
    RecordingLadderView lad(frame);
    // The ladder and the other FBD unit still hold D2 at this point. They go to D3 here and to D4
    // through the list view below, which is why the ladder reads D4 at the end.
    lad.OnReplaceRequest(ReplaceRequest{1, "D2", "D3"}, kReplaceInProject);
    EXPECT_EQ(Operand(Fbd(other), 0, 0, 0), "D3");
    MakeCurrent(list);
    RecordingBooleanView il(frame);
    il.OnInitialUpdate();
    il.OnReplace(ReplaceRequest{1, "D3", "D4"}, kReplaceInProject);
    EXPECT_EQ(Operand(Fbd(other), 0, 0, 0), "D4");
    EXPECT_EQ(LadderTexts(ladder), (Texts{"X000", "MOV", "D4", "D10"}));
}

// The replace benchmark's FBD unit, smaller: every move from D1 takes D2
// and nothing else changes (the moves' D10 to D109 hold D1 without being
// it); the list find then lists every move.
TEST_F(FbdFindTest, AProjectReplaceOfTheBenchmarkUnitChangesEveryUseAndNothingElse)
{
    // The scope stays open for the whole test because two units are filled under it, the project's
    // own and one that belongs to no project.
    CFbdBlockContextScope scope(*view);
    const int steps = FillFbdBenchUnit(Fbd(0), 1500);
    // The expected result is built independently with D2 in place of D1, so comparing the two
    // units shows both missed uses and operands changed by mistake.
    CFBDProgram expected;
    FillFbdBenchUnit(expected, 1500, "D2");
    const auto operands = [](const CFBDProgram& unit) {
        Texts texts;
        for (const CFBDNetwork& network : unit.m_networks)
            for (const auto& block : network.m_blocks)
                for (int32_t position : kFbdOperandPositions)
                    texts.push_back(block->m_strName + " " + *block->OperandText(position));
        return texts;
    };
    // Guards against an empty proof: if the two units were equal from the start, the comparison
    // after the replace would pass without any work done.
    ASSERT_NE(operands(Fbd(0)), operands(expected));
    EXPECT_EQ(Replace(kReplaceInProject, "D1", "D2"), Texts{});
    EXPECT_EQ(operands(Fbd(0)), operands(expected));
    // The expected number is one listed use for every twelve of the steps that the fill reported.
    EXPECT_EQ(FindElementUses(frame, "D2").size(), static_cast<std::size_t>(steps / 12));
    EXPECT_TRUE(FindElementUses(frame, "D1").empty());
}

// --- List find and go to -----------------------------------------------------------------------

TEST_F(FbdFindTest, TheListFindListsFbdBlocksAndOpensThem)
{
    PutDiagram(Fbd(0), {{"MOV D123 D1", "ADD D0 K1 D123"}, {"MOV D5 D6"}, {"MOV D1230 D7", "MOV K1 D123"}});
    AddProgram(kProgramSfc);
    const int32_t other = AddFbd({{"MOV D7 D8"}, {"BCD D123 D9"}});
    Place(1, 0);
    // The other unit gets a known position that is not on its hit, so that the check below can
    // show the list find moving nothing in units that are not current.
    Fbd(other).m_nCurNetwork = 0;
    Fbd(other).m_nCurBlock = 0;
    const std::vector<ListFindHit> hits = FindElementUses(frame, "d123");
    // Each row holds the kind of program, its index, the network index twice, the block index and
    // the mnemonic. D1230 is absent because D123 is only a part of its name, and the hits come in
    // program, network and block order.
    const std::vector<ListFindHit> expected = {
        {kProgramFbd, 0, 0, 0, 0, "MOV"},     {kProgramFbd, 0, 0, 0, 1, "ADD"},
        {kProgramFbd, 0, 2, 2, 1, "MOV"},     {kProgramFbd, other, 1, 1, 0, "BCD"},
    };
    EXPECT_EQ(hits, expected);
    EXPECT_EQ(Where(), std::make_tuple(0, 1, 0)) << "the positions stay";
    EXPECT_EQ(std::make_pair(Fbd(other).m_nCurNetwork, Fbd(other).m_nCurBlock), std::make_pair(0, 0));
    // Opening a hit selects its block, in its program.
    frame.OpenListFindHit(hits[3]);
    EXPECT_EQ(Where(), std::make_tuple(other, 1, 0));
    EXPECT_EQ(Selected(Fbd(other)), Texts{"1.0"});
    frame.OpenListFindHit(hits[2]);
    EXPECT_EQ(Where(), std::make_tuple(0, 2, 1));
    EXPECT_EQ(Selected(Fbd(0)), Texts{"2.1"});
}

TEST_F(FbdFindTest, TheListFindIsPresetFromTheSelectedBlock)
{
    PutDiagram(Fbd(0), {{"MOV K1 D5", "MOV D6 D7"}, {"MOV K1 K2"}});
    // Selection is set directly on the blocks here, since the preset reads the selected blocks and
    // not the current position.
    CFBDBlock& first = *Fbd(0).m_networks[0].m_blocks[0];
    CFBDBlock& second = *Fbd(0).m_networks[0].m_blocks[1];
    CFBDBlock& constants = *Fbd(0).m_networks[1].m_blocks[0];
    view->RunCommand(33001);
    second.m_bSelected = 1;
    view->OnKeyDown(FbdKey::F, true);
    first.m_bSelected = 1;
    view->RunCommand(33001);
    // An unset operand names nothing.
    first.SetOperandFlag(100, 1);
    view->RunCommand(33001);
    first.m_bSelected = second.m_bSelected = 0;
    constants.m_bSelected = 1;
    view->RunCommand(33001);
    // In order: nothing selected; the second block, whose first element is D6; both blocks, where
    // the first one decides and its constant K1 is skipped for D5; the first block with its D5
    // unset, which does not fall back to the still selected second block; and a block of constants
    // alone.
    EXPECT_EQ(view->listFinds, (Texts{"", "D6", "D5", "", ""}));
    EXPECT_TRUE(view->IsCommandEnabled(33001));
    // Its key does nothing while simulating (no menu offers it then).
    frame.m_bSimulating = 1;
    EXPECT_FALSE(view->IsCommandEnabled(33001));
}

// Element boxes are found by their element, which presets the list find.
TEST_F(FbdFindTest, ElementBoxesAreFoundAndPresetByTheirElement)
{
    CFBDNetwork& boxes = Fbd(0).m_networks.emplace_back();
    boxes.AddBlock(Element("Y001"));
    boxes.AddBlock(Element("X010"));
    boxes.AddBlock(Element("T0")).SetOperand("K10", 0);
    EXPECT_EQ(Find(kFindElementDown, "x10"), Texts{});
    const auto [program, network, block] = Where();
    // The position comes from the search and is not assumed. It is checked before the casts, as a
    // negative value would become a huge index.
    ASSERT_GE(block, 0);
    const CFBDBlock& found = *Fbd(0).m_networks.at(static_cast<std::size_t>(network)).m_blocks.at(static_cast<std::size_t>(block));
    EXPECT_EQ(found.m_nTypeId, kFbdTypeX);
    view->RunCommand(33001);
    Place(-1, -1);
    // The T0 box does hold K10 as an operand, yet the text is refused before any search, because a
    // constant is no element.
    EXPECT_EQ(Find(kFindElementDown, "K10"), Texts{kInvalidElement});
    EXPECT_EQ(Find(kFindElementDown, "t0"), Texts{});
    view->RunCommand(33001);
    // The presets show the names of the boxes that the finds selected, in canonical form: x10 was
    // typed and X010 is offered.
    EXPECT_EQ(view->listFinds, (Texts{"X010", "T0"}));
}

// A find that stops on an element box lets the replaces rename the box:
// from the FBD view one at a time, in the unit and in the project, and
// from the ladder's and the list's project replaces; the usage counts
// follow the name and the comment follows on request.
TEST_F(FbdFindTest, ReplaceRenamesAnElementBox)
{
    struct Case {
        const char* what;
        std::function<void()> replace;
    };
    // The first three rows work through the FBD view on program 0. The last two append a program
    // and make it current, so they have to stay behind the others.
    const Case cases[] = {
        {"at the hit",
         [this] {
             // The find has to come first, with no current block, because this mode acts on the
             // block where the search stopped.
             Place(-1, -1);
             EXPECT_EQ(Find(kFindElementDown, "X004"), Texts{});
             Replace(kReplaceAtHit | kReplaceMovesComment, "X004", "X006");
         }},
        {"in the unit", [this] { Replace(kReplaceInProgram | kReplaceMovesComment, "x4", "X6"); }},
        {"in the project", [this] { Replace(kReplaceInProject | kReplaceMovesComment, "X004", "X006"); }},
        {"from the ladder",
         [this] {
             MakeCurrent(AddLadder({"LD X000", "OUT Y000"}));
             RecordingLadderView ladder(frame);
             ladder.OnReplaceRequest(ReplaceRequest{1, "X004", "X006"}, kReplaceInProject | kReplaceMovesComment);
         }},
        {"from the list",
         [this] {
             MakeCurrent(AddIl({"LD X000", "OUT Y000"}));
             RecordingBooleanView list(frame);
             list.OnInitialUpdate();
             list.OnReplace(ReplaceRequest{1, "X004", "X006"}, kReplaceInProject | kReplaceMovesComment);
         }},
    };
    CCommentStore& comments = *Doc().GetCommentStore();
    for (const Case& c : cases) {
        CFBDProgram& unit = Fbd(0);
        // The row before has renamed the box, so the network is built again. Appended programs
        // stay, but they go behind program 0 and do not move it.
        unit.ClearNetworks();
        CFBDNetwork& network = unit.m_networks.emplace_back();
        CFBDBlock& input = network.AddBlock(Element("X004"));
        network.Connect(input, network.AddBlock(Element("Y000")), 0);
        // The boxes were put into the network directly, so the counts are rebuilt to start with
        // one use of X004; the checks below depend on that.
        unit.RebuildElementUsage();
        comments.SetComment("X004", "start");
        // The previous row left start on X006. Without clearing it, the comment check would pass
        // even if this row moved nothing.
        comments.SetComment("X006", "");
        // The ladder and list rows do not go through the fixture's Replace, which would have
        // emptied the messages.
        prompts.messages.clear();
        c.replace();
        EXPECT_EQ(prompts.messages, Texts{}) << c.what;
        EXPECT_EQ(unit.m_networks[0].m_blocks[0]->m_strName, "X006") << c.what;
        EXPECT_EQ(unit.GetElementUsage(kUsageX, 4), 0) << c.what;
        EXPECT_EQ(unit.GetElementUsage(kUsageX, 6), 1) << c.what;
        EXPECT_EQ(unit.m_networks[0].m_bCompiled, 0) << c.what;
        EXPECT_EQ(comments.GetComment("X006"), "start") << c.what;
        EXPECT_EQ(comments.GetComment("X004"), "start") << c.what;
    }
}

// A name the box's letter does not offer is refused, and the box keeps its own.
TEST_F(FbdFindTest, AnElementBoxKeepsItsNameForAnotherLetter)
{
    CFBDNetwork& network = Fbd(0).m_networks.emplace_back();
    network.AddBlock(Element("X004"));
    Fbd(0).RebuildElementUsage();
    // One replacement has another letter, the other keeps the X but has a number the box does not
    // take. Both are refused: with a message at the hit, silently over the unit.
    for (const char* replacement : {"Y006", "X400"}) {
        Place(0, 0);
        EXPECT_EQ(Replace(kReplaceAtHit, "X004", replacement), Texts{kCannotReplace}) << replacement;
        EXPECT_EQ(Replace(kReplaceInProgram, "X004", replacement), Texts{}) << replacement;
        EXPECT_EQ(Fbd(0).m_networks[0].m_blocks[0]->m_strName, "X004") << replacement;
        // The count must still be one, so a refused rename may not leave the usage half changed.
        EXPECT_EQ(Fbd(0).GetElementUsage(kUsageX, 4), 1) << replacement;
    }
}

TEST_F(FbdFindTest, GoToIsDisabledAndLeadsNowhere)
{
    PutDiagram(Fbd(0), {{"MOV D0 D1"}});
    Place(0, 0);
    EXPECT_FALSE(view->IsCommandEnabled(32802));
    view->RunCommand(32802);
    // Running the command directly does not consult its enabled state: the dialog is opened once,
    // and the position stays where it was.
    EXPECT_EQ(view->goToDialogs, 1);
    EXPECT_EQ(Where(), std::make_tuple(0, 0, 0));
}

} // namespace
