/*
 * Runs the frame's new, open, save, close and recent-project commands and checks what each leaves
 * behind in the document, the tree, the titles, the status bar and the recent list. The script
 * takes the place of the dialogs: a test queues answers, paths or passwords before it runs a
 * command, and afterwards reads the questions, messages and filters the command showed. Answers
 * must therefore be queued in the order in which the command asks for them. Several tests write
 * damaged or altered files themselves, to show that a failed open leaves the open project as it
 * was.
 */
#include "FrameFixture.h"

#include "ladder/ui/LadderView.h"

#include "app/ui/CJTreeCtrl.h"
#include "app/ui/EditorFrame.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>

#include "link/ModbusCrc.h"
#include "platform/Paths.h"

#include <fstream>

namespace {

// Gives the titles in menu bar order with their & marks, so a comparison also covers the order and
// the access keys.
QStringList MenuTitles(CMainFrame* frame) {
    QStringList titles;
    for (QAction* action : frame->menuBar()->actions()) {
        titles << action->text();
    }
    return titles;
}

// The state the frame must return to whenever no project is open, whichever way it got there. Both
// indexes are -1 because 0 is a real program.
void ExpectNoProject(CMainFrame* frame) {
    EXPECT_EQ(frame->m_pDoc, nullptr);
    EXPECT_EQ(frame->m_nCurProgram, -1);
    EXPECT_EQ(frame->m_nEditorKind, -1);
    EXPECT_TRUE(frame->m_strProjectPath.empty());
    EXPECT_EQ(frame->GetProjectTree().GetRootItem(), nullptr);
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(MenuTitles(frame), (QStringList{"文件(&F)", "视图(&V)", "帮助(&H)"}));
}

using FileCommandsTest = FrameTest;

TEST_F(FileCommandsTest, NewMakesAProjectOfTheChosenModelAndKind) {
    // The first argument chooses the kind of the first program: 1 gives a ladder, 0 an instruction
    // list. The blanks around the model name are there to be trimmed, as ModelName below shows.
    NewProject(1, "  ZB05-30MR ");
    EXPECT_EQ(frame->m_nModelCode, 64);
    EXPECT_EQ(frame->m_bJQXModel, 0);
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
    EXPECT_EQ(frame->m_nCurProgram, 0);
    EXPECT_EQ(frame->m_bModified, 0);
    ASSERT_EQ(frame->m_pDoc->m_programs.size(), 1u);
    EXPECT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramLadder);
    EXPECT_EQ(frame->m_pDoc->ModelName(), "ZB05-30MR");
    EXPECT_FALSE(frame->m_pDoc->m_strDateStamp.empty());
    // Each entry is the program's name and a number that counts up in tree order. The first
    // program has 2, so a second would have 3.
    EXPECT_EQ(ProgramItems(), (std::vector<std::string>{"主程序:2"}));
    EXPECT_EQ(frame->GetProjectTree().GetSelectedItem(), ItemOf(kTreeFirstProgram));

    // The ladder window shows the new program.
    CEditorFrame* editor = frame->GetEditorFrame(kEditorLadder);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(CMainFrame::ShownTitle(*editor), "创建Ladder");
    auto* view = qobject_cast<CLadderView*>(editor->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetProgram(), frame->m_pDoc->GetCurrentLadderProgram());
    EXPECT_EQ(frame->GetStatusText(0), "创建Ladder");
    EXPECT_EQ(frame->GetStatusText(1), "ZB05-30MR");
    // With the ladder window open the menu bar has eight menus, against the three that
    // ExpectNoProject finds.
    EXPECT_EQ(MenuTitles(frame).size(), 8);
}

