// The main frame's compile, password and project commands in the started
// program, their questions answered by the script.

#include "FrameFixture.h"

#include "app/ui/EditorFrame.h"
#include "document/DocumentTexts.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderProgram.h"
#include "ladder/LadderRung.h"
#include "program/BooleanProgram.h"
#include "RecordingEditor.h"

#include <fstream>
#include <sys/stat.h>

namespace {

// The document's strings are GBK and the script's messages are compared as UTF-8, so the expected
// text is converted first.
std::string Text(int32_t id) { return platform::GbkToUtf8(LoadDocumentString(id)); }

// An instruction-list editor that records the lines it is asked to show.
class LineRecordingEditor : public RecordingEditorFrame {
public:
    using RecordingEditorFrame::RecordingEditorFrame;
    // Writes through the static pointer without a check, so the fixture has to set it before an
    // editor can be asked for a line.
    void SelectLine(int32_t line) override { lines->push_back(line); }
    static inline std::vector<int32_t>* lines = nullptr;
};

CEditorFrame* MakeLineRecordingEditor(CMainFrame& frame, int32_t kind) { return new LineRecordingEditor(frame, kind); }

class FrameCommandsTest : public FrameTest {
protected:
    // The pointer is set before the factory is registered, so no recording editor can be made
    // while it is still null.
    void SetUp() override
    {
        FrameTest::SetUp();
        LineRecordingEditor::lines = &selectedLines;
        m_previous = CEditorFrame::RegisterFactory(kEditorIl, &MakeLineRecordingEditor);
    }
    void TearDown() override
    {
        CEditorFrame::RegisterFactory(kEditorIl, m_previous);
        LineRecordingEditor::lines = nullptr;
        FrameTest::TearDown();
    }
    // Uses at, so a wrong index throws and fails the test instead of reading past the list.
    CPlcProgram& Unit(std::size_t index) { return *frame->m_pDoc->m_programs.at(index).pUnit; }
    // A ladder project with a second, locked ladder program.
    void LockedSecondProgram()
    {
        NewProject(1);
        AppendProgram("second", 1);
        // Appending may leave the new program current. Going back to the first makes the later
        // SelectProgram(1) a real change, which is when the password is asked for.
        frame->SelectProgram(0);
        Unit(1).m_nPasswordState = 1;
        Unit(1).m_strPassword = "1234ABCD";
    }

    std::vector<int32_t> selectedLines;
    CEditorFrame::Factory m_previous = nullptr;
};

// --- Compile ---------------------------------------------------------------------------

TEST_F(FrameCommandsTest, CompileIsForTheLadderEditorAndRefusesAProgramOverCapacity)
{
    // An instruction list project comes first, to show that the compile command is off without a
    // ladder editor.
    NewProject(0);
    EXPECT_FALSE(frame->OnUpdateCompile());
    NewProject(1);
    ASSERT_TRUE(frame->OnUpdateCompile());
    frame->RunCommand(32744);
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(g_bResetLadderTool, 0);  // raised, and taken by the ladder's command update

    // A contact and a coil: two steps and the END the compile adds.
    CLadderProgram& unit = *frame->m_pDoc->GetCurrentLadderProgram();
    // The new rung goes in before the last one. With one rung it is inserted at 0, the count
    // becomes 2, and the next line finds it at 2 - 2 = 0.
    unit.InsertEmptyRung(unit.RungCount() - 1);
    CLadderRung& rung = *unit.GetRung(unit.RungCount() - 2);
    rung.GetCell(0)->m_nKind = kCellOpenContact;
    rung.GetCell(0)->m_strText = "X000";
    // Columns 1 to 8 carry the line from the contact in column 0 to the coil in column 9. A gap
    // would leave the coil unconnected.
    for (int32_t column = 1; column < 9; ++column) {
        rung.GetCell(column)->m_nKind = kCellLine;
    }
    rung.GetCell(9)->m_nKind = kCellCoil;
    rung.GetCell(9)->m_strText = "Y000";
    frame->RunCommand(32744);
    EXPECT_TRUE(script.messages.empty());
    // The same rung compiled without a message just before, so the three steps against a capacity
    // of 1 are the sole cause of the message.
    frame->m_pDoc->m_nProgramCapacity = 1;
    frame->RunCommand(32744);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61590)}));
}

