/*
 * Starts the whole application inside the test process and checks what the user finds: a project
 * named at the start or dropped on the frame, link settings, error texts, status panes and bars.
 * The fixture supplies a running instance, its frame and scripted answers. Tests that need a fresh
 * start call ExitInstance, then InitInstance, and fetch the frame again before using it. The last
 * test needs no frame and cuts a picture in memory.
 */
#include "FrameFixture.h"

#include "app/LinkSettings.h"
#include "app/ui/CJTreeCtrl.h"
#include "app/ui/CoolBar.h"
#include "app/ui/TrueColorToolBar.h"
#include "platform/Paths.h"

#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>

#include <QLabel>
#include <QStatusBar>
#include <fstream>

namespace {

using FullStartTest = FrameTest;

// Makes a project of three programs at path with a running Vantor, and
// ends that Vantor.
void MakeProjectFile(FrameTest& test, CMainFrame*& frame, ScriptedPrompts& script, const std::string& path) {
    // Each answer is queued before the command that asks for it, because the command takes it from
    // the script while it runs.
    script.newProjects.push_back(NewProjectChoice{1, "ZB05-40MT"});
    frame->OnFileNew();
    frame->GetProjectTree().SelectItem(frame->GetProjectTree().FindItemByData(kTreePrograms));
    for (const char* name : {"Conveyor", "\xB1\xC3\xC6\xD6"}) {  // the second is GBK for a Chinese name
        script.newPrograms.push_back(NewProgramChoice{name, 2});
        // Selected again in each round, so that the insert starts from the programs node whatever
        // the last insert left selected.
        frame->GetProjectTree().SelectItem(frame->GetProjectTree().FindItemByData(kTreePrograms));
        frame->OnInsertProgram();
    }
    script.savePaths.push_back(path);
    frame->OnFileSaveAs();
    (void)test;
    // The caller's frame is not renewed here: after this it has to call InitInstance and
    // GetMainFrame before it uses frame again.
    App().ExitInstance();
}

TEST_F(FullStartTest, AProjectOnTheCommandLineOpensAndShowsItsPrograms) {
    const std::string path = PathOf("line.rnx");
    MakeProjectFile(*this, frame, script, path);

    ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR, {QString::fromStdString(path)}));
    frame = App().GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(script.messages.empty());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    ASSERT_NE(frame->m_pDoc, nullptr);
    EXPECT_EQ(frame->m_strProjectPath, path);
    EXPECT_EQ(ProgramItems(), (std::vector<std::string>{"主程序:2", "Conveyor:3", "泵浦:4"}));
    EXPECT_EQ(frame->GetStatusText(0), "line.rnx");
    EXPECT_EQ(frame->GetStatusText(1), "ZB05-40MT");
    // The program inserted last was current when the project was saved.
    EXPECT_EQ(frame->m_nCurProgram, 2);
    // The index above counts from zero: main program 0, Conveyor 1, 泵浦 2.
    EXPECT_EQ(frame->m_nEditorKind, kEditorIl);
    EXPECT_EQ(CMainFrame::ShownTitle(*frame), "Vantor - [line.rnx]");
    EXPECT_TRUE(frame->GetProjectBar()->isVisible());
    EXPECT_EQ(frame->GetProjectBar()->windowTitle(), "工程窗口");
    EXPECT_EQ(frame->GetProjectBar()->GetTabs()->tabText(0), "工程");
    // isVisibleTo leaves the frame's own visibility out, so false means that the bar itself is
    // hidden.
    EXPECT_FALSE(frame->GetLadderToolBar()->isVisibleTo(frame));
    EXPECT_FALSE(frame->GetSfcToolBar()->isVisibleTo(frame));

    // The frame as the user sees it, for a look at its Chinese texts.
    frame->GetProjectTree().Expand(frame->GetProjectTree().FindItemByData(6200), true);
    QApplication::processEvents();
    const QString shot = QStringLiteral(VANTOR_BIN_DIR) + QStringLiteral("/../main-frame.png");
    EXPECT_TRUE(frame->grab().save(shot));

}

TEST_F(FullStartTest, AFileDroppedOnTheFrameOpens) {
    const std::string path = PathOf("dropped.rnx");
    MakeProjectFile(*this, frame, script, path);
    // Started without a path, so only the drop can be what opens the project.
    ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR));
    frame = App().GetMainFrame();
    EXPECT_EQ(frame->m_pDoc, nullptr);

    // Both events hold just a pointer to this data, so it has to outlive them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &drop);
    QApplication::processEvents();
    ASSERT_NE(frame->m_pDoc, nullptr);
    EXPECT_EQ(frame->m_strProjectPath, path);
}

