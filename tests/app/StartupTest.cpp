/*
 * Starts and ends the application through InitInstance and ExitInstance and checks what each
 * leaves behind. One application object serves all the tests, so the main frame, the pointer
 * behind GetMainFrameState and the parser's message reporter are state that every test shares. A
 * start creates them, and an exit or a failed start must leave no frame behind. TearDown ends the
 * instance after each test, so that the next one begins from the stopped state.
 */
#include "ScriptedPrompts.h"

#include "app/MainFrameState.h"
#include "app/ui/MainFrame.h"
#include "app/ui/QY700App.h"
#include "program/BooleanParser.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The cast is unchecked: the test program must have created a CQY700App as its application object
// before a test runs.
CQY700App& App() { return *static_cast<CQY700App*>(QCoreApplication::instance()); }

bool AnyWindowVisible() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            return true;
        }
    }
    return false;
}

class StartupTest : public testing::Test {
protected:
    // Also runs after tests that have already exited or never started, so ExitInstance has to bear
    // a repeated call. The prompts are detached while script still exists, as members are
    // destroyed after TearDown.
    void TearDown() override {
        App().ExitInstance();
        App().SetPrompts(nullptr);
        QApplication::processEvents();
    }

    ScriptedPrompts script;
};

TEST_F(StartupTest, ShowsTheMaximizedMdiFrame) {
    ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR));
    CMainFrame* frame = App().GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetMainFrameState(), frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Vantor"));
    ASSERT_NE(frame->GetMdiArea(), nullptr);
    EXPECT_EQ(frame->centralWidget(), frame->GetMdiArea());
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());

    QStringList titles;
    for (QAction* action : frame->menuBar()->actions()) {
        titles << action->text();
    }
    EXPECT_EQ(titles, (QStringList{"文件(&F)", "视图(&V)", "帮助(&H)"}));

    const QStringList panes{"文件名:", "机型:", "连接状态:", "停止", "PLC版本:", "PLC状态:", "改写"};
    // The position in the list is the pane number, so the list needs at least kStatusPaneCount
    // entries.
    for (int pane = 0; pane < CMainFrame::kStatusPaneCount; ++pane) {
        EXPECT_EQ(frame->GetStatusText(pane), panes[pane]) << pane;
    }
}

TEST_F(StartupTest, EndsWhenTheResourceLibraryIsMissing) {
    // The directory exists but the test puts no library in it, so the start fails on the missing
    // file and not on a bad path.
    const std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / "vantor-no-lingvar";
    std::filesystem::create_directories(empty);
    testing::internal::CaptureStderr();
    const bool started = App().InitInstance(empty.string() + "/");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    EXPECT_EQ(App().GetMainFrame(), nullptr);
    EXPECT_EQ(GetMainFrameState(), nullptr);
    EXPECT_FALSE(AnyWindowVisible());
    EXPECT_NE(message.find("liblingvar.so"), std::string::npos) << message;
}

TEST_F(StartupTest, ExitTakesTheFrameDown) {
    ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR));
    App().ExitInstance();
    EXPECT_EQ(App().GetMainFrame(), nullptr);
    EXPECT_EQ(GetMainFrameState(), nullptr);
    EXPECT_FALSE(AnyWindowVisible());
    // Start-up works again after an exit.
    ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR));
    EXPECT_NE(App().GetMainFrame(), nullptr);
}

TEST_F(StartupTest, StatementServicesReportThroughThePromptsUntilExit) {
    // Set before the start, so messages during start-up would be recorded too.
    App().SetPrompts(&script);
    ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR));
    const CBooleanParser::MessageReporter reporter = CBooleanParser::GetMessageReporter();
    ASSERT_NE(reporter, nullptr);
    reporter(kMsgCannotReadKorrib);
    EXPECT_EQ(script.messages, std::vector<std::string>{"无法读Korrib.dll!"});

    App().ExitInstance();
    EXPECT_EQ(CBooleanParser::GetMessageReporter(), nullptr);
}

} // namespace