TEST_F(FrameCommandsTest, AProjectLargerThanItsPlcOpensWithTheCapacityMessageOnceAndUnchanged)
{
    // A million steps of instruction list, and a second program that fits,
    // for a model of 16000 steps.
    CQY700Doc doc;
    doc.InsertProgramAt(0, "big", kProgramIl);
    doc.InsertProgramAt(1, "small", kProgramIl);
    IlLines& lines = doc.m_programs[0].pUnit->m_lines;
    // 1000000 / 9 is 111111 in whole numbers, and one more line makes 111112 lines of 9 steps,
    // 1000008 in all. The added line makes up for the division rounding down.
    lines.assign(1000000 / 9 + 1, IlLine{9, kIlInstruction, "DMOVP K-1 D0", 0});
    lines.push_back(IlLine{1, kIlInstruction, "END", 0});
    doc.m_programs[1].pUnit->m_lines = {IlLine{1, kIlInstruction, "END", 0}};
    // Set before the save, so that the file opens as the 16000-step model. The document is a
    // separate one that is never shown in the frame.
    frame->m_nModelCode = 144;
    const std::string path = PathOf("large.rnx");
    ASSERT_EQ(doc.SaveProject(path), 1);
    // Size and time of change, down to the nanosecond, are kept from before the open. Equal values
    // afterwards show that opening did not write to the file.
    struct stat saved {};
    ASSERT_EQ(::stat(path.c_str(), &saved), 0);

    script.messages.clear();
    EXPECT_EQ(frame->OpenProject(path), 1);
    // The whole list is compared, so a second message, for instance one for each program, would
    // fail here.
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61590)}));
    ASSERT_NE(frame->m_pDoc, nullptr);
    EXPECT_EQ(frame->m_pDoc->m_nProgramCapacity, 16000);
    EXPECT_EQ(frame->m_pDoc->m_programs.at(0).pUnit->m_lines.size(), lines.size());
    EXPECT_EQ(frame->m_bModified, 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, saved.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, saved.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, saved.st_mtim.tv_nsec);
}

TEST_F(FrameCommandsTest, SyncModeRefusesEditedRangesWithRowsBetweenThem)
{
    NewProject(1);
    CLadderProgram* unit = frame->m_pDoc->GetCurrentLadderProgram();
    ASSERT_NE(unit, nullptr);
    // A copy and not a reference, since it must still hold the old networks after the refused
    // compile.
    const std::vector<CompiledNetwork> before = unit->m_compiledNetworks;
    // Row 6 belongs to neither range. Two edited ranges with unedited rows between them can't be
    // taken as one piece, so the compile must refuse and leave its earlier result alone.
    unit->m_compileRanges = {{3, 5}, {7, 8}};
    frame->m_pDoc->m_bSyncUpdate = 1;
    frame->OnCompile();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(61589)}));
    EXPECT_EQ(unit->m_compiledNetworks, before);
    EXPECT_EQ(frame->m_pDoc->m_bSyncUpdate, 1);
    frame->m_pDoc->m_bSyncUpdate = 0;
}

// --- Passwords -------------------------------------------------------------------------

TEST_F(FrameCommandsTest, ALockedProgramAsksOnSelectionUntilThreeWrongEntries)
{
    LockedSecondProgram();
    for (int wrong = 1; wrong <= 3; ++wrong) {
        // One wrong entry is queued for each selection, and the unit's counter follows the loop, 1
        // to 3. Going back to the first program, which has no password, turns editing on again, so
        // each round starts from the same state.
        script.passwords.push_back("00000000");
        frame->SelectProgram(1);
        EXPECT_EQ(frame->m_bEditEnabled, 0);
        EXPECT_EQ(Unit(1).m_nPasswordFailures, wrong);
        frame->SelectProgram(0);
        EXPECT_EQ(frame->m_bEditEnabled, 1);
    }
    // No password is queued here. After three failures the program opens read-only at once and
    // stays locked.
    frame->SelectProgram(1);  // asks no more
    EXPECT_EQ(frame->m_bEditEnabled, 0);
    EXPECT_EQ(Unit(1).m_nPasswordState, 1);
}