TEST_F(FullStartTest, LinkSettingsAreReadAtStartAndWrittenAtTheEnd) {
    // Ended first because ExitInstance writes the settings file; later it would overwrite the
    // bytes prepared below.
    App().ExitInstance();
    const std::string file = platform::UserFolder() + kLinkSettingsFileName;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Two little-endian 32-bit values, 4 and 3. The three fields the file lacks are expected
        // as 1, 2 and 1.
        const char bytes[8] = {4, 0, 0, 0, 3, 0, 0, 0};
        out.write(bytes, sizeof bytes);
    }
    ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR));
    frame = App().GetMainFrame();
    EXPECT_EQ(g_linkSettings, (LinkSettings{4, 3, 1, 2, 1}));
    g_linkSettings.nParity = 0;
    App().ExitInstance();
    EXPECT_EQ(ReadLinkSettings(file), (LinkSettings{4, 3, 1, 0, 1}));
    EXPECT_EQ(std::filesystem::file_size(file), LinkSettings::kFileSize);
    g_linkSettings = LinkSettings{};
    ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR));
}

TEST_F(FullStartTest, ErrorTextsComeFromTheProgramFolder) {
    EXPECT_FALSE(frame->m_errorTexts.empty());
    // The text comes back as GBK bytes, not converted; an unknown number gives an empty text.
    EXPECT_EQ(frame->FindErrorText(6101), "\xB3\xCC\xD0\xF2\xB4\xE6\xB4\xA2\xC6\xF7\xB3\xF6\xB4\xED");
    EXPECT_EQ(frame->FindErrorText(1), "");
}

TEST_F(FullStartTest, StatusPanesShareTheWidthInNinths) {
    // The frame starts maximized, and the size set next is meant for a normal window.
    frame->showNormal();
    frame->resize(900, 600);
    QApplication::processEvents();
    std::vector<int> widths;
    for (QLabel* pane : frame->statusBar()->findChildren<QLabel*>()) {
        widths.push_back(pane->width());
    }
    ASSERT_EQ(widths.size(), 7u);
    // Pane 1 is the unit: 2 + 1 + 2 + 4 * 1 = 9 parts, so 900 pixels give about 100 each, less
    // borders and spacing.
    const int ninth = widths[1];
    EXPECT_NEAR(ninth, 100, 8);
    for (std::size_t pane : {0u, 2u}) {
        EXPECT_NEAR(widths[pane], 2 * ninth, 3) << pane;
    }
    for (std::size_t pane : {3u, 4u, 5u, 6u}) {
        EXPECT_NEAR(widths[pane], ninth, 2) << pane;
    }
}

TEST_F(FullStartTest, BarCommandsToggleTheBars) {
    for (int command : {32884, 32885, 32886, 32736}) {
        QAction* action = frame->GetAction(command);
        ASSERT_TRUE(action->isCheckable()) << command;
        const bool shown = action->isChecked();
        // Run twice, so that both directions are tested and the bar ends as it was found.
        frame->RunCommand(command);
        EXPECT_EQ(action->isChecked(), !shown) << command;
        frame->RunCommand(command);
        EXPECT_EQ(action->isChecked(), shown) << command;
    }
    // Without a project the project commands are off.
    EXPECT_FALSE(frame->GetAction(32776)->isEnabled());
    EXPECT_FALSE(frame->GetAction(32771)->isEnabled());
    EXPECT_TRUE(frame->GetAction(32822)->isEnabled());
}

TEST(ToolBarImages, StripsAreCutWithTheFirstPixelTransparent) {
    QImage strip(50, 4, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    strip.setPixel(3, 1, qRgb(10, 20, 30));
    // Column 23 is column 3 of the second image, 23 - 20, and has the colour of the first pixel,
    // so it must turn transparent there.
    strip.setPixel(23, 2, qRgb(255, 0, 255));
    const std::vector<QImage> images = CTrueColorToolBar::CutImages(strip, 20);
    ASSERT_EQ(images.size(), 2u);  // the last 10 pixels make no image
    EXPECT_EQ(images[0].width(), 20);
    EXPECT_EQ(qAlpha(images[0].pixel(0, 0)), 0);
    EXPECT_EQ(images[0].pixel(3, 1), qRgb(10, 20, 30));
    EXPECT_EQ(qAlpha(images[1].pixel(3, 2)), 0);
    // An image wider than the strip, or a null strip, gives an empty list.
    EXPECT_TRUE(CTrueColorToolBar::CutImages(strip, 60).empty());
    EXPECT_TRUE(CTrueColorToolBar::CutImages(QImage(), 20).empty());
}

} // namespace