TEST_F(FileCommandsTest, NewForAJqxModelSwitchesTheLine) {
    NewProject(0, "ZB05JQX-20MR");
    EXPECT_EQ(frame->m_nModelCode, 65);
    EXPECT_EQ(frame->m_bJQXModel, 1);
    EXPECT_EQ(frame->m_pDoc->m_programs[0].nType, kProgramIl);
    EXPECT_EQ(CMainFrame::ShownTitle(*frame->GetEditorFrame(kEditorIl)), "创建IL");
    // A second project of an ordinary model shows that the flag is taken back and does not stay
    // from the first.
    NewProject(0, "ZB05-20MR");
    EXPECT_EQ(frame->m_bJQXModel, 0);
}

TEST_F(FileCommandsTest, NewThenCancelLeavesNoProject) {
    NewProject();
    frame->SetModified();
    // No gives up the edits and lets the old project close. The empty choice then stands for a
    // cancelled model dialog, so neither the old project nor a new one is left.
    script.answers.push_back(PromptAnswer::No);
    script.newProjects.push_back(std::nullopt);
    frame->OnFileNew();
    EXPECT_EQ(script.questions, (std::vector<std::string>{"文件已修改，是否保存？"}));
    EXPECT_EQ(frame->m_bModified, 0);
    ExpectNoProject(frame);

    // A model the table does not hold makes no project either.
    script.newProjects.push_back(NewProjectChoice{0, "ZB99-10MR"});
    frame->OnFileNew();
    ExpectNoProject(frame);
}

TEST_F(FileCommandsTest, CancelOfTheSaveQuestionKeepsTheProject) {
    NewProject();
    frame->SetModified();
    CQY700Doc* doc = frame->m_pDoc;
    // One Cancel is queued for each command, first for the new project and then for closing the
    // frame. OnClose answers false, which keeps the window open.
    script.answers.push_back(PromptAnswer::Cancel);
    frame->OnFileNew();
    EXPECT_EQ(frame->m_pDoc, doc);
    EXPECT_EQ(frame->m_bModified, 1);
    script.answers.push_back(PromptAnswer::Cancel);
    EXPECT_FALSE(frame->OnClose());
    EXPECT_EQ(frame->m_pDoc, doc);
}

TEST_F(FileCommandsTest, CommandsRefuseWhileMonitoring) {
    NewProject();
    CQY700Doc* doc = frame->m_pDoc;
    frame->SetMonitoring(true);
    frame->OnFileNew();
    frame->OnFileOpen();
    frame->OnFileClose();
    // The result is 1 although nothing is opened. A file that fails to load gives 0, and the
    // recent list drops an entry that does not load, so a refusal must not look like a failure.
    EXPECT_EQ(frame->OpenProject(PathOf("any.rnx")), 1);
    EXPECT_FALSE(frame->OnClose());
    // Five commands were tried, so exactly five equal messages are expected. One that passed the
    // check, or that reported twice, would change the count.
    EXPECT_EQ(script.messages, std::vector<std::string>(5, "PLC处于监控中,请先停止监控!"));
    EXPECT_EQ(frame->m_pDoc, doc);
    frame->SetMonitoring(false);
}