TEST_F(FrameCommandsTest, TheRightPasswordUnlocksButNotInsideALockedProject)
{
    LockedSecondProgram();
    script.passwords.push_back("1234ABCD");
    frame->SelectProgram(1);
    EXPECT_EQ(Unit(1).m_nPasswordState, 2);
    EXPECT_EQ(frame->m_bEditEnabled, 1);

    frame->SelectProgram(0);
    // The program is locked again by hand, this time inside a locked project. The right password
    // still takes it to state 2, but editing stays off, because the project's lock counts as well.
    Unit(1).m_nPasswordState = 1;
    frame->m_nProjectPasswordState = 1;
    script.passwords.push_back("1234ABCD");
    frame->SelectProgram(1);
    EXPECT_EQ(Unit(1).m_nPasswordState, 2);
    EXPECT_EQ(frame->m_bEditEnabled, 0);
    frame->m_nProjectPasswordState = 0;
}

TEST_F(FrameCommandsTest, AProgramWithoutAPasswordTakesOneFromTheSingleEntryDialog)
{
    NewProject(1);
    // This value is how a program without a password is stored. Taken as a real one it could not
    // be told from none, so it is refused with a message.
    script.passwords.push_back("52718364");  // the marker of none
    frame->OnSetProgramPassword();
    EXPECT_EQ(Unit(0).m_nPasswordState, 0);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(64600)}));
    script.passwords.push_back("ABCDEF01");
    frame->OnSetProgramPassword();
    EXPECT_EQ(Unit(0).m_nPasswordState, 2);
    EXPECT_EQ(Unit(0).m_strPassword, "ABCDEF01");
    EXPECT_EQ(frame->m_bEditEnabled, 1);
    EXPECT_EQ(frame->m_bModified, 1);

    // Changing it takes the old one; deleting it the current one.
    script.programPasswords.push_back(ChangedPasswordAnswer{"ABCDEF00", "11111111"});
    frame->OnSetProgramPassword();
    EXPECT_EQ(script.messages.back(), Text(62727));
    EXPECT_EQ(Unit(0).m_strPassword, "ABCDEF01");
    script.passwords.push_back("ABCDEF01");
    frame->OnDeleteProgramPassword();
    EXPECT_EQ(Unit(0).m_nPasswordState, 0);
    EXPECT_EQ(Unit(0).m_strPassword, "52718364");
}

TEST_F(FrameCommandsTest, ProjectPasswordsStoreTheOptionInvertedAndCountWrongOldOnes)
{
    NewProject(1);
    // The two ones of the answer are not stored as they are: the level becomes 2 and the flag
    // becomes 0. Without a password, as after the delete below, they are 0 and 1.
    script.projectPasswordsSet.push_back(NewPasswordAnswer{"CAFE0001", 1, 1});
    frame->OnSetProjectPassword();
    EXPECT_EQ(frame->m_nProjectPasswordState, 2);
    EXPECT_EQ(frame->m_strProjectPassword, "CAFE0001");
    EXPECT_EQ(frame->m_nProjectPasswordLevel, 2);
    EXPECT_EQ(frame->m_bProjectPasswordFlag, 0);

    // The old password is wrong, so the failure is counted and none of the answer is taken over.
    // Its two zeros would otherwise show in the level and the flag.
    script.projectPasswordsChanged.push_back(ChangedPasswordAnswer{"CAFE0002", "BEEF0000", 0, 0});
    frame->OnSetProjectPassword();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62727)}));
    EXPECT_EQ(frame->m_nPasswordFailures, 1);
    EXPECT_EQ(frame->m_strProjectPassword, "CAFE0001");
    EXPECT_EQ(frame->m_nProjectPasswordLevel, 2);
    EXPECT_EQ(frame->m_bProjectPasswordFlag, 0);

    // Deleting it rebuilds the tree.
    TreeItem* oldRoot = frame->GetProjectTree().GetRootItem();
    script.passwords.push_back("CAFE0001");
    frame->OnDeleteProjectPassword();
    EXPECT_EQ(frame->m_nProjectPasswordState, 0);
    EXPECT_EQ(frame->m_strProjectPassword, "52718364");
    EXPECT_EQ(frame->m_nProjectPasswordLevel, 0);
    EXPECT_EQ(frame->m_bProjectPasswordFlag, 1);
    EXPECT_NE(frame->GetProjectTree().GetRootItem(), oldRoot);
    EXPECT_EQ(ProgramItems(), (std::vector<std::string>{"主程序:2"}));
}

