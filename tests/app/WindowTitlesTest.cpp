// What the frame's windows show of themselves: the program's icon, titles
// that name the project and mark it modified, message boxes whose titles
// fit, and the window menu that lists the editor windows.

#include "FrameFixture.h"
#include "ModalAnswers.h"
#include "WindowShots.h"

#include "app/ui/EditorFrame.h"
#include "app/ui/WindowPrompts.h"

#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// The tests drive a running main frame through the fixture's helpers and read back what its
// windows show. Titles are read with CMainFrame::ShownTitle after the project is created,
// modified, saved or closed. Message boxes are met by a handler queued before the call that opens
// them, since that call returns only once its box is closed. Menu entries are gathered by hand,
// without a popup on the screen.
class WindowTitlesTest : public FrameTest {
protected:
    QMenu* TopMenu(const QString& title) const {
        // The text must match exactly, mnemonic mark included, so "窗口(&W)" finds the menu and "窗口"
        // would not. A missing title gives null, which the last test uses to show that the menu is
        // gone.
        for (QAction* action : frame->menuBar()->actions()) {
            if (action->text() == title) {
                return action->menu();
            }
        }
        return nullptr;
    }
    // The window menu as it opens.
    QStringList OpenWindowMenu(QMenu* menu) const {
        // The menu is never popped up here, so the signal is sent by hand to let whatever fills
        // the list on opening run first.
        emit menu->aboutToShow();
        QStringList entries;
        for (QAction* action : menu->actions()) {
            // The tick goes into the text, so one list comparison checks number, order and active
            // window together.
            entries << action->text() + (action->isChecked() ? QStringLiteral(" (ticked)") : QString());
        }
        return entries;
    }
};

TEST_F(WindowTitlesTest, TheFrameAndItsDialogsShowTheProgramsIcon) {
    const QImage shipped(QString::fromStdString(std::string(VANTOR_BIN_DIR) + "/vantor.png"));
    ASSERT_FALSE(shipped.isNull());
    EXPECT_EQ(shipped.size(), QSize(256, 256));
    for (const QIcon& icon : {QApplication::windowIcon(), frame->windowIcon(), QDialog(frame).windowIcon()}) {
        ASSERT_FALSE(icon.isNull());
        // One pixel format on both sides makes the comparison turn on the picture and not on how
        // each image is stored.
        EXPECT_EQ(icon.pixmap(256).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  shipped.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

TEST_F(WindowTitlesTest, TitlesNameTheProjectAndMarkItModified) {
    NewProject(1);
    CEditorFrame* editor = frame->GetEditorFrame(kEditorLadder);
    ASSERT_NE(editor, nullptr);
    // Untitled: the editor kind's default title.
    EXPECT_EQ(CMainFrame::ShownTitle(*editor), "创建Ladder");
    EXPECT_EQ(CMainFrame::ShownTitle(*frame), "Vantor - [创建Ladder]");

    frame->SetModified();
    frame->UpdateCommandUi();
    EXPECT_EQ(CMainFrame::ShownTitle(*frame->GetEditorFrame(kEditorLadder)), "创建Ladder*");
    EXPECT_EQ(CMainFrame::ShownTitle(*frame), "Vantor - [创建Ladder*]");
    SaveAs(PathOf("泵站.rnx"));
    EXPECT_EQ(CMainFrame::ShownTitle(*frame->GetEditorFrame(kEditorLadder)), "泵站.rnx");
    EXPECT_EQ(CMainFrame::ShownTitle(*frame), "Vantor - [泵站.rnx]");
    frame->SetModified();
    frame->UpdateCommandUi();
    EXPECT_EQ(CMainFrame::ShownTitle(*frame), "Vantor - [泵站.rnx*]");
    // The mark goes with the project.
    script.answers.push_back(PromptAnswer::No);
    // The project is modified here, so the No is queued before the close asks about saving.
    frame->OnFileClose();
    frame->UpdateCommandUi();
    EXPECT_EQ(CMainFrame::ShownTitle(*frame), "Vantor");
}

TEST_F(WindowTitlesTest, MessageBoxesAreWideEnoughForTheirTitles) {
    CWindowPrompts prompts(frame, frame);
    ModalAnswers modals;
    struct Box {
        std::string text;
        std::string caption;
    };
    const Box boxes[] = {
        {"写成功", ""},
        {"超时!", "上一次程序未正常结束,是否打开系统自动存储程序"},
        {"文件已修改，是否保存？", "保存文件"},
    };
    for (const Box& box : boxes) {
        modals.Expect([&box](QWidget* modal) {
            auto* message = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(message, nullptr);
            // Measured by the title the box really shows, not by box.caption, which is empty in
            // the first case.
            EXPECT_GE(message->width(), CQY700App::TitleBarWidth(message->windowTitle())) << box.caption;
            // The upper bound keeps a box that is simply huge from passing.
            EXPECT_LE(message->width(), CQY700App::TitleBarWidth(message->windowTitle()) + 400) << box.caption;
            if (box.text == "超时!") {
                message->grab().save(QString::fromStdString(ShotPath("message-box-long-title.png")));
            }
            // Without this the box stays open and ShowMessage below does not return.
            message->accept();
        });
        prompts.ShowMessage(platform::Utf8ToGbk(box.text), platform::Utf8ToGbk(box.caption));
        ASSERT_TRUE(modals.Done());
    }
}

TEST_F(WindowTitlesTest, TheWindowMenuListsTheEditorWindowsAndBringsOneUp) {
    QMenu* windows = nullptr;
    NewProject(1);
    windows = TopMenu(QStringLiteral("窗口(&W)"));
    ASSERT_NE(windows, nullptr);
    SaveAs(PathOf("泵站.rnx"));
    EXPECT_EQ(OpenWindowMenu(windows), QStringList{"&1 泵站.rnx (ticked)"});

    // A minimized editor comes back, maximized and active, from its entry.
    CEditorFrame* editor = frame->GetEditorFrame(kEditorLadder);
    editor->showMinimized();
    auto* other = frame->GetMdiArea()->addSubWindow(new QWidget);
    other->setWindowTitle(QStringLiteral("其他"));
    other->show();
    frame->GetMdiArea()->setActiveSubWindow(other);
    // The order stays and only the tick moves to the active window.
    EXPECT_EQ(OpenWindowMenu(windows), (QStringList{"&1 泵站.rnx", "&2 其他 (ticked)"}));
    frame->grab().save(QString::fromStdString(ShotPath("window-menu-frame.png")));
    windows->adjustSize();
    windows->grab().save(QString::fromStdString(ShotPath("window-menu.png")));
    windows->actions().front()->trigger();
    EXPECT_EQ(frame->GetMdiArea()->activeSubWindow(), editor);
    EXPECT_TRUE(editor->isMaximized());
    // Deleting the subwindow takes it out of the area, so the next opening lists the editor alone
    // again.
    delete other;
    EXPECT_EQ(OpenWindowMenu(windows), QStringList{"&1 泵站.rnx (ticked)"});

    // Without a project the menu bar has no window menu.
    frame->OnFileClose();
    EXPECT_EQ(TopMenu(QStringLiteral("窗口(&W)")), nullptr);
}

} // namespace
