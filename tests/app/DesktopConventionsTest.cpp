// What a newcomer expects of a Linux desktop program: the standard keys on
// the file commands, Qt's own dialogs in Chinese like the rest, and the
// settings under the user's settings folder.

#include "FrameFixture.h"
#include "ModalAnswers.h"

#include "app/ui/WindowPrompts.h"
#include "platform/Paths.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace {

// Checks shortcuts, button texts, dialog folders and the settings file against the running frame.
// For the shortcuts, answers are queued in the fixture's script, and an emptied queue proves that
// the dialog was asked for. The folder test goes around the script and works real file dialogs
// through prompts of its own. The last test ends the application and starts it again, so it also
// has to renew the frame pointer.
class DesktopConventionsTest : public FrameTest {
protected:
    void PressOnFrame(QKeyCombination key) {
        frame->activateWindow();
        // Shortcuts are matched only in the active window, and activation takes a while, so a key
        // sent too early would be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }
};

TEST_F(DesktopConventionsTest, CtrlNAndCtrlOOpenTheirDialogsAndCtrlSSaves) {
    script.newProjects.push_back(NewProjectChoice{0, "ZB05-20MR"});
    PressOnFrame(Qt::CTRL | Qt::Key_N);
    EXPECT_TRUE(script.newProjects.empty()) << "Ctrl+N did not open the new-project dialog";
    // The project has to exist before Ctrl+S has anything to save.
    ASSERT_NE(frame->m_pDoc, nullptr);

    // A new project has no file yet, so saving asks for a path.
    script.savePaths.push_back(PathOf("keys.rnx"));
    PressOnFrame(Qt::CTRL | Qt::Key_S);
    EXPECT_TRUE(std::filesystem::exists(PathOf("keys.rnx")));

    // An empty answer cancels the dialog; here it matters only that it was asked.
    script.openPaths.push_back(std::nullopt);
    PressOnFrame(Qt::CTRL | Qt::Key_O);
    EXPECT_TRUE(script.openPaths.empty()) << "Ctrl+O did not open the open dialog";
}

TEST_F(DesktopConventionsTest, QtDialogsSpeakChinese) {
    QFileDialog dialog(frame);
    // A native dialog would have no Qt button box to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.show();
    QApplication::processEvents();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    for (QAbstractButton* button : buttons->buttons()) {
        texts << button->text();
    }
    dialog.grab().save(QString::fromStdString(PathOf("file-dialog.png")));
    // The texts are looked up in any order, since the order of the buttons depends on the style.
    EXPECT_TRUE(texts.contains(QStringLiteral("打开(&O)"))) << texts.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("取消"))) << texts.join(QLatin1Char(' ')).toStdString();
}

TEST_F(DesktopConventionsTest, FileDialogsOpenInTheProjectsFolderOrTheLastOneNeverTheAutosaveFolder) {
    CWindowPrompts prompts(frame, frame);
    // The folder is kept in the frame, so one left there earlier would spoil the first case.
    frame->m_strFileDialogFolder.clear();
    ModalAnswers modals;
    // Each dialog in turn: the folder it opened in, and the file it is
    // given to choose (none: cancelled).
    std::vector<std::string> opened;
    const auto answer = [&](std::optional<std::string> file) {
        // The step runs after this lambda has returned: the file is therefore copied, while the
        // list, which lives as long as the test, is taken by reference.
        modals.Expect([&opened, file](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            opened.push_back(QFile::encodeName(dialog->directory().absolutePath()).toStdString());
            if (!file) {
                dialog->reject();
                return;
            }
            dialog->selectFile(QFile::decodeName(file->c_str()));
            // QFileDialog makes accept() protected, so it is called through the base class, where
            // it is public; the call is virtual and still reaches the file dialog.
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    const std::string projects = PathOf("projects");
    const std::string texts = PathOf("texts");
    std::filesystem::create_directories(projects);
    std::filesystem::create_directories(texts);
    const std::string imported = texts + "/list.txt";
    // The files must exist, as an open dialog does not accept a missing one.
    std::ofstream(imported) << "LD X0\n";
    const std::string autosave = platform::UserSubfolder("save") + "save1.rnx";
    std::ofstream(autosave) << "copy";

    // No project, no dialog yet: the home folder.
    answer(imported);
    EXPECT_EQ(prompts.AskOpenFile("*.txt|*.txt||", "txt"), imported);
    // Then the folder chosen last, also for a save.
    answer(std::nullopt);
    EXPECT_EQ(prompts.AskSavePath("*.rnx|*.rnx||"), std::nullopt);
    // An autosave copy chosen (the recovered one) leaves the last folder.
    answer(autosave);
    // The copy is passed as the proposed file, so the dialog opens in its folder; the next call
    // shows that the choice was not remembered.
    EXPECT_EQ(prompts.AskOpenPath("*.rnx|*.rnx||", autosave), autosave);
    answer(std::nullopt);
    prompts.AskOpenPath("*.rnx|*.rnx||", {});
    // A saved project's folder comes first.
    NewProject();
    SaveAs(projects + "/pump.rnx");
    answer(std::nullopt);
    // The last folder is still the one with the texts, yet the project's is expected.
    prompts.AskSaveFile("*.txt|*.txt||", "block", "txt");
    ASSERT_TRUE(modals.Done());

    const std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    const std::string save = platform::UserSubfolder("save");
    // One folder per dialog, in order. The save folder's name ends in a slash, which the dialog's
    // absolute path lacks, so it is cut off.
    EXPECT_EQ(opened, (std::vector<std::string>{home, texts, save.substr(0, save.size() - 1), texts, projects}));
}

TEST_F(DesktopConventionsTest, SettingsLiveInTheProgramsOwnFolder) {
    App().AddToRecentFileList("/projects/a.rnx");
    App().ExitInstance();
    const std::filesystem::path file =
        std::filesystem::path(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString()) / "vantor" / "vantor.conf";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // Read from the disk after the exit, independent of the application's own settings object.
    QSettings settings(QString::fromStdString(file.string()), QSettings::IniFormat);
    // The stored entries count from 1, the list in memory from 0.
    EXPECT_EQ(settings.value(QStringLiteral("My Recent File List/MyFile1")).toString(),
              QStringLiteral("/projects/a.rnx"));
    ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR));
    // The old frame went with the ended instance; the pointer must not be used until it is
    // renewed.
    frame = App().GetMainFrame();
    EXPECT_EQ(App().GetRecentProjects()->Get(0), "/projects/a.rnx");
    // Leaves no entry behind for later tests.
    App().GetRecentProjects()->Remove(0);
}

} // namespace