TEST_F(FrameCommandsTest, ANewPasswordOfTheWrongFormIsRefusedAndNothingIsStored)
{
    NewProject(1);
    // One case for each rule: seven characters, eight with one that is no hex digit, and the
    // marker for no password, which has the right form and is refused all the same.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1234567", "密码字数必须为8!"},
        {"1234567G", "密码必须为16进制!"},
        {"52718364", "此密码表示未设置密码,请使用其他密码!"},
    };
    for (const auto& c : cases) {
        script.messages.clear();
        // Reset in each round, so that the check at its end speaks for this case alone.
        frame->m_bModified = 0;
        script.passwords.push_back(c.text);
        frame->OnSetProgramPassword();
        script.projectPasswordsSet.push_back(NewPasswordAnswer{c.text, 1, 0});
        frame->OnSetProjectPassword();
        // The text goes through the program command and then the project command, so the same
        // message is expected twice.
        EXPECT_EQ(script.messages, (std::vector<std::string>{c.message, c.message})) << c.text;
        EXPECT_EQ(Unit(0).m_nPasswordState, 0) << c.text;
        EXPECT_EQ(Unit(0).m_strPassword, "52718364") << c.text;
        EXPECT_EQ(frame->m_nProjectPasswordState, 0) << c.text;
        EXPECT_EQ(frame->m_nProjectPasswordLevel, 0) << c.text;
        EXPECT_EQ(frame->m_bModified, 0) << c.text;
    }
}

TEST_F(FrameCommandsTest, ProgramPasswordCommandsWithoutAProgramDoNothing)
{
    // No project has been made, so there is no current program. The commands must return before
    // they ask for or touch anything.
    frame->OnSetProgramPassword();
    frame->OnDeleteProgramPassword();
    EXPECT_TRUE(script.messages.empty());
}

// --- Project commands ----------------------------------------------------------------------

TEST_F(FrameCommandsTest, ImportAppendsTheProgramToListAndTreeAndMakesItCurrent)
{
    NewProject(1);
    const std::string good = PathOf("good.txt");
    std::ofstream(good) << "LD X000\nOUT Y000\n";
    script.openPaths.push_back(good);
    script.programNames.push_back("imported");
    frame->OnImport();
    EXPECT_EQ(ProgramNames(), (std::vector<std::string>{"主程序", "imported"}));
    EXPECT_EQ(ProgramItems(), (std::vector<std::string>{"主程序:2", "imported:3"}));
    EXPECT_EQ(frame->m_nCurProgram, 1);
    EXPECT_EQ(frame->m_pDoc->m_programs[1].nType, kProgramIl);
    EXPECT_EQ(frame->m_pDoc->m_programs[1].nOrder, 1);
    // The two lines of the file are taken as they are, without an END added.
    ASSERT_EQ(Unit(1).m_lines.size(), 2u);
    EXPECT_EQ(Unit(1).m_lines[1].text, "OUT Y000");
    EXPECT_EQ(frame->m_bModified, 1);
    // The name dialog is given the names already in use, here just the main program's. They are
    // compared in GBK, so the string is loaded without Text.
    EXPECT_TRUE(script.programNamesSeen == (std::vector<std::string>{LoadDocumentString(kStrMainProgram)}));

    const std::string bad = PathOf("bad.txt");
    // The first line is valid and the second is not. The file is refused as a whole: neither the
    // list nor the tree gains an entry, and both still hold two.
    std::ofstream(bad) << "LD X000\nNOT AN INSTRUCTION\n";
    script.openPaths.push_back(bad);
    script.programNames.push_back("bad");
    frame->OnImport();
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62743)}));
    EXPECT_EQ(ProgramNames().size(), 2u);
    EXPECT_EQ(ProgramItems().size(), 2u);
}

