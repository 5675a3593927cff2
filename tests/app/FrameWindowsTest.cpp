// The main frame's own windows on screen: the Compile and project menus
// with their keys, and the recovery question, grabbed offscreen.

#include "FrameFixture.h"
#include "ModalAnswers.h"

#include "app/ui/WindowPrompts.h"
#include "document/DocumentTexts.h"

#include <QAbstractButton>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

namespace {

using FrameWindowsTest = FrameTest;

// The title has to match in full, with the "&" that marks the access key. The result is also null
// when the entry found opens no menu.
QMenu* MenuTitled(CMainFrame* frame, const QString& title)
{
    for (QAction* action : frame->menuBar()->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

QStringList Entries(QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions()) {
        // Separators show up as "-", so a comparison with a full list also fixes where they stand.
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return entries;
}

TEST_F(FrameWindowsTest, TheCompileAndProjectMenusAndTheirKeys)
{
    NewProject(1);
    // Saving an image does not create its folder.
    QDir().mkpath(QStringLiteral("/tmp/vantor-shots"));
    QMenu* compile = MenuTitled(frame, QStringLiteral("编译(&C)"));
    ASSERT_NE(compile, nullptr);
    EXPECT_EQ(Entries(compile), (QStringList{"编译(&P)\tF4", "全部编译(&A)", "错误检查(&C)", "检查当前程序(&K)", "检查SFC结构(&F)"}));
    // The F4 in the entry's text is only a label after a tab; the shortcut that reacts to the key
    // is checked here.
    EXPECT_EQ(frame->GetAction(32744)->shortcut(), QKeySequence(Qt::Key_F4));
    // Brings the enabled states up to date with the open project before one is read.
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->GetAction(32744)->isEnabled());
    compile->popup(QPoint(0, 0));
    // popup() returns at once, so the event loop needs a moment to lay out and paint the menu
    // before it is grabbed.
    QTest::qWait(50);
    compile->grab().save(QStringLiteral("/tmp/vantor-shots/frame-compile-menu.png"));
    compile->hide();

    QMenu* project = MenuTitled(frame, QStringLiteral("工程(&J)"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(Entries(project).first(), "机型选择(&M)");
    project->popup(QPoint(0, 0));
    QTest::qWait(50);
    project->grab().save(QStringLiteral("/tmp/vantor-shots/frame-project-menu.png"));
    project->hide();
    frame->grab().save(QStringLiteral("/tmp/vantor-shots/frame-with-menus.png"));
}

TEST_F(FrameWindowsTest, TheRecoveryQuestionOffersOkAndCancel)
{
    ModalAnswers modals;
    QString text;
    QStringList buttons;
    // Set up before the question is asked, since AskOkCancel returns only after the box has been
    // answered.
    modals.Expect([&](QWidget* modal) {
        modal->grab().save(QStringLiteral("/tmp/vantor-shots/frame-recovery-question.png"));
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        // Text and buttons are copied out before the click, because the box may be gone once it is
        // closed.
        text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        box->button(QMessageBox::Cancel)->click();
    });
    CWindowPrompts prompts(frame);
    EXPECT_FALSE(prompts.AskOkCancel(LoadDocumentString(62794)));
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(text, "上一次程序未正常结束,是否打开系统自动存储程序?");
    // The order of the buttons depends on the platform's style, so they are compared sorted.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"取消", "确定"}));
}

} // namespace