TEST_F(FileCommandsTest, SaveNamesANewProjectAndTitlesItsWindow) {
    NewProject();
    frame->SetModified();
    // An empty path stands for a cancelled save dialog. The save then returns 0 and the project
    // stays modified, so its edits are still asked about later.
    script.savePaths.push_back(std::nullopt);
    EXPECT_EQ(frame->SaveProject(), 0);
    EXPECT_EQ(frame->m_bModified, 1);

    const std::string path = PathOf("first.rnx");
    script.savePaths.push_back(path);
    EXPECT_EQ(frame->OnFileSave(), 1);
    EXPECT_EQ(script.filters.back(), "工程文件(*.rnx)|*.rnx|所有文件 (*.*)|*.*||");
    EXPECT_EQ(frame->m_bModified, 0);
    EXPECT_EQ(frame->m_strProjectPath, path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(CMainFrame::ShownTitle(*frame->GetEditorFrame(kEditorIl)), "first.rnx");
    EXPECT_EQ(frame->GetStatusText(0), "first.rnx");
    EXPECT_EQ(App().GetRecentProjects()->Get(0), path);
    // A saved project saves to its path without asking.
    frame->SetModified();
    // No path is queued for this save, since the project has one by now.
    EXPECT_EQ(frame->SaveProject(), 1);
}

TEST_F(FileCommandsTest, SaveAsThatFailsKeepsTheOldPathAndTitle) {
    NewProject();
    const std::string path = PathOf("kept.rnx");
    SaveAs(path);
    ASSERT_EQ(frame->m_strProjectPath, path);
    frame->SetModified();

    // The folder does not exist, so the file can't be created. Path, title and recent list may
    // change only after a successful write.
    SaveAs(PathOf("no-such-folder/lost.rnx"));
    EXPECT_EQ(script.messages, (std::vector<std::string>{"无法保存文件!"}));
    EXPECT_EQ(frame->m_strProjectPath, path);
    EXPECT_EQ(frame->m_bModified, 1);
    // The star of a modified project is put on the title by the command update, so that has to run
    // first. The status bar shows the name without a star.
    frame->UpdateCommandUi();
    EXPECT_EQ(CMainFrame::ShownTitle(*frame->GetEditorFrame(kEditorIl)), "kept.rnx*");
    EXPECT_EQ(frame->GetStatusText(0), "kept.rnx");
    EXPECT_EQ(App().GetRecentProjects()->Paths(), (std::vector<std::string>{path}));
}

TEST_F(FileCommandsTest, OpenOfADamagedFileKeepsTheOpenProject) {
    NewProject();
    const std::string good = PathOf("good.rnx");
    SaveAs(good);
    CQY700Doc* doc = frame->m_pDoc;

    const std::string damaged = PathOf("damaged.rnx");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything opens it.
    std::ofstream(damaged, std::ios::binary) << "not a project file at all";
    script.openPaths.push_back(damaged);
    frame->OnFileOpenMenu();
    EXPECT_EQ(script.filters.back(), "工程文件(*.rnx)|*.rnx||");
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0], "无法打开文件!\n这不是工程文件。");
    EXPECT_EQ(frame->m_pDoc, doc);
    EXPECT_EQ(frame->m_strProjectPath, good);
    EXPECT_EQ(ProgramItems(), (std::vector<std::string>{"主程序:2"}));
    EXPECT_NE(frame->GetEditorFrame(kEditorIl), nullptr);

    // By path, as from the command line or the recent list.
    EXPECT_EQ(frame->OpenProject(damaged), 0);
    EXPECT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(frame->m_pDoc, doc);
    EXPECT_EQ(frame->OpenProject(PathOf("missing.rnx")), 0);
    EXPECT_EQ(frame->m_pDoc, doc);
}

TEST_F(FileCommandsTest, AnOpenByPathThatFailsKeepsTheProjectModified) {
    NewProject();
    CQY700Doc* doc = frame->m_pDoc;
    const std::string damaged = PathOf("damaged.rnx");
    std::ofstream(damaged, std::ios::binary) << "not a project file at all";
    // Two ways to fail: a file that is no project, and an empty path.
    for (const std::string& path : {damaged, std::string()}) {
        frame->SetModified();
        // No would normally let the edits go with the project. Here the open fails and the project
        // stays, so the modified flag has to survive the answer.
        script.answers.push_back(PromptAnswer::No);
        frame->OpenProject(path);
        EXPECT_EQ(frame->m_pDoc, doc) << path;
        // Its edits are still on screen and still to be saved.
        EXPECT_EQ(frame->m_bModified, 1) << path;
    }
}