TEST_F(FrameCommandsTest, AModelRowSetsItsDataAndNameAndAChainThatNoLongerFitsIsSaid)
{
    NewProject(1, "ZB05-20MR");
    // The choice is a model code: 64 is the ZB05-30MR, and 0 further down is the ZB05-20MR the
    // project started with.
    script.modelChoices.push_back(64);
    frame->RunCommand(32793);
    EXPECT_EQ(frame->m_nModelCode, 64);
    EXPECT_EQ(frame->m_pDoc->m_nInputEnd, 16);
    EXPECT_EQ(frame->m_pDoc->m_nOutputEnd, 14);
    EXPECT_EQ(frame->m_pDoc->m_nProgramCapacity, 8000);
    EXPECT_EQ(frame->GetStatusText(1), "ZB05-30MR");
    EXPECT_TRUE(script.messages.empty());

    // The module count is set directly and is too much for the model chosen next. The message
    // informs but does not refuse, as the model code and the name in the status bar change all the
    // same.
    frame->m_pDoc->m_nNewAdModules = 3;
    script.modelChoices.push_back(0);
    frame->RunCommand(32793);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62732)}));
    EXPECT_EQ(frame->m_nModelCode, 0);
    EXPECT_EQ(frame->GetStatusText(1), "ZB05-20MR");

    frame->m_pDoc->m_bSyncUpdate = 1;
    EXPECT_FALSE(frame->OnUpdateSelectModel());
    frame->m_pDoc->m_bSyncUpdate = 0;
}

TEST_F(FrameCommandsTest, AProjectLineSelectsItsProgramAndLine)
{
    NewProject(0);
    AppendProgram("second", 2);
    Unit(0).m_lines.resize(10);
    Unit(1).m_lines.resize(5);
    frame->SelectProgram(0);
    // Selecting a program may itself ask the editor for a line, so the record is cleared just
    // before the call under test.
    selectedLines.clear();
    frame->OnGoToGlobalLine(12);
    EXPECT_EQ(frame->m_nCurProgram, 1);
    // The frame and the document each hold the current program's index, and the two have to agree.
    EXPECT_EQ(frame->m_pDoc->m_nCurProgram, 1);
    EXPECT_EQ(selectedLines, (std::vector<int32_t>{2}));
    frame->SelectProgram(0);
    selectedLines.clear();
    frame->OnGoToGlobalLine(15);
    EXPECT_EQ(frame->m_nCurProgram, 0);
    EXPECT_TRUE(selectedLines.empty());
}

TEST_F(FrameCommandsTest, AMissingHelpFileIsSaid)
{
    // Points the frame at the test's own folder, which holds no help files. The slash is needed
    // because file names are put straight behind the directory.
    frame->m_strProgramDir = folder.string() + "/";
    frame->RunCommand(32754);
    frame->RunCommand(33008);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62717), Text(62885)}));
}

TEST_F(FrameCommandsTest, TheHexDisplayFollowsMonitoringAndItsCheck)
{
    NewProject(1);
    EXPECT_FALSE(frame->OnUpdateHexDisplay());
    frame->m_bSimulating = 1;
    frame->RunCommand(32969);
    // The command changes the flag, and the check mark follows in the command update, so that has
    // to run before the action is read.
    frame->UpdateCommandUi();
    EXPECT_EQ(frame->m_bHexDisplay, 1);
    EXPECT_TRUE(frame->GetAction(32969)->isChecked());
    frame->m_bSimulating = 0;
    frame->m_bHexDisplay = 0;
}

} // namespace