TEST_F(FileCommandsTest, AProjectWithPasswordsOfAnotherScramblingOpensWithoutThemAndModified) {
    NewProject();
    const std::string path = PathOf("foreign.rnx");
    SaveAs(path);
    frame->OnFileClose();
    // The project record of a one-program file: before its program's record,
    // the empty alias block and the empty value-table list.
    std::vector<char> bytes;
    {
        // The inner block closes this stream before the same path is written again further down.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Counted back from the end: 4 and 1 bytes for the two empty lists, then 50 for each of the
    // two records, 105 in all. In a file of 1105 bytes the project record would start at 1000.
    const std::size_t record = bytes.size() - 4 - 1 - 50 - 50;
    for (std::size_t i = 0; i < 48; ++i) {
        // Any fixed pattern will do that does not read back as valid passwords. The cast keeps the
        // low byte: i = 1 gives 68, and i = 5 gives 312, stored as 56.
        bytes[record + i] = static_cast<char>(0x3D * i + 7);
    }
    // The checksum is made anew over the 48 changed bytes, so the record counts as intact and the
    // open gets as far as the passwords. It is stored low byte first: 0x1234 would be written as
    // 34 12.
    const uint16_t crc = ComputeModbusCrc16(reinterpret_cast<const uint8_t*>(&bytes[record]), 48);
    bytes[record + 48] = static_cast<char>(crc & 0xFF);
    bytes[record + 49] = static_cast<char>(crc >> 8);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    script.messages.clear();
    EXPECT_EQ(frame->OpenProject(path), 1);
    ASSERT_NE(frame->m_pDoc, nullptr);
    EXPECT_EQ(script.messages, (std::vector<std::string>{"文件中的密码无法读取,已被删除。"}));
    // The project in memory no longer matches its file once the passwords are removed, so it has
    // to be offered for saving.
    EXPECT_EQ(frame->m_bModified, 1);
    EXPECT_EQ(frame->m_nProjectPasswordState, 0);
    EXPECT_EQ(frame->m_strProjectPassword, kUnsetProgramPassword);
}

TEST_F(FileCommandsTest, AProjectSavedClosedAndOpenedAgainKeepsItsPrograms) {
    NewProject(1);
    AppendProgram("Pump", 2);
    // The name is handed over in GBK, while the lists below are compared as UTF-8. This also takes
    // a name outside ASCII through saving and loading.
    AppendProgram(platform::Utf8ToGbk("阀门"), 1);
    SelectItem(kTreeFirstProgram + 1);
    script.programNames.push_back(std::string("Fan"));
    frame->OnRenameProgram();
    EXPECT_EQ(ProgramNames(), (std::vector<std::string>{"主程序", "Fan", "阀门"}));
    const std::string path = PathOf("three.rnx");
    SaveAs(path);

    frame->OnFileClose();
    ExpectNoProject(frame);

    EXPECT_EQ(frame->OpenProject(path), 1);
    EXPECT_EQ(ProgramItems(), (std::vector<std::string>{"主程序:2", "Fan:3", "阀门:4"}));
    EXPECT_EQ(frame->m_strProjectPath, path);
    EXPECT_EQ(frame->m_bModified, 0);
    EXPECT_EQ(frame->GetStatusText(1), "ZB05-20MR");
    // The window is looked up by the frame's own editor kind, as the three programs are not all of
    // one kind.
    EXPECT_EQ(CMainFrame::ShownTitle(*frame->GetEditorFrame(frame->m_nEditorKind)), "three.rnx");
    EXPECT_EQ(App().GetRecentProjects()->Get(0), path);
}

TEST_F(FileCommandsTest, CloseAsksForAModifiedProject) {
    NewProject();
    frame->SetModified();
    const std::string path = PathOf("closed.rnx");
    // The project has no path yet, so Yes leads on to the save dialog and a path must be queued as
    // well.
    script.answers.push_back(PromptAnswer::Yes);
    script.savePaths.push_back(path);
    frame->OnFileClose();
    EXPECT_TRUE(std::filesystem::exists(path));
    ExpectNoProject(frame);
    frame->OnFileClose(); // nothing open: nothing happens
}

TEST_F(FileCommandsTest, RecentProjectsThatOpenStayInTheList) {
    NewProject();
    const std::string unknownModel = PathOf("unknown-model.rnx");
    frame->m_nModelCode = 12345;
    SaveAs(unknownModel);
    const std::string lost = PathOf("lost.rnx");
    // Four bytes end inside the file header, so the load stops at byte 4, as the message checked
    // at the end says.
    std::ofstream(lost, std::ios::binary) << "ZUVO";
    CRecentFileList& recent = *App().GetRecentProjects();
    recent.Add(lost);
    ASSERT_EQ(recent.Paths(), (std::vector<std::string>{lost, unknownModel}));

    // A project whose model the table lacks opens all the same, and stays.
    App().OnRecentProject(CRecentFileList::kFirstCommand + 1);
    EXPECT_EQ(frame->m_strProjectPath, unknownModel);
    EXPECT_EQ(recent.Paths(), (std::vector<std::string>{unknownModel, lost}));

    // While monitoring nothing opens and the entry stays.
    frame->SetMonitoring(true);
    App().OnRecentProject(CRecentFileList::kFirstCommand + 1);
    EXPECT_EQ(script.messages.back(), "PLC处于监控中,请先停止监控!");
    EXPECT_EQ(recent.GetSize(), 2u);
    frame->SetMonitoring(false);

    // One that does not load leaves the list.
    App().OnRecentProject(CRecentFileList::kFirstCommand + 1);
    EXPECT_EQ(script.messages.back(), "无法打开文件!\n文件在第 4 字节处提前结束(文件头)。");
    EXPECT_EQ(recent.Paths(), (std::vector<std::string>{unknownModel}));
    EXPECT_EQ(frame->RecentMenuEntries(), QStringList{QString::fromStdString(unknownModel)});
}

TEST_F(FileCommandsTest, AutosaveCopiesAreNotListedWhenOpenedWithTheDialog) {
    NewProject();
    const std::string saveFolder = platform::UserFolder() + "save";
    std::filesystem::create_directories(saveFolder);
    const std::string copy = saveFolder + "/save4242.rnx";
    SaveAs(copy);
    // SaveAs has just listed the copy. The list is emptied so that an entry found after the open
    // could have come from the open alone. Removing index 0 moves the rest up until none is left.
    while (App().GetRecentProjects()->GetSize() > 0) {
        App().GetRecentProjects()->Remove(0);
    }
    script.openPaths.push_back(copy);
    frame->OnFileOpen();
    // Untitled and modified: the file is an instance's copy, which its close deletes.
    EXPECT_EQ(frame->m_strProjectPath, "");
    EXPECT_EQ(frame->m_bModified, 1);
    EXPECT_EQ(App().GetRecentProjects()->GetSize(), 0u);
    // The open above left the project modified, so the next one asks first. Opened by its path and
    // not through the dialog, the same copy is listed.
    script.answers.push_back(PromptAnswer::No);
    EXPECT_EQ(frame->OpenProject(copy), 1);
    EXPECT_EQ(App().GetRecentProjects()->Get(0), copy);
    std::filesystem::remove_all(saveFolder);
}

TEST_F(FileCommandsTest, ALockedProjectOpensReadOnlyWithoutItsPassword) {
    NewProject();
    frame->m_nProjectPasswordState = 1;
    frame->m_strProjectPassword = "1234ABCD";
    const std::string path = PathOf("locked.rnx");
    SaveAs(path);
    frame->OnFileClose();

    // A wrong password does not stop the open. The project is shown with editing off, the failure
    // is counted and the state stays 1, locked.
    script.passwords.push_back(std::string("00000000"));
    EXPECT_EQ(frame->OpenProject(path), 1);
    EXPECT_EQ(frame->m_bEditEnabled, 0);
    EXPECT_EQ(frame->m_nPasswordFailures, 1);
    EXPECT_EQ(frame->m_nProjectPasswordState, 1);

    script.passwords.push_back(std::string("1234ABCD"));
    EXPECT_EQ(frame->OpenProject(path), 1);
    EXPECT_EQ(frame->m_bEditEnabled, 1);
    // State 2 means that there is a password and it has been entered, while 0 means that there is
    // none.
    EXPECT_EQ(frame->m_nProjectPasswordState, 2);
}

} // namespace
